#pragma once
// The props list as the props crew sets it up backstage: one table per place where
// props are preset, one for what a performer carries, one for props without a place,
// and the running list of every prop in show order; and the small questions about one
// prop (its cue and scene, a short scene label, a second line).
//
// Pure and for any thread; nothing is stored. Results point into the production's own
// props, scenes and cues and hold until the production changes.

#include "models/production.h"
#include "utils/requisite/schnellumzuege.h"

#include <QList>

#include <optional>

namespace kulisso {

enum class TischArt { ort, darsteller, ohne };

// One prop table.
struct RequisitenTisch {
    QString ort;                          // for `ort`: the place as the first prop wrote it, trimmed
    TischArt art = TischArt::ort;
    QList<const PropItem*> requisiten;    // in props-list order
};

// The place tables by their earliest scene (equal ones in the order their place first
// appears), then the performer table and the no-place table when they hold a prop.
QList<RequisitenTisch> requisitenTische(const Production& production);
// Whether the place (up to its first ",") is exactly one role's name, as the prompt
// book's name finder sees it.
bool ortIstDarsteller(const QString& ort, const QList<Role>& roles);
// The key under which places count as one table: trimmed and lower-cased.
QString tischSchluessel(const QString& ort);
// Every prop once: by the scene of its cue or its own, within a scene the props of no
// cue first, then by cue; props of no existing scene last; else props-list order.
QList<const PropItem*> requisitenLaufliste(const Production& production);

// The props of the props list whose cue is exactly `cueId`, in list order; the
// pointers refer to the production's own entries.
QList<const PropItem*> requisitenAmCue(const Production& production, const QString& cueId);

using RequisitCueOrt = UmzugCueOrt;
// The prop's cue and that cue's scene; none without a cue or for a deleted one.
std::optional<RequisitCueOrt> requisitCue(const Production& production, const PropItem& prop);
// The scene of the prop's cue, else the prop's own `szene` as stored (maybe "").
QString requisitSzene(const Production& production, const PropItem& prop);
// The short label of a scene: its title up to the first ":", trimmed, else its
// position counted from 1; empty when no scene has that id.
QString requisitSzeneKurz(const Production& production, const QString& szeneId);
// The cue's number with its department letter and the names of the prop's roles,
// joined by " · "; blank parts left out.
QString requisitUnterzeile(const Production& production, const PropItem& prop);

}  // namespace kulisso
