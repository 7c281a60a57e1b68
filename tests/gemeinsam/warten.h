#pragma once
// Waiting in widget tests for what the event loop brings about.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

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

// Runs the event loop until `bedingung` holds or `ms` passed. The bound is generous:
// a loaded machine (a parallel build, ctest -j) may take seconds for what is quick alone.
template <class F>
bool warteBis(F bedingung, int ms = 30000) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > qint64(ms) * kFristFaktor) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Rows and cards are removed with deleteLater, which processEvents leaves alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace kulisso::test
