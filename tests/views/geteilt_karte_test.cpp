// The shared production card and the sidebar's sync dot: what they show for each
// state of the link, and putting a production into a folder from the card.

#include "ansicht_hilfe.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "services/geteilt/shared_file.h"
#include "utils/dateien/speichern.h"
#include "views/knoepfe/knoepfe.h"
#include "views/geteilt/shared_production_card.h"
#include "views/geteilt/sync_punkt.h"
#include "../gemeinsam/warten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

// A name of nothing but spaces falls back to the second argument. Otherwise the spaces around it
// go, and a colon or slash becomes an underscore: "Akt 1: A/B" gives "Akt 1_ A_B", where the space
// after the colon stays.
TEST(GeteiltKarte, VorgeschlagenerDateiname) {
    for (const auto& [name, erwartet] : {std::pair{"   ", "Produktion.kulisso"}, std::pair{" Faust ", "Faust.kulisso"},
                                         std::pair{"Akt 1: A/B", "Akt 1_ A_B.kulisso"}})
        EXPECT_EQ(serverDateiName(QString::fromUtf8(name), QStringLiteral("Produktion")), QString::fromUtf8(erwartet)) << name;
}

// The colours need only the role's key, while the labels come from the texts passed in, so the
// language is set before the labels are compared with German words.
TEST(GeteiltKarte, RollenfarbenUndNamen) {
    setzeSprache(QStringLiteral("de"));
    const AppLocalizations& l = texte();
    EXPECT_EQ(SharedProductionCard::_roleColor(QStringLiteral("master")), QColor(0xF0, 0xA0, 0x20));
    EXPECT_EQ(SharedProductionCard::_roleColor(QStringLiteral("regie")), QColor(0xEC, 0x48, 0x99));
    EXPECT_EQ(SharedProductionCard::_roleColor(QStringLiteral("audio+")), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(SharedProductionCard::_roleColor(QStringLiteral("readonly")), QColor(0x9A, 0xA0, 0xAA));
    EXPECT_EQ(SharedProductionCard::_roleLabel(l, QStringLiteral("licht")), QStringLiteral("Licht (Abteilung)"));
    EXPECT_EQ(SharedProductionCard::_roleLabel(l, QStringLiteral("readonly")), QStringLiteral("Nur lesen"));
    // The language is shared by the whole test program, as texts are fetched without naming one.
    // Without this reset the next test would start in German.
    setzeSprache(QString());
}

TEST(GeteiltKarte, SyncPunktJeStatus) {
    setzeSprache(QStringLiteral("en"));
    const AppLocalizations& l = texte();
    const QDateTime um = QDateTime(QDate(2026, 5, 1), QTime(9, 5));
    // One row of input and expected outcome. An empty `farbe` means that no dot at all is
    // expected, and the row's other expectations are then not looked at.
    struct Fall {
        const char* status;
        std::optional<QString> fehler;
        std::optional<QDateTime> zuletzt;
        std::optional<QString> konflikt;
        std::optional<QColor> farbe;
        QString tooltip;
        bool stark, ring;
    };
    const QColor rot(0xE5, 0x39, 0x35), amber(0xF0, 0xA0, 0x20), gruen(0x43, 0xA0, 0x47);
    // The two "ok" rows differ only in the extras: a last sync at 9:05 appends "zuletzt 09:05" to
    // the tooltip, and a conflict adds its own line and turns the ring on while the dot stays
    // green. Only "pending" is expected to be strong.
    const Fall faelle[] = {
        {"error", QStringLiteral("Kaputt"), {}, {}, rot, QStringLiteral("Kaputt"), false, false},
        {"error", {}, {}, {}, rot, QStringLiteral("Sync error"), false, false},
        {"pending", {}, {}, {}, amber, QStringLiteral("Synchronisiere…"), true, false},
        {"manual", {}, {}, {}, amber, QStringLiteral("Auto sync off, save or load by hand"), false, false},
        {"paused", {}, {}, {}, amber, QStringLiteral("Sync paused (show running), it resumes automatically afterwards"), false, false},
        {"ok", {}, {}, {}, gruen, QStringLiteral("Synchron"), false, false},
        {"ok", {}, um, QStringLiteral("Careful"), gruen, QStringLiteral("Synchron · zuletzt 09:05\nCareful"), false, true},
        {"off", {}, {}, {}, std::nullopt, {}, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.status);
        const auto a = syncPunktAnzeige(l, QString::fromLatin1(f.status), f.fehler, f.zuletzt, f.konflikt);
        // Has to stop the test on a mismatch, because the checks below dereference both optionals.
        // For "off" both are empty and the row ends at the `continue`.
        ASSERT_EQ(a.has_value(), f.farbe.has_value());
        if (!a) continue;
        EXPECT_EQ(a->farbe, *f.farbe);
        EXPECT_EQ(a->tooltip, f.tooltip);
        EXPECT_EQ(a->stark, f.stark);
        EXPECT_EQ(a->ring, f.ring);
    }
    setzeSprache(QString());
}

// Gives each test a real AppState on a temporary folder and a shown card built on it, with the
// language set to German. Tests change the state, rebuild the card and then read its child widgets
// by object name.
class KarteTest : public ::testing::Test {
protected:
    // The state must be initialised before the card is created on it, and the card must be built
    // once before a test can find its children.
    void SetUp() override {
        setzeSprache(QStringLiteral("de"));
        state = std::make_unique<AppState>(dir.filePath(QStringLiteral("daten")));
        state->init();
        state->appLocale = QStringLiteral("de");
        karte = std::make_unique<SharedProductionCard>(*state);
        karte->resize(600, 700);
        karte->show();
        karte->sofortAufbauen();
    }
    // Runs after the locals of the test body are gone, so file dialogs that captured them by
    // reference have to be replaced here. The card goes before the state because it was built on a
    // reference to it.
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        karte.reset();
        state.reset();
        setzeSprache(QString());
    }
    template <class T = QWidget>
    T* teil(const char* name) const {
        // Gives null when the card has no child of that type under the name, so a wrong type looks
        // the same as a missing widget.
        return karte->findChild<T*>(QString::fromLatin1(name));
    }
    // Asks for visibility relative to the card, so the answer doesn't depend on the window really
    // being on screen. A missing widget counts as not visible.
    bool sichtbar(const char* name) const { return teil(name) && teil(name)->isVisibleTo(karte.get()); }
    void aufbauen() { karte->sofortAufbauen(); }

    // Declared first and so destroyed last: the data folder outlives the state that works in it.
    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SharedProductionCard> karte;
};

// Another computer under the same role: the card warns in its own language, also when
// the warning was found while the program spoke the other one, and follows a switch.
TEST_F(KarteTest, RollenkonfliktInDerSpracheDerKarte) {
    QTemporaryDir nas;
    // Auto sync is off and the linked file is never written here; the conflict comes solely from
    // the roles handed to the check below.
    state->setSharedAutoSync(false);
    state->linkShared(state->currentProd, nas.filePath(QStringLiteral("Show.kulisso")), QStringLiteral("licht"));
    state->appLocale = QStringLiteral("en");
    // The role is held by a machine id that is not this computer's, with a time stamp in
    // milliseconds: 5 * 60000 = 300,000 ms back, which the card shows as "vor 5 Min".
    const Json karteDerDatei = {
        {"_collabRoles",
         {{"licht", {{"mid", "anderer-rechner"}, {"host", "Pult-PC"}, {"ts", QDateTime::currentMSecsSinceEpoch() - 5 * 60000}}}}}};
    state->_checkRoleConflict(karteDerDatei, QStringLiteral("licht"));
    aufbauen();
    ASSERT_TRUE(sichtbar("geteilt-konflikt"));
    EXPECT_EQ(teil<QLabel>("geteilt-konflikt")->text(),
              QStringLiteral("Achtung: Rolle „Licht“ wird auch von „Pult-PC“ verwendet (vor 5 Min)."));
    // No second conflict check runs after the switch, so the English sentence has to come from the
    // conflict already found. The role name "Licht" stays as it is in both languages.
    setzeAnsichtsSprache(karte.get(), QStringLiteral("en"));
    aufbauen();
    EXPECT_EQ(teil<QLabel>("geteilt-konflikt")->text(),
              QStringLiteral("Careful: the role “Licht” is also in use by “Pult-PC” (5 min ago)."));
}

TEST_F(KarteTest, OhneProduktionNurEinleitung) {
    // The list is emptied directly, past any method of the state, so the listeners have to be told
    // by hand.
    state->productions.clear();
    state->notifyListeners();
    aufbauen();
    EXPECT_TRUE(sichtbar("geteilt-intro"));
    EXPECT_TRUE(sichtbar("geteilt-keine"));
    EXPECT_EQ(teil<QLabel>("geteilt-keine")->text(), QStringLiteral("Keine Produktion geöffnet."));
    EXPECT_FALSE(sichtbar("geteilt-ablegen"));
    EXPECT_FALSE(sichtbar("geteilt-speichern"));
}

// One continuous run: each step builds on the link and role left by the step before, so the blocks
// can't be reordered.
TEST_F(KarteTest, AblegenLesenRolleUndLoesen) {
    EXPECT_TRUE(sichtbar("geteilt-neue-rolle"));
    EXPECT_TRUE(sichtbar("geteilt-ablegen"));
    EXPECT_FALSE(sichtbar("geteilt-speichern"));
    // Put into a folder: the save dialog's suggestion, then link and first save.
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    QString vorschlag;
    // Stands in for the save dialog: it records the suggested name and answers with the test's own
    // path. The suggestion and the chosen file differ on purpose, so the file label further down
    // shows which of the two the card uses.
    setDateiDialoge(DateiDialoge{[&](const SpeicherAnfrage& a) {
                                     vorschlag = a.vorschlag;
                                     return std::optional<QString>(pfad);
                                 },
                                 {},
                                 {}});
    state->currentProduction()->name = QStringLiteral("Faust: Teil 1");
    QTest::mouseClick(teil("geteilt-ablegen"), Qt::LeftButton);
    EXPECT_EQ(vorschlag, QStringLiteral("Faust_ Teil 1.kulisso"));
    // The click returns while the save is still under way. The message and the file can be checked
    // only after the wait.
    EXPECT_TRUE(karte->arbeitet());
    ASSERT_TRUE(warteBis([&] { return !karte->arbeitet(); }));
    EXPECT_EQ(karte->meldung(), QStringLiteral("Abgelegt und verknüpft."));
    EXPECT_TRUE(karte->meldungOk());
    EXPECT_TRUE(QFileInfo::exists(pfad));
    aufbauen();
    EXPECT_TRUE(sichtbar("geteilt-speichern"));
    EXPECT_EQ(teil<QLabel>("geteilt-datei")->text(), QStringLiteral("Show.kulisso"));
    // No role was picked in this test, so the link takes the state's active department.
    EXPECT_EQ(state->sharedLinkFor(state->currentProd)->role, state->activeGewerk);
    bildSpeichern(karte.get(), QStringLiteral("geteilt_karte"));

    // While a load runs every button but the switch is off, and "Arbeite…" shows.
    QTest::mouseClick(teil("geteilt-laden"), Qt::LeftButton);
    // Rebuilt between the click and the wait, so the checks that follow see the card in the middle
    // of the load.
    aufbauen();
    EXPECT_TRUE(karte->arbeitet());
    EXPECT_EQ(teil<QLabel>("geteilt-meldung")->text(), QStringLiteral("Arbeite…"));
    EXPECT_FALSE(teil<PillButton>("geteilt-loesen")->aktiviert());
    EXPECT_FALSE(teil<PillButton>("geteilt-speichern")->aktiviert());
    EXPECT_FALSE(teil<QComboBox>("geteilt-rolle")->isEnabled());
    EXPECT_TRUE(teil<QCheckBox>("geteilt-auto")->isEnabled());
    ASSERT_TRUE(warteBis([&] { return !karte->arbeitet(); }));
    EXPECT_EQ(karte->meldung(), QStringLiteral("Team-Stand geladen."));

    // Read only: saving is off, the amber line shows, loading works.
    state->setSharedRole(state->currentProd, QStringLiteral("readonly"));
    aufbauen();
    EXPECT_FALSE(teil<PillButton>("geteilt-speichern")->aktiviert());
    EXPECT_TRUE(teil<PillButton>("geteilt-laden")->aktiviert());
    EXPECT_TRUE(sichtbar("geteilt-nur-lesen"));

    // A role outside the ten shows as master; the link keeps it.
    state->setSharedRole(state->currentProd, QStringLiteral("gast"));
    aufbauen();
    EXPECT_EQ(teil<QComboBox>("geteilt-rolle")->currentData().toString(), QStringLiteral("master"));
    EXPECT_EQ(state->sharedLinkFor(state->currentProd)->role, QStringLiteral("gast"));

    // Unlinking does not ask.
    QTest::mouseClick(teil("geteilt-loesen"), Qt::LeftButton);
    aufbauen();
    EXPECT_FALSE(state->sharedLinkFor(state->currentProd).has_value());
    EXPECT_TRUE(sichtbar("geteilt-ablegen"));
    // The message of the earlier load must not linger once the link is gone.
    EXPECT_FALSE(sichtbar("geteilt-meldung"));
}

// The card tells what the file still lacks: green only while it holds everything of
// this computer's; a change not yet written shows with its time; a save that failed
// stays an error, in red, while its write is owed, even when a pull of another
// computer's version succeeds meanwhile; the save that goes through ends it.
TEST_F(KarteTest, ZeigtWasDerDateiNochFehltUndEinenAusgebliebenenSchreibvorgang) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    state->linkShared(state->currentProd, pfad, QStringLiteral("master"));
    bool fertig = false;
    // The callback gets an empty optional on success. It may come later, so the test waits for the
    // flag, which has to outlive the call.
    state->saveCurrentToShared([&](std::optional<QString> f) {
        EXPECT_EQ(f, std::nullopt);
        fertig = true;
    });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    aufbauen();
    // Both helpers look their widget up anew on each call, so no pointer is kept across a rebuild
    // of the card.
    auto zeile = [&] { return teil<QLabel>("geteilt-sync-zeile")->text(); };
    // The icon's colour is read out of its style sheet, where it must stand in the form
    // QColor::name() gives, such as "#43a047" for the green.
    auto icon = [&] { return teil<QLabel>("geteilt-sync-icon")->styleSheet(); };
    const QString gruen = QColor(0x43, 0xA0, 0x47).name(), amber = QColor(0xF0, 0xA0, 0x20).name(),
                  rot = QColor(0xE5, 0x39, 0x35).name();
    EXPECT_FALSE(zeile().contains(QStringLiteral("Noch nicht"))) << zeile().toStdString();
    EXPECT_TRUE(icon().contains(gruen)) << icon().toStdString();

    // Every write of a new version of the file fails from here.
    SharedFile::setzeUmbenenner([](const char* von, const char* nach) {
        // Only renames from a temporary file fail, in the way rename() reports it, with -1 and
        // errno. All others go through, and the version already at the path stays readable.
        if (std::string(von).find(".tmp-") != std::string::npos) {
            errno = EIO;
            return -1;
        }
        return ::rename(von, nach);
    });
    // Restores the normal rename on every way out, also when an ASSERT leaves the test early. The
    // hook is shared, so later tests would otherwise fail to save.
    struct Zurueck {
        ~Zurueck() { SharedFile::setzeUmbenenner({}); }
    } zurueck;
    // Edits of any kind: the card follows without being asked to build, and counts them.
    state->addScene(QStringLiteral("Nur hier"));
    ASSERT_TRUE(warteBis([&] { return zeile().contains(QStringLiteral("Noch nicht in der Datei: 1 Änderung seit ")); }))
        << zeile().toStdString();
    state->addScene(QStringLiteral("Auch hier"));
    ASSERT_TRUE(warteBis([&] { return zeile().contains(QStringLiteral("Noch nicht in der Datei: 2 Änderungen seit ")); }))
        << zeile().toStdString();
    // Amber belongs to the time before the write is tried, so this check has to come ahead of the
    // wait for "Nicht gespeichert".
    EXPECT_TRUE(icon().contains(amber)) << icon().toStdString();
    EXPECT_FALSE(zeile().contains(QStringLiteral("Zuletzt synchronisiert")));
    ASSERT_TRUE(warteBis([&] { return zeile().contains(QStringLiteral("Nicht gespeichert: 2 Änderungen seit ")); }))
        << zeile().toStdString();
    EXPECT_TRUE(zeile().contains(QStringLiteral("Speichern fehlgeschlagen: "))) << zeile().toStdString();
    EXPECT_TRUE(icon().contains(rot)) << icon().toStdString();
    EXPECT_EQ(state->sharedSyncStatus(), QStringLiteral("error"));

    // Another computer writes the file; the poll pulls its version and keeps ours.
    std::optional<Json> datei = SharedFile::read(pfad);
    // Still the first saved version, without the two scenes added since, because no later write
    // got through.
    ASSERT_TRUE(datei);
    (*datei)["scenes"].push_back(Json{{"id", "von-b"}, {"title", "Von B"}, {"cues", Json::array()}});
    {
        // The block closes the file, and so flushes it, before it is renamed.
        QFile f(pfad + QStringLiteral(".anders"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(datei->dump(2)));
    }
    // QFile::rename does not overwrite an existing file, so the old one is removed first. This
    // swap doesn't use the hooked rename and therefore succeeds.
    ASSERT_TRUE(QFile::remove(pfad));
    ASSERT_TRUE(QFile::rename(pfad + QStringLiteral(".anders"), pfad));
    auto hatSzene = [&](const char* titel) {
        for (const Scene& s : state->currentProduction()->scenes)
            if (s.title == QString::fromUtf8(titel)) return true;
        return false;
    };
    // The scene from the other computer arrives while the local one stays, so the pull merges
    // instead of replacing. It doesn't settle the owed write, hence the error status remains.
    ASSERT_TRUE(warteBis([&] { return hatSzene("Von B"); }));
    EXPECT_TRUE(hatSzene("Nur hier"));
    EXPECT_EQ(state->sharedSyncStatus(), QStringLiteral("error"));
    aufbauen();
    EXPECT_TRUE(zeile().contains(QStringLiteral("Nicht gespeichert: "))) << zeile().toStdString();
    EXPECT_FALSE(icon().contains(gruen)) << icon().toStdString();

    // Writable again: "Save now" writes what was owed, and the card is green.
    SharedFile::setzeUmbenenner({});
    QTest::mouseClick(teil("geteilt-speichern"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !karte->arbeitet(); }));
    EXPECT_EQ(karte->meldung(), QStringLiteral("Gespeichert & zusammengeführt."));
    // Waited for, since the sync line may follow a little after the card stops working.
    ASSERT_TRUE(warteBis([&] { return icon().contains(gruen); })) << icon().toStdString() << " " << zeile().toStdString();
    EXPECT_FALSE(zeile().contains(QStringLiteral("Nicht"))) << zeile().toStdString();
    EXPECT_NE(state->sharedSyncStatus(), QStringLiteral("error"));
    bool inDatei = false;
    // Reads the file itself, because the state has held the scene all along and would prove
    // nothing about the save.
    for (const Json& s : SharedFile::read(pfad)->value("scenes", Json::array())) inDatei = inDatei || s.value("title", "") == "Nur hier";
    EXPECT_TRUE(inDatei);
}

}  // namespace
}  // namespace kulisso::test
