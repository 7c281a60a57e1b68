/*
 * Turns documents into lines in up to three stages: get the bytes or the converter's HTML, find
 * the paragraphs, assemble their lines. A .docx is unzipped and its XML flattened into an indexed
 * list, while HTML is taken apart with regular expressions. Both then feed a fresh `_Zeilenbau`
 * per paragraph, which joins neighbouring text of one colour and writes the mark-up. Plain text
 * skips the builder and is just decoded and split. `dokumentZeilen` picks the route by extension
 * on a worker thread and hands failures over through the future.
 */
#include "services/uebertitel/dokument_lesen.h"

#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/entpacken.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace kulisso {

QString dokumentFehlerText(DokumentFehler f) {
    return f == DokumentFehler::unbekannt ? QStringLiteral("DokumentFehler.unbekannt") : QStringLiteral("DokumentFehler.kaputt");
}

DokumentNichtLesbar::DokumentNichtLesbar(DokumentFehler g)
    : std::runtime_error(g == DokumentFehler::unbekannt ? "DokumentNichtLesbar(unbekannt)" : "DokumentNichtLesbar(kaputt)"), grund(g) {}

QString DokumentNichtLesbar::text() const { return QString::fromUtf8(what()); }

DateiLeseFehler::DateiLeseFehler(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}

std::optional<QString> _hex(const std::optional<QString>& text) {
    static const QRegularExpression sechs(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // Anything but exactly six digits gives no colour, so "auto" or a "#" in front is refused.
    if (!text || !sechs.match(*text).hasMatch()) return std::nullopt;
    const QString gross = text->toUpper();
    // Compared after upper-casing, so "ffffff" is caught as well.
    if (gross == QLatin1String("000000") || gross == QLatin1String("FFFFFF")) return std::nullopt;
    return gross;
}

// Works in a single pass: the text between two references is copied as it is, and a replacement is
// never scanned again. "&amp;lt;" therefore becomes "&lt;" and not "<".
QString _entitaeten(const QString& text) {
    static const QRegularExpression ref(QStringLiteral("&(#x[0-9a-fA-F]+|#\\d+|[a-zA-Z]+);"));
    QString aus;
    qsizetype pos = 0;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        aus += QStringView(text).mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QString inhalt = m.captured(1);
        std::optional<QString> ersatz;
        if (inhalt.startsWith(QLatin1Char('#'))) {
            const bool hex = inhalt.startsWith(QLatin1String("#x"));
            // Skips "#x" or "#", so "#x20AC" leaves "20AC", read in base 16 as the euro sign.
            const QStringView ziffern = QStringView(inhalt).mid(hex ? 2 : 1);
            // A number that names no character (0, a surrogate, beyond U+10FFFF, or too
            // long to convert) stays as written: one bad reference must not make the
            // document unreadable, nor put a lone surrogate into a stored line.
            bool ok = false;
            const qulonglong code = ziffern.size() <= 12 ? ziffern.toULongLong(&ok, hex ? 16 : 10) : 0;
            if (ok && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = char32_t(code);
                // Goes through UCS-4 because a character beyond U+FFFF needs two QChars.
                ersatz = QString::fromUcs4(&c, 1);
            }
        } else if (inhalt == QLatin1String("amp")) {
            ersatz = QStringLiteral("&");
        } else if (inhalt == QLatin1String("lt")) {
            ersatz = QStringLiteral("<");
        } else if (inhalt == QLatin1String("gt")) {
            ersatz = QStringLiteral(">");
        } else if (inhalt == QLatin1String("quot")) {
            ersatz = QStringLiteral("\"");
        } else if (inhalt == QLatin1String("apos")) {
            ersatz = QStringLiteral("'");
        } else if (inhalt == QLatin1String("nbsp")) {
            ersatz = QStringLiteral(" ");
        }
        // An unknown name such as "&euro;" has no replacement and is copied back whole.
        aus += ersatz ? *ersatz : m.captured(0);
    }
    aus += QStringView(text).mid(pos);
    return aus;
}

namespace {

// Builds the lines of one paragraph: the lines finished so far, the current line, the
// current piece with its colour, and whether a line break was the last thing seen.
class _Zeilenbau {
public:
    // Neighbouring pieces of one colour grow into a single mark: "Ha" and "llo", both C00000, end
    // as "{{#C00000:Hallo}}". On a change of colour the old piece must be closed before `m_farbe`
    // is overwritten, or it would be written in the new colour.
    void text(const QString& t, const std::optional<QString>& farbe) {
        if (farbe != m_farbe) {
            _stueckAbschliessen();
            m_farbe = farbe;
        }
        m_stueck += t;
        m_umbruch = false;
    }
    // The blank is always uncoloured, so it also splits a coloured stretch: red "A", blank, red
    // "B" gives two marks with the blank between them.
    void leerzeichen() {
        if (m_farbe) {
            _stueckAbschliessen();
            m_farbe.reset();
        }
        m_stueck += QLatin1Char(' ');
        m_umbruch = false;
    }
    // Closes the piece first, so no mark reaches over two lines. `m_farbe` is kept, and text of
    // the same colour after the break opens a mark of its own.
    void zeilenumbruch() {
        _stueckAbschliessen();
        m_zeilen << _sauber(m_zeile);
        m_zeile.clear();
        m_umbruch = true;
    }
    // An empty paragraph gives one empty line; one ending in a break no extra line.
    QStringList ende() {
        _stueckAbschliessen();
        // "A" plus a break gives one line, "A". A lone break gives one empty line, two breaks give
        // two.
        if (!(m_umbruch && m_zeile.isEmpty())) m_zeilen << _sauber(m_zeile);
        // Moves the lines out, so a builder serves one paragraph and is not used after this.
        return std::move(m_zeilen);
    }

private:
    // White space at the edges of a coloured piece stays outside the mark-up; a
    // coloured piece of blanks is not marked.
    void _stueckAbschliessen() {
        // Emptying the piece while taking it makes a second close without new text harmless.
        const QString t = std::exchange(m_stueck, QString());
        if (t.isEmpty()) return;
        if (m_farbe && !t.trimmed().isEmpty()) {
            // The lazy middle group leaves all trailing white space to the last group: " Ja " in
            // C00000 becomes " {{#C00000:Ja}} ". Unicode properties make \s cover the no-break
            // space, which `trimmed` strips too.
            static const QRegularExpression teile(QStringLiteral("^(\\s*)(.*?)(\\s*)$"),
                                                  QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption);
            const auto m = teile.match(t);
            m_zeile += m.captured(1) + QStringLiteral("{{#") + *m_farbe + QLatin1Char(':') + m.captured(2) + QStringLiteral("}}") + m.captured(3);
        } else {
            m_zeile += t;
        }
    }
    // Runs on the assembled line, so blanks from two adjoining pieces also shrink to one: "Ja "
    // followed by a coloured " Nein" keeps a single blank before the mark.
    static QString _sauber(const QString& zeile) {
        static const QRegularExpression leer(QStringLiteral("[ \\t\\x{00A0}]+"));
        QString z = zeile;
        z.replace(leer, QStringLiteral(" "));
        return z.trimmed();
    }

    QStringList m_zeilen;
    QString m_zeile;
    QString m_stueck;
    // Colour of `m_stueck` only; `m_zeile` already holds finished mark-up.
    std::optional<QString> m_farbe;
    bool m_umbruch = false;
};

// Being [[noreturn]], it lets callers use an optional right after the check that calls this.
[[noreturn]] void kaputtMelden() { throw DokumentNichtLesbar(DokumentFehler::kaputt); }

// ---- .docx -------------------------------------------------------------------------

// One element of the main document part, kept in document order (each element before
// its children), with the qualified name as written.
struct DocxElement {
    QString name;
    QXmlStreamAttributes attribute;
    int eltern = -1;
    int absatz = -1;  // nearest enclosing "w:p", or -1
    // The descendants of element i are exactly the indices i + 1 to `ende`. A childless element
    // has its own index here, so a loop over that range does nothing.
    int ende = -1;    // index of the last element inside it
    QString text;     // its own text and character-data nodes
};

// Compares the name with its prefix as written. A missing attribute gives none, an empty one gives
// an empty string.
std::optional<QString> docxAttribut(const DocxElement& e, QLatin1String name) {
    for (const auto& a : e.attribute)
        if (a.qualifiedName() == name) return a.value().toString();
    return std::nullopt;
}

// One pass with a stack of open elements. For a w:p holding a w:r holding a w:t, the indices are
// 0, 1 and 2, `ende` is 2 for all three, and the w:t has `eltern` 1 and `absatz` 0. Links are
// indices because the list may move its elements as it grows.
QList<DocxElement> docxBaum(const QString& xml) {
    QList<DocxElement> el;
    QList<int> offen;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            DocxElement e;
            e.name = r.qualifiedName().toString();
            e.attribute = r.attributes();
            e.eltern = offen.isEmpty() ? -1 : offen.last();
            // The parent was completed before its children, so its `absatz` can be inherited. A
            // paragraph inside another one carries the outer one here, while its own content
            // points to the inner one.
            if (e.eltern >= 0) e.absatz = el[e.eltern].name == QLatin1String("w:p") ? e.eltern : el[e.eltern].absatz;
            el.append(std::move(e));
            offen.append(int(el.size() - 1));
            break;
        }
        case QXmlStreamReader::EndElement:
            // The element appended last is the last descendant of the one closing now. The reader
            // reports an end only for an element it has opened, so the stack is not empty.
            el[offen.last()].ende = int(el.size() - 1);
            offen.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Appends, because the text of one element may arrive in several portions.
            if (!offen.isEmpty()) el[offen.last()].text += r.text();
            break;
        default:
            break;
        }
    }
    // A parse error also ends the loop, so the check must come after it; a half-read tree is never
    // returned.
    if (r.hasError()) kaputtMelden();
    return el;
}

// Only the direct run formatting counts: "w:val" of the first "w:color" in the run's
// "w:rPr"; styles and theme colours are not looked at.
std::optional<QString> _farbeDesLaufs(const QList<DocxElement>& el, int t) {
    const int lauf = el[t].eltern;
    // Text that does not sit directly in a run stays uncoloured.
    if (lauf < 0 || el[lauf].name != QLatin1String("w:r")) return std::nullopt;
    for (int i = lauf + 1; i <= el[lauf].ende; ++i) {
        // The range covers all descendants, so the parent check is what limits the search to
        // direct children of the run.
        if (el[i].eltern != lauf || el[i].name != QLatin1String("w:rPr")) continue;
        for (int k = i + 1; k <= el[i].ende; ++k)
            if (el[k].eltern == i && el[k].name == QLatin1String("w:color")) return _hex(docxAttribut(el[k], QLatin1String("w:val")));
    }
    return std::nullopt;
}

// ---- HTML --------------------------------------------------------------------------

std::optional<QString> htmlKlasse(const QHash<QString, QString>& farben, const QString& attribute, const QString& tag) {
    // The result has three states: none when no listed class has a colour rule, "" when the rule
    // says black or white, else the six digits.
    static const QRegularExpression klasse(QStringLiteral("class=\"([^\"]*)\""));
    const auto m = klasse.match(attribute);
    if (!m.hasMatch()) return std::nullopt;
    // The first class with an entry wins, in the order of the attribute. Keys look like "span.T1",
    // so a rule for p does not colour a span.
    for (const QString& name : m.captured(1).split(QLatin1Char(' '))) {
        const auto it = farben.constFind(tag + QLatin1Char('.') + name);
        if (it != farben.constEnd()) return *it;
    }
    return std::nullopt;
}

// The colour of a <font color="#rrggbb">: a colour, "" for black or white, or none.
std::optional<QString> htmlFontFarbe(const QString& attribute) {
    static const QRegularExpression farbe(QStringLiteral("\\bcolor\\s*=\\s*[\"']?#([0-9a-fA-F]{6})\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = farbe.match(attribute);
    if (!m.hasMatch()) return std::nullopt;
    // "#000000" yields "" rather than none: the caller then switches the surrounding colour off
    // instead of keeping it.
    return _hex(m.captured(1)).value_or(QString());
}

QByteArray ganzeDatei(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) throw DateiLeseFehler(f.errorString());
    QByteArray b = f.readAll();
    // `readAll` returns what it got even when reading broke off, so the error state is asked
    // afterwards; otherwise a partial file would pass as a whole one.
    if (f.error() != QFileDevice::NoError) throw DateiLeseFehler(f.errorString());
    return b;
}

}  // namespace

QStringList docxZeilen(const QByteArray& bytes, qint64 grenze) {
    QString xml;
    try {
        ZipLeser zip(bytes);
        const QString name = QStringLiteral("word/document.xml");
        // The declared size is a cheap first refusal; the bound on inflating catches an
        // archive that lies about it.
        if (const auto g = zip.groesse(name); g && *g > grenze) kaputtMelden();
        // The same limit applies again while unpacking, whatever size the archive declared.
        const auto inhalt = zip.eintrag(name, grenze);
        if (!inhalt) kaputtMelden();
        // Stateless, as the whole part is decoded in one call and nothing is carried over to
        // another.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        xml = utf8.decode(*inhalt);
        if (utf8.hasError()) kaputtMelden();
    } catch (const UnlesbarFehler&) {
        // Archive errors become the same exception as bad UTF-8 or bad XML, so callers handle one
        // kind of failure.
        kaputtMelden();
    }
    const QList<DocxElement> el = docxBaum(xml);
    QStringList zeilen;
    // Visits paragraphs in document order, at whatever depth they sit. The lines of an outer
    // paragraph come before those of a paragraph nested in it.
    for (int p = 0; p < el.size(); ++p) {
        if (el[p].name != QLatin1String("w:p")) continue;
        _Zeilenbau bau;
        for (int i = p + 1; i <= el[p].ende; ++i) {
            const DocxElement& e = el[i];
            // A paragraph nested in this one is read when it is visited itself.
            if (e.absatz != p) continue;
            if (e.name == QLatin1String("w:t")) {
                // Empty text must not reach the builder: it would clear the break flag, and a
                // paragraph ending in a break would gain an extra empty line.
                if (!e.text.isEmpty()) bau.text(e.text, _farbeDesLaufs(el, i));
            } else if (e.name == QLatin1String("w:tab")) {
                bau.leerzeichen();
            } else if (e.name == QLatin1String("w:br") || e.name == QLatin1String("w:cr")) {
                // Page and column breaks do not end a line of text.
                const auto typ = docxAttribut(e, QLatin1String("w:type"));
                // A break without a type is an ordinary line break.
                if (typ && *typ != QLatin1String("textWrapping")) continue;
                bau.zeilenumbruch();
            }
        }
        zeilen << bau.ende();
    }
    return zeilen;
}

QStringList htmlZeilen(const QString& html) {
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    const auto alles = QRegularExpression::DotMatchesEverythingOption;
    static const QRegularExpression stil(QStringLiteral("<style[^>]*>(.*?)</style>"), ci | alles);
    static const QRegularExpression regel(QStringLiteral("\\b(p|span)\\.([\\w-]+)\\s*\\{([^}]*)\\}"));
    // The part before "color:" keeps "background-color:" from matching, since a hyphen is not
    // among the allowed characters.
    static const QRegularExpression farbe(QStringLiteral("(?:^|[;\\s])color:\\s*#([0-9a-fA-F]{6})"));
    static const QRegularExpression absatz(QStringLiteral("<p\\b([^>]*)>(.*?)</p>"), ci | alles);
    // The converter colours text with nested <font color>, read like a coloured span.
    static const QRegularExpression teil(
        QStringLiteral("<span\\b([^>]*)>|</span>|<font\\b([^>]*)>|</font>|<br\\s*/?>|<[^>]*>|[^<]+"), ci | alles);
    static const QRegularExpression zeilenende(QStringLiteral("\\r\\n|\\r|\\n"));

    QHash<QString, QString> farben;
    const auto s = stil.match(html);
    const QString blatt = s.hasMatch() ? s.captured(1) : QString();
    for (auto it = regel.globalMatch(blatt); it.hasNext();) {
        const auto r = it.next();
        const auto f = farbe.match(r.captured(3));
        // A black rule is stored as "" instead of being left out, so that a black span inside a
        // coloured paragraph can end the colour. For a repeated selector the later rule replaces
        // the earlier.
        if (f.hasMatch()) farben.insert(r.captured(1) + QLatin1Char('.') + r.captured(2), _hex(f.captured(1)).value_or(QString()));
    }

    const qsizetype body = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    // Without a body tag the whole text is searched.
    const QString rumpf = body >= 0 ? html.mid(body) : html;
    QStringList zeilen;
    for (auto it = absatz.globalMatch(rumpf); it.hasNext();) {
        const auto p = it.next();
        const auto pk = htmlKlasse(farben, p.captured(1), QStringLiteral("p"));
        // A paragraph has no outer colour to switch off, so "" and none mean the same here.
        const std::optional<QString> absatzFarbe = pk && !pk->isEmpty() ? pk : std::nullopt;
        _Zeilenbau bau;
        QList<std::optional<QString>> stapel;
        std::optional<QString> jetzt = absatzFarbe;
        const QString inhalt = p.captured(2);
        for (auto tt = teil.globalMatch(inhalt); tt.hasNext();) {
            const auto t = tt.next();
            const QString klein = t.captured(0).toLower();
            // A group that took no part in the match starts at -1. A bare "<span>" has an empty
            // group with a valid start and still counts.
            const bool span = t.capturedStart(1) >= 0;
            const bool font = t.capturedStart(2) >= 0;
            if (span || font) {
                // Pushed even when the tag sets no colour, so each closing tag finds its partner.
                // With A in a C00000 font, then a plain span around B, then C, the span's end
                // restores C00000 and the result is "{{#C00000:ABC}}".
                stapel.append(jetzt);
                const auto neu = span ? htmlKlasse(farben, t.captured(1), QStringLiteral("span")) : htmlFontFarbe(t.captured(2));
                // No colour keeps the current one, "" ends it, digits replace it.
                if (neu) jetzt = neu->isEmpty() ? std::nullopt : neu;
            } else if (klein == QLatin1String("</span>") || klein == QLatin1String("</font>")) {
                // A closing tag too many falls back to the paragraph's colour.
                jetzt = stapel.isEmpty() ? absatzFarbe : stapel.takeLast();
            } else if (klein.startsWith(QLatin1String("<br"))) {
                bau.zeilenumbruch();
            } else if (klein.startsWith(QLatin1Char('<'))) {
                // Other tags are dropped without closing the piece, so bold letters within a word
                // do not split its mark.
                continue;
            } else {
                // A line break inside text is a blank, as HTML reads it.
                QString text = t.captured(0);
                text.replace(zeilenende, QStringLiteral(" "));
                text = _entitaeten(text);
                if (!text.isEmpty()) bau.text(text, jetzt);
            }
        }
        zeilen << bau.ende();
    }
    return zeilen;
}

QStringList textZeilen(const QByteArray& bytes) {
    QString text;
    // The quint8 step prevents sign extension: where char is signed, byte 0xE4 would otherwise
    // widen to 0xFFE4.
    const auto b = [&](qsizetype i) { return char16_t(quint8(bytes[i])); };
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xFE) {
        // Low byte first: 41 00 gives 0x0041, "A". Reading starts behind the mark, and a single
        // byte left over at the end is not used.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) text += QChar(char16_t(b(i) | (b(i + 1) << 8)));
    } else if (bytes.size() >= 2 && quint8(bytes[0]) == 0xFE && quint8(bytes[1]) == 0xFF) {
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) text += QChar(char16_t((b(i) << 8) | b(i + 1)));
    } else {
        // This flag keeps a leading byte-order mark in the decoded text; it is taken out further
        // down.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = utf8.decode(bytes);
        // Latin-1 gives every byte a character, so this fallback cannot fail. A lone 0xE4 is
        // invalid UTF-8 and becomes "ä".
        if (utf8.hasError()) text = QString::fromLatin1(bytes);
    }
    if (const qsizetype bom = text.indexOf(QChar(0xFEFF)); bom >= 0) text.remove(bom, 1);
    static const QRegularExpression zeilenende(QStringLiteral("\\r\\n|\\r|\\n"));
    // "\r\n" stands first in the pattern so that it counts as one line end. Empty lines are kept:
    // "A\r\n" gives "A" and "", and empty input gives one empty line.
    QStringList zeilen = text.split(zeilenende);
    for (QString& z : zeilen) {
        // Trims the right end only; indentation stays.
        qsizetype n = z.size();
        while (n > 0 && z.at(n - 1).isSpace()) --n;
        z.truncate(n);
    }
    return zeilen;
}

QFuture<QStringList> dokumentZeilen(const QString& pfad, const DokumentWandler& wandler) {
    // Captures copies, since the caller's arguments may be gone before the worker runs.
    return QtConcurrent::run([pfad, wandler](QPromise<QStringList>& promise) {
        try {
            // The extension of the file name; a dot in a folder name is none.
            const QString name = QFileInfo(pfad).fileName();
            // "Rolle.final.DOCX" gives "docx"; a name without a dot gives an empty kind and ends
            // as `unbekannt`.
            const QString kind = name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1).toLower() : QString();
            if (kind == QLatin1String("docx")) {
                promise.addResult(docxZeilen(ganzeDatei(pfad)));
            } else if (kind == QLatin1String("txt")) {
                promise.addResult(textZeilen(ganzeDatei(pfad)));
            } else if (kind == QLatin1String("rtf") || kind == QLatin1String("doc") || kind == QLatin1String("odt")) {
                promise.addResult(htmlZeilen(_mitLibreOffice(pfad, wandler)));
            } else {
                throw DokumentNichtLesbar(DokumentFehler::unbekannt);
            }
        } catch (...) {
            // Hands over the exception itself, so the type thrown by a reader reaches whoever asks
            // the future for its result.
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace kulisso
