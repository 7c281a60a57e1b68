// Taking one show back from a backup of the box file: real boxes in a support folder
// of each test's own, backups made by copying the box file as it stands.

#include "services/pakete/hilfen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/sicherung/app_state_sicherung.h"
#include "providers/box_werte.h"
#include "utils/absturz/crash_log.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kulisso {
namespace {

namespace SI = AppStateSicherung;
using test::lies;
using test::schreibe;

// Runs the backup listing and restore functions against a real AppState whose box file lies in a
// temporary folder. A test starts a state, edits a show, writes the state out and copies the box
// file into the backups folder under a made-up date. It then asks for the list of states of that
// show, or hands a state's JSON text back for restoring, and compares whole shows as dumped JSON.
// The helpers share the running state and the id of the show under test, so a test has to start a
// state and set that id before it edits or looks up the show.
class SicherungTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApp();
        ASSERT_TRUE(support.isValid() && home.isValid());
        // Kept so that TearDown can put it back; HOME has to point at the temporary folder before
        // a test creates its state.
        altesHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
    }
    void TearDown() override {
        // Null when a test ended before its first start. The state is disposed while HOME still
        // points at the temporary folder.
        if (s) s->dispose();
        qputenv("HOME", altesHome);
    }

    // Also serves as a restart on the same folder. The old state is disposed explicitly because
    // make_unique builds the new one before the assignment destroys the old. German is set again
    // each time since the expected texts depend on it.
    void starte() {
        if (s) s->dispose();
        s = std::make_unique<AppState>(support.path());
        s->init();
        s->appLocale = QStringLiteral("de");
    }
    QString backups() const { return support.filePath("backups"); }
    // A backup of the box as it stands now; `nr` orders them (higher is newer) and stays
    // older than the backup a start makes.
    QString sichere(int nr) {
        // Has to come before the copy, which takes the file on disk and not the state in memory.
        EXPECT_TRUE(s->vorDemBeenden());
        QDir().mkpath(backups());
        // The number becomes a two-digit day, so 5 gives 2000-01-05 and the names sort in the
        // order of the numbers.
        const QString ziel = QDir(backups()).filePath(QStringLiteral("kulisso_2000-01-%1T00-00-00.quelm").arg(nr, 2, 10, QChar('0')));
        // QFile::copy refuses to overwrite, so a number used twice needs the old file gone first.
        QFile::remove(ziel);
        EXPECT_TRUE(QFile::copy(support.filePath("kulisso.quelm"), ziel));
        return ziel;
    }
    // Looked up anew on each call, so it stays right after a restart. faustId must name an
    // existing show, as the result is dereferenced unchecked.
    Production& faust() { return *s->productionById(faustId); }
    QString text(const Production& p) const { return QString::fromStdString(p.toJson().dump()); }
    void neueSzene(const QString& titel, int cues) {
        Scene sz;
        sz.title = titel;
        for (int i = 0; i < cues; ++i) sz.cues.append(Cue{});
        faust().scenes.append(sz);
        s->_save();
    }
    // A backup box whose "productions" holds `inhalt`.
    QString boxMitProduktionen(int nr, const QuelmValue& inhalt) {
        // The value is stored exactly as given, so it may be broken JSON or no text at all. The
        // box is closed and the store gone before the file is copied, and the copy is made before
        // the temporary folder vanishes on return.
        QTemporaryDir ort;
        {
            QuelmImpl store;
            store.init(ort.path());
            auto box = store.openBox("fremd");
            EXPECT_TRUE(box->put(QuelmKey("productions"), inhalt).ok());
            box->close();
        }
        QDir().mkpath(backups());
        const QString ziel = QDir(backups()).filePath(QStringLiteral("kulisso_2000-01-%1T00-00-00.quelm").arg(nr, 2, 10, QChar('0')));
        EXPECT_TRUE(QFile::copy(QDir(ort.path()).filePath("fremd.quelm"), ziel));
        return ziel;
    }
    bool keineSpuren() const {
        for (const char* n : {"sicherung_lesen.quelm", "sicherung_lesen.lock", "sicherung_lesen.quelmc"})
            if (QFileInfo::exists(support.filePath(n))) return false;
        return true;
    }

    QTemporaryDir support, home;
    QByteArray altesHome;
    // Declared after the folders and therefore destroyed before they are deleted.
    std::unique_ptr<AppState> s;
    QString faustId;
};

TEST_F(SicherungTest, ListetJedenStandEinmalNeuesterZuerst) {
    starte();
    s->newProduction(QStringLiteral("Urfaust"));
    faustId = s->currentProd;
    neueSzene("Nacht", 0);
    sichere(1);
    s->renameProduction(faustId, QStringLiteral("Faust"));
    const QString zweite = sichere(2);
    neueSzene("Studierzimmer", 1);
    const QString jetzt = sichere(3);
    sichere(4);
    sichere(5);
    // An interrupted read left its copy behind; the next read replaces and removes it.
    schreibe(support.filePath("sicherung_lesen.quelm"), "Reste");

    const QList<SicherungsStand> r = SI::sicherungenDerShow(*s, faustId);
    // Five backups give three states: 1 has the old name, 2 the new name, and 3 to 5 hold the same
    // show and count once, under the newest file.
    ASSERT_EQ(r.size(), 3);
    EXPECT_TRUE(keineSpuren());
    EXPECT_EQ(r[0].pfad, QDir(backups()).filePath("kulisso_2000-01-05T00-00-00.quelm"));
    EXPECT_NE(r[0].pfad, jetzt);
    EXPECT_EQ(r[1].pfad, zweite);
    EXPECT_EQ((std::vector<bool>{r[0].wieJetzt, r[1].wieJetzt, r[2].wieJetzt}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(r[0].json, text(faust()));
    EXPECT_EQ((std::vector<int>{r[0].szenen, r[1].szenen, r[2].szenen}), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ((std::vector<int>{r[0].cues, r[1].cues, r[2].cues}), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(SI::untertitel(*s, r[0], "Faust"), "2 Szenen · 1 Cue");
    // The former name appears only where it differs from the name passed in; the counts switch
    // between singular and plural.
    EXPECT_EQ(SI::untertitel(*s, r[2], "Faust"), "1 Szene · 0 Cues · hieß damals „Urfaust“");
    EXPECT_EQ(SI::zeitText(QDateTime(QDate(2026, 3, 5), QTime(9, 7))), "05.03.2026  09:07");

    // A show made after the newest backup is in none.
    s->newProduction(QStringLiteral("Neu"));
    EXPECT_TRUE(SI::sicherungenDerShow(*s, s->currentProd).isEmpty());
    EXPECT_TRUE(keineSpuren());
}

TEST_F(SicherungTest, HoltEineShowInEinenFrischenStandZurueck) {
    starte();
    s->newProduction(QStringLiteral("Faust"));
    faustId = s->currentProd;
    neueSzene("Nacht", 1);
    const QString alt = sichere(1);
    const QString altText = text(faust());

    // Later: another scene with the selection in it, and a second show.
    neueSzene("Kerker", 2);
    s->newProduction(QStringLiteral("Woyzeck"));
    const QString woyzeckId = s->currentProd;
    const QString woyzeckText = text(*s->productionById(woyzeckId));
    s->switchProduction(faustId);
    ASSERT_TRUE(s->vorDemBeenden());

    // A fresh state on the same folder: no undo history, a start backup.
    starte();
    s->switchProduction(faustId);
    // Selects a scene and a cue that the backup lacks, so the restore must move the selection to
    // the first scene and clear the cue.
    s->currentSceneId = faust().scenes.last().id;
    s->currentCueId = faust().scenes.last().cues.first().id;
    const QString vorher = text(faust());

    const QList<SicherungsStand> r = SI::sicherungenDerShow(*s, faustId);
    // Searched by path, because the position in the list depends on which other backups exist.
    const auto stand = std::find_if(r.begin(), r.end(), [&](const SicherungsStand& x) { return x.pfad == alt; });
    ASSERT_NE(stand, r.end());
    EXPECT_EQ(stand->json, altText);
    ASSERT_TRUE(SI::showAusSicherungHolen(*s, faustId, stand->json));
    EXPECT_EQ(text(faust()), altText);
    EXPECT_EQ(text(*s->productionById(woyzeckId)), woyzeckText);
    EXPECT_EQ(s->currentProd, faustId);
    EXPECT_EQ(s->currentSceneId, faust().scenes.first().id);
    EXPECT_FALSE(s->currentCueId);
    EXPECT_TRUE(CrashLog::spurText().contains("Show aus einer Sicherung zurückgeholt"));

    // It is stored: a further start finds it.
    ASSERT_TRUE(s->vorDemBeenden());
    starte();
    ASSERT_NE(s->productionById(faustId), nullptr);
    EXPECT_EQ(text(faust()), altText);
}

TEST_F(SicherungTest, EinmalRueckgaengigBringtDenStandVorDemZurueckholen) {
    starte();
    s->newProduction(QStringLiteral("Faust"));
    faustId = s->currentProd;
    sichere(1);
    const QString alt = text(faust());
    neueSzene("Kerker", 0);
    // Settles the pending step for the new scene first, so that the one undo below leads back to
    // the show with that scene still in it.
    s->_flushPendingUndo();
    const QString vorher = text(faust());

    // Takes the JSON text itself, so no listing is needed here.
    ASSERT_TRUE(SI::showAusSicherungHolen(*s, faustId, alt));
    EXPECT_EQ(text(faust()), alt);
    s->undo();
    EXPECT_EQ(text(faust()), vorher);
}

TEST_F(SicherungTest, KaputteSicherungAendertNichts) {
    starte();
    s->newProduction(QStringLiteral("Faust"));
    faustId = s->currentProd;
    neueSzene("Nacht", 1);
    ASSERT_TRUE(s->vorDemBeenden());

    QByteArray muell(4096, '\0');
    // A fixed pattern, the same on every run: i = 0, 1, 2 give 7, 138, 18.
    for (int i = 0; i < muell.size(); ++i) muell[i] = char((i * 131 + 7) % 251);
    schreibe(QDir(backups()).filePath("kulisso_2000-01-01T00-00-00.quelm"), muell);
    boxMitProduktionen(2, QuelmValue("[{\"id\": "));
    boxMitProduktionen(3, QuelmValue(qint64(7)));
    // Valid JSON with the right id, but a number where the list of scenes belongs.
    const QString fremdeArt = QStringLiteral("[{\"id\": \"%1\", \"scenes\": 5}]").arg(faustId);
    boxMitProduktionen(4, QuelmValue(fremdeArt));
    // A box file whose last frame broke off midway.
    const QString halb = sichere(5);
    QFile f(halb);
    ASSERT_TRUE(f.resize(f.size() - 3));

    const QString vorher = text(faust());
    const QByteArray boxVorher = lies(support.filePath("kulisso.quelm"));
    const QList<SicherungsStand> r = SI::sicherungenDerShow(*s, faustId);
    EXPECT_TRUE(keineSpuren());
    // Holds for an empty list too: whether the shortened box still reads is left open, but no
    // other file may appear.
    for (const SicherungsStand& x : r) EXPECT_EQ(x.pfad, halb);  // only what reads is listed
    EXPECT_EQ(lies(support.filePath("kulisso.quelm")), boxVorher);

    // A state that no longer reads changes nothing and says so.
    for (const QString& kaputt : {QStringLiteral("{\"id\": "), QStringLiteral("[]"), fremdeArt.mid(1).chopped(1),
                                  QStringLiteral("{\"id\": \"jemand anders\"}")}) {
        // Names the failing text. The four are cut-off JSON, an array instead of an object, the
        // object from fremdeArt without its outer brackets, and a show with another id.
        SCOPED_TRACE(kaputt.toStdString());
        EXPECT_FALSE(SI::showAusSicherungHolen(*s, faustId, kaputt));
        EXPECT_EQ(text(faust()), vorher);
    }
    // Here the text is a good one and only the id is unknown.
    EXPECT_FALSE(SI::showAusSicherungHolen(*s, QStringLiteral("gibt es nicht"), vorher));
    EXPECT_EQ(SI::fehlschlagText(*s), "Das Zurückholen hat nicht geklappt, die Show ist unverändert.");
    s->appLocale = QStringLiteral("en");
    EXPECT_EQ(SI::fehlschlagText(*s), "Restoring did not work, the show is unchanged.");
    EXPECT_EQ(SI::keineText(*s),
              "This show is not in any backup yet. Kulisso backs up on every start and at the chosen interval.");
}

}  // namespace
}  // namespace kulisso
