// The change stamp of a production and its texts.

#include "hilfen.h"
#include "utils/zusammenarbeit/show_stand.h"

namespace kulisso::test {
namespace {

using Stand = StateTest;

// The box is filled before starte(), so the state loads a production that already carries 1000 and
// has a known content to compare with later saves.
TEST_F(Stand, StempelBewegtSichNurBeiEchterAenderung) {
    Production p;
    p.geaendertMs = 1000;
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({p})}, {QStringLiteral("schemaVersion"), 4}});
    auto s = starte();
    EXPECT_EQ(s->currentProduction()->geaendertMs, 1000);  // the first check only records

    // A save step without a change of content.
    s->persistAndNotify();
    // Carries out the postponed store write now. The stamp is decided there, so without this call
    // the next check would hold even if an unchanged save moved the stamp.
    s->flushPendingSave();
    EXPECT_EQ(s->currentProduction()->geaendertMs, 1000);

    // Taken before the rename, so the stamp set at the write cannot be smaller. Both may fall into
    // the same millisecond, hence GE and not GT below.
    const qint64 vorher = QDateTime::currentMSecsSinceEpoch();
    s->currentProduction()->name = QStringLiteral("Neu");
    s->persistAndNotify();
    EXPECT_EQ(s->currentProduction()->geaendertMs, 1000);  // stamped by the store write
    s->flushPendingSave();
    EXPECT_GE(s->currentProduction()->geaendertMs, vorher);
    const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
    EXPECT_EQ(gespeichert[0]["geaendert"].get<int64_t>(), s->currentProduction()->geaendertMs);
}

TEST(Abdruck, StempelZaehltNichtZumInhalt) {
    Production p;
    Json a = p.toJson();
    p.geaendertMs = 12345;
    Json b = p.toJson();
    EXPECT_NE(a, b);
    EXPECT_EQ(showAbdruck(a), showAbdruck(b));
    EXPECT_EQ(b["geaendert"], 12345);  // the argument is not changed
    // p still carries 12345 like b, so the two texts differ in the name alone.
    p.name = QStringLiteral("Anders");
    EXPECT_NE(showAbdruck(p.toJson()), showAbdruck(b));
}

TEST(Abdruck, NeuererStandBeimZusammenfuehren) {
    struct Fall {
        const char* a;
        const char* b;
        std::optional<int64_t> erwartet;
    };
    // The larger stamp wins (200 and 300 give 300), fractions are cut and not rounded (1500.7
    // gives 1500), and 0, null and a missing key all count as no stamp.
    const Fall faelle[] = {
        {R"({"geaendert":1500})", "{}", 1500},
        {R"({"geaendert":1500.7})", R"({"geaendert":900})", 1500},
        {"{}", "{}", std::nullopt},
        {R"({"geaendert":0})", R"({"geaendert":null})", std::nullopt},
        {R"({"geaendert":700})", R"({"geaendert":700.9})", 700},
        {R"({"geaendert":200})", R"({"geaendert":300})", 300},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.a) + " " + f.b);
        // The 99 comes from neither side, so a result that still shows it would mean the key was
        // neither overwritten nor removed.
        Json merged = Json::parse(R"({"id":"x","geaendert":99})");
        neuererStand(merged, Json::parse(f.a), Json::parse(f.b));
        if (f.erwartet) {
            ASSERT_TRUE(merged.contains("geaendert"));
            // get<int64_t>() would also convert a floating-point value, so the stored type is
            // checked separately.
            EXPECT_TRUE(merged["geaendert"].is_number_integer());
            EXPECT_EQ(merged["geaendert"].get<int64_t>(), *f.erwartet);
        } else {
            EXPECT_FALSE(merged.contains("geaendert"));
        }
    }
}

TEST(Abdruck, DatumsUndUhrzeitTexte) {
    const int jahr = QDate::currentDate().year();
    const int64_t dieses = QDateTime(QDate(jahr, 3, 5), QTime(9, 7)).toMSecsSinceEpoch();
    const int64_t frueher = QDateTime(QDate(2025, 3, 5), QTime(21, 30)).toMSecsSinceEpoch();
    EXPECT_EQ(standDatum(dieses, "de"), u"05.03.");
    EXPECT_EQ(standDatum(dieses, "en"), u"Mar 5");
    // During 2025 this date lies in the current year, and standDatum would then leave the year
    // out.
    if (jahr != 2025) {
        EXPECT_EQ(standDatum(frueher, "de"), u"05.03.2025");
        EXPECT_EQ(standDatum(frueher, "fr"), u"05.03.2025");
        EXPECT_EQ(standDatum(frueher, "en"), u"Mar 5, 2025");
    }
    EXPECT_EQ(standDatumLang(dieses, "de"), QStringLiteral("05.03.%1").arg(jahr));
    EXPECT_EQ(standDatumLang(frueher, "en"), u"Mar 5, 2025");
    EXPECT_EQ(standUhrzeit(dieses), u"09:07");
    EXPECT_EQ(standUhrzeit(frueher), u"21:30");
    EXPECT_EQ(_zwei(7), u"07");
    // Two digits are a minimum width: 7 is padded, 123 is not cut.
    EXPECT_EQ(_zwei(123), u"123");
}

}  // namespace
}  // namespace kulisso::test
