// The surtitle picture: region and background, the text block's placement and
// shrinking, roles and colours, dimming, outline and shadow, mirroring only on the real
// output, cross-fades keyed by state and title, and the test card.

#include "utils/uebertitel/testbild_maler.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "gemeinsam/warten.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

// Fills the fields these tests don't vary with fixed values; only the id and the voices differ.
UebertitelTitel bildTitel(const QString& id, QList<UebertitelStimme> stimmen) {
    return UebertitelTitel(id, QString(), QString(), 1, QString(), std::move(stimmen));
}

// Without a colour the voice has no role colour of its own; the second language is empty unless
// given.
UebertitelStimme bildStimme(const QString& rolle, std::optional<int64_t> farbe, QStringList zeilen,
                            QStringList zeilen2 = {}) {
    return UebertitelStimme(rolle, farbe, std::move(zeilen), std::move(zeilen2));
}

// Starts from a new configuration on a 960 x 540 picture with the fade switched off. The callback
// runs last, so a test can override any setting made here, the fade time included.
UebertitelBildDaten bildDaten(std::optional<UebertitelTitel> titel, const std::function<void(AusgabeKonfig&)>& k = {}) {
    UebertitelBildDaten d;
    d.konfig = AusgabeKonfig::neu();
    d.konfig.ueberblendenMs = 0;
    d.bildGroesse = QSizeF(960, 540);
    d.titel = std::move(titel);
    if (k) k(d.konfig);
    return d;
}

QImage bildMalen(const UebertitelBildDaten& d) {
    QImage bild(d.bildGroesse.toSize(), QImage::Format_RGB32);
    // Magenta marks what the painter leaves untouched: the exact counts of black or background
    // pixels would fall short if part of the picture were not painted.
    bild.fill(Qt::magenta);
    QPainter maler(&bild);
    UebertitelBild::malen(maler, d);
    return bild;
}

// Pixels within `toleranz` of a colour in each of red, green and blue.
int bildZaehle(const QImage& bild, QColor farbe, int toleranz = 12, QRect in = {}) {
    // A null rectangle stands for the whole picture. QRect's bottom() and right() are the last row
    // and column inside it, hence the <= in the loops.
    if (in.isNull()) in = bild.rect();
    int n = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - farbe.red()) <= toleranz && std::abs(c.green() - farbe.green()) <= toleranz &&
                std::abs(c.blue() - farbe.blue()) <= toleranz)
                ++n;
        }
    return n;
}

// The box around all pixels brighter than the threshold, empty if there are none. It finds white
// text on a dark background.
QRect bildHell(const QImage& bild, int schwelle = 128) {
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qGray(bild.pixel(x, y)) > schwelle) r |= QRect(x, y, 1, 1);
    return r;
}

// Reads only the red channel, which is enough for the white and grey pictures it is used on.
int bildHellste(const QImage& bild) {
    int m = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) m = std::max(m, qRed(bild.pixel(x, y)));
    return m;
}

// One voice without name or colour and without second-language lines; its id gives the title key
// "titel:a".
const UebertitelTitel kEinfach = bildTitel("a", {bildStimme("", std::nullopt, {"Zu Hilfe! Zu Hilfe!"})});

}  // namespace

TEST(UebertitelBild, BereichHintergrundUndAus) {
    auto d = bildDaten(kEinfach, [](AusgabeKonfig& k) {
        // The lowest fifth of the picture: 540 / 5 = 108 rows, from 432 on.
        k.bereichSetzen(QRectF(0, 432, 960, 108), QSizeF(960, 540));
        k.hintergrund = 0xFF203040;
    });
    const QImage bild = bildMalen(d);
    // Black above the region, its background inside, the title's pixels inside only.
    EXPECT_EQ(bildZaehle(bild, Qt::black, 0, QRect(0, 0, 960, 432)), 960 * 432);
    // Only more than half of the region is asked for, because the title covers part of the
    // background.
    EXPECT_GT(bildZaehle(bild, QColor(0x20, 0x30, 0x40), 0, QRect(0, 432, 960, 108)), 960 * 108 / 2);
    const QRect hell = bildHell(bild);
    ASSERT_FALSE(hell.isEmpty());
    EXPECT_GE(hell.top(), 432);
    EXPECT_NEAR(hell.center().x(), 480, 4);

    d.an = false;
    // Switched off, the region's background disappears too, not just the title.
    EXPECT_EQ(bildZaehle(bildMalen(d), Qt::black, 0), 960 * 540);
    // The test card wins whether the outputs are on or off.
    d.testbild = true;
    // The outputs are still off here, and the card's colour shows all the same.
    EXPECT_GT(bildZaehle(bildMalen(d), QColor(0x26, 0xC6, 0xDA), 30), 100);
}

// The two keys are what the picture compares to decide on a cross-fade: one for the state, one for
// the title. They are independent, so an output that is off or shows the test card still has the
// key of its title.
TEST(UebertitelBild, Schluessel) {
    struct Fall {
        const char* name;
        UebertitelBildDaten daten;
        QString zustand, titel;
    };
    auto zweite = [](AusgabeKonfig& k) { k.sprache = TitelSprache::zweite; };
    // A title counts as empty when no line would be visible in the chosen language. Blanks inside
    // mark-up are blanks too, and a title with first-language lines only is empty when just the
    // second is shown.
    const QList<Fall> faelle = {
        {"ohne Titel", bildDaten(std::nullopt), "an", "leer"},
        {"Titel", bildDaten(kEinfach), "an", "titel:a"},
        {"nur leere Zeilen", bildDaten(bildTitel("b", {bildStimme("X", 0xFF00FF00, {"  ", "{{#FF0000: }}"})})), "an", "leer"},
        {"ohne Stimmen", bildDaten(bildTitel("c", {})), "an", "leer"},
        {"zweite Sprache fehlt", bildDaten(kEinfach, zweite), "an", "leer"},
        {"aus", [] { auto d = bildDaten(kEinfach); d.an = false; return d; }(), "aus", "titel:a"},
        {"Testbild", [] { auto d = bildDaten(kEinfach); d.an = false; d.testbild = true; return d; }(), "test", "titel:a"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(UebertitelBild::zustandsSchluessel(f.daten), f.zustand) << f.name;
        EXPECT_EQ(UebertitelBild::titelSchluessel(f.daten), f.titel) << f.name;
    }
    // A title with only blank lines shows nothing but the background.
    auto leer = bildDaten(bildTitel("b", {bildStimme("", std::nullopt, {"   "})}), [](AusgabeKonfig& k) {
        k.hintergrund = 0xFF102030;
    });
    EXPECT_EQ(bildZaehle(bildMalen(leer), QColor(0x10, 0x20, 0x30), 0), 960 * 540);
}

TEST(UebertitelBild, RollenUndFarben) {
    // The first is Tamino's role colour, the second occurs only in mark-up, so counting each tells
    // names and marked words apart.
    const QColor rolle(0x37, 0x8A, 0xDD), markiert(0xFF, 0xE2, 0x7A);
    const UebertitelStimme tamino = bildStimme("Tamino", 0xFF378ADD, {"Dies {{#FFE27A:Bildnis}} ist"});
    const UebertitelStimme papageno = bildStimme("Papageno", 0xFF639922, {"Hm hm hm"});
    struct Fall {
        const char* name;
        QList<UebertitelStimme> stimmen;
        std::function<void(AusgabeKonfig&)> k;
        bool rollenFarbe;
    };
    // A single voice gets no name unless rolleAllein is set. With two voices the role colour
    // appears on the names or, with RollenAnzeige::farbe, without them; rollenFarbig switches it
    // off there.
    const QList<Fall> faelle = {
        {"eine Stimme, Name nur mit rolleAllein", {tamino}, {}, false},
        {"eine Stimme mit rolleAllein", {tamino}, [](AusgabeKonfig& k) { k.rolleAllein = true; }, true},
        {"zwei Stimmen, Namen vorne", {tamino, papageno}, {}, true},
        {"zwei Stimmen nebeneinander", {tamino, papageno}, [](AusgabeKonfig& k) { k.rollen = RollenAnzeige::nebeneinander; }, true},
        {"zwei Stimmen als Farbe", {tamino, papageno}, [](AusgabeKonfig& k) { k.rollen = RollenAnzeige::farbe; }, true},
        {"zwei Stimmen ohne Namen", {tamino, papageno}, [](AusgabeKonfig& k) { k.rollen = RollenAnzeige::aus; }, false},
        {"Farbe ohne rollenFarbig", {tamino, papageno},
         [](AusgabeKonfig& k) {
             k.rollen = RollenAnzeige::farbe;
             k.rollenFarbig = false;
         },
         false},
    };
    for (const Fall& f : faelle) {
        const QImage bild = bildMalen(bildDaten(bildTitel("t", f.stimmen), f.k));
        // More than 20 matching pixels count as present, so a few blended edge pixels don't decide
        // the result.
        EXPECT_EQ(bildZaehle(bild, rolle, 20) > 20, f.rollenFarbe) << f.name;
        // Mark-up colours show in every case.
        EXPECT_GT(bildZaehle(bild, markiert, 20), 20) << f.name;
    }
    // Second language only: a voice without such lines drops out, and the one left
    // follows the one-voice rule (no name, no role colour).
    const UebertitelStimme ohneZweite = bildStimme("Papageno", 0xFF639922, {"Hm hm hm"});
    // Only this voice has a second-language line, with the marked word in it, so the mark-up
    // colour proves that the line was drawn.
    const UebertitelStimme mitZweiter = bildStimme("Tamino", 0xFF378ADD, {"Dies ist"}, {"This {{#FFE27A:portrait}}"});
    const QImage zweite = bildMalen(bildDaten(bildTitel("z", {mitZweiter, ohneZweite}),
                                              [](AusgabeKonfig& k) { k.sprache = TitelSprache::zweite; }));
    EXPECT_LE(bildZaehle(zweite, rolle, 20), 20);
    EXPECT_GT(bildZaehle(zweite, markiert, 20), 20);
    // In the names table a voice with only second-language lines still gets its name.
    const UebertitelStimme nurZweite = bildStimme("Tamino", 0xFF378ADD, {}, {"Only English here"});
    // Papageno has first-language lines only and Tamino second-language ones only; both must get a
    // row when both languages are shown.
    const QImage tabelle = bildMalen(bildDaten(bildTitel("n", {nurZweite, papageno}),
                                               [](AusgabeKonfig& k) { k.sprache = TitelSprache::beide; }));
    EXPECT_GT(bildZaehle(tabelle, rolle, 20), 20);

    // Names in front: the name lies left of the lines, side by side: the voices beside
    // each other; without names the voices stack.
    auto rahmen = [&](std::function<void(AusgabeKonfig&)> k) {
        return *UebertitelBild::textRahmen(bildDaten(bildTitel("t", {tamino, papageno}), k));
    };
    const QRectF aus = rahmen([](AusgabeKonfig& k) { k.rollen = RollenAnzeige::aus; });
    const QRectF vorne = rahmen({});
    const QRectF nebeneinander = rahmen([](AusgabeKonfig& k) { k.rollen = RollenAnzeige::nebeneinander; });
    // Names in front take width but share the rows of the lines, so the height stays within 5
    // percent.
    EXPECT_GT(vorne.width(), aus.width());
    EXPECT_NEAR(vorne.height(), aus.height(), aus.height() * 0.05);
    EXPECT_GT(nebeneinander.width(), aus.width());
    // Side by side the voices share their rows, so the block is lower than the stacked one.
    EXPECT_LT(nebeneinander.height(), aus.height());
}

TEST(UebertitelBild, GedimmtKonturUndSchatten) {
    // Returns the brightest value in the picture. The bar's grey of 0x40 = 64 stays below the
    // dimmed text, so it is the text that is measured.
    auto hell = [](double helligkeit) {
        return bildHellste(bildMalen(bildDaten(kEinfach, [&](AusgabeKonfig& k) {
            k.helligkeit = helligkeit;
            k.balken = true;
            k.balkenfarbe = 0xFF404040;
            k.balkenDeckkraft = 1;
        })));
    };
    EXPECT_GE(hell(1), 250);
    // Half of 255 is 127.5; the tolerance leaves room for rounding and smoothing.
    EXPECT_NEAR(hell(0.5), 128, 6);
    // The bar is not dimmed.
    const QImage balken = bildMalen(bildDaten(kEinfach, [](AusgabeKonfig& k) {
        k.helligkeit = 0.5;
        k.balken = true;
        k.balkenfarbe = 0xFF404040;
        k.balkenDeckkraft = 1;
    }));
    // The count is exact: a bar dimmed to half would be 0x20 and give no match.
    EXPECT_GT(bildZaehle(balken, QColor(0x40, 0x40, 0x40), 0), 1000);

    // White text on white: only an outline or a shadow leaves dark pixels.
    struct Fall {
        const char* name;
        double kontur, schatten;
        bool dunkel;
    };
    for (const Fall& f : {Fall{"weder noch", 0, 0, false}, Fall{"Kontur", 4, 0, true}, Fall{"Schatten", 0, 1, true}}) {
        const QImage bild = bildMalen(bildDaten(kEinfach, [&](AusgabeKonfig& k) {
            k.hintergrund = 0xFFFFFFFF;
            k.kontur = f.kontur;
            k.schatten = f.schatten;
        }));
        // White with a tolerance of 40 reaches down to 215 in each channel. A count below all
        // 518400 pixels therefore means that something darker was drawn.
        EXPECT_EQ(bildZaehle(bild, Qt::white, 40) < 960 * 540, f.dunkel) << f.name;
    }
}

TEST(UebertitelBild, VerkleinernUmbrechenUndAnker) {
    const QString lang = QStringLiteral("Triumph! Triumph! Sie ist vollbracht, die Heldentat, und er ist befreit");
    const auto titel = bildTitel("l", {bildStimme("", std::nullopt, {lang})});
    // With the default settings the long line is shrunk until it fits; the second frame has
    // shrinking off and must wrap.
    const QRectF klein = *UebertitelBild::textRahmen(bildDaten(titel));
    const QRectF umgebrochen = *UebertitelBild::textRahmen(bildDaten(titel, [](AusgabeKonfig& k) { k.verkleinern = false; }));
    // Shrunk: one line inside 0.9 × the width; wrapped: the same width limit, more lines.
    EXPECT_LE(klein.width(), 0.9 * 960 + 0.5);
    EXPECT_NEAR(klein.center().x(), 480, 1);
    // 64 × 1.2 = 76.8 serves as the height of one line at full size: the shrunk text stays below
    // it, the wrapped one reaches at least two such lines, 153.6 less one for rounding.
    EXPECT_LT(klein.height(), 64 * 1.2);
    EXPECT_LE(umgebrochen.width(), 0.9 * 960 + 0.5);
    EXPECT_GE(umgebrochen.height(), 2 * 64 * 1.2 - 1);

    // Taller than a region of 100 pixels: starts at its top edge, cut at its bottom.
    auto hoch = bildDaten(titel, [](AusgabeKonfig& k) {
        // Without shrinking the text is over 150 high, so it cannot fit the region's 100 rows.
        k.verkleinern = false;
        k.bereichSetzen(QRectF(0, 300, 960, 100), QSizeF(960, 540));
    });
    EXPECT_DOUBLE_EQ(UebertitelBild::textRahmen(hoch)->top(), 300);
    const QRect hell = bildHell(bildMalen(hoch));
    EXPECT_GE(hell.top(), 300);
    // The region ends at row 400, so painting has to clip there although the frame reaches further
    // down.
    EXPECT_LT(hell.bottom(), 400);

    // The anchor at the left edge: the block never leaves the region there.
    const QRectF links = *UebertitelBild::textRahmen(bildDaten(kEinfach, [](AusgabeKonfig& k) { k.textX = 0; }));
    // A block centred on an anchor at 0 would lie half outside; it is pushed back until its left
    // edge is exactly 0.
    EXPECT_DOUBLE_EQ(links.left(), 0);
    // The same rule at the bottom: the block ends at 540 instead of passing it.
    const QRectF unten = *UebertitelBild::textRahmen(bildDaten(kEinfach, [](AusgabeKonfig& k) { k.textY = 1; }));
    EXPECT_NEAR(unten.bottom(), 540, 0.01);
}

TEST(UebertitelBild, SpiegelnNurAmAusgang) {
    UebertitelBild bild;
    // The same shape as the 960 x 540 picture at half its size, so there are no bars and the
    // middle is column 240.
    bild.resize(480, 270);
    auto d = bildDaten(kEinfach, [](AusgabeKonfig& k) {
        k.spiegelnWaagerecht = true;
        // A fifth of 480 is column 96; mirrored, the text lies around 384.
        k.textX = 0.2;
    });
    auto helleMitte = [&] {
        const QRect r = bildHell(bild.grab().toImage());
        return r.isEmpty() ? -1 : r.center().x();
    };
    bild.setzen(d);  // a preview: never mirrored
    EXPECT_LT(helleMitte(), 240);
    // Mirroring needs both the configuration's setting and this flag, which marks the real output.
    d.spiegeln = true;
    bild.setzen(d);
    EXPECT_GT(helleMitte(), 240);
    // Letterboxed: a picture of another shape keeps its proportions, black bars beside it.
    d.spiegeln = false;
    // A square picture in a 480 x 270 widget is scaled to 270 x 270 and centred, which leaves (480
    // - 270) / 2 = 105 black columns on each side. Column 10 is in the left bar, column 240 in the
    // picture.
    d.bildGroesse = QSizeF(540, 540);
    d.konfig.hintergrund = 0xFFFFFFFF;
    bild.setzen(d);
    const QImage aufnahme = bild.grab().toImage();
    EXPECT_EQ(qRed(aufnahme.pixel(10, 135)), 0);
    EXPECT_EQ(qRed(aufnahme.pixel(240, 5)), 255);
}

TEST(UebertitelBild, UeberblendenNachSchluessel) {
    UebertitelBild bild;
    bild.resize(320, 180);
    auto d = bildDaten(kEinfach, [](AusgabeKonfig& k) { k.ueberblendenMs = 150; });
    bild.setzen(d);
    EXPECT_FALSE(bild.blendetUeber());  // from the empty start: state key "an" both times, title comes in
    // Lets any fade run out, so that the steps below start from a resting picture.
    ASSERT_TRUE(warteBis([&] { return !bild.blendetUeber(); }));

    struct Schritt {
        const char* name;
        std::function<void(UebertitelBildDaten&)> aendern;
        bool blendet;
    };
    // The steps build on one another: each changes the data the previous one left, so their order
    // matters. Off and test card fade because the state key changes from "an" to "aus" to "test".
    const QList<Schritt> schritte = {
        {"gleicher Titel bearbeitet", [](UebertitelBildDaten& x) {
             // Still id "a", so the title key is unchanged and the new text appears at once.
             x.titel = bildTitel("a", {bildStimme("", std::nullopt, {"anders"})});
         }, false},
        {"anderer Titel", [](UebertitelBildDaten& x) { x.titel = bildTitel("b", {bildStimme("", std::nullopt, {"B"})}); }, true},
        {"kein Titel", [](UebertitelBildDaten& x) { x.titel.reset(); }, true},
        {"aus", [](UebertitelBildDaten& x) { x.an = false; }, true},
        {"Testbild", [](UebertitelBildDaten& x) { x.testbild = true; }, true},
        {"ohne Blendzeit zurück", [](UebertitelBildDaten& x) {
             x.testbild = false;
             // The state key changes from "test" back to "aus", but with a fade time of 0 the
             // picture switches at once.
             x.konfig.ueberblendenMs = 0;
         }, false},
    };
    for (const Schritt& s : schritte) {
        s.aendern(d);
        bild.setzen(d);
        // Asked directly after setzen(), before the event loop runs again: a fade has to be under
        // way when the call returns.
        EXPECT_EQ(bild.blendetUeber(), s.blendet) << s.name;
        ASSERT_TRUE(warteBis([&] { return !bild.blendetUeber(); })) << s.name;
    }
}

TEST(Testbild, LinienmassRasterUndTexte) {
    struct Fall {
        QSizeF groesse;
        double mass;
    };
    // The measure grows with the picture, 2 at 1920 x 1080 and 4 at twice that size; 800 x 500
    // gives 1.
    for (const Fall& f : {Fall{{1920, 1080}, 2}, Fall{{800, 500}, 1}, Fall{{3840, 2160}, 4}})
        EXPECT_DOUBLE_EQ(TestbildMaler(f.groesse, {}, {}, {}).linienMass(), f.mass);

    auto malen = [](const TestbildMaler& m) {
        QImage bild(m.groesse.toSize(), QImage::Format_RGB32);
        // Black underneath, so points without a line read as grey 0.
        bild.fill(Qt::black);
        QPainter p(&bild);
        m.paint(p);
        return bild;
    };
    // The lowest fifth of the picture; the point 960, 972 passed next to it is its centre, 864 +
    // 216 / 2.
    const QRectF bereich(0, 864, 1920, 216);
    const QImage bild = malen(TestbildMaler({1920, 1080}, bereich, {960, 972}, "Beamer"));
    // Grid lines at every 100 pixels, those at multiples of 500 lighter; none between.
    struct Punkt {
        int x, y, grau;
    };
    // The points at 50 and 250 down test the vertical lines and 250, 200 a horizontal one; 150, 50
    // and 250, 150 lie between lines in both directions.
    for (const Punkt& p : {Punkt{100, 50, 0x26}, Punkt{500, 50, 0x4A}, Punkt{1500, 250, 0x4A}, Punkt{150, 50, 0},
                           Punkt{250, 200, 0x26}, Punkt{250, 150, 0}})
        EXPECT_NEAR(qGray(bild.pixel(p.x, p.y)), p.grau, 3) << p.x << "," << p.y;
    // The picture frame is white; the corner marks yellow, 120 long at this size.
    EXPECT_EQ(bild.pixel(0, 300) & 0xFFFFFF, 0xFFFFFFu);
    // The strip is 130 wide and so holds the whole mark of 120; the next one begins at 140, beyond
    // its end, and must have no yellow.
    EXPECT_GT(bildZaehle(bild, QColor(0xFF, 0xEB, 0x3B), 20, QRect(0, 864, 130, 20)), 200);
    EXPECT_EQ(bildZaehle(bild, QColor(0xFF, 0xEB, 0x3B), 20, QRect(140, 866, 300, 4)), 0);
    // The name line shows only with a name.
    const QRect nameZeile(760, 540 - 140 - 30, 400, 60);
    EXPECT_GT(bildZaehle(bild, Qt::white, 30, nameZeile), 50);
    // A name made only of blanks counts as no name.
    EXPECT_EQ(bildZaehle(malen(TestbildMaler({1920, 1080}, bereich, {960, 972}, "  ")), Qt::white, 30, nameZeile), 0);
    // shouldRepaint follows every field.
    const TestbildMaler a({1920, 1080}, bereich, {960, 972}, "A");
    // A painter with equal values needs no repaint; moving the point by 2 pixels or changing the
    // name is enough to need one.
    EXPECT_FALSE(a.shouldRepaint(TestbildMaler({1920, 1080}, bereich, {960, 972}, "A")));
    EXPECT_TRUE(a.shouldRepaint(TestbildMaler({1920, 1080}, bereich, {960, 970}, "A")));
    EXPECT_TRUE(a.shouldRepaint(TestbildMaler({1920, 1080}, bereich, {960, 972}, "B")));
}
