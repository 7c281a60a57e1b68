/*
 * Groups a production's props into preparation tables and lists them in running order.
 * requisitenTische sorts props by where they are laid out, while requisitenLaufliste orders them
 * by scene, cue and plan position. Both go through requisitCue, so a cue that is found decides the
 * scene and the prop's own scene field is only the fallback. The lists hold pointers into
 * production.propPlan and are valid only while that production lives and its plan stays unchanged.
 */
#include "utils/requisite/requisitentische.h"

#include "utils/rollen/darsteller_notizen.h"

#include <QHash>

#include <algorithm>

namespace kulisso {

namespace {

// The position of a scene; the number of scenes for an id no scene has.
int _rang(const Production& production, const QString& szeneId) {
    for (int i = 0; i < production.scenes.size(); ++i)
        if (production.scenes[i].id == szeneId) return i;
    // One past the last index, so props of an unknown scene sort behind those of real scenes.
    return int(production.scenes.size());
}

}  // namespace

// Makes " Bühne Links" and "bühne links" the same table.
QString tischSchluessel(const QString& ort) { return ort.trimmed().toLower(); }

bool ortIstDarsteller(const QString& ort, const QList<Role>& roles) {
    const QString kopf = ort.section(u',', 0, 0).trimmed();
    if (kopf.isEmpty()) return false;
    const QList<RollenFund> treffer = rollenFundstellen(kopf, roles);
    // The text before the first comma must be exactly one role: "König, linke Tasche" counts if
    // the single match runs from 0 to 5. Several matches, or words left over, make it a place.
    return treffer.size() == 1 && treffer.first().start == 0 && treffer.first().ende >= kopf.size();
}

QList<RequisitenTisch> requisitenTische(const Production& production) {
    RequisitenTisch darsteller{{}, TischArt::darsteller, {}};
    RequisitenTisch ohne{{}, TischArt::ohne, {}};
    QList<RequisitenTisch> orte;
    // Holds indexes into `orte` rather than pointers, because appending a table may move the
    // others in memory.
    QHash<QString, qsizetype> nachSchluessel;
    for (const PropItem& prop : production.propPlan) {
        const QString b = prop.bereitstellung.trimmed();
        if (b.isEmpty()) {
            ohne.requisiten.append(&prop);
        } else if (ortIstDarsteller(b, production.roles)) {
            darsteller.requisiten.append(&prop);
        } else {
            const QString schluessel = tischSchluessel(b);
            auto it = nachSchluessel.constFind(schluessel);
            if (it == nachSchluessel.constEnd()) {
                it = nachSchluessel.insert(schluessel, orte.size());
                // The first spelling met becomes the table's name; later variants only add their
                // props.
                orte.append(RequisitenTisch{b, TischArt::ort, {}});
            }
            orte[*it].requisiten.append(&prop);
        }
    }
    // The earliest scene of each table once; ties keep the order of first mention.
    QList<std::pair<int, qsizetype>> folge;
    for (qsizetype i = 0; i < orte.size(); ++i) {
        int frueheste = int(production.scenes.size());
        for (const PropItem* prop : orte[i].requisiten)
            frueheste = std::min(frueheste, _rang(production, requisitSzene(production, *prop)));
        folge.append({frueheste, i});
    }
    // Pairs compare by scene, then by index. The index is unique, so no stable sort is needed:
    // ranks 3, 0, 3 give tables 1, 0, 2.
    std::sort(folge.begin(), folge.end());
    QList<RequisitenTisch> r;
    for (const auto& [rang, i] : folge) r.append(orte[i]);
    if (!darsteller.requisiten.isEmpty()) r.append(darsteller);
    if (!ohne.requisiten.isEmpty()) r.append(ohne);
    return r;
}

QList<const PropItem*> requisitenLaufliste(const Production& production) {
    struct Schluessel {
        int szene, cue;
        qsizetype pos;
        const PropItem* prop;
    };
    QList<Schluessel> liste;
    for (qsizetype i = 0; i < production.propPlan.size(); ++i) {
        const PropItem& prop = production.propPlan[i];
        // Cue -1 puts a prop without a known cue ahead of its scene's first cue, which has index
        // 0.
        Schluessel k{_rang(production, prop.szene), -1, i, &prop};
        if (const std::optional<RequisitCueOrt> ort = requisitCue(production, prop)) {
            k.szene = _rang(production, ort->szene->id);
            // The cue's index by pointer distance, which requires ort->cue to point into this very
            // scene's list.
            k.cue = int(ort->cue - ort->szene->cues.constData());
        }
        liste.append(k);
    }
    // The plan position settles ties, so props at the same cue keep the order of the plan.
    std::sort(liste.begin(), liste.end(),
              [](const Schluessel& a, const Schluessel& b) { return std::tie(a.szene, a.cue, a.pos) < std::tie(b.szene, b.cue, b.pos); });
    QList<const PropItem*> r;
    for (const Schluessel& k : liste) r.append(k.prop);
    return r;
}

QList<const PropItem*> requisitenAmCue(const Production& production, const QString& cueId) {
    QList<const PropItem*> r;
    for (const PropItem& p : production.propPlan)
        if (p.cueId == cueId) r.append(&p);
    return r;
}

std::optional<RequisitCueOrt> requisitCue(const Production& production, const PropItem& prop) {
    return cueMitSzene(production, prop.cueId);
}

QString requisitSzene(const Production& production, const PropItem& prop) {
    const std::optional<RequisitCueOrt> ort = requisitCue(production, prop);
    return ort ? ort->szene->id : prop.szene;
}

QString requisitSzeneKurz(const Production& production, const QString& szeneId) {
    const int i = _rang(production, szeneId);
    // The unknown-scene rank equals the scene count and must not be used as an index.
    return i < production.scenes.size() ? _szeneKurz(production, i) : QString();
}

QString requisitUnterzeile(const Production& production, const PropItem& prop) {
    QStringList teile;
    if (const std::optional<RequisitCueOrt> ort = requisitCue(production, prop)) teile << ort->cue->displayNum();
    // Role ids no longer found are skipped, and blank parts are removed below, so no separator
    // stands alone.
    for (const QString& id : prop.rollen) {
        const auto rolle = std::find_if(production.roles.cbegin(), production.roles.cend(), [&](const Role& r) { return r.id == id; });
        if (rolle != production.roles.cend()) teile << rolle->name;
    }
    teile.removeIf([](const QString& t) { return t.trimmed().isEmpty(); });
    return teile.join(QStringLiteral(" \u00B7 "));
}

}  // namespace kulisso
