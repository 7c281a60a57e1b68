/*
 * Builds and paints the parts of the show screen: header, console cards, stopwatch chips, call
 * list, banner and time-code card. The constructors lay out the child widgets once; later calls of
 * aufbauen() or zeigen() read the state from the shared VorstellungSteuerung and set texts,
 * colours and visibility. Taps go the other way, as calls into that object, and the new look
 * follows with the next build. Because builds repeat often, the button and label setters compare
 * first and repaint only on a change. The call list goes further and keeps the measured texts of
 * its rows, which also tell it which rows to paint again.
 */
#include "screens/vorstellung/vorstellung_sections.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_basis.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"
#include "services/sitzung/sync_service.h"
#include "services/timecode/timecode_service.h"
#include "utils/vorstellung/nebenher_laeufe.h"
#include "utils/vorstellung/pausenuhr.h"
#include "utils/vorstellung/uhr_texte.h"
#include "views/anordnung/fliess_layout.h"
#include "views/text/gesetzter_text.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// The cast keeps the low 32 bits, and fromRgba() takes the alpha from the top byte of these. The
// plain QColor(QRgb) constructor would drop the alpha and make the colour opaque.
QColor vsArgb(int64_t argb) { return QColor::fromRgba(QRgb(quint32(argb))); }

const QColor kVsGruen(0x4C, 0xAF, 0x50);
const QColor kVsRot(0xC6, 0x28, 0x28);
const QColor kVsBlau(0x18, 0x5F, 0xA5);
const QColor kVsAmber(0xFF, 0xB3, 0x00);

// Both texts are decoded as UTF-8 because the literals hold umlauts, dashes and typographic
// quotes. The widget is passed along so that the language is looked up for the place where the
// text is shown.
QString vsW(const QWidget* w, const char* de, const char* en) {
    return AppLocalizations::of(w).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

QLabel* vsLabel(const QString& text, qreal px, QFont::Weight gewicht = QFont::Normal, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setFont(schrift(px, gewicht));
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

// Colours the text through the WindowText role of the label's own palette, so no style sheet is
// involved.
void vsFarbe(QLabel* l, const QColor& c) {
    // A build sets every colour again; only a change paints.
    if (l->palette().color(QPalette::WindowText) == c) return;
    // setColor() without a colour group sets the role for the active, inactive and disabled group
    // alike, so the label keeps this colour in an inactive window too.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// A line one pixel wide, painted as the background of an empty widget. Without
// setAutoFillBackground() a plain child widget would not paint its Window colour and the line
// would be invisible. The alpha of 90 lets the header's own background show through.
QWidget* vsTrenner(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFixedSize(1, 24);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128, 90));
    w->setPalette(p);
    return w;
}

}  // namespace

QColor vsGewerkFarbe(const QString& gewerk) { return vsArgb(gewerkFarbe(gewerk)); }

// A known gewerk code decides first; the label is searched only when the code is empty or not in
// gewerkCodes(). The search is by substring and the first hit wins, so the order of the tests
// matters: "QLab Video" contains both "qlab" and "video" and gets the audio colour, because audio
// is tested before video. A label without a hit gets a neutral blue.
QColor konsolenAkzent(const QString& label, const QString& gewerk) {
    if (!gewerk.isEmpty() && gewerkCodes().contains(gewerk)) return vsGewerkFarbe(gewerk);
    const QString l = label.toLower();
    if (l.contains(u"licht") || l.contains(u"eos") || l.contains(u"light")) return vsGewerkFarbe(QStringLiteral("licht"));
    if (l.contains(u"audio") || l.contains(u"ton") || l.contains(u"sound") || l.contains(u"qlab"))
        return vsGewerkFarbe(QStringLiteral("audio"));
    if (l.contains(u"video") || l.contains(u"media")) return vsGewerkFarbe(QStringLiteral("video"));
    return QColor(0x37, 0x8A, 0xDD);
}

// ---------------------------------------------------------------- VsKnopf

VsKnopf::VsKnopf(Icon icon, const QString& text, std::function<void()> tap, QWidget* parent)
    : Hoverable(parent), icon_(icon), text_(text) {
    // Without a focus policy a click on the button leaves the keyboard focus where it was, so keys
    // keep going to the widget that had them.
    setFocusPolicy(Qt::NoFocus);
    setTreffer(Treffer::Flaeche);
    setTap(std::move(tap));
    schrift_ = AppTheme::aktuell().text;
}

// Builds call this again and again with the same values, so equal values return early.
// updateGeometry() is needed besides update(), since sizeHint() depends on the icon and the text;
// the second line does not enter the hint and has to fit into the given height.
void VsKnopf::setzen(Icon icon, const QString& text, const QString& zweite) {
    if (icon == icon_ && text == text_ && zweite == zweite_) return;
    icon_ = icon;
    text_ = text;
    zweite_ = zweite;
    updateGeometry();
    update();
}

// An empty rahmen means no border, which malen() turns into Qt::NoPen. The size does not depend on
// colours, so a repaint is enough here.
void VsKnopf::setFarben(QColor grund, QColor grundHover, QColor schrift, std::optional<QColor> rahmen) {
    if (grund == grund_ && grundHover == grundHover_ && schrift == schrift_ && rahmen == rahmen_) return;
    grund_ = grund;
    grundHover_ = grundHover;
    schrift_ = schrift;
    rahmen_ = rahmen;
    update();
}

// Both the own flag and isEnabled() are compared, because Qt's state can also change without this
// method, for example when a parent is disabled. The flag drives the painting (hover fill and
// dimming), setEnabled() the input.
void VsKnopf::setAktiv(bool aktiv) {
    if (aktiv == aktiv_ && isEnabled() == aktiv) return;
    aktiv_ = aktiv;
    setEnabled(aktiv);
    update();
}

// A value of 0 or less leaves that direction to the layout: setFest(0, 80) gives a button 80
// pixels high that stretches in width. A later 0 does not lift a size fixed before, since only
// positive values reach the setFixed calls.
void VsKnopf::setFest(int breite, int hoehe) {
    breite_ = breite;
    hoehe_ = hoehe;
    if (breite > 0) setFixedWidth(breite);
    if (hoehe > 0) setFixedHeight(hoehe);
    updateGeometry();
}

// Widths add up from the padding, the icon and the bold text. With a font size of 22, an icon and
// a text 40 wide, the hint is 16 + 28 + 40 = 84; an icon alone gives 22 + 18 = 40. A fixed size
// from setFest() replaces the value in its direction, and the free height is 32.
QSize VsKnopf::sizeHint() const {
    const QFontMetrics fm(schrift(schriftPx_, QFont::Bold));
    int b = 16 + (icon_.gueltig() ? schriftPx_ + 6 : 0) + (text_.isEmpty() ? 0 : fm.horizontalAdvance(text_));
    if (text_.isEmpty() && icon_.gueltig()) b = schriftPx_ + 18;
    return {breite_ > 0 ? breite_ : b, hoehe_ > 0 ? hoehe_ : 32};
}

// Draws the box, then the icon and text as one group centred in it, then the optional second line.
// The widths here have to stay in step with sizeHint(): for font size 22 and a text 40 wide the
// group takes 26 + 6 + 40 = 72 of the 84 hinted pixels, which leaves 6 on each side. A group wider
// than the button runs over both edges evenly, because x is counted from the centre.
void VsKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor grund = istHovered() && aktiv_ ? grundHover_ : grund_;
    p.setPen(rahmen_ ? QPen(*rahmen_, 1.5) : Qt::NoPen);
    p.setBrush(grund);
    p.drawRoundedRect(r, 8, 8);
    QColor s = schrift_;
    if (!aktiv_) s.setAlphaF(0.4);
    const QFont f = schrift(schriftPx_, QFont::Bold);
    const QFontMetrics fm(f);
    const int iconB = icon_.gueltig() ? schriftPx_ + 4 : 0;
    const int textB = text_.isEmpty() ? 0 : fm.horizontalAdvance(text_);
    const int gesamt = iconB + (iconB && textB ? 6 : 0) + textB;
    qreal x = r.center().x() - gesamt / 2.0;
    // With a second line the main line gets the upper 62 percent. In a button 80 high the box is
    // 78, so the main line takes about 48 pixels; the second line starts 6 pixels higher than
    // that, which pulls the two closer together.
    const qreal hoehe = zweite_.isEmpty() ? r.height() : r.height() * 0.62;
    const QRectF zeile(r.left(), r.top(), r.width(), hoehe);
    if (iconB) {
        zeichneIcon(p, QRectF(x, zeile.center().y() - iconB / 2.0, iconB, iconB), icon_, s, schriftPx_ + 4);
        x += iconB + (textB ? 6 : 0);
    }
    if (textB) {
        p.setFont(f);
        p.setPen(s);
        p.drawText(QRectF(x, zeile.top(), textB + 2, zeile.height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }
    if (!zweite_.isEmpty()) {
        QColor z = s;
        // Multiplied rather than set, so the second line of an inactive button is dimmed twice:
        // 0.4 * 0.85 = 0.34.
        z.setAlphaF(s.alphaF() * 0.85);
        p.setPen(z);
        p.setFont(schrift(11));
        p.drawText(QRectF(r.left(), r.top() + hoehe - 6, r.width(), r.height() - hoehe), Qt::AlignCenter, zweite_);
    }
}

// ---------------------------------------------------------------- Header

VsKopf::VsKopf(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    // The order of the addWidget() calls is the order on the screen. The stretch after the signal
    // stop button pushes what follows to the right edge. Most buttons start without text or
    // tooltip and get them from aufbauen(), so a build has to run before the header is shown.
    setObjectName(QStringLiteral("vs-kopf"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(12, 6, 12, 6);
    zeile->setSpacing(6);
    auto* masken = new QLabel(this);
    masken->setFont(iconSchrift(22));
    masken->setText(iconText(ic::theater_comedy));
    vsFarbe(masken, kVsBlau);
    zeile->addWidget(masken);
    titel_ = vsLabel(QString(), 16, QFont::Bold, this);
    zeile->addWidget(titel_);
    // An empty holder that keeps the place between title and subtitle. The widget itself arrives
    // later through setSeitenSprung(), which relies on the layout created here.
    seitenSprung_ = new QWidget(this);
    auto* sl = new QHBoxLayout(seitenSprung_);
    sl->setContentsMargins(8, 0, 0, 0);
    zeile->addWidget(seitenSprung_);
    untertitel_ = vsLabel(QString(), 12, QFont::Normal, this);
    untertitel_->setObjectName(QStringLiteral("vs-untertitel"));
    vsFarbe(untertitel_, QColor(0x8E, 0x8D, 0x88));
    zeile->addWidget(untertitel_);
    feuern_ = new VsKnopf(ic::flash_on, QStringLiteral("FEUERT"), [this] {
        const bool scharf = !vs_.state().scLive;
        // On disarming, the auto-pilot is switched off before the consoles are, so it is never
        // left on by this button once nothing can fire. Arming leaves the auto-pilot as it is, so
        // it has to be switched on by its own button.
        if (!scharf) vs_.setAutoPilot(false);
        vs_.state().setScLive(scharf);
    }, this);
    feuern_->setObjectName(QStringLiteral("vs-feuern"));
    autoPilot_ = new VsKnopf(ic::brightness_auto, QStringLiteral("AUTO-PILOT"), [this] { vs_.setAutoPilot(!vs_.autoPilot()); }, this);
    autoPilot_->setObjectName(QStringLiteral("vs-autopilot"));
    notStopp_ = new VsKnopf(ic::warning, QString(), [this] { vs_.signaleStopp(); }, this);
    notStopp_->setObjectName(QStringLiteral("vs-notstopp"));
    zeile->addWidget(feuern_);
    zeile->addWidget(autoPilot_);
    zeile->addWidget(notStopp_);
    zeile->addStretch(1);
    konsole_ = new VsKnopf(ic::hearing, QString(), [this] { vs_.setKonsolenStatus(!vs_.konsolenStatusZeigen()); }, this);
    konsole_->setObjectName(QStringLiteral("vs-konsole"));
    liveNotiz_ = new VsKnopf(ic::edit_note, QString(), [this] { vs_.addLiveNote(); }, this);
    liveNotiz_->setObjectName(QStringLiteral("vs-live-notiz-knopf"));
    bericht_ = new VsKnopf(ic::description, QString(), [this] { vs_._openReportEditor(); }, this);
    bericht_->setObjectName(QStringLiteral("vs-bericht"));
    tourAnchor(QStringLiteral("reportBtn"))->anheften(bericht_);
    stoppuhren_ = new VsKnopf(ic::timer, QString(), [this] { vs_.setStoppuhrenZeigen(!vs_.stoppuhrenZeigen()); }, this);
    stoppuhren_->setObjectName(QStringLiteral("vs-stoppuhren"));
    trenner1_ = vsTrenner(this);
    textbuch_ = new VsKnopf(ic::menu_book, QString(), [this] { vs_.setAnsicht(QStringLiteral("textbuch")); }, this);
    textbuch_->setObjectName(QStringLiteral("vs-ansicht-textbuch"));
    zeit_ = new VsKnopf(ic::graphic_eq, QString(), [this] { vs_.setAnsicht(QStringLiteral("zeit")); }, this);
    zeit_->setObjectName(QStringLiteral("vs-ansicht-zeit"));
    autoSwitch_ = new VsKnopf(ic::sync, QString(), [this] { vs_.setAutoSwitch(!vs_.autoSwitch()); }, this);
    autoSwitch_->setObjectName(QStringLiteral("vs-autoswitch"));
    trenner2_ = vsTrenner(this);
    anfang_ = new VsKnopf(ic::replay, QString(), [this] { vs_.zumAnfang(); }, this);
    anfang_->setObjectName(QStringLiteral("vs-anfang"));
    schlank_ = new VsKnopf(ic::fullscreen, QString(), [this] { vs_.state().setVorstellungSchlank(!vs_.state().vsSchlank); }, this);
    schlank_->setObjectName(QStringLiteral("vs-schlank"));
    for (QWidget* w : std::initializer_list<QWidget*>{konsole_, liveNotiz_, bericht_, stoppuhren_, trenner1_, textbuch_,
                                                      zeit_, autoSwitch_, trenner2_, anfang_, schlank_})
        zeile->addWidget(w);
}

// Sets the whole header from the current state and can be called at any time and repeatedly.
// Without a production, p is null: the view buttons and the auto-pilot are then hidden, while the
// show-control buttons still depend on scEnabled alone.
void VsKopf::aufbauen(const QString& untertitel) {
    AppState& s = vs_.state();
    const Theme& th = AppTheme::aktuell();
    const QString v = vs_.effektiveAnsicht();
    titel_->setText(vsW(this, "Vorstellung", "Show"));
    // Only the real prompt book view has the page jump. In the view "liste" this is false, so a
    // subtitle that is not empty is shown instead, although the prompt book button is lit there as
    // well (see eff below).
    const bool seiten = v == u"textbuch";
    seitenSprung_->setVisible(seiten && sprung_);
    untertitel_->setVisible(!seiten && !untertitel.isEmpty());
    untertitel_->setText(untertitel);

    const Production* p = s.currentProduction();
    // Markers or a time plan are enough for the view buttons, but the auto-pilot needs markers,
    // since it fires by their times. A production with a plan and no markers therefore shows the
    // view buttons and no auto-pilot.
    const bool zeitDaten = p && (!p->timeMarkers.isEmpty() || !p->timePlan.isEmpty());
    feuern_->setVisible(s.scEnabled);
    autoPilot_->setVisible(s.scEnabled && p && !p->timeMarkers.isEmpty());
    notStopp_->setVisible(s.scEnabled);
    const QColor grau = th.neutralFuellung;
    if (s.scLive) {
        feuern_->setzen(ic::flash_on, QStringLiteral("FEUERT"));
        feuern_->setFarben(kVsGruen, kVsGruen.lighter(110), Qt::white);
        feuern_->setToolTip(vsW(this, "GO feuert Cues an die Pulte, tippen zum Scharf-Ausschalten",
                                "GO fires cues to the consoles, tap to disarm"));
    } else {
        feuern_->setzen(ic::flash_off, vsW(this, "PULT AUS", "CONSOLE OFF"));
        feuern_->setFarben(grau, grau.lighter(115), th.text);
        feuern_->setToolTip(vsW(this, "GO blättert nur weiter (kein Pult), tippen zum Scharfschalten",
                                "GO only advances (no console), tap to arm"));
    }
    if (vs_.autoPilot()) {
        autoPilot_->setFarben(QColor(0xFF, 0xB0, 0x20), QColor(0xFF, 0xC0, 0x40), Qt::black);
        autoPilot_->setToolTip(vsW(this,
                                   "AUTO-PILOT AN: Cues feuern automatisch, sobald die Uhr ihre Markerzeit erreicht (Tonspur muss laufen, FEUERT muss an sein). Tippen zum Ausschalten.",
                                   "AUTO-PILOT ON: cues fire automatically as soon as the clock reaches their marker time (audio must be running, FIRING must be on). Tap to turn off."));
    } else {
        autoPilot_->setFarben(grau, grau.lighter(115), th.text);
        autoPilot_->setToolTip(vsW(this,
                                   "AUTO-PILOT AUS: Cues nur auf manuelles GO. Tippen, um automatisches Feuern entlang der Tonspur zu aktivieren.",
                                   "AUTO-PILOT OFF: cues only on manual GO. Tap to enable automatic firing along the audio track."));
    }
    notStopp_->setzen(ic::warning, vsW(this, "SIGNALE STOPP", "SIGNALS STOP"));
    notStopp_->setFarben(QColor(0xC6, 0x28, 0x28, 220), kVsRot, Qt::white);
    notStopp_->setToolTip(vsW(this,
                              "Signalausgabe von Kulisso stoppen (Stop an alle Showcontrol-Ziele). Schaltet auch den Auto-Pilot aus. KEIN Not-Halt der Anlage.",
                              "Stop Kulisso's signal output (stop to all show-control targets). Also turns the auto-pilot off. NOT an emergency stop for the equipment."));

    // One look for the toggles: on means a tint of 15 percent, a border of 60 percent and the icon
    // in the given colour; off means a clear background, no border and the quieter text colour.
    // The hover fill comes from the theme's accent in both cases. The lambda holds th by reference
    // and is used only within this build.
    auto schalter = [&th](VsKnopf* k, bool an, const QColor& farbe) {
        k->setFarben(an ? mitDeckkraft(farbe, 0.15) : QColor(0, 0, 0, 0), mitDeckkraft(th.akzent, 0.12),
                     an ? farbe : th.textLeise, an ? std::optional<QColor>(mitDeckkraft(farbe, 0.6)) : std::nullopt);
    };
    konsole_->setVisible(s.scReceive);
    schalter(konsole_, vs_.konsolenStatusZeigen(), QColor(0x37, 0x8A, 0xDD));
    konsole_->setToolTip(vs_.konsolenStatusZeigen() ? vsW(this, "Pult-Status ausblenden", "Hide console status")
                                                : vsW(this, "Pult-Status einblenden", "Show console status"));
    liveNotiz_->setFarben(QColor(0, 0, 0, 0), mitDeckkraft(th.akzent, 0.12), kVsAmber);
    liveNotiz_->setToolTip(vsW(this, "Live-Notiz zum aktuellen Cue (Taste N)", "Live note on the current cue (key N)"));
    bericht_->setFarben(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), th.textLeise);
    bericht_->setToolTip(vsW(this, "Abendbericht erstellen (Vorstellungsprotokoll als PDF)",
                             "Create the show report (performance log as a PDF)"));
    schalter(stoppuhren_, vs_.stoppuhrenZeigen(), kVsBlau);
    stoppuhren_->setToolTip(vs_.stoppuhrenZeigen() ? vsW(this, "Stoppuhren ausblenden", "Hide stopwatches")
                                                 : vsW(this, "Stoppuhren einblenden", "Show stopwatches"));
    for (QWidget* w : std::initializer_list<QWidget*>{trenner1_, textbuch_, zeit_, autoSwitch_, trenner2_})
        w->setVisible(zeitDaten);
    // The call list has no button of its own, so it lights the one for the prompt book.
    const QString eff = v == u"liste" ? QStringLiteral("textbuch") : v;
    schalter(textbuch_, eff == u"textbuch", kVsBlau);
    textbuch_->setToolTip(vsW(this, "Regiebuch-Ansicht", "Prompt book view"));
    schalter(zeit_, eff == u"zeit", kVsBlau);
    zeit_->setToolTip(vsW(this, "Zeit-Ansicht", "Time view"));
    autoSwitch_->setzen(vs_.autoSwitch() ? ic::sync : ic::sync_disabled, QString());
    schalter(autoSwitch_, vs_.autoSwitch(), kVsGruen);
    autoSwitch_->setToolTip(vs_.autoSwitch()
                                ? vsW(this, "Auto-Umschalten an: springt bei verankertem Lied/Video automatisch in die Zeit-Ansicht",
                                      "Auto-switch on: jumps to the time view automatically on an anchored song/video")
                                : vsW(this, "Auto-Umschalten aus", "Auto-switch off"));
    schalter(anfang_, false, kVsBlau);
    anfang_->setToolTip(vsW(this, "Zum Anfang", "To start"));
    schlank_->setzen(s.vsSchlank ? ic::fullscreen_exit : ic::fullscreen, QString());
    schalter(schlank_, s.vsSchlank, kVsBlau);
    schlank_->setToolTip(s.vsSchlank ? vsW(this, "Seitenleiste und Reiter wieder zeigen (Taste F)",
                                           "Show the sidebar and tabs again (key F)")
                                     : vsW(this, "Schlanke Ansicht: Seitenleiste und Reiter ausblenden, das Regiebuch wird größer (Taste F)",
                                           "Lean view: hide the sidebar and tabs, the prompt book gets bigger (key F)"));
}

// The layout takes the widget over as a child of the holder. Whether it is seen is decided in the
// next aufbauen(), which shows the holder only in the prompt book view and only if a widget is
// set; a null pointer therefore hides the place with that build.
void VsKopf::setSeitenSprung(QWidget* sprung) {
    sprung_ = sprung;
    if (sprung) seitenSprung_->layout()->addWidget(sprung);
}

// ---------------------------------------------------------------- Console bar

VsKonsolenLeiste::VsKonsolenLeiste(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    setObjectName(QStringLiteral("vs-konsolen-leiste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 6, 12, 8);
    warten_ = new QWidget(this);
    auto* wl = new QHBoxLayout(warten_);
    wl->setContentsMargins(0, 0, 0, 0);
    wartenText_ = vsLabel(QString(), 12, QFont::Normal, warten_);
    vsFarbe(wartenText_, QColor(0x37, 0x8A, 0xDD));
    wl->addWidget(wartenText_);
    wl->addStretch(1);
    l->addWidget(warten_);
    karten_ = new QWidget(this);
    // The layout is not kept in a variable: it belongs to karten_, and karten() and aufbauen()
    // reach it through karten_->layout().
    new FliessLayout(karten_, 12, 10);
    l->addWidget(karten_);
}

int VsKonsolenLeiste::karten() const { return karten_->layout()->count(); }

// Shows either the waiting line with the receive port or the cards, depending on whether any
// console has reported. The cards are thrown away and built anew, so nothing may keep a pointer to
// one across a build. Their dot for fresh data is worked out at this moment as well and ages only
// when a build follows.
void VsKonsolenLeiste::aufbauen() {
    AppState& s = vs_.state();
    const bool leer = s.scStatus.isEmpty();
    warten_->setVisible(leer);
    karten_->setVisible(!leer);
    wartenText_->setText(vsW(this, "Warte auf Pult-Status …", "Waiting for console status …") + QStringLiteral("   ") +
                         vsW(this, "Empfangs-Port ", "Receive port ") + QString::number(s.scReceivePort));
    QLayout* fl = karten_->layout();
    // takeAt() hands the item to the caller, and deleting an item does not delete its widget. Both
    // deletes are needed, the widget first, because it is reached through the item.
    while (QLayoutItem* it = fl->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    for (const auto& [schluessel, st] : s.scStatus) fl->addWidget(vsKonsolenKarte(st, karten_));
}

// Builds one card as a snapshot of st; later changes of the status do not reach it. The card
// belongs to eltern, which also serves as the context for the language.
QWidget* vsKonsolenKarte(const ConsoleStatus& st, QWidget* eltern) {
    const QDateTime jetzt = QDateTime::currentDateTime();
    QWidget* kontext = eltern;
    {
        QWidget* karten_ = eltern;
        QWidget* self = kontext;
        const QColor akzent = konsolenAkzent(st.label, st.gewerk);
        auto* karte = new QFrame(karten_);
        karte->setObjectName(QStringLiteral("vs-konsole-karte"));
        karte->setFixedWidth(240);
        // The selector names the object, not just QFrame: QLabel is a QFrame too, so a plain type
        // selector would put the background and border on the labels inside the card. HexArgb is
        // needed for the two tints, because name() without it drops the alpha.
        karte->setStyleSheet(QStringLiteral("QFrame#vs-konsole-karte { background: %1; border: 1px solid %2; border-left: 4px solid %3; border-radius: 6px; }")
                                 .arg(mitDeckkraft(akzent, 0.07).name(QColor::HexArgb), mitDeckkraft(akzent, 0.32).name(QColor::HexArgb),
                                      akzent.name()));
        auto* kl = new QVBoxLayout(karte);
        kl->setContentsMargins(10, 6, 8, 6);
        auto* kopf = new QHBoxLayout;
        auto* titel = vsLabel(iconText(ic::developer_board), 14, QFont::Normal, karte);
        titel->setFont(iconSchrift(14));
        vsFarbe(titel, akzent);
        kopf->addWidget(titel);
        auto* name = vsLabel(st.label, 12, QFont::Bold, karte);
        vsFarbe(name, akzent);
        kopf->addWidget(name, 1);
        // secsTo() counts whole seconds, so a status 3.9 seconds old gives 3 and still counts as
        // fresh; from 4.0 on the dot turns grey. The object name carries the same result as the
        // colour.
        const bool frisch = st.zuletzt.secsTo(jetzt) < 4;
        auto* punkt = vsLabel(QStringLiteral("●"), 12, QFont::Normal, karte);
        punkt->setObjectName(frisch ? QStringLiteral("vs-konsole-frisch") : QStringLiteral("vs-konsole-alt"));
        vsFarbe(punkt, frisch ? kVsGruen : QColor(128, 128, 128, 128));
        kopf->addWidget(punkt);
        kl->addLayout(kopf);
        auto* aktivKopf = vsLabel(QStringLiteral("AKTIV"), 9, QFont::Black, karte);
        vsFarbe(aktivKopf, akzent);
        kl->addWidget(aktivKopf);
        auto* aktiv = vsLabel(st.aktiv.isEmpty() ? QStringLiteral("—") : st.aktiv, 20, QFont::Black, karte);
        aktiv->setObjectName(QStringLiteral("vs-konsole-aktiv"));
        kl->addWidget(aktiv);
        auto* pfeil = vsLabel(iconText(ic::arrow_downward), 12, QFont::Normal, karte);
        pfeil->setFont(iconSchrift(12));
        kl->addWidget(pfeil);
        auto* naechsterKopf = vsLabel(vsW(self, "NÄCHSTER", "NEXT"), 9, QFont::Black, karte);
        vsFarbe(naechsterKopf, QColor(0x8E, 0x8D, 0x88));
        kl->addWidget(naechsterKopf);
        QLabel* naechster;
        if (st.naechster.isEmpty()) {
            naechster = vsLabel(vsW(self, "kein nächster Cue", "no next cue"), 11, QFont::Normal, karte);
            QFont f = naechster->font();
            f.setItalic(true);
            naechster->setFont(f);
        } else {
            naechster = vsLabel(st.naechster, 14, QFont::DemiBold, karte);
        }
        naechster->setObjectName(QStringLiteral("vs-konsole-naechster"));
        vsFarbe(naechster, QColor(0x8E, 0x8D, 0x88));
        kl->addWidget(naechster);
        return karte;
    }
}


// Takes the colour from the cue the marker belongs to. If that cue is not found, or its code is
// not in gewerkCodes(), the marker gets the same neutral blue that konsolenAkzent() falls back to.
QColor vsZeitCueFarbe(AppState& s, const TimeMarker& m) {
    if (const std::optional<CueOrt> ort = s.findCue(m.cueId.value_or(QString()))) {
        if (gewerkCodes().contains(ort->cue->gewerk)) return vsGewerkFarbe(ort->cue->gewerk);
    }
    return QColor(0x37, 0x8A, 0xDD);
}

// ---------------------------------------------------------------- Stopwatch chips

VsUhrChip::VsUhrChip(Quelle q, QWidget* parent) : QWidget(parent), q_(std::move(q)) {
    // The chip knows nothing of the clock behind it: it reads and controls it through the
    // functions in q_. That lets one class serve both clocks of the dock.
    setObjectName(QStringLiteral("vs-uhr-chip-") + q_.label);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(10, 6, 6, 6);
    l->setSpacing(2);
    auto* zeile = new QHBoxLayout;
    zeichen_ = new QLabel(this);
    zeichen_->setFont(iconSchrift(16));
    zeile->addWidget(zeichen_);
    zeit_ = new QLabel(this);
    QFont mono(QStringLiteral("monospace"));
    mono.setPixelSize(18);
    mono.setBold(true);
    zeit_->setFont(mono);
    zeile->addWidget(zeit_, 1);
    runde_ = vsLabel(QString(), 11, QFont::Normal, this);
    zeile->addWidget(runde_);
    spiel_ = new VsKnopf(ic::play_arrow, QString(), [this] { q_.toggle(); }, this);
    // An empty std::function would throw when called, so a source may leave out pause. The other
    // functions are called without such a test and have to be set.
    pause_ = new VsKnopf(ic::hourglass_empty, QString(), [this] { if (q_.pause) q_.pause(); }, this);
    auto* runde = new VsKnopf(ic::flag, QString(), [this] { q_.runde(); }, this);
    runde->setFarben(QColor(0, 0, 0, 0), QColor(0, 0, 0, 30), kVsBlau);
    auto* reset = new VsKnopf(ic::restore, QString(), [this] { q_.reset(); }, this);
    for (VsKnopf* k : {spiel_, pause_, runde, reset}) {
        k->setFest(28, 28);
        zeile->addWidget(k);
    }
    l->addLayout(zeile);
    zweite_ = vsLabel(QString(), 11, QFont::Normal, this);
    l->addWidget(zweite_);
    // This already asks the source for its time, target and laps, so the clock has to be ready
    // before a chip is created.
    zeigen();
}

// With a target the chip counts down, without one it counts up. A target of 1200000 ms with 300000
// ms gone gives 900000, a quarter of an hour; after 1260000 ms the value handed on is -60000, so
// the overrun is shown as a negative remainder.
QString VsUhrChip::zeitText() const {
    const qint64 ziel = q_.ziel();
    return _fmtClock(ziel > 0 ? ziel - q_.ms() : q_.ms());
}

// isVisible() is also false while a parent is hidden, so the result is empty for a chip in a
// hidden dock, even if a target is set.
QString VsUhrChip::zweiteZeile() const { return zweite_->isVisible() ? zweite_->text() : QString(); }

void VsUhrChip::zeigen() {
    const Theme& th = AppTheme::aktuell();
    const bool laeuft = q_.laeuft();
    const qint64 ziel = q_.ziel();
    // Means something only while a target is set; without one it is just the negative running
    // time. The uses below, stufenFarbe included, are therefore guarded by ziel > 0.
    const qint64 rest = ziel - q_.ms();
    // The given base colour holds only in the calm stage. In the later stages the warning colour
    // replaces it, whether the clock runs or stands, and the last one has a darker red for the
    // dark theme.
    auto stufenFarbe = [&](const QColor& basis) {
        switch (pausenStufe(rest)) {
        case PausenStufe::ruhig: return basis;
        case PausenStufe::zehn: return QColor(0xE0, 0xA0, 0x3A);
        case PausenStufe::fuenf: return QColor(0xD8, 0x5A, 0x30);
        default: return AppTheme::dunkel ? QColor(0xA3, 0x2D, 0x2D) : QColor(0xC6, 0x28, 0x28);
        }
    };
    zeichen_->setText(iconText(ziel > 0 ? ic::hourglass_empty : ic::timer) );
    vsFarbe(zeichen_, laeuft ? q_.akzent : th.textLeise);
    zeit_->setText(q_.label + QStringLiteral("  ") + zeitText());
    vsFarbe(zeit_, ziel > 0 ? stufenFarbe(laeuft ? q_.akzent : th.text) : laeuft ? q_.akzent : th.text);
    const QList<qint64>& runden = q_.runden();
    runde_->setVisible(!runden.isEmpty());
    if (!runden.isEmpty()) {
        runde_->setText(QStringLiteral("⟲ ") + _fmtClock(runden.last()));
        QStringList alle;
        for (qint64 r : runden) alle.append(_fmtClock(r));
        runde_->setToolTip(vsW(this, "Zwischenzeiten: ", "Laps: ") + alle.join(QStringLiteral("  ")));
    }
    spiel_->setzen(laeuft ? ic::pause : ic::play_arrow, QString());
    spiel_->setFarben(QColor(0, 0, 0, 0), QColor(0, 0, 0, 30), q_.akzent);
    pause_->setFarben(QColor(0, 0, 0, 0), QColor(0, 0, 0, 30), ziel > 0 ? kVsRot : th.textLeise);
    pause_->setToolTip(ziel > 0 ? vsW(this, "Pausenuhr läuft", "Interval clock running") : vsW(this, "Pause stellen", "Set interval"));
    zweite_->setVisible(ziel > 0);
    if (ziel > 0) {
        // The time of day is worked out anew from now plus the remainder. At 20:00 with 900000 ms
        // left it reads 20:15. While the clock stands still the remainder does not shrink, so the
        // time shown moves on with each call.
        zweite_->setText(rest <= 0 ? vsW(this, "überzogen", "over")
                                   : vsW(this, "Wiederbeginn ", "Back at ") +
                                         uhrzeitKurz(QDateTime::currentDateTime().addMSecs(rest)));
        vsFarbe(zweite_, stufenFarbe(AppTheme::dunkel ? QColor(0x5F, 0x5E, 0x5A) : QColor(0x8E, 0x8D, 0x88)));
    }
    update();
}

// Reads the source directly rather than a stored flag, so the border shows the state at the moment
// of painting. zeigen() ends with update() to bring it in line after a start or stop.
void VsUhrChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(q_.laeuft() ? QPen(mitDeckkraft(q_.akzent, 0.5), 1.5) : QPen(AppTheme::aktuell().linie, 1));
    p.setBrush(AppTheme::aktuell().karte);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

VsUhrDock::VsUhrDock(VorstellungSteuerung& vs, QWidget* parent) : QWidget(parent), vs_(vs) {
    setObjectName(QStringLiteral("vs-uhr-dock"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    VorstellungSteuerung* s = &vs;
    // The functions hold the bare pointer s, so the controller has to outlive the dock. The lap
    // functions name a reference as their return type; without it the lambda would deduce a value
    // and copy the list on each call.
    chip1_ = new VsUhrChip({QColor(0x4C, 0xAF, 0x50), QStringLiteral("1"), [s] { return s->hdr1Ms(); },
                            [s] { return s->hdr1Laeuft(); }, [s] { return s->ziel1Ms(); },
                            [s]() -> const QList<qint64>& { return s->hdr1Runden(); }, [s] { s->hdr1Toggle(); },
                            [s] { s->hdr1Reset(); }, [s] { s->hdr1Runde(); },
                            [s] { s->pausenFensterZeigen(1); }},
                           this);
    chip2_ = new VsUhrChip({QColor(0x42, 0xA5, 0xF5), QStringLiteral("2"), [s] { return s->sw2Ms(); },
                            [s] { return s->sw2Laeuft(); }, [s] { return s->ziel2Ms(); },
                            [s]() -> const QList<qint64>& { return s->sw2Runden(); }, [s] { s->sw2Toggle(); },
                            [s] { s->sw2Reset(); }, [s] { s->sw2Runde(); },
                            [s] { s->pausenFensterZeigen(2); }},
                           this);
    l->addWidget(chip1_);
    l->addWidget(chip2_);
}

void VsUhrDock::zeigen() {
    chip1_->zeigen();
    chip2_->zeigen();
}

// ---------------------------------------------------------------- Call list rows

VsListenZeilen::VsListenZeilen(VorstellungSteuerung& vs, QWidget* parent) : QAbstractScrollArea(parent), vs_(vs) {
    // The rows are painted, not built as widgets, and share one height, so an index and a pixel
    // position convert by a single multiplication or division. The area, its viewport and the
    // scroll bar all refuse the focus, which keeps the keys where they were. Mouse tracking is
    // needed for the hover row, as move events would otherwise come only with a button held down.
    setObjectName(QStringLiteral("vs-liste-zeilen"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    bandLeisteStilen(verticalScrollBar());
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
}

void VsListenZeilen::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::StyleChange) bandLeisteStilen(verticalScrollBar());
}

// Keeps the pointer, not a copy: the list has to stay alive and at its address until the next
// call. VsListenAnsicht passes its own member for this reason.
void VsListenZeilen::setzen(const QList<AnsageEintrag>* eintraege, int position) {
    const int alt = position_;
    eintraege_ = eintraege;
    position_ = position;
    // The range comes first, because a scroll bar clamps its value. With the range of a shorter
    // old list, the following zeigeZeile() could not reach a row near the end of the new one.
    bereich();
    // Scrolling moves the rows painted already (scrollContentsBy) and paints the row that
    // comes into view.
    if (position != alt) zeigeZeile(position);
    // A build follows every GO: of the rows in view, only those that look different are
    // painted again, the ones between the old and the new position (highlight, dimming)
    // and any whose texts changed. A GO paints two rows, not the list: a tall repaint is
    // what the toolkit spreads over threads, and the next key waits for them.
    const int n = eintraege_ ? int(eintraege_->size()) : 0;
    const int oben = verticalScrollBar()->value();
    const int erste = oben / kZeilenHoehe;
    const int letzte = std::min(n - 1, (oben + viewport()->height()) / kZeilenHoehe);
    // Going from row 4 to 5 marks these two. A jump from 4 to 9 marks 4 to 9, since the rows in
    // between change from full strength to dimmed; a jump back brings them to full strength again.
    const int von = std::min(alt, position), bis = std::max(alt, position);
    QRegion neu;
    for (int i = erste; i <= letzte; ++i)
        if ((alt != position && i >= von && i <= bis) || !wieGemalt(i))
            neu += QRect(0, i * kZeilenHoehe - oben, viewport()->width(), kZeilenHoehe);
    if (!neu.isEmpty()) viewport()->update(neu);
}

// Compares what paintEvent() measured last for row i with what the row would show now. A row never
// measured, or measured at another width, counts as changed. The fields here have to match those
// tested in paintEvent(): a new text drawn there but missing here would stay old on the screen
// until something else paints the row. Needs a list and a valid index, which setzen() sees to.
bool VsListenZeilen::wieGemalt(int i) const {
    const auto it = masse_.constFind(i);
    if (it == masse_.constEnd() || it->breite != viewport()->width()) return false;
    const AnsageEintrag& eintrag = eintraege_->at(i);
    const AnsageTexte e = vs_.ansageTexte(eintrag);
    return it->nummern == e.nummern && it->titel == e.titel && it->notiz == eintrag.notiz && it->position == e.position &&
           it->verankert == e.verankert && it->gewerk == e.gewerk;
}

// dy can be used as it is because the scroll bar counts in pixels, not in rows. Only the strip
// that becomes free is painted afterwards.
void VsListenZeilen::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

// The highest value puts the end of the last row on the lower edge: 10 rows of 40 pixels in a
// viewport of 300 would give 100. A list that fits completely gets the range 0 to 0. One step of
// the scroll bar is one row, one page the visible height.
void VsListenZeilen::bereich() {
    const int n = eintraege_ ? int(eintraege_->size()) : 0;
    verticalScrollBar()->setRange(0, std::max(0, n * kZeilenHoehe - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kZeilenHoehe);
}

// Scrolls as little as possible. Take rows of 40 pixels, a viewport of 200 and the value 100: row
// 1 starts at 40, above the view, and becomes the top row with the value 40; row 8 ends at 360,
// below 300, and becomes the bottom row with the value 160; row 4 is fully in view and nothing
// moves. A negative index ends at 0, since the scroll bar clamps.
void VsListenZeilen::zeigeZeile(int index) {
    const int oben = index * kZeilenHoehe;
    QScrollBar* sb = verticalScrollBar();
    if (oben < sb->value()) sb->setValue(oben);
    else if (oben + kZeilenHoehe > sb->value() + viewport()->height()) sb->setValue(oben + kZeilenHoehe - viewport()->height());
}

void VsListenZeilen::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    bereich();
}

// Works in two steps per row: measure and shorten the texts if the stored ones do not fit any
// more, then draw from the stored ones. It runs over the rows in view and leaves it to the
// painter's clip to keep to the part that was asked for. An empty list gives letzte = -1 and
// nothing is drawn.
void VsListenZeilen::paintEvent(QPaintEvent*) {
    if (!eintraege_) return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& th = AppTheme::aktuell();
    const int oben = verticalScrollBar()->value();
    const int erste = oben / kZeilenHoehe;
    const int letzte = std::min(int(eintraege_->size()) - 1, (oben + viewport()->height()) / kZeilenHoehe);
    const int b = viewport()->width();
    const QFont nummer = schrift(15, QFont::Bold);
    const QFont text = schrift(13);
    QFont kursiv = schrift(12);
    kursiv.setItalic(true);
    const QFont plakette = schrift(11, QFont::Bold);
    const QFontMetrics fmN(nummer);
    const QFontMetrics fmT(text);
    const QFontMetrics fmK(kursiv);
    const QFontMetrics fmP(plakette, viewport());
    // Measures taken with other fonts (a changed scale or theme) no longer hold; nor do
    // those of far more rows than a screen shows.
    const QList<QFont> schriften{nummer, text, kursiv, plakette};
    if (schriften != masseSchriften_ || masse_.size() > 512) {
        masse_.clear();
        masseSchriften_ = schriften;
    }
    for (int i = erste; i <= letzte; ++i) {
        const AnsageEintrag& eintrag = eintraege_->at(i);
        const AnsageTexte e = vs_.ansageTexte(eintrag);
        const QRectF r(8, i * kZeilenHoehe - oben + 2, b - 16, kZeilenHoehe - 4);
        // A row not seen before gets an empty entry here, and its null nummernZeile forces the
        // measuring below.
        ZeilenMass& m = masse_[i];
        if (m.breite != b || m.verankert != e.verankert || m.gewerk != e.gewerk || m.nummern != e.nummern || m.titel != e.titel ||
            m.notiz != eintrag.notiz || m.position != e.position || m.nummernZeile.isNull()) {
            m.nummern = e.nummern;
            m.titel = e.titel;
            m.notiz = eintrag.notiz;
            m.position = e.position;
            m.verankert = e.verankert;
            m.gewerk = e.gewerk;
            m.breite = b;
            const int nAdv = fmN.horizontalAdvance(e.nummern);
            // Room for the numbers, held between 56 and 220 so that the titles of short numbers
            // line up: a width of 30 gives 56, one of 100 gives 104, and one of 300 gives 220 with
            // the text shortened.
            m.nummernB = std::clamp(nAdv + 4, 56, 220);
            // Numbers narrower than their box stand as they are (what eliding them gives).
            const bool passt = nAdv + 4 <= 220 && !e.nummern.contains(QChar(0x9c));
            m.nummernZeile = passt ? e.nummern : fmN.elidedText(e.nummern, Qt::ElideRight, m.nummernB);
            // Null marks an entry as not measured. Numbers that are empty are stored as an empty
            // but not null string, otherwise such a row would be measured again with each paint.
            if (m.nummernZeile.isNull()) m.nummernZeile = QStringLiteral("");
            // The title gets what the parts on the right leave over. In a viewport 400 wide the
            // row ends at 392, so this starts at 384; an anchor leaves 360, a badge of 80 leaves
            // 272. With the numbers in 56 pixels the title starts at 8 + 50 + 56 = 114 and has
            // 158. The drawing below repeats the same subtractions, so both have to be changed
            // together, or a text is shortened to a width other than the one it is drawn in.
            qreal rechts = r.right() - 8;
            if (e.verankert) rechts -= 24;
            m.plaketteB = 0;
            m.positionZeile.clear();
            if (!e.position.isEmpty()) {
                m.plaketteB = std::min(130, fmP.horizontalAdvance(e.position) + 12);
                m.positionZeile = fmP.elidedText(e.position, Qt::ElideRight, m.plaketteB - 8);
                rechts -= m.plaketteB + 8;
            }
            const qreal tb = std::max<qreal>(0, rechts - (r.left() + 50 + m.nummernB));
            const QString titel = e.titel.isEmpty() ? QStringLiteral("—") : e.titel;
            m.titelZeile = fmT.elidedText(titel, Qt::ElideRight, int(tb));
            m.notizZeile = eintrag.notiz.isEmpty() ? QString() : fmK.elidedText(eintrag.notiz, Qt::ElideRight, int(tb));
        }
        const QColor farbe = vsGewerkFarbe(e.gewerk);
        // Set anew for each row, so the dimming of the rows already passed does not carry over to
        // the current one. It covers everything drawn for the row, the hover background included.
        p.setOpacity(i < position_ ? 0.45 : 1.0);
        // The current row is tested before the hovered one, so it keeps its highlight under the
        // mouse.
        if (i == position_) {
            p.setPen(QPen(farbe, 1.5));
            p.setBrush(mitDeckkraft(farbe, 0.18));
            p.drawRoundedRect(r, 6, 6);
            zeichneIcon(p, QRectF(r.left() + 4, r.top(), 16, r.height()), ic::play_arrow, farbe, 16);
        } else if (i == hover_) {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(th.text, 0.05));
            p.drawRoundedRect(r, 6, 6);
        }
        zeichneIcon(p, QRectF(r.left() + 22, r.top(), 18, r.height()), vpGewerkIcon(e.gewerk), farbe, 18);
        p.setPen(th.text);
        p.setFont(nummer);
        const int nb = m.nummernB;
        zeichneZeile(p, QRectF(r.left() + 46, r.top(), nb, r.height()), Qt::AlignVCenter, m.nummernZeile);
        const qreal x = r.left() + 50 + nb;
        qreal rechts = r.right() - 8;
        if (e.verankert) {
            zeichneIcon(p, QRectF(rechts - 18, r.top(), 18, r.height()), ic::anchor, th.textLeise, 16);
            rechts -= 24;
        }
        if (!e.position.isEmpty()) {
            p.setFont(plakette);
            const int pb = m.plaketteB;
            const QRectF feld(rechts - pb, r.center().y() - 10, pb, 20);
            p.setPen(QPen(th.linie, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(feld, 5, 5);
            p.setPen(th.text);
            zeichneZeile(p, feld, Qt::AlignCenter, m.positionZeile);
            rechts -= pb + 8;
        }
        const qreal tb = std::max<qreal>(0, rechts - x);
        p.setFont(text);
        p.setPen(th.text);
        // Without a note the title is centred over the full height of the row. With one it moves
        // into the upper half and the note takes the lower.
        if (eintrag.notiz.isEmpty()) {
            zeichneZeile(p, QRectF(x, r.top(), tb, r.height()), Qt::AlignVCenter, m.titelZeile);
        } else {
            zeichneZeile(p, QRectF(x, r.top() + 2, tb, r.height() / 2), Qt::AlignVCenter, m.titelZeile);
            p.setFont(kursiv);
            p.setPen(th.textLeise);
            zeichneZeile(p, QRectF(x, r.center().y(), tb, r.height() / 2 - 2), Qt::AlignVCenter, m.notizZeile);
        }
    }
}

// The mouse position is relative to the viewport, so the scroll value is added to get a place in
// the list. The upper check drops clicks below the last row. Nothing is highlighted here:
// position_ changes only when the controller's answer comes back through setzen().
void VsListenZeilen::mousePressEvent(QMouseEvent* e) {
    if (!eintraege_) return;
    const int i = (e->position().toPoint().y() + verticalScrollBar()->value()) / kZeilenHoehe;
    if (i >= 0 && i < eintraege_->size()) vs_.listenPosition(i);
}

void VsListenZeilen::mouseMoveEvent(QMouseEvent* e) {
    const int i = (e->position().toPoint().y() + verticalScrollBar()->value()) / kZeilenHoehe;
    // Repaints only when the mouse reaches another row. The index may lie beyond the last row; it
    // then matches none in paintEvent() and no row is marked.
    if (i != hover_) {
        hover_ = i;
        viewport()->update();
    }
}

void VsListenZeilen::leaveEvent(QEvent* e) {
    QAbstractScrollArea::leaveEvent(e);
    // No row has the index -1, so the hover mark disappears.
    hover_ = -1;
    viewport()->update();
}

// ---------------------------------------------------------------- Call-list view

VsListenAnsicht::VsListenAnsicht(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    setObjectName(QStringLiteral("vs-liste"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(12, 8, 12, 8);
    spalte->setSpacing(10);
    auto* oben = new QHBoxLayout;
    oben->setSpacing(12);
    aktuell_ = new QWidget(this);
    aktuell_->setObjectName(QStringLiteral("vs-liste-aktuell"));
    auto* al = new QVBoxLayout(aktuell_);
    al->setContentsMargins(16, 12, 16, 12);
    kopfzeile_ = vsLabel(QString(), 13, QFont::DemiBold, aktuell_);
    kopfzeile_->setObjectName(QStringLiteral("vs-liste-kopfzeile"));
    al->addWidget(kopfzeile_);
    auto* nr = new QHBoxLayout;
    nummern_ = vsLabel(QString(), 52, QFont::Black, aktuell_);
    nummern_->setObjectName(QStringLiteral("vs-liste-nummern"));
    nr->addWidget(nummern_);
    position_ = vsLabel(QString(), 12, QFont::Bold, aktuell_);
    nr->addWidget(position_);
    nr->addStretch(1);
    al->addLayout(nr);
    titel_ = vsLabel(QString(), 18, QFont::Normal, aktuell_);
    titel_->setWordWrap(true);
    al->addWidget(titel_);
    notiz_ = vsLabel(QString(), 13, QFont::Normal, aktuell_);
    notiz_->setObjectName(QStringLiteral("vs-liste-notiz"));
    QFont nf = notiz_->font();
    nf.setItalic(true);
    notiz_->setFont(nf);
    notiz_->setWordWrap(true);
    al->addWidget(notiz_);
    al->addStretch(1);
    oben->addWidget(aktuell_, 1);
    auto* rechts = new QWidget(this);
    rechts_ = rechts;
    rechts->setFixedWidth(260);
    auto* rl = new QVBoxLayout(rechts);
    rl->setContentsMargins(0, 0, 0, 0);
    dock_ = new VsUhrDock(vs, rechts);
    rl->addWidget(dock_);
    auto* naechsterKopf = vsLabel(QString(), 10, QFont::Black, rechts);
    // This heading has no member; aufbauen() finds it by this name to set its text, so the two
    // places have to use the same string.
    naechsterKopf->setObjectName(QStringLiteral("vs-naechster-kopf"));
    rl->addWidget(naechsterKopf);
    naechsterNr_ = vsLabel(QString(), 20, QFont::Bold, rechts);
    naechsterNr_->setObjectName(QStringLiteral("vs-liste-naechster"));
    naechsterNr_->setWordWrap(true);
    rl->addWidget(naechsterNr_);
    naechsterNotiz_ = vsLabel(QString(), 12, QFont::Normal, rechts);
    naechsterNotiz_->setWordWrap(true);
    rl->addWidget(naechsterNotiz_);
    rl->addStretch(1);
    // The tap goes to listenGo() in whichever look the button has. The colours and the second line
    // set in aufbauen() only tell the caller what a GO will do; the decision lies with the
    // controller.
    go_ = new VsKnopf(ic::flash_on, QStringLiteral("GO"), [this] { vs_.listenGo(); }, rechts);
    go_->setObjectName(QStringLiteral("vs-liste-go"));
    go_->setFest(0, 80);
    go_->setSchriftPx(22);
    tourAnchor(QStringLiteral("goBtn"))->anheften(go_);
    rl->addWidget(go_);
    oben->addWidget(rechts);
    spalte->addLayout(oben, 2);
    zeilen_ = new VsListenZeilen(vs, this);
    spalte->addWidget(zeilen_, 3);
}

void VsListenAnsicht::aufbauen(const QList<AnsageEintrag>& liste, int position) {
    // The list is copied into the member first, because the rows are given the address of that
    // member further down and read it again whenever they paint.
    liste_ = liste;
    // With an empty list the labels keep their last texts and the rows are not set again. Both
    // paint methods handle the empty list themselves and draw nothing.
    if (liste_.isEmpty()) return;
    // The large panel shows what runs, "NÄCHSTER" what the next GO fires: the same
    // reading of the list position as GO's own.
    const VorstellungListenStand stand = vs_.listenStand(liste_);
    if (stand.laeuft >= 0) {
        const AnsageEintrag& eintrag = liste_.at(stand.laeuft);
        const AnsageTexte e = vs_.ansageTexte(eintrag);
        farbe_ = vsGewerkFarbe(e.gewerk);
        kopfzeile_->setText(gewerkLabel(AppLocalizations::of(this), e.gewerk) + QStringLiteral(" · ") + e.szeneTitel);
        nummern_->setText(e.nummern);
        position_->setText(e.position);
        titel_->setText(e.titel);
        notiz_->setText(eintrag.notiz);
    } else {
        // Nothing of the list runs: before the first GO, or after a cue from elsewhere.
        farbe_ = QColor(0x8E, 0x8D, 0x88);
        const QString gefeuert = vs_.letzterCue();
        kopfzeile_->setText(gefeuert.isEmpty() ? vsW(this, "Vor dem ersten Cue", "Before the first cue")
                                               : vsW(this, "Zuletzt gefeuert", "Fired last"));
        const Cue* c = gefeuert.isEmpty() ? nullptr : vs_.listenCue(gefeuert);
        nummern_->setText(c ? c->displayNum() : QStringLiteral("—"));
        position_->clear();
        titel_->setText(c ? c->title.trimmed() : vsW(this, "Noch nichts gefeuert.", "Nothing fired yet."));
        notiz_->clear();
    }
    vsFarbe(kopfzeile_, farbe_);
    position_->setVisible(!position_->text().isEmpty());
    titel_->setVisible(!titel_->text().isEmpty());
    notiz_->setVisible(!notiz_->text().isEmpty());
    // A running clock keeps the dock in view even if the stopwatches are switched off, so it
    // cannot run on unseen. The refresh after it is skipped while the whole view is hidden, since
    // isVisible() takes the parents into account.
    dock_->setVisible(vs_.stoppuhrenZeigen() || vs_.sw2Laeuft() || vs_.hdr1Laeuft());
    if (dock_->isVisible()) dock_->zeigen();
    if (auto* kopf = findChild<QLabel*>(QStringLiteral("vs-naechster-kopf"))) kopf->setText(vsW(this, "NÄCHSTER", "NEXT"));
    if (stand.naechster >= 0) {
        const AnsageEintrag& n = liste_.at(stand.naechster);
        const AnsageTexte nt = vs_.ansageTexte(n);
        naechsterNr_->setText(nt.nummern);
        vsFarbe(naechsterNr_, vsGewerkFarbe(nt.gewerk));
        naechsterNotiz_->setVisible(!n.notiz.isEmpty());
        naechsterNotiz_->setText(n.notiz);
    } else {
        naechsterNr_->setText(QStringLiteral("Ende"));
        vsFarbe(naechsterNr_, QColor(0x8E, 0x8D, 0x88));
        naechsterNotiz_->hide();
    }
    // The order of the three cases matters: a device that follows shows the lock even if its own
    // consoles are armed, because following is asked first.
    if (vs_.folgt()) {
        // The backup follows the live caller: its GO does nothing and must not look live.
        go_->setzen(ic::lock, QStringLiteral("GO"), vsW(this, "gesperrt · Backup", "locked · backup"));
        go_->setFarben(QColor(0x2C, 0x2F, 0x36), QColor(0x2C, 0x2F, 0x36), QColor(255, 255, 255, 130),
                       QColor(255, 255, 255, 40));
    } else if (vs_.feuertAnPulte()) {
        go_->setzen(ic::flash_on, QStringLiteral("GO"), vsW(this, "feuert an Pulte", "fires to consoles"));
        go_->setFarben(kVsGruen, QColor(0x43, 0xA0, 0x47), Qt::white);
    } else {
        go_->setzen(Icon{}, QStringLiteral("GO"), vsW(this, "kein Pult", "no console"));
        go_->setFarben(QColor(0x39, 0x41, 0x50), QColor(0x45, 0x4E, 0x60), Qt::white, QColor(255, 255, 255, 60));
    }
    zeilen_->setzen(&liste_, position);
    // The panel behind the current entry is painted here: again only in another colour
    // (labels and rows that change paint themselves).
    if (farbe_ != farbeGemalt_) {
        farbeGemalt_ = farbe_;
        update();
    }
}

namespace {

// The largest rectangle around the picture's middle whose pixels all hold `wert`
// (checked pixel by pixel); empty when there is none.
QRect vsGleicheMitte(const QImage& bild, QRgb wert) {
    // Starts at the middle pixel and walks left, right, up and down as long as the value stays the
    // same; the four ends span the candidate. Each pixel inside is then compared, and one that
    // differs makes the result empty instead of a smaller rectangle. The pixels are read as raw
    // 32-bit values, so the picture needs such a format and wert has to be given as it is stored
    // there, premultiplied.
    const int w = bild.width(), h = bild.height();
    if (w < 3 || h < 3) return {};
    const int cx = w / 2, cy = h / 2;
    const auto px = [&bild](int x, int y) { return reinterpret_cast<const QRgb*>(bild.constScanLine(y))[x]; };
    if (px(cx, cy) != wert) return {};
    int l = cx, r = cx, o = cy, u = cy;
    while (l > 0 && px(l - 1, cy) == wert) --l;
    while (r < w - 1 && px(r + 1, cy) == wert) ++r;
    while (o > 0 && px(cx, o - 1) == wert) --o;
    while (u < h - 1 && px(cx, u + 1) == wert) ++u;
    for (int y = o; y <= u; ++y) {
        const QRgb* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = l; x <= r; ++x)
            if (zeile[x] != wert) return {};
    }
    return QRect(QPoint(l, o), QPoint(r, u));
}

// Lays the picture on at `ort`, all but `ohne`, in bands of a few rows.
void vsSchichtAuflegen(QPainter& p, const QPoint& ort, const QImage& bild, const QRect& ohne) {
    // Splits the picture into the strips above, below, left and right of the area left out, none
    // of which overlap; translucent pixels laid on twice would come out too strong. For a picture
    // of 100 by 80 and an area of 80 by 60 at (10, 10), the strips are 100 by 10 above and below
    // and 10 by 60 on either side. An empty area means that the whole picture is drawn.
    const int w = bild.width(), h = bild.height();
    QList<QRect> teile;
    if (ohne.isEmpty()) {
        teile = {bild.rect()};
    } else {
        teile = {QRect(0, 0, w, ohne.top()), QRect(0, ohne.bottom() + 1, w, h - ohne.bottom() - 1),
                 QRect(0, ohne.top(), ohne.left(), ohne.height()),
                 QRect(ohne.right() + 1, ohne.top(), w - ohne.right() - 1, ohne.height())};
    }
    constexpr int kBand = 64;
    for (const QRect& t : teile)
        for (int y = t.top(); y <= t.bottom(); y += kBand) {
            // The last band is cut to the rest: a height of 150 gives bands of 64, 64 and 22.
            // Strips without width, as for an area that touches the edge, are skipped.
            const QRect stueck(t.left(), y, t.width(), std::min(kBand, t.bottom() + 1 - y));
            if (!stueck.isEmpty()) p.drawImage(ort + stueck.topLeft(), bild, stueck);
        }
}

}  // namespace

void VsPanelSchichten::direktMalen(QPainter& p, const QRect& rahmen, const QColor& farbe) {
    // Draws the panel in one go, fill and border together. malen() falls back on this whenever its
    // stored pictures cannot be used, so radius, pen width and opacities have to be the same in
    // both.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mitDeckkraft(farbe, 0.6), 1.5));
    p.setBrush(mitDeckkraft(farbe, 0.12));
    p.drawRoundedRect(QRectF(rahmen).adjusted(1, 1, -1, -1), 10, 10);
    p.restore();
}

void VsPanelSchichten::malen(QPainter& p, const QRect& rahmen, const QColor& farbe) {
    const QTransform& t = p.deviceTransform();
    // The stored pictures match only if one of their pixels falls exactly on one pixel of the
    // device. That holds for a shift by whole pixels; a scaled or rotated painter, or a shift by
    // half a pixel, would blur the picture and is drawn directly instead.
    const bool ganz = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    if (!ganz || p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        rahmen.width() < 3 || rahmen.height() < 3) {
        direktMalen(p, rahmen, farbe);
        return;
    }
    const QBrush grund(mitDeckkraft(farbe, 0.12));
    // Size and colour are the key of the stored pictures. The position is not part of it, because
    // they are drawn from the origin and placed when they are laid on, so a panel that only moves
    // reuses them.
    if (fuellung_.size() != rahmen.size() || farbe_ != farbe) {
        const QRectF form = QRectF(0, 0, rahmen.width(), rahmen.height()).adjusted(1, 1, -1, -1);
        const auto schicht = [&](const QPen& stift, const QBrush& pinsel) {
            QImage bild(rahmen.size(), QImage::Format_ARGB32_Premultiplied);
            bild.fill(Qt::transparent);
            QPainter q(&bild);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(stift);
            q.setBrush(pinsel);
            q.drawRoundedRect(form, 10, 10);
            return bild;
        };
        fuellung_ = schicht(Qt::NoPen, grund);
        rand_ = schicht(QPen(mitDeckkraft(farbe, 0.6), 1.5), Qt::NoBrush);
        farbe_ = farbe;
        // What a plain fill with the brush leaves on a clear pixel.
        QImage probe(3, 3, QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        {
            QPainter q(&probe);
            q.fillRect(QRect(1, 1, 1, 1), grund);
        }
        // The area found here is left out of the fill picture and filled with the brush instead.
        // It has to hold exactly the value such a fill gives, which is why it is compared with the
        // probe and not with a calculated colour.
        fuellMitte_ = vsGleicheMitte(fuellung_, probe.pixel(1, 1));
        // A stored value of 0 is a fully clear pixel, so leaving out this area of the border
        // picture changes nothing on the screen.
        randMitte_ = vsGleicheMitte(rand_, 0);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The fill goes on before the border. Both are translucent and overlap at the edge, so the
    // order has to be that of drawRoundedRect(), which draws the pen over the brush.
    vsSchichtAuflegen(p, rahmen.topLeft(), fuellung_, fuellMitte_);
    if (!fuellMitte_.isEmpty()) p.fillRect(fuellMitte_.translated(rahmen.topLeft()), grund);
    vsSchichtAuflegen(p, rahmen.topLeft(), rand_, randMitte_);
    p.restore();
}

void VsListenAnsicht::paintEvent(QPaintEvent*) {
    if (liste_.isEmpty()) return;
    QPainter p(this);
    // The panel is painted by the parent at the place of aktuell_, which does not fill its own
    // background, so the colour shows behind its labels.
    panel_.malen(p, aktuell_->geometry(), farbe_);
}

// ---------------------------------------------------------------- Banners

VsBanner::VsBanner(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    setObjectName(QStringLiteral("vs-banner"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(14, 8, 14, 8);
    zeichen_ = new QLabel(this);
    zeichen_->setFont(iconSchrift(20));
    vsFarbe(zeichen_, Qt::white);
    l->addWidget(zeichen_);
    text_ = vsLabel(QString(), 13, QFont::DemiBold, this);
    text_->setObjectName(QStringLiteral("vs-banner-text"));
    text_->setWordWrap(true);
    vsFarbe(text_, Qt::white);
    l->addWidget(text_, 1);
    // The two buttons are created without a tap, because the first one has a different task in
    // each case of the banner. aufbauen() sets text, colours and tap together.
    eins_ = new VsKnopf(Icon{}, QString(), {}, this);
    eins_->setObjectName(QStringLiteral("vs-banner-eins"));
    zwei_ = new VsKnopf(Icon{}, QString(), {}, this);
    zwei_->setObjectName(QStringLiteral("vs-banner-zwei"));
    l->addWidget(eins_);
    l->addWidget(zwei_);
}

QString VsBanner::text() const { return text_->text(); }

namespace {

// Nobody else holds the GO: on the host (whose list of participants is the session's),
// the device that drove is not among them (it left, or the session came back without a
// driver). A guest may not have heard of the driver yet and says nothing of the kind.
bool keinAndererFaehrt(const SyncService& dienst) {
    // For a host with the id A and a guest B: if fahrerId is B the result is false, if it is C,
    // who is not in the list, or A itself, the result is true. It is also true when no driver is
    // known. Without me the own id is an empty string.
    if (!dienst.isHost) return false;
    const QList<SyncUser> nutzer = dienst.users();
    const QString ich = dienst.me ? dienst.me->id : QString();
    return std::none_of(nutzer.cbegin(), nutzer.cend(), [&](const SyncUser& u) {
        return u.id != ich && !dienst.fahrerId.isEmpty() && u.id == dienst.fahrerId;
    });
}

}  // namespace

void VsBanner::aufbauen() {
    SyncService* dienst = vs_.sitzung();
    // Decides between three states: following, an offer to resume, or no banner. Following has
    // precedence, so an offer is not shown on a device that follows.
    if (vs_.folgt() && dienst) {
        backup_ = true;
        farbe_ = QColor(0xC6, 0x28, 0x28, 245);
        zeichen_->setText(iconText(ic::backup));
        // The first text that fits wins. A guest that has a target address but no connection hears
        // about that first, since what it knows of the driver may be out of date. Next comes the
        // host on which no other participant drives, then a GO taken over by another device, and
        // last plain following.
        if (!dienst->isHost && dienst->zielAdresse && !dienst->isConnected)
            text_->setText(vsW(this, "BACKUP: Verbindung zum fahrenden Gerät verloren. GO bleibt gesperrt, bis du übernimmst.",
                               "BACKUP: connection to the live device lost. GO stays locked until you take over."));
        else if (keinAndererFaehrt(*dienst))
            text_->setText(vsW(this, "BACKUP: Kein anderes Gerät hat GO. Mit „Live übernehmen“ fährt dieses Gerät.",
                               "BACKUP: no other device holds GO. “Take over live” gives it to this device."));
        else if (dienst->goVerloren)
            text_->setText(vsW(this, "BACKUP: Ein anderes Gerät hat übernommen und fährt jetzt. GO ist gesperrt.",
                               "BACKUP: another device took over and is now live. GO is locked."));
        else
            text_->setText(vsW(this, "BACKUP: folgt dem Live-Caller. GO ist gesperrt.",
                               "BACKUP: follows the live caller. GO is locked."));
        eins_->setzen(ic::flash_on, vsW(this, "Live übernehmen", "Take over live"));
        eins_->setFarben(Qt::white, QColor(0xF0, 0xF0, 0xF0), QColor(0xC6, 0x28, 0x28));
        // Set with each build, because the same button carries weitermachen() when the banner
        // shows the offer to resume.
        eins_->setTap([this] { vs_.liveUebernehmen(); });
        zwei_->hide();
        show();
    } else if (!vs_.folgt() && vs_.resumeAngebot()) {
        backup_ = false;
        const QString cueId = *vs_.resumeAngebot();
        const std::optional<CueOrt> ort = vs_.state().findCue(cueId);
        // A cue that can no longer be found is named by its id, so the offer still says where it
        // would continue.
        const QString label = ort ? ort->cue->displayNum() : cueId;
        if (vs_.absturzAmStart() > 0) {
            farbe_ = QColor(0x8A, 0x5A, 0x00, 245);
            zeichen_->setText(iconText(ic::warning));
            text_->setText(vsW(this, "Kulisso ist zuletzt bei ", "Kulisso crashed at ") + label +
                           vsW(this, " abgestürzt. Dort weitermachen?", " last time. Continue there?"));
        } else {
            farbe_ = QColor(0x1B, 0x5E, 0x20, 245);
            zeichen_->setText(iconText(ic::history));
            text_->setText(vsW(this, "Zuletzt bei ", "Last at ") + label + vsW(this, ". Dort weitermachen?", ". Continue there?"));
        }
        eins_->setzen(Icon{}, vsW(this, "Weitermachen", "Continue"));
        // The label takes the banner's own colour on white, amber after a crash and green
        // otherwise, so this has to come after farbe_ was set above.
        eins_->setFarben(Qt::white, QColor(0xF0, 0xF0, 0xF0), farbe_);
        eins_->setTap([this] { vs_.weitermachen(); });
        zwei_->setzen(Icon{}, vsW(this, "Von vorn", "From the top"));
        zwei_->setFarben(QColor(0, 0, 0, 0), QColor(255, 255, 255, 30), Qt::white, QColor(Qt::white));
        zwei_->setTap([this] { vs_.vonVorn(); });
        zwei_->show();
        show();
    } else {
        // Also reached when the device follows but there is no session service, since the offer to
        // resume is tied to not following.
        hide();
    }
    update();
}

void VsBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), farbe_);
}

// ---------------------------------------------------------------- Time-code card

VsTcKarte::VsTcKarte(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    setObjectName(QStringLiteral("vs-tc-karte"));
    // legen() uses the same 244 and 96 as plain numbers to keep the card inside its parent, so a
    // new size has to be entered there too. The card stays hidden until aufbauen() finds a time
    // code that is switched on.
    setFixedSize(244, 96);
    setCursor(Qt::SizeAllCursor);
    hide();
}

void VsTcKarte::aufbauen() {
    TimecodeService* tc = TimecodeService::von(&vs_);
    // aufbauen() runs again with each changed signal, so the service is remembered and connected
    // only once. Without this test each run would add a connection and the number of calls would
    // grow with each signal.
    if (tc && dienst_ != tc) {
        dienst_ = tc;
        connect(tc, &TimecodeService::changed, this, [this] { aufbauen(); });
    }
    if (!tc || tc->mode == TcMode::off) {
        hide();
        return;
    }
    master_ = tc->mode == TcMode::master;
    // A master counts as active while it runs, otherwise the card asks whether a signal is being
    // received. The rest of the card depends on this one flag.
    aktiv_ = master_ ? tc->running : tc->receiving;
    text_ = tc->timeLabel();
    // A chase that hears nothing keeps its last time, which must not read as running.
    zustand_ = !master_ && !aktiv_ ? vsW(this, "KEIN SIGNAL", "NO SIGNAL") : QString();
    // show() has to come before legen(), which returns at once for a hidden card.
    show();
    legen();
    update();
}

void VsTcKarte::legen() {
    // isHidden() asks only about the card itself, not about its parents, so it is placed properly
    // even before the window is on the screen.
    if (!parentWidget() || isHidden()) return;
    const int b = parentWidget()->width();
    const int h = parentWidget()->height();
    // The default place leaves 24 pixels to the right of the 244 wide card: in a parent of 1000 by
    // 700 it is (732, 84). The next two lines hold any place inside the parent, here up to 756 and
    // 604. If the parent is smaller than the card, both limits become 0 and the card sits at the
    // top left.
    QPointF ort = ort_.value_or(QPointF(std::clamp(b - 268, 0, std::max(b, 0)), 84));
    ort.setX(std::clamp<qreal>(ort.x(), 0, std::max(0, b - 244)));
    ort.setY(std::clamp<qreal>(ort.y(), 0, std::max(0, h - 96)));
    if (!ort_) {
        // The default place keeps clear of what shows the running and the next cue:
        // the first free place from the top right, row by row, when the corner is taken.
        QList<QRect> frei;
        for (QWidget* w : vs_.tcFreiHalten()) {
            // legen() runs often, and each widget is to be watched once; the list remembers which
            // ones already are. Their moves and sizes then lead back here through eventFilter().
            if (!beobachtet_.contains(w)) {
                w->installEventFilter(this);
                beobachtet_.append(w);
            }
            // Asks whether the widget would be seen within the parent, which holds even if the
            // parent itself is not on the screen yet. The rectangle is converted to the parent's
            // coordinates and widened by 6 pixels on each side as a gap.
            if (w->isVisibleTo(parentWidget()))
                frei.append(QRect(w->mapTo(parentWidget(), QPoint(0, 0)), w->size()).adjusted(-6, -6, 6, 6));
        }
        const auto trifft = [&frei](const QRect& k) {
            return std::any_of(frei.begin(), frei.end(), [&k](const QRect& r) { return r.intersects(k); });
        };
        const QPoint start = ort.toPoint();
        if (trifft(QRect(start, size()))) {
            constexpr int kSchritt = 8;
            std::optional<QPoint> gefunden;
            // Searches from the default row downwards, each row from right to left in steps of 8:
            // (732, 84), (724, 84) and so on, then y = 92. Only when nothing is free down there
            // are the rows above tried, from the top edge. If no place is free at all, the card
            // stays in its corner and covers something.
            for (int y = start.y(); y <= h - height() && !gefunden; y += kSchritt)
                for (int x = start.x(); x >= 0 && !gefunden; x -= kSchritt)
                    if (!trifft(QRect(QPoint(x, y), size()))) gefunden = QPoint(x, y);
            for (int y = 0; y < start.y() && !gefunden; y += kSchritt)
                for (int x = start.x(); x >= 0 && !gefunden; x -= kSchritt)
                    if (!trifft(QRect(QPoint(x, y), size()))) gefunden = QPoint(x, y);
            if (gefunden) ort = *gefunden;
        }
    }
    move(ort.toPoint());
}

// Watches the widgets the card keeps clear of and places it again when one moves, changes its
// size, appears or disappears. The event is only observed and passed on, so the widgets behave as
// without the filter. A card the user has dragged is left alone.
bool VsTcKarte::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (!ort_ && !legenGeplant_) {
            legenGeplant_ = true;
            // One layout pass sends many such events. The flag and the timer of 0 ms turn them
            // into a single legen() after the pass, when the geometries are final. The timer is
            // bound to the card and does not fire once it is gone.
            QTimer::singleShot(0, this, [this] {
                legenGeplant_ = false;
                legen();
            });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void VsTcKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Green stands for an active time code of either kind, grey for a master that stands still,
    // and violet for a chase without a signal.
    const QColor akzent = aktiv_ ? kVsGruen : master_ ? QColor(0x9A, 0xA0, 0xAA) : QColor(0x8B, 0x5C, 0xF6);
    p.setPen(QPen(mitDeckkraft(akzent, aktiv_ ? 0.75 : 0.5), 1.5));
    p.setBrush(QColor(0, 0, 0, 190));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    zeichneIcon(p, QRectF(8, 8, 16, 16), ic::drag_indicator, QColor(255, 255, 255, 120), 16);
    zeichneIcon(p, QRectF(28, 8, 16, 16), ic::timer, akzent, 16);
    p.setPen(akzent);
    p.setFont(schrift(12, QFont::Bold));
    p.drawText(QRectF(50, 6, 120, 20), Qt::AlignVCenter, master_ ? QStringLiteral("MASTER") : QStringLiteral("CHASE"));
    if (aktiv_) {
        p.setPen(Qt::NoPen);
        p.setBrush(kVsGruen);
        p.drawEllipse(QPointF(width() - 16, 16), 4, 4);
    } else if (!zustand_.isEmpty()) {
        p.setPen(QColor(0xF5, 0xB0, 0x41));
        p.setFont(schrift(10, QFont::Bold));
        p.drawText(QRectF(120, 6, width() - 130, 20), Qt::AlignVCenter | Qt::AlignRight, zustand_);
    }
    QFont mono(QStringLiteral("monospace"));
    mono.setPixelSize(34);
    mono.setBold(true);
    p.setFont(mono);
    // Three strengths for the time: white while active, 217 of 255 for a master that stands still,
    // and 110 for a chase without a signal, whose time is just the last one received.
    p.setPen(aktiv_ ? Qt::white : !zustand_.isEmpty() ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, 217));
    p.drawText(QRectF(0, 30, width(), 60), Qt::AlignCenter, text_);
}

void VsTcKarte::mousePressEvent(QMouseEvent* e) {
    // Stored in global coordinates, because the card moves along under the mouse and a position
    // relative to the card would shift with it.
    griff_ = e->globalPosition();
    start_ = pos();
}

void VsTcKarte::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Start plus the way of the mouse since the press: from (732, 84), a move from (900, 300) to
    // (880, 310) gives (712, 94). The value is kept as it is, and legen() clamps only its copy, so
    // a card pushed inwards by a small window returns when the window grows. Once ort_ is set, the
    // search for a free place no longer applies.
    ort_ = start_ + (e->globalPosition() - griff_);
    legen();
}

void VsTcKarte::mouseDoubleClickEvent(QMouseEvent*) {
    // Forgets the dragged place, so legen() uses the default one again and keeps clear of the
    // watched widgets from then on.
    ort_.reset();
    legen();
}

}  // namespace kulisso
