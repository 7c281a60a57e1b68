#pragma once
// Seitenbilder: the one page-image service of the process. It turns the pages of a
// script PDF into PNG pictures at twice their size, keeps them in memory and in a
// cache folder on disk, renders the pages of an open document in the background in an
// order centred on the page being read, and tells listeners when a page is ready.
//
// Threading: the entries live on the thread that made the service (the GUI thread)
// and every call and answer happens there. Opening, measuring and rendering documents,
// encoding and reading or writing cache files run on two raster threads of the
// service, each with its own open documents: one at normal priority for what a caller
// waits for (sizes, the pictures at hand, asked-for pages, the page being read while
// it is missing), one lowered for drawing ahead, which starts only while nothing is
// waited for. Each does one page at a time per document; results come back by queued
// call. A lowered worker of its own compresses for the cache the pages answered
// uncompressed. No call waits for a disk or a document.
//
// Cache layout under the root: one folder per file version, "<base name>_<length>",
// each with "seite_0000.png", ... and "masse.json" ({"version":1,"masse":[...]}); each
// file is written under its name with ".teil" appended and then moved into place.
// Memory: pictures are kept as PNG bytes; opening another PDF's sizes drops those of
// the others that are idle, and beyond a byte budget the pages farthest from the page
// being read are dropped again (they stay on disk and are read back when asked for).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class QThreadPool;

namespace kulisso {

// A page picture is ready: the PDF path, the 0-based page and the PNG bytes.
struct SeiteFertig {
    QString pfad;
    int seite = 0;
    QByteArray bytes;
};

class SeitenRaster;
struct DringendStand;

// The error text of `Seitenbilder::masse` for a PDF locked by a password.
inline constexpr const char* kPdfKennwortFehler = "password required";

class Seitenbilder : public QObject {
    Q_OBJECT
public:
    // The page ratios, or the error text when they could neither be read nor measured.
    using MasseAntwort = std::function<void(const QList<double>& masse, const QString& fehler)>;
    // One entry per page; an empty array for a page not at hand.
    using VorhandeneAntwort = std::function<void(const QList<QByteArray>& bilder)>;
    // The PNG bytes, empty when the page cannot be rendered.
    using SeiteAntwort = std::function<void(const QByteArray& png)>;

    struct Einstellungen {
        int schliessenNachMs = 30'000;             // an idle document is closed after this
        qint64 speicherGrenze = 256LL * 1024 * 1024;  // PNG bytes held in memory, all documents
    };

    // `wurzel`: the cache root (the folder "seitenbilder"); made when first written.
    explicit Seitenbilder(QString wurzel, Einstellungen einstellungen, QObject* parent = nullptr);
    explicit Seitenbilder(QString wurzel, QObject* parent = nullptr) : Seitenbilder(std::move(wurzel), Einstellungen{}, parent) {}
    ~Seitenbilder() override;

    // Stops the raster threads and waits for them: the page being drawn ends, whatever is
    // queued is dropped (a page answered is still compressed into the cache), later
    // requests get no answer. Quitting calls it.
    void anhalten();

    // The one service of the process, made at first use under the root last given to
    // `setzeStandardWurzel` (the state's support folder sets it at start).
    static Seitenbilder& instanz();
    static void setzeStandardWurzel(const QString& supportOrdner);

    // The page ratios (width / height) of a PDF: from memory, else "masse.json", else
    // measured and written there. Drops the memory pictures of every other idle PDF.
    // `seite` is the page to be shown first: of a long document not measured before,
    // only the pages around it are measured before the answer, the others read as the
    // nearest of those until all are measured behind it; `masseGemessen` tells when
    // that changes a ratio.
    void masse(const QString& pfad, MasseAntwort antwort, int seite = 0);
    // The pictures of pages 0..anzahl-1 at hand in memory, and of the pages around
    // `seite` (the page to be shown) in the cache, read once; the other cached pages come
    // by `fertig` as drawing ahead reaches them, read, not rendered.
    void vorhandene(const QString& pfad, int anzahl, VorhandeneAntwort antwort, int seite = 0);
    // Starts rendering every page outward from the page being read.
    void nachzeichnen(const QString& pfad, int seite, int anzahl);
    // The picture of one page; asked-for pages come before the background order.
    void seite(const QString& pfad, int seite, SeiteAntwort antwort);
    // The page being read: the centre of the background order.
    void aufgeschlagen(const QString& pfad, int seite);

    // The sizes held for a PDF now: those of the last answer of `masse`, or all of them
    // once measured; empty when there are none.
    QList<double> masseJetzt(const QString& pfad) const;

    // The cache folder of a file version (the name the service gives it).
    QString ordnerFuer(const QString& pfad) const;
    static QString ordnerName(const QString& pfad, qint64 laenge);

    // Counters for tests and measurements: documents opened, pages rendered.
    int oeffnungen() const;
    int renderungen() const;
    // Whether the PDF at `pfad` is open on the raster thread now.
    bool istOffen(const QString& pfad) const;
    // PNG bytes held in memory, all documents.
    qint64 speicherBelegt() const { return m_belegt; }
    // Whether a page of a PDF is held in memory.
    bool imSpeicher(const QString& pfad, int seite) const;

signals:
    void fertig(const kulisso::SeiteFertig& seite);
    // A page that was handed out uncompressed (to someone who waited for it) is now kept
    // compressed: the same picture in about a tenth of the bytes. Who keeps the page's
    // bytes swaps them; nothing needs drawing again.
    void verkleinert(const kulisso::SeiteFertig& seite);
    // Every page of a PDF measured, and some ratio differs from the answer of `masse`.
    void masseGemessen(const QString& pfad, const QList<double>& masse);

private:
    struct Pdf;
    Pdf& eintrag(const QString& pfad);
    void arbeite(const QString& pfad);
    void schritt(const QString& pfad);
    std::optional<int> dringende(Pdf& e);
    std::optional<int> voraus(Pdf& e);
    void starten(const std::shared_ptr<Pdf>& e, const QString& pfad, int seite, bool dringend);
    void ablegen(Pdf& e, const QString& pfad, int seite, const QByteArray& png);
    void freigeben(Pdf& e);
    void grenzeHalten(const QString& bevorzugt);

    QString m_wurzel;
    Einstellungen m_einstellungen;
    QHash<QString, std::shared_ptr<Pdf>> m_pdfs;
    qint64 m_belegt = 0;
    QThread* m_vorn = nullptr;    // normal priority: what a caller waits for
    QThread* m_hinten = nullptr;  // lowered: pages drawn ahead
    SeitenRaster* m_rasterVorn = nullptr;    // lives on m_vorn
    SeitenRaster* m_rasterHinten = nullptr;  // lives on m_hinten
    std::unique_ptr<QThreadPool> m_packen;   // one lowered thread: compressing answered pages
    std::shared_ptr<std::atomic_bool> m_lebt;
    std::shared_ptr<std::atomic_int> m_oeffnungen = std::make_shared<std::atomic_int>(0);
    std::shared_ptr<std::atomic_int> m_renderungen = std::make_shared<std::atomic_int>(0);
    std::shared_ptr<DringendStand> m_dringend;  // jobs for m_vorn in flight
};

}  // namespace kulisso

Q_DECLARE_METATYPE(kulisso::SeiteFertig)
