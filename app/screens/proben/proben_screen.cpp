/*
 * Builds the rehearsal screen and drives its three time sources: the stopwatch, the position of a
 * loaded medium and a running show clock, local or received from the session. The tick handlers
 * and the player's signals write `timeText_`, and `uhrZeigen` turns it, or the live show time,
 * into the clock box and the start button. `aufbauen` redraws the panels from the current
 * production and the session, leaving timer and focus work to the event loop. Notes travel two
 * ways through hooks that `sitzungsHaken` installs: received changes go into `AppState`, local
 * edits go out to the session. `setSitzung` may swap or clear the session at run time, so code
 * using `sync_` checks it or calls `verbunden` first.
 */
#include "screens/proben/proben_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/proben/proben_chip.h"
#include "screens/proben/proben_eingabe.h"
#include "screens/proben/proben_export.h"
#include "screens/proben/proben_icons.h"
#include "screens/proben/proben_liste.h"
#include "screens/proben/proben_player.h"
#include "services/sitzung/sync_service.h"
#include "utils/cues/reihenfolge.h"
#include "views/stil/gewerk_farbe.h"
#include "views/dialoge/hinweise.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/produktionen/show_stand_ansicht.h"
#include "views/stil/theme.h"
#include "views/felder/tippt_gerade.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

// ---------------------------------------------------------------- stopwatch

void ProbenStoppuhr::start() {
    // A second start while running must do nothing: restarting `seit_` would drop the time counted
    // since the first start, because that span reaches `basis_` only in `stop`.
    if (laeuft_) return;
    laeuft_ = true;
    seit_.start();
}

// Moves the finished span into `basis_`, so spans add up over pauses: 3000 ms run, a pause, then
// 2000 ms run gives 5000 ms.
void ProbenStoppuhr::stop() {
    if (!laeuft_) return;
    basis_ += seit_.elapsed();
    laeuft_ = false;
}

// Stops as well as clears. `seit_` may keep its old start time, since it is read only while
// `laeuft_` is true and `start` sets it anew.
void ProbenStoppuhr::reset() {
    laeuft_ = false;
    basis_ = 0;
}

// Finished spans plus the open one. With `basis_` at 3000 and 500 ms since the last start this
// gives 3500; once stopped it stays fixed.
int64_t ProbenStoppuhr::ms() const { return basis_ + (laeuft_ ? seit_.elapsed() : 0); }

// ---------------------------------------------------------------- the clock box

// Icon, time and (while following a show clock) its caption, in a box tinted while the
// clock runs.
class ProbenUhrAnzeige : public QWidget {
public:
    explicit ProbenUhrAnzeige(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("probe-uhr"));
        // Fixed in both directions, so the layout follows `sizeHint` exactly and the box changes
        // size only after `updateGeometry`.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setzen(const QString& zeit, bool laeuft, const QString& unterzeile) {
        // `uhrZeigen` calls this on every tick and build, while the text changes about once a
        // second; equal values cost neither a layout pass nor a repaint.
        if (zeit == zeit_ && laeuft == laeuft_ && unterzeile == unter_) return;
        // The time is drawn in a fixed-width font, so its width depends on the number of
        // characters, not on the digits. A new layout is asked for when that number changes or the
        // caption line comes or goes, not at each new second.
        const bool groesse = zeit.size() != zeit_.size() || unterzeile.isEmpty() != unter_.isEmpty();
        zeit_ = zeit;
        laeuft_ = laeuft;
        unter_ = unterzeile;
        if (groesse) updateGeometry();
        update();
    }
    QString zeit() const { return zeit_; }
    QString unterzeile() const { return unter_; }
    bool laeuft() const { return laeuft_; }
    static QFont zeitSchrift() {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(28);
        f.setBold(true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        return f;
    }
    // The wider of the two lines decides. With a time 150 px wide the upper line needs 16 + 22 + 8
    // + 150 + 14 = 210 px; a caption 140 px wide needs 200, so the box is 210 px wide. The caption
    // also raises the height from 48 to 60.
    QSize sizeHint() const override {
        const QFontMetrics fm(zeitSchrift());
        const int b = 16 + 22 + 8 + fm.horizontalAdvance(zeit_) + 14;
        const int ub = unter_.isEmpty() ? 0 : QFontMetrics(schrift(10)).horizontalAdvance(unter_) + 60;
        return {qMax(b, ub), unter_.isEmpty() ? 48 : 60};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& th = AppTheme::aktuell();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so the 1 px border lies on whole pixels and is not cut off at the
        // widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(laeuft_ ? mitDeckkraft(farben::akzent, 0.4) : th.linie, 1));
        p.setBrush(laeuft_ ? mitDeckkraft(farben::akzent, 0.1) : th.neutralFuellung);
        p.drawRoundedRect(r, 10, 10);
        // The caption takes 16 px from the bottom: in a 60 px box the icon and the time are
        // centred in the upper 44 px.
        const int zeitH = unter_.isEmpty() ? height() : height() - 16;
        if (laeuft_) zeichneIcon(p, QRectF(12, 0, 22, zeitH), pic::punkt, th.dunkel ? farben::gefahrDunkel : farben::gefahrHell, 18);
        else zeichneIcon(p, QRectF(12, 0, 22, zeitH), pic::timer, th.textLeise, 20);
        p.setFont(zeitSchrift());
        p.setPen(th.text);
        p.drawText(QRectF(42, 0, width() - 48, zeitH), Qt::AlignVCenter | Qt::AlignLeft, zeit_);
        if (!unter_.isEmpty()) {
            p.setFont(schrift(10));
            p.setPen(farben::akzent);
            p.drawText(QRectF(12, height() - 20, width() - 20, 16), Qt::AlignCenter, unter_);
        }
    }

private:
    QString zeit_;
    QString unter_;
    bool laeuft_ = false;
};

// The small spinning circle beside the names of those typing; turns only while shown.
class ProbenDreher : public QWidget {
public:
    explicit ProbenDreher(QWidget* parent) : QWidget(parent) {
        setFixedSize(14, 14);
        uhr_.setInterval(60);
        connect(&uhr_, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees make a full turn, at 60 ms a step about 720 ms. The
            // modulo keeps the angle below 360 however long it spins.
            winkel_ = (winkel_ + 30) % 360;
            update();
        });
    }

protected:
    // The timer runs between show and hide, so a hidden circle causes no wakeups;
    // `sitzungsLeisteZeigen` switches it through `setVisible`.
    void showEvent(QShowEvent*) override { uhr_.start(); }
    void hideEvent(QHideEvent*) override { uhr_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xE8, 0xF5, 0xE9), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree and counter-clockwise, hence the factor
        // 16, and the minus sign that makes the circle turn clockwise. The 270 degree span leaves
        // a quarter open, without which the turning could not be seen.
        p.drawArc(QRectF(2, 2, 10, 10), -winkel_ * 16, 270 * 16);
    }

private:
    QTimer uhr_;
    int winkel_ = 0;
};

namespace {

// The common look of the reset button and of both faces of the start button, so the latter changes
// icon and colour but not its size when `uhrZeigen` swaps them.
ProbenChip::Aussehen screenKnopf(Icon icon, const QColor& farbe) {
    ProbenChip::Aussehen a;
    a.icon = icon;
    a.farbe = farbe;
    a.farbigInRuhe = true;
    a.fuellungRuhe = 0.12;
    a.fuellung = 0.22;
    a.rand = 0.3;
    a.nurIcon = true;
    a.hoehe = 34;
    return a;
}

// Makes a flat icon button without object name or tooltip; the caller adds them. The export
// buttons need their object names, because `leisteZeigen` finds them by name to set translated
// tooltips.
QToolButton* screenWerkzeug(QWidget* parent, Icon icon, const QColor& farbe) {
    auto* b = new QToolButton(parent);
    b->setIcon(alsQIcon(icon, farbe, 20));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    return b;
}

// Picks one of two literals by language, German first. They hold umlauts and signs such as "…", so
// they are decoded as UTF-8.
QString screenW(const AppLocalizations& l, const char* de, const char* en) {
    return l.waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

}  // namespace

// ---------------------------------------------------------------- the screen

ProbenScreen::ProbenScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("proben-screen"));
    // The screen must be able to take the focus itself, or Space and the arrow keys would not
    // reach `keyPressEvent`.
    setFocusPolicy(Qt::StrongFocus);
    // Two timers with the same interval: `ticker_` serves the stopwatch and the medium,
    // `folgeTicker_` the show clock. Being separate, detaching from the show clock does not
    // disturb a running stopwatch display.
    ticker_.setInterval(kTickMs);
    folgeTicker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &ProbenScreen::tick);
    connect(&folgeTicker_, &QTimer::timeout, this, &ProbenScreen::folgeTick);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    // Must exist before the clock bar is filled, because the bar places the player's chip and load
    // buttons. The panel itself joins the column further down, between filters and list.
    player_ = new ProbenPlayer(state_, this);
    connect(player_, &ProbenPlayer::stoppuhrZuruecksetzen, this, &ProbenScreen::resetTimer);
    connect(player_, &ProbenPlayer::spieltGeaendert, this, [this](bool spielt) {
        // Taken before the ticker is touched, so a pause shows the position at which the medium
        // stopped and not that of the last tick.
        timeText_ = player_->zeitText();
        // Started only when idle, because starting an active `QTimer` begins its interval again
        // and would delay the next tick.
        if (spielt && !ticker_.isActive()) ticker_.start();
        if (!spielt) ticker_.stop();
        uhrZeigen();
    });
    connect(player_, &ProbenPlayer::geaendert, this, [this] {
        // With the player gone and the stopwatch idle nothing is left to display. A running
        // stopwatch keeps the ticker, since it shares it with the medium.
        if (!player_->hatPlayer() && !stoppuhr_.laeuft()) ticker_.stop();
        uhrZeigen();
    });

    // Clock bar.
    auto* leiste = new QWidget;
    leiste->setObjectName(QStringLiteral("probe-uhrleiste"));
    auto* lz = new QHBoxLayout(leiste);
    lz->setContentsMargins(10, 8, 10, 8);
    lz->setSpacing(8);
    lz->addWidget(player_->medienChip());
    uhr_ = new ProbenUhrAnzeige(leiste);
    lz->addWidget(uhr_);
    // Made without a look; `uhrZeigen` supplies icon, colour and tooltip and changes them with the
    // running state.
    startKnopf_ = new ProbenChip({}, [this] { startPause(); }, leiste);
    startKnopf_->setObjectName(QStringLiteral("probe-start"));
    lz->addWidget(startKnopf_);
    resetKnopf_ = new ProbenChip(screenKnopf(pic::stop, QColor(0x9E, 0x9E, 0x9E)), [this] { resetTimer(); }, leiste);
    resetKnopf_->setObjectName(QStringLiteral("probe-reset"));
    resetKnopf_->setToolTip(QStringLiteral("Reset"));
    lz->addWidget(resetKnopf_);
    lz->addWidget(player_->ladeKnoepfe());
    lz->addStretch(1);
    gewerk_ = new QToolButton(leiste);
    gewerk_->setObjectName(QStringLiteral("probe-gewerk"));
    gewerk_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    gewerk_->setAutoRaise(true);
    connect(gewerk_, &QToolButton::clicked, this, &ProbenScreen::gewerkMenue);
    lz->addWidget(gewerk_);
    aktiverCue_ = new QLabel(leiste);
    aktiverCue_->setObjectName(QStringLiteral("probe-aktiver-cue"));
    // `leisteZeigen` fills this label with HTML, so names from the production have to be escaped
    // there.
    aktiverCue_->setTextFormat(Qt::RichText);
    aktiverCue_->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; padding: 4px 8px; }")
                                   .arg(mitDeckkraft(farben::akzent, 0.12).name(QColor::HexArgb),
                                        mitDeckkraft(farben::akzent, 0.4).name(QColor::HexArgb)));
    lz->addWidget(aktiverCue_);
    auto* prod = new QWidget(leiste);
    auto* pz = new QVBoxLayout(prod);
    pz->setContentsMargins(0, 0, 0, 0);
    pz->setSpacing(1);
    prodName_ = new QLabel(prod);
    prodName_->setObjectName(QStringLiteral("probe-produktion"));
    prodName_->setFont(schrift(13, QFont::DemiBold));
    // The same 260 px that `leisteZeigen` uses to shorten the name; change both together, or the
    // label cuts the text without an ellipsis.
    prodName_->setMaximumWidth(260);
    pz->addWidget(prodName_);
    auto* zaehlZeile = new QHBoxLayout;
    zaehlZeile->setSpacing(0);
    prodZaehl_ = new QLabel(prod);
    prodZaehl_->setObjectName(QStringLiteral("probe-anzahl"));
    prodZaehl_->setFont(schrift(11));
    zaehlZeile->addWidget(prodZaehl_);
    // An empty holder whose single child is exchanged by `leisteZeigen` when the production's data
    // or the language changes.
    standPlatz_ = new QWidget(prod);
    new QHBoxLayout(standPlatz_);
    standPlatz_->layout()->setContentsMargins(0, 0, 0, 0);
    zaehlZeile->addWidget(standPlatz_);
    zaehlZeile->addStretch(1);
    pz->addLayout(zaehlZeile);
    lz->addWidget(prod);
    exporte_ = new QWidget(leiste);
    exporte_->setObjectName(QStringLiteral("probe-exporte"));
    auto* ez = new QHBoxLayout(exporte_);
    ez->setContentsMargins(0, 0, 0, 0);
    ez->setSpacing(2);
    auto* bericht = screenWerkzeug(exporte_, ic::picture_as_pdf, farben::export_);
    bericht->setObjectName(QStringLiteral("probe-export-bericht"));
    connect(bericht, &QToolButton::clicked, this, [this] { exportRehearsalPdf(this, state_); });
    auto* offen = screenWerkzeug(exporte_, ic::file_download, farben::export_);
    offen->setObjectName(QStringLiteral("probe-export-offen"));
    connect(offen, &QToolButton::clicked, this, [this] { exportFilteredPdf(this, state_); });
    auto* rolle = screenWerkzeug(exporte_, ic::theater_comedy, farben::export_);
    rolle->setObjectName(QStringLiteral("rollenPdf"));
    connect(rolle, &QToolButton::clicked, this, [this] { exportRollenPdf(this, state_); });
    ez->addWidget(bericht);
    ez->addWidget(offen);
    ez->addWidget(rolle);
    lz->addWidget(exporte_);
    trennen_ = screenWerkzeug(leiste, ic::wifi_off, QColor(0xE5, 0x39, 0x35));
    trennen_->setObjectName(QStringLiteral("probe-trennen"));
    trennen_->setToolTip(QStringLiteral("Trennen"));
    // Reads `sync_` at the click and not when the button is made, because `setSitzung` can set,
    // replace or clear the session later.
    connect(trennen_, &QToolButton::clicked, this, [this] {
        if (sync_) sync_->verlassen();
    });
    lz->addWidget(trennen_);
    spalte->addWidget(new ScrollendeLeiste(leiste, this));

    // Live-session bar.
    sitzungsLeiste_ = new QWidget(this);
    sitzungsLeiste_->setObjectName(QStringLiteral("probe-sitzung"));
    sitzungsLeiste_->setAttribute(Qt::WA_StyledBackground);
    // The background is bound to the bar's object name, so chips and other children do not inherit
    // it; the text colour is meant for all labels inside.
    sitzungsLeiste_->setStyleSheet(QStringLiteral("#probe-sitzung { background: #1B3A24; } QLabel { color: #E8F5E9; }"));
    auto* sz = new QHBoxLayout(sitzungsLeiste_);
    sz->setContentsMargins(10, 4, 10, 4);
    sz->setSpacing(8);
    auto* punkt = new QLabel(iconText(pic::punkt), sitzungsLeiste_);
    punkt->setFont(iconSchrift(12));
    punkt->setStyleSheet(QStringLiteral("QLabel { color: #4CAF50; }"));
    sz->addWidget(punkt);
    sitzungsRolle_ = new QLabel(sitzungsLeiste_);
    sitzungsRolle_->setFont(schrift(12, QFont::Bold));
    sz->addWidget(sitzungsRolle_);
    sitzungsStatus_ = new QLabel(sitzungsLeiste_);
    sitzungsStatus_->setFont(schrift(11));
    sz->addWidget(sitzungsStatus_);
    teilnehmer_ = new QWidget(sitzungsLeiste_);
    teilnehmer_->setObjectName(QStringLiteral("probe-teilnehmer"));
    auto* tz = new QHBoxLayout(teilnehmer_);
    tz->setContentsMargins(0, 0, 0, 0);
    tz->setSpacing(4);
    sz->addWidget(teilnehmer_);
    sz->addStretch(1);
    dreher_ = new ProbenDreher(sitzungsLeiste_);
    sz->addWidget(dreher_);
    tippen_ = new QLabel(sitzungsLeiste_);
    tippen_->setObjectName(QStringLiteral("probe-tippt"));
    tippen_->setFont(schrift(11));
    sz->addWidget(tippen_);
    // Only flips the setting in the state. The chip's look is not touched here;
    // `sitzungsLeisteZeigen` derives it from `followRemoteCue` at the next build.
    folgen_ = new ProbenChip({}, [this] { state_.setFollowRemoteCue(!state_.followRemoteCue); }, sitzungsLeiste_);
    folgen_->setObjectName(QStringLiteral("probe-folgen"));
    sz->addWidget(folgen_);
    verbundenZahl_ = new QLabel(sitzungsLeiste_);
    verbundenZahl_->setFont(schrift(11));
    sz->addWidget(verbundenZahl_);
    sitzungsLeiste_->hide();
    spalte->addWidget(sitzungsLeiste_);

    // Input, filters, media panel, list.
    eingabe_ = new ProbenEingabe(state_,
                                 {[this] { addNote(); }, [this](int r) { switchCue(r); },
                                  [this](bool t) {
                                      // `verbunden` also guarantees that `sync_` is set, so it has
                                      // to be asked before the call.
                                      if (verbunden()) sync_->sendTyping(t);
                                  }},
                                 this);
    spalte->addWidget(eingabe_);
    // A changed filter asks for a full build, in which `aufbauen` applies `filter_` to the notes
    // again.
    filterLeiste_ = new ProbenFilterLeiste(filter_, [this] { neuAufbauen(); });
    // Handed over as a function, so the filter bar asks for the production when it needs it and
    // keeps no pointer that a switch of production would leave dangling.
    filterLeiste_->setProduktionsQuelle([this]() -> const Production* { return state_.currentProduction(); });
    spalte->addWidget(new ScrollendeLeiste(filterLeiste_, this));
    spalte->addWidget(player_);
    liste_ = new ProbenNotizListe(
        state_, [this](const QString& id) { deleteNote(id); },
        [this](const QString& id, const QString& text, const QString& zeit, int64_t ms) {
            state_.updateRehearsalNote(id, ms, text, zeit);
        },
        this);
    spalte->addWidget(liste_, 1);

    // Installed on the application, because a mouse press on a child goes to that child and would
    // not reach the screen's own handlers. The destructor removes it.
    qApp->installEventFilter(this);
    // Surtitles, prompt-book marks and another tab do not show here.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Marken | Aenderung::Reiter));
    // The hooks work before the first build: a tab never shown still shares its notes.
    sitzungsHaken();
    // Built when first shown: a long list of notes costs nothing while another tab shows.
    neuAufbauen();
}

ProbenScreen::~ProbenScreen() {
    qApp->removeEventFilter(this);
    ticker_.stop();
    folgeTicker_.stop();
    // The hooks point into this screen.
    state_.onRehearsalNoteChanged = {};
    // The session may be unset or already gone, which leaves `sync_` null; there is then no hook
    // to clear.
    if (sync_) {
        sync_->onNoteAdded = {};
        sync_->onNoteEdited = {};
        sync_->onNoteDeleted = {};
    }
}

// Swaps the session the screen works with; null means none. The old service is disconnected first,
// so its changes no longer trigger builds here. The hooks are set at once instead of being left to
// the build, which may wait until the screen is shown.
void ProbenScreen::setSitzung(SyncService* sitzung) {
    // Setting the same service again must not pass this point, or its change signal would be
    // connected a second time.
    if (sync_ == sitzung) return;
    if (sync_) disconnect(sync_, nullptr, this, nullptr);
    sync_ = sitzung;
    if (sync_) folgen(sync_.data(), &SyncService::geaendert);
    sitzungsHaken();
    neuAufbauen();
}

SyncService* ProbenScreen::sitzung() const { return sync_; }

// True for a host as well as for a connected guest. Several methods use `sync_` without a check of
// their own right after this returned true, so the null test has to stay part of it.
bool ProbenScreen::verbunden() const { return sync_ && (sync_->isHost || sync_->isConnected); }

// Bundles what note creation needs from the session. The two senders hold a guarded pointer and do
// nothing once the service is gone; the first function captures the screen itself, so the bundle
// must not outlive it. `addNote` uses it as a temporary.
ProbenSitzung ProbenScreen::probenSitzung() const {
    QPointer<SyncService> s = sync_;
    return {[this] { return verbunden(); },
            [s](const RehearsalNote& n) {
                if (s) s->sendNote(n);
            },
            [s](bool t) {
                if (s) s->sendTyping(t);
            }};
}

// Connects notes in both directions. It runs from the constructor, `setSitzung` and each build;
// since assigning replaces the earlier function, repeated calls do not stack up.
void ProbenScreen::sitzungsHaken() {
    AppState* s = &state_;
    if (sync_) {
        // Received changes go through operations that do not report back: nothing
        // received is sent out again.
        sync_->onNoteAdded = [s](const RehearsalNote& n) {
            // A note whose id the production already holds is dropped, so the same note arriving
            // twice does not appear twice in the list.
            if (const Production* p = s->currentProduction())
                for (const RehearsalNote& x : p->rehearsalNotes)
                    if (x.id == n.id) return;
            s->addRehearsalNote(n);
        };
        sync_->onNoteEdited = [s](const RehearsalNote& n) { s->editRehearsalNote(n); };
        sync_->onNoteDeleted = [s](const QString& id) { s->deleteRehearsalNote(id); };
    }
    // The outgoing hook is stored in the state, not in the screen, so it holds the screen by
    // guarded pointer and tests it on every call.
    QPointer<ProbenScreen> selbst(this);
    state_.onRehearsalNoteChanged = [selbst, s](const QString& id) {
        if (!selbst || !selbst->verbunden()) return;
        // The state reports just an id, so the note is looked up to send its present content. An
        // id that the current production does not hold sends nothing.
        if (const Production* p = s->currentProduction())
            for (const RehearsalNote& n : p->rehearsalNotes)
                if (n.id == id) {
                    selbst->sync_->sendEditNote(n);
                    return;
                }
    };
}

// ---------------------------------------------------------------- build

void ProbenScreen::aufbauen() {
    sitzungsHaken();
    const Production* p = state_.currentProduction();
    // No production is a value of its own here, so closing one counts as a switch just like
    // opening another.
    const std::optional<QString> id = p ? std::optional(p->id) : std::nullopt;
    // The first build only records the id; later ones compare. Starting with A unloads nothing,
    // going from A to B or from A to none unloads the medium.
    if (id != lastProductionId_ || ersterAufbau_) {
        const bool wechsel = !ersterAufbau_;
        lastProductionId_ = id;
        ersterAufbau_ = false;
        if (wechsel)
            QTimer::singleShot(0, this, [this] {
                // Runs from the event loop after this build, so the signals the player may send
                // while unloading do not arrive in the middle of it. Tied to `this`, it is dropped
                // if the screen is destroyed first.
                if (player_->mediaPath() || player_->hatPlayer()) player_->entfernen();
            });
    }
    leisteZeigen(p);
    sitzungsLeisteZeigen();
    eingabe_->zeigen();
    filterLeiste_->zeigen(p);
    // The list gets the filtered notes and, as its last value, whether the production has notes at
    // all; from the filtered list alone, no match and no notes would look the same.
    liste_->zeigen(p, probenNotizenFiltern(p, filter_), AppLocalizations::of(this).istEnglisch(),
                   p && !p->rehearsalNotes.isEmpty());
    ++listenAufbauten_;
    // Following resumes by itself once both show clocks have stopped; noted at every
    // build so a stop and a start in quick succession are both seen.
    if (followOff_ && !state_.vorstellungUhr.laeuft && !(sync_ && sync_->uhrLaeuft)) followOff_ = false;
    uhrZeigen();
    // Put off until the build is done, because the focus check depends on which widgets are
    // visible and focused by then.
    QTimer::singleShot(0, this, [this] {
        folgeTickerPruefen();
        fokusHolen();
    });
}

void ProbenScreen::showEvent(QShowEvent* e) {
    StandAnsicht::showEvent(e);
    // Deferred, so the focus is decided after the show event has been handled and not during it.
    QTimer::singleShot(0, this, &ProbenScreen::fokusHolen);
}

// Gives the screen the keyboard without taking it from anyone. It backs off while hidden, while a
// dialog or menu is open, while the note or search field has the focus and while the user types
// elsewhere. Builds call it often, also ones caused by other people's changes, so dropping a check
// would interrupt typing.
void ProbenScreen::fokusHolen() {
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    if (eingabe_->feld()->hasFocus() || filterLeiste_->suchfeld()->hasFocus()) return;
    if (tipptGerade() || hasFocus()) return;
    setFocus(Qt::OtherFocusReason);
}

void ProbenScreen::leisteZeigen(const Production* p) {
    const AppLocalizations& l = AppLocalizations::of(this);
    // Counts all notes of the production, not the filtered ones, so neither the count nor the
    // visibility of the export buttons changes with a filter.
    const int anzahl = p ? int(p->rehearsalNotes.size()) : 0;
    prodName_->setText(p ? QFontMetrics(prodName_->font()).elidedText(p->name, Qt::ElideRight, 260) : QString());
    prodName_->setToolTip(p ? p->name : QString());
    prodZaehl_->setText(l.anzahl(anzahl, QStringLiteral("%1 Notiz"), QStringLiteral("%1 Notizen"), QStringLiteral("%1 note"),
                                 QStringLiteral("%1 notes")));
    // The key names everything the status view depends on: production, data version and language.
    // Production "p1" at version 7 in English gives "p1:7e". The view is replaced only when the
    // key differs, so builds caused by typing or cue changes leave it alone. Without a production
    // the key is empty and the old view goes.
    const QString standSchluessel =
        p ? p->id + u':' + QString::number(state_.datenStand()) + (l.istEnglisch() ? u'e' : u'd') : QString();
    if (standSchluessel != standFuer_) {
        standFuer_ = standSchluessel;
        // `takeAt` hands the layout item to the caller, so it is deleted here; the widget is a
        // separate object and goes through `deleteLater`, in case one of its events is still being
        // handled.
        while (QLayoutItem* it = standPlatz_->layout()->takeAt(0)) {
            if (it->widget()) it->widget()->deleteLater();
            delete it;
        }
        if (p) {
            auto* stand = new ShowStand(*p, 11, std::nullopt, QStringLiteral(" · "), standPlatz_);
            stand->setObjectName(QStringLiteral("probe-stand"));
            standPlatz_->layout()->addWidget(stand);
        }
    }
    exporte_->setVisible(anzahl > 0);
    const auto tips = exporte_->findChildren<QToolButton*>();
    // Set at every build because the language can change, and matched by object name, so renaming
    // a button in the constructor also means changing it here.
    for (QToolButton* b : tips) {
        if (b->objectName() == u"probe-export-bericht") b->setToolTip(screenW(l, "Proben-Bericht PDF", "Rehearsal report PDF"));
        if (b->objectName() == u"probe-export-offen")
            b->setToolTip(screenW(l, "Offene Notizen exportieren (je Gewerk)", "Export open notes (by department)"));
        if (b->objectName() == u"rollenPdf")
            b->setToolTip(screenW(l, "Notizen für eine Rolle als PDF", "Notes for one role as PDF"));
    }
    trennen_->setVisible(verbunden());

    // Department menu face.
    gewerk_->setToolTip(screenW(l, "Gewerk für Cue-Navigation wählen", "Choose department for cue navigation"));
    // `alleGewerke_` belongs to this screen and overrides the department in the state without
    // changing it; the earlier choice stays stored underneath.
    const QString g = state_.activeGewerk;
    const QColor farbe = alleGewerke_ ? farben::akzent : gewerkQFarbe(g);
    gewerk_->setIcon(alsQIcon(alleGewerke_ ? ic::layers : probenGewerkIcon(g), farbe, 18));
    gewerk_->setText((alleGewerke_ ? screenW(l, "Alle Gewerke", "All departments") : probenGewerkKurz(g)) +
                     QStringLiteral(" ▾"));
    gewerk_->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: 600; }").arg(farbe.name()));

    // The active cue.
    const Scene* szene = state_.currentScene();
    aktiverCue_->setVisible(szene != nullptr);
    if (szene) {
        // All four values go into one `arg` call, which replaces them in a single pass; in chained
        // calls a scene title containing "%1" would itself be filled in. The title is escaped
        // because the label reads HTML.
        QString html = QStringLiteral("<span style=\"font-family:'%1'; color:%2\">%3</span> %4")
                           .arg(iconFamilie(), farben::akzent.name(), iconText(ic::flag), szene->title.toHtmlEscaped());
        // The current cue is searched in the current scene only. If it is not there, the label
        // shows the scene's title alone.
        if (state_.currentCueId)
            for (const Cue& c : szene->cues)
                if (c.id == *state_.currentCueId) {
                    const QColor cf = gewerkQFarbe(c.gewerk);
                    html += QStringLiteral(" / <span style=\"font-family:monospace; font-weight:bold; color:%1; "
                                           "background:%2\">&nbsp;%3&nbsp;</span>")
                                .arg(cf.name(), mitDeckkraft(cf, 0.18).name(QColor::HexArgb), c.displayNum().toHtmlEscaped());
                    break;
                }
        aktiverCue_->setText(html);
    }
}

void ProbenScreen::sitzungsLeisteZeigen() {
    const bool an = verbunden();
    sitzungsLeiste_->setVisible(an);
    // Leaves the old contents in the hidden bar; they are rewritten before it is seen connected
    // again. Below this line `sync_` is set.
    if (!an) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    sitzungsRolle_->setText(sync_->isHost ? QStringLiteral("Host") : QStringLiteral("Verbunden"));
    sitzungsStatus_->setText(sync_->statusText);
    const QList<SyncUser> users = sync_->users();
    auto* tz = teilnehmer_->layout();
    // The participants' chips are rebuilt each time, as names, roles, host and typing state can
    // all change between two builds.
    while (QLayoutItem* it = tz->takeAt(0)) {
        if (it->widget()) it->widget()->deleteLater();
        delete it;
    }
    QStringList tippend;
    // `me` may be unset; the id is then empty and matches no user with a real id. Otherwise it
    // keeps the user's own name out of the typing line.
    const QString meinId = sync_->me ? sync_->me->id : QString();
    for (const SyncUser& u : users) {
        // A role that is not one of the note categories gets grey and a neutral person icon
        // instead of being looked up.
        const QColor farbe = probenKategorien().contains(u.role) ? probenKategorieFarbe(u.role) : QColor(0x9E, 0x9E, 0x9E);
        ProbenChip::Aussehen a;
        a.icon = probenKategorien().contains(u.role) ? probenKategorieIcon(u.role) : ic::person_outline;
        a.text = u.name;
        a.farbe = farbe;
        a.farbigInRuhe = true;
        a.fuellungRuhe = 0.2;
        a.fuellung = 0.2;
        a.rand = 0.4;
        a.hoehe = 22;
        auto* chip = new ProbenChip(a, {}, teilnehmer_);
        tz->addWidget(chip);
        if (u.isHost) {
            auto* stern = new QLabel(iconText(ic::star), teilnehmer_);
            stern->setFont(iconSchrift(14));
            stern->setStyleSheet(QStringLiteral("QLabel { color: #FFD54F; }"));
            tz->addWidget(stern);
        }
        if (u.isTyping && u.id != meinId) tippend << u.name;
    }
    tippen_->setVisible(!tippend.isEmpty());
    dreher_->setVisible(!tippend.isEmpty());
    tippen_->setText(tippend.join(QStringLiteral(", ")) + screenW(l, " tippt…", " is typing…"));
    ProbenChip::Aussehen f;
    f.icon = state_.followRemoteCue ? ic::gps_fixed : ic::gps_not_fixed;
    f.text = screenW(l, "Q folgen", "Follow cue");
    f.farbe = state_.followRemoteCue ? QColor(0x4C, 0xAF, 0x50) : QColor(0x9E, 0x9E, 0x9E);
    f.aktiv = state_.followRemoteCue;
    f.farbigInRuhe = true;
    f.hoehe = 24;
    folgen_->setAussehen(f);
    folgen_->setToolTip(screenW(l, "Aktiven Q automatisch vom Show-Rechner übernehmen",
                                "Automatically follow the active cue from the show computer"));
    verbundenZahl_->setText(QString::number(users.size()) + screenW(l, " verbunden", " connected"));
}

// ---------------------------------------------------------------- clock

bool ProbenScreen::folgtVorstellung() const {
    // Pressing pause while following sets `followOff_`, which outranks both clocks. Otherwise
    // either one, the local show clock or the session's, is enough to follow.
    if (followOff_) return false;
    if (state_.vorstellungUhr.laeuft) return true;
    return sync_ && sync_->uhrLaeuft;
}

// The local show clock wins when both run, in the same order as `folgtVorstellung`. Without a
// session the value is 0.
int64_t ProbenScreen::vorstellungMs() const {
    if (state_.vorstellungUhr.laeuft) return state_.vorstellungUhrMs();
    return sync_ ? sync_->uhrMs : 0;
}

// While following, the time is read live and not from `timeText_`, so the right time shows at
// once, before the first tick of `folgeTicker_`.
QString ProbenScreen::uhrText() const { return folgtVorstellung() ? probenZeitText(vorstellungMs()) : timeText_; }

// Collects the candidate times for a note; `probenZeitLesen` makes the choice. A source that does
// not apply is left unset, because a 0 would look like a real position at the very start. The
// stopwatch value and the displayed text are passed in any case.
ProbenZeit ProbenScreen::notizZeit() const {
    ProbenUhrQuellen q;
    if (player_->mediaPath() && player_->hatPlayer()) q.medienPositionMs = player_->notizPositionMs();
    if (folgtVorstellung()) q.vorstellungMs = vorstellungMs();
    q.stoppuhrMs = stoppuhr_.ms();
    q.angezeigt = timeText_;
    return probenZeitLesen(q);
}

// The one place that updates the clock box and the start button, so whoever changes the time or a
// running state calls it afterwards. "Running" means following or a running stopwatch; a playing
// medium alone gives neither the tint nor the pause icon.
void ProbenScreen::uhrZeigen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool folgt = folgtVorstellung();
    const bool laeuft = folgt || stoppuhr_.laeuft();
    uhr_->setzen(uhrText(), laeuft, folgt ? screenW(l, "folgt der Vorstellungsuhr", "following the show clock") : QString());
    const bool dunkel = AppTheme::aktuell().dunkel;
    ProbenChip::Aussehen a = laeuft ? screenKnopf(pic::pause, dunkel ? QColor(0xBA, 0x75, 0x17) : QColor(0xEF, 0x6C, 0x00))
                                    : screenKnopf(ic::play_arrow, dunkel ? QColor(0x3B, 0x6D, 0x11) : QColor(0x2E, 0x7D, 0x32));
    startKnopf_->setAussehen(a);
    startKnopf_->setToolTip(laeuft ? QStringLiteral("Pause") : QStringLiteral("Start"));
}

// A loaded medium takes precedence in the display. A stopwatch running beside it keeps counting in
// `stoppuhr_` and shows again once the medium is unloaded.
void ProbenScreen::tick() {
    if (player_->mediaPath() && player_->hatPlayer()) timeText_ = player_->zeitText();
    else timeText_ = probenZeitText(stoppuhr_.ms());
    uhrZeigen();
}

void ProbenScreen::folgeTick() {
    if (!folgtVorstellung()) return;
    // Also stored while following, so the box keeps the last show time when following ends instead
    // of jumping back to an older text.
    timeText_ = probenZeitText(vorstellungMs());
    uhrZeigen();
}

// Brings the follow timer in line with the clocks. It is started or stopped only on a real change,
// since frequent builds would otherwise keep restarting its interval. Example: pause during a show
// sets `followOff_`; when both show clocks have stopped it is cleared here, and the next show is
// followed again.
void ProbenScreen::folgeTickerPruefen() {
    const bool irgendeine = state_.vorstellungUhr.laeuft || (sync_ && sync_->uhrLaeuft);
    if (!irgendeine && followOff_) followOff_ = false;
    const bool folgt = folgtVorstellung();
    if (folgt && !folgeTicker_.isActive()) folgeTicker_.start();
    if (!folgt && folgeTicker_.isActive()) folgeTicker_.stop();
    uhrZeigen();
}

void ProbenScreen::startTimer() {
    stoppuhr_.start();
    ticker_.start();  // restarts a running media tick as the stopwatch tick
    uhrZeigen();
}

// The box keeps the text of the last tick, while the exact time stays in `stoppuhr_` and is what
// `notizZeit` reads.
void ProbenScreen::pauseTimer() {
    stoppuhr_.stop();
    ticker_.stop();
    uhrZeigen();
}

// Serves the reset button and every load of a medium. Stopping the ticker does not hold up
// playback: `spieltGeaendert` starts it again when the medium plays.
void ProbenScreen::resetTimer() {
    stoppuhr_.reset();
    ticker_.stop();
    timeText_ = QStringLiteral("00:00:00");
    uhrZeigen();
}

// While a show clock is followed, the first press only detaches from it and leaves the stopwatch
// as it is. `folgtVorstellung` is then false, so the next press starts or pauses the stopwatch.
void ProbenScreen::startPause() {
    if (folgtVorstellung()) {
        followOff_ = true;
        folgeTicker_.stop();
        uhrZeigen();
        return;
    }
    if (stoppuhr_.laeuft()) pauseTimer();
    else startTimer();
}

// ---------------------------------------------------------------- notes

void ProbenScreen::meldung(const QString& text, const QString& schluessel) {
    // Without a host for notices above this widget the message is dropped silently.
    if (HinweisHost* host = HinweisHost::von(this)) host->zeigen(Hinweis{text, 4000, schluessel});
}

// The text field is cleared only after a note was really created; on any other result the typed
// text stays and can be used again.
void ProbenScreen::addNote() {
    const NotizAnlage was =
        probenNotizAnlegen(state_, eingabe_->text(), eingabe_->kategorie(), notizZeit(), probenSitzung());
    if (was == NotizAnlage::keineProduktion) {
        meldung(keineProduktionMeldung(AppLocalizations::of(this)), QStringLiteral("probe-keine-produktion"));
        return;
    }
    if (was != NotizAnlage::angelegt) return;
    eingabe_->setzeText({});
    // Puts the cursor back, so several notes can be entered one after another even when the add
    // button was clicked.
    eingabe_->feld()->setFocus(Qt::OtherFocusReason);
}

// Sending happens here and not through the state's hook. A deletion received from the session
// calls `deleteRehearsalNote` directly, so it is not sent out again.
void ProbenScreen::deleteNote(const QString& id) {
    state_.deleteRehearsalNote(id);
    if (verbunden()) sync_->sendDeleteNote(id);
}

// Moves the current cue one place along a flat row of cue and scene ids. The row is built anew for
// each key press, so it matches the present cues and the chosen department.
void ProbenScreen::switchCue(int richtung) {
    Production* p = state_.currentProduction();
    if (!p || p->scenes.isEmpty()) return;
    QList<std::pair<QString, QString>> reihe;
    if (alleGewerke_) {
        // The timeline holds other rows besides cues, and a row is taken only if both its cue and
        // its scene are set, since both ids are needed below.
        for (const TimelineRow& r : state_.buildTimeline())
            if (r.type == u"cue" && r.cue && r.scene) reihe.append({r.cue->id, r.scene->id});
    } else {
        for (const Scene& s : p->scenes) {
            // The pointers refer into the production's own lists, which stay unchanged while the
            // row is built. Sorting works within one scene, so the order of the scenes is kept.
            QList<const Cue*> cues;
            for (const Cue& c : s.cues)
                if (c.gewerk == state_.activeGewerk) cues.append(&c);
            for (const Cue* c : nachNummer(cues, [](const Cue* c) { return c->num; })) reihe.append({c->id, s.id});
        }
    }
    if (reihe.isEmpty()) return;
    // Stays -1 when no cue is current or when it is missing from the row, for instance because it
    // belongs to another department.
    int i = -1;
    for (int k = 0; k < reihe.size(); ++k)
        if (state_.currentCueId && reihe[k].first == *state_.currentCueId) {
            i = k;
            break;
        }
    int ziel;
    // Without a starting point, up enters at the last cue and down at the first. Otherwise the
    // step is clamped: among five cues, down from index 4 gives 5, which becomes 4, so the
    // selection does not wrap around.
    if (i < 0) ziel = richtung <= 0 ? int(reihe.size()) - 1 : 0;
    else ziel = qBound(0, i + richtung, int(reihe.size()) - 1);
    // Scene and cue are both written before the single notification, so listeners never see the
    // new scene with the old cue.
    state_.currentSceneId = reihe[ziel].second;
    state_.currentCueId = reihe[ziel].first;
    state_.persistAndNotify();
}

void ProbenScreen::setAlleGewerke(bool alle) {
    alleGewerke_ = alle;
    neuAufbauen();
}

void ProbenScreen::gewerkMenue() {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* menue = new QMenu(this);
    menue->setObjectName(QStringLiteral("probe-gewerk-menue"));
    // `popup` returns at once, so the menu has to live on after this method; it deletes itself
    // when closed.
    menue->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& g : {QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("video"),
                             QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige")}) {
        const bool aktiv = !alleGewerke_ && state_.activeGewerk == g;
        QAction* a = menue->addAction(alsQIcon(probenGewerkIcon(g), gewerkQFarbe(g), 16), gewerkLabel(l, g), this, [this, g] {
            // Cleared before the state is told, so a build caused by that change already shows the
            // single department. The build is also requested directly, because choosing the
            // department that was already active changes nothing but this flag.
            alleGewerke_ = false;
            state_.setActiveGewerk(g);
            neuAufbauen();
        });
        // Keeps the department's key beside the translated label, so an entry can be identified in
        // either language.
        a->setData(g);
        a->setCheckable(true);
        a->setChecked(aktiv);
        if (aktiv) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
    menue->addSeparator();
    QAction* alle = menue->addAction(alsQIcon(ic::layers, farben::akzent, 16),
                                     screenW(l, "Alle Gewerke (gemischt)", "All departments (mixed)"), this,
                                     [this] { setAlleGewerke(true); });
    alle->setData(QStringLiteral("__alle__"));
    alle->setCheckable(true);
    alle->setChecked(alleGewerke_);
    menue->popup(gewerk_->mapToGlobal(QPoint(0, gewerk_->height())));
}

// ---------------------------------------------------------------- keys and focus

void ProbenScreen::keyPressEvent(QKeyEvent* e) {
    // Reduced to the four real modifier keys, so other flags, such as the one for the numeric
    // keypad, do not keep Space from working.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e->key() == Qt::Key_Space && mods == Qt::NoModifier) {
        // Held down, every repeat toggles again; never while typing.
        if (!tipptGerade()) player_->playPause();
        // Accepted even when typing kept it from toggling playback, so the key does not travel on
        // to a parent widget.
        e->accept();
        return;
    }
    // A held arrow key moves one cue only; its repeats fall through to the base class. Each step
    // saves and notifies, which would be costly at repeat rate.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && !e->isAutoRepeat()) {
        // Ignoring passes the event on to the parent widgets, so the cue does not change while the
        // note field has the focus.
        if (eingabe_->feld()->hasFocus()) return e->ignore();
        switchCue(e->key() == Qt::Key_Up ? -1 : 1);
        e->accept();
        return;
    }
    StandAnsicht::keyPressEvent(e);
}

bool ProbenScreen::eventFilter(QObject* o, QEvent* e) {
    // Every press on the screen gives the screen's keys the focus first, unless the
    // user is typing or the note field holds it.
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        // `isAncestorOf` is false for the widget itself, hence the separate test. It also stops at
        // window borders, so presses inside the department menu do not count although the menu is
        // a child of this screen.
        if ((w == this || isAncestorOf(w)) && !tipptGerade() && !eingabe_->feld()->hasFocus() && !hasFocus())
            setFocus(Qt::MouseFocusReason);
    }
    // The press is not consumed here, so the clicked widget still gets it and may take the focus
    // for itself afterwards.
    return StandAnsicht::eventFilter(o, e);
}

}  // namespace kulisso
