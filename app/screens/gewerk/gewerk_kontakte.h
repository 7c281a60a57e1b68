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
class QVariantAnimation;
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
// delete button. The row paints its token and its delete button itself (a screenful of
// rows would otherwise hold two widgets each just to draw a letter and an icon) and
// places its cells by hand. The button behaves as a `DeleteButton`: it lights up under
// the pointer, shrinks while pressed, deletes on a release over it, shows its tooltip,
// and is a button of its own for assistive tools.
class KontaktZeile : public QWidget {
    Q_OBJECT
public:
    explicit KontaktZeile(AppState& state, QWidget* parent = nullptr);
    ~KontaktZeile() override;
    // Binds the row to the contact and shows it.
    void zeigen(const Contact& c);
    // The token's glyph and colour as painted, and where.
    QString glyphe() const { return glyphe_; }
    QColor tokenFarbe() const { return tokenFarbe_; }
    QRect tokenRechteck() const;
    // The delete button: where it is painted, its tooltip, whether the pointer is over
    // it, and its action (deletes the contact).
    QRect loeschRechteck() const { return loeschRechteck_; }
    QString loeschTipp() const { return loeschTipp_; }
    bool loeschHover() const { return loeschHover_; }
    void loeschen();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void texte();
    void loeschZustand(bool hover, bool druck);
    void loeschSkalaNach(qreal ziel, int ms);

    AppState& s_;
    QString id_;
    QString glyphe_;
    QColor tokenFarbe_;
    _Cell *rolle_, *name_, *telefon_, *notiz_;
    QRect loeschRechteck_;
    QString loeschTipp_;
    bool loeschHover_ = false;
    bool loeschDruck_ = false;
    qreal loeschSkala_ = 1.0;
    QVariantAnimation* loeschAnimation_ = nullptr;  // made on the first press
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
