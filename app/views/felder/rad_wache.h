#pragma once
// The wheel changes a setting only where the user put the focus. A combo box, spin box
// or slider under a pointer that merely passes over it while the page is scrolled
// would otherwise take the wheel and change its value unseen ("Meine Rolle" set to
// "Nur lesen" by scrolling the settings page). One filter on the application does it
// for every window: such a control without the focus hands the wheel on to what lies
// around it (the page scrolls), and a wheel no longer gives it the focus. Scroll bars
// keep the wheel.

namespace kulisso {

// Installs the filter on the application, once; it lives as long as the application.
// User-interface thread only.
void radWacheEinrichten();

}  // namespace kulisso
