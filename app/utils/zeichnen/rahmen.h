#pragma once
// A rounded box with a one-pixel edge, as fields and cards draw it: exactly the pixels of
// an antialiased `drawRoundedRect` of `r` shrunk by half a pixel with a pen of width 1,
// but only the four corners go through the path code, each as a small box of the same
// radius cut to its corner. The straight edges and the inside are whole pixels there,
// filled plainly; filling and stroking the whole outline was the largest single part of
// painting a page of fields. Where the four corners stand on one colour of an image the
// painter draws straight onto (a window's backing store, a grab), they are copied from a
// small box drawn once onto that colour: the same pixels again, without a path per
// corner of every field.
//
// Takes the plain path (the whole rounded rectangle drawn) where the shortcut could differ:
// a colour not fully opaque, a painter scaled or rotated or off whole pixels, a device
// other than the raster engine, or a box too small for its corners.

class QColor;
class QPainter;
class QRect;

namespace kulisso {

void randKastenMalen(QPainter& p, const QRect& r, int radius, const QColor& rand, const QColor& flaeche);

}  // namespace kulisso
