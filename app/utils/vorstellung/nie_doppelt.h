#pragma once
// The double-fire guard: a cue called by hand and by the timeline (auto-pilot or a
// background run) reaches the consoles once within ten minutes.
//
// One instance per performance screen, used on the user-interface thread only: a
// check and its record are one call, so nothing can come between them. Each side
// takes out the other side's entry of the cue whatever its age, so one blocked fire
// consumes the block: a second GO of the same cue goes through.

#include "utils/vorstellung/vorstellung_uhr.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

class NieDoppelt {
public:
    // How long an entry counts, measured on the wall clock (not on the show clock).
    static constexpr int64_t kFensterMs = 600'000;

    explicit NieDoppelt(WandUhr uhr = {});

    // Hand side: true when this GO may go to the consoles (it is then recorded);
    // false when the timeline fired the cue within the window.
    bool vonHand(const QString& cueId);
    // Automatic side: true when the cue is to be fired (it is then recorded); false
    // when a hand GO of it lies within the window: the cue is skipped entirely.
    bool vonAutomatik(const QString& cueId);
    // Whether the cue went out by hand within the window; changes nothing.
    bool schonVonHand(const QString& cueId) const;
    // Forgets both sides (all signals were stopped).
    void vergessen();

    // Whether a stored time still counts at `jetzt`: exactly the window still counts,
    // a stored time after `jetzt` too.
    static bool frisch(const std::optional<QDateTime>& gespeichert, const QDateTime& jetzt);

private:
    static std::optional<QDateTime> nimmHeraus(QHash<QString, QDateTime>& karte, const QString& cueId);

    WandUhr m_uhr;
    QHash<QString, QDateTime> m_handZeiten;
    QHash<QString, QDateTime> m_autoZeiten;
};

}  // namespace kulisso
