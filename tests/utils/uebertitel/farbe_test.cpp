// Colour mark-up: runs of a line and the plain text, for well-formed and broken mark-up.

#include "models/uebertitel_farbe.h"

#include <gtest/gtest.h>

using namespace kulisso;

// Each row is checked twice: for the split into runs, and for the plain text, which must agree
// with those runs.
TEST(FarbStuecke, LaeufeUndKlartext) {
    using F = FarbStueck;
    struct Fall {
        const char* name;
        QString zeile;
        QList<F> stuecke;
    };
    // The colour is the six hex digits behind an opaque alpha byte, so FFE27A becomes 0xFFFFE27A.
    // Broken mark-up stays one uncoloured run with its braces. The first closing pair ends a run:
    // "{{#000000:a}}b}}" gives a coloured "a" and a plain "b}}".
    const QList<Fall> faelle = {
        {"leer", "", {}},
        {"ohne Markierung", "Dies Bildnis", {{"Dies Bildnis", std::nullopt}}},
        {"mitten", "Dies {{#FFE27A:Bildnis}} ist", {{"Dies ", std::nullopt}, {"Bildnis", 0xFFFFE27A}, {" ist", std::nullopt}}},
        {"klein geschrieben", "{{#ffe27a:x}}", {{"x", 0xFFFFE27A}}},
        {"fuenf Ziffern", "{{#FFE27:x}}", {{"{{#FFE27:x}}", std::nullopt}}},
        {"sieben Ziffern", "{{#FFE27AA:x}}", {{"{{#FFE27AA:x}}", std::nullopt}}},
        {"ohne Doppelpunkt", "{{#FFE27A x}}", {{"{{#FFE27A x}}", std::nullopt}}},
        {"zwei Schlusspaare", "{{#000000:a}}b}}", {{"a", 0xFF000000}, {"b}}", std::nullopt}}},
        {"nicht verschachtelt", "{{#111111:a{{#222222:b}}c}}", {{"a{{#222222:b", 0xFF111111}, {"c}}", std::nullopt}}},
        {"ueber Zeilenumbruch", "{{#111111:a\nb}}", {{"{{#111111:a\nb}}", std::nullopt}}},
        {"ueber Zeilentrenner", QStringLiteral("{{#111111:a") + QChar(0x2028) + "b}}",
         {{QStringLiteral("{{#111111:a") + QChar(0x2028) + "b}}", std::nullopt}}},
        {"leerer Text", "a{{#111111:}}b", {{"a", std::nullopt}, {"", 0xFF111111}, {"b", std::nullopt}}},
        {"nebeneinander", "{{#111111:a}}{{#222222:b}}", {{"a", 0xFF111111}, {"b", 0xFF222222}}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(farbStuecke(f.zeile), f.stuecke) << f.name;
        QString klar;
        for (const F& s : f.stuecke) klar += s.text;
        // Joining the runs gives the expected plain text, so broken mark-up keeps its braces here
        // too, and an empty coloured run adds nothing.
        EXPECT_EQ(ohneFarbe(f.zeile), klar) << f.name;
    }
}
