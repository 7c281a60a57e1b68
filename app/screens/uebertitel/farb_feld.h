#pragma once
// A one-line field for a surtitle line with coloured pieces. The text document holds
// the plain text; a FarbTextController keeps the runs and they are drawn as extra
// selections, so the document's own undo and redo stay pure text edits.

#include "providers/geteilt/eingabe_lauf.h"
#include "screens/uebertitel/farb_text_controller.h"

#include <QPlainTextEdit>

namespace kulisso {

class FarbFeld : public QPlainTextEdit {
    Q_OBJECT
public:
    // The document's margin around the line.
    static constexpr int kDokumentRand = 2;

    explicit FarbFeld(const QString& gespeichert = {}, QWidget* parent = nullptr);

    FarbTextController& controller() { return m_ctrl; }
    QString gespeichert() const { return m_ctrl.gespeichert(); }
    // Takes a value from outside only while the field has no keyboard focus, so a
    // rebuild never overwrites what the user is typing.
    void setGespeichertVonAussen(const QString& gespeichert);
    bool faerbeAuswahl(std::optional<int64_t> farbe);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Enter or keypad Enter, with the modifiers held; the field inserts no line break.
    void enter(Qt::KeyboardModifiers mods);
    // Backspace in an empty field.
    void leerZurueck();
    // The stored text changed by an edit in the field.
    void bearbeitet(const QString& gespeichert);
    // The field took the keyboard focus.
    void fokusBekommen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void textGeaendert();
    // Reports an edit of the stored text, as an edit of the field being applied.
    void melden();
    void auswahlGeaendert();
    void zeichneBereiche();

    FarbTextController m_ctrl;
    bool m_setzt = false;
    // The typing, from the focus to its leaving the field within the window: what a
    // merge changes under it meets the field's next edit.
    EingabeLauf m_lauf;
};

}  // namespace kulisso
