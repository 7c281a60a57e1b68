// A second computer on a shared production file, for the tests: a whole state in its
// own data folder that opens the file and runs the real automatic save and poll.
//   geteilt_rechner <daten> <pfad> <rolle>
// Says "offen" once the file is open, then "szenen <titles joined by |>" whenever the
// scenes of its production change. Commands on stdin, one a line:
//   szene <title>   adds a scene
//   ende            quits

#include "providers/app_state.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace kulisso;

namespace {

void sag(const QString& s) {
    std::printf("%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    AppState s(QString::fromLocal8Bit(argv[1]));
    s.init();
    s.appLocale = QStringLiteral("de");
    const QString pfad = QString::fromLocal8Bit(argv[2]);
    const QString rolle = QString::fromLocal8Bit(argv[3]);
    QString zuletzt;
    bool offen = false;
    QObject::connect(&s, &AppState::changed, &app, [&] {
        if (!offen) return;
        QStringList titel;
        if (const Production* p = s.currentProduction())
            for (const Scene& sz : p->scenes) titel << sz.title;
        const QString text = titel.join(QLatin1Char('|'));
        if (text == zuletzt) return;
        zuletzt = text;
        sag(QStringLiteral("szenen ") + text);
    });
    s.openSharedFile(pfad, rolle, [&](std::optional<QString> fehler) {
        if (fehler) {
            sag(QStringLiteral("fehler ") + *fehler);
            app.exit(1);
            return;
        }
        offen = true;
        sag(QStringLiteral("offen"));
        s.notifyListeners();
    });
    std::string puffer;
    QSocketNotifier leser(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&leser, &QSocketNotifier::activated, &app, [&] {
        char block[4096];
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        if (n <= 0) {
            app.quit();
            return;
        }
        puffer.append(block, size_t(n));
        for (size_t ende; (ende = puffer.find('\n')) != std::string::npos;) {
            const QString zeile = QString::fromStdString(puffer.substr(0, ende));
            puffer.erase(0, ende + 1);
            if (zeile.startsWith(QStringLiteral("szene "))) s.addScene(zeile.mid(6));
            else if (zeile == u"ende") app.quit();
        }
    });
    const int r = app.exec();
    s.flushPendingSave();
    return r;
}
