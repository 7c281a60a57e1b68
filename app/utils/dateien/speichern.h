#pragma once
// Save and open dialogs, and writing an export to the chosen place.
//
// The dialogs go through one replaceable seam (`DateiDialoge`): the program uses the
// toolkit's dialogs, tests answer in their place. Everything here runs on the GUI
// thread; the dialogs are modal.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace kulisso {

struct SpeicherAnfrage {
    QWidget* kontext = nullptr;
    QString titel;
    QString vorschlag;             // suggested file name
    QString typ;                   // name of the file kind ("PDF"); empty: any file
    QStringList erlaubteEndungen;  // without dots ("pdf"); empty: any
};

struct OeffnenAnfrage {
    QWidget* kontext = nullptr;
    QString titel;
    QStringList erlaubteEndungen;  // without dots; empty: any
};

struct DateiDialoge {
    // The path chosen, nothing when cancelled. Asks itself before replacing a file
    // at the path it returns.
    std::function<std::optional<QString>(const SpeicherAnfrage&)> speichern;
    std::function<std::optional<QString>(const OeffnenAnfrage&)> oeffnen;
    // Several files in one dialog; nothing when cancelled.
    std::function<std::optional<QStringList>(const OeffnenAnfrage&)> oeffnenMehrere;
    // Whether the file at `pfad` may be replaced (asked when the path got its ending
    // only after the dialog had confirmed it).
    std::function<bool(QWidget* kontext, const QString& pfad)> ersetzen;
    // A folder chosen, nothing when cancelled.
    std::function<std::optional<QString>(const OeffnenAnfrage&)> ordner;
};

// The seam in use; the toolkit's dialogs unless replaced.
const DateiDialoge& dateiDialoge();
// Replaces the dialogs (tests); a member left empty keeps the toolkit's.
void setDateiDialoge(DateiDialoge dialoge);
// The toolkit's dialogs again.
void dateiDialogeZuruecksetzen();

// Save dialog with a guaranteed ending: when `endung` is given and the chosen path
// does not end with it (in lower case, compared without regard to case), it is
// appended. When that changed the path and a file exists at the new one, the user is
// asked first; no counts as cancelled. Nothing when cancelled.
std::optional<QString> speicherOrtWaehlen(QWidget* kontext, const QString& titel, const QString& endung,
                                          const QString& vorschlag, const QString& typ = {},
                                          const QStringList& erlaubteEndungen = {});

// Asks with `speicherOrtWaehlen`, then writes `daten` there atomically (a failed write
// leaves an earlier file untouched) and returns the path; nothing when cancelled.
// Throws `DateiFehler` when the write fails.
std::optional<QString> dateiSpeichern(QWidget* kontext, const QString& vorschlag, const QByteArray& daten,
                                      const QString& dialogTitel, const QString& endung = {}, const QString& typ = {},
                                      const QStringList& erlaubteEndungen = {});

// An open dialog for several files of the given endings, in the dialog's order;
// nothing when cancelled or when none was chosen.
std::optional<QStringList> dateienZumOeffnenWaehlen(QWidget* kontext, const QString& titel,
                                                    const QStringList& erlaubteEndungen);

// An open dialog for one file of the given endings; nothing when cancelled.
std::optional<QString> dateiZumOeffnenWaehlen(QWidget* kontext, const QString& titel,
                                              const QStringList& erlaubteEndungen);

// A folder dialog; nothing when cancelled.
std::optional<QString> ordnerWaehlen(QWidget* kontext, const QString& titel);

}  // namespace kulisso
