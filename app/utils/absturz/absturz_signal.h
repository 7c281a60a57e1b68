#pragma once
// What a fatal-signal handler may write, prepared ahead of time.
//
// A handler for SIGSEGV and its kind may only call async-signal-safe functions: no
// allocation, no locks, no Qt. So the crash log keeps, beside its own state, a plain
// copy of everything an entry needs (file descriptor, state line, trail with the
// steps' times) in fixed buffers; the handler formats times and ages with integer
// arithmetic and writes with write(2). Two copies alternate behind an atomic index,
// so a handler never reads a copy while it is being filled.
//
// The handler knows nothing of the crash log: the log hands it the file and the copies,
// and whoever installs the handlers says what an entry's head reads.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace kulisso::absturz_intern {

// The steps of the trail the handler holds; the crash log keeps no more than these.
inline constexpr int kSpurPlaetze = 40;

// The log file the handler appends to; empty closes it.
void setzeDatei(const QByteArray& pfad);
// The state line ("" for none) and the trail: (milliseconds since the epoch, text).
void setzeZustandUndSpur(const QByteArray& zustand, const QList<std::pair<qint64, QByteArray>>& spur);
// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGTRAP (once),
// for every thread of the process: the first fatal signal on any of them writes the
// entry.
// `kopfFuer` gives, for a signal's error text ("Absturz durch Signal SIGSEGV (…)"), the
// head of its entry after the time: from " ⚠ " up to and with the line break that ends
// it, an explanation line included. It is asked here, once per signal, never in a
// handler.
void installiereSignale(const std::function<QString(const QString& fehler)>& kopfFuer);
// Marks that the end of this process is already recorded (std::terminate, a fatal Qt
// message): the SIGABRT that follows writes no second entry.
void endeVermerkt();

}  // namespace kulisso::absturz_intern
