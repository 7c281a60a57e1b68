/*
 * Brings a file into the module-file folder in two stages: the content is first copied to a
 * temporary ".import-" name in that folder, then renamed to its final name. Helpers report failure
 * by throwing, and the public entry point turns exceptions into a result value. No state is kept
 * between calls.
 */
#include "providers/module/modul_ordner.h"

#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <optional>

namespace kulisso::AppStateModuleOps {

namespace {

// Copies `quelle` into `ordner` under a name no other file holds: "<ms>_<name>", or
// "<ms>-<n>_<name>" when that is taken. Runs on a worker thread.
QString kopiereInOrdner(const QString& ordner, const QString& quelle) {
    QString echt = quelle;
    const QFileInfo info(quelle);
    if (info.isSymLink()) {
        echt = info.canonicalFilePath();
        if (echt.isEmpty()) throw DateiFehler(QStringLiteral("Verknüpfung führt ins Leere: ") + quelle);
    }
    const QString ms = QString::number(QDateTime::currentMSecsSinceEpoch());
    // Taken from the given path, not the resolved one, so a copied link keeps the link's own name.
    const QString name = basisName(quelle);
    const QString teil = QDir(ordner).filePath(QStringLiteral(".import-") + QString::number(jetztMikros()) +
                                               QLatin1Char('_') + name);
    kopiereRegulaereDatei(echt, teil);
    try {
        // With ms = 1700000000000 and "a.pdf", tries "1700000000000_a.pdf", then
        // "1700000000000-2_a.pdf", up to "-999".
        for (int n = 1; n < 1000; ++n) {
            const QString ziel = QDir(ordner).filePath(
                (n == 1 ? ms : ms + QLatin1Char('-') + QString::number(n)) + QLatin1Char('_') + name);
            if (benenneOhneUeberschreiben(teil, ziel)) return ziel;
        }
        throw DateiFehler(QStringLiteral("Kein freier Name für ") + name);
    } catch (...) {
        // The temporary copy must not stay behind when no rename succeeded.
        QFile::remove(teil);
        throw;
    }
}

}  // namespace

QString basisName(const QString& pfad) {
    // For "C:\x\a.pdf" i is 4, giving "a.pdf"; without a separator i is -1 and the whole string
    // returns.
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return pfad.mid(i + 1);
}

QString _moduleFileDir(const QString& supportDir) {
    const QString ordner = supportDir + QStringLiteral("/kulisso/module_files");
    if (!QDir().mkpath(ordner) || !QFileInfo(ordner).isDir())
        throw DateiFehler(QStringLiteral("Ordner kann nicht angelegt werden: ") + ordner);
    return ordner;
}

ModulDateiImport kopiereInModulOrdner(const QString& supportDir, const QString& quelle) {
    try {
        return {kopiereInOrdner(_moduleFileDir(supportDir), quelle), {}};
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("module-file-import"));
        // Here pfad holds the source path, so callers must check ok() before using it as a copy.
        return {quelle, QString::fromUtf8(e.what())};
    }
}

}  // namespace kulisso::AppStateModuleOps
