#pragma once
// Which radio microphones are open in which scene.

#include "models/production.h"
#include "utils/zeitplan/zeitmarken.h"

namespace kulisso {

// The roles on stage per scene: the prompt book's, the roles of the surtitle voices
// in the scene their number names, and the marks set by hand on the roles on top.
RollenJeSzene mikroRollenJeSzene(const Production& p);
// What the prompt book gives for a channel in a scene: whether its role is on stage
// there; false without a role.
bool mikroLautRegiebuch(const RollenJeSzene& rollen, const MicChannel& kanal, const QString& szeneId);

}  // namespace kulisso
