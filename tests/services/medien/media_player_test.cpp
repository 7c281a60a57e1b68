// The media player on libmpv: opening, transport, events only on change and never
// after cancelling, and the guarded disposal.

#include "gemeinsam/warten.h"
#include "medien_dateien.h"
#include "providers/beispiel/demo_audio.h"
#include "services/medien/media_player.h"
#include "services/medien/mpv_bibliothek.h"
#include "services/medien/player_guard.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::MedienDateien;
using kulisso::test::warteBis;

namespace {

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = MedienDateien::alle();
        ASSERT_TRUE(d.fehler.isEmpty()) << d.fehler.toStdString();
    }
    const MedienDateien& dateien() { return MedienDateien::alle(); }
};

// Records every value of one event stream.
template <class T>
struct Mitschrift {
    std::vector<T> werte;
    auto fn() {
        return [this](T w) { werte.push_back(w); };
    }
};

template <class T>
bool ohneWiederholung(const std::vector<T>& werte) {
    for (size_t i = 1; i < werte.size(); ++i)
        if (werte[i] == werte[i - 1]) return false;
    return true;
}

bool mpvGeladen() {
    QFile karte(QStringLiteral("/proc/self/maps"));
    return karte.open(QIODevice::ReadOnly) && karte.readAll().contains("/libmpv.so");
}

// A program that makes no player never maps libmpv and the two hundred libraries behind
// it; the first player opens it and plays.
TEST(MpvBibliothek, ErstDerErstePlayerOeffnetSie) {
    // Alone in its process (as ctest runs it) nothing has made a player yet.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) EXPECT_FALSE(mpvGeladen());
    auto player = erzeugePlayer();
    EXPECT_TRUE(mpvGeladen());
    EXPECT_TRUE(mpvBibliothekLaden());
    ASSERT_NE(player->handle(), nullptr);
    auto auftrag = player->oeffnen(MedienDateien::alle().audio, false);
    ASSERT_TRUE(warteBis([&] { return auftrag->fertig(); }));
    EXPECT_FALSE(auftrag->fehler().has_value());
}

TEST_F(MediaPlayerTest, OpenPausedWaitsAtStartAndReportsTheLength) {
    auto player = erzeugePlayer();
    Mitschrift<std::int64_t> dauer;
    auto abo = player->aufDauer(dauer.fn());
    auto auftrag = player->oeffnen(dateien().audio, false);
    ASSERT_TRUE(warteBis([&] { return auftrag->fertig(); }));
    EXPECT_FALSE(auftrag->fehler().has_value());
    ASSERT_TRUE(warteBis([&] { return player->dauerMs() > 0; }));
    EXPECT_NEAR(player->dauerMs(), 3000, 50);
    EXPECT_FALSE(player->spielt());
    EXPECT_EQ(player->positionMs(), 0);
    EXPECT_TRUE(ohneWiederholung(dauer.werte));
}

TEST_F(MediaPlayerTest, PlaysToTheEndWithEventsOnlyOnChange) {
    auto player = erzeugePlayer();
    Mitschrift<bool> spielt, ende;
    Mitschrift<std::int64_t> position;
    auto a1 = player->aufSpielt(spielt.fn());
    auto a2 = player->aufZuEnde(ende.fn());
    auto a3 = player->aufPosition(position.fn());
    auto auftrag = player->oeffnen(dateien().audio, true);
    ASSERT_TRUE(warteBis([&] { return !ende.werte.empty() && ende.werte.back(); }));
    EXPECT_FALSE(auftrag->fehler().has_value());
    ASSERT_FALSE(spielt.werte.empty());
    EXPECT_TRUE(spielt.werte.front());
    EXPECT_TRUE(warteBis([&] { return !spielt.werte.back(); }));
    EXPECT_TRUE(ohneWiederholung(spielt.werte));
    EXPECT_TRUE(ohneWiederholung(ende.werte));
    EXPECT_TRUE(ohneWiederholung(position.werte));
    ASSERT_FALSE(position.werte.empty());
    EXPECT_GT(position.werte.back(), 2500);
}

TEST_F(MediaPlayerTest, PlayPauseAndSeekToTheMillisecond) {
    auto player = erzeugePlayer();
    auto auftrag = player->oeffnen(dateien().audio, false);
    ASSERT_TRUE(warteBis([&] { return auftrag->fertig(); }));
    player->seek(1500);
    ASSERT_TRUE(warteBis([&] { return player->positionMs() == 1500; }));
    player->play();
    ASSERT_TRUE(warteBis([&] { return player->spielt(); }));
    ASSERT_TRUE(warteBis([&] { return player->positionMs() > 1600; }));
    player->pause();
    ASSERT_TRUE(warteBis([&] { return !player->spielt(); }));
    EXPECT_FALSE(player->zuEnde());
}

struct KaputtFall {
    const char* name;
    QString (*pfad)(const MedienDateien&);
};

class MediaPlayerKaputt : public MediaPlayerTest, public ::testing::WithParamInterface<KaputtFall> {};

TEST_P(MediaPlayerKaputt, OpenFailsWithAText) {
    auto player = erzeugePlayer();
    Mitschrift<bool> spielt;
    auto abo = player->aufSpielt(spielt.fn());
    auto auftrag = player->oeffnen(GetParam().pfad(dateien()), true);
    ASSERT_TRUE(warteBis([&] { return auftrag->fertig(); }));
    ASSERT_TRUE(auftrag->fehler().has_value());
    EXPECT_FALSE(auftrag->fehler()->isEmpty());
    EXPECT_FALSE(player->spielt());
    // Afterwards the same player still opens a good file.
    auto zweiter = player->oeffnen(dateien().audio, false);
    ASSERT_TRUE(warteBis([&] { return zweiter->fertig(); }));
    EXPECT_FALSE(zweiter->fehler().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, MediaPlayerKaputt,
    ::testing::Values(KaputtFall{"ZufallsBytes", [](const MedienDateien& d) { return d.kaputt; }},
                      KaputtFall{"Fehlend", [](const MedienDateien& d) { return d.ordner.filePath("gibt_es_nicht.wav"); }},
                      KaputtFall{"Ordner", [](const MedienDateien& d) { return d.ordner.path(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaPlayerTest, NoEventAfterCancelling) {
    auto player = erzeugePlayer();
    Mitschrift<std::int64_t> position;
    Mitschrift<bool> ende;
    auto abo = player->aufPosition(position.fn());
    auto endAbo = player->aufZuEnde(ende.fn());
    player->oeffnen(dateien().audio, true);
    ASSERT_TRUE(warteBis([&] { return position.werte.size() >= 2; }));
    abo.kuendigen();
    const auto bisher = position.werte.size();
    ASSERT_TRUE(warteBis([&] { return !ende.werte.empty() && ende.werte.back(); }));
    EXPECT_EQ(position.werte.size(), bisher);
}

TEST_F(MediaPlayerTest, NoEventAfterDisposeAndTheCompletionFollows) {
    auto player = erzeugePlayer();
    Mitschrift<std::int64_t> position;
    auto abo = player->aufPosition(position.fn());
    player->oeffnen(dateien().audio, true);
    ASSERT_TRUE(warteBis([&] { return position.werte.size() >= 2; }));
    const int imAbbau = playerImAbbau();
    auto ende = player->dispose();
    EXPECT_EQ(player->dispose(), ende);
    // Counted as shutting down until its completion is delivered, once.
    EXPECT_EQ(playerImAbbau(), imAbbau + 1);
    const auto bisher = position.werte.size();
    ASSERT_TRUE(warteBis([&] { return ende->fertig(); }));
    EXPECT_EQ(playerImAbbau(), imAbbau);
    EXPECT_FALSE(ende->fehler().has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(position.werte.size(), bisher);
    player->play();  // does nothing on a disposed player
    EXPECT_TRUE(player->entsorgt());
}

TEST_F(MediaPlayerTest, ExampleAmbienceLasts30Seconds) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("ambience.wav");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buildDemoAmbienceWav());
    f.close();
    auto player = erzeugePlayer();
    auto auftrag = player->oeffnen(pfad, false);
    ASSERT_TRUE(warteBis([&] { return auftrag->fertig() && player->dauerMs() > 0; }));
    EXPECT_FALSE(auftrag->fehler().has_value());
    EXPECT_NEAR(player->dauerMs(), 30000, 50);
}

// ---- raeumePlayerAb ---------------------------------------------------------------------

TEST_F(MediaPlayerTest, GuardWithoutPlayerDoesNothing) {
    raeumePlayerAb(nullptr, nullptr);
    raeumePlayerAb(nullptr, std::make_shared<PlayerAuftrag>());
    SUCCEED();  // reaching here without a crash is the behaviour
}

TEST_F(MediaPlayerTest, GuardWithoutPendingOpenDisposesAtOnce) {
    auto player = erzeugePlayer();
    QSignalSpy entsorgt(player.get(), &MediaPlayer::entsorgung);
    raeumePlayerAb(player, nullptr);
    EXPECT_EQ(entsorgt.count(), 1);
    EXPECT_TRUE(player->entsorgt());
}

struct OffenFall {
    const char* name;
    bool kaputt;
};

class GuardWaehrendOpen : public MediaPlayerTest, public ::testing::WithParamInterface<OffenFall> {};

TEST_P(GuardWaehrendOpen, DisposesOnceAfterTheOpenEitherWay) {
    auto player = erzeugePlayer();
    QSignalSpy entsorgt(player.get(), &MediaPlayer::entsorgung);
    std::vector<bool> offenBeimEntsorgen;
    QObject::connect(player.get(), &MediaPlayer::entsorgung, [&] { offenBeimEntsorgen.push_back(true); });
    auto auftrag = player->oeffnen(GetParam().kaputt ? dateien().kaputt : dateien().audio, false);
    std::weak_ptr<MediaPlayer> schwach = player;
    bool fertigVorEntsorgung = false;
    auftrag->wennFertig([&](const std::optional<QString>&) { fertigVorEntsorgung = entsorgt.count() == 0; });
    ASSERT_FALSE(auftrag->fertig());
    raeumePlayerAb(player, auftrag);
    player.reset();  // the caller drops its references at once
    EXPECT_EQ(entsorgt.count(), 0);
    ASSERT_TRUE(warteBis([&] { return entsorgt.count() == 1; }));
    EXPECT_TRUE(fertigVorEntsorgung);
    EXPECT_EQ(auftrag->fehler().has_value(), GetParam().kaputt);
    // The player goes away with the guard's reference, disposed exactly once.
    ASSERT_TRUE(warteBis([&] { return schwach.expired(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entsorgt.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faelle, GuardWaehrendOpen,
                         ::testing::Values(OffenFall{"Gelingt", false}, OffenFall{"Scheitert", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
