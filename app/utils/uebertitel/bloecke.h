#pragma once
// Block documents: surtitle files already cut into titles (one block of lines per title,
// blank lines between), with bar numbers, blank-title markers, role names in capitals
// and number headings, and possibly a translation inside each title or in blocks of its
// own. Pure functions on lines.

#include "utils/uebertitel/einlesen_typen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kulisso {

// How the lines of one voice fall into the two languages.
struct _Teilung {
    QStringList erste;
    QStringList zweite;
    bool klar = true;
};

bool sehenAusWieBloecke(const QStringList& zeilen);
EinleseErgebnis uebertitelAusBloecken(const QStringList& zeilen, EinleseSprache erste,
                                      const std::function<QString()>& neueTitelId,
                                      std::optional<EinleseSprache> zweite = std::nullopt);

QList<QStringList> _bloecke(const QStringList& zeilen, int trenner);
int _trennerFuer(const QStringList& zeilen);
double _anteil(const QList<QStringList>& bloecke);
QString _rein(const QString& zeile);
bool _mitStelleOderSchwarz(const QStringList& block);

QList<UebertitelTitel> _zweiteSprache(const QList<UebertitelTitel>& titel, EinleseSprache erste,
                                      EinleseSprache zweite, _FundZaehler& zaehler,
                                      const std::function<void()>& fehlt);
UebertitelTitel _titelTeilen(const UebertitelTitel& titel, const QList<QList<int>>& hinweise,
                             _FundZaehler& zaehler);
_Teilung _teilen(const QStringList& zeilen, const QList<int>& hinweise);
std::optional<UebertitelTitel> _anhaengen(const UebertitelTitel& titel, const QList<UebertitelStimme>& stimmen);

}  // namespace kulisso
