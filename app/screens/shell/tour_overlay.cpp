/*
 * Shows a guided-tour step on a widget laid over the window. Changes of index, mode, size, target
 * geometry or language all lead to aufbauen, which asks for the step list anew, measures the
 * target and shows either the bubble or the practice card. paintEvent then draws dimming, ring and
 * arrow from ziel_ and lage_ as aufbauen left them, without measuring the target again. Clicks go
 * out through the callbacks in ein_, except the switch between explaining and practising, which
 * the overlay keeps to itself.
 */
#include "screens/shell/tour_overlay.h"

#include "l10n/app_localizations.h"
#include "utils/ansicht/masse.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

// Green marks what the user can do or is pointed at (task button, practice card, anchored ring,
// arrow); blue marks the explanation and the ring of a target without an anchor key.
const QColor kTourGruen(0x4C, 0xAF, 0x50);
const QColor kTourBlau(0x18, 0x5F, 0xA5);

// Read at each paint rather than stored, so the cards take the current theme with their next
// repaint.
QColor tourKarte() { return AppTheme::dunkel ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white); }

QPushButton* tourTextKnopf(const QString& text, QWidget* parent) {
    auto* k = new QPushButton(text, parent);
    k->setFlat(true);
    k->setCursor(Qt::PointingHandCursor);
    return k;
}

QPushButton* tourVollKnopf(const QString& text, const QColor& farbe, QWidget* parent) {
    auto* k = new QPushButton(text, parent);
    k->setCursor(Qt::PointingHandCursor);
    k->setStyleSheet(gefuelltStil(farbe, QStringLiteral("border-radius: 8px; padding: 6px 16px; font-weight: 600;")));
    return k;
}

QPushButton* tourSchliessKnopf(QWidget* parent) {
    auto* k = new QPushButton(iconText(ic::close), parent);
    k->setFlat(true);
    k->setFont(iconSchrift(18));
    k->setCursor(Qt::PointingHandCursor);
    k->setFixedSize(26, 26);
    k->setToolTip(AppLocalizations::of(parent).waehle(QStringLiteral("Tour beenden"), QStringLiteral("End tour")));
    return k;
}

// The widget takes ownership of the effect and holds one at a time, so a second setGraphicsEffect
// on it would delete this shadow.
void tourSchatten(QWidget* w) {
    auto* s = new QGraphicsDropShadowEffect(w);
    s->setBlurRadius(24);
    s->setOffset(0, 6);
    s->setColor(QColor(0, 0, 0, 90));
    w->setGraphicsEffect(s);
}

}  // namespace

// ---------------------------------------------------------------- placing

BlasenLage _blasenLage(QSizeF fenster, const std::optional<QRectF>& ziel, qreal hoehe) {
    // Places the bubble in two passes: the target picks a side and a wished position, then the
    // position is clamped to the window. The arrow start is not clamped; it stays in line with the
    // target's centre even when the bubble has been pushed sideways.
    const qreal W = fenster.width(), H = fenster.height(), B = TourOverlay::kBlasenBreite;
    BlasenLage l;
    if (!ziel) {
        l.ort = BlasenOrt::mitte;
        l.links = (W - B) / 2;
        l.oben = 90;
        return l;
    }
    const QRectF& T = *ziel;
    const qreal cx = T.center().x(), cy = T.center().y();
    // The first side with room wins, in the order below, above, right, left. 270 is the height
    // asked for above or below, 360 the bubble's width of 340 plus a gap of 20, and 170 half that
    // width. In a 1200 x 800 window a target spanning x 100 to 180 and y 0 to 40 leaves 760 below,
    // so the bubble wants left -30, top 60, and the arrow starts at (140, 100).
    if (H - T.bottom() >= 270) {
        l = {BlasenOrt::unten, cx - 170, T.bottom() + 20, std::nullopt, QPointF(cx, T.bottom() + 60)};
    } else if (T.top() >= 270) {
        // Above the target the bottom edge is what is fixed, so the distance from the window's
        // bottom is stored and the top stays 0 until the height is applied further down.
        l = {BlasenOrt::oben, cx - 170, 0, H - (T.top() - 20), QPointF(cx, T.top() - 60)};
    } else if (W - T.right() >= 360) {
        l = {BlasenOrt::rechts, T.right() + 20, cy - 125, std::nullopt, QPointF(T.right() + 60, cy)};
    } else if (T.left() >= 360) {
        l = {BlasenOrt::links, T.left() - 360, cy - 125, std::nullopt, QPointF(T.left() - 60, cy)};
    } else {
        // No side has room, for instance when the target nearly fills the window. The bubble is
        // centred across and may cover part of the target.
        l = {BlasenOrt::untenMittig, (W - B) / 2, T.bottom() + 20, std::nullopt, QPointF(cx, T.bottom() + 60)};
    }
    // 352 is the bubble's width plus a margin of 12. The left of -30 from the example above
    // becomes 12.
    l.links = eingegrenzt(l.links, 12, W - 352);
    // With a window height of 800 and a target top of 700 the bottom distance is 800 - 680 = 120,
    // so a bubble 200 high gets its top at 480. The inner max keeps the upper limit from dropping
    // below 12 in windows less than 132 high.
    if (l.untenAbstand) {
        l.untenAbstand = eingegrenzt(*l.untenAbstand, 12, std::max<qreal>(H - 120, 12));
        l.oben = H - *l.untenAbstand - hoehe;
    } else {
        l.oben = eingegrenzt(l.oben, 12, std::max<qreal>(H - 120, 12));
    }
    return l;
}

void _ScrimPainter::malen(QPainter& p, const QRectF& alles, const std::optional<QRectF>& ziel) {
    QPainterPath pfad;
    // Under the even-odd rule the inner rectangle is enclosed twice and stays unfilled, which
    // makes the hole. Its margin of 6 leaves room for the ring that paintEvent strokes 4 outside
    // the target.
    pfad.setFillRule(Qt::OddEvenFill);
    pfad.addRect(alles);
    if (ziel) pfad.addRoundedRect(ziel->adjusted(-6, -6, 6, 6), 10, 10);
    p.fillPath(pfad, QColor(0, 0, 0, 0x99));
}

void _ArrowPainter::malen(QPainter& p, const QRectF& ziel, QPointF von) {
    const QPointF c = ziel.center();
    // The longer side sets the distance in all directions, so the tip keeps clear of the target
    // from any angle. For a target of 80 x 40 the tip lies 40 + 12 = 52 from the centre and the
    // tail 92, an arrow 40 long.
    const qreal L = std::max(ziel.width(), ziel.height());
    QPointF d = von - c;
    const qreal laenge = std::hypot(d.x(), d.y());
    // Only the direction of `von` counts, not its distance. If it practically coincides with the
    // centre there is no direction to normalise, so the arrow is put above the target, pointing
    // down.
    d = laenge < 1 ? QPointF(0, -1) : d / laenge;
    const QPointF nah = c + d * (L / 2 + 12);
    const QPointF fern = c + d * (L / 2 + 52);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTourGruen, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(fern, nah);
    // The head is a triangle 11 long and 12 wide; `quer` is the direction turned by 90 degrees and
    // spans its base.
    const QPointF zurueck = nah - d * 11;
    const QPointF quer(-d.y(), d.x());
    QPolygonF spitze{nah, zurueck + quer * 6, zurueck - quer * 6};
    p.setPen(Qt::NoPen);
    p.setBrush(kTourGruen);
    p.drawPolygon(spitze);
    p.restore();
}

// ---------------------------------------------------------------- bubble

_Bubble::_Bubble(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tour-blase"));
    setFixedWidth(TourOverlay::kBlasenBreite);
    const AppLocalizations& l = AppLocalizations::of(parent);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(18, 14, 14, 14);
    spalte->setSpacing(10);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setFont(iconSchrift(18));
    icon_->setStyleSheet(QStringLiteral("color: %1;").arg(kTourBlau.name()));
    kopf->addWidget(icon_);
    titel_ = new QLabel(this);
    titel_->setObjectName(QStringLiteral("tour-titel"));
    titel_->setFont(schrift(15, QFont::Black));
    titel_->setWordWrap(true);
    kopf->addWidget(titel_, 1);
    zaehler_ = new QLabel(this);
    zaehler_->setObjectName(QStringLiteral("tour-zaehler"));
    zaehler_->setFont(schrift(11, QFont::DemiBold));
    kopf->addWidget(zaehler_);
    schliessen_ = tourSchliessKnopf(this);
    schliessen_->setObjectName(QStringLiteral("tour-schliessen"));
    kopf->addWidget(schliessen_);
    spalte->addLayout(kopf);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("tour-text"));
    text_->setWordWrap(true);
    // The label reads its content as markup, so zeigen has to escape each text it puts in.
    text_->setTextFormat(Qt::RichText);
    text_->setFont(schrift(13));
    spalte->addWidget(text_);
    probieren_ = new QPushButton(alsQIcon(ic::pan_tool, kTourGruen, 16),
                                 l.waehle(QStringLiteral("Probier es gleich aus"), QStringLiteral("Try it right now")), this);
    probieren_->setObjectName(QStringLiteral("tour-probieren"));
    probieren_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1.5px solid %1; border-radius: 8px; padding: 6px; }")
                                  .arg(kTourGruen.name()));
    spalte->addWidget(probieren_);
    auto* zeile = new QHBoxLayout;
    // beiBeispiel is looked up at the click, since the overlay assigns it only after this
    // constructor has run.
    beispiel_ = new PillButton(ic::auto_awesome, l.waehle(QStringLiteral("Beispiel laden"), QStringLiteral("Load example")),
                               [this] { if (beiBeispiel) beiBeispiel(); }, true, this);
    beispiel_->setObjectName(QStringLiteral("tour-beispiel"));
    zeile->addWidget(beispiel_);
    zeile->addStretch(1);
    zurueck_ = tourTextKnopf(l.waehle(QStringLiteral("Zurück"), QStringLiteral("Back")), this);
    zurueck_->setObjectName(QStringLiteral("tour-zurueck"));
    zeile->addWidget(zurueck_);
    weiter_ = tourVollKnopf(QString(), kTourBlau, this);
    weiter_->setObjectName(QStringLiteral("tour-weiter"));
    zeile->addWidget(weiter_);
    spalte->addLayout(zeile);
    tourSchatten(this);
}

void _Bubble::zeigen(const TourStep& s, int index, int count, bool mitBeispiel) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool letzter = index >= count - 1;
    icon_->setText(iconText(s.icon.gueltig() ? s.icon : ic::info_outline));
    titel_->setText(s.title);
    zaehler_->setText(QString::number(index + 1) + QLatin1Char('/') + QString::number(count));
    // The plain body comes first and the runs are appended to it without a separator, so any space
    // between them must be in the texts.
    QString html = s.body.toHtmlEscaped();
    if (s.bodyRuns)
        for (const TourRun& r : *s.bodyRuns) {
            QString teil = r.text.toHtmlEscaped();
            if (r.fett) teil = QStringLiteral("<b>") + teil + QStringLiteral("</b>");
            // Both values go into one arg call, which replaces them in a single pass; a "%1"
            // inside the tour text therefore stays as it is.
            if (r.farbe) teil = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(r.farbe->name(), teil);
            html += teil;
        }
    text_->setText(QStringLiteral("<div style=\"line-height:145%;color:%1\">%2</div>")
                       .arg(AppTheme::aktuell().textLeise.name(), html));
    probieren_->setVisible(s.practice.has_value());
    beispiel_->setVisible(letzter && mitBeispiel);
    zurueck_->setVisible(index > 0);
    weiter_->setText(letzter ? l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done"))
                             : l.waehle(QStringLiteral("Weiter"), QStringLiteral("Next")));
    // The buttons and text shown differ from step to step, so the height does too. aufbauen reads
    // that height right after this call to place the bubble.
    adjustSize();
}

void _Bubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor rand = kTourBlau;
    rand.setAlphaF(0.5);
    p.setPen(QPen(rand, 1));
    p.setBrush(tourKarte());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---------------------------------------------------------------- practice card

_PracticeCard::_PracticeCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tour-uebung"));
    setFixedWidth(TourOverlay::kKartenBreite);
    const AppLocalizations& l = AppLocalizations::of(parent);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(16, 12, 12, 12);
    spalte->setSpacing(8);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel(iconText(ic::pan_tool), this);
    icon->setFont(iconSchrift(18));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(kTourGruen.name()));
    kopf->addWidget(icon);
    auto* titel = new QLabel(l.waehle(QStringLiteral("Probier es aus"), QStringLiteral("Try it")), this);
    titel->setFont(schrift(14, QFont::Black));
    kopf->addWidget(titel, 1);
    schliessen_ = tourSchliessKnopf(this);
    schliessen_->setObjectName(QStringLiteral("tour-uebung-schliessen"));
    kopf->addWidget(schliessen_);
    spalte->addLayout(kopf);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setFont(schrift(12.5));
    spalte->addWidget(text_);
    auto* zeile = new QHBoxLayout;
    erklaerung_ = tourTextKnopf(l.waehle(QStringLiteral("Erklärung"), QStringLiteral("Explanation")), this);
    erklaerung_->setObjectName(QStringLiteral("tour-erklaerung"));
    zeile->addWidget(erklaerung_);
    zeile->addStretch(1);
    weiter_ = tourVollKnopf(l.waehle(QStringLiteral("Weiter"), QStringLiteral("Next")), kTourGruen, this);
    weiter_->setObjectName(QStringLiteral("tour-uebung-weiter"));
    weiter_->setIcon(alsQIcon(ic::chevron_right, Qt::white, 16));
    zeile->addWidget(weiter_);
    spalte->addLayout(zeile);
    tourSchatten(this);
}

void _PracticeCard::zeigen(const QString& text) {
    text_->setText(text);
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    adjustSize();
}

void _PracticeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor rand = kTourGruen;
    rand.setAlphaF(0.7);
    p.setPen(QPen(rand, 1.5));
    p.setBrush(tourKarte());
    // The inset is half the pen width of 1.5, so the border is not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
}

// ---------------------------------------------------------------- overlay

TourOverlay::TourOverlay(Eingaben eingaben, QWidget* parent) : QWidget(parent), ein_(std::move(eingaben)) {
    setObjectName(QStringLiteral("tour-overlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    blase_ = new _Bubble(this);
    karte_ = new _PracticeCard(this);
    karte_->hide();
    connect(blase_->weiter(), &QPushButton::clicked, this, [this] { if (ein_.onNext) ein_.onNext(); });
    connect(blase_->zurueck(), &QPushButton::clicked, this, [this] { if (ein_.onPrev) ein_.onPrev(); });
    connect(blase_->schliessen(), &QPushButton::clicked, this, [this] { if (ein_.onClose) ein_.onClose(); });
    connect(blase_->probieren(), &QPushButton::clicked, this, [this] { setPractising(true); });
    blase_->beiBeispiel = [this] { if (ein_.onLoadExample) ein_.onLoadExample(); };
    connect(karte_->erklaerung(), &QPushButton::clicked, this, [this] { setPractising(false); });
    connect(karte_->schliessen(), &QPushButton::clicked, this, [this] { if (ein_.onClose) ein_.onClose(); });
    // Practising ends before onNext, so the bubble is back even if the callback leaves the index
    // unchanged. onNext comes last, and nothing here touches the overlay after it.
    connect(karte_->weiter(), &QPushButton::clicked, this, [this] {
        setPractising(false);
        if (ein_.onNext) ein_.onNext();  // the shell's next ends the tour on the last step
    });
}

void TourOverlay::setIndex(int index) {
    // index_ starts at -1, so the first call with 0 counts as a change too. A call with the same
    // index keeps the practice mode but still rebuilds.
    if (index != index_) {
        index_ = index;
        practising_ = false;
        _scheduleRemeasure();
    }
    aufbauen();
}

void TourOverlay::setPractising(bool an) {
    practising_ = an;
    aufbauen();
}

void TourOverlay::_scheduleRemeasure() {
    QPointer<TourOverlay> selbst(this);
    // Repeated measuring catches a target that appears or settles only after the step has changed.
    // Timers of an earlier step are not cancelled; they measure whichever step is current when
    // they fire.
    for (int ms : {0, 90, 200, 340, 500, 700})
        QTimer::singleShot(ms, this, [selbst] {
            if (selbst && selbst->isVisible()) selbst->neuMessen();
        });
}

void TourOverlay::neuMessen() { aufbauen(); }

std::optional<QRectF> TourOverlay::_targetRect(const TourStep& s) const {
    QWidget* w = ein_.resolveKey ? ein_.resolveKey(s) : nullptr;
    // A missing, hidden or empty target gives no rectangle; the step then shows without hole, ring
    // or arrow, with the bubble centred near the top.
    if (!w || !w->isVisible() || w->width() <= 0 || w->height() <= 0) return std::nullopt;
    // The way through global coordinates works even though the target is no child of the overlay.
    return QRectF(mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), QSizeF(w->size()));
}

void TourOverlay::aufbauen() {
    const QList<TourStep> steps = ein_.steps ? ein_.steps() : QList<TourStep>{};
    if (steps.isEmpty()) return;
    // Covers the -1 before the first setIndex, which shows the first step, and an index beyond a
    // list that has become shorter.
    const int i = std::clamp(index_, 0, int(steps.size()) - 1);
    const TourStep& s = steps[i];
    // Follow the target when it moves or changes size.
    QWidget* w = ein_.resolveKey ? ein_.resolveKey(s) : nullptr;
    if (w != beobachtet_) {
        for (const QPointer<QWidget>& k : std::as_const(beobachteteKette_))
            if (k) k->removeEventFilter(this);
        beobachteteKette_.clear();
        beobachtet_ = w;
        // The walk stops below the overlay's own parent; a resize of the overlay itself arrives
        // through resizeEvent.
        for (QWidget* k = w; k && k != parentWidget() && k != this; k = k->parentWidget()) {
            k->installEventFilter(this);
            beobachteteKette_.append(k);
        }
    }
    ziel_ = _targetRect(s);
    // A step without a task falls through to the bubble even while practising_ is set.
    if (practising_ && s.practice) {
        blase_->hide();
        // Text first, then position, then mask: the card's height follows from its text, and the
        // mask is cut from its final geometry.
        karte_->zeigen(*s.practice);
        karte_->move(width() - 16 - karte_->width(), height() - 16 - karte_->height());
        karte_->show();
        karte_->raise();
        setMask(QRegion(karte_->geometry()));  // nothing dimmed, the window below is free
    } else {
        // The mask from practising would otherwise clip the bubble and the dimming to the card's
        // old place.
        clearMask();
        karte_->hide();
        blase_->zeigen(s, i, int(steps.size()), bool(ein_.onLoadExample));
        lage_ = _blasenLage(size(), ziel_, blase_->height());
        blase_->move(qRound(lage_.links), qRound(lage_.oben));
        blase_->show();
        blase_->raise();
    }
    update();
}

void TourOverlay::paintEvent(QPaintEvent*) {
    // Both conditions are needed: practising_ can be set on a step without a task, where the card
    // is hidden and the dimming must still be drawn.
    if (practising_ && karte_->isVisible()) return;
    const QList<TourStep> steps = ein_.steps ? ein_.steps() : QList<TourStep>{};
    if (steps.isEmpty()) return;
    const TourStep& s = steps[std::clamp(index_, 0, int(steps.size()) - 1)];
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    _ScrimPainter::malen(p, rect(), ziel_);
    // An intro step tints the visible tabs that have a phase colour and underlines them with a bar
    // 3 high, painted after the dimming so that the colours stand out from it.
    if (s.intro && ein_.tabKeys && ein_.phaseColorFor) {
        const QMap<int, QWidget*> tabs = ein_.tabKeys();
        for (auto it = tabs.begin(); it != tabs.end(); ++it) {
            const std::optional<QColor> farbe = ein_.phaseColorFor(it.key());
            QWidget* k = it.value();
            if (!farbe || !k || !k->isVisible() || k->width() <= 0) continue;
            const QRectF r(mapFromGlobal(k->mapToGlobal(QPoint(0, 0))), QSizeF(k->size()));
            QColor f = *farbe;
            f.setAlphaF(0.16);
            p.setPen(Qt::NoPen);
            p.setBrush(f);
            p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 8, 8);
            p.setBrush(*farbe);
            p.drawRoundedRect(QRectF(r.left(), r.bottom() + 2, r.width(), 3), 2, 2);
        }
    }
    if (ziel_) {
        const QRectF ring = ziel_->adjusted(-4, -4, 4, 4);
        p.setBrush(Qt::NoBrush);
        if (s.anchorKey) {
            for (int g = 7; g >= 1; g -= 2) {  // the glow: wider, fainter strokes under the ring
                QColor glanz = kTourGruen;
                // The strokes are 17, 13, 9 and 5 wide and share the alpha 0.125. The glow fades
                // outwards because fewer of them overlap there.
                glanz.setAlphaF(0.5 / 4);
                p.setPen(QPen(glanz, 3 + 2 * g));
                p.drawRoundedRect(ring, 8, 8);
            }
            p.setPen(QPen(kTourGruen, 3));
            p.drawRoundedRect(ring, 8, 8);
            _ArrowPainter::malen(p, *ziel_, lage_.pfeilStart);
        } else {
            p.setPen(QPen(kTourBlau, 2));
            p.drawRoundedRect(ring, 8, 8);
        }
    }
}

void TourOverlay::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    aufbauen();
}

// The scrim takes every pointer event, inside the hole as well.
void TourOverlay::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::wheelEvent(QWheelEvent* e) { e->accept(); }

bool TourOverlay::eventFilter(QObject* o, QEvent* e) {
    // The filter sees the event before the widget handles it, so the rebuild waits for the event
    // loop, when the widget has reacted. It also keeps aufbauen from changing the filter chain
    // during delivery.
    if (o->isWidgetType() && beobachteteKette_.contains(static_cast<QWidget*>(o)) && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
                             e->type() == QEvent::Hide))
        QTimer::singleShot(0, this, [this] { aufbauen(); });
    return QWidget::eventFilter(o, e);
}

void TourOverlay::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The step list is asked for again here, so the current step appears in the new language
    // without a change of index.
    if (e->type() == QEvent::LanguageChange) aufbauen();
}

}  // namespace kulisso
