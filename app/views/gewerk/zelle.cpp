#include "views/gewerk/zelle.h"

#include "utils/zeichnen/rahmen.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <utility>

namespace kulisso {

namespace {
constexpr int kZelleInnen = 8;
constexpr int kZelleZeilenMax = 6;

// For assistive tools, a one-line cell is a text field of its own before it makes its
// field: its text as value, its placeholder as name unless it has one; its focus action
// makes the field.
class ZellZugang : public QAccessibleWidget {
public:
    explicit ZellZugang(_Cell* zelle) : QAccessibleWidget(zelle, QAccessible::EditableText) {}
    QString text(QAccessible::Text t) const override {
        const auto* zelle = static_cast<const _Cell*>(widget());
        if (t == QAccessible::Value) return zelle->text();
        if (t == QAccessible::Name && zelle->accessibleName().isEmpty()) return zelle->platzhalter();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* zellZugang(const QString&, QObject* o) {
    if (auto* zelle = qobject_cast<_Cell*>(o); zelle && !zelle->mehrzeilen() && !zelle->layout()) return new ZellZugang(zelle);
    return nullptr;
}

// The height of the ink of `text` as the field measures it to centre its line: a cell
// that is made again (a list built anew, a tab opened again) shows the same texts, and
// measuring shapes the text a second time beside the layout that draws it. Paint runs
// on the user-interface thread only; the cache starts afresh when it grows past what
// a few screens of cells show.
int tintenHoehe(const QFont& f, const QFontMetrics& fm, const QString& text) {
    static QHash<std::pair<QFont, QString>, int> gemessen;
    std::pair<QFont, QString> schluessel{f, text};
    if (const auto it = gemessen.constFind(schluessel); it != gemessen.constEnd()) return it.value();
    if (gemessen.size() >= 4096) gemessen.clear();
    const int h = fm.boundingRect(text).height();
    gemessen.insert(std::move(schluessel), h);
    return h;
}

// How far a one-line text of `breite` pixels is scrolled in a line of `platz` pixels to
// show its cursor at `cix`, as a line edit scrolls it.
int zellVerschiebung(int cix, int breite, int platz, Qt::Alignment va) {
    if (breite <= platz) {
        if (va & Qt::AlignRight) return breite - platz + 1;
        if (va & Qt::AlignHCenter) return (breite - platz) / 2;
        return 0;
    }
    if (cix >= platz) return cix - platz + 1;
    return cix < 0 ? cix : 0;
}

void zellPalette(QWidget* editor) {
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::PlaceholderText, gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A));
    editor->setPalette(pal);
}
}  // namespace

// What a one-line cell shows while it has no field, laid out as the field lays out its
// text (see `textMalen`).
struct _Cell::Satz {
    QTextLayout zeile;
    int ascent = 0;
    int hoehe = 0;  // the text line's height as the field takes it
};

_Cell::_Cell(const QString& zellText, Melden onChanged, Optionen optionen, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), optionen_(std::move(optionen)), stand_(zellText), beginn_(zellText),
      text_(zellText) {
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

    if (optionen_.mehrzeilig) {
        mehrzeilen_ = new QPlainTextEdit(this);
        mehrzeilen_->setProperty("zelle", true);
        mehrzeilen_->setFrameShape(QFrame::NoFrame);
        mehrzeilen_->setFont(optionen_.textStil.value_or(schrift(13)));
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
        zellPalette(mehrzeilen_);
        mehrzeilen_->installEventFilter(this);
        if (l) l->addWidget(mehrzeilen_, 1);
        setFocusProxy(mehrzeilen_);
    } else if (l) {
        zeile_ = new QLineEdit(zellText, this);
        zeileEinrichten(zeile_);
        setFocusProxy(zeile_);
        l->addWidget(zeile_, 1);
    } else {
        // Painted until the field is needed; the cell takes the focus for it.
        static const bool zugang = (QAccessible::installFactory(zellZugang), true);
        Q_UNUSED(zugang);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::IBeamCursor);
        setAcceptDrops(true);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hoeheAnpassen();
}

_Cell::~_Cell() = default;

void _Cell::zeileEinrichten(QLineEdit* z) {
    // The application's style sheet gives fields padding, a fill and a border; a cell's
    // field has none of them (see `Theme::stilblatt`).
    z->setProperty("zelle", true);
    z->setFrame(false);
    z->setFont(optionen_.textStil.value_or(schrift(13)));
    z->setTextMargins(0, 0, 0, 0);
    z->setPlaceholderText(optionen_.platzhalter);
    z->setAlignment(optionen_.mittig ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Made for the focus, the field puts its cursor where the cell's stood; made for code
    // that asks for it, it shows its text from the start until it is entered.
    const int cursor = cursorAmEnde_ ? int(z->text().size()) : 0;
    const bool fuerFokus = window() && window()->focusWidget() == this;
    z->setCursorPosition(fuerFokus ? cursor : 0);
    if (!fuerFokus && cursor > 0) verlassenBei_ = cursor;
    // textEdited comes from the user only, never from setText.
    connect(z, &QLineEdit::textEdited, this, [this] { getippt(); });
    connect(z, &QLineEdit::returnPressed, this, [this] {
        if (optionen_.beimVerlassen) _uebernehmen();
    });
    // The field draws no frame or fill of its own: the cell paints both around it and
    // any prefix. A frameless field over a transparent base does that without a style
    // sheet of its own, which would be parsed and polished once per cell of every list.
    zellPalette(z);
    z->installEventFilter(this);
}

QLineEdit* _Cell::zeileMachen(Qt::FocusReason grund) {
    if (hatEditor()) return zeile_;
    auto* z = new QLineEdit(text_, this);
    // Right after the cell in the focus chain, so Tab and Shift+Tab go on from the field
    // as they would from the cell.
    QWidget::setTabOrder(this, z);
    zeile_ = z;
    zeileEinrichten(z);
    satz_.reset();
    unsetCursor();
    setAcceptDrops(false);
    feldPlatzieren();
    if (isVisible()) z->show();
    // A cell that has the focus hands it on with its reason (a field reached by Tab
    // selects its text) before the field becomes its proxy, which would move the focus
    // without telling the field.
    if (window()->focusWidget() == this) z->setFocus(grund);
    setFocusProxy(z);
    update();
    return z;
}

// Code that asks for the field gets one: the cell's state stays the same whether it has
// made its field or not, so making it here changes nothing it shows.
QLineEdit* _Cell::zeile() const { return mehrzeilen_ ? nullptr : const_cast<_Cell*>(this)->zeileMachen(); }

QWidget* _Cell::editor() const { return mehrzeilen_ ? static_cast<QWidget*>(mehrzeilen_) : zeile(); }

QString _Cell::text() const {
    if (zeile_) return zeile_->text();
    return mehrzeilen_ ? mehrzeilen_->toPlainText() : text_;
}

bool _Cell::hatFokus() const {
    const QWidget* e = zeile_ ? static_cast<QWidget*>(zeile_) : mehrzeilen_;
    return e && e->window() && e->window()->focusWidget() == e;
}

void _Cell::setPlatzhalter(const QString& platzhalter) {
    if (platzhalter == optionen_.platzhalter) return;
    optionen_.platzhalter = platzhalter;
    satz_.reset();
    if (zeile_) zeile_->setPlaceholderText(platzhalter);
    else if (mehrzeilen_) mehrzeilen_->setPlaceholderText(platzhalter);
    else if (text_.isEmpty()) update();
}

void _Cell::getippt() {
    getipptImLauf_ = true;
    if (optionen_.beimVerlassen) {
        ungemeldet_ = true;
        return;
    }
    editiert_ = true;
    melden(text());
}

void _Cell::melden(const QString& t) {
    if (!onChanged_) return;
    const EingabeUebernahme bearbeitung;
    onChanged_(t);
}

void _Cell::standGenommen() {
    if (hatFokus()) lauf_.standGenommen();
}

void _Cell::_uebernehmen() {
    const QString t = text();
    // Nothing typed since the typing began (or the list last answered it), and another
    // value arrived: it stands, and the cell commits nothing over it.
    if (t == beginn_ && stand_ != beginn_) {
        standZeigen();
        standGenommen();
        return;
    }
    ungemeldet_ = false;
    if (t == stand_) return;
    editiert_ = true;
    melden(t);
}

void _Cell::setZellText(const QString& zellText) {
    const bool warEditiert = std::exchange(editiert_, false);
    if (zellText == stand_) return;
    stand_ = zellText;
    // The answer to the user's own typing: text, cursor and selection stay.
    if (warEditiert && hatFokus()) {
        beginn_ = zellText;
        return;
    }
    // Typed here and not reported yet (commit-on-leave): the typing stays too.
    if (ungemeldet_ && hatFokus()) return;
    // Another computer's value, through a merge, under a typing that typed here: the
    // typing stays, and its next report meets the value (the state keeps it if the two
    // differ).
    if (getipptImLauf_ && hatFokus() && eingabeMergeWirdEingesetzt()) {
        ueberholt_ = true;
        return;
    }
    beginn_ = zellText;
    if (text() == zellText) return;
    textSetzen(zellText);
    standGenommen();
}

void _Cell::standZeigen() {
    editiert_ = false;
    ungemeldet_ = false;
    ueberholt_ = false;
    beginn_ = stand_;
    if (text() != stand_) textSetzen(stand_);
}

void _Cell::textSetzen(const QString& t) {
    setzt_ = true;
    // A value that arrives while the cell is being edited puts the cursor at its end, as
    // a field does; one that arrives while it is not shows the text from its start, so
    // a text longer than the cell is cut at its end, not mid-word at its start.
    const bool amEnde = hatFokus();
    if (zeile_) {
        zeile_->setText(t);
        zeile_->setCursorPosition(amEnde ? int(t.size()) : 0);
        // Entered again, the field puts the cursor at the end of the new text.
        if (!amEnde) verlassenBei_ = int(t.size());
    } else if (mehrzeilen_) {
        mehrzeilen_->setPlainText(t);
        mehrzeilen_->moveCursor(QTextCursor::End);
    } else {
        // Painted, the cell shows the start (see `textMalen`); entered, its field puts
        // the cursor at the end, as a field does with a text set.
        text_ = t;
        cursorAmEnde_ = true;
        satz_.reset();
        update();
    }
    setzt_ = false;
}

QFont _Cell::feldSchrift() const {
    if (const QWidget* e = zeile_ ? static_cast<QWidget*>(zeile_) : mehrzeilen_) return e->font();
    // What the field's font would resolve to.
    return optionen_.textStil.value_or(schrift(13)).resolve(font());
}

int _Cell::zeilenHoehe() const {
    // Asked by every size hint and height change; the font's metrics only change with it.
    if (zeilenHoehe_ < 0) zeilenHoehe_ = QFontMetrics(feldSchrift()).lineSpacing();
    return zeilenHoehe_;
}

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

QRect _Cell::feldRechteck() const {
    const QRect r = rect().marginsRemoved({kZelleInnen, kZelleInnen, kZelleInnen, kZelleInnen});
    // As a box layout places a widget that cannot fill the height: centred.
    const QWidget* e = zeile_ ? static_cast<QWidget*>(zeile_) : mehrzeilen_;
    const int h = qMin(r.height(), e ? e->maximumHeight() : QWIDGETSIZE_MAX);
    return {r.x(), r.y() + (r.height() - h) / 2, r.width(), h};
}

void _Cell::feldPlatzieren() {
    if (layout()) return;
    if (QWidget* e = zeile_ ? static_cast<QWidget*>(zeile_) : mehrzeilen_) e->setGeometry(feldRechteck());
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

void _Cell::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hidden with its window while its field holds the window's focus: the window closes
    // (a cell keeps its edit while its window is in the background, so the close brings
    // no leave). The edit ends there, on the next turn of the event loop: a window being
    // deleted hides its cells too, and a cell deleted with it, whose list may be half
    // gone, reports nothing. A page hidden in a shown window moves the focus, which ends
    // the edit; a window only minimised hides nothing of its own.
    if (!optionen_.beimVerlassen || e->spontaneous() || window()->isVisible() || !hatFokus()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!window()->isVisible() && hatFokus()) _uebernehmen();
        },
        Qt::QueuedConnection);
}

void _Cell::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
        if (QWidget* ed = zeile_ ? static_cast<QWidget*>(zeile_) : mehrzeilen_) zellPalette(ed);
    }
    if (e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange) {
        satz_.reset();
        zeilenHoehe_ = -1;
    }
    QWidget::changeEvent(e);
}

bool _Cell::eventFilter(QObject* o, QEvent* e) {
    if (o && (o == zeile_ || o == mehrzeilen_)) {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (zeile_ && o == zeile_ && verlassenBei_ >= 0) zeile_->setCursorPosition(std::exchange(verlassenBei_, -1));
            // Coming back from another window or a popup, the typing goes on.
            if (!lauf_.laeuft()) {
                lauf_.beginnen();
                getipptImLauf_ = false;
            }
            update();
            break;
        case QEvent::FocusOut: {
            update();
            // The focus moved elsewhere in the window; a window going to the
            // background or a menu opening keeps the edit open.
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason) break;
            if (optionen_.beimVerlassen) _uebernehmen();
            // A typing kept over a merge's value and left without a report: the value
            // the list gave stands.
            if (ueberholt_ && text() != stand_) standZeigen();
            ungemeldet_ = false;
            ueberholt_ = false;
            getipptImLauf_ = false;
            lauf_.beenden();
            // Left, the field shows its text from the start again, as it does before it
            // is edited; the cursor comes back where it was when the field is entered
            // again without a click (a click places it, Tab selects the text).
            if (zeile_ && o == zeile_) {
                verlassenBei_ = zeile_->cursorPosition();
                zeile_->setCursorPosition(0);
            }
            break;
        }
        case QEvent::Resize:
            if (mehrzeilen_) hoeheAnpassen();
            break;
        case QEvent::FontChange:
            zeilenHoehe_ = -1;
            break;
        case QEvent::PaletteChange:
            // The application's style sheet sets a field's palette when it polishes
            // it, with its placeholder in half the text colour; the cell keeps its own.
            zellPalette(static_cast<QWidget*>(o));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void _Cell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor flaeche = gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A);
    if (hatFokus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(0xFF185FA5), 1.5));
        p.setBrush(flaeche);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    } else {
        randKastenMalen(p, rect(), 6, gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), flaeche);
    }
    if (!hatEditor()) textMalen(p);
}

// The text as the field would paint it when it has no focus: a frameless line edit
// without margins, its text line 2 px in from the sides and centred in height as the
// field centres it, the placeholder elided, a text too long for the field shown from its
// start, as the field shows it while it is not being edited.
void _Cell::textMalen(QPainter& p) {
    const QRect feld = feldRechteck();
    if (feld.isEmpty()) return;
    const QFont f = feldSchrift();
    const QFontMetrics fm(f);
    const bool platzhalter = text_.isEmpty();
    if (platzhalter && optionen_.platzhalter.isEmpty()) return;
    const Qt::Alignment ausrichtung = optionen_.mittig ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    if (!satz_) {
        satz_ = std::make_unique<Satz>();
        QString anzeige = text_;
        for (QChar& c : anzeige)
            if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                || c == QChar::ObjectReplacementCharacter)
                c = QChar(0x20);
        satz_->zeile.setFont(f);
        satz_->zeile.setText(anzeige);
        QTextOption o = satz_->zeile.textOption();
        o.setTextDirection(Qt::LayoutDirectionAuto);
        o.setFlags(QTextOption::IncludeTrailingSpaces);
        satz_->zeile.setTextOption(o);
        satz_->zeile.setCacheEnabled(true);
        satz_->zeile.beginLayout();
        const QTextLine z = satz_->zeile.createLine();
        satz_->zeile.endLayout();
        satz_->ascent = qRound(z.ascent());
        satz_->hoehe = qMax(tintenHoehe(f, fm, platzhalter ? optionen_.platzhalter : text_), fm.height());
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(feld.topLeft());
    const QRect r(QPoint(0, 0), feld.size());
    p.setClipRect(r);
    p.setFont(f);
    const int oben = r.y() + (r.height() - satz_->hoehe + 1) / 2;
    const QRect zeile(r.x() + 2, oben, r.width() - 4, satz_->hoehe);
    if (platzhalter) {
        const Qt::LayoutDirection richtung = optionen_.platzhalter.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        p.setPen(gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A));
        p.setLayoutDirection(richtung);
        p.drawText(zeile, int(QStyle::visualAlignment(richtung, ausrichtung)), fm.elidedText(optionen_.platzhalter, Qt::ElideRight, zeile.width()));
        p.restore();
        return;
    }
    const Qt::LayoutDirection richtung = text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment va = QStyle::visualAlignment(richtung, ausrichtung);
    const QTextLine z = satz_->zeile.lineAt(0);
    const int breite = qRound(z.naturalTextWidth()) + 1;
    const int hscroll = malVersatz(breite, zeile.width(), va);
    p.setPen(palette().text().color());
    satz_->zeile.draw(&p, zeile.topLeft() - QPoint(hscroll, satz_->ascent - fm.ascent()), {}, r);
    p.restore();
}

// A cell paints its text only while it is not being edited (the focus makes its field),
// and then shows it from the start, whatever cursor its field will have.
int _Cell::malVersatz(int breite, int platz, Qt::Alignment va) const { return zellVerschiebung(0, breite, platz, va); }

int _Cell::verschoben() const {
    if (hatEditor() || text_.isEmpty() || optionen_.mittig || text_.isRightToLeft()) return 0;
    const QFontMetrics fm(feldSchrift());
    return qMax(0, malVersatz(fm.horizontalAdvance(text_) + 1, feldRechteck().width() - 4, Qt::AlignLeft));
}

void _Cell::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Reached by Tab or a click before the field was made: the field takes over.
    if (!hatEditor()) zeileMachen(e->reason());
}

void _Cell::anFeld(QMouseEvent* e) {
    QLineEdit* z = zeile();
    if (!z) {
        e->ignore();
        return;
    }
    if (e->type() == QEvent::MouseButtonPress && !z->hasFocus()) z->setFocus(Qt::MouseFocusReason);
    QMouseEvent an(e->type(), z->mapFrom(this, e->position()), e->scenePosition(), e->globalPosition(), e->button(),
                   e->buttons(), e->modifiers(), e->pointingDevice());
    QCoreApplication::sendEvent(z, &an);
    e->setAccepted(an.isAccepted());
}

// Before the field exists, a press on the cell reaches the cell: it makes the field and
// hands it the press, and the moves and the release of the same press, so the cursor and
// a dragged selection land where the pointer is.
void _Cell::mousePressEvent(QMouseEvent* e) {
    if (mehrzeilen_ || layout()) return QWidget::mousePressEvent(e);
    feldDruck_ = true;
    anFeld(e);
}

void _Cell::mouseMoveEvent(QMouseEvent* e) {
    if (feldDruck_ && zeile_) anFeld(e);
    else QWidget::mouseMoveEvent(e);
}

void _Cell::mouseReleaseEvent(QMouseEvent* e) {
    if (!std::exchange(feldDruck_, false) || !zeile_) return QWidget::mouseReleaseEvent(e);
    anFeld(e);
}

void _Cell::mouseDoubleClickEvent(QMouseEvent* e) {
    if (mehrzeilen_ || layout()) return QWidget::mouseDoubleClickEvent(e);
    feldDruck_ = true;
    anFeld(e);
}

void _Cell::contextMenuEvent(QContextMenuEvent* e) {
    QLineEdit* z = mehrzeilen_ ? nullptr : zeile();
    if (!z) return QWidget::contextMenuEvent(e);
    if (!z->hasFocus()) z->setFocus(Qt::MouseFocusReason);
    QContextMenuEvent an(e->reason(), z->mapFrom(this, e->pos()), e->globalPos(), e->modifiers());
    QCoreApplication::sendEvent(z, &an);
    e->setAccepted(an.isAccepted());
}

// Text dragged onto a cell without a field: the field is made under the pointer and
// takes the drag from here on.
void _Cell::dragEnterEvent(QDragEnterEvent* e) {
    QLineEdit* z = mehrzeilen_ ? nullptr : zeile();
    if (!z) return QWidget::dragEnterEvent(e);
    QDragEnterEvent an(z->mapFrom(this, e->position()).toPoint(), e->possibleActions(), e->mimeData(), e->buttons(), e->modifiers());
    QCoreApplication::sendEvent(z, &an);
    if (an.isAccepted()) {
        e->setDropAction(an.dropAction());
        e->accept();
    } else {
        e->ignore();
    }
}

}  // namespace kulisso
