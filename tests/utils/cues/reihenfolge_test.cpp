/*
 * Pins down how texts with numbers in them are read and ordered. There are two text orders: the
 * natural one compares digit runs as whole numbers, while the cue order first compares the leading
 * number as a decimal. Sorting a list, comparing call entries and finding the next free number are
 * checked against the rules for cue numbers.
 */
#include "utils/cues/reihenfolge.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kulisso;

TEST(Reihenfolge, FuehrendeZahl) {
    // The first digits anywhere in the text count, with at most one decimal part after a point or
    // comma. A sign or a point before them is skipped, so "-3" gives 3 and ".5" gives 5.
    const struct { const char* text; std::optional<double> wert; } faelle[] = {
        {"Q12", 12}, {"12a", 12}, {"a1b2", 1}, {"1.5.3", 1.5}, {"1,5", 1.5},
        {"1.", 1},   {".5", 5},   {"-3", 3},   {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& f : faelle) EXPECT_EQ(fuehrendeZahl(f.text), f.wert) << f.text;
}

TEST(Reihenfolge, NatuerlicheOrdnung) {
    // Here "1.5" comes before "1.10" because 5 is less than 10 as a whole number. Letter case,
    // leading zeros and repeated spaces make no difference.
    const struct { const char* a; const char* b; int vorzeichen; } faelle[] = {
        {"2", "10", -1},     {"Q2", "q10", -1}, {"1", "a", -1},     {"1", "1a", -1},
        {"1.5", "1.10", -1}, {"1.9", "1.10", -1}, {"007", "7", 0},  {"Szene  2", "szene 2", 0},
        {"b", "ä", -1},      {"10", "2", 1},
    };
    for (const auto& f : faelle) {
        const int c = vergleicheNatuerlich(f.a, f.b);
        // Reduces the result to -1, 0 or 1, since only its sign matters.
        EXPECT_EQ((c > 0) - (c < 0), f.vorzeichen) << f.a << " / " << f.b;
    }
}

TEST(Reihenfolge, CueNummernOrdnung) {
    // The opposite of the natural order for decimals: 12.10 is 12.1 and comes before 12.5. Equal
    // numbers are settled by the rest of the text, so "12.1" precedes "12.10" and "5" precedes
    // "A5".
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
    // Sorts positions instead of texts, so that the two empty numbers can still be told apart
    // afterwards.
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
    // The third field compares naturally, 2 before 10, and the left entry leads although its
    // number 5 is the larger one.
    EXPECT_LT(vergleicheCues({"5", 0, "2"}, {"1", 1, "10"}), 0);
    EXPECT_LT(vergleicheCues({"2", 3, ""}, {"10", 1, ""}), 0);
    EXPECT_LT(vergleicheCues({"2", 1, ""}, {"2", 3, ""}), 0);
}

TEST(Reihenfolge, NaechsteFreieNummer) {
    EXPECT_EQ(naechsteFreieNummer({}), "1");
    EXPECT_EQ(naechsteFreieNummer({"x"}), "1");
    // The result is the next whole number above 7.5, and "x" is ignored.
    EXPECT_EQ(naechsteFreieNummer({"3", "7.5", "x"}), "8");
}

// The leading number is read without converting text; it must be the very double
// that reading the digits as text gives, long numbers and many decimals included.
TEST(Reihenfolge, FuehrendeZahlGleichDerTextumwandlung) {
    const char* faelle[] = {"0.1",  "1.10", "2.675", "0.3", "123456789012345", "1234567890123456", "99.999999999999999",
                            "0.0000000000000000000001", "0.00000000000000000000001", "7,25", "Q 1.05", "3.14159265358979"};
    for (const char* f : faelle) {
        const QString text = QString::fromLatin1(f);
        const QRegularExpression ziffern(QStringLiteral("(\\d+)(?:[.,](\\d+))?"));
        const auto m = ziffern.match(text);
        ASSERT_TRUE(m.hasMatch()) << f;
        const QString als = m.captured(1) + (m.captured(2).isEmpty() ? QString() : QLatin1Char('.') + m.captured(2));
        // Compared without tolerance on purpose: a last-digit rounding difference must fail.
        EXPECT_EQ(fuehrendeZahl(text), als.toDouble()) << f;
    }
    // Sorting by keys read once keeps the order of comparing the texts.
    const QStringList nummern{"10", "2", "", "2.5", "A", "1.10", "1.1", "x3", "3", "03", " 2 "};
    const auto sortiert = nachNummer(nummern, [](const QString& n) { return n; });
    // Checks neighbours only; zero is allowed because "2" and " 2 " compare as equal.
    for (qsizetype i = 1; i < sortiert.size(); ++i)
        EXPECT_LE(vergleicheCueNummern(sortiert[i - 1], sortiert[i]), 0) << sortiert[i - 1].toStdString();
}
