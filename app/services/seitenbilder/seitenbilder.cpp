#include "services/seitenbilder/seitenbilder.h"

#include "models/json_lesen.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/host/abschluss.h"
#include "utils/host/hintergrund.h"
#include "utils/regiebuch/seiten_zeichnen.h"
#include "utils/regiebuch/seitenbild.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// A page is rendered at twice its size, within the bounds of `pdfSeitenPixel`.
// A ratio that cannot be measured reads as a portrait A-series page.
constexpr double kErsatzVerhaeltnis = 0.707;
// A document of up to this many pages is measured whole before the sizes are answered;
// of a longer one only the pages around the one to be shown.
constexpr int kGanzMessenBis = 64;
// "Around the page to be shown": this many pages either side, measured (see above) or
// read from the cache before the first answer.
constexpr int kUmfeld = 2;

QString seitenDatei(const QString& ordner, int seite) {
    return ordner + QStringLiteral("/seite_") + QStringLiteral("%1").arg(seite, 4, 10, QLatin1Char('0')) +
           QStringLiteral(".png");
}

// The bytes go to the name followed by ".teil", reach the disk, then move into place.
bool legeAb(const QString& ziel, const QByteArray& bytes) {
    const QString teil = ziel + QStringLiteral(".teil");
    {
        QFile f(teil);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            f.close();
            QFile::remove(teil);
            return false;
        }
        f.close();
    }
    QFile::remove(ziel);
    if (!QFile::rename(teil, ziel)) {
        QFile::remove(teil);
        return false;
    }
    return true;
}

QByteArray vonPlatte(const QString& datei) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A compressed page picture written to the cache; the same bytes.
QByteArray inDenCache(const QString& ordner, int seite, QByteArray png) {
    if (!png.isEmpty() && QDir().mkpath(ordner)) legeAb(seitenDatei(ordner, seite), png);
    return png;
}

double sicheresVerhaeltnis(double w, double h) {
    const double r = w / h;
    if (!std::isfinite(r) || r <= 0 || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
        return kErsatzVerhaeltnis;
    return r;
}

std::optional<QList<double>> masseAusDatei(const QString& datei) {
    const QByteArray text = vonPlatte(datei);
    if (text.isEmpty()) return std::nullopt;
    try {
        const Json j = Json::parse(text.constData(), text.constData() + text.size());
        const auto it = j.find("masse");
        if (it == j.end() || !it->is_array() || it->empty()) return std::nullopt;
        QList<double> out;
        for (const Json& v : *it) {
            if (!v.is_number()) return std::nullopt;
            out.append(sicheresVerhaeltnis(v.get<double>(), 1.0));
        }
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The jobs for the normal-priority thread in flight, and when the last one ended.
struct DringendStand {
    std::atomic_int laufend{0};
    std::atomic<qint64> endeMs{0};
};

namespace {

// Held by every job for the normal-priority thread from its posting to its end. The
// PDF library takes one lock for every document of the process (opening one holds it
// for a while), and a thread that keeps taking it again can hold off another for long;
// so the lowered thread waits between steps while any such job is held.
struct Dringend {
    explicit Dringend(std::shared_ptr<DringendStand> s) : stand(std::move(s)) { ++stand->laufend; }
    ~Dringend() {
        stand->endeMs = QDateTime::currentMSecsSinceEpoch();
        --stand->laufend;
    }
    Dringend(const Dringend&) = delete;
    Dringend& operator=(const Dringend&) = delete;
    std::shared_ptr<DringendStand> stand;
};

// Opening a script is a few such jobs one after the other (the sizes, the pictures at
// hand, the page shown), each asked for when the one before has answered: the lowered
// thread also waits this long after the last one ended.
constexpr qint64 kDringendNachlaufMs = 20;

}  // namespace

// The documents and the disk work of the service; lives on the raster thread and is
// only called there (by queued calls of the service).
class SeitenRaster : public QObject {
public:
    // `weichenVor`: the count of jobs to give way to (see Dringend), none for the
    // normal-priority thread.
    SeitenRaster(int schliessenNachMs, std::shared_ptr<std::atomic_bool> lebt,
                 std::shared_ptr<std::atomic_int> oeffnungen, std::shared_ptr<std::atomic_int> renderungen,
                 std::shared_ptr<DringendStand> weichenVor)
        : m_schliessenNachMs(schliessenNachMs), m_lebt(std::move(lebt)), m_oeffnungen(std::move(oeffnungen)),
          m_renderungen(std::move(renderungen)), m_weichenVor(std::move(weichenVor)) {}

    struct Ergebnis {
        QByteArray png;
        bool vonPlatte = false;
        bool nochAblegen = false;  // `png` uncompressed: to compress and cache once the answer is on its way
    };

    // The page's cached file, else the page rendered, encoded and cached. `eilig`:
    // someone waits for it; its rows are answered uncompressed, and compressing them
    // for the cache is left to the service's packing worker, after the answer. The
    // rendered picture itself is let go at once: the rows are all that is kept of it.
    Ergebnis seiteLaden(const QString& pfad, const QString& ordner, int seite, bool eilig) {
        // Stopping: what is still queued is dropped.
        if (!*m_lebt) return {};
        const QString datei = seitenDatei(ordner, seite);
        if (QByteArray b = vonPlatte(datei); !b.isEmpty()) return {b, true, {}};
        const QImage roh = zeichnen(pfad, seite);
        if (roh.isNull()) return {};
        if (eilig) return {seitenPng(roh, true), false, true};
        return {inDenCache(ordner, seite, seitenPng(roh)), false, false};
    }

    // The cached files of the listed pages that exist and are not empty.
    QHash<int, QByteArray> ausPlatte(const QString& ordner, const QList<int>& seiten) {
        QHash<int, QByteArray> out;
        if (!*m_lebt) return out;
        // One listing of the folder rather than an attempt per page: of a document
        // opened before, most pages are usually not there yet.
        QSet<QString> da;
        for (const QString& name : QDir(ordner).entryList({QStringLiteral("seite_*.png")}, QDir::Files)) da.insert(name);
        for (int s : seiten) {
            const QString datei = seitenDatei(ordner, s);
            if (!da.contains(datei.mid(ordner.size() + 1))) continue;
            if (QByteArray b = vonPlatte(datei); !b.isEmpty()) out.insert(s, b);
        }
        return out;
    }

    struct Masse {
        QList<double> masse;
        QString fehler;
        bool ganz = true;  // every page measured (or read), not only those around one
    };

    // "masse.json" when readable, else measured and written there; the error text when
    // neither works. With `umSeite` (a long document not measured before) only the
    // pages around it are measured and the others take the ratio of the nearest of
    // them; nothing is written then.
    Masse masse(const QString& pfad, const QString& ordner, std::optional<int> umSeite) {
        if (!*m_lebt) return {{}, QStringLiteral("stopped")};
        const QString datei = ordner + QStringLiteral("/masse.json");
        if (auto m = masseAusDatei(datei)) return {*m, {}};
        QString fehler;
        bool ganz = true;
        QList<double> m = messen(pfad, fehler, umSeite, ganz);
        if (!fehler.isEmpty()) return {{}, fehler};
        if (!ganz) return {m, {}, false};
        Json j = Json::object();
        j["version"] = 1;
        Json liste = Json::array();
        for (double v : m) liste.push_back(v);
        j["masse"] = std::move(liste);
        const std::string text = j.dump();
        if (QDir().mkpath(ordner)) legeAb(datei, QByteArray::fromStdString(text));
        return {m, {}};
    }

    bool offen(const QString& pfad) const { return m_dokumente.contains(pfad); }

    void allesSchliessen() {
        for (Dokument& d : m_dokumente) delete d.timer;
        m_dokumente.clear();
    }

private:
    struct Dokument {
        std::shared_ptr<QPdfDocument> doc;
        QTimer* timer = nullptr;
        qint64 laenge = -1;
    };

    QPdfDocument* dokument(const QString& pfad, QString& fehler) {
        const QFileInfo info(pfad);
        const qint64 laenge = info.exists() ? info.size() : -1;
        auto it = m_dokumente.find(pfad);
        if (it != m_dokumente.end() && it->laenge == laenge) {
            it->timer->stop();
            return it->doc.get();
        }
        // A file replaced under the same path is a new document.
        if (it != m_dokumente.end()) {
            delete it->timer;
            m_dokumente.erase(it);
        }
        auto doc = std::make_shared<QPdfDocument>();
        weichen();
        const QPdfDocument::Error e = doc->load(pfad);
        m_oeffnungen->fetch_add(1);
        if (e != QPdfDocument::Error::None || doc->status() != QPdfDocument::Status::Ready) {
            fehler = ladeFehler(e);
            return nullptr;
        }
        Dokument d{doc, new QTimer(), laenge};
        d.timer->setSingleShot(true);
        QObject::connect(d.timer, &QTimer::timeout, this, [this, pfad] {
            auto jt = m_dokumente.find(pfad);
            if (jt == m_dokumente.end()) return;
            jt->timer->deleteLater();
            m_dokumente.erase(jt);
        });
        m_dokumente.insert(pfad, d);
        return doc.get();
    }

    void spaeterSchliessen(const QString& pfad) {
        auto it = m_dokumente.find(pfad);
        if (it != m_dokumente.end()) it->timer->start(m_schliessenNachMs);
    }

    static QString ladeFehler(QPdfDocument::Error e) {
        switch (e) {
        case QPdfDocument::Error::FileNotFound: return QStringLiteral("file not found");
        case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("invalid file format");
        case QPdfDocument::Error::IncorrectPassword: return QString::fromLatin1(kPdfKennwortFehler);
        case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("unsupported security scheme");
        case QPdfDocument::Error::DataNotYetAvailable: return QStringLiteral("data not available");
        default: return QStringLiteral("cannot open the document");
        }
    }

    QList<double> messen(const QString& pfad, QString& fehler, std::optional<int> umSeite, bool& ganz) {
        QPdfDocument* doc = dokument(pfad, fehler);
        if (!doc) return {};
        const auto verhaeltnis = [doc](int i) {
            const QSizeF g = doc->pagePointSize(i);
            return sicheresVerhaeltnis(g.width(), g.height());
        };
        QList<double> out;
        const int n = doc->pageCount();
        ganz = !umSeite || n <= kGanzMessenBis;
        if (ganz) {
            out.reserve(n);
            for (int i = 0; i < n; ++i) {
                weichen();
                out.append(verhaeltnis(i));
            }
        } else {
            // Each page outside the measured ones reads as the nearest measured one.
            const int mitte = std::clamp(*umSeite, 0, n - 1);
            const int von = std::max(0, mitte - kUmfeld), bis = std::min(n - 1, mitte + kUmfeld);
            QList<double> gemessen;
            for (int i = von; i <= bis; ++i) gemessen.append(verhaeltnis(i));
            out.reserve(n);
            for (int i = 0; i < n; ++i) out.append(gemessen[std::clamp(i, von, bis) - von]);
        }
        spaeterSchliessen(pfad);
        if (n == 0) fehler = QStringLiteral("the document has no pages");
        return out;
    }

    QImage zeichnen(const QString& pfad, int seite) {
        QString fehler;
        QPdfDocument* doc = dokument(pfad, fehler);
        if (!doc) return {};
        QImage out;
        if (seite >= 0 && seite < doc->pageCount()) {
            const QSizeF punkte = doc->pagePointSize(seite);
            if (const std::optional<QSize> groesse = pdfSeitenPixel(punkte)) {
                weichen();
                out = doc->render(seite, *groesse);
                m_renderungen->fetch_add(1);
            } else if (punkte.width() > 0 && punkte.height() > 0) {
                // Too narrow or too long to be a picture: a placeholder that says so.
                out = pdfSeitePlatzhalter(punkte, QSize(800, 400));
            }
        }
        spaeterSchliessen(pfad);
        return out;
    }

    void weichen() const {
        if (!m_weichenVor) return;
        // Before each piece of work: whether to give way may have changed (see hintergrund.h).
        alsHintergrundThread();
        while (*m_lebt && (m_weichenVor->laufend > 0 ||
                           QDateTime::currentMSecsSinceEpoch() - m_weichenVor->endeMs < kDringendNachlaufMs))
            QThread::msleep(1);
    }

    int m_schliessenNachMs;
    std::shared_ptr<std::atomic_bool> m_lebt;
    std::shared_ptr<std::atomic_int> m_oeffnungen, m_renderungen;
    std::shared_ptr<DringendStand> m_weichenVor;
    QHash<QString, Dokument> m_dokumente;
};

// One PDF file version.
struct Seitenbilder::Pdf {
    QString ordner;
    qint64 laenge = 0;
    std::optional<QList<double>> masse;
    QList<Seitenbilder::MasseAntwort> masseWartende;
    bool masseLaeuft = false;
    enum class Platte { nie, laeuft, fertig } ausPlatte = Platte::nie;
    QList<std::function<void()>> platteWartende;
    QHash<int, QByteArray> bilder;
    QHash<int, QList<Seitenbilder::SeiteAntwort>> wartend;
    QList<int> warteschlange;
    QSet<int> fehlgeschlagen;
    QSet<int> ausgelagert;  // dropped from memory for the budget, still on disk
    bool vorab = false;
    int seitenZahl = 0;
    int aktuell = 0;
    // The page in work on each raster thread, -1 for none.
    int vornSeite = -1;
    int hintenSeite = -1;
    bool arbeitet() const { return vornSeite >= 0 || hintenSeite >= 0; }
};

namespace {
QString& standardWurzel() {
    static QString w;
    return w;
}
QPointer<Seitenbilder>& dieInstanz() {
    static QPointer<Seitenbilder> s;
    return s;
}
}  // namespace

Seitenbilder::Seitenbilder(QString wurzel, Einstellungen einstellungen, QObject* parent)
    : QObject(parent), m_wurzel(std::move(wurzel)), m_einstellungen(einstellungen),
      m_packen(std::make_unique<QThreadPool>()), m_lebt(std::make_shared<std::atomic_bool>(true)),
      m_dringend(std::make_shared<DringendStand>()) {
    qRegisterMetaType<kulisso::SeiteFertig>();
    const auto starte = [this](const QString& name, QThread*& thread, SeitenRaster*& raster,
                               std::shared_ptr<DringendStand> weichenVor) {
        thread = new QThread();
        thread->setObjectName(name);
        raster = new SeitenRaster(m_einstellungen.schliessenNachMs, m_lebt, m_oeffnungen, m_renderungen, std::move(weichenVor));
        raster->moveToThread(thread);
        thread->start();
    };
    // One page at a time: what it compresses is already answered.
    m_packen->setMaxThreadCount(1);
    starte(QStringLiteral("seitenbilder"), m_vorn, m_rasterVorn, nullptr);
    starte(QStringLiteral("seitenbilder-vorab"), m_hinten, m_rasterHinten, m_dringend);
    // Drawing pages ahead gives way to the show; first in the thread's queue.
    QMetaObject::invokeMethod(m_rasterHinten, [] { alsHintergrundThread(); }, Qt::QueuedConnection);
    beimAbschluss(AbschlussStufe::seitenbilder, this, [this] { anhalten(); });
}

Seitenbilder::~Seitenbilder() { anhalten(); }

void Seitenbilder::anhalten() {
    if (!m_vorn) return;
    *m_lebt = false;
    // The documents close on the thread that opened them, as the thread's last job; the
    // jobs queued before it return at once. Nothing here waits for a raster thread to
    // answer a call: it may be inside a library that waits for Qt's pool, and only its
    // end is waited for. The packing worker is waited for after the normal-priority
    // thread, which gives it the pages it answered to compress.
    for (SeitenRaster* r : {m_rasterVorn, m_rasterHinten})
        QMetaObject::invokeMethod(r, [r] {
            r->allesSchliessen();
            QThread::currentThread()->quit();
        }, Qt::QueuedConnection);
    m_vorn->wait();
    m_packen->waitForDone();
    m_hinten->wait();
    delete std::exchange(m_rasterVorn, nullptr);
    delete std::exchange(m_rasterHinten, nullptr);
    delete std::exchange(m_vorn, nullptr);
    delete std::exchange(m_hinten, nullptr);
}

Seitenbilder& Seitenbilder::instanz() {
    QPointer<Seitenbilder>& s = dieInstanz();
    if (!s) {
        QString wurzel = standardWurzel();
        if (wurzel.isEmpty())
            wurzel = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/kulisso/seitenbilder");
        s = new Seitenbilder(wurzel, QCoreApplication::instance());
    }
    return *s;
}

void Seitenbilder::setzeStandardWurzel(const QString& supportOrdner) {
    standardWurzel() = QDir(supportOrdner).filePath(QStringLiteral("kulisso/seitenbilder"));
}

QString Seitenbilder::ordnerName(const QString& pfad, qint64 laenge) {
    QString basis = QFileInfo(pfad).completeBaseName();
    for (QChar& c : basis) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'_' || u == u'.' || u == u'-';
        if (!ok) c = u'_';
    }
    return basis + QLatin1Char('_') + QString::number(laenge);
}

QString Seitenbilder::ordnerFuer(const QString& pfad) const {
    const QFileInfo info(pfad);
    return QDir(m_wurzel).filePath(ordnerName(pfad, info.exists() ? info.size() : 0));
}

int Seitenbilder::oeffnungen() const { return m_oeffnungen->load(); }
int Seitenbilder::renderungen() const { return m_renderungen->load(); }

bool Seitenbilder::istOffen(const QString& pfad) const {
    bool ja = false;
    if (!m_vorn) return false;
    for (SeitenRaster* r : {m_rasterVorn, m_rasterHinten}) {
        bool hier = false;
        QMetaObject::invokeMethod(r, [r, pfad, &hier] { hier = r->offen(pfad); }, Qt::BlockingQueuedConnection);
        ja = ja || hier;
    }
    return ja;
}

QList<double> Seitenbilder::masseJetzt(const QString& pfad) const {
    const auto it = m_pdfs.constFind(pfad);
    return it != m_pdfs.constEnd() && (*it)->masse ? *(*it)->masse : QList<double>();
}

bool Seitenbilder::imSpeicher(const QString& pfad, int seite) const {
    const auto it = m_pdfs.constFind(pfad);
    return it != m_pdfs.constEnd() && (*it)->bilder.contains(seite);
}

Seitenbilder::Pdf& Seitenbilder::eintrag(const QString& pfad) {
    const QFileInfo info(pfad);
    const qint64 laenge = info.exists() ? info.size() : 0;
    auto it = m_pdfs.find(pfad);
    if (it != m_pdfs.end() && (*it)->laenge == laenge) return **it;
    auto e = std::make_shared<Pdf>();
    e->laenge = laenge;
    e->ordner = QDir(m_wurzel).filePath(ordnerName(pfad, laenge));
    if (it != m_pdfs.end()) freigeben(**it);
    m_pdfs.insert(pfad, e);
    return *e;
}

void Seitenbilder::freigeben(Pdf& e) {
    for (const QByteArray& b : std::as_const(e.bilder)) m_belegt -= b.size();
    e.bilder.clear();
}

void Seitenbilder::masse(const QString& pfad, MasseAntwort antwort, int seite) {
    Pdf& e = eintrag(pfad);
    for (auto it = m_pdfs.begin(); it != m_pdfs.end(); ++it)
        if (it.key() != pfad && !(*it)->arbeitet() && !(*it)->bilder.isEmpty()) freigeben(**it);
    if (e.masse) {
        const QList<double> m = *e.masse;
        QMetaObject::invokeMethod(this, [antwort, m] { antwort(m, {}); }, Qt::QueuedConnection);
        return;
    }
    e.masseWartende.append(std::move(antwort));
    if (e.masseLaeuft || !m_rasterVorn) return;
    e.masseLaeuft = true;
    const QString ordner = e.ordner;
    const std::shared_ptr<Pdf> schwach = m_pdfs.value(pfad);
    QPointer<Seitenbilder> ich(this);
    SeitenRaster* r = m_rasterVorn;
    SeitenRaster* hinten = m_rasterHinten;
    auto marke = std::make_shared<Dringend>(m_dringend);
    QMetaObject::invokeMethod(r, [r, hinten, ich, schwach, pfad, ordner, seite, marke] {
        const SeitenRaster::Masse m = r->masse(pfad, ordner, seite);
        if (!ich) return;
        QMetaObject::invokeMethod(ich.data(), [ich, hinten, schwach, pfad, ordner, m] {
            auto e = schwach;
            if (!e) return;
            e->masseLaeuft = false;
            if (m.fehler.isEmpty()) {
                e->masse = m.masse;
                e->seitenZahl = std::max<int>(e->seitenZahl, int(m.masse.size()));
            }
            const auto wartende = std::exchange(e->masseWartende, {});
            for (const MasseAntwort& a : wartende) a(m.masse, m.fehler);
            if (m.ganz || !ich->m_rasterHinten) return;
            // The other pages are measured behind the first picture, and written.
            QMetaObject::invokeMethod(hinten, [hinten, ich, schwach, pfad, ordner] {
                const SeitenRaster::Masse alle = hinten->masse(pfad, ordner, std::nullopt);
                if (!ich || !alle.fehler.isEmpty()) return;
                QMetaObject::invokeMethod(ich.data(), [ich, schwach, pfad, alle] {
                    auto e = schwach;
                    if (!e || !e->masse || e->masse->size() != alle.masse.size()) return;
                    const bool anders = *e->masse != alle.masse;
                    e->masse = alle.masse;
                    if (anders && ich->m_pdfs.value(pfad) == e) emit ich->masseGemessen(pfad, alle.masse);
                }, Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void Seitenbilder::vorhandene(const QString& pfad, int anzahl, VorhandeneAntwort antwort, int seite) {
    Pdf& e = eintrag(pfad);
    e.seitenZahl = std::max(e.seitenZahl, anzahl);
    const std::shared_ptr<Pdf> schwach = m_pdfs.value(pfad);
    auto liefern = [schwach, anzahl, antwort] {
        auto e = schwach;
        QList<QByteArray> out(anzahl);
        if (e)
            for (int i = 0; i < anzahl; ++i) out[i] = e->bilder.value(i);
        antwort(out);
    };
    if (e.ausPlatte == Pdf::Platte::fertig) {
        QMetaObject::invokeMethod(this, liefern, Qt::QueuedConnection);
        return;
    }
    e.platteWartende.append(liefern);
    if (e.ausPlatte == Pdf::Platte::laeuft || !m_rasterVorn) return;
    e.ausPlatte = Pdf::Platte::laeuft;
    // Only the pages around the one shown: a whole script's pictures would be tens of
    // megabytes to read before the first one shows.
    QList<int> fehlend;
    const int mitte = std::clamp(seite, 0, std::max(0, anzahl - 1));
    for (int i = std::max(0, mitte - kUmfeld); i < std::min(anzahl, mitte + kUmfeld + 1); ++i)
        if (!e.bilder.contains(i)) fehlend.append(i);
    const QString ordner = e.ordner;
    QPointer<Seitenbilder> ich(this);
    SeitenRaster* r = m_rasterVorn;
    auto marke = std::make_shared<Dringend>(m_dringend);
    QMetaObject::invokeMethod(r, [r, ich, schwach, ordner, fehlend, pfad, marke] {
        QHash<int, QByteArray> gelesen = r->ausPlatte(ordner, fehlend);
        if (!ich) return;
        QMetaObject::invokeMethod(ich.data(), [ich, schwach, gelesen, pfad] {
            auto e = schwach;
            if (!e) return;
            for (auto it = gelesen.cbegin(); it != gelesen.cend(); ++it)
                if (!e->bilder.contains(it.key())) {
                    e->bilder.insert(it.key(), it.value());
                    ich->m_belegt += it.value().size();
                }
            e->ausPlatte = Pdf::Platte::fertig;
            ich->grenzeHalten(pfad);
            const auto wartende = std::exchange(e->platteWartende, {});
            for (const auto& w : wartende) w();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void Seitenbilder::nachzeichnen(const QString& pfad, int seite, int anzahl) {
    Pdf& e = eintrag(pfad);
    e.seitenZahl = std::max(e.seitenZahl, anzahl);
    e.aktuell = seite;
    e.vorab = true;
    arbeite(pfad);
}

void Seitenbilder::aufgeschlagen(const QString& pfad, int seite) {
    auto it = m_pdfs.find(pfad);
    if (it != m_pdfs.end()) (*it)->aktuell = seite;
}

void Seitenbilder::seite(const QString& pfad, int seite, SeiteAntwort antwort) {
    Pdf& e = eintrag(pfad);
    if (const auto it = e.bilder.constFind(seite); it != e.bilder.constEnd()) {
        const QByteArray b = *it;
        QMetaObject::invokeMethod(this, [antwort, b] { antwort(b); }, Qt::QueuedConnection);
        return;
    }
    e.fehlgeschlagen.remove(seite);
    e.wartend[seite].append(std::move(antwort));
    if (!e.warteschlange.contains(seite)) e.warteschlange.append(seite);
    arbeite(pfad);
}

void Seitenbilder::arbeite(const QString& pfad) { schritt(pfad); }

std::optional<int> Seitenbilder::dringende(Pdf& e) {
    // Asked-for pages first; those at hand by now are answered on the way.
    for (qsizetype i = 0; i < e.warteschlange.size();) {
        const int s = e.warteschlange[i];
        const auto it = e.bilder.constFind(s);
        if (it == e.bilder.constEnd()) {
            // A page being drawn ahead answers its askers when it is done.
            if (s != e.hintenSeite) return s;
            ++i;
            continue;
        }
        const QByteArray b = *it;
        e.warteschlange.removeAt(i);
        for (const SeiteAntwort& a : e.wartend.take(s)) a(b);
    }
    // Then the page being read, which someone looks at while it is missing.
    if (!e.vorab || e.seitenZahl <= 0) return std::nullopt;
    const int s = std::clamp(e.aktuell, 0, e.seitenZahl - 1);
    if (e.bilder.contains(s) || e.fehlgeschlagen.contains(s) || e.ausgelagert.contains(s) || s == e.hintenSeite)
        return std::nullopt;
    return s;
}

std::optional<int> Seitenbilder::voraus(Pdf& e) {
    if (!e.vorab) return std::nullopt;
    QSet<int> fertig = e.fehlgeschlagen;
    for (auto it = e.bilder.cbegin(); it != e.bilder.cend(); ++it) fertig.insert(it.key());
    fertig.unite(e.ausgelagert);
    return naechsteSeite(e.aktuell, fertig, e.seitenZahl);
}

void Seitenbilder::schritt(const QString& pfad) {
    const std::shared_ptr<Pdf> e = m_pdfs.value(pfad);
    if (!e || !m_rasterVorn) return;
    // What someone waits for goes to the thread at normal priority at once, even while
    // a page is drawn ahead; drawing ahead starts only when nothing is waited for.
    if (e->vornSeite < 0)
        if (const std::optional<int> s = dringende(*e)) starten(e, pfad, *s, true);
    if (e->vornSeite < 0 && e->hintenSeite < 0)
        if (const std::optional<int> s = voraus(*e)) starten(e, pfad, *s, false);
}

void Seitenbilder::starten(const std::shared_ptr<Pdf>& e, const QString& pfad, int seite, bool dringend) {
    (dringend ? e->vornSeite : e->hintenSeite) = seite;
    const QString ordner = e->ordner;
    const std::shared_ptr<Pdf> schwach = e;
    QPointer<Seitenbilder> ich(this);
    SeitenRaster* r = dringend ? m_rasterVorn : m_rasterHinten;
    QThreadPool* packen = m_packen.get();
    auto marke = dringend ? std::make_shared<Dringend>(m_dringend) : nullptr;
    QMetaObject::invokeMethod(r, [r, packen, ich, schwach, pfad, ordner, seite, dringend, marke] {
        const SeitenRaster::Ergebnis erg = r->seiteLaden(pfad, ordner, seite, dringend);
        if (!ich) return;
        const QByteArray png = erg.png;
        QMetaObject::invokeMethod(ich.data(), [ich, schwach, pfad, seite, dringend, png] {
            auto e = schwach;
            if (!e) return;
            (dringend ? e->vornSeite : e->hintenSeite) = -1;
            if (const qsizetype k = e->warteschlange.indexOf(seite); k >= 0) e->warteschlange.removeAt(k);
            if (!png.isEmpty()) {
                ich->ablegen(*e, pfad, seite, png);
            } else {
                e->fehlgeschlagen.insert(seite);
            }
            for (const SeiteAntwort& a : e->wartend.take(seite)) a(png);
            if (ich->m_pdfs.value(pfad) == e) {
                ich->schritt(pfad);
                return;
            }
            // The file was replaced meanwhile: the pages still asked for come from the
            // new version.
            const auto wartend = std::exchange(e->wartend, {});
            e->warteschlange.clear();
            for (auto it = wartend.cbegin(); it != wartend.cend(); ++it)
                for (const SeiteAntwort& a : it.value()) ich->seite(pfad, it.key(), a);
        }, Qt::QueuedConnection);
        if (!erg.nochAblegen) return;
        // Behind the answer: the picture compressed for the cache, and the one kept in
        // memory replaced by it while it is still the uncompressed one. On a lowered
        // worker of its own: the answer sets the window and a view's decoder going, and
        // a core busy compressing at normal priority would hold them off for a slice;
        // nor does it wait behind pages drawn ahead. It runs also while stopping (see
        // `anhalten`), so a page answered is a page cached.
        packen->start([ich, schwach, pfad, ordner, seite, png] {
            alsHintergrundThread();
            const QByteArray klein = inDenCache(ordner, seite, seitenPngGepackt(png));
            if (klein.isEmpty() || !ich) return;
            QMetaObject::invokeMethod(ich.data(), [ich, schwach, pfad, seite, png, klein] {
                auto e = schwach;
                if (!e) return;
                const auto it = e->bilder.find(seite);
                if (it == e->bilder.end() || it->constData() != png.constData()) return;
                ich->m_belegt += klein.size() - it->size();
                *it = klein;
                emit ich->verkleinert(SeiteFertig{pfad, seite, klein});
            }, Qt::QueuedConnection);
        });
    }, Qt::QueuedConnection);
}

void Seitenbilder::ablegen(Pdf& e, const QString& pfad, int seite, const QByteArray& png) {
    if (const auto it = e.bilder.constFind(seite); it != e.bilder.constEnd()) m_belegt -= it->size();
    e.bilder.insert(seite, png);
    m_belegt += png.size();
    e.fehlgeschlagen.remove(seite);
    e.ausgelagert.remove(seite);
    emit fertig(SeiteFertig{pfad, seite, png});
    grenzeHalten(pfad);
}

void Seitenbilder::grenzeHalten(const QString& bevorzugt) {
    if (m_belegt <= m_einstellungen.speicherGrenze) return;
    // Other idle documents first, then the pages of this one farthest from the page read.
    for (auto it = m_pdfs.begin(); it != m_pdfs.end() && m_belegt > m_einstellungen.speicherGrenze; ++it)
        if (it.key() != bevorzugt && !(*it)->arbeitet()) freigeben(**it);
    const std::shared_ptr<Pdf> e = m_pdfs.value(bevorzugt);
    if (!e) return;
    QList<int> seiten = e->bilder.keys();
    std::sort(seiten.begin(), seiten.end(), [&](int a, int b) {
        return std::abs(a - e->aktuell) > std::abs(b - e->aktuell);
    });
    for (int s : seiten) {
        if (m_belegt <= m_einstellungen.speicherGrenze || std::abs(s - e->aktuell) <= 2) break;
        m_belegt -= e->bilder.take(s).size();
        e->ausgelagert.insert(s);
    }
}

}  // namespace kulisso
