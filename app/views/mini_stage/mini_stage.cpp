/*
 * Shows the stage plan in force for one cue with the cue's focus points on top, and lets the user
 * choose a colour and add, select, drag or delete points. Edits go to the application state, whose
 * change notice leads back to aufbauen; painting reads plan and points from the state again
 * instead of from the built copies. Pictures within a plan are decoded on worker threads into a
 * store shared by the mini stages, and its arrival signal repaints their boxes. Painted plans are
 * kept in a short list that the boxes share as well.
 */
#include "views/mini_stage/mini_stage.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/zeichnen/gehalten.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

// The hash of the data URL is part of the key, so an element whose picture is exchanged gets a new
// key and not the old decoding. An element "e1" whose URL hashes to 123 gets "e1#123".
QString msSchluessel(const QString& id, const QString& url) {
    return id + QLatin1Char('#') + QString::number(qHash(url));
}

// The plan of a mini stage as last painted at a size: the cards of one scene show the
// same plan, and painting 40 shapes with their outlines and texts costs more than the
// rest of the card's right column. Kept by value: any change of the plan, its decoded
// pictures, the size or the pixel ratio paints it anew.
struct GemalterPlan {
    std::optional<Grundbuehne> plan;
    QList<qint64> bilder;  // the decoded pictures painted, by their cache keys
    QSize groesse;
    qreal dpr = 1;
    QImage bild;
};

// Gives two numbers per picture, the hashed element id and the image's cache key. A picture that
// arrives after the plan was painted changes the list, so the stored painting no longer matches.
QList<qint64> bildSchluessel(const GbBilder& bilder) {
    QList<qint64> r;
    for (auto it = bilder.cbegin(); it != bilder.cend(); ++it) r << qHash(it.key()) << it.value().cacheKey();
    return r;
}

// Looks the plan up in a list ordered by last use and paints it on a miss. The reference points
// into that static list and holds only until the next call, which may move or drop entries. The
// list has no lock, so all calls belong on the user-interface thread.
const QImage& gemalterPlan(const std::optional<Grundbuehne>& plan, const GbBilder& bilder, QSize groesse, qreal dpr) {
    // A few plans at a few sizes: the open cards of some scenes.
    static constexpr int kBehalten = 6;
    static QList<GemalterPlan> gemalt;
    const QList<qint64> schluessel = bildSchluessel(bilder);
    for (int i = 0; i < gemalt.size(); ++i) {
        const GemalterPlan& g = gemalt.at(i);
        // The plan is compared last, after the smaller values have ruled out most entries.
        if (g.groesse == groesse && g.dpr == dpr && g.bilder == schluessel && g.plan == plan) {
            if (i > 0) gemalt.move(i, 0);
            return gemalt.first().bild;
        }
    }
    // The image is sized in device pixels: 200 by 150 at a ratio of 2 gives 400 by 300. With the
    // ratio set on it, the painter still works in logical units.
    GemalterPlan g{plan, schluessel, groesse, dpr, QImage(groesse * dpr, QImage::Format_ARGB32_Premultiplied)};
    g.bild.setDevicePixelRatio(dpr);
    g.bild.fill(Qt::transparent);
    QPainter p(&g.bild);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(groesse)), 6, 6);
    p.setClipPath(clip);
    MiniStagePainter(plan ? &*plan : nullptr, bilder).paint(p, QSizeF(groesse));
    // The painter has to let go of the image before it is moved into the list.
    p.end();
    gemalt.prepend(std::move(g));
    while (gemalt.size() > kBehalten) gemalt.removeLast();
    return gemalt.first().bild;
}

}  // namespace

MiniStageWidget::MiniStageWidget(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent)
    : StandAnsicht(parent), state_(state), sceneId_(sceneId), cueId_(cueId) {
    setObjectName(QStringLiteral("mini-stage"));
    setFocusPolicy(Qt::ClickFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(3);
    chips_ = new QWidget(this);
    chipLayout_ = new FliessLayout(chips_, 3, 3);
    zeile->addWidget(chips_, 1);
    alleWeg_ = new QToolButton(this);
    alleWeg_->setObjectName(QStringLiteral("mini-stage-alle-weg"));
    alleWeg_->setAutoRaise(true);
    alleWeg_->setFocusPolicy(Qt::NoFocus);
    alleWeg_->setIcon(alsQIcon(ic::delete_outline, AppTheme::aktuell().textLeise, 16));
    connect(alleWeg_, &QToolButton::clicked, this, [this] {
        state_.clearFocusPoints(sceneId_, cueId_);
        // The selected point is among those deleted, so the selection must not go on naming it.
        selectedFp_.reset();
        box_->update();
    });
    zeile->addWidget(Hoverable::umhuellen(alleWeg_, 0.9), 0, Qt::AlignTop);
    l->addLayout(zeile);
    box_ = new MiniStageBox(*this, this);
    l->addWidget(box_);
    // Each box listens to the shared store, so a picture decoded for one card also appears on the
    // others that show it.
    connect(&MiniStageBilder::von(), &MiniStageBilder::angekommen, box_, qOverload<>(&QWidget::update));
    folgen(&state_, &AppState::changed, quint32(Aenderung::Cues | Aenderung::Produktion | Aenderung::Auswahl));
    // Built before it is first shown: the card it stands on takes its height then, and
    // its first frame shows the chips in place.
    sofortAufbauen();
}

MiniStageWidget::~MiniStageWidget() = default;

// Cue changes count only where they touch this scene and cue; changes of the production or the
// selection always count.
bool MiniStageWidget::betrifftMich(const Aenderung& a) const {
    return a.betrifftCueAnsicht(sceneId_, cueId_) || a.betrifft(Aenderung::Produktion | Aenderung::Auswahl);
}

// Searched by id at each call. The pointer leads into the state's own data, so use it at once and
// do not keep it across a change of the state.
const Scene* MiniStageWidget::scene() const {
    const Production* p = state_.currentProduction();
    if (!p) return nullptr;
    for (const Scene& s : p->scenes)
        if (s.id == sceneId_) return &s;
    return nullptr;
}

const Cue* MiniStageWidget::cue() const {
    const Scene* s = scene();
    if (!s) return nullptr;
    for (const Cue& c : s->cues)
        if (c.id == cueId_) return &c;
    return nullptr;
}

// Has three outcomes. Without a production, scene or plan id there is no plan; a known id gives a
// copy of its plan; an id that matches none gives a default-built plan, which callers treat as a
// plan and not as nothing.
std::optional<Grundbuehne> MiniStageWidget::planJetzt() const {
    const Scene* s = scene();
    const Production* p = state_.currentProduction();
    if (!s || !p) return std::nullopt;
    const QString id = state_.effectiveGbId(*s, cueId_);
    if (id.isEmpty()) return std::nullopt;
    for (const Grundbuehne& g : p->grundbuehnen)
        if (g.id == id) return g;
    return Grundbuehne{};
}

// Returns only what is already decoded, keyed by the bare element id as the painter receives it.
// Pictures still missing are left out and come in with the repaint after their arrival.
GbBilder MiniStageWidget::bilderFuer(const Grundbuehne& plan) {
    GbBilder r;
    const MiniStageBilder& lager = MiniStageBilder::von();
    for (const StageElem& e : plan.elems)
        if (e.type == StageElemType::image && e.imageDataUrl && !e.imageDataUrl->isEmpty()) {
            const auto it = lager.bilder.constFind(msSchluessel(e.id, *e.imageDataUrl));
            if (it != lager.bilder.constEnd()) r.insert(e.id, *it);
        }
    return r;
}

MiniStageBilder& MiniStageBilder::von() {
    static QPointer<MiniStageBilder> lager;
    // The store is a child of the application object and is destroyed with it; the QPointer then
    // reads null instead of dangling.
    if (!lager) lager = new MiniStageBilder(qApp);
    return *lager;
}

int MiniStageWidget::cacheGroesse() { return int(MiniStageBilder::von().bilder.size()); }

// Brings the shared store in line with the current production. Dropping looks at all of its plans,
// decoding only at the plan in force, so switching between plans keeps the pictures already
// decoded.
void MiniStageWidget::_ensureImagesDecoded() {
    MiniStageBilder& lager = MiniStageBilder::von();
    const Production* p = state_.currentProduction();
    if (!p) return;
    // What the production's plans show; the rest is dropped, the missing is decoded.
    QSet<QString> gezeigt;
    const auto plan = planJetzt();
    for (const Grundbuehne& g : p->grundbuehnen)
        for (const StageElem& e : g.elems)
            if (e.type == StageElemType::image && e.imageDataUrl && !e.imageDataUrl->isEmpty())
                gezeigt.insert(msSchluessel(e.id, *e.imageDataUrl));
    for (auto it = lager.bilder.begin(); it != lager.bilder.end();) {
        if (gezeigt.contains(it.key())) ++it;
        else it = lager.bilder.erase(it);
    }
    if (!plan) return;
    for (const StageElem& e : plan->elems) {
        if (e.type != StageElemType::image || !e.imageDataUrl || e.imageDataUrl->isEmpty()) continue;
        const QString k = msSchluessel(e.id, *e.imageDataUrl);
        // Skips what is decoded, being decoded or known to be undecodable. Without the middle
        // test, every rebuild during a decoding would start another job for the same picture.
        if (lager.bilder.contains(k) || lager.laden.contains(k) || lager.kaputt.contains(k)) continue;
        lager.laden.insert(k);
        // The watcher belongs to the store and not to this widget, so a decoding survives the card
        // that asked for it and serves the others.
        auto* beobachter = new QFutureWatcher<std::optional<QImage>>(&lager);
        QObject::connect(beobachter, &QFutureWatcher<std::optional<QImage>>::finished, &lager, [beobachter, k] {
            MiniStageBilder& lager = MiniStageBilder::von();
            const std::optional<QImage> bild = beobachter->result();
            beobachter->deleteLater();
            // Cleared whatever the outcome, or a picture that failed without being noted in kaputt
            // could not be tried again.
            lager.laden.remove(k);
            if (!bild) return;  // not Base64: the next build tries again
            // Bytes that give no image are remembered, which stops each rebuild from decoding them
            // anew.
            if (bild->isNull()) {
                lager.kaputt.insert(k);
                return;
            }
            // The production may have changed during the decoding; an entry no longer shown is
            // dropped by the next pass over the store.
            lager.bilder.insert(k, *bild);
            emit lager.angekommen();
        });
        // The URL is copied into the job, since the plan it comes from may change or vanish while
        // a pool thread works on it.
        beobachter->setFuture(QtConcurrent::run([url = *e.imageDataUrl]() -> std::optional<QImage> {
            const auto bytes = dataUrlBytes(url);
            if (!bytes) return std::nullopt;
            return bildAusBytes(*bytes);
        }));
    }
}

void MiniStageWidget::aufbauen() {
    const Production* p = state_.currentProduction();
    // A change of cue fields alone (a keystroke in a note) reaches the view only through
    // the plan in force and this cue's points: with both as last built there is
    // nothing to build nor to paint.
    const Cue* c = cue();
    auto plan = planJetzt();
    QList<FocusPoint> punkte = c ? c->focusPoints : QList<FocusPoint>{};
    // Only a pure cue change may stop here. Other kinds can bring new focus colours, which this
    // comparison does not look at.
    if (aenderung().nur(Aenderung::Cues) && gebaut_ && plan == gebauterPlan_ && punkte == gebautePunkte_) return;
    gebaut_ = true;
    // plan and punkte are moved from here on; the code below has to read gebauterPlan_.
    gebauterPlan_ = std::move(plan);
    gebautePunkte_ = std::move(punkte);
    const AppLocalizations& t = AppLocalizations::of(this);
    alleWeg_->setToolTip(t.waehle(QStringLiteral("Alle Fokuspunkte löschen"), QStringLiteral("Delete all focus points")));
    const QList<qint64> farben = p ? QList<qint64>(p->focusColors.begin(), p->focusColors.end()) : QList<qint64>{};
    if (farben != chipFarben_) {
        chipFarben_ = farben;
        // takeAt hands over the layout item but not its widget, so both need their own deletion.
        // The widget goes by deleteLater, once control is back in the event loop.
        while (QLayoutItem* it = chipLayout_->takeAt(0)) {
            if (it->widget()) it->widget()->deleteLater();
            delete it;
        }
        for (qint64 f : farben) {
            auto* chip = new QToolButton(chips_);
            chip->setObjectName(QStringLiteral("mini-stage-farbe-%1").arg(QString::number(quint32(f), 16)));
            chip->setFixedSize(18, 18);
            chip->setFocusPolicy(Qt::NoFocus);
            chip->setCheckable(true);
            chip->setProperty("farbe", QVariant::fromValue(qint64(f)));
            connect(chip, &QToolButton::clicked, this, [this, f] {
                fpColor_ = QColor::fromRgba(QRgb(f));
                neuAufbauen();
            });
            chipLayout_->addWidget(Hoverable::umhuellen(chip, 0.85));
        }
    }
    // The search goes through all levels below chips_, so it does not matter how deep the hover
    // wrapper places a chip.
    for (QToolButton* chip : chips_->findChildren<QToolButton*>()) {
        // The cast keeps the lower 32 bits as ARGB: 4294901760 is 0xFFFF0000, opaque red. The
        // comparison below includes alpha, so two colours that differ only there count as
        // different.
        const QColor c = QColor::fromRgba(QRgb(chip->property("farbe").toLongLong()));
        const bool an = c.rgba() == fpColor_.rgba();
        chip->setChecked(an);
        // A style sheet polishes the chip again even when it is the same: set only when
        // the chip's choice changed, not on every rebuild of the card.
        if (chip->property("farbeAn").isValid() && chip->property("farbeAn").toBool() == an) continue;
        chip->setProperty("farbeAn", an);
        chip->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:7px;margin:2px;border:%2;}"
                                           "QToolButton:hover{margin:0px;border-radius:9px;border:2px solid white;}")
                                .arg(c.name(QColor::HexArgb), an ? QStringLiteral("2px solid white") : QStringLiteral("none")));
    }
    box_->setVerhaeltnis(gebauterPlan_ ? gebauterPlan_->aspectRatio() : Grundbuehne::standardVerhaeltnis);
    _ensureImagesDecoded();
    box_->update();
}

// Measures in fractions of the plan, with a radius of 0.04 because 0.04 squared is 0.0016. For a
// point at (0.50, 0.50), a press at (0.53, 0.52) gives 0.0009 + 0.0004 = 0.0013 and hits; (0.53,
// 0.53) gives 0.0018 and misses.
std::optional<QString> MiniStageWidget::_hitTestFp(double a, double b) const {
    const Cue* c = cue();
    if (!c) return std::nullopt;
    // Points are painted in list order, so walking backwards finds the one on top first.
    for (int i = int(c->focusPoints.size()) - 1; i >= 0; --i) {
        const FocusPoint& f = c->focusPoints[i];
        if ((f.x - a) * (f.x - a) + (f.y - b) * (f.y - b) < 0.0016) return f.id;
    }
    return std::nullopt;
}

// A hit toggles the selection, and a miss while something is selected only clears it. A point is
// added only by a miss with nothing selected, so after selecting one it takes two presses on empty
// plan to add another.
void MiniStageWidget::druckAuf(double a, double b) {
    if (const auto treffer = _hitTestFp(a, b)) {
        selectedFp_ = selectedFp_ == treffer ? std::nullopt : treffer;
        // Delete and Backspace reach keyPressEvent only while this widget has the focus.
        if (selectedFp_) setFocus(Qt::MouseFocusReason);
    } else if (selectedFp_) {
        selectedFp_.reset();
    } else if (a >= 0 && a <= 1 && b >= 0 && b <= 1) {
        state_.addFocusPoint(sceneId_, cueId_, fpColor_.rgba(), a, b);
    }
    box_->update();
}

void MiniStageWidget::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && selectedFp_) {
        const QString id = *selectedFp_;
        // Cleared before the state changes, so a rebuild or repaint caused by the deletion does
        // not meet a selection without its point. The id is copied first because the reset
        // destroys it.
        selectedFp_.reset();
        state_.deleteFocusPoint(sceneId_, cueId_, id);
        box_->update();
        e->accept();
        return;
    }
    StandAnsicht::keyPressEvent(e);
}

// ---- Box -----------------------------------------------------------------------------

MiniStageBox::MiniStageBox(MiniStageWidget& m, QWidget* parent) : QWidget(parent), m_(m) {
    setObjectName(QStringLiteral("mini-stage-box"));
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setCursor(Qt::CrossCursor);
}

// A width of 200 at a ratio of 1.6 gives 125. The ratio must not be zero, which setVerhaeltnis
// sees to.
int MiniStageBox::heightForWidth(int breite) const { return int(std::lround(breite / verhaeltnis_)); }

QSize MiniStageBox::sizeHint() const { return {200, heightForWidth(200)}; }

void MiniStageBox::setVerhaeltnis(double r) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!(r > 0) || !std::isfinite(r) || r == verhaeltnis_) return;
    verhaeltnis_ = r;
    // Before the first layout the width may not be the final one; resizeEvent then corrects the
    // height.
    setFixedHeight(heightForWidth(std::max(1, width())));
}

void MiniStageBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The height follows the width given by the card; only the width decides it.
    const int h = heightForWidth(width());
    // Setting the height causes another resize event. Its width is the same, so the computed
    // height matches and the chain ends.
    if (h != height()) setFixedHeight(h);
}

void MiniStageBox::paintEvent(QPaintEvent*) {
    ++gemalt_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto plan = m_.planJetzt();
    const GbBilder bilder = plan ? MiniStageWidget::bilderFuer(*plan) : GbBilder{};
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    // The stored image is used only on the raster engine. Any other paint device gets the plan
    // drawn directly, as does the direct mode.
    if (direktMalenAn() || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) {
        p.setClipPath(clip);
        MiniStagePainter(plan ? &*plan : nullptr, bilder).paint(p, QSizeF(size()));
    } else {
        // Put in place in strips: Qt's raster engine hands a taller picture to its
        // thread pool. The picture holds the rounded corners; the markers are clipped.
        const QImage& bild = gemalterPlan(plan, bilder, size(), devicePixelRatioF());
        const qreal dpr = bild.devicePixelRatio();
        // A height of 150 gives strips at 0, 64 and 128, the last one 22 high. The target
        // rectangle is in logical units and the source in device pixels, hence the factor dpr on
        // the source alone.
        for (int y = 0; y < height(); y += 64) {
            const int h = std::min(64, height() - y);
            p.drawImage(QRectF(0, y, width(), h), bild, QRectF(0, y * dpr, width() * dpr, h * dpr));
        }
        p.setClipPath(clip);
    }
    const Cue* c = m_.cue();
    if (!c) return;
    for (const FocusPoint& f : c->focusPoints) {
        const QColor farbe = QColor::fromRgba(QRgb(f.color));
        const bool an = m_.selectedFp_ == f.id;
        // Points are stored as fractions of the plan, so they keep their place when the box
        // changes size.
        const QPointF mitte(f.x * width(), f.y * height());
        if (an) {
            QColor glow = farbe;
            glow.setAlphaF(0.3);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(mitte, 15, 15);
        }
        QColor fuell = farbe;
        fuell.setAlphaF(an ? 0.5 : 0.3);
        p.setBrush(fuell);
        p.setPen(an ? QPen(Qt::white, 2.5) : QPen(farbe, 1.5));
        p.drawEllipse(mitte, 11, 11);
        p.save();
        // The cross is 10 by 10 and drawn from its top left corner, so the origin moves back by
        // half of that to centre it.
        p.translate(mitte - QPointF(5, 5));
        CrossPainter(farbe).paint(p, QSizeF(10, 10));
        p.restore();
    }
}

// Tests in pixels against the drawn radius of 11, while druckAuf tests again with its wider
// fraction. In a box 500 wide, a press 15 pixels beside a marker passes this loop, but counts
// there as 0.03 and toggles the selection without starting a drag.
void MiniStageBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || width() <= 0 || height() <= 0) return;
    const QPointF pos = e->position();
    // A press on a marker selects it and may drag it; elsewhere the plan's press rule.
    if (const Cue* c = m_.cue())
        for (int i = int(c->focusPoints.size()) - 1; i >= 0; --i) {
            const FocusPoint& f = c->focusPoints[i];
            if (QLineF(pos, QPointF(f.x * width(), f.y * height())).length() <= 11) {
                // Only a press on a marker sets this, so moves after a press on empty plan drag
                // nothing.
                ziehen_ = f.id;
                m_.selectedFp_ = f.id;
                m_.setFocus(Qt::MouseFocusReason);
                update();
                return;
            }
        }
    m_.druckAuf(pos.x() / width(), pos.y() / height());
}

void MiniStageBox::mouseMoveEvent(QMouseEvent* e) {
    if (!ziehen_ || width() <= 0 || height() <= 0) return;
    m_.selectedFp_ = ziehen_;
    // Qt keeps sending moves to the pressed widget after the pointer has left it. The clamp holds
    // the point at the edge: an x of -20 gives 0.
    const double x = std::clamp(e->position().x() / width(), 0.0, 1.0);
    const double y = std::clamp(e->position().y() / height(), 0.0, 1.0);
    // Every move writes to the state, so views that follow it see the point travel during the drag
    // and not only at its end.
    m_.state_.moveFocusPoint(m_.sceneId_, m_.cueId_, *ziehen_, x, y);
    update();
}

void MiniStageBox::mouseReleaseEvent(QMouseEvent*) { ziehen_.reset(); }

}  // namespace kulisso

