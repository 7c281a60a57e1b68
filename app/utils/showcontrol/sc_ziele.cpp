/*
 * Turns the stored JSON text into the map of targets and back. Reading fills gaps as it goes, so
 * even empty or broken text gives a map with a target for each department code.
 */
#include "utils/showcontrol/sc_ziele.h"

#include "models/scene.h"
#include "utils/showcontrol/sc_plan.h"

#include <QLoggingCategory>

namespace kulisso {

namespace {
Q_LOGGING_CATEGORY(scZieleLog, "kulisso.showcontrol")
}

OrdMap<ScTarget> scTargetsLesen(const QString& text, QStringList* uebersprungen) {
    OrdMap<ScTarget> ziele;
    if (!text.isEmpty()) {
        // With exceptions off, a parse error gives a discarded value, which is not an object, so
        // broken text falls through to the defaults.
        const Json j = Json::parse(text.toStdString(), nullptr, false);
        if (j.is_object()) {
            for (const auto& [key, wert] : j.items()) {
                const QString k = QString::fromStdString(key);
                try {
                    ziele.insert(k, ScTarget::fromJson(wert));
                } catch (const JsonTypFehler& f) {
                    const QString meldung = k + QStringLiteral(": ") + QString::fromStdString(f.what());
                    qCWarning(scZieleLog) << "skipped unreadable show-control target" << meldung;
                    if (uebersprungen) uebersprungen->append(meldung);
                }
            }
        }
    }
    // A department whose entry was skipped above is missing here as well and gets its default.
    for (const QString& g : gewerkCodes())
        if (!ziele.contains(g)) ziele.insert(g, defaultScTarget(g));
    return ziele;
}

QString scTargetsText(const OrdMap<ScTarget>& ziele) {
    Json o = Json::object();
    for (const auto& [key, ziel] : ziele) o[key.toStdString()] = ziel.toJson();
    return QString::fromStdString(o.dump());
}

}  // namespace kulisso
