// The output view of the surtitle screen: the region geometry, the number fields, the
// settings panel writing every change into the output service's record, and the region
// editor driven with the mouse and the keys while a real output window on the second
// screen follows.

#include "ausgabe_verwaltung.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/uebertitel/uebertitel_ausgabe.h"
#include "screens/uebertitel/uebertitel_ausgabe_teile.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "screens/uebertitel/ausgabe_fenster_app.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "utils/absturz/crash_log.h"
#include "views/knoepfe/primary_button.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

// ---------------------------------------------------------------- geometry

TEST(BereichGeometrie, AnkerRastetEinUndBleibtImBereich) {
    // The anchor is a fraction of the region, the drag is in pixels. With a region of 1000 by 200,
    // one pixel to the right adds 0.001 to x and one pixel down adds 0.005 to y; the region's
    // corner at 100, 800 plays no part in the expected results.
    const QRectF bereich(100, 800, 1000, 200);
    // The snap distance is in the same pixels as the drag, and 0 turns snapping off. haltX and
    // haltY are judged separately, so one axis can be held at its middle while the other keeps its
    // value.
    struct Fall {
        const char* name;
        QPointF zug;
        double x, y, einrasten;
        bool haltX, haltY;
        double neuX, neuY;
    };
    // Worked for the first three rows: x 0.3 is pixel 300 and the middle is pixel 500. A drag of
    // 195 ends 5 away and snaps, 194 ends exactly 6 away and still snaps, 193 ends 7 away and
    // gives 0.493. In y the anchor is at pixel 40 of 200, 60 from the middle, so it isn't held.
    // Past an edge the fraction stops at 0 or 1.
    const QList<Fall> faelle = {
        {"nahe der senkrechten Mitte", {195, 0}, 0.3, 0.2, 6, true, false, 0.5, 0.2},
        {"gerade noch", {194, 0}, 0.3, 0.2, 6, true, false, 0.5, 0.2},
        {"zu weit", {193, 0}, 0.3, 0.2, 6, false, false, 0.493, 0.2},
        {"beide Mitten", {2, -3}, 0.5, 0.5, 6, true, true, 0.5, 0.5},
        {"ohne Einrasten", {2, 0}, 0.5, 0.5, 0, false, false, 0.502, 0.5},
        {"über den rechten Rand", {5000, 0}, 0.5, 0.5, 0, false, false, 1, 0.5},
        {"über den oberen Rand", {0, -900}, 0.5, 0.5, 0, false, false, 0.5, 0},
        {"ein Pixel nach rechts", {1, 0}, 0.25, 0.75, 0, false, false, 0.251, 0.75},
    };
    for (const Fall& f : faelle) {
        const AnkerZug z = ankerGezogen(bereich, f.zug, f.x, f.y, f.einrasten);
        EXPECT_EQ(z.haltX, f.haltX) << f.name;
        EXPECT_EQ(z.haltY, f.haltY) << f.name;
        // The fractions come out of a division, so they are compared with a tiny tolerance; the
        // hold flags above have to match exactly.
        EXPECT_NEAR(z.x, f.neuX, 1e-9) << f.name;
        EXPECT_NEAR(z.y, f.neuY, 1e-9) << f.name;
    }
}

TEST(BereichGeometrie, GezogenerBereichBleibtImBildUndInGanzenPixeln) {
    const QSizeF bild(1920, 1080);
    // The band sits flush with the lower edge, 864 + 216 = 1080, so a move downwards has to give
    // it back unchanged instead of shrinking it.
    const QRectF band(0, 864, 1920, 216);
    // The edges to reckon with in the rows below: left 400, right 1200, top 300, bottom 700.
    const QRectF mitte(400, 300, 800, 400);
    using G = BereichGriff;
    // teil says which edges follow the drag. Moving keeps the size and shifts the whole rectangle,
    // while a handle moves its own edge or corner and leaves the opposite one in place.
    struct Fall {
        const char* name;
        QRectF vorher;
        G teil;
        QPointF zug;
        QSizeF bild;
        QRectF nachher;
    };
    // Edges are rounded, not sizes. For the lower right corner, 1200 + 10.6 rounds to 1211 and 700
    // - 20.4 rounds to 680, which makes 811 by 380. A dragged edge stays 16 from its opposite: the
    // left one stops at 1200 - 16 = 1184, the top one at 700 - 16 = 684. In a picture of 10 by 10
    // there is no room for 16, so the region keeps the picture's full size.
    const QList<Fall> faelle = {
        {"verschieben hält an der Unterkante", band, G::verschieben, {0, 500}, bild, band},
        {"verschieben nach oben, Größe bleibt", band, G::verschieben, {0, -100.4}, bild, {0, 764, 1920, 216}},
        {"verschieben bis zur linken Kante", mitte, G::verschieben, {-1000, 0}, bild, {0, 300, 800, 400}},
        {"linke Kante stoppt 16 vor der rechten", mitte, G::links, {5000, 0}, bild, {1184, 300, 16, 400}},
        {"obere Kante stoppt 16 über der unteren", mitte, G::oben, {0, 5000}, bild, {400, 684, 800, 16}},
        {"rechte Kante nicht über das Bild", mitte, G::rechts, {5000, 0}, bild, {400, 300, 1520, 400}},
        {"Ecke unten rechts, gerundet", mitte, G::untenRechts, {10.6, -20.4}, bild, {400, 300, 811, 380}},
        {"Ecke oben links", mitte, G::obenLinks, {-50, -50}, bild, {350, 250, 850, 450}},
        {"Bild schmaler als 16", QRectF(0, 0, 10, 10), G::links, {5, 0}, QSizeF(10, 10), {0, 0, 10, 10}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(bereichGezogen(f.vorher, f.teil, f.zug, f.bild), f.nachher) << f.name;
    // Here the bounds contradict each other, 10 below and 3 above, and the lower one wins. This
    // happens when a minimum size is larger than the picture; std::clamp has no defined result for
    // such bounds.
    EXPECT_EQ(_begrenzt(5, 10, 3), 10);
}

// ---------------------------------------------------------------- fixture

class UaTest : public ::testing::Test {
protected:
    // The order matters: settings are emptied before anything can read them, the host side is set
    // up before the service loads over the same line, and the view is built once the screens are
    // known. A fatal check in here ends SetUp and the test body doesn't run.
    void SetUp() override {
        QSettings().clear();
        ASSERT_TRUE(ordner.isValid());
        // The tests need a platform with exactly two screens; by name they expect "Regie", which
        // holds the main window, and "Beamer".
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->appLocale = QStringLiteral("de");
        setzeSprache(s->appLocale);
        haupt.emplace();
        // The main window goes to the origin so that it lies on a known screen; the test that
        // looks for the screen holding Kulisso depends on this.
        haupt->move(0, 0);
        haupt->resize(1260, 780);
        verwaltung.emplace();
        verwaltung->einrichten(leitung.hostSeite, &*haupt);
        dienst = std::make_unique<AusgabeDienst>(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
        dienst->laden();
        // The screens reach the service through the channel some time after laden, so they are
        // waited for. The view would otherwise start with an incomplete screen list.
        ASSERT_TRUE(warteBis([&] { return dienst->bildschirme().size() == 2; }));
        // The tests work on this first output. It stays the one k() reads even when a test adds
        // and selects another.
        id = dienst->ausgaenge().first().id;
        // The main window takes ownership in setCentralWidget, which is why a plain pointer is
        // kept and nothing here deletes it in the usual case.
        ansicht = new UebertitelAusgabe(*s, *dienst);
        haupt->setCentralWidget(ansicht);
        haupt->show();
        QApplication::setActiveWindow(&*haupt);
        // Focus changes and the commits that follow from them need an active window; without the
        // wait the field tests would depend on the window system's timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*haupt));
    }
    void TearDown() override {
        // The view goes first, along with the window that owns it, because it was built on the
        // service and the state. The service follows, then the host side it talks to; the state is
        // released with the fixture's members afterwards.
        haupt.reset();
        dienst.reset();
        verwaltung.reset();
        setzeSprache(QString());
        // Cleared again at the end so that settings written by this test don't reach the next one.
        QSettings().clear();
    }

    // The result of konfig is dereferenced unchecked, so id has to name an existing output. Tests
    // call k() anew after each step to read the current record.
    const AusgabeKonfig& k() const { return *dienst->konfig(id); }
    _AusgabeEinstellungen& e() const { return *ansicht->einstellungen(); }
    _VorschauEditor& editor() const { return *ansicht->vorschau()->editor(); }

    // Types into a number field and commits with Enter.
    static void tippen(_ZahlFeld* f, const QString& text) {
        // The field is emptied first, so that an empty text really leaves it empty before Enter.
        // The text arrives as single key presses and passes through the field's own input filter:
        // "x4y2" ends up as 42.
        f->feld()->setFocus();
        f->feld()->selectAll();
        QTest::keyClick(f->feld(), Qt::Key_Backspace);
        QTest::keyClicks(f->feld(), text);
        QTest::keyClick(f->feld(), Qt::Key_Return);
    }

    // Declared first and therefore destroyed last: the folder is removed once the state that was
    // started in it is gone.
    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    // Both ends of the channel live here. It is declared before the host side and the service, so
    // it outlasts both of them.
    KanalLeitung leitung;
    std::optional<QMainWindow> haupt;
    std::optional<AusgabeVerwaltung> verwaltung;
    std::unique_ptr<AusgabeDienst> dienst;
    // Owned by the main window as its central widget. A test that takes it out of there has to
    // delete it itself.
    UebertitelAusgabe* ansicht = nullptr;
    QString id;
};

// ---------------------------------------------------------------- number fields

TEST_F(UaTest, ZahlFeldUebernimmtGerundetUndBegrenzt) {
    // gemeldet is what the callback has to receive, and nullopt means that it must not be called.
    // gezeigt is the text the field shows after Enter, which can differ from what was typed.
    struct Fall {
        const char* eingabe;
        double wert, min, max;
        std::optional<double> gemeldet;
        const char* gezeigt;
    };
    // Comma and point both count as the decimal sign: "12,5" is rounded to 13 and "12.4" to 12.
    // Rounding comes before the comparison with the old value, so "64,3" becomes 64 and reports
    // nothing. Values outside the range are drawn to its end, 10 to 16 and 99999 to 16384. Empty
    // text, a lone minus and "1.2.3" are no numbers and bring the old 64 back.
    const QList<Fall> faelle = {
        {"1280", 1920, 16, 16384, 1280, "1280"},
        {"10", 1920, 16, 16384, 16, "16"},
        {"99999", 1920, 16, 16384, 16384, "16384"},
        {"12,5", 64, 1, 400, 13, "13"},
        {"12.4", 64, 1, 400, 12, "12"},
        {"64", 64, 1, 400, std::nullopt, "64"},
        {"64,3", 64, 1, 400, std::nullopt, "64"},
        {"", 64, 1, 400, std::nullopt, "64"},
        {"-", 64, 1, 400, std::nullopt, "64"},
        {"1.2.3", 64, 1, 400, std::nullopt, "64"},
        {"-5", 64, -10, 400, -5, "-5"},
        {"x4y2", 64, 1, 400, 42, "42"},
    };
    // A child of the view, so it sits in the active window and can take and lose the focus like
    // the panel's own fields.
    _ZahlFeld feld(haupt->centralWidget());
    feld.show();
    for (const Fall& f : faelle) {
        std::optional<double> gemeldet;
        // Sets value, range and callback together. The field has no focus at this point, so it
        // shows the new value; the focus is moved away at the end of each pass for that reason
        // too.
        feld.setzen(f.wert, f.min, f.max, [&](double v) { gemeldet = v; });
        tippen(&feld, QString::fromUtf8(f.eingabe));
        EXPECT_EQ(gemeldet, f.gemeldet) << f.eingabe;
        EXPECT_EQ(feld.feld()->text(), QString::fromUtf8(f.gezeigt)) << f.eingabe;
        // Leaving the field commits the same whole number again: nothing more is reported.
        gemeldet.reset();
        // Plays the part of the owner that stores the reported value and hands it back. For "12,5"
        // the field is given 13 here, so leaving it finds 13 against 13 and stays silent; left at
        // the old 64 it would have a difference to report.
        if (f.gemeldet) feld.setzen(*f.gemeldet, f.min, f.max, [&](double v) { gemeldet = v; });
        // Moving the focus to the preview is what makes the number field lose it and commit.
        ansicht->vorschau()->editor()->fokus()->setFocus();
        EXPECT_FALSE(gemeldet) << f.eingabe;
    }
}

TEST_F(UaTest, FeldMitFokusBehaeltDieEingabeOhneFokusZeigtEsDenWert) {
    // The width field is shown in window mode, and a hidden field couldn't take the focus.
    dienst->aendern(id, [](AusgabeKonfig& x) { x.modus = AusgabeModus::fenster; });
    _ZahlFeld* breite = e().bildBreite();
    ASSERT_TRUE(breite->isVisible());
    breite->feld()->setFocus();
    QTest::keyClicks(breite->feld(), QStringLiteral("7"));
    // Read back instead of written out, because what the 7 replaces or extends depends on the
    // cursor and selection. No Enter follows, so the text is still uncommitted.
    const QString getippt = breite->feld()->text();
    // A change elsewhere rebuilds the panel: the typed text stays.
    dienst->aendern(id, [](AusgabeKonfig& x) { x.groesse = 80; });
    EXPECT_EQ(breite->feld()->text(), getippt);
    // Proves that the change did reach the panel. Without this check the line above would also
    // pass if nothing had been rebuilt.
    EXPECT_EQ(e().regler(QStringLiteral("groesse"))->wertText(), QStringLiteral("80 px"));
    // Without the focus the field shows the service's value.
    e().bildHoehe()->feld()->setFocus();
    // Taking the focus away may commit the typed text, so a new value is set afterwards; the field
    // has to show that one.
    dienst->aendern(id, [](AusgabeKonfig& x) { x.bildBreite = 1280; });
    EXPECT_EQ(breite->feld()->text(), QStringLiteral("1280"));
}

// ---------------------------------------------------------------- settings panel

// Slider values are written as the panel's language writes numbers ("1,25" in German).
TEST_F(UaTest, ReglerSpeichernQuantisiert) {
    // v is in the unit of the slider, erwartet in the unit of the record. They differ for the
    // percent rows, where the slider runs to 100 and the record holds a fraction.
    struct Fall {
        const char* feld;
        double v;
        std::function<double(const AusgabeKonfig&)> gespeichert;
        double erwartet;
        const char* text;
    };
    // Two rows traced: helligkeit 42.6 is rounded to 43, stored as 0.43 and shown as "43 %";
    // zeichenabstand -1.3 goes to the nearest half, -1.5, and is shown as "-1,5 px". The text has
    // to come from the rounded value, or panel and record would disagree.
    const QList<Fall> faelle = {
        {"groesse", 64.4, [](const AusgabeKonfig& x) { return x.groesse; }, 64, "64 px"},
        {"zeilenabstand", 1.234, [](const AusgabeKonfig& x) { return x.zeilenabstand; }, 1.25, "1,25"},
        {"zeichenabstand", -1.3, [](const AusgabeKonfig& x) { return x.zeichenabstand; }, -1.5, "-1,5 px"},
        {"kontur", 3.3, [](const AusgabeKonfig& x) { return x.kontur; }, 3.5, "3,5 px"},
        {"helligkeit", 42.6, [](const AusgabeKonfig& x) { return x.helligkeit; }, 0.43, "43 %"},
        {"schatten", 12.2, [](const AusgabeKonfig& x) { return x.schatten; }, 0.12, "12 %"},
        {"zweiteGroesse", 77.7, [](const AusgabeKonfig& x) { return x.zweiteGroesse; }, 0.78, "78 %"},
        {"ueberblendenMs", 1234, [](const AusgabeKonfig& x) { return double(x.ueberblendenMs); }, 1250, "1250 ms"},
    };
    for (const Fall& f : faelle) {
        _Regler* r = e().regler(QString::fromLatin1(f.feld));
        ASSERT_NE(r, nullptr) << f.feld;
        // position turns a value into the slider's whole-number position. setValue signals a
        // changed position at once, so the record can be checked on the next line without waiting.
        r->slider()->setValue(r->position(f.v));
        EXPECT_NEAR(f.gespeichert(k()), f.erwartet, 1e-9) << f.feld;
        EXPECT_EQ(r->wertText(), QString::fromLatin1(f.text)) << f.feld;
    }
    // The box rows appear with the box; their values quantise the same way.
    EXPECT_FALSE(e().regler(QStringLiteral("balkenRand"))->isVisibleTo(ansicht));
    // A real click on the switch, so that the way from switch to record to the visibility of the
    // dependent rows is covered as well.
    QTest::mouseClick(e().schalter(QStringLiteral("balken"))->schalter(), Qt::LeftButton);
    ASSERT_TRUE(k().balken);
    _Regler* rand = e().regler(QStringLiteral("balkenRand"));
    EXPECT_TRUE(rand->isVisibleTo(ansicht));
    rand->slider()->setValue(rand->position(40.5));
    // 40.5 lies halfway and is rounded up to 41.
    EXPECT_EQ(k().balkenRand, 41);
}

TEST_F(UaTest, JedeEingabeLandetImDatensatzDesDienstes) {
    const QSizeF bild(1920, 1080);
    struct Fall {
        const char* name;
        std::function<void()> tun;
        std::function<bool(const AusgabeKonfig&)> stimmt;
    };
    // Reads the stored region whether or not the whole picture is switched on. This lets the rows
    // check that the region survives being switched off and on again.
    auto region = [](const AusgabeKonfig& x) {
        return QRectF(double(x.bereichX), double(x.bereichY), double(x.bereichBreite), double(x.bereichHoehe));
    };
    // The rows are a chain: each acts on the record its predecessors left, so moving or dropping
    // one changes what later ones expect. X 300, for example, relies on the width of 1000 typed
    // just before, and the point at 480 gives 0.25 because the band is 1920 wide.
    const QList<Fall> faelle = {
        {"Ganzes Bild aus setzt das ganze Bild als Bereich",
         [&] { QTest::mouseClick(e().ganzesBild()->schalter(), Qt::LeftButton); },
         [&](const AusgabeKonfig& x) {
             // The region is stored together with the picture size it was set up for. Later this
             // pair shows whether the region still fits the output's picture.
             return !x.ganzesBild && region(x) == QRectF(0, 0, 1920, 1080) && x.bereichBezugBreite == 1920 &&
                    x.bereichBezugHoehe == 1080;
         }},
        {"Ganzes Bild an behält den Bereich",
         [&] { QTest::mouseClick(e().ganzesBild()->schalter(), Qt::LeftButton); },
         [&](const AusgabeKonfig& x) { return x.ganzesBild && region(x) == QRectF(0, 0, 1920, 1080); }},
        {"Breite 1000 schaltet Ganzes Bild aus", [&] { tippen(e().bereichFeld(2), QStringLiteral("1000")); },
         [&](const AusgabeKonfig& x) { return !x.ganzesBild && region(x) == QRectF(0, 0, 1000, 1080); }},
        {"X verschiebt, Größe bleibt", [&] { tippen(e().bereichFeld(0), QStringLiteral("300")); },
         [&](const AusgabeKonfig& x) { return region(x) == QRectF(300, 0, 1000, 1080); }},
        {"Band unten, das Schild über dem Bereich", [&] { e().vorlage(2)->klick(); },
         [&](const AusgabeKonfig& x) {
             // There is room above a band at the bottom, so the tag sits 22 pixels over the
             // region's top edge. The one pixel of slack allows for the rounding of the scaled
             // preview.
             return !x.ganzesBild && region(x) == QRectF(0, 864, 1920, 216) &&
                    std::abs(editor().schild()->geometry().top() - (editor().bereichAufSchirm().top() - 22)) <= 1;
         }},
        {"Verlassen des übernommenen X schreibt nichts zurück", [&] { e().punktFeld(0)->feld()->setFocus(); },
         [&](const AusgabeKonfig& x) {
             // The X field last had 300 typed into it, and the band then set X to 0. Leaving the
             // field must not write the 300 back over the newer value.
             return region(x) == QRectF(0, 864, 1920, 216) && e().bereichFeld(0)->feld()->text() == QStringLiteral("0");
         }},
        {"Band oben, das Schild im Bereich", [&] { e().vorlage(1)->klick(); },
         [&](const AusgabeKonfig& x) {
             // At the top of the picture there is no room above the region, so the tag moves
             // inside, 3 pixels below the edge.
             return region(x) == QRectF(0, 0, 1920, 216) &&
                    std::abs(editor().schild()->geometry().top() - (editor().bereichAufSchirm().top() + 3)) <= 1;
         }},
        {"Punkt im Bereich X 480", [&] { tippen(e().punktFeld(0), QStringLiteral("480")); },
         [](const AusgabeKonfig& x) { return x.textX == 0.25; }},
        {"Mittig", [&] { e().mittig()->klick(); },
         [](const AusgabeKonfig& x) { return x.textX == 0.5 && x.textY == 0.5; }},
        {"Kleine Schaltfläche Ganzes Bild", [&] { e().vorlage(0)->klick(); },
         [&](const AusgabeKonfig& x) { return x.ganzesBild && region(x) == QRectF(0, 0, 1920, 216); }},
        {"Fenster", [&] { QTest::mouseClick(e().modusWahl()->chips()[1], Qt::LeftButton); },
         [](const AusgabeKonfig& x) { return x.modus == AusgabeModus::fenster; }},
        {"Chip 3840 × 2160", [&] { QTest::mouseClick(e().groessenWahl()->chips()[2], Qt::LeftButton); },
         [&](const AusgabeKonfig& x) {
             // The chip has to be marked from the record, not by the click alone; the next row
             // reaches a size by typing and expects its chip to light up just the same.
             return x.bildBreite == 3840 && x.bildHoehe == 2160 && e().groessenWahl()->chips()[2]->gewaehlt();
         }},
        {"Von Hand 1920 × 1200 markiert den Chip",
         [&] {
             // Each field commits by itself, so the record passes through 1920 × 2160 before the
             // height arrives.
             tippen(e().bildBreite(), QStringLiteral("1920"));
             tippen(e().bildHoehe(), QStringLiteral("1200"));
         },
         [&](const AusgabeKonfig& x) {
             return x.bildBreite == 1920 && x.bildHoehe == 1200 && e().groessenWahl()->chips()[3]->gewaehlt() &&
                    !e().groessenWahl()->chips()[2]->gewaehlt();
         }},
        {"Fenstergröße 10 wird 16", [&] { tippen(e().bildBreite(), QStringLiteral("10")); },
         [](const AusgabeKonfig& x) { return x.bildBreite == 16; }},
        {"Name wie getippt", [&] {
             // No Enter here: the name is stored as it is typed.
             e().nameFeld()->feld()->setFocus();
             QTest::keyClicks(e().nameFeld()->feld(), QStringLiteral(" Links "));
         },
         [&](const AusgabeKonfig& x) {
             // The record keeps the blanks, since trimming during typing would swallow the space
             // between two words. The heading shows the trimmed name.
             return x.name == QStringLiteral(" Links ") && e().titel()->text() == QStringLiteral("Einstellungen für Links");
         }},
        {"Spiegeln", [&] { QTest::mouseClick(e().schalter(QStringLiteral("spiegelnWaagerecht"))->schalter(), Qt::LeftButton); },
         [&](const AusgabeKonfig& x) {
             return x.spiegelnWaagerecht && ansicht->vorschau()->chips().contains(QStringLiteral("im Saal gespiegelt"));
         }},
        {"Sprache Zweite", [&] { QTest::mouseClick(e().sprachWahl()->chips()[1], Qt::LeftButton); },
         [](const AusgabeKonfig& x) { return x.sprache == TitelSprache::zweite; }},
        {"Rollen nebeneinander", [&] { QTest::mouseClick(e().rollenWahl()->chips()[1], Qt::LeftButton); },
         [](const AusgabeKonfig& x) { return x.rollen == RollenAnzeige::nebeneinander; }},
    };
    (void)bild;
    for (const Fall& f : faelle) {
        // The action runs first and k() is read afterwards, so both the check and the failure text
        // see the record as the action left it.
        f.tun();
        EXPECT_TRUE(f.stimmt(k())) << f.name << " " << k().ganzesBild << " " << region(k()).x() << "," << region(k()).y()
                                   << " " << region(k()).width() << "x" << region(k()).height();
    }
    // The window-size rows show only in window mode.
    QTest::mouseClick(e().modusWahl()->chips()[0], Qt::LeftButton);
    // isVisibleTo asks whether the rows would show if the view did, so it doesn't depend on the
    // window's own state.
    EXPECT_FALSE(e().fensterGroesse()->isVisibleTo(ansicht));
}

TEST_F(UaTest, AbschnitteUndHinweise) {
    // A collapsed section stays collapsed for every output.
    _Abschnitt* farben = e().abschnitt(QStringLiteral("farben"));
    ASSERT_TRUE(farben->offen());
    QTest::mouseClick(farben->kopf(), Qt::LeftButton);
    EXPECT_FALSE(farben->offen());
    // A new output is selected at once, so from here on the panel shows the second one.
    const AusgabeKonfig zweiter = dienst->ausgangHinzufuegen();
    ASSERT_EQ(dienst->gewaehlt()->id, zweiter.id);
    EXPECT_FALSE(e().abschnitt(QStringLiteral("farben"))->offen());
    EXPECT_TRUE(e().abschnitt(QStringLiteral("text"))->offen());
    // Back to the first output, because the panel shows the selected one while k() reads the one
    // in id.
    dienst->waehlen(id);

    // A region set up for another picture size offers to convert it.
    dienst->aendern(id, [](AusgabeKonfig& x) {
        // The stored region refers to 1920 × 1080 while the window is 1280 × 720. This mismatch is
        // what brings up the hint.
        x.modus = AusgabeModus::fenster;
        x.bildBreite = 1280;
        x.bildHoehe = 720;
        x.bereichSetzen(QRectF(0, 864, 1920, 216), QSizeF(1920, 1080));
    });
    ASSERT_TRUE(e().bereichHinweis()->isVisibleTo(ansicht));
    EXPECT_EQ(e().bereichHinweis()->text(),
              QStringLiteral("Der Bereich wurde für 1920 × 1080 eingerichtet, der Ausgang meldet 1280 × 720."));
    e().bereichHinweis()->aktionKnopf()->click();
    EXPECT_FALSE(e().bereichHinweis()->isVisibleTo(ansicht));
    // After the conversion the reference size is the output's own, so region and picture agree and
    // the hint has no reason to return.
    EXPECT_EQ(k().bereichBezugBreite, 1280);

    // Second language: the hint shows while no title has a second-language line; the
    // sample titles have one.
    QSignalSpy zuBearbeiten(ansicht, &UebertitelAusgabe::zuBearbeiten);
    QTest::mouseClick(e().sprachWahl()->chips()[1], Qt::LeftButton);
    ASSERT_EQ(k().sprache, TitelSprache::zweite);
    EXPECT_FALSE(e().sprachHinweis()->isVisibleTo(ansicht));
    QTest::mouseClick(e().sprachWahl()->chips()[0], Qt::LeftButton);
    // The title does have an entry in its second language, but it holds nothing besides a blank
    // inside a colour mark. It has to count as no text, so a check for a non-empty string wouldn't
    // be enough.
    dienst->titelQuelleSetzen([] {
        return QList<UebertitelTitel>{UebertitelTitel(QStringLiteral("t1"), {}, {}, 0, {},
                                                      {UebertitelStimme({}, std::nullopt, {QStringLiteral("Ja")},
                                                                        {QStringLiteral("{{#FF0000: }}")})})};
    });
    dienst->quelleGeaendert();
    // The first language is selected, so the lack of a second one doesn't matter yet and the hint
    // stays away.
    EXPECT_FALSE(e().sprachHinweis()->isVisibleTo(ansicht));
    // The third choice needs the second language too, so the hint appears here without the second
    // language being chosen alone.
    QTest::mouseClick(e().sprachWahl()->chips()[2], Qt::LeftButton);
    ASSERT_TRUE(e().sprachHinweis()->isVisibleTo(ansicht));
    e().sprachHinweis()->aktionKnopf()->click();
    // The hint's button doesn't change the record; the view passes the wish on as a signal, once
    // per click.
    EXPECT_EQ(zuBearbeiten.count(), 1);
}

// ---------------------------------------------------------------- real output window

// The bounds of the bright pixels of a picture.
QRect hellerBereich(const QImage& bild) {
    // Starts as a null rectangle, which the union ignores, so the first bright pixel sets the
    // bounds. If nothing is bright the result stays null.
    QRect r;
    // Every second pixel in both directions is enough and keeps the repeated grabs quick; an edge
    // can be off by one pixel for it, which the comparison below allows.
    for (int y = 0; y < bild.height(); y += 2)
        for (int x = 0; x < bild.width(); x += 2)
            if (qGray(bild.pixel(x, y)) > 128) r |= QRect(x, y, 1, 1);
    return r;
}

// QRect::right() is the last pixel inside, QRectF::right() the edge behind it, hence the + 1. For
// a region ending at 1080 the last sampled row is 1078; 1078 + 1 is 1079, one off and within the 2
// allowed.
bool ungefaehr(const QRect& a, const QRectF& b) {
    return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
           std::abs(a.right() + 1 - b.right()) <= 2 && std::abs(a.bottom() + 1 - b.bottom()) <= 2;
}

// Drags from `start` (in `w`) by `weg` screen pixels in steps, as the mouse does.
void ziehen(QWidget* w, QPoint start, QPoint weg, int schritte = 4, const std::function<void(int)>& nachSchritt = {}) {
    // The path is kept in screen coordinates because the dragged widget, such as the tag, moves
    // along. Each position is turned back into the widget's coordinates at that moment; fixed
    // local points would add the widget's own movement to the drag.
    const QPoint startGlobal = w->mapToGlobal(start);
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    for (int i = 1; i <= schritte; ++i) {
        QTest::mouseMove(w, w->mapFromGlobal(startGlobal + weg * i / schritte));
        // Runs while the button is still down, so a caller can look at states that end with the
        // release, such as the snapping guide.
        if (nachSchritt) nachSchritt(i);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(startGlobal + weg));
}

TEST_F(UaTest, AusgangOeffnenUndDerBereichFolgtMausUndTasten) {
    // One title on the output; the region white, so the output's bright area is the region.
    dienst->titelQuelleSetzen([] {
        return QList<UebertitelTitel>{UebertitelTitel(QStringLiteral("t1"), {}, {}, 0, {},
                                                      {UebertitelStimme({}, std::nullopt, {QStringLiteral("x")})})};
    });
    // Without a fade no grab catches a half-bright picture, and white text on white leaves no dark
    // holes in the measured area.
    dienst->aendern(id, [](AusgabeKonfig& x) {
        x.ueberblendenMs = 0;
        x.hintergrund = 0xFFFFFFFF;
        x.textfarbe = 0xFFFFFFFF;
    });
    dienst->go();

    // The projector from the screen choice, then "Ausgang öffnen".
    QComboBox* wahl = e().bildschirmWahl();
    // findData gives -1 for an unknown screen, and entry 0 is the one without a screen; a real one
    // therefore has to be above 0.
    const int beamer = wahl->findData(QStringLiteral("Beamer"));
    ASSERT_GT(beamer, 0);
    EXPECT_TRUE(wahl->itemText(0).contains(QStringLiteral("Kein Bildschirm")));
    // activated stands for a choice by the user. QComboBox doesn't send it when the index is set
    // from code, so the test sends it itself.
    emit wahl->activated(beamer);
    ASSERT_EQ(k().bildschirmId, QStringLiteral("Beamer"));
    ASSERT_TRUE(e().oeffnenKnopf()->isVisibleTo(ansicht));
    EXPECT_EQ(static_cast<PrimaryButton*>(e().oeffnenKnopf())->label(), QStringLiteral("Ausgang öffnen"));
    QTest::mouseClick(e().oeffnenKnopf(), Qt::LeftButton);
    // Opening goes through the channel to the host and the status comes back the same way, so the
    // result is waited for.
    ASSERT_TRUE(warteBis([&] { return dienst->status(id) == AusgangStatus::sichtbar; }));
    EXPECT_EQ(e().statusText()->text(), QStringLiteral("Randlos auf Beamer."));
    EXPECT_TRUE(e().schliessenKnopf()->isVisibleTo(ansicht));
    Ausgang* ausgang = verwaltung->ausgang(id);
    ASSERT_NE(ausgang, nullptr);
    // A visible window need not have its picture yet; grabbing starts once the output reports
    // itself ready.
    ASSERT_TRUE(warteBis([&] { return ausgang->bereit; }));
    QWidget* fenster = ausgang->fenster();

    // Asks for the region within a 1920 × 1080 picture anew on each call, so it follows the
    // changes made in between.
    auto bereich = [&] { return k().bereichIn(QSizeF(1920, 1080)); };
    // The output window follows with a delay, so it is grabbed again and again until its bright
    // area matches the stored region. The step's name goes into the failure text.
    auto folgt = [&](const char* schritt) {
        const bool ok = warteBis([&] { return ungefaehr(hellerBereich(fenster->grab().toImage()), bereich()); });
        EXPECT_TRUE(ok) << schritt;
    };
    e().vorlage(2)->klick();
    folgt("Band unten");
    EXPECT_EQ(editor().schildText(), QStringLiteral("0, 864  ·  1920 × 216"));

    // The tag moves the region and keeps its size.
    const double skala = editor().skala();
    // Screen pixels per picture pixel. It is divided by below, so 0 would make the expectations
    // meaningless.
    ASSERT_GT(skala, 0);
    ziehen(editor().schild(), QPoint(5, 5), QPoint(0, -60));
    EXPECT_EQ(bereich().size(), QSizeF(1920, 216));
    // A drag on the preview covers more of the picture than of the screen. At a scale of 0.5, 60
    // screen pixels would be 120 picture pixels and the top would land at 744. The slack of 1.5
    // covers the rounding to whole pixels.
    EXPECT_NEAR(bereich().top(), 864 - 60 / skala, 1.5);
    folgt("Schild gezogen");

    // The top handle moves the top edge only.
    const double unten = bereich().bottom();
    const double oben = bereich().top();
    ziehen(editor().griff(BereichGriff::oben), QPoint(6, 6), QPoint(0, -30));
    // Compared exactly: the opposite edge must not drift, not even by rounding.
    EXPECT_EQ(bereich().bottom(), unten);
    EXPECT_NEAR(bereich().top(), oben - 30 / skala, 1.5);
    EXPECT_FALSE(k().ganzesBild);
    folgt("Griff gezogen");

    // Arrow keys once the editor has the focus: alone the anchor, with Option the region.
    QApplication::setActiveWindow(&*haupt);
    // The output window has been opened in the meantime; key presses need the main window to be
    // the active one again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*haupt));
    // A click without movement near the corner gives the focus to the editor's key receiver and
    // must not drag the anchor along.
    QTest::mouseClick(editor().textFlaeche(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(editor().fokus()->hasFocus());
    // An empty point means no movement, so each row also checks that the other of the two, region
    // or anchor, stays where it was.
    struct Taste {
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        QPointF bereichWeg;
        QPointF ankerWeg;  // in region pixels
    };
    // Shift makes a step ten times as large. Without Option the right arrow moves the anchor by
    // one picture pixel, which for a region 1920 wide adds 1/1920 to textX.
    const QList<Taste> tasten = {
        {Qt::Key_Up, Qt::AltModifier, {0, -1}, {}},
        {Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, {0, -10}, {}},
        {Qt::Key_Down, Qt::AltModifier, {0, 1}, {}},
        {Qt::Key_Right, Qt::NoModifier, {}, {1, 0}},
        {Qt::Key_Left, Qt::ShiftModifier, {}, {-10, 0}},
        {Qt::Key_Down, Qt::NoModifier, {}, {0, 1}},
    };
    for (const Taste& t : tasten) {
        const QRectF vorher = bereich();
        const double x = k().textX, y = k().textY;
        QTest::keyClick(editor().fokus(), t.taste, t.mod);
        EXPECT_EQ(bereich().topLeft() - vorher.topLeft(), t.bereichWeg) << int(t.taste) << " " << int(t.mod);
        EXPECT_EQ(bereich().size(), vorher.size());
        // The anchor is stored as a fraction, so the difference is multiplied by the region's size
        // to get pixels again. The size from before the key still holds, as the line above has
        // checked.
        EXPECT_NEAR((k().textX - x) * vorher.width(), t.ankerWeg.x(), 1e-6);
        EXPECT_NEAR((k().textY - y) * vorher.height(), t.ankerWeg.y(), 1e-6);
    }
    folgt("Pfeiltasten");

    // Snapping: from a third of the width towards the middle the anchor is held at
    // exactly 0.5 with the guide shown; further on it lets go; letting go hides the guide.
    dienst->aendern(id, [](AusgabeKonfig& x) { x.textX = 0.3; });
    const QRectF r = editor().bereichAufSchirm();
    // The anchor's place on the preview, less the region's corner, gives the point inside the text
    // area where the drag has to begin.
    const QPoint start = (editor().ankerAufSchirm() - r.topLeft()).toPoint();
    // From 0.3 to the middle it is 0.2 of the width. The drag goes 3 pixels further in two steps:
    // with a region 500 wide that is 103 pixels, the first step ending near 0.4, still free, the
    // second 3 pixels past the middle and held.
    const int bisMitte = int(std::round(r.width() * 0.2));
    QList<std::pair<double, bool>> schritte;
    ziehen(editor().textFlaeche(), start, QPoint(bisMitte + 3, 0), 2,
           [&](int) { schritte.append({k().textX, editor().einrastenX()}); });
    ASSERT_EQ(schritte.size(), 2);
    EXPECT_FALSE(schritte[0].second);
    EXPECT_TRUE(schritte[1].second);
    // An exact comparison on purpose: a held anchor gets the middle itself, not the 0.506 or so
    // the mouse position would give.
    EXPECT_EQ(schritte[1].first, 0.5);
    EXPECT_FALSE(editor().einrastenX());

    // Closing the output from the panel.
    QTest::mouseClick(e().schliessenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !dienst->istOffen(id); }));
    EXPECT_TRUE(e().oeffnenKnopf()->isVisibleTo(ansicht));
}

TEST_F(UaTest, StatusTexteUndFehlenderBildschirm) {
    // A new output starts in full screen with no screen chosen, so the status asks for one before
    // anything can be opened.
    EXPECT_EQ(e().statusText()->text(), QStringLiteral("Für Vollbild einen Bildschirm wählen."));
    dienst->aendern(id, [](AusgabeKonfig& x) { x.modus = AusgabeModus::fenster; });
    EXPECT_EQ(e().statusText()->text(), QStringLiteral("Geschlossen."));
    // A stored screen that is not reported stays listed, amber, and choosing it again does nothing.
    dienst->aendern(id, [](AusgabeKonfig& x) {
        x.modus = AusgabeModus::vollbild;
        x.bildschirmId = QStringLiteral("weg");
        x.bildschirmName = QStringLiteral("Alter Beamer");
        // A width that no preset of this test sets, so that the check further down can tell a kept
        // picture size from a reset one.
        x.bildBreite = 1024;
    });
    QComboBox* wahl = e().bildschirmWahl();
    EXPECT_EQ(wahl->currentText(), QStringLiteral("Alter Beamer, nicht angeschlossen"));
    EXPECT_TRUE(wahl->styleSheet().contains(ua::warnung().name()));
    // Choosing the missing screen's own entry must not clear or replace it, as the stored id is
    // what recognises the screen when it returns.
    emit wahl->activated(wahl->currentIndex());
    EXPECT_EQ(k().bildschirmId, QStringLiteral("weg"));
    // "Kein Bildschirm gewählt" clears the screen and keeps the picture size.
    emit wahl->activated(0);
    EXPECT_FALSE(k().bildschirmId.has_value());
    // Id and name go together; a name left behind would describe a screen that is no longer
    // chosen.
    EXPECT_FALSE(k().bildschirmName.has_value());
    EXPECT_EQ(k().bildBreite, 1024);
    // Searching again lists the screen that holds the main window as such.
    e().bildschirmeNeu()->click();
    // Collects the ids, not the labels, of the entries marked as holding the main window. The list
    // shows at the same time whether there is exactly one.
    auto mitKulisso = [&] {
        QStringList t;
        for (int i = 0; i < wahl->count(); ++i)
            if (wahl->itemText(i).endsWith(QStringLiteral(" · hier liegt Kulisso"))) t << wahl->itemData(i).toString();
        return t;
    };
    // The search answers through the channel, so the combo box is filled again later, not within
    // the click.
    ASSERT_TRUE(warteBis([&] { return !mitKulisso().isEmpty(); }));
    EXPECT_EQ(mitKulisso(), QStringList{QStringLiteral("Regie")});
}

}  // namespace

namespace {

// A title with one voice and one line and no second language. The id is read as Latin-1, the line
// as UTF-8, so a line may hold umlauts.
UebertitelTitel uaTitel(const char* id, const char* zeile) {
    return UebertitelTitel(QString::fromLatin1(id), {}, {}, 0, {},
                           {UebertitelStimme({}, std::nullopt, {QString::fromUtf8(zeile)})});
}

TEST_F(UaTest, VorschauZeigtTitelOderBeispielMitChips) {
    // The sample titles run until the production has its own: the trial run says so.
    EXPECT_TRUE(dienst->beispielTitel());
    EXPECT_TRUE(ansicht->probelauf()->beispielIcon()->isVisibleTo(ansicht));
    dienst->titelQuelleSetzen([] { return QList<UebertitelTitel>{uaTitel("a", "Eins"), uaTitel("b", "Zwei")}; });
    dienst->quelleGeaendert();
    EXPECT_FALSE(ansicht->probelauf()->beispielIcon()->isVisibleTo(ansicht));
    EXPECT_EQ(ansicht->probelauf()->titelListe()->model()->rowCount(), 2);

    const QString beispiel = QStringLiteral("Beispiel, auf dem Ausgang steht gerade nichts");
    struct Fall {
        const char* name;
        std::function<void()> tun;
        const char* titel;
        QStringList chips;
    };
    // The rows build on each other. GO puts "a" on the output; blanking leaves the output empty,
    // so the preview shows the next title "b" as a sample; lifting the blank brings "a" back, not
    // "b". Switching the output off keeps "a" and changes the chip alone.
    const QList<Fall> faelle = {
        {"vor dem ersten Titel", [] {}, "a", {beispiel}},
        {"GO", [&] { QTest::mouseClick(ansicht->probelauf()->goKnopf(), Qt::LeftButton); }, "a", {}},
        {"leer zeigt den nächsten als Beispiel",
         [&] { QTest::mouseClick(ansicht->probelauf()->leerKnopf(), Qt::LeftButton); }, "b", {beispiel}},
        {"wieder sichtbar", [&] { dienst->leerUmschalten(); }, "a", {}},
        {"Ausgabe aus", [&] { dienst->ausgabeUmschalten(); }, "a", {QStringLiteral("Ausgabe aus")}},
        {"Testbild",
         [&] {
             // The output is switched on again first, or its chip would stand beside that of the
             // test picture.
             dienst->ausgabeUmschalten();
             dienst->testbildUmschalten(id);
         },
         "a", {QStringLiteral("Testbild")}},
    };
    for (const Fall& f : faelle) {
        f.tun();
        const auto& gezeigt = editor().bild()->daten().titel;
        ASSERT_TRUE(gezeigt.has_value()) << f.name;
        EXPECT_EQ(gezeigt->id(), QString::fromLatin1(f.titel)) << f.name;
        EXPECT_EQ(ansicht->vorschau()->chips(), f.chips) << f.name;
    }
    EXPECT_TRUE(editor().bild()->daten().testbild);
    // Switched off again so that the steps below run without the test picture.
    dienst->testbildUmschalten(id);

    // A row of the title list jumps there; the own text goes to the outputs.
    QListView* liste = ansicht->probelauf()->titelListe();
    // Item views receive mouse events on their viewport, and visualRect is in its coordinates; a
    // click sent to the list itself would not reach the row.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(liste->model()->index(1, 0)).center());
    EXPECT_EQ(dienst->index(), 1);
    QWidget* text = ansicht->probelauf()->eigenerText();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Hallo"));
    QTest::mouseClick(ansicht->probelauf()->zeigenKnopf(), Qt::LeftButton);
    ASSERT_TRUE(dienst->eigenerText().has_value());
    EXPECT_EQ(dienst->eigenerText()->stimmen().first().zeilen(), QStringList{QStringLiteral("Hallo")});

    // The keys as bound by default.
    EXPECT_EQ(ansicht->probelauf()->tastenZeile()->text(),
              QStringLiteral("Leertaste GO · ← zurück · B leer · A Ausgabe · T Testbild"));
}

TEST_F(UaTest, BreiteEntscheidetDieAnordnung) {
    struct Fall {
        int breite;
        bool breit;
        int einstellungen;
        bool probelaufUnterDerVorschau;
    };
    // Takes the view out of the window so that its width can be set freely. Ownership passes to
    // the test with this call.
    haupt->takeCentralWidget();
    ansicht->show();
    // 1180 is the narrowest width with the wide layout; the rows test it from both sides, as 1179
    // already gives the narrow one.
    for (const Fall& f : QList<Fall>{{1400, true, 336, false}, {1180, true, 336, false}, {1179, false, 304, true}}) {
        ansicht->resize(f.breite, 800);
        EXPECT_EQ(ansicht->breit(), f.breit) << f.breite;
        EXPECT_EQ(ansicht->einstellungen()->width(), f.einstellungen) << f.breite;
        // In the wide layout the trial run is a column of its own starting at the top, y 0; in the
        // narrow one it lies below the preview and y is above 0.
        EXPECT_EQ(ansicht->probelauf()->y() > 0, f.probelaufUnterDerVorschau) << f.breite;
        if (!f.probelaufUnterDerVorschau) EXPECT_EQ(ansicht->probelauf()->width(), 312) << f.breite;
    }
    // The window no longer owns the view, so it is deleted here, before TearDown releases the
    // service it works on. The checks above are EXPECT: a failing ASSERT would leave the test
    // early and skip this line.
    delete ansicht;
}

}  // namespace

namespace {

TEST_F(UaTest, SchriftFarbdialogUndRollstandJeAusgang) {
    // The families the host reports fill the font menu; "Systemschrift" stores no name.
    ASSERT_FALSE(dienst->schriftarten().isEmpty());
    // With families reported, the menu takes the place of the free text field, which is therefore
    // hidden.
    QComboBox* menue = e().schriftMenue();
    ASSERT_NE(menue, nullptr);
    EXPECT_FALSE(e().schriftFeld()->isVisibleTo(ansicht));
    EXPECT_EQ(menue->itemText(0), QStringLiteral("Systemschrift"));
    emit menue->activated(1);
    // Entry 0 is the system font, so the host's families begin at entry 1, and entry 1 is the
    // first of them.
    EXPECT_EQ(k().schrift, dienst->schriftarten().first());
    EXPECT_EQ(e().schriftMenue()->currentIndex(), 1);
    emit e().schriftMenue()->activated(0);
    EXPECT_EQ(k().schrift, QString());

    // A dot of the colour dialog stores its colour and closes the dialog.
    QTest::mouseClick(e().farbe(QStringLiteral("textfarbe"))->muster(), Qt::LeftButton);
    QWidget* dialog = nullptr;
    // The dialog is a window of its own and is found by its object name among the visible
    // top-level windows; it may appear after the click has returned.
    ASSERT_TRUE(warteBis([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("uebertitelFarbDialog") && w->isVisible()) dialog = w;
        return dialog != nullptr;
    }));
    // The dots have no names of their own here and are picked out by their size of 24 by 24.
    // Another button of that size in the dialog, or a changed dot size, breaks the count below.
    QList<QAbstractButton*> punkte;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->size() == QSize(24, 24)) punkte << b;
    ASSERT_EQ(punkte.size(), 9);
    // Turns null by itself when the dialog is deleted, whereas the plain pointer would be left
    // dangling. The wait at the end can therefore tell that the dialog is really gone.
    QPointer<QWidget> offen(dialog);
    QTest::mouseClick(punkte[2], Qt::LeftButton);
    // The record holds alpha in the top byte, so the opaque colour starts with FF; the panel's
    // text leaves the alpha out and shows #FFE27A.
    EXPECT_EQ(k().textfarbe, 0xFFFFE27Au);
    EXPECT_EQ(e().farbe(QStringLiteral("textfarbe"))->hexText(), QStringLiteral("#FFE27A"));
    EXPECT_TRUE(warteBis([&] { return offen.isNull(); }));

    // Each output's settings come back at their own scroll position.
    QScrollBar* leiste = e().liste()->verticalScrollBar();
    // A scroll bar cuts values off at its maximum. With less room than this, 300 could not be set
    // and the return to it would prove nothing.
    ASSERT_GT(leiste->maximum(), 300);
    leiste->setValue(300);
    const AusgabeKonfig zweiter = dienst->ausgangHinzufuegen();
    ASSERT_EQ(dienst->gewaehlt()->id, zweiter.id);
    // The new output has no position yet and starts at the top. Both positions are waited for, as
    // the list may settle after the switch has returned.
    EXPECT_TRUE(warteBis([&] { return leiste->value() == 0; }));
    dienst->waehlen(id);
    EXPECT_TRUE(warteBis([&] { return leiste->value() == 300; }));
}

}  // namespace
