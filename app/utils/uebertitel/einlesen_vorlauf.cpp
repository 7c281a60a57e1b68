/*
 * Gathers knowledge about the whole input that a single line can't give. The constructor counts
 * lines, line openings, lower-case words and languages over the pages, derives the running headers
 * and the main language from these counts, and then collects names from cast lists near the front.
 * person() matches a name against that cast in steps from strict to loose, and in the loosest one
 * uses the line counts to choose between two spellings. Names are compared by folded keys, so both
 * sides have to go through _schluessel() first.
 */
#include "utils/uebertitel/einlesen.h"

#include "utils/uebertitel/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace kulisso {

namespace {

// The script flavour's \s (PCRE2's own misses NBSP, U+FEFF and the other Unicode spaces)
// and its dot (which stops at every line terminator, not only at LF).
#define VL_WS "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"
#define VL_PUNKT "[^\\n\\r\\x{2028}\\x{2029}]"

// optimize() compiles the pattern right away. The functions below hold their pattern in a local
// static, so that cost arises once, on first use.
QRegularExpression vlMuster(const QString& m, bool ci) {
    QRegularExpression r(m, ci ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    r.optimize();
    return r;
}

// The heading must fill the whole line: "Die Personen:" matches, "Personen im Saal" does not, so
// running text can't open a cast block.
const QRegularExpression& vlPersonenKopf() {
    static const QRegularExpression r = vlMuster(
        QStringLiteral("^(?:die" VL_WS "+)?(?:personen(?:" VL_WS "+der" VL_WS "+handlung)?|personenverzeichnis|rollen|"
                       "mitwirkende|dramatis" VL_WS "+personae|personnages|characters)" VL_WS "*[:.]?\\z"),
        true);
    return r;
}
// The word boundary matters: "Ort: ein Wald" ends a cast block, while the role name "Ortrud" does
// not.
const QRegularExpression& vlPersonenEnde() {
    static const QRegularExpression r =
        vlMuster(QStringLiteral("^(?:ort|zeit|szene|scene|schauplatz|szenerie|inhalt|handlung)\\b"), true);
    return r;
}
// The point is optional but the space is required, so "Fr. Muster" matches and "Frank" does not.
const QRegularExpression& vlAnredeVorn() {
    static const QRegularExpression r =
        vlMuster(QStringLiteral("^(?:hr|herr|fr|frau|frl|mad|mme|mlle|mr|mrs|ms)\\.?" VL_WS), true);
    return r;
}
// Removes the match up to the end of the line, so "Tamino Hr. Muster" leaves "Tamino". Here the
// point is required, unlike in vlAnredeVorn().
const QRegularExpression& vlAnredeHinten() {
    static const QRegularExpression r =
        vlMuster(QStringLiteral(VL_WS "+(?:hr|mad|mme|mlle|frl|mr|mrs)\\." VL_WS VL_PUNKT "*\\z"), true);
    return r;
}
// Needs a space in front, so a voice type is cut only after a name; a line that is just "Alt"
// stays whole.
const QRegularExpression& vlStimmlage() {
    static const QRegularExpression r = vlMuster(
        QStringLiteral(VL_WS "+(?:sopran|mezzosopran|mezzo|alt|tenor|bariton|bass|baß|sprechrolle|stumme" VL_WS
                             "+rolle)[.,]?\\z"),
        true);
    return r;
}
const QRegularExpression& vlEtc() {
    static const QRegularExpression r = vlMuster(QStringLiteral("\\b(?:etc|usw)\\b"), true);
    return r;
}
// Everything from the first match on is description: "Tamino, ein Prinz" and "Tamino ..... Tenor"
// both leave "Tamino". A run of points separates only after a space, which keeps abbreviations
// inside a name intact.
const QRegularExpression& vlNameTrenner() {
    static const QRegularExpression r = vlMuster(
        QStringLiteral(VL_WS "*[,(:;]" VL_WS "*|" VL_WS "+\\.{2,}|" VL_WS "+\\." VL_WS "+\\.|" VL_WS "+u\\." VL_WS
                       "*a\\."),
        false);
    return r;
}
const QRegularExpression& vlPunkteHinten() {
    static const QRegularExpression r = vlMuster(QStringLiteral("[." "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}"
                                                                "\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
                                                                "\\x{205F}\\x{3000}\\x{FEFF}]+\\z"),
                                                 false);
    return r;
}
const QRegularExpression& vlWeiss() {
    static const QRegularExpression r = vlMuster(QStringLiteral(VL_WS "+"), false);
    return r;
}
const QRegularExpression& vlZeilenumbruch() {
    static const QRegularExpression r = vlMuster(QStringLiteral("\\r?\\n"), false);
    return r;
}
const QRegularExpression& vlSchlussZeichen() {
    static const QRegularExpression r = vlMuster(QStringLiteral("[.:]+\\z"), false);
    return r;
}
// Matches lower case only, so the text must be lowered first, as _schluessel() does. vlArtikel()
// has the same precondition; vlEinGross() is the counterpart for names still in their display
// spelling.
const QRegularExpression& vlEin() {
    static const QRegularExpression r = vlMuster(QStringLiteral("^(?:ein|eine)" VL_WS "+"), false);
    return r;
}
const QRegularExpression& vlArtikel() {
    static const QRegularExpression r = vlMuster(QStringLiteral("^(?:der|die|das)" VL_WS "+"), false);
    return r;
}
const QRegularExpression& vlEinGross() {
    static const QRegularExpression r = vlMuster(QStringLiteral("^(?:Ein|Eine|EIN|EINE)" VL_WS "+"), false);
    return r;
}
// \p{Lu} covers capitals beyond A to Z, so "Ältester" passes as a name.
const QRegularExpression& vlGrossAnfang() {
    static const QRegularExpression r = vlMuster(QStringLiteral("^\\p{Lu}"), false);
    return r;
}

// Entries are compared with a key that is lower case and has no article, so new ones must be
// written that way.
const QSet<QString>& vlGruppen() {
    static const QSet<QString> m = [] {
        QSet<QString> r;
        for (const char* w : {"chor", "alle", "beide", "tutti", "ensemble", "männer", "frauen", "knaben", "damen",
                              "geister", "stimme", "stimmen", "volk", "priester", "sklaven", "jäger", "mädchen",
                              "bauern", "landleute", "soli", "zusammen"})
            r.insert(QString::fromUtf8(w));
        return r;
    }();
    return m;
}

// The lines of a page as the scan reads them: trimmed, blank ones dropped, letter-spaced
// runs collapsed.
QStringList vlZeilen(const EinleseSeite& seite) {
    QStringList r;
    for (const QString& z : seite.text.split(vlZeilenumbruch())) {
        const QString t = utTrim(z);
        if (!t.isEmpty()) r << _entsperren(t);
    }
    return r;
}

// A line as a key of the line counts: a final point or colon dropped, trimmed, lower case.
QString vlZeilenSchluessel(const QString& zeile) {
    QString k = zeile;
    k.remove(vlSchlussZeichen());
    return utTrim(k).toLower();
}

// Rounds up for a not negative and b positive: 13 and 4 give 16 / 4 = 4.
int vlAufgerundet(int a, int b) { return (a + b - 1) / b; }

}  // namespace

_Vorlauf::_Vorlauf(const QList<EinleseSeite>& seiten) {
    QHash<QString, int> seitenZahl;  // normal form → pages it stands at the top or bottom of
    std::array<int, 4> sprachZahl{};
    QList<int> sprachReihe;  // languages in order of their first count, for ties

    for (const EinleseSeite& seite : seiten) {
        const QStringList zeilen = vlZeilen(seite);
        // A set, so a text standing at both top and bottom counts its page once. A page of up to
        // six lines is all edge; with ten lines it is indexes 0 to 2 and 7 to 9.
        QSet<QString> rand;
        const qsizetype n = zeilen.size();
        for (qsizetype i = 0; i < n; ++i)
            if (n <= 6 || i < 3 || i >= n - 3) rand.insert(_normiert(zeilen[i]));
        // Lines whose normal form is empty would otherwise add up to a running header of their
        // own.
        rand.remove(QString());
        for (const QString& f : rand) ++seitenZahl[f];

        for (const QString& zeile : zeilen) {
            const QString k = vlZeilenSchluessel(zeile);
            // Longer lines are left out of the counts, so wiederkehr() gives 0 for them.
            if (!k.isEmpty() && k.size() <= 40) ++m_wiederkehr[k];
            if (const auto s = _spracheVon(zeile)) {
                // The old count of 0 marks the first hit, which fixes the language's place in
                // sprachReihe. The array has four slots, so _Sprache values must stay within 0 to
                // 3.
                if (sprachZahl[int(*s)]++ == 0) sprachReihe << int(*s);
            }
            const auto m = _nameVornMitText().match(zeile);
            if (m.hasMatch()) ++m_anfang[m.captured(1).toLower()];
            for (const QString& stueck : zeile.split(u' ', Qt::SkipEmptyParts)) {
                const QString b = _buchstaben(stueck);
                if (b.size() >= 2 && _kleinAnfang(b)) m_kleinWoerter.insert(b);
            }
        }
    }

    // With fewer than four pages a repeated line proves nothing, and no header is recognised.
    // Above that a text must stand at the edge of a quarter of the pages, rounded up, and at least
    // three: 12 pages need 3, 40 pages need 10.
    if (seiten.size() >= 4) {
        const int schwelle = std::max(3, vlAufgerundet(int(seiten.size()), 4));
        for (auto it = seitenZahl.cbegin(); it != seitenZahl.cend(); ++it)
            if (it.value() >= schwelle && it.key().size() <= 60) m_kopfzeilen.insert(it.key());
    }

    if (!sprachReihe.isEmpty()) {
        int best = sprachReihe.first();
        // The strict comparison lets the language counted first win a tie. Without a single hit
        // m_sprache keeps its initial value.
        for (int s : sprachReihe)
            if (sprachZahl[s] > sprachZahl[best]) best = s;
        m_sprache = _Sprache(best);
    }

    _personenSuchen(seiten);
}

void _Vorlauf::_personenSuchen(const QList<EinleseSeite>& seiten) {
    const int n = int(seiten.size());
    // Searches the first fifth of the pages but at least 15, as far as there are that many: 10
    // pages are searched whole, 60 up to page 15, 200 up to page 40.
    const int durchsucht = std::min(n, std::max(15, vlAufgerundet(n, 5)));
    for (int s = 0; s < durchsucht; ++s) {
        const QStringList zeilen = vlZeilen(seiten[s]);
        // j is not moved past a block that was read, so a second heading inside it opens a block
        // of its own. The check against m_personen below keeps names from entering twice.
        for (int j = 0; j < zeilen.size(); ++j) {
            if (!vlPersonenKopf().match(zeilen[j]).hasMatch()) continue;
            QSet<QString> blockZeilen{_normiert(zeilen[j])};
            QStringList blockPersonen;
            // A block covers at most 60 lines after its heading and ends with the page; a list
            // going on overleaf is read there only under a new heading.
            const int ende = std::min<int>(j + 60, int(zeilen.size()) - 1);
            for (int i = j + 1; i <= ende; ++i) {
                const QString& z = zeilen[i];
                if (vlPersonenEnde().match(z).hasMatch() || _Einleser::_nummerAus(z)) break;
                // Entered before the name check, so descriptions between the names count as lines
                // of the cast list too. The line that ends the block does not.
                blockZeilen.insert(_normiert(z));
                const auto p = _personAus(z);
                if (p && std::none_of(blockPersonen.begin(), blockPersonen.end(),
                                      [&](const QString& x) { return x.toLower() == p->toLower(); }))
                    blockPersonen << *p;
            }
            // With fewer than three names the heading is not believed, and neither names nor lines
            // of the block are kept.
            if (blockPersonen.size() < 3) continue;
            for (const QString& p : blockPersonen) {
                if (std::any_of(m_personen.begin(), m_personen.end(),
                                [&](const QString& x) { return x.toLower() == p.toLower(); }))
                    continue;
                // Both lists grow together: index i means the same person in each, and person()
                // relies on that.
                m_personen << p;
                m_personenSchluessel << _ohneArtikel(_schluessel(p));
            }
            m_personenZeilen.unite(blockZeilen);
        }
    }
}

// Cuts a cast line down to the name and rejects what doesn't look like one. "Königin der Nacht
// Sopran ....." is split before the points, loses " Sopran", and leaves "Königin der Nacht" with
// three words and a capital at the start.
std::optional<QString> _Vorlauf::_personAus(const QString& zeile) {
    const QString z = utTrim(zeile);
    if (z.size() > 90) return std::nullopt;
    if (vlAnredeVorn().match(z).hasMatch()) return std::nullopt;
    if (z.contains(u',') && vlEtc().match(z).hasMatch()) return std::nullopt;
    // A line that opens with a separator, such as "(stumm)", gives an empty name here and is
    // rejected by the letter count below.
    QString name = utTrim(z.split(vlNameTrenner()).first());
    name.remove(vlAnredeHinten());
    name.remove(vlStimmlage());
    name.remove(vlPunkteHinten());
    name = utTrim(name);
    // Runs a second time because trailing points can hide the voice type: "Tamino Tenor.." doesn't
    // match at first, becomes "Tamino Tenor" once the points are gone, and only now "Tamino".
    name.remove(vlStimmlage());
    name = utTrim(name);
    if (name.split(vlWeiss(), Qt::SkipEmptyParts).size() > 4) return std::nullopt;
    if (_buchstaben(name).size() < 3) return std::nullopt;
    if (!vlGrossAnfang().match(name).hasMatch()) return std::nullopt;
    return name;
}

// Lowering comes before vlEin(), which knows lower case only: "Ein  Priester" becomes "ein
// priester" and then "priester". "der", "die" and "das" stay in; _ohneArtikel() takes them off.
QString _Vorlauf::_schluessel(const QString& name) {
    QString k = name.toLower();
    k.replace(vlWeiss(), QStringLiteral(" "));
    k = utTrim(k);
    k.remove(vlEin());
    return k;
}

QString _Vorlauf::_ohneArtikel(const QString& schluessel) {
    QString k = schluessel;
    k.remove(vlArtikel());
    return k;
}

QString _Vorlauf::_anzeige(const QString& person) {
    QString r = person;
    r.remove(vlEinGross());
    // True only for names without any lower-case letter; mixed spellings from the cast list are
    // shown as they stand there.
    if (r == r.toUpper()) return rollennameSchoen(r);
    return r;
}

// Edit distance (insert, delete, replace, each costing 1) that keeps two rows of the table instead
// of all. "tamino" and "tamina" give 1.
int _Vorlauf::_abstand(const QString& a, const QString& b) {
    std::vector<int> vorher(size_t(b.size()) + 1);
    std::vector<int> jetzt(size_t(b.size()) + 1);
    for (size_t j = 0; j < vorher.size(); ++j) vorher[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        jetzt[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int ersetzen = vorher[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            jetzt[size_t(j)] = std::min({vorher[size_t(j)] + 1, jetzt[size_t(j - 1)] + 1, ersetzen});
        }
        std::swap(vorher, jetzt);
    }
    // The swap after each row leaves the finished one in vorher. For an empty a the loop doesn't
    // run, and the start row gives the length of b.
    return vorher[size_t(b.size())];
}

// The keys were stored without final point or colon, so the name must come without them: a line
// "TAMINO:" is counted under "tamino".
int _Vorlauf::wiederkehr(const QString& name) const { return m_wiederkehr.value(utTrim(name).toLower(), 0); }

int _Vorlauf::anfang(const QString& name) const { return m_anfang.value(utTrim(name).toLower(), 0); }

// Tries groups, the exact name, one word of a longer name and last a similar spelling. The order
// matters, since a looser step could otherwise take a name that a stricter one settles.
std::optional<QString> _Vorlauf::person(const QString& name) const {
    const QString key = _schluessel(name);
    if (key.isEmpty()) return std::nullopt;
    const QString bare = _ohneArtikel(key);

    // Groups need no entry in the cast: "Chor der Priester" is accepted by its opening alone.
    if (vlGruppen().contains(bare) || bare.startsWith(QLatin1String("chor ")) || bare.endsWith(QLatin1String(" chor")))
        return rollennameSchoen(name);

    for (int i = 0; i < m_personen.size(); ++i)
        if (_schluessel(m_personen[i]) == key || m_personenSchluessel[i] == bare) return _anzeige(m_personen[i]);

    // "Königin" finds "Königin der Nacht" if no other person has that word. "Dame" with both
    // "Erste Dame" and "Zweite Dame" in the cast has two hits and stays undecided here.
    if (!bare.contains(u' ') && bare.size() >= 4) {
        int treffer = -1;
        int zahl = 0;
        for (int i = 0; i < m_personen.size(); ++i) {
            if (m_personenSchluessel[i].split(u' ', Qt::SkipEmptyParts).contains(bare)) {
                treffer = i;
                ++zahl;
            }
        }
        if (zahl == 1) return _anzeige(m_personen[treffer]);
    }

    // Longer names may differ more: two edits from eight letters on, one from five, none below,
    // where a single letter easily makes another name. "Papagno" has seven letters and is one edit
    // from "papageno", so it matches.
    int erlaubt = 0;
    if (bare.size() >= 8) erlaubt = 2;
    else if (bare.size() >= 5) erlaubt = 1;
    else return std::nullopt;
    for (int i = 0; i < m_personen.size(); ++i) {
        const QString& pb = m_personenSchluessel[i];
        // The distance is at least the difference in length, so this skips entries that can't
        // match without filling the table.
        if (std::abs(int(pb.size()) - int(bare.size())) > erlaubt) continue;
        if (_abstand(pb, bare) > erlaubt) continue;
        const QString& p = m_personen[i];
        const QString anzeige = _anzeige(p);
        // The cast's spelling is used if it turns up in the counts, as a line or a line opening.
        // Otherwise the spelling passed in is kept. The first entry within the tolerance decides,
        // in cast order.
        if (wiederkehr(p) + anfang(p) + wiederkehr(anzeige) + anfang(anzeige) > 0) return anzeige;
        return rollennameSchoen(name);
    }
    return std::nullopt;
}

}  // namespace kulisso
