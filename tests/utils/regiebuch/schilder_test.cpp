// Label plates, short number lists, leader lines, free places and the background order
// of the page-image cache.

#include "utils/regiebuch/regiebuch_plaetze.h"
#include "utils/regiebuch/schild_linie.h"
#include "utils/regiebuch/schilder.h"
#include "utils/regiebuch/seiten_zeichnen.h"

#include <QHash>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

// Small literal inputs go through plain functions that group marks into plates, shorten number
// lists, bend leader lines, find free places, list cues to link and pick the next page. The tests
// compare complete results, order included, so a reordered plate or page fails just like a wrong
// value. The plate test flattens its plates into strings and hands over two lookups, cue by id and
// anchor by id, which read data local to that test. No state passes from one test to another.
struct Plattenfall {
    const char* name;
    QList<std::pair<const char*, const char*>> marken;  // (type, cue id)
    QStringList erwartet;  // per plate: its text, or "=" and the ids of its marks
};

TEST(Schilder, Faelle) {
    QHash<QString, Cue> cues;
    // The id is the key, so a repeated id would replace the earlier cue. That is why l7 and l7b
    // share number 7 but not the id.
    const auto neu = [&](const char* id, const char* num, const char* gewerk, const char* schild = "") {
        cues.insert(id, Cue{.id = id, .num = num, .gewerk = gewerk, .schild = schild});
    };
    neu("l1", "1", "licht");
    neu("l2", "2", "licht");
    neu("l3", "3", "licht");
    neu("l5", "5", "licht");
    neu("l7", "7", "licht");
    neu("l7b", "7", "licht");
    neu("l4", "4", "licht");
    neu("lS", "6", "licht", "Blackout");
    neu("a7", "7", "audio");
    neu("a8", "8", "audio");
    neu("x1", "1", "pyro");
    const CueSuche suche = [&](const QString& id) -> std::optional<Cue> {
        if (!cues.contains(id)) return std::nullopt;
        return cues.value(id);
    };
    // a8 is the one anchor. Both a7 and a8 are audio with neighbouring numbers, so the anchor is
    // what keeps them on separate plates.
    const AnkerTest anker = [](const QString& id) { return id == u"a8"; };
    // First case traced: the light marks 5, 2, 1, 3 are sorted to 1, 2, 3, 5 and become "Q1-3, 5",
    // while the single audio mark keeps a plate without text and comes after light.
    const QList<Plattenfall> faelle = {
        {"vier licht und ein ton", {{"cue", "l5"}, {"cue", "a7"}, {"cue", "l2"}, {"cue", "l1"}, {"cue", "l3"}},
         {"Q1-3, 5", "=a7"}},
        {"zwei sind keine spanne", {{"cue", "l2"}, {"cue", "l1"}}, {"Q1, 2"}},
        {"gleiche nummer", {{"cue", "l7"}, {"cue", "l7b"}}, {"Q7"}},
        {"achtung", {{"warning", "l5"}, {"warning", "l4"}}, {"Achtung Q4, 5"}},
        {"eigener schildtext bricht", {{"cue", "l5"}, {"cue", "lS"}, {"cue", "l7"}}, {"=l5", "=lS", "=l7"}},
        {"anker trennt", {{"cue", "a7"}, {"cue", "a8"}}, {"=a7", "=a8"}},
        {"typfolge und gewerke", {{"cue", "x1"}, {"cue", "a7"}, {"standby", ""}, {"cue", "l1"}, {"scene", ""}},
         {"=scene", "=standby", "=l1", "=a7", "=x1"}},
        {"einzeln", {{"cue", "l1"}}, {"=l1"}},
    };
    for (const Plattenfall& f : faelle) {
        QList<TextbookMarker> marken;
        for (const auto& [typ, cue] : f.marken) {
            TextbookMarker m;
            m.type = typ;
            m.cueId = cue;
            // A mark without a cue takes its type as id, which is how "=standby" and "=scene"
            // arise.
            m.id = QString::fromUtf8(*cue ? cue : typ);
            marken.append(m);
        }
        QStringList hat;
        for (const Schild& s : schilderDerGruppe(marken, suche, anker)) {
            // A plate with a text shows just that text, so l7 and l7b come out as one "Q7".
            if (s.text) {
                hat.append(*s.text);
            } else {
                QStringList i;
                for (const TextbookMarker& m : s.marken) i.append(m.id);
                hat.append(u'=' + i.join(u','));
            }
        }
        EXPECT_EQ(hat, f.erwartet) << f.name;
    }
}

TEST(Schilder, NummernKurz) {
    // Three numbers in a row make a span, two do not. Sorting is by value, so 10 follows 4; " 3"
    // and "3" count once; 1.5 and 7a stand alone.
    const QList<std::pair<QStringList, QString>> faelle = {
        {{"2", "10", "3", "4"}, "2-4, 10"}, {{"1", "1.5", "2"}, "1, 1.5, 2"}, {{"1", "2"}, "1, 2"},
        {{" 3", "3", "1", "2"}, "1-3"},     {{"7a", "8", "9", "10"}, "7a, 8-10"}, {{}, ""},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(nummernKurz(ein), aus) << ein.join(u' ').toStdString();
}

TEST(SchildLinie, GeknicktUndGerade) {
    EXPECT_EQ(schildLinie({0, 10}, {20, 50}, true), (QList<QPointF>{{0, 10}, {10, 10}, {20, 50}}));
    // With a wide gap the bends sit at x 6 and 20; the gap of 20 above leaves a single bend
    // halfway, at 10.
    EXPECT_EQ(schildLinie({0, 10}, {100, 50}, true), (QList<QPointF>{{0, 10}, {6, 10}, {20, 50}, {100, 50}}));
    EXPECT_EQ(schildLinie({0, 10}, {100, 50}, false), (QList<QPointF>{{0, 10}, {50, 10}, {100, 50}}));
    // Starting at -20 with 0.0 as last argument leaves the bends at 6 and 20, so they do not move
    // with the start.
    EXPECT_EQ(schildLinie({-20, 10}, {100, 50}, true, 0.0), (QList<QPointF>{{-20, 10}, {6, 10}, {20, 50}, {100, 50}}));
}

TEST(RegiebuchPlaetze, ZeilenUndBelegung) {
    EXPECT_DOUBLE_EQ(regiebuchZeileY(0), 0.14);
    EXPECT_DOUBLE_EQ(regiebuchZeileY(4), 0.86);
    // Rows lie 0.18 apart, and an index past row 4 stays on the last row.
    EXPECT_DOUBLE_EQ(regiebuchZeileY(9), 0.86);
    const auto m = [](const char* typ, int64_t seite, double y) {
        TextbookMarker t;
        t.type = typ;
        t.page = seite;
        t.y = y;
        return t;
    };
    struct Fall {
        const char* name;
        QList<TextbookMarker> marken;
        std::pair<int64_t, double> erwartet;
    };
    // A mark at 0.22 is 0.08 from the first row and takes it; one at 0.24 is 0.1 away and leaves
    // it free. With both pages full the answer is the last row of the last page, although it is
    // taken.
    const QList<Fall> faelle = {
        {"leer", {}, {3, 0.14}},
        {"0.08 belegt", {m("cue", 3, 0.22)}, {3, 0.32}},
        {"0.1 frei", {m("cue", 3, 0.24)}, {3, 0.14}},
        {"auftritt belegt", {m("auftritt", 3, 0.14)}, {3, 0.32}},
        {"abgang belegt", {m("abgang", 3, 0.14)}, {3, 0.32}},
        {"szene warnung standby frei", {m("scene", 3, 0.14), m("warning", 3, 0.14), m("standby", 3, 0.14)}, {3, 0.14}},
        {"andere seite", {m("cue", 2, 0.14)}, {3, 0.14}},
        {"voll: letzte seite unten",
         {m("cue", 3, 0.14), m("cue", 3, 0.32), m("cue", 3, 0.5), m("cue", 3, 0.68), m("cue", 3, 0.86),
          m("cue", 4, 0.14), m("cue", 4, 0.32), m("cue", 4, 0.5), m("cue", 4, 0.68), m("cue", 4, 0.86)},
         {4, 0.86}},
    };
    for (const Fall& f : faelle) {
        const auto [seite, y] = naechsterPlatz(4, 3, f.marken);
        EXPECT_EQ(seite, f.erwartet.first) << f.name;
        EXPECT_DOUBLE_EQ(y, f.erwartet.second) << f.name;
    }
    EXPECT_EQ(naechsterPlatz(1, 3, {}).first, 3);  // a last page before the first counts as the first
}

TEST(RegiebuchPlaetze, CuesZumVerknuepfen) {
    Production p;
    Scene a, b;
    a.cues = {Cue{.id = "q1", .num = "1", .title = "Morgen"}, Cue{.id = "q2", .num = "2"}};
    b.cues = {Cue{.id = "a5", .num = "5", .gewerk = "audio"}, Cue{.id = "x9", .num = "9", .gewerk = "pyro"}};
    p.scenes = {a, b};
    EXPECT_TRUE(cuesZumVerknuepfen(p).isEmpty());
    const auto m = [](const char* typ, const char* cue) {
        TextbookMarker t;
        t.type = typ;
        t.cueId = cue;
        return t;
    };
    // q2 has just a warning and drops out. The rest follow the order of the scenes, not of the
    // marks.
    p.textbookMarkers = {m("cue", "x9"), m("warning", "q2"), m("cue", "a5"), m("cue", "q1")};
    QStringList texte;
    for (const auto& c : cuesZumVerknuepfen(p)) texte.append(c.text);
    EXPECT_EQ(texte, (QStringList{"Q1 · Morgen", "A5", "Q9"}));
}

TEST(NaechsteSeite, Reihenfolge) {
    // The set is a copy, so inserting stays in here. The loop ends when no page is left, and it
    // moves on because each page returned is marked finished.
    const auto folge = [](int gezeigt, int n, QSet<int> fertig) {
        QList<int> out;
        while (auto s = naechsteSeite(gezeigt, fertig, n)) {
            out.append(*s);
            fertig.insert(*s);
        }
        return out;
    };
    EXPECT_EQ(folge(6, 10, {}), (QList<int>{6, 7, 8, 9, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(folge(6, 10, {7, 2}), (QList<int>{6, 8, 9, 5, 4, 3, 1, 0}));
    // A shown page outside the range is pulled to the nearest end: 15 becomes 9, -3 becomes 0.
    EXPECT_EQ(folge(15, 10, {}), (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(folge(-3, 3, {}), (QList<int>{0, 1, 2}));
    EXPECT_FALSE(naechsteSeite(0, {}, 0).has_value());
}

}  // namespace
}  // namespace kulisso::test
