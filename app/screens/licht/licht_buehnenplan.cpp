/*
 * Shows a stage from above with the fixtures that stand on the chosen plan and lets the user
 * place, move, copy, turn and remove them. The page holds the state (selection, running drag,
 * running turn, chosen plan); the stage, its marks and the direction handle turn pointer events
 * into calls on the page. Edits go through the app state's operations. Two ways lead back to the
 * screen: `aufbauen` brings every part up to date, while `buehneNeu` lays out the stage and sets
 * the tray's flag, enough for each step of a drag. Places are fractions of the stage, 0 to 1, and
 * are multiplied by its pixel size for drawing.
 */
#include "screens/licht/licht_buehnenplan.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/buehnenplan_maler.h"
#include "utils/licht/zugplan.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/plan_mit_angaben.h"
#include "views/stil/gewerk_farbe.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/licht/licht_marke.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_nach.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace bpOps = AppStateFixtureOps;

namespace {

// The glyph on the direction handle.
constexpr Icon kBpDrehen{0xe41a};

// The pointer leads into the production's own list, so it holds only as long as that list is not
// changed. Look the fixture up again after an edit. An unknown id gives null.
const Fixture* bpFinden(const Production& p, const QString& id) {
    for (const Fixture& f : p.fixtures)
        if (f.id == id) return &f;
    return nullptr;
}

// A channel read as a whole number as new channels are counted; anything else sorts
// last.
qint64 bpKanalZahl(const QString& kanal) {
    // The sign is taken off first so that hexadecimal works with it too: "12" gives 12, "-3" gives
    // -3, "0x1F" gives 31 and "+0x10" gives 16. Text such as "A4", an empty channel or a number
    // too long for 64 bits leaves `ok` false and gives 2^30.
    QString t = kanal.trimmed();
    bool minus = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        minus = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    bool ok = false;
    qint64 n = 0;
    // More than two characters are required, so a bare "0x" falls through to the decimal test,
    // fails there on the x and counts as no number.
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) && t.size() > 2)
        n = t.mid(2).toLongLong(&ok, 16);
    else if (!t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        n = t.toLongLong(&ok, 10);
    if (!ok) return qint64(1) << 30;
    return minus ? -n : n;
}

// Words in lines of at most `breite`, at most `max` lines, the last cut with an
// ellipsis when the text goes on.
QStringList bpUmbrechen(const QString& text, const QFontMetrics& fm, int breite, int max) {
    // Greedy wrapping: a word joins the current line while the joined text still fits, otherwise
    // the line is closed and the word opens the next. When the loop stops early, `i` stands on the
    // first word that found no place, and the test further down uses that to know that text is
    // left over.
    QStringList zeilen;
    QString zeile;
    const QStringList woerter = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int i = 0;
    for (; i < woerter.size(); ++i) {
        const QString probe = zeile.isEmpty() ? woerter[i] : zeile + QLatin1Char(' ') + woerter[i];
        // An empty line takes its word without measuring it, so a word wider than the limit still
        // gets a line and the loop moves on.
        if (zeile.isEmpty() || fm.horizontalAdvance(probe) <= breite) {
            zeile = probe;
            continue;
        }
        zeilen << zeile;
        zeile = woerter[i];
        if (zeilen.size() == max) break;
    }
    // Reached with an open line when the words ran out before `max` lines were full. After an
    // early stop the list is already full and the word waiting in `zeile` is left to the ellipsis.
    if (zeilen.size() < max && !zeile.isEmpty()) {
        zeilen << zeile;
        zeile.clear();
    }
    if (!zeilen.isEmpty()) {
        // Two reasons to cut: words are left over, or the last line is one word that is too wide.
        // In the first case " …" is appended before eliding, so the mark shows even where the last
        // line itself would have fitted.
        const bool weiter = i < woerter.size() || fm.horizontalAdvance(zeilen.last()) > breite;
        if (weiter) zeilen.last() = fm.elidedText(zeilen.last() + (i < woerter.size() ? QStringLiteral(" …") : QString()),
                                                  Qt::ElideRight, breite);
    }
    return zeilen;
}

// The two lines under a mark: the channel in front when the symbol does not show it.
std::pair<QString, QString> bpBeschriftung(const Fixture& f) {
    // With channel "12" and a first line "Front", a symbol that carries no number gives "12
    // Front", and just "12" when the first line is empty. A symbol that shows the number leaves
    // both lines as they are, so the channel does not appear twice.
    auto [erste, zweite] = _zweiZeilen(f);
    if (!symbolMitNummer(f.planSymbol) && !f.channel.trimmed().isEmpty())
        erste = erste.isEmpty() ? f.channel.trimmed() : f.channel.trimmed() + QLatin1Char(' ') + erste;
    return {erste, zweite};
}

QString bpTooltip(const Fixture& f) {
    QStringList teile;
    for (const QString& t : {f.bezeichnung().trimmed(), f.position.trimmed(), f.adresse.trimmed(), f.zusatz.trimmed()})
        if (!t.isEmpty()) teile << t;
    return teile.join(QStringLiteral(" · "));
}

QColor bpGrau() { return gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A); }

}  // namespace

// ---------------------------------------------------------------- the stage's parts

// Captions and beams over the stage and its ground plan, under the marks.
class _LichtBuehne::Schicht : public QWidget {
public:
    // The layer covers the whole stage and would otherwise take its clicks; with this attribute
    // they reach the stage underneath.
    explicit Schicht(_LichtBuehne* b) : QWidget(b), b_(b) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QList<StrahlInfo> infos;
    _RichtungMaler strahlen;
    bool beschriften = true;
    std::optional<double> rampe;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PlotMass& m = b_->mass_;
        // Reset on each paint, so the value is set only if the captions were really drawn this
        // time.
        rampe.reset();
        if (beschriften) {
            const AppLocalizations& l = AppLocalizations::of(this);
            QFont f = schrift(10.5, QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
            p.setFont(f);
            p.setPen(QColor::fromRgba(0xFF8E8D88));
            const QFontMetrics fm(f);
            const auto text = [&](const QString& t, double links, double oben) {
                // drawText with a point places the baseline there. Adding the ascent lets the
                // callers give the top edge of the text instead.
                p.drawText(QPointF(links, oben + fm.ascent()), t);
            };
            const QString hinten = l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE"));
            text(hinten, (m.breite - fm.horizontalAdvance(hinten)) / 2, 6);
            const QString r = l.waehle(QStringLiteral("RAMPE"), QStringLiteral("APRON"));
            // The caption starts 6 below the line that lies 120 scaled units above the stage's
            // lower edge: with a height of 600 and a scale of 1 that is 600 - 120 + 6 = 486.
            // `rampenText` repeats the formula so that it can answer without a paint, so change
            // both together.
            rampe = m.hoehe - 120 * m.massstab + 6;
            text(r, m.breite - 8 - fm.horizontalAdvance(r), *rampe);
            text(l.waehle(QStringLiteral("PUBLIKUM"), QStringLiteral("AUDIENCE")), 8, m.hoehe - 22);
        }
        strahlen.paint(p, size());
    }

private:
    _LichtBuehne* b_;
};

// One fixture on the stage: its symbol 28 across centred on its place and the label
// under it. Only the symbol and the label take the pointer; the rest of the slot lets
// presses through to the stage.
class _LichtBuehne::Marke : public QWidget {
public:
    static constexpr int kBreite = 120;
    static constexpr int kOben = 8;  // room above the symbol for the ghost's plus

    Marke(_LichtBuehne* b, bool geist) : QWidget(b), b_(b), geist_(geist) {
        symbol_ = new _LichtMarke(Fixture{}, LichtMarkeAngaben{}, this);
        symbol_->move((kBreite - 28) / 2, kOben);
        symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (geist) {
            setObjectName(QStringLiteral("lichtplan-kopie-geist"));
            // The ghost lies above the marks during a copy and must not catch the pointer events
            // meant for what is below it.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            TippNach::setzen(this, 500);
        }
        deckkraft_ = new QGraphicsOpacityEffect(this);
        // The effect stays off while the mark is opaque, so drawing takes the detour through it
        // only for a faded mark; `setzen` switches it with the opacity.
        deckkraft_->setEnabled(false);
        setGraphicsEffect(deckkraft_);
    }

    // Brings the mark fully up to date: names, symbol, wrapped label, size, place, opacity and
    // cursor. `mitte` is the fixture's place in stage pixels. `auslegen` calls it for each mark on
    // each step of a drag, so a mark keeps no place of its own beyond its geometry.
    void setzen(const Fixture& f, QPointF mitte, bool hervor, std::optional<double> winkel, const QColor& akzent,
                double deckkraft, std::optional<Qt::CursorShape> zeiger) {
        id_ = f.id;
        if (!geist_) {
            setObjectName(QStringLiteral("lichtplan-fixture-") + f.id);
            symbol_->setObjectName(QStringLiteral("lichtplan-zeichen-") + f.id + QLatin1Char('-') +
                                   (f.planSymbol.isEmpty() ? QStringLiteral("kreis") : f.planSymbol));
            setToolTip(bpTooltip(f));
        }
        akzent_ = akzent;
        LichtMarkeAngaben a;
        a.farbe = _farbeVon(f, akzent);
        a.groesse = 28;
        a.hervor = hervor;
        a.winkel = winkel;
        symbol_->setzen(f, a);
        zeilen_ = bpBeschriftung(f);
        const QFontMetrics f1(schrift(10.5, QFont::DemiBold)), f2(schrift(9.5));
        // The label is 4 wider than its text on each side, hence 120 - 8 = 112 for the words.
        // `paintEvent` has to use the same two fonts, since the label's size is measured with them
        // here.
        oben_ = bpUmbrechen(zeilen_.first, f1, kBreite - 8, 2);
        unten_ = bpUmbrechen(zeilen_.second, f2, kBreite - 8, 2);
        int h = 4 + int(oben_.size()) * f1.height() + int(unten_.size()) * f2.height();
        if (oben_.isEmpty() && unten_.isEmpty()) h = 0;
        int w = 0;
        for (const QString& z : oben_) w = std::max(w, f1.horizontalAdvance(z));
        for (const QString& z : unten_) w = std::max(w, f2.horizontalAdvance(z));
        // The label is as wide as its longest line plus 8, at most the slot, and centred: a text
        // 50 wide gives a width of 58 starting at 31. It begins 30 below the symbol's top, 2 under
        // the symbol. Without text the rectangle is null, which `paintEvent` takes as nothing to
        // draw and the press test as nothing to hit.
        schild_ = h ? QRect((kBreite - std::min(kBreite, w + 8)) / 2, kOben + 30, std::min(kBreite, w + 8), h) : QRect();
        // Shifted so that the middle of the symbol, not of the slot, lies on the place. For (300,
        // 200) the slot starts at 300 - 60 = 240 and 200 - 14 - 8 = 178; the symbol inside starts
        // at (46, 8), so its middle is at (300, 200) again.
        setGeometry(int(std::lround(mitte.x() - kBreite / 2.0)), int(std::lround(mitte.y() - 14 - kOben)), kBreite,
                    kOben + 30 + h);
        deckkraft_->setEnabled(deckkraft < 1);
        deckkraft_->setOpacity(deckkraft);
        if (!geist_) setCursor(zeiger.value_or(Qt::OpenHandCursor));
        update();
    }
    QString id() const { return id_; }
    QRect symbolRechteck() const { return symbol_->geometry(); }
    QWidget* symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (geist_) {
            // The plus of a copy at the symbol's top right, 6 outside.
            const QRectF plus(symbol_->geometry().right() + 1 + 6 - 14, kOben - 6, 14, 14);
            p.setPen(Qt::NoPen);
            p.setBrush(akzent_);
            p.drawEllipse(plus);
            p.setPen(QPen(Qt::black, 1.6));
            const QPointF c = plus.center();
            p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
            p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
        }
        if (schild_.isNull()) return;
        const bool dunkel = AppTheme::dunkel;
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(QColor::fromRgba(dunkel ? 0xFF1A1A1A : 0xFFF7F6F3), 0.8));
        p.drawRoundedRect(schild_, 4, 4);
        const QFont f1 = schrift(10.5, QFont::DemiBold), f2 = schrift(9.5);
        int y = schild_.top() + 2;
        p.setFont(f1);
        p.setPen(AppTheme::aktuell().text);
        for (const QString& z : oben_) {
            p.drawText(QRect(schild_.left(), y, schild_.width(), QFontMetrics(f1).height()), Qt::AlignCenter, z);
            y += QFontMetrics(f1).height();
        }
        p.setFont(f2);
        p.setPen(bpGrau());
        for (const QString& z : unten_) {
            p.drawText(QRect(schild_.left(), y, schild_.width(), QFontMetrics(f2).height()), Qt::AlignCenter, z);
            y += QFontMetrics(f2).height();
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton ||
            !(symbol_->geometry().contains(e->position().toPoint()) || schild_.contains(e->position().toPoint()))) {
            // An ignored press goes on to the parent, the stage, which treats it as a press on
            // empty ground.
            e->ignore();
            return;
        }
        gedrueckt_ = true;
        ziehtSelbst_ = false;
        // Kept in global coordinates because the mark itself moves during a drag, which would
        // shift a local point along with it.
        druck_ = e->globalPosition();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!gedrueckt_) return e->ignore();
        _LichtBuehnenplan& s = b_->seite_;
        if (!ziehtSelbst_) {
            // Below the platform's drag distance the press still counts as a click, and the
            // release then selects the fixture instead of moving it.
            if ((e->globalPosition() - druck_).manhattanLength() < QApplication::startDragDistance()) return;
            // The copy flag is taken from the keys held now and kept for the drag.
            s._anfassen(id_, druck_, e->modifiers());
            // `_anfassen` gets the press point, not the present one, so the grip is measured where
            // the user took hold. It starts no drag when the fixture has no place on this plan or
            // the stage is hidden; then nothing is moved and the next movement tries again.
            ziehtSelbst_ = s.zieht().has_value();
            if (!ziehtSelbst_) return;
        }
        s._ziehen(e->globalPosition());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!gedrueckt_ || e->button() != Qt::LeftButton) return e->ignore();
        gedrueckt_ = false;
        _LichtBuehnenplan& s = b_->seite_;
        // The flag is cleared before the call because `_loslassen` can take the fixture off the
        // plan and so hide this mark; `hideEvent` then finds no running drag. A press that never
        // became a drag ends as a selection.
        if (std::exchange(ziehtSelbst_, false))
            s._loslassen();
        else
            s._waehle(id_);
    }
    void hideEvent(QHideEvent* e) override {
        // A drag whose mark goes away is cancelled.
        if (std::exchange(ziehtSelbst_, false)) b_->seite_._abbrechen();
        gedrueckt_ = false;
        QWidget::hideEvent(e);
    }

private:
    _LichtBuehne* b_;
    bool geist_;
    _LichtMarke* symbol_;
    QGraphicsOpacityEffect* deckkraft_;
    QString id_;
    QColor akzent_;
    std::pair<QString, QString> zeilen_;
    QStringList oben_, unten_;
    QRect schild_;
    bool gedrueckt_ = false;
    bool ziehtSelbst_ = false;
    QPointF druck_;
};

// The direction handle of the selected fixture.
class _LichtBuehne::Griff : public QWidget {
public:
    explicit Griff(_LichtBuehne* b) : QWidget(b), b_(b) {
        setFixedSize(20, 20);
        setCursor(Qt::OpenHandCursor);
        setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Ziehen gibt die Richtung"),
                                                     QStringLiteral("Drag to set the direction")));
        TippNach::setzen(this, 500);
    }
    void setzen(const QString& id, bool voll, const QColor& akzent) {
        id_ = id;
        voll_ = voll;
        akzent_ = akzent;
        setObjectName(QStringLiteral("lichtplan-dreh-") + id);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Filled once the fixture has a direction or is being turned, hollow while it has none, so
        // a missing direction can be told from one of 0 degrees.
        p.setBrush(voll_ ? akzent_ : AppTheme::aktuell().hintergrund);
        p.setPen(QPen(akzent_, 1.5));
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        p.setFont(iconSchrift(13));
        p.setPen(voll_ ? QColor(Qt::black) : akzent_);
        p.drawText(rect(), Qt::AlignCenter, iconText(kBpDrehen));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return e->ignore();
        gedrueckt_ = true;
        // Turning starts at the press, without a minimum distance as for the marks. Press, moves
        // and release map to `_drehBeginn`, `_drehen` and `_drehEnde`, in that order.
        b_->seite_._drehBeginn(id_);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (gedrueckt_) b_->seite_._drehen(e->globalPosition());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!gedrueckt_ || e->button() != Qt::LeftButton) return;
        gedrueckt_ = false;
        b_->seite_._drehEnde();
    }

private:
    _LichtBuehne* b_;
    QString id_;
    bool voll_ = false;
    bool gedrueckt_ = false;
    QColor akzent_;
};

// ---------------------------------------------------------------- _LichtBuehne

_LichtBuehne::_LichtBuehne(_LichtBuehnenplan& seite, QWidget* parent) : QWidget(parent), seite_(seite) {
    setObjectName(QStringLiteral("lichtplan-flaeche"));
    setAcceptDrops(true);
    // Without focus the stage would get no key events, and Delete and Escape would not reach
    // `_taste`.
    setFocusPolicy(Qt::ClickFocus);
    // One remove button and one handle serve all fixtures: `auslegen` moves them to the selected
    // one. The stacking is settled there too, with raise, so the order of creation here does not
    // matter.
    schicht_ = new Schicht(this);
    geist_ = new Marke(this, true);
    geist_->hide();
    auto* weg = new QToolButton(this);
    weg->setObjectName(QStringLiteral("lichtplan-x"));
    weg->setFixedSize(18, 18);
    weg->setFont(iconSchrift(12));
    weg->setText(iconText(ic::close));
    weg->setCursor(Qt::PointingHandCursor);
    weg->setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Vom Plan nehmen"), QStringLiteral("Take off the plan")));
    weg->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 9px; background: %2; color: %1; }")
                           .arg(QColor::fromRgba(0xFF8E8D88).name(), AppTheme::aktuell().hintergrund.name()));
    connect(weg, &QToolButton::clicked, this, [this] {
        // `auto` makes a copy of the selection. `_vomPlan` clears the page's selection, and a
        // reference into it would not outlast that.
        if (const auto id = seite_.gewaehlt()) seite_._vomPlan(*id);
    });
    weg_ = weg;
    weg_->hide();
    dreh_ = new Griff(this);
    dreh_->hide();
}

void _LichtBuehne::setMass(const PlotMass& mass) {
    // The size has to be compared before `mass_` is overwritten. The key that `auslegen` builds
    // holds only the plan's id and the width; clearing it here also has the ground plan made again
    // when just the height or the scale differs.
    const bool gleich = mass.breite == mass_.breite && mass.hoehe == mass_.hoehe && mass.massstab == mass_.massstab;
    mass_ = mass;
    // The widget is 34 higher than the stage itself, the same amount that `aufbauen` announces to
    // the plan area as `zusatzHoehe`. Places and the edge test use the height in `mass_`, without
    // this strip.
    setFixedSize(int(std::lround(mass.breite)), int(std::lround(mass.hoehe + 34)));
    if (!gleich) gbSchluessel_.clear();
    auslegen();
}

std::optional<QPointF> _LichtBuehne::_aufFlaeche(QPointF global) const {
    // No value while the stage is hidden or has no width. The callers then leave the drag or the
    // turn as it stands instead of working with a meaningless point.
    if (!isVisible() || width() <= 0) return std::nullopt;
    return mapFromGlobal(global);
}

QWidget* _LichtBuehne::marke(const QString& id) const { return marken_.value(id); }
QWidget* _LichtBuehne::geist() const { return geist_->isVisible() ? geist_ : nullptr; }
QWidget* _LichtBuehne::wegKnopf() const { return weg_->isVisible() ? weg_ : nullptr; }
QWidget* _LichtBuehne::drehGriff() const { return dreh_->isVisible() ? dreh_ : nullptr; }
// Goes through QRectF because QRect counts its last pixel as the right edge: for a handle at (40,
// 60), 20 across, QRectF gives the centre (50, 70) and QRect would give (49, 69).
QPointF _LichtBuehne::griffMitte() const { return QRectF(dreh_->geometry()).center(); }
QList<_LichtBuehne::StrahlInfo> _LichtBuehne::strahlen() const { return schicht_->infos; }
std::optional<double> _LichtBuehne::rampenText() const {
    if (!schicht_->beschriften) return std::nullopt;
    return mass_.hoehe - 120 * mass_.massstab + 6;
}

void _LichtBuehne::auslegen() {
    // Brings the stage's children in line with the production and the page's state. It reads the
    // drag and the turn from the page and writes neither, so it can be called after any change.
    // The raise calls give the stacking: ground plan, captions and beams, marks in the order of
    // the fixtures, ghost, remove button, handle.
    const Production* p = seite_.state().currentProduction();
    if (!p) return;
    const QString plan = seite_._planVon();
    const QColor akzent = seite_.akzent();
    const double W = mass_.breite, H = mass_.hoehe;
    const Grundbuehne* gb = planGrundbuehne(*p, plan);
    const bool ausPdf = gb && grundbuehneAusPdf(*gb);

    // The ground plan under everything, made again when the plan or the size changes.
    const QString schluessel = gb ? gb->id + QLatin1Char('/') + QString::number(W) : QStringLiteral("-");
    if (schluessel != gbSchluessel_) {
        gbSchluessel_ = schluessel;
        // The old picture goes at once: deleted later, it would still cover the new one.
        if (gb_) {
            gb_->hide();
            gb_->deleteLater();
        }
        gb_ = gb ? _grundbuehneUnterPlan(*gb, mass_, this) : nullptr;
    }
    schicht_->setGeometry(rect());
    schicht_->raise();

    const auto& z = seite_.zieht();
    const auto& dreht = seite_.dreht();
    QSet<QString> da;
    QList<Strahl> strahlen;
    QList<StrahlInfo> infos;
    const std::optional<QString> gewaehlt = seite_.gewaehlt();
    for (const Fixture& f : p->fixtures) {
        const std::optional<PlanOrt> ort = ortAufPlan(f, *p, plan);
        if (!ort) continue;
        da.insert(f.id);
        const bool gezogen = z && z->id == f.id;
        // A moved fixture is drawn at the place of the drag, which is not stored yet. For a copy
        // the original keeps its stored place and the ghost travels instead.
        const QPointF rel = gezogen && !z->kopie ? z->ort : QPointF(ort->x, ort->y);
        const QPointF mitte(rel.x() * W, rel.y() * H);
        // While a fixture is being turned the live angle replaces the stored one, so the beam
        // follows the pointer before anything is written.
        const std::optional<double> winkel = dreht && *dreht == f.id ? std::optional<double>(seite_.liveWinkel()) : ort->winkel;
        if (winkel) {
            Strahl s;
            // A colour of the fixture's own wins over the accent. The length grows with the scale
            // of the stage, 40 at a scale of 1 and 60 at 1.5, and no beam is made for a fixture
            // without a direction.
            s.farbe = f.planFarbe ? QColor::fromRgba(QRgb(*f.planFarbe)) : akzent;
            s.laenge = 40 * mass_.massstab;
            s.ort = mitte;
            s.rand = symbolRand(f.planSymbol);
            s.winkel = *winkel;
            strahlen << s;
            infos << StrahlInfo{f.id, s.laenge, s.winkel};
        }
        // The hash access adds an empty entry for a new fixture, which is filled at once. Known
        // marks are reused, which a drag depends on: the mark under the pointer must live on to
        // receive the further moves and the release.
        Marke*& m = marken_[f.id];
        if (!m) {
            m = new Marke(this, false);
            m->show();
        }
        // Fading says that letting go here would take the fixture off the plan. A copy dropped
        // outside leaves the original alone, so the original stays opaque then.
        const double deckkraft = gezogen && z->draussen && !z->kopie ? 0.35 : 1.0;
        std::optional<Qt::CursorShape> zeiger;
        if (gezogen) zeiger = z->kopie ? Qt::DragCopyCursor : Qt::ClosedHandCursor;
        m->setzen(f, mitte, gewaehlt == f.id, winkel, akzent, deckkraft, zeiger);
        m->raise();
    }
    for (auto it = marken_.begin(); it != marken_.end();) {
        if (da.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
        it = marken_.erase(it);
    }
    schicht_->strahlen.strahlen = strahlen;
    schicht_->infos = infos;
    schicht_->beschriften = !ausPdf;
    schicht_->update();

    // The ghost of a copy follows the drag.
    const Fixture* gezogen = z ? bpFinden(*p, z->id) : nullptr;
    // The ghost carries the symbol, label and direction of its original. Outside the stage it
    // fades from 0.85 to 0.3, since a copy released there is not made.
    if (z && z->kopie && gezogen && da.contains(z->id)) {
        const std::optional<PlanOrt> ort = ortAufPlan(*gezogen, *p, plan);
        geist_->setzen(*gezogen, QPointF(z->ort.x() * W, z->ort.y() * H), true, ort ? ort->winkel : std::nullopt, akzent,
                       z->draussen ? 0.3 : 0.85, std::nullopt);
        geist_->show();
        geist_->raise();
    } else {
        geist_->hide();
    }

    // The handles of the selected fixture, hidden while a mark is dragged.
    const Fixture* sel = gewaehlt && !z ? bpFinden(*p, *gewaehlt) : nullptr;
    const std::optional<PlanOrt> selOrt = sel ? ortAufPlan(*sel, *p, plan) : std::nullopt;
    if (sel && selOrt) {
        const QPointF pp(selOrt->x * W, selOrt->y * H);
        const bool turning = dreht && *dreht == sel->id;
        // A fixture without a direction shows its handle at 0 degrees, straight up, where
        // `_drehBeginn` starts as well.
        const double d = turning ? seite_.liveWinkel() : selOrt->winkel.value_or(0);
        weg_->setObjectName(QStringLiteral("lichtplan-x-") + sel->id);
        // The button is 18 high, so 9 above the place centres it beside the symbol, and 17 to the
        // right leaves 3 to the symbol's edge at 14.
        weg_->move(int(std::lround(pp.x() + 17)), int(std::lround(pp.y() - 9)));
        weg_->show();
        weg_->raise();
        const double rad = d * M_PI / 180;
        // Angles count clockwise from straight up, and y grows downwards: 0 degrees gives (0,
        // -50), 90 gives (50, 0). The distance of 50 does not follow the scale. At 90 degrees the
        // handle spans 40 to 60 from the place and so clears the remove button, which ends at 35.
        const QPointF c = pp + 50 * QPointF(std::sin(rad), -std::cos(rad));
        dreh_->setzen(sel->id, selOrt->winkel.has_value() || turning, akzent);
        dreh_->move(int(std::lround(c.x() - 10)), int(std::lround(c.y() - 10)));
        dreh_->show();
        dreh_->raise();
    } else {
        weg_->hide();
        // During a turn the handle is the widget that receives the mouse moves, so it is not
        // hidden under the pointer.
        if (!dreht) dreh_->hide();
    }
    update();
}

void _LichtBuehne::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Production* pr = seite_.state().currentProduction();
    const Grundbuehne* gb = pr ? planGrundbuehne(*pr, seite_._planVon()) : nullptr;
    _NachtBuehneMaler m;
    m.mass = mass_;
    // The accent is set only while a drag with text hovers over the stage, to show that it can be
    // dropped here.
    if (ziel_) m.hervor = seite_.akzent();
    m.ausPdf = gb && grundbuehneAusPdf(*gb);
    m.paint(p, QSizeF(mass_.breite, mass_.hoehe));
}

void _LichtBuehne::mousePressEvent(QMouseEvent* e) {
    // Only a left press that began on the stage itself may clear the selection at its release. The
    // press is accepted for every button, so it ends here and does not travel on to the parent
    // widgets.
    gedrueckt_ = e->button() == Qt::LeftButton;
    e->accept();
}

void _LichtBuehne::mouseReleaseEvent(QMouseEvent* e) {
    // A click on the empty stage clears the selection.
    if (std::exchange(gedrueckt_, false) && e->button() == Qt::LeftButton) seite_._waehle(std::nullopt, false);
}

void _LichtBuehne::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The release that follows is not a click on the empty stage.
    gedrueckt_ = false;
    // A double click arrives as press, release, double click, release. The first release has
    // already cleared the old selection; the flag reset above keeps the second from clearing the
    // selection of the fixture made here.
    doppelPunkt_ = e->position();
    seite_._neuHier(doppelPunkt_, mass_);
}

void _LichtBuehne::keyPressEvent(QKeyEvent* e) {
    if (seite_._taste(e))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void _LichtBuehne::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasText()) return e->ignore();
    e->acceptProposedAction();
    // The highlight has to be taken back in two places, because Qt sends either a leave or a drop
    // at the end, not both.
    ziel_ = true;
    update();
}

void _LichtBuehne::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasText()) return e->ignore();
    e->acceptProposedAction();
}

void _LichtBuehne::dragLeaveEvent(QDragLeaveEvent*) {
    ziel_ = false;
    update();
}

void _LichtBuehne::dropEvent(QDropEvent* e) {
    ziel_ = false;
    update();
    if (!e->mimeData()->hasText()) return e->ignore();
    e->acceptProposedAction();
    // The dragged text is taken as the id of the fixture to place, and the point is in pixels of
    // the stage.
    seite_._abgelegt(e->mimeData()->text(), e->position());
}

// ---------------------------------------------------------------- _LichtBuehnenplan

namespace {

// A row of the list on the plan.
class BpListenZeile : public Hoverable {
public:
    BpListenZeile(const Fixture& f, bool gewaehlt, const QColor& akzent) : gewaehlt_(gewaehlt), akzent_(akzent) {
        setObjectName(QStringLiteral("lichtplan-liste-") + f.id);
        setDruckSkala(0.97);
        _markeMitZeilen(this, f, akzent, true, 12.5, QMargins(8, 6, 8, 6));
    }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Selection goes before hover, so a selected row looks the same under the pointer. A row
        // that is neither paints no background.
        if (gewaehlt_)
            p.setBrush(mitDeckkraft(akzent_, 0.16));
        else if (istHovered())
            p.setBrush(gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A));
        else
            return;
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    bool gewaehlt_;
    QColor akzent_;
};

}  // namespace

_LichtBuehnenplan::_LichtBuehnenplan(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("lichtplan-seite"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The page is built in `aufbauen`, not here. Following only changes to the production leaves
    // the page's own state out, which is why methods that change the selection ask for a build
    // themselves.
    folgen(&state_, &AppState::changed, Aenderung::Produktion);
}

_LichtBuehnenplan::~_LichtBuehnenplan() = default;

QColor _LichtBuehnenplan::akzent() const { return gewerkQFarbe(QStringLiteral("licht")); }

QString _LichtBuehnenplan::_planVon() const {
    const Production* p = state_.currentProduction();
    if (!p) return {};
    const QStringList plaene = buehnenplaene(*p);
    // The choice counts only while its plan exists in the current production, otherwise the first
    // plan is shown. The stored choice is not erased, so it applies again once such a plan is
    // present. `buehnenplaene` has to return at least one plan, since first() needs a list that is
    // not empty.
    if (plan_Wahl_ && plaene.contains(*plan_Wahl_)) return *plan_Wahl_;
    return plaene.first();
}

std::optional<PlanOrt> _LichtBuehnenplan::_ort(const Fixture& f) const {
    const Production* p = state_.currentProduction();
    return p ? ortAufPlan(f, *p, _planVon()) : std::nullopt;
}

PlotMass _LichtBuehnenplan::basisMass() const {
    const Production* p = state_.currentProduction();
    // The size at scale 1, independent of what the stage shows at the moment, so it can be used
    // before a stage has been built.
    return plotMass(p ? planGrundbuehne(*p, _planVon()) : nullptr);
}

QList<QWidget*> _LichtBuehnenplan::listenZeilen() const {
    QList<QWidget*> zeilen;
    if (!listeLayout_) return zeilen;
    for (int i = 0; i < listeLayout_->count(); ++i)
        if (QWidget* w = listeLayout_->itemAt(i)->widget(); w && w->isVisibleTo(liste_) && w != listeTitel_) zeilen << w;
    return zeilen;
}

void _LichtBuehnenplan::_waehle(const std::optional<QString>& id, bool fokus) {
    gewaehlt_ = id;
    // `neu_` marks the fixture just created, and its details panel is told so. Selecting anything
    // else ends that state. Both values have to be set before the build, which reads them.
    if (id != neu_) neu_.reset();
    sofortAufbauen();
    // Focus goes to the stage so that Delete and Escape work right after a click on a mark or a
    // list row.
    if (id && fokus && buehne_) buehne_->setFocus(Qt::OtherFocusReason);
}

void _LichtBuehnenplan::_planWaehlen(const QString& plan) {
    plan_Wahl_ = plan;
    // The selection belongs to the plan that was shown, so it is dropped together with the new
    // mark before the other plan is built.
    gewaehlt_.reset();
    neu_.reset();
    sofortAufbauen();
}

void _LichtBuehnenplan::_vomPlan(const QString& id) {
    bpOps::fixtureVomPlan(state_, id, _planVon());
    if (gewaehlt_ == id) _waehle(std::nullopt, false);
}

void _LichtBuehnenplan::_loeschen(const QString& id) {
    state_.deleteFixture(id);
    if (gewaehlt_ == id) _waehle(std::nullopt, false);
}

void _LichtBuehnenplan::_duplizieren(const QString& id) {
    const Production* p = state_.currentProduction();
    const Fixture* f = p ? bpFinden(*p, id) : nullptr;
    const std::optional<PlanOrt> ort = f ? _ort(*f) : std::nullopt;
    if (!ort) return;
    // The copy lands 0.06 to the right, or to the left near the right edge, so it does not cover
    // its original: 0.50 gives 0.56 and 0.95 gives 0.89. At the limit, 0.92 still gives 0.98 and
    // stays on the stage.
    const double x = ort->x > 0.92 ? ort->x - 0.06 : ort->x + 0.06;
    if (const std::optional<QString> neu = bpOps::fixtureDuplizieren(state_, id, _planVon(), x, ort->y)) _waehle(*neu);
}

void _LichtBuehnenplan::_neuInDerMitte() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    QList<QPointF> orte;
    for (const Fixture& f : p->fixtures)
        if (const auto o = _ort(f)) orte << QPointF(o->x, o->y);
    // Looks for a spot at least 0.06 away from every fixture on the plan, going outwards from the
    // middle on alternating sides: 0.50, 0.58, 0.42, 0.66, 0.34 and so on up to 0.98. After twelve
    // occupied spots it takes 0.02 without testing it, so the search ends in any case.
    QPointF c(0.5, 0.4);
    for (int j = 0; j < 12; ++j) {
        const bool frei = std::none_of(orte.begin(), orte.end(), [&](const QPointF& o) {
            return std::hypot(o.x() - c.x(), o.y() - c.y()) < 0.06;
        });
        if (frei) break;
        c = QPointF(0.5 + (j / 2 + 1) * 0.08 * (j % 2 ? -1 : 1), 0.4);
    }
    const PlotMass m = basisMass();
    // `_neuHier` expects pixels and divides by the same size again, so the fraction comes out
    // unchanged whatever the zoom of the visible stage.
    _neuHier(QPointF(c.x() * m.breite, c.y() * m.hoehe), m);
}

void _LichtBuehnenplan::_neuHier(QPointF punkt, const PlotMass& mass) {
    const std::optional<QString> id =
        bpOps::fixtureNeuAufPlan(state_, mass, _planVon(), punkt.x() / mass.breite, punkt.y() / mass.hoehe);
    if (!id) return;
    gewaehlt_ = id;
    // Both are set before the build, so the details panel is created as one for a new fixture.
    // Unlike `_waehle`, nothing here moves the focus to the stage.
    neu_ = id;
    sofortAufbauen();
}

bool _LichtBuehnenplan::_taste(QKeyEvent* e) {
    // False hands the key back to the stage, which passes it on. Repeats of a held key are left
    // out, and without a selection no key is handled here.
    if (e->type() != QEvent::KeyPress || e->isAutoRepeat() || !gewaehlt_) return false;
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Delete takes the fixture off the plan; the fixture itself is deleted through
        // `_loeschen`, from the details panel.
        _vomPlan(*gewaehlt_);
        return true;
    case Qt::Key_Escape:
        _waehle(std::nullopt, false);
        return true;
    default:
        return false;
    }
}

void _LichtBuehnenplan::_anfassen(const QString& id, QPointF global, Qt::KeyboardModifiers mods) {
    const std::optional<QPointF> q = buehne_ ? buehne_->_aufFlaeche(global) : std::nullopt;
    const Production* p = state_.currentProduction();
    const Fixture* f = p ? bpFinden(*p, id) : nullptr;
    const std::optional<PlanOrt> ort = f ? _ort(*f) : std::nullopt;
    if (!q || !ort) return;
    const PlotMass& m = buehne_->mass();
    Ziehen z;
    z.id = id;
    z.kopie = mods & (Qt::AltModifier | Qt::ControlModifier);
    // The distance from the fixture's place to the grip, in pixels. `_ziehen` subtracts it, so the
    // symbol does not jump to the pointer: on a stage 900 wide with the place at 450 and the grip
    // at 455 it is 5, and a pointer at 545 then gives (545 - 5) / 900 = 0.6.
    z.versatz = *q - QPointF(ort->x * m.breite, ort->y * m.hoehe);
    z.ort = QPointF(ort->x, ort->y);
    zieht_ = z;
    gewaehlt_ = id;
    neu_.reset();
    // The build may change the stage, so `m` must not be used after it, and `buehne_` is tested
    // again.
    sofortAufbauen();
    if (buehne_) buehne_->setFocus(Qt::MouseFocusReason);
}

void _LichtBuehnenplan::_ziehen(QPointF global) {
    if (!zieht_ || !buehne_) return;
    const std::optional<QPointF> q = buehne_->_aufFlaeche(global);
    if (!q) return;
    const double W = buehne_->mass().breite, H = buehne_->mass().hoehe;
    // Half open: the left and top edges count as inside, the right and bottom ones not.
    zieht_->draussen = !(q->x() >= -6 && q->x() < W + 6 && q->y() >= -6 && q->y() < H + 6);
    zieht_->ort = QPointF(std::clamp((q->x() - zieht_->versatz.x()) / W, 0.0, 1.0),
                          std::clamp((q->y() - zieht_->versatz.y()) / H, 0.0, 1.0));
    // Nothing is written to the production during the drag, and the lists and panels stay as they
    // are; the stage and the tray's flag are enough for each step.
    buehneNeu();
}

void _LichtBuehnenplan::_loslassen() {
    if (!zieht_) return;
    // The drag is taken out before any edit, so a build set off by the edit already sees the stage
    // without it.
    const Ziehen z = *std::exchange(zieht_, std::nullopt);
    const QString plan = _planVon();
    // Four outcomes. Inside, a copy is created and selected, and a move is stored. Outside, a
    // moved fixture leaves the plan, and a copy is dropped without an edit. The build at the end
    // also covers a copy that could not be made.
    if (!z.draussen) {
        if (z.kopie) {
            if (const std::optional<QString> neu = bpOps::fixtureDuplizieren(state_, z.id, plan, z.ort.x(), z.ort.y())) {
                _waehle(*neu);
                return;
            }
        } else {
            bpOps::fixtureAufPlan(state_, z.id, plan, z.ort.x(), z.ort.y());
        }
    } else if (!z.kopie) {
        _vomPlan(z.id);
        return;
    }
    sofortAufbauen();
}

void _LichtBuehnenplan::_abbrechen() {
    if (!zieht_) return;
    // The stored place was not touched during the drag, so dropping the drag state is enough to
    // put the mark back.
    zieht_.reset();
    buehneNeu();
}

void _LichtBuehnenplan::_drehBeginn(const QString& id) {
    const Production* p = state_.currentProduction();
    const Fixture* f = p ? bpFinden(*p, id) : nullptr;
    const std::optional<PlanOrt> ort = f ? _ort(*f) : std::nullopt;
    if (!ort) return;
    dreht_ = id;
    // Starts from the stored direction, or 0 without one, so the beam and the handle have an angle
    // before the first movement.
    liveWinkel_ = ort->winkel.value_or(0);
    buehneNeu();
}

void _LichtBuehnenplan::_drehen(QPointF global) {
    if (!dreht_ || !buehne_) return;
    const std::optional<QPointF> q = buehne_->_aufFlaeche(global);
    const Production* p = state_.currentProduction();
    const Fixture* f = p ? bpFinden(*p, *dreht_) : nullptr;
    const std::optional<PlanOrt> ort = f ? _ort(*f) : std::nullopt;
    if (!q || !ort) return;
    // Measured from the stored place of the fixture to the pointer, both in pixels of the stage.
    // The distance plays no part in where the handle is drawn, as `auslegen` keeps it on its
    // circle of 50.
    liveWinkel_ = richtungZu(QPointF(ort->x * buehne_->mass().breite, ort->y * buehne_->mass().hoehe), *q);
    buehneNeu();
}

void _LichtBuehnenplan::_drehEnde() {
    if (!dreht_) return;
    // The turn ends before the write, so a build set off by it draws the stored angle. The angle
    // is written once, at the release, not on each move.
    const QString id = *std::exchange(dreht_, std::nullopt);
    bpOps::fixtureRichtung(state_, id, liveWinkel_, _planVon());
    buehneNeu();
}

void _LichtBuehnenplan::_abgelegt(const QString& id, QPointF punkt) {
    if (!buehne_) return;
    const PlotMass& m = buehne_->mass();
    bpOps::fixtureAufPlan(state_, id, _planVon(), punkt.x() / m.breite, punkt.y() / m.hoehe);
    _waehle(id);
}

void _LichtBuehnenplan::buehneNeu() {
    if (buehne_) buehne_->auslegen();
    // The tray is told whenever letting go now would take the fixture off the plan. `aufbauen`
    // sets the same condition, so a build in the middle of a drag does not lose it.
    if (ablage_) ablage_->setWegnehmen(zieht_ && zieht_->draussen && !zieht_->kopie);
}

void _LichtBuehnenplan::listeBauen(const Production& p, const QString& plan) {
    // Entry 0 is the title and stays. The item from takeAt belongs to the caller and is deleted at
    // once, the row only later: a click on a row leads through `_waehle` to this place while that
    // row is still handling its event.
    while (listeLayout_->count() > 1) {
        QLayoutItem* it = listeLayout_->takeAt(1);
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    QList<const Fixture*> drauf;
    for (const Fixture& f : p.fixtures)
        if (ortAufPlan(f, p, plan)) drauf << &f;
    // The stable sort keeps the production's order among equal values, which matters for the
    // channels that are not numbers, since they share one: "10", "2", "A1", "B1" becomes "2",
    // "10", "A1", "B1".
    std::stable_sort(drauf.begin(), drauf.end(),
                     [](const Fixture* a, const Fixture* b) { return bpKanalZahl(a->channel) < bpKanalZahl(b->channel); });
    liste_->setVisible(!drauf.isEmpty());
    const AppLocalizations& l = AppLocalizations::of(this);
    listeTitel_->setText(l.waehle(QStringLiteral("AUF DEM PLAN ("), QStringLiteral("ON THE PLAN (")) +
                         QString::number(drauf.size()) + QLatin1Char(')'));
    for (const Fixture* f : drauf) {
        auto* z = new BpListenZeile(*f, gewaehlt_ == f->id, akzent());
        // The id is copied into the callback. The pointer `f` leads into the production's list and
        // may be gone by the time of the click.
        z->setTap([this, id = f->id] { _waehle(id); });
        listeLayout_->addWidget(z);
        z->show();
    }
}

void _LichtBuehnenplan::aufbauen() {
    const Production* p = state_.currentProduction();
    if (!p) {
        // Without a production the widgets are hidden but kept; the build that follows a new one
        // shows them again.
        if (plan_) plan_->hide();
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    const QColor farbe = akzent();
    // The columns and cards are created once, on the first build with a production. Later builds
    // only fill them, so `plan_`, set near the end, also tells whether they exist.
    if (!plan_) {
        hinweis_ = new ThemaLabel(l.waehle(QStringLiteral("Noch kein Scheinwerfer außerhalb der Züge. Ein Doppelklick auf "
                                                          "die Bühne legt einen an."),
                                           QStringLiteral("No fixtures outside the bars yet. Double-click the stage to "
                                                          "create one.")),
                                  0xFF8E8D88, 0xFF5F5E5A);
        hinweis_->setObjectName(QStringLiteral("lichtplan-hinweis"));
        hinweis_->setWordWrap(true);
        hinweis_->setContentsMargins(0, 0, 0, 8);
        // The plan area shows what it is given above the plan; the line inside comes and goes.
        hinweisHalter_ = new QWidget;
        auto* hl = new QVBoxLayout(hinweisHalter_);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(hinweis_);

        links_ = new QWidget;
        links_->setObjectName(QStringLiteral("lichtplan-links"));
        auto* lv = new QVBoxLayout(links_);
        lv->setContentsMargins(12, 12, 12, 12);
        lv->setSpacing(12);
        neuKnopf_ = new ErsterSchrittKnopf(QStringLiteral("lichtplan-neu"),
                                           l.waehle(QStringLiteral("Neuer Scheinwerfer"), QStringLiteral("New fixture")),
                                           ic::add, farbe, [this] { _neuInDerMitte(); });
        neuKnopf_->setObjectName(QStringLiteral("lichtplan-neu"));
        lv->addWidget(neuKnopf_);
        plaene_ = new _PlaeneListe(state_, [this](const QString& plan) { _planWaehlen(plan); });
        lv->addWidget(plaene_);
        ablage_ = new _LichtAblage;
        lv->addWidget(ablage_);
        kopf_ = new AnsichtKopf(
            l.waehle(QStringLiteral("Wo die Scheinwerfer außerhalb der Züge stehen, von oben: Boden, Gassen, Portal, "
                                    "Brücken, Saal."),
                     QStringLiteral("Where the fixtures outside the bars stand, from above: floor, wings, portal, "
                                    "bridges, house.")),
            {l.waehle(QStringLiteral("Zieh einen Scheinwerfer aus der Ablage an seinen Ort, oder leg mit einem Doppelklick "
                                     "auf die Bühne einen neuen an."),
                      QStringLiteral("Drag a fixture from the tray to its spot, or double-click the stage to create a new "
                                     "one.")),
             l.waehle(QStringLiteral("Ein Klick wählt ihn, rechts stehen seine Angaben. Am runden Griff drehst du die "
                                     "Richtung, mit Alt oder Strg ziehen kopiert ihn."),
                      QStringLiteral("A click selects it and shows its details on the right. Drag the round handle to "
                                     "turn it, Alt or Ctrl + drag copies it.")),
             l.waehle(QStringLiteral("Vom Plan ziehen oder Entf nimmt ihn herunter. Links legst du einen weiteren "
                                     "Bühnenplan mit eigener Grundbühne an, etwa für den zweiten Akt."),
                      QStringLiteral("Drag it off the plan or press Delete to take it off. On the left you add another "
                                     "stage plan with its own ground plan, say for the second act."))},
            farbe, {});
        lv->addWidget(kopf_);
        lv->addStretch(1);

        rechts_ = new QWidget;
        rechts_->setObjectName(QStringLiteral("lichtplan-rechts"));
        rechtsLayout_ = new QVBoxLayout(rechts_);
        rechtsLayout_->setContentsMargins(0, 0, 0, 0);
        rechtsLayout_->setSpacing(12);
        uebersichtText_ = new ThemaLabel({}, 0xFF8E8D88, 0xFF5F5E5A);
        uebersichtText_->setObjectName(QStringLiteral("lichtplan-uebersicht-text"));
        uebersichtText_->setFont(schrift(12.5));
        uebersichtText_->setWordWrap(true);
        auto* hilfe = new ThemaLabel(l.waehle(QStringLiteral("Ein gewählter Scheinwerfer zeigt hier seine Angaben."),
                                              QStringLiteral("A selected fixture shows its details here.")),
                                     0xFF8E8D88, 0xFF5F5E5A);
        hilfe->setWordWrap(true);
        hilfe->setFont(schrift(12.5));
        uebersicht_ = new AngabenKarte(QStringLiteral("lichtplan-uebersicht"),
                                       l.waehle(QStringLiteral("Bühnenplan"), QStringLiteral("Stage plan")),
                                       {uebersichtText_, hilfe}, farbe);
        uebersicht_->setObjectName(QStringLiteral("lichtplan-uebersicht"));
        rechtsLayout_->addWidget(uebersicht_);
        liste_ = new QWidget;
        liste_->setObjectName(QStringLiteral("lichtplan-liste"));
        listeLayout_ = new QVBoxLayout(liste_);
        listeLayout_->setContentsMargins(0, 0, 0, 0);
        listeLayout_->setSpacing(2);
        listeTitel_ = new ThemaLabel({}, 0xFF8E8D88, 0xFF5F5E5A);
        QFont tf = schrift(10.5, QFont::Bold);
        tf.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        listeTitel_->setFont(tf);
        listeLayout_->addWidget(listeTitel_);
        rechtsLayout_->addWidget(liste_);
        rechtsLayout_->addStretch(1);
    }

    const QString plan = _planVon();
    QList<Fixture> ablage;
    int drauf = 0;
    for (const Fixture& f : p->fixtures)
        if (ortAufPlan(f, *p, plan)) ++drauf;
    // The tray offers only what `weitereOrte` returns and this plan does not hold yet, while the
    // count above goes over all fixtures.
    for (const Fixture* f : weitereOrte(*p))
        if (!ortAufPlan(*f, *p, plan)) ablage << *f;
    hinweis_->setVisible(ablage.isEmpty() && drauf == 0);
    plaene_->zeigen(buehnenplaene(*p), plan, farbe);
    ablage_->zeigen(ablage, farbe);
    ablage_->setWegnehmen(zieht_ && zieht_->draussen && !zieht_->kopie);

    // The selection shows its details only while its fixture stands on this plan.
    const Fixture* sel = gewaehlt_ ? bpFinden(*p, *gewaehlt_) : nullptr;
    if (sel && !ortAufPlan(*sel, *p, plan)) sel = nullptr;
    // The panel is replaced only when the selection moves to another fixture or ends. For the same
    // fixture it stays and is refreshed, so a build does not throw away the widget the user is
    // working in. Deletion is deferred because the panel's own callbacks lead here.
    if (angaben_ && (!sel || angaben_->fixtureId() != sel->id)) {
        angaben_->hide();
        angaben_->deleteLater();
        angaben_ = nullptr;
    }
    if (sel && !angaben_) {
        const QString id = sel->id;
        // The callbacks hold a copy of the id and call the page, which looks up the fixture and
        // the plan again at that moment.
        _LichtPlanAngaben::Aktionen a;
        a.schliessen = [this] { _waehle(std::nullopt, false); };
        a.vomPlan = [this, id] { _vomPlan(id); };
        a.duplizieren = [this, id] { _duplizieren(id); };
        a.loeschen = [this, id] { _loeschen(id); };
        angaben_ = new _LichtPlanAngaben(state_, id, neu_ == id, farbe, plan, std::move(a));
        // Position 1 is right behind the overview card, which is hidden while the panel is there,
        // so the panel appears in its place above the list.
        rechtsLayout_->insertWidget(1, angaben_);
        angaben_->show();
    } else if (angaben_) {
        angaben_->zeigen(plan);
    }
    uebersicht_->setVisible(!angaben_);
    uebersichtText_->setText(QString::number(drauf) +
                             l.waehle(QStringLiteral(" auf dem Plan, "), QStringLiteral(" on the plan, ")) +
                             QString::number(ablage.size()) +
                             l.waehle(QStringLiteral(" in der Ablage"), QStringLiteral(" in the tray")));
    listeBauen(*p, plan);

    // The plan area is built again only when the stage's size or the part shown change.
    const Grundbuehne* gb = planGrundbuehne(*p, plan);
    const PlotMass mass = plotMass(gb);
    std::optional<QRectF> fokus;
    // The same 120 scaled units that place the apron caption are taken off the height, so the part
    // to show is worked out for the area above that line.
    if (gb && grundbuehneAusPdf(*gb)) fokus = grundbuehneImPlan(*gb, mass.breite, mass.hoehe - 120 * mass.massstab);
    // `gebaut_` is needed for the first build, when there is no earlier size to compare with. A
    // change to another plan of equal size and part passes as the same; the layout at the end
    // exchanges the ground plan then.
    const bool gleich = gebaut_ && mass.breite == gebautMass_.breite && mass.hoehe == gebautMass_.hoehe &&
                        mass.massstab == gebautMass_.massstab && fokus == gebautFokus_;
    if (!gleich) {
        gebaut_ = true;
        gebautMass_ = mass;
        gebautFokus_ = fokus;
        _PlanMitAngaben::Angaben a;
        a.key = QStringLiteral("lichtplan");
        a.masse = mass;
        a.kopf = {hinweisHalter_};
        // The plan area calls this with a scale and the stage it already has, if any. The stage is
        // reused and only resized, so its marks and a running drag survive. The cast relies on the
        // area handing back a widget that this callback returned.
        a.plan = [this, mass](double s, QWidget* bisher) -> QWidget* {
            auto* b = bisher ? static_cast<_LichtBuehne*>(bisher) : new _LichtBuehne(*this);
            buehne_ = b;
            b->setMass(mass.mal(s));
            return b;
        };
        a.angaben = rechts_;
        a.breitAb = 1000;
        a.angabenBreite = 290;
        a.hintergrundTipp = [this] {
            if (gewaehlt_) _waehle(std::nullopt, false);
        };
        a.linkeSpalte = links_;
        a.zusatzHoehe = 34;
        a.fokus = fokus;
        if (!plan_) {
            plan_ = new _PlanMitAngaben(std::move(a), this);
            layout()->addWidget(plan_);
        } else {
            plan_->setAngaben(std::move(a));
        }
    }
    plan_->show();
    // Needed on every build: when the plan area is left as it is, this is the step that brings
    // changed fixtures, selection or plan onto the stage.
    if (buehne_) buehne_->auslegen();
}

}  // namespace kulisso
