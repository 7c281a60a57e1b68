#pragma once
// What the surtitle screen tests share: a started state in a folder of the test's own,
// the crash log started afresh there, the German language; and the editor on it in a
// shown, active window.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "utils/absturz/crash_log.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {

class UtZustandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->appLocale = QStringLiteral("de");
        setzeSprache(s->appLocale);
    }
    void TearDown() override { setzeSprache(QString()); }

    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
};

// The editor goes before the language is reset and before the state it shows.
class UtEditorTest : public UtZustandTest {
protected:
    void TearDown() override {
        ed.reset();
        UtZustandTest::TearDown();
    }
    // Builds the editor on the state and waits until its window is the active one.
    void editorZeigen(int breite = 1400, int hoehe = 900, bool zweite = false) {
        ed = std::make_unique<UebertitelBearbeiten>(*s, zweite);
        ed->resize(breite, hoehe);
        ed->show();
        QApplication::setActiveWindow(ed.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(ed.get()));
    }

    std::unique_ptr<UebertitelBearbeiten> ed;
};

}  // namespace kulisso::test
