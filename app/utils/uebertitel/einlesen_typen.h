#pragma once
// What an import of surtitles passes between its steps: the pages that come in, the
// rules, the findings shown to the user and the result the state takes over.

#include "models/uebertitel_titel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kulisso {

enum class EinleseQuelle { textbuch, dokument, text };
enum class EinleseSprache { de, en, it, fr };

// In this order.
enum class FundArt {
    nummer,
    rolle,
    regie,
    pruefen,
    kopfzeile,
    rauschen,
    sprache,
    leer,
    stelle,
    personen,
    zweiteSprache,
    sprachgrenze,
};

// One line box of a PDF page; positions and sizes are fractions of the page.
struct LageZeile {
    QString t;
    double x = 0;
    double y = 0;
    double h = 0;
    bool k = false;  // italics
    double c = 1;    // confidence of text recognition
};

struct EinleseSeite {
    int seite = 0;  // 0 when the input has no pages
    QString text;
    bool erkannt = false;  // from text recognition
    QList<LageZeile> zeilen;
};

struct EinleseRegeln {
    int zeichenJeZeile = 40;
    int zeilenJeTitel = 2;
    bool titelBeiRollenwechsel = true;
    bool leertitelZwischenNummern = false;
};

struct EinleseFund {
    FundArt art = FundArt::nummer;
    QString text;
    QString wert;
    bool gestrichen = false;  // a direction removed from a text line

    bool operator==(const EinleseFund&) const = default;
};

struct EinleseErgebnis {
    QList<UebertitelTitel> titel;
    QStringList rollen;  // each once, in order of first appearance
    QList<EinleseFund> funde;
    bool zweiteSpracheFehlt = false;

    // Titles all of whose voices are empty (a title without voices counts).
    int leertitel() const;
};

// Counts findings by kind and keeps the first three of each.
class _FundZaehler {
public:
    void zaehlen(FundArt art, const QString& text, const QString& wert = {}, bool gestrichen = false);
    const QList<EinleseFund>& funde() const { return m_funde; }
    int anzahl(FundArt art) const;

private:
    QList<EinleseFund> m_funde;
    QList<int> m_zahl = QList<int>(12, 0);
};

}  // namespace kulisso
