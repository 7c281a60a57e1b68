#pragma once
// The safety list: per kind of hazard the cues whose tags have that safety effect,
// with the responsible person and the measures kept per kind. Computed on demand.

#include "models/production.h"
#include "utils/cues/etikett_wirkung.h"

#include <optional>

namespace kulisso {

class AppLocalizations;

// One row of the list; refers to the production's scene and cue.
struct SicherheitsEintrag {
    const Scene* szene = nullptr;
    const Cue* cue = nullptr;
    QStringList werte;             // the tag values that led to the kind, in order met
    std::optional<int64_t> zeitMs;  // earliest "cue" time marker of the cue
};
// All nine kinds in their order, each with its rows in show order (empty lists too).
using SicherheitsListe = QList<std::pair<SicherheitsArt, QList<SicherheitsEintrag>>>;

SicherheitsListe sicherheitsListe(const Production& p);
// Title and advice of a kind, English when the tables are the English ones.
std::pair<QString, QString> sicherheitsText(const AppLocalizations& l10n, SicherheitsArt art);
// The first record of the kind that is not blank.
std::optional<SicherheitsGruppe> sicherheitsGruppe(const Production& p, SicherheitsArt art);

}  // namespace kulisso
