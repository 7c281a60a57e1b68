/*
 * Reads and writes evening show reports and their parts as JSON trees. `ShowReport` is the root:
 * its `fromJson` and `toJson` take in the lists of staff, cast exceptions, incidents and
 * signatures, whose element types convert themselves. Several fields are written only when they
 * differ from their default, so the fallbacks used for reading have to stay equal to those
 * defaults.
 */
#include "models/show_report.h"

#include "models/json_filter.h"

namespace kulisso {

ReportPerson ReportPerson::fromJson(const Json& j) {
    const JsonLeser l(j, "ReportPerson");
    ReportPerson p;
    p.role = l.text("role");
    p.name = l.text("name");
    p.gewerk = l.text("gewerk");
    p.kontaktId = l.text("kontaktId");
    p.vertretung = l.text("vertretung");
    // The fallback true pairs with `toJson`, which writes `dienst` only when it is false.
    p.dienst = l.boolean("dienst", true);
    return p;
}

Json ReportPerson::toJson() const {
    Json o = Json::object();
    o["role"] = jText(role);
    o["name"] = jText(name);
    if (!gewerk.isEmpty()) o["gewerk"] = jText(gewerk);
    if (!kontaktId.isEmpty()) o["kontaktId"] = jText(kontaktId);
    if (!vertretung.isEmpty()) o["vertretung"] = jText(vertretung);
    if (!dienst) o["dienst"] = false;
    return o;
}

QString ReportCastEntry::artWirksam() const {
    // `art` wins over the older flag: an entry with `art` "krank" and `einspringer` set counts as
    // "krank". With neither, the result is an empty text.
    if (!art.isEmpty()) return art;
    return einspringer ? QStringLiteral("gast") : QString();
}

ReportCastEntry ReportCastEntry::fromJson(const Json& j) {
    const JsonLeser l(j, "ReportCastEntry");
    ReportCastEntry c;
    c.role = l.text("role");
    c.actor = l.text("actor");
    // The old flag and `art` are read side by side and not merged, so an older entry is written
    // back in its old form; `artWirksam` joins the two only when asked.
    c.einspringer = l.boolean("einspringer");
    c.note = l.text("note");
    c.art = l.text("art");
    c.krank = l.text("krank");
    return c;
}

Json ReportCastEntry::toJson() const {
    Json o = Json::object();
    o["role"] = jText(role);
    o["actor"] = jText(actor);
    if (einspringer) o["einspringer"] = true;
    if (!note.isEmpty()) o["note"] = jText(note);
    if (!art.isEmpty()) o["art"] = jText(art);
    if (!krank.isEmpty()) o["krank"] = jText(krank);
    return o;
}

ReportIncident ReportIncident::fromJson(const Json& j) {
    const JsonLeser l(j, "ReportIncident");
    // The category goes through the constructor because the struct has no default one.
    ReportIncident i(l.text("category", QStringLiteral("technik")));
    // Replaces the fresh id that the member initialiser has just made.
    i.id = l.id();
    i.time = l.text("time");
    i.text = l.text("text");
    return i;
}

Json ReportIncident::toJson() const {
    // All four keys are written even when empty, unlike the optional fields of the other parts.
    Json o = Json::object();
    o["id"] = jText(id);
    o["category"] = jText(category);
    o["time"] = jText(time);
    o["text"] = jText(text);
    return o;
}

ReportSignature ReportSignature::fromJson(const Json& j) {
    const JsonLeser l(j, "ReportSignature");
    ReportSignature s;
    s.role = l.text("role");
    s.name = l.text("name");
    s.image = l.text("image");
    s.signedAtMs = l.truncated("signedAtMs", 0);
    return s;
}

Json ReportSignature::toJson() const {
    Json o = Json::object();
    o["role"] = jText(role);
    o["name"] = jText(name);
    if (!image.isEmpty()) o["image"] = jText(image);
    // 0 stands for no moment and is left out, matching the fallback 0 in `fromJson`. Any other
    // value is written, including a negative one for a moment before 1970.
    if (signedAtMs != 0) o["signedAtMs"] = signedAtMs;
    return o;
}

ShowReport ShowReport::fromJson(const Json& j) {
    const JsonLeser l(j, "ShowReport");
    // The constructor takes the date, staff, signatures and taken-over notes; the remaining fields
    // are assigned afterwards. The order in which the arguments are read is not fixed by the
    // language, so with several faulty fields either error may come first.
    ShowReport r(l.text("date"), l.liste<ReportPerson>("personal"), l.liste<ReportSignature>("signatures"),
                 texteAusListe(l, "geholt"));
    r.id = l.id();
    r.venue = l.text("venue");
    r.begin = l.text("begin");
    r.end = l.text("end");
    r.cast = l.liste<ReportCastEntry>("cast");
    r.applaus = l.text("applaus");
    r.standingOvations = l.boolean("standingOvations");
    r.seatsSold = l.text("seatsSold");
    r.seatsTotal = l.text("seatsTotal");
    r.revenue = l.text("revenue");
    r.incidents = l.liste<ReportIncident>("incidents");
    r.remarks = l.text("remarks");
    r.updatedAtMs = l.truncated("updatedAtMs", 0);
    r.vorstellungNr = l.truncatedOderNull("vorstellungNr");
    return r;
}

Json ShowReport::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["date"] = jText(date);
    o["venue"] = jText(venue);
    o["begin"] = jText(begin);
    o["end"] = jText(end);
    o["personal"] = jListe(personal);
    o["cast"] = jListe(cast);
    o["applaus"] = jText(applaus);
    // Written even when false, unlike `einspringer` in a cast entry.
    o["standingOvations"] = standingOvations;
    o["seatsSold"] = jText(seatsSold);
    o["seatsTotal"] = jText(seatsTotal);
    o["revenue"] = jText(revenue);
    o["incidents"] = jListe(incidents);
    o["remarks"] = jText(remarks);
    o["signatures"] = jListe(signatures);
    o["updatedAtMs"] = updatedAtMs;
    // Depends on presence, so a number 0 set by hand is kept; without the key the number stays
    // unset after reading.
    if (vorstellungNr) o["vorstellungNr"] = *vorstellungNr;
    // Left out only when empty. Losing entries here would let rehearsal notes be taken over a
    // second time.
    if (!geholt.isEmpty()) o["geholt"] = jTexte(geholt);
    return o;
}

}  // namespace kulisso
