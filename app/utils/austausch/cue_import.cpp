/*
 * Decides which program a cue file comes from and passes its bytes to the matching reader.
 * `parseCueFile` is the entry: it calls `detectSource`, which weighs the file name, the leading
 * bytes and a sample of the text in a fixed order, then runs one reader and turns an exception
 * from it into a message in both languages. The small text routines at the end trim, unquote,
 * unescape and read numbers and times; they keep no state between calls apart from their compiled
 * patterns.
 */
#include "utils/austausch/cue_import.h"

#include "utils/austausch/binary_plist.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/entpacken.h"
#include "utils/austausch/tabelle_lesen.h"

#include <QRegularExpression>

#include <cmath>

namespace kulisso {

// ---- Records ----------------------------------------------------------------------

QString ImportedCue::timecode() const {
    if (!timeMs) return QString();
    // Rounded to tenths first, so 119 960 ms reads 02:00.0 and never 01:60.0.
    const qint64 zehntel = qint64(std::llround(double(*timeMs) / 100.0));
    // 125 400 ms are 1254 tenths: 2 minutes and a rest of 54, which reads 02:05.4. The padding is
    // a minimum width, so 100 minutes read 100:00.0.
    const qint64 minuten = zehntel / 600;  // toward zero
    const qint64 rest = zehntel - 600 * minuten;
    const QString sek = QString::number(double(rest) / 10.0, 'f', 1);
    return QString::number(minuten).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') +
           sek.rightJustified(4, QLatin1Char('0'));
}

QString label(ImportSource source) {
    switch (source) {
    case ImportSource::eosAscii: return QStringLiteral("ETC EOS / USITT-ASCII");
    case ImportSource::csv: return QStringLiteral("CSV / Tabellen-Export");
    case ImportSource::ableton: return QStringLiteral("Ableton Live (Locators / Session-Szenen)");
    case ImportSource::qlab: return QStringLiteral("QLab 5 (Workspace)");
    case ImportSource::grandma3: return QStringLiteral("grandMA3 (Sequence-Export)");
    case ImportSource::unknown: break;
    }
    return QStringLiteral("Unbekannt");
}

// ---- Detection --------------------------------------------------------------------

namespace {

// Whether a line of the text begins, after white space, with "Ident" (case as
// written) or, for `cue`, with at most two "$" and "Cue" in any case followed by a
// white-space character.
bool eineZeileBeginntMit(const QString& text, bool cue) {
    // Walks the text line by line without splitting it. A CR LF pair counts as two line ends,
    // which only adds an empty line that matches nothing.
    const qsizetype n = text.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype i = start;
        // White space as trimming sees it, the byte-order mark included.
        while (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r') &&
               (text[i].isSpace() || text[i] == QChar(0xFEFF)))
            ++i;
        const QStringView rest = QStringView(text).sliced(i);
        if (!cue) {
            if (rest.startsWith(QLatin1String("Ident"))) return true;
        } else {
            qsizetype k = 0;
            while (k < 2 && k < rest.size() && rest[k] == QLatin1Char('$')) ++k;
            const QStringView wort = rest.sliced(k);
            // The character after the word must be white space, so "$$Cue 1" matches and "Cuelist"
            // does not. The size is tested first because the word may end the text. A line break
            // counts as that white space.
            if (wort.startsWith(QLatin1String("cue"), Qt::CaseInsensitive) && wort.size() > 3 && wort[3].isSpace())
                return true;
        }
        // On to the next line.
        while (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r')) ++i;
        start = i + 1;
    }
    return false;
}

}  // namespace

// The first match wins, so the order is part of the result: telling extensions, then leading
// bytes, then text markers, and the weak hints last.
ImportSource detectSource(const QString& name, const QByteArray& bytes) {
    const QString n = name.toLower();
    if (n.endsWith(QLatin1String(".als"))) return ImportSource::ableton;
    if (n.endsWith(QLatin1String(".xlsx"))) return ImportSource::csv;
    if (n.endsWith(QLatin1String(".qlab5"))) return ImportSource::qlab;
    if (istBinaryPlist(bytes)) return ImportSource::qlab;
    if (istGzip(bytes)) return ImportSource::ableton;

    // `first` must not be asked for more than there is, hence the minimum. The cut may split a
    // multi-byte character, which does not matter for the ASCII markers searched here.
    const QString probe = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 4000)));
    if (probe.contains(QLatin1String("<GMA3"))) return ImportSource::grandma3;
    if (n.endsWith(QLatin1String(".xml")) &&
        (probe.contains(QLatin1String("<MA ")) || probe.contains(QLatin1String("malighting"))))
        return ImportSource::grandma3;

    // Comes before the extension test below, so that a .txt file with such lines is read as USITT
    // ASCII and not as a table.
    if (eineZeileBeginntMit(probe, false)) return ImportSource::eosAscii;
    if (eineZeileBeginntMit(probe, true)) return ImportSource::eosAscii;

    if (n.endsWith(QLatin1String(".csv")) || n.endsWith(QLatin1String(".tsv")) || n.endsWith(QLatin1String(".txt")))
        return ImportSource::csv;
    // Separators also occur in ordinary prose, so they decide only when nothing else has.
    if (probe.contains(QLatin1Char(',')) || probe.contains(QLatin1Char('\t')) || probe.contains(QLatin1Char(';')))
        return ImportSource::csv;
    return ImportSource::unknown;
}

// ---- Entry ------------------------------------------------------------------------

CueImportResult parseCueFile(const QString& name, const QByteArray& bytes) {
    CueImportResult r;
    r.source = detectSource(name, bytes);
    try {
        switch (r.source) {
        case ImportSource::eosAscii:
            r.cues = parseUsittAscii(QString::fromUtf8(bytes));
            break;
        case ImportSource::csv:
            // Detection gives .xlsx the same source as text tables, so the name is checked again
            // here: its binary content must not be decoded as UTF-8.
            if (name.toLower().endsWith(QLatin1String(".xlsx"))) r.cues = parseZeilen(tabelleAusXlsx(bytes));
            else r.cues = parseDelimited(QString::fromUtf8(bytes));
            break;
        case ImportSource::ableton:
            r.cues = parseAbleton(bytes);
            break;
        case ImportSource::qlab:
            r.cues = parseQlabWorkspace(bytes);
            break;
        case ImportSource::grandma3: {
            const QString text = QString::fromUtf8(bytes);
            // Searches the whole text, whereas detection saw only the first 4000 bytes. A file
            // recognised by its .xml name and another marker is therefore still read if the tag
            // comes later.
            if (text.contains(QLatin1String("<GMA3"))) {
                r.cues = parseGrandMa3(text);
            } else {
                r.message = QStringLiteral(
                    "Das sieht nach einem grandMA2-Export aus. Kulisso liest bisher den Sequence-Export aus grandMA3.");
                r.messageEn = QStringLiteral(
                    "This looks like a grandMA2 export. Kulisso so far reads the sequence export of grandMA3.");
            }
            break;
        }
        case ImportSource::unknown:
            r.message = QStringLiteral("Format nicht erkannt.");
            r.messageEn = QStringLiteral("Format not recognised.");
            break;
        }
    } catch (const std::exception& e) {
        // The readers' own errors carry an English twin; anything else (a library's
        // error) has only the one text it came with.
        r = CueImportResult{ImportSource::unknown, {}, QStringLiteral("Fehler beim Lesen: ") + fehlerText(e, false),
                            QStringLiteral("Error while reading: ") + fehlerText(e, true)};
    } catch (...) {
        // For thrown objects not derived from `std::exception`. As above, the whole result is
        // replaced, so the source becomes unknown and the cue list empty.
        r = CueImportResult{ImportSource::unknown, {}, QStringLiteral("Fehler beim Lesen: unbekannter Fehler"),
                            QStringLiteral("Error while reading: unknown error")};
    }
    return r;
}

// ---- Text routines ----------------------------------------------------------------

namespace {
// The byte-order mark is tested separately because `isSpace` does not count it as white space.
bool istRand(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }
}  // namespace

QString _trim(const QString& text) {
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && istRand(text[a])) ++a;
    while (b > a && istRand(text[b - 1])) --b;
    return text.mid(a, b - a);
}

QString _unquote(const QString& text) {
    QString t = _trim(text);
    // The outer quotes go before the doubled ones are halved; the other way round, an empty quoted
    // field would become a single quote. `"a ""b"""` gives `a "b"`. The size test keeps a lone
    // quote character from being taken as both ends.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) t = t.mid(1, t.size() - 2);
    return t.replace(QLatin1String("\"\""), QLatin1String("\""));
}

namespace {
// A number read from a run of ASCII digits; overflowing runs count as no number.
std::optional<double> zahl(const QString& run) {
    bool ok = false;
    // Makes a decimal comma readable, so "2,5" gives 2.5.
    const double d = QString(run).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}
}  // namespace

std::optional<double> _firstNum(const QString& text) {
    // Takes one separator at most: "1.234,5" gives 1.234, and "3-5" gives 3.
    static const QRegularExpression re(QStringLiteral("-?[0-9]+(?:[.,][0-9]+)?"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return zahl(m.captured(0));
}

std::optional<double> _zeitSekunden(const QString& text) {
    // The leftmost number; when it is written with colons it is minutes (and hours).
    static const QRegularExpression re(
        QStringLiteral("(-?)([0-9]+)(?::([0-9]+))?(?::([0-9]+))?([.,][0-9]+)?"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // Without a colon there are no minutes, and the plain number rule applies: "2,5" is 2.5
    // seconds.
    if (!m.hasCaptured(3)) return _firstNum(text);
    QList<double> teile;
    for (int i = 2; i <= 4; ++i)
        if (m.hasCaptured(i)) {
            const auto z = zahl(m.captured(i));
            if (!z) return std::nullopt;
            teile.append(*z);
        }
    double sekunden = 0;
    // Each further part multiplies what came before by 60, so two parts are minutes and seconds,
    // three hours as well: 1:02:03 runs 1, 62, 3723.
    for (double t : teile) sekunden = sekunden * 60 + t;
    if (m.hasCaptured(5)) {
        // The captured fraction starts with its separator, so the leading zero turns ",5" into
        // "0,5".
        const auto bruch = zahl(QLatin1Char('0') + m.captured(5));
        if (bruch) sekunden += *bruch;
    }
    // The sign is applied to the finished sum, so that it covers the fraction and survives a zero
    // in front: "-0:30" gives -30.
    return m.captured(1).isEmpty() ? sekunden : -sekunden;
}

QString _xmlUnescape(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    static const std::pair<QLatin1String, QChar> kEntitaeten[] = {
        {QLatin1String("&lt;"), QLatin1Char('<')},   {QLatin1String("&gt;"), QLatin1Char('>')},
        {QLatin1String("&quot;"), QLatin1Char('"')}, {QLatin1String("&apos;"), QLatin1Char('\'')},
        {QLatin1String("&amp;"), QLatin1Char('&')},
    };
    QString aus;
    aus.reserve(text.size());
    // A single pass, so replaced text is not read again: "&amp;lt;" becomes "&lt;" and not "<".
    // Replacing one entity after another over the whole text could unescape twice.
    for (qsizetype i = 0; i < text.size();) {
        bool ersetzt = false;
        if (text[i] == QLatin1Char('&')) {
            for (const auto& [ent, zeichen] : kEntitaeten) {
                if (QStringView(text).sliced(i).startsWith(ent)) {
                    aus.append(zeichen);
                    i += ent.size();
                    ersetzt = true;
                    break;
                }
            }
        }
        // An "&" that starts none of the five entities is copied as it stands, so "&#65;" comes
        // out unchanged.
        if (!ersetzt) aus.append(text[i++]);
    }
    return aus;
}

}  // namespace kulisso
