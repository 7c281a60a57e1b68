/*
 * Provides a scrolling page to which sections, each a bold title above a content widget, are
 * appended one after another. Both title languages are kept with each section, so a language
 * change only sets the label texts again and leaves the contents alone.
 */
#include "screens/einstellungen_seite.h"

#include "l10n/app_localizations.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace kulisso {

EinstellungenSeite::EinstellungenSeite(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("einstellungen-seite"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* flaeche = new QWidget;
    spalte_ = new QVBoxLayout(flaeche);
    spalte_->setContentsMargins(24, 24, 24, 24);
    spalte_->setSpacing(12);
    spalte_->addStretch(1);
    setWidget(flaeche);
}

void EinstellungenSeite::abschnittHinzufuegen(const QString& titelDe, const QString& titelEn, QWidget* inhalt,
                                              const QString& name) {
    auto* titel = new QLabel;
    QFont f = titel->font();
    f.setBold(true);
    // A font has its size in points or in pixels, and the unused unit reads as -1. The title grows
    // by 15 percent in whichever applies: 10 pt becomes 11.5 pt, 20 px becomes 23 px.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.15);
    else if (f.pixelSize() > 0)
        f.setPixelSize(qRound(f.pixelSize() * 1.15));
    titel->setFont(f);
    // The last layout item is the stretch, and sections go in before it. The first finds count 1
    // and takes positions 0 and 1; the second finds count 3 and takes 2 and 3.
    const int vorDemEnde = spalte_->count() - 1;
    spalte_->insertWidget(vorDemEnde, titel);
    spalte_->insertWidget(vorDemEnde + 1, inhalt);
    if (!name.isEmpty()) inhalt->setObjectName(name);
    abschnitte_.append({name, titelDe, titelEn, titel, inhalt});
    titelSetzen();
}

QWidget* EinstellungenSeite::abschnitt(const QString& name) const {
    for (const Abschnitt& a : abschnitte_)
        if (a.name == name) return a.inhalt;
    return nullptr;
}

void EinstellungenSeite::changeEvent(QEvent* e) {
    QScrollArea::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) titelSetzen();
}

void EinstellungenSeite::titelSetzen() {
    const AppLocalizations& t = AppLocalizations::of(this);
    for (const Abschnitt& a : abschnitte_) a.titel->setText(t.waehle(a.titelDe, a.titelEn));
}

}  // namespace kulisso
