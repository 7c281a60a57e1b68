// The schedule's rules on times, spans, called roles and double bookings, and who
// stands on stage in which scene.

#include "utils/termine/termine.h"
#include "utils/zeitplan/zeitmarken.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// With only a day given, time and end stay empty, and terminSpanne counts such an entry as the
// whole day, 0 to 1440. The id is not touched here; the tests that look entries up use the one a
// ScheduleEntry brings along.
ScheduleEntry am(const QString& datum, const QString& zeit = {}, const QString& ende = {}) {
    ScheduleEntry e;
    e.date = datum;
    e.time = zeit;
    e.endTime = ende;
    return e;
}

// The id is set by hand so that entries and markers can name the role by a short literal. A role
// left without darsteller has no performer, and a double booking then carries the role's own name,
// as "Chor" does below.
Role rolle(const QString& id, const QString& name, const QString& darsteller = {}) {
    Role r;
    r.id = id;
    r.name = name;
    r.actor = darsteller;
    return r;
}

// Only the id is filled in. Where a text shows a scene number, it comes from the scene's place in
// p.scenes, so the order in which a test lists its scenes matters.
Scene szene(const QString& id) {
    Scene s;
    s.id = id;
    return s;
}

// Page and y together give the place in the book. Scene markers use szeneId and entrances use
// rolleId; an exit names its roles in rollen or through alle, which a test has to set afterwards.
TextbookMarker marke(const QString& typ, int64_t seite, double y, const QString& szeneId = {}, const QString& rolleId = {}) {
    TextbookMarker m;
    m.type = typ;
    m.page = seite;
    m.y = y;
    m.sceneId = szeneId;
    m.roleId = rolleId;
    return m;
}

TEST(TerminZeiten, MinutenLesen) {
    // The value is hours times 60 plus minutes, so "9:30" gives 9 * 60 + 30 = 570. Hour 24 is
    // still read, also with minutes (24:30 is 1470), so that an entry can end after midnight; hour
    // 25 is not. The hour may have one digit, the minutes need two.
    const struct {
        const char* text;
        std::optional<int> minuten;
    } faelle[] = {{" 9:30 ", 570}, {"7:05", 425}, {"24:00", 1440}, {"24:30", 1470}, {"00:00", 0},
                  {"25:00", {}},   {"12:60", {}}, {"9.30", {}},    {"930", {}},     {"09:3", {}},
                  {"", {}},        {"１2:00", {}}};
    // fromUtf8 keeps the full-width digit of the last row as one character, so that row shows that
    // a digit outside ASCII does not make a time.
    for (const auto& f : faelle) EXPECT_EQ(terminMinuten(QString::fromUtf8(f.text)), f.minuten) << f.text;
}

TEST(TerminZeiten, SpannenUndText) {
    EXPECT_EQ(terminZeit(am("2025-03-01", "19:00", "22:00"), "bis"), "19:00 bis 22:00");
    EXPECT_EQ(terminZeit(am("2025-03-01", "19:00"), "to"), "19:00");
    // An end without a start says nothing about when to come, so the text stays empty.
    EXPECT_EQ(terminZeit(am("2025-03-01", {}, "22:00"), "bis"), "");
    // An end that is unreadable or not after the start falls back to the start: 10:00 to 09:00 is
    // the point 600, not a span over midnight. A span over midnight has to be written with hour
    // 24, as 23:00 to 24:30 gives 1380 to 1470. Without a readable start the entry takes the whole
    // day, even if it has an end.
    const struct {
        const char *zeit, *ende;
        int start, bis;
    } faelle[] = {{"10:00", "09:00", 600, 600}, {"10:00", "10:00", 600, 600}, {"10:00", "12:30", 600, 750},
                  {"", "12:00", 0, 1440},       {"abends", "", 0, 1440},       {"23:00", "24:30", 1380, 1470},
                  {"10:00", "x", 600, 600}};
    for (const auto& f : faelle) {
        const TerminSpanne s = terminSpanne(am("2025-03-01", f.zeit, f.ende));
        EXPECT_EQ(s.start, f.start) << f.zeit << " " << f.ende;
        EXPECT_EQ(s.ende, f.bis) << f.zeit << " " << f.ende;
    }
}

TEST(TerminZeiten, Ueberschneidungen) {
    const QString tag = QStringLiteral("2025-03-01");
    // Spans are open at their end, so 10:00 to 12:00 and 12:00 to 14:00 only touch. An entry with
    // no end is a point: 720 clashes with a span that starts at 720, not with one that ends there,
    // and with another point only in the same minute. Two entries without a date never clash,
    // although their times are equal.
    const struct {
        ScheduleEntry a, b;
        bool ja;
    } faelle[] = {
        {am(tag), am(tag, "23:59"), true},                        // whole day and a start before 24:00
        {am(tag), am(tag, "24:00"), false},                       // the point 1440 lies after the day
        {am(tag), am(tag), true},                                 // two whole days
        {am(tag, "10:00", "12:00"), am(tag, "12:00", "14:00"), false},
        {am(tag, "12:00"), am(tag, "12:00", "14:00"), true},
        {am(tag, "12:00"), am(tag, "10:00", "12:00"), false},
        {am(tag, "12:00"), am(tag, "12:00"), true},
        {am(tag, "12:00"), am(tag, "12:01"), false},
        {am(tag, "10:00", "13:00"), am(tag, "12:00", "14:00"), true},
        {am(tag, "10:00"), am("2025-03-02", "10:00"), false},
        {am("", "10:00"), am("", "10:00"), false},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(termineUeberschneiden(f.a, f.b), f.ja) << f.a.time.toStdString() << "|" << f.b.time.toStdString();
        // The answer must not depend on which entry comes first; points, spans and whole days are
        // mixed in the table, so each pair is asked both ways.
        EXPECT_EQ(termineUeberschneiden(f.b, f.a), f.ja) << "reversed";
    }
}

TEST(TerminZeiten, SortierungUndTypRaten) {
    QList<ScheduleEntry> l{am("2025-03-01", "10:00"), am("2025-03-01"), am("2025-02-28", "18:00"), am("")};
    // The title keeps the place before sorting, so the order can be read off afterwards. Expected
    // is 2, 1, 0, 3: the February entry, then the whole day, then 10:00, and the entry without a
    // date last.
    for (int i = 0; i < l.size(); ++i) l[i].title = QString::number(i);
    // std::stable_sort needs a strict weak order: terminVor has to say false for an entry against
    // itself, and its answers must fit together over any three entries.
    std::stable_sort(l.begin(), l.end(), terminVor);
    QStringList titel;
    for (const auto& e : l) titel << e.title;
    EXPECT_EQ(titel, QStringList({"2", "1", "0", "3"}));

    // Time order, not text order: times without their leading zero and dates with
    // one-digit months and days, as other programs' files hold them.
    const struct {
        const char *datum, *zeit;
    } reihe[] = {
        {"2026-3-9", "23:00"},   // 9 March, though its text sorts after "2026-03-30"
        {"2026-03-10", ""},      // a whole-day entry opens its day
        {"2026-03-10", "abends"},  // a time that reads as none counts as the whole day
        {"2026-03-10", "9:00"},
        {"2026-3-10", "09:30"},
        {"2026-03-10", "10:00"},
        {"2026-03-10", "24:00"},
        {"2026-13-05", "08:00"},  // month 13 is January of the next year, as the screens show it
        {"2027-01-06", ""},
        {"2026-xx-01", "10:00"},  // names no day: after every readable date
        {"", "07:00"},
    };
    QList<ScheduleEntry> zeitlich;
    // Filled from the last row to the first, so the sort has to turn the list round; the index is
    // signed because the loop ends at -1. Rows 1 and 2 both count as the whole day of 10 March,
    // and a stable sort would leave them reversed if terminVor held them equal, so it must also
    // decide between such entries.
    for (int i = std::size(reihe) - 1; i >= 0; --i) {
        zeitlich << am(reihe[i].datum, reihe[i].zeit);
        zeitlich.last().title = QString::number(i);
    }
    std::stable_sort(zeitlich.begin(), zeitlich.end(), terminVor);
    QStringList folge, erwartet;
    for (const auto& e : zeitlich) folge << e.title;
    for (size_t i = 0; i < std::size(reihe); ++i) erwartet << QString::number(i);
    EXPECT_EQ(folge, erwartet);

    // The type is found inside a longer word too and whatever the case of the title. A title that
    // fits no type becomes "sonstiges"; the result is a key, hence the underscore in the last one.
    EXPECT_EQ(termintypRaten("Zweite Hauptprobe"), "hauptprobe");
    EXPECT_EQ(termintypRaten("Hauptprobenwoche"), "hauptprobe");
    EXPECT_EQ(termintypRaten("Wiederaufnahmepremiere"), "premiere");
    EXPECT_EQ(termintypRaten("Dress rehearsal"), "sonstiges");
    EXPECT_EQ(termintypRaten("TECHNISCHE EINRICHTUNG Bühne"), "technische_einrichtung");
}

// Two overlapping open entries with the same place in another case, roles whose
// performers differ only in case, a role without performer, and a done entry.
TEST(Doppelbelegungen, OrtUndPersonen) {
    Production p;
    // Roles a and b belong to one person, since performers are compared without regard to case.
    // Chor has no performer and is compared as a role.
    p.roles = {rolle("a", "Hamlet", "Anna Berg"), rolle("b", "Geist", "anna berg"), rolle("c", "Chor"),
               rolle("d", "Ophelia", "Olga")};
    ScheduleEntry x = am("2025-03-01", "10:00", "12:00");
    x.location = "  Probebühne ";
    x.rollen = {"a", "b", "c"};
    // Without an end y is the point 660, which lies inside x's span of 600 to 720, so the two
    // overlap.
    ScheduleEntry y = am("2025-03-01", "11:00");
    y.location = "probebühne";
    y.rollen = {"a", "b", "c"};
    ScheduleEntry fertig = am("2025-03-01", "10:00", "12:00");
    fertig.location = "Probebühne";
    // By day, time and place this entry would clash with both x and y; being done is all that
    // keeps it out, and the map below has just two keys.
    fertig.done = true;
    ScheduleEntry ohneDatum = am("", "10:00");
    ohneDatum.location = "Probebühne";
    p.schedule = {x, y, fertig, ohneDatum};

    const TerminKonflikte k = terminKonflikte(p);
    ASSERT_EQ(k.size(), 2);
    const auto& kx = k.value(x.id);
    // One conflict for the place, one for the person and one for Chor. Anna Berg is called twice
    // on each entry, as a and as b, but counts once.
    ASSERT_EQ(kx.size(), 3);
    EXPECT_TRUE(kx[0].istOrt);
    // The name is shown without the blanks around it and as x writes it, though the comparison
    // ignores case.
    EXPECT_EQ(kx[0].name, "Probebühne");
    EXPECT_EQ(kx[0].anderer->id, y.id);
    EXPECT_FALSE(kx[1].istOrt);
    EXPECT_EQ(kx[1].name, "anna berg");  // the later role of the same person names it
    EXPECT_EQ(kx[2].name, "Chor");
    EXPECT_EQ(k.value(y.id).size(), 3);
    EXPECT_EQ(k.value(y.id)[0].anderer->id, x.id);

    // Different roles of one performer, one on each entry.
    p.schedule[0].rollen = {"a"};
    // The role ids now differ and the places too, so the performer alone links the entries. From
    // x's side the name is written as in x's own role a.
    p.schedule[1].rollen = {"b"};
    p.schedule[1].location = "Saal";
    const TerminKonflikte k2 = terminKonflikte(p);
    ASSERT_EQ(k2.value(x.id).size(), 1);
    EXPECT_EQ(k2.value(x.id)[0].name, "Anna Berg");
    EXPECT_FALSE(k2.value(y.id)[0].istOrt);
}

TEST(GerufeneRollen, TextInBeidenSprachen) {
    Production p;
    p.scenes = {szene("s1"), szene("s2"), szene("s3"), szene("s4")};
    p.roles = {rolle("a", "Hamlet", "  Anna "), rolle("b", "Geist"), rolle("c", "Ophelia")};
    // Ophelia enters below the marker of s1, so the book puts her in s1 and nobody in s2 or s4.
    // That is why the first two texts below have no part for called roles.
    p.textbookMarkers = {marke("scene", 1, 0, "s1"), marke("auftritt", 1, 10, {}, "c")};
    ScheduleEntry e;
    // Given out of order and with an id that no scene has: the text follows the order of p.scenes,
    // numbers from 1 and leaves "weg" out, hence "2, 4".
    e.szenen = {"s4", "s2", "weg"};
    EXPECT_EQ(terminWerKommt(p, e, rollenJeSzene(p), false), "Szenen 2, 4");
    EXPECT_EQ(terminWerKommt(p, e, rollenJeSzene(p), true), "Scenes 2, 4");
    // Roles named on the entry are listed in this order, each with its trimmed performer in
    // brackets if it has one; an id without a role is skipped.
    e.rollen = {"a", "geloescht", "b"};
    EXPECT_EQ(terminWerKommt(p, e, rollenJeSzene(p), false), "Szenen 2, 4 \u00B7 Gerufen: Hamlet (Anna), Geist");
    e.szenen = {"s1"};
    // With no roles named on the entry, those on stage in its scenes are called instead, here c
    // through s1.
    e.rollen = {};
    EXPECT_EQ(terminWerKommt(p, e, rollenJeSzene(p), true), "Scenes 1 \u00B7 Called: Ophelia");
    EXPECT_EQ(gerufeneRollen(e, rollenJeSzene(p)), QStringList({"c"}));
    EXPECT_EQ(terminWerKommt(p, ScheduleEntry{}, rollenJeSzene(p), false), "");
}

// ---- Stage presence -----------------------------------------------------------------------

TEST(Buehne, SzeneImBuch) {
    Production p;
    // B stands first in the list but later in the book, so szenenImBuch has to bring the markers
    // into page order before a search in them can work.
    p.textbookMarkers = {marke("scene", 3, 50, "B"), marke("scene", 1, 100, "A")};
    const auto szenen = szenenImBuch(p);
    // The scene is that of the last scene marker at or before the place, page before y: (3, 50) is
    // already B, (2, 500) still A, and (1, 99) lies before the first marker and has none. A scene
    // id on the marker itself wins over its place.
    const struct {
        int64_t seite;
        double y;
        const char* eigene;
        const char* szene;
    } faelle[] = {{3, 40, "", "A"}, {3, 50, "", "B"}, {2, 500, "", "A"}, {1, 99, "", ""}, {0, 0, "", ""}, {1, 0, "C", "C"}};
    for (const auto& f : faelle)
        EXPECT_EQ(szeneImBuch(szenen, marke("auftritt", f.seite, f.y, f.eigene)), f.szene) << f.seite << " " << f.y;
}

// One course of the single role R through three scenes, each of which starts at the top of the
// page with its number.
struct BuehnenFall {
    const char* name;
    QList<TextbookMarker> marken;
    // True puts R on stage in the scene with this id and false takes it off, whatever the markers
    // say.
    QList<std::pair<QString, bool>> vonHand;  // for role R
    QList<QStringList> erwartet;              // roles per scene 1..3
    // Stays empty when no exit in the book names R; coming back after an exit adds a second
    // number.
    QSet<int> beginne;                        // appearance starts of R
};

TEST(Buehne, LaufUeberSzenen) {
    TextbookMarker abR = marke("abgang", 3, 60);
    abR.rollen = {"R"};
    TextbookMarker abR1 = marke("abgang", 1, 60);
    abR1.rollen = {"R"};
    TextbookMarker alleAb = marke("abgang", 2, 60);
    alleAb.alle = true;
    TextbookMarker abAnderer = marke("abgang", 3, 90);
    abAnderer.rollen = {"R"};  // names R later, so R is carried
    const QList<TextbookMarker> szenen{marke("scene", 1, 0, "s1"), marke("scene", 2, 0, "s2"), marke("scene", 3, 0, "s3")};
    // The scene markers come first and the others behind them, so the list is not in book order
    // and buehnenLauf has to go by page and y.
    const auto mit = [&](QList<TextbookMarker> l) { return szenen + l; };
    // A role is carried into later scenes only if some exit in the book names it; otherwise it
    // stands just where it enters. With the exit of everybody alone, R is therefore in scene 1
    // only. Once abAnderer names R on page 3, R runs on through scene 2, where the exit of
    // everybody at y 60 ends it, and scene 3 is empty.
    const BuehnenFall faelle[] = {
        {"carried to its exit", mit({marke("auftritt", 1, 10, {}, "R"), abR}), {}, {{"R"}, {"R"}, {"R"}}, {0}},
        {"no exit names it", mit({marke("auftritt", 1, 10, {}, "R")}), {}, {{"R"}, {}, {}}, {}},
        {"exit of everybody", mit({marke("auftritt", 1, 10, {}, "R"), alleAb, abAnderer}), {}, {{"R"}, {"R"}, {}}, {0}},
        {"exit of everybody, nobody named", mit({marke("auftritt", 1, 10, {}, "R"), alleAb}), {}, {{"R"}, {}, {}}, {}},
        {"leaves and comes back", mit({marke("auftritt", 1, 10, {}, "R"), abR1, marke("auftritt", 3, 10, {}, "R")}), {},
         {{"R"}, {}, {"R"}}, {0, 2}},
        {"by hand", mit({marke("auftritt", 1, 10, {}, "R"), abR}), {{"s2", false}, {"s9", true}},
         {{"R"}, {}, {"R"}}, {0}},
    };
    for (const BuehnenFall& f : faelle) {
        Production p;
        p.scenes = {szene("s1"), szene("s2"), szene("s3")};
        p.textbookMarkers = f.marken;
        Role r = rolle("R", "R");
        // Settings by hand change the roles of a scene but not the starts: taking R out of s2
        // leaves {0} as it is. The entry for s9 stays in the result although p.scenes has no such
        // scene.
        for (const auto& [s, an] : f.vonHand) r.buehne.insert(s, an);
        p.roles = {r};
        const BuehnenLauf lauf = buehnenLauf(p);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lauf.rollen.value(p.scenes[i].id), f.erwartet[i]) << f.name << " scene " << i + 1;
        // value() gives an empty set for a role that is not in the map, so a missing R and one
        // without starts both match {}.
        EXPECT_EQ(lauf.auftrittsBeginn.value("R"), f.beginne) << f.name;
        EXPECT_EQ(rollenJeSzene(p), lauf.rollen) << f.name;
        if (!f.vonHand.isEmpty()) EXPECT_EQ(lauf.rollen.value("s9"), QStringList({"R"}));
    }
}

TEST(Buehne, SzeneAufDerZeitleiste) {
    Production p;
    // The segments follow each other by duration: a fills 0 to 1000 and names no scene, b fills
    // 1000 to 2000. The end does not belong to the segment, so 2000 finds nothing.
    TimelineEntry a, b;
    a.durationMs = 1000;
    b.durationMs = 1000;
    b.sceneId = "seg";
    p.timePlan = {a, b};
    EXPECT_EQ(szeneImAudioMark(p, 1500), std::optional<QString>("seg"));
    EXPECT_EQ(szeneImAudioMark(p, 500), std::nullopt);
    EXPECT_EQ(szeneImAudioMark(p, 2000), std::nullopt);

    TimeMarker sa, sb, cue, leer, ohneSzene;
    sa.type = "scene";
    sa.sceneId = "A";
    sb.type = "scene";
    sb.sceneId = "B";
    sb.timestampMs = 60000;
    cue.cueId = "c1";  // a cue marker never starts a scene
    cue.sceneId = "C";
    cue.timestampMs = 60000;
    leer.cueId = "";  // an empty cue id is still a cue id
    leer.sceneId = "D";
    leer.timestampMs = 60000;
    // cue and leer share the 60000 of sb and stand behind it, so if either counted as a scene
    // start, C or D would come out instead of B. The segments are still there, but the scene
    // markers go first.
    p.timeMarkers = {sa, sb, cue, leer};
    EXPECT_EQ(szeneImAudioMark(p, 59999), std::optional<QString>("A"));
    EXPECT_EQ(szeneImAudioMark(p, 60000), std::optional<QString>("B"));

    // Neither a type nor a cue id is set: the scene id alone makes this a scene marker, and with
    // an empty one it stops being one.
    TimeMarker szenenCue;
    szenenCue.sceneId = "E";
    szenenCue.timestampMs = 70000;
    EXPECT_TRUE(istSzenenZeitmarke(szenenCue));
    EXPECT_FALSE(istSzenenZeitmarke(cue));
    EXPECT_FALSE(istSzenenZeitmarke(leer));
    szenenCue.sceneId = "";
    EXPECT_FALSE(istSzenenZeitmarke(szenenCue));

    // The latest scene marker names no scene: none, not the segment's.
    ohneSzene.type = "scene";
    ohneSzene.timestampMs = 0;
    p.timeMarkers = {ohneSzene};
    EXPECT_EQ(szeneImAudioMark(p, 1500), std::nullopt);
}

}  // namespace
