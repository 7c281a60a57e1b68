#pragma once
// Small helpers shared by the store's tests.

#include "quelm/quelm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kulisso::test {

// "0c 00 00 00 01" → bytes; spaces are ignored.
QByteArray hex(const char* text);
// Bytes as "0c 00 00 00 01", for readable failures.
QString hexText(const QByteArray& bytes);

// A registry with the store's three adapters.
const TypeRegistryImpl& builtInRegistry();

// The bytes of one frame as the store writes it.
QByteArray frameBytes(const Frame& f);

// A root that keeps its console lines instead of printing them.
struct QuietStore {
    explicit QuietStore(std::shared_ptr<FileSystem> fs = FileSystem::platform());
    QStringList lines;
    QuelmImpl root;
};

QByteArray readWholeFile(const QString& path);
void writeWholeFile(const QString& path, const QByteArray& bytes);
QStringList filesIn(const QString& folder);

}  // namespace kulisso::test
