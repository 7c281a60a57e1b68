// The venue category: stages, contacts and ensemble stored at every keystroke without a
// rebuild, rows kept by id, the department drop-down, the standard locations and the own
// appointment types; and the diagnostic log card of the help category.

#include "es_hilfe.h"

#include "providers/termine/app_state_schedule_ops.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/absturz/crash_log.h"
#include "views/knoepfe/knoepfe.h"
#include "views/termine/standardorte_liste.h"
#include "views/termine/termintypen_liste.h"

#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Most tests here fill houseProfile and save it before calling oeffnen, so the page is built from
// known entries. The helpers look only at the page now shown, so they work only after oeffnen.
class EsHaus : public EsTest {
protected:
    // Takes the last button in child order, which is the card's add button, because rows in the
    // card may bring buttons of their own. The card must be shown and hold at least one button;
    // neither a null card nor an empty list is caught here.
    QPushButton* plus(const QString& karte) {
        return finde<QWidget>(karte)->findChildren<QPushButton*>().last();
    }
    // Rows are named by the entry's id and not by its position, so a row can still be found after
    // entries before it were deleted. Gives null for a row that is absent or hidden.
    QWidget* zeile(const QString& id) { return finde<QWidget>(QStringLiteral("haus-zeile-") + id); }
    // Reads the stored text back instead of the profile in memory, so a change that reached only
    // memory fails the test.
    Json gespeichert() { return Json::parse(state()._boxWert(QStringLiteral("houseProfile")).toString().toStdString()); }
};

// Covers a house with no entries: each of the three lists shows its note, and the add button makes
// an entry that is stored before anything was typed in it.
TEST_F(EsHaus, FreshHouseShowsItsEmptyNotesAndAddsEmptyRows) {
    oeffnen(QStringLiteral("haus"));
    // alle() also returns hidden widgets, so the loop keeps just the visible notes. Their order
    // follows the child order of the page: stages, contacts, ensemble.
    QStringList leer;
    for (QLabel* l : alle<QLabel>(QStringLiteral("haus-leer")))
        if (l->isVisible()) leer << l->text();
    EXPECT_EQ(leer, (QStringList{"Noch keine Bühnen angelegt.", "Noch keine Kontakte angelegt.", "Noch kein Ensemble angelegt."}));
    QTest::mouseClick(plus(QStringLiteral("haus-buehnen")), Qt::LeftButton);
    ruhe();
    ASSERT_EQ(state().houseProfile.stages.size(), 1);
    const Json j = gespeichert();
    ASSERT_EQ(j["stages"].size(), 1u);
    // The stored id must equal the one in memory, since rows are looked up by it.
    EXPECT_EQ(j["stages"][0]["id"].get<std::string>(), state().houseProfile.stages[0].id.toStdString());
    // An untouched entry is written with empty strings; its keys are not left out.
    EXPECT_EQ(j["stages"][0]["name"], "");
    EXPECT_EQ(j["stages"][0]["seats"], "");
    EXPECT_NE(zeile(state().houseProfile.stages[0].id), nullptr);
}

// Two things are held together here: typing writes through to the store without a changed signal,
// and a deletion leaves the widgets of the other rows alive with their text.
TEST_F(EsHaus, TypingStoresEveryKeystrokeWithoutARebuild) {
    for (int i = 0; i < 3; ++i) state().houseProfile.stages.append(HouseStage{.name = QStringLiteral("B%1").arg(i)});
    state().saveHouse(true);
    oeffnen(QStringLiteral("haus"));
    // The middle one of three is used, so that a row before it and a row after it can be checked
    // once it is deleted.
    const QString id = state().houseProfile.stages[1].id;
    auto* feld = zeile(id)->findChild<QLineEdit*>(QStringLiteral("buehne-name"));
    feld->setFocus();
    // Moves the cursor to the end without selecting, so the typed letters are appended: "B1"
    // becomes "B1xy".
    feld->end(false);
    int meldungen = 0;
    // The field is the context object, so the connection ends when its row is deleted further
    // down. Only signals sent from here on are counted, not those of the save above.
    QObject::connect(&state(), &AppState::changed, feld, [&] { ++meldungen; });
    QTest::keyClicks(feld, QStringLiteral("xy"));
    EXPECT_EQ(meldungen, 0);
    // A rebuild would replace the field and take the focus with it, which would interrupt the user
    // in the middle of a word.
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(state().houseProfile.stages[1].name, u"B1xy");
    // No Return was pressed and the focus has not moved, so the text can only have been stored by
    // the keystrokes themselves.
    EXPECT_EQ(gespeichert()["stages"][1]["name"], "B1xy");

    // Deleting the second of three keeps the other rows' widgets and texts.
    QWidget* erste = zeile(state().houseProfile.stages[0].id);
    // The widgets are remembered by address. Comparing texts alone would also pass for a row that
    // was thrown away and built again.
    QWidget* dritte = zeile(state().houseProfile.stages[2].id);
    auto* erstesFeld = erste->findChild<QLineEdit*>(QStringLiteral("buehne-name"));
    erstesFeld->setFocus();
    QTest::keyClicks(erstesFeld, QStringLiteral("!"));
    QTest::mouseClick(zeile(id)->findChild<DeleteButton*>(), Qt::LeftButton);
    ruhe();
    ASSERT_EQ(state().houseProfile.stages.size(), 2);
    EXPECT_EQ(zeile(state().houseProfile.stages[0].id), erste);
    // With the second stage gone, the former third stands at index 1, and its id must still lead
    // to the same widget as before.
    EXPECT_EQ(zeile(state().houseProfile.stages[1].id), dritte);
    EXPECT_EQ(erstesFeld->text(), u"B0!");
    EXPECT_EQ(dritte->findChild<QLineEdit*>(QStringLiteral("buehne-name"))->text(), u"B2");
}

// Follows one contact through typing and two changes of department, to show that a change in one
// column does not overwrite the others. The note, which is never touched here, must come through
// as well.
TEST_F(EsHaus, ContactDepartmentAndNoteSurvive) {
    // The copy placed in the profile carries the same id as this object, so a.id finds the row.
    Contact a{.gewerk = QStringLiteral("werkstatt"), .name = QStringLiteral("Ada"), .note = QStringLiteral("Schlüssel")};
    state().houseProfile.contacts = {a};
    state().saveHouse(true);
    oeffnen(QStringLiteral("haus"));
    auto* gewerk = zeile(a.id)->findChild<QComboBox*>(QStringLiteral("kontakt-gewerk"));
    // A department outside the six shows as house-wide and stays stored.
    EXPECT_EQ(gewerk->currentText(), u"Haus-weit");
    // Showing the fallback text must not write it back; otherwise merely opening the page would
    // lose the department.
    EXPECT_EQ(state().houseProfile.contacts[0].gewerk, u"werkstatt");
    auto* telefon = zeile(a.id)->findChild<QLineEdit*>(QStringLiteral("kontakt-telefon"));
    telefon->setFocus();
    QTest::keyClicks(telefon, QStringLiteral("0301"));
    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user. The test emits it itself to reach the handler.
    gewerk->setCurrentIndex(gewerk->findData(QStringLiteral("audio")));
    emit gewerk->activated(gewerk->currentIndex());
    ruhe();
    EXPECT_EQ(state().houseProfile.contacts[0].gewerk, u"audio");
    gewerk->setCurrentIndex(0);
    emit gewerk->activated(0);
    ruhe();
    // The first entry, house-wide, is stored as an empty string and not as its label.
    EXPECT_EQ(gespeichert()["contacts"][0]["gewerk"], "");
    EXPECT_EQ(gespeichert()["contacts"][0]["phone"], "0301");
    EXPECT_EQ(gespeichert()["contacts"][0]["note"], "Schlüssel");
}

// The list builds its rows for the visible part, so the cost of opening the page does not grow
// with the number of contacts.
TEST_F(EsHaus, HundredsOfContactsBuildOnlyTheRowsInView) {
    for (int i = 0; i < 400; ++i) state().houseProfile.contacts.append(Contact{.name = QStringLiteral("K%1").arg(i)});
    state().saveHouse(true);
    oeffnen(QStringLiteral("haus"));
    // Counts department boxes as a measure of built rows. findChildren sees hidden ones too, so
    // rows built out of view would be counted.
    const int gebaut = int(finde<QWidget>(QStringLiteral("haus-kontakte"))->findChildren<QComboBox*>(QStringLiteral("kontakt-gewerk")).size());
    // The lower bound matters: a card that built no rows at all would pass the upper one.
    EXPECT_GT(gebaut, 0);
    EXPECT_LT(gebaut, 40);
}

TEST_F(EsHaus, LocationsAndAppointmentTypes) {
    oeffnen(QStringLiteral("haus"));
    auto* orte = finde<StandardorteListe>(QStringLiteral("standardorte-liste"));
    ASSERT_NE(orte, nullptr);
    EXPECT_TRUE(orte->findChild<QLabel*>(QStringLiteral("standardorte-leer"))->isVisible());
    // Three entries in a row: the first is stored trimmed, the second is a duplicate apart from
    // its case, the third is blank. Only "Werkstatt" remains.
    tippen(orte->feld(), QStringLiteral("  Werkstatt  "));
    tippen(orte->feld(), QStringLiteral("werkstatt"));
    tippen(orte->feld(), QStringLiteral("   "));
    ruhe();
    EXPECT_EQ(state().standardLocations, QStringList{"Werkstatt"});
    // The last input was refused as blank, yet the field is emptied all the same.
    EXPECT_TRUE(orte->feld()->text().isEmpty());
    ASSERT_NE(orte->findChild<QWidget*>(QStringLiteral("ort-Werkstatt")), nullptr);
    QTest::mouseClick(orte->findChild<QWidget*>(QStringLiteral("ort-Werkstatt"))->findChild<DeleteButton*>(), Qt::LeftButton);
    ruhe();
    EXPECT_TRUE(state().standardLocations.isEmpty());

    auto* typen = finde<TermintypenListe>(QStringLiteral("termintypen-liste"));
    ASSERT_NE(typen, nullptr);
    EXPECT_TRUE(typen->findChild<QLabel*>(QStringLiteral("termintypen-leer"))->isVisible());
    tippen(typen->feld(), QStringLiteral("  Maske  "));
    ruhe();
    ASSERT_EQ(state().houseProfile.terminTypen.size(), 1);
    EXPECT_EQ(state().houseProfile.terminTypen[0].label, u"Maske");
    // The first type takes the first palette colour, violet; the next one offered is already the
    // second.
    EXPECT_EQ(state().houseProfile.terminTypen[0].color, 0xFF7E57C2);
    EXPECT_EQ(typen->naechsteFarbe(), 0xFF42A5F5);
    // Twelve in a row take the eleven colours and then the first again.
    for (int i = 0; i < 11; ++i) typen->feld()->setText(QStringLiteral("T%1").arg(i)), typen->hinzufuegen();
    ruhe();
    // Index 11 is the twelfth type, one more than the palette has colours, so the choice is back
    // at the first.
    EXPECT_EQ(state().houseProfile.terminTypen[11].color, 0xFF7E57C2);
    // A row's dot steps its colour; blue grey and a colour outside the palette go to violet.
    const QString id = state().houseProfile.terminTypen[10].id;
    // Index 10 is the eleventh type and holds the last colour, so a single click is enough to test
    // the wrap to the first.
    ASSERT_EQ(state().houseProfile.terminTypen[10].color, 0xFF78909C);
    QTest::mouseClick(typen->zeile(id)->punkt(), Qt::LeftButton);
    EXPECT_EQ(state().houseProfile.terminTypen[10].color, 0xFF7E57C2);
    // The empty label argument leaves the name as it is; only the colour is replaced, by one the
    // palette does not hold.
    AppStateScheduleOps::updateScheduleType(state(), id, std::nullopt, 0xFF123456);
    QTest::mouseClick(typen->zeile(id)->punkt(), Qt::LeftButton);
    EXPECT_EQ(state().houseProfile.terminTypen[10].color, 0xFF7E57C2);
    // Emptying the name stores nothing; after the focus left the old name shows again.
    QLineEdit* name = typen->zeile(id)->feld();
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    // While the field is empty the last valid name stays stored. This entry is T9 because "Maske"
    // took index 0 and T0 index 1.
    EXPECT_EQ(state().houseProfile.terminTypen[10].label, u"T9");
    QTest::keyClicks(name, QStringLiteral("Kostuem"));
    EXPECT_EQ(state().houseProfile.terminTypen[10].label, u"Kostuem");
    name->clear();
    // The focus has to leave the name field before the notification, since the stored name is put
    // back only into a field nobody is typing in.
    typen->feld()->setFocus();
    state().notifyListeners();
    ruhe();
    EXPECT_EQ(name->text(), u"Kostuem");
}

// Works on a bare AppState without a window. The same type id stands in the house list, in the
// production's list and in its dates, and the operations must keep all three in step.
TEST(EsTermintypen, DeletingATypeGivesItsDatesOther) {
    AppState s;
    Production p;
    p.schedule = {ScheduleEntry{.type = QStringLiteral("t1")}, ScheduleEntry{.type = QStringLiteral("t1")},
                  ScheduleEntry{.type = QStringLiteral("probe")}};
    p.scheduleTypes = {ScheduleTypeDef(0xFF42A5F5, QStringLiteral("Maske"), QStringLiteral("t1"))};
    s.productions = {p};
    s.currentProd = p.id;
    s.houseProfile.terminTypen = {ScheduleTypeDef(0xFF42A5F5, QStringLiteral("Maske"), QStringLiteral("t1"))};
    // Renaming by id reaches both lists; the empty colour argument changes nothing.
    AppStateScheduleOps::updateScheduleType(s, QStringLiteral("t1"), QStringLiteral("Maske neu"), std::nullopt);
    EXPECT_EQ(s.houseProfile.terminTypen[0].label, u"Maske neu");
    EXPECT_EQ(s.currentProduction()->scheduleTypes[0].label, u"Maske neu");
    AppStateScheduleOps::deleteScheduleType(s, QStringLiteral("t1"));
    EXPECT_TRUE(s.houseProfile.terminTypen.isEmpty());
    EXPECT_TRUE(s.currentProduction()->scheduleTypes.isEmpty());
    QStringList typen;
    for (const ScheduleEntry& e : s.currentProduction()->schedule) typen << e.type;
    // Both dates of the deleted type fall back to "sonstiges" and are not removed; the date of
    // another type keeps its own.
    EXPECT_EQ(typen, (QStringList{"sonstiges", "sonstiges", "probe"}));
}

class EsDiagnose : public EsTest {};

TEST_F(EsDiagnose, EmptyLongAndClearedLog) {
    // The log is reached through static functions and is not part of the started state, so earlier
    // entries are cleared before the page is built.
    CrashLog::clear();
    oeffnen(QStringLiteral("hilfe"));
    ASSERT_NE(finde<QLabel>(QStringLiteral("diagnose-leer")), nullptr);
    EXPECT_EQ(finde<QWidget>(QStringLiteral("diagnose-zusammenfassung-box")), nullptr);
    // Copying and clearing need content and are disabled on an empty log, while the two buttons
    // below stay usable.
    EXPECT_FALSE(finde<PillButton>(QStringLiteral("diagnose-kopieren"))->aktiviert());
    EXPECT_FALSE(finde<PillButton>(QStringLiteral("diagnose-leeren"))->aktiviert());
    EXPECT_TRUE(finde<PillButton>(QStringLiteral("diagnose-voll"))->aktiviert());
    EXPECT_TRUE(finde<PillButton>(QStringLiteral("diagnose-zeigen"))->aktiviert());

    // A log longer than 4000 characters shows its end, scrolled there; copying takes all.
    QString lang;
    while (lang.size() < 10000) lang += QStringLiteral("Zeile %1 ").arg(lang.size());
    CrashLog::record(lang, std::nullopt, QStringLiteral("test"));
    // Writing to the log goes past the state, so the page is told by hand to build again.
    state().notifyListeners();
    ruhe();
    auto* ende = finde<QPlainTextEdit>(QStringLiteral("diagnose-protokoll"));
    ASSERT_NE(ende, nullptr);
    const QString alles = CrashLog::read().trimmed();
    // The end is taken from the trimmed text; trailing blank lines would otherwise use up part of
    // the 4000 characters.
    EXPECT_EQ(ende->toPlainText(), alles.right(4000));
    EXPECT_EQ(ende->verticalScrollBar()->value(), ende->verticalScrollBar()->maximum());
    QTest::mouseClick(finde<PillButton>(QStringLiteral("diagnose-kopieren")), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), CrashLog::read());
    // Proves that the copy is not the shortened text of the view, which could hold 4000 characters
    // at most.
    EXPECT_GT(QApplication::clipboard()->text().size(), 10000);

    QTest::mouseClick(finde<PillButton>(QStringLiteral("diagnose-leeren")), Qt::LeftButton);
    ruhe();
    EXPECT_NE(finde<QLabel>(QStringLiteral("diagnose-leer")), nullptr);
    EXPECT_TRUE(CrashLog::read().trimmed().isEmpty());
}

TEST(EsDiagnoseBlock, CountsOfTheProduction) {
    AppState s;
    // Without an open production the block is one fixed line and no counts.
    EXPECT_EQ(diagnoseProduktionsBlock(s), u"keine Produktion geöffnet");
    Production p;
    p.name = QStringLiteral("Faust");
    Scene a, b;
    a.cues = {Cue{}, Cue{}, Cue{}};
    b.cues = {Cue{}, Cue{}, Cue{}, Cue{}};
    p.scenes = {a, b};
    p.grundbuehnen = {Grundbuehne{}};
    for (int i = 0; i < 5; ++i) p.roles.append(Role{});
    s.productions = {p};
    s.currentProd = p.id;
    // Cues are summed over the scenes, here 3 + 4 = 7, while the other numbers are plain list
    // sizes.
    EXPECT_EQ(diagnoseProduktionsBlock(s), u"Name: Faust\nSzenen: 2  Cues: 7\nGrundbühnen: 1  Rollen: 5\nGeteilt: nein");
}

}  // namespace
