/*
 * Edits the surtitles of the current production: an operation finds its title by id, builds
 * changed copies of the voices and the title, and writes them back at the index found. Arguments
 * that do not fit end it before a save; where an undo point is taken it precedes the writes to the
 * production, and aendern and persistAndNotify close the change. Replacing a title, setting line
 * text and recolouring a role take no undo point. Moving lines between voices of a title goes
 * through line records, read by _utZeilenDer and turned back into a voice by _utStimmeAus, so that
 * both languages travel together. Voices carry their own role name and colour, so role edits are
 * copied into them by _uebertitelStimmenNachziehen.
 */
#include "providers/uebertitel/app_state_uebertitel.h"

#include "models/production.h"
#include "models/textbook.h"
#include "providers/app_state.h"
#include "models/uebertitel_farbe.h"
#include "utils/uebertitel/text.h"

#include <algorithm>

namespace kulisso::AppStateUebertitelOps {

namespace {

// A line record on its way into a regrouped voice.
struct UmbauSatz {
    // Colour of the voice the line came from, or of the target role for the reassigned line; unset
    // when there is none.
    std::optional<int64_t> farbe;
    // True for the one line being reassigned; a run containing it must be rebuilt.
    bool neu = false;
    QString rolle;
    // Index of the source voice in the title before the regrouping, used to recognise a voice that
    // came through whole.
    int von = 0;
    ZeilenSatz zeile;
};

// Both languages must be blank: a record with only a translation still counts as content. With no
// second-language lines the first language alone decides.
bool utSatzLeer(const ZeilenSatz& z) {
    return utLeer(z.text) && std::all_of(z.zweite.begin(), z.zweite.end(), [](const QString& l) { return utLeer(l); });
}

// Only the voices are set in the change record, so the copy keeps the title's other values.
UebertitelTitel utMitStimmen(const UebertitelTitel& t, QList<UebertitelStimme> stimmen) {
    UebertitelTitel::Aenderung a;
    a.stimmen = std::move(stimmen);
    return t.mit(a);
}

// Replaces the lines of one language; the field of the other language stays unset and its lines
// remain as they were.
UebertitelStimme utStimmeMitZeilen(const UebertitelStimme& st, QStringList zeilen, bool zweite) {
    UebertitelStimme::Aenderung a;
    if (zweite) a.zeilen2 = std::move(zeilen);
    else a.zeilen = std::move(zeilen);
    return st.mit(a);
}

// A voice with role and colour replaced; `mit` cannot clear a colour, so the voice is
// rebuilt.
UebertitelStimme utStimmeNeu(const UebertitelStimme& st, const QString& rolle, std::optional<int64_t> farbe) {
    // The colour is taken as given, so passing nullopt here really removes it.
    return UebertitelStimme(rolle, farbe, st.zeilen(), st.zeilen2());
}

// Gives the first match or -1. The index holds only until the list changes, which is why each
// operation looks its title up afresh.
int utTitelIndex(const Production& p, const QString& id) {
    for (int i = 0; i < p.uebertitel.size(); ++i)
        if (p.uebertitel[i].id() == id) return i;
    return -1;
}

// Adds the role names a voice list uses, trimmed and lower-cased.
QStringList utGenommeneNamen(const Production& p) {
    // The source is the production's surtitle roles; a name that only a voice uses does not count
    // as taken and can still be suggested.
    QStringList r;
    for (const UebertitelRolle& ro : p.uebertitelRollen) r << utTrim(ro.name()).toLower();
    return r;
}

}  // namespace

// ---- Line records ----------------------------------------------------------------

QList<ZeilenSatz> _utZeilenDer(const UebertitelStimme& st) {
    // Pairs the lines of both languages by index. The last record also takes the surplus
    // translations: lines a, b with translations x, y, z give (a: x) and (b: y, z).
    QList<ZeilenSatz> r;
    const QStringList& z = st.zeilen();
    const QStringList& z2 = st.zeilen2();
    // Without first-language lines the translations hang on a single record with empty text, so
    // they are not lost; a voice with no lines at all gives no records.
    if (z.isEmpty()) {
        if (!z2.isEmpty()) r.append(ZeilenSatz{QString(), z2});
        return r;
    }
    for (int i = 0; i < z.size(); ++i) {
        ZeilenSatz satz{z[i], {}};
        if (i < z2.size()) satz.zweite << z2[i];
        if (i == z.size() - 1)
            for (int k = i + 1; k < z2.size(); ++k) satz.zweite << z2[k];
        r.append(satz);
    }
    return r;
}

// Counterpart of _utZeilenDer: drops records blank in both languages and lays the rest out as two
// line lists.
UebertitelStimme _utStimmeAus(const QString& rolle, std::optional<int64_t> farbe, const QList<ZeilenSatz>& saetze) {
    QList<ZeilenSatz> behalten;
    for (const ZeilenSatz& z : saetze)
        if (!utSatzLeer(z)) behalten.append(z);
    // When every record was blank the first one is kept, or an empty one is made, so the resulting
    // voice has at least one line to edit.
    if (behalten.isEmpty()) behalten.append(saetze.isEmpty() ? ZeilenSatz{} : saetze.first());
    QStringList zeilen;
    QStringList zeilen2;
    for (int j = 0; j < behalten.size(); ++j) {
        zeilen << behalten[j].text;
        // Records without a translation add nothing at once; the gap is filled when a later one
        // has some. Records (a) and (b: y) give the translations "" and y, which keeps y beside b.
        if (behalten[j].zweite.isEmpty()) continue;
        while (zeilen2.size() < j) zeilen2 << QString();
        zeilen2 << behalten[j].zweite;
    }
    return UebertitelStimme(rolle, farbe, zeilen, zeilen2);
}

// Compares with utGleicherName, so voices whose spelling differs in case or outer spaces follow
// too. An argument left out keeps what the voice has; titles without a matching voice are not
// rebuilt.
void _uebertitelStimmenNachziehen(QList<UebertitelTitel>& titel, const QString& alt, std::optional<int64_t> farbe,
                                  const std::optional<QString>& name) {
    for (UebertitelTitel& t : titel) {
        bool geaendert = false;
        QList<UebertitelStimme> stimmen;
        for (const UebertitelStimme& st : t.stimmen()) {
            if (utGleicherName(st.rolle(), alt)) {
                stimmen << utStimmeNeu(st, name.value_or(st.rolle()), farbe ? farbe : st.farbe());
                geaendert = true;
            } else {
                stimmen << st;
            }
        }
        if (geaendert) t = utMitStimmen(t, stimmen);
    }
}

// ---- Readers ---------------------------------------------------------------------

QList<UebertitelTitel> uebertitel(const AppState& s) {
    const Production* p = s.currentProduction();
    return p ? p->uebertitel : QList<UebertitelTitel>();
}

QList<UebertitelRolle> uebertitelRollen(const AppState& s) {
    const Production* p = s.currentProduction();
    return p ? p->uebertitelRollen : QList<UebertitelRolle>();
}

// The fallback 40 lies, like the 2 for lines below, inside the range uebertitelGrenzenSetzen
// accepts.
int uebertitelMaxZeichen(const AppState& s) {
    const Production* p = s.currentProduction();
    return p ? int(p->uebertitelMaxZeichen) : 40;
}

int uebertitelMaxZeilen(const AppState& s) {
    const Production* p = s.currentProduction();
    return p ? int(p->uebertitelMaxZeilen) : 2;
}

// Offers cast roles first, then the house ensemble, leaving out names that are already surtitle
// roles.
QList<RollenVorschlag> uebertitelRollenVorschlaege(const AppState& s) {
    QList<RollenVorschlag> r;
    const Production* p = s.currentProduction();
    if (!p) return r;
    QStringList genommen = utGenommeneNamen(*p);
    for (const Role& ro : p->roles) {
        // A cast role with a blank name is offered under its actor's name.
        const QString name = utTrim(utTrim(ro.name).isEmpty() ? ro.actor : ro.name);
        if (name.isEmpty() || genommen.contains(name.toLower())) continue;
        r.append(RollenVorschlag{false, ro.color, name});
        // Offered names count as taken from here on: a cast role "Anna" hides a second "anna" in
        // the cast and an ensemble member of that name.
        genommen << name.toLower();
    }
    for (const HousePerson& person : s.houseProfile.ensemble) {
        const QString name = utTrim(person.name);
        if (name.isEmpty() || genommen.contains(name.toLower())) continue;
        r.append(RollenVorschlag{true, std::nullopt, name});
        genommen << name.toLower();
    }
    return r;
}

int uebertitelIndex(const AppState& s, const QString& titelId) {
    const Production* p = s.currentProduction();
    return p ? utTitelIndex(*p, titelId) : -1;
}

// Hands out a copy; a changed title must go back through uebertitelSetzen to take effect.
std::optional<UebertitelTitel> uebertitelMit(const AppState& s, const QString& titelId) {
    const Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return std::nullopt;
    return p->uebertitel[i];
}

// ---- Titles ----------------------------------------------------------------------

void uebertitelSetzen(AppState& s, const QString& titelId, const UebertitelTitel& titel) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    p->uebertitel[i] = titel;
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

// Number, page and first voice's role come from the reference title where the caller gives none;
// after number "3" on page 12 the new title is again "3" on page 12.
std::optional<QString> uebertitelAnlegen(AppState& s, const std::optional<QString>& nachId,
                                         const std::optional<QString>& nummer, bool leer,
                                         const std::optional<QString>& rolle) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    // An unknown nachId gives -1 and is treated like none: the title goes to the end and inherits
    // nothing.
    const int ref = nachId ? utTitelIndex(*p, *nachId) : -1;
    const UebertitelTitel* bezug = ref >= 0 ? &p->uebertitel[ref] : nullptr;
    QList<UebertitelStimme> stimmen;
    // The starting voice has one empty line, so there is something to type into; with `leer` the
    // title has no voice at all.
    if (!leer) {
        QString r;
        if (rolle) r = *rolle;
        else if (bezug && !bezug->stimmen().isEmpty()) r = bezug->stimmen().first().rolle();
        stimmen << UebertitelStimme(r, std::nullopt, QStringList{QString()});
    }
    const QString id = neueId();
    // Built before the insertion because `bezug` points into the list, whose elements may move
    // when it grows.
    UebertitelTitel neu(id, nummer ? *nummer : (bezug ? bezug->nummer() : QString()), QString(),
                        bezug ? bezug->seite() : 0, QString(), stimmen);
    s._pushUndo();
    if (ref >= 0) p->uebertitel.insert(ref + 1, neu);
    else p->uebertitel.append(neu);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
    return id;
}

void uebertitelEntfernen(AppState& s, const QString& titelId) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    s._pushUndo();
    p->uebertitel.removeAt(i);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

// Both languages are cut at the same index. With a cut at 2, a voice of three lines leaves two in
// the head and one in the tail.
void uebertitelTeilen(AppState& s, const QString& titelId, int zeilen) {
    Production* p = s.currentProduction();
    if (!p || zeilen <= 0) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    const UebertitelTitel& t = p->uebertitel[i];
    QList<UebertitelStimme> koepfe;
    QList<UebertitelStimme> schwaenze;
    for (const UebertitelStimme& st : t.stimmen()) {
        koepfe << UebertitelStimme(st.rolle(), st.farbe(), st.zeilen().mid(0, zeilen), st.zeilen2().mid(0, zeilen));
        // mid past the end gives an empty list, so a short voice stays in the tail without lines
        // and both titles have the same voices in the same order.
        schwaenze << UebertitelStimme(st.rolle(), st.farbe(), st.zeilen().mid(zeilen), st.zeilen2().mid(zeilen));
    }
    // Nothing is split when no tail has content, which also covers a title without voices;
    // otherwise an empty title would be added.
    if (std::all_of(schwaenze.begin(), schwaenze.end(), [](const UebertitelStimme& st) { return st.leer(); })) return;
    // Head and tail are both complete before the list is written, since `t` refers to the element
    // that is replaced. The head keeps the id, the tail gets a new one.
    const UebertitelTitel kopf = utMitStimmen(t, koepfe);
    const UebertitelTitel rest(neueId(), t.nummer(), t.stelle(), t.seite(), t.hinweis(), schwaenze);
    s._pushUndo();
    p->uebertitel[i] = kopf;
    p->uebertitel.insert(i + 1, rest);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

void uebertitelNummerUmbenennen(AppState& s, const QString& alt, const QString& neu) {
    Production* p = s.currentProduction();
    if (!p) return;
    const QString n = utTrim(neu);
    // The old number is compared as passed, the new one after trimming: renaming "3" to " 3 " ends
    // here without an undo point.
    if (alt == n) return;
    s._pushUndo();
    for (UebertitelTitel& t : p->uebertitel) {
        if (t.nummer() != alt) continue;
        UebertitelTitel::Aenderung a;
        a.nummer = n;
        t = t.mit(a);
    }
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

void uebertitelGrenzenSetzen(AppState& s, int zeichen, int zeilen) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int z = std::clamp(zeichen, 10, 200);
    const int l = std::clamp(zeilen, 1, 12);
    // Compared after clamping: with 200 characters stored and the same line limit, a request for
    // 500 becomes 200 and changes nothing.
    if (z == p->uebertitelMaxZeichen && l == p->uebertitelMaxZeilen) return;
    s._pushUndo();
    p->uebertitelMaxZeichen = z;
    p->uebertitelMaxZeilen = l;
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

// ---- Voices and lines ------------------------------------------------------------

void uebertitelStimmeAnlegen(AppState& s, const QString& titelId) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    QList<UebertitelStimme> stimmen = p->uebertitel[i].stimmen();
    // One empty line, no role and no colour; uebertitelZeileZuordnen can give it a role later.
    stimmen << UebertitelStimme(QString(), std::nullopt, QStringList{QString()});
    s._pushUndo();
    p->uebertitel[i] = utMitStimmen(p->uebertitel[i], stimmen);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

// The neighbour keeps its own role and colour and takes the lines over. Removing the middle of
// voices a, b, c leaves a voice with the lines of a and b, then c.
void uebertitelStimmeEntfernen(AppState& s, const QString& titelId, int stimme) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    QList<UebertitelStimme> stimmen = p->uebertitel[i].stimmen();
    if (stimme < 0 || stimme >= stimmen.size()) return;
    const UebertitelStimme weg = stimmen.takeAt(stimme);
    // An empty voice has nothing to hand on, and the only voice has no neighbour: it goes together
    // with its text and leaves the title without voices.
    if (!weg.leer() && !stimmen.isEmpty()) {
        // After takeAt the former second voice is first; the removed lines go in front of its own
        // so that the reading order stays.
        if (stimme == 0) {
            const UebertitelStimme& erste = stimmen.first();
            stimmen[0] = _utStimmeAus(erste.rolle(), erste.farbe(), _utZeilenDer(weg) + _utZeilenDer(erste));
        } else {
            const UebertitelStimme& davor = stimmen[stimme - 1];
            stimmen[stimme - 1] = _utStimmeAus(davor.rolle(), davor.farbe(), _utZeilenDer(davor) + _utZeilenDer(weg));
        }
    }
    s._pushUndo();
    p->uebertitel[i] = utMitStimmen(p->uebertitel[i], stimmen);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

void uebertitelZeileSetzen(AppState& s, const QString& titelId, int stimme, int zeile, const QString& text,
                           bool zweiteSprache) {
    Production* p = s.currentProduction();
    if (!p || zeile < 0) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    QList<UebertitelStimme> stimmen = p->uebertitel[i].stimmen();
    if (stimme < 0 || stimme >= stimmen.size()) return;
    QStringList zeilen = zweiteSprache ? stimmen[stimme].zeilen2() : stimmen[stimme].zeilen();
    while (zeilen.size() <= zeile) zeilen << QString();
    // Setting empty text past the end also stops here, because the padded line already equals it;
    // the padding is in a local copy and is dropped.
    if (zeilen[zeile] == text) return;
    zeilen[zeile] = text;
    stimmen[stimme] = utStimmeMitZeilen(stimmen[stimme], zeilen, zweiteSprache);
    p->uebertitel[i] = utMitStimmen(p->uebertitel[i], stimmen);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

void uebertitelZeileEntfernen(AppState& s, const QString& titelId, int stimme, int zeile) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    QList<UebertitelStimme> stimmen = p->uebertitel[i].stimmen();
    if (stimme < 0 || stimme >= stimmen.size()) return;
    // The index counts first-language lines, and the last of them may go, which leaves that list
    // empty.
    QStringList zeilen = stimmen[stimme].zeilen();
    if (zeile < 0 || zeile >= zeilen.size()) return;
    zeilen.removeAt(zeile);
    stimmen[stimme] = utStimmeMitZeilen(stimmen[stimme], zeilen, false);
    s._pushUndo();
    p->uebertitel[i] = utMitStimmen(p->uebertitel[i], stimmen);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

// Flattens the title into line records, changes the role of one, and joins neighbouring records of
// the same role into voices again. Giving the middle of Anna's three lines to Bert yields Anna,
// Bert, Anna with one line each.
void uebertitelZeileZuordnen(AppState& s, const QString& titelId, int stimme, int zeile, const QString& rolle) {
    Production* p = s.currentProduction();
    if (!p) return;
    const int i = utTitelIndex(*p, titelId);
    if (i < 0) return;
    const QList<UebertitelStimme>& alt = p->uebertitel[i].stimmen();
    if (stimme < 0 || stimme >= alt.size()) return;
    const QString name = utTrim(rolle);
    // A voice without records counts as one blank line, so index 0 is valid there and a new voice
    // can be given a role. The flattening below adds the same blank record; the two must agree.
    const int n = std::max<int>(1, int(_utZeilenDer(alt[stimme]).size()));
    if (zeile < 0 || zeile >= n) return;
    if (utGleicherName(alt[stimme].rolle(), name)) return;

    // Stays unset when no surtitle role has the name; the line then brings no colour into its run.
    std::optional<int64_t> farbe;
    for (const UebertitelRolle& ro : p->uebertitelRollen)
        if (utGleicherName(ro.name(), name)) farbe = ro.farbe();

    QList<UmbauSatz> saetze;
    for (int v = 0; v < alt.size(); ++v) {
        QList<ZeilenSatz> z = _utZeilenDer(alt[v]);
        if (z.isEmpty()) z.append(ZeilenSatz{});
        for (int k = 0; k < z.size(); ++k) {
            // `zeile` counts the records of its voice, so exactly one record in the title is
            // marked.
            const bool neu = v == stimme && k == zeile;
            saetze.append(UmbauSatz{neu ? farbe : alt[v].farbe(), neu, neu ? name : alt[v].rolle(), v, z[k]});
        }
    }

    QList<UebertitelStimme> stimmen;
    int a = 0;
    // Each pass handles one run [a, e) of neighbours with the same role. Runs ignore the old voice
    // borders, so a line given to the next voice's role joins that voice.
    while (a < saetze.size()) {
        int e = a + 1;
        while (e < saetze.size() && utGleicherName(saetze[e].rolle, saetze[a].rolle)) ++e;
        const int von = saetze[a].von;
        bool eineStimme = true;
        bool mitNeu = false;
        std::optional<int64_t> f;
        QList<ZeilenSatz> z;
        for (int k = a; k < e; ++k) {
            eineStimme = eineStimme && saetze[k].von == von;
            mitNeu = mitNeu || saetze[k].neu;
            // The first colour set in the run wins; later lines only fill in when the earlier ones
            // had none.
            if (!f) f = saetze[k].farbe;
            z.append(saetze[k].zeile);
        }
        // The same minimum of one as in the flattening; without it a voice with no records would
        // not be recognised as complete.
        const qsizetype alleDerStimme = std::max<qsizetype>(1, _utZeilenDer(alt[von]).size());
        // A voice that passes through whole and untouched is taken over as it is, since
        // _utStimmeAus would drop its blank lines. Joined voices and the pieces of a split one are
        // rebuilt.
        if (eineStimme && !mitNeu && e - a == alleDerStimme) stimmen << alt[von];
        else stimmen << _utStimmeAus(saetze[a].rolle, f, z);
        a = e;
    }
    s._pushUndo();
    p->uebertitel[i] = utMitStimmen(p->uebertitel[i], stimmen);
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

// ---- Roles -----------------------------------------------------------------------

std::optional<QString> uebertitelRolleAnlegen(AppState& s, const QString& name, int64_t farbe) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    const QString n = utTrim(name);
    if (n.isEmpty()) return std::nullopt;
    for (const UebertitelRolle& ro : p->uebertitelRollen)
        if (ro.name().toLower() == n.toLower()) return ro.id();
    s._pushUndo();
    const QString id = neueId();
    p->uebertitelRollen.append(UebertitelRolle(id, n, farbe));
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
    return id;
}

// The colour comes from the cast suggestion; ensemble members have none and get one from
// rollenFarbe by the number of roles. A name already taken is missing from the suggestions, and
// uebertitelRolleAnlegen then returns the existing role.
std::optional<QString> uebertitelRolleAusBesetzung(AppState& s, const QString& name) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    const QString n = utTrim(name);
    if (n.isEmpty()) return std::nullopt;
    std::optional<int64_t> farbe;
    for (const RollenVorschlag& v : uebertitelRollenVorschlaege(s)) {
        if (v.name.toLower() == n.toLower()) {
            farbe = v.farbe;
            break;
        }
    }
    return uebertitelRolleAnlegen(s, n, farbe.value_or(rollenFarbe(p->uebertitelRollen.size())));
}

void uebertitelRolleUmbenennen(AppState& s, const QString& rolleId, const QString& name) {
    Production* p = s.currentProduction();
    if (!p) return;
    const QString n = utTrim(name);
    if (n.isEmpty()) return;
    for (UebertitelRolle& ro : p->uebertitelRollen) {
        if (ro.id() != rolleId) continue;
        // An exact comparison, so a change of case alone, "anna" to "Anna", is carried out.
        if (ro.name() == n) return;
        s._pushUndo();
        // Copied before the role is replaced: the voices still carry the old name and are found by
        // it.
        const QString alt = ro.name();
        UebertitelRolle::Aenderung a;
        a.name = n;
        ro = ro.mit(a);
        // No colour is passed, so each voice keeps its own.
        _uebertitelStimmenNachziehen(p->uebertitel, alt, std::nullopt, n);
        s.aendern(Aenderung::Titel);
        s.persistAndNotify();
        return;
    }
}

void uebertitelRolleFaerben(AppState& s, const QString& rolleId, int64_t farbe) {
    Production* p = s.currentProduction();
    if (!p) return;
    for (UebertitelRolle& ro : p->uebertitelRollen) {
        if (ro.id() != rolleId) continue;
        if (ro.farbe() == farbe) return;
        UebertitelRolle::Aenderung a;
        a.farbe = farbe;
        ro = ro.mit(a);
        // Recolouring leaves the name alone, so the role can be read after its replacement; no
        // name is passed and the voices keep their spelling.
        _uebertitelStimmenNachziehen(p->uebertitel, ro.name(), farbe);
        s.aendern(Aenderung::Titel);
        s.persistAndNotify();
        return;
    }
}

// Ensemble suggestions are left out. The suggestions are collected before the role list grows and
// already exclude existing and repeated names, so each one can be added without another check.
int uebertitelBesetzungUebernehmen(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    QList<RollenVorschlag> besetzung;
    for (const RollenVorschlag& v : uebertitelRollenVorschlaege(s))
        if (!v.ensemble) besetzung << v;
    if (besetzung.isEmpty()) return 0;
    s._pushUndo();
    for (const RollenVorschlag& v : besetzung)
        p->uebertitelRollen.append(
            UebertitelRolle(neueId(), v.name, v.farbe.value_or(rollenFarbe(p->uebertitelRollen.size()))));
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
    return int(besetzung.size());
}

// ---- Import and sample -----------------------------------------------------------

void uebertitelEinlesenUebernehmen(AppState& s, const EinleseErgebnis& ergebnis, bool ersetzen) {
    Production* p = s.currentProduction();
    if (!p || ergebnis.titel.isEmpty()) return;
    s._pushUndo();
    // Roles come before titles because the voices below take their colours from this list. Each
    // check sees the roles just added, so "Anna" and "ANNA" in one result create a single role.
    for (const QString& name : ergebnis.rollen) {
        const bool da = std::any_of(p->uebertitelRollen.begin(), p->uebertitelRollen.end(),
                                    [&](const UebertitelRolle& ro) { return ro.name().toLower() == name.toLower(); });
        if (!da) p->uebertitelRollen.append(UebertitelRolle(neueId(), name, rollenFarbe(p->uebertitelRollen.size())));
    }
    QList<UebertitelTitel> neu;
    for (const UebertitelTitel& t : ergebnis.titel) {
        QList<UebertitelStimme> stimmen;
        for (const UebertitelStimme& st : t.stimmen()) {
            // Only the name before the first comma picks the colour: "Anna, Bert" is looked up as
            // "anna". The voice keeps the full text as its role.
            const QString schluessel = utTrim(st.rolle().section(QLatin1Char(','), 0, 0)).toLower();
            std::optional<int64_t> farbe;
            for (const UebertitelRolle& ro : p->uebertitelRollen) {
                if (ro.name().toLower() == schluessel) {
                    farbe = ro.farbe();
                    break;
                }
            }
            stimmen << UebertitelStimme(st.rolle(), farbe, st.zeilen(), st.zeilen2());
        }
        // Fresh ids keep the titles distinct when the same result is taken over twice.
        neu << UebertitelTitel(neueId(), t.nummer(), t.stelle(), t.seite(), t.hinweis(), stimmen);
    }
    // Only the titles are cleared; existing surtitle roles stay, and new ones have been added to
    // them.
    if (ersetzen) p->uebertitel.clear();
    p->uebertitel << neu;
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

void uebertitelBeispielUebernehmen(AppState& s, const QList<UebertitelTitel>& beispiel) {
    Production* p = s.currentProduction();
    // Works only on an empty title list, so the sample never mixes with titles already entered.
    if (!p || !p->uebertitel.isEmpty() || beispiel.isEmpty()) return;
    s._pushUndo();
    for (const UebertitelTitel& t : beispiel) {
        for (const UebertitelStimme& st : t.stimmen()) {
            // Voices without a role name create no role but stay in the copied title.
            const QString name = utTrim(st.rolle());
            if (name.isEmpty()) continue;
            const bool da = std::any_of(p->uebertitelRollen.begin(), p->uebertitelRollen.end(),
                                        [&](const UebertitelRolle& ro) { return ro.name() == name; });
            // A new role takes the colour of the first sample voice that names it, or one from
            // rollenFarbe by the current number of roles, which grows with each role added.
            if (!da)
                p->uebertitelRollen.append(
                    UebertitelRolle(neueId(), name, st.farbe().value_or(rollenFarbe(p->uebertitelRollen.size()))));
        }
        p->uebertitel << t.kopieMitNeuerKennung(neueId());
    }
    s.aendern(Aenderung::Titel);
    s.persistAndNotify();
}

}  // namespace kulisso::AppStateUebertitelOps
