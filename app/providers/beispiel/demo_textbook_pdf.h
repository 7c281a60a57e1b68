#pragma once
// The prompt book of the example production: a four-page A4 PDF of an abridged first
// act (a title page and one page per scene), with the cue notes the marks point at.

#include <QByteArray>

namespace kulisso {

struct Production;

// The PDF's bytes; empty when it could not be written. Reads nothing of the
// production: the text is fixed German. Needs the GUI application (fonts).
QByteArray buildDemoTextbookPdf(const Production& production);

}  // namespace kulisso
