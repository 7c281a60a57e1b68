// The cue import dialog: what it shows of a read file, the choices of department and
// scene, and what it hands to the import.

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "gemeinsam/eingabe.h"
#include "gemeinsam/warten.h"
#include "views/cues/cue_import_dialog.h"
#include "views/stil/gewerk_farbe.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icon_kachel.h"
#include "views/knoepfe/knoepfe.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kulisso;

namespace {

// What one call of the import received.
struct Aufruf {
    // The cues as the dialog handed them over, before the import gives them departments or new
    // numbers.
    QList<ImportedCue> cues;
    QString gewerk;
    QString titel;
    // Empty means a new scene with the title `titel`; otherwise the id of the existing scene that
    // takes the cues.
    std::optional<QString> szene;
};

// A window with a notice host, a state with one production of two scenes, and an
// import that records its calls and reports `ergebnis` cues added.
struct Umgebung {
    // The members are built from top to bottom: the folder must exist before the state takes its
    // path, and the window before the notice host is attached to it.
    QTemporaryDir ordner;
    AppState state{ordner.path()};
    QWidget fenster;
    HinweisHost* host = new HinweisHost(&fenster);
    QList<Aufruf> aufrufe;
    int ergebnis = -1;  // -1: as many as were handed over

    // Sets the language of the whole process and does not put it back. The second scene has no
    // title on purpose; the scene list must show a placeholder for it.
    explicit Umgebung(const QString& sprache = QStringLiteral("de")) {
        setzeSprache(sprache);
        Production p;
        p.scenes = {Scene{.title = QStringLiteral("Prolog")}, Scene{.title = QString()}};
        state.productions = {p};
        state.currentProd = p.id;
        fenster.resize(1000, 700);
        fenster.show();
    }
    // Needs a current production. A test that empties the list must not call it.
    const Production& prod() { return *state.currentProduction(); }
    // The function keeps a pointer to this object, so the object must outlive the dialog that was
    // given the function.
    CuesEinfuegen einfuegen() {
        return [this](const QList<ImportedCue>& cues, const QString& g, const QString& t,
                      const std::optional<QString>& s) {
            aufrufe.append({cues, g, t, s});
            // What the dialog is told was added, which its notice then reports. With `ergebnis` 0
            // the import looks as if it had taken nothing, whatever was handed over.
            return ergebnis < 0 ? int(cues.size()) : ergebnis;
        };
    }
    // Goes the way of a file already read, without a file dialog. Null means that no dialog was
    // opened, and `hinweis` then tells why, if there was a reason to report.
    CueImportDialog* zeigen(const QString& name, const QByteArray& bytes) {
        return cueDateiZeigen(&fenster, state, name, bytes, einfuegen());
    }
    QString hinweis() const { return host->karte() ? host->karte()->text() : QString(); }
};

// EXPECT is used since ASSERT cannot leave a function that returns a value. If the file cannot be
// opened the test is marked as failed and goes on with empty bytes.
QByteArray datei(const QString& name) {
    QFile f(QStringLiteral(KULISSO_FIXTURES "/cue_import/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The texts of each preview row, in order.
QList<QStringList> zeilen(const CueImportDialog* d) {
    QList<QStringList> aus;
    // The rows are taken from the direct children of the preview, so a nested widget is never
    // counted as a row. The labels within a row are searched at any depth.
    for (QWidget* z : d->vorschau()->findChildren<QWidget*>(QStringLiteral("cue-import-vorschau-zeile"),
                                                             Qt::FindDirectChildrenOnly)) {
        QStringList texte;
        for (QLabel* l : z->findChildren<QLabel*>()) texte << l->text();
        aus << texte;
    }
    return aus;
}

QStringList kopf(const CueImportDialog* d) {
    QStringList texte;
    for (QLabel* l : d->findChild<QWidget*>(QStringLiteral("cue-import-vorschau-kopf"))->findChildren<QLabel*>())
        texte << l->text();
    return texte;
}

// Goes through the departments in their fixed order and returns the first chip marked as chosen,
// or an empty string if none is.
QString gewaehlterChip(const CueImportDialog* d) {
    for (const QString& g : gewerkCodes()) {
        auto* chip = d->findChild<QWidget*>(QStringLiteral("cue-import-gewerk-") + g);
        if (chip && chip->property("gewaehlt").toBool()) return g;
    }
    return QString();
}

// Two cues for the light desk. The first is complete; the second has no text and no down time, and
// writes its up time with a decimal comma.
const QByteArray kUsitt = "Ident 3:0\nCue 1\nText Opening\nUp 5\nDown 3\nCue 2\nUp 2,5\n";

}  // namespace

// A console file with cue lists 1, 2 and 3: the dialog names them and imports one,
// the light target's list when the file holds it, else the first; it says how many
// cues of the other lists it leaves out. Picking another list imports that one.
TEST(CueImportDialog, ConsoleFileWithSeveralListsImportsOne) {
    struct Fall {
        const char* zielListe;  // the light target's list; empty: no target set up
        const char* erwartet;
        int cues;
    };
    // No target gives the first list, "3" is in the file and wins, and "7" is not in the file, so
    // the choice falls back to list 1.
    for (const Fall& f : {Fall{"", "1", 37}, Fall{"3", "3", 62}, Fall{"7", "1", 37}}) {
        SCOPED_TRACE(f.zielListe);
        Umgebung u;
        if (*f.zielListe) {
            ScTarget licht;
            licht.eosList = QString::fromLatin1(f.zielListe);
            u.state.scTargets.insert(QStringLiteral("licht"), licht);
        }
        CueImportDialog* d = u.zeigen(QStringLiteral("eos_show.asc"), datei(QStringLiteral("eos_show.asc")));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->listen(), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(d->liste(), QString::fromLatin1(f.erwartet));
        ASSERT_NE(d->listenWahl(), nullptr);
        EXPECT_EQ(d->listenWahl()->count(), 3);
        EXPECT_EQ(d->listenWahl()->currentData().toString(), QString::fromLatin1(f.erwartet));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("cue-import-listen"))->text(),
                  QStringLiteral("Die Datei enthält die Cuelisten 1, 2, 3. Eingelesen wird:"));
        // The file holds 122 cues: 37 in list 1, 23 in list 2 and 62 in list 3. With list 3
        // chosen, 122 - 62 = 60 are named as left out.
        EXPECT_EQ(d->listenHinweis()->text(), QStringLiteral("%1 Cues aus anderen Cuelisten werden nicht eingelesen.").arg(122 - f.cues));
        EXPECT_EQ(d->nummernPlan().size(), f.cues);
        d->_import();
        ASSERT_EQ(u.aufrufe.size(), 1);
        EXPECT_EQ(u.aufrufe[0].cues.size(), f.cues);
        // The count alone could match by chance; each record must also carry the number of the
        // chosen list.
        for (const ImportedCue& c : u.aufrufe[0].cues) EXPECT_EQ(c.liste, QString::fromLatin1(f.erwartet));
    }
    // Another list picked.
    Umgebung u;
    CueImportDialog* d = u.zeigen(QStringLiteral("eos_show.asc"), datei(QStringLiteral("eos_show.asc")));
    ASSERT_NE(d, nullptr);
    // Sends the signal a user's choice would send. Setting the current index from code does not
    // send `activated`, so the dialog would not hear of it. Index 1 is list 2.
    d->listenWahl()->activated(1);
    EXPECT_EQ(d->liste(), QStringLiteral("2"));
    EXPECT_EQ(d->nummernPlan().size(), 23);
    d->_import();
    ASSERT_EQ(u.aufrufe.size(), 1);
    EXPECT_EQ(u.aufrufe[0].cues.size(), 23);
    // A file of one list has no choice and imports every cue.
    Umgebung eine;
    CueImportDialog* e = eine.zeigen(QStringLiteral("Akt 1.asc"), kUsitt);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->listen().size() <= 1);
    // With nothing to choose from the combo box is not even created, so callers of `listenWahl`
    // must reckon with null.
    EXPECT_EQ(e->listenWahl(), nullptr);
    EXPECT_EQ(e->nummernPlan().size(), 2);
}

TEST(CueImportDialog, ConsoleFileShowsFadesAndLighting) {
    Umgebung u;
    CueImportDialog* d = u.zeigen(QStringLiteral("Akt 1.asc"), kUsitt);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("dialog-titel"))->text(), QStringLiteral("Cues aus Pult/Tabelle"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("dialog-untertitel"))->text(),
              QStringLiteral("ETC EOS / USITT-ASCII  ·  2 Cues erkannt  ·  übernommen werden Nummer, Titel und "
                             "Fadezeiten"));
    // This kind of file names no department, so the dialog starts with light; the chip and the
    // colour of the header tile must agree with it.
    EXPECT_EQ(d->gewerk(), QStringLiteral("licht"));
    EXPECT_EQ(gewaehlterChip(d), QStringLiteral("licht"));
    EXPECT_EQ(d->findChild<IconKachel*>()->farbe(), gewerkQFarbe(QStringLiteral("licht")));
    EXPECT_EQ(d->importKnopf()->label(), QStringLiteral("2 Cues importieren"));
    EXPECT_EQ(d->szenenName()->text(), QStringLiteral("Import: Akt 1"));
    // The hint about departments appears only when cues bring their own, which no cue of this file
    // does.
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("cue-import-gewerk-hinweis")), nullptr);
    EXPECT_EQ(kopf(d), (QStringList{"Nr.", "Titel", "Fade"}));
    // The letter Q comes from the light department. A missing title is shown as a long dash and a
    // missing half of the fade as a short one, so "Up 2,5" without a down time reads "↑2,5 ↓–".
    EXPECT_EQ(zeilen(d), (QList<QStringList>{{"Q1", "Opening", "↑5 ↓3"}, {"Q2", "—", "↑2,5 ↓–"}}));
    d->reject();
}

// The kind of file decides more than the title: a Live set starts with audio, gives its cues the
// letter A and has a time column where a console file has fades.
TEST(CueImportDialog, AbletonSetShowsAudioAndTimes) {
    Umgebung u(QStringLiteral("en"));
    CueImportDialog* d = u.zeigen(QStringLiteral("example-140.als"), datei(QStringLiteral("example-140.als")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("dialog-titel"))->text(), QStringLiteral("Import cues"));
    EXPECT_EQ(gewaehlterChip(d), QStringLiteral("audio"));
    EXPECT_EQ(d->findChild<IconKachel*>()->farbe(), gewerkQFarbe(QStringLiteral("audio")));
    EXPECT_EQ(kopf(d), (QStringList{"No.", "Title", "Time"}));
    const auto z = zeilen(d);
    ASSERT_EQ(z.size(), 6);
    EXPECT_EQ(z.first(), (QStringList{"A1", QStringLiteral("mirvs - his track你好"), "00:00.0"}));
    // Minutes are not turned into hours: a place past the hour reads 60:20.6. Six rows fit into
    // the preview, so the line counting the rest is missing.
    EXPECT_EQ(z.last(), (QStringList{"A6", "sd", "60:20.6"}));
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("cue-import-vorschau-mehr")), nullptr);
    EXPECT_EQ(d->importKnopf()->label(), QStringLiteral("Import 6 cues"));
    d->reject();
    // The language belongs to the process and Umgebung leaves it as it is, so the English of this
    // test is taken back here.
    setzeSprache(QStringLiteral("de"));
}

TEST(CueImportDialog, OwnDepartmentsKeepTheirLettersWhateverTheChip) {
    Umgebung u;
    // A1 and V2 name their department by their letter, while 3 has none and follows the chip: Q3
    // under light, T3 once the technical department is picked.
    const QByteArray tabelle = "Cue;Titel\nA1;Donner\nV2;Film\n3;Licht aus\n";
    CueImportDialog* d = u.zeigen(QStringLiteral("liste.csv"), tabelle);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->findChild<QWidget*>(QStringLiteral("cue-import-gewerk-hinweis")), nullptr);
    EXPECT_EQ(kopf(d), (QStringList{"Nr.", "Titel"}));
    EXPECT_EQ(zeilen(d), (QList<QStringList>{{"A1", "Donner"}, {"V2", "Film"}, {"Q3", "Licht aus"}}));

    // A tap on a chip: the cue without a prefix follows, the header tile too.
    QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("cue-import-gewerk-technik")), Qt::LeftButton);
    EXPECT_EQ(gewaehlterChip(d), QStringLiteral("technik"));
    EXPECT_EQ(d->findChild<IconKachel*>()->farbe(), gewerkQFarbe(QStringLiteral("technik")));
    EXPECT_EQ(zeilen(d), (QList<QStringList>{{"A1", "Donner"}, {"V2", "Film"}, {"T3", "Licht aus"}}));

    d->_import();
    ASSERT_EQ(u.aufrufe.size(), 1);
    EXPECT_EQ(u.aufrufe[0].gewerk, QStringLiteral("technik"));
    // The records go out just as they were parsed. The chip travels beside them as `gewerk`, so
    // the cue without a department gets it in the import, and A1 keeps its audio.
    EXPECT_EQ(u.aufrufe[0].cues, parseCueFile(QStringLiteral("liste.csv"), tabelle).cues);
    EXPECT_EQ(u.aufrufe[0].cues[0].gewerk, QStringLiteral("audio"));
}

TEST(CueImportDialog, PreviewShowsEightRowsAndCountsTheRest) {
    // The limit and its neighbours: 8 cues fill the preview and need no further line, 9 leave one
    // over, and 20 leave 12.
    for (const int n : {8, 9, 20}) {
        Umgebung u;
        QByteArray text;
        for (int i = 1; i <= n; ++i) text += "Cue " + QByteArray::number(i) + "\nText T" + QByteArray::number(i) + "\n";
        CueImportDialog* d = u.zeigen(QStringLiteral("x.asc"), text);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(zeilen(d).size(), 8) << n;
        EXPECT_EQ(zeilen(d).last(), (QStringList{"Q8", "T8"}));
        auto* mehr = d->findChild<QLabel*>(QStringLiteral("cue-import-vorschau-mehr"));
        if (n == 8) {
            EXPECT_EQ(mehr, nullptr);
        } else {
            ASSERT_NE(mehr, nullptr);
            EXPECT_EQ(mehr->text(), QStringLiteral("… und %1 weitere").arg(n - 8));
        }
        d->reject();
    }
}

TEST(CueImportDialog, ImportIntoANewSceneHandsOverTheRecordsAndReports) {
    Umgebung u;
    CueImportDialog* d = u.zeigen(QStringLiteral("Akt 1.asc"), kUsitt);
    ASSERT_NE(d, nullptr);
    // Watches the dialog, as the plain pointer `d` must not be used once the dialog has destroyed
    // itself.
    const QPointer<CueImportDialog> offen(d);
    // The spaces around the title must be gone in the call that is recorded below.
    d->szenenName()->setText(QStringLiteral("  Zweiter Akt  "));
    QTest::mouseClick(d->importKnopf(), Qt::LeftButton);
    ASSERT_EQ(u.aufrufe.size(), 1);
    const Aufruf& a = u.aufrufe[0];
    EXPECT_EQ(a.cues, parseUsittAscii(QString::fromUtf8(kUsitt)));
    EXPECT_EQ(a.gewerk, QStringLiteral("licht"));
    EXPECT_EQ(a.titel, QStringLiteral("Zweiter Akt"));
    EXPECT_EQ(a.szene, std::nullopt);
    EXPECT_EQ(u.hinweis(), QStringLiteral("2 Cues eingelesen."));
    // The dialog is destroyed by a deferred delete, which waits for an event loop. None runs here,
    // so these events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(offen.isNull()) << "the dialog closes and goes";
}

TEST(CueImportDialog, ImportIntoAnExistingScene) {
    // Without a current scene the list shows the first; with one, that one.
    for (const bool mitAktueller : {false, true}) {
        Umgebung u;
        if (mitAktueller) u.state.currentSceneId = u.prod().scenes[1].id;
        CueImportDialog* d = u.zeigen(QStringLiteral("x.asc"), kUsitt);
        ASSERT_NE(d, nullptr);
        // `isVisibleTo` asks whether the widget would show if the dialog did, so the answer does
        // not depend on the window system having shown the dialog yet.
        EXPECT_FALSE(d->szenenListe()->isVisibleTo(d));
        QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("cue-import-bestehende-szene")), Qt::LeftButton);
        EXPECT_FALSE(d->neueSzene());
        EXPECT_TRUE(d->szenenListe()->isVisibleTo(d));
        EXPECT_FALSE(d->szenenName()->isVisibleTo(d));
        EXPECT_EQ(d->szenenListe()->itemText(0), QStringLiteral("Prolog"));
        // A scene without a title gets a placeholder, or its line in the list would be blank.
        EXPECT_EQ(d->szenenListe()->itemText(1), QStringLiteral("(Szene)"));
        const QString erwartet = u.prod().scenes[mitAktueller ? 1 : 0].id;
        // The list keeps the scene's id as the data of each entry; the import is given this id and
        // not the position.
        EXPECT_EQ(d->szenenListe()->currentData().toString(), erwartet);
        d->_import();
        ASSERT_EQ(u.aufrufe.size(), 1);
        EXPECT_EQ(u.aufrufe[0].szene, erwartet);
    }
}

TEST(CueImportDialog, ChosenSceneThatWentFallsBackToTheFirst) {
    Umgebung u;
    u.state.currentSceneId = u.prod().scenes[1].id;
    CueImportDialog* d = u.zeigen(QStringLiteral("x.asc"), kUsitt);
    ASSERT_NE(d, nullptr);
    d->setNeueSzene(false);
    // The scene vanishes while the dialog is open, as can happen when the production changes
    // meanwhile. The dialog checks its choice against the production again and so never hands over
    // the id of a scene that is gone.
    u.state.currentProduction()->scenes.removeLast();
    EXPECT_EQ(d->gezeigteSzene(), u.prod().scenes[0].id);
    d->_import();
    EXPECT_EQ(u.aufrufe[0].szene, u.prod().scenes[0].id);
}

TEST(CueImportDialog, NothingImportedIsReported) {
    Umgebung u;
    u.ergebnis = 0;
    CueImportDialog* d = u.zeigen(QStringLiteral("x.asc"), kUsitt);
    ASSERT_NE(d, nullptr);
    // An emptied title is handed over empty. The proposal made from the file name does not come
    // back.
    d->szenenName()->clear();
    d->_import();
    EXPECT_EQ(u.aufrufe[0].titel, QString());
    // A count of 0 has a wording of its own instead of "0 Cues".
    EXPECT_EQ(u.hinweis(), QStringLiteral("Nichts eingelesen."));
}

TEST(CueImportDialog, FilesWithoutCuesEndInANoticeWithTheHelp) {
    struct Fall {
        const char* name;
        QByteArray bytes;
        QString anfang;
    };
    // Four ways to end without cues: a known export that cannot be read, a table with nothing but
    // its header, a broken file whose reader reports an error, and an unknown format. Each has its
    // own first sentence; the help with the readable formats follows after a blank line.
    const QList<Fall> faelle = {
        {"show.xml", "<?xml version=\"1.0\"?><MA xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\">",
         QStringLiteral("Das sieht nach einem grandMA2-Export aus.")},
        {"leer.csv", "Cue;Titel\n", QStringLiteral("In „leer.csv“ wurden keine Cues gefunden.")},
        {"kaputt.qlab5", "bplist00 zu kurz", QStringLiteral("Fehler beim Lesen: PlistException: ")},
        {"bild.png", "\x89PNG", QStringLiteral("Format nicht erkannt.")},
    };
    for (const Fall& f : faelle) {
        Umgebung u;
        EXPECT_EQ(u.zeigen(QString::fromLatin1(f.name), f.bytes), nullptr) << f.name;
        EXPECT_TRUE(u.hinweis().startsWith(f.anfang)) << u.hinweis().toStdString();
        EXPECT_TRUE(u.hinweis().contains(QStringLiteral("\n\nLesbar sind: Cue-Listen aus dem Lichtpult")));
        // The notice stays for eight seconds, as it carries the reason and the whole help text.
        EXPECT_EQ(u.host->anzeigeDauer(), 8000);
        EXPECT_TRUE(u.aufrufe.isEmpty());
    }
}

// Without a production there is nowhere to import to: the call ends before the file is judged,
// with neither a dialog nor a notice.
TEST(CueImportDialog, NothingWithoutAProduction) {
    Umgebung u;
    u.state.productions.clear();
    EXPECT_EQ(u.zeigen(QStringLiteral("x.asc"), kUsitt), nullptr);
    EXPECT_EQ(u.hinweis(), QString());
}

TEST(CueImportDialog, ProposedSceneTitleAndFadeText) {
    // Just the last ending is cut, so "a.b.csv" becomes "a.b". A name that starts with its only
    // dot stays whole, or ".cues" would leave nothing, and a dot at the very end is kept too.
    const QList<std::pair<QString, QString>> titel = {
        {"Akt 1.asc", "Import: Akt 1"}, {"a.b.csv", "Import: a.b"}, {"ohne", "Import: ohne"},
        {".cues", "Import: .cues"},     {"ende.", "Import: ende."}};
    for (const auto& [datei, erwartet] : titel) EXPECT_EQ(vorgeschlagenerSzenenTitel(datei), erwartet);

    const auto cue = [](std::optional<double> up, std::optional<double> down) {
        ImportedCue c;
        c.up = up;
        c.down = down;
        return c;
    };
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    // Whole seconds lose their decimals (3.0 is "3"), and the decimal sign follows the language.
    // One missing half is shown as a dash; with both missing the text is empty, not two dashes.
    EXPECT_EQ(_fade(cue(3.0, 2.5), de), QStringLiteral("↑3 ↓2,5"));
    EXPECT_EQ(_fade(cue(3.0, 2.5), en), QStringLiteral("↑3 ↓2.5"));
    EXPECT_EQ(_fade(cue(std::nullopt, 4.0), de), QStringLiteral("↑– ↓4"));
    EXPECT_EQ(_fade(cue(std::nullopt, std::nullopt), en), QString());
}

namespace {

// The light cues of a production, as "number|title" in list order.
QStringList lichtCues(const Production& p) {
    // Follows the scenes and then the cues in them. As the import appends its new scene, the cues
    // it creates come at the end of this list.
    QStringList aus;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.gewerk == u"licht") aus << c.num + QLatin1Char('|') + c.title;
    return aus;
}

Cue lichtCue(const QString& num, const QString& titel) {
    Cue c;
    c.gewerk = QStringLiteral("licht");
    c.num = num;
    c.title = titel;
    return c;
}

}  // namespace

// What the preview shows is what the import creates: the dialog runs the import's own
// numbering on the production before the user confirms, and the notice afterwards
// says how many numbers changed and how many cues were there already.
TEST(CueImportDialog, PreviewShowsTheNumbersTheImportCreates) {
    struct Fall {
        const char* name;
        QList<Cue> vorhanden;       // light cues of the first scene before the import
        QByteArray tabelle;         // the file
        int einlesen;               // how often the same file is imported
        QStringList vorschau;       // number column of the last preview
        QString hinweisVorher;      // the line under the preview
        QString hinweisNachher;     // the notice after the last import
    };
    // New numbers start after the highest one in the production: with 1, 2, 3 and 626 taken, cue 1
    // becomes 627, while 10 is free and stays. Numbers in the file do not raise the start: with 4
    // taken, the two blank ones become 5 and 6 beside the file's own 7. A second import of 1 and 2
    // finds both taken and gives 3 and 4.
    const QList<Fall> faelle = {
        {"Nummern frei", {}, "Cue;Titel\n1;A\n2;B\n", 1, {"Q1", "Q2"}, QString(), "2 Cues eingelesen."},
        {"Nummern vergeben",
         {lichtCue("1", "x"), lichtCue("2", "y"), lichtCue("3", "z"), lichtCue("626", "w")},
         "Cue;Titel\n1;A\n2;B\n3;C\n10;D\n",
         1,
         {"Q1 → Q627", "Q2 → Q628", "Q3 → Q629", "Q10"},
         "3 Cues bekommen eine neue Nummer, weil ihre vergeben ist oder fehlt.",
         "4 Cues eingelesen. 3 davon mit neuer Nummer, weil ihre vergeben war oder fehlte."},
        {"Leere Nummern", {lichtCue("4", "x")}, "Cue;Titel\n;A\n7;B\n;C\n", 1, {"– → Q5", "Q7", "– → Q6"},
         "2 Cues bekommen eine neue Nummer, weil ihre vergeben ist oder fehlt.",
         "3 Cues eingelesen. 2 davon mit neuer Nummer, weil ihre vergeben war oder fehlte."},
        // "5.0" is another number than "5" for the rule; "6.0" is taken as written.
        {"Punkt null", {lichtCue("5", "x"), lichtCue("6.0", "y")}, "Cue;Titel\n5.0;A\n6.0;B\n", 1,
         {"Q5.0", "Q6.0 → Q7"}, "1 Cues bekommen eine neue Nummer, weil ihre vergeben ist oder fehlt.",
         "2 Cues eingelesen. 1 davon mit neuer Nummer, weil ihre vergeben war oder fehlte."},
        {"Zweimal dieselbe Datei", {}, "Cue;Titel\n1;A\n2;B\n", 2, {"Q1 → Q3", "Q2 → Q4"},
         "2 Cues bekommen eine neue Nummer, weil ihre vergeben ist oder fehlt. 2 gibt es schon mit gleicher Nummer "
         "und gleichem Titel.",
         "2 Cues eingelesen. 2 davon mit neuer Nummer, weil ihre vergeben war oder fehlte. 2 gab es schon mit "
         "gleicher Nummer und gleichem Titel."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung u;
        u.state.currentProduction()->scenes[0].cues = f.vorhanden;
        // Here the real import of the state runs instead of the recording one, because the numbers
        // it creates are to be compared with those the dialog foretold.
        CuesEinfuegen echt = [&u](const QList<ImportedCue>& cues, const QString& g, const QString& t,
                                  const std::optional<QString>& s) { return u.state.importCues(cues, g, t, s); };
        for (int mal = 0; mal < f.einlesen; ++mal) {
            CueImportDialog* d = cueDateiZeigen(&u.fenster, u.state, QStringLiteral("liste.csv"), f.tabelle, echt);
            ASSERT_NE(d, nullptr);
            // Copied before the import, since the dialog closes with it and the production then
            // holds the new cues, against which a plan would come out differently.
            const QList<ImportNummer> plan = d->nummernPlan();
            const QStringList vorher = lichtCues(u.prod());
            // The expected texts describe the last round. Earlier rounds merely prepare the
            // production, yet their numbers are compared with their plan as well.
            if (mal + 1 == f.einlesen) {
                QStringList spalte;
                for (const QStringList& z : zeilen(d)) spalte << z.value(0);
                EXPECT_EQ(spalte, f.vorschau);
                EXPECT_EQ(d->nummernHinweis()->text(), f.hinweisVorher);
                // With nothing to say the line is hidden and not left as an empty gap.
                EXPECT_EQ(d->nummernHinweis()->isVisibleTo(d), !f.hinweisVorher.isEmpty());
            }
            u.host->verbergen();  // the notice of an earlier round
            d->_import();
            // The numbers created, in the new scene, are the numbers of the plan.
            const QStringList nachher = lichtCues(u.prod()).mid(vorher.size());
            ASSERT_EQ(nachher.size(), plan.size());
            for (qsizetype i = 0; i < plan.size(); ++i)
                EXPECT_EQ(nachher[i].section(QLatin1Char('|'), 0, 0), plan[i].nummer) << i;
        }
        EXPECT_EQ(u.hinweis(), f.hinweisNachher);
    }
}

// Every notice of the import and every text of its dialog comes in the language of
// the window it belongs to, also when the process-wide language is another.
TEST(CueImportDialog, NoticesInTheLanguageOfTheWindow) {
    struct Fall {
        const char* name;
        QByteArray bytes;
        QString de;
        QString en;
    };
    // The errors come from different places, such as the check of the format, the table reader,
    // the property list reader and the unpacking. Each text must be translated, including the part
    // after "PlistException:" or "gzip:".
    const QList<Fall> fehler = {
        {"show.xml", "<?xml version=\"1.0\"?><MA xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\">",
         QStringLiteral("Das sieht nach einem grandMA2-Export aus."), QStringLiteral("This looks like a grandMA2 export.")},
        {"leer.csv", "Cue;Titel\n", QStringLiteral("In „leer.csv“ wurden keine Cues gefunden."),
         QStringLiteral("No cues were found in “leer.csv”.")},
        {"kaputt.qlab5", "bplist00 zu kurz",
         QStringLiteral("Fehler beim Lesen: PlistException: Datei zu kurz für eine Property-List."),
         QStringLiteral("Error while reading: PlistException: File too short for a property list.")},
        {"set.als", "nicht gepackt", QStringLiteral("Fehler beim Lesen: gzip: keine gzip-Daten."),
         QStringLiteral("Error while reading: gzip: no gzip data.")},
        {"bild.png", "\x89PNG", QStringLiteral("Format nicht erkannt."), QStringLiteral("Format not recognised.")},
    };
    for (const QString& sprache : {QStringLiteral("de"), QStringLiteral("en")}) {
        const bool de = sprache == u"de";
        for (const Fall& f : fehler) {
            // The process speaks the other language; the window decides.
            Umgebung u(de ? QStringLiteral("en") : QStringLiteral("de"));
            // Must come before the file is handed over, because the notice or dialog is created
            // within that call.
            setzeAnsichtsSprache(&u.fenster, sprache);
            EXPECT_EQ(u.zeigen(QString::fromLatin1(f.name), f.bytes), nullptr);
            EXPECT_TRUE(u.hinweis().startsWith(de ? f.de : f.en)) << f.name << " " << u.hinweis().toStdString();
            EXPECT_TRUE(u.hinweis().contains(de ? QStringLiteral("\n\nLesbar sind: ") : QStringLiteral("\n\nReadable are: ")))
                << f.name;
        }
        struct Ergebnis {
            int anzahl;
            QString de;
            QString en;
        };
        // Both outcomes of a finished import are needed, as each has a text of its own. The
        // recording import simply reports the number given here.
        for (const Ergebnis& e : {Ergebnis{2, "2 Cues eingelesen.", "2 cues imported."},
                                  Ergebnis{0, "Nichts eingelesen.", "Nothing imported."}}) {
            Umgebung u(de ? QStringLiteral("en") : QStringLiteral("de"));
            setzeAnsichtsSprache(&u.fenster, sprache);
            u.ergebnis = e.anzahl;
            // A table without a header row: its first line already counts as a cue.
            CueImportDialog* d = u.zeigen(QStringLiteral("x.csv"), "1;A\n2;B\n");
            ASSERT_NE(d, nullptr);
            const QString untertitel = d->findChild<QLabel*>(QStringLiteral("dialog-untertitel"))->text();
            EXPECT_TRUE(untertitel.contains(de ? QStringLiteral(" Cues erkannt") : QStringLiteral(" cues found")))
                << untertitel.toStdString();
            EXPECT_TRUE(untertitel.startsWith(de ? QStringLiteral("CSV-Tabelle") : QStringLiteral("CSV table")))
                << untertitel.toStdString();
            d->_import();
            EXPECT_EQ(u.hinweis(), de ? e.de : e.en);
        }
    }
    setzeSprache(QStringLiteral("de"));
}

// The format's name follows the file the user picked and the language.
TEST(CueImportDialog, FormatNameNamesTheTableKind) {
    const auto de = lookupAppLocalizations(QStringLiteral("de"));
    const auto enTab = lookupAppLocalizations(QStringLiteral("en"));
    // One reader stands behind the three kinds of table, so `csv` as the source does not settle
    // the name. The ending of the file does, whether written small or in capitals: "Liste.XLSX" is
    // an Excel workbook. For the other sources shown the name follows from the source.
    const struct {
        ImportSource quelle;
        const char* datei;
        const char* de;
        const char* en;
    } faelle[] = {
        {ImportSource::csv, "Liste.XLSX", "Excel-Tabelle (.xlsx)", "Excel workbook (.xlsx)"},
        {ImportSource::csv, "liste.csv", "CSV-Tabelle", "CSV table"},
        {ImportSource::csv, "liste.tsv", "TSV-Tabelle", "TSV table"},
        {ImportSource::ableton, "set.als", "Ableton Live (Locators / Session-Szenen)", "Ableton Live (locators / session scenes)"},
        {ImportSource::eosAscii, "a.asc", "ETC EOS / USITT-ASCII", "ETC EOS / USITT-ASCII"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(quellenLabel(f.quelle, QString::fromLatin1(f.datei), *de), QString::fromUtf8(f.de));
        EXPECT_EQ(quellenLabel(f.quelle, QString::fromLatin1(f.datei), *enTab), QString::fromUtf8(f.en));
    }
}

namespace kulisso {
namespace {

// Chooses `pfad` in the next file dialog once it is shown.
void cueDateiWaehlen(const QString& pfad, QDeadlineTimer frist = QDeadlineTimer(30000 * test::kFristFaktor)) {
    QTimer::singleShot(10, [pfad, frist] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            if (!frist.hasExpired()) cueDateiWaehlen(pfad, frist);
            return;
        }
        test::imDateiDialogWaehlen(d, pfad);
        // `accept` is protected in QFileDialog and is therefore called by its name. It is queued
        // so that the choice of the path is finished before the dialog closes.
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
}

// The picked file is read and parsed on a worker, a notice saying so meanwhile: a fifo
// is refused at once instead of blocking the window, a table opens the dialog.
TEST(CueImportDatei, GelesenAufDemArbeiter) {
    Umgebung u;
    QTemporaryDir dir;
    const QString rohr = dir.filePath("rohr.csv");
    // A named pipe with the ending of a table. Opening one for reading waits until somebody writes
    // to it, and nobody does here, so the reader must look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(rohr).constData(), 0600), 0);
    const QString liste = dir.filePath("liste.csv");
    {
        // The inner block closes the file, so the whole table is on disk before the import reads
        // it.
        QFile f(liste);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Cue;Titel\n1;A\n2;B\n");
    }
    cueDateiWaehlen(rohr);
    showCueImportDialog(&u.fenster, u.state, u.einfuegen());
    // Checked straight after the call, before the event loop can bring the worker's result. The
    // notice about reading must therefore already be up when the call returns.
    EXPECT_EQ(u.hinweis(), "„rohr.csv“ wird gelesen …");
    ASSERT_TRUE(test::warteBis([&] { return u.hinweis().startsWith("Fehler beim Lesen: „rohr.csv“: keine gewöhnliche Datei"); }))
        << u.hinweis().toStdString();

    // The refusal of the pipe must leave nothing behind that hinders the next import from the same
    // window.
    cueDateiWaehlen(liste);
    showCueImportDialog(&u.fenster, u.state, u.einfuegen());
    CueImportDialog* d = nullptr;
    // The pointer is assigned inside the condition, so that `d` holds the dialog found as soon as
    // the wait succeeds. It is looked up below the window because `showCueImportDialog` returns
    // before the dialog exists.
    ASSERT_TRUE(test::warteBis([&] { return (d = u.fenster.findChild<CueImportDialog*>()) && d->isVisible(); }));
    d->reject();
}

}  // namespace
}  // namespace kulisso
