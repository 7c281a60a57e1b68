// Operations of several renames whose process dies at one of their steps (a move import,
// a backup restored from the start's error page, a production folder following a new
// name): the next start leaves what they touch wholly as it was or wholly as the
// operation makes it, with nothing of it left beside, and says which.

#include "hilfen.h"
#include "gemeinsam/warten.h"
#include "providers/box_werte.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "screens/shell/start_fehler_seite.h"
#include "utils/dateien/umbenennungen.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kulisso::test {
namespace {

// The platform's file system that, once armed, kills the process with SIGKILL in place
// of its Nth step: a rename, a removal, or a write into a file other than the box (a
// journal being written). 0: never. The box's writes come from the writer thread at
// times of their own and count as no step; with `boxNach` set, the first write into the
// box after that many steps kills instead, with `boxBei` the box's own write of that
// number. Every step it does goes as a line ("rename FROM TO", "remove PATH", "write
// PATH") to `protokoll`, every box write as a line to `boxProtokoll`.
class StirbtAmSchritt : public ZaehlendesDateisystem {
public:
    std::atomic<bool> scharf = false;
    int bis = 0;
    int boxNach = 0;
    int boxBei = 0;
    QFile* protokoll = nullptr;
    QFile* boxProtokoll = nullptr;

    void renameFile(const QString& von, const QString& nach) override {
        schritt(QStringLiteral("rename ") + von + QLatin1Char(' ') + nach);
        ZaehlendesDateisystem::renameFile(von, nach);
    }
    void removeFile(const QString& pfad) override {
        schritt(QStringLiteral("remove ") + pfad);
        ZaehlendesDateisystem::removeFile(pfad);
    }
    std::unique_ptr<FileHandle> open(const QString& pfad, OpenMode art) override {
        return std::make_unique<Datei>(this, pfad, ZaehlendesDateisystem::open(pfad, art));
    }

    // The box writer writes on a thread of its own.
    void schritt(const QString& was) {
        if (!scharf) return;
        std::lock_guard<std::mutex> l(m_sperre);
        if (was.startsWith(u"write ") && was.endsWith(u".quelm")) {
            if (boxNach > 0 && m_gezaehlt >= boxNach) ::raise(SIGKILL);
            if (++m_boxGezaehlt == boxBei) ::raise(SIGKILL);
            if (boxProtokoll) {
                boxProtokoll->write(was.toUtf8() + '\n');
                boxProtokoll->flush();
            }
            return;
        }
        if (++m_gezaehlt == bis) ::raise(SIGKILL);
        if (protokoll) {
            protokoll->write(was.toUtf8() + '\n');
            protokoll->flush();
        }
    }

private:
    class Datei : public FileHandle {
    public:
        Datei(StirbtAmSchritt* fs, QString pfad, std::unique_ptr<FileHandle> echt)
            : m_fs(fs), m_pfad(std::move(pfad)), m_echt(std::move(echt)) {}
        qint64 length() override { return m_echt->length(); }
        qint64 readAt(qint64 p, char* in, qint64 n) override { return m_echt->readAt(p, in, n); }
        void writeAt(qint64 p, QByteArrayView b) override {
            m_fs->schritt(QStringLiteral("write ") + m_pfad);
            m_echt->writeAt(p, b);
        }
        void writeAt(qint64 p, const QList<QByteArrayView>& stuecke) override {
            m_fs->schritt(QStringLiteral("write ") + m_pfad);
            m_echt->writeAt(p, stuecke);
        }
        void truncate(qint64 l) override { m_echt->truncate(l); }
        void sync() override { m_echt->sync(); }
        void close() override { m_echt->close(); }

    private:
        StirbtAmSchritt* m_fs;
        QString m_pfad;
        std::unique_ptr<FileHandle> m_echt;
    };
    std::mutex m_sperre;
    int m_gezaehlt = 0;
    int m_boxGezaehlt = 0;
};

// The child: runs the operation KULISSO_UMZUG_ART on the data folder KULISSO_UMZUG_ORDNER,
// dying at step KULISSO_UMZUG_SCHRITT of its renames and removals (0: never); the steps
// it did go to KULISSO_UMZUG_PROTOKOLL. "umzug" imports the move file KULISSO_UMZUG_DATEI,
// "sicherung" restores the backup KULISSO_UMZUG_DATEI as the start's error page does,
// "ordner" renames the current production to "Neu" and waits until its folder has
// followed, "korb" restores the production in the trash and waits until its folder is
// back. Only run as a child of the tests below.
TEST(UmzugKind, Kind) {
    const QByteArray ordnerRoh = qgetenv("KULISSO_UMZUG_ORDNER");
    if (ordnerRoh.isEmpty()) GTEST_SKIP() << "only the child of the UmzugAbsturz tests";
    const QString ordner = QString::fromLocal8Bit(ordnerRoh);
    const QByteArray art = qgetenv("KULISSO_UMZUG_ART");
    const QString datei = QString::fromLocal8Bit(qgetenv("KULISSO_UMZUG_DATEI"));
    QFile protokoll(QString::fromLocal8Bit(qgetenv("KULISSO_UMZUG_PROTOKOLL")));
    if (!protokoll.open(QIODevice::WriteOnly | QIODevice::Truncate)) _exit(3);
    auto fs = std::make_shared<StirbtAmSchritt>();
    fs->bis = qgetenv("KULISSO_UMZUG_SCHRITT").toInt();
    fs->boxNach = qgetenv("KULISSO_UMZUG_BOX_NACH").toInt();
    fs->boxBei = qgetenv("KULISSO_UMZUG_BOX_BEI").toInt();
    fs->protokoll = &protokoll;
    QFile boxProtokoll(protokoll.fileName() + QStringLiteral(".box"));
    if (!boxProtokoll.open(QIODevice::WriteOnly | QIODevice::Truncate)) _exit(3);
    fs->boxProtokoll = &boxProtokoll;
    if (art == "sicherung") {
        fs->scharf = true;
        sicherungEinspielen(ordner, datei, fs);
        _exit(0);
    }
    AppState s(ordner, fs);
    s.init();
    s.appLocale = QStringLiteral("de");
    setzeSprache(s.appLocale);
    if (art == "umzug") {
        fs->scharf = true;
        const std::optional<QString> r = s.importUmzugZip(datei);
        fs->scharf = false;
        s.dispose();
        _exit(r ? 2 : 0);
    }
    if (art == "ordner") {
        fs->scharf = true;
        s.renameProduction(s.currentProd, QStringLiteral("Neu"));
        // Followed once the folder is there under its new name and its journal is gone.
        const bool gefolgt = warteBis([&] {
            return s._ordnerOffen == 0 && QFileInfo(s._prodOrdnerBasis + QStringLiteral("/Neu")).isDir() &&
                   QDir(umbenennungsProtokolle(ordner)).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty();
        });
        fs->scharf = false;
        _exit(gefolgt ? 0 : 4);
    }
    if (art == "korb") {
        const QString id = s.papierkorb.value(0).id;
        fs->scharf = true;
        AppStatePapierkorb::ausPapierkorbHolen(s, id);
        const bool zurueck = warteBis([&] {
            return s._ordnerOffen == 0 && s.papierkorb.isEmpty() && !QFileInfo::exists(s._prodOrdnerBasis + QStringLiteral("/Papierkorb/Weg")) &&
                   QDir(umbenennungsProtokolle(ordner)).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty();
        });
        s._schreiberAbwarten();
        fs->scharf = false;
        _exit(zurueck ? 0 : 4);
    }
    _exit(5);
}

// Runs this test program as the child above; its exit status.
int umzugKindLaufen(const QByteArray& art, const QString& ordner, const QString& datei, const QString& protokoll, int schritt,
                    const QString& home, int boxNach = 0, int boxBei = 0) {
    const QByteArray selbst = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    QList<QByteArray> umgebung{"KULISSO_UMZUG_ART=" + art,
                               "KULISSO_UMZUG_ORDNER=" + QFile::encodeName(ordner),
                               "KULISSO_UMZUG_DATEI=" + QFile::encodeName(datei),
                               "KULISSO_UMZUG_PROTOKOLL=" + QFile::encodeName(protokoll),
                               "KULISSO_UMZUG_SCHRITT=" + QByteArray::number(schritt),
                               "KULISSO_UMZUG_BOX_NACH=" + QByteArray::number(boxNach),
                               "KULISSO_UMZUG_BOX_BEI=" + QByteArray::number(boxBei),
                               "HOME=" + QFile::encodeName(home),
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

// The steps a child wrote, one a line.
QStringList umzugSchritte(const QString& protokoll) {
    QFile f(protokoll);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The step that puts the `n`th state of the journal of `art` in place: from the first
// one on a start finds it, from the third one on it says "fertig".
qsizetype umzugProtokollSchritt(const QStringList& schritte, const QString& art, int n) {
    int k = 0;
    for (qsizetype i = 0; i < schritte.size(); ++i)
        if (schritte[i].startsWith(u"rename ") && schritte[i].contains(QStringLiteral("/umbenennungen/") + art + QLatin1Char('-')) &&
            schritte[i].endsWith(u".json") && ++k == n)
            return i;
    return -1;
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
// what it holds. Backups, the crash log and the locks are every start's own.
QMap<QString, QByteArray> datenStand(const QString& ordner) {
    QMap<QString, QByteArray> r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    static const QRegularExpression medien(QStringLiteral("^kulisso/umzug_medien/[^/]+/"));
    static const QRegularExpression beschaedigt(QStringLiteral("\\.beschaedigt-.*$"));
    while (it.hasNext()) {
        const QString p = it.next();
        QString rel = QDir(ordner).relativeFilePath(p);
        if (rel.startsWith(u"backups/") || rel.startsWith(u"crash_log") || rel == u"kulisso.lock" || rel == u"kulisso.quelm" ||
            rel == u"umbenennungen/.laufend")
            continue;
        rel.replace(medien, QStringLiteral("kulisso/umzug_medien/_/"));
        rel.replace(beschaedigt, QStringLiteral(".beschaedigt-_"));
        r.insert(rel, lies(p));
    }
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner);
    auto box = store.openBox(QStringLiteral("kulisso"));
    QByteArray inhalt;
    if (const QuelmText* t = box->get(QStringLiteral("productions")).getIf<QuelmText>())
        for (const Json& p : Json::parse(t->utf8().toStdString())) inhalt += QByteArray::fromStdString(p.value("name", "")) + ';';
    inhalt += QByteArray::number(box->get(QStringLiteral("tbNoteFontSize")).getIf<double>() ? 1 : 0);
    if (const QuelmText* t = box->get(QStringLiteral("machineId")).getIf<QuelmText>()) inhalt += ';' + t->utf8();
    box->close();
    r.insert(QStringLiteral("kulisso.quelm"), inhalt);
    return r;
}

// What lies in a home's folder root, entry by entry (the stamp in the name of the folder
// a move puts the old folders into as "_"), with the bytes of the notes put there.
QMap<QString, QByteArray> homeStand(const QString& home) {
    QMap<QString, QByteArray> r;
    static const QRegularExpression beiseite(QStringLiteral(" vor dem Umzug [^/]+"));
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QString rel = QDir(home).relativeFilePath(p);
        rel.replace(beiseite, QStringLiteral(" vor dem Umzug _"));
        r.insert(rel, p.endsWith(u"notiz.txt") ? lies(p) : QByteArray());
    }
    return r;
}

// Everything in the folder that only a step under way leaves behind.
QStringList umzugsReste(const QString& ordner) {
    QStringList r;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(ordner).relativeFilePath(it.next());
        // The journals' lock stays, as the box's does.
        if (rel == u"umbenennungen/.laufend") continue;
        if (rel.contains(u".teil-") || rel.contains(u".alt-") || rel.contains(u".umzug-") || rel.contains(u".tmp-") ||
            rel.startsWith(u"umbenennungen/") || rel.contains(u"sicherung_lesen") || rel.contains(u".wiederhergestellt"))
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
        // The folder writes of the quit.
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        s->dispose();
        s.reset();
        return datenStand(ordner);
    }
    QString m_home;
    QByteArray m_altesHome;
};

// The move file replaces two prompt books, brings two new ones (one in folders this
// computer does not have) and a medium. The data folder also has a file the move file does not name, and the computer has
// its own identity and production folders (one in the trash); the move file comes with
// the other computer's identity. The child dies at each of the import's steps in turn
// (its renames and removals, then those that put the old production folders away); the
// kill points are the import's own steps, as a run without a kill takes them.
TEST_F(UmzugAbsturz, AbgebrochenAnJedemSchrittGanzAltOderGanzNeu) {
    const QString alt = m_ordner.filePath(QStringLiteral("alt"));
    const QString altesHome = m_ordner.filePath(QStringLiteral("alt-home"));
    const QString wurzel = m_home + QStringLiteral("/Kulisso");
    QString eigeneKennung;
    {
        auto s = starte(alt);
        s->currentProduction()->name = QStringLiteral("Weg");
        s->persistAndNotify();
        const QString weg = s->currentProd;
        s->newProduction(QStringLiteral("Bleibt"));
        AppStatePapierkorb::ordnerJetztSchreiben(*s);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        s->deleteProduction(weg);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        eigeneKennung = s->_machineId();
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    schreibe(alt + QStringLiteral("/kulisso/textbooks/a.pdf"), "%PDF-alt-a");
    schreibe(alt + QStringLiteral("/kulisso/textbooks/b.pdf"), "%PDF-alt-b");
    schreibe(alt + QStringLiteral("/kulisso/seitenbilder/nur-hier.png"), "bleibt");
    schreibe(wurzel + QStringLiteral("/Bleibt/notiz.txt"), "bleibt");
    ASSERT_TRUE(QFileInfo::exists(wurzel + QStringLiteral("/Papierkorb/Weg/Weg.kulisso")));
    ordnerKopieren(m_home, altesHome);

    Production mitgebracht;
    mitgebracht.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})},
                   {QStringLiteral("tbNoteFontSize"), 18.0},
                   {QStringLiteral("machineId"), QStringLiteral("der-andere-rechner")}},
                  quelle);
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), lies(quelle + QStringLiteral("/kulisso.quelm"))},
                 {QStringLiteral("kulisso/textbooks/a.pdf"), "%PDF-neu-a"},
                 {QStringLiteral("kulisso/textbooks/b.pdf"), "%PDF-neu-b"},
                 {QStringLiteral("kulisso/textbooks/c.pdf"), "%PDF-neu-c"},
                 {QStringLiteral("kulisso/neu/tief/d.pdf"), "%PDF-neu-d"},
                 {QStringLiteral("medien/ton.wav"), "RIFF-ton"}});

    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    const auto zuruecksetzen = [&] {
        ordnerKopieren(alt, ordner);
        ordnerKopieren(altesHome, m_home);
    };
    // The two states every kill point must end in, each after one more start: the data
    // folder and the folder root.
    zuruecksetzen();
    const QMap<QString, QByteArray> vorher = startUndStand(ordner);
    const QMap<QString, QByteArray> vorherHome = homeStand(m_home);
    zuruecksetzen();
    const QString protokoll = m_ordner.filePath(QStringLiteral("schritte.txt"));
    ASSERT_EQ(umzugKindLaufen("umzug", ordner, zip, protokoll, 0, m_home), 0) << "the import without a kill failed";
    const QMap<QString, QByteArray> nachher = startUndStand(ordner);
    const QMap<QString, QByteArray> nachherHome = homeStand(m_home);
    ASSERT_NE(vorher, nachher);
    EXPECT_TRUE(nachher.value(QStringLiteral("kulisso.quelm")).startsWith("Mitgebracht;"));
    // The data are the other computer's, the identity stays this one's.
    EXPECT_TRUE(vorher.value(QStringLiteral("kulisso.quelm")).endsWith(';' + eigeneKennung.toUtf8()));
    EXPECT_TRUE(nachher.value(QStringLiteral("kulisso.quelm")).endsWith(';' + eigeneKennung.toUtf8()));
    EXPECT_EQ(nachher.value(QStringLiteral("kulisso/textbooks/a.pdf")), "%PDF-neu-a");
    EXPECT_EQ(nachher.value(QStringLiteral("kulisso/seitenbilder/nur-hier.png")), "bleibt");
    EXPECT_EQ(umzugsReste(ordner), QStringList());
    // The old productions' folders left the root, the new data's are there.
    EXPECT_TRUE(vorherHome.contains(QStringLiteral("Kulisso/Bleibt/notiz.txt")));
    EXPECT_TRUE(vorherHome.contains(QStringLiteral("Kulisso/Papierkorb/Weg/Weg.kulisso")));
    EXPECT_EQ(nachherHome.value(QStringLiteral("Kulisso vor dem Umzug _/Bleibt/notiz.txt")), "bleibt");
    EXPECT_TRUE(nachherHome.contains(QStringLiteral("Kulisso vor dem Umzug _/Papierkorb/Weg/Weg.kulisso")));
    EXPECT_TRUE(nachherHome.contains(QStringLiteral("Kulisso/Mitgebracht")));
    EXPECT_FALSE(nachherHome.contains(QStringLiteral("Kulisso/Bleibt")));
    EXPECT_FALSE(nachherHome.contains(QStringLiteral("Kulisso/Papierkorb")));

    // The steps of that run: the first state of the import's journal, the one after which
    // it says every file is in, its removal (the import is over, the state has started on
    // the new data), then the journal that puts the old folders away and its removal.
    const QStringList schritte = umzugSchritte(protokoll);
    const qsizetype erstes = umzugProtokollSchritt(schritte, QStringLiteral("umzug"), 1);
    const qsizetype fertig = umzugProtokollSchritt(schritte, QStringLiteral("umzug"), 3);
    ASSERT_GE(erstes, 0) << schritte.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(fertig, 0) << schritte.join(QLatin1Char('\n')).toStdString();
    const auto entfernt = [&](const char* art) {
        return std::find_if(schritte.begin(), schritte.end(), [&](const QString& z) {
                   return z.startsWith(u"remove ") && z.contains(QStringLiteral("/umbenennungen/") + QLatin1String(art) + QLatin1Char('-')) &&
                          z.endsWith(u".json");
               }) -
               schritte.begin();
    };
    const qsizetype ende = entfernt("umzug");
    const qsizetype weggeraeumt = entfernt("wegraeumen");
    ASSERT_LT(ende, schritte.size());
    ASSERT_LT(weggeraeumt, schritte.size());
    ASSERT_GT(weggeraeumt, ende);
    ASSERT_GE(schritte.size(), 20);

    bool ohneBox = false, mitTeilen = false, alteOrdnerDa = false;  // what the kills left before the start
    for (qsizetype i = 0; i < schritte.size(); ++i) {
        // Killed in place of step i + 1: the steps before it were done.
        const QString schritt = QDir(ordner).relativeFilePath(schritte[i].section(QLatin1Char(' '), 1, 1));
        SCOPED_TRACE(QStringLiteral("killed at step %1 (%2 %3)").arg(i + 1).arg(schritte[i].section(QLatin1Char(' '), 0, 0), schritt).toStdString());
        zuruecksetzen();
        const int status = umzugKindLaufen("umzug", ordner, zip, protokoll, int(i + 1), m_home);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ohneBox = ohneBox || !QFileInfo::exists(ordner + QStringLiteral("/kulisso.quelm"));
        mitTeilen = mitTeilen || !umzugsReste(ordner).filter(QStringLiteral(".teil-")).isEmpty();
        alteOrdnerDa = alteOrdnerDa || (i > ende && QFileInfo::exists(wurzel + QStringLiteral("/Bleibt")));

        std::optional<AppState::UnterbrochenHinweis> hinweis;
        const QMap<QString, QByteArray> stand = startUndStand(ordner, &hinweis);
        const bool neu = i > fertig;
        EXPECT_EQ(stand, neu ? nachher : vorher);
        EXPECT_EQ(homeStand(m_home), neu ? nachherHome : vorherHome);
        EXPECT_EQ(umzugsReste(ordner), QStringList());
        EXPECT_EQ(umzugsReste(m_home), QStringList());
        // Before the record was written and after the last one was removed there is
        // nothing to tell; in between, which way it went.
        if (i <= erstes || i > weggeraeumt) {
            EXPECT_FALSE(hinweis.has_value());
        } else {
            ASSERT_TRUE(hinweis.has_value());
            EXPECT_TRUE(hinweis->ganz);
            const QString text = i > ende ? QStringLiteral("Das Beiseitelegen der Ordner der bisherigen Produktionen nach dem Umzug")
                                 : neu    ? QStringLiteral("Der Umzug wurde beim letzten Mal unterbrochen, nachdem alle Dateien ersetzt waren.")
                                          : QStringLiteral("Der Umzug wurde beim letzten Mal unterbrochen und ist zurückgenommen");
            EXPECT_TRUE(hinweis->text.startsWith(text)) << hinweis->text.toStdString();
        }
    }
    // The kills met the cases that hurt most: the unpacked files beside their targets,
    // the old box set aside before the new one took its name, and the import done with
    // the old folders still in the root.
    EXPECT_TRUE(mitTeilen);
    EXPECT_TRUE(ohneBox);
    EXPECT_TRUE(alteOrdnerDa);
}


// The backup the start's error page restores: the copy is written beside the box, then
// the box is set aside (kept for support) and the copy takes its name.
TEST_F(UmzugAbsturz, EingespielteSicherungAnJedemSchrittGanzAltOderGanzNeu) {
    const QString alt = m_ordner.filePath(QStringLiteral("alt"));
    {
        auto s = starte(alt);
        s->currentProduction()->name = QStringLiteral("Vorher");
        s->persistAndNotify();
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    QDir(alt + QStringLiteral("/backups")).removeRecursively();
    Production gesichert;
    gesichert.name = QStringLiteral("Gesichert");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({gesichert})}}, quelle);
    const QString sicherung = m_ordner.filePath(QStringLiteral("kulisso_2026-01-02T10-00-00.quelm"));
    ASSERT_TRUE(QFile::copy(quelle + QStringLiteral("/kulisso.quelm"), sicherung));

    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    ordnerKopieren(alt, ordner);
    const QMap<QString, QByteArray> vorher = startUndStand(ordner);
    ordnerKopieren(alt, ordner);
    const QString protokoll = m_ordner.filePath(QStringLiteral("schritte.txt"));
    ASSERT_EQ(umzugKindLaufen("sicherung", ordner, sicherung, protokoll, 0, m_home), 0);
    const QMap<QString, QByteArray> nachher = startUndStand(ordner);
    EXPECT_TRUE(vorher.value(QStringLiteral("kulisso.quelm")).startsWith("Vorher;"));
    EXPECT_TRUE(nachher.value(QStringLiteral("kulisso.quelm")).startsWith("Gesichert;"));
    // The box as it was stays beside for support.
    EXPECT_TRUE(nachher.contains(QStringLiteral("kulisso.quelm.beschaedigt-_")));
    EXPECT_EQ(umzugsReste(ordner), QStringList());

    const QStringList schritte = umzugSchritte(protokoll);
    const qsizetype erstes = umzugProtokollSchritt(schritte, QStringLiteral("sicherung"), 1);
    ASSERT_GE(erstes, 0) << schritte.join(QLatin1Char('\n')).toStdString();
    bool ohneBox = false;
    for (qsizetype i = 0; i < schritte.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("killed at step %1 (%2)").arg(i + 1).arg(schritte[i]).toStdString());
        ordnerKopieren(alt, ordner);
        const int status = umzugKindLaufen("sicherung", ordner, sicherung, protokoll, int(i + 1), m_home);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ohneBox = ohneBox || !QFileInfo::exists(ordner + QStringLiteral("/kulisso.quelm"));
        std::optional<AppState::UnterbrochenHinweis> hinweis;
        const QMap<QString, QByteArray> stand = startUndStand(ordner, &hinweis);
        // Once the record is written, everything the restore needs is in place: it is done.
        EXPECT_EQ(stand, i <= erstes ? vorher : nachher);
        EXPECT_EQ(umzugsReste(ordner), QStringList());
        EXPECT_EQ(hinweis.has_value(), i > erstes);
        if (hinweis)
            EXPECT_EQ(hinweis->text, u"Das Einspielen der Sicherung wurde beim letzten Mal unterbrochen. Es ist jetzt abgeschlossen.");
    }
    EXPECT_TRUE(ohneBox);
}

// A production's folder follows its new name: the folder, then the show file and the
// media folder inside it. Killed on the way, the next start finds the folder whole under
// one of the two names, the state's note names that one, and its writes go there.
TEST_F(UmzugAbsturz, OrdnerUmbenennenAnJedemSchrittGanzAltOderGanzNeu) {
    const QString alt = m_ordner.filePath(QStringLiteral("alt"));
    const QString altesHome = m_ordner.filePath(QStringLiteral("alt-home"));
    QString id;
    {
        auto s = starte(alt);
        s->renameProduction(s->currentProd, QStringLiteral("Alt"));
        id = s->currentProd;
        AppStatePapierkorb::ordnerJetztSchreiben(*s);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    // The folders are noted by their paths: the home as it was is kept beside and put back.
    schreibe(m_home + QStringLiteral("/Kulisso/Alt/Alt.kulisso.medien/ton.wav"), "RIFF-ton");
    ASSERT_TRUE(QFileInfo::exists(m_home + QStringLiteral("/Kulisso/Alt/Alt.kulisso")));
    ordnerKopieren(m_home, altesHome);

    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    const QString wurzel = m_home + QStringLiteral("/Kulisso");
    // After the start and its first write of every folder: one folder, named as the
    // state notes it, with its show file and media folder of the same name.
    const auto ordnerNachDemStart = [&](std::optional<AppState::UnterbrochenHinweis>* hinweis) {
        auto s = starte(ordner);
        if (hinweis) *hinweis = s->unterbrochenHinweis;
        AppStatePapierkorb::ordnerJetztSchreiben(*s);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        const QString notiert = AppStatePapierkorb::ordnerVon(*s, id).value_or(QString());
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
        const QStringList da = QDir(wurzel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(da.size(), 1) << da.join(QStringLiteral(", ")).toStdString();
        const QString name = da.value(0);
        EXPECT_EQ(notiert, wurzel + QLatin1Char('/') + name);
        EXPECT_EQ(QDir(wurzel + QLatin1Char('/') + name).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({name + QStringLiteral(".kulisso"), name + QStringLiteral(".kulisso.medien")}));
        EXPECT_EQ(lies(wurzel + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".kulisso.medien/ton.wav")),
                  "RIFF-ton");
        return name;
    };
    const auto zuruecksetzen = [&] {
        ordnerKopieren(alt, ordner);
        ordnerKopieren(altesHome, m_home);
    };

    zuruecksetzen();
    const QString protokoll = m_ordner.filePath(QStringLiteral("schritte.txt"));
    ASSERT_EQ(umzugKindLaufen("ordner", ordner, {}, protokoll, 0, m_home), 0);
    EXPECT_EQ(ordnerNachDemStart(nullptr), u"Neu");
    const QStringList schritte = umzugSchritte(protokoll);
    const qsizetype fertig = umzugProtokollSchritt(schritte, QStringLiteral("ordner"), 3);
    ASSERT_GE(fertig, 0) << schritte.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < schritte.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("killed at step %1 (%2)").arg(i + 1).arg(schritte[i]).toStdString());
        zuruecksetzen();
        const int status = umzugKindLaufen("ordner", ordner, {}, protokoll, int(i + 1), m_home);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(ordnerNachDemStart(nullptr), i > fertig ? u"Neu" : u"Alt");
        EXPECT_EQ(umzugsReste(ordner), QStringList());
        EXPECT_EQ(umzugsReste(m_home), QStringList());
    }
    // Killed once every rename is done and the journal says so, before the state's note
    // of the new path reaches its box: the folder lies under the new name, the box names
    // the old one, and the start brings the note in line.
    SCOPED_TRACE("killed at the first write into the box after the journal says fertig");
    zuruecksetzen();
    const int status = umzugKindLaufen("ordner", ordner, {}, protokoll, 0, m_home, int(fertig + 1));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::optional<AppState::UnterbrochenHinweis> hinweis;
    EXPECT_EQ(ordnerNachDemStart(&hinweis), u"Neu");
    ASSERT_TRUE(hinweis.has_value());
    EXPECT_TRUE(hinweis->text.endsWith(u"Es ist jetzt abgeschlossen.")) << hinweis->text.toStdString();
    EXPECT_EQ(umzugsReste(ordner), QStringList());
}


// A production restored from the trash: the production reaches the box (its folder noted
// where it lies, in the trash), the entry leaves the stored trash, then the folder comes
// back under the root. Killed at any of those steps or at any write into the box, the
// next start and the first write of the folders leave the production restored with its
// own folder, or still in the trash with its entry and folder (or, killed between the
// two writes, both), never a folder in the trash that no entry holds.
TEST_F(UmzugAbsturz, AusDemPapierkorbAnJedemSchrittGanzOderGarNicht) {
    const QString alt = m_ordner.filePath(QStringLiteral("alt"));
    const QString altesHome = m_ordner.filePath(QStringLiteral("alt-home"));
    const QString wurzel = m_home + QStringLiteral("/Kulisso");
    QString id;
    {
        auto s = starte(alt);
        s->currentProduction()->name = QStringLiteral("Weg");
        s->persistAndNotify();
        id = s->currentProd;
        s->newProduction(QStringLiteral("Bleibt"));
        AppStatePapierkorb::ordnerJetztSchreiben(*s);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        schreibe(wurzel + QStringLiteral("/Weg/notiz.txt"), "von Weg");
        s->deleteProduction(id);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        ASSERT_EQ(s->papierkorb.size(), 1);
        EXPECT_EQ(s->papierkorb[0].ordner, wurzel + QStringLiteral("/Papierkorb/Weg"));
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    ASSERT_EQ(lies(wurzel + QStringLiteral("/Papierkorb/Weg/notiz.txt")), "von Weg");
    ordnerKopieren(m_home, altesHome);
    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    const auto zuruecksetzen = [&] {
        ordnerKopieren(alt, ordner);
        ordnerKopieren(altesHome, m_home);
    };

    // After the start and its first write of the folders: where "Weg" is.
    struct Wo {
        bool gelistet = false, imKorb = false;
    };
    const auto nachDemStart = [&]() -> Wo {
        auto s = starte(ordner);
        // A folder move cut short is finished: the production has left the trash.
        if (s->unterbrochenHinweis)
            EXPECT_EQ(s->unterbrochenHinweis->text,
                      u"Das Verschieben von Produktionsordnern wurde beim letzten Mal unterbrochen. Es ist jetzt abgeschlossen.");
        AppStatePapierkorb::ordnerJetztSchreiben(*s);
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        Wo wo;
        for (const Production& p : s->productions) wo.gelistet = wo.gelistet || p.name == u"Weg";
        QStringList imKorbNotiert;
        for (const PapierkorbEintrag& e : s->papierkorb) {
            if (e.name != u"Weg") continue;
            wo.imKorb = true;
            // An entry holds its folder, whole.
            EXPECT_TRUE(e.ordner.has_value());
            if (e.ordner) {
                EXPECT_EQ(lies(*e.ordner + QStringLiteral("/notiz.txt")), "von Weg") << e.ordner->toStdString();
                imKorbNotiert << QFileInfo(*e.ordner).fileName();
            }
        }
        // Every folder in the trash is an entry's.
        EXPECT_EQ(QDir(wurzel + QStringLiteral("/Papierkorb")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  imKorbNotiert);
        EXPECT_TRUE(wo.gelistet || wo.imKorb);
        // Restored alone: it has its own folder back, under the root, noted.
        if (wo.gelistet && !wo.imKorb) {
            const QString notiert = AppStatePapierkorb::ordnerVon(*s, id).value_or(QString());
            EXPECT_EQ(notiert, wurzel + QStringLiteral("/Weg"));
            EXPECT_EQ(lies(wurzel + QStringLiteral("/Weg/notiz.txt")), "von Weg");
            EXPECT_TRUE(QFileInfo::exists(wurzel + QStringLiteral("/Weg/Weg.kulisso")));
        }
        EXPECT_TRUE(s->vorDemBeenden());
        EXPECT_TRUE(warteBis([&] { return s->_ordnerOffen == 0 && !s->_ordnerLaeuft; }));
        s->dispose();
        return wo;
    };

    zuruecksetzen();
    const QString protokoll = m_ordner.filePath(QStringLiteral("schritte.txt"));
    ASSERT_EQ(umzugKindLaufen("korb", ordner, {}, protokoll, 0, m_home), 0);
    const Wo ganz = nachDemStart();
    EXPECT_TRUE(ganz.gelistet);
    EXPECT_FALSE(ganz.imKorb);
    const QStringList schritte = umzugSchritte(protokoll);
    const QStringList boxSchritte = umzugSchritte(protokoll + QStringLiteral(".box"));
    ASSERT_GE(umzugProtokollSchritt(schritte, QStringLiteral("ordner"), 3), 0) << schritte.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(boxSchritte.size(), 2);

    bool ohneEintragImKorb = false;  // a kill left the folder in the trash, its entry gone
    const auto getoetet = [&](int schritt, int boxBei) {
        zuruecksetzen();
        const int status = umzugKindLaufen("korb", ordner, {}, protokoll, schritt, m_home, 0, boxBei);
        // The box's writes join as the writer finds them: a run may make one fewer.
        if (boxBei > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        if (QFileInfo::exists(wurzel + QStringLiteral("/Papierkorb/Weg"))) {
            QuelmImpl store(FileSystem::platform(), [](const QString&) {});
            store.init(ordner);
            auto box = store.openBox(QStringLiteral("kulisso"));
            ohneEintragImKorb = ohneEintragImKorb || !boxText(*box, "papierkorb", {}).contains(QStringLiteral("Papierkorb/Weg"));
            box->close();
        }
        nachDemStart();
        EXPECT_EQ(umzugsReste(ordner), QStringList()) << umzugsReste(ordner).join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(umzugsReste(m_home), QStringList()) << umzugsReste(m_home).join(QStringLiteral(", ")).toStdString();
    };
    for (qsizetype i = 0; i < schritte.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("killed at step %1 (%2)").arg(i + 1).arg(schritte[i]).toStdString());
        getoetet(int(i + 1), 0);
    }
    for (qsizetype i = 0; i < boxSchritte.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("killed at box write %1").arg(i + 1).toStdString());
        getoetet(0, int(i + 1));
    }
    EXPECT_TRUE(ohneEintragImKorb);
}

// An operation still running when a start looks (another Kulisso on the same data folder,
// or the same one) is no step cut short: its record and its files stay as they are, and
// it ends as it would have.
TEST_F(UmzugAbsturz, EinLaufenderVorgangBleibtUnberuehrt) {
    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    startUndStand(ordner);
    schreibe(ordner + QStringLiteral("/kulisso/textbooks/a.pdf"), "%PDF-alt");
    const std::shared_ptr<FileSystem> fs = FileSystem::platform();
    Umbenennungen u(umbenennungsProtokolle(ordner), QStringLiteral("umzug"), ordner, Umbenennungen::Richtung::zurueck, *fs);
    u.eigeneNeue(true);
    const QString teil = ordner + QStringLiteral("/kulisso/textbooks/a.pdf.teil-") + u.stempel();
    u.ersetzen(teil, ordner + QStringLiteral("/kulisso/textbooks/a.pdf"));
    u.anmelden();
    schreibe(teil, "%PDF-neu");

    std::optional<AppState::UnterbrochenHinweis> hinweis;
    startUndStand(ordner, &hinweis);
    EXPECT_FALSE(hinweis.has_value());
    EXPECT_EQ(lies(teil), "%PDF-neu");
    EXPECT_EQ(QDir(umbenennungsProtokolle(ordner)).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 1);

    u.ausfuehren();
    u.abschliessen();
    EXPECT_EQ(lies(ordner + QStringLiteral("/kulisso/textbooks/a.pdf")), "%PDF-neu");
    EXPECT_EQ(umzugsReste(ordner), QStringList());
}

// The platform's file system that lets a test look on at two moments: when a file is
// opened (`beimOeffnen`, before it is) and when a lock is let go (`beimFreigeben`, before
// it is), each with the path.
class SperreMitBlick : public ZaehlendesDateisystem {
public:
    std::function<void(const QString&)> beimOeffnen;
    std::function<void(const QString&)> beimFreigeben;

    std::unique_ptr<FileHandle> open(const QString& pfad, OpenMode art) override {
        if (beimOeffnen) beimOeffnen(pfad);
        return ZaehlendesDateisystem::open(pfad, art);
    }
    std::unique_ptr<FileLock> lockExclusive(const QString& pfad) override {
        return std::make_unique<Sperre>(ZaehlendesDateisystem::lockExclusive(pfad), pfad, this);
    }

private:
    class Sperre : public FileLock {
    public:
        Sperre(std::unique_ptr<FileLock> echt, QString pfad, SperreMitBlick* fs)
            : m_echt(std::move(echt)), m_pfad(std::move(pfad)), m_fs(fs) {}
        ~Sperre() override { release(false); }
        void release(bool entfernen) override {
            if (!m_echt) return;
            if (m_fs->beimFreigeben) m_fs->beimFreigeben(m_pfad);
            m_echt->release(entfernen);
            m_echt.reset();
        }

    private:
        std::unique_ptr<FileLock> m_echt;
        QString m_pfad;
        SperreMitBlick* m_fs;
    };
};

// Another Kulisso starting on the same data folder (another user's session with the same
// folder) while this one starts, or while a move replaces its files, finds the folder
// locked: its start neither sweeps what this one is making (the start's backup being
// copied, the move's unpacked files) nor opens the data under it. The start holds the
// folder from its look at what an earlier run left until its store holds it; the move
// from the close of the store until the start on the new files.
TEST_F(UmzugAbsturz, EinZweiterStartFindetDenOrdnerGesperrt) {
    const QString ordner = m_ordner.filePath(QStringLiteral("daten"));
    startUndStand(ordner);  // a box to back up at the next start
    const QString sperre = ordner + QStringLiteral("/kulisso.lock");
    const auto sicherungen = [&] {
        return QDir(ordner + QStringLiteral("/backups")).entryList({QStringLiteral("kulisso_*")}, QDir::Files | QDir::Hidden);
    };
    const QStringList vorher = sicherungen();
    auto fs = std::make_shared<SperreMitBlick>();
    // The backups as they are the moment the start first lets the folder go.
    std::optional<QStringList> beimLoslassen;
    fs->beimFreigeben = [&](const QString& pfad) {
        if (QDir::cleanPath(pfad) == sperre && !beimLoslassen) beimLoslassen = sicherungen();
    };
    AppState s(ordner, fs);
    s.init();
    fs->beimFreigeben = {};
    ASSERT_TRUE(beimLoslassen.has_value());
    EXPECT_EQ(beimLoslassen->size(), vorher.size() + 1) << beimLoslassen->join(QLatin1Char(' ')).toStdString();
    for (const QString& n : std::as_const(*beimLoslassen)) EXPECT_FALSE(n.contains(u".teil-")) << n.toStdString();

    // A move: from its first record on (the store closed, the new box unpacked beside),
    // another start cannot take the folder.
    Production mitgebracht;
    mitgebracht.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})}}, quelle);
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), lies(quelle + QStringLiteral("/kulisso.quelm"))},
                 {QStringLiteral("kulisso/textbooks/a.pdf"), "%PDF-neu-a"}});
    std::optional<bool> andererKam;
    fs->beimOeffnen = [&](const QString& pfad) {
        if (andererKam || !pfad.contains(QStringLiteral("/umbenennungen/umzug-"))) return;
        try {
            (void)FileSystem::platform()->lockExclusive(sperre);
            andererKam = true;
        } catch (const std::exception&) {
            andererKam = false;
        }
    };
    EXPECT_EQ(s.importUmzugZip(zip), std::nullopt);
    fs->beimOeffnen = {};
    EXPECT_EQ(andererKam, std::optional<bool>(false));
    ASSERT_TRUE(s.boxReady);
    EXPECT_EQ(s.productions.value(0).name, QStringLiteral("Mitgebracht"));
    EXPECT_TRUE(s.vorDemBeenden());
    s.dispose();
}

}  // namespace
}  // namespace kulisso::test
