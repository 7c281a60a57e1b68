/*
 * Manages the contacts, dates and date types of the current production, along with the date types
 * of the house, and exchanges dates with calendar files. A date refers to its type by key, which
 * is looked up among the production's types, then the house's, then the built-in ones. A house
 * type used by a date is copied into the production, so the production can name and colour its
 * dates by itself. House and production are marked and saved separately, after the change itself.
 * The import matches events to existing dates by their calendar ids and updates those before
 * adding new ones.
 */
#include "providers/termine/app_state_schedule_ops.h"

#include "providers/app_state.h"
#include "providers/listen_operation.h"
#include "utils/termine/kalender.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace kulisso::AppStateScheduleOps {

// Collects the types of all productions in the house profile and returns how many were new. Each
// type taken over counts in the next comparison, so "Probe" and " probe " from two productions end
// up as one.
int termintypenInsHausUebernehmen(AppState& s) {
    int neu = 0;
    for (const Production& p : s.productions) {
        for (const ScheduleTypeDef& typ : p.scheduleTypes) {
            const QString label = typ.label.trimmed().toLower();
            const bool da = std::any_of(s.houseProfile.terminTypen.begin(), s.houseProfile.terminTypen.end(),
                                        [&](const ScheduleTypeDef& h) {
                                            // The same id twice would make a date's type ambiguous.
                                            return h.id == typ.id || h.label.trimmed().toLower() == label;
                                        });
            if (da) continue;
            // The id is kept, so dates that refer to the production's type also find the house's.
            s.houseProfile.terminTypen.append(ScheduleTypeDef(typ.color, typ.label.trimmed(), typ.id));
            ++neu;
        }
    }
    // Written once after the loop, and not at all when nothing was added.
    if (neu > 0) s._put(QStringLiteral("houseProfile"), QString::fromStdString(s.houseProfile.toJson().dump()));
    return neu;
}

QList<Contact> contactsForGewerk(const AppState& s, const QString& gewerk) {
    QList<Contact> r;
    if (const Production* p = s.currentProduction())
        for (const Contact& c : p->contacts)
            if (c.gewerk == gewerk) r << c;
    return r;
}

void addContact(AppState& s, const QString& gewerk) {
    Production* p = s._listeZumAendern();
    if (!p) return;
    Contact c;
    c.gewerk = gewerk;
    p->contacts.append(c);
    s.persistAndNotify();
}

void updateContact(AppState& s, const QString& id, const ContactAenderung& a) {
    listen::aendern(s, &Production::contacts, id, [&](Contact& c) {
        listen::setze(c.role, a.role);
        listen::setze(c.name, a.name);
        listen::setze(c.phone, a.phone);
        listen::setze(c.note, a.note);
    });
}

void deleteContact(AppState& s, const QString& id) { listen::loeschen(s, &Production::contacts, id); }

// Takes over the contents as a new contact of the production. There is no link back: later edits
// of one do not reach the other.
void importHouseContact(AppState& s, const Contact& hausKontakt, const QString& gewerk) {
    Production* p = s._listeZumAendern();
    if (!p) return;
    Contact c;
    c.gewerk = gewerk;
    c.role = hausKontakt.role;
    c.name = hausKontakt.name;
    c.phone = hausKontakt.phone;
    c.note = hausKontakt.note;
    p->contacts.append(c);
    s.persistAndNotify();
}

// The order is the one naechsteTerminFarbe walks through. The values are larger than a signed
// 32-bit number can hold, hence int64_t.
const QList<int64_t>& terminFarben() {
    static const QList<int64_t> farben{0xFF7E57C2, 0xFF42A5F5, 0xFF26A69A, 0xFF66BB6A, 0xFFFFB300, 0xFFEF6C00,
                                       0xFFD84315, 0xFFC62828, 0xFFEC407A, 0xFF8D6E63, 0xFF78909C};
    return farben;
}

// Wraps around at the end: with 11 colours, index 10 leads to (10 + 1) % 11 = 0. A colour that is
// not in the list starts at the first.
int64_t naechsteTerminFarbe(int64_t farbe) {
    const QList<int64_t>& f = terminFarben();
    const qsizetype i = f.indexOf(farbe);
    return i < 0 ? f.first() : f[(i + 1) % f.size()];
}

// The new type goes to the house only; a production gets its copy through _typInProduktion once a
// date uses it. A blank label becomes "Neuer Typ". Returns the id that dates store as their type.
QString addScheduleType(AppState& s, const QString& label, int64_t color) {
    const QString name = label.trimmed();
    ScheduleTypeDef typ(color, name.isEmpty() ? QStringLiteral("Neuer Typ") : name);
    s.houseProfile.terminTypen.append(typ);
    s.aendern(Aenderung::Einstellungen);
    s.saveHouse(true);
    return typ.id;
}

// Changes the house's type and the current production's copy together. As _customType prefers the
// copy, a change to the house alone would not show in this production. Other productions keep
// their copies as they are.
void updateScheduleType(AppState& s, const QString& key, const std::optional<QString>& label,
                        std::optional<int64_t> color) {
    bool imHaus = false, inProduktion = false;
    const auto aendern = [&](QList<ScheduleTypeDef>& liste, bool& gefunden) {
        for (ScheduleTypeDef& t : liste) {
            if (t.id != key) continue;
            if (label) t.label = *label;
            if (color) t.color = *color;
            gefunden = true;
        }
    };
    aendern(s.houseProfile.terminTypen, imHaus);
    if (Production* p = s.currentProduction()) aendern(p->scheduleTypes, inProduktion);
    // An unknown key, such as that of a built-in type, ends here without saving or notifying.
    if (!imHaus && !inProduktion) return;
    // The house's types are settings of the program; the production's copies its data.
    if (imHaus) {
        s.aendern(Aenderung::Einstellungen);
        s.saveHouse(false);
    }
    if (inProduktion) {
        s.aendern(Aenderung::Produktion);
        s._save();
    }
    s.notifyListeners();
}

// Removes the type from the house and the current production. Dates of other productions are not
// touched.
void deleteScheduleType(AppState& s, const QString& key) {
    const qsizetype vorher = s.houseProfile.terminTypen.size();
    s.houseProfile.terminTypen.removeIf([&](const ScheduleTypeDef& t) { return t.id == key; });
    bool produktion = false;
    if (Production* p = s.currentProduction()) {
        produktion = p->scheduleTypes.removeIf([&](const ScheduleTypeDef& t) { return t.id == key; }) > 0;
        for (ScheduleEntry& e : p->schedule) {
            if (e.type != key) continue;
            // Dates of the deleted type move to the built-in catch-all; otherwise schedTypeLabel
            // could find no type and would show the bare key.
            e.type = QStringLiteral("sonstiges");
            produktion = true;
        }
    }
    if (s.houseProfile.terminTypen.size() != vorher) {
        s.aendern(Aenderung::Einstellungen);
        s.saveHouse(false);
    }
    if (produktion) {
        s.aendern(Aenderung::Produktion);
        s._save();
    }
    s.notifyListeners();
}

}  // namespace kulisso::AppStateScheduleOps

namespace kulisso::AppStateScheduleOps {

// The type is copied along with the date, so the production does not depend on the house profile
// to show it.
void addScheduleEntry(AppState& s, const ScheduleEntry& e) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->schedule.append(e);
    _typInProduktion(s, e.type);
    s.aendern(Aenderung::Produktion, e.id);
    s.persistAndNotify();
}

void updateScheduleEntry(AppState& s, const QString& id, const TerminAenderung& a) {
    Production* p = s.currentProduction();
    ScheduleEntry* e = p ? listen::mitId(p->schedule, id) : nullptr;
    if (!e) return;
    listen::setze(e->type, a.type);
    listen::setze(e->title, a.title);
    listen::setze(e->date, a.date);
    listen::setze(e->time, a.time);
    listen::setze(e->endTime, a.endTime);
    listen::setze(e->location, a.location);
    listen::setze(e->note, a.note);
    // For these three an absent value means unchanged, while an empty list of scenes or roles that
    // is given clears the old one.
    if (a.done) e->done = *a.done;
    if (a.szenen) e->szenen = *a.szenen;
    if (a.rollen) e->rollen = *a.rollen;
    // Runs only when the type was part of the change, as the copy is needed just for a newly
    // chosen type.
    if (a.type) _typInProduktion(s, *a.type);
    s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

// An unknown id removes nothing, but the production is still marked and saved.
void deleteScheduleEntry(AppState& s, const QString& id) {
    if (Production* p = s.currentProduction()) p->schedule.removeIf([&](const ScheduleEntry& e) { return e.id == id; });
    s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

QList<ScheduleEntry> scheduleSorted(const AppState& s) {
    const Production* p = s.currentProduction();
    if (!p) return {};
    QList<ScheduleEntry> l = p->schedule;
    // Sorts a copy, so the stored order stays. The stable sort leaves dates that terminVor ranks
    // equal in the order they were stored.
    std::stable_sort(l.begin(), l.end(), terminVor);
    return l;
}

// Appends eight dates that have only a type and a title. It does not look for existing ones, so a
// second call adds eight more.
void insertStandardSchedule(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return;
    for (const char* key : {"modellberatung", "bauprobe", "werkstattabgabe", "technische_einrichtung",
                            "beleuchtungsprobe", "hauptprobe", "generalprobe", "premiere"}) {
        ScheduleEntry e;
        e.type = QString::fromLatin1(key);
        // The result is used without a null check, so each key in the list above must exist among
        // the built-in types.
        e.title = QString::fromUtf8(eingebauterTermintyp(e.type)->label);
        p->schedule.append(e);
    }
    s.aendern(Aenderung::Produktion);
    s.persistAndNotify();
}

// The production's copy wins over the house's type of the same id. Null means built-in or unknown.
// The pointer leads into one of the two lists and must not be kept beyond a change to them.
const ScheduleTypeDef* _customType(const AppState& s, const QString& key) {
    if (const Production* p = s.currentProduction())
        for (const ScheduleTypeDef& t : p->scheduleTypes)
            if (t.id == key) return &t;
    for (const ScheduleTypeDef& t : s.houseProfile.terminTypen)
        if (t.id == key) return &t;
    return nullptr;
}

bool isCustomScheduleType(const AppState& s, const QString& key) { return _customType(s, key) != nullptr; }

QString schedTypeLabel(const AppState& s, const QString& key) {
    if (const ScheduleTypeDef* t = _customType(s, key)) return t->label;
    if (const EingebauterTermintyp* t = eingebauterTermintyp(key)) return QString::fromUtf8(t->label);
    // A key without any type is shown as it is, so the date stays recognisable.
    return key;
}

int64_t schedTypeColor(const AppState& s, const QString& key) {
    if (const ScheduleTypeDef* t = _customType(s, key)) return t->color;
    if (const EingebauterTermintyp* t = eingebauterTermintyp(key)) return t->farbe;
    return kTerminFarbeSonstiges;
}

// Built-in types come first, then the house's, then those only the production has. "sonstiges" is
// held back from the first group and always closes the list.
QStringList schedTypeOrder(const AppState& s) {
    QStringList keys;
    for (const EingebauterTermintyp& t : eingebauteTermintypen())
        if (QLatin1String(t.key) != u"sonstiges") keys.append(QString::fromLatin1(t.key));
    QSet<QString> imHaus;
    for (const ScheduleTypeDef& t : s.houseProfile.terminTypen) {
        keys.append(t.id);
        imHaus.insert(t.id);
    }
    // Copies of house types are skipped, or a type used by a date would be offered twice.
    if (const Production* p = s.currentProduction())
        for (const ScheduleTypeDef& t : p->scheduleTypes)
            if (!imHaus.contains(t.id)) keys.append(t.id);
    keys.append(QStringLiteral("sonstiges"));
    return keys;
}

// Does nothing if the production has the type already, or if the key is not a house type, as with
// built-in ones. An existing copy is therefore never overwritten.
void _typInProduktion(AppState& s, const QString& key) {
    Production* p = s.currentProduction();
    if (!p) return;
    for (const ScheduleTypeDef& t : p->scheduleTypes)
        if (t.id == key) return;
    for (const ScheduleTypeDef& t : s.houseProfile.terminTypen)
        if (t.id == key) {
            // Takes the same id, so the key stored in the date fits the copy as well.
            p->scheduleTypes.append(ScheduleTypeDef(t.color, t.label, t.id));
            return;
        }
}

QList<const Role*> terminGerufen(const AppState& s, const ScheduleEntry& e) {
    const Production* p = s.currentProduction();
    return p ? kulisso::terminGerufen(*p, e, rollenJeSzene(*p)) : QList<const Role*>{};
}

QString terminWerKommt(const AppState& s, const ScheduleEntry& e) {
    const Production* p = s.currentProduction();
    return p ? kulisso::terminWerKommt(*p, e, rollenJeSzene(*p), s.tr().istEnglisch()) : QString();
}

TerminKonflikte terminKonflikteAktuell(const AppState& s) {
    const Production* p = s.currentProduction();
    return p ? terminKonflikte(*p) : TerminKonflikte{};
}

// Without a production the calendar is still written, just with no dates. jetzt replaces the
// current time if given.
QString exportScheduleIcs(const AppState& s, const std::optional<QDateTime>& jetzt) {
    const Production* p = s.currentProduction();
    KalenderQuelle q;
    q.jetzt = jetzt.value_or(termineJetzt());
    if (p) {
        q.eintraege = &p->schedule;
        const RollenJeSzene rollen = rollenJeSzene(*p);
        const bool englisch = s.tr().istEnglisch();
        q.typLabel = [&](const ScheduleEntry& e) { return schedTypeLabel(s, e.type); };
        // The roles per scene are worked out once and reused for each date instead of being
        // collected again per event.
        q.werKommt = [&, rollen](const ScheduleEntry& e) { return kulisso::terminWerKommt(*p, e, rollen, englisch); };
        // Must be called inside this block: q holds references to locals of the block, such as
        // englisch, that end with it.
        return kalenderSchreiben(q);
    }
    return kalenderSchreiben(q);
}

namespace {

// A text as it comes back from our own export: line breaks read as blanks, the ends
// trimmed (the calendar writer escapes, the reader unescapes and trims).
QString wieZurueckGelesen(QString text) {
    // A location "Bühne\nlinks " is compared as "Bühne links", so a line break lost on the way
    // does not count as a change made elsewhere.
    text.replace(u'\n', u' ');
    return text.trimmed();
}

// Puts what the event says into the entry of its UID. A field the event gives just as
// our export wrote it stays as the user keeps it (a title left empty, the note without
// the called-roles text the export adds, an end past midnight); what the other calendar
// changed is taken. Scenes, roles and the done mark are the program's own.
// The type's label and the called-roles text are asked only where they matter (an
// untitled entry, an entry with scenes or roles): a calendar of 100,000 events updates
// on the GUI thread.
void terminAktualisieren(ScheduleEntry& alt, const ScheduleEntry& neu, const std::function<QString()>& typLabel,
                         const std::function<QString()>& werKommt) {
    // An untitled date of the type "Premiere" is compared as "Premiere". If the event comes back
    // with just that, the title stays empty and goes on following the type's label.
    const QString titelAlsExport = wieZurueckGelesen(alt.title.isEmpty() ? typLabel() : alt.title);
    if (neu.title != titelAlsExport) {
        alt.title = neu.title;
        // The type is taken only together with a changed title, so a type the user picked survives
        // an import with the same title.
        alt.type = neu.type;
    }
    if (neu.location != wieZurueckGelesen(alt.location)) alt.location = neu.location;
    QStringList beschreibung;
    if (!alt.note.isEmpty()) beschreibung.append(alt.note);
    if (!alt.szenen.isEmpty() || !alt.rollen.isEmpty())
        if (const QString wer = werKommt(); !wer.isEmpty()) beschreibung.append(wer);
    // The description is put together from the note, a line break and the called roles. With the
    // note "Pünktlich" and the roles text "Anna", an incoming "Pünktlich Anna" leaves the note
    // alone; anything else replaces it whole.
    if (neu.note != wieZurueckGelesen(beschreibung.join(u'\n'))) alt.note = neu.note;
    const std::optional<int> altEnde = terminMinuten(alt.endTime);
    // An end such as 25:30 stands for half past one the next day, 25 * 60 + 30 = 1530 minutes, and
    // so lies at or above 1440.
    const bool endeNachMitternacht = altEnde && *altEnde >= 24 * 60;
    // Worked out before date and time are overwritten below, and by minutes, so two spellings of
    // the same time count as equal.
    const bool gleicherBeginn = neu.date == alt.date && terminMinuten(neu.time) == terminMinuten(alt.time);
    // The old end is kept only if it lies past midnight, the start is the same and the event gives
    // no end. In all other cases the event's end is taken, even an empty one.
    if (!(gleicherBeginn && neu.endTime.isEmpty() && endeNachMitternacht)) alt.endTime = neu.endTime;
    if (!gleicherBeginn) {
        alt.date = neu.date;
        alt.time = neu.time;
    }
}

// The key of an event among the entries: its UID and RECURRENCE-ID. Neither holds a
// control character, so the separator keeps "a/b" + "" apart from "a" + "b".
QString kalenderSchluessel(const QString& uid, const QString& recurrenceId) { return uid + u'\x1f' + recurrenceId; }

}  // namespace

// Adds or updates the dates of a calendar already read and returns the counts of new, updated and
// dropped events. Without a production or without events it changes and saves nothing, but still
// reports the dropped ones.
IcsImport importIcs(AppState& s, const KalenderLesung& lesung) {
    IcsImport r;
    r.verworfen = lesung.verworfen;
    Production* p = s.currentProduction();
    if (!p || lesung.eintraege.isEmpty()) return r;
    // Every entry under the UID its export writes and under the key of the event it
    // was imported with. Several entries may share a key (two events of one key in a
    // file): the events of a file take them in order, each entry at most one event, so
    // no two events merge and a second import of the file updates, never adds.
    struct Kandidaten {
        QList<qsizetype> eintraege;
        qsizetype naechster = 0;
    };
    QHash<QString, Kandidaten> nachSchluessel;
    // A date is entered under at most two keys, so this room is enough for the dates present at
    // the start.
    nachSchluessel.reserve(p->schedule.size() * 2);
    {
        const QStringList eigene = kalenderUids(p->schedule);
        for (qsizetype i = 0; i < p->schedule.size(); ++i) {
            const ScheduleEntry& e = p->schedule[i];
            const QString exportiert = kalenderSchluessel(eigene[i], {});
            nachSchluessel[exportiert].eintraege.append(i);
            if (e.uid.isEmpty()) continue;
            const QString importiert = kalenderSchluessel(e.uid, e.recurrenceId);
            // When both keys are the same, the date is entered once, not twice under one key.
            if (importiert != exportiert) nachSchluessel[importiert].eintraege.append(i);
        }
    }
    // Runs parallel to p->schedule by index, so each append to one needs an append to the other.
    QList<bool> genommen(p->schedule.size(), false);
    std::optional<RollenJeSzene> rollenCache;
    const auto rollen = [&]() -> const RollenJeSzene& {
        // Worked out on first need and then kept, which holds because the import changes neither
        // scenes nor roles.
        if (!rollenCache) rollenCache = rollenJeSzene(*p);
        return *rollenCache;
    };
    const bool englisch = s.tr().istEnglisch();
    for (const ScheduleEntry& neu : lesung.eintraege) {
        qsizetype ziel = -1;
        Kandidaten* k = nullptr;
        if (!neu.uid.isEmpty()) {
            // Creates an empty entry for an unknown key. The pointer is used only within this
            // round, before another key can be inserted. An event without a UID has no key and is
            // always added as new.
            k = &nachSchluessel[kalenderSchluessel(neu.uid, neu.recurrenceId)];
            while (k->naechster < k->eintraege.size() && genommen[k->eintraege[k->naechster]]) ++k->naechster;
            // Dates already taken, perhaps through their other key, were skipped just before;
            // moving the position on hands the next event with this key the next date.
            if (k->naechster < k->eintraege.size()) ziel = k->eintraege[k->naechster++];
        }
        if (ziel < 0) {
            // The size before the append is the index of the new date. With 5 dates it is 5, and
            // as it is marked taken below, a second event of the same key passes over it and
            // becomes date 6 instead of overwriting it.
            if (k) k->eintraege.append(p->schedule.size());
            p->schedule.append(neu);
            genommen.append(true);
            ++r.neu;
            continue;
        }
        genommen[ziel] = true;
        // Fetched anew in each round, since an append may move the list's contents. Nothing is
        // appended while it is in use.
        ScheduleEntry& alt = p->schedule[ziel];
        terminAktualisieren(
            alt, neu, [&] { return schedTypeLabel(s, alt.type); },
            [&] { return kulisso::terminWerKommt(*p, alt, rollen(), englisch); });
        // The event of another calendar tells whether it repeats now; the event of our
        // own export (written under the entry's own UID) knows nothing of the series.
        if (!alt.uid.isEmpty() && neu.uid == alt.uid && neu.recurrenceId == alt.recurrenceId) alt.wiederholt = neu.wiederholt;
        // Counts matched events, including those that brought no change.
        ++r.aktualisiert;
    }
    // Marked and saved once for the whole calendar, not per event.
    s.aendern(Aenderung::Produktion);
    s.persistAndNotify();
    return r;
}

// Asks for a production first, so a text that could not be stored is not parsed at all.
IcsImport importIcs(AppState& s, const QString& text) {
    if (!s.currentProduction()) return {};
    return importIcs(s, kalenderAuswerten(text));
}

QString _guessScheduleType(const QString& titel) { return termintypRaten(titel); }

}  // namespace kulisso::AppStateScheduleOps
