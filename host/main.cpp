// The kulisso executable: starts Qt and opens the main window.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    QApplication::setApplicationVersion(QStringLiteral(KULISSO_VERSION));

    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Kulisso"));
    fenster.setMinimumSize(1000, 680);
    fenster.resize(1280, 800);
    fenster.show();
    return app.exec();
}
