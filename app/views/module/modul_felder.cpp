/*
 * Builds the small editing controls of module views: a text field, an add chip and a date chip.
 * Each gets its callback when it is made and reports the user's edits or taps through it. New
 * values from outside come in through `setWert`, `setLabel` and `setzen`, which call no callback
 * themselves. The date chip in particular does not take over a picked or removed day: it goes on
 * showing the old one until `setzen` is called.
 */
#include "views/module/modul_felder.h"

#include "l10n/app_localizations.h"
#include "utils/zeichnen/baender.h"
#include "views/module/modul_vokabular.h"
#include "views/module/modul_stil.h"
#include "views/felder/stand_feld.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The selectors name both editor classes because the sheet is set on the wrapping `ModulFeld` and
// reaches whichever editor it holds. For 12 pt and bold, `schrift` becomes "font-size: 12pt;
// font-weight: bold;" and is placed in the rule by the second `arg`.
QString feldStil(bool boxed, qreal pt, bool fett) {
    const QString schrift = QStringLiteral("font-size: %1pt; %2").arg(pt).arg(fett ? "font-weight: bold;" : "");
    if (!boxed) return QStringLiteral("QLineEdit, QPlainTextEdit { border: none; background: transparent; %1 }").arg(schrift);
    return QStringLiteral("QLineEdit, QPlainTextEdit { border: 1px solid rgba(128,128,128,90); border-radius: 6px;"
                          " background: rgba(128,128,128,25); padding: 3px 6px; %1 }"
                          " QLineEdit:focus, QPlainTextEdit:focus { border: 1.5px solid #185FA5; }")
        .arg(schrift);
}
}  // namespace

// Makes exactly one editor: `text_` for several lines, `zeile_` for one. The other methods tell
// the two cases apart by testing `zeile_`. The callback is kept by the captures of the
// connections, not in a member.
ModulFeld::ModulFeld(const QString& wert, Art art, std::function<void(const QString&)> aenderung, QWidget* parent)
    : QWidget(parent), art_(std::move(art)) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (art_.mehrzeilig) {
        text_ = new StandTextFeld(this);
        text_->setPlaceholderText(art_.hint);
        text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text_->setStand(wert);
        // `textChanged` also fires when the program sets the text, so the height follows `setWert`
        // too, while the callback needs the extra test below.
        connect(text_, &QPlainTextEdit::textChanged, this, [this, aenderung] {
            hoeheAnpassen();
            // Only the user's typing writes; a value shown from the state does not.
            if (text_->wirdBearbeitet() && text_->toPlainText() != text_->stand()) aenderung(text_->toPlainText());
        });
        l->addWidget(text_);
        // The first value was set before the connection existed, so the handler has not sized the
        // field for it.
        hoeheAnpassen();
    } else {
        zeile_ = new StandFeld(this);
        zeile_->setPlaceholderText(art_.hint);
        zeile_->setStand(wert);
        // `editingFinished` also comes when nothing was changed, so the text is compared with the
        // shown state before it is reported. `textEdited` in the other branch fires for user edits
        // only and needs no such test.
        if (art_.beimVerlassen)
            connect(zeile_, &QLineEdit::editingFinished, this, [this, aenderung] {
                if (zeile_->text() != zeile_->stand()) aenderung(zeile_->text());
            });
        else
            connect(zeile_, &QLineEdit::textEdited, this, [aenderung](const QString& t) { aenderung(t); });
        l->addWidget(zeile_);
    }
    setStyleSheet(feldStil(art_.boxed, art_.pt, art_.fett));
}

// For multi-line fields only, as it uses `text_` unchecked. A plain text document gives its height
// in lines, not pixels, wrapped lines included. With `minZeilen` 2 and a line spacing of 16, one
// line of text gives 2 * 16 + 14 = 46 pixels and three lines give 62.
void ModulFeld::hoeheAnpassen() {
    const QFontMetrics fm(text_->font());
    const int zeilen = std::max(art_.minZeilen, int(text_->document()->size().height()));
    text_->setFixedHeight(zeilen * fm.lineSpacing() + 14);
}

void ModulFeld::setWert(const QString& wert) {
    if (zeile_) zeile_->setStand(wert);
    else text_->setStand(wert);
}

void ModulFeld::setGestrichen(bool an) {
    QWidget* e = editor();
    QFont f = e->font();
    f.setStrikeOut(an);
    e->setFont(f);
    QPalette p = e->palette();
    // The normal colour is read from this widget's palette, not the editor's, which may still hold
    // the grey of an earlier call.
    p.setColor(QPalette::Text, an ? modulGrau() : palette().color(QPalette::Text));
    e->setPalette(p);
}

QString ModulFeld::text() const { return zeile_ ? zeile_->text() : text_->toPlainText(); }
bool ModulFeld::wirdBearbeitet() const { return zeile_ ? zeile_->wirdBearbeitet() : text_->wirdBearbeitet(); }
QWidget* ModulFeld::editor() const { return zeile_ ? static_cast<QWidget*>(zeile_) : text_; }

// ---- Add chip ---------------------------------------------------------------------------

ModulPlusKnopf::ModulPlusKnopf(Icon icon, const QString& label, const QColor& akzent, std::function<void()> tap,
                               QWidget* parent)
    : Hoverable(parent), icon_(icon), label_(label), akzent_(akzent) {
    setTap(std::move(tap));
    setDruckSkala(0.96);
    setToolTip(label);
}

// The width in `sizeHint` depends on the label, so the layout must be told as well as the chip
// repainted. An unchanged label costs neither.
void ModulPlusKnopf::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    setToolTip(label);
    updateGeometry();
    update();
}

// Must keep step with the offsets in `malen`. A label measured at 60 pixels gives a width of 99;
// the text there starts at 26 and gets 99 - 30 = 69 pixels.
QSize ModulPlusKnopf::sizeHint() const {
    QFont f = font();
    f.setPointSizeF(11.5);
    return QSize(QFontMetrics(f).horizontalAdvance(label_) + 13 + 6 + 20, 28);
}

void ModulPlusKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const bool h = istHovered();
    QColor fill = h ? akzent_ : QColor(128, 128, 128);
    fill.setAlphaF(h ? 0.12 : 0.10);
    QColor rand = h ? akzent_ : QColor(128, 128, 128);
    rand.setAlphaF(h ? 0.40 : 0.35);
    const QColor vorn = h ? akzent_ : modulGrau();
    // The half-pixel inset keeps the 1 pixel outline, which is centred on its path, inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(rand, 1));
    p.setBrush(fill);
    // Its rounded fill and outline take five runs a line: in bands (see `inBaendern`).
    inBaendern(p, QRectF(rect()), [&] { p.drawRoundedRect(r, 8, 8); });
    zeichneIcon(p, QRectF(8, 0, 14, height()), icon_, vorn, 13);
    QFont f = font();
    f.setPointSizeF(11.5);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(vorn);
    p.drawText(QRectF(26, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

// ---- Date chip --------------------------------------------------------------------------

TagFeld::TagFeld(std::optional<QDate> tag, std::function<void(std::optional<QDate>)> aenderung, bool ueberfaellig,
                 const QColor& akzent, QWidget* parent)
    : QWidget(parent), aenderung_(std::move(aenderung)), akzent_(akzent) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    chip_ = new QToolButton(this);
    chip_->setObjectName(QStringLiteral("tag-chip"));
    chip_->setCursor(Qt::PointingHandCursor);
    chip_->setFixedHeight(26);
    connect(chip_, &QToolButton::clicked, this, &TagFeld::waehlen);
    l->addWidget(chip_);
    weg_ = new QToolButton(this);
    weg_->setObjectName(QStringLiteral("tag-weg"));
    weg_->setAutoRaise(true);
    weg_->setIcon(alsQIcon(ic::close, modulGrau(), 12));
    weg_->setToolTip(tr2(QStringLiteral("Datum entfernen"), QStringLiteral("Remove date")));
    connect(weg_, &QToolButton::clicked, this, [this] { aenderung_(std::nullopt); });
    l->addWidget(weg_);
    l->addStretch();
    setzen(tag, ueberfaellig);
}

// Overdue wins over the other looks: red and bold whether or not a day is set. Otherwise a set day
// takes the palette's text colour and a missing one a grey dash. The remove button shows only
// while there is a day to remove.
void TagFeld::setzen(std::optional<QDate> tag, bool ueberfaellig) {
    tag_ = tag;
    ueberfaellig_ = ueberfaellig;
    chip_->setText(tag ? _tag(*tag) : QStringLiteral("–"));
    const QString farbe = ueberfaellig ? modulRot().name() : tag ? QStringLiteral("palette(text)") : modulGrau().name();
    chip_->setStyleSheet(QStringLiteral("QToolButton { font-size: 12.5pt; font-weight: %1; color: %2; border: 1px solid "
                                        "transparent; border-radius: 6px; padding: 0 8px; background: %3; }"
                                        " QToolButton:hover { border-color: %4; }")
                             .arg(ueberfaellig ? "bold" : "500", farbe,
                                  ueberfaellig ? QStringLiteral("rgba(198,40,40,31)") : QStringLiteral("rgba(128,128,128,25)"),
                                  akzent_.name()));
    weg_->setVisible(tag.has_value());
}

QString TagFeld::text() const { return chip_->text(); }
// Asks `isHidden`, not `isVisible`, so the answer is also right while the chip's window is not yet
// on screen.
bool TagFeld::hatEntfernen() const { return !weg_->isHidden(); }

// Runs modally. OK or activating a day in the calendar reports the selected day, even if it is the
// old one; cancelling reports nothing.
void TagFeld::waehlen() {
    QDialog d(window());
    d.setObjectName(QStringLiteral("tag-waehlen"));
    auto* v = new QVBoxLayout(&d);
    auto* kalender = new QCalendarWidget(&d);
    const int jahr = modulJetzt().date().year();
    // In 2025 the range runs from 1 January 2020 to 1 January 2035, so only the first day of the
    // last year can be picked.
    kalender->setMinimumDate(QDate(jahr - 5, 1, 1));
    kalender->setMaximumDate(QDate(jahr + 10, 1, 1));
    // A stored day outside the range stays valid; the picker then opens at its edge.
    kalender->setSelectedDate(tag_.value_or(modulJetzt().date()));
    v->addWidget(kalender);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    connect(kalender, &QCalendarWidget::activated, &d, &QDialog::accept);
    v->addWidget(knoepfe);
    if (d.exec() == QDialog::Accepted) aenderung_(kalender->selectedDate());
}

}  // namespace kulisso
