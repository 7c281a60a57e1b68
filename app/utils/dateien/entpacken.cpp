/*
 * Unpacks gzip and zip data held in memory and packs new zip archives, with zlib and libzip.
 * Unpacking counts the bytes that come out against the caller's bound. `ZipLeser` owns the buffer
 * and the open archive, a `ZipEintrag` reads through that archive in pieces, and `eintrag` joins
 * those pieces. Packing registers the entries first; they are compressed when the archive is
 * closed, and the result is then read back from the source that was kept.
 */
#include "utils/dateien/entpacken.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kulisso {

namespace {

// Appends with doubling capacity: plain appends of many pieces would copy the
// growing buffer again and again.
void anhaengen(QByteArray& aus, const char* daten, qint64 n) {
    const qsizetype alt = aus.size();
    if (alt + n > aus.capacity()) aus.reserve(std::max<qsizetype>(2 * aus.capacity(), alt + n));
    aus.resize(alt + n);
    std::memcpy(aus.data() + alt, daten, size_t(n));
}

QString zuGross(qint64 grenze) {
    return QStringLiteral("Der entpackte Inhalt ist größer als %1 MiB.").arg(grenze / (1024 * 1024));
}
QString zuGrossEn(qint64 grenze) {
    return QStringLiteral("The unpacked content is larger than %1 MiB.").arg(grenze / (1024 * 1024));
}

}  // namespace

// The size test comes first because `gunzip` also asks about the rest after a member, which may be
// empty.
bool istGzip(QByteArrayView bytes) {
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B;
}

QByteArray gunzip(QByteArrayView bytes, qint64 grenze) {
    if (!istGzip(bytes)) throw UnlesbarFehler(QStringLiteral("gzip: keine gzip-Daten."), QStringLiteral("gzip: no gzip data."));
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw UnlesbarFehler(QStringLiteral("gzip: zlib nicht bereit."), QStringLiteral("gzip: zlib not ready."));
    // Releases zlib's state on every way out, the throws below included.
    struct Ende {
        z_stream* z;
        ~Ende() { inflateEnd(z); }
    } ende{&z};

    QByteArray aus;
    char puffer[64 * 1024];
    // Input bytes consumed so far; each outer round points zlib at this position anew.
    qint64 pos = 0;
    const qint64 laenge = bytes.size();
    while (true) {
        // zlib counts in 32 bits; feed large inputs in pieces.
        const qint64 stueck = std::min<qint64>(laenge - pos, 1 << 30);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + pos));
        z.avail_in = uInt(stueck);
        int rc = Z_OK;
        // A full output buffer may mean that more is pending although the input is used up, so the
        // loop runs on until there is room left over. Z_BUF_ERROR only says that no progress was
        // possible; it ends the loop, and the checks below decide whether the data ended early.
        do {
            z.next_out = reinterpret_cast<Bytef*>(puffer);
            z.avail_out = sizeof puffer;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                throw UnlesbarFehler(QStringLiteral("gzip: %1").arg(z.msg ? QString::fromUtf8(z.msg) : QStringLiteral("Daten beschädigt.")),
                                     QStringLiteral("gzip: %1").arg(z.msg ? QString::fromUtf8(z.msg) : QStringLiteral("data damaged.")));
            const qint64 neu = qint64(sizeof puffer - z.avail_out);
            // Tested before appending, so the result never exceeds the bound. `aus` is not cleared
            // between members, so the bound covers their sum.
            if (aus.size() + neu > grenze) throw UnlesbarFehler(QStringLiteral("gzip: ") + zuGross(grenze), QStringLiteral("gzip: ") + zuGrossEn(grenze));
            anhaengen(aus, puffer, neu);
        } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
        // A member can end inside the piece: of 300 bytes with a first member of 120, zlib leaves
        // 180, and `pos` moves to 120, where the next member would begin.
        const qint64 verbraucht = stueck - qint64(z.avail_in);
        pos += verbraucht;
        if (rc == Z_STREAM_END) {
            // Another member may follow; anything else after a member is ignored.
            if (!istGzip(bytes.sliced(pos))) return aus;
            // After the end of a stream zlib decodes nothing more until it is reset; the reset
            // keeps the gzip setting from above.
            inflateReset(&z);
            continue;
        }
        // No member has ended here. Without input left or without progress another round could not
        // help; otherwise the next piece of a large input follows.
        if (pos >= laenge || verbraucht == 0) throw UnlesbarFehler(QStringLiteral("gzip: die Daten enden vorzeitig."),
                                                                        QStringLiteral("gzip: the data ends early."));
    }
}

// ---- Zip reading ------------------------------------------------------------------

struct ZipLeser::Impl {
    QByteArray daten;  // libzip reads from this buffer; it must outlive the archive
    zip_t* za = nullptr;
};

ZipLeser::ZipLeser(const QByteArray& bytes) : d(std::make_unique<Impl>()) {
    // Shares the caller's bytes by Qt's implicit sharing; `constData` does not detach, so libzip
    // reads them without a second copy.
    d->daten = bytes;
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* quelle = zip_source_buffer_create(d->daten.constData(), zip_uint64_t(d->daten.size()), 0, &fehler);
    if (quelle) {
        d->za = zip_open_from_source(quelle, ZIP_RDONLY, &fehler);
        // Once opened, the archive owns the source; only after a failed open does it still have to
        // be freed here.
        if (!d->za) zip_source_free(quelle);
    }
    if (!d->za) {
        // The text is copied first, since it belongs to the error object that is cleaned up next.
        const QString text = QString::fromUtf8(zip_error_strerror(&fehler));
        zip_error_fini(&fehler);
        throw UnlesbarFehler(QStringLiteral("Zip: %1").arg(text), QStringLiteral("Zip: %1").arg(text));
    }
    zip_error_fini(&fehler);
}

ZipLeser::~ZipLeser() {
    // Closes without writing anything. This runs before the members are destroyed, so the archive
    // is gone before the buffer it reads from.
    if (d && d->za) zip_discard(d->za);
}

// libzip's open entry, behind a name of our own so the header needs no libzip.
struct ZipEintragDatei {
    zip_file_t* f;
};

// Takes ownership of `datei`; the destructor closes and deletes it.
ZipEintrag::ZipEintrag(ZipEintragDatei* datei, QString name, qint64 grenze)
    : m_datei(datei), m_name(std::move(name)), m_grenze(grenze) {}

ZipEintrag::~ZipEintrag() {
    zip_fclose(m_datei->f);
    delete m_datei;
}

QByteArray ZipEintrag::weiter() {
    // The declared size is not trusted: the bound applies to what actually comes out.
    QByteArray stueck(64 * 1024, Qt::Uninitialized);
    const zip_int64_t n = zip_fread(m_datei->f, stueck.data(), zip_uint64_t(stueck.size()));
    if (n < 0) {
        const QString text = QString::fromUtf8(zip_file_strerror(m_datei->f));
        throw UnlesbarFehler(QStringLiteral("Zip: „%1“: %2").arg(m_name, text), QStringLiteral("Zip: “%1”: %2").arg(m_name, text));
    }
    // The sum is checked before the piece is handed out: with a bound of 100000 a first piece of
    // 65536 bytes passes, and a second of the same size would make 131072 and raises.
    if (m_gelesen + n > m_grenze)
        throw UnlesbarFehler(QStringLiteral("Zip: „%1“: ").arg(m_name) + zuGross(m_grenze),
                             QStringLiteral("Zip: “%1”: ").arg(m_name) + zuGrossEn(m_grenze));
    m_gelesen += n;
    stueck.truncate(qsizetype(n));
    return stueck;
}

std::unique_ptr<ZipEintrag> ZipLeser::oeffnen(const QString& name, qint64 grenze) const {
    const QByteArray n = name.toUtf8();
    // Compares the UTF-8 bytes of `name` with the names as stored in the archive, without
    // converting encodings.
    const zip_int64_t index = zip_name_locate(d->za, n.constData(), ZIP_FL_ENC_RAW);
    if (index < 0) return nullptr;
    zip_file_t* f = zip_fopen_index(d->za, zip_uint64_t(index), 0);
    if (!f) {
        const QString text = QString::fromUtf8(zip_strerror(d->za));
        throw UnlesbarFehler(QStringLiteral("Zip: „%1“: %2").arg(name, text), QStringLiteral("Zip: “%1”: %2").arg(name, text));
    }
    return std::unique_ptr<ZipEintrag>(new ZipEintrag(new ZipEintragDatei{f}, name, grenze));
}

// An entry that exists but is empty gives an empty array, which differs from nothing for a missing
// one.
std::optional<QByteArray> ZipLeser::eintrag(const QString& name, qint64 grenze) const {
    const std::unique_ptr<ZipEintrag> e = oeffnen(name, grenze);
    if (!e) return std::nullopt;
    QByteArray aus;
    while (true) {
        const QByteArray stueck = e->weiter();
        if (stueck.isEmpty()) break;
        anhaengen(aus, stueck.constData(), stueck.size());
    }
    return aus;
}

std::optional<qint64> ZipLeser::groesse(const QString& name) const {
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(d->za, n.constData(), ZIP_FL_ENC_RAW, &st) != 0) return std::nullopt;
    if (!(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    // libzip's size is unsigned; without the cap a huge declared value would turn negative and
    // pass a caller's check against an upper limit.
    return qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
}

// ---- Zip writing ------------------------------------------------------------------

QByteArray zipPacken(const QList<std::pair<QString, QByteArray>>& eintraege) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    if (!ziel) throw std::runtime_error(std::string("zip: ") + zip_error_strerror(&fehler));
    // The archive takes over the source; keep it so the packed bytes can be read after closing.
    zip_source_keep(ziel);
    // Drops the extra reference taken above, whether the function returns or throws.
    struct Frei {
        zip_source_t* s;
        ~Frei() { zip_source_free(s); }
    } frei{ziel};

    zip_t* za = zip_open_from_source(ziel, ZIP_TRUNCATE, &fehler);
    if (!za) {
        const std::string text = zip_error_strerror(&fehler);
        zip_error_fini(&fehler);
        throw std::runtime_error("zip: " + text);
    }
    zip_error_fini(&fehler);
    // Always throws, so the code after a call runs only on success. The message is copied before
    // the archive that owns it is discarded.
    const auto scheitern = [za]() {
        const std::string text = zip_strerror(za);
        zip_discard(za);
        throw std::runtime_error("zip: " + text);
    };
    for (const auto& [name, inhalt] : eintraege) {
        // The archive reads the entries when it is closed; `eintraege` outlives that.
        zip_source_t* s = zip_source_buffer(za, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        if (!s) scheitern();
        const zip_int64_t idx = zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // The archive takes over a source only when adding succeeds; after a failure it still
            // belongs to this function.
            zip_source_free(s);
            scheitern();
        }
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 6);
    }
    // Here the entries are read and compressed. A failed close leaves the archive open, so
    // `scheitern` can still fetch its message and discard it.
    if (zip_close(za) != 0) scheitern();

    // Only after the close does the source hold the finished archive, so its size is asked for
    // here.
    zip_stat_t st;
    if (zip_source_stat(ziel, &st) != 0 || zip_source_open(ziel) != 0)
        throw PackFehler(QStringLiteral("zip: gepackte Daten nicht lesbar"), QStringLiteral("zip: packed data not readable"));
    QByteArray aus(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_source_read(ziel, aus.data(), st.size);
    zip_source_close(ziel);
    if (n != zip_int64_t(st.size))
        throw PackFehler(QStringLiteral("zip: gepackte Daten unvollständig"), QStringLiteral("zip: packed data incomplete"));
    return aus;
}

}  // namespace kulisso
