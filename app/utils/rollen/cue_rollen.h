#pragma once
// The roles (performers) a cue concerns: chosen by hand, or suggested from its texts.

#include "models/production.h"

#include <QStringList>

namespace kulisso {

// The cue's own list without ids of deleted roles, else the suggestion.
QStringList cueRollen(const Production& production, const Cue& cue);
// Roles named in the title (light: title and notes; sound: also names that begin a
// word of the title).
QStringList cueRollenVorschlag(const Production& production, const Cue& cue);
// Ids of the roles whose one-word name of at least 3 letters begins a word of the text.
QStringList rollenAmWortanfang(const QString& text, const QList<Role>& roles);

}  // namespace kulisso
