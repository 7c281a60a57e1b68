/*
 * Lays the video running order out as a landscape table. videoFlaechenPdfBytes has videoAblauf
 * compute the rows, makes a column per output and lets `feld` turn each cell's state into text and
 * colour. Columns, head and rows are built separately and must agree in number and order, so all
 * three follow the same output list and the same decision about the extra column. Without outputs
 * or rows, a single sentence replaces the table.
 */
#include "utils/ton_video/video_flaechen_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/dateien/laenge.h"
#include "utils/ton_video/ton_pdf.h"
#include "utils/ton_video/video_ausgabe.h"
#include "utils/ton_video/video_flaechen.h"

#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

using namespace pdf;

const QColor kWarnBraun{0x8A, 0x5A, 0x00};

// Pads to two digits for `zeit`: 65000 ms gives 1 minute and 65 % 60 = 5 seconds, so 1:05. Minutes
// do not roll over into hours; 3900000 ms gives 65:00.
QString zwei(int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Minutes and seconds: 1:05.
QString zeit(int64_t ms) { return QString::number(ms / 60000) + u':' + zwei((ms / 1000) % 60); }

// The cue's action values and its fade-in time.
QString unter(const Cue& cue) {
    // Either part may be missing, and with neither the result is empty, which `feld` takes as no
    // line at all.
    QStringList teile;
    if (const QStringList* aktion = cue.tagValues.find(QStringLiteral("vi_aktion")); aktion && !aktion->isEmpty())
        if (const QString a = aktion->join(QStringLiteral(", ")); !a.isEmpty()) teile << a;
    if (cue.fadeIn && *cue.fadeIn > 0) {
        const double f = *cue.fadeIn;
        // Whole seconds are written without decimals: 2.0 gives "2 s", 2.5 gives "2.5 s".
        teile << (f == std::floor(f) ? QString::number(int64_t(f)) : QString::number(f)) + QStringLiteral(" s");
    }
    return teile.join(QStringLiteral(" \u00B7 "));
}

BlockPtr zelle(QList<BlockPtr> inhalt, std::optional<QColor> fuellung, QMarginsF innen) {
    return box(spalte(std::move(inhalt)), BoxStil{.fuellung = fuellung, .innen = innen});
}

BlockPtr feld(const AblaufFeld& f, const PdfStil& stil, const AppLocalizations& l) {
    const QString schwarz = l.waehle(QStringLiteral("schwarz"), QStringLiteral("black"));
    const TextStil grau7{.groesse = 7, .farbe = kTvGrau};
    QList<BlockPtr> zeilen;
    std::optional<QColor> grund;
    if (f.neu) {
        // A change to black stays without the tint and is told apart by its bold word alone.
        if (!f.schwarz) grund = PdfStil::aufhellen(stil.kopfFarbe, 0.16);
        zeilen << tvText(f.schwarz ? schwarz : f.text, TextStil{.groesse = 8, .fett = true, .farbe = kTvDunkel});
        // A carried cell has its cue set as well, but the cue's details are printed only on the
        // row where the picture changes.
        if (f.cue)
            if (const QString u = unter(*f.cue); !u.isEmpty()) zeilen << tvText(u, grau7);
        if (f.laenge)
            zeilen << tvText(l.waehle(QStringLiteral("endet nach "), QStringLiteral("ends after ")) + formatLength(*f.laenge), grau7);
        if (!f.cue && f.vonHand) zeilen << tvText(l.waehle(QStringLiteral("von Hand"), QStringLiteral("by hand")), grau7);
    } else {
        // An empty text reads as black here, which covers a stopped output, one that nothing has
        // started yet, and a clip that ran out; the last also gets its own line below.
        zeilen << (f.text.isEmpty() ? tvText(schwarz, grau7)
                                    : tvText(QStringLiteral("> ") + f.text, TextStil{.groesse = 8, .farbe = kTvGrau}));
        if (f.ueberPause)
            zeilen << tvText(l.waehle(QStringLiteral("läuft über die Pause"), QStringLiteral("runs through the interval")),
                             TextStil{.groesse = 7, .fett = true, .farbe = kWarnBraun});
        if (f.clipZuEnde) zeilen << tvText(l.waehle(QStringLiteral("Clip zu Ende"), QStringLiteral("clip ended")), grau7);
    }
    return zelle(zeilen, grund, QMarginsF(3, 3, 3, 3));
}

}  // namespace

QByteArray videoFlaechenPdfBytes(const Production& p) {
    const AppLocalizations& l = texte();
    const PdfStil stil = PdfStil::fuer(QStringLiteral("video"));
    Dokument doc = tvDokument(
        stil, TvSeiten{.titel = l.waehle(QStringLiteral("Ablauf je Cue"), QStringLiteral("Running order")),
                       .produktion = p.name,
                       .notiz = l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + tvDatum(),
                       .legende = l.waehle(QStringLiteral("Hervorgehoben: der Cue ändert die Fläche. > läuft weiter."),
                                           QStringLiteral("Highlighted: the cue changes the surface. > keeps running."))});
    // The rows hold pointers into `p`, which therefore has to stay alive until the table is built.
    const VideoAblauf a = videoAblauf(p);
    const TextStil normal{.groesse = 8, .farbe = kTvDunkel};
    // Asked before the rows, because cues without any output still produce rows, and those would
    // give a table with no output columns.
    if (p.videoOutputs.isEmpty()) {
        doc.inhalt << tvText(l.waehle(QStringLiteral("Noch keine Ausgaben."), QStringLiteral("No outputs yet.")), normal);
        return doc.alsPdf();
    }
    if (a.zeilen.isEmpty()) {
        doc.inhalt << tvText(l.waehle(QStringLiteral("Noch keine Video-Cues."), QStringLiteral("No video cues yet.")), normal);
        return doc.alsPdf();
    }

    // Decided once for the whole table, so that column, head and every row gain the extra cell
    // together.
    const bool ohneSpalte = a.hatOhneFlaeche();
    pdf::Tabelle t;
    t.spalten = {TabellenSpalte{34, 0}, TabellenSpalte{0, 1.6}, TabellenSpalte{34, 0}};
    QStringList kopf{QStringLiteral("CUE"), l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")),
                     l.waehle(QStringLiteral("ZEIT"), QStringLiteral("TIME"))};
    for (const VideoOutput* o : a.ausgaben) {
        t.spalten << TabellenSpalte{0, 2.2};
        kopf << videoAusgabeName(*o).toUpper();
    }
    if (ohneSpalte) {
        t.spalten << TabellenSpalte{0, 2.2};
        kopf << l.waehle(QStringLiteral("OHNE FLÄCHE"), QStringLiteral("NO SURFACE"));
    }
    t.zeilen << stil.kopfZeile(kopf);
    const QMarginsF text(3, 3.5, 3, 3.5);
    for (const AblaufZeile& z : a.zeilen) {
        TabellenZeile r;
        // Each cell brings its own padding through `zelle`, so the row itself adds none.
        r.innen = QMarginsF();
        // The stronger line and the scene's name mark where a new scene begins; later rows of the
        // scene leave the name empty.
        if (z.ersteInSzene) r.linieOben = Rand{kTvGrau, 0.8};
        const QString cue = z.cue ? gewerkBuchstabe(z.cue->gewerk) + z.cue->num : QString();
        // The scene column takes the title up to the first colon: "Szene 3: Im Wald" appears as
        // "Szene 3". A scene row has neither cue nor time, so those cells stay empty.
        r.zellen << zelle({tvText(cue, TextStil{.groesse = 8, .fett = true, .farbe = kTvDunkel})}, std::nullopt, text)
                 << zelle({tvText(z.ersteInSzene ? z.szene->title.section(u':', 0, 0).trimmed() : QString(), normal)},
                          std::nullopt, text)
                 << zelle({tvText(z.startMs ? zeit(*z.startMs) : QString(), TextStil{.groesse = 7, .farbe = kTvGrau})},
                          std::nullopt, text);
        for (const VideoOutput* o : a.ausgaben) r.zellen << feld(z.feld(o->id), stil, l);
        // Filled only for a cue that addresses no output; every other row gets an empty cell to
        // keep the columns aligned.
        if (ohneSpalte)
            r.zellen << zelle({tvText(z.cue && z.ohneFlaeche ? videoCueName(*z.cue) : QString(),
                                      TextStil{.groesse = 8, .farbe = kWarnBraun})},
                              std::nullopt, text);
        t.zeilen << r;
    }
    t.linienZwischen = Rand{kTvRegel, 0.5};
    doc.inhalt << tabelle(t);
    return doc.alsPdf();
}

QFuture<QByteArray> videoFlaechenPdf(const Production& p) {
    // The lambda owns its copy of the production, so the pointers made while it runs stay valid
    // even if the caller changes or drops the original.
    return QtConcurrent::run([p] { return videoFlaechenPdfBytes(p); });
}

}  // namespace kulisso
