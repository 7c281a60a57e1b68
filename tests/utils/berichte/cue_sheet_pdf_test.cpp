// The cue sheet: its formatting, its column choice, and the document itself read back
// with poppler-utils (texts, titles, page sizes, badge colours, a plan drawn upright).

#include "models/grundbuehne.h"
#include "models/production.h"
#include "models/textbook.h"
#include "utils/berichte/cue_sheet_pdf.h"

#include "gemeinsam/cues.h"
#include "gemeinsam/pdf_lesen.h"

#include <QFutureWatcher>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Several tests work on their own copy of this production, and their expected texts depend on its
// values. One more cue or scene here would shift counts such as "3 Cues · 2 Szenen" and "Erster
// Akt: 2Q".
Production beispiel() {
    Production p;
    p.name = "Tosca / Oper";
    Scene a;
    a.id = "s1";
    a.title = "Erster Akt";
    Cue q1 = einCue("q1", "1", "licht", "Blackout");
    q1.fadeIn = 3.0;
    q1.fadeOut = 2.5;
    q1.status = "fix";
    q1.notes = "GO auf Musik";
    Cue a1 = einCue("a1", "1", "audio", "Glocken");
    a1.lengthMs = 95000;
    a1.tagValues.insert("sek", QStringList{"PYRO"});
    a.cues << q1 << a1;
    Scene b;
    b.id = "s2";
    b.title = "Zweiter Akt";
    Cue t1 = einCue("t1", "1", "technik", "Vorhang");
    t1.props.insert("dauer", "10s");
    t1.props.insert("ziel", "oben");
    t1.tagValues.insert("sek", QStringList{"pyro"});
    b.cues << t1;
    p.scenes << a << b;
    return p;
}

// Turns the asynchronous generate() into a plain call: it blocks until the document is built, then
// hands over its bytes.
QByteArray fertig(QFuture<QByteArray> f) {
    f.waitForFinished();
    return f.result();
}

}  // namespace

// A missing fade gives a dash, while 0.0 is a real value and gives "0s". Whole numbers show no
// decimals, others are rounded to one: 1.75 becomes "1,8s".
TEST(CueSheetPdf, FormatsFadesAndLengths) {
    // In the document's language: the decimal comma in German, the point in English.
    const std::tuple<std::optional<double>, QString, QString> fades[] = {{std::nullopt, "-", "-"},
                                                                         {3.0, "3s", "3s"},
                                                                         {2.5, "2,5s", "2.5s"},
                                                                         {0.0, "0s", "0s"},
                                                                         {1.75, "1,8s", "1.8s"}};
    for (const auto& [wert, de, en] : fades) {
        EXPECT_EQ(CueSheetPdf::_fmtFade(wert, false), de);
        EXPECT_EQ(CueSheetPdf::_fmtFade(wert, true), en);
    }
    // Zero and negative lengths give an empty text, but 1 ms already gives "00:00". 95000 ms is 95
    // seconds, so 1 minute 35. Minutes do not roll over into hours: 3600000 ms is "60:00".
    const std::pair<int64_t, QString> laengen[] = {{0, ""}, {-5, ""}, {1, "00:00"}, {95000, "01:35"}, {3600000, "60:00"}};
    for (const auto& [ms, text] : laengen) EXPECT_EQ(CueSheetPdf::_fmtLen(ms), text) << ms;
}

TEST(CueSheetPdf, ChoosesColumnsByDepartmentAndByWhatRowsHold) {
    Production p = beispiel();
    const QStringList basis{"Szene", "Cue #", "Titel"};
    const QStringList schluss{"Go-Notizen", "Status", "Seite"};
    struct Fall {
        std::optional<QString> gewerk;
        QStringList mitte;
    };
    // No department gives the same middle columns as licht, and sonstige adds none to the fixed
    // ones. The heads follow the chosen department even where beispiel() has no such cue, as with
    // video.
    const Fall faelle[] = {
        {std::nullopt, {"Fade In", "Fade Out", "Delay"}},
        {"licht", {"Fade In", "Fade Out", "Delay"}},
        {"audio", {"Länge"}},
        {"video", {"Länge"}},
        {"technik", {"Dauer", "Ziel"}},
        {"requisiten", {"Bereitstellung", "Abgang"}},
        {"sonstige", {}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CueSheetPdf::spaltenKoepfe(p, {f.gewerk, {}}), basis + f.mitte + schluss) << f.gewerk.value_or("-").toStdString();

    // The optional columns come with the first row that has a value for them.
    p.scenes[1].cues[0].props.insert("speed", "0.5 m/s");
    // These values sit on the licht cue, so their columns must appear in the sheet of all
    // departments but stay out of the technik sheet. The speed above works the other way round.
    p.scenes[0].cues[0].position = "Takt 12";
    p.scenes[0].cues[0].filterBrand = "Lee";
    p.scenes[0].cues[0].filterCode = "201";
    p.scenes[0].cues[0].linkedCueIds = {"a1", "weg"};
    Grundbuehne gb;
    gb.id = "g1";
    gb.name = "Akt 2";
    p.grundbuehnen << gb;
    // The plan is set on the scene, not on the cue, so the last column shows that a cue takes over
    // its scene's plan.
    p.scenes[1].gbId = "g1";
    EXPECT_EQ(CueSheetPdf::spaltenKoepfe(p, {QString("technik"), {}}),
              (QStringList{"Szene", "Cue #", "Titel", "Dauer", "Speed", "Ziel", "Go-Notizen", "Status", "Seite", "Grundbühne"}));
    EXPECT_EQ(CueSheetPdf::spaltenKoepfe(p, {}),
              (QStringList{"Szene", "Cue #", "Titel", "Stelle", "Fade In", "Fade Out", "Delay", "Filter", "Verknüpft",
                           "Go-Notizen", "Status", "Seite", "Grundbühne"}));
}

TEST(CueSheetPdf, WritesTitleAuthorLandscapePagesAndRowTexts) {
    Sprache de("de");
    Production p = beispiel();
    p.textbookMarkers << TextbookMarker{};
    p.textbookMarkers.last().cueId = "q1";
    // The stored page counts from zero, so 4 is printed as "S.5".
    p.textbookMarkers.last().page = 4;
    const PdfGelesen pdf(fertig(CueSheetPdf::generate(p, {})));
    EXPECT_EQ(pdf.qpdf().code, 0) << pdf.qpdf().ausgabe.toStdString();
    EXPECT_EQ(pdf.feld("Title"), "Cue-Sheet · Tosca / Oper");
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    EXPECT_EQ(pdf.seiten(), 1);
    EXPECT_EQ(pdf.lage(1), "quer");
    const QString t = pdf.text();
    for (const char* s : {"CUE-SHEET", "Tosca / Oper", "3 Cues · 2 Szenen", "Erster Akt: 2Q", "Zweiter Akt: 1Q", "Blackout",
                          "GO auf Musik", "3s", "2,5s", "S.5", "Erstellt mit Kulisso", "Seite 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // Characters are replaced one by one: the space, the slash and the next space become three
    // underscores.
    EXPECT_EQ(CueSheetPdf::dateiname(p), "Cue-Sheet_Tosca___Oper.pdf");

    // Letters beyond Latin-1 in the table print as typed.
    p.scenes[0].cues[0].title = QString::fromUtf8("Šťastný konec – Łódź");
    const QString mit = PdfGelesen(fertig(CueSheetPdf::generate(p, {}))).text();
    EXPECT_TRUE(mit.contains(QString::fromUtf8("Šťastný konec – Łódź"))) << mit.toStdString();
}

TEST(CueSheetPdf, ManyCuesRunOverPagesWithContinuedHeadAndNumbers) {
    Production p;
    p.name = "Lang";
    Scene s;
    s.title = "Alles";
    for (int i = 1; i <= 120; ++i) s.cues << einCue(QString::number(i), QString::number(i), "licht", QStringLiteral("Cue %1").arg(i));
    p.scenes << s;
    // The date is passed in, so the printed line does not depend on the day the test runs.
    const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, {}, QDate(2026, 3, 7)));
    const int n = pdf.seiten();
    ASSERT_GE(n, 3);
    EXPECT_TRUE(pdf.text(1).contains("Datum: 07.03.2026"));
    EXPECT_FALSE(pdf.text(1).contains("(Forts.)"));
    // The mark "(Forts.)" belongs to the pages from 2 on. The table head has to come again there
    // too, or the columns would stand without names.
    for (int k = 2; k <= n; ++k) {
        const QString t = pdf.text(k);
        EXPECT_TRUE(t.contains("CUE-SHEET · Lang (Forts.)")) << k;
        EXPECT_TRUE(t.contains("Go-Notizen")) << "table head repeated on page " << k;
        EXPECT_TRUE(t.contains(QStringLiteral("Seite %1").arg(k))) << k;
    }
    EXPECT_TRUE(pdf.text(n).contains("Cue 120"));
}

TEST(CueSheetPdf, TagFilterIgnoresCaseAndNothingMatchingGivesOneNoticePage) {
    Production p = beispiel();
    {
        // The blanks around the tag are cut before comparing and before printing. "Pyro" then
        // matches PYRO on the audio cue and pyro on the technik cue but not the untagged licht
        // cue, which leaves two cues in two scenes.
        const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, {{}, QString("  Pyro ")}, QDate(2026, 1, 1)));
        const QString t = pdf.text();
        EXPECT_TRUE(t.contains("Glocken"));
        EXPECT_TRUE(t.contains("Vorhang"));
        EXPECT_FALSE(t.contains("Blackout"));
        EXPECT_TRUE(t.contains("Nur Cues mit dem Tag \"Pyro\"")) << t.toStdString();
        EXPECT_TRUE(t.contains("2 Cues · 2 Szenen"));
        EXPECT_EQ(pdf.feld("Title"), "Cue-Sheet · Pyro · Tosca / Oper");
    }
    {
        // A blank tag prints everything under the normal title.
        const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, {{}, QString("   ")}, QDate(2026, 1, 1)));
        EXPECT_TRUE(pdf.text().contains("Blackout"));
        EXPECT_EQ(pdf.feld("Title"), "Cue-Sheet · Tosca / Oper");
    }
    // No scene uses this plan, but it has an element, which in a sheet with cues is enough for a
    // page of its own. It is here to show that with no cues left the plan pages go as well and the
    // notice page stays alone.
    Grundbuehne gb;
    gb.id = "g1";
    gb.name = "Plan";
    StageElem e;
    e.x = 10, e.y = 10, e.w = 50, e.h = 50;
    gb.elems << e;
    p.grundbuehnen << gb;
    // Two ways to end without rows, each with its own notice: a tag that no cue has, and a
    // department without cues.
    const std::pair<CueSheetOptionen, QString> leer[] = {
        {{{}, QString("Laser")}, "Kein Cue mit dem Tag \"Laser\"."},
        {{QString("requisiten"), {}}, "Keine Cues vorhanden."},
    };
    for (const auto& [o, notiz] : leer) {
        const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, o, QDate(2026, 1, 1)));
        EXPECT_EQ(pdf.seiten(), 1);
        EXPECT_EQ(pdf.lage(1), "quer");
        EXPECT_TRUE(pdf.text().contains(notiz)) << pdf.text().toStdString();
        EXPECT_EQ(pdf.qpdf().code, 0);
    }
}

TEST(CueSheetPdf, GroundPlanPagesListUsersOfAllDepartmentsAndSkipUnusedEmptyPlans) {
    Production p = beispiel();
    // benutzt gets users but no elements, nurElemente has an element but no users, leer has
    // neither. Either one is enough for a page, so only leer is skipped.
    Grundbuehne benutzt;
    benutzt.id = "g1";
    benutzt.name = "Akt zwei";
    Grundbuehne nurElemente;
    nurElemente.id = "g2";
    nurElemente.name = "Probe";
    StageElem txt;
    txt.type = StageElemType::text;
    txt.x = 5, txt.y = 5;
    txt.text = QString("Souffleurkasten");
    nurElemente.elems << txt;
    Grundbuehne leer;
    leer.id = "g3";
    leer.name = "Nie";
    p.grundbuehnen << benutzt << nurElemente << leer;
    p.scenes[1].gbId = "g1";  // the technik cue inherits it
    p.scenes[0].cues[1].gbId = "g1";
    // The table holds licht cues only, but the plan page still lists the audio and the technik
    // cue. If the department filter reached that list, g1 would have no users left.
    const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, {QString("licht"), {}}, QDate(2026, 1, 1)));
    // One page for the table and one for each of the two printed plans, in the order of
    // p.grundbuehnen. The pages are read by number below, so a wrong count ends the test here.
    ASSERT_EQ(pdf.seiten(), 3);
    EXPECT_EQ(pdf.lage(2), "quer");
    const QString zwei = pdf.text(2), drei = pdf.text(3);
    EXPECT_TRUE(zwei.contains("GRUNDBÜHNE: AKT ZWEI"));
    EXPECT_TRUE(zwei.contains("Verwendung:"));
    EXPECT_TRUE(zwei.contains("Erster Akt: A1"));
    EXPECT_TRUE(zwei.contains("Zweiter Akt: T1"));
    EXPECT_TRUE(zwei.contains("Seite 2"));
    EXPECT_TRUE(drei.contains("GRUNDBÜHNE: PROBE"));
    EXPECT_FALSE(drei.contains("Verwendung:"));
    EXPECT_TRUE(drei.contains("Souffleurkasten"));
    // The heading prints plan names in capitals, so the skipped plan is looked for as NIE, not as
    // Nie.
    EXPECT_FALSE(pdf.text().contains("NIE"));
    EXPECT_EQ(pdf.qpdf().code, 0);
}

TEST(CueSheetPdf, StatusBadgesCarryTheirColours) {
    Production p;
    p.name = "Farben";
    Scene s;
    s.title = "S";
    const QStringList status{"idee", "draft", "fix", "final", "eigen"};
    for (const QString& st : status) {
        Cue c = einCue(st, st, "licht");
        c.status = st;
        s.cues << c;
    }
    p.scenes << s;
    const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, {}, QDate(2026, 1, 1)));
    EXPECT_TRUE(pdf.text().contains("eigen"));
    const QImage b = pdf.bild(1, 100);
    ASSERT_FALSE(b.isNull());
    // Each colour may be anywhere on the page, but must cover more than 20 pixels, so that a few
    // stray ones do not pass for a filled badge.
    for (QRgb f : {0xFAC775u, 0xB5D4F4u, 0xC0DD97u, 0x9FE1CBu, 0xDDDDDDu}) EXPECT_GT(pixelMit(b, f), 20) << std::hex << f;
}

TEST(CueSheetPdf, PlanDrawnFromElementsStandsUpright) {
    // A red block in the plan's top left and a hidden blue one: the red lands in the top
    // half of the plan's box, the blue not at all.
    Production p;
    p.name = "Plan";
    Scene s;
    s.title = "S";
    s.gbId = "g";
    s.cues << einCue("c", "1", "licht");
    p.scenes << s;
    Grundbuehne g;
    g.id = "g";
    g.name = "Oben";
    StageElem rot;
    rot.x = 0, rot.y = 0, rot.w = 200, rot.h = 100;
    rot.fillColor = 0xFFFF0000;
    rot.strokeColor = 0xFFFF0000;
    StageElem blau = rot;
    blau.y = 300;
    blau.fillColor = 0xFF0000FF;
    blau.strokeColor = 0xFF0000FF;
    g.layers = {StageLayer{"l1", "Sichtbar", true}, StageLayer{"l2", "Versteckt", false}};
    blau.layerId = "l2";
    g.elems << rot << blau;
    p.grundbuehnen << g;
    const PdfGelesen pdf(CueSheetPdf::bauen(p, {}, {}, QDate(2026, 1, 1)));
    ASSERT_EQ(pdf.seiten(), 2);
    const QImage b = pdf.bild(2, 40).convertToFormat(QImage::Format_RGB32);
    // The plan's box: the rows holding its light fill.
    int oben = b.height(), unten = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.pixel(x, y) & 0xFFFFFF) == 0xF8F8F6) oben = std::min(oben, y), unten = std::max(unten, y);
    // If no pixel had the fill colour, oben is still the image height and unten 0, and the test
    // stops here. The box must also be more than 20 rows high, so that its halves can be told
    // apart.
    ASSERT_LT(oben + 20, unten);
    int rotZeilen = 0, rotUnten = 0, blau_ = 0;
    for (int y = oben; y <= unten; ++y) {
        bool rotHier = false;
        for (int x = 0; x < b.width(); ++x) {
            const QColor c(b.pixel(x, y));
            // Ranges instead of exact values, so that a colour slightly mixed with its
            // surroundings, as at a smoothed edge, still counts.
            if (c.red() > 200 && c.green() < 140 && c.blue() < 140) rotHier = true;
            if (c.blue() > 200 && c.red() < 120 && c.green() < 120) ++blau_;
        }
        if (rotHier) ++rotZeilen, rotUnten = y;
    }
    // The next check needs this one: without any red, rotUnten would still be 0 and would count as
    // lying in the upper half.
    EXPECT_GT(rotZeilen, 3);
    // y grows downwards, so the lowest red row must have a smaller y than the middle of the box:
    // for rows 100 to 300, less than 200.
    EXPECT_LT(rotUnten, (oben + unten) / 2) << "red block drawn in the lower half: plan upside down";
    EXPECT_EQ(blau_, 0);
}
