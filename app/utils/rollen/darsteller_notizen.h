#pragma once
// Finding the roles of a production that a free text names, by the role's name or by
// the name of a person who plays it. Pure functions over the given roles.

#include "models/probe.h"
#include "models/textbook.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kulisso {

// One place in a text that names a role: [start, ende) in UTF-16 units.
struct RollenFund {
    qsizetype start = 0;
    qsizetype ende = 0;
    QString rolleId;
    bool operator==(const RollenFund&) const = default;
};

// The hits of role and performer names in the text, ordered by start, never
// overlapping. Empty for an empty text or no roles.
QList<RollenFund> rollenFundstellen(const QString& text, const QList<Role>& roles);
// The role ids of the hits, each once, in the order of its first hit.
QStringList rollenImText(const QString& text, const QList<Role>& roles);


struct Production;

// The names of the note's roles, in the note's order, joined with ", "; ids that name
// no role are skipped.
QString rollenNamen(const RehearsalNote& note, const QList<Role>& roles);
// Whether a note concerns a role: it is tagged with the role, or its assignee
// (trimmed, exact case) is the role's name or one of its casts.
bool notizGiltFuerRolle(const RehearsalNote& note, const Role& role);
// The production's notes that concern the role, sorted by elapsed time; empty for an
// unknown role id.
QList<RehearsalNote> notizenFuerRolle(const Production& production, const QString& roleId);
// The note category under which a department's notes are filed: "licht" → "licht",
// "audio" → "ton", "video" → "video", "technik" and "requisiten" → "buehne",
// "sonstige" → "inspizient", any other code → "allgemein".
QString notizBereichVonGewerk(const QString& gewerk);

}  // namespace kulisso
