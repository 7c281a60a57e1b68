/*
 * Turns the microphone plan into a PDF with up to two sections, one per scene and one per cue. The
 * entry point first works out both plans from the production, then lets one builder per section
 * turn its plan into blocks, and joins them under a page head and foot that depend on the section.
 * The plans hold only pointers into the production, so it has to outlive the whole build. The
 * asynchronous variant therefore works on its own copy. Small cell helpers decide the word, colour
 * and weight of each state, so the table builders only walk rows and columns.
 */
#include "utils/ton_video/mikro_szenen_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/ton_video/mikro_szenen.h"
#include "utils/ton_video/ton_pdf.h"

#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

using namespace pdf;

const QColor kBraun{0x63, 0x38, 0x06};
const QColor kDunkelGruen{0x08, 0x50, 0x41};

// A cell filled to its edges, at least `hoehe` high, its text centred.
BlockPtr mittig(const QString& t, const TextStil& stil, std::optional<QColor> grund, double hoehe, QMarginsF innen = {}) {
    // The gap of no width works as a strut: it holds the row at `hoehe` even when the text is
    // empty, so a blank cell is as high as its neighbours. The text takes all the remaining width,
    // which is what centres it in the whole cell.
    TextStil s = stil;
    s.ausrichtung = Ausrichtung::Mitte;
    return box(zeile({luecke(hoehe, 0), mitFlex(tvText(t, s), 1)}, 0, Senkrecht::Mitte),
               BoxStil{.fuellung = grund, .innen = innen});
}

// `k` counts from 0 and must be a valid position in `plan.szenen`. An untitled scene gets its
// running number instead: position 2 gives "3".
QString szeneName(const MikroSzenenPlan& plan, int k) {
    const QString t = plan.szenen[k]->title.trimmed();
    return t.isEmpty() ? QString::number(k + 1) : t;
}

// The flags can be set together, so the order of the branches is the ranking: a conflict hides a
// swap, and a swap hides a plain open microphone. A cell with `an` and `beide` reads "beide" in
// bold on red, not "an". With no flag set, the text is empty and the cell has no fill of its own,
// so the row's fill shows.
BlockPtr szenenZelle(const MikroFeld& f, const AppLocalizations& l) {
    QString text;
    std::optional<QColor> grund;
    QColor farbe = kTvGrau;
    bool fett = false;
    if (f.beide) {
        text = l.waehle(QStringLiteral("beide"), QStringLiteral("both"));
        grund = kTvHellRot;
        farbe = kTvDunkelRot;
        fett = true;
    } else if (f.wechsel) {
        text = l.waehle(QStringLiteral("Wechsel"), QStringLiteral("swap"));
        grund = kTvHellAmber;
        farbe = kBraun;
    } else if (f.an) {
        text = l.waehle(QStringLiteral("an"), QStringLiteral("on")) + (f.direkt ? QStringLiteral(" *") : QString());
        grund = kTvHellGruen;
        farbe = kDunkelGruen;
    }
    // The hand mark is only added to a word. With `an`, `direkt` and `vonHand` set, the cell reads
    // "an * (H)"; a cell without a word stays blank.
    if (f.vonHand && !text.isEmpty()) text += QStringLiteral(" (H)");
    return mittig(text, TextStil{.groesse = 6.5, .fett = fett, .farbe = farbe, .umbrechen = false}, grund, 15);
}

QList<BlockPtr> szenenLauf(const Production& p, const MikroSzenenPlan& plan, const PdfStil& stil, const AppLocalizations& l) {
    const TextStil normal{.groesse = 7.5, .farbe = kTvDunkel};
    // Without channels or without scenes there is nothing to tabulate, so a single sentence
    // becomes the content and the section still has a page to show.
    if (plan.kanaele.isEmpty() || plan.szenen.isEmpty())
        return {tvText(l.waehle(QStringLiteral("Noch keine Mikrofone oder Szenen."), QStringLiteral("No microphones or scenes yet.")),
                       normal)};
    QList<BlockPtr> r;
    const int n = int(plan.szenen.size());
    const TextStil kopf{.groesse = 7, .fett = true, .farbe = stil.kopfText, .sperrung = 0.4, .umbrechen = false};
    // Wide productions are cut into several tables below each other. With 40 scenes and 18 per
    // table, the passes cover positions 0 to 17, 18 to 35 and 36 to 39. The last table has only
    // four scene columns, which share the width left beside the fixed first column.
    for (int von = 0; von < n; von += kSzenenJeTabelle) {
        const int bis = std::min(n, von + kSzenenJeTabelle);
        pdf::Tabelle t;
        t.spalten << TabellenSpalte{110, 0};
        TabellenZeile k;
        k.kopf = true;
        k.fuellung = stil.kopfFarbe;
        k.innen = QMarginsF(3, 3, 3, 3);
        k.zellen << tvText(l.waehle(QStringLiteral("MIKROFON"), QStringLiteral("MICROPHONE")), kopf);
        // Each scene adds one column and one head cell in the same pass, so the two counts cannot
        // drift apart. The number is the position in the whole production, so the second table
        // starts at 19.
        for (int s = von; s < bis; ++s) {
            t.spalten << TabellenSpalte{0, 1};
            TextStil nummer = kopf;
            nummer.ausrichtung = Ausrichtung::Mitte;
            k.zellen << spalte({tvText(QString::number(s + 1), nummer),
                                tvText(szeneName(plan, s), TextStil{.groesse = 5.5, .farbe = stil.kopfText,
                                                                    .ausrichtung = Ausrichtung::Mitte, .maxZeilen = 2})});
        }
        t.zeilen << k;
        // `c` is the position in `kanaele` and also the first index into `felder`, so both lists
        // must keep the same order. It picks the row's fill as well, which makes a channel look
        // the same in each of the tables.
        for (int c = 0; c < plan.kanaele.size(); ++c) {
            TabellenZeile z;
            z.innen = QMarginsF();
            z.fuellung = stil.zeile(c);
            z.zellen << box(tvText(mikroName(*plan.kanaele[c], p), TextStil{.groesse = 7.5, .farbe = kTvDunkel, .umbrechen = false,
                                                                           .maxZeilen = 1}),
                            BoxStil{.innen = QMarginsF(3, 3, 3, 3)});
            for (int s = von; s < bis; ++s) z.zellen << szenenZelle(plan.felder[c][s], l);
            t.zeilen << z;
        }
        // The closing row counts the open channels of each scene over the whole plan. Its height
        // of 15 matches the cells above.
        TabellenZeile offen;
        offen.innen = QMarginsF();
        offen.zellen << box(tvText(l.waehle(QStringLiteral("OFFEN"), QStringLiteral("OPEN")), TextStil{.groesse = 7, .farbe = kTvGrau}),
                            BoxStil{.innen = QMarginsF(3, 3, 3, 3)});
        for (int s = von; s < bis; ++s)
            offen.zellen << mittig(QString::number(plan.offen(s)), TextStil{.groesse = 7.5, .fett = true, .farbe = kTvDunkel}, {}, 15);
        t.zeilen << offen;
        t.kopfWiederholen = false;
        t.linienZwischen = Rand{kTvRegel, 0.5};
        t.linienSpalten = Rand{kTvRegel, 0.5};
        r << tabelle(t) << luecke(12);
    }
    if (!plan.wechsel.isEmpty()) {
        r << stil.abschnitt(l.waehle(QStringLiteral("Umhängen"), QStringLiteral("Swaps")), {}, 4);
        // `von` and `nach` are dereferenced here, so an entry must have both set. A move of
        // transmitter 5 reads "Kanal 5: von 3 · Anna an 4 · Ben, zwischen Wald und Burg". When
        // `vonSzene` is -1, the first scene name is left empty.
        for (const MikroWechsel& w : plan.wechsel) {
            const QString zeile = l.waehle(QStringLiteral("Kanal "), QStringLiteral("Channel ")) + w.sender +
                                  l.waehle(QStringLiteral(": von "), QStringLiteral(": from ")) + mikroName(*w.von, p) +
                                  l.waehle(QStringLiteral(" an "), QStringLiteral(" to ")) + mikroName(*w.nach, p) +
                                  l.waehle(QStringLiteral(", zwischen "), QStringLiteral(", between ")) +
                                  (w.vonSzene >= 0 ? szeneName(plan, w.vonSzene) : QString()) +
                                  l.waehle(QStringLiteral(" und "), QStringLiteral(" and ")) + szeneName(plan, w.nachSzene);
            r << box(tvText(zeile, normal), BoxStil{.aussen = QMarginsF(0, 0, 0, 2)});
        }
    }
    return r;
}

// The conflict is tested first, so a cue that opens a second microphone on the same transmitter
// shows "beide" and not "auf". Only a cell that this cue does not switch loses the bold type;
// there an open microphone reads "> offen" and a closed one stays blank.
BlockPtr cueFeld(const MikroCueFeld& f, const AppLocalizations& l) {
    QString text;
    std::optional<QColor> grund;
    bool fett = true;
    if (f.beide) {
        text = l.waehle(QStringLiteral("beide"), QStringLiteral("both"));
        grund = kTvHellRot;
    } else if (f.schaltet && f.offen) {
        text = l.waehle(QStringLiteral("auf"), QStringLiteral("open"));
        grund = kTvHellGruen;
    } else if (f.schaltet) {
        text = l.waehle(QStringLiteral("zu"), QStringLiteral("closed"));
    } else {
        fett = false;
        if (f.offen) text = l.waehle(QStringLiteral("> offen"), QStringLiteral("> open"));
    }
    // No minimum height is needed here: the other cells of the row always hold their margins of 3,
    // and this one uses the same.
    return mittig(text, TextStil{.groesse = 7.5, .fett = fett, .farbe = kTvDunkel}, grund, 0, QMarginsF(3, 3, 3, 3));
}

QList<BlockPtr> cueLauf(const Production& p, const MikroCueAblauf& a, const PdfStil& stil, const AppLocalizations& l) {
    const TextStil normal{.groesse = 7.5, .farbe = kTvDunkel, .maxZeilen = 3};
    pdf::Tabelle t;
    t.spalten = {TabellenSpalte{32, 0}, TabellenSpalte{0, 1.6}, TabellenSpalte{0, 2.2}};
    QStringList kopf{QStringLiteral("CUE"), l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")),
                     l.waehle(QStringLiteral("TITEL"), QStringLiteral("TITLE"))};
    // Channel columns follow the three fixed ones, and each gets its column and its heading
    // together. The rows below rely on `felder` having one entry per channel in this same order.
    for (const MicChannel* k : a.kanaele) {
        t.spalten << TabellenSpalte{0, 1};
        kopf << mikroName(*k, p);
    }
    t.zeilen << stil.kopfZeile(kopf);
    for (const MikroCueZeile& z : a.zeilen) {
        TabellenZeile r;
        r.innen = QMarginsF();
        const QMarginsF innen(3, 3, 3, 3);
        r.zellen << box(tvText(gewerkBuchstabe(z.cue->gewerk) + z.cue->num, TextStil{.groesse = 7.5, .fett = true, .farbe = kTvDunkel}),
                        BoxStil{.innen = innen})
                 << box(tvText(z.ersteDerSzene ? z.szene->title.section(u':', 0, 0).trimmed() : QString(), normal), BoxStil{.innen = innen})
                 << box(tvText(z.cue->title, normal), BoxStil{.innen = innen});
        for (const MikroCueFeld& f : z.felder) r.zellen << cueFeld(f, l);
        t.zeilen << r;
    }
    t.linienZwischen = Rand{kTvRegel, 0.5};
    return {tabelle(t)};
}

}  // namespace

QByteArray mikroSzenenPdfBytes(const Production& p) {
    const AppLocalizations& l = texte();
    const PdfStil stil = PdfStil::fuer(QStringLiteral("audio"));
    const QString notiz = l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + tvDatum();
    const TvSeiten szenen{.titel = l.waehle(QStringLiteral("Mikrofon-Szenenplan"), QStringLiteral("Microphone scene plan")),
                          .produktion = p.name,
                          .notiz = notiz,
                          .legende = l.waehle(QStringLiteral("an: Mikrofon offen   Wechsel: Sender wird umgehängt   beide: zwei "
                                                             "Rollen, ein Sender   *: direkt davor umhängen   (H): von Hand"),
                                              QStringLiteral("on: microphone open   swap: transmitter is moved   both: two roles, "
                                                             "one transmitter   *: move right before   (H): by hand"))};
    const TvSeiten cues{.titel = l.waehle(QStringLiteral("Mikrofone je Cue"), QStringLiteral("Microphones per cue")),
                        .produktion = p.name,
                        .notiz = notiz,
                        .legende = l.waehle(QStringLiteral("auf/zu: dieser Cue schaltet   > offen: bleibt offen   beide: zwei "
                                                           "Mikrofone, ein Sender"),
                                            QStringLiteral("open/closed: this cue switches   > open: stays open   both: two "
                                                           "microphones, one transmitter"))};
    Dokument doc = tvDokument(stil, szenen);
    const Dokument zweiter = tvDokument(stil, cues);
    // Head and foot of the first section are copied out before both are replaced. The new
    // functions hold copies of the functions of both documents and choose by section number: 0
    // gets the scene plan's title and legend, any later section those of the cue plan.
    const auto ersterKopf = doc.kopf, ersterFuss = doc.fuss;
    doc.kopf = [ersterKopf, k2 = zweiter.kopf](const SeitenKontext& k) { return k.abschnitt == 0 ? ersterKopf(k) : k2(k); };
    doc.fuss = [ersterFuss, f2 = zweiter.fuss](const SeitenKontext& k) { return k.abschnitt == 0 ? ersterFuss(k) : f2(k); };

    const MikroSzenenPlan plan = mikroSzenenPlan(p);
    const MikroCueAblauf ablauf = mikroCueAblauf(p);
    doc.inhalt = szenenLauf(p, plan, stil, l);
    // The cue section is left out when there are no cue rows or no channels, so no page with a
    // bare heading appears. The scene section is always there.
    if (!ablauf.zeilen.isEmpty() && !ablauf.kanaele.isEmpty()) doc.weitereAbschnitte << cueLauf(p, ablauf, stil, l);
    return doc.alsPdf();
}

QFuture<QByteArray> mikroSzenenPdf(const Production& p) {
    // `p` is captured by value while the caller still holds it, so the caller may change or drop
    // the production as soon as this returns. The pointers in the plans then lead into that copy.
    return QtConcurrent::run([p] { return mikroSzenenPdfBytes(p); });
}

}  // namespace kulisso
