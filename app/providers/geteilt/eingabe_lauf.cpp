/*
 * Keeps one program-wide record of the typing under way, of how deep edits and merges are nested,
 * and of the functions waiting for an edit to end. Typings are told apart by a rising number, so
 * an `EingabeLauf` runs only while its number is the current one. The last edit mark to go runs
 * the waiting functions.
 */
#include "providers/geteilt/eingabe_lauf.h"

#include <utility>
#include <vector>

namespace kulisso {

namespace {

struct EingabeStand {
    std::uint64_t laufend = 0;
    std::uint64_t zaehler = 0;
    std::uint64_t genommen = 0;
    int tiefe = 0;
    int mergeTiefe = 0;
    std::vector<std::function<void()>> danach;
};

EingabeStand& eingabeStand() {
    static EingabeStand s;
    return s;
}

}  // namespace

std::uint64_t eingabeLaufend() { return eingabeStand().laufend; }

std::uint64_t eingabeBeginnen() {
    EingabeStand& s = eingabeStand();
    s.laufend = ++s.zaehler;
    return s.laufend;
}

void eingabeBeenden(std::uint64_t nr) {
    EingabeStand& s = eingabeStand();
    // A field that ends late, after another has begun, holds an old number and leaves the newer
    // typing alone.
    if (nr != 0 && s.laufend == nr) s.laufend = 0;
}

void eingabeStandGenommen() { ++eingabeStand().genommen; }

std::uint64_t eingabeStandZaehler() { return eingabeStand().genommen; }

EingabeLauf::~EingabeLauf() { beenden(); }

void EingabeLauf::beginnen() {
    if (!laeuft()) nr_ = eingabeBeginnen();
}

// Zeroes `nr_` first, so a second call, such as the destructor's, passes 0 and does nothing.
void EingabeLauf::beenden() { eingabeBeenden(std::exchange(nr_, 0)); }

bool EingabeLauf::laeuft() const { return nr_ != 0 && nr_ == eingabeLaufend(); }

void EingabeLauf::standGenommen() {
    if (laeuft()) eingabeStandGenommen();
}

bool eingabeWirdUebernommen() { return eingabeStand().tiefe > 0; }

void nachDerEingabe(std::function<void()> danach) {
    if (!danach) return;
    EingabeStand& s = eingabeStand();
    if (s.tiefe == 0) return danach();
    s.danach.push_back(std::move(danach));
}

EingabeUebernahme::EingabeUebernahme() { ++eingabeStand().tiefe; }

EingabeUebernahme::~EingabeUebernahme() {
    EingabeStand& s = eingabeStand();
    if (--s.tiefe > 0) return;
    // What waited for the edit may start another (a save and its notice rebuild
    // fields); it runs outside the mark, one after the other.
    while (!s.danach.empty()) {
        // Taken out of the shared list because a function run here may open and close its own
        // mark, which drains that list.
        std::vector<std::function<void()>> jetzt = std::exchange(s.danach, {});
        for (auto& f : jetzt) f();
    }
}

bool eingabeMergeWirdEingesetzt() { return eingabeStand().mergeTiefe > 0; }

MergeEinsetzen::MergeEinsetzen() { ++eingabeStand().mergeTiefe; }

MergeEinsetzen::~MergeEinsetzen() { --eingabeStand().mergeTiefe; }

}  // namespace kulisso
