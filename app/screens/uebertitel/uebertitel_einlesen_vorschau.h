#pragma once
// The page preview of the surtitle import's PDF panel: the document opened from bytes
// with Qt Pdf and one page at a time rendered 1000 pixels wide on white, both on one
// worker thread of their own; and the widget that shows the page with its paging buttons.
//
// The worker thread is shared by all previews and runs one task at a time, so a document
// is never opened, rendered and closed at once. A document lives as long as someone holds
// it; the last holder's release closes it on the worker.

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTimer;

namespace kulisso {

struct _PdfVorschauDokument;

struct _VorschauOffen {
    std::shared_ptr<_PdfVorschauDokument> dokument;
    int seiten = 0;
};

struct _VorschauSeite {
    QImage bild;         // opaque, white behind the page
    double format = 0;   // width divided by height
};

// Opens the bytes as a PDF document. The future fails with std::runtime_error when they
// are no PDF that can be opened.
QFuture<_VorschauOffen> _vorschauDokumentOeffnen(const QByteArray& bytes);
// Renders page `seite` (counted from 1) `breite` pixels wide. Fails with
// std::runtime_error for a page outside the document or an empty image.
QFuture<_VorschauSeite> _vorschauSeiteZeichnen(std::shared_ptr<_PdfVorschauDokument> dokument, int seite,
                                               int breite = 1000);
// Lets go of the document; it is closed on the worker once no task holds it any more.
void _vorschauDokumentSchliessen(std::shared_ptr<_PdfVorschauDokument>& dokument);

// The previewed page centred at its ratio on a paper-coloured card, a spinner while
// there is no image, and "‹", "n / N", "›" at the lower right for more than one page.
class _EinleseVorschau : public QWidget {
    Q_OBJECT
public:
    explicit _EinleseVorschau(std::function<void(int)> blaettern, QWidget* parent = nullptr);

    void setze(const std::optional<QImage>& bild, double format, int seite, int seiten);
    // Where the page is drawn.
    QRect seitenRahmen() const;
    bool dreht() const;

    QPushButton* zurueckKnopf() const { return m_zurueck; }
    QPushButton* seitenKnopf() const { return m_seite; }
    QPushButton* weiterKnopf() const { return m_weiter; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void knoepfeSetzen();

    std::function<void(int)> m_blaettern;
    std::optional<QImage> m_bild;
    double m_format = 0.72;
    int m_seitenNr = 1;
    int m_seiten = 0;
    int m_winkel = 0;
    QTimer* m_dreher = nullptr;
    QPushButton* m_zurueck = nullptr;
    QPushButton* m_seite = nullptr;
    QPushButton* m_weiter = nullptr;
};

}  // namespace kulisso
