#pragma once
// The department plans of light and stage technology inside a production: fixtures,
// follow-spot pick-ups, fly bars and wings with their positions per cue, loads on the
// bars, set changes with their tasks, and the cues read from a lighting-console export.
//
// Plain mutable records owned by their production and changed in place. Lengths are
// metres, durations whole seconds, angles degrees, colours 32-bit ARGB in an integer.
// References to cues, scenes, roles and ground plans are ids ("" = none) and are never
// checked here; bars and places are referred to by name. Entries made from cue tags
// carry ids beginning "tag-" and are otherwise ordinary records.
//
// Fields marked "given" have no natural default: every maker sets them. Their member
// default is what reading gives when the key is missing.

#include "models/json_lesen.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// ---------------------------------------------------------------------------
// Fixtures

// A fixture's place on one of the further light stage plans (fractions 0..1 of the
// plan) with an optional beam direction in degrees.
struct PlanOrt {
    double x = 0.0;
    double y = 0.0;
    std::optional<double> winkel;

    bool operator==(const PlanOrt&) const = default;
};

struct Fixture {
    QString id = neueId();
    QString channel;      // console channel, as text
    QString name;
    QString type;
    QString position;     // names a fly bar when it equals its name (trimmed, any case)
    QString orientation;
    OrdMap<QString> extras;  // further columns of an imported list: heading -> cell
    QString seite;           // "L", "M", "R" or "" on its bar
    std::optional<double> abstand;  // from the bar's centre, on the side `seite`
    std::optional<double> seil;     // hanging length below the bar
    QString zusatz;
    QString adresse;                // DMX address as text
    std::optional<double> planX;    // on the main plan only when planX and planY are both set
    std::optional<double> planY;
    std::optional<double> planWinkel;
    OrdMap<PlanOrt> planOrte;       // ground-plan id -> place on that further plan
    QString planSymbol;             // "" = the default circle
    std::optional<int64_t> planFarbe;  // null = the default colour 0xFFE9B949

    // Name and type, trimmed, joined by " · "; the type is left out when empty or
    // equal to the name.
    QString bezeichnung() const;

    static Fixture fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Fixture&) const = default;
};

// ---------------------------------------------------------------------------
// Fly bars and wings

// The height of a bar after one cue, for the fly plot.
struct ZugStand {
    QString cue;                // given: cue id
    std::optional<double> h;
    QString r;                  // "auf", "ab" or ""
    bool tag = false;           // made from a bar-move tag of the cue, not entered

    static ZugStand fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ZugStand&) const = default;
};

struct Zug {
    static constexpr int64_t kVorgabeFarbe = 0xFF378ADD;

    QString id = neueId();
    QString name;                      // given; fixtures and loads refer to the bar by it
    int64_t farbe = kVorgabeFarbe;     // given
    bool gasse = false;                // a wing at the side, not a bar above the stage
    std::optional<double> traglast;    // kilograms; null = no limit given
    std::optional<double> hoehe;       // trim height
    QList<ZugStand> staende;

    static Zug fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Zug&) const = default;
};

// A load hung on a bar or standing at a place. Heights and weights are free text.
struct RigItem {
    QString id = neueId();
    QString bar;                       // given: bar or place, by name
    QString content;
    QString height;
    QString load;
    // The language `load` was typed in ("de", "en"; "" when not known, as in files
    // written before it was kept): a figure such as "1.200" is read as that language
    // writes numbers, whoever opens the production.
    QString lastSprache;
    QString note;
    std::optional<double> breite;      // null = the full width of the bar
    std::optional<double> mitteM;      // offset of the centre, + right; null or < 0.01 = centred
    QString abhaengung;

    static RigItem fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const RigItem&) const = default;
};

// ---------------------------------------------------------------------------
// Follow spots

struct VerfolgerEinsatz {
    QString id = neueId();
    QString verfolger = QStringLiteral("V1");  // given
    QString rolleId;                  // "" = no role, see `person`
    QString person;
    QString von;
    QString bis;
    QString wo;
    QString folie;                    // gel; "" = none
    QString kante = QStringLiteral("scharf");   // "scharf" or "weich"
    QString groesse = QStringLiteral("mittel"); // "klein", "mittel", "gross", "ganz"
    QString notiz;
    QString cueId;

    static VerfolgerEinsatz fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const VerfolgerEinsatz&) const = default;
};

// ---------------------------------------------------------------------------
// Set changes

struct UmbauAufgabe {
    QString id = neueId();
    QString was;
    QString aktion;
    QString von;
    QString nach;
    QString wer;                       // one or more persons, free text
    QString cue;                       // given: the cue as displayed (letter and number)
    int64_t start = 0;                 // seconds after the start of the change
    std::optional<int64_t> dauer;
    bool vonHand = false;              // edited by a user; false for tasks made from tags
    QString richtung;                  // "auf", "ab" or "" (the cue's direction)

    static UmbauAufgabe fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UmbauAufgabe&) const = default;
};

// A set change at the cue `cueId` or, without a cue, after the scene `nachSzene`.
struct Umbau {
    QString id = neueId();
    QString cueId;                     // given
    QString nachSzene;
    QString art = QStringLiteral("offen");  // "offen", "zu", "pause"
    std::optional<int64_t> soll;       // planned seconds when there is no cue
    QString notiz;
    QList<UmbauAufgabe> aufgaben;

    static Umbau fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Umbau&) const = default;
};

// ---------------------------------------------------------------------------
// Lighting-console export

struct EosChannelLevel {
    QString channel;                   // given
    double intens = 0.0;
    OrdMap<double> parameters;         // parameter name as exported -> value

    static EosChannelLevel fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const EosChannelLevel&) const = default;
};

// The id is the console's cue number and is never generated.
struct EosCue {
    QString id;                        // given
    QString label;                     // given
    double fadeTime = 0.0;             // given; seconds
    QString notes;                     // given
    QList<EosChannelLevel> channels;   // given

    // The channels with an intensity above 0, in list order.
    QList<EosChannelLevel> activeChannels() const;

    static EosCue fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const EosCue&) const = default;
};

}  // namespace kulisso
