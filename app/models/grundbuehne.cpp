/*
 * Reads and writes stage plans with their layers and elements as JSON, and derives a plan's size
 * in plan units and metres. Grundbuehne::fromJson reads the layers and elements as lists of their
 * own types, and toJson mirrors it. The measures build on each other: isPortrait decides the
 * orientation, _baseShort the short side, baseW and baseH assign the two sides, and the width in
 * metres scales baseW. An explicit page ratio takes precedence over preset and rotation throughout
 * this chain. Elements refer to layers by id, so the ids of the default layers matter to stored
 * plans.
 */
#include "models/grundbuehne.h"

#include "l10n/app_localizations.h"

#include <array>

namespace kulisso {

// ---- Layers --------------------------------------------------------------------

QList<StageLayer> vorgabeEbenen(const AppLocalizations& texte) {
    // Only the names depend on the language. The ids stay fixed because new elements, and elements
    // read without a layer id, point to "l1".
    return {
        {QStringLiteral("l1"), texte.waehle(QStringLiteral("Bühne"), QStringLiteral("Stage")), true},
        {QStringLiteral("l2"), texte.waehle(QStringLiteral("Kulissen"), QStringLiteral("Scenery")), true},
        {QStringLiteral("l3"), texte.waehle(QStringLiteral("Requisiten"), QStringLiteral("Props")), true},
    };
}

// A default-constructed Grundbuehne calls this for its layers, including the one fromJson starts
// from.
QList<StageLayer> deutscheEbenen() { return vorgabeEbenen(*lookupAppLocalizations(QStringLiteral("de"))); }

StageLayer StageLayer::fromJson(const Json& j) {
    const JsonLeser l(j, "StageLayer");
    StageLayer s;
    s.id = l.id();
    s.name = l.textPflicht("name");
    s.visible = l.boolean("visible", true);
    return s;
}

Json StageLayer::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["name"] = jText(name);
    o["visible"] = visible;
    return o;
}

// ---- Elements ------------------------------------------------------------------

namespace {

// The order must follow StageElemType, because the position is the enum value: "triangle" stands
// at 6, as in the enum. A new kind needs its name at the same place and a larger array size.
constexpr std::array<const char*, 10> elemTypNamen = {"rect",  "circle",   "line", "poly",  "text",
                                                      "image", "triangle", "star", "arrow", "arc"};

// None becomes a JSON null, so the key is still written.
Json realOderNull(const std::optional<double>& v) { return v ? Json(*v) : Json(); }
// Keeps a missing list apart from an empty one: no list gives none, written back as null, while []
// gives an empty list, written back as [].
std::optional<QList<StagePunkt>> punkteLesen(const JsonLeser& l) {
    const Json* a = l.arrayOderNull("pts");
    if (!a) return std::nullopt;
    QList<StagePunkt> r;
    r.reserve(qsizetype(a->size()));
    for (size_t i = 0; i < a->size(); ++i) {
        const Json& p = (*a)[i];
        const std::string stelle = "Punkt " + std::to_string(i);
        if (!p.is_object()) l.fehler("pts", stelle + ": Objekt erwartet, " + jsonTypName(p).toStdString() + " gefunden");
        StagePunkt punkt;
        for (auto it = p.begin(); it != p.end(); ++it) {
            // Checked before get<double>, so the message can name the point, counted from 0, and
            // the key. The conversion below relies on fehler not returning.
            if (!it.value().is_number())
                l.fehler("pts", stelle + ", \"" + it.key() + "\": Zahl erwartet, " +
                                    jsonTypName(it.value()).toStdString() + " gefunden");
            punkt.insert(QString::fromStdString(it.key()), it.value().get<double>());
        }
        r.append(std::move(punkt));
    }
    return r;
}

Json punkteJson(const QList<StagePunkt>& pts) {
    Json a = Json::array();
    for (const StagePunkt& p : pts) {
        Json o = Json::object();
        for (const auto& [k, v] : p) o[k.toStdString()] = v;
        a.push_back(std::move(o));
    }
    return a;
}

}  // namespace

QString stageElemTypeName(StageElemType t) { return QString::fromLatin1(elemTypNamen[size_t(t)]); }

std::optional<StageElemType> stageElemTypeAusName(const QString& name) {
    // The inverse of stageElemTypeName. The match is exact, so "Rect" gives none; fromJson then
    // falls back to a rectangle.
    for (size_t i = 0; i < elemTypNamen.size(); ++i)
        if (name == QLatin1String(elemTypNamen[i])) return StageElemType(i);
    return std::nullopt;
}

StageElem StageElem::fromJson(const Json& j) {
    const JsonLeser l(j, "StageElem");
    StageElem e;
    e.id = l.id();
    // An unknown kind (or none, or a value of another type) is drawn as a rectangle.
    e.type = stageElemTypeAusName(l.textGetestet("type")).value_or(StageElemType::rect);
    e.layerId = l.text("layerId", QStringLiteral("l1"));
    e.fillColor = l.integer("fillColor", 0xFFB5D4F4);
    e.strokeColor = l.integer("strokeColor", 0xFF185FA5);
    e.strokeWidth = l.real("strokeWidth", 1.0);
    e.opacity = l.real("opacity", 1.0);
    e.noFill = l.boolean("noFill");
    e.isConnector = l.boolean("isConnector");
    e.x = l.realOderNull("x");
    e.y = l.realOderNull("y");
    e.w = l.realOderNull("w");
    e.h = l.realOderNull("h");
    e.cx = l.realOderNull("cx");
    e.cy = l.realOderNull("cy");
    e.rx = l.realOderNull("rx");
    e.ry = l.realOderNull("ry");
    e.x1 = l.realOderNull("x1");
    e.y1 = l.realOderNull("y1");
    e.x2 = l.realOderNull("x2");
    e.y2 = l.realOderNull("y2");
    e.fontSize = l.realOderNull("fontSize");
    e.rotation = l.real("rotation", 0.0);
    e.groupId = l.textOderNull("groupId");
    e.pts = punkteLesen(l);
    e.text = l.textOderNull("text");
    e.imageDataUrl = l.textOderNull("imageDataUrl");
    e.fontFamily = l.textOderNull("fontFamily");
    e.preset = l.textOderNull("preset");
    return e;
}

Json StageElem::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["type"] = jText(stageElemTypeName(type));
    o["layerId"] = jText(layerId);
    o["fillColor"] = fillColor;
    o["strokeColor"] = strokeColor;
    o["strokeWidth"] = strokeWidth;
    o["opacity"] = opacity;
    o["noFill"] = noFill;
    o["isConnector"] = isConnector;
    o["rotation"] = rotation;
    // groupId, fontFamily and preset are left out when none, unlike the coordinates, pts, text,
    // fontSize and imageDataUrl, which are written as null.
    if (groupId) o["groupId"] = jText(*groupId);
    o["x"] = realOderNull(x);
    o["y"] = realOderNull(y);
    o["w"] = realOderNull(w);
    o["h"] = realOderNull(h);
    o["cx"] = realOderNull(cx);
    o["cy"] = realOderNull(cy);
    o["rx"] = realOderNull(rx);
    o["ry"] = realOderNull(ry);
    o["x1"] = realOderNull(x1);
    o["y1"] = realOderNull(y1);
    o["x2"] = realOderNull(x2);
    o["y2"] = realOderNull(y2);
    o["pts"] = pts ? punkteJson(*pts) : Json();
    o["text"] = jTextOderNull(text);
    o["fontSize"] = realOderNull(fontSize);
    o["imageDataUrl"] = jTextOderNull(imageDataUrl);
    if (fontFamily) o["fontFamily"] = jText(*fontFamily);
    if (preset) o["preset"] = jText(*preset);
    return o;
}

// ---- Plans ---------------------------------------------------------------------

namespace {
// Compares the value as it stands, without reducing it to one turn: -90 does not count as 270.
bool quer(int64_t rotation) { return rotation == 90 || rotation == 270; }
}  // namespace

bool Grundbuehne::isPortrait() const {
    // With an explicit ratio the rotation has no say. A square page, ratio 1, counts as landscape.
    if (seitenVerhaeltnis > 0) return seitenVerhaeltnis < 1;
    return quer(stageRotation);
}

double Grundbuehne::_baseShort() const {
    const double r = seitenVerhaeltnis;
    // The long side stays 700 either way: a ratio of 0.5 gives 700 * 0.5 = 350, a ratio of 2 gives
    // 700 / 2 = 350.
    if (r > 0) return r < 1 ? langeSeite * r : langeSeite / r;
    // Any preset other than "din" is measured as the standard one, giving 700 / 1.666... = 420;
    // "din" gives about 495.
    return aspectPreset == QLatin1String("din") ? langeSeite / dinVerhaeltnis : langeSeite / standardVerhaeltnis;
}

double Grundbuehne::baseW() const { return isPortrait() ? _baseShort() : langeSeite; }

double Grundbuehne::baseH() const { return isPortrait() ? langeSeite : _baseShort(); }

double Grundbuehne::aspectRatio() const {
    if (seitenVerhaeltnis > 0) return seitenVerhaeltnis;
    const double v = aspectPreset == QLatin1String("din") ? dinVerhaeltnis : standardVerhaeltnis;
    // Agrees with baseW / baseH: a standard plan turned by 90 degrees has 1 / 1.666... = 0.6,
    // which is 420 / 700.
    return quer(stageRotation) ? 1.0 / v : v;
}

double Grundbuehne::buehnenBreiteM() const { return meterProPunkt > 0 ? meterProPunkt * baseW() : 0.0; }

// Uses baseW as it is now, so rotation, preset and ratio should be set first. 14 m on a landscape
// plan stores 14 / 700 = 0.02; turning the plan afterwards keeps 0.02 and makes the width 420 *
// 0.02 = 8.4 m.
void Grundbuehne::setBuehnenBreiteM(double m) { meterProPunkt = m > 0 ? m / baseW() : 0.0; }

Grundbuehne Grundbuehne::fromJson(const Json& j) {
    const JsonLeser l(j, "Grundbuehne");
    Grundbuehne g;
    g.id = l.id();
    g.name = l.text("name");
    g.stageRotation = l.integer("stageRotation");
    g.aspectPreset = l.text("aspectPreset", QStringLiteral("standard"));
    g.meterProPunkt = l.real("meterProPunkt");
    // The JSON key is "seite", not the field's name; toJson uses the same key.
    g.seitenVerhaeltnis = l.real("seite");
    // A plan stored without layers had only the stage layer; it does not gain the
    // other two default layers on reading.
    if (l.hat("layers")) g.layers = l.liste<StageLayer>("layers");
    else g.layers = {deutscheEbenen().first()};
    g.elems = l.liste<StageElem>("elems");
    return g;
}

Json Grundbuehne::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["name"] = jText(name);
    if (stageRotation != 0) o["stageRotation"] = stageRotation;
    if (aspectPreset != QLatin1String("standard")) o["aspectPreset"] = jText(aspectPreset);
    // A scale or ratio not above 0 means none, so negative values are left out just like 0.
    if (meterProPunkt > 0) o["meterProPunkt"] = meterProPunkt;
    if (seitenVerhaeltnis > 0) o["seite"] = seitenVerhaeltnis;
    // Written even when empty: fromJson gives a plan without this key the stage layer, so leaving
    // the key out would add a layer to a plan that has none.
    o["layers"] = jListe(layers);
    o["elems"] = jListe(elems);
    return o;
}

}  // namespace kulisso
