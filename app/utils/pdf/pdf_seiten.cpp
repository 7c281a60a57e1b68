/*
 * Lays out trees of blocks and writes them as a paged PDF, measuring in points throughout. A block
 * reports its height for a given width and paints itself into a rectangle; the functions near the
 * middle build the private block classes. `Dokument::alsPdf` first flattens each section into
 * atoms and assigns them to pages, then paints those pages, since headers and footers need the
 * final page count. Measuring and painting must agree, so both go through the same width and
 * layout helpers, and blocks cache their results in mutable fields. `pdfSafe` at the end replaces
 * characters that the embedded face cannot show.
 */
#include "utils/pdf/pdf_seiten.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kulisso::pdf {

// Looked up once per process and then kept, so a font installed later is not noticed. If none of
// the candidates is there, the first name is returned all the same and the toolkit picks the
// substitute.
QString schriftFamilie() {
    // The standard PDF face, or the first free face with its metrics; the toolkit's
    // own fallback would choose a wider face and change every line break.
    static const QString familie = [] {
        for (const char* f : {"Helvetica", "Nimbus Sans", "Liberation Sans", "Arimo"})
            if (QFontDatabase::hasFamily(QLatin1String(f))) return QString::fromLatin1(f);
        return QStringLiteral("Helvetica");
    }();
    return familie;
}

QFont schrift(qreal pt, bool fett) {
    // Kept per thread (documents are built on workers) and handed out as copies, which
    // share the resolved font: a table of thousands of cells then looks its face up
    // once per size instead of once per cell.
    thread_local QHash<QPair<qint64, bool>, QFont> schriften;
    // The size is keyed in thousandths of a point as an integer, so 9.5 becomes 9500 and tiny
    // floating-point differences do not create new entries.
    const QPair<qint64, bool> schluessel{qRound64(pt * 1000), fett};
    if (const auto it = schriften.constFind(schluessel); it != schriften.constEnd()) return *it;
    QFont f(schriftFamilie());
    f.setStyleHint(QFont::Helvetica);
    // Hinting would fit glyphs to the pixel grid, and at 72 units per inch that would distort the
    // widths on which line breaks rest.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(pt);
    f.setBold(fett);
    schriften.insert(schluessel, f);
    return f;
}

// Paints the band from `oben` to `unten` of a block, both measured from the block's own top. `r`
// is the rectangle of the whole block and may begin above the page: with `r.top()` at -550 and
// `oben` at 600 the visible part starts at 50. This general version paints everything and clips;
// `TextBlock` overrides it to leave out hidden lines.
void Block::malenAusschnitt(QPainter& p, const QRectF& r, qreal oben, qreal unten, QPaintDevice* geraet) const {
    p.save();
    p.setClipRect(QRectF(r.left(), r.top() + oben, r.width(), unten - oben));
    malen(p, r, geraet);
    p.restore();
}

namespace {

// ---- Blocks ----------------------------------------------------------------------

class TextBlock : public Block {
public:
    // A line break in the text is a forced line break in the layout.
    TextBlock(QString t, TextStil s) : text_(std::move(t)), stil_(std::move(s)) {
        text_.replace(QLatin1Char('\n'), QChar::LineSeparator);
    }

    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        setzen(breite, geraet);
        return hoehe_;
    }
    qreal natuerlicheBreite(QPaintDevice* geraet) const override {
        // Measured once, at full size and without wrapping; a negative value means not measured
        // yet.
        if (natuerlich_ < 0) {
            const QFontMetricsF fm(font(), geraet);
            qreal w = 0;
            for (const QString& z : text_.split(QChar::LineSeparator))
                w = std::max(w, fm.horizontalAdvance(z) + stil_.sperrung * z.size());
            // Rounded up with half a point to spare, so that a text given exactly its natural
            // width does not wrap through a rounding difference. 40.2 becomes 41, and an empty
            // text still gets 1.
            natuerlich_ = std::ceil(w + 0.5);
        }
        return natuerlich_;
    }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        setzen(r.width(), geraet);
        if (!layout_) return;
        p.setPen(stil_.farbe);
        layout_->draw(&p, r.topLeft());
    }
    void malenAusschnitt(QPainter& p, const QRectF& r, qreal oben, qreal unten, QPaintDevice* geraet) const override {
        setzen(r.width(), geraet);
        if (!layout_) return;
        p.save();
        p.setPen(stil_.farbe);
        // Whole lines only: a clipped line would still be in the file's text.
        for (int i = 0; i < layout_->lineCount(); ++i) {
            const QTextLine z = layout_->lineAt(i);
            const qreal a = z.y(), b = z.y() + z.height();
            if (a >= oben - 1e-6 && b <= unten + 1e-6) {
                z.draw(&p, r.topLeft());
            } else if (a < unten && b > oben && b - a > unten - oben + 1e-6) {
                // A line taller than the band (taller than a page) is clipped.
                p.setClipRect(QRectF(r.left(), r.top() + oben, r.width(), unten - oben));
                z.draw(&p, r.topLeft());
                p.setClipping(false);
            }
        }
        p.restore();
    }
    // The bottom edges of the lines, for splitting a text taller than a page.
    const QList<qreal>& linienUnten(qreal breite, QPaintDevice* geraet) const {
        setzen(breite, geraet);
        return unten_;
    }

private:
    // Only what differs from the plain face is set: each setter makes the font a copy
    // of its own that looks its face up again. `skala` sets the text smaller.
    QFont font(qreal skala = 1) const {
        QFont f = schrift(stil_.groesse * skala, stil_.fett);
        if (stil_.kursiv) f.setItalic(true);
        if (stil_.sperrung != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, stil_.sperrung * skala);
        return f;
    }
    // The font as the device resolves it, kept per thread for the styles in use: a
    // layout takes it over as it is instead of resolving a copy of its own.
    QFont fontFuer(QPaintDevice* geraet, qreal skala) const {
        // Without a device there is nothing to resolve against, and the plain font is used.
        if (!geraet) return font(skala);
        struct Schluessel {
            qint64 groesse, sperrung;
            bool fett, kursiv;
            int dpi;
            bool operator==(const Schluessel&) const = default;
        };
        struct Gleich {
            std::size_t operator()(const Schluessel& k) const {
                return qHashMulti(0, k.groesse, k.sperrung, k.fett, k.kursiv, k.dpi);
            }
        };
        thread_local std::unordered_map<Schluessel, QFont, Gleich> schriften;
        // Sizes and spacing go in as rounded thousandths, so the key compares exactly. The device
        // counts by its resolution alone, which lets a new writer at 72 dpi reuse the fonts of an
        // earlier one.
        const Schluessel k{qRound64(stil_.groesse * skala * 1000), qRound64(stil_.sperrung * skala * 1000), stil_.fett,
                           stil_.kursiv, geraet->logicalDpiY()};
        auto it = schriften.find(k);
        if (it == schriften.end()) {
            if (schriften.size() > 4000) schriften.clear();  // sizes made smaller to fit can be many
            it = schriften.emplace(k, QFont(font(skala), geraet)).first;
        }
        return it->second;
    }
    // Lines break between words only. A word wider than the whole width sets the text
    // smaller until that word fits its line; only a word that would need it smaller than
    // half its size (a long code or address, not a word of a language) breaks where it
    // must.
    void setzen(qreal breite, QPaintDevice* geraet) const {
        // The width alone is the key; the device is not compared. Reusing the layout is right
        // because `alsPdf` sets each of its writers to 72 dpi.
        if (layout_ && breite == breite_) return;
        breite_ = breite;
        const qreal b = std::max<qreal>(breite, 1);
        qreal skala = 1;
        qreal zuBreit = legen(b, geraet, skala, false);
        for (int versuch = 0; versuch < 4 && zuBreit > b + 0.01; ++versuch) {
            // The extra half percent guards against widths that do not shrink exactly in step with
            // the font size, which would otherwise cost another round.
            skala *= b / zuBreit * 0.995;
            if (skala < kKleinsteSkala) break;
            zuBreit = legen(b, geraet, skala, false);
        }
        // Reached after a scale below the limit as well as after four tries without a fit. The
        // scale goes back to 1 here because breaking anywhere makes shrinking needless.
        if (zuBreit > b + 0.01) legen(b, geraet, 1, true);
    }
    static constexpr qreal kKleinsteSkala = 0.5;
    // Lays the text out at `skala` of its size; the width of its widest line.
    qreal legen(qreal breite, QPaintDevice* geraet, qreal skala, bool irgendwo) const {
        layout_ = std::make_unique<QTextLayout>(text_, fontFuer(geraet, skala), geraet);
        QTextOption o;
        o.setWrapMode(!stil_.umbrechen ? QTextOption::NoWrap
                      : irgendwo       ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::WordWrap);
        o.setAlignment(stil_.ausrichtung == Ausrichtung::Mitte    ? Qt::AlignHCenter
                       : stil_.ausrichtung == Ausrichtung::Rechts ? Qt::AlignRight
                                                                 : Qt::AlignLeft);
        layout_->setTextOption(o);
        // Keeps the shaped glyphs after `endLayout`, as the same layout is drawn later in the
        // paint pass.
        layout_->setCacheEnabled(true);
        unten_.clear();
        qreal y = 0, breiteste = 0;
        layout_->beginLayout();
        for (;;) {
            if (stil_.maxZeilen > 0 && unten_.size() >= stil_.maxZeilen) break;
            QTextLine z = layout_->createLine();
            if (!z.isValid()) break;
            // The width has to be set before the height is read, since it decides which words, and
            // so which fonts, the line holds.
            z.setLineWidth(breite);
            z.setPosition(QPointF(0, y));
            y += z.height();
            unten_.append(y);
            breiteste = std::max(breiteste, z.naturalTextWidth());
        }
        layout_->endLayout();
        hoehe_ = y;
        // A text that does not wrap may run past its room as before.
        return stil_.umbrechen ? breiteste : 0;
    }

    QString text_;
    TextStil stil_;
    mutable qreal breite_ = -1;
    mutable qreal hoehe_ = 0;
    mutable qreal natuerlich_ = -1;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable QList<qreal> unten_;
};

// Widths of children side by side: those without flex at their natural width (as far
// as the space goes), the rest shared out by flex.
QList<qreal> zeilenBreiten(const QList<BlockPtr>& kinder, qreal breite, qreal abstand, QPaintDevice* geraet) {
    QList<qreal> w(kinder.size(), 0);
    qreal rest = breite - abstand * std::max<qsizetype>(0, kinder.size() - 1);
    qreal flexSumme = 0;
    for (qsizetype i = 0; i < kinder.size(); ++i) {
        if (kinder[i]->flex > 0) {
            flexSumme += kinder[i]->flex;
            continue;
        }
        // First come, first served: once the space is used up, later children without flex get 0.
        // The upper bound is kept at 0 or more because gaps alone can exceed the width, and
        // `std::clamp` needs ordered bounds.
        w[i] = std::clamp<qreal>(kinder[i]->natuerlicheBreite(geraet), 0, std::max<qreal>(rest, 0));
        rest -= w[i];
    }
    if (flexSumme > 0)
        for (qsizetype i = 0; i < kinder.size(); ++i)
            if (kinder[i]->flex > 0) w[i] = std::max<qreal>(rest, 0) * kinder[i]->flex / flexSumme;
    return w;
}

// Children side by side, as high as the tallest one. A row has no cut points of its own, so it
// moves to the next page as a whole.
class ZeileBlock : public Block {
public:
    ZeileBlock(QList<BlockPtr> k, qreal a, Senkrecht s) : kinder_(std::move(k)), abstand_(a), senkrecht_(s) {}
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        const QList<qreal> w = zeilenBreiten(kinder_, breite, abstand_, geraet);
        qreal h = 0;
        for (qsizetype i = 0; i < kinder_.size(); ++i) h = std::max(h, kinder_[i]->hoehe(w[i], geraet));
        return h;
    }
    qreal natuerlicheBreite(QPaintDevice* geraet) const override {
        qreal w = abstand_ * std::max<qsizetype>(0, kinder_.size() - 1);
        for (const BlockPtr& k : kinder_) w += k->natuerlicheBreite(geraet);
        return w;
    }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        const QList<qreal> w = zeilenBreiten(kinder_, r.width(), abstand_, geraet);
        QList<qreal> h(kinder_.size());
        qreal hoch = 0;
        // The heights are stored while the largest is sought, because the vertical alignment below
        // needs both. In a row 30 high, a child of 10 starts at 0, 10 or 20 for top, middle and
        // bottom.
        for (qsizetype i = 0; i < kinder_.size(); ++i) hoch = std::max(hoch, h[i] = kinder_[i]->hoehe(w[i], geraet));
        qreal x = r.left();
        for (qsizetype i = 0; i < kinder_.size(); ++i) {
            const qreal dy = senkrecht_ == Senkrecht::Oben ? 0 : senkrecht_ == Senkrecht::Mitte ? (hoch - h[i]) / 2 : hoch - h[i];
            kinder_[i]->malen(p, QRectF(x, r.top() + dy, w[i], h[i]), geraet);
            x += w[i] + abstand_;
        }
    }

private:
    QList<BlockPtr> kinder_;
    qreal abstand_;
    Senkrecht senkrecht_;
};

// Children side by side that continue on a new line when the width is used up. Measuring and
// painting share `legen`, so both arrive at the same line breaks.
class UmbruchBlock : public Block {
public:
    UmbruchBlock(QList<BlockPtr> k, qreal a, qreal z) : kinder_(std::move(k)), abstand_(a), zeilenAbstand_(z) {}
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override { return legen(breite, geraet, nullptr); }
    qreal natuerlicheBreite(QPaintDevice* geraet) const override {
        qreal w = abstand_ * std::max<qsizetype>(0, kinder_.size() - 1);
        for (const BlockPtr& k : kinder_) w += k->natuerlicheBreite(geraet);
        return w;
    }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        QList<QRectF> orte;
        legen(r.width(), geraet, &orte);
        // `legen` has added exactly one rectangle per child in the same order, relative to the
        // block's corner, so the index matches and a shift to `r` is enough.
        for (qsizetype i = 0; i < kinder_.size(); ++i) kinder_[i]->malen(p, orte[i].translated(r.topLeft()), geraet);
    }

private:
    // Places the children line by line; the height of all lines.
    qreal legen(qreal breite, QPaintDevice* geraet, QList<QRectF>* orte) const {
        qreal x = 0, y = 0, zeileHoch = 0;
        for (const BlockPtr& k : kinder_) {
            // A child wider than the block is limited to the full width and gets a line of its
            // own.
            const qreal w = std::min(k->natuerlicheBreite(geraet), breite);
            // With 100 points, gaps of 5 and children 40 wide, the third would start at 90 and
            // moves down. Testing `x > 0` keeps the first child of a line where it is, however
            // wide it may be, so no empty line comes before it.
            if (x > 0 && x + w > breite + 1e-6) {
                x = 0;
                y += zeileHoch + zeilenAbstand_;
                zeileHoch = 0;
            }
            const qreal h = k->hoehe(w, geraet);
            if (orte) orte->append(QRectF(x, y, w, h));
            zeileHoch = std::max(zeileHoch, h);
            x += w + abstand_;
        }
        return kinder_.isEmpty() ? 0 : y + zeileHoch;
    }
    QList<BlockPtr> kinder_;
    qreal abstand_, zeilenAbstand_;
};

// Children below each other at full width. Its fields are public because `atomeVon` takes a column
// apart and lets the children flow singly; `malen` here serves columns nested inside another
// block, which stay in one piece.
class SpalteBlock : public Block {
public:
    SpalteBlock(QList<BlockPtr> k, qreal a) : kinder(std::move(k)), abstand(a) {}
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        qreal h = abstand * std::max<qsizetype>(0, kinder.size() - 1);
        for (const BlockPtr& k : kinder) h += k->hoehe(breite, geraet);
        return h;
    }
    qreal natuerlicheBreite(QPaintDevice* geraet) const override {
        qreal w = 0;
        for (const BlockPtr& k : kinder) w = std::max(w, k->natuerlicheBreite(geraet));
        return w;
    }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        qreal y = r.top();
        for (const BlockPtr& k : kinder) {
            const qreal h = k->hoehe(r.width(), geraet);
            k->malen(p, QRectF(r.left(), y, r.width(), h), geraet);
            y += h + abstand;
        }
    }
    QList<BlockPtr> kinder;
    qreal abstand;
};

class LueckeBlock : public Block {
public:
    LueckeBlock(qreal h, qreal b) : h_(h), b_(b) {}
    qreal hoehe(qreal, QPaintDevice*) const override { return h_; }
    qreal natuerlicheBreite(QPaintDevice*) const override { return b_; }
    void malen(QPainter&, const QRectF&, QPaintDevice*) const override {}

private:
    qreal h_, b_;
};

// A frame around at most one child: `aussen` is the space outside the fill and border, `innen` the
// space between them and the child. Both count towards height and natural width. The box flows as
// one piece, and a column or table inside it is not split over pages.
class BoxBlock : public Block {
public:
    BoxBlock(BlockPtr k, BoxStil s) : kind_(std::move(k)), stil_(std::move(s)) {}
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        const qreal innenB = breite - waagrecht();
        return senkrecht() + (kind_ ? kind_->hoehe(std::max<qreal>(innenB, 0), geraet) : 0);
    }
    qreal natuerlicheBreite(QPaintDevice* geraet) const override {
        return waagrecht() + (kind_ ? kind_->natuerlicheBreite(geraet) : 0);
    }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        const QRectF aussen = r.marginsRemoved(stil_.aussen);
        if (stil_.fuellung || stil_.rand) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(stil_.fuellung ? QBrush(*stil_.fuellung) : QBrush(Qt::NoBrush));
            p.setPen(stil_.rand ? QPen(stil_.rand->farbe, stil_.rand->breite) : QPen(Qt::NoPen));
            // A pen paints half its width to either side of the path. Moving the rectangle in by
            // that half keeps the border within the box: a border of 1 is drawn 0.5 further in.
            const qreal halb = stil_.rand ? stil_.rand->breite / 2 : 0;
            const QRectF f = aussen.adjusted(halb, halb, -halb, -halb);
            if (stil_.radius > 0)
                p.drawRoundedRect(f, stil_.radius, stil_.radius);
            else
                p.drawRect(f);
            p.restore();
        }
        if (!kind_) return;
        const QRectF innen = aussen.marginsRemoved(stil_.innen);
        // The child gets the height it asks for, not the one left in the box, so it sits at the
        // top when the box is given more room.
        kind_->malen(p, QRectF(innen.topLeft(), QSizeF(innen.width(), kind_->hoehe(innen.width(), geraet))), geraet);
    }

private:
    qreal waagrecht() const { return stil_.aussen.left() + stil_.aussen.right() + stil_.innen.left() + stil_.innen.right(); }
    qreal senkrecht() const { return stil_.aussen.top() + stil_.aussen.bottom() + stil_.innen.top() + stil_.innen.bottom(); }
    BlockPtr kind_;
    BoxStil stil_;
};

// A filled rectangle instead of a pen stroke, so the thickness counts exactly as height. Its
// natural width is 0, so in a row it is invisible unless it is wrapped with a flex.
class LinieBlock : public Block {
public:
    LinieBlock(qreal d, QColor f) : d_(d), f_(std::move(f)) {}
    qreal hoehe(qreal, QPaintDevice*) const override { return d_; }
    qreal natuerlicheBreite(QPaintDevice*) const override { return 0; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice*) const override {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), d_), f_);
    }

private:
    qreal d_;
    QColor f_;
};

// A picture of fixed size in points, whatever width it is offered. A null image draws nothing but
// still takes up its room, so the layout does not depend on whether decoding worked.
class BildBlock : public Block {
public:
    BildBlock(QImage b, QSizeF g, bool s, qreal d) : bild_(std::move(b)), groesse_(g), strecken_(s), deckkraft_(d) {}
    qreal hoehe(qreal, QPaintDevice*) const override { return groesse_.height(); }
    qreal natuerlicheBreite(QPaintDevice*) const override { return groesse_.width(); }
    void malen(QPainter& p, const QRectF& r, QPaintDevice*) const override {
        if (bild_.isNull()) return;
        QRectF ziel(r.topLeft(), groesse_);
        if (!strecken_) {
            // Fits the picture inside the area and centres it: 200 × 100 pixels in 150 × 110
            // points become 150 × 75, moved down by 17.5.
            const QSizeF s = QSizeF(bild_.size()).scaled(groesse_, Qt::KeepAspectRatio);
            ziel = QRectF(r.left() + (groesse_.width() - s.width()) / 2, r.top() + (groesse_.height() - s.height()) / 2,
                          s.width(), s.height());
        }
        p.save();
        p.setOpacity(std::clamp<qreal>(deckkraft_, 0, 1));
        p.drawImage(ziel, bild_);
        p.restore();
    }

private:
    QImage bild_;
    QSizeF groesse_;
    bool strecken_;
    qreal deckkraft_;
};

// A free drawing area. The function sees its own corner as the origin and must keep to `groesse_`,
// as anything outside is cut off; what it changes on the painter is undone afterwards. It runs at
// paint time, so it may not rely on objects that lived only while the document was built.
class LeinwandBlock : public Block {
public:
    LeinwandBlock(QSizeF g, std::function<void(QPainter&, QSizeF)> m) : groesse_(g), malen_(std::move(m)) {}
    qreal hoehe(qreal, QPaintDevice*) const override { return groesse_.height(); }
    qreal natuerlicheBreite(QPaintDevice*) const override { return groesse_.width(); }
    void malen(QPainter& p, const QRectF& r, QPaintDevice*) const override {
        if (!malen_) return;
        p.save();
        // Set before the shift, since the rectangle is in page coordinates, and intersected so
        // that a clip already in force stays effective.
        p.setClipRect(QRectF(r.topLeft(), groesse_), Qt::IntersectClip);
        p.translate(r.topLeft());
        malen_(p, groesse_);
        p.restore();
    }

private:
    QSizeF groesse_;
    std::function<void(QPainter&, QSizeF)> malen_;
};

// Gives a block a share of the free width in a row. `atomeVon` does not look inside the wrapper,
// so a text, column or table placed in it directly on the page flows as a single piece and is not
// split at lines or rows.
class FlexHuelle : public Block {
public:
    FlexHuelle(BlockPtr b, qreal f) : b_(std::move(b)) { flex = f; }
    qreal hoehe(qreal w, QPaintDevice* g) const override { return b_->hoehe(w, g); }
    qreal natuerlicheBreite(QPaintDevice* g) const override { return b_->natuerlicheBreite(g); }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* g) const override { b_->malen(p, r, g); }

private:
    BlockPtr b_;
};

// A mark for `atomeVon`, which unwraps it and tags the pieces inside. Within a row or box it has
// no effect and passes everything through.
class MitNaechstem : public Block {
public:
    explicit MitNaechstem(BlockPtr b) : b(std::move(b)) {}
    qreal hoehe(qreal w, QPaintDevice* g) const override { return b->hoehe(w, g); }
    qreal natuerlicheBreite(QPaintDevice* g) const override { return b->natuerlicheBreite(g); }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* g) const override { b->malen(p, r, g); }

    BlockPtr b;
};

// Measures and paints its child at `w_` and ignores the width it is offered; measuring with any
// other width would give a height that does not match the painted lines.
class FesteBreite : public Block {
public:
    FesteBreite(BlockPtr b, qreal w) : b_(std::move(b)), w_(w) {}
    qreal hoehe(qreal, QPaintDevice* g) const override { return b_->hoehe(w_, g); }
    qreal natuerlicheBreite(QPaintDevice*) const override { return w_; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* g) const override {
        b_->malen(p, QRectF(r.left(), r.top(), w_, r.height()), g);
    }

private:
    BlockPtr b_;
    qreal w_;
};

// ---- Tables ----------------------------------------------------------------------

class TabelleBlock;

// One row of a table, flowing on its own.
class TabZeileBlock : public Block {
public:
    TabZeileBlock(const TabelleBlock* t, int i) : t_(t), i_(i) {}
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override;
    qreal natuerlicheBreite(QPaintDevice*) const override { return 0; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override;

private:
    const TabelleBlock* t_;
    int i_;
};

// Holds the table's data and one block per row, so that `atomeVon` can spread the rows over pages.
// The rows keep the address of this object, which therefore has to stay in place; `tabelle`
// creates it directly on the heap.
class TabelleBlock : public Block {
public:
    explicit TabelleBlock(Tabelle t) : t(std::move(t)) {
        // The natural width is 0, so without a flex a table in a row would get no room.
        flex = 1;
        // `this->t` is needed because the parameter of the same name has just been moved from.
        for (int i = 0; i < this->t.zeilen.size(); ++i) zeilen.append(std::make_shared<TabZeileBlock>(this, i));
    }
    // Fixed columns first, then the rest by shares: at 400 points, one column fixed at 100 and
    // shares of 1 and 2 give 100, 100 and 200. When the fixed ones use up the width, columns with
    // a share get 0. The last result is kept because each row asks again for measuring and
    // painting.
    QList<qreal> spaltenBreiten(qreal breite) const {
        if (breite == cacheBreite_) return cache_;
        QList<qreal> w;
        qreal fest = 0, anteile = 0;
        for (const TabellenSpalte& s : t.spalten) {
            if (s.breite > 0)
                fest += s.breite;
            else
                anteile += std::max<qreal>(s.anteil, 0);
        }
        const qreal rest = std::max<qreal>(breite - fest, 0);
        for (const TabellenSpalte& s : t.spalten)
            w.append(s.breite > 0 ? s.breite : anteile > 0 ? rest * std::max<qreal>(s.anteil, 0) / anteile : 0);
        cacheBreite_ = breite;
        cache_ = w;
        return w;
    }
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        qreal h = 0;
        for (const auto& z : zeilen) h += z->hoehe(breite, geraet);
        return h;
    }
    qreal natuerlicheBreite(QPaintDevice*) const override { return 0; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        qreal y = r.top();
        for (const auto& z : zeilen) {
            const qreal h = z->hoehe(r.width(), geraet);
            z->malen(p, QRectF(r.left(), y, r.width(), h), geraet);
            y += h;
        }
    }

    Tabelle t;
    QList<std::shared_ptr<TabZeileBlock>> zeilen;

private:
    mutable qreal cacheBreite_ = -1;
    mutable QList<qreal> cache_;
};

// The tallest cell plus the padding. Cells beyond the last column are ignored and null cells count
// as empty. The width given to a cell has to be worked out just as in `malen`, or its text would
// wrap differently from what was measured.
qreal TabZeileBlock::hoehe(qreal breite, QPaintDevice* geraet) const {
    const TabellenZeile& z = t_->t.zeilen[i_];
    const QList<qreal> w = t_->spaltenBreiten(breite);
    qreal h = 0;
    for (qsizetype c = 0; c < z.zellen.size() && c < w.size(); ++c)
        if (z.zellen[c]) h = std::max(h, z.zellen[c]->hoehe(std::max<qreal>(w[c] - z.innen.left() - z.innen.right(), 1), geraet));
    return h + z.innen.top() + z.innen.bottom();
}

// Paints from back to front: the fill of the row, the fills of the cells, the contents, then the
// grid and the separating lines.
void TabZeileBlock::malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const {
    const TabellenZeile& z = t_->t.zeilen[i_];
    if (z.fuellung) p.fillRect(r, *z.fuellung);
    const QList<qreal> w = t_->spaltenBreiten(r.width());
    qreal x = r.left();
    for (qsizetype c = 0; c < w.size(); ++c) {
        if (c < z.zellenFuellung.size() && z.zellenFuellung[c]) p.fillRect(QRectF(x, r.top(), w[c], r.height()), *z.zellenFuellung[c]);
        x += w[c];
    }
    x = r.left();
    // A second loop, so that the fill of one cell cannot cover text that runs over from the cell
    // before it.
    for (qsizetype c = 0; c < w.size(); ++c) {
        if (c < z.zellen.size() && z.zellen[c]) {
            const qreal zb = std::max<qreal>(w[c] - z.innen.left() - z.innen.right(), 1);
            z.zellen[c]->malen(p, QRectF(x + z.innen.left(), r.top() + z.innen.top(), zb, z.zellen[c]->hoehe(zb, geraet)), geraet);
        }
        x += w[c];
    }
    if (t_->t.gitter) {
        const Rand& g = *t_->t.gitter;
        p.save();
        p.setPen(QPen(g.farbe, g.breite));
        p.setBrush(Qt::NoBrush);
        // Neighbouring cells draw their common edge at the same place, so inner lines look no
        // thicker than outer ones.
        qreal gx = r.left();
        for (qreal cw : w) {
            p.drawRect(QRectF(gx, r.top(), cw, r.height()));
            gx += cw;
        }
        p.restore();
    }
    if (t_->t.linienZwischen && i_ + 1 < t_->t.zeilen.size()) {
        const Rand& l = *t_->t.linienZwischen;
        // Centred on the edge between two rows. The last row gets none, so the table does not end
        // in a line.
        p.fillRect(QRectF(r.left(), r.bottom() - l.breite / 2, r.width(), l.breite), l.farbe);
    }
    if (t_->t.linienSpalten) {
        const Rand& l = *t_->t.linienSpalten;
        qreal sx = r.left();
        for (qsizetype c = 0; c + 1 < w.size(); ++c) {
            sx += w[c];
            p.fillRect(QRectF(sx - l.breite / 2, r.top(), l.breite, r.height()), l.farbe);
        }
    }
    if (z.linieOben) p.fillRect(QRectF(r.left(), r.top() - z.linieOben->breite / 2, r.width(), z.linieOben->breite), z.linieOben->farbe);
}

// ---- Flowing onto pages ------------------------------------------------------------

// A piece that flows as a whole: a block, or a band of it (a text split by lines).
struct Atom {
    const Block* block = nullptr;
    BlockPtr halter;           // keeps the block alive
    qreal h = 0;               // height of this piece
    qreal versatz = 0;         // top of the piece within the block
    qreal blockHoehe = 0;      // the block's full height
    // Rows of a table: the header rows to repeat on a continued page; set on body rows.
    std::shared_ptr<const QList<Atom>> kopf;
    bool istKopf = false;
    qreal zusammen = 0;        // height to keep together from here (a header with its first row)
    const QList<qreal>* schnitte = nullptr;  // line edges, for splitting
    bool mitNaechstem = false;  // keeps to one page with the atom after it
};

// Flattens a block into pieces that may be separated by a page break, descending into columns and
// tables. `b` must not be null; `alsPdf` filters such entries at the top level. Everything else
// becomes one piece, so nesting a column in a box is enough to keep it together.
void atomeVon(const BlockPtr& b, qreal breite, QPaintDevice* geraet, QList<Atom>& raus) {
    if (auto* m = dynamic_cast<const MitNaechstem*>(b.get())) {
        const qsizetype vorher = raus.size();
        atomeVon(m->b, breite, geraet, raus);
        // Marks each piece that came out of the wrapper, so the whole group holds together and its
        // last piece holds on to whatever follows.
        for (qsizetype i = vorher; i < raus.size(); ++i) raus[i].mitNaechstem = true;
        return;
    }
    if (auto* s = dynamic_cast<const SpalteBlock*>(b.get())) {
        for (qsizetype i = 0; i < s->kinder.size(); ++i) {
            // The gap between children is a piece of its own, without a block to paint.
            if (i > 0 && s->abstand > 0) raus.append(Atom{nullptr, {}, s->abstand, 0, s->abstand});
            atomeVon(s->kinder[i], breite, geraet, raus);
        }
        return;
    }
    if (auto* t = dynamic_cast<const TabelleBlock*>(b.get())) {
        auto kopf = std::make_shared<QList<Atom>>();
        qreal kopfHoehe = 0;
        int ersteZeile = -1;
        for (int i = 0; i < t->zeilen.size(); ++i) {
            const qreal h = t->zeilen[i]->hoehe(breite, geraet);
            // The row block does not keep its table alive, so the holder is the table `b` itself.
            Atom a{t->zeilen[i].get(), b, h, 0, h};
            // Header rows are just those before the first body row. One marked as a header further
            // down is treated as an ordinary row.
            if (t->t.zeilen[i].kopf && ersteZeile < 0) {
                a.istKopf = true;
                kopf->append(a);
                kopfHoehe += h;
            } else if (ersteZeile < 0) {
                ersteZeile = i;
            }
        }
        // Header rows stay with the first body row.
        const qreal ersteHoehe = ersteZeile >= 0 ? t->zeilen[ersteZeile]->hoehe(breite, geraet) : 0;
        qreal bisher = 0;
        for (const Atom& k : *kopf) {
            Atom a = k;
            // The room needed from this header row to the end of the first body row. With headers
            // of 20 and 16 and a body row of 24, the first asks for 60 and the second for 40, so a
            // header is not left alone at the foot of a page.
            a.zusammen = kopfHoehe - bisher + ersteHoehe;
            bisher += k.h;
            raus.append(a);
        }
        // One list shared by the body rows; null means that nothing is repeated on a new page.
        std::shared_ptr<const QList<Atom>> wiederholen = t->t.kopfWiederholen && !kopf->isEmpty() ? kopf : nullptr;
        for (int i = kopf->size(); i < t->zeilen.size(); ++i) {
            const qreal h = t->zeilen[i]->hoehe(breite, geraet);
            Atom a{t->zeilen[i].get(), b, h, 0, h};
            a.kopf = wiederholen;
            a.istKopf = false;
            raus.append(a);
        }
        return;
    }
    const qreal h = b->hoehe(breite, geraet);
    Atom a{b.get(), b, h, 0, h};
    // Only a bare text block gets cut points. The height was measured just above at the same
    // width, so the line edges belong to the same layout.
    if (auto* t = dynamic_cast<const TextBlock*>(b.get())) a.schnitte = &t->linienUnten(breite, geraet);
    raus.append(a);
}

struct Platziert {
    Atom a;
    qreal y = 0;
    qreal h = 0;  // as placed (less than a.h when clipped)
};

// What the first pass decides about a page and the second needs for painting it. The heights of
// header and footer are stored because the content area was worked out from them.
struct SeitenPlan {
    QList<Platziert> teile;
    qreal kopfHoehe = 0;
    qreal fussHoehe = 0;
    int abschnitt = 0;
    int seiteImAbschnitt = 1;
};

}  // namespace

// The characters are taken as they are. Text that may hold some the face lacks has to go through
// `pdfSafe` first.
BlockPtr text(const QString& t, const TextStil& stil) { return std::make_shared<TextBlock>(t, stil); }
BlockPtr zeile(QList<BlockPtr> kinder, qreal abstand, Senkrecht senkrecht) {
    return std::make_shared<ZeileBlock>(std::move(kinder), abstand, senkrecht);
}
BlockPtr umbruchZeile(QList<BlockPtr> kinder, qreal abstand, qreal zeilenAbstand) {
    return std::make_shared<UmbruchBlock>(std::move(kinder), abstand, zeilenAbstand);
}
BlockPtr spalte(QList<BlockPtr> kinder, qreal abstand) { return std::make_shared<SpalteBlock>(std::move(kinder), abstand); }
// With a flex it is a spring: in a row it takes the free width and pushes its neighbours apart.
BlockPtr luecke(qreal hoehe, qreal breite, qreal flex) {
    auto b = std::make_shared<LueckeBlock>(hoehe, breite);
    b->flex = flex;
    return b;
}
BlockPtr box(BlockPtr kind, const BoxStil& stil) { return std::make_shared<BoxBlock>(std::move(kind), stil); }
BlockPtr linie(qreal dicke, const QColor& farbe) { return std::make_shared<LinieBlock>(dicke, farbe); }
// Bytes that cannot be decoded give a null image, which keeps its room on the page and stays
// blank.
BlockPtr bild(const QByteArray& png, QSizeF groesse, bool strecken, qreal deckkraft) {
    return bild(QImage::fromData(png), groesse, strecken, deckkraft);
}
BlockPtr bild(const QImage& b, QSizeF groesse, bool strecken, qreal deckkraft) {
    return std::make_shared<BildBlock>(b, groesse, strecken, deckkraft);
}
BlockPtr leinwand(QSizeF groesse, std::function<void(QPainter&, QSizeF)> malen) {
    return std::make_shared<LeinwandBlock>(groesse, std::move(malen));
}
BlockPtr mitFlex(BlockPtr b, qreal flex) { return std::make_shared<FlexHuelle>(std::move(b), flex); }
BlockPtr festeBreite(BlockPtr b, qreal breite) { return std::make_shared<FesteBreite>(std::move(b), breite); }
BlockPtr mitNaechstem(BlockPtr b) { return std::make_shared<MitNaechstem>(std::move(b)); }
BlockPtr tabelle(Tabelle t) { return std::make_shared<TabelleBlock>(std::move(t)); }

namespace {

// The writer sets title and creator only; the author goes into the document
// information by an incremental update (a new version of the information object with
// its own cross-reference section), which leaves every byte before it untouched. A
// file the update cannot be made on is returned as it is. `autor` is a PDF string as it
// stands in the file, with its delimiters.
QByteArray pdfMitAutor(const QByteArray& pdf, const QByteArray& autor) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype trailer = pdf.lastIndexOf("trailer", start);
    // Both results are tested together: a `start` of -1 would let the second search begin at the
    // end of the data, so its result alone proves nothing.
    if (start < 0 || trailer < 0) return pdf;
    // 9 is the length of "startxref". The number on the line after it is the offset of the
    // existing cross-reference table, which the new trailer has to point back to.
    const QByteArray nachStart = pdf.mid(start + 9).trimmed();
    bool ok = false;
    const qint64 vorige = nachStart.left(nachStart.indexOf('\n') < 0 ? nachStart.size() : nachStart.indexOf('\n'))
                              .trimmed()
                              .toLongLong(&ok);
    if (!ok) return pdf;
    const QString kopf = QString::fromLatin1(pdf.mid(trailer, start - trailer));
    static const QRegularExpression infoRef(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression rootRef(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression groesse(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression kennung(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
    const auto info = infoRef.match(kopf), root = rootRef.match(kopf), size = groesse.match(kopf);
    if (!info.hasMatch() || !root.hasMatch() || !size.hasMatch()) return pdf;
    // The leading line break keeps object 12 from being found inside "112 0 obj".
    const QByteArray objKopf = "\n" + info.captured(1).toLatin1() + " 0 obj";
    const qsizetype obj = pdf.lastIndexOf(objKopf, trailer);
    const qsizetype objEnde = obj < 0 ? -1 : pdf.indexOf("endobj", obj);
    if (objEnde < 0) return pdf;
    const QByteArray alt = pdf.mid(obj + objKopf.size(), objEnde - obj - objKopf.size());
    const qsizetype auf = alt.indexOf("<<"), zu = alt.lastIndexOf(">>");
    if (auf < 0 || zu <= auf) return pdf;
    QByteArray aus = pdf;
    if (!aus.endsWith('\n')) aus += '\n';
    const qsizetype objStelle = aus.size();
    // Copies the old dictionary up to its closing brackets and adds the author before closing it
    // again, so `<< /Title (X) >>` keeps its title. The object keeps its number, which makes this
    // version replace the earlier one for a reader.
    aus += info.captured(1).toLatin1() + " 0 obj\n" + alt.mid(auf, zu - auf) + "/Author " + autor + "\n>>\nendobj\n";
    const qsizetype xref = aus.size();
    // A section with a single entry, for the information object. An entry has to be exactly 20
    // bytes long, hence the ten digits and the blank before the line break: offset 48213 is
    // written as "0000048213 00000 n ".
    aus += "xref\n" + info.captured(1).toLatin1() + " 1\n" +
           QByteArray::number(objStelle).rightJustified(10, '0') + " 00000 n \n";
    const auto id = kennung.match(kopf);
    // `/Size` stays the same because no new object number was used. `/Prev` leads to the old
    // table, through which the other objects are still found.
    aus += "trailer\n<< /Size " + size.captured(1).toLatin1() + " /Root " + root.captured(1).toLatin1() + " 0 R /Info " +
           info.captured(1).toLatin1() + " 0 R /Prev " + QByteArray::number(vorige) +
           (id.hasMatch() ? " " + id.captured(0).toLatin1() : QByteArray()) + " >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return aus;
}

}  // namespace

// The layout works with the page as it is read, so landscape swaps the sides: A4 turns from 595 ×
// 842 into 842 × 595 points.
QSizeF Seitenform::punkte() const {
    const QSizeF s = groesse.size(QPageSize::Point);
    return quer ? s.transposed() : s;
}

// Works in two passes over the same blocks. The first measures, breaks and assigns pieces to
// pages; the second paints them, when the page count is known. The author is added to the finished
// bytes at the end.
QByteArray Dokument::alsPdf(int* seitenZahl) const {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&puffer);
    pdf.setResolution(72);  // one device unit per point
    pdf.setCreator(ersteller);
    if (!titel.isEmpty()) pdf.setTitle(titel);
    QPaintDevice* geraet = &pdf;

    // `inhalt` is section 0 even when it is empty, so there is a first section whose form can be
    // read below.
    QList<QList<BlockPtr>> abschnitte{inhalt};
    abschnitte += weitereAbschnitte;
    // Page size and margins of each section.
    QList<Seitenform> form;
    for (qsizetype i = 0; i < abschnitte.size(); ++i)
        form.append(i < formen.size() && formen[i] ? *formen[i] : Seitenform{seitenGroesse, false, raender});
    const auto layoutVon = [&](int a) {
        // The margins are zero so that the painter's origin is the corner of the paper; the real
        // margins are applied in the code below. The orientation has to match the swap in
        // `punkte`.
        return QPageLayout(form[a].groesse, form[a].quer ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    const auto breiteVon = [&](int a) {
        return std::max<qreal>(form[a].punkte().width() - form[a].raender.left() - form[a].raender.right(), 1);
    };
    // The first page begins with the painter, so its layout must be set before that.
    pdf.setPageLayout(layoutVon(0));
    // Builds the header or footer just to learn its height. No function, or a null result, means
    // no room is reserved.
    const auto teilHoehe = [&](const std::function<BlockPtr(const SeitenKontext&)>& bau, const SeitenKontext& k,
                               qreal breite) -> qreal {
        if (!bau) return 0;
        const BlockPtr b = bau(k);
        return b ? b->hoehe(breite, geraet) : 0;
    };

    // ---- Layout pass: every atom measured once, then flowed.
    QList<SeitenPlan> seiten;
    qreal oben = 0, unten = 0, y = 0;
    bool inhaltDa = false;  // something other than repeated headers stands on the page
    int abschnitt = 0, ersteSeiteDesAbschnitts = 0;
    // Opens a page and works out its content area: on a page 842 high with a bottom margin of 24
    // and a footer of 10, content ends at 808. The page count passed on is 0, as it is not known
    // yet, so the height of a header or footer must not depend on it.
    const auto neueSeite = [&] {
        SeitenPlan s;
        s.abschnitt = abschnitt;
        // Counted before the page is added: if a section begins when three pages exist, its first
        // page gets 3 - 3 + 1 = 1.
        s.seiteImAbschnitt = int(seiten.size()) - ersteSeiteDesAbschnitts + 1;
        const SeitenKontext k{int(seiten.size()) + 1, 0, s.abschnitt, s.seiteImAbschnitt};
        s.kopfHoehe = teilHoehe(kopf, k, breiteVon(abschnitt));
        s.fussHoehe = teilHoehe(fuss, k, breiteVon(abschnitt));
        seiten.append(s);
        oben = form[abschnitt].raender.top() + s.kopfHoehe;
        unten = form[abschnitt].punkte().height() - form[abschnitt].raender.bottom() - s.fussHoehe;
        y = oben;
        inhaltDa = false;
    };
    // There is a page from the start, so an empty document still yields one and `seiten.last()` is
    // valid.
    neueSeite();
    const auto setzen = [&](const Atom& a, qreal h) {
        seiten.last().teile.append(Platziert{a, y, h});
        y += h;
    };

    // Counts with the variable declared above instead of one of its own, because `neueSeite` reads
    // it to find the form of the current section.
    for (abschnitt = 0; abschnitt < abschnitte.size(); ++abschnitt) {
        if (abschnitt > 0) {
            ersteSeiteDesAbschnitts = int(seiten.size());
            neueSeite();
        }
        const qreal breite = breiteVon(abschnitt);
        QList<Atom> atome;
        for (const BlockPtr& b : abschnitte[abschnitt])
            if (b) atomeVon(b, breite, geraet, atome);
        // What keeps with its next needs the room of both (and of what that keeps with).
        for (qsizetype i = atome.size() - 2; i >= 0; --i)
            if (atome[i].mitNaechstem)
                atome[i].zusammen = std::max(atome[i].zusammen, atome[i].h + std::max(atome[i + 1].h, atome[i + 1].zusammen));
        for (qsizetype i = 0; i < atome.size(); ++i) {
            // A copy, because the insertions below can move the list's storage.
            Atom a = atome[i];
            const qreal platz = unten - y;
            const qreal brauche = std::max(a.h, a.zusammen);
            // A piece is set if it fits together with what it must stay with. On a page without
            // content it is enough that the piece itself fits: a group taller than a page would
            // otherwise be moved on for ever.
            if (brauche <= platz + 1e-6 || (!inhaltDa && a.h <= platz + 1e-6)) {
                setzen(a, a.h);
                // Gaps do not count as content, and neither do repeated headers, so after a page
                // break a piece that is too tall goes on to be split below instead of opening yet
                // another page.
                if (a.block) inhaltDa = true;
                continue;
            }
            if (inhaltDa) {
                // Moves on, with the table's header above it when it repeats.
                neueSeite();
                if (a.kopf && !a.istKopf)
                    for (const Atom& k : *a.kopf)
                        if (k.h <= unten - y) setzen(k, k.h);
                // Tries the same piece again on the new page, where `inhaltDa` is false, so this
                // branch is not taken twice in a row.
                --i;
                continue;
            }
            // Taller than what a page gives: split at a line edge, else clip.
            if (a.schnitte) {
                qreal schnitt = -1;
                // The edges ascend, so the last match is the lowest that fits. Lines of 12 in a
                // text of 1200 with 790 points of room are cut at 780; the remaining 420 follow as
                // a piece with `versatz` 780 and are tested like any other.
                for (qreal u : *a.schnitte)
                    if (u > a.versatz + 1e-6 && u - a.versatz <= platz + 1e-6) schnitt = u;
                if (schnitt > 0) {
                    Atom erst = a, rest = a;
                    erst.h = schnitt - a.versatz;
                    rest.versatz = schnitt;
                    rest.h = a.versatz + a.h - schnitt;
                    setzen(erst, erst.h);
                    inhaltDa = true;
                    atome.insert(i + 1, rest);
                    continue;
                }
            }
            if (platz <= 0) {
                neueSeite();
                --i;
                continue;
            }
            setzen(a, platz);  // clipped at the bottom edge
            inhaltDa = true;
            // Only text goes on after being clipped; a block without line edges ends at the bottom
            // of this page. The tolerance avoids a further piece of practically no height.
            if (a.schnitte && a.versatz + platz < a.blockHoehe - 1e-6) {
                // A single line taller than the page: the rest of the text goes on.
                Atom rest = a;
                rest.versatz = a.versatz + platz;
                rest.h = a.h - platz;
                atome.insert(i + 1, rest);
            }
        }
    }

    // ---- Paint pass.
    const int n = int(seiten.size());
    QPainter p(&pdf);
    for (int s = 0; s < n; ++s) {
        const SeitenPlan& plan = seiten[s];
        if (s > 0) {
            // A changed layout takes effect with the next page, so it has to be set before
            // `newPage`.
            if (plan.abschnitt != seiten[s - 1].abschnitt) pdf.setPageLayout(layoutVon(plan.abschnitt));
            pdf.newPage();
        }
        const QMarginsF raender = form[plan.abschnitt].raender;
        const QSizeF seite = form[plan.abschnitt].punkte();
        const qreal breite = breiteVon(plan.abschnitt);
        // The same context as in the first pass, now with the real page count; header and footer
        // are built anew from it.
        const SeitenKontext k{s + 1, n, plan.abschnitt, plan.seiteImAbschnitt};
        if (kopf && plan.kopfHoehe > 0)
            if (const BlockPtr b = kopf(k)) {
                p.save();
                // Cut to the height reserved in the first pass, so a header that turns out taller
                // this time cannot cover the content.
                p.setClipRect(QRectF(raender.left(), raender.top(), breite, plan.kopfHoehe));
                b->malen(p, QRectF(raender.left(), raender.top(), breite, plan.kopfHoehe), geraet);
                p.restore();
            }
        for (const Platziert& t : plan.teile) {
            if (!t.a.block) continue;
            if (t.a.versatz == 0 && t.h >= t.a.blockHoehe) {
                // Whole: no clip, which would cost a clip path in the file per piece.
                t.a.block->malen(p, QRectF(raender.left(), t.y, breite, t.a.blockHoehe), geraet);
                continue;
            }
            // The rectangle is moved up by the part already shown: a remainder with `versatz` 780
            // placed at 28 puts the block's top at -752, and the band to be painted starts at 28.
            t.a.block->malenAusschnitt(p, QRectF(raender.left(), t.y - t.a.versatz, breite, t.a.blockHoehe), t.a.versatz,
                                       t.a.versatz + t.h, geraet);
        }
        if (fuss && plan.fussHoehe > 0)
            if (const BlockPtr b = fuss(k)) {
                const qreal fy = seite.height() - raender.bottom() - plan.fussHoehe;
                p.save();
                p.setClipRect(QRectF(raender.left(), fy, breite, plan.fussHoehe));
                b->malen(p, QRectF(raender.left(), fy, breite, plan.fussHoehe), geraet);
                p.restore();
            }
    }
    // Ending the painter writes the last page, the cross-reference table and the trailer. `bytes`
    // is incomplete before that, and `pdfMitAutor` looks for exactly those parts.
    p.end();
    if (seitenZahl) *seitenZahl = n;
    if (autor.isEmpty()) return bytes;
    const QString sauber = pdfSafe(autor);
    QByteArray a;
    bool latin1 = true;
    for (const QChar c : sauber) latin1 = latin1 && c.unicode() <= 0xFF;
    if (latin1) {
        a = sauber.toLatin1();
        // The backslash comes first, or the ones added for the brackets would be doubled. "A (B)"
        // is written as "(A \(B\))".
        a.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        a = '(' + a + ')';
    } else {
        // Beyond Latin-1 the information takes the text as UTF-16 with its byte-order mark.
        a = "<FEFF";
        // Goes through the UTF-16 units, so a character beyond the basic plane comes out as its
        // two halves. Each has four digits: "Ł" becomes 0141.
        for (const QChar c : sauber) a += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        a += '>';
    }
    return pdfMitAutor(bytes, a);
}

}  // namespace kulisso::pdf

namespace kulisso {

namespace {

// Plain stand-ins for typographic characters, used where the embedded face has no
// glyph for them.
const QHash<char32_t, QString>& ersatzTafel() {
    static const QHash<char32_t, QString> t = [] {
        QHash<char32_t, QString> h;
        for (char32_t c : {0x2014u, 0x2013u, 0x2012u, 0x2015u, 0x2212u}) h.insert(c, QStringLiteral("-"));
        for (char32_t c : {0x2018u, 0x2019u, 0x201Bu, 0x2032u}) h.insert(c, QStringLiteral("'"));
        h.insert(0x201A, QStringLiteral(","));
        for (char32_t c : {0x201Cu, 0x201Du, 0x201Eu, 0x201Fu, 0x2033u, 0x02DDu}) h.insert(c, QStringLiteral("\""));
        h.insert(0x2039, QStringLiteral("<"));
        h.insert(0x203A, QStringLiteral(">"));
        h.insert(0x2026, QStringLiteral("..."));
        // The bullet becomes a middle dot, which lies in Latin-1 and so passes through `pdfSafe`
        // unchanged.
        h.insert(0x2022, QString(QChar(0x00B7)));
        h.insert(0x2192, QStringLiteral("->"));
        h.insert(0x2190, QStringLiteral("<-"));
        h.insert(0x2194, QStringLiteral("<->"));
        h.insert(0x21D2, QStringLiteral("=>"));
        return h;
    }();
    return t;
}

// Spaces of other widths read as plain ones (they look alike, and a reader searching
// the file finds "4.120 €" typed with a plain blank); the zero-width space goes.
std::optional<QString> alsLeerzeichen(char32_t c) {
    switch (c) {
    case 0x00A0:
    case 0x2007:
    case 0x2009:
    case 0x200A:
    case 0x202F: return QStringLiteral(" ");
    case 0x200B: return QString();
    default: return std::nullopt;
    }
}

// Whether the face the page layer embeds (`pdf::schrift`, its regular and its bold cut,
// the two every table sets) has a glyph for the code point. The answers are kept per
// thread (documents are built on workers); without a GUI application there is no font
// database to ask, and nothing beyond Latin-1 counts as shown.
bool imEingebettetenSchnitt(char32_t c) {
    // Tested before the cache, so a "no" given for want of an application is not remembered once
    // there is one.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    thread_local QHash<char32_t, bool> bekannt;
    if (const auto it = bekannt.constFind(c); it != bekannt.constEnd()) return *it;
    // Both cuts must have the glyph, since the caller does not say which one the text will be set
    // in. The size plays no part in which glyphs a face has.
    const bool da = QRawFont::fromFont(pdf::schrift(10)).supportsCharacter(c) &&
                    QRawFont::fromFont(pdf::schrift(10, true)).supportsCharacter(c);
    bekannt.insert(c, da);
    return da;
}

}  // namespace

// Goes through the text by code point and takes the first rule that applies: spaces, Latin-1, a
// glyph in the face, the replacement table, and "?" at last. Line breaks are Latin-1 and pass
// through, so a text block still sees them.
QString pdfSafe(const QString& roh) {
    if (roh.isEmpty()) return roh;
    // Composed first: "e" with a combining acute is the "é" the face has, not "e?".
    const QString text = roh.normalized(QString::NormalizationForm_C);
    const QHash<char32_t, QString>& tafel = ersatzTafel();
    QString r;
    r.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        char32_t cp = c.unicode();
        bool paar = false;
        // Joins the two halves of a character beyond the basic plane, so one that cannot be shown
        // gives a single "?" instead of two. A half without its partner stays as it is and ends as
        // "?" too.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            paar = true;
            ++i;
        }
        // Has to come before the Latin-1 test, which would let the no-break space U+00A0 through.
        if (const std::optional<QString> leer = alsLeerzeichen(cp)) {
            r += *leer;
        } else if (cp <= 0xFF) {
            r += QChar(char16_t(cp));
        } else if (!QChar::isSurrogate(cp) && imEingebettetenSchnitt(cp)) {
            // `i` already stands on the second half here, so the first one is at `i - 1`.
            if (paar) r += text[i - 1];
            r += text[i];
        } else if (const auto it = tafel.constFind(cp); it != tafel.constEnd()) {
            r += *it;
        } else {
            r += QLatin1Char('?');
        }
    }
    return r;
}

}  // namespace kulisso
