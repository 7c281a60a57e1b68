// The PDF text client's reading of the host's answer: pages and line boxes kept or
// skipped piece by piece, the page count, the derived counts, and the text of pages with
// their page marks. The client against the real host service: pdf_text_host/.
#include "services/uebertitel/pdf_text.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Builds one page map as the host would send it. The arguments are QVariant so that a case can put
// a wrong type into a field; left out, a page counts as not recognised and has no line boxes.
QVariantMap ptSeite(QVariant seite, QVariant text, QVariant erkannt = false, QVariant zeilen = QVariantList{}) {
    return {{"seite", seite}, {"text", text}, {"erkannt", erkannt}, {"zeilen", zeilen}};
}

}  // namespace

TEST(PdfTextAntwort, SeitenUndAnzahlAusDerAntwort) {
    struct Fall {
        const char* name;
        QVariant antwort;
        QList<int> seiten;
        int anzahl;
        bool ohneText;
        int erkannte;
    };
    // Without a usable "anzahl" the count falls back to the number of pages kept: the text "9" is
    // no integer, so one page gives 1. An integer wins over the list, so 12 stands beside a single
    // page. Page numbers must be integers too: "1" and 2.0 drop their pages, and only page 3
    // stays.
    const QList<Fall> faelle = {
        {"nichts", QVariant(), {}, 0, true, 0},
        {"keine Map", QVariantList{ptSeite(qlonglong(1), "a")}, {}, 0, true, 0},
        {"ohne anzahl", QVariantMap{{"seiten", QVariantList{ptSeite(qlonglong(1), "a"), ptSeite(qlonglong(2), " ")}}},
         {1, 2}, 2, false, 0},
        {"anzahl als Text", QVariantMap{{"seiten", QVariantList{ptSeite(qlonglong(4), "a")}}, {"anzahl", "9"}},
         {4}, 1, false, 0},
        {"anzahl vom Host", QVariantMap{{"seiten", QVariantList{ptSeite(qlonglong(4), "a", true)}},
                                        {"anzahl", qlonglong(12)}, {"abgebrochen", true}},
         {4}, 12, false, 1},
        {"seiten ohne Zahl uebersprungen",
         QVariantMap{{"seiten", QVariantList{ptSeite("1", "a"), ptSeite(2.0, "b"), QVariant("c"),
                                             ptSeite(qlonglong(3), "  \n ", true)}}},
         {3}, 1, true, 1},
        {"seiten keine Liste", QVariantMap{{"seiten", "x"}, {"anzahl", qlonglong(3)}}, {}, 3, true, 0},
    };
    for (const Fall& f : faelle) {
        const PdfLesung l = pdfLesungAusAntwort(f.antwort);
        QList<int> nummern;
        for (const EinleseSeite& s : l.seiten) nummern << s.seite;
        EXPECT_EQ(nummern, f.seiten) << f.name;
        EXPECT_EQ(l.anzahl, f.anzahl) << f.name;
        // A page holding only white space counts as without text, even when it is marked as
        // recognised. One page with real text is enough to make this false, as in the case of "a"
        // beside " ".
        EXPECT_EQ(l.ohneText(), f.ohneText) << f.name;
        EXPECT_EQ(l.erkannte(), f.erkannte) << f.name;
    }
}

TEST(PdfTextAntwort, FelderEinerSeiteUndIhrerZeilen) {
    // Each entry breaks the format in its own way. Only a missing or non-text "t" costs the whole
    // line; a wrong type in another field falls back to that field's default.
    const QVariantList zeilen = {
        QVariantMap{{"t", "Hallo"}, {"x", 0.1}, {"y", 0.2}, {"b", 0.5}, {"h", qlonglong(0)}, {"pt", 12.0},
                    {"k", true}, {"c", 0.75}},
        QVariantMap{{"t", qlonglong(5)}, {"x", 0.3}},              // no text: skipped
        QVariant("nur Text"),                                       // no map: skipped
        QVariantMap{{"t", "Rest"}, {"x", "0.4"}, {"k", "true"}},  // wrong types: defaults
    };
    // The second page sends the text "x" in place of its line list. The page has to survive that
    // with an empty list.
    const PdfLesung l = pdfLesungAusAntwort(QVariantMap{
        {"seiten", QVariantList{ptSeite(qlonglong(7), qlonglong(3), "true", zeilen), ptSeite(qlonglong(8), "t", true, "x")}}});
    ASSERT_EQ(l.seiten.size(), 2);
    const EinleseSeite& s = l.seiten[0];
    EXPECT_EQ(s.seite, 7);
    EXPECT_EQ(s.text, "");           // a number is no text
    EXPECT_FALSE(s.erkannt);         // only the value true counts
    // Two of the four entries survive, so index 1 below is "Rest", the fourth entry sent.
    ASSERT_EQ(s.zeilen.size(), 2);
    EXPECT_EQ(s.zeilen[0].t, "Hallo");
    EXPECT_DOUBLE_EQ(s.zeilen[0].x, 0.1);
    EXPECT_DOUBLE_EQ(s.zeilen[0].y, 0.2);
    EXPECT_DOUBLE_EQ(s.zeilen[0].h, 0.0);
    EXPECT_TRUE(s.zeilen[0].k);
    EXPECT_DOUBLE_EQ(s.zeilen[0].c, 0.75);
    EXPECT_EQ(s.zeilen[1].t, "Rest");
    EXPECT_DOUBLE_EQ(s.zeilen[1].x, 0.0);
    EXPECT_FALSE(s.zeilen[1].k);
    // The default of c is 1.0, unlike x, which falls back to 0.
    EXPECT_DOUBLE_EQ(s.zeilen[1].c, 1.0);
    EXPECT_TRUE(l.seiten[1].erkannt);
    EXPECT_TRUE(l.seiten[1].zeilen.isEmpty());
}

TEST(PdfTextAntwort, TextMitSeitenmarkenUndFortschritt) {
    EinleseSeite a, b;
    a.seite = 2;
    a.text = "  Erste Zeile\nZweite\n\n";
    b.seite = 3;
    b.text = "";
    // The language is state of the whole process. It is put back below so that tests running later
    // in the same process find it unchanged.
    const QString vorher = prozessSprache();
    setzeSprache("de");
    // Outer white space of a page's text is trimmed and its inner line break stays. A blank line
    // parts two pages, and a page without text still gets its mark.
    EXPECT_EQ(textAusSeiten({a, b}), QString::fromUtf8("‹ Seite 2 ›\nErste Zeile\nZweite\n\n‹ Seite 3 ›\n"));
    EXPECT_EQ(pdfFortschrittText(0, 12), "Liest Seite 0 von 12");
    setzeSprache("en");
    EXPECT_EQ(textAusSeiten({a}), QString::fromUtf8("‹ Page 2 ›\nErste Zeile\nZweite"));
    EXPECT_EQ(pdfFortschrittText(3, 12), "Reading page 3 of 12");
    setzeSprache(vorher);
    EXPECT_EQ(textAusSeiten({}), "");
}
