#pragma once
// Threads doing heavy work that may take a moment longer (pages drawn and decoded for
// the performance view, the store's writer with its encoding and backup copies, the
// production folders' worker) give way to the rest of the program: a GO, its key and
// its sockets must not wait for a core while such work fills every one of them. They
// are lowered by weight, not put in the idle class: on a machine whose every core is
// busy they still get a share, so a save ends and the quit that waits for it too.

namespace kulisso {

// Lowers the calling thread's scheduling weight (nice 10 on Linux) once; later calls
// on the same thread do nothing while the setting below stays as it is. With lowering
// turned off, a thread lowered before takes its old weight again at its next call
// where the system allows it.
void alsHintergrundThread();

// Whether background threads lower themselves (they do unless turned off). Tests that
// wait for such work turn it off: with every core busy with other work a lowered
// thread gets almost no processor. Returns the setting before.
bool setHintergrundSenken(bool senken);

}  // namespace kulisso
