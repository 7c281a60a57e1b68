#pragma once
// Pattern matching on XML text, for the readers that pick elements and attributes out
// of foreign files without parsing them as XML (grandMA3 and Ableton Live exports,
// which need not be well-formed for what is read from them).
//
// Each routine does what a regular expression of the same shape would, but in one
// pass over the text: a file with many open tags and no closing ones takes linear
// time, not quadratic. Views point into the text given; they live as long as it.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kulisso {

struct XmlStartTag {
    qsizetype anfang = 0;          // position of "<"
    qsizetype ende = 0;            // position after ">"
    QStringView attribute;         // text between the name and ">"
    bool selbstschliessend = false;  // ends with "/>"
};

// The next start tag "<name" followed by a word boundary, through the next ">",
// from position `ab`. Nothing when there is none (or it is never closed).
std::optional<XmlStartTag> naechsterStartTag(QStringView text, QStringView name, qsizetype ab);

struct XmlElement {
    QStringView attribute;  // of the start tag
    QStringView inhalt;     // from after the start tag to the next "</name>"
};

// Every element "<name…>…</name>" in order, each its start tag with the shortest
// stretch up to the next closing tag.
QList<XmlElement> xmlElemente(QStringView text, QStringView name);

// The content of the first element: from the first "<name>" to the next "</name>".
std::optional<QStringView> ersteStrecke(QStringView text, QStringView name);

// The value of `name="…"` in an attribute text, the name standing at the start or
// after white space; passed through `_xmlUnescape`. Empty when there is none.
QString _attr(QStringView attribute, QStringView name);

// The first `<tag` + white space + `Value="…"` in the text whose quoted value consists
// only of characters `erlaubt` accepts (and is not empty unless `leerErlaubt`).
std::optional<QString> valueNach(QStringView text, QStringView tag, bool (*erlaubt)(QChar), bool leerErlaubt = false);

}  // namespace kulisso
