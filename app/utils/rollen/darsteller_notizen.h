#pragma once
// Finding the roles of a production that a free text names, by the role's name or by
// the name of a person who plays it. Pure functions over the given roles.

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

// The note category under which a department's notes are filed: "licht" → "licht",
// "audio" → "ton", "video" → "video", "technik" and "requisiten" → "buehne",
// "sonstige" → "inspizient", any other code → "allgemein".
QString notizBereichVonGewerk(const QString& gewerk);

}  // namespace kulisso
