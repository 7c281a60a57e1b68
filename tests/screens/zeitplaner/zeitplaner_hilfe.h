/*
 * Runs ffmpeg to make real media files, then stands a ZeitplanerScreen on a started state in a
 * shown window. The files sit in one shared instance; if making them fails, the reason is kept as
 * text and SetUp fails each later test with it. Tests put entries into the plan through the state,
 * click dialog buttons by object name and read back the plan or the notice. Teardown goes from
 * dialogs to window to state, because the screen works on that state.
 */
#pragma once
// What the Audio Mark tests share: media files ffmpeg makes once per binary, and a
// screen on a started state inside a window with a notice host.

#include "gemeinsam/warten.h"
#include "providers/zeitplan/app_state_media_lists.h"
#include "providers/hilfen.h"
#include "screens/zeitplaner/zeitplaner_screen.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kulisso::test {

struct AudioMarkDateien {
    QTemporaryDir ordner;
    QString wav10;    // 10 s sine, WAV
    QString mp3_2;    // 2 s sine, MP3
    QString flac15;   // 1.5 s sine, FLAC
    QString mp4_5;    // 5 s test pattern with sound
    QString kaputt;   // random bytes named .mp3
    QString fifo;     // a FIFO named .wav
    QString fehlt;    // a path with nothing at it
    QString fehler;

    // Stops at the first failure and leaves the reason in fehler; an empty fehler means every step
    // reported success.
    AudioMarkDateien() {
        wav10 = ordner.filePath("ton_10s.wav");
        mp3_2 = ordner.filePath("ton_2s.mp3");
        flac15 = ordner.filePath("ton_1_5s.flac");
        mp4_5 = ordner.filePath("bild_5s.mp4");
        kaputt = ordner.filePath("kaputt.mp3");
        fifo = ordner.filePath("rohr.wav");
        fehlt = ordner.filePath("weg.wav");
        if (!ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=10", wav10}) ||
            !ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", mp3_2}) ||
            !ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", flac15}) ||
            !ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=5", "-f", "lavfi", "-i",
                     "sine=frequency=330:duration=5", "-pix_fmt", "yuv420p", "-shortest", mp4_5}))
            return;
        QFile f(kaputt);
        if (!f.open(QIODevice::WriteOnly)) {
            fehler = "kaputt.mp3 nicht schreibbar";
            return;
        }
        QByteArray bytes(64 * 1024, '\0');
        // The fixed seed gives the same 65536 bytes on every run, so a failure with this file can
        // be repeated.
        QRandomGenerator zufall(56);
        for (auto& b : bytes) b = static_cast<char>(zufall.bounded(256));
        f.write(bytes);
        // Opening a FIFO for reading normally blocks until a writer comes, unlike a regular file
        // with the same suffix.
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) fehler = "mkfifo";
    }

    static AudioMarkDateien& alle() {
        // Built on the first call and destroyed at program exit, when QTemporaryDir removes the
        // folder. A failed build is not tried again.
        static AudioMarkDateien d;
        return d;
    }

private:
    bool ffmpeg(QStringList argumente) {
        // Prepending reverses the order: the call becomes "-loglevel error -y ...". With only
        // errors logged, stderr is short enough to serve as the failure text.
        argumente.prepend("-y");
        argumente.prepend("error");
        argumente.prepend("-loglevel");
        QProcess p;
        p.start("ffmpeg", argumente);
        // A program that cannot be started also ends here, since waitForFinished then returns
        // false.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            fehler = "ffmpeg: " + QString::fromUtf8(p.readAllStandardError());
            return false;
        }
        return true;
    }
};

inline TimelineEntry eintrag(const QString& type, const QString& pfad, int64_t ms = 0) {
    TimelineEntry e;
    e.type = type;
    e.filePath = pfad;
    // The label is the part after the last slash: "/tmp/x/ton_2s.mp3" gives "ton_2s.mp3".
    e.label = pfad.section(u'/', -1);
    e.durationMs = ms;
    return e;
}

class ZeitplanerTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(dateien().fehler.isEmpty()) << dateien().fehler.toStdString();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
        state->currentProduction()->timePlan.clear();
        wurzel = std::make_unique<QWidget>();
        wurzel->resize(1200, 800);
        new HinweisHost(wurzel.get());
        auto* spalte = new QVBoxLayout(wurzel.get());
        spalte->setContentsMargins(0, 0, 0, 0);
        screen = new ZeitplanerScreen(*state, wurzel.get());
        spalte->addWidget(screen);
        wurzel->show();
        screen->sofortAufbauen();
    }
    void TearDown() override {
        dialogeSchliessen();
        dateiDialogeZuruecksetzen();
        // No measurement or open outlives the test.
        EXPECT_TRUE(warteBis([&] { return screen->messungenLaufend() == 0 && screen->queueLength() == 0; }));
        // Deletes the screen with its window while the state it refers to still exists; deferred
        // deletions are flushed before the state goes too.
        wurzel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }

    static AudioMarkDateien& dateien() { return AudioMarkDateien::alle(); }
    QList<TimelineEntry>& plan() { return state->currentProduction()->timePlan; }
    // The pointer leads into the plan's own list, so it holds only until entries are added or
    // removed.
    const TimelineEntry* imPlan(const QString& id) {
        for (const TimelineEntry& e : plan())
            if (e.id == id) return &e;
        return nullptr;
    }
    // Returns the entry as it was passed in; look it up with imPlan to see what the plan holds.
    TimelineEntry hinzu(const TimelineEntry& e) {
        AppStateMediaListOps::addTimelineEntry(*state, e);
        return e;
    }

    // Loaded and standing: the open has completed and the length is known.
    bool steht() const { return screen->player() && !screen->pendingOpen() && screen->laengeMs() > 0; }

    // The dialog with the object name that stands open, else null.
    static QDialog* dialog(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name) return d;
        return nullptr;
    }
    // Clicks a button of an open dialog once the dialog is laid out on screen.
    static void klicke(const QString& dialogName, const QString& knopf) {
        QDialog* d = dialog(dialogName);
        ASSERT_TRUE(d) << dialogName.toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        QCoreApplication::processEvents();
        auto* w = d->findChild<QWidget*>(knopf);
        ASSERT_TRUE(w) << knopf.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    static void dialogeSchliessen() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->close();
        // processEvents does not reliably deliver deferred deletions, so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Empty when there is no host or no card.
    QString hinweis() const {
        auto* host = HinweisHost::von(screen);
        return host && host->karte() ? host->karte()->text() : QString();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    ZeitplanerScreen* screen = nullptr;
};

}  // namespace kulisso::test
