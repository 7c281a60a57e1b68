/*
 * Encodes and decodes OSC messages, turns argument values into text, and wraps finished messages
 * for TCP. Writing joins padded strings and big-endian integers; reading walks the data with one
 * position that each helper checks against the end and moves on only when it succeeds. That
 * position stays a multiple of 4, as the format requires, so string, number and blob reads must
 * run in the order of the type tags.
 */
#include "utils/showcontrol/osc.h"

#include <QStringDecoder>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>

namespace kulisso {

namespace {

// Reals as decimal text: the shortest form that reads back exactly, in fixed notation
// for ordinary magnitudes and with an exponent for very large or small ones.
QString realText(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char puffer[400];
    const double betrag = std::fabs(d);
    // Zero needs its own test because it lies below the lower limit. 440 comes out as "440" and
    // gets its ".0" below, while 1e21 is written as "1e+21".
    const bool fest = betrag == 0.0 || (betrag >= 1e-6 && betrag < 1e21);
    auto [ende, ec] = std::to_chars(puffer, puffer + sizeof puffer, d,
                                    fest ? std::chars_format::fixed : std::chars_format::scientific);
    if (ec != std::errc()) return QString::number(d, 'g', 17);
    std::string s(puffer, ende);
    if (fest) {
        if (s.find('.') == std::string::npos) s += ".0";
    } else {
        // "1.5e-07" -> "1.5e-7"
        const auto e = s.find('e');
        if (e != std::string::npos && e + 2 < s.size()) {
            std::size_t z = e + 2;
            while (z + 1 < s.size() && s[z] == '0') s.erase(z, 1);
        }
    }
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void intSchreiben(QByteArray& ziel, qint64 wert) {
    // Only the low 32 bits survive: 4294967297 is written as 1, and -1 as FF FF FF FF.
    const quint32 niedrig = quint32(quint64(wert) & 0xFFFFFFFFu);
    char b[4];
    qToBigEndian(niedrig, b);
    ziel.append(b, 4);
}

// Reads an OSC-string at `pos`: up to the first zero byte or the end of the data,
// then on past the zero byte to the next multiple of 4.
std::optional<QString> stringLesen(QByteArrayView d, qsizetype& pos) {
    // A previous string without its zero byte can leave the position past the end, where slicing
    // would be out of range; exactly at the end an empty text is read.
    if (pos > d.size()) return std::nullopt;
    qsizetype ende = pos;
    while (ende < d.size() && d[ende] != '\0') ++ende;
    // Stateless makes a character cut off at the end an error instead of waiting for more input,
    // and the other flag keeps a leading byte order mark as part of the text.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = dec(d.sliced(pos, ende - pos));
    if (dec.hasError()) return std::nullopt;
    // Skips the zero byte and rounds up: a three-letter text from 0 ends at 4, a four-letter one
    // at 8.
    pos = ((ende + 1) + 3) & ~qsizetype(3);
    return s;
}

template <class T>
std::optional<T> grossLesen(QByteArrayView d, qsizetype& pos) {
    if (pos < 0 || pos + qsizetype(sizeof(T)) > d.size()) return std::nullopt;
    T v = qFromBigEndian<T>(d.data() + pos);
    pos += sizeof(T);
    return v;
}

}  // namespace

QString oscWertText(const OscWert& w) {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, qint64>) return QString::number(v);
            else if constexpr (std::is_same_v<T, double>) return realText(v);
            else if constexpr (std::is_same_v<T, bool>) return v ? QStringLiteral("true") : QStringLiteral("false");
            else return v;
        },
        w);
}

QString oscArgumenteText(const QList<OscWert>& args) {
    QStringList teile;
    teile.reserve(args.size());
    for (const OscWert& a : args) {
        if (const QString* t = std::get_if<QString>(&a)) teile << (u'"' + *t + u'"');
        else teile << oscWertText(a);
    }
    return teile.join(u' ');
}

QByteArray oscString(QStringView text) {
    QByteArray b = text.toUtf8();
    const qsizetype mitNull = b.size() + 1;
    b.append(QByteArray((mitNull + 3) / 4 * 4 - b.size(), '\0'));
    return b;
}

QByteArray oscMessage(const QString& adresse, const QList<OscWert>& args) {
    QByteArray b = oscString(adresse);
    QString tags(u',');
    // This test and the one in the data loop must agree, or the tags would announce other types
    // than the bytes that follow.
    for (const OscWert& a : args) tags.append(std::holds_alternative<qint64>(a) ? u'i' : u's');
    b.append(oscString(tags));
    for (const OscWert& a : args) {
        if (const qint64* i = std::get_if<qint64>(&a)) intSchreiben(b, *i);
        else b.append(oscString(oscWertText(a)));
    }
    return b;
}

std::optional<OscNachricht> parseOsc(QByteArrayView d) {
    if (d.isEmpty() || d[0] != '/') return std::nullopt;
    qsizetype pos = 0;
    std::optional<QString> adresse = stringLesen(d, pos);
    if (!adresse) return std::nullopt;
    OscNachricht n{*adresse, {}};
    if (pos >= d.size() || d[pos] != ',') return n;

    std::optional<QString> tags = stringLesen(d, pos);
    if (!tags) return std::nullopt;
    for (qsizetype t = 1; t < tags->size(); ++t) {
        switch (tags->at(t).unicode()) {
        case 'i': case 'r': case 'c': {
            auto v = grossLesen<qint32>(d, pos);
            if (!v) return std::nullopt;
            n.args.append(qint64(*v));
            break;
        }
        case 'h': case 't': {
            auto v = grossLesen<qint64>(d, pos);
            if (!v) return std::nullopt;
            n.args.append(*v);
            break;
        }
        case 'f': {
            auto v = grossLesen<quint32>(d, pos);
            if (!v) return std::nullopt;
            float f;
            // The four bytes are swapped as an integer and then copied bit for bit, so 3F 80 00 00
            // gives 1.0; a cast would convert the number instead.
            std::memcpy(&f, &*v, 4);
            n.args.append(double(f));
            break;
        }
        case 'd': {
            auto v = grossLesen<quint64>(d, pos);
            if (!v) return std::nullopt;
            double x;
            std::memcpy(&x, &*v, 8);
            n.args.append(x);
            break;
        }
        case 's': case 'S': {
            // A string argument must start inside the data; it may run to the end.
            if (pos >= d.size()) return std::nullopt;
            std::optional<QString> s = stringLesen(d, pos);
            if (!s) return std::nullopt;
            n.args.append(*s);
            break;
        }
        case 'b': {
            auto laenge = grossLesen<quint32>(d, pos);
            if (!laenge || qint64(*laenge) > d.size() - pos) return std::nullopt;
            // The blob's padding is skipped too: 5 bytes move the position by 8. Missing padding
            // at the very end may put it past the data, which the next read notices.
            pos = (pos + qsizetype(*laenge) + 3) & ~qsizetype(3);
            n.args.append(QStringLiteral("<%1 Byte>").arg(*laenge));
            break;
        }
        case 'T': n.args.append(true); break;
        case 'F': n.args.append(false); break;
        case 'N': case 'I': n.args.append(std::monostate{}); break;
        // The size of an unknown tag's data is not known, so nothing after it could be located.
        default: return n;
        }
    }
    return n;
}

QByteArray oscMitLaenge(QByteArrayView nachricht) {
    QByteArray b;
    b.reserve(nachricht.size() + 4);
    char l[4];
    // The prefix counts the message without itself: 12 bytes begin with 00 00 00 0C.
    qToBigEndian(quint32(nachricht.size()), l);
    b.append(l, 4);
    b.append(nachricht);
    return b;
}

QByteArray oscSlip(QByteArrayView nachricht) {
    constexpr char kEnd = char(0xC0), kEsc = char(0xDB), kEscEnd = char(0xDC), kEscEsc = char(0xDD);
    QByteArray b;
    b.reserve(nachricht.size() + 8);
    b.append(kEnd);
    for (char c : nachricht) {
        // END inside the message would cut the packet and ESC would be taken for an escape, so
        // both become two bytes: 2F C0 goes out as C0 2F DB DC C0.
        if (c == kEnd) b.append(kEsc).append(kEscEnd);
        else if (c == kEsc) b.append(kEsc).append(kEscEsc);
        else b.append(c);
    }
    b.append(kEnd);
    return b;
}

QByteArray oscGerahmt(QByteArrayView nachricht, OscTcpRahmung rahmung) {
    return rahmung == OscTcpRahmung::Slip ? oscSlip(nachricht) : oscMitLaenge(nachricht);
}

}  // namespace kulisso
