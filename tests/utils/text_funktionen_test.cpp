/*
 * Runs small helpers for text, limits, a column width and a role's department through tables of
 * inputs and expected results. Each test stands alone and shares no state with the others, so a
 * new case is one more row. A failing row prints its input, which is how it is found in the table.
 */
#include "utils/rollen/arbeitsrollen.h"
#include "utils/text/kurztext.h"
#include "utils/ansicht/masse.h"
#include "utils/ansicht/notiz_spalte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kulisso;

TEST(Einzeilig, AlsTabelle) {
    struct Fall {
        QString text;
        int hoechstens;
        QString erwartet;
    };
    const QString nbsp(QChar(0x00A0));
    // Runs of blanks and control characters become one space, and the ends are trimmed. A single
    // no-break space survives, but not in a run with others. The literal with \x7f is split
    // because the c after it would be read as a further hex digit.
    const std::vector<Fall> faelle = {
        {QStringLiteral("  \n \r\n\t "), 200, QString()},
        {QStringLiteral("erste Zeile\nzweite Zeile"), 200, QStringLiteral("erste Zeile zweite Zeile")},
        {QStringLiteral("a\tb\x7f" "c\x01"), 200, QStringLiteral("a b c")},
        {QStringLiteral("viel   \t  Platz"), 200, QStringLiteral("viel Platz")},
        {QStringLiteral("Bühne") + nbsp + QStringLiteral("links"), 200, QStringLiteral("Bühne") + nbsp + QStringLiteral("links")},
        {QStringLiteral("Bühne ") + nbsp + QStringLiteral("links"), 200, QStringLiteral("Bühne links")},
        // 20 characters, the 16th a blank: cut to 16, then the blank goes too.
        {QStringLiteral("abcdefghijklmno qrst"), 16, QStringLiteral("abcdefghijklmno")},
        {QStringLiteral("abcdefghijklmnop"), 16, QStringLiteral("abcdefghijklmnop")},
        {QStringLiteral("abc"), -1, QString()},
        // the cut would fall inside the surrogate pair of the emoji: it goes whole
        {QStringLiteral("Cue 12 🎭"), 8, QStringLiteral("Cue 12")},
        {QStringLiteral("Cue 12 🎭"), 9, QStringLiteral("Cue 12 🎭")},
    };
    // The limit counts UTF-16 units: "Cue 12 " has 7 and the emoji 2, so 9 just holds the whole
    // text.
    for (const Fall& f : faelle) {
        EXPECT_EQ(einzeilig(f.text, f.hoechstens), f.erwartet) << f.text.toStdString();
    }
    // Without a second argument the limit is 200.
    EXPECT_EQ(einzeilig(QString(250, QLatin1Char('x'))).size(), 200);
}

TEST(Eingegrenzt, AlsTabelle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Fall {
        double wert, unten, oben, erwartet;
    };
    // NaN as the value gives the lower bound, after crossed bounds have been put right: 12 for
    // 12..100, but 8 for 12..8.
    const std::vector<Fall> faelle = {
        {50, 12, 100, 50}, {5, 12, 100, 12}, {500, 12, 100, 100},
        // crossed bounds: the lower one comes down to the upper one
        {0, 12, 8, 8}, {10, 12, 8, 8}, {99, 12, 8, 8},
        // a negative upper bound is raised to 0, and the lower one with it
        {-5, -20, -3, 0}, {7, 3, -3, 0},
        {nan, 12, 100, 12}, {nan, 12, 8, 8},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(eingegrenzt(f.wert, f.unten, f.oben), f.erwartet) << f.wert << " in " << f.unten << ".." << f.oben;
    }
    EXPECT_EQ(eingegrenzt(7, nan, nan), 7);  // never fails, whatever the bounds
}

TEST(NotizSpalteBreite, AlsTabelle) {
    struct Fall {
        double groesse, basis, erwartet;
    };
    // The base is the width at size 12 and grows with size / 12: 18 gives 1.5 * 230 = 345. It
    // never shrinks below the base, and growth stops at 1.8 times, reached at 21.6 with 414.
    const std::vector<Fall> faelle = {
        {10, 230, 230}, {12, 230, 230}, {18, 230, 345}, {21.6, 230, 414}, {22, 230, 414}, {12, 250, 250}, {15, 190, 237.5},
    };
    for (const Fall& f : faelle) EXPECT_DOUBLE_EQ(notizSpalteBreite(f.groesse, f.basis), f.erwartet) << f.groesse;
    EXPECT_DOUBLE_EQ(notizSpalteBreite(18), 345);
}

TEST(GewerkDerRolle, AlsTabelle) {
    // Keys are matched exactly, so "Licht" finds nothing. No value means that the role has no
    // department of its own, unlike "kostuem", which falls under "sonstige".
    const std::vector<std::pair<QString, std::optional<QString>>> faelle = {
        {"licht", QStringLiteral("licht")},       {"ton", QStringLiteral("audio")},
        {"video", QStringLiteral("video")},       {"technik", QStringLiteral("technik")},
        {"requisite", QStringLiteral("requisiten")}, {"kostuem", QStringLiteral("sonstige")},
        {"inspizienz", std::nullopt},             {"regie", std::nullopt},
        {"alles", std::nullopt},                  {"", std::nullopt},
        {"Licht", std::nullopt},
    };
    for (const auto& [rolle, gewerk] : faelle) EXPECT_EQ(gewerkDerRolle(rolle), gewerk) << rolle.toStdString();
}
