#pragma once
// The settings of one surtitle output, in the JSON form that is both stored in the
// preferences and sent to the output window inside its state. Every reading clamps, so a
// record never holds a value outside its range, whatever was stored or sent.

#include "models/json_lesen.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

enum class AusgabeModus { vollbild, fenster };
enum class TitelSprache { erste, zweite, beide };
enum class TextAusrichtung { mitte };
enum class TextAnker { mitte };
enum class RollenAnzeige { vorne, nebeneinander, farbe, aus };

struct AusgabeKonfig {
    QString id;
    QString name;
    std::optional<QString> bildschirmId;
    std::optional<QString> bildschirmName;
    AusgabeModus modus = AusgabeModus::vollbild;
    int64_t bildBreite = 1920;
    int64_t bildHoehe = 1080;
    bool ganzesBild = true;
    int64_t bereichX = 0;
    int64_t bereichY = 0;
    int64_t bereichBreite = 1920;
    int64_t bereichHoehe = 1080;
    int64_t bereichBezugBreite = 1920;
    int64_t bereichBezugHoehe = 1080;
    bool spiegelnWaagerecht = false;
    bool spiegelnSenkrecht = false;
    TitelSprache sprache = TitelSprache::erste;
    QString schrift;
    double groesse = 64;
    bool fett = false;
    double zeilenabstand = 1.2;
    double zeichenabstand = 0;
    TextAusrichtung ausrichtung = TextAusrichtung::mitte;
    TextAnker anker = TextAnker::mitte;
    double textX = 0.5;
    double textY = 0.5;
    double textBreite = 0.9;
    bool verkleinern = true;
    uint32_t textfarbe = 0xFFFFFFFF;
    uint32_t hintergrund = 0xFF000000;
    double helligkeit = 1;
    double schatten = 0;
    double kontur = 0;
    bool balken = false;
    uint32_t balkenfarbe = 0xFF000000;
    double balkenDeckkraft = 0.6;
    double balkenRand = 24;
    double zweiteGroesse = 0.8;
    uint32_t zweiteFarbe = 0xFFBDBDBD;
    bool zweiteKursiv = true;
    RollenAnzeige rollen = RollenAnzeige::vorne;
    bool rollenFarbig = true;
    bool rolleAllein = false;
    int64_t ueberblendenMs = 250;

    // A record with the defaults and a new id.
    static AusgabeKonfig neu();
    // None when `j` is not a map or has no non-empty string "id".
    static std::optional<AusgabeKonfig> fromJson(const Json& j);
    Json toJson() const;
    AusgabeKonfig kopie(const QString& neueId) const;

    QPointF ankerIn(const QRectF& r) const;
    QRectF bereichIn(const QSizeF& bild) const;
    void bereichSetzen(const QRectF& r, const QSizeF& bezug);
    void bereichUmrechnen(const QSizeF& neu);
    bool bereichPasstNichtZu(const QSizeF& bild) const;
};

namespace BereichVorlage {
QRectF bandUnten(const QSizeF& bild);
QRectF bandOben(const QSizeF& bild);
}  // namespace BereichVorlage

}  // namespace kulisso
