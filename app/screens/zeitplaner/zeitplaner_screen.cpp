/*
 * Plays the production's time plan as one continuous clock and keeps the top bar, player bar,
 * strip, chain and marker list in step with it. Changes of the state come in through aufbauen,
 * which refreshes the parts they touch; reports of the player and ticks of the run timer end in
 * laufAuffrischen. A run goes from _startTimeline through _playSegment to _initPlayer, and
 * deferred steps check that they still belong to that run. Seeking turns a global time into an
 * entry and an offset and may open another file. Opening goes through _disposePlayer first, so the
 * screen holds one player at most.
 */
#include "screens/zeitplaner/zeitplaner_screen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/zeitplan/app_state_media_lists.h"
#include "screens/zeitplaner/zeitplaner_marker.h"
#include "screens/zeitplaner/zeitplaner_schilder.h"
#include "screens/zeitplaner/zeitplaner_streifen.h"
#include "screens/zeitplaner/zeitplaner_teile.h"
#include "services/medien/player_guard.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/zeitplan/audio_mark_zeit.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/medien/medien_flaeche.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/programm/seiten_fokus.h"
#include "views/programm/tab_tabelle.h"
#include "views/programm/tour_anker.h"
#include "views/medien/video_ansicht.h"
#include "views/knoepfe/knoepfe.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kulisso {

namespace {

const QColor kGruen = QColor::fromRgba(0xFF4CAF50);
const QColor kRot = QColor::fromRgba(0xFFE24B4A);
// Icons of the icon font used only here.
inline constexpr Icon kAufnahmePunkt{0xe061};
inline constexpr Icon kZoomAus{0xe15b};
inline constexpr Icon kVerbergen{0xe8f5};
inline constexpr Icon kAuseinander{0xe5d7};
inline constexpr Icon kZusammen{0xe5d6};

// The signs of the bar's lower part stand on the screen's background.
QColor zeichenFarbe() { return QApplication::palette().color(QPalette::WindowText); }

// The bar's controls: a sign that tints and outlines blue while hovered (fading over
// 150 ms; the smaller zoom buttons without the fade) and shrinks while pressed.
AmKnopf* barKnopf(QWidget* eltern, Icon icon, std::function<void()> aktion, int px = 20) {
    // Sizes under 20 count as small: 14 gives a height of 22 and no fade, while 20 gives 28 and 24
    // gives 32.
    const bool klein = px < 20;
    AmKnopf::Stil stil{.fuellung = 0, .fuellungHover = 0.24, .rand = 0, .randHover = 1.0, .icon = 1.0,
                       .iconHover = 1.0, .iconPx = px, .hoehe = klein ? 22 : px + 8, .radius = 6,
                       .uebergangMs = klein ? 0 : 150, .vorn = zeichenFarbe()};
    auto* k = new AmKnopf(icon, QString(), QColor::fromRgba(0xFF185FA5), std::move(aktion), stil, eltern);
    // Keyboard focus has to stay on tasten_, where the space bar is caught.
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}

// The only player bar height that depends on the window: a video enlarged.
int audioMarkPlayerHoehe(bool vergroessert, bool audio, int ansichtHoehe) {
    // Audio is tested first, so an enlargement left over from a video does not change its height.
    // For an enlarged video a window of 900 gives 550, one of 500 is raised to 250 and one of 1200
    // is held at 700.
    if (audio) return 160;
    if (!vergroessert) return 260;
    return std::clamp(ansichtHoehe - 350, 250, 700);
}

// entries() returns a reference, so without a production it needs an empty list that outlives the
// call.
const QList<TimelineEntry>& keineEintraege() {
    static const QList<TimelineEntry> leer;
    return leer;
}
const QList<TimeMarker>& keineMarker() {
    static const QList<TimeMarker> leer;
    return leer;
}

}  // namespace

// ---- building -------------------------------------------------------------------------

ZeitplanerScreen::ZeitplanerScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("zeitplanerScreen"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    tasten_ = new QWidget(this);
    tasten_->setObjectName(QStringLiteral("ZeitplanerKeys"));
    // The widget under all the others takes the focus, so that the space bar works without a
    // control being selected.
    tasten_->setFocusPolicy(Qt::StrongFocus);
    tasten_->installEventFilter(this);
    aussen->addWidget(tasten_);
    auto* spalte = new QVBoxLayout(tasten_);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    bauTopBar();
    spalte->addWidget(topBar_);
    bauPlayerBar();
    spalte->addWidget(bar_);
    // The order counts: the body is handed the chain and the marker area, and markerInhalt() reads
    // markerFlaeche_, so both must exist before the body and the marker list are made.
    kette_ = new ZeitplanerKette(*this);
    markerFlaeche_ = new ZeitplanerMarkerFlaeche(*this);
    koerper_ = new ZeitplanerKoerper(*this, kette_, markerFlaeche_);
    spalte->addWidget(koerper_, 1);
    markerListe_ = new ZeitplanerMarkerListe(*this, state_, markerInhalt());
    markerInhalt()->layout()->setContentsMargins(0, 0, 0, 0);
    markerInhalt()->layout()->addWidget(markerListe_);
    connect(this, &ZeitplanerScreen::markerAbgelegt, markerListe_,
            [this](const QMap<QString, QString>& daten, qint64 ms) { markerListe_->_handleCueDropOnTimeline(daten, ms); });

    runTimer_ = new QTimer(this);
    runTimer_->setInterval(kRunTickMs);
    connect(runTimer_, &QTimer::timeout, this, [this] {
        // The time is worked out anew from the segment's start and the player's position instead
        // of adding up ticks, so late ticks cause no drift. A segment starting at 60000 with the
        // player at 1500 reads 61500.
        if (player_ && runIndex_ >= 0) runClock_ = _cumulativeMs(entries(), runIndex_) + position_;
        laufAuffrischen();
    });

    // A change of production stops the run even while the tab is hidden.
    connect(&state_, &AppState::changed, this, [this] { produktionPruefen(); });
    folgen(&state_, &AppState::changed,
           Aenderung::Auswahl | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues | Aenderung::Marken |
               Aenderung::Produktion | Aenderung::Einstellungen | Aenderung::Verknuepfungen);
    // The filter on the whole application sees a mouse press even when a child widget uses it up
    // itself; eventFilter needs that to bring the focus back.
    qApp->installEventFilter(this);
    produktionPruefen();
}

ZeitplanerScreen::~ZeitplanerScreen() {
    // Removed before the teardown, so that application events it causes no longer come here
    // through this filter.
    qApp->removeEventFilter(this);
    runTimer_->stop();
    _disposePlayer();
    // The length queue stops before its next entry (its continuation checks for the
    // screen); a measurement under way ends by itself.
}

const QList<TimelineEntry>& ZeitplanerScreen::entries() const {
    const Production* p = state_.currentProduction();
    // This is a reference into the production, not a copy. Code that goes on using an entry while
    // the plan may change copies the entry first, as _playSegment and _seekToGlobalMs do.
    return p ? p->timePlan : keineEintraege();
}

const QList<TimeMarker>& ZeitplanerScreen::markers() const {
    const Production* p = state_.currentProduction();
    return p ? p->timeMarkers : keineMarker();
}

const TimelineEntry* ZeitplanerScreen::entryById(const QString& id) const {
    for (const TimelineEntry& e : entries())
        if (e.id == id) return &e;
    // Ids may be stale, for instance after an entry was deleted, so callers have to test for null.
    return nullptr;
}

QString ZeitplanerScreen::w(const QString& de, const QString& en) const {
    return AppLocalizations::of(this).waehle(de, en);
}

void ZeitplanerScreen::meldung(const QString& text, int dauerMs, std::optional<QColor> farbe) {
    // Without a host the message is dropped silently.
    if (auto* host = HinweisHost::von(this)) {
        Hinweis h{text};
        h.dauerMs = dauerMs;
        h.farbe = farbe;
        host->zeigen(h);
    }
}

void ZeitplanerScreen::produktionPruefen() {
    const Production* p = state_.currentProduction();
    const std::optional<QString> jetzt = p ? std::optional<QString>(p->id) : std::nullopt;
    // Comparing optionals covers "no production" as well. Most calls end here, because this runs
    // at each change of the state and at each build.
    if (jetzt == shownProduction_) return;
    const bool vorher = shownProduction_.has_value();
    shownProduction_ = jetzt;
    flaggenQuellen_.clear();
    // Only leaving a production needs a reset. Going from A to none resets, and going on from none
    // to B finds nothing left to clear.
    if (!vorher) return;
    QPointer<ZeitplanerScreen> selbst = this;
    // Deferred because this can be called in the middle of a build, while the reset stops the
    // player and refreshes the same parts.
    QTimer::singleShot(0, this, [selbst] {
        if (selbst) selbst->_showGewechselt();
    });
}

void ZeitplanerScreen::aufbauen() {
    const QList<TimelineEntry>& liste = entries();
    // Checked before a jump is taken: after a change of production the reset is then queued ahead
    // of the jump and does not undo it.
    produktionPruefen();
    // A jump asked for by another screen: taken once the timeline has entries.
    if (state_.pendingTimeMarker && !liste.isEmpty()) {
        // The request is cleared as it is read, so a further build before the jump runs does not
        // queue it twice. With an empty plan it stays for a later build.
        const QString cueId = *std::exchange(state_.pendingTimeMarker, std::nullopt);
        QPointer<ZeitplanerScreen> selbst = this;
        QTimer::singleShot(0, this, [selbst, cueId] {
            if (selbst) selbst->sprungAusfuehren(cueId);
        });
    }
    topBarAuffrischen();
    // Time markers alone change neither the chain's cards nor the body's layout.
    const bool nurMarken = !aenderung().betrifftAusser(Aenderung::Marken);
    if (!nurMarken) kette_->aufbauen(state_, liste);
    // Flags take their look from cues, roles and scenes: anything but markers, the
    // selection and entries of the chain changed, they make it again.
    // The same goes for the departments the filters count the markers by.
    quint32 ohneFolgen = Aenderung::Marken | Aenderung::Auswahl | Aenderung::Zustand | Aenderung::Reiter;
    // A change that names nothing but chain entries leaves the flags' colours and labels as they
    // are, so their stored looks can stay.
    if (nurEintraegeBenannt(aenderung())) ohneFolgen |= Aenderung::Produktion;
    if (aenderung().betrifftAusser(ohneFolgen)) {
        flaggenQuellen_.clear();
        markerListe_->zaehlungVerwerfen();
    }
    // Comes after the counts were discarded above, so the list is built with fresh ones.
    markerListe_->aufbauen(liste, markers(), _currentGlobalMs(liste));
    streifenDaten();
    playerBarAuffrischen();
    if (!nurMarken) koerper_->anordnen();
}

bool ZeitplanerScreen::nurEintraegeBenannt(const Aenderung& a) const {
    // Of the rest of the production, only entries the chain holds are named (a length
    // measured, an entry added): no role changed. Any other id, or the kind as a whole,
    // may be one.
    if (!a.betrifft(Aenderung::Produktion) || a.ganz(Aenderung::Produktion)) return false;
    const QSet<QString>& ids = a.ids(Aenderung::Produktion);
    // A deleted entry is no longer found, so its id gives false and the flags are made again. That
    // costs work but shows nothing outdated.
    return std::all_of(ids.begin(), ids.end(), [this](const QString& id) { return entryById(id) != nullptr; });
}

void ZeitplanerScreen::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    namensBlockPruefen();
    if (koerper_) koerper_->anordnen();
    // Both the bar's height, for an enlarged video, and the strip's width depend on sizes that may
    // just have changed.
    if (bar_ && bar_->isVisible()) playerBarAuffrischen();
}

void ZeitplanerScreen::showEvent(QShowEvent* e) {
    // Files come and go while the tab is away: ask the disk again.
    fileCheck_.clear();
    // Showing may itself cause a build. The count is compared afterwards, so the chain is built
    // here only when that did not happen and the work is not done twice.
    const int vorher = aufbauten();
    StandAnsicht::showEvent(e);
    if (aufbauten() == vorher) kette_->aufbauen(state_, entries());
}

bool ZeitplanerScreen::eventFilter(QObject* o, QEvent* e) {
    if (o == tasten_ && (e->type() == QEvent::KeyPress)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        // Only the bare space bar counts, and it is consumed here. With Ctrl, Shift, Alt or Meta
        // held the key goes on as usual.
        if (k->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            playPause();
            return true;
        }
    }
    // The strip's width is computed from this area and not kept by a layout, so a new size has to
    // be passed on by hand.
    if (o == streifenBereich_ && e->type() == QEvent::Resize && bar_->isVisible()) playerBarAuffrischen();
    if (e->type() == QEvent::MouseButtonPress && isVisible()) {
        auto* wdg = qobject_cast<QWidget*>(o);
        // A click anywhere in this screen gives the focus back to tasten_, so the space bar works
        // again afterwards. Text inputs are left out because they need the focus to be typed in.
        // The press is not consumed and still reaches its widget.
        if (wdg && wdg->window() == window() && isAncestorOf(wdg) && !tasten_->hasFocus() &&
            !SeitenFokus::istTexteingabe(wdg))
            tasten_->setFocus(Qt::MouseFocusReason);
    }
    return StandAnsicht::eventFilter(o, e);
}

// ---- the top bar ----------------------------------------------------------------------

void ZeitplanerScreen::bauTopBar() {
    auto* zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("zeitplanerTopBar"));
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(12);
    uhrBox_ = new QFrame(zeile);
    uhrBox_->setObjectName(QStringLiteral("zeitplanerUhrBox"));
    auto* uhrZeile = new QHBoxLayout(uhrBox_);
    uhrZeile->setContentsMargins(10, 4, 12, 4);
    uhrIcon_ = new QLabel(uhrBox_);
    uhr_ = new QLabel(uhrBox_);
    uhr_->setObjectName(QStringLiteral("zeitplanerUhr"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(20);
    mono.setBold(true);
    uhr_->setFont(mono);
    uhrZeile->addWidget(uhrIcon_);
    uhrZeile->addWidget(uhr_);
    h->addWidget(uhrBox_);
    gesamt_ = new QLabel(zeile);
    QFont mono2 = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono2.setPointSize(13);
    gesamt_->setFont(mono2);
    h->addWidget(gesamt_);
    playBtn_ = new QPushButton(zeile);
    playBtn_->setObjectName(QStringLiteral("zeitplanerPlay"));
    playBtn_->setFocusPolicy(Qt::NoFocus);
    playBtn_->setCursor(Qt::PointingHandCursor);
    connect(playBtn_, &QPushButton::clicked, this, [this] { runActive_ ? _stopTimeline() : _startTimeline(); });
    tourAnchor(QStringLiteral("transport"))->anheften(playBtn_);
    h->addWidget(playBtn_);
    h->addStretch(1);
    namensBlock_ = new QWidget(zeile);
    auto* nv = new QVBoxLayout(namensBlock_);
    nv->setContentsMargins(0, 0, 0, 0);
    nv->setSpacing(0);
    name_ = new QLabel(namensBlock_);
    name_->setAlignment(Qt::AlignRight);
    QFont fett = name_->font();
    fett.setBold(true);
    name_->setFont(fett);
    zahlen_ = new QLabel(namensBlock_);
    zahlen_->setAlignment(Qt::AlignRight);
    zahlen_->setStyleSheet(QStringLiteral("color: #888;"));
    nv->addWidget(name_);
    nv->addWidget(zahlen_);
    namensBlock_->setMaximumWidth(320);
    h->addWidget(namensBlock_);
    topBar_ = new ScrollendeLeiste(zeile);
}

void ZeitplanerScreen::namensBlockPruefen() {
    // The name and counts only where the bar's inner width holds them (700 and more).
    namensBlock_->setVisible(width() - 32 >= 700);
}

void ZeitplanerScreen::topBarAuffrischen() {
    const QList<TimelineEntry>& liste = entries();
    const Production* p = state_.currentProduction();
    const QString name = p ? p->name : QString();
    // Cut at the same 320 that limits the block's width; the tooltip keeps the full name.
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, 320));
    name_->setToolTip(name);
    const AppLocalizations& sprache = AppLocalizations::of(this);
    zahlen_->setText(sprache.anzahl(liste.size(), QStringLiteral("%1 Medium"), QStringLiteral("%1 Medien"), QStringLiteral("%1 medium"),
                                    QStringLiteral("%1 media")) +
                     QStringLiteral("  ") +
                     sprache.anzahl(markers().size(), QStringLiteral("%1 Marker"), QStringLiteral("%1 Marker"), QStringLiteral("%1 marker"),
                                    QStringLiteral("%1 markers")));
    namensBlockPruefen();
    laufAuffrischen();
}

void ZeitplanerScreen::laufAuffrischen() {
    const QList<TimelineEntry>& liste = entries();
    // Read once and used for the clock, the strip and the marker list, so they show the same
    // moment in a pass.
    const int64_t jetzt = _currentGlobalMs(liste);
    const int64_t gesamt = _totalDurationMs(liste);
    uhr_->setText(audioMarkUhr(jetzt));
    gesamt_->setText(QStringLiteral("/ ") + audioMarkUhr(gesamt));
    // A pixmap set again repaints the clock's box and all beneath it, at every tick and build.
    if (std::exchange(uhrIconLauf_, int(runActive_)) != int(runActive_))
        uhrIcon_->setPixmap(runActive_ ? alsQIcon(kAufnahmePunkt, kRot, 18).pixmap(18, 18)
                                       : alsQIcon(ic::schedule, QColor(0x88, 0x88, 0x88), 18).pixmap(18, 18));
    // A style sheet set again polishes the box again, even when it is the same text:
    // the tick and every build come here, so it is set only when the run starts or ends.
    const QString box = runActive_ ? QStringLiteral("#zeitplanerUhrBox { background: rgba(24,95,165,40); border: 1px "
                                                    "solid #185FA5; border-radius: 8px; }")
                                   : QStringLiteral("#zeitplanerUhrBox { border: 1px solid rgba(128,128,128,80); "
                                                    "border-radius: 8px; }");
    if (uhrBox_->styleSheet() != box) uhrBox_->setStyleSheet(box);
    const QString text = runActive_ ? QStringLiteral("Stop") : w(QStringLiteral("Abspielen"), QStringLiteral("Play"));
    // The button's text stands for the run's state and for the language together, so comparing it
    // catches a change of either. The icon and style are set only then, which keeps the frequent
    // calls cheap.
    if (playBtn_->text() != text) {
        const QColor farbe = runActive_ ? kRot : kGruen;
        playBtn_->setText(text);
        playBtn_->setToolTip(text);
        playBtn_->setIcon(alsQIcon(runActive_ ? ic::stop : ic::play_arrow, Qt::white, 18));
        playBtn_->setStyleSheet(gefuelltStil(farbe, QStringLiteral("border-radius: 8px; padding: 6px 14px; font-weight: bold;")));
    }
    // isVisible is also false while the whole tab is hidden, so none of these controls is touched
    // then.
    if (bar_->isVisible()) {
        posText_->setText(audioMarkUhr(position_));
        laengeText_->setText(audioMarkUhr(length_));
        // While the user holds the handle the player's reports must not pull it away.
        if (!regler_->isSliderDown()) {
            // valueChanged is connected to the player's seek. Without the blocker each position
            // report set here would send the player back to that position.
            const QSignalBlocker still(regler_);
            // The slider counts milliseconds as int, so longer files are capped at INT_MAX. With
            // no length known yet it gets the range 0 to 1 and stands at 0, which avoids an empty
            // range.
            const int hoechst = length_ < 1 ? 1 : int(std::min<int64_t>(length_, INT_MAX));
            regler_->setRange(0, hoechst);
            regler_->setValue(length_ < 1 ? 0 : int(std::clamp<int64_t>(position_, 0, hoechst)));
        }
        barPlay_->setIcon(playing_ ? ic::pause : ic::play_arrow);
        audioIcon_->setPixmap(alsQIcon(playing_ ? ic::equalizer : ic::music_note, kGruen, 28).pixmap(28, 28));
        streifen_->setPosition(jetzt);
        streifenZeit_->setText(audioMarkUhr(jetzt) + QStringLiteral(" / ") + audioMarkUhr(gesamt));
        // The label lies freely over the strip's area and is aligned to its right edge, so its
        // size must fit the new text before it is moved.
        streifenZeit_->adjustSize();
        streifenZeit_->move(streifenBereich_->width() - streifenZeit_->width() - 4,
                            streifenBereich_->height() - streifenZeit_->height());
        const bool gewaehlt = selectedMarkerId_.has_value();
        jetztBtn_->setToolTip(gewaehlt ? w(QStringLiteral("Aktuelle Zeit (%1) auf gewählten Cue-Marker übertragen"),
                                           QStringLiteral("Transfer current time (%1) to the selected cue marker"))
                                             .arg(audioMarkUhr(jetzt))
                                       : w(QStringLiteral("Erst einen Marker/eine Fahne anwählen"),
                                           QStringLiteral("Select a marker/flag first")));
    }
    kette_->kartenZustand();
    if (markerListe_) markerListe_->zeitSetzen(jetzt);
}

// ---- the player bar -------------------------------------------------------------------

void ZeitplanerScreen::bauPlayerBar() {
    bar_ = new QWidget;
    bar_->setObjectName(QStringLiteral("zeitplanerPlayerBar"));
    bar_->setAutoFillBackground(true);
    QPalette pal = bar_->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    bar_->setPalette(pal);
    auto* spalte = new QVBoxLayout(bar_);
    spalte->setContentsMargins(8, 8, 8, 4);
    spalte->setSpacing(4);

    const MedienFlaeche f = medienFlaecheBauen(bar_, QStringLiteral("zeitplanerAudioBox"), 360);
    dateiFlaeche_ = f.halter;
    audioPane_ = f.audio;
    audioIcon_ = f.audioIcon;
    audioText_ = f.audioText;
    videoPlatz_ = f.videoPlatz;
    spalte->addWidget(dateiFlaeche_, 1);
    ohneTon_ = ohneTonHinweisBauen(bar_);
    spalte->addWidget(ohneTon_);

    // The lower part stands on the screen's background.
    auto* unten = new QWidget(bar_);
    // Child widgets inherit the palette, so without one of its own this part would be white on
    // black like the bar around it.
    unten->setAutoFillBackground(true);
    unten->setPalette(QApplication::palette());
    auto* untenSpalte = new QVBoxLayout(unten);
    untenSpalte->setContentsMargins(4, 0, 4, 0);
    untenSpalte->setSpacing(0);
    streifenBereich_ = new QWidget(unten);
    streifenBereich_->setFixedHeight(88);
    // Needed for the resize case in eventFilter, which sets the strip's width again.
    streifenBereich_->installEventFilter(this);
    auto* sb = new QVBoxLayout(streifenBereich_);
    sb->setContentsMargins(0, 0, 0, 8);
    streifenScroll_ = new QScrollArea(streifenBereich_);
    streifenScroll_->setFrameShape(QFrame::NoFrame);
    streifenScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    streifenScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    streifenScroll_->setWidgetResizable(false);
    streifen_ = new ZeitplanerStreifen;
    // The scroll area takes ownership of the strip, which is why the strip is made without a
    // parent.
    streifenScroll_->setWidget(streifen_);
    sb->addWidget(streifenScroll_);
    streifenZeit_ = new QLabel(streifenBereich_);
    QFont klein = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    klein.setPointSize(8);
    streifenZeit_->setFont(klein);
    // The label covers part of the strip; clicks on it have to reach the flags and the timeline
    // beneath.
    streifenZeit_->setAttribute(Qt::WA_TransparentForMouseEvents);
    untenSpalte->addWidget(streifenBereich_);

    streifen_->spulen = [this](int64_t ms) { _seekToGlobalMs(entries(), ms); };
    streifen_->flaggeAntippen = [this](const QString& id) {
        // The strip hands over an id only, so the marker is looked up in the current list. If it
        // is gone, the tap does nothing.
        for (const TimeMarker& m : markers())
            if (m.id == id) return _selectMarker(entries(), m);
    };
    streifen_->flaggeGegriffen = [this](const QString& id) {
        // Taking hold of a flag selects it without seeking, unlike a tap, so playback stays where
        // it is during the drag.
        selectedMarkerId_ = id;
        streifen_->setAusgewaehlt(selectedMarkerId_);
        markerListe_->auswahlGeaendert(selectedMarkerId_, false);
        laufAuffrischen();
    };
    streifen_->flaggeAbgelegt = [this](const QString& id, int64_t ms) { state_.zeitMarkeSetzen(id, ms); };

    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(6);
    zoomAus_ = barKnopf(unten, kZoomAus, [this] { zoomen(-1); }, 14);
    zoomText_ = new QLabel(unten);
    zoomEin_ = barKnopf(unten, ic::add, [this] { zoomen(1); }, 14);
    barPlay_ = barKnopf(unten, ic::play_arrow, [this] { playPause(); }, 24);
    barPlay_->setObjectName(QStringLiteral("zeitplanerBarPlay"));
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    posText_ = new QLabel(unten);
    posText_->setFont(mono);
    regler_ = new QSlider(Qt::Horizontal, unten);
    regler_->setFocusPolicy(Qt::NoFocus);
    regler_->setRange(0, 1);
    // Because laufAuffrischen blocks the signal, a change arriving here comes from the user. The
    // value is already in milliseconds of the current file, the unit in which the slider's range
    // is set.
    connect(regler_, &QSlider::valueChanged, this, [this](int wert) {
        if (player_) player_->seek(wert);
    });
    laengeText_ = new QLabel(unten);
    laengeText_->setFont(mono);
    jetztBtn_ = barKnopf(unten, ic::gps_fixed, [this] { aktuelleZeitUebertragen(); });
    zurueckBtn_ = barKnopf(unten, ic::replay_5, [this] { zurueck5(); });
    vorBtn_ = barKnopf(unten, ic::forward_5, [this] { vor5(); });
    groesseBtn_ = barKnopf(unten, kAuseinander, [this] { videoGroesseUmschalten(); });
    verbergenBtn_ = barKnopf(unten, kVerbergen, [this] { playerBarVerbergen(); });
    for (QWidget* k : {static_cast<QWidget*>(zoomAus_), static_cast<QWidget*>(zoomText_),
                       static_cast<QWidget*>(zoomEin_), static_cast<QWidget*>(barPlay_), static_cast<QWidget*>(posText_)})
        zeile->addWidget(k);
    zeile->addWidget(regler_, 1);
    for (QWidget* k : {static_cast<QWidget*>(laengeText_), static_cast<QWidget*>(jetztBtn_),
                       static_cast<QWidget*>(zurueckBtn_), static_cast<QWidget*>(vorBtn_),
                       static_cast<QWidget*>(groesseBtn_), static_cast<QWidget*>(verbergenBtn_)})
        zeile->addWidget(k);
    untenSpalte->addLayout(zeile);
    spalte->addWidget(unten);
    bar_->hide();
}

// Both are needed: a player alone stays hidden after the user closed the bar, and the flag alone
// has nothing to show.
bool ZeitplanerScreen::playerBarSichtbar() const { return player_ && playerBarShown_; }

int ZeitplanerScreen::playerBarHoehe() const {
    const QWidget* fenster = window();
    return audioMarkPlayerHoehe(videoEnlarged_, audioOnly_, fenster ? fenster->height() : height());
}

void ZeitplanerScreen::streifenDaten() {
    const QList<TimelineEntry>& liste = entries();
    const int64_t gesamt = _totalDurationMs(liste);
    QList<StreifenBlock> bloecke;
    bloecke.reserve(liste.size());
    // The running start of the next block: entries of 60000 and 30000 start at 0 and 60000. The
    // same duration function serves for width and sum, so the blocks join without gaps.
    int64_t s = 0;
    for (const TimelineEntry& e : liste) {
        const int64_t d = audioMarkDauer(e);
        bloecke.append({e.id, e.type, e.label, s, d, currentEntryId_ && *currentEntryId_ == e.id});
        s += d;
    }
    // A flag's colour and label come from its marker's type, cue, role and scene and
    // from the cues, roles and scenes of the state: while only time markers changed, a
    // flag whose marker kept those takes them from the last build (found at its place,
    // else by id).
    const QList<TimeMarker>& ms = markers();
    QList<FlaggenQuelle> quellen;
    quellen.reserve(ms.size());
    QList<StreifenFlagge> flaggen;
    flaggen.reserve(ms.size());
    QHash<QString, qsizetype> alteStelle;
    // The time and the note are left out on purpose: neither _markerAccent nor _markerLabel reads
    // them. If one of those functions comes to use another field of the marker, that field has to
    // be compared here too, or flags keep an old look.
    const auto gleicheQuelle = [](const FlaggenQuelle& q, const TimeMarker& m) {
        return q.id == m.id && q.type == m.type && q.cueId == m.cueId && q.roleId == m.roleId && q.sceneId == m.sceneId;
    };
    for (qsizetype i = 0; i < ms.size(); ++i) {
        const TimeMarker& m = ms[i];
        const FlaggenQuelle* alt = nullptr;
        if (i < flaggenQuellen_.size() && gleicheQuelle(flaggenQuellen_[i], m)) {
            alt = &flaggenQuellen_[i];
        } else if (!flaggenQuellen_.isEmpty()) {
            // A marker that moved a little in time stands a few places away.
            constexpr qsizetype kNah = 8;
            // Looks up to eight places back and seven ahead, within the list: for place 20 that is
            // 12 to 27.
            for (qsizetype j = std::max<qsizetype>(0, i - kNah); !alt && j < std::min(flaggenQuellen_.size(), i + kNah); ++j)
                if (gleicheQuelle(flaggenQuellen_[j], m)) alt = &flaggenQuellen_[j];
        }
        if (!alt && !flaggenQuellen_.isEmpty()) {
            // The table of ids is filled only when the first marker misses both its place and the
            // neighbourhood, and then serves the rest of this pass. A new marker gets -1 and has
            // its look computed.
            if (alteStelle.isEmpty())
                for (qsizetype j = 0; j < flaggenQuellen_.size(); ++j) alteStelle.insert(flaggenQuellen_[j].id, j);
            const qsizetype j = alteStelle.value(m.id, -1);
            if (j >= 0 && gleicheQuelle(flaggenQuellen_[j], m)) alt = &flaggenQuellen_[j];
        }
        // alt points into flaggenQuellen_, so the element is copied and the old list must stay
        // untouched until the loop has ended.
        if (alt) quellen.append(*alt);
        else quellen.append({m.id, m.type, m.cueId, m.roleId, m.sceneId, _markerAccent(state_, m), _markerLabel(state_, m)});
        flaggen.append({m.id, m.timestampMs, m.type, quellen.last().akzent, quellen.last().label});
    }
    flaggenQuellen_ = std::move(quellen);
    streifen_->setProperty("englisch", AppLocalizations::of(this).istEnglisch());
    streifen_->setDaten(std::move(bloecke), std::move(flaggen), gesamt);
    streifen_->setAusgewaehlt(selectedMarkerId_);
    // With no plan, or a total of zero, there is nothing to place flags against, so the area
    // disappears.
    streifenBereich_->setVisible(gesamt > 0);
}

void ZeitplanerScreen::playerBarAuffrischen() {
    const bool zeigen = playerBarSichtbar();
    bar_->setVisible(zeigen);
    // A hidden bar needs no layout, but the top bar, the chain and the marker list still have to
    // be refreshed.
    if (!zeigen) return laufAuffrischen();
    bar_->setFixedHeight(playerBarHoehe());
    static_cast<QStackedLayout*>(dateiFlaeche_->layout())->setCurrentWidget(audioOnly_ ? audioPane_ : videoPlatz_);
    QString label;
    if (currentEntryId_)
        if (const TimelineEntry* e = entryById(*currentEntryId_)) label = e->label;
    audioText_->setText(audioText_->fontMetrics().elidedText(label, Qt::ElideRight, 300));
    zoomText_->setText(QString::number(zoom_) + QStringLiteral("×"));
    groesseBtn_->setVisible(!audioOnly_);
    groesseBtn_->setIcon(videoEnlarged_ ? kZusammen : kAuseinander);
    groesseBtn_->setToolTip(videoEnlarged_ ? w(QStringLiteral("Verkleinern"), QStringLiteral("Shrink"))
                                           : w(QStringLiteral("Vergrößern"), QStringLiteral("Enlarge")));
    verbergenBtn_->setToolTip(w(QStringLiteral("Player ausblenden"), QStringLiteral("Hide player")));
    zurueckBtn_->setToolTip(w(QStringLiteral("5 s zurück"), QStringLiteral("Back 5 s")));
    vorBtn_->setToolTip(w(QStringLiteral("5 s vor"), QStringLiteral("Forward 5 s")));
    // Without a selected marker the button has nothing to do: disabled, and it looks it.
    jetztBtn_->setEnabled(selectedMarkerId_.has_value());
    // The strip is the bar's inner width times the zoom; it scrolls only when zoomed.
    const int breite = std::max(1, streifenScroll_->viewport()->width());
    // A viewport of 900 at zoom 3 gives a strip of 2700. At zoom 1 it fits exactly, so no scroll
    // bar is offered.
    streifen_->setFixedWidth(breite * zoom_);
    streifenScroll_->setHorizontalScrollBarPolicy(zoom_ > 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Comes last because the time label is placed by the sizes set above and the controls are
    // filled only while the bar is visible.
    laufAuffrischen();
}

void ZeitplanerScreen::zoomen(int schritt) {
    // The zoom moves in whole steps from 1 to 12; a further step at either end changes nothing.
    zoom_ = std::clamp(zoom_ + schritt, 1, 12);
    playerBarAuffrischen();
}

void ZeitplanerScreen::playPause() {
    if (!player_) return;
    // playing_ is not changed here. It follows the player's own report in abonnieren, so the icon
    // shows what the player does and not what was asked of it.
    if (playing_) player_->pause();
    else player_->play();
}

void ZeitplanerScreen::zurueck5() {
    // Stops at the start of the file: from 3200 it goes to 0, not into the entry before.
    if (player_) player_->seek(std::max<int64_t>(0, position_ - 5000));
}

void ZeitplanerScreen::vor5() {
    if (!player_) return;
    int64_t ziel = position_ + 5000;
    // Only a known length limits the jump: at 58000 of 60000 it goes to 60000. While the length is
    // still 0 a limit would send the player back to the start.
    if (length_ >= 1) ziel = std::min(ziel, length_);
    player_->seek(ziel);
}

QWidget* ZeitplanerScreen::jetztKnopf() const { return jetztBtn_; }

void ZeitplanerScreen::aktuelleZeitUebertragen() {
    if (!selectedMarkerId_) return;
    // The marker gets the time on the whole timeline, not the position within the file.
    state_.zeitMarkeSetzen(*selectedMarkerId_, _currentGlobalMs(entries()));
}

void ZeitplanerScreen::playerBarVerbergen() {
    // Only the display goes; the player keeps running, and markerWaehlen can bring the bar back.
    playerBarShown_ = false;
    playerBarAuffrischen();
}

void ZeitplanerScreen::videoGroesseUmschalten() {
    videoEnlarged_ = !videoEnlarged_;
    playerBarAuffrischen();
}

// ---- the clock ------------------------------------------------------------------------

int64_t ZeitplanerScreen::_totalDurationMs(const QList<TimelineEntry>& liste) const { return audioMarkGesamt(liste); }

int64_t ZeitplanerScreen::_cumulativeMs(const QList<TimelineEntry>& liste, int index) const {
    return audioMarkStart(liste, index);
}

int64_t ZeitplanerScreen::_currentGlobalMs(const QList<TimelineEntry>& liste) const {
    // During a run the clock kept by the timer counts. Outside it the time is the current entry's
    // start plus the player's position, and 0 when no entry is current or the entry has left the
    // plan.
    if (runActive_) return runClock_;
    if (!currentEntryId_) return 0;
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].id == *currentEntryId_) return _cumulativeMs(liste, i) + position_;
    return 0;
}

// ---- the player -----------------------------------------------------------------------

void ZeitplanerScreen::_initPlayer(const QString& pfad, bool audioOnly, bool autoPlay) {
    // The old player goes even when the new file turns out to be missing, so nothing of the
    // previous entry plays on.
    _disposePlayer();
    const bool da = fuehrtZuRegulaererDatei(pfad);
    // The chain's answer for this path was wrong: ask the disk again for every card.
    if (fileCheck_.contains(pfad) && fileCheck_.value(pfad) != da) {
        fileCheck_.clear();
        kette_->aufbauen(state_, entries());
    }
    // player_ stays null in this case, which _playSegment takes as the sign to move on.
    if (!da) {
        playerBarShown_ = false;
        playerBarAuffrischen();
        return;
    }
    player_ = erzeugePlayer(!audioOnly);
    audioOnly_ = audioOnly;
    if (!audioOnly) {
        video_ = new VideoAnsicht(player_, videoPlatz_);
        video_->setObjectName(QStringLiteral("zeitplanerVideo"));
        videoPlatz_->layout()->addWidget(video_);
    }
    // Subscribed before the file is opened, so that no early report of length or state is missed.
    abonnieren();
    // Both kinds of separator are looked for, so the trail holds the file's name without its
    // folders. With neither found the result is -1 and the whole text is kept.
    const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    CrashLog::spur(QStringLiteral("Audio Mark: Datei geöffnet · ") + pfad.mid(schnitt + 1));
    // A hidden tab opens at once (a run goes on there without picture) rather than wait
    // for a showing that may not come.
    auto auftrag = oeffnenMitBild(player_, video_, pfad, autoPlay, wartendesOpen_, !isVisible());
    _merkeOpen(auftrag);
    QPointer<ZeitplanerScreen> selbst = this;
    // The opening may finish after the screen is gone, hence the guarded pointer. The stored
    // answer must also still say that the file exists; once it is cleared, a further failure does
    // not build the chain again.
    auftrag->wennFertig([selbst, pfad](const std::optional<QString>& fehler) {
        // A file gone since it was checked: the chain asks the disk again.
        if (fehler && selbst && !fuehrtZuRegulaererDatei(pfad) && selbst->fileCheck_.value(pfad, false)) {
            selbst->fileCheck_.clear();
            selbst->kette_->aufbauen(selbst->state_, selbst->entries());
        }
    });
    playerBarShown_ = true;
    playerBarAuffrischen();
}

void ZeitplanerScreen::abonnieren() {
    QPointer<ZeitplanerScreen> selbst = this;
    // These callbacks hold the bare this. That works because _disposePlayer, which the destructor
    // calls too, clears the subscriptions before the screen goes.
    subscriptions_.push_back(player_->aufPosition([this](int64_t ms) {
        position_ = ms;
        laufAuffrischen();
    }));
    subscriptions_.push_back(player_->aufDauer([this](int64_t ms) {
        length_ = ms;
        laufAuffrischen();
        // A jump asked for while the file was opening waits until the length is known. It is taken
        // out before the seek, so a later report of the length does not jump a second time.
        if (ms >= 1 && pendingSeekOffset_) {
            const int64_t ziel = *std::exchange(pendingSeekOffset_, std::nullopt);
            if (player_) player_->seek(ziel);
        }
    }));
    subscriptions_.push_back(player_->aufSpielt([this](bool s) {
        playing_ = s;
        laufAuffrischen();
    }));
    subscriptions_.push_back(player_->aufOhneTon([this](bool ohne) { ohneTonZeigen(ohneTon_, ohne); }));
}

void ZeitplanerScreen::_merkeOpen(PlayerAuftragPtr auftrag) {
    pendingOpen_ = auftrag;
    QPointer<ZeitplanerScreen> selbst = this;
    // The callback is handed to the order itself. A strong pointer inside it could keep the order
    // alive through its own callback.
    std::weak_ptr<PlayerAuftrag> schwach = auftrag;
    auftrag->wennFertig([selbst, schwach](const std::optional<QString>& fehler) {
        if (fehler) zeitplanerKonsole(QStringLiteral("Medien-Wiedergabe: ") + *fehler);
        // An earlier order may finish after a newer one was stored; the comparison keeps it from
        // clearing the newer one.
        if (selbst && selbst->pendingOpen_ && selbst->pendingOpen_ == schwach.lock()) selbst->pendingOpen_.reset();
    });
}

void ZeitplanerScreen::_disposePlayer() {
    subscriptions_.clear();  // cancelled before the player is handed over
    ohneTonZeigen(ohneTon_, false);
    auto wartend = std::exchange(wartendesOpen_, nullptr);
    // The members are emptied as they are passed on, so anything that comes back to the screen
    // during the handover finds no player here.
    raeumePlayerAb(std::exchange(player_, nullptr), std::exchange(pendingOpen_, nullptr));
    // An open still waiting for the picture never reached libmpv: ending it lets the
    // guard dispose of the player now.
    if (wartend) wartend->abschliessen(QStringLiteral("abgebrochen"));
    if (video_) {
        // deleteLater waits for the event loop, so the view is hidden at once to take the old
        // picture away.
        video_->hide();
        video_->deleteLater();
        video_ = nullptr;
    }
    // Otherwise the clock and the slider would carry the last file's values into the next. Nothing
    // is redrawn here; _initPlayer and _stopTimeline do that afterwards.
    position_ = 0;
    length_ = 0;
    playing_ = false;
}

// ---- the run --------------------------------------------------------------------------

void ZeitplanerScreen::_startTimeline() {
    if (entries().isEmpty()) return;
    runActive_ = true;
    runIndex_ = 0;
    runClock_ = 0;
    // Marks waiting steps of earlier runs as outdated. If a plan begins with a pause and the user
    // stops and starts again during it, the first timer still fires with index 0 while the new run
    // is at 0 too; only the number tells them apart.
    ++runNummer_;
    laufAuffrischen();
    _playSegment(0);
    // The first segment is opened before the timer starts, and the test keeps the timer off if the
    // run has ended by then.
    if (runActive_) runTimer_->start();
}

void ZeitplanerScreen::_playSegment(int index) {
    const QList<TimelineEntry>& liste = entries();
    if (index >= liste.size()) return _stopTimeline();
    // A copy, because the plan can change while this entry is being opened.
    const TimelineEntry e = liste[index];
    runIndex_ = index;
    // Set before the strip is built, which highlights the block with this id.
    currentEntryId_ = e.id;
    streifenDaten();
    laufAuffrischen();
    QPointer<ZeitplanerScreen> selbst = this;
    const quint64 lauf = runNummer_;
    auto weiter = [selbst, lauf, index] {
        // The step may come after the screen was closed, the run stopped or restarted, or another
        // segment begun. In each of these cases it must do nothing.
        if (selbst && selbst->runActive_ && selbst->runNummer_ == lauf && selbst->runIndex_ == index)
            selbst->_playSegment(index + 1);
    };
    if (e.type == u"pause") {
        // The timer takes an int, so a longer pause is cut to INT_MAX milliseconds instead of
        // overflowing.
        QTimer::singleShot(int(std::min<int64_t>(audioMarkDauer(e), INT_MAX)), this, weiter);
        return;
    }
    _initPlayer(e.filePath, e.type == u"audio", true);
    // Going on through the event loop also keeps a row of missing files from nesting one call in
    // the next.
    if (!player_) {
        // No player for a missing or empty file: the run goes on with the next entry.
        QTimer::singleShot(0, this, weiter);
        return;
    }
    const QString id = e.id;
    // Subscribed here and not in abonnieren, because only a run moves on at the end of a file.
    // Playback started by a seek simply ends.
    subscriptions_.push_back(player_->aufZuEnde([selbst, weiter, id](bool ende) {
        // The entry is then looked up by its id, since it may have been moved, changed or deleted
        // while it played. A duration of 0 stands for not yet measured, and other values are kept.
        if (!ende || !selbst || !selbst->runActive_) return;
        // The length played is the file's length: kept when it was not measured yet.
        if (const TimelineEntry* jetzt = selbst->entryById(id); jetzt && jetzt->durationMs == 0 && selbst->length_ >= 1)
            AppStateMediaListOps::updateTimelineEntry(selbst->state_, id, {.durationMs = selbst->length_});
        // The next entry replaces this player: not from inside its own event.
        QTimer::singleShot(0, selbst, weiter);
    }));
}

void ZeitplanerScreen::_stopTimeline() {
    _disposePlayer();
    runTimer_->stop();
    runActive_ = false;
    // With -1 the timer's callback has no segment to work out a time for.
    runIndex_ = -1;
    runClock_ = 0;
    currentEntryId_.reset();
    // Comes after currentEntryId_ was cleared, so no block stays highlighted.
    streifenDaten();
    playerBarAuffrischen();
}

// ---- seeking --------------------------------------------------------------------------

void ZeitplanerScreen::_seekToGlobalMs(const QList<TimelineEntry>& liste, int64_t ms) {
    // Turns a time on the whole line into an entry and an offset: with entries of 60000 and 30000,
    // 70000 is index 1 at 10000. Where there is no such place, the seek is dropped.
    const auto stelle = audioMarkStelle(liste, ms);
    if (!stelle) return;
    const TimelineEntry ziel = liste[stelle->index];
    // A pause has no file to open, so a jump into one changes nothing.
    if (ziel.type == u"pause") return;
    // The player counts as well: the entry can still be current although its file could not be
    // opened, and then it has to be opened anew.
    const bool selbes = currentEntryId_ && *currentEntryId_ == ziel.id && player_;
    switch (spulSchritt(selbes, length_)) {
    case SpulSchritt::springen:
        player_->seek(stelle->offsetMs);
        return;
    case SpulSchritt::merken:
        // The file is already opening, so the offset is only kept until the player reports its
        // length. A second jump in the meantime replaces the first.
        pendingSeekOffset_ = stelle->offsetMs;
        return;
    case SpulSchritt::oeffnen:
        // Another file opens outside the run: the run ends first.
        if (runActive_) _stopTimeline();
        // Must follow the stop above, which clears currentEntryId_.
        currentEntryId_ = ziel.id;
        streifenDaten();
        // Set before the opening, since the report of the length uses it up. _disposePlayer, which
        // runs first inside _initPlayer, leaves it alone.
        pendingSeekOffset_ = stelle->offsetMs;
        _initPlayer(ziel.filePath, ziel.type == u"audio", false);
        return;
    }
}

void ZeitplanerScreen::_selectMarker(const QList<TimelineEntry>& liste, const TimeMarker& marker) {
    const int64_t ms = marker.timestampMs;
    _seekToGlobalMs(liste, ms);
    selectedMarkerId_ = marker.id;
    streifen_->setAusgewaehlt(selectedMarkerId_);
    laufAuffrischen();
    markerListe_->auswahlGeaendert(selectedMarkerId_, true);
    // A zoomed strip brings the marker to its middle once the bar is laid out.
    QPointer<ZeitplanerScreen> selbst = this;
    QTimer::singleShot(0, this, [selbst, ms] {
        // Checked again here because the zoom or the bar may have changed since the marker was
        // chosen.
        if (!selbst || selbst->zoom_ <= 1 || !selbst->bar_->isVisible()) return;
        const int64_t gesamt = selbst->_totalDurationMs(selbst->entries());
        if (gesamt <= 0) return;
        QScrollBar* leiste = selbst->streifenScroll_->horizontalScrollBar();
        const double vp = selbst->streifenScroll_->viewport()->width();
        // Half the viewport is taken off to centre the marker. With a viewport of 900, zoom 4 and
        // a marker at half the total that is 1800 - 450 = 1350; markers near the ends are held at
        // the scroll bar's limits.
        const int ziel = int(std::clamp(double(ms) / double(gesamt) * (selbst->zoom_ * vp) - vp / 2, 0.0,
                                        double(leiste->maximum())));
        // The scroll bar is both target and parent, so the animation cannot outlive it.
        auto* anim = new QPropertyAnimation(leiste, "value", leiste);
        anim->setDuration(320);
        anim->setEasingCurve(QEasingCurve::InOutCubic);
        anim->setEndValue(ziel);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void ZeitplanerScreen::markerWaehlen(const QString& markerId) {
    for (const TimeMarker& m : markers())
        if (m.id == markerId) {
            _selectMarker(entries(), m);
            break;
        }
    // Brings a hidden bar back even when the selection opened no new file. Without a player it
    // still stays out of sight.
    if (!playerBarShown_) {
        playerBarShown_ = true;
        playerBarAuffrischen();
    }
}

// ---- reactions a build detects --------------------------------------------------------

void ZeitplanerScreen::sprungAusfuehren(const QString& cueId) {
    const QList<TimelineEntry>& liste = entries();
    // Markers go before entries: a cue marked on the timeline is jumped to there, and only
    // otherwise at the start of an entry carrying it. The first match wins, and a cue found in
    // neither does nothing.
    for (const TimeMarker& m : markers())
        if (m.cueId && *m.cueId == cueId) {
            _seekToGlobalMs(liste, m.timestampMs);
            // Follows the seek, which may have made another entry the current one.
            _scrollChainToActive();
            return;
        }
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].cueId && *liste[i].cueId == cueId) {
            _seekToGlobalMs(liste, _cumulativeMs(liste, i));
            _scrollChainToActive();
            return;
        }
}

void ZeitplanerScreen::_showGewechselt() {
    _stopTimeline();
    // An offset still waiting would otherwise be applied to the first file opened in the new
    // production.
    pendingSeekOffset_.reset();
    selectedMarkerId_.reset();
    streifen_->zuruecksetzen();
    streifen_->setAusgewaehlt(std::nullopt);
    markerListe_->auswahlGeaendert(std::nullopt, false);
    markerListe_->zuruecksetzen();
    laufAuffrischen();
}

void ZeitplanerScreen::_scrollChainToActive() {
    if (!currentEntryId_ || !kette_->scroll()->isVisible()) return;
    const QList<TimelineEntry>& liste = entries();
    for (int i = 0; i < liste.size(); ++i) {
        if (liste[i].id != *currentEntryId_) continue;
        QScrollBar* leiste = kette_->scroll()->verticalScrollBar();
        auto* anim = new QPropertyAnimation(leiste, "value", leiste);
        anim->setDuration(300);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        // Counts 64 for each entry and leaves 40 above the target: entry 5 gives 280, and entry 0
        // would give -40 and is held at 0.
        anim->setEndValue(std::clamp(i * 64 - 40, 0, leiste->maximum()));
        anim->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
}

// ---- parts the tests reach --------------------------------------------------------------

QWidget* ZeitplanerScreen::markerFlaeche() const { return markerFlaeche_; }
QWidget* ZeitplanerScreen::markerInhalt() const { return markerFlaeche_->inhalt(); }
QWidget* ZeitplanerScreen::kette() const { return kette_; }
QScrollArea* ZeitplanerScreen::ketteScroll() const { return kette_->scroll(); }
QWidget* ZeitplanerScreen::koerper() const { return koerper_; }
QWidget* ZeitplanerScreen::trenner() const { return koerper_->trenner(); }
QWidget* ZeitplanerScreen::karte(const QString& entryId) const { return kette_->karte(entryId); }

double ZeitplanerScreen::gezeigteKettenHoehe(double gespeichert, double hoehe) {
    // At a height of 800 the upper limit is 440. At 200 the share would be 110, below the lower
    // limit; the inner max lifts it to 140, because std::clamp needs its limits in order.
    return std::clamp(gespeichert, 140.0, std::max(140.0, 0.55 * hoehe));
}

// Dragging from 300 by 400 stops at 560, and from 250 by -100 at 200.
double ZeitplanerScreen::kettenBreiteNachZug(double breite, double dx) { return std::clamp(breite + dx, 200.0, 560.0); }

}  // namespace kulisso
