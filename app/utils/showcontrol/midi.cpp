/*
 * Turns show-control values into raw MIDI bytes. Channel messages pass through one three-byte
 * builder that folds channel and data into their legal ranges, and a typed trigger is parsed first
 * and then handed to the same functions. The MIDI Show Control commands write their system
 * exclusive frame directly. Nothing is kept between calls.
 */
#include "utils/showcontrol/midi.h"

#include "utils/showcontrol/sc_text.h"
#include "utils/showcontrol/showcontrol.h"

#include <QStringList>

namespace kulisso {

namespace {

// The channel wraps rather than fails: 1 gives low bits 0, 16 gives 15, 17 gives 0 again. Adding
// 16 before the second modulo lifts the negative remainder of C++, so channel 0 gives 15 instead
// of spoiling the status bits.
char statusByte(int art, qint64 kanal) {
    const int bits = int(((kanal - 1) % 16 + 16) % 16);
    return char(art | bits);
}

char daten(qint64 wert) { return char(wert & 0x7F); }

QByteArray dreiBytes(int art, qint64 kanal, qint64 a, qint64 b) {
    QByteArray r;
    r.reserve(3);
    r.append(statusByte(art, kanal)).append(daten(a)).append(daten(b));
    return r;
}

}  // namespace

QByteArray midiNoteOn(qint64 kanal, qint64 note, qint64 velocity) { return dreiBytes(0x90, kanal, note, velocity); }
QByteArray midiCC(qint64 kanal, qint64 controller, qint64 wert) { return dreiBytes(0xB0, kanal, controller, wert); }
QByteArray midiAllNotesOff(qint64 kanal) { return midiCC(kanal, 123, 0); }

std::optional<QByteArray> midiTriggerBytes(qint64 kanal, const QString& triggerRoh) {
    const QString t = scTrimmen(triggerRoh).toLower();
    const bool cc = t.startsWith(u"cc:");
    const bool note = t.startsWith(u"note:");
    if (cc || note) {
        const QStringList teile = t.split(u':');
        const std::optional<qint64> erstes = ganzzahlLesen(teile.value(1));
        if (!erstes) return std::nullopt;
        qint64 zweites = 127;
        if (teile.size() > 2) {
            const std::optional<qint64> w = ganzzahlLesen(teile[2]);
            if (!w) return std::nullopt;
            zweites = *w;
        }
        return cc ? midiCC(kanal, *erstes, zweites) : midiNoteOn(kanal, *erstes, zweites);
    }
    if (const std::optional<qint64> n = ganzzahlLesen(t)) return midiNoteOn(kanal, *n, 127);
    return std::nullopt;
}

std::optional<QByteArray> mscGo(qint64 geraet, const QString& cueRoh, qint64 format) {
    const QString cue = scTrimmen(cueRoh);
    QByteArray r;
    r.reserve(cue.size() + 7);
    r.append(char(0xF0)).append(char(0x7F)).append(daten(geraet)).append(char(0x02)).append(daten(format));
    r.append(char(0x01));
    for (QChar c : cue) {
        // A byte above 7F within system exclusive counts as a status byte and would break off the
        // message, so the whole cue is refused and the bytes so far are dropped.
        if (c.unicode() > 0x7F) return std::nullopt;
        r.append(char(c.unicode()));
    }
    r.append(char(0xF7));
    return r;
}

QByteArray mscStop(qint64 geraet, qint64 format) {
    QByteArray r;
    r.append(char(0xF0)).append(char(0x7F)).append(daten(geraet)).append(char(0x02)).append(daten(format));
    r.append(char(0x02)).append(char(0xF7));
    return r;
}

}  // namespace kulisso
