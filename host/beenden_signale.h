#pragma once
// SIGTERM (logout, shutdown, kill), SIGHUP (the terminal went away) and SIGINT
// (Ctrl+C) end the program the way closing its window does: the event loop ends, and
// whatever waits on `aboutToQuit` runs (the pending store write, the clean-end mark of
// the crash-loop guard). The signal handler itself only writes one byte into a socket
// pair; a notifier on the event loop reads it and asks the loop to end, so no code
// that is unsafe in a signal handler ever runs inside one.

namespace kulisso {

// Installs the three handlers (once per process; later calls do nothing). Needs the
// application object; the notifier lives on its thread.
void beendenBeiSignalen();

}  // namespace kulisso
