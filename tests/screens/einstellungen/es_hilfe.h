#pragma once
// The settings screen against a started state in a shown window with a notice host and
// a time code service of its own; helpers to answer the modal dialogs it opens.

#include "gemeinsam/warten.h"
#include "providers/app_state.h"
#include "providers/hilfen.h"
#include "screens/einstellungen/einstellungen_bausteine.h"
#include "screens/einstellungen/kategorie_kachel.h"
#include "screens/einstellungen/settings_screen.h"
#include "services/timecode/timecode_service.h"
#include "views/dialoge/hinweise.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace kulisso::test {

class EsTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        s_ = starte();
    }
    void TearDown() override {
        fenster_.reset();
        tc_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s_.reset();
        StateTest::TearDown();
    }

    AppState& state() { return *s_; }
    SettingsScreen& es() { return *es_; }

    void oeffnen(const QString& kategorie = QStringLiteral("allgemein")) {
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(1280, 900);
        auto* l = new QVBoxLayout(fenster_.get());
        l->setContentsMargins(0, 0, 0, 0);
        tc_ = std::make_unique<TimecodeService>(nullptr, tcOrdner_.filePath(QStringLiteral("tc.ini")));
        tc_->anmeldenBei(fenster_.get());
        es_ = new SettingsScreen(state(), fenster_.get());
        l->addWidget(es_);
        new HinweisHost(fenster_.get());
        fenster_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        if (kategorie != es_->kategorie()) es_->kategorieWaehlen(kategorie);
        QCoreApplication::processEvents();
    }

    // A widget of the shown page by its object name.
    // A shown widget of the page (a part built afresh leaves its old widgets hidden until
    // they are deleted).
    template <class W = QWidget>
    W* finde(const QString& name) const {
        if (!es_->seite()) return nullptr;
        for (W* w : es_->seite()->findChildren<W*>(name))
            if (w->isVisibleTo(es_->seite())) return w;
        return nullptr;
    }
    template <class W = QWidget>
    QList<W*> alle(const QString& name = {}) const {
        return es_->seite() ? es_->seite()->findChildren<W*>(name) : QList<W*>{};
    }

    // Builds as a notification would and lets deferred deletes run.
    void ruhe() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Runs `f` with the modal dialog once it is open (the call that opens it follows).
    static void imDialog(std::function<void(QDialog*)> f) {
        QTimer::singleShot(0, [f] {
            warteBis([] { return QApplication::activeModalWidget() != nullptr; });
            f(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
        });
    }

    // The text of the notice shown at the foot, or "".
    QString meldung() const {
        HinweisHost* h = HinweisHost::von(es_);
        return h && h->karte() && h->karte()->isVisible() ? h->karte()->text() : QString();
    }

    // A click in the middle of the shown widget `name`.
    void tippe(const QString& name) {
        QWidget* w = finde(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    static void tippen(QLineEdit* f, const QString& text) {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }

    std::unique_ptr<AppState> s_;
    std::unique_ptr<QWidget> fenster_;
    std::unique_ptr<TimecodeService> tc_;
    QTemporaryDir tcOrdner_;
    SettingsScreen* es_ = nullptr;
};

}  // namespace kulisso::test
