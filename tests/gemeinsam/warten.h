#pragma once
// Waiting in widget tests for what the event loop brings about.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace kulisso::test {

// Under AddressSanitizer (scripts/test-sanitized) our code runs several times slower;
// the bounds below stretch by this factor there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kFristFaktor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kFristFaktor = 4;
#else
inline constexpr int kFristFaktor = 1;
#endif
#else
inline constexpr int kFristFaktor = 1;
#endif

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
