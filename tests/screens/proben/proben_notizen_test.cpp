// Taking and editing rehearsal notes: the clock reading, no note lost without a
// production, the elapsed time kept through a text edit.

#include "providers/hilfen.h"
#include "screens/proben/proben_notizen.h"

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::StateTest;

namespace {

// Fractions of a second are cut off, not rounded: 999 ms still reads 00:00:00 and 83456 ms reads
// 00:01:23. Hours do not wrap at a day (90061000 ms gives 25:01:01) and may take a third digit. A
// negative reading counts as zero.
TEST(ProbenZeit, TextOfMilliseconds) {
    const std::vector<std::pair<int64_t, QString>> tabelle{
        {0, "00:00:00"}, {999, "00:00:00"}, {83456, "00:01:23"}, {3723000, "01:02:03"}, {3600000, "01:00:00"}, {90061000, "25:01:01"},
        {360000000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto& [ms, text] : tabelle) EXPECT_EQ(probenZeitText(ms), text) << ms;
}

struct LeseFall {
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of letters and digits.
    const char* name;
    ProbenUhrQuellen quellen;
    QString text;
    int64_t ms;
};

class ProbenZeitLesen : public ::testing::TestWithParam<LeseFall> {};

// The three sources hold different values (61000, 3723400, 12500), so the result tells which one
// was read: the medium goes before the show clock, the show clock before the stopwatch. Checking
// text and milliseconds together catches a reading mixed from two sources.
TEST_P(ProbenZeitLesen, TextAndMillisecondsFromOneSource) {
    const auto zeit = probenZeitLesen(GetParam().quellen);
    EXPECT_EQ(zeit.text, GetParam().text);
    EXPECT_EQ(zeit.ms, GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ProbenZeitLesen,
    ::testing::Values(
        LeseFall{"Stoppuhr", {std::nullopt, std::nullopt, 12500, "00:00:12"}, "00:00:12", 12500},
        // Following the show clock: its reading, not the stopwatch's milliseconds nor
        // the text the follow ticker wrote a moment ago.
        LeseFall{"Vorstellung", {std::nullopt, 3723400, 12500, "01:02:02"}, "01:02:03", 3723400},
        LeseFall{"Medium", {61000, 3723400, 12500, "01:02:02"}, "00:01:01", 61000}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands in for the connected session and records what would be sent.
struct Gesendet {
    std::vector<RehearsalNote> notizen;
    std::vector<bool> tippen;
    bool verbunden = true;
    // The callbacks hold `this`, so the recorder must outlive the session and stay where it is.
    // `verbunden` is read when asked, not when the session is made.
    ProbenSitzung sitzung() {
        return {[this] { return verbunden; }, [this](const RehearsalNote& n) { notizen.push_back(n); },
                [this](bool t) { tippen.push_back(t); }};
    }
};

class ProbenNotizAnlegen : public StateTest {};

TEST_F(ProbenNotizAnlegen, WithoutProductionNothingIsStoredOrSent) {
    auto s = starte();
    s->productions.clear();  // as before the first production is made
    ASSERT_EQ(s->currentProduction(), nullptr);
    Gesendet g;
    EXPECT_EQ(probenNotizAnlegen(*s, "Licht zu früh", "licht", {"00:00:05", 5000}, g.sitzung()),
              NotizAnlage::keineProduktion);
    EXPECT_TRUE(g.notizen.empty());
    EXPECT_TRUE(g.tippen.empty());
    // The message depends on the language in force, so each one is set before its text is
    // compared.
    setzeSprache("de");
    EXPECT_EQ(keineProduktionMeldung(texte()), QStringLiteral("Keine Produktion geöffnet – Notiz nicht gespeichert"));
    setzeSprache("en");
    EXPECT_EQ(keineProduktionMeldung(texte()), QStringLiteral("No production open – note not saved"));
}

TEST_F(ProbenNotizAnlegen, WhiteSpaceAddsNothing) {
    auto s = starte();
    // A production has to be open here, or the result could be `keineProduktion` and say nothing
    // about blank text.
    s->newProduction(QStringLiteral("Faust"));
    Gesendet g;
    EXPECT_EQ(probenNotizAnlegen(*s, "  \n ", "licht", {}, g.sitzung()), NotizAnlage::leer);
    EXPECT_TRUE(s->currentProduction()->rehearsalNotes.isEmpty());
    EXPECT_TRUE(g.notizen.empty());
}

TEST_F(ProbenNotizAnlegen, StoresWithClockSceneRolesAndSendsWhileConnected) {
    auto s = starte();
    s->newProduction(QStringLiteral("Faust"));
    Role r;
    r.id = "f";
    r.name = "Gretchen";
    // The text below names this role, which is how its id gets into the note's `roleIds`.
    s->currentProduction()->roles << r;
    s->currentSceneId = QStringLiteral("szene");
    Gesendet g;
    RehearsalNote neu;
    ASSERT_EQ(probenNotizAnlegen(*s, "  Gretchen früher ", "ton", {"01:02:03", 3723400}, g.sitzung(), &neu),
              NotizAnlage::angelegt);
    ASSERT_EQ(s->currentProduction()->rehearsalNotes.size(), 1);
    // A reference into the list: the second note added further down may move the elements, so it
    // is not read after that.
    const auto& n = s->currentProduction()->rehearsalNotes.front();
    EXPECT_EQ(n.text, "Gretchen früher");
    EXPECT_EQ(n.timestamp, "01:02:03");
    EXPECT_EQ(n.elapsedMs, 3723400);
    EXPECT_EQ(n.category, "ton");
    EXPECT_EQ(n.sceneId, std::optional<QString>("szene"));
    EXPECT_EQ(n.roleIds, QStringList{"f"});
    ASSERT_EQ(g.notizen.size(), 1u);
    EXPECT_EQ(g.notizen[0].id, n.id);
    // Adding a note also reports once that typing has ended.
    EXPECT_EQ(g.tippen, std::vector<bool>{false});
    // Not connected: stored, nothing sent.
    g.verbunden = false;
    EXPECT_EQ(probenNotizAnlegen(*s, "zweite", "ton", {}, g.sitzung()), NotizAnlage::angelegt);
    EXPECT_EQ(g.notizen.size(), 1u);
    EXPECT_EQ(s->currentProduction()->rehearsalNotes.size(), 2);
}

struct BearbeitFall {
    const char* name;
    QString gespeichert;
    int64_t elapsed;
    QString neu;
    int64_t erwartet;
};

class ElapsedNachBearbeitung : public ::testing::TestWithParam<BearbeitFall> {};

// An unchanged text, compared without outer blanks, returns the stored value before anything is
// parsed; read as a duration, 19:30:05 would turn 125000 into 70205000. A changed text of three
// parts is converted, with an unreadable part as zero (00:x:05 gives 5000). Any other form keeps
// the old value.
TEST_P(ElapsedNachBearbeitung, Table) {
    RehearsalNote n;
    n.timestamp = GetParam().gespeichert;
    n.elapsedMs = GetParam().elapsed;
    EXPECT_EQ(elapsedNachBearbeitung(n, GetParam().neu), GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ElapsedNachBearbeitung,
    ::testing::Values(
        // Unchanged text keeps the fraction of a second.
        BearbeitFall{"UnveraendertBehaeltBruchteil", "00:01:23", 83456, "00:01:23", 83456},
        BearbeitFall{"UnveraendertMitLeerzeichen", "00:01:23", 83456, " 00:01:23 ", 83456},
        // A show note labelled with the time of day keeps its elapsed time.
        BearbeitFall{"VorstellungsUhrzeit", "19:30:05", 125000, "19:30:05", 125000},
        BearbeitFall{"ZweiTeile", "19:30", 125000, "19:30", 125000},
        BearbeitFall{"NeueZeit", "00:01:23", 83456, "00:02:00", 120000},
        BearbeitFall{"NeueZeitMitUnsinn", "00:01:23", 83456, "00:x:05", 5000},
        BearbeitFall{"NeueZeitFalscheForm", "00:01:23", 83456, "2 min", 83456}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
