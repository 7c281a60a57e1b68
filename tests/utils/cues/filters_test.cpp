// The colour filter catalogue as one table: order and counts per brand and family,
// the lookups by brand and code, and reading the short codes typed by users.

#include "utils/cues/filters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// The position in this list is also the column in the jeFamilie counts below, so reordering or
// inserting a family means changing both brands' rows too.
const QStringList kFamilien{"Rot",   "Orange", "Gelb",      "Amber",   "Blau",      "Grün",
                            "Violett", "Pink", "Korrektur", "Hautton", "Diffusion", "ND"};

}  // namespace

TEST(FilterKatalog, ZahlUndReihenfolgeJeMarkeUndFamilie) {
    // Kept as a reference because the addresses of its elements are compared further down; a copy
    // would have other addresses.
    const QList<GelFilter>& alle = FilterCatalog::all();
    // The total is the sum of the two rows below, 89 for Lee and 53 for Rosco, so a new entry
    // changes this number and one family count.
    ASSERT_EQ(alle.size(), 142);
    const struct {
        const char* brand;
        QList<int> jeFamilie;  // in the family order
        const char* erster;
        const char* letzter;
    } marken[] = {
        {"Lee", {8, 6, 5, 9, 15, 8, 8, 6, 5, 6, 8, 5}, "019", "299"},
        {"Rosco", {5, 5, 4, 3, 8, 5, 4, 6, 3, 2, 5, 3}, "19", "3404"},
    };
    // Index in the whole catalogue where the current brand begins: 0 for Lee, then 89 for Rosco.
    int start = 0;
    for (const auto& m : marken) {
        SCOPED_TRACE(m.brand);
        const auto eintraege = FilterCatalog::byBrand(m.brand);
        int summe = 0;
        for (int n : m.jeFamilie) summe += n;
        // Stops the test on a mismatch, because the loops below index the list by these counts.
        ASSERT_EQ(eintraege.size(), summe);
        // The brand's entries stand together in the list, families in the fixed order.
        int i = 0;
        // The index i runs on across families: for Lee, 0 to 7 must be Rot and 8 to 13 Orange.
        for (int f = 0; f < kFamilien.size(); ++f)
            for (int k = 0; k < m.jeFamilie[f]; ++k, ++i) {
                EXPECT_EQ(eintraege[i]->family, kFamilien[f]) << eintraege[i]->code.toStdString();
                // Compares addresses, so byBrand must hand out pointers into the catalogue itself,
                // without gaps or reordering.
                EXPECT_EQ(eintraege[i], &alle[start + i]);
                // The top byte is the alpha value; each colour must be fully opaque.
                EXPECT_EQ(eintraege[i]->colour >> 24, 0xFFu);
            }
        EXPECT_EQ(eintraege.first()->code, m.erster);
        EXPECT_EQ(eintraege.last()->code, m.letzter);
        EXPECT_EQ(FilterCatalog::families(m.brand), kFamilien);
        // Codes are unique within a brand, also read as numbers.
        QSet<QString> codes;
        // Short codes are read without regard to leading zeros, so "02" and "2" in one brand would
        // be ambiguous. Text that is no number converts to 0, so two such codes would collide here
        // as well.
        QSet<qulonglong> zahlen;
        for (const GelFilter* f : eintraege) {
            codes.insert(f->code);
            zahlen.insert(f->code.toULongLong());
        }
        EXPECT_EQ(codes.size(), eintraege.size());
        EXPECT_EQ(zahlen.size(), eintraege.size());
        start += summe;
    }
    EXPECT_TRUE(FilterCatalog::byBrand("lee").isEmpty());
    EXPECT_TRUE(FilterCatalog::byBrand("").isEmpty());
}

TEST(FilterKatalog, StichprobenDerEintraege) {
    // Names are no key: "Lavender" stands for two Lee codes with different colours, and "Fire"
    // occurs in both brands. Brand and code together identify an entry.
    const struct { const char* brand; const char* code; const char* name; uint32_t farbe; const char* familie; } faelle[] = {
        {"Lee", "019", "Fire", 0xFFFF4500, "Rot"},
        {"Lee", "057", "Lavender", 0xFFCCAADD, "Violett"},
        {"Lee", "058", "Lavender", 0xFFB57EDC, "Violett"},
        {"Lee", "208", "CT Orange + .3ND", 0xFFCC9944, "Korrektur"},
        {"Lee", "250", "Half White Diff.", 0xFFFAFAFA, "Diffusion"},
        {"Lee", "116", "Medium Blue-Green", 0xFF00CED1, "Grün"},
        {"Rosco", "19", "Fire", 0xFFFF4500, "Rot"},
        {"Rosco", "02", "Bastard Amber", 0xFFFFDDB3, "Amber"},
        {"Rosco", "07", "Pale Yellow (Warm)", 0xFFF5E6A0, "Hautton"},
        {"Rosco", "39", "Skelton Exotic Sangria", 0xFF92000A, "Rot"},
        {"Rosco", "3404", "0.9 ND", 0xFF505050, "ND"},
    };
    for (const auto& f : faelle) {
        const GelFilter* g = FilterCatalog::find(f.brand, f.code);
        ASSERT_NE(g, nullptr) << f.code;
        EXPECT_EQ(g->name, QString::fromUtf8(f.name));
        EXPECT_EQ(g->colour, f.farbe) << f.code;
        EXPECT_EQ(g->family, QString::fromUtf8(f.familie));
    }
    // Exact texts: no number reading, no trimming, case counts.
    EXPECT_EQ(FilterCatalog::find("Lee", "19"), nullptr);
    EXPECT_EQ(FilterCatalog::find("Lee", " 019"), nullptr);
    EXPECT_EQ(FilterCatalog::find("lee", "019"), nullptr);
    EXPECT_EQ(FilterCatalog::find("", ""), nullptr);
}

TEST(FilterKatalog, KurzformenLesen) {
    // One brand letter in either case, then digits, with whitespace allowed around and between
    // them. Zeros may be missing or extra, so "R2" finds "02" and "L0000019" finds "019". "L999"
    // is well formed but has no entry, and the last number exceeds 64 bits; both must give null
    // rather than some other filter.
    const struct { const char* text; const char* brand; const char* code; } faelle[] = {
        {"L19", "Lee", "019"},      {"L 019", "Lee", "019"},   {"l019", "Lee", "019"},
        {"  r 02  ", "Rosco", "02"}, {"R2", "Rosco", "02"},    {"R 02", "Rosco", "02"},
        {"R3401", "Rosco", "3401"}, {"\tL\t201\n", "Lee", "201"}, {"L0000019", "Lee", "019"},
        {"LEE 019", nullptr, nullptr}, {"L-019", nullptr, nullptr}, {"L", nullptr, nullptr},
        {"019", nullptr, nullptr},  {"X12", nullptr, nullptr}, {"", nullptr, nullptr},
        {"L999", nullptr, nullptr}, {"L1.5", nullptr, nullptr}, {"L 99999999999999999999999", nullptr, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const GelFilter* g = folieImKatalog(QString::fromUtf8(f.text));
        // A null brand marks a row that must be refused; the loop moves on before the entry or the
        // null texts are used.
        if (!f.brand) {
            EXPECT_EQ(g, nullptr);
            continue;
        }
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->brand, f.brand);
        EXPECT_EQ(g->code, f.code);
    }
}

TEST(FilterKatalog, KurzformFuehrtZumSelbenEintrag) {
    for (const GelFilter& f : FilterCatalog::all()) {
        const QString kurz = folienKurz(f);
        EXPECT_EQ(kurz.left(1), f.brand.left(1));
        // The same element must come back, not merely an equal one, which also shows that no two
        // entries share a short form.
        EXPECT_EQ(folieImKatalog(kurz), &f) << kurz.toStdString();
    }
    EXPECT_EQ(folienKurz(*FilterCatalog::find("Rosco", "3401")), "R3401");
    EXPECT_EQ(folienKurz(*FilterCatalog::find("Lee", "019")), "L019");
}
