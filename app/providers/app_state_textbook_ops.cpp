/*
 * Edits the prompt-book marks and roles of the current production and provides the folder for its
 * PDFs. Removing a mark first collects the marks linked to it, picks a new target for them and
 * only then deletes it. Both editing functions save before they notify.
 */
#include "providers/app_state_textbook_ops.h"

#include "providers/app_state.h"

#include <QDir>

namespace kulisso::AppStateTextbookOps {

QString _textbookDir(const AppState& s) {
    const QString pfad = s.supportDir + QStringLiteral("/kulisso/textbooks");
    QDir().mkpath(pfad);
    return pfad;
}

void removeTextbookMarker(AppState& s, const QString& markerId) {
    Production* p = s.currentProduction();
    if (!p) return;
    const TextbookMarker* weg = nullptr;
    for (const TextbookMarker& m : p->textbookMarkers)
        if (m.id == markerId) {
            weg = &m;
            break;
        }
    if (weg) {
        const TextbookMarker alt = *weg;
        // Other marks may name a cue mark by its own id or by its cue's id, so both have to be
        // searched.
        const bool istCue = alt.type == u"cue" && !alt.cueId.isEmpty();
        // Pointers into the mark list: nothing may be added to or removed from it until the links
        // are rewritten.
        QList<TextbookMarker*> abhaengige;
        for (TextbookMarker& m : p->textbookMarkers) {
            if (m.id == alt.id) continue;
            if (m.linkCueId == alt.id || (istCue && m.linkCueId == alt.cueId)) abhaengige.append(&m);
        }
        if (!abhaengige.isEmpty()) {
            QString ziel;
            // First choice is the target the removed mark hung on itself, unless it is linked to
            // itself. With A on X and B and C on A, removing A hangs B and C on X.
            if (!alt.linkCueId.isEmpty() && alt.linkCueId != alt.id && alt.linkCueId != alt.cueId) {
                ziel = alt.linkCueId;
            } else if (istCue) {
                QStringList verknuepft;
                for (const Scene& sc : p->scenes)
                    for (const Cue& c : sc.cues)
                        if (c.id == alt.cueId && verknuepft.isEmpty()) verknuepft = c.linkedCueIds;
                // Second choice is the first linked cue that has a mark of its own; a cue without
                // one would leave the links pointing at no mark.
                for (const QString& id : verknuepft) {
                    const bool hatMarke = std::any_of(
                        p->textbookMarkers.begin(), p->textbookMarkers.end(), [&](const TextbookMarker& m) {
                            return m.id != alt.id && m.type == u"cue" && m.cueId == id;
                        });
                    if (hatMarke) {
                        ziel = id;
                        break;
                    }
                }
            }
            // Last resort: the first dependent mark becomes the new head. If B, C and D hung on A,
            // B loses its link and C and D hang on B.
            if (ziel.isEmpty()) {
                ziel = abhaengige.first()->id;
                abhaengige.first()->linkCueId.clear();
                abhaengige.removeFirst();
            }
            for (TextbookMarker* m : abhaengige) m->linkCueId = ziel;
        }
        p->textbookMarkers.removeIf([&](const TextbookMarker& m) { return m.id == markerId; });
    }
    s._save();
    s.notifyListeners();
}

QString addRole(AppState& s, const QString& name, bool gruppe) {
    Production* p = s.currentProduction();
    if (!p) return {};
    Role r;
    r.name = name;
    r.gruppe = gruppe;
    r.staerke = 0;
    // Taken before the append, so the first role gets colour index 0.
    r.color = rollenFarbe(p->roles.size());
    // Copied because r is moved from in the next statement.
    const QString id = r.id;
    p->roles.append(std::move(r));
    s._save();
    s.notifyListeners();
    return id;
}

const Role* roleById(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const Role& r : p->roles)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace kulisso::AppStateTextbookOps
