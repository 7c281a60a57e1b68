// The help category: the help pages copied and opened through a recording opener, the
// role chips, "Laden", and the update check and installation against an HTTP server on
// the loopback address (a QTcpServer serving a manifest) with a real .deb.

#include "gemeinsam/oeffner_scheitert.h"
#include "es_hilfe.h"

#include "gemeinsam/utf8.h"

#include "screens/einstellungen/einstellungen_teile.h"
#include "services/pakete/update_pruefung.h"
#include "utils/dateien/speichern.h"
#include "utils/hilfe/hilfe_seiten.h"
#include "gemeinsam/warten.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Answers every GET with the status and body it holds now.
class KleinerServer {
public:
    // Listens on a port the system picks, so parallel runs do not collide. All of it runs in the
    // test's own event loop, so requests are answered only while the test waits.
    KleinerServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Answers once a chunk holds the blank line that ends the request headers.
                    // Path and method are not looked at.
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    // Status and body are read at the moment of the answer, so a test can change
                    // them between two requests. The length counts bytes, not characters: "nix"
                    // gives 3.
                    const QByteArray antwort = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n"
                                               "Content-Length: " + QByteArray::number(body.size()) +
                                               "\r\nConnection: close\r\n\r\n" + body;
                    s->write(antwort);
                    // Closes only after the pending bytes are written, so the answer is not cut
                    // off.
                    s->disconnectFromHost();
                });
                // The socket is still sending its own signal here, so it is deleted later and not
                // at once.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The port is known only after listen, which the constructor has done by then.
    QString adresse() const { return QStringLiteral("http://127.0.0.1:%1/manifest.json").arg(server_.serverPort()); }
    int status = 200;
    QByteArray body;

private:
    QTcpServer server_;
};

// Points the update check, the browser and the application version at values of the test. These
// settings are global and outlive a test, so TearDown has to undo each of them.
class EsHilfe : public EsTest {
protected:
    void SetUp() override {
        EsTest::SetUp();
        // All update tests count from this version: 1.3 is newer, 1.2.0 is the same, 1.1 is older.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
        setEinstellungsUpdateAdresse(server_.adresse());
        // Records each address instead of opening it, and answers with oeffnerAntwort_, so a test
        // can play an opener that fails.
        setEinstellungsBrowser([this](const QUrl& u) {
            geoeffnet_ << u;
            return oeffnerAntwort_;
        });
    }
    // The hooks refer to this fixture or to locals of the test body, so they are taken back before
    // the fixture is destroyed.
    void TearDown() override {
        // No value takes the override away. That differs from an empty address, which stands for a
        // missing update source.
        setEinstellungsUpdateAdresse(std::nullopt);
        setEinstellungsBrowser({});
        setHilfeOrdner({});
        setHilfeOeffner({});
        dateiDialogeZuruecksetzen();
        QCoreApplication::setApplicationVersion({});
        EsTest::TearDown();
    }
    // Builds the manifest in the order given, with every entry sharing one digest. The month is
    // counted up as a single digit after a zero, so at most nine versions give valid dates. The
    // texts are not escaped, so they must not hold quotes.
    static QByteArray manifest(const QStringList& versionen, const QString& sha = {}) {
        QByteArray j = "{\"versionen\":[";
        for (qsizetype i = 0; i < versionen.size(); ++i) {
            if (i) j += ',';
            // The second entry gets an empty address, so a list of two or more also covers a
            // version without a download.
            j += "{\"version\":\"" + versionen[i].toUtf8() + "\",\"datum\":\"2026-0" + QByteArray::number(i + 1) +
                 "-01\",\"url\":\"" + (i == 1 ? QByteArray() : "https://example.invalid/k-" + versionen[i].toUtf8() + ".deb") +
                 "\",\"notes\":\"Fixes\",\"sha256\":\"" + sha.toUtf8() + "\"}";
        }
        return j + "]}";
    }
    // Once the dialog of versions is open (polled, so the dialog's own loop runs): its
    // tiles' versions into `r`; then closes it.
    void fassungenImDialog(QStringList* r, bool* haftung = nullptr, QString* laeuft = nullptr) {
        // Belongs to the screen, so a timer whose dialog never opens goes with the window.
        auto* uhr = new QTimer(&es());
        QObject::connect(uhr, &QTimer::timeout, uhr, [uhr, r, haftung, laeuft] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Keeps polling past other modal dialogs; only the one with this object name is read.
            if (!d || d->objectName() != u"fassungen") return;
            // Runs inside the timer's own timeout, so the timer may not be deleted directly.
            uhr->deleteLater();
            fassungenLesen(d, r, haftung, laeuft);
        });
        uhr->start(20);
    }
    static void fassungenLesen(QDialog* d, QStringList* ziel, bool* haftung, QString* laeuft) {
        // Collects into a local list and hands it over last. The tests wait for their list to
        // fill, and by then the other two results are set and the button that closes the dialog
        // has been clicked.
        QStringList r;
        for (QFrame* f : d->findChildren<QFrame*>()) {
            if (!f->objectName().startsWith(u"fassung-kachel-")) continue;
            // 15 is the length of "fassung-kachel-", so what remains is the version.
            r << f->objectName().mid(15);
            if (laeuft && f->property("laeuft").toBool()) *laeuft = f->objectName().mid(15);
        }
        if (haftung) *haftung = d->findChild<QLabel*>(QStringLiteral("update-haftung")) != nullptr;
        // The dialog must be closed here, because the click that opened it may still be waiting in
        // the modal loop.
        d->findChild<QPushButton*>(QStringLiteral("fassungen-spaeter"))->click();
        *ziel = r;
    }

    KleinerServer server_;
    QList<QUrl> geoeffnet_;
    // Read at each call of the browser hook, so a change in the middle of a test applies to the
    // next opening.
    bool oeffnerAntwort_ = true;
    QTemporaryDir tmp_;
};

TEST_F(EsHilfe, OpeningAPageCopiesBothIntoANewFolderAndOpensItsCopy) {
    oeffnen(QStringLiteral("hilfe"));
    EXPECT_TRUE(alle(QStringLiteral("spaeter")).isEmpty());
    // None of these nested folders exists yet, so opening a page has to create the parents as
    // well.
    const QString ordner = tmp_.filePath(QStringLiteral("a/b/hilfe"));
    setHilfeOrdner([ordner](const QString&) { return ordner; });
    QList<QUrl> uris;
    bool antwort = true;
    // The result comes back through a callback. antwort is captured by reference, so setting it
    // later changes what the next opening reports.
    setHilfeOeffner([&](const QUrl& u, std::function<void(bool)> fertig) {
        uris << u;
        fertig(antwort);
    });
    QFile alt(tmp_.filePath(QStringLiteral("a")));  // nothing there yet
    EXPECT_FALSE(alt.exists());
    ruhe();
    tippe(QStringLiteral("hilfe-nachschlagewerk-knopf"));
    ASSERT_TRUE(warteBis([&] { return !uris.isEmpty(); }));
    // The opener is given the copy in the folder, not the resource inside the program, which no
    // outside program could read.
    EXPECT_EQ(uris.first(), QUrl::fromLocalFile(ordner + QStringLiteral("/nachschlagewerk.html")));
    // One button was pressed but both pages must have been copied, byte for byte.
    for (const char* name : {"handbuch.html", "nachschlagewerk.html"}) {
        QFile kopie(ordner + QLatin1Char('/') + QLatin1String(name));
        QFile quelle(QStringLiteral(":/assets/hilfe/") + QLatin1String(name));
        ASSERT_TRUE(kopie.open(QIODevice::ReadOnly) && quelle.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(kopie.readAll(), quelle.readAll()) << name;
    }
    EXPECT_TRUE(meldung().isEmpty());

    // An opener that refuses: the message says where the page lies; a folder that
    // cannot be made: only that the page could not be opened.
    antwort = false;
    tippe(QStringLiteral("hilfe-handbuch-knopf"));
    ASSERT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
    EXPECT_EQ(meldung(), S("„handbuch.html“ ließ sich nicht öffnen, auf diesem Rechner fand sich kein Programm dafür. "
                           "Die Datei liegt im Ordner ") + ordner);
    EXPECT_EQ(uris.last().fileName(), u"handbuch.html");
    // A plain file now stands where a parent folder is needed, so "datei/hilfe" cannot be created.
    QFile blocker(tmp_.filePath(QStringLiteral("datei")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setHilfeOrdner([this](const QString&) { return tmp_.filePath(QStringLiteral("datei/hilfe")); });
    // The opener would succeed again, so the message below can only come from the folder.
    antwort = true;
    const qsizetype vorher = uris.size();
    // The earlier notice is hidden first; otherwise the wait below would be satisfied by the old
    // message.
    HinweisHost::von(&es())->karte()->hide();
    tippe(QStringLiteral("hilfe-handbuch-knopf"));
    ASSERT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
    EXPECT_EQ(meldung(), u"Die Seite ließ sich nicht öffnen.");
    // Without a copy the opener is not called at all.
    EXPECT_EQ(uris.size(), vorher);
}

// The manual's "Öffnen" through the desktop's own opener, which finds nothing to open a
// web page with ("open" exits 3, as xdg-open does then): the window says so, in its
// language, and where the page lies.
TEST_F(EsHilfe, AManualNothingCanOpenIsToldWithItsFolder) {
    // Held in a named object so that it lasts for the whole test; a temporary would be gone before
    // the first click.
    const OeffnerScheitert oeffner;
    const QString ordner = tmp_.filePath(QStringLiteral("hilfe"));
    setHilfeOrdner([ordner](const QString&) { return ordner; });
    struct Fall {
        const char* sprache;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"de", S("„handbuch.html“ ließ sich nicht öffnen, auf diesem Rechner fand sich kein Programm dafür. "
                 "Die Datei liegt im Ordner ") + ordner},
        {"en", S("“handbuch.html” could not be opened, no program for it was found on this computer. "
                 "The file is in the folder ") + ordner},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sprache);
        // Each round opens a fresh window, so no notice from the round before can be taken for the
        // new one.
        oeffnen(QStringLiteral("hilfe"));
        setzeAnsichtsSprache(fenster_.get(), QString::fromLatin1(f.sprache));
        ruhe();
        tippe(QStringLiteral("hilfe-handbuch-knopf"));
        // A failed wait does not end the test here, so the second language is still tried.
        EXPECT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
        EXPECT_EQ(meldung(), f.erwartet);
    }
}

TEST_F(EsHilfe, RoleChipsStoreTheRoleAndLoadShowsItsMessageOnceBuilt) {
    oeffnen(QStringLiteral("hilfe"));
    tippe(QStringLiteral("einst-rolle-kostuem"));
    ruhe();
    EXPECT_EQ(state().arbeitsRolle, u"kostuem");
    // The role also sets the active department; for "kostuem" that is "sonstige".
    EXPECT_EQ(state().activeGewerk, u"sonstige");
    // The chosen chip again keeps the role.
    tippe(QStringLiteral("einst-rolle-kostuem"));
    ruhe();
    EXPECT_EQ(state().arbeitsRolle, u"kostuem");

    const qsizetype vorher = state().productions.size();
    tippe(QStringLiteral("hilfe-beispiel-knopf"));
    // Checked without waiting: the message must already stand when the click returns.
    EXPECT_EQ(meldung(), u"Beispielproduktion „Hamlet“ geladen");
    // The list may keep its size, so the current production's name below is what proves the load.
    EXPECT_GE(state().productions.size(), vorher);
    EXPECT_TRUE(state().currentProduction()->name.contains(u"Hamlet"));
}

TEST_F(EsHilfe, UpdateCheckShowsTheNewestThreeOrAMessage) {
    oeffnen(QStringLiteral("hilfe"));
    EXPECT_EQ(finde<QLabel>(QStringLiteral("info-version"))->text(), u"Version 1.2+?");

    // Five versions, one newer: the dialog holds the newest three and the liability note.
    server_.body = manifest({"1.4", "1.3", "1.2.0", "1.1", "1.0"});
    bool haftung = false;
    QString laeuft;
    QStringList kacheln;
    // Has to be armed before the click, since the dialog then runs its own event loop.
    fassungenImDialog(&kacheln, &haftung, &laeuft);
    tippe(QStringLiteral("info-suchen"));
    ASSERT_TRUE(warteBis([&] { return !kacheln.isEmpty(); }));
    EXPECT_EQ(kacheln, (QStringList{"1.4", "1.3", "1.2.0"}));
    // The running version is "1.2" and the manifest says "1.2.0"; a trailing zero makes no
    // difference.
    EXPECT_EQ(laeuft, u"1.2.0");
    EXPECT_TRUE(haftung);

    // Up to date with two versions: the dialog without the note; with one, a message.
    server_.body = manifest({"1.2", "1.1"});
    // Emptied so that the wait below is for the second dialog. haftung is still true from the
    // first, so the false expected below must come from this reading.
    kacheln.clear();
    fassungenImDialog(&kacheln, &haftung);
    tippe(QStringLiteral("info-suchen"));
    ASSERT_TRUE(warteBis([&] { return !kacheln.isEmpty(); }));
    EXPECT_EQ(kacheln.size(), 2);
    EXPECT_FALSE(haftung);
    struct Fall {
        int status;
        QByteArray body;
        const char* meldung;
    };
    // Messages are compared by their beginning, because the text after the colon for an unreadable
    // body is left open. A single version that is already running gives a message and no dialog.
    const Fall faelle[] = {
        {200, manifest({"1.2"}), "Kulisso ist aktuell (Version 1.2)."},
        {404, "nix", "Update-Prüfung fehlgeschlagen: Server antwortete mit 404"},
        {200, "kein json", "Update-Prüfung fehlgeschlagen: "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        server_.status = f.status;
        server_.body = f.body;
        // There is no notice widget before the first message, hence the check for null.
        if (HinweisHost::von(&es())->karte()) HinweisHost::von(&es())->karte()->hide();
        tippe(QStringLiteral("info-suchen"));
        ASSERT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
        EXPECT_TRUE(meldung().startsWith(QString::fromUtf8(f.meldung))) << meldung().toStdString();
    }
    // An empty address means that no source is set up, and is reported as such without a request.
    setEinstellungsUpdateAdresse(QString());
    HinweisHost::von(&es())->karte()->hide();
    tippe(QStringLiteral("info-suchen"));
    ASSERT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
    EXPECT_EQ(meldung(), u"Noch keine Update-Quelle hinterlegt.");
}

// A chosen file is opened only if its digest matches the published one. Each case checks the
// message and also whether the opener was really called.
TEST_F(EsHilfe, AnInstallerIsOpenedOnlyWhenItsDigestIsPublished) {
    // A real package.
    const QString paket = tmp_.filePath(QStringLiteral("paket"));
    QDir().mkpath(paket + QStringLiteral("/DEBIAN"));
    QFile control(paket + QStringLiteral("/DEBIAN/control"));
    ASSERT_TRUE(control.open(QIODevice::WriteOnly));
    control.write("Package: kulisso-probe\nVersion: 1.4\nArchitecture: all\nMaintainer: Test <t@example.invalid>\nDescription: probe\n");
    control.close();
    const QString deb = tmp_.filePath(QStringLiteral("kulisso_1.4_all.deb"));
    QProcess bau;
    // Needs dpkg-deb on the machine; without it the wait below fails and the test stops there.
    bau.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), paket, deb});
    ASSERT_TRUE(bau.waitForFinished(30000));
    ASSERT_EQ(bau.exitCode(), 0) << bau.readAllStandardError().toStdString();

    oeffnen(QStringLiteral("hilfe"));
    QString gewaehlt;
    DateiDialoge d;
    // Returns the file chosen for the current round, since gewaehlt is read at the time of the
    // call.
    d.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return gewaehlt; };
    setDateiDialoge(d);
    struct Fall {
        QString datei;
        QString sha;
        const char* meldung;
        bool geoeffnet;
    };
    // In order: a digest of the right length that is not the file's; the right one in capitals,
    // which must count as equal; and a file that is no package, refused for its kind.
    const Fall faelle[] = {
        {deb, QString(64, u'0'), "Die gewählte Datei ist nicht der veröffentlichte Download", false},
        {deb, sha256Von(deb).toUpper(), "Installer geöffnet, folge den Schritten", true},
        {tmp_.filePath(QStringLiteral("paket/DEBIAN/control")), sha256Von(deb), "Bitte ein .deb-Paket oder einen Kulisso-Programmordner", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        // Emptied each round, so the count below covers this round alone.
        geoeffnet_.clear();
        gewaehlt = f.datei;
        server_.body = manifest({"1.4", "1.2"}, f.sha);
        if (HinweisHost::von(&es())->karte()) HinweisHost::von(&es())->karte()->hide();
        tippe(QStringLiteral("info-installieren"));
        ASSERT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
        EXPECT_TRUE(meldung().startsWith(QString::fromUtf8(f.meldung))) << meldung().toStdString();
        EXPECT_EQ(geoeffnet_.size(), f.geoeffnet ? 1 : 0);
        // What is opened is the file the user picked, not the download address from the manifest.
        if (f.geoeffnet) EXPECT_EQ(geoeffnet_.first(), QUrl::fromLocalFile(deb));
    }
    // A digest that fits but an opener that fails: no "Installer geöffnet".
    oeffnerAntwort_ = false;
    gewaehlt = deb;
    // The digest is right this time, so only the opener's refusal can lead to the message below.
    server_.body = manifest({"1.4"}, sha256Von(deb));
    HinweisHost::von(&es())->karte()->hide();
    tippe(QStringLiteral("info-installieren"));
    ASSERT_TRUE(warteBis([&] { return !meldung().isEmpty(); }));
    EXPECT_TRUE(meldung().startsWith(u"Konnte nicht geöffnet werden: ")) << meldung().toStdString();
}

}  // namespace
