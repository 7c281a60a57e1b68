/*
 * Translates the example's texts from German to English by looking up whole strings in one fixed
 * table. Two forms are built from that table on first use: a hash map of UTF-8 strings for
 * translating JSON, and a list of QString pairs in table order for callers. demoInsEnglische walks
 * a JSON value recursively and rebuilds it with the known strings replaced. A new text therefore
 * needs only one new row, spelt exactly as in the data.
 */
#include "providers/beispiel/demo_texte.h"

#include <string>
#include <unordered_map>

namespace kulisso {

namespace {

// Both pointers refer to string literals, which live as long as the program, so nothing has to be
// freed or copied here.
struct Paar {
    const char* de;
    const char* en;
};

// Ids, numbers, tag values, performer and contact names and the verses of the
// surtitles are not in here: they read the same in both languages.
constexpr Paar kPaare[] = {
    {"Beispiel: Hamlet", "Example: Hamlet"},
    {"1 · Prolog", "1 · Prologue"},
    {"2 · Hamlet & Geist", "2 · Hamlet & Ghost"},
    {"3 · Ophelias Lied", "3 · Ophelia’s Song"},
    {"Schlossterrasse", "Castle terrace"},
    {"Salon", "Drawing room"},
    {"Nebliger Hof, blaues Streiflicht.", "Misty courtyard, blue side light."},
    {"Geist", "Ghost"},
    {"Blackout → Mondlicht", "Blackout → moonlight"},
    {"Windatmo ein", "Wind ambience in"},
    {"Sternenhimmel-Loop", "Starry sky loop"},
    {"Kaltes Toplight Geist", "Cold top light on the ghost"},
    {"Donnerschlag", "Thunderclap"},
    {"Gewitter-Einspieler", "Thunderstorm clip"},
    {"Versenkung Geist hoch", "Ghost trap up"},
    {"Schädel bereitstellen", "Set the skull"},
    {"Warmes Spezial Ophelia", "Warm special on Ophelia"},
    {"Playback „Lied\"", "Playback \"Song\""},
    {"Playback Lied", "Playback song"},
    {"Auftritt Geist von SR.", "Ghost enters from SR."},
    {"Ophelia bekommt vor ihrem Auftritt die Blumen von der Requisite gereicht. Einsatz erst nach dem Abklingen "
     "des Vorgänger-Applauses.",
     "Props hand Ophelia the flowers before her entrance. Go only once the applause for the previous scene has died "
     "down."},
    {"Bühnenhöhe", "Stage level"},
    {"Requisitentisch SR", "Props table SR"},
    {"nach Szene 2", "after scene 2"},
    {"Requisite", "Props"},
    {"Bauprobe", "Mock-up rehearsal"},
    {"Technische Einrichtung", "Fit-up"},
    {"Hauptprobe", "Final rehearsal"},
    {"Premiere", "Opening night"},
    {"Großes Haus", "Main house"},
    {"Probebühne 2", "Rehearsal stage 2"},
    {"Lichtdesign", "Lighting design"},
    {"Tonmeister", "Sound engineer"},
    {"Medien / Video", "Media / video"},
    {"Bühnentechnik", "Stage crew"},
    {"Inspizienz", "Stage manager"},
    {"Regie: hier 2 Sek. warten, bevor das Mondlicht kommt.", "Director: hold 2 s here before the moonlight comes in."},
    {"Donnerschlag kommt zu früh, auf Stichwort „Verdammt\"", "Thunderclap comes too early, on the cue \"Damned\""},
    {"Schädel lag falsch herum, Requisite informiert", "Skull was the wrong way round, props told"},
    {"Q1 Mondlicht 10% heller", "Q1 moonlight 10% brighter"},
    {"Vor der Vorstellung", "Before the performance"},
    {"Vorfälle (Vorstellung)", "Incidents (performance)"},
    {"Funkstrecken eingeschaltet & Akkus geprüft", "Radio mics switched on & batteries checked"},
    {"Nebelmaschine aufgefüllt", "Fog machine filled"},
    {"Requisitentisch SR bestückt (Schädel, Blumen)", "Props table SR set (skull, flowers)"},
    {"Beamer & Mediaserver hochgefahren", "Projector & media server started"},
    {"Inspizientenpult-Sprechverbindung getestet", "Stage manager's desk intercom tested"},
    {"20:14 · 2 · Hamlet & Geist / Q2 — Geistlicht kam 1 Sek. zu spät",
     "20:14 · 2 · Hamlet & Ghost / Q2 — ghost light was 1 s late"},
    {"20:41 · 3 · Ophelias Lied / A6 — Playback knackte beim Start",
     "20:41 · 3 · Ophelia’s Song / A6 — playback crackled at the start"},
    {"LED-Wand", "LED wall"},
    {"Rückwand", "Back wall"},
    {"Prospekt", "Backdrop"},
    {"Mediaserver Out 1", "Media server out 1"},
    {"Mediaserver Out 2", "Media server out 2"},
    {"Frontlicht-Brücke", "Front light bridge"},
    {"Gegenlicht + Prospekt", "Back light + backdrop"},
    {"Kronleuchter (Salon)", "Chandelier (drawing room)"},
    {"Zug 1", "Bar 1"},
    {"Zug 4", "Bar 4"},
    {"Punktzug 3", "Point hoist 3"},
    {"Achtung", "Warning"},
    {"Szenenwechsel", "Scene change"},
    {"Windatmo (Demo)", "Wind ambience (demo)"},
    {"nur Szene 3", "scene 3 only"},
    {"Schädel", "Skull"},
    {"PAR 64 CP62", "PAR 64 CP62"},
    {"Leistung", "Power"},
    {"Gewicht", "Weight"},
    {"Abstrahlwinkel", "Beam angle"},
    {"Fassung", "Lamp base"},
    {"Einleuchten Mo", "Focus session Mon"},
    {"Zug 4 hängt 20 cm tiefer als im Plan. Fokus am Montag nachziehen. Kronleuchter im Salon bleibt aus, solange "
     "der Geist steht.",
     "Bar 4 hangs 20 cm lower than planned. Touch up the focus on Monday. The chandelier in the drawing room stays "
     "off while the ghost is standing."},
    {"Vor dem Einleuchten", "Before focusing"},
    {"Sicherheitsketten geprüft", "Safety chains checked"},
    {"Farbfilter sortiert", "Colour filters sorted"},
    {"Hubarbeitsbühne bestellt", "Lift platform ordered"},
    {"Dimmer-Check mit Technik", "Dimmer check with the stage crew"},
    {"Funkstrecken", "Radio mics"},
    {"Sender", "Transmitter"},
    {"Frequenzband", "Frequency band"},
    {"606 bis 678 MHz", "606 to 678 MHz"},
    {"Akkulaufzeit", "Battery life"},
    {"Fundus prüfen", "Check the store"},
    {"Schädel poliert", "Skull polished"},
    {"Blumen frisch bestellt", "Fresh flowers ordered"},
    {"Ersatz-Kelch bereitgelegt", "Spare goblet laid out"},
    {"S. 1", "p. 1"},
    {"S. 2", "p. 2"},
    {"S. 3", "p. 3"},
    {"Wache geht auf und ab.", "The watch paces up and down."},
    {"Der Geist erscheint.", "The Ghost appears."},
    {"Vorhang", "Curtain"},
};

// Built on the first call and kept until the program ends; the language makes this initialisation
// of a local static happen once, even with several threads. Callers get a reference to the shared
// map and cannot change it.
const std::unordered_map<std::string, std::string>& nachschlag() {
    static const std::unordered_map<std::string, std::string> h = [] {
        std::unordered_map<std::string, std::string> m;
        // emplace keeps an existing entry, so of two rows with the same German text the first
        // would count here, while demoWoerterbuch would list both.
        for (const Paar& p : kPaare) m.emplace(p.de, p.en);
        return m;
    }();
    return h;
}

}  // namespace

// Keeps the order of the table, which the hash map does not. It is built once, like the map, and
// handed out by reference.
const QList<std::pair<QString, QString>>& demoWoerterbuch() {
    static const QList<std::pair<QString, QString>> l = [] {
        QList<std::pair<QString, QString>> r;
        for (const Paar& p : kPaare) r.append({QString::fromUtf8(p.de), QString::fromUtf8(p.en)});
        return r;
    }();
    return l;
}

// Returns a new value and leaves the input as it is. Only a complete match counts: "Salon" becomes
// "Drawing room", while a longer text that contains the word stays German. The lookup does not
// know which field a string comes from, so a new row changes every string value with that text,
// tag values included, and one German text can have only one translation.
Json demoInsEnglische(const Json& wert) {
    if (wert.is_string()) {
        // get_ref reads the stored string without copying it. The comparison is by bytes, so case,
        // blanks and the kind of quotation mark all count.
        const auto it = nachschlag().find(wert.get_ref<const std::string&>());
        // A string without a row comes back unchanged, which is how ids, names and texts that are
        // already English pass through.
        return it == nachschlag().end() ? wert : Json(it->second);
    }
    if (wert.is_array()) {
        // Starting from an explicit array keeps an empty one an array; a default Json would come
        // back as null. Length and order stay the same, so ["Leistung", "1000 W"] gives ["Power",
        // "1000 W"].
        Json a = Json::array();
        for (const Json& e : wert) a.push_back(demoInsEnglische(e));
        return a;
    }
    if (wert.is_object()) {
        Json o = Json::object();
        // Only values are translated, never keys. Keys name the fields, and a reader of the result
        // could not find them under a translated name. {"surface": "Prospekt"} gives {"surface":
        // "Backdrop"}.
        for (auto it = wert.begin(); it != wert.end(); ++it) o[it.key()] = demoInsEnglische(it.value());
        return o;
    }
    // Numbers, booleans and null hold no text and end the recursion as plain copies.
    return wert;
}

}  // namespace kulisso
