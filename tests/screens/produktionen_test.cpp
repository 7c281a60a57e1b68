// The productions dialog and what it reaches: show packages written and read back
// (with unzip and python's zipfile), imports of show files, the progress dialog, the
// export choice, the import from another show, the trash, the backups and the folder
// progress card, each as a real offscreen window of the running program.

#include "shell_hilfe.h"

#include "proben_medien/unter_x.h"

#include "providers/pakete/app_state_papierkorb.h"
#include "screens/produktionen/export_wahl.h"
#include "screens/produktionen/fortschritt.h"
#include "screens/produktionen/import_aus_show.h"
#include "screens/produktionen/prod_dialog.h"
#include "views/programm/tab_tabelle.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/speichern.h"
#include "views/text/einzeilig_label.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/medien/ordner_fortschritt.h"
#include "views/produktionen/papierkorb_dialog.h"
#include "views/produktionen/sicherung_dialog.h"
#include "gemeinsam/warten.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Runs the productions dialog and its neighbours against the started shell, with real files in a
// temporary folder and file dialogs answered by the fixture. SetUp puts one small, known show into
// the state, and the counts and texts in the tests follow from it. Functions that block in a modal
// dialog get their answer queued beforehand with a zero timer, whose callback finds the dialog
// through offenerDialog. Longer work reports through a callback that sets a flag, and tests wait
// for that flag with warteBis before they read results. hinweisMit picks up the notices, and
// ausfuehren lets outside programs check written packages.
template <class T>
T* offenerDialog(int ms = 30000) {
    T* r = nullptr;
    warteBis([&] {
        // The last match wins and Qt promises no order for this list, so with two visible dialogs
        // of one type the caller has to tell them apart.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) r = d;
        return r != nullptr;
    }, ms);
    // Null when none appeared within `ms`, which is why callers assert on the result before using
    // it.
    return r;
}

QString ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    // Also fails when the program could not be started, since waitForFinished then returns false.
    EXPECT_TRUE(p.waitForFinished(30'000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ProduktionenTest : public GestarteteShellTest {
protected:
    void SetUp() override {
        GestarteteShellTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so without this check the lines
        // below would run on a shell that did not start.
        if (HasFatalFailure()) return;
        // One scene with two cues, licht and audio, and one contact. Later checks rest on these
        // numbers, such as "1 Szene", "Woyzeck 1 2" and the licht count of 1 beside a video count
        // of 0.
        Production& p = *state()->currentProduction();
        p.name = QStringLiteral("Woyzeck");
        Scene a;
        a.title = QStringLiteral("Beim Hauptmann");
        Cue c;
        c.num = "1";
        c.gewerk = "licht";
        c.title = "Morgen";
        Cue t;
        t.num = "2";
        t.gewerk = "audio";
        a.cues = {c, t};
        p.scenes = {a};
        p.contacts = {Contact{.name = QStringLiteral("Inspizienz Müller")}};
        state()->_save();
        // The state's own texts (trash, backups, folder card) in German like the views.
        state()->setAppLocale(QStringLiteral("de"));
        state()->notifyListeners();
        // The callbacks read the answers when a dialog is asked for, so a test may set or change
        // them at any time before its call. The save request is kept for checking title and
        // suggested name.
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) {
                                         letzteSpeicherAnfrage = a;
                                         return speicherAntwort;
                                     },
                                     [this](const OeffnenAnfrage&) { return oeffnenAntwort; }, {}});
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture and must not stay installed beyond it.
        dateiDialogeZuruecksetzen();
        // Dialogs left open by a failed test go before the shell. deleteLater keeps the pointers
        // in this list valid during the loop, even where one dialog is the parent of another.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w)) w->deleteLater();
        GestarteteShellTest::TearDown();
    }

    // The text of the notice showing, once one with `teil` in it shows.
    QString hinweisMit(const QString& teil, int ms = 30000) {
        HinweisHost* host = HinweisHost::von(shell());
        QString text;
        warteBis([&] {
            if (host->karte()) text = host->karte()->text();
            // Another notice is put away, so that it does not stand in the way of the awaited one.
            if (host->karte() && !text.contains(teil)) host->verbergen();
            return host->karte() && text.contains(teil);
        }, ms);
        // After a timeout this is the last text seen, so a failed comparison prints what showed
        // instead.
        return text;
    }

    // Empty means that the user cancels the dialog.
    std::optional<QString> speicherAntwort;
    std::optional<QString> oeffnenAntwort;
    SpeicherAnfrage letzteSpeicherAnfrage;
    // Where the tests write their files; it is removed with the fixture.
    QTemporaryDir ablage;
};

// Answers the export choice when it opens: whole show, or only the contacts.
void exportWahlBeantworten(bool nurKontakte) {
    // The timer fires once an event loop runs again, which is the dialog's own loop inside the
    // export call. It must therefore be set before that call.
    QTimer::singleShot(0, [nurKontakte] {
        auto* d = offenerDialog<_ExportWahlDialog>();
        ASSERT_NE(d, nullptr);
        if (nurKontakte) {
            // The box for the whole show comes off first, because the partial choices are ignored
            // while it is ticked.
            d->ganzHaken()->setChecked(false);
            d->kontakteHaken()->setChecked(true);
        }
        QTest::mouseClick(d->weiterKnopf(), Qt::LeftButton);
    });
}

}  // namespace

TEST_F(ProduktionenTest, DialogAusDerSeitenleiste) {
    QTest::mouseClick(shell()->sidebar()->produktionsKnopf(), Qt::LeftButton);
    auto* d = offenerDialog<_ProdDialog>();
    ASSERT_NE(d, nullptr);
    ProdListe* liste = d->liste();
    const QString eins = state()->currentProduction()->id;
    // One production: no delete action.
    ASSERT_NE(liste->zeile(eins), nullptr);
    // The last remaining production must not be deletable.
    EXPECT_EQ(liste->zeile(eins)->findChild<QWidget*>("prod-loeschen"), nullptr);
    EXPECT_EQ(liste->papierkorbKnopf()->label(), QStringLiteral("Papierkorb (0)"));
    EXPECT_TRUE(liste->serverKnopf()->aktiviert());
    // A second production, blank name: "•", and both rows can be deleted.
    state()->newProduction(QStringLiteral("Zweite"));
    state()->currentProduction()->name = QStringLiteral("   ");
    state()->notifyListeners();
    const QString zwei = state()->currentProduction()->id;
    ASSERT_TRUE(warteBis([&] { return liste->zeile(zwei) != nullptr; }));
    // Pending events and deferred deletions are delivered first, so that the lookups below meet
    // the current rows and not ones waiting to be deleted.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The initial comes from the trimmed name: three blanks leave nothing, so the bullet stands
    // in, while "Woyzeck" gives "W".
    EXPECT_EQ(liste->zeile(zwei)->findChild<QLabel*>("prod-initial")->text(), QStringLiteral("•"));
    EXPECT_EQ(liste->zeile(eins)->findChild<QLabel*>("prod-initial")->text(), QStringLiteral("W"));
    EXPECT_NE(liste->zeile(eins)->findChild<QWidget*>("prod-loeschen"), nullptr);
    EXPECT_EQ(liste->zeile(eins)->findChild<EinzeiligLabel*>("prod-zweite")->text(), QStringLiteral("1 Szene"));
    EXPECT_NE(liste->zeile(eins)->findChild<QWidget*>("show-stand-" + eins), nullptr);
    const QImage bild = bildSpeichern(d, "produktionen");
    EXPECT_GE(bild.width(), 360);
    // Room for two rows of at least 48 each plus 200 for the rest, 296 in all.
    EXPECT_GE(bild.height(), 2 * 48 + 200);
    // Delete the blank one: into the trash, the dialog stays with the shorter list.
    QTest::mouseClick(static_cast<QToolButton*>(liste->zeile(zwei)->findChild<QWidget*>("prod-loeschen")), Qt::LeftButton);
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] {
        // The productions dialog is a QDialog too and stays open behind the question, so it has to
        // be excluded.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<QDialog*>(w); q && q->isVisible() && q != d) frage = q;
        return frage != nullptr;
    }));
    EXPECT_EQ(frage->findChild<QPushButton*>("loeschen")->text(), QStringLiteral("In den Papierkorb"));
    QTest::mouseClick(frage->findChild<QPushButton*>("loeschen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return state()->papierkorb.size() == 1; }));
    EXPECT_TRUE(d->isVisible());
    // The button's count follows the state through a later update, so it may lag behind the trash
    // itself.
    EXPECT_TRUE(warteBis([&] { return liste->papierkorbKnopf()->label() == QStringLiteral("Papierkorb (1)"); }));
    // A tap on a row switches and closes.
    EXPECT_GE(liste->zeile(eins)->height(), 48);
    QTest::mouseClick(liste->zeile(eins), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(state()->currentProduction()->id, eins);
    EXPECT_TRUE(warteBis([&] { return !d->isVisible(); }));
}

TEST_F(ProduktionenTest, NeueProduktionUndUmbenennen) {
    const int vorher = int(state()->productions.size());
    // Returns while its dialog is still open, so the dialog can be operated afterwards without a
    // timer.
    _ProdDialog::_promptNewProduction(shell(), *state());
    auto* frage = offenerDialog<AppDialog>();
    ASSERT_NE(frage, nullptr);
    auto* feld = frage->findChild<QLineEdit*>("neue-produktion-feld");
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(feld->placeholderText(), QStringLiteral("Name der Produktion…"));
    QTest::keyClicks(feld, QStringLiteral("Leonce"));
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_EQ(int(state()->productions.size()), vorher + 1);
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Leonce"));
    const QString id = state()->currentProduction()->id;
    // Blank: closes, changes nothing.
    _ProdDialog::_showRenameDialog(shell(), *state(), id, QStringLiteral("Leonce"));
    auto* um = offenerDialog<AppDialog>();
    ASSERT_NE(um, nullptr);
    auto* f2 = um->findChild<QLineEdit*>("umbenennen-feld");
    f2->setText(QStringLiteral("   "));
    QTest::keyClick(f2, Qt::Key_Return);
    // Waits until the first dialog is hidden, otherwise offenerDialog below could return it
    // instead of the new one.
    EXPECT_TRUE(warteBis([&] { return !um->isVisible(); }));
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Leonce"));
    _ProdDialog::_showRenameDialog(shell(), *state(), id, QStringLiteral("Leonce"));
    um = offenerDialog<AppDialog>();
    f2 = um->findChild<QLineEdit*>("umbenennen-feld");
    // Blanks around the name are cut off, so "Lena" is stored.
    f2->setText(QStringLiteral("  Lena  "));
    QTest::mouseClick(um->findChild<QWidget*>("umbenennen-ok"), Qt::LeftButton);
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Lena"));
}

// The whole show as a package: read back by unzip and python's zipfile, then taken
// into a second state; then the contacts-only package.
TEST_F(ProduktionenTest, PaketExportUndImportInEinenZweitenStand) {
    const Production& p = *state()->currentProduction();
    // Given without an ending; the export adds .kulissozip, as the notice and the path read below
    // show.
    const QString ziel = ablage.filePath(QStringLiteral("woyzeck"));
    speicherAntwort = ziel;
    // Queued before the export starts, because that call blocks in the choice dialog.
    exportWahlBeantworten(false);
    bool fertig = false;
    _ProdDialog::_exportKulisso(shell(), *state(), p.id, p.name, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    EXPECT_EQ(letzteSpeicherAnfrage.vorschlag, QStringLiteral("Woyzeck.kulissozip"));
    EXPECT_EQ(letzteSpeicherAnfrage.titel, QStringLiteral("Show-Paket speichern (mit Medien)"));
    EXPECT_EQ(hinweisMit(QStringLiteral("Exportiert")), QStringLiteral("Exportiert: woyzeck.kulissozip"));
    const QString paket = ziel + QStringLiteral(".kulissozip");
    EXPECT_TRUE(ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-l"), paket}).contains(QStringLiteral("produktion.json")));
    // testzip() reads every entry and checks its checksum. The script then prints name, scenes and
    // cues, here "Woyzeck 1 2", so the package is judged by a reader independent of the program.
    const QString py = ausfuehren(QStringLiteral("python3"),
                                  {QStringLiteral("-c"),
                                   QStringLiteral("import json,sys,zipfile\n"
                                                  "z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None\n"
                                                  "p=json.loads(z.read('produktion.json'))\n"
                                                  "print(p['name'], len(p['scenes']), sum(len(s['cues']) for s in p['scenes']))"),
                                   paket});
    EXPECT_EQ(py.trimmed(), QStringLiteral("Woyzeck 1 2"));

    // A second state of its own folder takes the package in.
    QTemporaryDir zweiterOrdner;
    // Declared after its folder, so it is destroyed before the folder is removed.
    AppState zweiter(zweiterOrdner.path());
    zweiter.init();
    // An empty optional means success; otherwise it would carry an error.
    EXPECT_EQ(zweiter.importProductionZip(paket), std::nullopt);
    ASSERT_NE(zweiter.currentProduction(), nullptr);
    EXPECT_EQ(zweiter.currentProduction()->name, QStringLiteral("Woyzeck"));
    EXPECT_EQ(zweiter.currentProduction()->scenes.first().cues.size(), 2);
    zweiter.dispose();

    // Only the contacts: every scene without cues, id, name and the contacts.
    speicherAntwort = ablage.filePath(QStringLiteral("kontakte.kulissozip"));
    exportWahlBeantworten(true);
    fertig = false;
    _ProdDialog::_exportKulisso(shell(), *state(), p.id, p.name, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    // This time the save answer already had the ending, and the script opens exactly that path, so
    // no second ending may be added.
    const QString py2 = ausfuehren(QStringLiteral("python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import json,sys,zipfile\n"
                                                   "p=json.loads(zipfile.ZipFile(sys.argv[1]).read('produktion.json'))\n"
                                                   "print(sorted(p.keys()), len(p['scenes']), [len(s['cues']) for s in p['scenes']], p['contacts'][0]['name'])"),
                                    *speicherAntwort});
    // Exactly four keys are left. The scene itself stays, but its two cues are gone, which prints
    // as [0].
    EXPECT_EQ(py2.trimmed(), QStringLiteral("['contacts', 'id', 'name', 'scenes'] 1 [0] Inspizienz Müller"));
}

TEST_F(ProduktionenTest, FehlendeMedienZeigenNurDieListe) {
    Production& p = *state()->currentProduction();
    TimelineEntry e;
    e.type = "audio";
    // Only the path is made; the file is never written, so the export must find it missing.
    e.filePath = ablage.filePath(QStringLiteral("gibt-es-nicht.wav"));
    p.timePlan = {e};
    state()->_save();
    speicherAntwort = ablage.filePath(QStringLiteral("mit-luecke.kulissozip"));
    exportWahlBeantworten(false);
    bool fertig = false;
    _ProdDialog::_exportKulisso(shell(), *state(), p.id, p.name, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    auto* liste = offenerDialog<AppDialog>();
    ASSERT_NE(liste, nullptr);
    // Many dialogs share the type AppDialog, so the object name confirms that this is the list of
    // missing media.
    EXPECT_EQ(liste->objectName(), QStringLiteral("fehlliste-dialog"));
    auto* zeilen = liste->findChild<QListWidget*>("fehlliste");
    ASSERT_EQ(zeilen->count(), 1);
    EXPECT_EQ(zeilen->item(0)->text(), e.filePath);
    HinweisHost* host = HinweisHost::von(shell());
    // Either no notice at all or one that does not claim success.
    EXPECT_TRUE(!host->karte() || !host->karte()->text().startsWith(QStringLiteral("Exportiert")));
    bildSpeichern(liste, "fehlliste");
    QTest::mouseClick(liste->findChild<QWidget*>("fehlliste-ok"), Qt::LeftButton);
    EXPECT_TRUE(warteBis([&] { return !liste->isVisible(); }));
}

// Cancelling the choice or the save dialog writes and shows nothing.
TEST_F(ProduktionenTest, AbbrechenSchreibtNichts) {
    const Production& p = *state()->currentProduction();
    QTimer::singleShot(0, [] {
        auto* d = offenerDialog<_ExportWahlDialog>();
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    bool fertig = false;
    _ProdDialog::_exportKulisso(shell(), *state(), p.id, p.name, [&] { fertig = true; });
    // Checked without a wait: a cancelled export calls its callback before it returns.
    EXPECT_TRUE(fertig);
    speicherAntwort = std::nullopt;
    exportWahlBeantworten(false);
    fertig = false;
    _ProdDialog::_exportKulisso(shell(), *state(), p.id, p.name, [&] { fertig = true; });
    EXPECT_TRUE(fertig);
    // The first run ends at the choice and the second at the save dialog, and neither may leave a
    // file in the folder.
    EXPECT_TRUE(QDir(ablage.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(HinweisHost::von(shell())->karte(), nullptr);
}

// The progress dialog closes itself and nothing else, even when another dialog
// opened over it meanwhile.
TEST_F(ProduktionenTest, FortschrittSchliesstNurSichSelbst) {
    // Written by the GUI thread and read by the work, hence atomic.
    std::atomic<bool> weiter{false};
    bool danach = false;
    // The work spins until `weiter` is set further down, so it has to run on a thread other than
    // this one; on the GUI thread the test would never get past the call.
    QDialog* fortschritt = _mitFortschritt(shell(), QStringLiteral("Arbeit …"), [&](const Fortschritt& melden) {
        melden(1, 4);
        while (!weiter) QThread::yieldCurrentThread();
        melden(4, 4);
        // The returned function is the part to be run after the work, and the test takes it as the
        // sign that the work has ended.
        return std::function<void()>([&] { danach = true; });
    });
    // The dialog may be deleted when it closes. The QPointer then turns null, where a plain
    // pointer would dangle.
    QPointer<QDialog> f(fortschritt);
    // "1 / 4" comes from melden(1, 4), so a report from the worker reaches the label while the
    // work is still running.
    ASSERT_TRUE(warteBis([&] { return f && f->findChild<QLabel*>("fortschritt-zahl")->text() == QStringLiteral("1 / 4"); }));
    bildSpeichern(fortschritt, "fortschritt");
    EXPECT_EQ(fortschritt->width(), 320);
    // A show file from the desktop opens a dialog meanwhile.
    auto* anderer = _ImportFromShowDialog::zeigen(shell(), *state());
    QPointer<QDialog> a(anderer);
    weiter = true;
    ASSERT_TRUE(warteBis([&] { return danach; }));
    // Deleted and merely hidden both count as closed.
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(a->isVisible());
    a->reject();
}

TEST_F(ProduktionenTest, DateienImportieren) {
    const QString json = ablage.filePath(QStringLiteral("show.json"));
    Production q;
    q.name = QStringLiteral("Dantons Tod");
    schreibeAtomar(json, QByteArray::fromStdString(q.toJson().dump()));
    bool fertig = false;
    bool geschlossen = false;
    _ProdDialog::_dateiImportieren(shell(), *state(), json, [&] { geschlossen = true; }, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    // After a successful import the caller is asked to close its dialog.
    EXPECT_TRUE(geschlossen);
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Dantons Tod"));
    EXPECT_EQ(hinweisMit(QStringLiteral("importiert")), QStringLiteral("Produktion importiert"));

    const QString kaputt = ablage.filePath(QStringLiteral("kaputt.kulisso"));
    // Readable as a file but not as JSON, which leads to the fixed text about an invalid file and
    // not to a system reason.
    schreibeAtomar(kaputt, "{nicht json");
    fertig = geschlossen = false;
    _ProdDialog::_dateiImportieren(shell(), *state(), kaputt, [&] { geschlossen = true; }, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    EXPECT_EQ(hinweisMit(QStringLiteral("ungültige")), QStringLiteral("Import fehlgeschlagen, ungültige Datei"));

    // Unreadable: the reason, and `schliessen` does not run.
    fertig = geschlossen = false;
    _ProdDialog::_dateiImportieren(shell(), *state(), ablage.filePath(QStringLiteral("fehlt.json")), [&] { geschlossen = true; },
                                   [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    // When the file cannot be read the calling dialog stays open, so the user can choose again.
    EXPECT_FALSE(geschlossen);
    EXPECT_TRUE(hinweisMit(QStringLiteral("Import fehlgeschlagen: ")).startsWith(QStringLiteral("Import fehlgeschlagen: ")));

    // Capital ending: still a package (here: not a zip at all, the reader's own text).
    const QString gross = ablage.filePath(QStringLiteral("X.KULISSOZIP"));
    schreibeAtomar(gross, "kein zip");
    fertig = false;
    _ProdDialog::_dateiImportieren(shell(), *state(), gross, {}, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_TRUE(warteBis([&] { return host->karte() != nullptr; }));
    // The text for broken show files would mean that the capital ending had sent the package down
    // the JSON path.
    EXPECT_NE(host->karte()->text(), QStringLiteral("Import fehlgeschlagen, ungültige Datei"));

    // Through the file dialog of "Neue Show importieren".
    oeffnenAntwort = json;
    fertig = false;
    _ProdDialog::_importKulisso(shell(), *state(), [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    // "Dantons Tod" is already there from the first import, so the second one gets the suffix.
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Dantons Tod (Import)"));
}

// A large show file is read off the GUI thread: a timer on it keeps firing while the
// file is parsed, and the production arrives. The longest pause between two ticks stays
// well below the time the same reading takes when done on the GUI thread (measured here,
// so the comparison holds on a slow machine as on a fast one).
TEST_F(ProduktionenTest, GrosseShowDateiLaesstDasFensterAntworten) {
    Production q;
    q.name = QStringLiteral("Viele Schlüssel");
    std::string text = q.toJson().dump();
    // An extra object with 400,000 keys makes the file slow to parse without changing the show
    // itself.
    std::string viele = ",\"fremd\":{";
    // Only the first key goes without a leading comma, giving "k0":0,"k1":1 and so on.
    for (int i = 0; i < 400'000; ++i) viele += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // Inserted before the closing brace of the dumped object, so {"a":1} would become
    // {"a":1,"fremd":{...}}.
    text.insert(text.size() - 1, viele + "}");
    const QString pfad = ablage.filePath(QStringLiteral("gross.kulisso"));
    schreibeAtomar(pfad, QByteArray::fromStdString(text));

    QElapsedTimer uhr;
    uhr.start();
    // Reading the same text here first gives the yardstick, and the assertion makes sure that the
    // enlarged file is still accepted as a show.
    ASSERT_TRUE(AppState::_showDateiLesen(QString::fromStdString(text), {}).has_value());
    const qint64 hierMs = uhr.elapsed();

    // `letzter` starts at 0 and the clock is restarted before the import, so a stall before the
    // first tick counts as well.
    qint64 letzter = 0, laengstePause = 0;
    QTimer takt;
    takt.setInterval(5);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.elapsed();
        // A blocked event loop delivers no ticks, so the next one shows the whole stall as a
        // single long gap.
        laengstePause = std::max(laengstePause, jetzt - letzter);
        letzter = jetzt;
    });
    bool fertig = false;
    uhr.restart();
    takt.start();
    _ProdDialog::_dateiImportieren(shell(), *state(), pfad, {}, [&] { fertig = true; });
    // A generous limit, as the file is large and the comparison below, not this wait, judges the
    // responsiveness.
    ASSERT_TRUE(warteBis([&] { return fertig; }, 120'000));
    takt.stop();
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Viele Schlüssel"));
    // If the reading took 800 ms here, no gap may reach 400 ms. Parsing on the GUI thread would
    // make a gap of about the full 800.
    EXPECT_LT(laengstePause, hierMs / 2) << "Lesen hier: " << hierMs << " ms";
}

TEST_F(ProduktionenTest, ShowDateiVomDesktop) {
    const QString json = ablage.filePath(QStringLiteral("a.kulisso"));
    Production q;
    q.name = QStringLiteral("Lenz");
    schreibeAtomar(json, QByteArray::fromStdString(q.toJson().dump()));
    const int vorher = int(state()->productions.size());
    // On the performance tab the file must be refused with a notice, and the number of productions
    // must stay the same.
    state()->setCurrentTab(tabs::vorstellung);
    showDateiOeffnen(shell(), *state(), json);
    EXPECT_TRUE(hinweisMit(QStringLiteral("Vorstellung")).startsWith(QStringLiteral("Während der Vorstellung")));
    EXPECT_EQ(int(state()->productions.size()), vorher);
    state()->setCurrentTab(0);
    // A mirrored show file switches to its production instead of importing a copy.
    const QString erste = state()->currentProduction()->id;
    state()->newProduction(QStringLiteral("Zweite"));
    // Registers the folder of the first production by hand, in place of a real mirror on disk.
    state()->_ordnerVon.insert(erste, ablage.filePath(QStringLiteral("Woyzeck")));
    // The file is never written, so the production has to be recognised by the path alone.
    const QString datei = ablage.filePath(QStringLiteral("Woyzeck/Woyzeck.kulisso"));
    const int jetzt = int(state()->productions.size());
    showDateiOeffnen(shell(), *state(), datei.toUpper() == datei ? datei : datei);
    EXPECT_EQ(state()->currentProduction()->id, erste);
    // The second production was current before, so the switch shows in the id and the unchanged
    // count rules out an imported copy.
    EXPECT_EQ(int(state()->productions.size()), jetzt);
}

TEST_F(ProduktionenTest, ExportWahl) {
    auto* d = new _ExportWahlDialog(shell()->window(), *state(), state()->currentProduction()->id);
    d->show();
    EXPECT_TRUE(d->ganzHaken()->isChecked());
    // The whole show is ticked from the start, so the user can go on without choosing anything.
    EXPECT_TRUE(d->weiterMoeglich());
    EXPECT_EQ(d->gewerkHaken("licht")->text(), QStringLiteral("Licht-Cues  ·  1"));
    EXPECT_EQ(d->cuesVon("video"), 0);
    d->ganzHaken()->setChecked(false);
    EXPECT_FALSE(d->weiterMoeglich());
    // The show has no video cues, so this box stays disabled even in the partial choice, while
    // licht with its one cue can be ticked.
    EXPECT_FALSE(d->gewerkHaken("video")->isEnabled());
    EXPECT_TRUE(d->gewerkHaken("licht")->isEnabled());
    EXPECT_FALSE(d->seitenHaken()->isEnabled());
    d->gewerkHaken("licht")->setChecked(true);
    // The page box depends on a ticked department: it becomes available with licht and is disabled
    // again when licht is taken back.
    EXPECT_TRUE(d->seitenHaken()->isEnabled());
    d->seitenHaken()->setChecked(true);
    d->gewerkHaken("licht")->setChecked(false);
    EXPECT_FALSE(d->weiterMoeglich());  // the page alone does not count
    EXPECT_FALSE(d->seitenHaken()->isEnabled());
    d->termineHaken()->setChecked(true);
    // The dates alone are enough to go on, unlike the page box.
    EXPECT_TRUE(d->weiterMoeglich());
    const QImage bild = bildSpeichern(d, "export_wahl");
    EXPECT_GE(bild.width(), 400);
    // Whole again: the partial choices stay but are ignored.
    d->ganzHaken()->setChecked(true);
    EXPECT_TRUE(d->termineHaken()->isChecked());
    EXPECT_FALSE(d->termineHaken()->isEnabled());
    d->reject();
}

TEST_F(ProduktionenTest, ImportAusAndererShow) {
    // Only one production, no file: no rows, no import.
    auto* d = _ImportFromShowDialog::zeigen(shell(), *state());
    // The running show is no source for itself, so with a single production nothing is
    // preselected.
    EXPECT_FALSE(d->quelleId.has_value());
    EXPECT_EQ(d->findChild<QCheckBox*>("import-grundbuehnen"), nullptr);
    EXPECT_FALSE(static_cast<PillButton*>(d->importKnopf())->aktiviert());
    // A file as the source, read on a worker thread.
    Production q;
    q.name = QStringLiteral("Lenz");
    Scene s;
    s.title = "Gebirge";
    q.scenes = {s};
    const QString datei = ablage.filePath(QStringLiteral("lenz.kulisso"));
    schreibeAtomar(datei, QByteArray::fromStdString(q.toJson().dump()));
    bool fertig = false;
    d->dateiLesen(datei, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    ASSERT_TRUE(d->dateiProduktion.has_value());
    EXPECT_EQ(d->dateiName, QStringLiteral("lenz.kulisso"));
    // Deferred deletions are delivered before the lookups, so that findChild does not return a box
    // of the replaced content.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(d->findChild<QCheckBox*>("import-szenen"), nullptr);
    // In a check box text Qt reads a single ampersand as a shortcut mark; the doubled one is shown
    // as one.
    EXPECT_EQ(d->findChild<QCheckBox*>("import-szenen")->text(), QStringLiteral("Szenen && Cues  ·  1"));
    auto* gb = d->findChild<QCheckBox*>("import-grundbuehnen");
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(gb->text(), QStringLiteral("Grundbühnen  ·  0"));
    // With a count of 0 there is nothing to take over, so the box is off and disabled.
    EXPECT_FALSE(gb->isEnabled());
    EXPECT_FALSE(gb->isChecked());
    EXPECT_TRUE(d->grundbuehnen);  // the choice stays yes
    EXPECT_TRUE(static_cast<PillButton*>(d->importKnopf())->aktiviert());
    // An unreadable file: the error line, the loaded file stays.
    const QString kaputt = ablage.filePath(QStringLiteral("kaputt.json"));
    // Valid JSON, but an array and not an object, so it parses and is still no show.
    schreibeAtomar(kaputt, "[1,2]");
    fertig = false;
    d->dateiLesen(kaputt, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    EXPECT_EQ(d->fehler, QStringLiteral("Das ist keine lesbare Kulisso-Show."));
    // A failed read must not throw away the source that was loaded before it.
    EXPECT_TRUE(d->dateiProduktion.has_value());
    // The dialog grows with its content.
    EXPECT_TRUE(warteBis([&] { return d->height() > 400; }));
    const QImage bild = bildSpeichern(d, "import_aus_show");
    // The dialog is 380 wide in logical units, while the saved image counts device pixels, hence
    // the factor.
    EXPECT_EQ(bild.width(), 380 * int(bild.devicePixelRatio()));
    // As its own show.
    QTest::mouseClick(d->findChild<QRadioButton*>("import-ziel-neu"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return d->eigeneShow; }));
    const int vorher = int(state()->productions.size());
    d->importieren();
    // Its own show means one more production, which also becomes the current one.
    EXPECT_EQ(int(state()->productions.size()), vorher + 1);
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Lenz"));
    EXPECT_EQ(hinweisMit(QStringLiteral("importiert")), QStringLiteral("Produktion importiert"));

    // With two productions the other one is the default source; scenes into the running show.
    auto* d2 = _ImportFromShowDialog::zeigen(shell(), *state());
    ASSERT_TRUE(d2->quelleId.has_value());
    // The import above made "Lenz" current, so the preselected source has to be the other
    // production.
    EXPECT_NE(*d2->quelleId, state()->currentProduction()->id);
    d2->szenen = true;
    d2->importieren();
    EXPECT_TRUE(hinweisMit(QStringLiteral("Importiert: ")).startsWith(QStringLiteral("Importiert: ")));
}

TEST_F(ProduktionenTest, PapierkorbDialog) {
    auto* leer = zeigePapierkorb(shell(), *state());
    ASSERT_NE(leer, nullptr);
    // An empty trash still opens its dialog, with the label for the empty state and without the
    // button that empties it.
    EXPECT_TRUE(leer->findChild<QLabel*>("papierkorb-leer")->isVisible());
    EXPECT_FALSE(leer->findChild<QPushButton*>("papierkorb-leeren")->isVisible());
    leer->reject();
    state()->newProduction(QStringLiteral("Weg damit"));
    const QString id = state()->currentProduction()->id;
    state()->deleteProduction(id);
    ASSERT_EQ(state()->papierkorb.size(), 1);
    auto* d = zeigePapierkorb(shell(), *state());
    // The returned dialog is the frame; the rows belong to the PapierkorbDialog inside it.
    auto* inhalt = d->findChild<PapierkorbDialog*>();
    ASSERT_NE(inhalt->zeile(id), nullptr);
    EXPECT_TRUE(d->findChild<QPushButton*>("papierkorb-leeren")->isVisible());
    EXPECT_TRUE(d->findChild<QLabel*>("papierkorb-zeit")->text().startsWith(QStringLiteral("gelöscht am ")));
    bildSpeichern(d, "papierkorb");
    // The restore button carries the id of its production in the object name, so the click cannot
    // hit another entry.
    QTest::mouseClick(d->findChild<QPushButton*>("zurueck-" + id), Qt::LeftButton);
    EXPECT_EQ(hinweisMit(QStringLiteral("wieder da")), QStringLiteral("„Weg damit“ ist wieder da."));
    // The restored production becomes current again and leaves the trash.
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Weg damit"));
    EXPECT_TRUE(state()->papierkorb.isEmpty());
}

TEST_F(ProduktionenTest, SicherungDialog) {
    Production& p = *state()->currentProduction();
    // Saving may still be pending, so it is forced out first; otherwise the copied file could lack
    // the latest changes.
    state()->flushPendingSave();
    const QString box = state()->supportDir + QStringLiteral("/kulisso.quelm");
    QDir().mkpath(state()->supportDir + QStringLiteral("/backups"));
    // The older of two backups, still with the name "Woyzeck". The time stands in the file name.
    kopiereRegulaereDatei(box, state()->supportDir + QStringLiteral("/backups/kulisso_2026-01-01T10-00-00.quelm"));
    p.name = QStringLiteral("Woyzeck neu");
    state()->_save();
    state()->flushPendingSave();
    // The newer backup is copied after the renaming was written, so it equals the present state.
    kopiereRegulaereDatei(box, state()->supportDir + QStringLiteral("/backups/kulisso_2026-01-02T10-00-00.quelm"));
    auto* d = zeigeSicherungDerShow(shell(), *state());
    ASSERT_NE(d, nullptr);
    auto* inhalt = d->findChild<SicherungDialog*>();
    // The states are read after the dialog has opened, so the list is complete only once the
    // reading has ended.
    ASSERT_TRUE(warteBis([&] { return !inhalt->liestNoch(); }));
    ASSERT_EQ(inhalt->staende().size(), 2);
    // The newest comes first: index 0 equals the present state and its row is disabled, as
    // restoring it would change nothing, while index 1 holds the old name.
    EXPECT_TRUE(inhalt->staende()[0].wieJetzt);
    EXPECT_FALSE(inhalt->zeile(0)->isEnabled());
    EXPECT_EQ(inhalt->staende()[1].name, QStringLiteral("Woyzeck"));
    EXPECT_TRUE(d->findChild<QLabel*>("sicherung-hinweis")->text().contains(QStringLiteral("Strg+Z")));
    EXPECT_TRUE(warteBis([&] { return inhalt->zeile(1)->isVisible() && d->height() > 250; }));
    bildSpeichern(d, "sicherungen");
    QTest::mouseClick(inhalt->zeile(1), Qt::LeftButton);
    EXPECT_EQ(state()->currentProduction()->name, QStringLiteral("Woyzeck"));
    EXPECT_TRUE(hinweisMit(QStringLiteral("Stand vom")).endsWith(QStringLiteral("Strg+Z nimmt es zurück.")));
    // No temporary copy is left behind.
    EXPECT_FALSE(QFile::exists(state()->supportDir + QStringLiteral("/sicherung_lesen.quelm")));
}

TEST_F(ProduktionenTest, OrdnerFortschrittsKarte) {
    auto* karte = shell()->findChild<OrdnerFortschrittAnzeige*>();
    ASSERT_NE(karte, nullptr);
    EXPECT_FALSE(karte->isVisible());
    // Item 1 of 2 with 512 KB of 2 MB copied; the card's two lines are built from these values.
    state()->ordnerFortschritt = OrdnerFortschritt{QStringLiteral("Woyzeck"), 1, 2, 512 * 1024, 2 * 1024 * 1024};
    state()->notifyListeners();
    // Not before 800 ms.
    EXPECT_FALSE(karte->isVisible());
    // The card is still hidden, but its delay is already running.
    EXPECT_TRUE(karte->uhrLaeuft());
    ASSERT_TRUE(warteBis([&] { return karte->isVisible(); }));
    EXPECT_EQ(karte->width(), 340);
    EXPECT_EQ(karte->inhalt()->bytes()->text(), QStringLiteral("512 KB von 2 MB"));
    EXPECT_EQ(karte->inhalt()->zeile()->text(), QStringLiteral("Woyzeck · 1 von 2"));
    bildSpeichern(karte, "ordner_fortschritt");
    // Never on the performance tab.
    state()->setCurrentTab(tabs::vorstellung);
    state()->notifyListeners();
    EXPECT_FALSE(karte->isVisible());
    state()->setCurrentTab(0);
    state()->notifyListeners();
    // Checked without a wait: coming back to another tab shows the card at once and does not start
    // the delay again.
    EXPECT_TRUE(karte->isVisible());
    state()->ordnerFortschritt.reset();
    state()->notifyListeners();
    EXPECT_FALSE(karte->isVisible());
    // The end of the copy also clears the mark that the card was shown, so the next copy begins
    // with the delay.
    EXPECT_FALSE(karte->gezeigt());
}

// Under a reparenting window manager a dialog is where the toolkit believes it is, so a
// list it opens drops down at its control: "Meine Rolle" with its choice of role, and
// "Was soll mit?". The race with the manager is lost now and then, so a few rounds.
TEST_F(ProduktionenTest, ListenUndDialogeOeffnenAnIhremOrt) {
    if (!imKind()) {
        imKindAusfuehren();
        return;
    }
    const std::unique_ptr<QProcess> wm = fensterVerwalterStarten();
    // The helper reports its problems with EXPECT and returns all the same, so the test has to
    // stop here itself.
    ASSERT_FALSE(HasFailure());
    QWidget* fenster = shell()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
    const auto gleichOrt = [](QWidget* w, const char* was) {
        // The toolkit's place of the widget and the X server's, once the manager is done.
        std::optional<QPoint> wirklich;
        // Window manager and toolkit settle over several events, so both positions are read anew
        // until they agree.
        const bool gleich = warteBis([&] {
            wirklich = amSchirmOrt(w);
            return wirklich && *wirklich == w->mapToGlobal(QPoint(0, 0));
        });
        // The message gives both positions; -1,-1 stands for a window that xwininfo could not
        // report.
        EXPECT_TRUE(gleich) << was << ": believed " << w->mapToGlobal(QPoint(0, 0)).x() << ","
                            << w->mapToGlobal(QPoint(0, 0)).y() << ", shown "
                            << (wirklich ? wirklich->x() : -1) << "," << (wirklich ? wirklich->y() : -1);
    };
    for (int runde = 0; runde < 5; ++runde) {
        SCOPED_TRACE(runde);
        // Queued before the call further down, which blocks until the role dialog is closed.
        QTimer::singleShot(0, [&] {
            auto* d = offenerDialog<AppDialog>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* wahl = d->findChild<QComboBox*>("rollen-auswahl");
            gleichOrt(wahl, "Meine Rolle");
            wahl->showPopup();
            QWidget* liste = wahl->view()->window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
            // The list opens over or right below its control, never far from it.
            const std::optional<QPoint> l = amSchirmOrt(liste), w = amSchirmOrt(wahl);
            ASSERT_TRUE(l && w);
            // The left edges may differ by 4 pixels, which leaves room for frames.
            EXPECT_LE(std::abs(l->x() - w->x()), 4) << l->x() << " " << w->x();
            // The list may open upwards or downwards. With a control 30 high and a list 200 high,
            // the top edges may lie up to 230 apart.
            EXPECT_LE(std::abs(l->y() - w->y()), wahl->height() + liste->height()) << l->y() << " " << w->y();
            // The list goes first; while a popup is open it takes the mouse input meant for the
            // dialog.
            wahl->hidePopup();
            QTest::mouseClick(d->findChild<QPushButton*>("rolle-abbrechen"), Qt::LeftButton);
        });
        // Returns only when the timer above has cancelled the dialog, and a cancel gives an empty
        // optional.
        EXPECT_EQ(_ProdDialog::_rollenDialog(shell(), *state()), std::nullopt);
        QTimer::singleShot(0, [&] {
            auto* d = offenerDialog<_ExportWahlDialog>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            gleichOrt(d->findChild<QCheckBox*>("wahl-ganz"), "Was soll mit?");
            d->reject();
        });
        EXPECT_FALSE(_ExportWahlDialog::fragen(shell(), *state(), state()->currentProduction()->id));
    }
}

TEST_F(ProduktionenTest, RollenDialogUndRollenLabel) {
    const AppLocalizations& de = AppLocalizations::of(shell());
    EXPECT_EQ(_ProdDialog::_rollenLabel(de, "licht"), QStringLiteral("Licht (Abteilung)"));
    EXPECT_EQ(_ProdDialog::_rollenLabel(de, "master"), QStringLiteral("Master (alles)"));
    EXPECT_EQ(_ProdDialog::_rollenLabel(de, "readonly"), QStringLiteral("Nur lesen"));
    // An unknown role is shown by its raw key.
    EXPECT_EQ(_ProdDialog::_rollenLabel(de, "xyz"), QStringLiteral("xyz"));
    // rgba() puts the alpha first, so the leading FF means fully opaque.
    EXPECT_EQ(_ProdDialog::_rollenFarbe("audio+").rgba(), 0xFF4CAF50u);
    EXPECT_EQ(_ProdDialog::_rollenFarbe("regie").rgba(), 0xFF3B82F6u);
    state()->activeGewerk = "audio";
    QTimer::singleShot(0, [] {
        auto* d = offenerDialog<AppDialog>();
        ASSERT_NE(d, nullptr);
        // The dialog starts with the role in use, so confirming it unchanged returns "audio"
        // below.
        EXPECT_EQ(d->findChild<QComboBox*>("rollen-auswahl")->currentData().toString(), QStringLiteral("audio"));
        QTest::mouseClick(d->findChild<QWidget*>("rolle-oeffnen"), Qt::LeftButton);
    });
    EXPECT_EQ(_ProdDialog::_rollenDialog(shell(), *state()), QStringLiteral("audio"));
    QTimer::singleShot(0, [] {
        auto* d = offenerDialog<AppDialog>();
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->findChild<QPushButton*>("rolle-abbrechen"), Qt::LeftButton);
    });
    EXPECT_EQ(_ProdDialog::_rollenDialog(shell(), *state()), std::nullopt);
}

TEST_F(ProduktionenTest, GrueneUndRoteHinweise) {
    Hinweis h;
    h.text = "gut";
    h.farbe = hinweisGruen();
    HinweisHost::von(shell())->sofortZeigen(h);
    // Fetched without a wait, as sofortZeigen has to put the card up within the call.
    auto* karte = HinweisHost::von(shell())->karte();
    ASSERT_NE(karte, nullptr);
    const QImage bild = karte->grab().toImage();
    // Four pixels from the left edge at half height, to hit the background and not the text.
    const QColor mitte = bild.pixelColor(4, bild.height() / 2);
    EXPECT_EQ(mitte.rgb(), hinweisGruen().rgb());
}

// The "kulisso" entry of the sidebar's export menu asks what the package holds.
TEST_F(ProduktionenTest, ExportMenueEintragKulisso) {
    // The menu comes back as a plain pointer that the test has to free.
    std::unique_ptr<QMenu> menu(shell()->sidebar()->_buildExportMenu());
    QAction* kulisso = nullptr;
    // The entry is found by its data and not by its label, so the language does not matter.
    for (QAction* a : menu->actions())
        if (a->data().toString() == u"kulisso") kulisso = a;
    ASSERT_NE(kulisso, nullptr);
    ASSERT_TRUE(kulisso->isEnabled());
    bool gefragt = false;
    QTimer::singleShot(0, [&] {
        auto* d = offenerDialog<_ExportWahlDialog>();
        ASSERT_NE(d, nullptr);
        gefragt = true;
        d->reject();
    });
    kulisso->trigger();
    // trigger() returns only after the choice was closed, so the flag is already final here.
    EXPECT_TRUE(gefragt);
}

// Emptying a trash of three asks once, with the count, and empties it.
TEST_F(ProduktionenTest, PapierkorbLeerenFragtEinmal) {
    for (const char* n : {"Eins", "Zwei", "Drei"}) {
        state()->newProduction(QString::fromLatin1(n));
        // A new production becomes the current one, so each round trashes exactly the show it has
        // just made.
        state()->deleteProduction(state()->currentProduction()->id);
    }
    ASSERT_EQ(state()->papierkorb.size(), 3);
    auto* d = zeigePapierkorb(shell(), *state());
    QTest::mouseClick(d->findChild<QPushButton*>("papierkorb-leeren"), Qt::LeftButton);
    QDialog* frage = nullptr;
    // The trash dialog is a visible QDialog as well; excluding it and asking for the "loeschen"
    // button leaves only the question.
    ASSERT_TRUE(warteBis([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<QDialog*>(w); q && q->isVisible() && q != d && q->findChild<QPushButton*>("loeschen")) frage = q;
        return frage != nullptr;
    }));
    bool mitZahl = false;
    // The sentence with the count stands in one of several labels, so all of them are searched.
    for (QLabel* l : frage->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("3 Produktionen werden endgültig gelöscht"))) mitZahl = true;
    EXPECT_TRUE(mitZahl);
    EXPECT_EQ(frage->findChild<QPushButton*>("loeschen")->text(), QStringLiteral("Papierkorb leeren"));
    QTest::mouseClick(frage->findChild<QPushButton*>("loeschen"), Qt::LeftButton);
    EXPECT_TRUE(warteBis([&] { return state()->papierkorb.isEmpty(); }));
    // The open dialog has to follow the emptied trash by itself and change to its empty state.
    EXPECT_TRUE(warteBis([&] { return d->findChild<QLabel*>("papierkorb-leer")->isVisible(); }));
    EXPECT_FALSE(d->findChild<QPushButton*>("papierkorb-leeren")->isVisible());
}

// A work that throws still closes its progress dialog.
TEST_F(ProduktionenTest, FortschrittSchliesstAuchNachEinemFehler) {
    // The return type is written out because a body that only throws would be deduced as void and
    // would not fit the expected work.
    QPointer<QDialog> f = _mitFortschritt(shell(), QStringLiteral("…"), [](const Fortschritt&) -> std::function<void()> {
        throw std::runtime_error("kaputt");
    });
    // The exception must also be caught on the way, since one that leaves a thread's function ends
    // the whole program.
    EXPECT_TRUE(warteBis([&] { return f.isNull() || !f->isVisible(); }));
}

// A copy that ends within 800 ms shows nothing.
TEST_F(ProduktionenTest, KurzeKopieZeigtKeineKarte) {
    auto* karte = shell()->findChild<OrdnerFortschrittAnzeige*>();
    ASSERT_NE(karte, nullptr);
    state()->ordnerFortschritt = OrdnerFortschritt{QStringLiteral("Woyzeck"), 1, 1, 0, 0};
    state()->notifyListeners();
    // Makes sure that the delay had really started, so that its stop below means something.
    EXPECT_TRUE(karte->uhrLaeuft());
    state()->ordnerFortschritt.reset();
    state()->notifyListeners();
    // The timer that would have shown it is gone with the copy.
    EXPECT_FALSE(karte->uhrLaeuft());
    EXPECT_FALSE(karte->gezeigt());
    EXPECT_FALSE(karte->isVisible());
}

// A production chosen in the list drops a loaded file; a loaded file clears the choice.
TEST_F(ProduktionenTest, QuelleWechseltZwischenDateiUndListe) {
    // The new production becomes current, which leaves "Woyzeck" as the only other one and so as
    // the preselected source.
    state()->newProduction(QStringLiteral("Zweite"));
    auto* d = _ImportFromShowDialog::zeigen(shell(), *state());
    ASSERT_TRUE(d->quelleId.has_value());
    Production q;
    q.name = QStringLiteral("Aus Datei");
    const QString datei = ablage.filePath(QStringLiteral("q.json"));
    schreibeAtomar(datei, QByteArray::fromStdString(q.toJson().dump()));
    bool fertig = false;
    d->dateiLesen(datei, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    EXPECT_FALSE(d->quelleId.has_value());
    EXPECT_EQ(d->quelle()->name, QStringLiteral("Aus Datei"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* liste = d->findChild<QComboBox*>("import-quelle");
    ASSERT_NE(liste, nullptr);
    // No entry is selected while a file is the source; the file's name shows as the placeholder.
    EXPECT_EQ(liste->currentIndex(), -1);
    EXPECT_EQ(liste->placeholderText(), QStringLiteral("q.json"));
    liste->setCurrentIndex(0);
    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit liste->activated(0);
    EXPECT_FALSE(d->dateiProduktion.has_value());
    ASSERT_TRUE(d->quelleId.has_value());
    // quelle() follows the list again as soon as the file is dropped.
    EXPECT_EQ(d->quelle()->name, QStringLiteral("Woyzeck"));
    d->reject();
}

// A show package chosen in the import dialog is read (and its media placed) off the
// GUI thread; the package's production becomes the source.
TEST_F(ProduktionenTest, PaketAlsQuelleDesImports) {
    const Production& p = *state()->currentProduction();
    const QString medium = ablage.filePath(QStringLiteral("donner.wav"));
    // Not a real sound: the package only has to carry the bytes, and the size of 2048 identifies
    // them after the import.
    schreibeAtomar(medium, QByteArray(2048, 'd'));
    TimelineEntry e;
    e.type = "audio";
    e.filePath = medium;
    state()->currentProduction()->timePlan = {e};
    state()->_save();
    speicherAntwort = ablage.filePath(QStringLiteral("quelle.kulissozip"));
    exportWahlBeantworten(false);
    bool fertig = false;
    _ProdDialog::_exportKulisso(shell(), *state(), p.id, p.name, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    auto* d = _ImportFromShowDialog::zeigen(shell(), *state());
    fertig = false;
    d->dateiLesen(*speicherAntwort, [&] { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    ASSERT_TRUE(d->dateiProduktion.has_value());
    EXPECT_EQ(d->dateiProduktion->name, QStringLiteral("Woyzeck"));
    ASSERT_EQ(d->dateiProduktion->timePlan.size(), 1);
    // The medium now lies in the package media folder of this computer, not where it came from.
    const QString neu = d->dateiProduktion->timePlan.first().filePath;
    EXPECT_NE(neu, medium);
    EXPECT_TRUE(neu.startsWith(state()->_paketMedienDir()));
    // The copy is complete at its new place, not just a changed path in the time plan.
    EXPECT_EQ(QFileInfo(neu).size(), 2048);
    d->reject();
}
