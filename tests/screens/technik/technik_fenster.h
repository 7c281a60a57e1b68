#pragma once
// The frame of the stage department's view tests: the department pages' window fixture
// with the view made and shown by `zeigen`.

#include "screens/gewerk/ansicht_fenster.h"
#include "views/gewerk/zelle.h"

#include <QLineEdit>
#include <QTest>

namespace kulisso::test {

template <class Ansicht>
class TechnikFensterTest : public GewerkFensterTest {
protected:
    void zeigen(int breite = 1280) { ansicht = GewerkFensterTest::zeigen(new Ansicht(*state), breite); }
    // Replaces a cell's text as typed: everything selected, erased, then the keys.
    static void tasten(_Cell* c, const QString& text, bool leeren = true) {
        QLineEdit* e = c->zeile();
        e->setFocus();
        if (leeren) {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
        }
        QTest::keyClicks(e, text);
    }
    // The same, then Enter: a cell that reports when its edit ends reports here.
    static void eintragen(_Cell* c, const QString& text) {
        tasten(c, text);
        QTest::keyClick(c->zeile(), Qt::Key_Return);
    }

    Ansicht* ansicht = nullptr;
};

}  // namespace kulisso::test
