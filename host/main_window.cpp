#include "main_window.h"

#include "ausgabe_verwaltung.h"
#include "datei_oeffner.h"
#include "pdf_text_leser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace kulisso {

MainWindow::MainWindow(DateiOeffner& dateien, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Kulisso"));
    resize(1280, 800);

    ansicht_ = new QWidget(this);
    ansicht_->setObjectName(QStringLiteral("kulissoAnsicht"));
    auto* layout = new QVBoxLayout(ansicht_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(ansicht_);

    // The screens are laid out for no less.
    setMinimumSize(1000, 680);

    // Qt offers dialogs, clipboard, preferences, MIDI and the rest directly; only the
    // native services need binding, and before the application's first call.
    dateien.einrichten(leitung_.hostSeite);
    AusgabeVerwaltung::shared().einrichten(leitung_.hostSeite, this);
    host::PdfTextLeser::shared().einrichten(leitung_.hostSeite);
}

void MainWindow::closeEvent(QCloseEvent* ereignis) {
    QMainWindow::closeEvent(ereignis);
    if (!ereignis->isAccepted()) return;
    // The end of the loop, not a request to quit: a request asks every top-level window
    // to close and gives up at the first that refuses, and no quit at all comes while
    // any other window without a parent still counts as shown. Windows left over from
    // dialogs, popups and outputs then kept the process alive with its window hidden.
    // The handlers of aboutToQuit run as ever once the loop has ended.
    QCoreApplication::exit(0);
}

}  // namespace kulisso
