/*
 * Maps the tab value to a view key and builds the view that belongs to it. The scene-plan tab adds
 * a second choice below that: state changes and switch presses lead to aufbauen(), which derives
 * the plan from the user's pick and the current production. It then either feeds fresh data to the
 * plan view already there or replaces it together with its switch buttons.
 */
#include "screens/ton_video/ton_seite.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/ton_video/eingangsliste.h"
#include "screens/gewerk/gewerk_segment.h"
#include "screens/ton_video/stageplot.h"
#include "screens/ton_video/mikro_plaene.h"
#include "screens/ton_video/mikrofon_liste.h"
#include "screens/ton_video/ton_video_offen.h"
#include "utils/ton_video/mikro_szenen.h"
#include "views/stil/gewerk_farbe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kulisso {

// An empty or unknown value falls back to the microphones, so whatever a shared tab value holds,
// the page finds a view. The keys have to match the button list and the builder in _TonView.
QString tonAnsichtFuer(const QString& tab) {
    if (tab == u"szenen" || tab == u"inputliste" || tab == u"stageplot") return tab;
    return QStringLiteral("mikrofone");
}

// ---- The scene-plan tab ------------------------------------------------------------------

_MikroPlanView::_MikroPlanView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("mikro-plan"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe |
                                            Aenderung::Cues | Aenderung::Marken | Aenderung::Titel |
                                            Aenderung::Auswahl);
}

// Pressing the plan already on show still matters: it turns an automatic choice into a fixed one.
// After a press on "cue" the tab stays there even when the last cue row disappears.
void _MikroPlanView::waehlen(const QString& plan) {
    gewaehlt_ = plan;
    sofortAufbauen();
}

void _MikroPlanView::aufbauen() {
    const Production* p = state_.currentProduction();
    QString plan;
    MikroCueAblauf ablauf;
    if (p) {
        ablauf = mikroCueAblauf(*p);
        // With no pick, two cue rows give "cue" and none give "szene"; this is worked out again on
        // each run, so the plan can change by itself. A pick of "szene" wins even when cue rows
        // exist.
        plan = gewaehlt_ == u"cue" || (gewaehlt_.isEmpty() && !ablauf.zeilen.isEmpty()) ? QStringLiteral("cue")
                                                                                        : QStringLiteral("szene");
    }
    // Set ahead of the returns below, so gezeigt() becomes empty once there is no production.
    gezeigt_ = plan;

    // The plan views keep their own rows; only a switch of plan (or of production)
    // replaces the view.
    if (inhalt_ && inhalt_->property("plan").toString() == plan && !plan.isEmpty()) {
        // A non-empty plan implies that p is not null, which makes the dereference valid here and
        // further down.
        if (auto* s = qobject_cast<_MikroSzenenView*>(inhalt_)) s->zeigen(*p);
        if (auto* c = qobject_cast<_MikroCueView*>(inhalt_)) c->zeigen(*p, ablauf);
        return;
    }
    ansichtWegraeumen(inhalt_);
    if (plan.isEmpty()) return;

    const AppLocalizations& l = AppLocalizations::of(this);
    auto* schalter = new QWidget;
    auto* sl = new QHBoxLayout(schalter);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(6);
    const QColor farbe = gewerkQFarbe(QStringLiteral("audio"));
    struct Knopf {
        const char16_t *key, *de, *en;
    };
    for (const Knopf& k : {Knopf{u"szene", u"je Szene", u"per scene"}, Knopf{u"cue", u"je Cue", u"per cue"}}) {
        const QString key = QString::fromUtf16(k.key);
        auto* s = new GewerkSegment(true, schalter);
        s->setObjectName(QStringLiteral("mikro-je-") + key);
        s->setFarbe(farbe);
        QFont f = s->font();
        f.setPixelSize(11);
        s->setFont(f);
        s->setLabel(l.waehle(QString::fromUtf16(k.de), QString::fromUtf16(k.en)));
        s->setGewaehlt(key == plan);
        // The key is copied into the lambda because the loop's variables are gone by the time of a
        // tap.
        s->setTap([this, key] { waehlen(key); });
        sl->addWidget(s);
    }

    QWidget* neu = nullptr;
    if (plan == u"cue") {
        auto* c = new _MikroCueView(state_, schalter, this);
        c->zeigen(*p, ablauf);
        neu = c;
    } else {
        auto* s = new _MikroSzenenView(state_, schalter, this);
        s->zeigen(*p);
        neu = s;
    }
    // The next run compares this property; without it each state change would replace the view
    // instead of updating it.
    neu->setProperty("plan", plan);
    layout_->addWidget(neu);
    neu->show();
    inhalt_ = neu;
}

// ---- The page ----------------------------------------------------------------------------

_TonView::_TonView(AppState& state, AnsichtWert* tab, QWidget* parent)
    : ReiterSeite(
          QStringLiteral("audio"), tab, QStringLiteral("mikrofone"),
          {{QStringLiteral("mikrofone"), QStringLiteral("Mikrofone"), QStringLiteral("Microphones"),
            QStringLiteral("listeMikrofone"), {}},
           {QStringLiteral("szenen"), QStringLiteral("Szenenplan"), QStringLiteral("Scene plan"),
            QStringLiteral("listeMikroSzenen"), QStringLiteral("mikroSzenen")},
           {QStringLiteral("inputliste"), QStringLiteral("Inputliste"), QStringLiteral("Input list"),
            QStringLiteral("listeInputliste"), QStringLiteral("inputliste")},
           {QStringLiteral("stageplot"), QStringLiteral("Stageplot"), QStringLiteral("Stage plot"),
            QStringLiteral("listeStageplot"), QStringLiteral("stageplot")}},
          tonAnsichtFuer,
          [&state](const QString& ansicht, ReiterSeite& seite) -> QWidget* {
              // Leaving a tab discards its view, and with it the scene plan's choice.
              if (ansicht == u"szenen") return new _MikroPlanView(state, &seite);
              if (ansicht == u"inputliste") return new _InputView(state, &seite);
              if (ansicht == u"stageplot")
                  return new _StageplotView(state, [t = QPointer<AnsichtWert>(&seite.tab())] {
                      // Switching goes through the tab value, whose change signal makes the page
                      // swap the stage plot for the input list. The QPointer covers a value object
                      // that has been deleted before the call.
                      if (t) t->setWert(QStringLiteral("inputliste"));
                  }, &seite);
              return new _MikrofonView(state, &seite);
          },
          parent) {
    // The base constructor has already built the first view at this point, so the builder above
    // can rely on ReiterSeite but not on anything set up here.
    setObjectName(QStringLiteral("ton-seite"));
}

}  // namespace kulisso
