// The application state's production folders and trash, on real folders and a real
// box: each test has its own support folder, home and folder root.

#include "services/pakete/hilfen.h"

#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "providers/box_werte.h"
#include "services/pakete/produktions_ordner.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/groesse_lesbar.h"
#include "utils/dateien/show_paket.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThread>

#include <sys/stat.h>

#include <functional>

namespace kulisso {
namespace {

namespace PK = AppStatePapierkorb;

QCoreApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_ordner";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

bool warte(const std::function<bool()>& fertig, int ms = 30000) {
    QDeadlineTimer frist(ms);
    while (!fertig()) {
        if (frist.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// The folder queue has nothing left to do.
bool leer(AppState& s) {
    return warte([&] { return s._ordnerOffen == 0 && !s._ordnerLaeuft; });
}

using test::lies;
using test::schreibe;

class OrdnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(support.isValid() && home.isValid() && wurzel.isValid() && quelle.isValid());
        altesHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
    }
    void TearDown() override { qputenv("HOME", altesHome); }

    std::unique_ptr<AppState> starte() {
        auto s = std::make_unique<AppState>(support.path());
        s->init();
        return s;
    }

    // A new current production named `name` with one media file in its time plan.
    QString mitMedium(AppState& s, const QString& name, const QString& medium) {
        s.newProduction(name);
        TimelineEntry e;
        e.type = QStringLiteral("audio");
        e.filePath = medium;
        s.currentProduction()->timePlan.append(e);
        s._save();
        return s.currentProd;
    }

    // A job on the shared folder worker, which runs one job at a time in order: the
    // jobs queued behind it wait until `frei` is released.
    QFuture<QStringList> arbeiterHalten(QSemaphore& frei) {
        return sperre.schreibenAus(quelle.filePath(QStringLiteral("Sperre")), [&frei] {
            frei.acquire();
            return Production().toJson();
        });
    }

    QTemporaryDir support, home, wurzel, quelle;
    ProduktionsOrdner sperre{quelle.path()};
    QByteArray altesHome;
};

// What the saves write is, after a change through any path, the bytes of encoding the
// state afresh: the store's production list as the models encode it, and the show file
// as the whole production packed and indented. The writes keep the texts of the parts
// that did not change since the last write, so a change they failed to see would bring
// the old bytes back.
TEST_F(OrdnerTest, WrittenBytesAreAFreshEncodingAfterEveryPath) {
    auto s = starte();
    s->newProduction(QStringLiteral("Faust"));
    QList<Scene> szenen;
    for (int i = 0; i < 3; ++i) {
        Scene sz;
        sz.title = QStringLiteral("Szene %1").arg(i + 1);
        for (int c = 0; c < 4; ++c) {
            Cue cue;
            cue.num = QString::number(i * 10 + c + 1);
            cue.title = QStringLiteral("Cue %1").arg(c + 1);
            cue.gewerk = QStringLiteral("licht");
            sz.cues.append(cue);
        }
        szenen.append(sz);
    }
    s->currentProduction()->scenes = szenen;
    s->_save();
    PK::setProduktionsOrdner(*s, wurzel.path());

    const auto pruefen = [&] {
        s->_flushPendingUndo();
        s->flushPendingSave();
        PK::ordnerJetztSchreiben(*s);
        ASSERT_TRUE(leer(*s));
        Json liste = Json::array();
        for (const Production& p : s->productions) liste.push_back(p.toJson());
        EXPECT_EQ(s->box()->get("productions").toString().toStdString(), liste.dump());
        const Production* p = s->currentProduction();
        ASSERT_TRUE(p);
        const std::optional<QString> ordner = PK::ordnerVon(*s, p->id);
        ASSERT_TRUE(ordner);
        const ShowPaket frisch = schnuereShowPaket(p->toJson(), [](const QString& pfad) { return istRegulaereDatei(pfad); });
        EXPECT_EQ(lies(ProduktionsOrdner::dateiIn(*ordner)).toStdString(), frisch.json.dump(2));
    };
    pruefen();

    // The current production's JSON with its first scene's second cue retitled.
    const auto mitTitel = [&](const QString& titel) {
        Json j = s->currentProduction()->toJson();
        j["scenes"][0]["cues"][1]["title"] = titel.toStdString();
        return j;
    };
    const auto szene = [&](int i) { return s->currentProduction()->scenes[i].id; };
    const auto cue = [&](int i, int c) { return s->currentProduction()->scenes[i].cues[c].id; };
    struct Fall {
        const char* was;
        std::function<void()> aendern;
    };
    const Fall faelle[] = {
        {"title", [&] { s->updateCue(szene(1), cue(1, 2), CueAenderung{.title = QStringLiteral("Gewitter")}); }},
        {"the same title again", [&] { s->updateCue(szene(1), cue(1, 2), CueAenderung{.title = QStringLiteral("Gewitter x")}); }},
        {"number", [&] { s->updateCue(szene(2), cue(2, 0), CueAenderung{.cueNum = QStringLiteral("20.5")}); }},
        {"fade, a number field", [&] { s->updateCue(szene(0), cue(0, 3), CueAenderung{.fadeIn = 7.5}); }},
        {"scene title", [&] { s->updateScene(szene(2), QStringLiteral("Kerker")); }},
        {"production name", [&] { s->renameProduction(s->currentProd, QStringLiteral("Faust II")); }},
        {"undo", [&] { s->undo(); }},
        {"undo again", [&] { s->undo(); }},
        {"a cue changed through its place", [&] {
             s->findCue(cue(0, 0))->cue->notes = QStringLiteral("leise");
             s->_save();
         }},
        {"merge from the shared file", [&] { s->_applyMergedToCurrent(mitTitel(QStringLiteral("Aus der Datei"))); }},
        {"merge from the session", [&] { s->_sitzungMergedAnwenden(mitTitel(QStringLiteral("Aus der Sitzung"))); }},
        {"a show file loaded", [&] {
             ASSERT_TRUE(s->importProductionJson(QString::fromStdString(mitTitel(QStringLiteral("Geladen")).dump())));
         }},
        {"title in the loaded production", [&] {
             s->updateCue(szene(0), cue(0, 1), CueAenderung{.title = QStringLiteral("Nach dem Laden")});
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        pruefen();
    }
}

TEST_F(OrdnerTest, FolderFollowsWriteRenameTrashAndRestore) {
    auto s = starte();
    const QString medium = quelle.filePath(QStringLiteral("donner.wav"));
    schreibe(medium, "RUMMS");
    const QString id = mitMedium(*s, QStringLiteral("Faust"), medium);
    const QDir w(wurzel.path());

    PK::setProduktionsOrdner(*s, wurzel.path());
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    EXPECT_FALSE(s->ordnerFehler);
    EXPECT_TRUE(s->ordnerZuletzt);
    EXPECT_EQ(lies(w.filePath("Faust/Faust.kulisso.medien/donner.wav")), "RUMMS");
    ASSERT_TRUE(QFile::exists(w.filePath("Faust/Faust.kulisso")));
    EXPECT_EQ(PK::ordnerVon(*s, id), w.filePath("Faust"));
    EXPECT_EQ(PK::produktionMitDatei(*s, w.filePath("FAUST/faust.KULISSO")), id);
    // The folder map is stored.
    EXPECT_TRUE(boxText(*s->box(), "prodOrdnerVon", {}).contains(id));

    s->renameProduction(id, QStringLiteral("Faust II"));
    ASSERT_TRUE(leer(*s));
    EXPECT_FALSE(w.exists("Faust"));
    EXPECT_TRUE(QFile::exists(w.filePath("Faust II/Faust II.kulisso")));
    EXPECT_EQ(lies(w.filePath("Faust II/Faust II.kulisso.medien/donner.wav")), "RUMMS");
    EXPECT_EQ(PK::ordnerVon(*s, id), w.filePath("Faust II"));

    s->deleteProduction(id);
    ASSERT_TRUE(leer(*s));
    EXPECT_EQ(s->productionById(id), nullptr);
    ASSERT_EQ(s->papierkorb.size(), 1);
    EXPECT_EQ(s->papierkorb[0].ordner, w.filePath("Papierkorb/Faust II"));
    EXPECT_TRUE(QFile::exists(w.filePath("Papierkorb/Faust II/Faust II.kulisso")));
    EXPECT_FALSE(w.exists("Faust II"));
    EXPECT_FALSE(PK::ordnerVon(*s, id));
    // The stored trash knows where the folder went.
    EXPECT_TRUE(boxText(*s->box(), "papierkorb", {}).contains("Papierkorb/Faust II"));

    PK::ausPapierkorbHolen(*s, id);
    ASSERT_TRUE(leer(*s));
    ASSERT_NE(s->productionById(id), nullptr);
    EXPECT_EQ(s->currentProd, id);
    EXPECT_TRUE(s->papierkorb.isEmpty());
    EXPECT_EQ(lies(w.filePath("Faust II/Faust II.kulisso.medien/donner.wav")), "RUMMS");
    EXPECT_FALSE(w.exists("Papierkorb/Faust II"));
    EXPECT_EQ(PK::ordnerVon(*s, id), w.filePath("Faust II"));
    s->dispose();
}

// The show file is made on the folder worker from the production as it was when the
// write was queued: a change made in place right after (through the cue index, as edits
// do) neither reaches that write nor races with it.
TEST_F(OrdnerTest, WriteTakesTheProductionAsQueued) {
    auto s = starte();
    s->newProduction(QStringLiteral("Tosca"));
    Scene szene;
    Cue cue;
    cue.title = QStringLiteral("vorher");
    szene.cues.append(cue);
    s->currentProduction()->scenes.append(szene);
    s->_save();
    PK::setProduktionsOrdner(*s, wurzel.path());
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    ASSERT_TRUE(s->findCue(cue.id));  // the index exists before the write is queued
    // This production alone in the next batch.
    PK::_ordnerVormerken(*s, s->currentProd, 600000);

    // Holds the shared folder worker until the change is made.
    QSemaphore frei;
    auto gesperrt = arbeiterHalten(frei);
    PK::ordnerJetztSchreiben(*s);
    s->findCue(cue.id)->cue->title = QStringLiteral("nachher");
    frei.release();
    ASSERT_TRUE(leer(*s));
    gesperrt.waitForFinished();
    EXPECT_FALSE(s->ordnerFehler);
    const QByteArray datei = lies(QDir(wurzel.path()).filePath(QStringLiteral("Tosca/Tosca.kulisso")));
    EXPECT_TRUE(datei.contains("vorher"));
    EXPECT_FALSE(datei.contains("nachher"));
    EXPECT_EQ(s->findCue(cue.id)->cue->title, QStringLiteral("nachher"));
    s->dispose();
}

// The folder worker outlives the state: a write still copying when the state goes (a
// window closed, a test ended) reports its progress to nobody instead of to freed memory.
TEST_F(OrdnerTest, ProgressOfAWriteThatOutlivesTheStateGoesNowhere) {
    auto s = starte();
    const QString medium = quelle.filePath(QStringLiteral("regen.wav"));
    schreibe(medium, "tropf");
    const QString lear = mitMedium(*s, QStringLiteral("Lear"), medium);
    PK::setProduktionsOrdner(*s, wurzel.path());
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    // A changed medium to copy, and Lear alone in the next batch.
    schreibe(medium, QByteArray(256 * 1024, 'r'));
    PK::_ordnerVormerken(*s, lear, 600000);

    // Holds the shared folder worker until the state is gone.
    QSemaphore frei;
    auto vorher = arbeiterHalten(frei);
    PK::ordnerJetztSchreiben(*s);
    s.reset();
    frei.release();
    // The worker runs one job at a time in order: this one ends after Lear's write.
    auto danach = sperre.schreibenAus(quelle.filePath(QStringLiteral("Danach")), [] { return Production().toJson(); });
    danach.waitForFinished();
    vorher.waitForFinished();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(lies(QDir(wurzel.path()).filePath(QStringLiteral("Lear/Lear.kulisso.medien/regen.wav"))).size(), 256 * 1024);
}

TEST_F(OrdnerTest, RestoredProductionSurvivesACrashRightAfter) {
    QString id;
    {
        auto s = starte();
        s->newProduction(QStringLiteral("Woyzeck"));
        id = s->currentProd;
        s->_save();
        s->deleteProduction(id);
        ASSERT_TRUE(leer(*s));
        PK::ausPapierkorbHolen(*s, id);
        // No timer has run: whatever is in the box now is what a crash would leave.
        EXPECT_TRUE(boxText(*s->box(), "productions", {}).contains(id));
        EXPECT_FALSE(boxText(*s->box(), "papierkorb", {}).contains(id));
        s->dispose();  // ends without the closing save
    }
    auto t = starte();
    EXPECT_NE(t->productionById(id), nullptr);
    EXPECT_TRUE(t->papierkorb.isEmpty());
    t->dispose();
}

TEST_F(OrdnerTest, UnreadableTrashEntryStaysInTheTrash) {
    auto s = starte();
    PapierkorbEintrag e;
    e.id = QStringLiteral("kaputt");
    e.name = QStringLiteral("Kaputt");
    e.json = QStringLiteral("{\"id\": ");
    s->papierkorb.append(e);
    const qsizetype vorher = s->productions.size();
    PK::ausPapierkorbHolen(*s, e.id);
    EXPECT_EQ(s->productions.size(), vorher);
    ASSERT_EQ(s->papierkorb.size(), 1);
    EXPECT_EQ(s->papierkorb[0].id, e.id);
    s->dispose();
}

// A media path that is no regular file is not copied: the write says so, names the
// file, and copies it at the next write once it is a real file.
TEST_F(OrdnerTest, UncopiedMediaAreShownAndTriedAgain) {
    auto s = starte();
    const QString medium = quelle.filePath(QStringLiteral("rohr.wav"));
    ASSERT_EQ(mkfifo(medium.toLocal8Bit().constData(), 0600), 0);
    mitMedium(*s, QStringLiteral("Lulu"), medium);
    PK::setProduktionsOrdner(*s, wurzel.path());
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    ASSERT_TRUE(s->ordnerFehler);
    EXPECT_TRUE(s->ordnerFehler->contains(medium));
    EXPECT_EQ(s->ordnerNichtKopiert, QStringList{medium});
    EXPECT_TRUE(QFile::exists(QDir(wurzel.path()).filePath("Lulu/Lulu.kulisso")));

    ASSERT_TRUE(QFile::remove(medium));
    schreibe(medium, "ROHR");
    PK::ordnerJetztSchreiben(*s);  // nothing marked: only the one left over
    ASSERT_TRUE(leer(*s));
    EXPECT_FALSE(s->ordnerFehler);
    EXPECT_TRUE(s->ordnerNichtKopiert.isEmpty());
    EXPECT_EQ(lies(QDir(wurzel.path()).filePath("Lulu/Lulu.kulisso.medien/rohr.wav")), "ROHR");
    s->dispose();
}


// Names that differ only in capitals get folders apart; deleting two productions of one
// name leaves both folders in the trash, and emptying it removes them.
TEST_F(OrdnerTest, NamesClashIgnoringCaseAndTheTrashKeepsBoth) {
    auto s = starte();
    s->newProduction(QStringLiteral("Hamlet"));
    const QString a = s->currentProd;
    s->newProduction(QStringLiteral("hamlet"));
    const QString b = s->currentProd;
    PK::setProduktionsOrdner(*s, wurzel.path());
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    const QDir w(wurzel.path());
    EXPECT_EQ(PK::ordnerVon(*s, a), w.filePath("Hamlet"));
    EXPECT_EQ(PK::ordnerVon(*s, b), w.filePath("hamlet (2)"));
    EXPECT_TRUE(QFile::exists(w.filePath("hamlet (2)/hamlet (2).kulisso")));

    s->deleteProduction(a);
    ASSERT_TRUE(leer(*s));
    // A new production takes the free name again and is deleted as well.
    s->newProduction(QStringLiteral("Hamlet"));
    const QString c = s->currentProd;
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    EXPECT_EQ(PK::ordnerVon(*s, c), w.filePath("Hamlet"));
    s->deleteProduction(c);
    ASSERT_TRUE(leer(*s));
    ASSERT_EQ(s->papierkorb.size(), 2);
    EXPECT_EQ(s->papierkorb[0].ordner, w.filePath("Papierkorb/Hamlet (2)"));
    EXPECT_EQ(s->papierkorb[1].ordner, w.filePath("Papierkorb/Hamlet"));

    PK::papierkorbLeeren(*s);
    ASSERT_TRUE(leer(*s));
    EXPECT_TRUE(s->papierkorb.isEmpty());
    EXPECT_TRUE(QDir(w.filePath("Papierkorb")).isEmpty());
    EXPECT_TRUE(w.exists("hamlet (2)"));
    EXPECT_FALSE(s->ordnerFehler);
    s->dispose();
}

// The error of uncopied media is not wiped out by the next job of another production.
TEST_F(OrdnerTest, UncopiedMediaOutlastOtherJobs) {
    auto s = starte();
    const QString medium = quelle.filePath(QStringLiteral("ordner.wav"));
    ASSERT_TRUE(QDir().mkpath(medium));
    const QString lulu = mitMedium(*s, QStringLiteral("Lulu"), medium);
    s->newProduction(QStringLiteral("Nora"));
    const QString nora = s->currentProd;
    PK::setProduktionsOrdner(*s, wurzel.path());
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    ASSERT_TRUE(s->ordnerFehler);
    s->renameProduction(nora, QStringLiteral("Nora II"));
    ASSERT_TRUE(leer(*s));
    PK::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(leer(*s));
    ASSERT_TRUE(s->ordnerFehler);
    EXPECT_TRUE(s->ordnerFehler->contains(medium));
    EXPECT_EQ(s->ordnerNichtKopiert, QStringList{medium});
    // Deleting the production drops what it still owed.
    s->deleteProduction(lulu);
    ASSERT_TRUE(leer(*s));
    EXPECT_FALSE(s->ordnerFehler);
    EXPECT_TRUE(s->ordnerNichtKopiert.isEmpty());
    s->dispose();
}

TEST(OrdnerTexte, GroesseLesbarUndFragen) {
    struct Fall {
        qint64 bytes;
        const char* sprache;
        const char* text;
    };
    for (const Fall& f : std::vector<Fall>{{0, "de", "0 KB"},
                                           {1, "de", "1 KB"},
                                           {1048575, "en", "1024 KB"},
                                           {1048576, "en", "1 MB"},
                                           {1572864, "en", "2 MB"},
                                           {1073741823, "de", "1024 MB"},
                                           {1073741824, "de", "1,0 GB"},
                                           {1073741824, "en", "1.0 GB"},
                                           {1395864371, "de", "1,3 GB"}})
        EXPECT_EQ(groesseLesbar(f.bytes, f.sprache), QString::fromUtf8(f.text)) << f.bytes;
}
}  // namespace
}  // namespace kulisso
