#pragma once
// What the state tests share: a support folder of their own per test, a file system
// that counts the box's writes and can fail them like a full disk, and the crash log
// pointed at the test's folder.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <zip.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace kulisso::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// A zip file with the given entries, in this order.
inline void zipMit(const QString& pfad, const QList<std::pair<QString, QByteArray>>& eintraege) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, inhalt] : eintraege) {
        zip_source_t* src = zip_source_buffer(za, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        ASSERT_GE(zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// The platform's file system with the writes counted and, while `voll` holds, failed
// with ENOSPC. The state's writer thread writes through it while the test sets it.
class ZaehlendesDateisystem : public FileSystem {
public:
    std::atomic<int> schreibvorgaenge = 0;
    std::atomic<bool> voll = false;

    bool fileExists(const QString& p) override { return m_echt->fileExists(p); }
    bool folderExists(const QString& p) override { return m_echt->folderExists(p); }
    void createFolder(const QString& p) override { m_echt->createFolder(p); }
    void removeFile(const QString& p) override { m_echt->removeFile(p); }
    void renameFile(const QString& a, const QString& b) override { m_echt->renameFile(a, b); }
    void syncFolder(const QString& p) override { m_echt->syncFolder(p); }
    std::unique_ptr<FileLock> lockExclusive(const QString& p) override { return m_echt->lockExclusive(p); }
    std::unique_ptr<FileHandle> open(const QString& p, OpenMode m) override {
        return std::make_unique<Datei>(this, p, m_echt->open(p, m));
    }

private:
    class Datei : public FileHandle {
    public:
        Datei(ZaehlendesDateisystem* fs, QString pfad, std::unique_ptr<FileHandle> echt)
            : m_fs(fs), m_pfad(std::move(pfad)), m_echt(std::move(echt)) {}
        qint64 length() override { return m_echt->length(); }
        qint64 readAt(qint64 p, char* into, qint64 n) override { return m_echt->readAt(p, into, n); }
        void writeAt(qint64 p, QByteArrayView bytes) override {
            if (m_fs->voll) throw QuelmFileError(QStringLiteral("write"), m_pfad, ENOSPC);
            ++m_fs->schreibvorgaenge;
            m_echt->writeAt(p, bytes);
        }
        void truncate(qint64 l) override { m_echt->truncate(l); }
        void sync() override { m_echt->sync(); }
        void close() override { m_echt->close(); }

    private:
        ZaehlendesDateisystem* m_fs;
        QString m_pfad;
        std::unique_ptr<FileHandle> m_echt;
    };
    std::shared_ptr<FileSystem> m_echt = FileSystem::platform();
};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), m_ordner.filePath(QStringLiteral("log")));
    }
    void TearDown() override {
        CrashLog::neuerLauf();
        setzeSprache(QString());
    }

    QString ordner() const { return m_ordner.filePath(QStringLiteral("daten")); }

    // A state started on this test's folder (or another), counting its writes.
    std::unique_ptr<AppState> starte(const QString& wo = {}) {
        m_fs = std::make_shared<ZaehlendesDateisystem>();
        auto s = std::make_unique<AppState>(wo.isEmpty() ? ordner() : wo, m_fs);
        s->init();
        // The texts the tests compare are the German ones unless a test chose a language.
        if (s->appLocale.isEmpty()) {
            s->appLocale = QStringLiteral("de");
            setzeSprache(s->appLocale);
        }
        return s;
    }

    // Writes keys into the box of a folder before a state opens it.
    void boxVorbelegen(const QList<std::pair<QString, QuelmValue>>& werte, const QString& wo = {}) {
        const QString o = wo.isEmpty() ? ordner() : wo;
        QDir().mkpath(o);
        QuelmImpl store(FileSystem::platform(), [](const QString&) {});
        store.init(o);
        auto box = store.openBox(QStringLiteral("kulisso"));
        for (const auto& [k, v] : werte) box->put(k, v).get();
        box->close();
    }

    // The crash log's text.
    static QString protokoll() { return CrashLog::read(); }

    std::shared_ptr<ZaehlendesDateisystem> m_fs;
    QTemporaryDir m_ordner;
};

inline QString produktionenText(const QList<Production>& l) {
    Json a = Json::array();
    for (const Production& p : l) a.push_back(p.toJson());
    return QString::fromStdString(a.dump());
}

}  // namespace kulisso::test
