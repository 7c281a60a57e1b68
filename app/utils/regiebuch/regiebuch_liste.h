#pragma once
// The prompt book as a list and the call list. A cue is in the list when it has a mark
// of type "cue" on page -1, whose `y` is the row's order key. The rows of the list are
// derived from the marks and the scenes; asked again for lists that hold the very data
// of the last call (no edit since), the last rows are given as they are.

#include "models/production.h"

#include <QList>
#include <QString>

namespace kulisso {

// One row of the list or of the call list: one cue or one block of linked cues.
struct ListenZeile {
    QList<TextbookMarker> markers;  // by `y`, equal `y` by the place of their cues
    QList<Cue> cues;                // one per mark, by place in the production
    Scene szene;                    // the scene of the earliest cue (without its cues)

    // The smallest `y` of the marks: the row's place in the list.
    double reihe() const;
    // The row's earliest cue.
    const Cue& cue() const { return cues.first(); }
    // The notes of the marks in row order, trimmed, empty ones left out, joined by " · ".
    QString notiz() const;
    bool enthaelt(const QString& cueId) const;
};

// A mark of the list: a cue mark on page -1.
bool inDerListe(const TextbookMarker& marke);

// The rows of the list in list order (marks of deleted cues make no row).
QList<ListenZeile> regiebuchListe(const Production& production);

// The rows of the call list: without a script PDF the rows of the list; with one the
// cue marks of the pages, page by page, one row per block in call order.
QList<ListenZeile> ansageZeilen(const Production& production);

}  // namespace kulisso
