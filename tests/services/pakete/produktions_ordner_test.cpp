/*
 * Checks ProduktionsOrdner against a real temporary directory: how it picks folder names, places
 * media beside the show file, renames, trashes, restores and deletes folders, and how its queued
 * jobs behave. The tests write source files, call the class, then compare the folder tree, the
 * bytes on disk and the returned lists. Calls ending in Jetzt have finished when they return,
 * while the queued ones hand back a future whose result() waits for the job. Inode numbers and
 * back-dated file times reveal whether a file was written again, which equal bytes alone could not
 * show.
 */
#include "hilfen.h"

#include "services/pakete/produktions_ordner.h"
#include "utils/dateien/dateiname.h"
#include "utils/host/hintergrund.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace kulisso {
namespace {

using test::dateienUnter;
using test::lies;
using test::schreibe;

// A production whose show file is a few megabytes.
Json grosseProduktion(int fassung) {
    // The version number goes into the scene titles as well as into fassung, so two versions
    // differ all through the text and not just near its start.
    Json j = {{"id", "gross"}, {"name", "Gross"}, {"fassung", fassung}};
    Json szenen = Json::array();
    for (int i = 0; i < 20000; ++i)
        szenen.push_back({{"id", std::to_string(i)}, {"title", "Szene " + std::to_string(i) + " Fassung " + std::to_string(fassung)}});
    j["scenes"] = szenen;
    return j;
}

// Tells whether a path still holds the same file: a file replaced by renaming a new one over it
// gets another inode number. lstat looks at a link itself and not at its target, and a path that
// cannot be read gives 0.
ino_t inode(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : 0;
}

// Moves both the access and the modification time of a file into the past, so that tests can order
// two files by age without sleeping. The ASSERT leaves only this helper; the calling test runs on
// with the failure recorded.
void setzeAlter(const QString& p, int sekundenZurueck) {
    struct timeval t[2];
    ::gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= sekundenZurueck;
    t[1] = t[0];
    ASSERT_EQ(::utimes(QFile::encodeName(p).constData(), t), 0);
}

// Gives each test its own temporary directory, removed again with the fixture. The root under test
// and the source files lie side by side in it, so listing the root does not show the sources.
class Ordner : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // The root is a subfolder that SetUp does not create, so a test starts without it and the
    // first write has to make it.
    QString basis() const { return tmp.filePath("Kulisso"); }
    QString b(const QString& rel) const { return QDir(basis()).filePath(rel); }
    QString q(const QString& rel) const { return tmp.filePath("quelle/" + rel); }
    QTemporaryDir tmp;
};

TEST(Dateiname, ErlaubterDateiname) {
    // Forbidden and control characters become one underscore each, so "a:b/c?d" gives "a_b_c_d".
    // Trailing dots and spaces fall away, and a name with nothing left becomes "_". Reserved
    // device names get a leading underscore in any case and also before an extension, but com0 and
    // Konzert are not reserved. A leading space stays.
    const std::vector<std::pair<QString, QString>> faelle = {
        {"a:b/c?d", "a_b_c_d"},       {"<>\"\\|*", "______"},   {QString("x\ty") + QChar(0x1f), "x_y_"},
        {"Show. . ", "Show"},         {"...", "_"},               {"", "_"},
        {"con", "_con"},              {"CON.txt", "_CON.txt"},    {"com1", "_com1"},
        {"lpt9.pdf", "_lpt9.pdf"},    {"com0", "com0"},           {"Konzert", "Konzert"},
        {" Über Bühne", " Über Bühne"},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(erlaubterDateiname(ein), aus) << ein.toStdString();
}

// The search must respect both the folders handed in as taken and whatever lies on disk, a plain
// file included. Names clash without regard to case, because the folders may also have to live on
// a file system that ignores it.
TEST_F(Ordner, FreierOrdnerFolgtDemNamenUndWeichtAus) {
    struct Fall {
        const char* name;
        QStringList belegt, vorhanden;  // relative to the root; vorhanden: "d:" folder, "f:" file
        // A path that does not count as a clash, here the production's own folder. In the last
        // case "show" is therefore free although "Show" exists.
        QString ausser;
        QString erwartet;
    };
    // Numbers start at 2 and go on until a name is free: with "Show" and "show (2)" taken, the
    // result is "Show (3)". A blank name falls back to "Produktion", and spaces at both ends are
    // cut, unlike in erlaubterDateiname, which keeps a leading one.
    const std::vector<Fall> faelle = {
        {"   ", {}, {}, {}, "Produktion"},
        {"produktion", {"Produktion"}, {}, {}, "produktion (2)"},
        {" Hamlet ", {}, {}, {}, "Hamlet"},
        {"A/B: C?", {}, {}, {}, "A_B_ C_"},
        {"con", {}, {}, {}, "_con"},
        {"Show", {}, {"d:SHOW"}, {}, "Show (2)"},
        {"Show", {}, {"f:Show"}, {}, "Show (2)"},
        {"Show", {"Show", "show (2)"}, {}, {}, "Show (3)"},
        {"show", {}, {"d:Show"}, "Show", "show"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new directory for each case, since a folder left by one case would push the next one
        // to a higher number.
        QTemporaryDir t;
        ProduktionsOrdner o(t.filePath("Kulisso"));
        for (const QString& v : f.vorhanden) {
            // Cuts off the two characters of the "d:" or "f:" mark.
            const QString p = QDir(o.basis()).filePath(v.mid(2));
            if (v.startsWith("d:")) QDir().mkpath(p);
            else schreibe(p, "x");
        }
        // These paths are not created on disk, so the cases that use them show that the set alone
        // is enough to block a name.
        QSet<QString> belegt;
        for (const QString& x : f.belegt) belegt.insert(QDir(o.basis()).filePath(x));
        // An empty entry must stay an empty string, because filePath("") would return the root
        // itself.
        const QString ausser = f.ausser.isEmpty() ? QString() : QDir(o.basis()).filePath(f.ausser);
        EXPECT_EQ(o.freierOrdner(f.name, belegt, ausser), QDir(o.basis()).filePath(f.erwartet));
    }
}

TEST_F(Ordner, SchreibtNurGewoehnlicheDateienUndMeldetDenRest) {
    schreibe(q("a/foto.jpg"), "AAAA");
    schreibe(q("b/foto.jpg"), "BBBB");
    schreibe(q("buch.pdf"), "%PDF");
    // Opening a pipe for reading blocks until a writer appears, so a copy that did not check the
    // file type first would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(q("fifo.wav")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(q("a/foto.jpg"), q("link.jpg")));
    QDir().mkpath(q("ordner.mov"));
    Json j = {{"id", "p"}, {"name", "Hamlet"}};
    j["notes"] = Json::array();
    // The first photo comes up again at the end: it must be copied and counted once, yet both
    // places must get the same new name.
    for (const char* rel : {"a/foto.jpg", "b/foto.jpg", "weg.jpg", "fifo.wav", "link.jpg", "ordner.mov", "a/foto.jpg"})
        j["notes"].push_back({{"photoPath", q(rel).toStdString()}});

    ProduktionsOrdner o(basis());
    // Holds the bytes done so far, the total and the name of the file about to be copied.
    std::vector<std::tuple<qint64, qint64, QString>> schritte;
    const QStringList nicht = o.schreibenJetzt(b("Hamlet"), j, [&](qint64 d, qint64 t, const QString& n) { schritte.emplace_back(d, t, n); },
                                               q("buch.pdf"));
    // The files left out come back with their full source paths, in the order in which the
    // production names them.
    EXPECT_EQ(nicht, (QStringList{q("weg.jpg"), q("fifo.wav"), q("link.jpg"), q("ordner.mov")}));
    // Three files of four bytes make a total of 12. A step is reported before its file is copied,
    // hence the start at 0, and a closing step with an empty name reports 12 of 12.
    EXPECT_EQ(schritte, (std::vector<std::tuple<qint64, qint64, QString>>{
                            {0, 12, "foto.jpg"}, {4, 12, "foto.jpg"}, {8, 12, "buch.pdf"}, {12, 12, ""}}));
    // The listing is sorted by name, so "foto-2.jpg" comes before "foto.jpg". The prompt book gets
    // a fixed name, whatever its source is called.
    EXPECT_EQ(dateienUnter(b("Hamlet")), (QStringList{"Hamlet.kulisso", "Hamlet.kulisso.medien/foto-2.jpg",
                                                      "Hamlet.kulisso.medien/foto.jpg", "Hamlet.kulisso.medien/regiebuch.pdf"}));
    EXPECT_EQ(lies(b("Hamlet/Hamlet.kulisso.medien/foto-2.jpg")), "BBBB");
    const Json show = Json::parse(lies(b("Hamlet/Hamlet.kulisso")).toStdString());
    std::vector<std::string> werte;
    for (const Json& n : show["notes"]) werte.push_back(n["photoPath"]);
    // Files that were not copied are also cut down to their bare names, so no source path remains
    // in the show file.
    EXPECT_EQ(werte, (std::vector<std::string>{"foto.jpg", "foto-2.jpg", "weg.jpg", "fifo.wav", "link.jpg", "ordner.mov", "foto.jpg"}));
    EXPECT_EQ(lies(b("Hamlet/Hamlet.kulisso")), QByteArray::fromStdString(show.dump(2)));

    // Unchanged: neither the show file nor a media file is written again.
    const ino_t showVorher = inode(b("Hamlet/Hamlet.kulisso")), fotoVorher = inode(b("Hamlet/Hamlet.kulisso.medien/foto.jpg"));
    schritte.clear();
    o.schreibenJetzt(b("Hamlet"), j, [&](qint64 d, qint64 t, const QString& n) { schritte.emplace_back(d, t, n); }, q("buch.pdf"));
    // With nothing to copy, even the closing step is left out.
    EXPECT_TRUE(schritte.empty());
    EXPECT_EQ(inode(b("Hamlet/Hamlet.kulisso")), showVorher);
    EXPECT_EQ(inode(b("Hamlet/Hamlet.kulisso.medien/foto.jpg")), fotoVorher);

    // Same size: a newer source is copied again, an older one is not.
    setzeAlter(b("Hamlet/Hamlet.kulisso.medien/foto.jpg"), 100);
    // All the photos are four bytes long, so only the times can decide. The first source is new
    // against a copy 100 seconds old and is taken. The second source is 200 seconds old, older
    // than its copy, so "BBBB" stays although the source now holds "DDDD".
    setzeAlter(b("Hamlet/Hamlet.kulisso.medien/foto-2.jpg"), 100);
    schreibe(q("a/foto.jpg"), "CCCC");
    schreibe(q("b/foto.jpg"), "DDDD");
    setzeAlter(q("b/foto.jpg"), 200);
    // An empty callback is allowed when nobody wants the progress.
    o.schreibenJetzt(b("Hamlet"), j, {}, q("buch.pdf"));
    EXPECT_EQ(lies(b("Hamlet/Hamlet.kulisso.medien/foto.jpg")), "CCCC");
    EXPECT_EQ(lies(b("Hamlet/Hamlet.kulisso.medien/foto-2.jpg")), "BBBB");

    // A missing prompt book is reported and the show file still written.
    QFile::remove(b("Hamlet/Hamlet.kulisso"));
    EXPECT_TRUE(o.schreibenJetzt(b("Hamlet"), j, {}, q("kein.pdf")).contains(q("kein.pdf")));
    EXPECT_TRUE(QFileInfo(b("Hamlet/Hamlet.kulisso")).isFile());
}

TEST_F(Ordner, EineNichtKopierbareDateiHaeltDenRestNichtAufUndWirdNachgeholt) {
    schreibe(q("a.wav"), "aaa");
    schreibe(q("b.wav"), "bbb");
    const Json j = {{"id", "p"}, {"a", {{"filePath", q("a.wav").toStdString()}}}, {"b", {{"filePath", q("b.wav").toStdString()}}}};
    // A folder where the copy of a.wav belongs: the rename onto it fails.
    QDir().mkpath(b("Show/Show.kulisso.medien/a.wav/drin"));
    ProduktionsOrdner o(basis());
    // Only the blocked file is reported. The call does not throw, and b.wav and the show file are
    // still written.
    EXPECT_EQ(o.schreibenJetzt(b("Show"), j), QStringList{q("a.wav")});
    EXPECT_EQ(lies(b("Show/Show.kulisso.medien/b.wav")), "bbb");
    EXPECT_TRUE(QFileInfo(b("Show/Show.kulisso")).isFile());
    // Temporary copies carry ".teil-" in their names, and the failed rename must not leave one
    // behind.
    EXPECT_FALSE(dateienUnter(b("Show")).join(',').contains(".teil-"));

    QDir(b("Show/Show.kulisso.medien/a.wav")).removeRecursively();
    // The production is the same as before, so an unchanged show file must not keep the class from
    // looking for missing media.
    EXPECT_EQ(o.schreibenJetzt(b("Show"), j), QStringList{});
    EXPECT_EQ(lies(b("Show/Show.kulisso.medien/a.wav")), "aaa");
}

TEST_F(Ordner, UmbenennenPapierkorbUndZurueck) {
    schreibe(q("ton.wav"), "ton");
    const Json j = {{"id", "p"}, {"t", {{"filePath", q("ton.wav").toStdString()}}}};
    ProduktionsOrdner o(basis());
    o.schreibenJetzt(b("Show"), j);
    const QStringList inhalt = {"Show.kulisso", "Show.kulisso.medien/ton.wav"};

    // The folder's own name is no clash, so renaming to the same name leaves the path as it is and
    // adds no number.
    EXPECT_EQ(o.umbenennenJetzt(b("Show"), "Show", {}), b("Show"));
    const QString neu = o.umbenennenJetzt(b("Show"), "Neue Show", {});
    EXPECT_EQ(neu, b("Neue Show"));
    EXPECT_FALSE(QFileInfo::exists(b("Show")));
    // The show file and its media folder carry the production's name too, so they have to be
    // renamed along with the folder.
    EXPECT_EQ(dateienUnter(neu), (QStringList{"Neue Show.kulisso", "Neue Show.kulisso.medien/ton.wav"}));
    // Only the capitals change: the folder still follows.
    EXPECT_EQ(o.umbenennenJetzt(neu, "neue show", {}), b("neue show"));
    EXPECT_EQ(dateienUnter(b("neue show")), (QStringList{"neue show.kulisso", "neue show.kulisso.medien/ton.wav"}));
    // A name another production's folder holds gets a number.
    QDir().mkpath(b("Andere"));
    // "andere" differs from "Andere" only in case and still counts as taken.
    EXPECT_EQ(o.umbenennenJetzt(b("neue show"), "andere", {b("Andere")}), b("andere (2)"));

    QDir().mkpath(b("Papierkorb/andere (2)"));
    QDir().mkpath(b("Papierkorb/andere (3)"));
    // The trash already holds "andere (2)" and "andere (3)". The number in the name is treated as
    // part of it and not counted up, so the new folder becomes "andere (2) (2)".
    const auto imKorb = o.inPapierkorbJetzt(b("andere (2)"));
    ASSERT_TRUE(imKorb);
    EXPECT_EQ(*imKorb, b("Papierkorb/andere (2) (2)"));
    // A folder that does not exist gives an empty optional and no exception.
    EXPECT_FALSE(o.inPapierkorbJetzt(b("gibt es nicht")));

    const QString zurueck = o.zurueckholenJetzt(*imKorb, "Show", {});
    EXPECT_EQ(zurueck, b("Show"));
    // Restoring under the name "Show" also renames the contents back, so the tree matches the one
    // from the first write.
    EXPECT_EQ(dateienUnter(zurueck), inhalt);
    EXPECT_EQ(lies(b("Show/Show.kulisso.medien/ton.wav")), "ton");
    // The next write goes into the restored folder and finds its copies in place.
    EXPECT_EQ(o.schreibenJetzt(zurueck, j), QStringList{});
    EXPECT_EQ(dateienUnter(zurueck), inhalt);
}

TEST_F(Ordner, EndgueltigLoeschenNurImPapierkorb) {
    ProduktionsOrdner o(basis());
    for (const char* rel : {"Show/x", "Papierkorb/Alt/x", "draussen/x"}) schreibe(b(rel), "x");
    // A link inside the trash that leads out of it: deleting through it would remove files
    // elsewhere.
    ASSERT_TRUE(QFile::link(b("draussen"), b("Papierkorb/Verweis")));
    // None of these may be deleted: a folder outside the trash, the trash itself, a path that
    // leaves it through "..", the link and the link's target. filePath does not resolve "..", so
    // the method receives it as written.
    for (const QString& p : {b("Show"), b("Papierkorb"), b("Papierkorb/../Show"), b("Papierkorb/Verweis"), b("draussen")})
        o.endgueltigLoeschenJetzt(p);
    // dateienUnter lists a link as an entry and does not walk into it, so this also shows that the
    // link itself is still there.
    EXPECT_EQ(dateienUnter(basis()), (QStringList{"Papierkorb/Alt/x", "Papierkorb/Verweis", "Show/x", "draussen/x"}));
    o.endgueltigLoeschenJetzt(b("Papierkorb/Alt"));
    EXPECT_EQ(dateienUnter(basis()), (QStringList{"Papierkorb/Verweis", "Show/x", "draussen/x"}));
}

// The folder worker writes show files while a show runs; it gives way to the thread
// that queued the job (the GUI thread with its GO): a lower weight than the caller's,
// the caller's own untouched, and never the idle class, which a full machine starves.
TEST_F(Ordner, ArbeiterLaeuftMitGeringeremGewichtAlsDerAufrufer) {
    // Returns the previous setting, which is put back once the job is done so that other tests
    // find it unchanged.
    const bool alt = setHintergrundSenken(true);
    const auto gewicht = [] {
        errno = 0;
        // On Linux the nice value belongs to a thread, so the thread's own id is asked for and not
        // that of the process.
        return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    };
    const int aufrufer = gewicht();
    // Start values that no successful query can give: nice values run from -20 to 19, and -1 is an
    // error from sched_getscheduler.
    int imArbeiter = -100, politik = -1;
    ProduktionsOrdner o(basis());
    // The function that supplies the production runs on the worker, which lets the test measure
    // there. It writes to locals by reference, so result() must be waited for before they are
    // read.
    auto geschrieben = o.schreibenAus(b("Show"), [&] {
        imArbeiter = gewicht();
        politik = ::sched_getscheduler(0);
        return Json{{"id", "p"}};
    });
    EXPECT_EQ(geschrieben.result(), QStringList{});
    setHintergrundSenken(alt);
    // A higher nice value means less weight. For a caller at 0 the worker must be at 10 or above,
    // for a caller at 12 at 13 or above.
    EXPECT_GE(imArbeiter, std::max(aufrufer + 1, 10));
    EXPECT_EQ(politik, SCHED_OTHER);
    EXPECT_EQ(gewicht(), aufrufer);
}

TEST_F(Ordner, AuftraegeLaufenNacheinanderUndFehlerBleibenBeimAuftrag) {
    ProduktionsOrdner o(basis());
    const Json j = {{"id", "p"}};
    // Queued without waiting: each job finds what the one before it left.
    auto geschrieben = o.schreiben(b("Show"), j);
    // "Zwei" need not exist yet when the next job is queued with its path; it has to exist by the
    // time that job runs.
    auto umbenannt = o.umbenennen(b("Show"), "Zwei", {});
    auto weg = o.inPapierkorb(b("Zwei"));
    auto zurueck = o.zurueckholen(b("Papierkorb/Zwei"), "Drei", {});
    EXPECT_EQ(geschrieben.result(), QStringList{});
    EXPECT_EQ(umbenannt.result(), b("Zwei"));
    EXPECT_EQ(weg.result(), std::optional<QString>(b("Papierkorb/Zwei")));
    EXPECT_EQ(zurueck.result(), b("Drei"));
    // Only files are listed, so a trash folder left empty would not show up here.
    EXPECT_EQ(dateienUnter(basis()), QStringList{"Drei/Drei.kulisso"});

    // A root that is a file cannot hold folders: that job fails, the next one still runs.
    schreibe(tmp.filePath("datei"), "x");
    ProduktionsOrdner falsch(tmp.filePath("datei"));
    auto scheitert = falsch.schreiben(tmp.filePath("datei/Show"), j);
    auto danach = o.schreiben(b("Vier"), j);
    // The error waits in the future of the job that failed and is thrown by its result(), not when
    // the job is queued.
    EXPECT_THROW(scheitert.result(), OrdnerFehler);
    EXPECT_EQ(danach.result(), QStringList{});
}

TEST_F(Ordner, WartenAufEinenAuftragZiehtIhnNichtVor) {
    ProduktionsOrdner o(basis());
    // While the worker writes the large show, the main thread waits for the job queued
    // after it: that job must still run after the write, on the worker, not at once.
    for (int runde = 0; runde < 5; ++runde) {
        // The order depends on timing, so several rounds with new folders give a wrong order more
        // chances to show.
        const QString name = QStringLiteral("Gross%1").arg(runde);
        auto geschrieben = o.schreiben(b(name), grosseProduktion(runde));
        auto umbenannt = o.umbenennen(b(name), name + QStringLiteral("neu"), {});
        // Waiting on a QFuture can pull a job that has not started out of its thread pool and run
        // it in the waiting thread. Here that would rename a folder whose show file is still being
        // written.
        EXPECT_EQ(umbenannt.result(), b(name + QStringLiteral("neu")));
        // Must be asked before any call to geschrieben.result(), which would wait and so make this
        // true in any case.
        EXPECT_TRUE(geschrieben.isFinished());
        EXPECT_EQ(lies(ProduktionsOrdner::dateiIn(b(name + QStringLiteral("neu")))),
                  QByteArray::fromStdString(grosseProduktion(runde).dump(2)));
    }
}

TEST_F(Ordner, UnterbrochenesSchreibenLaesstDieAlteShowDatei) {
    ProduktionsOrdner o(basis());
    // The same id and name as the large production, so the later write replaces this show file.
    const Json klein = {{"id", "gross"}, {"name", "Gross"}};
    o.schreibenJetzt(b("Gross"), klein);
    const QByteArray alt = lies(ProduktionsOrdner::dateiIn(b("Gross")));

    // The kernel stops every write past 64 KiB, so the larger show file breaks off midway.
    struct rlimit vorher {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Once it is ignored, the
    // write fails with an error the class can report, so this has to come before setrlimit.
    const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit eng = vorher;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    eng.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &eng), 0);
    EXPECT_THROW(o.schreibenJetzt(b("Gross"), grosseProduktion(1)), OrdnerFehler);
    ::setrlimit(RLIMIT_FSIZE, &vorher);
    // Put back after the limit, so that no write can meet the limit with the default signal action
    // in force. Both settings hold for the whole process and would reach later tests.
    std::signal(SIGXFSZ, signalVorher);

    EXPECT_EQ(lies(ProduktionsOrdner::dateiIn(b("Gross"))), alt);
    EXPECT_EQ(dateienUnter(b("Gross")), QStringList{"Gross.kulisso"});
    // With the limit gone the same write succeeds, so the broken attempt left nothing behind that
    // blocks it.
    o.schreibenJetzt(b("Gross"), grosseProduktion(1));
    EXPECT_EQ(lies(ProduktionsOrdner::dateiIn(b("Gross"))), QByteArray::fromStdString(grosseProduktion(1).dump(2)));
}

// A show file made in pieces (kept texts referenced, not joined) holds the bytes of the
// whole text; the same bytes cut otherwise are not written again, other bytes are.
TEST_F(Ordner, ShowDateiAusStueckenHatDieBytesDesGanzenTexts) {
    ProduktionsOrdner o(basis());
    const std::string ganz = grosseProduktion(1).dump(2);
    const std::string kopf = ganz.substr(0, 1000);
    // Cuts the text into stretches of schnitt bytes that go in turn into the own text and into a
    // referenced piece. Ten bytes cut at 3 give own 0-2, piece 3-5, own 6-8 and piece 9. The
    // number stored with a piece is its place in the own text, here 3 and 6.
    const auto text = [&](const std::string& gesamt, size_t schnitt) {
        return [gesamt, schnitt](ShowTextPacker&) {
            StueckText t;
            for (size_t von = 0; von < gesamt.size(); von += 2 * schnitt) {
                t.eigen.append(gesamt.substr(von, schnitt));
                if (von + schnitt < gesamt.size())
                    t.verweise.emplace_back(t.eigen.size(),
                                            std::make_shared<const std::string>(gesamt.substr(von + schnitt, schnitt)));
            }
            return t;
        };
    };
    const QString datei = ProduktionsOrdner::dateiIn(b("Gross"));
    o.schreibenTextJetzt(b("Gross"), text(ganz, 70000));
    // EXPECT_TRUE on the comparison keeps a failure from printing both long texts.
    EXPECT_TRUE(lies(datei) == QByteArray::fromStdString(ganz));
    const ino_t erst = inode(datei);
    o.schreibenTextJetzt(b("Gross"), text(ganz, 4096));
    EXPECT_EQ(inode(datei), erst);
    std::string anders = ganz;
    // One byte changes and the length stays, so comparing sizes would miss it. The text contains
    // no "x", so the byte really differs.
    anders[ganz.size() / 2] = 'x';
    o.schreibenTextJetzt(b("Gross"), text(anders, 4096));
    EXPECT_NE(inode(datei), erst);
    EXPECT_TRUE(lies(datei) == QByteArray::fromStdString(anders));
    EXPECT_EQ(dateienUnter(b("Gross")), QStringList{"Gross.kulisso"});
}

}  // namespace
}  // namespace kulisso
