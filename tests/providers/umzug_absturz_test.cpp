// A move import whose process dies at one of its steps: the next start leaves the data
// folder wholly as it was or wholly as the import makes it, with nothing of the import
// beside it, and says which.

#include "hilfen.h"
#include "gemeinsam/warten.h"
#include "utils/dateien/umbenennungen.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kulisso::test {
namespace {

// The platform's file system that, once armed, kills the process with SIGKILL in place
// of its Nth rename or removal (0: never), and writes every one it does as a line
// ("rename FROM TO" / "remove PATH") to `protokoll`.
class StirbtAmSchritt : public ZaehlendesDateisystem {
public:
    std::atomic<bool> scharf = false;
    int bis = 0;
    int gezaehlt = 0;
    QFile* protokoll = nullptr;

    void renameFile(const QString& von, const QString& nach) override {
        schritt(QStringLiteral("rename ") + von + QLatin1Char(' ') + nach);
        ZaehlendesDateisystem::renameFile(von, nach);
    }
    void removeFile(const QString& pfad) override {
        schritt(QStringLiteral("remove ") + pfad);
        ZaehlendesDateisystem::removeFile(pfad);
    }

private:
    void schritt(const QString& was) {
        if (!scharf) return;
        if (++gezaehlt == bis) ::raise(SIGKILL);
        if (protokoll) {
            protokoll->write(was.toUtf8() + '\n');
            protokoll->flush();
        }
    }
};

// The child: starts the state on KULISSO_UMZUG_ORDNER and imports KULISSO_UMZUG_ZIP,
// dying at step KULISSO_UMZUG_SCHRITT of the import's renames and removals (0: never);
// the steps it did go to KULISSO_UMZUG_PROTOKOLL. Only run as a child of the test below.
TEST(UmzugKind, Kind) {
    const QByteArray ordner = qgetenv("KULISSO_UMZUG_ORDNER");
    if (ordner.isEmpty()) GTEST_SKIP() << "only the child of Umzug.AbgebrochenAnJedemSchrittGanzAltOderGanzNeu";
    QFile protokoll(QString::fromLocal8Bit(qgetenv("KULISSO_UMZUG_PROTOKOLL")));
    if (!protokoll.open(QIODevice::WriteOnly | QIODevice::Truncate)) _exit(3);
    auto fs = std::make_shared<StirbtAmSchritt>();
    fs->bis = qgetenv("KULISSO_UMZUG_SCHRITT").toInt();
    fs->protokoll = &protokoll;
    AppState s(QString::fromLocal8Bit(ordner), fs);
    s.init();
    s.appLocale = QStringLiteral("de");
    setzeSprache(s.appLocale);
    fs->scharf = true;
    const std::optional<QString> r = s.importUmzugZip(QString::fromLocal8Bit(qgetenv("KULISSO_UMZUG_ZIP")));
    fs->scharf = false;
    s.dispose();
    _exit(r ? 2 : 0);
}

// Runs this test program as the child above; its exit status.
int umzugKindLaufen(const QString& ordner, const QString& zip, const QString& protokoll, int schritt, const QString& home) {
    const QByteArray selbst = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    QList<QByteArray> umgebung{"KULISSO_UMZUG_ORDNER=" + QFile::encodeName(ordner), "KULISSO_UMZUG_ZIP=" + QFile::encodeName(zip),
                               "KULISSO_UMZUG_PROTOKOLL=" + QFile::encodeName(protokoll),
                               "KULISSO_UMZUG_SCHRITT=" + QByteArray::number(schritt), "HOME=" + QFile::encodeName(home),
                               "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        const QByteArray v(*e);
        if (!v.startsWith("KULISSO_UMZUG_") && !v.startsWith("HOME=") && !v.startsWith("QT_QPA_PLATFORM=")) umgebung.append(v);
    }
    std::vector<char*> envp;
    for (QByteArray& e : umgebung) envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray filter("--gtest_filter=UmzugKind.Kind");
    char* argv[] = {const_cast<char*>(selbst.constData()), filter.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void ordnerKopieren(const QString& von, const QString& nach) {
    QDir(nach).removeRecursively();
    QDirIterator it(von, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(nach);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString ziel = nach + QLatin1Char('/') + QDir(von).relativeFilePath(p);
        if (it.fileInfo().isDir()) QDir().mkpath(ziel);
        else QFile::copy(p, ziel);
    }
}

// What a start made of a data folder, file by file: every file's bytes by its path (the
// media folder a move makes has the time in its name: one name for all), the box by
// what it holds. Backups, the crash log and the lock are every start's own.
QMap<QString, QByteArray> datenStand(const QString& ordner) {
    QMap<QString, QByteArray> r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    static const QRegularExpression medien(QStringLiteral("^kulisso/umzug_medien/[^/]+/"));
    while (it.hasNext()) {
        const QString p = it.next();
        QString rel = QDir(ordner).relativeFilePath(p);
        if (rel.startsWith(u"backups/") || rel.startsWith(u"crash_log") || rel == u"kulisso.lock" || rel == u"kulisso.quelm") continue;
        rel.replace(medien, QStringLiteral("kulisso/umzug_medien/_/"));
        r.insert(rel, lies(p));
    }
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner);
    auto box = store.openBox(QStringLiteral("kulisso"));
    QByteArray inhalt;
    if (const QuelmText* t = box->get(QStringLiteral("productions")).getIf<QuelmText>())
        for (const Json& p : Json::parse(t->utf8().toStdString())) inhalt += QByteArray::fromStdString(p.value("name", "")) + ';';
    inhalt += QByteArray::number(box->get(QStringLiteral("tbNoteFontSize")).getIf<double>() ? 1 : 0);
    box->close();
    r.insert(QStringLiteral("kulisso.quelm"), inhalt);
    return r;
}

// Everything in the folder that only a step under way leaves behind.
QStringList umzugsReste(const QString& ordner) {
    QStringList r;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(ordner).relativeFilePath(it.next());
        if (rel.contains(u".teil-") || rel.contains(u".alt-") || rel.contains(u".umzug-") || rel.contains(u".tmp-") ||
            rel.startsWith(u"umbenennungen/") || rel.contains(u"sicherung_lesen"))
            r << rel;
    }
    return r;
}

class UmzugAbsturz : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        m_home = m_ordner.filePath(QStringLiteral("home"));
        QDir().mkpath(m_home);
        m_altesHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home));
    }
    void TearDown() override {
        qputenv("HOME", m_altesHome);
        StateTest::TearDown();
    }
    // A start of the real state on `ordner` and what it found, the notice taken.
    QMap<QString, QByteArray> startUndStand(const QString& ordner, std::optional<AppState::UnterbrochenHinweis>* hinweis = nullptr) {
        auto s = starte(ordner);
        if (hinweis) *hinweis = s->unterbrochenHinweis;
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
        s.reset();
        return datenStand(ordner);
    }
    QString m_home;
    QByteArray m_altesHome;
};

// The move file replaces two prompt books, brings two new ones (one in folders this
// computer does not have) and a medium; the data folder has a file the move file does
// not name. The child dies at each of the import's renames and removals in turn; the
// kill points are the import's own steps, as a run without a kill takes them.
TEST_F(UmzugAbsturz, AbgebrochenAnJedemSchrittGanzAltOderGanzNeu) {
    const QString alt = m_ordner.filePath(QStringLiteral("alt"));
    {
        auto s = starte(alt);
        s->currentProduction()->name = QStringLiteral("Bleibt");
        s->persistAndNotify();
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    schreibe(alt + QStringLiteral("/kulisso/textbooks/a.pdf"), "%PDF-alt-a");
    schreibe(alt + QStringLiteral("/kulisso/textbooks/b.pdf"), "%PDF-alt-b");
    schreibe(alt + QStringLiteral("/kulisso/seitenbilder/nur-hier.png"), "bleibt");

    Production mitgebracht;
    mitgebracht.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})}, {QStringLiteral("tbNoteFontSize"), 18.0}},
                  quelle);
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), lies(quelle + QStringLiteral("/kulisso.quelm"))},
                 {QStringLiteral("kulisso/textbooks/a.pdf"), "%PDF-neu-a"},
                 {QStringLiteral("kulisso/textbooks/b.pdf"), "%PDF-neu-b"},
                 {QStringLiteral("kulisso/textbooks/c.pdf"), "%PDF-neu-c"},
                 {QStringLiteral("kulisso/neu/tief/d.pdf"), "%PDF-neu-d"},
                 {QStringLiteral("medien/ton.wav"), "RIFF-ton"}});

    // The two states every kill point must end in, each after one more start.
    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    ordnerKopieren(alt, ordner);
    const QMap<QString, QByteArray> vorher = startUndStand(ordner);
    ordnerKopieren(alt, ordner);
    const QString protokoll = m_ordner.filePath(QStringLiteral("schritte.txt"));
    ASSERT_EQ(umzugKindLaufen(ordner, zip, protokoll, 0, m_home), 0) << "the import without a kill failed";
    const QMap<QString, QByteArray> nachher = startUndStand(ordner);
    ASSERT_NE(vorher, nachher);
    EXPECT_TRUE(nachher.value(QStringLiteral("kulisso.quelm")).startsWith("Mitgebracht;"));
    EXPECT_EQ(nachher.value(QStringLiteral("kulisso/textbooks/a.pdf")), "%PDF-neu-a");
    EXPECT_EQ(nachher.value(QStringLiteral("kulisso/seitenbilder/nur-hier.png")), "bleibt");
    EXPECT_EQ(umzugsReste(ordner), QStringList());

    // The steps of that run, and the one after which the record says every file is in.
    QFile f(protokoll);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList schritte = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qsizetype fertig = -1, protokolle = 0;
    for (qsizetype i = 0; i < schritte.size(); ++i)
        if (schritte[i].startsWith(u"rename ") && schritte[i].contains(u"/umbenennungen/umzug-") && schritte[i].endsWith(u".json") &&
            ++protokolle == 3)
            fertig = i;
    ASSERT_GE(fertig, 0) << schritte.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(schritte.size(), 15);

    bool ohneBox = false, mitTeilen = false;  // what the kills left before the start
    for (qsizetype i = 0; i < schritte.size(); ++i) {
        // Killed in place of step i + 1: the steps before it were done.
        const QString schritt = QDir(ordner).relativeFilePath(schritte[i].section(QLatin1Char(' '), 1, 1));
        SCOPED_TRACE(QStringLiteral("killed at step %1 (%2 %3)").arg(i + 1).arg(schritte[i].section(QLatin1Char(' '), 0, 0), schritt).toStdString());
        ordnerKopieren(alt, ordner);
        const int status = umzugKindLaufen(ordner, zip, protokoll, int(i + 1), m_home);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ohneBox = ohneBox || !QFileInfo::exists(ordner + QStringLiteral("/kulisso.quelm"));
        mitTeilen = mitTeilen || !umzugsReste(ordner).filter(QStringLiteral(".teil-")).isEmpty();

        std::optional<AppState::UnterbrochenHinweis> hinweis;
        const QMap<QString, QByteArray> stand = startUndStand(ordner, &hinweis);
        const bool neu = i > fertig;
        EXPECT_EQ(stand, neu ? nachher : vorher);
        EXPECT_EQ(umzugsReste(ordner), QStringList());
        // Before the record was written there is nothing to tell; after, which way it went.
        if (i == 0) {
            EXPECT_FALSE(hinweis.has_value());
        } else {
            ASSERT_TRUE(hinweis.has_value());
            EXPECT_TRUE(hinweis->ganz);
            EXPECT_TRUE(hinweis->text.startsWith(neu ? u"Der Umzug wurde beim letzten Mal unterbrochen, nachdem alle Dateien ersetzt waren."
                                                     : u"Der Umzug wurde beim letzten Mal unterbrochen und ist zurückgenommen"))
                << hinweis->text.toStdString();
        }
    }
    // The kills met the two cases that hurt most: the unpacked files beside their
    // targets, and the old box set aside before the new one took its name.
    EXPECT_TRUE(mitTeilen);
    EXPECT_TRUE(ohneBox);
}

}  // namespace
}  // namespace kulisso::test
