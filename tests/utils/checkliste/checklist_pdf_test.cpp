// The checklist PDF read back with poppler's tools and qpdf: metadata and page size,
// group names as headings (never the internal ids), the page count in the footer, the
// done badge and its colours, the filter cell of a fixture check, the empty list; the
// suggested file name; and the active circuits with their cue strip.

#include "gemeinsam/pdf_lesen.h"
#include "hilfen.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/checkliste/aktive_kreise.h"
#include "utils/checkliste/checklist_pdf.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::checkliste_test;
using test::PdfGelesen;

namespace {


// The group id decides what an item is: "__header__g1" makes it the head of group g1, plain "g1" a
// member of it. The default nullopt leaves the row outside the groups.
ChecklistItem punkt(const QString& text, bool done = false, const std::optional<QString>& gruppe = std::nullopt) {
    ChecklistItem i(text);
    i.done = done;
    i.groupId = gruppe;
    return i;
}

// The share of pixels near a colour in an image.
double anteil(const QImage& bild, QColor farbe) {
    // Counts matching pixels and divides by the area, so the image must not be empty. A channel
    // may differ by at most 7, because the test is a strict less-than 8; this leaves room for
    // small rounding differences in the rendered page.
    int treffer = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - farbe.red()) < 8 && std::abs(c.green() - farbe.green()) < 8 && std::abs(c.blue() - farbe.blue()) < 8)
                ++treffer;
        }
    return double(treffer) / (bild.width() * bild.height());
}

// The list has four rows and one head. One row is done and the head is not counted, hence "1 / 4
// erledigt" below.
TEST(ChecklistPdf, GruppenUnterIhremNamenUndMetadaten) {
    Checklist l("Aufbau Bühne");
    ChecklistItem kopf("Frontlicht");
    kopf.groupId = "__header__g1";
    // "Verwaist" names the group "weg", for which the list has no head. It must still be printed,
    // so a row is not lost with its head.
    l.items << punkt("Kabel legen") << kopf << punkt("PAR prüfen", true, "g1") << punkt("Verwaist", false, "weg")
            << punkt("Profil prüfen", false, "g1");
    l.items[0].assignee = "Max";
    // An ordinary checklist needs no production, so null is passed; the show's name comes as its
    // own argument and ends up in the title.
    const PdfGelesen pdf(ChecklistPdf::bytes(l, nullptr, "Faust", de()));
    EXPECT_EQ(pdf.feld("Title"), QString::fromUtf8("Aufbau Bühne · Faust"));
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    // pdfinfo adds the paper name in brackets when the page size matches a known format.
    EXPECT_TRUE(pdf.info().contains("(A4)")) << pdf.info().toStdString();
    // qpdf exits with 0 only if it found neither errors nor warnings, so a warning fails this too;
    // its output is printed to show the reason.
    EXPECT_EQ(pdf.qpdf().code, 0) << pdf.qpdf().ausgabe.toStdString();
    const QString text = pdf.text();
    EXPECT_FALSE(text.contains("__header__"));
    // This searches the whole page text, so no item text, name or title in this test may contain
    // "g1" itself.
    EXPECT_FALSE(text.contains("g1"));
    for (const char* s : {"Frontlicht", "PAR prüfen", "Profil prüfen", "Kabel legen", "Verwaist", "Max", "1 / 4 erledigt", "Seite 1 / 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The head is a heading, not a row: its name appears once, its members below it.
    EXPECT_EQ(text.count("Frontlicht"), 1);
    // indexOf gives -1 for a missing text, which would pass as "less than". The order checks
    // therefore rely on the loop above having found these names.
    EXPECT_LT(text.indexOf("Frontlicht"), text.indexOf("PAR prüfen"));
    EXPECT_LT(text.indexOf("PAR prüfen"), text.indexOf("Profil prüfen"));
}

TEST(ChecklistPdf, LeereListeUndDateiname) {
    const Checklist leer("Leer");
    const PdfGelesen pdf(ChecklistPdf::bytes(leer, nullptr, {}, de()));
    EXPECT_EQ(pdf.seiten(), 1);
    EXPECT_TRUE(pdf.text().contains("Keine Einträge vorhanden."));
    // An ordinary empty list shows no done count, unlike the empty equipment check at the end of
    // the next test, which prints "0 / 0 erledigt".
    EXPECT_FALSE(pdf.text().contains("erledigt"));
    EXPECT_TRUE(PdfGelesen(ChecklistPdf::bytes(leer, nullptr, {}, en())).text().contains("No entries."));
    // Blanks turn into underscores while the umlaut is kept. Replacement goes character by
    // character without merging: in the next name the colon and the blank after it give two
    // underscores.
    EXPECT_EQ(checklistPdfDateiname(QString::fromUtf8("Aufbau Bühne")), QString::fromUtf8("Aufbau_Bühne.pdf"));
    // Path characters of the name stay inside one file-name component.
    EXPECT_EQ(checklistPdfDateiname("../Licht/Ton: A"), ".._Licht_Ton__A.pdf");
}

// The rows are 120 PARs, one "Verfolger" and one free entry, 122 together. Only the entry for f0
// is done, which gives "1 / 122 erledigt".
TEST(ChecklistPdf, GeraeteCheckMitSeitenFolieUndAbzeichen) {
    Production p;
    p.name = "Faust";
    for (int i = 0; i < 120; ++i) {
        Fixture f;
        f.id = QStringLiteral("f%1").arg(i);
        f.name = QStringLiteral("PAR %1").arg(i);
        f.position = QStringLiteral("Zug %1").arg(i % 3);
        p.fixtures << f;
    }
    Fixture allein;
    allein.id = "solo";
    allein.name = "Verfolger";
    p.fixtures << allein;
    Checklist l("Scheinwerfer-Check");
    l.type = "fixture";
    ChecklistItem e("");
    // The entry has no text of its own; fixtureId ties its tick and its filter to the row of
    // fixture f0.
    e.fixtureId = "f0";
    e.filterBrand = "Lee";
    e.filterCode = "201";
    e.done = true;
    ChecklistItem info("");
    info.fixtureId = "f1";
    info.filterInfo = "CTO";
    // An item without fixtureId belongs to no fixture. It is printed as a free entry and counts
    // towards the total.
    l.items << e << info << punkt("Ersatzlampe");
    const PdfGelesen pdf(ChecklistPdf::bytes(l, &p, "Faust", de()));
    EXPECT_EQ(pdf.qpdf().code, 0);
    const int n = pdf.seiten();
    // Asserted rather than expected, because the next check reads page 2 and is meant to look at a
    // page that is neither first nor last.
    ASSERT_GE(n, 3);
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("Seite 2 / %1").arg(n))) << pdf.text(2).toStdString();
    const QString text = pdf.text();
    EXPECT_TRUE(text.contains("1 / 122 erledigt"));
    // Brand "Lee" and code "201" are joined into the short form; the second entry has no brand or
    // code and shows its filterInfo instead.
    EXPECT_TRUE(text.contains("L201"));
    EXPECT_TRUE(text.contains("CTO"));
    EXPECT_TRUE(text.contains("FOLIE"));
    EXPECT_TRUE(text.contains("ZUSATZ"));
    EXPECT_TRUE(text.contains("Ersatzlampe"));
    EXPECT_TRUE(text.contains("Verfolger"));
    // The badge of an unfinished check is orange on light orange.
    const QImage seite = pdf.bild(1, 72);
    // Only the top right part of the page is measured, half the width and a sixth of the height,
    // so the colour must appear where the badge sits. The badge fills little of that area, hence
    // the low limit of 0.2 percent.
    EXPECT_GT(anteil(seite.copy(seite.width() / 2, 0, seite.width() / 2, seite.height() / 6), QColor(0xFF, 0xE0, 0xB2)), 0.002);

    // Every row done: green badge.
    Checklist fertig("Fertig");
    fertig.items << punkt("a", true);
    const QImage gruen = PdfGelesen(ChecklistPdf::bytes(fertig, nullptr, {}, de())).bild(1, 72);
    EXPECT_GT(anteil(gruen.copy(gruen.width() / 2, 0, gruen.width() / 2, gruen.height() / 6), QColor(0xC8, 0xE6, 0xC9)), 0.002);
    // Here the whole page is searched and not one pixel may come near the light orange, so the two
    // badge states cannot both be drawn.
    EXPECT_EQ(anteil(gruen, QColor(0xFF, 0xE0, 0xB2)), 0);

    // An equipment check with an empty list still prints its head.
    Checklist leer("Mics");
    leer.type = "mic";
    const QString t = PdfGelesen(ChecklistPdf::bytes(leer, &p, {}, de())).text();
    EXPECT_TRUE(t.contains("0 / 0 erledigt"));
}

// A channel is active if some cue has it above 0. Channel 7 appears only at 0 and drops out, while
// its cue still counts in cueGesamt.
TEST(AktiveKreise, KanaeleZaehlenUndOrdnen) {
    auto cue = [](QList<std::pair<QString, double>> pegel) {
        EosCue c;
        for (const auto& [k, v] : pegel) c.channels << EosChannelLevel{.channel = k, .intens = v};
        return c;
    };
    const QList<EosCue> cues = {cue({{"2", 50}, {"10", 80.5}, {"1", 0}}), cue({{"10", 20}, {"12a", 30}, {"1", 80}}), cue({{"7", 0}})};
    const AktiveKreise k = aktiveKreise(cues);
    // "12a" is not a plain number and comes first; the rest follow by value, so 10 stands after 2
    // and not before it as in a text sort.
    EXPECT_EQ(k.kanaele, QStringList({"12a", "1", "2", "10"}));
    EXPECT_EQ(k.cueGesamt, 3);
    EXPECT_EQ(k.cueAnzahl.value("10"), 2);
    // Channel 1 is listed in two cues but at 0 in the first, so only one cue counts.
    EXPECT_EQ(k.cueAnzahl.value("1"), 1);
    EXPECT_FALSE(k.maximum.contains("7"));
    EXPECT_EQ(kreisProzent(k.maximum.value("1")), "80%");
    // The highest level of channel 10 is 80.5, which rounds up to 81.
    EXPECT_EQ(kreisProzent(k.maximum.value("10")), "81%");
    // Channel 2 is lit in two cues but counted once: 1, 2 and 3 make three.
    EXPECT_EQ(aktiveKreiseAnzahl({cue({{"1", 10}, {"2", 10}}), cue({{"2", 5}, {"3", 1}}), cue({})}), 3);
}

TEST(AktiveKreise, CueStreifen) {
    auto cue = [](double pegel) {
        EosCue c;
        c.channels << EosChannelLevel{.channel = "5", .intens = pegel};
        return c;
    };
    QImage bild(90, 14, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read below; the image must outlive
        // the painter.
        QPainter p(&bild);
        cueStreifenMalen(p, bild.size(), "5", {cue(0), cue(100), cue(0)});
    }
    // Three cues on 90 pixels give slots 30 wide, so x = 15, 45 and 75 are their centres. The dark
    // grey marks a cue at 0, the bright blue one at full.
    EXPECT_EQ(bild.pixelColor(15, 7), QColor(0x2A, 0x2A, 0x2A));
    EXPECT_EQ(bild.pixelColor(45, 7), QColor(0x4D, 0xA6, 0xFF));
    EXPECT_EQ(bild.pixelColor(75, 7), QColor(0x2A, 0x2A, 0x2A));
    // Slots 7 wide on a 20-pixel strip of 3 cues: no gap between lit neighbours.
    QImage b2(20, 10, QImage::Format_ARGB32);
    b2.fill(Qt::white);
    {
        QPainter p(&b2);
        cueStreifenMalen(p, b2.size(), "5", {cue(100), cue(0.0001), cue(100)});
    }
    // 20 / 3 is about 6.67, so slot edges fall between pixels. The background grey must not show
    // through there; the outermost columns 0 and 19 are left out.
    for (int x = 1; x < 19; ++x) EXPECT_NE(b2.pixelColor(x, 5), QColor(0x2A, 0x2A, 0x2A)) << x;
    // x = 10 lies in the middle slot, whose level is 0.0001. Above 0 it already counts as lit and
    // gets the darkest blue instead of the grey.
    EXPECT_EQ(b2.pixelColor(10, 5), QColor(0x1A, 0x3A, 0x5C));
    // No cues: nothing painted.
    QImage b3(20, 10, QImage::Format_ARGB32);
    b3.fill(Qt::white);
    {
        QPainter p(&b3);
        cueStreifenMalen(p, b3.size(), "5", {});
    }
    EXPECT_EQ(b3.pixelColor(10, 5), QColor(Qt::white));
}

}  // namespace
