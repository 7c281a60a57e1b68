// The main shell: tabs by shortcut with their pages kept alive, the fade, the tab
// requests of the state, the view-only notice, languages, and a picture of it.

#include "shell_hilfe.h"

#include "screens/checklisten/checklisten_screen.h"
#include "screens/planer/planer_screen.h"
#include "screens/proben/proben_screen.h"
#include "screens/shell/tab_leiste.h"
#include "screens/uebersicht/overview_screen.h"
#include "views/programm/tab_tabelle.h"
#include "views/dialoge/hinweise.h"
#include "services/geteilt/shared_file.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVariantAnimation>

#include <tuple>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class Shell : public GestarteteShellTest {
protected:
    void SetUp() override {
        GestarteteShellTest::SetUp();
        if (HasFatalFailure()) return;
        QApplication::setActiveWindow(fenster_.get());
        ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == fenster_.get(); }));
    }

    void taste(int tab) {
        const Qt::Key key = tab == 9 ? Qt::Key_0 : Qt::Key(Qt::Key_1 + tab);
        QTest::keyClick(fenster_.get(), key, Qt::ControlModifier);
    }

    bool zeigt(int tab) {
        return warteBis([&] { return shell()->sichtbarerTab() == tab && shell()->seitenBereich()->blende() == 0; });
    }
};

}  // namespace

TEST_F(Shell, JederReiterPerKuerzelUndJedeSeiteBleibtAmLeben) {
    // Each page gets a field with typed text; switching must keep page and text.
    QList<QWidget*> seiten;
    for (int i = 0; i < tabs::anzahl; ++i) {
        seiten.append(shell()->seite(i));
        auto* feld = new QLineEdit(shell()->seite(i));
        feld->setObjectName("merk");
        feld->setText(QStringLiteral("Seite %1").arg(i));
    }
    for (int i : {4, 0, 1, 2, 3, 5, 6, 7, 8, 9}) {
        taste(i);
        ASSERT_TRUE(zeigt(i)) << "Reiter " << i;
        EXPECT_EQ(state()->currentTab, i);
        EXPECT_EQ(shell()->seitenBereich()->stapel()->currentWidget(), seiten[i]);
        EXPECT_TRUE(shell()->tabLeiste()->tab(i)->ausgewaehlt());
    }
    // The last two have no shortcut; their buttons switch.
    for (int i : {10, 11}) {
        QTest::mouseClick(shell()->tabLeiste()->tab(i), Qt::LeftButton);
        ASSERT_TRUE(zeigt(i));
    }
    for (int i = 0; i < tabs::anzahl; ++i) {
        EXPECT_EQ(shell()->seite(i), seiten[i]);
        EXPECT_EQ(shell()->seite(i)->findChild<QLineEdit*>("merk")->text(), QStringLiteral("Seite %1").arg(i));
    }
}

// Only the tab shown is built at the start: the others cost nothing before the first
// frame. A tab is built when it is first shown or asked for, and the live session,
// wired before, reaches the screen built after.
TEST_F(Shell, ReiterWerdenErstBeimErstenZeigenGebaut) {
    EXPECT_TRUE(shell()->seiteGebaut(tabs::uebersicht));
    for (int i = 1; i < tabs::anzahl; ++i) EXPECT_FALSE(shell()->seiteGebaut(i)) << i;
    EXPECT_EQ(fenster_->findChild<PlanerScreen*>(), nullptr);
    EXPECT_EQ(fenster_->findChild<ProbenScreen*>(), nullptr);

    taste(tabs::probe);
    ASSERT_TRUE(zeigt(tabs::probe));
    auto* probe = qobject_cast<ProbenScreen*>(shell()->seite(tabs::probe));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(shell()->seitenBereich()->stapel()->currentWidget(), probe);
    EXPECT_NE(probe->sitzung(), nullptr);

    EXPECT_FALSE(shell()->seiteGebaut(tabs::planer));
    EXPECT_NE(qobject_cast<PlanerScreen*>(shell()->seite(tabs::planer)), nullptr);
    EXPECT_TRUE(shell()->seiteGebaut(tabs::planer));
    EXPECT_EQ(shell()->sichtbarerTab(), tabs::probe);
    EXPECT_EQ(shell()->seitenBereich()->stapel()->currentWidget(), probe);
}

TEST_F(Shell, SchnellerWechselEndetBeimLetztenReiter) {
    CrashLog::neuerLauf();
    taste(2);
    QTest::qWait(40);
    taste(4);
    ASSERT_TRUE(zeigt(4));
    EXPECT_EQ(state()->currentTab, 4);
    EXPECT_EQ(shell()->angefragterTab(), 4);
    const QString spur = CrashLog::spurText();
    EXPECT_TRUE(spur.contains("Ansicht: Gewerk")) << spur.toStdString();
    EXPECT_TRUE(spur.contains("Ansicht: Cue Planer")) << spur.toStdString();
    // The tab already requested does nothing.
    shell()->_switchTab(4);
    EXPECT_EQ(shell()->seitenBereich()->blende(), 0);
}

// The fade shows a picture of the page taken once: mid-fade the page area holds the
// page's content, faded, not a blank; after the fade the page itself is on top again.
TEST_F(Shell, BlendeZeigtDieSeiteUndDanachSieSelbst) {
    taste(4);
    ASSERT_TRUE(zeigt(4));
    // The same block on the page fading out and the one fading in, so the picture holds
    // it in either half of the fade.
    const QColor grund = shell()->seitenBereich()->palette().window().color();
    const QColor farbe = qGray(grund.rgb()) < 128 ? Qt::white : Qt::black;
    for (int tab : {4, 2}) {
        auto* schild = new QWidget(shell()->seite(tab));
        schild->setStyleSheet(QStringLiteral("background: %1;").arg(farbe.name()));
        schild->setAttribute(Qt::WA_StyledBackground);
        schild->setGeometry(20, 20, 600, 80);
        schild->show();
        schild->raise();
    }
    QTest::qWait(50);
    taste(2);
    // A machine that stalls through the whole fade gives no frame to look at; the page
    // after the fade is checked all the same.
    const auto mitten = [&] {
        const qreal b = shell()->seitenBereich()->blende();
        return b > 0.15 && b < 0.6;
    };
    warteBis([&] { return mitten() || (shell()->sichtbarerTab() == 2 && shell()->seitenBereich()->blende() == 0); });
    if (mitten()) {
        const QImage bild = shell()->seitenBereich()->grab().toImage();
        int anders = 0;
        for (int y = 20; y < 100 && y < bild.height(); ++y)
            for (int x = 20; x < 620 && x < bild.width(); ++x) anders += std::abs(qGray(bild.pixel(x, y)) - qGray(grund.rgb())) > 40;
        EXPECT_GT(anders, 500);
    }
    ASSERT_TRUE(zeigt(2));
    for (QWidget* w : shell()->seitenBereich()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(w == shell()->seitenBereich()->stapel() || !w->isVisible()) << w->metaObject()->className();
}

// The fade starts from the page as the window shows it: a picture taken from the
// window's pixels where they show the page alone, painted anew where something lies
// over the page (a notice, the splash) or it was not painted since the last fade. In
// every case the first frame is the page, in bands as in one piece.
TEST_F(Shell, BlendeBeginntMitDerSeiteWieSieDasteht) {
    taste(4);
    ASSERT_TRUE(zeigt(4));
    SeitenBereich* bereich = shell()->seitenBereich();
    auto* schild = new QWidget(shell()->seite(4));
    schild->setStyleSheet(QStringLiteral("background: #2a7;"));
    schild->setAttribute(Qt::WA_StyledBackground);
    schild->setGeometry(30, 40, 500, 120);
    schild->show();
    const auto maxAbstand = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return 999;
        int m = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                m = std::max({m, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            }
        return m;
    };
    // Over the page: nothing; a block of the shell's own; the block gone again.
    auto* darueber = new QWidget(shell());
    darueber->setStyleSheet(QStringLiteral("background: #f0f;"));
    darueber->setAttribute(Qt::WA_StyledBackground);
    darueber->hide();
    for (const bool verdeckt : {false, true, false}) {
        darueber->setVisible(verdeckt);
        if (verdeckt) {
            darueber->setGeometry(QRect(bereich->mapTo(shell(), QPoint(0, 0)), QSize(300, 300)));
            darueber->raise();
        }
        fenster_->repaint();
        QCoreApplication::processEvents();
        const QImage seite = bereich->stapel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        bereich->setBlende(1e-9, -1);
        const QImage erstes = bereich->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_LE(maxAbstand(erstes, seite), 1) << "verdeckt " << verdeckt;
        bereich->setBlende(0, 0);
    }
}

// The page shown anew is painted once in a switch, into the window beneath the
// picture; the fade ends on those pixels, and the window then holds the page as it
// paints itself, with no second paint. A change on the page during the fade is not
// lost: the page paints again at its end.
TEST_F(Shell, NeueSeiteWirdEinmalGemaltUndDasFensterZeigtSie) {
    SeitenBereich* bereich = shell()->seitenBereich();
    const auto fensterBild = [&] {
        const auto* geraet = static_cast<const QImage*>(fenster_->backingStore()->paintDevice());
        const qreal dpr = fenster_->devicePixelRatio();
        const QRect ort(bereich->stapel()->mapTo(fenster_.get(), QPoint(0, 0)), bereich->stapel()->size());
        return geraet->copy(QRect((QPointF(ort.topLeft()) * dpr).toPoint(), (QSizeF(ort.size()) * dpr).toSize()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto gleich = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 1)
                    return false;
            }
        return true;
    };
    struct Zaehler : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    };
    struct Fall {
        int von, nach;
        bool aendernWaehrendDerBlende;
        int malen;  // paints of the new page's block during the switch (at least, after a change)
    };
    // Both pages shown once before: the first showing builds a page, which is a change.
    for (int tab : {2, 4}) {
        taste(tab);
        ASSERT_TRUE(zeigt(tab));
    }
    for (const Fall& f : {Fall{4, 2, false, 1}, Fall{2, 4, false, 1}, Fall{4, 2, true, 2}}) {
        taste(f.von);
        ASSERT_TRUE(zeigt(f.von));
        auto* schild = new QLabel(QStringLiteral("vorher"), shell()->seite(f.nach));
        schild->setStyleSheet(QStringLiteral("background: #2a7; color: white;"));
        schild->setGeometry(30, 40, 500, 120);
        schild->show();
        Zaehler zaehler;
        schild->installEventFilter(&zaehler);
        taste(f.nach);
        if (!f.aendernWaehrendDerBlende) {
            // Mid-fade the window holds the block mixed with the background (a machine that
            // stalls through the fade gives no frame to look at).
            const auto mitten = [&] {
                const qreal b = bereich->blende();
                return shell()->sichtbarerTab() == f.nach && zaehler.n == 1 && b > 0.25 && b < 0.75;
            };
            warteBis([&] { return mitten() || (shell()->sichtbarerTab() == f.nach && bereich->blende() == 0); });
            if (mitten()) {
                const QRgb grund = bereich->palette().window().color().rgb(), block = qRgb(0x22, 0xaa, 0x77);
                const QRgb p = fensterBild().pixel(30 + 250, 40 + 60);
                for (const auto& [kanal, g, b] : {std::tuple{qGreen(p), qGreen(grund), qGreen(block)},
                                                  std::tuple{qBlue(p), qBlue(grund), qBlue(block)}})
                    EXPECT_TRUE(kanal > std::min(g, b) + 2 && kanal < std::max(g, b) - 2)
                        << kanal << " between " << g << " and " << b;
            }
        }
        if (f.aendernWaehrendDerBlende) {
            // Once the new page shows beneath the picture, its block changes.
            ASSERT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == f.nach && zaehler.n >= 1; }));
            schild->setText(QStringLiteral("nachher"));
        }
        ASSERT_TRUE(zeigt(f.nach));
        QTest::qWait(60);
        if (f.aendernWaehrendDerBlende)
            EXPECT_GE(zaehler.n, f.malen) << f.von << " -> " << f.nach;
        else
            EXPECT_EQ(zaehler.n, f.malen) << f.von << " -> " << f.nach;
        schild->removeEventFilter(&zaehler);
        EXPECT_TRUE(gleich(fensterBild(), bereich->stapel()->grab().toImage().convertToFormat(QImage::Format_RGB32)))
            << f.von << " -> " << f.nach;
        delete schild;
    }
}

// A frame written straight into the window after the first leaves the pixels that are
// background in it and in the frame before. Whatever shifts and opacities came between,
// the window ends on the frame painted whole: nothing of an earlier frame stays behind.
TEST_F(Shell, BlendeLaesstNurGrundStehenUndEndetAufDemGanzenBild) {
    taste(4);
    ASSERT_TRUE(zeigt(4));
    SeitenBereich* bereich = shell()->seitenBereich();
    const auto fensterBild = [&] {
        const auto* geraet = static_cast<const QImage*>(fenster_->backingStore()->paintDevice());
        const qreal dpr = fenster_->devicePixelRatio();
        const QRect ort(bereich->mapTo(fenster_.get(), QPoint(0, 0)), bereich->size());
        return geraet->copy(QRect((QPointF(ort.topLeft()) * dpr).toPoint(), (QSizeF(ort.size()) * dpr).toSize()))
            .convertToFormat(QImage::Format_RGB32);
    };
    // Blocks in the page's own colour against the background, with background between
    // them and at the edges, wider and narrower than the shift.
    const QColor grund = bereich->palette().window().color();
    const QColor farbe = qGray(grund.rgb()) < 128 ? Qt::white : Qt::black;
    for (const QRect& r : {QRect(0, 10, 120, 50), QRect(140, 30, 8, 200), QRect(170, 70, 300, 40),
                           QRect(bereich->width() - 60, 0, 60, 90)}) {
        auto* block = new QWidget(shell()->seite(4));
        block->setStyleSheet(QStringLiteral("background: %1;").arg(farbe.name()));
        block->setAttribute(Qt::WA_StyledBackground);
        block->setGeometry(r);
        block->show();
        block->raise();
    }
    struct Fall {
        const char* name;
        int richtung;
        QList<qreal> werte;  // the first comes with the picture's paint, the rest straight
    };
    for (const Fall& f : {Fall{"aus nach links", -1, {0.05, 0.1, 0.3, 0.6, 0.9, 0.5, 0.2}},
                          Fall{"ein von rechts", 1, {0.9, 0.7, 0.7, 0.4, 0.15, 0.02}},
                          Fall{"ganz aus und zurueck", -1, {0.4, 1.0, 1.0, 0.97, 0.5, 0.1}},
                          Fall{"ohne Versatz", 1, {0.01, 0.001, 0.3, 0.0001}},
                          Fall{"vom Grund allein aus", 1, {1.0, 1.0, 0.99, 0.6, 0.3}}}) {
        fenster_->repaint();
        QCoreApplication::processEvents();
        bereich->setBlende(f.werte.first(), f.richtung);
        fenster_->repaint();
        QCoreApplication::processEvents();
        for (qreal t : f.werte.mid(1)) bereich->setBlende(t, f.richtung);
        const QImage fenster = fensterBild();
        // Painted whole, by the painter rather than by the frame's own loop.
        const QImage ganz = bereich->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(fenster.size(), ganz.size()) << f.name;
        int abweichend = 0, groesste = 0;
        for (int y = 0; y < ganz.height(); ++y)
            for (int x = 0; x < ganz.width(); ++x) {
                const QRgb p = fenster.pixel(x, y), q = ganz.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
                groesste = std::max(groesste, d);
                abweichend += d > 2;
            }
        EXPECT_EQ(abweichend, 0) << f.name << ": up to " << groesste;
        bereich->setBlende(0, 0);
    }
}

// The screen shows one frame per refresh: a step of the fade that comes less than half
// a refresh after the frame before is left out; a later one, and the end of a half,
// are painted.
TEST_F(Shell, BlendeMaltHoechstensEinBildJeBildwechselDesSchirms) {
    taste(4);
    ASSERT_TRUE(zeigt(4));
    SeitenBereich* bereich = shell()->seitenBereich();
    auto* blende = shell()->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(blende, nullptr);
    // Well past the last frame of the fade before, so the first step shows.
    QTest::qWait(50);
    taste(2);
    blende->pause();
    // The picture shows and paints its first frame.
    blende->setCurrentTime(40);
    fenster_->repaint();
    QCoreApplication::processEvents();
    ASSERT_GT(bereich->blende(), 0);
    struct Fall {
        const char* name;
        int wartenMs;   // after a frame written just before
        int zeitMs;     // the fade's time of the step
    };
    const qreal hz = fenster_->screen()->refreshRate() > 1 ? fenster_->screen()->refreshRate() : 60.0;
    const qreal halbeBildzeitMs = 500.0 / hz;
    // Right after a frame. The step can only be seen to be left out when it did come
    // within half a refresh: on a busy machine writing the frame alone, or being put
    // aside between the two calls, may take longer. Such a try proves nothing and is
    // made again, from a frame of another value (the same frame again is not written,
    // so it would not count as the frame before).
    bool gleichDanachGeprueft = false;
    for (int versuch = 0; versuch < 30 && !gleichDanachGeprueft; ++versuch) {
        const qreal vorher = 0.3 + 0.001 * versuch;
        QElapsedTimer uhr;  // started before the frame's clock, so never behind it
        uhr.start();
        bereich->setBlende(vorher, -1);
        blende->setCurrentTime(60 + versuch);
        if (uhr.nsecsElapsed() >= qint64(halbeBildzeitMs * 1e6)) continue;
        EXPECT_EQ(bereich->blende(), vorher) << "gleich danach, Versuch " << versuch;
        gleichDanachGeprueft = true;
    }
    for (const Fall& f : {Fall{"eine Bildzeit danach", int(halbeBildzeitMs * 2) + 4, 100},
                          Fall{"das Ende gleich danach", 0, MainShell::kBlendeMs}}) {
        bereich->setBlende(0.3, -1);
        if (f.wartenMs) QTest::qWait(f.wartenMs);
        blende->setCurrentTime(f.zeitMs);
        EXPECT_GT(bereich->blende(), 0.3 + 1e-6) << f.name;
    }
    ASSERT_TRUE(zeigt(2));
    if (!gleichDanachGeprueft) GTEST_SKIP() << "no frame here was written within half a refresh";
}

TEST_F(Shell, ReiterAnfrageDesZustandsWirdAufgenommenUndGeloescht) {
    state()->requestedTab = tabs::einstellungen;
    state()->notifyListeners();
    EXPECT_FALSE(state()->requestedTab.has_value());
    ASSERT_TRUE(zeigt(tabs::einstellungen));
    // A request for the tab already requested is only cleared.
    state()->requestedTab = tabs::einstellungen;
    state()->notifyListeners();
    EXPECT_FALSE(state()->requestedTab.has_value());
    EXPECT_EQ(shell()->angefragterTab(), tabs::einstellungen);
}

TEST_F(Shell, NurAnsehenHinweisHoechstensEinmalInVierSekunden) {
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_NE(host, nullptr);
    QSignalSpy gezeigt(host, &HinweisHost::gezeigt);
    for (int i = 0; i < 3; ++i) state()->_nurAnsehenMelden();
    ASSERT_TRUE(warteBis([&] { return gezeigt.count() >= 1; }));
    QTest::qWait(100);
    EXPECT_EQ(gezeigt.count(), 1);
    EXPECT_EQ(host->karte()->objectName(), "nur-ansehen-hinweis");
    EXPECT_FALSE(state()->nurAnsehenAbgelehnt);
}

// A save that overwrote the file's text of a cue with this computer's tells it, naming
// the cue and both texts.
TEST_F(Shell, AbgleichKonfliktWirdGemeldet) {
    AppState& s = *state();
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    s.setSharedAutoSync(false);
    s.newProduction(QStringLiteral("Gemeldet"));
    const QString szene = s.addScene(QStringLiteral("Eins"));
    const QString cue = s.addCue(szene);
    s.linkShared(s.currentProd, pfad, QStringLiteral("master"));
    auto speichern = [&] {
        bool fertig = false;
        s.saveCurrentToShared([&](std::optional<QString> f) {
            EXPECT_EQ(f, std::nullopt);
            fertig = true;
        });
        ASSERT_TRUE(warteBis([&] { return fertig; }));
    };
    speichern();
    // Another computer's title in the file, this computer's own meanwhile.
    std::optional<Json> datei = SharedFile::read(pfad);
    ASSERT_TRUE(datei);
    for (Json& c : (*datei)["scenes"][0]["cues"])
        if (c.value("id", "") == cue.toStdString()) c["title"] = "Dort getippt";
    SharedFile::writeAtomic(pfad, *datei);
    s.updateCue(szene, cue, CueAenderung{.title = QStringLiteral("Hier getippt")});
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_NE(host, nullptr);
    QSignalSpy gezeigt(host, &HinweisHost::gezeigt);
    speichern();
    ASSERT_TRUE(warteBis([&] { return gezeigt.count() >= 1 && host->karte() && host->karte()->objectName() == u"abgleich-konflikt"; }));
    const QString text = host->karte()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Gilt jetzt: „Hier getippt“"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Überschrieben: „Dort getippt“"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Probennotizen"))) << text.toStdString();
}

TEST_F(Shell, SchmaleLeisteZeigtNurSymbole) {
    EXPECT_FALSE(TabLeiste::kompaktBei(1400));
    EXPECT_TRUE(TabLeiste::kompaktBei(1340));
    state()->setAppLocale("de");
    EXPECT_EQ(_shortcutFor(0, shell()), "Strg+1");
    EXPECT_EQ(_shortcutFor(8, shell()), "Strg+9");
    EXPECT_EQ(_shortcutFor(9, shell()), "Strg+0");
    EXPECT_EQ(_shortcutFor(10, shell()), "");
    state()->setAppLocale("en");
    EXPECT_EQ(_shortcutFor(9, shell()), "Ctrl+0");
    EXPECT_EQ(_phaseColorForTab(5), QColor(0xEF, 0x9F, 0x27));
    EXPECT_FALSE(_phaseColorForTab(11).has_value());
    EXPECT_EQ(_navLabel("gibtsnicht", shell()), "gibtsnicht");
    EXPECT_EQ(tabIndex("vorstellung"), 9);
}

// A session starts at 1600: the tabs keep their labels (narrower), the pill stands in a
// place of its own right of the last tab; when the session ends the tabs have the room again.
TEST_F(Shell, SitzungsPilleLaesstDenTabsIhreBeschriftung) {
    fenster_->resize(1600, 800);
    ASSERT_TRUE(warteBis([&] { return shell()->width() >= 1590; }));
    TabLeiste* leiste = shell()->tabLeiste();
    ASSERT_FALSE(leiste->kompakt());
    const int breiteVorher = leiste->tab(tabs::einstellungen)->width();
    auto inSitzung = std::make_shared<bool>(true);
    shell()->setSitzungsQuelle([inSitzung]() -> std::optional<SitzungsAnzeige> {
        if (!*inSitzung) return std::nullopt;
        return SitzungsAnzeige{false, 3, QStringLiteral("Verbunden mit 10.0.0.2:8765")};
    });
    ASSERT_TRUE(warteBis([&] { return leiste->pille()->isVisible() && leiste->pille()->geometry().left() > 0; }));
    EXPECT_FALSE(leiste->kompakt());
    for (int i = 0; i < tabs::anzahl; ++i) EXPECT_FALSE(leiste->tab(i)->kompakt()) << i;
    const QRect letzter = leiste->tab(tabs::einstellungen)->geometry();
    const QRect pille = leiste->pille()->geometry();
    EXPECT_GE(pille.left(), letzter.right() + TabLeiste::kTrennerBreite);
    EXPECT_LE(pille.right(), leiste->width() - TabLeiste::kPillenRand);
    EXPECT_LT(letzter.width(), breiteVorher);
    *inSitzung = false;
    shell()->sitzungGeaendert();
    ASSERT_TRUE(warteBis([&] { return !leiste->pille()->isVisible() && leiste->tab(tabs::einstellungen)->width() == breiteVorher; }));
}

TEST_F(Shell, SpracheWechseltDieSichtbarenTexte) {
    // A tab's own texts: the checklists tab, shown.
    auto* seite = qobject_cast<ChecklistenScreen*>(shell()->seite(tabs::checklisten));
    ASSERT_NE(seite, nullptr);
    shell()->_switchTab(tabs::checklisten);
    ASSERT_TRUE(warteBis([&] { return seite->isVisible(); }));
    const auto titel = [&] {
        QCoreApplication::processEvents();
        auto* l = seite->findChild<QLabel*>("checklisten-titel");
        return l ? l->text() : QString();
    };
    state()->setAppLocale("de");
    EXPECT_EQ(titel(), "Checklisten");
    EXPECT_EQ(shell()->tabLeiste()->tab(1)->label(), "Grundbühnen");
    EXPECT_TRUE(shell()->tabLeiste()->tab(0)->toolTip().endsWith("Strg+1"));

    state()->setAppLocale("en");
    EXPECT_EQ(titel(), "Checklists");
    EXPECT_EQ(shell()->tabLeiste()->tab(1)->label(), "Stage Layouts");
    EXPECT_EQ(shell()->tabLeiste()->tab(0)->toolTip(), "Overview  Ctrl+1");
    EXPECT_EQ(shell()->sidebar()->findChild<QWidget*>("ansicht-szenen")->property("text").toString(), "Scenes");
    state()->setAppLocale("de");
    EXPECT_EQ(shell()->sidebar()->findChild<QWidget*>("ansicht-szenen")->property("text").toString(), "Szenen");
}

TEST_F(Shell, UnlesbareShowsWerdenGemeldet) {
    fenster_.reset();
    // A stored element that is no production.
    {
        AppState vorher(ordner_.path());
        vorher.init();
        vorher.unreadableProductions.clear();
        vorher._put("productions", QuelmValue(QStringLiteral("[{\"name\": 5}, 7]")));
        vorher.dispose();
    }
    starten();
    ASSERT_NE(shell(), nullptr);
    ASSERT_GE(state()->unreadableProductions.size(), 1);
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->objectName() == "unlesbare-shows"; }));
    EXPECT_EQ(host->anzeigeDauer(), 12000);
}

TEST_F(Shell, BildDesHauptfensters) {
    // The tab bar gets what the sidebar (240 and its 5-wide handle) leaves: 1,455 here,
    // wide enough for labels.
    fenster_->resize(1700, 800);
    ASSERT_TRUE(warteBis([&] { return shell()->width() >= 1690; }));
    const QImage bild = bildSpeichern(fenster_.get(), "hauptfenster");
    EXPECT_EQ(bild.width(), 1700 * int(fenster_->devicePixelRatio()));
    EXPECT_EQ(shell()->sidebar()->width(), 245);
    EXPECT_EQ(shell()->tabLeiste()->width(), 1700 - 245);
    EXPECT_FALSE(shell()->tabLeiste()->kompakt());
    // Narrower, only icons.
    fenster_->resize(1280, 800);
    ASSERT_TRUE(warteBis([&] { return shell()->tabLeiste()->kompakt(); }));
    EXPECT_EQ(shell()->tabLeiste()->tab(0)->label(), "Übersicht");
    // No shared file: no view-only banner.
    EXPECT_FALSE(shell()->sperrBanner()->isVisible());
    // The overview in front, the other tabs behind.
    EXPECT_TRUE(qobject_cast<OverviewScreen*>(shell()->seite(tabs::uebersicht))->isVisible());
    auto* checklisten = qobject_cast<ChecklistenScreen*>(shell()->seite(tabs::checklisten));
    ASSERT_NE(checklisten, nullptr);
    EXPECT_FALSE(checklisten->isVisible());
}

// Quit, undo and redo answer the platform's keys (on this system Ctrl+Q, Ctrl+Z and
// Ctrl+Shift+Z), besides the ones named for the command key.
TEST_F(Shell, BeendenRueckgaengigUndWiederholenMitDenTastenDerPlattform) {
    const int szenen = int(state()->currentProduction()->scenes.size());
    state()->addScene();
    ASSERT_EQ(state()->currentProduction()->scenes.size(), szenen + 1);
    const QKeySequence undo = QKeySequence::keyBindings(QKeySequence::Undo).value(0, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QTest::keySequence(fenster_.get(), undo);
    ASSERT_TRUE(warteBis([&] { return state()->currentProduction()->scenes.size() == szenen; }));
    QTest::keyClick(fenster_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(warteBis([&] { return state()->currentProduction()->scenes.size() == szenen + 1; }));

    // Closing the last window ends the program; here only the window closes.
    const bool vorher = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    QTest::keyClick(fenster_.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(warteBis([&] { return !fenster_->isVisible(); }));
    QApplication::setQuitOnLastWindowClosed(vorher);
}
