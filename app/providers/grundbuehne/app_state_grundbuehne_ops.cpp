/*
 * Edits the stage plans held in the current production: adding, renaming and deleting plans,
 * changing and restacking their elements, rotating a plan and laying a PDF page under it.
 * Functions that take a plan id look the plan up afresh by that id, change it in place and mostly
 * finish with persistAndNotify, which saves even if the id matched nothing. moveStageElem is the
 * exception: it leaves saving to its caller, so rotateStage can shift many elements and save once.
 * A plan with a seitenVerhaeltnis above 0, as the PDF import sets it, refuses rotation and aspect
 * changes until the PDF is removed.
 */
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"

#include "l10n/app_localizations.h"
#include "models/grundbuehne.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/grundbuehne/gb_geometrie.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace kulisso::AppStateGrundbuehneOps {

namespace {

// The pointer leads into the production's own list, so writes through it take effect directly. It
// holds only until plans are added or removed; null without a production or a match.
Grundbuehne* planMitId(AppState& s, const QString& planId) {
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (Grundbuehne& g : p->grundbuehnen)
        if (g.id == planId) return &g;
    return nullptr;
}

// Centre in plan units. A missing width or height counts as 50: x = 10 without a width gives 35. A
// box without x has no centre, and rotateStage then leaves it where it is.
std::optional<QPointF> stageElemCenter(const StageElem& e) {
    switch (e.type) {
    case StageElemType::rect:
    case StageElemType::text:
    case StageElemType::image:
        if (!e.x) return std::nullopt;
        return QPointF(*e.x + e.w.value_or(50) / 2, e.y.value_or(0) + e.h.value_or(50) / 2);
    case StageElemType::circle:
        return QPointF(e.cx.value_or(0), e.cy.value_or(0));
    case StageElemType::line:
        return QPointF((e.x1.value_or(0) + e.x2.value_or(0)) / 2, (e.y1.value_or(0) + e.y2.value_or(0)) / 2);
    default:
        if (const auto b = elemBounds(e)) return b->center();
        return std::nullopt;
    }
}

// An unset coordinate counts as 0 and is set afterwards.
void verschiebe(std::optional<double>& v, double d) { v = v.value_or(0) + d; }

void verschiebeElem(StageElem& e, double dx, double dy) {
    switch (e.type) {
    case StageElemType::circle:
        verschiebe(e.cx, dx), verschiebe(e.cy, dy);
        return;
    case StageElemType::line:
        verschiebe(e.x1, dx), verschiebe(e.x2, dx), verschiebe(e.y1, dy), verschiebe(e.y2, dy);
        return;
    case StageElemType::rect:
    case StageElemType::text:
    case StageElemType::image:
        verschiebe(e.x, dx), verschiebe(e.y, dy);
        return;
    default:
        if (!e.pts) return;
        {
            // The shifted points are collected in a new list because elemPunkte reads the
            // element's current ones; they are replaced only once all are computed.
            QList<StagePunkt> neu;
            neu.reserve(e.pts->size());
            for (const QPointF& p : elemPunkte(e)) neu << stagePunkt(p.x() + dx, p.y() + dy);
            e.pts = neu;
        }
        return;
    }
}

}  // namespace

QString addGrundbuhne(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return {};
    const AppLocalizations& l = s.tr();
    Grundbuehne g;
    // The number is the plan count plus one, so names can repeat after a deletion: of plans 1, 2
    // and 3, deleting 1 and adding one gives a second 3. Only the id identifies a plan.
    g.name = l.waehle(QStringLiteral("Grundbühne "), QStringLiteral("Stage layout ")) +
             QString::number(p->grundbuehnen.size() + 1);
    g.layers = vorgabeEbenen(l);
    p->grundbuehnen.append(g);
    s.persistAndNotify();
    return g.id;
}

void moveStageElem(AppState& s, const QString& planId, const QString& elemId, double dx, double dy) {
    Grundbuehne* g = planMitId(s, planId);
    if (!g) return;
    for (StageElem& e : g->elems)
        if (e.id == elemId) {
            verschiebeElem(e, dx, dy);
            return;
        }
}

// Besides the plan itself, every reference to it in scenes, cues, the stage plot and the stage
// plan selection has to go, or they would point to a plan that no longer exists.
void deleteGrundbuhne(AppState& s, const QString& planId) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->grundbuehnen.removeIf([&](const Grundbuehne& g) { return g.id == planId; });
    for (Scene& sc : p->scenes) {
        if (sc.gbId == planId) sc.gbId.clear();
        for (Cue& c : sc.cues)
            if (c.gbId == planId) c.gbId.clear();
    }
    if (p->stageplotGb == planId) p->stageplotGb.clear();
    if (p->buehnenplanGb == planId || p->buehnenplanWeitere.contains(planId))
        AppStateFixtureOps::_buehnenplanOhne(*p, planId);
    s.persistAndNotify();
}

void renameGrundbuhne(AppState& s, const QString& planId, const QString& name) {
    if (Grundbuehne* g = planMitId(s, planId)) g->name = name;
    s.persistAndNotify();
}

void addStageElem(AppState& s, const QString& planId, const StageElem& elem) {
    if (Grundbuehne* g = planMitId(s, planId)) g->elems.append(elem);
    s.persistAndNotify();
}

void deleteStageElem(AppState& s, const QString& planId, const QString& elemId) {
    if (Grundbuehne* g = planMitId(s, planId)) g->elems.removeIf([&](const StageElem& e) { return e.id == elemId; });
    s.persistAndNotify();
}

// List order is stacking order, the front being the end of the list. An unknown direction puts the
// element back where it was; an unknown element returns without saving.
void reorderStageElemZ(AppState& s, const QString& planId, const QString& elemId, const QString& direction) {
    if (Grundbuehne* g = planMitId(s, planId)) {
        qsizetype i = -1;
        for (qsizetype k = 0; k < g->elems.size(); ++k)
            if (g->elems[k].id == elemId) {
                i = k;
                break;
            }
        if (i < 0) return;
        StageElem e = g->elems.takeAt(i);
        const qsizetype n = g->elems.size();
        // Positions count in the list without the element, so i + 1 passes exactly one neighbour:
        // B in A, B, C goes forward to index 2 of A, C, giving A, C, B. The clamp keeps an element
        // already at either end in place.
        qsizetype ziel = i;
        if (direction == u"front") ziel = n;
        else if (direction == u"back") ziel = 0;
        else if (direction == u"forward") ziel = std::clamp<qsizetype>(i + 1, 0, n);
        else if (direction == u"backward") ziel = std::clamp<qsizetype>(i - 1, 0, n);
        g->elems.insert(ziel, std::move(e));
    }
    s.persistAndNotify();
}

void clearStageElems(AppState& s, const QString& planId) {
    if (Grundbuehne* g = planMitId(s, planId)) g->elems.clear();
    s.persistAndNotify();
}

void setGbBreiteM(AppState& s, const QString& planId, double metres) {
    // The negated comparison also turns away NaN; zero is accepted.
    if (!(metres >= 0) || !std::isfinite(metres)) return;
    Grundbuehne* g = planMitId(s, planId);
    if (!g) return;
    g->setBuehnenBreiteM(metres);
    s.persistAndNotify();
}

void toggleStageAspect(AppState& s, const QString& planId) {
    Grundbuehne* g = planMitId(s, planId);
    if (!g || g->seitenVerhaeltnis > 0) return;
    g->aspectPreset = g->aspectPreset == u"din" ? QStringLiteral("standard") : QStringLiteral("din");
    s.persistAndNotify();
}

// Turns the centres by a quarter, (x, y) to (H - y, x); the elements are only shifted, keeping
// their own width, height and direction. With H = 600 a centre at (100, 200) moves by (300, -100)
// to (400, 100).
void rotateStage(AppState& s, const QString& planId) {
    Grundbuehne* g = planMitId(s, planId);
    if (!g || g->seitenVerhaeltnis > 0) return;
    // Height and elements are taken before anything moves, so each shift is computed from the
    // unrotated plan.
    const double H = g->baseH();
    const QList<StageElem> kopie = g->elems;
    for (const StageElem& e : kopie) {
        const auto c = stageElemCenter(e);
        if (!c) continue;
        moveStageElem(s, planId, e.id, H - c->y() - c->x(), c->x() - c->y());
    }
    g->stageRotation = (g->stageRotation + 90) % 360;
    s.persistAndNotify();
}

void grundbuehneAusPdfSetzen(AppState& s, const QString& planId, const QString& dataUrl, double massstab,
                             double pageWidthPt, double ratio) {
    Grundbuehne* g = planMitId(s, planId);
    if (!g || !(ratio > 0) || !std::isfinite(ratio)) return;
    // Ratio and rotation are set first, so that baseW and baseH below are read from the plan in
    // its new state.
    g->seitenVerhaeltnis = ratio;
    g->stageRotation = 0;
    // Removing the old backdrop first keeps a repeated import from stacking two under the same id.
    g->elems.removeIf([](const StageElem& e) { return e.id == StageElem::pdfGrundId; });
    StageElem e;
    e.id = StageElem::pdfGrundId;
    e.type = StageElemType::image;
    e.layerId = g->layers.isEmpty() ? QString() : g->layers.first().id;
    e.fillColor = 0xFFB5D4F4;
    e.strokeColor = 0xFF185FA5;
    e.strokeWidth = 1.0;
    e.opacity = 1.0;
    e.x = 0;
    e.y = 0;
    e.w = g->baseW();
    e.h = g->baseH();
    e.imageDataUrl = dataUrl;
    // Index 0 puts the page behind all other elements.
    g->elems.insert(0, e);
    if (massstab > 0 && pageWidthPt > 0) {
        // Points to inches (72 each), to metres, times the scale, spread over the plan's width:
        // 842 pt at 1:100 is about 29.7 m, or 0.0297 m per unit if baseW were 1000. Without a
        // scale or page width the previous meterProPunkt stays.
        const double m = pageWidthPt / 72 * 0.0254 * massstab / g->baseW();
        if (std::isfinite(m)) g->meterProPunkt = m;
    }
    s.persistAndNotify();
}

void grundbuehnePdfEntfernen(AppState& s, const QString& planId) {
    Grundbuehne* g = planMitId(s, planId);
    if (!g) return;
    g->elems.removeIf([](const StageElem& e) { return e.id == StageElem::pdfGrundId; });
    // Zero lifts the block on rotating and changing the aspect; meterProPunkt keeps the value from
    // the import.
    g->seitenVerhaeltnis = 0;
    s.persistAndNotify();
}

}  // namespace kulisso::AppStateGrundbuehneOps
