/*
 * Gives handles without a gathered write a fallback that copies the pieces into one buffer; a lone
 * piece goes uncopied.
 */
#include "quelm/io/file_system.h"

#include <QByteArray>

namespace kulisso {

void FileHandle::writeAt(qint64 position, const QList<QByteArrayView>& pieces) {
    if (pieces.size() == 1) {
        writeAt(position, pieces.first());
        return;
    }
    QByteArray joined;
    for (QByteArrayView piece : pieces) joined.append(piece);
    writeAt(position, QByteArrayView(joined));
}

}  // namespace kulisso
