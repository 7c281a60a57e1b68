/*
 * Runs the department screen against fixture-owned recorders. Setup registers callbacks that write
 * into the fixture's lists, then a test opens a department, sets the save answer and clicks the
 * PDF button. The outcome is read back from the recorded dialog requests, the board's export list
 * or the notice text. Setup must come before opening, and the accessors need an opened screen.
 */
#pragma once
// What the department tab's tests share: a state with a production, the screen in a
// window of 1280 × 800 with a notice host, the save dialog answered by the test, and
// the test's own props page, saver and whiteboard registered as the program's are.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "stellvertreter_seite.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/gewerk/gewerk_segment.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace kulisso::test {

// A whiteboard that only answers the PDF button.
class TestTafel : public QWidget {
public:
    TestTafel(const QString& gewerk, TafelSteuerung& st, QStringList* exporte, QWidget* parent)
        : QWidget(parent), st_(st) {
        setObjectName("test-tafel-" + gewerk);
        st_.anhaengen(this, [exporte, gewerk] { exporte->append(gewerk); });
    }
    // Detaches before the widget is gone; the controller is held by reference and has to outlive
    // the board.
    ~TestTafel() override { st_.loesen(this); }

private:
    TafelSteuerung& st_;
};

class GewerkTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
        gewerkEingebautAnmelden();
        stellvertreterSeiteAnmelden(gespeichert);
        gewerkBrettAnmelden("tafel", [this](AppState&, const QString& g, const QColor&, TafelSteuerung& st, QWidget* p) -> QWidget* {
            return new TestTafel(g, st, &tafelExporte, p);
        });
        // The request is recorded before the answer, so a cancelled dialog counts too. The answer
        // is read at call time, letting a test change it between clicks.
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) -> std::optional<QString> {
                                         anfragen.push_back(a);
                                         return speicherOrt;
                                     },
                                     {}, {}});
    }
    void TearDown() override {
        // The dialog callbacks capture this fixture, so they go first. The window follows, and
        // deferred deletions are flushed while the state the screen refers to still exists.
        dateiDialogeZuruecksetzen();
        fenster.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }

    // The screen on the department, shown and painted.
    void oeffnen(const QString& gewerk) {
        state->setActiveGewerk(gewerk);
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        screen = new GewerkScreen(*state, fenster.get());
        l->addWidget(screen);
        new HinweisHost(fenster.get());
        fenster->show();
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QCoreApplication::processEvents();
    }

    QString titel() const { return screen->titel(); }
    IoButton* pdfKnopf() const { return screen->findChild<IoButton*>("gewerk-pdf"); }
    GewerkPille* pille() const { return screen->findChild<GewerkPille*>("gewerk-pille"); }
    // Empty when there is no host or no card, so comparing with "" checks that no message is
    // showing.
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(fenster.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    // Owned by the window, hence valid only from opening until teardown.
    GewerkScreen* screen = nullptr;
    QStringList gespeichert;
    QStringList tafelExporte;
    std::vector<SpeicherAnfrage> anfragen;
    // No value means cancelled, which is the default.
    std::optional<QString> speicherOrt;
    QTemporaryDir ziel;
};

}  // namespace kulisso::test
