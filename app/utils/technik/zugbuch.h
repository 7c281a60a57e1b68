#pragma once
// The fly plot: where every technical bar hangs at every stage-technology cue, from
// its setup height on; and the heights of fly bars written as free text. Pure
// functions; results hold pointers into the production they were made from.

#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

struct Production;
struct Zug;
struct Cue;
struct Scene;
class AppLocalizations;

// The first figure of a text ("[0-9]+([.,][0-9]+)?", a decimal comma read as a point):
// "ca. 7,5 m" gives 7.5; none without an ASCII digit.
std::optional<double> meterAusText(const QString& text);

// The text with its first number ("\d+([.,]\d+)?") replaced by `wert`; a text without
// a number gets " <wert> m" appended to its trimmed self, a blank one "<wert> m".
QString hoeheErsetzen(const QString& text, const QString& wert);
// The text with every height figure ("7,2 m", "8") removed, trimmed.
QString hoeheEntfernen(const QString& text);

// The setup height of a bar: the first number in the height of its scenery, in list
// order, else the bar's own height; none when neither is known.
std::optional<double> zugEinrichtung(const Production& p, const Zug& zug);
// "8,5 m" ("8.5 m" in English) for a real bar with a setup height; none for a wing or
// without one.
std::optional<QString> einrichtungKurz(const Production& p, const Zug& zug, const AppLocalizations& l);
// "Zug 7 · 8,5 m", or the name alone.
QString zugNameMitEinrichtung(const Production& p, const Zug& zug, const AppLocalizations& l);

// ---- The grid ----------------------------------------------------------------------

// A column: a stage-technology cue with its scene.
struct ZugbuchSpalte {
    const Cue* cue = nullptr;
    const Scene* szene = nullptr;
};
// One cell. `gesetzt`: the bar has a position at this cue; `richtung` 1 out (up), −1
// in (down), 0 no move; without a position the cell carries the last known height.
struct ZugbuchFeld {
    std::optional<double> hoehe;
    bool gesetzt = false;
    int richtung = 0;
    bool tag = false;
    bool operator==(const ZugbuchFeld&) const = default;
};
struct ZugbuchZeile {
    const Zug* zug = nullptr;
    std::optional<double> einrichtung;
    QList<ZugbuchFeld> felder;  // one per column
};
struct ZugbuchFahrt {
    ZugbuchFeld feld;
    const Zug* zug = nullptr;
};

// Every cue of "technik", scene after scene, in cue order.
QList<ZugbuchSpalte> zugbuchCues(const Production& p);
// One row per technical bar (wings have none), in order. Of several positions at one
// cue the last counts; a height differing by less than 1 mm from the last is no move.
QList<ZugbuchZeile> zugbuch(const Production& p);
// The cells with a move at the cue, in row order; empty for an id that is no column.
QList<ZugbuchFahrt> zugbuchFahrtenAm(const Production& p, const QString& cueId);
// The text of a cell: "auf 9 m" / "out 9 m", "ab, Höhe?" / "in, height?", "8 m", "".
QString _zbHoehe(const AppLocalizations& l, const ZugbuchFeld& feld);

// ---- A set change's bar move against the fly plot ------------------------------------

// The bar a task of a set change moves: the bar its `was` names ("1. Zug", or "1. Zug ·
// Wald" as the fly-bar menu writes it); none for a task that names no bar.
const Zug* zugDerAufgabe(const Production& p, const QString& was);
// Where a task that moves `zug` at the cue `cueId` (direction 1 out, -1 in, 0 not known)
// and the fly plot part: the fly plot moves the bar at that cue the other way (its
// cell), or not at all (none). Nothing when they agree.
struct ZugbuchAbweichung {
    const Zug* zug = nullptr;
    std::optional<ZugbuchFeld> fahrt;  // the fly plot's move at the cue; none: it has none
};
std::optional<ZugbuchAbweichung> zugbuchAbweichung(const Production& p, const QString& cueId, const Zug& zug,
                                                   int richtung);

}  // namespace kulisso
