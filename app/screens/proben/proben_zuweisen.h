#pragma once
// The dialog that addresses a rehearsal note: one person in charge (a contact or a
// typed name) and any number of roles, including every cast of those roles. Every
// choice is applied at once through the state, which saves, notifies and reports the
// changed note to the live session; there is no confirm step.

#include "views/stand_ansicht.h"

#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QLabel;

namespace kulisso {

class AppState;
class FliessLayout;

// The dialog's content, rebuilt from the note at every change of the state.
class ProbenZuweisung : public StandAnsicht {
    Q_OBJECT
public:
    ProbenZuweisung(AppState& state, const QString& noteId, QWidget* parent = nullptr);
    QLineEdit* suche() const { return suche_; }
    // The search as a match test: an empty query matches everything.
    bool passt(const QString& text) const;
    // Sets the person in charge (trimmed; none for a blank name).
    void person(const std::optional<QString>& name);

signals:
    void fertig();

protected:
    void aufbauen() override;
    void changeEvent(QEvent* e) override;

private:
    void leeren(QLayout* l);
    AppState& state_;
    QString noteId_;
    QList<QString> rollenIds_;    // offered roles, taken when the dialog opened
    QList<QString> kontaktIds_;   // offered contacts, likewise
    QWidget* chips_ = nullptr;
    QLabel* titel_ = nullptr;
    QLineEdit* suche_ = nullptr;
    QPushButton* setzen_ = nullptr;
    QVBoxLayout* rollen_ = nullptr;
    QVBoxLayout* kontakte_ = nullptr;
    QLabel* rollenKopf_ = nullptr;
    QLabel* rollenText_ = nullptr;
    QLabel* kontakteKopf_ = nullptr;
    QPushButton* fertig_ = nullptr;
};

// Opens the dialog over `eltern` for the note; nothing without a current production.
// Returns at once; the dialog deletes itself when closed.
QWidget* zeigeProbenZuweisung(QWidget* eltern, AppState& state, const QString& noteId);

}  // namespace kulisso
