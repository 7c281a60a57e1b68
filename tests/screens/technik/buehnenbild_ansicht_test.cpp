// The scenery list against a real state: heads per bar and place in the model's order,
// the load and its state in the bar's head following what is typed, a place made a bar.

#include "../proben_medien/unter_x.h"
#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/technik/buehnenbild_ansicht.h"
#include "screens/technik/technik_fenster.h"
#include "l10n/app_localizations.h"
#include "views/gewerk/zelle.h"
#include "views/listen/sicht_liste.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class BuehnenbildAnsichtTest : public kulisso::test::TechnikFensterTest<_TechnikView> {
protected:
    void SetUp() override {
        TechnikFensterTest::SetUp();
        Production* p = state->currentProduction();
        Zug z1;
        z1.name = "Zug 1";
        z1.traglast = 100;
        Zug leer;
        leer.name = "Zug 2";
        Zug gasse;
        gasse.name = "Gasse 1";
        gasse.gasse = true;
        p->zuege = {z1, leer, gasse};
        auto teil = [](const char* ort, const char* was, const char* last = "") {
            RigItem r;
            r.bar = QString::fromUtf8(ort);
            r.content = QString::fromUtf8(was);
            r.load = QString::fromUtf8(last);
            return r;
        };
        p->rigPlan = {teil(" Seitenbühne links", "Baum"), teil("ZUG 1", "Prospekt", "2 x 25 kg"), teil("", "Kiste"),
                      teil("seitenbühne LINKS", "Bank"), teil("Gasse 1", "Leiter"), teil("zug 1", "Soffitte", "40 kg")};
        state->notifyListeners();
        zeigen();
    }
    QStringList schluessel() const {
        QStringList s;
        for (const SichtListe::Eintrag& e : ansicht->liste()->eintraege()) s << e.schluessel;
        return s;
    }
    QWidget* kopf(const QString& s) const { return ansicht->liste()->zeile(_TechnikView::kKopf, s); }
    QString lastText(const Zug& z) const {
        auto* l = kopf("bb-gruppe-zug-" + z.id)->findChild<QLabel*>("bb-last");
        return l->isVisibleTo(kopf("bb-gruppe-zug-" + z.id)) ? l->text() : QString();
    }

};

TEST_F(BuehnenbildAnsichtTest, GruppenInDerReihenfolgeDesModells) {
    const QList<RigItem>& r = p().rigPlan;
    const QStringList erwartet{"bb-gruppe-zug-" + p().zuege[0].id, r[1].id, r[5].id,
                               "bb-gruppe-zug-" + p().zuege[1].id,  // a bar without pieces keeps its head
                               "bb-gruppe-ort-Seitenbühne links", r[0].id, r[3].id,
                               "bb-gruppe-ort-Gasse 1", r[4].id,  // a wing is a place: its pieces stand
                               "bb-gruppe-ort-", r[2].id};
    EXPECT_EQ(schluessel(), erwartet);
    auto alsZug = [&](const QString& s) { return kopf(s)->findChild<QPushButton*>("bb-als-zug"); };
    EXPECT_TRUE(alsZug("bb-gruppe-ort-Seitenbühne links")->isVisibleTo(kopf("bb-gruppe-ort-Seitenbühne links")));
    EXPECT_FALSE(alsZug("bb-gruppe-ort-Gasse 1")->isVisibleTo(kopf("bb-gruppe-ort-Gasse 1")));
    EXPECT_FALSE(alsZug("bb-gruppe-ort-")->isVisibleTo(kopf("bb-gruppe-ort-")));

    // Made a bar, the side stage's pieces hang from it.
    QTest::mouseClick(alsZug("bb-gruppe-ort-Seitenbühne links"), Qt::LeftButton);
    ASSERT_EQ(p().zuege.size(), 4);
    EXPECT_EQ(p().zuege[3].name, u"Seitenbühne links");
    EXPECT_TRUE(schluessel().contains("bb-gruppe-zug-" + p().zuege[3].id));
    EXPECT_FALSE(schluessel().contains("bb-gruppe-ort-Seitenbühne links"));
}

// The head's load follows the load cells as one types; the limit cell reads tonnes and
// is stored when its edit ends ("1,5" on the way to "1,5 t" is no limit).
TEST_F(BuehnenbildAnsichtTest, LastUndTraglastImKopf) {
    const Zug& z = p().zuege[0];
    EXPECT_EQ(lastText(z), u"90 von 100 kg · knapp");
    EXPECT_EQ(lastText(p().zuege[1]), u"");  // no limit, no load: no text

    auto* last = ansicht->liste()->zeile(_TechnikView::kTeil, p().rigPlan[5].id)->findChild<_Cell*>("bb-lastfeld-" + p().rigPlan[5].id);
    ASSERT_NE(last, nullptr);
    QLineEdit* feld = last->zeile();
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "51");
    EXPECT_EQ(p().rigPlan[5].load, u"51");
    EXPECT_EQ(lastText(z), u"101 von 100 kg · zu schwer");

    auto* traglast = kopf("bb-gruppe-zug-" + z.id)->findChild<_Cell*>("bb-traglast-" + z.id);
    ASSERT_NE(traglast, nullptr);
    tasten(traglast, "1,5 t");
    EXPECT_EQ(p().zuege[0].traglast, 100.0);
    QTest::keyClick(traglast->zeile(), Qt::Key_Return);
    EXPECT_EQ(p().zuege[0].traglast, 1500.0);
    EXPECT_EQ(lastText(p().zuege[0]), u"101 von 1500 kg");
    eintragen(traglast, "");
    EXPECT_EQ(p().zuege[0].traglast, std::nullopt);
    EXPECT_EQ(lastText(p().zuege[0]), u"101 kg");

    // A limit given as a range counts its lower figure; leaving the cell ends its edit.
    tasten(traglast, "1-1,5 t");
    EXPECT_EQ(p().zuege[0].traglast, std::nullopt);
    feld->setFocus();
    EXPECT_EQ(p().zuege[0].traglast, 1000.0);
    // Every figure of a load counts: "2 x 25 kg, 1 t" is 1050, with the other piece over the limit.
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "2 x 25 kg, 1 t");
    EXPECT_EQ(lastText(z), u"1100 von 1000 kg · zu schwer");
    // A load it cannot read: never shown as within the limit.
    feld->selectAll();
    QTest::keyClicks(feld, "schwer");
    EXPECT_EQ(lastText(z), u"50 von 1000 kg · Last unbekannt");
    state->setAppLocale("en");
    QCoreApplication::processEvents();
    EXPECT_EQ(lastText(p().zuege[0]), u"50 of 1000 kg · load unknown");
}

// A grouped figure reads as the language it is typed in writes numbers, in the limit cell
// and the load cell alike, and the load cell says what it read: a limit "1.500" once read
// as 1.5 kg ("too heavy") while the load "1.200 kg" beside it read as 1200. A load with an
// exponent never reads lighter than it is.
TEST_F(BuehnenbildAnsichtTest, GruppierteZahlenUndExponentInDenZellen) {
    const QString teilId = p().rigPlan[5].id;
    const QString zugId = p().zuege[0].id;
    auto zelle = [&](const QString& art) -> _Cell* {
        QWidget* zeile = art == u"traglast" ? kopf("bb-gruppe-zug-" + zugId)
                                             : ansicht->liste()->zeile(_TechnikView::kTeil, teilId);
        return zeile->findChild<_Cell*>(art == u"traglast" ? "bb-traglast-" + zugId : "bb-lastfeld-" + teilId);
    };
    auto gelesen = [&]() {
        QWidget* zeile = ansicht->liste()->zeile(_TechnikView::kTeil, teilId);
        auto* l = zeile->findChild<QLabel*>("bb-last-gelesen-" + teilId);
        return l && l->isVisibleTo(zeile) ? l->text() : QString();
    };
    struct Fall {
        const char* sprache;
        const char* traglast;
        const char* last;
        double grenze;
        const char* kopfText;
        const char* gelesenText;
    };
    // The other piece on the bar weighs 50 kg.
    const Fall faelle[] = {
        {"de", "1.500", "1.200 kg", 1500, "1250 von 1500 kg", "= 1200 kg"},
        {"de", "1.000", "1e3 kg", 1000, "1050 von 1000 kg · zu schwer", "= 1000 kg"},
        {"de", "1.000", "1,2e3 kg", 1000, "1250 von 1000 kg · zu schwer", "= 1200 kg"},
        {"de", "1.000", "10^3 kg", 1000, "50 von 1000 kg · Last unbekannt", "= ?"},
        {"en", "1,500", "1,200 kg", 1500, "1250 of 1500 kg", "= 1200 kg"},
        {"en", "1,000", "1.200 kg", 1000, "51.2 of 1000 kg", "= 1.2 kg"},
        {"en", "1,000", "2 x 1e3 kg", 1000, "2050 of 1000 kg · too heavy", "= 2000 kg"},
    };
    for (const Fall& f : faelle) {
        state->setAppLocale(f.sprache);
        QCoreApplication::processEvents();
        eintragen(zelle("traglast"), f.traglast);
        EXPECT_EQ(p().zuege[0].traglast, f.grenze) << f.sprache << " " << f.traglast;
        tasten(zelle("last"), f.last);
        EXPECT_EQ(p().rigPlan[5].load, QString::fromUtf8(f.last));
        EXPECT_EQ(lastText(p().zuege[0]), QString::fromUtf8(f.kopfText)) << f.sprache << " " << f.last;
        EXPECT_EQ(gelesen(), QString::fromUtf8(f.gelesenText)) << f.sprache << " " << f.last;
    }
    // A blank load says nothing beside it.
    tasten(zelle("last"), "");
    EXPECT_EQ(gelesen(), u"");
}

// A load keeps the language it was typed in: after a restart in the other language the
// bar weighs the same ("1.200 kg" typed in German once read 1.2 kg, "gut", in English).
// The same text kept without its language (a file written before it was kept) cannot be
// read, nor can figures in another notation: the bar says its load is unknown, never
// lighter.
TEST_F(BuehnenbildAnsichtTest, LastWieGeschriebenNachNeustartUndInAltenDateien) {
    const QString teilId = p().rigPlan[5].id;
    const QString zugId = p().zuege[0].id;
    auto lastZelle = [&] {
        return ansicht->liste()->zeile(_TechnikView::kTeil, teilId)->findChild<_Cell*>("bb-lastfeld-" + teilId);
    };
    auto gelesen = [&] {
        QWidget* zeile = ansicht->liste()->zeile(_TechnikView::kTeil, teilId);
        auto* l = zeile->findChild<QLabel*>("bb-last-gelesen-" + teilId);
        return l && l->isVisibleTo(zeile) ? l->text() : QString();
    };
    state->setAppLocale("de");
    QCoreApplication::processEvents();
    eintragen(kopf("bb-gruppe-zug-" + zugId)->findChild<_Cell*>("bb-traglast-" + zugId), "1.000");
    ASSERT_EQ(p().zuege[0].traglast, 1000.0);
    tasten(lastZelle(), "1.200 kg");
    EXPECT_EQ(lastText(p().zuege[0]), u"1250 von 1000 kg · zu schwer");  // with the other piece's 50 kg
    EXPECT_EQ(gelesen(), u"= 1200 kg");

    // Written as the quit writes it, then opened in English.
    state->setAppLocale("en");
    state->_persistNow();
    fenster.reset();
    state.reset();
    state = starte();
    zeigen();
    ASSERT_EQ(p().rigPlan.size(), 6);
    ASSERT_EQ(p().rigPlan[5].load, u"1.200 kg");
    EXPECT_EQ(p().rigPlan[5].lastSprache, u"de");
    EXPECT_EQ(AppLocalizations::of(ansicht).localeName(), u"en");
    EXPECT_EQ(lastText(p().zuege[0]), u"1250 of 1000 kg · too heavy");
    EXPECT_EQ(gelesen(), u"= 1200 kg");

    // The same text as an older file holds it, without its language.
    p().rigPlan[5].lastSprache.clear();
    state->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastText(p().zuege[0]), u"50 of 1000 kg · load unknown");
    EXPECT_EQ(gelesen(), u"= ?");

    // Typed: figures in another notation are never read as lighter ones.
    for (const char* text : {"1_000 kg", "0x3E8 kg"}) {
        tasten(lastZelle(), QString::fromLatin1(text));
        EXPECT_EQ(p().rigPlan[5].lastSprache, u"en");
        EXPECT_EQ(lastText(p().zuege[0]), u"50 of 1000 kg · load unknown") << text;
        EXPECT_EQ(gelesen(), u"= ?") << text;
    }
}

TEST_F(BuehnenbildAnsichtTest, TeilHinzufuegenUndLeererZustand) {
    const qsizetype vorher = p().rigPlan.size();
    QTest::mouseClick(ansicht->findChild<QWidget*>("bb-teil-hinzufuegen"), Qt::LeftButton);
    ASSERT_EQ(p().rigPlan.size(), vorher + 1);
    EXPECT_EQ(p().rigPlan.last().bar, u"");
    EXPECT_EQ(schluessel().last(), p().rigPlan.last().id);

    p().rigPlan.clear();
    p().zuege.clear();
    state->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ansicht->liste()->isVisible());
    auto* titel = ansicht->findChild<QLabel*>("leer-titel");
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->text(), u"Noch nichts im Bühnenbild");
}

// A piece dragged by its handle moves only within its group: dropped on its own head it
// becomes the group's first, dropped in a later group the last of its own.
TEST_F(BuehnenbildAnsichtTest, ZiehenBleibtInDerGruppe) {
    auto ziehen = [&](const QString& id, const QString& zielSchluessel, int art) {
        QWidget* zeile = ansicht->liste()->zeile(_TechnikView::kTeil, id);
        ASSERT_NE(zeile, nullptr);
        QWidget* griff = zeile->findChild<QWidget*>("bb-griff-" + id);
        ASSERT_NE(griff, nullptr);
        QWidget* ziel = ansicht->liste()->zeile(art, zielSchluessel);
        ASSERT_NE(ziel, nullptr);
        const QPoint global = ziel->mapToGlobal(ziel->rect().center());
        QTest::mousePress(griff, Qt::LeftButton, {}, griff->rect().center());
        QTest::mouseRelease(griff, Qt::LeftButton, {}, griff->mapFromGlobal(global));
        QCoreApplication::processEvents();
    };
    const QString prospekt = p().rigPlan[1].id, soffitte = p().rigPlan[5].id, baum = p().rigPlan[0].id;
    const QString zug1 = "bb-gruppe-zug-" + p().zuege[0].id;
    ziehen(soffitte, zug1, _TechnikView::kKopf);
    ASSERT_TRUE(warteBis([&] { return schluessel().mid(0, 3) == QStringList{zug1, soffitte, prospekt}; }))
        << schluessel().join(",").toStdString();
    ziehen(soffitte, baum, _TechnikView::kTeil);
    ASSERT_TRUE(warteBis([&] { return schluessel().mid(0, 3) == QStringList{zug1, prospekt, soffitte}; }))
        << schluessel().join(",").toStdString();
    for (const RigItem& r : p().rigPlan)
        if (r.id == soffitte) EXPECT_EQ(r.bar, u"zug 1");  // still on its bar
}

// The same with a real pointer under X: a scenery row dragged by its handle with
// xdotool onto its own group's head becomes the first of its group, and stays in it.
TEST_F(BuehnenbildAnsichtTest, ZiehenMitDerMausUnterX) {
    if (!test::imKind()) {
        test::imKindAusfuehren();
        return;
    }
    const QString prospekt = p().rigPlan[1].id, soffitte = p().rigPlan[5].id;
    const QString zug1 = "bb-gruppe-zug-" + p().zuege[0].id;
    fenster->activateWindow();
    QWidget* zeile = ansicht->liste()->zeile(_TechnikView::kTeil, soffitte);
    ASSERT_NE(zeile, nullptr);
    QWidget* griff = zeile->findChild<QWidget*>("bb-griff-" + soffitte);
    ASSERT_NE(griff, nullptr);
    const QPoint von = griff->mapToGlobal(griff->rect().center());
    const QPoint nach = kopf(zug1)->mapToGlobal(kopf(zug1)->rect().center());
    auto punkt = [](const QPoint& q) { return QStringList{QString::number(q.x()), QString::number(q.y())}; };
    QProcess maus;
    maus.start("xdotool", QStringList{"mousemove"} + punkt(von) + QStringList{"sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                                                                           "mousemove"} +
                              punkt(von + QPoint(0, -8)) + QStringList{"sleep", "0.2", "mousemove"} + punkt(nach) +
                              QStringList{"sleep", "0.2", "mouseup", "1"});
    ASSERT_TRUE(maus.waitForStarted(10000)) << "xdotool is missing (scripts/deps --test)";
    ASSERT_TRUE(warteBis([&] {
        QCoreApplication::processEvents();
        return maus.state() == QProcess::NotRunning;
    }));
    EXPECT_EQ(maus.exitCode(), 0) << maus.readAllStandardError().toStdString();
    ASSERT_TRUE(warteBis([&] { return schluessel().mid(0, 3) == QStringList{zug1, soffitte, prospekt}; }))
        << schluessel().join(",").toStdString();
    for (const RigItem& r : p().rigPlan)
        if (r.id == soffitte) EXPECT_EQ(r.bar, u"zug 1");
}

// Each heading stands over its column (the load's holds its field and what it was read
// as), at either width of the place column: the header
// and the rows take their columns from one description (the heading row once had no slot
// for the handle, and "ORT / ZUG" stood over "TEIL").
TEST_F(BuehnenbildAnsichtTest, UeberschriftenStehenUeberIhrenSpalten) {
    const QString id = p().rigPlan[1].id;
    for (const int breite : {1200, 800}) {
        SCOPED_TRACE(breite);
        fenster->resize(breite, 700);
        ASSERT_TRUE(warteBis([&] { return ansicht->width() == breite; }));
        QCoreApplication::processEvents();
        QWidget* kopfzeile = ansicht->findChild<QWidget*>("bb-spaltenkopf");
        ASSERT_NE(kopfzeile, nullptr);
        const QList<QLabel*> titel = kopfzeile->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(titel.size(), 7);
        QWidget* zeile = ansicht->liste()->zeile(_TechnikView::kTeil, id);
        ASSERT_NE(zeile, nullptr);
        const QList<std::pair<int, QString>> spalten{{0, "bb-ort-"}, {1, "bb-inhalt-"}, {3, "bb-abhaengung-"},
                                                     {4, "bb-hoehe-"}, {5, "bb-lastspalte-"}, {6, "bb-notiz-"}};
        for (const auto& [i, name] : spalten) {
            SCOPED_TRACE(name.toStdString());
            QWidget* zelle = zeile->findChild<QWidget*>(name + id);
            ASSERT_NE(zelle, nullptr);
            EXPECT_EQ(titel[i]->mapTo(ansicht, QPoint()).x(), zelle->mapTo(ansicht, QPoint()).x());
            EXPECT_EQ(titel[i]->width(), zelle->width());
        }
        // The load's field begins its column; what it was read as follows beside it.
        EXPECT_EQ(titel[5]->mapTo(ansicht, QPoint()).x(), zeile->findChild<QWidget*>("bb-lastfeld-" + id)->mapTo(ansicht, QPoint()).x());
    }
}

}  // namespace
