/*
 * Checks the guard that keeps a cue from going out twice, once by hand and once by the automatic,
 * and the choice of markers the automatic has to fire. The guard remembers per cue when a side
 * sent it and holds the other side back for 600 s. Its clock is a variable of the test, set before
 * a call, so no test waits. The marker choice keeps no state: it takes a list and a step in time
 * and returns the cue markers passed.
 */
#include "utils/vorstellung/auto_pilot.h"
#include "utils/vorstellung/nie_doppelt.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>
#include <vector>

using namespace kulisso;

namespace {

// One fixed day, so the distance between two times can be read off the clock times.
QDateTime um(int h, int m, int s) { return QDateTime(QDate(2026, 3, 14), QTime(h, m, s)); }

// A guard whose clock the test sets.
struct HandUhr {
    QDateTime jetzt = um(20, 0, 0);
    // The lambda holds a pointer to this object, so a HandUhr must stay where it was made: a
    // copy's guard would still read the clock of the original.
    NieDoppelt waechter{[this] { return jetzt; }};
};

enum class Seite { hand, automatik };
// One call to the guard: the clock time, the side that calls and the expected answer.
struct Schritt {
    QDateTime zeit;
    Seite seite;
    bool erwartet;  // sent (hand) / fired (automatic)
};

}  // namespace

TEST(NieDoppelt, FensterUndVerbrauch) {
    struct Fall {
        const char* name;
        std::vector<Schritt> schritte;
    };
    // The limit is inclusive: after 599 s and after exactly 600 s the other side is held back,
    // after 601 s it goes through. A side does not block itself, even one second later. In the
    // last case the automatic is skipped at 20:01:00 and leaves no entry, otherwise the hand GO at
    // 20:02:00 would be held back.
    const std::vector<Fall> faelle = {
        {"hand then auto within window is skipped, the next auto fires",
         {{um(20, 0, 0), Seite::hand, true}, {um(20, 9, 59), Seite::automatik, false},
          {um(20, 30, 0), Seite::automatik, true}}},
        {"auto then hand at exactly 600 s is held back, a second hand GO is sent",
         {{um(20, 0, 0), Seite::automatik, true}, {um(20, 10, 0), Seite::hand, false},
          {um(20, 10, 1), Seite::hand, true}}},
        {"auto then hand after 601 s is sent",
         {{um(20, 0, 0), Seite::automatik, true}, {um(20, 10, 1), Seite::hand, true}}},
        {"hand never blocks hand",
         {{um(20, 0, 0), Seite::hand, true}, {um(20, 0, 1), Seite::hand, true}}},
        {"auto never blocks auto",
         {{um(20, 0, 0), Seite::automatik, true}, {um(20, 0, 1), Seite::automatik, true}}},
        {"a stored time after now counts as fresh",
         {{um(20, 5, 0), Seite::automatik, true}, {um(20, 0, 0), Seite::hand, false}}},
        {"a skipped auto fire is not recorded: the hand GO after it is sent",
         {{um(20, 0, 0), Seite::hand, true}, {um(20, 1, 0), Seite::automatik, false},
          {um(20, 2, 0), Seite::hand, true}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new guard per case, since entries of an earlier case would block this one.
        HandUhr u;
        int i = 0;
        for (const Schritt& s : f.schritte) {
            SCOPED_TRACE(i++);
            // The clock has to be set first, because the guard asks for the time during the call.
            u.jetzt = s.zeit;
            // Called once per step and kept in a variable: the call changes the guard, so asking
            // again could give another answer.
            const bool ergebnis =
                s.seite == Seite::hand ? u.waechter.vonHand("q5") : u.waechter.vonAutomatik("q5");
            EXPECT_EQ(ergebnis, s.erwartet);
        }
    }
}

TEST(NieDoppelt, CuesSindGetrennt) {
    HandUhr u;
    EXPECT_TRUE(u.waechter.vonAutomatik("q5"));
    EXPECT_TRUE(u.waechter.vonHand("q6"));
    // The automatic entry for q5 is 0 s old and still holds, although q6 was sent by hand in
    // between.
    EXPECT_FALSE(u.waechter.vonHand("q5"));
}

TEST(NieDoppelt, VergessenGibtFrei) {
    HandUhr u;
    EXPECT_TRUE(u.waechter.vonAutomatik("q5"));
    // One minute is far inside the 600 s, so only forgetting can let the hand GO through. The
    // second half shows the same for the hand entry.
    u.jetzt = um(20, 1, 0);
    u.waechter.vergessen();
    EXPECT_TRUE(u.waechter.vonHand("q5"));
    u.jetzt = um(20, 2, 0);
    u.waechter.vergessen();
    EXPECT_FALSE(u.waechter.schonVonHand("q5"));
    EXPECT_TRUE(u.waechter.vonAutomatik("q5"));
}

TEST(NieDoppelt, SchonVonHandAendertNichts) {
    HandUhr u;
    EXPECT_FALSE(u.waechter.schonVonHand("q5"));
    EXPECT_TRUE(u.waechter.vonHand("q5"));
    u.jetzt = um(20, 10, 0);
    // Asked twice at exactly 600 s: a query that used up the entry would answer false the second
    // time.
    EXPECT_TRUE(u.waechter.schonVonHand("q5"));
    EXPECT_TRUE(u.waechter.schonVonHand("q5"));
    u.jetzt = um(20, 10, 1);
    EXPECT_FALSE(u.waechter.schonVonHand("q5"));
    // The query consumed nothing: the hand entry is still there for the automatic
    // side (now stale, so the fire goes out).
    EXPECT_TRUE(u.waechter.vonAutomatik("q5"));
}

TEST(NieDoppelt, Frisch) {
    const QDateTime t = um(20, 0, 0);
    EXPECT_FALSE(NieDoppelt::frisch(std::nullopt, t));
    EXPECT_TRUE(NieDoppelt::frisch(t, t.addSecs(600)));
    // The age is compared in milliseconds; cut to whole seconds, 600.001 s would still pass as
    // fresh.
    EXPECT_FALSE(NieDoppelt::frisch(t, t.addMSecs(600'001)));
    EXPECT_TRUE(NieDoppelt::frisch(t.addSecs(30), t));
}

namespace {

// The cue is optional so that a test can tell a missing cue from an empty one. The id carries the
// time, which makes the expected lists readable.
TimeMarker marke(int64_t ms, const char* typ = "cue", std::optional<QString> cue = QStringLiteral("c")) {
    TimeMarker m;
    m.timestampMs = ms;
    m.type = QString::fromLatin1(typ);
    m.cueId = std::move(cue);
    m.id = QStringLiteral("m%1").arg(ms);
    return m;
}

QStringList ids(const QList<TimeMarker>& ms) {
    QStringList r;
    for (const TimeMarker& m : ms) r << m.id;
    return r;
}

}  // namespace

TEST(AutoPilotFaellig, Fenster) {
    // Deliberately not sorted by time: 3000 comes last and must come last in the result too.
    const QList<TimeMarker> marker = {marke(1000), marke(5000), marke(11000), marke(3000)};
    struct Fall {
        int64_t von, bis;
        QStringList erwartet;
    };
    // A step has to be longer than 0 ms and at most 10000 ms, or nothing fires. The start is
    // excluded and the end included, so in two steps that meet at 1000 the marker there fires
    // once, in the first.
    const std::vector<Fall> faelle = {
        {1000, 1000, {}},                              // a step of 0 ms
        {1000, 11001, {}},                             // a step of 10001 ms
        {1000, 11000, {"m5000", "m11000", "m3000"}},   // 10000 ms: (from, to], given order
        {999, 1000, {"m1000"}},                        // exactly at to fires
        {1000, 1001, {}},                              // exactly at from does not
        {2000, 1000, {}},                              // backwards
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.von << " -> " << f.bis);
        EXPECT_EQ(ids(autoPilotFaellig(marker, f.von, f.bis)), f.erwartet);
    }
}

TEST(AutoPilotFaellig, NurCueMarkerMitCue) {
    // Four markers fail on one point each: the wrong type, no cue, an empty cue, the wrong type
    // again. The window below covers all five, so the time rules out none.
    QList<TimeMarker> marker = {marke(100, "scene"), marke(200, "cue", std::nullopt),
                                marke(300, "cue", QString()), marke(400, "warning"), marke(500)};
    EXPECT_EQ(ids(autoPilotFaellig(marker, 0, 1000)), QStringList{"m500"});
}
