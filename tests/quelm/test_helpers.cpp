/*
 * Turns bytes into readable hex and back, writes one frame through the binary writer, and reads,
 * writes and lists files on disk. The writer takes its adapters from one registry, built on first
 * use and then shared.
 */
#include "test_helpers.h"

#include "quelm/adapters/builtin_adapters.h"
#include "quelm/binary/binary_writer.h"

#include <QDir>
#include <QFile>

namespace kulisso::test {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

QString hexText(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

const TypeRegistryImpl& builtInRegistry() {
    static const TypeRegistryImpl registry = [] {
        TypeRegistryImpl r;
        registerBuiltInAdapters(r);
        return r;
    }();
    return registry;
}

QByteArray frameBytes(const Frame& f) {
    BinaryWriterImpl w(builtInRegistry());
    w.writeFrame(f);
    return w.toBytes();
}

// The callback holds this, so a QuietStore must stay where it was built. lines is declared before
// root and exists before root can log.
QuietStore::QuietStore(std::shared_ptr<FileSystem> fs)
    : root(std::move(fs), [this](const QString& line) { lines.append(line); }) {}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace kulisso::test
