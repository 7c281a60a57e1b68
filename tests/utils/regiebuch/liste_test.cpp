// Rows of the prompt book as a list and of the call list, and the call order of a page.

#include "utils/regiebuch/ansage_reihenfolge.h"
#include "utils/regiebuch/marken_gruppen.h"
#include "utils/regiebuch/regiebuch_liste.h"

#include <gtest/gtest.h>

#include <functional>

namespace kulisso::test {
namespace {

// Builds one mark. Page -1 puts it on the list, where y serves as the order key; pages count from
// 0, and there x and y are the position on the page. Leaving out cue or link gives empty ids, so
// such a mark names no cue.
TextbookMarker marke(const char* id, const char* typ, int64_t seite, double x, double y, const char* cue = "",
                     const char* link = "") {
    TextbookMarker m;
    m.id = QString::fromUtf8(id);
    m.type = QString::fromUtf8(typ);
    m.page = seite;
    m.x = x;
    m.y = y;
    m.cueId = QString::fromUtf8(cue);
    m.linkCueId = QString::fromUtf8(link);
    return m;
}

// Two scenes with four cues. q1 and a1 both carry the number 1, so only the id tells them apart.
// Each call returns a fresh value that a test may edit freely.
Production produktion() {
    Production p;
    Scene a{.id = "s1", .title = "Eins"};
    a.cues = {Cue{.id = "q1", .num = "1"}, Cue{.id = "q2", .num = "2"}, Cue{.id = "a1", .num = "1", .gewerk = "audio"}};
    Scene b{.id = "s2", .title = "Zwei"};
    b.cues = {Cue{.id = "q3", .num = "3"}};
    p.scenes = {a, b};
    return p;
}

// Keeps the order of the marks, so a comparison checks the sequence as well as the content.
QStringList ids(const QList<TextbookMarker>& marken) {
    QStringList out;
    for (const TextbookMarker& m : marken) out.append(m.id);
    return out;
}

// One string per row with its cue ids joined by a plus sign: "q1+a1" is a single row of two linked
// cues, while two strings would be two rows. One comparison thus checks both grouping and order.
QStringList zeilenCues(const QList<ListenZeile>& zeilen) {
    QStringList out;
    for (const ListenZeile& z : zeilen) {
        QStringList c;
        for (const Cue& q : z.cues) c.append(q.id);
        out.append(c.join(u'+'));
    }
    return out;
}

TEST(RegiebuchListe, OhneMarkenLeer) {
    Production p = produktion();
    EXPECT_TRUE(regiebuchListe(p).isEmpty());
    EXPECT_TRUE(ansageZeilen(p).isEmpty());
    // Naming a script PDF switches the call list to the marks on pages; with no marks it is empty
    // too.
    p.textbookPdfFile = "x.pdf";
    EXPECT_TRUE(ansageZeilen(p).isEmpty());
}

TEST(RegiebuchListe, ZeilenNachReiheUndId) {
    Production p = produktion();
    // The link is entered on both cues, and their marks share the order key 1, so q1 and a1 come
    // out as one row.
    p.scenes[0].cues[0].linkedCueIds = {"a1"};
    p.scenes[0].cues[2].linkedCueIds = {"q1"};
    p.textbookMarkers = {marke("m3", "cue", -1, 0, 2, "q3"), marke("m1", "cue", -1, 0, 1, "q1"),
                         marke("ma", "cue", -1, 0, 1, "a1"), marke("mb", "cue", -1, 0, 0.5, "q2"),
                         marke("mz", "cue", -1, 0, 0.5, "weg"),   // deleted cue: no row, stays stored
                         marke("mp", "cue", 2, 0.5, 0.5, "q3")};  // on a page: not in the list
    p.textbookMarkers[1].notiz = "  eins ";
    p.textbookMarkers[2].notiz = "zwei";
    const auto zeilen = regiebuchListe(p);
    // The keys are 0.5 for q2, 1 for the linked pair and 2 for q3, whatever the order in which the
    // marks are stored.
    EXPECT_EQ(zeilenCues(zeilen), (QStringList{"q2", "q1+a1", "q3"}));
    EXPECT_EQ(zeilen[1].reihe(), 1.0);
    // Notes of a joined row are trimmed and strung together in the order of its marks.
    EXPECT_EQ(zeilen[1].notiz(), u"eins · zwei");
    EXPECT_TRUE(zeilen[1].enthaelt("a1"));
    EXPECT_EQ(zeilen[1].szene.id, u"s1");
    EXPECT_EQ(zeilen[2].szene.title, u"Zwei");
    EXPECT_EQ(p.textbookMarkers.size(), 6);
    // Without a script PDF the call list is the list; pages never reach it.
    EXPECT_EQ(zeilenCues(ansageZeilen(p)), zeilenCues(zeilen));

    // Equal order keys: by the id of each row's first mark.
    Production q = produktion();
    // Both keys are 1, so "aa" comes before "zz" and q2 leads, although q1 is stored first and
    // stands earlier in the scene.
    q.textbookMarkers = {marke("zz", "cue", -1, 0, 1, "q1"), marke("aa", "cue", -1, 0, 1, "q2")};
    EXPECT_EQ(zeilenCues(regiebuchListe(q)), (QStringList{"q2", "q1"}));
}

// Rows kept from the last call serve only while the production holds that very data:
// after each edit in place the rows are those of a copy that shares nothing with it.
TEST(RegiebuchListe, NachJederAenderungWieFrischAbgeleitet) {
    Production p = produktion();
    p.textbookMarkers = {marke("m1", "cue", -1, 0, 2, "q1"), marke("m2", "cue", -1, 0, 1, "q2"),
                         marke("m3", "cue", -1, 0, 3, "q3")};
    // Flattens what a row copies from the production (ids, titles, numbers, order keys, notes), so
    // a stale value in one of these fields shows up as a difference.
    const auto beschreibung = [](const QList<ListenZeile>& zeilen) {
        QStringList out;
        for (const ListenZeile& z : zeilen) {
            QStringList teile{ids(z.markers).join(u','), z.szene.id, z.szene.title};
            for (const Cue& c : z.cues) teile << c.id + u':' + c.title + u':' + c.num;
            for (const TextbookMarker& m : z.markers) teile << QString::number(m.y) + u':' + m.notiz;
            out.append(teile.join(u'|'));
        }
        return out;
    };
    // The round trip through JSON builds new containers; a plain copy would share Qt's implicitly
    // shared data with p.
    const auto frisch = [&] { return beschreibung(regiebuchListe(Production::fromJson(p.toJson()))); };
    struct Fall {
        const char* was;
        std::function<void()> aendern;
    };
    // The edits run in this order on the same p and add up, so their indices depend on the earlier
    // ones. The first changes nothing and only gets rows derived, so that the next edit meets rows
    // already asked for. Moving the scenes comes last because it swaps what the scene indices
    // mean.
    const Fall faelle[] = {
        {"nichts", [] {}},
        {"Cue-Titel", [&] { p.scenes[0].cues[1].title = "Blitz"; }},
        {"Cue-Nummer", [&] { p.scenes[1].cues[0].num = "3.5"; }},
        {"Szenentitel", [&] { p.scenes[0].title = "Anfang"; }},
        {"Notiz", [&] { p.textbookMarkers[0].notiz = "Stichwort"; }},
        {"Reihe", [&] { p.textbookMarkers[2].y = 0; }},
        {"Verknüpft",
         [&] {
             p.scenes[0].cues[0].linkedCueIds = {"q2"};
             p.scenes[0].cues[1].linkedCueIds = {"q1"};
         }},
        {"Marke dazu", [&] { p.textbookMarkers.append(marke("m4", "cue", -1, 0, 9, "a1")); }},
        {"Cue gelöscht", [&] { p.scenes[1].cues.clear(); }},
        {"Szene verschoben", [&] { p.scenes.move(0, 1); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        EXPECT_EQ(beschreibung(regiebuchListe(p)), frisch());
        // Asked again, and for a copy of the production (it shares the data).
        const Production kopie = p;
        // The copy ends with each pass, so it does not itself make the next edit detach the data.
        EXPECT_EQ(beschreibung(regiebuchListe(kopie)), frisch());
    }
}

TEST(RegiebuchListe, AnsageZeilenMitPdf) {
    Production p = produktion();
    p.textbookPdfFile = "buch.pdf";
    p.scenes[0].cues[0].linkedCueIds = {"q2"};
    p.scenes[0].cues[1].linkedCueIds = {"q1"};
    p.textbookMarkers = {
        marke("l1", "cue", -1, 0, 0, "q3"),  // list marks never reach the call list
        marke("w1", "warning", 0, 0.1, 0.1, "q1"), marke("sc", "scene", 0, 0.1, 0.05),
        marke("p1", "cue", 1, 0.5, 0.5, "q1"), marke("p2", "cue", 1, 0.5, 0.52, "q2"),  // linked: one row
        marke("p3", "cue", 0, 0.6, 0.3, "a1"),
        marke("p4", "cue", 0, 0.2, 0.315, "q3"),  // 0.015 below but further left: called first
        marke("p5", "cue", 2, 0.5, 0.5, "q2"), marke("p6", "cue", 3, 0.5, 0.5, "q1")};
    // Pages come first, then the place on the page: p3 is called before p1 although it is stored
    // later. The warning and the scene mark add no row. The links join q1 and q2 on page 1, where
    // both stand; on pages 2 and 3 each has its own row.
    EXPECT_EQ(zeilenCues(ansageZeilen(p)), (QStringList{"q3", "a1", "q1+q2", "q2", "q1"}));
    // 0.03 below: a line of its own, after.
    p.textbookMarkers[6].y = 0.33;
    EXPECT_EQ(zeilenCues(ansageZeilen(p)).mid(0, 2), (QStringList{"a1", "q3"}));
}

TEST(RegiebuchListe, LinkAufCueOderMarke) {
    Production p = produktion();
    p.textbookPdfFile = "buch.pdf";
    // m2 links to the cue q1 marked on the page; m3 links to the mark id "m2".
    p.textbookMarkers = {marke("m1", "cue", 0, 0.5, 0.2, "q1"), marke("m2", "cue", 0, 0.5, 0.6, "q2", "q1"),
                         marke("m3", "cue", 0, 0.5, 0.9, "q3", "m2"), marke("m4", "cue", 1, 0.5, 0.2, "a1", "q1")};
    // A link may name a cue or a mark, and links chain: m3 reaches q1 through m2. m4 also names q1
    // but stands on another page, so it stays alone.
    EXPECT_EQ(zeilenCues(ansageZeilen(p)), (QStringList{"q1+q2+q3", "a1"}));
}

TEST(AnsageReihenfolge, Faelle) {
    struct Fall {
        const char* name;
        QList<TextbookMarker> marken;
        QList<QList<TextbookMarker>> gruppen;
        QStringList erwartet;
    };
    // b is 0.015 below a and c is 0.03 below. Lines are measured from their first block, so c
    // starts a new one although it is only 0.015 below b. Measured from neighbour to neighbour,
    // all three would share a line and read c, b, a.
    const auto a = marke("a", "cue", 0, 0.5, 0.10, "q1");
    const auto b = marke("b", "cue", 0, 0.2, 0.115, "q2");
    const auto c = marke("c", "cue", 0, 0.1, 0.13, "q3");
    const auto sb = marke("sb", "standby", 0, 0.5, 0.5, "q1");
    const auto w = marke("w", "warning", 0, 0.1, 0.05, "q9");
    // A standby below its cue moves ahead of it, but not when its group also holds a mark of
    // another type. In the last case b would be called first by position; the group keeps a before
    // b, and its second listing of b adds nothing.
    const QList<Fall> faelle = {
        {"leer", {}, {}, {}},
        {"zeile vom ersten block gemessen", {a, b, c}, {}, {"b", "a", "c"}},
        {"gleiche stelle: eingangsfolge", {marke("x", "cue", 0, 0.5, 0.5), marke("y", "cue", 0, 0.5, 0.5)}, {}, {"x", "y"}},
        {"standby unter seinem cue davor", {a, sb}, {}, {"sb", "a"}},
        {"standby ueber seinem cue bleibt", {marke("s0", "standby", 0, 0.5, 0.05, "q1"), a}, {}, {"s0", "a"}},
        {"warnung ohne cue auf der seite bleibt", {a, w}, {}, {"w", "a"}},
        {"gemischter block bewegt sich nicht", {a, sb, marke("z", "cue", 0, 0.9, 0.5, "q5")},
         {{sb, marke("z", "cue", 0, 0.9, 0.5, "q5")}}, {"a", "sb", "z"}},
        {"doppelt gruppiert einmal", {a, b}, {{a, b}, {b}}, {"a", "b"}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(ids(ansageReihenfolge(f.marken, f.gruppen)), f.erwartet) << f.name;
    // Only the type decides here: an "auftritt" is called, an "abgang" is not.
    EXPECT_FALSE(wirdAngesagt(marke("s", "scene", 0, 0, 0)));
    EXPECT_FALSE(wirdAngesagt(marke("s", "abgang", 0, 0, 0)));
    EXPECT_TRUE(wirdAngesagt(marke("s", "auftritt", 0, 0, 0)));
}

TEST(VerknuepfteGruppen, KopfZuerst) {
    const QList<TextbookMarker> marken = {marke("w", "warning", 0, 0, 0, "q1", "q1"), marke("x", "cue", 0, 0, 0, "q5"),
                                          marke("c", "cue", 0, 0, 0, "q1"), marke("d", "cue", 0, 0, 0, "q2")};
    // Stands in for the cues' own links. For q5 it returns an empty list, so x forms a group by
    // itself.
    const auto gruppen = verknuepfteGruppen(marken, [](const QString& id) {
        if (id == u"q1") return QStringList{"q2"};
        if (id == u"q2") return QStringList{"q1"};
        return QStringList();
    });
    ASSERT_EQ(gruppen.size(), 2);
    // The cue mark c leads although the warning w is stored before it; w joins through its link to
    // q1, and d through the link between q1 and q2.
    EXPECT_EQ(ids(gruppen[0]), (QStringList{"c", "w", "d"}));
    EXPECT_EQ(ids(gruppen[1]), QStringList{"x"});
}

}  // namespace
}  // namespace kulisso::test
