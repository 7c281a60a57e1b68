#pragma once
// The tags every built-in section of the cue planner offers before anybody changes
// them, with their colours, and the palettes of tags made later.

#include <QList>
#include <QString>

#include <cstdint>

namespace kulisso {

struct EingebauterTag {
    QString label;
    int64_t color = 0;  // opaque ARGB
};

// The built-in tags of a section id in their fixed order; empty for custom sections.
const QList<EingebauterTag>& eingebauteTags(const QString& sectionId);
bool istEingebauterTag(const QString& sectionId, const QString& label);
// Colour of the video output at position i (section "vi_geraet").
int64_t videoAusgabeFarbe(qsizetype position);
// Colour of a new custom tag when the section already stores `anzahl` tags.
int64_t eigenerTagFarbe(qsizetype anzahl);
// Colour of a tag that gets effects without being offered.
inline constexpr int64_t kTagOhneAngebotFarbe = 0xFF888780;

}  // namespace kulisso
