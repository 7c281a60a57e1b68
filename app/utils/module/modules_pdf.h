#pragma once
// The PDF of one department's custom modules: a title band, every module with its
// title and its content by type (tables, data sheets and link lists as tables,
// checklists, budget calculators with their sums and the department budget, rental
// lists, notes, photos), and a footer with the page count, on A4.
//
// The state hands the writer what it reads (`ModulesPdfDaten`); the writer touches no
// state and no widget, so the document can be built anywhere.

#include "models/custom_module.h"
#include "models/tafel.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

struct ModulesPdfDaten {
    bool englisch = false;
    QString gewerk;       // department key (the colour)
    QString gewerkLabel;  // its name in the language of the document
    QString produktion;   // the production's name; empty when there is none
    QList<CustomModule> module;
    std::optional<double> budget;  // the department's budget, when one is set
    KostenStand kosten;            // the department's costs (committed, planned)
    QDate heute;
};

namespace ModulesPdf {
// The colour of the band and of table header rows: the department's, else blue.
QColor gewerkFarbe(const QString& gewerk);
// The heading: the label and " · Module" / " · Modules".
QString ueberschrift(const ModulesPdfDaten& d);
// The document's bytes; builds and serialises on the calling thread.
QByteArray erzeugen(const ModulesPdfDaten& d);
// Builds the blocks on the calling thread and serialises them on a worker.
QFuture<QByteArray> generate(const ModulesPdfDaten& d);
}  // namespace ModulesPdf

}  // namespace kulisso
