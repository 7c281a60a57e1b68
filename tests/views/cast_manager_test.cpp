// The cast manager: roles and groups, alternate casts with tonight's cast, the colour
// and token of a role, the house ensemble, the jump to an entrance, closing with and
// without the last save, and a production that may only be viewed.

#include "ansicht_hilfe.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "views/rollen/cast_manager.h"
#include "views/dialoge/hinweise.h"
#include "gemeinsam/warten.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Casts count from 0: `aktiv` 0 is the first cast, held in `actor`, and n stands for entry n-1 of
// `zweit`. With {"B", "C"} and 2, tonight's cast is "C". Actor, colour, group flag and size keep
// the defaults of Role; a test that needs them sets them afterwards.
Role rolle(const QString& id, const QString& name, const QStringList& zweit = {}, int64_t aktiv = 0) {
    Role r;
    r.id = id;
    r.name = name;
    r.zweitbesetzung = zweit;
    r.besetzungAktiv = aktiv;
    return r;
}

// A state with one production in memory (no store) and a window with notices.
class CastTest : public ::testing::Test {
protected:
    // The language is set before any dialog is built, in the process and in the state. The list
    // holds a copy of `p`, which shares its id, so `currentProd` points at the production in the
    // list and not at the local one.
    void SetUp() override {
        setzeSprache(QStringLiteral("de"));
        state = std::make_unique<AppState>(dir.path());
        state->appLocale = QStringLiteral("de");
        Production p;
        p.name = QStringLiteral("Zauberflöte");
        state->productions = {p};
        state->currentProd = p.id;
        fenster.resize(900, 700);
        new HinweisHost(&fenster);
        fenster.show();
    }
    // The dialog works on a reference to the state, so it goes first, while state and window still
    // stand. After a test that closed and destroyed it the QPointer is null, and deleting null
    // does nothing.
    void TearDown() override {
        delete dialog.data();
        setzeSprache(QString());
    }
    // Reads the list anew at each call, since an edit may move the roles in memory. Call `r` again
    // after a click rather than keep its reference. It needs at least one production: first() on
    // an empty list is not allowed.
    Production& prod() { return state->productions.first(); }
    const Role& r(int i) { return prod().roles.at(i); }

    // `dialog` keeps the outer QDialog, while the return value is the CastManagerDialog inside it.
    // A second call points `dialog` at the new window. Both callbacks may stay empty; without a
    // jump the entrance chips do not show.
    CastManagerDialog* oeffnen(std::function<void(const QString&)> sprung = {}, std::function<void()> zu = {}) {
        dialog = showCastManagerDialog(&fenster, *state, std::move(sprung), std::move(zu));
        // Focus moves (and their commits) happen only in the active window.
        EXPECT_TRUE(aktivieren(dialog));
        return dialog->findChild<CastManagerDialog*>();
    }
    // Looks up a descendant by object name and type. The result is null when the dialog is gone,
    // when no widget has the name, or when it has another type than W.
    template <class W = QWidget>
    W* kind(const QString& name) {
        return dialog ? dialog->findChild<W*>(name) : nullptr;
    }
    // False covers both a hidden widget and one that does not exist. Where the difference matters,
    // the tests compare `kind` with nullptr instead.
    bool sichtbar(const QString& name) {
        QWidget* w = kind(name);
        return w && w->isVisible();
    }
    QString hinweisText() {
        // The card's text is the label that carries a text of its own.
        HinweisHost* h = HinweisHost::von(&fenster);
        if (!h || !h->karte()) return {};
        for (QLabel* l : h->karte()->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->text().size() > 2) return l->text();
        return {};
    }
    // Triggers the action without opening the popup, which would wait for input. The helper
    // returns void because ASSERT leaves the function with a plain return; it ends this helper and
    // not the test that called it.
    void menuWaehlen(QToolButton* knopf, const QString& aktion) {
        ASSERT_NE(knopf, nullptr);
        QAction* a = knopf->menu()->findChild<QAction*>(aktion);
        ASSERT_NE(a, nullptr) << aktion.toStdString();
        a->trigger();
    }

    // The order of these members counts, as they are destroyed from the bottom up: the window goes
    // before the state it shows, and the state before the folder it was given.
    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
    QWidget fenster;
    // Turns null by itself when the dialog is destroyed, which `kind`, TearDown and the wait for a
    // closed dialog rely on.
    QPointer<QDialog> dialog;
};

// One letter is enough while no other name starts with it: "Tamino" gives "T". "Papageno" and
// "Pamina" share the P, so both take two letters, and "Pa" stays the same for both, as there is no
// third letter. Spaces around a name do not count, capitals and small letters are equal ("ägypter"
// makes "Äffchen" an "Äf"), and a blank name gives "?".
TEST(RoleToken, KurzzeichenNachDenNamenDerListe) {
    struct Fall {
        QStringList namen;
        int index;
        QString token;
    };
    const QList<Fall> faelle{
        {{"Papageno", "Pamina", "Tamino"}, 0, "Pa"},
        {{"Papageno", "Pamina", "Tamino"}, 1, "Pa"},
        {{"Papageno", "Pamina", "Tamino"}, 2, "T"},
        {{"  ", "Pamina"}, 0, "?"},
        {{"", "Pamina"}, 0, "?"},
        {{"P", "P"}, 0, "P"},
        {{"  sarastro ", "Sklave"}, 0, "Sa"},
        {{"ägypter", "Äffchen"}, 1, "Äf"},
    };
    for (const Fall& f : faelle) {
        // The roles of a case differ in their names alone; their ids are all empty.
        QList<Role> roles;
        for (const QString& n : f.namen) roles.append(rolle(QString(), n));
        EXPECT_EQ(roleToken(roles, roles[f.index]), f.token) << f.namen.join(',').toStdString();
    }
}

// A colour outside the palette, such as 0xFF123456, leads to the first entry, and so does
// 0xFF5DADE2, where the round starts again. The key of a dot is made of the role id and the cast
// number, counted from 0.
TEST(RoleToken, FarbeSchreitetDurchDiePaletteUndBeginntVorn) {
    EXPECT_EQ(naechsteRollenFarbe(0xFF123456), 0xFFE24B4A);
    EXPECT_EQ(naechsteRollenFarbe(0xFFE24B4A), 0xFF378ADD);
    EXPECT_EQ(naechsteRollenFarbe(0xFF5DADE2), 0xFFE24B4A);
    EXPECT_EQ(besetzungPunktKey("r1", 2), QStringLiteral("besetzung-punkt-r1-2"));
}

// Starts from a production without roles: the empty notice stands alone, and the cast menu, the
// explanation and the ensemble button stay away. The ensemble button is missing here because the
// house profile has no members.
TEST_F(CastTest, OhneRollenLeerUndDieErsteRolleStehtDann) {
    oeffnen();
    EXPECT_TRUE(sichtbar("besetzung-leer"));
    EXPECT_FALSE(sichtbar("besetzung-alle-auf"));
    EXPECT_FALSE(sichtbar("besetzung-erklaerung"));
    EXPECT_FALSE(sichtbar("besetzung-ensemble"));
    QTest::mouseClick(kind("besetzung-rolle-neu"), Qt::LeftButton);
    ASSERT_EQ(prod().roles.size(), 1);
    EXPECT_FALSE(r(0).gruppe);
    EXPECT_EQ(r(0).color, 0xFFE24B4A);
    // The click changes the production at once, but the row may be built later, so the model is
    // checked directly and the widget is waited for.
    ASSERT_TRUE(warteBis([&] { return sichtbar("besetzung-rolle-" + r(0).id); }));
    EXPECT_FALSE(sichtbar("besetzung-leer"));
    QTest::mouseClick(kind("besetzung-gruppe-neu"), Qt::LeftButton);
    ASSERT_EQ(prod().roles.size(), 2);
    EXPECT_TRUE(r(1).gruppe);
    // The size field belongs to groups. The plain role added before must not show one.
    ASSERT_TRUE(warteBis([&] { return sichtbar("besetzung-staerke-" + r(1).id); }));
    EXPECT_FALSE(sichtbar("besetzung-staerke-" + r(0).id));
}

// Both the list and the current id are emptied, so the dialog opens with nothing to edit. `prod`
// and `r` must not be called in this test.
TEST_F(CastTest, OhneProduktionLegenDieKnoepfeNichtsAn) {
    state->productions.clear();
    state->currentProd.clear();
    oeffnen();
    EXPECT_TRUE(sichtbar("besetzung-leer"));
    QTest::mouseClick(kind("besetzung-rolle-neu"), Qt::LeftButton);
    QTest::mouseClick(kind("besetzung-gruppe-neu"), Qt::LeftButton);
    EXPECT_TRUE(state->productions.isEmpty());
    // The depth is the number of casts of the role that has most. It is 1 without any production,
    // since the first cast counts, and at 1 the menu for all roles stays hidden.
    EXPECT_EQ(AppStateTextbookOps::besetzungenTief(*state), 1);
    EXPECT_FALSE(sichtbar("besetzung-alle-auf"));
}

// Dots show once a role has a choice: Tamino with one alternate gets dots 0 and 1, Pamina without
// one gets none. A single role with an alternate is enough for the menu and the explanation to
// appear.
TEST_F(CastTest, PunkteWaehlenDieBesetzungUndEntfernenRaeumtAuf) {
    prod().roles = {rolle("r1", "Tamino", {"B"}), rolle("r2", "Pamina")};
    oeffnen();
    EXPECT_TRUE(sichtbar(besetzungPunktKey("r1", 0)));
    EXPECT_TRUE(sichtbar(besetzungPunktKey("r1", 1)));
    EXPECT_FALSE(sichtbar(besetzungPunktKey("r2", 0)));
    EXPECT_TRUE(sichtbar("besetzung-alle-auf"));
    EXPECT_TRUE(sichtbar("besetzung-erklaerung"));
    QTest::mouseClick(kind(besetzungPunktKey("r1", 1)), Qt::LeftButton);
    EXPECT_EQ(r(0).besetzungAktiv, 1);
    // Removing that last alternate brings the first cast back and hides the menu.
    QTest::mouseClick(kind("besetzung-weg-r1-1"), Qt::LeftButton);
    EXPECT_TRUE(r(0).zweitbesetzung.isEmpty());
    EXPECT_EQ(r(0).besetzungAktiv, 0);
    ASSERT_TRUE(warteBis([&] { return !sichtbar("besetzung-alle-auf"); }));
    // Dot 0 is merely no longer visible, while the dot of the removed cast must be gone as a
    // widget, or a later lookup by its name would find the stale one.
    EXPECT_FALSE(sichtbar(besetzungPunktKey("r1", 0)));
    EXPECT_EQ(kind(besetzungPunktKey("r1", 1)), nullptr);
    EXPECT_FALSE(sichtbar("besetzung-erklaerung"));
    // A new alternate is an empty row.
    QTest::mouseClick(kind("besetzung-plus-r1"), Qt::LeftButton);
    // The new entry is an empty string in the list, not an empty list: row 1 belongs to entry 0,
    // ready to be typed into.
    EXPECT_EQ(r(0).zweitbesetzung, QStringList{QString()});
    ASSERT_TRUE(warteBis([&] { return sichtbar("besetzung-feld-r1-1"); }));
}

// Cast 2 is "C" at entry 1. Removing "B" moves "C" to entry 0, so the active number must drop from
// 2 to 1 to keep the same person on tonight. Removing "C" itself then falls back to 0, the first
// cast.
TEST_F(CastTest, EntfernenEinerFrueherenBesetzungNummeriertUm) {
    prod().roles = {rolle("r1", "Tamino", {"B", "C"}, 2)};
    oeffnen();
    QTest::mouseClick(kind("besetzung-weg-r1-1"), Qt::LeftButton);
    EXPECT_EQ(r(0).zweitbesetzung, QStringList{"C"});
    EXPECT_EQ(r(0).besetzungAktiv, 1);
    // A field of this name existed before the removal too, showing "B". Its presence says nothing,
    // so the wait asks for the text "C".
    ASSERT_TRUE(warteBis([&] { return kind<QLineEdit>("besetzung-feld-r1-1") && kind<QLineEdit>("besetzung-feld-r1-1")->text() == "C"; }));
    EXPECT_EQ(kind("besetzung-zeile-r1-2"), nullptr);
    QTest::mouseClick(kind("besetzung-weg-r1-1"), Qt::LeftButton);
    EXPECT_EQ(r(0).besetzungAktiv, 0);
}

// The starting colour is not in the palette, so the first click lands on its first entry and the
// second moves one further.
TEST_F(CastTest, TokenTippWechseltDieFarbeUndArtUmschalten) {
    Role a = rolle("r1", "Papageno");
    a.color = 0xFF010203;
    prod().roles = {a};
    oeffnen();
    for (int64_t erwartet : {0xFFE24B4A, 0xFF378ADD}) {
        QTest::mouseClick(kind("besetzung-token-r1"), Qt::LeftButton);
        EXPECT_EQ(r(0).color, erwartet);
    }
    QTest::mouseClick(kind("besetzung-art-r1"), Qt::LeftButton);
    EXPECT_TRUE(r(0).gruppe);
    ASSERT_TRUE(warteBis([&] { return sichtbar("besetzung-staerke-r1"); }));
    // The tooltip names the kind the role has now, so it must change with the click.
    EXPECT_EQ(kind("besetzung-art-r1")->toolTip(), QStringLiteral("Gruppe, etwa Chor oder Statisterie"));
}

// A group's size is stored when its edit ends (Enter, Tab, a click into another field,
// the dialog closing), never while it is typed: "1" on the way to "12" is no size.
TEST_F(CastTest, StaerkeErstBeimBeendenUndUngueltigesIstNull) {
    Role chor = rolle("r1", "Chor");
    chor.gruppe = true;
    chor.staerke = 40;
    prod().roles = {chor};
    oeffnen();
    enum class Ende { enter, tab, klick, schliessen };
    struct Fall {
        QString text;
        Ende ende;
        int64_t staerke;
    };
    // The size stored by the case before. While "abc" is typed the role must still hold 12; it
    // becomes 0 when Tab ends the edit. The cases therefore depend on their order.
    int64_t vorher = 40;
    for (const Fall& f : QList<Fall>{{"12", Ende::enter, 12},
                                     {"abc", Ende::tab, 0},
                                     {"-3", Ende::klick, 0},
                                     {" 7 ", Ende::klick, 7},
                                     {"25", Ende::schliessen, 25}}) {
        SCOPED_TRACE(f.text.toStdString());
        if (!dialog) oeffnen();
        auto* feld = kind<QLineEdit>("besetzung-staerke-r1");
        ASSERT_NE(feld, nullptr);
        feld->setFocus();
        // The old number is selected so that typing replaces it. Otherwise the new characters
        // would be added to what the field already shows.
        feld->selectAll();
        QTest::keyClicks(feld, f.text);
        EXPECT_EQ(r(0).staerke, vorher);
        switch (f.ende) {
        case Ende::enter: QTest::keyClick(feld, Qt::Key_Return); break;
        case Ende::tab: QTest::keyClick(feld, Qt::Key_Tab); break;
        // The name field serves as the other place to click: it takes the focus, and losing the
        // focus ends the edit of the size.
        case Ende::klick: QTest::mouseClick(kind("besetzung-name-r1"), Qt::LeftButton); break;
        case Ende::schliessen: dialog->close(); break;
        }
        EXPECT_EQ(r(0).staerke, f.staerke);
        vorher = f.staerke;
    }
    // Opened afresh, the field can get its 25 from the role alone, so this also shows that closing
    // stored it.
    oeffnen();
    auto* feld = kind<QLineEdit>("besetzung-staerke-r1");
    EXPECT_EQ(feld->text(), u"25");
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "abc");
    kind("besetzung-name-r1")->setFocus();
    // A size of 0 is shown as an empty field, not as "0". The invalid text may stand for a moment
    // after the focus has left, hence the wait.
    ASSERT_TRUE(warteBis([&] { return feld->text().isEmpty(); }));
    EXPECT_EQ(r(0).staerke, 0);
}

// Typing writes straight into the role but sends no `changed`. Enter or leaving the field sends
// it, which is why the spy still counts 0 after "Sarastro" and at least 1 after Enter.
TEST_F(CastTest, TippenAendertDieRolleEnterSpeichertFertigSpeichertZuletzt) {
    prod().roles = {rolle("r1", "", {"X"})};
    oeffnen();
    QSignalSpy gemeldet(state.get(), &AppState::changed);
    auto* name = kind<QLineEdit>("besetzung-name-r1");
    name->setFocus();
    QTest::keyClicks(name, "Sarastro");
    EXPECT_EQ(r(0).name, "Sarastro");
    EXPECT_EQ(gemeldet.count(), 0);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_GE(gemeldet.count(), 1);
    auto* zweit = kind<QLineEdit>("besetzung-feld-r1-1");
    zweit->setFocus();
    zweit->selectAll();
    QTest::keyClicks(zweit, "Yvonne");
    EXPECT_EQ(r(0).zweitbesetzung, QStringList{"Yvonne"});
    const int vorher = int(gemeldet.count());
    // Leaving the field commits what the role now holds.
    kind<QLineEdit>("besetzung-actor-r1")->setFocus();
    EXPECT_GT(gemeldet.count(), vorher);
    bool zu = false;
    // The focus goes to the button before the count is taken, so a commit of the field left behind
    // is already included. The click then adds exactly one: the last save of the button.
    kind("besetzung-fertig")->setFocus();
    const int vorFertig = int(gemeldet.count());
    QObject::connect(dialog, &QDialog::finished, [&] { zu = true; });
    QTest::mouseClick(kind("besetzung-fertig"), Qt::LeftButton);
    EXPECT_TRUE(zu);
    EXPECT_EQ(gemeldet.count(), vorFertig + 1);
}

TEST_F(CastTest, TippDanebenSchliesstOhneLetztesSpeichernNachDemFeld) {
    prod().roles = {rolle("r1", "")};
    bool geschlossen = false;
    oeffnen({}, [&] { geschlossen = true; });
    QSignalSpy gemeldet(state.get(), &AppState::changed);
    auto* name = kind<QLineEdit>("besetzung-name-r1");
    name->setFocus();
    QTest::keyClicks(name, "Monostatos");
    EXPECT_EQ(gemeldet.count(), 0);
    // The point lies near the corner of the dialog window, beside its content. The click closes
    // the dialog, and the name being typed is still committed on the way.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(geschlossen);
    // Only the field's own commit saved; the button's last save did not run.
    EXPECT_EQ(gemeldet.count(), 1);
    EXPECT_EQ(r(0).name, "Monostatos");
    // The dialog destroys itself after closing, not within the click, so the pointer turns null a
    // little later.
    EXPECT_TRUE(warteBis([&] { return dialog.isNull(); }));
}

// The deepest role has three casts, so the menu has three entries; their names count from 0 and
// their texts from 1. Roles without the chosen cast keep theirs. Entry 2 moves r3 alone, entry 1
// moves r2 from 0 and r3 from 2, hence 2 roles.
TEST_F(CastTest, AlleAufEineBesetzungMeldetWieVieleUmbesetzt) {
    prod().roles = {rolle("r1", "A"), rolle("r2", "B", {"b1"}), rolle("r3", "C", {"c1", "c2"})};
    auto* d = oeffnen();
    auto* menu = kind<QToolButton>("besetzung-alle-auf");
    ASSERT_EQ(menu->menu()->actions().size(), 3);
    EXPECT_EQ(menu->menu()->actions().at(2)->text(), QStringLiteral("Alle auf Besetzung 3"));
    menuWaehlen(menu, "besetzung-alle-auf-2");
    EXPECT_EQ(r(0).besetzungAktiv, 0);
    EXPECT_EQ(r(1).besetzungAktiv, 0);
    EXPECT_EQ(r(2).besetzungAktiv, 2);
    EXPECT_TRUE(warteBis([&] { return hinweisText() == QStringLiteral("1 Rolle umbesetzt"); })) << hinweisText().toStdString();
    menuWaehlen(menu, "besetzung-alle-auf-1");
    EXPECT_TRUE(warteBis([&] { return hinweisText() == QStringLiteral("2 Rollen umbesetzt"); })) << hinweisText().toStdString();
    // The first choice brings r2 and r3 back to the first cast. The second finds nothing left to
    // change and gives the notice waited for below.
    menuWaehlen(menu, "besetzung-alle-auf-0");
    menuWaehlen(menu, "besetzung-alle-auf-0");
    EXPECT_TRUE(warteBis([&] { return hinweisText() == QStringLiteral("Keine Rolle hat so viele Besetzungen"); }));
    EXPECT_EQ(HinweisHost::von(d)->anzeigeDauer(), CastManagerDialog::kMeldungMs);
}

// Names are compared without outer spaces and without regard to capitals: "bert " is the "Bert"
// already cast and is not added again. The blank name is skipped although it has a function. That
// leaves Anna and Carla as new roles.
TEST_F(CastTest, EnsembleNurFehlendeUndAusDemMenuFuerEineBesetzung) {
    prod().roles = {rolle("r1", "Tamino", {""})};
    prod().roles[0].actor = QStringLiteral("Bert");
    state->houseProfile.ensemble = {HousePerson{.name = " Anna ", .funktion = "Sopran"},
                                    HousePerson{.name = "bert ", .funktion = ""},
                                    HousePerson{.name = "  ", .funktion = "Technik"},
                                    HousePerson{.name = "Carla", .funktion = ""}};
    oeffnen();
    ASSERT_TRUE(sichtbar("besetzung-ensemble"));
    // The menu of a cast lists the named members with their function.
    auto* menu = kind<QToolButton>("besetzung-ensemble-r1");
    ASSERT_TRUE(menu && menu->isVisible());
    QStringList texte;
    for (QAction* a : menu->menu()->actions()) texte.append(a->text());
    // The menu leaves out the blank name but still offers "bert", who is already cast. The dot and
    // the function follow a name only if a function is given.
    EXPECT_EQ(texte, (QStringList{"Anna · Sopran", "bert", "Carla"}));
    QTest::mouseClick(kind("besetzung-ensemble"), Qt::LeftButton);
    ASSERT_EQ(prod().roles.size(), 3);
    EXPECT_EQ(r(1).actor, "Anna");
    EXPECT_EQ(r(2).actor, "Carla");
    EXPECT_TRUE(warteBis([&] { return hinweisText() == QStringLiteral("2 Personen aus dem Ensemble übernommen"); }));
    QTest::mouseClick(kind("besetzung-ensemble"), Qt::LeftButton);
    EXPECT_EQ(prod().roles.size(), 3);
    EXPECT_TRUE(warteBis([&] { return hinweisText() == QStringLiteral("Ensemble ist bereits vollständig in der Besetzung"); }));
    // Picking for the alternate cast writes it into its entry.
    QToolButton* zweitMenu = nullptr;
    // The button of an alternate's row is found by its menu, as the other buttons in the row have
    // none.
    for (QToolButton* k : kind("besetzung-zeile-r1-1")->findChildren<QToolButton*>())
        if (k->menu()) zweitMenu = k;
    menuWaehlen(zweitMenu, "ensemble-Carla");
    EXPECT_EQ(r(0).zweitbesetzung, QStringList{"Carla"});
    // `menu` was fetched before the ensemble was added, so the row of r1 must have outlived those
    // changes and not been built again.
    menuWaehlen(menu, "ensemble-Anna");
    EXPECT_EQ(r(0).actor, "Anna");
}

TEST_F(CastTest, AuftrittChipSchliesstUndSpringtNurMitSprung) {
    prod().roles = {rolle("r1", "Pamina"), rolle("r2", "Tamino")};
    for (int i = 0; i < 2; ++i) {
        TextbookMarker m;
        m.type = QStringLiteral("auftritt");
        m.roleId = QStringLiteral("r1");
        prod().textbookMarkers.append(m);
    }
    oeffnen();
    EXPECT_FALSE(sichtbar("besetzung-auftritte-r1"));
    // The first dialog is destroyed before the next is opened, because `oeffnen` would otherwise
    // lose track of it.
    delete dialog.data();
    QString gesprungen;
    bool warZu = false;
    oeffnen([&](const QString& id) {
        gesprungen = id;
        // Looked at inside the callback: the dialog must already be hidden or gone when the jump
        // runs, not merely soon after.
        warZu = !dialog || !dialog->isVisible();
    });
    ASSERT_TRUE(sichtbar("besetzung-auftritte-r1"));
    EXPECT_FALSE(sichtbar("besetzung-auftritte-r2"));
    EXPECT_EQ(kind("besetzung-auftritte-r1")->toolTip(), QStringLiteral("2 Auftritte, zum ersten springen"));
    QTest::mouseClick(kind("besetzung-auftritte-r1"), Qt::LeftButton);
    EXPECT_EQ(gesprungen, "r1");
    EXPECT_TRUE(warZu);
}

// A marker belongs to a role through its `roleId`. Removing the role must take the marker along,
// or it would point at a role that no longer exists.
TEST_F(CastTest, RolleEntfernenNimmtIhreMarkenMit) {
    prod().roles = {rolle("r1", "Pamina"), rolle("r2", "Tamino")};
    TextbookMarker m;
    m.type = QStringLiteral("auftritt");
    m.roleId = QStringLiteral("r1");
    prod().textbookMarkers = {m};
    oeffnen();
    QTest::mouseClick(kind("besetzung-entfernen-r1"), Qt::LeftButton);
    ASSERT_EQ(prod().roles.size(), 1);
    EXPECT_TRUE(prod().textbookMarkers.isEmpty());
    EXPECT_TRUE(warteBis([&] { return kind("besetzung-rolle-r1") == nullptr; }));
}

// The texts follow the language set before the dialog is opened, replacing the German from SetUp.
// Menu entry 1 reads "All to cast 2", since casts are counted from 1 for the reader.
TEST_F(CastTest, EnglischeTexte) {
    setzeSprache(QStringLiteral("en"));
    state->appLocale = QStringLiteral("en");
    prod().roles = {rolle("r1", "Papageno", {"P2"})};
    oeffnen();
    EXPECT_EQ(kind<QToolButton>("besetzung-rolle-neu")->text(), QStringLiteral("Role"));
    EXPECT_EQ(kind<QToolButton>("besetzung-gruppe-neu")->text(), QStringLiteral("Add group"));
    EXPECT_EQ(kind<QToolButton>("besetzung-alle-auf")->text(), QStringLiteral("On tonight"));
    EXPECT_EQ(kind<QToolButton>("besetzung-fertig")->text(), QStringLiteral("Done"));
    EXPECT_EQ(kind<QLineEdit>("besetzung-actor-r1")->placeholderText(), QStringLiteral("Actor"));
    EXPECT_EQ(kind("besetzung-weg-r1-1")->toolTip(), QStringLiteral("Remove this cast"));
    EXPECT_EQ(kind<QToolButton>("besetzung-alle-auf")->menu()->actions().at(1)->text(), QStringLiteral("All to cast 2"));
}

}  // namespace

namespace {

// A production linked to a shared folder that went away may only be viewed: the
// dialog's changes are taken back by the save step and reported.
TEST(CastNurAnsehen, AenderungenWerdenZurueckgenommen) {
    setzeSprache(QStringLiteral("de"));
    QTemporaryDir daten, nas;
    const QString share = nas.filePath(QStringLiteral("share"));
    QDir().mkpath(share);
    AppState s(daten.path());
    s.init();
    s.newProduction(QStringLiteral("Gesperrt"));
    const QString id = AppStateTextbookOps::addRole(s, QStringLiteral("Pamina"));
    s.linkShared(s.currentProd, share + QStringLiteral("/Show.kulisso"), QStringLiteral("master"));
    // A flag of its own is needed, because `fehler` is nullopt both before the save has ended and
    // after it has succeeded.
    bool gespeichert = false;
    std::optional<QString> fehler;
    s.saveCurrentToShared([&](std::optional<QString> f) {
        fehler = f;
        gespeichert = true;
    });
    ASSERT_TRUE(warteBis([&] { return gespeichert; }, 60000));
    ASSERT_EQ(fehler, std::nullopt);
    // The first save must have ended before the folder is moved, so that a shared file exists
    // whose loss can be noticed. Renaming the folder makes its path vanish while the state is
    // running; the state notices this in its own time, hence the long wait.
    ASSERT_TRUE(QDir().rename(share, nas.filePath(QStringLiteral("weg"))));
    ASSERT_TRUE(warteBis([&] { return s.sharedFileMissing(); }, 40000));
    s.setCurrentTab(0);
    ASSERT_TRUE(s.nurAnsehen());

    QWidget fenster;
    fenster.resize(900, 700);
    fenster.show();
    QPointer<QDialog> d = showCastManagerDialog(&fenster, s);
    ASSERT_TRUE(aktivieren(d));
    // Cleared before each group of edits, so that the flag seen afterwards comes from those edits
    // and not from an earlier refusal.
    s.nurAnsehenAbgelehnt = false;
    QTest::mouseClick(d->findChild<QWidget*>("besetzung-rolle-neu"), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QWidget*>("besetzung-plus-" + id), Qt::LeftButton);
    ASSERT_EQ(s.currentProduction()->roles.size(), 1);
    EXPECT_TRUE(s.currentProduction()->roles[0].zweitbesetzung.isEmpty());
    EXPECT_TRUE(s.nurAnsehenAbgelehnt);

    s.nurAnsehenAbgelehnt = false;
    auto* name = d->findChild<QLineEdit*>("besetzung-name-" + id);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Papagena");
    QTest::keyClick(name, Qt::Key_Return);
    // Enter triggers the save step, which puts the old name back into the production. The field
    // may go on showing "Papagena" until the focus leaves it.
    EXPECT_EQ(s.currentProduction()->roles[0].name, QStringLiteral("Pamina"));
    EXPECT_TRUE(s.nurAnsehenAbgelehnt);
    // Once the typing ends the field shows the name that stayed.
    d->findChild<QWidget*>("besetzung-fertig")->setFocus();
    EXPECT_TRUE(warteBis([&] { return name->text() == QStringLiteral("Pamina"); })) << name->text().toStdString();
    delete d.data();
    // This test has no fixture, so it resets the process-wide language itself.
    setzeSprache(QString());
}

}  // namespace
