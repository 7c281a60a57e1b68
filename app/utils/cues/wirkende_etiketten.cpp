/*
 * Turns tag effects into text for the user in the language of the text table passed in. An effect
 * key takes one of two routes: to a short name, or to a full sentence about where the effect shows
 * up. For a tag value on a cue, the explanation starts with sentences tied to certain departments
 * and sections, then adds the sentences of the effect keys that wirkungenVon reports for that
 * value. The functions keep no state and change neither the cue nor the production.
 */
#include "utils/cues/wirkende_etiketten.h"

#include "l10n/app_localizations.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/ton_video/video_ausgabe.h"
#include "utils/ton_video/video_flaechen.h"

namespace kulisso {

namespace {

QString artTitel(const AppLocalizations& t, SicherheitsArt art) {
    switch (art) {
    case SicherheitsArt::brandmelder: return t.waehle("Nebel und Rauch", "Haze and smoke");
    case SicherheitsArt::trockeneis: return t.waehle("Trockeneis und Bodennebel", "Dry ice and low fog");
    case SicherheitsArt::feuer: return t.waehle("Pyrotechnik und Feuer", "Pyrotechnics and fire");
    case SicherheitsArt::laser: return t.waehle("Laser", "Laser");
    case SicherheitsArt::stroboskop: return t.waehle("Stroboskop", "Strobe");
    case SicherheitsArt::maschinerie: return t.waehle("Bühnenmaschinerie", "Stage machinery");
    case SicherheitsArt::absturz: return t.waehle("Absturz und Sprünge", "Falls and jumps");
    case SicherheitsArt::wasser: return t.waehle("Wasser und Konfetti", "Water and confetti");
    case SicherheitsArt::allgemein: return t.waehle("Weitere Sicherheitshinweise", "Other safety notes");
    }
    // Reached only by a value outside the cases above; the title is then an empty string.
    return {};
}

}  // namespace

QString wirkungName(const AppLocalizations& t, const QString& key) {
    // Safety effects are a family: the key is resolved to a SicherheitsArt and named by artTitel,
    // while the other effects are each compared with one fixed key.
    if (auto art = Wirkung::sicherheit(key)) return artTitel(t, *art);
    if (key == Wirkung::verfolger) return t.waehle("Einsatz im Verfolgerplan", "Entry in the follow spot plan");
    if (key == Wirkung::mikroAuf) return t.waehle("Mikrofon auf", "Mic on");
    if (key == Wirkung::mikroZu) return t.waehle("Mikrofon zu", "Mic off");
    if (key == Wirkung::zugfahrt) return t.waehle("Zugfahrt im Umbauplan", "Fly move in the changeover plan");
    if (key == Wirkung::fahrt) return t.waehle("Fahrt im Umbauplan", "Move in the changeover plan");
    if (key == Wirkung::umzug) return t.waehle("Umzug in der Umzugsliste", "Change in the costume change list");
    if (key == Wirkung::requisit) return t.waehle("Requisit in der Requisitenliste", "Prop in the props list");
    return key;
}

std::optional<QString> wirkungSatz(const AppLocalizations& t, const QString& key) {
    if (auto art = Wirkung::sicherheit(key)) {
        // The title goes inside the brackets, so the laser kind ends in "overview (Laser)." in
        // English.
        return t.waehle("Steht in der Sicherheitsliste der Übersicht (", "Listed in the safety list of the overview (") +
               artTitel(t, *art) + u')' + u'.';
    }
    if (key == Wirkung::verfolger)
        return t.waehle("Legt im Verfolgerplan einen Einsatz an, mit dem Cue als Von und seiner Rolle als Wen.",
                        "Adds an entry to the follow spot plan, with the cue as From and its role as Who.");
    // Both microphone keys share this sentence, so a value that carries both would yield it twice;
    // etikettWirkung drops the repeat.
    if (key == Wirkung::mikroAuf || key == Wirkung::mikroZu)
        return t.waehle("Öffnet oder schließt im Mikrofon-Szenenplan je Cue das Mikrofon jeder Rolle im Titel.",
                        "Opens or closes, in the mic scene plan per cue, the microphone of every role in the title.");
    // “Auf” and “Ab” stay German in the English sentence too: they are the literal tag values, and
    // etikettWirkung tests for the same two words whatever the language.
    if (key == Wirkung::zugfahrt)
        return t.waehle("Mit „Auf“ oder „Ab“ legt es im Umbauplan eine Zugfahrt an und im Zugbuch einen Stand am Zug aus dem Titel.",
                        "With “Auf” or “Ab” it adds a fly move to the changeover plan and a position in the fly plot for the bar named in the title.");
    if (key == Wirkung::fahrt)
        return t.waehle("Mit der Richtung legt es im Umbauplan eine Fahrt an.",
                        "With the direction it adds a move to the changeover plan.");
    if (key == Wirkung::umzug)
        return t.waehle("Legt je Rolle des Cues einen Umzug in der Umzugsliste an.",
                        "Adds a quick change to the change list for each role of the cue.");
    if (key == Wirkung::requisit)
        return t.waehle("Legt das Requisit am Cue in der Requisitenliste an, mit den Rollen des Cues.",
                        "Adds the prop at this cue to the props list, with the cue’s roles.");
    // Unlike wirkungName, an unknown key gives no text here, which lets etikettWirkung skip it
    // instead of showing a raw key.
    return std::nullopt;
}

std::optional<QString> etikettWirkung(const AppLocalizations& t, const Production* production, const Cue& cue,
                                      const QString& sectionId, const QString& wert) {
    QStringList saetze;
    // Used only for comparisons with fixed words, so " Loop " counts as "loop". The lookups
    // further down get the value as it was passed in.
    const QString w = wert.trimmed().toLower();
    const bool video = cue.gewerk == QLatin1String("video");
    if (video && sectionId == QLatin1String("vi_aktion")) {
        // The probe carries just the department and this one value. Asking videoCueBeendet about
        // the real cue would let its other tags influence the answer, and the sentence could then
        // be credited to the wrong value.
        Cue probe;
        probe.gewerk = QStringLiteral("video");
        probe.tagValues.insert(QStringLiteral("vi_aktion"), QStringList{wert});
        if (videoCueBeendet(probe))
            saetze << t.waehle("Macht die Fläche im Ablauf je Cue ab hier schwarz.",
                               "Turns the surface black from here in the running order.");
        if (w == QLatin1String("loop"))
            saetze << t.waehle("Das Bild läuft im Ablauf je Cue weiter, bis ein anderer Cue es ablöst. Ohne Loop "
                               "endet ein Clip nach seiner Länge.",
                               "The picture keeps running in the running order until another cue replaces it. "
                               "Without loop a clip ends after its length.");
    }
    if (video && sectionId == QLatin1String("vi_geraet")) {
        // Stands in for the outputs when there is no production. Being a named list, it outlives
        // the pointers collected in ziele.
        const QList<VideoOutput> keine;
        const QList<const VideoOutput*> ziele =
            videoAusgabenFuer(wert, production ? production->videoOutputs : keine);
        if (!ziele.isEmpty()) {
            QStringList namen;
            for (const VideoOutput* o : ziele) {
                QStringList teile;
                // A blank part is left out together with its separator: device "Beamer 1" and
                // surface "Prospekt" give "Beamer 1 · Prospekt", a blank device just "Prospekt".
                // Several outputs are then joined by commas.
                if (!o->device.trimmed().isEmpty()) teile << o->device.trimmed();
                if (!o->surface.trimmed().isEmpty()) teile << o->surface.trimmed();
                namen << teile.join(QStringLiteral(" · "));
            }
            saetze << t.waehle("Wählt im Ablauf je Cue die Fläche: ", "Picks the surface in the running order: ") +
                          namen.join(QStringLiteral(", ")) + QLatin1Char('.');
        } else {
            // A value that matches nothing is reported as well, so a video cue gets a sentence for
            // this section in either case.
            saetze << t.waehle("Trifft im Ablauf je Cue keine Ausgabe. Nimm den Namen einer Fläche, etwa „Prospekt“.",
                               "Matches no output in the running order. Use the name of a surface, for example "
                               "“Prospekt”.");
        }
    }
    // Only the two direction words count here; other values of this section can still get
    // sentences from the loop below.
    if (cue.gewerk == QLatin1String("technik") && sectionId == QLatin1String("te_aktion") &&
        (w == QLatin1String("auf") || w == QLatin1String("ab")))
        saetze << t.waehle("Gibt die Richtung an: Ein Bühnenzug oder eine Fahrt (Versenkung, Hubpodium, Wagen) an "
                           "diesem Cue fährt so, im Zugbuch und im Umbauplan.",
                           "Sets the direction: a fly bar or a move (trap, lift, wagon) on this cue goes this way, in "
                           "the fly book and the changeover plan.");
    // Keys without a sentence are skipped, and a sentence already in the list is not added again,
    // so the order of first appearance is kept.
    for (const QString& key : wirkungenVon(production, sectionId, wert, cue.gewerk))
        if (const auto satz = wirkungSatz(t, key); satz && !saetze.contains(*satz)) saetze << *satz;
    if (saetze.isEmpty()) return std::nullopt;
    return saetze.join(QLatin1Char('\n'));
}

}  // namespace kulisso
