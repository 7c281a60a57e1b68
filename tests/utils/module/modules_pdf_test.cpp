// The modules PDF of a department, read back with poppler's tools and qpdf: metadata,
// the empty department, tables by type, budget sums with tax and the department
// budget, rental lists, checklists and photos embedded at print size.

#include "l10n/app_localizations.h"
#include "utils/module/modules_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Error output is merged into the returned text, so a tool's complaint appears in the failure
// message of a check that prints it. The wait ends after 60 seconds at the latest.
QString ausfuehren(const QString& programm, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    p.waitForFinished(60000);
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// Writes the PDF of `d` and returns its path.
QString schreibe(const QTemporaryDir& ordner, const ModulesPdfDaten& d) {
    // The name is fixed, so a second call with the same folder replaces the first PDF. Tests that
    // write twice have read the first text by then.
    const QString pfad = ordner.filePath(QStringLiteral("module.pdf"));
    // The file closes when the function returns, so its content is written out before a tool opens
    // the path.
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ModulesPdf::generate(d).result());
    return pfad;
}

// With -layout the cells of a table row stay on one text line, which the row checks rely on; the
// final dash sends the text to standard output, where ausfuehren reads it.
QString text(const QString& pfad) { return ausfuehren(QStringLiteral("pdftotext"), {"-layout", pfad, "-"}); }

// The fixed day keeps the printed date and everything reckoned from it, such as overdue entries,
// the same on each run.
ModulesPdfDaten licht() {
    ModulesPdfDaten d;
    d.gewerk = QStringLiteral("licht");
    d.gewerkLabel = QStringLiteral("Licht");
    d.produktion = QStringLiteral("Tosca");
    d.heute = QDate(2026, 12, 17);
    return d;
}

// Collapses runs of blanks, so a laid-out line reads as words.
QString eng(QString s) { return s.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" ")); }

TEST(ModulesPdf, LeeresGewerk) {
    QTemporaryDir ordner;
    const QString pfad = schreibe(ordner, licht());
    const QString info = ausfuehren(QStringLiteral("pdfinfo"), {pfad});
    EXPECT_TRUE(info.contains(QStringLiteral("Licht · Module · Tosca"))) << info.toStdString();
    // pdfinfo pads its labels with blanks, so the pattern allows any number of them.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Kulisso")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString t = text(pfad);
    EXPECT_TRUE(t.contains(QStringLiteral("Keine Module angelegt."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Seite 1 / 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Stand: 17.12.2026")));
    int code = -1;
    // The text tools can read a PDF with a damaged structure, so qpdf checks the structure itself.
    ausfuehren(QStringLiteral("qpdf"), {"--check", pfad}, &code);
    EXPECT_EQ(code, 0);

    // Without a production name the footer has no trailing separator; English texts.
    ModulesPdfDaten ohne = licht();
    ohne.produktion.clear();
    ohne.englisch = true;
    // Footer text and page number share a line, and eng() shrinks the gap between them to one
    // blank. A leftover separator would stand between "Modules" and "Page" and break the match
    // below.
    const QString e = eng(text(schreibe(ordner, ohne)));
    EXPECT_TRUE(e.contains(QStringLiteral("No modules yet.")));
    EXPECT_TRUE(e.contains(QStringLiteral("Licht · Modules Page 1 / 1"))) << e.toStdString();
}

TEST(ModulesPdf, TabellenNachTyp) {
    ModulesPdfDaten d = licht();
    CustomModule ohneSpalten(QStringLiteral("licht"), QStringLiteral("table"));
    // There are neither column names nor a title here, and the second row is longer than the
    // first. The third cell must still be printed, and "(Modul)" takes the place of the title.
    ohneSpalten.rows = {{"a1", "a2"}, {"b1", "b2", "b3"}};
    CustomModule blatt(QStringLiteral("licht"), QStringLiteral("datasheet"));
    blatt.title = QStringLiteral("Daten");
    // A datasheet has two columns, field and value, so the third cell is dropped.
    blatt.rows = {{"Gewicht", "12 kg", "versteckt"}};
    CustomModule links(QStringLiteral("licht"), QStringLiteral("links"));
    links.title = QStringLiteral("Riders");
    links.rows = {{"Nur Titel"}};
    // The type is compared with its case: "Table" is not "table". Such a module shows its title
    // but none of its rows.
    CustomModule fremd(QStringLiteral("licht"), QStringLiteral("Table"));
    fremd.title = QStringLiteral("Unbekannt");
    fremd.rows = {{"nicht gezeigt"}};
    d.module = {ohneSpalten, blatt, links, fremd};
    QTemporaryDir ordner;
    const QString t2 = eng(text(schreibe(ordner, d)));
    EXPECT_TRUE(t2.contains(QStringLiteral("(Modul)")));
    EXPECT_TRUE(t2.contains(QStringLiteral("b1 b2 b3")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Feld Wert")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Gewicht 12 kg")));
    EXPECT_FALSE(t2.contains(QStringLiteral("versteckt")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Titel Pfad / URL")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Nur Titel")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Unbekannt")));
    EXPECT_FALSE(t2.contains(QStringLiteral("nicht gezeigt")));
}

TEST(ModulesPdf, BudgetMitSteuerUndGewerksbudget) {
    ModulesPdfDaten d = licht();
    CustomModule b(QStringLiteral("licht"), QStringLiteral("budget"));
    b.title = QStringLiteral("Kauf");
    // The net sum is 2 × 10 + 1 × 30 = 50. At 19 % the tax is 9.50, which makes 59.50 gross.
    b.posten = {KostenPosten{.text = "Filter", .menge = 2, .preis = 10}, KostenPosten{.text = "Kabel", .menge = 1, .preis = 30}};
    b.mitSteuer = true;
    d.module = {b};
    d.budget = 100;
    // These figures are handed in and not summed from the modules, which come to 50. The first, 0,
    // leaves out its line in the print; the second is 120 - 100 = 20 over the budget.
    d.kosten = KostenStand{0, 120};
    QTemporaryDir ordner;
    const QString t = eng(text(schreibe(ordner, d)));
    EXPECT_TRUE(t.contains(QStringLiteral("Netto 50,00 EUR"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Mehrwertsteuer 19 % 9,50 EUR")));
    EXPECT_TRUE(t.contains(QStringLiteral("Brutto 59,50 EUR")));
    // The entry sets neither unit nor state, so the defaults "Stk" and "offen" are printed.
    EXPECT_TRUE(t.contains(QStringLiteral("Filter 2 Stk 10,00 EUR 20,00 EUR offen")));
    EXPECT_TRUE(t.contains(QStringLiteral("Budget des Gewerks 100,00 EUR")));
    EXPECT_TRUE(t.contains(QStringLiteral("Verplant im Gewerk 120,00 EUR")));
    EXPECT_FALSE(t.contains(QStringLiteral("Bestellt oder geliefert")));
    EXPECT_TRUE(t.contains(QStringLiteral("Überzogen 20,00 EUR")));

    // The change has to go to the module inside d, since b was copied into the list.
    d.module[0].mitSteuer = false;
    // Planned costs equal to the budget are not overdrawn yet: the line reads "Frei" with 0,00.
    d.kosten = KostenStand{0, 100};
    const QString ohne = eng(text(schreibe(ordner, d)));
    EXPECT_TRUE(ohne.contains(QStringLiteral("Netto 50,00 EUR")));
    EXPECT_FALSE(ohne.contains(QStringLiteral("Brutto")));
    EXPECT_TRUE(ohne.contains(QStringLiteral("Frei 0,00 EUR")));
}

TEST(ModulesPdf, LeiheUndCheckliste) {
    ModulesPdfDaten d = licht();
    CustomModule l(QStringLiteral("licht"), QStringLiteral("leihe"));
    l.title = QStringLiteral("Leihen");
    // The first loan is due on the day of the print, the second was due three days before but is
    // back. Its empty lender leaves no word between name and date.
    l.leihe = {LeihEintrag{.was = "Hazer", .von = "Verleih", .zurueck = d.heute, .kosten = 0},
               LeihEintrag{.was = "Dimmer", .zurueck = d.heute.addDays(-3), .kosten = 12.5, .zurueckgegeben = true}};
    CustomModule c(QStringLiteral("licht"), QStringLiteral("checklist"));
    c.title = QStringLiteral("Aufbau");
    // The first two items have the same past date, but the first is done, so the second is the one
    // that is overdue. The dot between person and date appears when both are set.
    c.items = {CustomCheckItem{.text = "Hängen", .done = true, .wer = "Kim", .bis = d.heute.addDays(-1)},
               CustomCheckItem{.text = "Richten", .bis = d.heute.addDays(-1)},
               CustomCheckItem{.text = "Leuchten", .wer = "Ali"}};
    d.module = {l, c};
    QTemporaryDir ordner;
    const QString t = eng(text(schreibe(ordner, d)));
    EXPECT_TRUE(t.contains(QStringLiteral("Hazer Verleih 17.12.2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dimmer 14.12.2026 12,50 EUR ja")));
    EXPECT_TRUE(t.contains(QStringLiteral("Summe der Kosten 12,50 EUR")));
    EXPECT_TRUE(t.contains(QStringLiteral("[x] Hängen Kim · bis 16.12.2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("[ ] Richten bis 16.12.2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("[ ] Leuchten Ali")));

    // Rendered: the band's bar and the header rows in the department colour, the
    // overdue note and return date in red.
    const QString bildPfad = ordner.filePath(QStringLiteral("seite"));
    // At 144 dpi one point is two pixels, hence the factor 2 in the positions below. With
    // -singlefile the image gets no page number, so its path is known beforehand.
    ausfuehren(QStringLiteral("pdftoppm"), {"-r", "144", "-png", "-singlefile", ordner.filePath(QStringLiteral("module.pdf")), bildPfad});
    const QImage seite(bildPfad + QStringLiteral(".png"));
    ASSERT_FALSE(seite.isNull());
    // Rendering blends colours at edges, so each channel may be off by up to 29.
    auto nah = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 && std::abs(a.blue() - b.blue()) < 30;
    };
    EXPECT_TRUE(nah(seite.pixelColor(2 * 30, 2 * 50), QColor(0xFF, 0xC1, 0x07)));
    int kopfPunkte = 0, rotePunkte = 0;
    // The scan starts 90 points down to leave out the band, whose bar has the same colour and
    // would pass for a header row.
    for (int y = 2 * 90; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x) {
            const QColor c = seite.pixelColor(x, y);
            kopfPunkte += nah(c, QColor(0xFF, 0xC1, 0x07));
            rotePunkte += nah(c, QColor(0xD3, 0x2F, 0x2F));
        }
    EXPECT_GT(kopfPunkte, 1000);  // the rental table's header row
    EXPECT_GT(rotePunkte, 20);

    // The grid has lines between columns too: the rental table's six columns give
    // seven vertical grey lines, not only the two outer edges.
    auto grau = [](QColor c) {
        // The range leaves out white paper and dark text, and nearly equal channels leave out the
        // coloured areas.
        return c.red() > 0xC0 && c.red() < 0xF4 && std::abs(c.red() - c.green()) < 8 && std::abs(c.red() - c.blue()) < 8;
    };
    int senkrechte = 0;
    for (int x = 0; x < seite.width(); ++x) {
        int lauf = 0, besterLauf = 0;
        // For each pixel column the longest unbroken grey run counts. Horizontal grid lines give
        // runs of a few pixels, while a column line reaches the 20 pixels, or 10 points, asked for
        // below.
        for (int y = 2 * 90; y < seite.height(); ++y) {
            lauf = grau(seite.pixelColor(x, y)) ? lauf + 1 : 0;
            besterLauf = std::max(besterLauf, lauf);
        }
        if (besterLauf >= 20) {
            ++senkrechte;
            x += 3;  // one line may cover two pixels
        }
    }
    // Other upright grey lines on the page may be counted as well, so seven is the least and not
    // the exact number.
    EXPECT_GE(senkrechte, 7);
}

TEST(ModulesPdf, FotosInDruckgroesse) {
    QImage gross(2000, 1500, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    gross.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    gross.save(&puffer, "PNG");
    ModulesPdfDaten d = licht();
    CustomModule f(QStringLiteral("licht"), QStringLiteral("photos"));
    f.photos = {CustomPhoto{QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()),
                            QStringLiteral("Bühnenbild")},
                CustomPhoto{QStringLiteral("data:image/png;base64,kaputt"), QString()}};
    d.module = {f};
    QTemporaryDir ordner;
    const QString pfad = schreibe(ordner, d);
    EXPECT_TRUE(text(pfad).contains(QStringLiteral("Bühnenbild")));
    // The first two lines of the list are its heading and a rule, so what remains is one line for
    // each embedded image.
    const QStringList bilder = ausfuehren(QStringLiteral("pdfimages"), {"-list", pfad})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    ASSERT_EQ(bilder.size(), 1) << bilder.join('\n').toStdString();  // the broken photo is left out
    const QStringList spalten = bilder[0].simplified().split(QLatin1Char(' '));
    // Column 3 is the width in pixels: 150 / 72 × 300 = 625.
    EXPECT_EQ(spalten.value(3).toInt(), 625);  // 150 points at 300 dpi, not 2000
    // The height fits 110 points: 110 / 72 × 300 = 458. The source's 4:3 would give 469 at this
    // width, so the embedded image does not keep the source's proportions.
    EXPECT_EQ(spalten.value(4).toInt(), 458);
}

}  // namespace
