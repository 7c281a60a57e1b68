/*
 * Works out the geometry and the lists behind the bar plan: the scale between metres and drawing
 * units, the place of each fixture on its bar, the rows of labels and the order of fixtures on a
 * stand. Fixtures belong to a bar through their place text alone, compared without outer blanks
 * and letter case. Metres count from the centre, negative to the left. Functions that return
 * pointers refer into the production passed in, so the results hold only while its lists stay
 * unchanged.
 */
#include "utils/licht/zugplan.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "utils/technik/zuege.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kulisso {

const QList<int64_t>& kZugFarben() {
    static const QList<int64_t> farben{0xFF378ADD, 0xFF888780, 0xFFD85A30, 0xFF639922, 0xFFD4537E, 0xFF7F77DD,
                                       0xFFBA7517, 0xFF1D9E75, 0xFFE24B4A, 0xFFEF9F27, 0xFFE8C547, 0xFF85B7EB,
                                       0xFF5DCAA5, 0xFFED93B1, 0xFFAFA9EC, 0xFF993C1D};
    return farben;
}

// The six leading colours are also in the first eight of kZugFarben; the two missing here are its
// entries 0 and 1, which zugFarbe replaces for a bar with gasse set. The tail from index 8 adds
// eight more, 14 in all.
const QList<int64_t>& kGassenFarben() {
    static const QList<int64_t> farben = [] {
        QList<int64_t> f{0xFF1D9E75, 0xFFBA7517, 0xFF7F77DD, 0xFFD4537E, 0xFF639922, 0xFFD85A30};
        f += kZugFarben().mid(8);
        return f;
    }();
    return farben;
}

namespace zugplan {

QString meterText(std::optional<double> m, const AppLocalizations& l) {
    if (!m) return {};
    return zahlSchreiben(*m, l);
}

QString meterText(std::optional<double> m) { return meterText(m, texte()); }

std::optional<double> meterAus(const QString& text, const AppLocalizations& l) {
    QString t = text.trimmed().toLower();
    // One trailing "m" is dropped before the number is read, so "3,5 m" and "3,5M" both leave
    // "3,5".
    if (t.endsWith(u'm')) t = t.chopped(1).trimmed();
    return zahlLesen(t, l);
}

double ziehMeter(double m) {
    // Anything closer than 15 cm snaps to the centre; beyond that the value goes to the nearest 5
    // cm: 1.37 × 20 = 27.4, rounded to 27, gives 1.35.
    if (std::abs(m) < 0.15) return 0.0;
    return std::round(m * 20.0) / 20.0;
}

}  // namespace zugplan

// ---------------------------------------------------------------------------
// Measures

double ZugplanMasse::zeileY(int i) const {
    // Without own heights the rows are evenly spaced. With them, the heights of the rows before i
    // add up, and an i past the end of the list stops at the sum of all.
    if (!zeilenHoehen) return oben + 34 + i * zeilenHoehe;
    double y = oben + 34;
    for (int k = 0; k < i && k < zeilenHoehen->size(); ++k) y += (*zeilenHoehen)[k];
    return y;
}

// With no rows there is no last row to measure from, as the index would be -1, so a fixed height
// applies.
double ZugplanMasse::unten() const { return zeilen == 0 ? oben + 70 : zeileY(zeilen - 1) + untenRaum; }

double ZugplanMasse::proMeter() const {
    // A stage width of 0 or less counts as 16 m. A drawing 900 wide with margins of 50 then has
    // 800 / 16 = 50 units per metre; margins wider than the drawing give 0, not a negative scale.
    const double meter = buehneM > 0 ? buehneM : 16.0;
    return std::max(0.0, (breite - 2 * rand) / meter);
}

double ZugplanMasse::x(double meter) const {
    const double links = rand, rechts = breite - rand;
    // std::clamp needs its lower bound not above the upper one, which fails when the margins
    // cross.
    if (rechts < links) return mitte();
    return std::clamp(mitte() + meter * proMeter(), links, rechts);
}

double ZugplanMasse::meterAusX(double xWert) const {
    const double p = proMeter();
    // A scale of 0 reads as the centre for any x, which avoids dividing by zero.
    return p > 0 ? (xWert - breite / 2) / p : 0.0;
}

double ZugplanMasse::skalaSchritt(double platz) const {
    // Takes the smallest step whose marks are at least platz apart: at 12 units per metre and a
    // platz of 30, steps 1 and 2 give 12 and 24, so 5 with 60 is chosen. The fallback of 10 is
    // returned even if it is too narrow.
    for (const double schritt : {1.0, 2.0, 5.0})
        if (schritt * proMeter() >= platz) return schritt;
    return 10.0;
}

// ---------------------------------------------------------------------------
// Bars, places and parts

namespace {

// Without copies: a plan's layout asks this for every fixture at every bar, many times.
bool gleicherOrt(const QString& a, const QString& b) {
    return QStringView(a).trimmed().compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

// Counts code points, so a character stored as a surrogate pair counts once.
int zeichenZahl(const QString& t) { return int(t.toUcs4().size()); }

}  // namespace

double zugplanRand(const Production& p, const std::function<std::optional<QString>(const Zug&)>& text) {
    double breitest = 0;
    for (const Zug& z : p.zuege) {
        // A label that is present but empty counts as no text; only a missing one falls back to
        // the bar's name. Ten characters give 46 + 22 = 68, while up to six end at the minimum of
        // 54.
        std::optional<QString> label = text ? text(z) : std::nullopt;
        breitest = std::max(breitest, zeichenZahl(label.value_or(z.name).trimmed()) * 4.6);
    }
    return std::clamp(breitest + 22, 54.0, 130.0);
}

// A missing distance reads as 0 here, the same as the centre, so callers that must tell them apart
// ask abstandFehlt first. A side other than L, R or M has no place.
std::optional<double> meterAbM(const Fixture& f) {
    if (f.seite == u"L") return -f.abstand.value_or(0.0);
    if (f.seite == u"R") return f.abstand.value_or(0.0);
    if (f.seite == u"M") return 0.0;
    return std::nullopt;
}

// Zero, negative, infinite and NaN distances count as missing as well. The centre needs no
// distance.
bool abstandFehlt(const Fixture& f) {
    return (f.seite == u"L" || f.seite == u"R") && !(f.abstand && std::isfinite(*f.abstand) && *f.abstand > 0);
}

// Parts without a distance are spread evenly over their half of the stage, which is why they are
// counted before any is placed. On 16 m, two on the left land at -8 + 8 × 1/3 = -5.33 and -2.67, a
// single one on the right at 4. The result has one entry per part at the same index, empty for a
// part with no side.
QList<std::optional<double>> teileImPlan(const QList<const Fixture*>& teile, double buehneM) {
    const double halb = (buehneM > 0 ? buehneM : 16) / 2;
    int links = 0, rechts = 0;
    for (const Fixture* f : teile)
        if (abstandFehlt(*f)) ++(f->seite == u"L" ? links : rechts);
    QList<std::optional<double>> meter;
    meter.reserve(teile.size());
    int l = 0, r = 0;
    for (const Fixture* f : teile) {
        if (!abstandFehlt(*f)) {
            meter << meterAbM(*f);
        } else if (f->seite == u"L") {
            meter << -halb + halb * ++l / (links + 1);
        } else {
            meter << halb * ++r / (rechts + 1);
        }
    }
    return meter;
}

QList<const Fixture*> teileAmZug(const Production& p, const Zug& zug) {
    QList<const Fixture*> teile;
    for (const Fixture& f : p.fixtures)
        if (gleicherOrt(f.position, zug.name)) teile << &f;
    return teile;
}

std::optional<double> meterImPlan(const Production& p, const Fixture& f) {
    const Zug* zug = zugZumOrt(p, f.position);
    // Only a fixture on a bar and without a distance needs the others: its place depends on how
    // many share its side. It is found again by id, so f may be a copy.
    if (!zug || !abstandFehlt(f)) return meterAbM(f);
    const QList<const Fixture*> teile = teileAmZug(p, *zug);
    const QList<std::optional<double>> meter = teileImPlan(teile, p.zugplanBreite);
    for (qsizetype i = 0; i < teile.size(); ++i)
        if (teile[i]->id == f.id) return meter[i];
    return meterAbM(f);
}

int64_t zugFarbe(const Production& p, const Zug& zug) {
    // A colour other than the first two of the general palette is kept. Otherwise the bar's
    // position among those with gasse set decides, the second getting 0xFFBA7517. Bars with a
    // colour of their own are counted too, so recolouring one doesn't shift the rest.
    if (!zug.gasse || (zug.farbe != kZugFarben()[0] && zug.farbe != kZugFarben()[1])) return zug.farbe;
    int k = 0;
    for (const Zug& z : p.zuege) {
        if (!z.gasse) continue;
        if (z.id == zug.id) return kGassenFarben()[k % kGassenFarben().size()];
        ++k;
    }
    return kGassenFarben()[0];
}

// Only the beginning is tested, so "Gasse 2 links" counts as well.
bool istGassenOrt(const QString& ort) { return ort.trimmed().toLower().startsWith(QStringLiteral("gasse")); }

QStringList ortVorschlaege(const Production& p) {
    QStringList orte;
    QSet<QString> gesehen;
    for (const Fixture& f : p.fixtures) {
        const QString ort = f.position.trimmed();
        // Lists only places that no bar answers to. Of spellings that differ in case, the first
        // one met is kept.
        if (ort.isEmpty() || zugZumOrt(p, ort)) continue;
        if (gesehen.contains(ort.toLower())) continue;
        gesehen.insert(ort.toLower());
        orte << ort;
    }
    return orte;
}

QString teilTitel(const Fixture& f) {
    QStringList teile;
    for (const QString& t : {f.adresse.trimmed(), f.channel.trimmed(), f.bezeichnung()})
        if (!t.isEmpty()) teile << t;
    return teile.join(u' ');
}

bool anWeiteremOrt(const Production& p, const Fixture& f) {
    if (zugZumOrt(p, f.position)) return false;
    // A row with place, name and channel all blank is left out; one of the three is enough to
    // count.
    return !(f.position.trimmed().isEmpty() && f.name.trimmed().isEmpty() && f.channel.trimmed().isEmpty());
}

QList<const Fixture*> weitereOrte(const Production& p) {
    QList<const Fixture*> teile;
    for (const Fixture& f : p.fixtures)
        if (anWeiteremOrt(p, f)) teile << &f;
    return teile;
}

QList<const Zug*> zuegeImAufbauplan(const Production& p, bool leereAus) {
    QList<const Zug*> zuege;
    // The places the fixtures name, gathered once: asking each bar for its fixtures would
    // read the whole list once a bar (the bars view asks at every keystroke).
    QSet<QString> orte;
    // The trimmed and case-folded key stands in for gleicherOrt. Both sides must be folded alike,
    // or a bar could vanish from the list although teileAmZug finds fixtures on it.
    if (leereAus)
        for (const Fixture& f : p.fixtures) orte.insert(QStringView(f.position).trimmed().toString().toCaseFolded());
    for (const Zug& z : p.zuege)
        if (!leereAus || orte.contains(QStringView(z.name).trimmed().toString().toCaseFolded())) zuege << &z;
    return zuege;
}

// Row numbers start at 0, so the count is the highest plus one; an empty list still gives one row.
int reihenZahl(const QList<int>& reihen) {
    int hoechste = 0;
    for (const int r : reihen) hoechste = std::max(hoechste, r);
    return hoechste + 1;
}

QString _seiteOhneAbstand(const Fixture& f, const AppLocalizations& l) {
    return (f.seite == u"L" ? l.waehle(QStringLiteral("links"), QStringLiteral("left"))
                            : l.waehle(QStringLiteral("rechts"), QStringLiteral("right"))) +
           l.waehle(QStringLiteral(" \u00B7 Abstand fehlt"), QStringLiteral(" \u00B7 distance missing"));
}

QString _teilUnterzeile(const Fixture& f, const AppLocalizations& l, bool gasse) {
    QStringList teile;
    const std::optional<double> m = meterAbM(f);
    // The order of these cases matters. The empty value must go first because later branches read
    // *m, and the missing distance must come before the test for 0, since meterAbM reports it as 0
    // and it would print as the centre.
    if (!m) teile << l.waehle(QStringLiteral("ohne Seite, nicht in der Zeichnung"), QStringLiteral("no side, not in the drawing"));
    else if (gasse) teile << (f.seite == u"L" ? l.waehle(QStringLiteral("links"), QStringLiteral("left"))
                                                : l.waehle(QStringLiteral("rechts"), QStringLiteral("right")));
    else if (abstandFehlt(f)) teile << _seiteOhneAbstand(f, l);
    else if (*m == 0) teile << l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"));
    else if (*m > 0) teile << zugplan::meterText(*m, l) + l.waehle(QStringLiteral(" m rechts"), QStringLiteral(" m right"));
    else teile << zugplan::meterText(-*m, l) + l.waehle(QStringLiteral(" m links"), QStringLiteral(" m left"));
    if (f.seil) teile << l.waehle(QStringLiteral("Seil "), QStringLiteral("Cable ")) + zugplan::meterText(f.seil, l) + QStringLiteral(" m");
    if (!f.zusatz.isEmpty()) teile << f.zusatz;
    return teile.join(QStringLiteral(" \u00B7 "));
}

// ---------------------------------------------------------------------------
// Label rows

namespace {

constexpr double kSchildLuecke = 4;

struct SchildHaufen {
    double breite = 0;
    QList<int> glieder;
    double links = 0;
};

// Sets labels side by side as one block. Each member tells where the block would have to start for
// that label to sit exactly on its x, and the block takes the mean. Two labels of width 20 at x 50
// and 60 ask for 40 and 26, so it starts at 33 with centres 43 and 67. The members must be in
// left-to-right order and not empty, as the sum is divided by their number.
SchildHaufen schildSetzen(const QList<int>& glieder, const QList<ZugSchild>& s, double breite) {
    double o = 0, summe = 0;
    for (const int i : glieder) {
        summe += s[i].x - o - s[i].w / 2;
        o += s[i].w + kSchildLuecke;
    }
    SchildHaufen h;
    h.glieder = glieder;
    h.breite = o - kSchildLuecke;
    // Kept from running past the right edge first, then past the left: a crowd wider
    // than the drawing starts at 0. Not a clamp: the bounds may cross.
    h.links = std::max(0.0, std::min(summe / glieder.size(), breite - h.breite));
    return h;
}

struct Haufenlage {
    QList<SchildHaufen> haufen;
    QHash<int, double> mitten;
};

// Expects the indices sorted by x. Each label starts as its own block and merges with the block
// before it while the gap is too small. A merged block is placed anew and may then touch the next
// one to its left, hence the loop.
Haufenlage _schildHaufen(const QList<int>& indizes, const QList<ZugSchild>& s, double breite) {
    QList<SchildHaufen> stapel;
    for (const int i : indizes) {
        stapel << schildSetzen({i}, s, breite);
        while (stapel.size() >= 2) {
            const SchildHaufen& p = stapel[stapel.size() - 2];
            const SchildHaufen& t = stapel.last();
            if (p.links + p.breite + kSchildLuecke <= t.links) break;
            // The joined list must be built before the removals, because p and t are references
            // into the stack.
            const QList<int> glieder = p.glieder + t.glieder;
            stapel.removeLast();
            stapel.removeLast();
            stapel << schildSetzen(glieder, s, breite);
        }
    }
    Haufenlage lage{stapel, {}};
    for (const SchildHaufen& h : stapel) {
        double x = h.links;
        for (const int i : h.glieder) {
            lage.mitten.insert(i, x + s[i].w / 2);
            x += s[i].w + kSchildLuecke;
        }
    }
    return lage;
}

bool schildHaufenSchlecht(const SchildHaufen& h, const QHash<int, double>& mitten, const QList<ZugSchild>& s) {
    if (h.glieder.size() < 2) return false;
    for (const int i : h.glieder) {
        // A label may slide until its x is 8 units from its own edge; under 16 units wide it may
        // not move at all. In the example of width 20 the play is 2 and the shift 7, so that block
        // is too crowded. A label alone is accepted even when the drawing's edge has pushed it
        // aside.
        const double spiel = std::max(s[i].w / 2 - 8, 0.0);
        if (std::abs(mitten.value(i) - s[i].x) > spiel + 1e-9) return true;
    }
    return false;
}

}  // namespace

QList<SchildLage> schildLage(const QList<ZugSchild>& schilder, double breite) {
    QList<SchildLage> lage;
    for (const ZugSchild& s : schilder) lage << SchildLage{s.x, 0};
    // Equal x values are ordered by index, which makes the sorted order unambiguous.
    const auto vorn = [&](int a, int b) { return schilder[a].x < schilder[b].x || (schilder[a].x == schilder[b].x && a < b); };
    QList<int> warten;
    for (int i = 0; i < schilder.size(); ++i) warten << i;
    std::sort(warten.begin(), warten.end(), vorn);
    // Fills one row at a time and passes on what doesn't fit. At least the first label of a
    // crowded block stays, so the waiting list shrinks with each row and the loop ends.
    for (int reihe = 0; !warten.isEmpty(); ++reihe) {
        QList<int> kandidaten = warten;
        warten.clear();
        Haufenlage h;
        for (;;) {
            h = _schildHaufen(kandidaten, schilder, breite);
            const auto schlecht = std::find_if(h.haufen.cbegin(), h.haufen.cend(), [&](const SchildHaufen& x) {
                return schildHaufenSchlecht(x, h.mitten, schilder);
            });
            if (schlecht == h.haufen.cend()) break;
            const QList<int> q = schlecht->glieder;
            // Looks for the smallest k where keeping every k-th label of the block leaves no
            // crowding: of five labels, k = 2 keeps 0, 2 and 4 and sends 1 and 3 to the next row.
            // If no k works, it ends at the block's size and only the first stays. The probe
            // ignores the row's other labels, so the outer loop lays out the whole row again.
            int k = 2;
            for (; k < q.size(); ++k) {
                QList<int> auswahl;
                for (int j = 0; j < q.size(); j += k) auswahl << q[j];
                const Haufenlage probe = _schildHaufen(auswahl, schilder, breite);
                if (std::none_of(probe.haufen.cbegin(), probe.haufen.cend(), [&](const SchildHaufen& x) {
                        return schildHaufenSchlecht(x, probe.mitten, schilder);
                    }))
                    break;
            }
            for (int j = 0; j < q.size(); ++j)
                if (j % k != 0) {
                    kandidaten.removeOne(q[j]);
                    warten << q[j];
                }
        }
        for (const int i : kandidaten) lage[i] = SchildLage{h.mitten.value(i), reihe};
        // Labels were passed on block by block, while _schildHaufen needs them from left to right.
        std::sort(warten.begin(), warten.end(), vorn);
    }
    return lage;
}

// ---------------------------------------------------------------------------
// Stands

namespace {

const QRegularExpression& hoehenMuster() {
    // Matches "3m" and "2,5 m"; the word boundary keeps "3 mm" from being read as 3 metres.
    static const QRegularExpression m(QStringLiteral("(\\d+(?:[.,]\\d+)?)\\s*m\\b"));
    return m;
}

}  // namespace

std::optional<double> gestellHoehe(const Fixture& f) {
    const QRegularExpressionMatch m = hoehenMuster().match(f.zusatz);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const double h = m.captured(1).replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional(h) : std::nullopt;
}

QList<const Fixture*> gestellTeile(const Production& p, const Zug& zug, const QString& seite) {
    QList<const Fixture*> mitHoehe, ohne;
    for (const Fixture* f : teileAmZug(p, zug)) {
        if (f->seite != seite) continue;
        (gestellHoehe(*f) ? mitHoehe : ohne) << f;
    }
    // Highest first, equal heights in plan order, those without a height at the end. The
    // comparison may dereference because only fixtures with a height are in this list.
    std::stable_sort(mitHoehe.begin(), mitHoehe.end(),
                     [](const Fixture* a, const Fixture* b) { return *gestellHoehe(*a) > *gestellHoehe(*b); });
    return mitHoehe + ohne;
}

bool gestellZusatzZeigen(const Fixture& f) {
    static const QRegularExpression gestell(QStringLiteral("gestell"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hoch(QStringLiteral("\\bhoch\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trenner(QStringLiteral("[,\\x{00B7};\\s]+"));
    QString rest = f.zusatz;
    // Tells whether anything is left besides the stand and its height: "Gestell, 2,5 m hoch"
    // leaves nothing, "Gestell 2 m, Iris" leaves "Iris". Separators must go last, since without
    // the blanks and the comma "2,5 m hoch" would become "25mhoch" and neither pattern would
    // match.
    rest.remove(gestell).remove(hoehenMuster()).remove(hoch).remove(trenner);
    return !rest.isEmpty();
}

}  // namespace kulisso
