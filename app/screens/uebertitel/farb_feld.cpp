/*
 * Couples a plain-text editor to a controller that holds the coloured runs. Typing goes from the
 * document through textGeaendert into the controller, which carries the runs along and signals
 * back so that zeichneBereiche paints them as extra selections. Values set from outside take the
 * opposite way, with m_setzt raised so that the document's own signals are not taken for typing.
 * bearbeitet is emitted only when the stored form changes through the field or its colouring.
 */
#include "screens/uebertitel/farb_feld.h"

#include <QColor>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace kulisso {

FarbFeld::FarbFeld(const QString& gespeichert, QWidget* parent) : QPlainTextEdit(parent), m_ctrl(gespeichert) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(kDokumentRand);
    // A new document is empty already: setting no text spares laying it out.
    if (!m_ctrl.text().isEmpty()) {
        m_setzt = true;
        setPlainText(m_ctrl.text());
        m_setzt = false;
    }
    connect(this, &QPlainTextEdit::textChanged, this, &FarbFeld::textGeaendert);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &FarbFeld::auswahlGeaendert);
    connect(this, &QPlainTextEdit::selectionChanged, this, &FarbFeld::auswahlGeaendert);
    connect(&m_ctrl, &FarbTextController::geaendert, this, &FarbFeld::zeichneBereiche);
    zeichneBereiche();
}

QSize FarbFeld::sizeHint() const {
    // One text line, the document margin and frame above and below, and two spare pixels: a font
    // height of 16 with a frame of 1 gives 16 + 4 + 2 + 2 = 24.
    const int h = fontMetrics().height() + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 2;
    return {200, h};
}

QSize FarbFeld::minimumSizeHint() const { return {40, sizeHint().height()}; }

void FarbFeld::setGespeichertVonAussen(const QString& gespeichert) {
    if (hasFocus() || gespeichert == m_ctrl.gespeichert()) return;
    m_setzt = true;
    // This signals geaendert at once, while the document may still hold the old text. The runs are
    // therefore drawn again at the end, when both texts agree.
    m_ctrl.setGespeichert(gespeichert);
    if (toPlainText() != m_ctrl.text()) setPlainText(m_ctrl.text());
    m_setzt = false;
    zeichneBereiche();
}

bool FarbFeld::faerbeAuswahl(std::optional<int64_t> farbe) {
    if (!m_ctrl.faerbeAuswahl(farbe)) return false;
    melden();
    return true;
}

void FarbFeld::melden() {
    // Lives until the function ends, so it spans the slots that run directly from the signal.
    const EingabeUebernahme bearbeitung;
    emit bearbeitet(m_ctrl.gespeichert());
}

void FarbFeld::textGeaendert() {
    if (m_setzt) return;
    const QTextCursor c = textCursor();
    FarbWert w{toPlainText(), c.anchor(), c.position()};
    const QString vorher = m_ctrl.gespeichert();
    m_ctrl.setWert(w);
    if (m_ctrl.gespeichert() != vorher) melden();
}

void FarbFeld::auswahlGeaendert() {
    // The cursor can be reported before textChanged. Positions in the new text would then be
    // stored against the old one, so textGeaendert is left to take text and selection together.
    if (m_setzt || toPlainText() != m_ctrl.text()) return;
    const QTextCursor c = textCursor();
    FarbWert w = m_ctrl.wert();
    w.basis = c.anchor();
    w.ausdehnung = c.position();
    m_ctrl.setWert(w);
}

void FarbFeld::zeichneBereiche() {
    QList<QTextEdit::ExtraSelection> auswahl;
    const int laenge = int(toPlainText().size());
    for (const _Bereich& b : m_ctrl.bereiche()) {
        // While the document lags behind the controller, a run can end past the text, where no
        // cursor position exists.
        if (b.bis > laenge) break;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(document());
        s.cursor.setPosition(b.von);
        s.cursor.setPosition(b.bis, QTextCursor::KeepAnchor);
        QColor farbe = QColor::fromRgba(QRgb(b.farbe & 0xFFFFFFFF));
        farbe.setAlphaF(0.42f);
        s.format.setBackground(farbe);
        auswahl.append(s);
    }
    setExtraSelections(auswahl);
}

void FarbFeld::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enter(e->modifiers() & ~Qt::KeypadModifier);
        e->accept();
        return;
    }
    // Undo and redo of the text itself, whatever the platform's key scheme says; the
    // controller finds the runs that belonged to the restored text.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        undo();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        redo();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Backspace && toPlainText().isEmpty()) {
        emit leerZurueck();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void FarbFeld::focusInEvent(QFocusEvent* e) {
    m_lauf.beginnen();
    QPlainTextEdit::focusInEvent(e);
    emit fokusBekommen();
}

void FarbFeld::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // When the whole window is deactivated, its focus widget is still this field, so the typing
    // run goes on. It ends only when the focus moves elsewhere in the window.
    if (window() && window()->focusWidget() == this) return;
    m_lauf.beenden();
}

void FarbFeld::insertFromMimeData(const QMimeData* source) {
    // One line: pasted line breaks become blanks.
    QString t = source->text();
    // The pair goes first, so a CR LF break gives one blank instead of two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(u'\n', u' ');
    t.replace(u'\r', u' ');
    t.replace(QChar(0x2028), u' ');
    t.replace(QChar(0x2029), u' ');
    textCursor().insertText(t);
}

}  // namespace kulisso
