/*
 * Checks how the next free cue number is found, from the highest number of a department, its step
 * and, if numbering runs per scene, the range between two scene starts. mitSzenen() builds a small
 * production, the tests set the numbering per department in cueNummern, and the functions then
 * return numbers as text.
 */
#include "utils/cues/cue_nummern.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Scenes with the given start numbers (nan = none); every number is a cue of `gewerk`
// in the scene given by its index.
Production mitSzenen(QList<std::optional<double>> starts,
                     QList<std::pair<int, QString>> cues = {}, QString gewerk = "licht") {
    Production p;
    for (const auto& s : starts) p.scenes.append(Scene{.startNummer = s});
    // The index must name a scene that exists, so all scenes are appended before the first cue.
    for (const auto& [szene, num] : cues) p.scenes[szene].cues.append(Cue{.num = num, .gewerk = gewerk});
    return p;
}

}  // namespace

TEST(CueNummern, NaechsteNummerNachSchrittUndSzene) {
    struct Fall {
        const char* name;
        int64_t schritt;
        bool jeSzene;
        QList<std::optional<double>> starts;
        QList<std::pair<int, QString>> cues;
        int szene;
        QStringList dazu;
        const char* erwartet;
    };
    // Normally the next multiple of the step above the highest number wins: 25 with step 10 gives
    // 30. Letters around a number are ignored, so "12a" counts as 12. Within a range the result
    // must stay below the next start: after 190 the step would reach 200, so it shrinks to 1 and
    // gives 191; after 199 only the middle is left, 199.5, and then 199.75.
    const QList<Fall> faelle = {
        {"leer", 1, false, {std::nullopt}, {}, 0, {}, "1"},
        {"leer schritt 10", 10, false, {std::nullopt}, {}, 0, {}, "10"},
        {"hoechste 25", 10, false, {std::nullopt}, {{0, "10"}, {0, "20"}, {0, "25"}}, 0, {}, "30"},
        {"dezimal", 1, false, {std::nullopt}, {{0, "2.5"}}, 0, {}, "3"},
        {"Q-Vorsatz", 1, false, {std::nullopt}, {{0, "Q3"}, {0, "12a"}}, 0, {}, "13"},
        {"je Szene", 10, true, {100, 200}, {{0, "100"}, {0, "110"}}, 0, {}, "120"},
        {"vor Ende", 10, true, {100, 200}, {{0, "190"}}, 0, {}, "191"},
        {"Mitte", 10, true, {100, 200}, {{0, "199"}}, 0, {}, "199.5"},
        {"Mitte weiter", 10, true, {100, 200}, {{0, "199"}}, 0, {"199.5"}, "199.75"},
        {"zweite Szene leer", 10, true, {100, 200}, {{0, "110"}}, 1, {}, "200"},
        {"vor erstem Start", 10, true, {std::nullopt, 100}, {{1, "100"}}, 0, {}, "10"},
        {"ohne Starts wie aus", 10, true, {std::nullopt, std::nullopt}, {{1, "30"}}, 0, {}, "40"},
        {"erbt Start davor", 10, true, {100, std::nullopt, 200}, {{0, "100"}}, 1, {}, "110"},
        {"Starts verdreht", 10, true, {200, 100}, {{1, "150"}}, 0, {}, "200"},
    };
    for (const Fall& f : faelle) {
        Production p = mitSzenen(f.starts, f.cues);
        p.cueNummern.insert("licht", CueNummerung{.schritt = f.schritt, .jeSzene = f.jeSzene});
        EXPECT_EQ(naechsteCueNummer(p, "licht", p.scenes[f.szene].id, f.dazu), f.erwartet) << f.name;
    }
}

TEST(CueNummern, AndereGewerkeZaehlenNicht) {
    Production p = mitSzenen({std::nullopt}, {{0, "40"}}, "audio");
    EXPECT_EQ(naechsteCueNummer(p, "licht"), "1");
    // No numbering is set for this department, so the step is 1.
    EXPECT_EQ(naechsteCueNummer(p, "audio"), "41");
}

TEST(CueNummern, BereichEinerFremdenSzene) {
    Production p = mitSzenen({100, 200});
    auto [start, ende] = szenenBereich(p, "gibt-es-nicht");
    // An unknown scene is treated like one before the first start: from 0 up to 100.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(ende, 100);
}

TEST(CueNummern, MehrereNummern) {
    Production p = mitSzenen({std::nullopt}, {{0, "1"}});
    p.cueNummern.insert("licht", CueNummerung{.schritt = 5});
    // Without a start the numbers are multiples of the step above the highest one, hence 5 and not
    // 6.
    EXPECT_EQ(naechsteCueNummern(p, "licht", p.scenes[0].id, 3), (QStringList{"5", "10", "15"}));
    // With a start the numbers come unchecked, even when already used.
    EXPECT_EQ(naechsteCueNummern(p, "licht", {}, 3, 1.0), (QStringList{"1", "6", "11"}));
    EXPECT_TRUE(naechsteCueNummern(p, "licht", {}, 0).isEmpty());
}

TEST(CueNummern, SzenenStarts) {
    // Without any start there is nothing to continue. A single 0 still leads to 100, and two equal
    // starts move on to 400 instead of repeating 200.
    const struct { QList<std::optional<double>> starts; std::optional<double> erwartet; } faelle[] = {
        {{std::nullopt}, std::nullopt}, {{100, 200}, 300}, {{100, 200, 250}, 300},
        {{100}, 200}, {{0}, 100}, {{200, 200}, 400},
    };
    for (const auto& f : faelle) EXPECT_EQ(naechsterSzenenStart(mitSzenen(f.starts)), f.erwartet);

    Production p = mitSzenen({100, 200}, {{1, "210"}});
    p.cueNummern.insert("licht", CueNummerung{.schritt = 10, .jeSzene = true});
    // Gives the number a scene added at the end would begin with, here its start 300, without
    // adding that scene.
    EXPECT_EQ(naechsteCueNummerNeueSzene(p, "licht"), "300");
    EXPECT_EQ(p.scenes.size(), 2);

    startnummernVerteilen(p, 100);
    EXPECT_EQ(p.scenes[0].startNummer, 100);
    EXPECT_EQ(p.scenes[1].startNummer, 200);
}

TEST(CueNummern, NummerText) {
    // Whole numbers lose the decimal point, and fractions keep at most six places.
    EXPECT_EQ(nummerText(120.0), "120");
    EXPECT_EQ(nummerText(199.5), "199.5");
    EXPECT_EQ(nummerText(1.0 / 3), "0.333333");
    EXPECT_EQ(nummerText(199.9999999), "200.");
}

TEST(CueNummern, NaechsteFreieBehaeltSchritt) {
    Production p = mitSzenen({std::nullopt}, {{0, "10"}, {0, "20"}, {0, "x"}});
    // Spaces around the number are ignored, but the department must match.
    EXPECT_TRUE(isCueNumTaken(p, "licht", " 10 "));
    EXPECT_FALSE(isCueNumTaken(p, "audio", "10"));
    EXPECT_EQ(naechsteFreieCueNummer(p, "licht", "15", 5), "15");
    EXPECT_EQ(naechsteFreieCueNummer(p, "licht", "10", 10), "30");
    // 15 is reserved by the extra list and 20 by a cue, so steps of 5 lead to 25.
    EXPECT_EQ(naechsteFreieCueNummer(p, "licht", "10", 5, {"15"}), "25");
    // A taken text without a number cannot be stepped, so the search goes on from the highest
    // number, 20.
    EXPECT_EQ(naechsteFreieCueNummer(p, "licht", "x", 1), "21");
}
