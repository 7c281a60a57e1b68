#pragma once
// `GlyphToken`: a square token with a letter or an icon in a colour, as a widget and
// as a painting for rows that draw their own.

#include "views/stil/icons.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace kulisso {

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

}  // namespace kulisso
