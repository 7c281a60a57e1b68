#pragma once
// What the annotated prompt book's export reads of the state, copied at its start on the
// GUI thread; the export itself then works on the copy alone.

#include "services/regiebuch/regiebuch_pdf.h"

namespace kulisso {

class AppState;

RegiebuchPdfDaten regiebuchPdfDaten(AppState& s);

}  // namespace kulisso
