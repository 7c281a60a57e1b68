// The converter from .doc, .rtf and .odt to HTML: LibreOffice without a window.
#include "services/uebertitel/dokument_lesen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <climits>

#include <signal.h>
#include <unistd.h>

namespace kulisso {

DokumentWandler DokumentWandler::standard() {
    DokumentWandler w;
    w.programm = QStringLiteral("soffice");
    w.profilOrdner = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/libreoffice-profil");
    return w;
}

QString _mitLibreOffice(const QString& pfad, const DokumentWandler& wandler) {
    const auto kaputt = [] { return DokumentNichtLesbar(DokumentFehler::kaputt); };
    // Removed when we return, also after the converter was stopped at the limit.
    QTemporaryDir ausgabe(QDir::tempPath() + QStringLiteral("/kulisso-wandeln-XXXXXX"));
    if (!ausgabe.isValid()) throw kaputt();
    QDir().mkpath(wandler.profilOrdner);

    QProcess p;
    p.setProgram(wandler.programm);
    p.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(QFileInfo(wandler.profilOrdner).absoluteFilePath()).toString(QUrl::FullyEncoded),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"), ausgabe.path(),
                    QFileInfo(pfad).absoluteFilePath()});
    // Nothing reads its chatter; a full pipe must not stall it.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own: LibreOffice starts helpers, and at the limit all of them go.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start();
    if (!p.waitForStarted(30000)) throw kaputt();
    const pid_t gruppe = pid_t(p.processId());
    const int ms = int(std::min<qint64>(std::max<qint64>(wandler.grenze.count(), 1), INT_MAX));
    if (!p.waitForFinished(ms)) {
        // Still unreaped, so the group id cannot have been handed to anyone else.
        if (p.state() != QProcess::NotRunning) {
            ::kill(-gruppe, SIGKILL);
            p.waitForFinished(30000);
        }
        throw kaputt();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) throw kaputt();

    const QStringList html = QDir(ausgabe.path()).entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    if (html.isEmpty()) throw kaputt();
    QFile f(QDir(ausgabe.path()).filePath(html.first()));
    if (!f.open(QIODevice::ReadOnly)) throw kaputt();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(f.readAll());
    if (text.trimmed().isEmpty()) throw kaputt();
    return text;
}

}  // namespace kulisso
