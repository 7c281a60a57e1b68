/*
 * Checks the helpers of the break clock: reading an entry as the time left, choosing the warning
 * level for that time, and writing a time of day. An entry is either a number of minutes or a time
 * of day and ends up in milliseconds, the unit the levels are chosen by. The current time is
 * handed in, so the results do not depend on when the test runs.
 */
#include "utils/vorstellung/pausenuhr.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <vector>

using namespace kulisso;

namespace {
QDateTime pauseUm(int h, int m, int s) { return QDateTime(QDate(2026, 3, 14), QTime(h, m, s)); }
}  // namespace

TEST(ZielAusEingabe, Tabelle) {
    struct Fall {
        const char* eingabe;
        QDateTime jetzt;
        std::optional<int64_t> erwartet;
    };
    // The 30 s past the minute show that a time of day counts to its full minute: 20:39 is 30 s
    // away, 21.00 is 21 min 30 s or 1'290'000 ms.
    const QDateTime abend = pauseUm(20, 38, 30);
    // Both kinds of entry end at 12 hours: 720 minutes are 43'200'000 ms and still valid, as is
    // 07:00 seen from 19:00:00, but one second earlier it is too far. A time already past means
    // the next day.
    const std::vector<Fall> faelle = {
        {"25", abend, 1'500'000},
        {"  25 min ", abend, 1'500'000},
        {"25m", abend, 1'500'000},
        {" 25 Minuten", abend, 1'500'000},
        {"25MIN", abend, 1'500'000},
        {"0", abend, std::nullopt},
        {"1", abend, 60'000},
        {"720", abend, 43'200'000},
        {"721", abend, std::nullopt},
        {"1000", abend, std::nullopt},
        {"", abend, std::nullopt},
        {"   ", abend, std::nullopt},
        {"25 sek", abend, std::nullopt},
        {"-5", abend, std::nullopt},
        {"20:38", abend, std::nullopt},  // 23 h 59 min 30 s ahead
        {"20:39", abend, 30'000},
        {"8.39", abend, std::nullopt},   // 12 h 0 min 30 s ahead
        {"07:00", pauseUm(19, 0, 0), 43'200'000},
        {"07:00", pauseUm(18, 59, 59), std::nullopt},
        {"24:00", abend, std::nullopt},
        {"12:60", abend, std::nullopt},
        {"1:5", abend, std::nullopt},    // neither a time nor a duration
        {"21.00", abend, 1'290'000},
        {"123:45", abend, std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "'" << f.eingabe << "' at " << f.jetzt.toString().toStdString());
        EXPECT_EQ(zielAusEingabe(QString::fromUtf8(f.eingabe), f.jetzt), f.erwartet);
    }
}

TEST(PausenStufe, Grenzen) {
    // A level includes its upper limit: 180'000 ms is still drei, one more is fuenf. At 0 the
    // break is already overrun.
    const std::vector<std::pair<int64_t, PausenStufe>> faelle = {
        {-1, PausenStufe::ueberzogen},         {0, PausenStufe::ueberzogen},
        {1, PausenStufe::drei},                {179'000, PausenStufe::drei},
        {180'000, PausenStufe::drei},          {180'001, PausenStufe::fuenf},
        {300'000, PausenStufe::fuenf},         {300'001, PausenStufe::zehn},
        {600'000, PausenStufe::zehn},          {600'001, PausenStufe::ruhig},
    };
    for (const auto& [rest, stufe] : faelle) {
        SCOPED_TRACE(rest);
        EXPECT_EQ(pausenStufe(rest), stufe);
    }
}

TEST(UhrzeitKurz, ZweiStellen) {
    // Seconds are cut off, not rounded: 08:05:59 stays 08:05.
    EXPECT_EQ(uhrzeitKurz(pauseUm(8, 5, 59)), "08:05");
    EXPECT_EQ(uhrzeitKurz(pauseUm(20, 38, 0).addMSecs(25 * 60'000)), "21:03");
}
