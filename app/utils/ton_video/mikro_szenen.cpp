/*
 * Works out which microphone channels are in use, once by scene and once by switching sound cue.
 * For the scenes, mikroRollenJeSzene gives the roles, mikroLautRegiebuch turns them into a
 * default, and entries on the channel override it. Both views use mikroSenderGruppen to find
 * channels that share a transmitter and to flag two in use at once. Fields are indexed by position
 * in micPlan, and the results hold pointers into the Production, which must outlive them
 * unchanged.
 */
#include "utils/ton_video/mikro_szenen.h"

#include "utils/cues/etikett_wirkung.h"
#include "utils/rollen/cue_rollen.h"
#include "utils/ton_video/cue_zeiten.h"

namespace kulisso {

// Gives "3 · Hamlet" from number and role. The actor stands in when no role matches or its name is
// blank; if number or person is missing, the other stands alone without the dot.
QString mikroName(const MicChannel& kanal, const Production& p) {
    QString person;
    for (const Role& r : p.roles)
        if (r.id == kanal.roleId) {
            person = r.name.trimmed();
            break;
        }
    if (person.isEmpty()) person = kanal.actor.trimmed();
    const QString nummer = kanal.number.trimmed();
    if (nummer.isEmpty()) return person;
    if (person.isEmpty()) return nummer;
    return nummer + QStringLiteral(" \u00B7 ") + person;
}

RollenJeSzene mikroRollenJeSzene(const Production& p) {
    RollenJeSzene r = rollenJeSzene(p);
    QHash<QString, QString> rolleNachName;
    // Names are compared trimmed and in lower case; if two roles share a name, the later one is
    // kept.
    for (const Role& x : p.roles) rolleNachName.insert(x.name.trimmed().toLower(), x.id);
    for (const UebertitelTitel& t : p.uebertitel) {
        const QString nr = t.nummer().trimmed();
        if (nr.isEmpty()) continue;
        const Scene* szene = nullptr;
        for (const Scene& s : p.scenes) {
            const QString titel = s.title.trimmed();
            // The number must be the whole title or be followed by a space or colon: "1.2" finds
            // "1.2 Garden" but not "1.20 Garden". The first matching scene is taken.
            if (titel == nr || titel.startsWith(nr + u' ') || titel.startsWith(nr + u':')) {
                szene = &s;
                break;
            }
        }
        if (!szene) continue;
        for (const UebertitelStimme& st : t.stimmen()) {
            const QString id = rolleNachName.value(st.rolle().trimmed().toLower());
            if (!id.isEmpty() && !r[szene->id].contains(id)) r[szene->id].append(id);
        }
    }
    // Runs last, on lists that already include the roles found through the surtitles.
    buehneVonHand(p, r);
    return r;
}

bool mikroLautRegiebuch(const RollenJeSzene& rollen, const MicChannel& kanal, const QString& szeneId) {
    // A channel without a role is not in use by the book in any scene; a scene without an entry
    // counts as having no roles.
    return !kanal.roleId.isEmpty() && rollen.value(szeneId).contains(kanal.roleId);
}

// Channels belong together when they share a number or a pack, also through a third one: with 1/A,
// 1/B and 2/B all three form one group. Each channel lands in exactly one group, alone if nothing
// links it; groups and their members keep the order of the channels.
QList<QList<int>> mikroSenderGruppen(const QList<MicChannel>& kanaele) {
    const int n = int(kanaele.size());
    QList<int> eltern(n);
    for (int i = 0; i < n; ++i) eltern[i] = i;
    const auto wurzel = [&](int i) {
        int w = i;
        while (eltern[w] != w) w = eltern[w];
        // Hangs the nodes passed on the way directly under the root, which shortens later lookups.
        // The old parent is read before it is overwritten.
        while (eltern[i] != w) {
            const int weiter = eltern[i];
            eltern[i] = w;
            i = weiter;
        }
        return w;
    };
    for (QString MicChannel::*feld : {&MicChannel::number, &MicChannel::pack}) {
        // A fresh map for each field, so that number 3 and pack 3 do not link. Blank values link
        // nothing.
        QHash<QString, int> erster;
        for (int i = 0; i < n; ++i) {
            const QString k = (kanaele[i].*feld).trimmed().toLower();
            if (k.isEmpty()) continue;
            const auto it = erster.constFind(k);
            if (it == erster.constEnd()) erster.insert(k, i);
            else eltern[wurzel(i)] = wurzel(*it);
        }
    }
    QList<QList<int>> gruppen;
    QHash<int, qsizetype> gruppeDerWurzel;
    for (int i = 0; i < n; ++i) {
        const int w = wurzel(i);
        const auto it = gruppeDerWurzel.constFind(w);
        if (it == gruppeDerWurzel.constEnd()) {
            gruppeDerWurzel.insert(w, gruppen.size());
            gruppen.append({i});
        } else {
            gruppen[*it].append(i);
        }
    }
    return gruppen;
}

namespace {

// The label of a transmitter: its first channel's number, else its pack.
QString senderName(const MicChannel& erster) {
    const QString nr = erster.number.trimmed();
    return nr.isEmpty() ? erster.pack.trimmed() : nr;
}

}  // namespace

int MikroSzenenPlan::offen(int szene) const {
    int n = 0;
    for (const QList<MikroFeld>& zeile : felder)
        if (szene >= 0 && szene < zeile.size() && zeile[szene].an) ++n;
    return n;
}

MikroSzenenPlan mikroSzenenPlan(const Production& p) {
    MikroSzenenPlan plan;
    for (const Scene& s : p.scenes) plan.szenen.append(&s);
    for (const MicChannel& k : p.micPlan) plan.kanaele.append(&k);
    const RollenJeSzene rollen = mikroRollenJeSzene(p);
    const int szenen = int(p.scenes.size());
    for (const MicChannel& k : p.micPlan) {
        QList<MikroFeld> zeile;
        zeile.reserve(szenen);
        for (const Scene& s : p.scenes) {
            const bool buch = mikroLautRegiebuch(rollen, k, s.id);
            const bool* hand = k.szenen.find(s.id);
            // An entry by hand wins over the book but is marked as such just when it differs from
            // it.
            zeile.append(MikroFeld{.an = hand ? *hand : buch, .vonHand = hand && *hand != buch});
        }
        plan.felder.append(zeile);
    }

    QList<std::pair<int, MikroWechsel>> gefunden;  // in found order; sorted stably below
    for (const QList<int>& gruppe : mikroSenderGruppen(p.micPlan)) {
        if (gruppe.size() < 2) continue;
        const QString sender = senderName(p.micPlan[gruppe.first()]);
        QList<int> inGebrauch;
        int zuletzt = -1;
        for (int k = 0; k < szenen; ++k) {
            QList<int> jetzt;
            for (const int c : gruppe)
                if (plan.felder[c][k].an) jetzt.append(c);
            // A scene in which the transmitter rests leaves inGebrauch and zuletzt as they are, so
            // a change is found across the pause.
            if (jetzt.isEmpty()) continue;
            if (jetzt.size() > 1)
                for (const int c : jetzt) plan.felder[c][k].beide = true;
            QList<int> weg, neu;
            for (const int c : inGebrauch)
                if (!jetzt.contains(c)) weg.append(c);
            for (const int c : jetzt)
                if (!inGebrauch.contains(c)) neu.append(c);
            // A change needs one channel going and another coming; a channel merely joining or
            // dropping out is none.
            if (!weg.isEmpty() && !neu.isEmpty()) {
                for (const int c : neu)
                    gefunden.append({k, MikroWechsel{sender, &p.micPlan[weg.first()], &p.micPlan[c], zuletzt, k}});
                // Used in scenes 0 and 1, the transmitter changes hands without a pause and the
                // new channel is marked direkt. Used in 0 and 3, the change is placed in scene 1,
                // the first free one, for both sides.
                if (k - zuletzt <= 1) {
                    for (const int c : neu) plan.felder[c][k].direkt = true;
                } else {
                    for (const int c : weg) plan.felder[c][zuletzt + 1].wechsel = true;
                    for (const int c : neu) plan.felder[c][zuletzt + 1].wechsel = true;
                }
            }
            inGebrauch = jetzt;
            zuletzt = k;
        }
    }
    // The changes were found group by group; this puts them in scene order, and within a scene the
    // groups keep theirs.
    std::stable_sort(gefunden.begin(), gefunden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [k, w] : gefunden) plan.wechsel.append(w);

    // Also true when there are no entries at all.
    plan.ohneAuftritte = std::all_of(rollen.begin(), rollen.end(), [](const QStringList& r) { return r.isEmpty(); });
    return plan;
}

MikroCueAblauf mikroCueAblauf(const Production& p) {
    MikroCueAblauf ablauf;
    // Every sound cue asks the same few tag values for their effects.
    const WirkungenGemerkt wirkungen(&p);
    for (const MicChannel& k : p.micPlan) ablauf.kanaele.append(&k);
    const QHash<QString, int64_t> zeiten = cueZeiten(p);
    QList<QList<int>> gruppen = mikroSenderGruppen(p.micPlan);
    gruppen.removeIf([](const QList<int>& g) { return g.size() < 2; });
    QHash<QString, QList<int>> kanaeleDerRolle;
    for (int i = 0; i < p.micPlan.size(); ++i)
        if (!p.micPlan[i].roleId.isEmpty()) kanaeleDerRolle[p.micPlan[i].roleId].append(i);
    QHash<QString, QString> rollenName;
    for (const Role& r : p.roles) rollenName.insert(r.id, r.name);

    // Declared outside the scene loop: an open channel stays open into the next scene until a cue
    // closes it.
    QList<bool> offen(p.micPlan.size(), false);
    for (const Scene& s : p.scenes) {
        QList<const Cue*> schaltend;
        for (const Cue& c : s.cues) {
            if (c.gewerk != u"audio") continue;
            const bool auf = hatWirkung(&p, c, Wirkung::mikroAuf), zu = hatWirkung(&p, c, Wirkung::mikroZu);
            // A cue that has both effects or neither has no clear direction and is left out.
            if (auf != zu) schaltend.append(&c);
        }
        bool erste = true;
        for (const Cue* c : inZeitReihe(schaltend, zeiten)) {
            const bool oeffnet = hatWirkung(&p, *c, Wirkung::mikroAuf);
            QStringList rollen;
            // Repeated roles are dropped, or a role without a channel would be named twice in
            // ohneMikrofon.
            for (const QString& r : cueRollen(p, *c))
                if (!rollen.contains(r)) rollen.append(r);
            MikroCueZeile z{.szene = &s, .cue = c, .ersteDerSzene = erste, .ohneRollen = rollen.isEmpty()};
            z.felder.resize(p.micPlan.size());
            for (const QString& r : rollen) {
                const QList<int> kanaele = kanaeleDerRolle.value(r);
                if (kanaele.isEmpty()) z.ohneMikrofon.append(rollenName.value(r));
                // Switches every channel of the role together. schaltet is set even if the channel
                // was already in that state.
                for (const int k : kanaele) {
                    offen[k] = oeffnet;
                    z.felder[k].schaltet = true;
                }
            }
            // Checked after the whole cue has been applied. If one channel of a group is opened
            // while another is still open, both are marked in this row and the following ones
            // until one closes.
            for (const QList<int>& g : gruppen) {
                const auto n = std::count_if(g.begin(), g.end(), [&](int k) { return offen[k]; });
                if (n >= 2)
                    for (const int k : g)
                        if (offen[k]) z.felder[k].beide = true;
            }
            // Copies the state after this cue, including channels it did not touch.
            for (int k = 0; k < offen.size(); ++k) z.felder[k].offen = offen[k];
            ablauf.zeilen.append(z);
            erste = false;
        }
    }
    return ablauf;
}

}  // namespace kulisso
