#include "utils/cues/reihenfolge.h"

#include <gtest/gtest.h>

using namespace kulisso;

TEST(Reihenfolge, FuehrendeZahl) {
    const struct { const char* text; std::optional<double> wert; } faelle[] = {
        {"Q12", 12}, {"12a", 12}, {"a1b2", 1}, {"1.5.3", 1.5}, {"1,5", 1.5},
        {"1.", 1},   {".5", 5},   {"-3", 3},   {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& f : faelle) EXPECT_EQ(fuehrendeZahl(f.text), f.wert) << f.text;
}

TEST(Reihenfolge, NatuerlicheOrdnung) {
    const struct { const char* a; const char* b; int vorzeichen; } faelle[] = {
        {"2", "10", -1},     {"Q2", "q10", -1}, {"1", "a", -1},     {"1", "1a", -1},
        {"1.5", "1.10", -1}, {"1.9", "1.10", -1}, {"007", "7", 0},  {"Szene  2", "szene 2", 0},
        {"b", "ä", -1},      {"10", "2", 1},
    };
    for (const auto& f : faelle) {
        const int c = vergleicheNatuerlich(f.a, f.b);
        EXPECT_EQ((c > 0) - (c < 0), f.vorzeichen) << f.a << " / " << f.b;
    }
}

TEST(Reihenfolge, CueNummernOrdnung) {
    const struct { const char* a; const char* b; int vorzeichen; } faelle[] = {
        {"9a", "10", -1}, {"12.10", "12.5", -1}, {"12.1", "12.10", -1}, {"5", "A5", -1},
        {"x", "", -1},    {"", "", 0},           {"12", "12a", -1},     {" 3 ", "3", 0},
    };
    for (const auto& f : faelle) {
        const int c = vergleicheCueNummern(f.a, f.b);
        EXPECT_EQ((c > 0) - (c < 0), f.vorzeichen) << f.a << " / " << f.b;
    }
}

TEST(Reihenfolge, NachNummerSortiertStabil) {
    const QStringList nummern{"12a", "1.10", "", "1.9", "x", "12", "", "2"};
    QList<int> idx;
    for (int i = 0; i < nummern.size(); ++i) idx << i;
    const QList<int> sortiert = nachNummer(idx, [&](int i) { return nummern[i]; });
    QStringList ergebnis;
    for (int i : sortiert) ergebnis << nummern[i];
    // Cue numbers compare their leading numbers as decimals first (1.10 is 1.1, below
    // 1.9); 12 before 12a; empty numbers last, in input order.
    EXPECT_EQ(ergebnis, (QStringList{"1.10", "1.9", "2", "12", "12a", "x", "", ""}));
    EXPECT_EQ(sortiert.mid(6), (QList<int>{2, 6}));
}

TEST(Reihenfolge, CallEintraege) {
    EXPECT_LT(vergleicheCues({"5", 0, "Seite 2"}, {"1", 1, ""}), 0);
    EXPECT_LT(vergleicheCues({"5", 0, "2"}, {"1", 1, "10"}), 0);
    EXPECT_LT(vergleicheCues({"2", 3, ""}, {"10", 1, ""}), 0);
    EXPECT_LT(vergleicheCues({"2", 1, ""}, {"2", 3, ""}), 0);
}

TEST(Reihenfolge, NaechsteFreieNummer) {
    EXPECT_EQ(naechsteFreieNummer({}), "1");
    EXPECT_EQ(naechsteFreieNummer({"x"}), "1");
    EXPECT_EQ(naechsteFreieNummer({"3", "7.5", "x"}), "8");
}
