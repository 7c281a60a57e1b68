#pragma once
// A small preview of a file a module points at (the first page of a PDF, or the
// picture itself), the text tests that decide what a path is, and the PDF page
// pictures that previews and the whiteboard ask for.
//
// PDF pages are rendered one at a time, in the order asked, on one worker thread of
// the process: no PDF is opened on the GUI thread; pictures are decoded on the picture
// pool (`bildReihe`). Only regular files are opened, never waiting on the open, and
// none past its bound (`kPdfVorschauHoechstBytes`, `kBildHoechstBytes`). Every result (also "nothing") is
// remembered for the life of the process under the path, its modification time and
// size, the page and the width, so callers asking for the same page share one render.

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kulisso {

// A PDF larger than this gets no page picture: a preview never holds more of a file.
inline constexpr qint64 kPdfVorschauHoechstBytes = 256LL * 1024 * 1024;

// One rendered page: PNG bytes on white, the document's page count, width / height.
struct PdfSeitenBild {
    QByteArray bild;
    int seiten = 0;
    double verhaeltnis = 0;
};

namespace DateiVorschauText {
// Not blank, no URL scheme ("x://") and not beginning with "www.".
bool _istDatei(const QString& text);
// The lower-case part after the last "." of the last path segment; empty without one.
QString _endung(const QString& text);
// A file path with a picture extension (png, jpg, jpeg, gif, webp, bmp) or "pdf".
bool moeglich(const QString& text);
bool istPdf(const QString& text);
}  // namespace DateiVorschauText

// Page 1, 240 pixels wide; nothing for a missing, unreadable or broken file.
QFuture<std::optional<QByteArray>> ersteSeiteAlsBild(const QString& pfad);
// Any page (below 1 gives page 1, beyond the end the last), `breitePx` wide.
QFuture<std::optional<PdfSeitenBild>> pdfSeiteAlsBild(const QString& pfad, int seite, int breitePx = 900);
// How many renders the queue has run (for tests that check sharing).
int pdfRenderZaehler();

// The preview box: placeholder icon until the picture is there, content cropped to the
// box, corners rounded, a tap runs `beimTippen` when one is given.
class DateiVorschau : public QWidget {
    Q_OBJECT
public:
    DateiVorschau(const QString& pfad, QSizeF groesse, std::function<void()> beimTippen = {}, QWidget* parent = nullptr);
    void setPfad(const QString& pfad);
    const QString& pfad() const { return m_pfad; }
    // Whether a picture (not the placeholder) is shown.
    bool hatBild() const { return !m_bild.isNull(); }
    // Whether the load of the current path has ended, with a picture or without.
    bool geladen() const { return m_geladen; }

signals:
    void bildDa();
    // The load of the current path ended (after `bildDa` when there is a picture).
    void fertig();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void laden();
    QString m_pfad;
    QImage m_bild;
    std::function<void()> m_tippen;
    quint64 m_auftrag = 0;
    bool m_geladen = false;
};

}  // namespace kulisso
