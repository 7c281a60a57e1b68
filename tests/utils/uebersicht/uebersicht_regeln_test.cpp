// The overview's rules: tallies and shares, the schedule's dates, the open issues, the
// quick stats, the timeline's sections and small texts, the proposed file names and the
// media test against a real folder.

#include "utils/uebersicht/uebersicht.h"

#include "gemeinsam/cues.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kulisso;
using kulisso::test::einCue;

namespace {

// Builds small productions by hand, hands them to the overview's free functions and compares the
// results with fixed values. Several checks chain two calls: gewerkCueListe feeds dashboardZahlen,
// terminVorschau feeds premiereText and terminTag, and timelineAbschnitte feeds timelineHinweis,
// so a failure in the first call shows up in the second as well. The tests share no data except
// the process-wide language, which the test of the small texts saves and puts back. The media test
// creates its files and links in a temporary folder of its own.
Cue mitStatus(const QString& id, const QString& num, const QString& status, const QString& gewerk = "licht") {
    Cue c = einCue(id, num, gewerk, "T" + id);
    c.status = status;
    return c;
}

TEST(UebersichtZahlen, SharesRoundHalvesAwayFromZero) {
    struct Fall {
        int anzahl, gesamt, prozent;
    };
    // 159 of 200 is 79.5 and must give 80, 1 of 8 is 12.5 and gives 13, and 1 of 200 is 0.5 and
    // gives 1. 1 of 201 stays just below a half and gives 0. A total of 0 gives 0 even with a
    // count of 4, so there must be no division in that case.
    for (const Fall& f : {Fall{1, 3, 33}, Fall{2, 3, 67}, Fall{159, 200, 80}, Fall{1, 8, 13}, Fall{0, 0, 0}, Fall{4, 0, 0},
                          Fall{3, 3, 100}, Fall{1, 200, 1}, Fall{1, 201, 0}})
        EXPECT_EQ(anteilProzent(f.anzahl, f.gesamt), f.prozent) << f.anzahl << "/" << f.gesamt;
    // Each band includes its lower edge: 80 and 50 belong to the higher side, 79 falls into the
    // band below. Below 50 there is no colour at all, so a caller has to test the result before
    // reading it. Because shares are rounded first, 159 of 200 already reaches the upper band.
    EXPECT_EQ(fertigFarbe(80), 0xFF4CAF50u);
    EXPECT_EQ(fertigFarbe(79), 0xFFFF9800u);
    EXPECT_EQ(fertigFarbe(50), 0xFFFF9800u);
    EXPECT_FALSE(fertigFarbe(49));
}

TEST(UebersichtZahlen, SceneBadgeIsTheDigitsOfTheFirstWord) {
    const std::pair<const char*, const char*> faelle[] = {
        {"3 · Ophelias Lied", "3"}, {"Prolog im Himmel", ""}, {"12a Nacht", "12"}, {"", ""}, {"Akt 2", ""}, {"I.4", "4"}};
    // Letters and dots inside the first word drop out, so "12a" gives 12 and "I.4" gives 4. The 2
    // of "Akt 2" stands in the second word and is ignored. A title without a usable digit gives an
    // empty text, not 0.
    for (const auto& [titel, nummer] : faelle) EXPECT_EQ(szenenNummer(titel), nummer) << titel;
}

TEST(UebersichtZahlen, TalliesOfTheDepartmentList) {
    Production p;
    Scene a{.id = "a", .title = "1 A"}, b{.id = "b", .title = "2 B"};
    Cue c1 = mitStatus("c1", "10", "draft");
    // A fade-in of 0 is no fade; the cue enters the tally through its fade-out alone.
    c1.fadeIn = 0;
    c1.fadeOut = 2;  // counts
    c1.filters = {OrdMap<QString>{}, OrdMap<QString>{}};
    c1.filters[0].insert("brand", "Lee");
    c1.filters[0].insert("code", "201");
    c1.filters[1].insert("brand", "Rosco");
    c1.filters[1].insert("code", "02");
    c1.filterBrand = "Lee";  // the same filter in both places counts twice
    c1.filterCode = "201";
    c1.tagValues.insert("effekte", {"Nebel", "Blitz"});
    // The key "fremd" is missing from the groups passed to dashboardZahlen below, so "Versteckt"
    // must not appear among the tags.
    c1.tagValues.insert("fremd", {"Versteckt"});
    Cue c2 = mitStatus("c2", "2", "fix");
    c2.fadeDelay = 4;  // a delay alone does not count
    c2.tagValues.insert("effekte", {"Blitz"});
    Cue c3 = mitStatus("c3", "2a", "erledigt");  // a status of its own: in the total only
    c3.filterBrand = "Rosco";
    c3.filterCode = "02";
    // The same word under a different group adds to the same tally: Nebel from effekte in c1 and
    // from stimmung in c3 makes 2.
    c3.tagValues.insert("stimmung", {"Nebel"});
    Cue ton = mitStatus("t1", "1", "final", "audio");
    a.cues = {c1, ton};
    // c3 is stored before c2, and c1 with number 10 sits in the earlier scene. The expected order
    // 2, 2a, 10 can therefore come only from sorting the numbers, not from the order of storage.
    b.cues = {c3, c2};
    p.scenes = {a, b};

    const QList<UeCue> liste = gewerkCueListe(p, "licht");
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste[0].cue->id, "c2");  // 2, 2a, 10
    EXPECT_EQ(liste[1].cue->id, "c3");
    EXPECT_EQ(liste[1].scene->id, "b");
    // A filter's key joins brand and code with a bar. Rosco|02 gets one count from c3's single
    // filter and one from c1's list, while Lee|201 gets both of its counts from c1.
    const DashboardZahlen z = dashboardZahlen(liste, {"effekte", "stimmung"});
    EXPECT_EQ(z.gesamt, 3);
    EXPECT_EQ(z.status4("idee"), 0);
    EXPECT_EQ(z.status4("draft"), 1);
    EXPECT_EQ(z.status4("fix"), 1);
    EXPECT_EQ(z.status4("final"), 0);
    EXPECT_EQ(z.status4("erledigt"), 1);
    EXPECT_EQ(z.fades, 1);
    // Most used first; equal counts in the order met along the list (c2, c3, c1).
    EXPECT_EQ(z.filter, (Zaehlung{{"Rosco|02", 2}, {"Lee|201", 2}}));
    // Blitz comes from c2 and c1, Nebel from c3 and c1. Both reach 2, and Blitz leads because c2
    // is first in the sorted list.
    EXPECT_EQ(z.tags, (Zaehlung{{"Blitz", 2}, {"Nebel", 2}}));
    // Another department: its own list only.
    EXPECT_EQ(dashboardZahlen(gewerkCueListe(p, "audio"), {}).status4("final"), 1);
    EXPECT_TRUE(gewerkCueListe(p, "video").isEmpty());
}

TEST(UebersichtZahlen, ProgressByDepartmentCountsOnlyTheSix) {
    Production p;
    Scene s;
    // The nested choice makes 100 cues fix, 59 final and 41 draft. The expected 159 therefore
    // holds only if fix and final both count as done.
    for (int i = 0; i < 200; ++i) s.cues << mitStatus(QString::number(i), QString::number(i), i < 100 ? "fix" : i < 159 ? "final" : "draft");
    // A department outside the known ones gets no row, even though its cue is fix; the result
    // still has two rows.
    s.cues << mitStatus("x", "1", "fix", "pyro");
    s.cues << mitStatus("a", "1", "idee", "audio");
    p.scenes = {s};
    const QList<GewerkFortschritt> f = gewerkFortschritt(p);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].gewerk, "licht");
    EXPECT_EQ(f[0].fertig, 159);
    EXPECT_EQ(f[0].alle, 200);
    EXPECT_EQ(f[1].gewerk, "audio");
    // A department that has cues but none done keeps its row with 0, whereas one without cues gets
    // no row.
    EXPECT_EQ(f[1].fertig, 0);
    EXPECT_TRUE(gewerkFortschritt(Production()).isEmpty());
}

TEST(UebersichtZahlen, QuickStatsLeaveOutZeroLinesThatShowOnlyWhenSet) {
    Production p;
    p.scenes = {Scene{}, Scene{}, Scene{}};
    QStringList keys;
    // With three empty scenes and nothing else set, only the lines that appear even at zero are
    // left. Comparing the whole list also fixes their order.
    for (const SchnellZeile& z : schnellZeilen(p, 0, 0)) keys << z.schluessel;
    EXPECT_EQ(keys, (QStringList{"szenen", "cues", "fades", "regiebuch", "zeitmarker", "grundbuehnen", "checklisten", "notizen"}));

    // Two media entries on one cue count once; a pause on a cue does not count.
    p.timePlan = {TimelineEntry{.type = "audio", .cueId = "c1"}, TimelineEntry{.type = "video", .cueId = "c1"},
                  TimelineEntry{.type = "pause", .cueId = "c2"}, TimelineEntry{.type = "audio", .cueId = ""}};
    Checklist vorfaelle("Vorfälle");
    vorfaelle.type = "vorfaelle";
    vorfaelle.items = {ChecklistItem("Sturz"), ChecklistItem("Licht aus")};
    p.checklists = {vorfaelle};
    p.rehearsalNotes = {RehearsalNote{.fromShow = true}, RehearsalNote{.done = true}};
    p.roles = {Role{}};
    QHash<QString, int> werte;
    // The cue and fade counts are handed in by the caller, here 7 and 2. They cannot come from the
    // production, whose scenes hold no cues.
    for (const SchnellZeile& z : schnellZeilen(p, 7, 2)) werte.insert(z.schluessel, z.wert);
    // The last entry is audio but has an empty cueId, so it hangs on no cue; c1 alone remains.
    EXPECT_EQ(werte.value("verankert"), 1);
    // The checklist's two items alone would give 2. The third count comes from the rehearsal
    // notes, so this line gathers from two sources.
    EXPECT_EQ(werte.value("vorfaelle"), 3);
    EXPECT_EQ(werte.value("rollen"), 1);
    EXPECT_EQ(werte.value("cues"), 7);
    EXPECT_EQ(werte.value("fades"), 2);
    EXPECT_EQ(werte.value("notizen"), 1);
    // The test uses contains because value would return 0 for a missing key and could not tell a
    // left-out line from one that shows zero.
    EXPECT_FALSE(werte.contains("mikrofone"));
}

TEST(UebersichtOffen, NotesCuesAndMediaPaths) {
    Production p;
    Scene s;
    Cue leer = mitStatus("a", "1", "final");
    leer.title = "   ";  // final but without a title: still open
    Cue fix = mitStatus("b", "2", "fix");
    Cue fertig = mitStatus("c", "3", "final");
    s.cues = {leer, fix, fertig, mitStatus("d", "1", "idee", "audio")};
    p.scenes = {s};
    // All departments count: leer has only blanks as its title, fix is not final yet and the audio
    // cue is still at idee. Only fertig is done, which leaves 3 of 4.
    EXPECT_EQ(nichtFinal(p), 3);

    for (const auto& [kat, n] : {std::pair{"ton", 2}, std::pair{"video", 2}, std::pair{"regie", 3}})
        for (int i = 0; i < n; ++i) p.rehearsalNotes << RehearsalNote{.category = kat};
    // A done note must neither raise the open count of 2 + 2 + 3 = 7 nor bring a licht entry into
    // the tally by category.
    p.rehearsalNotes << RehearsalNote{.category = "licht", .done = true};
    EXPECT_EQ(offeneNotizen(p), 7);
    // regie moves to the front by its count, although its notes were added last.
    EXPECT_EQ(notizenJeKategorie(p), (Zaehlung{{"regie", 3}, {"ton", 2}, {"video", 2}}));
    EXPECT_EQ(notizKategorie("ton").de, "Ton");
    // A category without a label of its own shows its key instead and gets a fallback colour.
    EXPECT_EQ(notizKategorie("video").de, "video");
    EXPECT_EQ(notizKategorie("video").farbe, 0xFFB0BEC5u);

    // Only entries on a cue with a path, each path once.
    p.timePlan = {TimelineEntry{.filePath = "/x/a.wav", .cueId = "c1"}, TimelineEntry{.filePath = "/x/a.wav", .cueId = "c2"},
                  TimelineEntry{.filePath = "/x/b.wav"}, TimelineEntry{.filePath = "", .cueId = "c3"},
                  TimelineEntry{.filePath = "/x/c.wav", .cueId = ""}};
    // a.wav hangs on two cues but is returned once. b.wav sets no cueId and c.wav an empty one, so
    // neither is taken, and the entry on c3 has no path.
    EXPECT_EQ(medienPfade(p), QStringList{"/x/a.wav"});
}

TEST(UebersichtOffen, MediaTestTakesOnlyRegularFilesAndCountsTheUntestableAsPresent) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    QFile f(d.filePath("da.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    // A folder named like a sound file: a check for mere existence would take it for present.
    QDir(d.path()).mkdir("ordner.wav");
    // The two links point at each other, so following them ends in an error other than "not
    // found".
    ASSERT_EQ(::symlink("schleife_b", d.filePath("schleife_a").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("schleife_a", d.filePath("schleife_b").toLocal8Bit().constData()), 0);
    // Link targets are relative to the folder of the link. verweis.wav leads to the real file and
    // counts as present; tot.wav leads to a name that is not there and counts as missing.
    ASSERT_EQ(::symlink("da.wav", d.filePath("verweis.wav").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("weg.wav", d.filePath("tot.wav").toLocal8Bit().constData()), 0);
    // The second value is true when the file must be reported as missing. da.wav/unter.wav uses a
    // file as if it were a folder, which also counts as missing and not as untestable.
    const std::pair<QString, bool> faelle[] = {
        {d.filePath("da.wav"), false},       {d.filePath("weg.wav"), true},
        {d.filePath("ordner.wav"), true},    {d.filePath("da.wav/unter.wav"), true},
        {d.filePath("verweis.wav"), false},  {d.filePath("tot.wav"), true},
        {d.filePath("schleife_a"), false},  // cannot be resolved: not known to be missing
        {d.filePath("Grün ß.wav"), true},
    };
    for (const auto& [pfad, fehlt] : faelle) EXPECT_EQ(medienFehlt(pfad), fehlt) << pfad.toStdString();
}

TEST(UebersichtTermine, DatesCarryOverAndUnreadableOnesAreSkipped) {
    // Month and day run over into the next unit: month 13 of 2026 is January 2027, and 30 February
    // lies two days past the 28th, on 2 March. Month 0 is the December before, day 0 the last day
    // of the previous month. Leading zeros may be absent, and a fourth part is ignored.
    const std::pair<const char*, QDate> gut[] = {
        {"2026-03-07", QDate(2026, 3, 7)},   {"2026-13-05", QDate(2027, 1, 5)},  {"2026-02-30", QDate(2026, 3, 2)},
        {"2026-12-32", QDate(2027, 1, 1)},   {"2026-3-7", QDate(2026, 3, 7)},    {"2026-03-07-99", QDate(2026, 3, 7)},
        {"2026-00-10", QDate(2025, 12, 10)}, {"2026-03-00", QDate(2026, 2, 28)},
    };
    for (const auto& [text, tag] : gut) EXPECT_EQ(terminDatum(text), tag) << text;
    // Each of the three parts must be there and consist of digits alone. A sign, a blank in front
    // or the "T10" behind the day therefore makes the whole date unreadable.
    for (const char* text : {"", "2026", "2026-03", "2026-x-01", "2026--01", "2026-03-07T10", " 2026-03-07", "2026-+3-07"})
        EXPECT_FALSE(terminDatum(text)) << text;
}

TEST(UebersichtTermine, NextFourDatesAndThePremiere) {
    const QDate heute(2026, 3, 28);  // the night to the 29th changes to summer time
    Production p;
    const auto termin = [&](const QString& typ, const QString& titel, const QDate& tag) {
        p.schedule << ScheduleEntry{.type = typ, .title = titel, .date = tag.toString("yyyy-MM-dd")};
    };
    termin("premiere", "", heute.addDays(-1));
    termin("probe_eigen", "", heute.addDays(9));
    termin("premiere", "Zweite", heute.addDays(10));
    termin("hauptprobe", "HP", heute.addDays(1));
    termin("leseprobe", "", heute);
    termin("bauprobe", "", heute.addDays(5));
    termin("bauprobe", "", heute.addDays(6));
    p.schedule << ScheduleEntry{.type = "premiere", .date = "kaputt"};
    // Yesterday's entry and the unreadable one drop out of the coming dates. The rest lie 0, 1, 5,
    // 6, 9 and 10 days ahead once sorted, so the cut after four leaves out probe_eigen and the
    // second premiere.
    TerminVorschau v = terminVorschau(p, heute);
    ASSERT_TRUE(v.premiere);
    // A premiere that is over is still the one reported here, although another lies ahead in the
    // schedule.
    EXPECT_EQ(v.premiere->date, heute.addDays(-1).toString("yyyy-MM-dd"));
    EXPECT_EQ(premiereText(heute.daysTo(*v.premiereTag), false), "Premiere vorbei");
    ASSERT_EQ(v.naechste.size(), 4);
    QStringList tage, labels;
    for (const ScheduleEntry* e : v.naechste) {
        tage << terminTag(*terminDatum(e->date), heute);
        labels << (e->title.isEmpty() ? terminLabel(e->type) : e->title);
    }
    // Today and tomorrow become words; 28 March plus 5 and plus 6 days gives 2 and 3 April,
    // written without leading zeros.
    EXPECT_EQ(tage, (QStringList{"heute", "morgen", "2.4.", "3.4."}));
    EXPECT_EQ(labels, (QStringList{"Leseprobe", "HP", "Bauprobe", "Bauprobe"}));
    // A type of the user's own has no entry, so label and colour both fall back to general ones.
    EXPECT_EQ(terminLabel("probe_eigen"), "Termin");
    EXPECT_EQ(terminFarbe("probe_eigen"), 0xFF78909Cu);
    EXPECT_EQ(terminFarbe("premiere"), 0xFFC62828u);

    // A premiere tomorrow, across the change to summer time.
    p.schedule = {ScheduleEntry{.type = "premiere", .date = "2026-03-29"}};
    // The preview holds pointers to schedule entries, so it is taken anew after the list has been
    // replaced.
    v = terminVorschau(p, heute);
    // The difference is counted in calendar days, so a clock change cannot turn one day into none.
    EXPECT_EQ(premiereText(heute.daysTo(*v.premiereTag), false), "Premiere in 1 Tag");
    EXPECT_EQ(terminTag(*v.premiereTag, heute), "morgen");
    const std::tuple<qint64, const char*, const char*> texte[] = {{-3, "Premiere vorbei", "Premiere over"},
                                                                   {0, "Premiere HEUTE", "Premiere TODAY"},
                                                                   {1, "Premiere in 1 Tag", "Premiere in 1 day"},
                                                                   {12, "Premiere in 12 Tagen", "Premiere in 12 days"}};
    for (const auto& [tage2, de, en] : texte) {
        EXPECT_EQ(premiereText(tage2, false), de);
        EXPECT_EQ(premiereText(tage2, true), en);
    }
    EXPECT_TRUE(terminVorschau(Production(), heute).naechste.isEmpty());
}

TEST(UebersichtNamen, ProposedFileNamesStayOneName) {
    // The run of blank, slash and blank becomes one underscore, not three.
    EXPECT_EQ(tagDateiname("Nebel / Dunst", "Tosca Oper"), "Nebel_Dunst_Tosca_Oper.pdf");
    EXPECT_EQ(tagDateiname("grün", "Faust"), "grün_Faust.pdf");
    // The exclamation mark turns into an underscore and the joining one follows it, hence two in a
    // row. The hyphen and the ß are kept.
    EXPECT_EQ(tagDateiname("Groß-Auftritt!", "Faust"), "Groß-Auftritt__Faust.pdf");
    EXPECT_EQ(sicherheitDateiname("Die Zauber flöte"), "Sicherheit_Die_Zauber_flöte.pdf");
    // A production's name with "/" or "\" proposes a file name, not a path.
    for (const QString& name : {tagDateiname("Nebel", "Tosca / Oper"), tagDateiname("Nebel", "A\\B"),
                                sicherheitDateiname("Tosca / Oper"), sicherheitDateiname("..\\..\\x")}) {
        EXPECT_FALSE(name.contains('/')) << name.toStdString();
        EXPECT_FALSE(name.contains('\\')) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".pdf"));
    }
    EXPECT_EQ(protokollLabel("pjlink"), "Beamer · PJLink (TCP)");
    // An unknown protocol key comes back unchanged as its own label.
    EXPECT_EQ(protokollLabel("eigen"), "eigen");
}

// ---- Timeline ------------------------------------------------------------------------

struct TlFixture {
    QList<Scene> szenen;
    QList<Cue> cues;
    QList<TlEintrag> zeilen;
    TlFixture() {
        // The rows keep pointers into both lists, so these must not reallocate while they grow. A
        // test that needs more than 10 scenes or 20 cues has to raise these numbers, or earlier
        // rows would point at freed memory.
        szenen.reserve(10);
        cues.reserve(20);
    }
    void szene(const QString& id, int64_t page = -1) {
        szenen << Scene{.id = id, .title = id};
        // Page 0 is a real page; a scene counts as placed from 0 upwards, and -1 means it has
        // none.
        zeilen << TlEintrag{true, &szenen.last(), nullptr, page, page >= 0, std::nullopt};
    }
    void cue(const QString& id, const QString& num, const QString& gewerk, int64_t page, bool placed,
             std::optional<int64_t> zeit = std::nullopt) {
        cues << einCue(id, num, gewerk);
        // A cue's row belongs to the scene added last, so szene has to be called before the first
        // cue.
        zeilen << TlEintrag{false, &szenen.last(), &cues.last(), page, placed, zeit};
    }
};

// The prefix keeps a scene heading from being mistaken for a cue with the same id.
QStringList ids(const QList<TlEintrag>& l) {
    QStringList aus;
    for (const TlEintrag& e : l) aus << (e.szene ? "S:" + e.scene->id : e.cue->id);
    return aus;
}

TEST(UebersichtTimeline, Sections) {
    TlFixture f;
    f.szene("s1", 0);
    f.cue("p1", "1", "licht", 0, true, 5000);  // placed and on the music: stays in P
    f.cue("u10", "10", "licht", 0, false);
    f.szene("s2", 1);  // directly followed by a scene: no heading
    f.szene("s3", 2);
    f.cue("p2", "2", "audio", 2, true);
    // a1 is added before a2 but lies later on the music, so the expected order a2, a1 shows that
    // this section is sorted by time.
    f.cue("a1", "5", "licht", 2, false, 9000);
    f.cue("a2", "6", "audio", 2, false, 3000);
    f.cue("u2", "2", "licht", 2, false);
    f.cue("u2a", "2a", "video", 2, false);
    f.cue("uA1", "A1", "licht", 2, false);

    struct Fall {
        QString gewerk;
        QStringList p, a, u;
    };
    // p keeps the order of the rows, a goes by time and u by cue number: 2, 2a, 10, then A1, which
    // starts with a letter. u10 comes from the first scene and still stands behind the cues of s3.
    const Fall faelle[] = {
        {"alle", {"S:s1", "p1", "S:s3", "p2"}, {"a2", "a1"}, {"u2", "u2a", "u10", "uA1"}},
        {"licht", {"S:s1", "p1"}, {"a1"}, {"u2", "u10", "uA1"}},  // s3 holds unplaced licht cues only: no heading
        {"audio", {"S:s3", "p2"}, {"a2"}, {}},
        {"video", {}, {}, {"u2a"}},
    };
    for (const Fall& fall : faelle) {
        const TimelineAbschnitte t = timelineAbschnitte(f.zeilen, fall.gewerk);
        EXPECT_EQ(ids(t.p), fall.p) << fall.gewerk.toStdString();
        EXPECT_EQ(ids(t.a), fall.a) << fall.gewerk.toStdString();
        EXPECT_EQ(ids(t.u), fall.u) << fall.gewerk.toStdString();
        EXPECT_FALSE(t.leer);
        // This holds even for video, where p is empty, so the flag does not depend on the
        // department having placed cues.
        EXPECT_TRUE(t.irgendeineSeite);
    }
    // Scenes alone do not fill the view of a single department; without one cue of its own it is
    // empty.
    EXPECT_TRUE(timelineAbschnitte(f.zeilen, "technik").leer);
    const TimelineAbschnitte alle = timelineAbschnitte(f.zeilen, "alle");
    EXPECT_EQ(timelineHinweis(alle, false).first,
              "2 Cues liegen im Audio Mark (auf der Musik verortet, nicht im Regiebuch). 4 Cues noch nirgends verortet, die "
              "Reihenfolge ist nicht festgelegt.");
    // With u empty the second sentence disappears, and a single cue takes the singular wording.
    EXPECT_EQ(timelineHinweis(timelineAbschnitte(f.zeilen, "audio"), true).first,
              "1 cue is in the Audio Mark (placed on the music, not in the prompt book).");
}

TEST(UebersichtTimeline, WithoutMarksAndWithoutCues) {
    TlFixture f;
    f.szene("s1");
    f.szene("s2");
    // Scenes without cues: no heading, and still no empty view.
    TimelineAbschnitte t = timelineAbschnitte(f.zeilen, "alle");
    EXPECT_FALSE(t.leer);
    EXPECT_TRUE(t.p.isEmpty());
    f.cue("c1", "1", "licht", -1, false);
    t = timelineAbschnitte(f.zeilen, "alle");
    EXPECT_FALSE(t.irgendeineSeite);
    // Without any page the hint asks for marks instead of counting the unplaced cue, and the
    // second value of the pair reports this case.
    const auto [text, ohneSeiten] = timelineHinweis(t, false);
    EXPECT_TRUE(ohneSeiten);
    EXPECT_EQ(text, "Marker im Regiebuch setzen, um die Reihenfolge zu bestimmen.");
    // Everything placed: no hint at all.
    TlFixture g;
    g.szene("s1", 0);
    g.cue("c1", "1", "licht", 0, true);
    EXPECT_TRUE(timelineHinweis(timelineAbschnitte(g.zeilen, "alle"), false).first.isEmpty());
}

TEST(UebersichtTimeline, SmallTexts) {
    // Milliseconds are cut off, not rounded, so 59999 stays at 00:59. Hours appear from 3600000 on
    // and do not wrap: 360000000 is 100 hours.
    const std::pair<int64_t, const char*> zeiten[] = {
        {83000, "01:23"}, {3723000, "01:02:03"}, {59999, "00:59"}, {3600000, "01:00:00"}, {0, "00:00"}, {360000000, "100:00:00"}};
    for (const auto& [ms, text] : zeiten) EXPECT_EQ(_fmtTime(ms), text) << ms;

    // Fades in the process-wide language, as every text of the overview.
    const QString vorher = prozessSprache();
    setzeSprache("en");
    Cue c;
    EXPECT_EQ(fadeText(c), "");
    c.fadeIn = 2;
    c.fadeOut = 1.5;
    // The delay has no arrow of its own and must leave the text unchanged.
    c.fadeDelay = 3;
    EXPECT_EQ(fadeText(c), "2s↑ 1.5s↓");
    c.fadeIn = 0;
    EXPECT_EQ(fadeText(c), "1.5s↓");
    setzeSprache("de");
    // The decimal sign follows the language: a comma in German, a point in English.
    EXPECT_EQ(fadeText(c), "1,5s↓");
    setzeSprache(vorher);

    Cue f;
    f.filterBrand = "Lee";
    f.filterCode = "201";
    auto [chips, mehr] = filterChips(f);
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0].code, "201");
    EXPECT_EQ(mehr, 0);
    for (int i = 0; i < 4; ++i) {
        OrdMap<QString> m;
        m.insert("brand", "Rosco");
        // The second entry gets no code key; it must still give a chip, with an empty code.
        if (i != 1) m.insert("code", QString::number(i));
        f.filters << m;
    }
    // Once the list has entries, the single filter Lee 201 is no longer shown. Four entries give
    // three chips and a rest of 1; with Lee counted in, the rest would be 2.
    std::tie(chips, mehr) = filterChips(f);
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0].brand, "Rosco");
    EXPECT_EQ(chips[1].code, "");
    EXPECT_EQ(mehr, 1);
    EXPECT_EQ(anzahlText(1, "1 Cue", " Cues"), "1 Cue");
    EXPECT_EQ(anzahlText(0, "1 Cue", " Cues"), "0 Cues");
}

}  // namespace
