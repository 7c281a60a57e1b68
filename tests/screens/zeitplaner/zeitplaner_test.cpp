// The Audio Mark screen on libmpv (null audio output): the frame and its split, Space,
// the length queue, the run, seeking, file drops and dialogs, anchoring, the strip.

#include "zeitplaner_hilfe.h"

#include "gemeinsam/kein_tongeraet.h"
#include "gemeinsam/tinte.h"
#include "l10n/app_localizations.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/theme.h"
#include "screens/proben_medien/unter_x.h"
#include "screens/zeitplaner/zeitplaner_streifen.h"
#include "services/medien/media_player.h"
#include "views/programm/tab_tabelle.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace kulisso::test {
namespace {

using AudioMark = ZeitplanerTest;

TEST_F(AudioMark, AufteilungUndZiehen) {
    // Stacked when higher than wide; the chain height clamped to 140 .. 0.55 × height.
    EXPECT_TRUE(ZeitplanerScreen::gestapelt(800, 1000));
    EXPECT_FALSE(ZeitplanerScreen::gestapelt(1000, 800));
    EXPECT_EQ(ZeitplanerScreen::gezeigteKettenHoehe(260, 1000), 260);
    EXPECT_EQ(ZeitplanerScreen::gezeigteKettenHoehe(900, 1000), 550);
    EXPECT_EQ(ZeitplanerScreen::gezeigteKettenHoehe(260, 200), 140);

    // Side by side: the divider drags the width, stopping at 560 and 200.
    QWidget* trenner = screen->trenner();
    ASSERT_EQ(screen->kette()->width(), 280);
    auto ziehen = [&](QPoint weg) {
        const QPoint mitte = trenner->rect().center();
        QTest::mousePress(trenner, Qt::LeftButton, {}, mitte);
        QMouseEvent bewegt(QEvent::MouseMove, QPointF(mitte + weg), trenner->mapToGlobal(QPointF(mitte + weg)),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(trenner, &bewegt);
        QTest::mouseRelease(trenner, Qt::LeftButton, {}, mitte + weg);
    };
    ziehen({1000, 0});
    EXPECT_EQ(screen->chainWidth(), 560);
    EXPECT_EQ(screen->kette()->width(), 560);
    ziehen({-2000, 0});
    EXPECT_EQ(screen->chainWidth(), 200);

    // Stacked: the grip drags the height within its bounds.
    wurzel->resize(800, 1000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(screen->kette()->height() == 260);
    ziehen({0, 2000});
    EXPECT_EQ(screen->chainHeight(), 0.55 * screen->height());
    ziehen({0, -3000});
    EXPECT_EQ(screen->chainHeight(), 140);
    EXPECT_EQ(screen->kette()->height(), 140);
}

TEST_F(AudioMark, TopBarUhrUndName) {
    hinzu(eintrag("audio", dateien().wav10, 3725000));
    EXPECT_EQ(screen->uhrLabel()->text(), "00:00:00");
    EXPECT_EQ(screen->gesamtLabel()->text(), "/ 01:02:05");
    EXPECT_EQ(screen->playKnopf()->text(), "Abspielen");
    // The name shows from an inner width of 700 (the bar's margins are 16 each side).
    wurzel->resize(731, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->namensBlock()->isHidden());
    wurzel->resize(732, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->namensBlock()->isHidden());
    EXPECT_EQ(tourAnchor("transport")->element(), screen->playKnopf());
}

TEST_F(AudioMark, DreiMessungenNacheinander) {
    QList<TimelineEntry> neu = {hinzu(eintrag("audio", dateien().wav10)), hinzu(eintrag("audio", dateien().mp3_2)),
                                hinzu(eintrag("audio", dateien().flac15))};
    int hoechst = 0;
    QTimer beobachter;
    QObject::connect(&beobachter, &QTimer::timeout, [&] { hoechst = std::max(hoechst, screen->messungenLaufend()); });
    beobachter.start(1);
    for (const TimelineEntry& e : neu) screen->_detectDuration(e);
    screen->_detectDuration(neu[0]);  // already waiting or measured: not twice
    ASSERT_TRUE(warteBis([&] { return imPlan(neu[2].id)->durationMs > 0 && screen->messungenLaufend() == 0; }));
    EXPECT_EQ(hoechst, 1);
    EXPECT_EQ(imPlan(neu[0].id)->durationMs, 10000);
    EXPECT_NEAR(double(imPlan(neu[1].id)->durationMs), 2000.0, 50.0);
    EXPECT_NEAR(double(imPlan(neu[2].id)->durationMs), 1500.0, 5.0);
}

// An entry added or measured makes its own card again, and those whose start moved; the
// other cards stay the same widgets, and every card, the strip and the total show what a
// fresh screen shows, also after the length is taken back and brought again.
TEST_F(AudioMark, KartenFolgenNurIhremEintrag) {
    const auto karten = [](QWidget* kette) {
        QList<QWidget*> l;
        for (QWidget* k : kette->findChildren<QWidget*>())
            if (k->objectName().startsWith(u"karte_") && k->parentWidget()->layout()->indexOf(k) >= 0) l.append(k);
        std::sort(l.begin(), l.end(), [](QWidget* a, QWidget* b) {
            return a->parentWidget()->layout()->indexOf(a) < b->parentWidget()->layout()->indexOf(b);
        });
        return l;
    };
    const auto texte = [&](QWidget* kette) {
        QStringList t;
        for (QWidget* k : karten(kette))
            for (const char* name : {"kartenTitel", "kartenStart", "kartenLaenge"})
                t << k->findChild<QLabel*>(QString::fromLatin1(name))->text();
        return t;
    };
    const auto wieFrisch = [&] {
        ZeitplanerScreen frisch(*state);
        frisch.sofortAufbauen();
        EXPECT_EQ(texte(screen->kette()), texte(frisch.kette()));
        EXPECT_EQ(screen->gesamtLabel()->text(), frisch.gesamtLabel()->text());
        EXPECT_EQ(screen->streifen()->gesamtMs(), frisch.streifen()->gesamtMs());
    };
    const auto a = hinzu(eintrag("pause", QString(), 5000));
    const auto b = hinzu(eintrag("audio", dateien().mp3_2));
    screen->_detectDuration(b);
    ASSERT_TRUE(warteBis([&] { return imPlan(b.id)->durationMs > 0 && screen->messungenLaufend() == 0; }));
    const auto c = hinzu(eintrag("pause", QString(), 3000));
    wieFrisch();
    const QList<QWidget*> vorher = karten(screen->kette());
    ASSERT_EQ(vorher.size(), 3);

    const auto d = hinzu(eintrag("audio", dateien().flac15));
    const QList<QWidget*> nachHinzu = karten(screen->kette());
    ASSERT_EQ(nachHinzu.size(), 4);
    EXPECT_EQ(nachHinzu.mid(0, 3), vorher);
    EXPECT_EQ(nachHinzu[3]->objectName(), "karte_" + d.id);
    wieFrisch();
    state->_undoAusgangsstand();
    screen->_detectDuration(d);

    ASSERT_TRUE(warteBis([&] { return imPlan(d.id)->durationMs > 0 && screen->messungenLaufend() == 0; }));
    const int64_t laenge = imPlan(d.id)->durationMs;
    const QList<QWidget*> gemessen = karten(screen->kette());
    EXPECT_EQ(gemessen.mid(0, 3), vorher);
    EXPECT_NE(gemessen[3], nachHinzu[3]);
    wieFrisch();
    // Taken back and brought again: only the measured entry's card follows.
    state->undo();
    EXPECT_EQ(imPlan(d.id)->durationMs, 0);
    EXPECT_EQ(karten(screen->kette()).mid(0, 3), vorher);
    wieFrisch();
    state->redo();
    EXPECT_EQ(imPlan(d.id)->durationMs, laenge);
    const QList<QWidget*> wieder = karten(screen->kette());
    EXPECT_EQ(wieder.mid(0, 3), vorher);
    wieFrisch();

    // A longer pause moves the starts of the cards after it.
    AppStateMediaListOps::updateTimelineEntry(*state, a.id, {.durationMs = 6000});
    const QList<QWidget*> laenger = karten(screen->kette());
    for (int i = 0; i < 4; ++i) EXPECT_NE(laenger[i], wieder[i]) << i;
    wieFrisch();
    // Taken out, and moved to the front: the cards follow the chain's order.
    AppStateMediaListOps::removeTimelineEntry(*state, c.id);
    EXPECT_EQ(karten(screen->kette()).size(), 3);
    wieFrisch();
    AppStateMediaListOps::reorderTimeline(*state, 2, 0);
    ASSERT_EQ(karten(screen->kette()).size(), 3);
    EXPECT_EQ(karten(screen->kette())[0]->objectName(), "karte_" + d.id);
    EXPECT_EQ(karten(screen->kette())[2]->objectName(), "karte_" + b.id);
    wieFrisch();
}

TEST_F(AudioMark, KaputteDateiUndFifoHaltenNichtsAuf) {
    const auto kaputt = hinzu(eintrag("audio", dateien().kaputt));
    const auto rohr = hinzu(eintrag("audio", dateien().fifo));
    const auto weg = hinzu(eintrag("audio", dateien().fehlt));
    const auto gut = hinzu(eintrag("audio", dateien().mp3_2));
    // A FIFO is no file: its card asks for a relink and it is never opened.
    EXPECT_FALSE(screen->_fileOk(rohr));
    EXPECT_FALSE(screen->_fileOk(weg));
    for (const auto& e : {kaputt, rohr, weg, gut}) screen->_detectDuration(e);
    ASSERT_TRUE(warteBis([&] { return imPlan(gut.id)->durationMs > 0 && screen->messungenLaufend() == 0; }));
    EXPECT_EQ(imPlan(kaputt.id)->durationMs, 0);
    EXPECT_EQ(imPlan(rohr.id)->durationMs, 0);
    screen->_initPlayer(dateien().fifo, true);
    EXPECT_FALSE(screen->player());
    EXPECT_FALSE(screen->playerBarShown());
}

TEST_F(AudioMark, WarteschlangeRuhtWaehrendDerVorstellung) {
    const auto a = hinzu(eintrag("audio", dateien().mp3_2));
    const auto b = hinzu(eintrag("audio", dateien().flac15));
    state->currentTab = tabs::vorstellung;
    screen->_detectDuration(a);
    QTest::qWait(200);
    EXPECT_EQ(screen->queueLength(), 1);
    EXPECT_EQ(screen->messungenLaufend(), 0);
    // Only a new entry starts a pass again, which measures the waiting one first.
    state->currentTab = tabs::zeitplaner;
    screen->_detectDuration(b);
    ASSERT_TRUE(warteBis([&] { return imPlan(b.id)->durationMs > 0 && screen->messungenLaufend() == 0; }));
    EXPECT_GT(imPlan(a.id)->durationMs, 0);
}

TEST_F(AudioMark, LaufSpieltDieKetteDurch) {
    // The video's picture needs OpenGL: under Xvfb.
    if (!imKind()) return imKindAusfuehren();
    // An unmeasured MP3, a pause, a missing file (passed over) and a video.
    const auto ton = hinzu(eintrag("audio", dateien().mp3_2));
    TimelineEntry pause = eintrag("pause", {}, 300);
    hinzu(pause);
    hinzu(eintrag("audio", dateien().fehlt, 1000));
    const auto bild = hinzu(eintrag("video", dateien().mp4_5, 5000));
    screen->_startTimeline();
    EXPECT_TRUE(screen->runActive());
    EXPECT_EQ(screen->playKnopf()->text(), "Stop");
    ASSERT_TRUE(warteBis([&] { return screen->runIndex() == 3; }));
    // The MP3's length was stored once it had played to its end.
    EXPECT_NEAR(double(imPlan(ton.id)->durationMs), 2000.0, 50.0);
    EXPECT_EQ(*screen->currentEntryId(), bild.id);
    ASSERT_TRUE(warteBis([&] { return screen->runClock() > imPlan(ton.id)->durationMs + 300 + 1000; }));
    ASSERT_TRUE(warteBis([&] { return !screen->runActive(); }));
    EXPECT_FALSE(screen->player());
    EXPECT_FALSE(screen->playerBar()->isVisible());
    EXPECT_EQ(screen->runIndex(), -1);
    EXPECT_EQ(screen->runClock(), 0);
    EXPECT_FALSE(screen->currentEntryId());
    EXPECT_EQ(screen->uhrLabel()->text(), "00:00:00");
}

TEST_F(AudioMark, SpulenOeffnetMerktUndSpringt) {
    const auto a = hinzu(eintrag("audio", dateien().wav10, 10000));
    hinzu(eintrag("pause", {}, 2000));
    const auto b = hinzu(eintrag("audio", dateien().flac15, 1500));
    const auto& liste = plan();
    // Into a pause or past the end: nothing opens.
    screen->_seekToGlobalMs(liste, 11000);
    screen->_seekToGlobalMs(liste, 13500);
    EXPECT_FALSE(screen->player());
    // Exactly the end of the pause: offset 0 of the FLAC, opened paused.
    screen->_seekToGlobalMs(liste, 12000);
    EXPECT_EQ(*screen->currentEntryId(), b.id);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    EXPECT_FALSE(screen->spielt());
    // Another file: opened, and moved to the offset once its length is known.
    screen->_seekToGlobalMs(liste, 4000);
    EXPECT_EQ(*screen->currentEntryId(), a.id);
    EXPECT_EQ(screen->pendingSeekOffset(), 4000);
    // Within it while its length is not known yet: remembered.
    screen->_seekToGlobalMs(liste, 6000);
    EXPECT_EQ(screen->pendingSeekOffset(), 6000);
    ASSERT_TRUE(warteBis([&] { return steht() && screen->positionMs() >= 5900; }));
    EXPECT_FALSE(screen->pendingSeekOffset());
    EXPECT_NEAR(double(screen->_currentGlobalMs(liste)), 6000.0, 100.0);
    // Known length: at once, and it stays paused.
    screen->_seekToGlobalMs(liste, 8500);
    ASSERT_TRUE(warteBis([&] { return std::abs(screen->positionMs() - 8500) < 100; }));
    EXPECT_FALSE(screen->spielt());
    // Space plays and pauses the open player.
    screen->tastenFokus()->setFocus();
    QTest::keyClick(screen->tastenFokus(), Qt::Key_Space);
    ASSERT_TRUE(warteBis([&] { return screen->spielt(); }));
    QTest::keyClick(screen->tastenFokus(), Qt::Key_Space);
    ASSERT_TRUE(warteBis([&] { return !screen->spielt(); }));
    // Back and forward 5 s. Once the output has played, libmpv reports a paused
    // position after a seek less what the output still holds (up to 0.2 s on the null
    // output): the jumps are checked with that margin.
    screen->zurueck5();
    ASSERT_TRUE(warteBis([&] { return screen->positionMs() < 4000; }));
    const int64_t von = screen->positionMs();
    screen->vor5();
    ASSERT_TRUE(warteBis([&] { return screen->positionMs() >= von + 4700; }));
    screen->vor5();  // stops at the length
    ASSERT_TRUE(warteBis([&] { return screen->positionMs() >= 9700; }));
    EXPECT_LE(screen->positionMs(), 10000);
}

// A sound output that reaches no device: libmpv plays on silently, and the player bar
// says so; the null output chosen on purpose (measuring, a test machine) says nothing.
TEST_F(AudioMark, OhneAudiogeraetSagtEsDerPlayer) {
    hinzu(eintrag("audio", dateien().wav10, 10000));
    // A JACK server that is not running stands for a machine without a sound device.
    const KeinTongeraet keinGeraet;
    struct Fall {
        const char* was;
        QByteArray ausgaben;
        bool hinweis;
    };
    const Fall faelle[] = {{"Gerät fehlt", "jack", true}, {"stumm gewählt", "null", false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        setTonAusgaben(f.ausgaben);
        screen->_initPlayer(dateien().wav10, true, true);
        ASSERT_TRUE(warteBis([&] { return steht() && screen->spielt() && screen->positionMs() > 200; }));
        auto* hinweis = screen->playerBar()->findChild<QLabel*>(QStringLiteral("medienOhneTon"));
        ASSERT_NE(hinweis, nullptr);
        EXPECT_EQ(screen->player()->ohneTon(), f.hinweis);
        EXPECT_EQ(hinweis->isVisible(), f.hinweis);
        if (f.hinweis) EXPECT_TRUE(hinweis->text().startsWith(QStringLiteral("Keine Tonausgabe"))) << hinweis->text().toStdString();
        screen->_disposePlayer();
        EXPECT_FALSE(hinweis->isVisible());
    }
}

TEST_F(AudioMark, LeertasteOhnePlayerTutNichts) {
    screen->tastenFokus()->setFocus();
    QTest::keyClick(screen->tastenFokus(), Qt::Key_Space);
    EXPECT_FALSE(screen->player());
    EXPECT_FALSE(screen->runActive());
}

TEST_F(AudioMark, ZweitesOeffnenEntsorgtDasErsteEinmalNachSeinemOpen) {
    screen->_initPlayer(dateien().wav10, true);
    MediaPlayerPtr erster = screen->player();
    PlayerAuftragPtr erstesOpen = screen->pendingOpen();
    ASSERT_TRUE(erster && erstesOpen);
    int entsorgt = 0;
    bool openFertigDabei = false;
    QObject::connect(erster.get(), &MediaPlayer::entsorgung, [&] {
        ++entsorgt;
        openFertigDabei = erstesOpen->fertig();
    });
    std::weak_ptr<MediaPlayer> schwach = erster;
    erster.reset();
    screen->_initPlayer(dateien().flac15, true);
    ASSERT_TRUE(warteBis([&] { return steht() && schwach.expired(); }));
    EXPECT_EQ(entsorgt, 1);
    EXPECT_TRUE(openFertigDabei);
}

// The anchor question names the cue's kind with its article: "an audio cue", "a video
// cue"; "mit einem Audio-Cue" in German.
TEST_F(AudioMark, AnkerFrageMitDemArtikelDerArt) {
    QTemporaryDir ordner;
    const QString intro = ordner.filePath("Intro.mp3"), clip = ordner.filePath("clip.mov");
    QFile::copy(dateien().mp3_2, intro);
    QFile::copy(dateien().mp4_5, clip);
    const auto frage = [&](const QString& pfad) {
        QMimeData daten;
        daten.setUrls({QUrl::fromLocalFile(pfad)});
        const QPoint mitte = screen->kette()->rect().center();
        QDragEnterEvent rein(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->kette(), &rein);
        QDropEvent ab(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->kette(), &ab);
        QString text;
        EXPECT_TRUE(warteBis([&] { return dialog("ankerFrage"); }));
        if (QDialog* d = dialog("ankerFrage"))
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text().contains(QStringLiteral("Cue")) || l->text().contains(QStringLiteral("cue"))) text += l->text();
        klicke("ankerFrage", "ankerNicht");
        return text;
    };
    struct Fall {
        const char* sprache;
        QString pfad;
        const char* teil;
    };
    const Fall faelle[] = {{"en", intro, "“Intro.mp3” to an audio cue?"},
                           {"en", clip, "“clip.mov” to a video cue?"},
                           {"de", intro, "„Intro.mp3“ mit einem Audio-Cue verankern?"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + f.pfad.toStdString());
        setzeSprache(QString::fromLatin1(f.sprache));
        const QString text = frage(f.pfad);
        EXPECT_TRUE(text.contains(QString::fromUtf8(f.teil))) << text.toStdString();
    }
    setzeSprache(QStringLiteral("de"));
}

TEST_F(AudioMark, DateienFallenLassen) {
    QTemporaryDir ordner;
    const QString intro = ordner.filePath("Intro.MP3"), clip = ordner.filePath("clip.mov"),
                  notiz = ordner.filePath("notes.txt");
    QDir().mkpath(ordner.filePath("my.music"));
    const QString flac = ordner.filePath("my.music/song.flac"), readme = ordner.filePath("my.music/README");
    QFile::copy(dateien().mp3_2, intro);
    QFile::copy(dateien().mp4_5, clip);
    QFile::copy(dateien().flac15, flac);
    for (const QString& p : {notiz, readme}) schreibe(p, "x");

    auto fallen = [&](const QStringList& pfade) {
        QMimeData daten;
        QList<QUrl> urls;
        for (const QString& p : pfade) urls.append(QUrl::fromLocalFile(p));
        daten.setUrls(urls);
        const QPoint mitte = screen->kette()->rect().center();
        QDragEnterEvent rein(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->kette(), &rein);
        EXPECT_TRUE(rein.isAccepted());
        QDropEvent ab(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->kette(), &ab);
        QCoreApplication::processEvents();
    };
    fallen({intro, clip, notiz});
    ASSERT_EQ(plan().size(), 2);
    EXPECT_EQ(plan()[0].label, "Intro.MP3");
    EXPECT_EQ(plan()[0].type, "audio");
    EXPECT_EQ(plan()[1].label, "clip.mov");
    EXPECT_EQ(plan()[1].type, "video");
    EXPECT_EQ(*screen->currentEntryId(), plan()[1].id);
    EXPECT_TRUE(screen->player());
    // One anchor question per new entry, one after another.
    ASSERT_TRUE(warteBis([] { return dialog("ankerFrage"); }));
    klicke("ankerFrage", "ankerNicht");
    ASSERT_TRUE(warteBis([] { return dialog("ankerFrage"); }));
    klicke("ankerFrage", "ankerNicht");
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog("ankerFrage"));

    fallen({readme, flac});
    ASSERT_EQ(plan().size(), 3);
    EXPECT_EQ(plan()[2].label, "song.flac");
    dialogeSchliessen();
    fallen({ordner.filePath("my.music")});
    EXPECT_EQ(plan().size(), 3);
    EXPECT_EQ(hinweis(), "Keine unterstützten Audio-/Video-Dateien im Drop");
    ASSERT_TRUE(warteBis([&] { return screen->messungenLaufend() == 0 && plan()[2].durationMs > 0; }));
}

TEST_F(AudioMark, DateiDialogDesToolkits) {
    // The real (non-native) dialog: two files picked, added in its order.
    QFileDialog* gefunden = nullptr;
    QTimer::singleShot(0, [&] {
        warteBis([&] { return (gefunden = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr; });
        if (!gefunden) return;
        gefunden->setDirectory(dateien().ordner.path());
        gefunden->selectFile(QStringLiteral("\"ton_2s.mp3\" \"ton_1_5s.flac\""));
        static_cast<QDialog*>(gefunden)->accept();
    });
    screen->_addMedia("audio");
    ASSERT_TRUE(gefunden);
    ASSERT_EQ(plan().size(), 2);
    EXPECT_EQ(plan()[0].filePath, dateien().mp3_2);
    EXPECT_EQ(plan()[1].filePath, dateien().flac15);
    EXPECT_EQ(*screen->currentEntryId(), plan()[1].id);
    ASSERT_TRUE(warteBis([&] { return plan()[1].durationMs > 0 && screen->messungenLaufend() == 0; }));
}

TEST_F(AudioMark, NeuVerknuepftMisstDieNeueDatei) {
    // A relinked entry takes the new file's length; the old stands until then.
    auto e = hinzu(eintrag("audio", dateien().fehlt, 10000));
    EXPECT_FALSE(screen->_fileOk(e));
    setDateiDialoge({.oeffnen = [](const OeffnenAnfrage&) -> std::optional<QString> { return dateien().mp3_2; }});
    screen->karteAntippen(e.id);  // a missing file's card relinks
    EXPECT_EQ(imPlan(e.id)->filePath, dateien().mp3_2);
    EXPECT_EQ(imPlan(e.id)->label, "ton_2s.mp3");
    EXPECT_EQ(imPlan(e.id)->durationMs, 10000);
    ASSERT_TRUE(warteBis([&] { return imPlan(e.id)->durationMs != 10000 && screen->messungenLaufend() == 0; }));
    EXPECT_NEAR(double(imPlan(e.id)->durationMs), 2000.0, 50.0);
    // Relinked to a broken file: the measurement fails and the length stays.
    setDateiDialoge({.oeffnen = [](const OeffnenAnfrage&) -> std::optional<QString> { return dateien().kaputt; }});
    screen->_relinkEntry(*imPlan(e.id));
    ASSERT_TRUE(warteBis([&] { return screen->messungenLaufend() == 0 && screen->queueLength() == 0; }));
    QTest::qWait(100);
    EXPECT_NEAR(double(imPlan(e.id)->durationMs), 2000.0, 50.0);
}

TEST_F(AudioMark, DateiPruefungFragtBeimZeigenNeu) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("kommt_und_geht.flac");
    QFile::copy(dateien().flac15, pfad);
    const auto e = hinzu(eintrag("audio", pfad, 1500));
    EXPECT_TRUE(screen->_fileOk(e));
    QFile::remove(pfad);
    EXPECT_TRUE(screen->_fileOk(e));  // cached while the tab stays
    screen->hide();
    screen->show();
    EXPECT_FALSE(screen->_fileOk(e));
    // Restored, then opened by a seek: the open finds the answer wrong and asks again.
    QFile::copy(dateien().flac15, pfad);
    screen->_seekToGlobalMs(plan(), 100);
    ASSERT_TRUE(screen->player());
    EXPECT_TRUE(screen->_fileOk(e));
}

TEST_F(AudioMark, PausenDialog) {
    const std::pair<const char*, int64_t> faelle[] = {{"12", 12}, {"abc", 5}, {"", 5}, {"1.5", 5}, {"-3", 0},
                                                       {"99999999", 2147483}, {" 7 ", 7}};
    const AppLocalizationsDe de_;
    const AppLocalizationsEn en_;
    for (const AppLocalizations* l : {static_cast<const AppLocalizations*>(&de_), static_cast<const AppLocalizations*>(&en_)})
        for (const auto& [text, s] : faelle) EXPECT_EQ(pausenSekunden(QString::fromLatin1(text), *l), s) << text;
    // Thousands as the language groups them.
    EXPECT_EQ(pausenSekunden(QStringLiteral("1.200"), de_), 1200);
    EXPECT_EQ(pausenSekunden(QStringLiteral("1,200"), en_), 1200);

    // With the second of three entries current, a pause goes third.
    const auto a = hinzu(eintrag("audio", dateien().mp3_2, 2000));
    const auto b = hinzu(eintrag("audio", dateien().flac15, 1500));
    hinzu(eintrag("audio", dateien().wav10, 10000));
    screen->karteAntippen(b.id);
    screen->_addPause();
    ASSERT_EQ(plan().size(), 4);
    EXPECT_EQ(plan()[2].type, "pause");
    EXPECT_EQ(plan()[2].durationMs, 5000);
    screen->_showPauseDurationDialog(plan()[2]);
    auto* d = dialog("pausenDialog");
    ASSERT_TRUE(d);
    auto* feld = d->findChild<QLineEdit*>("pausenFeld");
    EXPECT_EQ(feld->text(), "5");
    feld->setText("12");
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(plan()[2].durationMs, 12000);
    Q_UNUSED(a);
}

TEST_F(AudioMark, StreifenZoomUndFlaggenZug) {
    hinzu(eintrag("audio", dateien().wav10, 10000));
    TimeMarker m;
    m.timestampMs = 5000;
    m.type = "scene";
    state->currentProduction()->timeMarkers = {m};
    state->persistAndNotify();
    screen->karteAntippen(plan()[0].id);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    ASSERT_TRUE(screen->playerBar()->isVisible());
    // No marker chosen: the button that gives it the current time does nothing, and is
    // disabled (faded by the shared base, not lit up by the pointer).
    auto* jetzt = qobject_cast<Hoverable*>(screen->jetztKnopf());
    ASSERT_TRUE(jetzt && jetzt->isVisible());
    EXPECT_FALSE(jetzt->isEnabled());
    {
        const QPointF mitte = QRectF(jetzt->rect()).center();
        QEnterEvent hinein(mitte, jetzt->mapToGlobal(mitte), jetzt->mapToGlobal(mitte));
        QCoreApplication::sendEvent(jetzt, &hinein);
        EXPECT_FALSE(jetzt->istHovered());
        QEvent hinaus(QEvent::Leave);
        QCoreApplication::sendEvent(jetzt, &hinaus);
    }
    QTest::mouseClick(jetzt, Qt::LeftButton);
    EXPECT_EQ(state->currentProduction()->timeMarkers[0].timestampMs, 5000);
    for (int i = 0; i < 15; ++i) screen->zoomen(1);
    EXPECT_EQ(screen->zoom(), 12);
    EXPECT_EQ(screen->zoomLabel()->text(), "12×");
    for (int i = 0; i < 15; ++i) screen->zoomen(-1);
    EXPECT_EQ(screen->zoom(), 1);
    QCoreApplication::processEvents();

    // A flag dragged beyond either end stops at 0 and at the total, and stores once.
    ZeitplanerStreifen* st = screen->streifen();
    auto ziehe = [&](double bis) {
        QSignalSpy gemeldet(state.get(), &AppState::changed);
        const QPointF start(st->xVon(state->currentProduction()->timeMarkers[0].timestampMs), 10);
        QTest::mousePress(st, Qt::LeftButton, {}, start.toPoint());
        for (double x : {start.x() + 20, bis, bis * 2 - start.x()}) {
            QMouseEvent bewegt(QEvent::MouseMove, QPointF(x, 10), st->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                               Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(st, &bewegt);
        }
        EXPECT_EQ(gemeldet.size(), 0);
        QTest::mouseRelease(st, Qt::LeftButton, {}, QPoint(int(bis), 10));
        EXPECT_EQ(gemeldet.size(), 1);
    };
    ziehe(st->width() + 500);
    EXPECT_EQ(state->currentProduction()->timeMarkers[0].timestampMs, 10000);
    EXPECT_EQ(*screen->selectedMarkerId(), m.id);
    ziehe(-500);
    EXPECT_EQ(state->currentProduction()->timeMarkers[0].timestampMs, 0);

    // A press on the strip seeks there; a tap on a flag selects it.
    QTest::mouseClick(st, Qt::LeftButton, {}, QPoint(st->width() / 2, 60));
    ASSERT_TRUE(warteBis([&] { return std::abs(screen->positionMs() - 5000) < 150; }));
    state->currentProduction()->timeMarkers[0].timestampMs = 7000;
    state->persistAndNotify();
    QTest::mouseClick(st, Qt::LeftButton, {}, QPoint(int(st->xVon(7000)), 10));
    ASSERT_TRUE(warteBis([&] { return std::abs(screen->positionMs() - 7000) < 150; }));
    // The current time given to the selected marker, by its button, which acts now.
    screen->_seekToGlobalMs(plan(), 2000);
    ASSERT_TRUE(warteBis([&] { return std::abs(screen->positionMs() - 2000) < 150; }));
    ASSERT_TRUE(jetzt->isEnabled());
    QTest::mouseClick(jetzt, Qt::LeftButton);
    EXPECT_NEAR(double(state->currentProduction()->timeMarkers[0].timestampMs), 2000.0, 150.0);
}

TEST_F(AudioMark, AnkerFragen) {
    Production& p = *state->currentProduction();
    state->addScene(QStringLiteral("Eins"));
    // "Neuen Cue anlegen" for a pause makes an audio cue titled without the last ending.
    auto e = hinzu(eintrag("audio", dateien().mp3_2, 2000));
    plan()[0].label = "Akt.eins.mp3";
    screen->_promptAnchorForAll({plan()[0]});
    ASSERT_TRUE(dialog("ankerFrage"));
    const bool hatMedienCues = dialog("ankerFrage")->findChild<QPushButton*>("ankerBestehend") != nullptr;
    bool erwartet = false;
    for (const Scene& sz : p.scenes)
        for (const Cue& c : sz.cues) erwartet = erwartet || c.gewerk == u"audio" || c.gewerk == u"video";
    EXPECT_EQ(hatMedienCues, erwartet);
    // "Neuen Cue anlegen" acts, and looks it in either theme: the dialog's primary action,
    // filled with the accent and lettered to be read.
    const bool warDunkel = AppTheme::dunkel;
    for (const bool dunkel : {true, false}) {
        SCOPED_TRACE(dunkel ? "dunkel" : "hell");
        AppTheme::anwenden(dunkel ? AppTheme::dark() : AppTheme::light());
        QWidget* neu = dialog("ankerFrage")->findChild<QWidget*>("ankerNeu");
        ASSERT_TRUE(neu);
        const test::Tinte tinte = test::tinteVon(neu);
        EXPECT_TRUE(test::gleicherFarbton(tinte.fuellung, AppTheme::aktuell().akzent)) << tinte.fuellung.name().toStdString();
        EXPECT_GE(test::kontrast(tinte.farbe, tinte.fuellung), 4.5)
            << tinte.farbe.name().toStdString() << " on " << tinte.fuellung.name().toStdString();
    }
    AppTheme::anwenden(warDunkel ? AppTheme::dark() : AppTheme::light());
    klicke("ankerFrage", "ankerNeu");
    ASSERT_TRUE(plan()[0].cueId && !plan()[0].cueId->isEmpty()) << hinweis().toStdString();
    const auto ort = state->findCue(*plan()[0].cueId);
    ASSERT_TRUE(ort);
    EXPECT_EQ(ort->cue->title, "Akt.eins");
    EXPECT_EQ(ort->cue->gewerk, "audio");
    EXPECT_TRUE(hinweis().endsWith(" angelegt & verankert"));

    // Picking the cue another segment hangs on asks first; "Abbrechen" leaves both.
    const QString cue = *plan()[0].cueId;
    auto zweites = hinzu(eintrag("pause", {}, 1000));
    screen->_ankerSetzen(zweites, cue);
    ASSERT_TRUE(dialog("ankerVerschiebenDialog"));
    klicke("ankerVerschiebenDialog", "ankerAbbrechen");
    EXPECT_EQ(*plan()[0].cueId, cue);
    EXPECT_FALSE(plan()[1].cueId);
    screen->_ankerSetzen(zweites, cue);
    klicke("ankerVerschiebenDialog", "ankerVerschieben");
    EXPECT_EQ(*plan()[1].cueId, cue);
    EXPECT_EQ(plan()[0].cueId, QString());
    EXPECT_EQ(plan()[0].sceneId, QString());
    // The same segment again: no question, a new anchor.
    screen->_ankerSetzen(zweites, cue);
    EXPECT_FALSE(dialog("ankerVerschiebenDialog"));

    // Without scenes a new cue cannot be made.
    p.scenes.clear();
    state->persistAndNotify();
    screen->_createCueAndAnchor(plan()[0]);
    EXPECT_EQ(plan()[0].cueId, QString());
    // Without audio or video cues the card's anchor action says so.
    screen->_anchorEntryToCue(plan()[0]);
    QTest::qWait(50);
    Q_UNUSED(e);
}

TEST_F(AudioMark, WechselDerProduktionStopptDenLauf) {
    hinzu(eintrag("audio", dateien().wav10, 10000));
    screen->_startTimeline();
    ASSERT_TRUE(warteBis([&] { return screen->player() && screen->spielt(); }));
    Production andere;
    andere.name = "Andere";
    state->productions.append(andere);
    state->currentProd = andere.id;
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return !screen->runActive(); }));
    EXPECT_FALSE(screen->player());
    EXPECT_FALSE(screen->currentEntryId());
}

}  // namespace
}  // namespace kulisso::test
