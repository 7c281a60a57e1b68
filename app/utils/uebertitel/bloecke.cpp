/*
 * Turns lines that are already grouped by blank lines into titles with a number, a position and
 * voices, and on request divides the voices between two languages. The check and the reading both
 * choose the separator with _trennerFuer and cut with _bloecke, so they judge the same blocks.
 * Reading takes a block apart from its head: number lines, document headers, position, blank
 * marker, then voices. The language pass runs afterwards over the finished titles, using signed
 * hints per line in which a positive value leans towards the second language and a negative one
 * towards the first. Finds are gathered in one counter that both passes share.
 */
#include "utils/uebertitel/bloecke.h"

#include "utils/uebertitel/einlesen.h"
#include "models/uebertitel_farbe.h"
#include "utils/uebertitel/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace kulisso {

namespace {

// White space as the script flavour reads \s (PCRE2's own misses NBSP and U+FEFF).
#define BL_WS "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"
// Has to exclude exactly the characters BL_WS lists, so the two classes must be changed together.
#define BL_NWS "[^\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"

// optimize() compiles the pattern at once instead of during matching; the callers keep the result
// in a function static, so this is paid once per pattern.
QRegularExpression blMuster(const QString& m, bool ci) {
    QRegularExpression r(m, ci ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    r.optimize();
    return r;
}

// Group 1 is the name, group 2 the text after the colon. Case counts here: "ANNA: Komm" matches
// and "Anna: Komm" does not. Without the digit prefix a name has 3 to 32 characters; with it, "1.
// DAME" is captured whole.
const QRegularExpression& blRolleVorn() {
    static const QRegularExpression r = blMuster(
        QStringLiteral("^((?:\\d\\." BL_WS "*)?[A-ZÄÖÜ][A-ZÄÖÜß'\\x{2019}.\\- ]{1,30}[A-ZÄÖÜß.]):" BL_WS "*(.*)\\z"),
        false);
    return r;
}
// The marker must fill the whole line, so a sung line that merely contains "schwarz" is no blank
// title. The closing dot belongs after the bracket: "(Black out)." matches, "(Black out.)" does
// not.
const QRegularExpression& blSchwarz() {
    static const QRegularExpression r = blMuster(
        QStringLiteral("^[(\\[]?" BL_WS "*(?:black|black" BL_WS "*out|blackout|schwarz|leer|leertitel|blank|dunkel|"
                       "fade" BL_WS "*out)" BL_WS "*[)\\]]?[.!]?\\z"),
        true);
    return r;
}
const QRegularExpression& blDokumentTitel() {
    static const QRegularExpression r =
        blMuster(QStringLiteral("^(?:übertitel|übertitelung|surtitles?|supertitles?|untertitel)\\b"), true);
    return r;
}
// Group 1 is the position without the "Takt" prefix and the closing mark: "Takt 12a/3." gives
// "12a/3".
const QRegularExpression& blStellenZeile() {
    static const QRegularExpression r = blMuster(
        QStringLiteral("^(?:(?:Takt|T\\.)" BL_WS "*)?(\\d{1,5}[a-z]?(?:[.,/]\\d{1,3}[a-z]?)?)[.:)]?\\z"), true);
    return r;
}
const QRegularExpression& blStern() {
    static const QRegularExpression r = blMuster(QStringLiteral("^\\*+" BL_WS "*(" BL_NWS ".*)\\z"), false);
    return r;
}

bool blIstStelle(const QString& zeile) { return blStellenZeile().match(_rein(zeile)).hasMatch(); }
bool blIstSchwarz(const QString& zeile) { return blSchwarz().match(_rein(zeile)).hasMatch(); }

// Decides whether a block has a typical opening or marker; _anteil counts these blocks to judge a
// whole document.
bool blBlockArtig(const QStringList& block) {
    return _mitStelleOderSchwarz(block) || (!block.isEmpty() && blStern().match(_rein(block.first())).hasMatch());
}

QList<int> blHinweise(const QStringList& zeilen, EinleseSprache erste, EinleseSprache zweite) {
    QList<int> r;
    for (const QString& z : zeilen) r << sprachHinweis(z, erste, zweite);
    return r;
}

UebertitelTitel blMitStimmen(const UebertitelTitel& t, const QList<UebertitelStimme>& stimmen) {
    UebertitelTitel::Aenderung a;
    a.stimmen = stimmen;
    return t.mit(a);
}

}  // namespace

// Meant for tests and labels. Blocks and voices store the trimmed line itself, so whatever
// ohneFarbe removes is still there in the title text.
QString _rein(const QString& zeile) { return utTrim(ohneFarbe(zeile)); }

// A position counts only in the first line, a blank marker in any line; a bare number further down
// is text.
bool _mitStelleOderSchwarz(const QStringList& block) {
    if (block.isEmpty()) return false;
    if (blIstStelle(block.first())) return true;
    return std::any_of(block.begin(), block.end(), [](const QString& z) { return blIstSchwarz(z); });
}

// Blank lines are counted until the next text line, and fewer than `trenner` of them join the
// lines around them. For a, blank, b, blank, blank, c a separator of 2 gives [a, b] and [c], while
// 1 gives three blocks. No block in the result is empty, which lets callers use first() without a
// check.
QList<QStringList> _bloecke(const QStringList& zeilen, int trenner) {
    QList<QStringList> r;
    QStringList block;
    int leer = 0;
    for (const QString& z : zeilen) {
        if (_rein(z).isEmpty()) {
            ++leer;
            continue;
        }
        if (leer >= trenner && !block.isEmpty()) {
            r << block;
            block.clear();
        }
        block << utTrim(z);
        leer = 0;
    }
    if (!block.isEmpty()) r << block;
    return r;
}

double _anteil(const QList<QStringList>& bloecke) {
    if (bloecke.isEmpty()) return 0;
    const auto n = std::count_if(bloecke.begin(), bloecke.end(), blBlockArtig);
    return double(n) / double(bloecke.size());
}

// Chooses 2 only if the double gaps yield at least three blocks, a different cut and a clearly
// better share. Ten titles that start with a bar number and have one blank line inside give 20
// blocks at 0.5 with single gaps but 10 blocks at 1.0 with double gaps, so the result is 2.
int _trennerFuer(const QStringList& zeilen) {
    const auto eins = _bloecke(zeilen, 1);
    const auto zwei = _bloecke(zeilen, 2);
    if (zwei.size() < 3 || zwei.size() == eins.size()) return 1;
    const double a2 = _anteil(zwei);
    return a2 >= 0.8 && a2 > _anteil(eins) ? 2 : 1;
}

bool sehenAusWieBloecke(const QStringList& zeilen) {
    const auto b = _bloecke(zeilen, _trennerFuer(zeilen));
    return b.size() >= 3 && _anteil(b) >= 0.5;
}

// Calls neueTitelId once per title, in document order. `erste` matters only when a different
// second language is given.
EinleseErgebnis uebertitelAusBloecken(const QStringList& zeilen, EinleseSprache erste,
                                      const std::function<QString()>& neueTitelId,
                                      std::optional<EinleseSprache> zweite) {
    const auto bloecke = _bloecke(zeilen, _trennerFuer(zeilen));
    // Stays -1 when no block starts with a position; the test for headers before the first
    // position then never holds.
    int ersteStelle = -1;
    for (int i = 0; i < bloecke.size() && ersteStelle < 0; ++i)
        if (blIstStelle(bloecke[i].first())) ersteStelle = i;

    // Kept across blocks: a number heading applies to the titles after it until another replaces
    // it, whereas position and role start empty in each block.
    QString nummer;
    QStringList rollen;
    QList<UebertitelTitel> titel;
    _FundZaehler z;

    for (int i = 0; i < bloecke.size(); ++i) {
        QStringList block = bloecke[i];
        // a. Number lines at the head of the block.
        while (!block.isEmpty()) {
            // An unstarred heading must stand alone, or the first line of a longer title could be
            // taken for one. After a starred line is removed, the rest is tested again: "* Nr. 1"
            // followed by a lone "Finale" leaves "Finale" as the number.
            const QString rein = _rein(block.first());
            QString label;
            const auto stern = blStern().match(rein);
            if (stern.hasMatch()) {
                label = utTrim(stern.captured(1));
            } else if (block.size() == 1 && !blIstStelle(rein)) {
                const auto n = _Einleser::_nummerAus(rein);
                if (!n) break;
                label = *n;
            } else {
                break;
            }
            // A starred document title before the first title is a header and must not become the
            // number of the titles that follow.
            if (titel.isEmpty() && blDokumentTitel().match(label).hasMatch()) {
                z.zaehlen(FundArt::kopfzeile, block.first());
            } else {
                z.zaehlen(FundArt::nummer, block.first(), label);
                nummer = label;
            }
            block.removeFirst();
        }
        if (block.isEmpty()) continue;
        // c. Headers before the first title.
        if (titel.isEmpty() && block.size() <= 2 && !blIstStelle(block.first()) &&
            std::none_of(block.begin(), block.end(), blIstSchwarz)) {
            // Short blocks ahead of the first position are headers. Elsewhere before the first
            // title, just a single line naming the document is one, so documents without any
            // positions keep their opening text.
            if (i < ersteStelle || (block.size() == 1 && blDokumentTitel().match(_rein(block.first())).hasMatch())) {
                z.zaehlen(FundArt::kopfzeile, block.join(QStringLiteral(" / ")));
                continue;
            }
        }
        // d. Position.
        QString stelle;
        const auto st = blStellenZeile().match(_rein(block.first()));
        if (st.hasMatch()) {
            stelle = st.captured(1);
            z.zaehlen(FundArt::stelle, block.first(), stelle);
            block.removeFirst();
        }
        // e. Blank title.
        if (block.isEmpty() || (block.size() == 1 && blIstSchwarz(block.first()))) {
            // A position with nothing after it is also a blank title, but only a written marker is
            // counted as a find. A marker standing among other lines stays voice text.
            if (!block.isEmpty()) z.zaehlen(FundArt::leer, block.first());
            titel << UebertitelTitel(neueTitelId(), nummer, stelle, 0, QString(), {});
            continue;
        }
        // f. Voices.
        QList<UebertitelStimme> stimmen;
        // Empty until the first role line, so text before it forms a voice without a role.
        QString rolle;
        QStringList gesammelt;
        // Closes the running voice before the role changes. A role with no text yields no voice,
        // though its name still enters the role list.
        const auto abschliessen = [&] {
            if (gesammelt.isEmpty()) return;
            stimmen << UebertitelStimme(rolle, std::nullopt, gesammelt);
            gesammelt.clear();
        };
        for (const QString& zeile : block) {
            const auto m = blRolleVorn().match(_rein(zeile));
            // The match ran on the cleaned line, but the text is cut from the raw one at its first
            // colon. That fits only if the raw line starts with the name, which itself has no
            // colon; otherwise the line remains text.
            if (m.hasMatch() && zeile.startsWith(m.captured(1))) {
                abschliessen();
                rolle = rollennameSchoen(m.captured(1));
                if (rolle.endsWith(u'.')) rolle.chop(1);
                const QString& r = rolle;
                if (std::none_of(rollen.begin(), rollen.end(),
                                 [&](const QString& x) { return x.toLower() == r.toLower(); }))
                    rollen << rolle;
                z.zaehlen(FundArt::rolle, zeile, rolle);
                const QString rest = utTrim(zeile.mid(zeile.indexOf(u':') + 1));
                if (!rest.isEmpty()) gesammelt << rest;
            } else {
                gesammelt << zeile;
            }
        }
        abschliessen();
        titel << UebertitelTitel(neueTitelId(), nummer, stelle, 0, QString(), stimmen);
    }

    EinleseErgebnis e;
    // The lambda sets the flag when too little of the second language is found; the titles then
    // come back undivided.
    if (zweite && *zweite != erste)
        titel = _zweiteSprache(titel, erste, *zweite, z, [&e] { e.zweiteSpracheFehlt = true; });
    e.titel = titel;
    e.rollen = rollen;
    e.funde = z.funde();
    return e;
}

// Works in three steps: hint every line, decide whether the second language is present at all,
// then decide whether translations stand inside the titles or in blocks of their own. `hinweise`
// runs parallel to `titel`, its voices and their lines, so indices are interchangeable.
QList<UebertitelTitel> _zweiteSprache(const QList<UebertitelTitel>& titel, EinleseSprache erste,
                                      EinleseSprache zweite, _FundZaehler& zaehler,
                                      const std::function<void()>& fehlt) {
    QList<QList<QList<int>>> hinweise;  // title → voice → line
    int p = 0;
    int q = 0;
    for (const UebertitelTitel& t : titel) {
        QList<QList<int>> je;
        for (const UebertitelStimme& st : t.stimmen()) {
            je << blHinweise(st.zeilen(), erste, zweite);
            for (int h : je.last()) {
                if (h > 0) ++p;
                if (h < 0) ++q;
            }
        }
        hinweise << je;
    }
    // Needs two second-language lines and a fifth of all lines that carry a hint. With p = 3, q =
    // 12 passes (15 < 15 is false) and q = 13 does not.
    if (p < 2 || 5 * p < p + q) {
        fehlt();
        return titel;
    }
    const auto hat = [&](int i, auto pred) {
        for (const auto& v : hinweise[i])
            for (int h : v)
                if (pred(h)) return true;
        return false;
    };
    const auto positiv = [](int h) { return h > 0; };
    const auto negativ = [](int h) { return h < 0; };
    // True for a title that looks like a mere translation: it has text, no position, no line
    // leaning to the first language and at least one leaning to the second.
    const auto ohneErste = [&](int i) {
        const auto& s = titel[i].stimmen();
        return std::any_of(s.begin(), s.end(), [](const UebertitelStimme& v) { return !v.leer(); }) &&
               titel[i].stelle().isEmpty() && !hat(i, negativ) && hat(i, positiv);
    };
    int gemischt = 0;
    int nurZweite = 0;
    for (int i = 0; i < titel.size(); ++i) {
        if (hat(i, negativ) && hat(i, positiv)) ++gemischt;
        if (ohneErste(i)) ++nurZweite;
    }
    // A tie, including none of either kind, counts as translations inside the titles.
    const bool getrennt = gemischt < nurZweite;

    QList<UebertitelTitel> neu;
    for (int i = 0; i < titel.size(); ++i) {
        const UebertitelTitel& t = titel[i];
        if (t.leer()) {
            neu << t;
            continue;
        }
        // The translation joins the title before it and its own title disappears. A blank title in
        // between prevents this, and if a voice finds no place the title is divided on its own
        // below.
        if (getrennt && ohneErste(i) && !neu.isEmpty() && !neu.last().leer()) {
            if (auto r = _anhaengen(neu.last(), t.stimmen())) {
                neu.last() = *r;
                continue;
            }
        }
        // Without this, a title purely in the first language could be cut: hints -2 and 0 tie in
        // _teilen, which would then split after the first line.
        if (getrennt && !hat(i, positiv)) neu << t;
        else neu << _titelTeilen(t, hinweise[i], zaehler);
    }
    for (const UebertitelTitel& t : neu) {
        for (const UebertitelStimme& st : t.stimmen()) {
            if (st.zeilen2().isEmpty()) continue;
            zaehler.zaehlen(FundArt::zweiteSprache, st.zeilen().join(QStringLiteral(" / ")),
                            st.zeilen2().join(QStringLiteral(" / ")));
            // One find per title, shown by its first voice with second-language lines.
            break;
        }
    }
    return neu;
}

// All or nothing: changes go into a copy, and a single voice without a place gives nullopt and
// leaves `titel` as it was.
std::optional<UebertitelTitel> _anhaengen(const UebertitelTitel& titel, const QList<UebertitelStimme>& stimmen) {
    QList<UebertitelStimme> v = titel.stimmen();
    QList<bool> benutzt(v.size(), false);
    for (const UebertitelStimme& ue : stimmen) {
        int wahl = -1;
        if (!utTrim(ue.rolle()).isEmpty()) {
            for (int i = 0; i < v.size() && wahl < 0; ++i)
                if (v[i].rolle().toLower() == ue.rolle().toLower() && v[i].zeilen2().isEmpty()) wahl = i;
        }
        // The fallback takes the first free voice, provided one side has no role. Two differently
        // named roles are therefore never joined.
        if (wahl < 0 || benutzt[wahl]) {
            wahl = -1;
            for (int i = 0; i < v.size() && wahl < 0; ++i)
                if (!benutzt[i] && v[i].zeilen2().isEmpty() &&
                    (utTrim(ue.rolle()).isEmpty() || utTrim(v[i].rolle()).isEmpty()))
                    wahl = i;
        }
        if (wahl < 0) return std::nullopt;
        benutzt[wahl] = true;
        v[wahl] = UebertitelStimme(v[wahl].rolle(), v[wahl].farbe(), v[wahl].zeilen(), ue.zeilen());
    }
    return blMitStimmen(titel, v);
}

// Handles two layouts: the same role appearing twice, once per language, or both languages inside
// one voice. `hinweise` must follow the voices of `titel` by index.
UebertitelTitel _titelTeilen(const UebertitelTitel& titel, const QList<QList<int>>& hinweise,
                             _FundZaehler& zaehler) {
    const auto& s = titel.stimmen();
    QList<int> partner(s.size(), -1);  // first member → second member
    QList<bool> inPaar(s.size(), false);
    QList<bool> zweitesGlied(s.size(), false);
    for (int v = 0; v < s.size(); ++v) {
        if (utTrim(s[v].rolle()).isEmpty()) continue;
        // Joins a voice to the earliest unpaired one of the same role. Anna, Graf, Anna, Graf
        // gives the pairs 0-2 and 1-3; a third Anna would stay single.
        for (int f = 0; f < v; ++f) {
            if (inPaar[f] || s[f].rolle().toLower() != s[v].rolle().toLower()) continue;
            partner[f] = v;
            inPaar[f] = inPaar[v] = true;
            zweitesGlied[v] = true;
            break;
        }
    }
    bool gepaart = std::count(zweitesGlied.begin(), zweitesGlied.end(), true) > 0;
    bool einPositiver = false;
    for (int v = 0; v < s.size() && gepaart; ++v) {
        if (!zweitesGlied[v]) continue;
        // One first-language line in any second member drops all pairs, since the role then simply
        // speaks twice. At least one second-language line is needed as well.
        for (int h : hinweise.value(v)) {
            if (h < 0) gepaart = false;
            if (h > 0) einPositiver = true;
        }
    }
    gepaart = gepaart && einPositiver;

    bool markiert = false;
    QList<UebertitelStimme> neu;
    for (int v = 0; v < s.size(); ++v) {
        // These lines have already gone into the first member's second language.
        if (gepaart && zweitesGlied[v]) continue;
        if (gepaart && partner[v] >= 0) {
            neu << UebertitelStimme(s[v].rolle(), s[v].farbe(), s[v].zeilen(), s[partner[v]].zeilen());
            continue;
        }
        const _Teilung t = _teilen(s[v].zeilen(), hinweise.value(v));
        if (!t.klar) markiert = true;
        neu << UebertitelStimme(s[v].rolle(), s[v].farbe(), t.erste, t.zweite);
    }
    if (markiert) {
        QStringList alle;
        for (const UebertitelStimme& st : s) alle << st.zeilen();
        zaehler.zaehlen(FundArt::sprachgrenze, alle.join(QStringLiteral(" / ")));
    }
    return blMitStimmen(titel, neu);
}

// Tries each cut k, with lines before it as first language, and scores the hints after it minus
// those before it. Hints -2, -1, 3 score 4, 6 and 0, so the cut falls after line two. k starts at
// 1, so a voice with lines keeps at least one in the first language; k = n means no translation.
_Teilung _teilen(const QStringList& zeilen, const QList<int>& hinweise) {
    const int n = int(zeilen.size());
    if (n == 0) return _Teilung{};
    int summe = 0;
    for (int i = 0; i < n; ++i) summe += hinweise.value(i);
    QList<int> besten;
    int best = 0;
    int davor = 0;
    for (int k = 1; k <= n; ++k) {
        davor += hinweise.value(k - 1);
        const int wert = summe - 2 * davor;
        // The first score is taken unconditionally because it may be negative while `best` starts
        // at 0.
        if (besten.isEmpty() || wert > best) {
            best = wert;
            besten = {k};
        } else if (wert == best) {
            besten << k;
        }
    }
    // Among equal scores the cut nearest the middle wins, the earlier one if two are equally near.
    int k = besten.first();
    for (int c : besten)
        if (std::abs(2 * c - n) < std::abs(2 * k - n)) k = c;
    bool klar = besten.size() == 1;
    // A tie still counts as clear at the exact middle with evidence on both sides: -2, 0, 0, 2
    // ties at 1, 2 and 3 and is clearly cut at 2.
    if (!klar && 2 * k == n) {
        bool vorNeg = false;
        bool nachPos = false;
        for (int i = 0; i < n; ++i) {
            if (i < k && hinweise.value(i) < 0) vorNeg = true;
            if (i >= k && hinweise.value(i) > 0) nachPos = true;
        }
        klar = vorNeg && nachPos;
    }
    return _Teilung{zeilen.mid(0, k), zeilen.mid(k), klar};
}

}  // namespace kulisso
