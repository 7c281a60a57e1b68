/*
 * Turns a set change's tasks into run-sheet texts and finished chart geometry. Rows and scale are
 * settled first, since each bar is placed by its person's row and by the scale. Persons are
 * matched by the same key in the row list and in the bar search; were the two to differ, bars
 * would go missing from their rows.
 */
#include "utils/technik/umbau_balken.h"

#include "l10n/app_localizations.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/technik/umbau_zeit.h"
#include "utils/technik/umbauplan.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

QString laufzettelBeschreibung(const UmbauAufgabe& a) {
    // With only one of the two filled the join sets no arrow: `was` "Baum" and `nach` "Lager" give
    // "Baum, Lager".
    QStringList wege;
    for (const QString& t : {a.von, a.nach})
        if (!t.isEmpty()) wege << t;
    QStringList teile;
    for (const QString& t : {a.was, a.aktion, wege.join(QStringLiteral(" \u2192 "))})
        if (!t.isEmpty()) teile << t;
    return teile.join(QStringLiteral(", "));
}

QString laufzettelZeit(const UmbauAufgabe& a) {
    return umzugZeit(a.start) + (a.dauer ? QStringLiteral(" \u00B7 ") + umzugZeit(*a.dauer) : QString());
}

QStringList umbauBalkenNamen(const Umbau& umbau) {
    QStringList namen;
    QSet<QString> da;
    for (const UmbauAufgabe& a : umbau.aufgaben)
        for (const QString& n : umbauPersonen(a.wer)) {
            const QString k = umbauPersonSchluessel(n);
            if (da.contains(k)) continue;
            da.insert(k);
            namen << n;
        }
    return namen;
}

UmbauBalkenLage umbauBalkenLage(const Umbau& umbau, std::optional<int64_t> geplant, const QSet<QString>& konflikte,
                                double breite, const AppLocalizations& l) {
    UmbauBalkenLage lage;
    lage.namen = umbauBalkenNamen(umbau);
    const int64_t noetig = umbauNoetig(umbau);
    // The floor of 10 also keeps `x()` from dividing by zero. At 510 wide with 40 s needed and 30
    // s planned, the track is 400 and the planned line lies at 110 + 30 / 40 × 400 = 410.
    lage.skala = std::max({noetig, geplant.value_or(0), int64_t(10)});
    lage.zuLang = umbauZuLang(geplant, noetig);
    lage.spur = std::max(breite - UmbauBalkenLage::kNamen, 100.0);
    const double n = double(lage.namen.size());
    lage.hoehe = n * UmbauBalkenLage::kZeile + 4 + 16;

    for (int i = 0; i < lage.namen.size(); ++i) {
        const QString zeile = umbauPersonSchluessel(lage.namen[i]);
        for (const UmbauAufgabe& a : umbau.aufgaben) {
            // Tasks without a length get no bar, though their persons keep their rows; past this
            // line `*a.dauer` is set.
            if (a.dauer.value_or(0) < 1) continue;
            const QStringList wer = umbauPersonen(a.wer);
            if (std::none_of(wer.begin(), wer.end(), [&](const QString& w) { return umbauPersonSchluessel(w) == zeile; }))
                continue;
            const double x1 = lage.x(double(a.start));
            const double x2 = lage.x(double(a.start + *a.dauer));
            const QString tipp = a.was + QStringLiteral(" \u00B7 ") + QString::number(a.start) +
                                 l.waehle(QStringLiteral(" bis "), QStringLiteral(" to ")) +
                                 QString::number(a.start + *a.dauer) + QStringLiteral(" s");
            lage.balken << UmbauBalken{i, QRectF(x1, i * UmbauBalkenLage::kZeile, std::max(4.0, x2 - x1), 22),
                                       konflikte.contains(a.id), a.was, tipp};
        }
    }

    const double unten = n * UmbauBalkenLage::kZeile + 6;
    const double ende = UmbauBalkenLage::kNamen + lage.spur;
    if (geplant) {
        const double px = lage.x(double(*geplant));
        lage.planX = px;
        // The box is centred on the line but pushed left to end with the track: with the end at
        // 510, a line at 480 gives a box from 390, not 420.
        lage.planText = UmbauBalkenText{QRectF(std::min(px - 60, ende - 120), unten, 120, 14),
                                        l.waehle(QStringLiteral("Zeit "), QStringLiteral("Time ")) + umzugZeit(*geplant)};
        lage.planRechts = px + 60 > ende;
    }
    for (const int64_t t : {int64_t(0), lage.skala / 2, lage.skala}) {
        const double x = lage.x(double(t));
        // The planned label wins: a scale label whose mark lies within 70 pixels of the line is
        // left out.
        if (lage.planX && std::abs(x - *lage.planX) <= 70) continue;
        lage.skalaTexte << UmbauBalkenText{QRectF(x - 20, unten, 40, 14), umzugZeit(t)};
    }
    return lage;
}

}  // namespace kulisso
