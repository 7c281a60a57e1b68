// The session panel, the address panel and the texts of the shell's notices.

#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/shell/main_shell_sitzung.h"
#include "services/sitzung/sync_service.h"
#include "views/sitzung/session_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

using test::warteBis;

// Three tables run through plain functions here, with no panel or service built. A failing row
// prints its key or input text, so the broken case can be found without a debugger.
TEST(SitzungAnsichten, RollenUndAdressen) {
    struct Rolle {
        const char* key;
        Icon icon;
        QRgb farbe;
    };
    // The "video" row stands for a role the lookup has no entry of its own for: it gets the person
    // icon and the same grey as "allgemein", so only the icon tells the two apart.
    for (const Rolle& r : std::vector<Rolle>{{"licht", ic::lightbulb_outline, 0xEF9F27},
                                             {"regie", ic::theater_comedy, 0x7F77DD},
                                             {"ton", ic::music_note, 0x378ADD},
                                             {"buehne", ic::chair, 0x8BC34A},
                                             {"inspizient", ic::headset_mic, 0xE24B4A},
                                             {"allgemein", ic::groups, 0xB0BEC5},
                                             {"video", ic::person, 0xB0BEC5}}) {
        EXPECT_EQ(sessionRolleIcon(QString::fromLatin1(r.key)), r.icon) << r.key;
        // QColor::rgb() sets the alpha byte, so 0xFFEF9F27 is cut to 0xEF9F27 before it is
        // compared with the 24-bit values of the table.
        EXPECT_EQ(sessionRolleFarbe(QString::fromLatin1(r.key)).rgb() & 0xFFFFFF, r.farbe) << r.key;
    }
    struct Label {
        const char *key, *de, *en;
    };
    // "regie" keeps its German word in English, and an empty key must give an empty label, not a
    // placeholder.
    for (const Label& l : std::vector<Label>{{"buehne", "Bühne", "Stage"},
                                             {"licht", "Licht", "Lighting"},
                                             {"ton", "Ton", "Sound"},
                                             {"inspizient", "Inspizient", "Stage manager"},
                                             {"allgemein", "Allgemein", "General"},
                                             {"regie", "Regie", "Regie"},
                                             {"", "", ""}}) {
        // The labels need fromUtf8 because the "ü" in "Bühne" takes two bytes; read as Latin-1 it
        // would become two characters.
        EXPECT_EQ(sessionRolleLabel(QString::fromUtf8(l.key), texteFuer(QStringLiteral("de"), QStringLiteral("de"))),
                  QString::fromUtf8(l.de))
            << l.key;
        EXPECT_EQ(sessionRolleLabel(QString::fromUtf8(l.key), texteFuer(QStringLiteral("en"), QStringLiteral("de"))),
                  QString::fromUtf8(l.en))
            << l.key;
    }
    struct Fall {
        const char* text;
        const char* adresse;
        int port;
    };
    for (const Fall& f : std::vector<Fall>{{" 192.168.1.5 ", "192.168.1.5", 8765},
                                           {"192.168.1.5:9000", "192.168.1.5", 9000},
                                           {"192.168.1.5: 9001 ", "192.168.1.5", 9001},
                                           {"192.168.1.5:", "192.168.1.5", 8765},
                                           {"192.168.1.5:abc", "192.168.1.5", 8765},
                                           {"192.168.1.5:9000:1", "192.168.1.5", 9000}}) {
        const auto [a, p] = sessionAdresseLesen(QString::fromLatin1(f.text));
        EXPECT_EQ(a, QString::fromLatin1(f.adresse)) << f.text;
        EXPECT_EQ(p, f.port) << f.text;
    }
}

// Each test gets its own fixture, so both services start without a session. Members are destroyed
// in reverse order: the services go first, then the state, and the directory whose path the state
// was given goes last.
class SitzungPanel : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the German titles and notices expected below
    // depend on it.
    static void SetUpTestSuite() { setzeSprache(QStringLiteral("de")); }
    QTemporaryDir dir;
    AppState state{dir.path()};
    SyncService host;
    SyncService gast;
};

// Host and guest run in one process and meet over the loopback address. The panels watch them
// through connect, host stop and the guest's error, so the steps build on each other and can't be
// reordered.
TEST_F(SitzungPanel, VerbundenGetrenntUndFolgen) {
    SessionControls panel(host, state);
    panel.resize(700, 500);
    panel.show();
    // isVisibleTo asks whether the part would show if the panel did, so the answer does not hang
    // on when the window system really maps the window.
    EXPECT_TRUE(panel.getrenntTeil()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.verbundenTeil()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.fehlerBox()->isVisibleTo(&panel));
    // Following works in every state.
    panel.folgenSchalter()->click();
    EXPECT_TRUE(state.followRemoteCue);

    // The port argument is 0 and the number is read back from host.port afterwards, so the test
    // never assumes a particular free port.
    host.startHost(QStringLiteral("1"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                   std::nullopt, 0);
    // The guest passes the same "1" as the host. Its role is one that does not exist, which leads
    // to the person icon checked on its chip below.
    gast._gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("1"), host.port, QStringLiteral("Ton"),
                      QStringLiteral("gibtsnicht"));
    // The join needs the event loop, hence the wait. It is an ASSERT because chips[1] is read next
    // and would be out of range with a single chip.
    ASSERT_TRUE(warteBis([&] { return panel.chips().size() == 2; }));
    EXPECT_TRUE(panel.verbundenTeil()->isVisibleTo(&panel));
    const auto chips = panel.chips();
    EXPECT_TRUE(chips[0]->stern());
    EXPECT_FALSE(chips[1]->stern());
    EXPECT_EQ(chips[1]->icon(), ic::person);

    // A guest's address panel names its host and no further addresses.
    SessionAnschrift beimGast(gast);
    beimGast.show();
    beimGast.setEigeneAdressen({{QStringLiteral("10.0.0.9"), QStringLiteral("eth1")}});
    // The title carries the name given to startHost, which the guest has to receive first, so it
    // is polled rather than read at once.
    ASSERT_TRUE(warteBis([&] { return beimGast.titel() == u"Host: Regie"; }));
    EXPECT_EQ(beimGast.anschrift(), QStringLiteral("127.0.0.1:%1").arg(host.port));
    EXPECT_TRUE(beimGast.weitere().isEmpty());
    SessionAnschrift beimHost(host);
    beimHost.show();
    beimHost.setEigeneAdressen({{host.localIp, QStringLiteral("eth0")}, {QStringLiteral("10.0.0.9"), QStringLiteral("eth1")}});
    EXPECT_EQ(beimHost.titel(), QStringLiteral("So treten andere bei"));
    EXPECT_EQ(beimHost.weitere(), QStringList{QStringLiteral("10.0.0.9:%1   eth1").arg(host.port)});

    host.stop();
    // The address is expected to be gone as soon as stop() returns, while the panel's change to
    // its disconnected part may take a few turns of the event loop.
    EXPECT_TRUE(beimHost.anschrift().isEmpty());
    EXPECT_TRUE(warteBis([&] { return !panel.verbundenTeil()->isVisibleTo(&panel); }));
    // The guest keeps trying: its error box offers to cancel.
    ASSERT_TRUE(warteBis([&] { return gast.hasError; }));
    // This panel is built only after the error has occurred, so it has to show the state it finds
    // and can't rely on a later change to open the box.
    SessionControls beimGastPanel(gast, state);
    beimGastPanel.show();
    EXPECT_TRUE(beimGastPanel.fehlerBox()->isVisibleTo(&beimGastPanel));
}

// A remembered session with a code that no store kept, after one crash: it is not taken
// up, the user is told why (in both languages), and the join dialog starts with the
// host's address, the name and the role (the code field, the only one empty, has the
// focus). Once a session stands the dialog starts empty again.
TEST_F(SitzungPanel, NichtAufgenommeneSitzungFuelltDenBeitritt) {
    // The record says that a code was in use but carries none. The address and port under "ziel",
    // the name and the role are what the join dialog is expected to offer later.
    gast.wiederAufnehmen(Json{{"kette", "k1"}, {"mitCode", true}, {"port", 9000}, {"name", "Ton"}, {"rolle", "ton"},
                              {"ziel", {{"adresse", "10.0.0.7"}, {"port", 9000}}}});
    EXPECT_FALSE(gast.zielAdresse);
    EXPECT_TRUE(gast.hasError);
    EXPECT_TRUE(gast.statusText.startsWith(QStringLiteral("Live-Session nicht wieder aufgenommen"))) << gast.statusText.toStdString();
    ASSERT_TRUE(gast.nichtWiederAufgenommen);
    // Fetching the text uses the notice up: the optional is empty afterwards, so it has to be set
    // again by hand before the German wording can be checked.
    EXPECT_EQ(gastgeberWechselText(gast, texteFuer(QStringLiteral("en"), QStringLiteral("de"))),
              QStringLiteral("The live session was not resumed: its code could not be kept safely on this computer (no "
                             "keyring). Under “Join” the address, your name and role are filled in; just enter the code again."));
    EXPECT_FALSE(gast.nichtWiederAufgenommen);
    gast.nichtWiederAufgenommen = NichtWiederAufgenommen{false};
    EXPECT_EQ(gastgeberWechselText(gast, texte()),
              QStringLiteral("Die Live-Session wurde nicht wieder aufgenommen: Der Code der Session ließ sich auf diesem "
                             "Rechner nicht sicher aufbewahren (kein Schlüsselbund). Unter „Beitreten“ stehen Adresse, "
                             "Name und Rolle bereit, nur den Code neu eingeben."));

    SessionControls panel(gast, state);
    panel.show();
    EXPECT_TRUE(panel.fehlerBox()->isVisibleTo(&panel));
    struct Gesehen {
        QString adresse, name, code, fokus;
        bool tonGewaehlt = false;
    };
    // The timer is queued before the dialog opens and fires inside the dialog's own event loop.
    // The callback writes to the local g by reference, so this relies on showSessionJoinDialog
    // returning only once the dialog is closed.
    const auto oeffnen = [&] {
        Gesehen g;
        QTimer::singleShot(0, [&g] {
            (void)warteBis([] { return QApplication::activeModalWidget() != nullptr; });
            QWidget* d = QApplication::activeModalWidget();
            // Without a dialog g keeps its empty defaults, and the expectations on it fail.
            if (!d) return;
            g.adresse = d->findChild<QLineEdit*>(QStringLiteral("beitreten-adresse"))->text();
            g.name = d->findChild<QLineEdit*>(QStringLiteral("beitreten-name"))->text();
            g.code = d->findChild<QLineEdit*>(QStringLiteral("beitreten-code"))->text();
            g.tonGewaehlt = d->findChild<QToolButton*>(QStringLiteral("rolle-ton"))->isChecked();
            // focusWidget() names the child that holds the focus within the dialog even if the
            // window itself is not active, as can happen without a real desktop.
            if (QWidget* f = d->focusWidget()) g.fokus = f->objectName();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        showSessionJoinDialog(&panel, gast);
        return g;
    };
    const Gesehen vorher = oeffnen();
    EXPECT_EQ(vorher.adresse, QStringLiteral("10.0.0.7:9000"));
    EXPECT_EQ(vorher.name, QStringLiteral("Ton"));
    EXPECT_TRUE(vorher.code.isEmpty());
    EXPECT_TRUE(vorher.tonGewaehlt);
    EXPECT_EQ(vorher.fokus, QStringLiteral("beitreten-code"));

    // Hosting a session and stopping it is enough to drop the remembered join data; no successful
    // join is needed.
    gast.startHost({}, QStringLiteral("Ton"), QStringLiteral("ton"), std::nullopt, true, std::nullopt, 0);
    ASSERT_TRUE(gast.isHost);
    gast.stop();
    const Gesehen nachher = oeffnen();
    EXPECT_TRUE(nachher.adresse.isEmpty());
    EXPECT_TRUE(nachher.name.isEmpty());
    EXPECT_FALSE(nachher.tonGewaehlt);
    EXPECT_EQ(nachher.fokus, QStringLiteral("beitreten-adresse"));
}

TEST(SitzungHinweise, TexteDesWechsels) {
    // This test does not use the fixture, so it can't count on the suite's language setup having
    // run and sets German itself.
    setzeSprache(QStringLiteral("de"));
    SyncService d;
    const AppLocalizations& t = texte();
    struct Fall {
        bool ich, weg;
        QString text;
    };
    // The name changes its meaning with the first flag: if this device took over, Anna is the host
    // that went away; otherwise she is the new one. The second flag separates an unreachable host
    // from one that left.
    for (const Fall& f : std::vector<Fall>{
             {true, true, QStringLiteral("Anna ist nicht mehr erreichbar. Dieses Gerät ist jetzt Host, die anderen verbinden sich von selbst.")},
             {true, false, QStringLiteral("Anna hat die Session verlassen. Dieses Gerät ist jetzt Host, die anderen verbinden sich von selbst.")},
             {false, true, QStringLiteral("Die Live-Session läuft jetzt bei Anna, die Verbindung steht.")},
             {false, false, QStringLiteral("Der Host hat die Session verlassen. Anna ist jetzt Host, die Verbindung steht.")}}) {
        d.gastgeberWechsel = GastgeberWechsel{f.ich, QStringLiteral("Anna"), f.weg};
        EXPECT_EQ(gastgeberWechselText(d, t), f.text);
        EXPECT_FALSE(d.gastgeberWechsel);
    }
    // With both notices pending, the one about the resumed session wins, and a single fetch clears
    // both. Otherwise the second call would still return the text about the change of host.
    d.gastgeberWechsel = GastgeberWechsel{true, QStringLiteral("Anna"), true};
    d.wiederAufgenommen = WiederAufgenommen{false, QStringLiteral("Bert")};
    EXPECT_EQ(gastgeberWechselText(d, t),
              QStringLiteral("Die Live-Session läuft weiter, verbunden mit Bert. Gefahren wird erst nach „Live übernehmen“."));
    EXPECT_TRUE(gastgeberWechselText(d, t).isEmpty());
}

}  // namespace
}  // namespace kulisso
