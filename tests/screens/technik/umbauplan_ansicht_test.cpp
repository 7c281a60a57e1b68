// The set-change plan against a real state: entries and their pick, the card of a bare
// stage cue, the planned-time and task cells key by key (a text that is no time changes
// nothing and gives way when left), persons, conflicts in any spelling of a name, the run
// sheets and a new change through the dialog.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/technik/umbauplan_ansicht.h"
#include "screens/technik/technik_fenster.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class UmbauplanAnsichtTest : public kulisso::test::TechnikFensterTest<_UmbauplanView> {
protected:
    void SetUp() override {
        TechnikFensterTest::SetUp();
        Production* p = state->currentProduction();
        Scene s;
        s.title = "Wald: Nacht";
        Cue t;
        t.gewerk = "technik";
        t.num = "1";
        t.title = "Wald auf";
        s.cues = {t};
        Scene s2;
        s2.title = "Schloss";
        p->scenes = {s, s2};
        Contact ben;
        ben.gewerk = "technik";
        ben.name = " Ben ";
        Contact licht;
        licht.gewerk = "licht";
        licht.name = "Lea";
        Contact ohne;
        ohne.name = "Ida";
        p->contacts = {ben, licht, ohne};
        state->notifyListeners();
    }
    const Cue& cue() { return p().scenes[0].cues[0]; }
    template <class T = QWidget>
    T* finden(const QString& name) const {
        return ansicht->findChild<T*>(name);
    }
    _Cell* zelle(const QString& name) const { return finden<_Cell>(name); }
    void klicken(const QString& name) {
        QWidget* w = finden(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const Umbau& umbau() { return p().umbauten.first(); }

};

TEST_F(UmbauplanAnsichtTest, OhneTechnikCuesNurDieZeile) {
    p().scenes[0].cues.clear();
    state->notifyListeners();
    zeigen();
    auto* zeile = finden<QLabel>("umbau-keine-cues");
    ASSERT_NE(zeile, nullptr);
    EXPECT_TRUE(zeile->isVisible());
    EXPECT_EQ(zeile->text(), u"Noch keine Technik-Cues. Leg mit „Neuer Umbau“ den ersten an.");
    EXPECT_FALSE(ansicht->karte()->isVisible());
    EXPECT_FALSE(finden("umbau-wahl")->isVisible());
}

// A bare stage cue: "offen" chosen, nothing more; a kind or a task makes its change.
TEST_F(UmbauplanAnsichtTest, KarteEinesCuesOhneUmbau) {
    zeigen();
    EXPECT_EQ(ansicht->gewaehlt(), "umbau-cue-" + cue().id);
    ASSERT_TRUE(ansicht->karte()->isVisible());
    auto* offen = finden<QPushButton>("umbau-art-" + cue().id + "-offen");
    ASSERT_NE(offen, nullptr);
    EXPECT_TRUE(offen->isChecked());
    EXPECT_TRUE(p().umbauten.isEmpty());  // showing the card makes nothing
    klicken("umbau-art-" + cue().id + "-pause");
    ASSERT_EQ(p().umbauten.size(), 1);
    EXPECT_EQ(umbau().art, u"pause");
    EXPECT_EQ(umbau().cueId, cue().id);

    klicken("aufgabe-neu");
    ASSERT_EQ(umbau().aufgaben.size(), 1);
    EXPECT_EQ(umbau().aufgaben[0].start, 0);
    EXPECT_EQ(umbau().aufgaben[0].cue, u"T1");
    const QString erste = umbau().aufgaben[0].id;
    eintragen(zelle("aufgabe-dauer-" + erste), "20");
    EXPECT_EQ(umbau().aufgaben[0].dauer, 20);
    klicken("aufgabe-neu");
    ASSERT_EQ(umbau().aufgaben.size(), 2);
    EXPECT_EQ(umbau().aufgaben[1].start, 20);
    ASSERT_NE(finden("umbau-balken-" + umbau().id), nullptr);
    EXPECT_TRUE(finden("umbau-balken-" + umbau().id)->isVisible());
}

// The planned time lives on the cue; typed key by key, it is stored when its edit ends
// ("1" on the way to "1:30" is no time), and only what reads as a time counts.
TEST_F(UmbauplanAnsichtTest, GeplanteZeitTasteFuerTaste) {
    zeigen();
    _Cell* soll = zelle("umbau-soll");
    ASSERT_NE(soll, nullptr);
    soll->zeile()->setFocus();
    for (const char* taste : {"1", ":", "3", "0"}) {
        QTest::keyClicks(soll->zeile(), QString::fromLatin1(taste));
        EXPECT_FALSE(cue().props.contains("dauer")) << taste;
    }
    QTest::keyClick(soll->zeile(), Qt::Key_Return);
    EXPECT_EQ(cue().props.value("dauer"), u"90");
    // "1:300" and "1:30a" are no times: nothing changes when they end an edit.
    soll = zelle("umbau-soll");
    QTest::keyClick(soll->zeile(), Qt::Key_0);
    QTest::keyClick(soll->zeile(), Qt::Key_Return);
    EXPECT_EQ(cue().props.value("dauer"), u"90");
    soll = zelle("umbau-soll");
    QTest::keyClick(soll->zeile(), Qt::Key_Backspace);
    QTest::keyClick(soll->zeile(), Qt::Key_A);
    QTest::keyClick(soll->zeile(), Qt::Key_Return);
    EXPECT_EQ(cue().props.value("dauer"), u"90");
    EXPECT_EQ(soll->text(), u"1:30a");
    // Left with a text that is no time, the cell shows the stored one.
    finden<QPushButton>("umbau-art-" + cue().id + "-offen")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(zelle("umbau-soll")->text(), u"1:30");
    eintragen(zelle("umbau-soll"), "");
    EXPECT_FALSE(cue().props.contains("dauer"));
}

TEST_F(UmbauplanAnsichtTest, AufgabenZellenUndPersonen) {
    zeigen();
    klicken("aufgabe-neu");
    const QString id = umbau().aufgaben[0].id;
    EXPECT_EQ(zelle("aufgabe-start-" + id)->text(), u"0");
    EXPECT_EQ(zelle("aufgabe-dauer-" + id)->text(), u"");
    tasten(zelle("aufgabe-dauer-" + id), "1:30");
    EXPECT_EQ(umbau().aufgaben[0].dauer, std::nullopt);  // stored when the edit ends
    QTest::keyClick(zelle("aufgabe-dauer-" + id)->zeile(), Qt::Key_Return);
    EXPECT_EQ(umbau().aufgaben[0].dauer, 90);
    EXPECT_TRUE(finden("umbau-balken-" + umbau().id)->isVisible());
    QTest::keyClick(zelle("aufgabe-dauer-" + id)->zeile(), Qt::Key_X);
    QTest::keyClick(zelle("aufgabe-dauer-" + id)->zeile(), Qt::Key_Return);
    EXPECT_EQ(umbau().aufgaben[0].dauer, 90);
    zelle("aufgabe-was-" + id)->zeile()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(zelle("aufgabe-dauer-" + id)->text(), u"1:30");
    eintragen(zelle("aufgabe-dauer-" + id), "");
    EXPECT_EQ(umbau().aufgaben[0].dauer, std::nullopt);
    tasten(zelle("aufgabe-start-" + id), "45");
    EXPECT_EQ(umbau().aufgaben[0].start, 0);
    // Another row's cell clicked: the edit ends there and is kept.
    QTest::mouseClick(zelle("aufgabe-was-" + id)->zeile(), Qt::LeftButton);
    EXPECT_EQ(umbau().aufgaben[0].start, 45);
    eintragen(zelle("aufgabe-start-" + id), "");
    EXPECT_EQ(umbau().aufgaben[0].start, 0);
    tasten(zelle("aufgabe-was-" + id), "Baum");
    EXPECT_EQ(umbau().aufgaben[0].was, u"Baum");
    EXPECT_TRUE(umbau().aufgaben[0].vonHand);

    // The picker offers the stage crew's contacts and those without a department.
    auto* person = finden<QToolButton>("aufgabe-person-" + id);
    ASSERT_NE(person, nullptr);
    emit person->menu()->aboutToShow();
    QStringList namen;
    for (QAction* a : person->menu()->actions()) namen << a->text();
    EXPECT_EQ(namen, (QStringList{"Ben", "Ida"}));
    person->menu()->actions()[0]->trigger();
    EXPECT_EQ(umbau().aufgaben[0].wer, u"Ben");
    tasten(zelle("aufgabe-wer-" + id), "ben");
    emit person->menu()->aboutToShow();
    person->menu()->actions()[0]->trigger();
    EXPECT_EQ(umbau().aufgaben[0].wer, u"ben");  // the same person in other letters: nothing added
    emit person->menu()->aboutToShow();
    person->menu()->actions()[1]->trigger();
    EXPECT_EQ(umbau().aufgaben[0].wer, u"ben, Ida");
}

// "Ben" and "ben" with overlapping tasks are one person in conflict: red marks, one run
// sheet; the per-person mode goes off with a tap on an entry.
TEST_F(UmbauplanAnsichtTest, KonfliktUndLaufzettel) {
    Umbau u;
    u.cueId = cue().id;
    UmbauAufgabe a;
    a.was = "Baum";
    a.wer = "Ben";
    a.dauer = 20;
    UmbauAufgabe b;
    b.was = "Bank";
    b.wer = "ben";
    b.start = 10;
    b.dauer = 20;
    u.aufgaben = {a, b};
    p().umbauten = {u};
    state->notifyListeners();
    zeigen();
    for (const UmbauAufgabe& x : {a, b}) {
        auto* marke = finden<QLabel>("aufgabe-gleichzeitig-" + x.id);
        ASSERT_NE(marke, nullptr);
        EXPECT_FALSE(marke->text().isEmpty()) << x.was.toStdString();
    }
    klicken("umbau-je-person");
    EXPECT_TRUE(ansicht->jePerson());
    EXPECT_TRUE(warteBis([&] { return finden("laufzettel-Ben") && finden("laufzettel-Ben")->isVisible(); }));
    EXPECT_EQ(finden("laufzettel-ben"), nullptr);
    QWidget* eintrag = ansicht->liste()->zeile(0, "umbau-cue-" + cue().id);
    ASSERT_NE(eintrag, nullptr);
    QTest::mouseClick(eintrag, Qt::LeftButton);
    EXPECT_TRUE(warteBis([&] { return !ansicht->jePerson(); }));
    EXPECT_TRUE(ansicht->karte()->isVisible());
}

// "Neuer Umbau" with an empty title: a stage cue "Umbau" as the scene's last cue, with
// its change, picked.
TEST_F(UmbauplanAnsichtTest, NeuerUmbauUeberDenDialog) {
    zeigen();
    QTest::mouseClick(finden("umbau-neu"), Qt::LeftButton);
    QDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<QDialog*>(w); x && x->isVisible() && x->objectName() == u"umbau-neu") d = x;
        return d != nullptr;
    }));
    auto* szene = d->findChild<QComboBox*>("umbau-neu-szene");
    ASSERT_NE(szene, nullptr);
    EXPECT_EQ(szene->currentData().toString(), p().scenes[0].id);  // the picked entry's scene
    szene->setCurrentIndex(1);
    QTest::mouseClick(d->findChild<QPushButton*>("umbau-neu-fertig"), Qt::LeftButton);
    ASSERT_EQ(p().scenes[1].cues.size(), 1);
    const Cue& neu = p().scenes[1].cues[0];
    EXPECT_EQ(neu.title, u"Umbau");
    EXPECT_EQ(neu.gewerk, u"technik");
    EXPECT_TRUE(warteBis([&] { return ansicht->gewaehlt() == "umbau-cue-" + neu.id; }));
}

// The stage set row: a text without ground plans; with them, the after picture's menu
// writes the cue's ground plan, and "Wie vorher" the empty id.
TEST_F(UmbauplanAnsichtTest, GrundbuehnenVorherUndNachher) {
    zeigen();
    auto* keine = finden<QLabel>("umbau-gb-keine");
    ASSERT_NE(keine, nullptr);
    EXPECT_TRUE(keine->text().startsWith(u"Noch keine Grundbühnen."));

    Grundbuehne wald;
    wald.name = "Wald";
    Grundbuehne schloss;
    schloss.name = "Schloss";
    p().grundbuehnen = {wald, schloss};
    p().scenes[0].gbId = wald.id;
    state->notifyListeners();
    QCoreApplication::processEvents();
    auto* nachher = finden<QToolButton>("umbau-gb-nachher");
    ASSERT_NE(nachher, nullptr);
    ASSERT_NE(nachher->menu(), nullptr);
    const QList<QAction*> punkte = nachher->menu()->actions();
    ASSERT_EQ(punkte.size(), 3);
    EXPECT_EQ(punkte[0]->text(), u"Wie vorher, keine neue Grundbühne");
    punkte[2]->trigger();
    EXPECT_EQ(cue().gbId, schloss.id);
    QCoreApplication::processEvents();
    EXPECT_EQ(finden<QLabel>("umbau-gb-nachher-name")->text(), u"Schloss ▾");
    finden<QToolButton>("umbau-gb-nachher")->menu()->actions()[0]->trigger();
    EXPECT_EQ(cue().gbId, u"");
}

// The task table scrolls sideways in a card narrower than 980 and fits from 980 on.
TEST_F(UmbauplanAnsichtTest, AufgabenTabelleAb980) {
    zeigen();
    klicken("aufgabe-neu");
    auto* quer = finden<QScrollArea>("umbau-tabelle");
    ASSERT_NE(quer, nullptr);
    for (const auto& [breite, scrollt] : {std::pair{979, true}, std::pair{980, false}}) {
        ansicht->karte()->setFixedWidth(breite);
        QCoreApplication::processEvents();
        EXPECT_EQ(quer->horizontalScrollBar()->maximum() > 0, scrollt) << breite;
    }
}

// Below 900 the chooser stands for the list; from 900 on the list stands beside the card.
TEST_F(UmbauplanAnsichtTest, SchmalMitWahlBreitMitListe) {
    for (const auto& [breite, breit] : {std::pair{899, false}, std::pair{900, true}}) {
        zeigen(breite);
        EXPECT_EQ(ansicht->liste()->isVisible(), breit) << breite;
        EXPECT_EQ(finden("umbau-wahl")->isVisible(), !breit) << breite;
        EXPECT_TRUE(ansicht->karte()->isVisible()) << breite;
    }
}

// The narrow layout: the chooser, in the scrolling column with the head, opens a list of
// the entries 280 to 420 wide and at most 520 high, titles bold where the change has tasks
// and grey otherwise; a pick shows that entry.
TEST_F(UmbauplanAnsichtTest, SchmaleWahlUndKopfImBlatt) {
    for (int i = 2; i <= 40; ++i) {
        Cue t;
        t.gewerk = "technik";
        t.num = QString::number(i);
        t.title = QStringLiteral("Umbau %1").arg(i);
        p().scenes[1].cues << t;
    }
    state->notifyListeners();
    zeigen(700);
    klicken("aufgabe-neu");
    auto* wahl = finden<QWidget>("umbau-wahl");
    ASSERT_NE(wahl, nullptr);
    ASSERT_TRUE(wahl->isVisible());
    // The head and the chooser scroll with the detail.
    auto* blatt = finden<QScrollArea>("umbauplan");
    EXPECT_TRUE(blatt->widget()->isAncestorOf(wahl));
    EXPECT_TRUE(blatt->widget()->isAncestorOf(finden("umbau-neu")));
    QTest::mouseClick(wahl, Qt::LeftButton, {}, wahl->rect().center());
    QListView* liste = nullptr;
    ASSERT_TRUE(warteBis([&] {
        liste = wahl->findChild<QListView*>("umbau-wahl-liste");
        return liste && liste->isVisible();
    }));
    QWidget* menue = liste->window();
    EXPECT_GE(menue->width(), 280);
    EXPECT_LE(menue->width(), 420);
    EXPECT_LE(menue->height(), 520);
    ASSERT_EQ(liste->model()->rowCount(), 40);
    const QModelIndex erste = liste->model()->index(0, 0), zweite = liste->model()->index(1, 0);
    EXPECT_TRUE(erste.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(erste.data().toString().endsWith(u"1 Aufgabe"));
    EXPECT_FALSE(zweite.data(Qt::FontRole).value<QFont>().bold());
    emit liste->clicked(zweite);
    EXPECT_EQ(ansicht->gewaehlt(), zweite.data(Qt::UserRole).toString());
    // Wide again: the head stands above the two columns.
    ansicht->window()->resize(1000, ansicht->window()->height());
    EXPECT_TRUE(warteBis([&] { return !blatt->widget()->isAncestorOf(finden("umbau-neu")); }));
    EXPECT_FALSE(wahl->isVisible());
}

// A fly bar move from the menu: the suggestion as what, "fährt ein" / "flies in" as the
// action, by the language of the moment.
TEST_F(UmbauplanAnsichtTest, ZugfahrtAusDemMenue) {
    Zug z;
    z.name = "Zug 3";
    p().zuege = {z};
    RigItem r;
    r.bar = "Zug 3";
    r.content = "Prospekt";
    p().rigPlan = {r};
    state->notifyListeners();
    zeigen();
    auto* knopf = finden<PillButton>("aufgabe-zug");
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->icon(), ic::swap_vert);
    auto* menu = knopf->findChild<QMenu*>("aufgabe-zug-menue");
    ASSERT_NE(menu, nullptr);
    // A tap opens the menu below the pill.
    QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
    ASSERT_TRUE(warteBis([&] { return menu->isVisible(); }));
    EXPECT_GE(menu->y(), knopf->mapToGlobal(QPoint(0, knopf->height())).y() - 1);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions()[0]->text(), u"Zug 3 · Prospekt");
    menu->hide();
    menu->actions()[0]->trigger();
    ASSERT_EQ(p().umbauten.size(), 1);
    ASSERT_EQ(umbau().aufgaben.size(), 1);
    EXPECT_EQ(umbau().aufgaben[0].was, u"Zug 3 · Prospekt");
    EXPECT_EQ(umbau().aufgaben[0].aktion, u"fährt ein");
}

// The titles of the task table stand over their own cells in both languages: "AB" /
// "AT" over the start, "DAUER" / "LENGTH" over the length, none over another.
TEST_F(UmbauplanAnsichtTest, TabellenKopfStehtUeberSeinenSpalten) {
    zeigen();
    klicken("aufgabe-neu");
    const QString id = umbau().aufgaben[0].id;
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        kulisso::setzeSprache(QString::fromLatin1(sprache));
        QEvent wechsel(QEvent::LanguageChange);
        QApplication::sendEvent(ansicht, &wechsel);
        state->notifyListeners();
        auto* kopf = finden("aufgaben-kopf");
        ASSERT_NE(kopf, nullptr);
        QCoreApplication::processEvents();
        const QList<QLabel*> titel = kopf->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(titel.size(), 7);
        QStringList texte;
        for (QLabel* t : titel) texte << t->text();
        EXPECT_EQ(texte, std::string(sprache) == "de"
                             ? QStringList({"WAS", "AKTION", "VON", "NACH", "WER", "AB", "DAUER"})
                             : QStringList({"WHAT", "ACTION", "FROM", "TO", "WHO", "AT", "LENGTH"}));
        const QStringList felder = {"was", "aktion", "von", "nach", "wer", "start", "dauer"};
        QWidget* tabelle = kopf->parentWidget();
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(texte[i].toStdString());
            QWidget* zelle = finden(QStringLiteral("aufgabe-%1-%2").arg(felder[i], id));
            ASSERT_NE(zelle, nullptr);
            const QRect z(zelle->mapTo(tabelle, QPoint(0, 0)), zelle->size());
            const QRect t(titel[i]->mapTo(tabelle, QPoint(0, 0)), titel[i]->size());
            EXPECT_EQ(t.left(), z.left());
            EXPECT_GE(t.width(), QFontMetrics(titel[i]->font()).horizontalAdvance(texte[i])) << "the title is cut";
            if (i + 1 < 7) EXPECT_LT(t.right(), titel[i + 1]->mapTo(tabelle, QPoint(0, 0)).x()) << "titles overlap";
        }
    }
    kulisso::setzeSprache(QStringLiteral("de"));
}

// A new person typed into WHO and a first length give the chart rows; the task rows
// stay where they were, so the next click lands in the cell the pointer is on.
TEST_F(UmbauplanAnsichtTest, ZeilenBleibenUnterDemZeiger) {
    zeigen();
    klicken("aufgabe-neu");
    klicken("aufgabe-neu");
    const QString erste = umbau().aufgaben[0].id;
    const QString zweite = umbau().aufgaben[1].id;
    const auto ort = [&](const QString& name) {
        QWidget* w = finden(name);
        return w ? w->mapTo(fenster.get(), w->rect().center()) : QPoint(-1, -1);
    };
    const QPoint dauerZwei = ort("aufgabe-dauer-" + zweite);
    tasten(zelle("aufgabe-dauer-" + erste), "30");
    tasten(zelle("aufgabe-wer-" + erste), "Petra");
    QCoreApplication::processEvents();
    ASSERT_TRUE(finden("umbau-balken-" + umbau().id)->isVisible());
    EXPECT_EQ(ort("aufgabe-dauer-" + zweite), dauerZwei);
    // A click where the pointer was, then the length typed.
    QWidget* ziel = fenster->childAt(dauerZwei);
    ASSERT_NE(ziel, nullptr);
    QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(fenster.get(), dauerZwei));
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "40");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(umbau().aufgaben[1].dauer, 40);
    EXPECT_EQ(umbau().aufgaben[0].dauer, 30);
    EXPECT_EQ(umbau().aufgaben[0].wer, u"Petra");
}

// A bar move in the plan and the fly plot are two entries; where they part, the row
// says what the fly plot has, in both languages.
TEST_F(UmbauplanAnsichtTest, ZugfahrtUndZugbuchGleichOderGesagt) {
    Zug z;
    z.name = "1. Zug";
    z.hoehe = 8;
    p().zuege = {z};
    state->notifyListeners();
    zeigen();
    auto* menu = finden<PillButton>("aufgabe-zug")->findChild<QMenu*>("aufgabe-zug-menue");
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions()[0]->trigger();
    const QString id = umbau().aufgaben[0].id;
    ASSERT_EQ(umbau().aufgaben[0].aktion, u"fährt ein");
    const auto marke = [&] { return finden<QLabel>("aufgabe-gleichzeitig-" + id); };
    ASSERT_TRUE(warteBis([&] { return marke() && !marke()->text().isEmpty(); }));
    EXPECT_EQ(marke()->toolTip(),
              u"Das Zugbuch fährt 1. Zug an diesem Cue nicht. Trag die Fahrt dort ein, damit beide dasselbe sagen.");

    // The fly plot has the bar going out at this cue: the other way.
    ZugStand aus;
    aus.cue = cue().id;
    aus.h = 9;
    p().zuege[0].staende = {aus};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return marke() && marke()->toolTip().startsWith(u"Im Zugbuch"); }));
    EXPECT_EQ(marke()->toolTip(), u"Im Zugbuch: 1. Zug auf 9 m. Diese Aufgabe sagt die andere Richtung.");
    kulisso::setzeSprache(QStringLiteral("en"));
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return marke() && marke()->toolTip().startsWith(u"In the fly plot"); }));
    EXPECT_EQ(marke()->toolTip(), u"In the fly plot: 1. Zug out 9 m. This task says the other way.");
    kulisso::setzeSprache(QStringLiteral("de"));

    // Both say in: nothing to tell.
    p().zuege[0].staende[0].h = 4;
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return marke() && marke()->text().isEmpty(); }));
}

}  // namespace
