#pragma once
// The name field of a fly bar in both bar inspectors: the name is taken at every
// keystroke; a name the operation refuses (another bar's or wing's, or a place where
// fixtures or scenery stand, which renaming would pull onto the bar) is said under the
// field, and the field shows the stored name again when left.

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/technik/feld_verlassen.h"
#include "utils/technik/zuege.h"
#include "views/gewerk/zelle.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

namespace kulisso {

class ZugNamensFeld : public QObject {
public:
    ZugNamensFeld(AppState& state, QString zugId, _Cell* zelle, QLabel* hinweis)
        : QObject(zelle), state_(state), zugId_(std::move(zugId)), hinweis_(hinweis) {
        hinweis_->hide();
        zelle->setOnChanged([this](const QString& text) { geaendert(text); });
        new FeldVerlassen(zelle, [h = QPointer<QLabel>(hinweis_)](const QString&) {
            if (h) h->hide();
        });
    }

private:
    void geaendert(const QString& text) {
        AppStateFixtureOps::zugAendern(state_, zugId_, text);
        if (!hinweis_) return;
        const Production* p = state_.currentProduction();
        const Zug* z = nullptr;
        if (p)
            for (const Zug& x : p->zuege)
                if (x.id == zugId_) z = &x;
        const AppLocalizations& l = AppLocalizations::of(hinweis_);
        QString grund;
        if (z && !text.trimmed().isEmpty() && zugNameBelegt(*p, zugId_, text))
            grund = l.waehle(QStringLiteral("Diesen Namen hat schon ein Zug"), QStringLiteral("Another bar already has this name"));
        else if (z && zugNameOrtBelegt(*p, *z, text))
            grund = l.waehle(QStringLiteral("An diesem Ort steht schon etwas; der Zug behält seinen Namen"),
                             QStringLiteral("Something already stands at this place; the bar keeps its name"));
        hinweis_->setText(grund);
        hinweis_->setVisible(!grund.isEmpty());
    }

    AppState& state_;
    QString zugId_;
    QPointer<QLabel> hinweis_;
};

}  // namespace kulisso
