/*
 * Judges and repairs single lines of text for the import: which language they lean to, whether
 * they are headings, instrument labels or noise, and how names and letter-spaced words should be
 * written. The tests rest on word lists and patterns that are built on first use, kept in function
 * statics and only read afterwards. Text is lower-cased and split at non-letters before it meets a
 * word list. Language is judged in two ways: _spracheVon picks one of four languages from stop
 * words alone, while sprachHinweis weighs two given languages against each other through _spuren.
 */
#include "utils/uebertitel/einlesen.h"

#include "models/uebertitel_farbe.h"
#include "utils/uebertitel/text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

namespace kulisso {

namespace {

// The script flavour's \s: PCRE2's misses NBSP, U+FEFF and the other Unicode spaces.
#define EL_WS "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"
// Has to exclude exactly what EL_WS lists. elNr spells the same characters out once more with
// punctuation added, so a change belongs in all three places.
#define EL_NWS "[^\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"

// Compiled once; "ci" patterns ignore case. No pattern asks for Unicode \w, \d or \b:
// \p{…} classes work without it, and the others must stay ASCII.
QRegularExpression elMuster(const QString& m, bool ci = false) {
    QRegularExpression r(m, ci ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    r.optimize();
    return r;
}

const QRegularExpression& elWeissRun() {
    static const QRegularExpression r = elMuster(QStringLiteral(EL_WS "+"));
    return r;
}
// Splits at apostrophes, hyphens and digits too: "l'amor" becomes "l" and "amor".
const QRegularExpression& elNichtBuchstabe() {
    static const QRegularExpression r = elMuster(QStringLiteral("[^\\p{L}]+"));
    return r;
}
// Covers "Erster Aufzug", "2. Akt", "Akt II" and single words such as "Finale". Group 2 is what
// follows the heading: "Finale. Allegro" leaves "Allegro".
const QRegularExpression& elAbschnitt() {
    static const QRegularExpression r = elMuster(
        QStringLiteral("^((?:Erster|Zweiter|Dritter|Vierter|Fünfter|Letzter|Erste|Zweite|Dritte|Vierte|Fünfte|Letzte)"
                       EL_WS "+(?:Aufzug|Akt|Auftritt|Szene|Teil|Bild)|(?:[IVX]+|\\d+)\\.?" EL_WS
                       "+(?:Aufzug|Akt|Auftritt|Szene|Bild)|(?:Aufzug|Akt|Auftritt|Szene|Bild)" EL_WS
                       "+(?:[IVX]+|\\d+)|Ouvertüre|Ouverture|Introduktion|Introduction|Finale|Prolog|Epilog|"
                       "Vorspiel|Nachspiel)\\b[.:]?" EL_WS "*(.*)\\z"),
        true);
    return r;
}
// "Nr. 12a: Arie" gives "12a" in group 1 and "Arie" in group 2; the separators between them belong
// to neither.
const QRegularExpression& elNr() {
    static const QRegularExpression r =
        elMuster(QStringLiteral("^(?:Nr\\.?|No\\.?|N°|Nº|№|Nummer)" EL_WS "*(\\d+[a-z]?)\\b[\\t\\n\\x{0B}\\f\\r "
                                "\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}"
                                "\\x{FEFF}.:,]*(.*)\\z"),
                 true);
    return r;
}
// Matches a piece made of one word with quotes or brackets before it and punctuation after it. A
// digit or a mark such as a comma inside the word makes it fail.
const QRegularExpression& elWortForm() {
    static const QRegularExpression r = elMuster(QStringLiteral(
        "^[(\\[\\x{201E}\\x{201C}\\x{BB}\\x{AB}\\x{201A}'\"]*\\p{L}[\\p{L}'\\x{2019}\\-]*"
        "[.,;:!?)\\]\\x{201C}\\x{201D}\\x{BB}\\x{AB}'\"\\x{2026}]*\\z"));
    return r;
}
const QRegularExpression& elSonderzeichen() {
    static const QRegularExpression r = elMuster(QStringLiteral("[\\^\\\\|*¥%{}<>=~@#§]"));
    return r;
}
const QRegularExpression& elVokal() {
    static const QRegularExpression r = elMuster(QStringLiteral("[aeiouäöüàèéìòùAEIOUÄÖÜÀÈÉÌÒÙ]"));
    return r;
}
// At least three single letters with one space between them. The look-arounds keep a run from
// taking a letter of a neighbouring word: in "A n n a Komm" it ends before the K.
const QRegularExpression& elGesperrt() {
    static const QRegularExpression r = elMuster(QStringLiteral("(?<!\\p{L})((?:\\p{L} ){2,}\\p{L})(?!\\p{L})"));
    return r;
}
const QRegularExpression& elKleinGross() {
    static const QRegularExpression r = elMuster(QStringLiteral("(\\p{Ll})(\\p{Lu})"));
    return r;
}
// Expects lower-case text, as the pattern minds case; _spuren passes it such text. The same holds
// for the English short forms.
const QRegularExpression& elFranzoesischApostroph() {
    static const QRegularExpression r =
        elMuster(QStringLiteral("(?:^|" EL_WS ")(?:l|d|qu|j|n|c|s)['\\x{2019}]\\p{L}"));
    return r;
}
const QRegularExpression& elEnglischKurzform() {
    static const QRegularExpression r =
        elMuster(QStringLiteral("[a-z]['\\x{2019}](?:s|t|re|ll|ve|m|d)\\b|(?:^|" EL_WS ")['\\x{2019}]tis\\b"));
    return r;
}

// Entries must be lower case, because the lookups use lower-cased words.
QSet<QString> elMenge(std::initializer_list<const char*> l) {
    QSet<QString> r;
    for (const char* w : l) r.insert(QString::fromUtf8(w));
    return r;
}

// Abbreviations stand without their dot, since words are split at non-letters: "Fl." arrives as
// "fl". The joining words "u" and "und" let "Fl. u. Ob." pass as a label.
const QSet<QString>& elInstrumente() {
    static const QSet<QString> m = elMenge(
        {"fl", "flöte", "fag", "fagott", "ob", "oboe", "cl", "klar", "kl", "hr", "hrn", "horn", "tromp", "trp",
         "pos", "pk", "timp", "viol", "vl", "vla", "vcl", "vcell", "vcello", "vc", "kb", "cb", "str", "harm",
         "orch", "bläser", "blaser", "quart", "klavier", "piano", "pianoforte", "sopran", "alt", "tenor", "baß",
         "bass", "solo", "soli", "tutti", "u", "und", "streicher", "holz", "hörn", "hörner", "viola", "violen",
         "violine", "violinen", "violoncell", "violoncello", "violoncelli", "cello", "celli", "kontrabass",
         "kontrabaß", "kontrabässe", "bässe", "flöten", "oboen", "klarinette", "klarinetten", "fagotte", "trompete",
         "trompeten", "posaune", "posaunen", "pauke", "pauken", "harfe", "orgel", "becken", "triangel", "trommel",
         "blech", "personen", "besetzung", "inhalt", "vorwort", "anmerkung", "anmerkungen", "anhang"});
    return m;
}
// Includes everyday Italian words such as "con", "ma" and "non", so a single hit says little about
// a line; _etikett asks for every word to be listed.
const QSet<QString>& elTempo() {
    static const QSet<QString> m = elMenge(
        {"allegro", "allegretto", "andante", "andantino", "adagio", "largo", "larghetto", "presto", "prestissimo",
         "moderato", "lento", "vivace", "maestoso", "grave", "sostenuto", "cantabile", "dolce", "espressivo",
         "assai", "molto", "poco", "più", "piu", "meno", "mosso", "con", "moto", "brio", "ma", "non", "troppo",
         "rit", "ritard", "ritardando", "rallentando", "rall", "accelerando", "accel", "a", "tempo", "primo",
         "cresc", "crescendo", "dim", "diminuendo", "decresc", "decrescendo", "sf", "sfz", "fp", "pp", "ppp", "p",
         "mp", "mf", "f", "ff", "fff", "attacca", "segue", "fine", "coda", "tutti", "tacet", "recit", "recitativo",
         "rezitativ", "tr", "ten", "stacc", "legato", "pizz", "arco", "volti", "subito"});
    return m;
}
// In the order de, it, en, fr.
const std::array<QSet<QString>, 4>& elStoppwoerter() {
    // The index is cast to and from _Sprache, so the lists must stay in the order of that enum.
    static const std::array<QSet<QString>, 4> m = {
        elMenge({"der", "das", "und", "ist", "ich", "du", "er", "sie", "es", "wir", "ihr", "nicht", "mit", "mich",
                 "dich", "sich", "ein", "eine", "einen", "dem", "den", "zu", "im", "auf", "für", "von", "wie",
                 "wer", "wo", "nur", "doch", "noch", "schon", "mein", "dein", "sein", "kein", "ja", "nein", "hier",
                 "dann", "wenn", "als", "auch", "aus", "bei", "nach", "um", "über", "uns", "euch", "mir", "dir",
                 "ihm", "ihn", "sind", "war", "hat", "habe", "bin", "wird", "soll", "kann", "muss", "nun", "jetzt",
                 "ach", "wohl", "sehr", "aber", "oder", "denn", "dass", "daß", "zum", "zur", "vom", "ohne",
                 "gegen", "durch", "unter"}),
        elMenge({"il", "lo", "gli", "di", "del", "della", "dello", "che", "non", "per", "con", "una", "mi", "ti",
                 "ci", "vi", "al", "alla", "sono", "ma", "se", "come", "più", "mio", "mia", "tuo", "tua", "suo",
                 "sua", "questo", "questa", "quella", "qui", "chi", "cosa", "sempre", "ancor", "amor", "cor", "nel",
                 "nella", "dal", "dalla", "io", "tu", "lui", "lei", "noi", "voi", "già"}),
        elMenge({"the", "and", "of", "to", "is", "you", "that", "it", "he", "for", "on", "are", "with", "his",
                 "they", "at", "be", "this", "from", "or", "by", "not", "but", "what", "all", "were", "we", "when",
                 "your", "can", "there", "which", "she", "do", "how", "their", "if", "other", "about", "out", "them",
                 "these", "some", "her", "would", "him", "into", "has", "more", "could", "my", "than", "been", "who",
                 "its", "any", "such", "shall", "may"}),
        elMenge({"le", "les", "du", "et", "est", "je", "elle", "nous", "vous", "ils", "une", "que", "qui", "pas",
                 "pour", "dans", "sur", "avec", "au", "aux", "ce", "cette", "mon", "ton", "mais", "où", "moi", "toi",
                 "suis", "êtes"}),
    };
    return m;
}
const QSet<QString>& elPartikel() {
    static const QSet<QString> m = elMenge({"der", "die", "das", "des", "dem", "den", "von", "vom", "zu", "zum", "zur",
                                            "und", "de", "la", "le", "van", "del", "di"});
    return m;
}
const QSet<QString>& elAusrufe() {
    static const QSet<QString> m = elMenge({"o", "a", "e", "i", "à", "è", "ò"});
    return m;
}

// Italian has just ì and ò because à, è and ù occur in French as well. English has none, which
// gives no points in _spuren.
QString elTypischeBuchstaben(_Sprache s) {
    switch (s) {
    case _Sprache::de: return QStringLiteral("äöüß");
    case _Sprache::fr: return QStringLiteral("çœêâîôûëï");
    case _Sprache::it: return QStringLiteral("ìò");
    case _Sprache::en: return QString();
    }
    return QString();
}

QString elGrossAnfang(const QString& s) {
    if (s.isEmpty()) return s;
    // A character outside the basic plane takes two code units; cutting between them would
    // separate the pair and defeat the case change.
    const int n = s[0].isHighSurrogate() && s.size() > 1 ? 2 : 1;
    return s.left(n).toUpper() + s.mid(n).toLower();
}

// Only the first character upper-cased; the rest as it stands.
QString elGrossAnfangNurErstes(const QString& s) {
    if (s.isEmpty()) return s;
    const int n = s[0].isHighSurrogate() && s.size() > 1 ? 2 : 1;
    return s.left(n).toUpper() + s.mid(n);
}

// Removes any run of the given characters from the end, in any order: "Arie.:" with ".:" becomes
// "Arie".
QString elOhneEnde(const QString& s, const QString& zeichen) {
    qsizetype e = s.size();
    while (e > 0 && zeichen.contains(s[e - 1])) --e;
    return s.left(e);
}

}  // namespace

_Sprache _spracheAus(EinleseSprache s) {
    switch (s) {
    case EinleseSprache::de: return _Sprache::de;
    case EinleseSprache::en: return _Sprache::en;
    case EinleseSprache::it: return _Sprache::it;
    case EinleseSprache::fr: return _Sprache::fr;
    }
    return _Sprache::de;
}

// Turns no-break and other Unicode spaces into plain ones as well, which callers rely on when they
// split at u' '.
QString _kollabiert(const QString& text) {
    QString r = text;
    r.replace(elWeissRun(), QStringLiteral(" "));
    return utTrim(r);
}

QStringList _woerterKlein(const QString& text) {
    return text.toLower().split(elNichtBuchstabe(), Qt::SkipEmptyParts);
}

QString _buchstaben(const QString& text) {
    QString r = text;
    r.remove(elNichtBuchstabe());
    return r;
}

bool _instrumentOderTempo(const QString& wortKlein) {
    return elInstrumente().contains(wortKlein) || elTempo().contains(wortKlein);
}

bool _vokal(const QString& text) { return elVokal().match(text).hasMatch(); }

bool _kleinAnfang(const QString& text) {
    static const QRegularExpression r = elMuster(QStringLiteral("^\\p{Ll}"));
    return r.match(text).hasMatch();
}

// Group 1 is a name of one to three capitalised words ended by a dot, group 2 the text after it,
// as in "Graf Almaviva. Komm". A lone initial such as "A." is no name here, since a second
// character is required.
const QRegularExpression& _nameVornMitText() {
    static const QRegularExpression r = elMuster(QStringLiteral(
        "^([A-ZÄÖÜ][a-zäöüß'\\x{2019}]+(?:[ \\-][A-ZÄÖÜ][a-zäöüß'\\x{2019}]+){0,2})\\." EL_WS "+(" EL_NWS
        "[^\\n\\r\\x{2028}\\x{2029}]*)\\z"));
    return r;
}

bool _stoppwort(const QString& wort) {
    for (const QSet<QString>& m : elStoppwoerter())
        if (m.contains(wort)) return true;
    return false;
}

// Gives nullopt unless there are at least three words of two or more letters, the leading language
// has two hits and no other equals it. Repeated words count each time. "Ich bin nicht hier" scores
// 4 for German and 0 for the others.
std::optional<_Sprache> _spracheVon(const QString& text) {
    QStringList woerter;
    for (const QString& w : _woerterKlein(text))
        if (w.size() > 1) woerter << w;
    if (woerter.size() < 3) return std::nullopt;
    std::array<int, 4> zahl{};
    for (int i = 0; i < 4; ++i)
        for (const QString& w : woerter)
            if (elStoppwoerter()[i].contains(w)) ++zahl[i];
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (zahl[i] > zahl[best]) best = i;
    if (zahl[best] < 2) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (i != best && zahl[i] == zahl[best]) return std::nullopt;
    return _Sprache(best);
}

// Adds up points for `sprache`. `andere` switches off signs that the other language shares, so a
// score has meaning only beside its counterpart with the two swapped.
int _spuren(const QString& text, _Sprache sprache, _Sprache andere) {
    // Words spelled alike in German and English; they are skipped for every pair of languages.
    static const QSet<QString> geteilt = elMenge({"her", "war", "bin", "den", "hat"});
    // Counted against German only, because "i", "me" and "no" are Italian words too.
    static const QSet<QString> englisch = elMenge({"i", "me", "no"});
    const QString klein = ohneFarbe(text).toLower();
    const QSet<QString>& stopp = elStoppwoerter()[int(sprache)];
    const QString typisch = elTypischeBuchstaben(sprache);
    int p = 0;
    for (const QString& w : klein.split(elNichtBuchstabe(), Qt::SkipEmptyParts)) {
        if (geteilt.contains(w)) continue;
        if (w.size() > 1 && stopp.contains(w)) p += 2;
        if (std::any_of(typisch.begin(), typisch.end(), [&](QChar c) { return w.contains(c); })) p += 2;
        switch (sprache) {
        case _Sprache::en:
            if (andere == _Sprache::de && englisch.contains(w)) p += 2;
            // Against German, "they" gets 4 points: 2 as a stop word, 1 for "th" and 1 for "y".
            // Against French the "y" is not counted, which leaves 3.
            if (w.startsWith(QLatin1String("th"))) p += 1;
            else if (w.startsWith(QLatin1String("wh")) || w.contains(QLatin1String("ght"))) p += 1;
            if (andere != _Sprache::fr) {
                if (w.contains(QLatin1String("ou")) || w.contains(QLatin1String("ea")) ||
                    w.contains(QLatin1String("ow")) || w.contains(QLatin1String("aw")))
                    p += 1;
                else if (w.contains(u'y'))
                    p += 1;
            }
            break;
        case _Sprache::it:
            // The "ei" exception keeps German words such as "frei" from looking Italian.
            if (andere != _Sprache::fr && w.size() >= 4 &&
                (w.endsWith(u'o') || w.endsWith(u'i') || w.endsWith(u'a')) && !w.endsWith(QLatin1String("ei")))
                p += 1;
            break;
        case _Sprache::de:
            if (w.contains(QLatin1String("cht")) || w.contains(QLatin1String("tz"))) p += 1;
            // Not used against Italian, where "sch" occurs too, as in "scherzo".
            if (andere != _Sprache::it && w.contains(QLatin1String("sch"))) p += 1;
            break;
        case _Sprache::fr: break;
        }
    }
    // Tested on the whole text because splitting has already broken the words at their
    // apostrophes; it adds 2 once, however many short forms there are.
    if (sprache == _Sprache::en && elEnglischKurzform().match(klein).hasMatch()) p += 2;
    if (sprache == _Sprache::fr && andere != _Sprache::it && elFranzoesischApostroph().match(klein).hasMatch()) p += 2;
    return p;
}

// Positive leans to `zweite`, negative to `erste`, and 0 means no evidence or a balance. With
// German first and English second, "the night" gives 4 - 0 = 4 and "nicht" gives 0 - 3 = -3.
int sprachHinweis(const QString& text, EinleseSprache erste, EinleseSprache zweite) {
    if (erste == zweite) return 0;
    const _Sprache a = _spracheAus(erste);
    const _Sprache b = _spracheAus(zweite);
    return _spuren(text, b, a) - _spuren(text, a, b);
}

// Digits go first and leave no gap, so "a1b" becomes "ab"; every other run of non-letters becomes
// one space.
QString _normiert(const QString& text) {
    static const QRegularExpression ziffern = elMuster(QStringLiteral("\\d+"));
    QString r = text.toLower();
    r.remove(ziffern);
    r.replace(elNichtBuchstabe(), QStringLiteral(" "));
    return utTrim(r);
}

// Once the spaces are gone, a small letter before a capital is the one remaining sign of a word
// boundary: "G r a f A n n a" becomes "Graf Anna". Spaced words all in capitals run together.
QString _entsperrt(const QString& text) {
    QString r = text;
    r.remove(u' ');
    r.replace(elKleinGross(), QStringLiteral("\\1 \\2"));
    return r;
}

// Changes the spaced runs alone and copies the text between them as it is: "Der G r a f kommt"
// becomes "Der Graf kommt". `pos` is the end of the last run, and the tail after it is added once
// the loop ends.
QString _entsperren(const QString& text) {
    QString r;
    qsizetype pos = 0;
    auto it = elGesperrt().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        r += text.mid(pos, m.capturedStart() - pos);
        r += _entsperrt(m.captured(0));
        pos = m.capturedEnd();
    }
    r += text.mid(pos);
    return r;
}

// Lower-cases particles except at the start: "GRAF VON LUNA" becomes "Graf von Luna", but "DER
// GRAF" becomes "Der Graf". Parts joined by a hyphen are capitalised separately, as in
// "Anna-Maria".
QString rollennameSchoen(const QString& name) {
    const QStringList woerter = _kollabiert(name).split(u' ', Qt::SkipEmptyParts);
    QStringList r;
    for (int i = 0; i < woerter.size(); ++i) {
        const QString& w = woerter[i];
        if (i > 0 && elPartikel().contains(w.toLower())) {
            r << w.toLower();
            continue;
        }
        QStringList teile = w.split(u'-');
        for (QString& t : teile) t = elGrossAnfang(t);
        r << teile.join(u'-');
    }
    return r.join(u' ');
}

// Returns a label if the line is a number or section heading. The length limits keep sentences
// that merely begin like one from being taken.
std::optional<QString> _Einleser::_nummerAus(const QString& zeile) {
    if (zeile.size() > 60) return std::nullopt;
    const auto nr = elNr().match(zeile);
    if (nr.hasMatch()) {
        const QString rest = elOhneEnde(utTrim(nr.captured(2)), QStringLiteral(".:,;"));
        if (rest.size() > 40) return std::nullopt;
        // Brings the different spellings to one form: "No. 5: Duett." becomes "Nr. 5 Duett".
        QString label = QStringLiteral("Nr. ") + nr.captured(1);
        if (!rest.isEmpty()) label += u' ' + rest;
        return label;
    }
    const auto ab = elAbschnitt().match(zeile);
    // The limit applies to the text after the heading, but the label is the whole line: "finale.
    // Allegro." becomes "Finale. Allegro".
    if (ab.hasMatch() && utTrim(ab.captured(2)).size() <= 40)
        return elGrossAnfangNurErstes(utTrim(elOhneEnde(zeile, QStringLiteral(".:"))));
    return std::nullopt;
}

// Two special characters settle it at once. Otherwise pieces that do not look like words are
// weighed by their length: "Komm h8r" has 3 bad characters of 7, about 0.43, and is noise, while
// "Liebe Anna h8r" has 3 of 12 and is not.
bool _Einleser::_rauschen(const QString& text) {
    int treffer = 0;
    auto it = elSonderzeichen().globalMatch(text);
    while (it.hasNext() && treffer < 2) {
        it.next();
        ++treffer;
    }
    if (treffer >= 2) return true;
    qsizetype gut = 0;
    qsizetype schlecht = 0;
    for (const QString& stueck : text.split(elWeissRun(), Qt::SkipEmptyParts)) {
        QString buchstaben = stueck;
        buchstaben.remove(elNichtBuchstabe());
        bool ok = false;
        if (elWortForm().match(stueck).hasMatch()) {
            // A single letter must be a known exclamation or short word, as in "O!"; a longer
            // piece needs a vowel.
            if (buchstaben.size() < 2) ok = elAusrufe().contains(buchstaben.toLower());
            else ok = elVokal().match(buchstaben).hasMatch();
        }
        (ok ? gut : schlecht) += stueck.size();
    }
    // Testing `schlecht` first also avoids dividing zero by zero for text without any pieces.
    return schlecht > 0 && double(schlecht) / double(schlecht + gut) > 0.35;
}

bool _Einleser::_etikett(const QString& zeile) {
    const QStringList w = _woerterKlein(zeile);
    // The empty case needs its own answer, since all_of over no words would be true and make a
    // line of digits a label.
    if (w.isEmpty() || w.size() > 5) return false;
    return std::all_of(w.begin(), w.end(),
                       [](const QString& x) { return elInstrumente().contains(x) || elTempo().contains(x); });
}

}  // namespace kulisso
