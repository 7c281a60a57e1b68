#pragma once
// The fly plot as a PDF: the technical bars against the stage-technology cues, ten cue
// columns to a table, on landscape pages. Built from a copy of the production in the
// language of the table given; runs on any thread.

#include <QByteArray>
#include <QFuture>

namespace kulisso {

struct Production;
class AppLocalizations;

// The document's bytes.
QByteArray zugbuchPdfBytes(const Production& p, const AppLocalizations& l);
// The same on the thread pool, from a copy taken now (`l` is one of the process-wide
// tables, which live as long as the process).
QFuture<QByteArray> zugbuchPdf(const Production& p, const AppLocalizations& l);

}  // namespace kulisso
