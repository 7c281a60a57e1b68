// The pointer on the whiteboard's canvas: the card, handle or lock badge under it, and
// the gestures of mouse, wheel, touch and trackpad that select, move, resize, connect,
// draw and move the camera; the canvas's tooltips.

#include "screens/tafel/tafel_flaeche.h"

#include "screens/tafel/tafel_intern.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "screens/tafel/tafel_karten.h"
#include "utils/tafel/tafel_links.h"

#include <QApplication>
#include <QTouchEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kulisso {

// Walks the list from its end, so of two overlapping cards the later one in the list is hit.
// Connectors are skipped: their hits come from verbinderBei instead.
const TafelElement* TafelFlaeche::karteBei(QPointF w) const {
    const QList<const TafelElement*> alle = t_->elemente();
    const TafelElement* bereich = nullptr;
    for (auto it = alle.rbegin(); it != alle.rend(); ++it) {
        const TafelElement* e = *it;
        if (e->art == u"verbinder") continue;
        if (!kastenJetzt(*e).contains(w)) continue;
        if (e->art == u"bereich") {
            // Only the first area met is kept, the uppermost one, and the search goes on. A note
            // listed before the area that covers it therefore still wins the point, and the area
            // answers only where no other card does.
            if (!bereich) bereich = e;
            continue;
        }
        return e;
    }
    return bereich;
}

// The badge is laid out in screen points, so the card's box is converted first: its corner through
// schirm(), its size by the zoom.
bool TafelFlaeche::schlossBei(const TafelElement& e, QPointF schirmPunkt) const {
    const QRectF k = kastenJetzt(e);
    return schlossKasten(QRectF(t_->schirm(k.topLeft()), k.size() * t_->zoom_)).contains(schirmPunkt);
}

// Works in screen points, so the handles keep their size under the pointer at every zoom. Answers
// 0 unless exactly one card is selected and that card exists, is not locked, is not being edited
// and is no connector. mousePressEvent relies on this when it reads the first selected id after a
// hit.
int TafelFlaeche::griffBei(QPointF schirmPunkt) const {
    if (t_->auswahlIds_.size() != 1) return 0;
    const TafelElement* e = t_->elementMit(*t_->auswahlIds_.begin());
    if (!e || e->gesperrt || t_->bearbeitetId_ == e->id || e->art == u"verbinder") return 0;
    const QRectF k = kastenJetzt(*e);
    const QRectF s(t_->schirm(k.topLeft()), k.size() * t_->zoom_);
    // The resize handle is a square of 14 points inside the lower right corner. A card on the
    // screen from (100, 50) to (300, 150) has it from (286, 136) to (300, 150). It is tested
    // first, so it wins where a low card brings both handles together.
    if (QRectF(s.bottomRight() - QPointF(14, 14), QSizeF(14, 14)).contains(schirmPunkt)) return 1;
    // The connect handle is a circle of radius 9 around the middle of the right edge, (300, 100)
    // for the same card. Half of it lies outside the card, where karteBei would miss it.
    if (QLineF(schirmPunkt, QPointF(s.right(), s.center().y())).length() <= 9) return 2;
    return 0;
}

// Notes what the press may become and leaves most decisions to the move or the release. The order
// of the tests matters: camera buttons, held space bar, handles of the selected card, buttons
// painted on a card, a working body, and last the card itself.
void TafelFlaeche::mousePressEvent(QMouseEvent* ev) {
    TafelFlaechenSteuerung& t = *t_;
    // The canvas has Qt::NoFocus, so a click would not bring the keyboard to the board by itself.
    t.ansicht()->setFocus(Qt::MouseFocusReason);
    const QPointF sp = ev->position();
    // Both start at the press: gesteStartSchirm_ stays for the drag threshold and the start point,
    // letzterSchirm_ moves along and yields the step of each move.
    t.gesteStartSchirm_ = t.letzterSchirm_ = sp;
    t.gesteBewegt_ = false;
    // A card left over from an earlier press would otherwise be moved or tapped by this one.
    t.gesteElement_.reset();
    if (ev->button() == Qt::RightButton || ev->button() == Qt::MiddleButton) {
        t.geste_ = TafelFlaechenSteuerung::Geste::mausSchieben;
        return;
    }
    if (ev->button() != Qt::LeftButton) return;
    // With the space bar held the left button pans, whatever tool is chosen and whatever lies
    // under the pointer.
    if (t.leertaste_) {
        t.geste_ = TafelFlaechenSteuerung::Geste::schieben;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPointF w = t.welt(sp);
    // Cards react to the press only with the selection tool. With another tool gesteElement_ stays
    // empty, so a stroke or shape can begin on top of a card.
    if (t.werkzeug_ == TafelWerkzeug::auswahl) {
        if (const int griff = griffBei(sp)) {
            const TafelElement* e = t.elementMit(*t.auswahlIds_.begin());
            if (griff == 1) {
                t.geste_ = TafelFlaechenSteuerung::Geste::groesse;
                t.groesseId_ = e->id;
                // The resize runs on this copy, in board units. The stored element keeps its size
                // until the release writes the bounded result.
                t.groesseNeu_ = QSizeF(e->b, e->h);
            } else {
                t.geste_ = TafelFlaechenSteuerung::Geste::verbinden;
                t.verbindenVon_ = e->id;
                // The line being pulled starts in board coordinates at the middle of the right
                // edge, where the handle sits, and each move adds its step.
                t.verbindenPunkt_ = QPointF(e->x + e->b, e->y + e->h / 2);
            }
            return;
        }
        const TafelElement* e = karteBei(w);
        // A press anywhere but on the card whose body is active ends that activity, before the
        // pressed card gets its turn. The test for a null e must come first, since a press on
        // empty ground has no id to compare.
        if (t.lebendAktiv() && (!e || e->id != *t.lebendAktiv())) t.lebendBeenden();
        if (e) {
            // The button rectangles of the cards are given from the card's own upper left corner,
            // in board units, so the pointer is brought into that frame.
            const QPointF innen = w - kastenJetzt(*e).topLeft();
            // The buttons of file and reference cards.
            if (e->art == u"datei" && dateiKarteKnopf(kastenJetzt(*e).size()).contains(innen)) {
                t.geste_ = TafelFlaechenSteuerung::Geste::keine;
                t.oeffnen(e->datei);
                return;
            }
            if (e->art == u"pdf" && innen.y() < kKartenKopf) {
                const QSizeF g = kastenJetzt(*e).size();
                const TafelPdfKarte* k = t.pdfKarte(e->id);
                // Without loaded content the page count is 0, and both arrows stay dead because
                // they need more than one page.
                const int n = k ? k->seiten : 0;
                std::optional<int64_t> neueSeite;
                bool knopf = false;
                if (pdfKarteOeffnen(g).contains(innen)) {
                    knopf = true;
                    if (!e->datei.isEmpty()) t.oeffnen(e->datei);
                } else if (n > 1 && pdfKarteZurueck(g).contains(innen)) {
                    knopf = true;
                    // At the first page the press still counts as a button press but changes
                    // nothing, so it neither selects nor drags the card. The forward arrow does
                    // the same from the last page on.
                    if (e->seite > 1) neueSeite = e->seite - 1;
                } else if (n > 1 && pdfKarteVor(g).contains(innen)) {
                    knopf = true;
                    if (e->seite < n) neueSeite = e->seite + 1;
                }
                if (neueSeite) {
                    const int64_t seite = *neueSeite;
                    AppStateTafelOps::tafelAendern(t.state(), e->id, [seite](TafelElement& x) { x.seite = seite; });
                }
                if (knopf) {
                    t.geste_ = TafelFlaechenSteuerung::Geste::keine;
                    return;
                }
            }
            // The button answers only while the target is found, the same condition under which
            // verweisKarteMalen paints it. Otherwise the press falls through to the card.
            if (e->art == u"verweis" && verweisKarteKnopf(kastenJetzt(*e).size()).contains(innen) &&
                verweisAnzeige(t.state(), *e, AppLocalizations::of(this)).gefunden) {
                t.geste_ = TafelFlaechenSteuerung::Geste::keine;
                t.verweisOeffnen(e->id);
                return;
            }
            // The working body of a selected module, list or cost card takes the press.
            if ((e->art == u"modul" || e->art == u"fachplan" || e->art == u"kosten") && t.auswahlIds_.size() == 1 &&
                t.auswahlIds_.contains(e->id) && TafelFlaechenSteuerung::lebendFlaeche(*e, kastenJetzt(*e).size()).contains(innen) &&
                t.lebendMaus(ev, *e, w)) {
                // From here on moves and the release go to the body through lebendMaus, and the
                // canvas's own drag logic is passed over.
                t.geste_ = TafelFlaechenSteuerung::Geste::lebend;
                return;
            }
            t.gesteElement_ = e->id;
            t.geste_ = TafelFlaechenSteuerung::Geste::keine;  // a tap or a move, decided by the drag
            return;
        }
    }
    // Beside every card, or with a drawing tool, the gesture is still open: mouseMoveEvent turns
    // it into a stroke, shape or frame, and mouseReleaseEvent treats it as a tap.
    t.geste_ = TafelFlaechenSteuerung::Geste::keine;
}

// Has three ways through: a gesture in a working body is handed on, a move without a button only
// updates hover and cursor, and a move with a button first has to become a drag and then feeds its
// step to the running gesture.
void TafelFlaeche::mouseMoveEvent(QMouseEvent* ev) {
    TafelFlaechenSteuerung& t = *t_;
    const QPointF sp = ev->position();
    // While the threshold is not passed letzterSchirm_ stays at the press. Moves to 2 and then 4
    // points from there give nothing at first and then a step of 4, so the card does not lag
    // behind the pointer.
    const QPointF delta = sp - t.letzterSchirm_;
    const bool gedrueckt = ev->buttons() != Qt::NoButton;
    t.mausPunkt_ = sp;
    if (t.geste_ == TafelFlaechenSteuerung::Geste::lebend) {
        if (t.lebendAktiv())
            if (const TafelElement* e = t.elementMit(*t.lebendAktiv())) t.lebendMaus(ev, *e, t.welt(sp));
        return;
    }
    if (!gedrueckt)
        if (const TafelElement* e = karteBei(t.welt(sp)); e && e->art == u"datei") update();  // the open button's hover
    if (!gedrueckt) t.lebendHover(lebendBei(t.welt(sp)), t.welt(sp), ev->globalPosition());
    if (!gedrueckt) {
        // The handles show their cursors only with the selection tool, the one with which a press
        // takes them.
        const int griff = t.werkzeug_ == TafelWerkzeug::auswahl ? griffBei(sp) : 0;
        setCursor(t.leertaste_                          ? Qt::OpenHandCursor
                  : griff == 1                          ? Qt::SizeFDiagCursor
                  : griff == 2                          ? Qt::CrossCursor
                  : t.werkzeug_ == TafelWerkzeug::auswahl ? Qt::ArrowCursor
                                                        : Qt::CrossCursor);
        return;
    }
    const bool umschalt = ev->modifiers() & Qt::ShiftModifier;
    // A drag begins once the pointer left its place by a few points; the way there counts.
    if (!t.gesteBewegt_) {
        // Below 3 screen points the press can still end as a tap. Panning is exempt and follows
        // from the first move.
        if (QLineF(sp, t.gesteStartSchirm_).length() < 3 && t.geste_ != TafelFlaechenSteuerung::Geste::mausSchieben &&
            t.geste_ != TafelFlaechenSteuerung::Geste::schieben)
            return;
        t.gesteBewegt_ = true;
        // Strokes, shapes and frames begin where the button went down, not where the threshold was
        // passed.
        const QPointF start = t.welt(t.gesteStartSchirm_);
        if (t.geste_ == TafelFlaechenSteuerung::Geste::keine) {
            if (t.gesteElement_) {
                const TafelElement* e = t.elementMit(*t.gesteElement_);
                // The card may have vanished since the press, may be locked or be in editing.
                // gesteBewegt_ is already true, so the rest of this drag does nothing: no frame
                // starts and the release is no tap.
                if (!e || e->gesperrt || t.bearbeitetId_ == e->id) {
                    t.geste_ = TafelFlaechenSteuerung::Geste::keine;
                    t.gesteElement_.reset();
                    return;
                }
                // Dragging an unselected card selects it first, alone or, with Shift, beside the
                // others. A card that is already selected takes the whole selection along.
                if (!t.auswahlIds_.contains(e->id)) {
                    if (!umschalt) t.auswahlIds_.clear();
                    t.auswahlIds_.insert(e->id);
                }
                t.editorSchliessen();
                t.geste_ = TafelFlaechenSteuerung::Geste::verschieben;
                // zugVersatz_ gathers the pointer's raw way and fang_ holds the snap correction
                // apart from it. Both must start at zero, since the release adds them to the
                // stored positions.
                t.zugVersatz_ = {};
                t.fang_ = {};
                t.auswahlLeisteBauen();
            } else if (t.werkzeug_ == TafelWerkzeug::stift) {
                t.geste_ = TafelFlaechenSteuerung::Geste::strich;
                t.strich_ = {start};
            } else if (!tafelWerkzeugArt(t.werkzeug_).isEmpty()) {
                t.geste_ = TafelFlaechenSteuerung::Geste::form;
                t.formStart_ = t.formEnde_ = start;
            } else {
                t.geste_ = TafelFlaechenSteuerung::Geste::rahmen;
                t.rahmenStart_ = t.rahmenEnde_ = start;
                // Shift is remembered from the start of the frame; letting go of the key later
                // does not change whether the hits are added.
                t.rahmenDazu_ = umschalt;
                if (!umschalt) t.auswahlIds_.clear();
                t.editorSchliessen();
                t.auswahlLeisteBauen();
            }
        }
    }
    t.letzterSchirm_ = sp;
    const QPointF w = t.welt(sp);
    switch (t.geste_) {
    case TafelFlaechenSteuerung::Geste::schieben:
    case TafelFlaechenSteuerung::Geste::mausSchieben:
        // The camera offset counts screen points, so the step goes in undivided. The board
        // distances below are divided by the zoom: at zoom 2 a step of 30 points pans by 30 but
        // moves a card by 15.
        t.setKamera(t.versatz_ + delta, t.zoom_);
        return;
    case TafelFlaechenSteuerung::Geste::verschieben:
        t.zugVersatz_ += delta / t.zoom_;
        // The snap is worked out anew from the grown raw offset, so corrections do not pile up
        // from move to move.
        t.fangBerechnen();
        break;
    case TafelFlaechenSteuerung::Geste::groesse:
        *t.groesseNeu_ += QSizeF(delta.x(), delta.y()) / t.zoom_;
        break;
    case TafelFlaechenSteuerung::Geste::verbinden: t.verbindenPunkt_ += delta / t.zoom_; break;
    case TafelFlaechenSteuerung::Geste::strich:
        // Shift keeps just the start and the pointer, which makes the stroke a straight line and
        // drops the points between. Freehand, a point is added only 1.5 screen points or more from
        // the last one: at zoom 2 a way of 0.5 board units is 1 point and is skipped.
        if (umschalt) t.strich_ = {t.strich_.first(), w};
        else if (QLineF(w, t.strich_.last()).length() * t.zoom_ >= 1.5) t.strich_ << w;
        break;
    case TafelFlaechenSteuerung::Geste::form: t.formEnde_ = w; break;
    case TafelFlaechenSteuerung::Geste::rahmen: t.rahmenEnde_ = w; break;
    default: break;
    }
    update();
}

// Completes the gesture or, if the pointer hardly moved, carries out the tap. geste_ is read and
// cleared first, so the functions called below find no gesture running.
void TafelFlaeche::mouseReleaseEvent(QMouseEvent* ev) {
    TafelFlaechenSteuerung& t = *t_;
    const TafelFlaechenSteuerung::Geste geste = t.geste_;
    t.geste_ = TafelFlaechenSteuerung::Geste::keine;
    if (geste == TafelFlaechenSteuerung::Geste::lebend) {
        if (t.lebendAktiv())
            if (const TafelElement* e = t.elementMit(*t.lebendAktiv())) t.lebendMaus(ev, *e, t.welt(ev->position()));
        return;
    }
    const bool umschalt = ev->modifiers() & Qt::ShiftModifier;
    if (geste == TafelFlaechenSteuerung::Geste::schieben) setCursor(t.leertaste_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // Resizing and connecting go to the switch even without a move, because the press has already
    // filled their state and it must be cleared there.
    if (!t.gesteBewegt_ && geste != TafelFlaechenSteuerung::Geste::groesse && geste != TafelFlaechenSteuerung::Geste::verbinden) {
        // A tap.
        if (ev->button() != Qt::LeftButton || t.leertaste_) return;
        const QPointF w = t.welt(ev->position());
        if (t.gesteElement_) {
            // Only the id was kept since the press, so the card is looked up again and may be
            // gone.
            if (const TafelElement* e = t.elementMit(*t.gesteElement_)) t.elementGetippt(*e, umschalt);
            return;
        }
        if (t.werkzeug_ == TafelWerkzeug::notiz) {
            TafelElement e(t.gewerk(), QStringLiteral("notiz"));
            // The note opens around the pointer: a tap at (500, 300) places it from (410, 280) to
            // (600, 430).
            e.x = w.x() - 90, e.y = w.y() - 20, e.b = 190, e.h = 150;
            e.farbe = t.farbeNeu_;
            t.neu(e, true);
        } else if (t.werkzeug_ == TafelWerkzeug::text) {
            TafelElement e(t.gewerk(), QStringLiteral("text"));
            e.x = w.x(), e.y = w.y() - 20, e.b = 260, e.h = 48;
            e.farbe = t.farbeNeu_ == 0xFFF2D46B ? 0xFFE8EAF0 : t.farbeNeu_;
            t.neu(e, true);
        } else if (t.werkzeug_ == TafelWerkzeug::auswahl) {
            // karteBei leaves connectors out, so a tap on one arrives here as a tap beside all
            // cards. Shift adds it to the selection; on empty ground Shift leaves the selection
            // alone.
            if (const auto v = t.verbinderBei(w)) {
                if (!umschalt) t.auswahlIds_.clear();
                t.auswahlIds_.insert(*v);
                t.editorSchliessen();
            } else if (!umschalt) {
                t.auswahlIds_.clear();
                t.editorSchliessen();
            }
            t.auswahlLeisteBauen();
            update();
        }
        return;
    }
    switch (geste) {
    case TafelFlaechenSteuerung::Geste::verschieben: {
        // Raw way and snap together give the distance, the same one for every card, so the
        // selection keeps its arrangement.
        const QPointF d = t.zugVersatz_ + t.fang_;
        QSet<QString> ids;
        for (const TafelElement* e : t.gewaehlte())
            if (!e->gesperrt) ids.insert(e->id);
        // The drag state is emptied before the positions are stored; d and ids carry what the
        // change still needs.
        t.zugVersatz_ = t.fang_ = {};
        t.hilfslinien_.clear();
        // A drag that ends where it began stores nothing. The cards are changed in one call, not
        // one by one.
        if (!d.isNull() && !ids.isEmpty())
            AppStateTafelOps::tafelAendernAlle(t.state(), ids, [d](TafelElement& e) {
                e.x += d.x();
                e.y += d.y();
            });
        break;
    }
    case TafelFlaechenSteuerung::Geste::groesse: {
        const QString id = *t.groesseId_;
        // Both values are copied out before the optionals are reset. The raw size may have become
        // tiny or negative, as the moves add to it without a limit.
        const QSizeF roh = *t.groesseNeu_;
        t.groesseId_.reset();
        t.groesseNeu_.reset();
        if (const TafelElement* e = t.elementMit(id)) {
            // Limits apply only here, together with the fixed proportion some cards have, so the
            // pointer's way during the drag stays unfalsified.
            const QSizeF g = tafelBegrenzt(*e, roh, t.festesVerhaeltnis(*e));
            AppStateTafelOps::tafelAendern(t.state(), id, [g](TafelElement& x) {
                x.b = g.width();
                x.h = g.height();
            });
        }
        break;
    }
    case TafelFlaechenSteuerung::Geste::verbinden: t.verbindenFertig(); break;
    case TafelFlaechenSteuerung::Geste::strich: {
        // The stroke is taken out and emptied in one step. A single point gives no line and is
        // dropped.
        const QList<QPointF> punkte = std::exchange(t.strich_, {});
        if (punkte.size() >= 2) t.neu(tafelZeichnungAus(t.gewerk(), punkte, t.farbeNeu_, t.staerke_));
        break;
    }
    case TafelFlaechenSteuerung::Geste::form: {
        const QPointF a = *t.formStart_, b = *t.formEnde_;
        t.formStart_.reset();
        t.formEnde_.reset();
        // The least length is measured on the screen: 6 points, which at zoom 0.5 are 12 board
        // units. Anything shorter counts as a slip and leaves no shape.
        if (QLineF(a, b).length() * t.zoom_ >= 6)
            t.neu(tafelFormAus(t.gewerk(), tafelWerkzeugArt(t.werkzeug_), a, b, t.farbeNeu_, t.staerke_));
        break;
    }
    case TafelFlaechenSteuerung::Geste::rahmen: {
        // The frame may be pulled up or to the left. From (300, 200) to (100, 50) it becomes a box
        // at (100, 50) of 200 by 150, which the comparisons below depend on.
        const QRectF r = QRectF(*t.rahmenStart_, *t.rahmenEnde_).normalized();
        t.rahmenStart_.reset();
        t.rahmenEnde_.reset();
        // A partial overlap is enough, mere contact is not: a frame ending at x 200 misses a card
        // that begins at 200. Locked cards are not caught, but with Shift the earlier selection
        // stays whole.
        QSet<QString> treffer = t.rahmenDazu_ ? t.auswahlIds_ : QSet<QString>{};
        for (const TafelElement* e : t.elemente())
            if (!e->gesperrt && r.right() > e->x && r.left() < e->x + e->b && r.bottom() > e->y &&
                r.top() < e->y + e->h)
                treffer.insert(e->id);
        t.auswahlIds_ = treffer;
        t.auswahlLeisteBauen();
        break;
    }
    default: break;
    }
    update();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so the gesture
// fields still hold the first press.
void TafelFlaeche::mouseDoubleClickEvent(QMouseEvent* ev) {
    TafelFlaechenSteuerung& t = *t_;
    if (t.werkzeug_ != TafelWerkzeug::auswahl) return;
    const TafelElement* e = karteBei(t.welt(ev->position()));
    if (!e) {
        // A double click on a connector's line opens its label.
        if (const auto v = t.verbinderBei(t.welt(ev->position()))) t.bearbeiten(*v);
        return;
    }
    if (e->art == u"datei" || e->art == u"bild" || e->art == u"pdf") return t.oeffnen(e->datei);
    if (e->art == u"verweis") return t.verweisOeffnen(e->id);
    if (hatText(e->art) || e->art == u"rechteck" || e->art == u"ellipse" || e->art == u"theaterform" ||
        e->art == u"bereich")
        t.bearbeiten(e->id);
}

// Asks karteBei first, so a body covered by another card gets no hover, wheel or tooltip.
const TafelElement* TafelFlaeche::lebendBei(QPointF w) const {
    const TafelElement* e = karteBei(w);
    if (!e || (e->art != u"modul" && e->art != u"fachplan" && e->art != u"kosten")) return nullptr;
    const QRectF k = kastenJetzt(*e);
    return TafelFlaechenSteuerung::lebendFlaeche(*e, k.size()).contains(w - k.topLeft()) ? e : nullptr;
}

// The wheel goes first to a working body, unless Control or Meta asks for zoom. If lebendRad
// declines, the board itself pans.
void TafelFlaeche::wheelEvent(QWheelEvent* ev) {
    TafelFlaechenSteuerung& t = *t_;
    // Over a card's working body the wheel scrolls the body while it can.
    if (!(ev->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        if (const TafelElement* e = lebendBei(t.welt(ev->position())); e && t.lebendRad(ev, *e, t.welt(ev->position()))) {
            ev->accept();
            return;
        }
    // Trackpads report pixels, plain wheels eighths of a degree. A usual notch of 120 is 15
    // degrees and becomes 37.5 points.
    const QPointF d = ev->pixelDelta().isNull() ? QPointF(ev->angleDelta()) / 8.0 * 2.5 : QPointF(ev->pixelDelta());
    // The exponential makes equal steps multiply the zoom equally: a notch of 37.5 gives
    // exp(0.125), about 1.13, and the notch back divides by the same factor.
    if (ev->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        // Qt's delta is positive away from the user; the zoom grows as the content comes nearer.
        t.zoomAuf(ev->position(), t.zoom_ * std::exp(d.y() / 300.0));
    } else {
        QPointF pan(-d.x(), -d.y());
        // Shift turns a vertical wheel sideways, but only if the delta has no horizontal part of
        // its own.
        if ((ev->modifiers() & Qt::ShiftModifier) && d.x() == 0) pan = QPointF(-d.y(), 0);
        t.setKamera(t.versatz_ - pan, t.zoom_);
    }
    ev->accept();
}

// Takes touch, tooltips and trackpad gestures, which have no handler of their own in QWidget; the
// remaining events go on to the base class.
bool TafelFlaeche::event(QEvent* e) {
    if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd ||
        e->type() == QEvent::TouchCancel) {
        auto* te = static_cast<QTouchEvent*>(e);
        TafelFlaechenSteuerung& t = *t_;
        for (const QEventPoint& punkt : te->points()) {
            const int id = punkt.id();
            if (punkt.state() == QEventPoint::Pressed) {
                // The flag is cleared only by the first finger of a new touch, so it still holds
                // after one of two fingers has been lifted.
                if (t.finger_.isEmpty()) t.zweiFinger_ = false;
                t.finger_.insert(id, punkt.position());
                if (t.finger_.size() == 2) {
                    // Two fingers: every interaction in progress is dropped.
                    t.zweiFinger_ = true;
                    const QList<QPointF> f = t.finger_.values();
                    // The distance becomes a divisor below; the floor of 1 keeps two fingers on
                    // the same spot from dividing by zero.
                    t.fingerAbstand_ = std::max(1.0, QLineF(f[0], f[1]).length());
                    t.fingerZoom_ = t.zoom_;
                    // With the gesture gone and its points cleared, a later release has no stroke,
                    // shape or frame left to store.
                    t.geste_ = TafelFlaechenSteuerung::Geste::keine;
                    t.strich_.clear();
                    t.formStart_.reset();
                    t.formEnde_.reset();
                    t.rahmenStart_.reset();
                    t.rahmenEnde_.reset();
                    t.zugVersatz_ = t.fang_ = {};
                    t.hilfslinien_.clear();
                }
            } else if (punkt.state() == QEventPoint::Released) {
                t.finger_.remove(id);
            } else if (t.finger_.contains(id)) {
                if (t.finger_.size() == 2) {
                    // The old middle must be taken before the new position goes in. Each finger's
                    // step of 10 points shifts the middle by 5, so two fingers moving together pan
                    // by 10.
                    const QList<QPointF> alt = t.finger_.values();
                    const QPointF altMitte = (alt[0] + alt[1]) / 2;
                    t.finger_.insert(id, punkt.position());
                    const QList<QPointF> neu = t.finger_.values();
                    const QPointF m = (neu[0] + neu[1]) / 2;
                    t.setKamera(t.versatz_ + (m - altMitte), t.zoom_);
                    // The zoom is reckoned from the start of the pinch, not from the last step, so
                    // rounding does not build up. Fingers spread from 100 to 150 points turn a
                    // zoom of 2 into 3.
                    t.zoomAuf(m, t.fingerZoom_ * std::max(1.0, QLineF(neu[0], neu[1]).length()) / t.fingerAbstand_);
                } else {
                    t.finger_.insert(id, punkt.position());
                }
            }
        }
        // A cancelled touch need not report its fingers as released; left in the map they would
        // count towards the next touch.
        if (e->type() == QEvent::TouchCancel) t.finger_.clear();
        e->accept();
        // Accepting the touch makes Qt keep sending its updates and not replay it as mouse events,
        // which would start a gesture of the mouse as well.
        return true;
    }
    if (e->type() == QEvent::ToolTip) {
        // The lock badge says what it means.
        auto* he = static_cast<QHelpEvent*>(e);
        if (const TafelElement* k = karteBei(t_->welt(he->pos())); k && k->gesperrt && schlossBei(*k, he->pos())) {
            const AppLocalizations& l = AppLocalizations::of(this);
            QToolTip::showText(he->globalPos(), l.waehle(QStringLiteral("Festgehalten"), QStringLiteral("Locked")), this);
            return true;
        }
        if (const TafelElement* k = karteBei(t_->welt(he->pos())); k && k->art == u"pdf" &&
            pdfKarteOeffnen(kastenJetzt(*k).size()).contains(t_->welt(he->pos()) - kastenJetzt(*k).topLeft())) {
            const AppLocalizations& l = AppLocalizations::of(this);
            QToolTip::showText(he->globalPos(), l.waehle(QStringLiteral("Öffnen"), QStringLiteral("Open")), this);
            return true;
        }
        // Over a working body the body's widgets say theirs.
        if (const TafelElement* k = lebendBei(t_->welt(he->pos()))) {
            QPointF innen;
            // The position comes back in the coordinates of the child's window, so it is mapped
            // down to the child before the event is passed on.
            if (QWidget* kind = t_->lebendKindBei(*k, t_->welt(he->pos()), &innen)) {
                QHelpEvent weiter(QEvent::ToolTip, kind->mapFrom(kind->window(), innen.toPoint()), he->globalPos());
                QCoreApplication::sendEvent(kind, &weiter);
                // A widget without a tooltip ignores the event, and the search ends below with the
                // old tip hidden.
                if (weiter.isAccepted()) return true;
            }
        }
        QToolTip::hideText();
        return QWidget::event(e);
    }
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        TafelFlaechenSteuerung& t = *t_;
        // A pinch zooms from the zoom at the gesture's start by the scale gathered since.
        if (g->gestureType() == Qt::BeginNativeGesture) {
            t.trackpadZoom_ = t.zoom_;
            t.trackpadSkala_ = 1;
        } else if (g->gestureType() == Qt::ZoomNativeGesture) {
            // Each event brings only its own change. Two of 0.1 make 1.1 * 1.1 = 1.21, so a start
            // zoom of 2 becomes 2.42.
            t.trackpadSkala_ *= 1 + g->value();
            if (t.trackpadSkala_ != 1) t.zoomAuf(g->position(), t.trackpadZoom_ * t.trackpadSkala_);
        }
        else if (g->gestureType() == Qt::PanNativeGesture)
            t.setKamera(t.versatz_ + g->delta(), t.zoom_);
        return true;
    }
    return QWidget::event(e);
}

}  // namespace kulisso
