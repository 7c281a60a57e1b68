#include "screens/sidebar/loeschen_rueckweg.h"

#include "providers/app_state.h"
#include "utils/zusammenarbeit/show_stand.h"

#include <QPointer>

namespace kulisso {

namespace {

// The content of a production without its change stamp, which the store write moves
// on its own a moment after every edit.
int64_t abdruckVon(const Production& p) { return showAbdruck(p.toJson()); }

int64_t abdruckVon(const UndoSnapshot& s) { return showAbdruck(Json::parse(s.text())); }

}  // namespace

std::optional<UndoZiel> loeschenMitRueckweg(AppState& state, const std::function<void()>& loeschen) {
    const Production* vorher = state.currentProduction();
    if (!vorher) {
        loeschen();
        return std::nullopt;
    }
    const QString id = vorher->id;
    const int64_t davor = abdruckVon(*vorher);
    // The state before the deletion becomes the newest step of the undo history, so
    // that one undo goes back to it and no further.
    state._flushPendingUndo();
    state._pushUndoNow();

    loeschen();

    const Production* nachher = state.currentProduction();
    if (!nachher || nachher->id != id) return std::nullopt;
    const int64_t danach = abdruckVon(*nachher);
    if (danach == davor) return std::nullopt;

    QPointer<AppState> s(&state);
    UndoZiel ziel;
    ziel.moeglich = [s, id, davor, danach] {
        if (!s) return false;
        const Production* p = s->currentProduction();
        if (!p || p->id != id || abdruckVon(*p) != danach) return false;
        // The history must end with the deletion: [before] while its snapshot is still
        // pending, [before, after] once it was taken.
        const QList<UndoSnapshot>& u = s->undoStack;
        const qsizetype n = u.size();
        if (s->undoTimer.isActive()) return n >= 1 && u[n - 1].id == id && abdruckVon(u[n - 1]) == davor;
        return n >= 2 && u[n - 1].id == id && u[n - 2].id == id && abdruckVon(u[n - 1]) == danach &&
               abdruckVon(u[n - 2]) == davor;
    };
    ziel.zuruecknehmen = [s] {
        if (s) s->undo();
    };
    return ziel;
}

}  // namespace kulisso
