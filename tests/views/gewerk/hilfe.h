#pragma once
// A started application state in German with a window that shows notices, for the
// tests of the department views.

#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"
#include "views/dialoge/hinweise.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {

class GewerkAnsichtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        sprache(QStringLiteral("de"));
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        new HinweisHost(fenster.get());
    }
    void TearDown() override {
        fenster.reset();
        if (s) s->dispose();
        s.reset();
        setzeSprache(QString());
        CrashLog::neuerLauf();
    }
    void sprache(const QString& code) {
        s->appLocale = code;
        setzeSprache(code);
    }
    QString hinweis() const {
        HinweisHost* h = HinweisHost::von(fenster.get());
        return h && h->karte() ? h->karte()->text() : QString();
    }
    Production& prod() { return *s->currentProduction(); }

    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    std::unique_ptr<QWidget> fenster;
};

// Waits for a modal dialog and clicks its button (a QPushButton or a Hoverable) with
// that object name, or, with an empty name, closes the dialog with Escape.
inline void antworte(const QString& knopf) {
    QTimer::singleShot(0, [knopf] {
        (void)warteBis([] { return QApplication::activeModalWidget() != nullptr; });
        QWidget* d = QApplication::activeModalWidget();
        if (!d) return;
        if (knopf.isEmpty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        if (auto* b = d->findChild<QPushButton*>(knopf)) b->click();
    });
}

// The open modal dialog, after the event loop has shown it.
inline QWidget* offenerDialog() {
    (void)warteBis([] { return QApplication::activeModalWidget() != nullptr; });
    return QApplication::activeModalWidget();
}

}  // namespace kulisso::test
