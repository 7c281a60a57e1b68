#pragma once
// Pictures of ground plans: a plan rendered to PNG at twice its plan size, the pictures
// of all plans of a production for the PDFs of other subsystems, the decoding of the
// pictures of image elements, and the shrinking of imported pictures.
//
// The asynchronous forms run on Qt's thread pool and take copies of what they need,
// so the caller may change or drop the production meanwhile; the synchronous forms
// run on any thread and are what the workers call.

#include "models/grundbuehne.h"
#include "utils/grundbuehne/gb_painter.h"

#include <QByteArray>
#include <QFuture>
#include <QMap>
#include <QString>

#include <optional>

namespace kulisso {

struct Production;

// The bytes of a data URL: the part after its last comma (all of it without one) as
// Base64; none when that is not Base64.
std::optional<QByteArray> dataUrlBytes(const QString& dataUrl);
// A picture from bytes, decoded with its size read first: a picture that cannot be
// decoded, or larger than a plan picture ever needs, gives a null image.
QImage bildAusBytes(const QByteArray& bytes);
// The decoded pictures of the plan's image elements by element id; undecodable ones
// are left out.
GbBilder planBilder(const Grundbuehne& plan);

// The plan painted by the preview painter into 2W × 2H pixels (1400 on the long side),
// transparent around its elements when `hell`, as PNG; none when the encoder gives
// nothing. Its decoded pictures are released before it returns.
std::optional<QByteArray> grundbuehnePngJetzt(const Grundbuehne& plan, bool hell = false);
QFuture<std::optional<QByteArray>> grundbuehnePng(const Grundbuehne& plan, bool hell = false);

// The light PNG of every plan of the production by plan id, rendered one after another
// off the calling thread; plans without a picture are left out. An exception while
// rendering ends the whole call.
QFuture<QMap<QString, QByteArray>> grundbuehnenBilder(const Production& production);

// A picture larger than 1600 pixels on a side is re-encoded as a PNG 1600 on its long
// side, kept only when shorter than the given bytes; anything else, and any failure,
// returns the given bytes. The size is read without decoding and the picture decoded
// straight at the smaller size.
QByteArray shrinkImageBytesJetzt(const QByteArray& bytes);
QFuture<QByteArray> shrinkImageBytes(const QByteArray& bytes);

}  // namespace kulisso
