/*
 * Paints a title card that moves through an intro, a still rest and a fade-out begun by a mouse
 * press. The animations only write the numbers t_, l_ and aus_ and ask for a repaint; paintEvent
 * works out the whole picture from them and the window size. The halo and dot painters depend on
 * the loop value alone, apart from images and a dot layout made once, so equal values give equal
 * frames. When the intro ends, ruhen pauses the loop and paintEvent changes from live drawing to
 * cached pixmaps. _enter leaves that state for good and ends by calling onDone_.
 */
#include "views/programm/splash_screen.h"

#include "l10n/app_localizations.h"

#include <QConicalGradient>
#include <QEasingCurve>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kulisso {

namespace {

const std::array<QColor, 3> kSplashAkzente = {QColor(0x4D, 0xA6, 0xFF), QColor(0x9B, 0x7B, 0xFF), QColor(0xE8, 0x5F, 0xB0)};
constexpr qreal kSplashPi = 3.14159265358979323846;
// The fraction lies in 0..1 for negative input too: -0.2 gives 0.8, because floor goes down to -1.
// The rising dots rely on this to come back in at the bottom.
qreal splashBruch(qreal x) { return x - std::floor(x); }

// A blurred dot of radius 2.4 (sigma 3.5) in one colour, made once; a frame only scales it.
const QImage& splashPunkt(int farbe) {
    static std::array<QImage, 3> bilder;
    QImage& b = bilder[farbe];
    if (b.isNull()) {
        const int n = 32;
        b = QImage(n, n, QImage::Format_ARGB32_Premultiplied);
        // Two spreads add by their squares: sqrt(12.25 + 1.44) = 3.7. On a square of 32 pixels the
        // alpha then rounds to 0 before the border, so a dot shows no cut edge.
        const qreal sigma = std::sqrt(3.5 * 3.5 + 1.2 * 1.2);
        const QColor c = kSplashAkzente[farbe];
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const qreal d2 = std::pow(x + 0.5 - n / 2.0, 2) + std::pow(y + 0.5 - n / 2.0, 2);
                const qreal a = std::exp(-d2 / (2 * sigma * sigma));
                const int al = qRound(255 * a);
                // The format is premultiplied: each channel has to be scaled by the alpha, or the
                // soft rim would blend far too bright.
                b.setPixel(x, y, qRgba(c.red() * al / 255, c.green() * al / 255, c.blue() * al / 255, al));
            }
    }
    return b;
}

// Each dot scaled once to its size: a frame copies it at whole pixels.
const QImage& splashPunktInGroesse(int i) {
    static std::vector<QImage> bilder;
    const auto& teilchen = _ParticlePainter::_p();
    // Filled for all dots on the first call and not changed afterwards, so the returned references
    // stay valid. Sizes run from 0.4 to just under 1.1, which gives edges of 13 to 35 pixels. The
    // colour k % 3 has to match the choice in malen, or dots would change colour when the intro
    // ends.
    if (bilder.empty()) {
        for (int k = 0; k < int(teilchen.size()); ++k) {
            const int kante = std::max(1, qRound(32 * teilchen[size_t(k)].size));
            bilder.push_back(splashPunkt(k % 3).scaled(kante, kante, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    return bilder[size_t(i)];
}

QColor splashMitAlpha(QColor c, qreal a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

}  // namespace

// ---------------------------------------------------------------- halo

void _HaloPainter::malen(QPainter& p, QPointF c, qreal l, qreal f) {
    if (f <= 0.01) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glanz(c, 95);
    glanz.setColorAt(0, splashMitAlpha(QColor(0x6E, 0x8B, 0xFF), 0.3 * f));
    glanz.setColorAt(1, QColor(0x6E, 0x8B, 0xFF, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glanz);
    p.drawEllipse(c, 95, 95);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // The rings are a third of a loop apart: l = 0.5 gives the phases 0.5, 0.83 and 0.17. The
        // first then has radius 70 + 24 = 94 and alpha 0.25 · f. At radius 118 a ring has faded to
        // nothing, so it can drop back to 70 without vanishing visibly.
        const qreal pr = splashBruch(i / 3.0 + l);
        p.setPen(QPen(splashMitAlpha(kSplashAkzente[i], 0.5 * (1 - pr) * f), 1.6));
        const qreal r = 70 + 48 * pr;
        p.drawEllipse(c, r, r);
    }
    // The arc: starting at 2π·l, spanning 0.7π, coloured by a sweep turned with it.
    const qreal start = 360.0 * l;
    // The sweep's positions run counter-clockwise from the arc's start while the arc runs
    // clockwise, so the arc covers positions 1 down to 0.65. It begins transparent and reaches
    // about 0.7 · f at its far end.
    QConicalGradient sweep(c, -start);
    sweep.setColorAt(0, QColor(0x4D, 0xA6, 0xFF, 0));
    sweep.setColorAt(0.5, splashMitAlpha(QColor(0x9B, 0x7B, 0xFF), f));
    sweep.setColorAt(1, splashMitAlpha(QColor(0xE8, 0x5F, 0xB0), 0));
    QPen bogen(QBrush(sweep), 3);
    bogen.setCapStyle(Qt::RoundCap);
    p.setPen(bogen);
    const QRectF quadrat(c.x() - 84, c.y() - 84, 168, 168);
    // Qt counts angles counter-clockwise; the arc turns clockwise like the screen's y axis.
    p.drawArc(quadrat, qRound(-start * 16), qRound(-0.7 * 180 * 16));
    p.restore();
}

QImage _HaloPainter::bild(qreal l, qreal dpr) {
    const int n = int(std::ceil(kSeite * dpr));
    QImage b(n, n, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that malen can work in logical units: at a ratio of 1.5 the
    // 244 units become 366 pixels. The widest ring reaches 118.8 from the centre with its pen,
    // which fits the 122 there are.
    b.setDevicePixelRatio(dpr);
    b.fill(Qt::transparent);
    QPainter p(&b);
    malen(p, QPointF(kSeite / 2.0, kSeite / 2.0), l, 1.0);
    return b;
}

// ---------------------------------------------------------------- particles

const std::vector<_ParticlePainter::Teilchen>& _ParticlePainter::_p() {
    static const std::vector<Teilchen> t = [] {
        std::vector<Teilchen> r;
        for (int i = 0; i < 46; ++i) {
            // A fixed seed per index keeps the layout constant. The order of the draws below is
            // part of it: swapping two of them would move every dot.
            QRandomGenerator g(quint32(i * 9973 + 7));
            const qreal x0 = g.generateDouble(), y0 = g.generateDouble(), r3 = g.generateDouble();
            const qreal speed = g.generateDouble(), phase = g.generateDouble();
            r.push_back({x0, y0, 0.4 + 0.7 * r3, speed, phase});
        }
        return r;
    }();
    return t;
}

QPointF _ParticlePainter::ort(int i, qreal l, QSizeF g) {
    const Teilchen& t = _p()[i];
    // The slowest dot climbs a quarter of the height per loop, the fastest nearly all of it. With
    // y0 = 0.1 and s = 0.3 the height is the fraction of -0.2, so 0.8: the dot has left at the top
    // and rises again from below. Sideways it sways by 2% of the width, shifted by i so that
    // neighbours don't swing together.
    const qreal s = (0.25 + 0.75 * t.speed) * l;
    return {(t.x0 + 0.02 * std::sin(4 * s + i)) * g.width(), splashBruch(t.y0 - s) * g.height()};
}

qreal _ParticlePainter::deckkraft(int i, qreal l) {
    const Teilchen& t = _p()[i];
    const qreal s = (0.25 + 0.75 * t.speed) * l;
    // The sine is mapped to 0..1 first, so the alpha stays between 0.056 and 0.16 and a dot never
    // goes out completely.
    return 0.16 * (0.35 + 0.65 * (0.5 + 0.5 * std::sin(2 * kSplashPi * (6 * s + 6.28 * t.phase))));
}

void _ParticlePainter::malen(QPainter& p, QSizeF g, qreal l) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < int(_p().size()); ++i) {
        const QPointF m = ort(i, l, g);
        const qreal skala = _p()[i].size;  // the pre-made dot has size 1
        const qreal kante = 32 * skala;
        p.setOpacity(deckkraft(i, l));
        p.drawImage(QRectF(m.x() - kante / 2, m.y() - kante / 2, kante, kante), splashPunkt(i % 3));
    }
    p.restore();
}

void _ParticlePainter::kopieren(QPainter& p, QSizeF g, qreal l) {
    p.save();
    for (int i = 0; i < int(_p().size()); ++i) {
        const QPointF m = ort(i, l, g);
        const QImage& punkt = splashPunktInGroesse(i);
        p.setOpacity(deckkraft(i, l));
        p.drawImage(QPoint(qRound(m.x() - punkt.width() / 2.0), qRound(m.y() - punkt.height() / 2.0)), punkt);
    }
    p.restore();
}

// ---------------------------------------------------------------- splash

SplashScreen::SplashScreen(std::function<void()> onDone, QWidget* parent) : QWidget(parent), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("splash"));
    setCursor(Qt::PointingHandCursor);
    logo_ = QImage(QStringLiteral(":/assets/kulisso_logo_tight.png"));
    // It paints every pixel of itself until it fades out: the pages below it are not
    // painted again for its frames.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _intro = new QVariantAnimation(this);
    _intro->setDuration(1600);
    _intro->setStartValue(0.0);
    _intro->setEndValue(1.0);
    connect(_intro, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        t_ = v.toReal();
        update();
    });
    _loop = new QVariantAnimation(this);
    _loop->setDuration(7000);
    _loop->setStartValue(0.0);
    _loop->setEndValue(1.0);
    _loop->setLoopCount(-1);
    connect(_loop, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        l_ = v.toReal();
        update();
    });
    // ruhen reads both animations, so this is connected once both exist and before either starts.
    connect(_intro, &QAbstractAnimation::finished, this, &SplashScreen::ruhen);
    _intro->start();
    _loop->start();
}

void SplashScreen::ruhen() {
    // A press during the intro lets the intro run on beneath the fade. If it ends then, the loop
    // must not be paused, or the dots and the halo would freeze halfway through.
    if (entering_ || _intro->state() != QAbstractAnimation::Stopped) return;
    // The card that waits for a click stands still: any frame of the loop, painted on
    // and on, kept a core busy for nothing the user asked for. One frame more shows the
    // card as it rests.
    if (_loop->state() == QAbstractAnimation::Running) _loop->pause();
    update();
}

SplashScreen::~SplashScreen() {
    _intro->stop();
    _loop->stop();
}

bool SplashScreen::animiert() const {
    // The fade-out is not counted: a card pressed while at rest reads as not animated although it
    // is fading.
    return _intro->state() == QAbstractAnimation::Running || _loop->state() == QAbstractAnimation::Running;
}

// a and b must differ. _seg(0.65, 0.45, 0.85) is 0.5; values before a give 0, values after b give
// 1.
qreal SplashScreen::_seg(qreal v, qreal a, qreal b) { return std::clamp((v - a) / (b - a), 0.0, 1.0); }

void SplashScreen::_enter() {
    if (entering_) return;
    entering_ = true;
    setAttribute(Qt::WA_OpaquePaintEvent, false);  // fading, the pages show through
    ausblende_ = new QVariantAnimation(this);
    ausblende_->setDuration(430);
    ausblende_->setEasingCurve(QEasingCurve::OutCubic);
    ausblende_->setStartValue(0.0);
    ausblende_->setEndValue(1.0);
    connect(ausblende_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        aus_ = v.toReal();
        update();
    });
    ausblende_->start();
    // The 450 ms leave room for the last fade frame at 430 ms. The timer is tied to this widget,
    // so a card destroyed earlier does not call back.
    QTimer::singleShot(450, this, [this] {
        _intro->stop();
        _loop->stop();
        if (onDone_) onDone_();
    });
}

void SplashScreen::mousePressEvent(QMouseEvent* e) {
    e->accept();
    _enter();
}

void SplashScreen::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Only the loop pauses; the intro's clock runs on while hidden. If it ends in that time,
    // showEvent finds it stopped and leaves the loop paused.
    _loop->pause();  // no frames while nobody sees it
}

void SplashScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The intro goes on where it was; after it the card rests.
    if (_intro->state() != QAbstractAnimation::Stopped && _loop->state() == QAbstractAnimation::Paused && !entering_)
        _loop->resume();
}

void SplashScreen::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal W = width(), H = height();
    p.setOpacity(1 - aus_);
    const qreal skala = 1 + 0.06 * aus_;
    // Moves the centre to the origin, scales and moves back, so the card grows by up to 6% around
    // its middle while it fades.
    p.translate(W / 2, H / 2);
    p.scale(skala, skala);
    p.translate(-W / 2, -H / 2);

    ++bilder_;
    // The gradient is the same in every frame: drawn once per size.
    const qreal dpr = devicePixelRatioF();
    // Compared in device pixels, so a move to a screen with another ratio redraws it as well. Both
    // sides round the same way; a different formula here could miss at fractional ratios and
    // redraw the gradient in every frame.
    if (grund_.size() != size() * dpr) {
        grund_ = QPixmap(size() * dpr);
        grund_.setDevicePixelRatio(dpr);
        QPainter g(&grund_);
        QRadialGradient grund(QPointF(W / 2, H / 2 - H / 8), 1.1 * std::min(W, H));
        grund.setColorAt(0, QColor(0x1B, 0x25, 0x40));
        grund.setColorAt(1, QColor(0x0B, 0x0F, 0x1C));
        g.fillRect(rect(), grund);
    }
    if (aus_ > 0) {
        p.drawPixmap(0, 0, grund_);
    } else {
        // Only the parts that are painted again, copied as they are (the background is
        // opaque): a window-sized blend per frame is what the toolkit spreads over
        // threads, and that costs more than the frame itself.
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : e->region())
            for (int zeile = r.top(); zeile <= r.bottom(); zeile += 64) {
                // bottom() is the last row inside the rectangle, hence the + 1: a height of 600
                // gives nine bands of 64 and one of 24. The target is in logical units, the source
                // in device pixels, so only the source is multiplied by dpr.
                const QRect band(r.left(), zeile, r.width(), std::min(64, r.bottom() + 1 - zeile));
                p.drawPixmap(QRectF(band), grund_, QRectF(QPointF(band.topLeft()) * dpr, QSizeF(band.size()) * dpr));
            }
        p.restore();
    }
    // Once the intro has played the dots are copied at whole pixels, not scaled.
    if (t_ >= 1 && aus_ <= 0) _ParticlePainter::kopieren(p, size(), l_);
    else _ParticlePainter::malen(p, size(), l_);
    p.setOpacity(1 - aus_);

    const qreal t = t_, l = l_;
    // Over the 1600 ms the logo fades in until 800 ms, name and line from 720 to 1360 ms, and the
    // prompt from 1120 ms to the end. Only the logo's scale uses the elastic curve, which passes 1
    // before it settles.
    const qreal f = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(_seg(t, 0, 0.5));
    const qreal logoSkala = 0.65 + 0.35 * QEasingCurve(QEasingCurve::OutElastic).valueForProgress(_seg(t, 0, 1));
    const qreal g = _seg(t, 0.45, 0.85);
    const qreal h = _seg(t, 0.7, 1);

    const QFont nameSchrift = [] {
        QFont s;
        s.setPixelSize(46);
        s.setWeight(QFont::Black);
        s.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        return s;
    }();
    QFont zeile;
    zeile.setPixelSize(13);
    zeile.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QFont aufruf;
    aufruf.setPixelSize(13);
    aufruf.setWeight(QFont::DemiBold);
    aufruf.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    const qreal nameH = QFontMetricsF(nameSchrift).height(), zeileH = QFontMetricsF(zeile).height(),
                aufrufH = QFontMetricsF(aufruf).height();
    // The 60 · h opens the gap above the prompt as it appears. The block stays centred, so the
    // upper part moves up by 30 while the prompt sinks by 30.
    const qreal gesamt = 240 + 26 + nameH + 6 + zeileH + 60 * h + aufrufH;
    qreal y = (H - gesamt) / 2;
    const QPointF mitte(W / 2, y + 120);
    const bool still = t >= 1 && aus_ <= 0;
    _HaloPainter::malen(p, mitte, l, f);
    // Logo, name and line: still once the intro has played, then drawn once and copied.
    const auto vorneMalen = [&](QPainter& q, qreal y) {
        if (!logo_.isNull() && f > 0) {
            q.save();
            QRadialGradient schein(mitte, 69 + 50);
            schein.setColorAt(0.5, splashMitAlpha(QColor(0x9B, 0x7B, 0xFF), 0.45 * f));
            schein.setColorAt(1, QColor(0x9B, 0x7B, 0xFF, 0));
            q.setPen(Qt::NoPen);
            q.setBrush(schein);
            q.drawEllipse(mitte, 119, 119);
            // Moved and scaled before the clip is set, so the rounded corners grow with the logo.
            // The glow above is painted first and keeps its size.
            q.translate(mitte);
            q.scale(logoSkala, logoSkala);
            const QRectF r(-69, -69, 138, 138);
            QPainterPath rund;
            rund.addRoundedRect(r, 18, 18);
            q.setClipPath(rund);
            q.setOpacity((1 - aus_) * f);
            q.setRenderHint(QPainter::SmoothPixmapTransform);
            q.drawImage(r, logo_);
            q.restore();
        }
        y += 240 + 26;
        const QString name = QStringLiteral("Kulisso");
        const qreal nameB = QFontMetricsF(nameSchrift).horizontalAdvance(name);
        QLinearGradient verlauf(W / 2 - nameB / 2, 0, W / 2 + nameB / 2, 0);
        verlauf.setColorAt(0, kSplashAkzente[0]);
        verlauf.setColorAt(0.5, kSplashAkzente[1]);
        verlauf.setColorAt(1, kSplashAkzente[2]);
        q.setOpacity((1 - aus_) * g);
        q.setFont(nameSchrift);
        q.setPen(QPen(QBrush(verlauf), 1));
        // The name slides up into place: at g = 0.5 it still stands 6 pixels low.
        q.drawText(QRectF(0, y + (1 - g) * 12, W, nameH), Qt::AlignHCenter | Qt::AlignVCenter, name);
        y += nameH + 6;
        const AppLocalizations& tx = AppLocalizations::of(this);
        q.setOpacity((1 - aus_) * 0.8 * g);
        q.setFont(zeile);
        q.setPen(QColor(0x9F, 0xB0, 0xCC));
        q.drawText(QRectF(0, y, W, zeileH), Qt::AlignHCenter | Qt::AlignVCenter,
                   tx.waehle(QStringLiteral("Produktionsplanung fürs Theater"), QStringLiteral("Production planning for the theatre")));
        // This is the top of the line, not its lower edge; the height zeileH is added after both
        // branches.
        return y;
    };
    const bool englisch = AppLocalizations::of(this).istEnglisch();
    if (still) {
        // The pixmap holds translated text, so a change of language has to redraw it just as a new
        // size does.
        if (vorne_.size() != size() * dpr || vorneEnglisch_ != englisch) {
            vorneEnglisch_ = englisch;
            vorne_ = QPixmap(size() * dpr);
            vorne_.setDevicePixelRatio(dpr);
            vorne_.fill(Qt::transparent);
            QPainter q(&vorne_);
            q.setRenderHint(QPainter::Antialiasing);
            vorneMalen(q, y);
        }
        const QRect vorneRahmen = QRectF(0, y, W, 240 + 26 + nameH + 6 + zeileH + 2).toAlignedRect();
        for (const QRect& r : e->region()) {
            // In bands, as everything tall on this card.
            const QRect teil = r & vorneRahmen;
            for (int zeile = teil.top(); zeile <= teil.bottom(); zeile += 64) {
                const QRect band(teil.left(), zeile, teil.width(), std::min(64, teil.bottom() + 1 - zeile));
                p.drawPixmap(QRectF(band), vorne_, QRectF(QPointF(band.topLeft()) * dpr, QSizeF(band.size()) * dpr));
            }
        }
        // Has to add up to what vorneMalen adds to y, or the prompt would jump when the card comes
        // to rest.
        y += 240 + 26 + nameH + 6;
    } else {
        // While things move or fade the cached copy is out of date; dropping it also makes the
        // next rest draw it afresh.
        vorne_ = QPixmap();
        y = vorneMalen(p, y);
    }
    const AppLocalizations& tx = AppLocalizations::of(this);
    y += zeileH + 60 * h;
    // The pulse runs between 0.45 and 1. If the card stays visible, the loop halts near 1600 /
    // 7000 = 0.23, where this comes to about 0.99, so the resting prompt is almost at full
    // strength.
    p.setOpacity((1 - aus_) * h * (0.45 + 0.55 * (0.5 + 0.5 * std::sin(2 * kSplashPi * 1.3 * l))));
    p.setFont(aufruf);
    p.setPen(QColor(255, 255, 255, 179));
    p.drawText(QRectF(0, y, W, aufrufH), Qt::AlignHCenter | Qt::AlignVCenter,
               tx.waehle(QStringLiteral("Tippen, um zu starten"), QStringLiteral("Tap to start")));
}

}  // namespace kulisso
