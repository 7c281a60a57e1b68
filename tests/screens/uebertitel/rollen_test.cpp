// Roles in the surtitle editor on the real state: the entries of the menu and of the
// inspector's drop-down, giving a voice or a line a role, the sidebar's role list with
// its add field, adopt button, rename and colour dialog, and the inspector's voice rows.

#include "ut_zustand.h"

#include "l10n/app_localizations.h"
#include "models/textbook.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/uebertitel_felder.h"
#include "screens/uebertitel/uebertitel_grenzen.h"
#include "screens/uebertitel/uebertitel_rollen.h"
#include "screens/uebertitel/farb_feld.h"
#include "gemeinsam/warten.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

namespace ut = AppStateUebertitelOps;

// Fills titles, roles, cast and ensemble of the real state. Only setze() and the editor's own
// actions notify, so a test that adds cast or ensemble to an open editor must notify itself.
class Rollen : public test::UtEditorTest {
protected:
    void oeffne(bool zweite = false) {
        editorZeigen(1400, 900, zweite);
    }
    // Replaces titles and roles together and notifies once, so no listener sees the new titles
    // with the old roles. Leaving out the roles clears them.
    void setze(QList<UebertitelTitel> titel, QList<UebertitelRolle> rollen = {}) {
        s->currentProduction()->uebertitel = std::move(titel);
        s->currentProduction()->uebertitelRollen = std::move(rollen);
        s->notifyListeners();
    }
    // Appends to the cast and does not notify. `farben` must have at least as many entries as
    // `namen`, since both are read by the same index.
    void besetzung(const QStringList& namen, const QList<int64_t>& farben) {
        for (int i = 0; i < namen.size(); ++i) {
            Role r;
            r.name = namen[i];
            r.color = farben[i];
            s->currentProduction()->roles << r;
        }
    }
    void ensemble(const QStringList& namen) {
        for (const QString& n : namen) {
            HousePerson p;
            p.name = n;
            s->houseProfile.ensemble << p;
        }
    }
    // Waits until the editor's deferred rebuild has run.
    void gebaut() { QTest::qWait(1); }
};

UebertitelTitel rtTitel(const QString& id, QList<UebertitelStimme> stimmen, const QString& nummer = {},
                        const QString& stelle = {}) {
    return UebertitelTitel(id, nummer, stelle, 0, {}, std::move(stimmen));
}
UebertitelStimme rtStimme(const QString& rolle, QStringList zeilen, std::optional<int64_t> farbe = std::nullopt) {
    return UebertitelStimme(rolle, farbe, std::move(zeilen));
}

// Closed menus can remain children of the editor for a while, so only a visible one counts.
// Returns null as long as none is open, which the callers poll for.
QMenu* rtOffenesMenue(QWidget& w) {
    for (QMenu* m : w.findChildren<QMenu*>(QStringLiteral("rollenMenue")))
        if (m->isVisible()) return m;
    return nullptr;
}

QStringList rtTexte(const QList<_RollenEintrag>& l) {
    QStringList r;
    for (const _RollenEintrag& e : l) r << e.text;
    return r;
}

TEST_F(Rollen, EintraegeDesMenues) {
    // With nothing in the state, the two fixed entries remain and no headers appear.
    EXPECT_EQ(rtTexte(_rollenEintraege(*s, QString())),
              (QStringList{QStringLiteral("Ohne Rolle"), QStringLiteral("Neue Rolle …")}));
    setze({}, {UebertitelRolle(QStringLiteral("r1"), QStringLiteral("chor")),
               UebertitelRolle(QStringLiteral("r2"), QStringLiteral("Pamina"))});
    // "Chor" from the cast matches the role "chor" apart from case and is not offered a second
    // time. That leaves "Tamino" under the header of the cast.
    besetzung({QStringLiteral("Chor"), QStringLiteral("Tamino")}, {0xFF112233, 0xFF445566});
    ensemble({QStringLiteral("Hans Weber")});
    // The voice's current role is offered too, trimmed, although no stored role has that name.
    // Without it the menu could not show what the voice has now.
    const auto l = _rollenEintraege(*s, QStringLiteral("  Papageno "));
    EXPECT_EQ(rtTexte(l), (QStringList{QStringLiteral("Ohne Rolle"), QStringLiteral("chor"), QStringLiteral("Pamina"),
                                       QStringLiteral("Papageno"), QStringLiteral("Aus der Besetzung"),
                                       QStringLiteral("Tamino"), QStringLiteral("Festes Ensemble"),
                                       QStringLiteral("Hans Weber"), QStringLiteral("Neue Rolle …")}));
    EXPECT_EQ(l[0].wert, QString());
    EXPECT_EQ(l[3].wert, QStringLiteral("Papageno"));
    // Suggestions carry a marked value, so the assignment can tell a name from cast or ensemble
    // from a role that already exists.
    EXPECT_EQ(l[5].wert, _wahlVorschlag(QStringLiteral("Tamino")));
    EXPECT_EQ(l[4].art, _RollenEintrag::Art::kopf);
    // The control character in front keeps this entry distinct from a role that is really called
    // "neu".
    EXPECT_EQ(l.last().wert, QString(QChar(1)) + QStringLiteral("neu"));
}

TEST_F(Rollen, ZuweisenTabelle) {
    besetzung({QStringLiteral("Tamino")}, {0xFF445566});
    ensemble({QStringLiteral("Hans Weber")});
    struct Fall {
        QString wahl;
        QString rolle;
        std::optional<int64_t> farbe;
    };
    // The cases build on each other, so their order matters. Choosing "Tamino" adds a third role
    // beside "Erste" and "Pamina", and the next new role therefore takes palette index 3.
    // Reordering the rows would change that colour.
    const Fall faelle[] = {
        {_wahlVorschlag(QStringLiteral("Tamino")), QStringLiteral("Tamino"), 0xFF445566},  // the cast role's colour
        {_wahlVorschlag(QStringLiteral("Hans Weber")), QStringLiteral("Hans Weber"), kRollenPalette[3]},  // three roles before
        {QStringLiteral("Pamina"), QStringLiteral("Pamina"), 0xFF00FF00},
        {QStringLiteral("Niemand"), QStringLiteral("Niemand"), std::nullopt},  // no such role: no colour
        {QString(), QString(), std::nullopt},                                 // "No role" clears both
    };
    // The voice starts with a colour that belongs to no role, so a case expecting no colour proves
    // that the old one was cleared.
    setze({rtTitel(QStringLiteral("t"), {rtStimme(QStringLiteral("Alt"), {QStringLiteral("a")}, 0xFF123456)})},
          {UebertitelRolle(QStringLiteral("x"), QStringLiteral("Erste"), kRollenPalette[0]),
           UebertitelRolle(QStringLiteral("p"), QStringLiteral("Pamina"), 0xFF00FF00)});
    oeffne();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.rolle.toStdString());
        _rolleZuweisen(*ed, QStringLiteral("t"), 0, f.wahl);
        const UebertitelStimme st = ut::uebertitel(*s)[0].stimmen()[0];
        EXPECT_EQ(st.rolle(), f.rolle);
        EXPECT_EQ(st.farbe(), f.farbe);
        EXPECT_EQ(st.zeilen(), QStringList{QStringLiteral("a")});
    }
    // After the last case the voice has neither role nor colour, and the display falls back to the
    // muted tone for the editor.
    EXPECT_EQ(_farbeVon(*s, ut::uebertitel(*s)[0].stimmen()[0], ed.get()),
              int64_t(UebertitelTon::mittel(ed.get()).rgba()));
    // A title that is gone, or a voice beyond the last, drops the choice.
    _rolleZuweisen(*ed, QStringLiteral("weg"), 0, QStringLiteral("Pamina"));
    _rolleZuweisen(*ed, QStringLiteral("t"), 1, QStringLiteral("Pamina"));
    // A nullopt choice means that nothing was chosen and is dropped, whereas an empty string means
    // "No role" and clears the voice.
    _rolleZuweisen(*ed, QStringLiteral("t"), 0, std::nullopt);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].rolle(), QString());
}

TEST_F(Rollen, NeueRolleImDialog) {
    setze({rtTitel(QStringLiteral("t"), {rtStimme(QStringLiteral("Alt"), {QStringLiteral("a")})})});
    oeffne();
    // A null text cancels the dialog. The assignment returns while the dialog is still open, which
    // is what lets the lambda wait for it and answer it.
    const auto antworte = [&](const char* text) {
        _rolleZuweisen(*ed, QStringLiteral("t"), 0, _wahlNeu());
        _TextDialog* d = nullptr;
        ASSERT_TRUE(warteBis([&] {
            d = ed->findChild<_TextDialog*>();
            return d && d->isVisible();
        }));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neue Rolle …"));
        if (!text) {
            d->reject();
        } else {
            d->feld()->setText(QString::fromUtf8(text));
            QTest::keyClick(d->feld(), Qt::Key_Return);
        }
        // The lambda runs three times, so the old dialog must be gone before the next one is
        // looked for.
        EXPECT_TRUE(warteBis([&] { return !ed->findChild<_TextDialog*>(); }));
    };
    antworte(nullptr);
    antworte("   ");
    // Cancelling and a blank name both leave the role list empty and the voice with "Alt".
    EXPECT_TRUE(ut::uebertitelRollen(*s).isEmpty());
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].rolle(), QStringLiteral("Alt"));
    // The name is trimmed and becomes a stored role. It is the first one, so it takes the first
    // palette colour, and the voice receives name and colour in the same step.
    antworte(" Sarastro ");
    ASSERT_EQ(ut::uebertitelRollen(*s).size(), 1);
    EXPECT_EQ(ut::uebertitelRollen(*s)[0].name(), QStringLiteral("Sarastro"));
    EXPECT_EQ(ut::uebertitelRollen(*s)[0].farbe(), kRollenPalette[0]);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].rolle(), QStringLiteral("Sarastro"));
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].farbe(), kRollenPalette[0]);
}

TEST_F(Rollen, MenueFuerStimmeUndZeile) {
    setze({rtTitel(QStringLiteral("t"), {rtStimme(QStringLiteral("A"), {QStringLiteral("eins"), QStringLiteral("zwei")})})},
          {UebertitelRolle(QStringLiteral("b"), QStringLiteral("B"), 0xFF0000FF)});
    oeffne();
    // `zeile` picks one line of the voice, and nullopt means the voice as a whole.
    const auto waehle = [&](std::optional<int> zeile, const QString& text) {
        _rollenMenue(*ed, ed->stimmeDazuKnopf(), QStringLiteral("t"), 0, zeile);
        QMenu* m = nullptr;
        ASSERT_TRUE(warteBis([&] {
            m = rtOffenesMenue(*ed);
            return m != nullptr;
        }));
        QAction* a = nullptr;
        for (QAction* x : m->actions())
            if (x->text() == text) a = x;
        ASSERT_NE(a, nullptr);
        // The action is triggered while the menu is still open, because its actions may go away
        // with the menu.
        a->trigger();
        m->close();
    };
    // One line to another role: the voice splits in two.
    waehle(1, QStringLiteral("B"));
    auto t = ut::uebertitel(*s)[0];
    ASSERT_EQ(t.stimmen().size(), 2);
    EXPECT_EQ(t.stimmen()[0].rolle(), QStringLiteral("A"));
    EXPECT_EQ(t.stimmen()[1].rolle(), QStringLiteral("B"));
    EXPECT_EQ(t.stimmen()[1].zeilen(), QStringList{QStringLiteral("zwei")});
    // The whole voice.
    waehle(std::nullopt, QStringLiteral("B"));
    t = ut::uebertitel(*s)[0];
    EXPECT_EQ(t.stimmen()[0].rolle(), QStringLiteral("B"));
    EXPECT_EQ(t.stimmen()[0].farbe(), 0xFF0000FF);
    // Headers cannot be chosen.
    besetzung({QStringLiteral("Tamino")}, {0xFF445566});
    // The menu also opens without a button to anchor it. Leaving out the line means the whole
    // voice. The cast role added just before needs no notify, since the entries are collected when
    // the menu is built.
    _rollenMenue(*ed, nullptr, QStringLiteral("t"), 0);
    QMenu* m = nullptr;
    ASSERT_TRUE(warteBis([&] {
        m = rtOffenesMenue(*ed);
        return m != nullptr;
    }));
    // Without this flag the loop would pass even if the header were missing. The menu shows
    // headers in capitals, so the text differs from the entry's own.
    bool kopf = false;
    for (QAction* x : m->actions()) {
        if (x->text() != QStringLiteral("AUS DER BESETZUNG")) continue;
        kopf = true;
        EXPECT_FALSE(x->isEnabled());
    }
    EXPECT_TRUE(kopf);
    m->close();
}

TEST_F(Rollen, ListeDerSeitenleiste) {
    setze({rtTitel(QStringLiteral("a"), {rtStimme(QStringLiteral("Chor"), {QStringLiteral("x")}),
                                          rtStimme(QStringLiteral(" Chor "), {QStringLiteral("y")}),
                                          rtStimme(QStringLiteral("Volk"), {QStringLiteral("z")}, 0xFF010203)}),
           rtTitel(QStringLiteral("b"), {rtStimme(QStringLiteral("Gast"), {QStringLiteral("x")}),
                                          rtStimme(QStringLiteral("Volk"), {QStringLiteral("y")})})},
          {UebertitelRolle(QStringLiteral("c"), QStringLiteral("Chor"), 0xFFAA0000),
           UebertitelRolle(QStringLiteral("l"), QStringLiteral("Leer"), 0xFFBB0000)});
    // Stored roles come first, then names found only on voices in order of appearance. The number
    // counts titles and not voices: "Chor" sings twice in title a but counts 1, "Volk" sings in
    // both titles and counts 2. "Volk" takes its colour from a voice, and "Gast" has none and gets
    // the grey default.
    EXPECT_EQ(_rollenListe(*s), (QList<_RollenZeile>{{QStringLiteral("Chor"), 0xFFAA0000, 1},
                                                     {QStringLiteral("Leer"), 0xFFBB0000, 0},
                                                     {QStringLiteral("Volk"), 0xFF010203, 2},
                                                     {QStringLiteral("Gast"), 0xFF9E9E9E, 1}}));
    oeffne();
    auto* b = ed->rollenBereich();
    EXPECT_EQ(b->namen(), (QStringList{QStringLiteral("Chor"), QStringLiteral("Leer"), QStringLiteral("Volk"),
                                       QStringLiteral("Gast")}));
    EXPECT_EQ(b->anzahl(QStringLiteral("Volk"))->text(), QStringLiteral("2"));
    EXPECT_EQ(b->hinweis()->text(), QStringLiteral("Name oder Farbpunkt anklicken ändert die Rolle in allen Titeln."));

    // Renaming a name only voices use first makes it a role, with the colour shown.
    _InlineName* gast = b->nameFeld(QStringLiteral("Gast"));
    gast->setFocus();
    ASSERT_TRUE(warteBis([&] { return gast->hasFocus(); }));
    // Selecting the old text makes the typing replace it instead of adding to it.
    gast->selectAll();
    QTest::keyClicks(gast, QStringLiteral("Besuch"));
    QTest::keyClick(gast, Qt::Key_Return);
    gebaut();
    ASSERT_EQ(ut::uebertitelRollen(*s).size(), 3);
    EXPECT_EQ(ut::uebertitelRollen(*s)[2].name(), QStringLiteral("Besuch"));
    EXPECT_EQ(ut::uebertitelRollen(*s)[2].farbe(), 0xFF9E9E9E);
    EXPECT_EQ(ut::uebertitel(*s)[1].stimmen()[0].rolle(), QStringLiteral("Besuch"));

    // The colour dialog: the row of a voice-only name becomes a role with the colour picked.
    QTest::mouseClick(b->farbPunkt(QStringLiteral("Volk")), Qt::LeftButton);
    _RollenFarbeDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] {
        // The dialog is a child of the sidebar's role section here, so it is searched for there
        // and not in the editor.
        d = b->findChild<_RollenFarbeDialog*>();
        return d && d->isVisible();
    }));
    ASSERT_EQ(d->knoepfe().size(), 12);
    // Picking a colour takes effect with this one click, without a separate confirmation.
    d->knoepfe()[3]->click();
    gebaut();
    const auto rollen = ut::uebertitelRollen(*s);
    // "Chor", "Leer" and the renamed "Besuch" are there already, so "Volk" comes fourth.
    ASSERT_EQ(rollen.size(), 4);
    EXPECT_EQ(rollen[3].name(), QStringLiteral("Volk"));
    EXPECT_EQ(rollen[3].farbe(), kRollenPalette[3]);
    // This voice had its own colour, 0xFF010203, and the picked one must replace it.
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[2].farbe(), kRollenPalette[3]);
}

TEST_F(Rollen, UmbenennenNurWennGeaendert) {
    // The voice spells the role in capitals, which tests that a rename finds voices regardless of
    // case.
    setze({rtTitel(QStringLiteral("a"), {rtStimme(QStringLiteral("CHOR"), {QStringLiteral("x")})})},
          {UebertitelRolle(QStringLiteral("c"), QStringLiteral("Chor"), 0xFFAA0000)});
    oeffne();
    _InlineName* chor = ed->rollenBereich()->nameFeld(QStringLiteral("Chor"));
    ASSERT_NE(chor, nullptr);
    // Typing an empty string sends no keys and would leave the old name selected, so that case
    // presses Delete. The field is fetched once and used for all inputs, so a refused input must
    // not replace its row.
    const auto eingeben = [&](const QString& text, int taste) {
        chor->setFocus();
        EXPECT_TRUE(warteBis([&] { return chor->hasFocus(); }));
        chor->selectAll();
        if (text.isEmpty()) QTest::keyClick(chor, Qt::Key_Delete);
        else QTest::keyClicks(chor, text);
        QTest::keyClick(chor, Qt::Key(taste));
        gebaut();
    };
    // Escape, a blank name, an empty name and the unchanged name must each leave the role alone.
    eingeben(QStringLiteral("Volk"), Qt::Key_Escape);
    eingeben(QStringLiteral("  "), Qt::Key_Return);
    eingeben(QString(), Qt::Key_Return);
    eingeben(QStringLiteral("Chor"), Qt::Key_Return);
    EXPECT_EQ(ut::uebertitelRollen(*s)[0].name(), QStringLiteral("Chor"));
    // The field must not keep a refused input but show the stored name again.
    EXPECT_EQ(chor->text(), QStringLiteral("Chor"));
    eingeben(QStringLiteral("Volk"), Qt::Key_Return);
    EXPECT_EQ(ut::uebertitelRollen(*s)[0].name(), QStringLiteral("Volk"));
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].rolle(), QStringLiteral("Volk"));  // "CHOR" in any case
}

TEST_F(Rollen, AnlegenUndBesetzungUebernehmen) {
    // A voice without a role adds no row, so the list starts empty and the hint explains how to
    // add roles.
    setze({rtTitel(QStringLiteral("a"), {rtStimme(QString(), {QStringLiteral("x")})})});
    oeffne();
    auto* b = ed->rollenBereich();
    EXPECT_TRUE(b->namen().isEmpty());
    EXPECT_FALSE(b->uebernehmenKnopf()->isVisible());
    EXPECT_TRUE(b->hinweis()->text().startsWith(QStringLiteral("Rollen legst du hier an.")));
    QLineEdit* feld = b->anlegenFeld();
    // One more role than the palette has colours, to make the choice of colour wrap round. The
    // field empties after each entry, ready for the next name.
    for (int i = 0; i < 13; ++i) {
        feld->setText(QStringLiteral("Rolle %1").arg(i));
        QTest::keyClick(feld, Qt::Key_Return);
        EXPECT_TRUE(feld->text().isEmpty());
    }
    feld->setText(QStringLiteral("ROLLE 0"));  // exists in another case: nothing new, field emptied
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_TRUE(feld->text().isEmpty());
    const auto rollen = ut::uebertitelRollen(*s);
    ASSERT_EQ(rollen.size(), 13);
    EXPECT_EQ(rollen[12].farbe(), 0xFFE24B4A);  // the thirteenth takes the first colour again
    // The state changes at once, but the sidebar is rebuilt later. Its names can be read only
    // after this wait.
    gebaut();
    EXPECT_EQ(b->namen().size(), 13);

    besetzung({QStringLiteral("Tamino"), QStringLiteral("Pamina")}, {0xFF445566, 0xFF778899});
    ensemble({QStringLiteral("Hans Weber")});
    // besetzung() and ensemble() change the state silently, so the open sidebar learns of them
    // only through this call.
    s->notifyListeners();
    gebaut();
    ASSERT_TRUE(b->uebernehmenKnopf()->isVisible());
    // The count covers the two cast roles. The ensemble member is not part of it.
    EXPECT_EQ(b->uebernehmenKnopf()->text(), QStringLiteral("+ Besetzung übernehmen (2)"));
    QTest::mouseClick(b->uebernehmenKnopf(), Qt::LeftButton);
    gebaut();
    // 13 roles plus 2 from the cast make 15. "Tamino" follows at index 13 and keeps the cast
    // colour instead of taking one from the palette.
    EXPECT_EQ(ut::uebertitelRollen(*s).size(), 15);
    EXPECT_EQ(ut::uebertitelRollen(*s)[13].farbe(), 0xFF445566);
    // Nothing in the cast is left to adopt, so the button disappears again.
    EXPECT_FALSE(b->uebernehmenKnopf()->isVisible());
}

TEST_F(Rollen, StimmenZeilenImInspektor) {
    setze({rtTitel(QStringLiteral("a"), {rtStimme(QStringLiteral("Pamina"), {QStringLiteral("x")})}, QStringLiteral("Nr. 3")),
           rtTitel(QStringLiteral("b"), {rtStimme(QStringLiteral("Pamina"), {QStringLiteral("x")}),
                                          rtStimme(QStringLiteral("Papageno"), {QStringLiteral("y")})},
                   QStringLiteral("Nr. 3")),
           rtTitel(QStringLiteral("c"), {})},
          {UebertitelRolle(QStringLiteral("p"), QStringLiteral("Pamina"), 0xFF00FF00)});
    besetzung({QStringLiteral("pamina")}, {0xFF445566});  // same as a role but for case: not offered
    oeffne();
    ed->waehle(QStringLiteral("a"));
    ASSERT_EQ(ed->rollenWahl().size(), 1);
    EXPECT_TRUE(ed->rollenWahl()[0]->parentWidget()->findChildren<QToolButton*>().isEmpty());  // no delete
    EXPECT_EQ(ed->rollenWahl()[0]->currentText(), QStringLiteral("Pamina"));
    EXPECT_EQ(ed->rollenWahl()[0]->count(), 3);  // no role, Pamina, new role: no header without suggestions
    // The line joins running number, roles, number and position. A missing position is spelled out
    // as "ohne Takt".
    EXPECT_EQ(ed->metaText()->text(), QStringLiteral("Ü 1 · Pamina · Nr. 3 · ohne Takt"));
    EXPECT_EQ(ed->nummerFeld()->angeboten(), QStringList());  // "Nr. 3" equals the field's text
    EXPECT_TRUE(ed->farbBereich()->isVisible());

    ed->waehle(QStringLiteral("b"));
    ASSERT_EQ(ed->rollenWahl().size(), 2);
    // With two voices one can be spared, so the row now has its delete button.
    EXPECT_EQ(ed->rollenWahl()[1]->parentWidget()->findChildren<QToolButton*>().size(), 1);
    EXPECT_EQ(ed->metaText()->text(), QStringLiteral("Ü 2 · Pamina, Papageno · Nr. 3 · ohne Takt"));
    // Choosing "No role" in the drop-down of the second voice.
    QComboBox* wahl = ed->rollenWahl()[1];
    // QComboBox emits activated() for a choice by the user and not when the index is set from
    // code, so the test emits it itself. Index 0 is "No role".
    emit wahl->activated(0);
    EXPECT_EQ(ut::uebertitel(*s)[1].stimmen()[1].rolle(), QString());
    // Removing a voice keeps its text with the neighbour.
    gebaut();
    // The change of role rebuilds the inspector's rows, so the button is fetched only after the
    // wait. A pointer taken earlier could belong to a deleted row.
    QToolButton* weg = ed->rollenWahl()[1]->parentWidget()->findChild<QToolButton*>();
    ASSERT_NE(weg, nullptr);
    QTest::mouseClick(weg, Qt::LeftButton);
    EXPECT_EQ(ut::uebertitel(*s)[1].stimmen().size(), 1);

    // A blank title: the hint, no rows, no colour words; a new voice takes the cursor.
    ed->waehle(QStringLiteral("c"));
    EXPECT_TRUE(ed->leertitelHinweis()->isVisible());
    EXPECT_TRUE(ed->rollenWahl().isEmpty());
    EXPECT_FALSE(ed->farbBereich()->isVisible());
    QTest::mouseClick(ed->stimmeDazuKnopf(), Qt::LeftButton);
    ASSERT_EQ(ut::uebertitel(*s)[2].stimmen().size(), 1);
    // Both must hold: the editor remembers the new line, and a text field really has the keyboard.
    // The cast gives null if another widget or none has the focus.
    ASSERT_TRUE(warteBis([&] {
        return ed->_fokusZeile && *ed->_fokusZeile == _Adresse{QStringLiteral("c"), 0, 0, false} &&
               qobject_cast<FarbFeld*>(QApplication::focusWidget());
    }));
    EXPECT_EQ(ed->rollenWahl().size(), 1);
}

TEST_F(Rollen, EingabefelderDesInspektors) {
    // " Nr. 2 " has spaces around it to show that suggestions are trimmed. Title c has no number
    // and adds no empty suggestion.
    setze({rtTitel(QStringLiteral("a"), {rtStimme(QString(), {QStringLiteral("x")})}, QStringLiteral("Nr. 1")),
           rtTitel(QStringLiteral("b"), {rtStimme(QString(), {QStringLiteral("y")})}, QStringLiteral(" Nr. 2 ")),
           rtTitel(QStringLiteral("c"), {rtStimme(QString(), {QStringLiteral("z")})})});
    oeffne();
    ed->waehle(QStringLiteral("c"));
    _EingabeFeld* nummer = ed->nummerFeld();
    nummer->setFocus();
    ASSERT_TRUE(warteBis([&] { return nummer->hasFocus(); }));
    // An empty field offers the numbers of the other titles.
    EXPECT_EQ(nummer->angeboten(), (QStringList{QStringLiteral("Nr. 1"), QStringLiteral("Nr. 2")}));
    // No Return follows, so the number must reach the state while typing. Once the text equals
    // "Nr. 2", nothing is left to offer.
    QTest::keyClicks(nummer, QStringLiteral("Nr. 2"));
    EXPECT_EQ(ut::uebertitel(*s)[2].nummer(), QStringLiteral("Nr. 2"));
    gebaut();
    EXPECT_EQ(nummer->angeboten(), QStringList());
    QTest::keyClicks(ed->stelleFeld(), QStringLiteral("T. 12"));
    QTest::keyClicks(ed->hinweisFeld(), QStringLiteral("langsam"));
    const UebertitelTitel t = ut::uebertitel(*s)[2];
    EXPECT_EQ(t.stelle(), QStringLiteral("T. 12"));
    EXPECT_EQ(t.hinweis(), QStringLiteral("langsam"));
    // The state has both values already, but the line of details is rebuilt with the next turn of
    // the event loop.
    gebaut();
    // The voice has no role, so that part is left out without a gap, and the hint does not appear
    // here.
    EXPECT_EQ(ed->metaText()->text(), QStringLiteral("Ü 3 · Nr. 2 · T. 12"));
}

TEST_F(Rollen, FarbeInDerZweitenSprache) {
    // The languages have different texts, so a colour applied to the wrong one would show in the
    // checks.
    UebertitelStimme st(QString(), std::nullopt, {QStringLiteral("Hallo")}, {QStringLiteral("Hello world")});
    setze({rtTitel(QStringLiteral("t"), {st})});
    oeffne(true);
    FarbFeld* f = ed->liste()->karte(QStringLiteral("t"))->feld(_Adresse{QStringLiteral("t"), 0, 0, true});
    ASSERT_NE(f, nullptr);
    f->setFocus();
    // The colour buttons act on the line the editor remembers as focused. Clicking before it
    // points to the second language could colour something else.
    ASSERT_TRUE(warteBis([&] { return ed->_fokusZeile && ed->_fokusZeile->zweite; }));
    // textCursor() returns a copy, so the selection takes effect only through setTextCursor().
    // Positions 0 to 5 cover "Hello".
    QTextCursor c = f->textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    f->setTextCursor(c);
    QTest::mouseClick(ed->farbKnoepfe()[2], Qt::LeftButton);
    const UebertitelStimme neu = ut::uebertitel(*s)[0].stimmen()[0];
    // The markup wraps just the selected word, and the first language keeps its plain text.
    EXPECT_EQ(neu.zeilen2(), QStringList{QStringLiteral("{{#8CC3F0:Hello}} world")});
    EXPECT_EQ(neu.zeilen(), QStringList{QStringLiteral("Hallo")});
    // Without a selection nothing is stored.
    c.clearSelection();
    f->setTextCursor(c);
    // A different button is used on purpose: if it did act without a selection, the stored colour
    // or markup would differ from before.
    QTest::mouseClick(ed->farbKnoepfe()[0], Qt::LeftButton);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen2(), QStringList{QStringLiteral("{{#8CC3F0:Hello}} world")});
}

}  // namespace
}  // namespace kulisso
