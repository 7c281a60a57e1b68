#pragma once
// libmpv is opened on first use instead of at program start: it pulls in some two
// hundred further shared libraries (codecs, sound and video outputs), and loading them
// at every start of the program and of every test program costs far more than the rest
// of the start. The library defines libmpv's client and render functions the player
// calls; each forwards to the opened library. Without libmpv a player cannot be made
// (`mpv_create` returns none, as libmpv does when it fails) and everything else works.

namespace kulisso {

// Opens libmpv once (later calls return at once) and tells whether it is usable: found,
// and of the client API's major version this program was built against.
bool mpvBibliothekLaden();

// Opens libmpv on a pool thread, so that the first player of a session does not wait
// for it on the user-interface loop.
void mpvBibliothekVorladen();

}  // namespace kulisso
