/*
 * Checks in which order the marks of a page are called out. Marks sort into lines from top to
 * bottom and from left to right within a line; a linked group moves as one block, and a warning or
 * standby is pulled up to stand right before its cue. Two small predicates decide which mark types
 * are called at all and which count as a warning ahead. The marks are built in memory and the
 * results compared by id.
 */
#include "utils/regiebuch/ansage_reihenfolge.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace kulisso;

namespace {

// The defaults put a mark in the middle of the line and leave it without a cue id, so it is tied
// to no cue.
TextbookMarker ansageMarke(const char* id, const char* typ, double y, double x = 0.5, const char* cue = "") {
    TextbookMarker m;
    m.id = QString::fromLatin1(id);
    m.type = QString::fromLatin1(typ);
    m.y = y;
    m.x = x;
    m.cueId = QString::fromLatin1(cue);
    return m;
}

QStringList ansageIds(const QList<TextbookMarker>& ms) {
    QStringList r;
    for (const TextbookMarker& m : ms) r << m.id;
    return r;
}

}  // namespace

TEST(AnsageReihenfolge, WirdAngesagt) {
    const std::vector<std::pair<const char*, bool>> faelle = {
        {"cue", true}, {"warning", true}, {"standby", true}, {"auftritt", true}, {"scene", false}, {"abgang", false}};
    for (const auto& [typ, erwartet] : faelle) {
        SCOPED_TRACE(typ);
        EXPECT_EQ(wirdAngesagt(ansageMarke("a", typ, 0)), erwartet);
        // The expected value comes from the type name, so a new row needs just the one flag. An
        // "auftritt" is called but is no warning.
        EXPECT_EQ(istVorwarnung(ansageMarke("a", typ, 0)),
                  QString::fromLatin1(typ) == "warning" || QString::fromLatin1(typ) == "standby");
    }
}

TEST(AnsageReihenfolge, Tabelle) {
    // The anchor of the standby cases: high on the page at 0.10, so a warning at 0.5 lands before
    // it only by being moved.
    const TextbookMarker q = ansageMarke("q", "cue", 0.10, 0.5, "c1");
    // Groups hold their own copies of the marks and may name marks that are not on the page.
    struct Fall {
        const char* name;
        QList<TextbookMarker> marks;
        QList<QList<TextbookMarker>> groups;
        QStringList erwartet;
    };
    // The tolerance is 0.02, measured from the first block of a line: 0.115 joins 0.100, but 0.130
    // opens a new line although it is just 0.015 below its neighbour. In binary 0.32 - 0.30 comes
    // out slightly above 0.02, so a bare comparison would split that line. The group of 0.5 and
    // 0.1 sits at 0.1, which puts "m" before "s" at 0.3. With "b" in two groups, the first keeps
    // it and "d" stands alone.
    const std::vector<Fall> faelle = {
        {"empty page", {}, {}, {}},
        {"top to bottom",
         {ansageMarke("b", "cue", 0.5), ansageMarke("a", "cue", 0.1)}, {}, {"a", "b"}},
        {"same place keeps the handed-in order",
         {ansageMarke("b", "cue", 0.3, 0.3), ansageMarke("a", "cue", 0.3, 0.3)}, {}, {"b", "a"}},
        {"lines are measured from the line's first block",
         {ansageMarke("r", "cue", 0.100, 0.8), ansageMarke("l", "cue", 0.115, 0.2), ansageMarke("n", "cue", 0.130, 0.1)},
         {},
         {"l", "r", "n"}},
        {"a gap of exactly the tolerance shares the line",
         {ansageMarke("r", "cue", 0.0, 0.9), ansageMarke("l", "cue", 0.02, 0.1)}, {}, {"l", "r"}},
        {"also where the gap is not exact in binary",
         {ansageMarke("r", "cue", 0.30, 0.9), ansageMarke("l", "cue", 0.32, 0.1)}, {}, {"l", "r"}},
        {"a standby below its cue is called right before it",
         {q, ansageMarke("s", "standby", 0.5, 0.5, "c1")}, {}, {"s", "q"}},
        {"a standby above its cue stays",
         {ansageMarke("s", "standby", 0.05, 0.5, "c1"), q}, {}, {"s", "q"}},
        {"a standby whose cue has no mark on the page stays",
         {q, ansageMarke("s", "standby", 0.5, 0.5, "c9")}, {}, {"q", "s"}},
        {"a standby without cue id stays",
         {q, ansageMarke("s", "standby", 0.5, 0.5, "")}, {}, {"q", "s"}},
        {"two warnings for one cue both move, in the order met",
         {q, ansageMarke("w1", "warning", 0.5, 0.5, "c1"), ansageMarke("w2", "standby", 0.7, 0.5, "c1")},
         {},
         {"w1", "w2", "q"}},
        {"a block linking a warning with a cue never moves",
         {q, ansageMarke("w", "warning", 0.5, 0.5, "c1"), ansageMarke("x", "cue", 0.6, 0.5, "c2")},
         {{ansageMarke("w", "warning", 0.5, 0.5, "c1"), ansageMarke("x", "cue", 0.6, 0.5, "c2")}},
         {"q", "w", "x"}},
        {"a group is one block placed by its first mark, sorted inside",
         {ansageMarke("m", "cue", 0.5), ansageMarke("s", "cue", 0.3), ansageMarke("h", "cue", 0.1)},
         {{ansageMarke("m", "cue", 0.5), ansageMarke("h", "cue", 0.1)}},
         {"h", "m", "s"}},
        {"a mark in two groups is called once, in the first group's block",
         {ansageMarke("a", "cue", 0.1), ansageMarke("b", "cue", 0.2), ansageMarke("c", "cue", 0.05, 0.9),
          ansageMarke("d", "cue", 0.9)},
         {{ansageMarke("a", "cue", 0.1), ansageMarke("b", "cue", 0.2)},
          {ansageMarke("b", "cue", 0.2), ansageMarke("d", "cue", 0.9)}},
         {"c", "a", "b", "d"}},
        {"group members not on the page are left out",
         {ansageMarke("a", "cue", 0.1)}, {{ansageMarke("fremd", "cue", 0.0), ansageMarke("a", "cue", 0.1)}}, {"a"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Comparing ids keeps a failure readable and still shows lost or doubled marks.
        EXPECT_EQ(ansageIds(ansageReihenfolge(f.marks, f.groups)), f.erwartet);
    }
}
