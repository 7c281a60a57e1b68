#include "views/felder/feld_zurueck.h"

#include "providers/geteilt/eingabe_lauf.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace kulisso {

namespace {

// The object whose text an edit in the focus widget `o` changes: the field itself, or the
// line edit of a spin box or of an editable combo box; null for anything else and for a
// read-only field.
QObject* zurueckFeld(QObject* o) {
    if (auto* le = qobject_cast<QLineEdit*>(o)) return le->isReadOnly() ? nullptr : le;
    if (auto* pt = qobject_cast<QPlainTextEdit*>(o)) return pt->isReadOnly() ? nullptr : pt;
    if (auto* te = qobject_cast<QTextEdit*>(o)) return te->isReadOnly() ? nullptr : te;
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(o)) {
        if (sb->isReadOnly()) return nullptr;
        return sb->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (auto* cb = qobject_cast<QComboBox*>(o)) return cb->isEditable() ? cb->lineEdit() : nullptr;
    return nullptr;
}

bool zurueckEinzeilig(const QObject* f) { return qobject_cast<const QLineEdit*>(f) != nullptr; }

QString zurueckText(const QObject* f) {
    if (auto* le = qobject_cast<const QLineEdit*>(f)) return le->text();
    if (auto* pt = qobject_cast<const QPlainTextEdit*>(f)) return pt->toPlainText();
    if (auto* te = qobject_cast<const QTextEdit*>(f)) return te->acceptRichText() ? te->toHtml() : te->toPlainText();
    return {};
}

// One step of the field's own history, so Ctrl+Z brings the typed text back; the field
// reports it as an edit (a field that stores as it is typed stores the old value again).
void zurueckSetzen(QObject* f, const QString& text) {
    if (auto* le = qobject_cast<QLineEdit*>(f)) {
        le->selectAll();
        le->insert(text);
        if (le->text() != text) le->setText(text);  // a validator or mask took only part
        return;
    }
    QTextDocument* dokument = nullptr;
    bool reich = false;
    if (auto* pt = qobject_cast<QPlainTextEdit*>(f)) dokument = pt->document();
    if (auto* te = qobject_cast<QTextEdit*>(f)) {
        dokument = te->document();
        reich = te->acceptRichText();
    }
    if (!dokument) return;
    QTextCursor c(dokument);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    if (reich) c.insertHtml(text);
    else c.insertText(text);
    c.endEditBlock();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(f)) pt->setTextCursor(c);
    if (auto* te = qobject_cast<QTextEdit*>(f)) te->setTextCursor(c);
}

class FeldZurueck : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn: {
            QObject* f = zurueckFeld(o);
            if (!f) break;
            // Back from another window or a popup (a context menu, a completer): the same
            // edit goes on.
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
            if (f == feld_ && (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)) break;
            beginnen(f);
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
            if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && zurueckFeld(o) == feld_)
                feld_ = nullptr;
            break;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // A key the field passes on reaches its parents too; only the delivery to the
            // focus widget counts.
            if (o != QApplication::focusWidget()) break;
            QObject* f = zurueckFeld(o);
            if (!f) break;
            if (f != feld_) beginnen(f);
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
                if (veraltet_) {
                    // Enter committed the last edit and nothing was typed since.
                    beginnen(f);
                } else if (zurueckText(f) != anfang_) {
                    // An edit of the field like a typed key: a field that stores as it is
                    // typed stores the old text as its commit.
                    const EingabeUebernahme bearbeitung;
                    zurueckSetzen(f, anfang_);
                }
                getippt_ = false;
                break;
            }
            // The override asks before a shortcut; only a key delivered to the field edits.
            if (e->type() != QEvent::KeyPress) break;
            if (veraltet_ || !getippt_) {
                anfang_ = zurueckText(f);
                getippt_ = true;
                veraltet_ = false;
            }
            // Enter ends the edit of a single-line field (it commits there): the next key
            // begins a new one from what the field then shows.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && zurueckEinzeilig(f)) veraltet_ = true;
            break;
        }
        default: break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    void beginnen(QObject* f) {
        feld_ = f;
        anfang_ = zurueckText(f);
        getippt_ = false;
        veraltet_ = false;
    }

    QPointer<QObject> feld_;  // the field whose edit is under way
    QString anfang_;          // its text when the edit began
    bool getippt_ = false;    // a key was typed in this edit (the start is taken then)
    bool veraltet_ = false;   // Enter committed: the start is taken again at the next key
};

}  // namespace

void feldZurueckEinrichten() {
    static QPointer<FeldZurueck> filter;
    if (filter || !qApp) return;
    filter = new FeldZurueck(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace kulisso
