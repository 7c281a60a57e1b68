/*
 * Works out what the costume views show from the stored changes, scenes, cues and time markers,
 * afresh on each call. umzugsStreifen cuts a role's scenes into blocks with places between them,
 * and umzuegeInShowFolge sorts the stored changes. umzugsListe joins the two by change id, and
 * kostuemAblauf folds that list into rows that carry each role's current costume forward.
 * cueMitSzene and umzugSzene settle for all of them which scene a change belongs to, so a new rule
 * for that belongs there.
 */
#include "utils/requisite/schnellumzuege.h"

#include "utils/ton_video/mikro_szenen.h"
#include "utils/zeitplan/zeitmarken.h"

#include <QSet>

#include <algorithm>

namespace kulisso {

// The division gives whole minutes, with no hours split off, and the remainder is padded to two
// digits: 65 is 1 and 5, hence "1:05". Negative values stay in the first branch, so no sign can
// turn up behind the colon.
QString umzugZeit(int64_t sekunden) {
    if (sekunden < 60) return QString::number(sekunden) + QStringLiteral(" s");
    return QString::number(sekunden / 60) + u':' + QString::number(sekunden % 60).rightJustified(2, u'0');
}

namespace {

// A run of ASCII digits as a number; none when empty, anything else, or too large.
std::optional<int64_t> ziffern(QStringView t) {
    if (t.isEmpty()) return std::nullopt;
    int64_t n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int z = c.unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined: n * 10 + z fits exactly
        // when n is at most (INT64_MAX - z) / 10, rounded down.
        if (n > (INT64_MAX - z) / 10) return std::nullopt;
        n = n * 10 + z;
    }
    return n;
}

// Scene id -> position; the first scene of an id counts.
QHash<QString, int> szenenPositionen(const Production& p) {
    QHash<QString, int> r;
    // Runs backwards because `insert` replaces an entry: for the ids A, B, A the hash first gets 2
    // for A and then 0, the first scene.
    for (int i = int(p.scenes.size()) - 1; i >= 0; --i) r.insert(p.scenes[i].id, i);
    return r;
}

}  // namespace

std::optional<int64_t> zeitAusText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype doppelpunkt = t.indexOf(u':');
    // Without a colon the whole text is seconds and may exceed 59: "90" is 90.
    if (doppelpunkt < 0) return ziffern(t);
    const QStringView rest = QStringView(t).mid(doppelpunkt + 1);
    // One digit after the colon means single seconds, so "1:5" is 65 and not 110. "1:" and ":30"
    // pass this line but fail in `ziffern`, which rejects the empty side.
    if (rest.size() > 2) return std::nullopt;
    const std::optional<int64_t> minuten = ziffern(QStringView(t).left(doppelpunkt));
    const std::optional<int64_t> sek = ziffern(rest);
    // The order counts: both numbers are known to exist before they are read, and the last test
    // bounds the minutes so that the sum below fits 64 bits.
    if (!minuten || !sek || *sek >= 60 || *minuten > (INT64_MAX - *sek) / 60) return std::nullopt;
    return *minuten * 60 + *sek;
}

std::optional<UmzugCueOrt> cueMitSzene(const Production& p, const QString& cueId) {
    // Keeps a change or prop without a cue from matching a cue whose own id is empty.
    if (cueId.isEmpty()) return std::nullopt;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.id == cueId) return UmzugCueOrt{&c, &s};
    return std::nullopt;
}

std::optional<UmzugCueOrt> umzugCue(const Production& p, const Umzug& u) { return cueMitSzene(p, u.cueId); }

QString umzugSzene(const Production& p, const Umzug& u) {
    const std::optional<UmzugCueOrt> ort = umzugCue(p, u);
    // A `cueId` that finds no cue falls back to `vorSzene`, which may be empty or name a deleted
    // scene. Callers in this file look the id up and handle a miss.
    return ort ? ort->szene->id : u.vorSzene;
}

QList<UmzugInFolge> umzuegeInShowFolge(const Production& p) {
    // Cues are numbered through the whole show, not per scene; after the loops `cues` is one past
    // the last number and serves as the key for a cue that is gone.
    QHash<QString, int> cuePos;
    int cues = 0;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) cuePos.insert(c.id, cues++);
    const QHash<QString, int> szenePos = szenenPositionen(p);

    struct Schluessel {
        int szene, cue, pos;
    };
    QList<std::pair<Schluessel, UmzugInFolge>> liste;
    for (int i = 0; i < p.umzuege.size(); ++i) {
        const Umzug& u = p.umzuege[i];
        UmzugInFolge e{&u, umzugCue(p, u), szenePos.value(umzugSzene(p, u), -1)};
        // The edge keys place the special cases. With 5 scenes and 12 cues, a change without a
        // scene gets scene key 5 and comes last, one without a cue gets cue key -1 and leads its
        // scene, and one whose cue is gone gets 12, behind cues 0 to 11.
        const int sk = e.szeneIndex < 0 ? int(p.scenes.size()) : e.szeneIndex;
        const int ck = u.cueId.isEmpty() ? -1 : cuePos.value(u.cueId, cues);
        liste.append({Schluessel{sk, ck, i}, e});
    }
    // The stored position closes the key, so no two keys are equal and the unstable std::sort
    // still gives one fixed order.
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.szene, a.first.cue, a.first.pos) < std::tie(b.first.szene, b.first.cue, b.first.pos);
    });
    QList<UmzugInFolge> r;
    for (const auto& [k, e] : liste) r.append(e);
    return r;
}

// ---- Time state ------------------------------------------------------------------------

UmzugZustand umzugZustand(const Umzug* umzug, std::optional<int64_t> autoZeit) {
    // These tests ask whether a time is present, not whether it is above zero: an entered 0 counts
    // as known.
    if (!umzug || !umzug->noetig) return UmzugZustand::offen;
    const std::optional<int64_t> hat = umzug->zeit ? umzug->zeit : autoZeit;
    if (!hat) return UmzugZustand::offen;
    // Stored times come from files: kept in 128 bits, no sum or difference overflows.
    const __int128 a = *umzug->noetig, b = *hat;
    if (b < a) return UmzugZustand::zuKnapp;
    // Needed 40 and available 50 leave 10, below 15: tight. Needed 100 asks for a reserve of 25,
    // so 120 is tight and 125 is enough. The quarter outgrows the 15 s from 64 s needed onwards.
    if (b - a < std::max<__int128>(15, a / 4)) return UmzugZustand::knapp;
    return UmzugZustand::reicht;
}

// ---- Strips ----------------------------------------------------------------------------

QString KostuemBlock::kostuem() const { return umzug ? umzug->kostuem.trimmed() : QString(); }

namespace {

// Scene id -> the earliest GO or entrance marker of the scene on the run's timeline.
QHash<QString, int64_t> _szenenBeginn(const Production& p) {
    // The markers are not assumed to be sorted, so the smallest timestamp is kept. A scene without
    // a fitting marker is absent from the hash, which `_zeitAuto` uses to pass over it.
    QHash<QString, int64_t> r;
    for (const TimeMarker& m : p.timeMarkers) {
        if (!m.sceneId || m.sceneId->isEmpty() || (m.type != u"cue" && m.type != u"auftritt")) continue;
        auto it = r.find(*m.sceneId);
        if (it == r.end()) r.insert(*m.sceneId, m.timestampMs);
        else *it = std::min(*it, m.timestampMs);
    }
    return r;
}

// The seconds from the begin of the first scene after `v` (up to `a`) that has one to
// the role's first entrance marker in scene `a`; none without either, or when the
// entrance lies before that begin.
std::optional<int64_t> _zeitAuto(const Production& p, const QHash<QString, int64_t>& beginn, const QString& rolle,
                                 int v, int a) {
    const QString& szeneA = p.scenes[a].id;
    std::optional<int64_t> auftritt;
    for (const TimeMarker& m : p.timeMarkers)
        if (m.type == u"auftritt" && m.roleId == rolle && m.sceneId == szeneA)
            auftritt = auftritt ? std::min(*auftritt, m.timestampMs) : m.timestampMs;
    if (!auftritt) return std::nullopt;
    // The clock starts at the first scene after the old block that has a begin. With v = 2, a = 5,
    // no marker for scene 3, scene 4 beginning at 60000 ms and the entrance at 95500 ms, the
    // result is 35500 / 1000 = 35; the cut-off fraction keeps the time from being overstated.
    for (int i = v + 1; i <= a; ++i) {
        const auto it = beginn.constFind(p.scenes[i].id);
        if (it == beginn.constEnd()) continue;
        if (*auftritt < *it) return std::nullopt;
        return (*auftritt - *it) / 1000;
    }
    return std::nullopt;
}

}  // namespace

QList<UmzugStreifen> umzugsStreifen(const Production& p, bool alleRollen) {
    // The lookups for the whole show are built once, ahead of the loop over the roles. For each
    // role the steps then build on one another: stage flags, changes by scene, blocks, places.
    const RollenJeSzene buehne = mikroRollenJeSzene(p);
    const QHash<QString, QSet<int>> frisch = buehnenLauf(p).auftrittsBeginn;
    const QHash<QString, int64_t> beginn = _szenenBeginn(p);
    const QHash<QString, int> szenePos = szenenPositionen(p);
    const int n = int(p.scenes.size());
    QHash<QString, QList<const Umzug*>> jeRolle;
    // Appending keeps the stored order, and the rule that the later change of a scene wins rests
    // on it.
    for (const Umzug& u : p.umzuege) jeRolle[u.rolle].append(&u);

    QList<UmzugStreifen> r;
    for (const Role& rolle : p.roles) {
        UmzugStreifen s{&rolle, {}, {}, {}, {}};
        bool irgendwo = false;
        for (const Scene& sz : p.scenes) {
            s.aufBuehne.append(buehne.value(sz.id).contains(rolle.id));
            irgendwo = irgendwo || s.aufBuehne.last();
        }
        if (!irgendwo && !alleRollen) continue;

        QHash<QString, const Umzug*> vor;  // the later change of a scene wins
        for (const Umzug* u : jeRolle.value(rolle.id)) {
            // A change before a scene is held in `vor` and reaches a block only if the role is on
            // stage in that scene. A change at a cue never cuts a block; it is listed in
            // `inSzene`, or left off the strip when its scene is not found.
            if (!umzugInSzene(*u)) {
                vor.insert(u->vorSzene, u);
            } else if (const int i = szenePos.value(umzugSzene(p, *u), -1); i >= 0) {
                s.inSzene.append({i, u});
            }
        }
        // Stable, so changes at cues of the same scene stay in stored order.
        std::stable_sort(s.inSzene.begin(), s.inSzene.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

        const QSet<int> neu = frisch.value(rolle.id);
        std::optional<int> start;
        // Goes one step past the last scene: at j == n `auf` is false, which closes a block still
        // open at the end of the show. The lists are indexed with j only behind the j < n test.
        for (int j = 0; j <= n; ++j) {
            const bool auf = j < n && s.aufBuehne[j];
            const bool schnitt = auf && (neu.contains(j) || vor.contains(p.scenes[j].id));
            // At a cut the block ends with j - 1 and, `start` being reset, the next one opens at j
            // in the same pass. On stage in scenes 0, 1, 3 and 4, with a change before 4 and no
            // fresh entrance in 1 or 4, the blocks are 0-1, 3-3 and 4-4.
            if (start && (!auf || schnitt)) {
                const QString& id = p.scenes[*start].id;
                s.bloecke.append(KostuemBlock{*start, j - 1, id, vor.value(id)});
                start.reset();
            }
            if (auf && !start) start = j;
        }
        for (int k = 1; k < s.bloecke.size(); ++k) {
            const KostuemBlock& davor = s.bloecke[k - 1];
            const KostuemBlock& b = s.bloecke[k];
            UmzugPlatz pl{davor.ende, b.anfang, b.szeneId, b.umzug, {}, {}};
            const QString von = b.umzug ? b.umzug->von.trimmed() : QString();
            // The change's own `von` goes first, else the costume of the block directly before.
            // That is empty when no change was entered there; earlier blocks are not searched.
            pl.vonKostuem = von.isEmpty() ? davor.kostuem() : von;
            // Worked out only when at least one scene lies between the blocks: a place from 1 to 3
            // can get a time, one from 3 to 4 does not.
            if (pl.nachIndex - pl.vorIndex >= 2) pl.autoZeit = _zeitAuto(p, beginn, rolle.id, pl.vorIndex, pl.nachIndex);
            s.plaetze.append(pl);
        }
        r.append(s);
    }
    return r;
}

// ---- Change list -----------------------------------------------------------------------

QString UmzugEintrag::von() const {
    const QString eigen = umzug->von.trimmed();
    if (!eigen.isEmpty() || !platz) return eigen;
    return platz->vonKostuem;
}

UmzugZustand UmzugEintrag::zustand() const {
    // Without a place there is no time from the run, so only an entered `zeit` can lead to
    // anything but `offen`.
    return umzugZustand(umzug, platz ? platz->autoZeit : std::nullopt);
}

bool umzugNurErstesKostuem(const UmzugEintrag& e) {
    if (!e.erstes) return false;
    const Umzug& u = *e.umzug;
    return u.von.trimmed().isEmpty() && u.helfer.trimmed().isEmpty() && !u.noetig && !u.zeit && u.cueId.isEmpty() &&
           u.art != u"offen";
}

QList<UmzugEintrag> umzugsListenZeilen(const Production& p) {
    QList<UmzugEintrag> r = umzugsListe(p);
    r.removeIf(umzugNurErstesKostuem);
    return r;
}

QList<UmzugEintrag> umzugsListe(const Production& p) {
    QHash<QString, UmzugPlatz> plaetze;
    QSet<QString> erste;
    // Called without `alleRollen`, so a role on stage in no scene yields neither places nor a
    // first costume. Its changes still appear in the list below, with no place and `erstes` false.
    for (const UmzugStreifen& s : umzugsStreifen(p)) {
        for (const UmzugPlatz& pl : s.plaetze)
            if (pl.umzug) plaetze.insert(pl.umzug->id, pl);
        if (!s.bloecke.isEmpty() && s.bloecke.first().umzug) erste.insert(s.bloecke.first().umzug->id);
    }
    QList<UmzugEintrag> r;
    for (const UmzugInFolge& f : umzuegeInShowFolge(p)) {
        UmzugEintrag e{f.umzug, std::nullopt, f.cue ? f.cue->cue : nullptr, f.szeneIndex, erste.contains(f.umzug->id)};
        if (const auto it = plaetze.constFind(f.umzug->id); it != plaetze.constEnd()) e.platz = *it;
        r.append(e);
    }
    return r;
}

// ---- Costume table by cue ---------------------------------------------------------------

const KostuemFeld& leeresKostuemFeld() {
    // Built once on first use, even when several threads ask at the same moment, and shared by
    // reference from then on.
    static const KostuemFeld leer;
    return leer;
}

KostuemAblauf kostuemAblauf(const Production& p) {
    // Has to stay unaltered to the end of the function: `erstesJeRolle`, `gruppen` and `letzter`
    // hold pointers to its entries.
    const QList<UmzugEintrag> liste = umzugsListe(p);
    KostuemAblauf r;
    QSet<QString> mitUmzug;
    for (const UmzugEintrag& e : liste) mitUmzug.insert(e.umzug->rolle);
    for (const Role& rolle : p.roles)
        if (mitUmzug.contains(rolle.id)) r.rollen.append(&rolle);
    // Columns come from the cast. A change whose role id is not in the cast has no column, and
    // this set keeps it from opening a row of its own.
    QSet<QString> spalten;
    for (const Role* rolle : r.rollen) spalten.insert(rolle->id);

    QHash<QString, QString> jetzt;  // role id -> costume worn
    QHash<QString, const UmzugEintrag*> erstesJeRolle;
    for (const UmzugEintrag& e : liste) {
        if (!e.erstes) continue;
        jetzt.insert(e.umzug->rolle, e.umzug->kostuem.trimmed());
        if (!erstesJeRolle.contains(e.umzug->rolle)) erstesJeRolle.insert(e.umzug->rolle, &e);
    }
    // A role that has changes but no first costume gets the empty cell here, and its costume stays
    // blank in the rows down to its first change.
    if (!erstesJeRolle.isEmpty()) {
        KostuemZeile z{-1, nullptr, true, false, {}};
        for (const Role* rolle : r.rollen) {
            const UmzugEintrag* e = erstesJeRolle.value(rolle->id);
            z.felder.insert(rolle->id, e ? KostuemFeld{jetzt.value(rolle->id), true, e->umzug, std::nullopt}
                                         : leeresKostuemFeld());
        }
        r.zeilen.append(z);
    }

    QList<QList<const UmzugEintrag*>> gruppen;
    QHash<QString, qsizetype> gruppeNachSchluessel;
    for (const UmzugEintrag& e : liste) {
        // First costumes are already in the row above, and a change without a scene has no point
        // in the show at which a row could stand.
        if (e.erstes || e.szeneIndex < 0 || !spalten.contains(e.umzug->rolle)) continue;
        // Changes at one cue share a row, and so do those before one scene. The prefixes keep a
        // cue id "3" apart from scene index 3. A change whose cue was not found has no `e.cue` and
        // joins the row before its scene.
        const QString schluessel = e.cue ? QStringLiteral("cue-") + e.cue->id : QStringLiteral("vor-%1").arg(e.szeneIndex);
        auto it = gruppeNachSchluessel.constFind(schluessel);
        if (it == gruppeNachSchluessel.constEnd()) {
            // Keeps the index the new group is about to get, not its address, since growing the
            // outer list can move the groups. Rows follow the order in which their first change
            // appears in the list.
            it = gruppeNachSchluessel.insert(schluessel, gruppen.size());
            gruppen.emplaceBack();
        }
        gruppen[*it].append(&e);
    }
    for (const QList<const UmzugEintrag*>& g : gruppen) {
        KostuemZeile z{g.first()->szeneIndex, g.first()->cue, false, false, {}};
        QHash<QString, const UmzugEintrag*> letzter;
        for (const UmzugEintrag* e : g) {
            // `insert` replaces, so of two changes of a role in one row the later one fills the
            // cell. `offen` is gathered over the whole group and takes in the replaced change too.
            letzter.insert(e->umzug->rolle, e);
            z.offen = z.offen || e->umzug->art == u"offen";
        }
        // Every column gets a cell: a role without a change here repeats its current costume with
        // `gewechselt` false. `jetzt` carries over from row to row, so the groups have to be
        // worked through in order.
        for (const Role* rolle : r.rollen) {
            if (const UmzugEintrag* e = letzter.value(rolle->id)) {
                jetzt.insert(rolle->id, e->umzug->kostuem.trimmed());
                z.felder.insert(rolle->id, KostuemFeld{jetzt.value(rolle->id), true, e->umzug, e->platz});
            } else {
                z.felder.insert(rolle->id, KostuemFeld{jetzt.value(rolle->id), false, nullptr, std::nullopt});
            }
        }
        r.zeilen.append(z);
    }
    return r;
}

// ---- Display helpers ----------------------------------------------------------------------

QString _szeneKurz(const Production& p, int index) {
    if (index < 0 || index >= p.scenes.size()) return {};
    // "Akt 1: Der Ball" becomes "Akt 1". A title that is empty or starts with the colon leaves
    // nothing, and index 2 then shows as "3".
    const QString kurz = p.scenes[index].title.section(u':', 0, 0).trimmed();
    return kurz.isEmpty() ? QString::number(index + 1) : kurz;
}

QColor _zustandFarbe(UmzugZustand zustand, bool dunkel) {
    // Each state returns from its own case; the line after the switch gives an invalid QColor for
    // a value outside the enum.
    switch (zustand) {
    case UmzugZustand::offen: return dunkel ? QColor(0x88, 0x87, 0x80) : QColor(0x5C, 0x5B, 0x56);
    case UmzugZustand::reicht: return QColor(0x1D, 0x9E, 0x75);
    case UmzugZustand::knapp: return dunkel ? QColor(0xBA, 0x75, 0x17) : QColor(0xEF, 0x6C, 0x00);
    case UmzugZustand::zuKnapp: return dunkel ? QColor(0xA3, 0x2D, 0x2D) : QColor(0xC6, 0x28, 0x28);
    }
    return {};
}

}  // namespace kulisso
