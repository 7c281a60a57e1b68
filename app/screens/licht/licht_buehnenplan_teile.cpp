/*
 * Builds the panels around the stage plan: the list of plans, the tray of fixtures still without a
 * place, and the details card of one fixture. The owner fills them through their zeigen methods,
 * which read the production or take the fixtures handed in. Taps and edits go out as fixture
 * operations or as callbacks, and the panels do not refresh themselves afterwards, so a change
 * shows up with the next zeigen. Rows and chips are thrown away and made again on a refresh,
 * whereas the details card is built once for one fixture id and then has its fields refilled. A
 * wrapping container and the chip painting are shared between the panels and the drag picture.
 */
#include "screens/licht/licht_buehnenplan_teile.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/buehnenplan_maler.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/licht/licht_marke.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_nach.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <array>
#include <cmath>

namespace kulisso {

namespace bptOps = AppStateFixtureOps;

namespace {

// Glyphs of the icon font that only the stage plan uses.
constexpr Icon kBptLinks{0xe419};
constexpr Icon kBptRechts{0xe41a};
constexpr Icon kBptPfeil{0xe5d8};

// The first value is for the light theme and the second for the dark one. These are functions, not
// constants, so the colour is worked out at each use.
QColor bptGrau() { return gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A); }
QColor bptRand() { return gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38); }
QColor bptHover() { return gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A); }

// The result points into the production's own list, so use it at once and do not hold it across an
// operation that may change that list. It is null without a current production and for an id that
// is not there.
const Fixture* bptFinden(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const Fixture& f : p->fixtures)
        if (f.id == id) return &f;
    return nullptr;
}

// The colour is copied into the label's palette when the label is made; a label that already
// exists keeps it until it is built again.
QLabel* bptAbschnitt(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = schrift(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, bptGrau());
    l->setPalette(pal);
    return l;
}

// A small plan button: icon and label on the neutral fill.
QPushButton* bptPlanKnopf(const QString& key, Icon icon, const QString& text, std::function<void()> aktion) {
    auto* b = new QPushButton(text);
    b->setIcon(alsQIcon(icon, AppTheme::aktuell().text, 16));
    b->setObjectName(key);
    b->setFont(schrift(12.5, QFont::DemiBold));
    b->setCursor(Qt::PointingHandCursor);
    // The button is the context object of the connection, so the stored action goes away with the
    // button. The action is called unchecked, so it must not be an empty function.
    QObject::connect(b, &QPushButton::clicked, b, [aktion = std::move(aktion)] { aktion(); });
    return b;
}

// The glyph is set as text in the icon font rather than as an icon, which is why its colour comes
// from the ButtonText entry of the palette. bptPlanKnopf differs: it turns the glyph into a QIcon
// and keeps the text for its label.
QToolButton* bptIconKnopf(const QString& key, Icon icon, int px, const QColor& farbe, const QString& tip,
                       std::function<void()> aktion) {
    auto* b = new QToolButton;
    b->setObjectName(key);
    b->setAutoRaise(true);
    b->setFont(iconSchrift(px));
    b->setText(iconText(icon));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, farbe);
    b->setPalette(pal);
    QObject::connect(b, &QToolButton::clicked, b, [aktion = std::move(aktion)] { aktion(); });
    return b;
}

}  // namespace

// ---------------------------------------------------------------- _Umbruch

// Children of fixed size in rows that wrap at the width, `abstand` apart both ways.
class _Umbruch : public QWidget {
public:
    explicit _Umbruch(int abstand, QWidget* parent = nullptr) : QWidget(parent), abstand_(abstand) {}
    // Takes the widget over as its child. Reparenting hides a widget, so show has to come after
    // setParent. The row is laid out at the present width straight away, and updateGeometry tells
    // the layout above that the needed height may have changed.
    void dazu(QWidget* w) {
        w->setParent(this);
        kinder_ << w;
        w->show();
        legen(width());
        updateGeometry();
    }
    void leeren() {
        for (QWidget* w : kinder_) {
            // Hidden at once because deleteLater acts only when control is back in an event loop;
            // until then the old child would still be drawn among the new ones. Deleting directly
            // would break a child whose own event handler is still running.
            w->hide();
            w->deleteLater();
        }
        kinder_.clear();
        updateGeometry();
    }
    const QList<QWidget*>& kinder() const { return kinder_; }
    // Lets the surrounding layout ask for the height that fits its width, since the number of rows
    // depends on how much room there is.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int b) const override { return legen(b, false); }
    // The 200 is a nominal width: the height given is the one the rows need at that width, and
    // heightForWidth corrects it for the real one.
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    // A minimum of zero lets the column become narrower than its widest child; legen then cuts
    // that child to the width.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { legen(width()); }

private:
    // Walks the children from left to right and returns the height used, 0 when there are none.
    // With a gap of 6, a width of 200 and children 90, 80 and 60 wide and 30 high, the first two
    // stand at x 0 and 96. The third would end at 242, so it moves to y 36 and the result is 66.
    // With `setzen` false nothing is moved, which heightForWidth needs because it merely asks.
    int legen(int breite, bool setzen = true) const {
        int x = 0, y = 0, zeile = 0;
        for (QWidget* w : kinder_) {
            // A child wider than the container is cut to its width. The lower bound of 1 keeps the
            // size valid while the container still has no width.
            const QSize s = w->sizeHint().boundedTo(QSize(std::max(1, breite), 10000));
            // The test x > 0 keeps the first child of a row where it is, so a child as wide as the
            // whole container does not leave an empty row above it.
            if (x > 0 && x + s.width() > breite) {
                x = 0;
                y += zeile + abstand_;
                zeile = 0;
            }
            if (setzen) w->setGeometry(x, y, s.width(), s.height());
            x += s.width() + abstand_;
            zeile = std::max(zeile, s.height());
        }
        return kinder_.isEmpty() ? 0 : y + zeile;
    }
    int abstand_;
    QList<QWidget*> kinder_;
};

// Installs a layout on `w`, so `w` must not have one yet. Beside the mark stands the first of the
// fixture's two lines, and below it the location where that adds something.
void _markeMitZeilen(QWidget* w, const Fixture& f, const QColor& farbe, bool kompakt, qreal titelPt, QMargins rand) {
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(rand);
    h->setSpacing(8);
    LichtMarkeAngaben a;
    a.farbe = _farbeVon(f, farbe);
    a.groesse = 20;
    a.kompakt = kompakt;
    h->addWidget(new _LichtMarke(f, a), 0, Qt::AlignVCenter);
    auto* v = new QVBoxLayout;
    v->setSpacing(0);
    const QString erste = _zweiZeilen(f).first;
    auto* titel = new GekuerzterText(erste, schrift(titelPt, QFont::DemiBold), 2);
    titel->setFarbe(AppTheme::aktuell().text);
    v->addWidget(titel);
    const QString ort = f.position.trimmed();
    // A blank location is left out, and so is one that already serves as the first line: a fixture
    // titled "Floor" that also stands at "Floor" gets one line, not two.
    if (!ort.isEmpty() && ort != erste) {
        auto* o = new ThemaLabel(ort, 0xFF8E8D88, 0xFF5F5E5A);
        o->setFont(schrift(11));
        v->addWidget(o);
    }
    h->addLayout(v, 1);
}

// ---------------------------------------------------------------- _PlaeneListe

namespace {

class BptPlanZeile : public Hoverable {
public:
    // A row is fixed once built: name, count and the highlight of the current plan are handed in
    // here, and _PlaeneListe::zeigen replaces the row to change them. The object name carries the
    // plan id, by which _PlaeneListe::zeile finds it.
    BptPlanZeile(const QString& plan, const QString& name, const QString& anzahl, bool aktuell, const QColor& farbe,
              std::function<void()> weg)
        : aktuell_(aktuell), farbe_(farbe) {
        setObjectName(QStringLiteral("lichtplan-plan-") + plan);
        setDruckSkala(0.97);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(10, 7, 6, 7);
        auto* v = new QVBoxLayout;
        v->setSpacing(1);
        name_ = new GekuerzterText(name, schrift(12.5, aktuell ? QFont::Bold : QFont::Medium), 2);
        name_->setFarbe(aktuell ? farbe : AppTheme::aktuell().text);
        v->addWidget(name_);
        anzahl_ = new QLabel(anzahl);
        anzahl_->setFont(schrift(10.5));
        QPalette pal = anzahl_->palette();
        pal.setColor(QPalette::WindowText, bptGrau());
        anzahl_->setPalette(pal);
        v->addWidget(anzahl_);
        h->addLayout(v, 1);
        // An empty function means the plan cannot be removed, and the row then gets no cross at
        // all.
        if (weg) {
            const AppLocalizations& l = AppLocalizations::of(this);
            h->addWidget(bptIconKnopf(QStringLiteral("lichtplan-plan-weg-") + plan, ic::close, 14, bptGrau(),
                                   l.waehle(QStringLiteral("Plan entfernen, die Scheinwerfer bleiben"),
                                            QStringLiteral("Remove plan, fixtures stay")),
                                   std::move(weg)),
                         0, Qt::AlignTop);
        }
    }
    QString name() const { return name_->text(); }
    QString anzahl() const { return anzahl_->text(); }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel so that the one pixel outline lies wholly inside the widget
        // instead of being cut at its edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (aktuell_) {
            p.setBrush(mitDeckkraft(farbe_, 0.16));
            p.setPen(QPen(mitDeckkraft(farbe_, 0.7), 1));
        } else {
            p.setBrush(istHovered() ? bptHover() : Qt::transparent);
            p.setPen(QPen(bptRand(), 1));
        }
        p.drawRoundedRect(r, 7, 7);
    }

private:
    bool aktuell_;
    QColor farbe_;
    GekuerzterText* name_;
    QLabel* anzahl_;
};

}  // namespace

class _PlaeneListe::DazuKnopf : public Hoverable {
public:
    // The caption is left empty here because it depends on the production. text_ is public so that
    // the list can keep the label and set its text on each refresh.
    DazuKnopf() {
        setObjectName(QStringLiteral("lichtplan-gb"));
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(10, 7, 10, 7);
        h->setSpacing(6);
        icon_ = new QLabel(iconText(ic::add));
        icon_->setFont(iconSchrift(14));
        h->addWidget(icon_);
        text_ = new QLabel;
        text_->setFont(schrift(12, QFont::DemiBold));
        h->addWidget(text_, 1);
        for (QLabel* l : {icon_, text_}) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, gewerkFarbe(0xFF5C5B56, 0xFF888780));
            l->setPalette(pal);
        }
    }
    QLabel* text_;
    QLabel* icon_;

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(istHovered() ? bptHover() : Qt::transparent);
        p.setPen(QPen(bptRand(), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }
};

// `waehlen` receives a plan id when a row is tapped or a new plan is added, and is called
// unchecked, so it must be set. The list has no rows and the button no caption until zeigen runs
// with a production.
_PlaeneListe::_PlaeneListe(AppState& state, Waehlen waehlen, QWidget* parent)
    : QWidget(parent), state_(state), waehlen_(std::move(waehlen)) {
    setObjectName(QStringLiteral("lichtplan-plaene"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(bptAbschnitt(AppLocalizations::of(this).waehle(QStringLiteral("PLÄNE"), QStringLiteral("PLANS"))));
    zeilen_ = new QVBoxLayout;
    zeilen_->setSpacing(4);
    v->addLayout(zeilen_);
    auto* dazu = new DazuKnopf;
    dazu->setTap([this] { menueOeffnen(); });
    dazu_ = dazu;
    dazuText_ = dazu->text_;
    v->addWidget(dazu_);
}

// Zero has its own wording. The other strings are the German singular and plural followed by the
// English singular and plural, in the order that anzahl takes them.
QString _PlaeneListe::anzahlText(int n) const {
    const AppLocalizations& l = AppLocalizations::of(this);
    if (n == 0) return l.waehle(QStringLiteral("noch leer"), QStringLiteral("empty"));
    return l.anzahl(n, QStringLiteral("%1 Scheinwerfer"), QStringLiteral("%1 Scheinwerfer"), QStringLiteral("%1 fixture"),
                    QStringLiteral("%1 fixtures"));
}

// Makes the rows again from `plaene`, in that order. The old rows go before the production is
// looked up, so without a production the list ends up empty rather than stale.
void _PlaeneListe::zeigen(const QStringList& plaene, const QString& aktuell, const QColor& farbe) {
    // takeAt hands over the layout item, which must be deleted here, while the widget is not owned
    // by the item and goes separately. It goes later because a tap on a row runs waehlen_, which
    // may lead back here while that row is still handling the tap.
    while (QLayoutItem* it = zeilen_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    for (const QString& plan : plaene) {
        const Grundbuehne* gb = planGrundbuehne(*p, plan);
        int n = 0;
        // Counts the fixtures that ortAufPlan finds a place for on this plan; each plan is counted
        // on its own.
        for (const Fixture& f : p->fixtures)
            if (ortAufPlan(f, *p, plan)) ++n;
        std::function<void()> weg;
        // The main plan has the empty id and gets no remove action. For the others the id is
        // captured by value, because the action runs long after this loop has ended.
        if (!plan.isEmpty()) weg = [this, plan] { bptOps::buehnenplanGbWeg(state_, plan); };
        auto* z = new BptPlanZeile(plan, gb ? gb->name : l.waehle(QStringLiteral("Ohne Grundbühne"), QStringLiteral("No ground plan")),
                                anzahlText(n), plan == aktuell, farbe, std::move(weg));
        z->setTap([this, plan] { waehlen_(plan); });
        zeilen_->addWidget(z);
        z->show();
    }
    // The wording depends on whether buehnenplanGb is set: without it the button offers a ground
    // plan underneath, with it a further plan. The tap opens the same menu either way.
    dazuText_->setText(p->buehnenplanGb.isEmpty()
                              ? l.waehle(QStringLiteral("Grundbühne darunter"), QStringLiteral("Ground plan underneath"))
                              : l.waehle(QStringLiteral("Plan mit Grundbühne"), QStringLiteral("Plan with ground plan")));
}

// Searches the layout rather than the child widgets: rows that zeigen has dropped may still exist
// as children until they are deleted, but they have already left the layout. Null when no row has
// this plan.
QWidget* _PlaeneListe::zeile(const QString& plan) const {
    for (int i = 0; i < zeilen_->count(); ++i)
        if (QWidget* w = zeilen_->itemAt(i)->widget(); w && w->objectName() == QStringLiteral("lichtplan-plan-") + plan) return w;
    return nullptr;
}

QString _PlaeneListe::dazuText() const { return dazuText_->text(); }

// Builds the menu without opening it, from the production as it is now, so a menu is good for one
// use. It belongs to `parent`; without one the caller has to delete it. With no current production
// it comes back without entries.
QMenu* _PlaeneListe::menue(QWidget* parent) const {
    auto* m = new QMenu(parent);
    m->setObjectName(QStringLiteral("lichtplan-gb-menue"));
    const Production* p = state_.currentProduction();
    if (!p) return m;
    const QStringList plaene = buehnenplaene(*p);
    const AppLocalizations& l = AppLocalizations::of(this);
    QFont f = schrift(13);
    for (const Grundbuehne& gb : p->grundbuehnen) {
        // A ground plan whose id is already among the plans is not offered again.
        if (plaene.contains(gb.id)) continue;
        // Names are cut to 240 pixels so that one long name does not stretch the menu. They are
        // measured in the same font that the entry is given below; with another font the cut would
        // not fit.
        QAction* a = m->addAction(QFontMetrics(f).elidedText(gb.name, Qt::ElideRight, 240));
        a->setObjectName(QStringLiteral("lichtplan-gb-") + gb.id);
        a->setFont(f);
        // The plan is added first and chosen second, because the page shows the main plan as long
        // as the chosen one does not exist. The id is copied, since `gb` refers to an element of a
        // list that the operation may change.
        connect(a, &QAction::triggered, this, [this, id = gb.id] {
            bptOps::buehnenplanGbDazu(state_, id);
            waehlen_(id);
        });
    }
    // An empty menu would not open visibly, so a disabled entry tells why there is nothing to
    // choose: either there are no ground plans at all, or each one is in use.
    if (m->actions().isEmpty()) {
        QAction* a = m->addAction(p->grundbuehnen.isEmpty()
                                      ? l.waehle(QStringLiteral("Noch keine Grundbühnen. Leg sie unter Grundbühnen an."),
                                                 QStringLiteral("No stage sets yet. Add them under Stage sets."))
                                      : l.waehle(QStringLiteral("Jede Grundbühne hat schon einen Plan"),
                                                 QStringLiteral("Every ground plan already has a plan")));
        a->setEnabled(false);
        a->setFont(schrift(12.5));
    }
    return m;
}

void _PlaeneListe::menueOeffnen() {
    QMenu* m = menue(this);
    // Each tap builds a new menu with this widget as parent. Without deletion on close they would
    // pile up until the list itself is destroyed.
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->setMinimumWidth(dazu_->width());
    // popup returns at once, unlike exec, so nothing may be done here that relies on the choice
    // having been made. The menu opens 4 pixels below the button, at its left edge.
    m->popup(dazu_->mapToGlobal(QPoint(0, dazu_->height() + 4)));
}

// ---------------------------------------------------------------- _LichtAblage

namespace {

// Draws the pill both for a chip lying in the tray and, with `schwebend`, for the picture under
// the pointer. The inset of 0.75 is half the thicker pen of 1.5, so neither outline is cut off.
void bptChipMalen(QPainter& p, const QRectF& r, bool schwebend, const QColor& farbe) {
    p.setRenderHint(QPainter::Antialiasing);
    if (schwebend) {
        p.setBrush(AppTheme::dunkel ? QColor::fromRgba(0xFF242424) : QColor(Qt::white));
        p.setPen(QPen(farbe, 1.5));
    } else {
        p.setBrush(AppTheme::dunkel ? QColor::fromRgba(0xFF2C2C2A) : QColor::fromRgba(0xFFEFEDE8));
        p.setPen(QPen(AppTheme::aktuell().linie, 1));
    }
    p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
}

class BptAblageChip : public QWidget {
public:
    // Keeps its own copy of the fixture, so painting and dragging need no lookup in the
    // production.
    BptAblageChip(const Fixture& f, const QColor& farbe) : fixture_(f), farbe_(farbe) {
        setObjectName(QStringLiteral("lichtplan-ablage-") + f.id);
        setCursor(Qt::OpenHandCursor);
        setMaximumWidth(260);
        _markeMitZeilen(this, f, farbe, false, 12, QMargins(8, 6, 12, 6));
    }
    // _Umbruch places children by their sizeHint and does not ask for the maximum width, so the
    // limit of 260 has to be applied here as well.
    QSize sizeHint() const override {
        const QSize s = QWidget::sizeHint();
        return {std::min(260, s.width()), s.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        bptChipMalen(p, rect(), false, farbe_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) start_ = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Until the pointer has gone the platform's drag distance the press still counts as a
        // click. At a distance of 10, a move of 4 across and 3 down adds up to 7 and starts
        // nothing.
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* daten = new QMimeData;
        // The id travels as plain text and nothing else goes with it, so the target has to look
        // the fixture up itself.
        daten->setText(fixture_.id);
        // The drag takes over the mime data, and Qt deletes the drag object when it is done, so
        // neither is deleted here.
        auto* drag = new QDrag(this);
        drag->setMimeData(daten);
        drag->setPixmap(_chipZiehBild(fixture_, farbe_, devicePixelRatioF()));
        drag->setHotSpot(QPoint(0, 0));
        // The chip stays in the tray but pale while its picture is on the way. The widget owns the
        // effect, so setting a null effect afterwards also deletes it.
        auto* blass = new QGraphicsOpacityEffect(this);
        blass->setOpacity(0.35);
        setGraphicsEffect(blass);
        // exec keeps handling events until the drop, and the drop can make the tray drop its
        // chips, this one included. After exec no member may be touched unless this pointer is
        // still set.
        QPointer<BptAblageChip> selbst(this);
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        if (selbst) setGraphicsEffect(nullptr);
    }

private:
    Fixture fixture_;
    QColor farbe_;
    QPoint start_;
};

}  // namespace

QPixmap _chipZiehBild(const Fixture& f, const QColor& farbe, qreal pixelRatio) {
    const QString erste = _zweiZeilen(f).first;
    const QFont sf = schrift(12, QFont::DemiBold);
    const int textBreite = std::min(260 - 48, QFontMetrics(sf).horizontalAdvance(erste) + 2);
    const QSize groesse(8 + 20 + 8 + textBreite + 12, 34);
    // The pixmap has physical pixels while the painting below goes on in logical ones: at a ratio
    // of 2, a chip of 150 by 34 is backed by 300 by 68 pixels and stays sharp.
    QPixmap bild(groesse * pixelRatio);
    bild.setDevicePixelRatio(pixelRatio);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    bptChipMalen(p, QRectF(QPointF(), QSizeF(groesse)), true, farbe);
    LichtMarkeAngaben a;
    a.farbe = _farbeVon(f, farbe);
    a.groesse = 20;
    p.save();
    // A mark of 20 in a height of 34 leaves 7 above and below.
    p.translate(8, 7);
    lichtMarkeMalen(p, f, a);
    p.restore();
    p.setFont(sf);
    p.setPen(AppTheme::aktuell().text);
    p.drawText(QRectF(36, 0, textBreite, groesse.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(sf).elidedText(erste, Qt::ElideRight, textBreite));
    return bild;
}

// Text, font and margins are left to stil, because they depend on the look; they are first set
// when zeigen or a changed setWegnehmen calls it.
_LichtAblage::_LichtAblage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lichtplan-ablage"));
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);
    text_ = new QLabel;
    text_->setWordWrap(true);
    v->addWidget(text_);
    chips_ = new _Umbruch(6);
    v->addWidget(chips_);
}

void _LichtAblage::zeigen(const QList<Fixture>& fixtures, const QColor& farbe) {
    // Colour and count must be stored before stil runs at the end, since stil takes the look and
    // the wording from them.
    farbe_ = farbe;
    anzahl_ = int(fixtures.size());
    QStringList ids;
    for (const Fixture& f : fixtures) ids << f.id;
    // Chips are made again only when the tray's fixtures change; a chip being dragged
    // stays while its drag runs (it goes later).
    chips_->leeren();
    for (const Fixture& f : fixtures) chips_->dazu(new BptAblageChip(f, farbe));
    ids_ = ids;
    chips_->setVisible(!fixtures.isEmpty());
    stil();
}

void _LichtAblage::setWegnehmen(bool wegnehmen) {
    // Calls that change nothing end here, so reporting the same state again during a drag does not
    // set up text and fonts anew.
    if (wegnehmen_ == wegnehmen) return;
    wegnehmen_ = wegnehmen;
    stil();
}

// The look is derived on each call instead of being stored. Taking away wins over the count: an
// empty tray shows the release hint during such a drag and goes back to empty after it.
_LichtAblage::Aussehen _LichtAblage::aussehen() const {
    if (wegnehmen_) return Aussehen::wegnehmen;
    return anzahl_ == 0 ? Aussehen::leer : Aussehen::voll;
}

QString _LichtAblage::text() const { return text_->text(); }

// Asks the container's own list, which no longer holds chips waiting to be deleted. Null when the
// fixture is not in the tray.
QWidget* _LichtAblage::chip(const QString& id) const {
    for (QWidget* w : chips_->kinder())
        if (w->objectName() == QStringLiteral("lichtplan-ablage-") + id) return w;
    return nullptr;
}

// Brings text, font, margins and frame in line with the current look. The animation runs when the
// look itself changes; going from three fixtures to two stays in the same look and just replaces
// the text.
void _LichtAblage::stil() {
    const Aussehen jetzt = aussehen();
    if (jetzt != gezeigt_) {
        // The old look has to be saved before gezeigt_ is overwritten, because paintEvent blends
        // from vorher_ to the current look.
        vorher_ = gezeigt_;
        gezeigt_ = jetzt;
        if (!uebergang_) {
            uebergang_ = new QVariantAnimation(this);
            uebergang_->setStartValue(0.0);
            uebergang_->setEndValue(1.0);
            uebergang_->setDuration(120);
            connect(uebergang_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        }
        // start does nothing on an animation that is already running, so it is stopped first; a
        // look that changes in the middle of a transition then begins a new one from 0.
        uebergang_->stop();
        uebergang_->start();
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    QPalette pal = text_->palette();
    switch (aussehen()) {
    case Aussehen::wegnehmen:
        text_->setText(l.waehle(QStringLiteral("Loslassen nimmt ihn vom Plan"), QStringLiteral("Release to take it off the plan")));
        text_->setFont(schrift(12.5, QFont::Bold));
        pal.setColor(QPalette::WindowText, farbe_);
        layout()->setContentsMargins(12, 10, 12, 10);
        break;
    case Aussehen::leer:
        text_->setText(l.waehle(QStringLiteral("Ablage leer"), QStringLiteral("Tray empty")));
        text_->setFont(schrift(11.5));
        pal.setColor(QPalette::WindowText, bptGrau());
        layout()->setContentsMargins(10, 6, 10, 6);
        break;
    case Aussehen::voll:
        text_->setText(l.anzahl(anzahl_, QStringLiteral("%1 Scheinwerfer noch ohne Platz"),
                                QStringLiteral("%1 Scheinwerfer noch ohne Platz"), QStringLiteral("%1 fixture without a place yet"),
                                QStringLiteral("%1 fixtures without a place yet")));
        text_->setFont(schrift(12.5, QFont::Bold));
        pal.setColor(QPalette::WindowText, farbe_);
        layout()->setContentsMargins(12, 10, 12, 10);
        break;
    }
    text_->setPalette(pal);
    // Goes by the count and not by the look, so the chips stay visible while a mark is being taken
    // off the plan. A hidden container also takes no spacing in the layout when the tray is empty.
    chips_->setVisible(anzahl_ > 0);
    update();
}

namespace {
// Border width, border share and fill share of a look.
std::array<double, 3> bptStil(_LichtAblage::Aussehen a) {
    switch (a) {
    case _LichtAblage::Aussehen::wegnehmen: return {2, 1.0, 0.16};
    case _LichtAblage::Aussehen::leer: return {1, 0.25, 0.0};
    case _LichtAblage::Aussehen::voll: break;
    }
    return {1, 0.4, 0.06};
}
}  // namespace

void _LichtAblage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The look changes over the animation's share from the one before.
    const auto von = bptStil(vorher_), nach = bptStil(aussehen());
    // As long as no look has changed there is no animation, and the share of 1 shows the current
    // look in full.
    const double t = uebergang_ ? uebergang_->currentValue().toDouble() : 1.0;
    // Halfway from empty to taking away, at t 0.5, the border is 1.5 wide with a share of 0.625
    // and the fill has a share of 0.08.
    const double breite = von[0] + (nach[0] - von[0]) * t;
    const double anteil = von[1] + (nach[1] - von[1]) * t;
    const double fuellung = von[2] + (nach[2] - von[2]) * t;
    p.setBrush(fuellung > 0 ? mitDeckkraft(farbe_, fuellung) : QColor(Qt::transparent));
    p.setPen(QPen(mitDeckkraft(farbe_, anteil), breite));
    // The inset follows the current border width, so the frame stays inside the widget while it
    // grows from 1 to 2.
    p.drawRoundedRect(QRectF(rect()).adjusted(breite / 2, breite / 2, -breite / 2, -breite / 2), 10, 10);
}

// ---------------------------------------------------------------- _LichtPlanAngaben

namespace {

// One symbol of the picker: the fixture's mark with this symbol.
class BptSymbolKachel : public Hoverable {
public:
    // The symbol is fixed for the life of the tile, while the fixture it is drawn with comes
    // through setzen, which has to be called before the tile shows anything useful.
    BptSymbolKachel(const QString& symbol, const QColor& farbe) : symbol_(symbol), farbe_(farbe) {
        setObjectName(QStringLiteral("lichtplan-symbol-") + symbol);
        setFixedSize(30, 30);
        setDruckSkala(0.94);
        TippNach::setzen(this, 400);
    }
    void setzen(const Fixture& f, bool gewaehlt) {
        // A copy, so painting does not depend on the production still holding the fixture. Because
        // of it, setzen must be called again after a change to the fixture.
        fixture_ = f;
        gewaehlt_ = gewaehlt;
        setToolTip(_symbolName(AppLocalizations::of(this), symbol_));
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        if (gewaehlt_) {
            p.setBrush(mitDeckkraft(farbe_, 0.18));
            p.setPen(QPen(farbe_, 1.5));
        } else {
            p.setBrush(istHovered() ? bptHover() : Qt::transparent);
            p.setPen(QPen(bptRand(), 1));
        }
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        LichtMarkeAngaben a;
        a.farbe = _farbeVon(fixture_, farbe_);
        a.groesse = 18;
        // Fixed at 0 so that the symbols stand alike in the picker, whatever direction the fixture
        // has on the plan.
        a.winkel = 0;
        a.symbol = symbol_;
        a.kompakt = true;
        // A mark of 18 in a tile of 30 leaves 6 on each side.
        p.translate(6, 6);
        lichtMarkeMalen(p, fixture_, a);
    }

private:
    QString symbol_;
    QColor farbe_;
    Fixture fixture_;
    bool gewaehlt_ = false;
};

class BptFarbKreis : public Hoverable {
public:
    // The object name holds the colour as a decimal number, and zeigen finds the chosen circle by
    // comparing that name: 0xFFFF0000 becomes "lichtplan-farbe-4294901760". Values with full alpha
    // do not fit a signed 32 bit integer, hence the 64 bit type.
    explicit BptFarbKreis(int64_t farbe) : farbe_(farbe) {
        setObjectName(QStringLiteral("lichtplan-farbe-") + QString::number(farbe));
        setFixedSize(24, 24);
    }
    void setGewaehlt(bool g) {
        gewaehlt_ = g;
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        // The cast takes the low 32 bits as alpha, red, green and blue, and fromRgba keeps the
        // alpha part.
        p.setBrush(QColor::fromRgba(QRgb(farbe_)));
        if (gewaehlt_)
            p.setPen(QPen(gewerkFarbe(0xFF1C1B18, 0xFFE8E6E1), 2));
        else if (istHovered())
            p.setPen(QPen(gewerkFarbe(0xFF5C5B56, 0xFF888780), 2));
        else
            p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    int64_t farbe_;
    bool gewaehlt_ = false;
};

}  // namespace

// Joins the parts that are not empty, so no separator is left over: channel "12" with "Verfolger
// 1" gives "12 · Verfolger 1", and a blank channel gives just "Verfolger 1".
QString _LichtPlanAngaben::titel(const Fixture& f) {
    QStringList teile;
    if (!f.channel.trimmed().isEmpty()) teile << f.channel.trimmed();
    const QString erste = _zweiZeilen(f).first;
    if (!erste.isEmpty()) teile << erste;
    return teile.join(QStringLiteral(" · "));
}

// Builds the controls once for this fixture id; showing another fixture takes a new object. The
// cells start out empty and the choices unmarked, and the zeigen at the end fills everything from
// the production.
_LichtPlanAngaben::_LichtPlanAngaben(AppState& state, const QString& fixtureId, bool fokusName, const QColor& farbe,
                                     const QString& plan, Aktionen aktionen, QWidget* parent)
    : QWidget(parent), state_(state), id_(fixtureId), farbe_(farbe), plan_(plan), aktionen_(std::move(aktionen)) {
    setObjectName(QStringLiteral("lichtplan-angaben-") + fixtureId);
    const AppLocalizations& l = AppLocalizations::of(this);
    // This helper holds a reference to the local `l`, so it is for use inside the constructor and
    // must not be captured by a callback that runs later.
    const auto w = [&l](const char* de, const char* en) { return l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    const auto feld = [](const QString& key, const QString& hint, _Cell::Melden melden, bool autofokus = false) {
        ZellOptionen o;
        o.platzhalter = hint;
        o.autofocus = autofokus;
        auto* c = new _Cell({}, std::move(melden), o);
        c->setObjectName(key);
        return c;
    };
    const QString id = fixtureId;
    name_ = feld(QStringLiteral("lichtplan-feld-name"), QStringLiteral("Verfolger 1"), [this, id](const QString& t) {
        bptOps::FixtureAenderung a;
        a.name = t;
        // The field shows the whole bezeichnung(), so what is typed replaces all of it: the text
        // goes into the name and the type is emptied. Otherwise the old type would stay on the
        // fixture beside the new name.
        a.type = QString();
        bptOps::updateFixture(state_, id, a);
    }, fokusName);
    nummer_ = feld(QStringLiteral("lichtplan-feld-nummer"), QStringLiteral("#"), [this, id](const QString& t) {
        bptOps::FixtureAenderung a;
        a.channel = t;
        bptOps::updateFixture(state_, id, a);
    });
    adresse_ = feld(QStringLiteral("lichtplan-feld-adresse"), QStringLiteral("DMX"), [this, id](const QString& t) {
        bptOps::FixtureAenderung a;
        a.adresse = t;
        bptOps::updateFixture(state_, id, a);
    });
    ort_ = feld(QStringLiteral("lichtplan-feld-ort"), w("Boden", "Floor"), [this, id](const QString& t) {
        bptOps::FixtureAenderung a;
        a.position = t;
        bptOps::updateFixture(state_, id, a);
    });
    // Unlike the other cells, the note is saved through the placement operation and its own
    // structure, not through updateFixture.
    zusatz_ = feld(QStringLiteral("lichtplan-feld-zusatz"), {}, [this, id](const QString& t) {
        bptOps::FixturePlatz a;
        a.zusatz = t;
        bptOps::fixturePlatzSetzen(state_, id, a);
    });

    QList<QWidget*> inhalt;
    inhalt << bptAbschnitt(w("BEZEICHNUNG", "NAME")) << name_;
    auto* zwei = new QWidget;
    auto* zh = new QHBoxLayout(zwei);
    zh->setContentsMargins(0, 0, 0, 0);
    zh->setSpacing(8);
    for (auto [titel, zelle] : {std::pair{QStringLiteral("FIXTURE"), nummer_}, std::pair{w("ADRESSE", "ADDRESS"), adresse_}}) {
        auto* s = new QVBoxLayout;
        s->setSpacing(4);
        s->addWidget(bptAbschnitt(titel));
        s->addWidget(zelle);
        zh->addLayout(s, 1);
    }
    inhalt << zwei << bptAbschnitt(w("ORT", "LOCATION")) << ort_ << bptAbschnitt(w("ZUSATZ", "NOTE")) << zusatz_;

    inhalt << bptAbschnitt(QStringLiteral("SYMBOL"));
    auto* symbole = new _Umbruch(4);
    for (const QString& s : bptOps::planSymbole()) {
        auto* k = new BptSymbolKachel(s, farbe);
        // The tap merely writes the symbol; the highlight moves when zeigen next reads the
        // fixture. The colour circles below work the same way.
        k->setTap([this, s] { bptOps::fixtureSymbol(state_, id_, s); });
        symbole->dazu(k);
        symbole_ << k;
    }
    inhalt << symbole;
    inhalt << bptAbschnitt(w("FARBE", "COLOUR"));
    auto* farben = new _Umbruch(6);
    for (int64_t c : bptOps::planFarben()) {
        auto* k = new BptFarbKreis(c);
        k->setTap([this, c] { bptOps::fixturePlanFarbe(state_, id_, c); });
        farben->dazu(k);
        farben_ << k;
    }
    inhalt << farben;

    inhalt << bptAbschnitt(w("RICHTUNG", "DIRECTION"));
    auto* richtung = new QWidget;
    auto* rh = new QHBoxLayout(richtung);
    rh->setContentsMargins(0, 0, 0, 0);
    const QColor leise = gewerkFarbe(0xFF5C5B56, 0xFF888780);
    rh->addWidget(bptIconKnopf(QStringLiteral("lichtplan-richtung-links"), kBptLinks, 18, leise,
                            w("15° gegen den Uhrzeigersinn", "15° counterclockwise"), [this] { drehen(-15); }));
    rh->addStretch(1);
    pfeil_ = new QLabel;
    pfeil_->setFixedSize(18, 18);
    rh->addWidget(pfeil_);
    rh->addSpacing(6);
    wert_ = new QLabel;
    wert_->setObjectName(QStringLiteral("lichtplan-richtung-wert"));
    wert_->setFont(schrift(13));
    QPalette pal = wert_->palette();
    pal.setColor(QPalette::WindowText, leise);
    wert_->setPalette(pal);
    rh->addWidget(wert_);
    rh->addStretch(1);
    rh->addWidget(bptIconKnopf(QStringLiteral("lichtplan-richtung-rechts"), kBptRechts, 18, leise,
                            w("15° im Uhrzeigersinn", "15° clockwise"), [this] { drehen(15); }));
    // Passing no value removes the direction. plan_ is read when the button is clicked, so the
    // button acts on the plan last given to zeigen and not on the one the card was built with.
    richtungWeg_ = bptIconKnopf(QStringLiteral("lichtplan-richtung-weg"), ic::close, 16, gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A),
                             w("Richtung entfernen", "Remove direction"),
                             [this] { bptOps::fixtureRichtung(state_, id_, std::nullopt, plan_); });
    rh->addWidget(richtungWeg_);
    inhalt << richtung;

    // Duplicating, taking off the plan, deleting and closing are handed to the owner through
    // aktionen_. The functions are called unchecked, so all four have to be set.
    inhalt << bptPlanKnopf(QStringLiteral("lichtplan-kopie"), ic::content_copy, w("Duplizieren", "Duplicate"),
                        [this] { aktionen_.duplizieren(); });
    auto* unten = new QWidget;
    auto* uh = new QHBoxLayout(unten);
    uh->setContentsMargins(0, 0, 0, 0);
    uh->addWidget(bptPlanKnopf(QStringLiteral("lichtplan-weg"), ic::undo, w("Vom Plan nehmen", "Take off the plan"),
                            [this] { aktionen_.vomPlan(); }),
                  1);
    auto* loeschen = new DeleteButton([this] { aktionen_.loeschen(); }, w("Scheinwerfer löschen", "Delete fixture"));
    loeschen->setObjectName(QStringLiteral("lichtplan-loeschen"));
    uh->addWidget(loeschen);
    inhalt << unten;

    karte_ = new AngabenKarte(objectName(), {}, inhalt, farbe, [this] { aktionen_.schliessen(); }, this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(karte_);
    // Must stay last: zeigen writes to the card, the cells, the tiles and the direction controls,
    // which all have to exist by then.
    zeigen(plan);
}

// Refills the card for the given plan. If the fixture or the production is gone, plan_ is still
// updated but the old contents stay, so removing the card is up to the owner.
void _LichtPlanAngaben::zeigen(const QString& plan) {
    plan_ = plan;
    const Fixture* f = bptFinden(state_, id_);
    const Production* p = state_.currentProduction();
    if (!f || !p) return;
    karte_->setTitel(titel(*f));
    name_->setZellText(f->bezeichnung());
    nummer_->setZellText(f->channel);
    adresse_->setZellText(f->adresse);
    ort_->setZellText(f->position);
    zusatz_->setZellText(f->zusatz);
    // A fixture without a symbol of its own counts as "kreis", so that tile is marked instead of
    // none.
    const QString symbol = f->planSymbol.isEmpty() ? QStringLiteral("kreis") : f->planSymbol;
    // The cast relies on symbole_ holding nothing but BptSymbolKachel tiles, as the constructor
    // fills it; the same goes for farben_ and the circles.
    for (QWidget* w : symbole_) {
        auto* k = static_cast<BptSymbolKachel*>(w);
        k->setzen(*f, k->objectName() == QStringLiteral("lichtplan-symbol-") + symbol);
    }
    // Without a colour of its own the first palette entry is marked, so planFarben must not be
    // empty. A colour outside the palette leaves all circles unmarked.
    const int64_t farbe = f->planFarbe.value_or(bptOps::planFarben().first());
    for (QWidget* w : farben_)
        static_cast<BptFarbKreis*>(w)->setGewaehlt(w->objectName() == QStringLiteral("lichtplan-farbe-") + QString::number(farbe));
    // The direction belongs to the place on one plan, not to the fixture as a whole. There are two
    // ways to have none: the fixture does not stand on this plan, or it stands there without a
    // direction.
    const std::optional<PlanOrt> ort = ortAufPlan(*f, *p, plan_);
    const std::optional<double> winkel = ort ? ort->winkel : std::nullopt;
    const AppLocalizations& l = AppLocalizations::of(this);
    // Rounding is for display and the stored angle keeps its fraction: 44.6 is shown as 45°, and a
    // turn by 15 gives 59.6, shown as 60°.
    wert_->setText(winkel ? QString::number(std::lround(*winkel)) + QStringLiteral("°")
                          : l.waehle(QStringLiteral("ohne"), QStringLiteral("none")));
    pfeil_->setVisible(bool(winkel));
    richtungWeg_->setVisible(bool(winkel));
    if (winkel) {
        // The upward arrow turned by the direction.
        QPixmap bild(QSize(18, 18) * devicePixelRatioF());
        bild.setDevicePixelRatio(devicePixelRatioF());
        bild.fill(Qt::transparent);
        QPainter m(&bild);
        m.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the middle of the 18 pixel picture so that the glyph turns about its
        // own centre. With y pointing down a positive angle turns clockwise, so 90 points to the
        // right.
        m.translate(9, 9);
        m.rotate(*winkel);
        m.setFont(iconSchrift(16));
        m.setPen(farbe_);
        m.drawText(QRectF(-9, -9, 18, 18), Qt::AlignCenter, iconText(kBptPfeil));
        // Painting has to be finished before the pixmap is handed to the label while the painter
        // still exists.
        m.end();
        pfeil_->setPixmap(bild);
    }
}

// Reads the angle afresh on each click, so repeated clicks add up. A fixture without a direction
// starts from 0, and the first click therefore gives it one of 15 or -15. The sum is passed on as
// it is: 350 and 15 go out as 365.
void _LichtPlanAngaben::drehen(double d) {
    const Fixture* f = bptFinden(state_, id_);
    const Production* p = state_.currentProduction();
    if (!f || !p) return;
    const std::optional<PlanOrt> ort = ortAufPlan(*f, *p, plan_);
    bptOps::fixtureRichtung(state_, id_, (ort && ort->winkel ? *ort->winkel : 0.0) + d, plan_);
}

}  // namespace kulisso
