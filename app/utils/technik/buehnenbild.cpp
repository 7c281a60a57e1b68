/*
 * Sorts the pieces of a production's rig plan into groups by bar and place, flattens those groups
 * into one indexed list, and derives suggested texts, load states and stage spans from the same
 * pieces. Grouping comes first: buehnenbildListe and buehnenbildVorschlaege both work from what
 * buehnenbildGruppen returns. Loads run from zugLast and zugLastUnbekannt into lastZustand, whose
 * result picks the word and the colour. The written place of a piece is taken from rigBereich, so
 * text and span agree at the stage edge. Nothing is stored between calls.
 */
#include "utils/technik/buehnenbild.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

const QString kTrenner = QStringLiteral(" \u00B7 ");

// Drops empty parts before joining, so a missing one leaves no doubled or dangling separator.
// Parts are not trimmed here; the callers do that.
QString verbunden(const QStringList& teile) {
    QStringList da;
    for (const QString& t : teile)
        if (!t.isEmpty()) da << t;
    return da.join(kTrenner);
}

}  // namespace

// ---- Groups ------------------------------------------------------------------------

bool rigHaengt(const Production& p, const RigItem& teil) { return technikZug(p, teil.bar) != nullptr; }

QList<BuehnenbildGruppe> buehnenbildGruppen(const Production& p) {
    QList<BuehnenbildGruppe> gruppen;
    for (const Zug* z : technikZuege(p)) gruppen << BuehnenbildGruppe{z, z->name, rigAmZug(p, *z)};
    QList<QString> orte;  // the key of each place group, in the order of `gruppen` after the bars
    // Turns an index in `orte` into one in `gruppen`: with 3 bars, the second place (index 1) is
    // gruppen[4]. This holds only while each new place is appended to both lists together.
    const qsizetype ersteOrt = gruppen.size();
    QList<const RigItem*> ohneOrt;
    for (const RigItem& t : p.rigPlan) {
        if (technikZug(p, t.bar)) continue;
        const QString ort = t.bar.trimmed();
        if (ort.isEmpty()) {
            ohneOrt << &t;
            continue;
        }
        // Places match without regard to case or outer blanks: "Podest" and " podest" share a
        // group, headed by the spelling met first.
        const QString schluessel = ort.toLower();
        const qsizetype i = orte.indexOf(schluessel);
        if (i >= 0) {
            gruppen[ersteOrt + i].teile << &t;
        } else {
            orte << schluessel;
            gruppen << BuehnenbildGruppe{nullptr, ort, {&t}};
        }
    }
    // Appended after the loop, since a group added earlier would shift the places against `orte`.
    if (!ohneOrt.isEmpty()) gruppen << BuehnenbildGruppe{nullptr, QString(), ohneOrt};
    return gruppen;
}

QList<BuehnenbildEintrag> buehnenbildListe(const QList<BuehnenbildGruppe>& gruppen) {
    QList<BuehnenbildEintrag> liste;
    for (int g = 0; g < gruppen.size(); ++g) {
        // Read before the head is appended, so it is the head's own index: a first group with 2
        // pieces fills 0 to 2, and the next head is 3.
        const int kopf = int(liste.size());
        liste << BuehnenbildEintrag{g, kopf, nullptr};
        for (const RigItem* t : gruppen[g].teile) liste << BuehnenbildEintrag{g, kopf, t};
    }
    return liste;
}

// With the head at 3, a drop at 5 gives 1, the second place in the group; a drop on or above the
// head gives 0.
int buehnenbildZielStelle(int n, int kopf) { return std::max(0, n - (kopf + 1)); }

QList<BuehnenbildVorschlag> buehnenbildVorschlaege(const Production& p) {
    QList<BuehnenbildVorschlag> r;
    const auto dazu = [&r](const QString& ort, const QString& wert) {
        if (wert.isEmpty()) return;
        // Compares the text alone: the same content standing at two places is offered once, with
        // the first place.
        if (std::any_of(r.begin(), r.end(), [&](const BuehnenbildVorschlag& v) { return v.wert == wert; })) return;
        r << BuehnenbildVorschlag{ort, wert};
    };
    for (const BuehnenbildGruppe& g : buehnenbildGruppen(p)) {
        if (g.zug && g.teile.isEmpty()) dazu(QString(), g.zug->name.trimmed());
        for (const RigItem* t : g.teile) {
            // A hanging piece without content still offers its bar's name; a standing one without
            // content offers nothing, as `dazu` drops empty texts.
            if (technikZug(p, t->bar)) dazu(QString(), verbunden({t->bar.trimmed(), t->content.trimmed()}));
            else dazu(t->bar.trimmed(), t->content.trimmed());
        }
    }
    return r;
}

// ---- Loads -------------------------------------------------------------------------

double zugLast(const Production& p, const Zug& zug) {
    double summe = 0;
    for (const RigItem* t : rigAmZug(p, zug)) summe += lastKg(*t).value_or(0);
    return summe;
}

bool zugLastUnbekannt(const Production& p, const Zug& zug) {
    const QList<const RigItem*> teile = rigAmZug(p, zug);
    // A blank load is no unknown load: it adds 0 and leaves the state alone, while "schwer" makes
    // this true.
    return std::any_of(teile.begin(), teile.end(),
                       [](const RigItem* t) { return !t->load.trimmed().isEmpty() && !lastKg(*t); });
}

LastZustand lastZustand(double last, std::optional<double> traglast, bool unbekannt) {
    // Written as a negated comparison so that a limit of 0, a negative one and NaN all count as no
    // limit.
    if (!traglast || !(*traglast > 0)) return unbekannt ? LastZustand::unbekannt : LastZustand::offen;
    // Tested before `unbekannt` because an unread load could only add weight. With a limit of 500,
    // 520 is `zuViel` even if a load is unread; 480 is `unbekannt` with an unread load and `knapp`
    // without, as 480 is at least 450.
    if (last > *traglast) return LastZustand::zuViel;
    if (unbekannt) return LastZustand::unbekannt;
    if (last >= 0.9 * *traglast) return LastZustand::knapp;
    return LastZustand::gut;
}

LastZustand zugLastZustand(const Production& p, const Zug& zug) {
    return lastZustand(zugLast(p, zug), zug.traglast, zugLastUnbekannt(p, zug));
}

QString lastZustandWort(const AppLocalizations& l, LastZustand zustand) {
    switch (zustand) {
    case LastZustand::knapp: return l.waehle(QStringLiteral("knapp"), QStringLiteral("close to the limit"));
    case LastZustand::zuViel: return l.waehle(QStringLiteral("zu schwer"), QStringLiteral("too heavy"));
    case LastZustand::unbekannt: return l.waehle(QStringLiteral("Last unbekannt"), QStringLiteral("load unknown"));
    case LastZustand::gut:
    case LastZustand::offen: break;
    }
    return {};
}

QString _lastZahl(double kg, const AppLocalizations& l) {
    // The bound keeps the cast to int64_t within range; 62.5 and non-finite values go to
    // zahlSchreiben.
    if (std::isfinite(kg) && kg == std::floor(kg) && std::abs(kg) < 1e15) return QString::number(int64_t(kg));
    return zahlSchreiben(kg, l);
}

QString zugLastText(const AppLocalizations& l, std::optional<double> traglast, double last) {
    if (!traglast) return _lastZahl(last, l) + QStringLiteral(" kg");
    return _lastZahl(last, l) + l.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) + _lastZahl(*traglast, l) +
           QStringLiteral(" kg");
}

QColor _lastFarbe(LastZustand zustand, bool dunkel) {
    switch (zustand) {
    case LastZustand::zuViel: return dunkel ? QColor(0xA3, 0x2D, 0x2D) : QColor(0xC6, 0x28, 0x28);
    case LastZustand::knapp:
    case LastZustand::unbekannt: return dunkel ? QColor(0xBA, 0x75, 0x17) : QColor(0xEF, 0x6C, 0x00);
    case LastZustand::gut:
    case LastZustand::offen: break;
    }
    return dunkel ? QColor(0x88, 0x87, 0x80) : QColor(0x5C, 0x5B, 0x56);
}

// ---- Across the stage --------------------------------------------------------------

namespace {

// Guards every use of `breite` below: where this is true, the width is set and lies between 0 and
// the stage width.
bool schmaler(const RigItem& teil, double buehneM) { return teil.breite && *teil.breite > 0 && *teil.breite < buehneM; }

}  // namespace

std::pair<double, double> rigBereich(const RigItem& teil, double buehneM) {
    const double halb = buehneM / 2;
    if (!schmaler(teil, buehneM)) return {-halb, halb};
    const double h = *teil.breite / 2;
    // The bounds are in order only because schmaler() has ruled out a width beyond the stage. On a
    // 12 m stage, a 4 m piece centred at 5 is held at 4 and spans 2 to 6.
    const double c = std::clamp(teil.mitteM.value_or(0), -halb + h, halb - h);
    return {c - h, c + h};
}

QString rigWoText(const RigItem& teil, double buehneM, const AppLocalizations& l) {
    if (!schmaler(teil, buehneM)) return {};
    const auto [von, bis] = rigBereich(teil, buehneM);
    // The centre comes from the held span, not from `mitteM`: a stored 5 that was held at 4 is
    // written as 4 m right.
    const double c = (von + bis) / 2;
    QString wo;
    if (std::abs(c) < 0.01) wo = l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"));
    else if (c > 0) wo = zugplan::meterText(c, l) + l.waehle(QStringLiteral(" m rechts"), QStringLiteral(" m right"));
    else wo = zugplan::meterText(-c, l) + l.waehle(QStringLiteral(" m links"), QStringLiteral(" m left"));
    return wo + kTrenner + zugplan::meterText(teil.breite, l) + l.waehle(QStringLiteral(" m breit"), QStringLiteral(" m wide"));
}

QString rigWoText(const RigItem& teil, double buehneM) { return rigWoText(teil, buehneM, texte()); }

double rigMitteZiehen(double meter, double buehneM, double breite) {
    // Never below 0, since std::clamp needs ordered bounds: 14 m on a 12 m stage would give -1.
    // The clamp follows the snapping, so a snapped value cannot pass the edge.
    const double grenze = std::max(0.0, buehneM / 2 - breite / 2);
    return std::clamp(zugplan::ziehMeter(meter), -grenze, grenze);
}

QString rigBandText(const RigItem& teil, std::optional<double> buehneM, const AppLocalizations& l) {
    return verbunden({teil.content.trimmed(), buehneM ? rigWoText(teil, *buehneM, l) : QString(),
                      teil.abhaengung.trimmed(), teil.height.trimmed(), teil.load.trimmed()});
}

}  // namespace kulisso
