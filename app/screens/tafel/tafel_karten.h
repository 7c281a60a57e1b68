#pragma once
// The painted bodies of the whiteboard's richer cards (file, reference, and the head of
// module, list and cost cards) and the fade of text that does not fit its card. Each
// paints into the card's box in board units; the board scales it by the zoom.

#include "models/tafel.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace kulisso {

class AppLocalizations;
class AppState;

// Icon, colour and name of a file kind.
Icon dateiSorteIcon(DateiSorte s);
QColor dateiSorteFarbe(DateiSorte s);
QString dateiSorteName(const AppLocalizations& l, DateiSorte s);

// The file card: kind icon, title, kind (with "Datei nicht gefunden" when `vorhanden` is
// false) and the open button. `vorhanden` is unknown while the test runs.
void dateiKarteMalen(QPainter& p, QSizeF g, const TafelElement& e, std::optional<bool> vorhanden, QColor akzent,
                     bool knopfUnterMaus, bool dunkel, const AppLocalizations& l);
// The open button of a file card of that size.
QRectF dateiKarteKnopf(QSizeF g);

// What a reference card shows: its target looked up now.
struct VerweisAnzeige {
    bool gefunden = false;
    Icon icon;
    QString titel;
    QString detail;
};
VerweisAnzeige verweisAnzeige(AppState& s, const TafelElement& e, const AppLocalizations& l);
void verweisKarteMalen(QPainter& p, QSizeF g, const TafelElement& e, const VerweisAnzeige& a, bool dunkel);
// The jump button of a reference card of that size.
QRectF verweisKarteKnopf(QSizeF g);

// The widths a PDF page is rendered at: the first of 900, 1400, 2000, 2800 and 4000
// pixels not below `breite`, else 4000. Few fixed widths let zooming reuse a picture and
// let the renderer's memo serve equal requests of several cards.
int pdfStufeFuer(double breite);

// What a PDF card shows: the loaded page (or none), the document's page count and
// whether the file could not be rendered while no page is loaded.
struct PdfKartenInhalt {
    const QImage* bild = nullptr;
    int seiten = 0;
    bool fehlt = false;
};
// The PDF card: a head row (icon, title, page arrows and text when the document has
// more than one page, open button) over the page on a white ground.
void pdfKarteMalen(QPainter& p, QSizeF g, const TafelElement& e, const PdfKartenInhalt& inhalt, QColor akzent,
                   bool dunkel, const AppLocalizations& l);
// The buttons of the PDF card's head row; the arrows only count when `seiten` > 1.
QRectF pdfKarteZurueck(QSizeF g);
QRectF pdfKarteVor(QSizeF g);
QRectF pdfKarteOeffnen(QSizeF g);
// The page shown for the stored `seite` in a document of `seiten` pages.
int pdfSeiteIn(int64_t seite, int seiten);

// The height of the head of module and list cards, in board units.
inline constexpr double kKartenKopf = 34;
// Frame and tinted head of a module or list card; the body is the rest below the head.
void kopfKarteMalen(QPainter& p, QSizeF g, QColor akzent, Icon icon, const QString& titel, bool dunkel);

// Text in the rectangle, wrapped; when it runs past the bottom, its last lines fade
// into `grund` instead of being cut off hard.
void textMitBlende(QPainter& p, const QRectF& r, const QString& text, int flags, QColor grund);

}  // namespace kulisso
