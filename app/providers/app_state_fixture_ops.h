#pragma once
// AppStateFixtureOps: operations of the department lists on the application state
// (a namespace of free functions taking the state first, see app_state.h).
//
// The tag effects: entries of the department lists that the tags of cues ask for
// (follow-spot entries, quick changes, fly-plot stands, props) are made, kept in step
// with their cues while nobody has edited them, and dropped when their cue or its
// effect is gone and they are still as made. Items made here carry ids beginning
// "tag-" (stands: the flag `tag` and no height); other items are never touched.

#include <QString>

#include <optional>

namespace kulisso {

class AppState;
struct Production;
struct Cue;

namespace AppStateFixtureOps {

// Brings the tag-made entries of the production's department lists in line with the
// tag effects of its cues; true when it changed anything. Neither saves nor notifies.
bool etikettFolgenIn(AppState& s, Production& p);
// `etikettFolgenIn` on the current production, result ignored; the caller saves.
void etikettFolgenAbgleichen(AppState& s);

// The creators: each returns the number of items it made.
int _verfolgerAnlegen(Production& p);
int _umzuegeAnlegen(Production& p);
int _zugbuchStaendeAnlegen(Production& p);
int _requisitenAnlegen(Production& p);
// "auf" or "ab" for a stage-technology cue with the bar-move effect and exactly one of
// the two among its tag values; none otherwise.
std::optional<QString> _zugbuchRichtung(const Production& p, const Cue& cue);
// The set changes derived from cues; the number of changes made. Until the set-change
// plan derives its tasks from cues this changes nothing.
int _umbauAbgleichen(Production& p);

// Drops the ground plan `plan` from the production's light stage plans. When it is the
// main plan, the first further plan takes its place and every fixture's place on that
// plan becomes its main place (no place there: the main place is cleared); otherwise
// the plan leaves the further plans and every fixture's place on it. Fixtures stay.
// Changes the given production only: neither saves nor notifies.
void _buehnenplanOhne(Production& p, const QString& plan);

}  // namespace AppStateFixtureOps
}  // namespace kulisso
