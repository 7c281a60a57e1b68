// Role detection: names and casts found in free text, the notes of a role and the
// category of a department.

#include "models/production.h"
#include "utils/rollen/darsteller_notizen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// The actor and the understudies default to empty, so a case spells out just the fields its
// expectation depends on. The list is taken by value and moved into the role.
Role rolle(const QString& id, const QString& name, const QString& actor = {}, QStringList zweit = {}) {
    Role r;
    r.id = id;
    r.name = name;
    r.actor = actor;
    r.zweitbesetzung = std::move(zweit);
    return r;
}

// "[start,ende)=id" for each hit, to compare whole results in one line.
QStringList fundText(const QList<RollenFund>& funde) {
    QStringList aus;
    // The id goes in last: each arg() call replaces the lowest marker still in the string, so a
    // percent sign in an id cannot be taken for a marker by a later call.
    for (const auto& f : funde) aus << QStringLiteral("%1,%2=%3").arg(f.start).arg(f.ende).arg(f.rolleId);
    return aus;
}

// The name becomes part of the test name, so it has to be unique within the table and made of
// letters, digits or underscores. The order of the expected hits counts too, as the two lists are
// compared element by element.
struct FundFall {
    const char* name;
    QList<Role> roles;
    QString text;
    QStringList erwartet;
};

class Fundstellen : public ::testing::TestWithParam<FundFall> {};

TEST_P(Fundstellen, FindsExactlyTheseHits) {
    const auto& f = GetParam();
    EXPECT_EQ(fundText(rollenFundstellen(f.text, f.roles)), f.erwartet) << f.text.toStdString();
}

// A one-word role name and a two-word person let the cases tell the search paths apart. The role
// name matches in any letter case, while the family name alone needs its capital: "mit Berg" hits
// at 4 to 8, "mit berg" does not. The first name of a two-word person is no hit by itself.
const QList<Role> faust{rolle("f", "Faust", "Anna Berg")};

// A genitive s belongs to the hit, so "Fausts" ends at 6, but "Fausts2" is no hit because the word
// goes on after the s. An apostrophe or hyphen ends the word at 5. A person cast in two roles
// marks neither: in "Jan Roth und Roth, Tamino" just the role name at 19 counts. Where hits
// overlap, the longer one wins, so "Anna Berg" (0 to 9) displaces the role "Anna" (0 to 4). A
// slash or "und" in the actor field separates persons, which makes "Lisa" a full name there. A
// three-letter role name is found, a three-letter family name is not.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Fundstellen,
    ::testing::Values(
        FundFall{"LeererText", faust, "", {}},
        FundFall{"OhneRollen", {}, "Faust kommt", {}},
        FundFall{"Name", faust, "Faust kommt", {"0,5=f"}},
        FundFall{"Grossbuchstaben", faust, "FAUST kommt", {"0,5=f"}},
        FundFall{"GenitivS", faust, "Fausts Hut", {"0,6=f"}},
        FundFall{"InWort", faust, "Faustina", {}},
        FundFall{"SMitZiffer", faust, "Fausts2", {}},
        FundFall{"Apostroph", faust, "Faust's Hut", {"0,5=f"}},
        FundFall{"Bindestrich", faust, "Faust-Monolog", {"0,5=f"}},
        FundFall{"Person", faust, "mit Anna Berg", {"4,13=f"}},
        FundFall{"Familienname", faust, "mit Berg", {"4,8=f"}},
        FundFall{"FamiliennameKlein", faust, "mit berg", {}},
        FundFall{"VornameAllein", faust, "mit Anna", {}},
        FundFall{"StoppwortTeil", {rolle("s", "Zweiter Soldat")}, "Zweiter Soldat und Zweiter", {"0,14=s"}},
        FundFall{"DreiBuchstabenName", {rolle("e", "Eva")}, "Eva lacht", {"0,3=e"}},
        FundFall{"DreiBuchstabenFamilie", {rolle("t", "Wache", "Tom Orr")}, "Orr lacht", {}},
        FundFall{"GleichePerson", {rolle("a", "Tamino", "Jan Roth"), rolle("b", "Sarastro", "Jan Roth")},
                 "Jan Roth und Roth, Tamino", {"19,25=a"}},
        FundFall{"LaengsterGewinnt", {rolle("a", "Anna"), rolle("b", "Faust", "Anna Berg")}, "Anna Berg kommt",
                 {"0,9=b"}},
        FundFall{"UndTrennt", {rolle("a", "Anna"), rolle("b", "Faust", "Anna Berg")}, "Anna und Berg",
                 {"0,4=a", "9,13=b"}},
        FundFall{"SchraegstrichBesetzung", {rolle("p", "Pamina", "Lisa Kern / Tom Weiß")}, "Kern, Weiß, Tom Weiß",
                 {"0,4=p", "6,10=p", "12,20=p"}},
        FundFall{"UndBesetzung", {rolle("p", "Pamina", "Lisa und Tom Rundgang")}, "Lisa ist da", {"0,4=p"}},
        FundFall{"Umlaut", {rolle("u", "Übermut")}, "ÜBERMUT tanzt", {"0,7=u"}},
        // Names of several words: found at the start of a word, also after the same
        // name inside a word or a start that goes on otherwise.
        FundFall{"WoerterNachTrefferImWort", {rolle("s", "Erster Soldat")}, "XErster Soldat, Erster Soldat",
                 {"16,29=s"}},
        FundFall{"WoerterNachAnderemWortanfang", {rolle("s", "Erster Soldat")}, "Erste Hilfe, Erster Soldats",
                 {"13,27=s"}},
        FundFall{"ZeichenVorn", {rolle("st", "(Stimme)")}, "Ruf (Stimme) aus a(Stimme)", {"4,12=st"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RollenImText, EachIdOnceAtItsFirstHit) {
    // The list order is the reverse of the order in the text, so a result sorted by the role list
    // would fail.
    const QList<Role> roles{rolle("f", "Faust"), rolle("g", "Gretchen")};
    EXPECT_EQ(rollenImText("Gretchen, Faust, Faust und Faust", roles), (QStringList{"g", "f"}));
    EXPECT_TRUE(rollenImText("", roles).isEmpty());
}

// The names follow the ids of the note and not the role list. An id without a role is dropped
// together with its separator: "x", "f" gives "Faust" with no leading comma.
TEST(RollenNamen, JoinsKnownRolesInNoteOrder) {
    const QList<Role> roles{rolle("f", "Faust"), rolle("g", "Gretchen")};
    struct Fall {
        QStringList ids;
        QString erwartet;
    };
    for (const auto& fall : {Fall{{}, ""}, Fall{{"g", "f"}, "Gretchen, Faust"}, Fall{{"x", "f"}, "Faust"}}) {
        RehearsalNote n;
        n.roleIds = fall.ids;
        EXPECT_EQ(rollenNamen(n, roles), fall.erwartet);
    }
}

struct GiltFall {
    const char* name;
    QStringList roleIds;
    // No assignee and an empty assignee are different inputs, and the table covers both.
    std::optional<QString> assignee;
    bool erwartet;
};

class NotizGilt : public ::testing::TestWithParam<GiltFall> {};

TEST_P(NotizGilt, ForTheRole) {
    // The empty understudy entry is there on purpose: a blank assignee must not match it, or
    // unassigned notes would show up for this role.
    const Role r = rolle("f", "Faust", "Jan Roth", {"", "Anna Berg"});
    RehearsalNote n;
    n.roleIds = GetParam().roleIds;
    n.assignee = GetParam().assignee;
    EXPECT_EQ(notizGiltFuerRolle(n, r), GetParam().erwartet);
}

// With no role id set, the assignee decides. It is trimmed before the comparison, so "  Anna Berg
// " matches the understudy, but letter case counts here, unlike the role name search in free text.
// The role's own name is accepted as an assignee as well.
INSTANTIATE_TEST_SUITE_P(
    Faelle, NotizGilt,
    ::testing::Values(GiltFall{"Markiert", {"f"}, std::nullopt, true},
                      GiltFall{"AndereRolle", {"g"}, std::nullopt, false},
                      GiltFall{"ZweitbesetzungMitLeerzeichen", {}, QString("  Anna Berg "), true},
                      GiltFall{"Kleinschreibung", {}, QString("anna berg"), false},
                      GiltFall{"Rollenname", {}, QString("Faust"), true},
                      GiltFall{"Leer", {}, QString("  "), false},
                      GiltFall{"LeereBesetzungZaehltNicht", {}, QString(""), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotizenFuerRolle, SortedByElapsedAndEmptyForUnknownRole) {
    Production p;
    p.roles = {rolle("f", "Faust", "Jan Roth")};
    auto notiz = [](QString id, int64_t ms, QStringList ids, std::optional<QString> wer) {
        RehearsalNote n;
        n.id = id;
        n.elapsedMs = ms;
        n.roleIds = ids;
        n.assignee = wer;
        return n;
    };
    // The notes are stored out of order, so the expected a, b, c can come only from sorting by
    // elapsed time. Note a belongs to the role through its actor, b and c through the id; x shares
    // the time 1000 with a but is assigned to someone else and must drop out.
    p.rehearsalNotes = {notiz("c", 3000, {"f"}, {}), notiz("x", 1000, {}, QString("Gretchen")),
                        notiz("a", 1000, {}, QString("Jan Roth")), notiz("b", 2000, {"f"}, {})};
    QStringList ids;
    for (const auto& n : notizenFuerRolle(p, "f")) ids << n.id;
    EXPECT_EQ(ids, (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(notizenFuerRolle(p, "gibt-es-nicht").isEmpty());
}

TEST(NotizBereichVonGewerk, Table) {
    // The lookup is exact: "Licht" with a capital falls through to "allgemein", just as an unknown
    // or empty department does. Several departments may share one category, as "technik" and
    // "requisiten" do with "buehne".
    const std::vector<std::pair<QString, QString>> tabelle{
        {"licht", "licht"},       {"audio", "ton"},   {"video", "video"},   {"technik", "buehne"},
        {"requisiten", "buehne"}, {"sonstige", "inspizient"}, {"pyro", "allgemein"}, {"Licht", "allgemein"},
        {"", "allgemein"}};
    for (const auto& [gewerk, bereich] : tabelle) EXPECT_EQ(notizBereichVonGewerk(gewerk), bereich) << gewerk.toStdString();
}

}  // namespace
