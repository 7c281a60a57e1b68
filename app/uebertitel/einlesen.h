#pragma once
// The text judgements of the surtitle import: the language of a line, garbage left by
// text recognition, rows of instrument and tempo labels, number and section headings,
// letter-spaced words and the display form of role names. Pure functions; the word
// lists and patterns are compiled once per process.
//
// Patterns follow the script flavour the import was designed with: outside the few
// Unicode ones \b, \w and \d stay ASCII, while white space is the wide Unicode class
// (NBSP, U+FEFF, U+2028 …). Case is locale-free ("ß" upper-cases to "SS").

#include "uebertitel/einlesen_typen.h"

#include <QString>

#include <optional>

namespace kulisso {

enum class _Sprache { de, it, en, fr };

_Sprache _spracheAus(EinleseSprache s);

// In the stop words of any language.
bool _stoppwort(const QString& wort);
// The language of a line: the most stop words, at least two, no tie.
std::optional<_Sprache> _spracheVon(const QString& text);
// Above 0 when the text leans to `zweite`, below 0 when to `erste`, 0 for one language.
int sprachHinweis(const QString& text, EinleseSprache erste, EinleseSprache zweite);
int _spuren(const QString& text, _Sprache sprache, _Sprache andere);

// The normal form of a running header: lower case, digits gone, non-letters as blanks.
QString _normiert(const QString& text);
// Every letter-spaced run ("K ö n i g") collapsed; the rest unchanged.
QString _entsperren(const QString& text);
// One letter-spaced run collapsed, a blank kept between a lower- and an upper-case letter.
QString _entsperrt(const QString& text);
// "KÖNIGIN DER NACHT" → "Königin der Nacht".
QString rollennameSchoen(const QString& name);

// Text helpers with the import's white-space and letter rules.
QString _kollabiert(const QString& text);
QStringList _woerterKlein(const QString& text);  // lower case, split at non-letter runs

class _Einleser {
public:
    // "Nr. 12a Arie", "Zweiter Akt", or none.
    static std::optional<QString> _nummerAus(const QString& zeile);
    // Garbage left by text recognition.
    static bool _rauschen(const QString& text);
    // A row of one to five instrument or tempo words.
    static bool _etikett(const QString& zeile);
};

}  // namespace kulisso
