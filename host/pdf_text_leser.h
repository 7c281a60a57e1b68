#pragma once
// The host's PDF text service behind the channel "kulisso/pdftext".
//
// The application sends a whole PDF as bytes with "lesen" and gets every page's text and
// text lines in one reply, with a "fortschritt" message after each page; "abbrechen"
// stops a reading by its id before its next page. Readings run one after the other on a
// worker thread of the service (a serial queue), so the main thread never waits for a
// parse or a recognition; every message back is posted to the main thread in the order
// in which it arose. Pages with (almost) no text of their own are read by Tesseract from
// a picture of the page. A reading past the bounds of services/uebertitel/pdf_text.h
// (file size, pages, characters and lines kept) fails with "zu-gross" and keeps nothing.
//
// The application's client bears the same name and lives in the same process, hence the
// namespace of its own.

#include "utils/host/kanal.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class QPdfDocument;

namespace kulisso::host {

// One recognised or own line, positions as fractions of the page from its left and top.
struct PdfZeile {
    QString t;
    double x = 0, y = 0, b = 0, h = 0;
    double pt = 0;
    bool k = false;
    double c = 1;
    QVariantMap alsMap() const;
};

// A recognised item before ordering: its box normalised to the picture with the origin
// at the bottom left (as recognisers report it), its text and confidence.
struct ErkanntesStueck {
    double links = 0, unten = 0, breite = 0, hoehe = 0;
    QString text;
    double konfidenz = 0;
};

// The page text in reading order: top row first, items within 0.6 × the smaller height
// of a row's first item joined left to right with one blank, rows joined by "\n".
QString leseReihenfolge(const QList<ErkanntesStueck>& stuecke);
// The lines of the recognition's order as line maps.
QList<PdfZeile> erkannteZeilen(const QList<ErkanntesStueck>& stuecke);

// Tesseract's language names for the reading's language tags, those installed, in the
// tags' order; "deu+eng" when none of them is installed.
QString tesseractSprachen(const QStringList& sprachen);

class PdfTextLeser : public QObject {
    Q_OBJECT
public:
    // The one instance of the run, made on first use and kept until the process ends.
    static PdfTextLeser& shared();

    explicit PdfTextLeser(QObject* parent = nullptr);
    ~PdfTextLeser() override;

    // Binds "kulisso/pdftext" on the host's end; called once at start-up.
    void einrichten(Bote& bote);
    // Quitting: the running reading stops inside its current page (the recognition is
    // cancelled), the readings not begun are dropped, the worker is waited for.
    void anhalten();

    // Text recognition of one page; nothing when the page cannot be rendered at a usable
    // size (2.5 × its size in points, each side below 12000) or recognition fails.
    // `erkenner` is the reading's recogniser, made on first use; the recognition gives up
    // as soon as `abbruch` is set.
    struct Erkennung {
        QString text;
        QList<PdfZeile> zeilen;
    };
    struct Erkenner;
    static std::optional<Erkennung> erkenne(QPdfDocument& dokument, int seite,
                                            const QStringList& sprachen,
                                            std::shared_ptr<Erkenner>& erkenner,
                                            const std::atomic_bool* abbruch = nullptr);
    // The page's own lines with their bounds; with `schriftPdf` (a path of the PDF on
    // disk) also the size and slant of each line's first character.
    static QList<PdfZeile> lage(QPdfDocument& dokument, int seite, const QString& schriftPdf);

private:
    struct Lesung {
        QByteArray daten;
        QString id;
        bool erkennen = true;
        qlonglong von = 1;
        std::optional<qlonglong> bis;
        QStringList sprachen;
        bool schriften = false;
    };

    void behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis);
    void lies(const Lesung& lesung, const KanalErgebnis& ergebnis);
    bool istAbgebrochen(const QString& id);
    void posten(std::function<void()> arbeit);

    Kanal kanal_;
    QThreadPool warteschlange_;  // one thread: the serial queue
    std::mutex sperre_;          // guards abgebrochen_ only
    QSet<QString> abgebrochen_;
    std::atomic_bool endet_{false};
};

}  // namespace kulisso::host
