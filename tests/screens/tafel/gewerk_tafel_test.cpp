// The whiteboard against a real state: a tap with a tool makes its element and returns
// to selecting, a drag of cards is stored once at its end, shapes and connections drawn
// with the mouse, the zoom's steps and limits, the camera that fits the board, and the
// export's picture and PDF (a board far wider than the canvas comes out whole).

#include "gemeinsam/test_pdf.h"
#include "gemeinsam/oeffner_scheitert.h"
#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "screens/proben_medien/unter_x.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/termine.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/hilfen.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/tafel/gewerk_tafel.h"
#include "screens/tafel/tafel_karten.h"
#include "utils/dateien/speichern.h"
#include "utils/grundbuehne/theater_shapes.h"
#include "utils/tafel/tafel_links.h"
#include "utils/tafel/tafel_kopien.h"
#include "views/dialoge/hinweise.h"
#include "views/module/custom_modules.h"
#include "views/module/kosten_ansichten.h"
#include "views/module/modul_felder.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include <QCheckBox>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QClipboard>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPromise>
#include <QScreen>
#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QWheelEvent>
#include <QFile>
#include <QFontMetrics>
#include <QSet>
#include <QDir>
#include <QMimeData>
#include <QHelpEvent>
#include <QNativeGestureEvent>

#include <memory>

namespace kulisso::test {
namespace {

// Writes down the names of the enter, leave and hover events a widget receives.
class EreignisZaehler : public QObject {
public:
    EreignisZaehler(QWidget* w, QStringList& namen) : namen_(namen) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Enter: namen_ << "Enter"; break;
        case QEvent::Leave: namen_ << "Leave"; break;
        case QEvent::HoverEnter: namen_ << "HoverEnter"; break;
        case QEvent::HoverLeave: namen_ << "HoverLeave"; break;
        default: break;
        }
        return false;
    }

private:
    QStringList& namen_;
};

class Tafel : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
        GewerkTafel::ansichtenVergessen();
    }
    void TearDown() override {
        setTafelPdfSichern({});
        setTafelPdfSeiteZeichnen({});
        setTafelOeffnen({});
        dateiDialogeZuruecksetzen();
        tafel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }

    void oeffnen() {
        tafel = std::make_unique<GewerkTafel>(*state, QStringLiteral("licht"), QColor(0xFFC107), steuerung);
        tafel->resize(1000, 700);
        tafel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tafel.get()));
        QCoreApplication::processEvents();
    }
    Production& p() { return *state->currentProduction(); }
    QPoint bild(double x, double y) const { return tafel->schirm(QPointF(x, y)).toPoint(); }
    QWidget* flaeche() const { return tafel->flaeche(); }
    void ziehen(QPoint von, QPoint nach) {
        QTest::mousePress(flaeche(), Qt::LeftButton, {}, von);
        QTest::mouseMove(flaeche(), von + (nach - von) / 2);
        QTest::mouseMove(flaeche(), nach);
        QTest::mouseRelease(flaeche(), Qt::LeftButton, {}, nach);
    }
    TafelElement notiz(double x, double y, int64_t farbe = 0xFFF2D46B) {
        TafelElement e(QStringLiteral("licht"), QStringLiteral("notiz"));
        e.x = x, e.y = y, e.b = 200, e.h = 140, e.farbe = farbe;
        return e;
    }

    std::unique_ptr<AppState> state;
    TafelSteuerung steuerung;
    std::unique_ptr<GewerkTafel> tafel;
};

TEST_F(Tafel, NotizPerTippSchreibtUndWerkzeugKehrtZurueck) {
    oeffnen();
    ASSERT_EQ(tafel->versatz(), QPointF(96, 90));
    tafel->setWerkzeug(TafelWerkzeug::notiz);
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(500, 300));
    ASSERT_EQ(p().tafel.size(), 1);
    const TafelElement e = p().tafel.first();
    EXPECT_EQ(e.art, "notiz");
    EXPECT_EQ(std::tuple(e.x, e.y, e.b, e.h), std::tuple(410.0, 280.0, 190.0, 150.0));
    EXPECT_EQ(tafel->werkzeug(), TafelWerkzeug::auswahl);
    EXPECT_EQ(tafel->bearbeitet(), e.id);

    // What is typed is stored at once and stays in the field over the rebuilds it causes.
    auto* feld = tafel->findChild<QPlainTextEdit*>("tafel-schreiben-" + e.id);
    ASSERT_NE(feld, nullptr);
    QTest::keyClicks(feld, "Licht");
    QCoreApplication::processEvents();
    EXPECT_EQ(p().tafel.first().text, "Licht");
    EXPECT_EQ(feld->toPlainText(), "Licht");
    EXPECT_EQ(tafel->findChild<QPlainTextEdit*>("tafel-schreiben-" + e.id), feld);

    // A text card takes the light text colour instead of the default note colour.
    tafel->setWerkzeug(TafelWerkzeug::text);
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(0, 0));
    ASSERT_EQ(p().tafel.size(), 2);
    EXPECT_EQ(p().tafel.last().farbe, 0xFFE8EAF0);
    EXPECT_EQ(std::tuple(p().tafel.last().x, p().tafel.last().y), std::tuple(0.0, -20.0));
}

TEST_F(Tafel, VerschiebenSpeichertEinmalAmEnde) {
    TafelElement a = notiz(0, 0), b = notiz(400, 0), fest = notiz(0, 400);
    fest.gesperrt = true;
    p().tafel = {a, b, fest};
    oeffnen();
    tafel->waehle({a.id, b.id, fest.id});
    QSignalSpy meldungen(state.get(), &AppState::changed);
    // Far from every other card, so nothing snaps.
    ziehen(bild(100, 70), bild(100 + 37, 70 + 1003));
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_EQ(std::tuple(p().tafel[0].x, p().tafel[0].y), std::tuple(37.0, 1003.0));
    EXPECT_EQ(std::tuple(p().tafel[1].x, p().tafel[1].y), std::tuple(437.0, 1003.0));
    EXPECT_EQ(std::tuple(p().tafel[2].x, p().tafel[2].y), std::tuple(0.0, 400.0));  // locked
    EXPECT_EQ(tafel->auswahl().size(), 3);

    // A tap on empty board empties the selection; a frame selects what it touches, never
    // the locked card.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(-300, -300));
    EXPECT_TRUE(tafel->auswahl().isEmpty());
    ziehen(bild(-50, 350), bild(700, 1100));
    EXPECT_EQ(tafel->auswahl(), (QSet<QString>{a.id, b.id}));
    // Delete removes the selection.
    tafel->setFocus();
    QTest::keyClick(tafel.get(), Qt::Key_Delete);
    EXPECT_EQ(p().tafel.size(), 1);
}

TEST_F(Tafel, FormenUndVerbindungen) {
    oeffnen();
    tafel->setWerkzeug(TafelWerkzeug::linie);
    ziehen(bild(0, 0), bild(100, 0));
    ASSERT_EQ(p().tafel.size(), 1);
    const TafelElement l = p().tafel.first();
    EXPECT_EQ(l.art, "linie");
    EXPECT_EQ(std::tuple(l.x, l.y, l.b, l.h), std::tuple(-19.0, -19.0, 138.0, 38.0));
    ASSERT_EQ(l.striche.size(), 1);
    EXPECT_EQ(l.striche.first(), (QList<double>{19.0 / 138, 0.5, 119.0 / 138, 0.5}));
    EXPECT_EQ(tafel->werkzeug(), TafelWerkzeug::auswahl);

    // A rectangle of 8 × 3 units at 100 % is stored 12 × 12; shorter than 6 points: nothing.
    tafel->setWerkzeug(TafelWerkzeug::rechteck);
    ziehen(bild(300, 300), bild(308, 303));
    ASSERT_EQ(p().tafel.size(), 2);
    EXPECT_EQ(std::tuple(p().tafel.last().b, p().tafel.last().h), std::tuple(12.0, 12.0));

    // Connecting A to B from A's handle: once, and never again in either direction.
    TafelElement a = notiz(0, 200), b = notiz(500, 200);
    p().tafel = {a, b};
    state->notifyListeners();
    QCoreApplication::processEvents();
    for (int mal = 0; mal < 2; ++mal) {
        tafel->waehle({a.id});
        ziehen(bild(200, 270), bild(600, 270));
    }
    ASSERT_EQ(p().tafel.size(), 3);
    EXPECT_EQ(std::tuple(p().tafel.last().art, p().tafel.last().von, p().tafel.last().nach),
              std::tuple(QStringLiteral("verbinder"), a.id, b.id));
    tafel->waehle({b.id});
    ziehen(bild(700, 270), bild(100, 270));
    EXPECT_EQ(p().tafel.size(), 3);
    // A tap on the connector's line selects it.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(350, 272));
    EXPECT_EQ(tafel->auswahl(), QSet<QString>{p().tafel.last().id});
}

TEST_F(Tafel, ZoomStufenUndAllesZeigen) {
    oeffnen();
    auto* rein = tafel->findChild<QToolButton*>("tafel-zoom-rein");
    auto* raus = tafel->findChild<QToolButton*>("tafel-zoom-raus");
    auto* prozent = tafel->findChild<QToolButton*>("tafel-zoom-prozent");
    ASSERT_TRUE(rein && raus && prozent);
    QStringList stufen;
    for (int i = 0; i < 8; ++i) {
        rein->click();
        stufen << prozent->text();
    }
    EXPECT_EQ(stufen, (QStringList{"125 %", "156 %", "195 %", "244 %", "305 %", "381 %", "400 %", "400 %"}));
    // Icon buttons in the bar's order, a separator before "show all".
    auto* alles = tafel->findChild<QToolButton*>("tafel-alles");
    auto* trenner = tafel->findChild<QFrame*>("tafel-zoom-trenner");
    ASSERT_TRUE(alles && trenner);
    for (QToolButton* k : {raus, rein, alles}) {
        EXPECT_FALSE(k->icon().isNull()) << k->objectName().toStdString();
        EXPECT_TRUE(k->text().isEmpty());
        EXPECT_EQ(k->size(), QSize(32, 32));
    }
    EXPECT_EQ(std::tuple(raus->toolTip(), rein->toolTip(), alles->toolTip()),
              std::tuple(QString("Verkleinern"), QString("Vergrößern"), QString("Alles zeigen")));
    const auto links = [&](QWidget* w) { return w->mapTo(tafel.get(), QPoint(0, 0)).x(); };
    EXPECT_LT(links(raus), links(prozent));
    EXPECT_LT(links(prozent), links(rein));
    EXPECT_LT(links(rein), links(trenner));
    EXPECT_LT(links(trenner), links(alles));
    EXPECT_EQ(trenner->size(), QSize(1, 22));
    EXPECT_EQ(prozent->width(), 48);
    // The pointer over a button tints it.
    QTest::mouseMove(rein, QPoint(16, 16));
    ASSERT_TRUE(warteBis([&] { return !rein->styleSheet().isEmpty(); }));
    QTest::mouseMove(flaeche(), QPoint(300, 300));
    ASSERT_TRUE(warteBis([&] { return rein->styleSheet().isEmpty(); }));
    for (int i = 0; i < 20; ++i) raus->click();
    EXPECT_EQ(prozent->text(), "20 %");
    prozent->click();
    EXPECT_DOUBLE_EQ(tafel->zoom(), 1.0);

    // An empty board: at once to 100 % at (96, 90).
    tafel->setKamera({5, 5}, 2);
    tafel->allesZeigen();
    EXPECT_FALSE(tafel->faehrt());
    EXPECT_EQ(tafel->versatz(), QPointF(96, 90));
    // One card of 200 × 140 at the origin on 1000 × 700: a travel to 150 % at (350, 245).
    p().tafel = {notiz(0, 0)};
    tafel->allesZeigen();
    ASSERT_TRUE(warteBis([&] { return !tafel->faehrt(); }));
    EXPECT_DOUBLE_EQ(tafel->zoom(), 1.5);
    EXPECT_NEAR(tafel->versatz().x(), 350, 1e-9);
    EXPECT_NEAR(tafel->versatz().y(), 245, 1e-9);

    // Ctrl and the wheel zoom about the pointer.
    tafel->setKamera({0, 0}, 1);
    QWheelEvent rad(QPointF(100, 100), flaeche()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -100),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(flaeche(), &rad);
    EXPECT_LT(tafel->zoom(), 1);
    EXPECT_NEAR(tafel->welt(QPointF(100, 100)).x(), 100, 1e-9);

    // The camera is remembered per department for the run.
    tafel->setKamera({11, 22}, 0.5);
    tafel.reset();
    oeffnen();
    EXPECT_EQ(tafel->versatz(), QPointF(11, 22));
    EXPECT_EQ(tafel->zoom(), 0.5);
}

TEST_F(Tafel, ExportBildGanzAuchWeitUeberDieFlaeche) {
    // Two cards 60,000 units apart: the frame is painted whole at scale 0.05.
    p().tafel = {notiz(0, 0, 0xFFFF0000), notiz(59800, 0, 0xFF0000FF)};
    oeffnen();
    const QPointF vorher = tafel->versatz();
    const QImage b = tafel->exportBild();
    EXPECT_EQ(tafel->versatz(), vorher);
    // (60048 × 188 units) × 0.05 × 2 pixels per point, rounded up.
    EXPECT_EQ(b.size(), QSize(6005, 19));
    EXPECT_EQ(QColor(b.pixel(10, 10)).red(), 255);
    EXPECT_EQ(QColor(b.pixel(5990, 10)).blue(), 255);

    // A selection is exported alone and comes back afterwards.
    tafel->waehle({p().tafel.first().id});
    bool auswahl = false;
    const QImage klein = tafel->exportBild(&auswahl);
    EXPECT_TRUE(auswahl);
    EXPECT_EQ(tafel->auswahl().size(), 1);
    // 248 × 188 units fill at most 984 × 684 points: scale 684 / 188.
    EXPECT_NEAR(klein.height(), 1368, 1);
}

TEST_F(Tafel, PdfEineSeiteMitKopf) {
    p().name = QStringLiteral("Alte/Bruecke 2");
    p().tafel = {notiz(0, 0)};
    oeffnen();
    QString name;
    QFuture<QByteArray> pdf;
    setTafelPdfSichern([&](QWidget*, QFuture<QByteArray> f, const QString& n) {
        name = n;
        pdf = f;
    });
    // Through the controller, as the department screen's PDF button asks.
    steuerung.alsPdf();
    EXPECT_EQ(name, "Whiteboard_Alte_Bruecke_2_licht.pdf");
    pdf.waitForFinished();
    const QByteArray bytes = pdf.result();
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    QTemporaryDir dir;
    const QString pfad = dir.filePath("t.pdf");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QProcess info;
    info.start("pdfinfo", {pfad});
    ASSERT_TRUE(info.waitForFinished());
    const QString aus = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(aus.contains(QRegularExpression("Pages:\\s+1\\n"))) << aus.toStdString();
    // A4 on its side (Qt's writer gives the page in whole points).
    EXPECT_TRUE(aus.contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)"))) << aus.toStdString();
    QProcess text;
    text.start("pdftotext", {pfad, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString inhalt = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(inhalt.contains("Alte/Bruecke 2"));
    EXPECT_TRUE(inhalt.contains("Licht"));
    EXPECT_TRUE(inhalt.contains(QDate::currentDate().toString("dd.MM.yyyy")));

    // Once the board is gone the controller asks nobody.
    tafel.reset();
    name.clear();
    steuerung.alsPdf();
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(Tafel, TastenKopierenUndEinfuegen) {
    TafelElement a = notiz(0, 0), b = notiz(400, 0);
    a.text = QStringLiteral("Hallo");
    TafelElement v(QStringLiteral("licht"), QStringLiteral("verbinder"));
    v.von = a.id, v.nach = b.id;
    p().tafel = {a, b, v};
    oeffnen();
    tafel->setFocus();
    QTest::keyClick(tafel.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(tafel->auswahl().size(), 3);
    // Duplicating the pair gives a connector between the copies, none more between the
    // originals, and selects the copies.
    QTest::keyClick(tafel.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(p().tafel.size(), 6);
    const TafelElement& va = p().tafel[3];
    const TafelElement& vb = p().tafel[4];
    const TafelElement& vv = p().tafel[5];
    EXPECT_EQ(std::tuple(va.x, va.y), std::tuple(24.0, 24.0));
    EXPECT_EQ(std::pair(vv.von, vv.nach), std::pair(va.id, vb.id));
    EXPECT_EQ(tafel->auswahl(), (QSet<QString>{va.id, vb.id, vv.id}));

    // Copy puts the note's text on the system clipboard; pasting it back pastes the cards.
    tafel->waehle({a.id});
    QTest::keyClick(tafel.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hallo");
    QTest::keyClick(tafel.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(p().tafel.size(), 7);
    EXPECT_EQ(p().tafel.last().text, "Hallo");
    EXPECT_EQ(p().tafel.last().art, "notiz");
    // Text from elsewhere becomes a text card.
    QGuiApplication::clipboard()->setText("Von woanders");
    QTest::keyClick(tafel.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(p().tafel.size(), 8);
    EXPECT_EQ(p().tafel.last().art, "text");
    EXPECT_EQ(p().tafel.last().text, "Von woanders");
    EXPECT_EQ(std::tuple(p().tafel.last().b, p().tafel.last().h), std::tuple(320.0, 12 + 23.4));

    // Keys choose tools; Escape goes back to selecting and empties the selection.
    QTest::keyClick(tafel.get(), Qt::Key_M);
    EXPECT_EQ(tafel->werkzeug(), TafelWerkzeug::messen);
    QTest::keyClick(tafel.get(), Qt::Key_Escape);
    EXPECT_EQ(tafel->werkzeug(), TafelWerkzeug::auswahl);
    EXPECT_TRUE(tafel->auswahl().isEmpty());
}

TEST_F(Tafel, SucheGehtDieTrefferDurch) {
    TafelElement x = notiz(0, 0), y = notiz(400, 0), z = notiz(800, 0), w = notiz(1200, 0);
    x.text = QStringLiteral("xabcx");
    y.art = QStringLiteral("kosten");
    y.posten = {KostenPosten{.text = QStringLiteral("Abc")}};
    z.text = QStringLiteral("ABC");
    w.text = QStringLiteral("nichts");
    p().tafel = {x, y, z, w};
    oeffnen();
    tafel->setFocus();
    QTest::keyClick(tafel.get(), Qt::Key_F, Qt::ControlModifier);
    auto* feld = tafel->findChild<QLineEdit*>("tafel-suche-feld");
    auto* zahl = tafel->findChild<QLabel*>("tafel-suche-zahl");
    ASSERT_TRUE(feld && zahl);
    EXPECT_TRUE(feld->isVisible());
    QTest::keyClicks(feld, " abc ");
    EXPECT_EQ(tafel->gefunden().size(), 3);
    EXPECT_EQ(zahl->text(), "1/3");
    QStringList folge;
    for (int i = 0; i < 4; ++i) {
        tafel->naechsterTreffer();
        folge << zahl->text();
    }
    EXPECT_EQ(folge, (QStringList{"1/3", "2/3", "3/3", "1/3"}));
    EXPECT_EQ(tafel->auswahl(), QSet<QString>{x.id});
    QTest::keyClicks(feld, "q");
    EXPECT_EQ(zahl->text(), "Nichts gefunden");
}

TEST_F(Tafel, HaendlerLinkNurImWeb) {
    QStringList geoeffnet;
    setTafelOeffnen([&](const QString& ziel, TafelOeffnerFertig) { geoeffnet << ziel; });
    QString gewaehlt;
    KostenRechnung::menueWahl = [&](QMenu& m) -> const QAction* {
        for (QAction* a : m.actions())
            if (a->objectName() == gewaehlt) return a;
        return nullptr;
    };
    QList<KostenPosten> posten = {KostenPosten{.id = "p1", .link = "https://shop.de/led"},
                                  KostenPosten{.id = "p2", .link = "file:///usr/bin/xterm"}};
    KostenRechnung sheet("m1", Qt::blue, "licht");
    sheet.beiPosten = [&](const QString& id, std::function<void(KostenPosten&)> f) {
        for (KostenPosten& k : posten)
            if (k.id == id) f(k);
        sheet.zeigen(posten, false);
    };
    sheet.zeigen(posten, false);
    gewaehlt = "oeffnen";
    sheet.findChild<QToolButton*>("kosten-m1-p1-link")->click();
    sheet.findChild<QToolButton*>("kosten-m1-p2-link")->click();
    EXPECT_EQ(geoeffnet, QStringList{"https://shop.de/led"});
    gewaehlt = "entfernen";
    sheet.findChild<QToolButton*>("kosten-m1-p2-link")->click();
    EXPECT_TRUE(posten[1].link.isEmpty());
    KostenRechnung::menueWahl = {};
    setTafelOeffnen({});
}

TEST_F(Tafel, MassstabUndMengeInDieKostenrechnung) {
    const auto linie = [](double laenge) {
        TafelElement e(QStringLiteral("licht"), QStringLiteral("mass"));
        e.b = laenge, e.h = 10;
        e.striche = {{0, 0.5, 1, 0.5}};
        return e;
    };
    TafelElement l200 = linie(200), l180 = linie(180), kurz = linie(100);
    l180.text = QStringLiteral("Kabel");
    kurz.striche = {{0, 0.5, 1}};
    p().tafel = {l200, l180, kurz};
    oeffnen();
    for (const char* falsch : {"0", "-3", "abc"}) tafel->massstabAus(l200.id, falsch);
    tafel->massstabAus(kurz.id, "5");
    EXPECT_FALSE(p().tafelMassstab.contains("licht"));
    tafel->massstabAus(l200.id, "5");
    EXPECT_DOUBLE_EQ(p().tafelMassstab.value("licht"), 0.025);
    EXPECT_EQ(massText(p().tafel[1], 0.025), "4,5 m");

    // One budget calculator on the board takes the line's length at once.
    const QString b = AppStateModuleOps::addCustomModule(*state, "licht", "budget");
    ASSERT_TRUE(AppStateModuleOps::modulAufsWhiteboard(*state, b));
    tafel->massstabAus(l200.id, "3.14159");  // 200 units = 3.14159 m
    tafel->massInKosten(l180.id);
    const CustomModule* m = AppStateModuleOps::_module(*state, b);
    ASSERT_NE(m, nullptr);
    const KostenPosten neu = m->posten.last();
    EXPECT_EQ(std::tuple(neu.text, neu.menge, neu.einheit), std::tuple(QStringLiteral("Kabel"), 2.83, QStringLiteral("m")));
}

// The scale is asked in the shared input dialog titled "Maßstab", its field keyed.
TEST_F(Tafel, MassstabImDialog) {
    TafelElement l200(QStringLiteral("licht"), QStringLiteral("mass"));
    l200.b = 200, l200.h = 10;
    l200.striche = {{0, 0.5, 1, 0.5}};
    p().tafel = {l200};
    oeffnen();
    QString titel;
    setEingabeDialogZeigen([&](QDialog& d) {
        titel = d.windowTitle();
        auto* feld = d.findChild<QLineEdit*>("tafel-massstab-feld");
        ASSERT_NE(feld, nullptr);
        feld->setText("5");
        d.findChild<QPushButton*>("eingabe-speichern")->click();
    });
    tafel->massstabFragen(l200.id);
    setEingabeDialogZeigen({});
    EXPECT_EQ(titel, u"Maßstab");
    EXPECT_DOUBLE_EQ(p().tafelMassstab.value("licht"), 0.025);
}

// The PDF button's tooltip names the selection while there is one; a saved PDF is told
// as "Als PDF ausgeben: " and the file's name.
// The file name a selection's export suggests is in the board's language: "_Auswahl",
// in English "_Selection".
TEST_F(Tafel, PdfNameEinerAuswahlInDerSpracheDerTafel) {
    p().name = QStringLiteral("Alte Bruecke");
    p().tafel = {notiz(0, 0)};
    const std::pair<const char*, const char*> faelle[] = {{"de", "Whiteboard_Alte_Bruecke_licht_Auswahl.pdf"},
                                                          {"en", "Whiteboard_Alte_Bruecke_licht_Selection.pdf"}};
    for (const auto& [sprache, erwartet] : faelle) {
        SCOPED_TRACE(sprache);
        oeffnen();
        setzeAnsichtsSprache(tafel.get(), QString::fromLatin1(sprache));
        QString name;
        setTafelPdfSichern([&](QWidget*, QFuture<QByteArray> f, const QString& n) {
            name = n;
            f.waitForFinished();
        });
        tafel->waehle({p().tafel.first().id});
        steuerung.alsPdf();
        EXPECT_EQ(name, QString::fromLatin1(erwartet));
        tafel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Tafel, PdfKnopfUndMeldung) {
    p().name = QStringLiteral("Probe");
    p().tafel = {notiz(0, 0)};
    oeffnen();
    new HinweisHost(tafel.get());
    auto* pdf = tafel->findChild<QToolButton*>("tafel-pdf");
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->toolTip(), u"Als PDF ausgeben");
    tafel->waehle({p().tafel.first().id});
    QCoreApplication::processEvents();
    EXPECT_EQ(pdf->toolTip(), u"Auswahl als PDF ausgeben");
    tafel->waehle({});
    QCoreApplication::processEvents();
    EXPECT_EQ(pdf->toolTip(), u"Als PDF ausgeben");

    QTemporaryDir dir;
    const QString ziel = dir.filePath("brett.pdf");
    setDateiDialoge(DateiDialoge{.speichern = [&](const SpeicherAnfrage&) -> std::optional<QString> { return ziel; }});
    pdf->click();
    const auto hinweis = [&] {
        HinweisHost* h = HinweisHost::von(tafel.get());
        return h && h->karte() ? h->karte()->text() : QString();
    };
    EXPECT_TRUE(warteBis([&] { return hinweis() == u"Als PDF ausgeben: brett.pdf"; })) << hinweis().toStdString();
    EXPECT_TRUE(QFile::exists(ziel));
}

// A file card the system cannot open says so with the file's name.
// A file card opened through the desktop's own opener, which finds no program for it
// ("xdg-open" exits 3, as it does then): the board says so, with the folder the file lies
// in so it can be opened by hand; a card whose file is gone says only that. In both
// languages.
TEST_F(Tafel, DateiDieSichNichtOeffnetWirdGemeldet) {
    const OeffnerScheitert oeffner;
    QTemporaryDir ablage;
    const QString plan = ablage.filePath(QStringLiteral("Plan.xlsx"));
    {
        QFile f(plan);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK");
    }
    const QString ordner = QDir::toNativeSeparators(QFileInfo(plan).absolutePath());
    struct Fall {
        const char* sprache;
        QString datei;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"de", plan, QStringLiteral("Die Datei ließ sich nicht öffnen: Plan.xlsx · Sie liegt im Ordner ") + ordner},
        {"en", plan, QStringLiteral("The file could not be opened: Plan.xlsx · It is in the folder ") + ordner},
        {"de", QStringLiteral("/nirgends/Weg.xlsx"), QStringLiteral("Die Datei ließ sich nicht öffnen: Weg.xlsx")},
        {"en", QStringLiteral("/nirgends/Weg.xlsx"), QStringLiteral("The file could not be opened: Weg.xlsx")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + f.datei.toStdString());
        TafelElement d(QStringLiteral("licht"), QStringLiteral("datei"));
        d.x = 100, d.y = 100, d.b = 220, d.h = 90;
        d.datei = f.datei;
        p().tafel = {d};
        oeffnen();
        setzeAnsichtsSprache(tafel.get(), QString::fromLatin1(f.sprache));
        new HinweisHost(tafel.get());
        QTest::mouseDClick(flaeche(), Qt::LeftButton, {}, bild(150, 120));
        HinweisHost* h = HinweisHost::von(tafel.get());
        EXPECT_TRUE(warteBis([&] { return h->karte() && h->karte()->text() == f.erwartet; }))
            << (h->karte() ? h->karte()->text().toStdString() : std::string("no notice"));
        tafel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Tafel, GroesseUndSchrift) {
    TafelElement n(QStringLiteral("licht"), QStringLiteral("notiz"));
    EXPECT_EQ(tafelBegrenzt(n, QSizeF(30, 20)), QSizeF(60, 44));
    TafelElement gb(QStringLiteral("licht"), QStringLiteral("grundbuehne"));
    EXPECT_EQ(tafelBegrenzt(gb, QSizeF(300, 300), 700.0 / 420), QSizeF(500, 300));
    TafelElement k(QStringLiteral("licht"), QStringLiteral("kosten"));
    k.posten = {KostenPosten{}, KostenPosten{}, KostenPosten{}};
    k.mitSteuer = true;
    EXPECT_EQ(tafelBegrenzt(k, QSizeF(10, 10)), QSizeF(600, 309));

    // A note at 14 steps up to 16 and grows with it; a text card of width 8 stays 8.
    TafelElement a(QStringLiteral("licht"), QStringLiteral("notiz"));
    a.b = 140, a.h = 70;
    TafelElement t(QStringLiteral("licht"), QStringLiteral("text"));
    t.b = 8, t.schrift = 14;
    p().tafel = {a, t};
    oeffnen();
    tafel->waehle({a.id});
    tafel->schriftAendern(1);
    EXPECT_EQ(std::tuple(p().tafel[0].schrift, p().tafel[0].b, p().tafel[0].h), std::tuple(16.0, 160.0, 80.0));
    tafel->waehle({t.id});
    tafel->schriftAendern(-1);
    EXPECT_EQ(std::tuple(p().tafel[1].schrift, p().tafel[1].b), std::tuple(12.0, 8.0));
}

TEST_F(Tafel, BereichUndKostenrechnung) {
    oeffnen();
    tafel->setKamera({0, 0}, 2);
    tafel->findChild<QToolButton*>("tafel-bereich")->click();
    ASSERT_EQ(p().tafel.size(), 1);
    const TafelElement b = p().tafel.first();
    // 60 % of a 1000 × 700 canvas at 200 %.
    EXPECT_EQ(std::tuple(b.art, b.b, b.h, b.x, b.y), std::tuple(QStringLiteral("bereich"), 300.0, 210.0, 100.0, 70.0));
    EXPECT_EQ(b.text, "Neuer Bereich");
    EXPECT_EQ(tafel->bearbeitet(), b.id);
    // The area bar offers it.
    EXPECT_NE(tafel->findChild<QToolButton*>("tafel-zu-" + b.id), nullptr);

    // K with the pen: a cost calculation module and its card; the pen stays.
    tafel->setFocus();
    tafel->setWerkzeug(TafelWerkzeug::stift);
    QTest::keyClick(tafel.get(), Qt::Key_K);
    ASSERT_EQ(p().tafel.size(), 2);
    const TafelElement k = p().tafel.last();
    const CustomModule* m = AppStateModuleOps::_module(*state, k.bezug);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::tuple(m->type, m->title), std::tuple(QStringLiteral("budget"), QStringLiteral("Kostenrechnung")));
    EXPECT_EQ(std::tuple(k.art, k.b, k.h), std::tuple(QStringLiteral("modul"), 660.0, 420.0));
    EXPECT_EQ(tafel->werkzeug(), TafelWerkzeug::stift);
    // The budget bar shows once the department has a budget calculator.
    EXPECT_TRUE(tafel->findChild<QWidget*>("tafel-budget-leiste")->isVisible());
}

TEST_F(Tafel, VerbinderStilUndZustaendig) {
    TafelElement a = notiz(0, 0), b = notiz(400, 0);
    TafelElement v(QStringLiteral("licht"), QStringLiteral("verbinder"));
    v.von = a.id, v.nach = b.id;
    p().tafel = {a, b, v};
    oeffnen();
    QStringList markiert;
    GewerkTafel::verbinderDialogZeigen = [&](QDialog& d) {
        for (const char* name : {"tafel-vb-von-oben", "tafel-vb-winkel", "tafel-vb-spitze-beide"})
            d.findChild<QToolButton*>(name)->click();
        for (QToolButton* k : d.findChildren<QToolButton*>())
            if (k->isChecked()) markiert << k->objectName();
    };
    tafel->verbinderStil(v.id);
    GewerkTafel::verbinderDialogZeigen = {};
    const TafelElement& nachher = p().tafel[2];
    EXPECT_EQ(std::tuple(nachher.vonSeite, nachher.winkel, nachher.spitzen),
              std::tuple(QStringLiteral("oben"), true, QStringLiteral("beide")));
    markiert.sort();
    EXPECT_EQ(markiert, (QStringList{"tafel-vb-nach-auto", "tafel-vb-spitze-beide", "tafel-vb-voll", "tafel-vb-von-oben",
                                     "tafel-vb-winkel"}));

    // Choosing the department every selected element has clears it; else it sets it on all.
    p().tafel[0].zustaendig = QStringLiteral("audio");
    tafel->waehle({a.id, b.id});
    tafel->zustaendigSetzen("audio");
    EXPECT_EQ(std::pair(p().tafel[0].zustaendig, p().tafel[1].zustaendig), std::pair(QStringLiteral("audio"), QStringLiteral("audio")));
    tafel->zustaendigSetzen("audio");
    EXPECT_TRUE(p().tafel[0].zustaendig.isEmpty() && p().tafel[1].zustaendig.isEmpty());
}

TEST_F(Tafel, DateikarteOeffnetIhrenPfad) {
    QStringList geoeffnet;
    setTafelOeffnen([&](const QString& ziel, TafelOeffnerFertig) { geoeffnet << ziel; });
    TafelElement d(QStringLiteral("licht"), QStringLiteral("datei"));
    d.datei = QStringLiteral("/tmp/Ein Ordner/plan; rm -rf x.docx");
    d.b = 300, d.h = 68;
    p().tafel = {d};
    oeffnen();
    QTest::mouseDClick(flaeche(), Qt::LeftButton, {}, bild(150, 34));
    EXPECT_EQ(geoeffnet, QStringList{d.datei});
    setTafelOeffnen({});
}

TEST_F(Tafel, ZweiFingerZoomen) {
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    QPointingDevice* geraet = QTest::createTouchDevice();
    QTest::touchEvent(flaeche(), geraet).press(0, QPoint(400, 300)).press(1, QPoint(500, 300));
    QTest::touchEvent(flaeche(), geraet).move(0, QPoint(350, 300)).move(1, QPoint(550, 300));
    QTest::touchEvent(flaeche(), geraet).release(0, QPoint(350, 300)).release(1, QPoint(550, 300));
    // From 100 to 200 points apart: twice the zoom about the midpoint.
    EXPECT_NEAR(tafel->zoom(), 2.0, 1e-9);
    EXPECT_NEAR(tafel->welt(QPointF(450, 300)).x(), 450, 1e-9);
}

TEST_F(Tafel, GrundbuehneAlsUnterlage) {
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    tafel->grundbuehneAnlegen();  // none yet: nothing
    EXPECT_TRUE(p().tafel.isEmpty());
    Grundbuehne gb;
    gb.name = QStringLiteral("Saal");
    Grundbuehne zweite;
    p().grundbuehnen = {gb, zweite};
    p().tafel = {notiz(0, 0)};
    QList<QString> angeboten;
    GewerkTafel::grundbuehneWaehlen = [&](QWidget*, const QList<const Grundbuehne*>& plaene) -> std::optional<QString> {
        for (const Grundbuehne* x : plaene) angeboten << x->id;
        return gb.id;
    };
    tafel->grundbuehneAnlegen();
    GewerkTafel::grundbuehneWaehlen = {};
    EXPECT_EQ(angeboten, (QList<QString>{gb.id, zweite.id}));
    ASSERT_EQ(p().tafel.size(), 2);
    const TafelElement& k = p().tafel.first();  // underneath everything
    EXPECT_EQ(std::tuple(k.art, k.bezug, k.text, k.gesperrt), std::tuple(QStringLiteral("grundbuehne"), gb.id, QStringLiteral("Saal"), true));
    EXPECT_EQ(std::tuple(k.b, k.h, k.x, k.y), std::tuple(700.0, 420.0, 150.0, 140.0));
    EXPECT_EQ(tafel->auswahl(), QSet<QString>{k.id});
    // The card shows the plan on its dark ground.
    const QImage bild = flaeche()->grab().toImage();
    EXPECT_EQ(QColor(bild.pixel(QPoint(160, 540))), QColor(0x2C, 0x2C, 0x2A));
}

TEST_F(Tafel, Vorlagen) {
    oeffnen();
    tafel->setKamera({500, 350}, 1);  // the middle of the view is the board's origin
    tafel->vorlage("signalweg");
    tafel->vorlage("signalweg");
    int notizen = 0, verbinder = 0;
    for (const TafelElement& e : p().tafel) {
        notizen += e.art == u"notiz";
        verbinder += e.art == u"verbinder";
    }
    EXPECT_EQ(std::pair(notizen, verbinder), std::pair(8, 6));
    // Each connector joins notes of its own insertion.
    EXPECT_EQ(std::pair(p().tafel[4].von, p().tafel[4].nach), std::pair(p().tafel[0].id, p().tafel[1].id));
    EXPECT_EQ(std::pair(p().tafel[11].von, p().tafel[11].nach), std::pair(p().tafel[7].id, p().tafel[8].id));
    EXPECT_EQ(std::tuple(p().tafel[3].x, p().tafel[3].y, p().tafel[3].farbe), std::tuple(270.0, -40.0, int64_t(0xFF9CC4F2)));

    p().tafel.clear();
    const qsizetype module = p().customModules.size();
    tafel->vorlage("material");
    ASSERT_EQ(p().customModules.size(), module + 1);
    EXPECT_EQ(p().customModules.last().title, "Kostenrechnung");
    EXPECT_EQ(p().customModules.last().posten.size(), 2);
    ASSERT_EQ(p().tafel.size(), 3);
    EXPECT_EQ(p().tafel[1].bezug, p().customModules.last().id);
    EXPECT_EQ(tafel->auswahl(), (QSet<QString>{p().tafel[1].id, p().tafel[2].id}));  // not the area

    p().tafel.clear();
    tafel->vorlage("gibtsnicht");
    EXPECT_TRUE(p().tafel.isEmpty());
}

TEST_F(Tafel, VerweiseAufCueUndTermin) {
    Scene sc{.id = QStringLiteral("s1"), .title = QStringLiteral("Erste")};
    sc.cues = {Cue{.id = QStringLiteral("q1"), .num = QStringLiteral("12"), .gewerk = QStringLiteral("licht"),
                   .title = QStringLiteral("Blackout")}};
    p().scenes = {sc};
    ScheduleEntry spaet, frueh;
    spaet.title = QStringLiteral("Premiere"), spaet.date = QStringLiteral("2025-05-02");
    frueh.title = QStringLiteral("Bauprobe"), frueh.date = QStringLiteral("2025-04-01");
    p().schedule = {spaet, frueh};
    oeffnen();
    const auto cues = tafel->ziele("cue");
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(std::tuple(cues[0].titel, cues[0].gewerk, cues[0].gruppe),
              std::tuple(QStringLiteral("Q12  Blackout"), QStringLiteral("licht"), QStringLiteral("Erste")));
    const auto termine = tafel->ziele("termin");
    ASSERT_EQ(termine.size(), 2);
    EXPECT_EQ(std::pair(termine[0].titel, termine[0].gruppe), std::pair(QStringLiteral("2025-04-01  Bauprobe"), QStringLiteral("2025-04")));

    GewerkTafel::zielWaehlen = [](QWidget*, const QList<GewerkTafel::Ziel>& z, bool) -> std::optional<QString> {
        return z.first().id;
    };
    tafel->verweisWaehlen("cue");
    GewerkTafel::zielWaehlen = {};
    ASSERT_EQ(p().tafel.size(), 1);
    const TafelElement v = p().tafel.first();
    EXPECT_EQ(std::tuple(v.art, v.ziel, v.bezug, v.b, v.h),
              std::tuple(QStringLiteral("verweis"), QStringLiteral("cue"), QStringLiteral("q1"), 260.0, 90.0));
    tafel->verweisOeffnen(v.id);
    EXPECT_EQ(state->currentSceneId, "s1");
}

TEST_F(Tafel, TheaterformAusDerBibliothek) {
    oeffnen();
    tafel->setKamera({500, 350}, 1);
    GewerkTafel::theaterformFragen = [](QWidget*) -> std::optional<QString> { return std::nullopt; };
    tafel->theaterformWaehlen();  // cancelled: nothing
    EXPECT_TRUE(p().tafel.isEmpty());
    const TheaterShape form = theaterShapes().first();
    GewerkTafel::theaterformFragen = [&](QWidget*) -> std::optional<QString> { return form.key; };
    tafel->setStaerkeNeu(4);
    tafel->theaterformWaehlen();
    GewerkTafel::theaterformFragen = {};
    ASSERT_EQ(p().tafel.size(), 1);
    const TafelElement& e = p().tafel.first();
    EXPECT_EQ(std::tuple(e.art, e.form, e.b, e.h, e.staerke, e.farbe),
              std::tuple(QStringLiteral("theaterform"), form.key, 2 * form.width, 2 * form.height, 4.0, int64_t(0xFFE8EAF0)));
    EXPECT_EQ(std::pair(e.x + e.b / 2, e.y + e.h / 2), std::pair(0.0, 0.0));
    EXPECT_EQ(tafel->auswahl(), QSet<QString>{e.id});

    // The library itself: a tile per shape; a click on one inserts it.
    int kacheln = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        kacheln = int(d->findChildren<QToolButton*>(QRegularExpression("^tafel-form-")).size());
        d->findChild<QToolButton*>("tafel-form-" + form.key)->click();
    });
    tafel->theaterformWaehlen();
    EXPECT_EQ(kacheln, theaterShapes().size());
    EXPECT_EQ(p().tafel.size(), 2);
}

TEST_F(Tafel, ImAbteilungsreiterAngemeldet) {
    gewerkEingebautAnmelden();
    const BrettFabrik fabrik = gewerkBrett("tafel");
    ASSERT_TRUE(fabrik);
    std::unique_ptr<QWidget> w(fabrik(*state, "audio", Qt::green, steuerung, nullptr));
    auto* t = qobject_cast<GewerkTafel*>(w.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gewerk(), "audio");
    EXPECT_TRUE(steuerung.angehaengt());
    w.reset();
    EXPECT_FALSE(steuerung.angehaengt());
}


// The pixels of the canvas as painted now.
QImage gemalt(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How many pixels of the rectangle are close to the colour.
int pixelNahe(const QImage& bild, const QRect& r, QColor farbe, int toleranz = 40) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(bild.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(bild.width() - 1, r.right()); ++x) {
            const QColor c = bild.pixelColor(x, y);
            n += std::abs(c.red() - farbe.red()) + std::abs(c.green() - farbe.green()) + std::abs(c.blue() - farbe.blue()) <
                 toleranz;
        }
    return n;
}

TEST_F(Tafel, DateikarteZeigtSorteUndFehlendeDatei) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("plan.XLSX");
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QStringList geoeffnet;
    setTafelOeffnen([&](const QString& ziel, TafelOeffnerFertig) { geoeffnet << ziel; });
    TafelElement d(QStringLiteral("licht"), QStringLiteral("datei"));
    d.datei = pfad;
    d.x = 0, d.y = 0, d.b = 320, d.h = 68;
    TafelElement ordnerKarte = d;
    ordnerKarte.id = neueId();
    ordnerKarte.datei = ordner.path();  // a folder is no file
    ordnerKarte.y = 100;
    p().tafel = {d, ordnerKarte};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    // The detail row of each card: red only where the file is missing.
    const QRect zeileDa(60, 34, 160, 16), zeileOrdner(60, 134, 160, 16);
    const QColor rot(0xC6, 0x28, 0x28);
    ASSERT_TRUE(warteBis([&] { return pixelNahe(gemalt(flaeche()), zeileOrdner, rot, 120) > 5; }));
    const QImage vorher = gemalt(flaeche());
    EXPECT_EQ(pixelNahe(vorher, zeileDa, rot, 120), 0);
    // The spreadsheet's green tints its icon square; a folder (no extension) gets the
    // grey-blue of a plain file.
    const auto gruen = [](QColor c) { return c.green() > std::max(c.red(), c.blue()) + 4; };
    EXPECT_TRUE(gruen(vorher.pixelColor(15, 30)));
    EXPECT_FALSE(gruen(vorher.pixelColor(15, 130)));

    // The file goes away: the next paintings find it missing.
    ASSERT_TRUE(QFile::remove(pfad));
    flaeche()->update();
    ASSERT_TRUE(warteBis([&] { return pixelNahe(gemalt(flaeche()), zeileDa, rot, 120) > 5; }));

    // The open button opens with one tap, also for a missing file.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(320 - 40, 34));
    EXPECT_EQ(geoeffnet, QStringList{pfad});
    setTafelOeffnen({});
}

TEST_F(Tafel, ModulkarteZeigtIhrenInhaltUndNimmtTastenBeiHalbemZoom) {
    const QString id = AppStateModuleOps::addCustomModule(*state, "licht", "note");
    AppStateModuleOps::setModuleNote(*state, id, "Vorher");
    oeffnen();
    tafel->setKamera({0, 0}, 0.5);
    tafel->modulKarte(id);
    ASSERT_EQ(p().tafel.size(), 1);
    const TafelElement karte = p().tafel.first();
    // The module's body is a real view of the module, painted into the card.
    flaeche()->repaint();
    QWidget* koerper = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "tafel-koerper-" + karte.id) koerper = w;
    ASSERT_NE(koerper, nullptr);
    EXPECT_FALSE(koerper->findChildren<CustomModuleView*>().isEmpty());

    // The card is selected (new cards are); a press in its body reaches the field, and
    // keys typed on the board go to it.
    ASSERT_TRUE(tafel->auswahl().contains(karte.id));
    // The middle of the body, where the note's field lies.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(karte.x + 40, karte.y + 34 + 80));
    ASSERT_EQ(tafel->lebendAktiv(), karte.id);
    ASSERT_NE(tafel->lebendFokus(), nullptr);
    QTest::keyClick(tafel.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(tafel.get(), " und nachher");
    EXPECT_EQ(AppStateModuleOps::_module(*state, id)->text, "Vorher und nachher");
    // Escape gives the keys back to the board; the card is still there.
    QTest::keyClick(tafel.get(), Qt::Key_Escape);
    EXPECT_FALSE(tafel->lebendAktiv());
    EXPECT_EQ(p().tafel.size(), 1);

    // A deleted module turns the card into its placeholder without touching the element.
    AppStateModuleOps::deleteCustomModule(*state, id);
    flaeche()->repaint();
    EXPECT_EQ(p().tafel.first().bezug, id);
}

TEST_F(Tafel, FachplanUndVorhandenesModulAusDemModulMenue) {
    oeffnen();
    auto* host = new HinweisHost(tafel.get());
    QSignalSpy hinweise(host, &HinweisHost::gezeigt);
    auto* fachplan = tafel->findChild<QAction*>("tafel-modul-fachplan");
    ASSERT_NE(fachplan, nullptr);
    fachplan->trigger();
    ASSERT_EQ(p().tafel.size(), 1);
    EXPECT_EQ(std::tuple(p().tafel[0].art, p().tafel[0].b, p().tafel[0].h), std::tuple(QStringLiteral("fachplan"), 880.0, 380.0));
    fachplan->trigger();
    EXPECT_EQ(p().tafel.size(), 1);
    EXPECT_EQ(hinweise.count(), 1);

    // Modules of the department without a card here, under their type's name.
    const QString tabelle = AppStateModuleOps::addCustomModule(*state, "licht", "table");
    AppStateModuleOps::setCustomModuleTitle(*state, tabelle, "");
    const QString budget = AppStateModuleOps::addCustomModule(*state, "licht", "budget");
    AppStateModuleOps::setCustomModuleTitle(*state, budget, "Geld");
    QList<GewerkTafel::Ziel> angeboten;
    bool nachGewerk = true;
    GewerkTafel::zielWaehlen = [&](QWidget*, const QList<GewerkTafel::Ziel>& z, bool g) -> std::optional<QString> {
        angeboten = z;
        nachGewerk = g;
        return z.first().id;
    };
    tafel->findChild<QAction*>("tafel-modul-vorhanden")->trigger();
    ASSERT_EQ(angeboten.size(), 2);
    EXPECT_FALSE(nachGewerk);
    EXPECT_EQ(std::pair(angeboten[0].titel, angeboten[0].gruppe), std::pair(QStringLiteral("Tabelle"), QStringLiteral("Tabelle")));
    EXPECT_EQ(angeboten[1].titel, "Geld");
    ASSERT_EQ(p().tafel.size(), 2);
    EXPECT_EQ(p().tafel[1].bezug, tabelle);
    tafel->modulKarte(budget);
    // Every module has its card now: a message and no picker.
    angeboten.clear();
    tafel->modulVorhandenWaehlen();
    EXPECT_TRUE(angeboten.isEmpty());
    EXPECT_EQ(hinweise.count() + host->wartend(), 2);
    GewerkTafel::zielWaehlen = {};

    // A custom department's board offers no list of its own.
    GewerkTafel eigene(*state, "eigenes", Qt::gray, steuerung);
    EXPECT_EQ(eigene.findChild<QAction*>("tafel-modul-fachplan"), nullptr);
    EXPECT_NE(eigene.findChild<QAction*>("tafel-modul-vorhanden"), nullptr);
}

TEST_F(Tafel, ZielWahlMitGewerkChipsUndSuche) {
    Scene eins{.id = "s1", .title = "Erste"}, zwei{.id = "s2", .title = "Erste"};
    eins.cues = {Cue{.id = "q1", .num = "1", .gewerk = "audio", .title = "Einlass"},
                 Cue{.id = "q2", .num = "2", .gewerk = "licht", .title = "Blackout"}};
    zwei.cues = {Cue{.id = "q3", .num = "3", .gewerk = "licht", .title = "Hell"}};
    p().scenes = {eins, zwei};
    oeffnen();
    struct Blick {
        QStringList chips;
        QString zahl;
        int koepfe = 0;
    };
    QList<Blick> blicke;
    GewerkTafel::zielDialogZeigen = [&](QDialog& d) {
        const auto blick = [&] {
            Blick b;
            for (auto* c : d.findChildren<QToolButton*>(QRegularExpression("^tafel-ziel-gewerk-")))
                b.chips << c->objectName().mid(18) + (c->isChecked() ? "*" : "");
            b.zahl = d.findChild<QLabel*>("tafel-ziel-zahl")->text();
            b.koepfe = int(d.findChildren<QLabel*>("tafel-ziel-gruppe").size());
            blicke << b;
        };
        blick();
        d.findChild<QToolButton*>("tafel-ziel-gewerk-audio")->click();
        blick();
        d.findChild<QToolButton*>("tafel-ziel-gewerk-audio")->click();  // chosen again: all
        d.findChild<QLineEdit*>("tafel-ziel-suche")->setText("blackout");
        blick();
        d.findChild<QLineEdit*>("tafel-ziel-suche")->setText("gibtsnicht");
        blick();
    };
    tafel->verweisWaehlen("cue");
    GewerkTafel::zielDialogZeigen = {};
    ASSERT_EQ(blicke.size(), 4);
    // Departments in the fixed order, "all" chosen at first; two scenes of the same
    // title share one heading.
    EXPECT_EQ(blicke[0].chips, (QStringList{"alle*", "licht", "audio"}));
    EXPECT_EQ(std::pair(blicke[0].zahl, blicke[0].koepfe), std::pair(QStringLiteral("3"), 1));
    EXPECT_EQ(blicke[1].chips, (QStringList{"alle", "licht", "audio*"}));
    EXPECT_EQ(blicke[1].zahl, "1");
    EXPECT_EQ(blicke[2].zahl, "1");
    EXPECT_EQ(blicke[3].zahl, "0");
    EXPECT_TRUE(p().tafel.isEmpty());  // the dialog was never answered

    // Cues of one department only: no chips.
    p().scenes = {zwei};
    int chips = -1;
    GewerkTafel::zielDialogZeigen = [&](QDialog& d) {
        chips = int(d.findChildren<QToolButton*>(QRegularExpression("^tafel-ziel-gewerk-")).size());
    };
    tafel->verweisWaehlen("cue");
    GewerkTafel::zielDialogZeigen = {};
    EXPECT_EQ(chips, 0);
}

TEST_F(Tafel, FachplankarteRolltUnterIhrerMindestgroesse) {
    gewerkEingebautAnmelden();
    TafelElement klein(QStringLiteral("licht"), QStringLiteral("fachplan"));
    klein.b = 600, klein.h = 300;
    TafelElement gross = klein;
    gross.id = neueId();
    gross.y = 400, gross.b = 900, gross.h = 400;
    p().tafel = {klein, gross};
    oeffnen();
    tafel->setKamera({0, 0}, 0.5);
    flaeche()->repaint();
    const auto seite = [](const QString& id) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "tafel-koerper-" + id)
                if (auto* rollen = w->findChild<QScrollArea*>()) return rollen->widget();
        return nullptr;
    };
    ASSERT_NE(seite(klein.id), nullptr);
    ASSERT_NE(seite(gross.id), nullptr);
    // Laid out at 860 × 340 inside a view that scrolls; a larger body is filled.
    EXPECT_EQ(seite(klein.id)->size(), QSize(860, 340));
    EXPECT_GE(seite(gross.id)->width(), 890);
    EXPECT_GE(seite(gross.id)->height(), 360);
}

TEST_F(Tafel, GewerkAbzeichenTraegtSeinIcon) {
    TafelElement licht = notiz(0, 0, 0xFF2B2F3A), fremd = notiz(300, 0, 0xFF2B2F3A);
    licht.zustaendig = "licht";
    fremd.zustaendig = "eigenes";
    p().tafel = {licht, fremd};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    const QImage b = gemalt(flaeche());
    // The chip in the department's colour; the icon in white on it, none for a key
    // outside the six.
    EXPECT_GT(pixelNahe(b, QRect(4, 4, 18, 18), QColor(0xFF, 0xC1, 0x07), 30), 20);
    EXPECT_GT(pixelNahe(b, QRect(4, 4, 18, 18), Qt::white, 60), 3);
    EXPECT_GT(pixelNahe(b, QRect(304, 4, 18, 18), QColor(0x18, 0x5F, 0xA5), 30), 20);
    EXPECT_EQ(pixelNahe(b, QRect(304, 4, 18, 18), Qt::white, 60), 0);
}

TEST_F(Tafel, KostenkarteRechnetInIhremElement) {
    TafelElement k(QStringLiteral("licht"), QStringLiteral("kosten"));
    k.text = "LED-Band";
    k.mitSteuer = true;
    for (int i = 0; i < 3; ++i) {
        KostenPosten posten;
        posten.text = QString("Posten %1").arg(i);
        k.posten << posten;
    }
    k.b = 640, k.h = 100;
    p().tafel = {k};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    flaeche()->repaint();
    KostenRechnung* rechnung = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "tafel-koerper-" + k.id) rechnung = w->findChild<KostenRechnung*>();
    ASSERT_NE(rechnung, nullptr);
    // A new item through the sheet's own plus button: 32 × 4 + 183 + 30.
    auto* plus = rechnung->findChild<QWidget*>("kosten-" + k.id + "-plus");
    ASSERT_NE(plus, nullptr);
    QTest::mouseClick(plus, Qt::LeftButton, {}, plus->rect().center());
    ASSERT_EQ(p().tafel[0].posten.size(), 4);
    EXPECT_EQ(p().tafel[0].h, 341);
    rechnung->beiSteuer(false);
    EXPECT_EQ(p().tafel[0].h, 311);
    EXPECT_EQ(p().tafel[0].text, "LED-Band");
}

TEST_F(Tafel, SchlossSagtWasEsHeisst) {
    TafelElement n = notiz(0, 0);
    n.gesperrt = true;
    p().tafel = {n};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    QHelpEvent aufSchloss(QEvent::ToolTip, QPoint(200 - 12, 12), flaeche()->mapToGlobal(QPoint(200 - 12, 12)));
    QCoreApplication::sendEvent(flaeche(), &aufSchloss);
    EXPECT_EQ(QToolTip::text(), "Festgehalten");
    QHelpEvent daneben(QEvent::ToolTip, QPoint(60, 80), flaeche()->mapToGlobal(QPoint(60, 80)));
    QCoreApplication::sendEvent(flaeche(), &daneben);
    EXPECT_FALSE(daneben.isAccepted());
}

TEST_F(Tafel, TrackpadZoomtVomZoomAmGestenbeginn) {
    oeffnen();
    tafel->setKamera({0, 0}, 3);
    const QPointF ort(400, 300);
    const auto geste = [&](Qt::NativeGestureType art, double wert) {
        QNativeGestureEvent e(art, QPointingDevice::primaryPointingDevice(), 2, ort, ort, flaeche()->mapToGlobal(ort), wert,
                              QPointF(), 0);
        QCoreApplication::sendEvent(flaeche(), &e);
    };
    geste(Qt::BeginNativeGesture, 0);
    geste(Qt::ZoomNativeGesture, 0.5);  // 4.5 is held at 4
    EXPECT_NEAR(tafel->zoom(), 4, 1e-9);
    geste(Qt::ZoomNativeGesture, -0.2);  // 3 × 1.5 × 0.8, not 4 × 0.8
    EXPECT_NEAR(tafel->zoom(), 3.6, 1e-9);
    geste(Qt::EndNativeGesture, 0);
}

TEST_F(Tafel, UeberlangeNotizBlendetAus) {
    TafelElement n = notiz(0, 0, 0xFFF2D46B);
    n.b = 200, n.h = 90;
    QStringList zeilen;
    for (int i = 0; i < 12; ++i) zeilen << "WWWWWWWWWWWW";
    n.text = zeilen.join('\n');
    p().tafel = {n};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    const QImage b = gemalt(flaeche());
    const QColor schrift(0x1B, 0x1B, 0x1F);
    // Lines at the top are drawn in full; the last rows inside the card fade into the note.
    EXPECT_GT(pixelNahe(b, QRect(12, 10, 170, 20), schrift, 90), 40);
    EXPECT_EQ(pixelNahe(b, QRect(12, 78, 170, 3), schrift, 90), 0);
}

TEST(TafelPdf, StufeFuerBreite) {
    const std::pair<double, int> faelle[] = {{0, 900},      {900, 900},     {900.5, 1400},    {2000, 2000},
                                             {2000.1, 2800}, {3000.1, 4000}, {10000, 4000},    {std::nan(""), 4000}};
    for (const auto& [breite, stufe] : faelle) EXPECT_EQ(pdfStufeFuer(breite), stufe) << breite;
}

// A renderer whose answers the test gives, one request at a time.
struct PdfAuftraege {
    struct Auftrag {
        QString pfad;
        int seite;
        int breite;
        std::shared_ptr<QPromise<std::optional<PdfSeitenBild>>> versprechen;
    };
    QList<Auftrag> liste;
    PdfAuftraege() {
        setTafelPdfSeiteZeichnen([this](const QString& pfad, int seite, int breite) {
            auto v = std::make_shared<QPromise<std::optional<PdfSeitenBild>>>();
            v->start();
            liste << Auftrag{pfad, seite, breite, v};
            return v->future();
        });
    }
    // Answers request i with a page of the colour in a document of `seiten` pages, or nothing.
    void antworten(qsizetype i, std::optional<QColor> farbe, int seiten = 5) {
        std::optional<PdfSeitenBild> b;
        if (farbe) {
            QImage bild(60, 85, QImage::Format_RGB32);
            bild.fill(*farbe);
            QBuffer puffer;
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "PNG");
            b = PdfSeitenBild{puffer.data(), seiten, 60.0 / 85.0};
        }
        liste[i].versprechen->addResult(b);
        liste[i].versprechen->finish();
    }
};

TEST_F(Tafel, PdfKarteFragtNachStufenUndBlaettert) {
    PdfAuftraege r;
    QStringList geoeffnet;
    setTafelOeffnen([&](const QString& ziel, TafelOeffnerFertig) { geoeffnet << ziel; });
    TafelElement e(QStringLiteral("licht"), QStringLiteral("pdf"));
    e.datei = QStringLiteral("/nirgends/handbuch.pdf");
    e.text = QStringLiteral("Handbuch");
    e.x = 0, e.y = 0, e.b = 300, e.h = 440;
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    e = AppStateTafelOps::tafelHinzufuegen(*state, e);
    flaeche()->repaint();
    const double dpr = flaeche()->screen()->devicePixelRatio();
    const int klein = pdfStufeFuer(300 * dpr), gross = pdfStufeFuer(1200 * dpr);
    ASSERT_EQ(r.liste.size(), 1);
    EXPECT_EQ(std::tuple(r.liste[0].pfad, r.liste[0].seite, r.liste[0].breite), std::tuple(e.datei, 1, klein));
    // Before the first page arrives there are no arrows: a press there only selects.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(249, 17));
    EXPECT_EQ(p().tafel[0].seite, 1);

    // Zooming in asks for the sharper step; the lower answer arriving last is dropped.
    ASSERT_GT(gross, klein);
    tafel->setKamera({0, 0}, 4);
    flaeche()->repaint();
    ASSERT_EQ(r.liste.size(), 2);
    EXPECT_EQ(r.liste[1].breite, gross);
    r.antworten(1, QColor(Qt::red));
    ASSERT_TRUE(warteBis([&] { return tafel->pdfKarte(e.id)->geladen == gross; }));
    r.antworten(0, QColor(Qt::blue));
    QCoreApplication::processEvents();
    EXPECT_EQ(tafel->pdfKarte(e.id)->geladen, gross);
    // Back at zoom 1 the sharp picture stays and nothing is asked; it fills the white page.
    tafel->setKamera({0, 0}, 1);
    flaeche()->repaint();
    EXPECT_EQ(r.liste.size(), 2);
    const QImage b = gemalt(flaeche());
    EXPECT_EQ(QColor(b.pixel(bild(150, 240))), QColor(Qt::red));
    EXPECT_EQ(QColor(b.pixel(bild(5, 240))), QColor(Qt::white));

    // Page 1 of 5: left does nothing, right turns to page 2, whose page starts blank.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(139, 17));
    EXPECT_EQ(p().tafel[0].seite, 1);
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(249, 17));
    EXPECT_EQ(p().tafel[0].seite, 2);
    flaeche()->repaint();
    ASSERT_EQ(r.liste.size(), 3);
    EXPECT_EQ(std::pair(r.liste[2].seite, r.liste[2].breite), std::pair(2, klein));
    EXPECT_TRUE(tafel->pdfKarte(e.id)->bild.isNull());
    // Nothing rendered and no page loaded: missing.
    r.antworten(2, std::nullopt);
    ASSERT_TRUE(warteBis([&] { return tafel->pdfKarte(e.id)->fehlt; }));

    // A stored page beyond the end: the right arrow is off, the left steps from the stored page.
    AppStateTafelOps::tafelAendern(*state, e.id, [](TafelElement& x) { x.seite = 9; });
    flaeche()->repaint();
    ASSERT_EQ(r.liste.size(), 4);
    EXPECT_FALSE(tafel->pdfKarte(e.id)->fehlt);
    r.antworten(3, QColor(Qt::green));
    ASSERT_TRUE(warteBis([&] { return tafel->pdfKarte(e.id)->seiten == 5; }));
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(249, 17));
    EXPECT_EQ(p().tafel[0].seite, 9);
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(139, 17));
    EXPECT_EQ(p().tafel[0].seite, 8);

    // The open button hands the path over as it is.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(280, 17));
    EXPECT_EQ(geoeffnet, QStringList{e.datei});
}

TEST_F(Tafel, PdfKarteMitEchtenDateien) {
    QTemporaryDir ordner;
    const QString fuenf = ordner.filePath("fuenf.pdf"), eine = ordner.filePath("eine.pdf");
    ASSERT_TRUE(a4Pdf(fuenf, 5));
    ASSERT_TRUE(a4Pdf(eine, 1));
    QList<TafelElement> karten;
    for (const QString& pfad : {fuenf, eine, ordner.filePath("weg.pdf")}) {
        TafelElement e(QStringLiteral("licht"), QStringLiteral("pdf"));
        e.datei = pfad;
        e.x = 320 * karten.size(), e.y = 0, e.b = 300, e.h = 440;
        karten << e;
    }
    p().tafel = karten;
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    const auto fertig = [&](const TafelElement& e) {
        const GewerkTafel::PdfKarte* k = tafel->pdfKarte(e.id);
        return k && (k->fehlt || !k->bild.isNull());
    };
    ASSERT_TRUE(warteBis([&] { return fertig(karten[0]) && fertig(karten[1]) && fertig(karten[2]); }));
    EXPECT_EQ(tafel->pdfKarte(karten[0].id)->seiten, 5);
    EXPECT_EQ(tafel->pdfKarte(karten[1].id)->seiten, 1);
    EXPECT_TRUE(tafel->pdfKarte(karten[2].id)->fehlt);
    // The rendered page is as wide as its step.
    EXPECT_EQ(tafel->pdfKarte(karten[0].id)->bild.width(),
              pdfStufeFuer(300 * flaeche()->screen()->devicePixelRatio()));
}

TEST_F(Tafel, GrundbuehnenWahlInUmbrechendenReihen) {
    QList<Grundbuehne> plaene(5);
    for (int i = 0; i < plaene.size(); ++i) plaene[i].name = QStringLiteral("Plan %1").arg(i + 1);
    p().grundbuehnen = plaene;
    oeffnen();
    QList<QRect> kacheln;
    bool rollt = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_LE(d->width(), 560);
        EXPECT_LE(d->height(), 540);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        for (const Grundbuehne& gb : plaene)
            if (auto* k = d->findChild<QToolButton*>("grundbuehne-" + gb.id)) kacheln << QRect(k->mapTo(d, QPoint()), k->size());
        rollt = d->findChild<QScrollArea*>("tafel-grundbuehne-kacheln") != nullptr;
        if (auto* k = d->findChild<QToolButton*>("grundbuehne-" + plaene[3].id)) QTest::mouseClick(k, Qt::LeftButton);
        else d->reject();
    });
    tafel->grundbuehneAnlegen();
    EXPECT_TRUE(rollt);
    ASSERT_EQ(kacheln.size(), 5);
    // Three tiles of 160 fit a row of the dialog; the fourth starts the next row, 10 below.
    EXPECT_EQ(kacheln[0].width(), 160);
    EXPECT_EQ(kacheln[1].left() - kacheln[0].right() - 1, 10);
    EXPECT_EQ(kacheln[3].left(), kacheln[0].left());
    EXPECT_EQ(kacheln[3].top() - kacheln[0].bottom() - 1, 10);
    ASSERT_EQ(p().tafel.size(), 1);
    EXPECT_EQ(p().tafel[0].bezug, plaene[3].id);
}

TEST_F(Tafel, DateienWaehlenLegtSieObenLinksDerMitteAb) {
    QTemporaryDir ordner;
    QStringList pfade;
    for (const char* name : {"a.txt", "b.zip"}) {
        QFile f(ordner.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        pfade << f.fileName();
    }
    QStringList endungen{"gesetzt"};
    setDateiDialoge(DateiDialoge{.oeffnenMehrere = [&](const OeffnenAnfrage& a) -> std::optional<QStringList> {
        endungen = a.erlaubteEndungen;
        return pfade;
    }});
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    const QPointF ort = tafel->welt(QPointF(flaeche()->width(), flaeche()->height()) / 2) - QPointF(160, 120);
    QTest::mouseClick(tafel->findChild<QToolButton*>("tafel-bild-pdf"), Qt::LeftButton);
    EXPECT_TRUE(endungen.isEmpty());  // any kind of file
    ASSERT_TRUE(warteBis([&] { return p().tafel.size() == 2; }));
    EXPECT_EQ(std::pair(p().tafel[0].x, p().tafel[0].y), std::pair(ort.x(), ort.y()));
    EXPECT_EQ(std::pair(p().tafel[1].x, p().tafel[1].y), std::pair(ort.x() + 28, ort.y() + 28));

    // A dialog that fails leaves the board as it was, without a message.
    setDateiDialoge(DateiDialoge{.oeffnenMehrere = [](const OeffnenAnfrage&) -> std::optional<QStringList> {
        throw std::runtime_error("kein Dialog");
    }});
    tafel->dateienWaehlen();
    EXPECT_EQ(p().tafel.size(), 2);
}

// The body of a card, found by its off-screen window.
template <typename T>
T* imKoerper(const QString& id, const QString& name = {}) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "tafel-koerper-" + id) return name.isEmpty() ? w->findChild<T*>() : w->findChild<T*>(name);
    return nullptr;
}

TafelElement kostenKarte(double x, double y) {
    TafelElement k(QStringLiteral("licht"), QStringLiteral("kosten"));
    k.text = "LED-Band";
    KostenPosten posten;
    posten.text = "Streifen";
    k.posten << posten;
    k.x = x, k.y = y, k.b = 640, k.h = 215;
    return k;
}

// The card's height from its items fits the sheet as laid out: with 1, 3 and 8 items,
// with and without VAT, every row of the sheet stands inside the card's body, none
// over another.
TEST_F(Tafel, KostenkartePasstZuIhrerRechnung) {
    for (const int anzahl : {1, 3, 8}) {
        for (const bool mitSteuer : {false, true}) {
            SCOPED_TRACE(QString("%1 Posten, MwSt. %2").arg(anzahl).arg(mitSteuer).toStdString());
            TafelElement k(QStringLiteral("licht"), QStringLiteral("kosten"));
            k.text = "LED-Band";
            k.mitSteuer = mitSteuer;
            for (int i = 0; i < anzahl; ++i) {
                KostenPosten posten;
                posten.text = QString("Posten %1").arg(i);
                posten.preis = 12.5;
                k.posten << posten;
            }
            k.b = 640, k.h = 32.0 * anzahl + 183 + (mitSteuer ? 30 : 0);
            p().tafel = {k};
            tafel.reset();
            oeffnen();
            tafel->setKamera({0, 0}, 1);
            flaeche()->repaint();
            auto* rechnung = imKoerper<KostenRechnung>(k.id);
            ASSERT_NE(rechnung, nullptr);
            QWidget* koerper = rechnung->window();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The body is the card less its bar, margins and border.
            EXPECT_EQ(koerper->height(), int(k.h) - 22);
            EXPECT_LE(rechnung->minimumSizeHint().height(), koerper->height());
            EXPECT_LE(rechnung->sizeHint().height(), koerper->height());
            // Every visible piece inside the body, from top to bottom without overlap.
            QList<QRect> stuecke;
            for (QWidget* w : rechnung->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(rechnung)) stuecke << QRect(w->mapTo(koerper, QPoint(0, 0)), w->size());
            std::sort(stuecke.begin(), stuecke.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
            ASSERT_FALSE(stuecke.isEmpty());
            for (int i = 0; i < stuecke.size(); ++i) {
                EXPECT_GE(stuecke[i].top(), i ? stuecke[i - 1].bottom() + 1 : 0);
                EXPECT_LE(stuecke[i].bottom(), koerper->height() - 1);
            }
            // The last row is the gross with VAT, else the VAT row with its checkbox.
            const QString letzte = mitSteuer ? "kosten-" + k.id + "-brutto" : "kosten-" + k.id + "-steuer";
            auto* zuletzt = rechnung->findChild<QWidget*>(letzte);
            ASSERT_NE(zuletzt, nullptr);
            EXPECT_TRUE(zuletzt->isVisibleTo(rechnung));
            EXPECT_LE(zuletzt->mapTo(koerper, QPoint(0, zuletzt->height())).y(), koerper->height());
        }
    }
}

// On the board the card's body sits in a window of its own that never becomes active, so
// Qt tells its fields nothing when the user leaves them; the board does: a price typed as
// text shows the stored price again as soon as the user taps another field of the card,
// or the board, before any repaint.
TEST_F(Tafel, KostenfeldZeigtNachDemVerlassenDenStand) {
    TafelElement k = kostenKarte(100, 100);
    k.posten[0].preis = 12.5;
    p().tafel = {k};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    tafel->waehle({k.id});
    flaeche()->repaint();
    const QString vorn = "kosten-" + k.id + "-" + k.posten[0].id;
    auto* preisFeld = imKoerper<ModulFeld>(k.id, vorn + "-preis");
    auto* textFeld = imKoerper<ModulFeld>(k.id, vorn + "-text");
    ASSERT_TRUE(preisFeld && textFeld);
    auto* preis = qobject_cast<QLineEdit*>(preisFeld->editor());
    // The middle of a body widget on the board: the body starts 10, 12 into the card.
    const auto tippen = [&](QWidget* w) {
        const QPointF inKarte = QPointF(10, 12) + w->mapTo(w->window(), QPointF(w->width() / 2.0, w->height() / 2.0));
        const QPoint ort = tafel->schirm(QPointF(k.x, k.y) + inKarte).toPoint();
        QTest::mousePress(flaeche(), Qt::LeftButton, {}, ort);
        QTest::mouseRelease(flaeche(), Qt::LeftButton, {}, ort);
    };
    const auto tippe = [&](const QString& text) {
        QTest::keyClick(tafel.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(tafel.get(), Qt::Key_Delete);
        QTest::keyClicks(tafel.get(), text);
        flaeche()->repaint();
    };
    for (const bool aufDieTafel : {false, true}) {
        SCOPED_TRACE(aufDieTafel ? "board" : "another field");
        tippen(preisFeld);
        ASSERT_EQ(preisFeld->window()->focusWidget(), preis);
        tippe("zwoelf");
        EXPECT_EQ(preis->text(), "zwoelf");
        EXPECT_EQ(p().tafel[0].posten[0].preis, 12.5);
        if (aufDieTafel) {
            const QPoint leer = bild(900, 600);
            QTest::mousePress(flaeche(), Qt::LeftButton, {}, leer);
            QTest::mouseRelease(flaeche(), Qt::LeftButton, {}, leer);
        } else {
            tippen(textFeld);
        }
        EXPECT_NE(preisFeld->window()->focusWidget(), preis);
        EXPECT_EQ(preis->text(), "12,50");
        flaeche()->repaint();
        EXPECT_EQ(preis->text(), "12,50");
        tafel->waehle({k.id});
        flaeche()->repaint();
    }
}

TEST_F(Tafel, KoerperKlappenIhreMenuesAnDerKarteAuf) {
    TafelElement k = kostenKarte(100, 100);
    p().tafel = {k};
    oeffnen();
    tafel->setKamera({0, 0}, 0.5);
    tafel->waehle({k.id});
    flaeche()->repaint();
    auto* status = imKoerper<QToolButton>(k.id, "kosten-" + k.id + "-" + k.posten[0].id + "-status");
    ASSERT_NE(status, nullptr);
    // The status chip as the card shows it: the body starts 10, 12 into the card.
    const QPointF inKarte = QPointF(10, 12) + status->mapTo(status->window(), QPointF(0, 0));
    const QPointF oben = tafel->schirm(QPointF(k.x, k.y) + inKarte);
    const QPointF mitte = tafel->schirm(QPointF(k.x, k.y) + inKarte + QPointF(status->width(), status->height()) / 2);
    const QPoint amSchirm = flaeche()->mapToGlobal(oben.toPoint());
    QRect menueOrt;
    QTimer::singleShot(0, [&] {
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menue) return;
        menueOrt = menue->geometry();
        menue->setActiveAction(menue->findChild<QAction*>("kosten-status-bestellt"));
        QTest::keyClick(menue, Qt::Key_Return);
    });
    QTest::mousePress(flaeche(), Qt::LeftButton, {}, mitte.toPoint());
    QTest::mouseRelease(flaeche(), Qt::LeftButton, {}, mitte.toPoint());
    ASSERT_TRUE(menueOrt.isValid());
    // The menu opens below the chip on the screen, its distance to the chip scaled like
    // the card; unscaled it would stand a whole chip height lower.
    EXPECT_NEAR(menueOrt.x(), amSchirm.x(), 4);
    EXPECT_NEAR(menueOrt.y(), amSchirm.y() + status->height() * 0.5, 4);
    // The choice in it reaches the item.
    EXPECT_EQ(p().tafel[0].posten[0].status, "bestellt");
}

TEST_F(Tafel, KostenRechnungNachIhrenRegeln) {
    QList<KostenPosten> posten;
    bool mitSteuer = false;
    KostenRechnung sheet("k", Qt::blue, "audio");
    const auto zeigen = [&] { sheet.zeigen(posten, mitSteuer); };
    sheet.beiPosten = [&](const QString& id, std::function<void(KostenPosten&)> f) {
        for (KostenPosten& x : posten)
            if (x.id == id) f(x);
        zeigen();
    };
    sheet.beiListe = [&](std::function<void(QList<KostenPosten>&)> f) {
        f(posten);
        zeigen();
    };
    sheet.beiSteuer = [&](bool an) {
        mitSteuer = an;
        zeigen();
    };
    sheet.resize(760, 400);
    sheet.show();
    zeigen();
    const auto label = [&](const QString& name) { return sheet.findChild<QLabel*>("kosten-k-" + name); };
    auto* brutto = label("brutto");
    ASSERT_TRUE(label("netto") && label("steuerbetrag") && brutto);
    // Empty: a net of 0,00 €, no tax, no gross; ticked: both 0,00 €.
    EXPECT_EQ(label("netto")->text(), "0,00 €");
    EXPECT_TRUE(label("steuerbetrag")->text().isEmpty());
    EXPECT_FALSE(brutto->isVisibleTo(&sheet));
    sheet.findChild<QCheckBox*>("kosten-k-steuer")->click();
    EXPECT_EQ(std::tuple(label("netto")->text(), label("steuerbetrag")->text(), brutto->text(), brutto->isVisibleTo(&sheet)),
              std::tuple(QString("0,00 €"), QString("0,00 €"), QString("0,00 €"), true));

    // Add appends an item with the defaults; its text field hints the department's thing.
    auto* plus = sheet.findChild<QWidget*>("kosten-k-plus");
    QTest::mouseClick(plus, Qt::LeftButton, {}, plus->rect().center());
    QTest::mouseClick(plus, Qt::LeftButton, {}, plus->rect().center());
    ASSERT_EQ(posten.size(), 2);
    const QString a = posten[0].id, b = posten[1].id;
    const auto feld = [&](const QString& id, const char* art) {
        auto* f = sheet.findChild<ModulFeld*>("kosten-k-" + id + "-" + art);
        return f ? qobject_cast<QLineEdit*>(f->editor()) : nullptr;
    };
    ASSERT_NE(feld(a, "text"), nullptr);
    EXPECT_EQ(feld(a, "text")->placeholderText(), "Funkmikrofon");
    // Price 0: an empty field hinting 0,00, the line total 0,00 €.
    EXPECT_EQ(std::pair(feld(a, "preis")->text(), feld(a, "preis")->placeholderText()), std::pair(QString(), QString("0,00")));
    // Typed prices and quantities: what reads as a number is stored when the edit ends
    // (never "1," on the way to "1,50"), anything else (also the empty field) leaves the
    // stored value. While the field has the focus it keeps what was typed; once the
    // focus moves on (a real focus change in the active window) it shows the stored
    // value again.
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    struct Fall {
        const char* art;
        const char* getippt;
        double menge, preis;
        const char* danach;
    };
    for (const Fall& f : {Fall{"preis", "1.234,5", 1, 1234.5, "1.234,50"}, Fall{"preis", "1.234", 1, 1234, "1.234,00"},
                          Fall{"preis", "12.5", 1, 12.5, "12,50"}, Fall{"preis", "zwoelf", 1, 12.5, "12,50"},
                          Fall{"preis", "", 1, 12.5, "12,50"}, Fall{"menge", "1,50", 1.5, 12.5, "1,5"},
                          Fall{"menge", "2,5", 2.5, 12.5, "2,5"}, Fall{"menge", "x", 2.5, 12.5, "2,5"},
                          Fall{"menge", "", 2.5, 12.5, "2,5"}}) {
        QLineEdit* e = feld(a, f.art);
        e->setFocus();
        ASSERT_TRUE(e->hasFocus());
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        const auto vorher = std::pair(posten[0].menge, posten[0].preis);
        QTest::keyClicks(e, QString::fromUtf8(f.getippt));
        EXPECT_EQ(std::pair(posten[0].menge, posten[0].preis), vorher) << "while typing " << f.art << " " << f.getippt;
        EXPECT_EQ(e->text(), QString::fromUtf8(f.getippt)) << "while typing " << f.getippt;
        feld(b, "text")->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(e->hasFocus());
        EXPECT_EQ(std::pair(posten[0].menge, posten[0].preis), std::pair(f.menge, f.preis)) << f.art << " " << f.getippt;
        EXPECT_EQ(e->text(), QString::fromUtf8(f.danach)) << "after leaving " << f.getippt;
    }
    zeigen();
    EXPECT_EQ(std::tuple(label("netto")->text(), label("steuerbetrag")->text(), brutto->text()),
              std::tuple(QString("31,25 €"), QString("5,94 €"), QString("37,19 €")));
    // Unticked: the net stays, tax and gross go.
    sheet.findChild<QCheckBox*>("kosten-k-steuer")->click();
    EXPECT_EQ(label("netto")->text(), "31,25 €");
    EXPECT_FALSE(brutto->isVisibleTo(&sheet));

    // A status outside the four shows as open; the menu lists the four with the current
    // one marked, and a choice replaces it.
    posten[1].status = "verschollen";
    zeigen();
    auto* chip = sheet.findChild<QToolButton*>("kosten-k-" + b + "-status");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(std::pair(chip->text(), chip->toolTip()), std::pair(QString("Offen"), QString("Status")));
    QStringList namen;
    for (const QAction* eintrag : chip->menu()->actions()) namen << eintrag->text() + (eintrag->isChecked() ? "*" : "");
    EXPECT_EQ(namen, (QStringList{"Offen*", "Angefragt", "Bestellt", "Geliefert"}));
    chip->menu()->findChild<QAction*>("kosten-status-geliefert")->trigger();
    EXPECT_EQ(posten[1].status, "geliefert");
    EXPECT_EQ(chip->text(), "Geliefert");

    // Delete removes that item and no other.
    auto* weg = sheet.findChildren<DeleteButton*>().first();
    QTest::mouseClick(weg, Qt::LeftButton, {}, weg->rect().center());
    ASSERT_EQ(posten.size(), 1);
    EXPECT_EQ(posten[0].id, b);
}

TEST_F(Tafel, RadRolltDenKoerperBisZumEndeDannDieFlaeche) {
    gewerkEingebautAnmelden();
    TafelElement liste(QStringLiteral("licht"), QStringLiteral("fachplan"));
    liste.x = 50, liste.y = 50, liste.b = 600, liste.h = 300;
    p().tafel = {liste};
    oeffnen();
    tafel->setKamera({0, 0}, 1);
    flaeche()->repaint();
    auto* rollen = imKoerper<QScrollArea>(liste.id);
    ASSERT_NE(rollen, nullptr);
    QScrollBar* senkrecht = rollen->verticalScrollBar();
    ASSERT_GT(senkrecht->maximum(), 0);
    const auto rad = [&](QPointF ort, QPoint delta, Qt::KeyboardModifiers mod = {}) {
        QWheelEvent e(ort, flaeche()->mapToGlobal(ort), QPoint(), delta, Qt::NoButton, mod, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(flaeche(), &e);
    };
    // Over the body (not selected): the list scrolls down while it can, then the board pans.
    const QPointF ueber = tafel->schirm(QPointF(liste.x + 300, liste.y + 200));
    rad(ueber, QPoint(0, -120));
    EXPECT_EQ(tafel->versatz(), QPointF(0, 0));
    EXPECT_GT(senkrecht->value(), 0);
    int raeder = 1;
    while (tafel->versatz() == QPointF(0, 0) && raeder < 60) {
        rad(ueber, QPoint(0, -120));
        ++raeder;
    }
    ASSERT_LT(raeder, 60);
    EXPECT_EQ(senkrecht->value(), senkrecht->maximum());
    EXPECT_LT(tafel->versatz().y(), 0);
    // Back up: the list again first.
    const QPointF vorher = tafel->versatz();
    rad(ueber, QPoint(0, 120));
    EXPECT_EQ(tafel->versatz(), vorher);
    EXPECT_LT(senkrecht->value(), senkrecht->maximum());
    // Sideways the same, and Ctrl zooms the board over a body too.
    QScrollBar* waagerecht = rollen->horizontalScrollBar();
    ASSERT_GT(waagerecht->maximum(), 0);
    rad(ueber, QPoint(-120, 0));
    EXPECT_GT(waagerecht->value(), 0);
    EXPECT_EQ(tafel->versatz(), vorher);
    rad(ueber, QPoint(0, 120), Qt::ControlModifier);
    EXPECT_GT(tafel->zoom(), 1);
    // Beside the card the wheel pans.
    const QPointF vorZoom = tafel->versatz();
    rad(tafel->schirm(QPointF(liste.x + 700, liste.y + 100)), QPoint(0, -120));
    EXPECT_NE(tafel->versatz(), vorZoom);
}

TEST_F(Tafel, HoverErreichtDenKoerper) {
    TafelElement k = kostenKarte(100, 100);
    p().tafel = {k};
    oeffnen();
    tafel->setKamera({0, 0}, 0.75);
    flaeche()->repaint();
    auto* link = imKoerper<QToolButton>(k.id, "kosten-" + k.id + "-" + k.posten[0].id + "-link");
    ASSERT_NE(link, nullptr);
    QStringList gesehen;
    EreignisZaehler zaehler(link, gesehen);
    const QPointF inKarte = QPointF(10, 12) + link->mapTo(link->window(), QPointF(link->width(), link->height()) / 2);
    const QPoint drauf = tafel->schirm(QPointF(k.x, k.y) + inKarte).toPoint();
    QTest::mouseMove(flaeche(), drauf - QPoint(0, 200));
    QTest::mouseMove(flaeche(), drauf);
    EXPECT_TRUE(link->underMouse());
    EXPECT_TRUE(gesehen.contains("Enter"));
    if (link->testAttribute(Qt::WA_Hover)) EXPECT_TRUE(gesehen.contains("HoverEnter"));
    // Its tooltip shows where the card shows it.
    QHelpEvent frage(QEvent::ToolTip, drauf, flaeche()->mapToGlobal(drauf));
    QCoreApplication::sendEvent(flaeche(), &frage);
    EXPECT_TRUE(frage.isAccepted());
    EXPECT_EQ(QToolTip::text(), "Link zum Händler eintragen");
    // Off the card: left.
    gesehen.clear();
    QTest::mouseMove(flaeche(), drauf + QPoint(0, 400));
    EXPECT_FALSE(link->underMouse());
    EXPECT_TRUE(gesehen.contains("Leave"));
    // Leaving the board leaves the body too.
    QTest::mouseMove(flaeche(), drauf);
    ASSERT_TRUE(link->underMouse());
    QEvent raus(QEvent::Leave);
    QCoreApplication::sendEvent(flaeche(), &raus);
    EXPECT_FALSE(link->underMouse());
}

TEST_F(Tafel, AusrichtenAusEinemMenue) {
    TafelElement a = notiz(40, 10), b = notiz(300, 200), c = notiz(120, 420);
    p().tafel = {a, b, c};
    oeffnen();
    tafel->waehle({a.id, b.id, c.id});
    auto* knopf = tafel->findChild<QToolButton*>("tafel-ausrichten");
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->toolTip(), "Ausrichten und verteilen");
    // The eight ways in their order, each with its icon; no loose buttons beside the menu.
    QStringList namen;
    for (const QAction* eintrag : knopf->menu()->actions()) {
        namen << eintrag->objectName();
        EXPECT_FALSE(eintrag->icon().isNull());
    }
    EXPECT_EQ(namen, (QStringList{"tafel-ausrichten-links", "tafel-ausrichten-mitte-w", "tafel-ausrichten-rechts",
                                  "tafel-ausrichten-oben", "tafel-ausrichten-mitte-s", "tafel-ausrichten-unten",
                                  "tafel-ausrichten-verteile-w", "tafel-ausrichten-verteile-s"}));
    EXPECT_EQ(knopf->menu()->actions()[6]->text(), "Waagerecht gleiche Abstände");
    EXPECT_EQ(tafel->findChildren<QToolButton*>(QRegularExpression("^tafel-ausrichten-")).size(), 0);
    // Chosen in the open menu with the keys: left edges meet at the leftmost.
    QStringList offen;
    QTimer::singleShot(0, [&] {
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menue) return;
        offen << menue->objectName();
        menue->setActiveAction(menue->findChild<QAction*>("tafel-ausrichten-links"));
        QTest::keyClick(menue, Qt::Key_Return);
    });
    // The choice rebuilds the selection bar while the button is still being pressed.
    QPointer<QToolButton> gedrueckt(knopf);
    QTest::mousePress(knopf, Qt::LeftButton);
    if (gedrueckt) QTest::mouseRelease(knopf, Qt::LeftButton);
    ASSERT_EQ(offen.size(), 1);
    for (const TafelElement& e : p().tafel) EXPECT_EQ(e.x, 40) << e.id.toStdString();
    // Only one unlocked element in the selection: no menu.
    p().tafel[1].gesperrt = true;
    p().tafel[2].gesperrt = true;
    tafel->waehle({a.id, b.id});
    EXPECT_EQ(tafel->findChild<QToolButton*>("tafel-ausrichten"), nullptr);
}

// The box of the pixels that differ from the picture's corner.
QRect tinte(const QImage& bild) {
    const QRgb grund = bild.pixel(0, bild.height() - 1);
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y) != grund) r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(Tafel, BibliothekskachelSchrumpftBeimDruecken) {
    oeffnen();
    const TheaterShape form = theaterShapes().first();
    QRect ruhig, gedrueckt;
    bool offen = false;
    QTimer::singleShot(0, [&] {
        auto* d = tafel->findChild<QDialog*>("tafel-theater-bibliothek");
        auto* kachel = d ? d->findChild<QWidget*>("tafel-form-" + form.key) : nullptr;
        if (!kachel) return d ? d->reject() : void();
        offen = true;
        // Held, all of the tile is drawn at 94 % about its middle.
        ruhig = tinte(kachel->grab().toImage());
        QTest::mousePress(kachel, Qt::LeftButton, {}, kachel->rect().center());
        gedrueckt = tinte(kachel->grab().toImage());
        QTest::mouseRelease(kachel, Qt::LeftButton, {}, kachel->rect().center());
        if (d->isVisible()) d->reject();
    });
    tafel->theaterformWaehlen();
    ASSERT_TRUE(offen);
    const double dpr = tafel->devicePixelRatioF();
    ASSERT_GT(ruhig.width(), 20);
    EXPECT_NEAR(gedrueckt.width(), 0.94 * ruhig.width(), 2 * dpr);
    EXPECT_NEAR(gedrueckt.height(), 0.94 * ruhig.height(), 2 * dpr);
    EXPECT_NEAR(gedrueckt.center().x(), ruhig.center().x(), 1.5 * dpr);
    EXPECT_NEAR(gedrueckt.center().y(), ruhig.center().y(), 1.5 * dpr);
    // The release on the tile chose its shape.
    ASSERT_EQ(p().tafel.size(), 1);
    EXPECT_EQ(p().tafel[0].form, form.key);
}

// Copy and paste through the X server's clipboard between processes. The board copies
// its cards as plain text only; the cards themselves stay in the process. Another
// program (xclip) reads that text back; a second process of this test pastes it as a
// text card, while this process pastes its own cards again; a sentence copied by another
// program pastes as a text card here.
TEST_F(Tafel, ZwischenablageZwischenProzessen) {
    static const char* const kRolle = "KULISSO_TAFEL_EINFUEGEN";
    if (!imKind()) return imKindAusfuehren();
    oeffnen();
    QApplication::setActiveWindow(tafel.get());
    const auto einfuegen = [&] {
        tafel->setFocus();
        QTest::keyClick(tafel.get(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    if (qEnvironmentVariableIsSet(kRolle)) {
        // The second process: its own board clipboard is empty, so the other process's
        // copy arrives as its text.
        ASSERT_TRUE(warteBis([] { return QGuiApplication::clipboard()->text() == qEnvironmentVariable(kRolle); }));
        einfuegen();
        ASSERT_EQ(p().tafel.size(), 1);
        EXPECT_EQ(p().tafel[0].art, "text");
        EXPECT_EQ(p().tafel[0].text, qEnvironmentVariable(kRolle));
        return;
    }
    QList<TafelElement> formen;
    for (int i = 0; i < 3; ++i) {
        TafelElement f(QStringLiteral("licht"), QStringLiteral("form"));
        f.x = 40 + 200 * i, f.y = 40, f.b = 120, f.h = 80;
        formen << f;
    }
    p().tafel = formen;
    tafel->waehle({formen[0].id, formen[1].id, formen[2].id});
    tafel->setFocus();
    QTest::keyClick(tafel.get(), Qt::Key_C, Qt::ControlModifier);
    const QString kopieText = tafelKopieText(formen, false);
    ASSERT_FALSE(kopieText.isEmpty());

    // Another program reads the copy from the X server; this process answers it from its
    // event loop while waiting.
    QProcess lesen;
    lesen.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(lesen.waitForStarted(10000)) << "xclip is missing (scripts/deps --test)";
    ASSERT_TRUE(warteBis([&] { return lesen.state() == QProcess::NotRunning; }));
    EXPECT_EQ(QString::fromUtf8(lesen.readAllStandardOutput()), kopieText);

    // A second process of this test pastes it: one text card there.
    QProcess zweiter;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kRolle, kopieText);
    zweiter.setProcessEnvironment(env);
    zweiter.setProcessChannelMode(QProcess::MergedChannels);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    zweiter.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    ASSERT_TRUE(zweiter.waitForStarted(10000));
    ASSERT_TRUE(warteBis([&] { return zweiter.state() == QProcess::NotRunning; }, 90000));
    const QString aus = QString::fromUtf8(zweiter.readAll());
    EXPECT_EQ(zweiter.exitCode(), 0) << aus.toStdString();
    EXPECT_TRUE(aus.contains("[  PASSED  ] 1 test")) << aus.toStdString();

    // Here the same text brings back the three shapes, not a text card.
    einfuegen();
    ASSERT_EQ(p().tafel.size(), 6);
    for (const TafelElement& e : p().tafel) EXPECT_EQ(e.art, "form");

    // A sentence copied by another program takes the clipboard and pastes as a text card.
    const QString satz = QStringLiteral("Zwei Meter LED-Band für die Rampe");
    QProcess schreiben;
    schreiben.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard")});
    ASSERT_TRUE(schreiben.waitForStarted(10000));
    schreiben.write(satz.toUtf8());
    schreiben.closeWriteChannel();
    ASSERT_TRUE(warteBis([&] { return QGuiApplication::clipboard()->text() == satz; }));
    einfuegen();
    ASSERT_EQ(p().tafel.size(), 7);
    EXPECT_EQ(std::pair(p().tafel.last().art, p().tafel.last().text), std::pair(QString("text"), satz));
    schreiben.kill();
    schreiben.waitForFinished(5000);
}

// Files and a picture another program put on the X server's clipboard: a file list of
// two pictures and a folder pastes two picture cards and none for the folder; PNG bytes
// paste as one picture card whose file holds them.
TEST_F(Tafel, DateienUndBildAusEinemAnderenProgramm) {
    if (!imKind()) return imKindAusfuehren();
    oeffnen();
    QApplication::setActiveWindow(tafel.get());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto bildDatei = [&](const QString& name, QSize g) {
        QImage i(g, QImage::Format_RGB32);
        i.fill(QColor(0x20, 0x80, 0xC0));
        const QString pfad = dir.filePath(name);
        EXPECT_TRUE(i.save(pfad));
        return pfad;
    };
    const QString a = bildDatei("breit.png", {1000, 500}), b = bildDatei("klein.png", {60, 30});
    ASSERT_TRUE(QDir(dir.path()).mkpath("ordner"));
    // xclip offers one type and serves it until another program takes the clipboard.
    std::vector<std::unique_ptr<QProcess>> anbieter;
    const auto anbieten = [&](const char* typ, const QByteArray& daten) {
        auto x = std::make_unique<QProcess>();
        x->start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                           QStringLiteral("clipboard"), QStringLiteral("-t"), QString::fromUtf8(typ)});
        EXPECT_TRUE(x->waitForStarted(10000)) << "xclip is missing (scripts/deps --test)";
        x->write(daten);
        x->closeWriteChannel();
        anbieter.push_back(std::move(x));
        return warteBis([&] {
            const QMimeData* m = QGuiApplication::clipboard()->mimeData();
            return m && m->hasFormat(QString::fromUtf8(typ)) && m->data(QString::fromUtf8(typ)) == daten;
        });
    };
    const auto einfuegen = [&] {
        tafel->setFocus();
        QTest::keyClick(tafel.get(), Qt::Key_V, Qt::ControlModifier);
    };
    const QByteArray liste = (QUrl::fromLocalFile(a).toEncoded() + "\r\n" + QUrl::fromLocalFile(b).toEncoded() + "\r\n" +
                              QUrl::fromLocalFile(dir.filePath("ordner")).toEncoded() + "\r\n");
    ASSERT_TRUE(anbieten("text/uri-list", liste));
    einfuegen();
    ASSERT_TRUE(warteBis([&] { return p().tafel.size() == 2; }));
    QStringList namen;
    for (const TafelElement& e : p().tafel) namen << e.art + ":" + QFileInfo(e.text.isEmpty() ? e.datei : e.text).fileName();
    namen.sort();
    EXPECT_EQ(namen, (QStringList{"bild:breit.png", "bild:klein.png"}));

    QByteArray png;
    {
        QImage i(200, 100, QImage::Format_RGB32);
        i.fill(Qt::red);
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(i.save(&puffer, "PNG"));
    }
    ASSERT_TRUE(anbieten("image/png", png));
    einfuegen();
    ASSERT_TRUE(warteBis([&] { return p().tafel.size() == 3; }));
    const TafelElement& bild = p().tafel.last();
    EXPECT_EQ(bild.art, "bild");
    QFile gespeichert(bild.datei);
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly)) << bild.datei.toStdString();
    EXPECT_EQ(gespeichert.readAll(), png);
    for (auto& x : anbieter) {
        x->kill();
        x->waitForFinished(5000);
    }
}

// Every button of the bars shows a glyph its own font has (the tools once drew symbols
// the interface face lacks, and five showed the same placeholder box), and no two tools
// look alike.
TEST_F(Tafel, JederKnopfZeigtEinZeichenSeinerSchrift) {
    p().tafel = {notiz(0, 0), notiz(300, 0)};
    oeffnen();
    QTest::keyClick(tafel.get(), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(tafel->findChild<QToolButton*>("tafel-entfernen"), nullptr);
    QSet<QString> werkzeugZeichen;
    int werkzeuge = 0;
    for (QToolButton* k : tafel->findChildren<QToolButton*>()) {
        if (!k->objectName().startsWith(u"tafel-") || k->text().isEmpty()) continue;
        SCOPED_TRACE(k->objectName().toStdString());
        const QFontMetrics metrik(k->font());
        for (const uint c : k->text().toUcs4()) EXPECT_TRUE(metrik.inFontUcs4(c)) << std::hex << c;
        if (k->objectName().startsWith(u"tafel-werkzeug-")) {
            ++werkzeuge;
            werkzeugZeichen.insert(k->text());
        }
        // A glyph says nothing to a screen reader: an icon button names itself.
        if (k->font().family() == iconFamilie()) EXPECT_FALSE(k->accessibleName().isEmpty());
    }
    EXPECT_EQ(werkzeuge, 9);
    EXPECT_EQ(werkzeugZeichen.size(), 9);
}

// A key typed into a field of the board is the field's: with a card selected, the tool
// letters, Backspace and Delete edit the field and leave the board as it is.
TEST_F(Tafel, TastenImFeldBleibenImFeld) {
    struct Fall {
        const char* feld;
        QString nachher;
    };
    const QList<Qt::Key> tasten{Qt::Key_N, Qt::Key_V, Qt::Key_T, Qt::Key_R, Qt::Key_Backspace, Qt::Key_P,
                                Qt::Key_E, Qt::Key_L, Qt::Key_A, Qt::Key_M, Qt::Key_K, Qt::Key_Home, Qt::Key_Delete};
    for (const Fall& fall : {Fall{"tafel-suche-feld", QStringLiteral("vtpelamk")}, Fall{"tafel-schreiben-", QStringLiteral("vtpelamk")}}) {
        SCOPED_TRACE(fall.feld);
        tafel.reset();
        TafelElement x = notiz(0, 0), y = notiz(400, 0);
        p().tafel = {x, y};
        oeffnen();
        // A click selects the first card.
        QTest::mouseClick(flaeche(), Qt::LeftButton, {}, bild(100, 70));
        ASSERT_EQ(tafel->auswahl(), QSet<QString>{x.id});
        QWidget* feld = nullptr;
        if (QLatin1String(fall.feld) == QLatin1String("tafel-suche-feld")) {
            tafel->setFocus();
            QTest::keyClick(tafel.get(), Qt::Key_F, Qt::ControlModifier);
            feld = tafel->findChild<QLineEdit*>(fall.feld);
        } else {
            tafel->bearbeiten(x.id);
            feld = tafel->findChild<QPlainTextEdit*>(QLatin1String(fall.feld) + x.id);
        }
        ASSERT_TRUE(feld);
        ASSERT_TRUE(warteBis([&] { return feld->isVisible(); }));
        QWidget* klickZiel = qobject_cast<QPlainTextEdit*>(feld) ? static_cast<QPlainTextEdit*>(feld)->viewport() : feld;
        QTest::mouseClick(klickZiel, Qt::LeftButton, {}, klickZiel->rect().center());
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
        for (const Qt::Key taste : tasten) {
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_TRUE(fokus);
            QTest::keyClick(fokus, taste);
            QCoreApplication::processEvents();
        }
        const QString text = qobject_cast<QLineEdit*>(feld) ? static_cast<QLineEdit*>(feld)->text()
                                                             : static_cast<QPlainTextEdit*>(feld)->toPlainText();
        EXPECT_EQ(text, fall.nachher);
        EXPECT_TRUE(feld->hasFocus());
        EXPECT_EQ(p().tafel.size(), 2);
        EXPECT_EQ(tafel->werkzeug(), TafelWerkzeug::auswahl);
    }
}

// A cost card made in one language speaks the other once the whiteboard's language
// changes: its body lives in a window of its own, which no language change reaches by
// itself. The budget bar beside the board shows its prompt whole in both.
TEST_F(Tafel, KostenkarteFolgtDerSpracheDerTafel) {
    TafelElement k = kostenKarte(100, 100);
    k.mitSteuer = true;
    p().tafel = {k};
    oeffnen();
    const struct {
        const char* sprache;
        QStringList da, nicht;
    } faelle[] = {
        {"en", {"Item", "Qty", "Unit", "Price", "Total", "plus 19 % VAT"}, {"Bezeichnung", "Menge", "zzgl. 19 % MwSt."}},
        {"de", {"Bezeichnung", "Menge", "Einheit", "Preis", "Summe", "zzgl. 19 % MwSt."}, {"Item", "Qty", "plus 19 % VAT"}},
        {"en", {"Item", "Qty", "plus 19 % VAT"}, {"Bezeichnung", "Menge"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        setzeAnsichtsSprache(tafel.get(), QString::fromLatin1(f.sprache));
        QEvent wechsel(QEvent::LanguageChange);
        QCoreApplication::sendEvent(tafel.get(), &wechsel);
        QStringList texte;
        ASSERT_TRUE(warteBis([&] {
            flaeche()->repaint();
            texte.clear();
            if (auto* r = imKoerper<KostenRechnung>(k.id))
                for (QWidget* w : r->findChildren<QWidget*>()) {
                    if (auto* l = qobject_cast<QLabel*>(w)) texte << l->text();
                    if (auto* b = qobject_cast<QAbstractButton*>(w)) texte << b->text();
                }
            return texte.contains(f.da.first());
        })) << texte.join(" | ").toStdString();
        for (const QString& t : f.da) EXPECT_TRUE(texte.contains(t)) << t.toStdString();
        for (const QString& t : f.nicht) EXPECT_FALSE(texte.contains(t)) << t.toStdString();
        auto* betrag = tafel->findChild<QPushButton*>("tafel-budget-betrag");
        ASSERT_NE(betrag, nullptr);
        ASSERT_TRUE(betrag->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_GE(betrag->width(), betrag->sizeHint().width()) << betrag->text().toStdString();
    }
}

// The whiteboard's budget in English and in German: "1,500" typed in English is fifteen
// hundred euros (it once read 1,50 € and showed "Over budget 64,30 €" against 65,80 €
// planned), and every amount is written in the language's way ("1,500.00 €" in English,
// once "1.500,00 €"). A price in a cost card's row reads the same way.
TEST_F(Tafel, BudgetUndBetraegeInDerSpracheDesProgramms) {
    TafelElement k = kostenKarte(100, 100);
    k.posten[0].menge = 1;
    k.posten[0].preis = 1564.3;
    p().tafel = {k};
    struct Fall {
        const char* sprache;
        const char* getippt;
        double budget;
        const char* betrag;
        const char* verplant;
        const char* ueber;
        const char* frei;
        const char* preis;
    };
    const Fall faelle[] = {
        {"en", "1,500", 1500, "1,500.00 €", "1,564.30 €", "Over budget", "64.30 €", "1,564.30"},
        {"de", "1.600", 1600, "1.600,00 €", "1.564,30 €", "Frei", "35,70 €", "1.564,30"},
        {"en", "1,600.5", 1600.5, "1,600.50 €", "1,564.30 €", "Left", "36.20 €", "1,564.30"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sprache);
        setzeSprache(QString::fromLatin1(f.sprache));
        oeffnen();
        auto* betrag = tafel->findChild<QPushButton*>("tafel-budget-betrag");
        ASSERT_NE(betrag, nullptr);
        setEingabeDialogZeigen([&](QDialog& d) {
            auto* feld = d.findChild<QLineEdit*>("eingabe-feld");
            ASSERT_NE(feld, nullptr);
            feld->setText(QString::fromLatin1(f.getippt));
            d.findChild<QPushButton*>("eingabe-speichern")->click();
        });
        QTest::mouseClick(betrag, Qt::LeftButton);
        setEingabeDialogZeigen({});
        EXPECT_EQ(AppStateTafelOps::tafelBudget(*state, "licht"), f.budget);
        ASSERT_TRUE(warteBis([&] { return betrag->text() == QString::fromUtf8(f.betrag); })) << betrag->text().toStdString();
        EXPECT_EQ(tafel->findChild<QLabel*>("tafel-budget-verplant")->text(), QString::fromUtf8(f.verplant));
        EXPECT_EQ(tafel->findChild<QLabel*>("tafel-budget-frei")->text(), QString::fromUtf8(f.frei));
        QStringList texte;
        for (QLabel* l : tafel->findChild<QWidget*>("tafel-budget-leiste")->findChildren<QLabel*>()) texte << l->text();
        EXPECT_TRUE(texte.contains(QString::fromUtf8(f.ueber))) << texte.join(" | ").toStdString();
        tafel->setKamera({0, 0}, 1);
        flaeche()->repaint();
        auto* preis = imKoerper<ModulFeld>(k.id, "kosten-" + k.id + "-" + k.posten[0].id + "-preis");
        ASSERT_NE(preis, nullptr);
        EXPECT_EQ(preis->text(), QString::fromUtf8(f.preis));
        tafel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setzeSprache(QStringLiteral("de"));
}

// The menus of the tool bar show their texts as written: an "&" in a text is the sign,
// not the mark of a shortcut letter that would swallow it ("New links _files").
TEST_F(Tafel, MenuetexteOhneKuerzelzeichen) {
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        setzeSprache(QString::fromLatin1(sprache));
        oeffnen();
        const QList<QAction*> aktionen = tafel->findChildren<QAction*>();
        int mitUnd = 0;
        for (QAction* a : aktionen) {
            if (!a->objectName().startsWith("tafel-")) continue;
            EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();
            const QString gezeigt = QString(a->text()).replace("&&", "&");
            if (gezeigt.contains('&')) ++mitUnd;
        }
        EXPECT_GE(mitUnd, 1) << "the links & files entry";
        tafel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setzeSprache(QStringLiteral("de"));
}

}  // namespace
}  // namespace kulisso::test
