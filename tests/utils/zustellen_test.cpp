// A worker's result reaches its receiver on the receiver's thread, at once when it is
// there already, never when the future was cancelled, and never once the receiver is
// gone: also when the receiver goes while the finishing thread is in the middle of
// handing the result over.

#include "gemeinsam/warten.h"
#include "utils/host/zustellen.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace kulisso;

namespace {

// An application object for one test, as the other tests of this program make theirs.
struct ZustellAnwendung {
    int argc = 1;
    char name[11] = "test_utils";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// Where the finishing thread stands: stopped inside the hand-over, or done.
struct UebergabeStand {
    std::mutex m;
    std::condition_variable cv;
    bool angehalten = false;
    bool los = false;
    bool fertig = false;
    const std::thread::id test = std::this_thread::get_id();
};

// A capture of the function handed over: copied or moved on any thread but the test's,
// it stops that thread there until the test lets it go. A hand-over that moves the
// function on the finishing thread is thus held between looking at the receiver and
// reaching it.
struct UebergabeHalt {
    std::shared_ptr<UebergabeStand> s;
    explicit UebergabeHalt(std::shared_ptr<UebergabeStand> stand) : s(std::move(stand)) {}
    UebergabeHalt(const UebergabeHalt& o) : s(o.s) { anhalten(); }
    UebergabeHalt(UebergabeHalt&& o) noexcept : s(o.s) { anhalten(); }
    UebergabeHalt& operator=(const UebergabeHalt&) = delete;
    void anhalten() {
        if (std::this_thread::get_id() == s->test) return;
        std::unique_lock l(s->m);
        if (s->los) return;
        s->angehalten = true;
        s->cv.notify_all();
        s->cv.wait(l, [&] { return s->los; });
    }
};

TEST(Zustellen, EmpfaengerWeggehendWaehrendDerUebergabe) {
    ZustellAnwendung anwendung;
    // With a function for failures or without.
    for (const bool mitFehlerweg : {false, true}) {
        SCOPED_TRACE(mitFehlerweg);
        auto stand = std::make_shared<UebergabeStand>();
        QPromise<int> versprechen;
        versprechen.start();
        auto* empfaenger = new QObject;
        bool gerufen = false;
        const auto f = [halt = UebergabeHalt(stand), &gerufen](int) { gerufen = true; };
        if (mitFehlerweg)
            zustellen(versprechen.future(), empfaenger, f, [halt = UebergabeHalt(stand), &gerufen] { gerufen = true; });
        else
            zustellen(versprechen.future(), empfaenger, f);
        std::thread fertigmacher([&] {
            versprechen.addResult(1);
            versprechen.finish();
            std::lock_guard l(stand->m);
            stand->fertig = true;
            stand->cv.notify_all();
        });
        // The finishing thread either stops inside the hand-over or is done with it; then
        // the receiver goes, and the thread goes on.
        bool erreicht = false;
        {
            std::unique_lock l(stand->m);
            erreicht = stand->cv.wait_for(l, std::chrono::seconds(30 * test::kFristFaktor),
                                          [&] { return stand->angehalten || stand->fertig; });
        }
        delete empfaenger;
        {
            std::lock_guard l(stand->m);
            stand->los = true;
            stand->cv.notify_all();
        }
        fertigmacher.join();
        ASSERT_TRUE(erreicht);
        // Whatever the finishing thread posted is in the queue now; delivered to an object
        // that is gone it would run in freed memory.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(gerufen);
    }
}

TEST(Zustellen, ErgebnisAufDemFadenDesEmpfaengers) {
    ZustellAnwendung anwendung;
    enum class Wie { schonFertig, spaeterVonAnderemFaden, abgebrochen, empfaengerVorherWeg };
    struct Fall {
        Wie wie;
        bool gerufen;
    };
    for (const Fall& f : {Fall{Wie::schonFertig, true}, Fall{Wie::spaeterVonAnderemFaden, true},
                          Fall{Wie::abgebrochen, false}, Fall{Wie::empfaengerVorherWeg, false}}) {
        SCOPED_TRACE(int(f.wie));
        QPromise<int> versprechen;
        versprechen.start();
        if (f.wie == Wie::schonFertig) {
            versprechen.addResult(7);
            versprechen.finish();
        }
        auto* empfaenger = new QObject;
        std::optional<int> ergebnis;
        QThread* faden = nullptr;
        int aufrufe = 0;
        zustellen(versprechen.future(), empfaenger, [&](int e) {
            ergebnis = e;
            faden = QThread::currentThread();
            ++aufrufe;
        });
        // A future finished already gives its result before the call returns (a box made
        // after its picture was decoded shows it in its first frame).
        EXPECT_EQ(ergebnis.has_value(), f.wie == Wie::schonFertig);
        if (f.wie == Wie::empfaengerVorherWeg) delete empfaenger;
        std::thread fertigmacher;
        if (f.wie != Wie::schonFertig)
            fertigmacher = std::thread([&] {
                if (f.wie == Wie::abgebrochen) {
                    versprechen.future().cancel();
                } else {
                    versprechen.addResult(7);
                }
                versprechen.finish();
            });
        if (fertigmacher.joinable()) fertigmacher.join();
        // The finished future's report comes through the event loop.
        QObject wache;
        bool gemeldet = false;
        zustellen(versprechen.future(), &wache, [&](const QFuture<int>&) { gemeldet = true; });
        EXPECT_TRUE(gemeldet);  // finished: at once, also when cancelled
        if (f.gerufen) EXPECT_TRUE(test::warteBis([&] { return ergebnis.has_value(); }));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(ergebnis.has_value(), f.gerufen);
        EXPECT_LE(aufrufe, 1);
        if (f.gerufen) {
            EXPECT_EQ(*ergebnis, 7);
            EXPECT_EQ(faden, empfaenger->thread());
        }
        if (f.wie != Wie::empfaengerVorherWeg) delete empfaenger;
    }
}

// With a function for failures, the work's exception, or one `f` throws, reaches that
// function instead, as an `onFailed` after `then` would: given as the exception, or
// inside the handler, where another kind of exception is seen too; a cancelled future
// or a receiver gone reaches neither.
TEST(Zustellen, FehlerWieOnFailed) {
    ZustellAnwendung anwendung;
    enum class Ende { ergebnis, stdAusnahme, wirftSelbst, fremdeAusnahme, abgebrochen, empfaengerVorherWeg };
    enum class Griff { mitAusnahme, ohne };
    struct Fall {
        Ende ende;
        Griff griff;
        std::optional<int> ergebnis;  // what `f` was given
        QString fehler;               // what the failure function saw; empty: not called
    };
    const Fall faelle[] = {
        {Ende::ergebnis, Griff::mitAusnahme, 7, {}},
        {Ende::stdAusnahme, Griff::mitAusnahme, std::nullopt, QStringLiteral("kaputt")},
        {Ende::stdAusnahme, Griff::ohne, std::nullopt, QStringLiteral("kaputt")},
        {Ende::wirftSelbst, Griff::mitAusnahme, 7, QStringLiteral("aus f")},
        {Ende::wirftSelbst, Griff::ohne, 7, QStringLiteral("aus f")},
        {Ende::fremdeAusnahme, Griff::ohne, std::nullopt, QStringLiteral("int 3")},
        {Ende::fremdeAusnahme, Griff::mitAusnahme, std::nullopt, {}},
        {Ende::abgebrochen, Griff::mitAusnahme, std::nullopt, {}},
        {Ende::abgebrochen, Griff::ohne, std::nullopt, {}},
        {Ende::empfaengerVorherWeg, Griff::mitAusnahme, std::nullopt, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << int(fall.ende) << '/' << int(fall.griff));
        QPromise<int> versprechen;
        versprechen.start();
        auto* empfaenger = new QObject;
        std::optional<int> ergebnis;
        QString fehler;
        int aufrufe = 0;
        const auto f = [&](int e) {
            ergebnis = e;
            ++aufrufe;
            if (fall.ende == Ende::wirftSelbst) throw std::runtime_error("aus f");
        };
        if (fall.griff == Griff::mitAusnahme)
            zustellen(versprechen.future(), empfaenger, f, [&](const std::exception& e) {
                fehler = QString::fromUtf8(e.what());
                ++aufrufe;
            });
        else
            zustellen(versprechen.future(), empfaenger, f, [&] {
                ++aufrufe;
                try {
                    throw;
                } catch (const std::exception& e) {
                    fehler = QString::fromUtf8(e.what());
                } catch (int i) {
                    fehler = QStringLiteral("int %1").arg(i);
                }
            });
        if (fall.ende == Ende::empfaengerVorherWeg) delete empfaenger;
        std::thread fertigmacher([&] {
            switch (fall.ende) {
            case Ende::stdAusnahme: versprechen.setException(std::make_exception_ptr(std::runtime_error("kaputt"))); break;
            case Ende::fremdeAusnahme: versprechen.setException(std::make_exception_ptr(3)); break;
            case Ende::abgebrochen: versprechen.future().cancel(); break;
            default: versprechen.addResult(7);
            }
            versprechen.finish();
        });
        fertigmacher.join();
        const bool erwartet = fall.ergebnis || !fall.fehler.isEmpty();
        if (erwartet) EXPECT_TRUE(test::warteBis([&] { return aufrufe > 0; }));
        // The finished future's report is in the queue now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(ergebnis, fall.ergebnis);
        EXPECT_EQ(fehler, fall.fehler);
        EXPECT_EQ(aufrufe, int(bool(fall.ergebnis)) + int(!fall.fehler.isEmpty()));
        if (fall.ende != Ende::empfaengerVorherWeg) delete empfaenger;
    }
}

}  // namespace
