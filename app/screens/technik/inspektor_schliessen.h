#pragma once
// The close button at the top right of an inspector's head (the stage crew's bars and
// the light setup plan): a close icon without a frame, the tooltip "Fertig" / "Done".

#include "l10n/app_localizations.h"
#include "views/stil/icons.h"

#include <QToolButton>

#include <functional>

namespace kulisso {

inline QToolButton* inspektorSchliessen(const QString& name, std::function<void()> schliessen, QWidget* kontext) {
    auto* zu = new QToolButton;
    zu->setObjectName(name);
    zu->setFont(iconSchrift(18));
    zu->setText(iconText(ic::close));
    zu->setAutoRaise(true);
    zu->setToolTip(AppLocalizations::of(kontext).zpFertig());
    QObject::connect(zu, &QToolButton::clicked, kontext, std::move(schliessen));
    return zu;
}

}  // namespace kulisso
