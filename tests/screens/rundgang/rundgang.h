#pragma once
// A walk through the program as a user sees it: the real shell at the smallest window
// size the host allows (the department pages also at the size the window opens at), every tab, every sub-view of a tab (department pages and their
// views, the department modes, settings categories, the ground-plan editor, the show
// report) and the dialogs the screens open. At each stop the walk calls back with a name
// for the stop and the top-level windows shown, so any check of what is on screen (the
// fit of texts, the language) can look at the same stops.

#include "../shell_hilfe.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace kulisso::test {

// The smallest size of the main window (host/main_window.cpp).
inline constexpr int kKleinsteBreite = 1000;
inline constexpr int kKleinsteHoehe = 680;
// The size the main window opens at: the department lists show their wide columns.
inline constexpr int kStartBreite = 1280;
inline constexpr int kStartHoehe = 800;

using RundgangHalt = std::function<void(const QString& halt, const QList<QWidget*>& fenster)>;

// Walks every stop of the program started in `fenster` and calls `halt` at each. A stop
// whose screen or dialog cannot be reached is a test failure of its own.
void rundgang(MainShell& shell, AppState& state, QWidget& fenster, const RundgangHalt& halt);

// Lets layouts, deferred builds and deletes of what was just shown settle.
void rundgangRuhe();

// The program started in a window of the smallest size, with the example production.
class RundgangTest : public ShellTest {
protected:
    void SetUp() override;
    // The window at its smallest size, the example production loaded (or a new empty
    // one with `leer`), in the language given.
    void vorbereiten(const QString& sprache, bool leer);
    // The walk over this window.
    void gehen(const RundgangHalt& halt) { rundgang(*shell(), *state(), *fenster_, halt); }
};

}  // namespace kulisso::test
