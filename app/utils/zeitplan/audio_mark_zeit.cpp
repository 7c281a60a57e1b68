/*
 * Turns a list of entry lengths into one running clock and converts between clock times, typed
 * text and displayed text. Starts, the total and the lookup of a time all add up `audioMarkDauer`,
 * so they agree on negative lengths. Typed text goes through `ganzeZahl` per part and `satt` for
 * the sum. Nothing here keeps state between calls.
 */
#include "utils/zeitplan/audio_mark_zeit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kulisso {

QString audioMarkUhr(int64_t ms) {
    const int64_t s = std::max<int64_t>(ms, 0) / 1000;
    const auto zwei = [](int64_t n) { return QString::number(n).rightJustified(2, u'0'); };
    return zwei(s / 3600) + u':' + zwei((s % 3600) / 60) + u':' + zwei(s % 60);
}

int64_t audioMarkDauer(const TimelineEntry& e) { return std::max<int64_t>(e.durationMs, 0); }

// An index past the end adds up every entry, which is how `audioMarkGesamt` gets the total; a
// negative one gives 0.
int64_t audioMarkStart(const QList<TimelineEntry>& entries, int index) {
    int64_t s = 0;
    for (int i = 0; i < index && i < entries.size(); ++i) s += audioMarkDauer(entries[i]);
    return s;
}

int64_t audioMarkGesamt(const QList<TimelineEntry>& entries) { return audioMarkStart(entries, int(entries.size())); }

std::optional<AudioMarkStelle> audioMarkStelle(const QList<TimelineEntry>& entries, int64_t ms) {
    int64_t s = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const int64_t d = audioMarkDauer(entries[i]);
        // The end is exclusive, so an entry of length 0 is never chosen: with lengths 1000, 0,
        // 500, time 1000 gives index 2, offset 0. A negative time fails `ms >= s` throughout.
        if (s + d > ms && ms >= s) return AudioMarkStelle{i, s, ms - s};
        s += d;
    }
    return std::nullopt;
}

int64_t amZeitKlemmen(int64_t ms) { return std::clamp<int64_t>(ms, 0, kAmHoechstMs); }

namespace {

// A whole number with an optional sign, saturated to what 64 bits hold.
std::optional<int64_t> ganzeZahl(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negativ = false;
    if (t[0] == u'+' || t[0] == u'-') {
        negativ = t[0] == u'-';
        i = 1;
    }
    if (i >= t.size()) return std::nullopt;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 4;
    int64_t n = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        // Checked before multiplying: a product past 64 bits is undefined, not large.
        const int ziffer = c - u'0';
        // Once at `kMax`, `n` stays there, while the remaining characters are still checked for
        // being digits.
        n = n > (kMax - ziffer) / 10 ? kMax : n * 10 + ziffer;
    }
    return negativ ? -n : n;
}

int64_t satt(__int128 v) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 4;
    return int64_t(std::clamp<__int128>(v, -kMax, kMax));
}

}  // namespace

std::optional<int64_t> _parseTimeInput(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Empty parts survive the split, so "1::2" is refused by `ganzeZahl`.
    const QStringList teile = t.split(u':');
    QList<int64_t> zahlen;
    for (const QString& teil : teile) {
        const auto n = ganzeZahl(teil);
        if (!n) return std::nullopt;
        zahlen.append(*n);
    }
    // Saturated parts times 3600 and then 1000 exceed 64 bits, hence the wider sum. "1:30" gives
    // 90, then 90000 ms.
    __int128 s = 0;
    if (zahlen.size() == 1) s = zahlen[0];
    else if (zahlen.size() == 2) s = __int128(zahlen[0]) * 60 + zahlen[1];
    else if (zahlen.size() == 3) s = __int128(zahlen[0]) * 3600 + __int128(zahlen[1]) * 60 + zahlen[2];
    else return std::nullopt;
    return satt(s * 1000);
}

QString _sekText(int64_t ms, bool deutsch) {
    // Decided before rounding: 2000 gives "2", but 1960 gives "2.0".
    if (ms % 1000 == 0) return QString::number(ms / 1000);
    QString t = QString::number(double(ms) / 1000.0, 'f', 1);
    if (deutsch) t.replace(u'.', u',');
    return t;
}

SpulSchritt spulSchritt(bool selbesEntryMitPlayer, int64_t playerDauerMs) {
    if (!selbesEntryMitPlayer) return SpulSchritt::oeffnen;
    return playerDauerMs >= 1 ? SpulSchritt::springen : SpulSchritt::merken;
}

}  // namespace kulisso
