/*
 * Draws a production's places and stage boxes as draggable boxes on a scaled stage, with a tray of
 * inputs that have no place yet and a side card for the selected box. `aufbauen` computes the plot
 * and gives a frame the head, tray, card and a builder for the stage, which computes the plot
 * again for the scale it is given. Gestures write through `AppStateMediaListOps`, and the state's
 * change signal brings the next `aufbauen`. The selection lives in the view alone and is matched
 * by kind and name, so a new place is stored first and selected second.
 */
#include "screens/ton_video/stageplot.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/ton_video/eingangsliste.h"
#include "screens/ton_video/ton_video_offen.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/ton_video/inputliste.h"
#include "utils/ton_video/stageplot_maler.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/dialoge/app_dialog.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/plan_mit_angaben.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_uhr.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

QColor platzFarbe() { return gewerkQFarbe(QStringLiteral("audio")); }
QColor boxFarbe() { return gewerkFarbe(0xFFEF6C00, 0xFFBA7517); }

// Two names mean the same place when they differ just in case or outer blanks: " Drums " and
// "drums" match. Object names of the boxes are normalised the same way, so lookup and selection
// agree.
bool gleich(const QString& a, const QString& b) { return a.trimmed().toLower() == b.trimmed().toLower(); }

// Symbols of the output marks, from the icon font.
constexpr Icon kKopfhoerer{0xe310};
constexpr Icon kLautsprecher{0xe32d};
constexpr Icon kKeil{0xe86b};
constexpr Icon kWellen{0xe050};

// Works on its own copy of the list. Blank parts drop out before joining, so {"Kick", "  ",
// "Beta"} gives "Kick · Beta" with no doubled dot, and a list of blanks gives an empty text.
QString verbunden(QStringList teile) {
    for (QString& t : teile) t = t.trimmed();
    teile.removeAll(QString());
    return teile.join(QStringLiteral(" · "));
}

QLabel* ueberschrift(const QString& text, QWidget* parent) {
    auto* t = new ThemaLabel(text, 0xFF8E8D88, 0xFF5F5E5A, parent);
    QFont f = schrift(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    t->setFont(f);
    return t;
}

QLabel* grau(const QString& text, qreal pt, QWidget* parent) {
    auto* t = new ThemaLabel(text, 0xFF8E8D88, 0xFF5F5E5A, parent);
    t->setFont(schrift(pt));
    t->setWordWrap(true);
    return t;
}

// "1 Eingang" / "3 Eingänge" by the language's plural rule (one for exactly 1).
QString anzahl(const AppLocalizations& l, qsizetype n, const char16_t* deEins, const char16_t* deViele,
               const char16_t* enEins, const char16_t* enViele) {
    // The singular text is complete, the plural text starts with its blank and gets "%1" in front:
    // " Eingänge" becomes "%1 Eingänge" and, for 3, "3 Eingänge". A plural passed without the
    // leading blank would stick to the number.
    return l.anzahl(n, QString::fromUtf16(deEins), QStringLiteral("%1") + QString::fromUtf16(deViele), QString::fromUtf16(enEins),
                    QStringLiteral("%1") + QString::fromUtf16(enViele));
}
QString ohnePlatzText(const AppLocalizations& l, qsizetype n) {
    return anzahl(l, n, u"1 Eingang ohne Platz", u" Eingänge ohne Platz", u"1 input without a place",
                  u" inputs without a place");
}

// A box of the plot: a place or a stage box, dragged to where it stands. Inside a place
// box each input circle can be dragged out onto another place or the free stage.
class KastenAnsicht : public QWidget {
public:
    // Copies what it draws out of `k`, because the plot that `k` belongs to is a local of the
    // stage builder and is gone once the stage stands. `mass` is the scaled size of the drawing,
    // so a box belongs to one scale.
    KastenAnsicht(AppState& state, _StageplotView& ansicht, const PlotKasten& k, bool gewaehlt, const PlotMass& mass,
                  QWidget* parent)
        : QWidget(parent), state_(state), ansicht_(ansicht), name_(k.name), art_(k.art), gesetzt_(k.gesetzt),
          gewaehlt_(gewaehlt), mass_(mass), x_(k.x), y_(k.y) {
        setObjectName(QStringLiteral("plot-%1-%2").arg(k.art, k.name.trimmed().toLower()));
        for (const TonEingang* e : k.eingaenge) {
            eingaenge_ << e->id;
            kreise_ << e->kanal;
            kreisTipps_ << _eingangLang(*e);
        }
        for (const TonAusgang* a : k.ausgaenge) ausgaenge_ << *a;
        setAcceptDrops(art_ == u"platz");
        setCursor(Qt::PointingHandCursor);
        // Each input circle and output mark tells what it is after 300 ms (the timer
        // follows the pointer, so it turns mouse tracking on).
        new TippUhr(this, 300, [this](QPoint p) -> TippUhr::Tipp {
            if (const int i = kreisBei(p); i >= 0) return {kreisTipps_[i], kreisRect(i).toAlignedRect()};
            for (int i = 0; i < ausgaenge_.size(); ++i)
                if (markeRect(i).contains(p)) return {_AusgangMarke::tipp(ausgaenge_[i]), markeRect(i).toAlignedRect()};
            return {};
        });
        // Each started row of five circles or four marks takes 26, the title 30: seven inputs and
        // three outputs need 2 + 1 rows, so 108. The divisors are floating-point so that `ceil`
        // sees 1.4 and not an already cut 1. Has to precede `platzieren`, which uses the height.
        hoehe_ = 26 * (int(std::ceil(eingaenge_.size() / 5.0)) + int(std::ceil(ausgaenge_.size() / 4.0))) + 30;
        platzieren();
        schattenSetzen(gewaehlt_);
    }
    // The relative position: the drag's while one is under way.
    QPointF _ort() const { return ziehen_ ? *ziehen_ : QPointF(x_, y_); }
    // Takes the relative position as the box's centre and keeps 4 free at each edge. On a drawing
    // 800 wide, 0.5 puts the left edge at 400 - 75 = 325, 0 gives -75 and is raised to 4, 1 gives
    // 725 and is cut to 646. The inner `max` keeps the upper limit from falling below 4 on a tiny
    // drawing, where `std::clamp` would be undefined.
    void platzieren() {
        const QPointF p = _ort();
        const double w = mass_.breite, h = mass_.hoehe;
        const double links = std::clamp(p.x() * w - 75, 4.0, std::max(4.0, w - 154));
        const double oben = std::clamp(p.y() * h - hoehe_ / 2.0, 4.0, std::max(4.0, h - hoehe_ - 4));
        setGeometry(int(std::lround(links)), int(std::lround(oben)), 150, hoehe_);
    }
    // Five to a row at a pitch of 26 under the title: index 6 is the second circle in the second
    // row, at 34, 56. Painting, tips and grabbing all use this one rectangle.
    QRectF kreisRect(int i) const { return QRectF(8 + (i % 5) * 26, 30 + (i / 5) * 26, 22, 22); }
    QRectF markeRect(int i) const {
        // The marks start below the last row of circles. With seven inputs that is 30 + 52 = 82,
        // and the mark at index 5 stands at 42, 108. The row count has to match the one in
        // `hoehe_`, or marks would run out of the box.
        const int reihenKreise = int(std::ceil(eingaenge_.size() / 5.0));
        return QRectF(8 + (i % 4) * 34, 30 + reihenKreise * 26 + (i / 4) * 26, 32, 22);
    }
    // The index of the input circle under `p`, -1 for none.
    int kreisBei(QPointF p) const {
        for (int i = 0; i < eingaenge_.size(); ++i)
            if (kreisRect(i).contains(p)) return i;
        return -1;
    }

protected:
    bool event(QEvent* e) override {
        // The window losing the pointer (another window, a dialog) cancels a drag under
        // way: the box goes back and nothing is saved.
        if ((e->type() == QEvent::WindowDeactivate || e->type() == QEvent::Hide) && gedrueckt_) {
            // With `gedrueckt_` cleared, a release that still arrives neither saves a position nor
            // selects the box.
            gedrueckt_ = false;
            kreisGedrueckt_ = -1;
            if (ziehen_) {
                ziehen_.reset();
                setCursor(Qt::PointingHandCursor);
                schattenSetzen(gewaehlt_);
                platzieren();
                update();
            }
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor farbe = art_ == u"platz" ? platzFarbe() : boxFarbe();
        // The looks build on each other. A box whose position is not stored yet is pale, with a 10
        // % fill and a 40 % border; a stored one has 20 % and 75 %; a selected one or a drop
        // target gets the border in full colour, 2 wide.
        const bool stark = gesetzt_ || gewaehlt_ || ziehen_;
        const QColor grund = AppTheme::aktuell().karte;
        p.setBrush(zwischen(grund, farbe, stark ? 0.2 : 0.1));
        const bool breit = gewaehlt_ || ziehen_ || ziel_;
        p.setPen(QPen(mitDeckkraft(farbe, gewaehlt_ || ziel_ ? 1.0 : stark ? 0.75 : 0.4), breit ? 2 : 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.setPen(farbe);
        p.setFont(iconSchrift(13));
        p.drawText(QRect(8, 6, 16, 18), Qt::AlignCenter, iconText(art_ == u"platz" ? ic::music_note : ic::cable));
        p.setFont(schrift(12.5, QFont::Bold));
        p.setPen(AppTheme::aktuell().text);
        p.drawText(QRect(28, 6, width() - 34, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(name_, Qt::ElideRight, width() - 34));
        for (int i = 0; i < kreise_.size(); ++i) {
            // The circle being dragged out stays behind faintly.
            p.setOpacity(i == gezogenerKreis_ ? 0.3 : 1.0);
            _EingangKreis::malen(p, kreisRect(i), kreise_[i], farbe);
        }
        p.setOpacity(1.0);
        for (int i = 0; i < ausgaenge_.size(); ++i) _AusgangMarke::malen(p, markeRect(i), ausgaenge_[i]);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!gedrueckt_) {
            // An open hand over a circle that can be dragged out.
            if (art_ == u"platz") setCursor(kreisBei(e->position()) >= 0 ? Qt::OpenHandCursor : Qt::PointingHandCursor);
            return;
        }
        // Measured in global coordinates, since the box itself moves with the drag and its local
        // ones would shift under the pointer. On a drawing 800 wide a way of 80 to the right adds
        // 0.1 to `start_`.
        const QPointF summe = e->globalPosition() - druck_;
        // The threshold counts only until the drag has begun, so moving back near the start
        // afterwards still moves the box.
        if (!ziehen_ && summe.manhattanLength() < QApplication::startDragDistance()) return;
        if (kreisGedrueckt_ >= 0) {
            // A press on a circle becomes a drag of that input and not of the box. The index is
            // taken out before the call, which blocks until the drop.
            kreisZiehen(std::exchange(kreisGedrueckt_, -1));
            return;
        }
        // _bewegen: the summed movement, relative to the drawing, clamped to it.
        ziehen_ = QPointF(std::clamp(start_.x() + summe.x() / mass_.breite, 0.0, 1.0),
                          std::clamp(start_.y() + summe.y() / mass_.hoehe, 0.0, 1.0));
        setCursor(Qt::ClosedHandCursor);
        schattenSetzen(true);
        platzieren();
        raise();
        update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // Nothing is decided at the press. It notes where box and pointer are and whether a circle
        // lies under it; the move decides between dragging the box or the circle, and a release
        // without a drag selects the box.
        start_ = _ort();
        druck_ = e->globalPosition();
        gedrueckt_ = true;
        kreisGedrueckt_ = art_ == u"platz" ? kreisBei(e->position()) : -1;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !gedrueckt_) return;
        gedrueckt_ = false;
        kreisGedrueckt_ = -1;
        setCursor(Qt::PointingHandCursor);
        if (ziehen_) {
            // _loslassen: saves the position (and so places the box for good).
            const QPointF ort = *std::exchange(ziehen_, std::nullopt);
            // `ziehen_` is already empty and the look restored before the position is stored,
            // because storing can make the view build new boxes. For the same reason nothing
            // follows the call.
            schattenSetzen(gewaehlt_);
            AppStateMediaListOps::stageplotSetzen(state_, name_, art_, ort.x(), ort.y());
            return;
        }
        // A press and release without enough movement is a tap. It stands last, as selecting has
        // the view rebuild, which may replace this box.
        ansicht_._waehle(std::pair{art_, name_});
    }
    void dragEnterEvent(QDragEnterEvent* e) override { pruefen(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { pruefen(e); }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        ziel_ = false;
        update();
    }
    void dropEvent(QDropEvent* e) override {
        ziel_ = false;
        update();
        if (!nimmt(e->mimeData())) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        AppStateMediaListOps::eingangAufPlatz(state_, QString::fromUtf8(e->mimeData()->data(kEingangMime)), name_);
    }

private:
    // A selected box and one being dragged stand out with a shadow.
    void schattenSetzen(bool an) {
        // Whether an effect is set serves as the state, so repeated calls while dragging do not
        // create a shadow at every move. Setting null deletes the old effect, which the widget
        // owns.
        if (an == (graphicsEffect() != nullptr)) return;
        if (!an) return setGraphicsEffect(nullptr);
        auto* schatten = new QGraphicsDropShadowEffect(this);
        schatten->setBlurRadius(14);
        schatten->setOffset(0, 3);
        schatten->setColor(QColor(0, 0, 0, 70));
        setGraphicsEffect(schatten);
    }
    void kreisZiehen(int i) {
        // The drag swallows the release, so the press is ended here by hand; otherwise later moves
        // would drag the box with no button held.
        gedrueckt_ = false;
        gezogenerKreis_ = i;
        update();
        auto* daten = new QMimeData;
        daten->setData(kEingangMime, eingaenge_[i].toUtf8());
        // The pointer carries the circle at 26.
        const qreal dpr = devicePixelRatioF();
        // Painted at device pixels so that the circle stays sharp on dense screens: at a ratio of
        // 2 the pixmap is 52 by 52 but counts as 26.
        QPixmap bild(QSize(26, 26) * dpr);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        {
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            _EingangKreis::malen(p, QRectF(0.5, 0.5, 25, 25), kreise_[i], platzFarbe());
        }
        // `exec` runs an event loop of its own, in which the drop changes the production and this
        // box may be deleted. The guard pointer is checked before a member is touched again.
        QPointer<KastenAnsicht> selbst(this);
        auto* drag = new QDrag(this);
        drag->setMimeData(daten);
        drag->setPixmap(bild);
        drag->setHotSpot(QPoint(13, 13));
        drag->exec(Qt::MoveAction);
        if (!selbst) return;
        gezogenerKreis_ = -1;
        update();
    }
    // A place takes an input that is not one of its own; a stage box takes none, so
    // the drop reaches the stage.
    bool nimmt(const QMimeData* m) const {
        return art_ == u"platz" && m->hasFormat(kEingangMime) &&
               !eingaenge_.contains(QString::fromUtf8(m->data(kEingangMime)));
    }
    // Serves enter and move alike, since `QDragEnterEvent` derives from `QDragMoveEvent`. Repaints
    // just when the box turns into a target, not at every move.
    void pruefen(QDragMoveEvent* e) {
        if (!nimmt(e->mimeData())) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        if (!ziel_) {
            ziel_ = true;
            update();
        }
    }

    AppState& state_;
    _StageplotView& ansicht_;
    QString name_, art_;
    bool gesetzt_, gewaehlt_;
    PlotMass mass_;
    // Position of the box's centre relative to the drawing's width and height, so it does not
    // depend on the scale.
    double x_, y_;
    // Ids, channel texts and tips run in parallel: index i in each means the same input and the
    // same circle.
    QStringList eingaenge_, kreise_, kreisTipps_;
    QList<TonAusgang> ausgaenge_;
    int hoehe_ = 30;
    bool gedrueckt_ = false;
    bool ziel_ = false;
    // Circle under the current press, -1 for none; `gezogenerKreis_` is the one whose drag is
    // under way.
    int kreisGedrueckt_ = -1;
    int gezogenerKreis_ = -1;
    // `start_` is relative to the drawing, `druck_` in global pixels.
    QPointF start_, druck_;
    std::optional<QPointF> ziehen_;
};

// An input in the tray: dragged onto the stage, or tapped to join the selected place.
class EingangChip : public QWidget {
public:
    // `tippen` is empty while no place is selected; the chip can then be dragged but a tap does
    // nothing.
    EingangChip(const TonEingang& e, std::function<void()> tippen, QWidget* parent)
        : QWidget(parent), id_(e.id), tippen_(std::move(tippen)) {
        setObjectName(QStringLiteral("ablage-") + e.id);
        setCursor(Qt::OpenHandCursor);
        setToolTip(_eingangLang(e));
        new TippUhr(this, 400);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(6, 4, 10, 4);
        l->setSpacing(6);
        l->addWidget(new _EingangKreis(e, platzFarbe(), 20, this));
        auto* t = new QLabel(e.quelle.trimmed().isEmpty() ? e.kanal.trimmed() : e.quelle.trimmed(), this);
        t->setFont(schrift(12, QFont::DemiBold));
        l->addWidget(t);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(AppTheme::aktuell().karte);
        p.setPen(QPen(mitDeckkraft(platzFarbe(), 0.5), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) start_ = e->position().toPoint();
        gezogen_ = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (gezogen_ || !(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance())
            return;
        // Marks the gesture as a drag before `exec` blocks, so moves delivered meanwhile start no
        // second drag and a release is no tap.
        gezogen_ = true;
        auto* daten = new QMimeData;
        daten->setData(kEingangMime, id_.toUtf8());
        // The pointer carries the chip lifted: page colour, sound-coloured border, a soft
        // shadow around it (`rand` wide).
        constexpr int rand = 6;
        // Grabbed before the chip is faded below; afterwards the picture would be faint as well.
        const QPixmap inhalt = grab();
        // Room for the shadow on all sides: a chip of 100 by 28 gives a picture of 112 by 40,
        // times the screen's pixel ratio.
        QPixmap bild((size() + QSize(2 * rand, 2 * rand)) * inhalt.devicePixelRatio());
        bild.setDevicePixelRatio(inhalt.devicePixelRatio());
        bild.fill(Qt::transparent);
        {
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // Six rounded shapes, each nearly transparent, from the widest inwards. Where they
            // overlap the tint adds up, so the shadow is darkest at the chip and fades out over 6
            // pixels, moved down by 2.
            for (int i = rand; i >= 1; --i) {
                p.setBrush(QColor(0, 0, 0, 9));
                p.drawRoundedRect(QRectF(rand - i, rand - i + 2, width() + 2 * i, height() + 2 * i), 14 + i, 14 + i);
            }
            p.translate(rand, rand);
            p.setBrush(AppTheme::aktuell().hintergrund);
            p.setPen(QPen(platzFarbe(), 1.5));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
            p.drawPixmap(0, 0, inhalt);
        }
        // The chip left behind shows faintly while it is dragged.
        auto* blass = new QGraphicsOpacityEffect(this);
        blass->setOpacity(0.35);
        setGraphicsEffect(blass);
        QPointer<EingangChip> selbst(this);
        auto* drag = new QDrag(this);
        drag->setMimeData(daten);
        drag->setPixmap(bild);
        // Held where it was grabbed.
        drag->setHotSpot(start_ + QPoint(rand, rand));
        drag->exec(Qt::MoveAction);
        // The drop may have given the input a place, and a tray built anew no longer holds this
        // chip.
        if (!selbst) return;
        gezogen_ = false;
        setGraphicsEffect(nullptr);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && !gezogen_ && tippen_) tippen_();
    }

private:
    QString id_;
    std::function<void()> tippen_;
    QPoint start_;
    bool gezogen_ = false;
};

// The tray's frame: tinted orange at 6 % with a border at 40 %, radius 10.
class AblageRahmen : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(mitDeckkraft(boxFarbe(), 0.06));
        p.setPen(QPen(mitDeckkraft(boxFarbe(), 0.4), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// Children in rows that wrap, `luecke` apart both ways.
class UmbruchFlaeche : public QWidget {
public:
    // Tells the layout that the height depends on the width; without that flag a narrow tray would
    // get a height meant for another width and could cut off the wrapped rows.
    UmbruchFlaeche(int luecke, QWidget* parent) : QWidget(parent), luecke_(luecke) {
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    void hinzufuegen(QWidget* w) {
        w->setParent(this);
        kinder_ << w;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return legen(breite, false); }
    QSize sizeHint() const override { return QSize(400, legen(400, false)); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent*) override { legen(width(), true); }

private:
    // One walk both measures and places, so the height promised fits the rows laid out. With a gap
    // of 6 and a width of 200, chips of 90, 90 and 50, all 28 high, put the third at y = 34 and
    // give 62. The test for x > 0 keeps a chip wider than the area on its row instead of leaving
    // an empty one above.
    int legen(int breite, bool setzen) const {
        int x = 0, y = 0, zeile = 0;
        for (QWidget* w : kinder_) {
            const QSize s = w->sizeHint();
            if (x > 0 && x + s.width() > breite) {
                x = 0;
                y += zeile + luecke_;
                zeile = 0;
            }
            if (setzen) w->setGeometry(x, y, s.width(), s.height());
            x += s.width() + luecke_;
            zeile = std::max(zeile, s.height());
        }
        return y + zeile;
    }

    int luecke_;
    QList<QWidget*> kinder_;
};

}  // namespace

// ---- Labels and marks -------------------------------------------------------------------------

QString _eingangLang(const TonEingang& e) {
    // The inner call joins stage box and socket, "SB1 · 4", and the dot is turned into a hyphen:
    // "SB1-4". When one of the two is blank the other stands alone without a hyphen, and when both
    // are, the part vanishes from the outer join.
    return verbunden({eingangKurz(e), e.mikrofon, verbunden({e.stagebox, e.buchse}).replace(QStringLiteral(" · "), QStringLiteral("-"))});
}

QString _eingangNebenbei(const TonEingang& e, bool inStagebox) {
    // On a place's card the stage box is named even without a socket. On the stage box's own card
    // the line names it just together with a socket, so an input without one shows its microphone
    // alone.
    QString ort;
    if (!inStagebox) ort = verbunden({e.stagebox, e.buchse}).replace(QStringLiteral(" · "), QStringLiteral("-"));
    else if (!e.buchse.trimmed().isEmpty()) ort = e.stagebox.trimmed() + QLatin1Char('-') + e.buchse.trimmed();
    return verbunden({e.mikrofon, ort});
}

_EingangKreis::_EingangKreis(const TonEingang& e, const QColor& farbe, int durchmesser, QWidget* parent)
    : QWidget(parent), kanal_(e.kanal), farbe_(farbe) {
    setFixedSize(durchmesser, durchmesser);
}

void _EingangKreis::malen(QPainter& p, const QRectF& r, const QString& kanal, const QColor& farbe) {
    // Shared by the widget, the plot box and the drag picture, so it leaves the caller's painter
    // as it found it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(mitDeckkraft(farbe, 0.22));
    p.setPen(QPen(mitDeckkraft(farbe, 0.8), 1));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // A blank channel is drawn as a dot, so the circle does not look empty.
    const QString text = kanal.trimmed().isEmpty() ? QStringLiteral("·") : kanal.trimmed();
    // Shrunk to fit with an inset of 2.
    QFont f = schrift(10.5, QFont::ExtraBold);
    const QRectF innen = r.adjusted(2, 2, -2, -2);
    const qreal breite = QFontMetricsF(f).horizontalAdvance(text);
    // In a circle of 22 the text has 18: a number measuring 24 is scaled to three quarters of its
    // size. At a size of 4 the shrinking stops, however long the channel text is.
    if (breite > innen.width() && breite > 0) f.setPointSizeF(std::max(4.0, f.pointSizeF() * innen.width() / breite));
    p.setFont(f);
    p.setPen(farbe);
    p.drawText(innen, Qt::AlignCenter, text);
    p.restore();
}

void _EingangKreis::paintEvent(QPaintEvent*) {
    QPainter p(this);
    malen(p, QRectF(rect()), kanal_, farbe_);
}

QString _AusgangMarke::text(const TonAusgang& a) {
    // The first run of digits stands for the way, so "Mix 12 L" shows 12; without digits the whole
    // text is used, as in "Main". The pattern is compiled once and kept.
    static const QRegularExpression ziffern(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch m = ziffern.match(a.weg);
    return m.hasMatch() ? m.captured(0) : a.weg.trimmed();
}

QString _AusgangMarke::tipp(const TonAusgang& a) {
    QStringList t{ausgangKurz(a)};
    if (!a.fuer.trimmed().isEmpty()) t << a.fuer.trimmed();
    if (!a.geraet.trimmed().isEmpty()) t << a.geraet.trimmed();
    return t.join(QStringLiteral(" · "));
}

QString _AusgangMarke::zeichen(const TonAusgang& a) {
    // The order decides where a text holds several words: "In-Ear Monitor" is caught by "ear"
    // before "monitor" and gets headphones, "Monitor Sidefill" a loudspeaker. Anything unmatched
    // gets the waves.
    const QString art = a.art.toLower();
    if (art.contains(u"ear") || art.contains(u"kopfh")) return QStringLiteral("kopfhoerer");
    if (art.contains(u"side") || art.contains(u"fill")) return QStringLiteral("lautsprecher");
    if (art.contains(u"wedge") || art.contains(u"monitor")) return QStringLiteral("keil");
    return QStringLiteral("wellen");
}

namespace {
Icon zeichenIcon(const QString& z) {
    if (z == u"kopfhoerer") return kKopfhoerer;
    if (z == u"lautsprecher") return kLautsprecher;
    if (z == u"keil") return kKeil;
    return kWellen;
}
}  // namespace

int _AusgangMarke::breiteFuer(const TonAusgang& a) {
    // The text starts at 4 + 12 + 3 = 19, and `malen` leaves it the width minus 21. A text of 14
    // gives a mark 38 wide with room for 17, so a mark of this width is not shortened.
    return 4 + 12 + 3 + QFontMetrics(schrift(10.5, QFont::ExtraBold)).horizontalAdvance(text(a)) + 5;
}

void _AusgangMarke::malen(QPainter& p, const QRectF& r, const TonAusgang& a) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange = boxFarbe();
    p.setBrush(mitDeckkraft(orange, 0.18));
    p.setPen(QPen(mitDeckkraft(orange, 0.8), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    zeichneIcon(p, QRectF(r.left() + 4, r.top(), 12, r.height()), zeichenIcon(zeichen(a)), orange, 12);
    p.setFont(schrift(10.5, QFont::ExtraBold));
    p.setPen(orange);
    // In a plot box the marks are 32 wide whatever their text, which leaves 11 here; longer texts
    // end in an ellipsis and the tip tells the rest.
    const QRectF textRaum(r.left() + 19, r.top(), r.width() - 21, r.height());
    p.drawText(textRaum, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text(a), Qt::ElideRight, int(textRaum.width())));
    p.restore();
}

_AusgangMarke::_AusgangMarke(const TonAusgang& a, QWidget* parent)
    : QWidget(parent), ausgang_(std::make_shared<const TonAusgang>(a)) {
    // The mark holds its own copy of the output and paints from that, so it does not depend on the
    // production's list staying as it is.
    setObjectName(QStringLiteral("ausgang-marke-") + a.id);
    setProperty("zeichen", zeichen(a));
    setToolTip(tipp(a));
    new TippUhr(this, 300);
    setFixedSize(breiteFuer(a), 22);
}

QSize _AusgangMarke::sizeHint() const { return size(); }

void _AusgangMarke::paintEvent(QPaintEvent*) {
    QPainter p(this);
    malen(p, QRectF(rect()), *ausgang_);
}

// ---- Side cards -------------------------------------------------------------------------------

QWidget* _PlotUebersicht(const Stageplot& plot, QWidget* parent) {
    const AppLocalizations& l = AppLocalizations::of(parent);
    // Counts places alone. Inputs shown in stage boxes are left out, since an input carries both a
    // place and a stage box and could otherwise be counted twice.
    int plaetze = 0;
    qsizetype eingaenge = 0;
    for (const PlotKasten& k : plot.kaesten)
        if (k.art == u"platz") {
            ++plaetze;
            eingaenge += k.eingaenge.size();
        }
    QList<QWidget*> inhalt;
    auto* zahlen = new QLabel(anzahl(l, plaetze, u"1 Platz", u" Plätze", u"1 place", u" places") + QStringLiteral(" · ") +
                              anzahl(l, eingaenge, u"1 Eingang", u" Eingänge", u"1 input", u" inputs"));
    zahlen->setObjectName(QStringLiteral("plot-uebersicht-zahlen"));
    zahlen->setFont(schrift(13, QFont::DemiBold));
    inhalt << zahlen;
    if (!plot.ohnePlatz.isEmpty()) {
        auto* ohne = new QLabel(ohnePlatzText(l, plot.ohnePlatz.size()));
        ohne->setObjectName(QStringLiteral("plot-uebersicht-ohne-platz"));
        QPalette pal = ohne->palette();
        pal.setColor(QPalette::WindowText, boxFarbe());
        ohne->setPalette(pal);
        inhalt << ohne;
    }
    inhalt << grau(l.waehle(QStringLiteral("Ein gewählter Platz zeigt hier seine Eingänge."),
                            QStringLiteral("A selected position shows its inputs here.")),
                   12, nullptr);
    auto* karte = new AngabenKarte(QStringLiteral("plot-uebersicht"),
                                   l.waehle(QStringLiteral("Stageplot"), QStringLiteral("Stage plot")), inhalt, std::nullopt,
                                   {}, parent);
    karte->setObjectName(QStringLiteral("plot-uebersicht"));
    karte->inhaltLayout()->addStretch(1);
    return karte;
}

QWidget* _PlotAngaben(AppState& state, const PlotKasten& k, std::function<void(const QString&)> neuerName,
                      std::function<void()> schliessen, QWidget* parent) {
    // One card for two kinds of box. A place can be renamed, emptied input by input and removed; a
    // stage box is for reading, as its content follows from the input list. The callbacks copy ids
    // and names, because `k` belongs to a plot that ends with `aufbauen`.
    const AppLocalizations& l = AppLocalizations::of(parent);
    const bool platz = k.art == u"platz";
    const QColor farbe = platz ? platzFarbe() : boxFarbe();
    QList<QWidget*> inhalt;
    if (platz) {
        inhalt << ueberschrift(QStringLiteral("NAME"), nullptr);
        auto* name = new _BoxName(k.name, [&state, alt = k.name, neuerName](const QString& neu) {
            // Stored first, then reported: `neuerName` selects the place under its new name, which
            // the plot must already contain, or the selection would be dropped again.
            AppStateMediaListOps::stageplotPlatzUmbenennen(state, alt, neu);
            if (neuerName) neuerName(neu);
        });
        name->setObjectName(QStringLiteral("plot-angaben-name"));
        inhalt << name;
    }
    inhalt << ueberschrift(l.waehle(QStringLiteral("EINGÄNGE"), QStringLiteral("INPUTS")) +
                               QStringLiteral(" (%1)").arg(k.eingaenge.size()),
                           nullptr);
    const QString boxHinweis = l.waehle(QStringLiteral("Welche Buchse wohin, steht in der Inputliste."),
                                        QStringLiteral("Which socket goes where is in the input list."));
    // An empty place says how to fill it; an empty stage box gets the note about sockets here, a
    // filled one at the bottom of the card.
    if (k.eingaenge.isEmpty())
        inhalt << grau(platz ? l.waehle(QStringLiteral("Noch kein Eingang. Zieh einen aus der Ablage hierher."),
                                        QStringLiteral("No input yet. Drag one here from the tray."))
                             : boxHinweis,
                       12, nullptr);
    for (const TonEingang* e : k.eingaenge) {
        auto* zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("plot-angaben-eingang-") + e->id);
        auto* z = new QHBoxLayout(zeile);
        z->setContentsMargins(0, 2, 0, 2);
        z->setSpacing(8);
        z->addWidget(new _EingangKreis(*e, farbe, 22, zeile));
        auto* texte = new QVBoxLayout;
        texte->setSpacing(0);
        auto* quelle = new GekuerzterText(e->quelle.trimmed().isEmpty() ? QStringLiteral("–") : e->quelle.trimmed(),
                                          schrift(12.5, QFont::DemiBold), 1, 1.0, zeile);
        quelle->setObjectName(QStringLiteral("plot-angaben-quelle"));
        texte->addWidget(quelle);
        const QString neben = _eingangNebenbei(*e, !platz);
        if (!neben.isEmpty()) {
            auto* n = new GekuerzterText(neben, schrift(11), 1, 1.0, zeile);
            n->setObjectName(QStringLiteral("plot-angaben-nebenbei"));
            n->setFarbe(AppTheme::aktuell().textLeise);
            texte->addWidget(n);
        }
        z->addLayout(texte, 1);
        if (platz) {
            auto* weg = new QToolButton(zeile);
            weg->setObjectName(QStringLiteral("plot-angaben-abnehmen-") + e->id);
            weg->setAutoRaise(true);
            weg->setFont(iconSchrift(14));
            weg->setText(iconText(ic::close));
            weg->setToolTip(l.waehle(QStringLiteral("Vom Platz nehmen, zurück in die Ablage"),
                                     QStringLiteral("Take off the place, back to the tray")));
            // The change carries an explicitly empty place and no other field, so it speaks of
            // nothing but the place. The button is also the connection's context, so the
            // connection ends with it.
            QObject::connect(weg, &QToolButton::clicked, weg, [&state, id = e->id] {
                AppStateMediaListOps::eingangAendern(state, id, {.platz = QString()});
            });
            z->addWidget(weg);
        }
        inhalt << zeile;
    }
    if (!k.ausgaenge.isEmpty()) {
        inhalt << ueberschrift(l.waehle(QStringLiteral("AUSGÄNGE"), QStringLiteral("OUTPUTS")) +
                                   QStringLiteral(" (%1)").arg(k.ausgaenge.size()),
                               nullptr);
        for (const TonAusgang* a : k.ausgaenge) {
            auto* zeile = new QWidget;
            zeile->setObjectName(QStringLiteral("plot-angaben-ausgang-") + a->id);
            auto* z = new QHBoxLayout(zeile);
            z->setContentsMargins(0, 2, 0, 2);
            z->setSpacing(8);
            z->addWidget(new _AusgangMarke(*a, zeile));
            QStringList teile;
            if (!platz && !a->buchse.trimmed().isEmpty()) teile << a->buchse.trimmed();
            teile << ausgangKurz(*a);
            if (!a->fuer.trimmed().isEmpty()) teile << a->fuer.trimmed();
            auto* t = new GekuerzterText(teile.join(QStringLiteral(" · ")), schrift(12.5), 1, 1.0, zeile);
            t->setObjectName(QStringLiteral("plot-angaben-ausgang-text"));
            z->addWidget(t, 1);
            inhalt << zeile;
        }
    }
    if (!platz && !k.eingaenge.isEmpty()) inhalt << grau(boxHinweis, 11.5, nullptr);
    if (platz) {
        const QString text = l.waehle(QStringLiteral("Platz entfernen, die Eingänge kommen in die Ablage"),
                                      QStringLiteral("Remove place, its inputs go back to the tray"));
        auto* zeile = new QWidget;
        auto* z = new QHBoxLayout(zeile);
        z->setContentsMargins(0, 6, 0, 0);
        z->setSpacing(6);
        // The closing callback is copied into this button before the original is moved into the
        // card at the end, so the order of the two matters. After the removal it clears a
        // selection whose place is gone.
        auto* weg = _deleteBtn(text, [&state, name = k.name, schliessen] {
            AppStateMediaListOps::stageplotPlatzEntfernen(state, name);
            if (schliessen) schliessen();
        }, zeile);
        weg->setObjectName(QStringLiteral("plot-platz-entfernen"));
        z->addWidget(weg);
        z->addWidget(grau(text, 12, zeile), 1);
        inhalt << zeile;
    }
    auto* karte = new AngabenKarte(QStringLiteral("plot-angaben"), k.name, inhalt, farbe, std::move(schliessen), parent);
    karte->setObjectName(QStringLiteral("plot-angaben"));
    // The content stands under the title however tall the column is.
    karte->inhaltLayout()->addStretch(1);
    return karte;
}

// ---- Ground-plan picker -----------------------------------------------------------------------

_PlotGbWahl::_PlotGbWahl(AppState& state, const QString& gewaehlt, std::function<void(const QString&)> waehlen,
                         const QColor& akzent, QWidget* parent)
    : QWidget(parent), state_(state), gewaehlt_(gewaehlt), waehlen_(std::move(waehlen)), akzent_(akzent) {
    setObjectName(QStringLiteral("plot-gb-wahl"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    // A stored id that matches no stage set counts like none: the button looks empty and offers
    // the placeholder text.
    const Grundbuehne* gb = nullptr;
    if (const Production* p = state_.currentProduction())
        for (const Grundbuehne& g : p->grundbuehnen)
            if (g.id == gewaehlt_) {
                gb = &g;
                break;
            }
    leer_ = !gb;
    text_ = gb ? gb->name : l.waehle(QStringLiteral("Grundbühne darunterlegen"), QStringLiteral("Place a stage set underneath"));
    setToolTip(l.waehle(QStringLiteral("Eine Grundbühne unter den Stageplot legen, auch im PDF"),
                        QStringLiteral("Place a stage set under the stage plot, also in the PDF")));
    setCursor(Qt::PointingHandCursor);
    const QFontMetrics fm(schrift(12, QFont::DemiBold));
    setFixedHeight(34);
    // The parts add up to 62 around the text: a name measuring 100 makes the button 162 wide, and
    // `paintEvent` then has 162 - 54 = 108 for it. The text counts for 220 at most; a name far
    // beyond that ends in an ellipsis.
    setFixedWidth(10 + 16 + 6 + std::min(220, fm.horizontalAdvance(text_)) + 4 + 18 + 8);
}

// Built afresh for each opening, so it lists the stage sets the production has at that moment, and
// deleted when it closes.
QMenu* _PlotGbWahl::menueBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* m = new QMenu(this);
    m->setAttribute(Qt::WA_DeleteOnClose);
    const auto eintrag = [this, m](const QString& key, const QString& text, const QString& wert, Icon zeichen,
                                   const QColor& farbe) {
        QAction* a = m->addAction(text);
        a->setObjectName(key);
        if (zeichen.gueltig()) a->setIcon(alsQIcon(zeichen, farbe, 16));
        // `wert` is copied into the action, as the action fires after this method has returned. An
        // empty value is the choice of no stage set.
        connect(a, &QAction::triggered, this, [this, wert] {
            if (waehlen_) waehlen_(wert);
        });
        return a;
    };
    eintrag(QStringLiteral("plot-gb-keine"), l.waehle(QStringLiteral("Keine Grundbühne"), QStringLiteral("No stage set")),
            QString(), {}, {});
    const Production* p = state_.currentProduction();
    if (!p || p->grundbuehnen.isEmpty()) {
        QAction* a = m->addAction(l.waehle(QStringLiteral("Noch keine Grundbühnen. Leg sie unter Grundbühnen an."),
                                           QStringLiteral("No stage sets yet. Add them under Stage sets.")));
        a->setObjectName(QStringLiteral("plot-gb-leer"));
        a->setEnabled(false);
        return m;
    }
    for (const Grundbuehne& g : p->grundbuehnen) {
        const bool an = g.id == gewaehlt_;
        eintrag(QStringLiteral("plot-gb-") + g.id, g.name, g.id, an ? ic::check : ic::layers,
                an ? akzent_ : AppTheme::aktuell().textLeise);
    }
    return m;
}

void _PlotGbWahl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor farbe = leer_ ? AppTheme::aktuell().textLeise : akzent_;
    p.setBrush(leer_ ? QColor(Qt::transparent) : mitDeckkraft(akzent_, 0.12));
    p.setPen(QPen(leer_ ? AppTheme::aktuell().linie : mitDeckkraft(akzent_, 0.6), 1));
    p.drawRoundedRect(r, 8, 8);
    zeichneIcon(p, QRectF(10, 0, 16, height()), ic::layers, farbe, 16);
    p.setFont(schrift(12, QFont::DemiBold));
    p.setPen(farbe);
    const QRect textRaum(32, 0, width() - 32 - 22, height());
    p.drawText(textRaum, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text_, Qt::ElideRight, textRaum.width()));
    zeichneIcon(p, QRectF(width() - 22, 0, 18, height()), ic::arrow_drop_down, farbe, 18);
}

void _PlotGbWahl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    menueBauen()->popup(mapToGlobal(QPoint(0, height())));
}

// ---- The name dialog --------------------------------------------------------------------------

QWidget* _nameFragen(QWidget* kontext, std::function<void(std::optional<QString>)> fertig) {
    // Asks without blocking: `open` returns at once and `fertig` gets the name later, or nothing
    // when the dialog is cancelled or the name is blank. Callers have to expect that their widget
    // is gone by then, hence the guard pointers in the view.
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(l.waehle(QStringLiteral("Name des Platzes"), QStringLiteral("Name of the place")), inhalt));
    auto* feld = new QLineEdit(inhalt);
    feld->setObjectName(QStringLiteral("platz-name"));
    feld->setFont(schrift(13));
    feld->setPlaceholderText(l.waehle(QStringLiteral("etwa Schlagzeug"), QStringLiteral("for example Drums")));
    v->addWidget(feld);
    auto* ok = new QPushButton(iconText(ic::check) + QLatin1Char(' ') + l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    ok->setObjectName(QStringLiteral("platz-fertig"));
    auto* d = new AppDialog(kontext ? kontext->window() : nullptr, l.waehle(QStringLiteral("Neuer Platz"), QStringLiteral("New place")),
                            {}, ic::add_location, platzFarbe(), inhalt, {ok}, 420);
    d->setObjectName(QStringLiteral("platz-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(feld, &QLineEdit::returnPressed, d, &QDialog::accept);
    auto rest = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(fertig));
    QObject::connect(d, &QDialog::finished, d, [feld, rest](int r) {
        if (!*rest) return;
        // The callback is taken out of its holder before it is called, so a further `finished`
        // finds it empty and the answer is given once at most.
        auto f = std::exchange(*rest, {});
        const QString name = feld->text().trimmed();
        f(r == QDialog::Accepted && !name.isEmpty() ? std::optional<QString>(name) : std::nullopt);
    });
    d->open();
    feld->setFocus();
    return d;
}

// ---- The stage --------------------------------------------------------------------------------

_PlotBuehne::_PlotBuehne(AppState& state, _StageplotView& ansicht, const Stageplot& plot, const PlotMass& mass,
                         bool nurFlaeche, QWidget* parent)
    : QWidget(parent), ansicht_(ansicht), mass_(mass), malMass_(std::make_shared<const PlotMass>(mass)),
      nurFlaeche_(nurFlaeche) {
    setObjectName(QStringLiteral("plot-buehne"));
    setFixedSize(int(std::lround(mass.breite)), int(std::lround(mass.hoehe)));
    setAcceptDrops(true);
    const auto auswahl = ansicht.auswahl();
    for (const PlotKasten& k : plot.kaesten) {
        // Same comparison as in `aufbauen`, so the highlighted box and the side card belong to the
        // same entry.
        const bool gewaehlt = auswahl && auswahl->first == k.art && gleich(auswahl->second, k.name);
        // No pointer is kept: the stage owns the box as its child and `kasten` finds it by object
        // name. Later boxes lie above earlier ones.
        new KastenAnsicht(state, ansicht, k, gewaehlt, mass, this);
    }
}

QWidget* _PlotBuehne::kasten(const QString& art, const QString& name) const {
    return findChild<QWidget*>(QStringLiteral("plot-%1-%2").arg(art, name.trimmed().toLower()));
}

void _PlotBuehne::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    _PlotMaler::mitFarben(AppTheme::dunkel, malMass_, ziel_, nurFlaeche_).paint(p, size());
    if (nurFlaeche_) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    QFont f = schrift(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    p.setFont(f);
    p.setPen(AppTheme::aktuell().textLeise);
    const QFontMetrics fm(f);
    const double m = mass_.massstab, w = width(), h = height();
    // `drawText` wants the baseline, so the ascent is added and `oben` can mean the top of the
    // text.
    const auto text = [&](const QString& t, double links, double oben) { p.drawText(QPointF(links, oben + fm.ascent()), t); };
    const QString hinten = l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE"));
    text(hinten, (w - fm.horizontalAdvance(hinten)) / 2, 6);
    const QString rampe = l.waehle(QStringLiteral("RAMPE"), QStringLiteral("APRON"));
    // The 120 counts in drawing units and grows with the scale, while 6 and 8 are fixed gaps: at a
    // height of 400 and a scale of 0.5 the text starts at 400 - 60 + 6 = 346.
    text(rampe, w - 8 - fm.horizontalAdvance(rampe), h - 120 * m + 6);
    const QString graben = l.waehle(QStringLiteral("GRABEN"), QStringLiteral("PIT"));
    text(graben, w - (56 * m + 42) - fm.horizontalAdvance(graben), h - 120 * m + 24);
    const QString publikum = l.waehle(QStringLiteral("PUBLIKUM"), QStringLiteral("AUDIENCE"));
    text(publikum, (w - fm.horizontalAdvance(publikum)) / 2, h - 8 - fm.height());
}

void _PlotBuehne::mousePressEvent(QMouseEvent* e) {
    // The stage takes the press so that its release (a tap on the free stage) comes here.
    if (e->button() == Qt::LeftButton) e->accept();
    else e->ignore();
}

void _PlotBuehne::mouseReleaseEvent(QMouseEvent* e) {
    // A tap on the free stage clears the selection.
    if (e->button() == Qt::LeftButton) ansicht_._waehle(std::nullopt);
}

void _PlotBuehne::dragEnterEvent(QDragEnterEvent* e) {
    // Takes inputs from the tray as well as circles pulled out of a box; other drags are ignored.
    if (!e->mimeData()->hasFormat(kEingangMime)) return e->ignore();
    e->acceptProposedAction();
    ziel_ = true;
    update();
}

void _PlotBuehne::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasFormat(kEingangMime)) return e->ignore();
    e->acceptProposedAction();
}

void _PlotBuehne::dragLeaveEvent(QDragLeaveEvent*) {
    // Also comes when the pointer goes on to a place box, which then lights up in the stage's
    // stead.
    ziel_ = false;
    update();
}

void _PlotBuehne::dropEvent(QDropEvent* e) {
    ziel_ = false;
    update();
    if (!e->mimeData()->hasFormat(kEingangMime)) return e->ignore();
    e->acceptProposedAction();
    // The drop point in the stage's own coordinates, relative to the drawing.
    const QPointF p = e->position();
    // Hands over a relative position, so it holds at any scale: 200 on a drawing 800 wide is 0.25.
    // The view asks for a name first; nothing is stored if that is cancelled.
    ansicht_._aufFreieBuehne(QString::fromUtf8(e->mimeData()->data(kEingangMime)),
                             std::clamp(p.x() / mass_.breite, 0.0, 1.0), std::clamp(p.y() / mass_.hoehe, 0.0, 1.0));
}

// ---- The view ---------------------------------------------------------------------------------

_StageplotView::_StageplotView(AppState& state, std::function<void()> zurInputliste, QWidget* parent)
    : StandAnsicht(parent), state_(state), zurInputliste_(std::move(zurInputliste)) {
    setObjectName(QStringLiteral("stageplot"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Auswahl);
}

_PlanMitAngaben* _StageplotView::rahmen() const { return rahmen_.data(); }

void _StageplotView::_waehle(std::optional<std::pair<QString, QString>> auswahl) {
    // The selection is not part of the production, so no change signal follows and the rebuild is
    // asked for here. The argument comes by value, since the rebuild may delete the box that
    // passed its own name.
    auswahl_ = std::move(auswahl);
    sofortAufbauen();
}

void _StageplotView::_neuerPlatz() {
    // The answer comes later, and the view may have been closed while the dialog was open.
    QPointer<_StageplotView> selbst(this);
    _nameFragen(this, [selbst](std::optional<QString> name) {
        if (!selbst || !name) return;
        AppStateMediaListOps::stageplotSetzen(selbst->state_, *name, QStringLiteral("platz"), 0.5, 0.4);
        // Selected after storing, because `aufbauen` clears a selection for which the plot has no
        // box.
        selbst->_waehle(std::pair{QStringLiteral("platz"), *name});
    });
}

void _StageplotView::_aufFreieBuehne(const QString& eingangId, double x, double y) {
    QPointer<_StageplotView> selbst(this);
    _nameFragen(this, [selbst, eingangId, x, y](std::optional<QString> name) {
        if (!selbst || !name) return;
        // One call puts the input on the place and passes the drop point along. Until the name is
        // confirmed the input stays where it was.
        AppStateMediaListOps::eingangAufPlatz(selbst->state_, eingangId, *name, x, y);
        selbst->_waehle(std::pair{QStringLiteral("platz"), *name});
    });
}

void _StageplotView::aufbauen() {
    const Production* p = state_.currentProduction();
    if (!p) {
        if (rahmen_) ansichtWegraeumen(rahmen_);
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    const QColor farbe = platzFarbe();
    // A local snapshot. `gewaehlt` points into it, so neither may get into a callback that runs
    // after this method; the callbacks copy names and ids.
    const Stageplot plot = stageplotKaesten(*p);
    // A selection whose box went away counts as none.
    const PlotKasten* gewaehlt = nullptr;
    if (auswahl_) {
        for (const PlotKasten& k : plot.kaesten)
            if (k.art == auswahl_->first && gleich(k.name, auswahl_->second)) gewaehlt = &k;
        // From here on a set `auswahl_` implies a non-null `gewaehlt`, which the tray relies on.
        if (!gewaehlt) auswahl_.reset();
    }

    _PlanMitAngaben::Angaben a;
    a.key = QStringLiteral("stageplot");
    const Grundbuehne* gb = stageplotGrundbuehne(*p);
    // Measured before scaling; the stage builder below takes the same measure times the scale it
    // is given.
    a.masse = plotMass(gb);
    a.breitAb = 1100;
    a.angabenBreite = 280;

    // The head: first step, ground-plan picker.
    QWidget* knopf = p->inputliste.isEmpty()
                         ? new ErsterSchrittKnopf(QStringLiteral("plot-zur-inputliste"),
                                                  l.waehle(QStringLiteral("Zur Inputliste"), QStringLiteral("Go to input list")),
                                                  ic::format_list_numbered, farbe, [this] {
                                                      if (zurInputliste_) zurInputliste_();
                                                  })
                         : new ErsterSchrittKnopf(QStringLiteral("plot-neuer-platz"),
                                                  l.waehle(QStringLiteral("Neuer Platz"), QStringLiteral("New place")), ic::add,
                                                  farbe, [this] { _neuerPlatz(); });
    knopf->setObjectName(p->inputliste.isEmpty() ? QStringLiteral("plot-zur-inputliste") : QStringLiteral("plot-neuer-platz"));
    auto* gbWahl = new _PlotGbWahl(state_, p->stageplotGb, [this](const QString& id) {
        // The picker speaks of no stage set with an empty id, the state with an empty optional;
        // this is translated here.
        AppStateMediaListOps::stageplotGrundbuehneSetzen(state_, id.isEmpty() ? std::optional<QString>() : id);
    }, farbe, this);
    auto* kopf = new AnsichtKopf(
        l.waehle(QStringLiteral("Wo auf der Bühne wer spielt und welche Eingänge dort liegen. Die Nummern sind die Kanäle "
                                "der Inputliste."),
                 QStringLiteral("Where on stage everyone plays and which inputs are there. The numbers are the channels "
                                "of the input list.")),
        {l.waehle(QStringLiteral("Leg mit „Neuer Platz“ einen Platz an, etwa Schlagzeug, und zieh ihn an seinen Ort, auch "
                                 "in den Graben oder auf eine Seitenbühne."),
                  QStringLiteral("Add a place with “New place”, for example Drums, and drag it where it belongs, also into "
                                 "the pit or onto a wing.")),
         l.waehle(QStringLiteral("Zieh die Eingänge aus der Ablage auf ihren Platz. Am iPad: Platz antippen, dann die "
                                 "Eingänge."),
                  QStringLiteral("Drag the inputs from the tray onto their place. On iPad: tap the place, then the inputs.")),
         l.waehle(QStringLiteral("Ein Tipp auf einen Platz zeigt rechts seine Eingänge, dort benennst du ihn auch um. "
                                 "Stageboxen erscheinen von selbst, sobald ein Eingang in ihnen steckt."),
                  QStringLiteral("Tap a place to see its inputs on the right, where you can also rename it. Stage boxes "
                                 "appear by themselves as soon as an input is plugged into them."))},
        farbe, {knopf, gbWahl}, this);
    a.kopf << kopf;
    if (p->inputliste.isEmpty()) {
        auto* hinweis = new ThemaLabel(l.waehle(QStringLiteral("Noch keine Eingänge. Leg sie in der Inputliste an, dann "
                                                               "stellst du sie hier auf die Bühne."),
                                                QStringLiteral("No inputs yet. Add them in the input list, then place them "
                                                               "on stage here.")),
                                       0xFF8E8D88, 0xFF5F5E5A, this);
        hinweis->setObjectName(QStringLiteral("plot-keine-eingaenge"));
        hinweis->setWordWrap(true);
        a.kopf << hinweis;
    }

    // The tray of inputs without a place.
    if (!plot.ohnePlatz.isEmpty()) {
        // Filled when the selected box is a place; with a stage box selected, chips can be dragged
        // but not tapped. The name comes from the plot, where its case or outer blanks may differ
        // from the selection's.
        const std::optional<QString> platz =
            auswahl_ && auswahl_->first == u"platz" ? std::optional<QString>(gewaehlt->name) : std::nullopt;
        auto* ablage = new AblageRahmen(this);
        ablage->setObjectName(QStringLiteral("plot-ablage"));
        auto* av = new QVBoxLayout(ablage);
        av->setContentsMargins(10, 8, 10, 8);
        av->setSpacing(6);
        auto* kopfZeile = new QHBoxLayout;
        kopfZeile->setSpacing(8);
        auto* zahl = new QLabel(ohnePlatzText(l, plot.ohnePlatz.size()), ablage);
        zahl->setObjectName(QStringLiteral("plot-ablage-zahl"));
        zahl->setFont(schrift(12.5, QFont::Bold));
        QPalette zp = zahl->palette();
        zp.setColor(QPalette::WindowText, boxFarbe());
        zahl->setPalette(zp);
        kopfZeile->addWidget(zahl);
        auto* tipp = grau(platz ? l.waehle(QStringLiteral("Ein Tipp legt ihn auf "), QStringLiteral("A tap puts it on ")) +
                                      *platz + QLatin1Char('.')
                                : l.waehle(QStringLiteral("Zieh einen auf seinen Platz oder auf die freie Bühne."),
                                           QStringLiteral("Drag one onto its place or onto the free stage.")),
                          12, ablage);
        tipp->setObjectName(QStringLiteral("plot-ablage-hinweis"));
        kopfZeile->addWidget(tipp, 1);
        av->addLayout(kopfZeile);
        auto* chips = new UmbruchFlaeche(6, ablage);
        for (const TonEingang* e : plot.ohnePlatz) {
            std::function<void()> tippen;
            if (platz)
                tippen = [this, id = e->id, name = *platz] { AppStateMediaListOps::eingangAufPlatz(state_, id, name); };
            chips->hinzufuegen(new EingangChip(*e, tippen, chips));
        }
        av->addWidget(chips);
        a.ablage = ablage;
    }

    // The side card: the selected box, else the overview.
    if (gewaehlt)
        a.angaben = _PlotAngaben(
            state_, *gewaehlt,
            [this](const QString& neu) { _waehle(std::pair{QStringLiteral("platz"), neu}); },
            [this] { _waehle(std::nullopt); }, this);
    else
        a.angaben = _PlotUebersicht(plot, this);

    // The stage at the frame's scale, rebuilt from the production each time.
    QPointer<_StageplotView> selbst(this);
    // The frame may call this after `aufbauen` has returned, so it captures nothing but a guard
    // pointer and computes production, plot and stage set anew; pointers into the outer method's
    // plot would lead nowhere by then.
    a.plan = [selbst](double massstab, QWidget*) -> QWidget* {
        if (!selbst) return nullptr;
        const Production* p = selbst->state_.currentProduction();
        if (!p) return nullptr;
        const Stageplot plot = stageplotKaesten(*p);
        const Grundbuehne* gb = stageplotGrundbuehne(*p);
        const PlotMass mass = plotMass(gb).mal(massstab);
        auto* buehne = new _PlotBuehne(selbst->state_, *selbst, plot, mass, gb && grundbuehneAusPdf(*gb));
        if (gb) {
            // The ground plan lies under the boxes, standing on the downstage edge.
            if (QWidget* bild = _grundbuehneUnterPlan(*gb, mass, buehne)) bild->lower();
        }
        selbst->buehne_ = buehne;
        return buehne;
    };
    a.hintergrundTipp = [this] {
        // Without a selection a tap on the background would rebuild the page for nothing.
        if (auswahl_) _waehle(std::nullopt);
    };

    // The frame is made once and given new contents from then on. `show` makes it visible at once,
    // as a child added to an already visible widget starts out hidden.
    if (!rahmen_) {
        rahmen_ = new _PlanMitAngaben(std::move(a), this);
        layout_->addWidget(rahmen_);
        rahmen_->show();
    } else {
        rahmen_->setAngaben(std::move(a));
    }
}

}  // namespace kulisso
