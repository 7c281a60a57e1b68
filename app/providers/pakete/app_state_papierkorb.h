#pragma once
// AppStatePapierkorb: the production folders on disk as the application state keeps
// them, and the trash of deleted productions.
//
// Like every named extension of AppState, a namespace of free functions taking the
// state first (see app_state.h); its fields live in AppState.
//
// All folder work (writes, renames, moves into and out of the trash, deletions) runs
// through one queue, one job after another; a failed job leaves `ordnerFehler` set and
// the queue goes on. Everything here runs on the GUI thread; the disk work itself runs
// on the folder worker of ProduktionsOrdner.

#include "providers/app_state_erweiterungen.h"

#include <QFuture>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;
class ProduktionsOrdner;
struct OrdnerFortschritt;
struct Production;

namespace AppStatePapierkorb {

// ---- Folders ----

// The service for the present root; null while mirroring is off, not set up or
// without a root.
ProduktionsOrdner* _dienst(AppState& s);
// Queues the write of every marked production (and of those whose media copies failed
// last time).
void ordnerJetztSchreiben(AppState& s);
// Queues one folder job; it starts once every job before it has finished.
void _ordnerAufgabe(AppState& s, std::function<QFuture<void>()> job);
// Writes one production's folder (position i of a batch of n).
QFuture<void> _ordnerSchreiben(AppState& s, const QString& produktionId, int i, int n);
// The folders of all other productions.
QSet<QString> _belegteOrdner(const AppState& s, const QString& produktionId);
void _ordnerVonSpeichern(AppState& s);
void setProduktionsOrdner(AppState& s, const QString& basis);
void setProduktionsOrdnerAn(AppState& s, bool an);
std::optional<QString> ordnerVon(const AppState& s, const QString& produktionId);
// Queues moving a production's folder after its present name.
void _ordnerUmbenennen(AppState& s, const QString& produktionId);
// The production whose folder holds this show file (any letter case).
std::optional<QString> produktionMitDatei(const AppState& s, const QString& pfad);

// ---- Trash ----

void _papierkorbSpeichern(AppState& s);
// Puts a production being deleted into the trash and moves its folder there. The
// caller removes it from the list.
void _inPapierkorbLegen(AppState& s, const Production& p);
// Restores an entry as the current production. The productions are stored before the
// entry leaves the stored trash, so no moment exists in which the production is in
// neither.
void ausPapierkorbHolen(AppState& s, const QString& id);
// Deletes an entry and its trash folder for good.
void endgueltigLoeschen(AppState& s, const QString& id);
void papierkorbLeeren(AppState& s);

// ---- Texts of the progress card and the trash, in the state's language ----

// "Medien werden in die Produktionsordner kopiert"
QString fortschrittTitel(const AppState& s);
// "Kulisso bleibt dabei bedienbar."
QString fortschrittHinweis(const AppState& s);
// "Faust · 2 von 5"
QString fortschrittZeile(const AppState& s, const OrdnerFortschritt& f);
// "12 MB von 40 MB"
QString fortschrittBytes(const AppState& s, const OrdnerFortschritt& f);
// The message after restoring: "„Faust“ ist wieder da."
QString zurueckText(const AppState& s, const QString& name);
// The question before deleting one entry for good.
QString loeschenFrage(const AppState& s, const QString& name);
// The question before emptying a trash of `anzahl` entries.
QString leerenFrage(const AppState& s, int anzahl);

}  // namespace AppStatePapierkorb
}  // namespace kulisso
