// The costume page: the change list with its time cells, the first costumes, the costume
// plot with its panels and paint mode. Typed values land in the change that is shown.

#include "requisite_hilfe.h"

#include "gemeinsam/pdf_lesen.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/requisite/requisite_seiten.h"
#include "screens/requisite/schnellumzuege.h"
#include "screens/requisite/umzugsliste.h"
#include "utils/checkliste/geraete_check.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/requisite/schnellumzuege_pdf.h"
#include "views/ansicht_hilfe.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/knoepfe.h"
#include "views/programm/tour_anker.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

Umzug umzug(const QString& id, const QString& rolle, const QString& vor) {
    Umzug u;
    u.id = id;
    u.rolle = rolle;
    u.vorSzene = vor;
    return u;
}

class KostuemTest : public SeitenTest {
protected:
    // Anna on stage in the given scenes (by hand), Bert nowhere.
    void annaAuf(const QList<int>& szenen) {
        for (int i : szenen) prod().roles[0].buehne.insert(prod().scenes[i].id, true);
        state->notifyListeners();
    }
    const Umzug* u(const QString& id) {
        for (const Umzug& x : prod().umzuege)
            if (x.id == id) return &x;
        return nullptr;
    }
    // A costume cue "S7 Umbau" in a scene (the second unless told).
    void umbauCue(int szene = 1) {
        Cue c;
        c.id = "k1";
        c.num = "7";
        c.gewerk = "sonstige";
        c.title = "Umbau";
        prod().scenes[szene].cues << c;
    }
    // The plot in paint mode with Anna on stage in the first scene; `meldungen` counts
    // the state's notices from then on.
    int meldungen = 0;
    void malModusZeigen() {
        annaAuf({0});
        auto* v = zeigen(new _SchnellumzuegeView(*state));
        aktivieren(fenster.get());
        QTest::mouseClick(finde("auftritte-malen"), Qt::LeftButton);
        ASSERT_TRUE(v->malModus());
        ASSERT_TRUE(finde("szu-malen-rb"));
        QObject::connect(state.get(), &AppState::changed, fenster.get(), [this] { ++meldungen; });
    }
    // A mouse event in the paint area of a role's row, found anew each time: a stroke
    // may build the row again.
    void malMaus(const QString& rolle, QEvent::Type art, QPoint pos, Qt::MouseButtons knoepfe) {
        QWidget* ziel = fenster->findChild<QWidget*>("szu-malen-" + rolle);
        ASSERT_TRUE(ziel);
        QMouseEvent e(art, QPointF(pos), ziel->mapToGlobal(QPointF(pos)), Qt::LeftButton, knoepfe, {});
        QApplication::sendEvent(ziel, &e);
    }
    void weg() {
        // The focus leaves the cell for another field of the window.
        auto* anderes = new QLineEdit(fenster.get());
        anderes->show();
        anderes->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

TEST_F(KostuemTest, ZeitzellenNehmenNurZeitenUndGebenBeimVerlassenNach) {
    annaAuf({0, 1, 3, 4});
    auto* v = zeigen(new _UmzugslisteView(*state));
    aktivieren(fenster.get());
    // Roles but no changes: the empty note and the first costumes.
    EXPECT_TRUE(v->leer()->isVisible());
    EXPECT_TRUE(v->ersteKostueme()->isVisible());
    QTest::mouseClick(finde("umzug-neu"), Qt::LeftButton);
    ASSERT_EQ(prod().umzuege.size(), 1);
    const QString id = prod().umzuege[0].id;
    _UmzugListenZeile* z = nullptr;
    ASSERT_TRUE(warteBis([&] { return (z = v->zeile(id)) != nullptr; }));
    EXPECT_EQ(finde<_UlWahl>("umzug-rolle-" + id)->text(), "Rolle");
    EXPECT_TRUE(finde<_UlWahl>("umzug-rolle-" + id)->leer());
    EXPECT_EQ(finde<_UlWahl>("umzug-cue-" + id)->text(), "kein Cue");

    // A time is stored when its edit ends (Enter, Tab, leaving the cell): "1" on the way
    // to "1:30" is no time.
    auto* noetig = finde<_Cell>("umzug-noetig-" + id);
    noetig->editor()->setFocus(Qt::MouseFocusReason);
    for (const char* taste : {"1", ":", "3", "0"}) {
        QTest::keyClicks(noetig->editor(), taste);
        EXPECT_EQ(u(id)->noetig, std::nullopt) << taste;
    }
    QTest::keyClick(noetig->editor(), Qt::Key_Return);
    EXPECT_EQ(u(id)->noetig, 90);
    // No time: ignored, and gone when the cell is left.
    noetig = finde<_Cell>("umzug-noetig-" + id);
    QTest::keyClicks(noetig->editor(), "x");
    QTest::keyClick(noetig->editor(), Qt::Key_Return);
    EXPECT_EQ(u(id)->noetig, 90);
    EXPECT_EQ(noetig->text(), "1:30x");
    weg();
    EXPECT_EQ(finde<_Cell>("umzug-noetig-" + id)->text(), "1:30");
    // Emptied: cleared.
    noetig = finde<_Cell>("umzug-noetig-" + id);
    noetig->editor()->setFocus(Qt::MouseFocusReason);
    static_cast<QLineEdit*>(noetig->editor())->selectAll();
    QTest::keyClick(noetig->editor(), Qt::Key_Backspace);
    EXPECT_EQ(u(id)->noetig, 90);
    QTest::keyClick(noetig->editor(), Qt::Key_Tab);
    EXPECT_FALSE(u(id)->noetig.has_value());

    // Needs 60, has 50: too short, the row tinted and the time cell says so.
    prod().umzuege[0].noetig = 60;
    prod().umzuege[0].zeit = 50;
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return v->zeile(id)->zuKnapp(); }));
    EXPECT_EQ(finde<_Cell>("umzug-zeit-" + id)->toolTip(), "zu knapp");
    QTest::mouseClick(v->zeile(id)->findChild<DeleteButton*>("umzug-loeschen-" + id), Qt::LeftButton);
    EXPECT_TRUE(prod().umzuege.isEmpty());
}

TEST_F(KostuemTest, ZeilenSzeneCueUndRolleWaehlen) {
    annaAuf({0, 1, 3, 4});
    prod().umzuege << umzug("u1", "", "");
    umbauCue(3);
    auto* v = zeigen(new _UmzugslisteView(*state));
    ASSERT_TRUE(warteBis([&] { return v->zeile("u1") != nullptr; }));
    // Without a scene: every scene's cues, each with its scene.
    QMenu* m = finde<_UlWahl>("umzug-cue-u1")->menueBauen();
    QStringList texte;
    for (QAction* a : m->actions()) texte << a->text();
    EXPECT_EQ(texte, QStringList({"kein Cue, vor der Szene", "R4 Brief · Bild 3", "S7 Umbau · Bild 4"}));
    m->actions()[2]->trigger();
    EXPECT_EQ(u("u1")->cueId, "k1");
    EXPECT_EQ(u("u1")->vorSzene, "s4");
    finde<_UlWahl>("umzug-rolle-u1")->menueBauen()->actions()[0]->trigger();
    EXPECT_EQ(u("u1")->rolle, "ra");
    ASSERT_TRUE(warteBis([&] { return finde<_UlWahl>("umzug-szene-u1")->text() == "Bild 4"; }));
    // Another scene takes the change off its cue.
    finde<_UlWahl>("umzug-szene-u1")->menueBauen()->actions()[1]->trigger();
    EXPECT_EQ(u("u1")->vorSzene, "s2");
    EXPECT_EQ(u("u1")->cueId, "");
}

// Two changes of a role before one scene are easily made in the change list; the
// strips show the later, so a typed costume must land there and not in the earlier.
TEST_F(KostuemTest, ErsteKostuemeSchreibenInDenGezeigtenUmzug) {
    annaAuf({0, 1});
    auto* v = zeigen(new _UmzugslisteView(*state));
    aktivieren(fenster.get());
    auto* erste = v->ersteKostueme();
    EXPECT_EQ(erste->findChild<QPushButton*>("erste-kostueme")->text(), "ERSTE KOSTÜME (0 von 2)");
    EXPECT_TRUE(finde("erstes-ohne-rb")->isVisible());
    tippen(finde<_Cell>("erstes-kostuem-ra")->editor(), "Kleid");
    ASSERT_EQ(prod().umzuege.size(), 1);
    EXPECT_EQ(prod().umzuege[0].kostuem, "Kleid");
    EXPECT_EQ(prod().umzuege[0].vorSzene, "s1");
    ASSERT_TRUE(warteBis([&] { return erste->findChild<QPushButton*>("erste-kostueme")->text() == "ERSTE KOSTÜME (1 von 2)"; }));
    // A first costume is no row of the list.
    EXPECT_TRUE(v->reihenfolge().isEmpty());

    prod().umzuege << umzug("spaeter", "ra", "s1");
    state->notifyListeners();
    const QString frueher = prod().umzuege[0].id;
    tippen(finde<_Cell>("erstes-ort-ra")->editor(), "Gasse");
    EXPECT_EQ(u("spaeter")->ort, "Gasse");
    EXPECT_EQ(u(frueher)->ort, "");
    EXPECT_EQ(prod().umzuege.size(), 2);
}

// A new row given the role and the scene of a first costume the user typed goes before
// that costume's change: the first costume keeps its text and the row stays a row.
TEST_F(KostuemTest, NeuerUmzugNimmtKeinErstesKostuemWeg) {
    annaAuf({0, 1});
    auto* v = zeigen(new _UmzugslisteView(*state));
    aktivieren(fenster.get());
    const auto kopf = [&] { return v->ersteKostueme()->findChild<QPushButton*>("erste-kostueme")->text(); };
    tippen(finde<_Cell>("erstes-kostuem-ra")->editor(), "Weisses Kleid");
    ASSERT_TRUE(warteBis([&] { return kopf() == "ERSTE KOSTÜME (1 von 2)"; }));
    const QString erstes = prod().umzuege[0].id;

    QTest::mouseClick(finde("umzug-neu"), Qt::LeftButton);
    ASSERT_EQ(prod().umzuege.size(), 2);
    const QString neu = prod().umzuege[1].id == erstes ? prod().umzuege[0].id : prod().umzuege[1].id;
    EXPECT_EQ(u(neu)->vorSzene, "s1");
    ASSERT_TRUE(warteBis([&] { return finde<_UlWahl>("umzug-rolle-" + neu) != nullptr; }));
    // Anna, before her first scene: the slot of her first costume.
    finde<_UlWahl>("umzug-rolle-" + neu)->menueBauen()->actions()[0]->trigger();
    EXPECT_EQ(u(neu)->rolle, "ra");
    ASSERT_TRUE(warteBis([&] { return v->zeile(neu) != nullptr; }));
    EXPECT_EQ(kopf(), "ERSTE KOSTÜME (1 von 2)");
    EXPECT_EQ(finde<_Cell>("erstes-kostuem-ra")->text(), "Weisses Kleid");
    EXPECT_EQ(u(erstes)->kostuem, "Weisses Kleid");
    EXPECT_EQ(v->reihenfolge(), QStringList{neu});

    // The same when the row comes there by its scene.
    finde<_UlWahl>("umzug-szene-" + neu)->menueBauen()->actions()[1]->trigger();
    EXPECT_EQ(u(neu)->vorSzene, "s2");
    finde<_UlWahl>("umzug-szene-" + neu)->menueBauen()->actions()[0]->trigger();
    EXPECT_EQ(u(neu)->vorSzene, "s1");
    EXPECT_EQ(finde<_Cell>("erstes-kostuem-ra")->text(), "Weisses Kleid");
    EXPECT_EQ(kopf(), "ERSTE KOSTÜME (1 von 2)");
    EXPECT_EQ(v->reihenfolge(), QStringList{neu});
}

TEST_F(KostuemTest, PlotWaehltUndPanelSchreibtInDenGezeigtenUmzug) {
    annaAuf({0, 1, 3, 4});
    auto* v = zeigen(new _SchnellumzuegeView(*state));
    aktivieren(fenster.get());
    QWidget* balken = nullptr;
    ASSERT_TRUE(warteBis([&] { return (balken = finde("kostuem-ra-s4")) != nullptr; }));
    EXPECT_FALSE(v->malModus());
    auto* buegel = finde<_Buegel>("umzug-platz-ra-s4");
    ASSERT_TRUE(buegel);
    EXPECT_FALSE(buegel->eingetragen());
    QTest::mouseClick(balken, Qt::LeftButton);
    ASSERT_TRUE(v->wahl().has_value());
    auto* karte = v->angaben()->findChild<AngabenKarte*>("umzug-angaben");
    ASSERT_TRUE(karte);
    EXPECT_EQ(karte->titel(), "Anna, vor Bild 4");

    // Typing into a place without a change makes it.
    tippen(finde<_Cell>("umzug-angabe-noetig")->editor(), "1:30");
    EXPECT_TRUE(prod().umzuege.isEmpty());  // a time is stored when its edit ends
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(prod().umzuege.size(), 1);
    EXPECT_EQ(prod().umzuege[0].noetig, 90);
    EXPECT_EQ(prod().umzuege[0].vorSzene, "s4");
    ASSERT_TRUE(warteBis([&] { return finde<_Buegel>("umzug-platz-ra-s4") && finde<_Buegel>("umzug-platz-ra-s4")->eingetragen(); }));
    // The field keeps what was typed through the rebuilds.
    EXPECT_EQ(finde<_Cell>("umzug-angabe-noetig")->text(), "1:30");

    // A later change before the same scene is the one shown; the panel writes there.
    prod().umzuege << umzug("spaeter", "ra", "s4");
    state->notifyListeners();
    // Its time field shows its own time (none), not the one typed into the change before.
    ASSERT_EQ(finde<_Cell>("umzug-angabe-noetig")->text(), "");
    tippen(finde<_Cell>("umzug-angabe-kostuem")->editor(), "Mantel");
    EXPECT_EQ(u("spaeter")->kostuem, "Mantel");
    EXPECT_EQ(u("spaeter")->noetig, std::nullopt);
    EXPECT_EQ(prod().umzuege[0].kostuem, "");
    // "Von" writes the costume of the block before.
    tippen(finde<_Cell>("umzug-angabe-von")->editor(), "Kleid");
    const auto streifen = umzugsStreifen(prod());
    ASSERT_EQ(streifen.size(), 1);
    EXPECT_EQ(streifen[0].bloecke[0].kostuem(), "Kleid");

    // A second tap on the bar closes the panel.
    QTest::mouseClick(finde("kostuem-ra-s4"), Qt::LeftButton);
    EXPECT_FALSE(v->wahl().has_value());
    EXPECT_EQ(v->angaben()->objectName(), "umzug-angaben-leer");
}

TEST_F(KostuemTest, EinStrichUeberDreiSzenenMaltEinmal) {
    malModusZeigen();
    const int w = _SchnellumzuegeView::kSpalte;
    const auto maus = [&](QEvent::Type art, int x, Qt::MouseButtons knoepfe) { malMaus("rb", art, QPoint(x, 10), knoepfe); };
    maus(QEvent::MouseButtonPress, w / 2, Qt::LeftButton);
    maus(QEvent::MouseMove, w + w / 2, Qt::LeftButton);
    maus(QEvent::MouseMove, 2 * w + w / 2, Qt::LeftButton);
    EXPECT_EQ(meldungen, 0);
    maus(QEvent::MouseButtonRelease, 2 * w + w / 2, Qt::NoButton);
    EXPECT_EQ(meldungen, 1);
    const Role& bert = prod().roles[1];
    EXPECT_EQ(bert.buehne.value("s1"), true);
    EXPECT_EQ(bert.buehne.value("s2"), true);
    EXPECT_EQ(bert.buehne.value("s3"), true);
    EXPECT_FALSE(bert.buehne.contains("s4"));
    // A tap flips one scene.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    maus(QEvent::MouseButtonPress, w + 5, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, w + 5, Qt::NoButton);
    EXPECT_EQ(prod().roles[1].buehne.value("s2"), false);
    EXPECT_EQ(prod().roles[1].buehne.value("s1"), true);
}

// A pressed paint cell shows at once; a tap that turns into something else writes
// nothing and takes the pressed cell away again.
TEST_F(KostuemTest, AbgebrochenerMaltippSchreibtNichts) {
    malModusZeigen();
    const int w = _SchnellumzuegeView::kSpalte;
    const QPoint mitte(w + w / 2, 18);
    const auto farbe = [&] { return finde("streifen-rb")->grab().toImage().pixelColor(mitte); };
    const QColor leer = farbe();
    const auto maus = [&](QEvent::Type art, QPoint pos, Qt::MouseButtons knoepfe) { malMaus("rb", art, pos, knoepfe); };
    const struct {
        const char* wie;
        std::function<void()> abbrechen;
    } faelle[] = {
        {"pointer wanders down", [&] {
             maus(QEvent::MouseMove, mitte + QPoint(1, 12), Qt::LeftButton);
             maus(QEvent::MouseButtonRelease, mitte + QPoint(1, 12), Qt::NoButton);
         }},
        {"let go outside the row", [&] { maus(QEvent::MouseButtonRelease, QPoint(mitte.x(), -40), Qt::NoButton); }},
        {"Escape", [&] {
             QTest::keyClick(finde("szu-malen-rb"), Qt::Key_Escape);
             maus(QEvent::MouseButtonRelease, mitte, Qt::NoButton);
         }},
    };
    for (const auto& f : faelle) {
        maus(QEvent::MouseButtonPress, mitte, Qt::LeftButton);
        EXPECT_NE(farbe(), leer) << f.wie;
        f.abbrechen();
        EXPECT_EQ(farbe(), leer) << f.wie;
        EXPECT_EQ(meldungen, 0) << f.wie;
        EXPECT_FALSE(prod().roles[1].buehne.contains("s2")) << f.wie;
    }
    // A tap that stays a tap still paints.
    maus(QEvent::MouseButtonPress, mitte, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, mitte, Qt::NoButton);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(prod().roles[1].buehne.value("s2"), true);
}

// The hanger and the sign show their tooltips sooner than the toolkit would, and not at
// once.
TEST_F(KostuemTest, BuegelUndZeichenZeigenIhrenTippNachKurzerRast) {
    annaAuf({0, 1, 2});
    umbauCue();
    Umzug vor = umzug("v", "ra", "s2");
    Umzug offen = umzug("o", "ra", "s2");
    offen.cueId = "k1";
    offen.art = "offen";
    offen.von = "Kleid";
    offen.kostuem = "Mantel";
    offen.ort = "Gasse";
    prod().umzuege << vor << offen;
    state->notifyListeners();
    auto* v = zeigen(new _SchnellumzuegeView(*state));
    v->setJeCue(false);
    aktivieren(fenster.get());
    const struct {
        const char* name;
        int ms;
        QString tipp;
    } faelle[] = {
        {"umzug-platz-ra-s2", 400, "Umzug eintragen"},
        {"umzug-in-o", 300, "Offen, vor Publikum an S7\nKleid → Mantel\nGasse"},
    };
    for (const auto& f : faelle) {
        auto* ziel = finde<_TippFlaeche>(f.name);
        ASSERT_TRUE(ziel) << f.name;
        EXPECT_EQ(ziel->tippVerzoegerung(), f.ms) << f.name;
        QTest::mouseMove(ziel, ziel->rect().center());
        EXPECT_TRUE(ziel->hover()) << f.name;
        EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == f.tipp) << f.name;
        EXPECT_TRUE(warteBis([&] { return QToolTip::isVisible() && QToolTip::text() == f.tipp; })) << f.name;
        QTest::mouseMove(fenster.get(), QPoint(2, 2));
    }
}

// A typed costume makes only its role's row again; the other rows keep their widgets.
TEST_F(KostuemTest, EineAenderungBautNurIhreZeileNeu) {
    annaAuf({0, 1, 3});
    prod().roles[1].buehne.insert("s2", true);
    prod().umzuege << umzug("u", "ra", "s4");
    state->notifyListeners();
    zeigen(new _SchnellumzuegeView(*state));
    QPointer<QWidget> bert = finde("streifen-rb");
    QPointer<QWidget> anna = finde("streifen-ra");
    QPointer<QWidget> kopf = finde("schnellumzuege-gitter")->findChild<QLabel*>();
    ASSERT_TRUE(bert && anna && kopf);
    AppStateFixtureOps::umzugAendern(*state, "u", {.kostuem = QStringLiteral("Mantel")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finde("streifen-rb"), bert.data());
    EXPECT_EQ(kopf.data(), finde("schnellumzuege-gitter")->findChild<QLabel*>());
    EXPECT_FALSE(anna);
    ASSERT_TRUE(finde("kostuem-ra-s4"));
    EXPECT_EQ(finde("kostuem-ra-s4")->toolTip(), "Mantel");
    EXPECT_EQ(finde("streifen-ra")->y() + _SchnellumzuegeView::kZeile, finde("streifen-rb")->y());
    // A renamed scene brings a new header; a renamed role its row.
    prod().scenes[1].title = "Bild 2: Wald";
    prod().roles[1].name = "Berta";
    state->notifyListeners();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kopf);
    EXPECT_FALSE(bert);
    EXPECT_EQ(finde("streifen-rb")->y(), finde("streifen-ra")->y() + _SchnellumzuegeView::kZeile);
}

// Under 900 the panel follows the plot in the same scrolling list; from 900 on it
// stands beside it.
TEST_F(KostuemTest, PanelNebenOderUnterDemPlan) {
    annaAuf({0, 1, 3, 4});
    auto* v = zeigen(new _SchnellumzuegeView(*state), 800, 800);
    ASSERT_TRUE(warteBis([&] { return finde("kostuem-ra-s4") != nullptr; }));
    AnsichtMitAngaben* a = v->ansicht();
    EXPECT_FALSE(a->nebeneinander());
    QTest::mouseClick(finde("kostuem-ra-s4"), Qt::LeftButton);
    ASSERT_TRUE(v->angaben()->findChild<AngabenKarte*>("umzug-angaben"));
    EXPECT_TRUE(a->liste()->isAncestorOf(v->angaben()));
    QScrollBar* leiste = a->liste()->verticalScrollBar();
    leiste->setValue(leiste->maximum());
    ASSERT_TRUE(warteBis([&] { return v->angaben()->isVisible(); }));
    EXPECT_GT(v->angaben()->mapTo(fenster.get(), QPoint()).y(), v->plot()->mapTo(fenster.get(), QPoint()).y());
    // Typing in the panel below the plot still lands in the change.
    tippen(finde<_Cell>("umzug-angabe-ort")->editor(), "Gasse");
    ASSERT_EQ(prod().umzuege.size(), 1);
    EXPECT_EQ(prod().umzuege[0].ort, "Gasse");

    fenster->resize(1280, 800);
    ASSERT_TRUE(warteBis([&] { return a->nebeneinander() && a->angabenSpalte()->isAncestorOf(v->angaben()); }));
    EXPECT_EQ(v->angaben()->findChild<AngabenKarte*>("umzug-angaben")->titel(), "Anna, vor Bild 4");
}

TEST_F(KostuemTest, CueTabelleZeigtUmzuegeJeCueUndWaehltSie) {
    annaAuf({0, 1, 2});
    umbauCue();
    Umzug erstes = umzug("e", "ra", "s1");
    erstes.kostuem = "Kleid";
    Umzug offen = umzug("o", "ra", "s2");
    offen.cueId = "k1";
    offen.art = "offen";
    offen.kostuem = "Mantel";
    offen.ort = " Gasse ";
    offen.noetig = 60;
    offen.zeit = 50;
    prod().umzuege << erstes << offen;
    state->notifyListeners();
    auto* v = zeigen(new _SchnellumzuegeView(*state));
    // A change at a cue turns the table on by itself.
    ASSERT_TRUE(v->cueModus());
    EXPECT_FALSE(finde("auftritte-malen"));
    auto* tabelle = finde<_KostuemCueTabelle>("kostuem-cue-tabelle");
    ASSERT_TRUE(tabelle);
    EXPECT_EQ(tabelle->width(), 2 * _KostuemCueTabelle::kSpalte);
    ASSERT_TRUE(finde("kostuem-cue-anfang-ra"));
    ASSERT_TRUE(finde("kostuem-cue-offen"));
    QWidget* zelle = finde("kostuem-cue-k1-ra");
    ASSERT_TRUE(zelle);
    // A cell of the first costumes does nothing; a change at a cue opens its panel.
    QTest::mouseClick(finde("kostuem-cue-anfang-ra"), Qt::LeftButton);
    EXPECT_FALSE(v->wahl() || v->inSzeneWahl());
    QTest::mouseClick(zelle, Qt::LeftButton);
    ASSERT_EQ(v->inSzeneWahl(), std::optional<QString>("o"));
    auto* karte = v->angaben()->findChild<AngabenKarte*>("umzug-angaben");
    ASSERT_TRUE(karte);
    EXPECT_EQ(karte->titel(), "Anna, offen an S7");
    EXPECT_EQ(_KostuemCueTabelle::zustand(KostuemFeld{.kostuem = "Mantel", .gewechselt = true, .umzug = u("o")}),
              UmzugZustand::zuKnapp);
    // "je Szene" brings the plot back.
    QTest::mouseClick(finde("kostuem-je-szene"), Qt::LeftButton);
    EXPECT_FALSE(v->cueModus());
    EXPECT_TRUE(finde("kostuem-ra-s1"));
}

// A change entered for a role that is on stage nowhere yet lies before the first scene;
// once its entrances are painted, that is the slot of the role's first costume. What
// the user typed into the row (the costume taken off, the dresser, the times) has no
// place there, so the row stays in the list and in its PDF, and the checks count it.
TEST_F(KostuemTest, UmzugBleibtNachDemMalenDerAuftritte) {
    gewerkEingebautAnmelden();
    auto* seite = dynamic_cast<_SonstigeSeite*>(gewerkSeite("sonstige")(*state, nullptr, nullptr));
    ASSERT_TRUE(seite);
    zeigen(seite);
    aktivieren(fenster.get());
    QTest::mouseClick(finde("umzug-neu"), Qt::LeftButton);
    ASSERT_EQ(prod().umzuege.size(), 1);
    const QString id = prod().umzuege[0].id;
    ASSERT_TRUE(warteBis([&] { return finde<_UlWahl>("umzug-rolle-" + id) != nullptr; }));
    finde<_UlWahl>("umzug-rolle-" + id)->menueBauen()->actions()[0]->trigger();
    ASSERT_EQ(u(id)->rolle, "ra");
    const struct {
        const char* feld;
        const char* text;
    } eingaben[] = {{"von", "Nachthemd"}, {"nach", "Fischerkleid, Kopftuch"}, {"ort", "SL"},
                    {"helfer", "Petra"},  {"noetig", "45"},                   {"zeit", "1:00"}};
    for (const auto& e : eingaben) {
        ASSERT_TRUE(warteBis([&] { return finde<_Cell>(QStringLiteral("umzug-%1-%2").arg(e.feld, id)) != nullptr; }));
        tippen(finde<_Cell>(QStringLiteral("umzug-%1-%2").arg(e.feld, id))->editor(), QString::fromUtf8(e.text));
    }
    weg();
    EXPECT_EQ(u(id)->noetig, 45);
    EXPECT_EQ(u(id)->zeit, 60);

    // Costume plot, paint mode, a tap on Anna in the first scene.
    QTest::mouseClick(finde("listeKostuemplan"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return finde("auftritte-malen") != nullptr; }));
    QTest::mouseClick(finde("auftritte-malen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return finde("szu-malen-ra") != nullptr; }));
    const int w = _SchnellumzuegeView::kSpalte;
    malMaus("ra", QEvent::MouseButtonPress, QPoint(w / 2, 10), Qt::LeftButton);
    malMaus("ra", QEvent::MouseButtonRelease, QPoint(w / 2, 10), Qt::NoButton);
    ASSERT_EQ(prod().roles[0].buehne.value("s1"), true);
    ASSERT_TRUE(umzugsListe(prod())[0].erstes) << "the change now lies where Anna's first costume goes";

    // Back to the change list: the row with everything typed into it.
    QTest::mouseClick(finde("listeUmzuege"), Qt::LeftButton);
    _UmzugslisteView* liste = nullptr;
    ASSERT_TRUE(warteBis([&] { return (liste = dynamic_cast<_UmzugslisteView*>(seite->inhalt())) != nullptr; }));
    ASSERT_TRUE(warteBis([&] { return liste->zeile(id) != nullptr; }));
    EXPECT_EQ(liste->reihenfolge(), QStringList{id});
    EXPECT_FALSE(liste->leer()->isVisible());
    for (const auto& e : eingaben)
        EXPECT_EQ(finde<_Cell>(QStringLiteral("umzug-%1-%2").arg(e.feld, id))->text(), QString::fromUtf8(e.text)) << e.feld;

    // Its PDF in both languages, and the checks.
    for (const AppLocalizations* l : std::initializer_list<const AppLocalizations*>{new AppLocalizationsDe, new AppLocalizationsEn}) {
        const std::unique_ptr<const AppLocalizations> halter(l);
        const QString text = PdfGelesen(schnellumzuegePdfBytes(prod(), *l)).text().simplified();
        SCOPED_TRACE(l->localeName().toStdString());
        for (const char* wort : {"Nachthemd", "Fischerkleid, Kopftuch", "Petra", "45 s", "1:00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(wort))) << wort << " in: " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Noch keine Umzüge")) || text.contains(QStringLiteral("No changes yet")));
        EXPECT_EQ(checkZeilen(prod(), "umzug", *l).size(), 1);
    }
    EXPECT_EQ(geraeteAnzahl(prod(), "sonstige"), 1);

    // A first costume typed in its own section stays out of the list and out of the count.
    QTest::mouseClick(liste->zeile(id)->findChild<DeleteButton*>("umzug-loeschen-" + id), Qt::LeftButton);
    ASSERT_TRUE(prod().umzuege.isEmpty());
    ASSERT_TRUE(warteBis([&] { return finde<_Cell>("erstes-kostuem-ra") != nullptr; }));
    tippen(finde<_Cell>("erstes-kostuem-ra")->editor(), "Kleid");
    ASSERT_EQ(prod().umzuege.size(), 1);
    ASSERT_TRUE(warteBis([&] { return liste->leer()->isVisible(); }));
    EXPECT_TRUE(liste->reihenfolge().isEmpty());
    EXPECT_EQ(geraeteAnzahl(prod(), "sonstige"), 0);
}

TEST_F(KostuemTest, SeiteWechseltAnsichtUndAnkerNurMitDemRahmen) {
    gewerkEingebautAnmelden();
    auto* seite = dynamic_cast<_SonstigeSeite*>(gewerkSeite("sonstige")(*state, nullptr, nullptr));
    ASSERT_TRUE(seite);
    zeigen(seite);
    EXPECT_TRUE(dynamic_cast<_UmzugslisteView*>(seite->inhalt()));
    QWidget* anker = tourAnchor("schnellumzuege")->element();
    EXPECT_FALSE(anker && seite->isAncestorOf(anker));
    seite->ansicht()->setWert("kostuemplan");
    EXPECT_TRUE(dynamic_cast<_SchnellumzuegeView*>(seite->inhalt()));
    AnsichtWert rahmen("liste", true);
    auto* mit = new _SonstigeSeite(*state, &rahmen, fenster.get());
    ASSERT_TRUE(tourAnchor("schnellumzuege")->element());
    EXPECT_TRUE(mit->isAncestorOf(tourAnchor("schnellumzuege")->element()));
    EXPECT_EQ(tourAnchor("schnellumzuege")->element()->objectName(), "listeKostuemplan");
}

}  // namespace
}  // namespace kulisso::test
