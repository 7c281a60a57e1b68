// Backups of the box file: at start, on the timer, pruned to the newest five.

#include "hilfen.h"
#include "providers/sicherung/app_state_sicherung.h"
#include "gemeinsam/warten.h"

#include <QFile>
#include <QThread>

namespace kulisso::test {
namespace {

using Backup = StateTest;

void leereDatei(const QString& pfad) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList namen(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files, QDir::Name);
}

TEST_F(Backup, JederStartSichertUndBehaeltDieFuenfNeuesten) {
    {
        auto s = starte();  // no box file yet: nothing to back up
        s->persistAndNotify();
        s->vorDemBeenden();
        s->dispose();
    }
    const QString backups = ordner() + QStringLiteral("/backups");
    EXPECT_FALSE(QFileInfo::exists(backups));

    // Older files, by the order of their paths; "a.quelm" is the oldest of all.
    QDir().mkpath(backups);
    for (const char* n : {"a.quelm", "kulisso_2020-01-01T00-00-00.quelm", "kulisso_2020-01-02T00-00-00.quelm",
                          "kulisso_2020-01-03T00-00-00.quelm", "kulisso_2020-01-04T00-00-00.quelm", "notiz.txt"})
        leereDatei(backups + QLatin1Char('/') + QLatin1String(n));

    auto s = starte();
    const QStringList jetzt = namen(backups);
    EXPECT_EQ(jetzt.size(), 6);  // five backups and the text file
    EXPECT_FALSE(jetzt.contains(QStringLiteral("a.quelm")));
    EXPECT_TRUE(jetzt.contains(QStringLiteral("notiz.txt")));
    EXPECT_TRUE(jetzt.contains(QStringLiteral("kulisso_2020-01-01T00-00-00.quelm")));

    const QList<BackupEintrag> liste = s->listBackups();
    ASSERT_EQ(liste.size(), 5);
    EXPECT_TRUE(liste[0].path.contains(QString::number(QDate::currentDate().year())));
    EXPECT_TRUE(liste[4].path.endsWith(QStringLiteral("kulisso_2020-01-01T00-00-00.quelm")));
    QFile kopie(liste[0].path), box(ordner() + QStringLiteral("/kulisso.quelm"));
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    EXPECT_GT(kopie.size(), 0);

    // One more backup pushes out the oldest of the five.
    s->_makeBackup();
    QTest::qWait(1100);
    s->_makeBackup();
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/kulisso_2020-01-01T00-00-00.quelm")));
    EXPECT_EQ(s->listBackups().size(), 5);
}

TEST_F(Backup, EinFehlgeschlagenerStartDraengtKeineAlteSicherungHinaus) {
    auto laeuft = starte();  // holds the box: every further start fails
    laeuft->persistAndNotify();
    laeuft->vorDemBeenden();
    const QString backups = ordner() + QStringLiteral("/backups");
    QDir().mkpath(backups);
    for (const char* n : {"kulisso_2020-01-01T00-00-00.quelm", "kulisso_2020-01-02T00-00-00.quelm",
                          "kulisso_2020-01-03T00-00-00.quelm", "kulisso_2020-01-04T00-00-00.quelm",
                          "kulisso_2020-01-05T00-00-00.quelm"})
        leereDatei(backups + QLatin1Char('/') + QLatin1String(n));

    for (int versuch = 0; versuch < 2; ++versuch) {
        AppState zweiter(ordner(), std::make_shared<ZaehlendesDateisystem>());
        EXPECT_ANY_THROW(zweiter.init());
        QTest::qWait(1100);  // backups are named by the second
    }
    const QStringList jetzt = namen(backups);
    EXPECT_EQ(jetzt.size(), 7);
    EXPECT_TRUE(jetzt.contains(QStringLiteral("kulisso_2020-01-01T00-00-00.quelm")));

    // The next start that loads sorts out down to five again.
    laeuft->dispose();
    laeuft.reset();
    auto s = starte();
    EXPECT_EQ(s->listBackups().size(), 5);
}

TEST_F(Backup, ZusaetzlicherOrdnerNurBeiZeitgesteuertenSicherungen) {
    QTemporaryDir extra;
    {
        auto s = starte();
        s->setBackupFolder(extra.path());
        s->persistAndNotify();
        s->vorDemBeenden();
        s->dispose();
    }
    auto s = starte();  // the start backup: the folder is not read yet
    EXPECT_TRUE(namen(extra.path()).isEmpty());
    EXPECT_EQ(s->listBackups().size(), 1);

    s->_makeBackup();  // what the timer runs
    const QStringList kopien = namen(extra.path());
    ASSERT_EQ(kopien.size(), 1);
    EXPECT_TRUE(kopien[0].startsWith(QStringLiteral("Kulisso_")));

    EXPECT_FALSE(s->backupFehler.has_value());

    // A folder that has gone (an unplugged drive) or cannot be written: the backup in
    // the data folder is made, and the failure is told with the folder's name.
    QTest::qWait(1100);  // backups are named by the second
    const QString weg = extra.path() + QStringLiteral("/weg");
    s->setBackupFolder(weg);
    const std::optional<QString> fehler = s->_makeBackup();
    ASSERT_TRUE(fehler.has_value());
    EXPECT_EQ(*fehler, QStringLiteral("keine Kopie in „%1“ (Ordner nicht gefunden); gesichert nur im Datenordner").arg(weg));
    EXPECT_EQ(s->backupFehler, fehler);
    EXPECT_EQ(s->listBackups().size(), 2);
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(backup)")));
    EXPECT_FALSE(s->backupHinweis.has_value());  // asked for: the asker tells it

    // The timer's backup is told by the shell.
    QFile gesperrt(extra.path() + QStringLiteral("/Datei"));
    ASSERT_TRUE(gesperrt.open(QIODevice::WriteOnly));
    gesperrt.close();
    s->setBackupFolder(gesperrt.fileName());
    s->_backupImHintergrund();
    ASSERT_TRUE(warteBis([&] { return s->backupHinweis.has_value(); }));
    EXPECT_TRUE(s->backupHinweis->startsWith(QStringLiteral("Automatische Sicherung fehlgeschlagen: keine Kopie in „") + gesperrt.fileName()))
        << s->backupHinweis->toStdString();

    // A good backup clears the failure.
    s->setBackupFolder(extra.path());
    EXPECT_EQ(s->_makeBackup(), std::nullopt);
    EXPECT_FALSE(s->backupFehler.has_value());
}

// A backup that cannot be made at start (a full disk, here a file where the folder
// belongs) does not stop the start and is told.
TEST_F(Backup, EineFehlgeschlageneStartsicherungWirdGemeldet) {
    {
        auto s = starte();
        s->setAppLocale(QStringLiteral("de"));  // the start speaks the stored language
        s->persistAndNotify();
        s->vorDemBeenden();
        s->dispose();
    }
    leereDatei(ordner() + QStringLiteral("/backups"));
    auto s = starte();
    EXPECT_TRUE(s->boxReady);
    ASSERT_TRUE(s->backupHinweis.has_value());
    EXPECT_TRUE(s->backupHinweis->startsWith(u"Automatische Sicherung fehlgeschlagen: ")) << s->backupHinweis->toStdString();
    EXPECT_TRUE(s->backupHinweis->contains(QStringLiteral("backups")));
    EXPECT_TRUE(s->backupFehler.has_value());
}

// Backups are ordered by when they were made, not by their names: files named for 2099
// (as a move file could once bring them) push out neither the backup just made nor the
// ones made before it.
TEST_F(Backup, ReihenfolgeNachEntstehungNichtNachNamen) {
    {
        auto s = starte();
        s->persistAndNotify();
        s->vorDemBeenden();
        s->dispose();
    }
    const QString backups = ordner() + QStringLiteral("/backups");
    QDir(backups).removeRecursively();
    QDir().mkpath(backups);
    const QDateTime jetzt = QDateTime::currentDateTime();
    const auto anlegen = [&](const QString& name, const QDateTime& zeit) {
        QFile f(backups + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    };
    // Four from the future by name, made hours ago; one really made in the future.
    for (int i = 1; i <= 4; ++i) anlegen(QStringLiteral("kulisso_2099-01-0%1T00-00-00.quelm").arg(i), jetzt.addSecs(-3600 * (5 - i)));
    anlegen(QStringLiteral("kulisso_2099-12-31T00-00-00.quelm"), jetzt.addDays(400));

    auto s = starte();  // the start's backup, then the sorting out
    QList<BackupEintrag> liste = s->listBackups();
    ASSERT_EQ(liste.size(), 5);
    EXPECT_TRUE(liste[0].path.endsWith(QStringLiteral("kulisso_2099-12-31T00-00-00.quelm")));
    EXPECT_EQ(liste[1].path, s->m_letzteSicherung);
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/kulisso_2099-01-01T00-00-00.quelm")));

    for (int n = 0; n < 2; ++n) {
        QTest::qWait(1100);  // backups are named by the second
        ASSERT_EQ(s->_makeBackup(), std::nullopt);
        liste = s->listBackups();
        ASSERT_EQ(liste.size(), 5);
        EXPECT_TRUE(QFileInfo::exists(s->m_letzteSicherung));
        EXPECT_EQ(liste[1].path, s->m_letzteSicherung);  // after the one whose time lies ahead
    }
    // What goes first is the oldest made: the hours-old ones, while the future one stays.
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/kulisso_2099-01-02T00-00-00.quelm")));
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/kulisso_2099-01-03T00-00-00.quelm")));
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/kulisso_2099-01-04T00-00-00.quelm")));
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/kulisso_2099-12-31T00-00-00.quelm")));
}

// The timer's and the button's backup runs on the writer: it holds what was saved just
// before it, answers on the GUI thread, and tells a failure as such.
TEST_F(Backup, ImHintergrundHaeltDasZuletztGespeicherteUndMeldetFehler) {
    auto s = starte();
    s->newProduction(QStringLiteral("Woyzeck"));
    s->flushPendingSave();
    s->box();  // returns once the writer is idle
    const QString boxPfad = ordner() + QStringLiteral("/kulisso.quelm");
    const qint64 vorher = QFileInfo(boxPfad).size();
    s->renameProduction(s->currentProduction()->id, QStringLiteral("Woyzeck zuletzt"));
    s->persistAndNotify();  // a save waiting for its debounce

    std::optional<std::optional<QString>> antwort;
    bool aufDemGuiFaden = false;
    s->_backupImHintergrund([&](const std::optional<QString>& fehler) {
        antwort = fehler;
        aufDemGuiFaden = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    EXPECT_EQ(*antwort, std::nullopt);
    EXPECT_TRUE(aufDemGuiFaden);
    const QList<BackupEintrag> liste = s->listBackups();
    ASSERT_FALSE(liste.isEmpty());
    // The box only grows by appends: the copy is its beginning, and it reaches past
    // where the box stood before the rename, so the save waiting then is in it.
    QFile box(boxPfad), kopie(liste[0].path);
    ASSERT_TRUE(box.open(QIODevice::ReadOnly) && kopie.open(QIODevice::ReadOnly));
    const QByteArray kopieDaten = kopie.readAll(), boxDaten = box.readAll();
    EXPECT_GT(kopieDaten.size(), vorher);
    EXPECT_TRUE(boxDaten.startsWith(kopieDaten));

    // A plain file where the folder belongs.
    const QString backups = ordner() + QStringLiteral("/backups");
    QDir(backups).removeRecursively();
    leereDatei(backups);
    antwort.reset();
    s->_backupImHintergrund([&](const std::optional<QString>& fehler) { antwort = fehler; });
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    ASSERT_TRUE(antwort->has_value());
    EXPECT_TRUE((*antwort)->contains(QStringLiteral("backups"))) << (*antwort)->toStdString();
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(backup)")));
}

TEST_F(Backup, ZeitgeberFolgtDerEinstellung) {
    auto s = starte();
    EXPECT_FALSE(s->autoBackupTimer.isActive());
    s->setAutoBackupMinutes(15);
    EXPECT_TRUE(s->autoBackupTimer.isActive());
    EXPECT_EQ(s->autoBackupTimer.interval(), 15 * 60'000);
    EXPECT_FALSE(s->autoBackupTimer.isSingleShot());
    s->setAutoBackupMinutes(0);
    EXPECT_FALSE(s->autoBackupTimer.isActive());
}

}  // namespace
}  // namespace kulisso::test
