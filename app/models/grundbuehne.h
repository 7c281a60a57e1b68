#pragma once
// Stage ground plans: drawings of the stage seen from above.
//
// A plan is a rectangle in plan units (x to the right, y downward, origin top left)
// whose long side is always 700 units; the short side follows from the page ratio.
// `meterProPunkt` scales plan units to metres; 0 means the plan has no scale.
// A production owns its plans; each plan owns its layers and elements.

#include "models/json_lesen.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppLocalizations;

// ---- Layers --------------------------------------------------------------------

// Elements on an existing invisible layer are not drawn; an element whose layer id
// names no layer is drawn. The layer list does not order the drawing.
struct StageLayer {
    QString id;
    QString name;
    bool visible = true;

    static StageLayer fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const StageLayer&) const = default;
};

// "l1" Stage, "l2" Scenery, "l3" Props, named in the language of the given texts.
// Every call returns new layers.
QList<StageLayer> vorgabeEbenen(const AppLocalizations& texte);
// The default layers with their German names.
QList<StageLayer> deutscheEbenen();

// ---- Elements ------------------------------------------------------------------

enum class StageElemType { rect, circle, line, poly, text, image, triangle, star, arrow, arc };

// The name a kind is written as in JSON.
QString stageElemTypeName(StageElemType t);
// The kind of that name, or none.
std::optional<StageElemType> stageElemTypeAusName(const QString& name);

// A corner of a polygon-like element; normally the keys "x" and "y", but every numeric
// key read is kept.
using StagePunkt = OrdMap<double>;

// One drawing element. Fields that do not belong to the element's kind stay none.
struct StageElem {
    // The image element that shows a PDF page as the plan's background.
    static inline const QString pdfGrundId = QStringLiteral("pdf-grund");

    QString id = neueId();
    StageElemType type = StageElemType::rect;
    QString layerId = QStringLiteral("l1");
    int64_t fillColor = 0xFFB5D4F4;    // ARGB
    int64_t strokeColor = 0xFF185FA5;  // ARGB; the text colour of a text element
    double strokeWidth = 1.0;          // plan units
    double opacity = 1.0;              // 0..1, replaces the alpha of every colour
    bool noFill = false;
    bool isConnector = false;  // a line whose ends sit on the nearest edges of other elements
    std::optional<double> x, y;  // top left of rect, image and text
    std::optional<double> w, h;  // size of rect and image
    std::optional<double> cx, cy;  // centre of a circle (an ellipse)
    std::optional<double> rx, ry;  // its radii
    std::optional<double> x1, y1, x2, y2;  // ends of a line
    std::optional<double> fontSize;        // plan units
    double rotation = 0.0;  // radians about the centre of the bounding box
    std::optional<QString> groupId;
    std::optional<QList<StagePunkt>> pts;  // corners of poly, triangle, star, arrow, arc
    std::optional<QString> text;
    std::optional<QString> imageDataUrl;  // "data:image/png;base64,..."
    std::optional<QString> fontFamily;    // none = the default font
    std::optional<QString> preset;        // shape-library key drawn into a rect

    static StageElem fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const StageElem&) const = default;
};

// ---- Plans ---------------------------------------------------------------------

struct Grundbuehne {
    // Page ratios (width / height) of the presets. The DIN ratio is kept at these eight
    // decimals, not the exact square root of 2, so plans measure as they always have.
    static constexpr double standardVerhaeltnis = 1.6666666666666667;
    static constexpr double dinVerhaeltnis = 1.41421356;
    static constexpr double langeSeite = 700.0;

    QString id = neueId();
    QString name;
    int64_t stageRotation = 0;  // 0, 90, 180 or 270 degrees
    QString aspectPreset = QStringLiteral("standard");  // "standard" (5:3) or "din"
    double meterProPunkt = 0.0;      // not above 0 = no scale
    double seitenVerhaeltnis = 0.0;  // explicit width / height; not above 0 = none
    QList<StageLayer> layers = deutscheEbenen();
    QList<StageElem> elems;  // drawing order: the first lies lowest

    bool isPortrait() const;
    // The short side in plan units.
    double _baseShort() const;
    double baseW() const;
    double baseH() const;
    double aspectRatio() const;
    // Stage width in metres; 0 without a scale.
    double buehnenBreiteM() const;
    // Sets the scale so the plan is `m` metres wide; 0 or less removes the scale.
    void setBuehnenBreiteM(double m);

    static Grundbuehne fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Grundbuehne&) const = default;
};

}  // namespace kulisso
