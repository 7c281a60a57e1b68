// The setup plan's inspector, the fetch panel, the stands on wings, the sub-view
// buttons and the two-column layout, driven through the view as a user would: clicks,
// typed keys and the drag handle's real drag.

#include "../../views/ansicht_hilfe.h"
#include "gemeinsam/tinte.h"
#include "gemeinsam/warten.h"
#include "licht_hilfe.h"
#include "providers/app_state.h"
#include "screens/licht/licht_zuginspektor.h"
#include "screens/licht/licht_zugplan.h"
#include "utils/licht/zugplan.h"
#include "views/gewerk/zelle.h"

#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

Zug ziZug(const QString& id, const QString& name, bool gasse = false) {
    Zug z;
    z.id = id;
    z.name = name;
    z.gasse = gasse;
    return z;
}

Fixture ziTeil(const QString& id, const QString& nr, const QString& ort, const QString& seite = {},
             std::optional<double> abstand = std::nullopt, const QString& zusatz = {}) {
    Fixture f;
    f.id = id;
    f.channel = nr;
    f.name = QStringLiteral("Profil");
    f.position = ort;
    f.seite = seite;
    f.abstand = abstand;
    f.zusatz = zusatz;
    return f;
}

class ZugInspektorTest : public test::LichtAnsichtTest {
protected:
    _ZugplanView* oeffnen(int breite = 1200) {
        v = zeigen(new _ZugplanView(*state), breite, 900);
        return v;
    }
    template <class W = QWidget>
    W* finde(const QString& name) const {
        return fenster->findChild<W*>(name);
    }
    // Waits for a control of that name that is shown, and clicks it.
    void klick(const QString& name) {
        ASSERT_TRUE(warteBis([&] { return finde(name) && finde(name)->isVisible(); })) << name.toStdString();
        QTest::mouseClick(finde(name), Qt::LeftButton, {}, finde(name)->rect().center());
    }
    // Types into a cell after selecting its text.
    void tippen(const QString& name, const QString& text) {
        ASSERT_TRUE(warteBis([&] { return finde<_Cell>(name) && finde<_Cell>(name)->isVisible(); })) << name.toStdString();
        _Cell* c = finde<_Cell>(name);
        c->editor()->setFocus();
        c->zeile()->selectAll();
        QTest::keyClicks(c->editor(), text);
    }
    bool karte(const char* name) const { return v->inspektor()->karte() == QString::fromLatin1(name); }
    const Fixture& f(const QString& id) {
        for (const Fixture& x : p().fixtures)
            if (x.id == id) return x;
        throw std::runtime_error("no fixture");
    }
    _ZugplanView* v = nullptr;
};

}  // namespace

// Typed key by key, "E1" becomes "Bodenzug" by way of "Boden", the floor place: the bar
// takes along what hung on it and leaves the floor's fixture and scenery where they are.
// A name another bar has is refused and said so.
TEST_F(ZugInspektorTest, UmbenennenNimmtNichtsVomWegMit) {
    p().zuege = {ziZug("e1", "E1"), ziZug("e2", "E2")};
    p().fixtures = {ziTeil("a", "1", "E1"), ziTeil("b", "2", "Boden")};
    RigItem boden;
    boden.bar = "Boden";
    p().rigPlan = {boden};
    oeffnen();
    v->_waehleZug(QStringLiteral("e1"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-zug"); }));
    tippen(QStringLiteral("zugplan-name-e1"), "Bodenzug");
    EXPECT_EQ(p().zuege[0].name, u"Bodenzug");
    EXPECT_EQ(f("a").position, u"Bodenzug");
    EXPECT_EQ(f("b").position, u"Boden");
    EXPECT_EQ(p().rigPlan[0].bar, u"Boden");

    auto* hinweis = finde<QLabel>("zugplan-name-hinweis");
    ASSERT_NE(hinweis, nullptr);
    EXPECT_FALSE(hinweis->isVisible());
    tippen(QStringLiteral("zugplan-name-e1"), "E2");
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_EQ(hinweis->text(), u"Diesen Namen hat schon ein Zug");
    EXPECT_EQ(p().zuege[0].name, u"E");
    EXPECT_EQ(p().zuege[1].name, u"E2");
}

TEST_F(ZugInspektorTest, UebersichtBreiteNeueZuegeUndVorschlaege) {
    p().zuege.clear();
    p().zugplanBreite = 16;
    p().fixtures = {ziTeil("a", "1", "Gasse 3 links"), ziTeil("b", "2", "Portalbrücke")};
    oeffnen();
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-leer"); }));
    EXPECT_EQ(finde<_Cell>("zugplan-breite")->text(), u"16");

    // Stored when the edit ends: typing 30 stores nothing on the way (3 m once was the
    // stage width after the first key), Enter stores 24 (the widest); 0 and an empty text
    // change nothing; 0,3 is kept as 0.5, which the field shows once left.
    _Cell* breite = finde<_Cell>("zugplan-breite");
    breite->editor()->setFocus();
    breite->zeile()->selectAll();
    QTest::keyClick(breite->editor(), '3');
    EXPECT_EQ(p().zugplanBreite, 16.0);
    QTest::keyClick(breite->editor(), '0');
    EXPECT_EQ(p().zugplanBreite, 16.0);
    QTest::keyClick(breite->editor(), Qt::Key_Return);
    EXPECT_EQ(p().zugplanBreite, 24.0);
    tippen("zugplan-breite", "0");
    QTest::keyClick(breite->editor(), Qt::Key_Return);
    EXPECT_EQ(p().zugplanBreite, 24.0);
    QTest::keyClick(breite->editor(), Qt::Key_Backspace);
    EXPECT_EQ(breite->text(), u"");
    QTest::keyClick(breite->editor(), Qt::Key_Return);
    EXPECT_EQ(p().zugplanBreite, 24.0);
    QTest::keyClicks(breite->editor(), "0,3");
    EXPECT_EQ(p().zugplanBreite, 24.0);
    EXPECT_EQ(breite->text(), u"0,3");  // typing is never overwritten
    breite->editor()->clearFocus();
    EXPECT_EQ(p().zugplanBreite, 0.5);
    ASSERT_TRUE(warteBis([&] { return breite->text() == u"0,5"; }));

    // Suggested places: a wing's place makes a wing, any other a real bar.
    klick(QStringLiteral("zugplan-vorschlag-Gasse 3 links"));
    ASSERT_EQ(p().zuege.size(), 1);
    EXPECT_TRUE(p().zuege[0].gasse);
    EXPECT_EQ(p().zuege[0].name, u"Gasse 3 links");
    EXPECT_EQ(v->gewaehlterZug(), p().zuege[0].id);
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-zug"); }));
    klick(QStringLiteral("zugplan-fertig"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-leer"); }));
    EXPECT_FALSE(v->gewaehlterZug().has_value());
    auto* vorschlag = finde<_ZpKnopf>("zugplan-vorschlag-Portalbrücke");
    ASSERT_NE(vorschlag, nullptr);
    EXPECT_EQ(vorschlag->text(), u"Portalbrücke als Zug");
    klick(QStringLiteral("zugplan-vorschlag-Portalbrücke"));
    ASSERT_EQ(p().zuege.size(), 2);
    EXPECT_FALSE(p().zuege[1].gasse);
    klick(QStringLiteral("zugplan-fertig"));
    klick(QStringLiteral("zugplan-neuer-zug"));
    klick(QStringLiteral("zugplan-fertig"));
    klick(QStringLiteral("zugplan-neue-gasse"));
    ASSERT_EQ(p().zuege.size(), 4);
    EXPECT_EQ(p().zuege[2].name, u"Zug 2");
    EXPECT_EQ(p().zuege[3].name, u"Gasse 2");
    EXPECT_EQ(v->gewaehlterZug(), p().zuege[3].id);
}

TEST_F(ZugInspektorTest, ZugKarteBenenntFaerbtVerschiebtUndLoescht) {
    p().zuege = {ziZug("e1", "E1"), ziZug("e2", "E2"), ziZug("e3", "E3")};
    p().zuege[0].hoehe = 8.5;
    p().fixtures = {ziTeil("a", "1", "E1", "R", 1.5, "Safety fehlt"), ziTeil("b", "2", "e1 ")};
    p().fixtures[0].seil = 2;
    oeffnen();
    v->_waehleZug(QStringLiteral("e1"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-zug"); }));
    EXPECT_EQ(finde<QWidget>("zugplan-einrichtung-e1")->toolTip().left(20), u"Einrichtungshöhe des");
    // What hangs on it, with the second line of each part.
    ASSERT_NE(finde("zugplan-inspektor-liste-a"), nullptr);
    ASSERT_NE(finde("zugplan-inspektor-liste-b"), nullptr);

    // The name: every key renames, and the fixtures follow the bar.
    tippen(QStringLiteral("zugplan-name-e1"), "Vorhang");
    EXPECT_EQ(p().zuege[0].name, u"Vorhang");
    EXPECT_EQ(f("a").position, u"Vorhang");
    EXPECT_EQ(f("b").position, u"Vorhang");
    EXPECT_TRUE(finde<_Cell>("zugplan-name-e1")->hatFokus());
    EXPECT_EQ(finde<_ZpKnopf>("zugplan-teil-dazu-e1")->text(), u"Teil an Vorhang");

    // A colour from the bar palette.
    klick(QStringLiteral("zugplan-farbwahl-") + QString::number(kZugFarben()[4]));
    EXPECT_EQ(p().zuege[0].farbe, kZugFarben()[4]);

    // The first bar does not move upstage; downstage it moves one place.
    klick(QStringLiteral("zugplan-nach-hinten"));
    EXPECT_EQ(p().zuege[0].id, u"e1");
    klick(QStringLiteral("zugplan-nach-vorn"));
    EXPECT_EQ(p().zuege[1].id, u"e1");
    klick(QStringLiteral("zugplan-nach-vorn"));
    EXPECT_EQ(p().zuege[2].id, u"e1");
    klick(QStringLiteral("zugplan-nach-vorn"));
    EXPECT_EQ(p().zuege[2].id, u"e1");
    klick(QStringLiteral("zugplan-nach-hinten"));
    EXPECT_EQ(p().zuege[1].id, u"e1");

    // A part in the list chooses it; its card goes back to the bar when done.
    klick(QStringLiteral("zugplan-inspektor-liste-a"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-teil"); }));
    EXPECT_EQ(v->gewaehltesTeil(), QString("a"));
    klick(QStringLiteral("zugplan-fertig-unten"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-zug"); }));
    EXPECT_EQ(v->gewaehlterZug(), QString("e1"));
    EXPECT_FALSE(v->gewaehltesTeil().has_value());

    // A new part at the centre, chosen, its name field with the cursor.
    klick(QStringLiteral("zugplan-teil-dazu-e1"));
    ASSERT_EQ(p().fixtures.size(), 3);
    EXPECT_EQ(p().fixtures[2].seite, u"M");
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-teil"); }));
    ASSERT_TRUE(warteBis([&] { return finde<_Cell>("zugplan-feld-bezeichnung")->hatFokus(); }));
    QTest::keyClicks(finde<_Cell>("zugplan-feld-bezeichnung")->editor(), "Kette");
    EXPECT_EQ(p().fixtures[2].name, u"Kette");
    ASSERT_TRUE(warteBis([&] { return v->zeichnung()->punkt(p().fixtures[2].id).has_value(); }));

    // Deleting the bar leaves its parts, at a place that is no bar any more.
    v->_waehleZug(QStringLiteral("e1"));
    klick(QStringLiteral("zugplan-zug-loeschen"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-leer"); }));
    EXPECT_EQ(p().zuege.size(), 2);
    EXPECT_EQ(p().fixtures.size(), 3);
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("a") != nullptr; }));
    const QImage bild = test::bildSpeichern(fenster.get(), QStringLiteral("licht_zuginspektor"));
    EXPECT_EQ(bild.width(), 1200 * bild.devicePixelRatio());
}

TEST_F(ZugInspektorTest, TeilKarteSchiebtHaengtUmUndEntfernt) {
    p().zuege = {ziZug("e1", "E1"), ziZug("g1", "Gasse 1", true)};
    p().zugplanBreite = 10;
    p().fixtures = {ziTeil("a", "1", "E1", "R", 0.3), ziTeil("w", "9", "Balkon")};
    oeffnen();
    // A part at a place that is no bar shows the overview.
    v->_waehleTeil(QStringLiteral("w"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-leer"); }));

    v->_waehleTeil(QStringLiteral("a"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-teil"); }));
    const struct {
        QString vorher;
        double abstand;
        const char* knopf;
        const char* seite;
        double nachher;
    } faelle[] = {{"R", 0.3, "zugplan-nach-links", "L", 0.2},
                  {"R", 4.8, "zugplan-nach-rechts", "R", 5},
                  {"R", 0.4, "zugplan-nach-links", "M", 0}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.knopf);
        p().fixtures[0].seite = fall.vorher;
        p().fixtures[0].abstand = fall.abstand;
        state->notifyListeners();
        klick(QString::fromLatin1(fall.knopf));
        EXPECT_EQ(f("a").seite, QString::fromLatin1(fall.seite));
        EXPECT_NEAR(f("a").abstand.value_or(-1), fall.nachher, 1e-9);
    }
    // At the centre the metre field gives way to "Mitte".
    ASSERT_TRUE(warteBis([&] { return finde("zugplan-mitte")->isVisible(); }));

    // Onto the wing: a centred part goes to its left side.
    auto* an = finde<QComboBox>("zugplan-an-zug");
    ASSERT_NE(an, nullptr);
    an->setCurrentIndex(1);
    emit an->activated(1);
    EXPECT_EQ(f("a").position, u"Gasse 1");
    EXPECT_EQ(f("a").seite, u"L");
    EXPECT_EQ(v->gewaehlterZug(), QString("g1"));
    // A wing offers left and right only, and no shift row.
    ASSERT_TRUE(warteBis([&] { return finde("zugplan-nach-links") == nullptr || !finde("zugplan-nach-links")->isVisible(); }));
    EXPECT_EQ(finde("fixture-seite-a-M"), nullptr);

    state->flushPendingSave();
    state->_flushPendingUndo();
    klick(QStringLiteral("zugplan-teil-entfernen"));
    EXPECT_EQ(p().fixtures.size(), 1);
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-zug"); }));
    EXPECT_EQ(v->gewaehlterZug(), QString("g1"));
    // The undo brings the part back.
    state->flushPendingSave();
    state->_flushPendingUndo();
    state->undo();
    EXPECT_EQ(state->currentProduction()->fixtures.size(), 2);
}

// A part set to a side without a distance stands on its half of the plan, not on the
// centre line: the half-metre arrows move it from there (it stays on its side), and the
// measuring band of the selected part runs from the centre to where it stands.
TEST_F(ZugInspektorTest, SeiteOhneAbstandStehtAufIhrerHaelfte) {
    p().zuege = {ziZug("e1", "E1")};
    p().zugplanBreite = 10;
    p().fixtures = {ziTeil("a", "1", "E1", "L")};
    oeffnen();
    v->_waehleTeil(QStringLiteral("a"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-teil"); }));
    _ZugplanZeichnung* z = v->zeichnung();
    ASSERT_TRUE(warteBis([&] { return z->punkt(QStringLiteral("a")).has_value(); }));
    // Alone on the left half of 10 m: 2.5 m left of the centre.
    const double x = z->punkt(QStringLiteral("a"))->x();
    EXPECT_NEAR(x, z->masse().x(-2.5), 1);
    // The band, dashed in the amber accent just above its bar, between the centre and the
    // part: warm pixels on that line (the drawing's ground is cool in both themes).
    const QImage bild = z->grab().toImage();
    const double dpr = bild.devicePixelRatio();
    const int y = int((z->zeileY(QStringLiteral("e1")) - 9) * dpr);
    int band = 0;
    for (int px = int(x * dpr) + 4; px < int(z->masse().x(0) * dpr) - 4; ++px) {
        bool warm = false;
        for (int yy = y - 1; yy <= y + 1; ++yy) {
            const QColor c = bild.pixelColor(px, yy);
            warm = warm || c.red() - c.blue() > 60;
        }
        band += warm;
    }
    EXPECT_GT(band, (z->masse().x(0) - x) * dpr / 3);
    const struct {
        const char* knopf;
        double nachher;  // metres to the left
    } faelle[] = {{"zugplan-nach-rechts", 2.0}, {"zugplan-nach-links", 3.0}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.knopf);
        p().fixtures[0].seite = QStringLiteral("L");
        p().fixtures[0].abstand.reset();
        state->notifyListeners();
        klick(QString::fromLatin1(fall.knopf));
        EXPECT_EQ(f("a").seite, u"L");
        EXPECT_NEAR(f("a").abstand.value_or(-1), fall.nachher, 1e-9);
    }
}

TEST_F(ZugInspektorTest, AusWeiterenOrtenHaktUndHaengt) {
    p().zuege = {ziZug("e1", "E1"), ziZug("g1", "Gasse 1", true)};
    p().fixtures = {ziTeil("a", "1", "Balkon"), ziTeil("b", "2", "Balkon"), ziTeil("c", "3", "balkon "), ziTeil("d", "4", "")};
    oeffnen();
    v->_waehleZug(QStringLiteral("g1"));
    ASSERT_TRUE(warteBis([&] { return finde<_AusWeiterenOrten>("zugplan-holen-g1") != nullptr; }));
    auto* holen = finde<_AusWeiterenOrten>("zugplan-holen-g1");
    // Place texts compared exactly: Balkon and balkon are two groups; a channel alone
    // sits in "ohne Ort".
    EXPECT_NE(finde("zugplan-holen-ort-Balkon"), nullptr);
    EXPECT_NE(finde("zugplan-holen-ort-balkon"), nullptr);
    EXPECT_NE(finde("zugplan-holen-ort-"), nullptr);

    // Nothing ticked: the buttons do nothing, and say so as every control that does
    // nothing does: disabled, faded, not lit up under the pointer.
    const auto pruefeKnoepfe = [&](bool sollen) {
        for (const char* name : {"zugplan-holen-links", "zugplan-holen-rechts"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(warteBis([&] { return finde<Hoverable>(name) && finde<Hoverable>(name)->isVisible(); }));
            auto* k = finde<Hoverable>(name);
            EXPECT_EQ(k->isEnabled(), sollen);
            test::hineinZeigen(k);
            EXPECT_EQ(k->istHovered(), sollen);
            test::hinausZeigen(k);
            const test::Tinte tinte = test::tinteVon(k);
            if (sollen) EXPECT_GE(test::kontrast(tinte.farbe, tinte.fuellung), 3.0) << tinte.farbe.name().toStdString();
            else EXPECT_LT(test::kontrast(tinte.farbe, tinte.fuellung), 2.5) << tinte.farbe.name().toStdString();
        }
    };
    pruefeKnoepfe(false);
    klick(QStringLiteral("zugplan-holen-links"));
    EXPECT_EQ(f("a").position, u"Balkon");

    klick(QStringLiteral("zugplan-holen-a"));
    pruefeKnoepfe(true);
    EXPECT_EQ(holen->gruppenHaken("Balkon"), std::nullopt);  // mixed
    klick(QStringLiteral("zugplan-holen-ort-Balkon"));
    EXPECT_EQ(holen->gruppenHaken("Balkon"), std::optional(true));
    klick(QStringLiteral("zugplan-holen-ort-Balkon"));
    EXPECT_EQ(holen->gruppenHaken("Balkon"), std::optional(false));
    klick(QStringLiteral("zugplan-holen-ort-Balkon"));
    klick(QStringLiteral("zugplan-holen-links"));
    EXPECT_EQ(f("a").position, u"Gasse 1");
    EXPECT_EQ(f("a").seite, u"L");
    EXPECT_EQ(f("b").seite, u"L");
    EXPECT_EQ(f("c").position, u"balkon ");
    EXPECT_TRUE(holen->angehakt().isEmpty());
    ASSERT_TRUE(warteBis([&] { return finde("zugplan-holen-ort-Balkon") == nullptr; }));

    // On a real bar "Dazu" changes only the place.
    v->_waehleZug(QStringLiteral("e1"));
    klick(QStringLiteral("zugplan-holen-c"));
    klick(QStringLiteral("zugplan-holen-dazu"));
    EXPECT_EQ(f("c").position, u"E1");
    EXPECT_EQ(f("c").seite, u"");
}

TEST_F(ZugInspektorTest, ZweiSpaltenAb900UndUnteransichten) {
    p().zuege = {ziZug("e1", "E1")};
    oeffnen(900);
    ASSERT_TRUE(warteBis([&] { return v->zweiSpaltig(); }));
    auto* liste = finde<QScrollArea>("zugplan");
    ASSERT_NE(liste, nullptr);
    EXPECT_FALSE(liste->widget()->isAncestorOf(v->inspektor()));
    EXPECT_GE(v->inspektor()->mapTo(v, QPoint()).x(), liste->width());
    fenster->resize(899, 900);
    ASSERT_TRUE(warteBis([&] { return !v->zweiSpaltig(); }));
    EXPECT_TRUE(liste->widget()->isAncestorOf(v->inspektor()));
    // Drawing, inspector, further places, one under the other.
    EXPECT_GT(v->inspektor()->mapTo(v, QPoint()).y(), v->zeichnung()->mapTo(v, QPoint()).y());

    // A tap on the bars area outside every control clears the selection; a tap inside
    // the inspector does not.
    v->_waehleZug(QStringLiteral("e1"));
    QTest::mouseClick(v->inspektor(), Qt::LeftButton, {}, QPoint(v->inspektor()->width() - 4, v->inspektor()->height() - 4));
    EXPECT_EQ(v->gewaehlterZug(), QString("e1"));
    auto* bereich = finde("zugplan-leer");
    QTest::mouseClick(liste->widget(), Qt::LeftButton, {}, QPoint(4, 10));
    EXPECT_FALSE(v->gewaehlterZug().has_value());
    ASSERT_NE(bereich, nullptr);

    // The stage plan sub-view hides the empty-bar switch; "Züge" comes back.
    ASSERT_NE(v->leereSchalter(), nullptr);
    QTest::mouseClick(v->unteransichtKnopf("buehnenplan"), Qt::LeftButton);
    EXPECT_EQ(v->unteransicht(), u"buehnenplan");
    EXPECT_EQ(v->leereSchalter(), nullptr);
    EXPECT_FALSE(bereich->isVisible());
    QTest::mouseClick(v->unteransichtKnopf("zuege"), Qt::LeftButton);
    EXPECT_TRUE(bereich->isVisible());
    EXPECT_NE(v->leereSchalter(), nullptr);
}

TEST(GestellKasten, HoeheReihenfolgeUndZusatz) {
    Zug g = ziZug("g", "Gasse 1", true);
    Production p;
    p.zuege = {g};
    p.fixtures = {ziTeil("a", "1", "Gasse 1", "L", {}, "Gestell 1 m"), ziTeil("b", "2", "Gasse 1", "L", {}, ""),
                  ziTeil("c", "3", "Gasse 1", "L", {}, "Gestell 3 m hoch, Bodenstativ"), ziTeil("d", "4", "Gasse 1", "M")};
    const QList<const Fixture*> links = gestellTeile(p, p.zuege[0], "L");
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0]->id, u"c");
    EXPECT_EQ(links[1]->id, u"a");
    EXPECT_EQ(links[2]->id, u"b");
    // 8 + 3 × 24 + 15 for the one note worth showing.
    EXPECT_EQ(_GestellKasten::hoehe(links), 95);
    EXPECT_EQ(_GestellKasten::hoehe({}), 0);
    EXPECT_TRUE(gestellTeile(p, p.zuege[0], "R").isEmpty());
}

TEST_F(ZugInspektorTest, GestelleEinrichtungUndSchildHover) {
    p().zuege = {ziZug("g1", "Gasse 1", true), ziZug("e1", "E1")};
    p().zuege[1].hoehe = 8.5;
    p().fixtures = {ziTeil("a", "1", "Gasse 1", "L", {}, "Gestell 1 m"), ziTeil("b", "2", "Gasse 1", "L"),
                    ziTeil("c", "3", "Gasse 1", "L", {}, "Gestell 3 m, Bodenstativ"), ziTeil("r", "4", "Gasse 1", "R")};
    p().fixtures[1].name.clear();
    p().fixtures[1].channel.clear();
    oeffnen();
    _ZugplanZeichnung* z = v->zeichnung();
    ASSERT_TRUE(warteBis([&] { return z->gestell("g1", "L") != nullptr; }));
    _GestellKasten* links = z->gestell("g1", "L");
    EXPECT_EQ(links->objectName(), u"zugplan-gestell-turm-g1-L");
    EXPECT_EQ(links->ids(), QStringList({"c", "a", "b"}));
    EXPECT_EQ(links->height(), 95);
    EXPECT_EQ(links->x(), 46);
    EXPECT_EQ(links->y(), int(z->zeileY("g1")) - 10);
    ASSERT_NE(z->gestell("g1", "R"), nullptr);
    EXPECT_EQ(z->gestell("g1", "R")->geometry().right() + 1, z->width() - 46);
    // The wing's row makes room for the taller stand: 70 + (95 + 25 − 70).
    EXPECT_EQ(z->zeileY("e1") - z->zeileY("g1"), 120);

    // A tap on a stand chooses its fixture and the wing.
    QWidget* eintrag = links->eintrag("a");
    ASSERT_NE(eintrag, nullptr);
    QTest::mouseClick(eintrag, Qt::LeftButton, {}, QPoint(eintrag->width() - 3, eintrag->height() / 2));
    EXPECT_EQ(v->gewaehltesTeil(), QString("a"));
    EXPECT_EQ(v->gewaehlterZug(), QString("g1"));
    ASSERT_TRUE(warteBis([&] { return karte("zugplan-inspektor-teil"); }));

    // The trim height beside the bar's name, only for a real bar with one.
    EXPECT_EQ(z->hoeheText("e1"), u"8,5 m");
    EXPECT_TRUE(z->hoeheText("g1").isEmpty());
    EXPECT_GT(z->hoeheRect("e1").left(), z->namensSchild("e1").right());

    // The pointer over a bar's name label gives it the hover look.
    QTest::mouseMove(z, z->namensSchild("e1").center().toPoint());
    ASSERT_TRUE(warteBis([&] { return z->schildUeber() == QString("e1"); }));
    QTest::mouseMove(z, QPoint(z->width() / 2, 6));
    ASSERT_TRUE(warteBis([&] { return !z->schildUeber().has_value(); }));
    const QImage bild = test::bildSpeichern(fenster.get(), QStringLiteral("licht_zugplan_gestelle"));
    EXPECT_EQ(bild.width(), 1200 * bild.devicePixelRatio());
}

TEST_F(ZugInspektorTest, GriffZiehtDieIdAlsText) {
    p().zuege = {ziZug("e1", "E1")};
    p().fixtures = {ziTeil("w", "9", "Balkon")};
    oeffnen();
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("w") != nullptr; }));
    QWidget* griff = v->weiterZeile("w")->griff();
    // Should the platform run a loop of its own for the drag, it is cancelled there.
    QTimer::singleShot(0, griff, [] { QDrag::cancel(); });
    // The handle may lie below the window's edge: the events go to it directly.
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(13, 15), griff->mapToGlobal(QPointF(13, 15)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(griff, &druck);
    QMouseEvent bewegung(QEvent::MouseMove, QPointF(13, 45), griff->mapToGlobal(QPointF(13, 45)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(griff, &bewegung);
    // The finished drag stays until the event loop's next turn: its data and picture.
    auto* d = griff->findChild<QDrag*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mimeData()->text(), u"w");
    EXPECT_EQ(d->mimeData()->formats(), QStringList{"text/plain"});
    EXPECT_FALSE(d->pixmap().isNull());
    // The picture stands right of and above the pointer.
    EXPECT_LT(d->hotSpot().x(), 0);
    EXPECT_GT(d->hotSpot().y(), d->pixmap().height() / d->pixmap().devicePixelRatio());
}
