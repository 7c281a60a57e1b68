// The sound page's drags with a real pointer: each test runs itself again under Xvfb and
// moves the pointer with xdotool, so the toolkit's own drag and drop (or the box's own
// mouse handling) does the work, as it does for a user.
//
// The X server's screen is 1024 × 768, so the windows stay within it: at 1280 wide the
// stage plot puts its tray into the right-hand column, past the screen's edge, where
// the pointer never reaches it.

#include "gemeinsam/eingabe.h"
#include "gemeinsam/warten.h"
#include "screens/gewerk/ansicht_fenster.h"
#include "screens/ton_video/stageplot.h"
#include "screens/ton_video/mikrofon_liste.h"
#include "screens/proben_medien/unter_x.h"
#include "views/ansicht_hilfe.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

class ZiehenUnterX : public GewerkFensterTest {
protected:
    // Lets replaced plans and boxes go and the layouts settle.
    static void ruhe() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The shown box of a place on the newest stage.
    QWidget* kasten(_StageplotView* plot, const QString& name) {
        QWidget* k = nullptr;
        warteBis([&] {
            ruhe();
            k = plot->buehne() ? plot->buehne()->kasten(QStringLiteral("platz"), name) : nullptr;
            return k && k->isVisible();
        });
        return k;
    }
    QWidget* chip(const QString& id) {
        QWidget* c = nullptr;
        warteBis([&] {
            ruhe();
            return (c = fenster->findChild<QWidget*>("ablage-" + id)) && c->isVisible();
        });
        return c;
    }
    const TonEingang& eingang(const QString& id) {
        for (const TonEingang& e : p().inputliste)
            if (e.id == id) return e;
        static const TonEingang keiner;
        return keiner;
    }
    const StageplotPlatz* platz(const QString& name) {
        for (const StageplotPlatz& s : p().stageplot)
            if (s.name == name) return &s;
        return nullptr;
    }
    // The name dialog of a new place once it shows.
    static QDialog* namensDialog() {
        QDialog* d = nullptr;
        warteBis([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == u"platz-dialog" && w->isVisible()) d = qobject_cast<QDialog*>(w);
            return d != nullptr;
        });
        return d;
    }
    static void nameGeben(const QString& name) {
        QDialog* d = namensDialog();
        ASSERT_NE(d, nullptr);
        auto* feld = d->findChild<QLineEdit*>("platz-name");
        tippen(feld, name);
        QTest::keyClick(feld, Qt::Key_Return);
    }
};

// Tray chips onto a place and onto the free stage, a box past the stage's right edge,
// and an input circle out of one place box onto another. Its own box refuses the circle,
// so the drop reaches the stage and asks for a new place's name.
TEST_F(ZiehenUnterX, StageplotChipsKaestenUndKreise) {
    if (!imKind()) return imKindAusfuehren();
    p().inputliste = {TonEingang{.id = "a", .kanal = "1", .quelle = "Kick"}, TonEingang{.id = "b", .kanal = "2", .quelle = "Bass"}};
    p().stageplot = {StageplotPlatz{.name = "Drums", .x = 0.5, .y = 0.4}};
    state->notifyListeners();
    auto* plot = zeigen(new _StageplotView(*state, {}), 1000, 720);
    ASSERT_TRUE(aktivieren(fenster.get()));

    // A chip onto the place box: the input joins the place.
    QWidget* drums = kasten(plot, "Drums");
    ASSERT_TRUE(chip("a") && drums);
    mitDerMausZiehen(chip("a"), drums->mapToGlobal(drums->rect().center()));
    ASSERT_TRUE(warteBis([&] { return eingang("a").platz == u"Drums"; })) << eingang("a").platz.toStdString();

    // A chip onto the free stage: the name dialog, then a new place where it was let go.
    // (Each change builds the stage anew: its widgets are looked up again after one.)
    ASSERT_TRUE(chip("b") && kasten(plot, "Drums"));
    const PlotMass mass = plot->buehne()->mass();
    const QPoint frei(int(mass.breite * 0.2), int(mass.hoehe * 0.7));
    ASSERT_TRUE(plot->buehne()->visibleRegion().contains(frei)) << "the free spot lies off the window";
    mitDerMausZiehen(chip("b"), plot->buehne()->mapToGlobal(frei));
    nameGeben("Bass");
    ASSERT_TRUE(warteBis([&] { return eingang("b").platz == u"Bass"; }));
    ASSERT_NE(platz("Bass"), nullptr);
    // The helper lets go 2 px right of the target point.
    EXPECT_NEAR(platz("Bass")->x, (frei.x() + 2) / mass.breite, 1.5 / mass.breite);
    EXPECT_NEAR(platz("Bass")->y, frei.y() / mass.hoehe, 1.5 / mass.hoehe);

    // Drums dragged by its title far past the stage's right edge: saved at x 1, drawn 4 inside.
    drums = kasten(plot, "Drums");
    ASSERT_NE(drums, nullptr);
    const QPoint titel = drums->mapToGlobal(QPoint(drums->width() / 2, 14));
    const int rechts = plot->buehne()->mapToGlobal(QPoint(plot->buehne()->width(), 0)).x();
    const int weit = std::min(1020, titel.x() + int(mass.breite));
    ASSERT_GT(weit - titel.x(), rechts - titel.x()) << "the pointer cannot pass the stage's edge on this screen";
    mitDerMausZiehen(titel, QPoint(weit, titel.y()));
    ASSERT_TRUE(warteBis([&] { return platz("Drums") && platz("Drums")->x == 1.0; })) << platz("Drums")->x;
    EXPECT_NEAR(platz("Drums")->y, 0.4, 0.02);
    drums = kasten(plot, "Drums");
    ASSERT_NE(drums, nullptr);
    EXPECT_EQ(drums->geometry().right() + 1, plot->buehne()->width() - 4);

    // The circle of input a (the first in Drums) onto its own box: the name dialog of a
    // drop on the free stage; cancelled, nothing changes.
    const auto kreis = [&](QWidget* k) { return k->mapToGlobal(QPoint(8 + 11, 30 + 11)); };
    mitDerMausZiehen(kreis(drums), drums->mapToGlobal(QPoint(drums->width() - 20, 12)));
    QPointer<QDialog> abbrechen = namensDialog();
    ASSERT_NE(abbrechen, nullptr);
    QTest::keyClick(abbrechen->findChild<QLineEdit*>("platz-name"), Qt::Key_Escape);
    ASSERT_TRUE(warteBis([&] { return !abbrechen || !abbrechen->isVisible(); }));
    EXPECT_EQ(eingang("a").platz, u"Drums");
    EXPECT_EQ(p().stageplot.size(), 2);
    // Out of Drums onto Bass: a joins Bass.
    drums = kasten(plot, "Drums");
    QWidget* bass = kasten(plot, "Bass");
    ASSERT_TRUE(drums && bass);
    mitDerMausZiehen(kreis(drums), bass->mapToGlobal(QPoint(bass->width() / 2, 14)));
    ASSERT_TRUE(warteBis([&] { return eingang("a").platz == u"Bass"; })) << eingang("a").platz.toStdString();
    EXPECT_EQ(eingang("b").platz, u"Bass");
}

// A mic row dragged by its handle from last to first.
TEST_F(ZiehenUnterX, MikrofonZeileVonUntenNachOben) {
    if (!imKind()) return imKindAusfuehren();
    for (const char* n : {"1", "2", "3", "4"}) p().micPlan.append(MicChannel{.number = n});
    state->notifyListeners();
    auto* liste = zeigen(new _MikrofonView(*state), 1000, 720);
    ASSERT_TRUE(aktivieren(fenster.get()));
    const QString erste = p().micPlan[0].id, letzte = p().micPlan[3].id;
    QWidget* griff = nullptr;
    QWidget* oben = nullptr;
    ASSERT_TRUE(warteBis([&] {
        ruhe();
        oben = liste->zeile(erste);
        griff = liste->zeile(letzte) ? liste->zeile(letzte)->findChild<QWidget*>("mikro-griff") : nullptr;
        return oben && griff && oben->isVisible() && griff->isVisible();
    }));
    mitDerMausZiehen(griff, oben->mapToGlobal(QPoint(60, 4)));
    ASSERT_TRUE(warteBis([&] { return p().micPlan[0].id == letzte; }));
    EXPECT_EQ(p().micPlan[1].id, erste);
    EXPECT_EQ(p().micPlan.size(), 4);
}

}  // namespace
}  // namespace kulisso::test
