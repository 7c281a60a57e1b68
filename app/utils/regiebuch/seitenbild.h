#pragma once
// Page pictures as the views show them: the PNG decoded at the display width.

#include <QByteArray>
#include <QImage>

namespace kulisso {

// The decoding width for a display width and pixel ratio: the width in device pixels,
// rounded up, at least 64. A picture at that width is shown pixel for pixel: a picture
// of another width drawn into the page's place is resampled a second time, and drawn
// without filtering it drops whole rows and columns of thin script.
int seitenBildBreite(double breite, double pixelRatio);

// The page PNG decoded at `seitenBildBreite`, the height following its proportions;
// a null image when the bytes are no PNG or cannot be decoded (the cache is read as the
// format it is written in, never by a format guessed from the bytes). Decodes scaled
// where the format allows it, so a large page never needs its full size in memory.
QImage seitenBild(const QByteArray& png, double breite, double pixelRatio);

// A page picture as PNG, made for speed: over white, grey when the page has no colour,
// rows unfiltered, the lowest zlib effort. `ungepackt`: the rows stored without
// compression, several times the size but made in one pass over the picture, for a
// picture someone waits for; `seitenBild` reads those rows where they lie, without
// inflating. Empty for a null picture.
QByteArray seitenPng(const QImage& bild, bool ungepackt = false);

// A picture of `seitenPng` compressed as `seitenPng(bild)` compresses it (the same
// bytes), from its rows, without going back to the picture; empty for bytes that are
// not such a picture.
QByteArray seitenPngGepackt(const QByteArray& png);

}  // namespace kulisso
