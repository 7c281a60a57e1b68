// Undo and redo over snapshots of the current production.

#include "hilfen.h"

namespace kulisso::test {
namespace {

using Undo = StateTest;

// One edit of the current production, its snapshot taken at once.
void bearbeite(AppState& s, const QString& name) {
    s.currentProduction()->name = name;
    s.persistAndNotify();
    // persistAndNotify() only leaves the snapshot pending. Flushing it here makes each call its
    // own step, so edits in quick succession can be undone one by one.
    s._flushPendingUndo();
}

TEST_F(Undo, RueckgaengigUndWiederherstellen) {
    auto s = starte();
    EXPECT_FALSE(s->canUndo());
    s->currentProduction()->name = QStringLiteral("Eins");
    s->persistAndNotify();
    EXPECT_TRUE(s->canUndo());  // the snapshot is pending
    s->_flushPendingUndo();
    EXPECT_TRUE(s->canUndo());
    bearbeite(*s, QStringLiteral("Zwei"));

    s->undo();
    EXPECT_EQ(s->currentProduction()->name, u"Eins");
    EXPECT_TRUE(s->canRedo());
    s->redo();
    EXPECT_EQ(s->currentProduction()->name, u"Zwei");
    s->undo();
    EXPECT_EQ(s->currentProduction()->name, u"Eins");

    // A new edit after an undo drops the redo branch: Zwei was undone above, and once Drei is
    // written it can no longer be redone.
    bearbeite(*s, QStringLiteral("Drei"));
    EXPECT_FALSE(s->canRedo());
    // Undo restores what was written: the restored state reaches the store as well.
    s->undo();
    s->flushPendingSave();
    EXPECT_TRUE(s->box()->get("productions").toString().contains(QStringLiteral("\"name\":\"Eins\"")));
}

TEST_F(Undo, UnveraenderterStandGibtKeinenEintrag) {
    auto s = starte();
    // The start has already put a first entry on the stack, so the size is compared with what it
    // was, not with zero. A save without a change must not add to it.
    const qsizetype vorher = s->undoStack.size();
    s->persistAndNotify();
    s->_flushPendingUndo();
    EXPECT_EQ(s->undoStack.size(), vorher);
    EXPECT_FALSE(s->canUndo());
}

TEST_F(Undo, HoechstensVierzigEintraege) {
    auto s = starte();
    for (int i = 0; i < 45; ++i) bearbeite(*s, QStringLiteral("Stand %1").arg(i));
    EXPECT_EQ(s->undoStack.size(), AppState::kUndoMaxEintraege);
    EXPECT_EQ(s->undoStack.last().text(), s->currentProduction()->toJson().dump());
}

TEST_F(Undo, GroessengrenzeBehaeltDieZweiNeuesten) {
    struct Fall {
        qsizetype zeichen;
        int schnappschuesse;
        qsizetype bleiben;
    };
    // 3 × 10,000,000 characters (60 MB estimated) are cut to two; 2 × 30,000,000 both
    // stay; many small ones only by the count.
    const Fall faelle[] = {{10'000'000, 3, 2}, {30'000'000, 2, 2}, {1'000, 45, 40}, {8'000'000, 4, 3}};
    AppState s;
    // In the last case each snapshot counts 16 MB, so three (48 MB) stay, and the fourth (64 MB)
    // pushes out the oldest.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeichen);
        // The small seed is the first to go. With 2 × 30,000,000 it is dropped, and both large
        // ones stay although they count 120 MB together.
        s.undoStack = {UndoSnapshot::von("p", "{}")};
        for (int i = 0; i < f.schnappschuesse; ++i) {
            s.undoStack.append(UndoSnapshot::von("p", std::string(size_t(f.zeichen), char('a' + i % 26))));
            s._undoGrenzen();
        }
        ASSERT_EQ(s.undoStack.size(), f.bleiben);
        // The fill letter tells which snapshot survived: of three, the newest is filled with 'c'
        // ((3 - 1) % 26 = 2), so trimming must happen at the old end.
        EXPECT_EQ(s.undoStack.last().json.stuecke().front()[0], char('a' + (f.schnappschuesse - 1) % 26));
    }
}

TEST_F(Undo, GroesseZaehltUtf16Einheiten) {
    EXPECT_EQ(UndoSnapshot::von("p", "abc").groesse, 6);
    EXPECT_EQ(UndoSnapshot::von("p", "\xC3\xA4").groesse, 2);           // ä: one unit
    EXPECT_EQ(UndoSnapshot::von("p", "\xF0\x9F\x8E\xAD").groesse, 4);   // 🎭: two units
}

TEST_F(Undo, AuswahlDieEsNichtMehrGibtWirdZurueckgesetzt) {
    auto s = starte();
    Scene erste;
    s->currentProduction()->scenes.append(erste);
    s->persistAndNotify();
    s->_flushPendingUndo();

    Scene neu;
    Cue cue;
    neu.cues.append(cue);
    s->currentProduction()->scenes.append(neu);
    s->currentSceneId = neu.id;
    s->currentCueId = cue.id;
    s->persistAndNotify();

    // The second edit was not flushed, yet undo has to count it as a step: it goes back to one
    // scene, not to none. The selection pointed into the scene that vanishes, so it falls back to
    // the remaining scene and to no cue.
    s->undo();
    EXPECT_EQ(s->currentProduction()->scenes.size(), 1);
    EXPECT_EQ(s->currentSceneId, erste.id);
    EXPECT_FALSE(s->currentCueId.has_value());
}

TEST_F(Undo, EintraegeEinerAnderenProduktionSindNichtErreichbar) {
    auto s = starte();
    const QString a = s->currentProd;
    bearbeite(*s, QStringLiteral("A1"));
    s->newProduction(QStringLiteral("B"));
    s->_flushPendingUndo();  // the save step armed a snapshot, identical to the seed
    EXPECT_FALSE(s->canUndo());
    s->undo();
    EXPECT_EQ(s->currentProduction()->name, u"B");

    // Coming back does not revive the old entries: A1 had a predecessor, but after the switch the
    // stack offers no step.
    s->switchProduction(a);
    s->_flushPendingUndo();
    EXPECT_FALSE(s->canUndo());
    EXPECT_EQ(s->currentProduction()->name, u"A1");
}

}  // namespace
}  // namespace kulisso::test
