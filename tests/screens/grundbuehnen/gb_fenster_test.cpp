// The ground-plans tab in an offscreen window: the library (new plan, cards, grid
// columns, rename), the editor driven by real mouse, wheel, gesture, touch and key
// events, the picture and PDF imports with files made here, the mini stage of a cue
// card and the tour's request to open and close the editor.

#include "utils/dateien/bild_lesen.h"
#include "views/dialoge/hinweise.h"
#include "gb_hilfe.h"
#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/test_pdf.h"
#include "gemeinsam/warten.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "screens/grundbuehnen/gb_editor.h"
#include "screens/grundbuehnen/grundbuehnen_screen.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/speichern.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/zeichnen/gehalten.h"
#include "views/mini_stage/mini_stage.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso {
namespace {

namespace GbOpsF = AppStateGrundbuehneOps;

class GbFenster : public test::GbPlanTest {
protected:
    void SetUp() override {
        test::GbPlanTest::SetUp();
        s->currentProduction()->grundbuehnen.clear();
        s->flushPendingSave();
        fenster = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        screen = new GrundbuehnenScreen(*s, fenster.get());
        l->addWidget(screen);
        fenster->resize(1280, 800);
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    }
    void TearDown() override {
        GBEditor::setPdfSeiteWahl({});
        dateiDialogeZuruecksetzen();
        fenster.reset();
        test::GbPlanTest::TearDown();
    }
    GBEditor* oeffnen() {
        if (s->currentProduction()->grundbuehnen.isEmpty()) GbOpsF::addGrundbuhne(*s);
        screen->oeffnen(plan().id);
        EXPECT_TRUE(test::warteBis([&] { return screen->editor() && screen->editor()->isVisible(); }));
        GBEditor* e = screen->editor();
        EXPECT_TRUE(test::warteBis([e] { return e->canvas()->box().has_value() && e->canvas()->malZaehler() > 0; }));
        return e;
    }
    // The canvas position of a plan point at zoom 1 without pan.
    QPoint an(GBEditor* e, QPointF q) {
        const QRectF b = *e->canvas()->box();
        return (b.topLeft() + QPointF(q.x() / plan().baseW() * b.width(), q.y() / plan().baseH() * b.height())).toPoint();
    }
    void maus(QWidget* w, QEvent::Type t, QPoint pos, Qt::MouseButton b, Qt::MouseButtons bs,
              Qt::KeyboardModifiers m = {}) {
        QMouseEvent ev(t, pos, w->mapToGlobal(pos), b, bs, m);
        QApplication::sendEvent(w, &ev);
    }
    void ziehen(GBEditor* e, QPointF von, QPointF nach, Qt::MouseButton b = Qt::LeftButton) {
        QWidget* c = e->canvas();
        maus(c, QEvent::MouseButtonPress, an(e, von), b, b);
        for (int i = 1; i <= 4; ++i) maus(c, QEvent::MouseMove, an(e, von + (nach - von) * i / 4.0), Qt::NoButton, b);
        maus(c, QEvent::MouseButtonRelease, an(e, nach), b, Qt::NoButton);
    }
    template <class T>
    T* offenerDialog(const QString& name) {
        T* gefunden = nullptr;
        test::warteBis([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == name)
                    if (auto* t = qobject_cast<T*>(w)) gefunden = t;
            return gefunden != nullptr;
        });
        return gefunden;
    }

    std::unique_ptr<QWidget> fenster;
    GrundbuehnenScreen* screen = nullptr;
};

// The library's PDF is proposed under a name in the screen's language.
TEST_F(GbFenster, PdfVorschlagInDerSpracheDesSchirms) {
    GbOpsF::addGrundbuhne(*s);
    QStringList vorschlaege;
    DateiDialoge d;
    d.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlaege << a.vorschlag;
        return std::nullopt;
    };
    setDateiDialoge(d);
    for (const auto& [sprache, name] : {std::pair{"de", "Grundbühnen.pdf"}, {"en", "Stage_layouts.pdf"}}) {
        SCOPED_TRACE(sprache);
        setzeAnsichtsSprache(fenster.get(), QString::fromLatin1(sprache));
        vorschlaege.clear();
        ASSERT_NE(screen->liste(), nullptr);
        screen->liste()->_exportPdf();
        ASSERT_TRUE(test::warteBis([&] { return !vorschlaege.isEmpty(); }));
        EXPECT_EQ(vorschlaege.first(), QString::fromUtf8(name));
    }
}

TEST_F(GbFenster, BibliothekNeuOeffnenZurueckUndSpalten) {
    GBList* liste = screen->liste();
    ASSERT_TRUE(test::warteBis([&] { return liste->findChild<QWidget*>(QStringLiteral("gb-liste-leer"))->isVisible(); }));
    QWidget* neu = liste->findChild<QWidget*>(QStringLiteral("gb-liste-neu"));
    QTest::mouseClick(neu, Qt::LeftButton, {}, neu->rect().center());
    ASSERT_TRUE(test::warteBis([&] { return screen->editor() && screen->editor()->isVisible(); }));
    ASSERT_EQ(s->currentProduction()->grundbuehnen.size(), 1);
    EXPECT_TRUE(plan().name.endsWith(QStringLiteral(" 1")));
    auto* zurueck = screen->editor()->findChild<QToolButton*>(QStringLiteral("gb-zurueck"));
    zurueck->click();
    ASSERT_TRUE(test::warteBis([&] { return !screen->editor() && liste->isVisible(); }));
    EXPECT_FALSE(screen->openId());
    auto* karte = liste->findChild<GBCard*>(QStringLiteral("gb-karte-") + plan().id);
    ASSERT_TRUE(karte);
    ASSERT_TRUE(test::warteBis([&] { return karte->isVisible() && karte->vorschauGemalt() == 1; }));
    // The preview is kept while the plan stays as it is.
    karte->update();
    QTest::qWait(20);
    karte->repaint();
    EXPECT_EQ(karte->vorschauGemalt(), 1);
    for (const auto& [breite, spalten] : {std::pair{400, 1}, std::pair{500, 2}, std::pair{640, 3}})
        EXPECT_EQ(GBList::spalten(breite), spalten);

    // Rename: trimmed; the card follows.
    karte->_rename();
    auto* d = offenerDialog<QDialog>(QStringLiteral("gb-umbenennen"));
    ASSERT_TRUE(d);
    auto* feld = d->findChild<QLineEdit*>(QStringLiteral("gb-umbenennen-feld"));
    feld->setText(QStringLiteral("  Akt 1  "));
    d->findChild<QPushButton*>(QStringLiteral("speichern"))->click();
    EXPECT_EQ(plan().name, QStringLiteral("Akt 1"));
    ASSERT_TRUE(test::warteBis([&] {
        return karte->findChild<QLabel*>(QStringLiteral("gb-karte-name"))->text() == QStringLiteral("Akt 1");
    }));

    // A click on the card opens its plan.
    QTest::mouseClick(karte, Qt::LeftButton, {}, QPoint(karte->width() / 2, 20));
    ASSERT_TRUE(test::warteBis([&] { return screen->editor() != nullptr; }));
    EXPECT_GT(karte->height(), 0);
    EXPECT_NEAR(double(karte->width()) / karte->height(), 1.6, 0.05);
}

TEST_F(GbFenster, ZeichnenVerschiebenUndUndoMitMausUndTasten) {
    GBEditor* e = oeffnen();
    // "r" chooses the rectangle; a drag draws it at the snapped points.
    QTest::keyClick(e, Qt::Key_R);
    EXPECT_EQ(e->zustand()._tool, GBTool::rect);
    ziehen(e, {100, 100}, {200, 160});
    ASSERT_EQ(plan().elems.size(), 1);
    const StageElem r = plan().elems[0];
    EXPECT_NEAR(*r.x, 100, 10);
    EXPECT_NEAR(*r.w, 100, 10);
    EXPECT_EQ(e->zustand()._selectedId, r.id);
    EXPECT_EQ(e->zustand()._tool, GBTool::pointer);
    // The status bar names the selection.
    EXPECT_TRUE(e->findChild<QLabel*>(QStringLiteral("gb-status-auswahl"))->text().contains(QStringLiteral("Rechteck")));

    // Moving it; one undo puts it back.
    ziehen(e, {150, 130}, {250, 230});
    EXPECT_NEAR(*plan().elems[0].x, *r.x + 100, 1);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*plan().elems[0].x, *r.x);

    // Backspace typed into the name field leaves the plan.
    e->zustand()._selectedId = r.id;
    auto* name = e->findChild<QLineEdit*>(QStringLiteral("gb-name"));
    name->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(plan().elems.size(), 1);
    // With the editor's focus, Delete removes the selection.
    e->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return e->hasFocus(); }));
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_TRUE(plan().elems.isEmpty());
    // Changed bindings move the letters.
    s->setEditorKey(QStringLiteral("circle"), QStringLiteral("o"));
    QTest::keyClick(e, Qt::Key_O);
    EXPECT_EQ(e->zustand()._tool, GBTool::circle);
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->zustand()._tool, GBTool::pointer);
}

// A move repaints the region the moved element leaves and enters, not the canvas; what
// shows is what a whole paint shows: the old place empty, the element under the ones
// after it in the plan and over the ones before it, the rest untouched.
TEST_F(GbFenster, VerschiebenMaltNurDieFlaecheUndBehaeltDieReihenfolge) {
    GbOpsF::addGrundbuhne(*s);
    const auto farbig = [](StageElem e, QRgb farbe) {
        e.fillColor = farbe;
        e.strokeColor = farbe;
        return e;
    };
    const QString unten = dazu(farbig(rechteck(100, 60, 60, 40), 0xFF0000FF));
    const QString a = dazu(farbig(rechteck(100, 200, 60, 40), 0xFFFF0000));
    dazu(farbig(rechteck(300, 200, 60, 40), 0xFF00FF00));
    dazu(farbig(rechteck(500, 320, 40, 40), 0xFFFFFF00));
    GBEditor* e = oeffnen();
    GbCanvas* c = e->canvas();
    struct Maler : QObject {
        QList<QRect> flaechen;
        bool eventFilter(QObject* o, QEvent* ev) override {
            if (ev->type() == QEvent::Paint) flaechen << static_cast<QPaintEvent*>(ev)->region().boundingRect();
            return QObject::eventFilter(o, ev);
        }
    } maler;
    c->installEventFilter(&maler);
    const auto bild = [&] {
        QCoreApplication::processEvents();
        return c->screen()->grabWindow(fenster->winId()).toImage();
    };
    const auto farbe = [&](const QImage& b, QPointF planPunkt) {
        return b.pixelColor(c->mapTo(fenster.get(), an(e, planPunkt))).rgb() & 0xFFFFFF;
    };
    // Pressed, then moved in steps: over the green one (after it in the plan), then
    // up over the blue one (before it).
    maus(c, QEvent::MouseButtonPress, an(e, {130, 212}), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(e->zustand()._dragId, a);
    // The second step farther than the region around the element reaches.
    const QList<QPointF> wege = {{150, 212}, {360, 212}};
    for (const QPointF& w : wege) {
        maus(c, QEvent::MouseMove, an(e, w), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QImage b = bild();
    EXPECT_EQ(*elem(a).x, 330);
    EXPECT_EQ(farbe(b, {115, 212}), farbe(b, {115, 312})) << "the old place shows the plan";
    EXPECT_EQ(farbe(b, {375, 212}), 0xFF0000u) << "the moved element";
    EXPECT_EQ(farbe(b, {345, 212}), 0x00FF00u) << "under the element after it";
    EXPECT_EQ(farbe(b, {520, 340}), 0xFFFF00u) << "the rest as it was";
    maler.flaechen.clear();
    for (const QPointF& w : QList<QPointF>{{360, 150}, {250, 100}, {160, 82}}) {
        maus(c, QEvent::MouseMove, an(e, w), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    b = bild();
    EXPECT_EQ(*elem(a).x, 130);
    EXPECT_EQ(*elem(a).y, 70);
    EXPECT_EQ(farbe(b, {115, 75}), 0x0000FFu) << "where only the one before it lies";
    EXPECT_EQ(farbe(b, {145, 75}), 0xFF0000u) << "over the element before it";
    EXPECT_EQ(farbe(b, {345, 212}), 0x00FF00u) << "the green one whole again";
    ASSERT_FALSE(maler.flaechen.isEmpty());
    for (const QRect& f : maler.flaechen) EXPECT_LT(f.width() * f.height(), c->width() * c->height() / 2) << "a partial repaint";
    // Let go, the canvas painted whole shows the same.
    maus(c, QEvent::MouseButtonRelease, an(e, {160, 82}), Qt::LeftButton, Qt::NoButton);
    const QImage ganz = bild();
    for (const QPointF& q : QList<QPointF>{{115, 75}, {145, 75}, {345, 212}, {375, 212}, {115, 212}, {520, 340}})
        EXPECT_EQ(farbe(ganz, q), farbe(b, q)) << q.x() << "," << q.y();
    EXPECT_EQ(elem(unten).fillColor, 0xFF0000FF);
}

TEST_F(GbFenster, KontextMenueSekundaerZugUndDoppelklickText) {
    GBEditor* e = oeffnen();
    QWidget* c = e->canvas();
    // A secondary click on empty canvas offers the four drawing entries.
    maus(c, QEvent::MouseButtonPress, an(e, {600, 60}), Qt::RightButton, Qt::RightButton);
    maus(c, QEvent::MouseButtonRelease, an(e, {600, 60}), Qt::RightButton, Qt::NoButton);
    auto* menu = e->findChild<QMenu*>(QStringLiteral("gb-kontext"));
    ASSERT_TRUE(menu);
    QStringList werte;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) werte << a->data().toString();
    EXPECT_EQ(werte, (QStringList{"rect", "circle", "line", "text"}));
    menu->close();
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    // A secondary drag of more than 4 pixels pans and opens no menu.
    QTest::qWait(10);
    const QPointF pan = e->zustand()._pan;
    const QPoint a = an(e, {600, 60});
    maus(c, QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton);
    maus(c, QEvent::MouseMove, a + QPoint(30, 0), Qt::NoButton, Qt::RightButton);
    maus(c, QEvent::MouseButtonRelease, a + QPoint(30, 0), Qt::RightButton, Qt::NoButton);
    EXPECT_GT(e->zustand()._pan.x(), pan.x());

    // Double click on a text opens it in place; the field takes the keys.
    e->zustand()._ganzZeigen();
    StageElem t;
    t.type = StageElemType::text;
    t.text = QStringLiteral("Tür");
    t.x = 300, t.y = 200, t.w = 120, t.h = 40;
    GbOpsF::addStageElem(*s, plan().id, t);
    QTest::mouseDClick(c, Qt::LeftButton, {}, an(e, {360, 220}));
    auto* feld = e->findChild<QPlainTextEdit*>(QStringLiteral("gb-inline"));
    ASSERT_TRUE(e->zustand()._inlineEditing);
    ASSERT_TRUE(test::warteBis([&] { return feld->isVisible(); }));
    ASSERT_TRUE(test::warteBis([&] { return feld->hasFocus(); }));
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("Tür"));
    {
        // The dashed frame in the editor's blue runs along the top edge: dashes and gaps.
        const QImage bild = feld->grab().toImage();
        int blau = 0;
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, 0);
            blau += std::abs(c.red() - 0x18) < 40 && std::abs(c.green() - 0x5F) < 40 && std::abs(c.blue() - 0xA5) < 40;
        }
        EXPECT_GT(blau, bild.width() / 3);
        EXPECT_LT(blau, bild.width() - 4);
    }
    QTest::keyClick(feld, Qt::Key_Backspace);
    QTest::keyClicks(feld, QStringLiteral("ren"));
    EXPECT_EQ(plan().elems.size(), 1);
    // A press outside takes the text over.
    maus(c, QEvent::MouseButtonPress, an(e, {50, 380}), Qt::LeftButton, Qt::LeftButton);
    maus(c, QEvent::MouseButtonRelease, an(e, {50, 380}), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(plan().elems[0].text, QStringLiteral("Türen"));
    EXPECT_FALSE(feld->isVisible());
}

TEST_F(GbFenster, RadTouchpadGesteUndZweiFinger) {
    GBEditor* e = oeffnen();
    QWidget* c = e->canvas();
    const QPointF mitte = an(e, {350, 210});
    // A mouse wheel step of 120 zooms by 0.05.
    {
        QWheelEvent rad(mitte, c->mapToGlobal(mitte), QPoint(), QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &rad);
    }
    EXPECT_NEAR(e->zustand()._zoom, 1.05, 1e-9);
    // A touchpad scroll (pixel delta) pans and leaves the zoom.
    {
        QWheelEvent pad(mitte, c->mapToGlobal(mitte), QPoint(0, 40), QPoint(0, 40), Qt::NoButton, {}, Qt::ScrollUpdate, false);
        QApplication::sendEvent(c, &pad);
    }
    EXPECT_NEAR(e->zustand()._zoom, 1.05, 1e-9);
    EXPECT_GT(e->zustand()._pan.y(), 0);
    // A pinch of the trackpad scales.
    {
        QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, mitte, mitte,
                                 c->mapToGlobal(mitte), 0.5, QPointF(), 0);
        QApplication::sendEvent(c, &zoom);
    }
    EXPECT_NEAR(e->zustand()._zoom, 1.575, 1e-9);
    e->zustand()._ganzZeigen();

    // A second finger during a move puts the element back where it was.
    StageElem r;
    r.x = 100, r.y = 100, r.w = 80, r.h = 60;
    GbOpsF::addStageElem(*s, plan().id, r);
    static QPointingDevice* finger = QTest::createTouchDevice();
    QTest::touchEvent(c, finger).press(0, an(e, {140, 130}));
    QTest::touchEvent(c, finger).move(0, an(e, {240, 230}));
    ASSERT_NEAR(*plan().elems[0].x, 200, 1);
    QTest::touchEvent(c, finger).stationary(0).press(1, an(e, {400, 300}));
    EXPECT_EQ(*plan().elems[0].x, 100);
    EXPECT_TRUE(e->zustand()._twoFinger);
    QTest::touchEvent(c, finger).move(0, an(e, {100, 100})).move(1, an(e, {500, 350}));
    QTest::touchEvent(c, finger).release(0, an(e, {100, 100})).release(1, an(e, {500, 350}));
    EXPECT_EQ(*plan().elems[0].x, 100);
    EXPECT_GT(e->zustand()._zoom, 1.0);
}

// A finger lifted and set down again starts a new pinch from the distance and zoom of
// that moment: the zoom follows the new gesture and does not jump back to the first one's.
TEST_F(GbFenster, ZweiterFingerNeuAufgesetztBeginntNeueGeste) {
    GBEditor* e = oeffnen();
    QWidget* c = e->canvas();
    static QPointingDevice* finger = QTest::createTouchDevice();
    const QPoint a = c->rect().center() - QPoint(100, 0);
    const auto bei = [&](int dx) { return a + QPoint(dx, 0); };
    QTest::touchEvent(c, finger).press(0, a);
    QTest::touchEvent(c, finger).stationary(0).press(1, bei(100));
    ASSERT_TRUE(e->zustand()._twoFinger);
    // The fingers spread to 1.5 times their distance: zoom 1.5.
    QTest::touchEvent(c, finger).stationary(0).move(1, bei(150));
    EXPECT_NEAR(e->zustand()._zoom, 1.5, 1e-6);
    // One finger goes, and comes down again 60 px from the other.
    QTest::touchEvent(c, finger).stationary(0).release(1, bei(150));
    QTest::touchEvent(c, finger).stationary(0).press(1, bei(60));
    EXPECT_NEAR(e->zustand()._zoom, 1.5, 1e-6) << "setting the finger down changes nothing";
    EXPECT_NEAR(e->zustand()._pinchStartDistance, 60, 1e-6);
    // Spreading to 90 px is 1.5 times the new start: from 1.5 to 2.25. The first
    // gesture's start (100 px at zoom 1) would have given 0.9.
    QTest::touchEvent(c, finger).stationary(0).move(1, bei(90));
    EXPECT_NEAR(e->zustand()._zoom, 2.25, 1e-6);
    QTest::touchEvent(c, finger).release(0, a).release(1, bei(90));
}

TEST_F(GbFenster, BildImport) {
    GBEditor* e = oeffnen();
    QImage gross(3000, 2000, QImage::Format_RGB32);
    gross.fill(Qt::darkGreen);
    ASSERT_TRUE(gross.save(pfad("gross.png")));
    QImage quadrat(1600, 1600, QImage::Format_RGB32);
    quadrat.fill(Qt::red);
    ASSERT_TRUE(quadrat.save(pfad("quadrat.jpg"), "JPEG", 90));
    QFile text(pfad("kein.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    QFile svg(pfad("form.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><rect width='200' height='100' fill='blue'/></svg>");
    svg.close();

    QString wahl;
    DateiDialoge d;
    d.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return wahl; };
    setDateiDialoge(d);
    const auto importiere = [&](const QString& name) {
        wahl = pfad(name);
        QSignalSpy fertig(e, &GBEditor::importFertig);
        e->findChild<QToolButton*>(QStringLiteral("gb-bild"))->click();
        return fertig.wait(30000 * test::kFristFaktor);
    };
    const auto bildGroesse = [&](const StageElem& el) {
        const QImage b = QImage::fromData(*dataUrlBytes(*el.imageDataUrl));
        return b.size();
    };
    ASSERT_TRUE(importiere("gross.png"));
    ASSERT_EQ(plan().elems.size(), 1);
    EXPECT_EQ(bildGroesse(plan().elems[0]), QSize(1600, 1067));
    EXPECT_NEAR(*plan().elems[0].w, 0.48 * 620.2, 1e-9);
    ASSERT_TRUE(importiere("quadrat.jpg"));
    ASSERT_EQ(plan().elems.size(), 2);
    QFile jpg(pfad("quadrat.jpg"));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    EXPECT_EQ(*dataUrlBytes(*plan().elems[1].imageDataUrl), jpg.readAll());
    EXPECT_NEAR(*plan().elems[1].w, 288.036, 1e-9);
    EXPECT_NEAR(*plan().elems[1].x, 205.982, 1e-9);
    ASSERT_TRUE(importiere("kein.png"));
    EXPECT_EQ(plan().elems.size(), 2);
    ASSERT_TRUE(importiere("form.svg"));
    ASSERT_EQ(plan().elems.size(), 3);
    EXPECT_NEAR(*plan().elems[2].h, 297.696 / 2, 1e-9);
    // The pictures are decoded for the canvas; one undo removes the last import.
    ASSERT_TRUE(test::warteBis([&] { return e->zustand()._images.size() == 3; }));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plan().elems.size(), 2);
    ASSERT_TRUE(test::warteBis([&] { return e->zustand()._images.size() == 2; }));

    // A file past the picture bound (sparse, never read) and an SVG past its own bound
    // add nothing, and the notice names the bound.
    {
        QFile riesig(pfad("riesig.png"));
        ASSERT_TRUE(riesig.open(QIODevice::WriteOnly));
        ASSERT_TRUE(riesig.resize(kBildHoechstBytes + 1));
    }
    {
        QFile gross(pfad("gross.svg"));
        ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
        gross.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>");
        const QByteArray rechteck = "<rect x='1' y='1' width='20' height='10' fill='red'/>";
        for (qint64 n = 0; n * rechteck.size() <= kSvgHoechstBytes; ++n) gross.write(rechteck);
        gross.write("</svg>");
    }
    new HinweisHost(e);
    for (const auto& [name, grenze] : {std::pair{"riesig.png", "32 MB"}, std::pair{"gross.svg", "8 MB"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(importiere(QString::fromLatin1(name)));
        EXPECT_EQ(plan().elems.size(), 2);
        HinweisHost* h = HinweisHost::von(e);
        EXPECT_TRUE(test::warteBis([&] { return h->karte() && h->karte()->text().contains(QString::fromLatin1(grenze)); }))
            << (h->karte() ? h->karte()->text().toStdString() : std::string("no notice"));
        h->verbergen();
    }
}

TEST_F(GbFenster, PdfImportSeiteMassstabFehlerUndUndo) {
    GBEditor* e = oeffnen();
    const QSizeF quer(842, 595);
    ASSERT_TRUE(test::testPdf(pfad("plan.pdf"), {quer, quer, quer}));
    QFile ganz(pfad("plan.pdf"));
    ASSERT_TRUE(ganz.open(QIODevice::ReadOnly));
    const QByteArray bytes = ganz.readAll();
    QFile kurz(pfad("kurz.pdf"));
    ASSERT_TRUE(kurz.open(QIODevice::WriteOnly));
    kurz.write(bytes.left(300));
    kurz.close();
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("geheim"), QStringLiteral("geheim"),
                                        QStringLiteral("256"), QStringLiteral("--"), pfad("plan.pdf"), pfad("zu.pdf")});
    ASSERT_TRUE(qpdf.waitForFinished(30000));

    QString wahl;
    DateiDialoge d;
    d.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return wahl; };
    setDateiDialoge(d);
    int gefragt = 0;
    GBEditor::setPdfSeiteWahl([&](int seiten) -> std::optional<std::pair<int, double>> {
        gefragt = seiten;
        return std::pair{2, 50.0};
    });
    plan().elems << StageElem{};
    wahl = pfad("plan.pdf");
    QSignalSpy fertig(e, &GBEditor::importFertig);
    e->findChild<QToolButton*>(QStringLiteral("gb-pdf"))->click();
    ASSERT_TRUE(fertig.wait(60000 * test::kFristFaktor));
    EXPECT_EQ(gefragt, 3);
    ASSERT_EQ(plan().elems.size(), 2);
    const StageElem& grund = plan().elems[0];
    EXPECT_EQ(grund.id, StageElem::pdfGrundId);
    EXPECT_NEAR(plan().seitenVerhaeltnis, 842.0 / 595.0, 1e-9);
    EXPECT_GT(plan().meterProPunkt, 0);
    // The page picture: page 2's bar at its height, on white.
    const QImage seite = QImage::fromData(*dataUrlBytes(*grund.imageDataUrl));
    ASSERT_FALSE(seite.isNull());
    EXPECT_LE(seite.width(), 1684);  // re-encoded at 1600 only when that is smaller
    const int balken = int(test::balkenHoehe(1, 3) * seite.height());
    EXPECT_LT(qGray(seite.pixel(seite.width() / 2, balken)), 60);
    EXPECT_GT(qGray(seite.pixel(seite.width() / 2, int(test::balkenHoehe(0, 3) * seite.height()))), 200);
    // The top bar follows: remove shown, turn and format hidden.
    ASSERT_TRUE(test::warteBis([&] { return e->findChild<QToolButton*>(QStringLiteral("gb-pdf-entfernen"))->isVisible(); }));
    EXPECT_FALSE(e->findChild<QToolButton*>(QStringLiteral("gb-drehen"))->isVisible());
    EXPECT_EQ(e->findChild<QToolButton*>(QStringLiteral("gb-pdf"))->toolTip(), QStringLiteral("PDF ersetzen"));
    // Undo takes the page and its format back.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plan().seitenVerhaeltnis, 0);
    EXPECT_EQ(plan().elems.size(), 1);
    ASSERT_TRUE(test::warteBis([&] { return e->findChild<QToolButton*>(QStringLiteral("gb-drehen"))->isVisible(); }));

    // A truncated and an encrypted file: an error, the plan unchanged.
    for (const QString& name : {QStringLiteral("kurz.pdf"), QStringLiteral("zu.pdf")}) {
        wahl = pfad(name);
        QSignalSpy f2(e, &GBEditor::importFertig);
        e->findChild<QToolButton*>(QStringLiteral("gb-pdf"))->click();
        ASSERT_TRUE(f2.wait(60000 * test::kFristFaktor)) << name.toStdString();
        auto* fehler = offenerDialog<QMessageBox>(QStringLiteral("gb-pdf-fehler"));
        ASSERT_TRUE(fehler) << name.toStdString();
        fehler->close();
        EXPECT_EQ(plan().elems.size(), 1);
        EXPECT_EQ(plan().seitenVerhaeltnis, 0);
    }
}

TEST_F(GbFenster, PdfDialogWerteUndGrenzen) {
    struct Fall {
        QString seite, mass;
        int seiten;
        int erwSeite;
        double erwMass;
    };
    for (const Fall& f : {Fall{"7", "", 3, 3, 0}, Fall{"abc", "12,5", 3, 1, 12.5}, Fall{" 2 ", "-4", 3, 2, 0},
                          Fall{"0", "x", 3, 1, 0}, Fall{"1", " 50 ", 1, 1, 50}}) {
        const auto [seite, mass] = GBEditor::pdfSeiteLesen(f.seite, f.mass, f.seiten, AppLocalizationsDe());
        EXPECT_EQ(seite, f.erwSeite) << f.seite.toStdString();
        EXPECT_EQ(mass, f.erwMass) << f.mass.toStdString();
    }
    EXPECT_EQ(GBEditor::pdfRenderGroesse(595.28, 841.89), QSize(1190, 1682));
    EXPECT_EQ(GBEditor::pdfRenderGroesse(2384, 3370), QSize(4768, 6740));  // A0 keeps the 2×
    const QSize riesig = GBEditor::pdfRenderGroesse(14400, 14400);
    EXPECT_LE(qint64(riesig.width()) * riesig.height(), qint64(40'000'000));
    EXPECT_EQ(riesig.width(), riesig.height());
    for (const auto& [text, wert] : {std::pair{QStringLiteral("150"), std::optional<double>(1.0)},
                                     std::pair{QStringLiteral("-5"), std::optional<double>(0.0)},
                                     std::pair{QStringLiteral("50.5"), std::optional<double>()},
                                     std::pair{QStringLiteral("50%"), std::optional<double>()}})
        EXPECT_EQ(GBEditor::opazitaetLesen(text), wert) << text.toStdString();
}

TEST_F(GbFenster, TourOeffnetUndSchliesstDenEditor) {
    GbOpsF::addGrundbuhne(*s);
    s->tourSetGbEditor(true);
    ASSERT_TRUE(test::warteBis([&] { return screen->editor() && screen->editor()->isVisible(); }));
    EXPECT_FALSE(s->tourGbEditor);
    s->tourSetGbEditor(false);
    ASSERT_TRUE(test::warteBis([&] { return !screen->editor(); }));
}

TEST_F(GbFenster, MiniStageFokuspunkte) {
    const QString gb = GbOpsF::addGrundbuhne(*s);
    const QString szene = s->addScene();
    const QString cue = s->addCue(szene);
    s->currentProduction()->scenes.last().gbId = gb;
    auto* m = new MiniStageWidget(*s, szene, cue);
    std::unique_ptr<QWidget> halter(m);
    m->resize(300, 220);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    MiniStageBox* box = m->box();
    ASSERT_TRUE(test::warteBis([&] { return box->height() > 0 && std::abs(double(box->width()) / box->height() - plan().aspectRatio()) < 0.02; }));
    EXPECT_NEAR(double(box->width()) / box->height(), plan().aspectRatio(), 0.02);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    const auto punkte = [&] { return m->cue()->focusPoints; };
    ASSERT_EQ(punkte().size(), 1);
    EXPECT_NEAR(punkte()[0].x, 0.5, 0.01);
    EXPECT_EQ(punkte()[0].color, qint64(0xFFE24B4A));
    // A click on the marker selects it; Delete removes it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2 + 3, box->height() / 2));
    EXPECT_EQ(m->selectedFp(), punkte()[0].id);
    QTest::keyClick(m, Qt::Key_Delete);
    EXPECT_TRUE(punkte().isEmpty());
    EXPECT_FALSE(m->selectedFp());
}

// The plan under the markers is kept as a picture shared by the cards of its scene:
// it looks as painted directly, and a changed plan is painted anew.
TEST_F(GbFenster, MiniStagePlanBildWieDirektGemalt) {
    const QString gb = GbOpsF::addGrundbuhne(*s);
    const QString szene = s->addScene();
    const QString cue = s->addCue(szene);
    s->currentProduction()->scenes.last().gbId = gb;
    Grundbuehne& g = s->currentProduction()->grundbuehnen.last();
    for (int i = 0; i < 6; ++i) {
        StageElem e;
        e.layerId = g.layers.first().id;
        e.type = i % 2 ? StageElemType::circle : StageElemType::rect;
        e.x = e.cx = 80.0 + 90 * i;
        e.y = e.cy = 120.0 + 30 * i;
        e.w = 70;
        e.h = 40;
        e.rx = e.ry = 25;
        e.rotation = i * 0.3;
        g.elems << e;
    }
    s->addFocusPoint(szene, cue, 0xFF378ADD, 0.02, 0.5);  // cut by the rounded edge
    auto* m = new MiniStageWidget(*s, szene, cue);
    std::unique_ptr<QWidget> halter(m);
    m->resize(260, 200);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    const auto gleich = [&] {
        const QImage gehalten = m->box()->grab().toImage();
        DirektMalen direkt;
        return gehalten == m->box()->grab().toImage();
    };
    EXPECT_TRUE(gleich());
    const QImage vorher = m->box()->grab().toImage();
    s->currentProduction()->grundbuehnen.last().elems[2].x = 300.0;
    EXPECT_NE(m->box()->grab().toImage(), vorher);
    EXPECT_TRUE(gleich());
}

}  // namespace
}  // namespace kulisso

namespace kulisso {
namespace {

// Presses on `w` (what the user hits) and lets go outside it, so no action runs: the
// Hoverable `h` shrinks toward its press scale and grows back. Under the pointer its
// hover share rises to 1, and falls back when the pointer leaves.
void druckUndHover(QWidget* w, Hoverable* h, qreal skala) {
    ASSERT_TRUE(w && h);
    EXPECT_DOUBLE_EQ(h->druckSkala(), skala) << w->objectName().toStdString();
    QEnterEvent hinein(w->rect().center(), w->rect().center(), w->mapToGlobal(w->rect().center()));
    QApplication::sendEvent(h, &hinein);
    EXPECT_TRUE(test::warteBis([&] { return h->hoverAnteil() > 0.99; })) << w->objectName().toStdString();
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    EXPECT_TRUE(h->istPressed()) << w->objectName().toStdString();
    EXPECT_TRUE(test::warteBis([&] { return std::abs(h->skala() - skala) < 1e-6; })) << w->objectName().toStdString();
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(test::warteBis([&] { return h->skala() > 1 - 1e-6; })) << w->objectName().toStdString();
    QEvent hinaus(QEvent::Leave);
    QApplication::sendEvent(h, &hinaus);
    EXPECT_TRUE(test::warteBis([&] { return h->hoverAnteil() < 0.01; })) << w->objectName().toStdString();
}

// The wrapper of a button that takes its own clicks.
Hoverable* huelle(QWidget* knopf) { return knopf ? qobject_cast<Hoverable*>(knopf->parentWidget()) : nullptr; }

// Every pressable kind of the library, the editor and the mini stage shrinks to its own
// scale; cards and layer rows fade their hover in and out.
TEST_F(GbFenster, DruckUndHoverJeArt) {
    GbOpsF::addGrundbuhne(*s);
    GBList* liste = screen->liste();
    GBCard* karte = nullptr;
    ASSERT_TRUE(test::warteBis([&] { return (karte = liste->findChild<GBCard*>(QStringLiteral("gb-karte-") + plan().id)); }));
    ASSERT_TRUE(test::warteBis([&] { return karte->isVisible(); }));
    druckUndHover(karte, karte, 0.97);
    auto* stift = karte->findChild<QToolButton*>(QStringLiteral("gb-karte-umbenennen"));
    druckUndHover(stift, huelle(stift), 0.9);
    EXPECT_FALSE(screen->editor() && screen->editor()->isVisible());  // nothing was opened

    GBEditor* e = oeffnen();
    struct Fall {
        const char* name;
        qreal skala;
    };
    for (const Fall& f : {Fall{"gb-tool-rect", 0.9}, Fall{"gb-bibliothek-knopf", 0.9},
                          Fall{"gb-ebene-neu", 0.85}}) {
        auto* b = e->findChild<QToolButton*>(QLatin1String(f.name));
        druckUndHover(b, huelle(b), f.skala);
    }
    const QString zweite = plan().layers.value(1).id;
    ASSERT_FALSE(zweite.isEmpty());
    auto* zeile = e->findChild<Hoverable*>(QStringLiteral("gb-ebene-") + zweite);
    druckUndHover(zeile, zeile, 0.97);
    EXPECT_EQ(e->zustand()._activeLayerId, plan().layers.value(0).id);  // let go outside: still the first
    for (const char* name : {"auge", "loeschen"}) {
        auto* b = zeile->findChild<QToolButton*>(QLatin1String(name));
        druckUndHover(b, huelle(b), 0.85);
    }

    e->findChild<QToolButton*>(QStringLiteral("gb-bibliothek-knopf"))->click();
    auto* bib = offenerDialog<QDialog>(QStringLiteral("gb-bibliothek"));
    ASSERT_TRUE(bib);
    auto* stuhl = bib->findChild<Hoverable*>(QStringLiteral("gb-form-stuhl"));
    druckUndHover(stuhl, stuhl, 0.94);
    ASSERT_TRUE(plan().elems.isEmpty());
    QTest::mouseClick(stuhl, Qt::LeftButton, {}, stuhl->rect().center());
    ASSERT_EQ(plan().elems.size(), 1);
    QToolButton* vorn = nullptr;
    ASSERT_TRUE(test::warteBis([&] { return (vorn = e->findChild<QToolButton*>(QStringLiteral("gb-z-front"))); }));
    druckUndHover(vorn, huelle(vorn), 0.9);

    const QString szene = s->addScene();
    const QString cue = s->addCue(szene);
    s->currentProduction()->scenes.last().gbId = plan().id;
    auto* m = new MiniStageWidget(*s, szene, cue);
    std::unique_ptr<QWidget> halter(m);
    m->resize(300, 220);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    const QList<QToolButton*> chips = m->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^mini-stage-farbe-")));
    ASSERT_FALSE(chips.isEmpty());
    druckUndHover(chips.first(), huelle(chips.first()), 0.85);
    auto* alleWeg = m->findChild<QToolButton*>(QStringLiteral("mini-stage-alle-weg"));
    druckUndHover(alleWeg, huelle(alleWeg), 0.9);
}

TEST_F(GbFenster, DialogeDesEditors) {
    GBEditor* e = oeffnen();
    // The application's own Ctrl+Z does not fire while the editor has the focus.
    int appUndo = 0;
    auto* kuerzel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), fenster.get());
    QObject::connect(kuerzel, &QShortcut::activated, [&] { ++appUndo; });
    e->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return e->hasFocus(); }));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(appUndo, 0);

    // Auditorium: cancel keeps the tool; "unten" places four elements, one undo.
    QTest::keyClick(e, Qt::Key_Z);
    ASSERT_EQ(e->zustand()._tool, GBTool::audience);
    QTest::mouseClick(e->canvas(), Qt::LeftButton, {}, an(e, {300, 200}));
    auto* zr = offenerDialog<QDialog>(QStringLiteral("gb-zuschauer-fenster"));
    ASSERT_TRUE(zr);
    zr->findChild<QPushButton*>(QStringLiteral("abbrechen"))->click();
    EXPECT_EQ(e->zustand()._tool, GBTool::audience);
    EXPECT_TRUE(plan().elems.isEmpty());
    QTest::mouseClick(e->canvas(), Qt::LeftButton, {}, an(e, {300, 200}));
    zr = offenerDialog<QDialog>(QStringLiteral("gb-zuschauer-fenster"));
    ASSERT_TRUE(zr);
    zr->findChild<QToolButton*>(QStringLiteral("gb-zuschauer-bottom"))->click();
    ASSERT_EQ(plan().elems.size(), 4);
    EXPECT_EQ(plan().elems[0].y, 350);
    EXPECT_EQ(e->zustand()._tool, GBTool::pointer);

    // Theatre library: a tile inserts its shape in the middle, selected.
    e->findChild<QToolButton*>(QStringLiteral("gb-bibliothek-knopf"))->click();
    auto* bib = offenerDialog<QDialog>(QStringLiteral("gb-bibliothek"));
    ASSERT_TRUE(bib);
    QWidget* stuhl = bib->findChild<QWidget*>(QStringLiteral("gb-form-stuhl"));
    ASSERT_TRUE(stuhl);
    QTest::mouseClick(stuhl, Qt::LeftButton, {}, stuhl->rect().center());
    ASSERT_EQ(plan().elems.size(), 5);
    EXPECT_EQ(plan().elems.last().preset, QStringLiteral("stuhl"));
    EXPECT_EQ(plan().elems.last().x, 335);
    EXPECT_EQ(e->zustand()._selectedId, plan().elems.last().id);

    // Properties: the percent field takes whole numbers when its edit ends.
    auto* prozent = e->findChild<QLineEdit*>(QStringLiteral("gb-deckkraft-prozent"));
    ASSERT_TRUE(prozent && prozent->isVisible());
    prozent->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return prozent->hasFocus(); }));
    prozent->setText(QStringLiteral("40"));
    QTest::keyClick(prozent, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(plan().elems.last().opacity, 0.4);
    prozent->setText(QStringLiteral("4x"));
    QTest::keyClick(prozent, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(plan().elems.last().opacity, 0.4);
    // Typed and left for another field: taken as leaving ends the edit.
    prozent->selectAll();
    QTest::keyClicks(prozent, QStringLiteral("55"));
    EXPECT_DOUBLE_EQ(plan().elems.last().opacity, 0.4);
    QTest::keyClick(prozent, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(plan().elems.last().opacity, 0.55);
    EXPECT_EQ(prozent->text(), u"55");
    // The colour dialog rings the current colour and sets the picked one.
    e->findChild<QToolButton*>(QStringLiteral("gb-prop-fuellfarbe"))->click();
    auto* farbe = offenerDialog<QDialog>(QStringLiteral("gb-farbe"));
    ASSERT_TRUE(farbe);
    auto* gitter = farbe->findChild<SimpleColorGrid*>();
    EXPECT_EQ(gitter->markiert(), 0);
    QTest::mouseClick(gitter, Qt::LeftButton, {}, gitter->mitte(2));
    EXPECT_EQ(plan().elems.last().fillColor, qint64(0xFFE24B4A));

    // Layers: a new layer, counted rows, and deleting it with its elements.
    e->findChild<QToolButton*>(QStringLiteral("gb-ebene-neu"))->click();
    auto* neu = offenerDialog<QDialog>(QStringLiteral("gb-neue-ebene"));
    ASSERT_TRUE(neu);
    neu->findChild<QLineEdit*>()->setText(QStringLiteral("  Licht  "));
    neu->findChild<QPushButton*>(QStringLiteral("erstellen"))->click();
    ASSERT_EQ(plan().layers.size(), 4);
    EXPECT_EQ(plan().layers.last().name, QStringLiteral("Licht"));
    QWidget* zeile = nullptr;
    ASSERT_TRUE(test::warteBis([&] { return (zeile = e->findChild<QWidget*>(QStringLiteral("gb-ebene-") + plan().layers.last().id)); }));
    EXPECT_TRUE(zeile->findChild<QLabel*>(QStringLiteral("anzahl"))->text().startsWith(QStringLiteral("0 ")));
    EXPECT_FALSE(e->findChild<QWidget*>(QStringLiteral("gb-ebene-l1"))->findChild<QToolButton*>(QStringLiteral("loeschen")));

    // Scale: 12,5 m; then removed.
    e->findChild<QToolButton*>(QStringLiteral("gb-mass"))->click();
    auto* mass = offenerDialog<QDialog>(QStringLiteral("gb-mass-fenster"));
    ASSERT_TRUE(mass);
    mass->findChild<QLineEdit*>(QStringLiteral("gb-mass-feld"))->setText(QStringLiteral("12,5"));
    QTest::keyClick(mass->findChild<QLineEdit*>(QStringLiteral("gb-mass-feld")), Qt::Key_Return);
    EXPECT_NEAR(plan().buehnenBreiteM(), 12.5, 1e-9);
    e->findChild<QToolButton*>(QStringLiteral("gb-mass"))->click();
    mass = offenerDialog<QDialog>(QStringLiteral("gb-mass-fenster"));
    ASSERT_TRUE(mass);
    mass->findChild<QPushButton*>(QStringLiteral("gb-mass-weg"))->click();
    EXPECT_EQ(plan().meterProPunkt, 0);

    // The editor on screen: its size and its status texts.
    const QImage bild = fenster->grab().toImage();
    EXPECT_EQ(bild.size(), QSize(1280, 800) * fenster->devicePixelRatioF());
    EXPECT_TRUE(e->findChild<QLabel*>(QStringLiteral("gb-status-zahl"))->text().startsWith(QStringLiteral("5 ")));
}

TEST_F(GbFenster, BibliothekAlsPdf) {
    GbOpsF::addGrundbuhne(*s);
    GbOpsF::addGrundbuhne(*s);
    QString ziel = pfad("plaene");
    DateiDialoge d;
    d.speichern = [&](const SpeicherAnfrage&) -> std::optional<QString> { return ziel; };
    setDateiDialoge(d);
    QSignalSpy fertig(screen->liste(), &GBList::exportFertig);
    screen->liste()->_exportPdf();
    ASSERT_TRUE(fertig.wait(60000 * test::kFristFaktor));
    QFile pdf(pfad("plaene.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Printed, the plans are dark lines on white paper, not the editor's dark canvas:
    // the page is nearly all light.
    const QImage seite = test::PdfGelesen(bytes).bild(1, 36).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(seite.isNull());
    int dunkel = 0;
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x) dunkel += qGray(seite.pixel(x, y)) < 100;
    EXPECT_LT(dunkel, seite.width() * seite.height() / 50) << dunkel << " of " << seite.width() * seite.height();
}

}  // namespace
}  // namespace kulisso

namespace kulisso {
namespace {

TEST_F(GbFenster, BeispielproduktionBibliothekUndMiniBuehnen) {
    s->loadExampleProduction();
    const Production& p = *s->currentProduction();
    ASSERT_GE(p.grundbuehnen.size(), 2);
    GBList* liste = screen->liste();
    ASSERT_TRUE(test::warteBis([&] { return liste->findChildren<GBCard*>().size() == p.grundbuehnen.size(); }));
    // A cue with focus points shows them on its scene's plan.
    const Scene* szene = nullptr;
    const Cue* cue = nullptr;
    for (const Scene& sc : p.scenes)
        for (const Cue& c : sc.cues)
            if (!cue && !c.focusPoints.isEmpty()) szene = &sc, cue = &c;
    ASSERT_TRUE(cue);
    const QString szeneId = szene->id, cueId = cue->id;
    const QString gbId = s->effectiveGbId(*szene, cueId);
    auto* m = new MiniStageWidget(*s, szeneId, cueId);
    std::unique_ptr<QWidget> halter(m);
    m->resize(320, 260);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    ASSERT_TRUE(m->planJetzt());
    EXPECT_EQ(m->planJetzt()->name, [&] {
        for (const Grundbuehne& g : p.grundbuehnen)
            if (g.id == gbId) return g.name;
        return QString();
    }());
    ASSERT_TRUE(test::warteBis([&] { return m->box()->malZaehler() > 0; }));
    const double vorher = double(m->box()->width()) / m->box()->height();
    EXPECT_GT(vorher, 1);
    // The plan turned in the editor stands upright on the card.
    screen->oeffnen(gbId);
    ASSERT_TRUE(test::warteBis([&] { return screen->editor() != nullptr; }));
    screen->editor()->findChild<QToolButton*>(QStringLiteral("gb-drehen"))->click();
    ASSERT_TRUE(test::warteBis([&] { return m->box()->height() > m->box()->width(); }));
    EXPECT_EQ(m->planJetzt()->stageRotation, 90);
}

// A key typed into a field of the editor is the field's: with an element selected, the
// single-key tools and the delete key leave the drawing alone, key after key, also when
// each key changes the plan (the name) and the screen builds again after it.
TEST_F(GbFenster, TastenImFeldBleibenImFeld) {
    struct Fall {
        const char* feld;
        QString vorher;
        QList<Qt::Key> tasten;
        QString nachher;
    };
    // Letters of the tools (S T R … V C L P K Z), Backspace and Delete.
    const QList<Fall> faelle{
        {"gb-name", QStringLiteral("Akt"),
         {Qt::Key_End, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_S, Qt::Key_T, Qt::Key_R, Qt::Key_A,
          Qt::Key_N, Qt::Key_D, Qt::Key_V, Qt::Key_C, Qt::Key_L, Qt::Key_P, Qt::Key_K, Qt::Key_Z, Qt::Key_Home,
          Qt::Key_Delete},
         QStringLiteral("kstrandvclpkz")},
        {"gb-deckkraft-prozent", QStringLiteral("100"),
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_5, Qt::Key_Home, Qt::Key_Delete, Qt::Key_R},
         QStringLiteral("r5")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feld);
        s->currentProduction()->grundbuehnen.clear();
        screen->schliessen();
        GbOpsF::addGrundbuhne(*s);
        for (int i = 0; i < 8; ++i) dazu(rechteck(60 + 70 * i, 100, 50, 40));
        plan().name = QStringLiteral("Akt");
        s->flushPendingSave();
        GBEditor* e = oeffnen();
        // A click selects an element, a second one puts the caret into the field.
        QTest::mouseClick(e->canvas(), Qt::LeftButton, {}, an(e, {85, 120}));
        ASSERT_TRUE(e->zustand()._selectedId.has_value());
        const QString gewaehlt = *e->zustand()._selectedId;
        auto* feld = e->findChild<QLineEdit*>(QLatin1String(fall.feld));
        ASSERT_TRUE(feld);
        ASSERT_TRUE(test::warteBis([&] { return feld->isVisible(); }));
        ASSERT_EQ(feld->text(), fall.vorher);
        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
        ASSERT_TRUE(test::warteBis([&] { return feld->hasFocus(); }));
        for (const Qt::Key taste : fall.tasten) {
            // Always at the widget that holds the focus now, as the keyboard sends it.
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_TRUE(fokus);
            QTest::keyClick(fokus, taste);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(feld->text(), fall.nachher);
        EXPECT_TRUE(feld->hasFocus());
        EXPECT_EQ(plan().elems.size(), 8);
        EXPECT_EQ(e->zustand()._tool, GBTool::pointer);
        EXPECT_EQ(e->zustand()._selectedId, gewaehlt);
        EXPECT_TRUE(e->findChild<QLabel*>(QStringLiteral("gb-status-zahl"))->text().startsWith(QStringLiteral("8 ")));
        if (QLatin1String(fall.feld) == QLatin1String("gb-name")) EXPECT_EQ(plan().name, fall.nachher);
    }
}

}  // namespace
}  // namespace kulisso
