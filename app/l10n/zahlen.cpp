#include "l10n/zahlen.h"

#include "l10n/app_localizations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace kulisso {

namespace {

bool zlZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

// Blanks and apostrophes that group thousands in either language ("1 250", "1'250").
bool zlGruppenZeichen(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009) || c == u'\'' ||
           c == QChar(0x2019);
}

bool zlNurZiffern(QStringView s) {
    for (const QChar c : s)
        if (!zlZiffer(c)) return false;
    return true;
}

// Digits grouped by `trenner`: one to three digits, then groups of exactly three.
bool zlGruppiert(QStringView s, QChar trenner) {
    qsizetype gruppe = 0;
    bool erste = true;
    for (const QChar c : s) {
        if (c == trenner) {
            if (gruppe == 0 || gruppe > 3 || (!erste && gruppe != 3)) return false;
            erste = false;
            gruppe = 0;
        } else if (zlZiffer(c)) {
            ++gruppe;
        } else {
            return false;
        }
    }
    return !erste && gruppe == 3;
}

QString zlOhne(QStringView s, QChar weg) {
    QString r;
    r.reserve(s.size());
    for (const QChar c : s)
        if (c != weg) r += c;
    return r;
}

// The plain form ("1500.5", digits and at most one point) of the digits and separators
// of one figure, or nothing when they are no figure in the language.
std::optional<QString> zlKoerper(QStringView k, bool englisch) {
    if (k.isEmpty()) return std::nullopt;
    const qsizetype punkt = k.count(u'.'), komma = k.count(u',');
    for (const QChar c : k)
        if (!zlZiffer(c) && c != u'.' && c != u',') return std::nullopt;
    if (punkt == 0 && komma == 0) return k.toString();
    if (punkt > 0 && komma > 0) {
        // The mark written last is the decimal one, and it stands once.
        const QChar dezimal = k.lastIndexOf(u'.') > k.lastIndexOf(u',') ? u'.' : u',';
        const QChar tausend = dezimal == u'.' ? u',' : u'.';
        const qsizetype stelle = k.indexOf(dezimal);
        if (k.count(dezimal) != 1) return std::nullopt;
        const QStringView ganz = k.left(stelle), rest = k.mid(stelle + 1);
        if (!zlGruppiert(ganz, tausend) || !zlNurZiffern(rest)) return std::nullopt;
        return zlOhne(ganz, tausend) + u'.' + rest.toString();
    }
    const QChar trenner = punkt > 0 ? u'.' : u',';
    if (k.count(trenner) > 1) {
        if (!zlGruppiert(k, trenner)) return std::nullopt;
        return zlOhne(k, trenner);
    }
    const qsizetype stelle = k.indexOf(trenner);
    const QStringView ganz = k.left(stelle), rest = k.mid(stelle + 1);
    if (ganz.isEmpty() && rest.isEmpty()) return std::nullopt;
    // The language's thousands mark before three digits groups them; anywhere else
    // ("2.5", "0.500", "1234.5", "4.") it cannot, and is the decimal mark.
    const QChar tausend = englisch ? u',' : u'.';
    if (trenner == tausend && rest.size() == 3 && !ganz.isEmpty() && ganz.size() <= 3 && ganz.front() != u'0')
        return ganz.toString() + rest.toString();
    return ganz.toString() + u'.' + rest.toString();
}

struct ZlTeile {
    QString vorzeichen;  // "" or "-"
    QString koerper;     // digits and separators, group blanks removed
    QString exponent;    // "" or "e-3"
};

// Sign, the figure's digits and separators, and its exponent; nothing for any other
// character or a blank that does not group three digits.
std::optional<ZlTeile> zlZerlegen(QStringView text) {
    const QStringView t = text.trimmed();
    ZlTeile r;
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'-' || t[i] == u'+' || t[i] == QChar(0x2212))) {
        if (t[i] != u'+') r.vorzeichen = QStringLiteral("-");
        ++i;
    }
    bool gruppenZeichen = false, getrennt = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (zlZiffer(c)) {
            r.koerper += c;
        } else if (c == u'.' || c == u',') {
            getrennt = true;
            r.koerper += c;
        } else if (zlGruppenZeichen(c)) {
            // Only before any mark, after a first group of one to three digits and
            // before exactly three: "1 250", "12 500 000", "1'250,5".
            if (getrennt || (!gruppenZeichen && (r.koerper.isEmpty() || r.koerper.size() > 3))) return std::nullopt;
            qsizetype z = 0;
            while (i + 1 + z < n && zlZiffer(t[i + 1 + z])) ++z;
            if (z != 3) return std::nullopt;
            gruppenZeichen = true;
        } else if ((c == u'e' || c == u'E') && !r.koerper.isEmpty()) {
            qsizetype j = i + 1;
            QString e = QStringLiteral("e");
            if (j < n && (t[j] == u'+' || t[j] == u'-' || t[j] == QChar(0x2212))) {
                if (t[j] != u'+') e += u'-';
                ++j;
            }
            if (j >= n || !zlZiffer(t[j])) return std::nullopt;
            while (j < n && zlZiffer(t[j])) e += t[j++];
            if (j != n) return std::nullopt;
            r.exponent = e;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (r.koerper.isEmpty()) return std::nullopt;
    return r;
}

std::optional<double> zlWert(const ZlTeile& teile, bool englisch) {
    const std::optional<QString> k = zlKoerper(teile.koerper, englisch);
    if (!k) return std::nullopt;
    QString zahl = *k;
    if (zahl.startsWith(u'.')) zahl.prepend(u'0');
    if (zahl.endsWith(u'.')) zahl += u'0';
    const std::string roh = (teile.vorzeichen + zahl + teile.exponent).toStdString();
    double v = 0;
    const auto [ende, fehler] = std::from_chars(roh.data(), roh.data() + roh.size(), v);
    if (fehler != std::errc() || ende != roh.data() + roh.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// `x` with exactly `stellen` decimals in plain notation ("123.45"), halves away from
// zero on the exact binary value: a tie is one only when x × 10^stellen lies exactly
// halfway; everything else printf rounds correctly.
std::string zlFest(double x, int stellen) {
    const double faktor = std::pow(10.0, stellen);
    const double y = x * faktor;
    const double ganz = std::trunc(y);
    const double halb = std::copysign(0.5, x);
    char buf[400];
    if (std::fabs(y) < 4e15 && std::fma(x, faktor, -(ganz + halb)) == 0.0) {
        std::snprintf(buf, sizeof buf, "%.*f", stellen, (ganz + 2 * halb) / faktor);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", stellen, x);
    return buf;
}

}  // namespace

std::optional<double> zahlLesen(QStringView text, bool englisch) {
    const std::optional<ZlTeile> teile = zlZerlegen(text);
    return teile ? zlWert(*teile, englisch) : std::nullopt;
}

std::optional<double> zahlLesen(QStringView text, const AppLocalizations& l) { return zahlLesen(text, l.istEnglisch()); }

std::optional<qint64> ganzeZahlLesen(QStringView text, bool englisch) {
    const std::optional<double> v = zahlLesen(text, englisch);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9007199254740992.0) return std::nullopt;
    return qint64(*v);
}

std::optional<qint64> ganzeZahlLesen(QStringView text, const AppLocalizations& l) {
    return ganzeZahlLesen(text, l.istEnglisch());
}

std::optional<double> geldLesen(QStringView text, const AppLocalizations& l) {
    QString ohne = text.toString();
    ohne.remove(QChar(0x20AC));
    return zahlLesen(ohne, l);
}

bool zahlMehrdeutig(QStringView text) {
    const std::optional<ZlTeile> teile = zlZerlegen(text);
    if (!teile) return false;
    return zlWert(*teile, false) != zlWert(*teile, true);
}

QString zahlSchreiben(double x, bool englisch, int stellen) {
    if (std::isnan(x)) return QStringLiteral("?");
    if (std::isinf(x)) return x < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    QString s = QString::fromStdString(zlFest(x, std::clamp(stellen, 0, 15)));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == u"-0") s = QStringLiteral("0");
    if (!englisch) s.replace(u'.', u',');
    return s;
}

QString zahlSchreiben(double x, const AppLocalizations& l, int stellen) { return zahlSchreiben(x, l.istEnglisch(), stellen); }

QString zahlFestSchreiben(double x, bool englisch, int stellen) {
    if (!std::isfinite(x)) return zahlSchreiben(x, englisch);
    QString s = QString::fromStdString(zlFest(x, std::clamp(stellen, 0, 15)));
    if (!englisch) s.replace(u'.', u',');
    return s;
}

QString zahlFestSchreiben(double x, const AppLocalizations& l, int stellen) {
    return zahlFestSchreiben(x, l.istEnglisch(), stellen);
}

QString zahlGenauSchreiben(double x, bool englisch) {
    if (!std::isfinite(x)) return zahlSchreiben(x, englisch);
    char puffer[400];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed);
    QString s = fehler == std::errc() ? QString::fromLatin1(puffer, int(ende - puffer)) : QString::number(x, 'f', 6);
    if (!s.contains(u'.')) s += QStringLiteral(".0");
    if (!englisch) s.replace(u'.', u',');
    return s;
}

QString zahlGenauSchreiben(double x, const AppLocalizations& l) { return zahlGenauSchreiben(x, l.istEnglisch()); }

QString geldSchreiben(double betrag, bool englisch) {
    const QString waehrung = QStringLiteral(" €");
    if (std::isnan(betrag)) return QStringLiteral("?") + waehrung;
    if (std::isinf(betrag)) return (betrag < 0 ? QStringLiteral("-∞") : QStringLiteral("∞")) + waehrung;
    // Cents as a whole-valued double: no integer overflow for absurd amounts. From 2^53
    // cents on a double holds no cents any more (and × 100 may overflow to infinity,
    // whose cents no int can hold): whole euros there.
    const std::string fest = zlFest(std::fabs(betrag), 2);
    const double cents = std::round(std::fabs(betrag) * 100);
    const bool nurEuro = !(cents < 9007199254740992.0);
    QString ziffern, rest = QStringLiteral("00");
    if (nurEuro) {
        ziffern = QString::number(std::floor(std::fabs(betrag)), 'f', 0);
    } else {
        const QString f = QString::fromStdString(fest);
        ziffern = f.section(u'.', 0, 0);
        rest = f.section(u'.', 1, 1);
    }
    const QChar tausend = englisch ? u',' : u'.', dezimal = englisch ? u'.' : u',';
    QString gruppiert;
    for (qsizetype i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0) gruppiert += tausend;
        gruppiert += ziffern[i];
    }
    // The sign goes by the amount before rounding: -0.004 shows as "-0,00 €".
    return (betrag < 0 ? QStringLiteral("-") : QString()) + gruppiert + dezimal + rest + waehrung;
}

QString geldSchreiben(double betrag, const AppLocalizations& l) { return geldSchreiben(betrag, l.istEnglisch()); }

}  // namespace kulisso
