/*
 * Keeps one body widget that holds the plan, its inspector and the page's other views, and
 * replaces it when the space or the content calls for it. setAngaben and resizeEvent both lead to
 * anordnen, which asks planAnordnung for arrangement and scale. If the result is new or forced,
 * einsammeln takes the views out of the old body, bauen makes the next one and zoomAngaben hands
 * scale, window and focus to the plan. The zoomable plan and the wrapper around the inspector are
 * created once and move from body to body, so they must have left a body before it is deleted.
 */
#include "views/gewerk/plan_mit_angaben.h"

#include "views/gewerk/gewerk_stil.h"
#include "views/stil/theme.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr int kLinkeSpalte = 220;
constexpr int kRechteSpalte = 300;
constexpr double kOffeneHoehe = 900;

// A side column: white (dark 0xFF242424) with a border on one side, its content
// scrolling with padding 14, 14, 14, 16.
class PlanSpalte : public QWidget {
public:
    // The 1 px margin keeps the scroll area off the border line that paintEvent draws: at the
    // right edge of the left column, at the left edge of the right one.
    PlanSpalte(QWidget* kind, bool links, int breite) : links_(links) {
        setFixedWidth(breite);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(links ? 0 : 1, 0, links ? 1 : 0, 0);
        auto* bereich = new QScrollArea(this);
        bereich->setFrameShape(QFrame::NoFrame);
        bereich->setWidgetResizable(true);
        bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bereich->viewport()->setAutoFillBackground(false);
        auto* innen = new QWidget;
        auto* spalte = new QVBoxLayout(innen);
        spalte->setContentsMargins(14, 14, 14, 16);
        spalte->setSpacing(0);
        spalte->addWidget(kind);
        spalte->addStretch(1);
        bereich->setWidget(innen);
        // QScrollArea::setWidget turns autoFillBackground on for its widget, so it has to be
        // turned off after that call. Otherwise the content would cover the colour painted in
        // paintEvent.
        innen->setAutoFillBackground(false);
        l->addWidget(bereich);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), gewerkFarbe(0xFFFFFFFF, 0xFF242424));
        const int x = links_ ? width() - 1 : 0;
        p.fillRect(QRect(x, 0, 1, height()), gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38));
    }

private:
    bool links_;
};

// The middle area of the three columns: always dark, whatever the theme.
class PlanMitte : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(0xFF141416)); }
};

// Holds the inspector and claims every tap inside it, so none reaches the page's
// background.
class TippFaenger : public QWidget {
public:
    TippFaenger() {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
    }
    void setKind(QWidget* kind) {
        // An inspector that already sits here is not added again. One that was replaced is not
        // removed here either: setAngaben has scheduled its deletion, which also takes it out of
        // the layout.
        if (kind && kind->parentWidget() != this) layout()->addWidget(kind);
        if (kind) kind->show();
    }

protected:
    // The QWidget default ignores mouse events, which passes them on to the parent and so up to
    // the page's own press and release handlers. Accepting them ends that path.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

QScrollArea* planScroller(const QString& key, QWidget* inhalt) {
    auto* bereich = new QScrollArea;
    bereich->setObjectName(key);
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setWidgetResizable(true);
    bereich->viewport()->setAutoFillBackground(false);
    bereich->setWidget(inhalt);
    inhalt->setAutoFillBackground(false);
    return bereich;
}

}  // namespace

// Tries three columns, then two, and falls back to narrow. Both wide forms need W >= breitAb. The
// scale is held between m and 1.6, and it is the lower limit that makes a plan fail to fit,
// because the scale cannot drop any further.
PlanAnordnung planAnordnung(double W, std::optional<double> H, const PlotMass& masse, double angabenBreite,
                            bool mitLinkerSpalte, double breitAb, double zusatzHoehe, std::optional<QRectF> fokus) {
    const double hoehe = H.value_or(kOffeneHoehe);
    const double w = masse.breite, h = masse.hoehe, z = zusatzHoehe, B = angabenBreite;
    const double L = mitLinkerSpalte ? kLinkeSpalte + 16 : 0;
    // A portrait drawing may shrink; a landscape one is never drawn below scale 1.
    const double m = h > w ? 0.55 : 1.0;
    // 36 is the 18 px margin on both sides and 16 the gap before the inspector, both set in bauen;
    // a change there has to be made here too.
    const double P = W - 36 - 16 - B - L;
    // A plan of 800 × 500 with B 280, H 900 and no left column or extra height: W 1200 gives P 868
    // and min(1.085, 1.68) = 1.085, which fits. W 1000 gives P 668 and 0.835, raised to 1.0; 800
    // is more than 668, so the result is narrow.
    const double t = std::clamp(std::min(P / w, (hoehe - 60) / (h + z)), m, 1.6);
    if (mitLinkerSpalte) {
        const double V = W - kLinkeSpalte - kRechteSpalte;
        const double o = std::clamp(std::min(V / (w + 32), (hoehe - 32) / (h + z)), m, 1.6);
        if (W >= breitAb && (fokus || V >= w * o + 32)) {
            PlanAnordnung a;
            a.art = PlanAnordnung::DreiSpalten;
            a.fenster = QSizeF(std::max(0.0, V), hoehe);
            // With a focus the whole plan need not fit, only the focus rectangle plus 32 px. A
            // focus of 200 × 100 in a middle area of 680 × 900 gives min(3.24, 8.68) = 3.24.
            a.massstab = fokus ? std::clamp(std::min((V - 32) / fokus->width(), (hoehe - 32) / fokus->height()), 0.3, 8.0)
                               : o;
            return a;
        }
    }
    // Equal within rounding counts as fitting (P / w × w may come out a hair above P).
    if (W >= breitAb && P >= w * t - 1e-6) return {PlanAnordnung::ZweiSpalten, t, std::nullopt};
    return {PlanAnordnung::Schmal, 1.0, std::nullopt};
}

_PlanMitAngaben::_PlanMitAngaben(Angaben angaben, QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    faenger_ = new TippFaenger;
    faenger_->setParent(this);
    faenger_->hide();
    setAngaben(std::move(angaben));
}

void _PlanMitAngaben::setAngaben(Angaben angaben) {
    // Views of the page that it no longer gives go.
    QList<QWidget*> alt = angaben_.kopf;
    alt << angaben_.ablage << angaben_.angaben << angaben_.linkeSpalte;
    QList<QWidget*> neu = angaben.kopf;
    neu << angaben.ablage << angaben.angaben << angaben.linkeSpalte;
    // Views are compared by pointer, so one passed in again stays alive. deleteLater keeps the
    // others until control is back in the event loop, which matters when the call comes from a
    // signal of one of them.
    for (QWidget* w : alt)
        if (w && !neu.contains(w)) w->deleteLater();
    angaben_ = std::move(angaben);
    if (!zoom_) {
        _ZoomPlan::Angaben z;
        z.plan = angaben_.plan;
        // A placeholder: the forced anordnen below replaces it through zoomAngaben before this
        // method returns.
        z.groesse = [](double) { return QSizeF(); };
        zoom_ = new _ZoomPlan(std::move(z), this);
        zoom_->hide();
    }
    static_cast<TippFaenger*>(faenger_)->setKind(angaben_.angaben);
    // Forced, because the views or the plan can be new while arrangement and scale come out the
    // same.
    anordnen(true);
}

void _PlanMitAngaben::zoomAngaben(double massstab, std::optional<QSizeF> fenster, std::optional<double> maxBreite,
                                  std::optional<QRectF> fokus) {
    _ZoomPlan::Angaben z;
    z.massstab = massstab;
    z.maxBreite = maxBreite;
    const PlotMass masse = angaben_.masse;
    const double zusatz = angaben_.zusatzHoehe;
    // The values are captured as copies, so the function does not depend on angaben_, which the
    // next setAngaben replaces. The extra height is not scaled: 800 × 500 with 40 extra is 1200 ×
    // 790 at scale 1.5.
    z.groesse = [masse, zusatz](double s) { return QSizeF(masse.breite * s, masse.hoehe * s + zusatz); };
    z.plan = angaben_.plan;
    z.fenster = fenster;
    z.fokus = fokus;
    zoom_->setAngaben(std::move(z));
}

// The inspector is not in the list because it travels inside faenger_. The tray depends on this
// step most: bauen gives it no place in three columns, so it would be deleted with the old body
// while angaben_ still points to it.
void _PlanMitAngaben::einsammeln() {
    // The page's views and the zoomable plan leave the old arrangement before it goes.
    QList<QWidget*> alle = angaben_.kopf;
    alle << angaben_.ablage << angaben_.linkeSpalte << zoom_ << faenger_;
    for (QWidget* w : alle)
        if (w && w->parentWidget() != this) {
            w->hide();
            w->setParent(this);
        }
}

// Returns the body without a parent; anordnen puts it into the layout. The views must have been
// collected by einsammeln first. The key names the middle area in three columns and the scroll
// area in the other two arrangements.
QWidget* _PlanMitAngaben::bauen(const PlanAnordnung& a) {
    const Angaben& g = angaben_;
    if (a.art == PlanAnordnung::DreiSpalten) {
        auto* reihe = new QWidget;
        auto* l = new QHBoxLayout(reihe);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* links = new QWidget;
        auto* ls = new QVBoxLayout(links);
        ls->setContentsMargins(0, 0, 0, 0);
        ls->setSpacing(0);
        for (QWidget* k : g.kopf) ls->addWidget(k);
        if (g.linkeSpalte) ls->addWidget(g.linkeSpalte);
        l->addWidget(new PlanSpalte(links, true, kLinkeSpalte));
        auto* mitte = new PlanMitte;
        mitte->setObjectName(g.key);
        auto* ml = new QVBoxLayout(mitte);
        ml->setContentsMargins(0, 0, 0, 0);
        ml->addWidget(zoom_, 0, Qt::AlignLeft | Qt::AlignTop);
        l->addWidget(mitte, 1);
        l->addWidget(new PlanSpalte(faenger_, false, kRechteSpalte));
        zoomAngaben(a.massstab, a.fenster, std::nullopt, g.fokus);
        return reihe;
    }
    auto* innen = new QWidget;
    auto* spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(18, 10, 18, 16);
    spalte->setSpacing(0);
    if (a.art == PlanAnordnung::ZweiSpalten) {
        const int B = int(g.angabenBreite);
        const int L = g.linkeSpalte ? kLinkeSpalte + 16 : 0;
        auto* kasten = new QWidget;
        // The box is exactly as wide as its parts, so header, plan and inspector are centred as
        // one block. A plan 800 wide at scale 1.25 with B 280 gives 1000 + 16 + 280 = 1296, and a
        // left column adds 236.
        kasten->setFixedWidth(int(std::ceil(g.masse.breite * a.massstab)) + 16 + B + L);
        auto* ks = new QVBoxLayout(kasten);
        ks->setContentsMargins(0, 0, 0, 0);
        ks->setSpacing(0);
        for (QWidget* k : g.kopf) ks->addWidget(k);
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(0);
        if (g.linkeSpalte) {
            g.linkeSpalte->setFixedWidth(kLinkeSpalte);
            reihe->addWidget(g.linkeSpalte, 0, Qt::AlignTop);
            reihe->addSpacing(16);
        }
        reihe->addWidget(zoom_, 0, Qt::AlignTop);
        reihe->addSpacing(16);
        auto* rechts = new QWidget;
        rechts->setFixedWidth(B);
        auto* rs = new QVBoxLayout(rechts);
        rs->setContentsMargins(0, 0, 0, 0);
        rs->setSpacing(0);
        if (g.ablage) {
            rs->addWidget(g.ablage);
            rs->addSpacing(10);
        }
        rs->addWidget(faenger_);
        rs->addStretch(1);
        reihe->addWidget(rechts, 0, Qt::AlignTop);
        reihe->addStretch(1);
        ks->addLayout(reihe);
        spalte->addWidget(kasten, 0, Qt::AlignHCenter | Qt::AlignTop);
        zoomAngaben(a.massstab, std::nullopt, std::nullopt, std::nullopt);
    } else {
        for (QWidget* k : g.kopf) spalte->addWidget(k);
        if (g.linkeSpalte) {
            // Lifts the fixed width that the two-column branch may have set on this same widget,
            // so that it can fill the narrow column.
            g.linkeSpalte->setMinimumWidth(0);
            g.linkeSpalte->setMaximumWidth(QWIDGETSIZE_MAX);
            spalte->addWidget(g.linkeSpalte);
            spalte->addSpacing(10);
        }
        if (g.ablage) {
            spalte->addWidget(g.ablage);
            spalte->addSpacing(10);
        }
        spalte->addWidget(zoom_, 0, Qt::AlignLeft);
        spalte->addSpacing(14);
        spalte->addWidget(faenger_);
        zoomAngaben(1.0, std::nullopt, std::max(0.0, width() - 36.0), std::nullopt);
    }
    spalte->addStretch(1);
    return planScroller(g.key, innen);
}

void _PlanMitAngaben::anordnen(bool erzwingen) {
    const PlanAnordnung a =
        planAnordnung(width(), angaben_.hoeheOffen ? std::nullopt : std::optional<double>(height()), angaben_.masse,
                      angaben_.angabenBreite, angaben_.linkeSpalte != nullptr, angaben_.breitAb, angaben_.zusatzHoehe,
                      angaben_.fokus);
    // The narrow scale is constant, so resizing within that arrangement does not rebuild. In three
    // columns the size of the middle area is part of the comparison, so a change of it does.
    const bool gleich = angeordnet_ && a.art == anordnung_.art && a.massstab == anordnung_.massstab &&
                        a.fenster == anordnung_.fenster;
    if (gleich && !erzwingen) {
        // Only the narrow plan's widest size follows the width.
        if (a.art == PlanAnordnung::Schmal) zoomAngaben(1.0, std::nullopt, std::max(0.0, width() - 36.0), std::nullopt);
        return;
    }
    anordnung_ = a;
    angeordnet_ = true;
    einsammeln();
    if (koerper_) koerper_->deleteLater();
    koerper_ = bauen(a);
    layout()->addWidget(koerper_);
    // einsammeln hid the views it moved, and a widget hidden explicitly does not appear along with
    // its new parent.
    for (QWidget* k : angaben_.kopf)
        if (k) k->show();
    for (QWidget* w : {angaben_.linkeSpalte, static_cast<QWidget*>(zoom_), faenger_})
        if (w) w->show();
    // The three columns have no place for the tray.
    if (angaben_.ablage) angaben_.ablage->setVisible(a.art != PlanAnordnung::DreiSpalten);
}

void _PlanMitAngaben::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    anordnen(false);
}

void _PlanMitAngaben::mousePressEvent(QMouseEvent* e) {
    // Only presses that no view inside took reach here: the background.
    gedrueckt_ = e->button() == Qt::LeftButton;
    e->accept();
}

void _PlanMitAngaben::mouseReleaseEvent(QMouseEvent* e) {
    // The release must also lie inside the page; a press dragged out of it is no tap.
    const bool tipp = gedrueckt_ && rect().contains(e->position().toPoint());
    gedrueckt_ = false;
    e->accept();
    if (tipp && angaben_.hintergrundTipp) angaben_.hintergrundTipp();
}

}  // namespace kulisso
