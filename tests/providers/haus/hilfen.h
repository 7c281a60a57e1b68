#pragma once
// A started application state on a folder of its own per test, German unless a test
// chooses otherwise, and a counter of its notifications.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {

class ZustandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), m_ordner.filePath(QStringLiteral("log")));
    }
    void TearDown() override {
        if (s) s->dispose();
        s.reset();
        CrashLog::neuerLauf();
        setzeSprache(QString());
    }

    QString ordner() const { return m_ordner.filePath(QStringLiteral("daten")); }

    // Starts (or restarts) the state on this test's folder in `sprache`.
    AppState& starte(const QString& sprache = QStringLiteral("de")) {
        if (s) {
            s->vorDemBeenden();
            s->dispose();
        }
        s = std::make_unique<AppState>(ordner());
        s->init();
        s->appLocale = sprache;
        setzeSprache(sprache);
        spy = std::make_unique<QSignalSpy>(s.get(), &AppState::changed);
        return *s;
    }

    Production& prod() { return *s->currentProduction(); }
    qsizetype meldungen() const { return spy->count(); }
    // Whether the save step ran since the last call (it arms the store write).
    bool gespeichert() {
        const bool an = s->persistTimer.isActive();
        s->persistTimer.stop();
        return an;
    }

    std::unique_ptr<AppState> s;
    std::unique_ptr<QSignalSpy> spy;
    QTemporaryDir m_ordner;
};

}  // namespace kulisso::test
