#include "providers/app_state_schedule_ops.h"

#include "providers/app_state.h"

namespace kulisso::AppStateScheduleOps {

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
    if (!p) return;
    Contact c;
    c.gewerk = gewerk;
    p->contacts.append(c);
    s.persistAndNotify();
}

void updateContact(AppState& s, const QString& id, const ContactAenderung& a) {
    Production* p = s.currentProduction();
    if (!p) return;
    auto it = std::find_if(p->contacts.begin(), p->contacts.end(), [&](const Contact& c) { return c.id == id; });
    if (it == p->contacts.end() || !s._listeZumAendern()) return;
    if (a.role) it->role = *a.role;
    if (a.name) it->name = *a.name;
    if (a.phone) it->phone = *a.phone;
    if (a.note) it->note = *a.note;
    s.persistAndNotify();
}

void deleteContact(AppState& s, const QString& id) {
    Production* p = s.currentProduction();
    if (p && !s._listeZumAendern()) return;
    if (p) p->contacts.removeIf([&](const Contact& c) { return c.id == id; });
    s.persistAndNotify();
}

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

}  // namespace kulisso::AppStateScheduleOps
