// The surtitle outputs on real top-level windows: two screens of Qt's offscreen
// platform (1280 × 800 and 1920 × 1080), the output channel spoken from a test Bote, the
// output window's application reporting ready and painting the state, and the trace
// file that is only ever appended to.

#include "ausgabe_verwaltung.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "screens/uebertitel/ausgabe_fenster_app.h"
#include "services/uebertitel/spur_datei.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

// Runs before main(): the platform must be told of the two screens before the
// application object exists.
const bool kZweiBildschirme = [] {
    // The child run under a real X server keeps the platform it was given.
    if (qEnvironmentVariableIsSet("KULISSO_X11_KIND")) return true;
    // The process id in the name keeps runs of this binary that go side by side from overwriting
    // each other's file. The file must stay after this lambda has returned, because the platform
    // plugin reads it when the QApplication is built.
    const QString pfad = QDir::tempPath() + QStringLiteral("/kulisso-ausgabe-test-%1.json").arg(::getpid());
    QFile f(pfad);
    // Beamer begins at x 1280, directly to the right of Regie, so a window filling it has the
    // geometry (1280, 0, 1920, 1080) in desktop coordinates. With 96 dpi and a ratio of 1, one
    // logical unit is one pixel, which the pixel checks below count on. If the file can't be
    // written, the screen count asserted in SetUp fails.
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens":[
 {"name":"Regie","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
 {"name":"Beamer","x":1280,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + pfad).toUtf8());
    return true;
}();

// Builds the application on the first call and returns the same one afterwards, since a process
// may hold one QApplication. argc and argv are static because Qt keeps referring to them as long
// as the application lives. The names are set first: a default QSettings takes its place from
// them, and the process id in the name gives this run settings of its own, so that clearing them
// touches no others.
QApplication& ausgabeApp() {
    static int argc = 1;
    static char name[] = "test_host_ausgabe";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QCoreApplication::setOrganizationName(QStringLiteral("KulissoTest"));
        QCoreApplication::setApplicationName(QStringLiteral("ausgabe-%1").arg(::getpid()));
        return new QApplication(argc, argv);
    }();
    return *app;
}

// One call from the host to the application's side, as the handler in SetUp received it. The tests
// read these in order of arrival.
struct Meldung {
    QString methode;
    QVariantMap args;
};

class AusgabeTest : public ::testing::Test {
protected:
    // The order matters: the application before any widget, and the main window exposed before the
    // manager is given it. At (100, 100) and 800 wide the window ends at x 900, so it lies wholly
    // on Regie, on which the "mitKulisso" and "ausweich" checks depend. The handler answers each
    // call with an empty value after recording it.
    void SetUp() override {
        ausgabeApp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        haupt_.emplace();
        haupt_->resize(800, 600);
        haupt_->move(100, 100);
        haupt_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*haupt_));
        verwaltung_.emplace();
        verwaltung_->einrichten(leitung_.hostSeite, &*haupt_);
        Kanal(QStringLiteral("kulisso/ausgabe"), leitung_.appSeite).setzeBehandler([this](const KanalAufruf& a, KanalErgebnis e) {
            meldungen_.append({a.methode, a.argumente.toMap()});
            e.wert();
        });
    }
    // The manager goes before the main window it was given a pointer to. Resetting it here, and
    // not leaving it to the member destructors, also means that `meldungen_` still exists if the
    // manager sends something while it ends; as the last member, the list would otherwise be
    // destroyed first.
    void TearDown() override {
        verwaltung_.reset();
        haupt_.reset();
        QSettings().clear();
    }

    // Makes a plain call of the asynchronous channel: the callback stores the answer and the wait
    // ends as soon as it is there. Without an answer in time the result is an empty optional, so
    // callers check it before they look at the value.
    std::optional<KanalAntwort> rufe(const QString& methode, const QVariant& args = {}) {
        QObject kontext;
        std::optional<KanalAntwort> antwort;
        leitung_.appSeite.rufe(QStringLiteral("kulisso/ausgabe"), methode, args, &kontext,
                               [&](const KanalAntwort& a) { antwort = a; });
        (void)warteBis([&] { return antwort.has_value(); });
        return antwort;
    }
    // A missing answer and an answer that is no value both become the same placeholder, which
    // equals no status. A test can thus compare the result directly, and a failure shows that
    // nothing usable came back.
    QString oeffne(const QVariantMap& args) {
        const auto a = rufe(QStringLiteral("oeffnen"), args);
        return a && a->istWert() ? a->wert.toString() : QStringLiteral("<keine Antwort>");
    }
    // Duplicates are kept, so a test can wait for the second message of a kind with count().
    QStringList meldungsArten() const {
        QStringList a;
        for (const Meldung& m : meldungen_) a << m.methode;
        return a;
    }
    // The host's own trace lines of starting an output and of its picture reporting in
    // (the picture's own lines are passed on as "spur" too).
    int startSpuren() const {
        // An output that was started and whose picture reported in adds 2: one line beginning with
        // "Engine gestartet" and one that is exactly "Fenster meldet sich". Two such outputs give
        // 4.
        int n = 0;
        for (const Meldung& m : meldungen_) {
            const QString t = m.args.value("text").toString();
            if (m.methode == "spur" && (t.startsWith("Engine gestartet") || t == "Fenster meldet sich")) ++n;
        }
        return n;
    }

    // Declared first and so destroyed last: the manager and the handler work through it.
    KanalLeitung leitung_;
    // Optional because the fixture object is constructed before SetUp runs, and a widget must not
    // be made before the QApplication exists.
    std::optional<QMainWindow> haupt_;
    std::optional<AusgabeVerwaltung> verwaltung_;
    QList<Meldung> meldungen_;
};

// A title in the lowest fifth of the picture (the region from y 864 down).
QString zustand(bool spiegeln, bool an = true, bool testbild = false) {
    // The booleans are inserted as the JSON words true and false. The region ends at 864 + 216 =
    // 1080, the lower edge of the picture. With a cross-fade of 0 ms a grab needs no waiting for a
    // transition.
    return QStringLiteral(
               R"({"konfig":{"id":"a","spiegelnWaagerecht":%1,"ueberblendenMs":0,"ganzesBild":false,)"
               R"("bereichX":0,"bereichY":864,"bereichBreite":1920,"bereichHoehe":216},"bildBreite":1920,"bildHoehe":1080,)"
               R"("titel":{"id":"t1","stimmen":[{"rolle":"","zeilen":["IIIIIIIIIIII"],"zeilen2":[]}]},"an":%2,"testbild":%3})")
        .arg(spiegeln ? "true" : "false", an ? "true" : "false", testbild ? "true" : "false");
}

// The bounds of the bright pixels of a picture.
QRect hellerBereich(const QImage& bild) {
    // Starts as a null rectangle; uniting it with the first bright pixel gives just that pixel. A
    // picture without bright pixels therefore returns an empty rectangle of width 0, which the
    // tests use as the sign for black.
    QRect r;
    // Looking at every second row and column makes the bounds accurate to about one pixel, which
    // is why comparisons of two positions need a small tolerance. Dim pixels, such as the soft
    // edges of letters, stay out because of the threshold.
    for (int y = 0; y < bild.height(); y += 2)
        for (int x = 0; x < bild.width(); x += 2)
            if (qGray(bild.pixel(x, y)) > 128) r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

TEST_F(AusgabeTest, BildschirmeMitKennungGroesseUndHauptfenster) {
    const auto a = rufe(QStringLiteral("bildschirme"));
    ASSERT_TRUE(a && a->istWert());
    const QVariantList liste = a->wert.toList();
    ASSERT_EQ(liste.size(), 2);
    QVariantMap regie, beamer;
    // Sorted by name, so the checks on the two maps don't depend on the order of the list. The
    // order itself is checked with "haupt".
    for (const QVariant& e : liste) (e.toMap().value("name") == "Regie" ? regie : beamer) = e.toMap();
    EXPECT_EQ(regie.value("id").toString(), "Regie");
    EXPECT_EQ(beamer.value("id").toString(), "Beamer");
    // The first screen of the list is the primary one.
    EXPECT_TRUE(liste[0].toMap().value("haupt").toBool());
    EXPECT_FALSE(liste[1].toMap().value("haupt").toBool());
    EXPECT_EQ(beamer.value("pixelBreite").toLongLong(), 1920);
    EXPECT_EQ(beamer.value("pixelHoehe").toLongLong(), 1080);
    EXPECT_TRUE(regie.value("mitKulisso").toBool());
    EXPECT_FALSE(beamer.value("mitKulisso").toBool());
    const auto schriften = rufe(QStringLiteral("schriftarten"));
    ASSERT_TRUE(schriften && schriften->istWert());
    EXPECT_FALSE(schriften->wert.toList().isEmpty());
}

// Each case uses an output id of its own, and the outputs of earlier cases stay open while later
// ones are opened.
TEST_F(AusgabeTest, StatusJeBildschirmUndModus) {
    struct Fall {
        const char* name;
        QVariantMap args;
        QString status;
        bool fensterSichtbar;
    };
    // A missing or unknown screen leaves the output waiting without a visible window. The main
    // window's own screen still gives a visible window, but under the status "ausweich". The mode
    // "fenster" needs no screen at all.
    const QList<Fall> faelle = {
        {"ohne Bildschirm", {{"ausgang", "a"}}, "wartet", false},
        {"unbekannter Bildschirm", {{"ausgang", "b"}, {"bildschirm", "Nirgends"}}, "wartet", false},
        {"Bildschirm des Hauptfensters", {{"ausgang", "c"}, {"bildschirm", "Regie"}}, "ausweich", true},
        {"Fenster", {{"ausgang", "d"}, {"modus", "fenster"}}, "fenster", true},
        {"zweiter Bildschirm", {{"ausgang", "e"}, {"bildschirm", "Beamer"}, {"titel", "Ausgang 2"}}, "sichtbar", true},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(oeffne(f.args), f.status) << f.name;
        // The manager keeps an entry for a waiting output too, so the pointer must be there even
        // when no window is.
        Ausgang* a = verwaltung_->ausgang(f.args.value("ausgang").toString());
        ASSERT_NE(a, nullptr) << f.name;
        // A waiting output may have no window, so the pointer is tested before the visibility is
        // asked.
        EXPECT_EQ(a->fenster() != nullptr && a->fenster()->isVisible(), f.fensterSichtbar) << f.name;
        // An output that never had a window starts nothing.
        EXPECT_EQ(a->gestartetVersucht, f.fensterSichtbar) << f.name;
    }
    // No title was passed for this output, so the window bears the program's name alone. With one,
    // the title follows after a dot.
    EXPECT_EQ(verwaltung_->ausgang("d")->fenster()->windowTitle(), "Kulisso");
    // The borderless window on the second screen is titled as its output too: a window
    // list tells it from the main window.
    EXPECT_TRUE(verwaltung_->ausgang("e")->fenster()->randlos());
    EXPECT_EQ(verwaltung_->ausgang("e")->fenster()->windowTitle(), "Kulisso · Ausgang 2");
    EXPECT_FALSE(verwaltung_->ausgang("d")->fenster()->randlos());

    // Leaving out the id is an error of the caller and is answered as one. An id that no output
    // has is not: "istBereit" says false, and the calls in the loop below return an invalid value.
    const auto ohneId = rufe(QStringLiteral("oeffnen"), QVariantMap{{"modus", "fenster"}});
    ASSERT_TRUE(ohneId && ohneId->istFehler());
    EXPECT_EQ(ohneId->code, "argument");
    EXPECT_EQ(ohneId->nachricht, "ausgang fehlt");
    const auto nie = rufe(QStringLiteral("istBereit"), QVariantMap{{"ausgang", "nie"}});
    ASSERT_TRUE(nie && nie->istWert());
    EXPECT_EQ(nie->wert, QVariant(false));
    for (const char* m : {"schliessen", "entfernen", "senden"}) {
        const auto r = rufe(QString::fromLatin1(m), QVariantMap{{"ausgang", "nie"}, {"daten", "{}"}});
        ASSERT_TRUE(r && r->istWert()) << m;
        EXPECT_FALSE(r->wert.isValid()) << m;
    }
    // A method the channel doesn't know has its own kind of answer, distinct from an error and
    // from an empty value.
    EXPECT_TRUE(rufe(QStringLiteral("drehen"))->istNichtImplementiert());
}

TEST_F(AusgabeTest, VollbildAufDemZweitenBildschirmZeigtDenTitel) {
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"bildschirm", "Beamer"}, {"titel", "Oper"}}), "sichtbar");
    Ausgang* a = verwaltung_->ausgang("a");
    // The window is there as soon as "oeffnen" has answered; its picture reports ready later. The
    // test sends no state before that.
    ASSERT_TRUE(warteBis([&] { return a->bereit; }));
    AusgabeFenster* w = a->fenster();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->screen()->name(), "Beamer");
    EXPECT_EQ(w->geometry(), QRect(1280, 0, 1920, 1080));
    // The flags keep the title picture free of a frame and above other windows, and keep it from
    // taking the keyboard focus away from the main window.
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->cursor().shape(), Qt::BlankCursor);

    // The unmirrored case must come first: its bounds are what the mirrored picture is measured
    // against.
    const QList<std::pair<bool, bool>> faelle = {{false, false}, {true, false}};
    QRect ungespiegelt;
    for (const auto& [spiegeln, _] : faelle) {
        ASSERT_TRUE(rufe("senden", QVariantMap{{"ausgang", "a"}, {"daten", zustand(spiegeln)}}));
        auto* bild = w->findChild<AusgabeFensterApp*>();
        ASSERT_NE(bild, nullptr);
        ASSERT_TRUE(warteBis([&] { return !bild->zeilen().isEmpty(); }));
        const QImage aufnahme = w->grab().toImage();
        // This size makes a pixel of the grab the same as a coordinate of the state, so the bounds
        // can be compared with 864 and 1920 directly.
        ASSERT_EQ(aufnahme.size(), QSize(1920, 1080));
        const QRect hell = hellerBereich(aufnahme);
        ASSERT_FALSE(hell.isEmpty()) << "spiegeln " << spiegeln;
        // Title pixels only in the lower part; black everywhere above.
        EXPECT_GE(hell.top(), 864);
        // If the unmirrored title ends at x 1200, for example, the mirrored one must begin near
        // 1920 - 1200 = 720. The tolerance of 6 takes in the sampling in steps of 2 and small
        // differences in drawing.
        if (!spiegeln) {
            ungespiegelt = hell;
        } else {
            // Mirrored about the picture's vertical centre line.
            EXPECT_NEAR(hell.left(), 1920 - ungespiegelt.right(), 6);
            // Mirroring is horizontal, so the height of the title in the picture must not change.
            EXPECT_NEAR(hell.top(), ungespiegelt.top(), 2);
        }
    }
    // The outputs off: a black picture.
    ASSERT_TRUE(rufe("senden", QVariantMap{{"ausgang", "a"}, {"daten", zustand(false, false)}}));
    // The picture itself is grabbed again until it is black, because that is what the audience
    // sees; no field of the state would prove it.
    ASSERT_TRUE(warteBis([&] { return hellerBereich(w->grab().toImage()).isEmpty(); }));
    // The test card even while off: grid lines at every 100 pixels, black between them.
    ASSERT_TRUE(rufe("senden", QVariantMap{{"ausgang", "a"}, {"daten", zustand(false, false, true)}}));
    auto* bild = w->findChild<AusgabeFensterApp*>();
    // The state can still be null, so it is tested before its field. Waiting for the field makes
    // sure that the grab below shows the card and not the black picture from before.
    ASSERT_TRUE(warteBis([&] { return bild->zustand() && bild->zustand()->testbild; }));
    const QImage karte = w->grab().toImage();
    // Row 50 lies halfway between two horizontal grid lines, so a bright pixel there belongs to a
    // vertical line.
    for (int x : {100, 200, 300, 700, 1100, 1900}) EXPECT_GT(qGray(karte.pixel(x, 50)), 0x20) << x;
    for (int x : {150, 250, 1150}) EXPECT_EQ(qGray(karte.pixel(x, 50)), 0) << x;
    // The line at 500 is drawn brighter than the one at 100, so the lines can be told apart when
    // counting across the picture.
    EXPECT_GT(qGray(karte.pixel(500, 50)), qGray(karte.pixel(100, 50)));
}

TEST_F(AusgabeTest, ZustandVorBereitUndModuswechselBehaeltDasBild) {
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"modus", "fenster"}, {"titel", "Oper"}}), "fenster");
    Ausgang* a = verwaltung_->ausgang("a");
    ASSERT_TRUE(warteBis([&] { return a->bereit; }));
    EXPECT_EQ(a->fenster()->windowTitle(), "Kulisso · Oper");
    ASSERT_TRUE(rufe("senden", QVariantMap{{"ausgang", "a"}, {"daten", zustand(false)}}));
    auto* bild = a->fenster()->findChild<AusgabeFensterApp*>();
    ASSERT_TRUE(warteBis([&] { return !bild->zeilen().isEmpty(); }));

    // Full screen on the second screen: the same picture moves into a frameless window.
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"bildschirm", "Beamer"}}), "sichtbar");
    EXPECT_TRUE(a->fenster()->randlos());
    // The same pointer shows that the picture was moved and not made anew, so it needs no new
    // state to show its lines. The window around it may be another one, which is why the test asks
    // for a->fenster() again after each change.
    EXPECT_EQ(a->fenster()->findChild<AusgabeFensterApp*>(), bild);
    EXPECT_EQ(bild->zeilen(), QStringList{"IIIIIIIIIIII"});

    // The user closes an ordinary window: hidden, reported once, shown again by "oeffnen".
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"modus", "fenster"}}), "fenster");
    a->fenster()->close();
    // Closing hides the window but keeps the object, so asking it here is valid and the next
    // "oeffnen" can show it again.
    EXPECT_FALSE(a->fenster()->isVisible());
    ASSERT_TRUE(warteBis([&] { return meldungsArten().contains("ausgangStatus"); }));
    EXPECT_EQ(meldungen_.last().args.value("status").toString(), "geschlossen");
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"modus", "fenster"}}), "fenster");
    EXPECT_TRUE(a->fenster()->isVisible());
    // Four calls of "oeffnen", a change of mode in both directions and a close lie behind this
    // count of one start and one report.
    EXPECT_EQ(startSpuren(), 2);  // started once, ready once
}

TEST_F(AusgabeTest, HauptfensterSchliesstAlleAusgaenge) {
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"bildschirm", "Beamer"}}), "sichtbar");
    ASSERT_EQ(oeffne({{"ausgang", "b"}, {"modus", "fenster"}}), "fenster");
    // Both hosts' lines and both pictures' "reported in" have arrived.
    auto gemeldet = [&] {
        // Each comparison adds 1 or 0.
        int n = 0;
        for (const Meldung& m : meldungen_) n += m.args.value("text").toString() == "bei Kulisso gemeldet";
        return n;
    };
    // Late start lines would otherwise arrive after the list is cleared and break the check at the
    // end that nothing was sent.
    ASSERT_TRUE(warteBis([&] { return startSpuren() == 4 && gemeldet() == 2; }));
    meldungen_.clear();
    // The outputs are checked directly afterwards without waiting: they must be closed by the time
    // close() returns. Unlike a window the user closes, these note the status "geschlossen"
    // without reporting it.
    haupt_->close();
    for (const char* id : {"a", "b"}) {
        EXPECT_FALSE(verwaltung_->ausgang(id)->fenster()->isVisible()) << id;
        EXPECT_FALSE(verwaltung_->ausgang(id)->sollOffen) << id;
        EXPECT_EQ(verwaltung_->ausgang(id)->letzterStatus.value_or(""), "geschlossen") << id;
    }
    QTest::qWait(50);  // let any wrongly queued message arrive
    EXPECT_TRUE(meldungen_.isEmpty()) << meldungsArten().join(",").toStdString();
}

TEST_F(AusgabeTest, FehlendesBildMeldetSichAlsFehler) {
    // Set before the output is opened, so that the deadline for the picture's report runs out
    // soon.
    verwaltung_->bereitFristMs = 200;
    // This entry stands in for the one that puts the picture into the window, and its false yields
    // the first error. As no picture exists to report ready, the deadline then yields the second.
    // Opening the window still succeeds, hence the ordinary status below.
    verwaltung_->setzeEinstieg([](Bote&, QWidget&) { return false; });
    ASSERT_EQ(oeffne({{"ausgang", "a"}, {"modus", "fenster"}}), "fenster");
    ASSERT_TRUE(warteBis([&] { return meldungsArten().count("fehler") >= 2; }));
    QStringList fehler;
    for (const Meldung& m : meldungen_)
        if (m.methode == "fehler") fehler << m.args.value("text").toString();
    // Comparing the whole list checks the order as well, and that no further error had arrived by
    // then.
    EXPECT_EQ(fehler, (QStringList{"engine-startet-nicht", "bild-meldet-sich-nicht"}));
    // The picture itself stays black: no error text on the audience's screen.
    EXPECT_TRUE(hellerBereich(verwaltung_->ausgang("a")->fenster()->grab().toImage()).isEmpty());
}

TEST(SpurDatei, HaengtNurAnEigeneRegulaereDateienAn) {
    QTemporaryDir ordner;
    // The function takes a C string, so the encoded path is kept in a variable that lives as long
    // as its pointer is used.
    const QByteArray fehlt = QFile::encodeName(ordner.filePath("fehlt.log"));
    // Appending to a missing file must fail and must not create it, as the next check confirms.
    EXPECT_FALSE(spurAnhaengen("x", fehlt.constData()));
    EXPECT_FALSE(QFile::exists(ordner.filePath("fehlt.log")));

    const QString da = ordner.filePath("da.log");
    QFile f(da);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alt\n");
    f.close();
    EXPECT_TRUE(spurAnhaengen("Fenster meldet sich", QFile::encodeName(da).constData()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    ASSERT_GE(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0], "alt");
    // The line begins with a time that changes from run to run, so its end is compared, from the
    // UTC offset on.
    EXPECT_TRUE(zeilen[1].endsWith(" +0000 Fenster meldet sich")) << zeilen[1].constData();
    f.close();

    // A link planted under the name is never followed.
    const QString link = ordner.filePath("link.log");
    // The link points to the regular file that was accepted just now, so a refusal can only come
    // from the link. The unchanged size shows that nothing went through to the target.
    ASSERT_EQ(::symlink(QFile::encodeName(da).constData(), QFile::encodeName(link).constData()), 0);
    const qint64 vorher = QFileInfo(da).size();
    EXPECT_FALSE(spurAnhaengen("fremd", QFile::encodeName(link).constData()));
    EXPECT_EQ(QFileInfo(da).size(), vorher);
    // Nor is a FIFO written (or waited on).
    const QByteArray fifo = QFile::encodeName(ordner.filePath("fifo.log"));
    // An ordinary open for writing would block here, as nobody reads from the FIFO. The test would
    // then hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_FALSE(spurAnhaengen("fremd", fifo.constData()));
}

namespace {

// The lines used with this are runs of one letter, so a longer line must also give a wider bright
// area.
UebertitelTitel probe(const char* id, const char* zeile) {
    return UebertitelTitel(QString::fromLatin1(id), QStringLiteral("Nr. 1"), QString(), 1, QString(),
                           {UebertitelStimme(QString(), std::nullopt, {QString::fromUtf8(zeile)})});
}

}  // namespace

// The whole chain: the application's output service, the host's manager, a real window
// on the second screen, and GO changing the picture.
TEST(AusgabeKette, GoBringtDenNaechstenTitelAufDenZweitenBildschirm) {
    ausgabeApp();
    // Without the fixture the order of the locals does the cleaning up: the service goes first,
    // then the manager, the channel and last the main window.
    QMainWindow haupt;
    haupt.resize(800, 600);
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    KanalLeitung leitung;
    AusgabeVerwaltung verwaltung;
    verwaltung.einrichten(leitung.hostSeite, &haupt);
    AusgabeDienst dienst(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
    dienst.laden();
    ASSERT_TRUE(warteBis([&] { return dienst.bildschirme().size() == 2; }));
    // The titles come from a function and not from a stored list, so the service can ask for them
    // when it needs them.
    dienst.titelQuelleSetzen([] { return QList<UebertitelTitel>{probe("t1", "IIIIIIII"), probe("t2", "II")}; });
    // The service has an output after loading without one having been added, so first() is valid.
    const QString id = dienst.ausgaenge().first().id;
    const AusgabeBildschirm* beamer = nullptr;
    for (const AusgabeBildschirm& s : dienst.bildschirme())
        if (s.id == "Beamer") beamer = &s;
    ASSERT_NE(beamer, nullptr);
    const AusgabeBildschirm gewaehlt = *beamer;
    // The callback edits the configuration in place. Choosing the screen must come before opening,
    // or the output would have none to appear on. The fade is switched off so that each step can
    // be measured as soon as its lines are set.
    dienst.aendern(id, [&](AusgabeKonfig& k) {
        k.bildschirmId = gewaehlt.id;
        k.ueberblendenMs = 0;
    });
    dienst.oeffnen(id);
    ASSERT_TRUE(warteBis([&] { return dienst.status(id) == AusgangStatus::sichtbar; }));
    Ausgang* ausgang = verwaltung.ausgang(id);
    ASSERT_NE(ausgang, nullptr);
    ASSERT_TRUE(warteBis([&] { return ausgang->bereit; }));
    auto* bild = ausgang->fenster()->findChild<AusgabeFensterApp*>();
    ASSERT_NE(bild, nullptr);
    EXPECT_EQ(ausgang->fenster()->geometry(), QRect(1280, 0, 1920, 1080));

    struct Schritt {
        std::function<void()> tun;
        QStringList zeilen;
    };
    // The steps build on each other: the first GO shows t1, the second t2, going back shows t1
    // again, and blanking leaves no lines.
    const QList<Schritt> schritte = {
        {[&] { dienst.go(); }, {"IIIIIIII"}},
        {[&] { dienst.go(); }, {"II"}},
        {[&] { dienst.zurueck(); }, {"IIIIIIII"}},
        {[&] { dienst.leerUmschalten(); }, {}},
    };
    QList<int> breiten;
    for (const Schritt& s : schritte) {
        s.tun();
        // The lines must have reached the picture before it is grabbed, or the width of the step
        // before would be measured.
        ASSERT_TRUE(warteBis([&] { return bild->zeilen() == s.zeilen; })) << s.zeilen.join("|").toStdString();
        breiten << hellerBereich(ausgang->fenster()->grab().toImage()).width();
    }
    // Eight letters are wider than two, the same title has the same width on its return, and the
    // blanked picture has no bright pixel and so the width 0.
    EXPECT_GT(breiten[0], breiten[1]);
    EXPECT_EQ(breiten[0], breiten[2]);
    EXPECT_EQ(breiten[3], 0);
}

TEST(AusgabeKette, AenderungKurzVorDemEndeWirdGespeichert) {
    ausgabeApp();
    // No manager is attached to the host side here: loading, changing and saving must work without
    // one.
    KanalLeitung leitung;
    QString id;
    {
        AusgabeDienst dienst(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
        dienst.laden();
        id = dienst.ausgaenge().first().id;
        dienst.aendern(id, [](AusgabeKonfig& k) { k.name = QStringLiteral("Bühne links"); });
        // No 400 ms pass: the service ends with the save still pending.
    }
    // A second service has nothing but the stored settings to go by. The same id shows that the
    // output was read back and not made anew with defaults.
    AusgabeDienst wieder(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
    wieder.laden();
    ASSERT_EQ(wieder.ausgaenge().size(), 1);
    EXPECT_EQ(wieder.ausgaenge().first().id, id);
    EXPECT_EQ(wieder.ausgaenge().first().name, "Bühne links");
    // No fixture clears up after this test, so it removes its settings itself.
    QSettings().clear();
}

// A real X server with two screens: this binary runs itself again on it under xcb.
TEST(AusgabeX11, OeffnetAufDemZweitenXBildschirm) {
    // The child run has the variable set, so it can't start a further server and child of its own.
    if (qEnvironmentVariableIsSet("KULISSO_X11_KIND")) GTEST_SKIP() << "im Kindlauf";
    ausgabeApp();
    // Xvfb picks a free display number and writes it into this pipe, so the test needs no fixed
    // number that another server might already use.
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    QProcess xvfb;
    xvfb.setProgram("Xvfb");
    xvfb.setArguments({"-displayfd", QString::number(rohr[1]), "-screen", "0", "1280x800x24", "-screen", "1",
                       "1920x1080x24", "-nolisten", "tcp"});
    // Runs in the child before Xvfb is executed and clears the close-on-exec flag, so that the
    // write end stays open under the number given in the arguments.
    xvfb.setChildProcessModifier([fd = rohr[1]] { ::fcntl(fd, F_SETFD, 0); });
    xvfb.start();
    ::close(rohr[1]);
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    // The parent has already closed its own write end. If Xvfb dies early, the read then meets the
    // end of the pipe instead of waiting for ever, and the number stays empty. Otherwise the
    // digits up to the line break are collected: "99\n" becomes the display ":99".
    QByteArray nummer;
    char c = 0;
    while (::read(rohr[0], &c, 1) == 1 && c != '\n') nummer += c;
    ::close(rohr[0]);
    ASSERT_FALSE(nummer.isEmpty());
    QProcess kind;
    // The copied environment carries the offscreen setting this process made for itself, so the
    // platform must be overwritten. The marker variable keeps the child from setting it back
    // before main().
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KULISSO_X11_KIND", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", ":" + QString::fromLatin1(nummer));
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=AusgabeX11Kind.*"});
    ASSERT_TRUE(kind.waitForFinished(60000));
    const QByteArray ausgabe = kind.readAllStandardOutput() + kind.readAllStandardError();
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.constData();
    // The exit code would be 0 as well if the filter matched no test or the test was skipped. This
    // line appears only if one test really ran and passed.
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.constData();
    xvfb.terminate();
    xvfb.waitForFinished(10000);
}

TEST(AusgabeX11Kind, ZweiterBildschirmHeisstDisplay2) {
    if (!qEnvironmentVariableIsSet("KULISSO_X11_KIND")) GTEST_SKIP() << "nur unter Xvfb";
    ausgabeApp();
    QMainWindow haupt;
    haupt.resize(800, 600);
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    KanalLeitung leitung;
    AusgabeVerwaltung verwaltung;
    verwaltung.einrichten(leitung.hostSeite, &haupt);
    const QVariantList liste = verwaltung.bildschirmListe();
    ASSERT_EQ(liste.size(), 2);
    // Under xcb the screens are numbered from 1, while the offscreen platform's screens above go
    // by their names.
    EXPECT_EQ(liste[0].toMap().value("id").toString(), "display-1");
    EXPECT_EQ(liste[1].toMap().value("id").toString(), "display-2");
    EXPECT_EQ(liste[1].toMap().value("pixelBreite").toLongLong(), 1920);
    std::optional<KanalAntwort> antwort;
    QObject kontext;
    leitung.appSeite.rufe("kulisso/ausgabe", "oeffnen", QVariantMap{{"ausgang", "x"}, {"bildschirm", "display-2"}},
                          &kontext, [&](const KanalAntwort& a) { antwort = a; });
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    EXPECT_EQ(antwort->wert.toString(), "sichtbar");
    AusgabeFenster* w = verwaltung.ausgang("x")->fenster();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
    EXPECT_EQ(w->screen(), QGuiApplication::screens().at(1));
    // Nothing here starts a window manager, and the size set by the server reaches the window as
    // an event, so the full size is waited for and not expected at once.
    EXPECT_TRUE(warteBis([&] { return w->size() == QSize(1920, 1080); })) << w->width() << "x" << w->height();
}
