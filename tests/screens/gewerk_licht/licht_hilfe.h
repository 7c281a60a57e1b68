#pragma once
// What the light page's tests share: a state with a production and a view shown alone
// in a window of a given size, with a notice host.

#include "providers/app_state.h"
#include "providers/hilfen.h"
#include "views/hinweise.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace kulisso::test {

class LichtAnsichtTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
    }
    void TearDown() override {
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
