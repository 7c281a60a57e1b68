#include "utils/keymap/ein_druck.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

using namespace kulisso;

namespace {

struct Ereignis {
    bool druck;
    unsigned long ms;
    bool wiederholt = false;  // as Qt marked it
    quint32 scan = 116;       // the arrow down under X11
};

// The presses that act, in a sequence of presses and releases of one keyboard.
std::vector<unsigned long> wirkende(const std::vector<Ereignis>& folge) {
    EinDruck d;
    std::vector<unsigned long> wirkt;
    for (const Ereignis& e : folge) {
        QKeyEvent k(e.druck ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, e.scan, 0, 0,
                    QString(), e.wiederholt);
        k.setTimestamp(e.ms);
        if (e.druck) {
            if (d.druecken(k)) wirkt.push_back(e.ms);
        } else {
            d.loslassen(k);
        }
    }
    return wirkt;
}

}  // namespace

TEST(EinDruck, EinGehaltenerKnopfWirktEinmal) {
    struct Fall {
        const char* was;
        std::vector<Ereignis> folge;
        std::vector<unsigned long> wirkt;
    };
    const std::vector<Fall> faelle = {
        {"press and release", {{true, 1000}, {false, 1080}, {true, 1400}, {false, 1480}}, {1000, 1400}},
        {"repeats Qt marked", {{true, 1000}, {false, 1660, true}, {true, 1660, true}, {false, 2000}}, {1000}},
        // X11: a repeat is a release and a press with the same time stamp, and Qt missed it.
        {"repeats Qt missed",
         {{true, 1000}, {false, 1660}, {true, 1660}, {false, 1700}, {true, 1701}, {false, 2000}, {true, 2300}},
         {1000, 2300}},
        {"repeats as presses only", {{true, 1000}, {true, 1660, true}, {true, 1700, true}, {false, 2000}, {true, 2300}}, {1000, 2300}},
        // A release that went to another widget holds back no later press.
        {"a release unseen", {{true, 1000}, {true, 1300}}, {1000, 1300}},
        {"a real release and press 5 ms apart", {{true, 1000}, {false, 1050}, {true, 1055}}, {1000, 1055}},
        {"another key is its own", {{true, 1000}, {true, 1005, false, 117}, {false, 1010, false, 117}}, {1000, 1005}},
        // Synthetic events without a time stamp never count as repeats by time.
        {"no time stamps", {{true, 0}, {false, 0}, {true, 0}, {false, 0}}, {0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(wirkende(f.folge), f.wirkt);
    }
}

TEST(EinDruck, NachDemFokusverlustWirktDerNaechsteDruck) {
    EinDruck d;
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, 116, 0, 0);
    druck.setTimestamp(1000);
    EXPECT_TRUE(d.druecken(druck));
    // The release went to another window.
    d.vergessen();
    druck.setTimestamp(3000);
    EXPECT_TRUE(d.druecken(druck));
}
