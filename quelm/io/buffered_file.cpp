/*
 * Reads and writes a file in sequence through a memory buffer, at a file position each object
 * tracks itself. `loadBytes` has to come before `peekBytes` or `viewBytes`, whose views point into
 * the buffer and hold only until the next `loadBytes`. Bytes the writer holds below its limit
 * reach the file only through a final `flush`.
 */
#include "quelm/io/buffered_file.h"

#include <cstring>

namespace kulisso {

BufferedFileReader::BufferedFileReader(FileHandle& file, qint64 startPosition, qsizetype bufferSize)
    : m_file(file), m_filePosition(startPosition) {
    m_buffer.resize(bufferSize);
}

qsizetype BufferedFileReader::loadBytes(qsizetype n) {
    const qsizetype unread = remainingInBuffer();
    if (unread >= n) return unread;
    if (m_buffer.size() < n) {
        QByteArray bigger;
        bigger.resize(n);
        std::memcpy(bigger.data(), m_buffer.constData() + m_next, unread);
        m_buffer = std::move(bigger);
    } else if (m_next > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_next, unread);
    }
    m_next = 0;
    m_end = unread;
    // The read asks for all the free space, not just n, and may bring less near the end of the
    // file, so callers compare the result with n.
    const qint64 got = m_file.readAt(m_filePosition, m_buffer.data() + m_end, m_buffer.size() - m_end);
    m_end += got;
    m_filePosition += got;
    return remainingInBuffer();
}

QByteArrayView BufferedFileReader::peekBytes(qsizetype n) const {
    Q_ASSERT(n <= remainingInBuffer());
    return QByteArrayView(m_buffer.constData() + m_next, n);
}

QByteArrayView BufferedFileReader::viewBytes(qsizetype n) {
    const QByteArrayView v = peekBytes(n);
    m_next += n;
    return v;
}

bool BufferedFileReader::skipBytes(qsizetype n, qint64 fileLength) {
    const qsizetype buffered = remainingInBuffer();
    if (n <= buffered) {
        m_next += n;
        return true;
    }
    // With the file position at 100 and 10 bytes unread, `offset()` is 90 and skipping 30 resumes
    // at 120; a failed skip moves nothing.
    const qint64 target = offset() + n;
    if (target > fileLength) return false;
    m_next = m_end = 0;
    m_filePosition = target;
    return true;
}

BufferedFileWriter::BufferedFileWriter(FileHandle& file, qint64 startPosition, qsizetype limit)
    : m_file(file), m_limit(limit), m_filePosition(startPosition) {
    m_pending.reserve(limit);
}

void BufferedFileWriter::write(QByteArrayView bytes) {
    m_pending.append(bytes);
    if (m_pending.size() >= m_limit) flush();
}

void BufferedFileWriter::flush() {
    if (m_pending.isEmpty()) return;
    m_file.writeAt(m_filePosition, m_pending);
    m_filePosition += m_pending.size();
    m_pending.resize(0);  // keeps the allocation
}

}  // namespace kulisso
