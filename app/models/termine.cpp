/*
 * Reads and writes schedule dates, appointment types and contacts as JSON, one pair of functions
 * for each record. Only the calendar identifiers of a date are checked, and only on reading;
 * writing puts out what the record holds.
 */
#include "models/termine.h"

#include "models/json_filter.h"

namespace kulisso {

ScheduleEntry ScheduleEntry::fromJson(const Json& j) {
    const JsonLeser l(j, "ScheduleEntry");
    ScheduleEntry e;
    e.id = l.id();
    e.type = l.text("type", QStringLiteral("sonstiges"));
    e.title = l.text("title");
    e.date = l.text("date");
    e.time = l.text("time");
    e.endTime = l.text("endTime");
    e.location = l.text("location");
    e.note = l.text("note");
    e.done = l.boolean("done");
    // Scenes and roles are kept as plain ids; whether they still exist is not checked here.
    e.szenen = texteAusListe(l, "szenen");
    e.rollen = texteAusListe(l, "rollen");
    // A UID that could not be written back as it is read as none: the entry is then
    // exported under its own id.
    e.uid = l.text("uid");
    e.recurrenceId = l.text("recurrenceId");
    e.wiederholt = l.boolGetestet("wiederholt");
    // The three fields stand or fall together, because the other two describe the event that the
    // UID names. An empty UID fails the check too, so a stray RECURRENCE-ID or repeat flag without
    // one is cleared. An empty RECURRENCE-ID is fine and means none.
    if (!kalenderKennungGueltig(e.uid) || (!e.recurrenceId.isEmpty() && !kalenderKennungGueltig(e.recurrenceId))) {
        e.uid.clear();
        e.recurrenceId.clear();
        e.wiederholt = false;
    }
    return e;
}

bool kalenderKennungGueltig(const QString& kennung) {
    // The length counts UTF-16 units; 1024 still pass, 1025 do not.
    if (kennung.isEmpty() || kennung.size() > kKalenderKennungHoechstens) return false;
    for (const QChar c : kennung) {
        const QChar::Category k = c.category();
        // Besides CR, LF and tab this catches the Unicode line and paragraph separators, which are
        // not control characters.
        if (k == QChar::Other_Control || k == QChar::Separator_Line || k == QChar::Separator_Paragraph) return false;
    }
    return true;
}

Json ScheduleEntry::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["type"] = jText(type);
    o["title"] = jText(title);
    o["date"] = jText(date);
    o["time"] = jText(time);
    // The end time and the fields from the scenes on are left out while empty or false; the rest
    // is written even when empty.
    if (!endTime.isEmpty()) o["endTime"] = jText(endTime);
    o["location"] = jText(location);
    o["note"] = jText(note);
    o["done"] = done;
    if (!szenen.isEmpty()) o["szenen"] = jTexte(szenen);
    if (!rollen.isEmpty()) o["rollen"] = jTexte(rollen);
    if (!uid.isEmpty()) o["uid"] = jText(uid);
    if (!recurrenceId.isEmpty()) o["recurrenceId"] = jText(recurrenceId);
    if (wiederholt) o["wiederholt"] = true;
    return o;
}

ScheduleTypeDef ScheduleTypeDef::fromJson(const Json& j) {
    const JsonLeser l(j, "ScheduleTypeDef");
    // The constructor takes the colour first and the id last, unlike the order of the fields.
    return ScheduleTypeDef(l.truncated("color", 0xFF78909C), l.text("label"), l.id());
}

Json ScheduleTypeDef::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["label"] = jText(label);
    o["color"] = color;
    return o;
}

Contact Contact::fromJson(const Json& j) {
    const JsonLeser l(j, "Contact");
    Contact c;
    c.id = l.id();
    c.gewerk = l.text("gewerk");
    c.role = l.text("role");
    c.name = l.text("name");
    c.phone = l.text("phone");
    c.note = l.text("note");
    return c;
}

Json Contact::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["gewerk"] = jText(gewerk);
    o["role"] = jText(role);
    o["name"] = jText(name);
    o["phone"] = jText(phone);
    o["note"] = jText(note);
    return o;
}

}  // namespace kulisso
