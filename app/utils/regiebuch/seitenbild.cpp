#include "utils/regiebuch/seitenbild.h"

#include <QBuffer>
#include <QImageReader>

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace kulisso {

namespace {

// Grey rows somewhere in memory: `zeile(y)` is row y of `breite` bytes.
struct GrauZeilen {
    const uchar* daten = nullptr;
    qsizetype abstand = 0;
    int breite = 0, hoehe = 0;
    const uchar* zeile(int y) const { return daten + abstand * y; }
};

// Grey rows scaled to w x h as RGB32: first shrunk by the whole factor with box
// averages (so text stays smooth at strong reductions), then bilinear to the exact
// size, in fixed point.
QImage grauVerkleinert(const GrauZeilen& quelle, int w, int h) {
    GrauZeilen q = quelle;
    QImage klein;
    const int k = std::max(1, std::min(q.breite / std::max(1, w), q.hoehe / std::max(1, h)));
    if (k >= 2) {
        const int bw = q.breite / k, bh = q.hoehe / k;
        klein = QImage(bw, bh, QImage::Format_Grayscale8);
        std::vector<uint32_t> summe(static_cast<size_t>(bw));
        for (int y = 0; y < bh; ++y) {
            std::fill(summe.begin(), summe.end(), 0u);
            for (int dy = 0; dy < k; ++dy) {
                const uchar* z = q.zeile(y * k + dy);
                for (int x = 0; x < bw; ++x) {
                    uint32_t v = 0;
                    for (int dx = 0; dx < k; ++dx) v += z[x * k + dx];
                    summe[size_t(x)] += v;
                }
            }
            uchar* ziel = klein.scanLine(y);
            const uint32_t n = uint32_t(k * k);
            for (int x = 0; x < bw; ++x) ziel[x] = uchar((summe[size_t(x)] + n / 2) / n);
        }
        q = {klein.constBits(), klein.bytesPerLine(), bw, bh};
    }
    const int sw = q.breite, sh = q.hoehe;
    QImage out(w, h, QImage::Format_RGB32);
    std::vector<int> x0(static_cast<size_t>(w)), x1(static_cast<size_t>(w)), wx(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double sx = std::clamp((x + 0.5) * sw / w - 0.5, 0.0, double(sw - 1));
        x0[size_t(x)] = int(sx);
        x1[size_t(x)] = std::min(sw - 1, int(sx) + 1);
        wx[size_t(x)] = int((sx - int(sx)) * 256);
    }
    for (int y = 0; y < h; ++y) {
        const double sy = std::clamp((y + 0.5) * sh / h - 0.5, 0.0, double(sh - 1));
        const uchar* a = q.zeile(int(sy));
        const uchar* b = q.zeile(std::min(sh - 1, int(sy) + 1));
        const int wy = int((sy - int(sy)) * 256);
        QRgb* ziel = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int i0 = x0[size_t(x)], i1 = x1[size_t(x)], f = wx[size_t(x)];
            const int oben = a[i0] * (256 - f) + a[i1] * f;
            const int unten = b[i0] * (256 - f) + b[i1] * f;
            const uint g = uint((oben * (256 - wy) + unten * wy + 32768) >> 16);
            ziel[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
    return out;
}

quint32 grossEndian(const char* p) { return qFromBigEndian<quint32>(p); }

// The pixel rows of a PNG as this program writes them (8-bit grey or RGB, not
// interlaced, every row unfiltered), inflated in one call into a buffer the thread
// keeps, instead of Qt's reader inflating and copying row by row into a new picture.
// Anything else (other depths, palettes, filtered rows, damage) is left to Qt's reader.
struct RohePng {
    int breite = 0, hoehe = 0;
    bool farbig = false;
    const char* zeilen = nullptr;  // each row: the filter byte, then the pixels
    qsizetype zeilenLaenge() const { return qsizetype(breite) * (farbig ? 3 : 1) + 1; }
};

// The rows stay in a buffer of the decoding thread, valid until its next picture: a
// fresh one of several megabytes each time costs as much in page faults as the inflating.
std::vector<char>& zeilenPuffer() {
    thread_local std::vector<char> puffer;
    return puffer;
}

std::optional<RohePng> eigenesPngLesen(const QByteArray& png) {
    static const QByteArray kKennung("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(kKennung)) return std::nullopt;
    RohePng out;
    // The compressed data: the one IDAT block where it lies, several joined.
    const char* gepacktAnfang = nullptr;
    size_t gepacktLaenge = 0;
    QByteArray verbunden;
    qsizetype pos = 8;
    bool kopfGelesen = false;
    while (pos + 12 <= png.size()) {
        const quint32 laenge = grossEndian(png.constData() + pos);
        const char* typ = png.constData() + pos + 4;
        if (laenge > quint32(png.size() - pos - 12)) return std::nullopt;
        const char* daten = typ + 4;
        if (std::memcmp(typ, "IHDR", 4) == 0) {
            if (laenge != 13) return std::nullopt;
            out.breite = int(grossEndian(daten));
            out.hoehe = int(grossEndian(daten + 4));
            const uchar tiefe = uchar(daten[8]), art = uchar(daten[9]);
            if (tiefe != 8 || (art != 0 && art != 2) || daten[10] != 0 || daten[11] != 0 || daten[12] != 0)
                return std::nullopt;
            if (out.breite <= 0 || out.hoehe <= 0 || out.breite > 1 << 15 || out.hoehe > 1 << 15) return std::nullopt;
            out.farbig = art == 2;
            kopfGelesen = true;
        } else if (std::memcmp(typ, "IDAT", 4) == 0) {
            if (!kopfGelesen) return std::nullopt;
            if (!gepacktAnfang) {
                gepacktAnfang = daten;
                gepacktLaenge = laenge;
            } else {
                if (verbunden.isEmpty()) verbunden = QByteArray(gepacktAnfang, qsizetype(gepacktLaenge));
                verbunden.append(daten, laenge);
                gepacktAnfang = verbunden.constData();
                gepacktLaenge = size_t(verbunden.size());
            }
        } else if (std::memcmp(typ, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + qsizetype(laenge);
    }
    if (!kopfGelesen || !gepacktAnfang) return std::nullopt;
    std::vector<char>& puffer = zeilenPuffer();
    const size_t groesse = size_t(out.zeilenLaenge() * out.hoehe);
    if (puffer.size() < groesse) puffer.resize(groesse);
    out.zeilen = puffer.data();
    // One inflate stream per decoding thread, reset for each page: no set-up per page.
    struct Entpacker {
        z_stream z{};
        bool bereit = inflateInit(&z) == Z_OK;
        ~Entpacker() {
            if (bereit) inflateEnd(&z);
        }
    };
    thread_local Entpacker entpacker;
    z_stream& z = entpacker.z;
    if (!entpacker.bereit || inflateReset(&z) != Z_OK || gepacktLaenge > UINT_MAX || groesse > UINT_MAX)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gepacktAnfang));
    z.avail_in = uInt(gepacktLaenge);
    z.next_out = reinterpret_cast<Bytef*>(puffer.data());
    z.avail_out = uInt(groesse);
    // Exactly the rows the header names: a stream longer or shorter is not ours.
    if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out != groesse) return std::nullopt;
    const qsizetype n = out.zeilenLaenge();
    for (int y = 0; y < out.hoehe; ++y)
        if (out.zeilen[n * y] != 0) return std::nullopt;
    return out;
}

// The display picture from unfiltered rows, without a full-size copy for grey pages.
QImage ausRohenZeilen(const RohePng& roh, int w, int h) {
    const qsizetype n = roh.zeilenLaenge();
    const auto* basis = reinterpret_cast<const uchar*>(roh.zeilen) + 1;
    if (!roh.farbig) {
        const GrauZeilen zeilen{basis, n, roh.breite, roh.hoehe};
        if (roh.breite != w) return grauVerkleinert(zeilen, w, h);
        QImage out(roh.breite, roh.hoehe, QImage::Format_Grayscale8);
        for (int y = 0; y < roh.hoehe; ++y) std::memcpy(out.scanLine(y), zeilen.zeile(y), size_t(roh.breite));
        return out;
    }
    QImage out(roh.breite, roh.hoehe, QImage::Format_RGB32);
    for (int y = 0; y < roh.hoehe; ++y) {
        const uchar* z = basis + n * y;
        QRgb* ziel = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < roh.breite; ++x) ziel[x] = qRgb(z[3 * x], z[3 * x + 1], z[3 * x + 2]);
    }
    if (roh.breite == w) return out;
    return out.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int seitenBildBreite(double breite, double pixelRatio) {
    const double px = breite * pixelRatio;
    if (!std::isfinite(px) || px <= 64) return 64;
    return std::max(64, int(std::ceil(px / 64.0)) * 64);
}

QImage seitenBild(const QByteArray& png, double breite, double pixelRatio) {
    if (const std::optional<RohePng> roh = eigenesPngLesen(png)) {
        const int w = seitenBildBreite(breite, pixelRatio);
        const int h = std::max(1, int(std::lround(double(roh->hoehe) * w / roh->breite)));
        return ausRohenZeilen(*roh, w, h);
    }
    QBuffer puffer;
    puffer.setData(png);
    if (!puffer.open(QIODevice::ReadOnly)) return {};
    QImageReader leser(&puffer);
    const QSize gross = leser.size();
    if (!gross.isValid() || gross.width() <= 0) return {};
    const int w = seitenBildBreite(breite, pixelRatio);
    const int h = std::max(1, int(std::lround(double(gross.height()) * w / gross.width())));
    QImage bild = leser.read();
    if (bild.isNull()) return {};
    if (bild.width() == w) return bild;
    // Grey pages (the usual script) are scaled here on this thread: Qt's smooth scaler
    // works in 32 bits and spreads large pictures over its thread pool, which a busy
    // machine makes slower, not quicker.
    if (bild.format() == QImage::Format_Grayscale8)
        return grauVerkleinert({bild.constBits(), bild.bytesPerLine(), bild.width(), bild.height()}, w, h);
    if (bild.format() != QImage::Format_RGB32 && bild.format() != QImage::Format_ARGB32_Premultiplied)
        bild = bild.convertToFormat(bild.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    bild = bild.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bild;
}

namespace {

void pngBlock(QByteArray& out, const char* typ, const QByteArray& daten) {
    char laenge[4];
    qToBigEndian<quint32>(quint32(daten.size()), laenge);
    out.append(laenge, 4);
    QByteArray teil(typ, 4);
    teil.append(daten);
    out.append(teil);
    char pruef[4];
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(teil.constData()), uInt(teil.size()))), pruef);
    out.append(pruef, 4);
}

}  // namespace

QByteArray seitenPng(const QImage& eingang, bool ungepackt) {
    if (eingang.isNull()) return {};
    // Premultiplied pixels over white in the same pass that writes the rows.
    const QImage bild = eingang.format() == QImage::Format_ARGB32_Premultiplied || eingang.format() == QImage::Format_RGB32
                            ? eingang
                            : eingang.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool mitAlpha = bild.format() == QImage::Format_ARGB32_Premultiplied;
    const int w = bild.width(), h = bild.height();
    const auto aufWeiss = [mitAlpha](QRgb p) -> QRgb {
        if (!mitAlpha) return p;
        const uint rest = 255 - qAlpha(p);
        return qRgb(int(qRed(p) + rest), int(qGreen(p) + rest), int(qBlue(p) + rest));
    };
    // Grey first; a pixel with colour starts the rows again in RGB.
    bool grau = true;
    QByteArray roh((qsizetype(w) + 1) * h, Qt::Uninitialized);
    for (int y = 0; y < h && grau; ++y) {
        char* ziel = roh.data() + (qsizetype(w) + 1) * y;
        *ziel++ = 0;  // filter: none
        const QRgb* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = aufWeiss(zeile[x]);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                grau = false;
                break;
            }
            ziel[x] = char(qRed(p));
        }
    }
    if (!grau) {
        const qsizetype zeilenLaenge = qsizetype(w) * 3 + 1;
        roh = QByteArray(zeilenLaenge * h, Qt::Uninitialized);
        for (int y = 0; y < h; ++y) {
            char* ziel = roh.data() + zeilenLaenge * y;
            *ziel++ = 0;
            const QRgb* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb p = aufWeiss(zeile[x]);
                ziel[3 * x] = char(qRed(p));
                ziel[3 * x + 1] = char(qGreen(p));
                ziel[3 * x + 2] = char(qBlue(p));
            }
        }
    }
    // Run-length matching only: script pages are long runs of white, and this is many
    // times quicker than the usual search at a small cost in size.
    z_stream z{};
    if (deflateInit2(&z, ungepackt ? 0 : 1, Z_DEFLATED, 15, 8, ungepackt ? Z_DEFAULT_STRATEGY : Z_RLE) != Z_OK) return {};
    QByteArray gepackt(qsizetype(deflateBound(&z, uLong(roh.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(roh.data());
    z.avail_in = uInt(roh.size());
    z.next_out = reinterpret_cast<Bytef*>(gepackt.data());
    z.avail_out = uInt(gepackt.size());
    const int ergebnis = deflate(&z, Z_FINISH);
    const qsizetype groesse = qsizetype(z.total_out);
    deflateEnd(&z);
    if (ergebnis != Z_STREAM_END) return {};
    gepackt.resize(groesse);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray kopf(13, 0);
    qToBigEndian<quint32>(quint32(w), kopf.data());
    qToBigEndian<quint32>(quint32(h), kopf.data() + 4);
    kopf[8] = 8;                   // bits per channel
    kopf[9] = char(grau ? 0 : 2);  // grey or RGB
    pngBlock(out, "IHDR", kopf);
    pngBlock(out, "IDAT", gepackt);
    pngBlock(out, "IEND", {});
    return out;
}

}  // namespace kulisso
