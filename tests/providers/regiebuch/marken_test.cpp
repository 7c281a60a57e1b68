// Marks: adding with linked cues and heads-ups, refusals, removing with re-linking,
// notes, strikes, highlights and drawings, and placing every cue of a scene.

#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/bearbeiten/bearbeiten.h"

#include <algorithm>

namespace kulisso::test {
namespace {

namespace ops = AppStateTextbookOps;
using Marken = Bearbeiten;

// Builds a cue mark without label or scene, so whatever appears there later was filled in by the
// operation. Without an id the mark keeps the one it was created with; a fixed id is for tests
// that replace a mark. Page -1 puts it in the list.
TextbookMarker cueMarke(const char* cue, int64_t seite, double x, double y, const char* id = nullptr) {
    TextbookMarker m;
    if (id) m.id = id;
    m.type = "cue";
    m.cueId = cue;
    m.page = seite;
    m.x = x;
    m.y = y;
    return m;
}

// Copies the marks of one type in the order of the production, so an index into the result follows
// the order in which they were added.
QList<TextbookMarker> vomTyp(const Production& p, const char* typ) {
    QList<TextbookMarker> out;
    for (const TextbookMarker& m : p.textbookMarkers)
        if (m.type == QLatin1String(typ)) out.append(m);
    return out;
}

// One added mark becomes six: q1 brings its linked cues q2 and a1 to the same place, and each of
// the three gets a heads-up.
TEST_F(Marken, VerknuepfteCuesUndAchtung) {
    cue("q1")->linkedCueIds = {"q2", "a1"};
    cue("q2")->linkedCueIds = {"q1", "a1"};
    cue("a1")->linkedCueIds = {"q1", "q2"};
    s->autoWarning = true;
    ASSERT_TRUE(ops::addTextbookMarker(*s, cueMarke("q1", 3, 0.4, 0.5)));
    EXPECT_TRUE(gespeichert());
    ASSERT_EQ(p().textbookMarkers.size(), 6);
    const auto cues = vomTyp(p(), "cue");
    ASSERT_EQ(cues.size(), 3);
    QStringList labels;
    for (const TextbookMarker& m : cues) {
        labels.append(m.label);
        EXPECT_EQ(m.page, 3);
        EXPECT_EQ(m.x, 0.4);
        EXPECT_EQ(m.y, 0.5);
    }
    EXPECT_EQ(cues[1].sceneId, u"s1");
    EXPECT_EQ(cues[2].sceneId, u"s1");
    // The first label belongs to the mark that was passed in, so only those of the two added marks
    // are compared. They are made of the department's letter and the cue's number.
    EXPECT_EQ(labels.mid(1), (QStringList{"Q2", "A1"}));
    const auto warnungen = vomTyp(p(), "warning");
    ASSERT_EQ(warnungen.size(), 3);
    for (const TextbookMarker& w : warnungen) {
        // A heads-up stands 0.05 above its cue: 0.5 - 0.05 = 0.45.
        EXPECT_DOUBLE_EQ(w.y, 0.45);
        EXPECT_EQ(w.label, u"Achtung");
    }
    // The first heads-up leads, and the other two link to its id, so the three form one group.
    EXPECT_EQ(warnungen[0].linkCueId, QString());
    EXPECT_EQ(warnungen[1].linkCueId, warnungen[0].id);
    EXPECT_EQ(warnungen[2].linkCueId, warnungen[0].id);

    // A linked cue already marked anywhere gets no second mark.
    p().textbookMarkers.clear();
    // Without its links q2 can be marked alone first. The link from q1 to q2 stays, so the next
    // call would mark q2 again if it did not look for an existing mark.
    cue("q2")->linkedCueIds.clear();
    ops::addTextbookMarker(*s, cueMarke("q2", -1, 0, 0));
    ops::addTextbookMarker(*s, cueMarke("q1", 1, 0.5, 0.5));
    EXPECT_EQ(vomTyp(p(), "cue").size(), 3);  // q2 (list), q1 and a1
}

// The heads-up stands 0.05 above the cue but stays between 0.02 and 0.96 of the page. From 0.03 it
// would be at -0.02 and is held at 0.02; from 1.2 it would be at 1.15 and is held at 0.96.
TEST_F(Marken, AchtungHoeheUndSeiten) {
    s->autoWarning = true;
    struct Fall {
        double y;
        double erwartet;
    };
    for (const Fall f : {Fall{0.03, 0.02}, Fall{1.0, 0.95}, Fall{1.2, 0.96}, Fall{0.5, 0.45}}) {
        p().textbookMarkers.clear();
        ops::addTextbookMarker(*s, cueMarke("q3", 0, 0.5, f.y));
        ASSERT_EQ(vomTyp(p(), "warning").size(), 1);
        EXPECT_DOUBLE_EQ(vomTyp(p(), "warning")[0].y, f.erwartet) << f.y;
    }
    // A heads-up of the cue on the same page exists: none added; on another page: one.
    p().textbookMarkers.clear();
    ops::addTextbookMarker(*s, cueMarke("q1", 2, 0.5, 0.5));
    ops::addTextbookMarker(*s, cueMarke("q1", 2, 0.5, 0.7));
    EXPECT_EQ(vomTyp(p(), "warning").size(), 1);
    ops::addTextbookMarker(*s, cueMarke("q1", 4, 0.5, 0.7));
    EXPECT_EQ(vomTyp(p(), "warning").size(), 2);
    // List marks and a switched-off setting: no heads-up.
    p().textbookMarkers.clear();
    // The setting is still on here, so it is the list mark alone that prevents the heads-up. Only
    // then is it switched off for the mark on a page.
    ops::addTextbookMarker(*s, cueMarke("q2", -1, 0, 1));
    s->autoWarning = false;
    ops::addTextbookMarker(*s, cueMarke("q3", 1, 0.5, 0.5));
    EXPECT_TRUE(vomTyp(p(), "warning").isEmpty());
}

// A refusal returns false and must leave the production unchanged, without a save. Replacing an
// existing mark skips these checks.
TEST_F(Marken, AblehnungenUndErsetzen) {
    // A cue only on the music.
    TimeMarker tm;
    tm.cueId = QStringLiteral("q2");
    p().timeMarkers = {tm};
    // The time mark was put straight into the production, so the change is reported by hand, and
    // the save this may cause is cleared before the check.
    s->notifyListeners();
    gespeichert();
    // Comparing the whole production as text also catches side effects outside the marks.
    const QString vorher = json();
    EXPECT_FALSE(ops::addTextbookMarker(*s, cueMarke("q2", 0, 0.5, 0.5)));
    EXPECT_EQ(json(), vorher);
    EXPECT_FALSE(gespeichert());
    // An entrance the timeline already marks in the mark's scene.
    Role r;
    r.id = "r1";
    p().roles = {r};
    TimeMarker auf;
    auf.type = "auftritt";
    auf.roleId = "r1";
    auf.sceneId = QStringLiteral("s2");
    // The timeline already has the entrance of r1 in s2. The new mark names no scene itself; its
    // scene follows from the last scene mark at or before its position.
    p().timeMarkers.append(auf);
    TextbookMarker szene;
    szene.type = "scene";
    szene.sceneId = "s2";
    szene.page = 1;
    szene.y = 0.3;
    p().textbookMarkers = {szene};
    TextbookMarker eintritt;
    eintritt.type = "auftritt";
    eintritt.roleId = "r1";
    eintritt.page = 1;
    eintritt.y = 0.3;  // same height as the scene mark: in its scene
    EXPECT_FALSE(ops::addTextbookMarker(*s, eintritt));
    // The mark now stands before any scene mark, so it cannot be matched with the timeline and is
    // accepted.
    eintritt.page = 0;  // before the scene mark: no scene, no check
    EXPECT_TRUE(ops::addTextbookMarker(*s, eintritt));
    // Replacing by id: never refused, nothing added.
    cue("q1")->linkedCueIds = {"q3"};
    ops::addTextbookMarker(*s, cueMarke("q3", 0, 0.1, 0.1, "fest"));
    const qsizetype n = p().textbookMarkers.size();
    // As a new mark q2 was refused above, because it is only on the music. With the id of an
    // existing mark it takes that mark's place.
    TextbookMarker neu = cueMarke("q2", 0, 0.9, 0.9, "fest");
    EXPECT_TRUE(ops::addTextbookMarker(*s, neu));
    EXPECT_EQ(p().textbookMarkers.size(), n);
    // Exactly one mark may have the id, and it must already carry the new cue.
    EXPECT_EQ(std::count_if(p().textbookMarkers.begin(), p().textbookMarkers.end(),
                            [](const TextbookMarker& x) { return x.id == u"fest" && x.cueId == u"q2"; }),
              1);
}

// When a mark goes, the marks that linked to it need a new target, or they would point nowhere. A
// link can name a mark by its id or by its cue, and the cases use both.
TEST_F(Marken, EntfernenVerknuepftNeu) {
    struct Fall {
        const char* name;
        QList<TextbookMarker> marken;
        const char* weg;
        QStringList linksDanach;  // linkCueId of the remaining marks, in order
    };
    const auto m = [](const char* id, const char* typ, const char* cue, const char* link) {
        TextbookMarker t;
        t.id = id;
        t.type = typ;
        t.cueId = cue;
        t.linkCueId = link;
        return t;
    };
    // In the first case q1 is linked to q3, which has a mark, so both followers move to q3. In the
    // second the removed mark itself linked to x, and its follower inherits that. In the third
    // there is nothing to pass on: the first follower a becomes the new head with an empty link,
    // and b links to it.
    const QList<Fall> faelle = {
        {"kopf mit verknuepftem cue",
         {m("k", "cue", "q1", ""), m("a", "warning", "", "q1"), m("b", "cue", "q2", "k"), m("c", "cue", "q3", "")},
         "k",
         {"q3", "q3", ""}},
        {"mitglied auf marke X", {m("x", "cue", "a1", ""), m("mid", "scene", "", "x"), m("u", "warning", "", "mid")},
         "mid",
         {"", "x"}},
        {"kopf ohne cue-links", {m("k", "scene", "", ""), m("a", "warning", "", "k"), m("b", "standby", "", "k")},
         "k",
         {"", "a"}},
    };
    // Only the first case uses this link. The others contain no mark of q1 or q3.
    cue("q1")->linkedCueIds = {"q3"};
    cue("q3")->linkedCueIds = {"q1"};
    for (const Fall& f : faelle) {
        p().textbookMarkers = f.marken;
        ops::removeTextbookMarker(*s, f.weg);
        QStringList links;
        for (const TextbookMarker& x : p().textbookMarkers) links.append(x.linkCueId);
        EXPECT_EQ(links, f.linksDanach) << f.name;
    }
    ops::removeTextbookMarker(*s, "gibtsnicht");
    EXPECT_TRUE(gespeichert());  // saves and notifies also when nothing was found
}

// Adding works by id: a known id replaces the entry, a new one is appended. The same object is
// therefore added twice here, with one field changed in between.
TEST_F(Marken, NotizenStricheFlaechenZeichnungen) {
    TextbookNote n;
    n.text = "a";
    ops::addTextbookNote(*s, n);
    n.text = "b";
    ops::addTextbookNote(*s, n);
    ASSERT_EQ(p().textbookNotes.size(), 1);
    EXPECT_EQ(p().textbookNotes[0].text, u"b");
    ops::removeTextbookNote(*s, n.id);
    EXPECT_TRUE(p().textbookNotes.isEmpty());

    TextbookStrike a, b;
    ops::addTextbookStrike(*s, a);
    ops::addTextbookStrike(*s, b);
    a.x2 = 0.7;
    ops::addTextbookStrike(*s, a);
    ASSERT_EQ(p().textbookStrikes.size(), 2);
    // The changed strike keeps index 0, so replacing does not alter the order.
    EXPECT_EQ(p().textbookStrikes[0].x2, 0.7);  // replaced in place
    ops::removeTextbookStrike(*s, a.id);
    EXPECT_EQ(p().textbookStrikes.size(), 1);

    TextbookHighlight h;
    ops::addTextbookHighlight(*s, h);
    ops::removeTextbookHighlight(*s, h.id);
    EXPECT_TRUE(p().textbookHighlights.isEmpty());

    TextbookZeichnung z1, z2, z3;
    for (const auto& z : {z1, z2, z3}) ops::addTextbookZeichnung(*s, z);
    gespeichert();
    // An empty selection returns early, without a save.
    ops::removeTextbookZeichnungen(*s, {});
    EXPECT_FALSE(gespeichert());
    ops::removeTextbookZeichnungen(*s, {z1.id, z3.id});
    ASSERT_EQ(p().textbookZeichnungen.size(), 1);
    EXPECT_EQ(p().textbookZeichnungen[0].id, z2.id);

    TextbookMarker ab;
    ab.type = "abgang";
    p().textbookMarkers = {ab};
    QStringList rollen{"r1"};
    ops::abgangAendern(*s, ab.id, true, rollen);
    // The list grows only after the call, which shows that the mark holds its own copy of the
    // roles.
    rollen.append("r2");
    EXPECT_EQ(p().textbookMarkers[0].rollen, QStringList{"r1"});
    EXPECT_TRUE(p().textbookMarkers[0].alle);
}

// Places the cues of a scene on the pages that belong to it, five to a page. The range starts at
// the scene's first mark, or at the page shown if it has none, and ends before the next mark of
// another scene or at the last page.
TEST_F(Marken, AlleCuesAufsRegiebuchBereiche) {
    const auto szenenMarke = [](const char* szene, int64_t seite) {
        TextbookMarker m;
        m.type = "scene";
        m.sceneId = szene;
        m.page = seite;
        m.y = 0.05;
        return m;
    };
    struct Fall {
        const char* name;
        QList<TextbookMarker> marken;
        std::optional<int64_t> letzte;
        int64_t aktuell;
        QList<int64_t> seiten;  // pages the scene's cues may use
    };
    // Seven light cues without links in scene s1.
    szene("s1").cues.clear();
    // Seven cues need two pages at five each, so every case shows where the range ends.
    for (int i = 1; i <= 7; ++i)
        szene("s1").cues.append(Cue{.id = QStringLiteral("z%1").arg(i), .num = QString::number(i)});
    s->notifyListeners();
    // Without heads-ups the operation adds nothing but cue marks.
    s->autoWarning = false;
    // With s1 on page 3 and s2 on page 5 the range is 3 to 4, and the later s1 mark on 7 does not
    // extend it. Without a mark for s1 it runs from the shown page 2 to 5, before s2 on 6. If the
    // number of pages is unknown, only the first page is used.
    const QList<Fall> faelle = {
        {"szenenmarken 3 und 7, andere auf 5", {szenenMarke("s1", 3), szenenMarke("s2", 5), szenenMarke("s1", 7)},
         9, 0, {3, 4}},
        {"ohne szenenmarke ab der gezeigten seite", {szenenMarke("s2", 6)}, 9, 2, {2, 3, 4, 5}},
        {"bis zur letzten seite", {szenenMarke("s1", 8)}, 9, 0, {8, 9}},
        {"ohne seiten nur die erste", {szenenMarke("s1", 8)}, std::nullopt, 0, {8}},
    };
    for (const Fall& f : faelle) {
        p().textbookMarkers = f.marken;
        EXPECT_EQ(ops::alleCuesAufsRegiebuch(*s, "s1", f.letzte, f.aktuell), 7) << f.name;
        for (const TextbookMarker& m : vomTyp(p(), "cue"))
            EXPECT_TRUE(f.seiten.contains(m.page)) << f.name << " page " << m.page;
        // A second run finds every cue marked and places none.
        EXPECT_EQ(ops::alleCuesAufsRegiebuch(*s, "s1", f.letzte, f.aktuell), 0) << f.name;
    }
    // Two pages: five on the first at the five heights, then two on top of the second;
    // a full range puts the rest at 0.86 of the last page.
    p().textbookMarkers = {szenenMarke("s1", 0), szenenMarke("s2", 2)};
    ops::alleCuesAufsRegiebuch(*s, "s1", 9, 0);
    QList<std::pair<int64_t, double>> plaetze;
    for (const TextbookMarker& m : vomTyp(p(), "cue")) plaetze.append({m.page, m.y});
    // The heights start at 0.14 and go up in steps of 0.18, so the fifth is 0.86 and the sixth cue
    // moves to the next page.
    const QList<std::pair<int64_t, double>> erwartet = {{0, 0.14}, {0, 0.32}, {0, 0.5}, {0, 0.68}, {0, 0.86},
                                                        {1, 0.14}, {1, 0.32}};
    ASSERT_EQ(plaetze.size(), 7);
    for (qsizetype i = 0; i < 7; ++i) {
        // Page and height are compared apart: the page must match exactly, while the height may
        // differ by a rounding error.
        EXPECT_EQ(plaetze[i].first, erwartet[i].first) << i;
        EXPECT_NEAR(plaetze[i].second, erwartet[i].second, 1e-12) << i;
    }
    // Now s2 begins on page 1, which leaves page 0 alone for seven cues. The last two share the
    // lowest height with the fifth instead of running into the next scene.
    p().textbookMarkers = {szenenMarke("s1", 0), szenenMarke("s2", 1)};
    ops::alleCuesAufsRegiebuch(*s, "s1", 9, 0);
    const auto alle = vomTyp(p(), "cue");
    EXPECT_EQ(alle[5].y, 0.86);
    EXPECT_EQ(alle[6].y, 0.86);
    EXPECT_EQ(alle[6].page, 0);

    // Linked cues count both; a cue only in the list or only on the music is not placed.
    p().textbookMarkers.clear();
    // The link goes both ways, so z1 and z2 are placed as one group. The result counts cues and
    // not places: seven minus z3 in the list and z4 on the music is five.
    cue("z1")->linkedCueIds = {"z2"};
    cue("z2")->linkedCueIds = {"z1"};
    ops::cueInDieListe(*s, "z3");
    TimeMarker tm;
    tm.cueId = QStringLiteral("z4");
    p().timeMarkers = {tm};
    s->notifyListeners();
    EXPECT_EQ(ops::alleCuesAufsRegiebuch(*s, "s1", 3, 0), 5);  // z1, z2 together, z5, z6, z7
    const auto z1 = std::find_if(p().textbookMarkers.begin(), p().textbookMarkers.end(),
                                 [](const TextbookMarker& m) { return m.cueId == u"z1"; });
    const auto z2 = std::find_if(p().textbookMarkers.begin(), p().textbookMarkers.end(),
                                 [](const TextbookMarker& m) { return m.cueId == u"z2"; });
    // Linked cues share one place in the middle of the page and do not use up two heights.
    EXPECT_EQ(z1->y, z2->y);
    EXPECT_EQ(z1->x, 0.5);
    // An unknown scene has no cues to place and gives 0.
    EXPECT_EQ(ops::alleCuesAufsRegiebuch(*s, "keine", 3, 0), 0);
}

}  // namespace
}  // namespace kulisso::test

namespace kulisso::test {
namespace {

using Gruppen = Bearbeiten;

// Grouping depends on the links between the cues as well as on those of the marks: c1 and c2
// belong together only because q1 and q2 are linked.
TEST_F(Gruppen, GruppenUndSchilderAusDemZustand) {
    cue("q1")->linkedCueIds = {"q2"};
    cue("q2")->linkedCueIds = {"q1"};
    s->notifyListeners();
    const auto m = [](const char* id, const char* typ, const char* cue, const char* link = "") {
        TextbookMarker t;
        t.id = id;
        t.type = typ;
        t.cueId = cue;
        t.linkCueId = link;
        return t;
    };
    // The heads-up comes first on purpose. It links to q1 by cue id, so c1 has to move ahead of it
    // to lead the group.
    const QList<TextbookMarker> marken = {m("w", "warning", "q1", "q1"), m("a", "cue", "a1"), m("c1", "cue", "q1"),
                                          m("c2", "cue", "q2")};
    const auto gruppen = ops::groupLinkedMarkers(*s, marken);
    // The heads-up and the two light cues form one group, and the unlinked a1 remains as the
    // second.
    ASSERT_EQ(gruppen.size(), 2);
    EXPECT_EQ(gruppen[0][0].id, u"c1");  // the cue mark a member links to leads
    EXPECT_EQ(gruppen[0].size(), 3);
    // The groups under their list's key, and the list last grouped beside them.
    EXPECT_EQ(s->markerGroupCache.size(), 2);
    // The groups are kept between calls and depend on the state, so every notification has to
    // discard them. Otherwise a changed link would go on showing the old groups.
    s->notifyListeners();
    EXPECT_TRUE(s->markerGroupCache.isEmpty());

    // The cue plates of the group: one merged plate of the two light cues.
    const auto platten = ops::schilder(*s, {gruppen[0][0], gruppen[0][2]});
    ASSERT_EQ(platten.size(), 1);
    // The merged plate names the department's letter once and then lists the numbers of both cues.
    EXPECT_EQ(platten[0].text, QString("Q1, 2"));
}

}  // namespace
}  // namespace kulisso::test
