#pragma once
// Escape in a text field gives back the text the field had when the edit began, in every
// window: single-line fields, multi-line fields, spin boxes and editable combo boxes.
// One filter on the application does it, before the key reaches the field or any
// shortcut, so whatever Escape goes on to do there (a field that lets go of the focus and
// commits as it leaves, a list that rebuilds, a dialog that closes) finds the value as it
// was and keeps nothing of what was typed. The restore is one edit of the field's own
// history: Ctrl+Z in the field brings the typed text back.
//
// The edit begins with the first key typed into the field after it took the focus, or
// after Enter committed a single-line field; a field whose text is unchanged lets
// Escape pass untouched.

namespace kulisso {

// Installs the filter on the application, once; it lives as long as the application.
// User-interface thread only.
void feldZurueckEinrichten();

}  // namespace kulisso
