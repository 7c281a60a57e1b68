/*
 * Checks the board elements and the figures derived from them. The first half covers JSON: a
 * filled element and a cost line are written, read back and fed with odd input, which is clamped,
 * filtered, defaulted or refused depending on the key. The second half calls free functions on
 * plain values: cost sums build up from single lines to sheets to a whole board, followed by file
 * sorts, card sizes, font steps and measured lengths. No state is shared between tests; each
 * builds its own elements.
 */
#include "models/tafel.h"

#include "rundreise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The optional fields are set away from their defaults, because a field at its default leaves no
// key behind. The kind is "verbinder", yet posten, seite and form are written as well, so writing
// does not depend on the kind.
TafelElement volleKarte() {
    TafelElement e("audio", "verbinder");
    e.id = "e1";
    e.x = -12.5;
    e.y = 40;
    e.b = 320;
    e.h = 90;
    // The top bit is set, so the colour does not fit a signed 32-bit integer; it has to survive as
    // an unsigned or wider value.
    e.farbe = 0x80112233;
    e.text = "Kabelweg";
    e.datei = "/tmp/plan.pdf";
    e.seite = 3;
    // The second stroke is empty and must come back as an empty list, not disappear.
    e.striche = {{0, 0.5, 1, 0.25}, {}};
    e.staerke = 1.5;
    KostenPosten p;
    p.id = "p1";
    p.text = "Kabel";
    p.menge = 2.5;
    p.einheit = "m";
    p.preis = 3.2;
    p.status = "bestellt";
    p.link = "https://example.org/kabel";
    e.posten = {p};
    e.mitSteuer = true;
    e.gesperrt = true;
    e.bezug = "gb1";
    e.winkel = true;
    e.gestrichelt = true;
    e.spitzen = "beide";
    e.vonSeite = "oben";
    e.nachSeite = "links";
    e.gruppe = "g";
    e.ziel = "cue";
    e.zustaendig = "technik";
    e.von = "a";
    e.nach = "b";
    e.schrift = 22;
    e.form = "podest";
    return e;
}

// Keeps the order in which the object yields its keys, so comparing two lists checks the writing
// order as well as the set of keys.
QStringList schluesselListe(const Json& o) {
    QStringList r;
    for (auto it = o.begin(); it != o.end(); ++it) r << QString::fromStdString(it.key());
    return r;
}

}  // namespace

TEST(TafelElement, RundreiseLeerUndVoll) {
    const TafelElement leer("licht", "notiz");
    rundreise(leer);
    // These eight keys are written even for an untouched element; the longer list below adds the
    // optional ones, with datei appearing under the key "file".
    EXPECT_EQ(schluesselListe(leer.toJson()), QStringList({"id", "gewerk", "art", "x", "y", "b", "h", "farbe"}));

    const TafelElement voll = volleKarte();
    rundreise(voll);
    EXPECT_EQ(schluesselListe(voll.toJson()),
              QStringList({"id", "gewerk", "art", "x", "y", "b", "h", "farbe", "text", "file", "seite", "striche",
                           "staerke", "posten", "mitSteuer", "gesperrt", "bezug", "form", "von", "nach", "zustaendig",
                           "ziel", "gruppe", "winkel", "gestrichelt", "spitzen", "vonSeite", "nachSeite",
                           "schrift"}));
}

TEST(TafelElement, LesenNachRegeln) {
    struct Fall {
        const char* ein;
        const char* aus;  // written back
    };
    // Limits seen here: b is raised from 2 to 8, h lowered from 50000 to 20000, schrift from 500
    // to 400, while x may be negative. A seite of 0 or 1 leaves no key and 2.9 becomes 2; a
    // schrift of -3 is not written either. The unknown kind falls back to "notiz", but an unknown
    // spitzen text stays.
    const Fall faelle[] = {
        // unknown kinds (any type) become a note of "licht" with every default
        {R"({"id":"e","art":"quatsch"})",
         R"({"id":"e","gewerk":"licht","art":"notiz","x":0.0,"y":0.0,"b":200.0,"h":140.0,"farbe":4294104171})"},
        {R"({"id":"e","art":7,"gewerk":null})",
         R"({"id":"e","gewerk":"licht","art":"notiz","x":0.0,"y":0.0,"b":200.0,"h":140.0,"farbe":4294104171})"},
        // clamps and truncation
        {R"({"id":"e","gewerk":"audio","art":"pdf","x":-5,"b":2,"h":50000,"seite":0,"schrift":500,"farbe":4294967295.0})",
         R"({"id":"e","gewerk":"audio","art":"pdf","x":-5.0,"y":0.0,"b":8.0,"h":20000.0,"farbe":4294967295,"schrift":400.0})"},
        {R"({"id":"e","art":"pdf","seite":2.9,"schrift":-3})",
         R"({"id":"e","gewerk":"licht","art":"pdf","x":0.0,"y":0.0,"b":200.0,"h":140.0,"farbe":4294104171,"seite":2})"},
        // strokes filtered twice; an emptied stroke stays
        {R"({"id":"e","art":"zeichnung","striche":[[0,0.5,"x",1],"y",[]]})",
         R"({"id":"e","gewerk":"licht","art":"zeichnung","x":0.0,"y":0.0,"b":200.0,"h":140.0,"farbe":4294104171,"striche":[[0.0,0.5,1.0],[]]})"},
        // flags only by comparison with true; cost lines filtered
        {R"({"id":"e","art":"kosten","gesperrt":"true","winkel":1,"posten":[1,{"id":"p","preis":2}]})",
         R"({"id":"e","gewerk":"licht","art":"kosten","x":0.0,"y":0.0,"b":200.0,"h":140.0,"farbe":4294104171,"posten":[{"id":"p","text":"","menge":1.0,"einheit":"Stk","preis":2.0}]})"},
        // spitzen keeps any text; keys of defaults are not written
        {R"({"id":"e","art":"verbinder","spitzen":"keine","schrift":12,"staerke":3,"seite":1})",
         R"({"id":"e","gewerk":"licht","art":"verbinder","x":0.0,"y":0.0,"b":200.0,"h":140.0,"farbe":4294104171,"spitzen":"keine","schrift":12.0})"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        // Parsing and dumping the expected text evens out spacing but keeps 0.0 apart from 0, so
        // the coordinates must be written as reals.
        EXPECT_EQ(TafelElement::fromJson(Json::parse(f.ein)).toJson().dump(), Json::parse(f.aus).dump());
    }
    // Defaults that are not written can be checked just on the object itself, hence the look at
    // spitzen and staerke here.
    const TafelElement ohneId = TafelElement::fromJson(Json::object());
    EXPECT_TRUE(istUuid4(ohneId.id));
    EXPECT_EQ(ohneId.spitzen, "ende");
    EXPECT_EQ(ohneId.staerke, 3.0);
}

// Null counts as missing for gewerk, but a number there is an error. In a list of cost lines the
// entry 5 is skipped, yet it still counts for the position, so the broken line after it is
// reported as posten[1]. Input that is not an object at all is reported under the type name.
TEST(TafelElement, FalscheTypenScheitern) {
    lesenScheitert<TafelElement>(R"({"gewerk":3})", "gewerk");
    lesenScheitert<TafelElement>(R"({"x":"1"})", "x");
    lesenScheitert<TafelElement>(R"({"striche":"0,0"})", "striche");
    lesenScheitert<TafelElement>(R"({"posten":{}})", "posten");
    // a cost line that is an object but cannot be read makes the element unreadable
    lesenScheitert<TafelElement>(R"({"posten":[5,{"menge":"2"}]})", "posten[1].menge");
    lesenScheitert<TafelElement>(R"([])", "TafelElement");
}

TEST(KostenPosten, RundreiseUndStatus) {
    rundreise(KostenPosten());
    EXPECT_EQ(KostenPosten::fromJson(R"({"id":"p"})"_json).toJson().dump(),
              R"({"id":"p","text":"","menge":1.0,"einheit":"Stk","preis":0.0})");
    // Reading a status does not fail: a word outside the known ones, or a number, gives an empty
    // status, while a menge of the wrong type throws.
    const auto status = [](const char* s) { return KostenPosten::fromJson(Json::parse(s)).status; };
    EXPECT_EQ(status(R"({"status":"geliefert"})"), "geliefert");
    EXPECT_EQ(status(R"({"status":"angefragt"})"), "angefragt");
    EXPECT_EQ(status(R"({"status":"storniert"})"), "");
    EXPECT_EQ(status(R"({"status":3})"), "");
    // Negative amounts pass unchanged, so a line can lower a sum.
    const KostenPosten negativ = KostenPosten::fromJson(R"({"menge":-2,"preis":-0.5})"_json);
    EXPECT_EQ(negativ.menge, -2.0);
    EXPECT_EQ(negativ.preis, -0.5);
    // Amounts no budget holds are clamped on reading: the sums stay numbers.
    const KostenPosten riesig = KostenPosten::fromJson(R"({"menge":1e300,"preis":-1e308})"_json);
    EXPECT_EQ(riesig.menge, kHoechsteMenge);
    EXPECT_EQ(riesig.preis, -kHoechsterBetrag);
    // Without the clamp, 1e300 times -1e308 would overflow to minus infinity and spoil each total
    // it enters.
    EXPECT_TRUE(std::isfinite(kostenSumme({riesig, riesig}, true).brutto));
    lesenScheitert<KostenPosten>(R"({"menge":"2"})", "menge");
    lesenScheitert<KostenPosten>(R"({"link":false})", "link");
}

TEST(Kosten, SummenStandUeberblick) {
    // Leaves the remaining fields at their defaults; an omitted status is empty, which means not
    // yet committed in the sums below.
    const auto posten = [](double menge, double preis, const char* status = "") {
        KostenPosten p;
        p.menge = menge;
        p.preis = preis;
        p.status = status;
        return p;
    };
    // Net is 2 * 10.5 + 1 * 4 = 25, tax is 19 percent of that, 4.75, and gross 29.75. Without tax,
    // gross equals net.
    const QList<KostenPosten> zwei = {posten(2, 10.5), posten(1, 4)};
    const KostenSumme mit = kostenSumme(zwei, true);
    EXPECT_DOUBLE_EQ(mit.netto, 25);
    EXPECT_DOUBLE_EQ(mit.steuer, 4.75);
    EXPECT_DOUBLE_EQ(mit.brutto, 29.75);
    const KostenSumme ohne = kostenSumme(zwei, false);
    EXPECT_EQ(ohne.steuer, 0);
    EXPECT_DOUBLE_EQ(ohne.brutto, 25);
    const KostenSumme nichts = kostenSumme({}, true);
    EXPECT_EQ(nichts.brutto + nichts.netto + nichts.steuer, 0);

    // Ordered and delivered lines are committed: 10 + 1 = 11. The line without a status adds its 5
    // to the total of 16 alone.
    const QList<KostenPosten> drei = {posten(1, 10, "bestellt"), posten(1, 5), posten(1, 1, "geliefert")};
    const KostenStand stand = kostenStand(drei, false);
    EXPECT_DOUBLE_EQ(stand.gebunden, 11);
    EXPECT_DOUBLE_EQ(stand.gesamt, 16);

    TafelElement blatt("licht", "kosten");
    blatt.posten = drei;
    blatt.mitSteuer = true;
    TafelElement notiz("licht", "notiz");
    notiz.posten = drei;  // not a cost sheet: ignored
    // The same sheet is passed twice and counted twice, with tax because its mitSteuer is set: 2 *
    // 11 * 1.19 = 26.18 committed. Counting the note would add another 11.
    const KostenStand ueber = kostenUeberblick({blatt, notiz, blatt});
    EXPECT_DOUBLE_EQ(ueber.gebunden, 2 * 11 * 1.19);
    EXPECT_DOUBLE_EQ(ueber.gesamt, 2 * 16 * 1.19);
    const KostenStand leer = kostenUeberblick({});
    EXPECT_EQ(leer.gebunden + leer.gesamt, 0);
}

TEST(Tafel, DateienKartenSchrift) {
    // Letter case of the extension is ignored and both kinds of path separator occur. A name
    // without an extension, one ending in a dot, and a png all land in "sonstige".
    const std::pair<const char*, DateiSorte> dateien[] = {
        {"/a/b/Plan.XLSX", DateiSorte::tabelle},   {"C:\\Ton\\ton.Mp3", DateiSorte::ton},
        {"archiv.tar.gz", DateiSorte::archiv},     {"LIESMICH", DateiSorte::sonstige},
        {"foto.png", DateiSorte::sonstige},        {"a.b/ohnepunkt", DateiSorte::sonstige},
        {"folien.key", DateiSorte::praesentation}, {"clip.webm", DateiSorte::video},
        {"notiz.md", DateiSorte::text},            {"komisch.", DateiSorte::sonstige},
    };
    for (const auto& [pfad, sorte] : dateien) EXPECT_EQ(dateiSorte(pfad), sorte) << pfad;

    const std::tuple<const char*, double, double> karten[] = {
        {"budget", 660, 420}, {"leihe", 680, 300}, {"table", 520, 280},
        {"checklist", 440, 280}, {"note", 320, 200}, {"photos", 380, 240},
    };
    for (const auto& [typ, b, h] : karten) {
        EXPECT_EQ(modulKartenMass(typ).breite, b) << typ;
        EXPECT_EQ(modulKartenMass(typ).hoehe, h) << typ;
    }

    // With no schrift set, the size follows the kind: 18 for "text", 14 for "notiz". A set schrift
    // wins over both.
    TafelElement t("licht", "text");
    EXPECT_EQ(tafelSchriftGroesse(t), 18);
    t.art = "notiz";
    EXPECT_EQ(tafelSchriftGroesse(t), 14);
    t.schrift = 22;
    EXPECT_EQ(tafelSchriftGroesse(t), 22);

    // Each row is direction, start, result. A size between steps moves to its neighbour: 15 goes
    // up to 16 or down to 14. At or beyond the ends it stays, so 100 up remains 100 and 4 down
    // remains 4. Direction 0 acts like down. 13.995 counts as 14 and goes on to 16; an exact
    // comparison would stop at 14.
    const std::tuple<int, double, double> stufen[] = {
        {1, 14, 16}, {-1, 14, 12}, {1, 15, 16}, {-1, 15, 14}, {1, 96, 96}, {-1, 8, 8},
        {0, 10, 8},  {1, 100, 100}, {-1, 4, 4}, {1, 13.995, 16},
    };
    for (const auto& [richtung, von, nach] : stufen) EXPECT_EQ(naechsteSchriftStufe(richtung, von), nach) << von;
}

TEST(Tafel, Messlinie) {
    TafelElement m("licht", "mass");
    m.b = 300;
    m.h = 400;
    EXPECT_EQ(massLaenge(m), 0);  // no stroke
    m.striche = {{0.5, 0.5}};
    EXPECT_EQ(massLaenge(m), 0);
    // Points are fractions of the box, and the first two of the first stroke count: 300 across and
    // 400 down give 500. The third point and the second stroke change nothing.
    m.striche = {{0, 0, 1, 1, 7, 7}, {0, 0, 0, 0}};
    EXPECT_DOUBLE_EQ(massLaenge(m), 500);
    // Length times scale, rounded to two decimals, with a decimal comma and no trailing zeros: 500
    // * 0.01 gives "5 m", 500 * 0.005 gives "2,5 m". A scale that is zero, negative or absent
    // yields no text at all.
    EXPECT_EQ(massText(m, 0.01), QString("5 m"));
    EXPECT_EQ(massText(m, 0.006912), QString("3,46 m"));  // 3.456 m
    EXPECT_EQ(massText(m, 0.005), QString("2,5 m"));
    EXPECT_EQ(massText(m, 0.0), std::nullopt);
    EXPECT_EQ(massText(m, -1.0), std::nullopt);
    EXPECT_EQ(massText(m, std::nullopt), std::nullopt);
}
