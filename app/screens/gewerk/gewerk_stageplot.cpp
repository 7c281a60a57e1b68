/*
 * Draws the stage plot and turns taps and drags on it into edits of the production. aufbauen()
 * throws the old content away and builds it anew from the current production: the tray of chips
 * for inputs without a place, then the stage, whose constructor makes a box for each entry of the
 * plot. Boxes, chips and stage store no result themselves; they write through
 * AppStateMediaListOps, and the view follows AppState::changed to show the outcome. The selection
 * lives in the view as kind and name, so it outlasts the widgets of one build. Positions are kept
 * as fractions from 0 to 1 of the drawing and become pixels through PlotMass.
 */
#include "screens/gewerk/gewerk_stageplot.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/app_state_media_list_ops.h"
#include "screens/gewerk/ton_video_offen.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/ton_video/inputliste.h"
#include "utils/ton_video/stageplot_maler.h"
#include "views/ansicht_kopf.h"
#include "views/app_dialog.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/icons.h"
#include "views/kleine_ansichten.h"
#include "views/knoepfe.h"
#include "views/theme.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

QColor platzFarbe() { return gewerkQFarbe(QStringLiteral("audio")); }
QColor boxFarbe() { return gewerkFarbe(0xFFEF6C00, 0xFFBA7517); }

// Names match regardless of case and outer blanks, as in the boxes' object names: "Drums " and
// "drums" are one box.
bool gleich(const QString& a, const QString& b) { return a.trimmed().toLower() == b.trimmed().toLower(); }

// A box of the plot: a place or a stage box, dragged to where it stands.
class KastenAnsicht : public QWidget {
public:
    // Copies what it needs out of `k`, ids of the inputs included: the plot is a local of
    // aufbauen() and is gone once that returns, while the box lives on.
    KastenAnsicht(AppState& state, _StageplotView& ansicht, const PlotKasten& k, bool gewaehlt, const PlotMass& mass,
                  QWidget* parent)
        : QWidget(parent), state_(state), ansicht_(ansicht), name_(k.name), art_(k.art), gesetzt_(k.gesetzt),
          gewaehlt_(gewaehlt), mass_(mass), x_(k.x), y_(k.y) {
        // _PlotBuehne::kasten() builds the same string to find the box, so both must change
        // together. A place named " Drums " becomes "plot-platz-drums".
        setObjectName(QStringLiteral("plot-%1-%2").arg(k.art, k.name.trimmed().toLower()));
        for (const TonEingang* e : k.eingaenge) {
            // The two lists run in step: eingaenge_ holds the ids that nimmt() checks, kreise_ the
            // channel texts that are painted, with "?" for a blank channel.
            eingaenge_ << e->id;
            kreise_ << (e->kanal.trimmed().isEmpty() ? QStringLiteral("?") : e->kanal.trimmed());
        }
        ausgaenge_ = int(k.ausgaenge.size());
        setAcceptDrops(art_ == u"platz");
        setCursor(Qt::PointingHandCursor);
        // 26 for a row of circles plus 30 for the heading; inputs stand five to a row and outputs
        // count four to a row. Seven inputs without outputs give ceil(1.4) = 2 rows, so 82. The
        // divisors are floating point, as a whole-number division would cut off the last, partly
        // filled row.
        hoehe_ = 26 * (int(std::ceil(eingaenge_.size() / 5.0)) + int(std::ceil(ausgaenge_ / 4.0))) + 30;
        platzieren();
    }
    // The relative position: the drag's while one is under way.
    QPointF _ort() const { return ziehen_ ? *ziehen_ : QPointF(x_, y_); }
    // Centres the 150 wide box on its point and keeps it 4 inside the drawing. On an 800 wide
    // drawing x = 0.5 gives 325, while x = 1 gives 725 and is held at 646. The inner std::max
    // keeps the upper bound from falling below the lower one on a very small drawing, which
    // std::clamp requires. The relative position itself stays unclamped here.
    void platzieren() {
        const QPointF p = _ort();
        const double w = mass_.breite, h = mass_.hoehe;
        const double links = std::clamp(p.x() * w - 75, 4.0, std::max(4.0, w - 154));
        const double oben = std::clamp(p.y() * h - hoehe_ / 2.0, 4.0, std::max(4.0, h - hoehe_ - 4));
        setGeometry(int(std::lround(links)), int(std::lround(oben)), 150, hoehe_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor farbe = art_ == u"platz" ? platzFarbe() : boxFarbe();
        // Three strengths: a box neither set, selected nor dragged is faint (fill 0.1, outline
        // 0.4), a set or dragged one stronger (0.2 and 0.75), a selected one or a drop target gets
        // the full outline colour.
        const bool stark = gesetzt_ || gewaehlt_ || ziehen_;
        const QColor grund = AppTheme::aktuell().karte;
        p.setBrush(zwischen(grund, farbe, stark ? 0.2 : 0.1));
        const bool breit = gewaehlt_ || ziehen_ || ziel_;
        p.setPen(QPen(mitDeckkraft(farbe, gewaehlt_ || ziel_ ? 1.0 : stark ? 0.75 : 0.4), breit ? 2 : 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.setPen(farbe);
        p.setFont(iconSchrift(13));
        p.drawText(QRect(8, 6, 16, 18), Qt::AlignCenter, iconText(art_ == u"platz" ? ic::music_note : ic::mic_none));
        p.setFont(schrift(12.5, QFont::Bold));
        p.setPen(AppTheme::aktuell().text);
        p.drawText(QRect(28, 6, width() - 34, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(name_, Qt::ElideRight, width() - 34));
        p.setFont(schrift(10, QFont::Bold));
        for (int i = 0; i < kreise_.size(); ++i) {
            // The same grid that hoehe_ was computed for. The seventh input (i = 6) falls into
            // column 1 of row 1, at x 34 and y 56.
            const QRectF r(8 + (i % 5) * 26, 30 + (i / 5) * 26, 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(farbe, 0.85));
            p.drawEllipse(r);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, kreise_[i]);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        start_ = _ort();
        // Taken in global coordinates, since the box moves under the pointer during the drag and
        // its local coordinates would move along.
        druck_ = e->globalPosition();
        gedrueckt_ = true;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!gedrueckt_) return;
        const QPointF summe = e->globalPosition() - druck_;
        // Below the system's drag distance the press still counts as a tap. Once ziehen_ is set
        // the distance no longer matters, so the box can be brought back close to where it
        // started.
        if (!ziehen_ && summe.manhattanLength() < QApplication::startDragDistance()) return;
        // _bewegen: the summed movement, relative to the drawing, clamped to it.
        ziehen_ = QPointF(std::clamp(start_.x() + summe.x() / mass_.breite, 0.0, 1.0),
                          std::clamp(start_.y() + summe.y() / mass_.hoehe, 0.0, 1.0));
        setCursor(Qt::ClosedHandCursor);
        platzieren();
        // Lifts the box above its siblings, so that it isn't dragged along beneath them.
        raise();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !gedrueckt_) return;
        gedrueckt_ = false;
        setCursor(Qt::PointingHandCursor);
        if (ziehen_) {
            // _loslassen: saves the position (and so places the box for good).
            const QPointF ort = *std::exchange(ziehen_, std::nullopt);
            // Stores fractions, not pixels, so the place holds for a drawing of another size. No
            // member is used afterwards, because the change can lead to a rebuild that replaces
            // this box.
            AppStateMediaListOps::stageplotSetzen(state_, name_, art_, ort.x(), ort.y());
            return;
        }
        // A press that did not become a drag selects the box. This must stay the last statement:
        // _waehle() rebuilds the view at once, and the pair holds copies of the strings for that
        // reason.
        ansicht_._waehle(std::pair{art_, name_});
    }
    void dragEnterEvent(QDragEnterEvent* e) override { pruefen(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { pruefen(e); }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        ziel_ = false;
        update();
    }
    void dropEvent(QDropEvent* e) override {
        // A drop is not followed by a leave event, so the mark has to be cleared here, whether or
        // not the input is taken.
        ziel_ = false;
        update();
        if (!nimmt(e->mimeData())) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        // Without x and y, as the place already stands somewhere; compare _aufFreieBuehne(), which
        // passes the drop point for a new one.
        AppStateMediaListOps::eingangAufPlatz(state_, QString::fromUtf8(e->mimeData()->data(kEingangMime)), name_);
    }

private:
    // A place takes an input that is not one of its own; a stage box takes none, so
    // the drop reaches the stage.
    bool nimmt(const QMimeData* m) const {
        return art_ == u"platz" && m->hasFormat(kEingangMime) &&
               !eingaenge_.contains(QString::fromUtf8(m->data(kEingangMime)));
    }
    // Serves enter and move alike, as QDragEnterEvent derives from QDragMoveEvent. Moves arrive in
    // a stream, so a repaint is asked for just when the mark changes.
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
    // Both references must outlive the box; it is a descendant of the view it refers to.
    _StageplotView& ansicht_;
    QString name_, art_;
    bool gesetzt_, gewaehlt_;
    PlotMass mass_;
    // The relative position at construction. A drag does not write it; the new one comes with the
    // next build.
    double x_, y_;
    QStringList eingaenge_, kreise_;
    int ausgaenge_ = 0;
    int hoehe_ = 30;
    bool gedrueckt_ = false;
    bool ziel_ = false;
    QPointF start_, druck_;
    // The relative position during a drag. Having a value is at the same time the sign that a drag
    // is under way.
    std::optional<QPointF> ziehen_;
};

// An input in the tray: dragged onto the stage, or tapped to join the selected place.
class EingangChip : public QLabel {
public:
    // `tippen` may be empty, namely when no place is selected; a tap then does nothing. An input
    // without a short text shows "?".
    EingangChip(const TonEingang& e, std::function<void()> tippen, QWidget* parent)
        : QLabel(eingangKurz(e).isEmpty() ? QStringLiteral("?") : eingangKurz(e), parent), id_(e.id),
          tippen_(std::move(tippen)) {
        setObjectName(QStringLiteral("ablage-") + e.id);
        setCursor(Qt::OpenHandCursor);
        setContentsMargins(10, 4, 10, 4);
        setFont(schrift(12, QFont::DemiBold));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, mitDeckkraft(platzFarbe(), 0.15));
        setPalette(pal);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) start_ = e->position().toPoint();
        // Reset on each press, so that a tap after an earlier drag counts as a tap again.
        gezogen_ = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before exec(), so that a release arriving after the drag is not taken for a tap.
        gezogen_ = true;
        auto* daten = new QMimeData;
        // The payload is the input's id as UTF-8; the boxes and the free stage read it back under
        // the same type.
        daten->setData(kEingangMime, id_.toUtf8());
        auto* drag = new QDrag(this);
        drag->setMimeData(daten);
        drag->setPixmap(grab());
        // exec() returns when the drag is over. The drop may have changed the production and with
        // it the tray by then, so no member is touched after it.
        drag->exec(Qt::MoveAction);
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

}  // namespace

// ---- The name dialog --------------------------------------------------------------------------

QWidget* _nameFragen(QWidget* kontext, std::function<void(std::optional<QString>)> fertig) {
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
                            {}, ic::add, platzFarbe(), inhalt, {ok}, 420);
    d->setObjectName(QStringLiteral("platz-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(feld, &QLineEdit::returnPressed, d, &QDialog::accept);
    // The shared holder lets the connected lambda, whose captures are const, empty the callback.
    // It is taken out before the call and so runs once at most.
    auto rest = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(fertig));
    QObject::connect(d, &QDialog::finished, d, [feld, rest](int r) {
        if (!*rest) return;
        auto f = std::exchange(*rest, {});
        const QString name = feld->text().trimmed();
        // Accepting "  Drums " yields "Drums"; accepting blanks yields nothing, and so does
        // cancelling with a text typed in.
        f(r == QDialog::Accepted && !name.isEmpty() ? std::optional<QString>(name) : std::nullopt);
    });
    // open() shows the dialog without waiting for it. That is why the answer arrives through
    // `fertig` and why callers must guard what they captured.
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
    // The widget has exactly the size of the drawing, so fraction times size is a widget
    // coordinate. Boxes and drop points both rely on this.
    setFixedSize(int(std::lround(mass.breite)), int(std::lround(mass.hoehe)));
    setAcceptDrops(true);
    const auto auswahl = ansicht.auswahl();
    for (const PlotKasten& k : plot.kaesten) {
        // Kind and name are compared, as a place and a stage box may carry the same name. The
        // boxes are children of the stage and are deleted with it.
        const bool gewaehlt = auswahl && auswahl->first == k.art && gleich(auswahl->second, k.name);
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
    // For a ground stage taken from a PDF (see aufbauen()) the area labels are left out.
    if (nurFlaeche_) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    QFont f = schrift(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    p.setFont(f);
    p.setPen(AppTheme::aktuell().textLeise);
    const QFontMetrics fm(f);
    const double m = mass_.massstab, w = width(), h = height();
    // drawText() with a point expects the baseline; adding the ascent makes `oben` the upper edge
    // of the text.
    const auto text = [&](const QString& t, double links, double oben) { p.drawText(QPointF(links, oben + fm.ascent()), t); };
    const QString hinten = l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE"));
    text(hinten, (w - fm.horizontalAdvance(hinten)) / 2, 6);
    const QString rampe = l.waehle(QStringLiteral("RAMPE"), QStringLiteral("APRON"));
    // The apron and pit labels hang on the bottom edge and follow the scale. With massstab 1 on a
    // 900 by 600 drawing, the first ends at x 892 with its top at 486, the second at x 802 with
    // its top at 504.
    text(rampe, w - 8 - fm.horizontalAdvance(rampe), h - 120 * m + 6);
    const QString graben = l.waehle(QStringLiteral("GRABEN"), QStringLiteral("PIT"));
    text(graben, w - (56 * m + 42) - fm.horizontalAdvance(graben), h - 120 * m + 24);
    const QString publikum = l.waehle(QStringLiteral("PUBLIKUM"), QStringLiteral("AUDIENCE"));
    text(publikum, (w - fm.horizontalAdvance(publikum)) / 2, h - 8 - fm.height());
}

// Releases on a box do not arrive here: its handlers leave the event accepted, so it isn't passed
// on to the stage.
void _PlotBuehne::mouseReleaseEvent(QMouseEvent* e) {
    // A tap on the free stage clears the selection.
    if (e->button() == Qt::LeftButton) ansicht_._waehle(std::nullopt);
}

void _PlotBuehne::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasFormat(kEingangMime)) return e->ignore();
    e->acceptProposedAction();
    ziel_ = true;
    update();
}

void _PlotBuehne::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasFormat(kEingangMime)) return e->ignore();
    e->acceptProposedAction();
}

// Also comes when the drag passes from the free stage onto a place, as that child takes drops
// itself; the stage's mark then gives way to the place's.
void _PlotBuehne::dragLeaveEvent(QDragLeaveEvent*) {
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
    // A drop at (200, 150) on an 800 by 600 drawing becomes (0.25, 0.25).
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

// Rebuilds at once, because a box learns in its constructor whether it is selected. The sender is
// usually a widget of the content being replaced, so the selection is passed by value.
void _StageplotView::_waehle(std::optional<std::pair<QString, QString>> auswahl) {
    auswahl_ = std::move(auswahl);
    sofortAufbauen();
}

void _StageplotView::_neuerPlatz() {
    // The dialog outlasts this call and the view may be gone when it is answered; the QPointer
    // then turns null and the answer is dropped.
    QPointer<_StageplotView> selbst(this);
    _nameFragen(this, [selbst](std::optional<QString> name) {
        if (!selbst || !name) return;
        // The place is stored before it is selected: aufbauen() drops a selection whose box is not
        // in the plot. It starts at the middle across and slightly above the middle in depth.
        AppStateMediaListOps::stageplotSetzen(selbst->state_, *name, QStringLiteral("platz"), 0.5, 0.4);
        selbst->_waehle(std::pair{QStringLiteral("platz"), *name});
    });
}

void _StageplotView::_aufFreieBuehne(const QString& eingangId, double x, double y) {
    QPointer<_StageplotView> selbst(this);
    // Id and point are captured by value, since the drop event is over when the name comes.
    // Cancelling stores nothing, so the input stays where it was.
    _nameFragen(this, [selbst, eingangId, x, y](std::optional<QString> name) {
        if (!selbst || !name) return;
        AppStateMediaListOps::eingangAufPlatz(selbst->state_, eingangId, *name, x, y);
        selbst->_waehle(std::pair{QStringLiteral("platz"), *name});
    });
}

void _StageplotView::aufbauen() {
    ansichtWegraeumen(inhalt_);
    // The stage went with the old content, so the plain pointer is cleared before the early return
    // below can leave it behind.
    buehne_ = nullptr;
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QColor farbe = platzFarbe();
    const Stageplot plot = stageplotKaesten(*p);
    // A selection whose box went away counts as none.
    if (auswahl_) {
        bool da = false;
        for (const PlotKasten& k : plot.kaesten)
            if (k.art == auswahl_->first && gleich(k.name, auswahl_->second)) da = true;
        // No second build is needed: the tray and the boxes that depend on the selection are made
        // further down.
        if (!da) auswahl_.reset();
    }

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(18, 10, 18, 18);
    v->setSpacing(10);
    // Without inputs there is nothing to place, so the button leads to the input list instead of
    // adding a place.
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
    v->addWidget(new AnsichtKopf(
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
        farbe, {knopf}, inhalt));
    if (p->inputliste.isEmpty()) {
        auto* hinweis = new ThemaLabel(l.waehle(QStringLiteral("Noch keine Eingänge. Leg sie in der Inputliste an, dann "
                                                               "stellst du sie hier auf die Bühne."),
                                                QStringLiteral("No inputs yet. Add them in the input list, then place them "
                                                               "on stage here.")),
                                       0xFF8E8D88, 0xFF5F5E5A, inhalt);
        hinweis->setObjectName(QStringLiteral("plot-keine-eingaenge"));
        hinweis->setWordWrap(true);
        v->addWidget(hinweis);
    }
    if (!plot.ohnePlatz.isEmpty()) {
        auto* ablage = new QWidget(inhalt);
        ablage->setObjectName(QStringLiteral("plot-ablage"));
        auto* al = new QHBoxLayout(ablage);
        al->setContentsMargins(0, 0, 0, 0);
        al->setSpacing(6);
        // Tapping a chip needs a selected place; a selected stage box gives no target and leaves
        // `tippen` empty.
        const std::optional<QString> platz =
            auswahl_ && auswahl_->first == u"platz" ? std::optional<QString>(auswahl_->second) : std::nullopt;
        for (const TonEingang* e : plot.ohnePlatz) {
            std::function<void()> tippen;
            if (platz)
                tippen = [this, id = e->id, name = *platz] { AppStateMediaListOps::eingangAufPlatz(state_, id, name); };
            al->addWidget(new EingangChip(*e, tippen, ablage));
        }
        al->addStretch(1);
        v->addWidget(new ScrollendeLeiste(ablage, inhalt));
    }
    const Grundbuehne* gb = stageplotGrundbuehne(*p);
    // `gb` may be null, hence the test before it is dereferenced.
    buehne_ = new _PlotBuehne(state_, *this, plot, plotMass(gb), gb && grundbuehneAusPdf(*gb), inhalt);
    v->addWidget(buehne_, 0, Qt::AlignLeft);
    v->addStretch(1);
    scroll->setWidget(inhalt);
    layout_->addWidget(scroll);
    scroll->show();
    // Remembered so that the next build can clear it away.
    inhalt_ = scroll;
}

}  // namespace kulisso
