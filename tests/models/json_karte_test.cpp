#include "models/json_karte.h"
#include "models/json_lesen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kulisso {
namespace {

using KartenVorbild = nlohmann::ordered_map<std::string, int>;
using KarteUnterTest = JsonKarte<std::string, int>;

// Both hold the same entries in the same order.
bool karteGleich(const KarteUnterTest& k, const KartenVorbild& v) {
    return std::equal(k.begin(), k.end(), v.begin(), v.end(),
                      [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; });
}

// The stored files' bytes come back as they were: key order as written, integers apart
// from reals, 64-bit values, repeated keys as the parser always took them.
TEST(JsonKarte, TexteKommenByteGleichZurueck) {
    std::string viele = "{";
    for (int i = 0; i < 40; ++i) viele += (i ? ",\"k" : "\"k") + std::to_string((i * 17) % 40) + "\":" + std::to_string(i);
    viele += "}";
    std::string tief = "{\"z\":{";
    for (int i = 0; i < 30; ++i) tief += (i ? ",\"" : "\"") + std::string(1, char('z' - (i % 26))) + std::to_string(i) + "\":[1.5,2,-3]";
    tief += "},\"a\":0}";
    const struct {
        const char* name;
        std::string text;
    } faelle[] = {
        {"klein", R"({"b":1,"a":2.0,"c":"x"})"},
        {"zahlen", R"({"i":9223372036854775807,"n":-9223372036854775808,"u":18446744073709551615,"r":1.0,"e":1e+300})"},
        {"unicode", R"({"ä":"ö","日本":"語","":"leer"})"},
        {"viele", viele},
        {"verschachtelt", tief},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Json j = liesJsonBegrenzt(f.text);
        EXPECT_EQ(j.dump(), f.text);
        EXPECT_EQ(j.dump(), nlohmann::ordered_json::parse(f.text).dump());
    }
}

TEST(JsonKarte, DoppelteSchluesselWieZuvor) {
    std::string gross = "{";
    for (int i = 0; i < 30; ++i) gross += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    gross += "\"k3\":\"spaet\",\"k29\":null,\"neu\":1,\"k0\":[0]}";
    for (const std::string& text : {std::string(R"({"a":1,"b":2,"a":3})"), gross}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(liesJsonBegrenzt(text).dump(), nlohmann::ordered_json::parse(text).dump());
    }
}

// Random steps on the map and on nlohmann's ordered_map side by side, across the size
// at which the table appears and with a small key set, so that repeats, erasures and
// entries appended behind the map's back all meet the table.
TEST(JsonKarte, GleichtOrderedMapUnterZufaelligenSchritten) {
    std::mt19937 zufall(20261228);
    for (int runde = 0; runde < 24; ++runde) {
        KarteUnterTest k;
        KartenVorbild v;
        const int schluessel = 5 + runde * 6;
        for (int schritt = 0; schritt < 1000; ++schritt) {
            const std::string s = "s" + std::to_string(zufall() % schluessel);
            const int wert = int(zufall() % 1000);
            switch (zufall() % 10) {
            case 0: {
                const auto a = k.emplace(s, int(wert));
                const auto b = v.emplace(s, int(wert));
                ASSERT_EQ(a.second, b.second);
                ASSERT_EQ(a.first->first, b.first->first);
                break;
            }
            case 1: k[s] = wert, v[s] = wert; break;
            case 2: ASSERT_EQ(k.erase(s), v.erase(s)); break;
            case 3:
                if (!k.empty()) {
                    const auto i = zufall() % k.size();
                    k.erase(k.begin() + i);
                    v.erase(v.begin() + i);
                }
                break;
            case 4: ASSERT_EQ(k.count(s.c_str()), v.count(s.c_str())); break;
            case 5: {
                const KarteUnterTest& kk = k;
                const auto a = kk.find(std::string_view(s));
                const auto b = v.find(s);
                ASSERT_EQ(a == kk.end(), b == v.end());
                if (a != kk.end()) ASSERT_EQ(a->second, b->second);
                break;
            }
            case 6:
                // As jDazu does: appended without a search, a key may repeat.
                k.KarteUnterTest::Container::emplace_back(s, wert);
                v.KartenVorbild::Container::emplace_back(s, wert);
                break;
            case 7: {
                KarteUnterTest kopie = k;
                kopie[s + "k"] = 1;
                k = std::move(kopie);
                v[s + "k"] = 1;
                break;
            }
            case 8: ASSERT_EQ(k.insert({s, wert}).second, v.insert({s, wert}).second); break;
            default:
                if (v.count(s)) ASSERT_EQ(k.at(s), v.at(s));
                else ASSERT_THROW(k.at(s), std::out_of_range);
            }
            ASSERT_TRUE(karteGleich(k, v)) << "Runde " << runde << ", Schritt " << schritt;
        }
    }
}

// Only an object of more than a few keys carries a table, and every key of a large one
// is found through it, also after erasing from its middle.
TEST(JsonKarte, TabelleNurFuerGrosseObjekte) {
    KarteUnterTest k;
    for (int i = 0; i < int(KarteUnterTest::kOhneIndex); ++i) k["k" + std::to_string(i)] = i;
    EXPECT_FALSE(k.hatIndex());
    for (int i = int(KarteUnterTest::kOhneIndex); i < 20000; ++i) k["k" + std::to_string(i)] = i;
    EXPECT_TRUE(k.hatIndex());
    k.erase("k100");
    k.erase(k.begin() + 5000);  // "k5001" after the erasure above
    for (int i = 0; i < 20000; ++i) {
        const auto it = k.find("k" + std::to_string(i));
        if (i == 100 || i == 5001) EXPECT_EQ(it, k.end()) << i;
        else ASSERT_NE(it, k.end()) << i;
        if (it != k.end()) ASSERT_EQ(it->second, i);
    }
    k.clear();
    EXPECT_FALSE(k.hatIndex());
}

// Lookups change nothing: threads may search one constant tree side by side, its
// unindexed tail (written by jDazu) included.
TEST(JsonKarte, KonstanteSucheAusMehrerenFaeden) {
    Json j = jObjekt(0);
    for (int i = 0; i < 3000; ++i) j["k" + std::to_string(i)] = i;
    for (int i = 3000; i < 3100; ++i) jDazu(j, ("k" + std::to_string(i)).c_str(), i);
    const Json& fest = j;
    std::vector<std::thread> faeden;
    std::vector<int> fehler(4, 0);
    for (int f = 0; f < 4; ++f)
        faeden.emplace_back([&fest, &fehler, f] {
            for (int i = 0; i < 3100; ++i) {
                const auto it = fest.find("k" + std::to_string(i));
                if (it == fest.end() || it->get<int>() != i) ++fehler[size_t(f)];
            }
        });
    for (auto& t : faeden) t.join();
    EXPECT_EQ(fehler, std::vector<int>(4, 0));
}

// A value the object already holds stays where it is while the object grows: its
// entries are moved, not copied with all they hold, whether the parser, an insertion
// or a writer's `jDazu` adds the keys (a production's keys after its scenes).
TEST(JsonKarte, WachsenVerschiebtDieWerteStattSieZuKopieren) {
    const std::vector<std::pair<const char*, std::function<void(Json&, int)>>> wege = {
        {"operator[]", [](Json& j, int i) { j["k" + std::to_string(i)] = i; }},
        {"emplace", [](Json& j, int i) { j.emplace("k" + std::to_string(i), i); }},
        {"jDazu", [](Json& j, int i) { jDazu(j, ("k" + std::to_string(i)).c_str(), i); }},
    };
    for (const auto& [name, dazu] : wege) {
        Json j = Json::object();
        j["gross"] = Json::array({1, 2, 3});
        const Json::array_t* vorher = j["gross"].get_ptr<const Json::array_t*>();
        for (int i = 0; i < 100; ++i) dazu(j, i);
        EXPECT_EQ(j["gross"].get_ptr<const Json::array_t*>(), vorher) << name;
        EXPECT_EQ(j["gross"], Json::array({1, 2, 3})) << name;
        EXPECT_EQ(j["k99"], 99) << name;
    }
    // The parser: every cue of a scene read once, not once per doubling of the scene.
    const Json gelesen = Json::parse(R"({"cues":[{"a":1}],"b":1,"c":2,"d":3,"e":4,"f":5})");
    EXPECT_EQ(gelesen["cues"][0]["a"], 1);
    EXPECT_EQ(gelesen.size(), 6u);
}

}  // namespace
}  // namespace kulisso
