#pragma once
// The input list as the sound crew's paperwork: every input, the outputs of the stage
// boxes, and per stage box a grid of its sockets and outputs with what is plugged
// where; a socket used twice and a channel given twice are red. Texts in the
// process-wide language.

#include <QByteArray>
#include <QFuture>

namespace kulisso {

struct Production;

// The document's bytes; runs on any thread.
QByteArray inputlistePdfBytes(const Production& p);
// The same on the thread pool, from a copy taken now.
QFuture<QByteArray> inputlistePdf(const Production& p);

}  // namespace kulisso
