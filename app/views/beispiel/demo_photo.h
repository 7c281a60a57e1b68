#pragma once
// The prop photo of the example production: a small generated picture of the skull
// prop, as a PNG data URL.

#include <QString>

namespace kulisso {

// 240 by 240 pixels. Needs the GUI application (fonts). "" when the PNG encoder gives
// no bytes.
QString buildDemoPropPhotoDataUrl();

}  // namespace kulisso
