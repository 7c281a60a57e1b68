#pragma once
// The pages of the settings screen: each category's builder puts its sections into the
// page it is given and registers the parts that the screen refreshes on every change
// of the state.

#include "screens/einstellungen/einstellungen_bausteine.h"

#include <QList>
#include <QPointer>
#include <QString>

class QVBoxLayout;

namespace kulisso {

class AppLocalizations;
class AppState;

struct SeitenBau {
    AppState& state;
    QWidget* kontext;  // the screen: dialogs, messages and the language hang on it
    QVBoxLayout* spalte;
    QList<QPointer<EinstellungsTeil>>& teile;

    // A German/English pair in the screen's language.
    QString w(const char* de, const char* en) const;
    bool englisch() const;
    // A part made and registered for refreshing.
    EinstellungsTeil* teil(std::function<QString()> struktur, EinstellungsTeil::Bauen bauen) const;
    // A section under its header.
    void abschnitt(const QString& titel, Icon icon, QWidget* inhalt) const;
};

void allgemeinSeite(const SeitenBau& b);
void hausSeite(const SeitenBau& b);
void showcontrolSeite(const SeitenBau& b);
void tastenSeite(const SeitenBau& b);
// The diagnostic log card of the help category.
QWidget* diagnoseKarte(const SeitenBau& b);
// The production block of the full support report, German in both languages.
QString diagnoseProduktionsBlock(const AppState& state);

// The time code card and the MIDI remote card of the show-control page.
QWidget* timecodeKarte(const SeitenBau& b);
QWidget* midiRemoteKarte(const SeitenBau& b);
// A MIDI key as the remote card shows it: "Note 60", "CC 64".
QString midiTasteLabel(const QString& key);

// The version text of the confirmation record: version and build joined by "+", or
// "unbekannt".
QString einstellungsFassung();

// The safety question before show control is switched on; true only on its confirm
// button.
bool scHinweisFragen(QWidget* kontext);

}  // namespace kulisso
