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

std::function<bool(const QUrl&)>& urlOeffner() {
    static std::function<bool(const QUrl&)> o = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    return o;
}

// Starts `xdg-open` with one argument; `fertig(ok)` once, ok = exit code 0.
void systemOeffnen(const QString& argument, std::function<void(bool)> fertig) {
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(QStringLiteral("xdg-open"));
    p->setArguments({argument});
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    auto einmal = std::make_shared<std::function<void(bool)>>(std::move(fertig));
    const auto melden = [p, einmal](bool ok) {
        if (!*einmal) return;
        auto f = std::move(*einmal);
        *einmal = nullptr;
        p->deleteLater();
        f(ok);
    };
    QObject::connect(p, &QProcess::finished, p, [melden](int code, QProcess::ExitStatus status) {
        melden(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [melden](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) melden(false);
    });
    p->start();
}

}  // namespace

bool istUrlZiel(const QString& ziel) {
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    static const QRegularExpression laufwerk(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return schema.match(ziel).hasMatch() && !laufwerk.match(ziel).hasMatch();
}

void setUrlOeffner(std::function<bool(const QUrl&)> oeffner) {
    urlOeffner() = oeffner ? std::move(oeffner) : [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

void openExternal(const QString& zielRoh, OeffnenFertig fertig) {
    const QString ziel = zielRoh.trimmed();
    auto melden = [fertig](std::optional<QString> fehler) {
        if (fertig) fertig(std::move(fehler));
    };
    if (ziel.isEmpty()) {
        melden(std::nullopt);
        return;
    }
    const bool url = istUrlZiel(ziel);
    const QString argument = url ? ziel : QFileInfo(ziel).absoluteFilePath();

    // Steps 4 and 5: the URL opener, then "open" once more.
    auto ueberUrl = [ziel, argument, url, melden] {
        const QUrl uri = url ? QUrl(ziel) : QUrl::fromLocalFile(argument);
        if (uri.isValid() && urlOeffner()(uri)) {
            melden(std::nullopt);
            return;
        }
        systemOeffnen(argument, [ziel, melden](bool ok) {
            melden(ok ? std::nullopt : std::optional<QString>(QStringLiteral("Konnte nicht geöffnet werden: ") + ziel));
        });
    };
    if (url) {
        ueberUrl();
        return;
    }
    systemOeffnen(argument, [ziel, argument, melden, ueberUrl](bool ok) {
        if (ok) {
            melden(std::nullopt);
            return;
        }
        if (!QFileInfo::exists(argument)) {
            melden(QStringLiteral("Datei nicht gefunden: ") + ziel);
            return;
        }
        ueberUrl();
    });
}

void revealInFileManager(const QString& pfad) {
    const QString absolut = QFileInfo(pfad).absoluteFilePath();
    const QString ordner = QFileInfo(absolut).absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        systemOeffnen(ordner, [](bool) {});
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("/org/freedesktop/FileManager1"),
                                                    QStringLiteral("org.freedesktop.FileManager1"),
                                                    QStringLiteral("ShowItems"));
    m << QStringList{QUrl::fromLocalFile(absolut).toString()} << QString();
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(m, 5000), QCoreApplication::instance());
    QObject::connect(w, &QDBusPendingCallWatcher::finished, w, [w, ordner] {
        if (w->isError()) systemOeffnen(ordner, [](bool) {});
        w->deleteLater();
    });
}

}  // namespace kulisso
