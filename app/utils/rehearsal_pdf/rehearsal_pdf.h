#pragma once
// The rehearsal-notes report as a PDF: all notes in one table with a chip per category,
// then (unless the report is for one role) one section per category, each on new pages,
// page numbers running on through the whole document.
//
// `generate` is synchronous and touches no widget: the screen runs it on a worker. Photo
// paths come from show files and other computers, so a photo is read only as a bounded
// regular image file (leseBildDatei); anything else prints "[Foto fehlt]".

#include "models/production.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

struct RehearsalPdfOptionen {
    std::optional<QString> nurRolle;      // role id: only the notes that concern it
    std::optional<QString> onlyCategory;  // only the notes of this category
    bool openOnly = false;                // leave out done notes
};

// The fixed category order restricted to those present, then every other one sorted;
// each once.
QStringList notizBereicheInReihe(const QStringList& categories);

class RehearsalPdf {
public:
    static QByteArray generate(const Production& production, const RehearsalPdfOptionen& optionen = {});
    // The label a category carries in the PDF. The report is German throughout, whatever
    // language the program shows: one language in one document.
    static QString bereichLabel(const QString& category);
    static QColor bereichFarbe(const QString& category);
};

}  // namespace kulisso
