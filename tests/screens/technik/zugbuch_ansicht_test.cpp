// The fly plot view against a real state: cells read as the grid says, a click opens
// the height dialog, and what the dialog answers becomes a position, none, or nothing,
// key by key as a user types.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/technik/zugbuch_ansicht.h"
#include "screens/technik/technik_fenster.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class ZugbuchAnsichtTest : public kulisso::test::TechnikFensterTest<_ZugbuchView> {
protected:
    void SetUp() override {
        TechnikFensterTest::SetUp();
        Production* p = state->currentProduction();
        Zug z1;
        z1.name = "Zug 1";
        Zug z2;
        z2.name = "Zug 2";
        Zug gasse;
        gasse.name = "Gasse 1";
        gasse.gasse = true;
        p->zuege = {z1, z2, gasse};
        RigItem prospekt;
        prospekt.bar = "zug 1";
        prospekt.content = "Prospekt";
        prospekt.height = "ca. 8 m";
        p->rigPlan = {prospekt};
        Scene s;
        s.title = "Hain: Nacht";
        for (int i = 1; i <= 3; ++i) {
            Cue c;
            c.gewerk = "technik";
            c.num = QString::number(i);
            c.title = QStringLiteral("Fahrt %1").arg(i);
            s.cues.append(c);
        }
        Cue licht;
        licht.gewerk = "licht";
        s.cues.insert(1, licht);
        p->scenes = {s};
        state->notifyListeners();
    }


    const Zug& zug(int i) { return p().zuege[i]; }
    QString cue(int i) { return p().scenes[0].cues[i == 0 ? 0 : i + 1].id; }  // the technik cues
    ZugbuchGitter* gitter() const { return ansicht->gitter(); }
    QString feld(int zeile, int spalte) const { return gitter()->feldText(zeile, spalte); }

    // Clicks the cell of the key and returns the dialog it opened.
    QDialog* antippen(const QString& schluessel) {
        const QRect r = gitter()->zelleZeigen(schluessel);
        EXPECT_FALSE(r.isEmpty()) << schluessel.toStdString();
        EXPECT_EQ(gitter()->schluesselBei(r.center()), schluessel);
        QTest::mouseClick(gitter()->viewport(), Qt::LeftButton, {}, r.center());
        QDialog* d = nullptr;
        warteBis([&] {
            d = offenerDialog();
            return d != nullptr;
        });
        return d;
    }
    static QDialog* offenerDialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == u"zugbuch-hoehe") return d;
        return nullptr;
    }
    // Types into the dialog's field, key by key, and presses Enter.
    static void eingeben(QDialog* d, const QString& text) {
        auto* feld = d->findChild<QLineEdit*>("zugbuch-hoehe-feld");
        ASSERT_NE(feld, nullptr);
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Backspace);
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString feldSchluessel(int z, int c) { return "zugbuch-feld-" + zug(z).id + "-" + cue(c); }

};

TEST_F(ZugbuchAnsichtTest, ZeigtZuegeGegenTechnikCues) {
    zeigen();
    ASSERT_EQ(gitter()->zeilen().size(), 2);  // the wing has no row
    ASSERT_EQ(gitter()->spalten().size(), 3);  // the light cue has no column
    EXPECT_EQ(gitter()->zeilen()[0].name, u"Zug 1");
    EXPECT_EQ(gitter()->zeilen()[0].einrichtung, 8.0);
    EXPECT_EQ(gitter()->spalten()[0].kopf, u"T1 Fahrt 1");
    EXPECT_EQ(gitter()->spalten()[0].szene, u"Hain");
    EXPECT_EQ(feld(0, 0), u"8 m");  // carried from the setup
    EXPECT_EQ(feld(1, 0), u"");
    EXPECT_NE(ansicht->findChild<QWidget*>("zugbuch-neuer-cue"), nullptr);
    EXPECT_GT(gitter()->malZaehler(), 0);
}

// A carried height confirmed unchanged makes no position; another height makes one
// that the next columns carry; a figure-less text keeps the dialog open; an empty
// field and "Kein Stand hier" remove.
TEST_F(ZugbuchAnsichtTest, HoeheDialogSetztUndEntferntStaende) {
    zeigen();
    QDialog* d = antippen(feldSchluessel(0, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLineEdit*>("zugbuch-hoehe-feld")->text(), u"8");
    EXPECT_EQ(d->findChild<QPushButton*>("zugbuch-hoehe-weg"), nullptr);  // no position to remove
    QTest::mouseClick(d->findChild<QPushButton*>("zugbuch-hoehe-fertig"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    EXPECT_TRUE(zug(0).staende.isEmpty());

    d = antippen(feldSchluessel(0, 1));
    eingeben(d, "9");
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    ASSERT_EQ(zug(0).staende.size(), 1);
    EXPECT_EQ(zug(0).staende[0].h, 9.0);
    EXPECT_EQ(feld(0, 1), u"auf 9 m");
    EXPECT_EQ(feld(0, 2), u"9 m");

    // "oben" is no height: the dialog stays with its notice and the position stays.
    d = antippen(feldSchluessel(0, 1));
    ASSERT_NE(d->findChild<QPushButton*>("zugbuch-hoehe-weg"), nullptr);
    eingeben(d, "oben");
    EXPECT_EQ(offenerDialog(), d);
    auto* hinweis = d->findChild<QLabel*>("zugbuch-hoehe-hinweis");
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_EQ(hinweis->text(), u"Keine Zahl erkannt");
    EXPECT_EQ(zug(0).staende.size(), 1);
    eingeben(d, "");
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    EXPECT_TRUE(zug(0).staende.isEmpty());

    state->currentProduction()->zuege[1].staende = {ZugStand{.cue = cue(2), .h = 4.0, .r = {}, .tag = false}};
    state->notifyListeners();
    d = antippen(feldSchluessel(1, 2));
    QTest::mouseClick(d->findChild<QPushButton*>("zugbuch-hoehe-weg"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    EXPECT_TRUE(zug(1).staende.isEmpty());
}

TEST_F(ZugbuchAnsichtTest, DezimalKommaUndPunktLesenGleich) {
    zeigen();
    for (const char* text : {"7,5", "7.5 m", " 7,50m"}) {
        QDialog* d = antippen(feldSchluessel(1, 0));
        eingeben(d, QString::fromUtf8(text));
        ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; })) << text;
        ASSERT_EQ(zug(1).staende.size(), 1) << text;
        EXPECT_EQ(zug(1).staende[0].h, 7.5) << text;
    }
    EXPECT_EQ(feld(1, 0), u"auf 7,5 m");
}

// A position the tag made without a height goes only with its tag: no "Kein Stand
// hier", the tag's hint, an empty "Fertig" leaves it; a height replaces it.
TEST_F(ZugbuchAnsichtTest, EtikettStandOhneHoehe) {
    state->currentProduction()->zuege[1].staende = {ZugStand{.cue = cue(1), .h = std::nullopt, .r = "ab", .tag = true}};
    state->notifyListeners();
    zeigen();
    EXPECT_EQ(feld(1, 1), u"ab, Höhe?");
    QDialog* d = antippen(feldSchluessel(1, 1));
    EXPECT_EQ(d->findChild<QPushButton*>("zugbuch-hoehe-weg"), nullptr);
    auto* hinweis = d->findChild<QLabel*>("zugbuch-hoehe-hinweis");
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_TRUE(hinweis->text().startsWith(u"Diesen Stand hat das Etikett „Bühnenzug“"));
    eingeben(d, "");
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    ASSERT_EQ(zug(1).staende.size(), 1);
    EXPECT_TRUE(zug(1).staende[0].tag);

    d = antippen(feldSchluessel(1, 1));
    eingeben(d, "3");
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    ASSERT_EQ(zug(1).staende.size(), 1);
    EXPECT_FALSE(zug(1).staende[0].tag);
    EXPECT_EQ(zug(1).staende[0].h, 3.0);
}

// The setup cell: a new height rewrites the scenery's height text; a figure-less text
// changes nothing; an empty field clears.
TEST_F(ZugbuchAnsichtTest, EinrichtungImDialog) {
    zeigen();
    const QString schluessel = "zugbuch-einrichtung-" + zug(0).id;
    QDialog* d = antippen(schluessel);
    EXPECT_EQ(d->findChild<QPushButton*>("zugbuch-hoehe-weg"), nullptr);
    eingeben(d, "hoch");
    EXPECT_EQ(offenerDialog(), d);
    EXPECT_EQ(p().rigPlan[0].height, u"ca. 8 m");
    eingeben(d, "10,5");
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    EXPECT_EQ(p().rigPlan[0].height, u"ca. 10,5 m");
    EXPECT_EQ(gitter()->zeilen()[0].einrichtung, 10.5);
    EXPECT_EQ(feld(0, 0), u"10,5 m");

    // Escape changes nothing.
    d = antippen(schluessel);
    QTest::keyClick(d->findChild<QLineEdit*>("zugbuch-hoehe-feld"), Qt::Key_Escape);
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    EXPECT_EQ(p().rigPlan[0].height, u"ca. 10,5 m");
}

TEST_F(ZugbuchAnsichtTest, OhneCuesOhneSzenenOhneZuege) {
    Production& prod = p();
    for (Scene& s : prod.scenes) s.cues.clear();
    state->notifyListeners();
    zeigen();
    EXPECT_EQ(gitter()->zeilen().size(), 2);
    EXPECT_TRUE(gitter()->spalten().isEmpty());
    EXPECT_TRUE(gitter()->isVisible());
    EXPECT_NE(ansicht->findChild<QWidget*>("zugbuch-neuer-cue"), nullptr);

    p().scenes.clear();
    state->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_EQ(ansicht->findChild<QWidget*>("zugbuch-neuer-cue"), nullptr);

    p().zuege.clear();
    state->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_FALSE(gitter()->isVisible());
    auto* titel = ansicht->findChild<QLabel*>("leer-titel");
    ASSERT_NE(titel, nullptr);
    EXPECT_TRUE(titel->isVisible());
    EXPECT_EQ(titel->text(), u"Noch keine Züge");
}

// Many columns: the grid scrolls sideways with the bar column in place, and a click on
// a scrolled-in cell still reaches its own bar and cue.
TEST_F(ZugbuchAnsichtTest, SeitwaertsGescrollteZelle) {
    Scene& s = p().scenes[0];
    for (int i = 4; i <= 40; ++i) {
        Cue c;
        c.gewerk = "technik";
        c.num = QString::number(i);
        s.cues.append(c);
    }
    state->notifyListeners();
    zeigen();
    ASSERT_EQ(gitter()->spalten().size(), 40);
    const QString letzte = "zugbuch-feld-" + zug(1).id + "-" + s.cues.last().id;
    const QRect r = gitter()->zelleZeigen(letzte);
    EXPECT_GT(gitter()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(gitter()->schluesselBei(QPoint(20, r.center().y())), QString());  // the bar cell
    QDialog* d = antippen(letzte);
    eingeben(d, "2");
    ASSERT_TRUE(warteBis([] { return offenerDialog() == nullptr; }));
    ASSERT_EQ(zug(1).staende.size(), 1);
    EXPECT_EQ(zug(1).staende[0].cue, s.cues.last().id);
}

}  // namespace
