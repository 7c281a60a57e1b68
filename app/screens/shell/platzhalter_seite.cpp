/*
 * Shows a tab's icon and title in the middle of an otherwise empty page, with the icon fixed at
 * construction and the title looked up again on each language change.
 */
#include "screens/shell/platzhalter_seite.h"

#include "views/stil/icon_kachel.h"
#include "views/programm/tab_tabelle.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kulisso {

// The index goes into the tab table unchecked, so it must belong to an existing tab.
PlatzhalterSeite::PlatzhalterSeite(int tabIndex, QWidget* parent) : QWidget(parent), tab_(tabIndex) {
    setObjectName(QStringLiteral("seite-") + tabId(tabIndex));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(32, 32, 32, 32);
    l->setSpacing(12);
    // Together with the equal stretch at the end, this centres the content vertically.
    l->addStretch(1);
    kachel_ = new IconKachel(tabTabelle()[tabIndex].icon, 56, 16, 28, this);
    kachel_->setFarbe(farben::akzent, 0.14);
    l->addWidget(kachel_, 0, Qt::AlignHCenter);
    titel_ = new QLabel(this);
    titel_->setObjectName(QStringLiteral("seiten-titel"));
    titel_->setFont(schrift(18, QFont::DemiBold));
    titel_->setAlignment(Qt::AlignCenter);
    l->addWidget(titel_);
    l->addStretch(1);
    // Has to come after the label is created, as it writes into it.
    texteSetzen();
}

QString PlatzhalterSeite::titel() const { return titel_->text(); }

void PlatzhalterSeite::texteSetzen() { titel_->setText(_navLabel(tabId(tab_), this)); }

void PlatzhalterSeite::changeEvent(QEvent* e) {
    // Qt delivers this event when a translator is installed or removed.
    if (e->type() == QEvent::LanguageChange) texteSetzen();
    QWidget::changeEvent(e);
}

}  // namespace kulisso
