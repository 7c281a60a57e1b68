#include "instanz_wache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kulisso {

namespace {

// A handover is a few paths; anything this long is not one of ours.
constexpr qsizetype _maxNachricht = 1 << 20;
constexpr int _verbindenMs = 1000;
// The running instance may be busy with its start-up for a while.
constexpr int _antwortMs = 10000;
constexpr int _sperreMs = 5000;

}  // namespace

InstanzWache::InstanzWache(QString ordner, QObject* parent)
    : QObject(parent), ordner_(std::move(ordner)) {
    connect(&server_, &QLocalServer::newConnection, this, &InstanzWache::neueVerbindung);
}

QString InstanzWache::standardOrdner() {
    return laufzeitOrdner(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(),
                          QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

bool InstanzWache::istEigenerPrivaterOrdner(const QString& ordner, bool anlegen) {
    if (ordner.isEmpty() || !QDir::isAbsolutePath(ordner)) return false;
    const QByteArray pfad = QFile::encodeName(ordner);
    if (anlegen) {
        const QString eltern = QFileInfo(ordner).absolutePath();
        if (!QDir().mkpath(eltern)) return false;
        if (::mkdir(pfad.constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    // lstat: a link planted under our name must not lead the socket elsewhere.
    struct stat st {};
    if (::lstat(pfad.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(pfad.constData(), 0700) != 0) return false;
    return true;
}

QString InstanzWache::laufzeitOrdner(const QString& xdgLaufzeit, const QString& temp, const QString& ausweich) {
    if (istEigenerPrivaterOrdner(xdgLaufzeit, false)) return xdgLaufzeit;
    const QString eigenerName = QStringLiteral("kulisso-") + QString::number(::geteuid());
    if (!temp.isEmpty()) {
        const QString ordner = QDir(temp).filePath(eigenerName);
        if (istEigenerPrivaterOrdner(ordner, true)) return ordner;
    }
    // Someone else holds our name in the shared folder: the home folder is ours alone.
    if (!ausweich.isEmpty()) {
        const QString ordner = QDir(ausweich).filePath(eigenerName);
        if (istEigenerPrivaterOrdner(ordner, true)) return ordner;
    }
    return QString();
}

QString InstanzWache::adresse() const { return QDir(ordner_).filePath(QStringLiteral("kulisso-instanz")); }

QList<QUrl> InstanzWache::alsUrls(const QStringList& argumente, const QString& arbeitsordner) {
    QList<QUrl> urls;
    for (const QString& a : argumente) {
        if (a.isEmpty()) continue;
        const QUrl url(a, QUrl::StrictMode);
        // A one-letter "scheme" would be a drive letter elsewhere; here it is a file name.
        if (url.isValid() && url.scheme().size() > 1 && a.contains(QLatin1String(":/")))
            urls.append(url);
        else
            urls.append(QUrl::fromLocalFile(QDir::cleanPath(QDir(arbeitsordner).absoluteFilePath(a))));
    }
    return urls;
}

InstanzWache::Ergebnis InstanzWache::beanspruchen(const QList<QUrl>& urls) {
    // No safe folder: rather two instances than a socket where others may listen first.
    if (ordner_.isEmpty()) {
        qWarning("Kulisso: kein eigener Laufzeitordner, ohne Schutz vor einem zweiten Start");
        return Ergebnis::Erste;
    }
    QDir().mkpath(ordner_);
    // Without the lock (a start that hangs inside it) the check below still mostly
    // holds, so go on either way.
    QLockFile sperre(QDir(ordner_).filePath(QStringLiteral("kulisso-instanz.lock")));
    sperre.tryLock(_sperreMs);

    QLocalSocket socket;
    socket.connectToServer(adresse());
    if (socket.waitForConnected(_verbindenMs)) {
        QJsonArray liste;
        for (const QUrl& u : urls) liste.append(u.toString(QUrl::FullyEncoded));
        socket.write(QJsonDocument(QJsonObject{{QStringLiteral("urls"), liste}})
                         .toJson(QJsonDocument::Compact));
        socket.write("\n");
        socket.waitForBytesWritten(_antwortMs);
        QByteArray antwort;
        while (!antwort.contains('\n') && socket.waitForReadyRead(_antwortMs))
            antwort += socket.readAll();
        return antwort.startsWith("ok\n") ? Ergebnis::Uebergeben : Ergebnis::KeineAntwort;
    }

    // Nobody listens: a socket still lying there was left by a program that crashed.
    // (With access options Qt would rename its new socket over it anyway; removing it
    // first keeps that from being the only thing that saves the start.)
    QLocalServer::removeServer(adresse());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(adresse()))
        qWarning("Kulisso: %s kann nicht lauschen: %s", qPrintable(adresse()),
                 qPrintable(server_.errorString()));
    return Ergebnis::Erste;
}

void InstanzWache::neueVerbindung() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its line is not kept.
        QTimer::singleShot(_antwortMs, socket, [socket] { socket->abort(); });
        auto puffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, puffer] {
            *puffer += socket->readAll();
            if (puffer->size() > _maxNachricht) {
                socket->abort();
                return;
            }
            const qsizetype ende = puffer->indexOf('\n');
            if (ende < 0) return;
            const QJsonDocument doc = QJsonDocument::fromJson(puffer->left(ende));
            const QJsonValue liste = doc.object().value(QStringLiteral("urls"));
            if (!doc.isObject() || !liste.isArray()) {
                socket->abort();
                return;
            }
            QList<QUrl> urls;
            for (const QJsonValue& v : liste.toArray())
                if (v.isString()) urls.append(QUrl(v.toString(), QUrl::StrictMode));
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            // Confirmed only once the files are taken: the later start may then end.
            emit urlsErhalten(urls);
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace kulisso
