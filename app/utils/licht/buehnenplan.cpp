#include "utils/licht/buehnenplan.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace kulisso {

QStringList buehnenplaene(const Production& p) { return QStringList{p.buehnenplanGb} + p.buehnenplanWeitere; }

std::optional<PlanOrt> ortAufPlan(const Fixture& f, const Production& p, const QString& plan) {
    if (plan == p.buehnenplanGb) {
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
        f.planWinkel = ort ? ort->winkel : std::nullopt;
        return;
    }
    if (ort) f.planOrte.insert(plan, *ort);
    else f.planOrte.remove(plan);
}

double winkelNormal(double a) {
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
        if (!ziffer && !(basis == 16 && hex)) return std::nullopt;
    }
    bool ok = false;
    const qulonglong betrag = t.toULongLong(&ok, basis);
    if (!ok) return std::nullopt;
    if (minus) {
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
    const std::optional<int64_t> n = nach ? ganzeZahl(*nach) : std::nullopt;
    if (!n) {
        std::optional<int64_t> hoechste;
        for (const QString& t : texte)
            if (const std::optional<int64_t> z = ganzeZahl(t); z && (!hoechste || *z > *hoechste)) hoechste = z;
        return hoechste ? eins(*hoechste) : QStringLiteral("1");
    }
    for (int64_t k = *n; k < std::numeric_limits<int64_t>::max(); ++k)
        if (!texte.contains(QString::number(k + 1))) return QString::number(k + 1);
    return eins(std::numeric_limits<int64_t>::max());
}

QString planOrt(const PlotMass& mass, const PlanOrtNamen& namen, double x, double y) {
    if (y > mass.grabenAnteil()) return namen.saal;
    if (y > mass.rampeAnteil()) return namen.rampe;
    if (x < mass.seiteAnteil()) return namen.gasseLinks;
    if (x > 1 - mass.seiteAnteil()) return namen.gasseRechts;
    return namen.boden;
}

}  // namespace kulisso
