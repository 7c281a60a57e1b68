/*
 * Turns a production's rehearsal notes into a PDF report. RehearsalPdf::generate filters and sorts
 * the notes, loads their photos into a ProbenBericht, groups the notes by category and builds the
 * blocks of a Dokument, which alsPdf finally renders. The category order from notizBereicheInReihe
 * drives the chips, the further sections and the header and footer callbacks, which find their
 * category by section number; these must therefore keep using the same list. ProbenBericht builds
 * the table both for all notes and for one category.
 */
#include "utils/rehearsal_pdf/rehearsal_pdf.h"

#include "utils/dateien/bild_lesen.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/rollen/darsteller_notizen.h"
#include "l10n/app_localizations.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kulisso {

namespace {

using namespace kulisso::pdf;

// Built once on first use; notizBereicheInReihe takes its fixed part from here, so the order of
// these keys is the order of chips and sections.
const QStringList& bereichReihe() {
    static const QStringList r{"licht", "regie", "ton", "video", "buehne", "inspizient", "allgemein"};
    return r;
}

const QColor kAkzent{0xE2, 0x4B, 0x4A};
const QColor kLinien{0xD5, 0xD3, 0xCF};
const QColor kKopfFuellung{0x1A, 0x1A, 0x18};
const QColor kBand{0xF5, 0xF5, 0xF3};
const QColor kGrauText{0x66, 0x66, 0x66};
const QColor kMeta{0x77, 0x77, 0x77};
const QColor kErledigt{0x99, 0x99, 0x99};
const QColor kFotoFehlt{0xAA, 0x55, 0x55};

// Works on its own copy of the colour, so the constants and category colours stay opaque for other
// uses.
QColor mitDeckkraft(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}

TextStil stilVon(qreal pt, bool fett = false, QColor farbe = Qt::black) {
    TextStil s;
    s.groesse = pt;
    s.fett = fett;
    s.farbe = farbe;
    return s;
}

BlockPtr kopfZelle(const QString& t) {
    return box(text(t, stilVon(9, true, Qt::white)), BoxStil{std::nullopt, std::nullopt, 0, QMarginsF(4, 5, 4, 5), {}});
}

BlockPtr koerperZelle(BlockPtr kind) {
    return box(std::move(kind), BoxStil{std::nullopt, std::nullopt, 0, QMarginsF(4, 4, 4, 4), {}});
}

// Chips side by side at their natural widths, flowing into a new row where the next
// one would not fit; `dx` between chips, `dy` between rows.
class BerichtChipFluss : public Block {
public:
    // Rows are not stored: measuring and painting both derive them from the width through
    // reihenVon, so the same width must give the same breaks in both.
    BerichtChipFluss(QList<BlockPtr> kinder, qreal dx, qreal dy) : kinder_(std::move(kinder)), dx_(dx), dy_(dy) {}

    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        qreal h = 0;
        const auto reihen = reihenVon(breite, geraet);
        for (const auto& r : reihen) h += reiheHoehe(r, breite, geraet);
        // The max matters for an empty list: no rows would otherwise count as -1 gaps and give a
        // negative height.
        return h + dy_ * std::max<qsizetype>(0, reihen.size() - 1);
    }
    // The width with everything in a single row, gaps included.
    qreal natuerlicheBreite(QPaintDevice* geraet) const override {
        qreal w = dx_ * std::max<qsizetype>(0, kinder_.size() - 1);
        for (const auto& k : kinder_) w += k->natuerlicheBreite(geraet);
        return w;
    }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        qreal y = r.top();
        for (const auto& reihe : reihenVon(r.width(), geraet)) {
            qreal x = r.left();
            for (qsizetype i : reihe) {
                const qreal w = breiteVon(i, r.width(), geraet);
                // The height is measured at the clamped width w, the same one reiheHoehe uses, so
                // a chip cannot come out taller than the row reserved for it.
                kinder_[i]->malen(p, QRectF(x, y, w, kinder_[i]->hoehe(w, geraet)), geraet);
                x += w + dx_;
            }
            y += reiheHoehe(reihe, r.width(), geraet) + dy_;
        }
    }

private:
    qreal breiteVon(qsizetype i, qreal breite, QPaintDevice* geraet) const {
        // A chip wider than the whole line is cut down to the line's width and so ends up in a row
        // of its own, except when its width and the gap are zero.
        return std::min(kinder_[i]->natuerlicheBreite(geraet), breite);
    }
    QList<QList<qsizetype>> reihenVon(qreal breite, QPaintDevice* geraet) const {
        QList<QList<qsizetype>> reihen;
        qreal x = 0;
        for (qsizetype i = 0; i < kinder_.size(); ++i) {
            const qreal w = breiteVon(i, breite, geraet);
            // x is the right edge of the row so far. At width 100 and gap 6, chips of 40, 50 and
            // 30 give x = 40, then 96, then 132, which is too wide, so the third opens a new row.
            if (reihen.isEmpty() || x + dx_ + w > breite) {
                reihen.append(QList<qsizetype>{});
                // Cancels the gap added below, so the first chip of a row ends at exactly w.
                x = -dx_;
            }
            reihen.last().append(i);
            x += dx_ + w;
        }
        return reihen;
    }
    qreal reiheHoehe(const QList<qsizetype>& reihe, qreal breite, QPaintDevice* geraet) const {
        qreal h = 0;
        for (qsizetype i : reihe) h = std::max(h, kinder_[i]->hoehe(breiteVon(i, breite, geraet), geraet));
        return h;
    }

    QList<BlockPtr> kinder_;
    qreal dx_;
    qreal dy_;
};

// Everything one `generate` needs about the production.
struct ProbenBericht {
    // A reference, not a copy: the production must outlive this object. The header and footer
    // closures in generate therefore capture their own values and not the report.
    const Production& p;
    std::optional<Role> rolle;
    // Photo bytes by note id, filled by generate before any table is built; an id missing here
    // means there was no photo or it could not be read.
    QHash<QString, QByteArray> fotos;

    // Scene title, cue number and show marker, such as "Titel / 12 · Vorstellung". Everything
    // hangs on the scene: without an id, or with one no scene has, the text is empty, and a cue is
    // looked up only within that scene.
    QString kontext(const RehearsalNote& n) const {
        if (!n.sceneId) return {};
        const auto sc = std::find_if(p.scenes.begin(), p.scenes.end(), [&](const Scene& s) { return s.id == *n.sceneId; });
        if (sc == p.scenes.end()) return {};
        QString t = sc->title;
        if (n.cueId) {
            const auto c = std::find_if(sc->cues.begin(), sc->cues.end(), [&](const Cue& c) { return c.id == *n.cueId; });
            if (c != sc->cues.end()) t += QStringLiteral(" / ") + c->displayNum();
        }
        if (n.fromShow) t += QStringLiteral(" · Vorstellung");
        return t;
    }

    // The small line under a note. Role names are left out in a role's own report, where the
    // heading already names the role, and the done entry needs a time, not just the done flag.
    QString meta(const RehearsalNote& n) const {
        QStringList teile;
        const QString namen = rollenNamen(n, p.roles);
        if (!namen.isEmpty() && !rolle) teile << QStringLiteral("Für: ") + namen;
        if (n.assignee) teile << QStringLiteral("Zuständig: ") + *n.assignee;
        if (n.done && n.doneAt)
            teile << (n.doneBy ? QStringLiteral("erledigt von ") + *n.doneBy + QStringLiteral(" · ") + *n.doneAt
                               : QStringLiteral("erledigt · ") + *n.doneAt);
        return pdfSafe(teile.join(QStringLiteral("   ")));
    }

    // Stacks up to three parts: the note's text, its meta line if there is one, and the photo or
    // the notice that it is missing. Each later part brings its own gap, so an absent one leaves
    // no hole.
    BlockPtr notizZelle(const RehearsalNote& n) const {
        TextStil s = stilVon(8, false, n.done ? kErledigt : QColor(Qt::black));
        s.maxZeilen = 4;
        QList<BlockPtr> teile{text(pdfSafe(n.text), s)};
        const QString m = meta(n);
        if (!m.isEmpty()) {
            teile << luecke(1) << text(m, stilVon(6.5, false, kMeta));
        }
        if (const auto foto = fotos.constFind(n.id); foto != fotos.constEnd()) {
            // Fitted into 64 pt of height; the width is the cell's, the picture keeps
            // its proportions and stands at the left.
            const QImage bildDaten = bildDekodieren(*foto);
            const qreal h = 64;
            // Multiplying by h first keeps the division in floating point: 1600 x 900 gives about
            // 113.8 pt, where dividing the integers first would give 1 and a square. An image
            // without height, as after a failed decode, falls back to a square instead of dividing
            // by zero.
            const qreal w = bildDaten.height() > 0 ? h * bildDaten.width() / bildDaten.height() : h;
            // Bytes for the note win; the notice below appears only for a note that names a photo
            // for which nothing was read. A note without a path gets neither.
            teile << luecke(2) << zeile({bild(bildDaten, QSizeF(w, h)), luecke(0, 0, 1)});
        } else if (n.photoPath) {
            teile << luecke(2) << text(QStringLiteral("[Foto fehlt]"), stilVon(6.5, false, kFotoFehlt));
        }
        return koerperZelle(spalte(teile));
    }

    BlockPtr gewerkZelle(const QString& cat) const {
        return koerperZelle(zeile({box(text(pdfSafe(RehearsalPdf::bereichLabel(cat)), stilVon(7, true)),
                                       BoxStil{mitDeckkraft(RehearsalPdf::bereichFarbe(cat), 0.25), std::nullopt, 4,
                                               QMarginsF(4, 1, 4, 1), {}}),
                                   luecke(0, 0, 1)}));
    }

    // One builder for both kinds of table. `mitGewerk` changes the shares, the headings and the
    // cells of each row, and these three must agree in number and order.
    BlockPtr tabelleVon(const QList<RehearsalNote>& notizen, bool mitGewerk) const {
        Tabelle t;
        // Both lists add up to 8.1: without the category column its share of 1.0 goes to the note
        // text, and the other columns keep theirs.
        const QList<qreal> anteile = mitGewerk ? QList<qreal>{0.6, 1.0, 1.0, 1.5, 4.0} : QList<qreal>{0.6, 1.0, 1.5, 5.0};
        for (qreal a : anteile) t.spalten << TabellenSpalte{0, a};
        // Pages that continue a table are labelled by the document's header callback instead.
        t.kopfWiederholen = false;
        t.linienZwischen = Rand{kLinien, 0.5};
        TabellenZeile kopf;
        kopf.kopf = true;
        kopf.fuellung = kKopfFuellung;
        kopf.innen = {};
        QStringList koepfe{"Erl.", "Zeit"};
        if (mitGewerk) koepfe << "Gewerk";
        koepfe << "Szene / Cue" << "Notiz";
        for (const auto& k : koepfe) kopf.zellen << kopfZelle(k);
        t.zeilen << kopf;
        for (int i = 0; i < notizen.size(); ++i) {
            const auto& n = notizen[i];
            TabellenZeile z;
            z.innen = {};
            // Striping counts table rows, so every table starts with a white one.
            z.fuellung = i % 2 == 0 ? QColor(Qt::white) : kBand;
            z.zellen << koerperZelle(text(n.done ? "[x]" : "[ ]", stilVon(8, true)))
                     << koerperZelle(text(pdfSafe(n.timestamp), stilVon(8, true)));
            if (mitGewerk) z.zellen << gewerkZelle(n.category);
            z.zellen << koerperZelle(text(pdfSafe(kontext(n)), stilVon(8))) << notizZelle(n);
            t.zeilen << z;
        }
        return tabelle(std::move(t));
    }
};

}  // namespace

QStringList notizBereicheInReihe(const QStringList& categories) {
    // The set removes duplicates but has no dependable order, hence the fixed list for the known
    // keys and the sort for the others. From "ton", "maske", "licht", "ton" come "licht", "ton",
    // "maske".
    const QSet<QString> da(categories.begin(), categories.end());
    QStringList aus;
    for (const auto& k : bereichReihe())
        if (da.contains(k)) aus << k;
    QStringList rest;
    for (const auto& k : da)
        if (!bereichReihe().contains(k)) rest << k;
    std::sort(rest.begin(), rest.end());
    return aus + rest;
}

// An unknown category is shown under its own key, so it still gets a readable chip and section
// title.
QString RehearsalPdf::bereichLabel(const QString& c) {
    if (c == u"licht") return QStringLiteral("Licht");
    if (c == u"regie") return QStringLiteral("Regie");
    if (c == u"ton") return QStringLiteral("Ton");
    if (c == u"video") return QStringLiteral("Video");
    if (c == u"buehne") return QStringLiteral("Bühne");
    if (c == u"inspizient") return QStringLiteral("Inspizient");
    if (c == u"allgemein") return QStringLiteral("Allgemein");
    return c;
}

QColor RehearsalPdf::bereichFarbe(const QString& c) {
    if (c == u"licht") return QColor(0xFF, 0xD5, 0x4F);
    if (c == u"regie") return QColor(0xF4, 0x8F, 0xB1);
    if (c == u"ton") return QColor(0xA5, 0xD6, 0xA7);
    if (c == u"video") return QColor(0x90, 0xCA, 0xF9);
    if (c == u"buehne") return QColor(0xCE, 0x93, 0xD8);
    if (c == u"inspizient") return QColor(0xFF, 0xAB, 0x91);
    // Shared by "allgemein" and every category not listed above.
    return QColor(0xB0, 0xBE, 0xC5);
}

// A role, a category and the open-notes option can be combined; a note has to pass all the filters
// that are set.
QByteArray RehearsalPdf::generate(const Production& p, const RehearsalPdfOptionen& opt) {
    ProbenBericht bericht{p, std::nullopt, {}};
    // An id that matches no role leaves `rolle` empty. The filter below then rejects every note,
    // and the result is the page without notes rather than a report on everybody's.
    if (opt.nurRolle) {
        const auto it = std::find_if(p.roles.begin(), p.roles.end(), [&](const Role& r) { return r.id == *opt.nurRolle; });
        if (it != p.roles.end()) bericht.rolle = *it;
    }
    Dokument dok;
    dok.raender = QMarginsF(28, 28, 28, 28);
    dok.titel = opt.nurRolle ? QStringLiteral("Notizen für ") + (bericht.rolle ? bericht.rolle->name : QString()) +
                                   QStringLiteral(" · ") + p.name
                             : QStringLiteral("Proben-Bericht · ") + p.name;
    dok.ersteller = QStringLiteral("Kulisso");
    dok.autor = QStringLiteral("Kulisso");

    QList<RehearsalNote> notizen;
    for (const auto& n : p.rehearsalNotes) {
        if (opt.openOnly && n.done) continue;
        if (opt.onlyCategory && n.category != *opt.onlyCategory) continue;
        if (opt.nurRolle && (!bericht.rolle || !notizGiltFuerRolle(n, *bericht.rolle))) continue;
        notizen << n;
    }
    // Notes with equal times keep their order in the production. The groups built later are filled
    // from this list and so need no sorting of their own.
    std::stable_sort(notizen.begin(), notizen.end(),
                     [](const RehearsalNote& a, const RehearsalNote& b) { return a.elapsedMs < b.elapsedMs; });

    // Leaves before photos are read and before header and footer are set: one centred sentence
    // with wider margins is the whole document.
    if (notizen.isEmpty()) {
        dok.raender = QMarginsF(32, 32, 32, 32);
        TextStil s;
        s.ausrichtung = Ausrichtung::Mitte;
        dok.inhalt << text(QStringLiteral("Keine Proben-Notizen vorhanden."), s);
        return dok.alsPdf();
    }

    // Only photos of notes that passed the filters are read. A failed read inserts nothing, which
    // notizZelle turns into its notice.
    for (const auto& n : notizen)
        if (n.photoPath)
            if (auto bytes = leseBildDatei(*n.photoPath)) bericht.fotos.insert(n.id, *bytes);

    QStringList kategorien;
    QHash<QString, QList<RehearsalNote>> gruppen;
    for (const auto& n : notizen) {
        kategorien << n.category;
        gruppen[n.category] << n;
    }
    const QStringList reihe = notizBereicheInReihe(kategorien);

    // Left empty for the full report, which the header callback uses to choose its continuation
    // title.
    const QString rollenTitel =
        bericht.rolle ? QStringLiteral("Notizen für ") + bericht.rolle->name : QString();

    // ---- first section: header, chips, the table of all notes.
    QList<BlockPtr> links;
    TextStil titel = stilVon(18, true, kAkzent);
    titel.sperrung = 2;
    links << text(bericht.rolle ? pdfSafe(rollenTitel).toUpper() : QStringLiteral("PROBEN-BERICHT"), titel) << luecke(2)
          << text(pdfSafe(p.name), stilVon(12, true));
    if (bericht.rolle) {
        QStringList besetzt;
        // Blank cast entries are skipped, so the joined line has no stray commas and disappears
        // when no name remains.
        for (const auto& b : bericht.rolle->besetzungen())
            if (!b.trimmed().isEmpty()) besetzt << b;
        if (!besetzt.isEmpty()) links << text(pdfSafe(besetzt.join(", ")), stilVon(10));
    }
    TextStil rechts = stilVon(7, false, kGrauText);
    rechts.ausrichtung = Ausrichtung::Rechts;
    const QString datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QList<BlockPtr> chips;
    TextStil chipStil = stilVon(8, true);
    // Chips flow as whole units; their text is not meant to break inside the box.
    chipStil.umbrechen = false;
    for (const auto& c : reihe)
        chips << box(text(pdfSafe(bereichLabel(c)) + QStringLiteral(": ") + QString::number(gruppen[c].size()),
                          chipStil),
                     BoxStil{mitDeckkraft(bereichFarbe(c), 0.2), std::nullopt, 10, QMarginsF(8, 3, 8, 3), {}});
    dok.inhalt << zeile({mitFlex(spalte(links), 1),
                         mitFlex(spalte({text(AppLocalizations::anzahlIn(notizen.size(), QStringLiteral("%1 Notiz"), QStringLiteral("%1 Notizen")), rechts),
                                         text(QStringLiteral("Datum: ") + datum, rechts)}),
                                 1)})
               << luecke(8) << std::make_shared<const BerichtChipFluss>(chips, 6, 4) << luecke(8)
               << box(linie(2, kAkzent), BoxStil{std::nullopt, std::nullopt, 0, QMarginsF(0, 7, 0, 7), {}}) << luecke(6)
               << bericht.tabelleVon(notizen, true);

    // ---- one section per category, only for the full and the open-notes reports.
    if (!bericht.rolle && !opt.nurRolle)
        for (const auto& c : reihe) dok.weitereAbschnitte << QList<BlockPtr>{bericht.tabelleVon(gruppen[c], false)};

    // A copy of the name alone: using p inside a closure that captures by value would copy the
    // entire production.
    const QString name = p.name;
    // Section 0 is the table of all notes, and its first page already carries the large title, so
    // it gets no header. Section k belongs to entry k - 1 of `reihe`: with "licht" and "ton",
    // section 2 is "ton". The category header is built for every page of its section.
    dok.kopf = [=](const SeitenKontext& k) -> BlockPtr {
        if (k.abschnitt == 0) {
            if (k.seiteImAbschnitt == 1) return nullptr;
            TextStil s = stilVon(10, true, kAkzent);
            s.ausrichtung = Ausrichtung::Mitte;
            const QString t = rollenTitel.isEmpty() ? QStringLiteral("PROBEN-BERICHT · Alle Notizen (Forts.)")
                                                    : pdfSafe(rollenTitel) + QStringLiteral(" (Forts.)");
            return spalte({text(t, s), luecke(6)});
        }
        const QString c = reihe.value(k.abschnitt - 1);
        TextStil gross = stilVon(14, true);
        gross.sperrung = 1;
        // The captured map is const here, so the count is read with value(), which neither inserts
        // nor fails for a missing key.
        return spalte({zeile({box(luecke(14, 14), BoxStil{bereichFarbe(c), std::nullopt, 3, {}, {}}), luecke(0, 8),
                              text(pdfSafe(bereichLabel(c)).toUpper(), gross), luecke(0, 8),
                              text(AppLocalizations::anzahlIn(gruppen.value(c).size(), QStringLiteral("%1 Notiz"), QStringLiteral("%1 Notizen")),
                                   stilVon(7, false, kGrauText)),
                              luecke(0, 0, 1)},
                             0, Senkrecht::Mitte),
                       luecke(6),
                       box(linie(1.5, bereichFarbe(c)), BoxStil{std::nullopt, std::nullopt, 0, QMarginsF(0, 7.25, 0, 7.25), {}}),
                       luecke(6)});
    };
    // Names the category in the further sections. The page number is the one of the document, not
    // the one within the section that the header checks.
    dok.fuss = [=](const SeitenKontext& k) -> BlockPtr {
        const QString links = k.abschnitt == 0 ? QStringLiteral("Erstellt mit Kulisso")
                                               : pdfSafe(bereichLabel(reihe.value(k.abschnitt - 1))) +
                                                     QStringLiteral(" · ") + name;
        TextStil r = stilVon(7, false, kGrauText);
        r.ausrichtung = Ausrichtung::Rechts;
        return zeile({mitFlex(text(links, stilVon(7, false, kGrauText)), 1),
                      mitFlex(text(QStringLiteral("Seite ") + QString::number(k.seite), r), 1)});
    };
    // Header and footer have to be set by now, since rendering is the last step.
    return dok.alsPdf();
}

}  // namespace kulisso
