// The productions category: the production rows and their deleting, the production
// folders, the backup card (a failed backup told in red) and the move file, read and
// made by python3's zipfile.

#include "es_hilfe.h"

#include "providers/pakete/app_state_papierkorb.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/dateien/speichern.h"
#include "gemeinsam/warten.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Drives the productions page through its widgets, found by object name, and checks what follows
// in three places: the label texts, the app state and the files on disk. The page tests open the
// page first, replace the system's file pickers with lambdas that return fixed paths, and arm the
// answer to a dialog before the click that brings it up. After a click they let the page settle
// with `ruhe`, or poll with `warteBis` where the result comes from background work. The pickers
// and the URL opener outlive a single test, so they are put back after each one. Zip files are
// read and built by python3, so the app's own zip code does not check itself.
class EsShows : public EsTest {
protected:
    // The installed lambdas capture locals of the test body by reference. Those are gone once the
    // body ends, so the hooks are cleared first, before the base class takes the rest down.
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        setUrlOeffner({});
        EsTest::TearDown();
    }


    // Clicks the button `name` of the next modal dialog.
    static void antworte(const QString& name) {
        // Call this before the click that opens the dialog. `name` is captured by value because
        // the lambda runs after this function has returned. A failing ASSERT in here leaves just
        // the lambda; the test itself goes on.
        imDialog([name](QDialog* d) {
            ASSERT_NE(d, nullptr);
            auto* k = d->findChild<QPushButton*>(name);
            ASSERT_NE(k, nullptr) << name.toStdString();
            k->click();
        });
    }

    // Runs a script with `-c`, so `args` start at `sys.argv[1]`, and returns its trimmed output.
    // It uses EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure the caller still gets whatever was printed.
    static QString python(const QString& skript, const QStringList& args = {}) {
        QProcess p;
        p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), skript} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // gtest builds a new fixture for each test, so each one starts with an empty folder, which is
    // removed along with the fixture.
    QTemporaryDir tmp_;
};

TEST_F(EsShows, RelativeTimesTruncateTheirUnits) {
    // A fixed "now" keeps the expected texts independent of the clock.
    const QDateTime jetzt(QDate(2025, 7, 11), QTime(12, 0));
    struct Fall {
        qint64 sekundenZurueck;
        const char* de;
        const char* en;
    };
    // Units are cut off, not rounded: 90 s is 1 minute, 2 h 59 min stays 2 hours, 6 days 23 h
    // stays 6 days. Eight days back from 11 July gives the date 3.7.2025 instead of a count.
    const Fall faelle[] = {
        {-30, "gerade eben", "just now"},  // in the future
        {59, "gerade eben", "just now"},
        {90, "vor 1 Min.", "1 min ago"},
        {2 * 3600 + 59 * 60, "vor 2 Std.", "2 h ago"},
        {6 * 86400 + 23 * 3600, "vor 6 Tg.", "6 d ago"},
        {8 * 86400, "am 3.7.2025", "on 3.7.2025"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.de);
        // The sign is turned round: 90 gives 11:58:30, while -30 gives 12:00:30, a time after
        // `jetzt`.
        const QDateTime zeit = jetzt.addSecs(-f.sekundenZurueck);
        EXPECT_EQ(relTime(false, zeit, jetzt), QString::fromUtf8(f.de));
        EXPECT_EQ(relTime(true, zeit, jetzt), QString::fromUtf8(f.en));
    }
}

// A production's counts in the list read "1 Szene", "1 note": one takes the singular, in
// both languages, and every other count the plural.
TEST_F(EsShows, TheCountsOfAProductionTakeTheSingularForOne) {
    Production& p = *state().currentProduction();
    // Brings all three lists to the same length, so one number drives the three counts in the
    // label. The lists are written directly, past any setter, so the listeners have to be told by
    // hand before the page can show the change.
    const auto setzen = [&](int n) {
        p.scenes.resize(n);
        p.grundbuehnen.resize(n);
        p.rehearsalNotes.resize(n);
        for (int i = 0; i < n; ++i) {
            // `resize` adds default-made entries, which would all share the same id; numbering
            // them keeps ids distinct within each list.
            p.scenes[i].id = QStringLiteral("s%1").arg(i);
            p.grundbuehnen[i].id = QStringLiteral("g%1").arg(i);
            p.rehearsalNotes[i].id = QStringLiteral("n%1").arg(i);
        }
        state().notifyListeners();
        ruhe();
    };
    struct Fall {
        const char* sprache;
        int n;
        const char* text;
    };
    const Fall faelle[] = {{"de", 1, "1 Szene · 1 Grundbühne · 1 Notiz"},
                           {"de", 2, "2 Szenen · 2 Grundbühnen · 2 Notizen"},
                           {"en", 1, "1 scene · 1 stage layout · 1 note"},
                           {"en", 0, "0 scenes · 0 stage layouts · 0 notes"}};
    oeffnen(QStringLiteral("shows"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + std::to_string(f.n));
        // The language is set before the counts, so the notification in `setzen` comes when both
        // are in place.
        state().setAppLocale(QString::fromLatin1(f.sprache));
        setzen(f.n);
        // Looked up again in each case, so the test does not depend on the label surviving a
        // rebuild of the list.
        auto* zahlen = finde<QLabel>(QStringLiteral("show-zahlen"));
        ASSERT_NE(zahlen, nullptr);
        EXPECT_EQ(zahlen->text(), QString::fromUtf8(f.text));
    }
}

TEST_F(EsShows, DeletingIsOfferedOnlyBesideAnotherProductionAndGoesToTheTrash) {
    oeffnen(QStringLiteral("shows"));
    EXPECT_TRUE(alle(QStringLiteral("spaeter")).isEmpty());
    ASSERT_EQ(state().productions.size(), 1);
    // With a single production there is no delete button at all, so the last one cannot be removed
    // from this page.
    EXPECT_EQ(finde(QStringLiteral("show-loeschen")), nullptr);

    tippe(QStringLiteral("show-neu"));
    ruhe();
    ASSERT_EQ(state().productions.size(), 2);
    int loeschen = 0;
    // `isVisibleTo` asks whether the button would show if the page did. Hidden buttons are
    // therefore not counted, and the result does not hang on the window being on screen.
    for (QWidget* w : alle(QStringLiteral("show-loeschen"))) loeschen += w->isVisibleTo(es().seite());
    EXPECT_EQ(loeschen, 2);
    // Copied, because deleting this production moves `currentProd` on to the one that is left.
    const QString aktuell = state().currentProd;
    const int korb = int(state().papierkorb.size());

    // Cancel changes nothing; the red button moves the production to the trash.
    auto* karte = finde(QStringLiteral("show-") + aktuell);
    ASSERT_NE(karte, nullptr);
    QWidget* knopf = karte->findChild<QWidget*>(QStringLiteral("show-loeschen"));
    antworte(QStringLiteral("show-loeschen-nein"));
    QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
    ruhe();
    EXPECT_EQ(state().productions.size(), 2);
    // Row and button are fetched anew after the cancelled attempt instead of trusting pointers
    // from before it.
    karte = finde(QStringLiteral("show-") + aktuell);
    knopf = karte->findChild<QWidget*>(QStringLiteral("show-loeschen"));
    antworte(QStringLiteral("show-loeschen-ja"));
    QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
    ruhe();
    ASSERT_EQ(state().productions.size(), 1);
    // The current id must name a production that still exists after the current one was deleted.
    EXPECT_EQ(state().currentProd, state().productions.first().id);
    EXPECT_EQ(int(state().papierkorb.size()), korb + 1);
    auto* korbKnopf = finde<AktionsKnopf>(QStringLiteral("show-papierkorb"));
    ASSERT_NE(korbKnopf, nullptr);
    EXPECT_EQ(korbKnopf->label(), QStringLiteral("Papierkorb (%1)").arg(korb + 1));
    EXPECT_EQ(finde(QStringLiteral("show-loeschen")), nullptr);
}

TEST_F(EsShows, ProductionFoldersFollowTheSwitchTheChosenRootAndShowTheFolder) {
    oeffnen(QStringLiteral("shows"));
    // Neither `neu` nor `tief` exists yet, so showing the folder has to create both levels.
    const QString wurzel = tmp_.filePath(QStringLiteral("neu/tief"));
    int gefragt = 0;
    DateiDialoge d;
    d.ordner = [&](const OeffnenAnfrage&) -> std::optional<QString> {
        ++gefragt;
        return wurzel;
    };
    setDateiDialoge(d);
    // Switched off first, so that finding it on further down proves that choosing a root turns it
    // on.
    AppStatePapierkorb::setProduktionsOrdnerAn(state(), false);
    ruhe();
    tippe(QStringLiteral("produktionsordner-waehlen"));
    ruhe();
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(state()._prodOrdnerBasis, wurzel);
    EXPECT_TRUE(state()._prodOrdnerAn);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("produktionsordner-pfad"))->text(), wurzel);

    // "Ordner zeigen" makes the folder with its parents and hands it to the system.
    QStringList geoeffnet;
    setUrlOeffner([&](const QUrl& u) {
        geoeffnet << u.toString();
        return true;
    });
    // No "open" on the PATH: the folder goes to the URL opener, which keeps it here.
    QTemporaryDir ohneOpen;
    // PATH belongs to the whole process, so the old value is kept and put back as soon as the wait
    // is over.
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", ohneOpen.path().toLocal8Bit());
    tippe(QStringLiteral("produktionsordner-zeigen"));
    // The result goes into a variable instead of straight into an ASSERT, which would leave the
    // test on failure with PATH still pointing at the empty folder.
    const bool gezeigt = warteBis([&] { return !geoeffnet.isEmpty(); });
    qputenv("PATH", pfad);
    ASSERT_TRUE(gezeigt);
    EXPECT_TRUE(QFileInfo(wurzel).isDir());
    // The opener gets a URL and not a plain path, so only its end is compared.
    EXPECT_TRUE(geoeffnet.first().endsWith(QStringLiteral("neu/tief"))) << geoeffnet.first().toStdString();

    // A failed write shows in red until a later one succeeds. The folder's own writes
    // (the root was just chosen) end first, or one of them would clear the error.
    ASSERT_TRUE(warteBis([&] { return !state()._ordnerLaeuft && state()._ordnerOffen == 0; }));
    ruhe();
    state().ordnerFehler = QStringLiteral("Datenträger voll");
    state().notifyListeners();
    ruhe();
    EXPECT_EQ(finde<QLabel>(QStringLiteral("produktionsordner-status"))->text(),
              u"Konnte nicht in den Ordner schreiben: Datenträger voll");
}

TEST_F(EsShows, BackupNowTellsItsOutcomeAndTheStatusCountsTheStates) {
    oeffnen(QStringLiteral("shows"));
    // This pointer is used until the backup folder is set further down; from there on the label is
    // looked up by name.
    auto* status = finde<QLabel>(QStringLiteral("sicherung-status"));
    ASSERT_NE(status, nullptr);
    // A first start has nothing to copy yet: no backup, no badge.
    ruhe();
    EXPECT_TRUE(status->text().startsWith(u"Wird bei jedem Start angelegt")) << status->text().toStdString();
    EXPECT_EQ(finde(QStringLiteral("sicherung-badge")), nullptr);

    tippe(QStringLiteral("sicherung-jetzt"));
    ASSERT_TRUE(warteBis([&] { return meldung() == u"Backup erstellt"; })) << meldung().toStdString();
    // The worker reads the folder.
    ASSERT_TRUE(warteBis([&] { return status->text() == u"Zuletzt gesichert gerade eben · 1 Stand vorhanden"; }))
        << status->text().toStdString();
    EXPECT_NE(finde(QStringLiteral("sicherung-badge")), nullptr);

    // A plain file where the folder belongs: the failure is told in red (and logged).
    const QString ordner = state().supportDir + QStringLiteral("/backups");
    // A file of the same name keeps the folder from being created, which makes the backup fail
    // without touching permissions. Opening the file for writing is enough to create it, even with
    // no content.
    QDir(ordner).removeRecursively();
    QFile blocker(ordner);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    tippe(QStringLiteral("sicherung-jetzt"));
    ASSERT_TRUE(warteBis([&] { return meldung().startsWith(u"Sichern fehlgeschlagen: "); }))
        << meldung().toStdString();
    HinweisHost* h = HinweisHost::von(&es());
    ASSERT_TRUE(h && h->karte());
    EXPECT_NE(meldung(), u"Backup erstellt");
    // No folder to read: the status reads as if there were no backup.
    ASSERT_TRUE(warteBis([&] { return status->text().startsWith(u"Wird bei jedem Start"); }));

    // The chosen folder is gone (an unplugged drive): the copy in the data folder is
    // made, the failure is told by the folder's name, and the card does not say "Gesichert".
    QFile::remove(ordner);
    const QString weg = tmp_.filePath(QStringLiteral("usb/weg"));
    state().setBackupFolder(weg);
    ruhe();
    tippe(QStringLiteral("sicherung-jetzt"));
    const QString erwartet =
        QStringLiteral("Sichern fehlgeschlagen: keine Kopie in „%1“ (Ordner nicht gefunden); gesichert nur im Datenordner").arg(weg);
    ASSERT_TRUE(warteBis([&] { return meldung() == erwartet; })) << meldung().toStdString();
    // A folder set builds the card anew.
    ASSERT_TRUE(warteBis([&] {
        // Looked up on each poll, and null is allowed, since the card may be replaced while
        // waiting.
        auto* st = finde<QLabel>(QStringLiteral("sicherung-status"));
        return st && st->text().startsWith(u"Zuletzt gesichert");
    }));
    ruhe();
    // The status line still gives a time, because the copy in the data folder worked. The badge
    // stays away as long as the chosen folder has no copy.
    EXPECT_EQ(finde(QStringLiteral("sicherung-badge")), nullptr);
    auto* fehler = finde<QLabel>(QStringLiteral("sicherung-fehler"));
    ASSERT_NE(fehler, nullptr);
    EXPECT_TRUE(fehler->text().startsWith(QStringLiteral("Letzte Sicherung fehlgeschlagen: keine Kopie in „") + weg));

    // Back in place: "Gesichert" again.
    QDir().mkpath(weg);
    tippe(QStringLiteral("sicherung-jetzt"));
    ASSERT_TRUE(warteBis([&] { return meldung() == u"Backup erstellt"; })) << meldung().toStdString();
    ASSERT_TRUE(warteBis([&] { return finde(QStringLiteral("sicherung-badge")) != nullptr; }));
    EXPECT_EQ(finde(QStringLiteral("sicherung-fehler")), nullptr);
    // Exactly one file: the failed attempt left nothing here and the second one added its single
    // copy.
    EXPECT_EQ(QDir(weg).entryList(QDir::Files).size(), 1);
}

TEST_F(EsShows, IntervalAndExtraFolderAreStoredAndRemoved) {
    oeffnen(QStringLiteral("shows"));
    auto* auswahl = finde<EinstellungsAuswahl>(QStringLiteral("sicherung-intervall"));
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(auswahl->count(), 5);
    auswahl->setCurrentIndex(2);
    // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the user,
    // so the test sends it itself. Index 2 stands for 15 minutes, and index 0 below stops the
    // timer.
    emit auswahl->activated(2);
    ruhe();
    EXPECT_EQ(state().autoBackupMinutes, 15);
    EXPECT_TRUE(state().autoBackupTimer.isActive());
    auswahl = finde<EinstellungsAuswahl>(QStringLiteral("sicherung-intervall"));
    auswahl->setCurrentIndex(0);
    emit auswahl->activated(0);
    ruhe();
    EXPECT_FALSE(state().autoBackupTimer.isActive());

    // The remove button exists only while an extra folder is set.
    EXPECT_EQ(finde(QStringLiteral("sicherung-ordner-entfernen")), nullptr);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("sicherung-ordner"))->text(), u"Kein zusätzlicher Ordner");
    DateiDialoge d;
    d.ordner = [&](const OeffnenAnfrage&) -> std::optional<QString> { return tmp_.path(); };
    setDateiDialoge(d);
    tippe(QStringLiteral("sicherung-ordner-waehlen"));
    ruhe();
    EXPECT_EQ(state().backupFolder, tmp_.path());
    tippe(QStringLiteral("sicherung-ordner-entfernen"));
    ruhe();
    EXPECT_TRUE(state().backupFolder.isEmpty());
    EXPECT_EQ(finde<QLabel>(QStringLiteral("sicherung-ordner"))->text(), u"Kein zusätzlicher Ordner");
}

TEST_F(EsShows, TheMoveFileRoundTripsAndAForeignZipChangesNothing) {
    oeffnen(QStringLiteral("shows"));
    // A media file beside the database shows that the move file carries more than the database.
    // Its content is compared again after the import at the end.
    QDir().mkpath(state().supportDir + QStringLiteral("/kulisso/medien"));
    QFile medium(state().supportDir + QStringLiteral("/kulisso/medien/foto.jpg"));
    ASSERT_TRUE(medium.open(QIODevice::WriteOnly));
    medium.write("JPEG");
    medium.close();

    const QString zip = tmp_.filePath(QStringLiteral("umzug.zip"));
    DateiDialoge d;
    QString vorschlag;
    // Keeps the suggested name for checking, but saves to a fixed path. On 11 July 2025 the
    // suggestion would be `Kulisso-Umzug_2025-07-11.zip`.
    d.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlag = a.vorschlag;
        return zip;
    };
    setDateiDialoge(d);
    tippe(QStringLiteral("umzug-export"));
    ASSERT_TRUE(warteBis([&] { return meldung().startsWith(u"Umzugsdatei gesichert"); })) << meldung().toStdString();
    EXPECT_EQ(meldung(), u"Umzugsdatei gesichert: umzug.zip");
    EXPECT_EQ(vorschlag, QStringLiteral("Kulisso-Umzug_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                             QStringLiteral(".zip"));
    const QString namen = python(QStringLiteral("import sys,zipfile;print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
                                 {zip});
    EXPECT_TRUE(namen.split(u'\n').contains(QStringLiteral("kulisso.quelm"))) << namen.toStdString();
    // Entry names are relative to the data folder, with forward slashes.
    EXPECT_TRUE(namen.split(u'\n').contains(QStringLiteral("kulisso/medien/foto.jpg"))) << namen.toStdString();

    // "Abbrechen" opens no file picker.
    int gewaehlt = 0;
    QString naechste;
    // `naechste` is captured by reference, so the later steps change which file is picked by
    // assigning to it, without installing a new picker.
    d.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> {
        ++gewaehlt;
        return naechste;
    };
    setDateiDialoge(d);
    antworte(QStringLiteral("umzug-frage-nein"));
    tippe(QStringLiteral("umzug-import"));
    ruhe();
    EXPECT_EQ(gewaehlt, 0);

    // A zip without the database is refused before anything is written.
    const QString fremd = tmp_.filePath(QStringLiteral("fremd.zip"));
    // The entry lies under `kulisso/`, so unpacking it would leave a visible `x.txt` in the data
    // folder.
    python(QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('kulisso/x.txt','x')\nz.close()"), {fremd});
    // A successful import adds a backup, as the end of this test shows. An unchanged count
    // therefore proves that the refusal came before that step.
    const int sicherungen = int(state().listBackups().size());
    naechste = fremd;
    antworte(QStringLiteral("umzug-frage-ja"));
    tippe(QStringLiteral("umzug-import"));
    // The file is checked on a worker; a notice without buttons waits meanwhile.
    ASSERT_TRUE(warteBis([&] { return meldung() == u"Das ist keine Kulisso-Umzugsdatei (Datenbank fehlt)."; }))
        << meldung().toStdString();
    EXPECT_EQ(gewaehlt, 1);
    // The waiting notice must be gone before the next round, or the next prepared answer could
    // meet it instead of the question.
    ASSERT_TRUE(warteBis([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(QFileInfo::exists(state().supportDir + QStringLiteral("/kulisso/x.txt")));
    EXPECT_EQ(int(state().listBackups().size()), sicherungen);

    // The real file with entries added that try to climb out: refused whole, nothing
    // written inside or outside the data folder.
    const QString boese = tmp_.filePath(QStringLiteral("boese.zip"));
    // All entries of the good file are copied first, so the database is there and the file can be
    // refused only for the added `../x.txt`.
    python(QStringLiteral("import sys,zipfile\nq=zipfile.ZipFile(sys.argv[1])\nz=zipfile.ZipFile(sys.argv[2],'w')\n"
                          "for n in q.namelist(): z.writestr(n,q.read(n))\n"
                          "z.writestr('../x.txt','x')\nz.close()"),
           {zip, boese});
    naechste = boese;
    antworte(QStringLiteral("umzug-frage-ja"));
    tippe(QStringLiteral("umzug-import"));
    ASSERT_TRUE(warteBis([&] { return meldung().startsWith(u"Einspielen fehlgeschlagen: "); })) << meldung().toStdString();
    EXPECT_EQ(meldung(), u"Einspielen fehlgeschlagen: unzulässiger Eintrag in der Umzugsdatei: ../x.txt (nichts wurde ersetzt)");
    ASSERT_TRUE(warteBis([] { return QApplication::activeModalWidget() == nullptr; }));
    // Two places are checked: the one that `../` leads to, and the data folder itself, where the
    // file would land if the `../` were merely stripped.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(state().supportDir).absolutePath() + QStringLiteral("/x.txt")));
    EXPECT_FALSE(QFileInfo::exists(state().supportDir + QStringLiteral("/x.txt")));
    EXPECT_EQ(int(state().listBackups().size()), sicherungen);

    // The real file: then the notice that the data are active now; only its button
    // closes it. Polled, so the dialogs' own loops run.
    QDir(state().supportDir + QStringLiteral("/kulisso/medien")).removeRecursively();
    naechste = zip;
    bool bestaetigt = false;
    QString text;
    antworte(QStringLiteral("umzug-frage-ja"));
    auto* uhr = new QTimer(&es());
    // Several modal dialogs follow each other here: the question, possibly the waiting notice,
    // then the final one. The timer looks every 20 ms and passes over any dialog whose name does
    // not match.
    QObject::connect(uhr, &QTimer::timeout, uhr, [uhr, &bestaetigt, &text] {
        auto* d2 = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d2 || d2->objectName() != u"umzug-eingespielt") return;
        // `deleteLater` and not `delete`, because this lambda still runs on the timer's signal and
        // uses its own captures afterwards.
        uhr->deleteLater();
        for (const QLabel* l : d2->findChildren<QLabel*>()) text += l->text() + u'\n';
        // `reject` is also what the Escape key calls, and the dialog has to withstand it.
        d2->reject();
        EXPECT_TRUE(d2->isVisible());
        d2->findChild<QPushButton*>(QStringLiteral("umzug-verstanden"))->click();
        // Set last, so the wait outside cannot end before the texts are collected and the button
        // is clicked.
        bestaetigt = true;
    });
    uhr->start(20);
    tippe(QStringLiteral("umzug-import"));
    ASSERT_TRUE(warteBis([&] { return bestaetigt; }));
    ruhe();
    EXPECT_TRUE(text.contains(u"Die Daten der Umzugsdatei sind geladen und jetzt aktiv.")) << text.toStdString();
    EXPECT_FALSE(text.contains(u"neu starten")) << text.toStdString();
    QFile foto(state().supportDir + QStringLiteral("/kulisso/medien/foto.jpg"));
    ASSERT_TRUE(foto.open(QIODevice::ReadOnly));
    EXPECT_EQ(foto.readAll(), "JPEG");
    // The import adds one backup, but the number kept is capped. With 1 backup before, 2 are
    // expected, unless the cap is lower; at the cap the count stays the same.
    EXPECT_EQ(int(state().listBackups().size()), std::min(sicherungen + 1, AppState::kBackupsBehalten));
}

}  // namespace

namespace {

// A move file whose productions are linked to shared files: the notice after the import
// names each with its file and role, and tells a link whose folder is not there here.
TEST_F(EsShows, TheMoveImportTellsTheLinksItBroughtAndAMissingFolder) {
    // Four lines are expected in the notice: a heading, one line for each of the two linked
    // productions and a closing hint.
    oeffnen(QStringLiteral("shows"));
    const QString nas = tmp_.filePath(QStringLiteral("nas"));
    // The test creates `nas` but not `alter-server`. That difference in folders is what the notice
    // has to tell.
    QDir().mkpath(nas);
    const QString da = nas + QStringLiteral("/Da.kulisso");
    const QString weg = tmp_.filePath(QStringLiteral("alter-server/Weg.kulisso"));
    state().newProduction(QStringLiteral("Erreichbar"));
    // `newProduction` makes the new production the current one, so `currentProd` is the id to link
    // here and below.
    state().linkShared(state().currentProd, da, QStringLiteral("licht"));
    state().newProduction(QStringLiteral("Alter Server"));
    state().linkShared(state().currentProd, weg, QStringLiteral("master"));
    // Has no link and must not appear in the notice.
    state().newProduction(QStringLiteral("Ohne Link"));
    const QString zip = tmp_.filePath(QStringLiteral("umzug.zip"));
    // Exported directly through the state, since the button is not the subject here; `nullopt`
    // means that there was no error.
    ASSERT_EQ(state().exportUmzugZip(zip), std::nullopt);

    DateiDialoge d;
    d.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return zip; };
    setDateiDialoge(d);
    bool bestaetigt = false;
    QString text;
    antworte(QStringLiteral("umzug-frage-ja"));
    auto* uhr = new QTimer(&es());
    QObject::connect(uhr, &QTimer::timeout, uhr, [uhr, &bestaetigt, &text] {
        auto* d2 = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d2 || d2->objectName() != u"umzug-eingespielt") return;
        uhr->deleteLater();
        // If the label is missing, `text` stays empty. Splitting it then gives one line instead of
        // four, and the size check below reports it.
        if (auto* l = d2->findChild<QLabel*>(QStringLiteral("umzug-verknuepfungen"))) text = l->text();
        d2->findChild<QPushButton*>(QStringLiteral("umzug-verstanden"))->click();
        bestaetigt = true;
    });
    uhr->start(20);
    tippe(QStringLiteral("umzug-import"));
    ASSERT_TRUE(warteBis([&] { return bestaetigt; }));
    ruhe();
    const QStringList zeilen = text.split(u'\n');
    ASSERT_EQ(zeilen.size(), 4) << text.toStdString();
    EXPECT_EQ(zeilen[0], u"Mit einer geteilten Datei verknüpft, automatischer Abgleich an:");
    // The links come in the order in which the productions were created. A reachable folder adds
    // nothing after the role.
    EXPECT_EQ(zeilen[1], QStringLiteral("• „Erreichbar“: ") + da + QStringLiteral(", Rolle Licht"));
    EXPECT_EQ(zeilen[2], QStringLiteral("• „Alter Server“: ") + weg +
                             QStringLiteral(", Rolle Master (alles), Ordner auf diesem Rechner nicht gefunden"));
    EXPECT_TRUE(zeilen[3].contains(u"Geteilte Produktion (Server-Ordner)")) << zeilen[3].toStdString();
}

}  // namespace
