/*
 * Reads, writes and copies surtitle titles, their voices and the surtitle roles. A title reads its
 * voices one by one through the voice's own reader, and emptiness is likewise worked out from the
 * lines up through voice and title. Input is tested before it is used: a title or role without its
 * required texts gives none, while lesser faults fall back to an empty value or a default. Each
 * `mit` starts from a full copy and overwrites only the fields that were given, so the source
 * object stays as it was.
 */
#include "models/uebertitel_titel.h"

#include "models/uebertitel_farbe.h"

#include <algorithm>

namespace kulisso {

namespace {

// The low 32 bits of a JSON integer (so -1 gives 0xFFFFFFFF); none for anything else.
std::optional<int64_t> farbeAus32Bit(const Json* v) {
    if (!v) return std::nullopt;
    // is_number_integer is true for unsigned values as well, so this test comes first. The mask
    // drops everything above bit 31: 0x1FFBDBDBD gives 0xFFBDBDBD. A number with a fraction part,
    // even 1.0, matches neither branch.
    if (v->is_number_unsigned()) return int64_t(v->get<uint64_t>() & 0xFFFFFFFFu);
    if (v->is_number_integer()) return int64_t(uint64_t(v->get<int64_t>()) & 0xFFFFFFFFu);
    return std::nullopt;
}

// An empty list counts as blank. Mark-up is removed before trimming, so "{{#FF0000: }}" is blank
// although the raw line has characters.
bool zeilenLeer(const QStringList& zeilen) {
    return std::all_of(zeilen.begin(), zeilen.end(),
                       [](const QString& z) { return ohneFarbe(z).trimmed().isEmpty(); });
}

}  // namespace

// ---- UebertitelStimme ----------------------------------------------------------

UebertitelStimme UebertitelStimme::mit(const Aenderung& a) const {
    UebertitelStimme s = *this;
    if (a.rolle) s.m_rolle = *a.rolle;
    if (a.farbe) s.m_farbe = *a.farbe;
    // What counts is whether a list was given, not what it holds: an empty list clears the lines,
    // an absent one keeps them.
    if (a.zeilen) s.m_zeilen = *a.zeilen;
    if (a.zeilen2) s.m_zeilen2 = *a.zeilen2;
    return s;
}

bool UebertitelStimme::leer() const { return zeilenLeer(m_zeilen) && zeilenLeer(m_zeilen2); }

UebertitelStimme UebertitelStimme::fromJson(const Json& j) {
    if (!j.is_object()) return {};
    const JsonLeser l(j, "UebertitelStimme");
    UebertitelStimme s;
    s.m_rolle = l.textGetestet("rolle");
    s.m_farbe = farbeAus32Bit(l.wert("farbe"));
    s.m_zeilen = l.texteGefiltert("zeilen");
    s.m_zeilen2 = l.texteGefiltert("zeilen2");
    return s;
}

Json UebertitelStimme::toJson() const {
    Json o = Json::object();
    o["rolle"] = jText(m_rolle);
    // Without an own colour the key is left out, and reading a missing key gives none again.
    if (m_farbe) o["farbe"] = *m_farbe;
    o["zeilen"] = jTexte(m_zeilen);
    o["zeilen2"] = jTexte(m_zeilen2);
    return o;
}

// ---- UebertitelTitel -----------------------------------------------------------

UebertitelTitel UebertitelTitel::mit(const Aenderung& a) const {
    UebertitelTitel t = *this;
    if (a.nummer) t.m_nummer = *a.nummer;
    if (a.stelle) t.m_stelle = *a.stelle;
    if (a.hinweis) t.m_hinweis = *a.hinweis;
    // Replaces the whole list; to change one voice, the caller passes the full list with that
    // voice exchanged.
    if (a.stimmen) t.m_stimmen = *a.stimmen;
    return t;
}

UebertitelTitel UebertitelTitel::kopieMitNeuerKennung(const QString& id) const {
    UebertitelTitel t = *this;
    t.m_id = id;
    return t;
}

bool UebertitelTitel::leer() const {
    return std::all_of(m_stimmen.begin(), m_stimmen.end(), [](const UebertitelStimme& s) { return s.leer(); });
}

std::optional<UebertitelTitel> UebertitelTitel::fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const JsonLeser l(j, "UebertitelTitel");
    const Json* id = l.wert("id");
    // Only the type is tested, so an empty text passes as an id.
    if (!id || !id->is_string()) return std::nullopt;
    UebertitelTitel t(qText(*id), l.textGetestet("nummer"), l.textGetestet("stelle"),
                      // a page is a number above 0; anything else means none
                      std::max<int64_t>(0, l.roundedGetestet("seite", 0)), l.textGetestet("hinweis"), {});
    // A missing list, or a value of another type, leaves the title without voices instead of
    // rejecting it.
    if (const Json* st = l.wert("stimmen"); st && st->is_array()) {
        t.m_stimmen.reserve(qsizetype(st->size()));
        // A bad entry is appended as an empty voice, not skipped, so later voices keep their
        // positions.
        for (const Json& e : *st) t.m_stimmen.append(UebertitelStimme::fromJson(e));
    }
    return t;
}

Json UebertitelTitel::toJson() const {
    Json o = Json::object();
    o["id"] = jText(m_id);
    o["nummer"] = jText(m_nummer);
    o["stelle"] = jText(m_stelle);
    o["seite"] = m_seite;
    o["hinweis"] = jText(m_hinweis);
    o["stimmen"] = jListe(m_stimmen);
    return o;
}

// ---- UebertitelRolle -----------------------------------------------------------

UebertitelRolle UebertitelRolle::mit(const Aenderung& a) const {
    UebertitelRolle r = *this;
    if (a.name) r.m_name = *a.name;
    if (a.farbe) r.m_farbe = *a.farbe;
    return r;
}

std::optional<UebertitelRolle> UebertitelRolle::fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const JsonLeser l(j, "UebertitelRolle");
    const Json* id = l.wert("id");
    const Json* name = l.wert("name");
    if (!id || !id->is_string() || !name || !name->is_string()) return std::nullopt;
    // The default colour steps in only when there is no integer; a stored 0 stays 0.
    return UebertitelRolle(qText(*id), qText(*name), farbeAus32Bit(l.wert("farbe")).value_or(vorgabeFarbe));
}

Json UebertitelRolle::toJson() const {
    Json o = Json::object();
    o["id"] = jText(m_id);
    o["name"] = jText(m_name);
    o["farbe"] = m_farbe;
    return o;
}

}  // namespace kulisso
