#pragma once
// The building blocks of the settings screen: a section under its header, the card that
// holds a section's controls, the tinted action button, the switch, the drop-down, the
// number field that takes its value on Enter, the committing text field of the target
// cards, and `EinstellungsTeil`, the part of a page that builds its widgets once per
// shape and afterwards only brings their values up to date.

#include "views/felder/zahlen_feld.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace kulisso {

// The accent that marks selection on the whole settings screen.
QColor einstellungsAkzent();

// A part of a settings page. `struktur` names the part's shape (which rows and cards
// there are); while it stays the same a rebuild only runs the value updaters that the
// build registered, so fields keep their focus and typed text. A new shape builds the
// part afresh; the old widgets go later, so a control may change the shape from its
// own handler.
class EinstellungsTeil : public QWidget {
    Q_OBJECT
public:
    using Bauen = std::function<void(EinstellungsTeil& teil, QVBoxLayout* spalte)>;
    EinstellungsTeil(std::function<QString()> struktur, Bauen bauen, QWidget* parent = nullptr);

    void auffrischen();
    // Runs at every refresh after the build, in the order registered.
    void beimAuffrischen(std::function<void()> f) { aktualisierer_.append(std::move(f)); }
    int bauten() const { return bauten_; }

private:
    std::function<QString()> struktur_;
    Bauen bauen_;
    QString letzte_;
    bool gebaut_ = false;
    QWidget* inhalt_ = nullptr;
    QList<std::function<void()>> aktualisierer_;
    int bauten_ = 0;
};

// An icon glyph as a label.
QLabel* iconLabel(Icon icon, const QColor& farbe, int px, QWidget* parent = nullptr);
// A text label with size, weight and colour (an invalid colour follows the palette).
QLabel* textLabel(const QString& text, qreal px, QFont::Weight gewicht = QFont::Normal, const QColor& farbe = {},
                  QWidget* parent = nullptr);

// A card's head row: the icon, the title over its explanation; a control the caller
// adds goes to its end.
QHBoxLayout* kartenKopf(Icon icon, const QColor& farbe, const QString& titel, const QString& text);

// The section header: the icon in the accent on a tinted tile, the title in bold 16 points.
QWidget* abschnittsKopf(const QString& titel, Icon icon);
// Header, 12 points, content, 32 points.
QWidget* einstellungsAbschnitt(const QString& titel, Icon icon, QWidget* inhalt);

// The card a section puts its controls in; `hervorgehoben` draws the border in the
// accent at half opacity, 1.5 points wide.
class EinstellungsKarte : public QFrame {
    Q_OBJECT
public:
    explicit EinstellungsKarte(QWidget* kind = nullptr, bool hervorgehoben = false, QWidget* parent = nullptr);
    QVBoxLayout* spalte() const { return spalte_; }
    bool hervorgehoben() const { return hervorgehoben_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QVBoxLayout* spalte_;
    bool hervorgehoben_;
};

// A compact button with icon and label in one colour on a tint of it (12 %, 18 % while
// hovered) and a border of it (30 %, 60 % while hovered).
class AktionsKnopf : public Hoverable {
    Q_OBJECT
public:
    AktionsKnopf(Icon icon, const QString& label, const QColor& farbe, std::function<void()> tap,
                 QWidget* parent = nullptr);
    QString label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString label_;
    QColor farbe_;
};

// An on/off switch; `farbe` fills its track while on.
class Schalter : public QAbstractButton {
    Q_OBJECT
public:
    explicit Schalter(const QColor& farbe = {}, QWidget* parent = nullptr);
    // Shows `an` without emitting anything.
    void zeigen(bool an);
    QSize sizeHint() const override { return {40, 22}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor farbe_;
};

// A drop-down of (value, label) entries that calls `gewaehlt` with the chosen value; an
// empty value is ignored. `zeigen` selects a value without emitting.
class EinstellungsAuswahl : public QComboBox {
    Q_OBJECT
public:
    using Eintraege = QList<QPair<QString, QString>>;
    EinstellungsAuswahl(const Eintraege& eintraege, std::function<void(const QString&)> gewaehlt,
                        QWidget* parent = nullptr);
    void zeigen(const QString& wert);
    // With no matching entry: nothing selected and `hinweis` as placeholder text.
    void zeigenOderHinweis(const QString& wert, const QString& hinweis);
    void setEintraege(const Eintraege& eintraege);
    // Runs before the list pops up (a fresh device scan).
    void setBeimOeffnen(std::function<void()> f) { beimOeffnen_ = std::move(f); }
    void showPopup() override;

private:
    std::function<void()> beimOeffnen_;
};

// The number field: shows a whole value without decimals and any other at most as
// exactly as it is, in the view's language; takes its text when the edit ends (Enter,
// Tab, leaving the field), read as the language reads numbers, and submits the value it
// was built with when the text is no number. While the user types, a rebuild leaves the
// text alone; once the edit has ended the field shows the stored value.
class ZahlFeld : public ZahlenFeld {
    Q_OBJECT
public:
    ZahlFeld(std::function<void(double)> bestaetigt, QWidget* parent = nullptr);
    void zeigen(double wert);
    QString text(double wert) const;
    // The value of a typed text, else nothing.
    std::optional<double> lesen(const QString& text) const;

private:
    std::function<void(double)> bestaetigt_;
    double wert_ = 0;
};

// A field that passes its text when the edit ends (Enter, Tab, leaving the field) and
// differs from the stored value; while the user types, a rebuild leaves the text alone.
class WertFeld : public StandFeld {
    Q_OBJECT
public:
    explicit WertFeld(std::function<void(const QString&)> uebernehmen, QWidget* parent = nullptr);
    // The stored value, with the caret at its end.
    void zeigen(const QString& wert);
};

// A whole number in 1 to 65535, else nothing.
std::optional<int64_t> portAusText(const QString& text);

// A field that commits its text on Enter and on losing the focus with a changed text.
// It keeps what the user typed while the stored value stays the same; a changed stored
// value replaces the text unless the field has the focus. It never validates.
class ScTextFeld : public QLineEdit {
    Q_OBJECT
public:
    ScTextFeld(const QString& wert, const QString& label, const QString& hinweis, bool numerisch,
               std::function<void(const QString&)> bestaetigt, QWidget* parent = nullptr);
    void setWert(const QString& wert);
    QString wert() const { return wert_; }
    QString label() const { return label_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString wert_;
    QString label_;
    std::function<void(const QString&)> bestaetigt_;
};

// A short message at the foot of the window; with a colour it is filled with it.
void einstellungsMeldung(QWidget* kontext, const QString& text, int ms, std::optional<QColor> farbe = {},
                         const QString& schluessel = {});

// Red and green of messages and marks.
QColor einstellungsRot();
QColor einstellungsGruen();
QColor einstellungsAmber();

}  // namespace kulisso
