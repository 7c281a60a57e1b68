#pragma once
// The test card of a surtitle output, for lining up a projector or LED wall: a 100-pixel
// grid over the whole picture, the picture's frame and centre, the text region with its
// diagonals, frame and corner marks, the anchor of the text, the output's name and the
// picture and region sizes. It paints in picture pixels; the caller scales the painter.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QColor;
class QPainter;

namespace kulisso {

class TestbildMaler {
public:
    TestbildMaler(QSizeF groesse, QRectF bereich, QPointF anker, QString name)
        : groesse(groesse), bereich(bereich), anker(anker), name(std::move(name)) {}

    const QSizeF groesse;
    const QRectF bereich;
    const QPointF anker;
    const QString name;

    // Draws the card at `groesse`; the toolkit's size is not used.
    void paint(QPainter& maler, const QSizeF& ignoriert = {}) const;
    bool shouldRepaint(const TestbildMaler& alt) const;

    // The line scale: 1 up to a shorter side of 540 pixels, growing with it above.
    double linienMass() const;

private:
    void schreibe(QPainter& maler, const QString& text, QPointF punkt, double groesse,
                  const std::optional<QColor>& farbe, bool zentriert = false) const;
};

}  // namespace kulisso
