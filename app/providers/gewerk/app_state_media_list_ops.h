#pragma once
// AppStateMediaListOps: the department lists of props, scenery, microphones, video
// outputs, the input list, sound outputs, stage boxes and the stage plot (a namespace
// of free functions taking the state first, see app_state.h).
//
// Each works on the current production and does nothing without one; it refuses,
// changing nothing, while the production is linked read-only. An item is the first
// with the given id; an update of an id that no item has saves nothing, a delete saves
// in any case. Texts are stored as given. Stage boxes and plot places are matched by
// name, equal after trimming and lower-casing.

#include "models/production.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;

namespace AppStateMediaListOps {

// ---- Props -----------------------------------------------------------------------------
void addPropItem(AppState& s, const std::optional<PropItem>& item = std::nullopt);
// `nach` is the item's index in the resulting list; indexes outside change nothing.
void reorderPropItem(AppState& s, int von, int nach);
void deletePropItem(AppState& s, const QString& id);
struct PropAenderung {
    std::optional<QString> name, photo, bereitstellung, abgang, verantwortlich, status, szene, cueId;
    std::optional<QStringList> rollen;
};
// A cue id also sets the scene of that cue; a given scene wins.
void updatePropItem(AppState& s, const QString& id, const PropAenderung& a);

// ---- Scenery -------------------------------------------------------------------------
RigItem rigAnOrtAnlegen(AppState& s, const QString& ort);
// None for a wing or an id that no bar has.
std::optional<RigItem> rigAmZugAnlegen(AppState& s, const QString& zugId);
// Moves the item to position n within the items of its bar or place.
void rigInGruppeVerschieben(AppState& s, const QString& id, int n);
void deleteRigItem(AppState& s, const QString& id);
struct RigAenderung {
    std::optional<QString> bar, content, height, load, note, abhaengung;
    std::optional<double> breite, mitteM;
    bool breiteWeg = false;
    // The language a new `load` is typed in ("de", "en"); none: the process-wide one.
    std::optional<QString> lastSprache;
};
void updateRigItem(AppState& s, const QString& id, const RigAenderung& a);

// ---- Microphones ---------------------------------------------------------------------
// Numbered one above the plan's size, or the next free number above that.
void addMicChannel(AppState& s);
void reorderMicChannel(AppState& s, int von, int nach);
void deleteMicChannel(AppState& s, const QString& id);
struct MikroAenderung {
    std::optional<QString> number, roleId, actor, pack, freq, battery, note;
};
void updateMicChannel(AppState& s, const QString& id, const MikroAenderung& a);
// Flips the channel's use in the scene; an entry equal to what the prompt book gives
// is dropped.
void mikroSzeneUmschalten(AppState& s, const QString& id, const QString& szeneId);

// ---- Video outputs -------------------------------------------------------------------
void addVideoOutput(AppState& s);
void deleteVideoOutput(AppState& s, const QString& id);
struct VideoAenderung {
    std::optional<QString> device, surface, resolution, signal, note;
};
// Labels changed by a new device or surface are renamed in cue tags and tag definitions.
void updateVideoOutput(AppState& s, const QString& id, const VideoAenderung& a);
void videoFlaecheSetzen(AppState& s, const QString& id, const QString& szeneId, const QString& text);
void videoFlaecheZuruecksetzen(AppState& s, const QString& id, const QString& szeneId);
// A video cue for the output right after the anchor cue; its id, "" when refused.
QString videoCueNach(AppState& s, const QString& ankerCueId, const QString& ausgabeId, const QString& title,
                     bool aus = false);

// ---- Input list, outputs, stage boxes, stage plot --------------------------------------
Stagebox stageboxAnlegen(AppState& s);
struct StageboxAenderung {
    std::optional<QString> neuerName, ort;
    std::optional<int64_t> buchsen, ausgaenge;
};
void stageboxSetzen(AppState& s, const QString& name, const StageboxAenderung& a);
void stageboxLoeschen(AppState& s, const QString& id);
TonAusgang ausgangAnlegen(AppState& s, const QString& buchse = {}, const QString& stagebox = {});
struct AusgangAenderung {
    std::optional<QString> weg, art, fuer, geraet, stagebox, buchse, platz, notiz;
};
void ausgangAendern(AppState& s, const QString& id, const AusgangAenderung& a);
void ausgangLoeschen(AppState& s, const QString& id);
TonEingang eingangAnlegen(AppState& s, const std::optional<QString>& stagebox = std::nullopt,
                          const std::optional<QString>& buchse = std::nullopt);
struct EingangAenderung {
    std::optional<QString> kanal, quelle, mikrofon, stativ, stagebox, buchse, notiz, platz;
    std::optional<bool> phantom;
};
void eingangAendern(AppState& s, const QString& id, const EingangAenderung& a);
void eingangLoeschen(AppState& s, const QString& id);
void eingangAufPlatz(AppState& s, const QString& id, const QString& platz, std::optional<double> x = std::nullopt,
                     std::optional<double> y = std::nullopt);
void stageplotSetzen(AppState& s, const QString& name, const QString& art, double x, double y);
void stageplotPlatzEntfernen(AppState& s, const QString& name);
// The inputs and outputs at the place take the new name; a saved place that already
// bears it takes over from the old one.
void stageplotPlatzUmbenennen(AppState& s, const QString& alt, const QString& neu);
void stageplotGrundbuehneSetzen(AppState& s, const std::optional<QString>& gbId);

// ---- Imports -------------------------------------------------------------------------
// The microphone plan from a table; the number of channels read, nothing changed
// without one.
// The rows are those `tabelleZerlegen` gives; the text version parses on the calling
// thread and raises UnlesbarFehler past the table bounds.
int importMicPlanFromCsv(AppState& s, const QString& text, bool replace);
int importMicPlanFromCsv(AppState& s, const QList<QStringList>& zeilen, bool replace);
// Input rows from a spreadsheet's rows; nothing changes when none is recognised.
int inputlisteLaden(AppState& s, const QList<QStringList>& zeilen, bool replace);
// One input row per radio transmitter the input list does not carry yet.
int funkstreckenUebernehmen(AppState& s, const std::function<QString(const QString&)>& label);

}  // namespace AppStateMediaListOps
}  // namespace kulisso
