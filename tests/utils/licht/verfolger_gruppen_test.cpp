// Follow-spot pick-ups grouped by spot and the spots' colours.

#include "utils/licht/verfolger_gruppen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

QList<VerfolgerEinsatz> plan(const QStringList& namen) {
    QList<VerfolgerEinsatz> l;
    for (const QString& n : namen) l << VerfolgerEinsatz{.verfolger = n};
    return l;
}

// Writes each group as "name=count", so that one comparison of lists checks the order, the shown
// name and the size together.
QStringList namen(const QList<VerfolgerGruppe>& g) {
    QStringList l;
    for (const VerfolgerGruppe& x : g) l << x.name + u'=' + QString::number(x.einsaetze.size());
    return l;
}

}  // namespace

TEST(VerfolgerGruppen, SchluesselReihenfolgeUndNamen) {
    EXPECT_EQ(verfolgerSchluessel(" v1 "), u"V1");
    EXPECT_EQ(verfolgerSchluessel("   "), u"?");
    EXPECT_TRUE(verfolgerGruppen({}).isEmpty());
    // The three spellings share one key. The group shows the first spelling, trimmed but in its
    // own case: "v1", not "V1".
    EXPECT_EQ(namen(verfolgerGruppen(plan({" v1", "V1 ", "V1"}))), QStringList{"v1=3"});
    // Digits compare by value, so V2 stands before V10. The empty and the blank name fall together
    // into the group "?".
    EXPECT_EQ(namen(verfolgerGruppen(plan({"V10", "V2", "", "V1", "2", " "}))),
              (QStringList{"2=1", "?=2", "V1=1", "V2=1", "V10=1"}));
    // Equal under the natural order: the first to appear comes first.
    EXPECT_EQ(namen(verfolgerGruppen(plan({"V01", "V1", "V01"}))), (QStringList{"V01=2", "V1=1"}));
    // The same two names the other way round: the order follows the plan, and the padding zero
    // does not decide it.
    EXPECT_EQ(namen(verfolgerGruppen(plan({"V1", "V01"}))), (QStringList{"V1=1", "V01=1"}));
    // Names beyond Latin-1 keep their own case.
    EXPECT_EQ(namen(verfolgerGruppen(plan({QString::fromUtf8("Δ-Spot"), QString::fromUtf8("δ-spot")}))),
              QStringList{QString::fromUtf8("Δ-Spot=2")});
    // The groups hold pointers to the plan's entries, so the list must outlive them. The checks
    // above may pass a temporary, since it lives to the end of the whole expression; here the
    // groups are kept, and so is the list.
    const QList<VerfolgerEinsatz> p = plan({"V2", "V1", "V2"});
    const QList<VerfolgerGruppe> g = verfolgerGruppen(p);
    EXPECT_EQ(g[1].einsaetze, (QList<const VerfolgerEinsatz*>{&p[0], &p[2]}));
}

TEST(VerfolgerGruppen, Farben) {
    QStringList neun;
    for (int i = 1; i <= 9; ++i) neun << QString("V%1").arg(i);
    const QList<VerfolgerEinsatz> p = plan(neun);
    // Upper and lower case and outer blanks do not matter here either: " v2" finds the second
    // colour. A spot that is not in the plan, such as V99, gets a grey outside the run of eight.
    EXPECT_EQ(verfolgerFarbe(p, "V1"), 0xFFFFB300u);
    EXPECT_EQ(verfolgerFarbe(p, " v2"), 0xFF42A5F5u);
    EXPECT_EQ(verfolgerFarbe(p, "V8"), 0xFF8D6E63u);
    EXPECT_EQ(verfolgerFarbe(p, "V9"), 0xFFFFB300u);  // the ninth starts the palette again
    EXPECT_EQ(verfolgerFarbe(p, "V99"), 0xFF9E9E9Eu);
}
