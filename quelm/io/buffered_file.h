#pragma once
// Buffered sequential reading and writing over a FileHandle, for compaction and for
// reading a box file at open.

#include "quelm/io/file_system.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kulisso {

class BufferedFileReader {
public:
    static constexpr qsizetype defaultBufferSize = 64000;

    BufferedFileReader(FileHandle& file, qint64 startPosition = 0, qsizetype bufferSize = defaultBufferSize);

    // Makes at least n unread bytes available when the file still holds them; returns the
    // unread bytes now buffered. The buffer grows only for a request larger than itself.
    qsizetype loadBytes(qsizetype n);
    qsizetype remainingInBuffer() const { return m_end - m_next; }
    // The next n buffered bytes, without consuming them.
    QByteArrayView peekBytes(qsizetype n) const;
    // The next n buffered bytes, consumed.
    QByteArrayView viewBytes(qsizetype n);
    // Steps over n bytes; what is not buffered is skipped in the file without reading it.
    // Returns false when the file ends first.
    bool skipBytes(qsizetype n, qint64 fileLength);
    // The position in the file of the next unread byte.
    qint64 offset() const { return m_filePosition - remainingInBuffer(); }
    // Drops what is buffered and goes on reading at `position`.
    void seek(qint64 position) {
        m_next = m_end = 0;
        m_filePosition = position;
    }

private:
    FileHandle& m_file;
    QByteArray m_buffer;
    qsizetype m_next = 0;  // next unread byte in m_buffer
    qsizetype m_end = 0;   // end of the valid bytes in m_buffer
    qint64 m_filePosition;
};

class BufferedFileWriter {
public:
    static constexpr qsizetype defaultLimit = 64000;

    BufferedFileWriter(FileHandle& file, qint64 startPosition = 0, qsizetype limit = defaultLimit);
    // Collects the bytes and writes whenever `limit` bytes or more are held.
    void write(QByteArrayView bytes);
    // Writes what is held.
    void flush();

private:
    FileHandle& m_file;
    QByteArray m_pending;
    qsizetype m_limit;
    qint64 m_filePosition;
};

}  // namespace kulisso
