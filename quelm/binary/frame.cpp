/*
 * Renders a frame as one line of text for reading; a negative length shows as null, while an
 * offset not yet set shows as plain -1.
 */
#include "quelm/binary/frame.h"

namespace kulisso {

static QString lengthText(qint64 length) { return length < 0 ? QStringLiteral("null") : QString::number(length); }

QString Frame::toString() const {
    if (deleted) return QStringLiteral("Frame.deleted(key: %1, length: %2)").arg(key.describe(), lengthText(length));
    return QStringLiteral("Frame(key: %1, value: %2, length: %3, offset: %4)")
        .arg(key.describe(), value ? value->describe() : QStringLiteral("null"), lengthText(length))
        .arg(offset);
}

}  // namespace kulisso
