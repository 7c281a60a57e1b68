#pragma once
// The application's side of the host's PDF text service on "kulisso/pdftext".
//
// The application reads no PDF text itself: it sends the whole file with a page range,
// passes on the progress that the host reports page by page, can cancel a reading by
// its id, and turns the host's answer into import pages with their line boxes. A
// cancelled reading answers like a finished one, with the pages read until then.
// Everything runs on the user interface's event loop; the host does the reading.

#include "utils/uebertitel/einlesen_typen.h"
#include "utils/host/kanal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kulisso {

// The bounds of one reading, checked by the host before and while it reads: far above
// any libretto (a long one has a few hundred pages), far below what a crafted file can
// make a reader hold (a few kilobytes of compressed page content can unfold into
// millions of characters). The characters and lines kept are bounded as for documents
// (kDokumentZeichenHoechstens, kDokumentZeilenHoechstens); beyond any bound the reading
// fails with the code kPdfZuGross and keeps nothing.
inline constexpr qint64 kPdfDateiGrenze = 512ll * 1024 * 1024;
inline constexpr qint64 kPdfSeitenHoechstens = 2000;
// Lines on one page (a page of 6-point text has some 130): a page past it is refused
// before its lines are measured one by one.
inline constexpr qint64 kPdfZeilenJeSeite = 2000;
inline constexpr char kPdfZuGross[] = "zu-gross";

// The answer to one reading.
struct PdfLesung {
    QList<EinleseSeite> seiten;  // in page order
    int anzahl = 0;              // the document's page count as the host reports it

    int erkannte() const;  // pages whose text came from text recognition
    bool ohneText() const;  // every page's text blank, also for no pages
};

// Why a reading failed: the platform has no PDF text service, or the host reported an
// error ("keine-daten", "keine-pdf", "gesperrt", …), passed on unchanged.
struct PdfTextFehler {
    bool nichtVerfuegbar = false;
    QString code;
    QString nachricht;
    QVariant details;
};

// Exactly one of the two is set.
struct PdfLesungAntwort {
    std::optional<PdfLesung> lesung;
    std::optional<PdfTextFehler> fehler;
};

// The host's answer to "lesen" as a reading (nothing counts as an empty map); malformed
// parts are skipped piece by piece, an answer without an integer "anzahl" counts its pages.
PdfLesung pdfLesungAusAntwort(const QVariant& antwort);

// The text of read pages for the import: per page "‹ Seite n ›" (English "‹ Page n ›"),
// a line break and the page's text trimmed; the pages joined with a blank line.
QString textAusSeiten(const QList<EinleseSeite>& seiten);
// The progress line while a reading runs: "Liest Seite 3 von 12" / "Reading page 3 of 12".
QString pdfFortschrittText(int seite, int bis);

class PdfTextLeser : public QObject {
    Q_OBJECT
public:
    using Fortschritt = std::function<void(int seite, int bis)>;
    using IdRueckruf = std::function<void(const QString& id)>;
    using Fertig = std::function<void(const PdfLesungAntwort& antwort)>;

    // The one client of the run, made on first use; without a channel (see `einrichten`)
    // every reading fails as not available.
    static PdfTextLeser& instanz();

    // A client of its own on `kanal`; installs its handler for the host's calls there.
    explicit PdfTextLeser(Kanal kanal = {}, QObject* parent = nullptr);
    ~PdfTextLeser() override;

    // Binds the client to the application's end of "kulisso/pdftext"; called at start.
    void einrichten(Kanal kanal);

    // Reads pages `von` to `bis` (to the end when none). `id` gets the reading's id at
    // once, before anything is sent; `fortschritt` the page just read and the last page;
    // `fertig` the pages or the failure, on the event loop, unless `kontext` was given
    // and is gone by then. `schriften` asks for the size and slant of every own line.
    void lesen(const QByteArray& daten, int von, std::optional<int> bis, Fortschritt fortschritt,
               IdRueckruf id, bool schriften, QObject* kontext, Fertig fertig);

    // Asks the host to stop the reading `id` before its next page; its `lesen` then
    // answers with the pages read so far. A missing service is ignored; `fertig` (may be
    // empty) learns of any other failure.
    void abbrechen(const QString& id, std::function<void(std::optional<PdfTextFehler>)> fertig = {});

    // Readings whose progress is still being passed on.
    int laufende() const { return fortschritte_.size(); }

private:
    void vonNativ(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis);

    Kanal kanal_;
    QHash<QString, Fortschritt> fortschritte_;
    qint64 zaehler_ = 0;
};

}  // namespace kulisso
