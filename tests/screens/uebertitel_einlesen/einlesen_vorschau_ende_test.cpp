// The program ends while the preview's worker still renders pages: a child process (this
// test program) hands the worker a queue of pages, sees the first one done and returns at
// once. The application object is then destroyed and the program exits; it must end
// cleanly, with the white-backed pages it rendered and no crash in the libraries' exit.

#include "gemeinsam/libretto_pdf.h"
#include "screens/uebertitel/uebertitel_einlesen_vorschau.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace kulisso {
namespace {

const char* const kEvEndeKind = "KULISSO_EV_ENDE_KIND";

TEST(EvVorschauEnde, Kind) {
    if (qEnvironmentVariableIsEmpty(kEvEndeKind)) GTEST_SKIP() << "runs only as the end test's child";
    auto offen = _vorschauDokumentOeffnen(test::librettoPdf({test::librettoSeite, test::librettoSeite}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return offen.isFinished(); }, 60000));
    auto dok = offen.result().dokument;
    QList<QFuture<_VorschauSeite>> seiten;
    for (int i = 0; i < 16; ++i) seiten << _vorschauSeiteZeichnen(dok, 1 + i % 2, 1600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seiten.first().isFinished(); }, 60000));
    // The paper is white, not transparent, and the text is on it.
    const QImage bild = seiten.first().result().bild;
    EXPECT_EQ(bild.format(), QImage::Format_RGB32);
    EXPECT_EQ(bild.pixel(2, 2), qRgb(255, 255, 255));
    bool dunkel = false;
    for (int y = 0; y < bild.height() && !dunkel; y += 2)
        for (int x = 0; x < bild.width() && !dunkel; x += 2) dunkel = qGray(bild.pixel(x, y)) < 128;
    EXPECT_TRUE(dunkel);
    _vorschauDokumentSchliessen(dok);
    // Returns with pages still queued on the worker.
    EXPECT_FALSE(seiten.last().isFinished());
    std::puts("kind-fertig");
}

TEST(EvVorschauEnde, ProgrammEndetMitSeitenInArbeit) {
    for (int runde = 0; runde < 5; ++runde) {
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QString::fromLatin1(kEvEndeKind), QStringLiteral("1"));
        kind.setProcessEnvironment(umgebung);
        kind.setProcessChannelMode(QProcess::MergedChannels);
        kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EvVorschauEnde.Kind")});
        ASSERT_TRUE(kind.waitForFinished(300000));
        const QByteArray ausgabe = kind.readAll();
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << ausgabe.toStdString();
        EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains("kind-fertig")) << ausgabe.toStdString();
    }
}

}  // namespace
}  // namespace kulisso
