#pragma once
// Waiting in widget tests for what the event loop brings about.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace kulisso::test {

// Whether this program runs under AddressSanitizer (scripts/test-sanitized).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnterAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnterAsan = true;
#else
inline constexpr bool kUnterAsan = false;
#endif
#else
inline constexpr bool kUnterAsan = false;
#endif

// Under AddressSanitizer our code runs several times slower; the bounds below stretch
// by this factor there. Bounds of memory do not stretch: its shadow memory and the
// quarantine of freed blocks make the sizes mean nothing, and those checks skip there.
inline constexpr int kFristFaktor = kUnterAsan ? 4 : 1;

// How often a wait looks at its condition when no event comes.
inline constexpr int kWeckerMs = 5;

// Runs the event loop until `bedingung` holds or `ms` passed. The bound is generous:
// a loaded machine (a parallel build, ctest -j) may take seconds for what is quick alone.
// Between events the loop sleeps rather than spins: a test that polled flat out took a
// core from the threads, children and peers it was waiting for (on two cores the live
// session's tests spent more processor time waiting than the session itself). A timer
// wakes it every few milliseconds, for a condition that turns true in another thread or
// process without posting anything to this one.
template <class F>
bool warteBis(F bedingung, int ms = 30000) {
    QElapsedTimer uhr;
    uhr.start();
    const bool schlafen = QCoreApplication::instance() != nullptr;
    QTimer wecker;
    if (schlafen) wecker.start(kWeckerMs);
    while (!bedingung()) {
        if (uhr.elapsed() > qint64(ms) * kFristFaktor) return false;
        QCoreApplication::processEvents(schlafen ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                                 : QEventLoop::AllEvents);
        // Rows and cards are removed with deleteLater, which processEvents leaves alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace kulisso::test
