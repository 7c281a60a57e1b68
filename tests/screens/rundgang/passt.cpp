#include "passt.h"

#include "screens/einstellungen/einstellungen_bausteine.h"
#include "screens/gewerk/gewerk_segment.h"
#include "screens/termine/termin_dialoge.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/hoverable.h"
#include "views/knoepfe/knoepfe.h"
#include "views/knoepfe/primary_button.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace kulisso::test {

namespace {

constexpr int kRundung = 1;

bool zuKlein(const QSize& platz, const QSize& noetig) {
    return platz.width() + kRundung < noetig.width() || platz.height() + kRundung < noetig.height();
}

QString wer(const QWidget* w) {
    return (w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName()) + QStringLiteral(" (") +
           QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(')');
}

std::optional<ZuEng> gekuerztPruefen(QWidget* w, const QString& ganz, int noetig);

// A label's text needs its size hint without word wrap and the height for its width with
// it; a single word wider than the label is too wide either way.
std::optional<ZuEng> labelPruefen(QLabel* l) {
    if (l->text().isEmpty()) return std::nullopt;
    // Shortened by the program, the whole text in its tooltip.
    if (l->text().endsWith(QChar(0x2026)) && !l->wordWrap() && l->toolTip().size() > l->text().size() &&
        l->toolTip().startsWith(l->text().chopped(1))) {
        const int mehr = l->fontMetrics().horizontalAdvance(l->toolTip()) - l->fontMetrics().horizontalAdvance(l->text());
        if (auto z = gekuerztPruefen(l, l->toolTip(), l->minimumSizeHint().width() + mehr)) return z;
    }
    QSize noetig = l->minimumSizeHint();
    if (l->wordWrap()) noetig.setHeight(l->heightForWidth(l->width()));
    if (!zuKlein(l->size(), noetig)) return std::nullopt;
    return ZuEng{{}, wer(l), l->text(), l->size(), noetig};
}

// The label of a push button is centred in the contents of its frame; text and icon
// must fit there (the style's minimum width is no need of the text's).
std::optional<ZuEng> pushPruefen(QPushButton* b) {
    if (b->text().isEmpty()) return std::nullopt;
    QStyleOptionButton o;
    o.initFrom(b);
    o.features = QStyleOptionButton::None;
    if (b->isFlat()) o.features |= QStyleOptionButton::Flat;
    if (b->menu()) o.features |= QStyleOptionButton::HasMenu;
    if (b->autoDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault()) o.features |= QStyleOptionButton::DefaultButton;
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    const QRect innen = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    const QFontMetrics fm(b->font());
    QSize noetig = fm.size(Qt::TextShowMnemonic, b->text());
    if (!b->icon().isNull()) noetig.rwidth() += b->iconSize().width() + 4;
    if (b->menu()) noetig.rwidth() += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, b);
    if (!zuKlein(innen.size(), noetig)) return std::nullopt;
    return ZuEng{{}, wer(b), b->text(), innen.size(), noetig};
}

// Check boxes, radio buttons and tool buttons with text: indicator, icon and text as
// their size hint adds them up.
std::optional<ZuEng> knopfPruefen(QAbstractButton* b) {
    if (b->text().isEmpty()) return std::nullopt;
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return std::nullopt;
    QSize noetig = b->sizeHint();
    if (!zuKlein(b->size(), noetig)) return std::nullopt;
    return ZuEng{{}, wer(b), b->text(), b->size(), noetig};
}

// The horizontal box layout under `in` that holds `w` itself.
QBoxLayout* reiheVon(QLayout* in, QWidget* w) {
    if (!in) return nullptr;
    for (int i = 0; i < in->count(); ++i) {
        QLayoutItem* item = in->itemAt(i);
        if (item->widget() == w) {
            auto* box = qobject_cast<QBoxLayout*>(in);
            return box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft) ? box : nullptr;
        }
        if (QBoxLayout* b = reiheVon(item->layout(), w)) return b;
    }
    return nullptr;
}

// The width a control has plus what the others in its row have beyond their minimum,
// up to its own maximum: the room its row could give it.
int raumInDerReihe(QWidget* w) {
    int raum = w->width();
    QBoxLayout* reihe = w->parentWidget() ? reiheVon(w->parentWidget()->layout(), w) : nullptr;
    if (!reihe) return raum;
    for (int i = 0; i < reihe->count(); ++i) {
        QLayoutItem* item = reihe->itemAt(i);
        if (item->widget() == w || item->isEmpty()) continue;
        raum += qMax(0, item->geometry().width() - item->minimumSize().width());
    }
    return qMin(raum, w->maximumWidth());
}

// A text cut with "…" where its row had room for the whole: a painted chip, or a label
// whose tooltip holds what its shortened text leaves out.
std::optional<ZuEng> gekuerztPruefen(QWidget* w, const QString& ganz, int noetig) {
    if (w->width() + kRundung >= noetig || raumInDerReihe(w) + kRundung < noetig) return std::nullopt;
    return ZuEng{{}, wer(w), ganz, w->size(), QSize(noetig, w->height())};
}

std::optional<ZuEng> chipPruefen(termine_ui::TypeChip* c) { return gekuerztPruefen(c, c->label(), c->sizeHint().width()); }

// A list's cell not being edited shows its text from the start: one scrolled to its
// cursor cuts the start of its text, mid-word, in every row.
std::optional<ZuEng> zellePruefen(_Cell* z) {
    const int weg = z->verschoben();
    if (weg <= kRundung) return std::nullopt;
    return ZuEng{{}, wer(z), z->text(), z->size() - QSize(weg, 0), z->size()};
}

// A field always shows its text in the height of its line, and the value it shows in its
// width as long as no one types in it (typed text may scroll).
std::optional<ZuEng> feldPruefen(QLineEdit* f) {
    const QString text = f->displayText();
    // A list's cell shows as much of its value as its column takes, from the start; what
    // was typed into it may scroll.
    const bool zelle = qobject_cast<_Cell*>(f->parentWidget()) != nullptr;
    const bool wert = !f->hasFocus() && !zelle;
    QStyleOptionFrame o;
    o.initFrom(f);
    o.rect = f->contentsRect();
    o.lineWidth = f->hasFrame() ? f->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, f) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    if (f->isReadOnly()) o.state |= QStyle::State_ReadOnly;
    if (f->hasFrame()) o.features |= QStyleOptionFrame::None;
    QRect innen = f->style()->subElementRect(QStyle::SE_LineEditContents, &o, f).marginsRemoved(f->textMargins());
    // The line edit clips its line to this rectangle and keeps two pixels left and right.
    innen.adjust(2, 0, -2, 0);
    const QFontMetrics fm(f->font());
    QSize noetig(wert ? fm.horizontalAdvance(text) : 0, fm.height());
    if (zelle && !f->hasFocus() && f->alignment() & Qt::AlignLeft) {
        // Scrolled to a cursor past its end, the field cuts the start of its text.
        const int cursor = fm.horizontalAdvance(text.left(f->cursorPosition()));
        if (cursor > innen.width() + kRundung)
            return ZuEng{{}, wer(f), text, innen.size() - QSize(cursor - innen.width(), 0), innen.size()};
    }
    if (text.isEmpty() && f->placeholderText().isEmpty()) return std::nullopt;
    if (!zuKlein(innen.size(), noetig)) return std::nullopt;
    return ZuEng{{}, wer(f), text.isEmpty() ? f->placeholderText() : text, innen.size(), noetig};
}

QString hoverText(Hoverable* h) {
    if (auto* p = qobject_cast<PillButton*>(h)) return p->label();
    if (auto* p = qobject_cast<IoButton*>(h)) return p->label().isEmpty() ? p->toolTip() : p->label();
    if (auto* p = qobject_cast<GewerkSegment*>(h)) return p->label();
    if (auto* p = qobject_cast<PrimaryButton*>(h)) return p->label();
    if (auto* p = qobject_cast<AktionsKnopf*>(h)) return p->label();
    return h->toolTip();
}

// A painted control asks for the room of its text and icon with its minimum size hint,
// or with its size hint when it names no minimum.
std::optional<ZuEng> hoverPruefen(Hoverable* h) {
    if (h->inhalt() || h->hasHeightForWidth()) return std::nullopt;
    const QSize noetig = h->minimumSizeHint().isValid() ? h->minimumSizeHint() : h->sizeHint();
    if (!noetig.isValid()) return std::nullopt;
    if (!zuKlein(h->size(), noetig)) return std::nullopt;
    return ZuEng{{}, wer(h), hoverText(h), h->size(), noetig};
}

}  // namespace

QList<ZuEng> zuEng(const QString& halt, QWidget* fenster) {
    QList<ZuEng> funde;
    QList<QWidget*> alle = fenster->findChildren<QWidget*>();
    alle.prepend(fenster);
    for (QWidget* w : alle) {
        if (!w->isVisible() || w->window() != fenster->window()) continue;
        std::optional<ZuEng> z;
        if (auto* l = qobject_cast<QLabel*>(w)) z = labelPruefen(l);
        else if (auto* b = qobject_cast<QPushButton*>(w)) z = pushPruefen(b);
        else if (auto* k = qobject_cast<QAbstractButton*>(w)) z = knopfPruefen(k);
        else if (auto* f = qobject_cast<QLineEdit*>(w)) z = feldPruefen(f);
        else if (auto* h = qobject_cast<Hoverable*>(w)) z = hoverPruefen(h);
        else if (auto* c = qobject_cast<_Cell*>(w)) z = zellePruefen(c);
        else if (auto* t = qobject_cast<termine_ui::TypeChip*>(w)) z = chipPruefen(t);
        if (!z) continue;
        z->halt = halt;
        funde.append(*z);
    }
    return funde;
}

QString beschreiben(const ZuEng& z) {
    return QStringLiteral("%1: %2 „%3“ hat %4 × %5, braucht %6 × %7")
        .arg(z.halt, z.objekt, z.text.left(80))
        .arg(z.platz.width())
        .arg(z.platz.height())
        .arg(z.noetig.width())
        .arg(z.noetig.height());
}

}  // namespace kulisso::test
