#pragma once
// Small file and archive helpers shared by the package, folder and update tests.

#include "models/json_lesen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

namespace kulisso::test {

inline void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    f.write(inhalt);
}

inline QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder, relative, sorted.
inline QStringList dateienUnter(const QString& ordner) {
    QStringList r;
    const QDir wurzel(ordner);
    std::function<void(const QString&)> gehe = [&](const QString& rel) {
        const QDir d(wurzel.filePath(rel));
        for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
            const QString relN = rel.isEmpty() ? fi.fileName() : rel + u'/' + fi.fileName();
            if (fi.isDir() && !fi.isSymLink()) gehe(relN);
            else r << relN;
        }
    };
    if (QFileInfo(ordner).isDir()) gehe({});
    return r;
}

// A zip with exactly these entries, in this order, stored uncompressed.
inline void schreibeZip(const QString& pfad, const std::vector<std::pair<std::string, QByteArray>>& eintraege) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, daten] : eintraege) {
        zip_source_t* s = zip_source_buffer(za, daten.constData(), zip_uint64_t(daten.size()), 0);
        const zip_int64_t i = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << name;
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// The entry names of a zip, in order, and the bytes of each.
inline std::vector<std::pair<std::string, QByteArray>> liesZip(const QString& pfad) {
    std::vector<std::pair<std::string, QByteArray>> r;
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &code);
    if (!za) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray daten(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        zip_fread(f, daten.data(), st.size);
        zip_fclose(f);
        r.emplace_back(st.name, daten);
    }
    zip_discard(za);
    return r;
}

// One application object for the tests that need an event loop.
inline QCoreApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_pakete";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

}  // namespace kulisso::test
