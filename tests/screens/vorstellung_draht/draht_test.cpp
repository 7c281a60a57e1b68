// The real program under Xvfb with a show of OSC cues, keys through XTest and a
// receiver stamping the datagrams. On a disk whose every sync takes a second, each GO
// still leaves at once, none is lost or doubled, and a kill finds the resume position at
// most one GO behind; a key held down with the server's auto-repeat on is one GO.
// The bounds on time are wide: they tell a GO waiting behind a sync (seconds) from one
// on a busy machine; bench_taste_zum_draht measures the real figures.

#include "draht.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class Draht : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x_.starten()) GTEST_SKIP() << "Xvfb does not start here";
        ASSERT_NE(empfaenger_.port(), 0);
        ASSERT_TRUE(k_.vorbereiten(empfaenger_.port()));
    }
    // Starts the program and makes it take keys; the highest cue fired on the way.
    void starten(const QString& vorlade = {}) {
        ASSERT_TRUE(k_.starten(QStringLiteral(KULISSO_PROGRAMM), x_.anzeige(), vorlade));
        const std::optional<size_t> n = k_.bereitMachen(x_.tasten(), empfaenger_);
        ASSERT_TRUE(n.has_value()) << k_.ausgabe().toStdString();
        for (const auto& e : empfaenger_.eingaenge()) schonGefeuert_ = std::max(schonGefeuert_, drahtCueNummer(e.adresse));
        vorher_ = *n;
        ASSERT_GT(schonGefeuert_, 0);
    }
    // The cue numbers that arrived since the program took keys.
    std::vector<int> seitdem() const {
        std::vector<int> r;
        const auto alle = empfaenger_.eingaenge();
        for (size_t i = vorher_; i < alle.size(); ++i) r.push_back(drahtCueNummer(alle[i].adresse));
        return r;
    }

    XServer x_;
    DrahtEmpfaenger empfaenger_;
    KulissoUnterX k_;
    int schonGefeuert_ = 0;
    size_t vorher_ = 0;
};

TEST_F(Draht, LangsamePlatteHaeltKeinenGoAuf) {
    starten(QStringLiteral(LANGSAME_PLATTE));
    constexpr int kGos = 100;
    const auto abstand = std::chrono::milliseconds(150);
    std::vector<DrahtUhr::time_point> tasten;
    const DrahtUhr::time_point anfang = DrahtUhr::now() + std::chrono::milliseconds(50);
    DrahtUhr::time_point losgelassen = anfang;
    for (int i = 0; i < kGos; ++i) {
        // Behind the schedule on a loaded machine, the next press would follow the
        // release's round trip at once: the X server would stamp both in one
        // millisecond, which is how it reports a held key's repeat, and the program
        // rightly takes that for one held key. No finger is that fast; a pause is kept.
        std::this_thread::sleep_until(std::max(anfang + i * abstand, losgelassen + std::chrono::milliseconds(30)));
        tasten.push_back(DrahtUhr::now());
        x_.tasten().taste(XTasten::Taste::runter, true);
        std::this_thread::sleep_until(tasten.back() + std::chrono::milliseconds(40));
        x_.tasten().taste(XTasten::Taste::runter, false);
        losgelassen = DrahtUhr::now();
    }
    ASSERT_TRUE(empfaenger_.warteAuf(vorher_ + kGos, std::chrono::seconds(30))) << empfaenger_.anzahl() - vorher_ << " GOs arrived";
    // Room for anything sent twice, and for the position's writer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const QString gemerkt = k_.gemerkterCue();
    k_.toeten();

    // Every GO once, in order.
    std::vector<int> erwartet;
    for (int i = 1; i <= kGos; ++i) erwartet.push_back(schonGefeuert_ + i);
    ASSERT_EQ(seitdem(), erwartet);
    // Each datagram left soon after its key: a GO held up by a one-second sync does not.
    const auto alle = empfaenger_.eingaenge();
    std::vector<double> ms;
    for (int i = 0; i < kGos; ++i) ms.push_back(drahtMs(alle[vorher_ + size_t(i)].zeit - tasten[size_t(i)]));
    for (int i = 0; i < kGos; ++i) EXPECT_LT(ms[size_t(i)], 800.0) << "GO " << i;
    std::sort(ms.begin(), ms.end());
    std::printf("[ Zahlen  ] key to wire on the slow disk: median %.2f ms, p99 %.2f ms, max %.2f ms\n", ms[kGos / 2],
                ms[size_t(kGos * 99 / 100)], ms.back());
    // The resume position on the disk after the kill: the last GO, or the one before.
    const int letzter = schonGefeuert_ + kGos;
    EXPECT_TRUE(gemerkt == drahtCueId(letzter) || gemerkt == drahtCueId(letzter - 1)) << gemerkt.toStdString();
}

TEST_F(Draht, GehalteneTasteIstEinGo) {
    ASSERT_TRUE(x_.tasten().wiederholen(true, 250, 33));
    starten();
    constexpr int kHalten = 20;
    for (int i = 0; i < kHalten; ++i) {
        x_.tasten().taste(XTasten::Taste::runter, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        x_.tasten().taste(XTasten::Taste::runter, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    empfaenger_.warteAuf(vorher_ + kHalten + 1, std::chrono::milliseconds(1500));
    std::vector<int> erwartet;
    for (int i = 1; i <= kHalten; ++i) erwartet.push_back(schonGefeuert_ + i);
    EXPECT_EQ(seitdem(), erwartet);
}

}  // namespace
