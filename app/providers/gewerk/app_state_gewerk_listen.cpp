// The department-list operations of fixtures, follow spots, fly bars, quick changes
// and the safety records.

#include "providers/gewerk/app_state_fixture_ops.h"

#include "providers/app_state.h"
#include "providers/listen_operation.h"
#include "utils/gewerk/namen.h"
#include "utils/licht/zugplan.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/technik/zugbuch.h"
#include "utils/technik/zuege.h"

#include <cmath>

namespace kulisso::AppStateFixtureOps {

using listen::mitId;

namespace {

// Snapped to the grid and kept on the plan: side and distance of a place on a bar.
std::pair<QString, double> seiteUndAbstand(double x, double breite) {
    // The result is clamped to half the bar's width on either side. On a 12 m bar a snapped value
    // of 7 becomes R at 6, -2 becomes L at 2, and 0 becomes M at 0. The distance is never
    // negative, because the sign lives in the side. std::clamp needs its lower bound no greater
    // than its upper, so the width must not be negative; zugplanBreiteSetzen stores at least 0.5.
    const double halb = breite / 2.0;
    const double m = std::clamp(zugplan::ziehMeter(x), -halb, halb);
    const QString seite = m > 0 ? QStringLiteral("R") : m < 0 ? QStringLiteral("L") : QStringLiteral("M");
    return {seite, m == 0 ? 0.0 : std::abs(m)};
}

}  // namespace

// ---- Fixtures and follow spots ------------------------------------------------------

void updateFixture(AppState& s, const QString& id, const FixtureAenderung& a) {
    // Fields left unset in the change keep their value. The checks come before any write, so
    // without a production, or when _listeZumAendern returns false, nothing is touched.
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return;
    if (Fixture* f = mitId(p->fixtures, id)) {
        if (a.channel) f->channel = *a.channel;
        if (a.adresse) f->adresse = *a.adresse;
        if (a.name) f->name = *a.name;
        if (a.type) f->type = *a.type;
        if (a.position) f->position = *a.position;
        if (a.orientation) f->orientation = *a.orientation;
    }
    // Only this fixture changed: a view of the rig lays out only what shows it.
    s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

// The removal flags are handled after the values, so if a change carries both a distance and
// abstandWeg, the distance ends up unset. The same holds for seil and seilWeg.
void fixturePlatzSetzen(AppState& s, const QString& id, const FixturePlatz& a) {
    Production* p = s.currentProduction();
    Fixture* f = p ? mitId(p->fixtures, id) : nullptr;
    if (!f || !s._listeZumAendern()) return;
    listen::setze(f->seite, a.seite);
    if (a.abstand) f->abstand = a.abstand;
    if (a.abstandWeg) f->abstand.reset();
    if (a.seil) f->seil = a.seil;
    if (a.seilWeg) f->seil.reset();
    listen::setze(f->zusatz, a.zusatz);
    s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

// Without a given name the new entry takes over the follow spot of the plan's last entry, so that
// a run of entries for one spot need not repeat it. The entry is returned even when it could not
// be stored, so a returned value does not prove that the plan grew.
VerfolgerEinsatz addVerfolgerEinsatz(AppState& s, const std::optional<QString>& verfolger) {
    Production* p = s.currentProduction();
    VerfolgerEinsatz v;
    if (verfolger) v.verfolger = *verfolger;
    else if (p && !p->verfolgerplan.isEmpty()) v.verfolger = p->verfolgerplan.last().verfolger;
    if (!p || !s._listeZumAendern()) return v;
    p->verfolgerplan.append(v);
    listen::gespeichert(s);
    return v;
}

void updateVerfolgerEinsatz(AppState& s, const QString& id, const VerfolgerAenderung& a) {
    listen::aendern(s, &Production::verfolgerplan, id, [&](VerfolgerEinsatz& v) {
        // The pairs hold pointers to the change and to the entry, so the loop writes into the
        // entry itself and not into copies. A new text field needs one more pair here.
        for (auto [wert, feld] : {std::pair{&a.verfolger, &v.verfolger}, {&a.rolleId, &v.rolleId},
                                  {&a.person, &v.person}, {&a.von, &v.von}, {&a.bis, &v.bis}, {&a.wo, &v.wo},
                                  {&a.folie, &v.folie}, {&a.kante, &v.kante}, {&a.groesse, &v.groesse},
                                  {&a.notiz, &v.notiz}})
            listen::setze(*feld, *wert);
    });
}

void deleteVerfolgerEinsatz(AppState& s, const QString& id) { listen::loeschen(s, &Production::verfolgerplan, id); }

// ---- Fly bars ------------------------------------------------------------------------

std::optional<Zug> zugAnlegen(AppState& s, bool gasse, const std::optional<QString>& name) {
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return std::nullopt;
    // Bars and wings are counted separately, and both the name and the colour follow from that
    // count. With three bars and two wings in the list, a new wing is called "Gasse 3" and takes
    // the third wing colour.
    const int n = int(std::count_if(p->zuege.begin(), p->zuege.end(), [&](const Zug& z) { return z.gasse == gasse; }));
    Zug z;
    z.gasse = gasse;
    z.name = name ? *name : (gasse ? QStringLiteral("Gasse ") : QStringLiteral("Zug ")) + QString::number(n + 1);
    const QList<int64_t>& farben = gasse ? kGassenFarben() : kZugFarben();
    // The remainder starts the palette again once it is used up: with five colours, the sixth bar
    // has the first colour again. The palette must therefore not be empty.
    z.farbe = farben[n % farben.size()];
    p->zuege.append(z);
    listen::gespeichert(s);
    return z;
}

std::optional<Zug> ortAlsZugAnlegen(AppState& s, const QString& ort) {
    Production* p = s.currentProduction();
    const QString name = ort.trimmed();
    // A place that already resolves to a bar or wing gets no second one, since fixtures and
    // scenery are tied to it by name. Permission to change the list is checked in zugAnlegen,
    // which can also return nothing.
    if (!p || name.isEmpty() || zugZumOrt(*p, name)) return std::nullopt;
    return zugAnlegen(s, false, name);
}

// Name and colour are independent: when the name is refused, a colour given in the same call is
// still applied and saved.
void zugAendern(AppState& s, const QString& id, const std::optional<QString>& name, const std::optional<int64_t>& farbe) {
    Production* p = s.currentProduction();
    Zug* z = p ? mitId(p->zuege, id) : nullptr;
    if (!z || !s._listeZumAendern()) return;
    // A name another bar or wing has is refused: renaming onto it would hand that entry's
    // fixtures and scenery over to this bar the next time either is renamed. So is the
    // name of a place where fixtures or scenery stand: the name is taken at every
    // keystroke, and a name passed on the way ("Boden" while typing "Bodenzug") would pull
    // that place's things onto the bar, and every later key would carry them along.
    if (name && !name->trimmed().isEmpty() && !_gleicherPlatz(*name, z->name) && !zugNameBelegt(*p, id, *name) &&
        !zugNameOrtBelegt(*p, *z, *name)) {
        const QString neu = name->trimmed();
        // Fixtures and scenery find their bar by its name, so they are moved to the new name while
        // z->name still holds the old one. If z->name were set first, both loops would compare
        // with the new name and leave the things on the bar behind.
        for (Fixture& f : p->fixtures)
            if (_gleicherPlatz(f.position, z->name)) f.position = neu;
        for (RigItem& r : p->rigPlan)
            if (_gleicherPlatz(r.bar, z->name)) r.bar = neu;
        z->name = neu;
    }
    if (farbe) z->farbe = *farbe;
    listen::gespeichert(s);
}

void zugLoeschen(AppState& s, const QString& id) { listen::loeschen(s, &Production::zuege, id); }

// The target is a gap in the list as it was before the move, so it drops by one when the entry
// comes from further up. With A, B, C, D, moving 0 to 3 gives B, C, A, D. A source outside the
// list is refused, while a target outside it is clamped to the nearest end.
void zugVerschieben(AppState& s, int von, int nach) {
    Production* p = s.currentProduction();
    if (!p || von < 0 || von >= p->zuege.size() || !s._listeZumAendern()) return;
    const Zug z = p->zuege.takeAt(von);
    const int ziel = std::clamp(nach > von ? nach - 1 : nach, 0, int(p->zuege.size()));
    p->zuege.insert(ziel, z);
    listen::gespeichert(s);
}

void zugTraglast(AppState& s, const QString& id, std::optional<double> kg) {
    listen::aendern(s, &Production::zuege, id, [&](Zug& z) {
        // Zero, negative, infinite and NaN loads clear the field, as does no value at all. A
        // stored load is thus a finite number above zero.
        if (kg && *kg > 0 && std::isfinite(*kg)) z.traglast = kg;
        else z.traglast.reset();
    });
}

void zugEinrichtungSetzen(AppState& s, const QString& id, std::optional<double> meter) {
    Production* p = s.currentProduction();
    Zug* z = p ? mitId(p->zuege, id) : nullptr;
    if (!z || !s._listeZumAendern()) return;
    // An infinite or NaN height leaves the bar and its scenery as they were. Only a missing value
    // means that the height is to be removed.
    if (meter && !std::isfinite(*meter)) return;
    // The height is kept twice, as text within each item's own height field and as a number on the
    // bar. Both are set in the same call so that they agree.
    for (RigItem* r : rigAmZug(*p, *z))
        r->height = meter ? hoeheErsetzen(r->height, zugplan::meterText(meter)) : hoeheEntfernen(r->height);
    z->hoehe = meter;
    listen::gespeichert(s);
}

void zugStandSetzen(AppState& s, const QString& id, const QString& cueId, std::optional<double> meter) {
    listen::aendern(s, &Production::zuege, id, [&](Zug& z) {
        // Any earlier entry for the cue is removed first, which leaves at most one per cue after
        // this call. Without a height the call therefore just deletes. The new entry starts with
        // an empty r and tag false, whatever the removed one held.
        z.staende.removeIf([&](const ZugStand& st) { return st.cue == cueId; });
        if (meter) z.staende.append(ZugStand{.cue = cueId, .h = meter, .r = QString(), .tag = false});
    });
}

void zugplanBreiteSetzen(AppState& s, double meter) {
    Production* p = s.currentProduction();
    // Written as a negated comparison so that NaN is refused too: every comparison with NaN is
    // false, so `meter <= 0` would let it pass. Widths above the range are clamped, so 30 is
    // stored as 24.
    if (!p || !(meter > 0) || !s._listeZumAendern()) return;
    // The production reads back no width below 0.5 m: store what a reload shows.
    p->zugplanBreite = std::clamp(meter, 0.5, 24.0);
    listen::gespeichert(s);
}

std::optional<Fixture> zugTeilAnlegen(AppState& s, const QString& zugId, double x) {
    Production* p = s.currentProduction();
    const Zug* z = p ? mitId(p->zuege, zugId) : nullptr;
    if (!z || !std::isfinite(x) || !s._listeZumAendern()) return std::nullopt;
    Fixture f;
    f.position = z->name;
    // In a wing the side alone is set and the distance stays unset; an x of exactly 0 counts as R.
    // On a bar the same x gives M with distance 0.
    if (z->gasse) {
        f.seite = x >= 0 ? QStringLiteral("R") : QStringLiteral("L");
    } else {
        const auto [seite, abstand] = seiteUndAbstand(x, p->zugplanBreite);
        f.seite = seite;
        f.abstand = abstand;
    }
    p->fixtures.append(f);
    listen::gespeichert(s);
    return f;
}

// Hangs all listed fixtures in one call with one save. They share the given place, so several
// fixtures moved to 2 m end up at the same spot. Ids that match no fixture are ignored.
void anZugHaengen(AppState& s, const QStringList& fixtureIds, const QString& zugId, std::optional<double> meterAbM,
                  const std::optional<QString>& seite) {
    Production* p = s.currentProduction();
    const Zug* z = p ? mitId(p->zuege, zugId) : nullptr;
    if (!z || (meterAbM && !std::isfinite(*meterAbM)) || !s._listeZumAendern()) return;
    for (Fixture& f : p->fixtures) {
        if (!fixtureIds.contains(f.id)) continue;
        f.position = z->name;
        // In a wing an explicit side comes first, then the sign of the position. Without either, a
        // fixture keeps its L or R, and any other value, such as M from the middle of a bar, turns
        // into L.
        if (z->gasse) {
            if (seite) f.seite = *seite;
            else if (meterAbM) f.seite = *meterAbM >= 0 ? QStringLiteral("R") : QStringLiteral("L");
            else if (f.seite != u"L" && f.seite != u"R") f.seite = QStringLiteral("L");
        } else if (meterAbM) {
            // On a bar the side follows from the position and the `seite` argument is not used.
            // Without a position this branch is skipped, and the fixture keeps the side and
            // distance it had.
            const auto [sd, abstand] = seiteUndAbstand(*meterAbM, p->zugplanBreite);
            f.seite = sd;
            f.abstand = abstand;
        }
    }
    listen::gespeichert(s);
}

// ---- Quick changes -------------------------------------------------------------------

namespace {

// The change that gives each role its first costume (the change of its first block),
// by role id.
QHash<QString, QString> ersteKostuemWechsel(const Production& p) {
    // A role is left out when it has no strip, or when its first block does not come from a
    // change.
    QHash<QString, QString> r;
    for (const UmzugStreifen& st : umzugsStreifen(p, true))
        if (st.rolle && !st.bloecke.isEmpty() && st.bloecke.first().umzug)
            r.insert(st.rolle->id, st.bloecke.first().umzug->id);
    return r;
}

// Of two changes of a role before the same scene the later one counts. A change that
// has just come to the slot of a role's first costume (a new row, or a row given that
// role or scene) would hide the first costume the user entered there, which the change
// list does not show as a row: it goes before that one instead, and shows as a row of
// its own.
void ersteKostuemeBehalten(Production& p, const QString& id, const QHash<QString, QString>& vorher) {
    // `vorher` must have been taken before the edit, as it is compared here with the state after
    // it. A role is affected only if the edited change is now its first costume and was not
    // before.
    const QHash<QString, QString> jetzt = ersteKostuemWechsel(p);
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
        if (it.value() == id || jetzt.value(it.key()) != id) continue;
        qsizetype von = -1, vor = -1;
        for (qsizetype i = 0; i < p.umzuege.size(); ++i) {
            if (p.umzuege[i].id == id) von = i;
            if (p.umzuege[i].id == it.value()) vor = i;
        }
        // With the list A, B, N, where A was the first costume and the new N has taken its slot,
        // von is 2 and vor is 0. The move gives N, A, B, so A is again the later of the two.
        // Nothing moves if the edited change already stands earlier or the former one is gone.
        if (von > vor && vor >= 0) p.umzuege.move(von, vor);
    }
}

}  // namespace

Umzug umzugAnlegen(AppState& s) {
    Production* p = s.currentProduction();
    Umzug u;
    if (!p) return u;
    // A new change is proposed before the scene of the last change in show order, and before the
    // first scene if that gives none. Without scenes vorSzene keeps its default.
    const QList<UmzugInFolge> folge = umzuegeInShowFolge(*p);
    if (!folge.isEmpty() && folge.last().szeneIndex >= 0) u.vorSzene = p->scenes[folge.last().szeneIndex].id;
    else if (!p->scenes.isEmpty()) u.vorSzene = p->scenes.first().id;
    if (!s._listeZumAendern()) return u;
    // Taken before the append, because afterwards the new row may already count as the first
    // costume and the former one could no longer be told.
    const QHash<QString, QString> erste = ersteKostuemWechsel(*p);
    p->umzuege.append(u);
    ersteKostuemeBehalten(*p, u.id, erste);
    listen::gespeichert(s);
    return u;
}

namespace {

// Role, scene and cue are left to the callers, because they decide which slot a change belongs to
// and have to be set in a fixed order. The removal flags come after the values and win over them.
void umzugFelder(Umzug& u, const UmzugAenderung& a) {
    if (a.art) u.art = *a.art;
    if (a.von) u.von = *a.von;
    if (a.kostuem) u.kostuem = *a.kostuem;
    if (a.ort) u.ort = *a.ort;
    if (a.helfer) u.helfer = *a.helfer;
    if (a.noetig) u.noetig = a.noetig;
    if (a.noetigWeg) u.noetig.reset();
    if (a.zeit) u.zeit = a.zeit;
    if (a.zeitWeg) u.zeit.reset();
    if (a.notiz) u.notiz = *a.notiz;
}

}  // namespace

std::optional<Umzug> umzugSetzen(AppState& s, const QString& rolle, const QString& szene, const UmzugAenderung& a) {
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return std::nullopt;
    Umzug* u = nullptr;
    // Changes that umzugInSzene reports are passed over, so an edit of the slot before the scene
    // does not land on one of them. If nothing matches, an entry for this role and scene is
    // appended.
    for (Umzug& x : p->umzuege)
        if (x.rolle == rolle && x.vorSzene == szene && !umzugInSzene(x)) {
            u = &x;
            break;
        }
    if (!u) {
        Umzug neu;
        neu.rolle = rolle;
        neu.vorSzene = szene;
        p->umzuege.append(neu);
        // The pointer is taken after the append, because appending can move the list's storage.
        u = &p->umzuege.last();
    }
    // Works on a copy of the change with art and von taken out: an existing entry keeps both, and
    // a new one has their defaults.
    UmzugAenderung nurFelder = a;
    nurFelder.art.reset();
    nurFelder.von.reset();
    umzugFelder(*u, nurFelder);
    // Copied before the save, so the returned value does not depend on what happens to the list
    // afterwards.
    const Umzug r = *u;
    listen::gespeichert(s);
    return r;
}

void umzugAendern(AppState& s, const QString& id, const UmzugAenderung& a) {
    Production* p = s.currentProduction();
    Umzug* u = p ? mitId(p->umzuege, id) : nullptr;
    if (!u || !s._listeZumAendern()) return;
    // Only role, scene and cue can bring a change into another slot, so the first costumes are
    // worked out just for those edits. They must be read before the fields below are written.
    const bool platz = a.rolle || a.vorSzene || a.cueId;
    const QHash<QString, QString> erste = platz ? ersteKostuemWechsel(*p) : QHash<QString, QString>();
    if (a.rolle) u->rolle = *a.rolle;
    // A cue belonging to another scene is dropped when the scene changes, so the entry does not
    // point to two scenes at once.
    if (a.vorSzene) {
        u->vorSzene = *a.vorSzene;
        if (const std::optional<UmzugCueOrt> ort = umzugCue(*p, *u); ort && ort->szene->id != u->vorSzene)
            u->cueId.clear();
    }
    // Handled after the scene so that the cue decides: if a change carries scene 2 and a cue from
    // scene 3, vorSzene ends as scene 3. A cue that cannot be found leaves the scene as it is.
    if (a.cueId) {
        u->cueId = *a.cueId;
        if (const std::optional<UmzugCueOrt> ort = umzugCue(*p, *u)) u->vorSzene = ort->szene->id;
    }
    umzugFelder(*u, a);
    // `u` may move within the list from here on.
    if (platz) ersteKostuemeBehalten(*p, id, erste);
    listen::gespeichert(s);
}

void umzugLoeschen(AppState& s, const QString& id) { listen::loeschen(s, &Production::umzuege, id); }

void buehneMalen(AppState& s, const QString& rolleId, const OrdMap<bool>& szenen) {
    Production* p = s.currentProduction();
    Role* r = p ? mitId(p->roles, rolleId) : nullptr;
    if (!r || szenen.isEmpty() || !s._listeZumAendern()) return;
    // Scenes missing from the map keep their entry. A whole stroke over several scenes is saved
    // once.
    for (const auto& [szene, an] : szenen) r->buehne.insert(szene, an);
    listen::gespeichert(s);
}

// ---- Safety ----------------------------------------------------------------------------

void sicherheitsGruppeSetzen(AppState& s, SicherheitsArt art, const QString& massnahmen, const QString& wer) {
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return;
    const QString name = sicherheitsArtName(art);
    SicherheitsGruppe g{.id = name, .wer = QString(), .massnahmen = QString()};
    // An existing group is taken out whole, so fields not set here survive. It goes back at the
    // end of the list unless it has become empty, and so clearing both texts can remove the group.
    for (qsizetype i = 0; i < p->sicherheitsGruppen.size(); ++i)
        if (p->sicherheitsGruppen[i].id == name) {
            g = p->sicherheitsGruppen.takeAt(i);
            break;
        }
    g.wer = wer;
    g.massnahmen = massnahmen;
    if (!g.leer()) p->sicherheitsGruppen.append(g);
    listen::gespeichert(s);
}

}  // namespace kulisso::AppStateFixtureOps
