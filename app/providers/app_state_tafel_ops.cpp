/*
 * Links a department's screen to its whiteboard's PDF export and works out the department's money
 * from the current production. The controller keeps a single callback under the board's address,
 * which is compared but never dereferenced. The free functions read the production anew on each
 * call and keep no totals, so edits show up in the next result.
 */
#include "providers/app_state_tafel_ops.h"

#include "models/custom_module.h"
#include "providers/app_state.h"

namespace kulisso {

void TafelSteuerung::anhaengen(const void* tafel, std::function<void()> alsPdf) {
    tafel_ = tafel;
    alsPdf_ = std::move(alsPdf);
}

void TafelSteuerung::loesen(const void* tafel) {
    if (tafel_ != tafel) return;
    tafel_ = nullptr;
    alsPdf_ = nullptr;
}

void TafelSteuerung::alsPdf() const {
    // A copy: the export may detach its board while it runs.
    if (const std::function<void()> f = alsPdf_) f();
}

}  // namespace kulisso

namespace kulisso::AppStateTafelOps {

// The pointers lead into the production's list; adding or removing elements can leave them
// dangling, so use them before any such change.
QList<const TafelElement*> tafelFuer(const AppState& s, const QString& gewerk) {
    QList<const TafelElement*> r;
    if (const Production* p = s.currentProduction())
        for (const TafelElement& e : p->tafel)
            if (e.gewerk == gewerk) r.append(&e);
    return r;
}

KostenStand gewerkKosten(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    if (!p) return {};
    // A cost sheet with 200 committed of 500, a budget module with 100 of 300 and a rental of 50
    // add up to 300 committed and 850 in total.
    KostenStand r;
    for (const TafelElement& e : p->tafel) {
        if (e.gewerk != gewerk || e.art != u"kosten") continue;
        const KostenStand k = kostenStand(e.posten, e.mitSteuer);
        r.gebunden += k.gebunden;
        r.gesamt += k.gesamt;
    }
    for (const CustomModule& m : p->customModules) {
        if (m.gewerk != gewerk) continue;
        if (m.type == u"budget") {
            const KostenStand k = kostenStand(m.posten, m.mitSteuer);
            r.gebunden += k.gebunden;
            r.gesamt += k.gesamt;
        } else if (m.type == u"leihe") {
            for (const LeihEintrag& l : m.leihe) r.gesamt += l.kosten;
        }
    }
    return r;
}

std::optional<double> tafelBudget(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    // contains() tells a stored budget of 0 from none at all; value() alone would give 0 for both.
    if (!p || !p->tafelBudget.contains(gewerk)) return std::nullopt;
    return p->tafelBudget.value(gewerk);
}

void tafelBudgetSetzen(AppState& s, const QString& gewerk, std::optional<double> betrag) {
    Production* p = s.currentProduction();
    if (!p) return;
    // Tests whether an amount is present, not its value, so 0 is stored as a budget.
    if (betrag) p->tafelBudget.insert(gewerk, *betrag);
    else p->tafelBudget.remove(gewerk);
    s.aendern(Aenderung::Produktion);
    s.persistAndNotify();
}

}  // namespace kulisso::AppStateTafelOps
