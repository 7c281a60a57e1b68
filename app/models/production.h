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

#include "models/checkliste.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/json_lesen.h"
#include "models/json_schreiber.h"
#include "models/licht_technik.h"
#include "models/probe.h"
#include "models/scene.h"
#include "models/show_report.h"
#include "models/tafel.h"
#include "models/termine.h"
#include "models/textbook.h"
#include "models/ton_video_requisite.h"
#include "models/uebertitel_titel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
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

struct Production {
    QString id = neueId();
    QString name = QStringLiteral("Neue Produktion");
    QList<Scene> scenes;
    QList<Section> sections = _deutscheVorgabeSektionen();
    QList<Section> customSections;
    QList<Grundbuehne> grundbuehnen;
    QString textbook;
    QString textbookPdfFile;  // file in the prompt-book folder; empty = none
    QList<TextbookMarker> textbookMarkers;
    QList<TextbookHighlight> textbookHighlights;
    QList<TextbookStrike> textbookStrikes;
    QList<TextbookZeichnung> textbookZeichnungen;
    QList<Role> roles;
    QList<TextbookNote> textbookNotes;
    QList<int64_t> focusColors = vorgabeFokusFarben();
    QList<Fixture> fixtures;
    QList<VerfolgerEinsatz> verfolgerplan;
    QList<Zug> zuege;
    QList<SicherheitsGruppe> sicherheitsGruppen;
    QList<TonEingang> inputliste;
    QList<TonAusgang> ausgaenge;
    QList<Stagebox> stageboxen;
    QList<StageplotPlatz> stageplot;
    QList<Umbau> umbauten;
    QList<Umzug> umzuege;
    double zugplanBreite = 24.0;  // metres, 0.5 to 24
    int64_t geaendertMs = 0;      // last change, ms since 1970 UTC; 0 = not set
    // The last fingerprint the show-state check computed; memory only, never written.
    std::optional<int64_t> letzterAbdruck;
    OrdMap<CueNummerung> cueNummern;  // department code -> numbering
    QString stageplotGb;
    QString buehnenplanGb;
    QStringList buehnenplanWeitere;
    QStringList fixtureCsvHeaders;
    QList<EosCue> eosCues;
    QStringList eosChannelNames;
    QList<RehearsalNote> rehearsalNotes;
    QList<Checklist> checklists;
    QList<ShowReport> showReports;
    QList<TimelineEntry> timePlan;
    QList<TimeMarker> timeMarkers;
    QList<MicChannel> micPlan;
    QList<RigItem> rigPlan;
    QList<PropItem> propPlan;
    QList<VideoOutput> videoOutputs;
    QList<VideoClip> videoClips;
    QList<Contact> contacts;
    QList<ScheduleEntry> schedule;
    QList<CustomModule> customModules;
    QList<TafelElement> tafel;
    OrdMap<double> tafelBudget;    // department code -> budget in euros
    OrdMap<double> tafelMassstab;  // department code -> metres per board unit
    QList<UebertitelTitel> uebertitel;
    QList<UebertitelRolle> uebertitelRollen;
    int64_t uebertitelMaxZeichen = 40;  // 10 to 200
    int64_t uebertitelMaxZeilen = 2;    // 1 to 12
    QList<ScheduleTypeDef> scheduleTypes;
    QString timelineOrderMode = QStringLiteral("textbuch");

    static Production fromJson(const Json& j);
    Json toJson() const;
    // The same text as `toJson().dump()`, written straight from the fields.
    void schreibeJson(JsonSchreiber& w) const;
    // The same with each scene written by `szene`, which writes one value: a writer that
    // keeps the texts of scenes that did not change since. `stempelStelle`, when given,
    // receives where in the text the change stamp stands or, without one, would stand.
    void schreibeJson(JsonSchreiber& w, const std::function<void(JsonSchreiber&, const Scene&)>& szene,
                      size_t* stempelStelle = nullptr) const;

    // Makes every linked cue group complete and mutual; drops self-links and links
    // to cues that do not exist.
    void verknuepfungenHeilen();
    // Takes the safety data older documents kept on each cue ("sicherheit") from the
    // object the production was read from into `sicherheitsGruppen`.
    void _sicherheitVomCueHolen(const Json& gelesen);
    // Turns the cost-sheet cards older documents kept on the whiteboard into budget
    // modules ("kosten-" + card id) and the cards into module cards pointing at them.
    // Also run by the whiteboard operations after cards were added.
    void kostenrechnungenUmziehen();
};

}  // namespace kulisso
