// Two rehearsal screens in one live session on loopback, each on a state of its own,
// with a raw participant that records every message: what each action sends, and that
// a received change is applied but never sent back.

#include "proben_hilfe.h"

#include "screens/proben/proben_eingabe.h"
#include "screens/proben/proben_karte.h"
#include "screens/proben/proben_liste.h"
#include "services/sitzung/sitzung_hilfen.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class ProbenSitzungTest : public ProbenScreenTest {
protected:
    void TearDown() override {
        gastScreen.reset();
        if (gastZustand) gastZustand->dispose();
        gastZustand.reset();
        roh.reset();
        gast.reset();
        host.reset();
        ProbenScreenTest::TearDown();
    }

    // Host with screen A, guest with screen B, the raw participant; all connected.
    void verbinden() {
        bauen();
        host = std::make_unique<SyncService>();
        host->startHost(QStringLiteral("4711"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                        std::nullopt, 0);
        ASSERT_TRUE(host->isHost) << host->statusText.toStdString();
        screen->setSitzung(host.get());

        gastZustand = starte(m_ordner.filePath(QStringLiteral("gast")));
        Production p = probenProduktion();
        p.id = prod().id;
        gastZustand->productions = {p};
        gastZustand->currentProd = p.id;
        gastZustand->notifyListeners();
        gastScreen = std::make_unique<ProbenScreen>(*gastZustand);
        gastScreen->resize(1000, 700);
        gastScreen->show();
        gast = std::make_unique<SyncService>();
        gastScreen->setSitzung(gast.get());
        gast->_gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("4711"), host->port, QStringLiteral("Licht"),
                           QStringLiteral("licht"));
        roh = std::make_unique<RohClient>(host->port);
        ASSERT_TRUE(roh->warteOffen());
        roh->hallo(QStringLiteral("roh"), QStringLiteral("4711"));
        ASSERT_TRUE(warteBis([&] { return gast->isConnected && host->users().size() == 3 && gast->users().size() == 3; }));
    }
    // The messages of a type the raw participant received.
    std::vector<Json> bei(const std::string& typ) { return roh->vom(typ); }

    std::unique_ptr<SyncService> host, gast;
    std::unique_ptr<RohClient> roh;
    std::unique_ptr<AppState> gastZustand;
    std::unique_ptr<ProbenScreen> gastScreen;
};

TEST_F(ProbenSitzungTest, NotesTravelAndAreNeverEchoed) {
    ASSERT_NO_FATAL_FAILURE(verbinden());
    EXPECT_TRUE(screen->sitzungsLeiste()->isVisible());

    // Typing: true with the first character, false when the field is empty again.
    QPlainTextEdit* feld = gastScreen->eingabe()->feld();
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_X);
    ASSERT_TRUE(warteBis([&] { return !bei("typing").empty(); }));
    EXPECT_EQ(bei("typing").back()["isTyping"], true);
    ASSERT_TRUE(warteBis([&] { return screen->tippLabel()->isVisible(); }));
    EXPECT_EQ(screen->tippLabel()->text(), QStringLiteral("Licht tippt…"));
    EXPECT_FALSE(gastScreen->tippLabel()->isVisible());  // one's own flag never shows
    QTest::keyClick(feld, Qt::Key_Backspace);
    ASSERT_TRUE(warteBis([&] { return bei("typing").size() == 2; }));
    EXPECT_EQ(bei("typing").back()["isTyping"], false);

    // Enter: "note_add", then typing false; the host's screen shows the note.
    QTest::keyClicks(feld, QStringLiteral("Gretchen frueher"));
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return !bei("note_add").empty(); }));
    const QString id = QString::fromStdString(bei("note_add").front()["note"]["id"].get<std::string>());
    EXPECT_EQ(bei("note_add").front()["note"]["text"], "Gretchen frueher");
    ASSERT_TRUE(warteBis([&] { return prod().rehearsalNotes.size() == 1 && screen->liste()->karte(id); }));
    EXPECT_EQ(prod().rehearsalNotes.front().roleIds, QStringList{QStringLiteral("gretchen")});

    // A done toggle on the host: "note_edit"; the guest applies it and sends nothing back.
    ProbenNotizKarte* k = screen->liste()->karte(id);
    QTest::mouseClick(k, Qt::LeftButton, {}, k->bereich(ProbenNotizKarte::Teil::erledigt).center());
    ASSERT_TRUE(warteBis([&] { return gastZustand->currentProduction()->rehearsalNotes.front().done; }));
    ASSERT_TRUE(warteBis([&] { return bei("note_edit").size() == 1; }));
    // A text edit and an assignee, each one "note_edit".
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    k->startEdit();
    ASSERT_TRUE(warteBis([&] { return k->editor()->hasFocus(); }));
    QTest::keyClicks(k->editor(), QStringLiteral("!"));
    QTest::keyClick(k->editor(), Qt::Key_Return);
    zustand->setRehearsalNoteAssignee(id, QStringLiteral("Anna Berg"));
    ASSERT_TRUE(warteBis([&] {
        const RehearsalNote& n = gastZustand->currentProduction()->rehearsalNotes.front();
        return n.text == QStringLiteral("Gretchen frueher!") && n.assignee == QStringLiteral("Anna Berg");
    }));
    // Delete on the guest: "note_delete" with the id; gone on the host.
    gastScreen->deleteNote(id);
    ASSERT_TRUE(warteBis([&] { return !bei("note_delete").empty() && prod().rehearsalNotes.isEmpty(); }));
    EXPECT_EQ(bei("note_delete").front()["noteId"], id.toStdString());

    // Whatever else went round: one add, three edits, one delete, nothing echoed back.
    // A marker from each side travels behind any echo it could have sent.
    const size_t tippen = bei("typing").size();
    gast->sendTyping(true);
    ASSERT_TRUE(warteBis([&] { return bei("typing").size() == tippen + 1; }));
    host->sendTyping(true);
    ASSERT_TRUE(warteBis([&] { return bei("typing").size() == tippen + 2; }));
    EXPECT_EQ(bei("note_add").size(), 1u);
    EXPECT_EQ(bei("note_edit").size(), 3u);
    EXPECT_EQ(bei("note_delete").size(), 1u);
    EXPECT_TRUE(gastZustand->currentProduction()->rehearsalNotes.isEmpty());
}

}  // namespace
