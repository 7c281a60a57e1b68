#include "utils/cues/wirkende_etiketten.h"

#include "l10n/app_localizations.h"
#include "utils/cues/etikett_wirkung.h"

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
    return {};
}

}  // namespace

QString wirkungName(const AppLocalizations& t, const QString& key) {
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
        return t.waehle("Steht in der Sicherheitsliste der Übersicht (", "Listed in the safety list of the overview (") +
               artTitel(t, *art) + u')' + u'.';
    }
    if (key == Wirkung::verfolger)
        return t.waehle("Legt im Verfolgerplan einen Einsatz an, mit dem Cue als Von und seiner Rolle als Wen.",
                        "Adds an entry to the follow spot plan, with the cue as From and its role as Who.");
    if (key == Wirkung::mikroAuf || key == Wirkung::mikroZu)
        return t.waehle("Öffnet oder schließt im Mikrofon-Szenenplan je Cue das Mikrofon jeder Rolle im Titel.",
                        "Opens or closes, in the mic scene plan per cue, the microphone of every role in the title.");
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
    return std::nullopt;
}

}  // namespace kulisso
