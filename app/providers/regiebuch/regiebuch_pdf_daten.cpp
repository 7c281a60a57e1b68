/*
 * Fills one value with the current production, a layout and note size forced into permitted
 * values, the anchored cues, the texts and the script path.
 */
#include "providers/regiebuch/regiebuch_pdf_daten.h"

#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"

#include <algorithm>

namespace kulisso {

RegiebuchPdfDaten regiebuchPdfDaten(AppState& s) {
    RegiebuchPdfDaten d;
    if (const Production* p = s.currentProduction()) d.produktion = *p;
    d.layout = s.tbCueLayout == u"frei" ? QStringLiteral("frei") : QStringLiteral("aussen");
    // A stored size of 8 becomes 10, and 30 becomes 22.
    d.notizSchrift = std::clamp(s.tbNoteFontSize, 10.0, 22.0);
    for (const Scene& sc : d.produktion.scenes)
        for (const Cue& c : sc.cues)
            if (s.schildMitAnker(c.id)) d.mitAnker.insert(c.id);
    d.texte = regiebuchPdfTexte(s.tr());
    d.skriptPfad = AppStateTextbookOps::getTextbookPdfPath(s).value_or(QString());
    return d;
}

}  // namespace kulisso
