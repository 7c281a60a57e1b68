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
class GlyphToken;
class Hoverable;
class PillButton;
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
