/*
 * Shows one of four stage-crew views at a time. The view buttons and the page share one
 * AnsichtWert that holds the name of the chosen view. Its geaendert signal runs zeigen, where
 * stelleFuer turns the name into a position in the stack. technikSeiteAnmelden registers a factory
 * that makes the page with the frame's own value.
 */
#include "screens/technik/technik_seite.h"

#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/technik/buehnenbild_ansicht.h"
#include "screens/technik/umbauplan_ansicht.h"
#include "screens/technik/zuege_ansicht.h"
#include "screens/technik/zugbuch_ansicht.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The values are the positions given to insertWidget below, so they run from 0 without a gap.
enum TechnikStelle { kBuehnenbild = 0, kZuege = 1, kUmbauplan = 2, kZugbuch = 3 };

int stelleFuer(const QString& ansicht) {
    if (ansicht == u"zuege") return kZuege;
    if (ansicht == u"umbauplan") return kUmbauplan;
    if (ansicht == u"zugbuch") return kZugbuch;
    // Other names, "haengeplan" among them, land on the scenery list, so an unknown name still
    // shows a view.
    return kBuehnenbild;
}

}  // namespace

_TechnikSeite::_TechnikSeite(AppState& state, AnsichtWert* ansicht, QWidget* parent)
    : QWidget(parent), s_(state), wahl_(AnsichtWert::oderEigener(ansicht, QStringLiteral("haengeplan"), this)) {
    setObjectName(QStringLiteral("technik-seite"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(_ansichtKnoepfe(
        QStringLiteral("technik"), *wahl_,
        {{QStringLiteral("haengeplan"), QStringLiteral("Bühnenbild"), QStringLiteral("Scenery"),
          QStringLiteral("listeHaengeplan"), {}},
         {QStringLiteral("zuege"), QStringLiteral("Züge"), QStringLiteral("Bars"), QStringLiteral("listeTechnikZuege"),
          QStringLiteral("technikZuege")},
         {QStringLiteral("umbauplan"), QStringLiteral("Umbauplan"), QStringLiteral("Scene change plan"),
          QStringLiteral("listeUmbauplan"), QStringLiteral("umbauplan")},
         {QStringLiteral("zugbuch"), QStringLiteral("Zugbuch"), QStringLiteral("Fly plot"), QStringLiteral("listeZugbuch"),
          QStringLiteral("zugbuch")}},
        this));
    stapel_ = new QStackedWidget(this);
    stapel_->insertWidget(kBuehnenbild, new _TechnikView(s_, stapel_));
    stapel_->insertWidget(kZuege, new _TechnikZuegeView(s_, stapel_));
    stapel_->insertWidget(kUmbauplan, new _UmbauplanView(s_, stapel_));
    stapel_->insertWidget(kZugbuch, new _ZugbuchView(s_, stapel_));
    l->addWidget(stapel_, 1);
    connect(wahl_, &AnsichtWert::geaendert, this, &_TechnikSeite::zeigen);
    // The signal reports later changes; this first call shows the view that `ansicht` already
    // holds. It needs the filled stack, so it stands last.
    zeigen();
}

QWidget* _TechnikSeite::aktuelleAnsicht() const { return stapel_->currentWidget(); }

void _TechnikSeite::zeigen() { stapel_->setCurrentIndex(stelleFuer(wahl_->wert())); }

void technikSeiteAnmelden() {
    gewerkSeiteAnmelden(QStringLiteral("technik"), [](AppState& s, AnsichtWert* ansicht, QWidget* parent) -> QWidget* {
        return new _TechnikSeite(s, ansicht, parent);
    });
}

}  // namespace kulisso
