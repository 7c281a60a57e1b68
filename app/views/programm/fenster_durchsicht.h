#pragma once
// Whether a window with a transparent background shows what lies behind it.
//
// Under X that takes a compositing manager; without one the X server shows the window's
// transparent pixels as they are stored, black. A dialog with rounded corners then has
// black corners, and one that dims the window behind it turns that window black. Views
// that would draw through a window ask here when they make it, and otherwise draw what
// lies behind themselves (or leave it out of their shape).

namespace kulisso {

// Asks the display (a round trip to the X server, about as dear as a window being
// made); true on platforms that always compose their windows. User-interface thread.
bool fensterDurchsichtig();

}  // namespace kulisso
