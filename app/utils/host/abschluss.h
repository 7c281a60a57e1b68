#pragma once
// Quitting: the one step that stops every worker the program owns, in a fixed order,
// each waiting for its own thread, while the application object, its windows and Qt's
// global thread pool still stand.
//
// A worker registers its stop when it starts; `abschliessen()` runs the stops stage by
// stage and at last waits for Qt's global pool. The executable calls it when its event
// loop has ended (after the handlers of aboutToQuit have saved), test programs before
// they delete their application object; should neither happen, it runs when the
// application object begins to go, before Qt waits for its pool. A destructor that
// runs later finds its worker already stopped and makes no call into another thread.
//
// Threading: registering, unregistering and `abschliessen()` belong to the GUI thread;
// `abschlussBegonnen()` may be asked from any thread.

#include <QObject>

#include <functional>

namespace kulisso {

// The order of the stop, first to last.
enum class AbschlussStufe {
    // The live session and the shared file: what is unsent goes out (a guest waits for
    // the host's confirmation, a host hands over behind it), the shared file's armed save
    // runs, while the network and the state stand.
    sitzung,
    // The time-code and MIDI threads: nothing more reaches the show from outside.
    steuerung,
    // The media players: playback stops, libmpv's threads end.
    medien,
    // The surtitle outputs: their settings are saved.
    ausgabe,
    // Text recognition, document readers, package unpacking: cancelled at their next
    // step, their threads waited for.
    leser,
    // The page-image cache and the prompt-book decoders: the page being drawn ends, the
    // rest is dropped.
    seitenbilder,
    // The state: undo snapshot, pending store writes and folder writes, the box on disk.
    speichern,
    // The production-folder worker: runs out what the save queued.
    ordner,
    // The box writer's thread, empty by now.
    schreiber,
};

// Registers the stop of a worker. With `besitzer` the registration ends when that object
// is destroyed (a worker that goes before the quit stops itself); without, it holds for
// the whole run. A stop runs at most once; within a stage the latest registered runs
// first.
void beimAbschluss(AbschlussStufe stufe, QObject* besitzer, std::function<void()> anhalten);

// Runs every registered stop in the order of the stages, then waits for Qt's global
// thread pool. Only the first call does anything.
void abschliessen();

// Whether the quit has begun: long work checks it between its steps and gives up.
bool abschlussBegonnen();

}  // namespace kulisso
