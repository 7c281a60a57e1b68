#pragma once
// The annotated prompt book: every page of the script with its highlights, strikes, pen
// strokes, marks with their label plates and leader lines, margin notes and the page
// number, composed as a picture at twice the page's size and written into one PDF.
//
// The production is copied on the GUI thread (`regiebuchPdfDaten`, in the providers);
// composing and writing use only that copy, so they may run on a worker thread while the
// screen stays usable. Only one page picture and one composed page exist at a time; the composed
// pages are kept as PNG until the document is written.

#include "models/production.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace kulisso {

// What the export reads of the state, taken at its start.
struct RegiebuchPdfDaten {
    Production produktion;
    QString layout = QStringLiteral("aussen");  // "aussen" or "frei"
    double notizSchrift = 12.0;
    QSet<QString> mitAnker;  // cues whose plate shows the anchor
    // The script PDF, whose words the export lays under each page's picture so that the
    // document can be searched and its text copied; empty: pictures only.
    QString skriptPfad;
    // The texts of the export in the interface language, chosen when the copy is taken.
    struct Texte {
        QString rolle = QStringLiteral("Rolle");
        QString ab = QStringLiteral(" ab");
        QString alleAb = QStringLiteral("Alle ab");
        QString titel = QStringLiteral("Regiebuch");
    } texte;
};

class AppLocalizations;

// The export's texts in the language of `l`.
RegiebuchPdfDaten::Texte regiebuchPdfTexte(const AppLocalizations& l);

// A label as the export draws it (sizes in pixels of the composed picture).
struct BadgeMeta {
    QColor color;
    double dotSpace = 0;
    double h = 0;
    QString label;
    std::optional<QColor> roleDot;
    QFont font;
    double w = 0;
};
BadgeMeta badgeMeta(const RegiebuchPdfDaten& d, const TextbookMarker& m,
                    const std::optional<QString>& textStatt = std::nullopt);
void paintBadge(QPainter& p, const QRectF& r, const BadgeMeta& b);

// The width of the mark column left of the page: 230 with "aussen", else 0.
double markenSpalte(const RegiebuchPdfDaten& d);
// The composed picture of page i over its page picture (W x H pixels).
QImage regiebuchSeite(const RegiebuchPdfDaten& d, int seite, const QImage& bild);

// A word of a script page and its box, in fractions of the page (0 … 1 from the top left).
struct SkriptWort {
    QString text;
    QRectF kasten;
};
// The words of the `anzahl` pages from page `erste` (from 0) of the PDF at `pfad`, one
// list per page, read by poppler's pdftotext in one run (its own process, bounded in time
// and in what it may print, both by the number of pages); every list empty when the tool
// is missing or fails, a page's list empty when it has no text.
QList<QList<SkriptWort>> skriptWoerter(const QString& pfad, int erste, int anzahl);
// The words of page `seite` alone.
QList<SkriptWort> skriptWoerter(const QString& pfad, int seite);

struct RegiebuchPdfErgebnis {
    int seiten = 0;           // pages in the document
    QList<int> ausgelassen;   // pages without a page picture
    std::optional<QString> fehler;
};
// Composes pages 0..seitenZahl-1 (`seiteSicher` gives a page's PNG, empty when there is
// none), writes the document to `ziel` (replacing a file there) and reports
// `fortschritt(page number from 1, seitenZahl)` before each page.
RegiebuchPdfErgebnis regiebuchPdfSchreiben(const RegiebuchPdfDaten& d, int seitenZahl,
                                           const std::function<QByteArray(int)>& seiteSicher, const QString& ziel,
                                           const std::function<void(int, int)>& fortschritt = {});

}  // namespace kulisso
