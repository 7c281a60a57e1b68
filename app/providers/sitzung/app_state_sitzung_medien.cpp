// Media files of the current production in a live session: finding the local file for
// a requested name, storing a received one, and asking for what is missing.
//
// Received media of a production lie in "kulisso/shared_media/<production id>", so two
// files of one name from two productions (IMG_0001.JPG from two phones) never replace
// each other. A received prompt-book PDF goes to "kulisso/textbooks" and never
// replaces a file there. Reading and writing run on a worker; the results come back
// on the GUI thread.

#include "providers/app_state.h"
#include "services/geteilt/shared_file.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/dateiname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent>

#include <functional>

namespace kulisso {

namespace {

constexpr qint64 kSitzungMaxDatei = 2LL * 1024 * 1024 * 1024;

void sitzungMedienStellen(Json& j, const std::function<void(Json&)>& tun) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if ((k == "filePath" || k == "photoPath" || k == "file") && it->is_string())
                tun(*it);
            else
                sitzungMedienStellen(*it, tun);
        }
    } else if (j.is_array()) {
        for (Json& e : j) sitzungMedienStellen(e, tun);
    }
}

QString sitzungTextbuchOrdner(const AppState& s) { return s.supportDir + QStringLiteral("/kulisso/textbooks"); }

}  // namespace

QString AppState::_sitzungMedienOrdner(const QString& produktionsId) const {
    return supportDir + QStringLiteral("/kulisso/shared_media/") + erlaubterDateiname(produktionsId);
}

void AppState::sessionMediaLiefern(const QString& name, std::function<void(std::optional<QByteArray>)> liefern) {
    const Production* p = currentProduction();
    // A request never reaches a path outside the places below.
    if (name.isEmpty() || name != medienNameVon(name) || !p) {
        liefern(std::nullopt);
        return;
    }
    // The production's own paths are the user's files (links they made are theirs);
    // Kulisso's folders hold what other computers sent, read only as regular files
    // lying in them.
    QStringList kandidaten;
    Json j = p->toJson();
    sitzungMedienStellen(j, [&](Json& wert) {
        const QString pfad = qText(wert).trimmed();
        if (!pfad.isEmpty() && medienNameVon(pfad) == name) kandidaten << pfad;
    });
    const QStringList ordner{sitzungTextbuchOrdner(*this), _sitzungMedienOrdner(p->id),
                             supportDir + QStringLiteral("/kulisso/shared_media")};
    QtConcurrent::run([kandidaten, ordner, name]() -> std::optional<QByteArray> {
        for (const QString& k : kandidaten) {
            QFileInfo info(k);
            if (!info.isFile()) continue;
            if (info.size() > kSitzungMaxDatei) return std::nullopt;
            QFile f(k);
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
            return f.readAll();
        }
        for (const QString& o : ordner) {
            if (!istRegulaereDatei(o + u'/' + name)) continue;
            return liesAusOrdner(o, name, kSitzungMaxDatei);
        }
        return std::nullopt;
    }).then(this, [liefern](std::optional<QByteArray> bytes) { liefern(std::move(bytes)); })
      .onFailed(this, [liefern](const std::exception& e) {
          CrashLog::record(e, std::nullopt, QStringLiteral("session-media-liefern"));
          liefern(std::nullopt);
      });
}

void AppState::sessionMediaEmpfangen(const QString& name, const QByteArray& bytes) {
    const Production* p = currentProduction();
    const QString datei = medienNameVon(name);
    if (!p || name.isEmpty() || datei.isEmpty() || bytes.isEmpty()) return;
    const bool regiebuch = name == p->textbookPdfFile;
    const QString ordner = regiebuch ? sitzungTextbuchOrdner(*this) : _sitzungMedienOrdner(p->id);
    const QString ziel = ordner + u'/' + datei;
    const QString produktionsId = p->id;
    QtConcurrent::run([ordner, ziel, bytes, regiebuch]() -> bool {
        if (!QDir().mkpath(ordner)) throw std::runtime_error("Ordner nicht anlegbar: " + ordner.toStdString());
        // Another prompt book of this name is never replaced by one from the session.
        if (regiebuch && QFileInfo::exists(ziel)) return false;
        QSaveFile f(ziel);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            throw std::runtime_error(f.errorString().toStdString());
        return true;
    }).then(this, [this, regiebuch, name, ziel, produktionsId](bool geschrieben) {
        if (!geschrieben) return;
        Production* p = productionById(produktionsId);
        if (!p) return;
        if (!regiebuch) {
            Json j = p->toJson();
            bool geaendert = false;
            sitzungMedienStellen(j, [&](Json& wert) {
                const QString pfad = qText(wert).trimmed();
                if (!pfad.isEmpty() && medienNameVon(pfad) == name && pfad != ziel) {
                    wert = jText(ziel);
                    geaendert = true;
                }
            });
            if (geaendert) *p = Production::fromJson(j);
        }
        _save();
        notifyListeners();
    }).onFailed(this, [](const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("session-media-empfangen"));
    });
}

void AppState::_sessionMedienNachfordern() {
    Production* p = currentProduction();
    if (!p || !sessionMedienAnfordern) return;
    try {
        if (!p->textbookPdfFile.isEmpty() &&
            !QFileInfo::exists(sitzungTextbuchOrdner(*this) + u'/' + medienNameVon(p->textbookPdfFile)))
            sessionMedienAnfordern(medienNameVon(p->textbookPdfFile));
        const QString eigenerOrdner = _sitzungMedienOrdner(p->id);
        const QString alterOrdner = supportDir + QStringLiteral("/kulisso/shared_media");
        Json j = p->toJson();
        bool geaendert = false;
        QStringList fragen;
        sitzungMedienStellen(j, [&](Json& wert) {
            const QString pfad = qText(wert).trimmed();
            if (pfad.isEmpty() || QFileInfo::exists(pfad)) return;
            const QString name = medienNameVon(pfad);
            if (name.isEmpty()) return;
            for (const QString& ordner : {eigenerOrdner, alterOrdner}) {
                const QString da = ordner + u'/' + name;
                if (QFileInfo(da).isFile()) {
                    wert = jText(da);
                    geaendert = true;
                    return;
                }
            }
            fragen << name;
        });
        // In memory; the next save step stores it.
        if (geaendert) *p = Production::fromJson(j);
        for (const QString& name : fragen) sessionMedienAnfordern(name);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("session-media-nachfordern"));
    }
}

}  // namespace kulisso
