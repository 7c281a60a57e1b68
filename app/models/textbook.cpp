/*
 * Converts the marks on the script pages and the cast to and from JSON, and answers who currently
 * plays a role. Reading is stricter than for the whiteboard: most page items name keys that must
 * be present, and a pen stroke with a non-number is an error. Markers and roles can be written in
 * two ways, as a JSON tree or straight into a `JsonSchreiber`, and both ways must produce the same
 * keys under the same conditions. The active cast of a role is a position in its list of
 * alternates, so that list must keep its order and its blank entries.
 */
#include "models/textbook.h"

#include "models/json_schreiber.h"

namespace kulisso {

namespace {

// A required key: missing or null is an error like a wrong type.
void buchPflicht(const JsonLeser& l, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (!l.hat(k)) l.fehler(k, "Pflichtfeld fehlt");
}

// Cast lists keep every entry as text, whatever its JSON type: 2 becomes "2".
QString buchAlsText(const Json& v) { return v.is_string() ? qText(v) : QString::fromStdString(v.dump()); }

}  // namespace

// ---- TextbookMarker ----------------------------------------------------------

TextbookMarker TextbookMarker::fromJson(const Json& j) {
    const JsonLeser l(j, "TextbookMarker");
    // A mark without a kind or a place cannot be shown, so these four are demanded; the remaining
    // keys may be missing. The page value itself is not checked, which lets -1 through for marks
    // without a place.
    buchPflicht(l, {"type", "page", "x", "y"});
    // Designated initializers have to follow the order in which the struct declares its fields, so
    // a new field goes to the same position in both.
    return TextbookMarker{
        .id = l.id(),
        .type = l.text("type"),
        .page = l.integer("page"),
        .x = l.real("x"),
        .y = l.real("y"),
        .label = l.text("label"),
        .cueId = l.text("cueId"),
        .sceneId = l.text("sceneId"),
        .roleId = l.text("roleId"),
        .linkCueId = l.text("linkCueId"),
        .schildDy = l.real("schildDy"),
        .rollen = l.texteGefiltert("rollen"),
        .alle = l.boolean("alle"),
        .notiz = l.text("notiz"),
    };
}

Json TextbookMarker::toJson() const {
    // 14 is the number of keys when every optional one is written; it grows with a new field.
    Json j = jObjekt(14);
    jDazu(j, "id", jText(id));
    jDazu(j, "type", jText(type));
    jDazu(j, "page", page);
    jDazu(j, "x", jReal(x));
    jDazu(j, "y", jReal(y));
    jDazu(j, "label", jText(label));
    jDazu(j, "cueId", jText(cueId));
    jDazu(j, "sceneId", jText(sceneId));
    // From here on a key is written only when its value differs from the default, which keeps the
    // many plain marks short.
    if (!roleId.isEmpty()) jDazu(j, "roleId", jText(roleId));
    if (!linkCueId.isEmpty()) jDazu(j, "linkCueId", jText(linkCueId));
    if (schildDy != 0.0) jDazu(j, "schildDy", jReal(schildDy));
    if (!rollen.isEmpty()) jDazu(j, "rollen", jTexte(rollen));
    if (alle) jDazu(j, "alle", true);
    if (!notiz.isEmpty()) jDazu(j, "notiz", jText(notiz));
    return j;
}

// Streams the mark without building a tree first. Keys, their order and the conditions mirror
// `toJson`; a field added to one belongs in the other and in `fromJson`, otherwise it is lost
// depending on which way the data was saved.
void TextbookMarker::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("type");
    w.text(type);
    w.schluessel("page");
    w.ganz(page);
    w.schluessel("x");
    w.real(x);
    w.schluessel("y");
    w.real(y);
    w.schluessel("label");
    w.text(label);
    w.schluessel("cueId");
    w.text(cueId);
    w.schluessel("sceneId");
    w.text(sceneId);
    // The condition encloses key and value together, because a key written without its value would
    // break the object.
    if (!roleId.isEmpty()) {
        w.schluessel("roleId");
        w.text(roleId);
    }
    if (!linkCueId.isEmpty()) {
        w.schluessel("linkCueId");
        w.text(linkCueId);
    }
    if (schildDy != 0.0) {
        w.schluessel("schildDy");
        w.real(schildDy);
    }
    if (!rollen.isEmpty()) {
        w.schluessel("rollen");
        w.texte(rollen);
    }
    if (alle) {
        w.schluessel("alle");
        w.wahrheit(true);
    }
    if (!notiz.isEmpty()) {
        w.schluessel("notiz");
        w.text(notiz);
    }
    w.objektZu();
}

// ---- TextbookNote ------------------------------------------------------------

TextbookNote TextbookNote::fromJson(const Json& j) {
    const JsonLeser l(j, "TextbookNote");
    buchPflicht(l, {"page", "y"});
    // Read ahead of the others because it is also the fallback for the arrow's height: a note at
    // 0.3 without "arrowY" gets an arrow ending at 0.3.
    const double y = l.real("y");
    return TextbookNote{
        .id = l.id(),
        .page = l.integer("page"),
        .y = y,
        .arrowX = l.real("arrowX", 0.8),
        .arrowY = l.real("arrowY", y),
        .hasArrow = l.boolean("hasArrow"),
        .text = l.text("text"),
    };
}

// Writes the arrow position even while the arrow is switched off, so switching it on again finds
// the old place.
Json TextbookNote::toJson() const {
    Json j = jObjekt(7);
    j["id"] = jText(id);
    j["page"] = page;
    j["y"] = jReal(y);
    j["arrowX"] = jReal(arrowX);
    j["arrowY"] = jReal(arrowY);
    j["hasArrow"] = hasArrow;
    j["text"] = jText(text);
    return j;
}

// ---- TextbookHighlight -------------------------------------------------------

TextbookHighlight TextbookHighlight::fromJson(const Json& j) {
    const JsonLeser l(j, "TextbookHighlight");
    // The rectangle must be complete; only the colour has a fallback, the translucent yellow.
    buchPflicht(l, {"page", "x", "y", "w", "h"});
    return TextbookHighlight{
        .id = l.id(),
        .page = l.integer("page"),
        .x = l.real("x"),
        .y = l.real("y"),
        .w = l.real("w"),
        .h = l.real("h"),
        .color = l.integer("color", kHighlightFarbe),
    };
}

// The colour is written even when it is the default, so saved highlights keep their look if
// `kHighlightFarbe` changes.
Json TextbookHighlight::toJson() const {
    Json j = jObjekt(7);
    j["id"] = jText(id);
    j["page"] = page;
    j["x"] = jReal(x);
    j["y"] = jReal(y);
    j["w"] = jReal(w);
    j["h"] = jReal(h);
    j["color"] = color;
    return j;
}

// ---- TextbookStrike ----------------------------------------------------------

TextbookStrike TextbookStrike::fromJson(const Json& j) {
    const JsonLeser l(j, "TextbookStrike");
    // Both end points are required, while width and colour fall back to the same values as in the
    // struct. Those two places have to stay in step.
    buchPflicht(l, {"page", "x1", "y1", "x2", "y2"});
    return TextbookStrike{
        .id = l.id(),
        .page = l.integer("page"),
        .x1 = l.real("x1"),
        .y1 = l.real("y1"),
        .x2 = l.real("x2"),
        .y2 = l.real("y2"),
        .width = l.real("width", 4.0),
        .color = l.integer("color", kStrikeFarbe),
    };
}

Json TextbookStrike::toJson() const {
    Json j = jObjekt(8);
    j["id"] = jText(id);
    j["page"] = page;
    j["x1"] = jReal(x1);
    j["y1"] = jReal(y1);
    j["x2"] = jReal(x2);
    j["y2"] = jReal(y2);
    j["width"] = jReal(width);
    j["color"] = color;
    return j;
}

// ---- TextbookZeichnung -------------------------------------------------------

TextbookZeichnung TextbookZeichnung::fromJson(const Json& j) {
    const JsonLeser l(j, "TextbookZeichnung");
    QList<double> punkte;
    // A missing list leaves the stroke without points. A present one is read strictly, since the
    // values are x and y in turn: skipping one bad entry would swap the coordinates of everything
    // after it.
    if (const Json* a = l.arrayOderNull("punkte")) {
        punkte.reserve(qsizetype(a->size()));
        for (size_t i = 0; i < a->size(); ++i) {
            const Json& e = (*a)[i];
            // The message counts from 0, so in [0.1, "a"] it names element 1.
            if (!e.is_number())
                l.fehler("punkte", "Element " + std::to_string(i) + ": Zahl erwartet, " +
                                       jsonTypName(e).toStdString() + " gefunden");
            punkte << e.get<double>();
        }
    }
    return TextbookZeichnung{
        .id = l.id(),
        .page = l.integer("page"),
        .punkte = std::move(punkte),
        .farbe = l.integer("farbe", kZeichnungFarbe),
        .staerke = l.real("staerke", 0.0035),
    };
}

Json TextbookZeichnung::toJson() const {
    Json j = jObjekt(5);
    j["id"] = jText(id);
    j["page"] = page;
    // The points stay one flat list in the file too, in the order in which they were drawn.
    Json p = Json::array();
    for (double v : punkte) p.push_back(v);
    j["punkte"] = std::move(p);
    j["farbe"] = farbe;
    j["staerke"] = jReal(staerke);
    return j;
}

// ---- Role --------------------------------------------------------------------

int64_t rollenFarbe(qsizetype anzahlRollen) {
    // Wraps around the palette: with 12 roles the next one gets the first colour again, with 14
    // the third. In C++ the remainder of a negative number is negative, so n is added and the
    // remainder taken again; -1 becomes 11 and stays inside the array.
    const qsizetype n = qsizetype(kRollenPalette.size());
    return kRollenPalette[size_t(((anzahlRollen % n) + n) % n)];
}

Role Role::fromJson(const Json& j) {
    const JsonLeser l(j, "Role");
    // No entry is dropped, not even a blank one, because `besetzungAktiv` refers to alternates by
    // position and would otherwise point at someone else.
    QStringList zweit;
    if (const Json* a = l.arrayOderNull("zweitbesetzung"))
        for (const Json& e : *a) zweit << buchAlsText(e);
    OrdMap<bool> buehne;
    // On-stage marks are filtered: anything but a boolean is dropped without a word.
    if (const Json* o = l.objektOderNull("buehne"))
        for (auto it = o->begin(); it != o->end(); ++it)
            if (it.value().is_boolean()) buehne.insert(QString::fromStdString(it.key()), it.value().get<bool>());
    // The active cast is taken over without comparing it to the number of alternates; `darsteller`
    // does that when asked.
    return Role{
        .id = l.id(),
        .name = l.text("name"),
        .actor = l.text("actor"),
        .zweitbesetzung = std::move(zweit),
        .besetzungAktiv = l.truncated("besetzungAktiv"),
        .color = l.integer("color", 0xFF378ADD),
        .gruppe = l.istTrue("gruppe"),
        .staerke = l.truncated("staerke"),
        .buehne = std::move(buehne),
    };
}

Json Role::toJson() const {
    Json j = jObjekt(9);
    jDazu(j, "id", jText(id));
    jDazu(j, "name", jText(name));
    jDazu(j, "actor", jText(actor));
    jDazu(j, "color", color);
    if (!zweitbesetzung.isEmpty()) jDazu(j, "zweitbesetzung", jTexte(zweitbesetzung));
    // 0 means the first cast and is the state of a role without this key, so only positive numbers
    // are written.
    if (besetzungAktiv > 0) jDazu(j, "besetzungAktiv", besetzungAktiv);
    if (gruppe) jDazu(j, "gruppe", true);
    if (staerke > 0) jDazu(j, "staerke", staerke);
    // A mark set to false is written as well, since it says something other than no mark for that
    // scene.
    if (!buehne.isEmpty()) {
        Json b = jObjekt(size_t(buehne.size()));
        for (const auto& [szene, an] : buehne) b[utf8Text(szene)] = an;
        jDazu(j, "buehne", std::move(b));
    }
    return j;
}

// Streaming counterpart of `toJson` with the same keys, order and conditions; change both
// together.
void Role::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("name");
    w.text(name);
    w.schluessel("actor");
    w.text(actor);
    w.schluessel("color");
    w.ganz(color);
    if (!zweitbesetzung.isEmpty()) {
        w.schluessel("zweitbesetzung");
        w.texte(zweitbesetzung);
    }
    if (besetzungAktiv > 0) {
        w.schluessel("besetzungAktiv");
        w.ganz(besetzungAktiv);
    }
    if (gruppe) {
        w.schluessel("gruppe");
        w.wahrheit(true);
    }
    if (staerke > 0) {
        w.schluessel("staerke");
        w.ganz(staerke);
    }
    if (!buehne.isEmpty()) {
        w.schluessel("buehne");
        // Opens a nested object as the value of "buehne". It needs its own `objektZu` before the
        // role's object is closed.
        w.objektAuf();
        for (const auto& [szene, an] : buehne) {
            w.schluessel(szene);
            w.wahrheit(an);
        }
        w.objektZu();
    }
    w.objektZu();
}

// The first cast sits at index 0, so `besetzungAktiv` can be used directly as an index here,
// whereas in `zweitbesetzung` it is one too high.
QStringList Role::besetzungen() const { return QStringList{actor} + zweitbesetzung; }

QString Role::darsteller() const {
    // Guards the access below: 0 and negative numbers mean the first cast, and a number past the
    // end, as after removing an alternate, falls back to it too. With alternates "B" and " ", 1
    // gives "B", while 2 and 3 give `actor`.
    if (besetzungAktiv > 0 && besetzungAktiv <= zweitbesetzung.size()) {
        const QString& e = zweitbesetzung[qsizetype(besetzungAktiv - 1)];
        // Trimming serves only the test for blank; the name is returned as it was typed.
        if (!e.trimmed().isEmpty()) return e;
    }
    return actor;
}

// A list of nothing but blank entries counts as no alternate. Which cast is active plays no part.
bool Role::hatZweitbesetzung() const {
    for (const QString& e : zweitbesetzung)
        if (!e.trimmed().isEmpty()) return true;
    return false;
}

}  // namespace kulisso
