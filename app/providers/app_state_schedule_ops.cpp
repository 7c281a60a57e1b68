/*
 * Manages appointment types, which can be defined in the house profile and in a production, and
 * the contacts of a department. Changes to types go to both places, and each place is stored only
 * when something in it changed. Contact changes go through _listeZumAendern or the listen helpers,
 * which work on the current production's list. The palette functions are independent of the state.
 */
#include "providers/app_state_schedule_ops.h"

#include "providers/app_state.h"
#include "providers/listen_operation.h"

namespace kulisso::AppStateScheduleOps {

int termintypenInsHausUebernehmen(AppState& s) {
    int neu = 0;
    for (const Production& p : s.productions) {
        for (const ScheduleTypeDef& typ : p.scheduleTypes) {
            const QString label = typ.label.trimmed().toLower();
            // Searches the house list as it grows, so a type added a moment ago already counts. If
            // two productions define "Probe" and " probe ", the first is added, the second is
            // found here, and the result is 1.
            const bool da = std::any_of(s.houseProfile.terminTypen.begin(), s.houseProfile.terminTypen.end(),
                                        [&](const ScheduleTypeDef& h) {
                                            // The same id twice would make a date's type ambiguous.
                                            return h.id == typ.id || h.label.trimmed().toLower() == label;
                                        });
            if (da) continue;
            s.houseProfile.terminTypen.append(typ);
            ++neu;
        }
    }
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
    // Null covers both a missing production and one that is linked read-only.
    if (!p) return;
    Contact c;
    c.gewerk = gewerk;
    p->contacts.append(c);
    s.persistAndNotify();
}

void updateContact(AppState& s, const QString& id, const ContactAenderung& a) {
    // Role, name, phone and note can be changed this way; the department is not among them.
    listen::aendern(s, &Production::contacts, id, [&](Contact& c) {
        listen::setze(c.role, a.role);
        listen::setze(c.name, a.name);
        listen::setze(c.phone, a.phone);
        listen::setze(c.note, a.note);
    });
}

void deleteContact(AppState& s, const QString& id) { listen::loeschen(s, &Production::contacts, id); }

void importHouseContact(AppState& s, const Contact& hausKontakt, const QString& gewerk) {
    Production* p = s._listeZumAendern();
    if (!p) return;
    // Fields are copied one by one instead of the whole record, so the house contact's id is not
    // carried over.
    Contact c;
    c.gewerk = gewerk;
    c.role = hausKontakt.role;
    c.name = hausKontakt.name;
    c.phone = hausKontakt.phone;
    c.note = hausKontakt.note;
    p->contacts.append(c);
    s.persistAndNotify();
}

const QList<int64_t>& terminFarben() {
    static const QList<int64_t> farben{0xFF7E57C2, 0xFF42A5F5, 0xFF26A69A, 0xFF66BB6A, 0xFFFFB300, 0xFFEF6C00,
                                       0xFFD84315, 0xFFC62828, 0xFFEC407A, 0xFF8D6E63, 0xFF78909C};
    return farben;
}

int64_t naechsteTerminFarbe(int64_t farbe) {
    const QList<int64_t>& f = terminFarben();
    const qsizetype i = f.indexOf(farbe);
    // indexOf gives -1 for a colour outside the palette. The palette has 11 entries, so after
    // index 10 comes (10 + 1) % 11 = 0, the first.
    return i < 0 ? f.first() : f[(i + 1) % f.size()];
}

QString addScheduleType(AppState& s, const QString& label, int64_t color) {
    ScheduleTypeDef typ(color, label);
    s.houseProfile.terminTypen.append(typ);
    s.saveHouse(true);
    return typ.id;
}

void updateScheduleType(AppState& s, const QString& key, const std::optional<QString>& label,
                        std::optional<int64_t> color) {
    bool imHaus = false, inProduktion = false;
    // Goes through the whole list without stopping at the first match. A match counts as found
    // even if neither label nor colour is given, so it is stored then as well.
    const auto aendern = [&](QList<ScheduleTypeDef>& liste, bool& gefunden) {
        for (ScheduleTypeDef& t : liste) {
            if (t.id != key) continue;
            if (label) t.label = *label;
            if (color) t.color = *color;
            gefunden = true;
        }
    };
    // Both lists are searched because termintypenInsHausUebernehmen copies types with their id, so
    // one key can stand in both.
    aendern(s.houseProfile.terminTypen, imHaus);
    if (Production* p = s.currentProduction()) aendern(p->scheduleTypes, inProduktion);
    if (!imHaus && !inProduktion) return;
    // Stores without notifying, so a change in both places leads to the single notification at the
    // end.
    if (imHaus) s.saveHouse(false);
    if (inProduktion) s._save();
    s.notifyListeners();
}

void deleteScheduleType(AppState& s, const QString& key) {
    const qsizetype vorher = s.houseProfile.terminTypen.size();
    s.houseProfile.terminTypen.removeIf([&](const ScheduleTypeDef& t) { return t.id == key; });
    bool produktion = false;
    if (Production* p = s.currentProduction()) {
        produktion = p->scheduleTypes.removeIf([&](const ScheduleTypeDef& t) { return t.id == key; }) > 0;
        // Runs even when the production has no definition of its own, as its dates may use a type
        // known only to the house; changing one date is enough to have the production saved.
        for (ScheduleEntry& e : p->schedule) {
            if (e.type != key) continue;
            e.type = QStringLiteral("sonstiges");
            produktion = true;
        }
    }
    if (s.houseProfile.terminTypen.size() != vorher) s.saveHouse(false);
    if (produktion) s._save();
    s.notifyListeners();
}

}  // namespace kulisso::AppStateScheduleOps
