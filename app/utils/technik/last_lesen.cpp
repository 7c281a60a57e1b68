// Loads and load limits read from the free texts of the scenery list and the bars.
//
// A text is read as a list of terms: a figure with its unit ("250 kg", "2 t", "80"), a
// product ("2 x 25 kg", "3 × 0,5 t", "2 Stück à 25 kg") or a range ("10-20 kg",
// "1 bis 1,5 t"). A load is the sum of its terms, each range at its upper figure; a
// limit is its smallest term, each range at its lower figure. Figures are read as the
// program reads every number (`zahlLesen`). A figure that German and English read
// differently ("1.500", "12,500") is read in the language the text was written in: a
// load in the one kept with the piece, a limit in the one it is typed in; a load kept
// without its language cannot be read, so no one who opens the production sees it
// lighter than its writer meant.
//
// A figure with an exponent ("1e3", "1,2e3") is read with it; one with an exponent
// written some other way ("10^3", "10³"), a figure in another notation ("0x3E8") and
// one grouped by an underscore ("1_000") cannot be read: none of them may become a
// lighter figure of its own ("1e3 kg" once read as 1 × 3 kg, "1_000 kg" as 1 kg). A
// load text with a part that reads as no load ("7 Teile", "schwer", "1.2.3 kg"), and one
// longer than `kLastTextGrenze`, cannot be read as a whole: the bar's state then says
// its load is unknown. Figures with a unit that is no weight ("5 m Kette") are not loads
// and are passed over.

#include "utils/technik/buehnenbild.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "utils/licht/zugplan.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kulisso {

namespace {

enum class LlArt { zahl, wort, strich, sonst };

struct LlToken {
    LlArt art = LlArt::sonst;
    QString wort;
    // A figure's value; a figure that cannot be read has none.
    std::optional<double> wert;
};

bool llZiffer(QChar c) { return c >= u'0' && c <= u'9'; }
// What may group thousands inside a figure: blanks ("1 250") and apostrophes ("1'250").
bool llGruppenZeichen(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009) || c == u'\'' ||
           c == QChar(0x2019);
}
// A raised digit or sign: an exponent written as a superscript ("10³").
bool llHochgestellt(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x00B9 || u == 0x00B2 || u == 0x00B3 || (u >= 0x2070 && u <= 0x207B);
}
// Exactly three digits from `ab` on, and no digit after them.
bool llDreiZiffern(const QString& t, qsizetype ab) {
    for (qsizetype k = ab; k < ab + 3; ++k)
        if (k >= t.size() || !llZiffer(t[k])) return false;
    return ab + 3 >= t.size() || !llZiffer(t[ab + 3]);
}

// How a load text is read: the language its figures are written in, or none when it is
// not known (then a figure the two languages read differently cannot be read).
struct LlSprache {
    bool bekannt = false;
    bool englisch = false;
};

LlSprache llSpracheAus(const QString& code) {
    if (code == u"de") return {true, false};
    if (code == u"en") return {true, true};
    return {};
}

// The value of the digits and separators of one figure ("1.250,5", "1,5", "1.500") with
// its exponent ("" or "e-3").
std::optional<double> llZahl(const QString& roh, const QString& exponent, LlSprache sprache) {
    if (!sprache.bekannt && zahlMehrdeutig(roh)) return std::nullopt;
    return zahlLesen(QString(roh + exponent), sprache.englisch);
}

QList<LlToken> llZerlegen(const QString& text, LlSprache sprache) {
    QString t = text.toLower();
    QList<LlToken> r;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = t[i];
        if (llZiffer(c)) {
            const qsizetype anfang = i;
            QString roh;
            bool raumGruppen = false, getrennt = false;
            while (i < n) {
                if (llZiffer(t[i])) {
                    roh += t[i++];
                } else if ((t[i] == u'.' || t[i] == u',') && i + 1 < n && llZiffer(t[i + 1])) {
                    getrennt = true;
                    roh += t[i++];
                } else if (llGruppenZeichen(t[i]) && !getrennt && (raumGruppen || roh.size() <= 3) &&
                           llDreiZiffern(t, i + 1)) {
                    // "1 250", "1'250": thousands grouped by a blank or an apostrophe make one figure.
                    raumGruppen = true;
                    ++i;
                } else {
                    break;
                }
            }
            // "1e3", "2,5e-2": the exponent belongs to the figure.
            QString exponent;
            if (i + 1 < n && t[i] == u'e') {
                qsizetype j = i + 1;
                QString vorzeichen;
                if (t[j] == u'+' || t[j] == u'-' || t[j] == QChar(0x2212)) {
                    vorzeichen = t[j] == u'+' ? QString() : QStringLiteral("-");
                    ++j;
                }
                if (j < n && llZiffer(t[j])) {
                    exponent = QStringLiteral("e") + vorzeichen;
                    while (j < n && llZiffer(t[j])) exponent += t[j++];
                    i = j;
                }
            }
            std::optional<double> wert = llZahl(roh, exponent, sprache);
            // "10^3", "10³": an exponent this reader does not take; read apart, it would
            // make the figure lighter.
            qsizetype j = i;
            while (j < n && t[j].isSpace()) ++j;
            if ((j < n && t[j] == u'^') || (i < n && llHochgestellt(t[i]))) wert.reset();
            // "1_000": digits grouped by an underscore; "0x3E8": a figure in hexadecimal.
            // Read apart, each gives a figure far lighter than the one it writes.
            if ((i < n && t[i] == u'_') || (anfang > 0 && t[anfang - 1] == u'_')) wert.reset();
            if (roh == u"0" && exponent.isEmpty() && i + 1 < n && t[i] == u'x' &&
                (llZiffer(t[i + 1]) || (t[i + 1] >= u'a' && t[i + 1] <= u'f')))
                wert.reset();
            r << LlToken{LlArt::zahl, {}, wert};
            continue;
        }
        if (c.isLetter()) {
            QString w;
            while (i < n && t[i].isLetter()) w += t[i++];
            if (w == u"bis") r << LlToken{LlArt::strich, w, {}};
            else r << LlToken{LlArt::wort, w, {}};
            continue;
        }
        if (c == u'\u00D7' || c == u'*') {
            r << LlToken{LlArt::wort, QStringLiteral("x"), {}};
        } else if (c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u'\u2012' || c == u'\u2212') {
            r << LlToken{LlArt::strich, QString(c), {}};
        } else if (!c.isSpace()) {
            r << LlToken{LlArt::sonst, QString(c), {}};
        }
        ++i;
    }
    return r;
}

// The kilograms of one unit of a weight unit; none for any other word.
std::optional<double> llGewicht(const QString& w) {
    static const QHash<QString, double> einheiten = {
        {QStringLiteral("kg"), 1},        {QStringLiteral("kilo"), 1},      {QStringLiteral("kilos"), 1},
        {QStringLiteral("kilogramm"), 1}, {QStringLiteral("kilogram"), 1},  {QStringLiteral("kilograms"), 1},
        {QStringLiteral("g"), 0.001},     {QStringLiteral("gr"), 0.001},    {QStringLiteral("gramm"), 0.001},
        {QStringLiteral("gram"), 0.001},  {QStringLiteral("grams"), 0.001}, {QStringLiteral("t"), 1000},
        {QStringLiteral("to"), 1000},     {QStringLiteral("ton"), 1000},    {QStringLiteral("tons"), 1000},
        {QStringLiteral("tonne"), 1000},  {QStringLiteral("tonnen"), 1000}, {QStringLiteral("tonnes"), 1000},
        {QStringLiteral("lb"), 0.45359237}, {QStringLiteral("lbs"), 0.45359237},
    };
    const auto it = einheiten.constFind(w);
    return it == einheiten.constEnd() ? std::nullopt : std::optional(*it);
}

// Units of what is no weight: lengths, areas, volumes, power, time, shares.
bool llFremdeEinheit(const QString& w) {
    static const QStringList fremd = {"m", "cm", "mm", "km", "qm", "l", "ltr", "liter", "v", "w", "kw", "a",
                                      "h", "min", "s", "sek", "sec", "grad", "m²"};
    return fremd.contains(w);
}

bool llMalWort(const QString& w) {
    return w == u"x" || w == u"\u00E0" || w == u"\u00E1" || w == u"a" || w == u"je" || w == u"mal" || w == u"times";
}

enum class LlEinheit { keine, gewicht, fremd, wort };

struct LlFaktor {
    double klein = 0, gross = 0;
    LlEinheit einheit = LlEinheit::keine;
    double kg = 1;  // per unit, for a weight
};

struct LlTerm {
    double klein = 0, gross = 0;
    bool gewicht = false;  // it carries a weight unit
};

struct LlErgebnis {
    QList<LlTerm> terme;
    bool unlesbar = false;
};

LlErgebnis llLesen(const QString& text, LlSprache sprache) {
    LlErgebnis e;
    if (text.size() > kLastTextGrenze) {
        e.unlesbar = true;
        return e;
    }
    const QList<LlToken> tk = llZerlegen(text, sprache);
    const qsizetype n = tk.size();
    const auto zahlBei = [&](qsizetype i) { return i < n && tk[i].art == LlArt::zahl; };
    const auto wortBei = [&](qsizetype i) { return i < n && tk[i].art == LlArt::wort; };
    // "-", "–", "bis", and "to" before a figure (after one it is the tonne: "1,5 to").
    const auto strichBei = [&](qsizetype i) {
        return i < n && (tk[i].art == LlArt::strich || (tk[i].art == LlArt::wort && tk[i].wort == u"to")) && zahlBei(i + 1);
    };
    qsizetype i = 0;
    const auto faktor = [&](LlFaktor& f) -> bool {
        if (!tk[i].wert) return false;
        f.klein = f.gross = *tk[i].wert;
        ++i;
        const auto einheitLesen = [&](LlFaktor& g) {
            if (!wortBei(i)) return;
            const QString& w = tk[i].wort;
            if ((llMalWort(w) || w == u"to") && zahlBei(i + 1)) return;  // a product or a range follows
            if (const auto kg = llGewicht(w)) {
                g.einheit = LlEinheit::gewicht;
                g.kg = *kg;
            } else if (llFremdeEinheit(w)) {
                g.einheit = LlEinheit::fremd;
            } else {
                g.einheit = LlEinheit::wort;
            }
            ++i;
        };
        einheitLesen(f);
        // A range: "10-20 kg", "10 kg - 20 kg", "1 bis 1,5 t".
        if (strichBei(i) &&
            (f.einheit == LlEinheit::keine || f.einheit == LlEinheit::gewicht)) {
            const qsizetype zurueck = i;
            ++i;
            if (!tk[i].wert) return false;
            LlFaktor bis{*tk[i].wert, *tk[i].wert};
            ++i;
            einheitLesen(bis);
            const bool gleich = f.einheit == LlEinheit::keine || (bis.einheit == f.einheit && bis.kg == f.kg);
            if (!gleich || bis.einheit == LlEinheit::wort || bis.einheit == LlEinheit::fremd) {
                i = zurueck;  // two terms after all ("250 kg - 2 t")
                return true;
            }
            if (f.einheit == LlEinheit::keine) {
                f.einheit = bis.einheit;
                f.kg = bis.kg;
            }
            f.klein = std::min(f.klein, bis.klein);
            f.gross = std::max(f.gross, bis.gross);
        }
        return true;
    };
    while (i < n) {
        if (!zahlBei(i)) {
            ++i;
            continue;
        }
        QList<LlFaktor> faktoren;
        for (;;) {
            LlFaktor f;
            if (!faktor(f)) {
                e.unlesbar = true;
                // Past the rest of this figure's term.
                while (i < n && tk[i].art != LlArt::sonst) ++i;
                faktoren.clear();
                break;
            }
            faktoren << f;
            // A product goes on: "2 x 25", "2 Stück à 25", "2 Stück 25 kg".
            if (wortBei(i) && llMalWort(tk[i].wort) && zahlBei(i + 1)) {
                ++i;
                continue;
            }
            // A lone "e" between figures is an exponent set apart ("2 e 3"), no count.
            if (f.einheit == LlEinheit::wort && zahlBei(i) && tk[i - 1].wort != u"e") continue;
            break;
        }
        if (faktoren.isEmpty()) continue;
        int gewichte = 0;
        bool fremd = false;
        LlTerm t{1, 1, false};
        double kg = 1;
        for (const LlFaktor& f : faktoren) {
            t.klein *= f.klein;
            t.gross *= f.gross;
            if (f.einheit == LlEinheit::gewicht) {
                ++gewichte;
                kg = f.kg;
            }
            fremd = fremd || f.einheit == LlEinheit::fremd;
        }
        if (fremd) continue;  // "5 m": no load
        // A figure followed by a word that is no unit ("7 Teile", "12 Tage") says no
        // weight; kilograms times kilograms neither.
        if ((faktoren.size() == 1 && faktoren[0].einheit == LlEinheit::wort) || gewichte > 1) {
            e.unlesbar = true;
            continue;
        }
        t.klein *= kg;
        t.gross *= kg;
        t.gewicht = gewichte == 1;
        if (!std::isfinite(t.klein) || !std::isfinite(t.gross)) {
            e.unlesbar = true;
            continue;
        }
        e.terme << t;
    }
    return e;
}

}  // namespace

std::optional<double> lastKg(const QString& text, const QString& geschriebenIn) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const LlErgebnis e = llLesen(text, llSpracheAus(geschriebenIn));
    if (e.unlesbar || e.terme.isEmpty()) return std::nullopt;
    double summe = 0;
    for (const LlTerm& t : e.terme) summe += t.gross;
    return std::isfinite(summe) ? std::optional(summe) : std::nullopt;
}

std::optional<double> lastKg(const RigItem& teil) { return lastKg(teil.load, teil.lastSprache); }

std::optional<double> traglastKg(const QString& text, const AppLocalizations& l) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const LlErgebnis e = llLesen(text, LlSprache{true, l.istEnglisch()});
    const bool mitGewicht = std::any_of(e.terme.begin(), e.terme.end(), [](const LlTerm& t) { return t.gewicht; });
    std::optional<double> kleinste;
    for (const LlTerm& t : e.terme)
        if (t.gewicht || !mitGewicht) kleinste = std::min(kleinste.value_or(std::numeric_limits<double>::infinity()), t.klein);
    return kleinste;
}

QString lastGelesenText(const AppLocalizations& l, const RigItem& teil) {
    if (teil.load.trimmed().isEmpty()) return {};
    const std::optional<double> kg = lastKg(teil);
    if (!kg) return QStringLiteral("= ?");
    return QStringLiteral("= ") + _lastZahl(*kg, l) + QStringLiteral(" kg");
}

}  // namespace kulisso
