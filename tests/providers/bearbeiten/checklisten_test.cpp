// The checklist operations of the state: items and their ticks, groups made, dissolved
// and extended, the entries of equipment-check rows with their notes and filters, and
// which operations save when nothing matched and which never do.

#include "bearbeiten.h"

#include "models/checkliste.h"
#include "providers/checkliste/app_state_checklist_ops.h"

namespace kulisso::test {
namespace {

using Checklisten = Bearbeiten;
namespace clOps = AppStateChecklistOps;

Checklist liste(const QStringList& texte, const QString& type = QStringLiteral("custom")) {
    Checklist l(QStringLiteral("Aufbau"));
    l.type = type;
    for (const QString& t : texte) {
        ChecklistItem i(t);
        i.id = t;
        l.items << i;
    }
    return l;
}

QStringList ids(const Checklist& l) {
    QStringList r;
    for (const ChecklistItem& i : l.items) r << (i.groupId && i.groupId->startsWith("__header__") ? "K:" + i.text : i.id);
    return r;
}

QStringList gruppen(const Checklist& l) {
    QStringList r;
    for (const ChecklistItem& i : l.items) r << i.groupId.value_or("-");
    return r;
}

TEST_F(Checklisten, PunkteAbhakenUmbenennenZuruecksetzen) {
    clOps::addChecklist(*s, liste({"a", "b"}));
    const QString id = p().checklists.last().id;
    EXPECT_TRUE(gespeichert());
    clOps::addChecklistItem(*s, id, "c");
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(p().checklists.last().items.last().text, "c");
    clOps::toggleChecklistItem(*s, id, "a");
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(clOps::checklistItemDone(*s, id, "a"), true);
    EXPECT_EQ(clOps::checklistItemDone(*s, id, "b"), false);
    EXPECT_EQ(clOps::checklistItemDone(*s, id, "fehlt"), std::nullopt);
    EXPECT_EQ(clOps::checklistItemDone(*s, "fehlt", "a"), std::nullopt);
    clOps::renameChecklist(*s, id, "  ");
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(p().checklists.last().name, "  ");

    // Unknown checklist or item: nothing changes, nothing is saved.
    const QString vorher = json();
    clOps::toggleChecklistItem(*s, "fehlt", "a");
    clOps::toggleChecklistItem(*s, id, "fehlt");
    clOps::renameChecklist(*s, "fehlt", "x");
    clOps::resetChecklist(*s, "fehlt");
    clOps::addChecklistItem(*s, "fehlt", "x");
    clOps::checklisteGruppierung(*s, "fehlt", "aus");
    clOps::groupChecklistItems(*s, id, {"nichts", "da"}, "G");
    clOps::ungroupChecklistItems(*s, id, "fehlt");
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(json(), vorher);

    // Removing an item and a checklist saves also when nothing matched.
    clOps::removeChecklistItem(*s, id, "fehlt");
    EXPECT_TRUE(gespeichert());
    clOps::deleteChecklist(*s, "fehlt");
    EXPECT_TRUE(gespeichert());
    clOps::groupChecklistItems(*s, id, {"b"}, "G");
    clOps::toggleChecklistItem(*s, id, p().checklists.last().items[1].id);  // the head
    clOps::resetChecklist(*s, id);
    EXPECT_TRUE(gespeichert());
    for (const ChecklistItem& i : p().checklists.last().items) EXPECT_FALSE(i.done) << i.text.toStdString();
    clOps::deleteChecklist(*s, id);
    EXPECT_TRUE(p().checklists.isEmpty());
}

TEST_F(Checklisten, Gruppierungsmodus) {
    clOps::addChecklist(*s, liste({}, "fixture"));
    gespeichert();
    const QString id = p().checklists.last().id;
    clOps::checklisteGruppierung(*s, id, "ort");
    EXPECT_TRUE(gespeichert());
    clOps::checklisteGruppierung(*s, id, "ort");
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(p().checklists.last().gruppierung, "ort");
}

TEST_F(Checklisten, GruppenBildenAufloesenErweitern) {
    clOps::addChecklist(*s, liste({"a", "b", "c", "d", "e"}));
    const QString id = p().checklists.last().id;
    gespeichert();
    // Spread over the list: the head goes before the first, members stay in place.
    clOps::groupChecklistItems(*s, id, {"d", "b", "fehlt"}, "Front");
    EXPECT_TRUE(gespeichert());
    // Looked up afresh each time: a saved undo step shares the lists, and the next
    // change detaches them.
    auto l = [&]() -> Checklist& { return p().checklists.last(); };
    EXPECT_EQ(ids(l()), QStringList({"a", "K:Front", "b", "c", "d", "e"}));
    const QString g = l().items[2].groupId.value();
    EXPECT_EQ(l().items[1].groupId, "__header__" + g);
    EXPECT_EQ(gruppen(l()), QStringList({"-", "__header__" + g, g, "-", g, "-"}));

    // Moved items follow the last remaining member, in the given order; one of another
    // group leaves it.
    clOps::groupChecklistItems(*s, id, {"a"}, "Andere");
    clOps::moveItemsToGroup(*s, id, g, {"e", "a", "fehlt"});
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(ids(l()), QStringList({"K:Andere", "K:Front", "b", "c", "d", "e", "a"}));
    EXPECT_EQ(l().items[6].groupId, g);

    // Every member moved: the moved items go to the end, in the given order.
    clOps::moveItemsToGroup(*s, id, g, {"a", "d", "b", "e"});
    EXPECT_EQ(ids(l()), QStringList({"K:Andere", "K:Front", "c", "a", "d", "b", "e"}));

    // Dissolving removes the head only; the members keep their places, without group.
    const QString kopf = l().items[1].id;
    clOps::ungroupChecklistItems(*s, id, kopf);
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(ids(l()), QStringList({"K:Andere", "c", "a", "d", "b", "e"}));
    EXPECT_EQ(gruppen(l()).mid(1), QStringList({"-", "-", "-", "-", "-"}));

    // A group with a head but no members takes nothing.
    const QString andere = l().items[0].groupId->mid(10);
    const QString vorher = json();
    clOps::moveItemsToGroup(*s, id, andere, {"c"});
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(json(), vorher);
}

TEST_F(Checklisten, PlanEintraegeEntstehenBeimErstenGebrauch) {
    Fixture f;
    f.id = "f1";
    f.name = "PAR 1";
    Fixture g;
    g.id = "f2";
    p().fixtures = {f, g};
    const Checklist neu = clOps::_planCheck(*s, "fixture", "Scheinwerfer-Check");
    EXPECT_TRUE(gespeichert());
    const QString id = neu.id;
    auto l = [&]() -> Checklist& { return p().checklists.last(); };
    EXPECT_EQ(l().type, "fixture");
    EXPECT_EQ(l().gruppierung, "");
    ASSERT_EQ(l().items.size(), 2);
    EXPECT_EQ(l().items[0].id, "plan-f1");
    EXPECT_EQ(l().items[0].fixtureId, "f1");
    EXPECT_EQ(l().items[0].text, "");
    EXPECT_FALSE(l().items[0].done);

    // A row without entry gets one, ticked.
    const auto e = clOps::planCheckUmschalten(*s, id, "neu");
    EXPECT_TRUE(gespeichert());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, "plan-neu");
    EXPECT_TRUE(e->done);
    EXPECT_EQ(l().items.size(), 3);
    EXPECT_FALSE(clOps::planCheckUmschalten(*s, "fehlt", "neu"));

    const QList<ChecklistItem> alle = clOps::planCheckAlleSetzen(*s, id, {"f2", "f1", "x"}, true);
    EXPECT_TRUE(gespeichert());
    ASSERT_EQ(alle.size(), 3);
    EXPECT_EQ(alle[0].id, "plan-f2");
    EXPECT_EQ(alle[2].id, "plan-x");
    for (const ChecklistItem& i : alle) EXPECT_TRUE(i.done);
    EXPECT_TRUE(clOps::planCheckAlleSetzen(*s, id, {}, false).isEmpty());
    EXPECT_TRUE(gespeichert());  // also for no key
    EXPECT_TRUE(clOps::planCheckAlleSetzen(*s, "fehlt", {"f1"}, false).isEmpty());
    EXPECT_FALSE(gespeichert());

    // Notes and filters; an empty text is a value, a field not given stays.
    clOps::planCheckSetzen(*s, id, {"f1"}, {.notiz = "klemmt", .filterBrand = "Lee", .filterCode = "201"});
    clOps::planCheckSetzen(*s, id, {"f1"}, {.filterInfo = "CTO"});
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(l().items[0].focusTarget, "klemmt");
    EXPECT_EQ(l().items[0].filterDisplay(), "Lee 201");
    clOps::planCheckSetzen(*s, id, {"f1"}, {.filterBrand = "", .filterCode = "", .filterInfo = ""});
    EXPECT_EQ(l().items[0].filterDisplay(), "");
    EXPECT_EQ(l().items[0].focusTarget, "klemmt");
    clOps::planCheckSetzen(*s, id, {}, {.notiz = "x"});
    EXPECT_TRUE(gespeichert());

    // Entry ids for grouping, made where missing, not saved.
    EXPECT_EQ(clOps::planCheckEintraege(*s, id, {"f2", "neu2"}), QStringList({"plan-f2", "plan-neu2"}));
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(l().items.last().id, "plan-neu2");
}

TEST_F(Checklisten, EintragUnterGruppenkopfZaehltNicht) {
    // A head carrying a row key is no entry of that row.
    Checklist l(QStringLiteral("Check"));
    l.type = "fixture";
    ChecklistItem kopf("Kopf");
    kopf.fixtureId = "f1";
    kopf.groupId = "__header__g";
    l.items << kopf;
    ChecklistItem& e = clOps::_planEintrag(l, "f1");
    EXPECT_EQ(e.id, "plan-f1");
    EXPECT_EQ(l.items.size(), 2);
    EXPECT_EQ(&clOps::_planEintrag(l, "f1"), &l.items[1]);
}

TEST_F(Checklisten, FernerHakenAufPlanzeile) {
    clOps::addChecklist(*s, liste({"a"}, "fixture"));
    const QString id = p().checklists.last().id;
    gespeichert();
    // done false on a row without entry: the entry exists in memory, nothing saved.
    clOps::applyRemoteChecklistDone(*s, id, "plan-k1", false);
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(p().checklists.last().items.last().id, "plan-k1");
    clOps::applyRemoteChecklistDone(*s, id, "plan-k2", true);
    EXPECT_TRUE(gespeichert());
    clOps::applyRemoteChecklistDone(*s, id, "plan-k2", true);
    EXPECT_FALSE(gespeichert());
    // The entry of a row under another id (made before ids came from keys) is found.
    ChecklistItem alt("");
    alt.id = "alt";
    alt.fixtureId = "k3";
    p().checklists.last().items << alt;
    clOps::applyRemoteChecklistDone(*s, id, "plan-k3", true);
    EXPECT_TRUE(gespeichert());
    EXPECT_TRUE(p().checklists.last().items.last().done);
    EXPECT_EQ(p().checklists.last().items.size(), 4);
}

TEST_F(Checklisten, NotizenInDenGewerkslisten) {
    Fixture f;
    f.id = "x";
    p().fixtures = {f};
    MicChannel m;
    m.id = "x";
    p().micPlan = {m};
    TonEingang e;
    e.id = "x";
    p().inputliste = {e};
    TonAusgang a;
    a.id = "x";
    p().ausgaenge = {a};
    VideoOutput v;
    v.id = "x";
    p().videoOutputs = {v};
    RigItem r;
    r.id = "x";
    p().rigPlan = {r};
    Umzug u;
    u.id = "x";
    p().umzuege = {u};
    gespeichert();
    for (const char* kind : {"fixture", "mic", "input", "video", "rig", "umzug"}) {
        clOps::planNotizSetzen(*s, kind, "x", kind);
        EXPECT_TRUE(gespeichert()) << kind;
    }
    EXPECT_EQ(p().fixtures[0].zusatz, "fixture");
    EXPECT_EQ(p().micPlan[0].note, "mic");
    EXPECT_EQ(p().inputliste[0].notiz, "input");
    EXPECT_EQ(p().ausgaenge[0].notiz, "input");
    EXPECT_EQ(p().videoOutputs[0].note, "video");
    EXPECT_EQ(p().rigPlan[0].note, "rig");
    EXPECT_EQ(p().umzuege[0].notiz, "umzug");
    // Saved also when no object has the id; kinds without a note field never save.
    clOps::planNotizSetzen(*s, "mic", "fehlt", "n");
    EXPECT_TRUE(gespeichert());
    const QString vorher = json();
    clOps::planNotizSetzen(*s, "umbau", "x", "n");
    clOps::planNotizSetzen(*s, "prop", "x", "n");
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(json(), vorher);
}

}  // namespace
}  // namespace kulisso::test
