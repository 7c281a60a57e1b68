/*
 * Turns the current production into one of three PDFs and hands it to gewerkPdfAblegen with a file
 * name and a caption. The three functions keep no state and follow the same steps: fetch the
 * production, return when it or the widget is null, then build and hand over. The file name is a
 * prefix plus the production's name.
 */
#include "screens/technik/technik_pdf_export.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "utils/technik/technik_zuege_pdf.h"
#include "utils/technik/umbauplan_pdf.h"
#include "utils/technik/zugbuch_pdf.h"

namespace kulisso {

void _technikZuegePdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, technikZuegePdf(*p, texte()), gewerkPdfDateiname(tr2(QStringLiteral("Zuege_"), QStringLiteral("Bars_")), p->name),
                     tr2(QStringLiteral("Züge als PDF"), QStringLiteral("Bars as PDF")));
}

void _umbauplanPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, umbauplanPdf(*p, texte()), gewerkPdfDateiname(tr2(QStringLiteral("Umbauplan_"), QStringLiteral("Scene-change-plan_")), p->name),
                     tr2(QStringLiteral("Umbauplan als PDF"), QStringLiteral("Scene change plan as PDF")));
}

void _zugbuchPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    // The prefix "Zugbuch_" is the same in both languages, so it does not go through tr2.
    gewerkPdfAblegen(kontext, zugbuchPdf(*p, texte()), gewerkPdfDateiname(QStringLiteral("Zugbuch_"), p->name),
                     tr2(QStringLiteral("Zugbuch"), QStringLiteral("Fly plot")));
}

}  // namespace kulisso
