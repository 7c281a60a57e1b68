// The floating time-code card during a show: in every view and at every window size it
// lies beside what shows the running and the next cue (and GO, and the consoles' status
// when it shows), never over it; a place the operator dragged it to is kept.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_sections.h"
#include "services/timecode/timecode_service.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsTcKarteTest : public VsTest {
protected:
    void TearDown() override {
        fenster_.reset();
        tc_.reset();
        VsTest::TearDown();
    }
    // The card of the shown screen, in chase mode.
    QWidget* karteZeigen() {
        tc_ = std::make_unique<TimecodeService>(nullptr, tcOrdner_.filePath(QStringLiteral("tc.ini")));
        tc_->anmeldenBei(fenster_.get());
        tc_->setMode(TcMode::chase);
        state().notifyListeners();
        QWidget* karte = vs().findChild<QWidget*>(QStringLiteral("vs-tc-karte"));
        EXPECT_NE(karte, nullptr);
        if (karte) EXPECT_TRUE(warteBis([&] { return karte->isVisible(); }));
        return karte;
    }
    // The shown widgets of that name, in the screen's coordinates.
    QList<QRect> flaechen(const char* name) {
        QList<QRect> r;
        for (QWidget* w : vs().findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(&vs())) r << QRect(w->mapTo(&vs(), QPoint(0, 0)), w->size());
        return r;
    }
    std::unique_ptr<TimecodeService> tc_;
    QTemporaryDir tcOrdner_;
};

TEST_F(VsTcKarteTest, LiesBesideTheRunningAndNextCueAtEveryWindowSize) {
    struct Ansicht {
        const char* was;
        int seiten;  // of the script PDF; none: the call list
        bool pultStatus;  // the consoles' running and next cues shown
        QList<const char*> frei;  // what shows the running and the next cue
    };
    const Ansicht ansichten[] = {
        {"Aufrufliste", 0, false, {"vs-liste-aktuell", "vs-naechster-kopf", "vs-liste-naechster", "vs-liste-go"}},
        {"Aufrufliste mit Pult-Status", 0, true,
         {"vs-konsolen-leiste", "vs-liste-aktuell", "vs-naechster-kopf", "vs-liste-naechster", "vs-liste-go"}},
        {"Regiebuch", 2, false, {"vs-laufend", "vs-vorschau", "vs-cueliste"}},
    };
    const QSize groessen[] = {{1920, 1080}, {1440, 900}, {1280, 800}, {1024, 768}, {1024, 600}, {800, 1280}};
    for (const Ansicht& a : ansichten) {
        SCOPED_TRACE(a.was);
        state().scReceive = a.pultStatus;
        oeffnen(a.seiten);
        vs().setKonsolenStatus(a.pultStatus);
        ASSERT_EQ(vs().effektiveAnsicht(), a.seiten ? u"textbuch" : u"liste");
        QWidget* karte = karteZeigen();
        ASSERT_NE(karte, nullptr);
        for (const QSize& g : groessen) {
            SCOPED_TRACE(QStringLiteral("%1×%2").arg(g.width()).arg(g.height()).toStdString());
            fenster_->resize(g);
            const auto ueberdeckt = [&] {
                QStringList r;
                for (const char* name : a.frei)
                    for (const QRect& f : flaechen(name))
                        if (f.intersects(karte->geometry())) r << QString::fromLatin1(name);
                return r;
            };
            // The layout and the card follow the resize through the event loop.
            EXPECT_TRUE(warteBis([&] {
                return vs().size() == g && ueberdeckt().isEmpty() && !flaechen(a.frei.first()).isEmpty();
            })) << "covered: " << ueberdeckt().join(u',').toStdString();
            EXPECT_TRUE(vs().rect().contains(karte->geometry()));
        }
    }
}

// A place the operator dragged the card to stays, also over the cards; a double click
// brings it back beside them.
TEST_F(VsTcKarteTest, DraggedPlaceIsKeptAndDoubleClickReturnsBeside) {
    oeffnen();
    QWidget* karte = karteZeigen();
    ASSERT_NE(karte, nullptr);
    const QRect aktuell = flaechen("vs-liste-aktuell").value(0);
    ASSERT_FALSE(aktuell.isEmpty());
    ASSERT_FALSE(aktuell.intersects(karte->geometry()));
    const QPoint von = karte->rect().center();
    const QPoint ziel = aktuell.center() - QPoint(karte->width() / 2, karte->height() / 2);
    QTest::mousePress(karte, Qt::LeftButton, Qt::NoModifier, von);
    QMouseEvent zug(QEvent::MouseMove, QPointF(von), karte->mapToGlobal(QPointF(von)) + QPointF(ziel - karte->pos()),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(karte, &zug);
    QTest::mouseRelease(karte, Qt::LeftButton);
    EXPECT_EQ(karte->pos(), ziel);
    fenster_->resize(1300, 820);
    // The resize and any placement it asks for (a zero timer) have run.
    ASSERT_TRUE(warteBis([&] { return vs().size() == QSize(1300, 820); }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(karte->geometry().intersects(flaechen("vs-liste-aktuell").value(0)));
    QTest::mouseDClick(karte, Qt::LeftButton);
    const auto frei = [&] {
        for (const char* name : {"vs-liste-aktuell", "vs-naechster-kopf", "vs-liste-naechster", "vs-liste-go"})
            for (const QRect& f : flaechen(name))
                if (f.intersects(karte->geometry())) return false;
        return true;
    };
    EXPECT_TRUE(warteBis(frei));
}

}  // namespace
