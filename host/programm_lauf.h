#pragma once
// The run of the kulisso executable once it is the one instance: the window with the
// host's native services, the application's start, the event loop, and the quit that
// stops every worker in order while the window and the application object still stand.

#include <QStringList>

#include <functional>

namespace kulisso {

class AppDelegate;
class InstanzWache;
class MainWindow;

// `wache`: the claimed instance, whose messages open files. `gestartet` (the quit tests)
// is called once, with the window, when the application has started. Returns the exit
// code of the event loop.
int programmLaufen(const QStringList& argumente, InstanzWache& wache,
                   const std::function<void(MainWindow&)>& gestartet = {});

}  // namespace kulisso
