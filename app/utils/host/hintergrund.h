#pragma once
// Threads doing heavy work that may take a moment longer (pages drawn and decoded for
// the performance view) give way to the rest of the program: a GO, its key and its
// sockets must not wait for a core while such work fills every one of them.

namespace kulisso {

// Lowers the calling thread's scheduling weight (nice 10 on Linux) once; later calls
// on the same thread do nothing. The work still runs whenever a core is free.
void alsHintergrundThread();

}  // namespace kulisso
