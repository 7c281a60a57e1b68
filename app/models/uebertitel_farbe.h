#pragma once
// Colour mark-up inside surtitle lines.
//
// A coloured stretch is written {{#RRGGBB:text}}: two opening braces, a number sign,
// exactly six hexadecimal digits, a colon, the text up to the next "}}", and those two
// closing braces. A stretch never crosses a line break (nor U+2028 / U+2029).

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// One run of a line: its text without mark-up and, for a coloured stretch, its colour
// as opaque ARGB.
struct FarbStueck {
    QString text;
    std::optional<uint32_t> farbe;
    bool operator==(const FarbStueck&) const = default;
};

// The one pattern of a stretch: group 1 the six digits, group 2 the text.
const QRegularExpression& farbMuster();

// The line as runs in order; joining their texts gives `ohneFarbe(zeile)`.
QList<FarbStueck> farbStuecke(const QString& zeile);

// The line with every coloured stretch replaced by its own text; all else unchanged.
QString ohneFarbe(const QString& zeile);

}  // namespace kulisso
