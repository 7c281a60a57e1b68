#pragma once
// The small input controls of the surtitle editor: an input field with suggestions, the
// inline name editor of a role, and the one-line text and position dialogs. Every field
// takes a value from outside only while it has no keyboard focus.

#include "providers/geteilt/eingabe_lauf.h"
#include "views/text/umbruch_label.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCompleter;
class QStringListModel;

namespace kulisso {

// A one-line input that reports every change; given suggestions, it offers those that
// contain the typed text (ignoring case) in a list below it.
class _EingabeFeld : public QLineEdit {
    Q_OBJECT
public:
    _EingabeFeld(const QString& wert, const QStringList& vorschlaege = {}, QWidget* parent = nullptr);

    void setWert(const QString& wert);
    void setVorschlaege(const QStringList& vorschlaege);
    // What the suggestion list offers for the current text.
    QStringList angeboten() const;
    QCompleter* vervollstaendiger() const { return m_completer; }

    // The entries offered for a text: those whose lower-case form contains the trimmed,
    // lower-cased text and differs from it.
    static QStringList _angebotFuer(const QStringList& vorschlaege, const QString& text);

signals:
    void geaendert(const QString& text);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void angebotAuffrischen();
    // Reports a change, as an edit of the field being applied.
    void melden(const QString& t);

    EingabeLauf m_lauf;
    QStringList m_vorschlaege;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_modell = nullptr;
};

// A role's name, edited where it stands. Leaving the field commits a changed name;
// Escape puts the old name back.
class _InlineName : public QLineEdit {
    Q_OBJECT
public:
    explicit _InlineName(const QString& name, QWidget* parent = nullptr);
    void setName(const QString& name);
    const QString& name() const { return m_name; }

signals:
    void umbenennen(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString m_name;
    EingabeLauf m_lauf;
};

// Asks for one line of text. Closes with the text as typed, or with nothing.
class _TextDialog : public QDialog {
    Q_OBJECT
public:
    _TextDialog(const QString& titel, const QString& text, const QString& abbrechen, const QString& fertig,
                QWidget* parent = nullptr);
    std::optional<QString> ergebnis() const { return m_ergebnis; }
    QLineEdit* feld() const { return m_feld; }

    // Opens the dialog without blocking; `fertig` runs once with the outcome.
    static void frage(QWidget* parent, const QString& titel, const QString& text, const QString& abbrechen,
                      const QString& fertigText, std::function<void(std::optional<QString>)> fertig);

protected:
    QLineEdit* m_feld = nullptr;
    std::optional<QString> m_ergebnis;
    bool m_trimmen = false;
};

// Asks for the position of a title (bar or rehearsal mark). Closes with the trimmed
// text, possibly empty, or with nothing.
class _StelleDialog : public _TextDialog {
    Q_OBJECT
public:
    _StelleDialog(const QString& stelle, bool englisch, QWidget* parent = nullptr);
    static void frage(QWidget* parent, const QString& stelle, bool englisch,
                      std::function<void(std::optional<QString>)> fertig);
};

}  // namespace kulisso
