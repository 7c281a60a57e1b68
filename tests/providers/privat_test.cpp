// The data folder holds the ensemble's contacts: what Kulisso creates there is the
// user's alone, while production folders in the home folder follow the user's umask.

#include "hilfen.h"

#include "providers/pakete/app_state_papierkorb.h"
#include "gemeinsam/warten.h"

#include <QDirIterator>

#include <sys/stat.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

using test::StateTest;

mode_t modusVon(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class Privat : public StateTest {};

TEST_F(Privat, DatenordnerBoxSicherungenUndProtokollGehoerenNurDemNutzer) {
    const mode_t alteMaske = ::umask(022);
    {
        auto s = starte();
        s->currentProduction()->name = QStringLiteral("Kontakte");
        s->persistAndNotify();
        s->flushPendingSave();
        s->dispose();
    }
    // The second start copies the box into the backups.
    auto s = starte();
    CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner());
    CrashLog::record(QStringLiteral("Probe"), std::nullopt, QStringLiteral("test"));

    EXPECT_EQ(modusVon(ordner()), 0700u);
    EXPECT_EQ(modusVon(ordner() + "/kulisso.quelm"), 0600u);
    EXPECT_EQ(modusVon(ordner() + "/backups"), 0700u);
    const QStringList sicherungen = QDir(ordner() + "/backups").entryList(QDir::Files);
    ASSERT_FALSE(sicherungen.isEmpty());
    for (const QString& b : sicherungen) EXPECT_EQ(modusVon(ordner() + "/backups/" + b), 0600u) << b.toStdString();
    EXPECT_EQ(modusVon(ordner() + "/crash_log.txt"), 0600u);

    // A production folder is the user's to share: it keeps the umask.
    AppStatePapierkorb::setProduktionsOrdner(*s, m_ordner.filePath("Produktionen"));
    AppStatePapierkorb::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && s->ordnerZuletzt.has_value(); }));
    const QString ordnerDerShow = m_ordner.filePath("Produktionen/Kontakte");
    EXPECT_EQ(modusVon(ordnerDerShow), 0755u);
    EXPECT_EQ(modusVon(ordnerDerShow + "/Kontakte.kulisso"), 0644u);
    s->dispose();
    ::umask(alteMaske);
}

TEST_F(Privat, EinAlterOffenerDatenordnerWirdPrivat) {
    QDir().mkpath(ordner());
    ::chmod(QFile::encodeName(ordner()).constData(), 0755);
    {
        auto s = starte();
        s->flushPendingSave();
        s->dispose();
    }
    ::chmod(QFile::encodeName(ordner() + "/kulisso.quelm").constData(), 0644);
    auto s = starte();
    EXPECT_EQ(modusVon(ordner()), 0700u);
    EXPECT_EQ(modusVon(ordner() + "/kulisso.quelm"), 0600u);
    s->dispose();
}

}  // namespace
}  // namespace kulisso
