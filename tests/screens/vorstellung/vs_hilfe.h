#pragma once
// The performance screen against a started state: a production made in the test (cues
// with their own OSC addresses, prompt-book marks on a script PDF, a timeline), the
// screen in a shown window, clocks driven by hand, and liblo's oscdump as the console.

#include "gemeinsam/test_pdf.h"
#include "gemeinsam/warten.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/hilfen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "services/showcontrol/hilfen.h"
#include "services/vorstellung/vorstellung_stelle.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace kulisso::test {

inline TextbookMarker vsMarke(const QString& id, const QString& typ, int64_t seite, double y, const QString& cueId = {},
                              double x = 0.5) {
    TextbookMarker m;
    m.id = id;
    m.type = typ;
    m.page = seite;
    m.x = x;
    m.y = y;
    m.cueId = cueId;
    return m;
}

// The cue addresses oscdump printed ("/q/<id>"), without probes and stops.
inline QStringList vsAdressen(OscDump& dump) {
    QStringList r;
    for (const QString& z : dump.nutzZeilen()) {
        const QString adresse = z.section(QLatin1Char(' '), 0, 0);
        if (adresse.startsWith(QStringLiteral("/q/"))) r << adresse;
    }
    return r;
}

// A cue that sends to the address "/q/<id>" (a trigger starting with "/" is the address).
inline Cue vsCue(const QString& id, const QString& num, const QString& gewerk = QStringLiteral("licht")) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = QStringLiteral("Titel ") + num;
    c.extTrigger = QStringLiteral("/q/") + id;
    return c;
}

class VsTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(stelleOrdner_.isValid());
        s_ = starte();
        s_->newProduction(QStringLiteral("Faust"));
        Scene sc;
        sc.id = QStringLiteral("s1");
        sc.title = QStringLiteral("Erster Akt");
        for (int i = 1; i <= 6; ++i) sc.cues << vsCue(QStringLiteral("c%1").arg(i), QString::number(i));
        prod().scenes = {sc};
        prod().textbookMarkers.clear();
        prod().timeMarkers.clear();
        prod().timePlan.clear();
    }
    void TearDown() override {
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s_.reset();
        StateTest::TearDown();
    }

    Production& prod() { return *s_->currentProduction(); }
    AppState& state() { return *s_; }
    VorstellungScreen& vs() { return *vs_; }

    // Every department's target at the console (oscdump), show control on and armed.
    void konsole(OscDump& dump) {
        ASSERT_TRUE(dump.laeuft());
        state().scEnabled = true;
        state().scLive = true;
        for (const QString& g : gewerkCodes()) {
            ScTarget z;
            z.enabled = true;
            z.protocol = QStringLiteral("osc");
            z.port = dump.port();
            state().scTargets.insert(g, z);
        }
    }

    // The screen in a window; `seiten` pages of a script PDF (none: no PDF).
    void oeffnen(int seiten = 0) {
        if (seiten > 0) {
            const QString pfad = AppStateTextbookOps::_textbookDir(state()) + QStringLiteral("/buch.pdf");
            ASSERT_TRUE(a4Pdf(pfad, seiten));
            prod().textbookPdfFile = QStringLiteral("buch.pdf");
        }
        state().notifyListeners();
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster_.get());
        l->setContentsMargins(0, 0, 0, 0);
        vs_ = new VorstellungScreen(state(), fenster_.get());
        vs_->setUhren([this] { return wand_; }, [this] { return us_; });
        vs_->setStelleSpeicher(std::make_shared<VorstellungStelleSpeicher>(
            stelleOrdner_.filePath(QStringLiteral("stelle.json")), [this] { return wand_; }));
        l->addWidget(vs_);
        fenster_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        if (seiten > 0) ASSERT_TRUE(warteBis([&] { return vs_->seitenAnzahl() == seiten; }));
        QCoreApplication::processEvents();
    }

    // Moves the hand-driven clocks on.
    void weiter(int64_t ms) {
        us_ += ms * 1000;
        wand_ = wand_.addMSecs(ms);
    }

    std::unique_ptr<AppState> s_;
    std::unique_ptr<QWidget> fenster_;
    VorstellungScreen* vs_ = nullptr;
    QTemporaryDir stelleOrdner_;
    QDateTime wand_ = QDateTime(QDate(2026, 3, 14), QTime(20, 0));
    int64_t us_ = 1'000'000'000'000;
};

// A key press or release as the window delivers it: to its focus widget, after the
// shortcut override (a shortcut of the window takes keys nobody claims).
inline void vsTaste(bool druck, int key, bool wiederholt = false, Qt::KeyboardModifiers mod = Qt::NoModifier,
                    const QString& text = {}) {
    QTest::simulateEvent(QApplication::focusWidget(), druck, key, mod, text, wiederholt);
}

}  // namespace kulisso::test
