#include "screens/vorstellung/vorstellung_screen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/berichte/app_state_reports.h"
#include "screens/berichte/show_report_screen.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_pause.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "services/sitzung/sync_service.h"
#include "utils/absturz/absturz_wache.h"
#include "utils/cues/reihenfolge.h"
#include "utils/keymap/keymap.h"
#include "utils/regiebuch/ansage_reihenfolge.h"
#include "utils/regiebuch/regiebuch_liste.h"
#include "utils/vorstellung/auto_pilot.h"
#include "utils/vorstellung/nebenher_laeufe.h"
#include "services/vorstellung/vorstellung_stelle.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/leer_zustand.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

// The MIDI remote's actions and the caller actions they stand for.
std::optional<QString> vsMidiAktion(const QString& text) {
    if (text == u"go") return QStringLiteral("next");
    if (text == u"back") return QStringLiteral("prev");
    if (text == u"pageNext" || text == u"pagePrev") return text;
    return std::nullopt;
}

// Equal texts, decided inline while both share their data (the usual case when the list
// checks its sources against the production after a notification).
inline bool vsGleich(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

inline bool vsGleich(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    if (a.constData() == b.constData()) return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!vsGleich(a[i], b[i])) return false;
    return true;
}

// Every field of the two marks (what `==` compares), the cheap ones first.
bool vsSelbeMarke(const TextbookMarker& a, const TextbookMarker& b) {
    static_assert(sizeof(TextbookMarker) == 256, "TextbookMarker changed: compare its new field here");
    return a.page == b.page && a.x == b.x && a.y == b.y && a.schildDy == b.schildDy && a.alle == b.alle &&
           vsGleich(a.id, b.id) && vsGleich(a.type, b.type) && vsGleich(a.cueId, b.cueId) &&
           vsGleich(a.label, b.label) && vsGleich(a.sceneId, b.sceneId) && vsGleich(a.roleId, b.roleId) &&
           vsGleich(a.linkCueId, b.linkCueId) && vsGleich(a.rollen, b.rollen) && vsGleich(a.notiz, b.notiz);
}

// A mark the call list's rows are made from (`ansageZeilen`): a cue mark of the list
// (page -1) without a script, a cue mark on a page with one.
inline bool vsListenMarke(const TextbookMarker& m, bool mitPdf) {
    return (mitPdf ? m.page >= 0 : m.page == -1) && m.type.size() == 3 && m.type == u"cue";
}

}  // namespace

// ---------------------------------------------------------------- Start and end

VorstellungScreen::VorstellungScreen(AppState& state, QWidget* parent)
    : VorstellungSteuerung(parent),
      state_(state),
      stelle_(std::make_shared<VorstellungStelleSpeicher>()),
      _nieDoppelt(wandJetztUtc),
      _nebenher(std::make_unique<NebenherLaeufe>()) {
    setObjectName(QStringLiteral("vorstellung-screen"));
    setFocusPolicy(Qt::StrongFocus);
    absturzZaehler_ = absturzAmStart_ = AbsturzWache::absturzZaehler();

    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(0, 0, 0, 0);
    spalte_->setSpacing(0);
    kopf_ = new VsKopf(*this);
    spalte_->addWidget(kopf_);
    konsolenLeiste_ = new VsKonsolenLeiste(*this);
    konsolenLeiste_->hide();
    spalte_->addWidget(konsolenLeiste_);
    banner_ = new VsBanner(*this);
    banner_->hide();
    spalte_->addWidget(banner_);
    inhalt_ = new QStackedWidget(this);
    pdfDock_ = new VsUhrDock(*this);
    zuspiele_ = new VsZuspiele(*this);
    VorstellungPdfAnbindung a;
    a.go = [this] { goNext(); };
    a.zurueck = [this] { performCallerAction(QStringLiteral("prev")); };
    a.nachAuswahl = [this] {
        maybeAutoSwitchToZeit();
        spaeterAufbauen();
    };
    a.fokusZurueck = [this] { setFocus(Qt::OtherFocusReason); };
    a.dockZeigen = [this] { return _showStopwatches || sw2_.laeuft() || hdr1_.laeuft(); };
    a.uhrLaeuft = [this] { return sw2_.laeuft() || hdr1_.laeuft(); };
    a.konsolenZeigen = [this] { return state_.scReceive && _showConsoleStatus; };
    a.goGesperrt = [this] { return _following; };
    a.laufenderCue = [this] { return _lastFiredCueId.value_or(QString()); };
    a.timerDock = pdfDock_;
    a.zuspiele = zuspiele_;
    a.konsolenKarte = [](const ConsoleStatus& st, QWidget* eltern) { return vsKonsolenKarte(st, eltern); };
    a.zeitCuesImSegment = [this] { return zeitCuesImSegment(); };
    a.uhrMs = [this] { return int64_t(sw1_.ms()); };
    a.autoPilot = [this] { return _autoPilot; };
    a.schonVonHand = [this](const QString& cueId) { return _nieDoppelt.schonVonHand(cueId); };
    a.zeitCueFarbe = [this](const TimeMarker& m) { return vsZeitCueFarbe(state_, m); };
    pdf_ = new VorstellungPdf(state_, std::move(a), inhalt_);
    connect(pdf_, &VorstellungPdf::seiteGewechselt, this, [this] { _runningSegmentCueId.reset(); });
    connect(pdf_, &VorstellungPdf::auswahlGeaendert, this, &VorstellungScreen::spaeterAufbauen);
    connect(pdf_, &VorstellungPdf::seitenGeladen, this, &VorstellungScreen::spaeterAufbauen);
    kopf_->setSeitenSprung(pdf_->seitenSprung());
    liste_ = new VsListenAnsicht(*this);
    zeit_ = new VsZeitAnsicht(*this);
    // Made with texts, so that both labels exist; each build sets them in the language.
    leer_ = new EmptyState(ic::theater_comedy, QStringLiteral("Keine Cues vorhanden"),
                           QStringLiteral("Lade ein Regiebuch-PDF oder lege Cues im Cue Planer an"));
    leer_->setObjectName(QStringLiteral("vs-leer"));
    leer_->setFocusPolicy(Qt::NoFocus);
    inhalt_->addWidget(pdf_);
    inhalt_->addWidget(liste_);
    inhalt_->addWidget(zeit_);
    inhalt_->addWidget(leer_);
    spalte_->addWidget(inhalt_, 1);
    tc_ = new VsTcKarte(*this);

    // The ticks of the clocks; each reads the clock itself, so a late one adds the
    // time that really passed.
    auto uhr = [this](int ms, void (VorstellungScreen::*takt)()) {
        auto* t = new QTimer(this);
        t->setInterval(ms);
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, takt);
        return t;
    };
    sw1Timer_ = uhr(100, &VorstellungScreen::taktSw1);
    hdr1Timer_ = uhr(100, &VorstellungScreen::taktHdr1);
    sw2Timer_ = uhr(100, &VorstellungScreen::taktSw2);
    nebenherTimer_ = uhr(100, &VorstellungScreen::taktNebenher);
    clockBroadcast_ = uhr(1000, &VorstellungScreen::uhrVerteilen);
    clockBroadcast_->start();

    connect(&state_, &AppState::midiActionStream, this, [this](const QString& text) {
        const std::optional<QString> aktion = vsMidiAktion(text);
        if (aktion && isVisible()) performCallerAction(*aktion);
    });
    // Surtitles, rehearsal notes and another tab do not show here.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Notizen | Aenderung::Reiter));
    // The resume position's writer writes the newest position and stops before the
    // application goes; the screen itself may outlive the event loop.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { stelle_->abschliessen(); });
}

SyncService* VorstellungScreen::sitzung() const { return sitzung_; }

VorstellungScreen::~VorstellungScreen() {
    *lebt_ = false;
    indexHalten(false);
    if (sitzung_) sitzung_->onClock = nullptr;
    // The prompt-book view goes first: it hands the clock dock and the running media
    // back unparented, which then go with it.
    delete pdf_;
    pdf_ = nullptr;
    delete pdfDock_;
    delete zuspiele_;
}

void VorstellungScreen::setSitzung(SyncService* sitzung) {
    if (sitzung_) {
        sitzung_->onClock = nullptr;
        disconnect(sitzung_, nullptr, this, nullptr);
    }
    sitzung_ = sitzung;
    if (!sitzung) return;
    folgen(sitzung, &SyncService::geaendert);
    sitzung->onClock = [this](int64_t ms, bool running, int64_t ziel) { uhrVomFahrer(ms, running, ziel); };
    if (sitzung->uhrMs > 0) uhrVomFahrer(sitzung->uhrMs, sitzung->uhrLaeuft, sitzung->uhrZiel);
    neuAufbauen();
}

void VorstellungScreen::setUhren(WandUhr wand, MikroUhr mikro) {
    wand_ = std::move(wand);
    mikro_ = std::move(mikro);
    _nieDoppelt = NieDoppelt(wand_);
    stelle_ = std::make_shared<VorstellungStelleSpeicher>(QString(), wand_);
}

void VorstellungScreen::setStelleSpeicher(std::shared_ptr<VorstellungStelleSpeicher> speicher) {
    stelle_ = std::move(speicher);
}

void VorstellungScreen::pausenFensterZeigen(int uhr) {
    if (uhr == 1) pausenFenster(this, _ziel1Ms, [this](int64_t ms) { setzeZiel1(ms); }, wand_);
    else pausenFenster(this, _ziel2Ms, [this](int64_t ms) { setzeZiel2(ms); }, wand_);
}

QWidget* VorstellungScreen::resumeBanner() const {
    return banner_->isVisible() && !banner_->istBackup() ? banner_ : nullptr;
}

QWidget* VorstellungScreen::backupBanner() const {
    return banner_->isVisible() && banner_->istBackup() ? banner_ : nullptr;
}

// ---------------------------------------------------------------- Building

bool VorstellungScreen::hatSeiten() const { return pdf_->hatSeiten(); }

int VorstellungScreen::seite() const { return pdf_->seite(); }
int VorstellungScreen::seitenAnzahl() const { return pdf_->seitenAnzahl(); }
int VorstellungScreen::ausgewaehlt() const { return pdf_->ausgewaehlt(); }

bool VorstellungScreen::hatZeitDaten() const {
    const Production* p = state_.currentProduction();
    return p && (!p->timeMarkers.isEmpty() || !p->timePlan.isEmpty());
}

QString VorstellungScreen::effektiveAnsicht() const {
    QString v = _view;
    if (v == u"auto") v = hatSeiten() ? QStringLiteral("textbuch") : hatZeitDaten() ? QStringLiteral("zeit") : QStringLiteral("textbuch");
    if (v == u"zeit") return v;
    return hatSeiten() ? QStringLiteral("textbuch") : QStringLiteral("liste");
}

bool VorstellungScreen::feuertAnPulte() const { return state_.scEnabled && state_.scLive; }

void VorstellungScreen::spaeterAufbauen() {
    if (aufbauGeplant_) return;
    aufbauGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        aufbauGeplant_ = false;
        neuAufbauen();
    });
}

void VorstellungScreen::aufbauen() {
    const AppLocalizations& t = AppLocalizations::of(this);
    const bool sichtbar = isVisible();
    const bool wurdeSichtbar = sichtbar && !_wasVisible;
    _visible = _wasVisible = sichtbar;
    if (sichtbar) {
        QTimer::singleShot(0, this, [this] {
            if (darfFokusHolen()) setFocus(Qt::OtherFocusReason);
        });
        if (wurdeSichtbar && _view == u"zeit" && !sw1_.laeuft() && !_runningSegmentId)
            QTimer::singleShot(0, this, [this] { setAnsicht(QStringLiteral("auto")); });
    }
    // The prompt-book view opens the document when needed; its parts are built only
    // while it shows (below).
    pdf_->ensureDoc();

    // A jump from another screen to a cue's page.
    if (state_.vorstellungSprungSeite && seitenAnzahl() > 0) {
        const int ziel = int(std::clamp<int64_t>(*state_.vorstellungSprungSeite, 0, seitenAnzahl() - 1));
        state_.vorstellungSprungSeite.reset();
        QTimer::singleShot(0, this, [this, ziel] { pdf_->zeigeSeite(ziel, 0); });
    }

    const bool inSitzung = sitzung_ && (sitzung_->isHost || sitzung_->zielAdresse.has_value());
    _following = inSitzung && !sitzung_->fahren;
    if (!_resumeChecked) {
        _resumeChecked = true;
        resumePruefen();
    }
    if (_following) {
        if (state_.remoteActiveCueId && state_.remoteActiveCueId != _lastRemoteCueId) {
            _lastRemoteCueId = state_.remoteActiveCueId;
            QTimer::singleShot(0, this, [this, id = *_lastRemoteCueId] { mirrorToCue(id); });
        }
        if (state_.remoteMarkerId && state_.remoteMarkerId != _lastRemoteMarkerId) {
            _lastRemoteMarkerId = state_.remoteMarkerId;
            QTimer::singleShot(0, this, [this, id = *_lastRemoteMarkerId] { mirrorToMarker(id); });
        }
    } else if (hatSeiten()) {
        const std::optional<QString> id = pdf_->ausgewaehlteMarkeId();
        if (id && id != _lastReportedMarkerId) {
            _lastReportedMarkerId = id;
            QTimer::singleShot(0, this, [this, id = *id] { meldeStelle(id); });
        }
    }

    // What is on show.
    const QString v = effektiveAnsicht();
    if (v == u"liste") listeNachCueFeldern(aenderung());
    const QList<AnsageEintrag> liste = v == u"liste" ? buildCallList() : QList<AnsageEintrag>();
    const bool leer = v == u"liste" && liste.isEmpty();
    QString untertitel;
    if (v == u"liste" && !leer) {
        _listIndex = std::clamp(_listIndex, 0, int(liste.size()) - 1);
        // Counts the entry running: 0 before the first GO.
        untertitel = QStringLiteral("Cue %1 / %2").arg(listenStand(liste).laeuft + 1).arg(liste.size()) +
                     (pdf_ && pdf_->kennwortGeschuetzt()
                          ? t.waehle(QStringLiteral("  ·  Das Regiebuch-PDF ist durch ein Kennwort geschützt und kann nicht "
                                                    "angezeigt werden"),
                                     QStringLiteral("  ·  The prompt-book PDF is protected by a password and cannot be shown"))
                          : t.waehle(QStringLiteral("  ·  kein PDF geladen"), QStringLiteral("  ·  no PDF loaded")));
    }
    // The header shows the view, the list's count and position and the console switches,
    // none of a cue's fields: a change of some cues' fields leaves it as it is.
    const bool nurCueFelder = aenderung().nur(Aenderung::Cues) && !aenderung().ganz(Aenderung::Cues);
    if (!nurCueFelder || !kopfGebaut_ || untertitel != kopfUntertitel_ || kopf_->isHidden() != leer) {
        kopf_->setVisible(!leer);
        kopf_->aufbauen(untertitel);
        kopfUntertitel_ = untertitel;
        kopfGebaut_ = true;
    }
    const bool konsole = state_.scReceive && _showConsoleStatus && (v == u"liste" || v == u"zeit") && !leer;
    konsolenLeiste_->setVisible(konsole);
    if (konsole) static_cast<VsKonsolenLeiste*>(konsolenLeiste_)->aufbauen();
    if (leer) {
        auto* e = static_cast<EmptyState*>(leer_);
        if (e->titelLabel()) e->titelLabel()->setText(t.waehle(QStringLiteral("Keine Cues vorhanden"), QStringLiteral("No cues yet")));
        if (e->textLabel()) e->textLabel()->setText(t.waehle(QStringLiteral("Lade ein Regiebuch-PDF oder lege Cues im Cue Planer an"),
                                         QStringLiteral("Load a prompt-book PDF or add cues in the Cue Planner")));
        inhalt_->setCurrentWidget(leer_);
    } else if (v == u"liste") {
        liste_->aufbauen(liste, _listIndex);
        inhalt_->setCurrentWidget(liste_);
    } else if (v == u"zeit") {
        zeit_->aufbauen();
        inhalt_->setCurrentWidget(zeit_);
    } else {
        inhalt_->setCurrentWidget(pdf_);
        pdf_->aufbauen();
    }
    static_cast<VsZuspiele*>(zuspiele_)->zeigen();
    if (pdfDock_->isVisible()) pdfDock_->zeigen();
    banner_->aufbauen();
    tc_->aufbauen();
    layoutUeberlagerungen();
    standLetzterBau_ = state_.datenStand();
}

void VorstellungScreen::layoutUeberlagerungen() {
    tc_->legen();
    tc_->raise();
    if (berichtSeite_) {
        berichtSeite_->setGeometry(rect());
        berichtSeite_->raise();
    }
}

ShowReportScreen* VorstellungScreen::berichtSeite() const { return berichtSeite_.data(); }

void VorstellungScreen::_openReportEditor() {
    if (!state_.currentProduction() || berichtSeite_) return;
    const BerichtSchluessel k = AppStateReportOps::ensureTodayReport(state_);
    if (!k.gueltig()) return;
    berichtSeite_ = new ShowReportScreen(state_, k, this);
    connect(berichtSeite_, &ShowReportScreen::geschlossen, this, [this] {
        if (berichtSeite_) berichtSeite_->deleteLater();
        berichtSeite_ = nullptr;
        if (darfFokusHolen()) setFocus(Qt::OtherFocusReason);
    });
    layoutUeberlagerungen();
    berichtSeite_->show();
}

void VorstellungScreen::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    layoutUeberlagerungen();
}

void VorstellungScreen::showEvent(QShowEvent* e) {
    StandAnsicht::showEvent(e);
    indexHalten(true);
    // Coming back to the tab: the build of StandAnsicht runs only when it was out of date.
    if (!_wasVisible) neuAufbauen();
}

void VorstellungScreen::hideEvent(QHideEvent* e) {
    StandAnsicht::hideEvent(e);
    indexHalten(false);
    _visible = _wasVisible = false;
}

void VorstellungScreen::indexHalten(bool an) {
    // A GO looks its cue up in the state's index, which every notification drops (the
    // log line of the GO before brings one): rebuilt in between, not on the key.
    if (an == !indexState_.isNull()) return;
    if (an) indexState_ = &state_;
    indexState_->cueIndexBereithalten(an);
    if (!an) indexState_.clear();
}

bool VorstellungScreen::darfFokusHolen() const {
    if (!isVisible()) return false;
    // The report's fields keep the keyboard while it is open.
    if (berichtSeite_) return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window()) return false;
    if (liveNotiz_) return false;
    if (pdf_->seitenFeldHatFokus()) return false;
    if (hasFocus()) return false;
    const QWidget* f = QApplication::focusWidget();
    // A text field of the page (the page jump) keeps its focus.
    if (f && isAncestorOf(f) && f->inherits("QLineEdit")) return false;
    return true;
}

void VorstellungScreen::mousePressEvent(QMouseEvent* e) {
    StandAnsicht::mousePressEvent(e);
    if (darfFokusHolen()) setFocus(Qt::MouseFocusReason);
}

// ---------------------------------------------------------------- Keys

bool VorstellungScreen::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys the screen consumes do not reach the window's shortcuts; every other
        // key (Ctrl+1 …) does.
        auto* k = static_cast<QKeyEvent*>(e);
        if (nimmTaste(*k)) {
            e->accept();
            return true;
        }
    }
    return StandAnsicht::event(e);
}

bool VorstellungScreen::nimmTaste(const QKeyEvent& e) const {
    const int key = e.key();
    if (key == Qt::Key_Question || (key == Qt::Key_Slash && (e.modifiers() & Qt::ShiftModifier))) return true;
    if (key == Qt::Key_N) return true;
    const std::optional<QString> token = keyTokenFromEvent(e);
    const std::optional<QString> aktion = token ? state_.showActionForToken(*token) : std::nullopt;
    if (!aktion && key == Qt::Key_F && !(e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return true;
    const bool space = key == Qt::Key_Space;
    const bool shift = key == Qt::Key_Shift;
    if (_following && (aktion || space)) return true;
    const QString v = effektiveAnsicht();
    if (v == u"zeit") return aktion == u"next" || aktion == u"prev" || space || shift;
    if (v == u"textbuch") return shift || aktion.has_value();
    return aktion == u"next" || aktion == u"pageNext" || aktion == u"prev";
}

void VorstellungScreen::keyPressEvent(QKeyEvent* e) {
    if (!nimmTaste(*e)) {
        e->ignore();
        return;
    }
    e->accept();
    // One press is one GO: the keyboard's repeats of a held key do nothing.
    if (!einDruck_.druecken(*e)) return;
    taste(*e);
}

void VorstellungScreen::keyReleaseEvent(QKeyEvent* e) {
    // Releases fire nothing; those of the screen's keys stop here.
    einDruck_.loslassen(*e);
    if (nimmTaste(*e)) e->accept();
    else e->ignore();
}

void VorstellungScreen::focusOutEvent(QFocusEvent* e) {
    // The release of a key held now goes elsewhere.
    einDruck_.vergessen();
    StandAnsicht::focusOutEvent(e);
}

VorstellungScreen::TastenWirkung VorstellungScreen::taste(const QKeyEvent& e) {
    const int key = e.key();
    if (key == Qt::Key_Question || (key == Qt::Key_Slash && (e.modifiers() & Qt::ShiftModifier))) {
        showShortcutHelp();
        return TastenWirkung::verbraucht;
    }
    if (key == Qt::Key_N) {
        addLiveNote();
        return TastenWirkung::verbraucht;
    }
    const std::optional<QString> token = keyTokenFromEvent(e);
    const std::optional<QString> aktion = token ? state_.showActionForToken(*token) : std::nullopt;
    if (!aktion && key == Qt::Key_F && !(e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        state_.setVorstellungSchlank(!state_.vsSchlank);
        return TastenWirkung::verbraucht;
    }
    const bool space = key == Qt::Key_Space;
    const bool shift = key == Qt::Key_Shift;
    if (_following && (aktion || space)) return TastenWirkung::verbraucht;
    const QString v = effektiveAnsicht();
    if (v == u"zeit") {
        if (aktion == u"next" || space) {
            if (!sw1_.laeuft()) swToggle();
            setAnsicht(QStringLiteral("textbuch"));
            if (hatSeiten()) goNext();
            return TastenWirkung::verbraucht;
        }
        if (aktion == u"prev" || shift) {
            if (!sw1_.laeuft()) swToggle();
            setAnsicht(QStringLiteral("textbuch"));
            return TastenWirkung::verbraucht;
        }
        return TastenWirkung::keine;
    }
    if (v == u"textbuch") {
        if (shift) turnPage(-1);
        else if (aktion == u"next") goNext();
        else if (aktion == u"prev") prevImTextbuch();
        else if (aktion == u"pageNext") turnPage(1);
        else if (aktion == u"pagePrev") turnPage(-1);
        else return TastenWirkung::keine;
        return TastenWirkung::verbraucht;
    }
    if (aktion == u"next" || aktion == u"pageNext") {
        listenGo();
        return TastenWirkung::verbraucht;
    }
    if (aktion == u"prev") {
        if (_listIndex >= 1) listenPosition(_listIndex - 1);
        return TastenWirkung::verbraucht;
    }
    return TastenWirkung::keine;
}

// ---------------------------------------------------------------- Caller actions

void VorstellungScreen::performCallerAction(const QString& aktion) {
    if (_following) return;
    const QString v = effektiveAnsicht();
    if (v == u"zeit") {
        if (aktion == u"next" || aktion == u"prev") {
            if (!sw1_.laeuft()) swToggle();
            setAnsicht(QStringLiteral("textbuch"));
            if (aktion == u"next" && hatSeiten()) goNext();
        }
        return;
    }
    if (v == u"textbuch") {
        if (aktion == u"next") goNext();
        else if (aktion == u"prev") prevImTextbuch();
        else if (aktion == u"pageNext") turnPage(1);
        else if (aktion == u"pagePrev") turnPage(-1);
        return;
    }
    if (aktion == u"next" || aktion == u"pageNext") listenGo();
    else if (aktion == u"prev" && _listIndex > 0) listenPosition(_listIndex - 1);
}

void VorstellungScreen::goNext() {
    if (_following) return;
    QList<TextbookMarker> marken = seitenMarken();
    int sel = ausgewaehlt();
    int ziel = seite();
    if (marken.isEmpty() || sel >= marken.size() - 1) {
        // Past the page's last mark GO goes on where the call list would: with the first
        // mark of the next page that has marks to call, passing pages without any, in
        // the same press. Without such a page it only turns the page.
        ziel = pdf_->naechsteSeiteMitMarken();
        if (ziel < 0) {
            if (seite() < seitenAnzahl() - 1) turnPage(1);
            return;
        }
        marken = markenDerSeite(ziel);
        sel = -1;
        // As a turn does: a segment restarts when its cue fires again on the new page.
        _runningSegmentCueId.reset();
    }
    const int n = std::max(sel + 1, 0);
    const QList<TextbookMarker> gruppe = linkGruppe(marken, marken[n]);
    int neu = n;
    for (const TextbookMarker& m : gruppe)
        for (int i = 0; i < marken.size(); ++i)
            if (marken[i].id == m.id) neu = std::max(neu, i);
    // The sends first; the key's work ends with them. The page showing the new selection
    // follows from the event loop.
    for (const TextbookMarker& m : gruppe) fireSelected(m);
    if (ziel != seite()) pdf_->zeigeSeite(ziel, neu);
    else pdf_->auswahlNachGo(neu);
}

void VorstellungScreen::prevImTextbuch() { pdf_->zurueckSchritt(); }

void VorstellungScreen::markeWaehlen(int index) {
    pdf_->setzeAusgewaehlt(index);
    maybeAutoSwitchToZeit();
    spaeterAufbauen();
}

void VorstellungScreen::turnPage(int delta) { pdf_->turnPage(delta); }

void VorstellungScreen::goToPage(int seite) { pdf_->goToPage(seite); }

void VorstellungScreen::zumAnfang() {
    _listIndex = 0;
    if (seitenAnzahl() > 0) pdf_->zeigeSeite(0, -1);
    spaeterAufbauen();
}

void VorstellungScreen::setAnsicht(const QString& ansicht) {
    if (_view == ansicht) return;
    _view = ansicht;
    spaeterAufbauen();
}

void VorstellungScreen::setAutoPilot(bool an) {
    _autoPilot = an;
    spaeterAufbauen();
}

void VorstellungScreen::setAutoSwitch(bool an) {
    _autoSwitchToZeit = an;
    spaeterAufbauen();
}

void VorstellungScreen::setKonsolenStatus(bool an) {
    _showConsoleStatus = an;
    spaeterAufbauen();
}

void VorstellungScreen::setStoppuhrenZeigen(bool an) {
    _showStopwatches = an;
    spaeterAufbauen();
}

// ---------------------------------------------------------------- Marks of a page

QList<TextbookMarker> VorstellungScreen::seitenMarken() const { return markenDerSeite(seite()); }

QList<TextbookMarker> VorstellungScreen::markenDerSeite(int seite) const {
    // GO reads the shown page's marks at every press: kept until the production changes,
    // so the walk through a page costs no sorting on the way to the console.
    const Production* p = state_.currentProduction();
    const QString prod = p ? p->id : QString();
    if (markenStand_ != state_.datenStand() || markenProd_ != prod) {
        markenCache_.clear();
        markenStand_ = state_.datenStand();
        markenProd_ = prod;
    }
    if (const auto it = markenCache_.constFind(seite); it != markenCache_.constEnd()) return *it;
    const QList<TextbookMarker> marken = pdf_->markersOfPage(seite);
    markenCache_.insert(seite, marken);
    return marken;
}

QList<TextbookMarker> VorstellungScreen::linkGruppe(const QList<TextbookMarker>& marken,
                                                    const TextbookMarker& marke) const {
    // The state keeps the groups until it changes: no grouping on the way to the console.
    for (const QList<TextbookMarker>& g : *AppStateTextbookOps::linkGruppen(state_, marken))
        for (const TextbookMarker& m : g)
            if (m.id == marke.id) return g;
    return {marke};
}

// ---------------------------------------------------------------- Firing

bool VorstellungScreen::fireSelected(const TextbookMarker& marke) {
    if (marke.cueId.isEmpty() || !markerFeuert(marke.type)) return false;
    const QString cueId = marke.cueId;
    goVonHand(cueId);
    setzeGefeuertenCue(cueId);
    const std::optional<Segment> seg = segmentForCue(cueId);
    if (!seg) return false;
    if (!(_runningSegmentId == seg->entryId && _runningSegmentCueId == cueId && sw1_.laeuft())) {
        alsNebenherMerken(seg->entryId);
        _runningSegmentId = seg->entryId;
        _runningSegmentEndMs = seg->ende;
        _runningSegmentCueId = cueId;
        setElapsed1(seg->start);
        if (!sw1_.laeuft()) swToggle();
    }
    if (!_autoSwitchToZeit) return false;
    setAnsicht(QStringLiteral("zeit"));
    return true;
}

void VorstellungScreen::goVonHand(const QString& cueId) { fireExternal(cueId, _nieDoppelt.vonHand(cueId)); }

void VorstellungScreen::fireExternal(const QString& cueId, bool insPult) {
    if (_following || cueId.isEmpty()) return;
    // The consoles first: the message leaves inside this call.
    if (state_.scEnabled && insPult) {
        if (const std::optional<CueOrt> ort = state_.findCue(cueId)) {
            state_.fireCueExternal(*ort->cue, [this, lebt = lebt_](SendeErgebnis fehler) {
                if (*lebt && fehler) fehlerMelden(*fehler);
            });
        }
    }
    broadcastActiveCue(cueId);
}

void VorstellungScreen::broadcastActiveCue(const QString& cueId) {
    if (!sitzung_) return;
    const std::optional<CueOrt> ort = state_.findCue(cueId);
    if (!ort) return;
    sitzung_->sendActiveCue(ort->scene->id, cueId, ort->cue->displayNum(), std::nullopt);
}

void VorstellungScreen::setzeGefeuertenCue(const QString& cueId) {
    _lastFiredCueId = cueId;
    // A cue fired or followed here is where the show stands now: the offer to continue
    // at the one stored before no longer says where the show is.
    _resumeCueId.reset();
    // Handed to the store's writer thread: the disk never holds up the next GO.
    const Production* p = state_.currentProduction();
    stelle_->merke(p ? p->id : QString(), cueId);
    if (absturzZaehler_ > 0) {
        stelle_->laeuftWiederRund();
        absturzZaehler_ = 0;
    }
}

void VorstellungScreen::mirrorToCue(const QString& cueId) {
    setzeGefeuertenCue(cueId);
    const QList<AnsageEintrag> liste = buildCallList();
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].enthaelt(cueId)) {
            _listIndex = i;
            break;
        }
    if (const Production* p = state_.currentProduction(); p && seitenAnzahl() > 0) {
        for (const TextbookMarker& m : p->textbookMarkers) {
            if (m.type != u"cue" || m.cueId != cueId || m.page < 0) continue;
            zeigeMarke(m);
            break;
        }
    }
    spaeterAufbauen();
}

void VorstellungScreen::zeigeMarke(const TextbookMarker& m) {
    const int seite = int(std::clamp<int64_t>(m.page, 0, std::max(seitenAnzahl() - 1, 0)));
    const QList<TextbookMarker> marken = markenDerSeite(seite);
    int auswahl = -1;
    for (int i = 0; i < marken.size(); ++i)
        if (marken[i].id == m.id) auswahl = i;
    pdf_->zeigeSeite(seite, auswahl);
}

void VorstellungScreen::mirrorToMarker(const QString& markId) {
    if (seitenAnzahl() == 0) return;
    const Production* p = state_.currentProduction();
    if (!p) return;
    for (const TextbookMarker& m : p->textbookMarkers) {
        if (m.id != markId) continue;
        if (m.page >= 0) zeigeMarke(m);
        spaeterAufbauen();
        return;
    }
}

void VorstellungScreen::meldeStelle(const QString& markId) {
    if (!sitzung_ || _following) return;
    const QString cueId = _lastFiredCueId.value_or(QString());
    const std::optional<CueOrt> ort = cueId.isEmpty() ? std::nullopt : state_.findCue(cueId);
    sitzung_->sendActiveCue(ort ? ort->scene->id : QString(), cueId, ort ? ort->cue->displayNum() : QString(), markId);
}

void VorstellungScreen::maybeAutoPilot(qint64 vonMs, qint64 bisMs) {
    if (!_autoPilot || !sw1_.laeuft()) return;
    const Production* p = state_.currentProduction();
    if (!p) return;
    for (const TimeMarker& m : autoPilotFaellig(p->timeMarkers, vonMs, bisMs)) automatischFeuern(*m.cueId);
}

void VorstellungScreen::automatischFeuern(const QString& cueId) {
    if (cueId.isEmpty()) return;
    if (_nieDoppelt.vonAutomatik(cueId)) fireExternal(cueId, true);
}

void VorstellungScreen::meldung(const QString& text, const QColor& farbe, int ms) {
    HinweisHost* host = HinweisHost::von(this);
    if (!host) return;
    Hinweis h;
    h.text = text;
    h.dauerMs = ms;
    h.schluessel = QStringLiteral("vs-meldung");
    h.farbe = farbe;
    host->sofortZeigen(h);
}

void VorstellungScreen::fehlerMelden(const QString& text) {
    meldung(AppLocalizations::of(this).waehle(QStringLiteral("Showcontrol: "), QStringLiteral("Show control: ")) + text,
            QColor(0xC6, 0x28, 0x28));
}

// ---------------------------------------------------------------- Call list

QList<AnsageEintrag> VorstellungScreen::buildCallList() const {
    const Production* p = state_.currentProduction();
    if (!p) return {};
    if (listeStand_ == state_.datenStand() && listeProd_ == p->id) return listeCache_;
    // A notification need not have touched what the list is made of: comparing that
    // costs a fraction of deriving the list anew.
    if (listeProd_ == p->id && listeQuellenGleich(*p)) {
        listeStand_ = state_.datenStand();
        return listeCache_;
    }
    QList<AnsageEintrag> liste;
    auto eintrag = [](const Scene& szene, const QList<const Cue*>& cues, const QString& notiz) {
        AnsageEintrag e;
        e.szeneId = szene.id;
        e.cueIds.reserve(cues.size());
        for (const Cue* c : cues) e.cueIds.append(c->id);
        e.notiz = notiz;
        return e;
    };
    const QList<ListenZeile> zeilen = ansageZeilen(*p);
    if (!zeilen.isEmpty()) {
        for (const ListenZeile& z : zeilen) {
            QList<const Cue*> cues;
            for (const Cue& c : z.cues) cues.append(&c);
            if (!cues.isEmpty()) liste.append(eintrag(z.szene, cues, z.notiz()));
        }
    } else {
        // Every cue of every scene, in call order per scene; linked cues join the entry
        // of the first of them (one step).
        struct Roh {
            const Scene* szene;
            const Cue* cue;
        };
        QList<Roh> roh;
        for (const Scene& s : p->scenes) {
            QList<int> folge;
            for (int i = 0; i < s.cues.size(); ++i) folge.append(i);
            const auto vor = [&s](int a, int b) {
                return vergleicheCues({s.cues[a].num, a, s.cues[a].position}, {s.cues[b].num, b, s.cues[b].position}) < 0;
            };
            // A scene's cues mostly stand in call order already: sort only when not.
            if (!std::is_sorted(folge.begin(), folge.end(), vor)) std::stable_sort(folge.begin(), folge.end(), vor);
            for (int i : folge) roh.append({&s, &s.cues[i]});
        }
        QHash<QString, int> indexVon;
        for (int i = 0; i < roh.size(); ++i)
            if (!indexVon.contains(roh[i].cue->id)) indexVon.insert(roh[i].cue->id, i);
        QSet<QString> benutzt;
        for (const Roh& r : roh) {
            if (benutzt.contains(r.cue->id)) continue;
            benutzt.insert(r.cue->id);
            QList<int> dazu;
            for (const QString& id : r.cue->linkedCueIds) {
                if (!indexVon.contains(id) || benutzt.contains(id)) continue;
                benutzt.insert(id);
                dazu.append(indexVon.value(id));
            }
            std::sort(dazu.begin(), dazu.end());
            QList<const Cue*> cues{r.cue};
            for (int i : dazu) cues.append(roh[i].cue);
            liste.append(eintrag(*r.szene, cues, QString()));
        }
    }
    listeCache_ = liste;
    listeStand_ = state_.datenStand();
    listeProd_ = p->id;
    listePdf_ = p->textbookPdfFile;
    listeMarken_.clear();
    for (const TextbookMarker& m : p->textbookMarkers)
        if (vsListenMarke(m, !listePdf_.isEmpty())) listeMarken_.append(m);
    listeQuellen_.clear();
    listeOrte_.clear();
    listeIdsDoppelt_ = false;
    for (qsizetype si = 0; si < p->scenes.size(); ++si) {
        const Scene& s = p->scenes[si];
        for (qsizetype ci = 0; ci < s.cues.size(); ++ci) {
            const Cue& c = s.cues[ci];
            if (listeOrte_.contains(c.id)) listeIdsDoppelt_ = true;
            else listeOrte_.insert(c.id, {si, ci, listeQuellen_.size()});
            listeQuellen_.append({s.id, c.id, c.num, c.position, c.linkedCueIds});
        }
    }
    return liste;
}

void VorstellungScreen::listeNachCueFeldern(const Aenderung& a) {
    // A title or a note typed into one cue leaves the list as it was: comparing the
    // named cues spares comparing every cue of the production with each key stroke.
    // Only when the list matched the production at the last build, so that every change
    // since is in `a`; a cue id that stands twice may have changed in its other place.
    const Production* p = state_.currentProduction();
    if (!p || a.alles() || !a.nur(Aenderung::Cues) || a.ganz(Aenderung::Cues)) return;
    if (listeProd_ != p->id || listeIdsDoppelt_ || listeStand_ == ~quint64(0) || listeStand_ < standLetzterBau_ ||
        p->textbookPdfFile != listePdf_)
        return;
    for (const QString& id : a.ids(Aenderung::Cues)) {
        const auto it = listeOrte_.constFind(id);
        if (it == listeOrte_.constEnd() || it->szene >= p->scenes.size()) return;
        const Scene& s = p->scenes[it->szene];
        if (it->cue >= s.cues.size()) return;
        const Cue& c = s.cues[it->cue];
        const ListenQuelle& q = listeQuellen_[it->quelle];
        if (!vsGleich(c.id, id) || !vsGleich(q.szeneId, s.id) || !vsGleich(q.num, c.num) ||
            !vsGleich(q.position, c.position) || !vsGleich(q.verknuepft, c.linkedCueIds))
            return;
    }
    listeStand_ = state_.datenStand();
}

bool VorstellungScreen::listeQuellenGleich(const Production& p) const {
    // Everything the derivation reads: the script file, the cue marks the rows are made
    // from (`ansageZeilen`), and per cue in production order its scene, id, number,
    // script position and links.
    if (p.textbookPdfFile != listePdf_) return false;
    const bool mitPdf = !listePdf_.isEmpty();
    qsizetype k = 0;
    for (const TextbookMarker& m : p.textbookMarkers) {
        if (!vsListenMarke(m, mitPdf)) continue;
        if (k >= listeMarken_.size() || !vsSelbeMarke(m, listeMarken_[k])) return false;
        ++k;
    }
    if (k != listeMarken_.size()) return false;
    k = 0;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) {
            if (k >= listeQuellen_.size()) return false;
            const ListenQuelle& q = listeQuellen_[k++];
            if (!vsGleich(q.cueId, c.id) || !vsGleich(q.szeneId, s.id) || !vsGleich(q.num, c.num) ||
                !vsGleich(q.position, c.position) || !vsGleich(q.verknuepft, c.linkedCueIds))
                return false;
        }
    return k == listeQuellen_.size();
}

const Cue* VorstellungScreen::listenCue(const QString& cueId) const {
    const Production* p = state_.currentProduction();
    // The places hold while the list was checked against the production at this data
    // count; the cue found there must still carry the id (a change made without a
    // notification), else the state looks it up.
    if (p && listeStand_ == state_.datenStand() && listeProd_ == p->id) {
        if (const auto it = listeOrte_.constFind(cueId); it != listeOrte_.constEnd()) {
            const qsizetype si = it->szene, ci = it->cue;
            if (si < p->scenes.size() && ci < p->scenes[si].cues.size()) {
                const Cue& c = p->scenes[si].cues[ci];
                if (c.id == cueId) return &c;
            }
        }
    }
    if (const std::optional<CueOrt> ort = state_.findCue(cueId); ort && ort->cue->id == cueId) return ort->cue;
    // The state's index may still point at the place the cue had before a change made
    // without a notification: the first cue of the id, looked for.
    if (p)
        for (const Scene& s : p->scenes)
            for (const Cue& c : s.cues)
                if (c.id == cueId) return &c;
    return nullptr;
}

AnsageTexte VorstellungScreen::ansageTexte(const AnsageEintrag& e) const {
    AnsageTexte t;
    QStringList nummern, titel;
    for (int i = 0; i < e.cueIds.size(); ++i) {
        const Cue* cue = listenCue(e.cueIds[i]);
        if (!cue) continue;
        const Cue& c = *cue;
        nummern.append(c.displayNum());
        const QString ti = c.title.trimmed();
        if (!ti.isEmpty()) titel.append(ti);
        if (i == 0) {
            t.gewerk = c.gewerk;
            t.position = c.position;
            t.ersterTitel = ti;
            t.verankert = (c.gewerk == u"audio" || c.gewerk == u"video") && state_.isCueAnchored(c.id);
        }
    }
    t.nummern = nummern.join(QStringLiteral(" · "));
    t.titel = titel.join(QStringLiteral(" · "));
    if (const Production* p = state_.currentProduction())
        for (const Scene& sc : p->scenes)
            if (vsGleich(sc.id, e.szeneId)) t.szeneTitel = sc.title;
    return t;
}

std::optional<AnsageEintrag> VorstellungScreen::currentEntry() const {
    const QList<AnsageEintrag> liste = buildCallList();
    if (liste.isEmpty()) return std::nullopt;
    if (_lastFiredCueId)
        for (const AnsageEintrag& e : liste)
            if (e.enthaelt(*_lastFiredCueId)) return e;
    return liste[std::clamp(_listIndex, 0, int(liste.size()) - 1)];
}

void VorstellungScreen::listenPosition(int index) {
    _listIndex = std::max(index, 0);
    spaeterAufbauen();
}

QList<QWidget*> VorstellungScreen::tcFreiHalten() const {
    // The consoles' running and next cues too, where the console status shows.
    QList<QWidget*> r{konsolenLeiste_};
    if (inhalt_->currentWidget() == liste_) r << liste_->laufendUndNaechster();
    else if (inhalt_->currentWidget() == zeit_) r << zeit_->uhrBereich();
    else if (inhalt_->currentWidget() == pdf_) r << pdf_->cueSpalte() << pdf_->konsolenSpalte();
    r.removeAll(nullptr);
    return r;
}

VorstellungScreen::ListenStand VorstellungScreen::listenStand(const QList<AnsageEintrag>& liste) const {
    ListenStand st;
    if (liste.isEmpty()) return st;
    const int pos = std::clamp(_listIndex, 0, int(liste.size()) - 1);
    const QString gefeuert = _lastFiredCueId.value_or(QString());
    if (liste[pos].enthaelt(gefeuert)) {
        st.laeuft = pos;
        st.naechster = pos + 1 < liste.size() ? pos + 1 : -1;
        return st;
    }
    st.naechster = pos;
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].enthaelt(gefeuert)) {
            st.laeuft = i;
            break;
        }
    return st;
}

void VorstellungScreen::listenGo() {
    if (_following) return;
    const QList<AnsageEintrag> liste = buildCallList();
    const int index = listenStand(liste).naechster;
    if (index < 0) return;
    _listIndex = index;
    for (const QString& cueId : liste[index].cueIds) {
        fireExternal(cueId, _nieDoppelt.vonHand(cueId));
        setzeGefeuertenCue(cueId);
    }
    // Also when the list position stays: the entry fired is now the one running.
    spaeterAufbauen();
}

// ---------------------------------------------------------------- Resume and the live session

void VorstellungScreen::resumePruefen() {
    const Production* p = state_.currentProduction();
    if (!p || p->id.isEmpty() || _following || absturzZaehler_ >= 2) return;
    QTimer::singleShot(0, this, [this, prod = p->id] {
        const std::optional<VorstellungStelle> s = stelle_->lies(prod);
        if (!s || _lastFiredCueId || !state_.findCue(s->cueId)) return;
        _resumeCueId = s->cueId;
        neuAufbauen();
    });
}

void VorstellungScreen::weitermachen() {
    if (!_resumeCueId) return;
    const QString cueId = *_resumeCueId;
    _resumeCueId.reset();
    mirrorToCue(cueId);
}

void VorstellungScreen::vonVorn() {
    stelle_->vergiss();
    _resumeCueId.reset();
    spaeterAufbauen();
}

void VorstellungScreen::liveUebernehmen() {
    if (sitzung_) sitzung_->claimLiveCaller();
    neuAufbauen();
}

}  // namespace kulisso
