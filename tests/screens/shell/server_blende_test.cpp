// The tab fade on a real X server (Xvfb): the frames between the ends composed by the
// server show the page faded and shifted as the frames mixed in the program do, and the
// fade ends on the page itself, in the window and in its own image.

#include "screens/shell/main_shell.h"
#include "utils/host/abschluss.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace kulisso;

namespace {

pid_t xvfb = -1;

// Xvfb on a display it picks itself; its number, empty when it did not start.
std::string xvfbStarten() {
    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0) return {};
    xvfb = fork();
    if (xvfb == 0) {
        // It goes with this process, however that ends, and holds none of its output
        // open (the test runner waits for that to close).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int leer = open("/dev/null", O_RDWR);
        dup2(leer, 0);
        dup2(leer, 1);
        dup2(leer, 2);
        dup2(rohr[1], 3);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(rohr[1]);
    std::string nummer;
    pollfd p{rohr[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) == 1 && read(rohr[0], &c, 1) == 1 && c != '\n') nummer += c;
    close(rohr[0]);
    return nummer;
}

// A page of stripes, text and a frame: pixels that differ from the background nearly
// everywhere, and runs of background between them.
class Streifen : public QWidget {
public:
    explicit Streifen(QColor farbe) : farbe_(farbe) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int x = 0; x < width(); x += 40) p.fillRect(x, 0, 20, height() / 2, farbe_.lighter(100 + x % 120));
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(10, height() / 2, -10, -10), Qt::TextWordWrap,
                   QStringLiteral("Szene 4, Cue 12: Licht aus, Vorhang zu. Scene 4, cue 12: lights out, curtain."));
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }

private:
    QColor farbe_;
};

class ServerBlendeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fenster_ = std::make_unique<QWidget>();
        auto* zeilen = new QVBoxLayout(fenster_.get());
        zeilen->setContentsMargins(30, 20, 10, 10);
        bereich_ = new SeitenBereich;
        zeilen->addWidget(bereich_);
        bereich_->stapel()->addWidget(new Streifen(QColor(0x2a6fdb)));
        bereich_->stapel()->addWidget(new Streifen(QColor(0xdb6f2a)));
        bereich_->zeigen(0);
        fenster_->resize(520, 380);
        fenster_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        QTest::qWait(50);
    }

    // The window's pixels of the page area as the server holds them.
    QImage imFenster() const {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        const QPoint o = bereich_->mapTo(fenster_.get(), QPoint(0, 0));
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(fenster_->windowHandle()->winId()), int16_t(o.x()),
                          int16_t(o.y()), uint16_t(bereich_->width()), uint16_t(bereich_->height()), ~0u),
            nullptr);
        if (!r) return {};
        const QImage bild(xcb_get_image_data(r), bereich_->width(), bereich_->height(), bereich_->width() * 4,
                          QImage::Format_RGB32);
        QImage kopie = bild.copy();
        std::free(r);
        return kopie;
    }

    // The page area's pixels in the window's own image.
    QImage imEigenenBild() const {
        auto* geraet = static_cast<QImage*>(fenster_->backingStore()->paintDevice());
        return geraet->copy(QRect(bereich_->mapTo(fenster_.get(), QPoint(0, 0)), bereich_->size()));
    }

    // What the frame at `t` shows: the page at opacity 1 − t over the background,
    // shifted by t × 2 % of the width.
    QImage erwartet(const QImage& seite, qreal t, int richtung) const {
        QImage bild(bereich_->size(), QImage::Format_RGB32);
        bild.fill(bereich_->palette().window().color());
        QPainter p(&bild);
        p.setOpacity(1 - t);
        p.drawImage(QPoint(qRound(t * 0.02 * bereich_->width()) * richtung, 0), seite);
        return bild;
    }

    // The largest difference of a colour channel between the two.
    static int abstand(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return 256;
        int groesste = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* za = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* zb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                groesste = std::max({groesste, std::abs(qRed(za[x]) - qRed(zb[x])),
                                     std::abs(qGreen(za[x]) - qGreen(zb[x])), std::abs(qBlue(za[x]) - qBlue(zb[x]))});
        }
        return groesste;
    }

    QImage seite(int i) const { return bereich_->stapel()->widget(i)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A whole switch as the shell runs it, checking the frames between the ends.
    void wechseln(int nach) {
        const QImage alt = seite(bereich_->stapel()->currentIndex());
        for (qreal t : {0.05, 0.3, 0.6, 0.95}) {
            bereich_->setBlende(t, -1);
            QTest::qWait(20);  // the first frame comes with a paint
            if (t == 0.05) continue;
            EXPECT_TRUE(bereich_->bildVomServer()) << "t " << t;
            EXPECT_LE(abstand(imFenster(), erwartet(alt, t, -1)), 3) << "out, t " << t;
        }
        bereich_->zeigen(nach);
        bereich_->seiteGewechselt();
        QTest::qWait(30);  // the new page's paint, which takes its picture
        const QImage neu = seite(nach);
        for (qreal t : {1.0, 0.7, 0.4, 0.1}) {
            bereich_->setBlende(t, 1);
            QTest::qWait(20);
            if (t == 1.0) continue;
            EXPECT_TRUE(bereich_->bildVomServer()) << "t " << t;
            EXPECT_LE(abstand(imFenster(), erwartet(neu, t, 1)), 3) << "in, t " << t;
        }
        bereich_->setBlende(0, 0);
        QTest::qWait(20);
        EXPECT_FALSE(bereich_->bildVomServer());
        // The end is the page itself, exactly, on the screen and in the window's image
        // (which a later expose shows).
        EXPECT_EQ(abstand(imFenster(), neu), 0);
        EXPECT_EQ(abstand(imEigenenBild(), neu), 0);
    }

    std::unique_ptr<QWidget> fenster_;
    SeitenBereich* bereich_ = nullptr;
};

TEST_F(ServerBlendeTest, FramesBetweenTheEndsAreComposedByTheServer) {
    wechseln(1);
    wechseln(0);
    // A page area of another size takes pictures and frames of that size.
    fenster_->resize(640, 420);
    QTest::qWait(100);
    wechseln(1);
}

TEST_F(ServerBlendeTest, AWindowMadeAnewIsDrawnIntoAsWell) {
    wechseln(1);
    // The native window goes and another comes (as when a window moves to another
    // screen of another kind): the frames go to the new one.
    fenster_->hide();
    fenster_->windowHandle()->destroy();
    fenster_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
    QTest::qWait(50);
    wechseln(0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no server.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    const std::string anzeige = xvfbStarten();
    if (anzeige.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", QByteArray(":") + anzeige.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int ergebnis = 1;
    {
        QApplication app(argc, argv);
        ergebnis = RUN_ALL_TESTS();
        kulisso::abschliessen();
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return ergebnis;
}
