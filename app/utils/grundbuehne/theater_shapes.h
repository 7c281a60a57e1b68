#pragma once
// The theatre shape library: 31 stock stage objects, their labels in both languages and
// their drawing. A placed shape is a `rect` element whose `preset` holds the key; the
// shape is drawn parametrically into any rectangle (coordinates as fractions of its
// width and height, corner radii as fractions of its shorter side).

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace kulisso {

class AppLocalizations;

struct TheaterShape {
    QString key;    // stored in the element's `preset`
    QString label;  // German name
    QString group;  // German group name
    double width = 0;   // size of a newly inserted shape, plan units
    double height = 0;
};

// The 31 shapes in library order.
const QList<TheaterShape>& theaterShapes();
// The label of a group in the language of `texte`; any other text unchanged.
QString formGruppe(const AppLocalizations& texte, const QString& group);
// The label of a key in the language of `texte`; a key found nowhere is returned as is.
QString formBeschriftung(const AppLocalizations& texte, const QString& key);

// Draws the shape `key` into `rect` and returns true; false, drawing nothing, for a key
// it does not know. `fill` fills the bodies; `stroke` gives colour and width of every
// outline (angles run clockwise on screen, y down).
bool drawTheaterShape(QPainter& p, const QRectF& rect, const QString& key, const QBrush& fill, const QPen& stroke);

// One tile of the library dialog: the shape at its default proportions, centred in
// the area inset by 5, outlined 1.2 wide; a plain filled rectangle for an unknown key.
class TheaterShapePreview {
public:
    TheaterShapePreview(TheaterShape shape, QColor fill, QColor stroke)
        : shape_(std::move(shape)), fill_(fill), stroke_(stroke) {}
    void paint(QPainter& p, QSizeF size) const;
    // False only for the same key and colours.
    bool shouldRepaint(const TheaterShapePreview& old) const;
    // The rectangle the shape is drawn into.
    QRectF formRechteck(QSizeF size) const;

private:
    TheaterShape shape_;
    QColor fill_;
    QColor stroke_;
};

}  // namespace kulisso
