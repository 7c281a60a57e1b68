/*
 * Lays one evening's report out as a column of blocks and lets the PDF layer turn them into bytes.
 * `generate` fixes language and data on the calling thread; `bauen` then runs on the pool and
 * appends section after section in print order. The helpers ahead of it return a finished block or
 * a shaped text and keep nothing between calls. Every text from the report passes `pdfSafe` before
 * it is laid out, mostly inside `_txt`. Heads, cast and remarks are left out when they have no
 * data, while incidents and signatures then show a notice or blank fields.
 */
#include "utils/berichte/show_report_pdf.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "utils/berichte/abendbericht.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

const QColor kDunkel(0x1B, 0x1B, 0x1F);
const QColor kLila(0x6A, 0x5A, 0xCD);
const QColor kBerichtGrau(0x73, 0x74, 0x80);
const QColor kLinie(0xE4, 0xE4, 0xEC);
const QColor kPanel(0xF6, 0xF6, 0xFB);
const QColor kKopfZeile(0xED, 0xED, 0xF6);
const QColor kBerichtBand(0xFA, 0xFA, 0xFD);
const QString kStrich = QStringLiteral("—");

// Bounds of a signature picture: the pad makes 380 × 140; anything far beyond is not one.
constexpr qsizetype kSigHoechstZeichen = 4 * 1024 * 1024;
// Compared with the size the reader reports before it decodes, so a picture too large costs no
// memory for its pixels: 4000 × 4000 at four bytes each is already 64 MB.
constexpr int kSigHoechstKante = 4000;

// `schluessel` is matched with the category of an incident and read as Latin-1, so it has to stay
// plain ASCII. The labels are decoded as UTF-8 and may hold umlauts.
struct Kategorie {
    const char* schluessel;
    const char* de;
    const char* en;
    QColor farbe;
};
// The order here is the order on the page. After a change of a key, incidents stored with the
// former one print behind these, in grey and under the bare key.
const Kategorie kKategorien[] = {
    {"technik", "Technik", "Technical", QColor(0xE0, 0x85, 0x7A)},
    {"kunst", "Künstlerisch", "Artistic", QColor(0x6A, 0xA0, 0xFF)},
    {"medizin", "Medizinisch", "Medical", QColor(0xE0, 0x52, 0x52)},
    {"publikum", "Publikum", "Audience", QColor(0xE0, 0xA0, 0x20)},
    {"sonst", "Sonstiges", "Other", QColor(0x9A, 0xA0, 0xAA)},
};

// Picks the wording by the flag given to `bauen`, not by the app's current setting, so a report
// keeps one language even if the setting changes during the build.
struct BerichtSprache {
    bool en;
    QString operator()(const char* de, const char* eng) const { return QString::fromUtf8(en ? eng : de); }
};

// Applies `pdfSafe` itself, so callers pass raw report text. Code that calls `pdf::text` directly
// for another style, such as `_tag` or the date in the title block, has to do it on its own.
pdf::BlockPtr _txt(const QString& text, qreal pt, bool fett = false, QColor farbe = kDunkel, qreal sperrung = 0) {
    pdf::TextStil s;
    s.groesse = pt;
    s.fett = fett;
    s.farbe = farbe;
    s.sperrung = sperrung;
    return pdf::text(pdfSafe(text), s);
}

// Brings its own space, 20 points above and 8 below, so sections are appended without gaps between
// them. The coloured bar is an empty gap of 13 × 3.5 points in a filled box.
pdf::BlockPtr _h(const QString& titel) {
    pdf::BoxStil balken;
    balken.fuellung = kLila;
    return pdf::spalte({pdf::luecke(20),
                        pdf::zeile({pdf::box(pdf::luecke(13, 3.5), balken), pdf::luecke(0, 7),
                                    pdf::mitFlex(_txt(titel.toUpper(), 10.5, true, kLila, 0.9), 1)},
                                   0, pdf::Senkrecht::Mitte),
                        pdf::luecke(8)});
}

// The fixed label width of 92 points lines up the values of stacked pairs. An empty value prints
// as a dash, so the row stays.
pdf::BlockPtr _kv(const QString& label, const QString& wert) {
    return pdf::zeile({pdf::festeBreite(_txt(label, 9.5, false, kBerichtGrau), 92), pdf::mitFlex(_txt(wert.isEmpty() ? kStrich : wert, 11, true), 1)}, 0,
                      pdf::Senkrecht::Mitte);
}

pdf::BlockPtr _panelBox(pdf::BlockPtr inhalt) {
    pdf::BoxStil b;
    b.fuellung = kPanel;
    b.rand = pdf::Rand{kLinie, 1};
    b.radius = 8;
    b.innen = QMarginsF(14, 12, 14, 12);
    return pdf::box(std::move(inhalt), b);
}

pdf::BlockPtr _tag(const QString& text, const QColor& farbe) {
    QColor blass = farbe;
    blass.setAlphaF(0.16f);
    pdf::BoxStil b;
    b.fuellung = blass;
    b.radius = 9;
    b.innen = QMarginsF(7, 2, 7, 2);
    pdf::TextStil t;
    t.groesse = 8.5;
    t.fett = true;
    t.farbe = farbe;
    t.umbrechen = false;
    return pdf::zeile({pdf::luecke(0, 6), pdf::box(pdf::text(pdfSafe(text), t), b)});
}

// Columns share the width by weight: with {2, 3, 3} the first gets 2/8. Heads, weights and the
// cells of each row must agree in number and order; nothing here checks it. Rows at an odd index
// take the band colour, so the first is white.
pdf::BlockPtr _table(const QList<QString>& koepfe, const QList<qreal>& gewichte, const QList<QList<pdf::BlockPtr>>& zeilen) {
    pdf::Tabelle t;
    t.linienZwischen = pdf::Rand{kLinie, 1};
    for (qreal g : gewichte) t.spalten.append(pdf::TabellenSpalte{0, g});
    pdf::TabellenZeile kopf;
    kopf.kopf = true;
    kopf.fuellung = kKopfZeile;
    kopf.innen = QMarginsF(8, 6, 8, 6);
    for (const QString& k : koepfe) kopf.zellen << _txt(k, 9, true, kBerichtGrau, 0.4);
    t.zeilen << kopf;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        pdf::TabellenZeile z;
        z.zellen = zeilen[i];
        z.fuellung = i % 2 == 1 ? kBerichtBand : QColor(Qt::white);
        z.innen = QMarginsF(8, 6, 8, 6);
        t.zeilen << z;
    }
    // The rule under the last row.
    return pdf::spalte({pdf::tabelle(std::move(t)), pdf::linie(1, kLinie)});
}

pdf::BlockPtr _muted(const QString& text) { return _txt(text, 11, false, kBerichtGrau); }

pdf::BlockPtr _sigCell(const ReportSignature& u, const BerichtSprache& w) {
    QList<pdf::BlockPtr> feld;
    const std::optional<QImage> bild = ShowReportPdf::_sigImage(u.image);
    if (bild) {
        // Picture and gap add up to 56 points, as much as the empty field takes, so the lines of
        // signed and unsigned fields stand about level. A 380 × 140 picture is bound by the
        // height: it becomes about 147 × 54 with a gap of 2. One of 400 × 50 becomes 200 × 25 with
        // a gap of 31.
        const QSizeF g = QSizeF(bild->size()).scaled(QSizeF(200, 54), Qt::KeepAspectRatio);
        feld << pdf::zeile({pdf::bild(*bild, g, true), pdf::luecke(0, 0, 1)}) << pdf::luecke(56 - g.height());
    } else {
        feld << pdf::luecke(56);
    }
    feld << pdf::linie(1, kDunkel) << pdf::luecke(4)
         << _txt(u.role.isEmpty() ? w("Unterschrift", "Signature") : u.role, 9.5, true);
    if (!u.name.isEmpty()) feld << _txt(u.name, 9, false, kBerichtGrau);
    return pdf::festeBreite(pdf::spalte(feld, 1), 200);
}

// Reads a count out of free text by keeping its ASCII digits: "1.200 Karten" gives 1200, a text
// without digits gives nothing. The cut to 15 digits keeps the number within `qint64`, so the
// conversion cannot overflow.
std::optional<qint64> ganzzahl(const QString& t) {
    QString ziffern;
    for (const QChar c : t)
        if (c >= u'0' && c <= u'9') ziffern += c;
    if (ziffern.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 n = ziffern.left(15).toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

}  // namespace

// Both figures print as typed; only the percentage uses the parsed numbers. It is left out when
// one side has no digits or the total is 0, which also keeps the division defined. 412 of 500 is
// 82.4 and prints as 82. A side left empty shows as "?", as in "? / 500".
QString ShowReportPdf::auslastung(const QString& verkauft, const QString& gesamt) {
    if (verkauft.isEmpty() && gesamt.isEmpty()) return {};
    const auto v = ganzzahl(verkauft), g = ganzzahl(gesamt);
    QString prozent;
    if (v && g && *g >= 1) prozent = QStringLiteral("  (%1 %)").arg(std::llround(double(*v) / double(*g) * 100.0));
    return (verkauft.isEmpty() ? QStringLiteral("?") : verkauft) + QStringLiteral(" / ") +
           (gesamt.isEmpty() ? QStringLiteral("?") : gesamt) + prozent;
}

// Swaps the parts as text without parsing a date, so "2026-3-7" gives "7.3.2026" with no zeros
// added.
QString ShowReportPdf::fmtDate(const QString& datum) {
    const QStringList t = datum.split(QLatin1Char('-'));
    return t.size() == 3 ? t[2] + QLatin1Char('.') + t[1] + QLatin1Char('.') + t[0] : datum;
}

// Without a production two blanks meet, and the collapse makes them one: "Abendbericht
// 2026-03-07". The date keeps its stored form here, unlike in the title block, which uses
// `fmtDate`.
QString ShowReportPdf::titel(const ShowReport& b, const std::optional<QString>& produktion, bool englisch) {
    static const QRegularExpression weiss(QStringLiteral("\\s+"));
    QString t = (englisch ? QStringLiteral("Show report ") : QStringLiteral("Abendbericht ")) + produktion.value_or(QString()) + QLatin1Char(' ') + b.date;
    return pdfSafe(t.replace(weiss, QStringLiteral(" ")).trimmed());
}

// Goes from cheap tests to costly ones: length of the text, format of the decoded bytes, size of
// the picture, and only then the pixels. A step that fails gives nothing, and `_sigCell` leaves
// the field blank for signing by hand.
std::optional<QImage> ShowReportPdf::_sigImage(const QString& dataUrl) {
    if (dataUrl.isEmpty() || dataUrl.size() > kSigHoechstZeichen) return std::nullopt;
    // What stands before the last comma is the prefix of the data URL. Without a comma
    // `lastIndexOf` gives -1, the cut starts at 0 and the whole text is taken as Base64.
    const QByteArray roh = QByteArray::fromBase64(dataUrl.mid(dataUrl.lastIndexOf(QLatin1Char(',')) + 1).toLatin1());
    // Only the offered picture formats: an SVG would load other files into the report.
    const std::optional<QByteArray> format = bildFormat(roh);
    if (!format) return std::nullopt;
    // `setData` has to come before `open`, since it does nothing on an open buffer.
    QBuffer puffer;
    puffer.setData(roh);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, *format);
    leser.setAutoDetectImageFormat(false);
    // Asked before `read`, so the limits hold before anything is decoded. A reader that cannot
    // tell the size returns an invalid one, and the picture is refused.
    const QSize g = leser.size();
    if (!g.isValid() || g.width() > kSigHoechstKante || g.height() > kSigHoechstKante) return std::nullopt;
    QImage bild;
    if (!leser.read(&bild) || bild.isNull()) return std::nullopt;
    return bild;
}

QByteArray ShowReportPdf::bauen(const ShowReport& b, const std::optional<QString>& produktion, int64_t nummer, bool en) {
    const BerichtSprache w{en};
    pdf::Dokument d;
    d.titel = titel(b, produktion, en);
    d.autor = QStringLiteral("Kulisso");
    d.seitenGroesse = QPageSize(QPageSize::A4);
    d.raender = QMarginsF(44, 44, 44, 46);
    QList<pdf::BlockPtr>& inhalt = d.inhalt;

    // 1. Title block.
    const QString name = produktion.value_or(QString()).trimmed();
    pdf::TextStil datumStil;
    datumStil.groesse = 13;
    datumStil.fett = true;
    datumStil.farbe = kLila;
    datumStil.ausrichtung = pdf::Ausrichtung::Rechts;
    datumStil.umbrechen = false;
    // A missing or blank production name is replaced by the kind of report, so the large line is
    // never empty. The date does not wrap and has no flexible share; the name column takes the
    // width it leaves.
    inhalt << pdf::zeile({pdf::mitFlex(pdf::spalte({_txt(name.isEmpty() ? w("Abendbericht", "Show report") : name, 28, true),
                                                    _txt((en ? QStringLiteral("Show report · performance %1") : QStringLiteral("Abendbericht · %1. Vorstellung")).arg(nummer),
                                                         13, true, kLila)},
                                                   4),
                                       1),
                          pdf::text(pdfSafe(fmtDate(b.date)), datumStil)},
                         12, pdf::Senkrecht::Unten)
           << pdf::luecke(10) << pdf::linie(2.5, kLila) << pdf::luecke(16);

    // 2. Key panel.
    QString applaus = b.applaus;
    // Joins the ovation to the applause text with a comma, or lets it stand alone when there is
    // none. With neither, `_kv` prints the dash.
    if (b.standingOvations) applaus += (applaus.isEmpty() ? QString() : QStringLiteral(", ")) + w("Standing Ovations", "Standing ovation");
    QList<pdf::BlockPtr> rechts{_kv(w("Applaus", "Applause"), applaus)};
    if (const QString a = auslastung(b.seatsSold, b.seatsTotal); !a.isEmpty()) rechts << _kv(w("Auslastung", "Attendance"), a);
    if (!b.revenue.isEmpty()) rechts << _kv(w("Einnahmen", "Revenue"), b.revenue);
    // Missing times get their dash here, because the joined text is never empty and `_kv` would
    // not put one in.
    const QString zeiten = (b.begin.isEmpty() ? kStrich : b.begin) + w("  bis  ", "  to  ") + (b.end.isEmpty() ? kStrich : b.end);
    pdf::BoxStil trenner;
    trenner.fuellung = kLinie;
    inhalt << _panelBox(pdf::zeile({pdf::mitFlex(pdf::spalte({_kv(w("Ort", "Venue"), b.venue), _kv(w("Beginn bis Ende", "Start to end"), zeiten)}, 6), 1),
                                    pdf::luecke(0, 10), pdf::box(pdf::luecke(34, 1), trenner), pdf::luecke(0, 10),
                                    pdf::mitFlex(pdf::spalte(rechts, 6), 1)},
                                   0, pdf::Senkrecht::Mitte));

    // 3. Heads on duty.
    const QList<ReportPerson> meister = meisterImBericht(b);
    if (!meister.isEmpty()) {
        // One person with a cover is enough for the extra column. Heads, weights and row cells all
        // follow this one flag, which keeps their numbers equal for `_table`.
        const bool vertretung = std::any_of(meister.begin(), meister.end(), [](const ReportPerson& p) { return !p.vertretung.trimmed().isEmpty(); });
        QList<QString> koepfe{w("Gewerk", "Department"), w("Funktion", "Function"), QStringLiteral("Name")};
        QList<qreal> gewichte{2, 3, 3};
        if (vertretung) {
            koepfe << w("Vertretung", "Cover");
            gewichte << 3;
        }
        QList<QList<pdf::BlockPtr>> zeilen;
        for (const ReportPerson& p : meister) {
            const QString g = meisterGewerk(p);
            const QString label = g.isEmpty() ? w("Sonstige", "Other") : gewerkLabel(texteFuer(en ? QStringLiteral("en") : QStringLiteral("de"), QStringLiteral("de")), g);
            QList<pdf::BlockPtr> z{_txt(label, 10.5), _txt(p.role, 10.5), _txt(p.name, 10.5, true)};
            if (vertretung) z << _txt(p.vertretung, 10.5, false, kBerichtGrau);
            zeilen << z;
        }
        inhalt << _h(w("Meister im Dienst", "Heads on duty")) << _table(koepfe, gewichte, zeilen);
    }

    // 4. Cast exceptions.
    QList<QList<pdf::BlockPtr>> besetzung;
    for (const ReportCastEntry& e : besetzungBesonderes(b)) {
        if (e.role.isEmpty() && e.actor.isEmpty() && e.krank.isEmpty()) continue;
        const bool krank = e.artWirksam() == QLatin1String("krank");
        const auto oderFrage = [](const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("?") : t.trimmed(); };
        // A sick entry names both people, with "?" for one not entered: "statt A: B" or "statt A:
        // ?". Every other kind shows the performer alone and gets the guest tag below.
        const QString wer = krank ? w("statt ", "instead of ") + oderFrage(e.krank) + QStringLiteral(": ") + oderFrage(e.actor) : e.actor;
        besetzung << QList<pdf::BlockPtr>{
            _txt(e.role, 10.5),
            pdf::zeile({_txt(wer, 10.5, true), krank ? _tag(w("krank", "sick"), QColor(0xC0, 0x39, 0x2B)) : _tag(w("Gast", "Guest"), QColor(0x1D, 0x9E, 0x75)),
                        pdf::luecke(0, 0, 1)},
                       0, pdf::Senkrecht::Mitte)};
    }
    if (!besetzung.isEmpty())
        inhalt << _h(w("Besetzung · nur Besonderes", "Cast · only exceptions"))
               << _table({w("Rolle", "Role"), w("Darsteller/in", "Performer")}, {1, 2}, besetzung);

    // 5. Incidents: the five categories in their order, then (so nothing the screen
    // shows goes missing from the official record) every other category with its key.
    inhalt << _h(w("Besondere Vorkommnisse / Vorfälle", "Notable incidents"));
    if (b.incidents.isEmpty()) {
        inhalt << _muted(w("Keine besonderen Vorkommnisse.", "No notable incidents."));
    } else {
        QStringList reihe;
        QMap<QString, std::pair<QString, QColor>> labels;
        for (const Kategorie& k : kKategorien) {
            reihe << QString::fromLatin1(k.schluessel);
            labels.insert(QString::fromLatin1(k.schluessel), {w(k.de, k.en), k.farbe});
        }
        for (const ReportIncident& v : b.incidents)
            if (!reihe.contains(v.category)) {
                // Added at first sight, so a second incident of the same category finds its key in
                // the list and the category prints once.
                reihe << v.category;
                labels.insert(v.category, {v.category, QColor(0x9A, 0xA0, 0xAA)});
            }
        // The time column is as wide as the widest time (a note's "19:35:10" too), never
        // narrower than 50 points, so a time is never cut and the texts stay in line.
        qreal zeitBreite = 50;
        {
            QImage punkte(1, 1, QImage::Format_ARGB32);
            punkte.setDotsPerMeterX(2835);  // 72 dots per inch: one unit per point, as on the page
            punkte.setDotsPerMeterY(2835);
            // Must be the font the times are set in further down, 10 points and bold. The width is
            // rounded up and gets 8 points of distance to the text: 47.3 gives 56, while 30 gives
            // 38 and so stays at 50.
            const QFontMetricsF fm(pdf::schrift(10, true), &punkte);
            for (const ReportIncident& v : b.incidents)
                zeitBreite = std::max(zeitBreite, std::ceil(fm.horizontalAdvance(pdfSafe(v.time))) + 8);
        }
        for (const QString& kat : reihe) {
            QList<pdf::BlockPtr> zeilen;
            for (const ReportIncident& v : b.incidents) {
                if (v.category != kat) continue;
                zeilen << pdf::zeile({pdf::festeBreite(_txt(v.time, 10, true, kLila), zeitBreite), pdf::mitFlex(_txt(v.text, 11), 1)});
            }
            // Categories without incidents get no tag. Within a category the incidents keep the
            // order of the report.
            if (zeilen.isEmpty()) continue;
            const auto& [label, farbe] = labels.value(kat);
            inhalt << pdf::luecke(6) << pdf::zeile({_tag(label, farbe), pdf::luecke(0, 0, 1)}) << pdf::luecke(4);
            for (const pdf::BlockPtr& z : zeilen) inhalt << z << pdf::luecke(3);
        }
    }

    // 6. Remarks.
    if (!b.remarks.trimmed().isEmpty()) inhalt << _h(w("Bemerkungen", "Remarks")) << _panelBox(_txt(b.remarks.trimmed(), 11));

    // 7. Signatures.
    QList<ReportSignature> unterschriften = b.signatures;
    // A report without signatures gets three fields that carry only a role, so the printed page
    // can still be signed.
    if (unterschriften.isEmpty())
        for (const char* r : {"Inspizienz", "Abendspielleitung", "Technischer Leiter"}) {
            ReportSignature u;
            u.role = QString::fromUtf8(r);
            unterschriften << u;
        }
    QList<pdf::BlockPtr> felder;
    for (const ReportSignature& u : unterschriften) felder << _sigCell(u, w);
    // A4 leaves about 507 points between the side margins (595 − 2 × 44), so two fields of 200 fit
    // side by side and a third moves to the next row.
    inhalt << _h(w("Unterschriften", "Signatures")) << pdf::umbruchZeile(felder, 22, 16);

    d.fuss = [seite = w("Kulisso   ·   Seite %1/%2", "Kulisso   ·   Page %1/%2")](const pdf::SeitenKontext& k) -> pdf::BlockPtr {
        pdf::TextStil t;
        t.groesse = 8;
        t.farbe = kBerichtGrau;
        t.ausrichtung = pdf::Ausrichtung::Rechts;
        return pdf::spalte({pdf::luecke(12), pdf::text(seite.arg(k.seite).arg(k.seitenZahl), t)});
    };
    return d.alsPdf();
}

QFuture<QByteArray> ShowReportPdf::generate(const ShowReport& bericht, const std::optional<QString>& produktion, int64_t nummer) {
    // Read before the job starts, so the document has the language set at the time of the call.
    // The job holds copies, since the caller's references may be gone when it runs.
    const bool en = texte().istEnglisch();
    return QtConcurrent::run([b = bericht, produktion, nummer, en] { return bauen(b, produktion, nummer, en); });
}

}  // namespace kulisso
