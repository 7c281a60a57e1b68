#pragma once
// The follow-spot plan grouped by spot: every pick-up whose spot name means the same
// spot (blanks and letter case aside) belongs to one group; groups in natural order of
// their keys (V2 before V10). Computed on demand, never stored.

#include "models/licht_technik.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace kulisso {

struct VerfolgerGruppe {
    QList<const VerfolgerEinsatz*> einsaetze;  // in plan order
    QString name;        // the first entry's trimmed spot name; "?" for the key "?"
    QString schluessel;
};

// The key of a spot name: trimmed, in capitals; "?" when blank.
QString verfolgerSchluessel(const QString& name);
// The groups of the entries. Keys that compare equal (V1 and V01) keep the order of
// their first appearance. The pointers refer into `einsaetze`.
QList<VerfolgerGruppe> verfolgerGruppen(const QList<VerfolgerEinsatz>& einsaetze);
// The eight colours of the spots, by group position.
const QList<uint32_t>& kVerfolgerFarben();
// The colour of a spot among the entries: its group's by position (modulo 8), grey
// 0xFF9E9E9E when no group has its key.
uint32_t verfolgerFarbe(const QList<VerfolgerEinsatz>& einsaetze, const QString& verfolger);

}  // namespace kulisso
