// Set changes: the tasks derived from cue tags and the operations of the set-change
// plan.

#include "providers/gewerk/app_state_fixture_ops.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/listen_operation.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/technik/umbau_zeit.h"
#include "utils/technik/umbauplan.h"
#include "utils/technik/zuege.h"

#include <QSet>

namespace kulisso::AppStateFixtureOps {

namespace {

// Marks the id of a task derived from cue tags. _umbauAbgleichen removes only tasks whose id
// starts with it, and _fahrtVon reads the cue and the tag back out of the rest of the id.
const QString kTagVorsilbe = QStringLiteral("tag-");
// Marks the id of a set change that _umbauAbgleichen made itself. Only such a change is removed
// again once nothing is left in it.
const QString kUmbau = QStringLiteral("umbau-");
const QString kAktion = QStringLiteral("te_aktion");

// The position words of a bar move in one language: top, playing height.
std::pair<QString, QString> ortsWoerter(const AppLocalizations& t) {
    return {t.waehle(QStringLiteral("oben"), QStringLiteral("top")),
            t.waehle(QStringLiteral("Spielhöhe"), QStringLiteral("playing height"))};
}

const AppLocalizations& deutsch() { return texteFuer(QStringLiteral("de"), QString()); }
const AppLocalizations& englisch() { return texteFuer(QStringLiteral("en"), QString()); }

// True for an empty text and for a position word of either language, so that a derived task still
// counts as untouched after a language switch.
bool ortsWort(const QString& t) {
    if (t.isEmpty()) return true;
    for (const AppLocalizations* l : {&deutsch(), &englisch()}) {
        const auto [oben, spiel] = ortsWoerter(*l);
        if (t == oben || t == spiel) return true;
    }
    return false;
}

// Compares just the five texts that are derived from a cue; start, duration, person and direction
// stay out of it.
bool gleicheTexte(const UmbauAufgabe& a, const QString& was, const QString& aktion, const QString& von,
                  const QString& nach, const QString& cue) {
    return a.was == was && a.aktion == aktion && a.von == von && a.nach == nach && a.cue == cue;
}

// Null when the id is unknown. The pointer leads into p.umbauten and holds only until that list
// grows or shrinks.
Umbau* umbauMitId(Production& p, const QString& id) {
    for (Umbau& u : p.umbauten)
        if (u.id == id) return &u;
    return nullptr;
}

UmbauAufgabe* aufgabeMitId(Umbau& u, const QString& id) {
    for (UmbauAufgabe& a : u.aufgaben)
        if (a.id == id) return &a;
    return nullptr;
}

Umbau neuerUmbauFuer(const QString& cueId) {
    Umbau u;
    u.cueId = cueId;
    return u;
}

}  // namespace

// Looks at the te_aktion values only, ignoring case and outer blanks. Exactly one direction must
// be present: " Auf " gives "auf", while "auf" together with "ab", or neither of them, gives an
// empty text.
QString _cueRichtung(const Cue& cue) {
    QSet<QString> werte;
    for (const QString& w : cue.tagValues.value(kAktion)) werte.insert(w.trimmed().toLower());
    const bool auf = werte.contains(QStringLiteral("auf"));
    const bool ab = werte.contains(QStringLiteral("ab"));
    if (auf == ab) return {};
    return auf ? QStringLiteral("auf") : QStringLiteral("ab");
}

// Joins the tag's display text, the direction and the remaining te_aktion values. A given richtung
// goes before the cue's own; an empty one falls back to the cue. With the values "Umbau", "Ab" and
// "langsam" and no richtung, the display text is followed by "Ab" and then by the display text of
// "langsam".
QString _fahrtAktion(const Cue& cue, const QString& roh, const QString& richtung) {
    const QString r = richtung.isEmpty() ? _cueRichtung(cue) : richtung;
    QStringList woerter{tagAnzeige(roh)};
    if (r == u"auf") woerter << QStringLiteral("Auf");
    else if (r == u"ab") woerter << QStringLiteral("Ab");
    // The direction was added above. Left in, the cue's own "ab" would stand beside an "Auf"
    // chosen for the task.
    static const QSet<QString> ohne{QStringLiteral("umbau"), QStringLiteral("auf"), QStringLiteral("ab")};
    for (const QString& w : cue.tagValues.value(kAktion))
        if (!ohne.contains(w.trimmed().toLower())) woerter << tagAnzeige(w);
    return woerter.join(u' ');
}

// The condition under which _umbauAbgleichen may rewrite or remove a tag-made task. A person, a
// start other than 0, any duration (even 0) or a place of the user's own protects it. A chosen
// direction does not, so such a task still follows its cue.
bool _umbauUnberuehrt(const UmbauAufgabe& a) {
    return !a.vonHand && a.wer.isEmpty() && a.start == 0 && !a.dauer && ortsWort(a.von) && ortsWort(a.nach);
}

// Gives one task per distinct fahrt tag, or, as soon as the cue has the zugfahrt effect, at most
// one task with its two positions. Only the first kind sets label and roh, and _umbauAbgleichen
// tells the kinds apart by that. The language touches only texts, never the number or order of the
// tasks.
QList<UmbauSoll> _umbauSoll(const Production& p, const Cue& cue, const QStringList& vorschlaege,
                            const AppLocalizations& texte) {
    QList<UmbauSoll> soll;
    if (cue.gewerk != u"technik") return soll;
    const QString titel = cue.title.trimmed();
    const QString nummer = cue.displayNum();
    const QStringList maschinen = etikettenMitWirkung(&p, cue, Wirkung::fahrt);
    const bool zug = hatWirkung(&p, cue, Wirkung::zugfahrt);
    if (!zug) {
        // Distinct by key; a key keeps its first place and takes its last value.
        QStringList schluessel;
        QHash<QString, QString> wert;
        for (const QString& w : maschinen) {
            const QString k = w.trimmed().toLower();
            if (!wert.contains(k)) schluessel << k;
            wert.insert(k, w);
        }
        for (const QString& k : schluessel) {
            UmbauSoll e;
            // Cue "c7" with the tag " Podest " gives "tag-c7-podest". _fahrtVon builds the same id
            // to find the tag again, so both places must change together.
            e.aufgabe.id = kTagVorsilbe + cue.id + u'-' + k;
            e.aufgabe.was = titel.isEmpty() ? nummer : titel;
            e.aufgabe.aktion = _fahrtAktion(cue, wert.value(k), QString());
            e.aufgabe.cue = nummer;
            e.label = tagAnzeige(wert.value(k));
            e.roh = wert.value(k);
            soll << e;
        }
        return soll;
    }
    QSet<QString> werte;
    // Here the direction may stand in any tag category, unlike in _cueRichtung.
    for (const auto& [kategorie, liste] : cue.tagValues)
        for (const QString& w : liste) werte.insert(w.trimmed().toLower());
    const bool ab = werte.contains(QStringLiteral("ab"));
    // Without a clear direction neither start nor end position is known, so no task is derived.
    if (ab == werte.contains(QStringLiteral("auf"))) return soll;
    QString was = titel.isEmpty() ? nummer : titel;
    const QString titelKlein = titel.toLower();
    for (const QString& v : vorschlaege) {
        // Only the part before the first " · " is looked for in the title, but the whole
        // suggestion becomes the text. If "zug 3" is found in the title, the suggestion "Zug 3 ·
        // Wald" is taken as it stands. The first hit wins, so the order of the suggestions
        // matters.
        const QString teil = v.section(QStringLiteral(" · "), 0, 0).trimmed().toLower();
        if (!teil.isEmpty() && kommtAlsWortVor(titelKlein, teil)) {
            was = v;
            break;
        }
    }
    const auto [oben, spiel] = ortsWoerter(texte);
    UmbauSoll e;
    // No tag follows the cue id, as there is at most one such task per cue. For the same reason
    // _fahrtVon, which expects a further "-", never matches it.
    e.aufgabe.id = kTagVorsilbe + cue.id;
    e.aufgabe.was = was;
    e.aufgabe.aktion = ab ? texte.waehle(QStringLiteral("fährt ein"), QStringLiteral("flies in"))
                          : texte.waehle(QStringLiteral("fährt aus"), QStringLiteral("flies out"));
    e.aufgabe.von = ab ? oben : spiel;
    e.aufgabe.nach = ab ? spiel : oben;
    e.aufgabe.cue = nummer;
    soll << e;
    return soll;
}

// Brings the tag-made tasks in line with the cues: first derives what is wanted, then removes what
// is not, then adds and updates. Returns the number of changes made, 0 meaning that p was left as
// it was. With nur only the changes of those cue ids are touched; plaetze counts only together
// with nur, and its indices must fit p.scenes. Saving is left to the caller.
int _umbauAbgleichen(Production& p, const QSet<QString>* nur, const QList<CuePlatz>* plaetze) {
    int n = 0;
    const QStringList vorschlaege = umbauVorschlaege(p);
    // The cues looked at, in production order: the places given, or a walk over all.
    const auto jeder = [&](auto&& f) {
        const QList<Scene>& szenen = std::as_const(p).scenes;
        if (nur && plaetze) {
            for (const CuePlatz& o : *plaetze) f(szenen[o.szene].cues[o.cue]);
            return;
        }
        for (const Scene& s : szenen)
            for (const Cue& c : s.cues)
                if (!nur || nur->contains(c.id)) f(c);
    };
    // The pointers lead into p.scenes and stay valid because only p.umbauten is written below.
    QHash<QString, const Cue*> cues;
    jeder([&](const Cue& c) {
        if (!cues.contains(c.id)) cues.insert(c.id, &c);
    });

    // Wanted tasks in the language of the process, and the same in the other language:
    // a text written before a language switch counts as up to date.
    const AppLocalizations& jetzt = texte();
    const AppLocalizations& andere = jetzt.istEnglisch() ? deutsch() : englisch();
    QStringList reihe;
    QHash<QString, QList<UmbauSoll>> gewollt;
    QHash<QString, QList<UmbauSoll>> gewolltAnders;
    jeder([&](const Cue& c) {
        if (c.gewerk != u"technik") return;
        QList<UmbauSoll> soll = _umbauSoll(p, c, vorschlaege, jetzt);
        if (soll.isEmpty()) return;
        // An id enters the row once, so its change is worked on once even if two cues share the
        // id.
        if (!gewollt.contains(c.id)) reihe << c.id;
        gewollt.insert(c.id, soll);
        // Both lists have the same length and order, so entry k of one is entry k of the other in
        // the second language. The comparison further down relies on that.
        gewolltAnders.insert(c.id, _umbauSoll(p, c, vorschlaege, andere));
    });

    // Tag-made tasks no longer wanted, and derived changes left empty. Each change is read
    // first and written only when something in it changes: a list written to is copied
    // while a saved or undo copy shares it.
    for (qsizetype i = 0; i < p.umbauten.size();) {
        const Umbau& u = std::as_const(p.umbauten)[i];
        if (nur && !nur->contains(u.cueId)) {
            ++i;
            continue;
        }
        QSet<QString> ids;
        // A cue that is gone or wants nothing yields an empty list here, which makes all its
        // untouched tag-made tasks superfluous.
        for (const UmbauSoll& e : gewollt.value(u.cueId)) ids.insert(e.aufgabe.id);
        auto weg = [&](const UmbauAufgabe& a) {
            return a.id.startsWith(kTagVorsilbe) && !ids.contains(a.id) && _umbauUnberuehrt(a);
        };
        const qsizetype wegZahl = std::count_if(u.aufgaben.begin(), u.aufgaben.end(), weg);
        n += int(wegZahl);
        // A derived change goes when no task would remain and nobody gave it a note, a planned
        // time or another state. This includes one that has no tasks at all (0 == 0). With two
        // superfluous tasks the count rises by 3: two tasks and the change.
        if (u.id.startsWith(kUmbau) && u.aufgaben.size() == wegZahl && u.notiz.isEmpty() && !u.soll &&
            u.art == u"offen") {
            // The next change moves to index i, so i must not advance. The reference u is dead
            // from here on.
            p.umbauten.removeAt(i);
            ++n;
            continue;
        }
        if (wegZahl > 0) p.umbauten[i].aufgaben.removeIf(weg);
        ++i;
    }

    for (const QString& cueId : reihe) {
        qsizetype idx = -1;
        for (qsizetype i = 0; i < p.umbauten.size(); ++i)
            if (std::as_const(p.umbauten)[i].cueId == cueId) {
                idx = i;
                break;
            }
        // Worked on as a copy, put back only when changed.
        Umbau u;
        if (idx >= 0) {
            u = std::as_const(p.umbauten)[idx];
        } else {
            u = neuerUmbauFuer(cueId);
            // This fixed id lets the clean-up above recognise the change as derived in a later
            // run.
            u.id = kUmbau + cueId;
        }
        const int vorher = n;
        const QList<UmbauSoll> soll = gewollt.value(cueId);
        const QList<UmbauSoll> anders = gewolltAnders.value(cueId);
        for (qsizetype k = 0; k < soll.size(); ++k) {
            const UmbauSoll& e = soll[k];
            UmbauAufgabe* da = aufgabeMitId(u, e.aufgabe.id);
            if (!da) {
                // A task in the change that already covers the wanted one keeps it from being
                // added a second time. It must name the same cue number and either the same object
                // or, for a tag with a label, an action beginning with that label: "Podest
                // langsam" covers "Podest".
                const bool schonVonHand = std::any_of(u.aufgaben.begin(), u.aufgaben.end(), [&](const UmbauAufgabe& a) {
                    if (a.cue != e.aufgabe.cue) return false;
                    if (!e.label) return a.was == e.aufgabe.was;
                    return a.aktion.toLower().startsWith(e.label->toLower());
                });
                if (schonVonHand) continue;
                u.aufgaben.append(e.aufgabe);
                ++n;
                continue;
            }
            if (!_umbauUnberuehrt(*da)) continue;
            const Cue* cue = cues.value(cueId);
            QString aktion = e.aufgabe.aktion;
            // Keeps a direction set through umbauRichtungSetzen; otherwise each run would turn the
            // action back to the direction of the cue.
            if (e.roh && !da->richtung.isEmpty() && cue) aktion = _fahrtAktion(*cue, *e.roh, da->richtung);
            if (gleicheTexte(*da, e.aufgabe.was, aktion, e.aufgabe.von, e.aufgabe.nach, e.aufgabe.cue)) continue;
            // Tasks with roh are left out because _umbauSoll takes none of their texts from the
            // language.
            if (k < anders.size() && !e.roh) {
                const UmbauAufgabe& a = anders[k].aufgabe;
                if (gleicheTexte(*da, a.was, a.aktion, a.von, a.nach, a.cue)) continue;
            }
            // Writes the derived texts only. The id and the chosen direction stay, so the task
            // remains recognisable in the next run.
            da->was = e.aufgabe.was;
            da->aktion = aktion;
            da->von = e.aufgabe.von;
            da->nach = e.aufgabe.nach;
            da->cue = e.aufgabe.cue;
            ++n;
        }
        // Nothing changed for this cue, so the copy is dropped and the shared list is not written
        // to.
        if (n == vorher) continue;
        if (idx >= 0) p.umbauten[idx] = std::move(u);
        else p.umbauten.append(std::move(u));
    }
    return n;
}

// Finds the cue and the raw tag a fahrt task was derived from, and nothing for other tasks or once
// the tag has left the cue. The cue pointer leads into the current production and must not be kept
// beyond a change to its scenes.
std::optional<FahrtHerkunft> _fahrtVon(const AppState& s, const Umbau& umbau, const UmbauAufgabe& aufgabe) {
    const Production* p = s.currentProduction();
    if (!p || !aufgabe.id.startsWith(kTagVorsilbe + umbau.cueId + u'-')) return std::nullopt;
    for (const Scene& sz : p->scenes)
        for (const Cue& c : sz.cues) {
            if (c.id != umbau.cueId) continue;
            for (const QString& w : etikettenMitWirkung(p, c, Wirkung::fahrt))
                if (kTagVorsilbe + c.id + u'-' + w.trimmed().toLower() == aufgabe.id) return FahrtHerkunft{&c, w};
            return std::nullopt;
        }
    return std::nullopt;
}

// Returns a copy of the first change at the cue and creates one only if there is none. An existing
// change is returned before _listeZumAendern is asked, so looking one up changes nothing.
std::optional<Umbau> umbauAmCue(AppState& s, const QString& cueId) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    for (const Umbau& u : p->umbauten)
        if (u.cueId == cueId) return u;
    if (!s._listeZumAendern()) return std::nullopt;
    p->umbauten.append(neuerUmbauFuer(cueId));
    Umbau u = p->umbauten.last();
    listen::gespeichert(s);
    return u;
}

// A change hangs on a cue, so the cue is created first; without a cue id no change is added.
std::optional<Umbau> neuerUmbau(AppState& s, const QString& sceneId, const QString& title) {
    const QString cueId = s.addCue(sceneId, QStringLiteral("technik"), title);
    Production* p = s.currentProduction();
    if (cueId.isEmpty() || !p) return std::nullopt;
    p->umbauten.append(neuerUmbauFuer(cueId));
    Umbau u = p->umbauten.last();
    listen::gespeichert(s);
    return u;
}

void umbauLoeschen(AppState& s, const QString& umbauId) {
    Production* p = s.currentProduction();
    if (p && !s._listeZumAendern()) return;
    if (p) p->umbauten.removeIf([&](const Umbau& u) { return u.id == umbauId; });
    listen::gespeichert(s);
}

// An absent value leaves its field alone, which is why clearing the planned time needs its own
// switch. sollWeg is applied last and wins over soll.
void umbauAendern(AppState& s, const QString& umbauId, const std::optional<QString>& art, std::optional<int64_t> soll,
                  bool sollWeg) {
    Production* p = s.currentProduction();
    Umbau* u = p ? umbauMitId(*p, umbauId) : nullptr;
    if (!u || !s._listeZumAendern()) return;
    if (art) u->art = *art;
    if (soll) u->soll = soll;
    if (sollWeg) u->soll.reset();
    listen::gespeichert(s);
}

// If the change has a cue, the planned time is kept in the cue's "dauer" property, otherwise in
// the change. 90 is written as "90"; no value writes an empty text there, or clears soll in the
// change.
void umbauGeplantSetzen(AppState& s, const QString& umbauId, std::optional<int64_t> sekunden) {
    Production* p = s.currentProduction();
    Umbau* u = p ? umbauMitId(*p, umbauId) : nullptr;
    if (!u) return;
    if (const std::optional<UmbauCueOrt> ort = umbauCue(*p, *u)) {
        CueAenderung a;
        OrdMap<QString> props;
        props.insert(QStringLiteral("dauer"), sekunden ? QString::number(*sekunden) : QString());
        a.props = props;
        s.updateCue(ort->szene->id, ort->cue->id, a);
        return;
    }
    umbauAendern(s, umbauId, std::nullopt, sekunden, !sekunden);
}

// Returns the new task even when it was not stored, as with an unknown change id; its id is then
// found in no change.
UmbauAufgabe umbauAufgabeAnlegen(AppState& s, const QString& umbauId) {
    Production* p = s.currentProduction();
    Umbau* u = p ? umbauMitId(*p, umbauId) : nullptr;
    UmbauAufgabe a;
    if (u) {
        if (const std::optional<UmbauCueOrt> ort = umbauCue(*p, *u)) a.cue = ort->cue->displayNum();
        // Worked out before the task is appended, so the new task does not count towards its own
        // start.
        a.start = umbauNoetig(*u);
    }
    if (u && s._listeZumAendern()) {
        u->aufgaben.append(a);
        listen::gespeichert(s);
    }
    return a;
}

// Sets the fields given and leaves the others; dauerWeg wins over dauer.
void umbauAufgabeAendern(AppState& s, const QString& umbauId, const QString& aufgabeId,
                         const UmbauAufgabeAenderung& x) {
    Production* p = s.currentProduction();
    Umbau* u = p ? umbauMitId(*p, umbauId) : nullptr;
    UmbauAufgabe* a = u ? aufgabeMitId(*u, aufgabeId) : nullptr;
    if (!a || !s._listeZumAendern()) return;
    if (x.was) a->was = *x.was;
    if (x.aktion) a->aktion = *x.aktion;
    if (x.von) a->von = *x.von;
    if (x.nach) a->nach = *x.nach;
    if (x.wer) a->wer = *x.wer;
    if (x.cue) a->cue = *x.cue;
    if (x.start) a->start = *x.start;
    if (x.dauer) a->dauer = x.dauer;
    if (x.dauerWeg) a->dauer.reset();
    // Set on each edit, whatever the field: from now on _umbauAbgleichen neither rewrites nor
    // removes this task.
    a->vonHand = true;
    listen::gespeichert(s);
}

// A tag-made task deleted here is added again by the next _umbauAbgleichen over its cue while the
// tag still asks for it and no other task covers it.
void umbauAufgabeLoeschen(AppState& s, const QString& umbauId, const QString& aufgabeId) {
    Production* p = s.currentProduction();
    if (p && !s._listeZumAendern()) return;
    if (Umbau* u = p ? umbauMitId(*p, umbauId) : nullptr)
        u->aufgaben.removeIf([&](const UmbauAufgabe& a) { return a.id == aufgabeId; });
    listen::gespeichert(s);
}

bool umbauRichtungWaehlbar(const AppState& s, const Umbau& umbau, const UmbauAufgabe& aufgabe) {
    return _fahrtVon(s, umbau, aufgabe).has_value();
}

// Choosing the direction already set clears it: "auf" twice ends in an empty direction, and the
// action follows the cue again. vonHand is not set, so the task keeps following its cue.
void umbauRichtungSetzen(AppState& s, const QString& umbauId, const QString& aufgabeId, const QString& richtung) {
    Production* p = s.currentProduction();
    Umbau* u = p ? umbauMitId(*p, umbauId) : nullptr;
    UmbauAufgabe* a = u ? aufgabeMitId(*u, aufgabeId) : nullptr;
    if (!a || !s._listeZumAendern()) return;
    a->richtung = a->richtung == richtung ? QString() : richtung;
    // The new direction must be stored before this line. The action is rebuilt from the tag,
    // replacing a text typed by hand.
    if (const std::optional<FahrtHerkunft> h = _fahrtVon(s, *u, *a)) a->aktion = _fahrtAktion(*h->cue, h->roh, a->richtung);
    listen::gespeichert(s);
}

}  // namespace kulisso::AppStateFixtureOps
