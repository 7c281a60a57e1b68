#pragma once
// Whether the user is typing into a text field right now, so that a key must not act as
// a shortcut. One answer for every screen with keys of its own (the rehearsal screen's
// space bar, the surtitle screen's GO and the enlarged view).

namespace kulisso {

// True when the widget with the keyboard focus is shown and lies in an editable text
// field (single- or multi-line, spin box, editable combo box); false when nothing has
// the focus. Never fails.
bool tipptGerade();

}  // namespace kulisso
