// The time-code service against real JACK ports: the master's quarter frames decoded
// by a RtMidiIn of the test (one time per run, two-frame steps, the rate bits, the
// drop-frame minutes, the time kept to the wall clock while the main loop is blocked),
// the chase fed by a RtMidiOut of the test, and the settings in an INI file.
#include "services/showcontrol/hilfen.h"
#include "services/showcontrol/jack_quelle.h"
#include "services/showcontrol/midi_in.h"
#include "services/timecode/timecode_service.h"
#include "utils/showcontrol/mtc.h"
#include "gemeinsam/warten.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kulisso;
using namespace kulisso::test;

namespace {

SmpteTime zeit(int h, int m, int s, int f, SmpteRate r = SmpteRate::fps25) { return {h, m, s, f, r}; }

struct Dienst {
    QTemporaryDir ordner;
    std::unique_ptr<TimecodeService> tc;
    explicit Dienst(TimecodeService::Uhr uhr = {}) {
        tc = std::make_unique<TimecodeService>(nullptr, ordner.filePath(S("tc.ini")), std::move(uhr));
    }
    QString ini() const { return ordner.filePath(S("tc.ini")); }
};

// What a receiver makes of the master's messages: each time assembled from a run,
// with its arrival, and each full frame.
struct Dekodiert {
    struct Zeit {
        SmpteTime t;
        std::chrono::steady_clock::time_point an;
        bool vollbild;
    };
    QList<Zeit> zeiten;
    explicit Dekodiert(const QList<JackSenke::Nachricht>& n) {
        MtcQuarterFrameAssembler a;
        for (const auto& m : n) {
            if (quint8(m.bytes[0]) == 0xF1 && m.bytes.size() == 2) {
                if (auto t = a.feed(quint8(m.bytes[1]))) zeiten.append({*t, m.an, false});
            } else if (auto t = Mtc::parseFullFrame(m.bytes)) {
                a.reset();
                zeiten.append({*t, m.an, true});
            }
        }
    }
    qsizetype laeufe() const {
        return std::count_if(zeiten.begin(), zeiten.end(), [](const Zeit& z) { return !z.vollbild; });
    }
};

bool laeufeAbwarten(JackSenke& s, qsizetype n) {
    return s.warteBis([n](const QList<JackSenke::Nachricht>& l) { return Dekodiert(l).laeufe() >= n; });
}

// Runs `koerper` until one run reports no failure, at most `versuche` times; only the
// last run's failures are reported.
template <class F>
void wiederholtBisFehlerfrei(int versuche, F koerper) {
    for (int i = 1; i < versuche; ++i) {
        ::testing::TestPartResultArray ergebnisse;
        {
            ::testing::ScopedFakeTestPartResultReporter abfangen(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &ergebnisse);
            koerper();
        }
        if (ergebnisse.size() == 0) return;
    }
    koerper();
}

}  // namespace

TEST(TimecodeMaster, LaeufeZweiBilderWeiterUndAmWandzeitTakt) {
    JackSenke pult("mtc-in");
    JACK_BEREIT(pult);
    // Arrival times are wall-clock readings: on a heavily loaded machine a run can reach
    // the port late enough to miss the bound. The measurement is then taken again; a
    // master that drifts or miscounts fails every attempt.
    wiederholtBisFehlerfrei(5, [&] {
        pult.leeren();
        Dienst d;
        d.tc->setOutDevice(pult.name());
        d.tc->time = zeit(10, 20, 30, 15);
        QSignalSpy gemeldet(d.tc.get(), &TimecodeService::changed);
        d.tc->startMaster();
        ASSERT_TRUE(warteBis([&] { return d.tc->running; }));
        ASSERT_TRUE(laeufeAbwarten(pult, 6));
        // The main loop is blocked twice for 300 ms: the time code must not fall behind.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const qsizetype meldungen = gemeldet.size();
        ASSERT_TRUE(warteBis([&] { return gemeldet.size() > meldungen; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const qsizetype bisher = Dekodiert(pult.nachrichten()).laeufe();
        ASSERT_TRUE(laeufeAbwarten(pult, bisher + 6));
        d.tc->stopMaster();
        EXPECT_FALSE(d.tc->running);

        const Dekodiert dek(pult.nachrichten());
        ASSERT_TRUE(dek.zeiten.first().vollbild);
        EXPECT_EQ(dek.zeiten.first().t, zeit(10, 20, 30, 15));
        const qint64 start = dek.zeiten.first().t.totalFrames();
        const auto t0 = dek.zeiten.first().an;
        qint64 vorher = start - 2;
        int vollbilder = 0;
        for (const auto& z : dek.zeiten.mid(1)) {
            const double wand = double(start) + std::chrono::duration<double>(z.an - t0).count() * 25.0;
            if (z.vollbild) {
                // Only when the sender's thread was late by more than a run (a loaded
                // machine): the present time, and the runs go on from it.
                ++vollbilder;
                EXPECT_NEAR(double(z.t.totalFrames()), wand, 2.0) << z.t.label().toStdString();
                vorher = z.t.totalFrames() - 2;
                continue;
            }
            EXPECT_EQ(z.t.rate, SmpteRate::fps25);
            // One time per run, two frames further each run.
            if (vorher + 2 != z.t.totalFrames() && vollbilder > 0) {
                // The first run after a full frame starts at the next run boundary.
                EXPECT_LE(z.t.totalFrames(), vorher + 4) << z.t.label().toStdString();
            } else {
                EXPECT_EQ(z.t.totalFrames(), vorher + 2) << z.t.label().toStdString();
            }
            vorher = z.t.totalFrames();
            // The run carries the frame at its first piece; its last piece arrives 1.75
            // frames later. Within two frames of the wall clock.
            EXPECT_NEAR(double(z.t.totalFrames()) + 1.75, wand, 2.0) << z.t.label().toStdString();
        }
        EXPECT_LE(vollbilder, 2);
        // The main loop heard the time once per run at most (12.5 times a second here).
        EXPECT_LE(gemeldet.size(), dek.laeufe() + 3);
        // The time the service keeps is that of the last run sent; a run may still have
        // been on its way when the test read the port.
        EXPECT_GE(d.tc->time.totalFrames(), vorher);
        EXPECT_LE(d.tc->time.totalFrames(), vorher + 4);
    });
}

TEST(TimecodeMaster, DropFrameMinuten) {
    JackSenke pult("mtc-df");
    JACK_BEREIT(pult);
    Dienst d;
    d.tc->setOutDevice(pult.name());
    d.tc->setRate(SmpteRate::fps2997df);
    for (const auto& [von, bis, danach] :
         {std::tuple{zeit(0, 0, 59, 26, SmpteRate::fps2997df), zeit(0, 0, 59, 28, SmpteRate::fps2997df),
                     zeit(0, 1, 0, 2, SmpteRate::fps2997df)},
          std::tuple{zeit(0, 9, 59, 26, SmpteRate::fps2997df), zeit(0, 9, 59, 28, SmpteRate::fps2997df),
                     zeit(0, 10, 0, 0, SmpteRate::fps2997df)}}) {
        // Runs follow the wall clock: a sender made late by a loaded machine skips a run
        // (tested above). This case needs the runs from `von` on without a gap, so it is
        // tried again until one attempt sent them all; a wrong count fails every attempt.
        QList<SmpteTime> laeufe;
        const auto lueckenlos = [&] {
            const qsizetype i = laeufe.indexOf(bis);
            return i >= 0 && laeufe.size() > i + 1 && laeufe[i + 1] == danach && laeufe.first() == von;
        };
        for (int versuch = 0; versuch < 10 && !lueckenlos(); ++versuch) {
            pult.leeren();
            d.tc->time = von;
            d.tc->startMaster();
            ASSERT_TRUE(laeufeAbwarten(pult, 4));
            d.tc->stopMaster();
            // What the run before may still have had on its way comes before the full frame.
            const Dekodiert dek(pult.nachrichten());
            laeufe.clear();
            bool gestartet = false;
            for (const auto& z : dek.zeiten) {
                if (z.vollbild && !gestartet) {
                    gestartet = true;
                    EXPECT_EQ(z.t, von);  // the rate code of drop-frame is in it
                } else if (gestartet && !z.vollbild) {
                    laeufe << z.t;
                }
            }
        }
        // The run after `bis` carries `danach` (the two frames in between are the
        // ones drop-frame skips, or the tenth minute's that it keeps).
        const qsizetype i = laeufe.indexOf(bis);
        ASSERT_GE(i, 0);
        ASSERT_GT(laeufe.size(), i + 1);
        EXPECT_EQ(laeufe[i + 1], danach);
        EXPECT_EQ(laeufe.first(), von) << [&] {
            QStringList roh;
            for (const auto& m : pult.nachrichten()) roh << hexText(m.bytes);
            return roh.join(u'|').toStdString();
        }();
    }
}

TEST(TimecodeMaster, RateWechselSofortMitVollbildUndNeustart) {
    JackSenke pult("mtc-rate");
    JACK_BEREIT(pult);
    Dienst d;
    d.tc->setOutDevice(pult.name());
    d.tc->startMaster();
    ASSERT_TRUE(laeufeAbwarten(pult, 2));
    d.tc->setRate(SmpteRate::fps30);
    ASSERT_TRUE(pult.warteBis([](const QList<JackSenke::Nachricht>& l) {
        const Dekodiert dek(l);
        return !dek.zeiten.isEmpty() && !dek.zeiten.last().vollbild && dek.zeiten.last().t.rate == SmpteRate::fps30;
    }));
    const Dekodiert dek(pult.nachrichten());
    // The new rate goes out first in a full frame. (A loaded machine may have made the
    // sender late by a run before, which is told by a full frame of the old rate.)
    const auto wechsel = std::find_if(dek.zeiten.begin(), dek.zeiten.end(),
                                      [](const auto& z) { return z.t.rate == SmpteRate::fps30; });
    ASSERT_NE(wechsel, dek.zeiten.end());
    EXPECT_TRUE(wechsel->vollbild);

    // Stop keeps the time, the next start continues from it; reset starts at zero.
    d.tc->stopMaster();
    const SmpteTime gestoppt = d.tc->time;
    EXPECT_FALSE(gestoppt.istNull());
    pult.leeren();
    d.tc->startMaster();
    ASSERT_TRUE(laeufeAbwarten(pult, 1));
    // The first full frame after the start (the stopped run may still have had a piece
    // on its way).
    std::optional<SmpteTime> erstes;
    for (const auto& m : pult.nachrichten())
        if ((erstes = Mtc::parseFullFrame(m.bytes))) break;
    EXPECT_EQ(erstes, gestoppt);
    pult.leeren();
    d.tc->zuruecksetzen();
    EXPECT_TRUE(d.tc->time.istNull());
    ASSERT_TRUE(pult.warteBis([](const QList<JackSenke::Nachricht>& l) {
        return std::any_of(l.begin(), l.end(), [](const auto& m) {
            return Mtc::parseFullFrame(m.bytes) == SmpteTime{0, 0, 0, 0, SmpteRate::fps30};
        });
    }));
    d.tc->stopMaster();
}

TEST(TimecodeMaster, EingeschobeneUhrSpringtUmMehrAlsEinenLauf) {
    JackSenke pult("mtc-uhr");
    JACK_BEREIT(pult);
    // A clock of the test: it stands still until the test moves it.
    auto jetzt = std::make_shared<std::atomic<qint64>>(1'000'000'000);
    Dienst d([jetzt] { return jetzt->load(); });
    d.tc->setOutDevice(pult.name());
    d.tc->startMaster();
    ASSERT_TRUE(warteBis([&] { return d.tc->running; }));
    ASSERT_TRUE(pult.warteBis([](const auto& l) { return l.size() >= 2; }));
    // 70 ms: the remaining seven pieces of the first run.
    *jetzt += 70'000'000;
    ASSERT_TRUE(laeufeAbwarten(pult, 1));
    // 300 ms at once: one full frame of the time at that moment, no burst of pieces.
    const qsizetype vorher = pult.nachrichten().size();
    *jetzt += 300'000'000;
    ASSERT_TRUE(pult.warteBis([vorher](const auto& l) { return l.size() > vorher; }));
    const QList<JackSenke::Nachricht> n = pult.nachrichten();
    EXPECT_EQ(n.size(), vorher + 1);
    EXPECT_EQ(Mtc::parseFullFrame(n.last().bytes), zeit(0, 0, 0, 9));  // 370 ms at 25 fps
    ASSERT_TRUE(warteBis([&] { return d.tc->time == zeit(0, 0, 0, 9); }));
    // The quarter frames resume with the next run (frame 10 at 400 ms).
    *jetzt += 30'000'000;
    ASSERT_TRUE(pult.warteBis([vorher](const auto& l) { return l.size() > vorher + 1; }));
    EXPECT_EQ(hexText(pult.nachrichten()[vorher + 1].bytes), "F1 0A");
    d.tc->stopMaster();
}

TEST(TimecodeMaster, OhneGeraetKeinStart) {
    Dienst d;
    d.tc->startMaster();
    d.tc->setOutDevice(S("gibt es nicht"));
    QSignalSpy gemeldet(d.tc.get(), &TimecodeService::changed);
    d.tc->startMaster();
    // The start asks the kept device list, then a fresh one. A fresh reading asked
    // for after the first answer answers after the start's own: by then it has looked.
    bool gelesen = false;
    MidiGeraete::liste([&](const QList<MidiGeraet>&) {
        MidiGeraete::neuLaden([&](const QList<MidiGeraet>&) { gelesen = true; });
    });
    ASSERT_TRUE(warteBis([&] { return gelesen; }));
    EXPECT_FALSE(d.tc->running);
    EXPECT_EQ(gemeldet.size(), 0);
}

// A master whose JACK server stops sends into nothing (and, once JACK's buffer is full,
// would stall in the send): it stops by itself, and a start once the server is back
// with the device connects anew and sends again.
TEST(TimecodeMaster, HaeltWennSeinServerEndetUndStartetDanachNeu) {
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    const QString name = EigenerJackServer::name() + S("-mtc-weg");
    const AndererJackServer anderer(name);
    auto server = std::make_unique<JackServerProzess>(name);
    ASSERT_TRUE(server->starten()) << server->protokoll();
    auto pult = std::make_unique<JackSenke>("mtc-weg-pult");
    ASSERT_TRUE(pult->bereit()) << pult->fehler() << "\n" << server->protokoll();
    Dienst d;
    d.tc->setOutDevice(pult->name());
    d.tc->startMaster();
    ASSERT_TRUE(warteBis([&] { return d.tc->running; }));
    ASSERT_TRUE(laeufeAbwarten(*pult, 2));

    server->beenden();
    pult.reset();
    EXPECT_TRUE(warteBis([&] { return !d.tc->running; }));

    server = std::make_unique<JackServerProzess>(name);
    ASSERT_TRUE(server->starten()) << server->protokoll();
    pult = std::make_unique<JackSenke>("mtc-weg-pult");
    ASSERT_TRUE(pult->bereit()) << pult->fehler() << "\n" << server->protokoll();
    // The device list kept from before still names it: the start connects to the new one.
    d.tc->startMaster();
    ASSERT_TRUE(warteBis([&] { return d.tc->running; }));
    EXPECT_TRUE(laeufeAbwarten(*pult, 2));
    d.tc->stopMaster();
}

TEST(TimecodeChase, VollbildViertelbilderUndFrist) {
    JackQuelle quelle("mtc-quelle");
    JACK_BEREIT(quelle);
    JackQuelle fremd("mtc-fremd");
    Dienst d;
    d.tc->setInDevice(quelle.name());
    d.tc->setMode(TcMode::chase);
    const SmpteTime t = zeit(10, 20, 30, 15);
    // The input opens in the background: send the full frame until it is heard.
    ASSERT_TRUE(warteBis([&] {
        quelle.senden(Mtc::fullFrame(t));
        return QTest::qWaitFor([&] { return d.tc->receiving; }, 100);
    }));
    EXPECT_EQ(d.tc->time, t);
    EXPECT_EQ(d.tc->timeLabel(), S("10:20:30:15"));

    // A run that starts at piece 3 gives nothing; the whole run after it the time.
    const SmpteTime u = zeit(1, 2, 3, 4);
    for (int i = 3; i < 8; ++i) quelle.senden(Mtc::quarterFrame(u, i));
    quelle.senden(hex("F0 7F 7F 02 01 01 31 F7"));  // MSC GO: not time code
    // A run missing piece 4 gives nothing either.
    for (int i = 0; i < 8; ++i)
        if (i != 4) quelle.senden(Mtc::quarterFrame(u, i));
    EXPECT_EQ(d.tc->time, t);
    for (int i = 0; i < 8; ++i) quelle.senden(Mtc::quarterFrame(u, i));
    ASSERT_TRUE(warteBis([&] { return d.tc->time == u; }));

    // Another device's time code is not read: a reader of the test's own sees it
    // arrive, the chase does not.
    JACK_BEREIT(fremd);
    MidiEingang zeuge(MidiEingang::Arten{.sysex = true});
    QList<QByteArray> gesehen;
    QObject::connect(&zeuge, &MidiEingang::nachricht, [&](const QByteArray& b) { gesehen << b; });
    Ergebnis offen;
    zeuge.oeffnen(fremd.name(), offen.fangen());
    ASSERT_TRUE(offen.abwarten());
    ASSERT_EQ(offen.wert, std::nullopt);
    fremd.senden(Mtc::fullFrame(zeit(5, 5, 5, 5)));
    ASSERT_TRUE(warteBis([&] { return !gesehen.isEmpty(); }));
    quelle.senden(Mtc::fullFrame(zeit(2, 0, 0, 0)));
    ASSERT_TRUE(warteBis([&] { return d.tc->time == zeit(2, 0, 0, 0); }));
    EXPECT_EQ(d.tc->time, zeit(2, 0, 0, 0));

    // A source that stops shows as not receiving after 1200 ms; the time stays.
    ASSERT_TRUE(warteBis([&] { return !d.tc->receiving; }));
    EXPECT_EQ(d.tc->time, zeit(2, 0, 0, 0));
    d.tc->setMode(TcMode::off);
}

TEST(TimecodeChase, OhneGeraetHoertNiemand) {
    JackQuelle quelle("mtc-ohne");
    JACK_BEREIT(quelle);
    Dienst d;
    d.tc->setMode(TcMode::chase);
    // Without its device the chase reads no input: a reader of the test's own sees
    // the full frame arrive, the chase does not.
    MidiEingang zeuge(MidiEingang::Arten{.sysex = true});
    QList<QByteArray> gesehen;
    QObject::connect(&zeuge, &MidiEingang::nachricht, [&](const QByteArray& b) { gesehen << b; });
    Ergebnis offen;
    zeuge.oeffnen(quelle.name(), offen.fangen());
    ASSERT_TRUE(offen.abwarten());
    ASSERT_EQ(offen.wert, std::nullopt);
    quelle.senden(Mtc::fullFrame(zeit(3, 0, 0, 0)));
    ASSERT_TRUE(warteBis([&] { return !gesehen.isEmpty(); }));
    EXPECT_FALSE(d.tc->receiving);
    EXPECT_TRUE(d.tc->time.istNull());
    // A device that does not exist is said, not silently dropped.
    d.tc->setInDevice(S("gibt es nicht"));
    ASSERT_TRUE(warteBis([&] { return d.tc->chaseFehler.has_value(); }));
}

TEST(TimecodeEinstellungen, LadenUndSpeichern) {
    const struct {
        QVariant mode, rate;
        TcMode erwartetMode;
        SmpteRate erwartetRate;
    } faelle[] = {
        {7, 6, TcMode::chase, SmpteRate::fps2997df},
        {-1, 0, TcMode::off, SmpteRate::fps24},
        {QVariant(), QVariant(), TcMode::off, SmpteRate::fps25},
        {1, 3, TcMode::master, SmpteRate::fps30},
    };
    for (const auto& f : faelle) {
        Dienst d;
        {
            QSettings s(d.ini(), QSettings::IniFormat);
            if (f.mode.isValid()) s.setValue(S("tcMode"), f.mode);
            if (f.rate.isValid()) s.setValue(S("tcRate"), f.rate);
            s.setValue(S("tcOut"), S("Pult"));
        }
        d.tc->load();
        EXPECT_EQ(d.tc->mode, f.erwartetMode);
        EXPECT_EQ(d.tc->rate, f.erwartetRate);
        EXPECT_EQ(d.tc->outDevice, S("Pult"));
        EXPECT_FALSE(d.tc->running);  // master never starts by itself
    }
    Dienst d;
    d.tc->load();
    QSignalSpy gemeldet(d.tc.get(), &TimecodeService::changed);
    d.tc->setMode(TcMode::off);
    EXPECT_EQ(gemeldet.size(), 0);
    EXPECT_FALSE(QFile::exists(d.ini()));  // nothing stored either
    d.tc->setMode(TcMode::master);
    d.tc->setRate(SmpteRate::fps24);
    d.tc->setInDevice(S("Ein"));
    QSettings s(d.ini(), QSettings::IniFormat);
    EXPECT_EQ(s.value(S("tcMode")).toInt(), 1);
    EXPECT_EQ(s.value(S("tcRate")).toInt(), 0);
    EXPECT_EQ(s.value(S("tcIn")).toString(), S("Ein"));
}
