/*
 * Decides which effects a cue's tag has, such as a follow spot, a flight or a safety hazard. A
 * list stored with the tag in the production wins; otherwise the effects are suggested from the
 * label, the section and the department. Safety kinds are found by keywords inside the label, the
 * other effects by whole labels. While a WirkungenGemerkt object lives, results for its production
 * are remembered on that thread, and lookups for other productions are computed afresh.
 */
#include "utils/cues/etikett_wirkung.h"

#include "utils/cues/reihenfolge.h"

namespace kulisso {

namespace {

struct ArtWorte {
    SicherheitsArt art;
    QStringList worte;
};

// Tested in this order, not the list order: dry ice before haze (so "Bodennebel"
// is dry ice) and strobe before laser.
const QList<ArtWorte>& schlagworte() {
    // The words must be in lower case, because the label is lowered before the search.
    static const QList<ArtWorte> t = {
        {SicherheitsArt::trockeneis,
         {"trockeneis", "dry ice", "co2", "stickstoff", "nitrogen", "bodennebel", "low fog",
          QStringLiteral("kältenebel")}},
        {SicherheitsArt::brandmelder, {"nebel", "dunst", "haze", "hazer", "rauch", "fog", "smoke"}},
        {SicherheitsArt::feuer, {"pyro", "funken", "feuer", "flamme", "fire"}},
        {SicherheitsArt::stroboskop, {"strobe", "stroboskop"}},
        {SicherheitsArt::laser, {"laser"}},
        {SicherheitsArt::maschinerie,
         {"versenkung", "hubpodium", QStringLiteral("drehbühne"), "flugwerk"}},
        {SicherheitsArt::absturz, {"absturz", "sturz", "sprung"}},
        {SicherheitsArt::wasser,
         {"wasser", "regen", "konfetti", "schnee", "luftschlange", "water", "confetti", "snow"}},
        {SicherheitsArt::allgemein, {"sicherheit"}},
    };
    return t;
}

}  // namespace

// Reading a safety key back and the list of choosable effects both run over this list, so a new
// kind must be added here too.
const QList<SicherheitsArt>& sicherheitsArten() {
    static const QList<SicherheitsArt> arten = {
        SicherheitsArt::brandmelder, SicherheitsArt::trockeneis, SicherheitsArt::feuer,
        SicherheitsArt::laser,       SicherheitsArt::stroboskop, SicherheitsArt::maschinerie,
        SicherheitsArt::absturz,     SicherheitsArt::wasser,     SicherheitsArt::allgemein,
    };
    return arten;
}

QString sicherheitsArtName(SicherheitsArt art) {
    switch (art) {
    case SicherheitsArt::brandmelder: return QStringLiteral("brandmelder");
    case SicherheitsArt::trockeneis: return QStringLiteral("trockeneis");
    case SicherheitsArt::feuer: return QStringLiteral("feuer");
    case SicherheitsArt::laser: return QStringLiteral("laser");
    case SicherheitsArt::stroboskop: return QStringLiteral("stroboskop");
    case SicherheitsArt::maschinerie: return QStringLiteral("maschinerie");
    case SicherheitsArt::absturz: return QStringLiteral("absturz");
    case SicherheitsArt::wasser: return QStringLiteral("wasser");
    case SicherheitsArt::allgemein: return QStringLiteral("allgemein");
    }
    return {};
}

QString Wirkung::sicher(SicherheitsArt art) { return QStringLiteral("sicher:") + sicherheitsArtName(art); }

// Compares against freshly built keys instead of cutting off the prefix, so reading cannot drift
// from writing.
std::optional<SicherheitsArt> Wirkung::sicherheit(const QString& key) {
    for (SicherheitsArt a : sicherheitsArten()) {
        if (sicher(a) == key) return a;
    }
    return std::nullopt;
}

std::optional<SicherheitsArt> sicherheitsArt(const QString& wert) {
    const QString t = trimmeText(wert).toLower();
    if (t.isEmpty()) return std::nullopt;
    for (const ArtWorte& aw : schlagworte()) {
        for (const QString& w : aw.worte) {
            // A keyword may sit anywhere in the label, and the first kind that matches ends the
            // search: "Nebelmaschine" contains "nebel" and gives brandmelder.
            if (t.contains(w)) return aw.art;
        }
    }
    return std::nullopt;
}

// The department's effect comes first, then at most one safety effect. In "technik", "Versenkung"
// gives fahrt plus the maschinerie key, while "Wagen" gives fahrt alone.
QStringList wirkungVorschlag(const QString& sectionId, const QString& gewerk, const QString& wert) {
    // Moods and colours are descriptive, so even a mood called "Feuer" suggests no hazard.
    if (sectionId == u"moods" || sectionId == u"colors") return {};
    const QString t = trimmeText(wert).toLower();
    const auto art = sicherheitsArt(wert);
    QStringList out;
    if (gewerk == u"licht") {
        if (t == u"follow") out << Wirkung::verfolger;
    } else if (gewerk == u"audio") {
        if (sectionId == u"au_aktion") {
            if (t == u"mikro auf") out << Wirkung::mikroAuf;
            else if (t == u"mikro zu") out << Wirkung::mikroZu;
        }
    } else if (gewerk == u"technik") {
        if (t == QStringLiteral("bühnenzug")) out << Wirkung::zugfahrt;
        else if (t == u"hubpodium" || t == u"versenkung" || t == QStringLiteral("drehbühne") ||
                 t == u"wagen")
            out << Wirkung::fahrt;
    } else if (gewerk == u"sonstige") {
        if (t == QStringLiteral("kostüm")) out << Wirkung::umzug;
    } else if (gewerk == u"requisiten") {
        if (t == u"uebergabe" || t == QStringLiteral("übergabe")) out << Wirkung::requisit;
    }
    if (art) out << Wirkung::sicher(*art);
    return out;
}

// Searches the regular sections before the custom ones, so the former win if an id occurs in both.
// The pointer leads into the production and holds only while its section lists are unchanged.
const Section* etikettBereich(const Production* production, const QString& sectionId) {
    if (!production) return nullptr;
    for (const Section& s : production->sections)
        if (s.id == sectionId) return &s;
    for (const Section& s : production->customSections)
        if (s.id == sectionId) return &s;
    return nullptr;
}

// None means that nothing was decided and the suggestion applies; an empty list means the tag has
// no effect. Case is ignored, but spaces are not trimmed here.
std::optional<QStringList> wirkungenVonHand(const Production* production, const QString& sectionId,
                                            const QString& wert) {
    const Section* s = etikettBereich(production, sectionId);
    if (!s) return std::nullopt;
    const QString gesucht = wert.toLower();
    for (const TagDef& t : s->tags) {
        if (t.label.toLower() == gesucht) return t.wirkungen;
    }
    return std::nullopt;
}

namespace {
thread_local WirkungenGemerkt* tGemerkt = nullptr;
}  // namespace

// Objects can be nested: each keeps the one before it and puts it back when destroyed. They must
// therefore end in reverse order, on the thread that created them.
WirkungenGemerkt::WirkungenGemerkt(const Production* production) : production_(production), vorher_(tGemerkt) {
    tGemerkt = this;
}

WirkungenGemerkt::~WirkungenGemerkt() { tGemerkt = vorher_; }

namespace {
QStringList wirkungenErmitteln(const Production* production, const QString& sectionId, const QString& wert,
                               const QString& fallbackGewerk) {
    if (auto hand = wirkungenVonHand(production, sectionId, wert)) return *hand;
    const Section* s = etikettBereich(production, sectionId);
    // The section's own department takes precedence; the fallback serves ids the production does
    // not know.
    return wirkungVorschlag(sectionId, s ? s->gewerk : fallbackGewerk, wert);
}
}  // namespace

QStringList wirkungenVon(const Production* production, const QString& sectionId,
                         const QString& wert, const QString& fallbackGewerk) {
    WirkungenGemerkt* m = tGemerkt;
    // Only the address is compared. Changes to tags or sections of the same production do not show
    // in results already remembered.
    if (!m || m->production() != production) return wirkungenErmitteln(production, sectionId, wert, fallbackGewerk);
    // The separator keeps different triples apart: "ab" with "c" would otherwise give the same key
    // as "a" with "bc".
    const QString schluessel = sectionId + QChar(0x1f) + wert + QChar(0x1f) + fallbackGewerk;
    auto it = m->gemerkt.constFind(schluessel);
    if (it == m->gemerkt.cend())
        it = m->gemerkt.insert(schluessel, wirkungenErmitteln(production, sectionId, wert, fallbackGewerk));
    return *it;
}

// A label that has the effect in two sections of the cue is listed twice.
QStringList etikettenMitWirkung(const Production* production, const Cue& cue, const QString& key) {
    QStringList out;
    for (const auto& [sectionId, labels] : cue.tagValues) {
        for (const QString& label : labels) {
            if (wirkungenVon(production, sectionId, label, cue.gewerk).contains(key)) out << label;
        }
    }
    return out;
}

bool hatWirkung(const Production* production, const Cue& cue, const QString& key) {
    return !etikettenMitWirkung(production, cue, key).isEmpty();
}

// Must cover what wirkungVorschlag can suggest for the department, or a suggested effect could not
// be chosen by hand. An unknown department gets the safety effects only.
QStringList wirkungenWaehlbar(const QString& gewerk) {
    QStringList out;
    if (gewerk == u"licht") out << Wirkung::verfolger;
    else if (gewerk == u"audio") out << Wirkung::mikroAuf << Wirkung::mikroZu;
    else if (gewerk == u"technik") out << Wirkung::zugfahrt << Wirkung::fahrt;
    else if (gewerk == u"sonstige") out << Wirkung::umzug;
    else if (gewerk == u"requisiten") out << Wirkung::requisit;
    for (SicherheitsArt a : sicherheitsArten()) out << Wirkung::sicher(a);
    return out;
}

}  // namespace kulisso
