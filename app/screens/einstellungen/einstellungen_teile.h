#pragma once
// The pages of the settings screen: each category's builder puts its sections into the
// page it is given and registers the parts that the screen refreshes on every change
// of the state.

#include "screens/einstellungen/einstellungen_bausteine.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

#include <functional>
#include <optional>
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

// The productions category; `geteilt` is the shared-production section the screen keeps.
void showsSeite(const SeitenBau& b, QWidget* geteilt);
// The move card and its two flows.
QWidget* umzugKarte(const SeitenBau& b);
void umzugExport(const SeitenBau& b);
void umzugImport(const SeitenBau& b);
// A past time as a short text: "gerade eben", "vor 5 Min.", "vor 2 Std.", "vor 3 Tg.",
// "am 3.7.2025" (English "just now", "5 min ago" ...). Units are truncated; a time in
// the future counts as now.
QString relTime(bool englisch, const QDateTime& zeit, const QDateTime& jetzt = QDateTime::currentDateTime());
// A modal question with a cancelling and a confirming button; true only on the latter.
bool einstellungsFrage(QWidget* kontext, const QString& titel, const QString& text, const QString& nein,
                       const QString& ja, const QColor& jaFarbe, Icon icon, const QString& name);

// The help category and the legal category.
void hilfeSeite(const SeitenBau& b);
void rechtSeite(const SeitenBau& b);
// Replaces the update address of the info section (nothing: the build's) and the opener
// of download, web and mail addresses (empty: the system's); tests.
void setEinstellungsUpdateAdresse(std::optional<QString> adresse);
void setEinstellungsBrowser(std::function<bool(const QUrl&)> oeffner);

// A box tinted with `farbe` and a bar of it at its left edge, around paragraphs.
QWidget* balkenBox(const QColor& farbe, const QStringList& absaetze, const QString& name = {});

// The legal texts: German when the view's language is German, else English.
bool rechtDeutsch(const QWidget* kontext);
// Opens a web or mail address with the system; one it cannot take is dropped.
void oeffneLink(QWidget* kontext, const QString& adresse);
// Puts the maker's seven lines on the clipboard and says so.
void kopiereAnbieter(QWidget* kontext);
// The legal-text dialog: the text trimmed, selectable, with "Schließen".
void zeigeRechtstext(QWidget* kontext, const QString& titel, const QString& text);
// Registers the licence entries and opens the licence page.
void alleLizenztexte(QWidget* kontext);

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
