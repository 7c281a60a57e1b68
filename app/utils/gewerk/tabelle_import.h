#pragma once
// Splitting and column finding shared by every table import of the department lists
// (fixtures, microphones, video outputs, checklists).

#include "utils/austausch/tabellen_grenzen.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kulisso {

// The non-blank lines of a text split into trimmed cells; rows whose cells are all
// empty are dropped. The separator comes from the first line: a tab when it holds
// one, else ";" when it holds one, else ",". A cell that begins with a quote runs to
// its closing quote, across separators and line breaks, with "" for a quote inside;
// a quote elsewhere in a cell (12" Fresnel), or one that is never closed, is text.
// Raises UnlesbarFehler past the row or cell bound (rows dropped as empty count no row,
// but their cells count).
QList<QStringList> tabelleZerlegen(const QString& text, const TabellenGrenzen& grenzen = {},
                                   const TabellenFortschritt& fortschritt = {});
// Whether the text is a lighting console's cue export (first non-blank line
// "START_LEVELS"); such a file is split by `tabelleAusText`.
bool istEosExport(const QString& text);
// The separator `tabelleZerlegen` takes for a text.
QChar tabellenTrenner(const QString& text);

// A header cell or header word lower-cased with everything but a-z and 0-9 removed:
// "Kanal-Nr." gives "kanalnr", "Gerät" gives "gert".
QString kopfReduziert(const QString& text);

// The column whose header matches one of the words, -1 when none does; columns in
// `ohne` are passed over. A header equal to a word wins wherever it stands; otherwise
// the leftmost header that contains a word, where a word of one or two letters ("ch",
// "nr") must be a whole word of the header, so "Scheinwerfer" is no channel.
int spalteFinden(const QStringList& koepfe, const QStringList& woerter, const QSet<int>& ohne = {});

}  // namespace kulisso
