#pragma once
// The root of the production document: one show with everything that belongs to it.
//
// `Production::fromJson` is the one reader of a production (store, show files and
// packages, undo, trash, live session, shared file). It accepts documents written by
// older versions: missing keys take their defaults, a few numbers are clamped, and
// three repairs run on every read, in this order: linked cue groups, old per-cue
// safety data, old cost-sheet cards. A document that cannot be read throws
// `JsonTypFehler` naming record and key; nothing of it is returned then.
//
// The production owns every record in its lists; the state operations change them
// in place.

#include "models/json_lesen.h"
#include "models/scene.h"
#include "models/textbook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

class AppLocalizations;

// The cue numbering setting of one department, kept in `Production::cueNummern`
// under the department code. Treated as a value: change it by replacing it with `mit`.
struct CueNummerung {
    int64_t schritt = 1;   // 1 to 1000
    bool jeSzene = false;  // numbers run per scene from the scene's `startNummer`

    static CueNummerung fromJson(const Json& j);
    Json toJson() const;
    CueNummerung mit(std::optional<int64_t> schritt, std::optional<bool> jeSzene = std::nullopt) const;
    bool operator==(const CueNummerung&) const = default;
};

// Who is responsible for one kind of safety matter, and what is done about it.
// `id` is the kind's name ("brandmelder", "laser", ...).
struct SicherheitsGruppe {
    QString id;
    QString wer;
    QString massnahmen;

    static SicherheitsGruppe fromJson(const Json& j);
    Json toJson() const;
    // Nothing filled in: not written.
    bool leer() const;
    bool operator==(const SicherheitsGruppe&) const = default;
};

// The 18 built-in sections (four light sections, then the 14 department sections),
// labelled in the language of the table. Each call builds new sections.
QList<Section> defaultSections(const AppLocalizations& l10n);
// The last 14 of `defaultSections`: the department sections.
QList<Section> gewerkDefaultSections(const AppLocalizations& l10n);
// `defaultSections` in German: what a production gets when nothing else is given.
QList<Section> _deutscheVorgabeSektionen();

// The focus colours of a new production, and of a document that has none.
QList<int64_t> vorgabeFokusFarben();
QList<int64_t> alteFokusFarben();

// A record whose type this build does not know yet: kept as the object read and
// written back unchanged.
struct RohEintrag {
    Json j;
    static RohEintrag fromJson(const Json& o) { return RohEintrag{o}; }
    Json toJson() const { return j; }
};

struct Production {
    QString id = neueId();
    QString name = QStringLiteral("Neue Produktion");
    QList<Scene> scenes;
    QList<Section> sections = _deutscheVorgabeSektionen();
    QList<Section> customSections;
    QList<RohEintrag> grundbuehnen;
    QString textbook;
    QString textbookPdfFile;  // file in the prompt-book folder; empty = none
    QList<TextbookMarker> textbookMarkers;
    QList<TextbookHighlight> textbookHighlights;
    QList<TextbookStrike> textbookStrikes;
    QList<TextbookZeichnung> textbookZeichnungen;
    QList<Role> roles;
    QList<TextbookNote> textbookNotes;
    QList<int64_t> focusColors = vorgabeFokusFarben();
    QList<RohEintrag> fixtures;
    QList<RohEintrag> verfolgerplan;
    QList<RohEintrag> zuege;
    QList<SicherheitsGruppe> sicherheitsGruppen;
    QList<RohEintrag> inputliste;
    QList<RohEintrag> ausgaenge;
    QList<RohEintrag> stageboxen;
    QList<RohEintrag> stageplot;
    QList<RohEintrag> umbauten;
    QList<RohEintrag> umzuege;
    double zugplanBreite = 24.0;  // metres, 0.5 to 24
    int64_t geaendertMs = 0;      // last change, ms since 1970 UTC; 0 = not set
    // The last fingerprint the show-state check computed; memory only, never written.
    std::optional<int64_t> letzterAbdruck;
    OrdMap<CueNummerung> cueNummern;  // department code -> numbering
    QString stageplotGb;
    QString buehnenplanGb;
    QStringList buehnenplanWeitere;
    QStringList fixtureCsvHeaders;
    QList<RohEintrag> eosCues;
    QStringList eosChannelNames;
    QList<RohEintrag> rehearsalNotes;
    QList<RohEintrag> checklists;
    QList<RohEintrag> showReports;
    QList<RohEintrag> timePlan;
    QList<RohEintrag> timeMarkers;
    QList<RohEintrag> micPlan;
    QList<RohEintrag> rigPlan;
    QList<RohEintrag> propPlan;
    QList<RohEintrag> videoOutputs;
    QList<RohEintrag> videoClips;
    QList<RohEintrag> contacts;
    QList<RohEintrag> schedule;
    QList<RohEintrag> customModules;
    QList<RohEintrag> tafel;
    OrdMap<double> tafelBudget;    // department code -> budget in euros
    OrdMap<double> tafelMassstab;  // department code -> metres per board unit
    QList<RohEintrag> uebertitel;
    QList<RohEintrag> uebertitelRollen;
    int64_t uebertitelMaxZeichen = 40;  // 10 to 200
    int64_t uebertitelMaxZeilen = 2;    // 1 to 12
    QList<RohEintrag> scheduleTypes;
    QString timelineOrderMode = QStringLiteral("textbuch");

    static Production fromJson(const Json& j);
    Json toJson() const;

    // Makes every linked cue group complete and mutual; drops self-links and links
    // to cues that do not exist.
    void verknuepfungenHeilen();
    // Takes the safety data older documents kept on each cue ("sicherheit") from the
    // object the production was read from into `sicherheitsGruppen`.
    void _sicherheitVomCueHolen(const Json& gelesen);
};

}  // namespace kulisso
