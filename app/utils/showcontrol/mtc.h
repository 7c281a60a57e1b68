#pragma once
// MIDI time code: the four SMPTE rates, time code values with their frame arithmetic,
// the full-frame and quarter-frame messages, and the assembling of received quarter
// frames into times. Pure: bytes in, values out; nothing here throws or blocks.
//
// 29.97 drop-frame is counted as broadcast equipment counts it: frame numbers ;00 and
// ;01 do not exist at the start of each minute except every tenth, so one hour holds
// 107,892 frames, and it is paced at 30000/1001 frames a second.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kulisso {

enum class SmpteRate { fps24, fps25, fps2997df, fps30 };

// The rate code of the MTC messages (0 to 3).
int smpteRateCode(SmpteRate r);
// Frame numbers per second (24, 25, 30, 30).
int smpteNominalFps(SmpteRate r);
// Frames per second on the wall clock (29.97… for drop-frame).
double smpteEchteFps(SmpteRate r);
// The rate of a code taken modulo 4.
SmpteRate smpteRateFromCode(qint64 code);
// "24 fps", "25 fps", "29.97 fps (df)", "30 fps".
QString smpteRateLabel(SmpteRate r);

struct SmpteTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    SmpteRate rate = SmpteRate::fps25;

    bool operator==(const SmpteTime&) const = default;

    // The frame index from 00:00:00:00 (drop-frame labels counted the drop-frame way).
    qint64 totalFrames() const;
    // The time of a frame index; negative counts as 0, hours wrap at 24.
    static SmpteTime fromTotalFrames(qint64 n, SmpteRate rate);
    // "hh:mm:ss:ff", two digits each.
    QString label() const;
    bool istNull() const { return hours == 0 && minutes == 0 && seconds == 0 && frames == 0; }
};

size_t qHash(const SmpteTime& t, size_t seed = 0);

// Frame indices in one day at the rate.
qint64 smpteFramesProTag(SmpteRate r);

namespace Mtc {
// F0 7F 7F 01 01 hh mm ss ff F7 (hours byte with the rate code in bits 5 and 6).
QByteArray fullFrame(const SmpteTime& t);
// F1 and the piece (taken modulo 8) with its 4-bit value.
QByteArray quarterFrame(const SmpteTime& t, int piece);
// A full frame of exactly ten bytes with any device id; nothing when it is none or
// the time is not possible.
std::optional<SmpteTime> parseFullFrame(const QByteArray& bytes);
}  // namespace Mtc

// A time code value that exists: hours ≤ 23, minutes and seconds ≤ 59, frames below
// the rate's frame numbers per second.
std::optional<SmpteTime> smpteNurWennMoeglich(const SmpteTime& t);

// Eight quarter frames in a row, from piece 0 to piece 7, make one time.
class MtcQuarterFrameAssembler {
public:
    // The data byte of one quarter frame: the time at piece 7 of a complete run, else
    // nothing. The time is taken as assembled (the two frames the run took to arrive
    // are not added).
    std::optional<SmpteTime> feed(quint8 daten);
    void reset();

private:
    quint8 m_werte[8] = {};
    quint8 m_gesehen = 0;
    int m_letztes = -1;
};

}  // namespace kulisso
