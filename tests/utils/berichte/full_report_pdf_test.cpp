// The complete production report: premiere line, a cover in portrait then landscape
// section pages counted over all, and the section tables, read back with poppler-utils.

#include "models/grundbuehne.h"
#include "models/licht_technik.h"
#include "models/production.h"
#include "models/termine.h"
#include "models/textbook.h"
#include "utils/berichte/full_report_pdf.h"

#include "gemeinsam/pdf_lesen.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Dates and times stay raw text, so that the tests can also pass loosely written or unreadable
// ones. Arguments left out at the end give an entry without times or title.
ScheduleEntry termin(const QString& typ, const QString& datum, const QString& zeit = {}, const QString& ende = {},
                     const QString& titel = {}) {
    ScheduleEntry e;
    e.type = typ;
    e.title = titel;
    e.date = datum;
    e.time = zeit;
    e.endTime = ende;
    return e;
}

}  // namespace

TEST(FullReportPdf, PremiereLinePicksTheEarliestReadableDate) {
    const QDate heute(2026, 3, 4);
    Production p;
    EXPECT_EQ(FullReportPdf::premiereZeile(p, heute), "");
    // The unreadable third date is passed over, and of the other two the 7th wins although it was
    // entered second. From 4 to 7 March makes 3 days.
    p.schedule << termin("premiere", "2026-3-9") << termin("premiere", "2026-03-07") << termin("premiere", "7. März");
    EXPECT_EQ(FullReportPdf::premiereZeile(p, heute), "Premiere: Sa, 7.3.2026  (in 3 Tagen)");
    EXPECT_EQ(FullReportPdf::premiereZeile(p, QDate(2026, 3, 7)), "Premiere: Sa, 7.3.2026  (in 0 Tagen)");
    // The countdown still stands on the day of the premiere, as 0, and is dropped from the next
    // day on, while the date remains.
    EXPECT_EQ(FullReportPdf::premiereZeile(p, QDate(2026, 3, 8)), "Premiere: Sa, 7.3.2026");
    // A month that does not exist and a date without a day both give no date, rather than one
    // moved to fit.
    EXPECT_FALSE(FullReportPdf::_parse("2026-13-01"));
    EXPECT_FALSE(FullReportPdf::_parse("2026-03"));
}

TEST(FullReportPdf, NewProductionGivesCoverAndOneLandscapePage) {
    Sprache de("de");
    Production p;
    p.name = "Leer";
    const PdfGelesen pdf(FullReportPdf::bauen(p, QDate(2026, 3, 4), false));
    EXPECT_EQ(pdf.qpdf().code, 0);
    ASSERT_EQ(pdf.seiten(), 2);
    EXPECT_EQ(pdf.lage(1), "hoch");
    EXPECT_EQ(pdf.lage(2), "quer");
    EXPECT_EQ(pdf.feld("Title"), "Regiebuch komplett · Leer");
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    EXPECT_TRUE(pdf.text(1).contains("Erstellt mit Kulisso · 04.03.2026") || pdf.text(1).simplified().contains("Erstellt mit Kulisso · 04.03.2026"));
    const QString t = pdf.text(2).simplified();
    // An empty section keeps its heading and says that it is empty instead of being left out. The
    // cover counts in the page numbers, so the first landscape page is 2 of 2.
    for (const char* s : {"TERMINE", "Keine Termine.", "BESETZUNG", "Keine Rollen.", "GRUNDBÜHNEN", "Keine Grundbühnen angelegt.",
                          "BÜHNENBILD", "Nichts im Bühnenbild angelegt.", "Seite 2 / 2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST(FullReportPdf, SectionsListDatesCastPlansAndScenery) {
    Sprache de("de");
    Production p;
    p.name = "Voll";
    // The production's own label for the key bauprobe, which the table must print instead of the
    // key. hauptprobe gets its label without a definition here, while the type xyz and the date
    // "irgendwann" are printed as they stand.
    p.scheduleTypes = {ScheduleTypeDef(0, "Eigene Probe", "bauprobe")};
    p.schedule << termin("bauprobe", "2026-03-07", "10:00", "12:00") << termin("hauptprobe", "2026-03-05", "", "13:00")
               << termin("xyz", "irgendwann", "9:00");
    Role r;
    r.name = "Tosca";
    r.actor = "Anna";
    // Anna and Berta must both be printed, whichever of them besetzungAktiv makes the current one;
    // the other entry is blank.
    r.zweitbesetzung = {"Berta", " "};
    r.besetzungAktiv = 1;
    p.roles << r;
    Grundbuehne g;
    g.id = "g";
    g.name = "Kirche";
    Scene s;
    s.title = "Akt 1";
    s.gbId = "g";
    Scene s2;
    // This scene has no title, so the plan's list of scenes prints "Szene" for it, which gives
    // "Akt 1, Szene".
    s2.gbId = "g";
    p.scenes << s << s2;
    Grundbuehne nurCues;
    // A plan without name, elements or scenes still gets its row: "Ohne Namen", 0 elements and a
    // dash for the scenes.
    nurCues.name = "";
    p.grundbuehnen << g << nurCues;
    RigItem zug;
    zug.bar = "Zug 12";
    zug.content = "Prospekt";
    p.rigPlan << zug;
    const PdfGelesen pdf(FullReportPdf::bauen(p, QDate(2026, 3, 4), false));
    EXPECT_EQ(pdf.qpdf().code, 0);
    // simplified() turns each run of blanks and line breaks into one space, so neighbouring cells
    // can be looked for as one text, as with "Ohne Namen 0 —".
    const QString t = pdf.text(2).simplified();
    for (const char* s : {"Do, 5.3.2026", "Sa, 7.3.2026", "10:00 bis 12:00", "Eigene Probe", "Hauptprobe", "irgendwann", "xyz",
                          "Weitere Besetzungen", "Berta", "Anna", "Kirche", "Akt 1, Szene", "Ohne Namen 0 —", "Zug 12", "Prospekt",
                          "Regiebuch · Voll"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // Sorted by the date text: the 5th before the 7th; a time-less entry shows "-".
    EXPECT_LT(t.indexOf("5.3.2026"), t.indexOf("7.3.2026"));
}

// Dates in the order of day and time, whatever order they were entered in: 19:00 before
// 20:00, 9:00 before 10:00 on one day, a day written without leading zeros in its place.
TEST(FullReportPdf, DatesRunByDayAndTime) {
    Sprache de("de");
    Production p;
    // Comparing plain texts would give another order: "2026-3-6" would come after "2026-03-07",
    // and "9:00" after "20:00". The entry without a time goes before the timed ones of its day.
    p.schedule << termin("probe", "2026-03-07", "20:00", "", "Abendprobe") << termin("probe", "2026-03-07", "19:00", "", "Maske")
               << termin("probe", "2026-03-07", "10:00", "", "Technik") << termin("probe", "2026-03-07", "9:00", "", "Einlass")
               << termin("probe", "2026-3-6", "18:00", "", "Vortag") << termin("probe", "2026-03-07", "", "", "Ganztags");
    const QString t = PdfGelesen(FullReportPdf::bauen(p, QDate(2026, 3, 1), false)).text(2).simplified();
    QList<qsizetype> stellen;
    for (const char* titel : {"Vortag", "Ganztags", "Einlass", "Technik", "Maske", "Abendprobe"}) stellen << t.indexOf(titel);
    // indexOf gives -1 for a missing title. The first must be found and the others must not fall
    // below it, so a title missing further on fails as well.
    EXPECT_TRUE(stellen.first() >= 0 && std::is_sorted(stellen.begin(), stellen.end())) << t.toStdString();
}

// The binder speaks one language from the cover to the last foot: in English nothing
// German of its own, in German nothing English; a production with every section filled.
TEST(FullReportPdf, OneLanguageFromCoverToFoot) {
    Production p;
    p.name = "Voll";
    p.schedule << termin("premiere", "2026-03-07", "19:00", "22:00", "Erste");
    Role r;
    // Role, plan and scene have no name here, so the report puts in words of its own, such as
    // "(Role)", "No name" and "Scene", and their language is checked too.
    r.name = "";
    r.actor = "Anna";
    r.zweitbesetzung = {"Berta"};
    p.roles << r;
    Grundbuehne g;
    g.id = "g";
    Scene s;
    s.gbId = "g";
    p.scenes << s;
    p.grundbuehnen << g;
    RigItem zug;
    zug.bar = "Zug 12";
    p.rigPlan << zug;
    struct Fall {
        bool englisch;
        // Each text in da must be found, and none in fremd may occur as a whole word. Words typed
        // into the production, such as "Zug", are printed in both languages and so cannot stand in
        // fremd.
        std::vector<const char*> da, fremd;
    };
    const Fall faelle[] = {
        {true,
         {"PRODUCTION BINDER", "Premiere: Sat, 7.3.2026 (in 3 days)", "1 scene · 0 cues · 1 role", "Created with Kulisso · 04.03.2026",
          "DATES", "Date", "Time", "Type", "Title", "Place", "Note", "19:00 to 22:00", "CAST", "(Role)", "Today", "Other casts",
          "STAGE LAYOUTS", "Set", "Elements", "Scenes", "No name", "Scene", "SCENERY", "Place / bar", "Contents", "Height",
          "Load", "Production binder · Voll", "Page 2 / 2"},
         {"REGIEBUCH", "Szenen", "Rollen", "Erstellt", "TERMINE", "Datum", "Zeit", "Typ", "Titel", "Ort", "Notiz", "bis",
          "BESETZUNG", "Rolle", "Heute", "Weitere", "GRUNDBÜHNEN", "Elemente", "Ohne Namen", "Szene", "BÜHNENBILD", "Inhalt",
          "Höhe", "Last", "Seite", "Tagen"}},
        {false,
         {"REGIEBUCH", "Premiere: Sa, 7.3.2026 (in 3 Tagen)", "1 Szene · 0 Cues · 1 Rolle", "Erstellt mit Kulisso · 04.03.2026",
          "TERMINE", "19:00 bis 22:00", "BESETZUNG", "(Rolle)", "Weitere Besetzungen", "GRUNDBÜHNEN", "Ohne Namen", "BÜHNENBILD",
          "Ort / Zug", "Höhe", "Regiebuch · Voll", "Seite 2 / 2"},
         {"BINDER", "DATES", "CAST", "STAGE LAYOUTS", "SCENERY", "Place / bar", "Height", "Page", "Created", "days"}},
    };
    for (const Fall& f : faelle) {
        Sprache sprache(f.englisch ? "en" : "de");
        const PdfGelesen pdf(FullReportPdf::bauen(p, QDate(2026, 3, 4), f.englisch));
        const QString t = pdf.text().simplified();
        for (const char* s : f.da) EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << f.englisch << ' ' << s << "\n" << t.toStdString();
        // Whole words only: a plain search for "Typ" would already find it in the English "Type".
        for (const char* s : f.fremd)
            EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(s)))))
                << f.englisch << ' ' << s << "\n" << t.toStdString();
        EXPECT_EQ(pdf.feld("Title"), f.englisch ? "Production binder · Voll" : "Regiebuch komplett · Voll");
    }
}

// A section's heading never stands alone at a page's foot: with the cast growing row by
// row, whichever row count puts "SCENERY" near the foot, the heading goes over with its
// first lines, in both languages.
TEST(FullReportPdf, SectionHeadingsStayWithTheirTables) {
    for (const bool en : {false, true}) {
        SCOPED_TRACE(en ? "en" : "de");
        const QString kopf = en ? QStringLiteral("SCENERY") : QString::fromUtf8("BÜHNENBILD");
        int gesehen = 0;
        for (int rollen = 10; rollen <= 40; ++rollen) {
            Production p;
            p.name = "Faust";
            for (int i = 0; i < rollen; ++i) {
                Role r;
                r.name = QStringLiteral("Rolle %1").arg(i + 1);
                r.actor = QStringLiteral("Darsteller %1").arg(i + 1);
                p.roles << r;
            }
            RigItem teil;
            teil.bar = "Zug 3";
            teil.content = "Prospekt";
            p.rigPlan = {teil};
            const PdfGelesen pdf(FullReportPdf::bauen(p, QDate(2026, 3, 4), en));
            for (int s = 2; s <= pdf.seiten(); ++s) {
                // The page's lines without the foot (the binder's name and the page count).
                QStringList zeilen = pdf.text(s).split('\n', Qt::SkipEmptyParts);
                // Takes the foot off from the end, so that the last line left belongs to the body.
                // The form feed, 0x0C, is what pdftotext puts at the end of a page. Foot lines are
                // known by the production's name, so no role or scenery text here may contain
                // "Faust", or body lines would be removed with them.
                while (!zeilen.isEmpty() && (zeilen.last().contains(QStringLiteral("Faust")) ||
                                             zeilen.last().trimmed().startsWith(en ? "Page" : "Seite") ||
                                             zeilen.last().trimmed().isEmpty() || zeilen.last().contains(QChar(0x0C))))
                    zeilen.removeLast();
                if (zeilen.contains(kopf)) ++gesehen;
                EXPECT_FALSE(!zeilen.isEmpty() && zeilen.last().trimmed() == kopf)
                    << rollen << " roles: the heading ends page " << s;
            }
        }
        // 10 to 40 roles make 31 reports for each language, and each must show the heading at
        // least once. Without this count, a reworded heading would not be found at all and the
        // check above would pass without testing anything.
        EXPECT_GE(gesehen, 31) << "every report has the heading";
    }
}
