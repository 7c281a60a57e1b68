#pragma once
// The console channels (circuits) the imported console cues bring up: per channel its
// highest intensity and the number of cues it is up in, and the strip that shows in
// which cues, first to last, it is up and how high. Levels of 0 or below count nowhere.
//
// Pure and for any thread; the painting goes into a painter given.

#include "models/production.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace kulisso {

struct AktiveKreise {
    QStringList kanaele;              // sorted by their number; a text that is none counts 0
    QHash<QString, double> maximum;   // highest intensity above 0
    QHash<QString, int> cueAnzahl;    // cues the channel is up in
    int cueGesamt = 0;
};

AktiveKreise aktiveKreise(const QList<EosCue>& cues);
// The number of distinct channels up in any cue.
int aktiveKreiseAnzahl(const QList<EosCue>& cues);
// A channel's highest intensity as shown: rounded half away from zero, with "%".
QString kreisProzent(double maximum);

// The strip of one channel over all cues, `groesse` large: a dark ground, one slot per
// cue (drawn a whole pixel wider than its share, so slots leave no gap), lit from dark
// blue at 0 % to light blue at 100 %, empty where the channel is not up.
void cueStreifenMalen(QPainter& p, QSizeF groesse, const QString& kanal, const QList<EosCue>& cues);

}  // namespace kulisso
