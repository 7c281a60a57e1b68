#pragma once
// The video running order as the operators' paperwork: one table over landscape
// pages, a row per video cue, a column per output, with the same cell states as the
// running-order view. Texts in the process-wide language.

#include <QByteArray>
#include <QFuture>

namespace kulisso {

struct Production;

// The document's bytes; runs on any thread.
QByteArray videoFlaechenPdfBytes(const Production& p);
// The same on the thread pool, from a copy taken now.
QFuture<QByteArray> videoFlaechenPdf(const Production& p);

}  // namespace kulisso
