// The checklists tab on a real state: the sidebar and its placeholder, built-in
// templates, ticks, keys and groups of an ordinary checklist, equipment checks built
// from the department lists with their table, notes and group ticks, the CSV import in
// both encodings, ticks shared with a live session, and the tab inside the main window.

#include "gemeinsam/warten.h"
#include "models/custom_module.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/hilfen.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "screens/checklisten/checklisten_screen.h"
#include "screens/checklisten/checklisten_teile.h"
#include "screens/shell/main_shell.h"
#include "services/sitzung/sitzung_hilfen.h"
#include "services/sitzung/sync_service.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/app_dialog.h"
#include "views/licht/filter_picker_dialog.h"
#include "utils/austausch/tabellen_grenzen.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/leer_zustand.h"
#include "views/listen/sicht_liste.h"
#include "views/programm/tab_tabelle.h"
#include "views/programm/tour_anker.h"

#include <QApplication>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace kulisso::test {
namespace {

namespace ops = AppStateChecklistOps;

// The ids are fixed because widget names and item ids are built from them: f1 gives the row
// "check-zeile-f1" and the session item "plan-f1".
Fixture fixture(const QString& id, const QString& name, const QString& ort) {
    Fixture f;
    f.id = id;
    f.name = name;
    f.position = ort;
    return f;
}

// Runs the screen on a real state without a main window. A test calls bauen() first, since the
// other helpers rely on the state and screen it makes. Edits made directly in prod() are followed
// by aendern() and notifyListeners() before the screen is looked at.
class Checklisten : public StateTest {
protected:
    // The production is in place before the screen is built, so the first build already shows it.
    // The department "licht" makes the equipment check work on the fixtures.
    ChecklistenScreen& bauen(Production p = {}, int breite = 1200) {
        zustand = starte();
        zustand->productions = {p};
        zustand->currentProd = p.id;
        zustand->activeGewerk = QStringLiteral("licht");
        zustand->notifyListeners();
        screen = std::make_unique<ChecklistenScreen>(*zustand);
        // Owned by the screen; tests fetch it later through HinweisHost::von() to read the
        // notices.
        new HinweisHost(screen.get());
        screen->resize(breite, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // Key presses and focus need an active window.
        QApplication::setActiveWindow(screen.get());
        return *screen;
    }
    // The file dialog callbacks hold references to locals of the test that has just ended, so they
    // go first. The screen refers to the state and goes before it. The null check covers a test
    // that ended before bauen().
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        screen.reset();
        if (zustand) zustand->dispose();
        zustand.reset();
        StateTest::TearDown();
    }
    // Looks the production up at each call, so a test does not hold on to one that has been
    // replaced. There must be a current production.
    Production& prod() { return *zustand->currentProduction(); }
    // Lets pending rebuilds happen first, then returns the first child of that name, or null.
    // Hidden widgets are found as well, which is why some checks also ask isVisible().
    template <class T = QWidget>
    T* finde(const QString& name = {}) {
        QCoreApplication::processEvents();
        return screen->findChild<T*>(name);
    }
    // A missing widget fails here and ends the helper, but the calling test goes on.
    static void klick(QWidget* w, Qt::KeyboardModifiers m = {}) {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, m, w->rect().center());
        QCoreApplication::processEvents();
    }
    // Waits for a dialog that may hang below the application or below the screen. On a timeout the
    // result is null, so callers check it.
    template <class T = QWidget>
    T* dialog(const QString& name) {
        T* d = nullptr;
        warteBis([&] { return (d = qApp->findChild<T*>(name)) || (d = screen->findChild<T*>(name)); });
        return d;
    }
    void taste(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(w, k, m);
        QCoreApplication::processEvents();
    }

    // Declared before the screen, so that the screen is destroyed first in any case.
    std::unique_ptr<AppState> zustand;
    std::unique_ptr<ChecklistenScreen> screen;
};

// From 760 on the sidebar is 280 wide. Below that the expected widths are 38 % of the screen: 750
// gives 285 and 700 gives 266. For 400 that would be 152, but the width does not drop below 190.
TEST(ChecklistenMasse, SeitenleisteUndTabelle) {
    const QList<std::pair<int, int>> breiten = {{760, 280}, {1400, 280}, {750, 285}, {700, 266}, {400, 190}};
    for (const auto& [b, s] : breiten) EXPECT_EQ(ChecklistenScreen::seitenleisteBreite(b), s) << b;
    // 66 + 8 × 5 + 58 + 50 + 3 × 120 + 92 + 150
    EXPECT_EQ(ChecklistenScreen::planMindestBreite("fixture"), 816);
    // Adds up to 578; microphones have fewer columns than fixtures.
    EXPECT_EQ(ChecklistenScreen::planMindestBreite("mic"), 66 + 32 + 50 + 120 + 80 + 80 + 150);
}

TEST_F(Checklisten, PlatzhalterUndAktiveKreise) {
    bauen();
    EXPECT_EQ(finde<QWidget>("checklisten-seitenleiste")->width(), 280);
    auto* leer = finde<EmptyState>("checklisten-leer");
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->isVisible());
    EXPECT_EQ(leer->titelLabel()->text(), "Noch keine Checklisten");
    EXPECT_TRUE(finde<QWidget>("checklisten-auswahl-leer"));

    // Builds a cue with the given channels at 50 and channel 99 at 0. Channel 99 is thus listed in
    // every cue but lit in none.
    auto cue = [](QStringList an) {
        EosCue c;
        for (const QString& k : an) c.channels << EosChannelLevel{.channel = k, .intens = 50};
        c.channels << EosChannelLevel{.channel = "99", .intens = 0};
        return c;
    };
    // The lit channels are 1, 2 and 3, with 2 counted once although two cues use it. The third cue
    // lights nothing but still counts, hence "3 Kanäle" and "3 Cues" below.
    prod().eosCues = {cue({"1", "2"}), cue({"2", "3"}), cue({})};
    zustand->aendern(Aenderung::Produktion);
    zustand->notifyListeners();
    QWidget* kreise = finde("aktive-kreise");
    ASSERT_TRUE(kreise);
    // The placeholder may be deleted or just hidden; both are fine.
    EXPECT_FALSE(finde<EmptyState>("checklisten-leer") && finde<EmptyState>("checklisten-leer")->isVisible());
    // The count is looked for by its text among all labels of the entry.
    bool drei = false;
    for (QLabel* l : kreise->findChildren<QLabel*>()) drei = drei || l->text() == "3";
    EXPECT_TRUE(drei);
    klick(kreise);
    EXPECT_EQ(screen->selectedId(), ChecklistenScreen::kAktiveKreise);
    ASSERT_TRUE(finde("aktive-kreise-panel"));
    EXPECT_TRUE(finde("kreis-1") && finde("kreis-3"));
    EXPECT_FALSE(finde("kreis-99"));
    EXPECT_EQ(finde<QLabel>("aktive-kreise-pille")->text(), QString::fromUtf8("3 Kanäle  ·  3 Cues"));
    // The cues go: the entry leaves the list, the panel stays chosen.
    prod().eosCues.clear();
    zustand->aendern(Aenderung::Produktion);
    zustand->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_FALSE(finde("aktive-kreise") && finde("aktive-kreise")->isVisible());
    EXPECT_EQ(screen->selectedId(), ChecklistenScreen::kAktiveKreise);
    EXPECT_TRUE(finde("aktive-kreise-panel"));
}

TEST_F(Checklisten, VorlagenHakenTastenUndGruppe) {
    bauen();
    klick(finde("vorlage-einleuchten"));
    ASSERT_EQ(prod().checklists.size(), 1);
    // A reference into the production's list. After edits the test reads through prod() again,
    // because a changed list may have moved its entries; the id is copied for the same reason.
    const Checklist& l = prod().checklists[0];
    EXPECT_EQ(l.name, "Einleuchten");
    EXPECT_EQ(l.type, "einleuchten");
    EXPECT_EQ(l.items.size(), 12);
    EXPECT_EQ(screen->selectedId(), "");  // a new list is not chosen
    const QString id = l.id;
    klick(finde("liste-" + id));
    EXPECT_EQ(screen->selectedId(), id);
    ASSERT_TRUE(finde("check-detail"));

    const QString erster = l.items[0].id;
    klick(finde("check-punkt-haken-" + erster));
    EXPECT_TRUE(prod().checklists[0].items[0].done);
    // 1 of 12 is 8.33 %, shown as 8 %.
    EXPECT_TRUE(finde<QLabel>("check-fortschritt")->text().contains(QString::fromUtf8("8%  1 / 12 erledigt")))
        << finde<QLabel>("check-fortschritt")->text().toStdString();
    auto* zeile = finde("liste-" + id);
    EXPECT_EQ(zeile->findChild<QLabel*>("zahl")->text(), "1/12");

    // Adding: trimmed; blank adds nothing and leaves the field.
    auto* feld = finde<QLineEdit>("check-neu-feld");
    QTest::keyClicks(feld, "   ");
    taste(feld, Qt::Key_Return);
    EXPECT_EQ(prod().checklists[0].items.size(), 12);
    EXPECT_EQ(feld->text(), "   ");
    // The blanks are still in the field, so it is emptied before the next text.
    feld->clear();
    QTest::keyClicks(feld, "  Nebel  ");
    taste(feld, Qt::Key_Return);
    EXPECT_EQ(prod().checklists[0].items.last().text, "Nebel");
    EXPECT_EQ(feld->text(), "");

    // Keys: up on the first entry selects it alone; Shift-down adds the next; Escape ends.
    auto* liste = finde("check-punkte");
    liste->setFocus();
    taste(liste, Qt::Key_Up);
    EXPECT_TRUE(screen->selectionMode());
    EXPECT_EQ(screen->selectedKeys(), QStringList({erster}));
    taste(liste, Qt::Key_Escape);
    EXPECT_FALSE(screen->selectionMode());
    EXPECT_TRUE(screen->selectedKeys().isEmpty());
    // Two presses select three entries: the one at index 0 and the two stepped onto. The cursor
    // ends on index 2.
    taste(liste, Qt::Key_Down, Qt::ShiftModifier);
    taste(liste, Qt::Key_Down, Qt::ShiftModifier);
    const QList<ChecklistItem>& items = prod().checklists[0].items;
    EXPECT_EQ(screen->selectedKeys(), QStringList({items[0].id, items[1].id, items[2].id}));
    EXPECT_EQ(screen->cursorIndex(), 2);

    // The group dialog names the group "Gruppe" in any language.
    setzeSprache("en");
    screen->gruppenNameDialog(id);
    auto* d = dialog<AppDialog>("gruppen-name-dialog");
    ASSERT_TRUE(d);
    klick(d->findChild<QPushButton*>("gruppen-name-erstellen"));
    const Checklist& g = prod().checklists[0];
    EXPECT_EQ(g.items[0].text, "Gruppe");
    // A group's head is an item too, put in front of its members, so the former first entry is now
    // at index 1. Its groupId is "__header__" plus the group's id; the prefix has 10 characters,
    // so mid(10) yields the id that the members carry.
    EXPECT_TRUE(g.items[0].groupId->startsWith("__header__"));
    EXPECT_EQ(g.items[1].groupId, g.items[0].groupId->mid(10));
    EXPECT_FALSE(screen->selectionMode());
    // Heads are rows but are not counted and not reached by the keys.
    EXPECT_TRUE(finde("check-punkt-" + g.items[0].id));
    // Looked up again, since the new group may have caused the list to be rebuilt.
    liste = finde("check-punkte");
    taste(liste, Qt::Key_Down);
    EXPECT_NE(screen->selectedKeys().value(0), g.items[0].id);

    // Choosing the list again ends the selection mode; removing it shows the placeholder.
    klick(finde("liste-" + id));
    EXPECT_FALSE(screen->selectionMode());
    klick(finde("liste-" + id)->findChild<QToolButton*>());
    EXPECT_TRUE(prod().checklists.isEmpty());
    EXPECT_EQ(screen->selectedId(), "");
    EXPECT_TRUE(finde("checklisten-auswahl-leer"));
}

// "Reset all" clears every tick of a list, and the button stands elsewhere in each
// language: it asks first, in the language shown, and a cancel keeps every tick.
TEST_F(Checklisten, AlleZuruecksetzenFragtErst) {
    bauen();
    klick(finde("vorlage-einleuchten"));
    const QString id = prod().checklists[0].id;
    klick(finde("liste-" + id));
    // Counts in the model and not on the screen, so it also shows that a question alone has
    // changed nothing.
    const auto erledigt = [&] {
        return std::count_if(prod().checklists[0].items.begin(), prod().checklists[0].items.end(),
                             [](const ChecklistItem& i) { return i.done; });
    };
    // Nothing ticked: nothing to lose, nothing asked.
    klick(finde("check-zuruecksetzen"));
    EXPECT_EQ(qApp->findChild<QDialog*>("loesch-frage"), nullptr);
    EXPECT_EQ(screen->findChild<QDialog*>("loesch-frage"), nullptr);
    // Singular and plural in both languages. The cases are sorted by ticks because the loop adds
    // ticks and never takes any away. The list's name stays "Einleuchten" in English, as it is
    // stored data and not a label.
    const struct {
        int haken;
        const char* sprache;
        const char* titel;
        const char* nachricht;
        const char* knopf;
    } faelle[] = {
        {1, "de", "Alle zurücksetzen?", "Der Haken in „Einleuchten“ wird entfernt. Die Einträge bleiben.", "Zurücksetzen"},
        {1, "en", "Reset all?", "The tick in “Einleuchten” is cleared. The items stay.", "Reset"},
        {2, "de", "Alle zurücksetzen?", "Alle 2 Haken in „Einleuchten“ werden entfernt. Die Einträge bleiben.", "Zurücksetzen"},
        {2, "en", "Reset all?", "All 2 ticks in “Einleuchten” are cleared. The items stay.", "Reset"},
    };
    // Each round ticks up to the wanted number from the front: with one tick set, the entry at
    // index 1 is next. So the count of ticks is also the index of the first open entry.
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + std::to_string(f.haken));
        while (erledigt() < f.haken) klick(finde("check-punkt-haken-" + prod().checklists[0].items[int(erledigt())].id));
        ASSERT_EQ(erledigt(), f.haken);
        setzeSprache(QString::fromLatin1(f.sprache));
        // The screen is sent the language event by hand, and the button is looked up afresh
        // afterwards.
        QEvent wechsel(QEvent::LanguageChange);
        QApplication::sendEvent(screen.get(), &wechsel);
        zustand->notifyListeners();
        klick(finde("check-zuruecksetzen"));
        auto* frage = dialog<QDialog>("loesch-frage");
        ASSERT_TRUE(frage);
        EXPECT_EQ(frage->findChild<QLabel*>("loesch-titel")->text(), QString::fromUtf8(f.titel));
        EXPECT_EQ(frage->findChild<QLabel*>("loesch-nachricht")->text(), QString::fromUtf8(f.nachricht));
        EXPECT_EQ(frage->findChild<QPushButton*>("loeschen")->text(), QString::fromUtf8(f.knopf));
        EXPECT_EQ(erledigt(), f.haken) << "nothing happens before the answer";
        klick(frage->findChild<QPushButton*>("abbrechen"));
        // The old dialog must be gone from both places, or the next round could find it instead of
        // its own.
        ASSERT_TRUE(warteBis([&] { return !qApp->findChild<QDialog*>("loesch-frage") && !screen->findChild<QDialog*>("loesch-frage"); }));
        EXPECT_EQ(erledigt(), f.haken);
    }
    // The two ticks of the last case are still set; this time the question is answered with yes.
    klick(finde("check-zuruecksetzen"));
    auto* frage = dialog<QDialog>("loesch-frage");
    ASSERT_TRUE(frage);
    klick(frage->findChild<QPushButton*>("loeschen"));
    EXPECT_EQ(erledigt(), 0);
    // The language holds for the whole process, so it is put back for the tests that follow.
    setzeSprache(QStringLiteral("de"));
}

TEST_F(Checklisten, VorlagenModuleUndHausvorlagen) {
    Production p;
    p.fixtures = {fixture("f1", "PAR 1", "Zug 1")};
    p.customModules << CustomModule("audio", "note") << CustomModule("licht", "table");
    // Just the second module gets a title; the first stays without one, which matters for the
    // panel below.
    p.customModules[1].title = "Stativliste";
    RigItem r;
    r.bar = "Zug 3";
    r.content = "Wald";
    p.rigPlan = {r};
    bauen(p);
    zustand->setAppLocale("en");
    QCoreApplication::processEvents();
    QStringList labels;
    for (const char* k : {"einleuchten", "audio", "video", "technik", "requisiten", "sonstige", "csv", "haus", "modul", "eigene"})
        labels << finde<QPushButton>(QStringLiteral("vorlage-") + k)->text();
    // Four of the buttons keep their German text in English: "Einleuchten", "Sonstiges", "Eigenes
    // Modul" and "Eigene". The list made by the last one is nevertheless called "New checklist".
    EXPECT_EQ(labels, QStringList({"Einleuchten", "Audio check", "Video check", "Tech check", "Props check", "Sonstiges", "CSV list",
                                   "From house template", "Eigenes Modul", "Eigene"}));
    klick(finde("vorlage-sonstige"));
    ASSERT_EQ(prod().checklists.size(), 1);
    EXPECT_EQ(prod().checklists[0].name, "Sonstiges");
    EXPECT_EQ(prod().checklists[0].items.size(), 7);
    klick(finde("vorlage-eigene"));
    EXPECT_EQ(prod().checklists[1].name, "New checklist");
    EXPECT_TRUE(prod().checklists[1].items.isEmpty());

    // The active department decides the equipment-check buttons.
    zustand->setAppLocale("de");
    zustand->activeGewerk = "technik";
    zustand->aendern(Aenderung::Auswahl);
    zustand->notifyListeners();
    // The stage department has two equipment checks, where one button is enough for the lighting
    // tests. The count comes from the single rig item.
    EXPECT_TRUE(finde("geraeteCheckKnopf") && finde("geraeteCheckKnopf-umbau"));
    EXPECT_EQ(finde<QPushButton>("geraeteCheckKnopf")->text(), QString::fromUtf8("Bühnenbild-Check"));
    EXPECT_EQ(finde<QLabel>("geraeteAnzahl")->text(), QString::fromUtf8("1 Teil im Bühnenbild"));
    klick(finde("geraeteCheckKnopf"));
    // A second click makes a second check and does not reopen the first, so two lists become four
    // and the newest is at index 3.
    klick(finde("geraeteCheckKnopf"));
    EXPECT_EQ(prod().checklists.size(), 4);
    EXPECT_EQ(prod().checklists[3].type, "rig");

    // A module loaded into the checklists, shown in its panel, and taken out again.
    klick(finde("vorlage-modul"));
    auto* d = dialog<AppDialog>("modul-laden-dialog");
    ASSERT_TRUE(d);
    const QString id = prod().customModules[0].id;
    klick(d->findChild<QPushButton*>("modul-laden-" + id));
    EXPECT_TRUE(prod().customModules[0].inChecklists);
    // Modules share the selection with the checklists; the prefix "module:" keeps their ids apart.
    EXPECT_EQ(screen->selectedId(), "module:" + id);
    // Shown because this module has no title of its own.
    EXPECT_EQ(finde<QLabel>("modul-panel-titel")->text(), "(Modul)");
    EXPECT_TRUE(finde("module-kopf"));
    klick(finde("modul-" + id)->findChild<QToolButton*>());
    EXPECT_FALSE(prod().customModules[0].inChecklists);
    EXPECT_EQ(screen->selectedId(), "");
    // Every module loaded: the notice instead of the dialog.
    prod().customModules[0].inChecklists = true;
    prod().customModules[1].inChecklists = true;
    HinweisHost* host = HinweisHost::von(screen.get());
    // The spy is attached before the click, so a notice shown at once is counted too.
    QSignalSpy gezeigt(host, &HinweisHost::gezeigt);
    klick(finde("vorlage-modul"));
    ASSERT_TRUE(warteBis([&] { return gezeigt.count() >= 1; }));
    EXPECT_EQ(host->karte()->objectName(), "keine-module");

    // House templates: none yet, then one of the stage list.
    klick(finde("vorlage-haus"));
    auto* h = dialog<AppDialog>("haus-vorlage-dialog");
    ASSERT_TRUE(h);
    bool leerText = false;
    for (QLabel* l : h->findChildren<QLabel*>()) leerText = leerText || l->text().startsWith("Noch keine Haus-Vorlagen.");
    EXPECT_TRUE(leerText);
    h->reject();
    // Saves the current stage list as a template. Department and template name together make up
    // the name of its button in the dialog.
    zustand->saveTemplate("technik", "Standard");
    klick(finde("vorlage-haus"));
    ASSERT_TRUE(warteBis([&] { return qApp->findChild<QPushButton*>("haus-vorlage-technik-Standard") ||
                                      screen->findChild<QPushButton*>("haus-vorlage-technik-Standard"); }));
    auto* knopf = screen->findChild<QPushButton*>("haus-vorlage-technik-Standard");
    ASSERT_TRUE(knopf);
    klick(knopf);
    // The list takes the template's name with a suffix. Unlike a list from a built-in template, it
    // is chosen straight away.
    EXPECT_EQ(prod().checklists.last().name, QString::fromUtf8("Standard (aufgebaut/geprüft)"));
    EXPECT_EQ(screen->selectedId(), prod().checklists.last().id);
}

TEST_F(Checklisten, GeraeteCheckTabelle) {
    bauen();
    // No fixtures: the no-rows dialog, no checklist; its button goes to the department tab.
    klick(finde("geraeteCheckKnopf"));
    auto* d = dialog<AppDialog>("keine-zeilen-dialog");
    ASSERT_TRUE(d);
    EXPECT_TRUE(prod().checklists.isEmpty());
    klick(d->findChild<QPushButton*>("keine-zeilen-gewerk"));
    // There is no main window here, so the wish to change tabs is read from the state.
    EXPECT_EQ(zustand->requestedTab, tabs::gewerk);

    // "PAR 1" and "PAR 2" differ just in their number and form the group "name:par"; "Profil"
    // stands outside it.
    prod().fixtures = {fixture("f1", "PAR 1", "Zug 1"), fixture("f2", "PAR 2", "Zug 1"), fixture("f3", "Profil", "Zug 2")};
    prod().fixtures[0].zusatz = "alt";
    zustand->aendern(Aenderung::Produktion);
    zustand->notifyListeners();
    EXPECT_TRUE(finde<QLabel>("geraeteAnzahl")->text().startsWith("3 Scheinwerfer"));
    klick(finde("geraeteCheckKnopf"));
    ASSERT_EQ(prod().checklists.size(), 1);
    const QString id = prod().checklists[0].id;
    EXPECT_EQ(prod().checklists[0].type, "fixture");
    EXPECT_EQ(prod().checklists[0].items.size(), 3);
    EXPECT_EQ(screen->selectedId(), id);

    // A tap on a row ticks it; with Control it selects, a second time deselects.
    klick(finde("check-zeile-f3"));
    // The items keep the order of the fixtures, so f3 is at index 2.
    EXPECT_TRUE(ops::_checkliste(*zustand, id)->items[2].done);
    klick(finde("check-zeile-f2"), Qt::ControlModifier);
    EXPECT_TRUE(screen->selectionMode());
    // Rows are selected by fixture id, without the "plan-" that the items carry in a session.
    EXPECT_EQ(screen->selectedKeys(), QStringList({"f2"}));
    klick(finde("check-zeile-f2"), Qt::ControlModifier);
    // Taking the last row out leaves the mode on, so the next plain click still selects.
    EXPECT_TRUE(screen->selectionMode());
    EXPECT_TRUE(screen->selectedKeys().isEmpty());
    // In selection mode the tick box selects and does not tick.
    klick(finde("check-haken-f1"));
    EXPECT_EQ(screen->selectedKeys(), QStringList({"f1"}));
    EXPECT_FALSE(ops::_checkliste(*zustand, id)->items[0].done);
    EXPECT_TRUE(finde<QLabel>("check-auswahl-text")->text().startsWith("1 ausgew"));
    // One selected row is not enough to offer making a group.
    EXPECT_FALSE(finde("check-gruppe-erstellen")->isVisible());
    klick(finde("check-gruppieren"));
    EXPECT_FALSE(screen->selectionMode());

    // The group tick of a partly ticked group ticks all; of a full one clears all.
    klick(finde("check-gruppe-haken-name:par"));
    // Neither row of the group is ticked yet, so the first click sets both and the second clears
    // both. The tick on f3 plays no part, as it is not in this group.
    EXPECT_TRUE(ops::_checkliste(*zustand, id)->items[0].done && ops::_checkliste(*zustand, id)->items[1].done);
    klick(finde("check-gruppe-haken-name:par"));
    EXPECT_FALSE(ops::_checkliste(*zustand, id)->items[0].done || ops::_checkliste(*zustand, id)->items[1].done);

    // A collapsed group shows only its head.
    screen->zuklappen("name:par");
    QCoreApplication::processEvents();
    auto* tabelle = finde<SichtListe>("check-liste");
    // The list is asked by kind and key. A collapsed row is not built at all, so there is no
    // widget to find.
    EXPECT_FALSE(tabelle->zeile(checklisten::PlanTabelle::Zeile, "f1"));
    EXPECT_TRUE(tabelle->zeile(checklisten::PlanTabelle::Kopf, "gruppe:name:par"));
    // The same call opens the group again; the note field of f1 is needed next.
    screen->zuklappen("name:par");

    // A fixture note is the list's own; typing keeps text and cursor while a peer ticks.
    auto* notiz = finde<QLineEdit>("check-notiz-f1");
    ASSERT_TRUE(notiz);
    EXPECT_EQ(notiz->text(), "alt");
    notiz->setFocus();
    // Puts the cursor behind "alt", so that typing "er" gives "alter". The text reaches the
    // fixture itself while it is being typed.
    notiz->end(false);
    QTest::keyClicks(notiz, "er");
    EXPECT_EQ(prod().fixtures[0].zusatz, "alter");
    // A place inside the text: filling the field again would move the cursor away from 2, and a
    // rebuild would give another widget.
    notiz->setCursorPosition(2);
    ops::applyRemoteChecklistDone(*zustand, id, "plan-f1", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(finde<QLineEdit>("check-notiz-f1"), notiz);
    EXPECT_EQ(notiz->text(), "alter");
    EXPECT_EQ(notiz->cursorPosition(), 2);

    // The filter pill of a row and its group.
    ops::planCheckSetzen(*zustand, id, {"f1", "f2"}, {.filterBrand = "Rosco", .filterCode = "80"});
    QCoreApplication::processEvents();
    auto* gruppe = finde("check-gruppe-name:par");
    bool gemeinsam = false;
    for (QPushButton* b : gruppe->findChildren<QPushButton*>()) gemeinsam = gemeinsam || b->text() == "Rosco 80";
    EXPECT_TRUE(gemeinsam);
    EXPECT_TRUE(finde("check-folie-f1")->toolTip() == "R80");

    // The group's filter pill picks one filter for every row of the group.
    QPushButton* pille = nullptr;
    // Keeps the last button of the group's head, which is the filter pill.
    for (QPushButton* b : finde("check-gruppe-name:par")->findChildren<QPushButton*>()) pille = b;
    ASSERT_TRUE(pille);
    klick(pille);
    auto* picker = dialog<FilterPickerDialog>("check-filter-dialog");
    ASSERT_TRUE(picker);
    QWidget* kachel = picker->findChild<QWidget*>("filter-kachel-Lee-201");
    ASSERT_TRUE(kachel);
    klick(kachel);
    // One choice in the picker has to reach both rows, replacing the Rosco filter set before.
    for (const int i : {0, 1}) {
        const ChecklistItem& e = ops::_checkliste(*zustand, id)->items[i];
        EXPECT_EQ(e.filterDisplay(), "Lee 201") << i;
    }
    EXPECT_EQ(finde("check-folie-f2")->toolTip(), "L201");
    // Clearing one row's filter empties brand, code and text.
    auto* folie = finde("check-folie-f2");
    // Aims 8 pixels from the right edge, where the pill is cleared; klick() would hit its middle.
    QTest::mouseClick(folie, Qt::LeftButton, {}, QPoint(folie->width() - 8, folie->height() / 2));
    QCoreApplication::processEvents();
    const ChecklistItem& geleert = ops::_checkliste(*zustand, id)->items[1];
    EXPECT_EQ(geleert.filterBrand, "");
    EXPECT_EQ(geleert.filterCode, "");
    EXPECT_EQ(geleert.filterInfo, "");

    // The title: a double click edits it, Enter commits, also an unchanged blank one.
    auto* titel = finde<checklisten::EditierbarerTitel>();
    ASSERT_TRUE(titel);
    QTest::mouseDClick(titel->label(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(titel->bearbeitet());
    titel->feld()->setText("  ");
    taste(titel->feld(), Qt::Key_Return);
    EXPECT_FALSE(titel->bearbeitet());
    // The title is stored untrimmed, unlike the text of a new entry.
    EXPECT_EQ(ops::_checkliste(*zustand, id)->name, "  ");

    // The head lays itself out on one row from 780 on.
    EXPECT_TRUE(finde("check-seitwaerts"));
    // At 700 the sidebar takes 266, which leaves 434 for a table that needs 816. The content keeps
    // its minimum width and scrolls sideways instead of being squeezed.
    screen->resize(700, 800);
    QCoreApplication::processEvents();
    auto* innen = finde<QScrollArea>("check-seitwaerts")->widget();
    EXPECT_EQ(innen->width(), ChecklistenScreen::planMindestBreite("fixture"));
}

// A press anywhere outside the title being edited stores it: on another control of the
// detail, and on another checklist, which then is shown without the typed title lost.
TEST_F(Checklisten, TitelGiltNachDruckAusserhalb) {
    Production p;
    Checklist aufbau("Aufbau");
    Checklist abbau("Abbau");
    // The lists are copied into the production together with their ids, so the local ones still
    // serve for lookups.
    p.checklists = {aufbau, abbau};
    bauen(p);
    klick(finde("liste-" + aufbau.id));
    ASSERT_EQ(screen->selectedId(), aufbau.id);
    // Opens the title, replaces its text and leaves the edit open without Enter, so that each step
    // below shows another way of ending it.
    const auto bearbeiten = [&](const QString& text) {
        auto* titel = finde<checklisten::EditierbarerTitel>();
        EXPECT_TRUE(titel);
        if (!titel) return;
        QTest::mouseDClick(titel->label(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(titel->bearbeitet());
        titel->feld()->selectAll();
        QTest::keyClicks(titel->feld(), text);
    };
    bearbeiten("Aufbau Saal");
    // A press inside the same checklist: the title is stored and the edit is over.
    klick(finde("check-neu-feld"));
    EXPECT_EQ(ops::_checkliste(*zustand, aufbau.id)->name, "Aufbau Saal");
    EXPECT_FALSE(finde<checklisten::EditierbarerTitel>()->bearbeitet());

    bearbeiten("Aufbau Licht");
    // This press both ends the edit and changes the list. The text has to go to the list that was
    // being edited, not to the one now chosen.
    klick(finde("liste-" + abbau.id));
    EXPECT_EQ(screen->selectedId(), abbau.id);
    EXPECT_EQ(ops::_checkliste(*zustand, aufbau.id)->name, "Aufbau Licht");
    EXPECT_EQ(ops::_checkliste(*zustand, abbau.id)->name, "Abbau");
    // Chosen by the keyboard's way too: the typed title is stored before the other list shows.
    bearbeiten("Abbau Nacht");
    // No mouse press takes place here, so the change of list itself has to store the title.
    screen->listeWaehlen(aufbau.id);
    EXPECT_EQ(ops::_checkliste(*zustand, abbau.id)->name, "Abbau Nacht");
    EXPECT_EQ(ops::_checkliste(*zustand, aufbau.id)->name, "Aufbau Licht");
}

TEST_F(Checklisten, GrosseTabelleBautNurSichtbareZeilen) {
    Production p;
    // Empty names form no groups, so the list has 5000 rows without any heads.
    for (int i = 0; i < 5000; ++i) p.fixtures << fixture(QStringLiteral("f%1").arg(i), {}, {});
    bauen(p);
    klick(finde("geraeteCheckKnopf"));
    auto* liste = finde<SichtListe>("check-liste");
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->eintraege().size(), 5001);  // the rows and the add row
    // Some rows must exist for the window to show anything, but far fewer than 5000; 80 leaves
    // room for a reserve around the visible ones.
    EXPECT_GT(liste->gebauteAnzahl(), 5);
    EXPECT_LT(liste->gebauteAnzahl(), 80);
    klick(finde("check-zeile-f3"));
    EXPECT_TRUE(ops::_checkliste(*zustand, screen->selectedId())->items[3].done);
    // A tick must not cause the rest of the rows to be built.
    EXPECT_LT(liste->gebauteAnzahl(), 80);
}

TEST_F(Checklisten, PdfUeberDenSpeicherdialog) {
    Production p;
    p.name = "Faust";
    // The slash cannot stand in a file name and, like the blank, becomes an underscore in the
    // proposal; the umlaut stays.
    Checklist l("Aufbau Bühne/Licht");
    l.items << ChecklistItem("Kabel");
    p.checklists << l;
    bauen(p);
    // Chosen without an ending; ".pdf" is added when the file is written.
    const QString ziel = m_ordner.filePath("ausgabe");
    QString vorschlag;
    setDateiDialoge({.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlag = a.vorschlag;
        return ziel;
    }});
    klick(finde("liste-" + l.id));
    HinweisHost* host = HinweisHost::von(screen.get());
    QSignalSpy gezeigt(host, &HinweisHost::gezeigt);
    klick(finde("check-pdf"));
    // The notice comes when the export is done, so the file is read after it.
    ASSERT_TRUE(warteBis([&] { return gezeigt.count() >= 1; }));
    EXPECT_EQ(vorschlag, QString::fromUtf8("Aufbau_Bühne_Licht.pdf"));
    EXPECT_TRUE(lies(ziel + ".pdf").startsWith("%PDF"));
    EXPECT_EQ(host->karte()->objectName(), "gewerk-pdf");
}

TEST_F(Checklisten, CsvInBeidenKodierungen) {
    bauen();
    const QString pfad = m_ordner.filePath("Aufbau.CSV");
    // The byte FC is "ü" in Latin-1 and not valid UTF-8, so the text comes out right only if the
    // reader changes its encoding. The first line is the head, which leaves two entries.
    schreibe(pfad, QByteArray("Nr;Ort\n1;B\xFChne links\n2;;\n"));
    setDateiDialoge({.oeffnen = [&](const OeffnenAnfrage& a) -> std::optional<QString> {
        EXPECT_EQ(a.erlaubteEndungen, QStringList({"csv", "txt", "tsv"}));
        return pfad;
    }});
    klick(finde("vorlage-csv"));
    auto* d = dialog<AppDialog>("csv-dialog");
    ASSERT_TRUE(d);
    auto* feld = d->findChild<QLineEdit*>("csv-name-feld");
    // The name is proposed without its ending, even though that is in capitals.
    EXPECT_EQ(feld->text(), "Aufbau");
    // An empty name falls back to the proposed one.
    feld->clear();
    taste(feld, Qt::Key_Return);
    ASSERT_EQ(prod().checklists.size(), 1);
    EXPECT_EQ(prod().checklists[0].name, "Aufbau");
    ASSERT_EQ(prod().checklists[0].items.size(), 2);
    // The cells of a row are joined with a dot between them.
    EXPECT_EQ(prod().checklists[0].items[0].text, QString::fromUtf8("1 · Bühne links"));
    EXPECT_EQ(screen->selectedId(), prod().checklists[0].id);

    // A pipe is not read (it would block): a notice names the file, nothing is made.
    const QString rohr = m_ordner.filePath("rohr.csv");
    // Nobody writes to this pipe, so merely opening it for reading could hang the program.
    ASSERT_EQ(mkfifo(QFile::encodeName(rohr).constData(), 0600), 0);
    setDateiDialoge({.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return rohr; }});
    HinweisHost* host = HinweisHost::von(screen.get());
    ASSERT_TRUE(host);
    klick(finde("vorlage-csv"));
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->objectName() == "csv-unlesbar"; }));
    EXPECT_EQ(host->karte()->text(), "Die Datei ließ sich nicht lesen: rohr.csv");
    EXPECT_EQ(prod().checklists.size(), 1);

    // Past a bound: the bound is named.
    const QString lang = m_ordner.filePath("lang.csv");
    // One line more than allowed: 250001 against a limit of 250000.
    schreibe(lang, QByteArray("x\n").repeated(int(kMaxZeilen) + 1));
    setDateiDialoge({.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return lang; }});
    klick(finde("vorlage-csv"));
    // The card about the pipe has the same beginning, so the wait looks for the file's name as
    // well.
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text().startsWith("Die Datei ließ sich nicht lesen: lang.csv"); }));
    EXPECT_EQ(host->karte()->text(), "Die Datei ließ sich nicht lesen: lang.csv (Die Tabelle hat mehr als 250000 Zeilen.)");
    EXPECT_EQ(prod().checklists.size(), 1);
}

TEST_F(Checklisten, HakenGehenInDieSitzung) {
    Production p;
    p.fixtures = {fixture("f1", "PAR 1", "Zug 1"), fixture("f2", "PAR 2", "Zug 1")};
    Checklist liste("Aufbau");
    liste.items << ChecklistItem("Kabel");
    p.checklists << liste;
    bauen(p);
    SyncService host;
    host.startHost(QStringLiteral("4711"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, 0);
    ASSERT_TRUE(host.isHost);
    sitzungVerdrahten(host, *zustand);
    screen->setSitzung(&host);
    RohClient roh(host.port);
    ASSERT_TRUE(roh.warteOffen());
    roh.hallo(QStringLiteral("roh"), QStringLiteral("4711"));
    // The host counts as a user, so two means that the raw client has been let in. A tick sent
    // earlier might not reach it.
    ASSERT_TRUE(warteBis([&] { return host.users().size() == 2; }));

    const QString item = prod().checklists[0].items[0].id;
    screen->punktUmschalten(liste.id, item);
    ASSERT_TRUE(roh.warteAuf("checklist_toggle"));
    Json m = roh.vom("checklist_toggle")[0];
    EXPECT_EQ(m["checklistId"], liste.id.toStdString());
    EXPECT_EQ(m["itemId"], item.toStdString());
    EXPECT_EQ(m["done"], true);

    klick(finde("geraeteCheckKnopf"));
    const QString check = screen->selectedId();
    klick(finde("check-gruppe-haken-name:par"));
    // A group tick sends one message per row: one from "Kabel" and two from the group make three.
    // The group's messages are therefore at index 1 and 2.
    ASSERT_TRUE(warteBis([&] { return roh.vom("checklist_toggle").size() == 3; }));
    EXPECT_EQ(roh.vom("checklist_toggle")[1]["itemId"], "plan-f1");
    EXPECT_EQ(roh.vom("checklist_toggle")[2]["itemId"], "plan-f2");
    EXPECT_EQ(roh.vom("checklist_toggle")[2]["checklistId"], check.toStdString());

    // A tick from the session is applied here and not sent back.
    roh.sende({{"type", "checklist_toggle"}, {"checklistId", check.toStdString()}, {"itemId", "plan-f1"}, {"done", false}});
    ASSERT_TRUE(warteBis([&] { return !ops::_checkliste(*zustand, check)->items[0].done; }));
    // Leaves time for an echo to arrive, which would raise the count to four.
    QTest::qWait(50);
    EXPECT_EQ(roh.vom("checklist_toggle").size(), 3);
    // The service is a local of this test and dies before the screen does in TearDown, so the
    // screen has to let go of it first.
    screen->setSitzung(nullptr);
    host.stop();
}

// The tab as a page of the real main window: the tour finds its anchor inside it, and the request
// for the department tab really switches.
TEST(ChecklistenImProgramm, TourAnkerUndGewerk) {
    QTemporaryDir ordner;
    AppState s(ordner.filePath("daten"));
    s.init();
    s.appLocale = "de";
    setzeSprache("de");
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    l->setContentsMargins(0, 0, 0, 0);
    auto* shell = new MainShell(s, &fenster);
    l->addWidget(shell);
    new HinweisHost(&fenster);
    // The splash is taken away first, so that the page can be seen and clicked.
    shell->splashWeg();
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    auto* screen = qobject_cast<ChecklistenScreen*>(shell->seite(tabs::checklisten));
    ASSERT_TRUE(screen);
    shell->_switchTab(tabs::checklisten);
    // Waits for both, because a tab can already be the current one before its page is visible.
    ASSERT_TRUE(warteBis([&] { return shell->sichtbarerTab() == tabs::checklisten && screen->isVisible(); }));
    QWidget* anker = tourAnchor("checklistTpl")->element();
    ASSERT_TRUE(anker);
    EXPECT_TRUE(screen->isAncestorOf(anker));
    // Widgets made while their window shows appear on the next turn of the event loop.
    EXPECT_TRUE(warteBis([] { return !tourAnchor("checklistTpl")->globalerRahmen().isEmpty(); }));
    auto* knopf = screen->findChild<QPushButton*>("geraeteImGewerk");
    QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
    ASSERT_TRUE(warteBis([&] { return shell->sichtbarerTab() == tabs::gewerk; }));
    // The window's contents refer to s, so they go before dispose(). Deleting the shell also takes
    // it off its parent, so fenster does not delete it again.
    delete shell;
    s.dispose();
}

}  // namespace
}  // namespace kulisso::test
