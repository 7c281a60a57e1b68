#pragma once
// The video running order: for every video cue and every output, what that output
// shows there (a picture starting or carried on, black, a clip run out, a surface set
// by hand for the scene), like the tracking sheet of a lighting desk. And the small
// questions about video cues that the running order and the cue planner ask.

#include "models/production.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace kulisso {

// The cue's trimmed title, else "V" and its trimmed number, else "?".
QString videoCueName(const Cue& cue);

// Whether the cue stops its outputs: one of its "vi_aktion" values, trimmed and
// lower-cased, is a stop word ("ausblenden", "stopp", "stop", "aus", "fade out",
// "fadeout", "off").
bool videoCueBeendet(const Cue& cue);

// After how many milliseconds the cue's picture ends by itself: none for a loop or a
// stop; else its own length when set, else the first positive duration of a timeline
// entry of the cue; none without one.
std::optional<int64_t> videoClipEndet(const Production& p, const Cue& cue);

// A free number for a cue placed right after the cue numbered `nummer`: the first of
// N.5 … N.9 (N5 … N9 when N has a point), then Na … Nz, not among `vergeben`; "" when
// the number is blank or all are taken.
QString videoNummerNach(const QString& nummer, const QSet<QString>& vergeben);

// One cell of the running order.
struct AblaufFeld {
    QString text;             // what the output shows; "" for nothing
    bool neu = false;         // changes at this row
    bool schwarz = false;     // the change is to black
    bool vonHand = false;     // a surface set by hand for the scene
    bool ueberPause = false;  // the carried picture has run through an interval
    const Cue* cue = nullptr; // the cue that started what is shown
    std::optional<int64_t> laenge;  // the clip's length, on the cell where it starts
    bool clipZuEnde = false;  // a clip that ran here has ended before this row
};

struct AblaufZeile {
    const Scene* szene = nullptr;
    const Cue* cue = nullptr;  // none for a scene row (hand settings, no video cue)
    std::optional<int64_t> startMs;
    QHash<QString, AblaufFeld> felder;  // by output id; every output has one
    bool ohneFlaeche = false;            // the cue addresses no output
    bool ersteInSzene = false;

    // The cell of an output; the empty cell when it has none.
    AblaufFeld feld(const QString& ausgabeId) const { return felder.value(ausgabeId); }
};

struct VideoAblauf {
    QList<const VideoOutput*> ausgaben;
    QList<AblaufZeile> zeilen;
    bool hatOhneFlaeche() const;
};
VideoAblauf videoAblauf(const Production& p);

}  // namespace kulisso
