// The output settings record: reading with its clamps and defaults, writing all keys in
// order, and the region geometry.

#include "utils/uebertitel/ausgabe_modell.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kulisso;

namespace {

// Parses short JSON texts into an AusgabeKonfig and checks single fields, the JSON written back
// and the rectangles worked out for a given picture size. The helper here stands between text and
// record in nearly all cases; texts that must be refused go straight to fromJson, since the helper
// reports a failure for them. When nothing could be read it goes on with a default record, so
// later checks compare plain values and do not open an empty optional.
AusgabeKonfig lies(const char* text) {
    const auto k = AusgabeKonfig::fromJson(Json::parse(text));
    EXPECT_TRUE(k.has_value()) << text;
    return k.value_or(AusgabeKonfig{});
}

}  // namespace

TEST(AusgabeKonfig, NurIdGibtDieVorgaben) {
    const AusgabeKonfig k = lies(R"({"id":"a"})");
    EXPECT_EQ(k.id, "a");
    EXPECT_EQ(k.bereichBreite, 1920);
    EXPECT_EQ(k.bereichHoehe, 1080);
    EXPECT_EQ(k.bereichBezugBreite, 1920);
    EXPECT_TRUE(k.ganzesBild);
    EXPECT_EQ(k.groesse, 64);
    EXPECT_EQ(k.ueberblendenMs, 250);
    EXPECT_FALSE(k.bildschirmId.has_value());

    // When only the picture size is given, the area and its reference size follow it and do not
    // keep 1920 by 1080.
    const AusgabeKonfig klein = lies(R"({"id":"a","bildBreite":1280,"bildHoehe":720})");
    EXPECT_EQ(klein.bereichBreite, 1280);
    EXPECT_EQ(klein.bereichHoehe, 720);
    EXPECT_EQ(klein.bereichBezugBreite, 1280);
    EXPECT_EQ(klein.bereichBezugHoehe, 720);
}

TEST(AusgabeKonfig, OhneIdUnlesbar) {
    // The id must be a non-empty text. A number as id, an array and null give no record at all,
    // not one with defaults.
    for (const char* text : {R"({"id":""})", R"({"name":"x"})", R"(["id","a"])", R"({"id":5})", "null"})
        EXPECT_FALSE(AusgabeKonfig::fromJson(Json::parse(text)).has_value()) << text;
}

TEST(AusgabeKonfig, KlemmenUndVorgaben) {
    struct Fall {
        const char* json;
        std::function<bool(const AusgabeKonfig&)> pruefe;
    };
    // A number outside its range moves to the nearest limit, while a value of the wrong type is
    // dropped for the default: groesse 1000 becomes 400, but "80" as text gives 64. Colours must
    // be JSON integers, so the same number with ".0" falls back too. Mode names are matched with
    // their case.
    const QList<Fall> faelle = {
        {R"({"id":"a","groesse":1000})", [](const AusgabeKonfig& k) { return k.groesse == 400; }},
        {R"({"id":"a","groesse":"80"})", [](const AusgabeKonfig& k) { return k.groesse == 64; }},
        {R"({"id":"a","bildBreite":1919.5})", [](const AusgabeKonfig& k) { return k.bildBreite == 1920; }},
        {R"({"id":"a","bildBreite":5})", [](const AusgabeKonfig& k) { return k.bildBreite == 16; }},
        {R"({"id":"a","ueberblendenMs":-10})", [](const AusgabeKonfig& k) { return k.ueberblendenMs == 0; }},
        {R"({"id":"a","textfarbe":4294901760.0})", [](const AusgabeKonfig& k) { return k.textfarbe == 0xFFFFFFFF; }},
        {R"({"id":"a","textfarbe":4294901760})", [](const AusgabeKonfig& k) { return k.textfarbe == 0xFFFF0000; }},
        {R"({"id":"a","ganzesBild":null})", [](const AusgabeKonfig& k) { return k.ganzesBild; }},
        {R"({"id":"a","spiegelnWaagerecht":"true"})", [](const AusgabeKonfig& k) { return !k.spiegelnWaagerecht; }},
        {R"({"id":"a","spiegelnWaagerecht":true})", [](const AusgabeKonfig& k) { return k.spiegelnWaagerecht; }},
        {R"({"id":"a","modus":"Fenster"})", [](const AusgabeKonfig& k) { return k.modus == AusgabeModus::vollbild; }},
        {R"({"id":"a","modus":"fenster"})", [](const AusgabeKonfig& k) { return k.modus == AusgabeModus::fenster; }},
        {R"({"id":"a","rollen":"farbe"})", [](const AusgabeKonfig& k) { return k.rollen == RollenAnzeige::farbe; }},
        {R"({"id":"a","helligkeit":0})", [](const AusgabeKonfig& k) { return k.helligkeit == 0.05; }},
        {R"({"id":"a","bildschirmId":""})", [](const AusgabeKonfig& k) { return !k.bildschirmId; }},
        {R"({"id":"a","textBreite":0.5,"ausrichtung":"links","anker":"oben"})",
         [](const AusgabeKonfig& k) { return k.textBreite == 0.9; }},
    };
    for (const Fall& f : faelle) EXPECT_TRUE(f.pruefe(lies(f.json))) << f.json;
}

TEST(AusgabeKonfig, SchreibtAlle44SchluesselInOrdnung) {
    const AusgabeKonfig k = lies(R"({"id":"a","ausrichtung":"links","anker":"oben","textBreite":0.5})");
    const Json j = k.toJson();
    ASSERT_EQ(j.size(), 44u);
    EXPECT_EQ(j.begin().key(), "id");
    // The first and last key show that the order of writing is kept; sorted by name, "anker" would
    // come before "id".
    EXPECT_EQ((--j.end()).key(), "ueberblendenMs");
    // links, oben and 0.5 from the input are not carried through: these three keys come out as
    // mitte, mitte and 0.9.
    EXPECT_EQ(j["ausrichtung"], "mitte");
    EXPECT_EQ(j["anker"], "mitte");
    EXPECT_EQ(j["textBreite"], 0.9);
    EXPECT_TRUE(j["bildschirmId"].is_null());
    // Sizes are written with a decimal point even when whole. Colours have to stay integers,
    // because reading refuses a colour written as a decimal number.
    EXPECT_NE(j.dump().find("\"groesse\":64.0"), std::string::npos);
    EXPECT_EQ(j["textfarbe"], 4294967295LL);
    // Reading back what was written gives the same text.
    EXPECT_EQ(AusgabeKonfig::fromJson(j)->toJson().dump(), j.dump());
    const AusgabeKonfig kopie = k.kopie("b");
    EXPECT_EQ(kopie.id, "b");
    EXPECT_TRUE(kopie.name.isEmpty());
}

TEST(AusgabeKonfig, BereichGeometrie) {
    AusgabeKonfig k = lies(R"({"id":"a","ganzesBild":false,"bereichX":1800,"bereichBreite":400})");
    // 1800 + 400 would pass the right edge, so x moves back to 1920 - 400 = 1520 and the width
    // stays. Only in a picture narrower than the area, here 300, does the width shrink, with x at
    // 0.
    EXPECT_EQ(k.bereichIn({1920, 1080}).x(), 1520);
    EXPECT_EQ(k.bereichIn({1920, 1080}).width(), 400);
    EXPECT_EQ(k.bereichIn({300, 1080}).x(), 0);
    EXPECT_EQ(k.bereichIn({300, 1080}).width(), 300);
    // The band is a fifth of the height: 1080 / 5 = 216, so it starts at 864. For a height of 3, a
    // fifth would be 0.6, and the band is 1 high.
    EXPECT_EQ(BereichVorlage::bandUnten({1920, 1080}), QRectF(QPointF(0, 864), QPointF(1920, 1080)));
    EXPECT_EQ(BereichVorlage::bandUnten({1920, 3}).height(), 1);
    EXPECT_EQ(BereichVorlage::bandOben({1920, 1080}), QRectF(0, 0, 1920, 216));

    k.bereichSetzen(BereichVorlage::bandUnten({1920, 1080}), {1920, 1080});
    // A difference of 0.4 from the reference size still counts as fitting.
    EXPECT_FALSE(k.bereichPasstNichtZu({1920.4, 1080}));
    EXPECT_TRUE(k.bereichPasstNichtZu({1280, 720}));
    // Position and text size shrink by 720 / 1080, so 864 becomes 576, and the new size becomes
    // the reference.
    k.bereichUmrechnen({1280, 720});
    EXPECT_NEAR(k.groesse, 64.0 * 720 / 1080, 1e-9);
    EXPECT_EQ(k.bereichY, 576);
    EXPECT_EQ(k.bereichBezugBreite, 1280);
    AusgabeKonfig klein = lies(R"({"id":"a","groesse":16})");
    klein.bereichUmrechnen({1280, 720});
    // 16 * 720 / 1080 is about 10.7, which lies below the smallest size and is raised to 12.
    EXPECT_EQ(klein.groesse, 12);
    EXPECT_EQ(k.ankerIn(QRectF(0, 0, 100, 50)), QPointF(50, 25));
}
