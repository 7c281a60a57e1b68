/*
 * Builds a production's binder as a PDF with two sections: a cover, then the tables for dates,
 * cast, ground plans and scenery, one after the other. `generate` fixes the language, the date and
 * a copy of the production on the calling thread, and `bauen` works from those alone on the thread
 * pool. The sorter, the premiere line and the dates table share `_parse`, so they agree on which
 * dates are readable. The page shapes, the sections and the footer's section number rely on the
 * same order: cover first, tables second.
 */
#include "utils/berichte/full_report_pdf.h"

#include "l10n/app_localizations.h"
#include "models/grundbuehne.h"
#include "models/licht_technik.h"
#include "models/termine.h"
#include "models/textbook.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/termine/termine.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kulisso {

namespace {

const QColor kMappeBlau(0x18, 0x5F, 0xA5);
const QColor kMappeGrau(0x61, 0x61, 0x61);
const QColor kMappeHell(0x9E, 0x9E, 0x9E);
const QColor kMappeGitter(0xD5, 0xD3, 0xCF);
const QColor kMappeKopf(0x1A, 0x1A, 0x18);
const QColor kMappeBand(0xF5, 0xF5, 0xF3);

pdf::TextStil mappeStil(qreal pt, bool fett = false, QColor farbe = Qt::black, qreal sperrung = 0) {
    pdf::TextStil s;
    s.groesse = pt;
    s.fett = fett;
    s.farbe = farbe;
    s.sperrung = sperrung;
    return s;
}

// Day and month stay unpadded, so 5 March 2025 gives "5.3.2025"; the creation line on the cover
// pads them instead.
QString mappeTag(const QDate& d) { return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year()); }

int _cueCount(const Production& p) {
    int n = 0;
    for (const Scene& s : p.scenes) n += int(s.cues.size());
    return n;
}

// The blue bar is a filled box around an empty gap, and the flexible title takes the rest of the
// row.
pdf::BlockPtr _sectionHeader(const QString& titel) {
    pdf::BoxStil balken;
    balken.fuellung = kMappeBlau;
    // Never alone at a page's foot: it goes over with its table's first rows.
    return pdf::mitNaechstem(pdf::spalte({pdf::zeile({pdf::box(pdf::luecke(16, 4), balken), pdf::luecke(0, 8),
                                    pdf::mitFlex(pdf::text(titel.toUpper(), mappeStil(13, true, Qt::black, 1)), 1)},
                                   0, pdf::Senkrecht::Mitte),
                        pdf::luecke(8)}));
}

pdf::BlockPtr _empty(const QString& zeile) { return pdf::text(zeile, mappeStil(9, false, kMappeHell)); }

// Each column pairs a header with a relative width, so 1.0 beside 1.4 is a proportion and not a
// measure. Cells are matched to columns by position alone and nothing checks the count, so callers
// must give each row one cell per column, in the same order.
pdf::BlockPtr _tabelle(const QList<std::pair<QString, qreal>>& spalten, const QList<QStringList>& zeilen) {
    pdf::Tabelle t;
    t.gitter = pdf::Rand{kMappeGitter, 0.5};
    pdf::TabellenZeile kopf;
    kopf.kopf = true;
    kopf.fuellung = kMappeKopf;
    for (const auto& [h, w] : spalten) {
        t.spalten.append(pdf::TabellenSpalte{0, w});
        kopf.zellen << pdf::text(h, mappeStil(8, true, Qt::white));
    }
    t.zeilen << kopf;
    // The index counts data rows without the header: rows 0 and 2 are white, rows 1 and 3 take the
    // band colour.
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        pdf::TabellenZeile z;
        z.fuellung = i % 2 == 1 ? kMappeBand : QColor(Qt::white);
        for (const QString& c : zeilen[i]) {
            pdf::TextStil s = mappeStil(8);
            // The limit keeps one long note from stretching its row down the page.
            s.maxZeilen = 4;
            z.zellen << pdf::text(pdfSafe(c), s);
        }
        t.zeilen << z;
    }
    return pdf::tabelle(std::move(t));
}

// The production's own types are searched first, so one of them with a built-in id replaces the
// built-in label. With duplicate ids the first entry wins.
QString typLabel(const Production& p, const QString& typ) {
    for (const ScheduleTypeDef& d : p.scheduleTypes)
        if (d.id == typ) return d.label;
    static const QHash<QString, QString> eingebaut{
        {"modellberatung", "Modellberatung"}, {"bauprobe", "Bauprobe"}, {"werkstattabgabe", "Werkstattabgabe"},
        {"konzeptionsprobe", "Konzeptionsprobe"}, {"leseprobe", "Leseprobe"}, {"stellprobe", "Stellprobe"},
        {"technische_einrichtung", "Technische Einrichtung"}, {"beleuchtungsprobe", "Beleuchtungsprobe"},
        {"hauptprobe", "Hauptprobe"}, {"generalprobe", "Generalprobe"}, {"premiere", "Premiere"},
        {"vorstellung", "Vorstellung"}, {"sonstiges", "Sonstiges"}};
    // An id known to neither list is shown as it stands, so the cell still tells the reader
    // something.
    return eingebaut.value(typ, typ);
}

}  // namespace

// Reads year, month and day separated by hyphens. Fewer than three parts, a part that is no
// number, or an impossible day such as "2025-02-30" all give nullopt; parts after the third are
// ignored.
std::optional<QDate> FullReportPdf::_parse(const QString& datum) {
    if (datum.isEmpty()) return std::nullopt;
    const QStringList t = datum.split(QLatin1Char('-'));
    if (t.size() < 3) return std::nullopt;
    int teile[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        teile[i] = t[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    const QDate d(teile[0], teile[1], teile[2]);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

namespace {

// Date order: by the day (entries whose date reads as none come last, by their text),
// then by the start time read as a time of day, so 9:00 comes before 10:00 and 19:00
// before 20:00; an entry without a readable time opens its day.
bool mappeTerminVor(const ScheduleEntry& a, const ScheduleEntry& b) {
    const std::optional<QDate> da = FullReportPdf::_parse(a.date), db = FullReportPdf::_parse(b.date);
    // Exactly one date is readable here, and that entry goes first. The comparisons below can then
    // count on both being readable or neither.
    if (da.has_value() != db.has_value()) return da.has_value();
    if (da && *da != *db) return *da < *db;
    if (!da && a.date != b.date) return a.date < b.date;
    // A missing time becomes -1, below midnight's 0, which is what puts it at the start of its
    // day. Comparing the raw text would place "10:00" before "9:00".
    const int za = terminMinuten(a.time).value_or(-1), zb = terminMinuten(b.time).value_or(-1);
    if (za != zb) return za < zb;
    // Reached when the times rank equal, for instance when neither can be read; the text then
    // decides. Entries equal in this too compare false both ways, as a sort predicate must.
    return a.time < b.time;
}

}  // namespace

QString FullReportPdf::_weekday(const QDate& d, bool englisch) {
    static const char* namen[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Qt numbers the days from Monday 1 to Sunday 7 and returns 0 for an invalid date. The clamp
    // keeps that 0 from becoming index -1.
    return QString::fromLatin1((englisch ? names : namen)[std::clamp(d.dayOfWeek(), 1, 7) - 1]);
}

// Takes the earliest readable premiere, even if it is already past, and returns an empty string
// when there is none. With today at 1.3.2025 and a premiere on "2025-03-14" the German line reads
// "Premiere: Fr, 14.3.2025  (in 13 Tagen)".
QString FullReportPdf::premiereZeile(const Production& p, const QDate& heute, bool englisch) {
    std::optional<QDate> erste;
    for (const ScheduleEntry& e : p.schedule)
        if (e.type == QLatin1String("premiere"))
            if (const auto d = _parse(e.date); d && (!erste || *d < *erste)) erste = d;
    if (!erste) return {};
    QString z = QStringLiteral("Premiere: ") + _weekday(*erste, englisch) + QStringLiteral(", ") + mappeTag(*erste);
    const qint64 tage = heute.daysTo(*erste);
    // The difference is negative once the premiere is over, and the countdown is then left out.
    if (tage >= 0)
        z += englisch ? AppLocalizations::anzahlIn(tage, QStringLiteral("  (in %1 day)"), QStringLiteral("  (in %1 days)"))
                      : AppLocalizations::anzahlIn(tage, QStringLiteral("  (in %1 Tag)"), QStringLiteral("  (in %1 Tagen)"));
    return z;
}

// Date and language come in as arguments, so the result depends on neither the clock nor the
// current app language.
QByteArray FullReportPdf::bauen(const Production& p, const QDate& heute, bool en) {
    // The literals hold umlauts and middle dots, so they must be decoded as UTF-8 and not as
    // Latin-1.
    const auto w = [en](const char* de, const char* eng) { return QString::fromUtf8(en ? eng : de); };
    const auto zahl = [en](qsizetype n, const char* deEins, const char* deMehr, const char* enEins, const char* enMehr) {
        return AppLocalizations::anzahlIn(n, QString::fromUtf8(en ? enEins : deEins), QString::fromUtf8(en ? enMehr : deMehr));
    };
    pdf::Dokument d;
    d.titel = w("Regiebuch komplett · ", "Production binder · ") + p.name;
    d.autor = QStringLiteral("Kulisso");

    // The cover: its foot line stands at the page's bottom, below a gap that takes the rest.
    const QString premiere = premiereZeile(p, heute, en);
    pdf::BoxStil balken;
    balken.fuellung = kMappeBlau;
    QList<pdf::BlockPtr> deckblatt{pdf::luecke(120), pdf::text(w("REGIEBUCH", "PRODUCTION BINDER"), mappeStil(34, true, Qt::black, 4)),
                                   pdf::luecke(10), pdf::zeile({pdf::box(pdf::luecke(4, 80), balken), pdf::luecke(0, 0, 1)}),
                                   pdf::luecke(14), pdf::text(p.name, mappeStil(22, true))};
    // The gap is added together with the line, so a production without a premiere leaves no hole
    // on the cover.
    if (!premiere.isEmpty()) deckblatt << pdf::luecke(8) << pdf::text(premiere, mappeStil(13, false, kMappeGrau));
    deckblatt << pdf::luecke(8)
              << pdf::text(zahl(p.scenes.size(), "%1 Szene", "%1 Szenen", "%1 scene", "%1 scenes") + QStringLiteral("  ·  ") +
                               zahl(_cueCount(p), "%1 Cue", "%1 Cues", "%1 cue", "%1 cues") + QStringLiteral("  ·  ") +
                               zahl(p.roles.size(), "%1 Rolle", "%1 Rollen", "%1 role", "%1 roles"),
                           mappeStil(12, false, kMappeGrau));
    const QString erstellt = w("Erstellt mit Kulisso  ·  %1.%2.%3", "Created with Kulisso  ·  %1.%2.%3")
                                 .arg(heute.day(), 2, 10, QLatin1Char('0'))
                                 .arg(heute.month(), 2, 10, QLatin1Char('0'))
                                 .arg(heute.year());
    d.inhalt = deckblatt;
    // The first shape belongs to the cover; the one for the tables is appended further down and
    // must stay second.
    d.formen << pdf::Seitenform{QPageSize(QPageSize::A4), false, QMarginsF(48, 48, 48, 48)};

    // 1. Dates.
    QList<pdf::BlockPtr> teile{_sectionHeader(w("Termine", "Dates"))};
    QList<ScheduleEntry> termine = p.schedule;
    // Sorts a copy, as the production is const here. The stable sort keeps entries that compare
    // equal in their stored order.
    std::stable_sort(termine.begin(), termine.end(), mappeTerminVor);
    if (termine.isEmpty()) {
        teile << _empty(w("Keine Termine.", "No dates."));
    } else {
        QList<QStringList> zeilen;
        for (const ScheduleEntry& e : termine) {
            const auto dt = _parse(e.date);
            // Without a start time the cell is "-", even if an end time is set. A start alone
            // stands by itself, and both give "19:00 bis 22:00".
            const QString zeit = e.time.isEmpty() ? QStringLiteral("-")
                                 : e.endTime.isEmpty() ? e.time
                                                       : e.time + w(" bis ", " to ") + e.endTime;
            // A date that can't be parsed is printed as entered, so the entry still appears in the
            // table.
            zeilen << QStringList{dt ? _weekday(*dt, en) + QStringLiteral(", ") + mappeTag(*dt) : e.date, zeit, typLabel(p, e.type),
                                  e.title, e.location, e.note};
        }
        teile << _tabelle({{w("Datum", "Date"), 1.6}, {w("Zeit", "Time"), 0.7}, {w("Typ", "Type"), 1.4}, {w("Titel", "Title"), 2.0},
                           {w("Ort", "Place"), 1.4}, {w("Notiz", "Note"), 2.4}},
                          zeilen);
    }
    teile << pdf::luecke(18);

    // 2. Cast.
    teile << _sectionHeader(w("Besetzung", "Cast"));
    if (p.roles.isEmpty()) {
        teile << _empty(w("Keine Rollen.", "No roles."));
    } else {
        // One role with a second cast is enough to give the whole table its third column.
        const bool weitere = std::any_of(p.roles.begin(), p.roles.end(), [](const Role& r) { return r.hatZweitbesetzung(); });
        QList<QStringList> zeilen;
        for (const Role& r : p.roles) {
            QStringList z{r.name.isEmpty() ? w("(Rolle)", "(Role)") : r.name, r.darsteller()};
            if (weitere) {
                // `besetzungAktiv` indexes this joined list: 0 is `actor`, 1 the first entry of
                // `zweitbesetzung`. With actor A, second casts B and C and index 1, the other
                // casts read "A, C". Blank names are skipped.
                const QStringList alle = QStringList{r.actor} + r.zweitbesetzung;
                QStringList andere;
                for (qsizetype i = 0; i < alle.size(); ++i)
                    if (i != r.besetzungAktiv && !alle[i].trimmed().isEmpty()) andere << alle[i];
                // Added even when empty, because each row needs its third cell once the column
                // exists.
                z << andere.join(QStringLiteral(", "));
            }
            zeilen << z;
        }
        teile << (weitere ? _tabelle({{w("Rolle", "Role"), 1.0}, {w("Heute", "Today"), 1.2}, {w("Weitere Besetzungen", "Other casts"), 1.6}}, zeilen)
                          : _tabelle({{w("Rolle", "Role"), 1.0}, {w("Darsteller", "Performer"), 1.4}}, zeilen));
    }
    teile << pdf::luecke(18);

    // 3. Ground plans.
    teile << _sectionHeader(w("Grundbühnen", "Stage layouts"));
    if (p.grundbuehnen.isEmpty()) {
        teile << _empty(w("Keine Grundbühnen angelegt.", "No stage layouts yet."));
    } else {
        QList<QStringList> zeilen;
        for (const Grundbuehne& g : p.grundbuehnen) {
            // Scenes point to their plan by id, so the list is gathered by going through all
            // scenes for each plan. It keeps the production's scene order, and untitled scenes
            // still count with a placeholder.
            QStringList szenenZu;
            for (const Scene& s : p.scenes)
                if (s.gbId == g.id) szenenZu << (s.title.isEmpty() ? w("Szene", "Scene") : s.title);
            zeilen << QStringList{g.name.isEmpty() ? w("Ohne Namen", "No name") : g.name, QString::number(g.elems.size()),
                                  szenenZu.isEmpty() ? QStringLiteral("—") : szenenZu.join(QStringLiteral(", "))};
        }
        teile << _tabelle({{w("Bühnenbild", "Set"), 2.2}, {w("Elemente", "Elements"), 1.2}, {w("Szenen", "Scenes"), 4.6}}, zeilen);
    }
    teile << pdf::luecke(18);

    // 4. Scenery.
    teile << _sectionHeader(w("Bühnenbild", "Scenery"));
    if (p.rigPlan.isEmpty()) {
        teile << _empty(w("Nichts im Bühnenbild angelegt.", "Nothing in the scenery list yet."));
    } else {
        QList<QStringList> zeilen;
        for (const RigItem& r : p.rigPlan) zeilen << QStringList{r.bar, r.content, r.height, r.load, r.note};
        teile << _tabelle({{w("Ort / Zug", "Place / bar"), 1.4}, {w("Inhalt", "Contents"), 4.0}, {w("Höhe", "Height"), 1.2}, {w("Last", "Load"), 1.2},
                           {w("Notiz", "Note"), 2.6}},
                          zeilen);
    }
    // All four tables form a single section, so they follow one another without a forced new page
    // between them.
    d.weitereAbschnitte << teile;
    d.formen << pdf::Seitenform{QPageSize(QPageSize::A4), true, QMarginsF(28, 26, 28, 22)};

    const QString name = p.name;
    // The document keeps this callback for the layout, so it holds its texts by value instead of
    // referring to locals of this function.
    d.fuss = [erstellt, name, buch = w("Regiebuch  ·  ", "Production binder  ·  "),
              seite = w("Seite %1 / %2", "Page %1 / %2")](const pdf::SeitenKontext& k) -> pdf::BlockPtr {
        // Section 0 is the cover, which carries the creation line in place of a page number.
        if (k.abschnitt == 0) {
            pdf::TextStil s = mappeStil(10, false, kMappeHell);
            return pdf::text(erstellt, s);
        }
        pdf::TextStil r = mappeStil(8, false, kMappeHell);
        r.ausrichtung = pdf::Ausrichtung::Rechts;
        // Both halves have the same flex, so the name starts at the left edge and the page number,
        // aligned right, ends at the right edge.
        return pdf::spalte({pdf::luecke(6), pdf::zeile({pdf::mitFlex(pdf::text(buch + name, mappeStil(8, false, kMappeHell)), 1),
                                                        pdf::mitFlex(pdf::text(seite.arg(k.seite).arg(k.seitenZahl), r), 1)})});
    };
    return d.alsPdf();
}

QFuture<QByteArray> FullReportPdf::generate(const Production& production) {
    const bool en = texte().istEnglisch();
    // The captures are evaluated before the job is queued: the copy shields it from later edits,
    // and a job that waits past midnight keeps the date of the call.
    return QtConcurrent::run([p = production, heute = QDate::currentDate(), en] { return bauen(p, heute, en); });
}

}  // namespace kulisso
