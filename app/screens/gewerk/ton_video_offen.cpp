#include "screens/gewerk/ton_video_offen.h"

#include "l10n/app_localizations.h"
#include "views/kleine_ansichten.h"

namespace kulisso {

void ansichtWegraeumen(QWidget* ansicht) {
    if (!ansicht) return;
    ansicht->hide();
    ansicht->setParent(nullptr);
    ansicht->deleteLater();
}

QWidget* tonVideoNochOffen(const QString& schluessel, Icon icon, QWidget* parent) {
    const AppLocalizations& l = AppLocalizations::of(parent);
    auto* e = new EmptyState(icon, l.waehle(QStringLiteral("Kommt mit einer späteren Fassung von Kulisso."),
                                            QStringLiteral("Comes with a later version of Kulisso.")),
                             {}, nullptr, parent);
    e->setObjectName(schluessel + QStringLiteral("-offen"));
    return e;
}

}  // namespace kulisso
