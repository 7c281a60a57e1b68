// The three stage-technology PDFs read back with poppler's tools and qpdf: fly plot
// tables of ten cue columns, the bars drawing in groups with its piece boxes and loads,
// the set-change plan on landscape pages with portrait run sheets; and the example
// production printed whole.

#include "gemeinsam/pdf_lesen.h"
#include "l10n/app_localizations.h"
#include "providers/beispiel/demo_produktion.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/technik/technik_zuege.h"
#include "utils/technik/technik_zuege_pdf.h"
#include "utils/technik/umbauplan_pdf.h"
#include "utils/technik/zugbuch_pdf.h"

#include "hilfen.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::technik_test;
using test::PdfGelesen;
using test::Sprache;

namespace {

int anzahl(const QString& text, const QString& stueck) { return int(text.count(stueck)); }

Cue technikCue(int n) {
    Cue c;
    c.gewerk = "technik";
    c.num = QString::number(n);
    c.title = QStringLiteral("Fahrt %1").arg(n);
    return c;
}

void gueltig(const PdfGelesen& pdf, const QString& titel) {
    EXPECT_EQ(pdf.feld("Title"), titel);
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    const test::Gelesen q = pdf.qpdf();
    EXPECT_EQ(q.code, 0) << q.ausgabe.toStdString();
}

TEST(TechnikPdf, ZugbuchTabellenJeZehnCues) {
    Sprache de("de");
    Production p;
    p.name = "Der Sturm 2";
    Scene s1, s2;
    s1.title = "Wald: Nacht";
    s2.title = "Schloss";
    for (int i = 1; i <= 23; ++i) (i <= 12 ? s1 : s2).cues << technikCue(i);
    s1.cues.insert(1, Cue{});  // a light cue is no column
    p.scenes = {s1, s2};
    p.zuege = {zug("Zug 1"), zug("Zug 2"), zug("Zug 3")};
    p.zuege[0].hoehe = 8;
    p.zuege[0].staende = {ZugStand{.cue = p.scenes[0].cues[2].id, .h = 9}};
    const PdfGelesen pdf(zugbuchPdfBytes(p, texte()));
    gueltig(pdf, "Zugbuch · Der Sturm 2");
    EXPECT_EQ(pdf.lage(1), "quer");
    const QString t = pdf.text();
    EXPECT_EQ(anzahl(t, "ZUG"), 3);    // 10 + 10 + 3 cue columns
    EXPECT_EQ(anzahl(t, "EINRICHTUNG"), 3);  // a heading wider than its column stands whole
    EXPECT_EQ(anzahl(t, "Zug 2"), 3);        // every table holds every bar
    EXPECT_TRUE(t.contains("T23 Fahrt 23")) << t.toStdString();
    EXPECT_TRUE(t.contains("Schloss"));
    EXPECT_TRUE(t.contains("auf 9 m"));
    EXPECT_TRUE(t.contains("Stand "));
    EXPECT_TRUE(t.contains(QStringLiteral("Seite 1 von %1").arg(pdf.seiten())));

    // The move lies on light orange; a position at the height it had prints without.
    const QRgb orange = PdfStil::aufhellen(QColor(0xEF, 0x9F, 0x27), 0.35).rgb();
    EXPECT_GT(test::pixelMit(pdf.bild(1, 72), orange), 0);
    p.zuege[0].staende[0].h = 8;
    EXPECT_EQ(test::pixelMit(PdfGelesen(zugbuchPdfBytes(p, texte())).bild(1, 72), orange), 0);

    Production leer;
    leer.name = "Leer";
    const PdfGelesen ohne(zugbuchPdfBytes(leer, texte()));
    EXPECT_EQ(ohne.seiten(), 1);
    EXPECT_TRUE(ohne.text().contains("Noch keine Züge"));
    EXPECT_TRUE(ohne.text().contains("Seite 1 von 1"));
}

TEST(TechnikPdf, ZuegeZeichnungUndTabelle) {
    Sprache de("de");
    Production p;
    p.name = "Zwei Worte";
    p.zugplanBreite = 12;
    p.zuege = {zug("Zug 1")};
    for (int i = 1; i <= 25; ++i) p.rigPlan << teil("Zug 1", QStringLiteral("Teil %1").arg(i, 2, 10, QChar(u'0')));
    EXPECT_DOUBLE_EQ(technikZuegeZeilenHoehe(p), 276);
    const PdfGelesen viele(technikZuegePdfBytes(p, texte()));
    gueltig(viele, "Züge · Zwei Worte");
    const QString t = viele.text();
    EXPECT_EQ(anzahl(t, "Teil 19"), 2);  // its box and its table row
    EXPECT_EQ(anzahl(t, "Teil 20"), 1);  // only in the table
    EXPECT_EQ(anzahl(t, "Teil 25"), 1);
    EXPECT_TRUE(t.contains(QString::fromUtf8("… und 6 weitere"))) << t.toStdString();
    EXPECT_EQ(anzahl(t, "ganze Breite"), 25);

    // Twelve bars of one piece each: a drawing of eleven bars, then one of the twelfth.
    Production zwoelf;
    zwoelf.name = "Zwoelf";
    for (int i = 1; i <= 12; ++i) {
        zwoelf.zuege << zug(QStringLiteral("Zug %1").arg(i));
        zwoelf.rigPlan << teil(QStringLiteral("Zug %1").arg(i), "Prospekt");
    }
    EXPECT_DOUBLE_EQ(technikZuegeZeilenHoehe(zwoelf), 30);
    const QList<QList<const Zug*>> gruppen = technikZuegeGruppen(zwoelf);
    ASSERT_EQ(gruppen.size(), 2);
    EXPECT_EQ(gruppen[0].size(), 11);
    EXPECT_DOUBLE_EQ(technikZuegeMasse(zwoelf, gruppen[0]).hoehe(), 426);
    EXPECT_EQ(anzahl(PdfGelesen(technikZuegePdfBytes(zwoelf, texte())).text(), "HINTERBÜHNE"), 2);

    // Row heights: three bars with at most two pieces 60, one bar with five 81.
    Production drei;
    drei.zuege = {zug("A"), zug("B"), zug("C")};
    drei.rigPlan = {teil("A", "1"), teil("A", "2")};
    EXPECT_DOUBLE_EQ(technikZuegeZeilenHoehe(drei), 60);
    drei.zuege = {zug("A")};
    drei.rigPlan << teil("A", "3") << teil("A", "4") << teil("A", "5");
    EXPECT_DOUBLE_EQ(technikZuegeZeilenHoehe(drei), 81);

    // The load beside the bar's name, in the document's language.
    Production last;
    last.name = "Last";
    last.zuege = {zug("Zug 7")};
    last.zuege[0].traglast = 100;
    RigItem schwer = teil("Zug 7", "Wolke");
    schwer.load = "12,5 kg";
    last.rigPlan = {schwer};
    EXPECT_EQ(lastText(texte(), 100, 12.5), "12,5 von 100 kg");
    EXPECT_TRUE(PdfGelesen(technikZuegePdfBytes(last, texte())).text().contains("12,5 von 100 kg"));
    {
        Sprache en("en");
        EXPECT_TRUE(PdfGelesen(technikZuegePdfBytes(last, texte())).text().contains("12.5 of 100 kg"));
    }

    // Without bars: the text and no table, though scenery stands on a wing.
    Production ohne;
    ohne.name = "Ohne";
    Zug gasse = zug("Gasse 1");
    gasse.gasse = true;
    ohne.zuege = {gasse};
    ohne.rigPlan = {teil("Gasse 1", "Stativ")};
    const PdfGelesen leer(technikZuegePdfBytes(ohne, texte()));
    EXPECT_TRUE(leer.text().contains("Noch keine Züge."));
    EXPECT_FALSE(leer.text().contains("INHALT"));
    EXPECT_FALSE(leer.text().contains("Stativ"));
}

// A bar with a load it cannot read says so, on the bars drawing of the screen and in the
// bars PDF, in the warning colour; loads with several figures count them all.
TEST(TechnikPdf, ZuegeMitUnbekannterLast) {
    Sprache de("de");
    Production p;
    p.name = "Lasten";
    p.zugplanBreite = 12;
    Zug a = zug("Zug 1"), b = zug("Zug 2");
    a.traglast = 500;
    b.traglast = 3000;
    p.zuege = {a, b};
    p.rigPlan = {teil("Zug 1", "Wolke", "120 kg"), teil("Zug 1", "Mond", "schwer"), teil("Zug 2", "Wand", "250 kg, 2 t Kette")};
    const TechnikZeichnung z = technikZeichnung(p, 1080, {}, texte());
    ASSERT_EQ(z.zuege.size(), 2);
    EXPECT_EQ(z.zuege[0].last, QString::fromUtf8("120 von 500 kg · Last unbekannt"));
    EXPECT_EQ(z.zuege[0].zustand, LastZustand::unbekannt);
    EXPECT_EQ(z.zuege[1].last, QString::fromUtf8("2250 von 3000 kg"));
    EXPECT_EQ(z.zuege[1].zustand, LastZustand::gut);
    const QString t = PdfGelesen(technikZuegePdfBytes(p, texte())).text().simplified();
    EXPECT_TRUE(t.contains(QString::fromUtf8("120 von 500 kg Last unbekannt"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("2250 von 3000 kg"))) << t.toStdString();
}

TEST(TechnikPdf, UmbauplanQuerUndLaufzettelHoch) {
    Sprache de("de");
    Production p;
    p.name = "Der Sturm";
    Grundbuehne a, b;
    a.id = "ga";
    a.name = "Wald";
    b.id = "gb";
    b.name = "Schloss";
    p.grundbuehnen = {a, b};
    Scene s1, s2;
    s1.title = "Insel";
    s1.gbId = "ga";
    s2.title = "Finale";
    Cue t = technikCue(5);
    t.gbId = "gb";
    t.props.insert("dauer", "29");
    s1.cues = {Cue{}, t};
    p.scenes = {s1, s2};
    Umbau amCue;
    amCue.cueId = t.id;
    amCue.notiz = "Leise!";
    amCue.aufgaben = {aufgabe("w", "Anna", 0, 20, "Wand"), aufgabe("t", "anna, Ben", 10, 20, "Tisch"),
                      aufgabe("h", "Ben", 40, std::nullopt)};
    amCue.aufgaben[2].aktion = "hoch";
    Umbau amEnde;
    amEnde.nachSzene = s2.id;
    amEnde.art = "pause";
    amEnde.soll = 30;
    amEnde.aufgaben = {aufgabe("s", "", 0, 30, "Stuhl")};
    p.umbauten = {amEnde, amCue};

    const PdfGelesen pdf(umbauplanPdfBytes(p, texte()));
    gueltig(pdf, "Umbauplan · Der Sturm");
    ASSERT_EQ(pdf.seiten(), 3);  // the plan, then Anna's and Ben's run sheets
    EXPECT_EQ(pdf.lage(1), "quer");
    EXPECT_EQ(pdf.lage(2), "hoch");
    EXPECT_EQ(pdf.lage(3), "hoch");
    const QString plan = pdf.text(1);
    EXPECT_LT(plan.indexOf("T5 Fahrt 5"), plan.indexOf("nach Finale"));  // show order
    EXPECT_TRUE(plan.contains("geplant 29 s · nötig 40 s · zu lang")) << plan.toStdString();
    EXPECT_TRUE(plan.contains("geplant 30 s · nötig 30 s"));
    EXPECT_TRUE(plan.contains(QString::fromUtf8("Grundbühne: Wald → Schloss")));
    EXPECT_TRUE(plan.contains("Leise!"));
    EXPECT_TRUE(plan.contains("Pause"));
    EXPECT_EQ(anzahl(plan, "(gleichzeitig)"), 2);  // Anna and anna are one person
    EXPECT_TRUE(plan.contains("Rot: dieselbe Person hat zwei Aufgaben zugleich"));
    const QString anna = pdf.text(2);
    EXPECT_TRUE(anna.contains("Laufzettel"));
    EXPECT_TRUE(anna.contains("Anna"));
    EXPECT_FALSE(anna.contains("gleichzeitig"));
    EXPECT_TRUE(anna.contains("0 s · 20 s"));
    const QString ben = pdf.text(3);
    EXPECT_TRUE(ben.contains("hoch"));
    EXPECT_TRUE(ben.contains("Seite 3 von 3"));
    {
        Sprache en("en");
        const QString englisch = PdfGelesen(umbauplanPdfBytes(p, texte())).text(1);
        EXPECT_TRUE(englisch.contains("after Finale"));
        EXPECT_TRUE(englisch.contains("Interval"));
    }

    // A plan without changes: one landscape page, no run sheets.
    Production leer;
    leer.name = "Leer";
    const PdfGelesen ohne(umbauplanPdfBytes(leer, texte()));
    EXPECT_EQ(ohne.seiten(), 1);
    EXPECT_EQ(ohne.lage(1), "quer");
    EXPECT_TRUE(ohne.text().contains("Noch keine Umbauten."));
}

TEST(TechnikPdf, Beispielproduktion) {
    Sprache de("de");
    const Production p = baueDemoProduktion(QDate::currentDate());
    for (const QByteArray& bytes : {zugbuchPdfBytes(p, texte()), technikZuegePdfBytes(p, texte()), umbauplanPdfBytes(p, texte())}) {
        const PdfGelesen pdf(bytes);
        EXPECT_EQ(pdf.qpdf().code, 0);
        EXPECT_TRUE(pdf.feld("Title").endsWith(p.name)) << pdf.feld("Title").toStdString();
        EXPECT_GE(pdf.seiten(), 1);
    }
}

}  // namespace
