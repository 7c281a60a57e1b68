// The pointer on the prompt-book column: press, drag and release by the chosen tool or on
// marks, labels and notes, and a drag given up; mouse, tablet and touch handed to them;
// marks dropped from the sidebar; a dragged group, point or label moved, and the view
// scrolled at its edge.

#include "screens/textbook/seiten_spalte.h"

#include "screens/textbook/seiten_spalte_intern.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/textbook_basis.h"
#include "screens/textbook/textbook_dialogs.h"
#include "utils/regiebuch/markierungen.h"
#include "utils/regiebuch/stift.h"
#include "views/dialoge/hinweise.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Positions are kept as fractions of the page, 0 to 1 from its left and top. A point beside the
// page goes to the nearest edge: (1.2, 0.4) becomes (1.0, 0.4).
QPointF spKlemmen(QPointF p) { return {std::clamp(p.x(), 0.0, 1.0), std::clamp(p.y(), 0.0, 1.0)}; }

}  // namespace

// ---- Pointer ---------------------------------------------------------------------

void SeitenSpalte::druecken(QPointF pos, Qt::KeyboardModifiers mod, bool radiererSpitze) {
    // The tests below run in order of precedence and the first one that claims the press returns:
    // margin column, eraser, pen, delete buttons, strikes, highlights, highlighter, entrance and
    // exit, notes, marks, and last a plain tap. Moving a test changes what wins where things
    // overlap. A press outside the rows leaves the drag state untouched.
    const auto zeile = zeileBei(pos.y());
    if (!zeile) return;
    const int i = *zeile;
    // Set before any branch can start a drag, because ziehen measures from these values and
    // loslassen uses them to tell a tap from a move. The page stays the one pressed until release,
    // even when the pointer wanders onto another.
    zugSeite_ = i;
    zugStartPos_ = pos;
    zugStart_ = zugJetzt_ = spKlemmen(bruchAuf(i, pos));
    // The margin column's head and notes answer whatever tool is chosen.
    if (randGedrueckt(i, pos)) {
        update();
        return;
    }
    const QString w = screen_.werkzeug();
    // The pen's eraser end erases whatever tool is chosen; the pen tool erases only when switched
    // to it.
    if (radiererSpitze || (w == QLatin1String("stift") && screen_.radierer())) {
        // The first strokes are erased at the press already, so a tap is enough; loslassen has no
        // case of its own for this drag.
        zug_ = Zug::Radieren;
        radierenBis(i, zugStart_);
        return;
    }
    if (w == QLatin1String("stift")) {
        zug_ = Zug::Stift;
        screen_.entwurf().beginne(i, 0, zugStart_);
        return;
    }
    // A delete button of a strike or highlight under the mouse.
    if (const Production* p = state_.currentProduction()) {
        // The list holds copies of the two ids. That is why id is still valid below, after both
        // members have been cleared.
        for (const QString& id : {hoverStrich_, hoverHighlight_}) {
            const auto knopf = id.isEmpty() ? std::nullopt : loeschKnopfVon(id);
            if (!knopf || !knopf->contains(pos)) continue;
            // Decided before the members are cleared; afterwards the comparison with hoverStrich_
            // would no longer tell the two kinds apart.
            const bool strich = id == hoverStrich_;
            hoverStrich_.clear();
            hoverHighlight_.clear();
            if (strich) AppStateTextbookOps::removeTextbookStrike(state_, id);
            else AppStateTextbookOps::removeTextbookHighlight(state_, id);
            update();
            return;
        }
        // A strike's end handle or its line takes the drag: no new strike starts there.
        const QRectF r = seitenRechteck(i);
        // (The entrance and exit tools cover the page: their taps place.)
        const bool rollenWerkzeug = w == QLatin1String("auftritt") || w == QLatin1String("abgang");
        if (w != QLatin1String("stift") && !rollenWerkzeug && pointOnExistingStrike(p->textbookStrikes, i, r.size(), zugStart_)) {
            // Distances are measured in pixels, since a fraction of the width and the same
            // fraction of the height differ in length. On a page of 600 by 800, the press (0.5,
            // 0.25) becomes (300, 200).
            const QPointF px(zugStart_.x() * r.width(), zugStart_.y() * r.height());
            for (const TextbookStrike& st : p->textbookStrikes) {
                if (st.page != i) continue;
                const QPointF a(st.x1 * r.width(), st.y1 * r.height()), b(st.x2 * r.width(), st.y2 * r.height());
                // The ends are asked before the line, as they lie on it too. With a strike from
                // (100, 100) to (300, 100), a press at (115, 100) is 15 from the start and takes
                // that end; at (130, 100) it is 30 away but on the line, so the whole strike
                // moves.
                if (QLineF(px, a).length() < 20) zug_ = Zug::StrichAnfang;
                else if (QLineF(px, b).length() < 20) zug_ = Zug::StrichEnde;
                else if (distToSegment(px, a, b) < 14) zug_ = Zug::StrichSchieben;
                else continue;
                // The drag works on a copy. The stored strike stays as it is until loslassen
                // writes the copy back by id.
                zugStrich_ = st;
                return;
            }
        }
        if (w == QLatin1String("strike")) {
            zug_ = Zug::Strich;
            return;
        }
        // A press inside a highlight moves it (highlighter or no tool).
        if (w == QLatin1String("none") || screen_.textmarker()) {
            // A mark's handle or a label field lying over a highlight goes first: the highlight is
            // then not picked up, and without a tool the press reaches the test for marks further
            // down.
            bool aufMarke = false;
            for (const Gruppe& g : gruppenDerSeite(i)) aufMarke = aufMarke || g.griff.contains(pos);
            if (!aufMarke && !feldBei(pos))
                for (const TextbookHighlight& h : p->textbookHighlights)
                    if (h.page == i && zugStart_.x() >= h.x && zugStart_.x() <= h.x + h.w && zugStart_.y() >= h.y && zugStart_.y() <= h.y + h.h) {
                        zug_ = Zug::MarkerSchieben;
                        zugHighlight_ = h;
                        return;
                    }
        }
    }
    // Only reached while no production is open; with one, the same test inside the block above has
    // already returned.
    if (w == QLatin1String("strike")) {
        zug_ = Zug::Strich;
        return;
    }
    if (screen_.textmarker()) {
        zug_ = Zug::Marker;
        // The stroke starts with the pressed point, so the first move already makes the two points
        // that loslassen asks for.
        pinsel_ = {zugStart_};
        return;
    }
    // The entrance and exit tools take every tap on the page themselves.
    if (w == QLatin1String("auftritt") || w == QLatin1String("abgang")) {
        // A press beside the page starts nothing with these tools, and the return keeps it from
        // picking up a mark or note there.
        if (seitenRechteck(i).contains(pos)) zug_ = Zug::Tippen;
        return;
    }
    if (hoverKnopfGedrueckt(pos)) return;
    // A margin note: its arrow tip or its card is dragged.
    if (const Production* p = state_.currentProduction(); p && istNah(i)) {
        for (const TextbookNote& n : p->textbookNotes) {
            if (n.page != i) continue;
            if (const auto spitze = pfeilSpitze(n.id); spitze && QLineF(*spitze, pos).length() <= 10) {
                zug_ = Zug::Pfeil;
                // Two copies: one follows the pointer, the other keeps the note as it was at the
                // press, so that a move can be reckoned from there.
                zugNotiz_ = zugNotizStart_ = n;
                return;
            }
        }
    }
    if (istNah(i))
        for (const Gruppe& g : gruppenDerSeite(i))
            if (g.griff.contains(pos) || g.schild.contains(pos) || (feldBei(pos) && feldBei(pos)->gemalt->g.marken.first().id == g.marken.first().id)) {
                zug_ = Zug::Marke;
                // The first mark's id stands for the group on a tap, where loslassen checks that
                // this mark still exists. The group itself is a copy that takes the dragged
                // positions until release.
                zugMarke_ = g.marken.first().id;
                zugGruppe_ = g.marken;
                // Shift: on the point handle only the point moves, on the label block
                // only the label (its offset from the point).
                nurPunkt_ = mod.testFlag(Qt::ShiftModifier) && g.griff.contains(pos);
                // With Shift, a press on the label or on one of its fields moves the label alone;
                // the handle wins where both lie under the pointer.
                nurSchild_ = mod.testFlag(Qt::ShiftModifier) && !nurPunkt_;
                // On the handle the point follows the pointer; on a label the label does
                // (only its height counts).
                zugMitX_ = g.griff.contains(pos);
                // A long press on a single mark of the free layout asks to delete it.
                if (!screen_.aussen() && g.marken.size() == 1) langDruck_->start();
                // Dragged by its label, the point must stay off the pointer by the label's offset,
                // otherwise the group would jump at the first move. On the handle the point goes
                // right under the pointer, so nothing is subtracted.
                zugVersatz_ = zugMitX_ ? 0.0 : g.marken.first().schildDy;
                laufVersatz_ = g.marken.first().schildDy;
                // The label's own height on the page, point plus offset, held fixed while only the
                // point moves. A point at 0.40 with offset 0.10 gives 0.50.
                schildStart_ = std::clamp(g.marken.first().y + g.marken.first().schildDy, 0.0, 1.0);
                return;
            }
    // Only a tap on the page itself places something; the columns beside it do not.
    if (seitenRechteck(i).contains(pos)) zug_ = Zug::Tippen;
}

void SeitenSpalte::ziehen(QPointF pos) {
    // Moves also arrive when the press started no drag, for instance after a delete button; they
    // end here.
    if (zug_ == Zug::Keiner) return;
    // The previous position is kept for the drags that work in steps. Both positions are clamped
    // to the page, so a pointer moving on outside it adds no further step in that direction.
    const QPointF alt = zugJetzt_;
    zugJetzt_ = spKlemmen(bruchAuf(zugSeite_, pos));
    switch (zug_) {
    case Zug::Stift: screen_.entwurf().weiter(0, zugJetzt_); break;
    case Zug::Marker:
        pinsel_.append(zugJetzt_);
        // Only the page is repainted, with 4 pixels around it for what the brush paints over the
        // edge.
        update(seitenRechteck(zugSeite_).toAlignedRect().adjusted(-4, -4, 4, 4));
        break;
    case Zug::StrichAnfang:
    case Zug::StrichEnde:
        if (zugStrich_) {
            (zug_ == Zug::StrichAnfang ? zugStrich_->x1 : zugStrich_->x2) = zugJetzt_.x();
            (zug_ == Zug::StrichAnfang ? zugStrich_->y1 : zugStrich_->y2) = zugJetzt_.y();
            update();
        }
        break;
    case Zug::StrichSchieben:
        if (zugStrich_) {
            // The same step goes to both ends: from (0.30, 0.40) to (0.32, 0.40) each x grows by
            // 0.02 and the heights stay.
            const QPointF d = zugJetzt_ - alt;
            zugStrich_->x1 = std::clamp(zugStrich_->x1 + d.x(), 0.0, 1.0);
            zugStrich_->x2 = std::clamp(zugStrich_->x2 + d.x(), 0.0, 1.0);
            zugStrich_->y1 = std::clamp(zugStrich_->y1 + d.y(), 0.0, 1.0);
            zugStrich_->y2 = std::clamp(zugStrich_->y2 + d.y(), 0.0, 1.0);
            update();
        }
        break;
    case Zug::MarkerSchieben:
        if (zugHighlight_) {
            const QPointF d = zugJetzt_ - alt;
            // The limit is the page less the highlight's own size, so its far edge stays on the
            // page: with a width of 0.3, x ends at 0.7. The inner max keeps the upper bound from
            // falling below the lower one, which std::clamp does not allow.
            zugHighlight_->x = std::clamp(zugHighlight_->x + d.x(), 0.0, std::max(0.0, 1 - zugHighlight_->w));
            zugHighlight_->y = std::clamp(zugHighlight_->y + d.y(), 0.0, std::max(0.0, 1 - zugHighlight_->h));
            update();
        }
        break;
    case Zug::Notiz:
        if (zugNotiz_) {
            // By the pointer's move in points: the grip lies beside the page, where
            // the page fraction is clamped.
            const QRectF r = seitenRechteck(int(zugNotiz_->page));
            // A page without height would make the division below meaningless; the note then keeps
            // its place.
            if (r.height() > 0) {
                // Reckoned from the place at the press, not step by step, so nothing adds up. On a
                // page 800 high, a note at 0.25 pulled 200 down comes to 0.25 + 0.25 = 0.5.
                zugNotiz_->y = std::clamp(zugNotizStart_->y + (pos.y() - zugStartPos_.y()) / r.height(), 0.0, 1.0);
                zugNotiz_->arrowY = zugNotiz_->y;
            }
            update();
        }
        break;
    case Zug::Pfeil:
        if (zugNotiz_) {
            // Dragging the tip fixes an arrow target of the note's own, stored with the release.
            zugNotiz_->hasArrow = true;
            zugNotiz_->arrowX = zugJetzt_.x();
            zugNotiz_->arrowY = zugJetzt_.y();
            zugNotiz_->y = zugNotiz_->arrowY;  // the note follows its arrow
            update();
        }
        break;
    case Zug::Radieren: radierenBis(zugSeite_, zugJetzt_); break;
    case Zug::Marke: {
        const QPointF d = zugJetzt_ - alt;
        if (nurSchild_) {
            // The label takes the step in height, while the pointer position serves only for
            // scrolling at the edge.
            _schildVersetzen(pos, d.y());
            gemaltCache_.clear();
            update();
            break;
        }
        if (nurPunkt_) {
            _punktVersetzen(pos);
        } else {
            _dragMarkerToGlobal(pos, zugMitX_, zugVersatz_);
        }
        // The group may have crossed to another page, so the cache is emptied for all pages and
        // not just for the one pressed; otherwise the repaint could show the old place.
        gemaltCache_.clear();
        update();
        break;
    }
    default: update(seitenRechteck(zugSeite_).toAlignedRect().adjusted(-4, -4, 4, 4));
    }
}

void SeitenSpalte::loslassen(QPointF pos) {
    // The timer for the long press may still be running from druecken; a release ends it, or it
    // could fire after the drag is over.
    langDruck_->stop();
    // The release point counts as a last move. This must come before zug_ is cleared, because
    // ziehen does nothing without a drag.
    ziehen(pos);
    const Zug zug = zug_;
    // Cleared before anything is written or a dialog opened, so whatever comes back into the
    // column from there finds no drag running.
    zug_ = Zug::Keiner;
    const int i = zugSeite_;
    // Up to 4 pixels, across and down added together, still count as a tap: 2 and 2 is a tap, 3
    // and 2 is a move.
    const bool bewegt = (pos - zugStartPos_).manhattanLength() > 4;
    switch (zug) {
    case Zug::Stift: {
        // The draft is ended in any case, even when it yields no points and nothing is stored.
        const QList<QPointF> punkte = screen_.entwurf().ende();
        const QRectF r = seitenRechteck(i);
        if (punkte.isEmpty()) break;
        TextbookZeichnung z;
        z.page = i;
        z.farbe = screen_.stiftFarbe();
        z.staerke = screen_.stiftStaerke();
        // The points are fractions, so the simplifying gets the page's height over its width: 800
        // by 600 gives about 1.33. A page without width counts as square, which avoids the
        // division by zero.
        z.punkte = alsPunkte(strichVereinfachen(punkte, r.width() > 0 ? r.height() / r.width() : 1));
        AppStateTextbookOps::addTextbookZeichnung(state_, z);
        break;
    }
    case Zug::Strich:
        if (bewegt) {
            TextbookStrike s;
            s.page = i;
            s.x1 = zugStart_.x();
            s.y1 = zugStart_.y();
            s.x2 = zugJetzt_.x();
            s.y2 = zugJetzt_.y();
            AppStateTextbookOps::addTextbookStrike(state_, s);
        }
        break;
    case Zug::Marker: {
        const QList<QPointF> punkte = pinsel_;
        pinsel_.clear();
        // A click also leaves two points, the press and the release, so the count alone would not
        // tell it from a stroke; the moved test does.
        if (bewegt && punkte.size() >= 2) {
            // One stroke can turn into several rectangles, and each is stored as a highlight of
            // its own.
            for (const TextbookHighlight& h : pinselRechtecke(punkte, screen_.hlGroesse(), i, screen_.hlFarbe()))
                AppStateTextbookOps::addTextbookHighlight(state_, h);
        } else if (!bewegt && (screen_.werkzeug() == QLatin1String("auftritt") || screen_.werkzeug() == QLatin1String("abgang"))) {
            // With an entrance or exit tool a click still places; only a drag highlights.
            tippen(i, zugStart_, pos);
        }
        break;
    }
    case Zug::StrichAnfang:
    case Zug::StrichEnde:
    case Zug::StrichSchieben:
    case Zug::MarkerSchieben: {
        // Taken over and reset first, so the column no longer holds a dragged copy by the time
        // persistAndNotify runs.
        const std::optional<TextbookStrike> strich = zugStrich_;
        const std::optional<TextbookHighlight> highlight = zugHighlight_;
        zugStrich_.reset();
        zugHighlight_.reset();
        // Written into the stored object of that id, if it still exists.
        if (bewegt)
            if (Production* p = state_.currentProduction()) {
                // The objects are changed in place, so nothing is saved or announced until the
                // flag says that an id was found. If the object was deleted during the drag, the
                // release has no effect on the data.
                bool geaendert = false;
                if (strich)
                    for (TextbookStrike& st : p->textbookStrikes)
                        if (st.id == strich->id) {
                            st = *strich;
                            geaendert = true;
                        }
                if (highlight)
                    for (TextbookHighlight& h : p->textbookHighlights)
                        if (h.id == highlight->id) {
                            h = *highlight;
                            geaendert = true;
                        }
                if (geaendert) state_.persistAndNotify();
            }
        update();
        break;
    }
    case Zug::Marke: {
        const QList<TextbookMarker> gruppe = zugGruppe_;
        const QString id = zugMarke_;
        zugMarke_.clear();
        zugGruppe_.clear();
        gemaltCache_.remove(i);
        if (bewegt) {
            // The copies keep their ids and carry the page, point and label offset they got during
            // the drag.
            for (const TextbookMarker& m : gruppe) AppStateTextbookOps::addTextbookMarker(state_, m);
        } else if (const Production* p = state_.currentProduction()) {
            for (const TextbookMarker& m : p->textbookMarkers)
                if (m.id == id) {
                    // A tap on a mark goes on to tippen only while that mark still exists; the
                    // first match ends the loop, as tippen may change the list it runs over.
                    tippen(i, zugStart_, pos);
                    break;
                }
        }
        update();
        break;
    }
    case Zug::Notiz:
    case Zug::Pfeil: {
        const std::optional<TextbookNote> neu = zugNotiz_;
        zugNotiz_.reset();
        zugNotizStart_.reset();
        // Only into the note of that id, and only while it still exists.
        if (bewegt && neu)
            if (const Production* p = state_.currentProduction())
                for (const TextbookNote& n : p->textbookNotes)
                    if (n.id == neu->id) {
                        // Built from the stored note, with only the height and the arrow taken
                        // from the drag, so its other fields keep their current values. An
                        // unchanged note is not written, and the break leaves the list right after
                        // the write.
                        TextbookNote geschrieben = n;
                        geschrieben.y = neu->y;
                        geschrieben.hasArrow = neu->hasArrow;
                        geschrieben.arrowX = neu->arrowX;
                        geschrieben.arrowY = neu->arrowY;
                        if (!(geschrieben == n)) AppStateTextbookOps::addTextbookNote(state_, geschrieben);
                        break;
                    }
        update();
        break;
    }
    case Zug::Tippen:
        // A press that moved too far is dropped, so swiping over the page places nothing.
        if (!bewegt) tippen(i, zugStart_, pos);
        break;
    default: break;
    }
    update(seitenRechteck(i).toAlignedRect().adjusted(-4, -4, 4, 4));
}

void SeitenSpalte::zugAbbrechen() {
    langDruck_->stop();
    // Nothing was written while dragging: forgetting the drag puts everything back.
    if (zug_ == Zug::Stift) screen_.entwurf().ende();
    zug_ = Zug::Keiner;
    zugMarke_.clear();
    zugGruppe_.clear();
    // A note dragged without a release stands where it stood.
    zugNotiz_.reset();
    zugNotizStart_.reset();
    zugStrich_.reset();
    zugHighlight_.reset();
    pinsel_.clear();
    // Drops what was laid out with the dragged positions, so the repaint shows the stored ones.
    gemaltCache_.clear();
    update();
}

// Erasing writes while the drag is still going on, at the press and again at each move, unlike the
// other drags, which write on release.
void SeitenSpalte::radierenBis(int seite, QPointF bruch) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const QRectF r = seitenRechteck(seite);
    const double aspect = r.width() > 0 ? r.height() / r.width() : 1;
    QStringList weg;
    const QPointF von = zug_ == Zug::Radieren && zugJetzt_ != bruch ? zugJetzt_ : zugStart_;
    for (const TextbookZeichnung& z : p->textbookZeichnungen)
        if (z.page == seite && strichGetroffen(z, von, bruch, aspect, 0.01)) weg << z.id;
    // The ids are gathered first and removed in one call, so the list is not changed while the
    // loop runs over it, and a step that hits nothing writes nothing.
    if (!weg.isEmpty()) AppStateTextbookOps::removeTextbookZeichnungen(state_, weg);
}

void SeitenSpalte::tippen(int seite, QPointF bruch, QPointF pos) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const QString w = screen_.werkzeug();
    // Entrance and exit come before the test for nearness and before the marks: their tap places
    // even where a mark already lies under it.
    if (w == QLatin1String("auftritt")) return TextbookSections::placeRoleMarker(screen_, seite, bruch);
    if (w == QLatin1String("abgang")) return TextbookSections::abgangWaehlen(screen_, seite, bruch);
    if (!istNah(seite)) return;
    // A single field is more exact than its group, so it is asked first. A tap on the handle or
    // the label elsewhere takes the group's first field, or its first mark if it has no fields.
    if (const auto f = feldBei(pos)) return TextbookSections::badgeTippen(screen_, f->feld->marken);
    for (const Gemalt& gm : gemalt(seite))
        if (gm.g.griff.contains(pos) || gm.g.schild.contains(pos)) {
            if (!gm.felder.isEmpty()) TextbookSections::badgeTippen(screen_, gm.felder.first().marken);
            else TextbookSections::onMarkerTap(screen_, gm.g.marken.first());
            return;
        }
    // A free spot opens the dialog only with no tool and no highlighter chosen; with another tool
    // the tap ends without effect.
    if (w == QLatin1String("none") && !screen_.textmarker()) platzierDialog(seite, bruch);
}

void SeitenSpalte::platzierDialog(int seite, QPointF bruch) {
    if (!state_.currentProduction()) return;
    auto* d = new MarkerPlacementDialog(state_, seite, bruch.x(), bruch.y(),
                                        [this](const TextbookMarker& m) { AppStateTextbookOps::addTextbookMarker(state_, m); }, &screen_);
    // open() returns at once. The mark is stored later, from the callback, if the dialog delivers
    // one.
    d->open();
}

void SeitenSpalte::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    druecken(e->position(), e->modifiers(), false);
}
void SeitenSpalte::mouseMoveEvent(QMouseEvent* e) {
    // With the left button held the move belongs to the drag, so the hover state does not change
    // under it.
    if (e->buttons() & Qt::LeftButton) ziehen(e->position());
    else hoverPruefen(e->position());
}
void SeitenSpalte::mouseReleaseEvent(QMouseEvent* e) {
    // Presses that were answered at once, such as a delete button, leave no drag, and their
    // release is passed over.
    if (e->button() == Qt::LeftButton && zug_ != Zug::Keiner) loslassen(e->position());
}

void SeitenSpalte::tabletEvent(QTabletEvent* e) {
    const bool spitze = e->pointerType() == QPointingDevice::PointerType::Eraser;
    switch (e->type()) {
    case QEvent::TabletPress: druecken(e->position(), e->modifiers(), spitze); break;
    case QEvent::TabletMove: ziehen(e->position()); break;
    case QEvent::TabletRelease:
        if (zug_ != Zug::Keiner) loslassen(e->position());
        break;
    default: break;
    }
    // Qt turns a tablet event that is not accepted into a mouse event; the same stroke would then
    // arrive a second time through the mouse handlers.
    e->accept();
}

bool SeitenSpalte::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        // Without a point there is no position to work with, yet the event still counts as
        // handled.
        if (t->points().isEmpty()) return true;
        const QPointF pos = t->points().first().position();
        // Only the first finger in the list steers the drag. A TouchBegin has to be answered with
        // true, or Qt sends no updates for that touch.
        if (e->type() == QEvent::TouchBegin) druecken(pos, t->modifiers(), false);
        else if (e->type() == QEvent::TouchUpdate) ziehen(pos);
        else if (zug_ != Zug::Keiner) loslassen(pos);
        e->accept();
        return true;
    }
    case QEvent::ToolTip: {
        auto* h = static_cast<QHelpEvent*>(e);
        const QString text = tooltipBei(h->pos());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(h->globalPos(), text, this);
        return true;
    }
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
        // The system took the pointer away, so no release will follow; the drag is given up
        // instead of being written half done.
        zugAbbrechen();
        return true;
    default: return QWidget::event(e);
    }
}

void SeitenSpalte::dragEnterEvent(QDragEnterEvent* e) {
    // Qt sends moves and the drop only to a widget that accepted the entry, so foreign data is
    // turned away here.
    if (!ziehDatenLesen(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void SeitenSpalte::dragMoveEvent(QDragMoveEvent* e) {
    const auto z = zeileBei(e->position().y());
    // Repainted only when the row under the pointer changes, not at each of the many moves.
    // Between the rows the value is empty, which counts as a change too.
    if (ablageSeite_ != z) {
        ablageSeite_ = z;
        update();
    }
    e->acceptProposedAction();
}

void SeitenSpalte::dragLeaveEvent(QDragLeaveEvent*) {
    ablageSeite_.reset();
    update();
}

void SeitenSpalte::dropEvent(QDropEvent* e) {
    // After a drop no leave event comes, so the marked row is cleared here as well, and before the
    // early return.
    ablageSeite_.reset();
    update();
    const QMap<QString, QString> d = ziehDatenLesen(e->mimeData());
    const auto z = zeileBei(e->position().y());
    Production* p = state_.currentProduction();
    if (d.isEmpty() || !z || !p) return;
    const QPointF b = spKlemmen(bruchAuf(*z, e->position()));
    const QString typ = d.value(QStringLiteral("type"));
    e->acceptProposedAction();
    const int seite = *z;
    // Moving an existing mark asks first; the mark found now is the one moved.
    const auto fragen = [this, seite, b](const TextbookMarker& gefunden, const QString& titel, const QString& wer) {
        auto* d = new QDialog(&screen_);
        d->setObjectName(QStringLiteral("tb-verschieben"));
        // A new dialog is made for each question, so it deletes itself on closing; otherwise they
        // would pile up under the screen.
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setModal(true);
        d->setWindowTitle(titel);
        auto* l = new QVBoxLayout(d);
        auto* kopf = new QLabel(titel, d);
        kopf->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
        l->addWidget(kopf);
        // Pages are stored from 0 and shown from 1: a mark stored on page 3 is named as page 4.
        auto* text = new QLabel(tbText(this, wer + QStringLiteral(" hat bereits einen Marker auf Seite ") + QString::number(gefunden.page + 1) +
                                                 QStringLiteral(".\nAn die neue Stelle (Seite ") + QString::number(seite + 1) + QStringLiteral(") verschieben?"),
                                        wer + QStringLiteral(" already has a marker on page ") + QString::number(gefunden.page + 1) +
                                            QStringLiteral(".\nMove it to the new place (page ") + QString::number(seite + 1) + QStringLiteral(")?")),
                                d);
        text->setObjectName(QStringLiteral("tb-verschieben-text"));
        l->addWidget(text);
        auto* knoepfe = new QDialogButtonBox(d);
        knoepfe->addButton(tbText(this, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("tb-verschieben-abbrechen"));
        knoepfe->addButton(tbText(this, QStringLiteral("Verschieben"), QStringLiteral("Move")), QDialogButtonBox::AcceptRole)
            ->setObjectName(QStringLiteral("tb-verschieben-ja"));
        l->addWidget(knoepfe);
        connect(knoepfe, &QDialogButtonBox::rejected, d, &QDialog::reject);
        // The dialog belongs to the screen and can outlive this column, hence the guarded pointer
        // and the test before the write.
        QPointer<SeitenSpalte> self(this);
        connect(knoepfe, &QDialogButtonBox::accepted, d, [d, self, gefunden, seite, b] {
            d->accept();
            if (!self) return;
            // Same id, new page and point; the label offset and everything else of the mark go
            // along unchanged.
            TextbookMarker neu = gefunden;
            neu.page = seite;
            neu.x = b.x();
            neu.y = b.y();
            AppStateTextbookOps::addTextbookMarker(self->state_, neu);
        });
        d->open();
    };
    if (typ == QLatin1String("scene")) {
        const QString sceneId = d.value(QStringLiteral("sceneId"));
        // A scene gets one mark by dropping: if one is found, the question takes over and no
        // second mark is made.
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.type == QLatin1String("scene") && m.sceneId == sceneId) {
                const QString t = d.value(QStringLiteral("title"));
                return fragen(m, tbText(this, QStringLiteral("Szenen-Marker verschieben?"), QStringLiteral("Move scene marker?")),
                              tbText(this, QStringLiteral("„") + t + QStringLiteral("“"), QStringLiteral("“") + t + QStringLiteral("”")));
            }
        TextbookMarker m;
        m.type = QStringLiteral("scene");
        m.page = seite;
        m.x = b.x();
        m.y = b.y();
        m.sceneId = sceneId;
        m.label = d.value(QStringLiteral("title"));
        AppStateTextbookOps::addTextbookMarker(state_, m);
        return;
    }
    const QString cueId = d.value(QStringLiteral("cueId"));
    QString nummer = d.value(QStringLiteral("cueNum"));
    // The cue's current number goes before the one carried in the drag data, which remains the
    // fallback when the cue is not found.
    if (const auto ort = state_.findCue(cueId); ort && ort->cue) nummer = ort->cue->displayNum();
    for (const TextbookMarker& m : p->textbookMarkers) {
        // Marks without a cue have an empty id as well; without the second test, a drop lacking a
        // cue id would match one of them.
        if (m.cueId != cueId || cueId.isEmpty()) continue;
        if (m.page < 0) {
            // A mark kept in the list only goes onto the page without a question.
            TextbookMarker neu = m;
            neu.page = seite;
            neu.x = b.x();
            neu.y = b.y();
            AppStateTextbookOps::addTextbookMarker(state_, neu);
            return;
        }
        return fragen(m, tbText(this, QStringLiteral("Marker verschieben?"), QStringLiteral("Move marker?")), nummer);
    }
    // Asked only after the search for an existing mark, so a cue that already has one in the book
    // can still be moved. If no host for notices is found, the drop ends silently.
    if (state_.isCueInAudioMark(cueId) && !state_.isCueAnchored(cueId)) {
        if (HinweisHost* host = HinweisHost::von(this))
            host->zeigen(Hinweis{nummer + tbText(this, QStringLiteral(" liegt schon im Audio Mark, nur verankerte Cues dürfen zusätzlich ins Regiebuch."),
                                                 QStringLiteral(" is already in Audio Mark, only anchored cues may also go into the prompt book.")),
                                 3000, QStringLiteral("tb-cue-im-audio-mark")});
        return;
    }
    TextbookMarker m;
    m.type = QStringLiteral("cue");
    m.page = seite;
    m.x = b.x();
    m.y = b.y();
    m.sceneId = d.value(QStringLiteral("sceneId"));
    m.cueId = cueId;
    m.label = nummer;
    AppStateTextbookOps::addTextbookMarker(state_, m);
}
// Works with the raw pointer position, not with zugJetzt_, which is bound to the page of the
// press; that is how a group gets onto another page. Between two pages, or beside the page when
// dragged by the handle, no page matches and the group stays where it last was, while scrolling
// goes on.
void SeitenSpalte::_dragMarkerToGlobal(QPointF pos, bool mitX, double versatz) {
    for (int i = 0; i < oben_.size(); ++i) {
        const QRectF r = seitenRechteck(i);
        if (r.width() <= 0 || r.height() <= 0) continue;
        const bool drin = mitX ? (pos.x() >= r.left() && pos.x() < r.right() && pos.y() >= r.top() && pos.y() < r.bottom())
                               : (pos.y() >= r.top() && pos.y() <= r.bottom());
        if (!drin) continue;
        const double x = std::clamp((pos.x() - r.left()) / r.width(), 0.0, 1.0);
        // With the page's top at 1000, a height of 800, the pointer at 1400 and an offset of 0.1,
        // the point gets 0.5 - 0.1 = 0.4, and the label at 0.4 + 0.1 lies under the pointer.
        const double y = std::clamp((pos.y() - r.top()) / r.height() - versatz, 0.0, 1.0);
        // The whole group goes to the page under the pointer.
        for (TextbookMarker& m : zugGruppe_) {
            m.page = i;
            // All marks of the group share one height. Dragged by the label, x is left alone and
            // the point moves only up and down.
            m.y = y;
            if (mitX) m.x = x;
        }
        break;
    }
    _randScrollen(pos);
}

void SeitenSpalte::_punktVersetzen(QPointF pos) {
    // Moving the point alone keeps the group on its page: beyond the edge the point stops there,
    // and no other page is looked for.
    if (zugGruppe_.isEmpty()) return;
    const int seite = int(zugGruppe_.first().page);
    const QRectF r = seitenRechteck(seite);
    if (r.width() <= 0 || r.height() <= 0) return;
    const double x = std::clamp((pos.x() - r.left()) / r.width(), 0.0, 1.0);
    const double y = std::clamp((pos.y() - r.top()) / r.height(), 0.0, 1.0);
    // The label keeps the height it had; close to the point it snaps onto it.
    double d = schildStart_ - y;
    if (std::abs(d * r.height()) < 8) d = 0;
    for (TextbookMarker& m : zugGruppe_) {
        m.x = x;
        m.y = y;
        // With the label at 0.50 and the point drawn to 0.30, the offset becomes 0.20. On a page
        // 800 high, a point at 0.495 is 4 pixels off, less than 8, so the offset becomes 0.
        m.schildDy = d;
    }
    _randScrollen(pos);
}

void SeitenSpalte::_schildVersetzen(QPointF pos, double dy) {
    if (zugGruppe_.isEmpty()) return;
    const TextbookMarker& F = zugGruppe_.first();
    const QRectF r = seitenRechteck(int(F.page));
    if (r.height() <= 0) return;
    // The running offset keeps counting, so a label snapped onto its point can be pulled away again.
    laufVersatz_ = std::clamp(F.y + laufVersatz_ + dy, 0.0, 1.0) - F.y;
    // Only the written offset snaps. On a page 800 high, a running 0.005 is 4 pixels and is
    // written as 0; two more steps of 0.005 make 0.015, or 12 pixels, and the label comes free.
    // Counting from the written 0 instead, small steps would never get it off the point.
    const double d = std::abs(laufVersatz_ * r.height()) < 8 ? 0.0 : laufVersatz_;
    for (TextbookMarker& m : zugGruppe_) m.schildDy = d;
    _randScrollen(pos);
}

void SeitenSpalte::_randScrollen(QPointF pos) {
    QScrollArea* sa = screen_.ansicht();
    if (!sa) return;
    QScrollBar* bar = sa->verticalScrollBar();
    // mapTo needs the column to lie inside the viewport; the result is the height within the
    // visible part, whatever the scroll position.
    const double py = mapTo(sa->viewport(), pos).y();
    const double V = sa->viewport()->height();
    int neu = bar->value();
    // One step of 16 per call, within 80 pixels of the upper or lower edge. No timer runs here, so
    // the view scrolls on only while moves keep coming in.
    if (py < 80 && bar->value() > bar->minimum()) neu -= 16;
    else if (py > V - 80 && bar->value() < bar->maximum()) neu += 16;
    else return;
    bar->setValue(std::clamp(neu, bar->minimum(), bar->maximum()));
}

}  // namespace kulisso
