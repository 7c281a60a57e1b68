#pragma once
// Questions about the props list that several views ask; pure, nothing is stored.

#include "models/production.h"

#include <QList>

namespace kulisso {

// The props of the props list whose cue is exactly `cueId`, in list order; the
// pointers refer to the production's own entries.
QList<const PropItem*> requisitenAmCue(const Production& production, const QString& cueId);

// The short label of a scene: its title up to the first ":", trimmed, else its
// position counted from 1; empty when no scene has that id.
QString requisitSzeneKurz(const Production& production, const QString& szeneId);

}  // namespace kulisso
