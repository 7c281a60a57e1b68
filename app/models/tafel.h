#pragma once
// Whiteboard elements of the departments, the cost lines of cost sheets and budget
// modules, and the small shared functions around them: money and number texts in
// German notation, cost sums with 19 % value-added tax, file kinds, font steps and
// the measuring line.
//
// Positions and sizes are board units (x to the right, y downward, independent of
// zoom). Amounts of money are euros. `Production` owns all elements of all
// departments in one list and changes them in place.

#include "models/json_lesen.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// The largest quantity and amount (a unit price, a budget) the whiteboard holds; values
// read or typed are clamped to them: far above any production's budget, far below
// where sums stop being numbers.
inline constexpr double kHoechsteMenge = 1e9;
inline constexpr double kHoechsterBetrag = 1e12;
// An amount clamped to ± `kHoechsterBetrag`.
double betragBegrenzt(double betrag);

// One line of a cost sheet or budget module; its value is `menge` × `preis`.
struct KostenPosten {
    QString id = neueId();
    QString text;
    double menge = 1;
    QString einheit = QStringLiteral("Stk");
    double preis = 0;          // per unit, without tax
    QString status;            // "", "angefragt", "bestellt" or "geliefert"
    QString link;              // web address of the dealer's offer

    static KostenPosten fromJson(const Json& j);
    Json toJson() const;
};

// One element of a department's whiteboard. Every kind keeps every field; a field a
// kind does not use stays at its default.
struct TafelElement {
    TafelElement(QString gewerk, QString art) : gewerk(std::move(gewerk)), art(std::move(art)) {}

    QString id = neueId();
    QString gewerk;            // department code whose board holds the element
    QString art;               // one of `tafelArten`
    double x = 0;
    double y = 0;
    double b = 200;
    double h = 140;
    int64_t farbe = 0xFFF2D46B;  // ARGB
    QString text;
    QString datei;             // written as "file"
    int64_t seite = 1;         // PDF page, from 1
    // Strokes: each a flat x0, y0, x1, y1, ... list, x as a fraction of `b` and y of
    // `h` from the top left corner, so the drawing stretches with the box.
    QList<QList<double>> striche;
    double staerke = 3;
    QList<KostenPosten> posten;
    bool mitSteuer = false;
    bool gesperrt = false;
    QString bezug;             // id of the module, ground plan or reference target
    bool winkel = false;
    bool gestrichelt = false;
    QString spitzen = QStringLiteral("ende");  // "ende", "beide", "keine"
    QString vonSeite;          // "oben", "unten", "links", "rechts" or "" (automatic)
    QString nachSeite;
    QString gruppe;            // elements with the same non-empty key form a group
    QString ziel;              // "szene", "cue", "termin", "checkliste"
    QString zustaendig;        // department code of the responsible department
    QString von;               // connector: start element id
    QString nach;              // connector: end element id
    double schrift = 0;        // font size; 0 = the kind's default (`tafelSchriftGroesse`)
    QString form;              // key in the theatre shape library

    static TafelElement fromJson(const Json& j);
    Json toJson() const;
};

// The 19 element kinds the reader knows, "notiz" first.
const QStringList& tafelArten();

enum class DateiSorte { text, tabelle, praesentation, ton, video, archiv, sonstige };

struct KostenSumme {
    double brutto = 0;
    double netto = 0;
    double steuer = 0;
};

// Committed money (lines "bestellt" or "geliefert") against all lines.
struct KostenStand {
    double gebunden = 0;
    double gesamt = 0;
};

struct KartenMass {
    double breite = 0;
    double hoehe = 0;
};

// An amount in the process-wide language: "1.234,50 €" / "1,234.50 €" (`geldSchreiben`).
QString euro(double betrag);

KostenSumme kostenSumme(const QList<KostenPosten>& posten, bool mitSteuer);
KostenStand kostenStand(const QList<KostenPosten>& posten, bool mitSteuer);
// Sums of `kostenStand` over the cost sheets ("kosten") among the elements.
KostenStand kostenUeberblick(const QList<TafelElement>& elemente);

// Board size of a new card for a module of the given type.
KartenMass modulKartenMass(const QString& modulTyp);
DateiSorte dateiSorte(const QString& pfad);
double tafelSchriftGroesse(const TafelElement& e);
// The next font step up (richtung > 0) or down; the size itself when there is none.
double naechsteSchriftStufe(int richtung, double groesse);
// Length of a measuring line in board units.
double massLaenge(const TafelElement& e);
// Real length of a measuring line ("3,46 m") at `massstab` metres per board unit;
// nothing while no positive scale is set.
std::optional<QString> massText(const TafelElement& e, std::optional<double> massstab);

}  // namespace kulisso
