// The console bar of the performance screen: a real OSC message from liblo's oscsend
// to the receive port shows a console card with the active cue; the accent colour of a
// card by department or, without one, by its label.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_sections.h"
#include "gemeinsam/warten.h"

#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

TEST(VsKonsolenAkzent, DepartmentElseLabel) {
    struct Fall {
        const char* label;
        const char* gewerk;
        const char* farbeVon;  // department whose colour it gets; "" for blue 0xFF378ADD
    };
    const Fall faelle[] = {{"Licht (Eos)", "licht", "licht"}, {"Ableton", "", "audio"}, {"QLab", "", "audio"},
                           {"Pult", "", ""},                  {"Media Server", "", "video"},
                           {"Licht (grandMA3)", "unbekannt", "licht"}, {"Ton", "video", "video"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.label);
        const QColor erwartet = *f.farbeVon ? QColor::fromRgba(QRgb(quint32(gewerkFarbe(S(f.farbeVon)))))
                                            : QColor(0x37, 0x8A, 0xDD);
        EXPECT_EQ(konsolenAkzent(S(f.label), S(f.gewerk)), erwartet);
    }
}

class VsKonsole : public VsTest {};

TEST_F(VsKonsole, OscFromTheConsoleShowsItsCard) {
    const quint16 port = freierPort();
    oeffnen();
    state().scEnabled = true;
    state().setScReceive(true, port);
    vs().setKonsolenStatus(true);
    QCoreApplication::processEvents();
    auto* leiste = vs().findChild<VsKonsolenLeiste*>();
    ASSERT_NE(leiste, nullptr);
    ASSERT_TRUE(warteBis([&] { return leiste->isVisible(); }));
    EXPECT_EQ(leiste->karten(), 0);
    // The receiver may still be opening: send until the card is there.
    ASSERT_TRUE(warteBis([&] {
        QProcess::execute(QStringLiteral("oscsend"), {QStringLiteral("127.0.0.1"), QString::number(port),
                                                      QStringLiteral("/eos/out/active/cue/text"), QStringLiteral("s"),
                                                      QStringLiteral("1/5 Intro 100%")});
        return leiste->karten() == 1;
    }));
    auto* aktiv = leiste->findChild<QLabel*>(QStringLiteral("vs-konsole-aktiv"));
    ASSERT_NE(aktiv, nullptr);
    EXPECT_TRUE(aktiv->text().contains(QStringLiteral("Intro"))) << aktiv->text().toStdString();
    EXPECT_NE(leiste->findChild<QLabel*>(QStringLiteral("vs-konsole-frisch")), nullptr);
    auto* naechster = leiste->findChild<QLabel*>(QStringLiteral("vs-konsole-naechster"));
    ASSERT_NE(naechster, nullptr);
    EXPECT_EQ(naechster->text(), u"kein nächster Cue");
    state().setScReceive(false, std::nullopt);
}

}  // namespace
