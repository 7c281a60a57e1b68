#pragma once
// The quick-change PDF for the dressers: every change of the show in show order with
// scene, cue, role and performer, open or offstage, the costume taken off and put on,
// place, dresser, the time needed and the time there is, too short ones marked red.
// Built from a copy of the production in the language of the table given; runs on any
// thread.

#include <QByteArray>
#include <QFuture>

namespace kulisso {

struct Production;
class AppLocalizations;

// The document's bytes.
QByteArray schnellumzuegePdfBytes(const Production& p, const AppLocalizations& l);
// The same on the thread pool, from a copy taken now (on the caller's thread).
QFuture<QByteArray> schnellumzuegePdf(const Production& p, const AppLocalizations& l);

}  // namespace kulisso
