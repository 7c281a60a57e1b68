#include "screens/planer/planer_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/produktion_suche.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_reiter.h"
#include "screens/planer/planer_top_bar.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "utils/ansicht/in_sicht.h"
#include "utils/host/zustellen.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/dialoge/leer_zustand.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kulisso {

namespace {

constexpr int kAddHoehe = 40;
constexpr int kHinweisHoehe = 60;

bool haeltFokus(QWidget* w) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

QString listenStatusStil(const QString& status) {
    if (status == QLatin1String("draft")) return QStringLiteral("#0C447C");
    if (status == QLatin1String("fix")) return QStringLiteral("#27500A");
    if (status == QLatin1String("final")) return QStringLiteral("#085041");
    return QStringLiteral("#633806");
}
QString listenStatusPunkt(const QString& status) {
    if (status == QLatin1String("draft")) return QStringLiteral("#B5D4F4");
    if (status == QLatin1String("fix")) return QStringLiteral("#C0DD97");
    if (status == QLatin1String("final")) return QStringLiteral("#9FE1CB");
    return QStringLiteral("#FAC775");
}

// Colours through the palette: style sheets would make every child of a long list
// pay for the style sheet machinery.
void planerTextFarbe(QWidget* w, const QColor& farbe) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, farbe);
    pal.setColor(QPalette::ButtonText, farbe);
    pal.setColor(QPalette::Text, farbe);
    w->setPalette(pal);
}

}  // namespace

// ---- PlanerListe

PlanerListe::PlanerListe(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("planer-liste"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    // An opened card makes the list taller than the window: its bar comes in, the
    // whole height of the list.
    bandLeisteStilen(verticalScrollBar());
    add_ = new QPushButton(viewport());
    add_->setObjectName(QStringLiteral("cue-hinzufuegen"));
    add_->setIcon(alsQIcon(ic::add, AppTheme::aktuell().textLeise, 18));
    add_->setFocusPolicy(Qt::NoFocus);
    add_->setCursor(Qt::PointingHandCursor);
    add_->setFlat(true);
    planerTextFarbe(add_, AppTheme::aktuell().textLeise);
    hinweis_ = new QLabel(viewport());
    hinweis_->setObjectName(QStringLiteral("planer-leer-hinweis"));
    hinweis_->setAlignment(Qt::AlignCenter);
    hinweis_->setWordWrap(true);
    planerTextFarbe(hinweis_, AppTheme::aktuell().textLeise);
    blatt_ = &blattWaehlen(QString());
}

PlanerListe::Blatt& PlanerListe::blattWaehlen(const QString& name) {
    Blatt& b = blaetter_[name];
    if (!b.flaeche) {
        b.flaeche = new QWidget(viewport());
        b.flaeche->setObjectName(QStringLiteral("planer-blatt"));
        b.flaeche->setGeometry(viewport()->rect());
        // The add row and the hint lie over every sheet.
        add_->raise();
        hinweis_->raise();
    }
    return b;
}

void PlanerListe::setzen(const QStringList& ids) { setzen(ids, blattName_, QString(), {}); }

void PlanerListe::setzen(const QStringList& ids, const QString& blatt, const QString& stand, const QSet<QString>& dazu) {
    const bool wechsel = blatt != blattName_;
    if (wechsel) {
        blatt_->wert = verticalScrollBar()->value();
        blatt_->flaeche->hide();
        blatt_ = &blattWaehlen(blatt);
        blattName_ = blatt;
        wertNeu_ = blatt_->wert;
        if (blatt_->flaeche->geometry() != viewport()->rect()) blatt_->flaeche->setGeometry(viewport()->rect());
        blatt_->flaeche->show();
    }
    ids_ = ids;
    QHash<QString, PlanerCueCard*>& karten = blatt_->karten;
    // Cards of ids that are gone go; a card the user is typing in stays until then.
    for (auto it = karten.begin(); it != karten.end();) {
        if (!ids_.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = karten.erase(it);
        } else {
            ++it;
        }
    }
    // A sheet that comes back to what it showed when it was hidden: only the cards
    // whose opening or selection may have moved meanwhile.
    const bool wieZuvor = wechsel && !stand.isEmpty() && stand == blatt_->stand;
    blatt_->stand = stand;
    if (auffrischen)
        for (PlanerCueCard* k : std::as_const(karten))
            if (!wieZuvor || k->koerper() || k->gewaehlt() || dazu.contains(k->cueId())) auffrischen(k);
    anordnen();
}

void PlanerListe::auffrischenFuer(const QSet<QString>& ids) {
    // The list's places follow the cards' heights only: a refresh that leaves every
    // height as it was (a keystroke in an open card) leaves the list as it is.
    bool hoeher = false;
    for (const QString& id : ids)
        if (PlanerCueCard* k = blatt_->karten.value(id); k && auffrischen) {
            const int vorher = k->height();
            auffrischen(k);
            hoeher = hoeher || k->height() != vorher;
        }
    if (hoeher) anordnen();
}

void PlanerListe::anordnen() {
    if (ordnet_) return;
    ordnet_ = true;
    const int breite = viewport()->width() - 2 * kRand;
    const int sicht = viewport()->height();
    QHash<QString, PlanerCueCard*>& karten_ = blatt_->karten;
    if (blatt_->flaeche->geometry() != viewport()->rect()) blatt_->flaeche->setGeometry(viewport()->rect());
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        int gesamt = kRand;
        QList<int> oben;
        oben.reserve(ids_.size());
        for (const QString& id : std::as_const(ids_)) {
            oben.append(gesamt);
            PlanerCueCard* k = karten_.value(id);
            gesamt += (k ? k->hoehe() : PlanerCueCard::kKopfHoehe + 2) + kAbstand;
        }
        const int addOben = gesamt;
        gesamt += kAddHoehe + (ids_.isEmpty() ? kHinweisHoehe : 0) + kRand;
        QScrollBar* leiste = verticalScrollBar();
        leiste->setPageStep(sicht);
        leiste->setRange(0, std::max(0, gesamt - sicht));
        if (wertNeu_) leiste->setValue(*std::exchange(wertNeu_, std::nullopt));
        const int v = leiste->value();
        const int von = v - sicht / 2;
        const int bis = v + sicht + sicht / 2;
        // Cards go only well beyond where they are made: a card that opens pushes
        // the cards below it down by its body, and they come back when it closes.
        const int wegVon = v - 2 * sicht;
        const int wegBis = v + 3 * sicht;
        bool geaendert = false;
        for (int i = 0; i < ids_.size(); ++i) {
            const QString& id = ids_.at(i);
            PlanerCueCard* k = karten_.value(id);
            const int h = k ? k->hoehe() : PlanerCueCard::kKopfHoehe + 2;
            const bool nah = oben.at(i) + h >= von && oben.at(i) <= bis;
            if (nah && !k && erzeugen) {
                k = erzeugen(id, blatt_->flaeche);
                karten_.insert(id, k);
                if (auffrischen) auffrischen(k);
                k->show();
                if (k->hoehe() != h) geaendert = true;
            } else if (k && (oben.at(i) + h < wegVon || oben.at(i) > wegBis) && !haeltFokus(k)) {
                // Far away from the visible part: only the cards near it exist.
                karten_.remove(id);
                k->hide();
                k->deleteLater();
                continue;
            }
            if (k) k->setGeometry(kRand, oben.at(i) - v, breite, k->hoehe());
        }
        add_->setGeometry(kRand, addOben - v, breite, kAddHoehe);
        hinweis_->setGeometry(kRand, addOben + kAddHoehe - v, breite, kHinweisHoehe);
        hinweis_->setVisible(ids_.isEmpty());
        if (!geaendert) break;
    }
    ordnet_ = false;
    // The scroll area shows or hides its bar for a new range only on a queued call, and
    // on a busy loop the window may be painted before it: every card at the old width,
    // and again at the new one. The bar follows the range here at once instead; the
    // narrower or wider viewport comes back through the resize.
    QScrollBar* leiste = verticalScrollBar();
    if (isVisible() && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
        (leiste->maximum() > leiste->minimum()) != leiste->isVisibleTo(this)) {
        QEvent anfrage(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &anfrage);
    }
}

void PlanerListe::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    anordnen();
}

void PlanerListe::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::StyleChange) bandLeisteStilen(verticalScrollBar());
}

bool PlanerListe::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) anordnen();
    return QAbstractScrollArea::viewportEvent(e);
}

void PlanerListe::keyPressEvent(QKeyEvent* e) {
    if (taste && taste(e)) return;
    // The arrow keys move the selection only, never the list.
    e->ignore();
}

// ---- PlanerScreen

PlanerScreen::PlanerScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("planer-screen"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The empty state is made when first needed (see `leerZeigen`): a planner with a
    // scene never shows it.
    nichtGefunden_ = new QLabel(this);
    nichtGefunden_->setObjectName(QStringLiteral("planer-nicht-gefunden"));
    nichtGefunden_->setAlignment(Qt::AlignCenter);
    planerTextFarbe(nichtGefunden_, AppTheme::aktuell().textLeise);
    spalte->addWidget(nichtGefunden_);
    inhalt_ = new QWidget(this);
    auto* is = new QVBoxLayout(inhalt_);
    is->setContentsMargins(0, 0, 0, 0);
    is->setSpacing(0);
    topBar_ = new SceneTopBar(state_, inhalt_);
    is->addWidget(topBar_);
    reiter_ = new ReiterManager(state_, inhalt_);
    is->addWidget(reiter_);

    batch_ = new QWidget(inhalt_);
    batch_->setObjectName(QStringLiteral("planer-batch"));
    batch_->setAutoFillBackground(true);
    {
        QPalette pal = batch_->palette();
        pal.setColor(QPalette::Window, zwischen(AppTheme::aktuell().hintergrund, farben::akzent, 0.1));
        batch_->setPalette(pal);
    }
    auto* bz = new QHBoxLayout(batch_);
    bz->setContentsMargins(14, 4, 8, 4);
    batchZahl_ = new QLabel(batch_);
    batchZahl_->setObjectName(QStringLiteral("planer-batch-zahl"));
    planerTextFarbe(batchZahl_, farben::akzent);
    QFont zf = batchZahl_->font();
    zf.setWeight(QFont::DemiBold);
    batchZahl_->setFont(zf);
    bz->addWidget(batchZahl_);
    auto batchKnopf = [this](const QString& name, Icon icon, bool gefahr) {
        const QColor f = gefahr ? AppTheme::aktuell().gefahr : farben::akzent;
        auto* b = new QPushButton(alsQIcon(icon, f, 16), QString(), batch_);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        planerTextFarbe(b, f);
        return b;
    };
    batchStatus_ = batchKnopf(QStringLiteral("planer-batch-status"), ic::flag, false);
    connect(batchStatus_, &QPushButton::clicked, this, [this] { _showBatchStatusPicker(); });
    bz->addWidget(batchStatus_);
    batchLoeschen_ = batchKnopf(QStringLiteral("planer-batch-loeschen"), ic::delete_outline, true);
    connect(batchLoeschen_, &QPushButton::clicked, this, [this] { _showBatchDeleteDialog(); });
    bz->addWidget(batchLoeschen_);
    bz->addStretch();
    batchWeg_ = new QToolButton(batch_);
    batchWeg_->setObjectName(QStringLiteral("planer-batch-abwaehlen"));
    batchWeg_->setAutoRaise(true);
    batchWeg_->setIcon(alsQIcon(ic::close, farben::akzent, 18));
    connect(batchWeg_, &QToolButton::clicked, this, [this] { _clearSelection(); });
    bz->addWidget(batchWeg_);
    is->addWidget(batch_);

    liste_ = new PlanerListe(inhalt_);
    liste_->erzeugen = [this](const QString& id, QWidget* parent) {
        auto* k = new PlanerCueCard(state_, szeneId(), id, parent);
        k->onToggle = [this, id] { _toggleSelect(id, int(shown_.indexOf(id))); };
        k->onLongPress = [this, id] {
            _selectMode = true;
            _toggleSelect(id, int(shown_.indexOf(id)));
        };
        connect(k, &PlanerCueCard::hoeheGeaendert, liste_, [this] { liste_->anordnen(); });
        return k;
    };
    liste_->auffrischen = [this](PlanerCueCard* k) { k->zeigen(_selectedIds.contains(k->cueId()), _selectMode); };
    liste_->taste = [this](QKeyEvent* e) { return _onListKey(e); };
    connect(liste_->addKnopf(), &QPushButton::clicked, this, [this] {
        const QString id = szeneId();
        if (id.isEmpty()) return;
        const QString neu = state_.addCue(id);
        if (!neu.isEmpty()) _titelFokussieren(neu);
    });
    is->addWidget(liste_, 1);
    spalte->addWidget(inhalt_, 1);
    // Surtitles and rehearsal notes are not shown here.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Notizen | Aenderung::Reiter));
}

QString PlanerScreen::szeneId() const { return state_.currentSceneId.value_or(QString()); }

bool PlanerScreen::_teilweiseAufbauen() {
    const Aenderung& a = aenderung();
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString fuer = state_.currentSceneId.value_or(QString()) + u'|' + state_.activeGewerk + u'|' +
                         l.waehle(QStringLiteral("de"), QStringLiteral("en"));
    if (a.alles() || fuer != gebautFuer_ || gebautFuer_.isEmpty()) return false;
    const QString offen = state_.currentCueId.value_or(QString());
    if (a.nur(Aenderung::Cues) && !a.ganz(Aenderung::Cues)) {
        // Fields of some cues: neither the order nor the count moved.
        liste_->auffrischenFuer(a.ids(Aenderung::Cues));
        return true;
    }
    if (a.nur(Aenderung::Auswahl | Aenderung::Reiter | Aenderung::Zustand)) {
        // Another card opened or closed, another tab: the cards of the two open cues.
        liste_->auffrischenFuer({gebautOffen_, offen});
        gebautOffen_ = offen;
        _maybeCenterPendingCue(shown_);
        return true;
    }
    return false;
}

void PlanerScreen::leerMachen() {
    if (leer_) return;
    // Both labels exist only when made with a text; the build sets the real ones.
    leer_ = new EmptyState(ic::view_agenda, QStringLiteral(" "), QStringLiteral(" "), nullptr, this);
    leer_->setObjectName(QStringLiteral("planer-leer"));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, leer_);
}

void PlanerScreen::showEvent(QShowEvent* e) {
    StandAnsicht::showEvent(e);
    vorwaermenPlanen();
}

void PlanerScreen::hideEvent(QHideEvent* e) {
    StandAnsicht::hideEvent(e);
    // The moment counts from the latest showing: a timer left running would fire a
    // moment after the screen comes back, in the middle of the tab's fade.
    if (vorwaermUhr_) vorwaermUhr_->stop();
}

void PlanerScreen::vorwaermenPlanen() {
    if (!vorwaermen_ || vorgewaermt_) return;
    if (!vorwaermUhr_) {
        vorwaermUhr_ = new QTimer(this);
        vorwaermUhr_->setSingleShot(true);
        vorwaermUhr_->setInterval(kVorwaermenMs);
        connect(vorwaermUhr_, &QTimer::timeout, this, [this] { vorwaermenJetzt(); });
    }
    vorwaermUhr_->start();
}

void PlanerScreen::vorwaermenJetzt() {
    if (vorgewaermt_ || !isVisible()) return;
    // Not while the user is in the middle of something: later, when left alone.
    if (QApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget()) {
        vorwaermenPlanen();
        return;
    }
    for (const QString& id : liste_->ids()) {
        PlanerCueCard* k = liste_->karte(id);
        if (!k || !k->isVisible() || k->koerper()) continue;
        k->koerperVorwaermen();
        vorgewaermt_ = true;
        return;
    }
    // No card in view yet: with the next showing.
}

void PlanerScreen::aufbauen() {
    if (_teilweiseAufbauen()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    gebautFuer_ = state_.currentSceneId.value_or(QString()) + u'|' + state_.activeGewerk + u'|' +
                  l.waehle(QStringLiteral("de"), QStringLiteral("en"));
    gebautOffen_ = state_.currentCueId.value_or(QString());
    Production* p = state_.currentProduction();
    const auto platzhalter = [&](int art) {
        if (art == 0) leerMachen();
        if (leer_) leer_->setVisible(art == 0);
        nichtGefunden_->setVisible(art == 1);
        inhalt_->setVisible(art == 2);
        if (art != 2) topBar_->vergessen();
    };
    if (!p || !state_.currentSceneId) {
        const bool keine = !p || p->scenes.isEmpty();
        leerMachen();
        leer_->titelLabel()->setText(keine ? l.waehle(QStringLiteral("Noch keine Szenen"), QStringLiteral("No scenes yet"))
                                           : l.waehle(QStringLiteral("Szene wählen oder anlegen"),
                                                      QStringLiteral("Choose or create a scene")));
        leer_->textLabel()->setText(
            keine ? l.waehle(QStringLiteral("Links unten in der Seitenleiste auf „Szene“ klicken."),
                             QStringLiteral("Click “Scene” at the bottom of the sidebar on the left."))
                  : l.waehle(QStringLiteral("Links in der Seitenleiste eine Szene anklicken."),
                             QStringLiteral("Click a scene in the sidebar on the left.")));
        platzhalter(0);
        liste_->setzen({});
        return;
    }
    Scene* s = szeneMitId(p, *state_.currentSceneId);
    if (!s) {
        nichtGefunden_->setText(l.waehle(QStringLiteral("Szene nicht gefunden"), QStringLiteral("Scene not found")));
        platzhalter(1);
        liste_->setzen({});
        return;
    }
    platzhalter(2);
    // Sorting by number is the dearest step of a build on a long scene; the order is
    // taken again only when the department's cues or their numbers changed.
    // Shared copies of the strings, not one joined text: nothing is copied per cue.
    QStringList stand;
    stand.reserve(2 + 2 * s->cues.size());
    stand << s->id << state_.activeGewerk;
    for (const Cue& c : s->cues)
        if (c.gewerk == state_.activeGewerk) stand << c.id << c.num;
    if (stand != ordnungStand_) {
        ordnungStand_ = stand;
        ordnung_.clear();
        for (const Cue* c : state_.gewerkCues(*s)) ordnung_ << c->id;
    }
    const QStringList ids = ordnung_;
    // A card of another scene with the same cue id cannot exist: cue ids are unique.
    shown_ = ids;
    _selectedIds.removeIf([&](const QString& id) { return !ids.contains(id); });
    _maybeCenterPendingCue(ids);
    topBar_->zeigen(s->id, int(ids.size()));
    reiter_->zeigen();
    const bool batchDa = _selectMode && !_selectedIds.isEmpty();
    batch_->setVisible(batchDa);
    batchZahl_->setText(QString::number(_selectedIds.size()) +
                        l.waehle(QStringLiteral(" ausgewählt"), QStringLiteral(" selected")));
    batchStatus_->setText(QStringLiteral("Status"));
    batchLoeschen_->setText(l.waehle(QStringLiteral("Löschen"), QStringLiteral("Delete")));
    batchWeg_->setToolTip(l.waehle(QStringLiteral("Abwählen"), QStringLiteral("Deselect")));
    liste_->addKnopf()->setText(l.waehle(QStringLiteral("Cue hinzufügen"), QStringLiteral("Add cue")));
    liste_->hinweis()->setText(
        l.waehle(QStringLiteral("In dieser Szene gibt es für das gewählte Gewerk noch keine Cues. Auf „Cue hinzufügen“ klicken."),
                 QStringLiteral("This scene has no cues for the selected department yet. Click “Add cue”.")));
    // Cards made for an earlier scene belong to another scene id; the ids differ, so
    // they are dropped by the reconciliation. Each department keeps its cards: a switch
    // back shows them where the user left them.
    QSet<QString> dazu(_selectedIds.begin(), _selectedIds.end());
    dazu.insert(gebautOffen_);
    liste_->setzen(ids, state_.activeGewerk,
                   QString::number(state_.datenStand()) + u'|' + l.waehle(QStringLiteral("de"), QStringLiteral("en")) +
                       (_selectMode ? QStringLiteral("|w") : QString()),
                   dazu);
}

void PlanerScreen::_maybeCenterPendingCue(const QStringList& shown) {
    if (!state_.planerFokusCueId || state_.planerFokusCueId->isEmpty()) return;
    const QString ziel = *state_.planerFokusCueId;
    if (!shown.contains(ziel)) return;
    state_.planerFokusCueId.reset();
    QPointer<PlanerScreen> selbst(this);
    QTimer::singleShot(0, this, [selbst, ziel, shown] {
        if (!selbst || !selbst->isVisible()) return;
        PlanerListe* l = selbst->liste_;
        inSichtRollen(
            [l, shown, ziel] {
                return richtungZu(shown, ziel, [l](const QString& id) { return l->karte(id) != nullptr; });
            },
            l, [l, ziel]() -> QWidget* { return l->karte(ziel); }, 0.0);
    });
}

void PlanerScreen::_titelFokussieren(const QString& cueId) {
    // What is typed right after adding a cue is its title: the new card comes into view
    // (it may lie below the visible part) and its title field takes the focus.
    QPointer<PlanerScreen> selbst(this);
    QTimer::singleShot(0, this, [selbst, cueId] {
        if (!selbst || !selbst->isVisible()) return;
        PlanerListe* l = selbst->liste_;
        const QStringList shown = selbst->shown_;
        const QFuture<void> fertig = inSichtRollen(
            [l, shown, cueId] {
                return richtungZu(shown, cueId, [l](const QString& id) { return l->karte(id) != nullptr; });
            },
            l, [l, cueId]() -> QWidget* { return l->karte(cueId); });
        zustellen(fertig, selbst.data(), [selbst, cueId] {
            PlanerCueCard* k = selbst ? selbst->liste_->karte(cueId) : nullptr;
            if (k && k->isVisible()) k->titelFeld()->setFocus(Qt::OtherFocusReason);
        });
    });
}

void PlanerScreen::_toggleSelect(const QString& cueId, int index) {
    if (_selectedIds.contains(cueId)) {
        _selectedIds.removeOne(cueId);
        if (_selectedIds.isEmpty()) _selectMode = false;
    } else {
        _selectedIds.append(cueId);
    }
    _cursorIndex = index;
    liste_->setFocus(Qt::OtherFocusReason);
    neuAufbauen();
}

void PlanerScreen::_clearSelection() {
    _selectedIds.clear();
    _selectMode = false;
    neuAufbauen();
}

bool PlanerScreen::_onListKey(QKeyEvent* e) {
    if (e->type() != QEvent::KeyPress || shown_.isEmpty()) return false;
    if (e->key() == Qt::Key_Escape) {
        _clearSelection();
        return true;
    }
    if (e->key() != Qt::Key_Down && e->key() != Qt::Key_Up) return false;
    const int n = int(shown_.size());
    const int neu = std::clamp(_cursorIndex + (e->key() == Qt::Key_Down ? 1 : -1), 0, n - 1);
    _selectMode = true;
    if (e->modifiers() & Qt::ShiftModifier) {
        if (_selectedIds.isEmpty() && _cursorIndex >= 0 && _cursorIndex < n) _selectedIds.append(shown_.at(_cursorIndex));
        if (!_selectedIds.contains(shown_.at(neu))) _selectedIds.append(shown_.at(neu));
    } else {
        _selectedIds = {shown_.at(neu)};
    }
    _cursorIndex = neu;
    neuAufbauen();
    return true;
}

void PlanerScreen::_showBatchStatusPicker() {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* d = new AppDialog(this, l.waehle(QStringLiteral("Status setzen"), QStringLiteral("Set status")), {}, ic::flag,
                            std::nullopt, inhalt, {}, 300);
    d->setObjectName(QStringLiteral("planer-status-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& st : {QStringLiteral("idee"), QStringLiteral("draft"), QStringLiteral("fix"), QStringLiteral("final")}) {
        auto* b = new QPushButton(QStringLiteral("●  ") + st, inhalt);
        b->setObjectName(QStringLiteral("planer-status-") + st);
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;text-align:left;padding:6px;border:none}"
                                        "QPushButton:hover{background:%2}")
                             .arg(listenStatusStil(st), listenStatusPunkt(st)));
        connect(b, &QPushButton::clicked, d, [this, d, st] {
            d->accept();
            _batchSetStatus(st);
        });
        spalte->addWidget(b);
    }
    d->open();
}

void PlanerScreen::_batchSetStatus(const QString& status) {
    const QString sid = szeneId();
    const QStringList ids = _selectedIds;
    for (const QString& id : ids) {
        CueAenderung a;
        a.status = status;
        state_.updateCue(sid, id, a);
    }
    _clearSelection();
}

void PlanerScreen::_showBatchDeleteDialog() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const int n = int(_selectedIds.size());
    const QString titel =
        l.anzahl(n, QStringLiteral("%1 Cue löschen"), QStringLiteral("%1 Cues löschen"), QStringLiteral("Delete %1 cue"),
                 QStringLiteral("Delete %1 cues"));
    const QString text = l.anzahl(n, QStringLiteral("%1 ausgewählter Cue wird gelöscht."),
                                  QStringLiteral("%1 ausgewählte Cues werden gelöscht."),
                                  QStringLiteral("%1 selected cue will be deleted."),
                                  QStringLiteral("%1 selected cues will be deleted.")) +
                         rueckgaengigSatz(l);
    QPointer<PlanerScreen> selbst(this);
    QDialog* d = showConfirmDeleteDialog(
        this, ic::delete_sweep, text,
        [selbst] {
            if (!selbst) return;
            AppState& s = selbst->state_;
            const QString sid = selbst->szeneId();
            const QStringList ids = selbst->_selectedIds;
            const auto alle = [&] {
                for (const QString& id : ids) s.deleteCue(sid, id);
            };
            std::optional<UndoZiel> ziel;
            // A refused batch must leave the undo history as it was: only a batch that
            // may write gets its own way back.
            if (s._darfSchreiben()) ziel = loeschenMitRueckweg(s, alle);
            else alle();
            int geloescht = 0;
            for (const QString& id : ids)
                if (!s.findCue(id)) ++geloescht;
            selbst->_clearSelection();
            if (!ziel || geloescht == 0 || !selbst->isVisible()) return;
            showUndoSnack(selbst, AppLocalizations::anzahlIn(geloescht, QStringLiteral("Cue"), QStringLiteral("%1 Cues")), *ziel);
        },
        titel);
    if (d) d->setObjectName(QStringLiteral("planer-batch-loeschen-dialog"));
}

}  // namespace kulisso
