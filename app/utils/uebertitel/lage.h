#pragma once
// Rebuilds the text of PDF pages from their line boxes for the surtitle import: lines
// that text recognition was unsure of and lines far taller than the page's normal text
// are left out, the rest ordered into rows top to bottom and each row left to right,
// and runs of italic rows (stage directions) put in parentheses. Pure.

#include "utils/uebertitel/einlesen_typen.h"

#include <QList>

namespace kulisso {

struct LageLesung {
    QList<EinleseSeite> seiten;  // in input order; a page with line boxes gets its rebuilt text
    int unsichere = 0;           // left out: confidence below 0.5
    int uebergrosse = 0;         // left out: more than 2.4 times the page's normal line height
};

LageLesung seitenNachLage(const QList<EinleseSeite>& seiten);

// The median of the values: the element at index count / 2 of the sorted values (the
// upper middle one for an even count), 0 for none.
double _median(QList<double> werte);

}  // namespace kulisso
