// The surtitle screen on a real application state and output service, in a shown and
// active window: the keys of the default bindings sent to the screen itself in each
// view, no key while another tab shows or a text field is typed into, the enlarged
// view and its keys, the running order following GO, the tour's view request and the
// title binding that ends with the screen.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "views/programm/tab_tabelle.h"
#include "screens/uebertitel/uebertitel_ausgabe.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/uebertitel_einlesen.h"
#include "screens/uebertitel/uebertitel_fahren.h"
#include "screens/uebertitel/uebertitel_screen.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/entpacken.h"
#include "utils/dateien/speichern.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

constexpr int kUtsWarten = 30000;

QList<UebertitelTitel> utsTitel(int n) {
    QList<UebertitelTitel> l;
    for (int i = 0; i < n; ++i)
        l << UebertitelTitel(QStringLiteral("t%1").arg(i), QStringLiteral("Nr. %1").arg(i / 10), {}, 0, {},
                             {UebertitelStimme(QStringLiteral("Pamina"), std::nullopt,
                                               {QStringLiteral("Zeile %1").arg(i)}, {QStringLiteral("line %1").arg(i)})});
    return l;
}

// What the keys can change on the service.
struct UtsStand {
    int index;
    bool leer;
    bool an;
    bool testbild;
    bool operator==(const UtsStand&) const = default;
};

class UebertitelScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("KulissoTest"));
        QCoreApplication::setApplicationName(QStringLiteral("uebertitel-screen-%1").arg(QCoreApplication::applicationPid()));
        QSettings().clear();
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->appLocale = QStringLiteral("de");
        setzeSprache(s->appLocale);
        s->currentProduction()->uebertitel = utsTitel(200);
        s->currentTab = tabs::uebertitel;
        dienst.emplace(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
        dienst->laden();
    }
    void TearDown() override {
        screen.reset();
        dienst.reset();
        s.reset();
        QSettings().clear();
        setzeSprache(QString());
    }

    void zeigen(_Ansicht ansicht) {
        screen = std::make_unique<UebertitelScreen>(*s, *dienst);
        screen->resize(1400, 900);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get(), kUtsWarten));
        screen->ansichtSetzen(ansicht);
        screen->fokus()->setFocus();
        QApplication::processEvents();
    }
    UtsStand stand() const {
        return {dienst->index(), dienst->leer(), dienst->an(), dienst->testbild(dienst->gewaehlt()->id)};
    }
    UebertitelFahren* fahren() const { return screen->_fahrenSchluessel.data(); }

    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    KanalLeitung leitung;
    std::optional<AusgabeDienst> dienst;
    std::unique_ptr<UebertitelScreen> screen;
};

// ---- Keys per view --------------------------------------------------------------------

struct UtsTastenFall {
    _Ansicht ansicht;
    char taste;
    // "go", "zurueck", "leer", "aus", "testbild", "gross", "suche", or "" for nothing.
    const char* wirkung;
};

std::string utsName(const ::testing::TestParamInfo<UtsTastenFall>& info) {
    static const char* ansichten[] = {"Einlesen", "Bearbeiten", "Ausgabe", "Fahren"};
    const char t = info.param.taste;
    const std::string taste = t == ' ' ? "Leertaste" : t == '<' ? "Links" : t == '/' ? "Schraegstrich" : std::string(1, t);
    return std::string(ansichten[int(info.param.ansicht)]) + "_" + taste;
}

class UebertitelScreenTasten : public UebertitelScreenTest, public ::testing::WithParamInterface<UtsTastenFall> {};

TEST_P(UebertitelScreenTasten, DefaultBindingActsOnlyInItsViews) {
    const UtsTastenFall& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(zeigen(f.ansicht));
    dienst->springe(1);
    const UtsStand vorher = stand();
    if (f.taste == '<') QTest::keyClick(screen.get(), Qt::Key_Left);
    else if (f.taste == ' ') QTest::keyClick(screen.get(), Qt::Key_Space);
    else QTest::keyClick(screen.get(), f.taste);
    QApplication::processEvents();

    UtsStand erwartet = vorher;
    const QString w = QString::fromLatin1(f.wirkung);
    if (w == "go") erwartet.index = 2;
    if (w == "zurueck") erwartet.index = 0;
    if (w == "leer") erwartet.leer = true;
    if (w == "aus") erwartet.an = false;
    if (w == "testbild") erwartet.testbild = true;
    EXPECT_EQ(stand(), erwartet);
    const bool gross = fahren() && fahren()->vollbild();
    EXPECT_EQ(gross, w == "gross");
    const bool suche = fahren() && fahren()->suchFeld()->hasFocus();
    EXPECT_EQ(suche, w == "suche");
    if (gross) {
        // Escape closes the enlarged view.
        QPointer<QWidget> v = fahren()->vollbild();
        QTest::keyClick(v.data(), Qt::Key_Escape);
        EXPECT_TRUE(warteBis([&] { return v.isNull(); }));
    }
}

std::vector<UtsTastenFall> utsTastenFaelle() {
    const std::pair<char, const char*> tasten[] = {{' ', "go"},      {'<', "zurueck"}, {'b', "leer"}, {'a', "aus"},
                                                   {'t', "testbild"}, {'f', "gross"},   {'/', "suche"}};
    std::vector<UtsTastenFall> r;
    for (_Ansicht a : {_Ansicht::einlesen, _Ansicht::bearbeiten, _Ansicht::ausgabe, _Ansicht::fahren})
        for (const auto& [taste, wirkung] : tasten) {
            const bool mitTasten = a == _Ansicht::ausgabe || a == _Ansicht::fahren;
            const bool nurFahren = QByteArray(wirkung) == "gross" || QByteArray(wirkung) == "suche";
            const bool wirkt = mitTasten && (!nurFahren || a == _Ansicht::fahren);
            r.push_back({a, taste, wirkt ? wirkung : ""});
        }
    return r;
}

INSTANTIATE_TEST_SUITE_P(Ansichten, UebertitelScreenTasten, ::testing::ValuesIn(utsTastenFaelle()), utsName);

TEST_F(UebertitelScreenTest, NoKeyWhileAnotherTabShowsOrATextFieldHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    dienst->springe(3);
    const UtsStand vorher = stand();

    // Another tab is the visible one, though the screen still has the focus.
    s->setCurrentTab(tabs::planer);
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Left, Qt::Key_B, Qt::Key_A, Qt::Key_T}) QTest::keyClick(screen.get(), k);
    QTest::keyClick(screen.get(), 'f');
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(fahren()->vollbild(), nullptr);

    // Back on the surtitle tab: a held key (auto-repeat) repeats nothing.
    s->setCurrentTab(tabs::uebertitel);
    QTest::keyPress(screen.get(), Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent wiederholt(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(screen.get(), &wiederholt);
    }
    QTest::keyRelease(screen.get(), Qt::Key_Space);
    EXPECT_EQ(dienst->index(), vorher.index + 1);
    dienst->springe(vorher.index);

    // With the search field typed into: space is a blank there.
    s->setCurrentTab(tabs::uebertitel);
    fahren()->sucheFokussieren();
    ASSERT_TRUE(warteBis([&] { return fahren()->suchFeld()->hasFocus(); }));
    QTest::keyClicks(fahren()->suchFeld(), QStringLiteral("zeile 1"));
    QTest::keyClick(screen.get(), Qt::Key_Space);
    QTest::keyClick(screen.get(), Qt::Key_B);
    EXPECT_EQ(stand(), vorher);

    // Escape leaves the field and clears it; the keys work again.
    QTest::keyClick(fahren()->suchFeld(), Qt::Key_Escape);
    EXPECT_TRUE(fahren()->suchFeld()->text().isEmpty());
    EXPECT_TRUE(fahren()->_suchbegriff.isEmpty());
    EXPECT_FALSE(fahren()->suchFeld()->hasFocus());
    QTest::keyClick(screen.get(), Qt::Key_Space);
    EXPECT_EQ(dienst->index(), vorher.index + 1);
}

TEST_F(UebertitelScreenTest, AClickTakesTheKeysBackButNotFromATextField) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    UebertitelFahren* f = fahren();
    QWidget* buehne = f->standZeile()->parentWidget();
    // A click on the stage view while nothing of the screen holds the keys.
    screen->fokus()->clearFocus();
    QTest::mouseClick(buehne, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(screen->fokus()->hasFocus());
    // Not from a field being typed into.
    f->sucheFokussieren();
    ASSERT_TRUE(warteBis([&] { return f->suchFeld()->hasFocus(); }));
    QTest::mouseClick(buehne, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f->suchFeld()->hasFocus());
    // Leaving the view while its field has the keys gives them back to the screen.
    screen->ansichtSetzen(_Ansicht::ausgabe);
    EXPECT_TRUE(screen->fokus()->hasFocus());
    screen->ansichtSetzen(_Ansicht::fahren);
    f = fahren();
    buehne = f->standZeile()->parentWidget();
    // Nor while another tab shows.
    screen->fokus()->clearFocus();
    s->currentTab = tabs::planer;
    QTest::mouseClick(buehne, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(screen->fokus()->hasFocus());
}

// ---- Enlarged view --------------------------------------------------------------------

TEST_F(UebertitelScreenTest, EnlargedViewTakesTheKeysAndClosesByEscapeOrItsKey) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    dienst->springe(0);
    fahren()->grossZeigen();
    QPointer<QWidget> v = fahren()->vollbild();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isWindow());
    EXPECT_TRUE(v->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(v->screen(), screen->window()->screen());
    EXPECT_TRUE(warteBis([&] { return v->hasFocus(); }));
    EXPECT_EQ(static_cast<_Vollbild*>(v.data())->tastenHinweis(),
              QStringLiteral("Leertaste weiter · B leer · A Ausgabe · ← zurück · Esc schließen"));

    // Sent to the focus widget (the enlarged view holds it): GO, right arrow, back,
    // blank; "t" and "/" do nothing there.
    struct Fall {
        Qt::Key taste;
        int index;
        bool leer;
    };
    const Fall faelle[] = {{Qt::Key_Space, 1, false}, {Qt::Key_Right, 2, false}, {Qt::Key_PageDown, 3, false},
                           {Qt::Key_Left, 2, false},  {Qt::Key_PageUp, 1, false}, {Qt::Key_B, 1, true},
                           {Qt::Key_T, 1, true},      {Qt::Key_Slash, 1, true}};
    for (const Fall& f : faelle) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), f.taste);
        EXPECT_EQ(dienst->index(), f.index) << f.taste;
        EXPECT_EQ(dienst->leer(), f.leer) << f.taste;
    }
    EXPECT_FALSE(dienst->testbild(dienst->gewaehlt()->id));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_A);
    EXPECT_FALSE(dienst->an());
    // While off the picture is switched off like the outputs.
    EXPECT_FALSE(static_cast<_Vollbild*>(v.data())->bild()->daten().an);

    // "f" closes it as well as Escape.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F);
    EXPECT_TRUE(warteBis([&] { return v.isNull(); }));
}

TEST_F(UebertitelScreenTest, EscapeClosesTheEnlargedViewAlsoWhenBound) {
    s->ubKeys.insert(QStringLiteral("go"), QStringLiteral("escape"));
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    fahren()->grossZeigen();
    QPointer<QWidget> v = fahren()->vollbild();
    ASSERT_TRUE(v);
    const int vorher = dienst->index();
    QTest::keyClick(v.data(), Qt::Key_Escape);
    EXPECT_TRUE(warteBis([&] { return v.isNull(); }));
    EXPECT_EQ(dienst->index(), vorher);
}

// ---- Running order --------------------------------------------------------------------

TEST_F(UebertitelScreenTest, RunningOrderFollowsGoButNotWhileSearching) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    _Ablauf* ablauf = fahren()->ablauf();
    QScrollBar* leiste = ablauf->verticalScrollBar();
    const int sicht = ablauf->viewport()->height();
    ASSERT_GT(sicht, 3 * _Ablauf::kZeile);
    auto sichtbar = [&](int p) {
        const int oben = p * _Ablauf::kZeile;
        return oben >= leiste->value() && oben + _Ablauf::kZeile <= leiste->value() + sicht;
    };
    // Before the first title nothing scrolls.
    EXPECT_EQ(dienst->index(), -1);
    EXPECT_EQ(leiste->value(), 0);

    const int ziel = sicht / _Ablauf::kZeile + 5;  // well below the first screenful
    for (int i = 0; i <= ziel; ++i) QTest::keyClick(screen.get(), Qt::Key_Space);
    ASSERT_EQ(dienst->index(), ziel);
    EXPECT_TRUE(warteBis([&] { return leiste->value() > 0 && sichtbar(ziel); }));
    // A row already fully in view does not move the list.
    const int stehen = leiste->value();
    QTest::keyClick(screen.get(), Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_EQ(leiste->value(), stehen);

    // A click on a row jumps there (the list may stand between two rows).
    const int zeile = 2;
    const int y = zeile * _Ablauf::kZeile + 10;
    QTest::mouseClick(ablauf->viewport(), Qt::LeftButton, {}, QPoint(60, y));
    EXPECT_EQ(dienst->index(), (leiste->value() + y) / _Ablauf::kZeile);

    // With a search typed (also right after a jump whose scroll is still pending), a
    // jump far away leaves the list where it is.
    fahren()->suchFeld()->setText(QStringLiteral("pamina"));
    ASSERT_EQ(ablauf->treffer().size(), 200);
    screen->fokus()->setFocus();
    const int mitSuche = leiste->value();
    dienst->springe(190);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(leiste->value(), mitSuche);
}

TEST_F(UebertitelScreenTest, SearchFindsByNumberRoleAndEitherLanguage) {
    s->currentProduction()->uebertitel = {
        UebertitelTitel(QStringLiteral("a"), QStringLiteral("Nr. 7 Arie"), {}, 0, {},
                        {UebertitelStimme(QStringLiteral("Sarastro"), std::nullopt, {QStringLiteral("In {{#FF0000:diesen}} heil'gen")},
                                          {QStringLiteral("Within these holy halls")})}),
        UebertitelTitel(QStringLiteral("b"), {}, {}, 0, QStringLiteral("Pause"), {}),
    };
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    const std::pair<QString, QList<int>> faelle[] = {
        {QStringLiteral("nr. 7"), {0}}, {QStringLiteral("SARASTRO"), {0}}, {QStringLiteral("diesen heil"), {0}},
        {QStringLiteral("holy"), {0}},  {QStringLiteral("pause"), {1}},    {QStringLiteral("nichts"), {}},
        {QStringLiteral("  "), {0, 1}}};
    for (const auto& [suche, treffer] : faelle) {
        fahren()->suchFeld()->setText(suche);
        EXPECT_EQ(fahren()->ablauf()->treffer(), treffer) << suche.toStdString();
    }
    // Enter with no hit does nothing; with hits it jumps to the first.
    fahren()->suchFeld()->setText(QStringLiteral("nichts"));
    QTest::keyClick(fahren()->suchFeld(), Qt::Key_Return);
    EXPECT_EQ(dienst->index(), -1);
    fahren()->suchFeld()->setText(QStringLiteral("pause"));
    QTest::keyClick(fahren()->suchFeld(), Qt::Key_Return);
    EXPECT_EQ(dienst->index(), 1);
    EXPECT_EQ(fahren()->suchFeld()->text(), QStringLiteral("pause"));
    // A title of empty voices is listed by its note.
    EXPECT_EQ(_kurztext(s->currentProduction()->uebertitel[1], screen.get()), QStringLiteral("Pause"));
}

// ---- Stage view -----------------------------------------------------------------------

TEST_F(UebertitelScreenTest, StageViewFollowsBlankOutputAndTheKeyBindings) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    UebertitelFahren* f = fahren();
    EXPECT_EQ(f->standZeile()->text(), QStringLiteral("Vor dem ersten Titel"));
    EXPECT_EQ(f->naechsterText()->text(), QStringLiteral("Zeile 0"));
    dienst->springe(199);
    EXPECT_EQ(f->standZeile()->rechts(), QStringLiteral("Titel 200 von 200"));
    EXPECT_EQ(f->naechsterText()->text(), QStringLiteral("Ende der Übertitel"));

    dienst->leerUmschalten();
    EXPECT_TRUE(f->beamer()->leer());
    EXPECT_TRUE(f->knoepfe()[1]->aktiv());
    EXPECT_TRUE(f->standZeile()->text().startsWith(QStringLiteral("Ü 200")));
    EXPECT_EQ(f->ablauf()->zeilenNummer(199), QStringLiteral("Ü 200"));
    dienst->ausgabeUmschalten();
    EXPECT_EQ(f->standZeile()->pille(), QStringLiteral("OHNE AUSGABE"));
    EXPECT_EQ(f->knoepfe()[3]->label(), QStringLiteral("Rausgeben"));
    EXPECT_TRUE(f->knoepfe()[3]->aktiv());

    // Key labels follow a changed binding without reopening; a narrow view shows none.
    EXPECT_EQ(f->knoepfe()[2]->taste(), QStringLiteral("Leertaste"));
    s->setUebertitelTaste(QStringLiteral("go"), QStringLiteral("enter"));
    EXPECT_NE(f->knoepfe()[2]->taste(), QStringLiteral("Leertaste"));
    EXPECT_FALSE(f->knoepfe()[2]->kompakt());
    screen->resize(700, 900);
    EXPECT_TRUE(warteBis([&] { return f->knoepfe()[2]->kompakt(); }));
}

TEST_F(UebertitelScreenTest, EnglishTextsAfterALanguageSwitch) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    setzeSprache(QStringLiteral("en"));
    // As the root view does: to the window, which hands it on to every child.
    QEvent wechsel(QEvent::LanguageChange);
    QApplication::sendEvent(screen.get(), &wechsel);
    UebertitelFahren* f = fahren();
    ASSERT_TRUE(warteBis([&] { return f->standZeile()->text() == QStringLiteral("Before the first title"); }));
    EXPECT_EQ(f->knoepfe()[0]->label(), QStringLiteral("Back"));
    EXPECT_EQ(f->knoepfe()[2]->taste(), QStringLiteral("Space"));
    EXPECT_EQ(f->suchFeld()->placeholderText(), QStringLiteral("Search, key /"));
    f->suchFeld()->setText(QStringLiteral("zeile"));
    EXPECT_EQ(f->trefferText()->text(), QStringLiteral("Matches: 200, Enter jumps to the first"));
    dienst->springe(0);
    EXPECT_EQ(f->standZeile()->text(), QStringLiteral("S 1 · Nr. 0"));
    EXPECT_EQ(f->standZeile()->rechts(), QStringLiteral("Title 1 of 200"));
    // The running order below numbers its rows as the status line does.
    EXPECT_EQ(f->ablauf()->zeilenNummer(0), QStringLiteral("S 1"));
}

// ---- Screen ---------------------------------------------------------------------------

TEST_F(UebertitelScreenTest, TourRequestOpensItsViewOnce) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::ausgabe));
    const std::pair<QString, _Ansicht> faelle[] = {{QStringLiteral("fahren"), _Ansicht::fahren},
                                                   {QStringLiteral("bearbeiten"), _Ansicht::bearbeiten},
                                                   {QStringLiteral("fahren"), _Ansicht::fahren},
                                                   {QStringLiteral("unbekannt"), _Ansicht::bearbeiten}};
    for (const auto& [wunsch, ansicht] : faelle) {
        s->tourSetUebertitelAnsicht(wunsch);
        EXPECT_TRUE(warteBis([&] { return !s->tourUebertitelAnsicht.has_value(); }));
        EXPECT_EQ(screen->_ansicht, ansicht) << wunsch.toStdString();
    }
    // The runner is made anew each time it shows.
    screen->ansichtSetzen(_Ansicht::fahren);
    EXPECT_NE(fahren(), nullptr);
    screen->ansichtSetzen(_Ansicht::ausgabe);
    EXPECT_TRUE(warteBis([&] { return fahren() == nullptr; }));
}

TEST_F(UebertitelScreenTest, ImportAndSecondLanguageHintOpenTheEditor) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::einlesen));
    auto editor = [&] { return screen->findChild<UebertitelBearbeiten*>(); };
    // An import without second-language lines: the editor, second language hidden.
    auto* einlesen = screen->findChild<UebertitelEinlesen*>();
    ASSERT_NE(einlesen, nullptr);
    emit einlesen->angelegt(false);
    ASSERT_TRUE(warteBis([&] { return screen->_ansicht == _Ansicht::bearbeiten && editor(); }));
    EXPECT_FALSE(editor()->_zweite);
    // With them: shown, and a later import without them does not hide them again.
    for (bool zweite : {true, false}) {
        screen->ansichtSetzen(_Ansicht::einlesen);
        einlesen = screen->findChild<UebertitelEinlesen*>();
        ASSERT_NE(einlesen, nullptr);
        emit einlesen->angelegt(zweite);
        ASSERT_TRUE(warteBis([&] { return screen->_ansicht == _Ansicht::bearbeiten && editor(); }));
        EXPECT_TRUE(screen->_zweiteZeigen);
        EXPECT_TRUE(editor()->_zweite);
    }
    // The settings panel's hint opens the editor with the second language as well; the
    // output view is kept for the next visit.
    screen->ansichtSetzen(_Ansicht::ausgabe);
    auto* ausgabe = screen->findChild<UebertitelAusgabe*>();
    ASSERT_NE(ausgabe, nullptr);
    emit ausgabe->zuBearbeiten();
    EXPECT_EQ(screen->_ansicht, _Ansicht::bearbeiten);
    screen->ansichtSetzen(_Ansicht::ausgabe);
    EXPECT_EQ(screen->findChild<UebertitelAusgabe*>(), ausgabe);
}

TEST_F(UebertitelScreenTest, HeaderTabsAndSwitchesFollowTheService) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::ausgabe));
    ASSERT_EQ(screen->ausgangReiter().size(), 1);
    // A single output has no delete button; with two only the selected one has.
    auto loeschbar = [](QWidget* reiter) {
        for (QWidget* w : reiter->findChildren<QWidget*>())
            if (w->inherits("kulisso::DeleteButton")) return w->isVisibleTo(reiter);
        return false;
    };
    EXPECT_FALSE(loeschbar(screen->ausgangReiter()[0]));
    dienst->ausgangHinzufuegen();
    ASSERT_EQ(screen->ausgangReiter().size(), 2);
    EXPECT_FALSE(loeschbar(screen->ausgangReiter()[0]));
    EXPECT_TRUE(loeschbar(screen->ausgangReiter()[1]));
    // A tap on a tab selects its output.
    const QString erster = dienst->ausgaenge()[0].id;
    QTest::mouseClick(screen->ausgangReiter()[0], Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(dienst->gewaehlt()->id, erster);
    EXPECT_TRUE(loeschbar(screen->ausgangReiter()[0]));
    EXPECT_FALSE(loeschbar(screen->ausgangReiter()[1]));
    // The delete button of the selected tab removes its output; its tab goes.
    QWidget* knopf = nullptr;
    for (QWidget* w : screen->ausgangReiter()[0]->findChildren<QWidget*>())
        if (w->inherits("kulisso::DeleteButton")) knopf = w;
    ASSERT_NE(knopf, nullptr);
    QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
    ASSERT_TRUE(warteBis([&] { return dienst->ausgaenge().size() == 1; }));
    ASSERT_EQ(screen->ausgangReiter().size(), 1);
    EXPECT_NE(dienst->gewaehlt()->id, erster);
    dienst->ausgangHinzufuegen();

    EXPECT_FALSE(screen->testbildSchalter()->aktiv());
    QTest::keyClick(screen.get(), Qt::Key_T);
    EXPECT_TRUE(screen->testbildSchalter()->aktiv());
    EXPECT_EQ(screen->ausgabeSchalter()->label(), QStringLiteral("Ausgabe an"));
    QTest::keyClick(screen.get(), Qt::Key_A);
    EXPECT_EQ(screen->ausgabeSchalter()->label(), QStringLiteral("Ausgabe aus"));
    EXPECT_TRUE(screen->ausgabeSchalter()->aktiv());

    // The other views show the counter instead.
    EXPECT_FALSE(screen->zaehler()->isVisible());
    screen->ansichtSetzen(_Ansicht::bearbeiten);
    EXPECT_TRUE(screen->zaehler()->isVisible());
    EXPECT_FALSE(screen->testbildSchalter()->isVisible());
}

// A .docx of a heading and four paragraphs imported into a production without titles
// gives one title of five lines; at two lines per title the editor marks it and the
// header shows the warning chip. The chips' bar had kept the height of the empty row
// (0), so the chips came in out of sight.
TEST_F(UebertitelScreenTest, ZuLangerTitelNachDemImportMarkiert) {
    s->currentProduction()->uebertitel.clear();
    s->notifyListeners();
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::einlesen));
    EXPECT_EQ(screen->zaehler()->height(), 0);
    auto* einlesen = screen->findChild<UebertitelEinlesen*>();
    ASSERT_NE(einlesen, nullptr);
    for (_QuellenKarte* k : einlesen->quellenKarten())
        if (k->quelle() == EinleseQuelle::dokument) k->tippen();
    QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                     "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Erster Akt</w:t></w:r></w:p>";
    for (const char* absatz : {"Der Vorhang hebt sich.", "Anna steht am Fenster.", "Paul tritt ein.", "Beide schweigen."})
        xml += QByteArray("<w:p><w:r><w:t>") + absatz + "</w:t></w:r></w:p>";
    xml += "</w:body></w:document>";
    const QString pfad = ordner.filePath(QStringLiteral("stueck.docx"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zipPacken({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")}, {QStringLiteral("word/document.xml"), xml}}));
    }
    DateiDialoge dialoge;
    dialoge.oeffnen = [pfad](const OeffnenAnfrage&) { return std::optional<QString>(pfad); };
    setDateiDialoge(dialoge);
    einlesen->dateiKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return einlesen->_ergebnis.has_value() && !einlesen->rechnenAusstehend(); }));
    dateiDialogeZuruecksetzen();
    einlesen->anlegenKnopf()->click();
    const QList<UebertitelTitel> titel = s->currentProduction()->uebertitel;
    ASSERT_EQ(titel.size(), 1);
    ASSERT_EQ(titel[0].stimmen().size(), 1);
    EXPECT_EQ(titel[0].stimmen()[0].zeilen().size(), 5);

    ASSERT_TRUE(warteBis([&] { return screen->_ansicht == _Ansicht::bearbeiten; }));
    auto* editor = screen->findChild<UebertitelBearbeiten*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(warteBis([&] { return editor->liste()->karte(titel[0].id()) != nullptr; }));
    EXPECT_TRUE(editor->liste()->karte(titel[0].id())->zuLang());
    QLabel* warnung = nullptr;
    ASSERT_TRUE(warteBis([&] {
        for (QLabel* l : screen->zaehler()->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("1 mit zu langer Zeile")) warnung = l;
        return warnung && !warnung->visibleRegion().isEmpty();
    })) << "the warning chip is out of sight";
    EXPECT_EQ(warnung->visibleRegion().boundingRect().size(), warnung->size());

    // The marks follow the limit: at five lines per title none, at two again.
    const auto warnChip = [&] {
        for (QLabel* l : screen->zaehler()->findChildren<QLabel*>())
            if (l->text().endsWith(QStringLiteral(" mit zu langer Zeile"))) return true;
        return false;
    };
    AppStateUebertitelOps::uebertitelGrenzenSetzen(*s, 40, 5);
    ASSERT_TRUE(warteBis([&] { return !warnChip(); }));
    ASSERT_TRUE(warteBis([&] { return !editor->liste()->karte(titel[0].id())->zuLang(); }));
    AppStateUebertitelOps::uebertitelGrenzenSetzen(*s, 40, 2);
    ASSERT_TRUE(warteBis([&] { return warnChip() && editor->liste()->karte(titel[0].id())->zuLang(); }));
}

TEST_F(UebertitelScreenTest, TitlesBoundUntilTheScreenGoes) {
    ASSERT_NO_FATAL_FAILURE(zeigen(_Ansicht::fahren));
    dienst->springe(5);
    // An edit that removes titles in front: the service finds its title again.
    s->currentProduction()->uebertitel.removeFirst();
    s->notifyListeners();
    EXPECT_EQ(dienst->index(), 4);
    EXPECT_EQ(dienst->aktuellerTitel()->id(), QStringLiteral("t5"));

    screen.reset();
    QSignalSpy spy(&*dienst, &AusgabeDienst::geaendert);
    s->notifyListeners();
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace
