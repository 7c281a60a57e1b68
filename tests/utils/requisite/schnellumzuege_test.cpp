// The costume department's model: change times as text and back, the strips of
// costume blocks and change places, their time states, the change list and the
// costume table by cue.

#include "utils/requisite/schnellumzuege.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// A show of numbered scenes "s1" … titled "Szene k: …"; roles on stage by a pattern,
// one letter per scene ("X" on stage), marked by hand.
struct Show {
    Production p;
    explicit Show(int szenen) {
        for (int i = 1; i <= szenen; ++i)
            p.scenes.append(Scene{.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("Szene %1: Ort").arg(i)});
    }
    void rolle(const QString& id, const char* muster) {
        Role r{.id = id, .name = id.toUpper()};
        // The pattern may not be longer than the show, as each letter indexes p.scenes directly.
        // Letters other than X set no mark, which leaves the role off stage in that scene.
        for (int i = 0; muster[i]; ++i)
            if (muster[i] == 'X') r.buehne.insert(p.scenes[i].id, true);
        p.roles.append(r);
    }
    // Scenes are counted from 1 here, as in their ids, while the indices in the results below
    // start at 0.
    void cue(int szene, const QString& id) { p.scenes[szene - 1].cues.append(Cue{.id = id, .num = id, .gewerk = "sonstige"}); }
    // The reference is for use at once, as in umzug(...).cueId = "c4". The next call appends to
    // the same list, which may move its elements and leave an older reference dangling.
    Umzug& umzug(const QString& id, const QString& rolle, const QString& vor, const QString& kostuem = {}) {
        p.umzuege.append(Umzug{.id = id, .rolle = rolle, .vorSzene = vor, .kostuem = kostuem});
        return p.umzuege.last();
    }
    void marke(const char* typ, int szene, int64_t ms, const QString& rolle = {}) {
        TimeMarker m;
        m.type = typ;
        m.sceneId = QStringLiteral("s%1").arg(szene);
        m.timestampMs = ms;
        m.roleId = rolle;
        p.timeMarkers.append(m);
    }
};

TEST(UmzugZeit, SekundenMinutenUndZurueck) {
    struct Fall {
        // Below 60 the text is in plain seconds, and so are negative values. From 60 on it is
        // minutes and two-digit seconds with no hours, so 3600 gives "60:00".
        int64_t s;
        const char* text;
    } faelle[] = {{0, "0 s"}, {45, "45 s"}, {59, "59 s"}, {-5, "-5 s"}, {60, "1:00"},
                  {65, "1:05"}, {125, "2:05"}, {720, "12:00"}, {3600, "60:00"}, {6001, "100:01"}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(umzugZeit(f.s), QString::fromLatin1(f.text)) << f.s;
        // The way back is tested from 60 s on, because the short form "45 s" carries a unit that
        // zeitAusText rejects.
        if (f.s >= 60) EXPECT_EQ(zeitAusText(umzugZeit(f.s)), f.s) << f.s;
    }
}

TEST(ZeitAusText, NurZiffernUndMinutenMitSekundenUnterSechzig) {
    struct Fall {
        // Accepted are digits alone, read as seconds, or minutes, a colon and one or two digits
        // below 60. Blanks around the whole text are dropped, but blanks, signs or units inside it
        // make it invalid.
        QString text;
        // No value means the text is not a time, which differs from 0. Overflow counts as invalid
        // too: 153722867280912930 minutes are 9223372036854775800 s, so ":07" just reaches
        // INT64_MAX and ":08" goes past it.
        std::optional<int64_t> s;
    } faelle[] = {
        {" 90 ", 90}, {"0", 0}, {"1:30", 90}, {"2:5", 125}, {"01:30", 90}, {"0:59", 59},
        {"\t3:00\n", 180}, {"9223372036854775807", INT64_MAX},
        {"1:60", std::nullopt}, {"1:30:00", std::nullopt}, {"1,5", std::nullopt}, {"-5", std::nullopt},
        {"+5", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt}, {":30", std::nullopt},
        {"1:", std::nullopt}, {"1:005", std::nullopt}, {"1 :30", std::nullopt}, {"90 s", std::nullopt},
        {"9223372036854775808", std::nullopt}, {"153722867280912930:07", INT64_MAX},
        {"153722867280912930:08", std::nullopt},
        {QString::fromUtf8("\xd9\xa3"), std::nullopt},   // an Arabic-Indic three
        {QString::fromUtf8("\xef\xbc\x91:30"), std::nullopt},  // a full-width one
    };
    // The last two texts hold digits from other scripts. Unicode counts them as digits, so a
    // general digit test would let them through. Only 0 to 9 are allowed.
    for (const Fall& f : faelle) EXPECT_EQ(zeitAusText(f.text), f.s) << f.text.toStdString();
}

TEST(UmzugZustand, GrenzenDerReserve) {
    using Z = UmzugZustand;
    // The time is enough when it exceeds the need by at least 15 s and by at least a quarter of
    // the need, rounded down. For 60 s that is 75. For 63 s the quarter is 15, giving 78, and for
    // 64 s it is 16, so 79 is still tight and 80 is enough. Less than the need itself is too
    // short.
    struct Fall {
        // Without a need, or with neither an entered nor an automatic time, the state stays open.
        // A need of 0 is a real value, and 10 s for it are still tight.
        std::optional<int64_t> noetig, zeit, autoZeit;
        Z zustand;
    } faelle[] = {
        {60, 75, {}, Z::reicht},  {60, 74, {}, Z::knapp},    {60, 59, {}, Z::zuKnapp}, {60, 60, {}, Z::knapp},
        {63, 78, {}, Z::reicht},  {64, 79, {}, Z::knapp},    {64, 80, {}, Z::reicht},  {100, 124, {}, Z::knapp},
        {100, 125, {}, Z::reicht}, {0, 10, {}, Z::knapp},    {0, 15, {}, Z::reicht},
        {{}, 90, {}, Z::offen},   {60, {}, {}, Z::offen},    {60, {}, 80, Z::reicht},  {60, {}, 70, Z::knapp},
        {60, 50, 200, Z::zuKnapp},  // an entered time wins over the automatic one, also when smaller
        {INT64_MIN, INT64_MAX, {}, Z::reicht}, {INT64_MAX, INT64_MIN, {}, Z::zuKnapp},
    };
    for (const Fall& f : faelle) {
        // The last two cases use the ends of the 64-bit range, where a plain zeit minus noetig
        // would overflow. The comparison has to give the right state there as well.
        Umzug u{.vorSzene = "s1", .noetig = f.noetig, .zeit = f.zeit};
        EXPECT_EQ(umzugZustand(&u, f.autoZeit), f.zustand) << f.noetig.value_or(-1) << " " << f.zeit.value_or(-1);
    }
    // A null pointer stands for a change place with no change entered. It is open even when the
    // markers supply a time.
    EXPECT_EQ(umzugZustand(nullptr, 100), Z::offen);
}

TEST(UmzugsStreifen, BloeckeUndPlaetzeNachBuehnenmuster) {
    struct Fall {
        const char* muster;
        QStringList vorSzenen;  // before-scene changes of the role
        // First and last scene of each block, counted from 0 and both included.
        QList<std::pair<int, int>> bloecke;
    } faelle[] = {
        {"XXXX", {}, {{0, 3}}},
        {"XX..XX", {}, {{0, 1}, {4, 5}}},
        {"XXXX", {"s3"}, {{0, 1}, {2, 3}}},      // a change cuts the run into touching blocks
        {"XX.X", {"s3"}, {{0, 1}, {3, 3}}},      // before an off-stage scene: in no block
        {"X.X.X", {"s1", "s5"}, {{0, 0}, {2, 2}, {4, 4}}},
        {"....", {}, {}},
    };
    for (const Fall& f : faelle) {
        Show s(int(strlen(f.muster)));
        s.rolle("r1", f.muster);
        for (const QString& v : f.vorSzenen) s.umzug("u-" + v, "r1", v, "K-" + v);
        // With true, roles that are never on stage keep an empty strip, so "...." also gives one.
        // The call at the end of the loop uses the default and expects that strip to be left out.
        const QList<UmzugStreifen> alle = umzugsStreifen(s.p, true);
        ASSERT_EQ(alle.size(), 1);
        const UmzugStreifen& st = alle.first();
        QList<std::pair<int, int>> bloecke;
        for (const KostuemBlock& b : st.bloecke) {
            bloecke.append({b.anfang, b.ende});
            EXPECT_EQ(b.szeneId, s.p.scenes[b.anfang].id);
            // A block takes its costume from the change entered before its first scene. With
            // "XX.X" and a change before s3 the second block starts at s4, so the change belongs
            // to no block and the costume stays empty.
            EXPECT_EQ(b.kostuem(), f.vorSzenen.contains(b.szeneId) ? "K-" + b.szeneId : QString());
        }
        EXPECT_EQ(bloecke, f.bloecke) << f.muster;
        // A change place lies between two neighbouring blocks, so n blocks have n - 1 places. The
        // max covers the role without any block, where the difference would be -1.
        ASSERT_EQ(st.plaetze.size(), std::max<qsizetype>(0, bloecke.size() - 1)) << f.muster;
        for (int k = 0; k < st.plaetze.size(); ++k) {
            // vorIndex is the last scene in the old costume and nachIndex the first in the new
            // one. "XX..XX" gives 1 and 4, and a run cut before s3 gives 1 and 2, with no scene in
            // between.
            EXPECT_EQ(st.plaetze[k].vorIndex, bloecke[k].second);
            EXPECT_EQ(st.plaetze[k].nachIndex, bloecke[k + 1].first);
            EXPECT_EQ(st.plaetze[k].vorSzene, st.bloecke[k + 1].szeneId);
            // Place and following block share the pointer to the change, and both are null when
            // none was entered.
            EXPECT_EQ(st.plaetze[k].umzug, st.bloecke[k + 1].umzug);
        }
        EXPECT_EQ(umzugsStreifen(s.p).size(), bloecke.isEmpty() ? 0 : 1) << f.muster;
    }
}

TEST(UmzugsStreifen, OhneSzenenUndOhneAuftritt) {
    // With no scenes the patterns must be empty too. The strips still follow the cast, one for
    // each role, but only when asked for with true.
    Show s(0);
    s.rolle("r1", "");
    s.rolle("r2", "");
    EXPECT_TRUE(umzugsStreifen(s.p).isEmpty());
    const QList<UmzugStreifen> alle = umzugsStreifen(s.p, true);
    ASSERT_EQ(alle.size(), 2);
    EXPECT_EQ(alle[1].rolle, &s.p.roles[1]);
    EXPECT_TRUE(alle[0].aufBuehne.isEmpty() && alle[0].bloecke.isEmpty() && alle[0].plaetze.isEmpty());
}

TEST(UmzugsStreifen, NeuerAuftrittImRegiebuchSchneidet) {
    Show s(3);
    // The role is added without marks by hand, so its time on stage has to come from the textbook
    // markers alone.
    s.p.roles.append(Role{.id = "r1", .name = "Tosca"});
    auto marke = [](const char* typ, int seite, double y, const char* szene, const char* rolle) {
        TextbookMarker m;
        m.type = typ;
        // Page and y place a marker in the book. Each scene heading sits at y 0, ahead of the
        // entrance or exit at y 1 on the same page, and so decides which scene that marker falls
        // in.
        m.page = seite;
        m.y = y;
        m.sceneId = szene;
        m.roleId = rolle;
        return m;
    };
    s.p.textbookMarkers = {marke("scene", 1, 0, "s1", ""), marke("scene", 2, 0, "s2", ""), marke("scene", 3, 0, "s3", ""),
                           marke("auftritt", 1, 1, "", "r1"), marke("abgang", 2, 1, "", ""),
                           marke("auftritt", 3, 1, "", "r1")};
    // This exit names its role in the list rollen and not in roleId. Unless the list is read too,
    // r1 never leaves and there is no second block.
    s.p.textbookMarkers[4].rollen = {"r1"};
    const UmzugStreifen st = umzugsStreifen(s.p).value(0);
    // The role enters in scene 1, leaves during scene 2 and enters again in scene 3, so it counts
    // as on stage in all three. The new entrance still starts a block at index 2, which a look at
    // aufBuehne alone would not show.
    EXPECT_EQ(st.aufBuehne, (QList<bool>{true, true, true}));
    ASSERT_EQ(st.bloecke.size(), 2);
    EXPECT_EQ(st.bloecke[1].anfang, 2);
    ASSERT_EQ(st.plaetze.size(), 1);
    // Textbook markers carry a position but no time, so there is nothing to work an automatic time
    // out from.
    EXPECT_FALSE(st.plaetze[0].autoZeit);
}

TEST(UmzugsStreifen, AutomatischeZeitAusDenZeitmarken) {
    // On stage in scenes 1–2 and 5–6: the change lies between scene 2 and scene 5.
    struct Fall {
        const char* was;
        std::function<void(Show&)> marken;
        std::optional<int64_t> autoZeit;
    } faelle[] = {
        {"first begin after leaving to the first entrance",
         [](Show& s) {
             // Scene 3 is the first after leaving that has a begin, so scene 4's marker does not
             // count although it is earlier in the audio. The earliest marker of scene 3 is 90,000
             // and r1's earliest entrance in scene 5 is 150,999. The 60,999 ms between them give
             // 60 whole seconds.
             s.marke("cue", 3, 100'000);
             s.marke("auftritt", 3, 90'000, "andere");  // the scene's earliest counts, whoever enters
             s.marke("cue", 4, 20'000);
             s.marke("auftritt", 5, 170'000, "r1");
             s.marke("auftritt", 5, 150'999, "r1");
         },
         60},
        {"scenes 3 and 4 without a begin: scene 5's", [](Show& s) {
             // A marker of type "scene" is no begin. Scenes 3 and 4 therefore have none, and scene
             // 5's own cue at 140,000 counts, 10 s before the entrance.
             s.marke("scene", 3, 1'000);
             s.marke("cue", 5, 140'000);
             s.marke("auftritt", 5, 150'000, "r1");
         }, 10},
        {"entrance before the begin", [](Show& s) {
             // The entrance would come 1 s before the begin. That gives no time at all, and not a
             // negative one.
             s.marke("cue", 3, 100'000);
             s.marke("auftritt", 5, 99'000, "r1");
         }, std::nullopt},
        {"no entrance of the role in scene 5", [](Show& s) {
             // None of these is an entrance of r1 in scene 5: one belongs to r2, one lies in scene
             // 6, and the last is a cue that merely names r1.
             s.marke("cue", 3, 100'000);
             s.marke("auftritt", 5, 150'000, "r2");
             s.marke("auftritt", 6, 150'000, "r1");
             s.marke("cue", 5, 160'000, "r1");
         }, std::nullopt},
        {"only the entrance begins scene 5", [](Show& s) { s.marke("auftritt", 5, 150'000, "r1"); }, 0},
    };
    for (const Fall& f : faelle) {
        Show s(6);
        s.rolle("r1", "XX..XX");
        f.marken(s);
        const UmzugStreifen st = umzugsStreifen(s.p).value(0);
        ASSERT_EQ(st.plaetze.size(), 1) << f.was;
        // A time of 0 and no time are different results. In the last case the entrance is itself
        // the earliest marker of scene 5, so the difference is 0 and the value is present.
        EXPECT_EQ(st.plaetze[0].autoZeit, f.autoZeit) << f.was;
        EXPECT_EQ(st.plaetze[0].vorSzene, "s5");
    }
}

TEST(UmzugsStreifen, SpaetererUmzugGiltKostuemDavorUndUmzuegeAmCue) {
    Show s(4);
    s.rolle("r1", "X.XX");
    s.cue(2, "c2");
    s.cue(4, "c4");
    s.umzug("erst", "r1", "s1", " Mantel ");
    // "alt" and "neu" both stand before scene 3. The one later in the list counts, so the place
    // shows "neu".
    s.umzug("alt", "r1", "s3", "Hemd");
    s.umzug("neu", "r1", "s3", "Kleid");
    // Through its cue this change belongs to scene 4, not to the start of scene 1. It therefore
    // leaves "erst" in force as the first costume.
    s.umzug("amCue", "r1", "s1").cueId = "c4";     // its cue's scene wins
    s.umzug("weg", "r1", "s2").cueId = "geloescht";  // listed under its vorSzene
    // Neither the cue nor the scene exists, so this change has no position and is missing from
    // inSzene.
    s.umzug("nirgends", "r1", "s9").cueId = "geloescht";
    s.umzug("frueh", "r1", "s2").cueId = "c2";
    const UmzugStreifen st = umzugsStreifen(s.p).value(0);
    ASSERT_EQ(st.plaetze.size(), 1);
    EXPECT_EQ(st.plaetze[0].umzug->id, "neu");
    // The place has no entered von, so it takes the costume worn in the block before, trimmed.
    EXPECT_EQ(st.plaetze[0].vonKostuem, "Mantel");
    QStringList inSzene;
    for (const auto& [i, u] : st.inSzene) inSzene << QStringLiteral("%1:%2").arg(i).arg(u->id);
    // Within a scene the strip keeps the order of entry, so "weg" precedes "frueh" although its
    // cue is gone. umzugsListe differs here and puts changes with a deleted cue behind the
    // cue-bound ones.
    EXPECT_EQ(inSzene, (QStringList{"1:weg", "1:frueh", "3:amCue"}));

    // An entered von wins over the costume carried along from the block before. Index 2 is "neu".
    s.p.umzuege[2].von = "  Schürze ";
    EXPECT_EQ(umzugsStreifen(s.p).value(0).plaetze[0].vonKostuem, QString::fromUtf8("Schürze"));
    EXPECT_FALSE(umzugCue(s.p, s.p.umzuege[4]));
    EXPECT_EQ(umzugSzene(s.p, s.p.umzuege[4]), "s2");
    EXPECT_EQ(umzugSzene(s.p, s.p.umzuege[3]), "s4");
    EXPECT_EQ(umzugCue(s.p, s.p.umzuege[3])->szene, &s.p.scenes[3]);
}

TEST(UmzugsListe, ShowFolgePlatzErstesVonUndZustand) {
    Show s(5);
    // r1 has one gap and thus one change place, between scenes 2 and 4. r2 is on stage throughout,
    // so its changes hang on cues and have no place.
    s.rolle("r1", "XX.XX");
    s.rolle("r2", "XXXXX");
    s.cue(2, "c2a");
    s.cue(2, "c2b");
    s.cue(4, "c4");
    s.umzug("spaeterCue", "r2", "s2").cueId = "c2b";
    s.umzug("frueherCue", "r2", "s2").cueId = "c2a";
    s.umzug("anderer", "r2", "s1").cueId = "c4";     // placed in the cue's scene
    s.umzug("wohin", "r1", "s7", "Umhang");          // no such scene: last
    s.umzug("geloescht", "r1", "s2").cueId = "weg";  // after the scene's cue-bound changes
    Umzug& vier = s.umzug("vier", "r1", "s4", "Kleid");
    vier.noetig = 100;
    s.umzug("vierB", "r1", "s3");                    // before a scene r1 is off stage in: no place
    s.umzug("erst", "r1", "s1", "Mantel");
    s.umzug("amCue", "r2", "s2", "Hut").cueId = "c2a";
    // Index 8 is "amCue", the ninth change added. It needs 30 s and has 45, which just meets the
    // smallest reserve of 15 s.
    s.p.umzuege[8].noetig = 30;
    s.p.umzuege[8].zeit = 45;

    const QList<UmzugEintrag> liste = umzugsListe(s.p);
    QStringList ids;
    for (const UmzugEintrag& e : liste) ids << e.umzug->id;
    // Scene 2 shows the order within a scene: the changes at c2a in order of entry, then the one
    // at c2b, then the one whose cue is gone. In scene 4 the change before the scene, "vier",
    // precedes "anderer" at the cue, and "wohin" comes last for want of a scene.
    EXPECT_EQ(ids, (QStringList{"erst", "frueherCue", "amCue", "spaeterCue", "geloescht", "vierB", "vier", "anderer",
                                "wohin"}));
    const auto eintrag = [&](const QString& id) {
        // The result is dereferenced without a look at cend, so the helper may be asked only for
        // ids that are in the list.
        return *std::find_if(liste.cbegin(), liste.cend(), [&](const UmzugEintrag& e) { return e.umzug->id == id; });
    };
    EXPECT_TRUE(eintrag("erst").erstes);
    EXPECT_FALSE(eintrag("erst").platz);
    EXPECT_EQ(eintrag("vier").platz->vorIndex, 1);
    // Nothing was entered as von. "Mantel" is the first costume, which r1 still wears up to the
    // end of scene 2.
    EXPECT_EQ(eintrag("vier").von(), "Mantel");
    EXPECT_EQ(eintrag("vier").zustand(), UmzugZustand::offen);  // no time markers: no automatic time
    // The change before scene 3 falls in the gap where r1 is off stage. It is listed under that
    // scene but is neither a first costume nor part of a place.
    EXPECT_FALSE(eintrag("vierB").platz || eintrag("vierB").erstes);
    EXPECT_EQ(eintrag("wohin").szeneIndex, -1);
    EXPECT_EQ(eintrag("anderer").szeneIndex, 3);
    EXPECT_EQ(eintrag("anderer").cue, &s.p.scenes[3].cues[0]);
    EXPECT_EQ(eintrag("geloescht").cue, nullptr);
    EXPECT_EQ(eintrag("geloescht").szeneIndex, 1);
    // At a cue: no place, so only an entered time counts.
    EXPECT_FALSE(eintrag("amCue").platz);
    // Without a place there is no block before it to take a costume from, so von stays empty until
    // one is entered by hand.
    EXPECT_EQ(eintrag("amCue").von(), "");
    EXPECT_EQ(eintrag("amCue").zustand(), UmzugZustand::reicht);
    s.p.umzuege[8].von = " Jacke ";
    EXPECT_EQ(umzugsListe(s.p)[2].von(), "Jacke");

    // A role deleted from the cast keeps its changes in the list.
    s.p.roles.removeFirst();
    // The list is made anew after r1 is gone and still holds all nine changes, r1's among them.
    EXPECT_EQ(umzugsListe(s.p).size(), s.p.umzuege.size());
    EXPECT_TRUE(umzugsListe(Production{}).isEmpty());
}

TEST(KostuemAblauf, ErsteKostuemeZeilenJeCueUndSzenenbeginn) {
    Show s(4);
    s.rolle("r1", "X.XX");
    s.rolle("r2", "XXXX");
    s.rolle("r3", "XXXX");  // first costume only
    s.rolle("r4", "XXXX");  // no change: no column
    s.cue(1, "c1");
    s.cue(3, "c3");
    s.umzug("r1erst", "r1", "s1", "Mantel");
    s.umzug("r3erst", "r3", "s1", " Frack ");
    s.umzug("r1vor3", "r1", "s3", "Kleid");
    s.umzug("r2amC1", "r2", "s1", "Hut").cueId = "c1";
    s.umzug("r2amC1b", "r2", "s1", "Helm").cueId = "c1";  // the later one at the same cue
    s.umzug("r2weg", "r2", "s3", "Schal").cueId = "weg";  // a deleted cue joins the scene's start
    s.umzug("r2amC3", "r2", "s3", "Kappe").cueId = "c3";
    s.p.umzuege[6].art = "offen";
    // Neither this change, with its unknown scene, nor the one of the unknown role below may add a
    // row to the table.
    s.umzug("nirgends", "r2", "s9", "Nie");
    // A role without any change gets no column, so "rx" does not appear among the expected
    // columns.
    s.p.roles.append(Role{.id = "rx", .name = "X"});
    s.umzug("geloeschteRolle", "gibtsNicht", "s2", "Weg");

    const KostuemAblauf a = kostuemAblauf(s.p);
    QStringList spalten;
    for (const Role* r : a.rollen) spalten << r->id;
    EXPECT_EQ(spalten, (QStringList{"r1", "r2", "r3"}));

    // Rows as "scene/cue: costume per column, * where changed".
    QStringList zeilen;
    for (const KostuemZeile& z : a.zeilen) {
        QString t = z.erstes ? QStringLiteral("erst") : QStringLiteral("%1/%2").arg(z.szeneIndex).arg(z.cue ? z.cue->id : "-");
        if (z.offen) t += " offen";
        t += ":";
        for (const Role* r : a.rollen) {
            // A row need not hold a field for each column: r2 has no costume before its first
            // change. The empty field stands in, so such a cell reads as blank.
            const KostuemFeld f = z.felder.value(r->id, leeresKostuemFeld());
            t += " " + f.kostuem + (f.gewechselt ? "*" : "");
            // A cell marked as changed has the change behind it, and a cell that only carries its
            // costume on from an earlier row has none.
            EXPECT_EQ(f.gewechselt, f.umzug != nullptr);
        }
        zeilen << t;
    }
    // The first row holds the first costumes, with r2 still empty. At c1 the later "Helm" replaces
    // "Hut". The start of scene 3 takes "Kleid" together with "Schal", whose cue was deleted, and
    // c3 then makes its own row, open because of the art set above. Costumes without a star are
    // carried down.
    EXPECT_EQ(zeilen, (QStringList{"erst: Mantel*  Frack*", "0/c1: Mantel Helm* Frack", "2/-: Kleid* Schal* Frack",
                                   "2/c3 offen: Kleid Kappe* Frack"}));
    EXPECT_FALSE(a.zeilen[0].felder.value("r2").umzug);
    EXPECT_EQ(a.zeilen[1].felder.value("r2").umzug->id, "r2amC1b");
    EXPECT_EQ(a.zeilen[2].felder.value("r1").platz->nachIndex, 2);
    EXPECT_FALSE(a.zeilen[0].felder.value("r1").platz);

    // Without a before-scene change there, the deleted cue's row follows the cue rows.
    s.p.umzuege.removeIf([](const Umzug& u) { return u.id == "r1vor3"; });
    const KostuemAblauf b = kostuemAblauf(s.p);
    // There are still four rows, since "Schal" keeps one of its own. It merely moves from the
    // start of scene 3 to behind c3.
    ASSERT_EQ(b.zeilen.size(), 4);
    EXPECT_EQ(b.zeilen[2].cue->id, "c3");
    EXPECT_EQ(b.zeilen[3].cue, nullptr);

    const KostuemAblauf leer = kostuemAblauf(Production{});
    EXPECT_TRUE(leer.rollen.isEmpty() && leer.zeilen.isEmpty());
}

TEST(KostuemAnzeige, SzeneKurzUndZustandFarben) {
    Show s(3);
    s.p.scenes[1].title = "  ";
    s.p.scenes[2].title = "Finale";
    EXPECT_EQ(_szeneKurz(s.p, 0), "Szene 1");
    // Scenes are addressed by an index from 0, but the number shown for a blank title counts from
    // 1, so index 1 gives "2". Indices outside the show, such as 3 or -1, give an empty text.
    EXPECT_EQ(_szeneKurz(s.p, 1), "2");
    EXPECT_EQ(_szeneKurz(s.p, 2), "Finale");
    EXPECT_EQ(_szeneKurz(s.p, 3), "");
    EXPECT_EQ(_szeneKurz(s.p, -1), "");
    EXPECT_EQ(_zustandFarbe(UmzugZustand::knapp, false), QColor(0xEF6C00));
    EXPECT_EQ(_zustandFarbe(UmzugZustand::knapp, true), QColor(0xBA7517));
    // The flag changes the shade for "knapp" but not for "reicht", so callers have to pass it on
    // even where it seems to make no difference.
    EXPECT_EQ(_zustandFarbe(UmzugZustand::reicht, true), _zustandFarbe(UmzugZustand::reicht, false));
    EXPECT_EQ(_zustandFarbe(UmzugZustand::zuKnapp, false), QColor(0xC62828));
    EXPECT_EQ(_zustandFarbe(UmzugZustand::offen, true), QColor(0x888780));
}

}  // namespace
