#pragma once
// Shared by the shell tests: the application object, a support folder and platform
// preferences of their own for every test, and a started program in a window.

#include "gemeinsam/warten.h"
#include "kulisso_main.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/shell/main_shell.h"
#include "screens/sidebar/sidebar.h"
#include "utils/absturz/crash_log.h"
#include "utils/host/dateien_oeffnen.h"
#include "utils/host/kanal.h"
#include "views/programm/kulisso_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {

inline QString bildOrdner() {
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/bilder");
    QDir().mkpath(ordner);
    return ordner;
}

inline QImage bildSpeichern(QWidget* w, const QString& name) {
    const QImage bild = w->grab().toImage();
    bild.save(bildOrdner() + QLatin1Char('/') + name + QStringLiteral(".png"));
    return bild;
}

// A support folder and preferences of the test's own; the crash log starts afresh.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner_.isValid() && einstellungen_.isValid());
        qputenv("KULISSO_DATEN", ordner_.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, einstellungen_.path());
        // The greeting of a first start is a test of its own; elsewhere it stays away.
        QSettings().setValue(QStringLiteral("onboarding_seen_v1"), true);
        CrashLog::neuerLauf();
        DateienOeffnen::zuruecksetzen();
        setzeSprache(QStringLiteral("de"));
    }
    void TearDown() override {
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("KULISSO_DATEN");
        DateienOeffnen::zuruecksetzen();
        CrashLog::neuerLauf();
    }

    // Runs the application's entry point in a window of 1280 × 800, as the host does.
    void starten(const QStringList& argumente = {}) {
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster_.get());
        l->setContentsMargins(0, 0, 0, 0);
        ansicht_ = new QWidget(fenster_.get());
        auto* al = new QVBoxLayout(ansicht_);
        al->setContentsMargins(0, 0, 0, 0);
        l->addWidget(ansicht_);
        fenster_->show();
        KulissoHost host{argumente, leitung_.appSeite, *ansicht_};
        kulissoMain(host);
        QCoreApplication::processEvents();
        // The title card is a test of its own; the other tests use the window below it.
        if (splashWeg_ && shell()) shell()->splashWeg();
    }
    bool splashWeg_ = true;

    MainShell* shell() const { return fenster_ ? fenster_->findChild<MainShell*>() : nullptr; }
    AppState* state() const { return fenster_ ? fenster_->findChild<AppState*>() : nullptr; }

    QTemporaryDir ordner_;
    QTemporaryDir einstellungen_;
    KanalLeitung leitung_;
    std::unique_ptr<QWidget> fenster_;
    QWidget* ansicht_ = nullptr;
};

// The program started in its window before the test. A derived set-up returns when
// this one failed: there is no shell to work on then.
class GestarteteShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        starten();
        ASSERT_NE(shell(), nullptr);
    }
};

}  // namespace kulisso::test
