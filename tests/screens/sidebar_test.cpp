// The sidebar: lists that follow the state without losing the selection, the current
// cue followed, the search of all cues, drag data, deletions with their undo notice.

#include "gemeinsam/eingabe.h"
#include "screens/einstellungen/settings_screen.h"
#include "views/programm/tab_tabelle.h"
#include "views/geteilt/shared_production_card.h"
#include "views/geteilt/sync_punkt.h"
#include "shell_hilfe.h"
#include "proben_medien/unter_x.h"

#include "gemeinsam/cues.h"

#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/sidebar/sidebar_zeilen.h"
#include "screens/sidebar/szenen_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "utils/cues/reihenfolge.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QWidgetAction>

#include <functional>
#include <vector>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class SidebarTest : public GestarteteShellTest {
protected:
    void SetUp() override {
        GestarteteShellTest::SetUp();
        if (HasFatalFailure()) return;
        Production& p = *state()->currentProduction();
        p.name = "Woyzeck";
        Scene a;
        a.id = "s1";
        a.title = "Beim Hauptmann";
        a.cues = {einCue("c1", "1", "licht", "Morgen"), einCue("c2", "12", "licht", "Rasur"),
                  einCue("a1", "1", "audio", "Wind")};
        Scene b;
        b.id = "s2";
        b.title = "Freies Feld";
        b.cues = {einCue("c3", "120", "licht", "Abend"), einCue("c4", "2.5", "licht")};
        p.scenes = {a, b};
        state()->activeGewerk = "licht";
        state()->currentCueId.reset();
        state()->_undoAusgangsstand();
        state()->notifyListeners();
    }

    Sidebar* sb() const { return shell()->sidebar(); }

    // A scene without cues yet.
    static Scene szene(const QString& id, const QString& titel) {
        Scene sz;
        sz.id = id;
        sz.title = titel;
        return sz;
    }

    // Confirms the delete question that is open.
    void bestaetigen() {
        QDialog* frage = nullptr;
        ASSERT_TRUE(warteBis([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) frage = d;
            return frage != nullptr;
        }));
        QTest::keyClick(frage, Qt::Key_Return);
        ASSERT_TRUE(warteBis([&] { return !frage->isVisible(); }));
    }

    HinweisKarte* undoKarte(int ms = 30000) {
        HinweisHost* host = HinweisHost::von(sb());
        warteBis([&] { return host->karte() && host->karte()->objectName() == "undo-hinweis"; }, ms);
        return host->karte() && host->karte()->objectName() == "undo-hinweis" ? host->karte() : nullptr;
    }

    bool hatCue(const QString& id) { return szenenOps::findCue(*state(), id).has_value(); }
};

}  // namespace

TEST_F(SidebarTest, ListenFolgenDemZustandOhneDieAuswahlZuVerlieren) {
    sb()->chevronKlick("s1");
    CueZeile* zeile = sb()->cueZeile("c1");
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->nummer(), "Q1");
    // Ordered by number, only the active department.
    EXPECT_EQ(sb()->szenenCueIds("s1"), (QStringList{"c1", "c2"}));

    // Opening the scene made c1 current, highlighted; a Control-click on c2 begins a
    // selection that takes c1 in, so the count is what the list highlights.
    ASSERT_TRUE(zeile->aktuell());
    sb()->cueKlick("s1", "c2", true);
    EXPECT_EQ(sb()->_selectedCues, (QStringList{"c1", "c2"}));
    EXPECT_TRUE(zeile->ausgewaehlt());
    EXPECT_EQ(sb()->auswahlText()->text(), "2 ausgewählt");

    // The state changes: a title, a new scene. Rows are kept, the selection stays.
    Production& p = *state()->currentProduction();
    p.scenes[0].cues[0].title = "Früher Morgen";
    Scene neu;
    neu.id = "s3";
    neu.title = "Stadt";
    p.scenes.append(neu);
    state()->notifyListeners();
    EXPECT_EQ(sb()->cueZeile("c1"), zeile);
    EXPECT_EQ(zeile->titel(), "Früher Morgen");
    EXPECT_EQ(sb()->_selectedCues, (QStringList{"c1", "c2"}));
    EXPECT_TRUE(zeile->ausgewaehlt());
    ASSERT_NE(sb()->szenenKopf("s3"), nullptr);
    EXPECT_EQ(sb()->szenenKopf("s3")->titel(), "Stadt");

    // The department switches: the selection survives, the rows follow.
    szenenOps::setActiveGewerk(*state(), "audio");
    EXPECT_EQ(sb()->szenenCueIds("s1"), (QStringList{"a1"}));
    EXPECT_EQ(sb()->_selectedCues.size(), 2);

    // A plain click empties the selection before it acts.
    sb()->cueKlick("s1", "a1", false);
    EXPECT_TRUE(sb()->_selectedCues.isEmpty());
    EXPECT_FALSE(sb()->auswahlLeiste()->isVisible());
}

TEST_F(SidebarTest, FolgtDemAktuellenCueNurImAktivenGewerk) {
    EXPECT_FALSE(sb()->_expandedScenes.contains("s2"));
    szenenOps::openCue(*state(), "c3");
    EXPECT_TRUE(sb()->_expandedScenes.contains("s2"));
    ASSERT_NE(sb()->cueZeile("c3"), nullptr);
    EXPECT_TRUE(sb()->cueZeile("c3")->aktuell());
    // A cue of another department opens nothing.
    sb()->_expandedScenes.clear();
    szenenOps::openCue(*state(), "a1");
    EXPECT_FALSE(sb()->_expandedScenes.contains("s1"));
}

TEST_F(SidebarTest, AlleCuesNachNummerMitSuche) {
    sb()->setViewTab(1);
    EXPECT_EQ(sb()->_allCueIds(), (QStringList{"c1", "c4", "c2", "c3"}));
    EXPECT_EQ(sb()->suchFeld()->placeholderText(), "Cue suchen (4)…");
    // The title falls back to the scene's.
    EXPECT_EQ(sb()->alleCueZeile("c4")->titel(), "Freies Feld");

    QTest::keyClicks(sb()->suchFeld(), "Q12");
    EXPECT_EQ(sb()->_allCueIds(), (QStringList{"c2", "c3"}));
    EXPECT_EQ(sb()->findChild<QLabel*>("cue-suche-zaehler")->text(), "2/4  ✕");
    sb()->suchFeld()->clear();
    QTest::keyClicks(sb()->suchFeld(), "  ");
    EXPECT_EQ(sb()->_allCueIds().size(), 4);
    sb()->suchFeld()->clear();
    QTest::keyClicks(sb()->suchFeld(), "xyz");
    EXPECT_TRUE(sb()->_allCueIds().isEmpty());
    EXPECT_EQ(sb()->leerText()->text(), "Kein Cue passt zu „xyz“.");
    // The typed text stays while the list rebuilds.
    state()->notifyListeners();
    EXPECT_EQ(sb()->suchFeld()->text(), "xyz");
}

TEST_F(SidebarTest, ZiehDatenVonSzeneUndCue) {
    const Production& p = *state()->currentProduction();
    const QMap<QString, QString> szene = szenenZiehDaten(p.scenes[1]);
    EXPECT_EQ(szene, (QMap<QString, QString>{{"type", "scene"}, {"sceneId", "s2"}, {"title", "Freies Feld"}}));
    const QMap<QString, QString> c = cueZiehDaten(p.scenes[0], p.scenes[0].cues[1]);
    EXPECT_EQ(c, (QMap<QString, QString>{
                     {"type", "cue"}, {"sceneId", "s1"}, {"cueId", "c2"}, {"cueNum", "Q12"}, {"title", "Rasur"}}));
    // Through the drag's data and back.
    for (const auto& daten : {szene, c}) {
        std::unique_ptr<QMimeData> mime(alsMimeDaten(daten));
        EXPECT_TRUE(mime->hasFormat(kZiehTyp));
        EXPECT_EQ(ziehDatenLesen(mime.get()), daten);
    }
    QMimeData fremd;
    fremd.setText("Q12");
    EXPECT_TRUE(ziehDatenLesen(&fremd).isEmpty());
}

TEST_F(SidebarTest, CueLoeschenZeigtRueckgaengigDasGenauDiesenCueZurueckholt) {
    sb()->chevronKlick("s1");
    sb()->_confirmDeleteCue("s1", "c2", "Q12");
    bestaetigen();
    EXPECT_FALSE(hatCue("c2"));
    HinweisKarte* karte = undoKarte();
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(karte->text(), "Cue Q12 gelöscht");
    QTest::mouseClick(karte->aktionKnopf(), Qt::LeftButton);
    EXPECT_TRUE(hatCue("c2"));
    EXPECT_TRUE(hatCue("c1"));
}

// The question before a deletion that the notice's "Rückgängig" takes back says so,
// and calls nothing irreversible, in both languages.
TEST_F(SidebarTest, LoeschFrageSagtDassRueckgaengigGeht) {
    const struct {
        const char* sprache;
        const char* cue;
        const char* szene;
        const char* mehrere;
    } faelle[] = {
        {"de", "Q12 wird gelöscht. Gleich danach nimmst du es mit „Rückgängig“ zurück.",
         "„Freies Feld“ und alle zugehörigen Cues werden gelöscht. Gleich danach nimmst du es mit „Rückgängig“ zurück.",
         "2 ausgewählte Cues werden gelöscht. Gleich danach nimmst du es mit „Rückgängig“ zurück."},
        {"en", "Q12 will be deleted. Right after, “Undo” takes it back.",
         "“Freies Feld” and all associated cues will be deleted. Right after, “Undo” takes it back.",
         "2 selected cues will be deleted. Right after, “Undo” takes it back."},
    };
    const auto nachricht = [] {
        QDialog* frage = nullptr;
        warteBis([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) frage = d;
            return frage != nullptr;
        });
        if (!frage) return QString();
        const QString text = frage->findChild<QLabel*>("loesch-nachricht")->text();
        QTest::mouseClick(frage->findChild<QPushButton*>("abbrechen"), Qt::LeftButton);
        warteBis([&] { return !frage->isVisible(); });
        return text;
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        state()->setAppLocale(QString::fromLatin1(f.sprache));
        sb()->_confirmDeleteCue("s1", "c2", "Q12");
        EXPECT_EQ(nachricht(), QString::fromUtf8(f.cue));
        sb()->_confirmDeleteScene("s2", "Freies Feld");
        EXPECT_EQ(nachricht(), QString::fromUtf8(f.szene));
        sb()->_selectedCues = {"c1", "c2"};
        sb()->_confirmBulkDelete();
        EXPECT_EQ(nachricht(), QString::fromUtf8(f.mehrere));
        sb()->_selectedCues.clear();
    }
    state()->setAppLocale(QStringLiteral("de"));
    EXPECT_TRUE(hatCue("c2"));
}

TEST_F(SidebarTest, NichtsGeloeschtKeinRueckgaengig) {
    // An earlier change that an undo would wrongly take back.
    state()->currentProduction()->scenes[0].title = "Umbenannt";
    state()->_save();
    state()->notifyListeners();
    sb()->_confirmDeleteCue("s1", "gibtsnicht", "Q99");
    bestaetigen();
    EXPECT_EQ(undoKarte(1000), nullptr);  // none comes: a short look
    EXPECT_EQ(state()->currentProduction()->scenes[0].title, "Umbenannt");
}

TEST_F(SidebarTest, RueckgaengigNachEinerWeiterenAenderungNimmtNichtsZurueck) {
    sb()->_confirmDeleteScene("s2", "Freies Feld");
    bestaetigen();
    HinweisKarte* karte = undoKarte();
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(karte->text(), "Szene „Freies Feld“ gelöscht");
    EXPECT_FALSE(hatCue("c3"));
    // Something else changes before the button is pressed.
    state()->currentProduction()->scenes[0].title = "Später geändert";
    state()->_save();
    state()->notifyListeners();
    QTest::mouseClick(karte->aktionKnopf(), Qt::LeftButton);
    EXPECT_FALSE(hatCue("c3"));
    EXPECT_EQ(state()->currentProduction()->scenes[0].title, "Später geändert");
}

TEST_F(SidebarTest, SammelLoeschenUndRueckweg) {
    sb()->_selectedCues = {"c3", "c1", "weg"};
    sb()->_confirmBulkDelete();
    bestaetigen();
    EXPECT_FALSE(hatCue("c1"));
    EXPECT_FALSE(hatCue("c3"));
    EXPECT_TRUE(hatCue("c2"));
    EXPECT_TRUE(sb()->_selectedCues.isEmpty());
    HinweisKarte* karte = undoKarte();
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(karte->text(), "3 Cues gelöscht");
    QTest::mouseClick(karte->aktionKnopf(), Qt::LeftButton);
    EXPECT_TRUE(hatCue("c1") && hatCue("c3"));
}

TEST_F(SidebarTest, BreiteBleibtInIhrenGrenzen) {
    EXPECT_EQ(sb()->breite(), 240);
    sb()->setBreite(50);
    EXPECT_EQ(sb()->breite(), 180);
    sb()->setBreite(900);
    EXPECT_EQ(sb()->breite(), 400);
}

TEST_F(SidebarTest, ExportMenueAlleEintraegeAn) {
    std::unique_ptr<QMenu> menu(sb()->_buildExportMenu());
    QStringList texte, an;
    for (QAction* a : menu->actions()) {
        texte.append(a->text());
        if (a->isEnabled()) an.append(a->data().toString());
    }
    EXPECT_EQ(texte, (QStringList{"Cue-Sheet als PDF", "Produktionsmappe (PDF)", "Show teilen / sichern (.kulisso)",
                                  "Als Tabelle (Excel)"}));
    EXPECT_EQ(an, (QStringList{"pdf", "full", "kulisso", "tabelle"}));
    EXPECT_NE(menu->findChild<QAction*>("export-tabelle"), nullptr);
}

// The two PDF exports: their proposed names (letters outside ASCII and "/" dropped),
// the ending added only to the production folder, real documents and the notices.
TEST_F(SidebarTest, PdfExporteSchreibenCueSheetUndRegiebuch) {
    state()->currentProduction()->name = "Die Zauberflöte 2 / B";
    QTemporaryDir ziel;
    QStringList vorschlaege;
    DateiDialoge dlg;
    dlg.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlaege << a.vorschlag;
        return ziel.filePath(QStringLiteral("datei%1").arg(vorschlaege.size()));
    };
    setDateiDialoge(dlg);
    HinweisHost* host = HinweisHost::von(sb());
    std::unique_ptr<QMenu> menu(sb()->_buildExportMenu());
    menu->findChild<QAction*>("export-pdf")->trigger();
    ASSERT_TRUE(warteBis([&] { return QFile::exists(ziel.filePath("datei1")); }));
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text().startsWith("Cue-Sheet exportiert: "); }));
    host->verbergen();
    menu->findChild<QAction*>("export-full")->trigger();
    ASSERT_TRUE(warteBis([&] { return QFile::exists(ziel.filePath("datei2.pdf")); }));
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text().startsWith("Regiebuch exportiert: "); }));
    host->verbergen();
    dateiDialogeZuruecksetzen();
    EXPECT_EQ(vorschlaege, (QStringList{"CueSheet_Die_Zauberflte_2__B.pdf", "Regiebuch_Die_Zauberflte_2__B.pdf"}));
    QProcess info;
    info.start("pdfinfo", {ziel.filePath("datei2.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains("Regiebuch komplett · Die Zauberflöte 2 / B"));
}

// A click on the text of an export entry (not only its icon or edge) chooses it.
TEST_F(SidebarTest, KlickAufDenTextEinesExportEintrags) {
    QApplication::setActiveWindow(sb()->window());
    const struct {
        const char* name;
        bool loestAus;
    } faelle[] = {{"export-pdf", true}, {"export-full", true}, {"export-kulisso", true}, {"export-tabelle", true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QMenu* menu = sb()->_buildExportMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMenu> offen(menu);
        auto* aktion = menu->findChild<QAction*>(QString::fromLatin1(f.name));
        ASSERT_NE(aktion, nullptr);
        int ausgeloest = 0;
        // The action itself would open the save dialog; here it only counts.
        aktion->disconnect(sb());
        QObject::connect(aktion, &QAction::triggered, [&ausgeloest] { ++ausgeloest; });
        menu->popup(sb()->exportKnopf()->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        auto* eintrag = static_cast<QWidgetAction*>(aktion)->defaultWidget();
        ASSERT_NE(eintrag, nullptr);
        QWidget* text = eintrag->findChild<QLabel*>(QStringLiteral("eintrag-text"));
        ASSERT_NE(text, nullptr);
        // A click in the middle of the text's first line.
        const QPoint ziel = text->mapTo(menu, QPoint(text->width() / 3, text->height() / 4));
        QTest::mouseClick(menu, Qt::LeftButton, {}, ziel);
        EXPECT_EQ(ausgeloest, f.loestAus ? 1 : 0);
        if (f.loestAus) EXPECT_TRUE(warteBis([&] { return offen.isNull() || !offen->isVisible(); }));
        if (offen) offen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// In English the two PDF exports propose English file names.
TEST_F(SidebarTest, PdfExporteSchlagenNamenInDerSpracheVor) {
    state()->currentProduction()->name = "Die Zauberflöte 2 / B";
    QStringList vorschlaege;
    DateiDialoge dlg;
    dlg.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlaege << a.vorschlag;
        return std::nullopt;
    };
    setDateiDialoge(dlg);
    state()->setAppLocale("en");
    std::unique_ptr<QMenu> menu(sb()->_buildExportMenu());
    menu->findChild<QAction*>("export-pdf")->trigger();
    EXPECT_TRUE(warteBis([&] { return vorschlaege.size() == 1; }));
    menu->findChild<QAction*>("export-full")->trigger();
    EXPECT_TRUE(warteBis([&] { return vorschlaege.size() == 2; }));
    dateiDialogeZuruecksetzen();
    state()->setAppLocale("de");
    EXPECT_EQ(vorschlaege, (QStringList{"CueSheet_Die_Zauberflte_2__B.pdf", "Prompt-book_Die_Zauberflte_2__B.pdf"}));
}

// The export's texts in both languages.
TEST_F(SidebarTest, ExportMenueInBeidenSprachen) {
    const QStringList de{"Cue-Sheet als PDF", "Produktionsmappe (PDF)", "Show teilen / sichern (.kulisso)",
                         "Als Tabelle (Excel)"};
    const QStringList en{"Cue sheet as PDF", "Production folder (PDF)", "Share / back up show (.kulisso)",
                         "As a table (Excel)"};
    for (const QString& sprache : {QStringLiteral("de"), QStringLiteral("en")}) {
        state()->setAppLocale(sprache);
        std::unique_ptr<QMenu> menu(sb()->_buildExportMenu());
        QStringList texte;
        for (QAction* a : menu->actions()) texte.append(a->text());
        EXPECT_EQ(texte, sprache == u"de" ? de : en);
        EXPECT_EQ(static_cast<FussKnopf*>(sb()->exportKnopf())->label(), sprache == u"de" ? "Exportieren" : "Export");
        // The production folder's line names its sections, and no cue: it holds none.
        auto* mappe = static_cast<QWidgetAction*>(menu->findChild<QAction*>("export-full"))->defaultWidget();
        const QString beschreibung = mappe->findChild<QLabel*>(QStringLiteral("eintrag-text"))->text();
        EXPECT_TRUE(beschreibung.contains(sprache == u"de" ? QString::fromUtf8("Termine, Besetzung, Grundbühnen, Bühnenbild")
                                                           : QStringLiteral("Schedule, cast, stage layouts, scenery")))
            << beschreibung.toStdString();
        EXPECT_FALSE(beschreibung.contains("Cue", Qt::CaseInsensitive)) << beschreibung.toStdString();
    }
    state()->setAppLocale("de");
}

TEST_F(SidebarTest, BildDerSeitenleiste) {
    sb()->chevronKlick("s1");
    szenenOps::openCue(*state(), "c2");
    QCoreApplication::processEvents();  // the layout of the rows, as the event loop does
    const QImage bild = bildSpeichern(sb(), "seitenleiste");
    EXPECT_EQ(bild.width(), 245 * int(sb()->devicePixelRatio()));
    EXPECT_GE(bild.height(), 600);
    EXPECT_EQ(sb()->findChild<QLabel*>("produktion-name")->property("volltext").toString(), "Woyzeck");
    EXPECT_EQ(sb()->szenenKopf("s2")->titel(), "Freies Feld");
    EXPECT_EQ(sb()->szenenKopf("s1")->anzahl(), 2);
    EXPECT_TRUE(sb()->cueZeile("c2")->aktuell());
    EXPECT_TRUE(sb()->gewerkKnopf("licht")->aktiv());
    EXPECT_EQ(sb()->gewerkKnopf("licht")->toolTip(), "Licht (4 Cues)");
    EXPECT_EQ(sb()->szeneKnopf()->label(), "Szene");
}

// A show of 100 scenes × 50 light cues (and 5 sound cues each), all scenes open: every
// action leaves the rows that stay in view as they were (a field typed into in the
// first scene's header keeps its focus and its text), builds only what the view
// shows, and shows what the state holds.
TEST_F(SidebarTest, FuenftausendCuesJedeAktionBautNurWasSichtbarIst) {
    Production& p = *state()->currentProduction();
    p.scenes.clear();
    for (int s = 0; s < 100; ++s) {
        Scene sz = szene(QStringLiteral("g%1").arg(s), QStringLiteral("Szene %1").arg(s + 1));
        for (int c = 0; c < 50; ++c)
            sz.cues.append(einCue(QStringLiteral("l%1-%2").arg(s).arg(c), QString::number(s * 50 + c + 1), "licht",
                                  QStringLiteral("Stimmung %1").arg(c)));
        for (int c = 0; c < 5; ++c)
            sz.cues.append(einCue(QStringLiteral("a%1-%2").arg(s).arg(c), QString::number(s * 5 + c + 1), "audio"));
        p.scenes.append(sz);
        sb()->_expandedScenes.insert(sz.id);
    }
    state()->_save();
    state()->_undoAusgangsstand();
    state()->notifyListeners();
    QApplication::setActiveWindow(sb()->window());
    ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == sb()->window(); }));

    QPointer<SzenenKopf> kopf = sb()->szenenKopf("g0");
    ASSERT_NE(kopf, nullptr);
    auto* feld = new QLineEdit(kopf);
    feld->setGeometry(40, 2, 60, 20);
    feld->show();
    feld->setFocus();
    QTest::keyClicks(feld, "Notiz");
    ASSERT_TRUE(feld->hasFocus());

    const auto bearbeiten = [this] {
        Cue& c = state()->currentProduction()->scenes[0].cues[1];
        c.status = "fix";
        c.title = "Geändert";
        state()->_save();
        state()->notifyListeners();
    };
    const struct {
        const char* name;
        std::function<void()> aktion;
    } aktionen[] = {
        {"Gewerk Ton", [this] { szenenOps::setActiveGewerk(*state(), "audio"); }},
        {"Gewerk Licht", [this] { szenenOps::setActiveGewerk(*state(), "licht"); }},
        {"Szene schließen", [this] { sb()->chevronKlick("g0"); }},
        {"Szene öffnen", [this] { sb()->chevronKlick("g0"); }},
        {"Cue bearbeiten", bearbeiten},
        {"Cue über die Cue-Operation bearbeiten", [this] {
             CueAenderung a;
             a.status = "final";
             a.title = "Wieder geändert";
             state()->updateCue("g0", "l0-1", a);
         }},
        {"Cue löschen", [this] { szenenOps::deleteCue(*state(), "g0", "l0-2"); }},
        {"Rückgängig", [this] { state()->undo(); }},
    };
    for (const auto& a : aktionen) {
        SCOPED_TRACE(a.name);
        a.aktion();
        QCoreApplication::processEvents();
        // The kept row: the same widget, focus and typed text as they were.
        ASSERT_FALSE(kopf.isNull());
        EXPECT_EQ(sb()->szenenKopf("g0"), kopf.data());
        EXPECT_TRUE(feld->hasFocus());
        EXPECT_EQ(feld->text(), "Notiz");
        // Only a view's worth of rows exists.
        EXPECT_LE(sb()->szenenListe()->gebauteAnzahl(), 60);
        // Every built cue row shows a cue of the active department of its scene, in
        // the order of the state.
        const QStringList gebaut = sb()->szenenListe()->gebauteSchluessel(1);
        EXPECT_FALSE(gebaut.isEmpty());
        for (const QString& id : gebaut) {
            const auto ort = szenenOps::findCue(*state(), id);
            ASSERT_TRUE(ort.has_value()) << id.toStdString();
            EXPECT_EQ(ort->cue->gewerk, state()->activeGewerk);
            EXPECT_EQ(sb()->cueZeile(id)->nummer(), ort->cue->displayNum());
            EXPECT_EQ(sb()->cueZeile(id)->titel(), ort->cue->title.isEmpty() ? "—" : ort->cue->title);
        }
        QStringList erwartet;
        if (sb()->_expandedScenes.contains("g0"))
            for (const Cue* c : szenenOps::gewerkCues(*state(), state()->currentProduction()->scenes[0])) erwartet << c->id;
        EXPECT_EQ(sb()->szenenCueIds("g0"), erwartet);
        EXPECT_EQ(kopf->anzahl(), int(szenenOps::gewerkCues(*state(), state()->currentProduction()->scenes[0]).size()));
    }
    EXPECT_TRUE(hatCue("l0-2")) << "the undo brought the deleted cue back";
}

// Rows that leave the view pass to the rows that come in, shown and rebound: after
// every action, each row in view must stand at its entry's place and show its own
// object (number, title, status, current and selected marks, scene counts), never what
// it showed for the one before.
TEST_F(SidebarTest, WeitergegebeneZeilenZeigenNurIhrenEigenenStand) {
    Production& p = *state()->currentProduction();
    p.scenes.clear();
    for (int s = 0; s < 40; ++s) {
        Scene sz = szene(QStringLiteral("w%1").arg(s), QStringLiteral("Bild %1").arg(s + 1));
        for (int c = 0; c < 25; ++c) {
            Cue cue = einCue(QStringLiteral("w%1-%2").arg(s).arg(c), QString::number(s * 25 + c + 1), "licht",
                             c % 5 == 0 ? QString() : QStringLiteral("Stimmung %1.%2").arg(s + 1).arg(c));
            cue.status = cueStatusWerte()[(s + c) % 4];
            sz.cues.append(cue);
        }
        for (int c = 0; c < 3 + s % 4; ++c)
            sz.cues.append(einCue(QStringLiteral("t%1-%2").arg(s).arg(c), QString::number(s * 10 + c + 1), "audio"));
        // Every third scene has its own mark in the prompt book.
        if (s % 3 == 0) {
            TextbookMarker m;
            m.type = "scene";
            m.sceneId = sz.id;
            p.textbookMarkers.append(m);
        }
        p.scenes.append(sz);
        sb()->_expandedScenes.insert(sz.id);
    }
    state()->_save();
    state()->notifyListeners();
    SichtListe* liste = sb()->szenenListe();
    QScrollBar* leiste = liste->verticalScrollBar();

    const auto inSicht = [&](int art) {
        // The first key of a kind whose row lies wholly in view.
        const int wert = leiste->value();
        for (int i = 0; i < liste->eintraege().size(); ++i) {
            const SichtListe::Eintrag& e = liste->eintraege()[i];
            if (e.art == art && liste->oben(i) >= wert && liste->oben(i) + e.hoehe <= wert + liste->viewport()->height())
                return liste->schluessel(e);
        }
        return QString();
    };
    const auto pruefen = [&] {
        const int wert = leiste->value();
        const int sicht = liste->viewport()->height();
        ASSERT_GT(sicht, 100);
        int geprueft = 0;
        for (int i = 0; i < liste->eintraege().size(); ++i) {
            const SichtListe::Eintrag& e = liste->eintraege()[i];
            if (liste->oben(i) + e.hoehe <= wert || liste->oben(i) >= wert + sicht) continue;
            const QString schluessel = liste->schluessel(e);
            SCOPED_TRACE(schluessel.toStdString());
            QWidget* w = liste->zeile(e.art, schluessel);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->y(), liste->oben(i) - wert);
            EXPECT_EQ(w->height(), e.hoehe);
            ++geprueft;
            if (e.art == 1) {
                auto* z = qobject_cast<CueZeile*>(w);
                ASSERT_NE(z, nullptr);
                EXPECT_EQ(z->cueId(), schluessel);
                const auto ort = szenenOps::findCue(*state(), schluessel);
                ASSERT_TRUE(ort.has_value());
                EXPECT_EQ(ort->cue->gewerk, state()->activeGewerk);
                EXPECT_EQ(z->nummer(), ort->cue->displayNum());
                EXPECT_EQ(z->titel(), ort->cue->title.isEmpty() ? "—" : ort->cue->title);
                EXPECT_EQ(z->chip()->status(), ort->cue->status);
                EXPECT_EQ(z->aktuell(), state()->currentCueId == schluessel);
                EXPECT_EQ(z->ausgewaehlt(), sb()->_selectedCues.contains(schluessel));
            } else if (e.art == 0) {
                auto* k = qobject_cast<SzenenKopf*>(w);
                ASSERT_NE(k, nullptr);
                EXPECT_EQ(k->sceneId(), schluessel);
                Scene* sz = nullptr;
                for (Scene& x : state()->currentProduction()->scenes)
                    if (x.id == schluessel) sz = &x;
                ASSERT_NE(sz, nullptr);
                EXPECT_EQ(k->titel(), sz->title);
                EXPECT_EQ(k->anzahl(), int(szenenOps::gewerkCues(*state(), *sz).size()));
                EXPECT_EQ(k->textbuchFlagge() && k->textbuchFlagge()->isVisible(),
                          hatTextbuchSzenenMarke(*state(), schluessel));
            } else {
                auto* n = qobject_cast<NeuerCueZeile*>(w);
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->sceneId(), schluessel);
            }
        }
        EXPECT_GT(geprueft, 5);
        // No row left over in view from before.
        for (int art = 0; art < 3; ++art)
            for (const QString& k : liste->gebauteSchluessel(art)) {
                QWidget* w = liste->zeile(art, k);
                if (w->isVisible()) EXPECT_GE(liste->indexVon(art, k), 0) << k.toStdString();
            }
    };

    QString szene;
    const struct {
        const char* name;
        std::function<void()> aktion;
    } aktionen[] = {
        {"the top scene closed", [&] { sb()->chevronKlick("w0"); }},
        {"and opened again, its first cue current", [&] { sb()->chevronKlick("w0"); }},
        {"scrolled to the middle", [&] { leiste->setValue(leiste->maximum() / 2); }},
        {"a scene in view closed", [&] {
             szene = inSicht(0);
             ASSERT_FALSE(szene.isEmpty());
             sb()->chevronKlick(szene);
         }},
        {"two cues in view selected", [&] {
             const QString a = inSicht(1);
             ASSERT_FALSE(a.isEmpty());
             const auto ort = szenenOps::findCue(*state(), a);
             sb()->cueKlick(ort->scene->id, a, true);
             const QStringList ids = sb()->szenenCueIds(ort->scene->id);
             sb()->cueKlick(ort->scene->id, ids.last(), true);
         }},
        {"the closed scene opened again", [&] { sb()->chevronKlick(szene); }},
        {"a status in view changed through the cue operation", [&] {
             const QString a = inSicht(1);
             const auto ort = szenenOps::findCue(*state(), a);
             CueAenderung aenderung;
             aenderung.status = ort->cue->status == u"final" ? QStringLiteral("idee") : QStringLiteral("final");
             state()->updateCue(ort->scene->id, a, aenderung);
         }},
        {"department sound", [&] { szenenOps::setActiveGewerk(*state(), "audio"); }},
        {"department light", [&] { szenenOps::setActiveGewerk(*state(), "licht"); }},
        {"a scene above the view closed", [&] { sb()->chevronKlick("w1"); }},
        {"scrolled back to the top", [&] { leiste->setValue(0); }},
    };
    pruefen();
    for (const auto& a : aktionen) {
        SCOPED_TRACE(a.name);
        a.aktion();
        QCoreApplication::processEvents();
        pruefen();
        if (HasFatalFailure()) return;
    }
}

// A scene closed and opened again with its chevron, its first cue current from the
// first opening on (so a later opening changes no selection): each click shows the scene
// as the open scenes say, the rows of the scenes behind it move up and back showing each
// its own cue at its own place, and a click on a row that moved reaches its own cue.
TEST_F(SidebarTest, SzeneZuUndWiederAufZeigtJedesMalIhreZeilen) {
    Production& p = *state()->currentProduction();
    p.scenes.clear();
    for (int s = 0; s < 6; ++s) {
        Scene sz = szene(QStringLiteral("z%1").arg(s), QStringLiteral("Szene %1").arg(s + 1));
        for (int c = 0; c < 30; ++c)
            sz.cues.append(einCue(QStringLiteral("z%1-%2").arg(s).arg(c), QString::number(s * 30 + c + 1), "licht",
                                  QStringLiteral("Stimmung %1.%2").arg(s + 1).arg(c + 1)));
        p.scenes.append(sz);
        sb()->_expandedScenes.insert(sz.id);
    }
    state()->notifyListeners();
    QCoreApplication::processEvents();
    SichtListe* liste = sb()->szenenListe();
    const auto chevronKlicken = [&] {
        SzenenKopf* kopf = sb()->szenenKopf("z0");
        ASSERT_NE(kopf, nullptr);
        QTest::mouseClick(kopf->chevron(), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // The cue rows in view, top to bottom; every row in view stands at its entry's place
    // and shows its own object.
    const auto cuesInSicht = [&] {
        QStringList ids;
        const int wert = liste->verticalScrollBar()->value();
        const int sicht = liste->viewport()->height();
        for (int i = 0; i < liste->eintraege().size(); ++i) {
            const SichtListe::Eintrag& e = liste->eintraege()[i];
            if (liste->oben(i) + e.hoehe <= wert || liste->oben(i) >= wert + sicht) continue;
            const QString schluessel = liste->schluessel(e);
            QWidget* w = liste->zeile(e.art, schluessel);
            EXPECT_NE(w, nullptr) << schluessel.toStdString();
            if (!w) continue;
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->y(), liste->oben(i) - wert) << schluessel.toStdString();
            if (auto* z = qobject_cast<CueZeile*>(w)) {
                EXPECT_EQ(z->cueId(), schluessel);
                const auto ort = szenenOps::findCue(*state(), schluessel);
                EXPECT_TRUE(ort.has_value());
                if (ort) {
                    EXPECT_EQ(z->nummer(), ort->cue->displayNum());
                    EXPECT_EQ(z->titel(), ort->cue->title);
                }
                ids << schluessel;
            } else if (auto* k = qobject_cast<SzenenKopf*>(w)) {
                EXPECT_EQ(k->sceneId(), schluessel);
            }
        }
        return ids;
    };
    for (int runde = 0; runde < 3; ++runde) {
        SCOPED_TRACE(runde);
        chevronKlicken();
        EXPECT_FALSE(sb()->_expandedScenes.contains("z0"));
        EXPECT_TRUE(sb()->szenenCueIds("z0").isEmpty());
        QStringList ids = cuesInSicht();
        ASSERT_GT(ids.size(), 5);
        EXPECT_EQ(ids.first(), "z1-0");
        chevronKlicken();
        EXPECT_EQ(state()->currentCueId, "z0-0");
        EXPECT_EQ(sb()->szenenCueIds("z0").size(), 30);
        ids = cuesInSicht();
        ASSERT_GT(ids.size(), 5);
        EXPECT_EQ(ids.first(), "z0-0");
        if (HasFailure()) return;
    }
    chevronKlicken();
    const QStringList ids = cuesInSicht();
    ASSERT_GT(ids.size(), 5);
    CueZeile* zeile = sb()->cueZeile(ids[3]);
    QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(zeile->width() / 2, zeile->height() / 2));
    EXPECT_EQ(state()->currentCueId, ids[3]);
}

// A cue row paints its number, title and status from a picture it keeps. After every
// change of what it shows (title, status, number, the current cue, the pointer over it)
// it paints as a row made afresh for its cue paints, never what it showed before.
// A scene's header paints its marked background and its count from pictures it keeps:
// opened, made current, hovered and closed again it paints as a fresh header.
TEST_F(SidebarTest, SzenenKopfMaltNachJederAenderungWieEinFrischer) {
    SzenenKopf* k = sb()->szenenKopf("s1");
    ASSERT_NE(k, nullptr);
    const auto wieFrisch = [&](bool offen) {
        QCoreApplication::processEvents();
        const Scene& sz = std::as_const(state()->productions)[0].scenes[0];
        EXPECT_EQ(sz.id, "s1");
        QWidget halter;
        SzenenKopf frisch(sb(), "s1", &halter);
        frisch.auffrischen(sz, 0, offen, k->anzahl());
        frisch.resize(k->size());
        frisch.layout()->activate();
        return k->grab().toImage() == frisch.grab().toImage();
    };
    EXPECT_TRUE(wieFrisch(false));
    sb()->chevronKlick("s1");
    EXPECT_TRUE(wieFrisch(true));
    // Another scene current and this one again: its marked background goes and comes.
    // Hovered while it is not current, its background is another one again.
    for (const char* szene : {"s2", "s1"}) {
        state()->selectScene(szene);
        QCoreApplication::processEvents();
        EXPECT_TRUE(wieFrisch(true)) << szene;
        const QImage vorher = k->grab().toImage();
        QEnterEvent ueber(QPointF(5, 5), k->mapToGlobal(QPointF(5, 5)), k->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(k, &ueber);
        (void)k->grab();
        QEvent weg(QEvent::Leave);
        QCoreApplication::sendEvent(k, &weg);
        EXPECT_EQ(k->grab().toImage(), vorher) << szene;
    }
    // One cue fewer: the count changes.
    state()->deleteCue("s1", "c1");
    QCoreApplication::processEvents();
    k = sb()->szenenKopf("s1");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(wieFrisch(true));
    const QImage ruhend = k->grab().toImage();
    QEnterEvent hinein(QPointF(5, 5), k->mapToGlobal(QPointF(5, 5)), k->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(k, &hinein);
    (void)k->grab();
    QEvent hinaus(QEvent::Leave);
    QCoreApplication::sendEvent(k, &hinaus);
    EXPECT_EQ(k->grab().toImage(), ruhend) << "hovered and away again";
    sb()->chevronKlick("s1");
    k = sb()->szenenKopf("s1");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(wieFrisch(false));
}

// The rows of an opened scene show the sidebar's own ground wherever their parts draw
// nothing (number, title, status, delete button), in both themes: no black box behind them.
TEST_F(SidebarTest, CueZeilenOhneSchwarzeKaesten) {
    for (bool dunkel : {true, false}) {
        SCOPED_TRACE(dunkel ? "dunkel" : "hell");
        if (state()->darkMode != dunkel) state()->toggleTheme();
        ASSERT_TRUE(warteBis([&] { return AppTheme::aktuell().dunkel == dunkel; }));
        QCoreApplication::processEvents();
        if (!sb()->_expandedScenes.contains("s1")) sb()->chevronKlick("s1");
        QCoreApplication::processEvents();
        CueZeile* z = sb()->cueZeile("c2");
        ASSERT_NE(z, nullptr);
        QWidget* fenster = sb();
        const QImage bild = fenster->grab().toImage();
        const QPoint ecke = z->mapTo(fenster, QPoint(z->width() - 3, 1));
        const QColor grund = bild.pixelColor(ecke);
        int teile = 0;
        for (QWidget* t : z->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!t->geometry().intersects(z->rect()) || t->width() < 4) continue;
            ++teile;
            EXPECT_EQ(bild.pixelColor(t->mapTo(fenster, QPoint(1, 1))), grund) << t->metaObject()->className();
        }
        EXPECT_GE(teile, 3);
    }
}

TEST_F(SidebarTest, CueZeileMaltNachJederAenderungWieEineFrische) {
    sb()->chevronKlick("s1");
    QCoreApplication::processEvents();
    CueZeile* z = sb()->cueZeile("c2");
    ASSERT_NE(z, nullptr);
    const auto wieFrisch = [&] {
        QCoreApplication::processEvents();
        const auto ort = szenenOps::findCue(*state(), "c2");
        QWidget halter;
        CueZeile frisch(sb(), "c2", &halter);
        frisch.auffrischen(*ort->scene, *ort->cue);
        frisch.resize(z->size());
        frisch.layout()->activate();
        return z->grab().toImage() == frisch.grab().toImage();
    };
    const QImage anfangs = z->grab().toImage();
    EXPECT_TRUE(wieFrisch());
    const auto aendern = [&](CueAenderung a) {
        state()->updateCue("s1", "c2", a);
        return wieFrisch();
    };
    CueAenderung titel;
    titel.title = "Rasur am Morgen";
    EXPECT_TRUE(aendern(titel));
    CueAenderung status;
    status.status = "final";
    EXPECT_TRUE(aendern(status));
    CueAenderung nummer;
    nummer.cueNum = "12.5";
    EXPECT_TRUE(aendern(nummer));
    EXPECT_NE(z->grab().toImage(), anfangs);
    // Its parts are not widgets of their own for assistive tools: the row names them.
    EXPECT_EQ(z->accessibleName(), "Q12.5 Rasur am Morgen final");
    szenenOps::openCue(*state(), "c2");
    QCoreApplication::processEvents();
    EXPECT_TRUE(z->aktuell());
    EXPECT_TRUE(wieFrisch());
    szenenOps::openCue(*state(), "c1");
    titel.title = "Rasur";
    nummer.cueNum = "12";
    for (const CueAenderung& a : {titel, nummer}) state()->updateCue("s1", "c2", a);
    QCoreApplication::processEvents();
    // The pointer over it and away again.
    const QImage ruhend = z->grab().toImage();
    QEnterEvent hinein(QPointF(5, 5), z->mapToGlobal(QPointF(5, 5)), z->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(z, &hinein);
    EXPECT_NE(z->grab().toImage(), ruhend);
    QEvent hinaus(QEvent::Leave);
    QCoreApplication::sendEvent(z, &hinaus);
    EXPECT_EQ(z->grab().toImage(), ruhend);
    // The delete button at rest is a part of the picture; hovered, it paints itself (and
    // the picture no longer holds it at rest), then rests again.
    DeleteButton* loeschen = z->loeschen();
    const QPointF mitte = QRectF(loeschen->rect()).center();
    QEnterEvent aufKnopf(mitte, loeschen->mapToGlobal(mitte), loeschen->mapToGlobal(mitte));
    QCoreApplication::sendEvent(loeschen, &aufKnopf);
    ASSERT_FALSE(loeschen->ruht());
    const QImage knopfHover = z->grab().toImage();
    EXPECT_NE(knopfHover, ruhend);
    QWidget halter;
    auto* allein = new DeleteButton([] {}, {}, 14, &halter);
    allein->resize(loeschen->size());
    QCoreApplication::sendEvent(allein, &aufKnopf);
    EXPECT_EQ(knopfHover.copy(QRect(loeschen->pos() * knopfHover.devicePixelRatio(),
                                    loeschen->size() * knopfHover.devicePixelRatio())),
              allein->grab().toImage())
        << "the hovered button over a picture without its resting look";
    QCoreApplication::sendEvent(loeschen, &hinaus);
    EXPECT_EQ(z->grab().toImage(), ruhend);
}

// A department switch swaps the rows in view (the light cues of the open scene for the
// headers of the scenes below it and back). Once both views have been shown, the rows
// that come back are the ones that left, showing what they showed: a switch lays out no
// row again but the header whose count changed, changes the enabled state of no part of
// a row, and the list's view is painted as one area rather than row by row.
TEST_F(SidebarTest, GewerkWechselNimmtDieZeilenVonVorhinWieder) {
    Production& p = *state()->currentProduction();
    p.scenes.clear();
    for (int s = 0; s < 40; ++s) {
        Scene sz = szene(QStringLiteral("g%1").arg(s), QStringLiteral("Szene %1").arg(s + 1));
        for (int c = 0; c < (s == 0 ? 30 : 2); ++c)
            sz.cues.append(einCue(QStringLiteral("l%1-%2").arg(s).arg(c), QString::number(s * 50 + c + 1), "licht"));
        p.scenes.append(sz);
    }
    sb()->_expandedScenes = {"g0"};
    state()->notifyListeners();
    QWidget* sicht = sb()->szenenListe()->viewport();

    struct Zaehler : QObject {
        QWidget* sicht = nullptr;
        int auslegen = 0;
        int freigaben = 0;
        QList<QRegion> gemalt;
        // The header or cue row a widget belongs to.
        QWidget* zeileVon(QObject* o) const {
            for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
                if (w->parentWidget() == sicht)
                    return qobject_cast<SzenenKopf*>(w) || qobject_cast<CueZeile*>(w) ? w : nullptr;
            return nullptr;
        }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o == sicht) gemalt.append(static_cast<QPaintEvent*>(e)->region());
            if (e->type() == QEvent::EnabledChange && zeileVon(o)) ++freigaben;
            if (e->type() == QEvent::LayoutRequest && zeileVon(o) == o) {
                auto* kopf = qobject_cast<SzenenKopf*>(o);
                if (!kopf || kopf->sceneId() != u"g0") ++auslegen;
            }
            return false;
        }
    } zaehler;
    zaehler.sicht = sicht;
    const auto wechseln = [&](const char* gewerk) {
        zaehler.gemalt.clear();
        szenenOps::setActiveGewerk(*state(), gewerk);
        return warteBis([&] { return !zaehler.gemalt.isEmpty(); });
    };
    QCoreApplication::instance()->installEventFilter(&zaehler);
    for (const char* gewerk : {"audio", "licht", "audio", "licht"}) ASSERT_TRUE(wechseln(gewerk));
    ASSERT_NE(sb()->cueZeile("l0-0"), nullptr);
    for (const char* gewerk : {"audio", "licht"}) {
        SCOPED_TRACE(gewerk);
        zaehler.auslegen = zaehler.freigaben = 0;
        ASSERT_TRUE(wechseln(gewerk));
        QCoreApplication::processEvents();
        EXPECT_EQ(sb()->szenenKopf("g5") != nullptr, QByteArray(gewerk) == "audio");
        EXPECT_EQ(zaehler.auslegen, 0);
        EXPECT_EQ(zaehler.freigaben, 0);
        EXPECT_EQ(zaehler.gemalt.first().rectCount(), 1);
        EXPECT_EQ(zaehler.gemalt.first().boundingRect(), sicht->rect());
    }
    QCoreApplication::instance()->removeEventFilter(&zaehler);
}

// The entries of a department are kept while another shows, and taken again on the
// switch back: whatever changed meanwhile (a number, a cue added or moved to the other
// department, a scene opened, closed or added) the list then shows the cues a fresh
// build shows, in number order, and every header its count, in both departments.
TEST_F(SidebarTest, GewerkWechselZeigtWasSichInzwischenGeaendertHat) {
    sb()->_expandedScenes = {"s1", "s2"};
    sb()->neuAufbauen();
    const auto nummer = [](const char* n) {
        CueAenderung a;
        a.cueNum = QString::fromUtf8(n);
        return a;
    };
    const auto pruefen = [this] {
        for (Scene& sz : state()->currentProduction()->scenes) {
            QStringList erwartet;
            for (const Cue* c : szenenOps::gewerkCues(*state(), sz)) erwartet << c->id;
            const bool offen = sb()->_expandedScenes.contains(sz.id);
            EXPECT_EQ(sb()->szenenCueIds(sz.id), offen ? erwartet : QStringList()) << sz.id.toStdString();
            ASSERT_NE(sb()->szenenKopf(sz.id), nullptr) << sz.id.toStdString();
            EXPECT_EQ(sb()->szenenKopf(sz.id)->anzahl(), erwartet.size()) << sz.id.toStdString();
        }
    };
    // Each change is made while `waehrend` shows, the other department's entries kept.
    const struct {
        const char* name;
        const char* waehrend;
        std::function<void()> aendern;
    } faelle[] = {
        {"a light number, so the order changes", "audio", [&] { state()->updateCue("s1", "c2", nummer("0.5")); }},
        {"a light cue added", "audio", [&] { state()->addCue("s2", QString("licht"), QString("Neu"), QString("0.1")); }},
        {"a scene closed", "audio", [&] { sb()->chevronKlick("s2"); }},
        {"the scene opened again", "licht", [&] { sb()->chevronKlick("s2"); }},
        {"a scene added", "audio", [&] {
             Scene neu = szene("s3", "Wirtshaus");
             neu.cues = {einCue("c8", "300", "licht"), einCue("a8", "7", "audio")};
             state()->currentProduction()->scenes.append(neu);
             state()->notifyListeners();
             sb()->chevronKlick("s3");
         }},
        {"a sound number, set directly, then notified", "licht", [&] {
             szenenOps::findCue(*state(), "a1")->cue->num = "0.7";
             state()->notifyListeners();
         }},
        {"a light cue moved to sound", "audio", [&] {
             szenenOps::findCue(*state(), "c4")->cue->gewerk = "audio";
             state()->notifyListeners();
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString waehrend = QString::fromUtf8(f.waehrend);
        const QString andere = waehrend == u"audio" ? QStringLiteral("licht") : QStringLiteral("audio");
        szenenOps::setActiveGewerk(*state(), andere);
        QCoreApplication::processEvents();
        szenenOps::setActiveGewerk(*state(), waehrend);
        QCoreApplication::processEvents();
        f.aendern();
        QCoreApplication::processEvents();
        for (const QString& gewerk : {andere, waehrend, andere}) {
            SCOPED_TRACE(gewerk.toStdString());
            szenenOps::setActiveGewerk(*state(), gewerk);
            QCoreApplication::processEvents();
            pruefen();
        }
    }
}

// A department switch gives every header in view another count and icon. A header is
// laid out again only where its count's badge changes its width (a count of more
// digits); the badge names the count it shows.
TEST_F(SidebarTest, GewerkWechselLegtKoepfeNurBeiAndererBreiteNeuAus) {
    Production& p = *state()->currentProduction();
    p.scenes.clear();
    for (int s = 0; s < 6; ++s) {
        Scene sz = szene(QStringLiteral("k%1").arg(s), QStringLiteral("Szene %1").arg(s + 1));
        for (int c = 0; c < 2; ++c)
            sz.cues.append(einCue(QStringLiteral("l%1-%2").arg(s).arg(c), QString::number(s * 50 + c + 1), "licht"));
        // The last scene: ten sound cues against two light ones.
        for (int c = 0; c < (s == 5 ? 10 : 1); ++c)
            sz.cues.append(einCue(QStringLiteral("a%1-%2").arg(s).arg(c), QString::number(s * 50 + c + 20), "audio"));
        p.scenes.append(sz);
    }
    sb()->_expandedScenes.clear();
    state()->notifyListeners();
    QCoreApplication::processEvents();

    struct Zaehler : QObject {
        QHash<QString, int> auslegen;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::LayoutRequest)
                if (auto* kopf = qobject_cast<SzenenKopf*>(o)) ++auslegen[kopf->sceneId()];
            return false;
        }
    } zaehler;
    QCoreApplication::instance()->installEventFilter(&zaehler);
    szenenOps::setActiveGewerk(*state(), "audio");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&zaehler);

    for (int s = 0; s < 6; ++s) {
        const QString id = QStringLiteral("k%1").arg(s);
        SCOPED_TRACE(id.toStdString());
        SzenenKopf* kopf = sb()->szenenKopf(id);
        ASSERT_NE(kopf, nullptr);
        EXPECT_EQ(kopf->anzahl(), s == 5 ? 10 : 1);
        EXPECT_EQ(kopf->statusMarke()->accessibleName(), QString::number(kopf->anzahl()));
        EXPECT_EQ(zaehler.auslegen.value(id) > 0, s == 5);
    }
    // The wider badge took its width from the title, as a layout of the header gives it.
    QToolButton* breit = sb()->szenenKopf("k5")->statusMarke();
    QToolButton* schmal = sb()->szenenKopf("k0")->statusMarke();
    EXPECT_GT(breit->width(), schmal->width());
    EXPECT_EQ(breit->width(), breit->sizeHint().width());
    EXPECT_EQ(breit->geometry().right(), schmal->geometry().right());
}

// The table export in both languages: the save dialog's title and file kind, and the
// notice with the written path.
TEST_F(SidebarTest, TabellenExportInBeidenSprachen) {
    QTemporaryDir ziel;
    ASSERT_TRUE(ziel.isValid());
    const struct {
        const char* sprache;
        const char* titel;
        const char* art;
        const char* hinweis;
    } faelle[] = {
        {"de", "Als Tabelle (Excel)", "Excel-Tabelle (*.xlsx)", "Tabelle gespeichert: "},
        {"en", "As a table (Excel)", "Excel workbook (*.xlsx)", "Table saved: "},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        state()->setAppLocale(f.sprache);
        const QString pfad = ziel.path() + QStringLiteral("/liste-") + f.sprache;
        QString titel, art;
        // The save dialog is modal: answer it when it comes up.
        QTimer antwort;
        QObject::connect(&antwort, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            antwort.stop();
            titel = d->windowTitle();
            art = d->selectedNameFilter();
            imDateiDialogWaehlen(d, pfad);
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        });
        antwort.start(20);
        std::unique_ptr<QMenu> menu(sb()->_buildExportMenu());
        menu->findChild<QAction*>("export-tabelle")->trigger();
        EXPECT_EQ(titel, QString::fromUtf8(f.titel));
        EXPECT_EQ(art, QString::fromUtf8(f.art));
        // Without an ending typed, ".xlsx" is added.
        EXPECT_TRUE(QFile::exists(pfad + ".xlsx")) << QDir(ziel.path()).entryList().join(',').toStdString();
        HinweisHost* host = HinweisHost::von(sb());
        ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text().startsWith(QString::fromUtf8(f.hinweis)); }))
            << (host->karte() ? host->karte()->text().toStdString() : "");
        host->verbergen();
    }
    state()->setAppLocale("de");
}

namespace kulisso::test {
namespace {

// The sync dot stands in the header only while the production is linked; the settings
// tab holds the shared-production section with its card.
TEST_F(SidebarTest, SyncPunktUndGeteiltAufDerEinstellungsseite) {
    SyncPunkt* punkt = sb()->syncPunkt();
    ASSERT_NE(punkt, nullptr);
    EXPECT_FALSE(punkt->isVisibleTo(sb()));
    QTemporaryDir nas;
    state()->setSharedAutoSync(false);
    state()->linkShared(state()->currentProd, nas.filePath(QStringLiteral("Show.kulisso")), QStringLiteral("licht"));
    ASSERT_TRUE(warteBis([&] { return punkt->isVisibleTo(sb()); }));
    ASSERT_TRUE(punkt->anzeige().has_value());
    EXPECT_EQ(punkt->anzeige()->tooltip, QStringLiteral("Auto-Sync aus, manuell speichern oder laden"));
    // A notice of the status alone, as the sync sends it, reaches the sync point.
    state()->sharedRoleConflict = GeteiltRollenKonflikt{QStringLiteral("Licht"), QStringLiteral("Pult-PC"), 3};
    state()->aendern(Aenderung::Zustand);
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return punkt->anzeige() && punkt->anzeige()->ring; }));
    state()->unlinkShared(state()->currentProd);
    ASSERT_TRUE(warteBis([&] { return !punkt->isVisibleTo(sb()); }));

    // The settings hold the shared-production section in "Produktionen & Daten".
    auto* seite = qobject_cast<SettingsScreen*>(shell()->seite(tabs::einstellungen));
    ASSERT_NE(seite, nullptr);
    seite->kategorieWaehlen(QStringLiteral("shows"));
    ASSERT_NE(seite->seite(), nullptr);
    EXPECT_NE(seite->seite()->findChild<SharedProductionCard*>(), nullptr);
    EXPECT_NE(seite->seite()->findChild<QWidget*>(QStringLiteral("geteilt-oeffnen")), nullptr);
}

}  // namespace
}  // namespace kulisso::test
// The lists keep what they worked out from the cue numbers only while the data stays:
// every way a number or department changes re-sorts them, and a change of only the
// selection leaves the state's data count as it was.
TEST_F(SidebarTest, ListenFolgenJederDatenaenderungNichtNurDerAuswahl) {
    sb()->_expandedScenes = {"s1", "s2"};
    sb()->neuAufbauen();
    const auto cueVon = [this](const char* id) -> Cue& { return *szenenOps::findCue(*state(), id)->cue; };
    const struct {
        const char* name;
        std::function<void()> aendern;
    } faelle[] = {
        {"number set, then notified", [&] {
             cueVon("c2").num = "0.5";
             state()->notifyListeners();
         }},
        {"number saved, then only a cue opened", [&] {
             cueVon("c2").num = "99";
             state()->_save();
             state()->openCue("c1");
         }},
        {"department changed, then notified", [&] {
             cueVon("c1").gewerk = "audio";
             state()->notifyListeners();
         }},
        {"cue added, then a scene opened", [&] {
             state()->currentProduction()->scenes[1].cues.append(einCue("c9", "0.1", "licht"));
             state()->_save();
             sb()->chevronKlick("s2");
             sb()->chevronKlick("s2");
         }},
        {"undo", [&] { state()->undo(); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.aendern();
        QCoreApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            const Scene& sz = state()->currentProduction()->scenes[i];
            QStringList erwartet;
            for (const Cue* c : szenenOps::gewerkCues(*state(), const_cast<Scene&>(sz))) erwartet << c->id;
            EXPECT_EQ(sb()->szenenCueIds(sz.id), erwartet) << sz.id.toStdString();
            EXPECT_EQ(sb()->szenenKopf(sz.id)->anzahl(), erwartet.size()) << sz.id.toStdString();
        }
    }

    // Only the selection: the data count stays.
    const quint64 stand = state()->datenStand();
    state()->openCue("c3");
    state()->toggleCue("c3");
    state()->selectScene("s2");
    state()->openSceneFirstCue("s1");
    szenenOps::setActiveGewerk(*state(), "audio");
    szenenOps::closeCue(*state());
    EXPECT_EQ(state()->datenStand(), stand);
    state()->notifyListeners();
    EXPECT_GT(state()->datenStand(), stand);
}

// Cue operations tell which scenes they changed, and the sidebar then looks only at
// those; any other change makes it look at every scene. Either way, the scene list,
// the header counts, the department counts and the all-cues order follow the state,
// also when changes of both kinds come together while the sidebar is hidden.
TEST_F(SidebarTest, ListenFolgenGezaehltenUndAnderenAenderungen) {
    sb()->_expandedScenes = {"s1", "s2"};
    sb()->neuAufbauen();
    const auto cueVon = [this](const char* id) -> Cue& { return *szenenOps::findCue(*state(), id)->cue; };
    const auto nummer = [](const char* n) {
        CueAenderung a;
        a.cueNum = QString::fromUtf8(n);
        return a;
    };
    const struct {
        const char* name;
        std::function<void()> aendern;
    } faelle[] = {
        {"number through the cue operation", [&] { state()->updateCue("s2", "c3", nummer("0.2")); }},
        {"status through the cue operation", [&] {
             CueAenderung a;
             a.status = "fix";
             state()->updateCue("s1", "c2", a);
         }},
        {"cue added", [&] { state()->addCue("s1", QString("licht"), QString("Neu"), QString("0.5")); }},
        {"cue copied to the other scene", [&] { state()->copyCueToScene("s1", "c2", "s2", "0.1"); }},
        {"cue deleted", [&] { state()->deleteCue("s1", "c1"); }},
        {"status of a scene", [&] { state()->setStatusForScene("s2", "final"); }},
        {"cues imported into a scene", [&] {
             state()->importCues({ImportedCue{.number = "0.05", .label = "Eins"}, ImportedCue{.number = "", .label = "Zwei"}},
                                 "licht", QString(), QString("s2"));
         }},
        {"cues made in bulk", [&] { state()->addCuesBulk(2, "s1"); }},
        {"hidden: a number set directly, then a cue operation elsewhere", [&] {
             sb()->hide();
             cueVon("c4").num = "0.01";
             state()->notifyListeners();
             state()->updateCue("s1", "c2", nummer("0.3"));
             sb()->show();
         }},
        {"undo", [&] { state()->undo(); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.aendern();
        QCoreApplication::processEvents();
        ASSERT_TRUE(sb()->isVisible());
        sb()->setViewTab(0);
        Production& p = *state()->currentProduction();
        int licht = 0;
        QList<const Cue*> alle;
        for (Scene& sz : p.scenes) {
            QStringList erwartet;
            for (const Cue* c : szenenOps::gewerkCues(*state(), sz)) erwartet << c->id;
            EXPECT_EQ(sb()->szenenCueIds(sz.id), erwartet) << sz.id.toStdString();
            ASSERT_NE(sb()->szenenKopf(sz.id), nullptr);
            EXPECT_EQ(sb()->szenenKopf(sz.id)->anzahl(), erwartet.size()) << sz.id.toStdString();
            for (const Cue& c : sz.cues)
                if (c.gewerk == u"licht") {
                    ++licht;
                    alle << &c;
                }
        }
        EXPECT_TRUE(sb()->gewerkKnopf("licht")->toolTip().contains(QStringLiteral("(%1 ").arg(licht)))
            << sb()->gewerkKnopf("licht")->toolTip().toStdString();
        sb()->setViewTab(1);
        QStringList alleErwartet;
        for (const Cue* c : nachNummer(alle, [](const Cue* c) { return c->num; })) alleErwartet << c->id;
        EXPECT_EQ(sb()->_allCueIds(), alleErwartet);
    }
}

// A number is never shown cut: every number a row shows in view is the stored number
// whole, for numbers of one to six characters, after they are typed, renumbered, read
// in anew, scrolled to and after a department switch, in the scene list and in the list
// of all cues. (The width of a number is its text's advance rounded up; rounded to the
// nearest pixel it was often a fraction too narrow and showed "…".) What a row shows is
// the text it paints at its width (`nummerGezeigt`), whatever the fonts measure.
TEST_F(SidebarTest, NummernZeigenSichGanz) {
    // On the offscreen platform and once more on a real X server with its fonts.
    if (!imKind()) {
        imKindAusfuehren();
        if (HasFailure()) return;
    }
    QStringList nummern;
    for (int i = 1; i <= 40; ++i) nummern << QString::number(i);
    nummern << "2.5" << "13.5" << "101" << "118" << "173" << "997" << "12.5" << "500" << "1000" << "2.25" << "10.5"
            << "99999" << "123456" << "7.125";
    Production& p = *state()->currentProduction();
    // Every row with all it can show: a prompt-book mark, a time mark, the anchor of a
    // sound cue, the status chips in turn, and a long title.
    const auto setzen = [&](int versatz) {
        Scene s;
        s.id = "s1";
        s.title = "Beim Hauptmann";
        p.textbookMarkers.clear();
        p.timeMarkers.clear();
        p.timePlan.clear();
        for (int i = 0; i < nummern.size(); ++i) {
            const QString n = nummern[(i + versatz) % nummern.size()];
            for (const QString& gewerk : {QStringLiteral("licht"), QStringLiteral("audio")}) {
                Cue c = einCue(QStringLiteral("%1%2").arg(gewerk.left(1)).arg(i), n, gewerk, "Langsames Abendlicht im Hof");
                c.status = cueStatusWerte()[i % cueStatusWerte().size()];
                TextbookMarker tb;
                tb.type = "cue";
                tb.cueId = c.id;
                tb.sceneId = s.id;
                p.textbookMarkers << tb;
                TimeMarker zeit;
                zeit.cueId = c.id;
                zeit.timestampMs = 1000 * i;
                p.timeMarkers << zeit;
                TimelineEntry anker;
                anker.type = "audio";
                anker.cueId = c.id;
                p.timePlan << anker;
                s.cues << c;
            }
        }
        p.scenes = {s};
        state()->notifyListeners();
        QCoreApplication::processEvents();
    };
    // Each number shown is whole, and the row's delete button keeps its room inside it.
    const auto pruefen = [&](const QString& wann) {
        const std::string w = wann.toStdString();
        int gesehen = 0;
        for (const Cue& c : p.scenes[0].cues) {
            if (c.gewerk != state()->activeGewerk) continue;
            if (CueZeile* z = sb()->cueZeile(c.id); z && z->isVisible()) {
                ++gesehen;
                EXPECT_EQ(z->nummer(), c.displayNum()) << w;
                EXPECT_EQ(z->nummerGezeigt(), c.displayNum()) << w;
                for (auto* knopf : z->findChildren<DeleteButton*>())
                    EXPECT_TRUE(z->rect().contains(knopf->geometry())) << w << " " << c.displayNum().toStdString();
            }
            if (AlleCueZeile* z = sb()->alleCueZeile(c.id); z && z->isVisible()) {
                ++gesehen;
                EXPECT_EQ(z->nummer(), c.displayNum()) << w;
                EXPECT_EQ(z->nummerGezeigt(), c.displayNum()) << w;
            }
        }
        EXPECT_GT(gesehen, 5) << w;
    };
    for (const char* sprache : {"de", "en"})
        for (const double breite : {Sidebar::kBreiteMin, Sidebar::kBreiteStart, Sidebar::kBreiteMax}) {
            const QString wo = QStringLiteral("%1, %2 px: ").arg(QLatin1String(sprache)).arg(breite);
            state()->setAppLocale(QString::fromLatin1(sprache));
            szenenOps::setActiveGewerk(*state(), "licht");
            sb()->setViewTab(0);
            sb()->setBreite(breite);
            setzen(0);
            if (!sb()->_expandedScenes.contains("s1")) sb()->chevronKlick("s1");
            QCoreApplication::processEvents();
            pruefen(wo + "getippt");
            setzen(7);
            pruefen(wo + "umnummeriert");
            szenenOps::setActiveGewerk(*state(), "audio");
            QCoreApplication::processEvents();
            pruefen(wo + "Gewerk gewechselt");
            setzen(3);
            pruefen(wo + "neu eingelesen");
            sb()->setViewTab(1);
            QCoreApplication::processEvents();
            pruefen(wo + "alle Cues");
            for (SichtListe* liste : {sb()->alleCuesListe(), sb()->szenenListe()}) {
                sb()->setViewTab(liste == sb()->alleCuesListe() ? 1 : 0);
                liste->verticalScrollBar()->setValue(liste->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
                pruefen(wo + "gerollt");
                liste->verticalScrollBar()->setValue(0);
            }
        }
}

// A row text keeps its shaped and cut line between paints: after every change (a
// rename, another width, font, colour or alignment) it shows and measures exactly as a
// text made afresh with the same properties, for a title (any width) and a number
// (as wide as its text).
TEST(SidebarMalText, ZeigtNachJederAenderungWasEinFrischerTextZeigt) {
    struct Stand {
        QString text = QStringLiteral("Stimmung 12");
        int breite = 120;
        QFont schrift = kulisso::schrift(12);
        QColor farbe = QColor(0x20, 0x30, 0x40);
        Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter;
        QColor hintergrund = Qt::transparent;
    };
    const std::vector<std::pair<const char*, std::function<void(Stand&)>>> schritte = {
        {"Anfang", [](Stand&) {}},
        {"Umbenannt, gekürzt", [](Stand& s) { s.text = QStringLiteral("Zuspielung mit einem sehr langen Titel"); }},
        {"Schmaler", [](Stand& s) { s.breite = 60; }},
        {"Fett", [](Stand& s) { s.schrift = kulisso::schrift(13, QFont::Bold); }},
        {"Breiter, ganz", [](Stand& s) { s.breite = 320; }},
        {"Andere Farbe", [](Stand& s) { s.farbe = QColor(0xE0, 0x40, 0x20); }},
        {"Zurück umbenannt", [](Stand& s) { s.text = QStringLiteral("Stimmung 12"); }},
        {"Mittig", [](Stand& s) { s.ausrichtung = Qt::AlignCenter; }},
        {"Im Kasten", [](Stand& s) { s.hintergrund = QColor(0x20, 0x60, 0xC0, 40); }},
        {"Ohne Kasten", [](Stand& s) { s.hintergrund = Qt::transparent; }},
        {"Leer", [](Stand& s) { s.text.clear(); }},
    };
    for (const QSizePolicy::Policy politik : {QSizePolicy::Ignored, QSizePolicy::Fixed}) {
        QWidget fenster;
        fenster.resize(400, 40);
        auto* alt = new MalText(12, QFont::Normal, &fenster);
        alt->setSizePolicy(politik, QSizePolicy::Preferred);
        fenster.show();
        Stand s;
        for (const auto& [name, schritt] : schritte) {
            schritt(s);
            const auto setzen = [&](MalText* t) {
                t->setText(s.text);
                t->setSchrift(s.schrift);
                t->setFarbe(s.farbe);
                t->setAlignment(s.ausrichtung);
                t->setHintergrund(s.hintergrund);
                t->setGeometry(0, 0, s.breite, 22);
            };
            setzen(alt);
            // Painted once in this state before the comparison, as the list repaints.
            (void)alt->grab();
            auto* frisch = new MalText(12, QFont::Normal, &fenster);
            frisch->setSizePolicy(politik, QSizePolicy::Preferred);
            setzen(frisch);
            frisch->show();
            EXPECT_EQ(alt->sizeHint(), frisch->sizeHint()) << name << " " << politik;
            EXPECT_EQ(alt->grab().toImage(), frisch->grab().toImage()) << name << " " << politik;
            delete frisch;
        }
    }
}
