// Until the list views land: the strip without rows. Removed at the merge.
#include "screens/gewerk/gewerk_kontakte.h"

#include "models/termine.h"
#include "providers/app_state.h"

namespace kulisso {
// Empty, but complete at this point so that the constructor can allocate it and the destructor
// delete it; the header only declares it.
class _ContactsStrip::Umsetzung {};
QColor kontaktFarbe(const QString&) { return {}; }
QString kontaktGlyphe(const Contact&) { return {}; }
QList<Contact> hausKandidaten(const QList<Contact>&, const QString&, const QList<Contact>&) { return {}; }
_ContactsStrip::_ContactsStrip(AppState& state, QString gewerk, QColor farbe, QWidget* parent)
    : StandAnsicht(parent), s_(state), gewerk_(std::move(gewerk)), farbe_(std::move(farbe)), u_(new Umsetzung) {}
// The strip is the sole owner of `u_`, a raw pointer, so it has to be released here.
_ContactsStrip::~_ContactsStrip() { delete u_; }
void _ContactsStrip::setGewerk(const QString& g, const QColor& f) { gewerk_ = g; farbe_ = f; }
// Only flips the flag that `offen()` reports; two calls restore the former state.
void _ContactsStrip::umschalten() { offen_ = !offen_; }
void _ContactsStrip::aufbauen() {}
void _ContactsStrip::_houseImportButton(const QList<Contact>&) {}
void _ContactsStrip::hausMenue() {}
}  // namespace kulisso
