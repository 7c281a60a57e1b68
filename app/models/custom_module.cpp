/*
 * Converts custom modules and their photos, checklist entries and rental entries between C++
 * values and JSON, and tells which entries are due. Reading starts in CustomModule::fromJson,
 * which reads nested lists as their entry types and turns table cells into text. Writing has two
 * routes that must keep the same keys under the same conditions: toJson builds a tree,
 * schreibeJson passes the module piece by piece to a JsonSchreiber. Optional fields are left out
 * while they hold their default. cloneFresh goes through toJson and fromJson, so a field missing
 * from either would be lost in the copy.
 */
#include "models/custom_module.h"

#include "models/json_filter.h"
#include "models/json_schreiber.h"

#include <QRegularExpression>

namespace kulisso {

// ---------------------------------------------------------------------------
// Day texts of the module records: written "YYYY-MM-DD"; read from any ISO 8601 date
// or date-time text as that text's own year, month and day (an offset does not move
// the day). Any other value, of any type, is no day and no error.

static Json modulTagText(const QDate& d) {
    // Month and day are padded to two digits, so 7 March 2024 gives "2024-03-07", which
    // modulTagLesen reads back as the same day.
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()).toStdString();
}

static std::optional<QDate> modulTagLesen(const Json* v) {
    if (!v || !v->is_string()) return std::nullopt;
    // The pattern is compiled once and then reused. The year group first takes up to six digits
    // and gives some back if the rest does not fit: in "20240307" it ends up with "2024", leaving
    // "03" and "07" for month and day.
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d{2})-?(\\d{2})"                    // date, extended or basic
        "(?:[Tt ]\\d{2}(?::?\\d{2}(?::?\\d{2}(?:[.,]\\d+)?)?)?"  // time of day
        "(?:[Zz]|[+-]\\d{2}(?::?\\d{2})?)?)?$"));                  // zone
    const QRegularExpressionMatch m = iso.match(qText(*v));
    if (!m.hasMatch()) return std::nullopt;
    // Only the three date groups are used. "2024-03-07T23:30+02:00" gives 7 March, with no
    // conversion to another zone.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks the shape alone; a day such as "2023-02-29" matches it and is turned away
    // here.
    if (!d.isValid()) return std::nullopt;
    return d;
}

// A cell of "columns" or "rows" as text: texts stay, every other value is its JSON
// text (2 -> "2", 1.5 -> "1.5", true -> "true", null -> "null", lists and objects
// their compact JSON).
static QString modulZelle(const Json& v) {
    if (v.is_string()) return qText(v);
    return QString::fromStdString(v.dump());
}

// ---------------------------------------------------------------------------

CustomPhoto CustomPhoto::fromJson(const Json& j) {
    const JsonLeser l(j, "CustomPhoto");
    CustomPhoto p;
    p.data = l.text("data");
    p.caption = l.text("caption");
    return p;
}

Json CustomPhoto::toJson() const {
    // Room for both keys up front: growing the object would copy the picture's text.
    Json o = jObjekt(2);
    jDazu(o, "data", jText(data));
    // An empty caption is left out. schreibeJson applies the same condition, and the two must be
    // changed together.
    if (!caption.isEmpty()) jDazu(o, "caption", jText(caption));
    return o;
}

// Writes straight to the writer, without building the JSON object that toJson returns. Each key
// has to be followed at once by its value.
void CustomPhoto::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("data");
    w.text(data);
    if (!caption.isEmpty()) {
        w.schluessel("caption");
        w.text(caption);
    }
    w.objektZu();
}

// ---------------------------------------------------------------------------

bool CustomCheckItem::ueberfaellig(const QDateTime& jetzt) const {
    // bis is tested before it is dereferenced, so an entry without a due day is never overdue.
    // With bis on 10 May the result is false throughout 10 May and true from 11 May.
    return !done && bis && *bis < jetzt.date();
}

CustomCheckItem CustomCheckItem::fromJson(const Json& j) {
    const JsonLeser l(j, "CustomCheckItem");
    CustomCheckItem c;
    c.text = l.text("text");
    c.done = l.boolean("done");
    c.wer = l.text("wer");
    c.bis = modulTagLesen(l.wert("bis"));
    return c;
}

Json CustomCheckItem::toJson() const {
    Json o = Json::object();
    // text and done are written even when empty or false; wer and bis appear only when set.
    o["text"] = jText(text);
    o["done"] = done;
    if (!wer.isEmpty()) o["wer"] = jText(wer);
    if (bis) o["bis"] = modulTagText(*bis);
    return o;
}

// ---------------------------------------------------------------------------

bool LeihEintrag::rueckgabeFaellig(const QDateTime& jetzt) const {
    // Uses <= where the checklist uses <: with zurueck on 10 May the result is already true on 10
    // May.
    return !zurueckgegeben && zurueck && *zurueck <= jetzt.date();
}

LeihEintrag LeihEintrag::fromJson(const Json& j) {
    const JsonLeser l(j, "LeihEintrag");
    LeihEintrag e;
    e.id = l.id();
    e.was = l.text("was");
    e.von = l.text("von");
    e.abholen = modulTagLesen(l.wert("abholen"));
    e.zurueck = modulTagLesen(l.wert("zurueck"));
    e.kosten = l.real("kosten", 0);
    e.zurueckgegeben = l.istTrue("zurueckgegeben");
    return e;
}

Json LeihEintrag::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["was"] = jText(was);
    if (!von.isEmpty()) o["von"] = jText(von);
    if (abholen) o["abholen"] = modulTagText(*abholen);
    if (zurueck) o["zurueck"] = modulTagText(*zurueck);
    // A cost of 0 is left out and comes back through the default of 0 in fromJson.
    if (kosten != 0) o["kosten"] = jReal(kosten);
    if (zurueckgegeben) o["zurueckgegeben"] = true;
    return o;
}

// ---------------------------------------------------------------------------

CustomModule CustomModule::fromJson(const Json& j) {
    const JsonLeser l(j, "CustomModule");
    // The constructor needs both texts, so they are read first: a module without them becomes a
    // "table" of "licht".
    CustomModule m(l.text("gewerk", QStringLiteral("licht")), l.text("type", QStringLiteral("table")));
    m.id = l.id();
    m.title = l.text("title");
    if (const Json* a = l.arrayOderNull("columns"))
        for (const Json& v : *a) m.columns.append(modulZelle(v));
    if (const Json* a = l.arrayOderNull("rows")) {
        for (size_t i = 0; i < a->size(); ++i) {
            const Json& zeile = (*a)[i];
            // The number in the message counts rows from 0. The loop below takes the row for a
            // list, so it relies on fehler not returning.
            if (!zeile.is_array())
                l.fehler("rows", "Element " + std::to_string(i) + ": Liste erwartet, " +
                                     jsonTypName(zeile).toStdString() + " gefunden");
            QStringList zellen;
            for (const Json& v : zeile) zellen.append(modulZelle(v));
            m.rows.append(zellen);
        }
    }
    m.items = l.liste<CustomCheckItem>("items");
    m.text = l.text("text");
    m.photos = l.liste<CustomPhoto>("photos");
    m.inChecklists = l.boolean("inChecklists");
    // A value that is not a boolean becomes false instead of being skipped, since entries belong
    // to rows by position: [true, "x", true] gives true, false, true.
    if (const Json* a = l.arrayOderNull("rowDone"))
        for (const Json& v : *a) m.rowDone.append(v.is_boolean() && v.get<bool>());
    m.posten = objekteGefiltert<KostenPosten>(l, "posten");
    m.mitSteuer = l.istTrue("mitSteuer");
    m.leihe = objekteGefiltert<LeihEintrag>(l, "leihe");
    return m;
}

Json CustomModule::toJson() const {
    // Room for the 14 keys written below when no field is left out; raise it when a field is
    // added. schreibeJson must then get the same key as well.
    Json o = jObjekt(14);
    jDazu(o, "id", jText(id));
    jDazu(o, "gewerk", jText(gewerk));
    jDazu(o, "type", jText(type));
    jDazu(o, "title", jText(title));
    if (!columns.isEmpty()) jDazu(o, "columns", jTexte(columns));
    if (!rows.isEmpty()) {
        Json a = jListeMitPlatz(size_t(rows.size()));
        for (const QStringList& zeile : rows) a.push_back(jTexte(zeile));
        jDazu(o, "rows", std::move(a));
    }
    if (!items.isEmpty()) jDazu(o, "items", jListe(items));
    if (!text.isEmpty()) jDazu(o, "text", jText(text));
    if (!photos.isEmpty()) jDazu(o, "photos", jListe(photos));
    if (inChecklists) jDazu(o, "inChecklists", true);
    // Written only if at least one row is done, but then in full, with the false entries, so that
    // the positions still match the rows. A list of false values alone is read back as an empty
    // one, which means the same.
    if (rowDone.contains(true)) {
        Json a = Json::array();
        for (bool b : rowDone) a.push_back(b);
        jDazu(o, "rowDone", std::move(a));
    }
    if (!posten.isEmpty()) jDazu(o, "posten", jListe(posten));
    if (mitSteuer) jDazu(o, "mitSteuer", true);
    if (!leihe.isEmpty()) jDazu(o, "leihe", jListe(leihe));
    return o;
}

void CustomModule::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("gewerk");
    w.text(gewerk);
    w.schluessel("type");
    w.text(type);
    w.schluessel("title");
    w.text(title);
    if (!columns.isEmpty()) {
        w.schluessel("columns");
        w.texte(columns);
    }
    if (!rows.isEmpty()) {
        w.schluessel("rows");
        w.listeAuf();
        for (const QStringList& zeile : rows) w.texte(zeile);
        w.listeZu();
    }
    if (!items.isEmpty()) {
        w.schluessel("items");
        w.liste(items);
    }
    if (!text.isEmpty()) {
        w.schluessel("text");
        w.text(text);
    }
    if (!photos.isEmpty()) {
        w.schluessel("photos");
        w.liste(photos);
    }
    if (inChecklists) {
        w.schluessel("inChecklists");
        w.wahrheit(true);
    }
    // Same condition as in toJson: one true entry is enough to write the whole list.
    if (rowDone.contains(true)) {
        w.schluessel("rowDone");
        w.listeAuf();
        for (bool b : rowDone) w.wahrheit(b);
        w.listeZu();
    }
    if (!posten.isEmpty()) {
        w.schluessel("posten");
        w.liste(posten);
    }
    if (mitSteuer) {
        w.schluessel("mitSteuer");
        w.wahrheit(true);
    }
    if (!leihe.isEmpty()) {
        w.schluessel("leihe");
        w.liste(leihe);
    }
    w.objektZu();
}

CustomModule CustomModule::cloneFresh(const QString& zielGewerk) const {
    Json j = toJson();
    // Without this the copy would carry the id of the source. Ids inside posten and leihe stay in
    // the JSON and are therefore kept.
    j.erase("id");
    j["gewerk"] = jText(zielGewerk);
    return fromJson(j);
}

std::optional<int64_t> modulGewerkFarbe(const QString& gewerk) {
    // Compared exactly, including upper and lower case. The colours are held in 64 bits because
    // values such as 0xFFFFC107 do not fit a signed 32-bit number.
    static const std::pair<const char*, int64_t> farben[] = {
        {"licht", 0xFFFFC107}, {"audio", 0xFF4CAF50},      {"video", 0xFF2196F3},
        {"technik", 0xFF7C4DFF}, {"requisiten", 0xFFFF7043}, {"sonstige", 0xFF90A4AE}};
    for (const auto& [key, farbe] : farben)
        if (gewerk == QLatin1String(key)) return farbe;
    return std::nullopt;
}

}  // namespace kulisso
