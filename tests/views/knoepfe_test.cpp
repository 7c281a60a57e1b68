// Hover and press, the shared buttons and the small shared views.

#include "ansicht_hilfe.h"
#include "l10n/app_localizations.h"
#include "utils/zeichnen/baender.h"
#include "views/text/abschnitt_titel.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/glyph_token.h"
#include "views/knoepfe/hoverable.h"
#include "gemeinsam/tinte.h"
#include "views/knoepfe/knoepfe.h"
#include "views/dialoge/leer_zustand.h"
#include "views/felder/nur_ansehen.h"
#include "views/stil/punkte.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"
#include "gemeinsam/warten.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kulisso;
using namespace kulisso::test;

namespace {
// The point lies in row 2, just below the top edge, so that it meets the fill and not the
// lettering. It is the horizontal middle at a pixel ratio of 1, where widget and picture
// coordinates agree.
QColor pixelInDerMitte(QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, 2); }
}  // namespace

// The painted buttons for the keyboard and assistive tools: Tab reaches them (a click
// does not take the focus), Space and Enter press them, each is a button named by its
// label or, without one, its tooltip; a disabled pill stays a named button, unavailable
// and out of the tab order.
TEST(Hoverable, TabTastenUndZugangWieEinKnopf) {
    // One counter for each button, so a press that lands on the wrong one shows. They are declared
    // before the window because the actions hold references to them, and locals are destroyed in
    // reverse order: the buttons go first.
    int pille = 0, io = 0, loeschen = 0;
    QWidget fenster;
    auto* l = new QHBoxLayout(&fenster);
    auto* feld = new QLineEdit;
    auto* p = new PillButton(ic::add, QStringLiteral("Requisite hinzufügen"), [&] { ++pille; });
    // The label is empty, so the accessible name checked below can only come from the tooltip.
    auto* i = new IoButton(ic::file_download, QString(), QStringLiteral("PDF exportieren"), true, [&] { ++io; });
    // Neither label nor tooltip is given. The name expected below, "Löschen", is the button's own
    // default text and so depends on the language in force.
    auto* d = new DeleteButton([&] { ++loeschen; });
    auto* aus = new PillButton(ic::add, QStringLiteral("Aus Fundus einfügen"), [] {}, false);
    // The list needs one element type, hence the casts. Adding the widgets in this order also
    // gives the tab order the test walks through.
    for (QWidget* w : {static_cast<QWidget*>(feld), static_cast<QWidget*>(p), static_cast<QWidget*>(i),
                       static_cast<QWidget*>(d), static_cast<QWidget*>(aus)})
        l->addWidget(w);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    // hasFocus() is true only inside the active window, so without activation each focus check
    // below would fail for the wrong reason.
    ASSERT_TRUE(aktivieren(&fenster));

    feld->setFocus();
    QTest::mouseClick(p, Qt::LeftButton);
    EXPECT_EQ(pille, 1);
    // The click was counted but the field kept the focus, so the Tab that follows starts from the
    // field and not from the pill.
    EXPECT_TRUE(feld->hasFocus());
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(p->hasFocus());
    QTest::keyClick(p, Qt::Key_Space);
    QTest::keyClick(p, Qt::Key_Return);
    // One mouse click, one Space and one Return make three.
    EXPECT_EQ(pille, 3);
    QTest::keyClick(p, Qt::Key_Tab);
    EXPECT_TRUE(i->hasFocus());
    // The keypad's Enter is a different key code from Return, so it is tried separately.
    QTest::keyClick(i, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(io, 1);
    QTest::keyClick(i, Qt::Key_Tab);
    EXPECT_TRUE(d->hasFocus());
    // The disabled pill is passed over.
    QTest::keyClick(d, Qt::Key_Tab);
    // Only the disabled pill is checked here; where the focus goes after the last enabled button
    // is left open.
    EXPECT_FALSE(aus->hasFocus());

    // What an assistive tool should find for each button: the name, and whether it can be pressed.
    struct Erwartet {
        QWidget* w;
        const char* name;
        bool verfuegbar;
    };
    for (const Erwartet& e : {Erwartet{p, "Requisite hinzufügen", true}, Erwartet{i, "PDF exportieren", true},
                              Erwartet{d, "Löschen", true}, Erwartet{aus, "Aus Fundus einfügen", false}}) {
        SCOPED_TRACE(e.name);
        QAccessibleInterface* z = QAccessible::queryAccessibleInterface(e.w);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->role(), QAccessible::Button);
        EXPECT_EQ(z->text(QAccessible::Name), QString::fromUtf8(e.name));
        EXPECT_EQ(z->state().disabled, !e.verfuegbar);
        // Compared for equality, so both directions count: an enabled button must offer the press
        // action and a disabled one must not.
        EXPECT_EQ(z->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), e.verfuegbar);
    }
    QAccessible::queryAccessibleInterface(d)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The delete button was only tabbed to before, so this one call comes from the accessible
    // press alone.
    EXPECT_EQ(loeschen, 1);
}

TEST(Hoverable, DrueckenSchrumpftLoslassenTipptUndOhneTapBleibtDerPfeil) {
    QWidget f;
    auto* h = new Hoverable(&f);
    h->setInhalt(new QLabel("Inhalt"));
    // While pressed, the content shrinks towards 0.9 of its size; at rest the scale is 1.0.
    h->setDruckSkala(0.9);
    h->resize(120, 40);
    f.show();
    int getippt = 0;
    int lang = 0;
    // Read before setTap, because it is the tap action that turns the arrow into the pointing
    // hand.
    EXPECT_EQ(h->cursor().shape(), Qt::ArrowCursor);
    h->setTap([&] { ++getippt; });
    EXPECT_EQ(h->cursor().shape(), Qt::PointingHandCursor);

    hineinZeigen(h);
    EXPECT_TRUE(h->istHovered());
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(h->istPressed());
    // istPressed changes at once but the scale moves there over time, so the test waits for the
    // end value instead of reading it straight away.
    ASSERT_TRUE(warteBis([&] { return qFuzzyCompare(h->skala(), 0.9); }));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_FALSE(h->istPressed());
    // The tap is counted on release and does not wait until the scale is back at 1.0.
    EXPECT_EQ(getippt, 1);
    ASSERT_TRUE(warteBis([&] { return qFuzzyCompare(h->skala(), 1.0); }));
    hinausZeigen(h);
    EXPECT_FALSE(h->istHovered());

    // Without a tap action: the arrow, and the long press is still called.
    h->setTap({});
    h->setLangerDruck([&] { ++lang; });
    EXPECT_EQ(h->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(60, 20));
    // The button stays down until the action has run: a long press fires while holding, not on
    // release.
    ASSERT_TRUE(warteBis([&] { return lang == 1; }));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(60, 20));
    // Still the one tap from before: the removed action is not called by the release after the
    // long press.
    EXPECT_EQ(getippt, 1);
}

TEST(PillButton, AusgeschaltetTutNichtsZeigtKeinHervorhebenUndSchrumpftDoch) {
    // The theme is shared by the whole process, so the test sets it instead of inheriting what an
    // earlier test left.
    AppTheme::setMode(false);
    QWidget f;
    auto* l = new QHBoxLayout(&f);
    int an = 0;
    int aus = 0;
    auto* ein = new PillButton(ic::add, "Szene", [&] { ++an; }, true);
    auto* gesperrt = new PillButton(ic::add, "Szene", [&] { ++aus; }, false);
    l->addWidget(ein);
    l->addWidget(gesperrt);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Taken before the pointer arrives, as the colour to compare the hover tint with.
    const QColor ruhe = pixelInDerMitte(ein);

    hineinZeigen(ein);
    hineinZeigen(gesperrt);
    EXPECT_NE(pixelInDerMitte(ein), ruhe) << "hover tints the enabled pill";
    // The order is turned round here: first the picture with the pointer over the pill, then the
    // one without. If they are equal, the hover left no trace in any pixel.
    const QImage gesperrtBild = gesperrt->grab().toImage();
    hinausZeigen(gesperrt);
    EXPECT_EQ(gesperrt->grab().toImage(), gesperrtBild) << "no hover highlight when disabled";
    EXPECT_EQ(gesperrt->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(ein, Qt::LeftButton);
    QTest::mousePress(gesperrt, Qt::LeftButton);
    EXPECT_TRUE(gesperrt->istPressed()) << "the press shrink still shows";
    QTest::mouseRelease(gesperrt, Qt::LeftButton);
    EXPECT_EQ(an, 1);
    // The disabled pill took a full press and release, and its action still did not run.
    EXPECT_EQ(aus, 0);
    // Only a lower bound: the word's width in 13 point demi-bold plus 16. It shows that the label
    // has room without fixing the exact padding.
    EXPECT_GE(ein->sizeHint().width(), QFontMetrics(schrift(13, QFont::DemiBold)).horizontalAdvance("Szene") + 16);
}

// At rest an enabled pill reads as one: lettered in the text colour, far from how a
// disabled one looks; a dialog's primary action in the accent. In both themes.
TEST(PillButton, RuheZeigtObErGeht) {
    for (const bool dunkel : {false, true}) {
        SCOPED_TRACE(dunkel ? "dunkel" : "hell");
        AppTheme::anwenden(dunkel ? AppTheme::dark() : AppTheme::light());
        // Read after the theme was applied, so that the text and accent colours compared below
        // belong to this pass.
        const Theme& t = AppTheme::aktuell();
        QWidget f;
        auto* l = new QHBoxLayout(&f);
        auto* ein = new PillButton(ic::add, "Szene", [] {}, true);
        auto* aus = new PillButton(ic::add, "Szene", [] {}, false);
        auto* primaer = new AppDialogPrimaryButton("Fertig", ic::check, [] {});
        for (QWidget* w : {static_cast<QWidget*>(ein), static_cast<QWidget*>(aus), static_cast<QWidget*>(primaer)})
            l->addWidget(w);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Each result holds the lettering colour, the fill and a distance. The checks compare
        // these with each other and with the theme, so the same limits serve light and dark.
        const test::Tinte an = test::tinteVon(ein);
        const test::Tinte gesperrt = test::tinteVon(aus);
        const test::Tinte haupt = test::tinteVon(primaer);
        EXPECT_LT(test::farbAbstand(an.farbe, t.text), 60) << an.farbe.name().toStdString();
        // A relative limit: if the disabled pill has a distance of 40, the enabled one must have
        // more than 80.
        EXPECT_GT(an.abstand, 2 * gesperrt.abstand) << "enabled and disabled look alike";
        // What acts is lettered to be read; what does not, faintly. The primary action is
        // filled with the accent.
        EXPECT_GE(test::kontrast(an.farbe, an.fuellung), 4.5) << an.farbe.name().toStdString();
        // The limits leave a gap between them, below 3.0 for the disabled pill and at least 4.5
        // for the enabled one, so no contrast value can satisfy both.
        EXPECT_LT(test::kontrast(gesperrt.farbe, gesperrt.fuellung), 3.0) << gesperrt.farbe.name().toStdString();
        EXPECT_TRUE(test::gleicherFarbton(haupt.fuellung, t.akzent)) << haupt.fuellung.name().toStdString();
        EXPECT_GE(test::kontrast(haupt.farbe, haupt.fuellung), 4.5)
            << haupt.farbe.name().toStdString() << " on " << haupt.fuellung.name().toStdString();
    }
    // Puts the shared theme back to light for the tests that run after this one.
    AppTheme::anwenden(AppTheme::light());
}

TEST(Knoepfe, IoButtonUndDeleteButton) {
    // The default tooltip is translated, so the language is fixed before "Delete" is expected.
    setzeSprache("en");
    bool exportiert = false;
    IoButton mitLabel(ic::picture_as_pdf, "Export as PDF", "Export as PDF", true, [&] { exportiert = true; });
    IoButton nackt(ic::file_download, {}, {}, false, [] {});
    // The fourth argument chooses the direction colour: true gives #E24B4A, false gives #185FA5.
    EXPECT_EQ(mitLabel.richtungsFarbe(), QColor("#E24B4A"));
    EXPECT_EQ(nackt.richtungsFarbe(), QColor("#185FA5"));
    EXPECT_EQ(nackt.sizeHint(), QSize(32, 32)) << "a bare square icon button";
    // With neither label nor tooltip given, the button invents no text of its own, unlike the
    // delete button below.
    EXPECT_TRUE(nackt.toolTip().isEmpty());
    EXPECT_GT(mitLabel.sizeHint().width(), 32);
    mitLabel.show();
    hineinZeigen(&mitLabel);
    // The hover share climbs to 1.0 gradually, so the end of that climb is waited for.
    ASSERT_TRUE(warteBis([&] { return qFuzzyCompare(mitLabel.hoverAnteil(), 1.0); }));
    QTest::mouseClick(&mitLabel, Qt::LeftButton);
    EXPECT_TRUE(exportiert);

    int geloescht = 0;
    DeleteButton standard([&] { ++geloescht; });
    DeleteButton eigen([] {}, "Remove note", 20);
    EXPECT_EQ(standard.toolTip(), "Delete");
    EXPECT_EQ(eigen.toolTip(), "Remove note");
    // The last argument is the icon size, and the button is 8 pixels larger each way: 20 + 8 = 28.
    EXPECT_EQ(eigen.sizeHint(), QSize(28, 28));
    // Inside a view tree the tree's language counts.
    QWidget deutsch;
    // The application language stays English; only this tree is German. That is how the test tells
    // the tree's language from the global one.
    setzeAnsichtsSprache(&deutsch, "de");
    standard.setParent(&deutsch);
    QEvent wechsel(QEvent::LanguageChange);
    // Changing the parent alone is not relied on to refresh the tooltip: the event is sent by
    // hand, and sendEvent delivers it before it returns, so the next line can check.
    QCoreApplication::sendEvent(&standard, &wechsel);
    EXPECT_EQ(standard.toolTip(), "Löschen");
    // Must come before the end of the test. The button is a local, and the German parent, declared
    // later, is destroyed first and would delete its child, which would then be destroyed a second
    // time.
    standard.setParent(nullptr);
    // A widget is hidden when its parent changes, so it has to be shown again before the click.
    standard.show();
    QTest::mouseClick(&standard, Qt::LeftButton);
    EXPECT_EQ(geloescht, 1);
}

TEST(GlyphToken, GewerkeUndLeereZeichen) {
    // One row for each department key, with the letter and colour its token must carry.
    struct Fall {
        QString gewerk;
        QString buchstabe;
        QColor farbe;
    };
    // The last two rows are the fallback: a key that is not known, such as "kostuem", and an empty
    // one both give "?" in #185FA5.
    const std::vector<Fall> faelle = {
        {"licht", "Q", QColor("#FFC107")},      {"audio", "A", QColor("#4CAF50")},
        {"video", "V", QColor("#2196F3")},      {"technik", "T", QColor("#7C4DFF")},
        {"requisiten", "R", QColor("#FF7043")}, {"sonstige", "S", QColor("#90A4AE")},
        {"kostuem", "?", QColor("#185FA5")},    {"", "?", QColor("#185FA5")},
    };
    for (const Fall& f : faelle) {
        // gewerk returns a new token without a parent, so the caller owns it and the pointer here
        // deletes it.
        std::unique_ptr<GlyphToken> t(GlyphToken::gewerk(f.gewerk, 24));
        EXPECT_EQ(t->glyph(), f.buchstabe) << f.gewerk.toStdString();
        EXPECT_EQ(t->farbe(), f.farbe) << f.gewerk.toStdString();
        // The third argument was left out, and a token is inactive unless asked otherwise.
        EXPECT_FALSE(t->aktiv());
        // The free function and the token must agree on the colour, for the fallback keys too.
        EXPECT_EQ(gewerkQFarbe(f.gewerk), f.farbe);
    }
    // With neither letter nor icon the token shows a dot instead of staying empty. In the next
    // line both are given, and the icon wins over the "X".
    EXPECT_EQ(GlyphToken({}, std::nullopt, Qt::red, true, 20).glyph(), "•");
    EXPECT_EQ(GlyphToken("X", ic::check, Qt::red, true, 20).glyph(), iconText(ic::check));

    // Active: the colour fills the token; inactive: only a tint of it.
    GlyphToken aktiv("A", std::nullopt, QColor("#4CAF50"), true, 30);
    GlyphToken ruhig("A", std::nullopt, QColor("#4CAF50"), false, 30);
    // The point (15, 3) in a token of 30 is centred near the top, inside the fill and above the
    // letter.
    EXPECT_EQ(aktiv.grab().toImage().pixelColor(15, 3), QColor("#4CAF50"));
    EXPECT_NE(ruhig.grab().toImage().pixelColor(15, 3), QColor("#4CAF50"));

    // Painted in bands, pixel for pixel as in one piece (outline, tint and glyph), also
    // at a fractional pixel ratio.
    for (const qreal dpr : {1.0, 1.5, 2.0})
        for (const bool an : {true, false})
            for (const int groesse : {20, 30, 44}) {
                GlyphToken t("N", std::nullopt, QColor("#D85A30"), an, groesse);
                // Renders into an image of its own because grab() would use the screen's pixel
                // ratio, while here the ratio is part of the case.
                const auto bild = [&] {
                    // The image is sized in device pixels: a token of 30 at a ratio of 1.5 needs
                    // 45 by 45. Setting the ratio on the image then lets the token paint in its
                    // usual coordinates.
                    QImage b(QSize(groesse, groesse) * dpr, QImage::Format_ARGB32_Premultiplied);
                    b.setDevicePixelRatio(dpr);
                    b.fill(Qt::white);
                    // The flags leave out the window background, so the white laid down before
                    // stays visible wherever the token paints nothing.
                    t.render(&b, {}, {}, QWidget::DrawChildren);
                    return b;
                };
                const QImage gebaendert = bild();
                // The banded picture has to be taken before this object exists, the other one
                // while it lives. It ends with the loop body, so the next pass starts with bands
                // again.
                OhneBaender aus;
                EXPECT_EQ(gebaendert, bild()) << dpr << " " << an << " " << groesse;
            }
}

TEST(SectionLabel, LangerTextEndetMitAuslassungDerNachlaufBleibtSichtbar) {
    QWidget f;
    auto* l = new QVBoxLayout(&f);
    auto* pfeil = new QLabel("v");
    auto* kurz = new SectionLabel("Szenen", ic::layers);
    // Three repetitions are far wider than the window's 220 pixels, so the text has to be cut
    // whatever font is in use.
    auto* lang = new SectionLabel(QString("Requisiten der zweiten Szene mit sehr langem Namen ").repeated(3),
                                  std::nullopt, QColor("#FF7043"), pfeil);
    l->addWidget(kurz);
    l->addWidget(lang);
    f.resize(220, 80);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The label shows its text in capitals, and gezeigterText returns what is shown, not what was
    // passed in.
    EXPECT_EQ(kurz->gezeigterText(), "SZENEN");
    EXPECT_TRUE(lang->gezeigterText().endsWith("…"));
    EXPECT_TRUE(lang->gezeigterText().startsWith("REQUISITEN"));
    EXPECT_TRUE(pfeil->isVisible());
    // The trailing widget keeps its place inside the label: the text gives way to it and does not
    // push it past the right edge.
    EXPECT_LE(pfeil->geometry().right(), lang->width());
    EXPECT_EQ(lang->labelFarbe(), QColor("#FF7043"));
}

TEST(ScrollendeLeiste, SchmaleZeileFuelltBreiteZeileRollt) {
    // Two buttons fit into the 600 pixels of the window, thirty do not.
    for (const int knoepfe : {2, 30}) {
        QWidget f;
        auto* l = new QVBoxLayout(&f);
        auto* zeile = new QWidget;
        auto* zl = new QHBoxLayout(zeile);
        for (int i = 0; i < knoepfe; ++i) zl->addWidget(new PillButton(ic::add, QString("Knopf %1").arg(i), [] {}));
        // The stretch pushes the last label to the right end, so its position tells whether the
        // row was really widened to the viewport.
        zl->addStretch(1);
        auto* rechts = new QLabel("rechts");
        zl->addWidget(rechts);
        auto* leiste = new ScrollendeLeiste(zeile);
        l->addWidget(leiste);
        l->addStretch(1);
        f.resize(600, 120);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QCoreApplication::processEvents();
        if (knoepfe == 2) {
            EXPECT_EQ(leiste->widget()->width(), leiste->viewport()->width()) << "the row fills the width";
            EXPECT_EQ(leiste->horizontalScrollBar()->maximum(), 0);
            // The label's right edge in viewport coordinates. With a viewport of 580 and a right
            // margin of 9, for example, it has to be at 571.
            EXPECT_EQ(rechts->mapTo(leiste->viewport(), QPoint(rechts->width(), 0)).x(),
                      leiste->viewport()->width() - zl->contentsMargins().right());
        } else {
            EXPECT_GE(leiste->widget()->width(), zeile->sizeHint().width()) << "nothing is squeezed";
            EXPECT_GT(leiste->horizontalScrollBar()->maximum(), 0) << "the row scrolls";
        }
    }
}

// The bar's height counts only once a layout has given the bar its width: in a wide
// window it comes up at its row's height (not the row's and a scroll bar's, which would
// change as soon as the width came and lay the window out once more), in a narrow one
// it makes room for the scroll bar below the row.
TEST(ScrollendeLeiste, HoeheNachDerBreite) {
    for (const int breite : {1000, 150}) {
        SCOPED_TRACE(breite);
        QWidget f;
        auto* l = new QVBoxLayout(&f);
        auto* zeile = new QWidget;
        auto* zl = new QHBoxLayout(zeile);
        // Without margins the row is exactly as high as its buttons, which keeps the height sums
        // below simple.
        zl->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) zl->addWidget(new PillButton(ic::add, QString("Knopf %1").arg(i), [] {}));
        auto* leiste = new ScrollendeLeiste(zeile);
        // Asked before the bar is put into a layout, since that is the only moment at which it has
        // no width from one.
        EXPECT_EQ(leiste->sizeHint().height(), zeile->sizeHint().height()) << "no width yet: the row is taken to fit";
        l->addWidget(leiste);
        l->addStretch(1);
        f.resize(breite, 200);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QCoreApplication::processEvents();
        // The row has the window's width less the layout's margins on both sides, so it is narrow
        // when it wants more than that.
        const bool schmal = zeile->sizeHint().width() > breite - l->contentsMargins().left() - l->contentsMargins().right();
        // Guards the test itself: should fonts or paddings change so that 150 is wide enough or
        // 1000 too small, it fails here instead of checking one case twice.
        EXPECT_EQ(schmal, breite == 150);
        const int leisteHoch = leiste->horizontalScrollBar()->sizeHint().height();
        // In the wide window the bar is as high as the row; in the narrow one the scroll bar's own
        // height is added.
        EXPECT_EQ(leiste->height(), zeile->sizeHint().height() + (schmal ? leisteHoch : 0));
        EXPECT_EQ(leiste->horizontalScrollBar()->isVisible(), schmal);
        EXPECT_EQ(leiste->viewport()->height(), zeile->sizeHint().height()) << "the bar does not cover the row";
    }
}

TEST(KleineAnsichten, EmptyStateCueDotUndNurAnsehenErlaubt) {
    auto* knopf = new PillButton(ic::add, "Übertitel importieren", [] {});
    EmptyState leer(ic::subtitles, "Noch keine Übertitel", "Importiere eine Textdatei.", knopf);
    leer.resize(400, 300);
    leer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&leer));
    EXPECT_EQ(leer.titelLabel()->text(), "Noch keine Übertitel");
    EXPECT_EQ(leer.textLabel()->text(), "Importiere eine Textdatei.");
    EXPECT_TRUE(knopf->isVisible());
    const QRect titel = leer.titelLabel()->geometry();
    // Two pixels of tolerance absorb the rounding when odd widths are halved.
    EXPECT_NEAR(titel.center().x(), leer.viewport()->width() / 2, 2) << "centred";
    // Without a text there is no label for it at all, so users of textLabel must expect null.
    EXPECT_EQ(EmptyState(ic::inbox, "Keine Cues").textLabel(), nullptr);

    CueDot punkt(QColor("#2196F3"));
    EXPECT_EQ(punkt.sizeHint(), QSize(9, 9));
    // The point (4, 4) is the exact centre of a 9 by 9 dot.
    EXPECT_EQ(punkt.grab().toImage().pixelColor(4, 4), QColor("#2196F3"));

    auto* feld = new QLineEdit;
    NurAnsehenErlaubt marke(feld);
    QLineEdit ohne;
    // The question is put to the inner widget, not to the wrapper; the field that was never
    // wrapped is the counterexample.
    EXPECT_TRUE(NurAnsehenErlaubt::umfasst(feld));
    EXPECT_FALSE(NurAnsehenErlaubt::umfasst(&ohne));
    EXPECT_EQ(marke.kind(), feld);
}

TEST(Bilder, GeteilteAnsichtenInBeidenThemes) {
    for (const bool dunkel : {false, true}) {
        AppTheme::anwenden(dunkel ? AppTheme::dark() : AppTheme::light());
        QWidget f;
        // Lets the window paint its own background, which the last check of the loop reads.
        f.setAutoFillBackground(true);
        auto* l = new QVBoxLayout(&f);
        auto* reihe = new QHBoxLayout;
        reihe->addWidget(new PillButton(ic::add, "Szene", [] {}));
        reihe->addWidget(new PillButton(ic::add, "Gesperrt", [] {}, false));
        reihe->addWidget(new IoButton(ic::picture_as_pdf, "Als PDF exportieren", {}, true, [] {}));
        reihe->addWidget(new IoButton(ic::file_download, "CSV importieren", {}, false, [] {}));
        reihe->addWidget(new DeleteButton([] {}));
        reihe->addStretch(1);
        l->addLayout(reihe);
        auto* tokens = new QHBoxLayout;
        // The closing "x" is no known key, so the fallback token is in the picture too.
        for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige", "x"}) {
            // Only "audio" is active, which puts a filled token next to the tinted ones.
            tokens->addWidget(GlyphToken::gewerk(g, 28, QString(g) == "audio"));
        }
        tokens->addWidget(new CueDot(QColor("#FFC107")));
        tokens->addStretch(1);
        l->addLayout(tokens);
        l->addWidget(new SectionLabel("Szenen und Cues", ic::layers));
        l->addWidget(new SectionLabel("Ohne Symbol"));
        l->addWidget(new EmptyState(ic::inbox, "Keine Cues", "Lege mit „Cue“ den ersten an."));
        f.resize(640, 360);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // The theme is part of the name, so the second pass does not overwrite the first picture.
        const QImage bild = bildSpeichern(&f, dunkel ? "geteilte_ansichten_dunkel" : "geteilte_ansichten_hell");
        EXPECT_EQ(bild.size(), QSize(640, 360));
        // Ten pixels in from the right and bottom edges the picture must show the theme's plain
        // background.
        EXPECT_EQ(bild.pixelColor(630, 350), dunkel ? QColor("#1A1A1A") : QColor("#F7F6F3"));
    }
}

// Every painted button looks disabled while it is disabled: what it paints shows faded
// (nothing of it stronger than 40 %), and a pill disabled as a widget looks as one
// switched off by its own setting, not fainter.
TEST(Hoverable, GesperrtSiehtJederGemalteKnopfGesperrtAus) {
    // Gives the highest alpha in the widget's picture, from 0 for nothing painted to 255 for
    // opaque. One strong pixel is enough to raise it, so a part that does not fade is noticed.
    const auto staerkste = [](QWidget* w) {
        const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int am = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) am = std::max(am, qAlpha(bild.pixel(x, y)));
        return am;
    };
    struct Fall {
        const char* name;
        // A factory and not a finished button, so that each one is built inside its own pass and
        // deleted at its end.
        std::function<Hoverable*()> machen;
    };
    const std::vector<Fall> faelle = {
        {"IoButton", [] { return new IoButton(ic::file_download, QStringLiteral("PDF"), {}, true, [] {}); }},
        {"DeleteButton", [] { return new DeleteButton([] {}); }},
        {"PillButton", [] { return new PillButton(ic::add, QStringLiteral("Cue"), [] {}); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<Hoverable> k(f.machen());
        // Without this the window background would be grabbed as well and make every pixel opaque,
        // hiding how strongly the button itself paints.
        k->setAttribute(Qt::WA_TranslucentBackground);
        // The button is in no layout and never shown, so it gets its size by hand before it is
        // grabbed.
        k->resize(k->sizeHint());
        const int an = staerkste(k.get());
        // The limit below is a share of this value and would say little if the enabled button were
        // already faint.
        ASSERT_GT(an, 200);
        const QImage vorher = k->grab().toImage();
        k->setEnabled(false);
        // With an enabled maximum of 255 the limit is 0.4 * 255 + 2 = 104; the 2 allows for
        // rounding.
        EXPECT_LE(staerkste(k.get()), 0.4 * an + 2);
        EXPECT_NE(k->grab().toImage(), vorher);
    }
    PillButton aus(ic::add, QStringLiteral("Cue"), [] {}, false);
    PillButton gesperrt(ic::add, QStringLiteral("Cue"), [] {});
    gesperrt.setEnabled(false);
    for (PillButton* p : {&aus, &gesperrt}) p->resize(p->sizeHint());
    // Equal pictures mean that the fading is applied once on either way. Applied twice it would
    // leave 0.4 * 0.4, only 16 %.
    EXPECT_EQ(aus.grab().toImage(), gesperrt.grab().toImage());
}

// A disabled control does nothing, and nothing of it says otherwise: the pointer does not
// light it up (one lit up when it is disabled goes dark at once), and neither a key nor an
// assistive tool's press runs its action.
TEST(Hoverable, GesperrtLeuchtetNichtUndTutNichts) {
    int getippt = 0;
    IoButton k(ic::file_download, QStringLiteral("PDF"), {}, true, [&] { ++getippt; });
    k.resize(k.sizeHint());
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    hineinZeigen(&k);
    // Has to hold first, or the check after disabling would pass for a button that never lit up.
    ASSERT_TRUE(k.istHovered());
    k.setEnabled(false);
    // No event loop turn lies between: the hover ends inside setEnabled.
    EXPECT_FALSE(k.istHovered());
    hinausZeigen(&k);
    // The second case: the pointer arrives when the button is already disabled.
    hineinZeigen(&k);
    EXPECT_FALSE(k.istHovered());
    // The return value tells whether the action ran: false here, true once the button is enabled
    // again.
    EXPECT_FALSE(k.ausloesen());
    QTest::mouseClick(&k, Qt::LeftButton);
    QTest::keyClick(&k, Qt::Key_Space);
    // One check for three ways in: the direct call, the click and the key.
    EXPECT_EQ(getippt, 0);
    k.setEnabled(true);
    // The pointer leaves and comes back, so the check rests on a fresh entry and not on the hover
    // returning by itself.
    hinausZeigen(&k);
    hineinZeigen(&k);
    EXPECT_TRUE(k.istHovered());
    EXPECT_TRUE(k.ausloesen());
    EXPECT_EQ(getippt, 1);
}
