#pragma once
// Scenes and their cues, the tag sections of the cue planner, and the two
// vocabularies every screen shares: department codes and cue statuses.
//
// All records are plain mutable values owned by their `Production`; the state
// operations change them in place. Construct them with designated initialisers,
// e.g. `Cue{.gewerk = "audio", .num = "3"}`; fields left out take the defaults below.

#include "models/json_lesen.h"
#include "models/json_schreiber.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kulisso {

class AppLocalizations;

// ---- Departments -------------------------------------------------------------

// The six department codes, in their fixed order.
const QStringList& gewerkCodes();
// The letter in front of a cue number ("Q" for licht); "Q" for a code outside the six.
QString gewerkBuchstabe(const QString& gewerk);
// The department's label in the language of the table ("Technik" / "Stage");
// a code outside the six is returned unchanged.
QString gewerkLabel(const AppLocalizations& l10n, const QString& gewerk);
// The department colour (opaque ARGB); the accent blue 0xFF185FA5 for a code outside the six.
int64_t gewerkFarbe(const QString& gewerk);
inline constexpr int64_t kAkzentFarbe = 0xFF185FA5;

// ---- Cue status --------------------------------------------------------------

// "idee", "draft", "fix", "final", in order of progress. Other texts are kept as read.
const QStringList& cueStatusWerte();

// ---- Small text helpers ------------------------------------------------------

// The display form of a stored tag text ("Oeffnen" -> "Öffnen", "gruen" -> "grün", ...).
QString tagAnzeige(const QString& gespeichert);
// Only marks of type "cue" fire their cue (prompt-book marks and time markers alike).
bool markerFeuert(const QString& typ);

// Day texts "YYYY-MM-DD". `tagText` writes a day (nullopt for none).
std::optional<QString> tagText(const std::optional<QDate>& tag);
// `tagLesen` takes any JSON value: a text holding an ISO 8601 date or date-time
// ("2024-03-05", "2024-03-05T23:30:00", "2024-03-05 23:30:00.250+02:00", basic
// form "20240305T233000Z") gives the calendar day written in that text; every
// other value, of any type, gives none. The day is the one written, not the one
// an offset would shift it to, so a day never moves with the reader's time zone.
std::optional<QDate> tagLesen(const Json& wert);
// The same for a bare text.
std::optional<QDate> tagLesenText(const QString& text);

// ---- Records -----------------------------------------------------------------

// A point of light of a cue on its ground plan.
struct FocusPoint {
    QString id = neueId();
    double x = 0.0;  // fraction of the plan's width
    double y = 0.0;  // fraction of the plan's height
    int64_t color = 0;  // ARGB
    QString filterBrand;
    QString filterCode;
    double intensity = 1.0;

    static FocusPoint fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const FocusPoint&) const = default;
};

// One planned event of one department.
struct Cue {
    QString id = neueId();
    QString num = QStringLiteral("1");
    QString gewerk = QStringLiteral("licht");
    QString title;
    QString status = QStringLiteral("idee");
    QString notes;
    QString gbId;
    std::optional<double> fadeIn;
    std::optional<double> fadeOut;
    std::optional<double> fadeDelay;
    bool fadeLinked = true;
    QString filterBrand;
    QString filterCode;
    QList<OrdMap<QString>> filters;   // further colour filters ("brand", "code")
    QList<FocusPoint> focusPoints;
    OrdMap<QStringList> tagValues;    // section id -> chosen tag labels
    QStringList linkedCueIds;         // the other members of the linked group
    int64_t lengthMs = 0;             // 0 = not set
    OrdMap<QString> props;
    QString extTrigger;
    QString extTarget;
    QString position;
    QString schild;
    std::optional<QStringList> rollen;  // none = the roles the planner suggests

    static Cue fromJson(const Json& j);
    Json toJson() const;
    // The same text as `toJson().dump()`, written straight.
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const Cue&) const = default;

    // Department letter followed by the number: "Q12", "A3.5".
    QString displayNum() const;
    // The sign's text in the prompt book: `schild` trimmed, else `displayNum`.
    QString schildText() const;
};

// One scene with the cues of all departments in running order.
struct Scene {
    QString id = neueId();
    QString title;
    QString notes;
    QString gbId;
    QList<OrdMap<QString>> filters;  // kept and written back unchanged
    QList<Cue> cues;
    std::optional<double> startNummer;

    static Scene fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const Scene&) const = default;
};

// One tag of a section, identified by its label within the section.
struct TagDef {
    QString label;
    int64_t color = 0;  // ARGB; required when read
    // none = the effects the planner suggests apply; a list (also empty) = set by hand.
    std::optional<QStringList> wirkungen;

    static TagDef fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const TagDef&) const = default;
};

// A tag column of the cue planner.
struct Section {
    QString id = neueId();
    QString label;
    QString gewerk = QStringLiteral("licht");
    bool builtin = false;
    bool hidden = false;
    QList<TagDef> tags;
    QStringList removed;  // labels of built-in tags the users removed here

    static Section fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const Section&) const = default;
};

}  // namespace kulisso
