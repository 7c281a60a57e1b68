#pragma once
// Reads the live session's messages off the session's thread.
//
// A message of up to 32 MiB arrives whole on the session's (the GUI) thread; parsing it
// there held up every key and paint behind it (a flood of large notes from a guest
// delayed GO). The reader takes each text as it came, checks it against the bound of
// its kind and parses it on a thread of its own, one after the other in the order
// given, and hands the result back to its target's thread as a plain value. What was
// given before `anhalten()` and not yet read is dropped. A connection's close goes
// through the same queue (`danach`), so what it said before it closed is handled first.
//
// A small text (a GO claim, a ping: some hundred bytes, microseconds to parse) given
// while nothing before it is still queued, being read or waiting to be handed back is
// read at once on the calling thread and its result handed over before `lies` returns:
// the trip to the reader's thread and back cost a claim two thread wake-ups per device,
// which on a loaded machine were most of its time. Behind anything still open it waits
// its turn like any other text.
//
// Threads: `lies` and the results belong to the target's thread; the reader's thread
// touches nothing but its queue and the texts it was given.

#include "models/json_lesen.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kulisso {

// One message as read.
struct GeleseneNachricht {
    std::shared_ptr<const Json> json;  // the parsed message; null when refused or not JSON
    bool zuGross = false;               // past the bound of its kind, not parsed
    QString fehler;                     // why it could not be parsed
};

class SitzungsLeser {
public:
    using Passt = std::function<bool(const QString& text)>;
    using Fertig = std::function<void(GeleseneNachricht)>;

    // Results are delivered on `ziel`'s thread; `ziel` owns the reader (it outlives the
    // thread). `passt` (called on the reader's thread, or on the target's for a text read
    // at once) says whether a text is within its bound.
    SitzungsLeser(QObject* ziel, Passt passt);
    ~SitzungsLeser();
    SitzungsLeser(const SitzungsLeser&) = delete;
    SitzungsLeser& operator=(const SitzungsLeser&) = delete;

    // Texts of at most this many characters are read at once when nothing is open.
    static constexpr qsizetype kSofortZeichen = 4096;

    // Queues `text`; `fertig` runs on the target's thread with its result, after the
    // results of every text queued before it; for a small text with nothing open, before
    // `lies` returns. Called on the target's thread.
    void lies(const QString& text, Fertig fertig);
    // Runs `tat` on the target's thread after the results of every text queued before:
    // what a connection said before it closed is handled before its close.
    void danach(std::function<void()> tat);
    // Drops what is queued, waits for the text being read and ends the thread.
    void anhalten();

private:
    struct Auftrag {
        QString text;
        Fertig fertig;               // for a text
        std::function<void()> tat;   // else
    };
    void einreihen(Auftrag a);
    void laufen();
    GeleseneNachricht lesen(const QString& text) const;

    QObject* ziel_;
    Passt passt_;
    std::mutex sperre_;
    std::condition_variable wecker_;
    std::deque<Auftrag> auftraege_;
    bool ende_ = false;
    // What was given and has not been handed back yet; the target's thread's alone.
    int offen_ = 0;
    std::thread faden_;
};

}  // namespace kulisso
