// The process never locks its memory.
//
// JACK's client library calls mlockall(MCL_CURRENT | MCL_FUTURE) whenever one of its
// clients activates on a server that runs with realtime scheduling, which a show
// computer's audio server usually does, and nothing ever undoes it. The program opens
// such clients from several places: every MIDI device listing, the remote and the
// chase inputs, the MIDI and time-code outputs, and libmpv when it plays sound through
// JACK. Once the memory is locked, a library that gives pages back to the kernel
// (madvise(MADV_DONTNEED), which fails on locked pages) takes that failure for a broken
// heap and traps: Qt Pdf's PDFium does so on the first page it renders, on a pool
// thread, so any PDF ended the program once a pedal was connected. Undoing the lock
// after each client opened would leave a window in which a page drawn at that moment
// still traps, and would have to follow every opener, libmpv's among them.
//
// So the library defines mlockall itself: the dynamic linker binds every caller in the
// process to this definition before the C library's (the program and the test programs
// load this library ahead of it), and it refuses as a system without the privilege
// would. libjack then reports that it could not lock and goes on; its realtime thread
// runs with pageable memory, which costs a MIDI client nothing it would notice. Single
// ranges (mlock) stay allowed: they lock only what their caller owns.

#include <sys/mman.h>

#include <cerrno>

extern "C" __attribute__((visibility("default"))) int mlockall(int) noexcept {
    errno = EPERM;
    return -1;
}
