#pragma once
// AppStateUebertitelOps: the surtitle operations on the application state (a namespace
// of free functions taking the state first, see app_state.h).
//
// Titles, voices and surtitle roles are values: every change builds changed copies and
// puts them in place of the old ones in the current production's lists. Voices refer to
// roles by name (same after trimming and lower-casing). Without a current production the
// readers give their empty values and the operations change nothing.

#include "models/uebertitel_titel.h"
#include "utils/uebertitel/einlesen_typen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppState;

namespace AppStateUebertitelOps {

// A name that could become a surtitle role: a cast role (`ensemble` false, with its
// colour) or a person of the house ensemble (no colour).
struct RollenVorschlag {
    bool ensemble = false;
    std::optional<int64_t> farbe;
    QString name;
    bool operator==(const RollenVorschlag&) const = default;
};

// ---- Readers ---------------------------------------------------------------------

QList<UebertitelTitel> uebertitel(const AppState& s);
QList<UebertitelRolle> uebertitelRollen(const AppState& s);
int uebertitelMaxZeichen(const AppState& s);
int uebertitelMaxZeilen(const AppState& s);
QList<RollenVorschlag> uebertitelRollenVorschlaege(const AppState& s);
int uebertitelIndex(const AppState& s, const QString& titelId);
std::optional<UebertitelTitel> uebertitelMit(const AppState& s, const QString& titelId);

// ---- Titles ----------------------------------------------------------------------

// Puts the title in place of the one with that id (save step only, no undo point).
void uebertitelSetzen(AppState& s, const QString& titelId, const UebertitelTitel& titel);
// Creates a title after the one with `nachId` (or at the end); returns its id.
std::optional<QString> uebertitelAnlegen(AppState& s, const std::optional<QString>& nachId,
                                         const std::optional<QString>& nummer = std::nullopt, bool leer = false,
                                         const std::optional<QString>& rolle = std::nullopt);
void uebertitelEntfernen(AppState& s, const QString& titelId);
// Cuts every voice after `zeilen` lines; the tail becomes a new title right after it.
void uebertitelTeilen(AppState& s, const QString& titelId, int zeilen);
// Gives every title numbered exactly `alt` the trimmed `neu`.
void uebertitelNummerUmbenennen(AppState& s, const QString& alt, const QString& neu);
// Stores both limits, clamped to 10..200 characters and 1..12 lines.
void uebertitelGrenzenSetzen(AppState& s, int zeichen, int zeilen);

// ---- Voices and lines ------------------------------------------------------------

void uebertitelStimmeAnlegen(AppState& s, const QString& titelId);
// Removes a voice; a voice with text hands its lines to a neighbour.
void uebertitelStimmeEntfernen(AppState& s, const QString& titelId, int stimme);
void uebertitelZeileSetzen(AppState& s, const QString& titelId, int stimme, int zeile, const QString& text,
                           bool zweiteSprache = false);
void uebertitelZeileEntfernen(AppState& s, const QString& titelId, int stimme, int zeile);
// Gives one line the role and regroups the title's voices around it.
void uebertitelZeileZuordnen(AppState& s, const QString& titelId, int stimme, int zeile, const QString& rolle);

// ---- Roles -----------------------------------------------------------------------

// The id of the role of that name (ignoring case), created with `farbe` when absent.
std::optional<QString> uebertitelRolleAnlegen(AppState& s, const QString& name, int64_t farbe);
std::optional<QString> uebertitelRolleAusBesetzung(AppState& s, const QString& name);
void uebertitelRolleUmbenennen(AppState& s, const QString& rolleId, const QString& name);
void uebertitelRolleFaerben(AppState& s, const QString& rolleId, int64_t farbe);
// One surtitle role per cast suggestion; returns how many were created.
int uebertitelBesetzungUebernehmen(AppState& s);

// ---- Import and sample -----------------------------------------------------------

void uebertitelEinlesenUebernehmen(AppState& s, const EinleseErgebnis& ergebnis, bool ersetzen);
// Fills an empty title list with the given sample titles and their roles. The outputs
// own the sample titles; they are passed in so the state does not depend on them.
void uebertitelBeispielUebernehmen(AppState& s, const QList<UebertitelTitel>& beispiel);

// ---- Inside the extension --------------------------------------------------------

// One first-language line with the second-language lines that belong to it.
struct ZeilenSatz {
    QString text;
    QStringList zweite;
};
QList<ZeilenSatz> _utZeilenDer(const UebertitelStimme& st);
UebertitelStimme _utStimmeAus(const QString& rolle, std::optional<int64_t> farbe, const QList<ZeilenSatz>& saetze);
// Brings every voice of the role `alt` up to date after a rename or recolour; neither
// saves nor notifies.
void _uebertitelStimmenNachziehen(QList<UebertitelTitel>& titel, const QString& alt,
                                  std::optional<int64_t> farbe = std::nullopt,
                                  const std::optional<QString>& name = std::nullopt);

}  // namespace AppStateUebertitelOps
}  // namespace kulisso
