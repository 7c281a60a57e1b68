// A picture of every shared department view in the light and the dark theme (saved as
// PNG below the build folder): each paints at its size, shows its texts and takes the
// theme's colours.

#include "hilfe.h"

#include "views/ansicht_hilfe.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/gewerk/zoom_plan.h"
#include "views/stil/theme.h"

#include <QLabel>

namespace kulisso::test {
namespace {

// Builds one page of department widgets twice, first light and then dark, and grabs each widget as
// an image to check its size. AppTheme::dunkel is shared static state, so the loop sets it before
// the widgets are built, and the fixture puts the old value back after the test. One production
// fixture, added before the loop, feeds the side choice and the metre field in both rounds. Texts,
// the zoom plan's size and one pixel of the cell are checked before the page is deleted.
class GewerkBilder : public GewerkAnsichtTest {
protected:
    void TearDown() override {
        AppTheme::dunkel = dunkelVorher;
        GewerkAnsichtTest::TearDown();
    }
    // Read while the fixture object is constructed, before the test body runs, so it holds the
    // value from before the loop's first change.
    bool dunkelVorher = AppTheme::dunkel;
};

TEST_F(GewerkBilder, JedeAnsichtInBeidenThemen) {
    Fixture f;
    f.seite = QStringLiteral("L");
    // Shown by the metre field with a German decimal comma: 2.5 becomes "2,5".
    f.seil = 2.5;
    prod().fixtures.append(f);
    for (bool dunkel : {false, true}) {
        SCOPED_TRACE(dunkel ? "dunkel" : "hell");
        AppTheme::dunkel = dunkel;
        const QString thema = dunkel ? QStringLiteral("-dunkel") : QStringLiteral("-hell");
        auto* seite = new QWidget(fenster.get());
        seite->resize(1280, 800);

        QWidget* leer = _emptyState(ic::inbox, QStringLiteral("Noch keine Requisiten"),
                                    QStringLiteral("Füge unten das erste hinzu."), seite);
        leer->resize(600, 300);
        auto* zelle = new _Cell(QStringLiteral("Koffer"), {}, {}, seite);
        zelle->resize(200, zelle->sizeHint().height());
        auto* karte = new AngabenKarte(QStringLiteral("karte"), QStringLiteral("Koffer"),
                                       {new QLabel(QStringLiteral("Szene 2"))}, QColor(0xFF, 0xC1, 0x07), [] {}, seite);
        karte->resize(290, karte->sizeHint().height());
        auto* schritt = new ErsterSchrittKnopf(QStringLiteral("erster"), QStringLiteral("Neuer Scheinwerfer"), ic::add,
                                               QColor(0xFF, 0xC1, 0x07), [] {}, seite);
        schritt->resize(schritt->sizeHint());
        auto* haus = new _HouseBar(*s, QStringLiteral("licht"), QStringLiteral("Scheinwerfer"), seite);
        haus->resize(haus->sizeHint());
        auto* seiten = new _SeitenWahl(*s, f.id, true, true, seite);
        seiten->resize(240, 30);
        auto* meter = new _MeterFeld(*s, f.id, true, seite);
        meter->resize(80, meter->sizeHint().height());
        auto* wahl = new _UlWahl(QStringLiteral("wahl"), QStringLiteral("Cue wählen"), true, {}, {}, {}, seite);
        wahl->resize(180, 34);
        _ZoomPlan::Angaben za;
        za.groesse = [](double s) { return QSizeF(840 * s, 520 * s); };
        // Hands back the widget it is given and makes a new one only when there is none yet.
        za.plan = [](double, QWidget* bisher) { return bisher ? bisher : new QWidget; };
        // The plan is 840 by 520 at scale 1, larger than this window, yet the view itself must
        // stay 500 by 300.
        za.fenster = QSizeF(500, 300);
        auto* zoom = new _ZoomPlan(std::move(za), seite);
        fenster->show();
        seite->show();
        QCoreApplication::processEvents();

        struct Bild {
            QWidget* w;
            const char* name;
        };
        for (const Bild& b : {Bild{leer, "leer"}, Bild{zelle, "zelle"}, Bild{karte, "karte"}, Bild{schritt, "schritt"},
                              Bild{haus, "haus"}, Bild{seiten, "seiten"}, Bild{meter, "meter"}, Bild{wahl, "wahl"},
                              Bild{zoom, "zoom"}}) {
            SCOPED_TRACE(b.name);
            // Name and theme both go into the file name, as in "gewerk-zelle-dunkel", so the
            // second round does not overwrite the first.
            const QImage bild = bildSpeichern(b.w, QStringLiteral("gewerk-") + QLatin1String(b.name) + thema);
            ASSERT_FALSE(bild.isNull());
            // The image counts device pixels and the widget logical ones: at a ratio of 2, a 200
            // wide cell gives 400 / 2 = 200.
            EXPECT_EQ(bild.size() / bild.devicePixelRatio(), b.w->size());
            EXPECT_GT(b.w->width(), 0);
            EXPECT_GT(b.w->height(), 0);
        }
        EXPECT_EQ(zelle->text(), QStringLiteral("Koffer"));
        EXPECT_EQ(meter->text(), QStringLiteral("2,5"));
        EXPECT_EQ(haus->text(), QStringLiteral("Haus-Vorlagen"));
        EXPECT_EQ(zoom->size(), QSize(500, 300));
        EXPECT_EQ(zoom->zoomText(), QStringLiteral("100 %"));
        // The cell's fill follows the theme.
        const QColor fuellung = zelle->grab().toImage().pixelColor(zelle->width() / 2, 3);
        EXPECT_EQ(fuellung.rgb(), QColor::fromRgba(dunkel ? 0xFF2C2C2A : 0xFFEFEDE8).rgb());
        // Takes all the widgets built on it along, so the next round starts without any from the
        // other theme.
        delete seite;
    }
}

}  // namespace
}  // namespace kulisso::test
