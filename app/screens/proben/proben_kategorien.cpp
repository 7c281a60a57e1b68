/*
 * Turns the category and trade keys of rehearsal notes into what the screen shows, and picks and
 * describes the notes themselves. One constant table holds key, German and English label, icon and
 * colour of the built-in categories; the label, icon and colour lookups search it and fall back
 * when a key is not in it. The filter and the context labels read the production or the app state
 * and change neither. Nothing here is kept between calls except constant lists, so the functions
 * can be called in any order.
 */
#include "screens/proben/proben_kategorien.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/proben/proben_icons.h"
#include "utils/rollen/darsteller_notizen.h"

namespace kulisso {

namespace {

// One row of the category table. The key is plain ASCII and is compared as Latin-1; the labels
// hold umlauts and have to be read as UTF-8. The colour is 0xAARRGGBB.
struct ProbenKat {
    const char* key;
    const char* de;
    const char* en;
    Icon icon;
    QRgb farbe;
};

// The row order is the order `probenKategorien` hands out. A key added here also needs its own
// entry in `probenVorlagen`, which repeats the keys as literals.
const ProbenKat kProbenKats[] = {
    {"licht", "Licht", "Lighting", ic::lightbulb_outline, 0xFFFFD54F},
    {"regie", "Regie", "Direction", ic::theater_comedy, 0xFFF48FB1},
    {"ton", "Ton", "Sound", pic::volume_up, 0xFFA5D6A7},
    {"video", "Video", "Video", ic::videocam, 0xFF90CAF9},
    {"buehne", "Bühne", "Stage", ic::layers, 0xFFCE93D8},
    {"inspizient", "Inspizient", "Stage manager", pic::assignment, 0xFFFFAB91},
    {"allgemein", "Allgemein", "General", pic::notes, 0xFFB0BEC5},
};

// Gives a pointer into the constant table, so it stays valid; null for an empty key or one that is
// not built in. The match is exact, including case.
const ProbenKat* probenKat(const QString& key) {
    for (const ProbenKat& k : kProbenKats)
        if (key == QLatin1String(k.key)) return &k;
    return nullptr;
}

}  // namespace

// The list is built from the table on the first call and then shared, so the returned reference
// stays valid for the rest of the run.
const QStringList& probenKategorien() {
    static const QStringList keys = [] {
        QStringList l;
        for (const ProbenKat& k : kProbenKats) l << QString::fromLatin1(k.key);
        return l;
    }();
    return keys;
}

QString probenKategorieLabel(const AppLocalizations& l10n, const QString& key) {
    if (const ProbenKat* k = probenKat(key)) return l10n.waehle(QString::fromUtf8(k->de), QString::fromUtf8(k->en));
    if (key.isEmpty()) return {};
    // A key outside the table serves as its own label with a capital first letter: "maske" becomes
    // "Maske".
    return key.left(1).toUpper() + key.mid(1);
}

Icon probenKategorieIcon(const QString& key) {
    if (const ProbenKat* k = probenKat(key)) return k->icon;
    return ic::person_outline;
}

QColor probenKategorieFarbe(const QString& key) {
    // `fromRgba` takes the alpha byte from the value, so each colour has to carry its leading FF
    // to be opaque.
    if (const ProbenKat* k = probenKat(key)) return QColor::fromRgba(k->farbe);
    // The same grey as "allgemein", so an unknown category looks neutral rather than colourless.
    return QColor::fromRgba(0xFFB0BEC5);
}

// Phrases for "licht" and "video" get stronger tones than their category colour; every other key,
// unknown ones included, takes the category colour and its fallback.
QColor probenVorlagenFarbe(const QString& key) {
    if (key == u"licht") return QColor::fromRgba(0xFFFFC107);
    if (key == u"video") return QColor::fromRgba(0xFF2196F3);
    return probenKategorieFarbe(key);
}

// Builds the phrase lists anew on each call, since the texts depend on the `l10n` passed in. The
// phrases keep their written order, but the hash has no key order: walk `probenKategorien` to show
// the categories in sequence.
QHash<QString, QStringList> probenVorlagen(const AppLocalizations& l10n) {
    using Paar = std::pair<const char*, const char*>;
    const auto liste = [&l10n](std::initializer_list<Paar> paare) {
        QStringList l;
        for (const auto& [de, en] : paare) l << l10n.waehle(QString::fromUtf8(de), QString::fromUtf8(en));
        return l;
    };
    QHash<QString, QStringList> m;
    m.insert(QStringLiteral("licht"),
             liste({{"Licht zu hell", "Light too bright"}, {"Licht zu dunkel", "Light too dark"},
                    {"Einsatz zu früh", "Cue too early"}, {"Einsatz zu spät", "Cue too late"},
                    {"Farbe stimmt nicht", "Colour is wrong"}, {"Blende +", "Fade +"}, {"Blende -", "Fade -"},
                    {"Person im Dunkeln", "Person in the dark"}, {"Flackert", "Flickering"},
                    {"Offene Moving-Fahrt", "Open move"}, {"Cue fehlt", "Cue missing"}}));
    m.insert(QStringLiteral("regie"),
             liste({{"Auftritt zu früh", "Entrance too early"}, {"Abgang zu spät", "Exit too late"},
                    {"Position prüfen", "Check the position"}, {"Tempo anpassen", "Adjust the tempo"},
                    {"Text unklar", "Text unclear"}, {"Lauter sprechen", "Speak up"},
                    {"Blickrichtung prüfen", "Check where they look"}, {"Requisiten-Handhabung", "Prop handling"},
                    {"Absicht klären", "Clarify the intention"}, {"Nochmal proben", "Rehearse again"}}));
    m.insert(QStringLiteral("ton"),
             liste({{"Zu laut", "Too loud"}, {"Zu leise", "Too quiet"}, {"Einsatz zu früh", "Cue too early"},
                    {"Einsatz zu spät", "Cue too late"}, {"Mikro rauscht", "Mic hisses"}, {"Rückkopplung", "Feedback"},
                    {"Knackt", "Crackling"}, {"Mikro zu spät zu", "Mic closed too late"},
                    {"Balance stimmt nicht", "Balance is off"}, {"Cue fehlt", "Cue missing"}}));
    m.insert(QStringLiteral("video"),
             liste({{"Einsatz zu früh", "Cue too early"}, {"Einsatz zu spät", "Cue too late"},
                    {"Falscher Clip", "Wrong clip"}, {"Unscharf", "Out of focus"}, {"Schwarzbild", "Black frame"},
                    {"Format stimmt nicht", "Aspect ratio wrong"}, {"Ruckelt", "Stutters"},
                    {"Zu hell / zu dunkel", "Too bright / too dark"}, {"Cue fehlt", "Cue missing"}}));
    m.insert(QStringLiteral("buehne"),
             liste({{"Umbau zu langsam", "Scene change too slow"}, {"Umbau zu schnell", "Scene change too fast"},
                    {"Umbau zu laut", "Scene change too loud"}, {"Requisite fehlt", "Prop missing"},
                    {"Position falsch", "Wrong position"}, {"Vorhang prüfen", "Check the curtain"},
                    {"Vorhang zu spät", "Curtain too late"}, {"Weg versperrt", "Path blocked"},
                    {"Wackelt", "Wobbles"}, {"Boden verschmutzt", "Floor dirty"}}));
    m.insert(QStringLiteral("inspizient"),
             liste({{"Einsatz verpasst", "Cue missed"}, {"Stand-by zu spät", "Stand-by too late"},
                    {"Achtung früher geben", "Give the warning earlier"}, {"Ansage fehlt", "Call missing"},
                    {"Ablauf klären", "Clarify the running order"}, {"Pausenzeit prüfen", "Check the interval timing"},
                    {"Übergabe unklar", "Handover unclear"}}));
    m.insert(QStringLiteral("allgemein"),
             liste({{"Nachfragen", "Ask back"}, {"Erinnerung", "Reminder"}, {"Problem prüfen", "Look into the problem"},
                    {"Mit Technik klären", "Clarify with the crew"}, {"Fürs nächste Mal", "For next time"},
                    {"Nochmal proben", "Rehearse again"}, {"Klappt gut", "Works well"}}));
    return m;
}

// Appends a phrase to what is already typed, with exactly one blank between them: "Zu laut  " and
// "Knackt" give "Zu laut Knackt ". Text that is empty or only white space is replaced by the
// phrase.
QString mitVorlage(const QString& text, const QString& vorlage) {
    // Only white space at the end is cut; leading blanks and line breaks inside the text stay.
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1).isSpace()) --ende;
    // A blank after the phrase: what is typed next, with the caret at the end, is a word
    // of its own, not glued to the phrase. The note is stored trimmed.
    if (ende == 0) return vorlage + u' ';
    return text.left(ende) + u' ' + vorlage + u' ';
}

// The trade keys are a set of their own, apart from the categories: sound is "audio" here but
// "ton" there. A known key is capitalised, "licht" to "Licht"; any other gives an empty string.
QString probenGewerkKurz(const QString& gewerk) {
    static const QStringList bekannt{QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("video"),
                                     QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige")};
    if (!bekannt.contains(gewerk)) return {};
    return gewerk.left(1).toUpper() + gewerk.mid(1);
}

Icon probenGewerkIcon(const QString& gewerk) {
    if (gewerk == u"audio") return ic::audiotrack;
    if (gewerk == u"video") return ic::videocam;
    if (gewerk == u"technik") return ic::build;
    if (gewerk == u"requisiten") return ic::chair;
    if (gewerk == u"sonstige") return ic::more_horiz;
    // Reached by "licht" and by every key not named above.
    return ic::lightbulb_outline;
}

// Keeps the order of the production's notes. The result points into `p->rehearsalNotes`, so it
// must not be used after that list changes or the production goes away. A null production gives an
// empty list.
QList<const RehearsalNote*> probenNotizenFiltern(const Production* p, const ProbenFilter& f) {
    QList<const RehearsalNote*> aus;
    if (!p) return aus;
    // Stays null when no role is asked for, and also when the id matches no role; the role test
    // below is then skipped.
    const Role* rolle = nullptr;
    if (f.rolle)
        for (const Role& r : p->roles)
            if (r.id == *f.rolle) {
                rolle = &r;
                break;
            }
    const QString suche = f.suche.toLower();
    aus.reserve(p->rehearsalNotes.size());
    for (const RehearsalNote& n : p->rehearsalNotes) {
        // The tests are joined by "and": a note must pass them all. "alle" switches off the
        // category test, and a status other than "offen" or "erledigt" lets both kinds through.
        if (f.kategorie != u"alle" && n.category != f.kategorie) continue;
        if (f.status == u"offen" && n.done) continue;
        if (f.status == u"erledigt" && !n.done) continue;
        if (rolle && !notizGiltFuerRolle(n, *rolle)) continue;
        // A hit in either the text or the time stamp is enough. The search text is already in
        // lower case, so the note text is lowered to match.
        if (!suche.isEmpty() && !n.text.toLower().contains(suche) && !n.timestamp.contains(suche)) continue;
        aus.append(&n);
    }
    return aus;
}

namespace {

// A scene titled "Finale" with a cue numbered 12 gives "Finale / 12"; a null cue gives the title
// alone.
QString probenSzeneMitCue(const Scene& s, const Cue* cue) {
    if (!cue) return s.title;
    return s.title + QStringLiteral(" / ") + cue->displayNum();
}

}  // namespace

// Empty when the note has no scene or its scene is no longer in the production.
QString probenNotizKontext(const Production* p, const RehearsalNote& note) {
    if (!p || !note.sceneId) return {};
    for (const Scene& s : p->scenes) {
        if (s.id != *note.sceneId) continue;
        // A note tied to a scene but to no cue is shown with the scene's first cue, if there is
        // one.
        if (!note.cueId) return probenSzeneMitCue(s, s.cues.isEmpty() ? nullptr : &s.cues.front());
        for (const Cue& c : s.cues)
            if (c.id == *note.cueId) return probenSzeneMitCue(s, &c);
        // The note names a cue that this scene does not hold: the title stands alone, and no other
        // cue is put in its place.
        return s.title;
    }
    return {};
}

// The label for the current position in the show, empty without a current scene. It is formed like
// the label of a stored note, but read from the state.
QString probenEingabeKontext(AppState& state) {
    const Scene* s = state.currentScene();
    if (!s) return {};
    const Cue* cue = nullptr;
    if (state.currentCueId)
        for (const Cue& c : s->cues)
            if (c.id == *state.currentCueId) cue = &c;
    // Unlike in `probenNotizKontext`, a current cue that is not in this scene also falls back to
    // the first cue, not just a missing one.
    if (!cue && !s->cues.isEmpty()) cue = &s->cues.front();
    return probenSzeneMitCue(*s, cue);
}

}  // namespace kulisso
