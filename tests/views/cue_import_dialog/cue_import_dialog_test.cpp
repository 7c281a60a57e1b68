// The cue import dialog: what it shows of a read file, the choices of department and
// scene, and what it hands to the import.

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "views/cue_import_dialog.h"
#include "views/hinweise.h"
#include "views/kleine_ansichten.h"
#include "views/knoepfe.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// What one call of the import received.
struct Aufruf {
    QList<ImportedCue> cues;
    QString gewerk;
    QString titel;
    std::optional<QString> szene;
};

// A window with a notice host, a state with one production of two scenes, and an
// import that records its calls and reports `ergebnis` cues added.
struct Umgebung {
    QTemporaryDir ordner;
    AppState state{ordner.path()};
    QWidget fenster;
    HinweisHost* host = new HinweisHost(&fenster);
    QList<Aufruf> aufrufe;
    int ergebnis = -1;  // -1: as many as were handed over

    explicit Umgebung(const QString& sprache = QStringLiteral("de")) {
        setzeSprache(sprache);
        Production p;
        p.scenes = {Scene{.title = QStringLiteral("Prolog")}, Scene{.title = QString()}};
        state.productions = {p};
        state.currentProd = p.id;
        fenster.resize(1000, 700);
        fenster.show();
    }
    const Production& prod() { return *state.currentProduction(); }
    CuesEinfuegen einfuegen() {
        return [this](const QList<ImportedCue>& cues, const QString& g, const QString& t,
                      const std::optional<QString>& s) {
            aufrufe.append({cues, g, t, s});
            return ergebnis < 0 ? int(cues.size()) : ergebnis;
        };
    }
    CueImportDialog* zeigen(const QString& name, const QByteArray& bytes) {
        return cueDateiZeigen(&fenster, state, name, bytes, einfuegen());
    }
    QString hinweis() const { return host->karte() ? host->karte()->text() : QString(); }
};

QByteArray datei(const QString& name) {
    QFile f(QStringLiteral(KULISSO_FIXTURES "/cue_import/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The texts of each preview row, in order.
QList<QStringList> zeilen(const CueImportDialog* d) {
    QList<QStringList> aus;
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

QString gewaehlterChip(const CueImportDialog* d) {
    for (const QString& g : gewerkCodes()) {
        auto* chip = d->findChild<QWidget*>(QStringLiteral("cue-import-gewerk-") + g);
        if (chip && chip->property("gewaehlt").toBool()) return g;
    }
    return QString();
}

const QByteArray kUsitt = "Ident 3:0\nCue 1\nText Opening\nUp 5\nDown 3\nCue 2\nUp 2,5\n";

}  // namespace

TEST(CueImportDialog, ConsoleFileShowsFadesAndLighting) {
    Umgebung u;
    CueImportDialog* d = u.zeigen(QStringLiteral("Akt 1.asc"), kUsitt);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("dialog-titel"))->text(), QStringLiteral("Cues aus Pult/Tabelle"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("dialog-untertitel"))->text(),
              QStringLiteral("ETC EOS / USITT-ASCII  ·  2 Cues erkannt  ·  übernommen werden Nummer, Titel und "
                             "Fadezeiten"));
    EXPECT_EQ(d->gewerk(), QStringLiteral("licht"));
    EXPECT_EQ(gewaehlterChip(d), QStringLiteral("licht"));
    EXPECT_EQ(d->findChild<IconKachel*>()->farbe(), gewerkQFarbe(QStringLiteral("licht")));
    EXPECT_EQ(d->importKnopf()->label(), QStringLiteral("2 Cues importieren"));
    EXPECT_EQ(d->szenenName()->text(), QStringLiteral("Import: Akt 1"));
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("cue-import-gewerk-hinweis")), nullptr);
    EXPECT_EQ(kopf(d), (QStringList{"Nr.", "Titel", "Fade"}));
    EXPECT_EQ(zeilen(d), (QList<QStringList>{{"Q1", "Opening", "↑5 ↓3"}, {"Q2", "—", "↑2.5 ↓–"}}));
    d->reject();
}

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
    EXPECT_EQ(z.last(), (QStringList{"A6", "sd", "60:20.6"}));
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("cue-import-vorschau-mehr")), nullptr);
    EXPECT_EQ(d->importKnopf()->label(), QStringLiteral("Import 6 cues"));
    d->reject();
    setzeSprache(QStringLiteral("de"));
}

TEST(CueImportDialog, OwnDepartmentsKeepTheirLettersWhateverTheChip) {
    Umgebung u;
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
    EXPECT_EQ(u.aufrufe[0].cues, parseCueFile(QStringLiteral("liste.csv"), tabelle).cues);
    EXPECT_EQ(u.aufrufe[0].cues[0].gewerk, QStringLiteral("audio"));
}

TEST(CueImportDialog, PreviewShowsEightRowsAndCountsTheRest) {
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
    const QPointer<CueImportDialog> offen(d);
    d->szenenName()->setText(QStringLiteral("  Zweiter Akt  "));
    QTest::mouseClick(d->importKnopf(), Qt::LeftButton);
    ASSERT_EQ(u.aufrufe.size(), 1);
    const Aufruf& a = u.aufrufe[0];
    EXPECT_EQ(a.cues, parseUsittAscii(QString::fromUtf8(kUsitt)));
    EXPECT_EQ(a.gewerk, QStringLiteral("licht"));
    EXPECT_EQ(a.titel, QStringLiteral("Zweiter Akt"));
    EXPECT_EQ(a.szene, std::nullopt);
    EXPECT_EQ(u.hinweis(), QStringLiteral("2 Cues eingelesen."));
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
        EXPECT_FALSE(d->szenenListe()->isVisibleTo(d));
        QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("cue-import-bestehende-szene")), Qt::LeftButton);
        EXPECT_FALSE(d->neueSzene());
        EXPECT_TRUE(d->szenenListe()->isVisibleTo(d));
        EXPECT_FALSE(d->szenenName()->isVisibleTo(d));
        EXPECT_EQ(d->szenenListe()->itemText(0), QStringLiteral("Prolog"));
        EXPECT_EQ(d->szenenListe()->itemText(1), QStringLiteral("(Szene)"));
        const QString erwartet = u.prod().scenes[mitAktueller ? 1 : 0].id;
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
    d->szenenName()->clear();
    d->_import();
    EXPECT_EQ(u.aufrufe[0].titel, QString());
    EXPECT_EQ(u.hinweis(), QStringLiteral("Nichts eingelesen."));
}

TEST(CueImportDialog, FilesWithoutCuesEndInANoticeWithTheHelp) {
    struct Fall {
        const char* name;
        QByteArray bytes;
        QString anfang;
    };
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
        EXPECT_EQ(u.host->anzeigeDauer(), 8000);
        EXPECT_TRUE(u.aufrufe.isEmpty());
    }
}

TEST(CueImportDialog, NothingWithoutAProduction) {
    Umgebung u;
    u.state.productions.clear();
    EXPECT_EQ(u.zeigen(QStringLiteral("x.asc"), kUsitt), nullptr);
    EXPECT_EQ(u.hinweis(), QString());
}

TEST(CueImportDialog, ProposedSceneTitleAndFadeText) {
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
    EXPECT_EQ(_fade(cue(3.0, 2.5)), QStringLiteral("↑3 ↓2.5"));
    EXPECT_EQ(_fade(cue(std::nullopt, 4.0)), QStringLiteral("↑– ↓4"));
    EXPECT_EQ(_fade(cue(std::nullopt, std::nullopt)), QString());
}
