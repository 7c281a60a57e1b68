/*
 * Turns a surtitle title and one output's settings into a laid-out text block and paints it in a
 * widget that cross-fades between states. Data flows from the picture data through `ebeneAus`,
 * where a `SatzBauer` measures the text and yields a shared `TitelSatz`, into a layer that
 * `setzen` makes current. A change of state fades the whole old layer out, while a change of title
 * fades just the text over a steady background. A timer drives repaints while a fade runs, and
 * `paintEvent` works out the progress from the clock. Layout happens in picture pixels; scaling to
 * the widget and mirroring come in at paint time.
 */
#include "screens/uebertitel/uebertitel_bild.h"

#include "models/uebertitel_farbe.h"
#include "utils/uebertitel/testbild_maler.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kulisso {

// ---------------------------------------------------------------------------------------
// Laying out the text block

namespace {

// One run of text with its font and, when it has one of its own, its colour.
struct SatzLauf {
    QString text;
    QFont schrift;
    std::optional<QColor> farbe;
};

// One logical line (an item of a paragraph), laid out; may wrap into several lines.
struct SatzPosten {
    // Shared, so copying a box copies the handle and not the layout. Moving a copy changes its own
    // `ort` and leaves the line positions inside the layout alone.
    std::shared_ptr<QTextLayout> layout;
    QPointF ort;  // where the layout's origin lies in block coordinates
    struct Farbbereich {
        int start, laenge;
        QColor farbe;
    };
    // Character ranges in the layout's text with their final colours. They are kept beside the
    // layout because painting fetches the glyphs range by range and sets the pen itself.
    QList<Farbbereich> farben;
};

// A laid-out box: its size, its lines, and the baseline of its first line from its top.
struct SatzKasten {
    QSizeF groesse;
    QList<SatzPosten> posten;
    double grundlinie = 0;
    void verschieben(QPointF d) {
        for (SatzPosten& p : posten) p.ort += d;
    }
};

enum class SatzAusrichtung { links, mitte, rechts };

// Scales red, green and blue and keeps alpha, so dimming darkens a colour without making it more
// transparent: 200 at a brightness of 0.5 becomes 100.
QColor satzGedimmt(uint32_t argb, double helligkeit) {
    const QColor c = QColor::fromRgba(argb);
    return QColor::fromRgbF(float(c.redF() * helligkeit), float(c.greenF() * helligkeit),
                            float(c.blueF() * helligkeit), c.alphaF());
}

// A paragraph: each item starts on a line of its own; each visual line is aligned inside
// the paragraph's width. `umbruch` wraps at that width; without it lines never wrap.
SatzKasten satzAbsatz(const QList<QList<SatzLauf>>& posten, SatzAusrichtung ausrichtung, const QColor& grundFarbe,
                      double zeilenabstand, std::optional<double> umbruch) {
    // Lines are remembered by index while the layouts are being built. Horizontal alignment needs
    // the widest line of the whole paragraph, so positions are set in a second pass.
    struct Zeile {
        int posten, zeile;
        double breite;
    };
    SatzKasten k;
    QList<Zeile> zeilen;
    QList<double> zeilenHoehe;
    double breite = 0;
    for (const QList<SatzLauf>& laeufe : posten) {
        SatzPosten p;
        QString text;
        QList<QTextLayout::FormatRange> formate;
        double groesste = 0;
        for (const SatzLauf& l : laeufe) {
            QTextLayout::FormatRange f;
            f.start = int(text.size());
            f.length = int(l.text.size());
            f.format.setFont(l.schrift);
            formate << f;
            p.farben << SatzPosten::Farbbereich{f.start, f.length, l.farbe.value_or(grundFarbe)};
            text += l.text;
            // The largest font in the item sets the height of all its visual lines, so a wrapped
            // line keeps the same spacing whichever runs end up on it.
            groesste = std::max(groesste, double(l.schrift.pixelSize()));
        }
        p.layout = std::make_shared<QTextLayout>(text, laeufe.isEmpty() ? QFont() : laeufe.first().schrift);
        p.layout->setFormats(formate);
        QTextOption option;
        option.setUseDesignMetrics(true);
        option.setWrapMode(umbruch ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        p.layout->setTextOption(option);
        // Keeps the shaped text after `endLayout`, since the glyph runs are asked for again at
        // every paint.
        p.layout->setCacheEnabled(true);
        p.layout->beginLayout();
        for (QTextLine z = p.layout->createLine(); z.isValid(); z = p.layout->createLine()) {
            // Without wrapping the line gets a width no text reaches. With wrapping at least 1 is
            // used, so a region with no room left still gives a usable line width.
            z.setLineWidth(umbruch ? std::max(1.0, *umbruch) : 1e7);
            // `k.posten.size()` is the index `p` will have, as it is appended only after its lines
            // are done.
            zeilen << Zeile{int(k.posten.size()), z.lineNumber(), z.naturalTextWidth()};
            zeilenHoehe << groesste * zeilenabstand;
            breite = std::max(breite, z.naturalTextWidth());
        }
        p.layout->endLayout();
        k.posten << p;
    }
    double y = 0;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QTextLine z = k.posten[zeilen[i].posten].layout->lineAt(zeilen[i].zeile);
        const double frei = breite - zeilen[i].breite;
        // With a paragraph 300 wide and a line of 200, 100 is free: the line starts at 0, 50 or
        // 100 for left, centre and right.
        const double x = ausrichtung == SatzAusrichtung::links ? 0 : ausrichtung == SatzAusrichtung::mitte ? frei / 2 : frei;
        // The line box is the font size times the line height; the glyphs sit in its middle.
        const double oben = y + (zeilenHoehe[i] - (z.ascent() + z.descent())) / 2;
        z.setPosition(QPointF(x, oben));
        if (i == 0) k.grundlinie = oben + z.ascent();
        y += zeilenHoehe[i];
    }
    k.groesse = QSizeF(breite, y);
    return k;
}

}  // namespace

// The text block of one title for one output's settings and region, in picture pixels.
class TitelSatz {
public:
    QSizeF region;
    // In region pixels and not scaled itself; `massstab` applies only to what is drawn from this
    // point on.
    QPointF lage;        // top left of the (scaled) block in the region
    double massstab = 1; // shrink-to-fit factor
    SatzKasten kasten;   // text in block coordinates
    std::optional<QRectF> balken;
    QColor balkenFarbe;
    // Outline width outside the glyph edge, in block pixels. 0 switches the outline off.
    double kontur = 0;
    double schatten = 0;
    double groesse = 64;

    // The bar counts as the frame when there is one, otherwise the bare text box. Outline and
    // shadow may reach beyond it and are not included.
    QRectF rahmen() const {
        const QRectF r = balken ? *balken : QRectF(QPointF(0, 0), kasten.groesse);
        return QRectF(lage, r.size() * massstab);
    }

    void malen(QPainter& maler, double deckkraft) const;

private:
    const QPainterPath& pfad() const;
    QImage schattenBild(double geraeteMass, QPointF& ecke) const;

    // Outline of all glyphs in block coordinates, built at first use and never rebuilt. `kasten`
    // must therefore be final, margin offset included, before the first paint.
    mutable QPainterPath pfad_;
    mutable bool pfadFertig_ = false;
    mutable QMutex schattenSperre_;
    // Device scale the cached shadow was made for. The -1 means none yet and matches no real
    // scale, as those are at least 0.001.
    mutable double schattenMass_ = -1;
    mutable QImage schatten_;
    mutable QPointF schattenEcke_;
};

const QPainterPath& TitelSatz::pfad() const {
    if (!pfadFertig_) {
        for (const SatzPosten& p : kasten.posten)
            for (const QGlyphRun& lauf : p.layout->glyphRuns()) {
                const QRawFont schrift = lauf.rawFont();
                const QList<quint32> zeichen = lauf.glyphIndexes();
                const QList<QPointF> orte = lauf.positions();
                // Glyph positions already contain the line's place within its layout, so adding
                // the item's `ort` is enough to reach block coordinates.
                for (qsizetype i = 0; i < zeichen.size(); ++i)
                    pfad_.addPath(schrift.pathForGlyph(zeichen[i]).translated(orte[i] + p.ort));
            }
        pfadFertig_ = true;
    }
    return pfad_;
}

namespace {

// Three box blurs over the alpha channel come close to a Gaussian of sigma `sigma`.
void satzWeichzeichnen(QImage& bild, double sigma) {
    if (sigma <= 0.3) return;
    // Picks the radius whose three passes together give about the wanted spread. For a sigma of 4:
    // sqrt(12 * 16 / 3 + 1) is 8.06, minus 1 and halved 3.53, rounded to 4, so each pass averages
    // 9 pixels.
    const int r = std::max(1, int(std::lround((std::sqrt(12 * sigma * sigma / 3 + 1) - 1) / 2)));
    const int w = bild.width(), h = bild.height();
    std::vector<int> zeile(size_t(std::max(w, h)));
    // Blurs `anzahl` rows or columns of `laenge` pixels with a running sum, so the cost does not
    // grow with the radius. Each line is copied to the buffer first, because results overwrite the
    // image the sum still reads from. Pixels beyond the ends count as 0. With r = 1, the values 0
    // 0 9 0 0 become 0 3 3 3 0.
    auto durchgang = [&](int anzahl, int laenge, auto holen, auto setzen) {
        for (int n = 0; n < anzahl; ++n) {
            for (int i = 0; i < laenge; ++i) zeile[size_t(i)] = holen(n, i);
            int summe = 0;
            for (int i = -r; i <= r; ++i) summe += i >= 0 && i < laenge ? zeile[size_t(i)] : 0;
            for (int i = 0; i < laenge; ++i) {
                setzen(n, i, summe / (2 * r + 1));
                const int raus = i - r, rein = i + r + 1;
                if (raus >= 0) summe -= zeile[size_t(raus)];
                if (rein < laenge) summe += zeile[size_t(rein)];
            }
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        durchgang(
            h, w, [&](int y, int x) { return int(bild.constScanLine(y)[x]); },
            [&](int y, int x, int v) { bild.scanLine(y)[x] = uchar(v); });
        // The same pass over columns: here the first index is x and the second y. Rows and columns
        // together make the square blur.
        durchgang(
            w, h, [&](int x, int y) { return int(bild.constScanLine(y)[x]); },
            [&](int x, int y, int v) { bild.scanLine(y)[x] = uchar(v); });
    }
}

}  // namespace

QImage TitelSatz::schattenBild(double geraeteMass, QPointF& ecke) const {
    // Made in device pixels once per scale: a repaint during a fade reuses it.
    QMutexLocker sperre(&schattenSperre_);
    // The scale is the whole cache key, which suffices because the text and font size of a block
    // do not change once it is built.
    if (std::abs(schattenMass_ - geraeteMass) < 1e-3) {
        ecke = schattenEcke_;
        return schatten_;
    }
    const double unschaerfe = 0.12 * groesse;
    // For a font size of 64 the blur is 7.68 and sigma about 4.93 block pixels. It is multiplied
    // by the device scale below, so the shadow looks equally soft at every size.
    const double sigma = unschaerfe * 0.57735 + 0.5;
    // Three sigma of room on each side lets the blur run out before the image edge. Otherwise the
    // shadow would end in a visible straight cut.
    const QRectF grenzen = pfad().boundingRect().adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
    const QSize pixel((grenzen.size() * geraeteMass).toSize().expandedTo(QSize(1, 1)));
    QImage maske(pixel, QImage::Format_Alpha8);
    maske.fill(0);
    {
        QPainter p(&maske);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(geraeteMass, geraeteMass);
        // Moves the top left of the grown bounds to pixel 0, 0. The same corner goes back through
        // `ecke`, so that the caller can put the image where the glyphs are.
        p.translate(-grenzen.topLeft());
        p.fillPath(pfad(), Qt::black);
    }
    satzWeichzeichnen(maske, sigma * geraeteMass);
    schattenMass_ = geraeteMass;
    schatten_ = maske;
    schattenEcke_ = grenzen.topLeft();
    ecke = schattenEcke_;
    return schatten_;
}

void TitelSatz::malen(QPainter& maler, double deckkraft) const {
    maler.save();
    // Multiplies into the painter's opacity instead of replacing it, so a title at 0.5 inside a
    // layer at 0.5 comes out at 0.25.
    maler.setOpacity(maler.opacity() * deckkraft);
    maler.translate(lage);
    maler.scale(massstab, massstab);
    if (balken) {
        // The bar lies at the block's origin; the text is offset by the margin.
        maler.fillRect(*balken, balkenFarbe);
    }
    if (schatten > 0) {
        const QTransform t = maler.transform();
        // Length of the transformed x unit, so it stays positive when the picture is mirrored: an
        // m11 of -1.5 gives 1.5. The lower bound keeps the division below away from zero.
        const double geraeteMass = std::max(std::hypot(t.m11(), t.m12()), 1e-3);
        QPointF ecke;
        const QImage bild = schattenBild(geraeteMass, ecke);
        maler.save();
        maler.setOpacity(maler.opacity() * schatten);
        // The image is in device pixels, so its size is divided by the scale to return to block
        // units. The shadow drops by 3 % of the font size, 1.92 at 64.
        maler.drawImage(QRectF(ecke + QPointF(0, 0.03 * groesse), QSizeF(bild.size()) / geraeteMass), bild);
        maler.restore();
    }
    maler.setRenderHint(QPainter::Antialiasing, true);
    if (kontur > 0)
        maler.strokePath(pfad(), QPen(Qt::black, 2 * kontur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const SatzPosten& p : kasten.posten)
        for (const SatzPosten::Farbbereich& f : p.farben) {
            if (f.laenge <= 0) continue;
            maler.setPen(f.farbe);
            for (const QGlyphRun& lauf : p.layout->glyphRuns(f.start, f.laenge)) maler.drawGlyphRun(p.ort, lauf);
        }
    maler.restore();
}

namespace {

// Building the block from a title and the settings.
class SatzBauer {
public:
    // Keeps a reference to the settings, so the builder must not outlive them. The second-language
    // and name fonts start as copies of the base font, which has to be fully set up first. Pixel
    // sizes are kept at 1 or more, as `QFont` does not accept 0.
    SatzBauer(const AusgabeKonfig& k, QSizeF region) : k_(k), region_(region) {
        grund_.setPixelSize(std::max(1, int(std::lround(k.groesse))));
        if (!k.schrift.isEmpty()) grund_.setFamily(k.schrift);
        grund_.setWeight(k.fett ? QFont::Bold : QFont::Normal);
        grund_.setLetterSpacing(QFont::AbsoluteSpacing, k.zeichenabstand);
        grund_.setHintingPreference(QFont::PreferNoHinting);
        zweite_ = grund_;
        zweite_.setPixelSize(std::max(1, int(std::lround(k.groesse * k.zweiteGroesse))));
        zweite_.setItalic(k.zweiteKursiv);
        name_ = grund_;
        name_.setPixelSize(std::max(1, int(std::lround(0.6 * k.groesse))));
        name_.setWeight(QFont::Bold);
        name_.setItalic(false);
        name_.setLetterSpacing(QFont::AbsoluteSpacing, 0.03 * k.groesse);
    }

    std::shared_ptr<TitelSatz> bauen(const UebertitelTitel& titel) const;

    QStringList erste(const UebertitelStimme& s) const {
        return k_.sprache == TitelSprache::zweite ? QStringList() : sichtbar(s.zeilen());
    }
    QStringList zweite(const UebertitelStimme& s) const {
        return k_.sprache == TitelSprache::erste ? QStringList() : sichtbar(s.zeilen2());
    }

private:
    // Drops lines that show nothing, including those holding only colour marks. The lines kept
    // still carry their marks, because `stuecke` splits them by colour later.
    static QStringList sichtbar(const QStringList& zeilen) {
        QStringList r;
        for (const QString& z : zeilen)
            if (!ohneFarbe(z).trimmed().isEmpty()) r << z;
        return r;
    }
    QColor gedimmt(uint32_t argb) const { return satzGedimmt(argb, k_.helligkeit); }
    // Empty when role colours are off or the voice has none; the callers then fall back to the
    // colour from the settings.
    std::optional<QColor> stimmFarbe(const UebertitelStimme& s, bool rollenFarben) const {
        if (rollenFarben && s.farbe()) return gedimmt(uint32_t(*s.farbe()));
        return std::nullopt;
    }
    // The runs of a line: a colour of its own wins, else the given one, else the paragraph's.
    QList<SatzLauf> stuecke(const QString& zeile, const QFont& schrift, const std::optional<QColor>& farbe) const {
        QList<SatzLauf> r;
        for (const FarbStueck& s : farbStuecke(zeile))
            r << SatzLauf{s.text, schrift, s.farbe ? std::optional<QColor>(gedimmt(*s.farbe)) : farbe};
        return r;
    }
    QList<SatzLauf> zweiteZeile(const QString& zeile, const std::optional<QColor>& farbe) const {
        // The second-language colour is filled in here already; left empty, the run would take the
        // paragraph's main text colour.
        return stuecke(zeile, zweite_, farbe.value_or(gedimmt(k_.zweiteFarbe)));
    }
    QList<SatzLauf> name(const QString& rolle, const std::optional<QColor>& farbe) const {
        return {SatzLauf{rolle.trimmed().toUpper(), name_, farbe.value_or(gedimmt(k_.textfarbe))}};
    }
    // Flattens the voices into one list of lines, first language before second within each voice.
    // With `alsZeile` the role name goes on a line above. The name takes the voice's colour
    // whenever role colours are on, the text only in the `farbe` display.
    QList<QList<SatzLauf>> spans(const QList<UebertitelStimme>& stimmen, bool rollenFarben, bool alsZeile) const {
        QList<QList<SatzLauf>> posten;
        for (const UebertitelStimme& s : stimmen) {
            const std::optional<QColor> stimme = stimmFarbe(s, rollenFarben);
            const std::optional<QColor> zeile = k_.rollen == RollenAnzeige::farbe ? stimme : std::nullopt;
            if (alsZeile && !s.rolle().trimmed().isEmpty()) posten << name(s.rolle(), stimme);
            for (const QString& z : erste(s)) posten << stuecke(z, grund_, zeile);
            for (const QString& z : zweite(s)) posten << zweiteZeile(z, zeile);
        }
        return posten;
    }
    SatzKasten absatz(const QList<QList<SatzLauf>>& posten, SatzAusrichtung a, std::optional<double> umbruch) const {
        return satzAbsatz(posten, a, gedimmt(k_.textfarbe), k_.zeilenabstand, umbruch);
    }
    SatzKasten nebeneinander(const QList<UebertitelStimme>& stimmen, bool rollenFarben, double verfuegbar) const;
    SatzKasten mitNamen(const QList<UebertitelStimme>& stimmen, bool rollenFarben, double verfuegbar) const;

    const AusgabeKonfig& k_;
    QSizeF region_;
    QFont grund_, zweite_, name_;
};

// One centred column per voice, name on top, all starting at the same height. Columns take their
// natural width and not their full share, so short texts move together.
SatzKasten SatzBauer::nebeneinander(const QList<UebertitelStimme>& stimmen, bool rollenFarben,
                                    double verfuegbar) const {
    const double luecke = 0.9 * k_.groesse;
    const qsizetype n = stimmen.size();
    std::optional<double> anteil;
    // Equal share after the gaps: 1000 available, size 100 and two voices give (1000 - 90) / 2 =
    // 455. When shrinking is on, nothing wraps and `bauen` scales the finished block instead.
    if (!k_.verkleinern) anteil = std::max(0.0, (verfuegbar - luecke * double(n - 1)) / double(n));
    SatzKasten zeile;
    double x = 0;
    for (const UebertitelStimme& s : stimmen) {
        SatzKasten spalte = absatz(spans({s}, rollenFarben, true), SatzAusrichtung::mitte, anteil);
        spalte.verschieben(QPointF(x, 0));
        zeile.posten << spalte.posten;
        zeile.groesse = QSizeF(x + spalte.groesse.width(), std::max(zeile.groesse.height(), spalte.groesse.height()));
        if (x == 0) zeile.grundlinie = spalte.grundlinie;
        x += spalte.groesse.width() + luecke;
    }
    return zeile;
}

// Builds a two-column table: names right-aligned in front, text left-aligned behind. All names are
// laid out first, since the widest one decides where the text starts and how much width it has
// left.
SatzKasten SatzBauer::mitNamen(const QList<UebertitelStimme>& stimmen, bool rollenFarben, double verfuegbar) const {
    struct Reihe {
        std::optional<SatzKasten> name;
        QList<SatzLauf> zeile;
    };
    QList<Reihe> reihen;
    for (const UebertitelStimme& s : stimmen) {
        bool erste = true;
        auto reihe = [&](QList<SatzLauf> zeile) {
            Reihe r;
            // Only the first visible line of a voice carries the name; the flag is cleared after
            // every row.
            if (erste && !s.rolle().trimmed().isEmpty())
                r.name = absatz({name(s.rolle(), stimmFarbe(s, rollenFarben))}, SatzAusrichtung::rechts, std::nullopt);
            r.zeile = std::move(zeile);
            reihen << r;
            erste = false;
        };
        // `this->` is needed because the local flag `erste` hides the method of that name.
        for (const QString& z : this->erste(s)) reihe(stuecke(z, grund_, std::nullopt));
        for (const QString& z : zweite(s)) reihe(zweiteZeile(z, std::nullopt));
    }
    const double rand = 0.35 * k_.groesse;
    double namenBreite = 0;
    for (const Reihe& r : reihen)
        if (r.name) namenBreite = std::max(namenBreite, r.name->groesse.width() + rand);
    std::optional<double> umbruch;
    if (!k_.verkleinern) umbruch = std::max(1.0, verfuegbar - namenBreite);
    QList<SatzKasten> zeilen;
    double zeilenBreite = 0;
    for (const Reihe& r : reihen) {
        zeilen << absatz({r.zeile}, SatzAusrichtung::links, umbruch);
        zeilenBreite = std::max(zeilenBreite, zeilen.last().groesse.width());
    }
    SatzKasten tabelle;
    double y = 0;
    for (qsizetype i = 0; i < reihen.size(); ++i) {
        // The cells of a row share their first baseline.
        SatzKasten& zeile = zeilen[i];
        // The deeper baseline wins and the other cell moves down. With a name at 30 and text at
        // 50, the name drops by 20; `unten` then takes the lower of the two bottoms as the row
        // height.
        const double grundlinie = std::max(zeile.grundlinie, reihen[i].name ? reihen[i].name->grundlinie : 0.0);
        double unten = grundlinie - zeile.grundlinie + zeile.groesse.height();
        if (std::optional<SatzKasten> n = reihen[i].name) {
            n->verschieben(QPointF(namenBreite - rand - n->groesse.width(), y + grundlinie - n->grundlinie));
            unten = std::max(unten, grundlinie - n->grundlinie + n->groesse.height());
            tabelle.posten << n->posten;
        }
        zeile.verschieben(QPointF(namenBreite, y + grundlinie - zeile.grundlinie));
        tabelle.posten << zeile.posten;
        if (i == 0) tabelle.grundlinie = grundlinie;
        y += unten;
    }
    tabelle.groesse = QSizeF(namenBreite + zeilenBreite, y);
    return tabelle;
}

// Returns null when no voice has a visible line in the chosen languages. Callers treat that as an
// empty title.
std::shared_ptr<TitelSatz> SatzBauer::bauen(const UebertitelTitel& titel) const {
    QList<UebertitelStimme> stimmen;
    for (const UebertitelStimme& s : titel.stimmen())
        if (!erste(s).isEmpty() || !zweite(s).isEmpty()) stimmen << s;
    if (stimmen.isEmpty()) return nullptr;

    const bool mitRolle = std::any_of(stimmen.begin(), stimmen.end(),
                                      [](const UebertitelStimme& s) { return !s.rolle().trimmed().isEmpty(); });
    // Two or more visible voices always count as needing roles; a single one does only if the
    // setting asks for it and it has a role name.
    const bool rollenZeigen = stimmen.size() >= 2 || (k_.rolleAllein && mitRolle);
    const bool rollenFarben = rollenZeigen && k_.rollenFarbig;

    const double w = region_.width(), h = region_.height();
    // Text may use 90 % of the region's width, but at least one pixel and never more than the
    // region itself.
    const double hoechstens = std::min(std::max(0.9 * w, 1.0), w);
    const double rand = k_.balken ? k_.balkenRand : 0;
    const double verfuegbar = std::max(0.0, hoechstens - 2 * rand);

    auto satz = std::make_shared<TitelSatz>();
    if (rollenZeigen && k_.rollen == RollenAnzeige::nebeneinander)
        satz->kasten = nebeneinander(stimmen, rollenFarben, verfuegbar);
    else if (rollenZeigen && k_.rollen == RollenAnzeige::vorne)
        satz->kasten = mitNamen(stimmen, rollenFarben, verfuegbar);
    else
        satz->kasten = absatz(spans(stimmen, rollenFarben, false), SatzAusrichtung::mitte,
                              k_.verkleinern ? std::nullopt : std::optional<double>(verfuegbar));

    QSizeF gesamt = satz->kasten.groesse;
    if (k_.balken) {
        // The bar starts at the block's origin, so the text moves in by the margin and the block
        // grows by it on both sides.
        satz->kasten.verschieben(QPointF(rand, rand));
        gesamt += QSizeF(2 * rand, 2 * rand);
        satz->balken = QRectF(QPointF(0, 0), gesamt);
        QColor c = QColor::fromRgba(k_.balkenfarbe);
        // The colour's own alpha and the opacity setting multiply: 0.8 and 0.5 give 0.4. Unlike
        // the text colours, the bar is not dimmed.
        c.setAlphaF(float(c.alphaF() * k_.balkenDeckkraft));
        satz->balkenFarbe = c;
    }
    if (k_.verkleinern && gesamt.width() > 0 && gesamt.height() > 0)
        satz->massstab = std::min({1.0, hoechstens / gesamt.width(), h / gesamt.height()});
    const QSizeF sichtbar = gesamt * satz->massstab;
    const QPointF punkt(k_.textX * w, k_.textY * h);
    // Centres the block on the text point, then pushes it back inside the region. At width 1000, a
    // block of 400 with its point at 900 would start at 700 and is held at 600. The inner `max`
    // keeps the upper limit from falling below 0, which `std::clamp` requires; a block that is too
    // large starts at 0.
    satz->lage = QPointF(std::clamp(punkt.x() - sichtbar.width() / 2, 0.0, std::max(0.0, w - sichtbar.width())),
                         std::clamp(punkt.y() - sichtbar.height() / 2, 0.0, std::max(0.0, h - sichtbar.height())));
    satz->region = region_;
    satz->kontur = k_.kontur;
    satz->schatten = k_.schatten;
    satz->groesse = k_.groesse;
    return satz;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The view

UebertitelBild::UebertitelBild(QWidget* parent) : QWidget(parent) {
    // Promises Qt that each paint covers the whole widget, so `paintEvent` has to fill black
    // wherever no picture lies.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setLayoutDirection(Qt::LeftToRight);
    uhr_.start();
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        // Finished fades drop their old content here. The timer stops once none is left, and the
        // `update` after it still paints the end state.
        if (weg_ && anteil(wegStartMs_) >= 1) weg_.reset();
        if (titelWeg_ && anteil(titelStartMs_) >= 1) titelWeg_.reset();
        if (!blendetUeber()) takt_.stop();
        update();
    });
    // Gives `setzen` and `paintEvent` a valid layer before any data has arrived.
    aktuell_ = ebeneAus({});
}

UebertitelBild::~UebertitelBild() = default;

// Names the state whose change fades the whole picture. The test picture takes precedence over on
// and off.
QString UebertitelBild::zustandsSchluessel(const UebertitelBildDaten& d) {
    if (d.testbild) return QStringLiteral("test");
    return d.an ? QStringLiteral("an") : QStringLiteral("aus");
}

UebertitelBild::Ebene UebertitelBild::ebeneAus(UebertitelBildDaten d) {
    Ebene e;
    e.schluessel = zustandsSchluessel(d);
    e.titelSchluessel = QStringLiteral("leer");
    if (d.titel) {
        const QRectF bereich = d.konfig.bereichIn(d.bildGroesse);
        e.satz = SatzBauer(d.konfig, bereich.size()).bauen(*d.titel);
        // The key is the title's id, so editing the text of the same title swaps it without a
        // fade. The prefix keeps an id from ever equalling the key for empty.
        if (e.satz) e.titelSchluessel = QStringLiteral("titel:") + d.titel->id();
    }
    // Moved last, because the builder and the title key above still read from `d`.
    e.daten = std::move(d);
    return e;
}

// Runs the full layout, since whether a title counts as empty depends on the languages chosen in
// the settings.
QString UebertitelBild::titelSchluessel(const UebertitelBildDaten& d) { return ebeneAus(d).titelSchluessel; }

std::optional<QRectF> UebertitelBild::textRahmen(const UebertitelBildDaten& d) {
    const Ebene e = ebeneAus(d);
    if (!e.satz) return std::nullopt;
    // The block's frame is relative to the region; this shifts it into picture coordinates.
    return e.satz->rahmen().translated(d.konfig.bereichIn(d.bildGroesse).topLeft());
}

// Compares the new layer with the current one before replacing it. A new state fades whole layers,
// a new title while on fades the text alone, and anything else, such as changed settings, takes
// effect at once.
void UebertitelBild::setzen(UebertitelBildDaten daten) {
    Ebene neu = ebeneAus(std::move(daten));
    const bool blenden = neu.daten.konfig.ueberblendenMs > 0;
    if (neu.schluessel != aktuell_.schluessel) {
        // The whole-layer fade replaces a running title fade; the outgoing layer is painted with
        // its own title only.
        titelWeg_.reset();
        if (blenden) {
            // Leaves `aktuell_` moved-from until it is assigned at the end, so nothing in between
            // may read it.
            weg_ = std::move(aktuell_);
            wegStartMs_ = uhr_.elapsed();
        } else {
            weg_.reset();
        }
    } else if (neu.schluessel == QLatin1String("an") && neu.titelSchluessel != aktuell_.titelSchluessel) {
        if (blenden) {
            titelWeg_ = aktuell_.satz;
            titelStartMs_ = uhr_.elapsed();
        } else {
            titelWeg_.reset();
        }
    }
    aktuell_ = std::move(neu);
    if (blendetUeber() && !takt_.isActive()) takt_.start();
    update();
}

double UebertitelBild::anteil(qint64 startMs) const {
    // The duration comes from the current layer, so new settings also change the pace of a fade
    // already running. At least 1 ms avoids dividing by zero; 250 ms into 1000 gives 0.25.
    const double dauer = double(std::max<int64_t>(1, aktuell_.daten.konfig.ueberblendenMs));
    return std::clamp(double(uhr_.elapsed() - startMs) / dauer, 0.0, 1.0);
}

void UebertitelBild::ebeneMalen(QPainter& maler, const Ebene& e, const TitelSatz* titelWeg, double titelAnteil) {
    const UebertitelBildDaten& d = e.daten;
    const QRectF bereich = d.konfig.bereichIn(d.bildGroesse);
    if (d.testbild) {
        TestbildMaler(d.bildGroesse, bereich, d.konfig.ankerIn(bereich), d.name).paint(maler);
        return;
    }
    // Paints nothing when off, so fading to or from this state is a fade to or from the black
    // behind it.
    if (!d.an) return;
    // The background as stored, never dimmed; the text clipped to the region.
    maler.fillRect(bereich, QColor::fromRgba(d.konfig.hintergrund));
    maler.save();
    maler.setClipRect(bereich, Qt::IntersectClip);
    maler.translate(bereich.topLeft());
    // Old and new text are drawn over one background with opposite opacities, such as 0.75 and
    // 0.25, so the background stays steady through a title change.
    if (titelWeg) titelWeg->malen(maler, 1 - titelAnteil);
    if (e.satz) e.satz->malen(maler, titelWeg ? titelAnteil : 1);
    maler.restore();
}

namespace {

// Picture pixels into the given area: uniform scale, centred, mirrored when asked.
void bildTransform(QPainter& maler, const UebertitelBildDaten& d, QSizeF flaeche) {
    const double bw = std::max(1.0, d.bildGroesse.width()), bh = std::max(1.0, d.bildGroesse.height());
    // The smaller ratio fits the whole picture: 1920 x 1080 in 1000 x 1000 scales by 0.52 to a
    // height of 562.5, leaving 218.75 above and below.
    const double s = std::min(flaeche.width() / bw, flaeche.height() / bh);
    maler.translate((flaeche.width() - bw * s) / 2, (flaeche.height() - bh * s) / 2);
    maler.scale(s, s);
    if (d.spiegeln && (d.konfig.spiegelnWaagerecht || d.konfig.spiegelnSenkrecht)) {
        // Moving to the far edge before the negative scale keeps the picture in place: at a width
        // of 1920, x = 100 lands on 1820.
        maler.translate(d.konfig.spiegelnWaagerecht ? bw : 0, d.konfig.spiegelnSenkrecht ? bh : 0);
        maler.scale(d.konfig.spiegelnWaagerecht ? -1 : 1, d.konfig.spiegelnSenkrecht ? -1 : 1);
    }
    maler.setClipRect(QRectF(0, 0, bw, bh), Qt::IntersectClip);
}

}  // namespace

// Paints one still state in picture pixels, without fades, fitting or mirroring. The caller's
// painter must already be set up for that size.
void UebertitelBild::malen(QPainter& maler, const UebertitelBildDaten& d) {
    maler.save();
    maler.fillRect(QRectF(QPointF(0, 0), d.bildGroesse), Qt::black);
    ebeneMalen(maler, ebeneAus(d), nullptr, 1);
    maler.restore();
}

void UebertitelBild::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    const UebertitelBildDaten& d = aktuell_.daten;
    if (!weg_ && d.an && !d.testbild && qAlpha(d.konfig.hintergrund) == 255) {
        // The region's background covers its part: black only around it, so a full
        // screen region is filled once per frame, not twice.
        maler.save();
        bildTransform(maler, d, size());
        const QRect bereich = maler.transform().mapRect(d.konfig.bereichIn(d.bildGroesse)).toAlignedRect();
        maler.restore();
        // The rectangle is pulled in by one pixel on each side, so black also lies under the
        // region's edge, where scaling may cover pixels only in part.
        for (const QRect& r : QRegion(rect()).subtracted(QRegion(bereich.adjusted(1, 1, -1, -1))))
            maler.fillRect(r, Qt::black);
    } else {
        maler.fillRect(rect(), Qt::black);
    }
    maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double titelAnteil = titelWeg_ ? anteil(titelStartMs_) : 1;
    if (weg_) {
        const double t = anteil(wegStartMs_);
        // Each layer has its own picture size and mirroring. Without the save and restore, the
        // second transform and clip would stack on the first.
        maler.save();
        bildTransform(maler, weg_->daten, size());
        maler.setOpacity(1 - t);
        ebeneMalen(maler, *weg_, nullptr, 1);
        maler.restore();
        // Must follow the `restore`, which would otherwise undo it. It holds for the whole new
        // layer painted below.
        maler.setOpacity(t);
    }
    bildTransform(maler, aktuell_.daten, size());
    ebeneMalen(maler, aktuell_, titelWeg_.get(), titelAnteil);
}

}  // namespace kulisso
