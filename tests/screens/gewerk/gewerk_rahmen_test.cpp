// The department tab's frame: mode switch, title and PDF button following the view
// values, kept pages, placeholders for pages not registered yet, boards by mode, the
// routing table and the names the exports suggest.

#include "gemeinsam/warten.h"
#include "gewerk_hilfe.h"
#include "providers/module/app_state_module_ops.h"
#include "screens/gewerk/gewerk_pdf_export.h"
#include "screens/gewerk/gewerk_segment.h"
#include "views/module/custom_modules.h"
#include "views/programm/tour_anker.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

// Adds nothing to GewerkTest; its own name groups these tests. The state, the screen and the lists
// of recorded exports come from that shared fixture.
class GewerkRahmen : public kulisso::test::GewerkTest {};

}  // namespace

// A view change is local to the screen: it passes through the view value and must reach title and
// button without AppState announcing anything or the frame building itself again.
TEST_F(GewerkRahmen, AnsichtKnopfAendertTitelUndPdfOhneBenachrichtigung) {
    oeffnen("requisiten");
    EXPECT_EQ(titel(), u"Requisitenliste");
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Als PDF exportieren: Requisitenliste");
    QWidget* seite = screen->seite();
    ASSERT_EQ(seite->objectName(), u"test-requisiten");

    // Spy and build count are taken before the click, so the checks after it measure that click
    // alone and not the work of opening the tab.
    QSignalSpy meldungen(state.get(), &AppState::changed);
    const int aufbauten = screen->aufbauten();
    QWidget* tische = screen->findChild<QWidget*>("ansicht-tische");
    ASSERT_NE(tische, nullptr);
    QTest::mouseClick(tische, Qt::LeftButton);
    EXPECT_EQ(titel(), u"Requisitentische");
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Als PDF exportieren: Requisitentische");
    EXPECT_EQ(meldungen.count(), 0);
    EXPECT_EQ(screen->aufbauten(), aufbauten);
    // Compares pointers: the very same widget must still stand there, not a new page that looks
    // alike.
    EXPECT_EQ(screen->seite(), seite);

    // The click reaches the saver registered for the prop tables, with the screen.
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_EQ(gespeichert.size(), 1u);
    EXPECT_EQ(gespeichert[0], u"requisitentische");

    // Another department and back: the same page on the same view.
    state->setActiveGewerk("audio");
    // The department switch is polled for, since the frame need not have followed when
    // setActiveGewerk returns. Reading the page without the wait could still see the props page.
    ASSERT_TRUE(warteBis([&] { return titel() == u"Mikrofonplan"; }));
    EXPECT_EQ(screen->seite()->objectName(), u"ton-seite");
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Als PDF exportieren: Mikrofonplan");  // the department plan is written
    // No wait follows here: by the time setWert returns, button and title must already match the
    // new view.
    screen->ansicht("audio")->setWert("inputliste");
    EXPECT_TRUE(pdfKnopf()->isEnabled());  // the input list's saver is registered
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Als PDF exportieren: Inputliste");
    EXPECT_EQ(titel(), u"Inputliste");
    // A routing key without a saver (every built-in one has one now: the fly plot's is
    // taken away for the test) disables the button with the planner's tooltip.
    const PdfSpeicherer zugbuch = gewerkPdf("zugbuch");
    // An empty saver replaces the registered one. This happens before the view turns to "zugbuch",
    // so the button is worked out with nothing to call.
    gewerkPdfAnmelden("zugbuch", {});
    state->setActiveGewerk("technik");
    // The view value of a department may not exist until that department has been shown, so this
    // wait guards the pointer used on the next line.
    ASSERT_TRUE(warteBis([&] { return screen->ansicht("technik") != nullptr; }));
    screen->ansicht("technik")->setWert("zugbuch");
    ASSERT_TRUE(warteBis([&] { return titel() == u"Zugbuch"; }));
    EXPECT_FALSE(pdfKnopf()->isEnabled());
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Kommt mit einer späteren Fassung von Kulisso.");
    // The registration is reached through free functions and does not belong to this screen, so
    // the saver is put back for whatever runs later in the same process.
    gewerkPdfAnmelden("zugbuch", zugbuch);
    state->setActiveGewerk("requisiten");
    ASSERT_TRUE(warteBis([&] { return titel() == u"Requisitentische"; }));
    // Two other departments were shown in between, yet the page is the same object and its value
    // is still "tische". A page built anew would start at its default view.
    EXPECT_EQ(screen->seite(), seite);
    EXPECT_TRUE(pdfKnopf()->isEnabled());
    EXPECT_EQ(screen->ansicht("requisiten")->wert(), u"tische");
}

// The mode belongs to the screen and the board to the department: a switch of department keeps the
// first and exchanges the second.
TEST_F(GewerkRahmen, ModiZeigenIhreBretter) {
    oeffnen("requisiten");
    auto* segModule = screen->findChild<GewerkSegment*>("ansicht-module");
    auto* segTafel = screen->findChild<GewerkSegment*>("ansicht-whiteboard");
    ASSERT_TRUE(segModule && segTafel);
    AppStateModuleOps::addCustomModule(*state, "requisiten", "note");
    ASSERT_TRUE(warteBis([&] { return segModule->zahl() == 1; }));

    QTest::mouseClick(segModule, Qt::LeftButton);
    // The modules board is recognised by its type. The whiteboard pages below are told apart by
    // object name, which ends in the department's key.
    ASSERT_TRUE(warteBis([&] { return qobject_cast<CustomModulesBoard*>(screen->seite()) != nullptr; }));
    EXPECT_EQ(titel(), u"Eigene Module");
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Als PDF exportieren: Eigene Module");
    EXPECT_TRUE(segModule->gewaehlt());

    QTest::mouseClick(segTafel, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return screen->seite()->objectName() == u"test-tafel-requisiten"; }));
    EXPECT_EQ(titel(), u"Whiteboard");
    EXPECT_EQ(screen->pdfZiel(), u"tafel");
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    EXPECT_EQ(tafelExporte, QStringList{"requisiten"});

    // The mode stays over a department switch; the whiteboard is the new department's.
    state->setActiveGewerk("licht");
    ASSERT_TRUE(warteBis([&] { return screen->seite()->objectName() == u"test-tafel-licht"; }));
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    // The list keeps the order of the exports, so the second entry shows that the same button now
    // exports the board of "licht".
    EXPECT_EQ(tafelExporte, (QStringList{"requisiten", "licht"}));
    screen->findChild<GewerkSegment*>("ansicht-standard")->setFocus();
    // The whiteboard mode has to be left here, while "licht" is active; because the mode outlasts
    // the switch, "requisiten" then opens on its standard page again.
    QTest::mouseClick(screen->findChild<GewerkSegment*>("ansicht-standard"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return titel() == u"Scheinwerferliste"; }));
    state->setActiveGewerk("requisiten");
    ASSERT_TRUE(warteBis([&] { return screen->seite()->objectName() == u"test-requisiten"; }));
}

// A department that is not built in has no standard page, so the frame falls back to the modules
// even though no segment was clicked.
TEST_F(GewerkRahmen, EigenesGewerkNurModuleUndWhiteboard) {
    oeffnen("requisiten");
    // The key is written straight into the field instead of through setActiveGewerk, so the screen
    // is rebuilt by hand before anything is read from it.
    state->activeGewerk = "Pyro/Effekte";
    screen->neuAufbauen();
    EXPECT_EQ(titel(), QString::fromUtf8("Pyro/Effekte · Module"));
    EXPECT_FALSE(screen->findChild<GewerkSegment*>("ansicht-standard")->isVisible());
    auto* module = screen->findChild<GewerkSegment*>("ansicht-module");
    EXPECT_EQ(module->label(), u"Module");
    EXPECT_TRUE(module->gewaehlt());
    EXPECT_EQ(module->zahl(), 0);
    EXPECT_TRUE(qobject_cast<CustomModulesBoard*>(screen->seite()));
    EXPECT_EQ(screen->pdfZiel(), u"module");
    EXPECT_EQ(pille()->text(), u"Pyro/Effekte");
    EXPECT_EQ(pille()->farbe(), QColor(0x18, 0x5F, 0xA5));
    // The tour's custom-modules step has nothing to point at on a custom department.
    EXPECT_EQ(tourAnchor("customModules")->element(), nullptr);

    // The modules export suggests a name that stays one file name.
    speicherOrt = ziel.filePath("module.pdf");
    // speicherOrt has to be set before the click, because the export asks for its destination
    // while it runs. The result is then awaited through the notice.
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF gespeichert"); })) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, u"Pyro_Effekte_Module.pdf");
    EXPECT_EQ(anfragen[0].titel, u"Module als PDF speichern");
    // The notice names the file that was chosen, without its folder, and not the suggested
    // "Pyro_Effekte_Module.pdf".
    EXPECT_EQ(hinweis(), u"PDF gespeichert: module.pdf");
}

// The same department page can stand outside the frame as a card. It then keeps a view value of
// its own and must leave the tour anchor on the frame's button.
TEST_F(GewerkRahmen, FachplanOhneRahmenwertUndOhneAnker) {
    oeffnen("requisiten");
    QWidget* rahmenKnopf = screen->findChild<QWidget*>("ansicht-tische");
    EXPECT_EQ(tourAnchor("requisitentische")->element(), rahmenKnopf);
    // The page is created without a parent, so the unique_ptr owns it and deletes it at the end of
    // the test.
    std::unique_ptr<QWidget> karte(fachplanFuer(*state, "requisiten"));
    ASSERT_NE(karte, nullptr);
    // The page makes this value as its own child when the frame hands it none, which is why
    // findChild can reach it.
    auto* eigen = karte->findChild<AnsichtWert*>();
    ASSERT_NE(eigen, nullptr);
    EXPECT_FALSE(eigen->vomRahmen());
    EXPECT_EQ(eigen->wert(), u"liste");
    EXPECT_EQ(tourAnchor("requisitentische")->element(), rahmenKnopf);  // the card took no anchor
    // Switching the card's view leaves the screen's alone.
    QTest::mouseClick(karte->findChild<QWidget*>("ansicht-tische"), Qt::LeftButton);
    EXPECT_EQ(eigen->wert(), u"tische");
    EXPECT_EQ(screen->ansicht("requisiten")->wert(), u"liste");

    std::unique_ptr<QWidget> video(fachplanFuer(*state, "video"));
    EXPECT_EQ(video->objectName(), u"video-seite");
    // A key without a department plan gives a null pointer here and an empty name below, so
    // callers can tell that there is nothing to show.
    EXPECT_EQ(fachplanFuer(*state, "pyro"), nullptr);
    EXPECT_EQ(fachplanName(texteFuer("en", ""), "video"), u"Ausgabe & Zuspielung");
    EXPECT_EQ(fachplanName(texteFuer("en", ""), "sonstige"), u"Quick changes");
    EXPECT_EQ(fachplanName(texteFuer("de", ""), "pyro"), u"");
}

TEST_F(GewerkRahmen, AnkerAufDenSegmenten) {
    oeffnen("requisiten");
    EXPECT_EQ(tourAnchor("customModules")->element(), screen->findChild<QWidget*>("ansicht-module"));
    EXPECT_EQ(tourAnchor("whiteboard")->element(), screen->findChild<QWidget*>("ansicht-whiteboard"));
    // Having an element is not enough for the tour: the segment must also cover a real area on the
    // screen.
    EXPECT_FALSE(tourAnchor("whiteboard")->globalerRahmen().isEmpty());
}

TEST(GewerkRouting, ZielTitelUndTooltip) {
    // One row holds the three inputs, then the expected export target and the title in German and
    // English. An empty ansicht stands for a mode or department without views.
    struct Fall {
        const char *modus, *key, *ansicht, *ziel, *titelDe, *titelEn;
    };
    // The mode is decided before the view: "module" with "audio" and "szenen" gives "module",
    // while "standard" with the same two gives "mikroSzenen". Several views may share a target and
    // still differ in title, as "kostuemplan" and "liste" do.
    const Fall faelle[] = {
        {"tafel", "licht", "", "tafel", "Whiteboard", "Whiteboard"},
        {"module", "audio", "szenen", "module", "Eigene Module", "Custom modules"},
        {"standard", "pyro", "", "module", "pyro · Module", "pyro · Module"},
        {"standard", "audio", "szenen", "mikroSzenen", "Mikrofon-Szenenplan", "Microphone scene plan"},
        {"standard", "audio", "stageplot", "stageplot", "Stageplot", "Stage plot"},
        {"standard", "audio", "mikrofone", "fachplan", "Mikrofonplan", "Microphone plan"},
        {"standard", "technik", "umbauplan", "umbauplan", "Umbauplan", "Scene change plan"},
        {"standard", "technik", "zuege", "technikZuege", "Züge", "Bars"},
        {"standard", "technik", "zugbuch", "zugbuch", "Zugbuch", "Fly plot"},
        {"standard", "video", "flaechen", "videoFlaechen", "Ablauf je Cue", "Running order"},
        {"standard", "video", "ausgaben", "fachplan", "Ausgabe & Zuspielung", "Ausgabe & Zuspielung"},
        {"standard", "requisiten", "tische", "requisitentische", "Requisitentische", "Prop tables"},
        {"standard", "sonstige", "kostuemplan", "schnellumzuege", "Kostümplan", "Costume plot"},
        {"standard", "sonstige", "liste", "schnellumzuege", "Schnellumzüge", "Quick changes"},
        {"standard", "licht", "verfolger", "verfolger", "Verfolgerplan", "Follow spot plan"},
        {"standard", "licht", "zugplan", "zugplan", "Aufbauplan", "Setup plan"},
        {"standard", "licht", "scheinwerfer", "fachplan", "Scheinwerferliste", "Fixture list"},
    };
    const AppLocalizations& de = texteFuer("de", "");
    const AppLocalizations& en = texteFuer("en", "");
    for (const Fall& f : faelle) {
        const QString key = f.key, a = f.ansicht;
        // The view goes only into the argument of its own department, the rest stay empty: for
        // "technik" with "zuege" the five are "", "", "zuege", "", "". "sonstige" has no argument,
        // so its view cannot change the target.
        const QString ziel = _pdfZiel(f.modus, key, gewerkEingebaut(key), key == u"licht" ? a : "", key == u"audio" ? a : "",
                                      key == u"technik" ? a : "", key == u"video" ? a : "", key == u"requisiten" ? a : "");
        EXPECT_EQ(ziel, QString::fromUtf8(f.ziel)) << f.key << " " << f.ansicht;
        EXPECT_EQ(_titelDerAnsicht(de, f.modus, key, a), QString::fromUtf8(f.titelDe)) << f.key << " " << f.ansicht;
        EXPECT_EQ(_titelDerAnsicht(en, f.modus, key, a), QString::fromUtf8(f.titelEn)) << f.key << " " << f.ansicht;
    }
    // The costume plot still exports the quick changes.
    EXPECT_EQ(pdfZielLabel(en, "schnellumzuege", "sonstige"), u"Quick changes");
    // "fachplan" is a target shared by several departments, so its label depends on the key passed
    // with it.
    EXPECT_EQ(pdfZielLabel(en, "fachplan", "video"), u"Ausgabe & Zuspielung");
}

TEST(GewerkRouting, VorgeschlageneNamen) {
    // A separator with the spaces around it shrinks to one underscore, so " · " becomes "_". The
    // hyphen stays and the slash after it is replaced, which turns "-/" into "-_"; umlauts are
    // kept.
    EXPECT_EQ(fachplanDateiname(QString::fromUtf8("Video · Ausgabe-/Flächenplan")), QString::fromUtf8("Video_Ausgabe-_Flächenplan.pdf"));
    EXPECT_EQ(fachplanDateiname(QString::fromUtf8("Video · output and surface plan")), u"Video_output_and_surface_plan.pdf");
    EXPECT_EQ(fachplanDateiname(QString::fromUtf8("Bühnenbild")), QString::fromUtf8("Bühnenbild.pdf"));
    EXPECT_EQ(fachplanDateiname(QString::fromUtf8("A — B")), u"A_B.pdf");
    // A "/" in a production's name must not become a folder in the save dialog.
    EXPECT_EQ(gewerkPdfDateiname("Requisitentische_", "Spielzeit 24/25"), u"Requisitentische_Spielzeit_24_25.pdf");
    // Each backslash becomes an underscore and the dots remain, so ".." ends up as plain
    // characters inside one file name.
    EXPECT_EQ(gewerkPdfDateiname("Inputliste_", "a\\..\\b"), u"Inputliste_a_.._b.pdf");
    // An empty production name still gives a usable file name; the prefix simply keeps its
    // trailing underscore.
    EXPECT_EQ(gewerkPdfDateiname("Stageplot_", ""), u"Stageplot_.pdf");
}
