// Rehearsal-note operations: each single-field change, what it reports and saves, and
// what an unknown id does.

#include "hilfen.h"

#include <functional>

namespace kulisso::test {
namespace {

using ProbeNotizen = ZustandTest;

// Only the text is set. The tests address notes by the id a fresh note already carries, so two
// calls must yield different ids.
RehearsalNote notiz(const QString& text) {
    RehearsalNote n;
    n.text = text;
    return n;
}

// One table row. `op` takes the id as a parameter so that the same operation can run first on the
// existing note and then on an unknown id.
struct Fall {
    const char* name;
    std::function<void(AppState&, const QString&)> op;
    std::function<void(const RehearsalNote&)> pruefe;  // on the note when the id exists
    bool meldetUnbekannt;                              // reports and saves for an unknown id
};

TEST_F(ProbeNotizen, EinzelfelderMeldenSpeichernUndLassenUnbekannteIdsUnveraendert) {
    // The blanks around the path and the name are deliberate: "  /a/b.png " must be stored as
    // "/a/b.png" and " Mara " as "Mara".
    const std::vector<Fall> faelle = {
        {"update", [](AppState& s, const QString& id) { s.updateRehearsalNote(id, 4200, "neu", "00:00:04"); },
         [](const RehearsalNote& n) {
             EXPECT_EQ(n.text, "neu");
             EXPECT_EQ(n.timestamp, "00:00:04");
             EXPECT_EQ(n.elapsedMs, 4200);
         },
         true},
        {"foto", [](AppState& s, const QString& id) { s.setRehearsalNotePhoto(id, QStringLiteral("  /a/b.png ")); },
         [](const RehearsalNote& n) { EXPECT_EQ(n.photoPath, QStringLiteral("/a/b.png")); }, true},
        {"zustaendig", [](AppState& s, const QString& id) { s.setRehearsalNoteAssignee(id, QStringLiteral(" Mara ")); },
         [](const RehearsalNote& n) { EXPECT_EQ(n.assignee, QStringLiteral("Mara")); }, true},
        {"cue",
         [](AppState& s, const QString& id) { s.setRehearsalNoteCue(id, QStringLiteral("sz"), std::nullopt); },
         [](const RehearsalNote& n) {
             EXPECT_EQ(n.sceneId, QStringLiteral("sz"));
             // A note may point at a scene alone, so passing no cue must leave the cue id without
             // a value.
             EXPECT_FALSE(n.cueId.has_value());
         },
         true},
        {"erledigt", [](AppState& s, const QString& id) { s.toggleRehearsalNoteDone(id); },
         [](const RehearsalNote& n) {
             EXPECT_TRUE(n.done);
             EXPECT_TRUE(n.doneAt.has_value());
         },
         true},
        {"rolle", [](AppState& s, const QString& id) { s.toggleRehearsalNoteRole(id, QStringLiteral("r9")); },
         [](const RehearsalNote& n) { EXPECT_EQ(n.roleIds, QStringList({"r1", "r9"})); }, false},
        {"zuweisungWeg", [](AppState& s, const QString& id) { s.rehearsalNoteZuweisungLoeschen(id); },
         [](const RehearsalNote& n) {
             EXPECT_FALSE(n.assignee.has_value());
             EXPECT_TRUE(n.roleIds.isEmpty());
         },
         false},
    };

    AppState& st = starte();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        prod().rehearsalNotes.clear();
        RehearsalNote n = notiz("alt");
        n.assignee = QStringLiteral("Jonas");
        n.roleIds = {"r1"};
        // Appending to the list directly bypasses the operations. Each row therefore starts from
        // one note with assignee "Jonas" and role "r1", whatever the row before did to its own.
        prod().rehearsalNotes.append(n);
        QStringList gemeldet;
        // The callback captures this round's `gemeldet` by reference, so it has to be assigned
        // anew in each round before the operation runs.
        st.onRehearsalNoteChanged = [&](const QString& id) {
            gemeldet << id;
            // The report comes before the save step.
            EXPECT_FALSE(st.persistTimer.isActive());
        };
        // Called for its side effect: it stops a save timer that is still running, which would
        // otherwise fail the check in the callback and make the later save check meaningless.
        gespeichert();

        // The note that exists.
        const qsizetype vorher = meldungen();
        f.op(st, n.id);
        EXPECT_EQ(gemeldet, QStringList{n.id});
        EXPECT_TRUE(gespeichert());
        EXPECT_EQ(meldungen(), vorher + 1);
        ASSERT_EQ(prod().rehearsalNotes.size(), 1);
        f.pruefe(prod().rehearsalNotes[0]);

        // An unknown id changes no note.
        const Json davor = prod().rehearsalNotes[0].toJson();
        // The list still holds the id from the first call; without clearing, a reporting row would
        // count 2 instead of 1.
        gemeldet.clear();
        f.op(st, QStringLiteral("gibt-es-nicht"));
        EXPECT_EQ(prod().rehearsalNotes[0].toJson(), davor);
        // Reporting and saving go together for an unknown id: "foto" does both, "rolle" does
        // neither.
        EXPECT_EQ(gemeldet.size(), f.meldetUnbekannt ? 1 : 0);
        EXPECT_EQ(gespeichert(), f.meldetUnbekannt);
    }
}

TEST_F(ProbeNotizen, HinzufuegenErsetzenLoeschenOhneMeldung) {
    AppState& st = starte();
    int gemeldet = 0;
    st.onRehearsalNoteChanged = [&](const QString&) { ++gemeldet; };
    prod().rehearsalNotes.clear();

    const RehearsalNote a = notiz("a"), b = notiz("b");
    st.addRehearsalNote(a);
    st.addRehearsalNote(b);
    EXPECT_TRUE(gespeichert());

    // Replacing keeps the place; an unknown id is appended.
    RehearsalNote a2 = a;
    // The copy keeps the id of `a`, which is how the edit finds index 0. `c` has an id of its own
    // and lands at index 2.
    a2.text = QStringLiteral("a2");
    st.editRehearsalNote(a2);
    const RehearsalNote c = notiz("c");
    st.editRehearsalNote(c);
    ASSERT_EQ(prod().rehearsalNotes.size(), 3);
    EXPECT_EQ(prod().rehearsalNotes[0].text, "a2");
    EXPECT_EQ(prod().rehearsalNotes[1].id, b.id);
    EXPECT_EQ(prod().rehearsalNotes[2].id, c.id);

    // Every note with the id goes.
    st.addRehearsalNote(b);
    // The list is now a2, b, c, b. Removing just the first match would leave three notes; the
    // expected rest is a2, c.
    st.deleteRehearsalNote(b.id);
    ASSERT_EQ(prod().rehearsalNotes.size(), 2);
    EXPECT_EQ(prod().rehearsalNotes[1].id, c.id);
    EXPECT_EQ(gemeldet, 0);
}

TEST_F(ProbeNotizen, RolleUmschaltenUndErledigt) {
    AppState& st = starte();
    RehearsalNote n = notiz("x");
    n.roleIds = {"a", "b", "c"};
    prod().rehearsalNotes = {n};
    // Reads the note from the list at each call, because the local `n` is a copy that the
    // operations do not touch.
    const auto jetzt = [&]() -> const RehearsalNote& { return prod().rehearsalNotes.at(0); };

    // A role the note has, twice: it moves to the end.
    st.toggleRehearsalNoteRole(n.id, "a");
    // The first call removes the role, leaving b, c; the second appends it, giving b, c, a.
    st.toggleRehearsalNoteRole(n.id, "a");
    EXPECT_EQ(jetzt().roleIds, QStringList({"b", "c", "a"}));
    // A role it lacks, twice: as before.
    st.toggleRehearsalNoteRole(n.id, "z");
    st.toggleRehearsalNoteRole(n.id, "z");
    EXPECT_EQ(jetzt().roleIds, QStringList({"b", "c", "a"}));

    // Done without an assignee, then undone; a blank assignee is none.
    st.setRehearsalNoteAssignee(n.id, QStringLiteral("   "));
    EXPECT_FALSE(jetzt().assignee.has_value());
    st.toggleRehearsalNoteDone(n.id);
    EXPECT_TRUE(jetzt().done);
    EXPECT_TRUE(jetzt().doneAt.has_value());
    EXPECT_FALSE(jetzt().doneBy.has_value());
    st.toggleRehearsalNoteDone(n.id);
    EXPECT_FALSE(jetzt().done);
    EXPECT_FALSE(jetzt().doneAt.has_value());
    EXPECT_FALSE(jetzt().doneBy.has_value());

    // With an assignee, that person ticked it.
    st.setRehearsalNoteAssignee(n.id, QStringLiteral("Rosa"));
    st.toggleRehearsalNoteDone(n.id);
    // `doneBy` is filled from the assignee when the note is ticked, so the assignee has to be set
    // first.
    EXPECT_EQ(jetzt().doneBy, QStringLiteral("Rosa"));
}

// A plain TEST, since the function is called without a state. GoogleTest does not allow TEST and
// TEST_F in one suite, hence the separate suite name.
TEST(ProbeNotizText, ErledigtAmMitFuehrendenNullen) {
    // Day, month, hour and minute are each padded to two digits and the year is dropped: 1
    // February 2026, 9:05 gives "01.02. 09:05".
    EXPECT_EQ(AppState::_erledigtAmText(QDateTime(QDate(2026, 2, 1), QTime(9, 5))), "01.02. 09:05");
    EXPECT_EQ(AppState::_erledigtAmText(QDateTime(QDate(2026, 3, 5), QTime(14, 7))), "05.03. 14:07");
    EXPECT_EQ(AppState::_erledigtAmText(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), "31.12. 23:59");
}

}  // namespace
}  // namespace kulisso::test
