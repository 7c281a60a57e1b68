/*
 * Shows titled sections below one another in a scrolling column and keeps their titles in the
 * current language. Sections are added at run time: each is placed above a closing stretch and
 * remembered in a list with both versions of its title. That list serves the lookup by name and
 * the retitling when Qt reports a language change. A separate function builds a page that already
 * holds the section for shared productions.
 */
#include "screens/einstellungen/einstellungen_seite.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/produktionen/prod_dialog.h"
#include "views/icons.h"
#include "views/knoepfe.h"
#include "views/shared_production_card.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kulisso {

EinstellungenSeite::EinstellungenSeite(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("einstellungen-seite"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* innen = new QWidget;
    spalte_ = new QVBoxLayout(innen);
    spalte_->setContentsMargins(24, 20, 24, 24);
    spalte_->setSpacing(10);
    // This stretch has to remain the last item: it pushes the sections to the top, and new ones
    // are inserted in front of it.
    spalte_->addStretch(1);
    setWidget(innen);
}

void EinstellungenSeite::abschnittHinzufuegen(const QString& titelDe, const QString& titelEn, QWidget* inhalt,
                                              const QString& name) {
    Abschnitt a;
    a.name = name;
    a.titelDe = titelDe;
    a.titelEn = titelEn;
    a.titel = new QLabel;
    a.titel->setObjectName(QStringLiteral("einstellungen-abschnitt"));
    QFont f = a.titel->font();
    f.setBold(true);
    f.setPixelSize(15);
    a.titel->setFont(f);
    a.inhalt = inhalt;
    // Before the closing stretch.
    const int vor = spalte_->count() - 1;
    // The first section gets no gap above it. For the second the column holds title, content and
    // stretch, so `vor` is 2 and the gap goes between the old content and the stretch.
    if (!abschnitte_.isEmpty()) spalte_->insertSpacing(vor, 18);
    // The count is read again for each insertion, since the gap and the title have moved the
    // stretch down.
    spalte_->insertWidget(spalte_->count() - 1, a.titel);
    spalte_->insertWidget(spalte_->count() - 1, inhalt);
    abschnitte_.append(a);
    titelSetzen();
}

QWidget* EinstellungenSeite::abschnitt(const QString& name) const {
    // An unnamed section can't be looked up, as an empty name matches nothing. If two share a
    // name, the one added first is returned.
    for (const Abschnitt& a : abschnitte_)
        if (!name.isEmpty() && a.name == name) return a.inhalt;
    return nullptr;
}

void EinstellungenSeite::titelSetzen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    for (const Abschnitt& a : abschnitte_) a.titel->setText(l.waehle(a.titelDe, a.titelEn));
}

void EinstellungenSeite::changeEvent(QEvent* e) {
    QScrollArea::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) titelSetzen();
}

EinstellungenSeite* einstellungenSeiteMitGeteilt(AppState& state) {
    auto* seite = new EinstellungenSeite;
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    spalte->addWidget(new SharedProductionCard(state));
    const AppLocalizations& l = AppLocalizations::of(seite);
    // The button's handler opens a dialog over this widget, so it checks through the guarded
    // pointer that the widget still exists. `state` is held as a bare pointer and must outlive the
    // page.
    QPointer<QWidget> k(inhalt);
    AppState* s = &state;
    auto* oeffnen = new PillButton(ic::dns, l.waehle(QStringLiteral("Aus Server-/NAS-Ordner öffnen"), QStringLiteral("Open from a server/NAS folder")),
                                   [k, s] {
                                       if (k) _ProdDialog::_openFromServer(k, *s);
                                   });
    oeffnen->setObjectName(QStringLiteral("geteilt-oeffnen"));
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(oeffnen);
    reihe->addStretch(1);
    spalte->addLayout(reihe);
    seite->abschnittHinzufuegen(QStringLiteral("Geteilte Produktion (Server-Ordner)"),
                                QStringLiteral("Shared production (server folder)"), inhalt, QStringLiteral("geteilt"));
    return seite;
}

}  // namespace kulisso
