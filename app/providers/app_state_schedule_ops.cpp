#include "providers/app_state_schedule_ops.h"

#include "providers/app_state.h"
#include "providers/listen_operation.h"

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
