#pragma once
// The maker of the example production's prop photo. The photo is painted with the
// interface's icon font and type, which belong to the views above this layer, so the
// views hand their painter in here once, when the library loads; the example production
// asks for it by this name.

#include <QString>

namespace kulisso {

// Returns the photo as a PNG data URL, "" when there is none.
using DemoFotoMaler = QString (*)();

// Sets the maker (null takes it away).
void demoFotoMalerSetzen(DemoFotoMaler maler);
// The maker set last; null while none is set.
DemoFotoMaler demoFotoMaler();

}  // namespace kulisso
