#pragma once
// One press, one action: a key held down acts once, however the platform reports the
// keyboard's repeats. Qt marks most repeats (`isAutoRepeat`), but under X11 a repeat
// arrives as a release and a press with the same time stamp, and when the press has not
// reached the client yet as the release is read, Qt hands both on as real ones. A press
// counts as new only after a real release: one not followed by the next press of the
// same key in the same millisecond (or the next, for rounding). No finger lets go and
// presses again that fast; a wider window would also swallow real presses whose events
// a stalled X server stamped together.

#include <QHash>

class QKeyEvent;

namespace kulisso {

class EinDruck {
public:
    // A release and a press of the same key at most this far apart are one held key.
    static constexpr unsigned long kWiederholungMs = 1;

    // True for a new press of the key; false for a repeat of a key still held.
    bool druecken(const QKeyEvent& e);
    void loslassen(const QKeyEvent& e);
    // Every key counts as released (the focus went elsewhere and with it the releases).
    void vergessen() { m_tasten.clear(); }

private:
    struct Taste {
        unsigned long losgelassenUm = 0;  // the time stamp of the last real release, 0 none
    };
    static int schluessel(const QKeyEvent& e);
    QHash<int, Taste> m_tasten;
};

}  // namespace kulisso
