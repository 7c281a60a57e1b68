// The rehearsal screen as the user drives it: keys in and outside the note field, the
// clock sources, the filters and counts, the cards keyed by note id, the assignee
// picker, and photo paths that are no pictures.

#include "proben_hilfe.h"

#include "l10n/app_localizations.h"
#include "providers/proben/notiz_entwurf.h"
#include "screens/proben/proben_chip.h"
#include "screens/proben/proben_eingabe.h"
#include "screens/proben/proben_foto.h"
#include "screens/proben/proben_karte.h"
#include "screens/proben/proben_liste.h"
#include "screens/proben/proben_player.h"
#include "screens/proben/proben_zuweisen.h"
#include "utils/zeichnen/baender.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/leer_zustand.h"
#include "views/rollen/rollen_text_controller.h"
#include "gemeinsam/warten.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <sys/stat.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Focus may arrive later, through the event loop, so typing waits for it. A failed ASSERT leaves
// this helper and not the test that called it, which then runs on.
void tippe(QWidget* w, const QString& text) {
    w->setFocus();
    ASSERT_TRUE(warteBis([w] { return w->hasFocus(); }));
    QTest::keyClicks(w, text);
}

// ---------------------------------------------------------------- keys

TEST_F(ProbenScreenTest, EnterAddsShiftEnterBreaksTheLine) {
    ProbenScreen& s = bauen();
    // No notes at all: the list says so.
    EXPECT_EQ(s.liste()->leerAnsicht()->titelLabel()->text(), QStringLiteral("Noch keine Proben-Notizen"));
    QPlainTextEdit* feld = s.eingabe()->feld();
    // The blanks at both ends are typed on purpose: the field shows them as typed, while the
    // stored note is trimmed at its ends and keeps the line break inside.
    tippe(feld, QStringLiteral("  Licht zu hell"));
    QTest::keyClick(feld, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(feld, QStringLiteral("Faust kommt  "));
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("  Licht zu hell\nFaust kommt  "));
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.size() == 1; }));
    const RehearsalNote& n = prod().rehearsalNotes.front();
    EXPECT_EQ(n.text, QStringLiteral("Licht zu hell\nFaust kommt"));
    // The role comes from the word "Faust" in the typed text; nothing was picked by hand.
    EXPECT_EQ(n.roleIds, QStringList{QStringLiteral("faust")});
    EXPECT_EQ(n.category, QStringLiteral("licht"));
    EXPECT_TRUE(feld->toPlainText().isEmpty());
    EXPECT_TRUE(feld->hasFocus());
    // Enter on blanks and line breaks adds nothing and keeps them.
    QTest::keyClicks(feld, QStringLiteral("   "));
    QTest::keyClick(feld, Qt::Key_Return);
    // That nothing was added cannot be waited for, so pending events run once to let a late note
    // show up before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(prod().rehearsalNotes.size(), 1);
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("   "));
}

TEST_F(ProbenScreenTest, ArrowsStepCuesAutoRepeatMovesTheCaret) {
    ProbenScreen& s = bauen();
    QPlainTextEdit* feld = s.eingabe()->feld();
    tippe(feld, QStringLiteral("eins"));
    QTest::keyClick(feld, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(feld, QStringLiteral("zwei"));
    // With the caret at position 0, any movement by the arrow keys can be measured from there.
    feld->moveCursor(QTextCursor::Start);
    // No current cue: Down goes to the first light cue of the order.
    QTest::keyClick(feld, Qt::Key_Down);
    EXPECT_EQ(zustand->currentCueId, std::optional<QString>(QStringLiteral("c1")));
    // The single press was spent on the cue, so the caret has not moved.
    EXPECT_EQ(feld->textCursor().position(), 0);
    // A held key: the repeats move the caret and switch nothing.
    QKeyEvent wiederholt(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    // `sendEvent` delivers at once and leaves the event with the test, so it can live on the
    // stack. The event is built by hand because its last argument marks it as an auto-repeat.
    QApplication::sendEvent(feld, &wiederholt);
    EXPECT_EQ(zustand->currentCueId, std::optional<QString>(QStringLiteral("c1")));
    // "eins" takes positions 0 to 4 and the second line starts at 5.
    EXPECT_GT(feld->textCursor().position(), 4);  // on the second line

    // Outside the field the screen's keys step: Down, Down, then held at the end.
    s.setFocus();
    ASSERT_TRUE(warteBis([&] { return s.hasFocus(); }));
    // Starting from c1, the light cues run c1, c2, c3 across both scenes. The sound cue a1 lies
    // between c2 and c3 and is skipped. Down at c3 stays there instead of wrapping to the start.
    const std::vector<std::pair<Qt::Key, const char*>> schritte{
        {Qt::Key_Down, "c2"}, {Qt::Key_Down, "c3"}, {Qt::Key_Down, "c3"}, {Qt::Key_Up, "c2"}};
    for (const auto& [taste, cue] : schritte) {
        QTest::keyClick(&s, taste);
        EXPECT_EQ(zustand->currentCueId, std::optional<QString>(QString::fromLatin1(cue)));
    }
    // The scene follows the cue: stepping back from c3 to c2 also went from s2 to s1.
    EXPECT_EQ(zustand->currentSceneId, std::optional<QString>(QStringLiteral("s1")));
    // The screen's repeats do nothing either.
    QKeyEvent haltenUnten(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&s, &haltenUnten);
    EXPECT_EQ(zustand->currentCueId, std::optional<QString>(QStringLiteral("c2")));
    // Up with no current cue goes to the last cue.
    zustand->currentCueId.reset();
    QTest::keyClick(&s, Qt::Key_Up);
    EXPECT_EQ(zustand->currentCueId, std::optional<QString>(QStringLiteral("c3")));
    EXPECT_EQ(zustand->currentSceneId, std::optional<QString>(QStringLiteral("s2")));
    // All departments: the running order takes the sound cue of the first scene too.
    s.setAlleGewerke(true);
    // From the same cue the light-only order went on to c3; with all departments the next one is
    // a1.
    zustand->currentCueId = QStringLiteral("c2");
    QTest::keyClick(&s, Qt::Key_Down);
    EXPECT_EQ(zustand->currentCueId, std::optional<QString>(QStringLiteral("a1")));
    // Landing on a sound cue does not change the active department.
    EXPECT_EQ(zustand->activeGewerk, QStringLiteral("licht"));
}

TEST_F(ProbenScreenTest, SpaceTypesInFieldsAndLeavesTheStopwatchAlone) {
    ProbenScreen& s = bauen();
    QPlainTextEdit* feld = s.eingabe()->feld();
    tippe(feld, QStringLiteral("a"));
    QTest::keyClick(feld, Qt::Key_Space);
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("a "));
    // The search field is a different kind of widget from the note field, so Space is tried in
    // both.
    QLineEdit* suche = s.filterLeiste()->suchfeld();
    tippe(suche, QStringLiteral("b"));
    QTest::keyClick(suche, Qt::Key_Space);
    EXPECT_EQ(suche->text(), QStringLiteral("b "));
    // Outside text fields, without a medium: nothing, and the stopwatch keeps its state.
    s.setFocus();
    ASSERT_TRUE(warteBis([&] { return s.hasFocus(); }));
    QTest::keyClick(&s, Qt::Key_Space);
    EXPECT_FALSE(s.stoppuhrLaeuft());
    // Tried again with the stopwatch running, since a key that only pauses would go unnoticed
    // while it stands still.
    s.startTimer();
    QTest::keyClick(&s, Qt::Key_Space);
    EXPECT_TRUE(s.stoppuhrLaeuft());
    EXPECT_FALSE(s.player()->hatPlayer());
}

// A template chip clicked, then words typed at the caret: they stay words of their own,
// in the field and in the stored note.
TEST_F(ProbenScreenTest, TypingAfterATemplateKeepsTheBlank) {
    struct Fall {
        const char* name;
        QString vorher;  // typed before the chip
        QString danach;  // typed after it
        QString notiz;
    };
    const QList<Fall> faelle{
        {"empty field", {}, QStringLiteral("Ben braucht Licht"), QStringLiteral("Licht zu hell Ben braucht Licht")},
        {"after text and blanks", QStringLiteral("Szene 3  "), QStringLiteral("Ben"), QStringLiteral("Szene 3 Licht zu hell Ben")},
        {"nothing after it", QStringLiteral("Szene 3"), {}, QStringLiteral("Szene 3 Licht zu hell")},
    };
    // One screen serves all cases, so notes pile up and each case counts from the number it found.
    // The field has to be empty again at the end of a case for the next one to start clean.
    ProbenScreen& s = bauen();
    QPlainTextEdit* feld = s.eingabe()->feld();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const qsizetype vorher = prod().rehearsalNotes.size();
        // With nothing to type first, the test does not focus the field itself; the click on the
        // chip has to bring the focus there.
        if (!f.vorher.isEmpty()) tippe(feld, f.vorher);
        ProbenChip* chip = nullptr;
        // The chip is found by its visible label, so a hidden one with the same text does not
        // count.
        for (ProbenChip* c : s.eingabe()->vorlagenChips())
            if (c->isVisible() && c->aussehen().text == QStringLiteral("+ Licht zu hell")) chip = c;
        ASSERT_NE(chip, nullptr);
        // Until the layout has given the chip a height, the centre of its rectangle is no usable
        // place to click.
        ASSERT_TRUE(warteBis([&] { return chip->height() > 0; })) << chip->height();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); })) << feld->toPlainText().toStdString();
        // The keys go to whatever widget has the focus, as a user's would, so a click that left
        // the focus elsewhere would show here.
        QTest::keyClicks(QApplication::focusWidget(), f.danach);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.size() == vorher + 1; }));
        // However many blanks stood before the chip, one is left: "Szene 3  " gives "Szene 3 Licht
        // zu hell Ben". The blank added after the template is trimmed away when nothing follows
        // it.
        EXPECT_EQ(prod().rehearsalNotes.back().text, f.notiz);
        EXPECT_TRUE(feld->toPlainText().isEmpty());
    }
}

// A note typed and not added when the program ends is in the field at the next start;
// once added, the next start finds the field empty.
TEST_F(ProbenScreenTest, ATypedNoteOutlivesTheEnd) {
    // Ends and restarts the program in the order of `TearDown`: the screen refers to the state and
    // goes first. `bauen()` then sets the same production id again, under which the draft is
    // found.
    const auto neuStarten = [&]() -> ProbenScreen& {
        screen.reset();
        zustand->dispose();
        zustand.reset();
        return bauen();
    };
    QPlainTextEdit* feld = bauen().eingabe()->feld();
    tippe(feld, QStringLiteral("Faust kommt"));
    QTest::keyClick(feld, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(feld, QStringLiteral("zu frueh "));
    // Copied now, because the restart destroys the field; `feld` has to be fetched again after
    // each one.
    const QString getippt = feld->toPlainText();
    feld = neuStarten().eingabe()->feld();
    EXPECT_EQ(feld->toPlainText(), getippt);
    EXPECT_TRUE(prod().rehearsalNotes.isEmpty());
    // The caret stands at its end: typing goes on where it stopped.
    feld->setFocus();
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    QTest::keyClicks(feld, QStringLiteral("!"));
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.size() == 1; }));
    // The blank before "!" shows that the draft came back with its trailing blank and that typing
    // went on behind it.
    EXPECT_EQ(prod().rehearsalNotes.front().text, QStringLiteral("Faust kommt\nzu frueh !"));
    feld = neuStarten().eingabe()->feld();
    EXPECT_TRUE(feld->toPlainText().isEmpty());
    // Kept a second after the last change, without the screen going.
    tippe(feld, QStringLiteral("Gretchen"));
    // This asks the stored draft and not the field while the screen stays open, so the text must
    // have been saved by the timer and not by closing.
    ASSERT_TRUE(warteBis([&] { return notizEntwurf(*zustand, prod().id) == QStringLiteral("Gretchen"); }));
}

// A draft belongs to its production: another production current shows its own draft
// (or none), and the first one's text comes back with it, also after a restart. A draft
// kept before drafts belonged to a production is read as the draft of the production
// open at the next start.
TEST_F(ProbenScreenTest, EinEntwurfGehoertZuSeinerProduktion) {
    // A pointer, because the screen is replaced twice below and `wechseln` has to reach the
    // current one through it.
    ProbenScreen* s = &bauen();
    // Copied, since `prod()` follows the current production and soon returns the other one.
    const QString faust = prod().id;
    Production zweite;
    zweite.id = QStringLiteral("probe-woyzeck");
    zweite.name = QStringLiteral("Woyzeck");
    zustand->productions.append(zweite);
    // Switches the production, lets the screen take up the change and returns what its field then
    // shows.
    const auto wechseln = [&](const QString& id) {
        zustand->switchProduction(id);
        QCoreApplication::processEvents();
        return s->eingabe()->feld()->toPlainText();
    };
    QPlainTextEdit* feld = s->eingabe()->feld();
    tippe(feld, QStringLiteral("Licht frueher"));
    // The first draft must not be carried over into a production that has none.
    EXPECT_EQ(wechseln(zweite.id), QString());
    tippe(s->eingabe()->feld(), QStringLiteral("Ton lauter"));
    EXPECT_EQ(wechseln(faust), QStringLiteral("Licht frueher"));
    EXPECT_EQ(wechseln(zweite.id), QStringLiteral("Ton lauter"));
    // The second production is current here, so this reads a draft that is kept in the state while
    // its production is not shown.
    EXPECT_EQ(notizEntwurf(*zustand, faust), QStringLiteral("Licht frueher"));
    // A restart with the second production open.
    screen.reset();
    // The new state starts without the second production, so the list is taken along by hand.
    // `bauen()` would not do for this restart: it sets one production and makes that one current.
    const QList<Production> beide = zustand->productions;
    // The old state has to be closed before the next line, where the new one is created before the
    // assignment destroys the old.
    zustand->dispose();
    zustand = starte();
    zustand->productions = beide;
    zustand->currentProd = zweite.id;
    zustand->notifyListeners();
    screen = std::make_unique<ProbenScreen>(*zustand);
    screen->show();
    s = screen.get();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->eingabe()->feld()->toPlainText(), QStringLiteral("Ton lauter"));
    EXPECT_EQ(wechseln(faust), QStringLiteral("Licht frueher"));

    // The one draft of an older version: the production open at the start takes it.
    notizEntwurfSetzen(*zustand, faust, {});
    // With both drafts cleared, the text found after the restart can come from nowhere but the key
    // written next, which names no production.
    notizEntwurfSetzen(*zustand, zweite.id, {});
    zustand->_put(QStringLiteral("rehearsalNoteDraft"), QStringLiteral("Vorhang klemmt"));
    screen.reset();
    zustand->dispose();
    zustand = starte();
    zustand->productions = beide;
    zustand->currentProd = faust;
    zustand->notifyListeners();
    screen = std::make_unique<ProbenScreen>(*zustand);
    screen->show();
    s = screen.get();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->eingabe()->feld()->toPlainText(), QStringLiteral("Vorhang klemmt"));
    // The old draft went to one production: the other stays empty, and switching away and back
    // does not lose it or hand it on.
    EXPECT_EQ(wechseln(zweite.id), QString());
    EXPECT_EQ(wechseln(faust), QStringLiteral("Vorhang klemmt"));
}

TEST_F(ProbenScreenTest, WithoutProductionTheInputStaysAndNothingIsSent) {
    ProbenScreen& s = bauen();
    // The host that shows the message is a child of the screen, which deletes it; below it is
    // looked up again through `von()`.
    auto* hinweise = new HinweisHost(&s);
    Q_UNUSED(hinweise);
    // From here on `prod()` would dereference null, so the test asks `currentProduction()`
    // instead.
    zustand->productions.clear();
    zustand->notifyListeners();
    // Typing starts after the screen has caught up with the missing production, so the key press
    // meets that state and not the one before.
    ASSERT_TRUE(warteBis([&] { return !s.veraltet(); }));
    tippe(s.eingabe()->feld(), QStringLiteral("Vorhang klemmt"));
    QTest::keyClick(s.eingabe()->feld(), Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return HinweisHost::von(&s)->karte() != nullptr; }));
    EXPECT_EQ(HinweisHost::von(&s)->karte()->text(), QStringLiteral("Keine Produktion geöffnet – Notiz nicht gespeichert"));
    // The message is no substitute for the text: what was typed stays in the field to be added
    // later.
    EXPECT_EQ(s.eingabe()->text(), QStringLiteral("Vorhang klemmt"));
    EXPECT_EQ(zustand->currentProduction(), nullptr);
}

TEST_F(ProbenScreenTest, PreeditStaysUncoloured) {
    ProbenScreen& s = bauen();
    QPlainTextEdit* feld = s.eingabe()->feld();
    tippe(feld, QStringLiteral("Faust kommt"));
    // Looks at the formats laid over the first line's layout, because colouring leaves the plain
    // text as it is. Extra bold marks a role's name found in the text.
    const auto gefaerbt = [feld] {
        const auto formate = feld->document()->firstBlock().layout()->formats();
        return std::any_of(formate.begin(), formate.end(), [](const QTextLayout::FormatRange& f) {
            return f.format.fontWeight() == QFont::ExtraBold;
        });
    };
    EXPECT_TRUE(gefaerbt());
    // Text still being composed, with nothing committed, as an input method sends it before the
    // letter is final.
    QInputMethodEvent komponiert(QStringLiteral("ü"), {});
    QApplication::sendEvent(feld, &komponiert);
    EXPECT_TRUE(s.eingabe()->faerber()->komponiert());
    EXPECT_FALSE(gefaerbt());
    QInputMethodEvent fertig;
    // An empty preedit together with a commit string ends the composition and inserts the letter,
    // after which the colours have to be back.
    fertig.setCommitString(QStringLiteral("ü"));
    QApplication::sendEvent(feld, &fertig);
    EXPECT_TRUE(gefaerbt());
    // The roles found show under the field; a renamed role is no longer coloured.
    EXPECT_TRUE(s.eingabe()->erkannt()->isVisible());
    prod().roles[0].name = QStringLiteral("Mephisto");
    // The actor goes too, so nothing of the old role is left that could still be found in the
    // text.
    prod().roles[0].actor.clear();
    // Changing the role's fields directly tells nobody; this call does. No events run before the
    // next checks, so the colours have to be gone by the time it returns.
    zustand->persistAndNotify();
    EXPECT_FALSE(gefaerbt());
    EXPECT_FALSE(s.eingabe()->erkannt()->isVisible());
}

// ---------------------------------------------------------------- clock

TEST_F(ProbenScreenTest, FollowingTheShowClockStampsOneReading) {
    ProbenScreen& s = bauen();
    // Both clocks run, so the note shows which one wins: a stopwatch just started could not reach
    // 3723000 ms.
    s.startTimer();
    zustand->setVorstellungUhr(3723000, true);
    ASSERT_TRUE(warteBis([&] { return s.folgeTickerLaeuft(); }));
    EXPECT_TRUE(s.folgtVorstellung());
    tippe(s.eingabe()->feld(), QStringLiteral("Blende zu spaet"));
    QTest::keyClick(s.eingabe()->feld(), Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.size() == 1; }));
    const RehearsalNote& n = prod().rehearsalNotes.front();
    // Text and milliseconds describe the same moment of the show clock.
    EXPECT_GE(n.elapsedMs, 3723000);
    // The show clock runs on while the test types, so the exact value is open; the text has to
    // match whatever milliseconds were stamped.
    EXPECT_EQ(n.timestamp, probenZeitText(n.elapsedMs));
    // The button stops following; following resumes only after both clocks stopped.
    s.startPause();
    EXPECT_FALSE(s.folgtVorstellung());
    // The stopped show clock lets the follow ticker end. Waiting for that keeps the next start
    // from being taken for the same run, which the button had just stopped following.
    zustand->setVorstellungUhr(0, false);
    ASSERT_TRUE(warteBis([&] { return !s.folgeTickerLaeuft(); }));
    zustand->setVorstellungUhr(10000, true);
    EXPECT_TRUE(warteBis([&] { return s.folgtVorstellung() && s.folgeTickerLaeuft(); }));
}

TEST_F(ProbenScreenTest, StopwatchTicksTheClockNotTheList) {
    ProbenScreen& s = bauen({probenNotiz("n1", "eins")});
    EXPECT_EQ(s.uhrText(), QStringLiteral("00:00:00"));
    // The number of list builds so far; a tick that rebuilt the list would raise it.
    const int vorher = s.listenAufbauten();
    s.startTimer();
    EXPECT_TRUE(s.tickerLaeuft());
    ASSERT_TRUE(warteBis([&] { return s.uhrText() != QStringLiteral("00:00:00"); }));
    EXPECT_EQ(s.listenAufbauten(), vorher);
    s.pauseTimer();
    const ProbenZeit angehalten = s.notizZeit();
    // The clock text had already left 00:00:00, so at least one full second must have passed.
    EXPECT_GE(angehalten.ms, 1000);
    // A second reading while paused gives the same value, so the time is held and not worked out
    // anew from the running clock.
    EXPECT_EQ(s.notizZeit().ms, angehalten.ms);
    s.startTimer();
    EXPECT_GE(s.notizZeit().ms, angehalten.ms);  // goes on, not from zero
    s.resetTimer();
    EXPECT_EQ(s.uhrText(), QStringLiteral("00:00:00"));
    EXPECT_FALSE(s.stoppuhrLaeuft());
    EXPECT_FALSE(s.tickerLaeuft());
}

// ---------------------------------------------------------------- filters and list

TEST_F(ProbenScreenTest, FilterChipsCountTheWholeListAndCombine) {
    QList<RehearsalNote> notizen{probenNotiz("l1", "Q2 zu früh"), probenNotiz("l2", "Farbe", "licht", true),
                                 probenNotiz("l3", "Blende"), probenNotiz("t1", "Zu laut", "ton"),
                                 probenNotiz("t2", "Brummt", "ton")};
    // Index 3 is "t1", found below by its timestamp. Index 4 is "t2", whose assignee has outer
    // blanks and must still count as Faust's actor.
    notizen[3].timestamp = QStringLiteral("00:12:04");
    notizen[4].assignee = QStringLiteral("  Anna Berg ");
    ProbenScreen& s = bauen(notizen);
    ProbenFilterLeiste* f = s.filterLeiste();
    // Three light notes and two sound notes make five. One of them, "l2", is done, which leaves
    // four open.
    const std::vector<std::pair<QString, QString>> chips{{"alle", "Alle (5)"}, {"licht", "Licht (3)"}, {"ton", "Ton (2)"},
                                                         {"regie", "Regie (0)"}};
    for (const auto& [key, text] : chips) EXPECT_EQ(f->kategorieChip(key)->text(), text) << key.toStdString();
    EXPECT_EQ(f->statusChip("offen")->text(), QStringLiteral("offen (4)"));
    EXPECT_EQ(f->statusChip("erledigt")->text(), QStringLiteral("erledigt (1)"));

    // The filter's values stand in the order category, status, role, search; the ids are the notes
    // left, in list order.
    struct Fall {
        ProbenFilter filter;
        QStringList ids;
    };
    // "q2" finds "Q2 zu früh", so case does not matter, and "00:12" finds a note by its timestamp
    // 00:12:04. A role id that does not exist filters nothing instead of emptying the list.
    const std::vector<Fall> faelle{
        {{"licht", "erledigt", std::nullopt, ""}, {"l2"}},
        {{"alle", "offen", std::nullopt, ""}, {"l1", "l3", "t1", "t2"}},
        {{"alle", "alle", std::nullopt, "q2"}, {"l1"}},
        {{"alle", "alle", std::nullopt, "00:12"}, {"t1"}},
        {{"alle", "alle", QStringLiteral("faust"), ""}, {"t2"}},          // assigned to Faust's actor
        {{"alle", "alle", QStringLiteral("gibt-es-nicht"), ""}, {"l1", "l2", "l3", "t1", "t2"}},
        {{"alle", "alle", std::nullopt, "nichts"}, {}},
    };
    for (const Fall& fall : faelle) {
        s.filter() = fall.filter;
        // Writing to the filter directly does not rebuild the list, so the test asks for it before
        // reading the ids.
        s.sofortAufbauen();
        EXPECT_EQ(s.liste()->ids(), fall.ids) << fall.filter.kategorie.toStdString() << fall.filter.suche.toStdString();
        EXPECT_EQ(s.liste()->leer(), fall.ids.isEmpty());
        if (fall.ids.isEmpty()) {
            // There are notes: the filters left none, which is not "no notes yet".
            EXPECT_EQ(s.liste()->leerAnsicht()->titelLabel()->text(), QStringLiteral("Keine Treffer"));
            EXPECT_EQ(s.liste()->leerAnsicht()->textLabel()->text(), QStringLiteral("Keine Notiz passt zu Filter und Suche."));
            // An empty view already on display has to change its words with the language. The
            // event is sent to the list by hand, and German is set again because the checks after
            // it expect German.
            zustand->setAppLocale("en");
            QEvent spracheEN(QEvent::LanguageChange);
            QCoreApplication::sendEvent(s.liste(), &spracheEN);
            EXPECT_EQ(s.liste()->leerAnsicht()->titelLabel()->text(), QStringLiteral("No matches"));
            EXPECT_EQ(s.liste()->leerAnsicht()->textLabel()->text(), QStringLiteral("No note matches the filters and the search."));
            zustand->setAppLocale("de");
            QEvent spracheDE(QEvent::LanguageChange);
            QCoreApplication::sendEvent(s.liste(), &spracheDE);
        }
        // The counts describe the whole list, so they stay the same under each filter.
        EXPECT_EQ(f->kategorieChip("alle")->text(), QStringLiteral("Alle (5)"));
    }
    // The role menu offers only roles with notes; choosing one filters by it.
    s.filter() = {};
    s.sofortAufbauen();
    QTest::mouseClick(f->rollenKnopf(), Qt::LeftButton);
    QMenu* menue = nullptr;
    // The menu is looked for by its object name once the click has opened it.
    ASSERT_TRUE(warteBis([&] { return (menue = f->findChild<QMenu*>("rollenFilter-menue")) != nullptr; }));
    QStringList eintraege;
    for (QAction* a : menue->actions()) eintraege << a->text();
    // Gretchen has no note and is left out; Faust's one note is "t2", through its assignee.
    EXPECT_EQ(eintraege, (QStringList{"Alle Rollen", "Faust (1)"}));
    menue->actions().at(1)->trigger();
    EXPECT_EQ(s.filter().rolle, std::optional<QString>("faust"));
    EXPECT_EQ(f->rollenKnopf()->text(), QStringLiteral("Rolle: Faust ▾"));
    menue->close();
    // Clicking "offen" twice returns to all.
    s.filter() = {};
    s.sofortAufbauen();
    // The first click sets "offen", the second takes it back.
    for (int i = 0; i < 2; ++i) QTest::mouseClick(f->statusChip("offen"), Qt::LeftButton);
    EXPECT_EQ(s.filter().status, QStringLiteral("alle"));
}

TEST_F(ProbenScreenTest, TwoColumnsFrom760) {
    const std::vector<std::pair<int, int>> breiten{{759, 1}, {760, 2}};
    for (const auto& [breite, spalten] : breiten) {
        ProbenScreen& s = bauen({probenNotiz("n1", "eins"), probenNotiz("n2", "zwei"), probenNotiz("n3", "drei")}, breite);
        // The window may take its size later, and the number of columns depends on the width the
        // list really has.
        ASSERT_TRUE(warteBis([&] { return s.liste()->width() == breite; }));
        EXPECT_EQ(s.liste()->spalten(), spalten) << breite;
        EXPECT_EQ(s.liste()->spalteVon("n1"), 0);
        // With two columns the notes alternate, n1 left, n2 right, n3 left; with one they all
        // stand in column 0.
        EXPECT_EQ(s.liste()->spalteVon("n2"), spalten == 2 ? 1 : 0);
        EXPECT_EQ(s.liste()->spalteVon("n3"), 0);
        // Each width gets a new state and screen, so the old pair is taken down in the order of
        // `TearDown`, the screen first.
        screen.reset();
        zustand->dispose();
        zustand.reset();
    }
}

// ---------------------------------------------------------------- cards

TEST_F(ProbenScreenTest, ACardKeepsItsEditWithItsNote) {
    ProbenScreen& s = bauen({probenNotiz("a", "oben"), probenNotiz("b", "unten")});
    // Kept as a pointer to compare later: the card has to be the same widget, not a new one with
    // equal text.
    ProbenNotizKarte* b = s.liste()->karte("b");
    ASSERT_NE(b, nullptr);
    b->startEdit();
    // The editor gets the focus through the event loop, and keys typed before that could be lost.
    ASSERT_TRUE(warteBis([&] { return b->editor() && b->editor()->hasFocus(); }));
    QTest::keyClicks(b->editor(), QStringLiteral(" neu"));
    // The note above goes, here and as if from another computer.
    s.deleteNote("a");
    QCoreApplication::processEvents();
    EXPECT_EQ(s.liste()->karte("b"), b);
    EXPECT_TRUE(b->bearbeitet());
    EXPECT_EQ(b->editor()->toPlainText(), QStringLiteral("unten neu"));
    QTest::keyClick(b->editor(), Qt::Key_Return);
    // With "a" gone, "b" is the first note.
    EXPECT_EQ(prod().rehearsalNotes.front().text, QStringLiteral("unten neu"));
    // Escape restores instead.
    b->startEdit();
    ASSERT_TRUE(warteBis([&] { return b->editor()->hasFocus(); }));
    QTest::keyClicks(b->editor(), QStringLiteral("x"));
    QTest::keyClick(b->editor(), Qt::Key_Escape);
    EXPECT_FALSE(b->bearbeitet());
    EXPECT_EQ(prod().rehearsalNotes.front().text, QStringLiteral("unten neu"));
}

TEST_F(ProbenScreenTest, SavingATextKeepsTheElapsedTime) {
    RehearsalNote a = probenNotiz("a", "Probe");
    a.timestamp = QStringLiteral("00:01:23");
    // 456 ms more than the text 00:01:23 can say; reading the time back from the text would leave
    // 83000.
    a.elapsedMs = 83456;
    RehearsalNote b = probenNotiz("b", "Vorstellung");
    b.timestamp = QStringLiteral("19:30:00");  // a show note labelled with the wall clock
    // Far from what its label would give as a duration: 19:30:00 is 70200000 ms.
    b.elapsedMs = 5000;
    ProbenScreen& s = bauen({a, b});
    for (const auto& [id, ms] : {std::pair{"a", 83456}, std::pair{"b", 5000}}) {
        ProbenNotizKarte* k = s.liste()->karte(id);
        k->startEdit();
        ASSERT_TRUE(warteBis([&] { return k->editor()->hasFocus(); }));
        // The text really changes, so Enter goes through saving; an untouched edit might prove
        // nothing.
        QTest::keyClicks(k->editor(), QStringLiteral("!"));
        QTest::keyClick(k->editor(), Qt::Key_Return);
        for (const RehearsalNote& n : prod().rehearsalNotes)
            if (n.id == QLatin1String(id)) EXPECT_EQ(n.elapsedMs, ms) << id;
    }
}

TEST_F(ProbenScreenTest, CardControlsGoThroughTheState) {
    RehearsalNote n = probenNotiz("n", "Faust früher");
    n.assignee = QStringLiteral("Licht");
    n.sceneId = QStringLiteral("s1");
    n.roleIds = {QStringLiteral("faust"), QStringLiteral("weg")};
    ProbenScreen& s = bauen({n});
    ProbenNotizKarte* k = s.liste()->karte("n");
    // The note names a scene but no cue, and the context still shows Q1, the number of that
    // scene's first light cue.
    EXPECT_EQ(k->daten().kontext, QStringLiteral("Akt 1 / Q1"));
    EXPECT_EQ(k->daten().rollen.size(), 1);  // an id without a role gets no chip
    // The click goes to the card itself, at the centre of the area it reports for that control,
    // since these controls are not looked up as widgets of their own.
    QTest::mouseClick(k, Qt::LeftButton, {}, k->bereich(ProbenNotizKarte::Teil::erledigt).center());
    EXPECT_TRUE(prod().rehearsalNotes.front().done);
    EXPECT_EQ(prod().rehearsalNotes.front().doneBy, std::optional<QString>(QStringLiteral("Licht")));
    // The tooltip follows the note: once done, the same control offers to open it again.
    EXPECT_EQ(k->tooltipVon(ProbenNotizKarte::Teil::erledigt), QStringLiteral("Als offen markieren"));
    QTest::mouseClick(k, Qt::LeftButton, {}, k->bereich(ProbenNotizKarte::Teil::loeschen).center());
    EXPECT_TRUE(prod().rehearsalNotes.isEmpty());
    // The note leaves the state with the click, while its card may go a little later with the next
    // list build.
    EXPECT_TRUE(warteBis([&] { return s.liste()->karte("n") == nullptr; }));
}

TEST_F(ProbenScreenTest, AssigneePicker) {
    RehearsalNote n = probenNotiz("n", "Text");
    n.assignee = QStringLiteral("Jemand");
    ProbenScreen& s = bauen({n});
    ProbenZuweisung z(*zustand, "n");
    // Rows are rebuilt after changes, so each use looks its row up again. Without clearing the
    // deleted ones first, the search could return an old row of the same name.
    const auto zeile = [&z](const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // rows of the build before
        return z.findChild<QWidget*>(name);
    };
    EXPECT_NE(z.findChild<QWidget*>("schild-zuweisung-weg-person"), nullptr);
    // A contact: set, then tapped again cleared.
    for (const std::optional<QString>& erwartet : {std::optional<QString>("Licht"), std::optional<QString>()}) {
        QTest::mouseClick(zeile("zuweisen-kontakt-k1"), Qt::LeftButton);
        // The first click replaces "Jemand" with the contact's name, and the second finds that
        // name already set and clears it.
        EXPECT_EQ(prod().rehearsalNotes.front().assignee, erwartet);
    }
    // Search by an alternate cast and by a contact's department.
    z.suche()->setText(QStringLiteral("lisa"));
    // "lisa" appears in Gretchen's alternate cast "Lisa Kern" and nowhere in Faust's entry.
    EXPECT_NE(zeile("zuweisen-rolle-gretchen"), nullptr);
    EXPECT_EQ(zeile("zuweisen-rolle-faust"), nullptr);
    z.suche()->setText(QStringLiteral("ton"));
    EXPECT_NE(zeile("zuweisen-kontakt-k2"), nullptr);
    EXPECT_EQ(zeile("zuweisen-kontakt-k1"), nullptr);
    // A typed name is stored trimmed; a role toggle keeps the person; remove all.
    z.suche()->setText(QStringLiteral("  Regie  "));
    QTest::keyClick(z.suche(), Qt::Key_Return);
    EXPECT_EQ(prod().rehearsalNotes.front().assignee, std::optional<QString>(QStringLiteral("Regie")));
    // Faust does not match "Regie", so finding this row also shows that Enter ended the search and
    // brought the whole list back.
    QTest::mouseClick(zeile("zuweisen-rolle-faust"), Qt::LeftButton);
    EXPECT_EQ(prod().rehearsalNotes.front().roleIds, QStringList{QStringLiteral("faust")});
    EXPECT_EQ(prod().rehearsalNotes.front().assignee, std::optional<QString>(QStringLiteral("Regie")));
    // Takes away the roles and the person in one click.
    QTest::mouseClick(zeile("zuweisung-weg"), Qt::LeftButton);
    EXPECT_TRUE(prod().rehearsalNotes.front().roleIds.isEmpty());
    EXPECT_FALSE(prod().rehearsalNotes.front().assignee);
    Q_UNUSED(s);
}

TEST_F(ProbenScreenTest, CueLinkDialogStoresSceneAndCue) {
    ProbenScreen& s = bauen({probenNotiz("n", "Donner zu leise", "ton")});
    ProbenNotizKarte* k = s.liste()->karte("n");
    EXPECT_EQ(k->daten().kontext, QString());
    QTest::mouseClick(k, Qt::LeftButton, {}, k->bereich(ProbenNotizKarte::Teil::cue).center());
    QListWidget* liste = nullptr;
    // The dialog is a window of its own and not a child to be found in the card, so the visible
    // top-level windows are searched by object name until it is there.
    ASSERT_TRUE(warteBis([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"probe-cue-dialog" && w->isVisible()) liste = w->findChild<QListWidget*>("probe-cue-liste");
        return liste != nullptr;
    }));
    EXPECT_TRUE(liste->item(0)->isSelected());  // "Kein Cue" while the note has neither
    QListWidgetItem* a12 = nullptr;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->text() == u"A12") a12 = liste->item(i);
    ASSERT_NE(a12, nullptr);
    // An item view takes mouse clicks on its viewport, and the item's rectangle is given in the
    // viewport's coordinates.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(a12).center());
    ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.front().cueId == std::optional<QString>("a1"); }));
    // Choosing the cue also sets the scene it belongs to, although the click named no scene.
    EXPECT_EQ(prod().rehearsalNotes.front().sceneId, std::optional<QString>("s1"));
    // The same card now shows the link. A sound cue is written with A before its number, where the
    // light cue above had Q.
    EXPECT_EQ(k->daten().kontext, QStringLiteral("Akt 1 / A12"));
}

TEST_F(ProbenScreenTest, AttachedPhotoIsACopyInNotePhotos) {
    QTemporaryDir ordner;
    const QString bildPfad = ordner.filePath(QStringLiteral("probe.png"));
    QImage bild(60, 40, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(bildPfad));
    // The chooser is shared by all cards, so the former one is kept and put back right after the
    // click, ahead of any check that could end the test early.
    const auto vorher = ProbenNotizKarte::fotoWaehlen;
    // Answers with the path at once, so no file dialog opens that the test could not close.
    ProbenNotizKarte::fotoWaehlen = [bildPfad](QWidget*) { return bildPfad; };
    ProbenScreen& s = bauen({probenNotiz("n", "Requisite fehlt")});
    ProbenNotizKarte* k = s.liste()->karte("n");
    QTest::mouseClick(k, Qt::LeftButton, {}, k->bereich(ProbenNotizKarte::Teil::foto).center());
    ProbenNotizKarte::fotoWaehlen = vorher;
    ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.front().photoPath.has_value(); }));
    const QFileInfo kopie(*prod().rehearsalNotes.front().photoPath);
    EXPECT_EQ(kopie.dir().dirName(), QStringLiteral("note_photos"));
    // Digits and an underscore go before the original file name in the copy's name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+_probe\\.png$")).match(kopie.fileName()).hasMatch())
        << kopie.fileName().toStdString();
    EXPECT_TRUE(kopie.isFile());
    // The preview is loaded in the background: no value means it is not decided yet, while a null
    // image means the file gave no picture.
    ASSERT_TRUE(warteBis([&] { return ProbenFotos::instanz().vorschau(kopie.filePath()).has_value(); }));
    EXPECT_FALSE(ProbenFotos::instanz().vorschau(kopie.filePath())->isNull());
}

// ---------------------------------------------------------------- photos

TEST_F(ProbenScreenTest, PhotoPathsThatAreNoPicturesHangNothing) {
    QTemporaryDir ordner;
    const QString fifo = ordner.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading waits until someone writes to it, and nobody does here. Code that
    // simply opened the path would hang.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString bildPfad = ordner.filePath(QStringLiteral("bild.png"));
    QImage bild(80, 40, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(bildPfad));
    const QString kaputt = ordner.filePath(QStringLiteral("kaputt.jpg"));
    {
        // The ending says picture but the content is plain text. The enclosing block closes the
        // file, so its bytes are written before the screen reads it.
        QFile f(kaputt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Bild");
    }
    struct Fall {
        QString pfad;
        bool bild;
    };
    // Besides the FIFO these are a device without an end, a damaged file, a folder and a missing
    // file. The one real picture at the end shows that they do not hold up the rest.
    const std::vector<Fall> faelle{{fifo, false}, {QStringLiteral("/dev/zero"), false}, {kaputt, false},
                                   {ordner.path(), false}, {ordner.filePath("fehlt.png"), false}, {bildPfad, true}};
    QList<RehearsalNote> notizen;
    for (int i = 0; i < int(faelle.size()); ++i) {
        RehearsalNote n = probenNotiz(QString::number(i), QStringLiteral("Foto"));
        n.photoPath = faelle[i].pfad;
        notizen << n;
    }
    QElapsedTimer uhr;
    // Started before the screen is built, so a read that blocks while building or showing counts
    // too.
    uhr.start();
    ProbenScreen& s = bauen(notizen);
    // The build and paint read nothing themselves: the screen answers at once.
    EXPECT_LT(uhr.elapsed(), 20000);
    for (const Fall& f : faelle) {
        // Each path has to get an answer, even if it is a null image; a path that stayed undecided
        // would keep its card waiting.
        ASSERT_TRUE(warteBis([&] { return ProbenFotos::instanz().vorschau(f.pfad).has_value(); })) << f.pfad.toStdString();
        EXPECT_EQ(!ProbenFotos::instanz().vorschau(f.pfad)->isNull(), f.bild) << f.pfad.toStdString();
    }
    // Paints once more at once, now with every preview decided.
    s.repaint();
}

// ---------------------------------------------------------------- painting

// The chips draw their rounded fill and outline in bands; the screen, and a chip of each
// look, come out pixel for pixel as drawn in one piece, also at fractional pixel ratios.
TEST_F(ProbenScreenTest, ChipsInBandsPaintAsInOnePiece) {
    QList<RehearsalNote> notizen{probenNotiz("l1", "Q2 zu früh"), probenNotiz("t1", "Zu laut", "ton", true)};
    notizen[0].assignee = QStringLiteral("Anna Berg");
    ProbenScreen& s = bauen(notizen);
    // Draws a widget without its window background onto white, at the given pixel ratio: a chip of
    // 90 by 26 at 1.5 becomes 135 by 39 pixels. A fractional ratio puts band edges between whole
    // pixels, where seams would show.
    const auto bild = [](QWidget& w, qreal dpr) {
        QImage b(w.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        b.setDevicePixelRatio(dpr);
        b.fill(Qt::white);
        w.render(&b, {}, {}, QWidget::DrawChildren);
        return b;
    };
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        const QImage gebaendert = bild(s, dpr);
        // Turns the bands off while it lives. The first image has to be drawn before it, and it
        // ends with the round, so the next ratio starts in bands again.
        OhneBaender aus;
        EXPECT_EQ(gebaendert, bild(s, dpr)) << dpr;
    }
    struct Fall {
        const char* name;
        ProbenChip::Aussehen a;
        QSize groesse;
    };
    const QColor farbe("#E24B4A");
    // The looks differ in what shapes the outline: fill, border width, height and radius. A radius
    // of 17 at a height of 34 rounds the ends fully, and the chip 90 high leaves the most room for
    // bands between its corners.
    const std::vector<Fall> faelle{
        {"in Ruhe", {.text = "Licht", .farbe = farbe}, {90, 26}},
        {"aktiv", {.text = "Licht", .farbe = farbe, .aktiv = true}, {90, 26}},
        {"farbig, dicker Rand", {.text = "Faust", .farbe = farbe, .farbigInRuhe = true, .randBreite = 2}, {120, 30}},
        {"Pille", {.icon = ic::check, .text = "erledigt", .farbe = farbe, .aktiv = true, .hoehe = 34, .radius = 17},
         {140, 34}},
        {"Knopf", {.icon = ic::check, .farbe = farbe, .nurIcon = true, .hoehe = 40}, {46, 46}},
        {"hoch", {.text = "Notiz", .farbe = farbe, .aktiv = true, .hoehe = 90, .radius = 12}, {160, 90}},
    };
    for (const Fall& f : faelle) {
        ProbenChip chip(f.a, [] {});
        // No layout holds these chips, so the size is set by hand; rendering works without showing
        // them.
        chip.resize(f.groesse);
        for (const qreal dpr : {1.0, 1.5, 2.0}) {
            const QImage gebaendert = bild(chip, dpr);
            OhneBaender aus;
            EXPECT_EQ(gebaendert, bild(chip, dpr)) << f.name << " " << dpr;
        }
    }
}

// A chip keeps its text as last shortened to fit; once its text, weight or room changed it
// paints as a chip made so.
TEST_F(ProbenScreenTest, ChipPaintsItsTextShortenedForItsLook) {
    // One pixel ratio is enough here, since the text is compared and not the edges.
    const auto bild = [](QWidget& w) {
        QImage b(w.size(), QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::white);
        w.render(&b, {}, {}, QWidget::DrawChildren);
        return b;
    };
    const QColor farbe("#E24B4A");
    ProbenChip chip({.text = "Eine sehr lange Bezeichnung", .farbe = farbe}, [] {});
    chip.resize(70, 26);
    // The image is thrown away: this first paint makes the chip shorten and keep its text, so that
    // the cases below meet a kept one.
    bild(chip);
    struct Fall {
        const char* name;
        QString text;
        bool aktiv;  // drawn in a heavier weight
        int breite;
    };
    // The order matters, because one chip goes through all rows and each row changes one thing
    // against the row before: the text, then the width from 70 to 260, then back to 90, then the
    // weight. Each change alone has to replace the text kept.
    for (const Fall& f : {Fall{"anderer Text", "Noch eine lange Bezeichnung", false, 70},
                          Fall{"mehr Platz", "Noch eine lange Bezeichnung", false, 260},
                          Fall{"weniger Platz", "Noch eine lange Bezeichnung", false, 90},
                          Fall{"fetter", "Noch eine lange Bezeichnung", true, 90}}) {
        const ProbenChip::Aussehen a{.text = f.text, .farbe = farbe, .aktiv = f.aktiv};
        chip.setAussehen(a);
        chip.resize(f.breite, 26);
        // Has not been painted before, so it shortens its text for this look and width and shows
        // what the used chip has to match.
        ProbenChip neu(a, [] {});
        neu.resize(f.breite, 26);
        EXPECT_EQ(bild(chip), bild(neu)) << f.name;
    }
}

}  // namespace
