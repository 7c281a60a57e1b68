// The small parts of the output view: colours and text styles, the number and text
// fields, the rows of the settings panel, the hint box and the colour dialog; and what
// the output tabs show of an output (name and status).

#include "screens/uebertitel/uebertitel_ausgabe_teile.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "views/text/abschnitt_titel.h"
#include "views/felder/color_mixer.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/theme.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace ua {
// fromRgba reads the value as 0xAARRGGBB, so the leading FF makes the colour opaque. The colours
// are functions rather than constants because those that depend on AppTheme::dunkel must be asked
// again after a theme switch.
QColor akzent() { return QColor::fromRgba(0xFF185FA5); }
QColor gruen() { return QColor::fromRgba(0xFF4CAF50); }
QColor warnung() { return QColor::fromRgba(AppTheme::dunkel ? 0xFFBA7517 : 0xFFEF6C00); }
QColor fehler() { return QColor::fromRgba(AppTheme::dunkel ? 0xFFA32D2D : 0xFFC62828); }
QColor stark() { return QColor::fromRgba(AppTheme::dunkel ? 0xFFE8E6E1 : 0xFF1C1B18); }
QColor mittel() { return QColor::fromRgba(AppTheme::dunkel ? 0xFF888780 : 0xFF5C5B56); }
QColor leise() { return QColor::fromRgba(AppTheme::dunkel ? 0xFF5F5E5A : 0xFF8E8D88); }
QFont labelStil() { return schrift(12.5); }
QFont wertStil() {
    QFont f = schrift(12, QFont::DemiBold);
    return f;
}
QFont hinweisStil() { return schrift(11.5); }
}  // namespace ua

namespace {

// Sets two roles because a QLabel draws its text with WindowText and a QLineEdit with Text; one
// helper thus serves both. The setzen methods call it on each run, which is how existing widgets
// pick up the colours of a changed theme.
void uaFarbeSetzen(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

QLabel* uaLabel(QWidget* eltern, const QFont& f) {
    auto* l = new QLabel(eltern);
    l->setFont(f);
    return l;
}

// The column of an input field: its label on top, hidden until a field names one.
QVBoxLayout* uaFeldSpalte(QWidget* feld, QLabel*& label) {
    // The layout is installed on feld and belongs to it. The label comes back through the
    // reference parameter, so the caller's member is set before the constructor adds its own input
    // below it.
    auto* spalte = new QVBoxLayout(feld);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(3);
    label = uaLabel(feld, ua::labelStil());
    label->hide();
    spalte->addWidget(label);
    return spalte;
}

}  // namespace

// ---------------------------------------------------------------- _ZahlFeld

_ZahlFeld::_ZahlFeld(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* spalte = uaFeldSpalte(this, label_);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(4);
    feld_ = new QLineEdit(this);
    feld_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    feld_->setMinimumWidth(48);
    QFont f = schrift(12.5);
    feld_->setFont(f);
    // Only digits, comma, point and minus get in; anything else typed or pasted is dropped.
    feld_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.\\-]*")), feld_));
    // Leaving the field must commit as well as Return does, and QLineEdit reports a lost focus as
    // an event, which the filter catches. Return also works on an empty field, since the
    // validator's pattern accepts empty text; _uebernehmen then decides what to do with it.
    feld_->installEventFilter(this);
    connect(feld_, &QLineEdit::returnPressed, this, &_ZahlFeld::_uebernehmen);
    // textEdited fires for the user's edits but not for setText, so values written by setzen or
    // _uebernehmen don't count as typing.
    connect(feld_, &QLineEdit::textEdited, this, [this] { bearbeitet_ = true; });
    zeile->addWidget(feld_, 1);
    einheit_ = uaLabel(this, ua::labelStil());
    zeile->addWidget(einheit_);
    spalte->addLayout(zeile);
}

// True while there is an uncommitted edit and the cursor is still in the field. A field that
// merely has the focus doesn't count, so it still takes new values from setzen. The window
// remembers its focus widget even while inactive; hasFocus adds that the keyboard really goes
// there now.
bool _ZahlFeld::tipptHier() const {
    return bearbeitet_ && feld_->window()->focusWidget() == feld_ && feld_->hasFocus();
}

// Called again whenever the shown state changes, so it replaces value, range and callback
// together. The texts are compared first to avoid needless relayout, and setText here triggers no
// callback.
void _ZahlFeld::setzen(double wert, double min, double max, std::function<void(double)> aenderung,
                       const QString& label, const QString& einheit) {
    wert_ = wert;
    min_ = min;
    // std::clamp in _uebernehmen requires min <= max. A reversed range such as 10 to 5 becomes 10
    // to 10 and pins the input to 10.
    max_ = std::max(min, max);
    aenderung_ = std::move(aenderung);
    label_->setVisible(!label.isEmpty());
    if (label_->text() != label) label_->setText(label);
    if (einheit_->text() != einheit) einheit_->setText(einheit);
    uaFarbeSetzen(feld_, ua::stark());
    uaFarbeSetzen(label_, ua::mittel());
    uaFarbeSetzen(einheit_, ua::mittel());
    // What the user is typing stays until it is committed.
    if (!tipptHier() && feld_->text() != _format(wert)) feld_->setText(_format(wert));
}

// The field shows whole numbers: 12.4 appears as "12", 2.5 as "3" and -2.5 as "-3". wert_ keeps
// the fraction.
QString _ZahlFeld::_format(double wert) { return QString::number(std::llround(wert)); }

// Commits the typed text: read, clamp, round, show, and report if it changed. With a range of 0 to
// 100 and "150" typed, the field shows "100" and the callback gets 100. wert_ is left as it is
// here; a later setzen brings the new value in.
void _ZahlFeld::_uebernehmen() {
    // Cleared before anything else. Otherwise the focus loss after Return would commit a second
    // time, and a setzen started by the callback would take the text for unfinished typing and
    // leave it alone.
    bearbeitet_ = false;
    const std::optional<double> gelesen = zahlLesen(feld_->text(), AppLocalizations::of(this));
    // Text that passes the validator need not be a number, for example a lone "-". The last stored
    // value is then shown again and nothing is reported.
    if (!gelesen) {
        feld_->setText(_format(wert_));
        return;
    }
    const double v = *gelesen;
    const double ganz = std::round(std::clamp(v, min_, max_));  // halves away from zero
    feld_->setText(_format(ganz));
    // Compared with the rounded stored value, because that is what the user saw. If wert_ is 12.4
    // and "12" is committed, nothing is reported and the stored fraction survives.
    if (ganz != std::round(wert_) && aenderung_) {
        const auto aenderung = aenderung_;  // the call may rebuild and replace it
        aenderung(ganz);
    }
}

// The edit flag limits this to fields with uncommitted typing; after Return it is already cleared.
// The event is passed on to the base class, so the line edit still handles its own focus loss.
bool _ZahlFeld::eventFilter(QObject* o, QEvent* e) {
    if (o == feld_ && e->type() == QEvent::FocusOut && bearbeitet_) _uebernehmen();
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- _TextFeld

_TextFeld::_TextFeld(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* spalte = uaFeldSpalte(this, label_);
    feld_ = new QLineEdit(this);
    feld_->setMinimumWidth(60);
    feld_->setFont(schrift(13));
    spalte->addWidget(feld_);
    // Reports each edit at once, unlike the number field, which waits for Return or loss of focus.
    // There is therefore no uncommitted text to keep track of.
    connect(feld_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (aenderung_) {
            // The callback may lead back to setzen, which assigns a new function to aenderung_.
            // That would destroy the closure while it is still running, so a local copy is called
            // instead. The other widgets here copy their callbacks for the same reason.
            const auto a = aenderung_;
            a(t);
        }
    });
}

// schluessel tells which entry the field stands for. With the same key, a focused field keeps what
// is being typed; with a new key the text is replaced even under the cursor, or the typing for one
// entry would end up in the next.
void _TextFeld::setzen(const QString& schluessel, const QString& wert, std::function<void(const QString&)> aenderung,
                       const QString& hinweis, const QString& label) {
    aenderung_ = std::move(aenderung);
    // Must be worked out before schluessel_ is overwritten on the next line, or a change of entry
    // would go unnoticed.
    const bool neu = schluessel != schluessel_;
    schluessel_ = schluessel;
    label_->setVisible(!label.isEmpty());
    if (label_->text() != label) label_->setText(label);
    if (feld_->placeholderText() != hinweis) feld_->setPlaceholderText(hinweis);
    uaFarbeSetzen(feld_, ua::stark());
    uaFarbeSetzen(label_, ua::mittel());
    const bool tippt = feld_->window()->focusWidget() == feld_ && feld_->hasFocus();
    // Example: the field has the focus and holds "Ber". setzen with the same key and "Be" leaves
    // it alone; with another key and "Ton" it shows "Ton". Equal text isn't set again, since
    // setText would move the cursor to the end and clear the undo history.
    if ((neu || !tippt) && feld_->text() != wert) feld_->setText(wert);
}

// ---------------------------------------------------------------- _Regler

_Regler::_Regler(QWidget* parent) : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 2, 0, 0);
    spalte->setSpacing(0);
    auto* kopf = new QHBoxLayout;
    label_ = uaLabel(this, ua::labelStil());
    wert_ = uaLabel(this, ua::wertStil());
    kopf->addWidget(label_, 1);
    kopf->addWidget(wert_);
    spalte->addLayout(kopf);
    slider_ = new QSlider(Qt::Horizontal, this);
    // QSlider knows only integers, so it runs over fixed steps from 0 to kSchritte. The real range
    // lives in min_ and max_ and is applied when converting, so it can change without touching the
    // slider's own range.
    slider_->setRange(0, kSchritte);
    slider_->setFixedHeight(28);
    spalte->addWidget(slider_);
    // valueChanged also fires when code moves the slider, not just for the user. setzen therefore
    // has to block the signals while it sets the position.
    connect(slider_, &QSlider::valueChanged, this, [this](int pos) {
        if (!aenderung_) return;
        const auto a = aenderung_;
        // Maps the step back to the value range. With a range of 10 to 20, the middle step gives
        // 10 + 10 * 0.5 = 15. position() is the inverse, up to the rounding to whole steps.
        a(min_ + (max_ - min_) * pos / double(kSchritte));
    });
}

// An empty or reversed range gives 0, which avoids a division by zero and a clamp with swapped
// bounds. Values outside the range land at the nearer end.
int _Regler::position(double v) const {
    if (max_ <= min_) return 0;
    return int(std::lround((std::clamp(v, min_, max_) - min_) / (max_ - min_) * kSchritte));
}

// wertText arrives already formatted, so unit and decimals are the caller's choice and needn't
// follow from wert.
void _Regler::setzen(const QString& label, const QString& wertText, double wert, double min, double max,
                     std::function<void(double)> aenderung) {
    if (label_->text() != label) label_->setText(label);
    if (wert_->text() != wertText) wert_->setText(wertText);
    uaFarbeSetzen(label_, ua::mittel());
    uaFarbeSetzen(wert_, ua::stark());
    // The new range must be stored before position(wert) is called below, which reads min_ and
    // max_.
    min_ = min;
    max_ = max;
    aenderung_ = std::move(aenderung);
    // Without the blocker, showing a stored value would report it as a change, rounded to the
    // nearest slider step, and could call setzen again in a loop. It holds until the end of the
    // method.
    const QSignalBlocker still(slider_);
    // While dragged the slider keeps following the pointer; at rest it shows the stored value.
    if (!slider_->isSliderDown()) slider_->setValue(position(wert));
}

QString _Regler::wertText() const { return wert_->text(); }

// ---------------------------------------------------------------- switches

_Schalter::_Schalter(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void _Schalter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    // The track is inset more at top and bottom than the thumb, so the thumb stands out over it.
    // At 40 by 20 pixels the track is 14 high and the thumb 18 across, from x = 1 when off and
    // from x = 21 when on, which leaves one pixel to the edge either way.
    const QRectF spur(1, 3, width() - 2, height() - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? t.schalterSpurAn : t.schalterSpurAus);
    p.drawRoundedRect(spur, spur.height() / 2, spur.height() / 2);
    const double d = height() - 2;
    const QRectF daumen(isChecked() ? width() - d - 1 : 1, 1, d, d);
    p.setBrush(isChecked() ? t.schalterDaumenAn : t.schalterDaumenAus);
    p.drawEllipse(daumen);
}

_SchalterZeile::_SchalterZeile(QWidget* parent) : QWidget(parent) {
    setFixedHeight(36);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    label_ = uaLabel(this, ua::labelStil());
    label_->setWordWrap(true);
    zeile->addWidget(label_, 1);
    schalter_ = new _Schalter(this);
    zeile->addWidget(schalter_);
    // clicked comes from operating the switch, not from setChecked, so setzen can't set off the
    // callback. The button has already flipped when the callback runs; the next setzen puts it
    // back if the stored value stayed the same.
    connect(schalter_, &QAbstractButton::clicked, this, [this](bool an) {
        if (!aenderung_) return;
        const auto a = aenderung_;
        a(an);
    });
}

void _SchalterZeile::setzen(const QString& label, bool wert, std::function<void(bool)> aenderung) {
    if (label_->text() != label) label_->setText(label);
    uaFarbeSetzen(label_, ua::mittel());
    aenderung_ = std::move(aenderung);
    if (schalter_->isChecked() != wert) {
        const QSignalBlocker still(schalter_);
        schalter_->setChecked(wert);
    }
    // Repainted even when the state is unchanged, because paintEvent takes its colours from the
    // current theme, which may have changed.
    schalter_->update();
}

// ---------------------------------------------------------------- _FarbZeile

namespace {

// The clickable colour sample of a _FarbZeile. farbe is a plain member, so whoever sets it must
// call update() afterwards.
class UaMuster : public QAbstractButton {
public:
    explicit UaMuster(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(40, 22);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt send HoverEnter and HoverLeave, which event() below turns into repaints; the
        // frame depends on underMouse().
        setAttribute(Qt::WA_Hover);
    }
    QColor farbe;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hover = underMouse();
        const double rand = hover ? 1.6 : 1;
        p.setPen(QPen(hover ? ua::akzent() : ua::mittel(), rand));
        p.setBrush(farbe);
        // A pen is centred on its outline, so half its width would fall outside the widget.
        // Insetting by rand / 2, 0.8 for the hovered frame of 1.6, keeps the frame whole.
        p.drawRoundedRect(QRectF(rect()).adjusted(rand / 2, rand / 2, -rand / 2, -rand / 2), 6, 6);
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
        return QAbstractButton::event(e);
    }
};

}  // namespace

_FarbZeile::_FarbZeile(QWidget* parent) : QWidget(parent) {
    setFixedHeight(34);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(8);
    label_ = uaLabel(this, ua::labelStil());
    label_->setWordWrap(true);
    zeile->addWidget(label_, 1);
    hex_ = uaLabel(this, ua::wertStil());
    zeile->addWidget(hex_);
    muster_ = new UaMuster(this);
    zeile->addWidget(muster_);
    connect(muster_, &QAbstractButton::clicked, this, [this] {
        // The colour dialog hangs on the window and doesn't block, so the row may be deleted while
        // it is open. The QPointer then turns null and later choices are ignored. While the row
        // lives, aenderung_ is looked up at each choice, so a callback replaced in the meantime is
        // the one that gets called.
        QPointer<_FarbZeile> selbst(this);
        _farbeWaehlen(this, labelText_, farbe_, [selbst](uint32_t c) {
            if (selbst && selbst->aenderung_) {
                const auto a = selbst->aenderung_;
                a(c);
            }
        });
    });
}

void _FarbZeile::setzen(const QString& label, uint32_t farbe, std::function<void(uint32_t)> aenderung) {
    labelText_ = label;
    farbe_ = farbe;
    aenderung_ = std::move(aenderung);
    if (label_->text() != label) label_->setText(label);
    uaFarbeSetzen(label_, ua::mittel());
    uaFarbeSetzen(hex_, ua::stark());
    // The mask drops the alpha byte and the padding keeps leading zeros: 0xFF00FF7F becomes
    // "#00FF7F". Alpha remains in farbe_ and in the sample's colour.
    const QString hex = QStringLiteral("#%1").arg(farbe & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    if (hex_->text() != hex) hex_->setText(hex);
    // The cast holds because the constructor puts a UaMuster, and nothing else, into muster_.
    static_cast<UaMuster*>(muster_)->farbe = QColor::fromRgba(farbe);
    muster_->update();
}

QString _FarbZeile::hexText() const { return hex_->text(); }

// ---------------------------------------------------------------- _KleinKnopf

_KleinKnopf::_KleinKnopf(Icon icon, QWidget* parent) : Hoverable(parent), icon_(icon) {
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Goes through klick() instead of storing the action itself, so a later setzen can swap tap_
    // without registering a new tap.
    setTap([this] { klick(); });
}

// The action is replaced each time, since its captures may have changed under the same label. Size
// and picture are refreshed only for a new label, on which the width depends.
void _KleinKnopf::setzen(const QString& label, std::function<void()> tap) {
    tap_ = std::move(tap);
    if (label_ != label) {
        label_ = label;
        setToolTip(label);
        updateGeometry();
        update();
    }
}

void _KleinKnopf::klick() {
    if (!tap_) return;
    const auto t = tap_;
    t();
}

QSize _KleinKnopf::sizeHint() const {
    // Must agree with malen: 10 margin, 14 icon and 5 gap put the text at x = 29, and another 10
    // follow it. Both margins together are the 20 here.
    return {14 + 5 + QFontMetrics(schrift(12)).horizontalAdvance(label_) + 20, 26};
}

void _KleinKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = istHovered() ? ua::akzent() : ua::mittel();
    p.setPen(QPen(istHovered() ? mitDeckkraft(ua::akzent(), 0.55) : mitDeckkraft(ua::mittel(), 0.5), 1));
    p.setBrush(istHovered() ? mitDeckkraft(ua::akzent(), 0.12) : Qt::transparent);
    // The half pixel of inset puts the one pixel wide line exactly on the pixel grid, so it isn't
    // smeared over two rows.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    zeichneIcon(p, QRectF(10, (height() - 14) / 2.0, 14, 14), icon_, farbe, 14);
    p.setFont(schrift(12));
    p.setPen(farbe);
    p.drawText(QRectF(29, 0, width() - 29, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
}

// ---------------------------------------------------------------- choice chips

_WahlChip::_WahlChip(QWidget* parent) : Hoverable(parent) {
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setHoverUebergang(120);
}

void _WahlChip::setzen(const _WahlOption& option, bool gewaehlt) {
    // Has to be compared before option_ is overwritten. Label and icon decide the width; being
    // chosen doesn't, so a mere change of choice needs no new layout.
    const bool anders = option.label != option_.label || option.icon != option_.icon;
    option_ = option;
    gewaehlt_ = gewaehlt;
    if (anders) updateGeometry();
    update();
}

QSize _WahlChip::sizeHint() const {
    // Measured in DemiBold, the font of the chosen state, although other chips are drawn in
    // Medium. The chip keeps its width when chosen and its neighbours don't jump.
    const QFont f = schrift(12.5, QFont::DemiBold);
    int b = QFontMetrics(f).horizontalAdvance(option_.label) + 20;
    // Icon and gap, 16 + 5, are the same 21 by which malen moves the text to the right.
    if (option_.icon) b += 16 + 5;
    return {b, 28};
}

void _WahlChip::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blau = ua::akzent();
    const QColor farbe = gewaehlt_ ? blau : ua::mittel();
    QColor fuellung = Qt::transparent;
    // The chosen fill takes precedence over the hover fill. hoverAnteil() serves as the opacity,
    // so the hover colour fades in and out with the transition.
    if (gewaehlt_)
        fuellung = mitDeckkraft(blau, 0.15);
    else if (hoverAnteil() > 0)
        fuellung = mitDeckkraft(AppTheme::aktuell().neutralFuellung, hoverAnteil());
    p.setPen(QPen(gewaehlt_ ? mitDeckkraft(blau, 0.55) : mitDeckkraft(ua::mittel(), 0.5), 1));
    p.setBrush(fuellung);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    qreal x = 10;
    if (option_.icon) {
        zeichneIcon(p, QRectF(x, (height() - 16) / 2.0, 16, 16), *option_.icon, farbe, 16);
        x += 21;
    }
    p.setFont(schrift(12.5, gewaehlt_ ? QFont::DemiBold : QFont::Medium));
    p.setPen(farbe);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, option_.label);
}

_Wahl::_Wahl(QWidget* parent) : QWidget(parent) { fluss_ = new FliessLayout(this, 4, 4); }

// Existing chips are reused and only the difference in number is added or removed at the end. The
// position of each remaining chip, which its tap relies on, therefore stays valid. Options whose
// value equals aktuell are shown as chosen; if none matches, no chip is.
void _Wahl::setzen(const QList<_WahlOption>& optionen, const QVariant& aktuell,
                   std::function<void(const QVariant&)> waehlen) {
    waehlen_ = std::move(waehlen);
    while (chips_.size() < optionen.size()) {
        auto* chip = new _WahlChip(this);
        const int i = int(chips_.size());
        // Captures the position, not the option, so the chip reports whatever option stands there
        // at the time of the tap, even after setzen has passed in a new list.
        chip->setTap([this, i] {
            if (!waehlen_ || i >= optionen_.size()) return;
            const auto w = waehlen_;
            w(optionen_[i].wert);
        });
        fluss_->addWidget(chip);
        chips_ << chip;
    }
    while (chips_.size() > optionen.size()) delete chips_.takeLast();
    optionen_ = optionen;
    for (int i = 0; i < optionen.size(); ++i) chips_[i]->setzen(optionen[i], optionen[i].wert == aktuell);
}

// ---------------------------------------------------------------- _HinweisKasten

_HinweisKasten::_HinweisKasten(QWidget* parent) : QWidget(parent) {
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(10, 8, 8, 8);
    zeile->setSpacing(8);
    text_ = uaLabel(this, schrift(12));
    text_->setWordWrap(true);
    zeile->addWidget(text_, 1);
    auto* knopf = new QPushButton(this);
    knopf->setFlat(true);
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->hide();
    aktion_ = knopf;
    zeile->addWidget(knopf, 0, Qt::AlignVCenter);
    connect(knopf, &QPushButton::clicked, this, [this] {
        if (!aktionFn_) return;
        const auto a = aktionFn_;
        a();
    });
}

void _HinweisKasten::setzen(const QString& text, const QColor& farbe, const QString& aktionText,
                            std::function<void()> aktion) {
    if (text_->text() != text) text_->setText(text);
    uaFarbeSetzen(text_, ua::stark());
    farbe_ = farbe;
    aktionFn_ = std::move(aktion);
    // The button depends on its caption alone. A caption without a callback shows a button whose
    // click does nothing, which the check in the click handler covers.
    aktion_->setVisible(!aktionText.isEmpty());
    if (aktion_->text() != aktionText) aktion_->setText(aktionText);
    uaFarbeSetzen(aktion_, farbe);
    QPalette pal = aktion_->palette();
    // A push button draws its caption with ButtonText, which uaFarbeSetzen doesn't set, so that
    // role is added here.
    pal.setColor(QPalette::ButtonText, farbe);
    aktion_->setPalette(pal);
    update();
}

QString _HinweisKasten::text() const { return text_->text(); }

void _HinweisKasten::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame and fill are the same colour at different strengths, so one farbe_ marks the kind of
    // hint in both themes. Text and button are child widgets and are painted on top of this.
    p.setPen(QPen(mitDeckkraft(farbe_, 0.4), 1));
    p.setBrush(mitDeckkraft(farbe_, 0.1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// ---------------------------------------------------------------- _Abschnitt

namespace {

// The section heading's turning arrow: 0 when open, a quarter turn back when collapsed.
class UaPfeil : public QWidget {
public:
    explicit UaPfeil(QWidget* parent) : QWidget(parent) {
        setFixedSize(17, 17);
        // Clicks on the arrow pass through to the heading, which handles the tap for its whole
        // area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool offen = true;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre before the rotation, so the arrow turns about its own
        // middle; the icon's rectangle is centred on it accordingly. A turn of -90 degrees makes
        // the downward arrow point right.
        p.translate(width() / 2.0, height() / 2.0);
        if (!offen) p.rotate(-90);
        zeichneIcon(p, QRectF(-8.5, -8.5, 17, 17), ic::expand_more, ua::mittel(), 17);
    }
};

}  // namespace

_Abschnitt::_Abschnitt(const QString& schluessel, Icon icon, QWidget* parent)
    : QWidget(parent), schluessel_(schluessel), icon_(icon) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 14);
    spalte->setSpacing(0);
    kopf_ = new Hoverable(this);
    kopf_->setTreffer(Hoverable::Treffer::Flaeche);
    kopf_->setDruckSkala(1.0);
    // A tap merely asks for the change through umschalten. The section doesn't fold itself; it
    // shows the new state once setzen is called with it.
    kopf_->setTap([this] {
        if (umschalten) umschalten();
    });
    auto* kopfZeile = new QHBoxLayout(kopf_);
    kopfZeile->setContentsMargins(0, 4, 0, 8);
    spalte->addWidget(kopf_);
    // The rows sit in a widget of their own, so hiding that one widget collapses them all and the
    // layout closes the gap.
    koerper_ = new QWidget(this);
    zeilenLayout_ = new QVBoxLayout(koerper_);
    zeilenLayout_->setContentsMargins(0, 0, 0, 4);
    zeilenLayout_->setSpacing(6);
    spalte->addWidget(koerper_);
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFixedHeight(1);
    spalte->addWidget(linie);
}

void _Abschnitt::setzen(const QString& titel, bool offen) {
    if (titel != titel_) {
        titel_ = titel;
        // The heading is made again only when its text changes (the language).
        QLayout* l = kopf_->layout();
        // takeAt hands over the layout item, and deleting the item doesn't delete its widget. Both
        // are deleted here, the widget first because it is reached through the item. The old arrow
        // must go with the old heading, or findChild below could find the wrong label.
        while (QLayoutItem* it = l->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        auto* pfeil = new UaPfeil(kopf_);
        auto* label = new SectionLabel(titel, icon_, std::nullopt, pfeil, QMargins(), kopf_);
        // As with the arrow, the label must let the mouse through, or it would swallow the taps
        // meant for kopf_.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(label);
    }
    offen_ = offen;
    koerper_->setVisible(offen);
    // A newly made arrow starts as open, so this also runs after a rebuild and turns it if the
    // section is collapsed. Before the first heading exists there is no label and nothing happens.
    // The cast relies on nachlauf() returning the arrow given to the label above.
    if (auto* label = kopf_->findChild<SectionLabel*>())
        if (auto* pfeil = static_cast<UaPfeil*>(label->nachlauf()); pfeil && pfeil->offen != offen) {
            pfeil->offen = offen;
            pfeil->update();
        }
}

// ---------------------------------------------------------------- the colour dialog

namespace {

// A round preset colour in the dialog. Unlike UaMuster its colour is fixed at construction, so
// only hovering calls for a repaint.
class UaDialogPunkt : public QAbstractButton {
public:
    UaDialogPunkt(uint32_t farbe, QWidget* parent) : QAbstractButton(parent), farbe_(farbe) {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    uint32_t farbe() const { return farbe_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hover = underMouse();
        const double rand = hover ? 2 : 1;
        p.setPen(QPen(hover ? ua::akzent() : ua::mittel(), rand));
        p.setBrush(QColor::fromRgba(farbe_));
        p.drawEllipse(QRectF(rect()).adjusted(rand / 2, rand / 2, -rand / 2, -rand / 2));
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
        return QAbstractButton::event(e);
    }

private:
    uint32_t farbe_;
};

}  // namespace

// Opens the dialog and returns at once; the choice arrives through aktion, possibly many times
// while the mixer is used. aktion must not be empty, as it is called unchecked, whereas fertig may
// be. The returned pointer is valid only until the dialog closes, so a caller that keeps it should
// use a QPointer.
QWidget* _farbeWaehlen(QWidget* eltern, const QString& titel, uint32_t farbe, std::function<void(uint32_t)> aktion,
                       std::function<void()> fertig) {
    const AppLocalizations& tr = AppLocalizations::of(eltern);
    // Parented to the window, not to eltern itself, so the dialog survives when the row that
    // opened it is rebuilt.
    auto* dialog = new QDialog(eltern ? eltern->window() : nullptr);
    dialog->setObjectName(QStringLiteral("uebertitelFarbDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titel);
    auto* spalte = new QVBoxLayout(dialog);
    spalte->setContentsMargins(18, 16, 18, 14);
    spalte->setSpacing(12);
    auto* kopf = new QLabel(titel, dialog);
    kopf->setFont(schrift(16, QFont::Bold));
    spalte->addWidget(kopf);
    auto* punkte = new QWidget(dialog);
    auto* fluss = new FliessLayout(punkte, 7, 7);
    for (uint32_t c : {0xFFFFFFFFu, 0xFFFFF4E0u, 0xFFFFE27Au, 0xFFFFC04Du, 0xFF80DEEAu, 0xFFBDBDBDu, 0xFF808080u,
                       0xFF1A1A1Au, 0xFF000000u}) {
        auto* punkt = new UaDialogPunkt(c, punkte);
        // A preset is a finished choice: it is reported and the dialog closes. The mixer below
        // reports too but leaves the dialog open for further adjusting. aktion is captured by
        // value because the parameter is gone by the time of the click.
        QObject::connect(punkt, &QAbstractButton::clicked, dialog, [dialog, aktion, c] {
            aktion(c);
            dialog->close();
        });
        fluss->addWidget(punkt);
    }
    spalte->addWidget(punkte);
    spalte->addWidget(new ColorMixer(
        QColor::fromRgba(farbe), [aktion](const QColor& c) { aktion(uint32_t(c.rgba())); }, 240, dialog));
    auto* fertigKnopf = new QPushButton(tr.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")), dialog);
    QObject::connect(fertigKnopf, &QPushButton::clicked, dialog, &QDialog::close);
    spalte->addWidget(fertigKnopf, 0, Qt::AlignRight);
    // Tied to destroyed, not to the button, so fertig runs whichever way the dialog goes away:
    // button, Escape, title bar or the end of its parent window. The dialog is already being torn
    // down by then, so fertig must not use it.
    if (fertig) QObject::connect(dialog, &QObject::destroyed, dialog, [fertig] { fertig(); });
    dialog->setModal(true);
    dialog->open();
    return dialog;
}

// ---------------------------------------------------------------- name and status

QString ausgangName(const AusgabeDienst& dienst, const AusgabeKonfig& konfig, const AppLocalizations& texte) {
    return dienst.anzeigeName(konfig, texte);
}

namespace {
constexpr Icon kUaKreisLeer{0xe836};  // radio_button_unchecked
constexpr Icon kUaFenster{0xf088};    // window
constexpr Icon kUaSanduhr{0xe88b};    // hourglass_empty
}  // namespace

// Turns the state of an output into text, colour and icon for display; it changes nothing. Callers
// have to ask again when the state, the language or the theme changes, since all of these are
// resolved here.
AusgangStatusAnzeige ausgangStatus(const AusgabeDienst& dienst, const AusgabeKonfig& konfig,
                                   const AppLocalizations& tr) {
    // Checked first, because without output windows the state of a single output says nothing
    // useful to the user.
    if (!dienst.kanalVerfuegbar())
        return {tr.waehle(QStringLiteral("Auf diesem System kann Kulisso keine Ausgabefenster öffnen. Die Vorschau "
                                         "funktioniert trotzdem."),
                          QStringLiteral("Kulisso cannot open output windows on this system. The preview still works.")),
                ua::leise(), ic::info_outline};
    // Full screen without a chosen screen can't go ahead by itself. Closed and waiting outputs
    // then show the request to choose one instead of their usual text, while colour and icon stay
    // those of the state.
    const bool brauchtBildschirm = konfig.modus == AusgabeModus::vollbild && !konfig.bildschirmId;
    const QString waehlen =
        tr.waehle(QStringLiteral("Für Vollbild einen Bildschirm wählen."), QStringLiteral("Choose a screen for full screen."));
    // There is no default branch, so compilers can warn when a new AusgangStatus value isn't
    // handled here.
    switch (dienst.status(konfig.id)) {
    case AusgangStatus::geschlossen:
        return {brauchtBildschirm ? waehlen : tr.waehle(QStringLiteral("Geschlossen."), QStringLiteral("Closed.")),
                ua::leise(), kUaKreisLeer};
    case AusgangStatus::sichtbar: {
        QString name;
        // The service's entry for the screen has priority. If it finds none, the name stored in
        // konfig is used, so the text can still say which screen is meant.
        if (const AusgabeBildschirm* s = dienst.bildschirmVon(konfig))
            name = s->name;
        else if (konfig.bildschirmName)
            name = *konfig.bildschirmName;
        return {tr.waehle(QStringLiteral("Randlos auf "), QStringLiteral("Full screen on ")) + name + QStringLiteral("."),
                ua::gruen(), ic::check_circle};
    }
    case AusgangStatus::fenster:
        return {tr.waehle(QStringLiteral("Als Fenster geöffnet."), QStringLiteral("Open as a window.")), ua::akzent(),
                kUaFenster};
    // Also a window, but not by choice as in the case above, hence the warning colour and the
    // explanation of how to get full screen.
    case AusgangStatus::ausweich:
        return {tr.waehle(QStringLiteral("Als Fenster, weil Kulisso auf diesem Bildschirm liegt. Im Vollbild wäre Kulisso "
                                         "verdeckt. Den Bildschirm des Beamers wählen oder Kulisso auf den anderen "
                                         "Bildschirm schieben."),
                          QStringLiteral("Shown as a window because Kulisso is on this screen. Full screen would cover "
                                         "Kulisso. Choose the projector's screen or move Kulisso to the other screen.")),
                ua::warnung(), ic::warning};
    case AusgangStatus::wartet:
        // Example: full screen with no screen id asks for a choice, because plugging something in
        // wouldn't help. With an id set, the output is waiting for that very screen and the text
        // says so.
        return {brauchtBildschirm
                    ? waehlen
                    : tr.waehle(QStringLiteral("Wartet auf den Bildschirm. Sobald er angeschlossen ist, erscheint die "
                                               "Ausgabe von selbst."),
                                QStringLiteral("Waiting for the screen. As soon as it is connected, the output appears by "
                                               "itself.")),
                ua::warnung(), kUaSanduhr};
    case AusgangStatus::fehler:
        return {tr.waehle(QStringLiteral("Das Fenster ließ sich nicht öffnen."),
                          QStringLiteral("The window could not be opened.")),
                ua::fehler(), ic::error_outline};
    }
    // Reached only if status() yields a value outside the cases above; the result is then a
    // default-constructed display.
    return {};
}

}  // namespace kulisso
