#pragma once
// The small shared views: `IconKachel` (an icon on a tinted rounded square, used by
// the dialog headers and `EmptyState`), `EmptyState`, `SectionLabel`,
// `ScrollendeLeiste`, `GlyphToken` (with `GlyphToken::gewerk`), `CueDot` and the
// view-only marker `NurAnsehenErlaubt`. None holds data of a production.

#include "views/icons.h"

#include <QColor>
#include <QIcon>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QPainter;

class QLabel;

namespace kulisso {

// The department colour of a department key as a colour; the accent for any other key.
QColor gewerkQFarbe(const QString& gewerk);

// Sets a tooltip only when it changes: every setting sends an event through the widget,
// which views rebuilt on each keystroke would pay for every chip and button.
void tippSetzen(QWidget* w, const QString& text);

// Puts `w`, a widget of limited width (fixed or at most), into a row of its own in the
// column `spalte` (at `index`, or at the end), centred or to the left or right; returns
// the row. Standing in the column itself, a widget whose height follows its width (a
// wrapping label, a card with one) would be given the height its content needs at the
// column's whole width, a line or more short of what it needs at its own.
QHBoxLayout* inEigeneReihe(QBoxLayout* spalte, QWidget* w, Qt::Alignment ausrichtung = Qt::AlignHCenter, int index = -1);

// A dot of diameter `d` in the colour, centred on a transparent square of side `seite`,
// drawn at twice the resolution: the colour mark of a menu entry.
QIcon punktIcon(const QColor& farbe, int seite, qreal d);

// An icon centred on a rounded square filled with a colour.
class IconKachel : public QWidget {
    Q_OBJECT
public:
    IconKachel(Icon icon, int kante, int radius, int iconPx, QWidget* parent = nullptr);
    // Icon in `farbe`, fill in `farbe` at `fuellAnteil`.
    void setFarbe(const QColor& farbe, qreal fuellAnteil);
    void setIcon(Icon icon);
    QColor farbe() const { return farbe_; }
    Icon icon() const { return icon_; }
    QSize sizeHint() const override { return {kante_, kante_}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Icon icon_;
    int kante_, radius_, iconPx_;
    QColor farbe_;
    qreal fuellAnteil_ = 0.15;
};

// The placeholder of an empty list or screen: icon tile, title, optional text and
// optional action view, centred in the free space; scrolls when the space is small.
class EmptyState : public QScrollArea {
    Q_OBJECT
public:
    EmptyState(Icon icon, const QString& titel, const QString& text = {}, QWidget* aktion = nullptr,
               QWidget* parent = nullptr);
    QLabel* titelLabel() const { return titel_; }
    QLabel* textLabel() const { return text_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void farbenSetzen();
    IconKachel* kachel_;
    QLabel* titel_;
    QLabel* text_ = nullptr;
};

// A section heading: leading mark (icon, or a small square), the text in upper case
// on one line with an ellipsis, and an optional trailing view.
class SectionLabel : public QWidget {
    Q_OBJECT
public:
    SectionLabel(const QString& text, std::optional<Icon> icon = std::nullopt,
                 std::optional<QColor> farbe = std::nullopt, QWidget* nachlauf = nullptr,
                 QMargins innen = QMargins(0, 0, 0, 0), QWidget* parent = nullptr);
    QString text() const { return text_; }
    // The text as drawn now (upper case, cut with an ellipsis to the space).
    QString gezeigterText() const;
    QWidget* nachlauf() const { return nachlauf_; }
    QColor labelFarbe() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect textRahmen() const;
    QString text_;
    std::optional<Icon> icon_;
    std::optional<QColor> farbe_;
    QWidget* nachlauf_;
    QMargins innen_;
};

// Lays a row out at least as wide as the space and at its own natural width when that
// is larger; a row wider than the space scrolls sideways.
class ScrollendeLeiste : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollendeLeiste(QWidget* zeile, QWidget* parent = nullptr);
    QWidget* zeile() const { return zeile_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Whether the row is wider than the space, so the bar shows below it.
    bool zuBreit() const;
    // The hint changes when that does.
    void zuBreitNachfuehren();
    QWidget* zeile_;
    mutable bool zuBreitGemeldet_ = false;
};

// A square token with a letter or an icon in a colour.
class GlyphToken : public QWidget {
    Q_OBJECT
public:
    GlyphToken(const QString& text, std::optional<Icon> icon, const QColor& farbe, bool active, int groesse,
               QWidget* parent = nullptr);
    // The token of a department: its letter and colour ("?" on the accent for any other key).
    static GlyphToken* gewerk(const QString& gewerk, int groesse, bool active = false, QWidget* parent = nullptr);

    // The glyph drawn: the icon's character, else the text, else "•".
    QString glyph() const;
    void setText(const QString& text);
    void setFarbe(const QColor& farbe);
    QColor farbe() const { return farbe_; }
    bool aktiv() const { return active_; }
    QSize sizeHint() const override { return {groesse_, groesse_}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    std::optional<Icon> icon_;
    QColor farbe_;
    bool active_;
    int groesse_;
};

// Paints what a `GlyphToken` of `groesse` shows, from the painter's origin: for a row
// that draws its token itself instead of holding a widget for it.
void glyphTokenMalen(QPainter& p, int groesse, const QString& glyph, std::optional<Icon> icon, const QColor& farbe,
                     bool active);

// A filled circle 9 across.
class CueDot : public QWidget {
    Q_OBJECT
public:
    explicit CueDot(const QColor& farbe, QWidget* parent = nullptr);
    QColor farbe() const { return farbe_; }
    QSize sizeHint() const override { return {9, 9}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor farbe_;
};

// Shows its child unchanged and marks it: text fields inside may keep the keyboard
// focus while the production is view-only.
class NurAnsehenErlaubt : public QWidget {
    Q_OBJECT
public:
    explicit NurAnsehenErlaubt(QWidget* kind, QWidget* parent = nullptr);
    QWidget* kind() const { return kind_; }
    // Whether `w` or one of its ancestors is such a marker.
    static bool umfasst(const QWidget* w);

private:
    QWidget* kind_;
};

}  // namespace kulisso
