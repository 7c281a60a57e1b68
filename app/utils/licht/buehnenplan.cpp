/*
 * Answers the questions a stage plan asks about its fixtures: where one stands, which number a new
 * one gets, which area or direction a point lies in, and how its symbol, colours and label look.
 * Places are read by `ortAufPlan` and written by `ortSetzen`, which must split main and further
 * plans in the same way. The symbol functions all read one table through `symbolArt`, so a
 * symbol's name, number flag and edge stay together. Apart from `ortSetzen`, which changes the
 * fixture it is given, the functions only compute results from their arguments.
 */
#include "utils/licht/buehnenplan.h"

#include "l10n/app_localizations.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace kulisso {

QStringList buehnenplaene(const Production& p) { return QStringList{p.buehnenplanGb} + p.buehnenplanWeitere; }

const Grundbuehne* planGrundbuehne(const Production& p, const QString& plan) {
    if (plan.isEmpty()) return nullptr;
    for (const Grundbuehne& g : p.grundbuehnen)
        if (g.id == plan) return &g;
    return nullptr;
}

std::optional<PlanOrt> ortAufPlan(const Fixture& f, const Production& p, const QString& plan) {
    if (plan == p.buehnenplanGb) {
        // A place on the main plan needs both coordinates; with only one set the fixture counts as
        // not placed. The angle may be missing.
        if (f.planX && f.planY) return PlanOrt{*f.planX, *f.planY, f.planWinkel};
        return std::nullopt;
    }
    if (const PlanOrt* o = f.planOrte.find(plan)) return *o;
    return std::nullopt;
}

void ortSetzen(Fixture& f, const Production& p, const QString& plan, const std::optional<PlanOrt>& ort) {
    if (plan == p.buehnenplanGb) {
        f.planX = ort ? std::optional(ort->x) : std::nullopt;
        f.planY = ort ? std::optional(ort->y) : std::nullopt;
        // The angle is cleared together with the coordinates, so a fixture placed again later
        // doesn't inherit an old direction.
        f.planWinkel = ort ? ort->winkel : std::nullopt;
        return;
    }
    if (ort) f.planOrte.insert(plan, *ort);
    else f.planOrte.remove(plan);
}

double winkelNormal(double a) {
    // std::fmod keeps the sign of its first argument, hence the added turn: -30 stays -30, becomes
    // 330 and remains 330, while 400 becomes 40, then 400, then 40 again.
    const double r = std::fmod(std::fmod(a, 360.0) + 360.0, 360.0);
    return r == 360.0 ? 0.0 : r;
}

namespace {

// A whole number with an optional sign, decimal or "0x" hexadecimal; none for other
// texts and for numbers beyond 64 bits.
std::optional<int64_t> ganzeZahl(const QString& text) {
    QString t = text.trimmed();
    bool minus = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        minus = t.startsWith(u'-');
        t = t.mid(1);
    }
    int basis = 10;
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        basis = 16;
        t = t.mid(2);
    }
    if (t.isEmpty()) return std::nullopt;
    for (const QChar c : t) {
        const bool ziffer = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        // The sign and the prefix are already taken off, so a second sign as in "+-5" or a blank
        // inside the number is refused here and never reaches the conversion.
        if (!ziffer && !(basis == 16 && hex)) return std::nullopt;
    }
    bool ok = false;
    const qulonglong betrag = t.toULongLong(&ok, basis);
    if (!ok) return std::nullopt;
    if (minus) {
        // The negative range reaches one further than the positive one: a magnitude of 2^63 is
        // allowed with a minus sign only. The subtraction below runs unsigned, where wrapping is
        // defined.
        if (betrag > qulonglong(std::numeric_limits<int64_t>::max()) + 1) return std::nullopt;
        return betrag == 0 ? 0 : int64_t(0 - betrag);
    }
    if (betrag > qulonglong(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return int64_t(betrag);
}

// n + 1 as text without overflowing.
QString eins(int64_t n) {
    if (n == std::numeric_limits<int64_t>::max()) return QString::number(quint64(n) + 1);
    return QString::number(n + 1);
}

}  // namespace

QString naechsteFixtureNummer(const QList<Fixture>& fixtures, const std::optional<QString>& nach) {
    QSet<QString> texte;
    for (const Fixture& f : fixtures) texte.insert(f.channel.trimmed());
    // A `nach` that doesn't read as a number is treated as if none had been given. With the
    // channels "1", "2" and "5", `nach` "1" gives "3", and no `nach` gives "6".
    const std::optional<int64_t> n = nach ? ganzeZahl(*nach) : std::nullopt;
    if (!n) {
        std::optional<int64_t> hoechste;
        for (const QString& t : texte)
            if (const std::optional<int64_t> z = ganzeZahl(t); z && (!hoechste || *z > *hoechste)) hoechste = z;
        return hoechste ? eins(*hoechste) : QStringLiteral("1");
    }
    // Taken numbers are compared as text, so a channel "02" doesn't block "2", whereas the search
    // for the highest channel above reads it as 2. The bound keeps k + 1 from overflowing.
    for (int64_t k = *n; k < std::numeric_limits<int64_t>::max(); ++k)
        if (!texte.contains(QString::number(k + 1))) return QString::number(k + 1);
    return eins(std::numeric_limits<int64_t>::max());
}

QString planOrt(const PlotMass& mass, const PlanOrtNamen& namen, double x, double y) {
    // The two depth tests come before the side tests, so a point near the left or right edge but
    // in front of the stage counts as `rampe` or `saal`, not as a wing. A point exactly on a
    // border belongs to the later area.
    if (y > mass.grabenAnteil()) return namen.saal;
    if (y > mass.rampeAnteil()) return namen.rampe;
    if (x < mass.seiteAnteil()) return namen.gasseLinks;
    if (x > 1 - mass.seiteAnteil()) return namen.gasseRechts;
    return namen.boden;
}

int richtungZu(QPointF von, QPointF zu) {
    // Passing x first and y reversed turns the mathematical angle into one that starts at the top
    // and grows clockwise. A target straight to the left gives -90, k = -18, and the last line
    // makes it 270. Two equal points give 0.
    const double a = std::atan2(zu.x() - von.x(), von.y() - zu.y()) * 180.0 / M_PI;
    const int k = int(std::round(a / 5.0));
    return ((5 * k) % 360 + 360) % 360;
}

// ---------------------------------------------------------------------------
// Symbols

namespace {

struct SymbolArt {
    const char16_t* schluessel;
    const char16_t* de;
    const char16_t* en;
    bool nummer;
    double rand;
};

// The order matters: `planSymbole` hands the keys out in it, and `symbolArt` falls back to the
// first row, which therefore has to stay the circle.
constexpr SymbolArt kSymbolArten[] = {
    {u"kreis", u"Kreis mit Nummer", u"Circle with number", true, 15},
    {u"punkt", u"Punkt", u"Dot", false, 6},
    {u"ring", u"Ring", u"Ring", true, 13},
    {u"quadrat", u"Quadrat", u"Square", true, 13},
    {u"dreieck", u"Dreieck", u"Triangle", true, 15},
    {u"raute", u"Raute", u"Diamond", true, 15},
    {u"kreuz", u"Kreuz", u"Cross", false, 10},
    {u"leiste", u"Leiste, quer zur Richtung", u"Strip, across the direction", false, 6},
    {u"stripe", u"LED-Stripe, quer zur Richtung", u"LED strip, across the direction", false, 6},
    {u"movinghead", u"Moving Head", u"Moving head", true, 13},
    {u"stativ", u"Stativ", u"Floor stand", false, 12},
    {u"nebel", u"Hazer, die Wolke zeigt, wohin der Nebel zieht", u"Hazer, the cloud shows where the haze goes", false, 17},
};

const SymbolArt& symbolArt(const QString& symbol) {
    for (const SymbolArt& a : kSymbolArten)
        if (symbol == QStringView(a.schluessel)) return a;
    return kSymbolArten[0];
}

}  // namespace

const QStringList& planSymbole() {
    static const QStringList s = [] {
        QStringList l;
        for (const SymbolArt& a : kSymbolArten) l << QString::fromUtf16(a.schluessel);
        return l;
    }();
    return s;
}

bool symbolMitNummer(const QString& symbol) { return symbolArt(symbol).nummer; }

double symbolRand(const QString& symbol) { return symbolArt(symbol).rand; }

QString _symbolName(const AppLocalizations& l, const QString& symbol) {
    const SymbolArt& a = symbolArt(symbol);
    return l.waehle(QString::fromUtf16(a.de), QString::fromUtf16(a.en));
}

QColor _farbeVon(const Fixture& f, const QColor& ersatz) {
    // The stored number is read as 0xAARRGGBB with its alpha, so 0xFFFF0000 is opaque red and
    // 0x00FF0000 is fully transparent.
    return f.planFarbe ? QColor::fromRgba(QRgb(uint32_t(*f.planFarbe))) : ersatz;
}

double relativeLuminanz(const QColor& c) {
    // Each channel is made linear before weighting. A grey of 0.5 comes to about 0.21, below the
    // 0.3 of `_schriftAuf`, and so carries white text.
    const auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

QColor _schriftAuf(const QColor& farbe) {
    return relativeLuminanz(farbe) > 0.3 ? QColor(0x2A, 0x1F, 0x00) : QColor(Qt::white);
}

std::pair<QString, QString> _zweiZeilen(const Fixture& f) {
    QString name = f.name.trimmed();
    QString typ = f.type.trimmed();
    const QString trenner = QStringLiteral(" \u00B7 ");
    if (typ.isEmpty() && name.contains(trenner)) {
        // Only the first separator splits: "A · B · C" becomes name "A" and type "B · C".
        const qsizetype i = name.indexOf(trenner);
        typ = name.mid(i + trenner.size()).trimmed();
        name = name.left(i).trimmed();
    }
    // A type that merely repeats the name is dropped, so the label doesn't show the same line
    // twice.
    if (!name.isEmpty()) return {name, typ == name ? QString() : typ};
    if (!typ.isEmpty()) return {typ, QString()};
    return {f.position.trimmed(), QString()};
}

QColor abgedunkelt(const QColor& farbe, double anteil) {
    // Scales each colour channel and keeps the alpha: with a share of 0.35 a red of 200 becomes
    // 130.
    const double k = 1.0 - anteil;
    return QColor::fromRgbF(float(farbe.redF() * k), float(farbe.greenF() * k), float(farbe.blueF() * k), farbe.alphaF());
}

}  // namespace kulisso
