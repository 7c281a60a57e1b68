// The costume department's model: change times as text and back, the strips of
// costume blocks and change places, their time states, the change list and the
// costume table by cue.

#include "utils/requisite/schnellumzuege.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

TEST(UmzugZeit, SekundenMinutenUndZurueck) {
    struct Fall {
        int64_t s;
        const char* text;
    } faelle[] = {{0, "0 s"}, {45, "45 s"}, {59, "59 s"}, {-5, "-5 s"}, {60, "1:00"},
                  {65, "1:05"}, {125, "2:05"}, {720, "12:00"}, {3600, "60:00"}, {6001, "100:01"}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(umzugZeit(f.s), QString::fromLatin1(f.text)) << f.s;
        if (f.s >= 60) EXPECT_EQ(zeitAusText(umzugZeit(f.s)), f.s) << f.s;
    }
}

TEST(ZeitAusText, NurZiffernUndMinutenMitSekundenUnterSechzig) {
    struct Fall {
        QString text;
        std::optional<int64_t> s;
    } faelle[] = {
        {" 90 ", 90}, {"0", 0}, {"1:30", 90}, {"2:5", 125}, {"01:30", 90}, {"0:59", 59},
        {"\t3:00\n", 180}, {"9223372036854775807", INT64_MAX},
        {"1:60", std::nullopt}, {"1:30:00", std::nullopt}, {"1,5", std::nullopt}, {"-5", std::nullopt},
        {"+5", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt}, {":30", std::nullopt},
        {"1:", std::nullopt}, {"1:005", std::nullopt}, {"1 :30", std::nullopt}, {"90 s", std::nullopt},
        {"9223372036854775808", std::nullopt}, {"153722867280912930:07", INT64_MAX},
        {"153722867280912930:08", std::nullopt},
        {QString::fromUtf8("\xd9\xa3"), std::nullopt},   // an Arabic-Indic three
        {QString::fromUtf8("\xef\xbc\x91:30"), std::nullopt},  // a full-width one
    };
    for (const Fall& f : faelle) EXPECT_EQ(zeitAusText(f.text), f.s) << f.text.toStdString();
}

}  // namespace
