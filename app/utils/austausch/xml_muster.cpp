/*
 * Searches XML-like text for tags, elements and attribute values by plain substring search,
 * without building a tree or checking nesting. Start tags are found by one helper that tests the
 * word boundary, and the element list is built by stepping from start tag to closing tag with it.
 * The other two searches look for their own patterns. Nothing is kept between calls, and results
 * that are views stay tied to the caller's text.
 */
#include "utils/austausch/xml_muster.h"

#include "utils/austausch/cue_import.h"

namespace kulisso {

namespace {

bool wortZeichen(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Position of the next "<name" with a word boundary after it, or -1.
qsizetype naechsterAnfang(QStringView text, QStringView name, qsizetype ab) {
    const QString muster = QLatin1Char('<') + name.toString();
    for (qsizetype p = text.indexOf(muster, ab); p >= 0; p = text.indexOf(muster, p + 1)) {
        const qsizetype nach = p + muster.size();
        // The end of the text counts as a boundary too. For the name "Cue", both "<Cue>" and "<Cue
        // " match, while "<Cues" is passed over and the search goes on one character later.
        if (nach >= text.size() || !wortZeichen(text[nach])) return p;
    }
    return -1;
}

}  // namespace

std::optional<XmlStartTag> naechsterStartTag(QStringView text, QStringView name, qsizetype ab) {
    const qsizetype p = naechsterAnfang(text, name, ab);
    if (p < 0) return std::nullopt;
    const qsizetype gt = text.indexOf(QLatin1Char('>'), p);
    if (gt < 0) return std::nullopt;
    XmlStartTag t;
    t.anfang = p;
    t.ende = gt + 1;
    const qsizetype attrAnfang = p + 1 + name.size();
    t.attribute = text.sliced(attrAnfang, gt - attrAnfang);
    // With no text between name and ">", the character before ">" belongs to the name, so it is
    // not tested for the slash.
    t.selbstschliessend = gt > attrAnfang && text[gt - 1] == QLatin1Char('/');
    return t;
}

QList<XmlElement> xmlElemente(QStringView text, QStringView name) {
    QList<XmlElement> liste;
    const QString zu = QStringLiteral("</") + name.toString() + QLatin1Char('>');
    qsizetype pos = 0;
    while (const auto tag = naechsterStartTag(text, name, pos)) {
        const qsizetype ende = text.indexOf(zu, tag->ende);
        // No closing tag after this start: none after any later start either.
        if (ende < 0) break;
        liste.append(XmlElement{tag->attribute, text.sliced(tag->ende, ende - tag->ende)});
        // Going on after the closing tag keeps elements from overlapping: a start tag of the same
        // name inside a content stays part of that content.
        pos = ende + zu.size();
    }
    return liste;
}

std::optional<QStringView> ersteStrecke(QStringView text, QStringView name) {
    const QString auf = QLatin1Char('<') + name.toString() + QLatin1Char('>');
    const QString zu = QStringLiteral("</") + name.toString() + QLatin1Char('>');
    const qsizetype a = text.indexOf(auf);
    if (a < 0) return std::nullopt;
    const qsizetype e = text.indexOf(zu, a + auf.size());
    if (e < 0) return std::nullopt;
    return text.sliced(a + auf.size(), e - a - auf.size());
}

QString _attr(QStringView attribute, QStringView name) {
    for (qsizetype p = attribute.indexOf(name); p >= 0; p = attribute.indexOf(name, p + 1)) {
        // A hit inside a longer name is skipped: looking for "Name" passes over the end of
        // "LongName".
        if (p > 0 && !attribute[p - 1].isSpace()) continue;
        const qsizetype q = p + name.size();
        if (q + 1 >= attribute.size() || attribute[q] != QLatin1Char('=') || attribute[q + 1] != QLatin1Char('"'))
            continue;
        const qsizetype zu = attribute.indexOf(QLatin1Char('"'), q + 2);
        if (zu < 0) break;  // no quote left to close this or any later value
        return _xmlUnescape(attribute.sliced(q + 2, zu - q - 2).toString());
    }
    return QString();
}

std::optional<QString> valueNach(QStringView text, QStringView tag, bool (*erlaubt)(QChar), bool leerErlaubt) {
    const QString muster = QLatin1Char('<') + tag.toString();
    const QLatin1String value("Value=\"");
    for (qsizetype p = text.indexOf(muster); p >= 0; p = text.indexOf(muster, p + 1)) {
        qsizetype i = p + muster.size();
        const qsizetype wsAnfang = i;
        while (i < text.size() && text[i].isSpace()) ++i;
        // White space must follow the tag name and Value must be the first attribute. A tag
        // failing either test is skipped, and the next one is tried.
        if (i == wsAnfang || !text.sliced(i).startsWith(value)) continue;
        i += value.size();
        const qsizetype anfang = i;
        while (i < text.size() && text[i] != QLatin1Char('"') && erlaubt(text[i])) ++i;
        // Ran to the end: no later value can be closed either.
        if (i >= text.size()) break;
        if ((i == anfang && !leerErlaubt) || text[i] != QLatin1Char('"')) continue;
        return text.sliced(anfang, i - anfang).toString();
    }
    return std::nullopt;
}

}  // namespace kulisso
