#include "screens/licht/licht_seite.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/licht/licht_scheinwerfer.h"
#include "screens/licht/licht_verfolger.h"
#include "screens/licht/licht_zugplan.h"

#include <QVBoxLayout>

namespace kulisso {

namespace {
// "Aufbauplan (3)"; the count only when there is one.
QString mitZahl(const QString& text, qsizetype n) {
    return n > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(n) : text;
}
}  // namespace

_LichtView::_LichtView(AppState& state, AnsichtWert* wahl, QWidget* parent)
    : StandAnsicht(parent), state_(state), wahl_(AnsichtWert::oderEigener(wahl, QStringLiteral("scheinwerfer"), this)) {
    setObjectName(QStringLiteral("licht-seite"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    knoepfe_ = _ansichtKnoepfe(QStringLiteral("licht"), *wahl_,
                               {{QStringLiteral("scheinwerfer"), QStringLiteral("Scheinwerfer"), QStringLiteral("Fixtures"),
                                 QStringLiteral("listeScheinwerfer"), {}},
                                {QStringLiteral("zugplan"), QStringLiteral("Aufbauplan"), QStringLiteral("Setup plan"),
                                 QStringLiteral("listeZugplan"), QStringLiteral("zugplan")},
                                {QStringLiteral("verfolger"), QStringLiteral("Verfolgerplan"),
                                 QStringLiteral("Follow spot plan"), QStringLiteral("listeVerfolger"), {}}},
                               this);
    l->addWidget(knoepfe_);
    connect(wahl_, &AnsichtWert::geaendert, this, [this](const QString& w) { _mitListe(w); });
    _mitListe(wahl_->wert());
    // The counts change with the bars and pick-ups, which are production data.
    folgen(&state_, &AppState::changed, Aenderung::Produktion);
}

void _LichtView::aufbauen() {
    const Production* p = state_.currentProduction();
    const qsizetype zuege = p ? p->zuege.size() : 0;
    const qsizetype einsaetze = p ? p->verfolgerplan.size() : 0;
    knoepfe_->beschriften(QStringLiteral("zugplan"), mitZahl(QStringLiteral("Aufbauplan"), zuege),
                          mitZahl(QStringLiteral("Setup plan"), zuege));
    knoepfe_->beschriften(QStringLiteral("verfolger"), mitZahl(QStringLiteral("Verfolgerplan"), einsaetze),
                          mitZahl(QStringLiteral("Follow spot plan"), einsaetze));
}

void _LichtView::_mitListe(const QString& ansicht) {
    QRect platz;
    if (ansicht_) {
        platz = ansicht_->geometry();
        ansicht_->hide();
        ansicht_->deleteLater();
    }
    QWidget* neu = nullptr;
    if (ansicht == u"verfolger")
        neu = new _VerfolgerView(state_, this);
    else if (ansicht == u"zugplan")
        neu = new _ZugplanView(state_, this);
    else
        neu = new _ScheinwerferView(state_, this);
    ansicht_ = neu;
    static_cast<QVBoxLayout*>(layout())->addWidget(neu, 1);
    // Shown at once where the old view stood, so it builds and lays itself out at its
    // real size before the next frame; shown later by the layout, the frame in between
    // would paint it half laid out and it would be painted again.
    if (isVisible()) {
        if (platz.isValid()) neu->setGeometry(platz);
        neu->show();
        layout()->activate();
    }
}

void lichtSeiteAnmelden() {
    gewerkSeiteAnmelden(QStringLiteral("licht"), [](AppState& s, AnsichtWert* w, QWidget* parent) -> QWidget* {
        return new _LichtView(s, w, parent);
    });
}

}  // namespace kulisso
