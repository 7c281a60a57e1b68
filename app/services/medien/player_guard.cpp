#include "services/medien/player_guard.h"

#include <utility>

namespace kulisso {

void raeumePlayerAb(MediaPlayerPtr player, PlayerAuftragPtr offen) {
    if (!player) return;
    if (!offen || offen->fertig()) {
        player->dispose();
        return;
    }
    // The completion holds the player until the open has ended either way.
    offen->wennFertig([player = std::move(player)](const std::optional<QString>&) { player->dispose(); });
}

}  // namespace kulisso
