#pragma once
// A started state with a production, its script PDF (made with QPdfWriter) and the
// prompt-book view of the performance in a shown window.

#include "gemeinsam/test_pdf.h"
#include "gemeinsam/voraus_normal.h"
#include "gemeinsam/warten.h"
#include "models/production.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/hilfen.h"
#include "screens/vorstellung/vorstellung_pdf.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace kulisso::test {

inline TextbookMarker vpMarke(const QString& id, const QString& typ, int64_t seite, double x, double y,
                              const QString& cueId = {}, const QString& link = {}) {
    TextbookMarker m;
    m.id = id;
    m.type = typ;
    m.page = seite;
    m.x = x;
    m.y = y;
    m.cueId = cueId;
    m.linkCueId = link;
    return m;
}

inline Cue vpCue(const QString& id, const QString& num, const QString& gewerk) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = QStringLiteral("Titel ") + num;
    return c;
}

class VorstellungPdfTest : public StateTest {
protected:
    const VorausNormal vorausNormal_;  // before the view: the tests wait for pages ahead
    void SetUp() override {
        StateTest::SetUp();
        s_ = starte();
        s_->newProduction(QStringLiteral("Faust"));
        Scene sc;
        sc.id = QStringLiteral("s1");
        sc.title = QStringLiteral("Erster Akt");
        for (int i = 1; i <= 9; ++i)
            sc.cues << vpCue(QStringLiteral("c%1").arg(i), QString::number(i), i == 4 ? QStringLiteral("audio") : QStringLiteral("licht"));
        prod().scenes = {sc};
        prod().textbookMarkers.clear();
    }
    void TearDown() override {
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s_.reset();
        StateTest::TearDown();
    }

    Production& prod() { return *s_->currentProduction(); }
    AppState& state() { return *s_; }

    // The view in a window of the given size; `seiten` pages of A4 named in the
    // production (none: no PDF). Waits until the document is open.
    void oeffnen(int seiten, QSize groesse = QSize(1280, 760)) {
        if (seiten > 0) {
            const QString pfad = AppStateTextbookOps::_textbookDir(state()) + QStringLiteral("/buch.pdf");
            ASSERT_TRUE(a4Pdf(pfad, seiten));
            prod().textbookPdfFile = QStringLiteral("buch.pdf");
        }
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(groesse);
        auto* l = new QVBoxLayout(fenster_.get());
        l->setContentsMargins(0, 0, 0, 0);
        VorstellungPdfAnbindung a = anbindung_;
        a.go = [this] { ++gos_; };
        a.zurueck = [this] { ++zurueck_; };
        a.nachAuswahl = [this] { ++auswahlen_; };
        a.fokusZurueck = [this] { ++fokus_; };
        pdf_ = new VorstellungPdf(state(), a, fenster_.get());
        l->addWidget(pdf_);
        fenster_->show();
        state().notifyListeners();
        pdf_->aufbauen();
        if (seiten > 0) {
            ASSERT_TRUE(warteBis([&] { return pdf_->seitenAnzahl() == seiten && !pdf_->laedt(); }));
            ASSERT_TRUE(warteBis([&] { return pdf_->seitenPngs().contains(pdf_->seite()); }));
            pdf_->aufbauen();
        }
    }

    // The state changed: the screen builds its view.
    void neu() {
        state().notifyListeners();
        pdf_->aufbauen();
    }

    QStringList ids(const QList<TextbookMarker>& marken) {
        QStringList aus;
        for (const TextbookMarker& m : marken) aus << m.id;
        return aus;
    }

    std::unique_ptr<AppState> s_;
    std::unique_ptr<QWidget> fenster_;
    VorstellungPdf* pdf_ = nullptr;
    VorstellungPdfAnbindung anbindung_;
    int gos_ = 0, zurueck_ = 0, auswahlen_ = 0, fokus_ = 0;
};

}  // namespace kulisso::test
