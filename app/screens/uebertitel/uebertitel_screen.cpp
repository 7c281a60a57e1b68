/*
 * Shows one of four surtitle views (import, edit, output, run) under a shared header and turns key
 * presses into calls on the output service. The chosen view is held in _ansicht; the switch, the
 * tour request and the child views' signals change it and ask for a rebuild. aufbauen() then binds
 * the title source, picks the empty page or the column, refreshes the header and finally builds
 * the content. inhaltAnsicht_ records which view the content was built for, so emptying it forces
 * a new one. Keys left over by the children climb from the focus surface to the screen, where
 * _taste() handles them.
 */
#include "screens/uebertitel/uebertitel_screen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "views/dialoge/leer_zustand.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/programm/tab_tabelle.h"
#include "screens/uebertitel/uebertitel_ausgabe.h"
#include "screens/uebertitel/uebertitel_ausgabe_teile.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/uebertitel_einlesen.h"
#include "screens/uebertitel/uebertitel_fahren.h"
#include "screens/uebertitel/uebertitel_grenzen.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "utils/uebertitel/uebertitel_tasten.h"
#include "views/knoepfe/knoepfe.h"
#include "views/knoepfe/primary_button.h"
#include "views/programm/seiten_fokus.h"
#include "views/stil/theme.h"
#include "views/felder/tippt_gerade.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kulisso {

namespace {

// Icons only this screen draws.
constexpr Icon kUtIconCast{0xe307};
constexpr Icon kUtIconCastAn{0xe308};
constexpr Icon kUtIconRaster{0xe3ec};

// The language is looked up at each call, so a text set once on a widget keeps its old language
// until it is set again. kopfAktualisieren() and aufbauen() do that for the header and the empty
// page.
QString utWaehle(const QObject* kontext, const char* de, const char* en) {
    return AppLocalizations::of(kontext).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// The order here is the order of the segments from left to right. sizeHint() of the switch takes
// the right edge of "fahren" as the end of the row, so that view has to stay last.
constexpr _Ansicht kUtAnsichten[] = {_Ansicht::einlesen, _Ansicht::bearbeiten, _Ansicht::ausgabe, _Ansicht::fahren};

}  // namespace

QString _ansichtLabel(_Ansicht a, const QObject* kontext) {
    switch (a) {
    case _Ansicht::einlesen: return utWaehle(kontext, "Einlesen", "Import");
    case _Ansicht::bearbeiten: return utWaehle(kontext, "Bearbeiten", "Edit");
    case _Ansicht::ausgabe: return utWaehle(kontext, "Ausgabe", "Output");
    case _Ansicht::fahren: return utWaehle(kontext, "Fahren", "Run");
    }
    // Reached only with a value outside the enumerators; a new view needs its own case or its
    // segment has no text.
    return {};
}

// ---- View switch ----------------------------------------------------------------------

// The four views as segments of one rounded box; the chosen one raised.
class _AnsichtWahl : public QWidget {
public:
    // Mouse tracking is needed for the hover colour, since without it Qt sends move events only
    // while a button is held.
    _AnsichtWahl(UebertitelScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(36);
        // The raised box slides to the chosen view.
        gleiten_ = new QVariantAnimation(this);
        gleiten_->setDuration(120);
        gleiten_->setEasingCurve(QEasingCurve::OutCubic);
        connect(gleiten_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // The view shown changed: from the box where it stands now to the new segment.
    void ansichtGeaendert() {
        // _ansicht already holds the new view when this runs, while gezeigt_ still holds the one
        // from the last call. On the first call, or while the switch is hidden, it is only noted
        // and painted.
        const QRect ziel = segment(screen_._ansicht);
        if (!gezeigt_ || !isVisible()) {
            gezeigt_ = screen_._ansicht;
            update();
            return;
        }
        // The header is refreshed for many reasons besides a change of view, and those calls end
        // here without touching the animation.
        if (gezeigt_ == screen_._ansicht) return;
        const QRectF von = kasten();
        gezeigt_ = screen_._ansicht;
        gleiten_->stop();
        gleiten_->setStartValue(von);
        gleiten_->setEndValue(QRectF(ziel));
        gleiten_->start();
    }
    // The segment of a view, in this widget's coordinates.
    QRect segment(_Ansicht a) const {
        // Widths are summed anew at each call, so painting, hit testing and the size hint agree in
        // every language. A margin of 3 stays free around the segments: with a height of 36 they
        // are 30 high, from y = 3.
        int x = 3;
        for (_Ansicht b : kUtAnsichten) {
            const int w = segmentBreite(b);
            if (a == b) return QRect(x, 3, w, height() - 6);
            x += w;
        }
        return {};
    }
    // QRect::right() is the last pixel inside, one less than left plus width. A last segment at x
    // = 300 with width 60 has right() 359, and 359 + 4 = 363 leaves the same margin of 3 as on the
    // left.
    QSize sizeHint() const override { return {segment(_Ansicht::fahren).right() + 4, 36}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(ua::mittel(), 0.14));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // The raised box goes down before the labels, which would otherwise be covered by it.
        p.setBrush(QColor::fromRgba(AppTheme::dunkel ? 0xFF242424 : 0xFFFFFFFF));
        p.drawRoundedRect(kasten(), 8, 8);
        for (_Ansicht a : kUtAnsichten) {
            const QRect r = segment(a);
            const bool gewaehlt = a == screen_._ansicht;
            p.setFont(schrift(15, gewaehlt ? QFont::DemiBold : QFont::Medium));
            p.setPen(gewaehlt || a == hover_ ? ua::stark() : UebertitelTon::mittel(this));
            p.drawText(r, Qt::AlignCenter, _ansichtLabel(a, this));
            p.setPen(Qt::NoPen);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const std::optional<_Ansicht> a = bei(e->position().toPoint());
        // Moves within one segment cause no repaint; only entering another segment or the margin
        // does.
        if (a != hover_) {
            hover_ = a;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        hover_.reset();
        update();
    }
    // The place of the release decides, not that of the press: dragging off the switch before
    // letting go chooses nothing.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        if (const auto a = bei(e->position().toPoint())) screen_.ansichtSetzen(*a);
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // The labels have other widths in the other language, so the layout must ask for the size
        // hint again.
        if (e->type() == QEvent::LanguageChange) updateGeometry();
    }

private:
    // Outside a running animation the box is computed from the chosen view, so it fits the segment
    // after a language change without being told.
    QRectF kasten() const {
        if (gleiten_->state() == QAbstractAnimation::Running) return gleiten_->currentValue().toRectF();
        return QRectF(segment(screen_._ansicht));
    }
    int segmentBreite(_Ansicht a) const {
        // Measured in the heavier weight even for views not chosen, so the segments keep their
        // widths when the choice moves. The label is centred, so 28 leaves 14 on each side: a text
        // of 70 gives a segment of 98.
        return QFontMetrics(schrift(15, QFont::DemiBold)).horizontalAdvance(_ansichtLabel(a, this)) + 28;
    }
    // Empty on the margin around the segments, where neither hover nor click has an effect.
    std::optional<_Ansicht> bei(QPoint punkt) const {
        for (_Ansicht a : kUtAnsichten)
            if (segment(a).contains(punkt)) return a;
        return std::nullopt;
    }

    UebertitelScreen& screen_;
    std::optional<_Ansicht> hover_;
    std::optional<_Ansicht> gezeigt_;
    QVariantAnimation* gleiten_;
};

// In screen coordinates, for callers outside this widget tree; an empty rectangle until
// kopfBauen() has made the switch.
QRect UebertitelScreen::ansichtSegment(_Ansicht a) const {
    if (!wahl_) return {};
    const QRect r = wahl_->segment(a);
    return {wahl_->mapToGlobal(r.topLeft()), r.size()};
}

// ---- Header switch --------------------------------------------------------------------

_KopfSchalter::_KopfSchalter(QWidget* parent) : Hoverable(parent) {
    setHoverUebergang(140);
    setTreffer(Treffer::Flaeche);
    setDruckSkala(1.0);
    setFixedHeight(32);
}

void _KopfSchalter::setzen(bool aktiv, const QColor& farbe, Icon icon, const QString& label, const QString& tooltip,
                           std::function<void()> aktion) {
    aktiv_ = aktiv;
    farbe_ = farbe;
    icon_ = icon;
    // The width depends on the label alone, so the layout is disturbed only when that changes and
    // not at every header refresh.
    if (label != label_) {
        label_ = label;
        updateGeometry();
    }
    setToolTip(tooltip);
    setTap(std::move(aktion));
    update();
}

bool _KopfSchalter::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ToolTip: return true;  // shown by our own timer instead
    case QEvent::Enter:
        if (!tipUhr_) {
            tipUhr_ = new QTimer(this);
            tipUhr_->setSingleShot(true);
            tipUhr_->setInterval(400);
            // The text is read when the time is up, so a tooltip changed during the wait shows in
            // its new form. The pointer is checked again at that moment too.
            connect(tipUhr_, &QTimer::timeout, this, [this] {
                if (underMouse() && !toolTip().isEmpty())
                    QToolTip::showText(QCursor::pos(), toolTip(), this, rect());
            });
        }
        tipUhr_->start();
        break;
    case QEvent::Leave:
        if (tipUhr_) tipUhr_->stop();
        QToolTip::hideText();
        break;
    default: break;
    }
    // Enter and Leave must still reach the base class; only the ToolTip event is kept from it.
    return Hoverable::event(e);
}

QSize _KopfSchalter::sizeHint() const {
    // Left margin 12, icon 16, gap 6, the text, right margin 12. A label of 60 gives 106; malen()
    // starts the text at 34 = 12 + 16 + 6 and allows it 106 - 40 = 66, a little more than it
    // needs. Change both places together.
    return {12 + 16 + 6 + QFontMetrics(schrift(13, QFont::Bold)).horizontalAdvance(label_) + 12, 32};
}

void _KopfSchalter::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so the border, 1 wide, falls on whole pixels and is not cut off at
    // the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor vorne = ua::mittel();
    if (aktiv_) {
        p.setPen(QPen(mitDeckkraft(farbe_, 0.65), 1));
        // Hovering deepens the fill rather than replacing it: a hover share of 0 gives an opacity
        // of 0.16, a share of 1 gives 0.26.
        p.setBrush(mitDeckkraft(farbe_, 0.16 + 0.10 * hoverAnteil()));
        vorne = farbe_;
    } else {
        p.setPen(QPen(AppTheme::aktuell().linie, 1));
        p.setBrush(mitDeckkraft(ua::mittel(), 0.12 * hoverAnteil()));
    }
    p.drawRoundedRect(r, 8, 8);
    zeichneIcon(p, QRectF(12, 0, 16, height()), icon_, vorne, 16);
    p.setPen(vorne);
    p.setFont(schrift(13, QFont::Bold));
    p.drawText(QRectF(34, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

// ---- Output tab -----------------------------------------------------------------------

namespace {

// The round mark of a tab: filled in its status colour while the output is open.
class UtReiterMarke : public QWidget {
public:
    explicit UtReiterMarke(QWidget* parent) : QWidget(parent) { setFixedSize(10, 10); }
    void setzen(bool offen, const QColor& farbe) {
        offen_ = offen;
        farbe_ = farbe;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(1, 1, 8, 8);
        p.setPen(QPen(offen_ ? farbe_ : ua::mittel(), 1.3));
        p.setBrush(offen_ ? farbe_ : QColor(Qt::transparent));
        // The pen is centred on the outline, so half of its 1.3 is taken off each side to keep the
        // ring within the 8 by 8 square.
        p.drawEllipse(r.adjusted(0.65, 0.65, -0.65, -0.65));
    }

private:
    bool offen_ = false;
    QColor farbe_;
};

// A tab for one output: a click chooses that output, the delete button removes it. It starts
// without a name or colours; setzen() fills them in from the service and has to run after
// construction and after each change.
class UtAusgangReiter : public Hoverable {
public:
    UtAusgangReiter(AusgabeDienst& d, const QString& id, QWidget* parent) : Hoverable(parent), dienst_(d), id_(id) {
        setObjectName(QStringLiteral("ausgang-reiter"));
        setTreffer(Treffer::Flaeche);
        setDruckSkala(1.0);
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(10, 5, 8, 5);
        zeile->setSpacing(7);
        marke_ = new UtReiterMarke(this);
        zeile->addWidget(marke_);
        name_ = new QLabel(this);
        name_->setMaximumWidth(160);
        zeile->addWidget(name_);
        loeschen_ = new DeleteButton([this] { dienst_.ausgangEntfernen(id_); },
                                     utWaehle(this, "Ausgang entfernen", "Remove output"), 14, this);
        zeile->addWidget(loeschen_);
        setTap([this] { dienst_.waehlen(id_); });
    }
    void setzen() {
        const AusgabeKonfig* k = dienst_.konfig(id_);
        const AusgabeKonfig* g = dienst_.gewaehlt();
        // An output can be gone from the service while its tab still stands; the tab then keeps
        // its last look until the row is remade.
        if (!k) return;
        gewaehlt_ = g && g->id == id_;
        const AppLocalizations& texte = AppLocalizations::of(this);
        marke_->setzen(dienst_.istOffen(id_), ausgangStatus(dienst_, *k, texte).farbe);
        const QFont f = schrift(13, gewaehlt_ ? QFont::DemiBold : QFont::Medium);
        name_->setFont(f);
        // Shortened with the font just set, since the chosen tab's heavier weight needs more room.
        // The 160 matches the label's maximum width.
        name_->setText(QFontMetrics(f).elidedText(ausgangName(dienst_, *k, texte), Qt::ElideRight, 160));
        QPalette p = name_->palette();
        p.setColor(QPalette::WindowText, gewaehlt_ ? ua::stark() : ua::mittel());
        name_->setPalette(p);
        loeschen_->setToolTip(utWaehle(this, "Ausgang entfernen", "Remove output"));
        // Removal is offered on the chosen tab alone, and not while it is the last output: with
        // one output the button is hidden, with two it shows on one tab.
        loeschen_->setVisible(gewaehlt_ && dienst_.ausgaenge().size() > 1);
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (gewaehlt_) {
            p.setPen(QPen(mitDeckkraft(ua::akzent(), 0.5), 1));
            p.setBrush(mitDeckkraft(ua::akzent(), 0.13));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(istHovered() ? mitDeckkraft(ua::mittel(), 0.12) : QColor(Qt::transparent));
        }
        p.drawRoundedRect(r, 8, 8);
    }

private:
    AusgabeDienst& dienst_;
    // Held as an id and looked up at each refresh, so the tab never keeps a pointer to a
    // configuration that may have been removed.
    QString id_;
    UtReiterMarke* marke_;
    QLabel* name_;
    DeleteButton* loeschen_;
    bool gewaehlt_ = false;
};

// The focus target of the screen: key presses its children leave go up to the screen.
class UtFokusFlaeche : public QWidget {
public:
    explicit UtFokusFlaeche(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Übertitel"));
        // Not by a click of its own: the screen decides on a press whether it takes the
        // keys back (never from a text field, never while another tab shows).
        setFocusPolicy(Qt::TabFocus);
    }
};

}  // namespace

// ---- The screen -----------------------------------------------------------------------

UebertitelScreen::UebertitelScreen(AppState& state, AusgabeDienst& dienst, QWidget* parent)
    : StandAnsicht(parent), state_(state), dienst_(dienst) {
    setObjectName(QStringLiteral("uebertitel-screen"));
    fokus_ = new UtFokusFlaeche(nullptr);
    auto* stapelHalter = new QWidget(fokus_);
    stapel_ = new QStackedLayout(stapelHalter);
    auto* fokusLayout = new QVBoxLayout(fokus_);
    fokusLayout->setContentsMargins(0, 0, 0, 0);
    fokusLayout->addWidget(stapelHalter);

    leerKnopf_ = new PrimaryButton(ic::add, utWaehle(this, "Ausgang hinzufügen", "Add output"),
                                   [this] { dienst_.ausgangHinzufuegen(); });
    leer_ = new EmptyState(ic::subtitles, utWaehle(this, "Übertitel", "Surtitles"), {}, leerKnopf_);
    stapel_->addWidget(leer_);
    spalte_ = new QWidget;
    spaltenLayout_ = new QVBoxLayout(spalte_);
    spaltenLayout_->setContentsMargins(0, 0, 0, 0);
    spaltenLayout_->setSpacing(0);
    kopfBauen();
    spaltenLayout_->addWidget(kopf_);
    stapel_->addWidget(spalte_);

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new SeitenFokus(fokus_, {}, fokus_, this));

    // Presses go to the child widget under the pointer, not to the screen, so they are watched for
    // the whole application. The destructor takes the filter out again.
    qApp->installEventFilter(this);
    binden();
    // Titles, their roles and limits (in the production) and the keys.
    folgen(&state_, &AppState::changed, Aenderung::Titel | Aenderung::Produktion | Aenderung::Einstellungen);
    folgen(&dienst_, &AusgabeDienst::geaendert);
    // The tour's view request is taken up even while the tab is hidden.
    connect(&state_, &AppState::changed, this, &UebertitelScreen::tourWunschPruefen);
    // A request made before this screen existed sends no further signal, so it is looked for once
    // here.
    tourWunschPruefen();
}

// The title connection has the service as its receiver, so Qt would not cut it when the screen
// goes; it is cut by hand.
UebertitelScreen::~UebertitelScreen() {
    qApp->removeEventFilter(this);
    // The service stops following the state; its title source stays set.
    if (quelleVerbindung_) disconnect(quelleVerbindung_);
}

void UebertitelScreen::binden() {
    // aufbauen() calls this at every rebuild. Without this check each rebuild would set the source
    // again and renew the connection.
    if (letzterState_ == &state_ && letzterDienst_ == &dienst_) return;
    if (quelleVerbindung_) disconnect(quelleVerbindung_);
    letzterState_ = &state_;
    letzterDienst_ = &dienst_;
    // The service can hold this function longer than the screen lives. The guarded pointer makes
    // it return an empty list once the state is gone.
    dienst_.titelQuelleSetzen([s = QPointer<AppState>(&state_)] {
        return s ? AppStateUebertitelOps::uebertitel(*s) : QList<UebertitelTitel>{};
    });
    // The output reads the titles again only when they (or the production) may have changed.
    quelleVerbindung_ = connect(&state_, &AppState::changed, &dienst_, [d = &dienst_](const Aenderung& a) {
        if (a.betrifft(Aenderung::Titel | Aenderung::Produktion | Aenderung::Auswahl)) d->quelleGeaendert();
    });
}

bool UebertitelScreen::tabSichtbar() const {
    const int position = tabIndex(QStringLiteral("uebertitel"));
    // A negative index means that the tab has no position, and the screen then counts as not
    // shown.
    return position >= 0 && state_.currentTab == position;
}

void UebertitelScreen::tourWunschPruefen() {
    // Several changes can arrive before the timer fires; the flag lets only one call wait at a
    // time.
    if (!state_.tourUebertitelAnsicht || tourGeplant_) return;
    tourGeplant_ = true;
    // After the frame, never during a build.
    QTimer::singleShot(0, this, [this] {
        tourGeplant_ = false;
        // Read again when the timer fires, as the request may have been withdrawn or replaced
        // meanwhile.
        const std::optional<QString> wunsch = state_.tourUebertitelAnsicht;
        if (!wunsch) return;
        // Cleared before the switch, so that a change signalled on the way does not find the same
        // request again. A value other than "fahren" leads to the editor.
        state_.tourUebertitelAnsicht.reset();
        ansichtSetzen(*wunsch == QLatin1String("fahren") ? _Ansicht::fahren : _Ansicht::bearbeiten);
    });
}

void UebertitelScreen::ansichtSetzen(_Ansicht a) {
    if (_ansicht == a) return;
    _ansicht = a;
    sofortAufbauen();
}

// The second language is only ever switched on here, never off. In the editor, a first call with
// true rebuilds it and a second one returns early; a call with false from another view just
// changes to the editor.
void UebertitelScreen::zuBearbeiten(bool zweite) {
    const bool neuZweite = zweite && !_zweiteZeigen;
    if (zweite) _zweiteZeigen = true;
    if (_ansicht == _Ansicht::bearbeiten && !neuZweite) return;
    _ansicht = _Ansicht::bearbeiten;
    // The editor is made anew so it starts with the second language shown.
    if (neuZweite && inhaltAnsicht_ == _Ansicht::bearbeiten) inhaltAnsicht_.reset();
    sofortAufbauen();
}

void UebertitelScreen::kopfBauen() {
    kopf_ = new QWidget(spalte_);
    kopf_->setObjectName(QStringLiteral("uebertitel-kopf"));
    auto* zeile = new QHBoxLayout(kopf_);
    zeile->setContentsMargins(20, 12, 20, 10);
    zeile->setSpacing(14);
    auto* titel = new QLabel(kopf_);
    titel->setObjectName(QStringLiteral("uebertitel-titel"));
    titel->setFont(schrift(20, QFont::Bold));
    zeile->addWidget(titel);
    wahl_ = new _AnsichtWahl(*this, nullptr);
    auto* wahlLeiste = new ScrollendeLeiste(wahl_, kopf_);
    // Keeps the scrolling bar itself from taking the keyboard focus away from the screen's focus
    // surface. The other two bars are set the same way.
    wahlLeiste->setFocusPolicy(Qt::NoFocus);
    zeile->addWidget(wahlLeiste, 0);

    reiterZeile_ = new QWidget;
    reiterLayout_ = new QHBoxLayout(reiterZeile_);
    reiterLayout_->setContentsMargins(0, 0, 0, 0);
    reiterLayout_->setSpacing(6);
    auto* leiste = new ScrollendeLeiste(reiterZeile_, kopf_);
    leiste->setFocusPolicy(Qt::NoFocus);
    reiterLeiste_ = leiste;
    // This bar and the counter's bar both have stretch 1, and kopfAktualisieren() shows exactly
    // one of them, so the free width of the header is always taken.
    zeile->addWidget(reiterLeiste_, 1);
    testbildSchalter_ = new _KopfSchalter(kopf_);
    zeile->addWidget(testbildSchalter_);
    ausgabeSchalter_ = new _KopfSchalter(kopf_);
    zeile->addWidget(ausgabeSchalter_);

    auto* zaehlerZeile = new QWidget;
    auto* zl = new QHBoxLayout(zaehlerZeile);
    zl->setContentsMargins(0, 0, 0, 0);
    // Pushes the counter to the right end of its bar.
    zl->addStretch(1);
    zaehler_ = new UebertitelZaehler(state_, zaehlerZeile);
    zl->addWidget(zaehler_);
    auto* zLeiste = new ScrollendeLeiste(zaehlerZeile, kopf_);
    zLeiste->setFocusPolicy(Qt::NoFocus);
    zaehlerLeiste_ = zLeiste;
    zeile->addWidget(zaehlerLeiste_, 1);
}

// Finds the tabs by object name, because the row also holds the add button and a stretch without a
// widget. kopfAktualisieren() casts the results to UtAusgangReiter unchecked, so no other widget
// in this row may carry that name.
QList<QWidget*> UebertitelScreen::ausgangReiter() const {
    QList<QWidget*> r;
    for (int i = 0; i < reiterLayout_->count(); ++i)
        if (QWidget* w = reiterLayout_->itemAt(i)->widget(); w && w->objectName() == QLatin1String("ausgang-reiter"))
            r << w;
    return r;
}

void UebertitelScreen::kopfAktualisieren() {
    kopf_->findChild<QLabel*>(QStringLiteral("uebertitel-titel"))->setText(utWaehle(this, "Übertitel", "Surtitles"));
    wahl_->updateGeometry();
    wahl_->ansichtGeaendert();
    const bool ausgabe = _ansicht == _Ansicht::ausgabe;
    reiterLeiste_->setVisible(ausgabe);
    testbildSchalter_->setVisible(ausgabe);
    ausgabeSchalter_->setVisible(ausgabe);
    zaehlerLeiste_->setVisible(!ausgabe);
    // In the other views the tabs and switches are hidden and left as they are; the refresh that
    // comes with a return to the output view catches up.
    if (!ausgabe) return;

    // The tabs: remade only when the list of outputs changed, else brought up to date.
    QStringList ids;
    for (const AusgabeKonfig& k : dienst_.ausgaenge()) ids << k.id;
    // Ids and their order make up the comparison text: outputs a and b give "a", a line break,
    // "b", and adding or moving one changes it. A new name or status does not, and setzen() takes
    // care of those.
    const QString stand = ids.join(QLatin1Char('\n'));
    if (stand != reiterStand_) {
        reiterStand_ = stand;
        // Later: a tab may be removed from its own delete button.
        while (QLayoutItem* it = reiterLayout_->takeAt(0)) {
            if (QWidget* w = it->widget()) {
                // Deletion waits for the event loop, so the old tab is hidden at once and does not
                // show beside the new ones.
                w->hide();
                w->deleteLater();
            }
            // takeAt() hands over the layout item but deleting it leaves its widget alone, which
            // is why the two are disposed of separately.
            delete it;
        }
        for (const QString& id : ids) reiterLayout_->addWidget(new UtAusgangReiter(dienst_, id, reiterZeile_));
        ausgangDazu_ = new IoButton(ic::add, {}, {}, false, [this] { dienst_.ausgangHinzufuegen(); }, reiterZeile_);
        ausgangDazu_->setObjectName(QStringLiteral("ausgang-dazu"));
        reiterLayout_->addWidget(ausgangDazu_);
        reiterLayout_->addStretch(1);
    }
    ausgangDazu_->setToolTip(utWaehle(this, "Ausgang hinzufügen", "Add output"));
    // Runs for kept and newly made tabs alike; new ones get their text and colours here.
    for (QWidget* w : ausgangReiter()) static_cast<UtAusgangReiter*>(w)->setzen();

    const AusgabeKonfig* g = dienst_.gewaehlt();
    const QString id = g ? g->id : QString();
    // The action holds a copy of the id, so a click switches the output that was chosen at the
    // last refresh. Each refresh replaces it.
    testbildSchalter_->setzen(g && dienst_.testbild(id), QColor::fromRgba(0xFF26C6DA), kUtIconRaster,
                              utWaehle(this, "Testbild", "Test pattern"),
                              utWaehle(this, "Testbild auf diesem Ausgang, zum Ausrichten von Beamer und LED-Prozessor (T)",
                                       "Test pattern on this output, for aligning projector and LED processor (T)"),
                              [this, id] { dienst_.testbildUmschalten(id); });
    const bool an = dienst_.an();
    // Passed as active in both states, so the switch keeps a strong colour when the output is off
    // instead of fading to grey.
    ausgabeSchalter_->setzen(true, an ? ua::gruen() : ua::fehler(), an ? kUtIconCastAn : kUtIconCast,
                             an ? utWaehle(this, "Ausgabe an", "Output on") : utWaehle(this, "Ausgabe aus", "Output off"),
                             utWaehle(this,
                                      "Schaltet alle Ausgänge schwarz oder wieder ein (A). Fahren und Springen gehen "
                                      "weiter, es kommt nur nichts heraus.",
                                      "Switches all outputs to black or back on (A). Driving and jumping continue, "
                                      "nothing comes out."),
                             [this] { dienst_.ausgabeUmschalten(); });
}

void UebertitelScreen::changeEvent(QEvent* e) {
    StandAnsicht::changeEvent(e);
    if (e->type() != QEvent::LanguageChange || !inhalt_) return;
    // The output and run views stay in place on a language change; only the editor and the import
    // view are replaced.
    if (_ansicht != _Ansicht::bearbeiten && _ansicht != _Ansicht::einlesen) return;
    // After the change has reached every child: the old view goes as a whole.
    QTimer::singleShot(0, this, [this] {
        // The view may have changed before the timer fires, and then there is nothing left to
        // replace.
        if (_ansicht != _Ansicht::bearbeiten && _ansicht != _Ansicht::einlesen) return;
        // Without this inhaltBauen() would take the present view as up to date and return at once.
        inhaltAnsicht_.reset();
        inhaltBauen();
    });
}

void UebertitelScreen::inhaltBauen() {
    // aufbauen() comes here at every followed change. Returning early keeps the view and whatever
    // the user has entered or scrolled to in it.
    if (inhaltAnsicht_ == _ansicht && inhalt_) return;
    // The view that goes: the output view is kept, the others are dropped. Keys held
    // by it come back to the screen.
    bool fokusZurueck = false;
    if (inhalt_) {
        // Asked before hide(), because Qt moves the focus away from a widget that is being hidden.
        fokusZurueck = inhalt_->isAncestorOf(QApplication::focusWidget());
        spaltenLayout_->removeWidget(inhalt_);
        if (inhalt_ == ausgabe_) {
            inhalt_->hide();
        } else {
            inhalt_->hide();
            inhalt_->deleteLater();
        }
        inhalt_ = nullptr;
    }
    inhaltAnsicht_ = _ansicht;
    switch (_ansicht) {
    case _Ansicht::bearbeiten: inhalt_ = new UebertitelBearbeiten(state_, _zweiteZeigen, spalte_); break;
    case _Ansicht::einlesen: {
        auto* einlesen = new UebertitelEinlesen(state_, spalte_);
        connect(einlesen, &UebertitelEinlesen::angelegt, this, [this](bool zweite) {
            // Not while the import view is on the stack of its own signal.
            QTimer::singleShot(0, this, [this, zweite] { zuBearbeiten(zweite); });
        });
        inhalt_ = einlesen;
        break;
    }
    case _Ansicht::ausgabe:
        // Made at the first visit and kept as a hidden child of the column afterwards, so its
        // signal is connected just once.
        if (!ausgabe_) {
            auto* ausgabe = new UebertitelAusgabe(state_, dienst_, spalte_);
            connect(ausgabe, &UebertitelAusgabe::zuBearbeiten, this, [this] { zuBearbeiten(true); });
            ausgabe_ = ausgabe;
        }
        inhalt_ = ausgabe_;
        break;
    case _Ansicht::fahren: {
        auto* fahren = new UebertitelFahren(state_, dienst_, spalte_);
        // _taste() reaches the run view through this, for its large display and its search field.
        _fahrenSchluessel = fahren;
        inhalt_ = fahren;
        break;
    }
    }
    spaltenLayout_->addWidget(inhalt_, 1);
    inhalt_->show();
    // Without it the keys would have no receiver under this screen after the change, and the
    // shortcuts would fall silent until the next click.
    if (fokusZurueck) fokus_->setFocus(Qt::OtherFocusReason);
}

void UebertitelScreen::aufbauen() {
    binden();
    // With no output chosen only the texts of the empty page are refreshed. Header and content
    // stay untouched behind it and are brought up to date once an output is chosen.
    if (!dienst_.gewaehlt()) {
        static_cast<EmptyState*>(leer_)->titelLabel()->setText(utWaehle(this, "Übertitel", "Surtitles"));
        leerKnopf_->setLabel(utWaehle(this, "Ausgang hinzufügen", "Add output"));
        stapel_->setCurrentWidget(leer_);
        return;
    }
    stapel_->setCurrentWidget(spalte_);
    kopfAktualisieren();
    inhaltBauen();
}

// Returns true when the key was used up; with false the caller passes the event on to the base
// class.
bool UebertitelScreen::_taste(const QKeyEvent& e) {
    if (!tabSichtbar()) return false;
    if (e.type() != QEvent::KeyPress) return false;
    // Letters are text while a field is being typed into, and the import and edit views leave the
    // output alone, so no shortcut acts there.
    if (tipptGerade() || _ansicht == _Ansicht::einlesen || _ansicht == _Ansicht::bearbeiten) return false;
    const std::optional<QString> aktion = uebertitelAktion(e, state_.ubKeys);
    if (!aktion) return false;
    const bool fahren = _ansicht == _Ansicht::fahren;
    // Large display and search exist only in the run view. In the output view both names match
    // none of the branches below and end in false, so the key travels on.
    if (*aktion == QLatin1String("gross") && fahren) {
        if (_fahrenSchluessel) _fahrenSchluessel->grossZeigen();
        return true;
    }
    if (*aktion == QLatin1String("suche") && fahren) {
        if (_fahrenSchluessel) _fahrenSchluessel->sucheFokussieren();
        return true;
    }
    if (*aktion == QLatin1String("go")) dienst_.go();
    else if (*aktion == QLatin1String("zurueck")) dienst_.zurueck();
    else if (*aktion == QLatin1String("leer")) dienst_.leerUmschalten();
    else if (*aktion == QLatin1String("aus")) dienst_.ausgabeUmschalten();
    else if (*aktion == QLatin1String("testbild")) {
        const AusgabeKonfig* g = dienst_.gewaehlt();
        if (!g) return false;
        dienst_.testbildUmschalten(g->id);
    } else {
        return false;
    }
    return true;
}

// druecken() comes first in the condition so that it sees every press. A repeat is swallowed only
// if its key is bound to an action; repeats of other keys go on to _taste() and the base class.
// This holds in all four views, as it comes before the checks in _taste().
void UebertitelScreen::keyPressEvent(QKeyEvent* e) {
    // A held key repeats nothing: one press, one GO. Its repeats stop here.
    if (!einDruck_.druecken(*e) && uebertitelAktion(*e, state_.ubKeys)) {
        e->accept();
        return;
    }
    if (_taste(*e)) e->accept();
    else StandAnsicht::keyPressEvent(e);
}

void UebertitelScreen::keyReleaseEvent(QKeyEvent* e) {
    einDruck_.loslassen(*e);
    StandAnsicht::keyReleaseEvent(e);
}

void UebertitelScreen::focusOutEvent(QFocusEvent* e) {
    einDruck_.vergessen();
    StandAnsicht::focusOutEvent(e);
}

// Sees the events of the whole application, so the event type is tested first and the cast waits
// until the object is known to be a widget. The press itself is not consumed here and still
// reaches the widget that was clicked.
bool UebertitelScreen::eventFilter(QObject* o, QEvent* e) {
    // A press anywhere in the screen takes the keys back, but never from a text field
    // being typed into.
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        // The focus is not set again when the surface already has it, and presses outside this
        // screen, in a dialog window for instance, are left alone unless the widget is one of its
        // descendants within the same window.
        if ((w == this || isAncestorOf(w)) && tabSichtbar() && !tipptGerade() && !fokus_->hasFocus())
            fokus_->setFocus(Qt::MouseFocusReason);
    }
    return StandAnsicht::eventFilter(o, e);
}

}  // namespace kulisso
