// What the keyboard reaches in the planner: no caret the user did not put there, and
// Escape in a field gives back what the field held when the edit began, whatever the
// field and however it stores (on leaving, on every key, several lines).

#include "planer_hilfe.h"

#include "gemeinsam/warten.h"
#include "models/scene.h"
#include "providers/produktion_suche.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/shell/tab_leiste.h"
#include "screens/sidebar/sidebar.h"
#include "screens/sidebar/sidebar_zeilen.h"
#include "views/felder/stand_feld.h"
#include "views/programm/fokus_im_programm.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class PlanerFokus : public PlanerShellTest {
protected:
    // A production of the user's own with console cues 99, 100 and 103, stored.
    void SetUp() override {
        PlanerShellTest::SetUp();
        if (HasFatalFailure()) return;
        state()->activeGewerk = "licht";
        szene_ = state()->addScene(QStringLiteral("Nacht"));
        ASSERT_FALSE(szene_.isEmpty());
        // The new scene's own first cue goes: the console's numbers are the scene's.
        for (const Cue& c : QList<Cue>(szeneMitId(state()->currentProduction(), szene_)->cues)) state()->deleteCue(szene_, c.id);
        for (const char* n : {"99", "100", "103"})
            ASSERT_FALSE(state()->addCue(szene_, QStringLiteral("licht"), QStringLiteral("Laterne"), QString::fromLatin1(n)).isEmpty());
        state()->currentCueId.reset();
        state()->flushPendingSave();
    }
    // The department's numbers in the order the planner shows them.
    std::string nummern() {
        QStringList n;
        if (Scene* s = szeneMitId(state()->currentProduction(), szene_))
            for (const Cue* c : state()->gewerkCues(*s)) n << c->num;
        return n.join(u' ').toStdString();
    }
    QString cueId(const QString& num) {
        if (Scene* s = szeneMitId(state()->currentProduction(), szene_))
            for (const Cue& c : s->cues)
                if (c.num == num) return c.id;
        return {};
    }
    void neuStarten() {
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        starten();
        ASSERT_NE(shell(), nullptr);
    }
    // The planner shown, its tab's fade over.
    void planerZeigen() {
        state()->currentSceneId = szene_;
        QTest::mouseClick(shell()->tabLeiste()->tab(tabs::planer), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return screen() && screen()->isVisible() && shell()->seitenBereich()->blende() == 0; }));
        QCoreApplication::processEvents();
    }
    QString szene_;
};

// What a field shows: its text, or the stored title a title field shows as its hint.
QString gezeigt(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().isEmpty() ? e->placeholderText() : e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    return {};
}

bool istTextFeld(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// After a restart the user clicks into a page, picks Lighting in the sidebar and opens the
// Cue Planner: no field of the planner holds a caret, and a digit typed then renumbers no
// cue and sends nothing to the console's numbers.
TEST_F(PlanerFokus, KeinCaretDenDerNutzerNichtGesetztHat) {
    ASSERT_NO_FATAL_FAILURE(neuStarten());
    ASSERT_EQ(nummern(), "99 100 103");
    // A click into the page shown (the overview's scrolling body takes the focus).
    QWidget* seite = shell()->seite(shell()->sichtbarerTab());
    QAbstractScrollArea* flaeche = seite->findChild<QAbstractScrollArea*>();
    ASSERT_NE(flaeche, nullptr);
    QTest::mouseClick(flaeche->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(warteBis([&] { return QApplication::focusWidget() && seite->isAncestorOf(QApplication::focusWidget()); }));
    QTest::mouseClick(shell()->sidebar()->gewerkKnopf("licht"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(planerZeigen());
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    EXPECT_FALSE(istTextFeld(fokus)) << fokus->metaObject()->className() << " " << fokus->objectName().toStdString();
    EXPECT_EQ(fokus, shell()->fokus()->knoten());
    QTest::keyClick(fokus, Qt::Key_7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(nummern(), "99 100 103");
    EXPECT_EQ(szeneMitId(state()->currentProduction(), szene_)->title, "Nacht");
}

// Escape in a field gives back what it held when the edit began and stores that, in the
// number field (stored on leaving), the cue title, the scene title and the cue note
// (stored at every key); the list keeps its order and a restart reads the old values.
TEST_F(PlanerFokus, EscapeGibtDenWertVomBeginnDesBearbeitensZurueck) {
    ASSERT_NO_FATAL_FAILURE(planerZeigen());
    const QString erster = cueId("99");
    state()->openCue(erster);
    PlanerCueKoerper* koerper = nullptr;
    ASSERT_TRUE(warteBis([&] {
        PlanerCueCard* k = screen()->liste()->karte(erster);
        koerper = k ? qobject_cast<PlanerCueKoerper*>(k->koerper()) : nullptr;
        return koerper && koerper->isVisible();
    }));
    struct Fall {
        const char* name;
        std::function<QWidget*()> feld;
        std::function<QString()> gespeichert;
        QString vorher;
    };
    PlanerCueCard* karte = screen()->liste()->karte(erster);
    const std::vector<Fall> faelle = {
        {"Cue-Nummer", [&] { return screen()->liste()->karte(erster)->nummerFeld(); },
         [&] { return state()->findCue(erster)->cue->num; }, "99"},
        {"Cue-Titel", [&] { return screen()->liste()->karte(erster)->titelFeld(); },
         [&] { return state()->findCue(erster)->cue->title; }, "Laterne"},
        {"Szenentitel", [&] { return screen()->findChild<QLineEdit*>("szenen-titel"); },
         [&] { return szeneMitId(state()->currentProduction(), szene_)->title; }, "Nacht"},
        {"Cue-Notiz", [&] { return qobject_cast<PlanerCueKoerper*>(screen()->liste()->karte(erster)->koerper())->notizFeld(); },
         [&] { return state()->findCue(erster)->cue->notes; }, ""},
    };
    ASSERT_NE(karte, nullptr);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget* feld = f.feld();
        ASSERT_NE(feld, nullptr);
        QTest::mouseClick(feld, Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
        QTest::keyClick(feld, Qt::Key_End);
        QTest::keyClicks(feld, "7");
        QTest::keyClick(feld, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.gespeichert(), f.vorher);
        QWidget* jetzt = f.feld();
        EXPECT_EQ(gezeigt(jetzt), f.vorher);
        EXPECT_EQ(nummern(), "99 100 103");
    }
    // Enter stores, and an Escape after it gives back nothing of what Enter stored.
    StandFeld* nr = screen()->liste()->karte(erster)->nummerFeld();
    QTest::mouseClick(nr, Qt::LeftButton);
    nr->selectAll();
    QTest::keyClicks(nr, "98");
    QTest::keyClick(nr, Qt::Key_Return);
    QTest::keyClick(nr, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(state()->findCue(erster)->cue->num, "98");
    ASSERT_NO_FATAL_FAILURE(neuStarten());
    EXPECT_EQ(nummern(), "98 100 103");
    EXPECT_EQ(szeneMitId(state()->currentProduction(), szene_)->title, "Nacht");
    EXPECT_EQ(state()->findCue(erster)->cue->title, "Laterne");
    EXPECT_EQ(state()->findCue(erster)->cue->notes, "");
}

}  // namespace

namespace {

// The title field reached by Tab starts empty (the stored title as its hint): Escape there
// gives the stored title back too, and leaving the field then stores nothing.
TEST_F(PlanerFokus, EscapeImTitelNachTabLaesstDenTitel) {
    ASSERT_NO_FATAL_FAILURE(planerZeigen());
    const QString erster = cueId("99");
    PlanerCueCard* karte = screen()->liste()->karte(erster);
    ASSERT_NE(karte, nullptr);
    QTest::mouseClick(karte->nummerFeld(), Qt::LeftButton);
    QTest::keyClick(karte->nummerFeld(), Qt::Key_Tab);
    ASSERT_TRUE(warteBis([&] { return karte->titelFeld()->hasFocus(); }));
    QTest::keyClicks(karte->titelFeld(), "Gewitter");
    QTest::keyClick(karte->titelFeld(), Qt::Key_Escape);
    ASSERT_TRUE(warteBis([&] { return !karte->titelFeld()->hasFocus(); }));
    EXPECT_EQ(state()->findCue(erster)->cue->title, "Laterne");
    EXPECT_EQ(gezeigt(karte->titelFeld()), "Laterne");
}

// "+ Cue hinzufügen": what is typed at once is the new cue's title, also when the list is
// long enough that the new card lies below what is in view.
TEST_F(PlanerFokus, NeuerCueNimmtDenSofortGetipptenTitel) {
    for (int i = 0; i < 30; ++i)
        state()->addCue(szene_, QStringLiteral("licht"), QString(), QString::number(200 + i));
    state()->currentCueId.reset();
    ASSERT_NO_FATAL_FAILURE(planerZeigen());
    QScrollBar* leiste = screen()->liste()->verticalScrollBar();
    ASSERT_GT(leiste->maximum(), 0);
    leiste->setValue(leiste->maximum());
    QCoreApplication::processEvents();
    QPushButton* plus = screen()->liste()->addKnopf();
    ASSERT_TRUE(warteBis([&] { return plus->isVisible(); }));
    QTest::mouseClick(plus, Qt::LeftButton);
    ASSERT_TRUE(state()->currentCueId.has_value());
    const QString neu = *state()->currentCueId;
    ASSERT_TRUE(warteBis([&] {
        PlanerCueCard* k = screen()->liste()->karte(neu);
        return k && k->titelFeld()->hasFocus();
    }));
    QTest::keyClicks(QApplication::focusWidget(), "Laterne wird heller");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return state()->findCue(neu)->cue->title == "Laterne wird heller"; }))
        << state()->findCue(neu)->cue->title.toStdString();
}

}  // namespace
