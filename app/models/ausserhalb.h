#pragma once
// Records kept beside the productions, each stored under its own key of the
// application box: the house profile, the show-control targets and the trash entries.
// None of them belongs to a production document.

#include "models/json_lesen.h"
#include "models/termine.h"
#include "models/iso_zeit.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// ---- House profile -------------------------------------------------------------

struct HouseStage {
    QString id = neueId();
    QString name;
    QString seats;  // as the user typed it

    static HouseStage fromJson(const Json& j);
    Json toJson() const;
};

struct HousePerson {
    QString id = neueId();
    QString name;
    QString funktion;  // free text

    static HousePerson fromJson(const Json& j);
    Json toJson() const;
};

// The user's own theatre. The empty profile is the house of a new installation.
struct HouseProfile {
    QString name;
    QList<HouseStage> stages;
    QList<Contact> contacts;
    QList<HousePerson> ensemble;
    // The house's appointment types; written only when there is at least one.
    QList<ScheduleTypeDef> terminTypen;

    static HouseProfile fromJson(const Json& j);
    Json toJson() const;
};

// ---- Show-control target -------------------------------------------------------

// Where and how a GO of one routing key's cues is sent. Nothing is clamped or checked
// against the protocol vocabulary; show control interprets the values.
struct ScTarget {
    bool enabled = false;
    QString protocol = QStringLiteral("osc");
    QString host = QStringLiteral("127.0.0.1");
    int64_t port = 53000;
    QString midiPort;  // for "msc" and "midi"; empty = none chosen
    int64_t midiChannel = 1;
    int64_t mscDevice = 0;
    int64_t mscFormat = 127;  // 127 = all formats
    QString eosList = QStringLiteral("1");
    QString oscPrefix;  // grandMA command address "/<prefix>/cmd"; empty = "/cmd"
    QString maSeq;      // empty = the active sequence
    bool useTcp = false;  // only "eos" and "qlab" send over TCP
    bool abfragen = false;  // poll the target, or take its own status messages

    static ScTarget fromJson(const Json& j);
    Json toJson() const;
};

// The protocols a target can speak, with the label the settings show, in their order.
struct ScProtokoll {
    QString protocol;
    QString label;
};
extern const QList<ScProtokoll> scProtokolle;

// ---- Trash ---------------------------------------------------------------------

// A deleted production kept whole so that it can be restored. `json` is not checked
// here: a production that cannot be read shows its error only when restored.
struct PapierkorbEintrag {
    QString id;    // the deleted production's id
    QString name;  // its name when deleted
    Zeitpunkt geloescht = Zeitpunkt::jetzt();
    QString json;  // the production as compact JSON text
    // Link to a shared production file: {"path": ..., "gewerk": ...}; kept whole.
    std::optional<Json> link;
    std::optional<QString> ordner;  // the production's folder in the trash folder

    // None when the value is not an object or its "id" or "json" is not a text; a type
    // error for a malformed "name", "geloescht" or "ordner".
    static std::optional<PapierkorbEintrag> fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kulisso
