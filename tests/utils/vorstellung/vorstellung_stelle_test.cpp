/*
 * Checks how a place in a production, given by production id, cue id and time, is turned into
 * JSON, kept in an ini file and offered again. The first tests take the JSON form alone; the later
 * ones run the store on a temporary ini file with a clock the test sets. `merke` stamps a position
 * with that clock and `lies` compares the stamp with the clock at reading, so a test sets the time
 * before each of the two calls.
 */
#include "utils/vorstellung/vorstellung_stelle.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSettings>
#include <QTemporaryDir>
#include <QTime>

#include <string>
#include <vector>

using namespace kulisso;

namespace {

// A fixed day keeps the results independent of the real clock.
QDateTime stelleUm(int h, int m, int s = 0, int ms = 0) { return QDateTime(QDate(2026, 3, 14), QTime(h, m, s, ms)); }

// Members are built in the order declared: `ini` needs `dir`, and `speicher` needs `ini`. The
// store's clock reads `jetzt` through `this` at each call, so assigning `jetzt` moves the store's
// time without building a new store.
struct StelleOrt {
    QTemporaryDir dir;
    QString ini = dir.filePath("prefs.ini");
    QDateTime jetzt = stelleUm(20, 40);
    VorstellungStelleSpeicher speicher{ini, [this] { return jetzt; }};

    // What another process would read from the disk at this moment.
    QString aufDerPlatte() const {
        QSettings s(ini, QSettings::IniFormat);
        // A missing key gives an empty string, which is how the tests below see that a position is
        // gone.
        return s.value(VorstellungStelleSpeicher::kSchluessel).toString();
    }
    // Bypasses `merke`, so a test can place text under the key that `toJson` would not produce.
    void schreibRoh(const QString& text) {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(VorstellungStelleSpeicher::kSchluessel, text);
        s.sync();
    }
};

}  // namespace

TEST(VorstellungStelle, JsonForm) {
    const VorstellungStelle s{"p1", "q12", stelleUm(20, 40, 5, 7)};
    // Seven milliseconds must come out padded, as .007, and the time carries no zone suffix.
    EXPECT_EQ(s.toJson().dump(), R"({"prod":"p1","cue":"q12","zeit":"2026-03-14T20:40:05.007"})");
    const auto zurueck = VorstellungStelle::fromJson(s.toJson());
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(zurueck->zeit, s.zeit);
}

TEST(VorstellungStelle, FromJsonTabelle) {
    struct Fall {
        const char* json;
        bool gueltig;
    };
    // Each text is well-formed JSON, so a refusal comes from `fromJson` and not from the parser.
    // 30 February has the right shape but is no date.
    const std::vector<Fall> faelle = {
        {R"({"prod":"p","cue":"c","zeit":"2026-03-14T20:40:00.000"})", true},
        {R"({"prod":"p","cue":"c","zeit":"2026-03-14T20:40:00.123456"})", true},  // with microseconds
        {R"({"prod":"p","cue":"c","zeit":"2026-03-14T20:40:00"})", true},
        {R"({"prod":"","cue":"c","zeit":"2026-03-14T20:40:00.000"})", false},
        {R"({"prod":"p","cue":"","zeit":"2026-03-14T20:40:00.000"})", false},
        {R"({"prod":"p","cue":"c","zeit":"gestern"})", false},
        {R"({"prod":"p","cue":"c","zeit":"2026-02-30T20:40:00.000"})", false},
        {R"({"prod":"p","cue":"c"})", false},
        {R"({"prod":1,"cue":"c","zeit":"2026-03-14T20:40:00.000"})", false},
        {R"({"prod":"p","cue":["c"],"zeit":"2026-03-14T20:40:00.000"})", false},
        {R"(["p","c"])", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json);
        EXPECT_EQ(VorstellungStelle::fromJson(Json::parse(f.json)).has_value(), f.gueltig);
    }
    const auto mikro =
        VorstellungStelle::fromJson(Json::parse(R"({"prod":"p","cue":"c","zeit":"2026-03-14T20:40:00.123456"})"));
    ASSERT_TRUE(mikro);
    // Digits past the milliseconds are dropped: .123456 reads as 123 ms.
    EXPECT_EQ(mikro->zeit, stelleUm(20, 40, 0, 123));
}

TEST(VorstellungStelleSpeicher, JederMerkeStehtSofortAufDerPlatte) {
    StelleOrt o;
    o.speicher.merke("p1", "q11");
    EXPECT_TRUE(o.aufDerPlatte().contains("\"q11\""));
    o.jetzt = o.jetzt.addSecs(3);
    o.speicher.merke("p1", "q12");
    EXPECT_TRUE(o.aufDerPlatte().contains("\"q12\""));
    // A fresh store on the same file (the next start) finds the last one.
    VorstellungStelleSpeicher neu(o.ini, [&] { return stelleUm(20, 45); });
    const auto stelle = neu.lies("p1");
    ASSERT_TRUE(stelle);
    EXPECT_EQ(stelle->cueId, "q12");
    // The stamp is that of the second `merke`, 20:40:03, not the new store's clock of 20:45.
    EXPECT_EQ(stelle->zeit, stelleUm(20, 40, 3));
}

TEST(VorstellungStelleSpeicher, LiesTabelle) {
    struct Fall {
        const char* name;
        QDateTime lesen;
        QString produktion;
        bool angeboten;
    };
    const QDateTime gemerkt = stelleUm(20, 40);
    // The limit is 12 hours either way, inclusive: saved at 20:40, a position is still offered at
    // 08:40 the next day, but not one millisecond later.
    const std::vector<Fall> faelle = {
        {"five minutes later", gemerkt.addSecs(300), "p1", true},
        {"exactly 12 h later", gemerkt.addSecs(12 * 3600), "p1", true},
        {"12 h and 1 ms later", gemerkt.addMSecs(12LL * 3600 * 1000 + 1), "p1", false},
        {"12 h before (clock set back)", gemerkt.addSecs(-12 * 3600), "p1", true},
        {"more than 12 h before", gemerkt.addSecs(-12 * 3600 - 1), "p1", false},
        {"another production", gemerkt.addSecs(300), "p2", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        StelleOrt o;
        o.jetzt = gemerkt;
        o.speicher.merke("p1", "q12");
        o.jetzt = f.lesen;
        EXPECT_EQ(o.speicher.lies(f.produktion).has_value(), f.angeboten);
    }
}

TEST(VorstellungStelleSpeicher, KaputteWerteGebenNichts) {
    // The empty text and the lone brace do not parse; `[]` and `42` parse but are no objects; the
    // last has good ids but a number as its time.
    for (const QString& roh : {QString(), QStringLiteral("{"), QStringLiteral("[]"), QStringLiteral("42"),
                               QStringLiteral(R"({"prod":"p1","cue":"q1","zeit":5})")}) {
        SCOPED_TRACE(roh.toStdString());
        StelleOrt o;
        o.schreibRoh(roh);
        EXPECT_FALSE(o.speicher.lies("p1"));
    }
}

TEST(VorstellungStelleSpeicher, VergissUndLeereIds) {
    StelleOrt o;
    o.speicher.merke("p1", "q12");
    o.speicher.vergiss();
    EXPECT_TRUE(o.aufDerPlatte().isEmpty());
    EXPECT_FALSE(o.speicher.lies("p1"));

    o.speicher.merke("p1", "q12");
    o.speicher.merke("p1", "");  // an empty id removes the old position
    EXPECT_TRUE(o.aufDerPlatte().isEmpty());
    o.speicher.merke("p1", "q12");
    o.speicher.merke("", "q12");
    // Had the call with the empty production id merely been ignored, q12 would still be offered
    // here.
    EXPECT_FALSE(o.speicher.lies("p1"));
}
