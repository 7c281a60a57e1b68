// A click into a field of a list row takes the cursor and the keys after it, in every
// department list built of shared rows, whatever the commit of the field before rebuilt.
// The list stands inside the window's focus keeper, as in the program: the keeper lets a
// field go when the user clicks beside it, and must not take a field that this very
// press gave the focus.

#include "gemeinsam/warten.h"
#include "screens/gewerk/ansicht_fenster.h"
#include "screens/requisite/requisiten.h"
#include "screens/requisite/umzugsliste.h"
#include "screens/licht/licht_scheinwerfer.h"
#include "screens/licht/licht_verfolger.h"
#include "screens/technik/buehnenbild_ansicht.h"
#include "views/programm/fokus_im_programm.h"
#include "views/gewerk/zelle.h"

#include <QApplication>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

struct Feld {
    // The cell's object name, read from the production (a row may be new).
    std::function<QString(const Production&)> name;
    QString text;
    // What the production holds for the field.
    std::function<QString(const Production&)> wert;
};

struct ListenFall {
    const char* liste;
    std::function<void(Production&)> fuellen;
    std::function<QWidget*(AppState&)> ansicht;
    QString vorherKnopf;  // pressed first (a row added), or none
    Feld erstes, zweites;
};

QString nameMit(const char* vorne, const QString& id) { return QString::fromLatin1(vorne) + id; }

const QList<ListenFall>& listenFaelle() {
    static const QList<ListenFall> faelle{
        {"Requisitenliste nach „Requisite hinzufügen“",
         [](Production&) {},
         [](AppState& s) -> QWidget* { return new _RequisitenView(s); },
         "req-neu",
         {[](const Production& p) { return nameMit("req-name-", p.propPlan.value(0).id); }, "Telefon",
          [](const Production& p) { return p.propPlan.value(0).name; }},
         {[](const Production& p) { return nameMit("req-bereitstellung-", p.propPlan.value(0).id); }, "Tisch links",
          [](const Production& p) { return p.propPlan.value(0).bereitstellung; }}},
        {"Umzugsliste",
         [](Production& p) {
             Umzug u;
             u.id = "u1";
             u.vorSzene = p.scenes.value(0).id;
             p.umzuege = {u};
         },
         [](AppState& s) -> QWidget* { return new _UmzugslisteView(s); },
         {},
         {[](const Production&) { return QStringLiteral("umzug-von-u1"); }, "Kleid",
          [](const Production& p) { return p.umzuege.value(0).von; }},
         {[](const Production&) { return QStringLiteral("umzug-nach-u1"); }, "Nachthemd",
          [](const Production& p) { return p.umzuege.value(0).kostuem; }}},
        {"Erste Kostüme",
         [](Production& p) {
             Role r;
             r.id = "ra";
             r.name = "Anna";
             r.buehne.insert(p.scenes.value(0).id, true);
             p.roles = {r};
             p.umzuege.clear();
         },
         [](AppState& s) -> QWidget* { return new _UmzugslisteView(s); },
         {},
         {[](const Production&) { return QStringLiteral("erstes-kostuem-ra"); }, "Weisses Kleid",
          [](const Production& p) { return p.umzuege.value(0).kostuem; }},
         {[](const Production&) { return QStringLiteral("erstes-ort-ra"); }, "Gasse 2",
          [](const Production& p) { return p.umzuege.value(0).ort; }}},
        // The place commits when it is left and moves the piece to the head of its bar.
        {"Bühnenbild",
         [](Production& p) {
             Zug z;
             z.name = "Zug 3";
             p.zuege = {z};
             RigItem r;
             r.id = "r1";
             p.rigPlan = {r};
         },
         [](AppState& s) -> QWidget* { return new _TechnikView(s); },
         {},
         {[](const Production&) { return QStringLiteral("bb-ort-r1"); }, "Zug 3",
          [](const Production& p) { return p.rigPlan.value(0).bar; }},
         {[](const Production&) { return QStringLiteral("bb-inhalt-r1"); }, "Prospekt",
          [](const Production& p) { return p.rigPlan.value(0).content; }}},
        // The bar's load limit in the head of its group, then the load of a piece on it.
        {"Bühnenbild, Traglast und Last",
         [](Production& p) {
             Zug z;
             z.id = "z3";
             z.name = "Zug 3";
             p.zuege = {z};
             RigItem r;
             r.id = "r1";
             r.bar = "Zug 3";
             p.rigPlan = {r};
         },
         [](AppState& s) -> QWidget* { return new _TechnikView(s); },
         {},
         {[](const Production&) { return QStringLiteral("bb-traglast-z3"); }, "250",
          [](const Production& p) {
              const auto t = p.zuege.value(0).traglast;
              return t ? QString::number(*t) : QString();
          }},
         {[](const Production&) { return QStringLiteral("bb-lastfeld-r1"); }, "40 kg",
          [](const Production& p) { return p.rigPlan.value(0).load; }}},
        {"Scheinwerfer",
         [](Production& p) {
             Fixture f;
             f.id = "f1";
             p.fixtures = {f};
         },
         [](AppState& s) -> QWidget* { return new _ScheinwerferView(s); },
         {},
         {[](const Production&) { return QStringLiteral("fixture-name-f1"); }, "Profil",
          [](const Production& p) { return p.fixtures.value(0).name; }},
         {[](const Production&) { return QStringLiteral("fixture-ort-f1"); }, "Galerie",
          [](const Production& p) { return p.fixtures.value(0).position; }}},
        // A card list with a multi-line field.
        {"Verfolger",
         [](Production& p) {
             VerfolgerEinsatz v;
             v.id = "v1";
             v.verfolger.clear();
             p.verfolgerplan = {v};
         },
         [](AppState& s) -> QWidget* { return new _VerfolgerView(s); },
         {},
         {[](const Production&) { return QStringLiteral("verfolger-spot-v1"); }, "V2",
          [](const Production& p) { return p.verfolgerplan.value(0).verfolger; }},
         {[](const Production&) { return QStringLiteral("verfolger-wo-v1"); }, "Gasse 2 links",
          [](const Production& p) { return p.verfolgerplan.value(0).wo; }}},
    };
    return faelle;
}

class ZeilenKlickTest : public GewerkFensterTest {
protected:
    // A press into the cell as the pointer makes it, then the keys to whatever holds the
    // focus then, one by one.
    void hineinTippen(const Feld& f) {
        _Cell* zelle = nullptr;
        ASSERT_TRUE(warteBis([&] {
            zelle = fenster->findChild<_Cell*>(f.name(p()));
            return zelle && zelle->isVisible();
        })) << f.name(p()).toStdString();
        // The press reaches what lies under the pointer there, as the window hands it on.
        const QPoint punkt = zelle->mapTo(fenster.get(), zelle->rect().center());
        QWidget* ziel = fenster->childAt(punkt);
        ASSERT_NE(ziel, nullptr);
        QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(fenster.get(), punkt));
        QCoreApplication::processEvents();
        for (const QChar c : f.text) {
            QTest::keyClicks(nullptr, QString(c));
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(ZeilenKlickTest, EinKlickInsFeldNimmtDieTastenAuch) {
    for (const ListenFall& fall : listenFaelle()) {
        SCOPED_TRACE(fall.liste);
        p().scenes.resize(std::max<qsizetype>(p().scenes.size(), 2));
        fall.fuellen(p());
        state->notifyListeners();
        zeigen(new FokusImProgramm(fall.ansicht(*state)));
        QApplication::setActiveWindow(fenster.get());
        ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == fenster.get(); }));
        if (!fall.vorherKnopf.isEmpty()) {
            QWidget* knopf = fenster->findChild<QWidget*>(fall.vorherKnopf);
            ASSERT_NE(knopf, nullptr);
            QTest::mouseClick(knopf, Qt::LeftButton);
        }
        hineinTippen(fall.erstes);
        hineinTippen(fall.zweites);
        // The second field commits at the latest when it is left.
        QWidget* fokus = QApplication::focusWidget();
        if (fokus) fokus->clearFocus();
        EXPECT_EQ(fall.erstes.wert(p()), fall.erstes.text);
        EXPECT_EQ(fall.zweites.wert(p()), fall.zweites.text);
        fenster.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace kulisso::test
