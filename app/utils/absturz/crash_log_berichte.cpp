// The operating system's crash reports of this program, for the support report.
// They are JSON reports: a first line that is a JSON object (header) and the rest of
// the file a second JSON object (body).

#include "utils/absturz/crash_log.h"
#include "utils/text/kurztext.h"

#include "models/json_lesen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kulisso {

namespace {

QString jsonWert(const Json& o, const char* schluessel) {
    if (!o.is_object() || !o.contains(schluessel) || o[schluessel].is_null()) return QStringLiteral("?");
    const Json& v = o[schluessel];
    return v.is_string() ? qText(v) : QString::fromStdString(v.dump());
}

QString textOderLeer(const Json& o, const char* schluessel) {
    if (!o.is_object() || !o.contains(schluessel)) return QString();
    const Json& v = o[schluessel];
    if (v.is_null()) return QString();
    return v.is_string() ? qText(v) : QString::fromStdString(v.dump());
}

QString kurzfassung(const QByteArray& inhalt) {
    const qsizetype umbruch = inhalt.indexOf('\n');
    const Json kopf = Json::parse(inhalt.left(umbruch < 0 ? inhalt.size() : umbruch).toStdString());
    const Json rumpf = Json::parse(umbruch < 0 ? std::string() : inhalt.mid(umbruch + 1).toStdString());
    if (!kopf.is_object() || !rumpf.is_object()) throw std::runtime_error("kein JSON-Objekt");

    QStringList zeilen;
    zeilen << QStringLiteral("   Zeitpunkt: ") + jsonWert(kopf, "timestamp");
    zeilen << QStringLiteral("   Fassung:   ") + jsonWert(kopf, "app_version") + QStringLiteral(" (") +
                  jsonWert(kopf, "build_version") + QLatin1Char(')');
    if (rumpf.contains("exception") && rumpf["exception"].is_object()) {
        const Json& e = rumpf["exception"];
        zeilen << QStringLiteral("   Ausnahme:  ") + textOderLeer(e, "type") + QLatin1Char(' ') + textOderLeer(e, "signal");
    }
    if (rumpf.contains("termination") && rumpf["termination"].is_object()) {
        const Json& t = rumpf["termination"];
        QString grund = textOderLeer(t, "indicator");
        if (!t.contains("indicator") || t["indicator"].is_null()) grund = textOderLeer(t, "namespace");
        zeilen << QStringLiteral("   Abbruch:   ") + grund;
    }
    const Json* bilder = rumpf.contains("usedImages") && rumpf["usedImages"].is_array() ? &rumpf["usedImages"] : nullptr;
    if (rumpf.contains("threads") && rumpf["threads"].is_array()) {
        for (const Json& faden : rumpf["threads"]) {
            if (!faden.is_object() || !faden.contains("triggered") || faden["triggered"] != Json(true)) continue;
            zeilen << QStringLiteral("   Abgestürzter Faden:");
            if (faden.contains("frames") && faden["frames"].is_array()) {
                int n = 0;
                for (const Json& rahmen : faden["frames"]) {
                    if (n++ >= 12) break;
                    if (!rahmen.is_object()) continue;
                    QString bild;
                    if (bilder && rahmen.contains("imageIndex") && rahmen["imageIndex"].is_number_integer()) {
                        const auto i = rahmen["imageIndex"].get<int64_t>();
                        if (i >= 0 && i < static_cast<int64_t>(bilder->size())) {
                            const Json& b = (*bilder)[static_cast<size_t>(i)];
                            if (b.is_object() && b.contains("name") && !b["name"].is_null()) bild = textOderLeer(b, "name");
                        }
                    }
                    zeilen << QStringLiteral("     ") + (bild.isEmpty() ? QString() : bild + QLatin1Char(' ')) +
                                  jsonWert(rahmen, "symbol");
                }
            }
            break;
        }
    }
    if (bilder) {
        QList<std::pair<QString, int>> namen;  // in order of first appearance
        for (const Json& b : *bilder) {
            if (!b.is_object() || !b.contains("name") || b["name"].is_null()) continue;
            const QString name = textOderLeer(b, "name");
            auto it = std::find_if(namen.begin(), namen.end(), [&](const auto& p) { return p.first == name; });
            if (it == namen.end()) namen.append({name, 1});
            else ++it->second;
        }
        QStringList doppelt;
        for (const auto& [name, anzahl] : namen) {
            if (anzahl > 1) doppelt << QStringLiteral("     ") + name + QStringLiteral(" × ") + QString::number(anzahl);
        }
        if (!doppelt.isEmpty()) zeilen << QStringLiteral("   ACHTUNG, mehrfach geladen:") << doppelt;
    }
    return ohneEndLeerraum(zeilen.join(QLatin1Char('\n')));
}

}  // namespace

QString CrashLog::absturzKurzfassung(const QString& datei) {
    QFile f(datei);
    QByteArray inhalt;
    try {
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("nicht lesbar");
        inhalt = f.readAll();
        return kurzfassung(inhalt);
    } catch (...) {
        if (!f.isOpen()) return QStringLiteral("   (nicht lesbar)");
        const QStringList zeilen = QString::fromUtf8(inhalt).split(QLatin1Char('\n'));
        return QStringLiteral("   (nicht auswertbar, Anfang der Datei)\n") + zeilen.mid(0, 20).join(QLatin1Char('\n'));
    }
}

QString CrashLog::systemAbstuerze(const QString& ordner) {
    try {
        QDir dir(ordner);
        if (ordner.isEmpty() || !dir.exists()) return QString();
        QFileInfoList dateien = dir.entryInfoList(QDir::Files, QDir::Time);  // newest first
        QString text;
        int n = 0;
        for (const QFileInfo& info : dateien) {
            if (!info.fileName().startsWith(QLatin1String("Kulisso"))) continue;
            if (n++ >= 3) break;
            text += QStringLiteral("▸ ") + info.fileName() + QLatin1Char('\n') +
                    absturzKurzfassung(info.filePath()) + QStringLiteral("\n\n");
        }
        return ohneEndLeerraum(text);
    } catch (const std::exception& e) {
        return QStringLiteral("Absturzberichte nicht lesbar: ") + QString::fromUtf8(e.what());
    }
}

QString CrashLog::systemAbstuerze() {
    // Where the system keeps its JSON crash reports of a program; a Linux desktop has
    // no such folder, so the report then says that none were found.
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return QString();
    return systemAbstuerze(QDir(home).filePath(QStringLiteral("Library/Logs/DiagnosticReports")));
}

}  // namespace kulisso
