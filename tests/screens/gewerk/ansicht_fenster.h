#pragma once
// What the department pages' view tests share: a state of their own whose production
// the test fills in, and a view shown alone in a window with a notice host, exposed and
// painted before the test looks. Dialogs a test leaves open are closed before the state
// goes.

#include "providers/app_state.h"
#include "providers/hilfen.h"
#include "views/dialoge/hinweise.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace kulisso::test {

class GewerkFensterTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w)) delete d;
        fenster.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }

    Production& p() { return *state->currentProduction(); }

    // `w` alone in a window of that size, shown and painted.
    template <class W>
    W* zeigen(W* w, int breite = 1280, int hoehe = 800) {
        fenster = std::make_unique<QWidget>();
        fenster->resize(breite, hoehe);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        w->setParent(fenster.get());
        l->addWidget(w);
        new HinweisHost(fenster.get());
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QCoreApplication::processEvents();
        return w;
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
};

}  // namespace kulisso::test
