#pragma once
// The microphone plan as paperwork: first per scene (which microphone is open where,
// the transmitter moves and their list), then per cue (which sound cue opens or closes
// which microphone). Texts in the process-wide language.

#include <QByteArray>
#include <QFuture>

namespace kulisso {

struct Production;

// Scenes per table of the scene run.
inline constexpr int kSzenenJeTabelle = 18;

// The document's bytes; runs on any thread.
QByteArray mikroSzenenPdfBytes(const Production& p);
// The same on the thread pool, from a copy taken now.
QFuture<QByteArray> mikroSzenenPdf(const Production& p);

}  // namespace kulisso
