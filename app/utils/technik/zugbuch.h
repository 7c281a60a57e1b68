#pragma once
// Heights of fly bars written as free text.

#include <QString>

#include <optional>

namespace kulisso {

struct Production;
struct Zug;

// The text with its first number ("\d+([.,]\d+)?") replaced by `wert`; a text without
// a number gets " <wert> m" appended to its trimmed self, a blank one "<wert> m".
QString hoeheErsetzen(const QString& text, const QString& wert);
// The text with every height figure ("7,2 m", "8") removed, trimmed.
QString hoeheEntfernen(const QString& text);

// The setup height of a bar: the first number in the height of its scenery, in list
// order, else the bar's own height; none when neither is known.
std::optional<double> zugEinrichtung(const Production& p, const Zug& zug);
// "8,5 m" for a real bar with a setup height; none for a wing or without one.
std::optional<QString> einrichtungKurz(const Production& p, const Zug& zug);
// "Zug 7 · 8,5 m", or the name alone.
QString zugNameMitEinrichtung(const Production& p, const Zug& zug);

}  // namespace kulisso
