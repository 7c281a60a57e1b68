#pragma once
// The typing in a text field, as the fields tell it, for the state that compares what
// a typed field commits with what a merge changed under the typing (see
// `AppState::_eingabenAbgleichen`).
//
// A typing begins when a field takes the focus and ends when the focus goes elsewhere
// in the window; a window going to the background or a popup opening leaves it under
// way. While an edit of the field is being applied (a key, the focus leaving, Enter, a
// paste: `EingabeUebernahme`), what the state saves is that field's commit; anything
// else saved meanwhile (a merge, an operation of a button) is not.
//
// One typing at a time for the whole program (one field has the keyboard focus).
// User-interface thread only.

#include <cstdint>
#include <functional>

namespace kulisso {

// The number of the typing under way, 0 when none.
std::uint64_t eingabeLaufend();
// A field's typing begins: its number (the one before is over).
std::uint64_t eingabeBeginnen();
// Ends the typing `nr` if it is still the one under way.
void eingabeBeenden(std::uint64_t nr);
// The field being typed in shows the state's value now (nothing of its own typing
// left): the typing builds on what the state holds. Counts up.
void eingabeStandGenommen();
std::uint64_t eingabeStandZaehler();

// One field's typing, as the field's class or the code that shows an editor for an
// edit keeps it.
class EingabeLauf {
public:
    EingabeLauf() = default;
    ~EingabeLauf();
    EingabeLauf(const EingabeLauf&) = delete;
    EingabeLauf& operator=(const EingabeLauf&) = delete;
    // Begins a typing, unless this one is still the one under way (the field comes back
    // from another window or a popup).
    void beginnen();
    void beenden();
    bool laeuft() const;
    // The field shows the state's value now, over what was typed (only while this
    // typing is under way): see `eingabeStandGenommen`.
    void standGenommen();

private:
    std::uint64_t nr_ = 0;
};

// An edit of the field being typed in is being applied.
bool eingabeWirdUebernommen();
// Runs `danach` once the edit being applied is through, or at once outside one.
void nachDerEingabe(std::function<void()> danach);

// Marks the edit of a field being applied, for as long as it lives. Nested marks count
// as one.
class EingabeUebernahme {
public:
    EingabeUebernahme();
    ~EingabeUebernahme();
    EingabeUebernahme(const EingabeUebernahme&) = delete;
    EingabeUebernahme& operator=(const EingabeUebernahme&) = delete;
};

// A merge's result is being put in place of the current production, its notice
// included: a field whose typing typed something keeps it over the value the merge
// brings (its commit meets that value), where it would take a value from elsewhere.
bool eingabeMergeWirdEingesetzt();
class MergeEinsetzen {
public:
    MergeEinsetzen();
    ~MergeEinsetzen();
    MergeEinsetzen(const MergeEinsetzen&) = delete;
    MergeEinsetzen& operator=(const MergeEinsetzen&) = delete;
};

}  // namespace kulisso
