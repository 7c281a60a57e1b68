#pragma once
// The fixtures a table's rows describe, as the fixture list's table import takes them:
// the first row holds the headers; channel, name, type and DMX address are found by
// their headers, every other column becomes an extra of its heading. Pure: an import
// builds them on its worker, the state only takes them over.

#include "models/licht_technik.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace kulisso {

struct ScheinwerferTabelle {
    QStringList koepfe;        // the headers, kept for the list's columns
    QList<Fixture> fixtures;   // one per row after the headers
};

// Nothing (no headers, no fixtures) for fewer than two rows. A heading that stands over
// several columns keeps the last of them that a row fills, in the place of its first.
// `zwischendurch` (may be empty) is called every few thousand rows, 0 to 100; it may
// raise to give up.
ScheinwerferTabelle scheinwerferAusTabelle(const QList<QStringList>& zeilen,
                                           const std::function<void(int)>& zwischendurch = {});

}  // namespace kulisso
