/*
 * Pins the stage plan: what a new plan holds, how plan, layers and elements are written and read,
 * how its size follows from preset, rotation and side ratio, and how a width in metres becomes a
 * scale. A newly made plan and one read from JSON without layers start differently, and separate
 * tests hold both. Key lists are compared in order, so the written layout is fixed along with the
 * values. Unreadable input is checked by the path its error reports.
 */
#include "l10n/app_localizations.h"
#include "models/grundbuehne.h"
#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Sets the optional fields too, so that the written element shows its full list of keys. Values
// differ from the reading defaults, such as layer "l3" instead of "l1", so a dropped field does
// not go unnoticed.
StageElem volleElem() {
    StageElem e;
    e.type = StageElemType::arc;
    e.layerId = QStringLiteral("l3");
    // With the top bit set this is 2148606515, more than a signed 32-bit integer holds.
    e.fillColor = 0x80112233;
    // Zero is a value of its own here and must not come back as the default stroke colour.
    e.strokeColor = 0;
    e.strokeWidth = 2.5;
    e.opacity = 0.25;
    e.noFill = true;
    e.isConnector = true;
    // Different numbers throughout, so two swapped coordinates cannot cancel out.
    e.x = 1, e.y = 2, e.w = 3, e.h = 4, e.cx = 5, e.cy = 6, e.rx = 7, e.ry = 8;
    e.x1 = 9, e.y1 = 10, e.x2 = 11, e.y2 = 12.125;
    e.fontSize = 14;
    // Needs all 17 digits to come back as the same double.
    e.rotation = -1.5707963267948966;
    e.groupId = QStringLiteral("g");
    // A point is a map from key to number, so it may hold keys besides x and y, or none, as the
    // second point in the list does.
    StagePunkt p;
    p.insert(QStringLiteral("x"), 1);
    p.insert(QStringLiteral("y"), 2.5);
    p.insert(QStringLiteral("z"), -3);
    e.pts = QList<StagePunkt>{p, StagePunkt{}};
    e.text = QStringLiteral("Auftritt links");
    e.imageDataUrl = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    e.fontFamily = QStringLiteral("Serif");
    e.preset = QStringLiteral("fluegel");
    return e;
}

}  // namespace

TEST(Grundbuehne, NeuerPlan) {
    const Grundbuehne g;
    EXPECT_EQ(g.stageRotation, 0);
    EXPECT_EQ(g.aspectPreset, "standard");
    EXPECT_EQ(g.meterProPunkt, 0.0);
    EXPECT_EQ(g.layers, deutscheEbenen());
    // Guards the index access below, which needs a second layer.
    ASSERT_EQ(g.layers.size(), 3);
    EXPECT_EQ(g.layers[1], (StageLayer{"l2", "Kulissen", true}));
    EXPECT_TRUE(g.elems.isEmpty());
    EXPECT_FALSE(g.isPortrait());
    EXPECT_DOUBLE_EQ(g.baseW(), 700);
    EXPECT_DOUBLE_EQ(g.baseH(), 420);
    EXPECT_EQ(g.aspectRatio(), 1.6666666666666667);
    // Rotation, preset, scale and side ratio are not written while they hold their defaults;
    // compare the eight keys of the changed plan in the next test.
    EXPECT_EQ(schluessel(g.toJson()), (std::vector<std::string>{"id", "name", "layers", "elems"}));
}

TEST(Grundbuehne, Rundreise) {
    pruefeRundreise(Grundbuehne{});
    pruefeRundreise(StageElem{});
    pruefeRundreise(volleElem());
    Grundbuehne g;
    g.name = QStringLiteral("Große Bühne");
    g.stageRotation = 270;
    g.aspectPreset = QStringLiteral("din");
    g.meterProPunkt = 0.02;
    // Written under the shorter key "seite".
    g.seitenVerhaeltnis = 0.75;
    g.layers.append(StageLayer{QStringLiteral("x"), QStringLiteral("Licht"), false});
    g.elems = {StageElem{}, volleElem()};
    EXPECT_EQ(schluessel(g.toJson()), (std::vector<std::string>{"id", "name", "stageRotation", "aspectPreset",
                                                                "meterProPunkt", "seite", "layers", "elems"}));
    pruefeRundreise(g);
}

// The longer side is always 700 and the other follows from the ratio: "standard" gives 700 x 420.
// Rotations of 90 and 270 swap the sides, and an unknown preset counts as "standard". A side ratio
// other than 0 replaces both preset and rotation: 0.75 gives 525 x 700 even at 90 degrees, where
// turning it would have made it landscape.
TEST(Grundbuehne, Geometrie) {
    // The root of two cut to eight decimals. EXPECT_DOUBLE_EQ allows a difference of just a few
    // last bits, so a more exact constant in the model would fail here.
    const double din = 1.41421356;
    struct Fall {
        const char* preset;
        int64_t rotation;
        double seite;
        // Portrait means strictly taller than wide, so the square case is not portrait.
        bool hoch;
        double breite, hoehe, verhaeltnis;
    };
    const std::vector<Fall> faelle = {
        {"din", 0, 0, false, 700, 700 / din, din},
        {"din", 90, 0, true, 700 / din, 700, 1 / din},
        {"din", 180, 0, false, 700, 700 / din, din},
        {"standard", 270, 0, true, 420, 700, 1 / 1.6666666666666667},
        {"unbekannt", 0, 0, false, 700, 420, 1.6666666666666667},
        {"standard", 90, 0.75, true, 525, 700, 0.75},
        {"din", 0, 2, false, 700, 350, 2},
        {"standard", 90, 1, false, 700, 700, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.preset) + " " + std::to_string(f.rotation) + " " + std::to_string(f.seite));
        Grundbuehne g;
        g.aspectPreset = QString::fromLatin1(f.preset);
        g.stageRotation = f.rotation;
        g.seitenVerhaeltnis = f.seite;
        EXPECT_EQ(g.isPortrait(), f.hoch);
        EXPECT_DOUBLE_EQ(g.baseW(), f.breite);
        EXPECT_DOUBLE_EQ(g.baseH(), f.hoehe);
        EXPECT_DOUBLE_EQ(g.aspectRatio(), f.verhaeltnis);
    }
}

TEST(Grundbuehne, BuehnenbreiteInMetern) {
    Grundbuehne g;
    EXPECT_EQ(g.buehnenBreiteM(), 0.0);
    // 14 metres over a base width of 700 points gives 0.02 metres per point.
    g.setBuehnenBreiteM(14);
    EXPECT_DOUBLE_EQ(g.meterProPunkt, 0.02);
    EXPECT_DOUBLE_EQ(g.buehnenBreiteM(), 14);
    for (double m : {0.0, -3.0}) {
        // Sets a valid scale first: a setter that merely ignored zero or negative widths would
        // leave 0.02 behind and fail.
        g.setBuehnenBreiteM(14);
        g.setBuehnenBreiteM(m);
        EXPECT_EQ(g.meterProPunkt, 0.0);
        EXPECT_EQ(g.buehnenBreiteM(), 0.0);
    }
}

TEST(Grundbuehne, EbenenBeimLesen) {
    // Without "layers" only the stage layer, not all three defaults.
    for (const char* j : {R"({})", R"({"layers":null})"}) {
        const Grundbuehne g = Grundbuehne::fromJson(Json::parse(j));
        // This is also the layer that elements without a layerId fall back to, so they still have
        // one to lie on.
        EXPECT_EQ(g.layers, (QList<StageLayer>{{"l1", "Bühne", true}}));
    }
    // An empty list is taken as given; only a missing or null one brings in the stage layer.
    EXPECT_TRUE(Grundbuehne::fromJson(Json::parse(R"({"layers":[]})")).layers.isEmpty());
    EXPECT_TRUE(StageLayer::fromJson(Json::parse(R"({"name":"A"})")).visible);
    // 36 characters is the length of a UUID with hyphens and without braces.
    EXPECT_EQ(StageLayer::fromJson(Json::parse(R"({"name":"A"})")).id.size(), 36);
    // The names follow the language but the ids do not, so an element's layerId means the same
    // layer in either one.
    EXPECT_EQ(vorgabeEbenen(*lookupAppLocalizations("en")),
              (QList<StageLayer>{{"l1", "Stage", true}, {"l2", "Scenery", true}, {"l3", "Props", true}}));
}

TEST(Grundbuehne, ElementVorgaben) {
    struct Fall {
        const char* json;
        StageElemType typ;
    };
    // An unknown type falls back to rect, and so does one that is not even a string, where other
    // fields of the wrong kind make reading fail.
    for (const Fall& f : std::vector<Fall>{{R"({})", StageElemType::rect},
                                           {R"({"type":"hexagon"})", StageElemType::rect},
                                           {R"({"type":5})", StageElemType::rect},
                                           {R"({"type":"star"})", StageElemType::star},
                                           {R"({"type":"arc"})", StageElemType::arc}}) {
        SCOPED_TRACE(f.json);
        const StageElem e = StageElem::fromJson(Json::parse(f.json));
        EXPECT_EQ(e.type, f.typ);
        EXPECT_EQ(e.layerId, "l1");
    }
    const StageElem e = StageElem::fromJson(Json::parse(R"({"x":3,"pts":[{"x":1,"y":2}]})"));
    EXPECT_EQ(e.fillColor, 0xFFB5D4F4);
    EXPECT_EQ(e.strokeColor, 0xFF185FA5);
    EXPECT_EQ(e.strokeWidth, 1.0);
    EXPECT_EQ(e.opacity, 1.0);
    EXPECT_EQ(e.x, 3.0);
    EXPECT_FALSE(e.y.has_value());
    // The test for a value comes first, since pts is optional, and the assertion keeps at(0)
    // within the list.
    ASSERT_TRUE(e.pts && e.pts->size() == 1);
    EXPECT_EQ(e.pts->at(0).value("x"), 1.0);
    EXPECT_EQ(e.pts->at(0).value("y"), 2.0);

    // None is written as null and read back as none; integers come back as reals.
    const Json j = e.toJson();
    EXPECT_TRUE(j["y"].is_null());
    EXPECT_TRUE(j["x"].is_number_float());
    // Unlike the coordinates, these three are left out when unset instead of being written as
    // null.
    EXPECT_FALSE(j.contains("groupId") || j.contains("fontFamily") || j.contains("preset"));
    EXPECT_EQ(schluessel(volleElem().toJson()),
              (std::vector<std::string>{"id", "type", "layerId", "fillColor", "strokeColor", "strokeWidth", "opacity",
                                        "noFill", "isConnector", "rotation", "groupId", "x", "y", "w", "h", "cx",
                                        "cy", "rx", "ry", "x1", "y1", "x2", "y2", "pts", "text", "fontSize",
                                        "imageDataUrl", "fontFamily", "preset"}));
}

// Paths begin with the type name. A bad field carries the index of its element, but an element
// that is not an object, or a bad point, is reported at its list. Integer fields refuse reals, so
// 90.0 is no rotation and 1.0 no colour, whereas a coordinate accepts an integer. A layer must
// have a name, though a missing id is made up.
TEST(Grundbuehne, UnlesbarePlaene) {
    struct Fall {
        const char* json;
        const char* pfad;
    };
    const std::vector<Fall> faelle = {
        {R"({"elems":[{"pts":[[1,2]]}]})", "Grundbuehne.elems[0].pts"},
        {R"({"elems":[{"pts":[{"x":"1"}]}]})", "Grundbuehne.elems[0].pts"},
        {R"({"elems":[{},{"fillColor":1.0}]})", "Grundbuehne.elems[1].fillColor"},
        {R"({"elems":[{"x":"1"}]})", "Grundbuehne.elems[0].x"},
        {R"({"elems":[{"noFill":0}]})", "Grundbuehne.elems[0].noFill"},
        {R"({"elems":[3]})", "Grundbuehne.elems"},
        {R"({"layers":[{"id":"l1"}]})", "Grundbuehne.layers[0].name"},
        {R"({"layers":[{"name":"A","visible":"ja"}]})", "Grundbuehne.layers[0].visible"},
        {R"({"stageRotation":90.0})", "Grundbuehne.stageRotation"},
        {R"({"seite":"4:3"})", "Grundbuehne.seite"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json);
        // Parsed outside the lambda, so a malformed test text cannot pass for a reading error.
        const Json j = Json::parse(f.json);
        EXPECT_EQ(fehlerPfad([&] { Grundbuehne::fromJson(j); }), f.pfad);
    }
}
