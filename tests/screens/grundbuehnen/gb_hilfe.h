#pragma once
// What the ground-plan editor tests share: a state in a folder of its own whose
// production holds one plan, and small builders of elements.

#include "models/production.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace kulisso::test {

class GbPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner_.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner_.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner_.filePath(QStringLiteral("daten")));
        s->init();
        s->currentProduction()->grundbuehnen = {Grundbuehne{}};
        s->flushPendingSave();
    }
    void TearDown() override {
        s.reset();
        CrashLog::neuerLauf();
    }
    Grundbuehne& plan() { return s->currentProduction()->grundbuehnen[0]; }
    StageElem& elem(const QString& id) {
        for (StageElem& e : plan().elems)
            if (e.id == id) return e;
        throw std::runtime_error("kein Element");
    }
    QString dazu(StageElem e) {
        plan().elems << e;
        return e.id;
    }
    static StageElem rechteck(double x, double y, double w, double h) {
        StageElem e;
        e.x = x, e.y = y, e.w = w, e.h = h;
        return e;
    }
    // Whether a save is pending; flushes it.
    bool gespeichert() {
        const bool ja = s->persistTimer.isActive();
        s->flushPendingSave();
        return ja;
    }
    QString pfad(const QString& name) const { return ordner_.filePath(name); }

    std::unique_ptr<AppState> s;

private:
    QTemporaryDir ordner_;
};

}  // namespace kulisso::test
