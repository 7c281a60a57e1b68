/*
 * Switches the video page between two views: a change of the tab value runs zeigen, which retires
 * the view on screen and builds the one the value names, and a callback of the running order can
 * set the value back to the outputs.
 */
#include "screens/gewerk/video_seite.h"

#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/ton_video_offen.h"
#include "screens/gewerk/gewerk_video_flaechen.h"
#include "screens/gewerk/video_ausgaben.h"

#include <QVBoxLayout>

namespace kulisso {

_VideoSeite::_VideoSeite(AppState& state, AnsichtWert* tab, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("video-seite"));
    tab_ = AnsichtWert::oderEigener(tab, QStringLiteral("ausgaben"), this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(_ansichtKnoepfe(QStringLiteral("video"), *tab_,
                                       {{QStringLiteral("ausgaben"), QStringLiteral("Ausgaben"), QStringLiteral("Outputs"),
                                         QStringLiteral("listeVideoAusgaben"), {}},
                                        {QStringLiteral("flaechen"), QStringLiteral("Ablauf je Cue"),
                                         QStringLiteral("Running order"), QStringLiteral("listeVideoFlaechen"),
                                         QStringLiteral("videoFlaechen")}},
                                       this));
    connect(tab_, &AnsichtWert::geaendert, this, [this] { zeigen(); });
    zeigen();
}

void _VideoSeite::zeigen() {
    // Any value but `flaechen` falls to the outputs, so an unknown value still gives a view.
    const QString ansicht = tab_->wert() == u"flaechen" ? QStringLiteral("flaechen") : QStringLiteral("ausgaben");
    // A repeated value keeps the view with its state; the test of `ansicht_` lets the first call
    // build.
    if (ansicht == gezeigt_ && ansicht_) return;
    gezeigt_ = ansicht;
    ansichtWegraeumen(ansicht_);
    QWidget* neu = nullptr;
    if (ansicht == u"flaechen")
        neu = new _VideoAblaufView(state_, [t = QPointer<AnsichtWert>(tab_)] {
            // The tab value may be gone before the view; the callback then does nothing.
            if (t) t->setWert(QStringLiteral("ausgaben"));
        }, this);
    else neu = new _VideoView(state_, this);
    layout_->addWidget(neu, 1);
    neu->show();
    ansicht_ = neu;
}

}  // namespace kulisso
