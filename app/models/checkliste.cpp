/*
 * Reads and writes checklists with their entries as JSON, and builds the starting entries for six
 * kinds of check. Each `default...` function holds a constant table of German and English texts
 * and hands it to `checkItemsAus`, which picks one language and makes the entries. The chosen
 * language is fixed in the entry's text from then on, so a later change of language does not
 * translate lists that already exist. These functions return entries only; the name and type of
 * the list are up to the caller.
 */
#include "models/checkliste.h"

#include "l10n/app_localizations.h"

#include <utility>
#include <vector>

namespace kulisso {

// ---------------------------------------------------------------------------
// ChecklistItem

QString ChecklistItem::filterDisplay() const {
    // Each optional is tested for a value before its text is looked at. Both parts are needed:
    // "Lee" with "106" gives "Lee 106", while "Lee" with an empty code falls through to the free
    // text and the brand is not shown.
    if (filterBrand && filterCode && !filterBrand->isEmpty() && !filterCode->isEmpty())
        return *filterBrand + QLatin1Char(' ') + *filterCode;
    return filterInfo.value_or(QString());
}

ChecklistItem ChecklistItem::fromJson(const Json& j) {
    const JsonLeser l(j, "ChecklistItem");
    // The constructor takes the text and the member initialiser draws a new id, which the next
    // line replaces with the one from the reader.
    ChecklistItem c(l.text("text"));
    c.id = l.id();
    c.done = l.boolean("done");
    // `textOderNull` keeps "not set" apart from a text, a difference that `toJson` needs to decide
    // which keys it writes.
    c.assignee = l.textOderNull("assignee");
    c.fixtureId = l.textOderNull("fixtureId");
    c.channel = l.textOderNull("channel");
    c.fixtureType = l.textOderNull("fixtureType");
    c.focusTarget = l.textOderNull("focusTarget");
    c.filterBrand = l.textOderNull("filterBrand");
    c.filterCode = l.textOderNull("filterCode");
    c.filterInfo = l.textOderNull("filterInfo");
    c.groupId = l.textOderNull("groupId");
    return c;
}

Json ChecklistItem::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["text"] = jText(text);
    o["done"] = done;
    // Unlike the optional fields below, an unset assignee is written as an explicit null, so this
    // key is present in every entry.
    o["assignee"] = assignee ? jText(*assignee) : Json();
    // Set to the empty text is still set: the key is written.
    const std::pair<const char*, const std::optional<QString>*> wahlweise[] = {
        {"fixtureId", &fixtureId},     {"channel", &channel},       {"fixtureType", &fixtureType},
        {"focusTarget", &focusTarget}, {"filterBrand", &filterBrand}, {"filterCode", &filterCode},
        {"filterInfo", &filterInfo},   {"groupId", &groupId},
    };
    // The table holds pointers to the members, so `*wert` is the optional and `**wert` its text;
    // the condition asks whether the optional is set, not whether the text is empty. A new
    // optional field needs a row here and a line in `fromJson`, or it is lost on saving.
    for (const auto& [key, wert] : wahlweise)
        if (*wert) o[key] = jText(**wert);
    return o;
}

// ---------------------------------------------------------------------------
// Checklist

Checklist Checklist::fromJson(const Json& j) {
    const JsonLeser l(j, "Checklist");
    Checklist c(l.text("name"));
    c.id = l.id();
    // Same fallback as the member initialiser. Any other text is taken over as it stands, so an
    // unknown type survives loading and saving.
    c.type = l.text("type", QStringLiteral("custom"));
    c.items = l.liste<ChecklistItem>("items");
    c.gruppierung = l.text("gruppierung");
    return c;
}

Json Checklist::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["name"] = jText(name);
    o["type"] = jText(type);
    // The empty text stands for automatic grouping and is expressed by the missing key; "ort" and
    // "aus" are written.
    if (!gruppierung.isEmpty()) o["gruppierung"] = jText(gruppierung);
    // Group headers and their members lie in this one flat list, so the grouping is carried only
    // by each entry's `groupId`.
    o["items"] = jListe(items);
    return o;
}

// ---------------------------------------------------------------------------
// Built-in items

using CheckTexte = std::vector<std::pair<const char*, const char*>>;  // German, English

// Makes one entry per row, in table order, each with its own new id, not done and without assignee
// or group. The texts are decoded as UTF-8 because they hold umlauts; read as Latin-1, the "ä" of
// "klären" would become two characters. German must come first in a row: both halves have the same
// type, so a swapped pair compiles and shows the wrong language.
static QList<ChecklistItem> checkItemsAus(const AppLocalizations& t, const CheckTexte& texte) {
    QList<ChecklistItem> r;
    r.reserve(qsizetype(texte.size()));
    for (const auto& [de, en] : texte) r.append(ChecklistItem(t.waehle(QString::fromUtf8(de), QString::fromUtf8(en))));
    return r;
}

QList<ChecklistItem> defaultSonstigeCheckItems(const AppLocalizations& t) {
    // Built on the first call and then only read. It holds both languages, so the one table serves
    // calls with different text tables.
    static const CheckTexte texte = {
        {"Einlass-Zeit mit Abenddienst klären", "Agree the house-open time with front of house"},
        {"Programmhefte ausgelegt", "Programmes laid out"},
        {"Garderobe besetzt", "Cloakroom staffed"},
        {"Abendzettel verteilt", "Cast slips handed out"},
        {"Pausenzeichen / -länge abgestimmt", "Interval bell / length agreed"},
        {"Notfallkontakte aktuell", "Emergency contacts up to date"},
        {"Catering / Wasser für Crew", "Catering / water for the crew"},
    };
    return checkItemsAus(t, texte);
}

QList<ChecklistItem> defaultRequisitenCheckItems(const AppLocalizations& t) {
    // The row order is the order the user gets, so the entry for after the show belongs at the
    // end.
    static const CheckTexte texte = {
        {"Alle Requisiten laut Liste vorhanden", "All props present as per the list"},
        {"Requisiten auf Positionen verteilen (SL/SR)", "Set props to their positions (SL/SR)"},
        {"Requisitentische beschriften", "Label the prop tables"},
        {"Verbrauchsrequisiten auffüllen", "Restock consumable props"},
        {"Umbau-Requisiten bereitstellen", "Stage the props for scene changes"},
        {"Persönliche Requisiten an Darsteller", "Personal props to the cast"},
        {"Reserve / Ersatz bereitlegen", "Lay out spares"},
        {"Nach Vorstellung: alles einsammeln", "After the show: collect everything"},
    };
    return checkItemsAus(t, texte);
}

// Nothing in the result marks an entry as built in. Code that wanted to recognise one by its text
// would have to match both languages.
QList<ChecklistItem> defaultTechnikCheckItems(const AppLocalizations& t) {
    static const CheckTexte texte = {
        {"Bühnenzüge: Funktion & Endlagen testen", "Fly bars: test travel & end stops"},
        {"Drehbühne: Probelauf", "Revolve: test run"},
        {"Vorhänge: Auf/Zu testen", "Curtains: test open/close"},
        {"Nebelmaschine / Hazer befüllen", "Fill the fogger / hazer"},
        {"Bühnenboden: frei & sauber", "Stage floor: clear & clean"},
        {"Umbauten mit Crew durchsprechen", "Walk the crew through the scene changes"},
        {"Sicherheitscheck: Fluchtwege frei", "Safety check: escape routes clear"},
        {"Brandschutz: Eiserner Vorhang / Melder", "Fire safety: iron curtain / detectors"},
        {"Funkgeräte verteilen & testen", "Hand out radios & test them"},
        {"Werkzeug & Ersatzteile bereitlegen", "Lay out tools & spare parts"},
    };
    return checkItemsAus(t, texte);
}

QList<ChecklistItem> defaultVideoCheckItems(const AppLocalizations& t) {
    // The halves of a row are tied only by standing side by side, so a change of meaning in one
    // has to be made in the other too.
    static const CheckTexte texte = {
        {"Beamer / Projektoren einschalten", "Switch on the projectors"},
        {"Testbild: Schärfe & Ausrichtung prüfen", "Test pattern: check focus & alignment"},
        {"Medienserver / Zuspielrechner starten", "Start the media server / playback machine"},
        {"Alle Eingänge / Quellen durchschalten", "Switch through all inputs / sources"},
        {"Einspieler komplett anspielen", "Play every clip through"},
        {"Shutter / Blackout-Funktion testen", "Test shutter / blackout"},
        {"Untertitel-Anlage prüfen", "Check the surtitle system"},
        {"Kamera-Positionen & Signalwege checken", "Check camera positions & signal paths"},
        {"Ersatzlampe / Backup-Zuspieler bereit", "Spare lamp / backup player ready"},
    };
    return checkItemsAus(t, texte);
}

// The 11 rows give 11 new entries on each call; adding the result twice to a list doubles every
// task under different ids. An edited row reaches only lists filled afterwards, since existing
// entries carry their own text.
QList<ChecklistItem> defaultAudioCheckItems(const AppLocalizations& t) {
    static const CheckTexte texte = {
        {"Mischpult hochfahren & Show laden", "Power up the console & load the show"},
        {"Line-Check: alle Eingänge prüfen", "Line check: test every input"},
        {"Funkstrecken: frische Batterien / Akkus", "Radio mics: fresh batteries"},
        {"Funkmikros durchsprechen (jedes einzeln)", "Talk through every radio mic (one by one)"},
        {"Headsets an Darsteller ausgeben", "Hand out headsets to the cast"},
        {"Monitore / Wedges testen", "Test monitors / wedges"},
        {"Zuspieler: alle Tracks anspielen", "Playback: cue up every track"},
        {"Pegelprobe mit Band / Orchester", "Level check with band / orchestra"},
        {"Intercom zu Bühne & Licht testen", "Test intercom to stage & lighting"},
        {"Saal-PA: Testdurchlauf", "House PA: test run"},
        {"Backup der Show-Datei", "Back up the show file"},
    };
    return checkItemsAus(t, texte);
}

// These are general tasks without a link to equipment: `fixtureId`, `channel` and the filter
// fields stay unset, so `filterDisplay` is empty even for the entry about colour filters.
QList<ChecklistItem> defaultEinleuchtenItems(const AppLocalizations& t) {
    static const CheckTexte texte = {
        {"Alle Scheinwerfer auf Grundstellung", "All lanterns to their home position"},
        {"Sicherheitsketten prüfen", "Check safety bonds"},
        {"Farbfilter einsetzen", "Fit colour filters"},
        {"Barn-Doors / Torblenden einstellen", "Set barn doors"},
        {"Gobos einsetzen und fokussieren", "Fit and focus gobos"},
        {"Dimmer-Check (alle Kreise durchschalten)", "Dimmer check (switch through every circuit)"},
        {"Moving Lights initialisieren", "Initialise the moving lights"},
        {"Hazer / Nebelmaschine testen", "Test hazer / fogger"},
        {"Notbeleuchtung prüfen", "Check the emergency lighting"},
        {"Saalbeleuchtung testen", "Test the house lights"},
        {"Pultbelegung dokumentieren", "Document the console patch"},
        {"Backup auf USB sichern", "Save a backup to USB"},
    };
    return checkItemsAus(t, texte);
}

}  // namespace kulisso
