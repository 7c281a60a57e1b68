// The prompt-book tab: what it shows in which state, the page bar and zoom, drawing
// with mouse, stylus and touch, dragging marks (released and cancelled), drops from
// the sidebar on the page and on the list, and link mode.

#include "shell_hilfe.h"

#include "gemeinsam/test_pdf.h"
#include "gemeinsam/voraus_normal.h"
#include "gemeinsam/werkzeug.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "views/programm/tab_tabelle.h"
#include "screens/textbook/regiebuch_liste_ansicht.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/seiten_chips.h"
#include "screens/textbook/seiten_spalte.h"
#include "screens/textbook/textbook_dialogs.h"
#include "views/cues/cue_param_fields.h"
#include "providers/cues/app_state_nummern.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"
#include "views/cues/link_picker.h"
#include "screens/textbook/textbook_screen.h"
#include "services/regiebuch/regiebuch_pdf.h"
#include "services/seitenbilder/seiten_dekodierer.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/regiebuch/seitenbild.h"
#include "views/knoepfe/knoepfe.h"
#include "views/felder/stand_feld.h"
#include "gemeinsam/warten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabletEvent>
#include <QToolButton>
#include <QToolTip>
#include <QDrag>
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

class TextbookTest : public GestarteteShellTest {
protected:
    const VorausNormal vorausNormal_;  // before the shell: the tests wait for pages ahead
    void SetUp() override {
        GestarteteShellTest::SetUp();
        if (HasFatalFailure()) return;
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
        ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("pdf"); })) << screen()->inhalt().toStdString();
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
    EXPECT_TRUE(warteBis([&] { return !screen()->bilder().first().isEmpty(); }));
    EXPECT_EQ(screen()->findChild<QPushButton*>("tb-seite")->text(), QStringLiteral("Seite 1 / 5"));
    // The first page came uncompressed, as it was waited for; the screen keeps the
    // compressed bytes of the cache once they are made, not ten times as many.
    ASSERT_TRUE(screen()->pdfPfad());
    QFile datei(Seitenbilder::instanz().ordnerFuer(*screen()->pdfPfad()) + QStringLiteral("/seite_0000.png"));
    ASSERT_TRUE(warteBis([&] { return datei.exists(); }));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray gepackt = datei.readAll();
    EXPECT_TRUE(warteBis([&] { return screen()->bilder().first() == gepackt; }))
        << screen()->bilder().first().size() << " bytes kept, " << gepackt.size() << " on disk";
}

// The count of pages and marks under the book reads right for one as for several.
TEST_F(TextbookTest, StandZaehltSeitenUndMarkenRichtig) {
    const struct {
        int seiten, marken;
        const char* text;
    } faelle[] = {{1, 0, "1 Seite · 0 Marker"}, {1, 1, "1 Seite · 1 Marker"}, {3, 2, "3 Seiten · 2 Marker"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        prod().textbookMarkers.clear();
        for (int i = 0; i < f.marken; ++i) {
            TextbookMarker m;
            m.type = QStringLiteral("notiz");
            m.page = 0;
            prod().textbookMarkers << m;
        }
        pdfLegen(f.seiten, QStringLiteral("buch%1.pdf").arg(f.seiten * 10 + f.marken));
        QLabel* stand = screen()->findChild<QLabel*>("tb-ausgabe-stand");
        ASSERT_NE(stand, nullptr);
        EXPECT_TRUE(warteBis([&] { return stand->text() == QString::fromUtf8(f.text); })) << stand->text().toStdString();
    }
}

TEST_F(TextbookTest, DamagedPdfIsNotLoadedAgainAndAgain) {
    const QString pfad = AppStateTextbookOps::_textbookDir(*state()) + QStringLiteral("/kaputt.pdf");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n1 0 obj\n<< /Type /Catalog");
    f.close();
    prod().textbookPdfFile = QStringLiteral("kaputt.pdf");
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("fehler"); })) << screen()->inhalt().toStdString();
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

// The page bar through the screen: one chip per page that holds a mark (a page with two
// marks once, a mark only in the list none), the current page's chip emphasised and a
// click on a chip moving the view; the zoom buttons' steps, their disabled ends and the
// reset by the percentage; the jump dialog refusing what is not a page.
TEST_F(TextbookTest, PageBarChipsZoomStepsAndJumpDialog) {
    const auto marke = [](int64_t seite, const char* typ = "cue") {
        TextbookMarker m;
        m.type = QString::fromLatin1(typ);
        m.page = seite;
        m.cueId = QStringLiteral("c1");
        return m;
    };
    prod().textbookMarkers = {marke(3), marke(1), marke(3, "standby"), marke(-1), marke(7)};
    pdfLegen(6);
    SeitenChips* chips = screen()->seitenChips();
    ASSERT_NE(chips, nullptr);
    EXPECT_TRUE(chips->isVisible());
    // Page 8 lies beyond the six pages: no chip.
    EXPECT_EQ(chips->seiten(), (QList<int>{1, 3}));
    EXPECT_EQ(chips->aktuell(), 0);
    QWidget* vp = screen()->ansicht()->viewport();
    const QRect chip = chips->chipRechteck(3);
    ASSERT_FALSE(chip.isEmpty());
    QTest::mouseClick(chips, Qt::LeftButton, Qt::NoModifier, chip.center());
    EXPECT_EQ(screen()->aktuelleSeite(), 3);
    EXPECT_EQ(chips->aktuell(), 3);
    EXPECT_TRUE(warteBis([&] {
        const QRect seite3 = spalte()->seitenRechteck(3).toRect().translated(spalte()->pos());
        return seite3.intersects(vp->rect()) && seite3.top() <= vp->height() / 2 && seite3.top() >= 0;
    }));
    EXPECT_EQ(screen()->aktuelleSeite(), 3);
    // A production without marks on the pages shows no chips.
    prod().textbookMarkers = {marke(-1)};
    state()->notifyListeners();
    EXPECT_TRUE(warteBis([&] { return !chips->isVisible(); }));

    // Zoom: four steps out reach the lower end, two in from 100 % the upper one.
    auto* minus = screen()->findChild<QToolButton*>("tb-zoom-minus");
    auto* plus = screen()->findChild<QToolButton*>("tb-zoom-plus");
    auto* prozent = screen()->findChild<QToolButton*>("tb-zoom");
    ASSERT_TRUE(minus && plus && prozent);
    for (const double z : {0.85, 0.7, 0.55, 0.5}) {
        EXPECT_TRUE(minus->isEnabled());
        minus->click();
        EXPECT_NEAR(screen()->zoom(), z, 1e-9);
    }
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_EQ(prozent->text(), u"50%");
    prozent->click();
    EXPECT_NEAR(screen()->zoom(), 1.0, 1e-9);
    EXPECT_EQ(prozent->text(), u"100%");
    plus->click();
    EXPECT_NEAR(screen()->zoom(), 1.15, 1e-9);
    plus->click();
    EXPECT_NEAR(screen()->zoom(), 1.3, 1e-9);
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_TRUE(minus->isEnabled());

    // The jump dialog: what is not a page of 1 to 6 leaves it open on the same page.
    // (Zooming moved the view; the page in its middle is the current one.)
    const int vorher = screen()->aktuelleSeite();
    screen()->findChild<QPushButton*>("tb-seite")->click();
    QPointer<QDialog> d = screen()->findChild<QDialog*>("tb-seite-dialog");
    ASSERT_TRUE(d);
    bool titel = false;
    for (const QLabel* l : d->findChildren<QLabel*>()) titel = titel || l->text() == u"Gehe zu Seite";
    EXPECT_TRUE(titel);
    auto* feld = d->findChild<QLineEdit*>("tb-seite-feld");
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(feld->text(), QString::number(vorher + 1));
    EXPECT_EQ(feld->placeholderText(), u"1 - 6");
    auto* gehe = d->findChild<QWidget*>("tb-seite-gehe-zu");
    ASSERT_NE(gehe, nullptr);
    for (const char* falsch : {"0", "7", "-2", "zwei", ""}) {
        feld->setText(QString::fromLatin1(falsch));
        QTest::mouseClick(gehe, Qt::LeftButton, Qt::NoModifier, gehe->rect().center());
        EXPECT_TRUE(d && d->isVisible()) << falsch;
        EXPECT_EQ(screen()->aktuelleSeite(), vorher) << falsch;
    }
    // Enter with a page of the document closes it and goes there.
    const int ziel = vorher == 5 ? 0 : 5;
    feld->setText(QString::number(ziel + 1));
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(screen()->aktuelleSeite(), ziel);
    EXPECT_TRUE(warteBis([&] { return !d; }));
    // "Abbrechen" closes it and stays.
    screen()->findChild<QPushButton*>("tb-seite")->click();
    d = screen()->findChild<QDialog*>("tb-seite-dialog");
    ASSERT_TRUE(d);
    QWidget* abbrechen = d->findChild<QWidget*>("tb-seite-abbrechen");
    ASSERT_NE(abbrechen, nullptr);
    QTest::mouseClick(abbrechen, Qt::LeftButton, Qt::NoModifier, abbrechen->rect().center());
    EXPECT_TRUE(warteBis([&] { return !d; }));
    EXPECT_EQ(screen()->aktuelleSeite(), ziel);
}

// The page bar's buttons move the view to the page the counter names (the view once
// stayed on page 1 while the counter went on).
TEST_F(TextbookTest, PageButtonsMoveTheViewToTheCountedPage) {
    pdfLegen(6);
    QWidget* vp = screen()->ansicht()->viewport();
    const auto seiteImBlick = [&](int seite) {
        const QRect r = spalte()->seitenRechteck(seite).toRect().translated(spalte()->pos());
        return r.intersects(vp->rect()) && r.top() <= vp->height() / 2 && r.top() >= -r.height() / 2;
    };
    ASSERT_TRUE(seiteImBlick(0));
    for (const auto& [knopf, seite] : std::vector<std::pair<const char*, int>>{{"tb-seite-vor", 1}, {"tb-seite-vor", 2}, {"tb-seite-zurueck", 1}}) {
        klick(knopf);
        EXPECT_EQ(screen()->aktuelleSeite(), seite);
        // The view slides there; the pages passed on the way do not become current.
        EXPECT_TRUE(warteBis([&] { return seiteImBlick(seite) && screen()->ansicht()->verticalScrollBar()->value() ==
                                                              int(spalte()->seitenRechteck(seite).top() - 22); }))
            << knopf << " " << seite << ": column at " << spalte()->y();
        EXPECT_EQ(screen()->aktuelleSeite(), seite);
    }
}

// The pages next to the current one are decoded before the reader turns to them, at
// the width the column shows them: the next page's paint decodes nothing.
TEST_F(TextbookTest, NeighboursAreDecodedAheadAndAFlipUsesThem) {
    pdfLegen(6);
    ASSERT_TRUE(warteBis([&] { return spalte()->bildBereit(1) && spalte()->bildBereit(2); }));
    const QImage* voraus = spalte()->dekodierer().bild(1, spalte()->bildGroesse(1));
    ASSERT_NE(voraus, nullptr);
    // The picture made ahead is the one the paint would make: the same pixels.
    EXPECT_EQ(*voraus, seitenBild(screen()->bilder()[1], spalte()->seitenBreite(), spalte()->devicePixelRatioF()));
    klick("tb-seite-vor");
    ASSERT_EQ(screen()->aktuelleSeite(), 1);
    EXPECT_TRUE(spalte()->bildBereit(1));
    // The flip may set the pages beyond going ahead; the paint of the page turned to
    // decodes nothing itself (counted from after the flip, so work ahead that the flip
    // started on a loaded machine is not taken for the paint's).
    const int vorher = spalte()->dekodierer().dekodierungen();
    spalte()->repaint();
    EXPECT_EQ(spalte()->dekodierer().dekodierungen(), vorher);
    // Going on, the pages left behind go: a few pictures, not the script.
    for (int k = 0; k < 4; ++k) klick("tb-seite-vor");
    EXPECT_TRUE(warteBis([&] { return spalte()->bildBereit(5) && !spalte()->bildBereit(0); }));
    EXPECT_LE(spalte()->bilderImSpeicher(), 2 * screen()->_seitenFenster() + 1);
}

// The page turned to is made before the view has slid to it: with the column's paints
// held off (the slide brings the page into view only after a while), a jump and
// flips quicker than the event loop still have its picture made.
TEST_F(TextbookTest, ThePageTurnedToIsMadeBeforeItIsPainted) {
    pdfLegen(14);
    // Every page's stored picture at hand: what is decoded is the view's part alone.
    ASSERT_TRUE(warteBis([&] {
        return std::all_of(screen()->bilder().cbegin(), screen()->bilder().cend(),
                           [](const QByteArray& png) { return !png.isEmpty(); });
    }, 60000));
    struct Fall {
        const char* name;
        std::function<void()> blaettern;
        int seite;
    };
    const QList<Fall> faelle = {
        {"a jump", [&] { screen()->_goToPage(8); }, 8},
        {"three flips in a row", [&] { for (int k = 0; k < 3; ++k) klick("tb-seite-vor"); }, 11},
    };
    spalte()->setUpdatesEnabled(false);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.blaettern();
        ASSERT_EQ(screen()->aktuelleSeite(), f.seite);
        EXPECT_TRUE(warteBis([&] { return spalte()->bildBereit(f.seite); }));
    }
    spalte()->setUpdatesEnabled(true);
}

// The page as the column shows it at 100 % against the stored page picture reduced with
// area filtering to the same size: every thin stroke of the script keeps its ink (a
// picture made wider than the column and drawn in unfiltered dropped every 24th row, and
// "CLARA" read "C.ARA").
TEST_F(TextbookTest, ThinStrokesSurviveTheColumnsScale) {
    const QString pfad = AppStateTextbookOps::_textbookDir(*state()) + QStringLiteral("/striche.pdf");
    {
        QPdfWriter w(pfad);
        w.setResolution(72);
        w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        w.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter p(&w);
        for (double y = 30; y < 820; y += 4.1) p.fillRect(QRectF(40, y, 515, 0.5), Qt::black);
    }
    prod().textbookPdfFile = QStringLiteral("striche.pdf");
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("pdf"); }));
    ASSERT_TRUE(warteBis([&] { return spalte()->bildBereit(0); }));
    const QRect platz = spalte()->seitenRechteck(0).toAlignedRect();
    const QImage gezeigt = spalte()->grab(platz).toImage();
    QImage gross = QImage::fromData(screen()->bilder()[0]).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(gross.isNull());
    ASSERT_GT(gross.width(), gezeigt.width() * 3 / 2);  // the picture is reduced here, not merely placed
    const QImage referenz = gross.scaled(gezeigt.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Ink per row over the middle of the page, shown and in the reference.
    const auto tinte = [](const QImage& b, int y) {
        double t = 0;
        for (int x = b.width() / 3; x < b.width() * 2 / 3; ++x) t += 255 - qGray(b.pixel(x, y));
        return t;
    };
    int striche = 0;
    for (int y = 2; y + 2 < referenz.height(); ++y) {
        const double r = tinte(referenz, y);
        if (r < 0.3 * 255 * referenz.width() / 3 || r < tinte(referenz, y - 1) || r < tinte(referenz, y + 1)) continue;
        ++striche;
        double g = 0, rs = 0;
        for (int d = -2; d <= 2; ++d) {
            g += tinte(gezeigt, y + d);
            rs += tinte(referenz, y + d);
        }
        EXPECT_GT(g, 0.6 * rs) << "stroke near row " << y;
    }
    EXPECT_GT(striche, 100);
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
    // One horizontal run: as wide as the stroke plus half the band, the band's height.
    ASSERT_EQ(prod().textbookHighlights.size(), 1);
    EXPECT_NEAR(prod().textbookHighlights.first().w, 0.4 + 0.5 * 0.025, 0.01);
    EXPECT_NEAR(prod().textbookHighlights.first().h, 0.025, 1e-9);
    EXPECT_EQ(prod().textbookHighlights.first().color, 0x55FFEB3B);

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
    // The same cue dropped again asks before it moves its mark: cancel keeps it, move moves it.
    const auto frage = [&]() -> QDialog* {
        QDialog* d = nullptr;
        warteBis([&] { return (d = screen()->findChild<QDialog*>("tb-verschieben")) && d->isVisible(); });
        return d;
    };
    for (const char* knopf : {"tb-verschieben-abbrechen", "tb-verschieben-ja"}) {
        SCOPED_TRACE(knopf);
        fallen(cueZiehDaten(s, s.cues[1]), auf(0, 0.3, 0.2));
        QDialog* d = frage();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Marker verschieben?"));
        EXPECT_EQ(d->findChild<QLabel*>("tb-verschieben-text")->text(),
                  QStringLiteral("A2 hat bereits einen Marker auf Seite 2.\nAn die neue Stelle (Seite 1) verschieben?"));
        d->findChild<QPushButton*>(knopf)->click();
        ASSERT_TRUE(warteBis([&] { return !screen()->findChild<QDialog*>("tb-verschieben"); }));
    }
    ASSERT_EQ(vomTyp("cue").size(), 1);
    EXPECT_EQ(vomTyp("cue").first().page, 0);
    EXPECT_NEAR(vomTyp("cue").first().y, 0.2, 0.01);
    // A mark kept in the list only goes onto the page without a question.
    prod().textbookMarkers.first().page = -1;
    fallen(cueZiehDaten(s, s.cues[1]), auf(1, 0.3, 0.4));
    EXPECT_EQ(vomTyp("cue").first().page, 1);
    EXPECT_EQ(screen()->findChild<QDialog*>("tb-verschieben"), nullptr);
    fallen(szenenZiehDaten(s), auf(0, 0.1, 0.05));
    ASSERT_EQ(vomTyp("scene").size(), 1);
    EXPECT_EQ(vomTyp("scene").first().sceneId, QStringLiteral("s1"));
    fallen(szenenZiehDaten(s), auf(1, 0.1, 0.5));
    QDialog* d = frage();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Szenen-Marker verschieben?"));
    d->findChild<QPushButton*>("tb-verschieben-ja")->click();
    EXPECT_EQ(vomTyp("scene").first().page, 1);
}

TEST_F(TextbookTest, TapOnThePageOpensThePlacementDialog) {
    pdfLegen(1);
    state()->autoWarning = false;
    maus(QEvent::MouseButtonPress, auf(0, 0.4, 0.7), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, auf(0, 0.4, 0.7), Qt::NoButton);
    MarkerPlacementDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<MarkerPlacementDialog*>("tb-platzieren")) && d->isVisible(); }))
        << screen()->werkzeug().toStdString() << " " << screen()->inhalt().toStdString();
    // Enter creates a new cue of the active department.
    const QString nummer = d->nummerFeld()->text();
    EXPECT_FALSE(nummer.isEmpty());
    EXPECT_EQ(d->anlegenKnopf()->text(), QStringLiteral("+ Q") + nummer + QStringLiteral(" anlegen"));
    QTest::keyClick(d, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return vomTyp("cue").size() == 1; }));
    const TextbookMarker m = vomTyp("cue").first();
    EXPECT_EQ(prod().scenes.first().cues.size(), 4);
    EXPECT_EQ(m.cueId, prod().scenes.first().cues.last().id);
    EXPECT_EQ(m.label, QStringLiteral("Q") + nummer);
    EXPECT_EQ(m.sceneId, QStringLiteral("s1"));
    EXPECT_NEAR(m.y, 0.7, 0.01);
}

// What is typed right after the tap goes into the title: the cue is named by it and
// keeps the proposed number; Enter in the field creates it.
TEST_F(TextbookTest, PlacementDialogTakesTheTitleTypedRightAway) {
    pdfLegen(1);
    state()->autoWarning = false;
    maus(QEvent::MouseButtonPress, auf(0, 0.4, 0.7), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, auf(0, 0.4, 0.7), Qt::NoButton);
    MarkerPlacementDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<MarkerPlacementDialog*>("tb-platzieren")) && d->isVisible(); }));
    ASSERT_TRUE(warteBis([&] { return QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget()); }));
    const QString nummer = d->nummerFeld()->text();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Licht Übergang"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(d->nummerFeld()->text(), nummer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return vomTyp("cue").size() == 1; }));
    const Cue& c = prod().scenes.first().cues.last();
    EXPECT_EQ(c.title, QStringLiteral("Licht Übergang"));
    EXPECT_EQ(c.num, nummer);
    EXPECT_EQ(vomTyp("cue").first().cueId, c.id);
}

// The placement dialog: the scene at the click, the number, the link, cancel, a scene.
TEST_F(TextbookTest, PlacementDialogCases) {
    pdfLegen(2);
    state()->autoWarning = false;
    {
        Scene s2;
        s2.id = "s2";
        s2.title = "Zweiter Akt";
        s2.cues = {tbCue("c9", "9", "licht")};
        prod().scenes.append(s2);
    }
    const auto szenenMarke = [&](const char* sceneId, double y) {
        TextbookMarker m;
        m.type = QStringLiteral("scene");
        m.sceneId = QString::fromLatin1(sceneId);
        m.page = 0;
        m.x = 0.5;
        m.y = y;
        ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    };
    szenenMarke("s1", 0.2);
    szenenMarke("s2", 0.5);
    TextbookMarker c1;
    c1.type = QStringLiteral("cue");
    c1.cueId = QStringLiteral("c1");
    c1.sceneId = QStringLiteral("s1");
    c1.page = 1;
    c1.x = 0.3;
    c1.y = 0.99;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), c1));
    state()->currentSceneId = QStringLiteral("s2");
    QCoreApplication::processEvents();

    struct Fall {
        const char* name;
        int seite;
        double y;
        const char* szeneErwartet;  // the scene proposed at opening
        std::function<void(MarkerPlacementDialog&)> bearbeiten;
        bool anlegen;
        std::function<void(const QList<TextbookMarker>& neu)> pruefen;
    };
    const QList<Fall> faelle = {
        {"below the second scene mark", 0, 0.7, "s2", {}, true,
         [&](const QList<TextbookMarker>& neu) {
             ASSERT_EQ(neu.size(), 1);
             EXPECT_EQ(neu.first().sceneId, QStringLiteral("s2"));
             EXPECT_EQ(neu.first().page, 0);
         }},
        {"between the marks", 0, 0.3, "s1", {}, true,
         [&](const QList<TextbookMarker>& neu) {
             ASSERT_EQ(neu.size(), 1);
             EXPECT_EQ(neu.first().sceneId, QStringLiteral("s1"));
         }},
        {"above the first mark: the current scene", 0, 0.1, "s2", {}, false, {}},
        {"department change replaces the typed number", 1, 0.2, "s2",
         [&](MarkerPlacementDialog& d) {
             d.nummerFeld()->setText(QStringLiteral("77"));
             d.setGewerk(QStringLiteral("audio"));
             EXPECT_EQ(d.nummerFeld()->text(), AppStateNummern::naechsteNummerFuer(*state(), "audio", "s2"));
             d.nummerFeld()->setText(QStringLiteral("42"));
         },
         true,
         [&](const QList<TextbookMarker>& neu) {
             ASSERT_EQ(neu.size(), 1);
             EXPECT_EQ(neu.first().label, QStringLiteral("A42"));
         }},
        {"linked: onto the linked mark, clamped", 0, 0.3, "s1",
         [&](MarkerPlacementDialog& d) {
             EXPECT_TRUE(d.linkWahl()->isEnabled());
             EXPECT_GE(d.linkWahl()->findData(QStringLiteral("c1")), 1);
             d.setLinkCue(QStringLiteral("c1"));
         },
         true,
         [&](const QList<TextbookMarker>& neu) {
             ASSERT_FALSE(neu.isEmpty());
             const TextbookMarker& m = neu.first();
             EXPECT_EQ(m.page, 1);
             EXPECT_NEAR(m.x, 0.3, 1e-9);
             EXPECT_NEAR(m.y, 1.0, 1e-9);
             EXPECT_EQ(m.linkCueId, QStringLiteral("c1"));
             const auto ort = state()->findCue(m.cueId);
             ASSERT_TRUE(ort && ort->cue);
             EXPECT_TRUE(ort->cue->linkedCueIds.contains(QStringLiteral("c1")));
         }},
        {"cancel after editing", 0, 0.6, "s2",
         [&](MarkerPlacementDialog& d) {
             d.titelFeld()->setText(QStringLiteral("nichts"));
             d.nummerFeld()->setText(QStringLiteral("5"));
         },
         false, {}},
        {"a scene mark with a new scene", 0, 0.8, "s2", [&](MarkerPlacementDialog& d) { d.setTyp(QStringLiteral("scene")); }, true,
         [&](const QList<TextbookMarker>& neu) {
             ASSERT_EQ(neu.size(), 1);
             EXPECT_EQ(neu.first().type, QStringLiteral("scene"));
             EXPECT_EQ(neu.first().label, QStringLiteral("Szene 3"));
             EXPECT_EQ(prod().scenes.last().title, QStringLiteral("Szene 3"));
             EXPECT_EQ(neu.first().sceneId, prod().scenes.last().id);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QStringList vorher;
        for (const TextbookMarker& m : prod().textbookMarkers) vorher << m.id;
        const int szenen = int(prod().scenes.size());
        const QPoint pos = auf(f.seite, 0.6, f.y);
        maus(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, pos, Qt::NoButton);
        QPointer<MarkerPlacementDialog> d;
        ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<MarkerPlacementDialog*>("tb-platzieren")) && d->isVisible(); }));
        EXPECT_EQ(d->szene().value_or("-"), QString::fromLatin1(f.szeneErwartet));
        EXPECT_EQ(d->nummerFeld()->text(), AppStateNummern::naechsteNummerFuer(*state(), d->gewerk(), *d->szene()));
        if (f.bearbeiten) f.bearbeiten(*d);
        if (f.anlegen) d->anlegenKnopf()->click();
        else d->findChild<QPushButton*>("tb-platz-abbrechen")->click();
        ASSERT_TRUE(warteBis([&] { return d.isNull(); }));
        QList<TextbookMarker> neu;
        for (const TextbookMarker& m : prod().textbookMarkers)
            if (!vorher.contains(m.id)) neu.append(m);
        if (f.pruefen) f.pruefen(neu);
        else {
            EXPECT_TRUE(neu.isEmpty());
            EXPECT_EQ(prod().scenes.size(), szenen);
        }
        for (const TextbookMarker& m : neu) AppStateTextbookOps::removeTextbookMarker(*state(), m.id);
    }
}

// A number the department already has is that cue: the mark goes onto it (in whichever
// scene it stands, the cue left as the console import made it), a cue that stands in the
// prompt book already gets no second mark, and only a free number makes a new cue.
TEST_F(TextbookTest, PlacementOnATakenNumberMarksThatCue) {
    pdfLegen(1);
    state()->autoWarning = false;
    {
        Scene s2;
        s2.id = "s2";
        s2.title = "Zweiter Akt";
        Cue importiert = tbCue("c99", "99", "licht");
        importiert.fadeIn = 7.5;
        s2.cues = {importiert};
        prod().scenes.append(s2);
    }
    TextbookMarker steht;
    steht.type = QStringLiteral("cue");
    steht.cueId = QStringLiteral("c1");
    steht.sceneId = QStringLiteral("s1");
    steht.page = 0;
    steht.x = 0.5;
    steht.y = 0.9;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), steht));
    QCoreApplication::processEvents();
    const auto cueTexte = [&] {
        QStringList r;
        for (const Scene& sc : prod().scenes)
            for (const Cue& c : sc.cues) r << QString::fromStdString(c.toJson().dump());
        return r;
    };

    struct Fall {
        const char* name;
        const char* szene;  // the scene chosen in the dialog
        const char* gewerk;
        const char* nummer;
        const char* knopf;     // the create button's text
        bool hinweis;          // the line that names the cue there
        bool anlegbar;
        const char* cueId;     // the cue the new mark names ("" a new cue, nullptr no mark)
        const char* szeneDerMarke;
    };
    const Fall faelle[] = {
        {"number of the chosen scene", "s1", "licht", "3", "Marker auf Q3 setzen", true, true, "c3", "s1"},
        {"number of another scene", "s1", "licht", "99", "Marker auf Q99 setzen", true, true, "c99", "s2"},
        {"a new scene asked for", "__new__", "licht", "99", "Marker auf Q99 setzen", true, true, "c99", "s2"},
        {"blanks around it", "s1", "licht", " 99 ", "Marker auf Q99 setzen", true, true, "c99", "s2"},
        {"cue already in the prompt book", "s1", "licht", "1", "Marker auf Q1 setzen", true, false, nullptr, nullptr},
        {"the number in another department", "s1", "audio", "3", "+ A3 anlegen", false, true, "", "s1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QStringList vorher;
        for (const TextbookMarker& m : prod().textbookMarkers) vorher << m.id;
        const qsizetype szenen = prod().scenes.size();
        const QStringList cuesVorher = cueTexte();
        const QPoint pos = auf(0, 0.6, 0.4);
        maus(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, pos, Qt::NoButton);
        QPointer<MarkerPlacementDialog> d;
        ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<MarkerPlacementDialog*>("tb-platzieren")) && d->isVisible(); }));
        d->setSzene(QString::fromLatin1(f.szene));
        d->setGewerk(QString::fromLatin1(f.gewerk));
        d->nummerFeld()->setFocus();
        d->nummerFeld()->selectAll();
        QTest::keyClicks(d->nummerFeld(), QString::fromLatin1(f.nummer));
        EXPECT_EQ(d->anlegenKnopf()->text(), QString::fromUtf8(f.knopf));
        EXPECT_EQ(d->vorhandenHinweis()->isVisible(), f.hinweis);
        EXPECT_EQ(d->anlegenKnopf()->isEnabled(), f.anlegbar);
        QTest::keyClick(d->nummerFeld(), Qt::Key_Return);
        if (!f.anlegbar) {
            QCoreApplication::processEvents();
            ASSERT_FALSE(d.isNull());
            EXPECT_TRUE(d->isVisible());
            d->findChild<QPushButton*>("tb-platz-abbrechen")->click();
        }
        ASSERT_TRUE(warteBis([&] { return d.isNull(); }));
        QList<TextbookMarker> neu;
        for (const TextbookMarker& m : prod().textbookMarkers)
            if (!vorher.contains(m.id)) neu.append(m);
        EXPECT_EQ(prod().scenes.size(), szenen);
        if (!f.cueId) {
            EXPECT_TRUE(neu.isEmpty());
            EXPECT_EQ(cueTexte(), cuesVorher);
        } else if (QByteArray(f.cueId).isEmpty()) {
            ASSERT_EQ(neu.size(), 1);
            EXPECT_EQ(cueTexte().size(), cuesVorher.size() + 1);
            const auto ort = state()->findCue(neu.first().cueId);
            ASSERT_TRUE(ort && ort->cue);
            EXPECT_EQ(ort->cue->displayNum(), QStringLiteral("A3"));
        } else {
            ASSERT_EQ(neu.size(), 1);
            EXPECT_EQ(neu.first().cueId, QString::fromLatin1(f.cueId));
            EXPECT_EQ(neu.first().sceneId, QString::fromLatin1(f.szeneDerMarke));
            EXPECT_EQ(cueTexte(), cuesVorher);  // no twin, nothing of the cue changed
        }
        for (const TextbookMarker& m : neu) AppStateTextbookOps::removeTextbookMarker(*state(), m.id);
    }
}

// The dialog offers only what it applies: on a number the department has already the
// mark goes onto that cue as it stands, so neither scene, title nor fades are offered
// (what was typed there comes back with a free number); the explanation stands whole
// above the link choice, and a button that does nothing (the cue stands in the prompt
// book already) looks like every disabled button, not like the green one that acts.
TEST_F(TextbookTest, PlacementOnATakenNumberOffersOnlyWhatItApplies) {
    pdfLegen(1);
    state()->autoWarning = false;
    TextbookMarker steht;
    steht.type = QStringLiteral("cue");
    steht.cueId = QStringLiteral("c1");
    steht.sceneId = QStringLiteral("s1");
    steht.page = 0;
    steht.x = 0.5;
    steht.y = 0.9;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), steht));
    const QColor gruen(0x4C, 0xAF, 0x50);
    const auto fuellung = [](QPushButton* k) { return k->grab().toImage().pixelColor(3, k->height() / 2); };
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        state()->setAppLocale(QString::fromLatin1(sprache));
        QCoreApplication::processEvents();
        maus(QEvent::MouseButtonPress, auf(0, 0.4, 0.5), Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, auf(0, 0.4, 0.5), Qt::NoButton);
        QPointer<MarkerPlacementDialog> d;
        ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<MarkerPlacementDialog*>("tb-platzieren")) && d->isVisible(); }));
        ASSERT_TRUE(warteBis([&] { return d->titelFeld()->hasFocus(); }));
        QTest::keyClicks(d->titelFeld(), QStringLiteral("Laterne wird heller"));
        d->parameter().fadeIn->setText(QStringLiteral("4"));
        const auto nummer = [&](const char* n) {
            QTest::mouseClick(d->nummerFeld(), Qt::LeftButton);
            d->nummerFeld()->selectAll();
            QTest::keyClicks(d->nummerFeld(), QString::fromLatin1(n));
            QCoreApplication::processEvents();
        };
        const auto angeboten = [&] {
            return d->titelFeld()->isVisible() || d->szenenWahl()->isVisible() || d->parameter().fadeIn->isVisible();
        };
        nummer("3");
        EXPECT_FALSE(angeboten());
        EXPECT_TRUE(d->linkWahl()->isVisible());
        QLabel* hinweis = d->vorhandenHinweis();
        ASSERT_TRUE(hinweis->isVisible());
        EXPECT_GE(hinweis->height(), hinweis->heightForWidth(hinweis->width())) << hinweis->text().toStdString();
        const int unten = hinweis->mapTo(d.data(), QPoint(0, hinweis->height())).y();
        EXPECT_LE(unten, d->linkWahl()->mapTo(d.data(), QPoint(0, 0)).y());
        EXPECT_GE(d->height(), d->layout()->totalHeightForWidth(d->width()));
        EXPECT_TRUE(d->anlegenKnopf()->isEnabled());
        EXPECT_EQ(fuellung(d->anlegenKnopf()), gruen);
        // The cue that stands in the prompt book already: the button does nothing and shows it.
        nummer("1");
        EXPECT_FALSE(d->anlegenKnopf()->isEnabled());
        const QColor aus = fuellung(d->anlegenKnopf());
        EXPECT_NE(aus, gruen);
        EXPECT_LT(std::abs(aus.green() - aus.red()), 30) << aus.name().toStdString();
        // A free number makes a cue: scene, title and fades come back as they were typed.
        nummer("77");
        EXPECT_TRUE(d->titelFeld()->isVisible() && d->szenenWahl()->isVisible() && d->parameter().fadeIn->isVisible());
        EXPECT_EQ(d->titelFeld()->text(), QStringLiteral("Laterne wird heller"));
        EXPECT_EQ(d->parameter().fadeIn->text(), QStringLiteral("4"));
        // Onto Q3: the mark, and the cue as it was.
        nummer("3");
        const Cue vorher = *state()->findCue(QStringLiteral("c3"))->cue;
        QTest::keyClick(d->nummerFeld(), Qt::Key_Return);
        ASSERT_TRUE(warteBis([&] { return d.isNull(); }));
        const TextbookMarker* neu = nullptr;
        for (const TextbookMarker& m : prod().textbookMarkers)
            if (m.cueId == QLatin1String("c3")) neu = &m;
        ASSERT_NE(neu, nullptr);
        const Cue& nachher = *state()->findCue(QStringLiteral("c3"))->cue;
        EXPECT_EQ(nachher.title, vorher.title);
        EXPECT_EQ(nachher.fadeIn, vorher.fadeIn);
        AppStateTextbookOps::removeTextbookMarker(*state(), neu->id);
    }
    state()->setAppLocale(QStringLiteral("de"));
}

// A refused new scene makes nothing: no other scene's cue is renumbered or recoloured.
TEST_F(TextbookTest, PlacementWithARefusedSceneCreatesNothing) {
    pdfLegen(1);
    prod().scenes.clear();
    Scene s;
    s.id = "s1";
    s.cues = {tbCue("c1", "1", "licht")};
    prod().scenes = {s};
    state()->notifyListeners();
    auto* d = new MarkerPlacementDialog(*state(), 0, 0.5, 0.5, [&](const TextbookMarker& m) { AppStateTextbookOps::addTextbookMarker(*state(), m); }, screen());
    d->setSzene(QStringLiteral("__new__"));
    d->setGewerk(QStringLiteral("audio"));
    d->nummerFeld()->setText(QStringLiteral("99"));
    const QString json = QStringLiteral("{\"%1\":{\"path\":\"/tmp/geteilt.kulisso\",\"gewerk\":\"readonly\"}}").arg(prod().id);
    ASSERT_TRUE(state()->_put(QStringLiteral("sharedLinks"), QuelmValue(json)));
    ASSERT_FALSE(state()->_darfSchreiben());
    d->anlegenKnopf()->click();
    ASSERT_EQ(prod().scenes.size(), 1);
    ASSERT_EQ(prod().scenes.first().cues.size(), 1);
    EXPECT_EQ(prod().scenes.first().cues.first().num, QStringLiteral("1"));
    EXPECT_EQ(prod().scenes.first().cues.first().gewerk, QStringLiteral("licht"));
    EXPECT_TRUE(prod().textbookMarkers.isEmpty());
}

TEST_F(TextbookTest, EscapeEndsLinkMode) {
    pdfLegen(1);
    screen()->setVerknuepfQuelle(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen()->findChild<QWidget*>("verknuepfen-band")->isVisible());
    screen()->setFocus();
    QTest::keyClick(screen(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen()->verknuepfQuelle().has_value());
    EXPECT_FALSE(screen()->findChild<QWidget*>("verknuepfen-band")->isVisible());
}

TEST_F(TextbookTest, MarginNotesAreWrittenOnlyIntoTheirOwnNote) {
    pdfLegen(1);
    const QRectF r = spalte()->seitenRechteck(0);
    const QPoint rand(int(r.right() + 30), int(r.top() + 0.3 * r.height() + 4));
    QTest::mouseDClick(spalte(), Qt::LeftButton, Qt::NoModifier, rand);
    ASSERT_EQ(prod().textbookNotes.size(), 1);
    const QString id = prod().textbookNotes.first().id;
    EXPECT_NEAR(prod().textbookNotes.first().y, 0.3, 0.01);
    // A new note opens ready for typing; the text is stored, trimmed, after a pause.
    QPlainTextEdit* feld = nullptr;
    ASSERT_TRUE(warteBis([&] { return (feld = spalte()->findChild<QPlainTextEdit*>("tb-notiz-feld")) && feld->isVisible(); }));
    QTest::keyClicks(feld, QStringLiteral("Pause halten "));
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(prod().textbookNotes.first().text.isEmpty());
    ASSERT_TRUE(warteBis([&] { return prod().textbookNotes.first().text == QStringLiteral("Pause halten"); }));
    EXPECT_GE(uhr.elapsed(), SeitenSpalte::kNotizPauseMs - 20);
    // The editor keeps the blank until editing ends; ending it stores at once.
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("Pause halten "));
    QTest::keyClicks(feld, QStringLiteral("!"));
    spalte()->notizFertig();
    ASSERT_EQ(prod().textbookNotes.size(), 1);
    EXPECT_EQ(prod().textbookNotes.first().text, QStringLiteral("Pause halten !"));
    ASSERT_TRUE(warteBis([&] { return !spalte()->findChild<QPlainTextEdit*>("tb-notiz-feld"); }));
    const QRectF r2 = spalte()->seitenRechteck(0);
    EXPECT_EQ(spalte()->notizBei(QPointF(r2.right() + 100, r2.top() + 0.3 * r2.height() + 10)), id)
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

namespace {

// Sends a drag over `ziel` and drops it; false when the target refused the drag.
bool fallenLassen(QWidget* ziel, QMimeData* mime, QPoint pos) {
    QDragEnterEvent ein(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ziel, &ein);
    if (!ein.isAccepted()) return false;
    QDropEvent ab(QPointF(pos), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ziel, &ab);
    QCoreApplication::processEvents();
    return true;
}

bool cueFallenLassen(QWidget* ziel, const Scene& s, const Cue& c, QPoint pos = QPoint(20, 10)) {
    std::unique_ptr<QMimeData> mime(alsMimeDaten(cueZiehDaten(s, c)));
    return fallenLassen(ziel, mime.get(), pos);
}

}  // namespace

TEST_F(TextbookTest, ListTakesDropsJoinsUnlinksAndRefuses) {
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste"); }));
    RegiebuchListeAnsicht* liste = screen()->liste();
    const auto ids = [&] {
        QStringList aus;
        for (const ListenZeile& z : liste->zeilen()) {
            QStringList cues;
            for (const Cue& c : z.cues) cues << c.id;
            aus << cues.join(QLatin1Char('+'));
        }
        return aus.join(QLatin1Char(' '));
    };
    // Empty: the hint and the tall drop area.
    EXPECT_TRUE(liste->hinweis()->isVisible());
    ASSERT_NE(liste->ablage(), nullptr);
    const int hochLeer = liste->ablage()->height();
    EXPECT_GE(hochLeer, 80);

    const Scene s = prod().scenes.first();
    for (const Cue& c : s.cues) ASSERT_TRUE(cueFallenLassen(liste->ablage(), s, c));
    EXPECT_EQ(ids(), QStringLiteral("c1 c2 c3"));
    EXPECT_FALSE(liste->hinweis()->isVisible());
    EXPECT_LT(liste->ablage()->height(), hochLeer);
    // One scene heading above the first row.
    auto* kopf = qobject_cast<QLabel*>(liste->sicht()->zeile(RegiebuchListeAnsicht::kSzene, liste->zeilen()[0].markers.first().id));
    ASSERT_NE(kopf, nullptr);
    EXPECT_EQ(kopf->text(), QStringLiteral("Erster Akt"));
    EXPECT_EQ(liste->sicht()->zeile(RegiebuchListeAnsicht::kSzene, liste->zeilen()[1].markers.first().id), nullptr);

    // A cue dropped on a row goes in before it.
    ListenZeilenAnsicht* dritte = liste->zeile(liste->zeilen()[2].markers.first().id);
    ASSERT_NE(dritte, nullptr);
    ASSERT_TRUE(cueFallenLassen(dritte, s, s.cues[0]));
    EXPECT_EQ(ids(), QStringLiteral("c2 c1 c3"));

    // The first row has no link button; the second's joins it to the first.
    ListenZeilenAnsicht* erste = liste->zeile(liste->zeilen()[0].markers.first().id);
    ListenZeilenAnsicht* zweite = liste->zeile(liste->zeilen()[1].markers.first().id);
    EXPECT_FALSE(erste->verbinden()->isVisible());
    ASSERT_TRUE(zweite->verbinden()->isVisible());
    EXPECT_EQ(zweite->verbinden()->toolTip(), QStringLiteral("Mit der Zeile darüber zu einem Block verbinden"));
    // A row of one cue has no unlink icon: its plate is painted by the row, with nothing
    // to press.
    EXPECT_TRUE(erste->schilder().isEmpty());
    QTest::mouseClick(zweite->verbinden(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(ids(), QStringLiteral("c1+c2 c3"));
    // A block: framed in its first cue's department colour, an unlink icon on each plate.
    ListenZeilenAnsicht* block = liste->zeile(liste->zeilen()[0].markers.first().id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->rahmenFarbe().rgb(), tbGewerkFarbe(QStringLiteral("licht")).rgb());
    EXPECT_NEAR(block->rahmenFarbe().alphaF(), 0.6, 0.01);
    ASSERT_EQ(block->schilder().size(), 2);
    ListenCueSchild* ton = block->schilder()[1];
    EXPECT_EQ(ton->cueId(), QStringLiteral("c2"));
    ASSERT_FALSE(ton->loesenRechteck().isEmpty());
    // Unlinking puts the cue in a row of its own right below the block.
    QTest::mouseClick(ton, Qt::LeftButton, Qt::NoModifier, ton->loesenRechteck().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ids(), QStringLiteral("c1 c2 c3"));

    // Moving a row by its handle's drag data: the first row dropped on the last row's
    // lower half goes to the end.
    ListenZeilenAnsicht* letzte = liste->zeile(liste->zeilen()[2].markers.first().id);
    auto* zeilenDaten = new QMimeData;
    zeilenDaten->setData(QString::fromLatin1(kListenZeileTyp), "0");
    std::unique_ptr<QMimeData> halter(zeilenDaten);
    ASSERT_TRUE(fallenLassen(letzte, zeilenDaten, QPoint(20, letzte->height() - 4)));
    EXPECT_EQ(ids(), QStringLiteral("c2 c3 c1"));

    // Another type is refused without a message; a cue only on the music gets one.
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_NE(host, nullptr);
    host->verbergen();
    std::unique_ptr<QMimeData> szene(alsMimeDaten({{QStringLiteral("type"), QStringLiteral("scene")}, {QStringLiteral("sceneId"), QStringLiteral("s1")}}));
    EXPECT_FALSE(fallenLassen(liste->ablage(), szene.get(), QPoint(20, 10)));
    EXPECT_FALSE(liste->_nimmCue({{QStringLiteral("type"), QStringLiteral("scene")}, {QStringLiteral("cueId"), QStringLiteral("c9")}}, std::nullopt));
    EXPECT_EQ(host->karte(), nullptr);
    Cue musik = tbCue("c9", "9", "audio");
    prod().scenes[0].cues.append(musik);
    TimeMarker tm;
    tm.type = QStringLiteral("cue");
    tm.cueId = QStringLiteral("c9");
    prod().timeMarkers.append(tm);
    state()->notifyListeners();
    ASSERT_TRUE(cueFallenLassen(liste->ablage(), prod().scenes[0], musik));
    EXPECT_EQ(ids(), QStringLiteral("c2 c3 c1"));
    ASSERT_TRUE(warteBis([&] { return host->karte() != nullptr; }));
    EXPECT_EQ(host->karte()->text(), QStringLiteral("A9 liegt schon im Audio Mark, nur verankerte Cues dürfen zusätzlich ins Regiebuch."));
}

TEST_F(TextbookTest, ListRowNotesHeaderAndDeleteWithUndo) {
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste"); }));
    RegiebuchListeAnsicht* liste = screen()->liste();
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_NE(host, nullptr);
    // The header's button takes over every cue and says how many.
    QTest::mouseClick(liste->alleKnopf(), Qt::LeftButton, Qt::NoModifier, liste->alleKnopf()->rect().center());
    ASSERT_EQ(liste->zeilen().size(), 3);
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text() == QStringLiteral("3 Cues übernommen"); }));
    host->verbergen();
    QTest::mouseClick(liste->alleKnopf(), Qt::LeftButton, Qt::NoModifier, liste->alleKnopf()->rect().center());
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text() == QStringLiteral("Kein Cue dazugekommen"); }));
    host->verbergen();

    // Typing in a row's note stores every change on the row's first mark; the field
    // and what is typed survive rebuilds.
    const QString id = liste->zeilen()[1].markers.first().id;
    ListenZeilenAnsicht* zeile = liste->zeile(id);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->notiz()->placeholderText(), QStringLiteral("Notiz, Stichwort"));
    zeile->notiz()->setFocus();
    QTest::keyClicks(zeile->notiz(), QStringLiteral("Licht"));
    EXPECT_EQ(marke(id)->notiz, QStringLiteral("Licht"));
    QTest::keyClicks(zeile->notiz(), QStringLiteral(" aus"));
    state()->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_EQ(liste->zeile(id), zeile);
    EXPECT_EQ(zeile->notiz()->toPlainText(), QStringLiteral("Licht aus"));
    EXPECT_EQ(marke(id)->notiz, QStringLiteral("Licht aus"));
    // A change from elsewhere shows in the field.
    AppStateTextbookOps::listenNotizSetzen(*state(), id, QStringLiteral("Stand-by Licht"));
    QCoreApplication::processEvents();
    EXPECT_EQ(zeile->notiz()->toPlainText(), QStringLiteral("Stand-by Licht"));

    // From 520 points of content on, the note stands beside the cues; narrower below.
    zeile->resize(535, zeile->height());
    EXPECT_FALSE(zeile->breit());
    EXPECT_GT(zeile->notiz()->geometry().top(), zeile->griffRechteck().top());
    zeile->resize(536, zeile->height());
    EXPECT_TRUE(zeile->breit());
    EXPECT_EQ(zeile->notiz()->geometry().top(), zeile->griffRechteck().top());

    // Delete takes the row out of the list (the cue stays); the notice takes it back.
    auto* loeschen = zeile->loeschen();
    EXPECT_EQ(loeschen->toolTip(), QStringLiteral("Aus der Liste nehmen"));
    QTest::mouseClick(loeschen, Qt::LeftButton, Qt::NoModifier, loeschen->rect().center());
    QCoreApplication::processEvents();
    ASSERT_EQ(liste->zeilen().size(), 2);
    EXPECT_EQ(prod().scenes[0].cues.size(), 3);
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->aktionKnopf(); }));
    host->karte()->aktionKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return liste->zeilen().size() == 3; }));
    EXPECT_EQ(marke(id)->notiz, QStringLiteral("Stand-by Licht"));
}

// The row paints its titles and its handle itself: the titles cut to the lines the row
// holds, the handle's cursor and tooltip where the pointer is, its press starting the
// move with the row's place in the list.
TEST_F(TextbookTest, ListRowPaintsItsTitlesAndTheHandleMovesIt) {
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste"); }));
    RegiebuchListeAnsicht* liste = screen()->liste();
    prod().scenes[0].cues[1].title = QStringLiteral("Lang ").repeated(80);
    state()->notifyListeners();
    ASSERT_EQ(AppStateTextbookOps::alleCuesInDieListe(*state()), 3);
    QCoreApplication::processEvents();
    ListenZeilenAnsicht *kurz = nullptr, *lang = nullptr;
    ASSERT_TRUE(warteBis([&] {
        kurz = liste->zeile(liste->zeilen()[0].markers.first().id);
        lang = liste->zeile(liste->zeilen()[1].markers.first().id);
        return kurz && lang && kurz->isVisible() && lang->isVisible();
    }));
    EXPECT_EQ(kurz->titelText(), QStringLiteral("Titel 1"));
    EXPECT_EQ(kurz->accessibleName(), QStringLiteral("Titel 1"));
    // The plate of its one cue, outlined in the department's colour.
    const QRect schild = kurz->schildRechteck();
    ASSERT_FALSE(schild.isEmpty());
    EXPECT_TRUE(kurz->rect().contains(schild));
    EXPECT_LT(schild.right(), kurz->titelRechteck().right());
    const QImage bild = kurz->grab().toImage();
    const QColor rand = bild.pixelColor(schild.center().x(), schild.top());
    const QColor gewerk = tbGewerkFarbe(liste->zeilen()[0].cue().gewerk);
    EXPECT_LE(std::abs(rand.red() - gewerk.red()) + std::abs(rand.green() - gewerk.green()) + std::abs(rand.blue() - gewerk.blue()), 24);
    EXPECT_TRUE(kurz->rect().contains(kurz->titelRechteck()));
    // A long title takes two lines and ends cut.
    EXPECT_TRUE(lang->titelText().endsWith(QChar(0x2026)));
    EXPECT_LT(lang->titelText().size(), prod().scenes[0].cues[1].title.trimmed().size());
    EXPECT_GE(lang->titelRechteck().height(), 2 * lang->fontMetrics().lineSpacing());
    EXPECT_TRUE(lang->rect().contains(lang->titelRechteck()));

    // The pointer over the handle: the open hand and the handle's tooltip; beside it
    // neither.
    const QPoint griff = kurz->griffRechteck().center();
    QTest::mouseMove(kurz, griff);
    ASSERT_TRUE(warteBis([&] { return kurz->cursor().shape() == Qt::OpenHandCursor; }));
    QHelpEvent hilfe(QEvent::ToolTip, griff, kurz->mapToGlobal(griff));
    QCoreApplication::sendEvent(kurz, &hilfe);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Ziehen: früher oder später"));
    const QPoint daneben = kurz->titelRechteck().center();
    QTest::mouseMove(kurz, daneben);
    ASSERT_TRUE(warteBis([&] { return kurz->cursor().shape() != Qt::OpenHandCursor; }));
    QHelpEvent hilfeDaneben(QEvent::ToolTip, daneben, kurz->mapToGlobal(daneben));
    QCoreApplication::sendEvent(kurz, &hilfeDaneben);
    EXPECT_TRUE(warteBis([] { return QToolTip::text().isEmpty(); }));

    // A press on the handle starts a move carrying the row's place (the move's data
    // stays with the row until the event loop next turns); a press beside it starts none.
    const auto gezogen = [&]() -> QByteArray {
        const QList<QDrag*> drags = lang->findChildren<QDrag*>();
        return drags.isEmpty() || !drags.last()->mimeData() ? QByteArray() : drags.last()->mimeData()->data(QString::fromLatin1(kListenZeileTyp));
    };
    QTest::mousePress(lang, Qt::LeftButton, {}, lang->titelRechteck().center());
    EXPECT_TRUE(gezogen().isEmpty());
    QTest::mouseRelease(lang, Qt::LeftButton, {}, lang->titelRechteck().center());
    QTest::mousePress(lang, Qt::LeftButton, {}, lang->griffRechteck().center());
    EXPECT_EQ(gezogen(), QByteArray("1"));
    QTest::mouseRelease(lang, Qt::LeftButton, {}, lang->griffRechteck().center());

    // The link button at rest looks as the style draws a tool button with its icon.
    QAbstractButton* verbinden = lang->verbinden();
    ASSERT_TRUE(verbinden->isVisible());
    ASSERT_FALSE(verbinden->underMouse());
    // Beside it in the same row, so that it has the same style, palette and font.
    QToolButton gleich(lang);
    gleich.setAutoRaise(true);
    gleich.setIcon(verbinden->icon());
    gleich.setIconSize(verbinden->iconSize());
    gleich.resize(verbinden->size());
    EXPECT_EQ(verbinden->grab().toImage(), gleich.grab().toImage());
}

// A row's note is painted until it is used: opening makes no editor; a press into the
// note, as the pointer makes it through the window, makes the row's editor with the
// cursor where pressed, and the keys after it go in; Tab goes on to the next row's note.
TEST_F(TextbookTest, ListRowNoteTakesAPressAndTheKeysAfterIt) {
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste"); }));
    RegiebuchListeAnsicht* liste = screen()->liste();
    ASSERT_EQ(AppStateTextbookOps::alleCuesInDieListe(*state()), 3);
    QCoreApplication::processEvents();
    const QString erste = liste->zeilen()[1].markers.first().id, zweite = liste->zeilen()[2].markers.first().id;
    AppStateTextbookOps::listenNotizSetzen(*state(), erste, QStringLiteral("Licht aus"));
    AppStateTextbookOps::listenNotizSetzen(*state(), zweite, QStringLiteral("Ton und Licht"));
    QCoreApplication::processEvents();
    ListenZeilenAnsicht *zeile = nullptr, *naechste = nullptr;
    ASSERT_TRUE(warteBis([&] {
        zeile = liste->zeile(erste);
        naechste = liste->zeile(zweite);
        return zeile && naechste && zeile->isVisible() && naechste->isVisible();
    }));
    for (const ListenZeile& z : liste->zeilen())
        if (ListenZeilenAnsicht* r = liste->zeile(z.markers.first().id)) EXPECT_FALSE(r->hatNotizFeld());
    QWidget* fenster = zeile->window();
    QApplication::setActiveWindow(fenster);
    ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == fenster; }));
    const auto tippen = [](const QString& text) {
        for (const QChar c : text) {
            QTest::keyClicks(nullptr, QString(c));
            QCoreApplication::processEvents();
        }
    };
    const auto druecken = [&](ListenZeilenAnsicht* r, QPoint imBild) {
        const QPoint punkt = r->notizFlaeche()->mapTo(fenster, imBild);
        QWidget* ziel = fenster->childAt(punkt);
        EXPECT_EQ(ziel, r->notizFlaeche());
        if (!ziel) return punkt;
        QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(fenster, punkt));
        QCoreApplication::processEvents();
        return punkt;
    };

    // Pressed right of the text: the cursor at its end.
    druecken(zeile, QPoint(zeile->notizFlaeche()->width() - 12, zeile->notizFlaeche()->height() / 2));
    ASSERT_TRUE(zeile->hatNotizFeld());
    EXPECT_FALSE(zeile->notizFlaeche()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), zeile->notiz());
    tippen(QStringLiteral(" jetzt"));
    EXPECT_EQ(zeile->notiz()->toPlainText(), QStringLiteral("Licht aus jetzt"));
    EXPECT_EQ(marke(erste)->notiz, QStringLiteral("Licht aus jetzt"));
    EXPECT_FALSE(naechste->hatNotizFeld());

    // Tab goes on to the next row's note (past the row's buttons that take the focus).
    for (int i = 0; i < 4 && !naechste->isAncestorOf(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(naechste->hatNotizFeld());
    EXPECT_EQ(QApplication::focusWidget(), naechste->notiz());
    tippen(QStringLiteral("!"));
    EXPECT_EQ(marke(zweite)->notiz.size(), QStringLiteral("Ton und Licht!").size());
    EXPECT_EQ(marke(erste)->notiz, QStringLiteral("Licht aus jetzt"));

    // A press inside the text of a note made meanwhile puts the cursor there.
    ListenZeilenAnsicht* dritte = liste->zeile(liste->zeilen()[0].markers.first().id);
    ASSERT_NE(dritte, nullptr);
    AppStateTextbookOps::listenNotizSetzen(*state(), liste->zeilen()[0].markers.first().id, QStringLiteral("Vorhang auf"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(dritte->hatNotizFeld());
    const QFontMetrics fm(dritte->notizFlaeche()->font());
    const QPoint punkt = druecken(dritte, QPoint(fm.horizontalAdvance(QStringLiteral("Vorhang")) + 10, dritte->notizFlaeche()->height() / 2));
    ASSERT_TRUE(dritte->hatNotizFeld());
    const int stelle = dritte->notiz()->textCursor().position();
    EXPECT_EQ(stelle, dritte->notiz()->cursorForPosition(dritte->notiz()->viewport()->mapFrom(fenster, punkt)).position());
    EXPECT_GT(stelle, 0);
    EXPECT_LT(stelle, QStringLiteral("Vorhang auf").size());
    tippen(QStringLiteral("X"));
    EXPECT_EQ(dritte->notiz()->toPlainText(), QStringLiteral("Vorhang auf").insert(stelle, QLatin1Char('X')));
}

// What a key in a row's note changes: the note of the row's first mark (a block's other
// marks lose theirs), the list's rows, and with a second line the row's height and the
// place of the rows below it.
TEST_F(TextbookTest, ListRowNoteKeysReachTheMarksAndTheRowsBelow) {
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste"); }));
    RegiebuchListeAnsicht* liste = screen()->liste();
    ASSERT_EQ(AppStateTextbookOps::alleCuesInDieListe(*state()), 3);
    QCoreApplication::processEvents();
    ASSERT_EQ(liste->zeilen().size(), 3);
    // The first two rows made one block, the second's mark holding a note of its own.
    const QString zweite = liste->zeilen()[1].markers.first().id;
    AppStateTextbookOps::listenNotizSetzen(*state(), zweite, QStringLiteral("alt"));
    AppStateTextbookOps::listenZeileVerbinden(*state(), zweite);
    QCoreApplication::processEvents();
    ASSERT_EQ(liste->zeilen().size(), 2);
    ASSERT_EQ(liste->zeilen()[0].markers.size(), 2);
    const QString block = liste->zeilen()[0].markers.first().id;
    const QString andere = liste->zeilen()[0].markers.last().id;
    const QString unten = liste->zeilen()[1].markers.first().id;
    ListenZeilenAnsicht* zeile = liste->zeile(block);
    ASSERT_NE(zeile, nullptr);
    zeile->notiz()->selectAll();
    zeile->notiz()->setFocus();
    QTest::keyClicks(zeile->notiz(), QStringLiteral("Licht"));
    EXPECT_EQ(marke(block)->notiz, QStringLiteral("Licht"));
    EXPECT_EQ(marke(andere)->notiz, QString());
    EXPECT_EQ(liste->zeilen()[0].markers.first().notiz, QStringLiteral("Licht"));
    EXPECT_EQ(liste->zeilen()[0].markers.last().notiz, QString());

    const int untenVorher = liste->zeile(unten)->y();
    QTest::keyClick(zeile->notiz(), Qt::Key_Return);
    QTest::keyClicks(zeile->notiz(), QStringLiteral("aus"));
    QCoreApplication::processEvents();
    EXPECT_EQ(marke(block)->notiz, QStringLiteral("Licht\naus"));
    EXPECT_EQ(liste->zeile(block), zeile);
    EXPECT_EQ(zeile->notiz()->toPlainText(), QStringLiteral("Licht\naus"));
    ASSERT_NE(liste->zeile(unten), nullptr);
    EXPECT_GT(liste->zeile(unten)->y(), untenVorher);
    EXPECT_EQ(liste->zeile(unten)->y(), zeile->geometry().bottom() + 1);
}

TEST_F(TextbookTest, ListOfTwoThousandRowsBuildsOnlyTheRowsInView) {
    Scene gross;
    gross.id = QStringLiteral("s2");
    gross.title = QStringLiteral("Zweiter Akt");
    for (int i = 0; i < 2000; ++i) gross.cues.append(tbCue(QStringLiteral("g%1").arg(i), QString::number(100 + i), QStringLiteral("licht")));
    prod().scenes.append(gross);
    for (int i = 0; i < 2000; ++i) {
        TextbookMarker m;
        m.type = QStringLiteral("cue");
        m.page = -1;
        m.y = i;
        m.cueId = QStringLiteral("g%1").arg(i);
        m.sceneId = QStringLiteral("s2");
        prod().textbookMarkers.append(m);
    }
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() == QLatin1String("liste") && screen()->liste()->zeilen().size() == 2000; }));
    QCoreApplication::processEvents();
    RegiebuchListeAnsicht* liste = screen()->liste();
    EXPECT_GT(liste->sicht()->gebauteAnzahl(), 0);
    EXPECT_LT(liste->sicht()->gebauteAnzahl(), 80);
    // The last row is built once it is brought into view, and its note stores.
    const QString letzte = liste->zeilen().last().markers.first().id;
    EXPECT_EQ(liste->zeile(letzte), nullptr);
    ASSERT_TRUE(liste->sicht()->inSichtBringen(RegiebuchListeAnsicht::kZeile, letzte));
    QCoreApplication::processEvents();
    ListenZeilenAnsicht* z = liste->zeile(letzte);
    ASSERT_NE(z, nullptr);
    EXPECT_LT(liste->sicht()->gebauteAnzahl(), 80);
    z->notiz()->setFocus();
    QTest::keyClicks(z->notiz(), QStringLiteral("Ende"));
    EXPECT_EQ(marke(letzte)->notiz, QStringLiteral("Ende"));
}

}  // namespace

// ---- Marks: hover, chooser, actions and dialogs ------------------------------------------

namespace {

TextbookMarker tbMarke(const char* typ, const char* cueId, double y, int seite = 0) {
    TextbookMarker m;
    m.type = QString::fromLatin1(typ);
    m.cueId = QString::fromLatin1(cueId);
    m.sceneId = QStringLiteral("s1");
    m.page = seite;
    m.x = 0.5;
    m.y = y;
    return m;
}

}  // namespace

TEST_F(TextbookTest, LabelHoverStaysForItsDelayAndReportsOnce) {
    pdfLegen(1);
    state()->autoWarning = false;
    const TextbookMarker m = tbMarke("cue", "c2", 0.3);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    QCoreApplication::processEvents();
    const auto feld = spalte()->feldVon(m.id);
    ASSERT_TRUE(feld.has_value());
    QSignalSpy spy(spalte(), &SeitenSpalte::schildHover);
    const QPoint drin = feld->center().toPoint();
    const QPoint draussen = auf(0, 0.9, 0.9);

    maus(QEvent::MouseMove, drin, Qt::NoButton);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), m.id);
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_TRUE(spalte()->hoverKnoepfe().contains("loeschen"));
    EXPECT_TRUE(spalte()->hoverKnoepfe().contains("link"));
    EXPECT_TRUE(spalte()->hoverKnoepfe().contains("achtung"));
    // An audio cue without a length shows the dash in its details.
    EXPECT_TRUE(spalte()->hoverPanelZeilen().contains(QStringLiteral("Länge: –"))) << spalte()->hoverPanelZeilen().join("|").toStdString();

    // Leaving and coming back within the delay: no report, the actions stay.
    maus(QEvent::MouseMove, draussen, Qt::NoButton);
    maus(QEvent::MouseMove, drin, Qt::NoButton);
    EXPECT_FALSE(spy.wait(SeitenSpalte::kHoverNachlaufMs + 300));
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(spalte()->hoverSchild().value_or(""), m.id);

    // Leaving for longer: exactly one false, not before the delay.
    QElapsedTimer uhr;
    uhr.start();
    maus(QEvent::MouseMove, draussen, Qt::NoButton);
    ASSERT_TRUE(warteBis([&] { return spy.size() == 2; }));
    EXPECT_GE(uhr.elapsed(), SeitenSpalte::kHoverNachlaufMs - 20);
    EXPECT_FALSE(spy.at(1).at(1).toBool());
    EXPECT_FALSE(spalte()->hoverSchild().has_value());
    EXPECT_TRUE(spalte()->hoverKnoepfe().isEmpty());
}

TEST_F(TextbookTest, DeleteAndTapOnALabelOfSeveralMarksAskWhichMark) {
    pdfLegen(1);
    state()->autoWarning = false;
    // Two linked light cues share one label.
    state()->linkCues(QStringLiteral("c1"), QStringLiteral("c3"));
    const TextbookMarker m = tbMarke("cue", "c1", 0.4);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    QCoreApplication::processEvents();
    ASSERT_EQ(vomTyp("cue").size(), 2);
    const auto feld = spalte()->feldVon(m.id);
    ASSERT_TRUE(feld.has_value());

    // The tap asks without "all"; choosing the second opens the second (the planner jump).
    maus(QEvent::MouseButtonPress, feld->center().toPoint(), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, feld->center().toPoint(), Qt::NoButton);
    QDialog* wahl = nullptr;
    ASSERT_TRUE(warteBis([&] { return (wahl = screen()->findChild<QDialog*>("tb-welche-marke")) && wahl->isVisible(); }));
    EXPECT_EQ(wahl->windowTitle(), QStringLiteral("Welche Marke?"));
    EXPECT_EQ(wahl->findChild<QPushButton*>("welche-alle"), nullptr);
    QString zweite;
    for (const TextbookMarker& x : prod().textbookMarkers)
        if (x.cueId == QLatin1String("c3")) zweite = x.id;
    ASSERT_NE(wahl->findChild<QPushButton*>("welche-" + zweite), nullptr);
    wahl->findChild<QPushButton*>("welche-" + zweite)->click();
    EXPECT_EQ(state()->planerFokusCueId.value_or(""), QStringLiteral("c3"));
    shell()->_switchTab(tabs::textbuch);
    ASSERT_TRUE(warteBis([&] { return screen()->isVisible() && !screen()->findChild<QDialog*>("tb-welche-marke"); }));
    QCoreApplication::processEvents();

    // Delete through the hover button: the chooser with "Alle 2"; all removes both.
    const auto feld2 = spalte()->feldVon(m.id);
    ASSERT_TRUE(feld2.has_value());
    maus(QEvent::MouseMove, feld2->center().toPoint(), Qt::NoButton);
    const QRectF loeschen = spalte()->hoverKnoepfe().value("loeschen");
    ASSERT_FALSE(loeschen.isEmpty());
    maus(QEvent::MouseButtonPress, loeschen.center().toPoint(), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, loeschen.center().toPoint(), Qt::NoButton);
    ASSERT_TRUE(warteBis([&] { return (wahl = screen()->findChild<QDialog*>("tb-welche-marke")) && wahl->isVisible(); }));
    auto* alle = wahl->findChild<QPushButton*>("welche-alle");
    ASSERT_NE(alle, nullptr);
    EXPECT_EQ(alle->text(), QStringLiteral("Alle 2"));
    alle->click();
    EXPECT_TRUE(vomTyp("cue").isEmpty());
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text().contains(QStringLiteral("gelöscht")); }));

    // A label of one mark deletes at once.
    const TextbookMarker einzeln = tbMarke("cue", "c2", 0.7);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), einzeln));
    QCoreApplication::processEvents();
    maus(QEvent::MouseMove, spalte()->feldVon(einzeln.id)->center().toPoint(), Qt::NoButton);
    const QPoint x = spalte()->hoverKnoepfe().value("loeschen").center().toPoint();
    maus(QEvent::MouseButtonPress, x, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, x, Qt::NoButton);
    ASSERT_TRUE(warteBis([&] { return marke(einzeln.id) == nullptr; }));
    EXPECT_EQ(screen()->findChild<QDialog*>("tb-welche-marke"), nullptr);
}

TEST_F(TextbookTest, HeadsUpAndStandbyForAGroupAreMadeOnce) {
    pdfLegen(1);
    state()->autoWarning = false;
    const QString rolle = AppStateTextbookOps::addRole(*state(), QStringLiteral("Chor"));
    const TextbookMarker cue = tbMarke("cue", "c1", 0.3);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), cue));
    TextbookMarker auftritt = tbMarke("auftritt", "", 0.5);
    auftritt.roleId = rolle;
    auftritt.linkCueId = QStringLiteral("c1");
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), auftritt));
    QCoreApplication::processEvents();

    // Through the hover button of the cue label.
    maus(QEvent::MouseMove, spalte()->feldVon(cue.id)->center().toPoint(), Qt::NoButton);
    const QRectF achtung = spalte()->hoverKnoepfe().value("achtung");
    ASSERT_FALSE(achtung.isEmpty());
    maus(QEvent::MouseButtonPress, achtung.center().toPoint(), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, achtung.center().toPoint(), Qt::NoButton);
    ASSERT_TRUE(warteBis([&] { return vomTyp("warning").size() == 1 && vomTyp("standby").size() == 1; }));
    const TextbookMarker w = vomTyp("warning").first();
    const TextbookMarker sb = vomTyp("standby").first();
    EXPECT_EQ(w.cueId, QStringLiteral("c1"));
    EXPECT_EQ(sb.roleId, rolle);
    EXPECT_EQ(sb.linkCueId, w.id);
    EXPECT_EQ(sb.label, QStringLiteral("Stand-by"));
    // A second run makes nothing more.
    TextbookSections::addHeadsUpForGroup(*screen(), *marke(cue.id));
    EXPECT_EQ(vomTyp("warning").size(), 1);
    EXPECT_EQ(vomTyp("standby").size(), 1);
    // A heads-up for a cue at the top goes to 0.
    const TextbookMarker oben = tbMarke("cue", "c2", 0.02);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), oben));
    TextbookSections::addHeadsUpForGroup(*screen(), oben);
    bool gefunden = false;
    for (const TextbookMarker& x : vomTyp("warning"))
        if (x.cueId == QLatin1String("c2")) {
            gefunden = true;
            EXPECT_EQ(x.y, 0.0);
        }
    EXPECT_TRUE(gefunden);
}

TEST_F(TextbookTest, LinkModeLinksByTapAndUnlinksAfterAsking) {
    pdfLegen(1);
    state()->autoWarning = false;
    const TextbookMarker a = tbMarke("cue", "c1", 0.2);
    const TextbookMarker b = tbMarke("cue", "c2", 0.6);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), a));
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), b));
    QCoreApplication::processEvents();
    // The link button of a label alone starts link mode.
    maus(QEvent::MouseMove, spalte()->feldVon(a.id)->center().toPoint(), Qt::NoButton);
    const QPoint link = spalte()->hoverKnoepfe().value("link").center().toPoint();
    maus(QEvent::MouseButtonPress, link, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, link, Qt::NoButton);
    ASSERT_TRUE(warteBis([&] { return screen()->verknuepfQuelle() == a.id; }));
    // A tap on the other label links; the notice names both.
    const QPoint ziel = spalte()->feldVon(b.id)->center().toPoint();
    maus(QEvent::MouseButtonPress, ziel, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, ziel, Qt::NoButton);
    ASSERT_TRUE(warteBis([&] { return !screen()->verknuepfQuelle().has_value(); }));
    EXPECT_EQ(marke(a.id)->linkCueId, QStringLiteral("c2"));
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text().contains(QStringLiteral("verknüpft")); }));

    // On a mark in a group the link action asks whether to take it out.
    TextbookSections::showLinkDialog(*screen(), *marke(a.id));
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = screen()->window()->findChild<QDialog*>("tb-entknuepfen")) && frage->isVisible(); }));
    QPushButton* loesen = nullptr;
    for (QPushButton* k : frage->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Lösen")) loesen = k;
    ASSERT_NE(loesen, nullptr);
    loesen->click();
    ASSERT_TRUE(warteBis([&] { return marke(a.id) && marke(a.id)->linkCueId.isEmpty(); }));
}

// The exit dialog: new, from an existing exit, everybody, nothing ticked.
TEST_F(TextbookTest, ExitDialogCases) {
    pdfLegen(1);
    const QString r1 = AppStateTextbookOps::addRole(*state(), QStringLiteral("Anna"));
    const QString r2 = AppStateTextbookOps::addRole(*state(), QStringLiteral("Ben"));
    const QString r3 = AppStateTextbookOps::addRole(*state(), QStringLiteral("Chor"));
    const auto dialog = [&]() -> QDialog* {
        QDialog* d = nullptr;
        warteBis([&] { return (d = screen()->findChild<QDialog*>("tb-abgang-dialog")) && d->isVisible(); });
        return d;
    };
    const auto tippe = [&](double y) {
        maus(QEvent::MouseButtonPress, auf(0, 0.5, y), Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, auf(0, 0.5, y), Qt::NoButton);
    };

    // New exit: ticked in another order, stored in the production's order; the tool ends.
    klick("tb-werkzeug-abgang");
    EXPECT_EQ(screen()->werkzeug(), QStringLiteral("abgang"));
    tippe(0.4);
    QDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    d->findChild<QCheckBox*>("abgang-rolle-" + r3)->setChecked(true);
    d->findChild<QCheckBox*>("abgang-rolle-" + r1)->setChecked(true);
    d->findChild<QPushButton*>("abgang-fertig")->click();
    ASSERT_EQ(vomTyp("abgang").size(), 1);
    EXPECT_EQ(vomTyp("abgang").first().rollen, (QStringList{r1, r3}));
    EXPECT_FALSE(vomTyp("abgang").first().alle);
    ASSERT_TRUE(warteBis([&] { return screen()->werkzeug() == QLatin1String("none"); }));

    // Nothing ticked on a new exit creates nothing; cancel as well.
    klick("tb-werkzeug-abgang");
    tippe(0.7);
    ASSERT_NE(d = dialog(), nullptr);
    d->findChild<QPushButton*>("abgang-fertig")->click();
    EXPECT_EQ(vomTyp("abgang").size(), 1);

    // From the existing exit: its roles are ticked; "Alle ab" stores everybody.
    const QString id = vomTyp("abgang").first().id;
    TextbookSections::abgangWaehlen(*screen(), 0, QPointF(0.5, 0.4), *marke(id));
    ASSERT_NE(d = dialog(), nullptr);
    EXPECT_TRUE(d->findChild<QCheckBox*>("abgang-rolle-" + r1)->isChecked());
    EXPECT_FALSE(d->findChild<QCheckBox*>("abgang-rolle-" + r2)->isChecked());
    d->findChild<QPushButton*>("abgang-alle")->click();
    ASSERT_NE(marke(id), nullptr);
    EXPECT_TRUE(marke(id)->alle);
    EXPECT_TRUE(marke(id)->rollen.isEmpty());

    // "Fertig" with nothing ticked deletes an existing exit.
    ASSERT_TRUE(warteBis([&] { return !screen()->findChild<QDialog*>("tb-abgang-dialog"); }));
    TextbookSections::abgangWaehlen(*screen(), 0, QPointF(0.5, 0.4), *marke(id));
    ASSERT_NE(d = dialog(), nullptr);
    d->findChild<QPushButton*>("abgang-fertig")->click();
    EXPECT_EQ(marke(id), nullptr);
}

TEST_F(TextbookTest, EntranceToolPlacesOneEntranceOrOpensTheCast) {
    pdfLegen(1);
    // Without roles: the cast opens and the tool ends.
    int besetzung = 0;
    TextbookScreen::setBesetzungsDialog([&](QWidget*, AppState&, std::function<void(const QString&)>) { ++besetzung; });
    klick("tb-werkzeug-auftritt");
    maus(QEvent::MouseButtonPress, auf(0, 0.5, 0.5), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, auf(0, 0.5, 0.5), Qt::NoButton);
    EXPECT_EQ(besetzung, 1);
    EXPECT_EQ(screen()->werkzeug(), QStringLiteral("none"));

    const QString r = AppStateTextbookOps::addRole(*state(), QStringLiteral("Anna"));
    klick("tb-werkzeug-auftritt");
    maus(QEvent::MouseButtonPress, auf(0, 0.4, 0.6), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, auf(0, 0.4, 0.6), Qt::NoButton);
    QDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = screen()->findChild<QDialog*>("tb-auftritt-dialog")) && d->isVisible(); }));
    d->findChild<QPushButton*>("auftritt-rolle-" + r)->click();
    ASSERT_EQ(vomTyp("auftritt").size(), 1);
    EXPECT_EQ(vomTyp("auftritt").first().roleId, r);
    EXPECT_EQ(vomTyp("auftritt").first().label, QStringLiteral("Anna"));
    EXPECT_NEAR(vomTyp("auftritt").first().y, 0.6, 0.01);
    ASSERT_TRUE(warteBis([&] { return screen()->werkzeug() == QLatin1String("none"); }));
    TextbookScreen::setBesetzungsDialog({});

    // The heads-up text dialog: blanks store an empty label.
    TextbookMarker w = tbMarke("warning", "c1", 0.2);
    w.label = QStringLiteral("Achtung");
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), w));
    TextbookSections::onMarkerTap(*screen(), w);
    QDialog* text = nullptr;
    ASSERT_TRUE(warteBis([&] { return (text = screen()->findChild<QDialog*>("tb-marken-text")) && text->isVisible(); }));
    EXPECT_EQ(text->windowTitle(), QStringLiteral("Achtung bearbeiten"));
    text->findChild<QLineEdit*>("tb-marken-text-feld")->setText(QStringLiteral("   "));
    QTest::keyClick(text->findChild<QLineEdit*>("tb-marken-text-feld"), Qt::Key_Return);
    ASSERT_NE(marke(w.id), nullptr);
    EXPECT_TRUE(marke(w.id)->label.isEmpty());
}

// Note cards and arrow tips are dragged; a drag that ends without a release leaves the note.
TEST_F(TextbookTest, NoteHandlesDragAndCancel) {
    pdfLegen(1);
    TextbookNote n;
    n.page = 0;
    n.y = 0.3;
    n.hasArrow = true;
    n.arrowX = 0.5;
    n.arrowY = 0.3;
    n.text = QStringLiteral("leise");
    AppStateTextbookOps::addTextbookNote(*state(), n);
    QCoreApplication::processEvents();
    const double H = spalte()->seitenRechteck(0).height();

    struct Fall {
        const char* name;
        bool pfeil;
        bool loslassen;
    };
    for (const Fall& f : {Fall{"card cancelled", false, false}, Fall{"arrow cancelled", true, false}, Fall{"card", false, true},
                          Fall{"arrow", true, true}}) {
        SCOPED_TRACE(f.name);
        const TextbookNote vorher = prod().textbookNotes.first();
        const QPoint von = f.pfeil ? spalte()->pfeilSpitze(n.id)->toPoint() : spalte()->notizGriff(n.id)->topLeft().toPoint() + QPoint(20, 6);
        const QPoint bis = f.pfeil ? auf(0, 0.2, 0.6) : von + QPoint(0, int(0.2 * H));
        ziehen(von, bis, Qt::NoModifier, f.loslassen);
        if (!f.loslassen) {
            QEvent weg(QEvent::UngrabMouse);
            QApplication::sendEvent(spalte(), &weg);
            AppStateTextbookOps::addTextbookStrike(*state(), TextbookStrike{});
        }
        const TextbookNote jetzt = prod().textbookNotes.first();
        if (!f.loslassen) {
            EXPECT_EQ(jetzt, vorher);
        } else if (f.pfeil) {
            EXPECT_NEAR(jetzt.arrowX, 0.2, 0.01);
            EXPECT_NEAR(jetzt.arrowY, 0.6, 0.01);
            // The note follows its arrow.
            EXPECT_NEAR(jetzt.y, 0.6, 0.01);
        } else {
            EXPECT_NEAR(jetzt.y, vorher.y + 0.2, 0.01);
            EXPECT_EQ(jetzt.text, QStringLiteral("leise"));
        }
    }
}

TEST_F(TextbookTest, MarginColumnHeadAndNoteControls) {
    pdfLegen(1);
    const auto tippen = [&](const std::optional<QRectF>& r) {
        ASSERT_TRUE(r.has_value());
        maus(QEvent::MouseButtonPress, r->center().toPoint(), Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, r->center().toPoint(), Qt::NoButton);
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(spalte()->tooltipBei(spalte()->kopfKnopf(0, "neu")->center()), QStringLiteral("Neue Notiz erstellen"));
    EXPECT_EQ(spalte()->tooltipBei(spalte()->kopfKnopf(0, "kleiner")->center()), QStringLiteral("Schrift der Notizen kleiner"));
    EXPECT_EQ(spalte()->tooltipBei(spalte()->kopfKnopf(0, "groesser")->center()), QStringLiteral("Schrift der Notizen größer"));
    // "+ Notiz" stacks new notes 0.1 apart from 0.3 and opens each for typing.
    for (int k = 0; k < 4; ++k) tippen(spalte()->kopfKnopf(0, "neu"));
    ASSERT_EQ(prod().textbookNotes.size(), 4);
    EXPECT_NEAR(prod().textbookNotes[3].y, 0.6, 1e-9);
    ASSERT_NE(spalte()->notizEditor(), nullptr);
    spalte()->notizFertig();
    // Colours by place among the page's notes.
    EXPECT_EQ(spalte()->notizFarbeVon(prod().textbookNotes[3].id), QColor(0xFF, 0xAB, 0x91));
    EXPECT_EQ(SeitenSpalte::notizFarbe(8), SeitenSpalte::notizFarbe(0));

    // The font size: one step per "A", kept within 10 and 22.
    struct Fall {
        double von;
        const char* knopf;
        double nach;
    };
    for (const Fall& f : {Fall{10, "kleiner", 10}, Fall{22, "groesser", 22}, Fall{12, "groesser", 13}, Fall{12, "kleiner", 11}}) {
        state()->setTbNoteFontSize(f.von);
        QCoreApplication::processEvents();
        tippen(spalte()->kopfKnopf(0, QString::fromLatin1(f.knopf)));
        EXPECT_EQ(state()->tbNoteFontSize, f.nach) << f.knopf << " " << f.von;
    }

    // The arrow button: on at 0.85 of the width at the note's height, off again.
    const QString id = prod().textbookNotes[1].id;
    const auto note = [&]() -> TextbookNote {
        for (const TextbookNote& n : prod().textbookNotes)
            if (n.id == id) return n;
        return {};
    };
    EXPECT_EQ(spalte()->tooltipBei(spalte()->notizKnopf(id, "pfeil")->center()), QStringLiteral("Pfeil zur PDF ziehen"));
    tippen(spalte()->notizKnopf(id, "pfeil"));
    EXPECT_TRUE(note().hasArrow);
    EXPECT_DOUBLE_EQ(note().arrowX, 0.85);
    EXPECT_DOUBLE_EQ(note().arrowY, note().y);
    EXPECT_EQ(spalte()->tooltipBei(spalte()->notizKnopf(id, "pfeil")->center()), QStringLiteral("Pfeil entfernen"));
    // The grip moves the note and its arrow's height together, stored on release.
    const double H = spalte()->seitenRechteck(0).height();
    const double vorher = note().y;
    const QPoint griff = spalte()->notizGriff(id)->center().toPoint();
    // (Upwards: a later note lies over this one lower down.)
    ziehen(griff, griff - QPoint(0, int(std::round(0.1 * H))));
    EXPECT_NEAR(note().y, vorher - 0.1, 0.005);
    EXPECT_DOUBLE_EQ(note().arrowY, note().y);
    tippen(spalte()->notizKnopf(id, "pfeil"));
    EXPECT_FALSE(note().hasArrow);

    // A note pushed past the foot stays at H − 70; one at 0 sits 44 below the top.
    TextbookNote tief;
    tief.page = 0;
    tief.y = 1.1;
    AppStateTextbookOps::addTextbookNote(*state(), tief);
    TextbookNote hoch;
    hoch.page = 0;
    hoch.y = 0;
    AppStateTextbookOps::addTextbookNote(*state(), hoch);
    QCoreApplication::processEvents();
    const QRectF seite = spalte()->seitenRechteck(0);
    EXPECT_NEAR(spalte()->notizKnopf(tief.id, "pfeil")->top(), seite.top() + seite.height() - 70, 0.5);
    EXPECT_NEAR(spalte()->notizKnopf(hoch.id, "pfeil")->top(), seite.top() + 44, 0.5);

    // Delete with undo; deleting the first note moves the colours of the others up.
    const QString erste = prod().textbookNotes[0].id, zweite = prod().textbookNotes[1].id;
    EXPECT_EQ(spalte()->tooltipBei(spalte()->notizKnopf(erste, "loeschen")->center()), QStringLiteral("Notiz löschen"));
    tippen(spalte()->notizKnopf(erste, "loeschen"));
    ASSERT_EQ(prod().textbookNotes.size(), 5);
    EXPECT_EQ(spalte()->notizFarbeVon(zweite), SeitenSpalte::notizFarbe(0));
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->aktionKnopf(); }));
    EXPECT_TRUE(host->karte()->text().startsWith(QStringLiteral("Notiz")));
    host->karte()->aktionKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return prod().textbookNotes.size() == 6; }));
    EXPECT_EQ(prod().textbookNotes[0].id, erste);
}

// The buttons that appear on hover say what they do.
TEST_F(TextbookTest, HoverButtonsCarryTheirTooltips) {
    pdfLegen(1);
    state()->autoWarning = false;
    const TextbookMarker m = tbMarke("cue", "c1", 0.3);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    TextbookStrike st;
    st.page = 0;
    st.x1 = 0.2;
    st.y1 = 0.8;
    st.x2 = 0.6;
    st.y2 = 0.8;
    AppStateTextbookOps::addTextbookStrike(*state(), st);
    QCoreApplication::processEvents();
    maus(QEvent::MouseMove, spalte()->feldVon(m.id)->center().toPoint(), Qt::NoButton);
    const QHash<QString, QRectF> knoepfe = spalte()->hoverKnoepfe();
    ASSERT_TRUE(knoepfe.contains("link"));
    EXPECT_EQ(spalte()->tooltipBei(knoepfe.value("link").center()), QStringLiteral("Mit Cue verknüpfen: danach ein anderes Schild anklicken"));
    ASSERT_TRUE(knoepfe.contains("achtung"));
    EXPECT_EQ(spalte()->tooltipBei(knoepfe.value("achtung").center()), QStringLiteral("Achtung-Hinweis hinzufügen"));
    state()->setAppLocale(QStringLiteral("en"));
    QCoreApplication::processEvents();
    EXPECT_EQ(spalte()->tooltipBei(knoepfe.value("achtung").center()), QStringLiteral("Add heads-up"));
    state()->setAppLocale(QStringLiteral("de"));
    QCoreApplication::processEvents();
    // The strike's delete button.
    maus(QEvent::MouseMove, auf(0, 0.4, 0.8), Qt::NoButton);
    ASSERT_EQ(spalte()->hoverStrich(), st.id);
    const auto knopf = spalte()->loeschKnopfVon(st.id);
    ASSERT_TRUE(knopf.has_value());
    EXPECT_EQ(spalte()->tooltipBei(knopf->center()), QStringLiteral("Strich löschen"));
}

// ---- The annotated PDF ------------------------------------------------------------------------------

namespace {

QString tbProgramm(const QString& name, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(name, args);
    p.waitForFinished(60000);
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// In English the export proposes an English file name; cancelled, nothing is written.
TEST_F(TextbookTest, ExportProposesTheNameInTheScreensLanguage) {
    pdfLegen(1);
    state()->setAppLocale(QStringLiteral("en"));
    QCoreApplication::processEvents();
    QStringList vorschlaege;
    DateiDialoge dialoge;
    dialoge.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlaege << a.vorschlag;
        return std::nullopt;
    };
    setDateiDialoge(dialoge);
    klick("tb-export");
    dateiDialogeZuruecksetzen();
    state()->setAppLocale(QStringLiteral("de"));
    QCoreApplication::processEvents();
    EXPECT_EQ(vorschlaege, QStringList{QStringLiteral("prompt_book_annotated.pdf")});
    EXPECT_FALSE(screen()->ausgabeStand().has_value());
}

TEST_F(TextbookTest, ExportWritesTheAnnotatedPdf) {
    pdfLegen(3);
    state()->autoWarning = false;
    state()->setTextbookCueLayout(QStringLiteral("aussen"));
    state()->tbNoteFontSize = 12;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), tbMarke("cue", "c1", 0.5)));
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    int gefragt = 0;
    DateiDialoge dialoge;
    dialoge.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        ++gefragt;
        EXPECT_EQ(a.vorschlag, QStringLiteral("textbuch_annotiert.pdf"));
        return dir.filePath(QStringLiteral("buch"));  // the ending is added
    };
    setDateiDialoge(dialoge);
    QSignalSpy fertig(screen(), &TextbookScreen::exportFertig);
    klick("tb-export");
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(screen()->ausgabeStand().has_value());
    // A second click while it runs does nothing.
    klick("tb-export");
    EXPECT_EQ(gefragt, 1);
    ASSERT_TRUE(warteBis([&] { return fertig.size() == 1; }, 60000));
    dateiDialogeZuruecksetzen();
    EXPECT_TRUE(fertig.first().first().toBool()) << screen()->exportMeldung().toStdString();
    EXPECT_FALSE(screen()->ausgabeStand().has_value());
    const QString ziel = dir.filePath(QStringLiteral("buch.pdf"));
    EXPECT_TRUE(screen()->exportMeldung().startsWith(QStringLiteral("PDF mit 3 Seiten gespeichert: ")));
    EXPECT_TRUE(screen()->exportMeldung().endsWith(ziel));
    ASSERT_TRUE(QFile::exists(ziel));
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("buch.pdf")});

    for (const char* name : {"pdfinfo", "pdfimages", "qpdf"}) ASSERT_FALSE(werkzeug(name).isEmpty());
    const QString info = tbProgramm("pdfinfo", {ziel});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Regiebuch · ") + QRegularExpression::escape(prod().name))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+835 x 842 pts")))) << info.toStdString();
    int bilder = 0;
    for (const QString& z : tbProgramm("pdfimages", {"-list", ziel}).split('\n', Qt::SkipEmptyParts).mid(2))
        if (z.contains(QStringLiteral(" image "))) ++bilder;
    EXPECT_EQ(bilder, 3);
    int code = -1;
    tbProgramm("qpdf", {"--check", ziel}, &code);
    EXPECT_EQ(code, 0);
    // The light cue's badge at its place: 10 px from the picture's left edge, at the
    // mark's height (pictures are composed at twice the points).
    QPdfDocument doc;
    ASSERT_EQ(doc.load(ziel), QPdfDocument::Error::None);
    const QImage bild = doc.render(0, QSize(1670, 1684));
    ASSERT_FALSE(bild.isNull());
    const QColor c = bild.pixelColor(16, 842);
    EXPECT_NEAR(c.red(), 0xFF, 24);
    EXPECT_NEAR(c.green(), 0xC1, 24);
    EXPECT_NEAR(c.blue(), 0x07, 40);
}

// The export's notice: green only for a whole book; pages left out are named; errors red.
TEST_F(TextbookTest, ExportNoticeNamesPagesLeftOut) {
    struct Fall {
        const char* name;
        RegiebuchPdfErgebnis erg;
        const char* text;
        std::optional<QColor> farbe;
        bool erfolg;
    };
    const QList<Fall> faelle = {
        {"whole", RegiebuchPdfErgebnis{3, {}, std::nullopt}, "PDF mit 3 Seiten gespeichert: /x.pdf", QColor(0x4C, 0xAF, 0x50), true},
        {"one left out", RegiebuchPdfErgebnis{2, {1}, std::nullopt},
         "PDF mit 2 Seiten gespeichert: /x.pdf. Ohne Seitenbild ausgelassen: Seite 2", std::nullopt, false},
        {"two left out", RegiebuchPdfErgebnis{1, {0, 2}, std::nullopt},
         "PDF mit 1 Seite gespeichert: /x.pdf. Ohne Seitenbild ausgelassen: Seiten 1, 3", std::nullopt, false},
        {"error", RegiebuchPdfErgebnis{0, {0}, QStringLiteral("kaputt")}, "Export-Fehler: kaputt", QColor(0xF4, 0x43, 0x36), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool erfolg = !f.erfolg;
        const Hinweis h = tbExportHinweis(screen(), f.erg, QStringLiteral("/x.pdf"), &erfolg);
        EXPECT_EQ(h.text, QString::fromUtf8(f.text));
        EXPECT_EQ(h.farbe, f.farbe);
        EXPECT_EQ(erfolg, f.erfolg);
    }
}

// Strikes and highlights: ends, line and rectangle are dragged (stored on release only),
// the delete buttons show under the mouse.
TEST_F(TextbookTest, StrikesAndHighlightsMoveAndDelete) {
    pdfLegen(1);
    TextbookStrike st;
    st.page = 0;
    st.x1 = 0.2;
    st.y1 = 0.3;
    st.x2 = 0.6;
    st.y2 = 0.3;
    AppStateTextbookOps::addTextbookStrike(*state(), st);
    TextbookHighlight h;
    h.page = 0;
    h.x = 0.2;
    h.y = 0.6;
    h.w = 0.3;
    h.h = 0.05;
    AppStateTextbookOps::addTextbookHighlight(*state(), h);
    QCoreApplication::processEvents();
    const auto strich = [&]() { return prod().textbookStrikes.first(); };

    struct Fall {
        const char* name;
        QPointF von, bis;
        bool loslassen;
        std::function<void()> pruefen;
    };
    const QList<Fall> faelle = {
        {"end handle cancelled", {0.6, 0.3}, {0.8, 0.5}, false, [&] { EXPECT_NEAR(strich().x2, 0.6, 1e-9); }},
        {"end handle", {0.6, 0.3}, {0.8, 0.5}, true,
         [&] {
             EXPECT_NEAR(strich().x2, 0.8, 0.01);
             EXPECT_NEAR(strich().y2, 0.5, 0.01);
             EXPECT_NEAR(strich().x1, 0.2, 1e-9);
         }},
        {"line moves both ends", {0.4, 0.35}, {0.4, 0.45}, true,
         [&] {
             EXPECT_NEAR(strich().y1, 0.4, 0.01);
             EXPECT_NEAR(strich().y2, 0.6, 0.01);
             EXPECT_EQ(prod().textbookStrikes.size(), 1);
         }},
        {"highlight cancelled", {0.3, 0.62}, {0.5, 0.82}, false, [&] { EXPECT_NEAR(prod().textbookHighlights.first().y, 0.6, 1e-9); }},
        {"highlight", {0.3, 0.62}, {0.5, 0.82}, true,
         [&] {
             EXPECT_NEAR(prod().textbookHighlights.first().x, 0.4, 0.01);
             EXPECT_NEAR(prod().textbookHighlights.first().y, 0.8, 0.01);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ziehen(auf(0, f.von.x(), f.von.y()), auf(0, f.bis.x(), f.bis.y()), Qt::NoModifier, f.loslassen);
        if (!f.loslassen) {
            QEvent weg(QEvent::UngrabMouse);
            QApplication::sendEvent(spalte(), &weg);
            AppStateTextbookOps::addTextbookNote(*state(), TextbookNote{});
        }
        EXPECT_TRUE(vomTyp("cue").isEmpty());  // no placement dialog opened a mark
        f.pruefen();
    }
    EXPECT_EQ(screen()->findChild<QDialog*>("tb-platzieren"), nullptr);

    // The strike tool does not start a new strike on an existing one.
    klick("tb-werkzeug-strike");
    ziehen(auf(0, 0.5, 0.5), auf(0, 0.5, 0.52));
    EXPECT_EQ(prod().textbookStrikes.size(), 1);
    klick("tb-werkzeug-strike");
    EXPECT_EQ(screen()->werkzeug(), QStringLiteral("none"));

    // The mouse over the line shows the delete button; its click deletes.
    maus(QEvent::MouseMove, auf(0, 0.3, 0.45), Qt::NoButton);
    EXPECT_EQ(spalte()->hoverStrich(), strich().id);
    const auto knopf = spalte()->loeschKnopfVon(strich().id);
    ASSERT_TRUE(knopf.has_value());
    maus(QEvent::MouseMove, knopf->center().toPoint(), Qt::NoButton);
    maus(QEvent::MouseButtonPress, knopf->center().toPoint(), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, knopf->center().toPoint(), Qt::NoButton);
    EXPECT_TRUE(prod().textbookStrikes.isEmpty());
    const QString hid = prod().textbookHighlights.first().id;
    maus(QEvent::MouseMove, auf(0, 0.5, 0.82), Qt::NoButton);
    EXPECT_EQ(spalte()->hoverHighlight(), hid);
    const QPoint hk = spalte()->loeschKnopfVon(hid)->center().toPoint();
    maus(QEvent::MouseMove, hk, Qt::NoButton);
    maus(QEvent::MouseButtonPress, hk, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, hk, Qt::NoButton);
    EXPECT_TRUE(prod().textbookHighlights.isEmpty());
}

// Tools and their options: the active tool clicked again ends; the highlighter keeps the
// tool; pen colour and width go into the stroke; the marker size is stored.
TEST_F(TextbookTest, ToolbarToolsAndOptions) {
    pdfLegen(1);
    klick("tb-werkzeug-stift");
    klick("stift-radierer");
    EXPECT_TRUE(screen()->radierer());
    klick("stift-farbe-1");
    EXPECT_FALSE(screen()->radierer());
    klick("stift-kraeftig");
    EXPECT_TRUE(screen()->findChild<QToolButton*>("stift-kraeftig")->isChecked());
    EXPECT_FALSE(screen()->findChild<QToolButton*>("stift-fein")->isChecked());
    ziehen(auf(0, 0.2, 0.2), auf(0, 0.6, 0.4));
    ASSERT_EQ(prod().textbookZeichnungen.size(), 1);
    EXPECT_EQ(prod().textbookZeichnungen.first().farbe, 0xFFE53935);
    EXPECT_EQ(prod().textbookZeichnungen.first().staerke, 0.008);
    // The highlighter keeps the pen; both option groups show.
    klick("tb-textmarker");
    EXPECT_EQ(screen()->werkzeug(), QStringLiteral("stift"));
    EXPECT_TRUE(screen()->findChild<QWidget*>("tb-stift-optionen")->isVisibleTo(screen()));
    EXPECT_TRUE(screen()->findChild<QWidget*>("tb-hl-optionen")->isVisibleTo(screen()));
    // Choosing another tool switches the highlighter and the eraser off.
    klick("stift-radierer");
    klick("tb-werkzeug-auftritt");
    EXPECT_FALSE(screen()->textmarker());
    EXPECT_FALSE(screen()->radierer());
    klick("tb-werkzeug-auftritt");
    EXPECT_EQ(screen()->werkzeug(), QStringLiteral("none"));
    // Highlighter colour and size go into the band.
    klick("tb-textmarker");
    klick("hl-farbe-2");
    screen()->findChild<QSlider*>("hl-groesse")->setValue(50);
    ziehen(auf(0, 0.1, 0.7), auf(0, 0.5, 0.7));
    ASSERT_EQ(prod().textbookHighlights.size(), 1);
    EXPECT_EQ(prod().textbookHighlights.first().color, 0x5540C4FF);
    EXPECT_NEAR(prod().textbookHighlights.first().h, 0.05, 1e-9);
    // The marker size.
    screen()->findChild<QSlider*>("tb-marker-groesse")->setValue(150);
    EXPECT_NEAR(state()->tbMarkerScale, 1.5, 1e-9);
    ASSERT_TRUE(warteBis([&] { return screen()->findChild<QLabel*>("tb-marker-groesse-text")->text() == QStringLiteral("150%"); }));
}

// "Aus Liste wählen": the picker offers each cue once and the other marks but scenes and
// exits; picking links. Without partners a notice.
TEST_F(TextbookTest, LinkListPicksATarget) {
    pdfLegen(1);
    state()->autoWarning = false;
    const TextbookMarker a = tbMarke("cue", "c1", 0.2);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), a));
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_NE(host, nullptr);
    screen()->setVerknuepfQuelle(a.id);
    QCoreApplication::processEvents();
    auto* knopf = screen()->findChild<QPushButton*>("tb-verknuepfen-liste-knopf");
    ASSERT_NE(knopf, nullptr);
    knopf->click();
    EXPECT_FALSE(screen()->verknuepfQuelle().has_value());
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text() == QStringLiteral("Keine anderen Marker zum Verknüpfen vorhanden."); }));

    const TextbookMarker b1 = tbMarke("cue", "c2", 0.5), b2 = tbMarke("cue", "c2", 0.6);
    TextbookMarker szene = tbMarke("scene", "", 0.1);
    TextbookMarker achtung = tbMarke("warning", "c3", 0.7);
    for (const TextbookMarker& m : {b1, b2, szene, achtung}) ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    screen()->setVerknuepfQuelle(a.id);
    QCoreApplication::processEvents();
    knopf->click();
    LinkPickerDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = screen()->window()->findChild<LinkPickerDialog*>("tb-verknuepfen-liste")) && d->isVisible(); }));
    EXPECT_EQ(d->gezeigteIds(), (QStringList{QStringLiteral("c2"), achtung.id}));
    d->zeileWaehlen(0);
    ASSERT_NE(marke(a.id), nullptr);
    EXPECT_EQ(marke(a.id)->linkCueId, QStringLiteral("c2"));
    // The band counts the marks kept in the list only.
    TextbookMarker liste = tbMarke("cue", "c3", 0.3);
    liste.page = -1;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), liste));
    QCoreApplication::processEvents();
    auto* band = screen()->findChild<QWidget*>("tb-liste-ohne-seite");
    ASSERT_TRUE(warteBis([&] { return band->isVisible(); }));
    bool text = false;
    for (QLabel* l : band->findChildren<QLabel*>())
        text = text || l->text() == QStringLiteral("1 Cue aus der Liste hat noch keine Seite. Zieh ihn aus der Seitenleiste auf seine Seite.");
    EXPECT_TRUE(text);
}

// A dragged group goes to the page under the pointer; near the view's edge the pages
// scroll while dragging.
TEST_F(TextbookTest, DraggedGroupChangesPageAndScrollsAtTheEdge) {
    pdfLegen(3);
    state()->autoWarning = false;
    state()->linkCues(QStringLiteral("c1"), QStringLiteral("c2"));
    const TextbookMarker m = tbMarke("cue", "c1", 0.2);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    QCoreApplication::processEvents();
    ASSERT_EQ(vomTyp("cue").size(), 2);
    const auto griff = spalte()->griffVon(m.id);
    ASSERT_TRUE(griff.has_value());
    ziehen(griff->center().toPoint(), auf(1, 0.4, 0.3));
    for (const TextbookMarker& x : vomTyp("cue")) {
        EXPECT_EQ(x.page, 1) << x.cueId.toStdString();
        EXPECT_NEAR(x.y, 0.3, 0.01);
    }
    // Holding a handle near the bottom edge of the view scrolls the pages.
    QScrollBar* bar = screen()->ansicht()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int vorher = bar->value();
    const auto griff2 = spalte()->griffVon(m.id);
    ASSERT_TRUE(griff2.has_value());
    maus(QEvent::MouseButtonPress, griff2->center().toPoint(), Qt::LeftButton);
    const QWidget* vp = screen()->ansicht()->viewport();
    for (int k = 0; k < 4; ++k) {
        const QPoint unten = spalte()->mapFrom(vp, QPoint(vp->width() / 2, vp->height() - 20));
        maus(QEvent::MouseMove, unten, Qt::LeftButton);
    }
    EXPECT_GE(bar->value(), vorher + 48);
    QEvent weg(QEvent::UngrabMouse);
    QApplication::sendEvent(spalte(), &weg);
    // The cancelled drag left the marks where they were stored.
    EXPECT_EQ(marke(m.id)->page, 1);
    EXPECT_NEAR(marke(m.id)->y, 0.3, 0.01);
}

// A failed copy of a picked PDF says so in red and keeps the pages; removing asks first
// and then clears the marks but keeps strikes.
TEST_F(TextbookTest, PickFailureKeepsPagesAndRemovingAsksFirst) {
    pdfLegen(2);
    state()->autoWarning = false;
    screen()->setPdfWahl([](QWidget*, std::function<void(std::optional<QString>)> fertig) {
        fertig(QStringLiteral("/gibt/es/nicht.pdf"));
    });
    screen()->_pickPdf();
    auto* meldung = screen()->findChild<QLabel*>("tb-meldung");
    ASSERT_NE(meldung, nullptr);
    ASSERT_TRUE(warteBis([&] { return meldung->isVisible() && !meldung->text().isEmpty(); }));
    EXPECT_EQ(screen()->inhalt(), QStringLiteral("pdf"));
    EXPECT_EQ(screen()->seitenZahl(), 2);
    EXPECT_EQ(prod().textbookPdfFile, QStringLiteral("buch.pdf"));

    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), tbMarke("cue", "c1", 0.3)));
    TextbookStrike st;
    st.x2 = 0.5;
    AppStateTextbookOps::addTextbookStrike(*state(), st);
    klick("tb-pdf-entfernen");
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = screen()->window()->findChild<QDialog*>("tb-pdf-entfernen-dialog")) && frage->isVisible(); }));
    EXPECT_EQ(prod().textbookPdfFile, QStringLiteral("buch.pdf"));
    QPushButton* entfernen = nullptr;
    for (QPushButton* k : frage->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Entfernen")) entfernen = k;
    ASSERT_NE(entfernen, nullptr);
    entfernen->click();
    EXPECT_TRUE(prod().textbookPdfFile.isEmpty());
    EXPECT_TRUE(prod().textbookMarkers.isEmpty());
    EXPECT_EQ(prod().textbookStrikes.size(), 1);
    ASSERT_TRUE(warteBis([&] { return screen()->inhalt() != QLatin1String("pdf"); }));
}

// The counted notices of "every cue of this scene", in both languages.
TEST_F(TextbookTest, PlaceAllCuesNoticesInBothLanguages) {
    pdfLegen(2);
    state()->autoWarning = false;
    HinweisHost* host = HinweisHost::von(screen());
    ASSERT_NE(host, nullptr);
    struct Fall {
        const char* sprache;
        const char* keineSzene;
        const char* gelegt;
        const char* schon;
    };
    for (const Fall& f : {Fall{"de", "Erst eine Szene wählen", "3 Cues gelegt", "Alle Cues dieser Szene liegen schon"},
                          Fall{"en", "Choose a scene first", "3 cues placed", "Every cue of this scene is already placed"}}) {
        SCOPED_TRACE(f.sprache);
        state()->setAppLocale(QString::fromLatin1(f.sprache));
        prod().textbookMarkers.clear();
        state()->currentSceneId.reset();
        state()->notifyListeners();
        QCoreApplication::processEvents();
        const auto zeigt = [&](const char* text) {
            return warteBis([&] {
                return host->karte() && host->karte()->text() == QString::fromUtf8(text);
            });
        };
        klick("tb-alle-cues");
        EXPECT_TRUE(zeigt(f.keineSzene)) << (host->karte() ? host->karte()->text().toStdString() : "");
        host->verbergen();
        state()->currentSceneId = QStringLiteral("s1");
        klick("tb-alle-cues");
        EXPECT_TRUE(zeigt(f.gelegt)) << (host->karte() ? host->karte()->text().toStdString() : "");
        EXPECT_EQ(vomTyp("cue").size(), 3);
        host->verbergen();
        klick("tb-alle-cues");
        EXPECT_TRUE(zeigt(f.schon)) << (host->karte() ? host->karte()->text().toStdString() : "");
        host->verbergen();
    }
    state()->setAppLocale(QStringLiteral("de"));
}

// The filter menu hides marks by type and by department (a heads-up with its cue's).
TEST_F(TextbookTest, FilterMenuHidesByTypeAndDepartment) {
    pdfLegen(1);
    state()->autoWarning = false;
    const TextbookMarker licht = tbMarke("cue", "c1", 0.2);
    const TextbookMarker ton = tbMarke("cue", "c2", 0.5);
    const TextbookMarker achtung = tbMarke("warning", "c2", 0.7);
    for (const TextbookMarker& m : {licht, ton, achtung}) ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), m));
    QCoreApplication::processEvents();
    auto* menu = screen()->findChild<QMenu*>("tb-filter-menue");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    const auto aktion = [&](const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
    ASSERT_NE(aktion("tb-filter-cue"), nullptr);
    ASSERT_NE(aktion("tb-filter-audio"), nullptr);
    EXPECT_EQ(aktion("tb-filter-audio")->text(), QStringLiteral("Audio"));

    aktion("tb-filter-audio")->setChecked(false);
    EXPECT_TRUE(spalte()->griffVon(licht.id).has_value());
    EXPECT_FALSE(spalte()->griffVon(ton.id).has_value());
    EXPECT_FALSE(spalte()->griffVon(achtung.id).has_value());
    aktion("tb-filter-audio")->setChecked(true);
    aktion("tb-filter-cue")->setChecked(false);
    EXPECT_FALSE(spalte()->griffVon(licht.id).has_value());
    EXPECT_TRUE(spalte()->griffVon(achtung.id).has_value());
    aktion("tb-filter-cue")->setChecked(true);
    EXPECT_TRUE(screen()->verborgeneTypen().isEmpty());
    EXPECT_TRUE(screen()->verborgeneGewerke().isEmpty());
    EXPECT_TRUE(spalte()->griffVon(licht.id).has_value());
}

// The layout "frei": a single mark's label lies over its point; a group is a frame at its
// head's point; a tap on a label in it opens that mark.
TEST_F(TextbookTest, FreeLayoutPlacesLabelsOnThePage) {
    pdfLegen(1);
    state()->autoWarning = false;
    state()->setTextbookCueLayout(QStringLiteral("frei"));
    const TextbookMarker einzeln = tbMarke("cue", "c3", 0.25);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), einzeln));
    state()->linkCues(QStringLiteral("c1"), QStringLiteral("c2"));
    const TextbookMarker kopf = tbMarke("cue", "c1", 0.6);
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), kopf));
    QCoreApplication::processEvents();
    ASSERT_TRUE(warteBis([&] { return !screen()->aussen() && spalte()->feldVon(einzeln.id).has_value(); }));
    const QRectF r = spalte()->seitenRechteck(0);
    const QRectF feld = *spalte()->feldVon(einzeln.id);
    EXPECT_NEAR(feld.left(), r.left() + 0.5 * r.width() - 40, 1);
    EXPECT_NEAR(feld.top(), r.top() + 0.25 * r.height() - 16, 1);
    // The group's frame: its corner at the head's point, the labels inside it.
    const QList<SeitenSpalte::Gemalt>& geo = spalte()->geometrie(0);
    const SeitenSpalte::Gemalt* gruppe = nullptr;
    for (const SeitenSpalte::Gemalt& g : geo)
        if (g.g.marken.size() == 2) gruppe = &g;
    ASSERT_NE(gruppe, nullptr);
    EXPECT_TRUE(gruppe->gerahmt);
    EXPECT_NEAR(gruppe->block.left(), r.left() + 0.5 * r.width(), 1);
    EXPECT_NEAR(gruppe->block.top(), r.top() + 0.6 * r.height(), 1);
    ASSERT_EQ(gruppe->felder.size(), 2);
    EXPECT_TRUE(gruppe->block.contains(gruppe->felder[1].rect));
    // A tap on the second label jumps to its cue.
    const QPoint tipp = gruppe->felder[1].rect.center().toPoint();
    const QString cue = gruppe->felder[1].marken.first().cueId;
    maus(QEvent::MouseButtonPress, tipp, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, tipp, Qt::NoButton);
    EXPECT_EQ(state()->planerFokusCueId.value_or(""), cue);

    // A long press on the single mark asks; confirming deletes it.
    shell()->_switchTab(tabs::textbuch);
    ASSERT_TRUE(warteBis([&] { return screen()->isVisible(); }));
    QCoreApplication::processEvents();
    const QPoint lang = spalte()->feldVon(einzeln.id)->center().toPoint();
    maus(QEvent::MouseButtonPress, lang, Qt::LeftButton);
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = screen()->window()->findChild<QDialog*>("tb-marke-loeschen")) && frage->isVisible(); }));
    maus(QEvent::MouseButtonRelease, lang, Qt::NoButton);
    EXPECT_NE(marke(einzeln.id), nullptr);
    QPushButton* loeschen = nullptr;
    for (QPushButton* k : frage->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Löschen")) loeschen = k;
    ASSERT_NE(loeschen, nullptr);
    loeschen->click();
    EXPECT_EQ(marke(einzeln.id), nullptr);
}

// The numbers a linked label names: cues that go with it without their own mark in the
// group, sorted as texts; the label's own cue and its other marks' cues left out.
TEST_F(TextbookTest, LinkedNumbersOfALabel) {
    Cue a = tbCue("a", "1", "licht"), b = tbCue("b", "10", "audio"), c = tbCue("c", "2", "audio"), d = tbCue("d", "3", "video");
    a.linkedCueIds = {"b", "c", "weg"};
    d.linkedCueIds = {"a"};
    const QHash<QString, const Cue*> cues{{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
    TextbookMarker mc = tbMarke("cue", "c", 0.5);
    struct Fall {
        const char* name;
        QString cueId;
        QList<TextbookMarker> hier;
        QStringList auchVon;
        std::optional<QString> erwartet;
    };
    const QList<Fall> faelle = {
        {"text order, missing ids dropped", "a", {}, {}, QStringLiteral("A10 A2")},
        {"a cue with its own mark in the group", "a", {mc}, {}, QStringLiteral("A10")},
        {"the label's other cues", "a", {}, {QStringLiteral("b")}, QStringLiteral("A2")},
        {"nothing left", "a", {mc}, {QStringLiteral("b")}, std::nullopt},
        {"through another cue", "d", {}, {}, QStringLiteral("Q1")},
        {"no links", "b", {}, {}, std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(tbLinkedNumsLabel(cues, f.cueId, f.hier, f.auchVon), f.erwartet);
    }
    // On the page: the label of a linked cue shows the link.
    pdfLegen(1);
    state()->autoWarning = false;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*state(), tbMarke("cue", "c1", 0.3)));
    state()->linkCues(QStringLiteral("c1"), QStringLiteral("c2"));
    QCoreApplication::processEvents();
    bool link = false;
    for (const SeitenSpalte::Gemalt& g : spalte()->geometrie(0))
        for (const SeitenSpalte::Gemalt::Feld& feld : g.felder) link = link || feld.text.contains(QStringLiteral("⛓"));
    EXPECT_TRUE(link);
}
namespace kulisso::test {
namespace {

// Marks close together on the page get their labels in the outside column pushed apart:
// "Achtung Q103" / "Heads-up Q103" no longer covers "A2"; every label stays readable and
// keeps at least 6 from the next, and a label moved off its mark's height has its line
// bent to it. In both languages.
TEST_F(TextbookTest, RandSchilderUeberdeckenSichNicht) {
    prod().scenes[0].cues[2].num = "103";
    TextbookMarker w;
    w.id = "w3", w.type = "warning", w.page = 0, w.x = 0.3, w.y = 0.40, w.cueId = "c3";
    TextbookMarker a;
    a.id = "ma", a.type = "cue", a.page = 0, a.x = 0.6, a.y = 0.405, a.cueId = "c2";
    TextbookMarker q;
    q.id = "mq", q.type = "cue", q.page = 0, q.x = 0.5, q.y = 0.43, q.cueId = "c3";
    TextbookMarker weit;
    weit.id = "mw", weit.type = "cue", weit.page = 0, weit.x = 0.5, weit.y = 0.9, weit.cueId = "c1";
    prod().textbookMarkers = {w, a, q, weit};
    pdfLegen(2);
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        state()->setAppLocale(QString::fromLatin1(sprache));
        QCoreApplication::processEvents();
        ASSERT_TRUE(warteBis([&] { return spalte()->geometrie(0).size() == 4; }));
        const QList<SeitenSpalte::Gemalt>& gemalt = spalte()->geometrie(0);
        QList<QRectF> bloecke;
        QStringList texte;
        for (const SeitenSpalte::Gemalt& g : gemalt) {
            bloecke << g.block;
            for (const auto& f : g.felder) texte << f.text;
        }
        EXPECT_TRUE(texte.contains(std::string(sprache) == "de" ? u"Achtung Q103" : u"Heads-up Q103")) << texte.join('|').toStdString();
        EXPECT_TRUE(texte.contains(u"A2"));
        std::sort(bloecke.begin(), bloecke.end(), [](const QRectF& x, const QRectF& y) { return x.top() < y.top(); });
        for (qsizetype i = 1; i < bloecke.size(); ++i)
            EXPECT_GE(bloecke[i].top() - bloecke[i - 1].bottom(), 6 * 0.99) << "labels " << i - 1 << " and " << i << " touch";
        // The far mark keeps its label level with its point, with a straight line.
        for (const SeitenSpalte::Gemalt& g : gemalt) {
            if (g.g.marken.first().id != u"mw") continue;
            EXPECT_FALSE(g.g.versetzt);
            EXPECT_NEAR(g.block.center().y(), g.g.punkt.y(), 1.0);
        }
        int geknickt = 0;
        for (const SeitenSpalte::Gemalt& g : gemalt) geknickt += g.g.versetzt ? 1 : 0;
        EXPECT_GE(geknickt, 2) << "the pushed labels' lines bend to them";
    }
    state()->setAppLocale(QStringLiteral("de"));
}

}  // namespace
}  // namespace kulisso::test
