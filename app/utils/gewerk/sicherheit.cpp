/*
 * Sorts the cues of a production under kinds of hazard by the effects of their tag values.
 * sicherheitsListe first gathers the cue times and lays out an empty list for each kind, then
 * walks scenes and cues once and appends the rows. The rows point into the production handed in,
 * so it must outlive the list and keep its scenes and cues unchanged meanwhile. sicherheitsText
 * and sicherheitsGruppe are separate lookups that give a caller the wording and the kept record
 * for one of those kinds.
 */
#include "utils/gewerk/sicherheit.h"

#include "l10n/app_localizations.h"

#include <QHash>

namespace kulisso {

SicherheitsListe sicherheitsListe(const Production& p) {
    // Cue id to earliest time: markers at 95000 and 61000 ms for one cue leave 61000, whatever
    // their order in the list.
    QHash<QString, int64_t> zeiten;
    for (const TimeMarker& m : p.timeMarkers) {
        if (m.type != u"cue" || !m.cueId || m.cueId->isEmpty()) continue;
        auto it = zeiten.find(*m.cueId);
        if (it == zeiten.end()) zeiten.insert(*m.cueId, m.timestampMs);
        else *it = std::min(*it, m.timestampMs);
    }
    SicherheitsListe liste;
    // Kind to its position in liste. A kind that sicherheitsArten leaves out would read as
    // position 0 below and land in the first list.
    QHash<int, int> index;
    for (const SicherheitsArt art : sicherheitsArten()) {
        index.insert(int(art), int(liste.size()));
        liste.append({art, {}});
    }
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) {
            // The kinds this cue leads to, in the order met. Together with werte it makes one row
            // per kind: two tag values that both lead to laser give a single laser row naming
            // both.
            QList<SicherheitsArt> reihe;
            QHash<int, QStringList> werte;
            for (const auto& [kategorie, labels] : c.tagValues)
                for (const QString& w : labels) {
                    QStringList wirkungen;
                    // Effects set by hand replace the suggestion entirely; a list that is set but
                    // empty therefore keeps the value off the safety list.
                    if (const std::optional<QStringList> hand = wirkungenVonHand(&p, kategorie, w)) {
                        wirkungen = *hand;
                    } else {
                        const Section* b = etikettBereich(&p, kategorie);
                        // The suggestion depends on the department: that of the tag's section when
                        // it names one, otherwise the cue's own.
                        wirkungen = wirkungVorschlag(kategorie, b && !b->gewerk.isEmpty() ? b->gewerk : c.gewerk, w);
                    }
                    for (const QString& x : wirkungen)
                        if (const std::optional<SicherheitsArt> art = Wirkung::sicherheit(x)) {
                            if (!werte.contains(int(*art))) reihe << *art;
                            werte[int(*art)] << w;
                        }
                }
            for (const SicherheitsArt art : reihe) {
                SicherheitsEintrag e{&s, &c, werte.value(int(art)), std::nullopt};
                // A cue without a marker keeps nullopt, which is not the same as a time of 0.
                if (zeiten.contains(c.id)) e.zeitMs = zeiten.value(c.id);
                liste[index.value(int(art))].second << e;
            }
        }
    return liste;
}

// The literals hold umlauts and are decoded as UTF-8. There is no default branch; a value outside
// the enumeration gets two empty texts.
std::pair<QString, QString> sicherheitsText(const AppLocalizations& l10n, SicherheitsArt art) {
    auto w = [&](const char* de, const char* en) { return l10n.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    switch (art) {
    case SicherheitsArt::brandmelder:
        return {w("Nebel und Rauch", "Haze and smoke"),
                w("Brandmelder rechtzeitig abschalten lassen", "Have the smoke detectors switched off in time")};
    case SicherheitsArt::trockeneis:
        return {w("Trockeneis und Bodennebel", "Dry ice and low fog"),
                w("CO2 sinkt nach unten: Graben und Unterbühne lüften, niemand liegt im Nebel",
                  "CO2 sinks: ventilate pit and understage, nobody lies in the fog")};
    case SicherheitsArt::feuer:
        return {w("Pyrotechnik und Feuer", "Pyrotechnics and fire"),
                w("Feuerwehr und Brandsicherheitswache Bescheid geben", "Inform the fire service and the fire watch")};
    case SicherheitsArt::laser:
        return {w("Laser", "Laser"), w("Bei der Behörde anzeigen, Laserschutzbeauftragte Person benennen",
                                       "Notify the authority, name a laser safety officer")};
    case SicherheitsArt::stroboskop:
        return {w("Stroboskop", "Strobe"),
                w("Hinweis für das Publikum am Einlass", "Notice for the audience at the entrance")};
    case SicherheitsArt::maschinerie:
        return {w("Bühnenmaschinerie", "Stage machinery"),
                w("Absichern, Freigabe vor dem Fahren", "Secure, clearance before moving")};
    case SicherheitsArt::absturz:
        return {w("Absturz und Sprünge", "Falls and jumps"),
                w("Sichern oder abfangen, unter Vorstellungsbedingungen proben",
                  "Secure or catch, rehearse under show conditions")};
    case SicherheitsArt::wasser:
        return {w("Wasser und Konfetti", "Water and confetti"),
                w("Rutschgefahr und Strom: Boden trocknen, Kabel schützen",
                  "Slips and electricity: dry the floor, protect cables")};
    case SicherheitsArt::allgemein:
        return {w("Weitere Sicherheitshinweise", "Other safety notes"),
                w("Vor der Vorstellung durchgehen", "Go through before the show")};
    }
    return {};
}

// Records are matched by the kind's name, not its number. Blank ones are passed over, so a later
// filled record of the same kind is still found.
std::optional<SicherheitsGruppe> sicherheitsGruppe(const Production& p, SicherheitsArt art) {
    const QString name = sicherheitsArtName(art);
    for (const SicherheitsGruppe& g : p.sicherheitsGruppen)
        if (g.id == name && !g.leer()) return g;
    return std::nullopt;
}

}  // namespace kulisso
