// The media folder beside the shared file, with the example production's real PDF, WAV
// and PNG: push and pull between two computers, numbered names for different files of
// one name, sidecars, and a failing rename that must not cost the server's copy.

#include "providers/beispiel/demo_audio.h"
#include "views/beispiel/demo_photo.h"
#include "providers/beispiel/demo_produktion.h"
#include "providers/beispiel/demo_textbook_pdf.h"
#include "services/geteilt/shared_file.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kulisso {
namespace {

void legeDatei(const QString& pfad, const QByteArray& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Json vermerk(const QString& pfad, const QString& name) {
    return Json::parse(lies(SharedFile::joinPath(SharedFile::mediaDir(pfad), "." + name + ".inhalt")).toStdString());
}

struct Medium {
    const char* name;
    QByteArray daten;
};

std::vector<Medium> echteMedien() {
    const Production p = baueDemoProduktion(QDate(2026, 3, 1));
    const QString url = buildDemoPropPhotoDataUrl();
    return {{"regiebuch.pdf", buildDemoTextbookPdf(p)},
            {"ambience.wav", buildDemoAmbienceWav()},
            {"schaedel.png", QByteArray::fromBase64(url.mid(url.indexOf(u',') + 1).toLatin1())}};
}

TEST(SharedMedien, PushUndPullZwischenZweiRechnern) {
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("server/show.json"));
    QDir().mkpath(dir.filePath(QStringLiteral("server")));
    for (const Medium& m : echteMedien()) {
        SCOPED_TRACE(m.name);
        ASSERT_GT(m.daten.size(), 100);
        const QString name = QString::fromLatin1(m.name);
        const QString beiA = dir.filePath(QStringLiteral("a/") + name), beiB = dir.filePath(QStringLiteral("b/") + name);
        legeDatei(beiA, m.daten);
        EXPECT_EQ(SharedFile::pushMedia(show, name, beiA, QStringLiteral("A"), false), name);
        EXPECT_EQ(vermerk(show, name)["von"], "A");
        EXPECT_EQ(QString::fromStdString(vermerk(show, name)["sha256"].get<std::string>()), SharedFile::fingerabdruck(beiA));
        // Again: already there.
        EXPECT_EQ(SharedFile::pushMedia(show, name, beiA, QStringLiteral("A"), false), name);
        EXPECT_TRUE(SharedFile::pullMedia(show, name, beiB));
        EXPECT_EQ(lies(beiB), m.daten);
        EXPECT_FALSE(SharedFile::pullMedia(show, name, beiB));

        // B has a different file of the same name: it goes in beside, numbered.
        QByteArray anders = m.daten;
        anders.append("B");
        const QString andersBeiB = dir.filePath(QStringLiteral("b2/") + name);
        legeDatei(andersBeiB, anders);
        EXPECT_EQ(SharedFile::pushMedia(show, name, andersBeiB, QStringLiteral("B"), false),
                  SharedFile::_mitZaehler(name, 1));
        EXPECT_EQ(lies(SharedFile::joinPath(SharedFile::mediaDir(show), name)), m.daten);

        // A changed its own file: it replaces its earlier version.
        QByteArray neu = m.daten;
        neu.append("A2");
        legeDatei(beiA, neu);
        EXPECT_EQ(SharedFile::pushMedia(show, name, beiA, QStringLiteral("A"), false), name);
        EXPECT_EQ(lies(SharedFile::joinPath(SharedFile::mediaDir(show), name)), neu);
        EXPECT_TRUE(SharedFile::pullMedia(show, name, beiB));
        EXPECT_EQ(lies(beiB), neu);
    }
    const QStringList reste = QDir(SharedFile::mediaDir(show)).entryList({QStringLiteral("*.teil-*"), QStringLiteral("*.alt-*")},
                                                                         QDir::Files | QDir::Hidden);
    EXPECT_TRUE(reste.isEmpty());
}

TEST(SharedMedien, NamenUndGrenzen) {
    struct Z {
        const char* name;
        int n;
        const char* erwartet;
    };
    for (const Z& z : {Z{"a.wav", 1, "a (1).wav"}, Z{"a.b.pdf", 2, "a.b (2).pdf"}, Z{".hidden", 1, ".hidden (1)"},
                       Z{"ohne", 3, "ohne (3)"}})
        EXPECT_EQ(SharedFile::_mitZaehler(QString::fromLatin1(z.name), z.n), QString::fromLatin1(z.erwartet));
    EXPECT_EQ(SharedFile::joinPath("/x/", "a"), "/x/a");
    EXPECT_EQ(SharedFile::joinPath("/x", "a"), "/x/a");

    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("show.json"));
    const QString lokal = dir.filePath(QStringLiteral("lokal/x.txt"));
    legeDatei(lokal, "eins");
    EXPECT_FALSE(SharedFile::pushMedia(dir.filePath(QStringLiteral("weg/show.json")), "x.txt", lokal, "A", false));
    EXPECT_FALSE(SharedFile::pushMedia(show, "x.txt", dir.filePath(QStringLiteral("fehlt.txt")), "A", false));
    // 50 computers with 50 different files of one name fill every name; the 51st is not placed.
    for (int i = 0; i < 50; ++i) {
        legeDatei(lokal, QByteArray("inhalt ") + QByteArray::number(i));
        EXPECT_TRUE(SharedFile::pushMedia(show, "x.txt", lokal, QStringLiteral("M%1").arg(i), false));
    }
    legeDatei(lokal, "inhalt 51");
    EXPECT_FALSE(SharedFile::pushMedia(show, "x.txt", lokal, "M51", false));
}

TEST(SharedMedien, OhneVermerkUndUnstimmigerVermerk) {
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("show.json"));
    const QString ordner = SharedFile::mediaDir(show);
    legeDatei(SharedFile::joinPath(ordner, "los.wav"), "gleich");
    const QString lokal = dir.filePath(QStringLiteral("l/los.wav"));
    legeDatei(lokal, "gleich");
    EXPECT_EQ(SharedFile::pushMedia(show, "los.wav", lokal, "A", false), QStringLiteral("los.wav"));
    EXPECT_EQ(vermerk(show, "los.wav")["von"], "");
    // Without a sidecar a local file of the same size counts as current.
    legeDatei(SharedFile::joinPath(ordner, "ohne.wav"), "abc");
    const QString ohne = dir.filePath(QStringLiteral("l/ohne.wav"));
    legeDatei(ohne, "xyz");
    EXPECT_FALSE(SharedFile::pullMedia(show, "ohne.wav", ohne));
    // A sidecar that the file does not match: copied once, then not again.
    legeDatei(SharedFile::joinPath(ordner, "halb.wav"), "halb geschrieben");
    legeDatei(SharedFile::joinPath(ordner, ".halb.wav.inhalt"), R"({"sha256":"00","von":"B"})");
    const QString halb = dir.filePath(QStringLiteral("l/halb.wav"));
    EXPECT_TRUE(SharedFile::pullMedia(show, "halb.wav", halb));
    EXPECT_FALSE(SharedFile::pullMedia(show, "halb.wav", halb));
}

TEST(SharedMedien, FehlendesUmbenennenKostetKeineKopie) {
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("show.json"));
    const QString lokal = dir.filePath(QStringLiteral("l/a.wav"));
    legeDatei(lokal, "erste");
    ASSERT_TRUE(SharedFile::pushMedia(show, "a.wav", lokal, "A", false));
    legeDatei(lokal, "zweite Fassung");
    auto rest = std::make_shared<std::atomic<int>>(100);
    SharedFile::setzeUmbenenner([rest](const char* von, const char* nach) {
        if (rest->fetch_sub(1) > 0 && std::string(von).find(".teil-") != std::string::npos) {
            errno = EIO;
            return -1;
        }
        return ::rename(von, nach);
    });
    EXPECT_FALSE(SharedFile::pushMedia(show, "a.wav", lokal, "A", false));
    SharedFile::setzeUmbenenner({});
    EXPECT_EQ(lies(SharedFile::joinPath(SharedFile::mediaDir(show), "a.wav")), QByteArray("erste"));
    const QStringList alles = QDir(SharedFile::mediaDir(show)).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(alles, (QStringList{QStringLiteral(".a.wav.inhalt"), QStringLiteral("a.wav")}));
}

}  // namespace
}  // namespace kulisso
