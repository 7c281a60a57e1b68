#pragma once
// The picture behind the bar plan: stage area, hatched side strips with the wings,
// centre line, proscenium line with its ruler, the real bars, the selected bar, the
// dimension line to the selected part and the drop marker of a dragged part. Geometry
// only: names, label boxes, captions and controls are laid over it by the views. Paints
// into any QPainter device in drawing units.

#include "models/production.h"
#include "utils/licht/zugplan.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace kulisso {

class _ZugplanMaler {
public:
    struct Massband {
        std::optional<double> meter;  // offset of the selected part
        double y = 0;                 // its bar's row line
    };
    struct Ablage {
        double x = 0, y = 0;
        QColor farbe;
    };

    // The production must outlive the painter; the views make one per paint.
    const Production& produktion;
    ZugplanMasse masse;
    QList<const Zug*> zuege;  // row i is zuege[i]
    double schritt;           // ruler step in metres
    std::optional<QString> gewaehlt;
    std::optional<Massband> massband;
    std::optional<Ablage> ablage;
    QColor hintergrund;
    QColor linie;
    QColor schraffur;
    QColor akzent = QColor(0xE9, 0xB9, 0x49);
    // The part to be painted (a view repaints a slice of a tall drawing); none: all of it.
    // What lies outside is left out, what reaches into it is painted whole, as it was.
    std::optional<QRectF> sicht;

    // The colours of the views in the dark and the light theme.
    static QColor hintergrundFuer(bool dunkel) { return dunkel ? QColor(0x242424) : QColor(0xFFFFFF); }
    static QColor linieFuer(bool dunkel) { return dunkel ? QColor(0x5F5E5A) : QColor(0x8E8D88); }
    static QColor schraffurFuer(bool dunkel) { return dunkel ? QColor(0x3A3A38) : QColor(0xD8D5CF); }

    void paint(QPainter& p, const QSizeF& groesse) const;
    // Always: the picture follows every rebuild of its view.
    bool shouldRepaint(const _ZugplanMaler&) const { return true; }
};

}  // namespace kulisso
