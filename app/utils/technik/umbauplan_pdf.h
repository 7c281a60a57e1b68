#pragma once
// The set-change plan as a PDF: every change in show order on landscape pages (head
// line with its times, change of ground plan, note and task table), then one portrait
// run sheet per person. Built from a copy of the production in the language of the
// table given; runs on any thread.

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace kulisso {

struct Production;
class AppLocalizations;

// "offene Verwandlung", "hinter dem Vorhang", "Pause" (English "open transformation",
// "behind the curtain", "Interval"); any other kind as stored.
QString umbauArtText(const AppLocalizations& l, const QString& art);

// The document's bytes.
QByteArray umbauplanPdfBytes(const Production& p, const AppLocalizations& l);
// The same on the thread pool, from a copy taken now (`l`: a process-wide table).
QFuture<QByteArray> umbauplanPdf(const Production& p, const AppLocalizations& l);

}  // namespace kulisso
