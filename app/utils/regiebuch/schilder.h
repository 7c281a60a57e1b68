#pragma once
// Label plates of a block of linked marks: the marks in display order, a run of cues
// (or heads-ups) of one department merged into one plate with a short number list.

#include "models/scene.h"
#include "models/textbook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kulisso {

// One label plate: the marks it stands for and, for a merged plate, its text (none:
// the single mark shows its own text).
struct Schild {
    QList<TextbookMarker> marken;
    std::optional<QString> text;
};

// Departments in plate order.
const QStringList& kGewerkReihe();

using CueSuche = std::function<std::optional<Cue>(const QString& cueId)>;
using AnkerTest = std::function<bool(const QString& cueId)>;

// The plates of one block, top to bottom; a run of heads-ups reads `achtung` in front of
// its numbers, in the language of the page it is shown on.
QList<Schild> schilderDerGruppe(const QList<TextbookMarker>& marken, const CueSuche& cueVon, const AnkerTest& mitAnker,
                                const QString& achtung = QStringLiteral("Achtung "));

// "1-3, 5": trimmed, repeats dropped, natural order, runs of three or more whole
// numbers as ranges, joined by ", ".
QString nummernKurz(const QStringList& nummern);

}  // namespace kulisso
