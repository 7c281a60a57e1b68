// Show files from the desktop: the host's queue, the channel "kulisso/dateien", the
// delegate that filters URLs and raises the window, and the main window's frame.

#include "app_delegate.h"
#include "datei_oeffner.h"
#include "instanz_wache.h"
#include "main_window.h"
#include "qt_umgebung.h"
#include "gemeinsam/warten.h"

#include <QSettings>

using kulisso::test::warteBis;

using namespace kulisso;
using kulisso::test::rufeUndWarte;

namespace {

// The tests that speak as the application and the check for a registered handler share this name,
// so a wrong name cannot make them look at different channels.
const QString dateien = QStringLiteral("kulisso/dateien");

class DateiOeffnerTest : public ::testing::Test {
protected:
    // Runs before every test body, because the tests build windows and wait on the event loop,
    // which need a running Qt.
    void SetUp() override { test::qtStarten(); }
};

}  // namespace

TEST_F(DateiOeffnerTest, WartetBisZumAbholenDannJedeLieferungSofort) {
    KanalLeitung leitung;
    DateiOeffner oeffner;
    oeffner.einrichten(leitung.hostSeite);
    QVariantList geliefert;  // the argument of every "oeffnen" the application got
    // Plays the application's end of the line: every call gets an empty value as its reply, but
    // only the arguments of "oeffnen" are recorded.
    Kanal(dateien, leitung.appSeite).setzeBehandler([&](const KanalAufruf& a, KanalErgebnis e) {
        if (a.methode == QLatin1String("oeffnen")) geliefert.append(a.argumente);
        e.wert();
    });

    oeffner.oeffne({"/s/a.kulisso"});
    oeffner.oeffne({});
    oeffner.oeffne({"/s/b.kulissozip", "/s/c.txt"});
    // Lets the event loop turn, so that a message sent too early would have arrived; without the
    // wait the list would be empty merely because nothing had been dispatched yet.
    QTest::qWait(20);
    EXPECT_TRUE(geliefert.isEmpty());
    EXPECT_FALSE(oeffner.appBereit());

    // Collecting is what switches the host from queueing to sending. The batches of one, zero and
    // two files come back as one flat list of three in the order given, and the queue is empty
    // afterwards.
    const auto erste = rufeUndWarte(leitung.appSeite, dateien, "abholen");
    ASSERT_TRUE(erste && erste->istWert());
    EXPECT_EQ(erste->wert, (QVariantList{"/s/a.kulisso", "/s/b.kulissozip", "/s/c.txt"}));
    EXPECT_TRUE(oeffner.appBereit());
    EXPECT_TRUE(oeffner.wartend().isEmpty());

    // With nothing queued the reply is an empty list, not a null value. The type is checked as
    // well, since toList() on an invalid QVariant would be empty too.
    const auto zweite = rufeUndWarte(leitung.appSeite, dateien, "abholen");
    ASSERT_TRUE(zweite && zweite->istWert());
    EXPECT_EQ(zweite->wert.typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(zweite->wert.toList().isEmpty());

    // Three files at once: one message, in the order given; an empty batch sends nothing.
    oeffner.oeffne({"/s/1.kulisso", "/s/2.kulisso", "/s/3.kulisso"});
    oeffner.oeffne({});
    ASSERT_TRUE(warteBis([&] { return !geliefert.isEmpty(); }));
    // The wait above ends with the first message; this one gives a second message time to show up,
    // so that the count of one means something.
    QTest::qWait(20);
    ASSERT_EQ(geliefert.size(), 1);
    EXPECT_EQ(geliefert[0], (QVariantList{"/s/1.kulisso", "/s/2.kulisso", "/s/3.kulisso"}));
    EXPECT_TRUE(oeffner.wartend().isEmpty());

    // "oeffnen" goes from host to application only; called in the other direction, the host
    // reports it as not implemented.
    const auto anderes = rufeUndWarte(leitung.appSeite, dateien, "oeffnen", QStringList{"/x"});
    ASSERT_TRUE(anderes);
    EXPECT_TRUE(anderes->istNichtImplementiert());
}

TEST_F(DateiOeffnerTest, NachDemEndeEineLeereAntwort) {
    KanalLeitung leitung;
    auto* oeffner = new DateiOeffner;
    oeffner->einrichten(leitung.hostSeite);
    oeffner->oeffne({"/s/a.kulisso"});
    // Goes while a file is still queued and the line is still open. A later "abholen" must
    // nevertheless be answered, here with an invalid QVariant, unlike the empty list of a living
    // object with nothing queued.
    delete oeffner;
    const auto antwort = rufeUndWarte(leitung.appSeite, dateien, "abholen");
    ASSERT_TRUE(antwort && antwort->istWert());
    EXPECT_FALSE(antwort->wert.isValid());
}

TEST_F(DateiOeffnerTest, NurDateienUndDasFensterKommtNachVorn) {
    DateiOeffner oeffner;
    MainWindow fenster(oeffner);
    AppDelegate delegat(oeffner);
    // No explicit einrichten() here: constructing the window with the DateiOeffner is enough to
    // register the handler.
    EXPECT_TRUE(fenster.hostBote().hatBehandler(dateien));

    fenster.showMinimized();
    delegat.oeffneUrls({QUrl("https://example.org/a.kulisso"), QUrl::fromLocalFile("/s/mit leer.kulisso"),
                        QUrl("file:///s/prozent%20zeichen.kulisso")});
    // Nobody has collected, so the paths stay in the queue where they can be read. Of three URLs
    // the web address is dropped, and "%20" has become a blank in the local path.
    EXPECT_EQ(oeffner.wartend(), (QStringList{"/s/mit leer.kulisso", "/s/prozent zeichen.kulisso"}));
    EXPECT_FALSE(fenster.isMinimized());
    EXPECT_TRUE(fenster.isVisible());

    // A web address alone: nothing queued, but the window still comes to the front.
    fenster.showMinimized();
    delegat.oeffneUrls({QUrl("https://example.org/")});
    // Still the two paths from the first call.
    EXPECT_EQ(oeffner.wartend().size(), 2);
    EXPECT_FALSE(fenster.isMinimized());
}

TEST_F(DateiOeffnerTest, HauptfensterNichtKleinerAls1000Mal680) {
    DateiOeffner oeffner;
    MainWindow fenster(oeffner);
    fenster.show();
    EXPECT_EQ(fenster.windowTitle(), "Kulisso");
    fenster.resize(640, 400);
    // At least, not exactly: the request for 640x400 is raised to the window's minimum, which may
    // be larger than these bounds.
    EXPECT_GE(fenster.width(), 1000);
    EXPECT_GE(fenster.height(), 680);
    EXPECT_EQ(fenster.centralWidget(), &fenster.ansicht());
}

TEST_F(DateiOeffnerTest, ArgumenteWerdenUrls) {
    struct Fall {
        QString argument;
        QString erwartet;  // local path, or the URL text when not a file
    };
    const QList<Fall> faelle = {
        {"show.kulisso", "/home/u/shows/show.kulisso"},
        {"../alt/x.kulissozip", "/home/u/alt/x.kulissozip"},
        {"/abs/mit leer.kulisso", "/abs/mit leer.kulisso"},
        {"50%.kulisso", "/home/u/shows/50%.kulisso"},
        {"file:///tmp/a%20b.kulisso", "/tmp/a b.kulisso"},
        {"https://example.org/x.kulisso", "https://example.org/x.kulisso"},
    };
    QStringList argumente;
    for (const Fall& f : faelle) argumente.append(f.argument);
    argumente.append(QString());  // an empty argument is nothing to open
    // Relative arguments are resolved against the given folder, so "../alt/x.kulissozip" loses
    // "shows" and becomes "/home/u/alt/x.kulissozip". A percent sign in a plain path stays
    // literal, while "%20" in a file URL is decoded.
    const QList<QUrl> urls = InstanzWache::alsUrls(argumente, "/home/u/shows");
    // Seven arguments go in and six URLs come out. This must hold before the loop, which pairs
    // both lists by index.
    ASSERT_EQ(urls.size(), faelle.size());
    for (qsizetype i = 0; i < faelle.size(); ++i) {
        const QUrl& u = urls[i];
        EXPECT_EQ(u.isLocalFile() ? u.toLocalFile() : u.toString(), faelle[i].erwartet) << faelle[i].argument.toStdString();
    }
}

// The window comes back as it was closed: maximised as maximised, with the size and place
// it had before (what un-maximising returns to); a normal window at its size and place.
TEST_F(DateiOeffnerTest, HauptfensterKommtWieEsGeschlossenWurde) {
    const QString altName = QCoreApplication::applicationName();
    // QSettings finds its store through the application name; one with the process id keeps this
    // test apart from other settings and from parallel runs.
    QCoreApplication::setApplicationName(QStringLiteral("hauptfenster-%1").arg(QCoreApplication::applicationPid()));
    QSettings().clear();
    struct Fall {
        const char* name;
        bool maximiert;
    };
    // The settings are not cleared between the cases, so the normal window also has to replace the
    // maximised state left by the first.
    for (const Fall& fall : {Fall{"maximiert", true}, Fall{"normal", false}}) {
        SCOPED_TRACE(fall.name);
        // Just above the minimum of 1000x680, so the size is taken as it stands.
        const QRect normal(QPoint(40, 30), QSize(1010, 690));
        DateiOeffner oeffner;
        {
            MainWindow fenster(oeffner);
            fenster.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
            fenster.setGeometry(normal);
            // The normal geometry must have taken effect before maximising, as it is what
            // showNormal() is expected to bring back later.
            ASSERT_TRUE(warteBis([&] { return fenster.geometry() == normal; }));
            if (fall.maximiert) {
                fenster.showMaximized();
                ASSERT_TRUE(warteBis([&] { return fenster.isMaximized(); }));
            }
            fenster.close();
        }  // the window goes as at the quit: what it kept is written
        MainWindow wieder(oeffner);
        wieder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wieder));
        EXPECT_EQ(wieder.isMaximized(), fall.maximiert);
        if (fall.maximiert) {
            wieder.showNormal();
            ASSERT_TRUE(warteBis([&] { return !wieder.isMaximized(); }));
        }
        EXPECT_TRUE(warteBis([&] { return wieder.geometry() == normal; }))
            << wieder.geometry().x() << "," << wieder.geometry().y() << " " << wieder.width() << "x" << wieder.height();
    }
    QSettings().clear();
    QCoreApplication::setApplicationName(altName);
}
