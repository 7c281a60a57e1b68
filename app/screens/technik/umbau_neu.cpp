/*
 * Asks for a title and a scene and makes a set change from them. The dialog opens without
 * blocking: confirming stores the new change in a shared slot and accepts, and the finished signal
 * then passes the slot to the caller's function. Cancelling goes through the same signal with the
 * slot still empty.
 */
#include "screens/technik/umbau_neu.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "views/dialoge/app_dialog.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace kulisso {

QDialog* _neuenUmbauFragen(QWidget* kontext, AppState& state, const std::optional<QString>& szeneId,
                           std::function<void(std::optional<Umbau>)> fertig) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const Production* p = state.currentProduction();

    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    auto* was = new QLabel(l.waehle(QStringLiteral("Was passiert?"), QStringLiteral("What happens?")));
    was->setFont(schrift(12, QFont::DemiBold));
    spalte->addWidget(was);
    auto* titel = new QLineEdit;
    titel->setObjectName(QStringLiteral("umbau-neu-titel"));
    titel->setPlaceholderText(
        l.waehle(QStringLiteral("etwa Verwandlung Hain"), QStringLiteral("for example Transformation grove")));
    spalte->addWidget(titel);
    spalte->addSpacing(6);
    auto* inSzene = new QLabel(l.waehle(QStringLiteral("In der Szene"), QStringLiteral("In scene")));
    inSzene->setFont(schrift(12, QFont::DemiBold));
    spalte->addWidget(inSzene);
    auto* szene = new QComboBox;
    szene->setObjectName(QStringLiteral("umbau-neu-szene"));
    if (p) {
        for (const Scene& s : p->scenes) szene->addItem(s.title, s.id);
        // findData gives -1 for a scene that is no longer there; the max below turns that into 0,
        // the first scene.
        const int start = szeneId ? szene->findData(*szeneId) : 0;
        szene->setCurrentIndex(std::max(0, start));
    }
    spalte->addWidget(szene);

    auto* ok = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    ok->setObjectName(QStringLiteral("umbau-neu-fertig"));
    // Enter in the title field already confirms through returnPressed. As an auto-default button
    // this one would be pressed by the same key and confirm a second time.
    ok->setAutoDefault(false);
    auto* d = new AppDialog(kontext, l.waehle(QStringLiteral("Neuer Umbau"), QStringLiteral("New change")), {},
                            ic::swap_horiz, gewerkQFarbe(QStringLiteral("technik")), inhalt, {ok}, 420);
    d->setObjectName(QStringLiteral("umbau-neu"));
    d->setAttribute(Qt::WA_DeleteOnClose);

    // Shared by the two lambdas below: one fills it, the other reads it after the dialog has
    // closed.
    auto ergebnis = std::make_shared<std::optional<Umbau>>();
    QPointer<QDialog> dialog(d);
    auto bestaetigen = [dialog, ergebnis, titel, szene, &state] {
        if (!dialog) return;
        const QString sid = szene->currentData().toString();
        QString t = titel->text().trimmed();
        if (t.isEmpty()) t = AppLocalizations::of(dialog).waehle(QStringLiteral("Umbau"), QStringLiteral("Change"));
        // Without a scene the combo box has no id; the dialog still closes and the caller gets
        // nothing.
        if (!sid.isEmpty()) *ergebnis = AppStateFixtureOps::neuerUmbau(state, sid, t);
        dialog->accept();
    };
    QObject::connect(ok, &QPushButton::clicked, d, bestaetigen);
    QObject::connect(titel, &QLineEdit::returnPressed, d, bestaetigen);
    // finished comes after both accept and reject, so this one place answers the caller.
    QObject::connect(d, &QDialog::finished, d, [ergebnis, fertig = std::move(fertig)] {
        if (fertig) fertig(std::exchange(*ergebnis, std::nullopt));
    });
    d->open();
    titel->setFocus();
    return d;
}

}  // namespace kulisso
