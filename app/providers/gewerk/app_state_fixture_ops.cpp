/*
 * Brings the department lists into line with the tags of the cues, and takes ground plans out of
 * the light stage plans. `folgenIn` is the core: it indexes the cues in view, drops or refreshes
 * the untouched tag-made entries, renames video-device values, and then lets the creators add what
 * is still lacking. `Blick` decides which cues a pass sees, so the same code serves a pass over
 * the whole production and one over a few edited cues. The `etikettFolgenAbgleichen` functions run
 * it on the current production and announce changes to the state; the other entry points work on
 * the production they are given.
 */
#include "providers/gewerk/app_state_fixture_ops.h"

#include "providers/app_state.h"
#include "utils/rollen/cue_rollen.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/ton_video/video_ausgabe.h"
#include "utils/technik/zuege.h"

#include <QSet>

#include <algorithm>

namespace kulisso::AppStateFixtureOps {

namespace {

// Marks an entry as made from a tag. `folgenIn` refreshes or removes follow-spot entries, quick
// changes and props only when their id begins with it, so the creators must put it in front.
const QString kTag = QStringLiteral("tag-");

// Points into the production's scenes, so it is good only until a write copies or moves them.
struct Ort {
    const Cue* cue = nullptr;
    const Scene* scene = nullptr;
};

// Whether a narrowed pass (`nur`) looks at the cue.
bool imBlick(const QSet<QString>* nur, const QString& cueId) { return !nur || nur->contains(cueId); }

// The cues a pass looks at, in production order: every cue, or the named ones, so a
// keystroke's pass over one cue does not walk all cues once per plan. The named ones
// are taken from the state's cue index when `p` is its current production and no two
// cues share an id (otherwise, or when one is not there, found in one walk).
// Kept as places, not pointers: the pass may write a cue, and the write copies the
// scenes where an undo step still shares them.
class Blick {
public:
    Blick(AppState* s, const Production& p, const QSet<QString>* nur) : nur_(nur) {
        if (!nur_) return;
        // The state's index speaks for its own current production, so a copy is told apart by
        // address and walked instead.
        if (s && &p == std::as_const(*s).currentProduction() && s->cueIdsEindeutig()) {
            bool alle = true;
            for (const QString& id : *nur_) {
                const std::optional<CuePlatz> platz = s->cuePlatz(id);
                if (!platz) {
                    alle = false;
                    break;
                }
                orte_.append(*platz);
            }
            if (alle) {
                // A set has no order of its own; sorting restores production order, which decides
                // the order of new entries and which of two equal ids comes first.
                std::sort(orte_.begin(), orte_.end());
                return;
            }
            // One unknown id discards the places found so far; otherwise the walk below would add
            // them a second time.
            orte_.clear();
        }
        const QList<Scene>& szenen = p.scenes;
        for (qsizetype si = 0; si < szenen.size(); ++si)
            for (qsizetype ci = 0; ci < szenen[si].cues.size(); ++ci)
                if (nur_->contains(szenen[si].cues[ci].id)) orte_.append({si, ci});
    }
    const QSet<QString>* nur() const { return nur_; }
    // The places of the named cues (a pass over every cue: empty).
    const QList<CuePlatz>& orte() const { return orte_; }
    // f(scene, cue, scene index, cue index), read from the production as it is now.
    template <class F>
    void jede(const Production& p, F&& f) const {
        // The scenes are looked up by index on each step, so `f` may write a cue, but scenes and
        // cues must not be added, removed or moved after the `Blick` was built.
        const QList<Scene>& szenen = p.scenes;
        if (!nur_) {
            for (qsizetype si = 0; si < szenen.size(); ++si)
                for (qsizetype ci = 0; ci < szenen[si].cues.size(); ++ci) f(szenen[si], szenen[si].cues[ci], si, ci);
            return;
        }
        for (const CuePlatz& o : orte_) f(szenen[o.szene], szenen[o.szene].cues[o.cue], o.szene, o.cue);
    }

private:
    const QSet<QString>* nur_;
    QList<CuePlatz> orte_;
};

QHash<QString, Ort> cueIndex(const Production& p, const Blick& blick) {
    QHash<QString, Ort> index;
    blick.jede(p, [&](const Scene& s, const Cue& c, qsizetype, qsizetype) {
        // Where two cues share an id, the first in production order counts.
        if (!index.contains(c.id)) index.insert(c.id, Ort{&c, &s});
    });
    return index;
}

// Compares with what `verfolgerAnlegen` writes, so the two defaults must stay the same in both
// places. Role, number and note are not looked at, because `folgenIn` rewrites those from the cue.
bool unberuehrt(const VerfolgerEinsatz& v) {
    return v.person.isEmpty() && v.bis.isEmpty() && v.wo.isEmpty() && v.folie.isEmpty() && v.kante == u"scharf" &&
           v.groesse == u"mittel";
}

bool unberuehrt(const Umzug& u) {
    return u.kostuem.isEmpty() && u.ort.isEmpty() && u.helfer.isEmpty() && u.von.isEmpty() && !u.noetig && !u.zeit;
}

// The status must match the one `requisitenAnlegen` sets. Name and roles are not tested, so a
// changed name alone leaves the prop untouched in this sense.
bool unberuehrt(const PropItem& r) {
    return r.photo.isEmpty() && r.bereitstellung.isEmpty() && r.abgang.isEmpty() && r.verantwortlich.isEmpty() &&
           r.status == u"offen";
}

}  // namespace

// Searches the values of all tag keys, trimmed and in lower case. Values "Ab " and "Zug 3" become
// "ab" and "zug 3", which gives "ab". With both directions or neither, the two flags are equal and
// there is no direction.
std::optional<QString> _zugbuchRichtung(const Production& p, const Cue& cue) {
    if (cue.gewerk != u"technik" || !hatWirkung(&p, cue, Wirkung::zugfahrt)) return std::nullopt;
    QSet<QString> werte;
    for (const auto& [key, liste] : cue.tagValues)
        for (const QString& w : liste) werte.insert(w.trimmed().toLower());
    const bool ab = werte.contains(QStringLiteral("ab"));
    const bool auf = werte.contains(QStringLiteral("auf"));
    if (ab == auf) return std::nullopt;
    return ab ? QStringLiteral("ab") : QStringLiteral("auf");
}

namespace {

// Makes one entry per lighting cue with the follow-spot effect. An entry that names the cue blocks
// a second one, whoever made it, so repeated runs add nothing.
int verfolgerAnlegen(Production& p, const Blick& blick) {
    QSet<QString> vorhanden;
    for (const VerfolgerEinsatz& v : p.verfolgerplan)
        if (!v.cueId.isEmpty()) vorhanden.insert(v.cueId);
    // Read once before the loop: all entries of a run go to the spot of the entry that was last
    // before it.
    const QString verfolger = p.verfolgerplan.isEmpty() ? QStringLiteral("V1") : p.verfolgerplan.last().verfolger;
    int n = 0;
    blick.jede(p, [&](const Scene&, const Cue& c, qsizetype, qsizetype) {
        if (c.gewerk != u"licht" || vorhanden.contains(c.id) || !hatWirkung(&p, c, Wirkung::verfolger)) return;
        const QStringList rollen = cueRollen(p, c);
        VerfolgerEinsatz v;
        v.id = kTag + c.id;
        v.verfolger = verfolger;
        v.rolleId = rollen.isEmpty() ? QString() : rollen.first();
        v.von = c.displayNum();
        v.kante = QStringLiteral("scharf");
        v.groesse = QStringLiteral("mittel");
        v.notiz = c.title.trimmed();
        v.cueId = c.id;
        p.verfolgerplan.append(std::move(v));
        // Keeps a second cue with the same id from getting an entry in this run.
        vorhanden.insert(c.id);
        ++n;
    });
    return n;
}

// Makes one change per role of the cue, so a cue without roles gets none. Cue "c7" with role "r2"
// gives the id "tag-c7-r2". The test for an existing one goes by role and cue, not by id, so a
// change entered by hand for the same pair counts too.
int umzuegeAnlegen(Production& p, const Blick& blick) {
    int n = 0;
    blick.jede(p, [&](const Scene& s, const Cue& c, qsizetype, qsizetype) {
        if (!hatWirkung(&p, c, Wirkung::umzug)) return;
        for (const QString& rolle : cueRollen(p, c)) {
            const bool da = std::any_of(p.umzuege.begin(), p.umzuege.end(),
                                        [&](const Umzug& u) { return u.rolle == rolle && u.cueId == c.id; });
            if (da) continue;
            Umzug u;
            u.id = kTag + c.id + u'-' + rolle;
            u.rolle = rolle;
            u.vorSzene = s.id;
            u.notiz = c.title.trimmed();
            u.cueId = c.id;
            p.umzuege.append(std::move(u));
            ++n;
        }
    });
    return n;
}

// Needs both a direction among the tag values and a bar that `zugImTitel` finds in the title;
// lacking either, the cue gets no stand.
int zugbuchStaendeAnlegen(Production& p, const Blick& blick) {
    int n = 0;
    blick.jede(p, [&](const Scene&, const Cue& c, qsizetype, qsizetype) {
        const std::optional<QString> r = _zugbuchRichtung(p, c);
        if (!r) return;
        Zug* z = zugImTitel(p, c.title);
        if (!z) return;
        // A stand of this cue on the bar blocks a new one even when it has a height or was not
        // made from a tag.
        const bool da = std::any_of(z->staende.cbegin(), z->staende.cend(),
                                    [&](const ZugStand& st) { return st.cue == c.id; });
        if (da) return;
        z->staende.append(ZugStand{.cue = c.id, .h = std::nullopt, .r = *r, .tag = true});
        ++n;
    });
    return n;
}

int requisitenAnlegen(Production& p, const Blick& blick) {
    int n = 0;
    blick.jede(p, [&](const Scene& s, const Cue& c, qsizetype, qsizetype) {
        if (!hatWirkung(&p, c, Wirkung::requisit)) return;
        const bool da = std::any_of(p.propPlan.cbegin(), p.propPlan.cend(),
                                    [&](const PropItem& r) { return r.cueId == c.id; });
        if (da) return;
        PropItem r;
        r.id = kTag + c.id;
        // A blank title falls back to the cue's number. The name is taken only here: later passes
        // refresh the roles of a prop, not its name.
        r.name = c.title.trimmed().isEmpty() ? c.displayNum() : c.title.trimmed();
        r.szene = s.id;
        r.cueId = c.id;
        r.rollen = cueRollen(p, c);
        r.status = QStringLiteral("offen");
        p.propPlan.append(std::move(r));
        ++n;
    });
    return n;
}

}  // namespace

// These four pass no state, so `Blick` finds named cues by walking the production.
int _verfolgerAnlegen(Production& p, const QSet<QString>* nur) { return verfolgerAnlegen(p, Blick(nullptr, p, nur)); }
int _umzuegeAnlegen(Production& p, const QSet<QString>* nur) { return umzuegeAnlegen(p, Blick(nullptr, p, nur)); }
int _zugbuchStaendeAnlegen(Production& p, const QSet<QString>* nur) {
    return zugbuchStaendeAnlegen(p, Blick(nullptr, p, nur));
}
int _requisitenAnlegen(Production& p, const QSet<QString>* nur) { return requisitenAnlegen(p, Blick(nullptr, p, nur)); }

namespace {
bool folgenIn(AppState* s, Production& p, const QSet<QString>* nur);
}  // namespace

bool etikettFolgenIn(AppState& s, Production& p, const QSet<QString>* nur) { return folgenIn(&s, p, nur); }

// A pass over every cue takes nothing from the state (its cue index serves narrowed
// passes only).
bool etikettFolgenInKopie(Production& kopie) { return folgenIn(nullptr, kopie, nullptr); }

namespace {
// Removal comes before creation, so an entry that no longer fits is replaced within one pass: a
// stand "ab" whose cue now says "auf" is dropped and made again as "auf". Returns whether anything
// was removed, rewritten or added.
bool folgenIn(AppState* s, Production& p, const QSet<QString>* nur) {
    // The pass changes plans and tag values, never sections or tag definitions.
    const WirkungenGemerkt gemerkt(&p);
    bool geaendert = false;
    const Blick blick(s, p, nur);
    // Holds pointers into the scenes, so the step that writes tag values has to stay behind the
    // last use of `cueVon`.
    const QHash<QString, Ort> index = cueIndex(p, blick);
    auto cueVon = [&](const QString& id) -> const Cue* { return index.value(id).cue; };

    // Follow-spot entries.
    for (const VerfolgerEinsatz& kopie : QList<VerfolgerEinsatz>(p.verfolgerplan)) {
        // The `imBlick` test must come before the lookup. In a narrowed pass the index knows only
        // the named cues, so the cue of another entry would look deleted and its entry would be
        // dropped.
        if (!kopie.id.startsWith(kTag) || kopie.cueId.isEmpty() || !imBlick(nur, kopie.cueId)) continue;
        const Cue* c = cueVon(kopie.cueId);
        const bool gilt = c && c->gewerk == u"licht" && hatWirkung(&p, *c, Wirkung::verfolger);
        if (!unberuehrt(kopie)) continue;
        if (!gilt) {
            p.verfolgerplan.removeIf([&](const VerfolgerEinsatz& v) { return v.id == kopie.id; });
            geaendert = true;
            continue;
        }
        // Worked out on the copy, written only when it differs (see the stands below).
        VerfolgerEinsatz neu = kopie;
        // Keeps the entry's role while the cue still has it. With roles A and B an entry on B
        // stays on B; once the roles are A and C it moves to A, and without roles it is cleared.
        const QStringList rollen = cueRollen(p, *c);
        if (!rollen.isEmpty() && !rollen.contains(neu.rolleId)) neu.rolleId = rollen.first();
        else if (rollen.isEmpty()) neu.rolleId.clear();
        neu.von = c->displayNum();
        neu.notiz = c->title.trimmed();
        if (neu.rolleId == kopie.rolleId && neu.von == kopie.von && neu.notiz == kopie.notiz) continue;
        for (VerfolgerEinsatz& v : p.verfolgerplan)
            if (v.id == kopie.id) {
                v = std::move(neu);
                geaendert = true;
                break;
            }
    }

    // Set changes.
    if (_umbauAbgleichen(p, nur, nur ? &blick.orte() : nullptr) > 0) geaendert = true;

    // Quick changes.
    const QList<Umzug> umzuege = p.umzuege;
    // Quick changes are only dropped here, not rewritten. If a cue's roles go from r1, r2 to r2,
    // r3, the untouched change for r1 goes, r2 stays, and `umzuegeAnlegen` adds r3 at the end.
    for (const Umzug& u : umzuege) {
        if (!u.id.startsWith(kTag) || !imBlick(nur, u.cueId)) continue;
        const Cue* c = cueVon(u.cueId);
        const bool gewollt = c && hatWirkung(&p, *c, Wirkung::umzug) && cueRollen(p, *c).contains(u.rolle);
        if (!gewollt && unberuehrt(u)) {
            p.umzuege.removeIf([&](const Umzug& x) { return x.id == u.id; });
            geaendert = true;
        }
    }

    // Fly-plot stands made from tags. The lists are read first and written only where a
    // stand goes: a list written to is copied while a saved or undo copy shares it.
    for (qsizetype zi = 0; zi < p.zuege.size(); ++zi) {
        const Zug& z = std::as_const(p.zuege)[zi];
        // Copied so that `weg` does not depend on `z`, since the write below may give `p.zuege`
        // new storage.
        const QString zugId = z.id;
        auto weg = [&](const ZugStand& st) {
            // A height counts as an edit: such a stand stays even when its cue is gone.
            if (!st.tag || st.h || !imBlick(nur, st.cue)) return false;
            const Cue* c = cueVon(st.cue);
            if (!c) return true;
            const std::optional<QString> r = _zugbuchRichtung(p, *c);
            if (!r || *r != st.r) return true;
            const Zug* imTitel = zugImTitel(p, c->title);
            return !imTitel || imTitel->id != zugId;
        };
        if (std::none_of(z.staende.begin(), z.staende.end(), weg)) continue;
        p.zuege[zi].staende.removeIf(weg);
        geaendert = true;
    }

    // Props.
    for (const PropItem& kopie : QList<PropItem>(p.propPlan)) {
        if (!kopie.id.startsWith(kTag) || !unberuehrt(kopie) || !imBlick(nur, kopie.cueId)) continue;
        const Cue* c = cueVon(kopie.cueId);
        if (!c || !hatWirkung(&p, *c, Wirkung::requisit)) {
            p.propPlan.removeIf([&](const PropItem& r) { return r.id == kopie.id; });
            geaendert = true;
            continue;
        }
        const QStringList rollen = cueRollen(p, *c);
        // Compares the roles in order, so a mere change of order is written too.
        if (kopie.rollen.join(u',') != rollen.join(u','))
            for (PropItem& r : p.propPlan)
                if (r.id == kopie.id) {
                    r.rollen = rollen;
                    geaendert = true;
                    break;
                }
    }

    // Video-device tag values to the labels of the outputs (read first, as above).
    const QString geraet = QStringLiteral("vi_geraet");
    // Built at the first cue that has a device value, so a pass without one does not work out the
    // labels.
    std::optional<QSet<QString>> labels;
    blick.jede(p, [&](const Scene&, const Cue& c, qsizetype si, qsizetype ci) {
        const QStringList werte = c.tagValues.value(geraet);
        if (werte.isEmpty()) return;
        if (!labels) {
            labels.emplace();
            for (const VideoOutput& o : p.videoOutputs) labels->insert(videoAusgabeEtikett(o, p.videoOutputs));
        }
        QStringList neu;
        for (const QString& w : werte) {
            QString ziel = w;
            if (!labels->contains(w)) {
                const QList<const VideoOutput*> treffer = videoAusgabenFuer(w, p.videoOutputs);
                // Renames only when exactly one output matches; with none or several the value
                // stays as it is.
                if (treffer.size() == 1) ziel = videoAusgabeEtikett(*treffer.first(), p.videoOutputs);
            }
            // Two values that lead to the same output become one, in the place of the first.
            if (!neu.contains(ziel)) neu.append(ziel);
        }
        // `c` must not be read after this write, which may copy the scenes it refers to; `werte`
        // is a copy for that reason.
        if (neu != werte) {
            *p.scenes[si].cues[ci].tagValues.find(geraet) = neu;
            geaendert = true;
        }
    });

    // Each creator fills a list of its own, so the order in which the sum calls them does not
    // matter.
    const int gemacht = verfolgerAnlegen(p, blick) + umzuegeAnlegen(p, blick) + zugbuchStaendeAnlegen(p, blick) +
                        requisitenAnlegen(p, blick);
    return geaendert || gemacht > 0;
}
}  // namespace

void etikettFolgenAbgleichen(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return;
    const bool geaendert = etikettFolgenIn(s, *p);
    // Reported before the early return, so the state hears of a pass that changed nothing as well.
    s.etikettFolgenGemacht(true, {}, false);
    if (!geaendert) return;
    // Plans that follow tags, and tag values of any cue.
    s.aendern(Aenderung::Produktion);
    s.aendern(Aenderung::Cues);
}

void etikettFolgenAbgleichen(AppState& s, const QSet<QString>& cueIds) {
    Production* p = s.currentProduction();
    if (!p) return;
    // A narrowed pass would leave other cues' entries out of step if they already were, so a full
    // pass runs unless the state says the lists are in step.
    if (!s.etikettImSchritt()) {
        etikettFolgenAbgleichen(s);
        return;
    }
    // Whether the production's lists were already named as changed before this pass:
    // then the notice does not owe its "production" to the pass alone.
    const bool schonGenannt = s.aenderungUnterwegs().betrifft(Aenderung::Produktion);
    const bool geaendert = etikettFolgenIn(s, *p, &cueIds);
    // The last argument is true only when this pass changed something and "production" had not
    // been announced before it.
    s.etikettFolgenGemacht(false, cueIds, geaendert && !schonGenannt);
    if (!geaendert) return;
    s.aendern(Aenderung::Produktion);
    for (const QString& id : cueIds) s.aendern(Aenderung::Cues, id);
}

// With main plan "a" and further plans "b" and "c", dropping "a" makes "b" the main plan and
// leaves "c"; dropping "c" touches only the further plans. With no further plan left, the main
// plan becomes empty and each fixture loses its main place.
void _buehnenplanOhne(Production& p, const QString& plan) {
    if (p.buehnenplanGb == plan) {
        QString nachfolger;
        if (!p.buehnenplanWeitere.isEmpty()) nachfolger = p.buehnenplanWeitere.takeFirst();
        for (Fixture& f : p.fixtures) {
            std::optional<PlanOrt> ort;
            if (!nachfolger.isEmpty()) {
                if (const PlanOrt* o = f.planOrte.find(nachfolger)) {
                    // Copied before the removal, because `o` points into the map that loses the
                    // entry.
                    ort = *o;
                    f.planOrte.remove(nachfolger);
                }
            }
            if (ort) {
                f.planX = ort->x;
                f.planY = ort->y;
                f.planWinkel = ort->winkel;
            } else {
                // Coordinates from the dropped plan would put the fixture at a wrong spot on its
                // successor, so they are cleared.
                f.planX.reset();
                f.planY.reset();
                f.planWinkel.reset();
            }
        }
        p.buehnenplanGb = nachfolger;
        return;
    }
    p.buehnenplanWeitere.removeAll(plan);
    for (Fixture& f : p.fixtures) f.planOrte.remove(plan);
}

}  // namespace kulisso::AppStateFixtureOps
