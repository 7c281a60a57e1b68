/*
 * Edits the lists for props, scenery, microphones, video outputs, audio inputs and outputs, stage
 * boxes and the stage plot of the current production. An edit finds its entry, stops if
 * _listeZumAendern returns false, changes the list and then saves; the simpler ones leave these
 * steps to the listen helpers. Many links between entries are plain text, such as the output label
 * in a cue or the box name in an input, so a rename has to rewrite the places that use it. The
 * table imports read their rows before they replace anything.
 */
#include "providers/gewerk/app_state_media_list_ops.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/listen_operation.h"
#include "utils/gewerk/namen.h"
#include "utils/gewerk/tabelle_import.h"
#include "utils/technik/zuege.h"
#include "utils/ton_video/inputliste.h"
#include "utils/ton_video/mikro_szenen.h"
#include "utils/ton_video/video_ausgabe.h"
#include "utils/ton_video/video_flaechen.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace kulisso::AppStateMediaListOps {

using listen::aendern;
using listen::loeschen;
using listen::mitId;
using listen::setze;

namespace {

template <class T>
void umstellen(AppState& s, QList<T> Production::*liste, int von, int nach) {
    // The member pointer lets one function serve several lists. `nach` is the final index of the
    // entry: with A, B, C, moving 0 to 2 gives B, C, A.
    Production* p = s.currentProduction();
    if (!p) return;
    QList<T>& l = p->*liste;
    // Indexes outside the list (a stale gesture) change nothing.
    if (von < 0 || von >= l.size() || nach < 0 || nach >= l.size() || !s._listeZumAendern()) return;
    l.move(von, nach);
    listen::gespeichert(s);
}

// The lowest whole number from `ab` up that no channel of the plan is numbered with.
QString freieMikroNummer(const QList<MicChannel>& plan, int64_t ab) {
    // Numbers are compared as trimmed text, so a channel named "07" does not block "7". Callers
    // start one past the plan's size: with channels 1, 2 and 4 the search begins at 4, finds it
    // taken and gives 5.
    QSet<QString> vergeben;
    for (const MicChannel& m : plan) vergeben.insert(m.number.trimmed());
    int64_t n = ab;
    while (vergeben.contains(QString::number(n))) ++n;
    return QString::number(n);
}

}  // namespace

// ---- Props -----------------------------------------------------------------------------

void addPropItem(AppState& s, const std::optional<PropItem>& item) {
    listen::anhaengen(s, &Production::propPlan, item ? *item : PropItem());
}

void reorderPropItem(AppState& s, int von, int nach) { umstellen(s, &Production::propPlan, von, nach); }

void deletePropItem(AppState& s, const QString& id) { loeschen(s, &Production::propPlan, id); }

void updatePropItem(AppState& s, const QString& id, const PropAenderung& a) {
    Production* p = s.currentProduction();
    PropItem* r = p ? mitId(p->propPlan, id) : nullptr;
    if (!r || !s._listeZumAendern()) return;
    setze(r->name, a.name);
    setze(r->photo, a.photo);
    setze(r->bereitstellung, a.bereitstellung);
    setze(r->abgang, a.abgang);
    setze(r->verantwortlich, a.verantwortlich);
    setze(r->status, a.status);
    // A cue also decides the scene of the prop. If the cue is in no scene, its id is stored all
    // the same and the scene stays as it was.
    if (a.cueId) {
        r->cueId = *a.cueId;
        for (const Scene& sz : p->scenes)
            if (std::any_of(sz.cues.begin(), sz.cues.end(), [&](const Cue& c) { return c.id == *a.cueId; })) {
                r->szene = sz.id;
                break;
            }
    }
    if (a.rollen) r->rollen = *a.rollen;
    // Applied after the cue, so a scene given in the same change has the last word over the one
    // taken from the cue.
    setze(r->szene, a.szene);
    listen::gespeichert(s);
}

// ---- Scenery ---------------------------------------------------------------------------

RigItem rigAnOrtAnlegen(AppState& s, const QString& ort) {
    // Takes any place name, whether or not a bar of that name exists.
    RigItem r;
    r.bar = ort.trimmed();
    return listen::anhaengen(s, &Production::rigPlan, r);
}

std::optional<RigItem> rigAmZugAnlegen(AppState& s, const QString& zugId) {
    Production* p = s.currentProduction();
    const Zug* z = p ? mitId(p->zuege, zugId) : nullptr;
    // Wings are refused here: this creates scenery for bars only. The item is tied to the bar by
    // its name and not by its id, which is why renaming a bar has to carry its scenery along.
    if (!z || z->gasse || !s._listeZumAendern()) return std::nullopt;
    RigItem r;
    r.bar = z->name;
    p->rigPlan.append(r);
    listen::gespeichert(s);
    return r;
}

// Moves an item to position n among the items of its own group, while the list itself may have
// other groups in between. The order of all other items to each other stays the same.
void rigInGruppeVerschieben(AppState& s, const QString& id, int n) {
    Production* p = s.currentProduction();
    if (!p) return;
    // If nothing is found, the distance equals the size of the list, which the check below takes
    // as unknown.
    const qsizetype i = std::find_if(p->rigPlan.begin(), p->rigPlan.end(), [&](const RigItem& r) { return r.id == id; }) -
                        p->rigPlan.begin();
    if (i >= p->rigPlan.size() || !s._listeZumAendern()) return;
    // Read before the item is taken out, because i refers to another entry or to none afterwards.
    const QString gruppe = buehnenbildSchluessel(*p, p->rigPlan[i]);
    const RigItem teil = p->rigPlan.takeAt(i);
    // These are indexes in the list without the moved item. With a1, b1, a2, a3 and a1 moved to n
    // = 1, the rest is b1, a2, a3 and the group sits at 1 and 2. The insert at 2 gives b1, a2, a1,
    // a3.
    QList<qsizetype> glieder;
    for (qsizetype k = 0; k < p->rigPlan.size(); ++k)
        if (buehnenbildSchluessel(*p, p->rigPlan[k]) == gruppe) glieder << k;
    const qsizetype m = std::clamp<qsizetype>(n, 0, glieder.size());
    // The only item of its group goes back to where it was. An n at or past the group's end places
    // the item directly behind the last member, not at the end of the whole list.
    if (glieder.isEmpty()) p->rigPlan.insert(i, teil);
    else if (m < glieder.size()) p->rigPlan.insert(glieder[m], teil);
    else p->rigPlan.insert(glieder.last() + 1, teil);
    listen::gespeichert(s);
}

void deleteRigItem(AppState& s, const QString& id) { loeschen(s, &Production::rigPlan, id); }

void updateRigItem(AppState& s, const QString& id, const RigAenderung& a) {
    aendern(s, &Production::rigPlan, id, [&](RigItem& r) {
        setze(r.bar, a.bar);
        setze(r.content, a.content);
        setze(r.height, a.height);
        // The load keeps the language it was written in, so that "1.200 kg" weighs the
        // same for every reader.
        if (a.load && *a.load != r.load) {
            // An emptied load has no language. Otherwise the language given with the change
            // counts, or else the current one. Text that has not changed keeps its old language,
            // even if it is entered again under another one.
            r.load = *a.load;
            r.lastSprache = r.load.trimmed().isEmpty() ? QString() : a.lastSprache.value_or(texte().localeName());
        }
        setze(r.note, a.note);
        setze(r.abhaengung, a.abhaengung);
        if (a.breite) {
            // A width of zero or less, or one that is not finite, clears the field instead of
            // being stored.
            if (*a.breite > 0 && std::isfinite(*a.breite)) r.breite = a.breite;
            else r.breite.reset();
        }
        // The centre is cleared together with the width, so no position stays behind from a width
        // that is gone.
        if (a.breiteWeg) {
            r.breite.reset();
            r.mitteM.reset();
        }
        if (a.mitteM && std::isfinite(*a.mitteM)) r.mitteM = a.mitteM;
    });
}

// ---- Microphones -----------------------------------------------------------------------

void addMicChannel(AppState& s) {
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return;
    MicChannel m;
    // A number already in use would merge two channels in the plans and radio links.
    m.number = freieMikroNummer(p->micPlan, p->micPlan.size() + 1);
    p->micPlan.append(m);
    listen::gespeichert(s);
}

void reorderMicChannel(AppState& s, int von, int nach) { umstellen(s, &Production::micPlan, von, nach); }

void deleteMicChannel(AppState& s, const QString& id) { loeschen(s, &Production::micPlan, id); }

void updateMicChannel(AppState& s, const QString& id, const MikroAenderung& a) {
    aendern(s, &Production::micPlan, id, [&](MicChannel& m) {
        setze(m.number, a.number);
        setze(m.roleId, a.roleId);
        setze(m.actor, a.actor);
        setze(m.pack, a.pack);
        setze(m.freq, a.freq);
        setze(m.battery, a.battery);
        setze(m.note, a.note);
    });
}

void mikroSzeneUmschalten(AppState& s, const QString& id, const QString& szeneId) {
    Production* p = s.currentProduction();
    MicChannel* m = p ? mitId(p->micPlan, id) : nullptr;
    if (!m || !s._listeZumAendern()) return;
    // The default comes from the script, and the map holds only departures from it. If the script
    // has the microphone on, the first toggle stores off; the second gives on again, equals the
    // default and removes the entry. Scenes without an entry thus follow later changes to the
    // script.
    const bool vorgabe = mikroLautRegiebuch(mikroRollenJeSzene(*p), *m, szeneId);
    const bool neu = !m->szenen.value(szeneId, vorgabe);
    if (neu == vorgabe) m->szenen.remove(szeneId);
    else m->szenen.insert(szeneId, neu);
    listen::gespeichert(s);
}

// ---- Video outputs -----------------------------------------------------------------------

void addVideoOutput(AppState& s) { listen::anhaengen(s, &Production::videoOutputs, VideoOutput()); }

void deleteVideoOutput(AppState& s, const QString& id) { loeschen(s, &Production::videoOutputs, id); }

void updateVideoOutput(AppState& s, const QString& id, const VideoAenderung& a) {
    Production* p = s.currentProduction();
    VideoOutput* o = p ? mitId(p->videoOutputs, id) : nullptr;
    if (!o || !s._listeZumAendern()) return;
    // Labels are built with a view to the whole list, so changing one output can alter the label
    // of another. All of them are noted before the device or surface is written, as the old labels
    // could not be worked out afterwards.
    QHash<QString, QString> vorher;
    for (const VideoOutput& x : p->videoOutputs) vorher.insert(x.id, videoAusgabeEtikett(x, p->videoOutputs));
    setze(o->device, a.device);
    setze(o->surface, a.surface);
    if (a.device || a.surface) {
        // If two outputs had the same old label, the first one in the list decides what it
        // becomes, because a cue holding that label cannot tell them apart.
        QHash<QString, QString> umbenannt;  // old label -> new label
        for (const VideoOutput& x : p->videoOutputs) {
            const QString neu = videoAusgabeEtikett(x, p->videoOutputs);
            const QString alt = vorher.value(x.id);
            if (neu != alt && !umbenannt.contains(alt)) umbenannt.insert(alt, neu);
        }
        if (!umbenannt.isEmpty()) {
            const QString geraet = QStringLiteral("vi_geraet");
            // Cues refer to an output by its label, so they have to follow the rename. Each value
            // is replaced once from the map: if A becomes B and B becomes C, a cue with A gets B
            // and is not carried on to C.
            for (Scene& sz : p->scenes)
                for (Cue& c : sz.cues)
                    if (QStringList* werte = c.tagValues.find(geraet))
                        for (QString& w : *werte)
                            if (umbenannt.contains(w)) {
                                w = umbenannt.value(w);
                                s.aendern(Aenderung::Cues, c.id);
                            }
            // The selectable tags carry the same labels and are renamed with them, so that they
            // still match the values in the cues.
            for (Section& sec : p->sections)
                if (sec.id == geraet)
                    for (TagDef& t : sec.tags) t.label = umbenannt.value(t.label, t.label);
        }
    }
    setze(o->resolution, a.resolution);
    setze(o->signal, a.signal);
    setze(o->note, a.note);
    listen::gespeichert(s);
}

void videoFlaecheSetzen(AppState& s, const QString& id, const QString& szeneId, const QString& text) {
    // Blank text is stored as an empty entry for the scene, which is not the same as having none.
    // videoFlaecheZuruecksetzen is what removes the entry.
    aendern(s, &Production::videoOutputs, id, [&](VideoOutput& o) { o.szenen.insert(szeneId, text.trimmed()); });
}

void videoFlaecheZuruecksetzen(AppState& s, const QString& id, const QString& szeneId) {
    Production* p = s.currentProduction();
    VideoOutput* o = p ? mitId(p->videoOutputs, id) : nullptr;
    // A scene without its own entry has nothing to reset, so nothing is saved.
    if (!o || !o->szenen.contains(szeneId) || !s._listeZumAendern()) return;
    o->szenen.remove(szeneId);
    listen::gespeichert(s);
}

// Creates a video cue directly behind the anchor cue and returns its id. An empty result means
// that the output or the anchor was not found or the cue could not be added.
QString videoCueNach(AppState& s, const QString& ankerCueId, const QString& ausgabeId, const QString& title, bool aus) {
    Production* p = s.currentProduction();
    const VideoOutput* o = p ? mitId(p->videoOutputs, ausgabeId) : nullptr;
    if (!o) return {};
    QString szeneId;
    QString ankerNummer;
    // The anchor's scene and number are both needed: the scene says where the cue goes, and the
    // number is the base for the new one.
    for (const Scene& sz : p->scenes)
        for (const Cue& c : sz.cues)
            if (szeneId.isEmpty() && c.id == ankerCueId) {
                szeneId = sz.id;
                ankerNummer = c.num;
            }
    if (szeneId.isEmpty()) return {};
    // Numbers are collected from the video cues of all scenes, not just the anchor's. Cues of
    // other departments do not count, so a lighting cue may have the same number.
    QSet<QString> vergeben;
    for (const Scene& sz : p->scenes)
        for (const Cue& c : sz.cues)
            if (c.gewerk == u"video") vergeben.insert(c.num.trimmed());
    const QString nummer = videoNummerNach(ankerNummer, vergeben);
    // Copied before addCue, which works on the production that `o` points into. After the call the
    // pointer is not used again, and the production is fetched anew for the same reason.
    const VideoOutput ausgabe = *o;
    const QString etikett = videoAusgabeEtikett(ausgabe, p->videoOutputs);
    // Without a free number the argument is left out, and the choice is up to addCue.
    const QString id = s.addCue(szeneId, QStringLiteral("video"), title.trimmed(),
                                nummer.isEmpty() ? std::nullopt : std::optional<QString>(nummer));
    p = s.currentProduction();
    if (id.isEmpty() || !p) return {};
    for (Scene& sz : p->scenes) {
        if (sz.id != szeneId) continue;
        // The cue is looked up by id because its position in the scene is decided by addCue. It is
        // then taken out and put back behind the anchor.
        const qsizetype neu = std::find_if(sz.cues.begin(), sz.cues.end(), [&](const Cue& c) { return c.id == id; }) -
                              sz.cues.begin();
        if (neu >= sz.cues.size()) return {};
        Cue cue = sz.cues.takeAt(neu);
        // Searched after the cue has been taken out, since the removal may shift the anchor by
        // one.
        const qsizetype anker = std::find_if(sz.cues.begin(), sz.cues.end(),
                                             [&](const Cue& c) { return c.id == ankerCueId; }) - sz.cues.begin();
        cue.tagValues.insert(QStringLiteral("vi_geraet"), {etikett});
        cue.tagValues.insert(QStringLiteral("vi_aktion"),
                             {aus ? QStringLiteral("Ausblenden") : QStringLiteral("Einblenden")});
        // A fade-out without a title is named after the surface, or after the device if the
        // surface is blank: "Leinwand" gives "Leinwand aus". A fade-in keeps its empty title.
        if (aus && cue.title.trimmed().isEmpty()) {
            const QString f = ausgabe.surface.trimmed().isEmpty() ? ausgabe.device.trimmed() : ausgabe.surface.trimmed();
            cue.title = f + QStringLiteral(" aus");
        }
        // With the cues c1, c2, c3 and the anchor c1, the new cue goes to index 1. The limit to
        // the list's size covers an anchor that is no longer there; the cue then goes to the end.
        sz.cues.insert(std::min(anker + 1, sz.cues.size()), cue);
        // Two changes are reported: the order of the scene's cues and the content of the new cue,
        // whose tags and title were set after addCue.
        s.aendern(Aenderung::CueListe, sz.id);
        s.aendern(Aenderung::Cues, id);
        s.persistAndNotify();
        return id;
    }
    return {};
}

// ---- Input list, outputs, stage boxes, stage plot ------------------------------------------

Stagebox stageboxAnlegen(AppState& s) {
    Production* p = s.currentProduction();
    Stagebox b;
    QStringList namen;
    // The names come from stageboxBelegung rather than from the stored boxes alone. The search
    // then takes the first free one: with SB1 and SB3 in use the new box is SB2.
    if (p)
        for (const BoxBelegung& x : stageboxBelegung(*p)) namen << x.name;
    int64_t n = 1;
    while (std::any_of(namen.begin(), namen.end(),
                       [&](const QString& x) { return gleicheBox(x, QStringLiteral("SB") + QString::number(n)); }))
        ++n;
    b.name = QStringLiteral("SB") + QString::number(n);
    // The proposed box is returned even if it is not stored.
    if (!p || !s._listeZumAendern()) return b;
    p->stageboxen.append(b);
    listen::gespeichert(s);
    return b;
}

// A box is addressed by name because it may exist merely as text in an input or output. The first
// edit of such a box creates its entry.
void stageboxSetzen(AppState& s, const QString& name, const StageboxAenderung& a) {
    Production* p = s.currentProduction();
    if (!p) return;
    qsizetype i = -1;
    for (qsizetype k = 0; k < p->stageboxen.size() && i < 0; ++k)
        if (gleicheBox(p->stageboxen[k].name, name)) i = k;
    if (i < 0) {
        // A name that no input and no output uses, and that has no entry, is ignored. An outdated
        // or mistyped name thus creates no box.
        const bool benutzt =
            std::any_of(p->inputliste.begin(), p->inputliste.end(), [&](const TonEingang& e) { return gleicheBox(e.stagebox, name); }) ||
            std::any_of(p->ausgaenge.begin(), p->ausgaenge.end(), [&](const TonAusgang& e) { return gleicheBox(e.stagebox, name); });
        if (!benutzt || !s._listeZumAendern()) return;
        Stagebox b;
        b.name = name.trimmed();
        p->stageboxen.append(b);
        i = p->stageboxen.size() - 1;
    } else if (!s._listeZumAendern()) {
        return;
    }
    if (a.neuerName) {
        // Copied, because the box's own name is overwritten or its entry removed below. Inputs and
        // outputs are moved to the new name here, so their connections stay with the box.
        const QString alt = p->stageboxen[i].name;
        for (TonEingang& e : p->inputliste)
            if (gleicheBox(e.stagebox, alt)) e.stagebox = *a.neuerName;
        for (TonAusgang& e : p->ausgaenge)
            if (gleicheBox(e.stagebox, alt)) e.stagebox = *a.neuerName;
        // If another box already has the new name, the two are merged: the renamed entry is
        // removed and the remaining fields of the change go to the other one. Leaving out i lets a
        // box change just the spelling of its own name.
        qsizetype andere = -1;
        for (qsizetype k = 0; k < p->stageboxen.size() && andere < 0; ++k)
            if (k != i && gleicheBox(p->stageboxen[k].name, *a.neuerName)) andere = k;
        if (andere >= 0) {
            p->stageboxen.removeAt(i);
            // The removal moves later entries up by one. With A, B, C, renaming A to C removes
            // index 0, so C is now at 1 and no longer at 2.
            i = andere > i ? andere - 1 : andere;
        } else {
            p->stageboxen[i].name = *a.neuerName;
        }
    }
    // The reference is taken only now, because the append and the removal above can move the
    // list's elements.
    Stagebox& b = p->stageboxen[i];
    setze(b.ort, a.ort);
    // A box needs at least one input socket, so 0 is ignored here. Zero outputs are accepted, for
    // boxes that have only inputs.
    if (a.buchsen && *a.buchsen > 0) b.buchsen = *a.buchsen;
    if (a.ausgaenge && *a.ausgaenge >= 0) b.ausgaenge = *a.ausgaenge;
    listen::gespeichert(s);
}

void stageboxLoeschen(AppState& s, const QString& id) { loeschen(s, &Production::stageboxen, id); }

TonAusgang ausgangAnlegen(AppState& s, const QString& buchse, const QString& stagebox) {
    Production* p = s.currentProduction();
    TonAusgang a;
    a.buchse = buchse;
    a.stagebox = stagebox;
    uint64_t n = 1;
    if (p) {
        // Finds the digits at the end of a name: 12 in "Aux 12", nothing in "Main L". It is static
        // so that the pattern is compiled once.
        static const QRegularExpression ende(QStringLiteral("([0-9]+)\\s*$"));
        // The new number is one above the highest found in any output, whatever word precedes it.
        // "Aux 3" and "Matrix 7" together lead to "Aux 8". Gaps are not filled.
        for (const TonAusgang& x : p->ausgaenge) {
            const QRegularExpressionMatch m = ende.match(x.weg.trimmed());
            if (!m.hasMatch()) continue;
            bool ok = false;
            const qulonglong v = m.captured(1).toULongLong(&ok);
            // A number beyond 64 bits (or at its end) names no output to count on from.
            if (ok && v < std::numeric_limits<uint64_t>::max() && v + 1 > n) n = v + 1;
        }
    }
    a.weg = QStringLiteral("Aux ") + QString::number(n);
    if (!p || !s._listeZumAendern()) return a;
    p->ausgaenge.append(a);
    listen::gespeichert(s);
    return a;
}

void ausgangAendern(AppState& s, const QString& id, const AusgangAenderung& a) {
    aendern(s, &Production::ausgaenge, id, [&](TonAusgang& x) {
        for (auto [wert, feld] : {std::pair{&a.weg, &x.weg}, {&a.art, &x.art}, {&a.fuer, &x.fuer}, {&a.geraet, &x.geraet},
                                  {&a.stagebox, &x.stagebox}, {&a.buchse, &x.buchse}, {&a.platz, &x.platz},
                                  {&a.notiz, &x.notiz}})
            setze(*feld, *wert);
    });
}

void ausgangLoeschen(AppState& s, const QString& id) { loeschen(s, &Production::ausgaenge, id); }

TonEingang eingangAnlegen(AppState& s, const std::optional<QString>& stagebox, const std::optional<QString>& buchse) {
    Production* p = s.currentProduction();
    // naechsterEingang proposes the new input from the existing list. A box or socket given by the
    // caller is applied afterwards and replaces the proposal.
    TonEingang e = p ? naechsterEingang(*p) : TonEingang();
    setze(e.stagebox, stagebox);
    setze(e.buchse, buchse);
    if (!p || !s._listeZumAendern()) return e;
    p->inputliste.append(e);
    listen::gespeichert(s);
    return e;
}

void eingangAendern(AppState& s, const QString& id, const EingangAenderung& a) {
    aendern(s, &Production::inputliste, id, [&](TonEingang& e) {
        for (auto [wert, feld] : {std::pair{&a.kanal, &e.kanal}, {&a.quelle, &e.quelle}, {&a.mikrofon, &e.mikrofon},
                                  {&a.stativ, &e.stativ}, {&a.stagebox, &e.stagebox}, {&a.buchse, &e.buchse},
                                  {&a.notiz, &e.notiz}, {&a.platz, &e.platz}})
            setze(*feld, *wert);
        // Not a text field like the others, so it cannot be part of the list of pairs.
        if (a.phantom) e.phantom = *a.phantom;
    });
}

void eingangLoeschen(AppState& s, const QString& id) { loeschen(s, &Production::inputliste, id); }

void eingangAufPlatz(AppState& s, const QString& id, const QString& platz, std::optional<double> x,
                     std::optional<double> y) {
    Production* p = s.currentProduction();
    TonEingang* e = p ? mitId(p->inputliste, id) : nullptr;
    const QString name = platz.trimmed();
    if (!e || name.isEmpty() || !s._listeZumAendern()) return;
    // Looks for the place on the plot first and then among the other inputs, because a place may
    // be in use without having a position. The input itself is left out, as its old place says
    // nothing about the new one.
    const StageplotPlatz* ort = nullptr;
    for (const StageplotPlatz& sp : p->stageplot)
        if (sp.art == u"platz" && gleicheBox(sp.name, name)) {
            ort = &sp;
            break;
        }
    const TonEingang* zwilling = nullptr;
    for (const TonEingang& t : p->inputliste)
        if (t.id != id && gleicheBox(t.platz, name)) {
            zwilling = &t;
            break;
        }
    // Takes over the spelling already in use, first that of the plot, then that of another input.
    // Names that gleicheBox treats as equal are thus written the same way.
    e->platz = ort ? ort->name : zwilling ? zwilling->platz.trimmed() : name;
    // A position is created only for a place that is new to both lists, and only if both
    // coordinates are given and finite. Dropping an input on a known place does not move that
    // place.
    if (!ort && !zwilling && x && y && std::isfinite(*x) && std::isfinite(*y)) {
        StageplotPlatz neu;
        neu.name = name;
        neu.art = QStringLiteral("platz");
        neu.x = std::clamp(*x, 0.0, 1.0);
        neu.y = std::clamp(*y, 0.0, 1.0);
        p->stageplot.append(neu);
    }
    listen::gespeichert(s);
}

void stageplotSetzen(AppState& s, const QString& name, const QString& art, double x, double y) {
    Production* p = s.currentProduction();
    if (!p || name.trimmed().isEmpty() || !std::isfinite(x) || !std::isfinite(y) || !s._listeZumAendern()) return;
    StageplotPlatz* e = nullptr;
    // Name and kind together identify an entry, so a place and an item of another kind may share a
    // name.
    for (StageplotPlatz& sp : p->stageplot)
        if (sp.art == art && gleicheBox(sp.name, name)) {
            e = &sp;
            break;
        }
    if (!e) {
        StageplotPlatz neu;
        neu.name = name.trimmed();
        neu.art = art;
        p->stageplot.append(neu);
        e = &p->stageplot.last();
    }
    // Coordinates are fractions of the plot, so an x of 1.3 is stored as 1 and the entry stays
    // within the picture. Infinite and NaN values were refused above, as clamping does not remove
    // NaN.
    e->x = std::clamp(x, 0.0, 1.0);
    e->y = std::clamp(y, 0.0, 1.0);
    listen::gespeichert(s);
}

void stageplotPlatzEntfernen(AppState& s, const QString& name) {
    Production* p = s.currentProduction();
    // An empty key is refused, because it would equal the key of inputs that have no place.
    const QString k = _boxSchluessel(name);
    if (!p || k.isEmpty() || !s._listeZumAendern()) return;
    for (TonEingang& e : p->inputliste)
        if (_boxSchluessel(e.platz) == k) e.platz.clear();
    // Only entries of the kind "platz" are removed; other items of the same name stay on the plot.
    p->stageplot.removeIf([&](const StageplotPlatz& sp) { return sp.art == u"platz" && _boxSchluessel(sp.name) == k; });
    listen::gespeichert(s);
}

void stageplotPlatzUmbenennen(AppState& s, const QString& alt, const QString& neu) {
    Production* p = s.currentProduction();
    const QString k = _boxSchluessel(alt);
    const QString name = neu.trimmed();
    if (!p || k.isEmpty() || name.isEmpty() || !s._listeZumAendern()) return;
    // Compared by key, so inputs that spell the place differently are moved too and share one
    // spelling afterwards.
    for (TonEingang& e : p->inputliste)
        if (_boxSchluessel(e.platz) == k) e.platz = name;
    // The outputs at the place move with it; left on the old name they would make a
    // second place of that name and lose the box's position on the plot.
    for (TonAusgang& a : p->ausgaenge)
        if (_boxSchluessel(a.platz) == k) a.platz = name;
    // A place need not be on the plot. If it is not, the rename is finished with the inputs and
    // outputs above.
    qsizetype ort = -1;
    for (qsizetype i = 0; i < p->stageplot.size() && ort < 0; ++i)
        if (p->stageplot[i].art == u"platz" && gleicheBox(p->stageplot[i].name, alt)) ort = i;
    if (ort >= 0) {
        bool andere = false;
        // If the new name already has a position, that one stays and the old entry is removed,
        // which merges the two places. The entry itself is left out of the search, so a change of
        // spelling alone renames it and keeps its position.
        for (qsizetype i = 0; i < p->stageplot.size(); ++i)
            if (i != ort && p->stageplot[i].art == u"platz" && gleicheBox(p->stageplot[i].name, name)) andere = true;
        if (andere) p->stageplot.removeAt(ort);
        else p->stageplot[ort].name = name;
    }
    listen::gespeichert(s);
}

void stageplotGrundbuehneSetzen(AppState& s, const std::optional<QString>& gbId) {
    Production* p = s.currentProduction();
    // No value is stored as an empty id. Choosing the stage that is already set causes no save.
    const QString wert = gbId.value_or(QString());
    if (!p || p->stageplotGb == wert || !s._listeZumAendern()) return;
    p->stageplotGb = wert;
    listen::gespeichert(s);
}

// ---- Imports -----------------------------------------------------------------------------

int importMicPlanFromCsv(AppState& s, const QString& text, bool replace) {
    return importMicPlanFromCsv(s, tabelleZerlegen(text), replace);
}

int importMicPlanFromCsv(AppState& s, const QList<QStringList>& zeilen, bool replace) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    if (zeilen.isEmpty()) return 0;
    QStringList koepfe;
    for (const QString& k : zeilen.first()) koepfe << k.trimmed();
    const int kanal = spalteFinden(koepfe, {"kanal", "channel", "nr", "nummer", "mic", "mikro", "ch"});
    const int rolle = spalteFinden(koepfe, {"rolle", "role", "figur", "character"});
    const int person = spalteFinden(koepfe, {"saenger", "sanger", "sänger", "darsteller", "actor", "name", "person", "spieler"});
    const int sender = spalteFinden(koepfe, {"pack", "bodypack", "sender", "strecke", "tx", "transmitter", "empfaenger", "rx"});
    const int freq = spalteFinden(koepfe, {"freq", "frequenz", "mhz", "khz"});
    const int akku = spalteFinden(koepfe, {"akku", "batt", "battery", "batterie"});
    // Columns with a meaning of their own, so that the rest can go into the note. A column that
    // was not found adds -1, which has no effect, as cells are counted from 0.
    const QSet<int> belegt{kanal, rolle, person, sender, freq, akku};
    // One recognised column is enough to make the first row a header. If none is recognised, the
    // first row is data, no cell can be assigned, and the texts of each row end up in the note.
    const bool kopf = kanal >= 0 || rolle >= 0 || person >= 0 || sender >= 0 || freq >= 0 || akku >= 0;
    const qsizetype ab = kopf ? 1 : 0;
    if (zeilen.size() <= ab) return 0;  // nothing read: the plan stays as it was
    if (!s._listeZumAendern()) return 0;
    if (replace) p->micPlan.clear();
    int n = 0;
    for (qsizetype i = ab; i < zeilen.size(); ++i) {
        const QStringList& z = zeilen[i];
        auto zelle = [&](int c) { return c >= 0 && c < z.size() ? z[c] : QString(); };
        // The role column comes first. If it is empty, the person column is tried, since some
        // lists put the character's name there.
        const QString rollenText = zelle(rolle).isEmpty() ? zelle(person) : zelle(rolle);
        const Role* r = nullptr;
        if (!rollenText.trimmed().isEmpty())
            for (const Role& x : p->roles)
                if (_boxSchluessel(x.name) == _boxSchluessel(rollenText)) {
                    r = &x;
                    break;
                }
        MicChannel m;
        // A recognised role is linked by id and the actor stays empty. Otherwise the text is kept
        // as the actor: "Tosca" in the role column, with no such role and no person given, becomes
        // the actor "Tosca".
        m.roleId = r ? r->id : QString();
        m.actor = r ? QString() : (zelle(person).isEmpty() ? zelle(rolle) : zelle(person));
        // A row without a number gets a free one. Rows already imported count as well, because
        // each is appended to the plan before the next is read.
        m.number = zelle(kanal).isEmpty() ? freieMikroNummer(p->micPlan, p->micPlan.size() + 1) : zelle(kanal);
        m.pack = zelle(sender);
        m.freq = zelle(freq);
        m.battery = zelle(akku);
        QStringList notiz;
        for (int c = 0; c < z.size(); ++c) {
            // Remaining cells are kept with their header, so a column "Farbe" with "rot" gives
            // "Farbe: rot". Without a header for the column the cell stands alone.
            if (belegt.contains(c) || z[c].isEmpty()) continue;
            const QString k = kopf && c < koepfe.size() ? koepfe[c] : QString();
            notiz << (k.isEmpty() ? z[c] : k + QStringLiteral(": ") + z[c]);
        }
        m.note = notiz.join(QStringLiteral(" · "));
        p->micPlan.append(m);
        ++n;
    }
    listen::gespeichert(s);
    return n;
}

int inputlisteLaden(AppState& s, const QList<QStringList>& zeilen, bool replace) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    const QList<TonEingang> neu = eingaengeAusTabelle(zeilen);
    // A table without any usable input leaves the list alone, even if it was meant to be replaced.
    if (neu.isEmpty() || !s._listeZumAendern()) return 0;
    if (replace) p->inputliste.clear();
    p->inputliste += neu;
    listen::gespeichert(s);
    return int(neu.size());
}

// Adds an input for radio links that are not yet in the input list and returns how many were
// added. Running it again adds nothing for links already taken over, because each input keeps the
// id of its channel in `funk`.
int funkstreckenUebernehmen(AppState& s, const std::function<QString(const QString&)>& label) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    const QList<MicChannel>& plan = p->micPlan;
    // Two channels are one radio link if they have the same number or the same pack. Empty values
    // are left out, or all channels without a pack would count as one link.
    auto teilen = [](const MicChannel& a, const MicChannel& b) {
        const QString na = _boxSchluessel(a.number);
        const QString pa = _boxSchluessel(a.pack);
        return (!na.isEmpty() && na == _boxSchluessel(b.number)) || (!pa.isEmpty() && pa == _boxSchluessel(b.pack));
    };
    // Holds pointers into the microphone plan, so the plan must not change while this function
    // runs.
    QList<const MicChannel*> gedeckt;
    QSet<QString> funk;
    for (const TonEingang& e : p->inputliste) funk.insert(e.funk);
    for (const MicChannel& m : plan)
        if (funk.contains(m.id)) gedeckt << &m;
    // New inputs are numbered on from the highest number in the list. Channels that are not whole
    // numbers are ignored: 1, 8 and "FX" lead to 9.
    int64_t naechste = 0;
    for (const TonEingang& e : p->inputliste) {
        bool ok = false;
        const qlonglong v = e.kanal.trimmed().toLongLong(&ok);
        if (ok && v > naechste) naechste = v;
    }
    QList<TonEingang> neu;
    for (const MicChannel& m : plan) {
        if (std::any_of(gedeckt.begin(), gedeckt.end(),
                        [&](const MicChannel* g) { return g->id == m.id || teilen(*g, m); }))
            continue;
        // Collects the channels that share this link, as when two roles wear the same pack one
        // after the other. They make a single input.
        QList<const MicChannel*> gruppe;
        for (const MicChannel& x : plan)
            if (x.id == m.id || teilen(m, x)) gruppe << &x;
        QStringList personen;
        // The name of the role is preferred, and the actor is used if there is no role or it has
        // no name. A name that occurs more than once in the group is listed once.
        for (const MicChannel* x : gruppe) {
            QString person = x->actor.trimmed();
            for (const Role& r : p->roles)
                if (r.id == x->roleId && !x->roleId.isEmpty()) {
                    if (!r.name.trimmed().isEmpty()) person = r.name.trimmed();
                    break;
                }
            if (!person.isEmpty() && !personen.contains(person)) personen << person;
        }
        TonEingang e;
        e.kanal = QString::number(++naechste);
        e.quelle = personen.join(QStringLiteral(", "));
        e.mikrofon = label(m.number.trimmed()) +
                     (m.pack.trimmed().isEmpty() ? QString() : QStringLiteral(" · ") + m.pack.trimmed());
        e.notiz = m.freq.trimmed();
        e.funk = m.id;
        neu << e;
        // Marks the whole group as covered, so that its other channels do not create a second
        // input later in the loop.
        gedeckt += gruppe;
    }
    if (neu.isEmpty() || !s._listeZumAendern()) return 0;
    p->inputliste += neu;
    listen::gespeichert(s);
    return int(neu.size());
}

}  // namespace kulisso::AppStateMediaListOps
