#include "utils/regiebuch/seitenbild.h"

#include "utils/regiebuch/seitenbild_pruefsummen.h"

#include <QBuffer>
#include <QImageReader>

#include <QtEndian>

#include <libdeflate.h>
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

// Bilinear in fixed point: each source row is first interpolated across (value × 256)
// once, for the one or two output rows that use it, then each output row mixes its two
// rows. A white source row is known without interpolating (most rows of a script page
// are), and an output row between two white ones is white. The same pixels as mixing
// four source pixels for each output pixel.
using GvWorte8 = int32_t __attribute__((vector_size(32)));

__attribute__((target_clones("avx2", "default"))) void gvMischen(const int32_t* oben, const int32_t* unten, int wy,
                                                                  int w, QRgb* ziel) {
    const int32_t wo = 256 - wy;
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        GvWorte8 a, b;
        std::memcpy(&a, oben + x, sizeof a);
        std::memcpy(&b, unten + x, sizeof b);
        const GvWorte8 g = (a * wo + b * wy + 32768) >> 16;
        const GvWorte8 p = g * 0x010101 | int32_t(0xFF000000u);
        std::memcpy(ziel + x, &p, sizeof p);
    }
    for (; x < w; ++x) {
        const uint g = uint((oben[x] * wo + unten[x] * wy + 32768) >> 16);
        ziel[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
}

bool gvWeiss(const uchar* z, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        quint64 v;
        std::memcpy(&v, z + x, 8);
        if (v != ~quint64(0)) return false;
    }
    for (; x < n; ++x)
        if (z[x] != 0xFF) return false;
    return true;
}

QImage grauBilinear(const GrauZeilen& q, int w, int h) {
    const int sw = q.breite, sh = q.hoehe;
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return out;
    std::vector<int> x0(static_cast<size_t>(w)), x1(static_cast<size_t>(w)), wx(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double sx = std::clamp((x + 0.5) * sw / w - 0.5, 0.0, double(sw - 1));
        x0[size_t(x)] = int(sx);
        x1[size_t(x)] = std::min(sw - 1, int(sx) + 1);
        wx[size_t(x)] = int((sx - int(sx)) * 256);
    }
    // Two interpolated rows at a time, each with the source row it holds (-1: none) and
    // whether that row is white.
    struct Quer {
        std::vector<int32_t> werte;
        int zeile = -1;
        bool weiss = false;
    };
    Quer quer[2];
    for (Quer& r : quer) r.werte.resize(size_t(w));
    const std::vector<int32_t> weissWerte(size_t(w), 255 * 256);
    const auto holen = [&](int zeile, int andere) -> const Quer& {
        for (const Quer& r : quer)
            if (r.zeile == zeile) return r;
        // The buffer not holding the other row of this output row.
        Quer& r = quer[0].zeile == andere ? quer[1] : quer[0];
        r.zeile = zeile;
        const uchar* z = q.zeile(zeile);
        r.weiss = gvWeiss(z, sw);
        if (!r.weiss)
            for (int x = 0; x < w; ++x) {
                const int f = wx[size_t(x)];
                r.werte[size_t(x)] = z[x0[size_t(x)]] * (256 - f) + z[x1[size_t(x)]] * f;
            }
        return r;
    };
    for (int y = 0; y < h; ++y) {
        const double sy = std::clamp((y + 0.5) * sh / h - 0.5, 0.0, double(sh - 1));
        const int ia = int(sy), ib = std::min(sh - 1, int(sy) + 1);
        const int wy = int((sy - int(sy)) * 256);
        const Quer& a = holen(ia, ib);
        const Quer& b = holen(ib, ia);
        QRgb* ziel = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (a.weiss && b.weiss) {
            std::fill(ziel, ziel + w, 0xFFFFFFFFu);
            continue;
        }
        gvMischen(a.weiss ? weissWerte.data() : a.werte.data(), b.weiss ? weissWerte.data() : b.werte.data(), wy, w, ziel);
    }
    return out;
}

// The taps of an area-averaging reduction from `quelle` to `ziel` samples (ziel ≤ quelle):
// each output sample covers 1/ziel of the source, and each source sample it overlaps
// counts by the part it covers, in 256ths that add up to 256. Unlike two-tap
// interpolation, every source sample counts for some output sample, so a stroke one
// pixel thin is never stepped over (as a renderer at the smaller resolution would draw
// it: fainter, not gone).
struct GvTaps {
    std::vector<int> anfang;       // the first source sample of each output sample
    std::vector<int> anzahl;       // how many follow it
    std::vector<int32_t> gewicht;  // kMaxTaps a sample, in 256ths
    static constexpr int kMaxTaps = 4;
};

GvTaps gvTaps(int quelle, int ziel) {
    GvTaps t;
    t.anfang.resize(size_t(ziel));
    t.anzahl.resize(size_t(ziel));
    t.gewicht.assign(size_t(ziel) * GvTaps::kMaxTaps, 0);
    const double r = double(quelle) / ziel;
    for (int o = 0; o < ziel; ++o) {
        const double a = o * r, b = std::min(double(quelle), (o + 1) * r);
        const int i0 = std::min(quelle - 1, int(a));
        const int i1 = std::min(quelle, std::max(i0 + 1, int(std::ceil(b - 1e-9))));
        const int n = std::min(GvTaps::kMaxTaps, i1 - i0);
        int32_t* g = &t.gewicht[size_t(o) * GvTaps::kMaxTaps];
        int summe = 0, groesster = 0;
        for (int k = 0; k < n; ++k) {
            const double teil = std::min(b, double(i0 + k + 1)) - std::max(a, double(i0 + k));
            g[k] = int32_t(std::lround(std::max(0.0, teil) / r * 256));
            summe += g[k];
            if (g[k] > g[groesster]) groesster = k;
        }
        g[groesster] += 256 - summe;
        t.anfang[size_t(o)] = i0;
        t.anzahl[size_t(o)] = n;
    }
    return t;
}

// Grey rows reduced to w x h (at most the source's size, at most four times smaller)
// by area averages, in fixed point, as RGB32. Each source row is averaged across once
// (value × 256) for the output rows that use it; a white source row is known without
// averaging, and an output row over white rows only is white.
QImage grauFlaeche(const GrauZeilen& q, int w, int h) {
    const int sw = q.breite, sh = q.hoehe;
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return out;
    const GvTaps quer = gvTaps(sw, w), hoch = gvTaps(sh, h);
    struct Reihe {
        std::vector<int32_t> werte;
        int zeile = -1;
        bool weiss = false;
    };
    // A source row is used by at most two output rows after one another: the last few
    // averaged rows are kept, by source row.
    constexpr int kGehalten = GvTaps::kMaxTaps + 1;
    Reihe reihen[kGehalten];
    for (Reihe& r : reihen) r.werte.resize(size_t(w));
    const auto holen = [&](int zeile) -> const Reihe& {
        Reihe& r = reihen[zeile % kGehalten];
        if (r.zeile == zeile) return r;
        r.zeile = zeile;
        const uchar* z = q.zeile(zeile);
        r.weiss = gvWeiss(z, sw);
        if (!r.weiss)
            for (int x = 0; x < w; ++x) {
                const int i0 = quer.anfang[size_t(x)];
                const int32_t* g = &quer.gewicht[size_t(x) * GvTaps::kMaxTaps];
                int32_t v = 0;
                for (int k = 0; k < quer.anzahl[size_t(x)]; ++k) v += z[i0 + k] * g[k];
                r.werte[size_t(x)] = v;
            }
        return r;
    };
    std::vector<int32_t> summe(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        QRgb* ziel = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int j0 = hoch.anfang[size_t(y)], n = hoch.anzahl[size_t(y)];
        const int32_t* g = &hoch.gewicht[size_t(y) * GvTaps::kMaxTaps];
        bool weiss = true;
        for (int k = 0; k < n; ++k) weiss = holen(j0 + k).weiss && weiss;
        if (weiss) {
            std::fill(ziel, ziel + w, 0xFFFFFFFFu);
            continue;
        }
        std::fill(summe.begin(), summe.end(), 0);
        for (int k = 0; k < n; ++k) {
            const Reihe& r = holen(j0 + k);
            if (r.weiss) {
                for (int x = 0; x < w; ++x) summe[size_t(x)] += 255 * 256 * g[k];
            } else {
                for (int x = 0; x < w; ++x) summe[size_t(x)] += r.werte[size_t(x)] * g[k];
            }
        }
        for (int x = 0; x < w; ++x) {
            const uint v = uint((summe[size_t(x)] + 32768) >> 16);
            ziel[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    return out;
}

// Grey rows scaled to w x h as RGB32: reduced by the whole factor with box averages
// first, then by area averages to the exact size (no source row or column is skipped,
// so thin strokes stay at any zoom); enlarged bilinearly, in fixed point.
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
    if (w <= q.breite && h <= q.hoehe) return grauFlaeche(q, w, h);
    return grauBilinear(q, w, h);
}

quint32 grossEndian(const char* p) { return qFromBigEndian<quint32>(p); }

// An uncompressed picture of `seitenPng` is a zlib stream of stored blocks, one per
// row: its header (the fastest level, no dictionary), then for each row a block of
// this many bytes of head (final flag, the length and its complement) and the row.
constexpr char kZlibKopf[2] = {0x78, 0x01};
constexpr qsizetype kBlockKopf = 5;
constexpr qsizetype kGroessterBlock = 0xFFFF;

// The pixel rows of a PNG as this program writes them (8-bit grey or RGB, not
// interlaced, every row unfiltered). An uncompressed one is read where its rows lie;
// a compressed one is inflated in one call into a buffer the thread keeps, instead of
// Qt's reader inflating and copying row by row into a new picture. Anything else
// (other depths, palettes, filtered rows, damage) is left to Qt's reader.
struct RohePng {
    int breite = 0, hoehe = 0;
    bool farbig = false;
    const char* zeilen = nullptr;  // each row: the filter byte, then the pixels
    qsizetype abstand = 0;         // from one row to the next
    qsizetype zeilenLaenge() const { return qsizetype(breite) * (farbig ? 3 : 1) + 1; }
};

// The rows stay in a buffer of the decoding thread, valid until its next picture: a
// fresh one of several megabytes each time costs as much in page faults as the inflating.
std::vector<char>& zeilenPuffer() {
    thread_local std::vector<char> puffer;
    return puffer;
}

// The first row's filter byte in the stream of an uncompressed picture of ours (`daten`,
// `laenge` bytes, rows of `n` bytes); null for a stream laid out otherwise. The checksum
// is not read: it would cost the pass over the rows this spares.
const char* offeneZeilen(const char* daten, size_t laenge, qsizetype n, int hoehe) {
    const size_t schritt = size_t(n + kBlockKopf);
    if (n > kGroessterBlock || laenge != 2 + schritt * size_t(hoehe) + 4) return nullptr;
    if (std::memcmp(daten, kZlibKopf, 2) != 0) return nullptr;
    const uint lang = uint(n), kurz = ~lang & 0xFFFFu;
    for (int y = 0; y < hoehe; ++y) {
        const auto* k = reinterpret_cast<const uchar*>(daten + 2 + schritt * size_t(y));
        if (k[0] != (y == hoehe - 1 ? 1 : 0) || (k[1] | uint(k[2]) << 8) != lang || (k[3] | uint(k[4]) << 8) != kurz)
            return nullptr;
    }
    return daten + 2 + kBlockKopf;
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
    const qsizetype n = out.zeilenLaenge();
    // Rows read in place point into `png`, which the caller holds; joined blocks are
    // only this function's, so those are inflated.
    if (verbunden.isEmpty())
        if (const char* offen = offeneZeilen(gepacktAnfang, gepacktLaenge, n, out.hoehe)) {
            out.zeilen = offen;
            out.abstand = n + kBlockKopf;
        }
    if (!out.zeilen) {
        std::vector<char>& puffer = zeilenPuffer();
        const size_t groesse = size_t(n * out.hoehe);
        if (puffer.size() < groesse) puffer.resize(groesse);
        out.zeilen = puffer.data();
        out.abstand = n;
        // Inflated by libdeflate, whole stream into whole buffer: about six times quicker
        // than zlib's streaming inflate (0.9 against 5.7 ms for a script page at twice its
        // size), which was most of what turning to a page cost; one decompressor per
        // decoding thread, kept. The bytes are the same, the checksum is checked as before.
        thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> entpacker(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        if (!entpacker) return std::nullopt;
        size_t geschrieben = 0;
        // Exactly the rows the header names: a stream longer or shorter is not ours.
        if (libdeflate_zlib_decompress(entpacker.get(), gepacktAnfang, gepacktLaenge, puffer.data(), groesse,
                                       &geschrieben) != LIBDEFLATE_SUCCESS ||
            geschrieben != groesse)
            return std::nullopt;
    }
    for (int y = 0; y < out.hoehe; ++y)
        if (out.zeilen[out.abstand * y] != 0) return std::nullopt;
    return out;
}

// The display picture from unfiltered rows, without a full-size copy for grey pages.
QImage ausRohenZeilen(const RohePng& roh, int w, int h) {
    const qsizetype n = roh.abstand;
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
    // Fractions of a pixel from layout arithmetic do not make a new picture.
    return std::max(64, int(std::ceil(px - 0.01)));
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
    // As the format the page pictures are written in and nothing else: a file in the page
    // cache may have come with a move file, and a format guessed from its bytes (an SVG
    // naming a picture on this computer) would draw what it names.
    QImageReader leser(&puffer, "png");
    leser.setAutoDetectImageFormat(false);
    leser.setDecideFormatFromContent(false);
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

// ---- Writing ---------------------------------------------------------------------------

// How the pixels of a picture to write carry their alpha: none (RGB32), premultiplied,
// or straight (ARGB32, as Qt Pdf renders its pages).
enum class SbAlpha { keins, vormultipliziert, gerade };

// A pixel over white.
template <SbAlpha A>
QRgb sbAufWeiss(QRgb p) {
    if constexpr (A == SbAlpha::keins) {
        return p;
    } else {
        if constexpr (A == SbAlpha::gerade) p = qPremultiply(p);
        const uint rest = 255 - qAlpha(p);
        return qRgb(int(qRed(p) + rest), int(qGreen(p) + rest), int(qBlue(p) + rest));
    }
}

// One row over white as grey into `ziel`; false when a pixel of it has colour. Eight
// pixels at a time in lanes of 32 bits, with the arithmetic of `qPremultiply` and
// `qRgb`, so the same values as pixel by pixel; built also for AVX2 and picked when the
// program loads on a processor that has it. This pass is most of what a page someone
// waits for costs after its rendering.
using SbPixel8 = uint32_t __attribute__((vector_size(32)));
using SbBytes8 = uint8_t __attribute__((vector_size(8)));

template <SbAlpha A>
[[gnu::always_inline]] inline bool sbGrauZeileRumpf(const QRgb* zeile, int w, char* ziel) {
    SbPixel8 bunt{};
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        SbPixel8 p;
        std::memcpy(&p, zeile + x, sizeof p);
        SbPixel8 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if constexpr (A != SbAlpha::keins) {
            const SbPixel8 a = p >> 24;
            if constexpr (A == SbAlpha::gerade) {
                // qPremultiply, channel by channel: (c·a + (c·a >> 8) + 0x80) >> 8.
                r *= a;
                g *= a;
                b *= a;
                r = (r + (r >> 8) + 0x80) >> 8;
                g = (g + (g >> 8) + 0x80) >> 8;
                b = (b + (b >> 8) + 0x80) >> 8;
            }
            const SbPixel8 rest = 255 - a;
            r = (r + rest) & 0xFF;
            g = (g + rest) & 0xFF;
            b = (b + rest) & 0xFF;
        }
        bunt |= (r ^ g) | (g ^ b);
        const SbBytes8 grau = __builtin_convertvector(r, SbBytes8);
        std::memcpy(ziel + x, &grau, sizeof grau);
    }
    uint farbe = 0;
    for (int i = 0; i < 8; ++i) farbe |= bunt[i];
    for (; x < w; ++x) {
        const QRgb p = sbAufWeiss<A>(zeile[x]);
        farbe |= uint(qRed(p) ^ qGreen(p)) | uint(qGreen(p) ^ qBlue(p));
        ziel[x] = char(qRed(p));
    }
    return farbe == 0;
}

__attribute__((target_clones("avx2", "default"))) bool sbGrauZeileOhneAlpha(const QRgb* z, int w, char* ziel) {
    return sbGrauZeileRumpf<SbAlpha::keins>(z, w, ziel);
}
__attribute__((target_clones("avx2", "default"))) bool sbGrauZeileVormultipliziert(const QRgb* z, int w, char* ziel) {
    return sbGrauZeileRumpf<SbAlpha::vormultipliziert>(z, w, ziel);
}
__attribute__((target_clones("avx2", "default"))) bool sbGrauZeileGerade(const QRgb* z, int w, char* ziel) {
    return sbGrauZeileRumpf<SbAlpha::gerade>(z, w, ziel);
}

template <SbAlpha A>
bool sbGrauZeile(const QRgb* zeile, int w, char* ziel) {
    if constexpr (A == SbAlpha::keins) return sbGrauZeileOhneAlpha(zeile, w, ziel);
    else if constexpr (A == SbAlpha::vormultipliziert) return sbGrauZeileVormultipliziert(zeile, w, ziel);
    else return sbGrauZeileGerade(zeile, w, ziel);
}

template <SbAlpha A>
void sbFarbZeile(const QRgb* zeile, int w, char* ziel) {
    for (int x = 0; x < w; ++x) {
        const QRgb p = sbAufWeiss<A>(zeile[x]);
        ziel[3 * x] = char(qRed(p));
        ziel[3 * x + 1] = char(qGreen(p));
        ziel[3 * x + 2] = char(qBlue(p));
    }
}

// The picture's rows over white, grey or in colour, each into `ziel(y)` (where its
// pixels go, after its filter byte), `fertig(y)` told after each; false as soon as a
// row asked for in grey has colour. The picture is RGB32, ARGB32 or premultiplied.
template <class Ziel, class Fertig>
bool sbZeilen(const QImage& bild, bool grau, Ziel ziel, Fertig fertig) {
    const auto alle = [&]<SbAlpha A>() {
        for (int y = 0; y < bild.height(); ++y) {
            const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
            if (!grau)
                sbFarbZeile<A>(zeile, bild.width(), ziel(y));
            else if (!sbGrauZeile<A>(zeile, bild.width(), ziel(y)))
                return false;
            fertig(y);
        }
        return true;
    };
    switch (bild.format()) {
    case QImage::Format_RGB32: return alle.template operator()<SbAlpha::keins>();
    case QImage::Format_ARGB32: return alle.template operator()<SbAlpha::gerade>();
    default: return alle.template operator()<SbAlpha::vormultipliziert>();
    }
}

void pngBlock(QByteArray& out, const char* typ, const QByteArray& daten) {
    char laenge[4];
    qToBigEndian<quint32>(quint32(daten.size()), laenge);
    out.append(laenge, 4);
    QByteArray teil(typ, 4);
    teil.append(daten);
    out.append(teil);
    char pruef[4];
    qToBigEndian<quint32>(seitenCrc32(0, teil.constData(), size_t(teil.size())), pruef);
    out.append(pruef, 4);
}

QByteArray sbKopf(int w, int h, bool grau) {
    QByteArray kopf(13, 0);
    qToBigEndian<quint32>(quint32(w), kopf.data());
    qToBigEndian<quint32>(quint32(h), kopf.data() + 4);
    kopf[8] = 8;                   // bits per channel
    kopf[9] = char(grau ? 0 : 2);  // grey or RGB
    return kopf;
}

// The PNG of contiguous unfiltered rows, deflated at `stufe` (0: stored).
QByteArray sbAusRohenZeilen(const QByteArray& roh, int w, int h, bool grau, int stufe) {
    // Run-length matching only: script pages are long runs of white, and this is many
    // times quicker than the usual search at a small cost in size.
    z_stream z{};
    if (deflateInit2(&z, stufe, Z_DEFLATED, 15, 8, stufe > 0 ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK) return {};
    QByteArray gepackt(qsizetype(deflateBound(&z, uLong(roh.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(roh.constData()));
    z.avail_in = uInt(roh.size());
    z.next_out = reinterpret_cast<Bytef*>(gepackt.data());
    z.avail_out = uInt(gepackt.size());
    const int ergebnis = deflate(&z, Z_FINISH);
    const qsizetype groesse = qsizetype(z.total_out);
    deflateEnd(&z);
    if (ergebnis != Z_STREAM_END) return {};
    gepackt.resize(groesse);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    pngBlock(out, "IHDR", sbKopf(w, h, grau));
    pngBlock(out, "IDAT", gepackt);
    pngBlock(out, "IEND", {});
    return out;
}

// The picture's rows, contiguous; grey unless a pixel has colour.
QByteArray sbRoheZeilen(const QImage& bild, bool& grau) {
    for (const bool versuch : {true, false}) {
        grau = versuch;
        const qsizetype n = qsizetype(bild.width()) * (grau ? 1 : 3) + 1;
        QByteArray roh(n * bild.height(), Qt::Uninitialized);
        const auto ziel = [&](int y) {
            char* z = roh.data() + n * y;
            *z = 0;  // filter: none
            return z + 1;
        };
        if (sbZeilen(bild, grau, ziel, [](int) {})) return roh;
    }
    return {};
}

// The uncompressed PNG made in one pass over the picture, each row a stored block of
// its own (see `offeneZeilen`); `grau` false when a pixel has colour. Empty when a row
// is too long for one block.
QByteArray sbOffen(const QImage& bild, bool& grau) {
    const int w = bild.width(), h = bild.height();
    for (const bool versuch : {true, false}) {
        grau = versuch;
        const qsizetype n = qsizetype(w) * (grau ? 1 : 3) + 1;
        if (n > kGroessterBlock) return {};
        const qsizetype schritt = n + kBlockKopf, strom = 2 + schritt * h + 4;
        // Signature, IHDR block, the IDAT block's length and type, its data and
        // checksum, and the IEND block.
        constexpr qsizetype kVorStrom = 8 + 25 + 8;
        QByteArray out(kVorStrom + strom + 4 + 12, Qt::Uninitialized);
        char* p = out.data();
        {
            QByteArray anfang("\x89PNG\r\n\x1a\n", 8);
            pngBlock(anfang, "IHDR", sbKopf(w, h, grau));
            std::memcpy(p, anfang.constData(), 8 + 25);
        }
        char* idat = p + 8 + 25;
        qToBigEndian<quint32>(quint32(strom), idat);
        std::memcpy(idat + 4, "IDAT", 4);
        std::memcpy(idat + 8, kZlibKopf, 2);
        char* zeilen = idat + 10;
        uint32_t summe = 1;  // Adler-32 of nothing
        const auto ziel = [&](int y) {
            char* k = zeilen + schritt * y;
            k[0] = char(y == h - 1 ? 1 : 0);  // the last block is the final one
            k[1] = char(n & 0xFF);
            k[2] = char(n >> 8);
            k[3] = char(~n & 0xFF);
            k[4] = char((~n >> 8) & 0xFF);
            k[5] = 0;  // filter: none
            return k + 6;
        };
        // The stream's checksum of each row while it is still in the cache.
        const auto fertig = [&](int y) { summe = seitenAdler32(summe, zeilen + schritt * y + kBlockKopf, size_t(n)); };
        if (!sbZeilen(bild, grau, ziel, fertig)) continue;
        char* ende = zeilen + schritt * h;
        qToBigEndian<quint32>(summe, ende);
        // The block's checksum: its type and data.
        qToBigEndian<quint32>(seitenCrc32(0, idat + 4, size_t(4 + strom)), ende + 4);
        QByteArray schluss;
        pngBlock(schluss, "IEND", {});
        std::memcpy(ende + 8, schluss.constData(), 12);
        return out;
    }
    return {};
}

// Only the pixel formats the row writer takes.
QImage sbPassend(const QImage& bild) {
    const QImage::Format f = bild.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied) return bild;
    return bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QByteArray seitenPng(const QImage& eingang, bool ungepackt) {
    if (eingang.isNull()) return {};
    // Straight or premultiplied alpha over white in the same pass that writes the rows.
    const QImage bild = sbPassend(eingang);
    bool grau = true;
    if (ungepackt)
        if (QByteArray out = sbOffen(bild, grau); !out.isEmpty()) return out;
    const QByteArray roh = sbRoheZeilen(bild, grau);
    return sbAusRohenZeilen(roh, bild.width(), bild.height(), grau, ungepackt ? 0 : 1);
}

QByteArray seitenPngGepackt(const QByteArray& png) {
    const std::optional<RohePng> roh = eigenesPngLesen(png);
    if (!roh) return {};
    const qsizetype n = roh->zeilenLaenge();
    // The rows contiguous, as `seitenPng` compresses them, so the bytes are the same.
    QByteArray zeilen(n * roh->hoehe, Qt::Uninitialized);
    if (roh->abstand == n) {
        std::memcpy(zeilen.data(), roh->zeilen, size_t(n * roh->hoehe));
    } else {
        for (int y = 0; y < roh->hoehe; ++y) std::memcpy(zeilen.data() + n * y, roh->zeilen + roh->abstand * y, size_t(n));
    }
    return sbAusRohenZeilen(zeilen, roh->breite, roh->hoehe, !roh->farbig, 1);
}

}  // namespace kulisso
