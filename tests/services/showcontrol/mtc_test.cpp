// MIDI time code: message bytes, parsing, frame arithmetic with drop-frame counted
// the broadcast way, quarter-frame assembling, and the pacing of a master on an
// injected clock (late wake-ups, gaps, two-frame runs).
#include "hilfen.h"
#include "utils/showcontrol/mtc.h"
#include "utils/showcontrol/mtc_takt.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

SmpteTime zeit(int h, int m, int s, int f, SmpteRate r = SmpteRate::fps25) { return {h, m, s, f, r}; }

}  // namespace

TEST(Mtc, VollbildUndViertelbilderDesBeispiels) {
    const SmpteTime t = zeit(10, 20, 30, 15);
    EXPECT_EQ(hexText(Mtc::fullFrame(t)), "F0 7F 7F 01 01 2A 14 1E 0F F7");
    QStringList viertel;
    for (int i = 0; i < 8; ++i) viertel << hexText(Mtc::quarterFrame(t, i));
    EXPECT_EQ(viertel, (QStringList{"F1 0F", "F1 10", "F1 2E", "F1 31", "F1 44", "F1 51", "F1 6A", "F1 72"}));
    EXPECT_EQ(Mtc::parseFullFrame(Mtc::fullFrame(t)), t);
}

TEST(Mtc, VollbildLesen) {
    const struct {
        const char* bytes;
        std::optional<SmpteTime> erwartet;
    } faelle[] = {
        {"F0 7F 7F 01 01 2A 14 1E 0F F7", zeit(10, 20, 30, 15)},
        {"F0 7F 00 01 01 2A 14 1E 0F F7", zeit(10, 20, 30, 15)},  // device id 00
        {"F0 7F 7F 01 01 41 00 00 1D F7", zeit(1, 0, 0, 29, SmpteRate::fps2997df)},
        {"F0 7F 7F 01 01 2A 14 1E 0F", std::nullopt},           // nine bytes
        {"F0 7F 7F 01 01 2A 14 1E 0F F7 00", std::nullopt},     // eleven
        {"F0 7F 7F 02 01 2A 14 1E 0F F7", std::nullopt},        // 02 as fourth byte
        {"F0 7F 7F 01 01 2A 14 1E 19 F7", std::nullopt},        // frame 25 at 25 fps
        {"F0 7F 7F 01 01 38 00 00 00 F7", std::nullopt},        // hour 24
        {"", std::nullopt},
    };
    for (const auto& f : faelle) EXPECT_EQ(Mtc::parseFullFrame(hex(f.bytes)), f.erwartet) << f.bytes;
}

TEST(Mtc, BildArithmetik) {
    EXPECT_EQ(SmpteTime::fromTotalFrames(90000, SmpteRate::fps25), zeit(1, 0, 0, 0));
    EXPECT_EQ(SmpteTime::fromTotalFrames(2160000, SmpteRate::fps25), zeit(0, 0, 0, 0));
    EXPECT_EQ(SmpteTime::fromTotalFrames(-5, SmpteRate::fps25), zeit(0, 0, 0, 0));
    EXPECT_EQ(zeit(10, 20, 30, 15).totalFrames(), 930765);
    EXPECT_EQ(zeit(1, 0, 0, 0, SmpteRate::fps30).totalFrames(), 108000);
    // Drop-frame: ;00 and ;01 do not exist at minute starts except every tenth.
    EXPECT_EQ(zeit(1, 0, 0, 0, SmpteRate::fps2997df).totalFrames(), 107892);
    const struct {
        qint64 n;
        SmpteTime t;
    } df[] = {
        {1798, zeit(0, 0, 59, 28, SmpteRate::fps2997df)}, {1799, zeit(0, 0, 59, 29, SmpteRate::fps2997df)},
        {1800, zeit(0, 1, 0, 2, SmpteRate::fps2997df)},   {17980, zeit(0, 9, 59, 28, SmpteRate::fps2997df)},
        {17982, zeit(0, 10, 0, 0, SmpteRate::fps2997df)}, {17983, zeit(0, 10, 0, 1, SmpteRate::fps2997df)},
        {17982 + 1800, zeit(0, 11, 0, 2, SmpteRate::fps2997df)},
        {107892, zeit(1, 0, 0, 0, SmpteRate::fps2997df)},
    };
    for (const auto& f : df) {
        EXPECT_EQ(SmpteTime::fromTotalFrames(f.n, SmpteRate::fps2997df), f.t) << f.n;
        EXPECT_EQ(f.t.totalFrames(), f.n) << f.t.label().toStdString();
    }
    // Every frame of a day comes back as itself.
    for (qint64 n = 0; n < smpteFramesProTag(SmpteRate::fps2997df); n += 997)
        ASSERT_EQ(SmpteTime::fromTotalFrames(n, SmpteRate::fps2997df).totalFrames(), n);
    EXPECT_EQ(zeit(1, 2, 3, 4).label(), "01:02:03:04");
    EXPECT_EQ(smpteRateFromCode(6), SmpteRate::fps2997df);
    EXPECT_EQ(smpteRateFromCode(-1), SmpteRate::fps30);
}

TEST(Mtc, ViertelbilderZusammensetzen) {
    const SmpteTime t = zeit(10, 20, 30, 15);
    MtcQuarterFrameAssembler a;
    // A run starting at piece 3 gives nothing, the next whole run the time.
    for (int i = 3; i < 8; ++i) EXPECT_EQ(a.feed(quint8(Mtc::quarterFrame(t, i)[1])), std::nullopt);
    std::optional<SmpteTime> r;
    for (int i = 0; i < 8; ++i) r = a.feed(quint8(Mtc::quarterFrame(t, i)[1]));
    EXPECT_EQ(r, t);
    // A run with a piece missing gives nothing at its piece 7.
    for (int i = 0; i < 8; ++i)
        if (i != 4) r = a.feed(quint8(Mtc::quarterFrame(t, i)[1]));
    EXPECT_EQ(r, std::nullopt);
    // Rate bits of drop-frame.
    const SmpteTime df = zeit(0, 1, 0, 2, SmpteRate::fps2997df);
    for (int i = 0; i < 8; ++i) r = a.feed(quint8(Mtc::quarterFrame(df, i)[1]));
    EXPECT_EQ(r, df);
}

TEST(MtcTakt, LaeufeTragenEineZeitUndGehenZweiBilderWeiter) {
    MtcTakt t;
    const qint64 s = 1'000'000'000;
    t.starten(s, 0, SmpteRate::fps25);
    MtcTakt::Faellig f = t.bis(s);
    ASSERT_EQ(f.nachrichten.size(), 2);  // the full frame and piece 0
    EXPECT_EQ(hexText(f.nachrichten[0]), "F0 7F 7F 01 01 20 00 00 00 F7");
    // 10 ms per quarter frame at 25 fps: after 70 ms pieces 1 to 7 are due.
    f = t.bis(s + 70'000'000);
    ASSERT_EQ(f.nachrichten.size(), 7);
    EXPECT_EQ(f.zeit, zeit(0, 0, 0, 2));
    f = t.bis(s + 79'000'000);
    EXPECT_TRUE(f.nachrichten.isEmpty());
    EXPECT_EQ(t.naechsteNs(), s + 80'000'000);
    f = t.bis(s + 80'000'000);
    ASSERT_EQ(f.nachrichten.size(), 1);
    EXPECT_EQ(hexText(f.nachrichten[0]), "F1 02");  // the second run carries frame 2
}

TEST(MtcTakt, LueckeGibtVollbildDerJetzigenZeitStattSchwall) {
    MtcTakt t;
    t.starten(0, 0, SmpteRate::fps25);
    t.bis(0);
    // The main loop (or the machine) stalls for 300 ms: one full frame of the
    // present time, then the pieces resume with the next run.
    MtcTakt::Faellig f = t.bis(300'000'000);
    ASSERT_EQ(f.nachrichten.size(), 1);
    EXPECT_EQ(Mtc::parseFullFrame(f.nachrichten[0]), zeit(0, 0, 0, 7));
    EXPECT_EQ(f.zeit, zeit(0, 0, 0, 7));
    EXPECT_EQ(t.naechsteNs(), 320'000'000);
    f = t.bis(320'000'000);
    ASSERT_EQ(f.nachrichten.size(), 1);
    EXPECT_EQ(hexText(f.nachrichten[0]), "F1 08");  // run 4 carries frame 8
}

TEST(MtcTakt, DropFrameMinutenUndTempo) {
    MtcTakt t;
    // 29.97 df: starting at frame index 1796 (00:00:59;26) the runs carry 59;26, 59;28,
    // then 01:00;02.
    t.starten(0, 1796, SmpteRate::fps2997df);
    QList<SmpteTime> zeiten;
    MtcQuarterFrameAssembler a;
    qint64 jetzt = 0;
    while (zeiten.size() < 3) {
        for (const QByteArray& b : t.bis(jetzt).nachrichten)
            if (quint8(b[0]) == 0xF1)
                if (auto z = a.feed(quint8(b[1]))) zeiten << *z;
        jetzt = t.naechsteNs();
    }
    EXPECT_EQ(zeiten, (QList<SmpteTime>{zeit(0, 0, 59, 26, SmpteRate::fps2997df), zeit(0, 0, 59, 28, SmpteRate::fps2997df),
                                        zeit(0, 1, 0, 2, SmpteRate::fps2997df)}));
    // One hour of wall clock is 107,892 frames at 30000/1001 frames a second.
    MtcTakt stunde;
    stunde.starten(0, 0, SmpteRate::fps2997df);
    EXPECT_EQ(stunde.zeitBei(3600LL * 1'000'000'000), zeit(1, 0, 0, 0, SmpteRate::fps2997df));
    // And 00:09:59;28 is followed by 00:10:00;00.
    MtcTakt zehn;
    zehn.starten(0, 17980, SmpteRate::fps2997df);
    EXPECT_EQ(zehn.zeitBei(0), zeit(0, 9, 59, 28, SmpteRate::fps2997df));
    EXPECT_EQ(zehn.zeitBei(2 * 1001 * 1'000'000 / 30 + 1), zeit(0, 10, 0, 0, SmpteRate::fps2997df));
}
