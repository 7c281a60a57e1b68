#include "main_window.h"

#include "ausgabe_verwaltung.h"
#include "datei_oeffner.h"
#include "pdf_text_leser.h"

#include "utils/host/abschluss.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSettings>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Key of the main window's frame in the platform preferences.
const QString kHauptfensterRahmen = QStringLiteral("KulissoHauptfenster");

}  // namespace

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
    // The frame it had when it last closed, maximised or full screen included; before
    // the first show, so the window appears there and in that state at once. A frame of
    // a screen no longer attached is moved onto one by the toolkit.
    const QByteArray rahmen = QSettings().value(kHauptfensterRahmen).toByteArray();
    if (!rahmen.isEmpty()) restoreGeometry(rahmen);
    // A quit without a close (a signal) keeps the frame too; the writer's last value is
    // on disk before the stop ends.
    beimAbschluss(AbschlussStufe::ausgabe, this, [this] {
        if (isVisible()) rahmenMerken();
        einstellungen_.abschliessen();
    });

    // Qt offers dialogs, clipboard, preferences, MIDI and the rest directly; only the
    // native services need binding, and before the application's first call.
    dateien.einrichten(leitung_.hostSeite);
    AusgabeVerwaltung::shared().einrichten(leitung_.hostSeite, this);
    host::PdfTextLeser::shared().einrichten(leitung_.hostSeite);
}

void MainWindow::rahmenMerken() { einstellungen_.setze(kHauptfensterRahmen, saveGeometry()); }

void MainWindow::closeEvent(QCloseEvent* ereignis) {
    QMainWindow::closeEvent(ereignis);
    if (!ereignis->isAccepted()) return;
    rahmenMerken();
    // The end of the loop, not a request to quit: a request asks every top-level window
    // to close and gives up at the first that refuses, and no quit at all comes while
    // any other window without a parent still counts as shown. Windows left over from
    // dialogs, popups and outputs then kept the process alive with its window hidden.
    // The handlers of aboutToQuit run as ever once the loop has ended.
    QCoreApplication::exit(0);
}

}  // namespace kulisso
