// Readers of console cue files: USITT ASCII (as ETC Eos and others export it) and the
// sequence XML of grandMA3.

#include "utils/austausch/cue_import.h"
#include "utils/austausch/xml_muster.h"

#include <cmath>

namespace kulisso {

// ---- USITT ASCII ------------------------------------------------------------------

namespace {

// Records that stand on their own in the file. One of them after a cue ends that cue,
// so the text, times and notes of what follows (a group, a submaster, the next cue
// list) are not taken for the cue's. Keywords with a single "$" are the makers' own
// records of that rank.
bool istHauptsatz(const QString& roh, const QString& keyword) {
    static const QStringList kHaupt = {
        QStringLiteral("group"),   QStringLiteral("sub"),     QStringLiteral("patch"),
        QStringLiteral("set"),     QStringLiteral("clear"),   QStringLiteral("ident"),
        QStringLiteral("manufacturer"), QStringLiteral("console"), QStringLiteral("enddata"),
    };
    if (roh.startsWith(QLatin1Char('$')) && !roh.startsWith(QLatin1String("$$"))) return true;
    return kHaupt.contains(keyword);
}

// Lines at LF, CR or CR LF.
QList<QStringView> zeilenVon(const QString& text) {
    QList<QStringView> zeilen;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) {
            zeilen.append(QStringView(text).sliced(start, i - start));
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) zeilen.append(QStringView(text).sliced(start));
    return zeilen;
}

}  // namespace

QList<ImportedCue> parseUsittAscii(const QString& text) {
    QList<ImportedCue> result;
    std::optional<QString> nummer;
    QString labelText, notizen, liste;
    std::optional<double> up, down, delay;

    const auto flush = [&]() {
        if (nummer) {
            ImportedCue c;
            c.number = *nummer;
            c.label = _trim(labelText);
            c.notes = _trim(notizen);
            c.up = up;
            c.down = down;
            c.delay = delay;
            c.liste = liste;
            result.append(c);
        }
        nummer.reset();
        liste.clear();
        labelText.clear();
        notizen.clear();
        up.reset();
        down.reset();
        delay.reset();
    };

    for (const QStringView roheZeile : zeilenVon(text)) {
        const QString zeile = _trim(roheZeile.toString());
        if (zeile.isEmpty()) continue;
        qsizetype ws = 0;
        while (ws < zeile.size() && !zeile[ws].isSpace()) ++ws;
        const QString rohesWort = zeile.left(ws);
        const QString keyword = QString(rohesWort).remove(QLatin1Char('$')).toLower();
        const QString rest = ws < zeile.size() ? _trim(zeile.mid(ws + 1)) : QString();

        if (keyword == u"cue") {
            flush();
            qsizetype e = 0;
            while (e < rest.size() && !rest[e].isSpace()) ++e;
            nummer = rest.left(e);
            // "Cue <number> <list>": the list the console keeps the cue in.
            const QString danach = _trim(rest.mid(e));
            qsizetype l = 0;
            while (l < danach.size() && !danach[l].isSpace()) ++l;
            liste = danach.left(l);
        } else if (keyword == u"text" || keyword == u"label") {
            if (nummer) labelText = _unquote(rest);
        } else if (keyword == u"up") {
            if (!up) up = _zeitSekunden(rest);
        } else if (keyword == u"down") {
            if (!down) down = _zeitSekunden(rest);
        } else if (keyword == u"followon" || keyword == u"follow" || keyword == u"link") {
            if (!delay) delay = _zeitSekunden(rest);
        } else if (keyword == u"note") {
            if (nummer) {
                if (!notizen.isEmpty()) notizen += QLatin1Char(' ');
                notizen += _unquote(rest);
            }
        } else if (istHauptsatz(rohesWort, keyword)) {
            flush();
        }
    }
    flush();
    return result;
}

// ---- grandMA3 ---------------------------------------------------------------------

namespace {

std::optional<double> _num(const QString& value) {
    bool ok = false;
    const double d = _trim(value).toDouble(&ok);
    if (!ok || !std::isfinite(d) || d == 0) return std::nullopt;
    return d;
}

}  // namespace

QList<ImportedCue> parseGrandMa3(const QString& text) {
    const QList<XmlElement> sequenzen = xmlElemente(text, u"Sequence");
    QList<ImportedCue> result;
    for (const XmlElement& seq : sequenzen) {
        const QString seqName = _attr(seq.attribute, u"Name");
        const QStringView inhalt = seq.inhalt;
        qsizetype pos = 0;
        // The next "</Cue>" and "<Part" are remembered: cues left open share them, and
        // looking them up afresh for each such cue would take quadratic time.
        qsizetype zu = -2;
        std::optional<XmlStartTag> naechsterPart;
        bool partGesucht = false;
        while (const std::optional<XmlStartTag> tag = naechsterStartTag(inhalt, u"Cue", pos)) {
            pos = tag->ende;
            const QString nummer = _trim(_attr(tag->attribute, u"No"));
            if (nummer.isEmpty()) continue;
            bool istZahl = false;
            const double wert = nummer.toDouble(&istZahl);
            if (istZahl && wert == 0) continue;  // OffCue and CueZero

            std::optional<QStringView> part;
            if (!tag->selbstschliessend) {
                if (zu != -1 && zu < tag->ende) zu = inhalt.indexOf(u"</Cue>", tag->ende);
                if (zu >= 0) {
                    if (!partGesucht || (naechsterPart && naechsterPart->anfang < tag->ende)) {
                        naechsterPart = naechsterStartTag(inhalt, u"Part", tag->ende);
                        partGesucht = true;
                    }
                    // The part's start tag must end inside the cue.
                    if (naechsterPart && naechsterPart->ende <= zu) part = naechsterPart->attribute;
                }
            }

            ImportedCue c;
            c.number = nummer;
            c.label = _trim(_attr(tag->attribute, u"Name"));
            if (c.label.isEmpty()) c.label = QStringLiteral("Cue ") + nummer;
            QStringList notizen{QStringLiteral("grandMA3")};
            if (sequenzen.size() > 1 && !seqName.isEmpty()) notizen << seqName;
            const QString trig = _trim(_attr(tag->attribute, u"TrigType"));
            if (!trig.isEmpty() && trig.compare(QLatin1String("go"), Qt::CaseInsensitive) != 0) notizen << trig;
            c.notes = notizen.join(QStringLiteral(" · "));
            if (part) {
                c.up = _num(_attr(*part, u"CueInFade"));
                c.down = _num(_attr(*part, u"CueOutFade"));
                c.delay = _num(_attr(*part, u"CueInDelay"));
            }
            result.append(c);
        }
    }
    return result;
}

}  // namespace kulisso
