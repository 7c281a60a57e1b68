#pragma once
// The application's append-only log of errors, "crash_log.txt" in the
// application-support folder.
//
// Every error that an operation catches at its edge, and every uncaught error (the
// guarded zone and the hooks in fehler_haken.h), is recorded with a short tag. An
// entry names an area derived from the tag, a four-character signature of the error,
// an explanation where one is known, a line on the application's state and the trail
// of the user's last steps. The first occurrence of a signature in a run is written in
// full, every repeat as one line that counts it.
//
// All members are static: there is one log per process. Everything may be called from
// any thread (a mutex keeps the state whole); none of it ever throws. An entry is on
// disk (handed to the kernel) before `record` returns, so it survives a crash that
// follows right after.

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace kulisso {

class CrashLog {
public:
    // Tag of errors the toolkit reports itself (Qt's critical and fatal messages).
    static QString tagAnzeige() { return QStringLiteral("Qt"); }
    // Tag of errors nothing else caught: the event loop's edge, std::terminate and
    // fatal signals.
    static QString tagUnbehandelt() { return QStringLiteral("unbehandelt"); }
    // Tag of the start-up's guarded zone.
    static QString tagZone() { return QStringLiteral("Zone"); }

    static constexpr qint64 kGrenzeBeimStart = 1'048'576;     // bytes: emptied at start above this
    static constexpr qint64 kGrenzeBeimSchreiben = 2'097'152; // bytes: trimmed at a record above this
    static constexpr qsizetype kBehalteneZeichen = 262'144;   // characters kept when trimming
    static constexpr int kSpurSchritte = 40;

    // Opens "crash_log.txt" in `ordner` (created when missing), empties it when it is
    // larger than 1 MiB and appends the run's start line. On any error the log stays
    // without a file: later records are counted but not written.
    static void init(const QString& version, const QString& build, const QString& ordner);
    // The log file being written, or nothing when `init` could not open one.
    static std::optional<QString> pfad();

    // Records an error. `stack` is the stack trace's text, if there is one. A proof
    // entry (`nachweis`) is written in full every time; its count still rises.
    static void record(const QString& fehler, const std::optional<QString>& stack, const QString& tag,
                       bool nachweis = false);
    static void record(const std::exception& fehler, const std::optional<QString>& stack, const QString& tag,
                       bool nachweis = false);
    static void record(const std::exception_ptr& fehler, const std::optional<QString>& stack, const QString& tag,
                       bool nachweis = false);

    // Appends a step of the user to the trail (the last 40 are kept).
    static void spur(const QString& text);
    // The trail, one line per step, oldest first: "vor " + age padded to 12 characters,
    // then the text. Empty when there are no steps.
    static QString spurText();

    // The process-wide state line: a function that describes the application's state
    // in one line (the application state sets it). Unset by default; a source that
    // throws or returns a blank text costs only the "Zustand" line.
    static void setzeZustandsquelle(std::function<QString()> quelle);

    static QString bereichVon(const QString& tag);
    static std::optional<QString> deutung(const QString& fehlerText);
    // Four base-36 characters from a hash of tag, first line of the error (digits
    // made "#") and the first own frame of the stack trace; the same on every run and
    // every computer.
    static QString signatur(const QString& tag, const QString& fehlerText, const std::optional<QString>& stack);

    // A one-line summary of the whole file for the settings page.
    static QString zusammenfassung();
    // The report the user copies for support; never fails.
    static QString supportBericht(const QString& produktion);
    // Device and version lines of the report.
    static QString systemAngaben();
    // The operating system's crash reports of this program in `ordner` (newest three),
    // each with its short form; empty when there are none.
    static QString systemAbstuerze(const QString& ordner);
    static QString systemAbstuerze();
    // Short form of one crash report in the JSON report layout.
    static QString absturzKurzfassung(const QString& datei);

    static QString read();
    static void clear();
    static std::optional<QString> path();

    // The age column of a trail line ("jetzt", "4.2 s", "3 min", "2 h").
    static QString spurAlter(qint64 ms);
    // An entry's age in everyday words ("gerade eben", "vor 5 min", "vor 3 Tagen").
    static QString umgangssprachlich(qint64 sekunden);
    // Local time as ISO 8601 text with fractional seconds and no zone.
    static QString isoZeit(const QDateTime& zeit);
    // The text of an error object: what() of a std::exception, else a fixed text.
    static QString fehlerText(const std::exception_ptr& fehler);

    // Forgets the file, the counts and the trail, as a new process would start; for
    // running several runs in one process (tests).
    static void neuerLauf();
};

}  // namespace kulisso
