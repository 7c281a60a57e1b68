/*
 * Turns running libretto text into titles. Block documents leave early for the block reader;
 * otherwise a _Vorlauf is built over all pages before a _Einleser reads them in order. In _zeile
 * each line meets a fixed chain of tests, and the first that applies consumes it; what remains is
 * a speaker or words. Words gather in m_passage, _passageAbschliessen wraps them into the open
 * title m_offen, and _titelSchliessen moves that to m_titel. Role and number are read only at
 * those closings, so the passage must be closed before m_rolle changes, and passage and title
 * before m_nummer does.
 */
#include "utils/uebertitel/bloecke.h"
#include "utils/uebertitel/einlesen.h"
#include "utils/uebertitel/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace kulisso {

namespace {

// The script flavour's \s and dot (see einlesen_vorlauf.cpp).
#define LR_WS "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"
#define LR_PUNKT "[^\\n\\r\\x{2028}\\x{2029}]"
// A capital name as printed before a speech: "2. PRIESTER", "DON GIOVANNI", "PAMINA UND TAMINO".
#define LR_GROSSNAMEN                                                                                                 \
    "((?:\\d\\." LR_WS "*)?[A-ZÄÖÜ][A-ZÄÖÜß'\\x{2019}\\-]*(?:(?:" LR_WS "+|" LR_WS "*[,&/]" LR_WS "*)(?:(?:und|UND)" LR_WS \
    "+)?(?:\\d\\." LR_WS "*)?[A-ZÄÖÜ][A-ZÄÖÜß'\\x{2019}\\-]*)*)"

// Compiles at once through optimize(); each caller keeps the result in a function-local static.
// The patterns end in \z because $ would also match before a final line feed.
QRegularExpression lrMuster(const QString& m, bool ci = false) {
    QRegularExpression r(m, ci ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    r.optimize();
    return r;
}

// One to three capitalised words and a closing point, as in "Don Giovanni."; without the point
// nothing matches.
const QRegularExpression& lrNameGemischt() {
    static const QRegularExpression r = lrMuster(
        QStringLiteral("^([A-ZÄÖÜ][a-zäöüß'\\x{2019}]+(?:[ \\-][A-ZÄÖÜ][a-zäöüß'\\x{2019}]+){0,2})\\.\\z"));
    return r;
}
// Group 2 is the speech after the mark and stays unset for a bare "PAMINA:". White space must
// follow the mark, so "PAMINA.Ich" is no match.
const QRegularExpression& lrNameMitText() {
    static const QRegularExpression r =
        lrMuster(QStringLiteral("^" LR_GROSSNAMEN LR_WS "*[.:](?:" LR_WS "+(" LR_PUNKT "*))?\\z"));
    return r;
}
const QRegularExpression& lrNameAllein() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^" LR_GROSSNAMEN "\\.?\\z"));
    return r;
}
// Takes the white space on both sides along, which is why _text puts one blank back. Opening and
// closing brackets need not be of the same kind.
const QRegularExpression& lrInlineRegie() {
    static const QRegularExpression r = lrMuster(QStringLiteral(LR_WS "*[\\(\\[][^\\)\\]]{1,160}[\\)\\]]" LR_WS "*"));
    return r;
}
// The group is greedy and may run across an inner closing bracket, so the caller has to look for
// one in it.
const QRegularExpression& lrGanzeRegie() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^[\\(\\[](" LR_PUNKT "*)[\\)\\]][.,;]?\\z"));
    return r;
}
const QRegularExpression& lrLeerZeile() {
    static const QRegularExpression r = lrMuster(
        QStringLiteral("^[(\\[]?" LR_WS "*(?:black|black" LR_WS "*out|blackout|leer|leertitel)" LR_WS "*[)\\]]?[.!]?\\z"),
        true);
    return r;
}
const QRegularExpression& lrVerlag() {
    static const QRegularExpression r = lrMuster(
        QStringLiteral("^(?:Edition|Verlag|Copyright|©|Printed in|Stich und Druck)\\b|Edition Peters|Bärenreiter|"
                       "Breitkopf|Ricordi|Universal Edition|B\\. ?Schott"),
        true);
    return r;
}
// Needs at least three single letters. "K ö n i g Ich komme" gives "K ö n i g" and the rest " Ich
// komme".
const QRegularExpression& lrGesperrtAmAnfang() {
    static const QRegularExpression r =
        lrMuster(QStringLiteral("^((?:\\p{L} ){2,}\\p{L})(?=" LR_WS "|\\z)(" LR_PUNKT "*)\\z"));
    return r;
}
// One to four digits, with or without dashes around them, as in "- 12 -".
const QRegularExpression& lrSeitenzahl() {
    static const QRegularExpression r = lrMuster(
        QStringLiteral("^(?:" LR_WS "|[\\-\\x{2013}\\x{2014}])*\\d{1,4}(?:" LR_WS "|[\\-\\x{2013}\\x{2014}])*\\z"));
    return r;
}
const QRegularExpression& lrGutenbergEnde() {
    static const QRegularExpression r = lrMuster(
        QStringLiteral("^\\*{3}" LR_WS "*END OF (?:THE|THIS) PROJECT GUTENBERG|^End of (?:the )?Project Gutenberg"),
        true);
    return r;
}
const QRegularExpression& lrBeginntGesperrt() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^(?:\\p{L} )+\\p{L}(?=" LR_WS "|\\z)"));
    return r;
}
const QRegularExpression& lrNurGesperrt() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^(?:\\p{L} )+\\p{L}\\z"));
    return r;
}
const QRegularExpression& lrZeilenumbruch() {
    static const QRegularExpression r = lrMuster(QStringLiteral("\\r?\\n"));
    return r;
}
// A single underscore stays; only tie characters and runs of two or more underscores become a
// blank.
const QRegularExpression& lrUnterstriche() {
    static const QRegularExpression r = lrMuster(QStringLiteral("[\\x{203F}\\x{2040}]+|_{2,}"));
    return r;
}
const QRegularExpression& lrZwischenraum() {
    static const QRegularExpression r = lrMuster(QStringLiteral("[ \\t\\x{A0}]+"));
    return r;
}
const QRegularExpression& lrPunktVorn() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^[.:]" LR_WS "*"));
    return r;
}
const QRegularExpression& lrKlammernAussen() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^[\\(\\[]|[\\)\\]]\\z"));
    return r;
}
// The word boundaries keep a name such as "KUNIGUNDE" whole although it contains "UND".
const QRegularExpression& lrNamenTrenner() {
    static const QRegularExpression r =
        lrMuster(QStringLiteral(LR_WS "*(?:,|&|/|\\bund\\b|\\bUND\\b)" LR_WS "*"));
    return r;
}
const QRegularExpression& lrWortTrenner() {
    static const QRegularExpression r = lrMuster(QStringLiteral("(?:" LR_WS "|\\.)+"));
    return r;
}
const QRegularExpression& lrNichtNamensBuchstabe() {
    static const QRegularExpression r = lrMuster(QStringLiteral("[^A-Za-zÄÖÜäöüß]"));
    return r;
}
const QRegularExpression& lrBindestrichHinten() {
    static const QRegularExpression r = lrMuster(QStringLiteral("\\p{L}-\\z"));
    return r;
}
const QRegularExpression& lrLeerOderBindestrich() {
    static const QRegularExpression r = lrMuster(QStringLiteral("[ \\-]"));
    return r;
}
const QRegularExpression& lrEinVorn() {
    static const QRegularExpression r = lrMuster(QStringLiteral("^(?:Ein|Eine|EIN|EINE)" LR_WS "+"));
    return r;
}

bool lrNamenGleich(const QString& a, const QString& b) { return a.toLower() == b.toLower(); }

}  // namespace

// Keeps `vorlauf` by reference, so it must outlive the reader.
_Einleser::_Einleser(EinleseQuelle quelle, const EinleseRegeln& regeln, const QStringList& bekannteRollen,
                     std::function<QString()> neueTitelId, const _Vorlauf& vorlauf)
    : m_quelle(quelle), m_regeln(regeln), m_neueTitelId(std::move(neueTitelId)), m_vorlauf(vorlauf) {
    for (const QString& roh : bekannteRollen) {
        const QString name = utTrim(roh);
        if (name.isEmpty()) continue;
        const QString key = name.toLower();
        const auto it = m_bekanntIndex.constFind(key);
        if (it != m_bekanntIndex.cend()) {
            // A later spelling with the same lower-case key replaces the earlier one but keeps its
            // place: "Tamino", then "TAMINO" leaves one entry, "TAMINO", at the first position.
            m_bekannt[*it].second = name;
        } else {
            m_bekanntIndex.insert(key, int(m_bekannt.size()));
            m_bekannt.append({key, name});
        }
    }
}

// Reports the whole list of persons as one finding, without leading articles. Names printed all in
// capitals are made pretty; mixed-case ones stay as printed.
void _Einleser::personenMelden() {
    if (m_vorlauf.personen().isEmpty()) return;
    QStringList anzeigen;
    for (const QString& p : m_vorlauf.personen()) {
        QString r = p;
        r.remove(lrEinVorn());
        anzeigen << (r == r.toUpper() ? rollennameSchoen(r) : r);
    }
    m_funde.zaehlen(FundArt::personen, QStringLiteral("Personen"), anzeigen.join(QStringLiteral(", ")));
}

// Passage, open stage direction and speaker live on between calls, so a speech may run over a page
// break. Once m_ende is set, the rest of this page and all later pages are ignored.
void _Einleser::seite(const EinleseSeite& seite) {
    m_seite = seite.seite;
    const QStringList zeilen = seite.text.split(lrZeilenumbruch());
    for (qsizetype i = 0; i < zeilen.size() && !m_ende; ++i) {
        QString zeile = utTrim(zeilen[i]);
        // Letter-spaced names broken over lines: "D o n" / "J u a n".
        while (i + 1 < zeilen.size() && lrNurGesperrt().match(zeile).hasMatch() &&
               QString(zeile).remove(u' ').size() <= 3) {
            // Joining goes on only while at most three letters are gathered: "D o n" has three and
            // takes "J u a n", and the seven letters then end the loop. The line taken is skipped
            // in the outer loop.
            const QString naechste = utTrim(zeilen[i + 1]);
            if (!lrBeginntGesperrt().match(naechste).hasMatch()) break;
            zeile += u' ' + naechste;
            ++i;
        }
        _zeile(zeile);
    }
}

// The clean-up comes first because the letter-spacing patterns accept exactly one plain blank
// between letters; tabs, NBSP and runs of blanks would defeat them.
void _Einleser::_zeile(QString zeile) {
    // Soft hyphens are invisible, but left inside a word they would make it differ from the same
    // word printed without one.
    zeile.remove(QChar(0x00AD));
    zeile.replace(lrUnterstriche(), QStringLiteral(" "));
    zeile.replace(lrZwischenraum(), QStringLiteral(" "));
    zeile = utTrim(zeile);
    if (zeile.isEmpty()) return;

    // Everything up to the closing bracket belongs to an open stage direction.
    if (m_regieOffen) {
        // The first closing bracket of either kind ends the direction. `puffer` collects the bare
        // words, `gelesen` the text as printed for the finding.
        qsizetype a = -1;
        for (qsizetype i = 0; i < zeile.size() && a < 0; ++i)
            if (zeile[i] == u')' || zeile[i] == u']') a = i;
        if (a < 0) {
            m_regieOffen->puffer += u' ' + zeile;
            m_regieOffen->gelesen += u' ' + zeile;
            return;
        }
        m_regieOffen->puffer += u' ' + zeile.left(a);
        m_regieOffen->gelesen += u' ' + zeile.left(a + 1);
        const _OffeneRegie r = *m_regieOffen;
        // Must be reset before the rest of the line goes through _zeile again, or that rest would
        // be taken for more of the direction.
        m_regieOffen.reset();
        _regie(utTrim(r.puffer), utTrim(r.gelesen));
        const QString rest = utTrim(zeile.mid(a + 1));
        if (!rest.isEmpty()) _zeile(rest);
        return;
    }

    if (lrGutenbergEnde().match(zeile).hasMatch()) {
        m_ende = true;
        return;
    }
    // Page numbers vanish without a finding, unlike the running headers below.
    if (lrSeitenzahl().match(zeile).hasMatch()) return;

    // Has to run before _entsperren, which removes the letter-spacing that marks the name. With
    // fewer than three listed persons the name itself serves as `anzeige`, so only length, vowel
    // and capital decide; otherwise it must be a listed person or recur on three lines.
    const auto gesperrt = lrGesperrtAmAnfang().match(zeile);
    if (gesperrt.hasMatch()) {
        const QString name = _entsperrt(gesperrt.captured(1));
        const std::optional<QString> anzeige =
            m_vorlauf.personen().size() < 3 ? std::optional<QString>(name) : m_vorlauf.person(name);
        if ((anzeige || m_vorlauf.wiederkehr(name) >= 3) && _buchstaben(name).size() >= 4 && _vokal(name) &&
            !_kleinAnfang(name)) {
            const QString rolle = _bekannt(name).value_or(anzeige.value_or(name));
            _rolleSetzen({rolle}, zeile);
            QString rest = utTrim(gesperrt.captured(2));
            // In "K ö n i g . Ich komme" the point is set off by a blank and would otherwise open
            // the speech.
            rest.remove(lrPunktVorn());
            if (!rest.isEmpty()) _text(rest);
            return;
        }
    }

    zeile = _entsperren(zeile);
    const QString normal = _normiert(zeile);
    // Lines of the list of persons are dropped silently, since personenMelden reports the persons
    // themselves.
    if (m_vorlauf.personenZeilen().contains(normal)) return;
    if (m_vorlauf.kopfzeilen().contains(normal) || lrVerlag().match(zeile).hasMatch()) {
        m_funde.zaehlen(FundArt::kopfzeile, zeile);
        return;
    }
    if (const auto label = _nummerAus(zeile)) {
        _neueNummer(*label, zeile);
        return;
    }
    // Passage and title are closed first so that the empty title lands after the words before it.
    // One is made for each such line, even right after another empty title.
    if (lrLeerZeile().match(zeile).hasMatch()) {
        _passageAbschliessen();
        _titelSchliessen();
        _leertitel(m_nummer, QString());
        m_funde.zaehlen(FundArt::leer, zeile);
        return;
    }
    const auto ganz = lrGanzeRegie().match(zeile);
    // "(leise) Ich komme (laut)" also fits the pattern, with "leise) Ich komme (laut" as its
    // group. The inner bracket shows that it is not one direction, and the line goes on to _text,
    // which takes out both.
    if (ganz.hasMatch() && !ganz.captured(1).contains(u')') && !ganz.captured(1).contains(u']')) {
        _regie(utTrim(ganz.captured(1)), zeile);
        return;
    }
    if ((zeile.startsWith(u'(') || zeile.startsWith(u'[')) && !zeile.contains(u')') && !zeile.contains(u']')) {
        m_regieOffen = _OffeneRegie{zeile.mid(1), zeile};
        return;
    }
    // _namen refuses names made only of such words, so without this test a row of labels would
    // normally run on into _text and be sung.
    if (_etikett(zeile)) {
        m_funde.zaehlen(FundArt::rauschen, zeile);
        return;
    }
    if (_rolleAus(zeile)) return;
    _text(zeile);
}

std::optional<QString> _Einleser::_bekannt(const QString& name) const {
    const auto it = m_bekanntIndex.constFind(utTrim(name).toLower());
    if (it == m_bekanntIndex.cend()) return std::nullopt;
    return m_bekannt[*it].second;
}

// The caller's spelling wins over the list of persons, and that over the name as printed.
QString _Einleser::_rolleFuer(const QString& name) const {
    if (auto r = _bekannt(name)) return *r;
    if (auto p = m_vorlauf.person(name)) return *p;
    return name;
}

// Tries the surest evidence first: roles known to the caller, names in capitals, then mixed case.
// A true result means the whole line is used up, any speech after the name included.
bool _Einleser::_rolleAus(const QString& zeile) {
    const QString klein = zeile.toLower();
    for (const auto& [key, name] : m_bekannt) {
        if (klein == key || klein == key + u'.') {
            _rolleSetzen({name}, zeile);
            return true;
        }
        // The mark must follow the key directly, so a known "Graf" does not claim "Graf Almaviva.
        // Komm".
        if (klein.startsWith(key + u'.') || klein.startsWith(key + u':')) {
            _rolleSetzen({name}, zeile);
            const QString rest = utTrim(zeile.mid(key.size() + 1));
            if (!rest.isEmpty()) _text(rest);
            return true;
        }
    }

    const auto mitText = lrNameMitText().match(zeile);
    if (mitText.hasMatch()) {
        const QString rest = utTrim(mitText.captured(2));
        // A name with nothing after it counts as standing alone and is judged more strictly.
        if (const auto namen = _namen(mitText.captured(1), rest.isEmpty())) {
            _rolleSetzen(*namen, zeile);
            if (!rest.isEmpty()) _text(rest);
            return true;
        }
    }
    const auto allein = lrNameAllein().match(zeile);
    if (allein.hasMatch()) {
        if (const auto namen = _namen(allein.captured(1), true)) {
            _rolleSetzen(*namen, zeile);
            return true;
        }
    }
    const auto gemischt = lrNameGemischt().match(zeile);
    // Two sightings are enough for a name alone on its line; the form with text below needs three,
    // as an ordinary short sentence followed by another looks the same.
    if (gemischt.hasMatch() && !_setztSatzFort(gemischt.captured(1)) && _gemischterName(gemischt.captured(1), 2)) {
        _rolleSetzen({_rolleFuer(gemischt.captured(1))}, zeile);
        return true;
    }
    const auto vorn = _nameVornMitText().match(zeile);
    if (vorn.hasMatch() && !_setztSatzFort(vorn.captured(1)) && _gemischterName(vorn.captured(1), 3)) {
        _rolleSetzen({_rolleFuer(vorn.captured(1))}, zeile);
        _text(utTrim(vorn.captured(2)));
        return true;
    }
    return false;
}

// All or nothing: one part that fails rejects the whole line. On success the result holds the
// display names in printed order.
std::optional<QStringList> _Einleser::_namen(const QString& text, bool allein) const {
    QStringList teile;
    for (const QString& t : text.split(lrNamenTrenner())) {
        const QString s = utTrim(t);
        if (!s.isEmpty()) teile << s;
    }
    if (teile.isEmpty()) return std::nullopt;
    const bool vielePersonen = m_vorlauf.personen().size() >= 3;
    QStringList namen;
    for (const QString& teil : teile) {
        const qsizetype n = QString(teil).remove(lrNichtNamensBuchstabe()).size();
        if (n < 3) return std::nullopt;
        if (teil != teil.toUpper()) return std::nullopt;
        const QStringList woerter = teil.toLower().split(lrWortTrenner(), Qt::SkipEmptyParts);
        if (std::all_of(woerter.begin(), woerter.end(), _instrumentOderTempo)) return std::nullopt;
        const std::optional<QString> r = _bekannt(teil);
        const int w = m_vorlauf.wiederkehr(teil);
        // With three or more listed persons the list decides. A name that is neither on it nor
        // known needs three recurrences and four letters, and must still pass the tests below.
        if (!r && vielePersonen) {
            if (const auto p = m_vorlauf.person(teil)) {
                namen << *p;
                continue;
            }
            if (w < 3 || n < 4) return std::nullopt;
        }
        if (!r) {
            // Every word needs a vowel and two letters, three when the name stands alone;
            // otherwise the name must recur twice. "2. PRIESTER" falls under this because "2" has
            // no letters. A lone name of three letters, such as "ACH", needs six recurrences,
            // which keeps exclamations from becoming speakers.
            const int mindestens = allein ? 3 : 2;
            const bool wortartig = std::all_of(woerter.begin(), woerter.end(), [&](const QString& x) {
                return _buchstaben(x).size() >= mindestens && _vokal(x);
            });
            if (!wortartig && w < 2) return std::nullopt;
            if (allein && n <= 3 && w < 6) return std::nullopt;
        }
        namen << r.value_or(rollennameSchoen(teil));
    }
    return namen;
}

// `schwelle` is the number of sightings needed, alone and before text added up. A list of at least
// three persons accepts its own names at once and raises the bar for others by three, from 2 to 5
// or from 3 to 6. Without one, "Tamino." on its own line needs two sightings and "Max." six.
bool _Einleser::_gemischterName(const QString& name, int schwelle) const {
    const qsizetype buchstaben = _buchstaben(name).size();
    if (m_vorlauf.personen().size() >= 3) {
        if (m_vorlauf.person(name)) return true;
        if (buchstaben < 4) return false;
        schwelle += 3;
    }
    // One ordinary word spoils the whole name; a word the source also prints in lower case counts
    // as ordinary.
    for (const QString& w : name.toLower().split(lrLeerOderBindestrich(), Qt::SkipEmptyParts))
        if (_instrumentOderTempo(w) || _stoppwort(w) || m_vorlauf.kleinWoerter().contains(w)) return false;
    const int gesamt = m_vorlauf.wiederkehr(name) + m_vorlauf.anfang(name);
    const int noetig = buchstaben <= 3 ? std::max(schwelle, 6) : schwelle;
    return gesamt >= noetig;
}

// A name in mixed case is only a guess from how often it stands alone. A word processor
// that wraps a speech puts its last word ("Stunden.") on a line of its own, often more
// than once in a libretto; while the speech before it is unfinished and neither the list
// of persons nor the speakers found so far name the word, the line goes on with the speech.
bool _Einleser::_setztSatzFort(const QString& name) const {
    if (m_passage.isEmpty() || m_vorlauf.person(name)) return false;
    const QString rolle = _rolleFuer(name);
    if (std::any_of(m_rollen.begin(), m_rollen.end(), [&](const QString& x) { return lrNamenGleich(x, rolle); }))
        return false;
    QStringView letztes = m_passage.last().text;
    // Closing quotes and brackets are peeled off to reach the real end: "Nacht!«" ends in "!" and
    // is finished. A word made only of such signs also counts as finished.
    while (!letztes.isEmpty() && QStringLiteral("\"'\u00BB\u00AB\u201C\u201D\u201E\u2019)]").contains(letztes.back()))
        letztes.chop(1);
    return !letztes.isEmpty() && !QStringLiteral(".!?:;\u2026").contains(letztes.back());
}

void _Einleser::_rolleSetzen(const QStringList& namen, const QString& zeile) {
    const QString verbunden = namen.join(QStringLiteral(", "));
    for (const QString& n : namen)
        if (std::none_of(m_rollen.begin(), m_rollen.end(), [&](const QString& x) { return lrNamenGleich(x, n); }))
            m_rollen << n;
    // The same speaker named again neither breaks the passage nor adds a finding.
    if (verbunden == m_rolle) return;
    // The waiting words belong to the speaker before, so they are stored before m_rolle changes.
    _passageAbschliessen();
    if (m_regeln.titelBeiRollenwechsel) _titelSchliessen();
    m_rolle = verbunden;
    // Several names become one joined role, "Pamina, Tamino", and are reported for checking.
    m_funde.zaehlen(namen.size() == 1 ? FundArt::rolle : FundArt::pruefen, zeile, verbunden);
}

// Inline directions come out first, so the garbage and language tests see only the words to be
// sung. A line that fails either test is reported and leaves the passage untouched.
void _Einleser::_text(const QString& text) {
    QString rest;
    qsizetype pos = 0;
    auto it = lrInlineRegie().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        rest += text.mid(pos, m.capturedStart() - pos) + u' ';
        pos = m.capturedEnd();
        const QString ganz = utTrim(m.captured(0));
        QString innen = ganz;
        innen.remove(lrKlammernAussen());
        m_funde.zaehlen(FundArt::regie, ganz, innen, true);
    }
    rest += text.mid(pos);
    if (utTrim(rest).isEmpty()) return;

    if (m_quelle == EinleseQuelle::textbuch && _rauschen(rest)) {
        m_funde.zaehlen(FundArt::rauschen, utTrim(rest));
        return;
    }
    if (const auto haupt = m_vorlauf.sprache()) {
        const auto s = _spracheVon(rest);
        // A line whose language cannot be told is kept; only one clearly in another language is
        // left out.
        if (s && *s != *haupt) {
            m_funde.zaehlen(FundArt::sprache, utTrim(rest));
            return;
        }
    }
    QStringList woerter = _kollabiert(rest).split(u' ', Qt::SkipEmptyParts);
    if (woerter.isEmpty()) return;
    if (!m_passage.isEmpty()) {
        const QString& letztes = m_passage.last().text;
        if (letztes.size() > 2 && lrBindestrichHinten().match(letztes).hasMatch() && _kleinAnfang(woerter.first())) {
            // Joins a word broken at a line end: "Köni-" and "gin" become "Königin". `letztes`
            // refers into m_passage, so it must be read before removeLast. The joined word carries
            // the current page.
            woerter.first() = letztes.chopped(1) + woerter.first();
            m_passage.removeLast();
        }
    }
    for (const QString& w : woerter) m_passage.append(_Wort{w, m_seite});
}

// Takes the number as an argument because _neueNummer makes its empty title before m_nummer has
// changed.
void _Einleser::_leertitel(const QString& nummer, const QString& hinweis) {
    m_titel << UebertitelTitel(m_neueTitelId(), nummer, QString(), m_seite, hinweis, {});
}

// Ends the open title even when the direction turns out empty.
void _Einleser::_regie(const QString& regie, const QString& zeile) {
    _passageAbschliessen();
    _titelSchliessen();
    const QString text = _kollabiert(regie);
    if (text.isEmpty()) return;
    m_funde.zaehlen(FundArt::regie, zeile, text);
    // Directions in a row under one number share a single empty title: the new text is appended to
    // its hint and no further id is drawn.
    if (!m_titel.isEmpty() && m_titel.last().leer() && m_titel.last().nummer() == m_nummer) {
        const QString alt = m_titel.last().hinweis();
        UebertitelTitel::Aenderung a;
        a.hinweis = alt.isEmpty() ? text : alt + u' ' + text;
        m_titel.last() = m_titel.last().mit(a);
        return;
    }
    _leertitel(m_nummer, text);
}

void _Einleser::_neueNummer(const QString& label, const QString& zeile) {
    _passageAbschliessen();
    _titelSchliessen();
    m_funde.zaehlen(FundArt::nummer, zeile, label);
    // A repeated heading ends the title but changes nothing else; the speaker stays.
    if (label == m_nummer) return;
    // The separating title is made only once text has been stored and never directly after another
    // empty title.
    if (m_regeln.leertitelZwischenNummern && m_textGesehen && !m_titel.isEmpty() && !m_titel.last().leer())
        _leertitel(label, QString());
    m_nummer = label;
    // Words after a new heading have no speaker until one is named, and the same singer is then
    // reported anew.
    m_rolle.clear();
}

// Fills the open title up before starting the next. With two lines per title, five lines give
// titles of two, two and one, and the last stays open for the next passage.
void _Einleser::_passageAbschliessen() {
    if (m_passage.isEmpty()) return;
    const QList<_Wort> woerter = std::exchange(m_passage, {});
    const int grenze = std::max(1, m_regeln.zeilenJeTitel);
    for (const _Zeile& z : _umbrechen(woerter)) {
        if (!m_offen || m_offen->zeilen >= grenze) {
            _titelSchliessen();
            m_offen = _OffenerTitel{z.seite, {}, 0};
        }
        QList<UebertitelStimme>& stimmen = m_offen->stimmen;
        // Another voice joins the same title only when titelBeiRollenwechsel is off; otherwise the
        // title was closed at the change of speaker.
        if (!stimmen.isEmpty() && stimmen.last().rolle() == m_rolle) {
            UebertitelStimme::Aenderung a;
            a.zeilen = stimmen.last().zeilen() + QStringList{z.text};
            stimmen.last() = stimmen.last().mit(a);
        } else {
            stimmen << UebertitelStimme(m_rolle, std::nullopt, {z.text});
        }
        ++m_offen->zeilen;
    }
    m_textGesehen = true;
}

// Greedy wrapping with a limit of at least ten characters. At ten, "Ich komme" takes nine and "zu"
// would make twelve, so it starts a new line. A word longer than the limit is not cut but gets its
// own line, and each line carries the page of its first word.
QList<_Einleser::_Zeile> _Einleser::_umbrechen(const QList<_Wort>& woerter) const {
    const qsizetype grenze = std::max(10, m_regeln.zeichenJeZeile);
    QList<_Zeile> r;
    _Zeile z;
    for (const _Wort& w : woerter) {
        if (z.text.isEmpty()) {
            z = _Zeile{w.text, w.seite};
        } else if (z.text.size() + 1 + w.text.size() <= grenze) {
            z.text += u' ' + w.text;
        } else {
            r << z;
            z = _Zeile{w.text, w.seite};
        }
    }
    if (!z.text.isEmpty()) r << z;
    return r;
}

// Does nothing without an open title. The id is drawn here, not on opening, so ids follow the
// order of m_titel.
void _Einleser::_titelSchliessen() {
    if (!m_offen) return;
    const _OffenerTitel t = std::move(*m_offen);
    m_offen.reset();
    if (t.stimmen.isEmpty()) return;
    m_titel << UebertitelTitel(m_neueTitelId(), m_nummer, QString(), t.seite, QString(), t.stimmen);
}

// To be called after the last page. A direction whose bracket never closed is still stored as a
// direction, and the waiting words become the final title.
EinleseErgebnis _Einleser::ergebnis() {
    if (m_regieOffen) {
        const _OffeneRegie r = *m_regieOffen;
        m_regieOffen.reset();
        _regie(utTrim(r.puffer), utTrim(r.gelesen));
    }
    _passageAbschliessen();
    _titelSchliessen();
    EinleseErgebnis e;
    e.titel = m_titel;
    e.rollen = m_rollen;
    e.funde = m_funde.funde();
    e.zweiteSpracheFehlt = false;
    return e;
}

EinleseErgebnis uebertitelEinlesen(const QList<EinleseSeite>& seiten, const QStringList& bekannteRollen,
                                   EinleseSprache erste, const std::function<QString()>& neueTitelId,
                                   EinleseQuelle quelle, const EinleseRegeln& regeln,
                                   std::optional<EinleseSprache> zweite) {
    // A document always goes to the block reader, pasted text only if its lines look like blocks.
    // The lines of all pages are joined for this, so page numbers do not reach that reader, and
    // `zweite` is used only there.
    if (quelle == EinleseQuelle::dokument || quelle == EinleseQuelle::text) {
        QStringList zeilen;
        for (const EinleseSeite& s : seiten) zeilen << s.text.split(lrZeilenumbruch());
        if (quelle == EinleseQuelle::dokument || sehenAusWieBloecke(zeilen))
            return uebertitelAusBloecken(zeilen, erste, neueTitelId, zweite);
    }
    // Needs all pages before the first is read, since names and headers are judged by how often
    // they recur in the whole source.
    const _Vorlauf vorlauf(seiten);
    _Einleser leser(quelle, regeln, bekannteRollen, neueTitelId, vorlauf);
    leser.personenMelden();
    for (const EinleseSeite& s : seiten) leser.seite(s);
    return leser.ergebnis();
}

}  // namespace kulisso
