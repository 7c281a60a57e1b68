#pragma once
// Waiting in widget tests for what the event loop brings about.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace kulisso::test {

// Runs the event loop until `bedingung` holds or `ms` passed. The bound is generous:
// a loaded machine (a parallel build, ctest -j) may take seconds for what is quick alone.
template <class F>
bool warteBis(F bedingung, int ms = 30000) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Rows and cards are removed with deleteLater, which processEvents leaves alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace kulisso::test
