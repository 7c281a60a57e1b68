/*
 * Hands targets to the desktop by starting a process or a D-Bus call and taking the outcome in a
 * callback, so a running event loop is needed. `openExternal` runs xdg-open and turns to the
 * replaceable URL opener only when that program cannot start. `revealInFileManager` asks the file
 * manager first and falls back to `openExternal` with the folder. Process and call watcher are
 * children of the application object and delete themselves once they have reported.
 */
#include "utils/dateien/extern_oeffnen.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace kulisso {

namespace {

// Returns a reference to the one stored function, so `setUrlOeffner` replaces what `openExternal`
// calls later.
std::function<bool(const QUrl&)>& urlOeffner() {
    static std::function<bool(const QUrl&)> o = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    return o;
}

// How a run of "open" ended.
enum class OeffnenLauf { ok, fehlgeschlagen, fehltProgramm };

// Starts `xdg-open` with one argument; `fertig` once: exit code 0, another code or a
// crash, or not startable at all.
void systemOeffnen(const QString& argument, std::function<void(OeffnenLauf)> fertig) {
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(QStringLiteral("xdg-open"));
    p->setArguments({argument});
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    // Shared by both signal handlers: whichever reports first empties it, and the other then finds
    // nothing to call.
    auto einmal = std::make_shared<std::function<void(OeffnenLauf)>>(std::move(fertig));
    const auto melden = [p, einmal](OeffnenLauf lauf) {
        if (!*einmal) return;
        auto f = std::move(*einmal);
        *einmal = nullptr;
        // Deleted later, not at once, because this runs inside a signal of the process itself.
        p->deleteLater();
        f(lauf);
    };
    QObject::connect(p, &QProcess::finished, p, [melden](int code, QProcess::ExitStatus status) {
        melden(status == QProcess::NormalExit && code == 0 ? OeffnenLauf::ok : OeffnenLauf::fehlgeschlagen);
    });
    // A crash also raises `finished`, which reports it. After a failed start `finished` does not
    // come, so only that case is taken here.
    QObject::connect(p, &QProcess::errorOccurred, p, [melden](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) melden(OeffnenLauf::fehltProgramm);
    });
    p->start();
}

}  // namespace

// "mailto:x" matches only the scheme and is a URL; "C:\x" and "C:/x" match both patterns and are
// paths; "/a:b" matches neither.
bool istUrlZiel(const QString& ziel) {
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    static const QRegularExpression laufwerk(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return schema.match(ziel).hasMatch() && !laufwerk.match(ziel).hasMatch();
}

void setUrlOeffner(std::function<bool(const QUrl&)> oeffner) {
    urlOeffner() = oeffner ? std::move(oeffner) : [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

QString OeffnenFehler::text() const {
    return (fehlt ? QStringLiteral("Datei nicht gefunden: ") : QStringLiteral("Konnte nicht geöffnet werden: ")) + gegeben;
}

void openExternal(const QString& zielRoh, OeffnenFertig fertig) {
    const QString ziel = zielRoh.trimmed();
    auto melden = [fertig](std::optional<OeffnenFehler> fehler) {
        if (fertig) fertig(std::move(fehler));
    };
    // A blank target counts as done, and `fertig` runs within this call.
    if (ziel.isEmpty()) {
        melden(std::nullopt);
        return;
    }
    const bool url = istUrlZiel(ziel);
    // Made absolute, a file named "-x" reaches xdg-open with its folder in front and is not read
    // as an option.
    const QString argument = url ? ziel : QFileInfo(ziel).absoluteFilePath();
    systemOeffnen(argument, [ziel, argument, url, melden](OeffnenLauf lauf) {
        if (lauf == OeffnenLauf::ok) {
            melden(std::nullopt);
            return;
        }
        // Existence is looked up only after a failure. A missing local file is reported as such
        // however the run ended, and the URL opener is not tried for it.
        const OeffnenFehler fehler{!url && !QFileInfo::exists(argument), ziel, url ? QString() : argument};
        if (fehler.fehlt || lauf == OeffnenLauf::fehlgeschlagen) {
            melden(fehler);
            return;
        }
        // No "open" on this system: the toolkit's own way (a desktop portal, a browser
        // it finds) is all there is.
        const QUrl uri = url ? QUrl(ziel) : QUrl::fromLocalFile(argument);
        if (uri.isValid() && urlOeffner()(uri)) melden(std::nullopt);
        else melden(fehler);
    });
}

void revealInFileManager(const QString& pfad, OeffnenFertig fertig) {
    const QString absolut = QFileInfo(pfad).absoluteFilePath();
    // For "/a/b.txt" this is "/a".
    const QString ordner = QFileInfo(absolut).absolutePath();
    // The folder opened instead, with its outcome.
    auto ordnerOeffnen = [ordner, fertig] {
        openExternal(ordner, [fertig](std::optional<OeffnenFehler> f) {
            if (fertig) fertig(std::move(f));
        });
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ordnerOeffnen();
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("/org/freedesktop/FileManager1"),
                                                    QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("ShowItems"));
    m << QStringList{QUrl::fromLocalFile(absolut).toString()} << QString();
    // The call does not block; without an answer within 5000 ms it ends as an error, which opens
    // the folder instead.
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(m, 5000), QCoreApplication::instance());
    QObject::connect(w, &QDBusPendingCallWatcher::finished, w, [w, ordnerOeffnen, fertig] {
        if (w->isError()) ordnerOeffnen();
        else if (fertig) fertig(std::nullopt);
        w->deleteLater();
    });
}

}  // namespace kulisso
