#pragma once
// The collapsible contacts strip under the department header: who is responsible for the
// department in the current production (function, name, phone, note), edited in place,
// added empty or taken over from the house's contacts. Collapsed when made; the strip
// keeps no copy of a contact.

#include "views/stand_ansicht.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace kulisso {

class AppState;
class Hoverable;
class PillButton;
class _Cell;
struct Contact;

// The token colour of a contact id: one of twelve, from a hash of the id that is the
// same in every run (FNV-1a over its UTF-16 units).
QColor kontaktFarbe(const QString& id);
// The token's glyph: the first character of the trimmed name, else of the trimmed role,
// in upper case; "?" when both are blank.
QString kontaktGlyphe(const Contact& c);
// The house contacts offered for the department: empty department or this one, a name
// or role that is not blank, and none of `kontakte` with the same trimmed name and role.
QList<Contact> hausKandidaten(const QList<Contact>& haus, const QString& gewerk, const QList<Contact>& kontakte);

// One contact's row in the strip: token, four cells (role, name, phone, note) and the
// delete button. The row paints its token itself (a screenful of rows would otherwise
// hold a widget each just to draw a letter) and places its children by hand.
class KontaktZeile : public QWidget {
    Q_OBJECT
public:
    explicit KontaktZeile(AppState& state, QWidget* parent = nullptr);
    // Binds the row to the contact and shows it.
    void zeigen(const Contact& c);
    // The token's glyph and colour as painted, and where.
    QString glyphe() const { return glyphe_; }
    QColor tokenFarbe() const { return tokenFarbe_; }
    QRect tokenRechteck() const;

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void texte();

    AppState& s_;
    QString id_;
    QString glyphe_;
    QColor tokenFarbe_;
    _Cell *rolle_, *name_, *telefon_, *notiz_;
    QWidget* loeschen_;
};

class _ContactsStrip : public StandAnsicht {
    Q_OBJECT
public:
    _ContactsStrip(AppState& state, QString gewerk, QColor farbe, QWidget* parent = nullptr);
    ~_ContactsStrip() override;
    // Another department (the strip stays open or closed as it was).
    void setGewerk(const QString& gewerk, const QColor& farbe);
    bool offen() const { return offen_; }
    void umschalten();

protected:
    void aufbauen() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void _houseImportButton(const QList<Contact>& kontakte);
    void hausMenue();

    AppState& s_;
    QString gewerk_;
    QColor farbe_;
    bool offen_ = false;
    class Umsetzung;
    Umsetzung* u_;
};

}  // namespace kulisso
