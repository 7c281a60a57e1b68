// Reader of cue lists in tables: delimited text and the rows of a workbook. Columns
// are found by their headers; numbers may carry a department prefix ("Q5", "A3").

#include "utils/austausch/cue_import.h"

#include <QRegularExpression>
#include <QSet>

namespace kulisso {

namespace {

bool istLeer(const QString& s) { return _trim(s).isEmpty(); }

// Lines end at LF, CR or CR LF. Blank ones are dropped, but the rest are kept untrimmed, because a
// leading tab stands for an empty first cell and trimming it would shift the columns.
QStringList zeilenOhneLeere(const QString& text) {
    QStringList zeilen;
    const qsizetype n = text.size();
    qsizetype start = 0;
    const auto nimm = [&](qsizetype ende) {
        const QString z = text.mid(start, ende - start);
        if (!istLeer(z)) zeilen.append(z);
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) {
            nimm(i);
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    // Takes the last line of a text that does not end in a line break.
    if (start < n) nimm(n);
    return zeilen;
}

// The order matters: both searches below replace their best only on a strictly higher count, so on
// a tie the earlier candidate wins, tab before semicolon before comma.
const QChar kKandidaten[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};

}  // namespace

// Picks the candidate that occurs most often in the line. "Cue;Label;1,5" has two semicolons and
// one comma, so it gives ';'. With no candidate in the line the answer is still ',', so a caller
// has to check that the line contains it, as `_trennzeichen` does.
QChar _sniffDelimiter(const QString& line) {
    QChar best = QLatin1Char(',');
    qsizetype bestZahl = 0;
    for (QChar k : kKandidaten) {
        const qsizetype z = line.count(k);
        if (z > bestZahl) {
            best = k;
            bestZahl = z;
        }
    }
    return best;
}

std::optional<QChar> _trennzeichen(const QStringList& lines) {
    if (lines.isEmpty()) return std::nullopt;
    const QChar d = _sniffDelimiter(lines.first());
    // If the first line has any candidate, it decides alone. The count over several lines serves
    // files that open with a line of one cell, such as a title.
    if (lines.first().contains(d)) return d;
    const qsizetype n = std::min<qsizetype>(lines.size(), 20);
    QChar best = kKandidaten[0];
    qsizetype bestZahl = -1;
    // Here the number of lines containing the candidate counts, not its occurrences, so one
    // sentence full of commas weighs no more than a line with a single comma.
    for (QChar k : kKandidaten) {
        qsizetype z = 0;
        for (qsizetype i = 0; i < n; ++i)
            if (lines[i].contains(k)) ++z;
        if (z > bestZahl) {
            best = k;
            bestZahl = z;
        }
    }
    // At least half of the sampled lines must contain the separator. With 5 lines, 2 are too few
    // (4 < 5) and 3 suffice. Otherwise each line is taken as one cell.
    if (2 * bestZahl < n) return std::nullopt;
    return best;
}

// Quotes switch the quoted state and are not stored; inside quotes a separator is plain text and a
// doubled quote stands for one. With ';' the row 1;"a;b";"say ""go""" gives the cells 1, a;b and
// say "go". If a quote is never closed, the rest of the row ends up in that cell.
QStringList _splitRow(const QString& line, QChar delimiter) {
    QStringList zellen;
    QString zelle;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                zelle.append(c);
                // Skips the second quote of the pair, which would otherwise close the quoted part.
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == delimiter && !inQuotes) {
            zellen.append(zelle);
            zelle.clear();
        } else {
            zelle.append(c);
        }
    }
    // Appended without a test, so a row ending in a separator has an empty last cell and even an
    // empty line gives one cell.
    zellen.append(zelle);
    return zellen;
}

QList<ImportedCue> parseDelimited(const QString& text) {
    const QStringList zeilen = zeilenOhneLeere(text);
    if (zeilen.isEmpty()) return {};
    const std::optional<QChar> trenner = _trennzeichen(zeilen);
    QList<QStringList> rows;
    rows.reserve(zeilen.size());
    // Without a separator a line is not passed through `_splitRow`, so its quotes are still there;
    // `parseZeilen` removes an enclosing pair itself.
    for (const QString& z : zeilen) rows.append(trenner ? _splitRow(z, *trenner) : QStringList{z});
    return parseZeilen(rows);
}

// Gives each field the leftmost column whose heading matches. The result holds all six keys, with
// -1 for a field not found, so callers can look up any of them without a presence test.
QMap<QString, int> _matchHeader(const QStringList& row) {
    static const QStringList kFelder = {QStringLiteral("number"), QStringLiteral("label"), QStringLiteral("up"),
                                        QStringLiteral("down"),   QStringLiteral("delay"), QStringLiteral("notes")};
    // These short words must match the whole heading. Searched as parts they would hit unrelated
    // headings, as "up" does in "Group". The longer words further down may occur anywhere, so
    // "Follow time" is a delay column.
    static const QSet<QString> kNummer = {
        QStringLiteral("cue"),        QStringLiteral("q"),      QStringLiteral("nr"),     QStringLiteral("no"),
        QStringLiteral("no."),        QStringLiteral("num"),    QStringLiteral("number"), QStringLiteral("#"),
        QStringLiteral("cue number"), QStringLiteral("cue no"), QStringLiteral("nr."),    QStringLiteral("nummer"),
        QStringLiteral("q-nr"),       QStringLiteral("q nr"),   QStringLiteral("q-nr."),  QStringLiteral("cue-nr"),
        QStringLiteral("cue nr"),     QStringLiteral("cue-nummer")};
    static const QSet<QString> kUp = {QStringLiteral("up"),      QStringLiteral("up time"), QStringLiteral("fade up"),
                                      QStringLiteral("fade in"), QStringLiteral("in"),      QStringLiteral("einblendzeit")};
    static const QSet<QString> kDown = {QStringLiteral("down"),     QStringLiteral("down time"),
                                        QStringLiteral("fade down"), QStringLiteral("fade out"),
                                        QStringLiteral("out"),       QStringLiteral("ausblendzeit")};
    static const QRegularExpression kTrenner(QStringLiteral("[_\\s]+"));

    const auto enthaelt = [](const QString& t, std::initializer_list<const char*> teile) {
        for (const char* teil : teile)
            if (t.contains(QLatin1String(teil))) return true;
        return false;
    };
    const auto passt = [&](const QString& feld, const QString& t) {
        if (feld == u"number") return kNummer.contains(t);
        if (feld == u"label")
            return enthaelt(t, {"label", "name"}) || t == u"text" || enthaelt(t, {"title", "beschr", "titel"});
        if (feld == u"up") return kUp.contains(t);
        if (feld == u"down") return kDown.contains(t);
        if (feld == u"delay") return enthaelt(t, {"delay", "follow", "wait"});
        return enthaelt(t, {"note", "notiz", "comment", "kommentar", "bemerkung", "anmerkung"});
    };

    QMap<QString, int> spalten;
    for (const QString& f : kFelder) spalten.insert(f, -1);
    for (qsizetype i = 0; i < row.size(); ++i) {
        QString t = row[i].toLower();
        // Makes different spellings equal before the comparison: "Fade_Up" and "fade  up" both
        // become "fade up". New entries in the sets above must therefore be lower case with single
        // spaces.
        t.replace(kTrenner, QStringLiteral(" "));
        t = _trim(t).remove(QLatin1Char('"'));
        // The search goes on after a hit, so one column can serve several fields: "Follow note"
        // fills both delay and notes. A field already found keeps its earlier column.
        for (const QString& f : kFelder)
            if (spalten.value(f) < 0 && passt(f, t)) spalten[f] = int(i);
    }
    return spalten;
}

std::pair<QString, std::optional<QString>> cueNummerAusText(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(cue|nr\\.?|#|[a-z]{0,2})\\s*([0-9]+(?:[.,][0-9]+)?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = re.match(text);
    // The pattern covers the whole cell. Anything else, such as "12a" or "Intro", is returned
    // trimmed as the number, without a department.
    if (!m.hasMatch()) return {_trim(text), std::nullopt};
    // Only the comma is replaced and the digits stay text, so "1,10" becomes "1.10" and does not
    // shrink to 1.1.
    const QString nummer = m.captured(2).replace(QLatin1Char(','), QLatin1Char('.'));
    const QString prefix = m.captured(1).toLower();
    static const QHash<QString, QString> kGewerke = {
        {QStringLiteral("q"), QStringLiteral("licht")},       {QStringLiteral("lq"), QStringLiteral("licht")},
        {QStringLiteral("lx"), QStringLiteral("licht")},      {QStringLiteral("a"), QStringLiteral("audio")},
        {QStringLiteral("sq"), QStringLiteral("audio")},      {QStringLiteral("v"), QStringLiteral("video")},
        {QStringLiteral("vq"), QStringLiteral("video")},      {QStringLiteral("t"), QStringLiteral("technik")},
        {QStringLiteral("r"), QStringLiteral("requisiten")},  {QStringLiteral("s"), QStringLiteral("sonstige")},
    };
    const auto it = kGewerke.constFind(prefix);
    // "Cue 5", "Nr. 5", "#5" and a bare "5" end here, as does an unlisted letter pair. The prefix
    // is dropped all the same and only the department stays open.
    if (it == kGewerke.constEnd()) return {nummer, std::nullopt};
    return {nummer, *it};
}

QList<ImportedCue> parseZeilen(const QList<QStringList>& rows) {
    QList<QStringList> behalten;
    // Rows of blank cells go first, so that empty rows above a table do not take the place of the
    // header.
    for (const QStringList& r : rows)
        if (std::any_of(r.begin(), r.end(), [](const QString& c) { return !istLeer(c); })) behalten.append(r);
    if (behalten.isEmpty()) return {};

    const QMap<QString, int> spalten = _matchHeader(behalten.first());
    // One recognised heading makes the first row a header. If none is found, that row is data:
    // "1;Blackout" is read as number 1 with the label "Blackout".
    const bool kopf = std::any_of(spalten.begin(), spalten.end(), [](int s) { return s >= 0; });
    const int nrSpalte = spalten.value(QStringLiteral("number")) >= 0 ? spalten.value(QStringLiteral("number")) : 0;
    int labelSpalte = spalten.value(QStringLiteral("label"));
    // Without a label heading the second column is taken, provided the first kept row has one.
    // Otherwise the index stays -1 and `cell` yields the empty text.
    if (labelSpalte < 0 && behalten.first().size() >= 2) labelSpalte = 1;

    // The department is kept beside the record at first, because whether it is assigned depends on
    // the prefixes of all rows.
    struct Roh {
        ImportedCue cue;
        std::optional<QString> gewerk;
    };
    QList<Roh> gelesen;
    QSet<QString> gewerke;
    for (qsizetype z = kopf ? 1 : 0; z < behalten.size(); ++z) {
        const QStringList& row = behalten[z];
        // A missing column (-1) and a row shorter than the header both read as an empty cell, so
        // rows may differ in length.
        const auto cell = [&row](int c) { return (c >= 0 && c < row.size()) ? _trim(row[c]) : QString(); };
        const auto zeit = [&](const char* feld) -> std::optional<double> {
            const int c = spalten.value(QLatin1String(feld));
            if (c < 0) return std::nullopt;
            const QString t = cell(c);
            return t.isEmpty() ? std::nullopt : _zeitSekunden(t);
        };
        const auto [nummer, gewerk] = cueNummerAusText(_unquote(cell(nrSpalte)));
        // A row needs a number or a label. One that carries only times or notes is dropped.
        if (nummer.isEmpty() && cell(labelSpalte).isEmpty()) continue;
        Roh r;
        r.cue.number = nummer;
        r.cue.label = _unquote(cell(labelSpalte));
        r.cue.up = zeit("up");
        r.cue.down = zeit("down");
        r.cue.delay = zeit("delay");
        r.cue.notes = _unquote(cell(spalten.value(QStringLiteral("notes"))));
        r.gewerk = gewerk;
        if (gewerk) gewerke.insert(*gewerk);
        gelesen.append(r);
    }

    // A list of only "Q" numbers (or "Q" and bare ones) stays with the department
    // chosen in the dialog; other prefixes, and "Q" in a mixed list, assign their own.
    QList<ImportedCue> result;
    result.reserve(gelesen.size());
    // This second pass can run only when `gewerke` is complete. Q1 and LX2 give just "licht", so
    // neither is assigned. Q1 and A3 give two departments, so both are. A1 and A2 give only
    // "audio", which is assigned because it is not "licht".
    for (Roh& r : gelesen) {
        if (r.gewerk && (gewerke.size() > 1 || *r.gewerk != u"licht")) r.cue.gewerk = r.gewerk;
        result.append(r.cue);
    }
    return result;
}

}  // namespace kulisso
