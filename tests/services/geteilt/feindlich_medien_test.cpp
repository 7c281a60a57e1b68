// The media folder as someone with write access to the server folder would shape it:
// symbolic links to private files, a name that climbs out, a private file, and sparse
// files of 1 and 2 GiB made with truncate.

#include "services/geteilt/shared_file.h"
#include "services/geteilt/shared_medien.h"
#include "utils/dateien/datei_sicher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kulisso {
namespace {

QByteArray fmNativ(const QString& p) { return QFile::encodeName(p); }

void fmLegeDatei(const QString& pfad, const QByteArray& daten, mode_t modus = 0644) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
    f.close();
    ASSERT_EQ(::chmod(fmNativ(pfad).constData(), modus), 0);
}

struct stat fmStat(const QString& pfad) {
    struct stat st {};
    ::lstat(fmNativ(pfad).constData(), &st);
    return st;
}

// A sparse file of `groesse` bytes with a few bytes of data at `daten`.
void fmLoechrig(const QString& pfad, qint64 groesse, const QList<qint64>& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    const int fd = ::open(fmNativ(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, groesse), 0);
    for (qint64 an : daten) ASSERT_EQ(::pwrite(fd, "DATEN", 5, an), 5);
    ::close(fd);
}

QByteArray fmLiesAn(const QString& pfad, qint64 an, int n) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(an)) return {};
    return f.read(n);
}

struct FmServer {
    QTemporaryDir dir;
    QString show = dir.filePath(QStringLiteral("server/show.json"));
    QString medien = SharedFile::mediaDir(show);
    QString geheim = dir.filePath(QStringLiteral("home/.ssh/id_rsa"));
    MedienAuftrag auftrag;
    FmServer() {
        fmLegeDatei(show, "{}");
        QDir().mkpath(medien);
        fmLegeDatei(geheim, "-----BEGIN OPENSSH PRIVATE KEY-----", 0600);
        ::chmod(fmNativ(QFileInfo(geheim).absolutePath()).constData(), 0700);
        auftrag.produktionId = QStringLiteral("p1");
        auftrag.sharedMediaDir = dir.filePath(QStringLiteral("app/shared_media"));
        auftrag.textbookDir = dir.filePath(QStringLiteral("app/textbooks"));
    }
    Json karteMit(const QString& name) const {
        return Json::parse(R"({"rehearsalNotes":[{"id":"n1","photoPath":")" + name.toStdString() + R"("}]})");
    }
    QStringList kopienIn(const QString& ordner) const {
        QStringList r;
        QDir d(ordner);
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) r << f;
        return r;
    }
};

// A link in the media folder is never followed: not for a media file, not for the
// prompt book; each refusal is reported, nothing lands in the local folders, and the
// link on the server stays as it was.
TEST(FeindlicheMedien, VerknuepfungenWerdenNichtGefolgt) {
    FmServer s;
    ASSERT_EQ(::symlink(fmNativ(s.geheim).constData(), fmNativ(s.medien + "/link_key.txt").constData()), 0);
    ASSERT_EQ(::symlink(fmNativ(s.geheim).constData(), fmNativ(s.medien + "/regiebuch.pdf").constData()), 0);

    const MedienErgebnis m = medienHolen(s.show, s.auftrag, s.karteMit(QStringLiteral("link_key.txt")));
    EXPECT_TRUE(m.neuePfade.isEmpty());
    ASSERT_EQ(m.fehler.size(), 1);
    EXPECT_TRUE(m.fehler.first().second.contains(QStringLiteral("link_key.txt")));
    EXPECT_TRUE(s.kopienIn(medienZielVon(s.auftrag, QString()).chopped(1)).isEmpty());

    QString fehler;
    EXPECT_FALSE(SharedFile::pullMedia(s.show, QStringLiteral("link_key.txt"), s.dir.filePath("l/k.txt"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(QFile::exists(s.dir.filePath("l/k.txt")));

    MedienAuftrag a = s.auftrag;
    a.textbookPdfFile = QStringLiteral("regiebuch.pdf");
    a.darfSchreiben = true;
    a.lokalesTextbuch = s.dir.filePath(QStringLiteral("app/textbooks/eigen.pdf"));
    fmLegeDatei(a.lokalesTextbuch, "%PDF-1.4 eigen");
    const MedienErgebnis r = regiebuchAbgleichen(s.show, a);
    EXPECT_FALSE(r.neuesTextbuch);
    EXPECT_EQ(r.fehler.size(), 1);
    EXPECT_EQ(s.kopienIn(a.textbookDir), QStringList{QStringLiteral("eigen.pdf")});
    EXPECT_TRUE(S_ISLNK(fmStat(s.medien + "/regiebuch.pdf").st_mode));

    // The primitive itself: a link, a name that climbs out, a fifo.
    ASSERT_EQ(::mkfifo(fmNativ(s.medien + "/fifo.wav").constData(), 0644), 0);
    for (const char* name : {"link_key.txt", "../../home/.ssh/id_rsa", "fifo.wav", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(kopiereAusOrdner(s.medien, QString::fromUtf8(name), s.dir.filePath("l/x")), DateiFehler);
        EXPECT_THROW(liesAusOrdner(s.medien, QString::fromUtf8(name), 1 << 20), DateiFehler);
    }
    EXPECT_FALSE(QFile::exists(s.dir.filePath("l/x")));
}

// A file that others may not read keeps its copy to its owner, wherever it is copied.
TEST(FeindlicheMedien, PrivateQuelleGibtPrivateKopie) {
    FmServer s;
    fmLegeDatei(s.medien + "/privat.jpg", "JPEG", 0640);
    fmLegeDatei(s.medien + "/offen.jpg", "JPEG", 0644);
    const MedienErgebnis m = medienHolen(s.show, s.auftrag, s.karteMit(QStringLiteral("privat.jpg")));
    ASSERT_EQ(m.neuePfade.size(), 1);
    EXPECT_EQ(fmStat(*m.neuePfade.cbegin()).st_mode & 0777, 0600u);
    EXPECT_TRUE(SharedFile::pullMedia(s.show, QStringLiteral("offen.jpg"), s.dir.filePath("l/offen.jpg")));
    const mode_t offen = fmStat(s.dir.filePath("l/offen.jpg")).st_mode & 0777;
    EXPECT_EQ(offen & 0600u, 0600u);
    EXPECT_EQ(offen & ~0644u, 0u);
}

// A sparse file stays sparse in each copy (the fetched one and the production folder's),
// and one above the stated size is refused with a message, before anything is written.
TEST(FeindlicheMedien, LoecherBleibenUndZuGrossWirdAbgelehnt) {
    FmServer s;
    constexpr qint64 kGib = 1LL << 30;
    fmLoechrig(s.medien + "/video.mov", kGib, {0, 512LL << 20, kGib - 5});
    const struct stat quelle = fmStat(s.medien + "/video.mov");
    const MedienErgebnis m = medienHolen(s.show, s.auftrag, s.karteMit(QStringLiteral("video.mov")));
    ASSERT_EQ(m.neuePfade.size(), 1) << (m.fehler.isEmpty() ? std::string() : m.fehler.first().second.toStdString());
    const QString geholt = *m.neuePfade.cbegin();
    const QString weiter = s.dir.filePath(QStringLiteral("produktion/medien/video.mov"));
    kopiereRegulaereDatei(geholt, weiter);
    for (const QString& kopie : {geholt, weiter}) {
        SCOPED_TRACE(kopie.toStdString());
        const struct stat st = fmStat(kopie);
        EXPECT_EQ(st.st_size, kGib);
        // Not denser than the source (plus a block per data piece).
        EXPECT_LE(st.st_blocks, quelle.st_blocks + 3 * 8);
        EXPECT_LT(qint64(st.st_blocks) * 512, 16LL << 20);
        for (qint64 an : {qint64(0), 512LL << 20, kGib - 5}) EXPECT_EQ(fmLiesAn(kopie, an, 5), QByteArray("DATEN"));
        EXPECT_EQ(fmLiesAn(kopie, 4096, 4), QByteArray(4, '\0'));
    }

    fmLoechrig(s.medien + "/riesig.mov", kKopieHoechstens + 1, {0});
    QString fehler;
    EXPECT_FALSE(SharedFile::pullMedia(s.show, QStringLiteral("riesig.mov"), s.dir.filePath("l/riesig.mov"), &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("zu groß")) || fehler.contains(QStringLiteral("too large")))
        << fehler.toStdString();
    EXPECT_TRUE(s.kopienIn(s.dir.filePath("l")).isEmpty());
}

}  // namespace
}  // namespace kulisso
