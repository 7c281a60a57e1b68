#pragma once
// The main window: holds the content area the application fills and the host's end of
// the named channels, and binds the host's native services to it before the
// application runs. Its place, size and state (maximised, full screen) are kept in the
// platform preferences when it closes and at the quit, and taken again when the next
// one is made.

#include "services/einstellungen/einstellungs_schreiber.h"
#include "utils/host/kanal.h"

#include <QMainWindow>

namespace kulisso {

class DateiOeffner;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(DateiOeffner& dateien, QWidget* parent = nullptr);

    Bote& hostBote() { return leitung_.hostSeite; }
    Bote& appBote() { return leitung_.appSeite; }
    // The content area; its layout is empty until the application adds its root view.
    QWidget& ansicht() { return *ansicht_; }

protected:
    // Closing the main window (its close button, the shell's quit key) ends the program.
    void closeEvent(QCloseEvent* ereignis) override;

private:
    // Hands the window's frame to the preferences' writer thread.
    void rahmenMerken();

    EinstellungsSchreiber einstellungen_{QStringLiteral("Hauptfenster: Rahmen speichern")};
    KanalLeitung leitung_;
    QWidget* ansicht_ = nullptr;
};

}  // namespace kulisso
