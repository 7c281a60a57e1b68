/*
 * Holds its own copies of a fixture and its drawing settings and passes both to `lichtMarkeMalen`
 * on each paint. `setzen` replaces them and adjusts the square widget, whose side is `groesse`
 * rounded up: 23.2 gives 24.
 */
#include "views/licht/licht_marke.h"

#include <QPainter>

#include <cmath>

namespace kulisso {

_LichtMarke::_LichtMarke(const Fixture& fixture, const LichtMarkeAngaben& angaben, QWidget* parent)
    : QWidget(parent), fixture_(fixture), angaben_(angaben) {
    setAttribute(Qt::WA_TranslucentBackground);
    const int g = int(std::ceil(angaben.groesse));
    setFixedSize(g, g);
}

void _LichtMarke::setzen(const Fixture& fixture, const LichtMarkeAngaben& angaben) {
    // Compared before the copies are overwritten. A field that the drawing comes to depend on must
    // join this list, or a change to it alone requests no repaint.
    const bool gleich = fixture.channel == fixture_.channel && fixture.planSymbol == fixture_.planSymbol &&
                        fixture.planFarbe == fixture_.planFarbe && angaben.farbe == angaben_.farbe &&
                        angaben.groesse == angaben_.groesse && angaben.hervor == angaben_.hervor &&
                        angaben.winkel == angaben_.winkel && angaben.symbol == angaben_.symbol &&
                        angaben.kompakt == angaben_.kompakt;
    fixture_ = fixture;
    angaben_ = angaben;
    const int g = int(std::ceil(angaben.groesse));
    if (size() != QSize(g, g)) setFixedSize(g, g);
    if (!gleich) update();
}

QSize _LichtMarke::sizeHint() const {
    const int g = int(std::ceil(angaben_.groesse));
    return {g, g};
}

void _LichtMarke::paintEvent(QPaintEvent*) {
    QPainter p(this);
    lichtMarkeMalen(p, fixture_, angaben_);
}

}  // namespace kulisso
