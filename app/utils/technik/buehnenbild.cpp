#include "utils/technik/buehnenbild.h"

#include "l10n/app_localizations.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kulisso {

QList<BuehnenbildGruppe> buehnenbildGruppen(const Production& p) {
    QList<BuehnenbildGruppe> gruppen;
    for (const Zug* z : technikZuege(p)) gruppen.append({z, z->name, rigAmZug(p, *z)});
    QHash<QString, qsizetype> orte;
    BuehnenbildGruppe ohneOrt;
    for (const RigItem& r : p.rigPlan) {
        if (technikZug(p, r.bar)) continue;
        const QString ort = r.bar.trimmed();
        if (ort.isEmpty()) {
            ohneOrt.teile.append(&r);
            continue;
        }
        const QString schluessel = ort.toLower();
        auto it = orte.constFind(schluessel);
        if (it == orte.constEnd()) {
            it = orte.insert(schluessel, gruppen.size());
            gruppen.append({nullptr, ort, {}});
        }
        gruppen[*it].teile.append(&r);
    }
    if (!ohneOrt.teile.isEmpty()) gruppen.append(ohneOrt);
    return gruppen;
}

std::optional<double> lastKg(const QString& text) {
    const QString t = text.trimmed().toLower().replace(u',', u'.');
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression zahl(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    static const QRegularExpression produkt(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*[x×]\\s*(\\d+(?:\\.\\d+)?)"));
    // A tonne unit right behind a figure, not running on into a word.
    static const QRegularExpression tonne(QStringLiteral("\\s*(?:t|to|tons?|tonnen?)(?![\\p{L}\\d_])"));
    const auto inTonnen = [&](qsizetype ende) { return tonne.match(t, ende, QRegularExpression::NormalMatch,
                                                                   QRegularExpression::AnchorAtOffsetMatchOption).hasMatch(); };
    if (const auto m = produkt.match(t); m.hasMatch()) {
        const double a = m.captured(1).toDouble();
        const double b = m.captured(2).toDouble() * (inTonnen(m.capturedEnd(2)) ? 1000 : 1);
        return a * b;
    }
    const auto m = zahl.match(t);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toDouble() * (inTonnen(m.capturedEnd(1)) ? 1000 : 1);
}

std::pair<double, double> rigBereich(const RigItem& teil, double buehne) {
    const double halb = buehne / 2;
    if (!teil.breite || *teil.breite <= 0 || *teil.breite >= buehne) return {-halb, halb};
    const double h = *teil.breite / 2;
    const double c = std::clamp(teil.mitteM.value_or(0.0), -halb + h, halb - h);
    return {c - h, c + h};
}

QString rigWoText(const RigItem& teil, double buehne) {
    if (!teil.breite || *teil.breite <= 0 || *teil.breite >= buehne) return {};
    const auto [von, bis] = rigBereich(teil, buehne);
    const double c = (von + bis) / 2;
    QString wo;
    if (std::abs(c) < 0.01) wo = tr2(QStringLiteral("Mitte"), QStringLiteral("Centre"));
    else if (c > 0) wo = zugplan::meterText(c) + tr2(QStringLiteral(" m rechts"), QStringLiteral(" m right"));
    else wo = zugplan::meterText(-c) + tr2(QStringLiteral(" m links"), QStringLiteral(" m left"));
    return wo + QStringLiteral(" · ") + zugplan::meterText(*teil.breite) + tr2(QStringLiteral(" m breit"), QStringLiteral(" m wide"));
}

}  // namespace kulisso
