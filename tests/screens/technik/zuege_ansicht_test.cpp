// The bars view against a real state: taps on lines, labels and pieces pick and add,
// a piece drags sideways in snapped steps, and the inspector's fields change nothing
// while what is typed cannot stand (a name another bar has, a setup or width text
// without a figure, a blank field before it is left).

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/technik/zuege_ansicht.h"
#include "screens/technik/technik_fenster.h"
#include "utils/technik/buehnenbild.h"
#include "views/stil/theme.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class ZuegeAnsichtTest : public kulisso::test::TechnikFensterTest<_TechnikZuegeView> {
protected:
    void SetUp() override {
        TechnikFensterTest::SetUp();
        Production* p = state->currentProduction();
        p->zugplanBreite = 12;
        Zug a;
        a.name = "Zug 1";
        Zug gasse;
        gasse.name = "Gasse 1";
        gasse.gasse = true;
        Zug b;
        b.name = "Zug 12";
        p->zuege = {a, gasse, b};
        RigItem prospekt;
        prospekt.bar = "Zug 1";
        prospekt.content = "Prospekt";
        prospekt.height = "7 m";
        RigItem wand;
        wand.bar = "Zug 12";
        wand.content = "Wand";
        wand.breite = 2;
        p->rigPlan = {prospekt, wand};
        state->notifyListeners();
    }
    const Zug& zug(int i) { return p().zuege[i]; }
    const RigItem* teil(const QString& id) {
        for (const RigItem& r : p().rigPlan)
            if (r.id == id) return &r;
        return nullptr;
    }
    void tippen(const QString& schluessel) {
        const QRectF r = ansicht->zeichnung()->bereich(schluessel);
        ASSERT_FALSE(r.isEmpty()) << schluessel.toStdString();
        QTest::mouseClick(ansicht->zeichnung(), Qt::LeftButton, {}, r.center().toPoint());
        QCoreApplication::processEvents();
    }
    template <class T = _Cell>
    T* feld(const char* name) const {
        return ansicht->inspektor()->findChild<T*>(QString::fromLatin1(name));
    }
    // Sends a press, moves by `schritte` pixels and releases, as a mouse does.
    void ziehen(const QPoint& start, const QList<int>& schritte) {
        QWidget* w = ansicht->zeichnung();
        auto senden = [w](QEvent::Type art, QPoint pos, Qt::MouseButtons knoepfe) {
            QMouseEvent e(art, pos, w->mapToGlobal(pos), Qt::LeftButton, knoepfe, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        senden(QEvent::MouseButtonPress, start, Qt::LeftButton);
        QPoint pos = start;
        for (int dx : schritte) {
            pos.rx() += dx;
            senden(QEvent::MouseMove, pos, Qt::LeftButton);
        }
        senden(QEvent::MouseButtonRelease, pos, Qt::NoButton);
        QCoreApplication::processEvents();
    }

};

TEST_F(ZuegeAnsichtTest, LinieHaengtTeileAufUndSchildWaehltZug) {
    zeigen();
    EXPECT_TRUE(ansicht->zeichnung()->bereich("tz-strich-" + zug(1).id).isEmpty());  // a wing is not drawn
    const QString z1 = zug(0).id;
    const qsizetype vorher = p().rigPlan.size();
    tippen("tz-strich-" + z1);
    ASSERT_EQ(p().rigPlan.size(), vorher + 1);
    _Cell* inhalt = feld("ti-inhalt");
    ASSERT_NE(inhalt, nullptr);
    EXPECT_TRUE(warteBis([&] { return inhalt->hatFokus(); }));  // a new piece: type its content at once
    QTest::keyClicks(inhalt->zeile(), "Wald");
    EXPECT_EQ(p().rigPlan.last().content, u"Wald");
    EXPECT_EQ(feld("ti-inhalt"), inhalt);  // the same field, still typing
    // Another new piece while the piece editor is open: the fields take its values, but
    // the typing focus is not pulled to its content.
    tippen("tz-strich-" + z1);
    ASSERT_EQ(p().rigPlan.size(), 4);
    EXPECT_EQ(p().rigPlan[3].bar, u"Zug 1");
    EXPECT_EQ(ansicht->gewaehltesTeil(), p().rigPlan[3].id);
    EXPECT_EQ(ansicht->gewaehlterZug(), z1);
    ASSERT_NE(feld("ti-inhalt"), nullptr);
    QTest::qWait(20);
    EXPECT_FALSE(feld("ti-inhalt")->hatFokus());

    tippen("tz-schild-" + zug(2).id);
    EXPECT_EQ(ansicht->gewaehlterZug(), zug(2).id);
    EXPECT_EQ(ansicht->gewaehltesTeil(), std::nullopt);
    ASSERT_NE(feld("ti-name"), nullptr);
    tippen("tz-teil-" + p().rigPlan[0].id);
    EXPECT_EQ(ansicht->gewaehltesTeil(), p().rigPlan[0].id);
    EXPECT_EQ(ansicht->gewaehlterZug(), z1);
}

// Typing through another bar's name renames nothing onto it: "Zug 12" backspaced to
// "Zug 1" while "Zug 1" exists stays "Zug 12" with a notice, then "3" gives "Zug 13"
// and "Zug 1" keeps its piece.
TEST_F(ZuegeAnsichtTest, NameEinesAnderenZugesWirdNichtUebernommen) {
    zeigen();
    ansicht->_waehleZug(zug(2).id);
    _Cell* name = feld("ti-name");
    ASSERT_NE(name, nullptr);
    name->zeile()->setFocus();
    name->zeile()->end(false);
    QTest::keyClick(name->zeile(), Qt::Key_Backspace);
    EXPECT_EQ(zug(2).name, u"Zug 12");
    EXPECT_EQ(name->text(), u"Zug 1");
    auto* hinweis = ansicht->inspektor()->findChild<QLabel*>("ti-name-hinweis");
    ASSERT_NE(hinweis, nullptr);
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_EQ(hinweis->text(), u"Diesen Namen hat schon ein Zug");
    QTest::keyClick(name->zeile(), Qt::Key_3);
    EXPECT_EQ(zug(2).name, u"Zug 13");
    EXPECT_FALSE(hinweis->isVisible());
    EXPECT_EQ(p().rigPlan[0].bar, u"Zug 1");
    EXPECT_EQ(p().rigPlan[1].bar, u"Zug 13");

    // Left with another bar's name, the field shows the stored name.
    name->zeile()->end(false);
    QTest::keyClick(name->zeile(), Qt::Key_Backspace);
    ansicht->inspektor()->findChild<_Cell*>("ti-traglast")->zeile()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(zug(2).name, u"Zug 13");
    EXPECT_EQ(feld("ti-name")->text(), u"Zug 13");
}

// The bar editor's pieces: rows that shrink while pressed and pick their piece; a text too
// long for one line takes two, never more.
TEST_F(ZuegeAnsichtTest, TeilZeilenImZugEditor) {
    p().rigPlan[1].content = QStringLiteral("Wand mit Tür und Fenster, bemalt, zweiteilig, mit Stützen und Gewichten hinten");
    state->notifyListeners();
    zeigen();
    ansicht->_waehleZug(zug(2).id);
    auto* zeile = qobject_cast<Hoverable*>(ansicht->inspektor()->findChild<QWidget*>("ti-teil-" + p().rigPlan[1].id));
    ASSERT_NE(zeile, nullptr);
    EXPECT_DOUBLE_EQ(zeile->druckSkala(), 0.97);
    // Laid out in the inspector's column of 300.
    ASSERT_TRUE(warteBis([&] { return zeile->isVisible() && zeile->width() < 300; })) << zeile->width();
    const int zeilenHoehe = QFontMetrics(schrift(12.5, QFont::DemiBold)).lineSpacing();
    EXPECT_GT(zeile->height(), zeilenHoehe * 2 - 1);
    EXPECT_LT(zeile->height(), zeilenHoehe * 3);
    QTest::mouseClick(zeile, Qt::LeftButton, {}, zeile->rect().center());
    EXPECT_EQ(ansicht->gewaehltesTeil(), p().rigPlan[1].id);
}

// A rename typed through a place's name: "Zug 12" retyped as "Bodenzug" passes "Boden",
// and the floor's piece and fixture stay on the floor; the bar's own piece goes along and
// the field keeps its cursor.
TEST_F(ZuegeAnsichtTest, UmbenennenNimmtNichtsVomWegMit) {
    RigItem boden;
    boden.bar = "Boden";
    p().rigPlan << boden;
    Fixture lampe;
    lampe.position = "Boden";
    p().fixtures = {lampe};
    state->notifyListeners();
    zeigen();
    ansicht->_waehleZug(zug(2).id);
    _Cell* name = feld("ti-name");
    ASSERT_NE(name, nullptr);
    name->zeile()->setFocus();
    name->zeile()->selectAll();
    auto* hinweis = ansicht->inspektor()->findChild<QLabel*>("ti-name-hinweis");
    ASSERT_NE(hinweis, nullptr);
    for (const char c : std::string("Bodenzug")) {
        QTest::keyClick(name->zeile(), c);
        // While the text is the floor's name the bar keeps the name before, and says why.
        EXPECT_EQ(hinweis->isVisible(), name->text() == u"Boden") << name->text().toStdString();
    }
    EXPECT_EQ(name->text(), u"Bodenzug");
    EXPECT_EQ(zug(2).name, u"Bodenzug");
    EXPECT_EQ(p().rigPlan[1].bar, u"Bodenzug");
    EXPECT_EQ(p().rigPlan[2].bar, u"Boden");
    EXPECT_EQ(p().fixtures[0].position, u"Boden");
}

// The setup field: stored when its edit ends (Enter, leaving), never a half-typed figure
// ("7," on the way to "7,5"); a text without a figure changes nothing, a blank field
// clears.
TEST_F(ZuegeAnsichtTest, EinrichtungBeimBeenden) {
    zeigen();
    ansicht->_waehleZug(zug(0).id);
    _Cell* einrichtung = feld("ti-einrichtung");
    ASSERT_NE(einrichtung, nullptr);
    EXPECT_EQ(einrichtung->text(), u"7");
    eintragen(einrichtung, "oben");
    EXPECT_EQ(p().rigPlan[0].height, u"7 m");  // neither cleared nor stripped
    tasten(einrichtung, "");
    EXPECT_EQ(p().rigPlan[0].height, u"7 m");
    tasten(einrichtung, "7,5");
    EXPECT_EQ(zug(0).hoehe, std::nullopt);
    EXPECT_EQ(p().rigPlan[0].height, u"7 m");
    QTest::keyClick(einrichtung->zeile(), Qt::Key_Return);
    EXPECT_EQ(zug(0).hoehe, 7.5);
    EXPECT_EQ(p().rigPlan[0].height, u"7,5 m");
    tasten(einrichtung, "");
    EXPECT_EQ(zug(0).hoehe, 7.5);
    QTest::keyClick(einrichtung->zeile(), Qt::Key_Return);
    EXPECT_EQ(zug(0).hoehe, std::nullopt);
    EXPECT_EQ(p().rigPlan[0].height, u"");

    // A figure-less text left gives way to the stored value.
    tasten(einrichtung, "oben");
    feld("ti-traglast")->zeile()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(feld("ti-einrichtung")->text(), u"");
}

// The inspector's limit reads a range at its lower figure; a load it cannot read shows
// as unknown, in the warning colour, never as a load within the limit.
TEST_F(ZuegeAnsichtTest, TraglastUndUnbekannteLast) {
    zeigen();
    ansicht->_waehleZug(zug(0).id);
    eintragen(feld("ti-traglast"), "1-1,5 t");
    EXPECT_EQ(zug(0).traglast, 1000.0);
    Production* prod = state->currentProduction();
    prod->rigPlan[0].load = "schwer";
    state->notifyListeners();
    QCoreApplication::processEvents();
    auto* last = ansicht->inspektor()->findChild<QLabel*>("ti-last");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), u"0 von 1000 kg Last unbekannt");
    EXPECT_TRUE(last->styleSheet().contains(_lastFarbe(LastZustand::unbekannt, AppTheme::dunkel).name())) << last->styleSheet().toStdString();
    prod->rigPlan[0].load = "250 kg, 2 t Kette";
    state->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_EQ(ansicht->inspektor()->findChild<QLabel*>("ti-last")->text(), u"2250 von 1000 kg zu schwer");
}

// The piece's load field says what it read, as the language it is typed in writes
// numbers, and the bar's load follows the same reading ("1.200 kg" once read as 1200 for
// the load and as 1.2 for a limit).
TEST_F(ZuegeAnsichtTest, LastFeldSagtWasEsLas) {
    zeigen();
    const QString id = p().rigPlan[0].id;
    struct Fall {
        const char* sprache;
        const char* text;
        const char* gelesen;
        const char* last;
    };
    const Fall faelle[] = {{"de", "1.200 kg", "= 1200 kg", "1200 kg"}, {"de", "1e3 kg", "= 1000 kg", "1000 kg"},
                           {"en", "1.200 kg", "= 1.2 kg", "1.2 kg"},   {"en", "1,200 kg", "= 1200 kg", "1200 kg"},
                           {"en", "10^3 kg", "= ?", "0 kg load unknown"}};
    for (const Fall& f : faelle) {
        state->setAppLocale(f.sprache);
        ansicht->_waehleTeil(id);
        QCoreApplication::processEvents();
        _Cell* feld = this->feld("ti-last-feld");
        ASSERT_NE(feld, nullptr);
        tasten(feld, QString::fromUtf8(f.text));
        auto* gelesen = ansicht->inspektor()->findChild<QLabel*>("ti-last-gelesen");
        ASSERT_NE(gelesen, nullptr);
        EXPECT_EQ(gelesen->text(), QString::fromUtf8(f.gelesen)) << f.sprache << " " << f.text;
        ansicht->_waehleZug(zug(0).id);
        QCoreApplication::processEvents();
        EXPECT_EQ(ansicht->inspektor()->findChild<QLabel*>("ti-last")->text(), QString::fromUtf8(f.last)) << f.sprache << " " << f.text;
    }
}

// The width: stored when its edit ends ("1" on the way to "12" is no width), only above
// 0; a blank field clears width and centre when left.
TEST_F(ZuegeAnsichtTest, BreiteBeimBeendenUndVerlassen) {
    zeigen();
    const QString wand = p().rigPlan[1].id;
    ansicht->_waehleTeil(wand);
    _Cell* breite = feld("ti-breite");
    ASSERT_NE(breite, nullptr);
    for (const char* text : {"0", "breit"}) {
        eintragen(breite, QString::fromLatin1(text));
        EXPECT_EQ(teil(wand)->breite, 2.0) << text;
    }
    tasten(breite, "3,5");
    EXPECT_EQ(teil(wand)->breite, 2.0);
    QTest::keyClick(breite->zeile(), Qt::Key_Return);
    EXPECT_EQ(teil(wand)->breite, 3.5);
    tasten(breite, "");
    feld("ti-notiz")->zeile()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(teil(wand)->breite, std::nullopt);
    EXPECT_EQ(teil(wand)->mitteM, std::nullopt);
}

// A narrow piece drags in 0.05 m steps and sticks to the centre line within 0.15 m;
// a press and release without movement stores nothing.
TEST_F(ZuegeAnsichtTest, TeilZiehen) {
    zeigen();
    const QString wand = p().rigPlan[1].id;
    const QRectF kasten = ansicht->zeichnung()->bereich("tz-teil-" + wand);
    ASSERT_FALSE(kasten.isEmpty());
    const double proMeter = (ansicht->zeichnung()->width() - 80.0) / 12.0;
    ziehen(kasten.center().toPoint(), {});
    EXPECT_EQ(teil(wand)->mitteM, std::nullopt);  // a tap: it picks the piece
    EXPECT_EQ(ansicht->gewaehltesTeil(), wand);

    const int halb = int(proMeter * 0.5);
    ziehen(ansicht->zeichnung()->bereich("tz-teil-" + wand).center().toPoint(),
           {halb, int(std::lround(proMeter * 0.75)) - halb});
    ASSERT_TRUE(teil(wand)->mitteM.has_value());
    EXPECT_NEAR(*teil(wand)->mitteM, 0.75, 1e-9);
    EXPECT_EQ(ansicht->gewaehltesTeil(), wand);  // a drag leaves the selection

    const QRectF jetzt = ansicht->zeichnung()->bereich("tz-teil-" + wand);
    ziehen(jetzt.center().toPoint(), {-int(std::lround(proMeter * 0.65))});
    EXPECT_EQ(teil(wand)->mitteM, 0.0);  // within 0.15 m of the centre line
    ziehen(ansicht->zeichnung()->bereich("tz-teil-" + wand).center().toPoint(), {int(proMeter * 20)});
    EXPECT_NEAR(*teil(wand)->mitteM, 5.0, 1e-9);  // held on the stage
}

TEST_F(ZuegeAnsichtTest, NachHintenUndVornUeberGassenHinweg) {
    zeigen();
    const QString a = zug(0).id, w = zug(1).id, b = zug(2).id;
    auto ids = [&] { return QStringList{zug(0).id, zug(1).id, zug(2).id}; };
    ansicht->_waehleZug(a);
    QTest::mouseClick(feld<QPushButton>("ti-nach-hinten"), Qt::LeftButton);
    EXPECT_EQ(ids(), (QStringList{a, w, b}));
    QTest::mouseClick(feld<QPushButton>("ti-nach-vorn"), Qt::LeftButton);
    EXPECT_EQ(ids(), (QStringList{w, b, a}));
    QTest::mouseClick(feld<QPushButton>("ti-nach-vorn"), Qt::LeftButton);
    EXPECT_EQ(ids(), (QStringList{w, b, a}));
}

TEST_F(ZuegeAnsichtTest, OhneTechnischeZuege) {
    p().zuege.removeAt(2);
    p().zuege.removeAt(0);
    state->notifyListeners();
    zeigen();
    auto* leer = ansicht->findChild<QLabel*>("technik-zuege-leer");
    ASSERT_NE(leer, nullptr);
    EXPECT_TRUE(leer->isVisible());
    EXPECT_FALSE(ansicht->zeichnung()->isVisible());
    QTest::mouseClick(feld<QWidget>("ti-zug-dazu"), Qt::LeftButton);
    ASSERT_EQ(p().zuege.size(), 2);
    EXPECT_EQ(ansicht->gewaehlterZug(), p().zuege[1].id);
    EXPECT_TRUE(ansicht->zeichnung()->isVisible());
}

// Below 900 the inspector stands under the drawing in the one column; from 900 on in a
// column of its own.
TEST_F(ZuegeAnsichtTest, InspektorDanebenOderDarunter) {
    zeigen();
    const QWidget* spalte = ansicht->zeichnung()->parentWidget();
    EXPECT_NE(ansicht->inspektor()->parentWidget(), spalte);
    fenster->resize(899, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(ansicht->inspektor()->parentWidget(), spalte);
    EXPECT_TRUE(ansicht->inspektor()->isVisible());
    EXPECT_GT(ansicht->inspektor()->mapTo(ansicht, QPoint()).y(), ansicht->zeichnung()->mapTo(ansicht, QPoint()).y());
}

}  // namespace
