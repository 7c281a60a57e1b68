// Guided tours, their overlay, the greeting of a first start, the splash screen and the
// shell's notices of refused edits and failed saves, over the real program in a window.

#include "shell_hilfe.h"

#include "gemeinsam/tinte.h"
#include "quelm/io/file_system.h"
#include "views/stil/theme.h"
#include "views/programm/tab_tabelle.h"
#include "screens/shell/tour.h"
#include "screens/shell/tour_overlay.h"
#include "quelm/util/quelm_error.h"
#include "utils/keymap/keymap.h"
#include "utils/rollen/arbeitsrollen.h"
#include "views/dialoge/hinweise.h"
#include "views/programm/splash_screen.h"
#include "views/programm/tour_anker.h"
#include "views/programm/welcome_dialog.h"
#include "gemeinsam/warten.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include <cerrno>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class Touren : public ShellTest {};

// The performance keys of a fresh installation.
TourTasten frischeTasten() {
    // The order of the values matters: "next" fills go and "pageNext" fills seiteVor, the two
    // fields that the key test further down compares with the texts.
    return {AppState::defaultShowKeys().value(QStringLiteral("next")), AppState::defaultShowKeys().value(QStringLiteral("pageNext"))};
}

// Takes a point in logical coordinates and scales it to the picture's device pixels: at a ratio of
// 2 the point (10, 20) reads pixel (20, 40). The point must lie inside the picture, since QImage
// has no valid colour to give outside it.
QColor pixel(const QImage& bild, QPointF p) {
    const qreal dpr = bild.devicePixelRatio();
    return bild.pixelColor(qRound(p.x() * dpr), qRound(p.y() * dpr));
}

// Compares channel by channel and ignores alpha. With a tolerance of 6, an expected 102 accepts 96
// to 108 in each of red, green and blue.
bool nahe(const QColor& a, const QColor& b, int toleranz = 8) {
    return std::abs(a.red() - b.red()) <= toleranz && std::abs(a.green() - b.green()) <= toleranz &&
           std::abs(a.blue() - b.blue()) <= toleranz;
}

}  // namespace

TEST(TourListen, RollenTourenAlsTabelle) {
    struct Fall {
        const char* rolle;
        int schritte;
        const char* ersterTab;
        const char* letzterTab;
    };
    // The last three rows belong together: "alles", an empty role and an unknown one all lead to
    // the general tour of 15 steps, so a role that is not recognised still gets a tour.
    const std::vector<Fall> faelle = {
        {"inspizienz", 5, "textbuch", "textbuch"}, {"regie", 4, "textbuch", "textbuch"},
        {"licht", 4, "gewerk", "gewerk"},          {"ton", 5, "gewerk", "gewerk"},
        {"video", 5, "gewerk", "gewerk"},          {"technik", 4, "gewerk", "gewerk"},
        {"requisite", 4, "gewerk", "gewerk"},      {"kostuem", 4, "gewerk", "gewerk"},
        {"alles", 15, "uebersicht", "einstellungen"}, {"", 15, "uebersicht", "einstellungen"},
        {"gibtsnicht", 15, "uebersicht", "einstellungen"},
    };
    const AppLocalizationsDe de;
    for (const Fall& f : faelle) {
        const QList<TourStep> t = _rollenTour(de, QString::fromLatin1(f.rolle), frischeTasten());
        ASSERT_EQ(t.size(), f.schritte) << f.rolle;
        EXPECT_EQ(t.first().tab, tabIndex(f.ersterTab)) << f.rolle;
        EXPECT_EQ(t.last().tab, tabIndex(f.letzterTab)) << f.rolle;
        // The length tells the role tours from the general one here. Only the role tours must
        // close with this title, so a role tour that grew to 15 steps would slip past the check.
        if (f.schritte != 15) EXPECT_EQ(t.last().title, QStringLiteral("Alles andere ist auch da")) << f.rolle;
    }
    const QList<TourStep> basis = _basisTour(de, frischeTasten());
    EXPECT_TRUE(basis.first().intro);
    EXPECT_EQ(basis[1].anchor, TourAnchor::sidebar);
    EXPECT_EQ(basis[2].anchor, TourAnchor::sidebar);
    const AppLocalizationsEn en;
    EXPECT_EQ(_basisTour(en, frischeTasten())[9].title, QStringLiteral("Prompt book"));
    for (const TourStep& s : basis) EXPECT_FALSE(s.body.isEmpty()) << s.title.toStdString();
}

TEST(TourListen, RollenAnzeigeUndSeiten) {
    const AppLocalizationsDe de;
    EXPECT_EQ(rollenAnzeige(de, "").first, QStringLiteral("Von allem etwas"));
    EXPECT_EQ(rollenAnzeige(AppLocalizationsEn(), "technik").first, QStringLiteral("Stage"));
    // A role need not have a department: "regie" yields an empty optional, which callers have to
    // expect.
    EXPECT_FALSE(gewerkDerRolle("regie").has_value());
    EXPECT_TRUE(seitenDerRolle("alles").isEmpty());
}

TEST(TourListen, BlasenOrteAlsTabelle) {
    struct Fall {
        const char* name;
        QSizeF fenster;
        std::optional<QRectF> ziel;
        BlasenOrt ort;
        qreal links, oben;
    };
    const qreal h = 200;
    // The expected numbers fit a bubble 340 wide with a gap of 20 to the target. Below: the
    // target's centre 550 − 170 gives left 380, and its bottom 140 + 20 gives top 160. Above: 700
    // − 20 − 200 gives 480. Right: 200 + 20 gives 220. Left: 900 − 20 − 340 gives 540. In the last
    // row centring would give (300 − 340) / 2 = −20, and the left edge is held at 0 instead.
    const std::vector<Fall> faelle = {
        {"ohne Ziel", {1200, 800}, std::nullopt, BlasenOrt::mitte, 430, 90},
        {"Platz darunter", {1200, 800}, QRectF(500, 100, 100, 40), BlasenOrt::unten, 380, 160},
        {"Platz darüber", {1200, 800}, QRectF(500, 700, 100, 40), BlasenOrt::oben, 380, 680 - h},
        {"Platz rechts", {1200, 500}, QRectF(100, 240, 100, 40), BlasenOrt::rechts, 220, 135},
        {"Platz links", {1200, 500}, QRectF(900, 240, 100, 40), BlasenOrt::links, 540, 135},
        {"nirgends Platz", {700, 500}, QRectF(300, 240, 100, 40), BlasenOrt::untenMittig, 180, 300},
        {"Fenster zu klein", {300, 200}, QRectF(10, 10, 50, 50), BlasenOrt::untenMittig, 0, 80},
    };
    for (const Fall& f : faelle) {
        const BlasenLage l = _blasenLage(f.fenster, f.ziel, h);
        EXPECT_EQ(l.ort, f.ort) << f.name;
        EXPECT_DOUBLE_EQ(l.links, f.links) << f.name;
        EXPECT_DOUBLE_EQ(l.oben, f.oben) << f.name;
    }
}

TEST_F(Touren, AnfrageStartetRollenTourUeberDenEchtenReitern) {
    starten();
    ASSERT_NE(shell(), nullptr);
    // The role is set before the request, because the tour is chosen from it: "licht" gives the
    // four steps that open on the department tab.
    state()->setArbeitsRolle("licht");
    state()->startTour();
    ASSERT_TRUE(warteBis([&] { return shell()->tourLaeuft(); }));
    // The shell clears the request when it takes it up; left standing, it would start the tour
    // again after its end.
    EXPECT_FALSE(state()->tourStarten);
    ASSERT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::gewerk; }));
    TourOverlay* o = shell()->tourOverlay();
    ASSERT_NE(o, nullptr);
    // The frame is an empty optional until the target has been found and laid out, so it is waited
    // for before anything dereferences it.
    ASSERT_TRUE(warteBis([&] { return o->zielRahmen().has_value(); }));
    EXPECT_EQ(o->blase()->zaehler()->text(), QStringLiteral("1/4"));
    EXPECT_FALSE(o->blase()->zurueck()->isVisible());

    // A request while the tour shows waits for its end.
    state()->startTour();
    QCoreApplication::processEvents();
    EXPECT_TRUE(state()->tourStarten);

    // The picture: the scrim darkens outside the hole, the ring is blue (no anchor key).
    QWidget* fenster = shell()->window();
    const QImage bild = bildSpeichern(fenster, QStringLiteral("tour_schritt"));
    const QRectF ziel = *o->zielRahmen();
    // The frame is in the overlay's coordinates but the picture shows the whole window, so the
    // corner goes through global coordinates into the window's own.
    const QPointF zielImFenster = fenster->mapFromGlobal(o->mapToGlobal(ziel.topLeft().toPoint()));
    const QRectF z(zielImFenster, ziel.size());
    // Four below the target's bottom edge, at its middle, lies on the ring and outside the target.
    // The wide tolerance in the next check leaves room for blended edge pixels.
    const QColor ring = pixel(bild, QPointF(z.center().x(), z.bottom() + 4));
    EXPECT_TRUE(nahe(ring, QColor(0x18, 0x5F, 0xA5), 40)) << ring.name().toStdString();
    // Inside the hole the target shows as it is: no darkening.
    QImage ohne = shell()->tabLeiste()->tab(tabs::gewerk)->grab().toImage();
    const QColor innen = pixel(bild, z.center());
    // The comparison picture comes from grabbing the tab by itself. QWidget::grab() renders a
    // widget with its children only, so the overlay is not in it and the colour is the undimmed
    // one.
    const QColor echt = pixel(ohne, QPointF(ziel.width() / 2, ziel.height() / 2));
    EXPECT_TRUE(nahe(innen, echt, 30)) << innen.name().toStdString() << " " << echt.name().toStdString();

    // Through the steps: Next three times, then Done ends it; the waiting request starts again.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(o->blase()->weiter(), Qt::LeftButton);
    EXPECT_EQ(shell()->tourIndex(), 3);
    EXPECT_EQ(o->blase()->weiter()->text(), QStringLiteral("Fertig"));
    QTest::mouseClick(o->blase()->weiter(), Qt::LeftButton);
    // Both conditions are needed: the flag falls when the waiting request is taken up, and the
    // running tour shows that it led to a new one. The index below then has to be back at 0.
    ASSERT_TRUE(warteBis([&] { return !state()->tourStarten && shell()->tourLaeuft(); }));
    EXPECT_EQ(shell()->tourIndex(), 0);
}

TEST_F(Touren, ScrimGrauUndZurueckAufDemErstenSchrittNicht) {
    starten();
    // False with an empty role asks for the general tour, called directly and not through a
    // request in the state. True would ask for the detailed one.
    shell()->_startTour(false, QString());
    TourOverlay* o = shell()->tourOverlay();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(warteBis([&] { return o->zielRahmen().has_value(); }));
    // Back on the first step has to leave the index at 0 and not take it to −1.
    shell()->_tourPrev();
    EXPECT_EQ(shell()->tourIndex(), 0);
    // Step 2 rings the sidebar; a white pixel outside the hole becomes about (102, 102, 102).
    shell()->_tourNext();
    // The first step had a frame too, so merely having one would not show that the second step has
    // arrived. A frame narrower than half the overlay does.
    ASSERT_TRUE(warteBis([&] { return o->zielRahmen() && o->zielRahmen()->width() < o->width() / 2; }));
    // A child of the visible page lies beneath the overlay, so the scrim is drawn over it. The
    // page owns it and deletes it.
    auto* weiss = new QWidget(shell()->seite(shell()->sichtbarerTab()));
    // Without this the widget would not fill itself with the palette's Window colour, and the
    // sample would read whatever lies behind it.
    weiss->setAutoFillBackground(true);
    QPalette pal = weiss->palette();
    pal.setColor(QPalette::Window, Qt::white);
    weiss->setPalette(pal);
    weiss->setGeometry(0, 0, 200, 200);
    weiss->show();
    const QImage bild = bildSpeichern(shell()->window(), QStringLiteral("tour_scrim"));
    const QPoint p = shell()->window()->mapFromGlobal(weiss->mapToGlobal(QPoint(100, 190)));
    // The bubble is brought into window coordinates like the sample point. Were the point under
    // the bubble, its colour would say nothing about the scrim.
    const QRect blase = QRect(shell()->window()->mapFromGlobal(o->blase()->mapToGlobal(QPoint(0, 0))), o->blase()->size());
    ASSERT_FALSE(blase.contains(p));
    // White dimmed to 102 means that 102 / 255 = 0.4 of the light remains, as under a black layer
    // of 60 % opacity.
    EXPECT_TRUE(nahe(pixel(bild, p), QColor(102, 102, 102), 6)) << pixel(bild, p).name().toStdString();
    // Clicking into the hole does nothing while the bubble shows.
    const int tab = shell()->sichtbarerTab();
    QTest::mouseClick(o, Qt::LeftButton, {}, o->zielRahmen()->center().toPoint());
    EXPECT_EQ(shell()->sichtbarerTab(), tab);
    shell()->_finishTour();
    EXPECT_FALSE(shell()->tourLaeuft());
}

TEST_F(Touren, WillkommenBeimErstenStartUndRolleLicht) {
    // Without the stored key the program takes this for a first start. It has to go before
    // starten(), or an earlier run could suppress the greeting.
    QSettings().remove(QStringLiteral("onboarding_seen_v1"));
    starten();
    ASSERT_TRUE(warteBis([&] { return shell()->willkommen() != nullptr; }));
    WelcomeDialog* d = shell()->willkommen();
    EXPECT_EQ(d->findChildren<_RollenKachel*>().size(), 9);
    // "Beispiel laden" is the welcome's main action and looks it, not like a disabled pill:
    // filled with the accent, its label as legible as any that acts, in the program's dark
    // theme (as it starts) and in the light one.
    for (int thema = 0; thema < 2; ++thema) {
        // The trace is taken before the toggle at the end of the round, so a failure names the
        // theme that was measured.
        SCOPED_TRACE(AppTheme::dunkel ? "dunkel" : "hell");
        QWidget* beispiel = d->findChild<QWidget*>("willkommen-beispiel");
        ASSERT_TRUE(beispiel);
        const test::Tinte tinte = test::tinteVon(beispiel);
        EXPECT_TRUE(test::gleicherFarbton(tinte.fuellung, AppTheme::aktuell().akzent)) << tinte.fuellung.name().toStdString();
        EXPECT_GE(test::kontrast(tinte.farbe, tinte.fuellung), 4.5)
            << tinte.farbe.name().toStdString() << " on " << tinte.fuellung.name().toStdString();
        // Two rounds toggle twice, so the test goes on in the theme it began with. The events are
        // processed so that the new colours are in place before the next measurement.
        state()->toggleTheme();
        QCoreApplication::processEvents();
    }
    // "Später" without the tick: offered again at the next start.
    QTest::mouseClick(d->findChild<QPushButton*>("willkommen-spaeter"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return shell()->willkommen() == nullptr; }));
    // A missing key reads as false too, so this holds whether the dialog stored false or stored
    // nothing.
    EXPECT_FALSE(QSettings().value("onboarding_seen_v1").toBool());

    fenster_.reset();
    // Objects handed to deleteLater() could otherwise outlive the reset. Sending their delete
    // events by hand clears them away before the program starts a second time on the same
    // settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    starten();
    ASSERT_TRUE(warteBis([&] { return shell()->willkommen() != nullptr; }));
    // The old pointer went with the first window, so the dialog has to be fetched anew.
    d = shell()->willkommen();
    auto* kachel = d->findChild<_RollenKachel*>("rolle-licht");
    ASSERT_NE(kachel, nullptr);
    QTest::mouseClick(kachel, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return shell()->tourLaeuft(); }));
    // Choosing a role counts as having seen the greeting, unlike "Später" above. It also sets the
    // working role and the active department, and starts that role's tour.
    EXPECT_TRUE(QSettings().value("onboarding_seen_v1").toBool());
    EXPECT_EQ(state()->arbeitsRolle, QStringLiteral("licht"));
    EXPECT_EQ(state()->activeGewerk, QStringLiteral("licht"));
    EXPECT_EQ(shell()->_activeTour().size(), 4);
    ASSERT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::gewerk; }));

    fenster_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    starten();
    QCoreApplication::processEvents();
    // That no dialog appears can only be judged after the shell's first frame. Straight after
    // starten() it might just not have come up yet.
    EXPECT_TRUE(warteBis([&] { return shell()->ersterBildGelaufen(); }));
    EXPECT_EQ(shell()->willkommen(), nullptr);
}

TEST_F(Touren, SplashBisZumKlickDannEinmalWeg) {
    // Set before starten(), so that the splash is still in place when the shell is up.
    splashWeg_ = false;
    starten();
    // The splash deletes itself after fading out. The QPointer then turns null, which is how the
    // test sees the end without touching a dead object.
    QPointer<SplashScreen> s = shell()->splash();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->geometry(), shell()->rect());
    EXPECT_TRUE(s->animiert());
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(30, 30));  // a second tap changes nothing
    EXPECT_TRUE(s->entering());
    ASSERT_TRUE(warteBis([&] { return s.isNull(); }));
    EXPECT_EQ(shell()->splash(), nullptr);
}

// Once its intro has played, the splash waits for its click at rest: no frame painted,
// no timer of its own or of its animations firing, whatever time passes, until the click
// fades it out frame by frame.
TEST_F(Touren, SplashRuhtNachDemIntro) {
    splashWeg_ = false;
    starten();
    QPointer<SplashScreen> s = shell()->splash();
    ASSERT_NE(s, nullptr);
    // An unexposed window may get no paint events, and the frame counter would then prove nothing
    // about rest.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s->window()));
    ASSERT_TRUE(warteBis([&] { return s->intro() >= 1.0 && !s->animiert(); }));
    QCoreApplication::processEvents();  // the frame of the card at rest
    // The counter must have counted something first; otherwise a counter stuck at 0 would pass the
    // comparison at rest.
    ASSERT_GT(s->bilder(), 0);
    // Installed on the application, this filter sees the events of other objects too. For each
    // timer event it climbs the parent chain from the receiver and counts when it meets the
    // splash, so a timer of an animation owned by the splash counts like one of its own.
    struct TaktZaehler : QObject {
        QPointer<SplashScreen> splash;
        int takte = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Timer)
                for (QObject* x = o; x; x = x->parent())
                    if (x == splash) ++takte;
            // False lets the event go on to its receiver; true would stop the timers and make the
            // splash look at rest when it is not.
            return false;
        }
    } zaehler;
    zaehler.splash = s;
    qApp->installEventFilter(&zaehler);
    const int vorher = s->bilder();
    // A stretch of waiting in which nothing may happen: no work to wait for.
    QTest::qWait(1200);
    qApp->removeEventFilter(&zaehler);
    EXPECT_EQ(s->bilder(), vorher) << "frames painted at rest";
    EXPECT_EQ(zaehler.takte, 0) << "timer events at rest";
    EXPECT_FALSE(s->animiert());
    // Covered and shown again it paints its still frame, and stays at rest.
    s->hide();
    s->show();
    // Showing it again has to paint at least one frame, which also proves that the counter still
    // works after the quiet stretch.
    ASSERT_TRUE(warteBis([&] { return s->bilder() > vorher; }));
    EXPECT_FALSE(s->animiert());
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(s->entering());
    const int beimKlick = s->bilder();
    // The fade may finish between two polls and delete the splash, so null counts as success and
    // is tested before the counter is read.
    ASSERT_TRUE(warteBis([&] { return s.isNull() || s->bilder() > beimKlick + 2; })) << "the fade-out paints";
    ASSERT_TRUE(warteBis([&] { return s.isNull(); }));
}

TEST(Splash, TeilchenGleichBeiJedemStartUndSegment) {
    // The same index, progress and size must give the same place again, so a position may not
    // depend on random state or on earlier calls.
    const QPointF a = _ParticlePainter::ort(5, 0.3, QSizeF(1000, 800));
    EXPECT_EQ(_ParticlePainter::_p().size(), 46u);
    EXPECT_EQ(_ParticlePainter::ort(5, 0.3, QSizeF(1000, 800)), a);
    EXPECT_DOUBLE_EQ(SplashScreen::_seg(0.2, 0.45, 0.85), 0.0);
    // The segment runs from 0.45 to 0.85, so 0.65 lies at (0.65 − 0.45) / 0.4 = 0.5. Values before
    // it give 0 and values after it give 1, not something outside that range.
    EXPECT_DOUBLE_EQ(SplashScreen::_seg(0.65, 0.45, 0.85), 0.5);
    EXPECT_DOUBLE_EQ(SplashScreen::_seg(2, 0.45, 0.85), 1.0);
    QImage leer(240, 240, QImage::Format_ARGB32_Premultiplied);
    leer.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished with the picture before the
        // pixels are read.
        QPainter p(&leer);
        _HaloPainter::malen(p, QPointF(120, 120), 0.3, 0.01);
    }
    // Every seventh pixel in both directions, 35 × 35 samples, is enough to notice a halo that
    // should not have been drawn.
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 240; x += 7) ASSERT_EQ(qAlpha(leer.pixel(x, y)), 0);
}

TEST_F(Touren, VerweigerteAenderungUndFremdesGewerkWerdenGemeldet) {
    starten();
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_NE(host, nullptr);
    // The spy has to exist before the change is announced, or it could miss the notice.
    QSignalSpy gezeigt(host, &HinweisHost::gezeigt);
    // The state is put directly into the condition a refused edit leaves behind. The announcement
    // makes the shell pick it up, show the notice and empty the field, so that the next
    // announcement does not show it again.
    state()->deniedGewerk = QStringLiteral("Audio");
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return gezeigt.count() >= 1; }));
    EXPECT_EQ(host->karte()->objectName(), "gewerk-verweigert");
    EXPECT_EQ(host->karte()->text(), state()->verweigertText(QStringLiteral("Audio")));
    EXPECT_EQ(host->anzeigeDauer(), 5000);
    EXPECT_FALSE(state()->deniedGewerk.has_value());

    // A cue made in a foreign department: 6 s, and "Rückgängig" deletes that cue.
    ASSERT_NE(state()->currentProduction(), nullptr);
    Scene sz;
    sz.id = QStringLiteral("fremd-szene");
    Cue c;
    c.id = QStringLiteral("fremd-cue");
    c.gewerk = QStringLiteral("audio");
    // The cue is copied into the scene and the scene into the production, so each has to be
    // complete before it is handed on.
    sz.cues = {c};
    state()->currentProduction()->scenes.append(sz);
    // The first card is taken away so that it neither delays the next one nor gets mistaken for
    // it.
    host->verbergen();
    // The notice carries the ids of the cue and its scene and no pointers, so undoing looks the
    // cue up when the button is pressed.
    state()->fremdesGewerkHinweis = FremdesGewerkHinweis{c.id, sz.id, QStringLiteral("Audio-Cue angelegt")};
    state()->notifyListeners();
    // After hiding there may be no card for a while, hence the null check before its name is read.
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->objectName() == "fremdes-gewerk"; }));
    EXPECT_EQ(host->anzeigeDauer(), 6000);
    EXPECT_FALSE(state()->fremdesGewerkHinweis.has_value());
    ASSERT_NE(host->karte()->aktionKnopf(), nullptr);
    QTest::mouseClick(host->karte()->aktionKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !state()->findCue(QStringLiteral("fremd-cue")).has_value(); }));
}

namespace {

// The platform's file system, failing every write like a full disk while `voll` holds.
class VolleFestplatte : public FileSystem {
public:
    // Read at each write through the handle's pointer back to this object, so switching it also
    // affects files that are already open.
    bool voll = false;
    bool fileExists(const QString& p) override { return echt_->fileExists(p); }
    bool folderExists(const QString& p) override { return echt_->folderExists(p); }
    void createFolder(const QString& p) override { echt_->createFolder(p); }
    void removeFile(const QString& p) override { echt_->removeFile(p); }
    void renameFile(const QString& a, const QString& b) override { echt_->renameFile(a, b); }
    void syncFolder(const QString& p) override { echt_->syncFolder(p); }
    std::unique_ptr<FileLock> lockExclusive(const QString& p) override { return echt_->lockExclusive(p); }
    std::unique_ptr<FileHandle> open(const QString& p, OpenMode m) override {
        // Each opened file is wrapped, since writes go through the handle and would otherwise pass
        // the switch by.
        return std::make_unique<Datei>(this, p, echt_->open(p, m));
    }

private:
    class Datei : public FileHandle {
    public:
        Datei(VolleFestplatte* fs, QString pfad, std::unique_ptr<FileHandle> echt)
            : fs_(fs), pfad_(std::move(pfad)), echt_(std::move(echt)) {}
        qint64 length() override { return echt_->length(); }
        qint64 readAt(qint64 p, char* into, qint64 n) override { return echt_->readAt(p, into, n); }
        void writeAt(qint64 p, QByteArrayView bytes) override {
            // Thrown before the real handle is called, so no byte of the refused write reaches the
            // disk. ENOSPC is the system's error number for a device without space.
            if (fs_->voll) throw QuelmFileError(QStringLiteral("write"), pfad_, ENOSPC);
            echt_->writeAt(p, bytes);
        }
        // Truncating and syncing still reach the real file while the disk counts as full; only
        // writing fails.
        void truncate(qint64 l) override { echt_->truncate(l); }
        void sync() override { echt_->sync(); }
        void close() override { echt_->close(); }

    private:
        // Not owned: the file system has to outlive every handle it gives out.
        VolleFestplatte* fs_;
        QString pfad_;
        std::unique_ptr<FileHandle> echt_;
    };
    std::shared_ptr<FileSystem> echt_ = FileSystem::platform();
};

}  // namespace

TEST_F(Touren, FehlgeschlagenesSpeichernEinmalGemeldet) {
    auto fs = std::make_shared<VolleFestplatte>();
    // This test needs a state on the failing file system, so it builds its own, in a folder of its
    // own beneath the fixture's.
    AppState s(ordner_.filePath(QStringLiteral("eigen")), fs);
    s.init();
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    l->setContentsMargins(0, 0, 0, 0);
    // The shell and the notice host are put together by hand, because they have to listen to this
    // state and not to the fixture's.
    auto* shellFenster = new MainShell(s, &fenster);
    l->addWidget(shellFenster);
    auto* host = new HinweisHost(&fenster);
    shellFenster->splashWeg();
    fenster.show();
    QSignalSpy gezeigt(host, &HinweisHost::gezeigt);
    // Switched on only after init(), so that the state could create its files normally first.
    fs->voll = true;
    s.currentProduction()->name = QStringLiteral("Voll");
    s._save();
    // Writes the pending change now, without waiting for the delayed save, so the failure comes at
    // a known point.
    s.flushPendingSave();
    ASSERT_TRUE(warteBis([&] { return gezeigt.count() >= 1; }));
    EXPECT_EQ(host->karte()->objectName(), "speicher-fehler");
    EXPECT_FALSE(s.speicherFehler.has_value());
    // A second failed save in a row must stay silent: the count remains at 1, and no further
    // notice is queued up behind the one on show.
    s._save();
    s.flushPendingSave();
    QCoreApplication::processEvents();
    EXPECT_EQ(gezeigt.count(), 1);
    EXPECT_EQ(host->wartend(), 0);
    fs->voll = false;
    // With space again the pending change can be written before everything is taken down.
    s.flushPendingSave();
    // The shell uses the state, so it goes before dispose(). Deleting a child also takes it out of
    // its parent, so the window does not delete it a second time.
    delete shellFenster;
    s.dispose();
}

TEST(TourListen, AusfuehrlicheTour) {
    const AppLocalizationsDe de;
    const QList<TourStep> t = _detailTour(de, frischeTasten());
    ASSERT_EQ(t.size(), 46);
    EXPECT_TRUE(t[0].intro);
    EXPECT_EQ(t[0].anchor, TourAnchor::center);
    EXPECT_EQ(t[1].anchor, TourAnchor::sidebar);
    EXPECT_EQ(t[2].anchor, TourAnchor::sidebar);
    int ohneUebung = 0;
    for (const TourStep& s : t) {
        ohneUebung += s.practice ? 0 : 1;
        EXPECT_FALSE(s.body.isEmpty());
    }
    // Together with the next check this pins down all 46 steps: exactly three lack a practice, and
    // indices 0, 44 and 45 lack one, so each step from 1 to 43 has one.
    EXPECT_EQ(ohneUebung, 3);
    EXPECT_FALSE(t[0].practice || t[44].practice || t[45].practice);
    EXPECT_EQ(t[5].deepLink, QStringLiteral("gbEditor"));
    EXPECT_EQ(t[38].deepLink, QStringLiteral("uebertitelFahren"));
    EXPECT_EQ(t[38].anchorKey, QStringLiteral("uebertitelGo"));
    EXPECT_EQ(_detailTour(AppLocalizationsEn(), frischeTasten())[45].title, QStringLiteral("One last thing"));
}

// The tours name the keys the performance screen has bound, in the tour's language:
// GO is "next" (the down arrow of a fresh installation, not the space bar, which turns
// the script's page), and a changed binding changes the text; an unbound key is not named.
TEST(TourListen, TourNenntDieGebundenenTastenDerVorstellung) {
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    struct Fall {
        const char* name;
        TourTasten tasten;
    };
    // The first key is go and the second turns the page. In the last case both are unbound, and
    // the texts must then name none of the four tokens tried below.
    for (const Fall& f : {Fall{"frisch", frischeTasten()}, Fall{"umbelegt", {"enter", "arrowRight"}}, Fall{"ohne", {"", ""}}}) {
        // The casts give both list entries one common type; from two different pointer types the
        // loop could not deduce its list.
        for (const AppLocalizations* l : {static_cast<const AppLocalizations*>(&de), static_cast<const AppLocalizations*>(&en)}) {
            SCOPED_TRACE(std::string(f.name) + " " + l->localeName().toStdString());
            QString basis, callen;
            for (const TourStep& s : _basisTour(*l, f.tasten))
                if (s.tab == tabIndex("vorstellung")) basis = s.body;
            for (const TourStep& s : _detailTour(*l, f.tasten))
                if (s.anchorKey == u"goBtn") callen = s.body;
            // An empty text contains no label, so the case without keys would pass even if the
            // step had not been found.
            ASSERT_FALSE(basis.isEmpty());
            ASSERT_FALSE(callen.isEmpty());
            for (const QString& token : {QStringLiteral("arrowDown"), QStringLiteral("space"), QStringLiteral("enter"), QStringLiteral("arrowRight")}) {
                const QString label = keyTokenLabel(token, l);
                // The general tour names only the go key. Rebound to "enter" and "arrowRight", its
                // text must contain the label of "enter" and not those of the other three.
                EXPECT_EQ(basis.contains(label), token == f.tasten.go) << token.toStdString() << ": " << basis.toStdString();
                // The step at the go button names both keys, so the rebound case expects the
                // labels of "enter" and "arrowRight" here.
                EXPECT_EQ(callen.contains(label), token == f.tasten.go || token == f.tasten.seiteVor)
                    << token.toStdString() << ": " << callen.toStdString();
            }
        }
    }
}

TEST_F(Touren, AusfuehrlicheTourWartetAufDasEndeDerRollenTour) {
    starten();
    // The "regie" tour has four steps, so the three moves further down end on its last one.
    shell()->_startTour(false, QStringLiteral("regie"));
    state()->startDetailedTour();
    QCoreApplication::processEvents();
    // Still set after the events have run: the request for the detailed tour is kept while another
    // tour shows.
    EXPECT_TRUE(state()->tourAusfuehrlichStarten);
    // Load example only on the last step of the role tour.
    TourOverlay* o = shell()->tourOverlay();
    EXPECT_FALSE(o->blase()->beispiel()->isVisible());
    for (int i = 0; i < 3; ++i) shell()->_tourNext();
    EXPECT_TRUE(o->blase()->beispiel()->isVisible());
    shell()->_finishTour();
    // A running tour alone could still be the old one; the length of 46 shows that the detailed
    // tour has taken over.
    ASSERT_TRUE(warteBis([&] { return shell()->tourLaeuft() && shell()->_activeTour().size() == 46; }));
    EXPECT_FALSE(state()->tourAusfuehrlichStarten);
    // Steps 5 → 6 ask the ground-plan editor to open, 7 → 8 to close.
    for (int i = 0; i < 5; ++i) shell()->_tourNext();
    // Five moves from index 0 reach index 5, the step with the deep link "gbEditor". Index 6 keeps
    // the editor open, and index 7 asks for it to close.
    EXPECT_EQ(state()->tourGbEditor, QStringLiteral("open"));
    shell()->_tourNext();
    EXPECT_EQ(state()->tourGbEditor, QStringLiteral("open"));
    shell()->_tourNext();
    EXPECT_EQ(state()->tourGbEditor, QStringLiteral("close"));
    // Practising: the dimming goes, the card stays at the bottom right; Next on it moves on.
    TourOverlay* d = shell()->tourOverlay();
    // The overlay was fetched again for the new tour and not taken over from the role tour, so the
    // following checks look at the one now showing.
    ASSERT_TRUE(warteBis([&] { return d->blase()->probieren()->isVisible(); }));
    QTest::mouseClick(d->blase()->probieren(), Qt::LeftButton);
    EXPECT_TRUE(d->_practising());
    EXPECT_TRUE(d->karte()->isVisible());
    // QRect::right() is left + width − 1, hence the additional 1: the card ends 16 short of the
    // overlay's right edge.
    EXPECT_EQ(d->karte()->geometry().right(), d->width() - 16 - 1);
    QTest::mouseClick(d->karte()->weiter(), Qt::LeftButton);
    // Practising began at index 7, so Next on the card has to end it and move on by exactly one
    // step.
    EXPECT_EQ(shell()->tourIndex(), 8);
    EXPECT_FALSE(d->_practising());
    // The last step of the detailed tour offers no example.
    while (shell()->tourIndex() < 45) shell()->_tourNext();
    EXPECT_FALSE(d->blase()->beispiel()->isVisible());
    // Index 45 is the last of the 46 steps, and moving on from there ends the tour.
    shell()->_tourNext();
    EXPECT_FALSE(shell()->tourLaeuft());
}

TEST_F(Touren, DetailtourZeigtModulUndWhiteboardImGewerk) {
    starten();
    shell()->_startTour(true, QString());
    TourOverlay* o = shell()->tourOverlay();
    ASSERT_NE(o, nullptr);
    // Just the anchor keys of this list are read and not its texts, so empty performance keys do
    // here.
    const QList<TourStep> schritte = _detailTour(AppLocalizations::of(shell()), TourTasten{});
    // The loop below only moves forward, so these anchors have to stand in the order of the tour.
    for (const QString& anker : {QStringLiteral("customModules"), QStringLiteral("whiteboard"), QStringLiteral("zugplan")}) {
        int ziel = -1;
        for (int i = 0; i < schritte.size(); ++i)
            if (schritte[i].anchorKey == anker) ziel = i;
        ASSERT_GE(ziel, 0) << anker.toStdString();
        while (shell()->tourIndex() < ziel) shell()->_tourNext();
        // If an anchor came before the previous one, the tour would already be past it, and the
        // test stops here instead of checking the wrong step.
        ASSERT_EQ(shell()->tourIndex(), ziel);
        // The anchor is asked for its widget only now, because the step first has to bring up the
        // page that holds it.
        QWidget* segment = tourAnchor(anker)->element();
        ASSERT_NE(segment, nullptr) << anker.toStdString();
        // The header may still lay out after the segment shows; the frame follows it.
        const auto mitte = [&] { return o->mapFromGlobal(segment->mapToGlobal(segment->rect().center())); };
        EXPECT_TRUE(warteBis([&] { return o->zielRahmen().has_value() && segment->isVisible() && o->zielRahmen()->contains(mitte()); })) << anker.toStdString();
    }
    shell()->_finishTour();
}
