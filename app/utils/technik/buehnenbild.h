#pragma once
// The scenery list of stage technology: its groups by fly bar and place, the loads on
// the bars read from free text and weighed against their limits, the span and place of
// a narrower piece across the stage, and the texts offered for set-change tasks.
// Pure functions of the production; every result is built afresh and holds pointers
// into the production it was made from (valid while that production is unchanged).

#include "models/production.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kulisso {

class AppLocalizations;

// ---- Groups ------------------------------------------------------------------------

// One group of the scenery list: a technical bar with the pieces on it, or a place
// with the pieces standing there (`zug` null; `name` the place as first written,
// trimmed; "" for the pieces without a place).
struct BuehnenbildGruppe {
    const Zug* zug = nullptr;
    QString name;
    QList<const RigItem*> teile;
};

// Whether the piece hangs: its place names a technical bar (not a wing).
bool rigHaengt(const Production& p, const RigItem& teil);

// Every technical bar in order (with or without pieces), then the places in the order
// of their first piece (a wing's name is an ordinary place), then the pieces without a
// place when there are any.
QList<BuehnenbildGruppe> buehnenbildGruppen(const Production& p);

// One line of the flat list: the group's head (`teil` null) or one of its pieces;
// `kopf` is the index of the group's head in the flat list.
struct BuehnenbildEintrag {
    int gruppe = 0;
    int kopf = 0;
    const RigItem* teil = nullptr;
};
QList<BuehnenbildEintrag> buehnenbildListe(const QList<BuehnenbildGruppe>& gruppen);
// The place within its own group of a piece dropped at flat index `n`: n − (kopf + 1),
// not below 0 (the operation puts a larger place after the group's last piece).
int buehnenbildZielStelle(int n, int kopf);

// A text a set-change task offers: a standing piece's content with its place, a
// hanging piece's "bar · content", an empty bar's name.
struct BuehnenbildVorschlag {
    QString ort;
    QString wert;
    bool operator==(const BuehnenbildVorschlag&) const = default;
};
// In the order of the groups; empty texts and repeated texts (the first wins) left out.
QList<BuehnenbildVorschlag> buehnenbildVorschlaege(const Production& p);

// ---- Loads -------------------------------------------------------------------------

// The longest load or limit text that is read: a longer one reads as no load (the
// bar's load unknown) and as no limit, and costs no more than this to find out.
inline constexpr qsizetype kLastTextGrenze = 500;

// Kilograms of a load in a free text: the sum of every figure with its unit ("250 kg,
// 2 t Kette" is 2250; a figure without a unit counts as kilograms), a product ("2 x 25
// kg", "2 Stück à 25 kg") multiplied out, a range ("10-20 kg") at its upper figure, an
// exponent read with its figure ("1e3 kg" is 1000). Figures are read as `zahlLesen`
// reads them in `geschriebenIn`, the language the text was typed in ("de", "en"): one
// that German and English read differently ("1.500", "1,500") reads as that language
// writes it, and cannot be read when the language is not known (""), so that no reader
// in either language ever weighs it lighter than its writer meant. Only ASCII digits
// are digits. None for an empty text, one longer than `kLastTextGrenze`, and one with a
// part that reads as no load ("zwei Stück", "7 Teile", "schwer", "10^3 kg", "1_000 kg",
// "0x3E8 kg").
std::optional<double> lastKg(const QString& text, const QString& geschriebenIn = {});
// A piece's load in the language it was typed in (`RigItem::lastSprache`).
std::optional<double> lastKg(const RigItem& teil);
// Kilograms of a load limit typed now, in the language of `l`: its smallest figure, a
// range at its lower one ("1-1,5 t" is 1000), figures read as `lastKg` reads them. None
// for a text without a figure.
std::optional<double> traglastKg(const QString& text, const AppLocalizations& l);
// What a piece's load was read as, for beside the field, its figure written in the
// language of `l`: "= 1500 kg", "= 1.5 kg" / "= 1,5 kg", "= ?" for one that cannot be
// read, "" for a blank one.
QString lastGelesenText(const AppLocalizations& l, const RigItem& teil);
// The sum of `lastKg` of the loads of the pieces on the bar; a load that cannot be
// read adds nothing here and makes `zugLastUnbekannt` true. The same for every reader.
double zugLast(const Production& p, const Zug& zug);
// Whether a piece on the bar has a load text that cannot be read.
bool zugLastUnbekannt(const Production& p, const Zug& zug);

enum class LastZustand { offen, gut, knapp, zuViel, unbekannt };
// `zuViel` above a limit above 0 (what is read is already too much); else `unbekannt`
// when a load cannot be read, whatever the limit; else `offen` without a limit, `knapp`
// from 90 % of it (the limit itself included), `gut` below. A bar with a load it cannot
// read is never `gut`.
LastZustand lastZustand(double last, std::optional<double> traglast, bool unbekannt = false);
LastZustand zugLastZustand(const Production& p, const Zug& zug);
// The word a state adds to the load: "knapp", "zu schwer", "Last unbekannt" (and in
// English); empty for `gut` and `offen`.
QString lastZustandWort(const AppLocalizations& l, LastZustand zustand);
// "120" for a whole number, else at most two decimals in the language of `l` ("62,5",
// "62.5").
QString _lastZahl(double kg, const AppLocalizations& l);
// "40 kg" without a limit, "62,5 von 500 kg" / "62.5 of 500 kg" with one.
QString zugLastText(const AppLocalizations& l, std::optional<double> traglast, double last);
// Red over the limit, orange close to it or with a load unknown, the muted text colour
// otherwise.
QColor _lastFarbe(LastZustand zustand, bool dunkel);

// ---- Across the stage --------------------------------------------------------------

// The piece's span in metres from the centre line: a width above 0 and below the stage
// width around its centre (0 when unset), held on the stage; else the whole stage.
std::pair<double, double> rigBereich(const RigItem& teil, double buehneM);
// "10 m rechts · 4 m breit", "Mitte · 4 m breit"; "" for a piece without a width or
// one not narrower than the stage. In the language of `l`, or the process-wide one.
QString rigWoText(const RigItem& teil, double buehneM, const AppLocalizations& l);
QString rigWoText(const RigItem& teil, double buehneM);
// A dragged centre snapped as on the bar plan (0 within 0.15 m, else 0.05 m steps)
// and held so that the piece stays on the stage; 0 for a piece as wide as the stage.
double rigMitteZiehen(double meter, double buehneM, double breite);
// Content, place (only with a stage width), rigging, height and load, the non-empty
// ones trimmed and joined by " · ".
QString rigBandText(const RigItem& teil, std::optional<double> buehneM, const AppLocalizations& l);

}  // namespace kulisso
