/*
 * Shows the current production under a head bar as one of three stacked bodies: an empty notice, a
 * dashboard of cards or a timeline. The constructor makes the widgets once, mostly without text,
 * and aufbauen then fills them from the app state, the view index and the chosen languages and
 * colours. Changes pass two early checks there before any figures are worked out again. Signatures
 * per card and fingerprints per cue are the memory that lets later runs skip work, so they must
 * stay in step with what the cards display.
 */
#include "screens/uebersicht/overview_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/uebersicht/uebersicht_teile.h"
#include "utils/cues/filters.h"
#include "utils/termine/termine.h"
#include "utils/uebersicht/uebersicht.h"
#include "views/stil/icon_kachel.h"
#include "views/dialoge/leer_zustand.h"
#include "views/stil/punkte.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

// The head bar: a line with a rule at its foot.
class UeKopfLeiste : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The theme is read at each paint, so a change of theme needs no more than a repaint here.
        const Theme& t = AppTheme::aktuell();
        p.fillRect(rect(), t.karte);
        p.fillRect(QRect(0, height() - 1, width(), 1), t.linie);
    }
};

// A fixed 9 by 22 box with a one pixel line at x = 4, which leaves four clear pixels on either
// side.
class UeTrenner : public QWidget {
public:
    explicit UeTrenner(QWidget* parent) : QWidget(parent) { setFixedSize(9, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(4, 0, 1, height()), AppTheme::aktuell().linie);
    }
};

}  // namespace

// The order matters at the end: the first fill writes to the labels, cards and bodies made here,
// so it runs after the last of them exists.
OverviewScreen::OverviewScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("overview-screen"));
    auto* sp = new QVBoxLayout(this);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->setSpacing(0);

    // ---- Head bar
    auto* zeile = new UeKopfLeiste;
    zeile->setObjectName(QStringLiteral("uebersicht-kopf"));
    auto* zl = new QHBoxLayout(zeile);
    zl->setContentsMargins(16, 8, 16, 8);
    zl->setSpacing(8);
    auto* kachel = new IconKachel(ic::grid_view, 28, 8, 17, zeile);
    kachel->setFarbe(farben::akzent, 0.15);
    zl->addWidget(kachel);
    titel_ = ueLabel(QString(), 15, AppTheme::aktuell().text, true, zeile);
    zl->addWidget(titel_);
    zl->addSpacing(8);
    kacheln_ = new UeSichtKnopf(ic::grid_view, zeile);
    kacheln_->setObjectName(QStringLiteral("uebersicht-kacheln"));
    // The index is 0 for the dashboard and 1 for the timeline; aufbauen and kopfAufbauen test the
    // same numbers.
    kacheln_->setTap([this] { _viewToggle(0); });
    zl->addWidget(kacheln_);
    zeitachse_ = new UeSichtKnopf(ic::view_agenda, zeile);
    zeitachse_->setObjectName(QStringLiteral("uebersicht-zeitachse"));
    zeitachse_->setTap([this] { _viewToggle(1); });
    // The anchor is shared by name and holds this button until the destructor releases it.
    tourAnchor(QStringLiteral("timelineToggle"))->anheften(zeitachse_);
    zl->addWidget(zeitachse_);
    // The department filter concerns the timeline alone. It starts hidden, and kopfAufbauen shows
    // it when the view index is 1.
    gewerkTeil_ = new QWidget(zeile);
    auto* gl = new QHBoxLayout(gewerkTeil_);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(6);
    gl->addWidget(new UeTrenner(gewerkTeil_));
    gewerkLabel_ = ueLabel(QString(), 12, AppTheme::aktuell().textLeise, false, gewerkTeil_);
    gl->addWidget(gewerkLabel_);
    gewerkKnopf_ = new UeGewerkKnopf(gewerkTeil_);
    gewerkKnopf_->setObjectName(QStringLiteral("timeline-gewerk"));
    // The menu stays empty until _tlGewerkMenu first runs, which happens before the hidden filter
    // button can be clicked.
    gewerkMenue_ = new QMenu(this);
    gewerkMenue_->setObjectName(QStringLiteral("timeline-gewerk-menue"));
    // The point (0, height) is the button's lower left corner, mapped to the screen because popup
    // expects global coordinates.
    gewerkKnopf_->setTap([this] { gewerkMenue_->popup(gewerkKnopf_->mapToGlobal(QPoint(0, gewerkKnopf_->height()))); });
    gl->addWidget(gewerkKnopf_);
    gewerkTeil_->hide();
    zl->addWidget(gewerkTeil_);
    zl->addStretch(1);
    pille_ = new UePille(zeile);
    pille_->setObjectName(QStringLiteral("uebersicht-pille"));
    zl->addWidget(pille_);
    // The bar is wrapped here, so hiding kopf_ in the empty case takes the whole head away.
    kopf_ = new ScrollendeLeiste(zeile, this);
    sp->addWidget(kopf_);

    // ---- Bodies: empty state, dashboard, timeline
    koerper_ = new QStackedWidget(this);
    sp->addWidget(koerper_, 1);
    // The single spaces hold the place of texts that aufbauen sets in the current language before
    // it brings this body to the front.
    leer_ = new EmptyState(ic::theater_comedy, QStringLiteral(" "), QStringLiteral(" "));
    koerper_->addWidget(leer_);
    dashboard_ = new QScrollArea;
    dashboard_->setObjectName(QStringLiteral("uebersicht-dashboard"));
    // Lets the page follow the width of the viewport; without it the cards would keep the page's
    // own size.
    dashboard_->setWidgetResizable(true);
    dashboard_->setFrameShape(QFrame::NoFrame);
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("uebersicht-seite"));
    auto* ds = new QVBoxLayout(seite);
    ds->setContentsMargins(16, 16, 16, 16);
    ds->setSpacing(12);
    // Makes a card without a title and files it in karten_ under its key, where later fills can
    // find it. The card has no parent at first; the layout it is added to hands it to the page
    // once that layout belongs to one.
    const auto karte = [this](const char* key, Icon icon) {
        auto* k = new UeKarte(icon, QString());
        k->setObjectName(QStringLiteral("karte-") + QLatin1String(key));
        karten_.insert(QLatin1String(key), k);
        return k;
    };
    auto* reihe1 = new QHBoxLayout;
    reihe1->setSpacing(12);
    // The row shares its width 2:2:3, so about 200, 200 and 300 of 700 free pixels unless a card
    // needs more. AlignTop keeps a short card at its own height instead of stretching it to the
    // tallest.
    reihe1->addWidget(karte("termine", ic::event_note), 2, Qt::AlignTop);
    reihe1->addWidget(karte("offen", ic::fact_check), 2, Qt::AlignTop);
    reihe1->addWidget(karte("fortschritt", ic::equalizer), 3, Qt::AlignTop);
    ds->addLayout(reihe1);
    auto* reihe2 = new QHBoxLayout;
    reihe2->setSpacing(12);
    auto* links2 = new QWidget;
    auto* l2 = new QVBoxLayout(links2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->setSpacing(12);
    l2->addWidget(karte("status", ic::check_circle));
    l2->addWidget(karte("showcontrol", ic::cable));
    l2->addStretch(1);
    reihe2->addWidget(links2, 3);
    reihe2->addWidget(karte("schnell", ic::summarize), 2, Qt::AlignTop);
    ds->addLayout(reihe2);
    auto* reihe3 = new QHBoxLayout;
    reihe3->setSpacing(12);
    reihe3->addWidget(karte("szenen", ic::theater_comedy), 3, Qt::AlignTop);
    filterTagSpalte_ = new QWidget;
    auto* l3 = new QVBoxLayout(filterTagSpalte_);
    l3->setContentsMargins(0, 0, 0, 0);
    l3->setSpacing(12);
    l3->addWidget(karte("filter", ic::palette));
    l3->addWidget(karte("tags", ic::local_offer));
    UeKarte* sicherheit = karte("sicherheit", ic::shield);
    // Replaces the object name "karte-sicherheit" given by the helper; the key in karten_ is still
    // "sicherheit".
    sicherheit->setObjectName(QStringLiteral("sicherheit-karte"));
    l3->addWidget(sicherheit);
    l3->addStretch(1);
    reihe3->addWidget(filterTagSpalte_, 2);
    ds->addLayout(reihe3);
    ds->addStretch(1);
    dashboard_->setWidget(seite);
    koerper_->addWidget(dashboard_);

    tlSeite_ = new QWidget;
    auto* ts = new QVBoxLayout(tlSeite_);
    ts->setContentsMargins(0, 0, 0, 0);
    tlLeer_ = new EmptyState(ic::view_agenda, QStringLiteral(" "), QStringLiteral(" "));
    ts->addWidget(tlLeer_);
    // The list gets two callbacks: this one makes a blank row, the next fills a row for an entry.
    // A row must therefore carry nothing that its fill does not set.
    timeline_ = new SichtListe([](const SichtListe::Eintrag&) -> QWidget* { return new TlZeile; },
                               [this](QWidget* w, const SichtListe::Eintrag& e) {
                                   // The cast holds because the callback above makes no other kind
                                   // of widget. The entry carries just a number, from which tlBild
                                   // works out the picture of the line.
                                   static_cast<TlZeile*>(w)->setzen(tlBild(e.zahl));
                               },
                               tlSeite_);
    timeline_->setObjectName(QStringLiteral("uebersicht-timeline"));
    timeline_->setRaender(16, 16, 16, 16);
    ts->addWidget(timeline_);
    koerper_->addWidget(tlSeite_);

    // Everything the overview shows but the surtitles; the tab shown is none of its business.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Reiter | Aenderung::Zustand));
    sofortAufbauen();
}

OverviewScreen::~OverviewScreen() {
    // The child widgets are deleted after this body, by the base class, so the button still exists
    // while the anchor lets go of it.
    tourAnchor(QStringLiteral("timelineToggle"))->loesen(zeitachse_);
    ++medienGeneration_;
}

QWidget* OverviewScreen::dashboard() const { return dashboard_; }

// A click on the view already shown ends here and costs no rebuild.
void OverviewScreen::_viewToggle(int index) {
    if (index == _view) return;
    _view = index;
    neuAufbauen();
}

void OverviewScreen::setTlGewerk(const QString& gewerk) {
    if (gewerk == _tlGewerk) return;
    _tlGewerk = gewerk;
    neuAufbauen();
}

// Tells whether a part must be filled again, and stores the new signature at once. A caller that
// gets true has to do the fill, since the same question then answers false: "a" gives true, "a"
// again false, "b" true. Clearing signaturen_ makes every key count as new.
bool OverviewScreen::neuNoetig(const QString& key, const QString& signatur) {
    auto it = signaturen_.find(key);
    if (it != signaturen_.end() && *it == signatur) return false;
    signaturen_.insert(key, signatur);
    return true;
}

// Works from cheap to costly: first the two checks that may end the run, then the record of what
// is being built, then the empty case, the head and one body.
void OverviewScreen::aufbauen() {
    const Aenderung& a = aenderung();
    const Production* p = state_.currentProduction();
    const bool en = AppLocalizations::of(this).istEnglisch();
    // A change of the selection alone (the open scene or cue) shows nowhere here.
    if (a.nur(Aenderung::Auswahl) && gewerkGebaut_ == state_.activeGewerk && produktionGebaut_ == (p ? p->id : QString()) &&
        englischGebaut_ == en)
        return;
    // Fields no card shows (a title edited, a note typed): the figures stay; the
    // timeline shows titles, so its lines in view read their cues again.
    if (nurUngezeigteFelder(a, p)) {
        if (_view != 0) timeline_->zeilenAuffrischen();
        return;
    }
    // Texts in another language, colours of another theme: every card anew.
    if (a.alles() || a.betrifft(Aenderung::Einstellungen) || englischGebaut_ != en || dunkelGebaut_ != AppTheme::dunkel)
        signaturen_.clear();
    // Set after the checks above, which compare against the previous run, and before the empty
    // case, so that an empty screen counts as built too.
    gewerkGebaut_ = state_.activeGewerk;
    produktionGebaut_ = p ? p->id : QString();
    englischGebaut_ = en;
    dunkelGebaut_ = AppTheme::dunkel;

    const AppLocalizations& l = AppLocalizations::of(this);
    if (!p || p->scenes.isEmpty()) {
        kopf_->hide();
        leer_->titelLabel()->setText(l.waehle(QStringLiteral("Noch keine Szenen"), QStringLiteral("No scenes yet")));
        leer_->textLabel()->setText(l.waehle(QStringLiteral("Lege im Cue Planer Szenen an, dann erscheint hier die Übersicht."),
                                             QStringLiteral("Create scenes in the Cue Planner to see the overview.")));
        koerper_->setCurrentWidget(leer_);
        // Moving the number on means that one noted earlier no longer matches.
        ++medienGeneration_;
        return;
    }
    kopf_->show();
    // The list follows the active department and serves both the count in the head and the
    // dashboard. The timeline's own filter, _tlGewerk, is separate from it.
    const QList<UeCue> liste = gewerkCueListe(*p, state_.activeGewerk);
    kopfAufbauen(p, int(liste.size()));
    if (_view != 0) {
        koerper_->setCurrentWidget(tlSeite_);
        _buildTimeline();
        return;
    }
    koerper_->setCurrentWidget(dashboard_);
    _buildDashboard(liste, *p);
    // Taken in full after a dashboard build only. If the timeline has been the sole body so far,
    // there are none, and nurUngezeigteFelder answers false.
    abdrueckeNehmen(*p);
}

// Gathers the cue fields whose change calls for a full build. The title counts just as blank or
// not: "Door" to "Gate" gives equal prints, "" to "Gate" does not. A card that starts to show
// another cue field needs that field here, or edits to it leave the card stale.
OverviewScreen::CueAbdruck OverviewScreen::abdruck(const Cue& c) {
    return {c.gewerk, c.num, c.status, c.filterBrand, c.filterCode, c.title.trimmed().isEmpty(), c.fadeIn, c.fadeOut,
            c.tagValues, c.filters};
}

void OverviewScreen::abdrueckeNehmen(const Production& p) {
    abdruecke_.clear();
    // The address is kept for comparison and not read through; a different production object makes
    // the prints void.
    abdruckVon_ = &p;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) abdruecke_.insert(c.id, abdruck(c));
}

// True when the change touched nothing but cues and their prints are the same as before. Every
// doubtful case returns false, which leads to the full build.
bool OverviewScreen::nurUngezeigteFelder(const Aenderung& a, const Production* p) {
    if (!p || p != abdruckVon_ || !a.nur(Aenderung::Cues) || a.ganz(Aenderung::Cues) || abdruecke_.isEmpty()) return false;
    if (gewerkGebaut_ != state_.activeGewerk || englischGebaut_ != AppLocalizations::of(this).istEnglisch()) return false;
    bool gleich = true;
    for (const QString& id : a.ids(Aenderung::Cues)) {
        const std::optional<CueOrt> ort = state_.findCue(id);
        auto it = abdruecke_.find(id);
        // A deleted cue is not found and a new one has no print yet; both alter the counts.
        if (!ort || !ort->cue || it == abdruecke_.end()) return false;
        CueAbdruck neu = abdruck(*ort->cue);
        // The loop goes on after a difference so that later ids get fresh prints as well. If cues
        // A and B both change status and it stopped at A, a later note on B would still look like
        // a visible change.
        if (neu != *it) {
            gleich = false;
            *it = std::move(neu);
        }
    }
    return gleich;
}

// Needs a production, which aufbauen has checked. The cue count is passed in, while the scenes are
// counted here without a department filter.
void OverviewScreen::kopfAufbauen(const Production* p, int cues) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    titel_->setText(l.waehle(QStringLiteral("Übersicht"), QStringLiteral("Overview")));
    kacheln_->setzen(l.waehle(QStringLiteral("Kacheln"), QStringLiteral("Dashboard")), _view == 0);
    zeitachse_->setzen(l.waehle(QStringLiteral("Zeitachse"), QStringLiteral("Timeline")), _view == 1);
    gewerkTeil_->setVisible(_view == 1);
    if (_view == 1) {
        gewerkLabel_->setText(l.waehle(QStringLiteral("Gewerk:"), QStringLiteral("Department:")));
        gewerkKnopf_->setToolTip(l.waehle(QStringLiteral("Timeline nach Gewerk filtern"), QStringLiteral("Filter timeline by department")));
        // "alle" is no real department, so the button gets no colour for it.
        if (_tlGewerk == u"alle") gewerkKnopf_->setzen(l.waehle(QStringLiteral("Alle"), QStringLiteral("All")), std::nullopt);
        else gewerkKnopf_->setzen(gewerkLabel(l, _tlGewerk), QColor::fromRgba(QRgb(gewerkFarbe(_tlGewerk))));
        _tlGewerkMenu();
    }
    // The cues counted are the active department's, and the pill says so.
    const int szenen = int(p->scenes.size());
    // With one scene and twelve cues the German text begins "1 Szene · 12 Cues", followed by the
    // active department in brackets.
    pille_->setzen(l.anzahl(szenen, QStringLiteral("%1 Szene"), QStringLiteral("%1 Szenen"), QStringLiteral("%1 scene"),
                            QStringLiteral("%1 scenes")) +
                       QStringLiteral(" · ") +
                       l.anzahl(cues, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues"), QStringLiteral("%1 cue"),
                                QStringLiteral("%1 cues")) +
                       QStringLiteral(" (") + gewerkLabel(l, state_.activeGewerk) + u')',
                   mitDeckkraft(t.akzent, 0.12), t.akzent, true);
}

void OverviewScreen::_tlGewerkMenu() {
    // The entries are made once and only named anew: an entry must outlive its own
    // choice, which rebuilds the screen.
    const AppLocalizations& l = AppLocalizations::of(this);
    if (gewerkMenue_->actions().isEmpty()) {
        QAction* alle = gewerkMenue_->addAction(QString());
        // The code is stored as data because the visible text changes with the language; the
        // renaming loop below looks it up.
        alle->setData(QStringLiteral("alle"));
        connect(alle, &QAction::triggered, this, [this] { setTlGewerk(QStringLiteral("alle")); });
        gewerkMenue_->addSeparator();
        for (const QString& g : gewerkCodes()) {
            QAction* a = gewerkMenue_->addAction(punktIcon(QColor::fromRgba(QRgb(gewerkFarbe(g)))), QString());
            a->setData(g);
            // The code is captured by value, as the loop variable is gone by the time the entry is
            // chosen.
            connect(a, &QAction::triggered, this, [this, g] { setTlGewerk(g); });
        }
    }
    for (QAction* a : gewerkMenue_->actions()) {
        // Separators are listed among the actions but carry no code, so there is no name to give
        // them.
        if (a->isSeparator()) continue;
        const QString g = a->data().toString();
        a->setText(g == u"alle" ? l.waehle(QStringLiteral("Alle Gewerke"), QStringLiteral("All departments")) : gewerkLabel(l, g));
    }
}

}  // namespace kulisso
