/*
 * Works out cue numbers per department from the cues already in the production, the department's
 * step and the start numbers of the scenes. Where numbering runs per scene, a range is derived
 * first, and the highest number inside it decides the next one. A batch is built one number at a
 * time, feeding earlier results back in as taken so that they do not repeat. Range and order are
 * compared as numbers, but whether a number is in use is compared as text. Results pass through
 * one formatter, which keeps those text comparisons consistent.
 */
#include "utils/cues/cue_nummern.h"

#include "utils/cues/reihenfolge.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

CueNummerung cueNummerungVon(const Production& production, const QString& gewerk) {
    return production.cueNummern.value(gewerk, CueNummerung{});
}

// A scene without its own start number inherits the nearest earlier one in list order, while the
// end is the smallest larger start of any scene, wherever it stands. With starts 100, none, 200
// the second scene gets 100 to 200. An unknown id leaves the start at 0.
std::pair<double, std::optional<double>> szenenBereich(const Production& production,
                                                       const QString& sceneId) {
    double start = 0;
    qsizetype idx = -1;
    for (qsizetype i = 0; i < production.scenes.size(); ++i) {
        if (production.scenes[i].id == sceneId) {
            idx = i;
            break;
        }
    }
    for (qsizetype i = idx; i >= 0; --i) {
        if (production.scenes[i].startNummer) {
            start = *production.scenes[i].startNummer;
            break;
        }
    }
    std::optional<double> ende;
    for (const Scene& s : production.scenes) {
        // Strictly greater, so a second scene with the same start number does not close the range
        // to nothing.
        if (s.startNummer && *s.startNummer > start && (!ende || *s.startNummer < *ende)) {
            ende = *s.startNummer;
        }
    }
    return {start, ende};
}

// With step 10 and highest number 25 the next is 30. If the range ends at 30, that is too far and
// 26 is used. With highest 29 even 30 is out, so the middle, 29.5, is taken.
QString naechsteCueNummer(const Production& production, const QString& gewerk,
                          const QString& sceneId, const QStringList& dazu) {
    const CueNummerung n = cueNummerungVon(production, gewerk);
    double start = 0;
    std::optional<double> ende;
    const bool eineStart = std::any_of(production.scenes.begin(), production.scenes.end(),
                                       [](const Scene& s) { return s.startNummer.has_value(); });
    // If any of these conditions fails, the range stays 0 to open and the whole department is
    // counted.
    if (n.jeSzene && !sceneId.isEmpty() && eineStart) {
        std::tie(start, ende) = szenenBereich(production, sceneId);
    }
    QStringList nummern;
    for (const Scene& s : production.scenes) {
        for (const Cue& c : s.cues) {
            if (c.gewerk == gewerk) nummern.append(c.num);
        }
    }
    nummern += dazu;
    std::optional<double> hoechste;
    for (const QString& t : nummern) {
        auto z = fuehrendeZahl(t);
        // The end belongs to the next range, so it is excluded. Texts without a leading number
        // cannot be ranked and are passed over.
        if (!z || *z < start || (ende && *z >= *ende)) continue;
        if (!hoechste || *z > *hoechste) hoechste = z;
    }
    // A stored step of 0 or less counts as 1, as the step is a divisor below.
    const double schritt = static_cast<double>(std::max<int64_t>(1, n.schritt));
    double ergebnis;
    if (!hoechste) {
        // The first cue of a range takes the start number itself; without one it takes the step.
        ergebnis = start > 0 ? start : schritt;
    } else {
        // The grid is made of multiples of the step, not of offsets from the start: 105 with step
        // 10 leads to 110, not 115.
        ergebnis = (std::floor(*hoechste / schritt) + 1) * schritt;
        if (ende && ergebnis >= *ende) ergebnis = std::floor(*hoechste) + 1;
        if (ende && ergebnis >= *ende) ergebnis = (*hoechste + *ende) / 2;
    }
    return nummerText(ergebnis);
}

QStringList naechsteCueNummern(const Production& production, const QString& gewerk,
                               const QString& sceneId, int count, std::optional<double> start) {
    QStringList out;
    const double schritt = static_cast<double>(cueNummerungVon(production, gewerk).schritt);
    for (int i = 0; i < count; ++i) {
        out.append(start ? nummerText(*start + i * schritt)
                         : naechsteCueNummer(production, gewerk, sceneId, out));
    }
    return out;
}

// The gap between the two highest starts is continued: 100, 200, 350 gives 500. A single start, or
// a highest one that occurs twice, uses its own value as the gap, so 100 alone gives 200. A gap
// that is not positive becomes 100.
std::optional<double> naechsterSzenenStart(const Production& production) {
    QList<double> starts;
    for (const Scene& s : production.scenes) {
        if (s.startNummer) starts.append(*s.startNummer);
    }
    if (starts.isEmpty()) return std::nullopt;
    std::sort(starts.begin(), starts.end());
    const double letzte = starts.last();
    double luecke = letzte;
    if (starts.size() >= 2 && letzte - starts[starts.size() - 2] > 0) {
        luecke = letzte - starts[starts.size() - 2];
    }
    if (!(luecke > 0)) luecke = 100;
    return letzte + luecke;
}

QString naechsteCueNummerNeueSzene(const Production& production, const QString& gewerk) {
    // Working on a copy leaves the caller's production untouched even when the
    // computation throws.
    Production probe = production;
    Scene neu;
    neu.startNummer = naechsterSzenenStart(production);
    probe.scenes.append(neu);
    return naechsteCueNummer(probe, gewerk, neu.id);
}

// Existing start numbers are overwritten in list order; the cues keep their numbers.
void startnummernVerteilen(Production& production, int64_t step) {
    for (qsizetype i = 0; i < production.scenes.size(); ++i) {
        production.scenes[i].startNummer = static_cast<double>((i + 1) * step);
    }
}

QString nummerText(double value) {
    // Infinity equals its own truncation, so the finite test is what keeps it out of the integer
    // cast.
    if (value == std::trunc(value) && std::isfinite(value)) {
        return QString::number(static_cast<qint64>(value));
    }
    QString t = QString::number(value, 'f', 6);
    while (t.endsWith(u'0')) t.chop(1);
    return t;
}

// The comparison is textual: "10" and "10.0" are two different numbers here.
bool isCueNumTaken(const Production& production, const QString& gewerk, const QString& num) {
    const QString gesucht = trimmeText(num);
    for (const Scene& s : production.scenes) {
        for (const Cue& c : s.cues) {
            if (c.gewerk == gewerk && trimmeText(c.num) == gesucht) return true;
        }
    }
    return false;
}

QString naechsteFreieCueNummer(const Production& production, const QString& gewerk,
                               const QString& num, double step, const QStringList& dazu) {
    auto belegt = [&](const QString& n) {
        return isCueNumTaken(production, gewerk, n) || dazu.contains(trimmeText(n));
    };
    if (!belegt(num)) return num;
    auto wert = fuehrendeZahl(num);
    // Without a positive step the loop below would never move past a taken number.
    if (!wert || !(step > 0)) {
        QStringList alle = dazu;
        for (const Scene& s : production.scenes)
            for (const Cue& c : s.cues)
                if (c.gewerk == gewerk) alle.append(c.num);
        return naechsteFreieNummer(alle);
    }
    double v = *wert;
    QString kandidat;
    // With "10" and "15" taken, "10" and step 5 lead to "20". Candidates are plain numbers, so any
    // text after the leading number is dropped.
    do {
        v += step;
        kandidat = nummerText(v);
    } while (belegt(kandidat));
    return kandidat;
}

}  // namespace kulisso

namespace kulisso {

QStringList bulkCueNummern(const Production& production, const QString& gewerk, const QString& sceneId,
                           int count, std::optional<double> first) {
    const double schritt = double(std::max<int64_t>(cueNummerungVon(production, gewerk).schritt, 1));
    QStringList nummern;
    double naechste = first.value_or(0);
    for (int i = 0; i < count; ++i) {
        QString n;
        if (first) {
            n = nummerText(naechste);
            // The running value moves on with each skip and is not reset: from 10 with step 5 and
            // 15 taken, three cues get 10, 20 and 25.
            while (isCueNumTaken(production, gewerk, n) || nummern.contains(n)) {
                naechste += schritt;
                n = nummerText(naechste);
            }
            naechste += schritt;
        } else {
            n = naechsteCueNummer(production, gewerk, sceneId, nummern);
            // The rule above compares values, so its formatted text is checked once more. The
            // fallback only climbs by the step and does not know the scene's range.
            if (isCueNumTaken(production, gewerk, n) || nummern.contains(n))
                n = naechsteFreieCueNummer(production, gewerk, n, schritt, nummern);
        }
        nummern.append(n);
    }
    return nummern;
}

}  // namespace kulisso
