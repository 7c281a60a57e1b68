#pragma once
// The one look of a prompt-book mark (colour, dot colour, label) by its type and its
// cue's department, shared by the page layer, the cue column and the dialogs.

#include "models/textbook.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QList>

#include <optional>

namespace kulisso {

class AppState;
struct Cue;

struct MarkenStil {
    QColor farbe;
    std::optional<QColor> punkt;
    QString label;
    // The dot: its own colour when it has one, else the badge colour.
    QColor punktOderFarbe() const { return punkt.value_or(farbe); }
};

// The colour of a department code; `sonst` for a code not in the table.
QColor tbGewerkFarbe(const QString& gewerk, QColor sonst = QColor(0x18, 0x5F, 0xA5));

// `kontext`: the widget whose language the texts follow (none: the process-wide one).
// `cues`: the production's cues by id when the caller has them at hand (many marks).
MarkenStil tbMarkerStyle(const AppState& s, const TextbookMarker& m, const QObject* kontext = nullptr,
                         const QHash<QString, const Cue*>* cues = nullptr);

// The numbers of the cues linked with `cueId` (and with the cues `auchVon`) that have no
// cue mark of their own among `hier`: display numbers sorted as texts, joined by a
// blank; none when there is no such cue. `cues`: the production's cues by id.
std::optional<QString> tbLinkedNumsLabel(const QHash<QString, const Cue*>& cues, const QString& cueId,
                                         const QList<TextbookMarker>& hier = {}, const QStringList& auchVon = {});

// German or English as the widget tree of `kontext` shows it.
QString tbText(const QObject* kontext, const QString& de, const QString& en);

// Whether the mark hides behind the screen's filters of types and departments.
bool markeVerborgen(const AppState& s, const TextbookMarker& m, const QSet<QString>& typen,
                    const QSet<QString>& gewerke);

}  // namespace kulisso
