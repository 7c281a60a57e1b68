// The evening report as a PDF: the figures it computes, what each section prints (also
// an incident of an unknown category), the signature picture, read back with
// poppler-utils and checked with qpdf.

#include "models/show_report.h"
#include "utils/berichte/show_report_pdf.h"

#include "gemeinsam/pdf_lesen.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

ShowReport leer(const QString& datum = "2026-03-07") { return ShowReport(datum, {}, {}); }

QString signaturUrl(QSize groesse = {380, 140}) {
    QImage b(groesse, QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter p(&b);
    p.setPen(QPen(QColor(0x11, 0x11, 0x11), 1.6));
    p.drawLine(20, 100, 300, 30);
    p.end();
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    b.save(&puffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

}  // namespace

TEST(ShowReportPdf, OccupancyAndDateTexts) {
    const std::tuple<const char*, const char*, const char*> faelle[] = {
        {"412", "500", "412 / 500  (82 %)"},
        {"ca. 300", "400 Plätze", "ca. 300 / 400 Plätze  (75 %)"},
        {"10", "0", "10 / 0"},
        {"", "480", "? / 480"},
        {"1", "8", "1 / 8  (13 %)"},  // 12.5 rounds away from zero
        {"", "", ""},
    };
    for (const auto& [v, g, text] : faelle)
        EXPECT_EQ(ShowReportPdf::auslastung(QString::fromUtf8(v), QString::fromUtf8(g)), QString::fromUtf8(text)) << v << g;
    EXPECT_EQ(ShowReportPdf::fmtDate("2026-03-07"), "07.03.2026");
    EXPECT_EQ(ShowReportPdf::fmtDate("2026-3-7"), "7.3.2026");
    EXPECT_EQ(ShowReportPdf::fmtDate("7. März"), "7. März");
}

TEST(ShowReportPdf, EmptyReportPrintsTheFixedPartsAndDefaultSignatureFields) {
    Sprache de("de");
    const PdfGelesen pdf(ShowReportPdf::bauen(leer(), QString("Tosca"), 3, false));
    EXPECT_EQ(pdf.qpdf().code, 0);
    EXPECT_EQ(pdf.feld("Title"), "Abendbericht Tosca 2026-03-07");
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    EXPECT_EQ(pdf.lage(1), "hoch");
    const QString t = pdf.text();
    for (const char* s : {"Tosca", "Abendbericht · 3. Vorstellung", "07.03.2026", "BESONDERE VORKOMMNISSE / VORFÄLLE",
                          "Keine besonderen Vorkommnisse.", "Inspizienz", "Abendspielleitung", "Technischer Leiter",
                          "Kulisso · Seite 1/1"})
        EXPECT_TRUE(t.simplified().contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("MEISTER IM DIENST"));
    EXPECT_FALSE(t.contains("Auslastung"));
    EXPECT_FALSE(t.contains("BEMERKUNGEN"));
    // Without a production the title block says what the document is.
    EXPECT_EQ(ShowReportPdf::titel(leer(), std::nullopt), "Abendbericht 2026-03-07");
}

TEST(ShowReportPdf, PrintsHeadsCastIncidentsAndSignature) {
    Sprache en("en");
    ShowReport b = leer("7. März");
    b.venue = "Hauptbühne";
    b.standingOvations = true;
    b.seatsSold = "412";
    b.seatsTotal = "500";
    ReportPerson ton;
    ton.role = "Tontechnik";
    ton.name = "Eva";
    ton.vertretung = "Udo";
    ReportPerson frei;
    frei.role = "Garderobe";
    frei.name = "Kim";
    ReportPerson aus;
    aus.name = "Nicht da";
    aus.dienst = false;
    b.personal = {ton, frei, aus};
    ReportCastEntry krank;
    krank.art = "krank";
    krank.role = "Tosca";
    ReportCastEntry gast;
    gast.einspringer = true;
    gast.role = "Scarpia";
    gast.actor = "Bruno";
    b.cast = {krank, gast};
    ReportIncident technik("technik");
    technik.time = "20:14";
    technik.text = "Nebel zu früh";
    ReportIncident fremd("feuerwehr");
    fremd.time = "21:00";
    fremd.text = "Brandwache rief";
    b.incidents = {fremd, technik};
    b.remarks = "  Gute Stimmung  ";
    ReportSignature u;
    u.role = "Inspizienz";
    u.name = "Ann";
    u.image = signaturUrl();
    ReportSignature kaputt;
    kaputt.role = "Abendspielleitung";
    kaputt.image = "data:image/png;base64,nichtsda!!";
    b.signatures = {u, kaputt};
    const PdfGelesen pdf(ShowReportPdf::bauen(b, std::nullopt, 12, true));
    EXPECT_EQ(pdf.qpdf().code, 0);
    const QString t = pdf.text().simplified();
    // The whole document in English: the fixed words of the title, the key panel, the
    // headings and the foot too, not only the pairs of the tables.
    for (const char* s : {"Show report · performance 12", "7. März", "Venue", "Hauptbühne", "Start to end", "Applause",
                          "Standing ovation", "Attendance", "412 / 500 (82 %)", "HEADS ON DUTY", "Cover", "Audio", "Other",
                          "Udo", "Kim", "instead of ?: ?", "sick", "Bruno", "Guest", "NOTABLE INCIDENTS", "Technical",
                          "Nebel zu früh", "feuerwehr", "Brandwache rief", "REMARKS", "Gute Stimmung", "SIGNATURES", "Ann",
                          "Kulisso · Page 1/1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    for (const char* s : {"Abendbericht", "Vorstellung", "Ort", "Beginn", "bis", "Applaus", "Auslastung", "BEMERKUNGEN",
                          "UNTERSCHRIFTEN", "Seite"})
        EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(s))))) << s << "\n" << t.toStdString();
    EXPECT_EQ(pdf.feld("Title"), "Show report 7. März");
    EXPECT_FALSE(t.contains("Nicht da"));
    // The known categories first, then the unknown one.
    EXPECT_LT(t.indexOf("Nebel zu früh"), t.indexOf("Brandwache rief"));
    // The one decodable signature, at its size; the broken one prints nothing.
    const QStringList bilder = pdf.bilderListe().split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(bilder.size(), 1) << pdf.bilderListe().toStdString();
    EXPECT_TRUE(bilder[0].simplified().contains(" 380 140 ")) << bilder[0].toStdString();
}

// An incident's time is printed whole however long it is (a note taken over from the
// performance carries seconds), and the texts beside the times stay in line.
TEST(ShowReportPdf, IncidentTimesAreNeverCut) {
    for (const bool englisch : {false, true}) {
        SCOPED_TRACE(englisch ? "en" : "de");
        ShowReport b = leer("7. März");
        ReportIncident lang("technik");
        lang.time = "19:35:10";
        lang.text = "Nebel zu früh";
        ReportIncident laenger("technik");
        laenger.time = "10:07:35 PM";
        laenger.text = "Vorhang hing";
        ReportIncident kurz("technik");
        kurz.time = "20:14";
        kurz.text = "Licht aus";
        b.incidents = {lang, laenger, kurz};
        const PdfGelesen pdf(ShowReportPdf::bauen(b, std::nullopt, 12, englisch));
        // Every word with its box on the page.
        const QString boxen = ausfuehren("pdftotext", {"-bbox", pdf.pfad(), "-"}).ausgabe;
        QMultiHash<QString, std::pair<double, double>> worte;  // word -> (xMin, yMin)
        QHash<QString, double> rechts;                          // word -> xMax
        const QRegularExpression wort(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
        for (auto it = wort.globalMatch(boxen); it.hasNext();) {
            const auto m = it.next();
            worte.insert(m.captured(4), {m.captured(1).toDouble(), m.captured(2).toDouble()});
            rechts.insert(m.captured(4), m.captured(3).toDouble());
        }
        // Each time whole on the line of its text, left of it; the texts start at one x.
        const struct {
            const char* zeit;  // its last word
            const char* text;  // its first word
        } zeilen[] = {{"19:35:10", "Nebel"}, {"PM", "Vorhang"}, {"20:14", "Licht"}};
        std::optional<double> textX;
        for (const auto& z : zeilen) {
            SCOPED_TRACE(z.zeit);
            ASSERT_TRUE(worte.contains(QString::fromUtf8(z.zeit))) << boxen.toStdString();
            ASSERT_TRUE(worte.contains(QString::fromUtf8(z.text)));
            const auto [zx, zy] = worte.value(QString::fromUtf8(z.zeit));
            const auto [tx, ty] = worte.value(QString::fromUtf8(z.text));
            EXPECT_NEAR(zy, ty, 2.0) << "the time stands on its text's line";
            EXPECT_LT(rechts.value(QString::fromUtf8(z.zeit)), tx);
            if (textX) EXPECT_NEAR(tx, *textX, 0.5);
            textX = tx;
            (void)zx;
        }
        EXPECT_NEAR(worte.value(QStringLiteral("10:07:35")).second, worte.value(QStringLiteral("PM")).second, 0.5)
            << "the time on one line";
    }
}

// Sums in euros and names in Polish or Czech print as typed: the face the page layer
// embeds has these letters, so nothing of them becomes "?".
TEST(ShowReportPdf, EuroAndLettersBeyondLatin1PrintAsTyped) {
    Sprache de("de");
    ShowReport b = leer();
    ReportPerson ton;
    ton.role = "Tontechnik";
    ton.name = QString::fromUtf8("Łucja Wąsowska");
    b.personal = {ton};
    ReportCastEntry gast;
    gast.einspringer = true;
    gast.role = "Rusalka";
    gast.actor = QString::fromUtf8("Antonín Dvořák");
    b.cast = {gast};
    ReportIncident kasse("technik");
    kasse.time = "20:14";
    kasse.text = QString::fromUtf8("Schaden 4.120 € – Bühnenboden");
    b.incidents = {kasse};
    b.remarks = QString::fromUtf8("Dank an Małgorzata Šťastná");
    const QString t = PdfGelesen(ShowReportPdf::bauen(b, QString::fromUtf8("Jenůfa"), 2, false)).text().simplified();
    for (const char* s : {"Łucja Wąsowska", "Antonín Dvořák", "Schaden 4.120 € – Bühnenboden", "Małgorzata Šťastná", "Jenůfa"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("4.120 ?"));
}

TEST(ShowReportPdf, SignaturesAreDecodedWithinBounds) {
    EXPECT_TRUE(ShowReportPdf::_sigImage(signaturUrl()));
    EXPECT_FALSE(ShowReportPdf::_sigImage(""));
    EXPECT_FALSE(ShowReportPdf::_sigImage("data:image/png;base64,"));
    EXPECT_FALSE(ShowReportPdf::_sigImage("data:image/png;base64,AAAA"));
    EXPECT_FALSE(ShowReportPdf::_sigImage(signaturUrl({5000, 10})));
}

TEST(ShowReportPdf, GenerateBuildsFromACopy) {
    ShowReport b = leer();
    b.remarks = "vorher";
    QFuture<QByteArray> f = ShowReportPdf::generate(b, QString("X"), 1);
    b.remarks = "nachher";
    f.waitForFinished();
    const PdfGelesen pdf(f.result());
    EXPECT_TRUE(pdf.text().contains("vorher"));
    EXPECT_FALSE(pdf.text().contains("nachher"));
}
