#pragma once
// The bars of stage technology as a PDF: the technical fly bars in cross-section with
// the pieces hanging on them and each bar's load, in drawings of groups of bars that
// flow over landscape pages, then a table of every piece. Built from a copy of the
// production in the language of the table given; runs on any thread.

#include "utils/licht/zugplan.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

struct Production;
struct Zug;
class AppLocalizations;

// A bar's load in the drawing: "12,5 kg", "12,5 von 100 kg" / "12,5 of 100 kg"; whole
// numbers without decimals, others with one.
QString lastText(const AppLocalizations& l, std::optional<double> traglast, double last);
// The row height of every drawing: the bars spread over 314 points (30 … 60 each), or
// more when a bar carries many pieces (13 points each, up to 20, plus 16).
double technikZuegeZeilenHoehe(const Production& p);
// The scale of the drawing of a group of bars.
ZugplanMasse technikZuegeMasse(const Production& p, const QList<const Zug*>& gruppe);
// The technical bars in groups whose drawing stays within 440 points.
QList<QList<const Zug*>> technikZuegeGruppen(const Production& p);

// The document's bytes.
QByteArray technikZuegePdfBytes(const Production& p, const AppLocalizations& l);
// The same on the thread pool, from a copy taken now (`l`: a process-wide table).
QFuture<QByteArray> technikZuegePdf(const Production& p, const AppLocalizations& l);

}  // namespace kulisso
