// GO, stop and test carried out: the message reaches a loopback receiver, and the
// log holds one line per attempt with its error or reason.
#include "hilfen.h"
#include "services/showcontrol/sc_versand.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

#include <QUdpSocket>

using namespace kulisso;
using namespace kulisso::test;

namespace {


// A UDP receiver on loopback that decodes what arrives.
struct Empfaenger {
    QUdpSocket sock;
    QList<OscNachricht> nachrichten;
    Empfaenger() {
        sock.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&sock, &QUdpSocket::readyRead, [this] {
            while (sock.hasPendingDatagrams()) {
                QByteArray d(int(sock.pendingDatagramSize()), Qt::Uninitialized);
                sock.readDatagram(d.data(), d.size());
                if (auto n = parseOsc(d)) nachrichten << *n;
            }
        });
    }
    ScTarget ziel(const char* protocol) const {
        ScTarget z;
        z.enabled = true;
        z.protocol = S(protocol);
        z.port = sock.localPort();
        return z;
    }
    bool warteAuf(qsizetype n) { return warteBis([&] { return nachrichten.size() >= n; }); }
};


}  // namespace

TEST(ScVersand, GoKommtAnUndWirdProtokolliert) {
    Empfaenger qlab;
    ScLog log;
    Ergebnis e;
    scGo(&log, scGoPlan(cue("audio", "12"), qlab.ziel("qlab"), scharf, de), de, e.fangen());
    ASSERT_TRUE(e.abwarten());
    EXPECT_EQ(e.wert, std::nullopt);
    ASSERT_TRUE(qlab.warteAuf(1));
    EXPECT_EQ(qlab.nachrichten[0], (OscNachricht{S("/cue/12/start"), {}}));

    ASSERT_EQ(log.eintraege().size(), 1);
    const ScLogEintrag& z = log.eintraege()[0];
    EXPECT_TRUE(z.ausgehend);
    EXPECT_EQ(z.adresse, "/cue/12/start");
    EXPECT_EQ(z.gegenstelle, S("Audio → 127.0.0.1:") + QString::number(qlab.sock.localPort()));
    EXPECT_FALSE(z.fehler);
}

TEST(ScVersand, VerweigerungUngueltigUndFehlschlag) {
    ScLog log;
    Empfaenger ziel;

    // Refused: one "nicht gesendet" line with the reason, nothing for the caller.
    Ergebnis aus;
    ScTarget z = ziel.ziel("eos");
    z.enabled = false;
    scGo(&log, scGoPlan(cue("licht", "3"), z, scharf, de), de, aus.fangen());
    ASSERT_TRUE(aus.abwarten());
    EXPECT_EQ(aus.wert, std::nullopt);
    ASSERT_EQ(log.eintraege().size(), 1);
    EXPECT_EQ(log.eintraege()[0].adresse, "nicht gesendet");
    EXPECT_EQ(log.eintraege()[0].fehler, S("Ziel „Licht“ ist ausgeschaltet."));
    EXPECT_EQ(log.eintraege()[0].zeile().mid(13),
              "→ Licht · Cue Q3  nicht gesendet  FEHLER: Ziel „Licht“ ist ausgeschaltet.");

    // An invalid MIDI trigger: the caller gets the text, the log stays as it was.
    Ergebnis ungueltig;
    scGo(&log, scGoPlan(cue("licht", "3", "note:"), ziel.ziel("midi"), scharf, de), de, ungueltig.fangen());
    ASSERT_TRUE(ungueltig.abwarten());
    EXPECT_EQ(ungueltig.wert, S("Ungültiger MIDI-Trigger: note:"));
    EXPECT_EQ(log.eintraege().size(), 1);

    // A failed send is reported and logged with its error.
    Ergebnis fehl;
    setzeSprache(S("de"));
    scGo(&log, scGoPlan(cue("licht", "3"), ziel.ziel("msc"), scharf, de), de, fehl.fangen());
    ASSERT_TRUE(fehl.abwarten());
    EXPECT_EQ(fehl.wert, S("Kein MIDI-Gerät gewählt"));
    ASSERT_EQ(log.eintraege().size(), 2);
    EXPECT_EQ(log.eintraege()[0].adresse, "MSC GO");
    EXPECT_EQ(log.eintraege()[0].fehler, S("Kein MIDI-Gerät gewählt"));
    EXPECT_EQ(log.eintraege()[0].gegenstelle, "Licht → kein Gerät");
}

TEST(ScVersand, NotStoppNacheinanderMitEinemEosStand) {
    Empfaenger eins, zwei, drei;
    ScLog log;
    ScStoppRegel regel;
    const qint64 jetzt = 50'000'000;
    const EosFadeStand stand{.prozent = 40, .prozentSeitUs = jetzt - 1'000'000, .prozentWechsel = 1};
    ScTarget ma = drei.ziel("ma3");
    ScTarget aus = drei.ziel("qlab");
    aus.enabled = false;
    QList<std::pair<QString, ScTarget>> ziele = {{S("licht"), eins.ziel("eos")},
                                                {S("video"), zwei.ziel("eos")},
                                                {S("technik"), ma},
                                                {S("audio"), aus},
                                                {S("sonstige"), drei.ziel("qlab")}};
    bool fertig = false;
    QList<ScStoppAusgang> ausgaenge;
    scStopAlle(&log, ziele,
               [&](const QString& key, const ScTarget& z) {
                   return scStopPlanFuerZiel(key, z, regel, stand, jetzt, de);
               },
               de, [&](const QList<ScStoppAusgang>& a) {
                   ausgaenge = a;
                   fertig = true;
               });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    // Refused targets are told with their reason; a switched-off one is not listed.
    using A = ScStoppAusgang::Art;
    QList<std::pair<QString, A>> arten;
    for (const ScStoppAusgang& a : ausgaenge) arten.append({a.key, a.art});
    EXPECT_EQ(arten, (QList<std::pair<QString, A>>{{S("licht"), A::gesendet},
                                                   {S("video"), A::verweigert},
                                                   {S("technik"), A::verweigert},
                                                   {S("sonstige"), A::gesendet}}));
    ASSERT_EQ(ausgaenge.size(), 4);
    // The one Eos report allowed the first console's stop; for the second it says nothing of now.
    EXPECT_TRUE(ausgaenge[1].grund.startsWith(S("Kein Stopp: Seit dem letzten Stopp"))) << ausgaenge[1].grund.toStdString();
    EXPECT_EQ(ausgaenge[2].grund, S("Kein Stopp: Die grandMA meldet nicht, ob eine Überblendung läuft."));
    EXPECT_EQ(ausgaenge[2].gegenstelle.section(u' ', 0, 0), S("Technik"));

    // Both departments share the one Eos status: the first is stopped, the second refused.
    ASSERT_TRUE(eins.warteAuf(1));
    EXPECT_EQ(eins.nachrichten[0].adresse, "/eos/key/stop");
    ASSERT_TRUE(drei.warteAuf(1));
    EXPECT_EQ(drei.nachrichten[0].adresse, "/stop");
    EXPECT_TRUE(zwei.nachrichten.isEmpty());

    // Lines oldest first: Eos sent, Eos refused, grandMA refused, QLab sent.
    QStringList zeilen;
    for (auto it = log.eintraege().crbegin(); it != log.eintraege().crend(); ++it)
        zeilen << it->gegenstelle.section(u' ', 0, 0) + u' ' + it->adresse;
    EXPECT_EQ(zeilen, (QStringList{S("Licht /eos/key/stop"), S("Video nicht gesendet"), S("Technik nicht gesendet"),
                                   S("Sonstige /stop")}));
}

// The emergency stop tells of every target what became of its stop: a console on a
// closed TCP port failed with the send's error, the one at oscdump got its stop, an X32
// has no stop message and is told so.
TEST(ScVersand, NotStoppNenntJedesZielMitSeinemAusgang) {
    OscDump dump(false);
    ASSERT_TRUE(dump.laeuft());
    ScLog log;
    ScStoppRegel regel;
    ScTarget zu;
    zu.enabled = true;
    zu.protocol = S("qlab");
    zu.useTcp = true;
    zu.port = freierPort();
    ScTarget offen;
    offen.enabled = true;
    offen.protocol = S("qlab");
    offen.port = dump.port();
    ScTarget x32 = offen;
    x32.protocol = S("x32");
    const QList<std::pair<QString, ScTarget>> ziele = {{S("licht"), zu}, {S("audio"), offen}, {S("video"), x32}};
    const AppLocalizationsEn englisch;
    bool fertig = false;
    QList<ScStoppAusgang> ausgaenge;
    scStopAlle(&log, ziele,
               [&](const QString& key, const ScTarget& z) {
                   return scStopPlanFuerZiel(key, z, regel, std::nullopt, 0, englisch);
               },
               englisch, [&](const QList<ScStoppAusgang>& a) {
                   ausgaenge = a;
                   fertig = true;
               });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    ASSERT_EQ(ausgaenge.size(), 3);
    EXPECT_EQ(ausgaenge[0].key, S("licht"));
    EXPECT_EQ(ausgaenge[0].art, ScStoppAusgang::Art::fehlgeschlagen);
    EXPECT_TRUE(ausgaenge[0].gegenstelle.contains(QString::number(zu.port))) << ausgaenge[0].gegenstelle.toStdString();
    EXPECT_FALSE(ausgaenge[0].grund.isEmpty());
    EXPECT_EQ(ausgaenge[1], (ScStoppAusgang{S("audio"), S("Audio → 127.0.0.1:") + QString::number(dump.port()),
                                            ScStoppAusgang::Art::gesendet, {}}));
    EXPECT_EQ(ausgaenge[2], (ScStoppAusgang{S("video"), S("Video → 127.0.0.1:") + QString::number(dump.port()),
                                            ScStoppAusgang::Art::verweigert,
                                            S("No stop: this protocol has no stop command.")}));
    ASSERT_TRUE(dump.warteAufNutzZeilen(1));
    EXPECT_TRUE(dump.nutzZeilen()[0].startsWith(S("/stop"))) << dump.nutzZeilen()[0].toStdString();
}

TEST(ScVersand, TestnachrichtWirdNurFuerOscProtokolliert) {
    Empfaenger eos;
    ScLog log;
    ScTarget z = eos.ziel("eos");
    z.enabled = false;  // a test goes out anyway
    Ergebnis e;
    scGesendet(&log, scTestSendung(S("licht"), z, de), e.fangen());
    ASSERT_TRUE(e.abwarten());
    ASSERT_TRUE(eos.warteAuf(1));
    EXPECT_EQ(eos.nachrichten[0].adresse, "/eos/ping");
    ASSERT_EQ(log.eintraege().size(), 1);
    EXPECT_EQ(log.eintraege()[0].args, "Test");

    Ergebnis midi;
    scGesendet(&log, scTestSendung(S("licht"), eos.ziel("midi"), de), midi.fangen());
    ASSERT_TRUE(midi.abwarten());
    EXPECT_TRUE(midi.wert);  // no device chosen
    EXPECT_EQ(log.eintraege().size(), 1);
}
