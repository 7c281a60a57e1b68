/*
 * Checks the store that remembers the last cue of a running show and offers it again after a
 * restart. A position goes in through merke, is stamped by the clock handed to the store, and
 * reaches a JSON file through a writer thread that pauses between writes. The tests move that
 * clock by hand, but the writer's pauses run in real time, so they either wait for the file or
 * call abschliessen before looking at it. Reading back gives a position only for the same
 * production and within twelve hours of the stamp.
 */
#include "services/vorstellung/vorstellung_stelle.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <string>
#include <vector>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

QDateTime stelleUm(int h, int m, int s = 0, int ms = 0) { return QDateTime(QDate(2026, 3, 14), QTime(h, m, s, ms)); }

// One store on a file in its own folder, with a clock the test can set. The order of the members
// matters: datei needs dir, speicher needs datei, and destruction in reverse ends the store before
// its folder is removed. The clock holds this, so the object must stay where it was built.
struct StelleOrt {
    QTemporaryDir dir;
    QString datei = dir.filePath("stelle.json");
    QDateTime jetzt = stelleUm(20, 40);
    VorstellungStelleSpeicher speicher{datei, [this] { return jetzt; }};

    // What another process would read from the disk at this moment.
    QString aufDerPlatte() const {
        // A file that does not exist yet reads as empty text, so waiting tests can poll this
        // before the first write.
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void schreibRoh(const QString& text) {
        QFile f(datei);
        // A failed ASSERT returns from the function without a value, which is why this helper has
        // to be void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
};

}  // namespace

TEST(VorstellungStelle, JsonForm) {
    const VorstellungStelle s{"p1", "q12", stelleUm(20, 40, 5, 7)};
    // Compares the exact text, so the key order and the three digits of milliseconds are part of
    // the format.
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
    // Both ids must be non-empty texts and the time a real date: 30 February has the right form
    // but is refused. The fraction of a second may be missing or longer than three digits.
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
    // Of .123456 seconds, 123 milliseconds remain.
    EXPECT_EQ(mikro->zeit, stelleUm(20, 40, 0, 123));
}

TEST(VorstellungStelleSpeicher, DerSchreiberSchreibtDieNeuesteStelleVonSelbst) {
    StelleOrt o;
    o.speicher.merke("p1", "q11");
    // No flush, no quit: the writer thread puts it on the disk.
    EXPECT_TRUE(warteBis([&] { return o.aufDerPlatte().contains("\"q11\""); })) << o.aufDerPlatte().toStdString();
    // A burst of GOs: the newest wins, and the disk sees at most one write per pause.
    const uint64_t vorher = o.speicher.geschrieben();
    QElapsedTimer uhr;
    uhr.start();
    // Makes 49 calls that move the store's clock on by 49 * 150 = 7350 ms, while hardly any real
    // time passes.
    for (int i = 12; i <= 60; ++i) {
        o.jetzt = o.jetzt.addMSecs(150);
        o.speicher.merke("p1", QStringLiteral("q%1").arg(i));
    }
    EXPECT_TRUE(warteBis([&] { return o.aufDerPlatte().contains("\"q60\""); })) << o.aufDerPlatte().toStdString();
    // The limit uses the real time measured by uhr, not the store's clock. If the burst is on the
    // disk before one pause has passed, the division gives 0 and at most 2 writes are allowed for
    // 49 positions.
    EXPECT_LE(o.speicher.geschrieben() - vorher, uint64_t(uhr.elapsed() / VorstellungStelleSpeicher::kAbstandMs + 2));
    // A fresh store on the same file (the next start) finds the last one.
    VorstellungStelleSpeicher neu(o.datei, [&] { return stelleUm(20, 45); });
    const auto stelle = neu.lies("p1");
    ASSERT_TRUE(stelle);
    EXPECT_EQ(stelle->cueId, "q60");
    // The stamp is the store's clock at the last merke, not the time of the write or of the
    // reading.
    EXPECT_EQ(stelle->zeit, o.jetzt);
}

TEST(VorstellungStelleSpeicher, BeimBeendenStehtDieLetzteStelleSofortAufDerPlatte) {
    StelleOrt o;
    o.speicher.merke("p1", "q1");
    o.speicher.merke("p1", "q2");
    // Within the pause after the first write, the quit writes the newest at once.
    o.speicher.abschliessen();
    EXPECT_TRUE(o.aufDerPlatte().contains("\"q2\"")) << o.aufDerPlatte().toStdString();
    // A store used again after it ended writes again.
    o.speicher.merke("p1", "q3");
    o.speicher.abschliessen();
    EXPECT_TRUE(o.aufDerPlatte().contains("\"q3\"")) << o.aufDerPlatte().toStdString();
    EXPECT_EQ(QDir(o.dir.path()).entryList(QDir::Files), QStringList{"stelle.json"});  // no temporary file left
}

TEST(VorstellungStelleSpeicher, LiesTabelle) {
    struct Fall {
        const char* name;
        QDateTime lesen;
        QString produktion;
        bool angeboten;
    };
    // The window is twelve hours in both directions and includes its ends: 43,200,000 ms later is
    // still offered, one millisecond more is not. The early side is there for a clock that was set
    // back.
    const QDateTime gemerkt = stelleUm(20, 40);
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
        // Only the clock moves between remembering and reading. Nothing is flushed here, so lies
        // has to know a position that may not be on the disk yet.
        o.jetzt = f.lesen;
        EXPECT_EQ(o.speicher.lies(f.produktion).has_value(), f.angeboten);
    }
}

TEST(VorstellungStelleSpeicher, KaputteWerteGebenNichts) {
    // An empty file, broken JSON, JSON that is no object and a time of the wrong type all have to
    // end as "no position", without an exception reaching the caller.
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
    // Forgetting takes effect for readers at once; the file is checked only after abschliessen,
    // because removing it may be left to the writer.
    EXPECT_FALSE(o.speicher.lies("p1"));
    o.speicher.abschliessen();
    EXPECT_FALSE(QFile::exists(o.datei));

    o.speicher.merke("p1", "q12");
    o.speicher.abschliessen();
    EXPECT_TRUE(QFile::exists(o.datei));
    o.speicher.merke("p1", "");  // an empty id removes the old position
    o.speicher.abschliessen();
    EXPECT_FALSE(QFile::exists(o.datei));
    o.speicher.merke("p1", "q12");
    // An empty production id clears as well, even with a valid cue id beside it, so the position
    // stored just before is gone.
    o.speicher.merke("", "q12");
    EXPECT_FALSE(o.speicher.lies("p1"));
}
