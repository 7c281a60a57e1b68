#pragma once
// The scenery list's grouping and the reading of its free-text loads and widths: one
// group per bar above the stage, then one per other place, then the pieces without a
// place; loads as kilograms; where a piece narrower than the stage hangs.

#include "models/production.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kulisso {

struct BuehnenbildGruppe {
    const Zug* zug = nullptr;  // the bar of a bar group; null for a place group
    QString name;              // the bar's name, the place as first written, "" without a place
    QList<const RigItem*> teile;
};

// Every bar above the stage (also one without pieces), then the other places in the
// order of their first piece (compared trimmed and lower-cased), then, only when there
// are any, the pieces without a place.
QList<BuehnenbildGruppe> buehnenbildGruppen(const Production& p);

// The kilograms a load text names: "2 x 25 kg" 50, "1,2 t" 1200, "ca. 80kg" 80; none
// without a number. A tonne unit (t, to, ton, tons, tonne, tonnen) multiplies only the
// figure it follows: "250 kg, 2 t Kette" is 250, "5 tons" 5000.
std::optional<double> lastKg(const QString& text);

// The span of a piece across a stage `breite` wide, in metres from the centre line: a
// piece narrower than the stage around its centre (held on the stage), any other the
// whole width.
std::pair<double, double> rigBereich(const RigItem& teil, double buehne);
// "10 m rechts · 4 m breit", "Mitte · 4 m breit"; "" for a piece without a width or
// one not narrower than the stage. In the process-wide language.
QString rigWoText(const RigItem& teil, double buehne);

}  // namespace kulisso
