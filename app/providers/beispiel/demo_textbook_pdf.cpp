/*
 * Draws the prompt book with QPainter into a PDF held in memory. A Seite stands for one page and
 * carries a cursor that each drawing call moves down, so the order of the calls is the layout. The
 * helpers for directions, spoken lines and scene headings add fixed spacing around Seite::absatz.
 * The verses come from one shared list, read in order by an index that runs on across the pages.
 */
#include "providers/beispiel/demo_textbook_pdf.h"

#include "models/production.h"
#include "providers/beispiel/demo_verse.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace kulisso {

namespace {

// 210 mm and 297 mm divided by 25.4 and multiplied by 72. They serve as painter coordinates only
// because the writer's resolution is set to 72.
constexpr double kBreite = 595.28;  // A4 in points
constexpr double kHoehe = 841.89;

// 0 is black and 1 is white.
QColor grau(double g) { return QColor::fromRgbF(float(g), float(g), float(g)); }

// The standard PDF face; fontconfig gives a metric twin where the real one is missing.
QFont helvetica(double pt, bool fett = false, bool schraeg = false) {
    QFont f(QStringLiteral("Helvetica"));
    f.setStyleHint(QFont::Helvetica);
    f.setPointSizeF(pt);
    f.setBold(fett);
    f.setItalic(schraeg);
    return f;
}

// One page being filled top to bottom inside its margins.
class Seite {
public:
    // Paints over the whole page, so it has to be made before anything else is drawn there, and
    // once per page. With margins of 56 the column is 595.28 - 112 = 483.28 points wide.
    Seite(QPainter& p, QPaintDevice* geraet, double links, double oben, double rechts)
        : m_p(p), m_geraet(geraet), m_x(links), m_y(oben), m_breite(kBreite - links - rechts) {
        // Every page has a white background, margins ignored.
        m_p.fillRect(QRectF(0, 0, kBreite, kHoehe), Qt::white);
    }

    // The cursor knows no lower limit and nothing starts a new page by itself, so the text of a
    // scene has to fit on its page.
    void abstand(double pt) { m_y += pt; }
    double y() const { return m_y; }

    // Lays out `text` wrapped to the column, bold over [0, fettBis), and draws it
    // aligned left or centred. Returns the height used.
    double absatz(const QString& text, const QFont& f, const QColor& farbe, bool mittig = false, int fettBis = 0) {
        // Measuring against the PDF device, not the painter's, gives the title page's trial run on
        // an image the same line breaks and heights as the real one.
        QTextLayout layout(text, f, m_geraet);
        if (fettBis > 0) {
            QTextLayout::FormatRange fett;
            fett.start = 0;
            fett.length = fettBis;
            fett.format.setFontWeight(QFont::Bold);
            layout.setFormats({fett});
        }
        // Formats and wrapping have to be set before the lines are made, since both decide where a
        // line breaks.
        QTextOption opt;
        opt.setWrapMode(QTextOption::WordWrap);
        opt.setAlignment(mittig ? Qt::AlignHCenter : Qt::AlignLeft);
        layout.setTextOption(opt);
        layout.beginLayout();
        double h = 0;
        while (true) {
            QTextLine zeile = layout.createLine();
            if (!zeile.isValid()) break;
            // The width comes first: it breaks the line and so settles its height. Positions are
            // relative to the paragraph's top, and draw() adds the cursor position.
            zeile.setLineWidth(m_breite);
            zeile.setPosition(QPointF(0, h));
            h += zeile.height();
        }
        layout.endLayout();
        m_p.setPen(farbe);
        layout.draw(&m_p, QPointF(m_x, m_y));
        m_y += h;
        return h;
    }

    // A thin rule across the column in the middle of `hoehe` points.
    void trennlinie(double hoehe) {
        m_p.setPen(QPen(grau(0.74), 0.6));
        const double mitte = m_y + hoehe / 2;
        m_p.drawLine(QPointF(m_x, mitte), QPointF(m_x + m_breite, mitte));
        m_y += hoehe;
    }

private:
    // Painter and device are borrowed and have to outlive the page.
    QPainter& m_p;
    QPaintDevice* m_geraet;
    double m_x;
    double m_y;
    double m_breite;
};

// Stage directions and cue notes.
void anweisung(Seite& s, const QString& text) {
    s.abstand(2);
    s.absatz(text, helvetica(10, false, true), grau(0.38));
    s.abstand(12);
}

// A spoken line: the speaker in capitals, two blanks, the text.
void zeile(Seite& s, const QString& sprecher, const QString& text) {
    // The bold length is taken after toUpper, which can lengthen a name, as "ß" becomes "SS". It
    // includes the two blanks.
    const QString kopf = sprecher.toUpper() + QStringLiteral("  ");
    s.absatz(kopf + text, helvetica(11), Qt::black, false, int(kopf.size()));
    s.abstand(10);
}

void szenenKopf(Seite& s, const QString& titel) {
    s.absatz(titel, helvetica(15, true), Qt::black);
    s.trennlinie(18);
    s.abstand(6);
}

void titelSeite(QPainter& p, QPaintDevice* geraet) {
    // Laid out once to measure, then drawn centred on the page.
    const auto inhalt = [&](Seite& s) {
        QFont hamlet = helvetica(34, true);
        hamlet.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        s.absatz(QStringLiteral("HAMLET"), hamlet, Qt::black, true);
        s.abstand(10);
        s.absatz(QStringLiteral("Prinz von Dänemark"), helvetica(14), grau(0.38), true);
        s.abstand(28);
        s.absatz(QStringLiteral("Regiebuch (Demo)"), helvetica(12), Qt::black, true);
        s.abstand(4);
        s.absatz(QStringLiteral("Beispielproduktion - Kulisso"), helvetica(10), grau(0.46), true);
    };
    QImage mass(1, 1, QImage::Format_ARGB32);
    double hoehe = 0;
    {
        QPainter messer(&mass);
        // Starts at a top of 0, so that y() afterwards is the height itself. The image only gives
        // the painter something to draw on.
        Seite probe(messer, geraet, 48, 0, 48);
        inhalt(probe);
        hoehe = probe.y();
    }
    // Content 141.89 points high starts at (841.89 - 141.89) / 2 = 350. The lower bound of 48
    // keeps taller content from starting above the margin.
    Seite s(p, geraet, 48, std::max(48.0, (kHoehe - hoehe) / 2), 48);
    inhalt(s);
}

}  // namespace

QByteArray buildDemoTextbookPdf(const Production&) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    if (!puffer.open(QIODevice::WriteOnly)) return {};
    {
        // Painter and writer live in this inner block, so both are gone before the bytes are
        // returned.
        QPdfWriter pdf(&puffer);
        pdf.setResolution(72);  // one device unit per point
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(QStringLiteral("Hamlet – Regiebuch (Demo)"));
        pdf.setCreator(QStringLiteral("Kulisso"));
        QPainter p;
        if (!p.begin(&pdf)) return {};
        p.setRenderHint(QPainter::TextAntialiasing);

        // begin() has already opened the first page, so the title page needs no newPage().
        titelSeite(p, &pdf);

        const QList<DemoVers>& verse = demoVerse();
        qsizetype v = 0;
        // Takes the next verse without a bounds check. The pages below call it 5, 4 and 2 times,
        // so demoVerse() has to hold at least 11 entries in scene order.
        const auto naechster = [&](Seite& s) {
            const DemoVers& d = verse[v++];
            zeile(s, d.sprecher, d.text);
        };
        const auto neueSeite = [&]() {
            // The page has to change first, because the constructor of Seite paints its white
            // background at once.
            pdf.newPage();
            return Seite(p, &pdf, 56, 54, 56);
        };

        {
            Seite s = neueSeite();
            szenenKopf(s, QStringLiteral("1. Aufzug, 1. Szene - Eine Terrasse vor dem Schloss"));
            anweisung(s, QStringLiteral("(Nacht. Nebel. Blaues Streiflicht. Wache geht auf und ab.)"));
            naechster(s);
            naechster(s);
            anweisung(s, QStringLiteral("LX 1 - Mondlicht langsam auf. SND 1 - Windatmosphäre ein."));
            naechster(s);
            naechster(s);
            anweisung(s, QStringLiteral("(Der Geist erscheint im Hintergrund von SR.)"));
            naechster(s);
        }
        {
            Seite s = neueSeite();
            szenenKopf(s, QStringLiteral("1. Aufzug, 2. Szene - Hamlet und der Geist"));
            anweisung(s, QStringLiteral("LX 2 - Kaltes Toplight auf den Geist. TECH 1 - Versenkung Geist hoch."));
            naechster(s);
            naechster(s);
            naechster(s);
            anweisung(s, QStringLiteral("SND 2 - Donnerschlag. RQ 1 - Schädel bereitstellen (Requisitentisch SR)."));
            naechster(s);
        }
        {
            Seite s = neueSeite();
            szenenKopf(s, QStringLiteral("1. Aufzug, 3. Szene - Ophelias Lied"));
            anweisung(s, QStringLiteral("LX 3 - Warmes Spezial auf Ophelia. SND 3 - Playback \"Lied\" ein."));
            naechster(s);
            naechster(s);
            anweisung(s, QStringLiteral("(Licht blendet langsam ab. Vorhang.)"));
        }
        // end() completes the document, and a failure here gives an empty result instead of a
        // partial file.
        if (!p.end()) return {};
    }
    return bytes;
}

}  // namespace kulisso
