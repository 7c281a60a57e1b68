#pragma once
// One line of text, shaped once per text and font and then drawn from that memo.
//
// Shaping a text (finding its glyphs and their places) is the dearest part of
// painting it, and `QPainter::drawText` does it afresh on every paint. Rows of long
// lists show the same few hundred texts (numbers, titles, status words, icon glyphs)
// over and over, on every repaint, hover, scroll step and department switch: here
// each text is laid out once, on the user-interface thread, and drawn from its
// layout, placed and clipped as `drawText` places and clips it.

#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class QPaintDevice;

namespace kulisso {

// Draws `text` in the painter's font and pen as
// `p.drawText(rahmen, ausrichtung, text)` would. Alignment flags only; a text with
// line breaks or tabs, other flags, a right-to-left painter or a decorated font
// take `drawText` itself.
void zeichneZeile(QPainter& p, const QRectF& rahmen, int ausrichtung, const QString& text);

// The advance of `text` in `schrift` (as `QFontMetricsF::horizontalAdvance`), from
// the same memo.
qreal zeilenVorschub(const QFont& schrift, const QString& text, const QPaintDevice* geraet = nullptr);

// `text` cut with an ellipsis at the right to `breite`, as
// `QFontMetrics::elidedText(text, Qt::ElideRight, breite)`; a text that fits costs
// no shaping once it is in the memo.
QString zeileGekuerzt(const QFont& schrift, const QString& text, int breite, const QPaintDevice* geraet = nullptr);

}  // namespace kulisso
