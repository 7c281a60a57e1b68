// The sidebar: lists that follow the state without losing the selection, the current
// cue followed, the search of all cues, drag data, deletions with their undo notice.

#include "shell_hilfe.h"

#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/sidebar/sidebar_zeilen.h"
#include "screens/sidebar/szenen_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "views/hinweise.h"
#include "views/knoepfe.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

using namespace kulisso;
using namespace kulisso::test;

namespace {

Cue cue(const QString& id, const QString& num, const QString& gewerk, const QString& titel = {}) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = titel;
    return c;
}

class SidebarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        starten();
        ASSERT_NE(shell(), nullptr);
        Production& p = *state()->currentProduction();
        p.name = "Woyzeck";
        Scene a;
        a.id = "s1";
        a.title = "Beim Hauptmann";
        a.cues = {cue("c1", "1", "licht", "Morgen"), cue("c2", "12", "licht", "Rasur"), cue("a1", "1", "audio", "Wind")};
        Scene b;
        b.id = "s2";
        b.title = "Freies Feld";
        b.cues = {cue("c3", "120", "licht", "Abend"), cue("c4", "2.5", "licht")};
        p.scenes = {a, b};
        state()->activeGewerk = "licht";
        state()->currentCueId.reset();
        state()->_undoAusgangsstand();
        state()->notifyListeners();
    }

    Sidebar* sb() const { return shell()->sidebar(); }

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

    HinweisKarte* undoKarte() {
        HinweisHost* host = HinweisHost::von(sb());
        warteBis([&] { return host->karte() && host->karte()->objectName() == "undo-hinweis"; }, 1000);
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
    EXPECT_EQ(sb()->_allCueIds, (QStringList{"c1", "c4", "c2", "c3"}));
    EXPECT_EQ(sb()->suchFeld()->placeholderText(), "Cue suchen (4)…");
    // The title falls back to the scene's.
    EXPECT_EQ(sb()->alleCueZeile("c4")->titel(), "Freies Feld");

    QTest::keyClicks(sb()->suchFeld(), "Q12");
    EXPECT_EQ(sb()->_allCueIds, (QStringList{"c2", "c3"}));
    EXPECT_EQ(sb()->findChild<QLabel*>("cue-suche-zaehler")->text(), "2/4  ✕");
    sb()->suchFeld()->clear();
    QTest::keyClicks(sb()->suchFeld(), "  ");
    EXPECT_EQ(sb()->_allCueIds.size(), 4);
    sb()->suchFeld()->clear();
    QTest::keyClicks(sb()->suchFeld(), "xyz");
    EXPECT_TRUE(sb()->_allCueIds.isEmpty());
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

TEST_F(SidebarTest, NichtsGeloeschtKeinRueckgaengig) {
    // An earlier change that an undo would wrongly take back.
    state()->currentProduction()->scenes[0].title = "Umbenannt";
    state()->_save();
    state()->notifyListeners();
    sb()->_confirmDeleteCue("s1", "gibtsnicht", "Q99");
    bestaetigen();
    EXPECT_EQ(undoKarte(), nullptr);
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

TEST_F(SidebarTest, ExportMenueMitSpaeterenEintraegenGesperrt) {
    std::unique_ptr<QMenu> menu(sb()->_buildExportMenu());
    QStringList texte, an;
    for (QAction* a : menu->actions()) {
        texte.append(a->text());
        if (a->isEnabled()) an.append(a->data().toString());
    }
    EXPECT_EQ(texte, (QStringList{"Cue-Sheet als PDF", "Produktionsmappe (PDF)", "Show teilen / sichern (.kulisso)",
                                  "Als Tabelle (Excel)"}));
    EXPECT_EQ(an, (QStringList{"tabelle"}));
    EXPECT_FALSE(menu->actions().first()->toolTip().isEmpty());
    EXPECT_NE(menu->findChild<QAction*>("export-tabelle"), nullptr);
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
