#pragma once
// What one change notice of the state changed: which kinds of data, and within a kind
// which objects by id. Every `AppState::changed` carries one. A notice that names
// nothing (an operation that does not say) counts as "everything", so a listener that
// skips work for a notice never misses a change; a load, a restore and an undo whose
// changes are not known say "everything" as well.
//
// Qt only (no JSON), so screens may include it.

#include <QMetaType>
#include <QSet>
#include <QString>

namespace kulisso {

class Aenderung {
public:
    enum Art : quint32 {
        // Not stored data: the open production, scene and cue, the department, the tab,
        // the one-shot requests to the shell.
        Auswahl = 1u << 0,
        // Notices and status that are not stored (save error, refusals, show-control and
        // session status, folder progress).
        Zustand = 1u << 1,
        // The production's scenes: made, removed, put in order, their own fields.
        Szenen = 1u << 2,
        // Which cues the named scenes hold, their order, numbers and departments.
        CueListe = 1u << 3,
        // Fields of the named cues (number, title, notes, fades, tags ...).
        Cues = 1u << 4,
        // Links between cues (linked cue groups) and between marks and cues.
        Verknuepfungen = 1u << 5,
        // Prompt-book marks, highlights, strikes, drawings, notes, time markers, the PDF.
        Marken = 1u << 6,
        // Surtitles, their roles and limits.
        Titel = 1u << 7,
        // Rehearsal notes.
        Notizen = 1u << 8,
        // The settings of the program (not of a production), keys, theme, language.
        Einstellungen = 1u << 9,
        // Anything else of a production: its name, sections, roles, plans, lists.
        Produktion = 1u << 10,
        // The tab shown (only the shell and the tabs that come and go care).
        Reiter = 1u << 11,
    };

    // Everything: a load, a restore, a production put back whole.
    static Aenderung allesNeu() {
        Aenderung a;
        a.m_alles = true;
        return a;
    }

    // Adds a kind as a whole (which objects is not known).
    Aenderung& dazu(Art art) {
        m_arten |= art;
        m_ganz |= art;
        return *this;
    }
    // Adds one object of a kind (for CueListe the id is a scene's).
    Aenderung& dazu(Art art, const QString& id) {
        m_arten |= art;
        if (!(m_ganz & art)) m_ids[index(art)].insert(id);
        return *this;
    }
    Aenderung& vereinigen(const Aenderung& b) {
        m_alles = m_alles || b.m_alles;
        m_arten |= b.m_arten;
        m_ganz |= b.m_ganz;
        // Every screen gathers each notice into an empty description: taking the ids
        // over shares their set instead of building a copy of it per screen.
        for (int i = 0; i < kArten; ++i) {
            if (m_ganz & (1u << i)) m_ids[i].clear();
            else if (m_ids[i].isEmpty()) m_ids[i] = b.m_ids[i];
            else m_ids[i].unite(b.m_ids[i]);
        }
        return *this;
    }

    bool alles() const { return m_alles; }
    bool leer() const { return !m_alles && m_arten == 0; }
    // Whether the notice touches any of the kinds (an `Art` or several or-ed together).
    bool betrifft(quint32 arten) const { return m_alles || (m_arten & arten) != 0; }
    // Whether it touches anything but the kinds named.
    bool betrifftAusser(quint32 arten) const { return m_alles || (m_arten & ~arten) != 0; }
    // Whether it touches the object `id` of the kind (or the kind as a whole).
    bool betrifft(Art art, const QString& id) const {
        return m_alles || ((m_arten & art) && ((m_ganz & art) || m_ids[index(art)].contains(id)));
    }
    // The ids named for a kind; only meaningful when `ganz(art)` is false.
    const QSet<QString>& ids(Art art) const { return m_ids[index(art)]; }
    // Whether the kind is touched as a whole (or everything is).
    bool ganz(Art art) const { return m_alles || (m_ganz & art); }
    // Whether a cue's data may have changed: its fields, or the list of its scene.
    bool betrifftCue(const QString& sceneId, const QString& cueId) const {
        return betrifft(Cues, cueId) || betrifft(CueListe, sceneId);
    }
    // Whether what a view of one cue shows may have changed: the cue, its scene's list,
    // links and marks, the production's own lists (sections, roles) or the settings.
    bool betrifftCueAnsicht(const QString& sceneId, const QString& cueId) const {
        return betrifftCue(sceneId, cueId) || betrifft(Verknuepfungen | Marken | Produktion | Einstellungen);
    }
    // Whether only the kinds named are touched (and something is).
    bool nur(quint32 arten) const { return !m_alles && m_arten != 0 && (m_arten & ~arten) == 0; }

    // Kinds that are part of a production's stored data (what an undo step carries).
    static constexpr quint32 kDaten = Szenen | CueListe | Cues | Verknuepfungen | Marken | Titel | Notizen | Produktion;

    // A short text for logs and tests ("Cues[a,b] Auswahl", "alles").
    QString beschreibung() const;

private:
    static constexpr int kArten = 12;
    static int index(Art art) {
        int i = 0;
        quint32 a = art;
        while (a > 1) {
            a >>= 1;
            ++i;
        }
        return i;
    }

    bool m_alles = false;
    quint32 m_arten = 0;
    quint32 m_ganz = 0;
    QSet<QString> m_ids[kArten];
};

}  // namespace kulisso

Q_DECLARE_METATYPE(kulisso::Aenderung)
