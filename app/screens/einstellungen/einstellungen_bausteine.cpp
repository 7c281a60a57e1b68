/*
 * Supplies the widgets and helpers that settings pages are assembled from, and keeps what they
 * show in step with stored values. A page part asks for its shape at every refresh, rebuilds its
 * content only when that shape has changed, and then runs the updaters its build registered.
 * Controls are brought up to date through their `zeigen` or setter methods; the switch and the
 * drop-down block their signals there, so a refresh isn't mistaken for user input. Input travels
 * the other way, through the callbacks handed to the constructors.
 */
#include "screens/einstellungen/einstellungen_bausteine.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icon_kachel.h"
#include "views/stil/theme.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QSignalBlocker>

#include <cmath>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kulisso {

QColor einstellungsAkzent() { return QColor::fromRgb(0x185FA5); }
QColor einstellungsRot() { return hinweisRot(); }
QColor einstellungsGruen() { return hinweisGruen(); }
QColor einstellungsAmber() { return QColor::fromRgb(0xE0A100); }

// ---- EinstellungsTeil -------------------------------------------------------------

EinstellungsTeil::EinstellungsTeil(std::function<QString()> struktur, Bauen bauen, QWidget* parent)
    : QWidget(parent), struktur_(std::move(struktur)), bauen_(std::move(bauen)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

// The shape function runs first at every refresh, before any updater, so it may load data that the
// build and the updaters then read. The updaters also run straight after a build, which lets a
// build leave its values blank.
void EinstellungsTeil::auffrischen() {
    const QString s = struktur_ ? struktur_() : QString();
    // `gebaut_` is needed because a shape may be the empty string, which equals the initial
    // `letzte_`; without the flag such a part would never be built. With shapes "leer", "leer",
    // "voll" the first and third refresh build and the second only updates.
    if (!gebaut_ || s != letzte_) {
        if (inhalt_) {
            // Its own handler may be running: it goes once that has returned.
            inhalt_->hide();
            // The old content lives on until the event loop deletes it, so it leaves the layout
            // now; otherwise it would still belong to the column when the new content joins.
            layout()->removeWidget(inhalt_);
            inhalt_->deleteLater();
        }
        // The old updaters may hold pointers into the content that is about to go. They are
        // dropped before `bauen_` runs, so the list afterwards holds just those of the new build.
        aktualisierer_.clear();
        inhalt_ = new QWidget(this);
        auto* spalte = new QVBoxLayout(inhalt_);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(8);
        // `bauen_` must hold a callable, while an empty `struktur_` is allowed and counts as the
        // empty shape.
        bauen_(*this, spalte);
        layout()->addWidget(inhalt_);
        letzte_ = s;
        gebaut_ = true;
        ++bauten_;
    }
    for (const auto& f : aktualisierer_) f();
}

// ---- Small views --------------------------------------------------------------------

QLabel* iconLabel(Icon icon, const QColor& farbe, int px, QWidget* parent) {
    auto* l = new QLabel(iconText(icon), parent);
    l->setFont(iconSchrift(px));
    if (farbe.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, farbe);
        l->setPalette(pal);
    }
    // The square leaves 2 pixels around the glyph on each side: 22 gives a label of 26 by 26. The
    // fixed size keeps the text beside it from shifting with the glyph's own width.
    l->setFixedSize(px + 4, px + 4);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* textLabel(const QString& text, qreal px, QFont::Weight gewicht, const QColor& farbe, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(schrift(px, gewicht));
    l->setWordWrap(true);
    if (farbe.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, farbe);
        l->setPalette(pal);
    }
    return l;
}

// The labels are created without a parent. They get one when the caller puts the returned layout
// into a widget's layout, so the caller must attach it.
QHBoxLayout* kartenKopf(Icon icon, const QColor& farbe, const QString& titel, const QString& text) {
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(iconLabel(icon, farbe, 22), 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    texte->addWidget(textLabel(titel, 14, QFont::DemiBold));
    texte->addWidget(textLabel(text, 12, QFont::Normal, AppTheme::aktuell().textLeise));
    kopf->addLayout(texte, 1);
    return kopf;
}

QWidget* abschnittsKopf(const QString& titel, Icon icon) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("abschnitt-kopf"));
    auto* z = new QHBoxLayout(w);
    z->setContentsMargins(0, 0, 0, 0);
    z->setSpacing(10);
    auto* kachel = new IconKachel(icon, 30, 8, 18, w);
    kachel->setFarbe(einstellungsAkzent(), 0.14);
    z->addWidget(kachel);
    auto* t = textLabel(titel, 16, QFont::Bold, {}, w);
    t->setObjectName(QStringLiteral("abschnitt-titel"));
    z->addWidget(t, 1);
    return w;
}

QWidget* einstellungsAbschnitt(const QString& titel, Icon icon, QWidget* inhalt) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("einstellungs-abschnitt"));
    w->setProperty("titel", titel);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    s->addWidget(abschnittsKopf(titel, icon));
    s->addSpacing(12);
    // Adding `inhalt` to the layout makes the section its parent, so it is deleted along with the
    // section.
    s->addWidget(inhalt);
    s->addSpacing(32);
    return w;
}

// ---- EinstellungsKarte --------------------------------------------------------------

EinstellungsKarte::EinstellungsKarte(QWidget* kind, bool hervorgehoben, QWidget* parent)
    : QFrame(parent), hervorgehoben_(hervorgehoben) {
    setObjectName(QStringLiteral("einstellungs-karte"));
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(16, 14, 16, 14);
    spalte_->setSpacing(8);
    // Without a child the card starts empty and is filled through `spalte()`.
    if (kind) spalte_->addWidget(kind);
}

void EinstellungsKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const qreal breite = hervorgehoben_ ? 1.5 : 1.0;
    // The pen is centred on the outline, so the rectangle moves in by half its width; a border of
    // 1.5 is inset by 0.75 on each side. Otherwise the widget's edge would cut off the outer half
    // of the stroke.
    const QRectF r = QRectF(rect()).adjusted(breite / 2, breite / 2, -breite / 2, -breite / 2);
    p.setPen(QPen(hervorgehoben_ ? mitDeckkraft(einstellungsAkzent(), 0.5) : t.linie, breite));
    p.setBrush(t.karte);
    p.drawRoundedRect(r, 12, 12);
}

// ---- AktionsKnopf ---------------------------------------------------------------------

AktionsKnopf::AktionsKnopf(Icon icon, const QString& label, const QColor& farbe, std::function<void()> tap,
                           QWidget* parent)
    : Hoverable(parent), icon_(icon), label_(label), farbe_(farbe) {
    setTap(std::move(tap));
    setZeiger(Qt::PointingHandCursor);
    setTreffer(Treffer::Flaeche);
    setHoverUebergang(150);
    // The label is painted by hand in `malen`, so assistive tools learn it only through this name.
    setAccessibleName(label);
}

QSize AktionsKnopf::sizeHint() const {
    const QFontMetrics fm(schrift(12, QFont::DemiBold));
    // Left margin 12, icon 16, gap 6, text, right margin 12: a text 60 pixels wide gives a button
    // of 106. `malen` starts the text at 34, the sum of the first three, and uses the same font,
    // so change both methods together or the text gets clipped.
    return {12 + 16 + 6 + fm.horizontalAdvance(label_) + 12, 32};
}

void AktionsKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Both opacities follow the hover fraction linearly: at 0.5 the border is at 45 % and the fill
    // at 15 %.
    const qreal h = hoverAnteil();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mitDeckkraft(farbe_, 0.30 + 0.30 * h), 1));
    p.setBrush(mitDeckkraft(farbe_, 0.12 + 0.06 * h));
    p.drawRoundedRect(r, 8, 8);
    zeichneIcon(p, QRectF(12, 0, 16, height()), icon_, farbe_, 16);
    p.setFont(schrift(12, QFont::DemiBold));
    p.setPen(farbe_);
    p.drawText(QRectF(34, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

// ---- Schalter ----------------------------------------------------------------------------

Schalter::Schalter(const QColor& farbe, QWidget* parent) : QAbstractButton(parent), farbe_(farbe) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void Schalter::zeigen(bool an) {
    // `setChecked` would emit `toggled`, and a connected handler would store a value that merely
    // came from the state.
    const QSignalBlocker b(this);
    setChecked(an);
}

void Schalter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    // Without a valid colour of its own the switch takes the theme's track colour for the on
    // state.
    const QColor spur = isChecked() ? (farbe_.isValid() ? farbe_ : t.schalterSpurAn) : t.schalterSpurAus;
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? spur : mitDeckkraft(spur, 0.4));
    p.drawRoundedRect(QRectF(2, 4, width() - 4, height() - 8), (height() - 8) / 2.0, (height() - 8) / 2.0);
    // At 40 by 22 the thumb's box `d` is 18 wide, so `x` is 22 when on and 0 when off. The circle
    // is inset by 1 and thus 16 across, covering 23 to 39 or 1 to 17.
    const qreal d = height() - 4;
    const qreal x = isChecked() ? width() - d : 0;
    p.setBrush(isChecked() ? QColor(Qt::white) : t.schalterDaumenAus);
    p.drawEllipse(QRectF(x + 1, 3, d - 2, d - 2));
}

// ---- EinstellungsAuswahl -------------------------------------------------------------------

EinstellungsAuswahl::EinstellungsAuswahl(const Eintraege& eintraege, std::function<void(const QString&)> gewaehlt,
                                         QWidget* parent)
    : QComboBox(parent) {
    setEintraege(eintraege);
    // `activated` reports only choices made by the user, so filling the list or selecting from
    // code never reaches `gewaehlt`. It also fires when the user picks the entry already selected,
    // so the callback must cope with an unchanged value.
    connect(this, &QComboBox::activated, this, [this, g = std::move(gewaehlt)](int i) {
        const QString wert = itemData(i).toString();
        if (!wert.isEmpty() && g) g(wert);
    });
}

void EinstellungsAuswahl::setEintraege(const Eintraege& eintraege) {
    const QSignalBlocker b(this);
    // The selection is remembered by value, not by index, so it survives a new order: with "c"
    // chosen from a, b, c and a new list c, a, it moves from index 2 to 0. If the value is gone,
    // `findData` returns -1 and nothing is selected.
    const QString vorher = currentData().toString();
    clear();
    for (const auto& [wert, label] : eintraege) addItem(label, wert);
    const int i = findData(vorher);
    setCurrentIndex(i);
}

void EinstellungsAuswahl::zeigen(const QString& wert) {
    const QSignalBlocker b(this);
    setCurrentIndex(findData(wert));
}

void EinstellungsAuswahl::zeigenOderHinweis(const QString& wert, const QString& hinweis) {
    const QSignalBlocker b(this);
    // An empty value skips the lookup, so it shows the placeholder even if an entry with an empty
    // value exists.
    const int i = wert.isEmpty() ? -1 : findData(wert);
    setPlaceholderText(hinweis);
    setCurrentIndex(i);
}

void EinstellungsAuswahl::showPopup() {
    // The callback runs before the base class opens the list, so entries it sets through
    // `setEintraege` already appear in this popup.
    if (beimOeffnen_) beimOeffnen_();
    QComboBox::showPopup();
}

// ---- ZahlFeld ----------------------------------------------------------------------------------

ZahlFeld::ZahlFeld(std::function<void(double)> bestaetigt, QWidget* parent)
    : ZahlenFeld(parent), bestaetigt_(std::move(bestaetigt)) {
    setFixedWidth(64);
    setAlignment(Qt::AlignRight);
    setSchreiben([this](double wert, const AppLocalizations&) { return text(wert); });
    setUebernehmen([this](const QString&, std::optional<double> zahl) {
        // If that rebuild deletes the field, `bestaetigt_` goes with it; the local copy keeps the
        // running function and its captures alive until it returns.
        const auto f = bestaetigt_;  // the call rebuilds the page
        if (f) f(zahl.value_or(wert_));
    });
}

QString ZahlFeld::text(double wert) const {
    // 250.0 becomes "250" and 2.5 goes on to the language's notation. The limit also keeps
    // infinity, which equals its own floor, and values too large for `qint64` out of the cast;
    // whole numbers below it convert exactly.
    if (wert == std::floor(wert) && std::abs(wert) < 1e15) return QString::number(qint64(wert));
    return zahlSchreiben(wert, AppLocalizations::of(this), 6);
}

std::optional<double> ZahlFeld::lesen(const QString& text) const { return zahlLesen(text, AppLocalizations::of(this)); }

void ZahlFeld::zeigen(double wert) {
    // This is the value submitted when an edit ends with a text that is no number, so it is
    // updated at every call.
    wert_ = wert;
    ZahlenFeld::zeigen(wert);
}

// ---- WertFeld -----------------------------------------------------------------------------------

WertFeld::WertFeld(std::function<void(const QString&)> uebernehmen, QWidget* parent) : StandFeld(parent) {
    setBeimBeenden(std::move(uebernehmen));
}

void WertFeld::zeigen(const QString& wert) {
    // The caret moves only if the text really changed to `wert`. An unchanged text keeps the caret
    // where the user put it, and so does a field in which `setStand` left another text standing.
    const bool neu = text() != wert;
    setStand(wert);
    if (neu && text() == wert) setCursorPosition(int(wert.size()));
}

std::optional<int64_t> portAusText(const QString& text) {
    // The whole trimmed text must be a number: " 8080 " gives 8080, while "80a", an empty text and
    // a number too large for the type clear `ok`. "0" and "70000" parse but fall outside the
    // range.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 1 || v > 65535) return std::nullopt;
    return v;
}

// ---- ScTextFeld -------------------------------------------------------------------------------

ScTextFeld::ScTextFeld(const QString& wert, const QString& label, const QString& hinweis, bool numerisch,
                       std::function<void(const QString&)> bestaetigt, QWidget* parent)
    : QLineEdit(wert, parent), wert_(wert), label_(label), bestaetigt_(std::move(bestaetigt)) {
    setPlaceholderText(hinweis.isEmpty() ? label : hinweis);
    setToolTip(label);
    setAccessibleName(label);
    setFont(schrift(13));
    // This only suggests a keyboard to the input method and blocks no characters, so the callback
    // can still receive letters and has to parse the text itself.
    if (numerisch) setInputMethodHints(Qt::ImhDigitsOnly);
}

void ScTextFeld::setWert(const QString& wert) {
    // The comparison is with the last stored value, not with the text, so refreshing with the same
    // value leaves a half-typed entry alone.
    if (wert == wert_) return;
    wert_ = wert;
    if (!hasFocus() && text() != wert) setText(wert);
}

void ScTextFeld::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter commits an unchanged text too. `wert_` isn't touched here: the caller stores the
        // text and returns it through `setWert`; until then, leaving the field commits the same
        // text again. The base class doesn't see the key, so `returnPressed` isn't emitted.
        if (bestaetigt_) bestaetigt_(text());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void ScTextFeld::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (text() != wert_ && bestaetigt_) bestaetigt_(text());
}

// ---- Messages ----------------------------------------------------------------------------------

void einstellungsMeldung(QWidget* kontext, const QString& text, int ms, std::optional<QColor> farbe,
                         const QString& schluessel) {
    HinweisHost* host = HinweisHost::von(kontext);
    // Without a host for this widget the message is dropped silently.
    if (!host) return;
    Hinweis h;
    h.text = text;
    h.dauerMs = ms;
    h.farbe = farbe;
    h.schluessel = schluessel;
    host->sofortZeigen(h);
}

}  // namespace kulisso
