// The prompt-book tab: what it shows in which state, the page bar and zoom, drawing
// with mouse, stylus and touch, dragging marks (released and cancelled), drops from
// the sidebar on the page and on the list, and link mode.

#include "shell_hilfe.h"

#include "gemeinsam/test_pdf.h"
#include "providers/app_state_textbook_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/tab_tabelle.h"
#include "screens/textbook/regiebuch_liste_ansicht.h"
#include "screens/textbook/seiten_spalte.h"
#include "screens/textbook/textbook_screen.h"
#include "services/seitenbilder.h"
#include "views/stand_feld.h"

#include <QDialog>
#include <QPushButton>
#include <QInputDialog>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabletEvent>
#include <QToolButton>
#include <QWheelEvent>

using namespace kulisso;
using namespace kulisso::test;

namespace {

Cue tbCue(const QString& id, const QString& num, const QString& gewerk) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = QStringLiteral("Titel ") + num;
    return c;
}

class TextbookTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        starten();
        ASSERT_NE(shell(), nullptr);
        Production& p = *state()->currentProduction();
        Scene s;
        s.id = "s1";
        s.title = "Erster Akt";
        s.cues = {tbCue("c1", "1", "licht"), tbCue("c2", "2", "audio"), tbCue("c3", "3", "licht")};
        p.scenes = {s};
        p.textbook.clear();
        p.textbookPdfFile.clear();
        p.textbookMarkers.clear();
        p.textbookZeichnungen.clear();
        p.textbookStrikes.clear();
        p.textbookHighlights.clear();
        p.textbookNotes.clear();
        state()->currentSceneId = QStringLiteral("s1");
        state()->_undoAusgangsstand();
        state()->notifyListeners();
        shell()->_switchTab(tabs::textbuch);
        ASSERT_TRUE(warteBis([&] { return screen() && screen()->isVisible(); }));
    }

    TextbookScreen* screen() const { return shell() ? qobject_cast<TextbookScreen*>(shell()->seite(tabs::textbuch)) : nullptr; }
    Production& prod() { return *state()->currentProduction(); }

    // Writes a PDF into the prompt-book folder and names it in the production.
    void pdfLegen(int seiten, const QString& name = QStringLiteral("buch.pdf")) {
        const QString pfad = AppStateTextbookOps::_textbookDir(*state()) + QLatin1Char('/') + name;
        ASSERT_TRUE(a4Pdf(pfad, seiten));
        prod().textbookPdfFile = name;
        state()->notifyListeners();
        ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("pdf"); }, 10000)) << screen()->inhalt().toStdString();
        QCoreApplication::processEvents();
    }

    SeitenSpalte* spalte() { return screen()->spalte(); }
    const TextbookMarker* marke(const QString& id) {
        for (const TextbookMarker& m : prod().textbookMarkers)
            if (m.id == id) return &m;
        return nullptr;
    }
    QList<TextbookMarker> vomTyp(const char* typ) {
        QList<TextbookMarker> aus;
        for (const TextbookMarker& m : prod().textbookMarkers)
            if (m.type == QLatin1String(typ)) aus.append(m);
        return aus;
    }
    QPoint auf(int seite, double x, double y) { return spalte()->punktAuf(seite, QPointF(x, y)).toPoint(); }

    void maus(QEvent::Type typ, QPoint pos, Qt::MouseButtons knoepfe, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QMouseEvent e(typ, QPointF(pos), spalte()->mapToGlobal(QPointF(pos)), Qt::LeftButton, knoepfe, mod);
        QApplication::sendEvent(spalte(), &e);
    }
    void ziehen(QPoint von, QPoint bis, Qt::KeyboardModifiers mod = Qt::NoModifier, bool loslassen = true) {
        maus(QEvent::MouseButtonPress, von, Qt::LeftButton, mod);
        for (int k = 1; k <= 8; ++k) maus(QEvent::MouseMove, von + (bis - von) * k / 8, Qt::LeftButton, mod);
        if (loslassen) maus(QEvent::MouseButtonRelease, bis, Qt::NoButton, mod);
    }
    void klick(const QString& knopf) {
        auto* k = screen()->findChild<QToolButton*>(knopf);
        ASSERT_NE(k, nullptr) << knopf.toStdString();
        k->click();
    }
};

// ---- Content states --------------------------------------------------------------------

TEST_F(TextbookTest, ContentFollowsTheProduction) {
    struct Fall {
        const char* name;
        QString text, pdf;
        const char* erwartet;
    };
    const QList<Fall> faelle = {
        {"no PDF, no text: the list", {}, {}, "liste"},
        {"plain text", QStringLiteral("Erster Akt, erste Szene"), {}, "text"},
        {"PDF named, file missing: empty state", {}, QStringLiteral("fehlt.pdf"), "leer"},
    };
    for (const Fall& f : faelle) {
        prod().textbook = f.text;
        prod().textbookPdfFile = f.pdf;
        state()->notifyListeners();
        EXPECT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String(f.erwartet); })) << f.name << ": " << screen()->inhalt().toStdString();
    }
}

TEST_F(TextbookTest, PdfShowsPagesAndPictures) {
    pdfLegen(5);
    EXPECT_EQ(screen()->seitenZahl(), 5);
    EXPECT_NEAR(screen()->verhaeltnisse().first(), 595.0 / 842.0, 0.01);
    // The pictures arrive from the page-image service without the window waiting.
    EXPECT_TRUE(warteBis([&] { return !screen()->bilder().first().isEmpty(); }, 20000));
    EXPECT_EQ(screen()->findChild<QPushButton*>("tb-seite")->text(), QStringLiteral("Seite 1 / 5"));
}

TEST_F(TextbookTest, DamagedPdfIsNotLoadedAgainAndAgain) {
    const QString pfad = AppStateTextbookOps::_textbookDir(*state()) + QStringLiteral("/kaputt.pdf");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n1 0 obj\n<< /Type /Catalog");
    f.close();
    prod().textbookPdfFile = QStringLiteral("kaputt.pdf");
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("fehler"); }, 10000)) << screen()->inhalt().toStdString();
    EXPECT_TRUE(screen()->fehlerText()->startsWith(QStringLiteral("PDF-Fehler: ")));
    const int ladungen = screen()->ladungen();
    for (int k = 0; k < 5; ++k) {
        state()->notifyListeners();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(screen()->ladungen(), ladungen);
    EXPECT_EQ(screen()->inhalt(), QStringLiteral("fehler"));
    // A good PDF under another name is loaded.
    pdfLegen(2, QStringLiteral("gut.pdf"));
    EXPECT_EQ(screen()->seitenZahl(), 2);
}

// ---- Page bar and zoom -------------------------------------------------------------------

TEST_F(TextbookTest, PageBarAndCtrlWheelZoom) {
    pdfLegen(4);
    klick("tb-seite-vor");
    EXPECT_EQ(screen()->aktuelleSeite(), 1);
    klick("tb-seite-zurueck");
    EXPECT_EQ(screen()->aktuelleSeite(), 0);
    EXPECT_FALSE(screen()->findChild<QToolButton*>("tb-seite-zurueck")->isEnabled());

    QWidget* vp = screen()->ansicht()->viewport();
    const double breite = spalte()->zeilenBreite();
    struct Rad {
        int delta;
        Qt::KeyboardModifiers mod;
        double zoom;
    };
    for (const Rad& r : {Rad{-120, Qt::ControlModifier, 0.9}, Rad{-120, Qt::ControlModifier, 0.8}, Rad{120, Qt::MetaModifier, 0.9},
                         Rad{-120, Qt::NoModifier, 0.9}}) {
        QWheelEvent e(QPointF(50, 50), vp->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, r.delta), Qt::NoButton, r.mod,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
        EXPECT_NEAR(screen()->zoom(), r.zoom, 1e-9);
    }
    EXPECT_LT(spalte()->zeilenBreite(), breite);
    for (int k = 0; k < 10; ++k) klick("tb-zoom-plus");
    EXPECT_NEAR(screen()->zoom(), 1.3, 1e-9);
}

TEST_F(TextbookTest, ScrollingMakesTheMiddlePageCurrent) {
    pdfLegen(6);
    QScrollBar* bar = screen()->ansicht()->verticalScrollBar();
    bar->setValue(int(spalte()->seitenRechteck(3).top()));
    EXPECT_EQ(screen()->aktuelleSeite(), 3);
}

// ---- Tools ---------------------------------------------------------------------------------

TEST_F(TextbookTest, PenStrikeAndHighlighterDrawWithTheMouse) {
    pdfLegen(2);
    klick("tb-werkzeug-stift");
    ziehen(auf(0, 0.2, 0.3), auf(0, 0.6, 0.5));
    ASSERT_EQ(prod().textbookZeichnungen.size(), 1);
    EXPECT_EQ(prod().textbookZeichnungen.first().page, 0);
    EXPECT_GE(prod().textbookZeichnungen.first().punkte.size(), 4);
    EXPECT_NEAR(prod().textbookZeichnungen.first().punkte.first(), 0.2, 0.01);
    EXPECT_TRUE(screen()->entwurf().punkte.isEmpty());

    klick("tb-werkzeug-strike");
    ziehen(auf(1, 0.1, 0.4), auf(1, 0.9, 0.4));
    ASSERT_EQ(prod().textbookStrikes.size(), 1);
    EXPECT_EQ(prod().textbookStrikes.first().page, 1);
    EXPECT_NEAR(prod().textbookStrikes.first().x2, 0.9, 0.01);

    klick("tb-werkzeug-none");
    klick("tb-textmarker");
    ziehen(auf(0, 0.1, 0.1), auf(0, 0.5, 0.15));
    ASSERT_EQ(prod().textbookHighlights.size(), 1);
    EXPECT_NEAR(prod().textbookHighlights.first().w, 0.4, 0.01);

    // The eraser toggle takes away the stroke it passes over.
    klick("tb-werkzeug-stift");
    klick("stift-radierer");
    ziehen(auf(0, 0.4, 0.2), auf(0, 0.4, 0.6));
    EXPECT_TRUE(prod().textbookZeichnungen.isEmpty());
}

TEST_F(TextbookTest, StylusEraserEndAndTouchDraw) {
    pdfLegen(1);
    klick("tb-werkzeug-stift");
    // A finger draws with the pen tool.
    const QPointingDevice* finger = QTest::createTouchDevice();
    QTest::touchEvent(spalte(), const_cast<QPointingDevice*>(finger)).press(0, auf(0, 0.2, 0.2));
    QTest::touchEvent(spalte(), const_cast<QPointingDevice*>(finger)).move(0, auf(0, 0.4, 0.3));
    QTest::touchEvent(spalte(), const_cast<QPointingDevice*>(finger)).move(0, auf(0, 0.6, 0.4));
    QTest::touchEvent(spalte(), const_cast<QPointingDevice*>(finger)).release(0, auf(0, 0.6, 0.4));
    ASSERT_EQ(prod().textbookZeichnungen.size(), 1);

    // The stylus's eraser end erases without the toggle.
    QPointingDevice radierer(QStringLiteral("stift"), 42, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                             QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const auto tablet = [&](QEvent::Type typ, QPoint pos) {
        QTabletEvent e(typ, &radierer, QPointF(pos), spalte()->mapToGlobal(QPointF(pos)), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, typ == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(spalte(), &e);
    };
    tablet(QEvent::TabletPress, auf(0, 0.4, 0.1));
    tablet(QEvent::TabletMove, auf(0, 0.4, 0.5));
    tablet(QEvent::TabletRelease, auf(0, 0.4, 0.5));
    EXPECT_TRUE(prod().textbookZeichnungen.isEmpty());
}

// ---- Marks ----------------------------------------------------------------------------------

TEST_F(TextbookTest, DraggingAMarkMovesItsGroupOnlyOnRelease) {
    pdfLegen(2);
    TextbookMarker m;
    m.type = QStringLiteral("cue");
    m.cueId = QStringLiteral("c1");
    m.sceneId = QStringLiteral("s1");
    m.page = 0;
    m.x = 0.5;
    m.y = 0.25;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    QCoreApplication::processEvents();
    const auto griff = spalte()->griffVon(m.id);
    ASSERT_TRUE(griff.has_value());
    // The handle is 32 × 32 around the point.
    EXPECT_NEAR(griff->center().x(), spalte()->punktAuf(0, QPointF(0.5, 0.25)).x(), 1);

    struct Fall {
        const char* name;
        bool loslassen;
        double y;
    };
    for (const Fall& f : {Fall{"cancelled: back where it was", false, 0.25}, Fall{"released: moved", true, 0.5}}) {
        const QPoint von = griff->center().toPoint();
        ziehen(von, auf(0, 0.5, 0.5), Qt::NoModifier, f.loslassen);
        if (!f.loslassen) {
            QTouchEvent abbruch(QEvent::TouchCancel, QTest::createTouchDevice());
            QApplication::sendEvent(spalte(), &abbruch);
            // An unrelated save afterwards stores nothing of the drag.
            AppStateTextbookOps::addTextbookNote(*state(), TextbookNote{});
        }
        QCoreApplication::processEvents();
        const TextbookMarker* jetzt = marke(m.id);
        ASSERT_NE(jetzt, nullptr) << f.name;
        EXPECT_NEAR(jetzt->y, f.y, 0.01) << f.name;
    }
}

TEST_F(TextbookTest, ShiftMovesOnlyThePointOrOnlyTheLabel) {
    pdfLegen(1);
    TextbookMarker m;
    m.type = QStringLiteral("scene");
    m.sceneId = QStringLiteral("s1");
    m.label = QStringLiteral("Erster Akt");
    m.page = 0;
    m.x = 0.5;
    m.y = 0.3;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    QCoreApplication::processEvents();

    // Shift on the point: the point moves, the label stays where it stood.
    ziehen(spalte()->griffVon(m.id)->center().toPoint(), auf(0, 0.5, 0.5), Qt::ShiftModifier);
    ASSERT_NE(marke(m.id), nullptr);
    EXPECT_NEAR(marke(m.id)->y, 0.5, 0.01);
    EXPECT_NEAR(marke(m.id)->y + marke(m.id)->schildDy, 0.3, 0.01);

    // Shift on the label block: only the label moves.
    const auto schild = spalte()->schildVon(m.id);
    ASSERT_TRUE(schild.has_value());
    const QPoint von = schild->center().toPoint();
    ziehen(von, von + QPoint(0, int(0.2 * spalte()->seitenRechteck(0).height())), Qt::ShiftModifier);
    EXPECT_NEAR(marke(m.id)->y, 0.5, 0.01);
    EXPECT_NEAR(marke(m.id)->y + marke(m.id)->schildDy, 0.5, 0.02);
}

TEST_F(TextbookTest, SidebarDropsPlaceAndMoveCues) {
    pdfLegen(2);
    const Scene& s = prod().scenes.first();
    const auto fallen = [&](const QMap<QString, QString>& daten, QPoint pos) {
        std::unique_ptr<QMimeData> mime(alsMimeDaten(daten));
        QDragEnterEvent ein(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spalte(), &ein);
        ASSERT_TRUE(ein.isAccepted());
        QDragMoveEvent zug(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spalte(), &zug);
        QDropEvent ab(QPointF(pos), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spalte(), &ab);
    };
    fallen(cueZiehDaten(s, s.cues[1]), auf(1, 0.3, 0.6));
    ASSERT_EQ(vomTyp("cue").size(), 1);
    EXPECT_EQ(vomTyp("cue").first().cueId, QStringLiteral("c2"));
    EXPECT_EQ(vomTyp("cue").first().page, 1);
    EXPECT_NEAR(vomTyp("cue").first().y, 0.6, 0.01);
    // The same cue dropped again moves its mark.
    fallen(cueZiehDaten(s, s.cues[1]), auf(0, 0.3, 0.2));
    ASSERT_EQ(vomTyp("cue").size(), 1);
    EXPECT_EQ(vomTyp("cue").first().page, 0);
    fallen(szenenZiehDaten(s), auf(0, 0.1, 0.05));
    ASSERT_EQ(vomTyp("scene").size(), 1);
    EXPECT_EQ(vomTyp("scene").first().sceneId, QStringLiteral("s1"));
}

TEST_F(TextbookTest, TapOnThePageOpensThePlacementDialog) {
    pdfLegen(1);
    maus(QEvent::MouseButtonPress, auf(0, 0.4, 0.7), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, auf(0, 0.4, 0.7), Qt::NoButton);
    QDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<QDialog*>("tb-platzieren")) && d->isVisible(); }))
        << screen()->werkzeug().toStdString() << " " << screen()->inhalt().toStdString();
    QTest::keyClick(d, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return vomTyp("cue").size() == 1; }));
    EXPECT_EQ(vomTyp("cue").first().cueId, QStringLiteral("c1"));
    EXPECT_NEAR(vomTyp("cue").first().y, 0.7, 0.01);
}

TEST_F(TextbookTest, EscapeEndsLinkMode) {
    pdfLegen(1);
    screen()->setVerknuepfQuelle(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen()->findChild<QWidget*>("tb-verknuepfen-band")->isVisible());
    screen()->setFocus();
    QTest::keyClick(screen(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen()->verknuepfQuelle().has_value());
    EXPECT_FALSE(screen()->findChild<QWidget*>("tb-verknuepfen-band")->isVisible());
}

TEST_F(TextbookTest, MarginNotesAreWrittenOnlyIntoTheirOwnNote) {
    pdfLegen(1);
    const QRectF r = spalte()->seitenRechteck(0);
    const QPoint rand(int(r.right() + 30), int(r.top() + 0.3 * r.height() + 4));
    QTest::mouseDClick(spalte(), Qt::LeftButton, Qt::NoModifier, rand);
    ASSERT_EQ(prod().textbookNotes.size(), 1);
    const QString id = prod().textbookNotes.first().id;
    EXPECT_NEAR(prod().textbookNotes.first().y, 0.3, 0.01);
    QInputDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = spalte()->findChild<QInputDialog*>("tb-notiz-dialog")) && d->isVisible(); }));
    d->setTextValue(QStringLiteral("  Pause halten "));
    d->accept();
    ASSERT_EQ(prod().textbookNotes.size(), 1);
    EXPECT_EQ(prod().textbookNotes.first().text, QStringLiteral("Pause halten"));
    const QRectF r2 = spalte()->seitenRechteck(0);
    EXPECT_EQ(spalte()->notizBei(QPointF(r2.right() + 30, r2.top() + 0.3 * r2.height() + 10)), id)
        << r.left() << " " << r.top() << " " << r.width() << " / " << r2.left() << " " << r2.top() << " " << r2.width();

    const QString prodId = prod().id;
    // A note deleted meanwhile does not come back; another production is not touched.
    AppStateTextbookOps::removeTextbookNote(*state(), id);
    spalte()->notizSchreiben(prodId, id, QStringLiteral("zu spät"));
    EXPECT_TRUE(prod().textbookNotes.isEmpty());
    TextbookNote n;
    n.id = id;
    AppStateTextbookOps::addTextbookNote(*state(), n);
    spalte()->notizSchreiben(QStringLiteral("andere-produktion"), id, QStringLiteral("falsch"));
    ASSERT_EQ(prod().textbookNotes.size(), 1);
    EXPECT_TRUE(prod().textbookNotes.first().text.isEmpty());
}

// ---- The list ---------------------------------------------------------------------------------

TEST_F(TextbookTest, ListTakesDropsReordersAndKeepsNotes) {
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste"); }));
    RegiebuchListenSicht* sicht = screen()->liste()->sicht();
    const Scene& s = prod().scenes.first();
    for (const Cue& c : s.cues) {
        std::unique_ptr<QMimeData> mime(alsMimeDaten(cueZiehDaten(s, c)));
        const QPoint pos(20, sicht->viewport()->height() - 5);
        QDragEnterEvent ein(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sicht->viewport(), &ein);
        QDropEvent ab(QPointF(pos), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sicht->viewport(), &ab);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(screen()->liste()->modell()->rowCount(), 3);
    const auto erste = [&] { return screen()->liste()->modell()->zeilen().first().cue().id; };
    EXPECT_EQ(erste(), QStringLiteral("c1"));
    sicht->setFocus();
    sicht->setCurrentIndex(screen()->liste()->modell()->index(0));
    QTest::keyClick(sicht, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(erste(), QStringLiteral("c2"));
    // The selection stays with its row (by its first mark) across the rebuild.
    EXPECT_EQ(sicht->currentIndex().row(), 1);

    // A note being typed survives a rebuild, and is saved at the field's end.
    StandFeld* notiz = screen()->liste()->notiz();
    notiz->setFocus();
    QTest::keyClicks(notiz, QStringLiteral("Licht langsam"));
    state()->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_EQ(notiz->text(), QStringLiteral("Licht langsam"));
    QTest::keyClick(notiz, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen()->liste()->modell()->zeilen()[1].notiz(), QStringLiteral("Licht langsam"));
}

}  // namespace
