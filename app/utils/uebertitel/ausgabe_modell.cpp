/*
 * Reads and writes one output's settings as JSON, and works out where its titles sit in a picture
 * of a given size. Reading is lenient: only a missing or empty id rejects an object, while any
 * other absent or mistyped value takes its default and numbers out of range are clamped. The title
 * region is stored in pixels together with the picture size it was set for. When the picture
 * changes, bereichPasstNichtZu reports the mismatch, bereichUmrechnen rescales region and text
 * measures, and bereichIn gives the rectangle that fits the actual picture.
 */
#include "utils/uebertitel/ausgabe_modell.h"

#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>

namespace kulisso {

namespace {

// Accepts integers as well as fractions; a number written as text, such as "64", gives the
// default.
double konfigZahl(const Json& j, const char* k, double vorgabe, double min, double max) {
    const auto it = j.find(k);
    if (it == j.end() || !it->is_number()) return vorgabe;
    const double v = it->get<double>();
    // std::clamp would pass NaN through, because its comparisons with NaN are all false.
    if (std::isnan(v)) return vorgabe;
    return std::clamp(v, min, max);
}

int64_t konfigGanz(const Json& j, const char* k, int64_t vorgabe, int64_t min, int64_t max) {
    const auto it = j.find(k);
    if (it == j.end() || !it->is_number()) return vorgabe;
    const double v = it->get<double>();
    if (std::isnan(v)) return vorgabe;
    const double gerundet = std::round(v);  // halves away from zero
    // The clamp happens as a double before the cast, since converting an out-of-range double such
    // as 1e300 to int64_t is undefined.
    return std::clamp<int64_t>(int64_t(std::clamp(gerundet, double(min), double(max))), min, max);
}

// Only a real JSON boolean counts, so 0, "false" or null leave the default standing: a switch that
// defaults to true goes off only on an explicit false.
bool konfigSchalter(const Json& j, const char* k, bool vorgabe) {
    const auto it = j.find(k);
    const bool gesetzt = it != j.end() && it->is_boolean();
    if (vorgabe) return !(gesetzt && it->get<bool>() == false);
    return gesetzt && it->get<bool>();
}

uint32_t konfigFarbe(const Json& j, const char* k, uint32_t vorgabe) {
    const auto it = j.find(k);
    if (it == j.end() || !it->is_number_integer()) return vorgabe;
    // Read as 64 bits because an opaque colour exceeds a signed 32-bit integer (0xFFFFFFFF is
    // 4294967295); the cast keeps the low 32 bits, so -1 also reads as 0xFFFFFFFF.
    return uint32_t(it->get<int64_t>());
}

QString konfigText(const Json& j, const char* k) {
    const auto it = j.find(k);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// An empty string and a missing key both become "not set"; the null that konfigWahl writes for an
// unset value comes back the same way.
std::optional<QString> konfigWahlText(const Json& j, const char* k) {
    const QString t = konfigText(j, k);
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The position of the matching name is cast straight to the enum, so the table must follow the
// enum's numeric order. Matching is exact, and unknown text gives the default.
template <typename E, size_t N>
E konfigEnum(const Json& j, const char* k, const std::array<const char*, N>& namen, E vorgabe) {
    const QString t = konfigText(j, k);
    for (size_t i = 0; i < N; ++i)
        if (t == QLatin1String(namen[i])) return E(i);
    return vorgabe;
}

// Each table serves both directions: konfigEnum searches it and toJson indexes it with the enum
// value. Renaming an entry makes settings already saved under the old name fall back to the
// default.
constexpr std::array<const char*, 2> kModusNamen{"vollbild", "fenster"};
constexpr std::array<const char*, 3> kSpracheNamen{"erste", "zweite", "beide"};
constexpr std::array<const char*, 4> kRollenNamen{"vorne", "nebeneinander", "farbe", "aus"};

Json konfigWahl(const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(nullptr); }

}  // namespace

AusgabeKonfig AusgabeKonfig::neu() {
    AusgabeKonfig k;
    k.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return k;
}

std::optional<AusgabeKonfig> AusgabeKonfig::fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    AusgabeKonfig k;
    k.id = konfigText(j, "id");
    // The id is the one value without a usable default, so an entry lacking it is dropped whole.
    if (k.id.isEmpty()) return std::nullopt;
    k.name = konfigText(j, "name");
    k.bildschirmId = konfigWahlText(j, "bildschirmId");
    k.bildschirmName = konfigWahlText(j, "bildschirmName");
    k.modus = konfigEnum(j, "modus", kModusNamen, AusgabeModus::vollbild);
    k.bildBreite = konfigGanz(j, "bildBreite", 1920, 16, 16384);
    k.bildHoehe = konfigGanz(j, "bildHoehe", 1080, 16, 16384);
    k.ganzesBild = konfigSchalter(j, "ganzesBild", true);
    k.bereichX = konfigGanz(j, "bereichX", 0, 0, 16384);
    k.bereichY = konfigGanz(j, "bereichY", 0, 0, 16384);
    // The region and its reference size default to the picture size just read, so bildBreite and
    // bildHoehe must be set first. With bildBreite 1280 and no bereichBreite, the region is 1280
    // wide rather than 1920.
    k.bereichBreite = konfigGanz(j, "bereichBreite", k.bildBreite, 1, 16384);
    k.bereichHoehe = konfigGanz(j, "bereichHoehe", k.bildHoehe, 1, 16384);
    k.bereichBezugBreite = konfigGanz(j, "bereichBezugBreite", k.bildBreite, 1, 16384);
    k.bereichBezugHoehe = konfigGanz(j, "bereichBezugHoehe", k.bildHoehe, 1, 16384);
    k.spiegelnWaagerecht = konfigSchalter(j, "spiegelnWaagerecht", false);
    k.spiegelnSenkrecht = konfigSchalter(j, "spiegelnSenkrecht", false);
    k.sprache = konfigEnum(j, "sprache", kSpracheNamen, TitelSprache::erste);
    k.schrift = konfigText(j, "schrift");
    k.groesse = konfigZahl(j, "groesse", 64, 12, 400);
    k.fett = konfigSchalter(j, "fett", false);
    k.zeilenabstand = konfigZahl(j, "zeilenabstand", 1.2, 0.8, 2.5);
    k.zeichenabstand = konfigZahl(j, "zeichenabstand", 0, -4, 20);
    k.textX = konfigZahl(j, "textX", 0.5, 0, 1);
    k.textY = konfigZahl(j, "textY", 0.5, 0, 1);
    k.verkleinern = konfigSchalter(j, "verkleinern", true);
    k.textfarbe = konfigFarbe(j, "textfarbe", 0xFFFFFFFF);
    k.hintergrund = konfigFarbe(j, "hintergrund", 0xFF000000);
    k.helligkeit = konfigZahl(j, "helligkeit", 1, 0.05, 1);
    k.schatten = konfigZahl(j, "schatten", 0, 0, 1);
    k.kontur = konfigZahl(j, "kontur", 0, 0, 12);
    k.balken = konfigSchalter(j, "balken", false);
    k.balkenfarbe = konfigFarbe(j, "balkenfarbe", 0xFF000000);
    k.balkenDeckkraft = konfigZahl(j, "balkenDeckkraft", 0.6, 0, 1);
    k.balkenRand = konfigZahl(j, "balkenRand", 24, 0, 200);
    k.zweiteGroesse = konfigZahl(j, "zweiteGroesse", 0.8, 0.4, 1.2);
    k.zweiteFarbe = konfigFarbe(j, "zweiteFarbe", 0xFFBDBDBD);
    k.zweiteKursiv = konfigSchalter(j, "zweiteKursiv", true);
    k.rollen = konfigEnum(j, "rollen", kRollenNamen, RollenAnzeige::vorne);
    k.rollenFarbig = konfigSchalter(j, "rollenFarbig", true);
    k.rolleAllein = konfigSchalter(j, "rolleAllein", false);
    k.ueberblendenMs = konfigGanz(j, "ueberblendenMs", 250, 0, 3000);
    return k;
}

Json AusgabeKonfig::toJson() const {
    Json j = Json::object();
    j["id"] = id.toStdString();
    j["name"] = name.toStdString();
    j["bildschirmId"] = konfigWahl(bildschirmId);
    j["bildschirmName"] = konfigWahl(bildschirmName);
    j["modus"] = kModusNamen[size_t(modus)];
    j["bildBreite"] = bildBreite;
    j["bildHoehe"] = bildHoehe;
    j["ganzesBild"] = ganzesBild;
    j["bereichX"] = bereichX;
    j["bereichY"] = bereichY;
    j["bereichBreite"] = bereichBreite;
    j["bereichHoehe"] = bereichHoehe;
    j["bereichBezugBreite"] = bereichBezugBreite;
    j["bereichBezugHoehe"] = bereichBezugHoehe;
    j["spiegelnWaagerecht"] = spiegelnWaagerecht;
    j["spiegelnSenkrecht"] = spiegelnSenkrecht;
    j["sprache"] = kSpracheNamen[size_t(sprache)];
    j["schrift"] = schrift.toStdString();
    j["groesse"] = groesse;
    j["fett"] = fett;
    j["zeilenabstand"] = zeilenabstand;
    j["zeichenabstand"] = zeichenabstand;
    j["ausrichtung"] = "mitte";
    j["anker"] = "mitte";
    j["textX"] = textX;
    j["textY"] = textY;
    j["textBreite"] = textBreite;
    j["verkleinern"] = verkleinern;
    // Colours are written as positive integers, 0xFF000000 as 4278190080, which konfigFarbe turns
    // back into the same bits.
    j["textfarbe"] = int64_t(textfarbe);
    j["hintergrund"] = int64_t(hintergrund);
    j["helligkeit"] = helligkeit;
    j["schatten"] = schatten;
    j["kontur"] = kontur;
    j["balken"] = balken;
    j["balkenfarbe"] = int64_t(balkenfarbe);
    j["balkenDeckkraft"] = balkenDeckkraft;
    j["balkenRand"] = balkenRand;
    j["zweiteGroesse"] = zweiteGroesse;
    j["zweiteFarbe"] = int64_t(zweiteFarbe);
    j["zweiteKursiv"] = zweiteKursiv;
    j["rollen"] = kRollenNamen[size_t(rollen)];
    j["rollenFarbig"] = rollenFarbig;
    j["rolleAllein"] = rolleAllein;
    j["ueberblendenMs"] = ueberblendenMs;
    return j;
}

// Copies by way of JSON, so the copy also passes through the defaults and limits of fromJson. The
// new id must not be empty: fromJson would return nothing, and its result is dereferenced
// unchecked.
AusgabeKonfig AusgabeKonfig::kopie(const QString& neueId) const {
    Json j = toJson();
    j["id"] = neueId.toStdString();
    j["name"] = "";
    return *fromJson(j);
}

// textX and textY are fractions of the rectangle, measured from its top left: 0.5 in a rectangle
// starting at 100 and 800 wide gives 500.
QPointF AusgabeKonfig::ankerIn(const QRectF& r) const {
    return {r.left() + textX * r.width(), r.top() + textY * r.height()};
}

// Clamps the stored pixels to the picture without scaling them; scaling is left to
// bereichUmrechnen. The picture counts as at least 1 by 1, which keeps every clamp range below
// valid.
QRectF AusgabeKonfig::bereichIn(const QSizeF& bild) const {
    const int64_t w0 = std::max<int64_t>(1, std::llround(bild.width()));
    const int64_t h0 = std::max<int64_t>(1, std::llround(bild.height()));
    if (ganzesBild) return QRectF(0, 0, double(w0), double(h0));
    const int64_t w = std::clamp<int64_t>(bereichBreite, 1, w0);
    const int64_t h = std::clamp<int64_t>(bereichHoehe, 1, h0);
    // The size is settled before the position, so the region is pushed back inside rather than
    // cut: x 1800 with width 400 in a 1920 picture becomes x 1520.
    const int64_t x = std::clamp<int64_t>(bereichX, 0, w0 - w);
    const int64_t y = std::clamp<int64_t>(bereichY, 0, h0 - h);
    return QRectF(double(x), double(y), double(w), double(h));
}

// Choosing a region ends full-picture mode. The position is stored unclamped, as bereichIn limits
// it on use, and the reference size is kept so that a later change of picture can be noticed and
// converted.
void AusgabeKonfig::bereichSetzen(const QRectF& r, const QSizeF& bezug) {
    ganzesBild = false;
    bereichX = std::llround(r.left());
    bereichY = std::llround(r.top());
    bereichBreite = std::max<int64_t>(1, std::llround(r.width()));
    bereichHoehe = std::max<int64_t>(1, std::llround(r.height()));
    bereichBezugBreite = std::max<int64_t>(1, std::llround(bezug.width()));
    bereichBezugHoehe = std::max<int64_t>(1, std::llround(bezug.height()));
}

// Scales from the stored reference size to the new one. From 1920×1080 to 1280×720 both factors
// are 2/3, so bereichY 864 becomes 576 and groesse 64 becomes about 42.7.
void AusgabeKonfig::bereichUmrechnen(const QSizeF& neu) {
    if (bereichBezugBreite <= 0 || bereichBezugHoehe <= 0) return;
    const double fx = neu.width() / double(bereichBezugBreite);
    const double fy = neu.height() / double(bereichBezugHoehe);
    bereichX = std::llround(double(bereichX) * fx);
    bereichY = std::llround(double(bereichY) * fy);
    bereichBreite = std::max<int64_t>(1, std::llround(double(bereichBreite) * fx));
    bereichHoehe = std::max<int64_t>(1, std::llround(double(bereichHoehe) * fy));
    // Text size, outline and bar margin follow the height, letter spacing the width. The limits
    // equal those in fromJson, so a rescaled value survives saving and loading; a value that hits
    // a limit does not return to its old size when scaled back.
    groesse = std::clamp(groesse * fy, 12.0, 400.0);
    kontur = std::clamp(kontur * fy, 0.0, 12.0);
    balkenRand = std::clamp(balkenRand * fy, 0.0, 200.0);
    zeichenabstand = std::clamp(zeichenabstand * fx, -4.0, 20.0);
    // The reference moves last, since both factors were taken from the old one; a repeated call
    // with the same whole-pixel size then scales by 1 and does not shrink or grow the region
    // again.
    bereichBezugBreite = std::max<int64_t>(1, std::llround(neu.width()));
    bereichBezugHoehe = std::max<int64_t>(1, std::llround(neu.height()));
}

// A full-picture region fits any size. Otherwise the sizes are compared in whole pixels, rounded
// as they were when stored, so a fraction such as 1080.2 against 1080 is no mismatch.
bool AusgabeKonfig::bereichPasstNichtZu(const QSizeF& bild) const {
    if (ganzesBild) return false;
    return bereichBezugBreite != std::llround(bild.width()) || bereichBezugHoehe != std::llround(bild.height());
}

namespace BereichVorlage {

// A fifth of the height, in whole pixels and at least 1: for 1080 the band is 216 high and starts
// at 864. Building it from two corners sets its lower edge to the picture's.
QRectF bandUnten(const QSizeF& bild) {
    const double h = double(std::max<int64_t>(1, std::llround(bild.height() * 0.2)));
    return QRectF(QPointF(0, bild.height() - h), QPointF(bild.width(), bild.height()));
}

QRectF bandOben(const QSizeF& bild) {
    const double h = double(std::max<int64_t>(1, std::llround(bild.height() * 0.2)));
    return QRectF(QPointF(0, 0), QPointF(bild.width(), h));
}

}  // namespace BereichVorlage

}  // namespace kulisso
