/*
 * Turns the current production into one of two PDFs and hands it, with a suggested file name and a
 * bilingual title, to the shared department export. Both entry points take the same path and
 * differ only in the document builder and the wording.
 */
#include "screens/requisite/requisite_pdf_export.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "utils/requisite/requisitentische_pdf.h"
#include "utils/requisite/schnellumzuege_pdf.h"

#include <QWidget>

namespace kulisso {

void _requisitentischePdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    // The production is dereferenced for both the content and the file name, and the widget
    // supplies the language of the title, so either being null ends the call silently.
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, requisitentischePdf(*p, texte()), gewerkPdfDateiname(tr2(QStringLiteral("Requisitentische_"), QStringLiteral("Prop-tables_")), p->name),
                     AppLocalizations::of(kontext).waehle(QStringLiteral("Orte und Laufliste als PDF"),
                                                          QStringLiteral("Places and running list as PDF")));
}

void _schnellumzuegePdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    // The file name joins a language-dependent prefix, such as "Quick-changes_", with the
    // production's name.
    gewerkPdfAblegen(kontext, schnellumzuegePdf(*p, texte()), gewerkPdfDateiname(tr2(QStringLiteral("Schnellumzuege_"), QStringLiteral("Quick-changes_")), p->name),
                     AppLocalizations::of(kontext).waehle(QStringLiteral("Schnellumzüge als PDF"),
                                                          QStringLiteral("Quick changes as PDF")));
}

}  // namespace kulisso
