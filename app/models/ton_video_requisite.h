#pragma once
// The department plans of sound, video, props and costume inside a production:
// radio-microphone channels, the input list with its stage boxes, sound outputs, the
// places on the sound stage plot, video outputs, props and quick costume changes.
//
// Plain mutable records owned by their production and changed in place. Durations are
// whole seconds, stage-plot positions fractions 0..1 of the plot. Stage boxes and
// stage-plot places are referred to by name; cues, scenes and roles by id ("" = none).
// Nothing here checks that a reference exists, and no value is clamped on reading.
//
// Fields marked "given" have no natural default: every maker sets them. Their member
// default is what reading gives when the key is missing.

#include "models/json_lesen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

// ---------------------------------------------------------------------------
// Sound

struct MicChannel {
    QString id = neueId();
    QString number;                    // given
    QString roleId;
    QString actor;                     // the wearer when there is no role
    QString pack;
    QString freq;
    QString battery;
    QString note;
    // Set by hand per scene id: true = open, false = closed. A scene without an entry
    // follows the prompt book and the surtitle voices.
    OrdMap<bool> szenen;

    static MicChannel fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const MicChannel&) const = default;
};

// One row of the input list.
struct TonEingang {
    QString id = neueId();
    QString kanal;
    QString quelle;
    QString mikrofon;
    QString stativ;
    QString stagebox;                  // name of the stage box
    QString buchse;
    bool phantom = false;
    QString notiz;
    QString funk;                      // id of the MicChannel the row was made from
    QString platz;                     // name of the stage-plot place

    static TonEingang fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const TonEingang&) const = default;
};

// A sound output (monitor send).
struct TonAusgang {
    QString id = neueId();
    QString weg;                       // given: the output path on the desk
    QString art;
    QString fuer;
    QString geraet;
    QString stagebox;                  // given
    QString buchse;                    // given
    QString platz;
    QString notiz;

    static TonAusgang fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const TonAusgang&) const = default;
};

struct Stagebox {
    QString id = neueId();
    QString name;                      // given; inputs and outputs refer to the box by it
    QString ort;
    int64_t buchsen = 16;
    int64_t ausgaenge = 0;

    static Stagebox fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Stagebox&) const = default;
};

struct StageplotPlatz {
    QString id = neueId();
    QString name;                      // given
    QString art = QStringLiteral("platz");  // given: "platz" or "stagebox"
    double x = 0.5;
    double y = 0.5;

    static StageplotPlatz fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const StageplotPlatz&) const = default;
};

// ---------------------------------------------------------------------------
// Video

struct VideoOutput {
    QString id = neueId();
    QString device;
    QString surface;
    QString resolution;
    QString signal;
    QString note;
    OrdMap<QString> szenen;            // scene id -> surface in that scene

    static VideoOutput fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const VideoOutput&) const = default;
};

// ---------------------------------------------------------------------------
// Props and costume

struct PropItem {
    QString id = neueId();
    QString name;
    QString photo;                     // "data:image/<kind>;base64,..." or ""
    QString bereitstellung;
    QString abgang;
    QString verantwortlich;
    QString status = QStringLiteral("offen");  // "offen", "bereit", "fehlt", "kaputt"
    QString szene;
    QString cueId;
    QStringList rollen;                // role ids

    static PropItem fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const PropItem&) const = default;
};

// A quick costume change of a role, before the scene `vorSzene` or, with `cueId`,
// during it.
struct Umzug {
    QString id = neueId();
    QString rolle;
    QString vorSzene;                  // given
    QString kostuem;
    QString ort;
    QString helfer;
    std::optional<int64_t> noetig;     // seconds the change takes
    std::optional<int64_t> zeit;       // seconds available; null = worked out from the prompt book
    QString notiz;
    QString cueId;
    QString art;                       // "offen" = in view of the audience; "" = backstage
    QString von;                       // the costume before the change

    static Umzug fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Umzug&) const = default;
};

}  // namespace kulisso
