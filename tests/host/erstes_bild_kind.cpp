// A start of the real program (its start sequence, on the folders the test hands it) that
// reports what its main window held when it first came on the screen, for
// erster_start_test.cpp, as one line:
//   "shell <0|1> vorher <0|1> danach <0|1>"
// shell: the application's shell (the state read, the first screen in it) stood in the
// window when the window was first shown; vorher: a call queued before the start had run
// by then, as everything the start queues is to; danach: the steps that wait for the first
// frame had not yet run when the window was first exposed (its expose paints the frame).
// Ends by itself once those steps have run; exit code 3 when they never did.

#include "instanz_wache.h"
#include "kulisso_anwendung.h"
#include "main_window.h"
#include "programm_lauf.h"
#include "screens/shell/main_shell.h"

#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace kulisso;

namespace {

class ErstesZeigen : public QObject {
public:
    bool gezeigt = false, shell = false, vorher = false;
    bool gelaufen = false;  // the call queued before the start
    bool aufgedeckt = false, danach = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && !gezeigt)
            if (auto* fenster = qobject_cast<MainWindow*>(o)) {
                gezeigt = true;
                shell = fenster->findChild<MainShell*>() != nullptr;
                vorher = gelaufen;
            }
        if (e->type() == QEvent::Expose && gezeigt && !aufgedeckt)
            if (auto* w = qobject_cast<QWindow*>(o); w && w->isExposed())
                for (QWidget* oben : QApplication::topLevelWidgets())
                    if (auto* fenster = qobject_cast<MainWindow*>(oben); fenster && fenster->windowHandle() == w) {
                        aufgedeckt = true;
                        const MainShell* s = fenster->findChild<MainShell*>();
                        danach = s && !s->ersterBildGelaufen();
                    }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    KulissoAnwendung qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    ErstesZeigen beobachter;
    qapp.installEventFilter(&beobachter);
    QMetaObject::invokeMethod(&beobachter, [&beobachter] { beobachter.gelaufen = true; }, Qt::QueuedConnection);
    bool gelaufen = false;
    InstanzWache wache;
    programmLaufen({}, wache, [&gelaufen](MainWindow& fenster) {
        auto* uhr = new QTimer(&fenster);
        uhr->start(5);
        QObject::connect(uhr, &QTimer::timeout, &fenster, [&fenster, &gelaufen] {
            const MainShell* s = fenster.findChild<MainShell*>();
            if (!s || !s->ersterBildGelaufen()) return;
            gelaufen = true;
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(60000, &fenster, [] { QCoreApplication::exit(3); });
    });
    std::printf("shell %d vorher %d danach %d\n", int(beobachter.shell), int(beobachter.vorher), int(beobachter.danach));
    return gelaufen ? 0 : 3;
}
