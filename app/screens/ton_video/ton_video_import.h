#pragma once
// The import of the microphone and video-output lists from a CSV, TSV or text file:
// pick a file, read and split it as strict UTF-8 off the GUI thread within the table
// bounds (a notice shows how far it got), ask append or replace when the list has rows
// and the page is still shown, import and report for 3 s. A file past a bound is
// refused with the bound named.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace kulisso {

class AppState;
struct Production;

struct ListenImport {
    QString frageDe, frageEn;  // what the append-or-replace question starts with
    QString ersetzenDe, ersetzenEn;  // the question itself; empty: the list's
    std::function<bool(const Production&)> hatZeilen;
    std::function<int(AppState&, const QList<QStringList>& zeilen, bool ersetzen)> importieren;
    QString keineDe, keineEn;  // nothing recognised
    QString einsDe, einsEn;    // one row
    QString mehrDe, mehrEn;    // after the number of rows
};

void listeImportieren(QWidget* seite, AppState& state, ListenImport art);

}  // namespace kulisso
