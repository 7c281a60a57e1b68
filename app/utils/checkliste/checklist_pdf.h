#pragma once
// One checklist as a PDF on A4 upright pages: a head with the name and a done badge,
// then an ordinary checklist's items as tick rows under their group names, or an
// equipment check as tables in the columns, rows and groups the checklists tab shows,
// with its free entries below. A footer on every page names the list and counts pages.
//
// The bytes are built off the user-interface thread from copies of the checklist and
// the production; nothing is stored.

#include "models/checkliste.h"
#include "models/production.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

namespace kulisso {

class AppLocalizations;

namespace ChecklistPdf {

// The document's bytes in the language given.
QByteArray bytes(const Checklist& liste, const Production* production, const QString& produktionsName,
                 const AppLocalizations& l);
// The same on a worker thread, in the process-wide language, from copies.
QFuture<QByteArray> generate(Checklist liste, std::optional<Production> production, QString produktionsName);

}  // namespace ChecklistPdf

// The file name a checklist's PDF is offered under: its name with blanks as "_", made
// one safe file-name component, and ".pdf".
QString checklistPdfDateiname(const QString& name);

}  // namespace kulisso
