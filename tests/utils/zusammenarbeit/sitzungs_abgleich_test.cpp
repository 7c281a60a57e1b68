#include "utils/zusammenarbeit/sitzungs_abgleich.h"

#include <gtest/gtest.h>

namespace kulisso {
namespace {

Json prod(const std::vector<std::string>& cues, const std::string& name = "Faust") {
    Json c = Json::array();
    for (const std::string& id : cues) c.push_back({{"id", id}, {"number", id}});
    return Json{{"id", "p1"}, {"name", name}, {"scenes", Json::array({Json{{"id", "s1"}, {"cues", c}}})}};
}

std::vector<std::string> cueIds(const Json& p) {
    std::vector<std::string> r;
    for (const Json& c : p["scenes"][0]["cues"]) r.push_back(c["id"]);
    return r;
}

TEST(SitzungsAbgleich, GeteilterTextIgnoriertReihenfolgeMarkeUndPdf) {
    const Json a = Json::parse(R"({"b":1,"a":{"y":2,"x":[{"d":1,"c":2}]},"_geteilt":"1","textbookPdfFile":"a.pdf"})");
    const Json b = Json::parse(R"({"a":{"x":[{"c":2,"d":1}],"y":2},"b":1,"_sitzung":{"v":3}})");
    EXPECT_EQ(geteilterText(a), geteilterText(b));
    EXPECT_EQ(geteilterText(a), R"({"a":{"x":[{"c":2,"d":1}],"y":2},"b":1})");
    EXPECT_NE(geteilterText(a), geteilterText(Json::parse(R"({"a":{"x":[{"c":2,"d":2}],"y":2},"b":1})")));
}

TEST(SitzungsAbgleich, GastUndHostEinigenSich) {
    AbgleichGastgeber host(QStringLiteral("H1"), std::nullopt);
    AbgleichGast gast(QStringLiteral("G"));
    // The host's first production reaches the guest, which takes it over.
    const Json v1 = host.ausgeben(prod({"a", "b"}));
    EXPECT_EQ(v1["_sitzung"]["v"], 1);
    gast.uebernommen(v1);
    // Both edit: the guest adds c, the host deletes b.
    const Json vomGast = gast.ausgeben(prod({"a", "b", "c"}));
    EXPECT_EQ(vomGast["_sitzung"]["nr"], 1);
    EXPECT_EQ(vomGast["_sitzung"]["basis"], 1);
    EXPECT_EQ(vomGast["_sitzung"]["sitzung"], "H1");
    const auto gemischt = host.zusammenfuehren(vomGast, prod({"a"}));
    ASSERT_TRUE(gemischt);
    EXPECT_EQ(cueIds(*gemischt), (std::vector<std::string>{"a", "c"}));
    // The same message again is ignored.
    EXPECT_FALSE(host.zusammenfuehren(vomGast, prod({"a"})));
    // The host's answer acknowledges message 1; the guest has nothing open then.
    const Json antwort = host.ausgeben(*gemischt);
    EXPECT_EQ(antwort["_sitzung"]["an"]["G"], 1);
    EXPECT_TRUE(gast.nochOffen(prod({"a", "b", "c"})));
    const Json beimGast = gast.empfangen(antwort, prod({"a", "b", "c"}));
    EXPECT_EQ(cueIds(beimGast), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(gast.bestaetigt(), 1);
    EXPECT_FALSE(gast.nochOffen(beimGast));
    EXPECT_TRUE(gast.nochOffen(prod({"a", "c", "d"})));
}

TEST(SitzungsAbgleich, OhneBasisOhneBlockUndNachfolger) {
    AbgleichGastgeber host(QStringLiteral("H1"), std::nullopt);
    host.ausgeben(prod({"a", "b"}));
    // A guest without base: merged without reference (nothing deleted), still acknowledged.
    AbgleichGast neu(QStringLiteral("N"));
    const auto r = host.zusammenfuehren(neu.ausgeben(prod({"x"})), prod({"a", "b"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(host.ausgeben(*r)["_sitzung"]["an"]["N"], 1);
    // Without a block: merged against the current version; the host keeps its PDF name.
    Json fremd = prod({"a", "b", "z"});
    fremd["textbookPdfFile"] = "fremd.pdf";
    Json eigen = prod({"a", "b", "x"});
    eigen["textbookPdfFile"] = "eigen.pdf";
    const auto ohne = host.zusammenfuehren(fremd, eigen);
    ASSERT_TRUE(ohne);
    EXPECT_EQ((*ohne)["textbookPdfFile"], "eigen.pdf");

    // A successor's first production merges against the base of the old host.
    AbgleichGast gast(QStringLiteral("G"));
    gast.uebernommen(host.ausgeben(prod({"a", "b"})));
    EXPECT_EQ(gast.sitzungFuerNachfolger(), QStringLiteral("H1"));
    AbgleichGastgeber nachfolger(QStringLiteral("H2"), QStringLiteral("H1"));
    const Json erste = nachfolger.ausgeben(prod({"b"}));  // the successor deleted a
    EXPECT_EQ(erste["_sitzung"]["vorher"], "H1");
    EXPECT_EQ(cueIds(gast.empfangen(erste, prod({"a", "b"}))), (std::vector<std::string>{"b"}));
    gast.vergessen();
    EXPECT_FALSE(gast.basis());
    EXPECT_FALSE(gast.sitzungFuerNachfolger());
}

// Two guests of one host; the host leaves, one guest succeeds it. The other's edit, made
// on the old host's version and reaching the successor first, merges against that
// version there: the guest's title wins at the successor as at the guest, and the two
// end alike, with nothing left open.
TEST(SitzungsAbgleich, NachfolgerKenntDieBasisDerGaesteDesAltenHosts) {
    const auto mitTitel = [](const std::string& titel) {
        Json p = prod({"a", "b"});
        p["scenes"][0]["cues"][0]["title"] = titel;
        return p;
    };
    const auto titel = [](const Json& p) { return p["scenes"][0]["cues"][0].value("title", std::string()); };
    AbgleichGastgeber alt(QStringLiteral("H1"), std::nullopt);
    const Json v = alt.ausgeben(mitTitel("Nacht"));
    AbgleichGast nachfolgerAlsGast(QStringLiteral("B")), gast(QStringLiteral("C"));
    nachfolgerAlsGast.uebernommen(v);
    gast.uebernommen(v);
    const Json vonC = gast.ausgeben(mitTitel("Sturm"));

    AbgleichGastgeber nachfolger(QStringLiteral("H2"), nachfolgerAlsGast.sitzungFuerNachfolger());
    nachfolger.vorherBasisSetzen(nachfolgerAlsGast.basisVersion(), *nachfolgerAlsGast.basis());
    const auto beimHost = nachfolger.zusammenfuehren(vonC, mitTitel("Nacht"));
    ASSERT_TRUE(beimHost);
    EXPECT_EQ(titel(*beimHost), "Sturm");
    const Json beimGast = gast.empfangen(nachfolger.ausgeben(*beimHost), mitTitel("Sturm"));
    EXPECT_EQ(titel(beimGast), titel(*beimHost));
    EXPECT_FALSE(gast.nochOffen(beimGast));

    // A guest whose base is another version of the old host: no base known, as before.
    AbgleichGast d(QStringLiteral("D"));
    d.uebernommen(v);
    AbgleichGastgeber anderer(QStringLiteral("H3"), QStringLiteral("H1"));
    anderer.vorherBasisSetzen(d.basisVersion() + 6, v);
    const auto ohne = anderer.zusammenfuehren(d.ausgeben(mitTitel("Sturm")), mitTitel("Nacht"));
    ASSERT_TRUE(ohne);
    EXPECT_EQ(titel(*ohne), "Nacht");
}

TEST(SitzungsAbgleich, FalscheBlockwerteScheitern) {
    AbgleichGastgeber host(QStringLiteral("H1"), std::nullopt);
    AbgleichGast gast(QStringLiteral("G"));
    for (const char* block : {R"({"von":1,"nr":2})", R"({"von":"G","nr":"2"})", R"({"sitzung":"H1","basis":"x"})"}) {
        Json p = prod({"a"});
        p["_sitzung"] = Json::parse(block);
        EXPECT_THROW(host.zusammenfuehren(p, prod({"a"})), std::runtime_error) << block;
    }
    for (const char* block : {R"({"sitzung":5,"v":1})", R"({"sitzung":"H","v":"1"})", R"({"sitzung":"H","v":1,"an":{"G":"x"}})"}) {
        Json p = prod({"a"});
        p["_sitzung"] = Json::parse(block);
        EXPECT_THROW(gast.empfangen(p, prod({"a"})), std::runtime_error) << block;
    }
}

TEST(SitzungsAbgleich, AufraeumenDerVersionen) {
    struct Fall {
        size_t groesse;
        size_t bleiben;
    };
    for (const Fall& f : {Fall{3000000, 10}, Fall{10, 12}}) {
        AbgleichGastgeber host(QStringLiteral("H"), std::nullopt);
        std::map<int64_t, std::string> s;
        for (int64_t v = 1; v <= 12; ++v) s[v] = std::string(f.groesse, 'x');
        host._staendeSetzen(s, 12);
        host._aufraeumen();
        EXPECT_EQ(host.staende().size(), f.bleiben);
        EXPECT_TRUE(host.staende().count(12));
        if (f.bleiben == 10) EXPECT_EQ(host.staende().begin()->first, 3);
    }
}

}  // namespace
}  // namespace kulisso
