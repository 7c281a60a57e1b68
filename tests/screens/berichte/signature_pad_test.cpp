// The signature pad driven by mouse drags: the picture it returns (380 × 140 PNG, white
// corners, ink along the dragged line), read back with Qt and with pngcheck and PIL;
// clicks only, Delete and Apply twice.

#include "gemeinsam/warten.h"
#include "views/dialoge/signature_pad.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// An empty wert is also a proper answer, so fertig tells "closed without a picture" from "not
// answered yet".
struct Ergebnis {
    bool fertig = false;
    std::optional<QString> wert;
};

// The callback writes into e by reference, so e has to live until the dialog has answered.
SignaturePadDialog* oeffnen(QWidget* eltern, Ergebnis& e, const std::optional<QString>& titel = {}) {
    SignaturePadDialog* d = showSignaturePad(eltern, titel, [&e](std::optional<QString> w) {
        e.fertig = true;
        e.wert = std::move(w);
    });
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    return d;
}

// Press, evenly spaced moves, release. From (20, 70) to (360, 70) ten steps of 34 pixels give x =
// 54, 88 and so on up to 360; multiplying before dividing makes the last move land exactly on bis.
// With schritte at 0 it is a plain press and release.
void ziehen(QWidget* feld, QPoint von, QPoint bis, int schritte = 10) {
    QTest::mousePress(feld, Qt::LeftButton, {}, von);
    for (int i = 1; i <= schritte; ++i) {
        const QPoint p = von + (bis - von) * i / schritte;
        // A move has no button of its own, but it carries the left one as held, which makes it a
        // drag.
        QMouseEvent bewegt(QEvent::MouseMove, p, feld->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(feld, &bewegt);
    }
    QTest::mouseRelease(feld, Qt::LeftButton, {}, bis);
}

// The assertion leaves this helper, not the test that called it.
void klick(SignaturePadDialog* d, const char* name) {
    auto* k = d->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(k) << name;
    QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
}

// The prefix is 22 characters long, so the base64 text starts at index 22. A broken picture comes
// back as a null image, which the callers' size check then catches.
QImage png(const QString& url) {
    EXPECT_TRUE(url.startsWith("data:image/png;base64,"));
    EXPECT_FALSE(url.contains('\n'));
    return QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
}

}  // namespace

TEST(SignaturePad, DragGivesAPngOfFixedSizeWithInkAlongTheLine) {
    QWidget eltern;
    eltern.resize(600, 400);
    eltern.show();
    Ergebnis e;
    SignaturePadDialog* d = oeffnen(&eltern, e, QString("Inspizienz"));
    ziehen(d->feld(), {20, 70}, {360, 70});
    klick(d, "signatur-uebernehmen");
    ASSERT_TRUE(test::warteBis([&] { return e.fertig; }));
    ASSERT_TRUE(e.wert);
    const QImage b = png(*e.wert);
    ASSERT_EQ(b.size(), QSize(380, 140));
    // The mask drops the alpha byte, so just the colour is compared with white.
    for (QPoint ecke : {QPoint(0, 0), QPoint(379, 0), QPoint(0, 139), QPoint(379, 139)}) EXPECT_EQ(b.pixel(ecke) & 0xFFFFFF, 0xFFFFFFu);
    // Samples 32 columns, x = 30 to 340, with 5 rows each around the line at y = 70. One dark
    // pixel per column would give 32, so 30 leaves room for two gaps.
    int dunkel = 0;
    for (int x = 30; x < 350; x += 10)
        for (int y = 68; y <= 72; ++y) dunkel += qGray(b.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GE(dunkel, 30);

    // The real tools agree: a valid PNG of 380 × 140.
    QTemporaryDir ordner;
    // This copy is encoded again by Qt. The tools below read roh.png instead, which holds the
    // dialog's own bytes.
    const QString pfad = ordner.filePath("u.png");
    ASSERT_TRUE(b.save(pfad));
    QFile roh(ordner.filePath("roh.png"));
    ASSERT_TRUE(roh.open(QIODevice::WriteOnly));
    roh.write(QByteArray::fromBase64(e.wert->mid(22).toLatin1()));
    // Closing flushes the bytes before another process opens the file.
    roh.close();
    QProcess check;
    check.start("pngcheck", {roh.fileName()});
    // A tool that is not installed fails the test here; it is not skipped.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    // The system's Python, where python3-pil is installed (scripts/deps --test).
    QProcess pil;
    pil.start("/usr/bin/python3", {"-c", "import sys; from PIL import Image; i = Image.open(sys.argv[1]); print(i.size[0], i.size[1])",
                          roh.fileName()});
    ASSERT_TRUE(pil.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(pil.readAllStandardOutput()).trimmed(), "380 140");
}

TEST(SignaturePad, ClicksOnlyEmptyOrDeletedGiveNothing) {
    QWidget eltern;
    eltern.show();
    {
        Ergebnis e;
        SignaturePadDialog* d = oeffnen(&eltern, e);
        QTest::mouseClick(d->feld(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseClick(d->feld(), Qt::LeftButton, {}, QPoint(80, 60));
        // Each click counts as a stroke of its own, yet strokes without a drag do not make a
        // signature, so Apply returns no picture.
        EXPECT_EQ(d->striche().size(), 2);
        klick(d, "signatur-uebernehmen");
        ASSERT_TRUE(test::warteBis([&] { return e.fertig; }));
        EXPECT_FALSE(e.wert);
    }
    {
        Ergebnis e;
        SignaturePadDialog* d = oeffnen(&eltern, e);
        ziehen(d->feld(), {20, 20}, {200, 100});
        klick(d, "signatur-loeschen");
        EXPECT_TRUE(d->striche().isEmpty());
        d->_extend({10, 10});  // a movement without a stroke adds nothing
        EXPECT_TRUE(d->striche().isEmpty());
        klick(d, "signatur-uebernehmen");
        ASSERT_TRUE(test::warteBis([&] { return e.fertig; }));
        EXPECT_FALSE(e.wert);
    }
}

TEST(SignaturePad, ApplyTwiceClosesOnceAndCancelGivesNothing) {
    QWidget eltern;
    eltern.show();
    int aufrufe = 0;
    std::optional<QString> wert;
    SignaturePadDialog* d = showSignaturePad(&eltern, std::nullopt, [&](std::optional<QString> w) {
        ++aufrufe;
        wert = w;
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    ziehen(d->feld(), {10, 10}, {300, 120});
    // Called directly, since a second click might no longer find the button. The dialog is not
    // touched again once the callback may have run.
    d->_accept();
    d->_accept();
    ASSERT_TRUE(test::warteBis([&] { return aufrufe > 0; }));
    // Gives a second callback time to arrive before the calls are counted.
    QTest::qWait(50);
    EXPECT_EQ(aufrufe, 1);
    EXPECT_TRUE(wert);

    Ergebnis e;
    SignaturePadDialog* zwei = oeffnen(&eltern, e);
    ziehen(zwei->feld(), {10, 10}, {300, 120});
    klick(zwei, "signatur-abbrechen");
    ASSERT_TRUE(test::warteBis([&] { return e.fertig; }));
    EXPECT_FALSE(e.wert);
}

TEST(SignaturePad, PictureIsTheSameOnADenseScreen) {
    // The picture is made at one pixel per unit whatever the device ratio.
    const QByteArray bytes = SignaturePadDialog::bildPng({{QPointF(0, 70), QPointF(380, 70)}});
    const QImage b = QImage::fromData(bytes, "PNG");
    EXPECT_EQ(b.size(), QSize(380, 140));
    EXPECT_EQ(b.devicePixelRatio(), 1.0);
}
