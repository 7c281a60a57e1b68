// Pages of the performance: turning and jumping, GO walking a page in call order and
// linked marks together, back, the page-jump field, zoom, the side column's bounds and
// the neighbours decoded before they are shown.

#include "vp_hilfe.h"

#include "screens/vorstellung/vorstellung_pdf_karten.h"
#include "screens/vorstellung/vorstellung_pdf_seite.h"
#include "screens/vorstellung/vorstellung_vorschau.h"
#include "utils/regiebuch/seitenbild.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VorstellungSeiten : public VorstellungPdfTest {};

TEST_F(VorstellungSeiten, TurningAndJumpingClampAndClearTheSelection) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(4));
    struct Fall {
        const char* name;
        int start, auswahl;
        std::function<void(VorstellungPdf&)> tun;
        int seite, gewaehlt;
        bool gewechselt;
    };
    const QList<Fall> faelle = {
        {"next page", 0, 2, [](VorstellungPdf& p) { p.turnPage(1); }, 1, -1, true},
        {"back on the first page: nothing", 0, 2, [](VorstellungPdf& p) { p.turnPage(-1); }, 0, 2, false},
        {"beyond the last page: clamped", 1, 0, [](VorstellungPdf& p) { p.turnPage(9); }, 3, -1, true},
        {"forward on the last page: nothing", 3, 1, [](VorstellungPdf& p) { p.turnPage(1); }, 3, 1, false},
        {"jump to the page shown still clears", 2, 1, [](VorstellungPdf& p) { p.goToPage(2); }, 2, -1, true},
        {"jump below the first page", 2, 1, [](VorstellungPdf& p) { p.goToPage(-4); }, 0, -1, true},
        {"jump beyond the last page", 0, 1, [](VorstellungPdf& p) { p.goToPage(40); }, 3, -1, true},
    };
    for (const Fall& f : faelle) {
        pdf_->zeigeSeite(f.start, f.auswahl);
        QSignalSpy gewechselt(pdf_, &VorstellungPdf::seiteGewechselt);
        f.tun(*pdf_);
        EXPECT_EQ(pdf_->seite(), f.seite) << f.name;
        EXPECT_EQ(pdf_->ausgewaehlt(), f.gewaehlt) << f.name;
        EXPECT_EQ(gewechselt.size(), f.gewechselt ? 1 : 0) << f.name;
    }
    // Every turn asks for the target page and the next one.
    pdf_->goToPage(1);
    EXPECT_TRUE(warteBis([&] { return pdf_->seitenPngs().contains(1) && pdf_->seitenPngs().contains(2); }));
}

TEST_F(VorstellungSeiten, GoWalksThePageInCallOrderAndFiresLinkedMarksTogether) {
    // Page 0: a heads-up with no cue mark, a cue linked with two others (stored in
    // another order than they are read), a single cue; page 1: one cue; page 2: none.
    prod().textbookMarkers = {
        vpMarke("w", "warning", 0, 0.5, 0.10),
        vpMarke("b", "cue", 0, 0.3, 0.42, "c2", "c1"),
        vpMarke("a", "cue", 0, 0.3, 0.30, "c1"),
        vpMarke("c", "cue", 0, 0.3, 0.36, "c3", "c1"),
        vpMarke("d", "cue", 0, 0.3, 0.60, "c5"),
        vpMarke("sz", "scene", 0, 0.1, 0.05),
        vpMarke("e", "cue", 1, 0.3, 0.50, "c6"),
    };
    ASSERT_NO_FATAL_FAILURE(oeffnen(3));
    EXPECT_EQ(ids(pdf_->pageMarkers()), (QStringList{"w", "a", "c", "b", "d"}));

    struct Schritt {
        QStringList gefeuert;
        int seite, gewaehlt;
    };
    const QList<Schritt> schritte = {
        {{"w"}, 0, 0},                // the heads-up is selected; it fires nothing itself
        {{"a", "c", "b"}, 0, 3},      // the group: head first, the last member selected
        {{"d"}, 0, 4},
        {{"e"}, 1, 0},                // end of the page: on to the next page's first mark
        {{}, 2, -1},                  // no later page has marks: the page only turns
        {{}, 2, -1},                  // a page without marks on the last page: nothing
    };
    for (int i = 0; i < schritte.size(); ++i) {
        EXPECT_EQ(ids(pdf_->goSchritt()), schritte[i].gefeuert) << "GO " << i;
        EXPECT_EQ(pdf_->seite(), schritte[i].seite) << "GO " << i;
        EXPECT_EQ(pdf_->ausgewaehlt(), schritte[i].gewaehlt) << "GO " << i;
    }

    // Back: from an empty page to the last mark of the page before, then mark by mark.
    EXPECT_TRUE(pdf_->zurueckSchritt());
    EXPECT_EQ(pdf_->seite(), 1);
    EXPECT_EQ(pdf_->ausgewaehlt(), 0);
    EXPECT_TRUE(pdf_->zurueckSchritt());
    EXPECT_EQ(pdf_->seite(), 0);
    EXPECT_EQ(pdf_->ausgewaehlt(), 4);
    EXPECT_TRUE(pdf_->zurueckSchritt());
    EXPECT_EQ(pdf_->ausgewaehlt(), 3);
    pdf_->zeigeSeite(0, -1);
    EXPECT_FALSE(pdf_->zurueckSchritt());  // page 0 before any mark
    EXPECT_EQ(pdf_->ausgewaehlt(), -1);
}

TEST_F(VorstellungSeiten, SelectionBeyondThePageIsPulledBack) {
    prod().textbookMarkers = {vpMarke("a", "cue", 0, 0.3, 0.3, "c1"), vpMarke("b", "cue", 0, 0.3, 0.5, "c2")};
    ASSERT_NO_FATAL_FAILURE(oeffnen(2));
    pdf_->zeigeSeite(0, 7);
    pdf_->aufbauen();
    EXPECT_EQ(pdf_->ausgewaehlt(), 1);
    pdf_->zeigeSeite(1, 3);
    pdf_->aufbauen();
    EXPECT_EQ(pdf_->ausgewaehlt(), 0);  // no marks: 0
    pdf_->zeigeSeite(0, -1);
    pdf_->aufbauen();
    EXPECT_EQ(pdf_->ausgewaehlt(), -1);
    EXPECT_EQ(pdf_->ausgewaehlteMarkeId(), std::nullopt);
}

TEST_F(VorstellungSeiten, PageJumpFieldAndButtons) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(3));
    VorstellungSeitenSprung* sprung = pdf_->seitenSprung();
    sprung->setParent(fenster_.get());
    sprung->show();
    struct Fall {
        const char* eingabe;
        int seite;
    };
    pdf_->zeigeSeite(1, -1);
    for (const Fall& f : QList<Fall>{{"0", 0}, {" 3 ", 2}, {"abc", 2}, {"99", 2}, {"2", 1}}) {
        const int fokus = fokus_;
        sprung->feld()->setFocus();
        sprung->feld()->setText(QString::fromUtf8(f.eingabe));
        QTest::keyClick(sprung->feld(), Qt::Key_Return);
        EXPECT_EQ(pdf_->seite(), f.seite) << f.eingabe;
        EXPECT_EQ(fokus_, fokus + 1) << f.eingabe;  // the keys go back to the screen
        EXPECT_EQ(sprung->feld()->text(), QString::number(f.seite + 1)) << f.eingabe;
    }
    for (int seite : {0, 1, 2}) {
        pdf_->goToPage(seite);
        EXPECT_EQ(sprung->zurueck()->isEnabled(), seite > 0);
        EXPECT_EQ(sprung->vor()->isEnabled(), seite < 2);
    }
}

TEST_F(VorstellungSeiten, ZoomStaysWithinOneToFourAndButtonsDropThePan) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    struct Fall {
        double start, faktor, erwartet;
    };
    for (const Fall& f : QList<Fall>{{1, 5.0 / 6.0, 1}, {3.5, 1.2, 4}, {2, 1.2, 2.4}, {1.1, 5.0 / 6.0, 1}}) {
        pdf_->setzeZoom(QTransform(f.start, 0, 0, f.start, -30, -40));
        pdf_->zoomBy(f.faktor);
        EXPECT_NEAR(pdf_->zoom().m11(), f.erwartet, 1e-9) << f.start << " x " << f.faktor;
        EXPECT_EQ(pdf_->zoom().dx(), 0);
        EXPECT_EQ(pdf_->zoom().dy(), 0);
    }
    pdf_->setzeZoom(QTransform(2, 0, 0, 2, -50, -50));
    pdf_->findChild<QAbstractButton*>("vs-zoom-passen")->click();
    EXPECT_TRUE(pdf_->zoom().isIdentity());
}

TEST_F(VorstellungSeiten, SideColumnAndPortraitPanelBounds) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    pdf_->setzeSeitenSpalteBreite(5000);
    EXPECT_EQ(pdf_->seitenSpalteBreite(), 620);
    pdf_->setzeSeitenSpalteBreite(-5);
    EXPECT_EQ(pdf_->seitenSpalteBreite(), 220);
    pdf_->setzeSeitenSpalteBreite(320);
    // The page keeps 200 beside the handle: a narrow window narrows the column.
    EXPECT_EQ(pdf_->seitenSpalteBreiteBei(1280), 320);
    EXPECT_EQ(pdf_->seitenSpalteBreiteBei(600), 320);
    EXPECT_EQ(pdf_->seitenSpalteBreiteBei(500), 291);
    EXPECT_EQ(pdf_->seitenSpalteBreiteBei(300), 220);
    // Portrait: 0.32 of the height, at least 240, dragged at most to 0.6 of it.
    EXPECT_EQ(pdf_->hochkantPanelHoehe(600), 240);
    EXPECT_EQ(pdf_->hochkantPanelHoehe(1000), 320);
    fenster_->resize(600, 900);
    ASSERT_TRUE(warteBis([&] { return pdf_->hochkant(); }));
    pdf_->setzeHochkantTeilung(1000);
    EXPECT_EQ(pdf_->hochkantPanelHoehe(600), 360);
    // Collapsed, the strip replaces the panel; its expand button brings it back.
    pdf_->setzeCueListeEingeklappt(true);
    EXPECT_TRUE(pdf_->streifen()->isVisible());
    static_cast<QAbstractButton*>(pdf_->streifen()->aufKnopf())->click();
    EXPECT_FALSE(pdf_->cueListeEingeklappt());
    EXPECT_FALSE(pdf_->streifen()->isVisible());
}

TEST_F(VorstellungSeiten, NeighboursAreDecodedBeforeTheTurn) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(4));
    ASSERT_TRUE(warteBis([&] {
        return pdf_->seitenPngs().contains(0) && pdf_->seitenPngs().contains(1) && pdf_->seitenPngs().contains(2);
    }));
    pdf_->goToPage(0);
    ASSERT_TRUE(warteBis([&] { return pdf_->gezeigteBreite() > 0 && pdf_->vorgeladeneSeite() == 0; }));
    // Pages 1 and 2 are decoded at the size the view asks for once they are shown.
    EXPECT_TRUE(warteBis([&] {
        return pdf_->dekodierer().hat(1, pdf_->geraetFuer(1)) && pdf_->dekodierer().hat(2, pdf_->geraetFuer(2));
    }));
    const int vorher = pdf_->dekodierer().dekodierungen();
    pdf_->turnPage(1);
    pdf_->seitenAnsicht()->repaint();
    EXPECT_EQ(pdf_->dekodierer().dekodierungen(), vorher);  // the turn decoded nothing new
    EXPECT_TRUE(pdf_->seitenAnsicht()->geometrie().bild);
    EXPECT_TRUE(pdf_->dekodierer().hat(1, pdf_->geraetFuer(1)));
}

// A neighbour decoded ahead is the picture the page view's paint asks for once the
// page is turned to: the same size, pixel ratio and zoom, so the same pixels.
TEST_F(VorstellungSeiten, NeighbourDecodedAheadIsThePictureThePaintAsksFor) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(4));
    ASSERT_TRUE(warteBis([&] { return pdf_->seitenPngs().contains(1); }));
    pdf_->goToPage(0);
    ASSERT_TRUE(warteBis([&] { return pdf_->vorgeladeneSeite() == 0 && pdf_->dekodierer().hat(1, pdf_->geraetFuer(1)); }));
    const QImage voraus = *pdf_->dekodierer().bild(1, pdf_->geraetFuer(1));
    pdf_->turnPage(1);
    VorstellungSeite* ansicht = pdf_->seitenAnsicht();
    const QRectF kasten = ansicht->geometrie().seite;
    const double dpr = ansicht->devicePixelRatioF();
    const double z = std::max(std::abs(pdf_->zoom().m11()), 1.0);
    const QSize geraet(int(std::lround(kasten.width() * z * dpr)), int(std::lround(kasten.height() * z * dpr)));
    VsDekodierer aufAbruf;
    aufAbruf.setzePixelRatio(dpr);
    aufAbruf.bild(1, pdf_->seitenPng(1), geraet, z);
    ASSERT_TRUE(warteBis([&] { return aufAbruf.hat(1, geraet); }));
    const QImage gemalt = *aufAbruf.bild(1, geraet);
    EXPECT_EQ(voraus.size(), gemalt.size());
    EXPECT_EQ(voraus.devicePixelRatio(), gemalt.devicePixelRatio());
    EXPECT_EQ(voraus, gemalt);
}

TEST_F(VorstellungSeiten, GoRowFollowsShowControlAndCallsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    struct Fall {
        bool an, scharf, gruen;
    };
    for (const Fall& f : QList<Fall>{{true, true, true}, {true, false, false}, {false, true, false}}) {
        state().scEnabled = f.an;
        state().scLive = f.scharf;
        neu();
        EXPECT_EQ(pdf_->goZeile()->gruen(), f.gruen);
        EXPECT_EQ(pdf_->streifen()->goGruen(), f.gruen);
        EXPECT_EQ(pdf_->goZeile()->goKnopf()->accessibleDescription(),
                  f.gruen ? QStringLiteral("feuert Cues an die Pulte") : QStringLiteral("nur weiterblättern · kein Pult"));
    }
    static_cast<QAbstractButton*>(pdf_->goZeile()->goKnopf())->click();
    static_cast<QAbstractButton*>(pdf_->goZeile()->zurueckKnopf())->click();
    EXPECT_EQ(gos_, 1);
    EXPECT_EQ(zurueck_, 1);
    EXPECT_EQ(pdf_->goZeile()->goKnopf()->focusPolicy(), Qt::NoFocus);
}

}  // namespace

namespace {

// The screen keeps the page state: the view reads it, calls it, and rebuilds when the
// screen only asks for a repaint after a change.
TEST_F(VorstellungSeiten, ScreensPageStateDrivesTheView) {
    struct Bildschirm {
        int seite = 0, auswahl = -1;
        QList<QList<TextbookMarker>> marken;
        QByteArray png;
        QStringList aufrufe;
    } b;
    QImage bild(300, 424, QImage::Format_RGB32);
    bild.fill(Qt::white);
    b.png = seitenPng(bild);
    b.marken = {{vpMarke("a", "cue", 0, 0.3, 0.2, "c1"), vpMarke("b", "cue", 0, 0.3, 0.5, "c2")},
                {vpMarke("c", "cue", 1, 0.3, 0.4, "c3")}};
    VorstellungPdfQuelle& q = anbindung_.quelle;
    q.seite = [&] { return b.seite; };
    q.seitenAnzahl = [&] { return int(b.marken.size()); };
    q.ausgewaehlt = [&] { return b.auswahl; };
    q.dokPfad = [] { return QStringLiteral("/bildschirm/buch.pdf"); };
    q.seitenBild = [&](int) { return b.png; };
    q.seitenVerhaeltnis = [](int) { return 300.0 / 424.0; };
    q.markenDerSeite = [&](int s) { return b.marken.value(s); };
    q.linkGruppe = [](const QList<TextbookMarker>&, const TextbookMarker& m) { return QList<TextbookMarker>{m}; };
    q.turnPage = [&](int d) {
        b.aufrufe << QStringLiteral("turn %1").arg(d);
        b.seite = std::clamp(b.seite + d, 0, 1);
        b.auswahl = -1;
    };
    q.goToPage = [&](int s) {
        b.aufrufe << QStringLiteral("goto %1").arg(s);
        b.seite = std::clamp(s, 0, 1);
        b.auswahl = -1;
    };
    q.markeWaehlen = [&](int i) {
        b.aufrufe << QStringLiteral("waehle %1").arg(i);
        b.auswahl = i;
    };
    ASSERT_NO_FATAL_FAILURE(oeffnen(0));
    EXPECT_TRUE(pdf_->seitenAnsicht()->geometrie().bild);
    EXPECT_EQ(pdf_->laufend()->art(), VorstellungLaufend::Art::NochNichts);
    EXPECT_EQ(pdf_->vorschau()->zeilen().size(), 3);

    // GO's walk through the view goes through the screen's selection and pages.
    EXPECT_EQ(ids(pdf_->goSchritt()), QStringList{"a"});
    EXPECT_EQ(ids(pdf_->goSchritt()), QStringList{"b"});
    EXPECT_EQ(ids(pdf_->goSchritt()), QStringList{"c"});
    EXPECT_EQ(b.aufrufe, (QStringList{"waehle 0", "waehle 1", "goto 1", "waehle 0"}));
    EXPECT_EQ(pdf_->seitenSprung()->feld()->text(), QStringLiteral("2"));

    // The screen changes its selection itself and only asks for a repaint.
    b.auswahl = 0;
    pdf_->update();
    EXPECT_TRUE(warteBis([&] { return pdf_->laufend()->art() == VorstellungLaufend::Art::Karte; }));
    EXPECT_EQ(pdf_->laufend()->karten().first().m.id, QStringLiteral("c"));
}

}  // namespace

namespace {

// A page still on its way shows a turning ring; it stops while the view is hidden (a
// tab left before the page came) and turns again when it is shown.
TEST_F(VorstellungSeiten, TheRingTurnsOnlyWhileShown) {
    VorstellungPdfQuelle& q = anbindung_.quelle;
    q.seite = [] { return 0; };
    q.seitenAnzahl = [] { return 1; };
    q.ausgewaehlt = [] { return -1; };
    q.dokPfad = [] { return QStringLiteral("/bildschirm/buch.pdf"); };
    q.seitenBild = [](int) { return QByteArray(); };
    q.seitenVerhaeltnis = [](int) { return 0.707; };
    q.markenDerSeite = [](int) { return QList<TextbookMarker>{}; };
    q.linkGruppe = [](const QList<TextbookMarker>&, const TextbookMarker& m) { return QList<TextbookMarker>{m}; };
    ASSERT_NO_FATAL_FAILURE(oeffnen(0));
    VorstellungSeite* seite = pdf_->seitenAnsicht();
    ASSERT_FALSE(seite->geometrie().bild);
    EXPECT_TRUE(seite->ringDreht());
    fenster_->hide();
    EXPECT_FALSE(seite->ringDreht());
    pdf_->aufbauen();  // a rebuild while hidden starts nothing
    EXPECT_FALSE(seite->ringDreht());
    fenster_->show();
    EXPECT_TRUE(seite->ringDreht());
}

TEST_F(VorstellungSeiten, ConsoleColumnWaitsThenShowsTheScreensCards) {
    bool zeigen = true;
    QStringList karten;
    anbindung_.konsolenZeigen = [&] { return zeigen; };
    anbindung_.konsolenKarte = [&](const ConsoleStatus& s, QWidget* eltern) {
        karten << s.label;
        return new QWidget(eltern);
    };
    state().scReceive = true;
    state().scReceivePort = 9100;
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    QWidget* spalte = pdf_->konsolenSpalte();
    ASSERT_TRUE(spalte->isVisible());
    EXPECT_EQ(spalte->width(), 224);
    EXPECT_EQ(spalte->findChild<QLabel*>("vs-konsolen-warten")->text(), QString::fromUtf8("Warte auf Pult …"));
    EXPECT_EQ(spalte->findChild<QLabel*>("vs-konsolen-port")->text(), QStringLiteral("Empfangs-Port 9100"));
    EXPECT_TRUE(karten.isEmpty());
    // The page field keeps its room beside it: the column narrows first.
    EXPECT_EQ(pdf_->seitenSpalteBreiteBei(700), 267);
    state().scStatus.insert(QStringLiteral("eos"), ConsoleStatus(QStringLiteral("Eos")));
    state().scStatus.insert(QStringLiteral("qlab"), ConsoleStatus(QStringLiteral("QLab")));
    neu();
    EXPECT_EQ(karten, (QStringList{"Eos", "QLab"}));
    EXPECT_FALSE(spalte->findChild<QLabel*>("vs-konsolen-warten")->isVisibleTo(spalte));
    // Reception off, or the header's switch off: no column.
    for (auto [empfang, schalter] : {std::pair{false, true}, std::pair{true, false}}) {
        state().scReceive = empfang;
        zeigen = schalter;
        neu();
        EXPECT_FALSE(spalte->isVisible());
    }
}

}  // namespace

namespace {

// Dragging pans a zoomed page, never beyond its edges; unzoomed it stays put.
TEST_F(VorstellungSeiten, DragPansTheZoomedPageWithinItsEdges) {
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    QWidget* s = pdf_->seitenAnsicht();
    const QPoint mitte = s->rect().center();
    const auto ziehen = [&](QPoint um) {
        QTest::mousePress(s, Qt::LeftButton, {}, mitte);
        for (int k = 1; k <= 4; ++k) QTest::mouseMove(s, mitte + um * k / 4);
        QTest::mouseRelease(s, Qt::LeftButton, {}, mitte + um);
    };
    ziehen(QPoint(-100, -80));
    EXPECT_TRUE(pdf_->zoom().isIdentity());
    pdf_->zoomBy(1.2);
    pdf_->zoomBy(1.2 * 1.2 * 1.2);  // about 2
    const double z = pdf_->zoom().m11();
    ziehen(QPoint(-100, -80));
    EXPECT_NEAR(pdf_->zoom().dx(), -100, 2);
    EXPECT_NEAR(pdf_->zoom().dy(), -80, 2);
    ziehen(QPoint(5000, 5000));
    EXPECT_EQ(pdf_->zoom().dx(), 0);
    EXPECT_EQ(pdf_->zoom().dy(), 0);
    ziehen(QPoint(-5000, -5000));
    EXPECT_NEAR(pdf_->zoom().dx(), s->width() - z * s->width(), 1e-6);
    EXPECT_NEAR(pdf_->zoom().dy(), s->height() - z * s->height(), 1e-6);
    EXPECT_DOUBLE_EQ(pdf_->zoom().m11(), z);
}

}  // namespace

// A prompt book locked by a password (encrypted with qpdf, as a real one comes) opens no
// pages, and the view says why instead of showing nothing.
TEST_F(VorstellungSeiten, KennwortGeschuetztesPdfWirdGesagt) {
    const QString ordner = AppStateTextbookOps::_textbookDir(state());
    QDir().mkpath(ordner);
    const QString klar = ordner + QStringLiteral("/klar.pdf");
    ASSERT_TRUE(a4Pdf(klar, 2));
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("geheim"), QStringLiteral("geheim"),
                                        QStringLiteral("256"), QStringLiteral("--"), klar, ordner + QStringLiteral("/buch.pdf")});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    ASSERT_EQ(qpdf.exitCode(), 0) << "qpdf (scripts/deps --test)";
    prod().textbookPdfFile = QStringLiteral("buch.pdf");
    oeffnen(0);
    ASSERT_TRUE(warteBis([&] { return pdf_->kennwortGeschuetzt(); }));
    EXPECT_EQ(pdf_->seitenAnzahl(), 0);

    // The unlocked file: no longer said.
    prod().textbookPdfFile = QStringLiteral("klar.pdf");
    neu();
    EXPECT_TRUE(warteBis([&] { return !pdf_->kennwortGeschuetzt() && pdf_->seitenAnzahl() == 2; }));
}
