#include "utils/dateien/bild_lesen.h"

#include "l10n/app_localizations.h"
#include "utils/host/abschluss.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <libheif/heif.h>

namespace kulisso {

namespace {

constexpr qint64 kBildHoechstByteZahl = qint64(kBildHoechstMiB) * 1024 * 1024;

// Whether a picture of w × h pixels, 4 bytes each, stays within the bound.
bool bildPasst(qint64 w, qint64 h) { return w > 0 && h > 0 && w * h * 4 <= kBildHoechstByteZahl; }

// Pictures above this many pixels are decoded one at a time, whatever thread asks (a
// HEIC always, see `heifLesen`): a full-size decode of a large HEIC takes about twice its
// picture in the decoder's planes, and a board of such photos must not hold several at once.
constexpr qint64 kGrossPixel = 16LL * 1024 * 1024;
std::mutex& grossSperre() {
    static std::mutex m;
    return m;
}
std::unique_lock<std::mutex> grossEinzeln(qint64 w, qint64 h) {
    return w * h > kGrossPixel ? std::unique_lock<std::mutex>(grossSperre()) : std::unique_lock<std::mutex>();
}

// The size to decode a picture of `voll` at for a box of `ziel`: covering it, never
// larger than the picture.
QSize abgedeckt(QSize voll, QSize ziel) {
    if (!ziel.isValid() || ziel.isEmpty() || (voll.width() <= ziel.width() && voll.height() <= ziel.height())) return voll;
    return voll.scaled(ziel, Qt::KeepAspectRatioByExpanding);
}

struct HeifFrei {
    void operator()(heif_context* c) const { heif_context_free(c); }
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
    void operator()(heif_image* b) const { heif_image_release(b); }
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
template <class T>
using HeifZeiger = std::unique_ptr<T, HeifFrei>;

// The smallest thumbnail of `haupt` that covers `ziel`; none when there is none.
HeifZeiger<heif_image_handle> heifVorschau(heif_image_handle* haupt, QSize ziel) {
    if (!ziel.isValid() || ziel.isEmpty()) return {};
    const int n = heif_image_handle_get_number_of_thumbnails(haupt);
    if (n <= 0 || n > 64) return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(n));
    heif_image_handle_get_list_of_thumbnail_IDs(haupt, ids.data(), n);
    const QSize voll(heif_image_handle_get_width(haupt), heif_image_handle_get_height(haupt));
    const QSize noetig = abgedeckt(voll, ziel);
    HeifZeiger<heif_image_handle> beste;
    for (heif_item_id id : ids) {
        heif_image_handle* t = nullptr;
        if (heif_image_handle_get_thumbnail(haupt, id, &t).code != heif_error_Ok || !t) continue;
        HeifZeiger<heif_image_handle> vorschau(t);
        const int w = heif_image_handle_get_width(t), h = heif_image_handle_get_height(t);
        if (w < noetig.width() || h < noetig.height()) continue;
        if (!beste || qint64(w) * h < qint64(heif_image_handle_get_width(beste.get())) * heif_image_handle_get_height(beste.get()))
            beste = std::move(vorschau);
    }
    return beste;
}

// HEIC through libheif: the primary image (or a thumbnail that covers `ziel`) as RGBA,
// its size checked against the bound before anything is decoded.
QImage heifLesen(const QByteArray& bytes, QSize ziel) {
    HeifZeiger<heif_context> ctx(heif_context_alloc());
    if (!ctx) return {};
    if (heif_context_read_from_memory_without_copy(ctx.get(), bytes.constData(), size_t(bytes.size()), nullptr).code !=
        heif_error_Ok)
        return {};
    heif_image_handle* h = nullptr;
    if (heif_context_get_primary_image_handle(ctx.get(), &h).code != heif_error_Ok || !h) return {};
    HeifZeiger<heif_image_handle> haupt(h);
    HeifZeiger<heif_image_handle> vorschau = heifVorschau(haupt.get(), ziel);
    heif_image_handle* quelle = vorschau ? vorschau.get() : haupt.get();
    const int erklaertB = heif_image_handle_get_width(quelle), erklaertH = heif_image_handle_get_height(quelle);
    if (!bildPasst(erklaertB, erklaertH)) return {};
    // The size a HEIC declares is not what its decoder allocates for (the coded picture
    // says that): every HEIC decode takes the one-at-a-time lock, whatever it declares.
    const std::unique_lock<std::mutex> einzeln(grossSperre());

    HeifZeiger<heif_decoding_options> optionen(heif_decoding_options_alloc());
    if (optionen) optionen->convert_hdr_to_8bit = 1;
    heif_image* b = nullptr;
    if (heif_decode_image(quelle, &b, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, optionen.get()).code !=
            heif_error_Ok ||
        !b)
        return {};
    HeifZeiger<heif_image> bild(b);
    int stride = 0;
    const uint8_t* daten = heif_image_get_plane_readonly(bild.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(bild.get(), heif_channel_interleaved);
    const int hoehe = heif_image_get_height(bild.get(), heif_channel_interleaved);
    // A picture other than the one declared is no picture of an offered format.
    if (!daten || !bildPasst(w, hoehe) || w != erklaertB || hoehe != erklaertH) return {};
    // Scaled (or copied) straight out of libheif's plane: one full-size picture at a time.
    const QImage ansicht(daten, w, hoehe, stride, QImage::Format_RGBA8888);
    const QSize groesse = abgedeckt(ansicht.size(), ziel);
    return groesse == ansicht.size() ? ansicht.copy() : ansicht.scaled(groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Qt's readers for the other offered formats, with only the format named allowed.
QImage qtLesen(const QByteArray& bytes, const QByteArray& format, QSize ziel) {
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, format);
    leser.setAutoDetectImageFormat(false);
    leser.setAllocationLimit(kBildHoechstMiB);
    leser.setAutoTransform(true);
    const QSize voll = leser.size();
    if (voll.isValid() && !bildPasst(voll.width(), voll.height())) return {};
    const auto einzeln = grossEinzeln(voll.width(), voll.height());
    if (voll.isValid()) {
        const QSize groesse = abgedeckt(voll, ziel);
        if (groesse != voll) leser.setScaledSize(groesse);
    }
    return leser.read();
}

// The descriptor of a regular file of at most `hoechstens` bytes and its size; -1 else.
// O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever; the type is
// checked on what was opened, so a file swapped for a FIFO meanwhile is refused too.
int oeffneRegulaer(const QString& pfad, qint64 hoechstens, qint64& groesse) {
    if (pfad.isEmpty()) return -1;
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > hoechstens) {
        ::close(fd);
        return -1;
    }
    groesse = st.st_size;
    return fd;
}

}  // namespace

std::unique_ptr<QFile> oeffneDateiBegrenzt(const QString& pfad, qint64 hoechstens) {
    qint64 groesse = 0;
    const int fd = oeffneRegulaer(pfad, hoechstens, groesse);
    if (fd < 0) return nullptr;
    auto datei = std::make_unique<QFile>();
    if (!datei->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return datei;
}

std::optional<QByteArray> leseDateiBegrenzt(const QString& pfad, qint64 hoechstens) {
    qint64 groesse = 0;
    const int fd = oeffneRegulaer(pfad, hoechstens, groesse);
    if (fd < 0) return std::nullopt;
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(groesse));
    qsizetype gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, static_cast<size_t>(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a file that shrank meanwhile ends early
        gelesen += n;
    }
    ::close(fd);
    bytes.truncate(gelesen);
    return bytes;
}

std::optional<QByteArray> leseBildDatei(const QString& pfad, qint64 hoechstens) {
    std::optional<QByteArray> bytes = leseDateiBegrenzt(pfad, hoechstens);
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    // Decoded small: a JPEG or a HEIC with a thumbnail is checked without its full size.
    if (bildDekodieren(*bytes, QSize(256, 256)).isNull()) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> bildFormat(const QByteArray& b) {
    if (b.startsWith("\x89PNG\r\n\x1a\n")) return QByteArrayLiteral("png");
    if (b.startsWith("\xff\xd8\xff")) return QByteArrayLiteral("jpeg");
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return QByteArrayLiteral("gif");
    if (b.startsWith("BM") && b.size() >= 26) return QByteArrayLiteral("bmp");
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP") return QByteArrayLiteral("webp");
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4))) return QByteArrayLiteral("tiff");
    if (b.size() >= 12 && b.mid(4, 4) == "ftyp") {
        static const QByteArrayList marken = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
        if (marken.contains(b.mid(8, 4))) return QByteArrayLiteral("heic");
    }
    return std::nullopt;
}

QImage bildDekodieren(const QByteArray& bytes, QSize ziel) {
    const std::optional<QByteArray> format = bildFormat(bytes);
    if (!format) return {};
    QImage bild = *format == "heic" ? heifLesen(bytes, ziel) : qtLesen(bytes, *format, ziel);
    // A reader that cannot scale while it decodes: scaled down here, to what is shown.
    if (!bild.isNull() && ziel.isValid() && !ziel.isEmpty() &&
        (bild.width() > ziel.width() * 2 || bild.height() > ziel.height() * 2))
        bild = bild.scaled(ziel, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return bild;
}

std::optional<QByteArray> svgOhneVerweise(const QByteArray& svg) {
    if (svg.size() > kSvgHoechstBytes) return std::nullopt;
    QXmlStreamReader leser(svg);
    QByteArray aus;
    QXmlStreamWriter schreiber(&aus);
    bool wurzel = false;
    int auslassen = 0;  // depth inside an <image> left out
    // An embedded picture of an offered format, as what the renderer is handed: its bytes
    // as they are when they are of the format the address declares and decode through our
    // own reader for that format; a HEIC, which the renderer's own decoders would take by
    // whatever they find in the bytes, as the PNG of what our reader decoded. Anything
    // else (a file, an address, an embedded SVG that could name files in turn, bytes that
    // are not what they declare) is no picture here.
    const auto eingebettet = [](QStringView href) -> std::optional<QString> {
        if (!href.startsWith(u"data:", Qt::CaseInsensitive)) return std::nullopt;
        const qsizetype komma = href.indexOf(u',');
        if (komma < 0 || !href.left(komma).endsWith(u";base64", Qt::CaseInsensitive)) return std::nullopt;
        const QString art = href.mid(5, komma - 5).split(u';').first().trimmed().toString().toLower();
        static const QHash<QString, QByteArray> formate = {
            {QStringLiteral("image/png"), "png"},   {QStringLiteral("image/jpeg"), "jpeg"}, {QStringLiteral("image/jpg"), "jpeg"},
            {QStringLiteral("image/gif"), "gif"},   {QStringLiteral("image/bmp"), "bmp"},   {QStringLiteral("image/x-ms-bmp"), "bmp"},
            {QStringLiteral("image/webp"), "webp"}, {QStringLiteral("image/tiff"), "tiff"}, {QStringLiteral("image/heic"), "heic"},
            {QStringLiteral("image/heif"), "heic"},
        };
        const auto erklaert = formate.constFind(art);
        if (erklaert == formate.constEnd()) return std::nullopt;
        const auto bytes = QByteArray::fromBase64Encoding(href.mid(komma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes || bildFormat(*bytes) != *erklaert) return std::nullopt;
        const QImage bild = bildDekodieren(*bytes);
        if (bild.isNull()) return std::nullopt;
        if (*erklaert != "heic") return href.toString();
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&puffer, "png").write(bild)) return std::nullopt;
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    };
    while (!leser.atEnd()) {
        const QXmlStreamReader::TokenType art = leser.readNext();
        if (auslassen > 0) {
            if (art == QXmlStreamReader::StartElement) ++auslassen;
            if (art == QXmlStreamReader::EndElement) --auslassen;
            continue;
        }
        switch (art) {
        case QXmlStreamReader::StartElement: {
            if (!wurzel && leser.name() != u"svg") return std::nullopt;
            wurzel = true;
            // Every reference of an <image> (`href`, `xlink:href`, whichever the renderer
            // reads) must be an embedded picture, or the image is left out.
            QHash<QString, QString> ersetzt;
            if (leser.name() == u"image") {
                bool gut = true;
                for (const QXmlStreamAttribute& a : leser.attributes()) {
                    if (a.name() != u"href") continue;
                    const std::optional<QString> bild = eingebettet(a.value());
                    if (!bild) {
                        gut = false;
                        break;
                    }
                    ersetzt.insert(a.qualifiedName().toString(), *bild);
                }
                if (!gut || ersetzt.isEmpty()) {
                    auslassen = 1;
                    continue;
                }
            }
            // Names as they stood (no prefixes of the writer's own): the result reads
            // as an SVG again, also to a reader that only looks for "<svg".
            schreiber.writeStartElement(leser.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& n : leser.namespaceDeclarations())
                schreiber.writeAttribute(n.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + n.prefix().toString(),
                                         n.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : leser.attributes()) {
                const QString name = a.qualifiedName().toString();
                schreiber.writeAttribute(name, ersetzt.value(name, a.value().toString()));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            schreiber.writeEndElement();
            break;
        // Entity references are written out expanded; the document type, processing
        // instructions and the XML declaration are left out: nothing of the original
        // declarations reaches the renderer.
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Characters:
            if (leser.isCDATA()) schreiber.writeCDATA(leser.text().toString());
            else schreiber.writeCharacters(leser.text().toString());
            break;
        case QXmlStreamReader::Comment:
            schreiber.writeComment(leser.text().toString());
            break;
        default:
            break;
        }
    }
    if (leser.hasError() || !wurzel) return std::nullopt;
    return aus;
}

namespace {

// The format Qt's readers find in the bytes; empty when none.
QByteArray inhaltsFormat(const QByteArray& bytes) {
    QByteArray daten = bytes;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&puffer);
}

}  // namespace

bool istSvg(const QByteArray& bytes) {
    const QByteArray format = inhaltsFormat(bytes);
    return format == "svg" || format == "svgz";
}

std::optional<QByteArray> bildOhneVerweise(const QByteArray& bytes) {
    const QByteArray format = inhaltsFormat(bytes);
    if (format == "svg" || format == "svgz") return svgOhneVerweise(bytes);
    return bytes;
}

QImage bildOderSvgDekodieren(const QByteArray& bytes, int groessteSeite, QSize ziel) {
    const QByteArray format = inhaltsFormat(bytes);
    if (format.isEmpty()) return {};
    std::optional<QByteArray> sicher = bildOhneVerweise(bytes);
    if (!sicher) return {};
    QBuffer puffer(&*sicher);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, format);
    leser.setAutoDetectImageFormat(false);
    leser.setAllocationLimit(kBildHoechstMiB);
    const QSize voll = leser.size();
    if (groessteSeite > 0 && voll.isValid() && (voll.width() > groessteSeite || voll.height() > groessteSeite)) return {};
    if (voll.isValid()) {
        const QSize groesse = abgedeckt(voll, ziel);
        if (groesse != voll) leser.setScaledSize(groesse);
    }
    return leser.read();
}

std::optional<QSize> pdfSeitenPixel(QSizeF punkte, double breitePx) {
    const double pw = punkte.width(), ph = punkte.height();
    if (!std::isfinite(pw) || !std::isfinite(ph) || !(pw > 0) || !(ph > 0) || !std::isfinite(breitePx)) return std::nullopt;
    double w = breitePx > 0 ? std::floor(breitePx) : std::floor(pw) * 2;
    double h = breitePx > 0 ? std::floor(breitePx * ph / pw) : std::floor(ph) * 2;
    if (w * h > kPdfSeiteHoechstPixel) {
        const double f = std::sqrt(kPdfSeiteHoechstPixel / (w * h));
        w = std::floor(w * f);
        h = std::floor(h * f);
    }
    if (std::max(w, h) > kPdfSeiteHoechsteSeite) {
        const double f = kPdfSeiteHoechsteSeite / std::max(w, h);
        w = std::floor(w * f);
        h = std::floor(h * f);
    }
    if (!(w >= kPdfSeiteKleinsteSeite) || !(h >= kPdfSeiteKleinsteSeite)) return std::nullopt;
    return QSize(int(w), int(h));
}

QString pdfSeiteOhneBildText(QSizeF punkte) {
    const AppLocalizations& t = texte();
    const QString mass = QString::number(punkte.width(), 'f', 0) + QStringLiteral(" × ") + QString::number(punkte.height(), 'f', 0);
    return t.waehle(QStringLiteral("Keine Vorschau: Die Seite ist ") + mass +
                        QStringLiteral(" pt groß, zu schmal oder zu lang für ein Bild."),
                    QStringLiteral("No preview: the page is ") + mass + QStringLiteral(" pt, too narrow or too long for a picture."));
}

QImage pdfSeitePlatzhalter(QSizeF punkte, QSize groesse) {
    QImage bild(groesse.boundedTo(QSize(kPdfSeiteHoechsteSeite, kPdfSeiteHoechsteSeite)).expandedTo(QSize(1, 1)),
                QImage::Format_RGB32);
    bild.fill(QColor(0xEE, 0xED, 0xEA));
    QPainter p(&bild);
    QFont f = p.font();
    f.setPixelSize(std::clamp(bild.width() / 18, 9, 28));
    p.setFont(f);
    p.setPen(QColor(0x5F, 0x5E, 0x5A));
    p.drawText(QRect(QPoint(0, 0), bild.size()).adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
               pdfSeiteOhneBildText(punkte));
    return bild;
}

QThreadPool* bildReihe() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;  // lives until the process ends; its threads end at the quit
        p->setMaxThreadCount(2);
        beimAbschluss(AbschlussStufe::seitenbilder, nullptr, [p] {
            p->clear();
            p->waitForDone();
        });
        return p;
    }();
    return pool;
}

}  // namespace kulisso
