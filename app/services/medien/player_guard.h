#pragma once
// Disposing a screen's media player safely: never while its open request runs.

#include "services/medien/media_player.h"

namespace kulisso {

// Without a player nothing happens; without a pending open the player is disposed at
// once; otherwise as soon as the open completes, successfully or not. Returns at once.
// The player is disposed exactly once; the caller drops its references right after.
void raeumePlayerAb(MediaPlayerPtr player, PlayerAuftragPtr offen);

}  // namespace kulisso
