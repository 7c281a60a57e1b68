#include "views/gewerk/zelle.h"

#include "views/gewerk/gewerk_stil.h"
#include "views/theme.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <utility>

namespace kulisso {

namespace {
constexpr int kZelleInnen = 8;
constexpr int kZelleZeilenMax = 6;

void zellPalette(QWidget* editor) {
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::PlaceholderText, gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A));
    editor->setPalette(pal);
}
}  // namespace

_Cell::_Cell(const QString& zellText, Melden onChanged, Optionen optionen, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), optionen_(std::move(optionen)), stand_(zellText) {
    setAttribute(Qt::WA_Hover);
    // Only a cell with a prefix needs a layout; a plain one places its field itself
    // (`resizeEvent`), which saves a layout and its events in every cell of a list.
    QHBoxLayout* l = nullptr;
    if (optionen_.praefix) {
        l = new QHBoxLayout(this);
        l->setContentsMargins(kZelleInnen, kZelleInnen, kZelleInnen, kZelleInnen);
        l->setSpacing(4);
        l->addWidget(optionen_.praefix, 0, optionen_.mehrzeilig ? Qt::AlignTop : Qt::AlignVCenter);
    }

    const QFont stil = optionen_.textStil.value_or(schrift(13));
    QWidget* editor = nullptr;
    if (optionen_.mehrzeilig) {
        mehrzeilen_ = new QPlainTextEdit(this);
        mehrzeilen_->setFrameShape(QFrame::NoFrame);
        mehrzeilen_->setFont(stil);
        mehrzeilen_->document()->setDocumentMargin(0);
        mehrzeilen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mehrzeilen_->setPlaceholderText(optionen_.platzhalter);
        mehrzeilen_->setTabChangesFocus(true);
        mehrzeilen_->setPlainText(zellText);
        if (optionen_.mittig) {
            QTextOption o = mehrzeilen_->document()->defaultTextOption();
            o.setAlignment(Qt::AlignHCenter);
            mehrzeilen_->document()->setDefaultTextOption(o);
        }
        connect(mehrzeilen_, &QPlainTextEdit::textChanged, this, [this] {
            hoeheAnpassen();
            if (!setzt_) getippt();
        });
        editor = mehrzeilen_;
    } else {
        zeile_ = new QLineEdit(zellText, this);
        zeile_->setFrame(false);
        zeile_->setFont(stil);
        zeile_->setTextMargins(0, 0, 0, 0);
        zeile_->setPlaceholderText(optionen_.platzhalter);
        zeile_->setAlignment(optionen_.mittig ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        zeile_->setCursorPosition(0);
        // textEdited comes from the user only, never from setText.
        connect(zeile_, &QLineEdit::textEdited, this, [this] { getippt(); });
        connect(zeile_, &QLineEdit::returnPressed, this, [this] {
            if (optionen_.beimVerlassen) _uebernehmen();
        });
        editor = zeile_;
    }
    // The field draws no frame or fill of its own: the cell paints both around it and
    // any prefix. A frameless field over a transparent base does that without a style
    // sheet, which would be parsed and polished once per cell of every list.
    zellPalette(editor);
    editor->installEventFilter(this);
    if (l) l->addWidget(editor, 1);
    setFocusProxy(editor);
    setSizePolicy(QSizePolicy::Expanding, optionen_.mehrzeilig ? QSizePolicy::Fixed : QSizePolicy::Fixed);
    hoeheAnpassen();
}

QWidget* _Cell::editor() const { return zeile_ ? static_cast<QWidget*>(zeile_) : mehrzeilen_; }

QString _Cell::text() const { return zeile_ ? zeile_->text() : mehrzeilen_->toPlainText(); }

bool _Cell::hatFokus() const {
    const QWidget* e = editor();
    return e->window() && e->window()->focusWidget() == e;
}

void _Cell::setPlatzhalter(const QString& platzhalter) {
    optionen_.platzhalter = platzhalter;
    if (zeile_) zeile_->setPlaceholderText(platzhalter);
    else mehrzeilen_->setPlaceholderText(platzhalter);
}

void _Cell::getippt() {
    if (optionen_.beimVerlassen) return;
    editiert_ = true;
    if (onChanged_) onChanged_(text());
}

void _Cell::_uebernehmen() {
    const QString t = text();
    if (t == stand_) return;
    editiert_ = true;
    if (onChanged_) onChanged_(t);
}

void _Cell::setZellText(const QString& zellText) {
    const bool warEditiert = std::exchange(editiert_, false);
    if (zellText == stand_) return;
    stand_ = zellText;
    // The answer to the user's own typing: text, cursor and selection stay.
    if (warEditiert && hatFokus()) return;
    if (text() == zellText) return;
    textSetzen(zellText);
}

void _Cell::standZeigen() {
    editiert_ = false;
    if (text() != stand_) textSetzen(stand_);
}

void _Cell::textSetzen(const QString& t) {
    setzt_ = true;
    if (zeile_) {
        zeile_->setText(t);
        zeile_->setCursorPosition(int(t.size()));
    } else {
        mehrzeilen_->setPlainText(t);
        mehrzeilen_->moveCursor(QTextCursor::End);
    }
    setzt_ = false;
}

int _Cell::zeilenHoehe() const { return QFontMetrics(editor()->font()).lineSpacing(); }

void _Cell::hoeheAnpassen() {
    int zeilen = 1;
    if (mehrzeilen_) {
        // Lines as laid out at the present width (wrapped lines count).
        int n = 0;
        for (QTextBlock b = mehrzeilen_->document()->begin(); b.isValid(); b = b.next())
            n += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
        zeilen = qBound(1, n, kZelleZeilenMax);
        mehrzeilen_->setVerticalScrollBarPolicy(n > kZelleZeilenMax ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        mehrzeilen_->setFixedHeight(zeilen * zeilenHoehe() + 2);
    }
    const int h = zeilen * zeilenHoehe() + (mehrzeilen_ ? 2 : 0) + 2 * kZelleInnen;
    if (h != height() || minimumHeight() != h) setFixedHeight(h);
}

QSize _Cell::sizeHint() const { return {120, zeilenHoehe() + 2 * kZelleInnen}; }

QSize _Cell::minimumSizeHint() const { return {40, zeilenHoehe() + 2 * kZelleInnen}; }

void _Cell::feldPlatzieren() {
    if (layout()) return;
    QWidget* e = editor();
    const QRect r = rect().marginsRemoved({kZelleInnen, kZelleInnen, kZelleInnen, kZelleInnen});
    // As a box layout places a widget that cannot fill the height: centred.
    const int h = qMin(r.height(), e->maximumHeight());
    e->setGeometry(r.x(), r.y() + (r.height() - h) / 2, r.width(), h);
}

void _Cell::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    feldPlatzieren();
}

void _Cell::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (optionen_.autofocus && !autofocusErledigt_) {
        autofocusErledigt_ = true;
        editor()->setFocus(Qt::OtherFocusReason);
    }
    if (mehrzeilen_) hoeheAnpassen();
}

void _Cell::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) zellPalette(editor());
    QWidget::changeEvent(e);
}

bool _Cell::eventFilter(QObject* o, QEvent* e) {
    if (o == editor()) {
        switch (e->type()) {
        case QEvent::FocusIn:
            update();
            break;
        case QEvent::FocusOut: {
            update();
            // The focus moved elsewhere in the window; a window going to the
            // background or a menu opening keeps the edit open.
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            if (optionen_.beimVerlassen && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
                _uebernehmen();
            break;
        }
        case QEvent::Resize:
            if (mehrzeilen_) hoeheAnpassen();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void _Cell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool fokus = hatFokus();
    const qreal breite = fokus ? 1.5 : 1.0;
    const QRectF r = QRectF(rect()).adjusted(breite / 2, breite / 2, -breite / 2, -breite / 2);
    p.setPen(QPen(fokus ? QColor::fromRgba(0xFF185FA5) : gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), breite));
    p.setBrush(gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A));
    p.drawRoundedRect(r, 6, 6);
}

}  // namespace kulisso
