// Merge conflicts as the state tells them: the notes the shared file's cycles and the
// live session bring, and a field committed over a value that arrived under its typing.

#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/json_stellen.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QPointer>
#include <QSysInfo>

namespace kulisso {

// One place a merge changed while a field was being typed in: what the state held
// before the merge (the value the typing builds on) and what it holds since.
struct AppState::UeberholteEingabe {
    struct Stelle {
        JsonStelle stelle;
        std::optional<Json> basis;
        std::optional<Json> jetzt;
    };
    std::uint64_t lauf = 0;      // the typing it belongs to
    std::uint64_t genommen = 0;  // the fields' count of values taken when it was kept
    QString produktion;
    QString von;                 // whose copy the merge brought
    std::vector<Stelle> stellen;
    // The merge's own save step comes next: nothing to compare in it.
    bool frisch = false;
    // Conflict notes an operation made itself for the typed value it was given.
    std::vector<MergeKonflikt> gemeldet;

    void leeren() {
        stellen.clear();
        gemeldet.clear();
        frisch = false;
    }
};

void AppState::UeberholteEingabeLoeschen::operator()(UeberholteEingabe* u) const { delete u; }

AppState::UeberholteEingabe& AppState::_ueberholt() {
    if (!m_ueberholt) m_ueberholt.reset(new UeberholteEingabe);
    return *m_ueberholt;
}

namespace {

QString konflikteEigenerHost() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Unbekannt") : host;
}

bool konflikteGleich(const Json* a, const Json* b) {
    if (!a || !b) return a == b;
    return a->type() == b->type() && *a == *b;
}

bool konflikteSelberOrt(const MergeKonflikt& a, const MergeKonflikt& b) {
    return a.liste == b.liste && a.eltern == b.eltern && a.id == b.id && a.feld == b.feld;
}

}  // namespace

void AppState::_konflikteMelden(const QStringList& texte) {
    if (texte.isEmpty()) return;
    m_konfliktHinweise = texte;
    ++m_konfliktHinweisNummer;
}

void AppState::_eingabeKonfliktFesthalten(const MergeKonflikt& k, const Json& ergebnis, const QString& von) {
    Production* p = currentProduction();
    if (!p) return;
    const RehearsalNote n = konfliktNotiz(k, ergebnis, {konflikteEigenerHost(), von, true});
    for (const RehearsalNote& da : p->rehearsalNotes)
        if (da.id == n.id) return;
    p->rehearsalNotes.append(n);
    aendern(Aenderung::Notizen);
    _konflikteMelden({n.text});
}

bool AppState::_eingabeAbgleichen(const QString& liste, const QString& eltern, const QString& id, const QString& feld,
                                  const QString& beginn, const QString& jetzt, const QString& eingabe) {
    // The field's typing is this computer's copy (mine), the state's value the other's
    // (theirs), what the field showed when the typing began their common base.
    const Json dort = jText(jetzt), hier = jText(eingabe), basis = jText(beginn);
    switch (mergeZeile(&dort, &hier, &basis)) {
    case MergeZeile::nurDort:
        return false;
    case MergeZeile::beideVerschieden:
        break;
    default:
        return true;
    }
    Production* p = currentProduction();
    if (!p) return true;
    const MergeKonflikt k{liste.toStdString(), eltern.toStdString(), id.toStdString(), feld.toStdString(), hier, dort,
                          MergeKonflikt::Art::beide, basis};
    const bool passt = m_ueberholt && m_ueberholt->produktion == p->id && !m_ueberholt->stellen.empty();
    _eingabeKonfliktFesthalten(k, p->toJson(), passt ? m_ueberholt->von : QString());
    // The save step that follows finds the same place changed: it is settled.
    if (passt) m_ueberholt->gemeldet.push_back(k);
    return true;
}

// ---- A typed field's commit over what a merge brought -----------------------------

std::optional<Json> AppState::_eingabeVorDemMerge() const {
    const Production* p = currentProduction();
    if (!p || !eingabeLaufend()) return std::nullopt;
    return p->toJson();
}

void AppState::_eingabeNachDemMerge(const std::optional<Json>& vorher, const QString& von) {
    const std::uint64_t lauf = eingabeLaufend();
    const Production* p = currentProduction();
    if (!vorher || !lauf || !p) return;
    const std::vector<JsonUnterschied> anders = jsonUnterschiede(*vorher, p->toJson());
    UeberholteEingabe& u = _ueberholt();
    if (u.lauf != lauf || u.produktion != p->id || u.genommen != eingabeStandZaehler()) {
        u.leeren();
        u.lauf = lauf;
        u.produktion = p->id;
        u.genommen = eingabeStandZaehler();
    }
    for (const JsonUnterschied& d : anders) {
        bool da = false;
        // A place changed again: the typing still builds on what was there before the first.
        for (UeberholteEingabe::Stelle& s : u.stellen)
            if (s.stelle == d.stelle) {
                s.jetzt = d.nachher;
                da = true;
                break;
            }
        if (!da) u.stellen.push_back({d.stelle, d.vorher, d.nachher});
    }
    if (!von.isEmpty()) u.von = von;
    u.frisch = !u.stellen.empty();
}

void AppState::_eingabenAbgleichen() {
    if (!m_ueberholt || m_ueberholt->stellen.empty()) return;
    UeberholteEingabe& u = *m_ueberholt;
    if (std::exchange(u.frisch, false)) return;
    Production* p = currentProduction();
    if (!p || p->id != u.produktion || u.lauf != eingabeLaufend() || u.genommen != eingabeStandZaehler()) {
        // The typing is over, or its field shows the state's value: nothing of it is left
        // to meet what arrived.
        u.leeren();
        return;
    }
    const std::vector<MergeKonflikt> gemeldet = std::exchange(u.gemeldet, {});
    const Json stand = p->toJson();
    const bool getippt = eingabeWirdUebernommen();
    struct Zurueck {
        JsonStelle stelle;
        std::optional<Json> wert;
        std::optional<Json> eingabe;
    };
    std::vector<Zurueck> zurueck;
    std::vector<MergeKonflikt> konflikte;
    for (UeberholteEingabe::Stelle& s : u.stellen) {
        const Json* jetzt = jsonBei(stand, s.stelle);
        const Json* angekommen = s.jetzt ? &*s.jetzt : nullptr;
        if (konflikteGleich(jetzt, angekommen)) continue;
        if (!getippt) {
            // Another operation set it (a button, an undo): that is the state's value now.
            s.jetzt = jetzt ? std::optional<Json>(*jetzt) : std::nullopt;
            continue;
        }
        const Json* basis = s.basis ? &*s.basis : nullptr;
        // As two copies meet in a merge: the arrived value is theirs, the typed one mine,
        // what the typing built on their base.
        switch (mergeZeile(angekommen, jetzt, basis)) {
        case MergeZeile::nurDort:
            zurueck.push_back({s.stelle, s.jetzt, jetzt ? std::optional<Json>(*jetzt) : std::nullopt});
            break;
        case MergeZeile::beideVerschieden: {
            // Nothing to keep when the other side removed it.
            if (!angekommen) break;
            MergeKonflikt k;
            konfliktOrtSetzen(k, s.stelle);
            k.gewinnt = jetzt ? *jetzt : Json();
            k.verliert = *angekommen;
            k.art = MergeKonflikt::Art::beide;
            k.basis = basis ? *basis : Json();
            bool schon = false;
            for (const MergeKonflikt& g : gemeldet) schon = schon || konflikteSelberOrt(g, k);
            if (!schon) konflikte.push_back(std::move(k));
            break;
        }
        default:
            break;
        }
    }
    const QString von = u.von;
    // The field's first commit since the merge: it writes its own place each time, so
    // what it did not write now the merge changed elsewhere, and the rest is no longer
    // compared (nor read at every key).
    if (getippt) u.leeren();
    for (const MergeKonflikt& k : konflikte) _eingabeKonfliktFesthalten(k, stand, von);
    if (zurueck.empty()) return;
    // Put back once the edit is through: the operation that saved may still hold what
    // it changed.
    QPointer<AppState> selbst(this);
    const QString produktion = p->id;
    nachDerEingabe([selbst, produktion, zurueck = std::move(zurueck)] {
        if (!selbst) return;
        Production* q = selbst->currentProduction();
        if (!q || q->id != produktion) return;
        Json j = q->toJson();
        bool geaendert = false;
        for (const Zurueck& z : zurueck) {
            // Changed again since (the field typed on): that stands.
            const Json* jetzt = jsonBei(j, z.stelle);
            if (!konflikteGleich(jetzt, z.eingabe ? &*z.eingabe : nullptr)) continue;
            geaendert = jsonSetzen(j, z.stelle, z.wert) || geaendert;
        }
        if (geaendert) selbst->_karteEinsetzen(j, {});
    });
}

}  // namespace kulisso
