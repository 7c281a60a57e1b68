#pragma once
// The import of the microphone and video-output lists from a CSV, TSV or text file:
// pick a file, read it as strict UTF-8 off the GUI thread, ask append or replace when
// the list has rows and the page is still shown, import and report for 3 s.

#include <QString>
#include <QWidget>

#include <functional>

namespace kulisso {

class AppState;
struct Production;

struct ListenImport {
    QString frageDe, frageEn;  // what the append-or-replace question starts with
    QString ersetzenDe, ersetzenEn;  // the question itself; empty: the list's
    std::function<bool(const Production&)> hatZeilen;
    std::function<int(AppState&, const QString& text, bool ersetzen)> importieren;
    QString keineDe, keineEn;  // nothing recognised
    QString einsDe, einsEn;    // one row
    QString mehrDe, mehrEn;    // after the number of rows
};

void listeImportieren(QWidget* seite, AppState& state, ListenImport art);

}  // namespace kulisso
