#pragma once
// The hooks that bring every uncaught error into the crash log, and the guarded zone.
//
// Installed once at start, before anything else can fail:
//  - Qt's message handler: every message is printed as Qt prints it; critical and
//    fatal ones are also recorded (tag `CrashLog::tagAnzeige()`). Warnings are not:
//    Qt issues them for harmless things (fonts, platform plugins) all the time.
//  - std::terminate: the uncaught exception's text and the stack trace are recorded
//    (tag `CrashLog::tagUnbehandelt()`), then the process aborts.
//  - fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP) on any thread: an
//    async-signal-safe handler appends a full entry with the stack trace, then the
//    signal ends the process as it would have.

#include <QString>

#include <functional>

namespace kulisso {

void installiereFehlerHaken();

// Runs `arbeit`; an exception that leaves it is recorded with `tag` instead of
// propagating. Returns whether `arbeit` ended without one.
bool geschuetzt(const std::function<void()>& arbeit, const QString& tag = QStringLiteral("Zone"));

// The current stack trace, one frame a line ("#n module: function+0xoffset"), without
// absolute addresses so that the same place reads the same on every run. Frames of the
// crash log's own hooks are left out.
QString stapelJetzt();

}  // namespace kulisso
