/*
 * Queues messages and shows them as cards, one at a time, near the bottom edge of a widget. A
 * request enters the host's queue; `naechsten` turns the front entry into a card, places it and
 * starts the timer. Timeout, close button and action all lead to `verbergen`, which removes the
 * card and calls `naechsten` again. `karte_` is the shared state that steers this: while it is
 * set, nothing more leaves the queue. The free functions at the end find a host above a widget and
 * hand it a filled notice.
 */
#include "views/dialoge/hinweise.h"

#include "l10n/app_localizations.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kulisso {

namespace {
// Used when a notice asks for no width of its own (0 or less).
constexpr int kStandardBreite = 560;
constexpr int kUndoBreite = 340;
constexpr int kUndoDauerMs = 5000;
}  // namespace

// ---------------------------------------------------------------- HinweisKarte

HinweisKarte::HinweisKarte(const Hinweis& hinweis, QWidget* parent) : QWidget(parent), icon_(hinweis.icon), farbe_(hinweis.farbe) {
    setObjectName(hinweis.schluessel.isEmpty() ? QStringLiteral("hinweis") : hinweis.schluessel);
    // The corners outside the rounded box in `paintEvent` stay unpainted, so the view below shows
    // there.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(14, 8, 8, 8);
    l->setSpacing(10);
    if (icon_) {
        iconLabel_ = new QLabel(this);
        iconLabel_->setFixedSize(18, 18);
        l->addWidget(iconLabel_);
    }
    text_ = new QLabel(hinweis.text, this);
    text_->setObjectName(QStringLiteral("hinweis-text"));
    text_->setFont(schrift(13));
    text_->setWordWrap(true);
    text_->setMinimumHeight(24);
    l->addWidget(text_, 1);
    if (hinweis.aktion) {
        aktion_ = new QPushButton(hinweis.aktion->text, this);
        aktion_->setObjectName(QStringLiteral("hinweis-aktion"));
        aktion_->setCursor(Qt::PointingHandCursor);
        // Neither Enter in a dialog nor a click may move the user's work to this button: it is no
        // auto default and takes no focus.
        aktion_->setAutoDefault(false);
        aktion_->setFocusPolicy(Qt::NoFocus);
        connect(aktion_, &QPushButton::clicked, this, &HinweisKarte::aktionGewaehlt);
        l->addWidget(aktion_);
    }
    if (hinweis.schliessenKnopf) {
        schliessen_ = new QToolButton(this);
        schliessen_->setObjectName(QStringLiteral("hinweis-schliessen"));
        schliessen_->setAutoRaise(true);
        schliessen_->setCursor(Qt::PointingHandCursor);
        schliessen_->setFocusPolicy(Qt::NoFocus);
        schliessen_->setIconSize(QSize(16, 16));
        connect(schliessen_, &QToolButton::clicked, this, &HinweisKarte::schliessenGewaehlt);
        l->addWidget(schliessen_);
    }
    // Must be set before `farbenSetzen`, which draws this icon in the accent colour.
    if (hinweis.aktion) aktionIcon_ = hinweis.aktion->icon;
    farbenSetzen();
}

QString HinweisKarte::text() const { return text_->text(); }

// Runs at the end of the constructor and after each palette change. Icon, action and close button
// are optional, hence the null checks; `*icon_` is valid wherever `iconLabel_` exists, since the
// label is made only with an icon.
void HinweisKarte::farbenSetzen() {
    const Theme& t = AppTheme::aktuell();
    // The card is dark in the light theme; its accent is lightened to stay readable.
    const QColor akzent = t.dunkel ? QColor(0x6F, 0xA8, 0xE0) : QColor(0x8C, 0xC0, 0xF0);
    const QColor textFarbe = farbe_ ? QColor(Qt::white) : t.hinweisText;
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(textFarbe.name()));
    if (iconLabel_) iconLabel_->setPixmap(alsQIcon(*icon_, mitDeckkraft(textFarbe, 0.8), 18).pixmap(18, 18));
    if (aktion_) {
        aktion_->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1;"
                                              " font-weight: 700; padding: 0px 8px; min-height: 28px; }"
                                              " QPushButton:hover { background: %2; border-radius: 6px; }")
                                   .arg(akzent.name(), mitDeckkraft(akzent, 0.14).name(QColor::HexArgb)));
        if (aktionIcon_) aktion_->setIcon(alsQIcon(*aktionIcon_, akzent, 16));
    }
    if (schliessen_) schliessen_->setIcon(alsQIcon(ic::close, mitDeckkraft(t.hinweisText, 0.7), 16));
}

void HinweisKarte::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange) farbenSetzen();
    QWidget::changeEvent(e);
}

void HinweisKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe_ ? *farbe_ : AppTheme::aktuell().hinweis);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

QColor hinweisGruen() { return QColor::fromRgba(0xFF4CAF50); }
// The shade is chosen at the time of the call and then stored in the notice, so a card already
// showing keeps it when the theme changes.
QColor hinweisRot() { return AppTheme::dunkel ? QColor::fromRgba(0xFFA32D2D) : QColor::fromRgba(0xFFC62828); }

// ---------------------------------------------------------------- HinweisHost

HinweisHost::HinweisHost(QWidget* flaeche) : QObject(flaeche), flaeche_(flaeche), uhr_(new QTimer(this)) {
    setObjectName(QStringLiteral("hinweis-host"));
    uhr_->setSingleShot(true);
    connect(uhr_, &QTimer::timeout, this, &HinweisHost::verbergen);
    flaeche_->installEventFilter(this);
}

// Climbs from `kontext` through its parents, dialogs included, so a view in a dialog reaches the
// host of the window the dialog belongs to. Only direct children count, which fits the
// constructor: it makes the host a child of its surface. A null `kontext` gives null.
HinweisHost* HinweisHost::von(const QWidget* kontext) {
    for (const QWidget* w = kontext; w; w = w->parentWidget()) {
        if (auto* host = w->findChild<HinweisHost*>(QString(), Qt::FindDirectChildrenOnly)) return host;
    }
    return nullptr;
}

// The full time the card was given, not what is left of it.
int HinweisHost::anzeigeDauer() const { return karte_ ? uhr_->interval() : 0; }

void HinweisHost::zeigen(const Hinweis& hinweis) {
    warteschlange_.enqueue(hinweis);
    if (!karte_) naechsten();
}

// The new notice goes to the front first, because `verbergen` itself shows whatever is in front.
// With A showing and B waiting, C makes the queue C, B; A goes for good, C shows, B still waits.
void HinweisHost::sofortZeigen(const Hinweis& hinweis) {
    warteschlange_.prepend(hinweis);
    if (karte_) {
        verbergen();
    } else {
        naechsten();
    }
}

void HinweisHost::verbergen() {
    uhr_->stop();
    if (!karte_) return;
    HinweisKarte* alt = karte_;
    // Cleared before the signal and before `naechsten`, which does nothing while a card is set.
    karte_ = nullptr;
    alt->hide();
    // Deleted later, since this may run inside a click signal of the card's own button.
    alt->deleteLater();
    emit verborgen();
    naechsten();
}

void HinweisHost::naechsten() {
    // A slot on `verborgen` may already have shown a new card; then the call from `verbergen`
    // stops here.
    if (karte_ || warteschlange_.isEmpty()) return;
    const Hinweis h = warteschlange_.dequeue();
    auto* karte = new HinweisKarte(h, flaeche_);
    karte_ = karte;
    if (h.aktion) {
        const auto aktion = h.aktion->aktion;
        connect(karte, &HinweisKarte::aktionGewaehlt, this, [this, karte, aktion] {
            // Hides only its own card, so a late click cannot remove the successor. The action
            // runs after that, when the next waiting notice may already be up.
            if (karte_ == karte) verbergen();
            if (aktion) aktion();
        });
    }
    connect(karte, &HinweisKarte::schliessenGewaehlt, this, [this, karte] {
        if (karte_ == karte) verbergen();
    });
    // Keeps the wish, not the width in use, so a card narrowed by a small window grows back with
    // it.
    karte->setProperty("kulissoBreite", h.breite);
    platzieren();
    karte->show();
    karte->raise();
    // A duration of 0 or less becomes 1 ms.
    uhr_->start(qMax(1, h.dauerMs));
    emit gezeigt(karte);
}

void HinweisHost::platzieren() {
    if (!karte_) return;
    const int wunsch = karte_->property("kulissoBreite").toInt();
    // For a surface 1000 wide, 968 are available: a card without a wish gets 560 and starts at x =
    // 220. At 400 wide it gets 368 and starts at 16. Below 152 the minimum of 120 eats into the
    // side margins.
    const int verfuegbar = qMax(120, flaeche_->width() - 2 * kAbstand);
    const int breite = qMin(wunsch > 0 ? wunsch : kStandardBreite, verfuegbar);
    // The text wraps, so the height depends on the width chosen above.
    const int hoehe = karte_->layout()->hasHeightForWidth() ? karte_->layout()->totalHeightForWidth(breite)
                                                             : karte_->sizeHint().height();
    karte_->setGeometry((flaeche_->width() - breite) / 2, flaeche_->height() - kAbstand - hoehe, breite, hoehe);
    karte_->raise();
}

bool HinweisHost::eventFilter(QObject* o, QEvent* e) {
    if (o == flaeche_ && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)) platzieren();
    return QObject::eventFilter(o, e);
}

// ---------------------------------------------------------------- showUndoSnack

QString rueckgaengigSatz(const AppLocalizations& l) {
    // Starts with a space, so it can be appended directly to a finished sentence.
    return l.waehle(QStringLiteral(" Gleich danach nimmst du es mit „Rückgängig“ zurück."),
                    QStringLiteral(" Right after, “Undo” takes it back."));
}

bool showUndoSnack(QWidget* kontext, const QString& label, UndoZiel ziel) {
    HinweisHost* host = HinweisHost::von(kontext);
    if (!host) return false;
    Hinweis h;
    // In the language of the window, like the label the caller gives.
    const AppLocalizations& l = AppLocalizations::of(kontext);
    h.text = label + l.waehle(QStringLiteral(" gelöscht"), QStringLiteral(" deleted"));
    h.dauerMs = kUndoDauerMs;
    h.schluessel = QStringLiteral("undo-hinweis");
    h.icon = ic::delete_outline;
    h.schliessenKnopf = true;
    h.breite = kUndoBreite;
    h.aktion = HinweisAktion{l.waehle(QStringLiteral("Rückgängig"), QStringLiteral("Undo")), ic::undo, [ziel = std::move(ziel)] {
                                 // Asked at the click, not when the notice appears, because the
                                 // production may have changed in between. An empty `moeglich`
                                 // counts as yes; an empty `zuruecknehmen` does nothing.
                                 if (!ziel.zuruecknehmen) return;
                                 if (ziel.moeglich && !ziel.moeglich()) return;
                                 ziel.zuruecknehmen();
                             }};
    host->sofortZeigen(h);
    return true;
}

void hinweisSofort(QWidget* kontext, const QString& text, const QString& schluessel, bool fehler) {
    HinweisHost* host = kontext ? HinweisHost::von(kontext) : nullptr;
    if (!host) return;
    Hinweis h;
    h.text = text;
    // No action or close button is set, so the card goes after the default 4000 ms or when another
    // notice displaces it.
    h.schluessel = schluessel;
    if (fehler) h.farbe = hinweisRot();
    host->sofortZeigen(h);
}

}  // namespace kulisso
