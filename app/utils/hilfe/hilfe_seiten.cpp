/*
 * Copies the help pages on a pool thread and then opens the requested one from the copy. The
 * worker hands back a path or an error text, and the watcher's finished handler turns that into
 * the opener call or a logged failure. Two replaceable functions, for the folder and the opener,
 * are kept as process-wide state; while one is empty, the standard behaviour applies.
 */
#include "utils/hilfe/hilfe_seiten.h"

#include "utils/absturz/crash_log.h"
#include "utils/dateien/extern_oeffnen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace kulisso {

namespace {

HilfeOrdner& ordnerSeam() {
    static HilfeOrdner o;
    return o;
}

HilfeOeffner& oeffnerSeam() {
    static HilfeOeffner o;
    return o;
}

QString ordnerStandard(const QString& supportOrdner) {
    return supportOrdner + QStringLiteral("/kulisso/hilfe");
}

void oeffnerStandard(const QUrl& uri, std::function<void(bool)> fertig) {
    // The callback carries an error only on failure, so an empty optional becomes true.
    openExternal(uri.toString(), [fertig = std::move(fertig)](std::optional<OeffnenFehler> fehler) { fertig(!fehler); });
}

}  // namespace

void setHilfeOrdner(HilfeOrdner ordner) { ordnerSeam() = std::move(ordner); }

QString hilfeOrdner(const QString& supportOrdner) {
    return ordnerSeam() ? ordnerSeam()(supportOrdner) : ordnerStandard(supportOrdner);
}

void setHilfeOeffner(HilfeOeffner oeffner) { oeffnerSeam() = std::move(oeffner); }

QString hilfeAblegen(const QString& quelle, const QString& ordner, const QString& datei) {
    if (!QDir().mkpath(ordner)) throw std::runtime_error((ordner + QStringLiteral(": Ordner lässt sich nicht anlegen")).toStdString());
    for (const char* name : {kHilfeHandbuch, kHilfeNachschlagewerk}) {
        QFile ein(quelle + QLatin1String(name));
        if (!ein.open(QIODevice::ReadOnly)) throw std::runtime_error((ein.fileName() + QStringLiteral(": ") + ein.errorString()).toStdString());
        const QByteArray bytes = ein.readAll();
        QSaveFile aus(ordner + QLatin1Char('/') + QLatin1String(name));
        // QSaveFile replaces the target only in commit(), so a failed write leaves the previous
        // page intact. If the second page fails, the first has already been replaced.
        if (!aus.open(QIODevice::WriteOnly) || aus.write(bytes) != bytes.size() || !aus.commit())
            throw std::runtime_error((aus.fileName() + QStringLiteral(": ") + aus.errorString()).toStdString());
    }
    return ordner + QLatin1Char('/') + datei;
}

void hilfeOeffnen(const QString& supportOrdner, const QString& datei, std::function<void(bool)> fertig) {
    const QString ordner = hilfeOrdner(supportOrdner);
    // The page's path, or the error.
    using Ergebnis = std::pair<QString, QString>;
    // The watcher has no parent and deletes itself in its finished handler.
    auto* w = new QFutureWatcher<Ergebnis>;
    // Connected before setFuture() so that a quick copy cannot finish unnoticed. With the watcher
    // as context, the handler runs in the watcher's thread and needs its event loop.
    QObject::connect(w, &QFutureWatcherBase::finished, w, [w, fertig = std::move(fertig)] {
        // Deletion waits for the event loop, so the result can still be read below.
        w->deleteLater();
        const auto [pfad, fehler] = w->result();
        if (pfad.isEmpty()) {
            CrashLog::record(fehler, std::nullopt, QStringLiteral("hilfe"));
            fertig(false);
            return;
        }
        const QUrl uri = QUrl::fromLocalFile(pfad);
        if (oeffnerSeam())
            oeffnerSeam()(uri, fertig);
        else
            oeffnerStandard(uri, fertig);
    });
    const QString programmOrdner = QCoreApplication::applicationDirPath();
    w->setFuture(QtConcurrent::run([programmOrdner, ordner, datei]() -> Ergebnis {
        try {
            return {hilfeAblegen(hilfeQuelle(programmOrdner), ordner, datei), {}};
        } catch (const std::exception& e) {
            // An empty path marks the failure; the handler tests only that.
            return {{}, QString::fromUtf8(e.what())};
        }
    }));
}

namespace {

bool hatBeideSeiten(const QString& ordner) {
    for (const char* name : {kHilfeHandbuch, kHilfeNachschlagewerk})
        if (!QFileInfo(QDir(ordner).filePath(QLatin1String(name))).isFile()) return false;
    return true;
}

}  // namespace

// With the program in "/usr/bin", the second candidate is cleaned to "/usr/share/kulisso/hilfe/".
// A folder holding just one page is passed over, so the two pages always come from the same
// source. Each result ends in "/" because hilfeAblegen appends the file name directly.
QString hilfeQuelle(const QString& programmOrdner) {
    for (const QString& ordner : {programmOrdner + QStringLiteral("/hilfe"), programmOrdner + QStringLiteral("/../share/kulisso/hilfe")})
        if (hatBeideSeiten(ordner)) return QDir::cleanPath(ordner) + QLatin1Char('/');
    return QStringLiteral(":/assets/hilfe/");
}

}  // namespace kulisso
