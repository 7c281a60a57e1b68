// Console status receiving against real peers: liblo's oscsend reports to the
// receiver as Eos, grandMA, QLab and Ableton Live would; oscdump stands in for QLab
// and Ableton Live to see the poll and the subscriptions; a plain socket sends a
// bundle and a damaged datagram and holds a port so the bind fails.
#include "hilfen.h"
#include "providers/app_state.h"
#include "services/showcontrol/sc_empfaenger.h"
#include "gemeinsam/warten.h"

#include <QProcess>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <sys/socket.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// liblo's oscsend: `typen` the OSC type tags, `werte` one value per tag that takes one.
void oscsend(quint16 port, const QString& adresse, const QString& typen = {}, const QStringList& werte = {}) {
    QStringList args{S("127.0.0.1"), QString::number(port), adresse};
    if (!typen.isEmpty()) args << typen << werte;
    ASSERT_EQ(QProcess::execute(S("oscsend"), args), 0) << adresse.toStdString();
}

// A state that was never started, receiving on a free port.
struct Empfang {
    AppState s;
    quint16 port = freierPort();
    explicit Empfang(bool an = true) {
        setzeSprache(S("de"));
        s.appLocale = S("de");
        s.scReceivePort = port;
        s.scReceive = an;
        if (an) s._applyScReceiver();
    }
    ~Empfang() {
        s.scReceive = false;
        s._applyScReceiver();
    }
    qsizetype zeilen() const { return s.scLogZeilen().size(); }
    bool warteAufZeilen(qsizetype n) { return warteBis([&] { return zeilen() >= n; }); }
    // Sends and waits for its log line.
    void melden(const QString& adresse, const QString& typen = {}, const QStringList& werte = {}) {
        const qsizetype vorher = zeilen();
        oscsend(port, adresse, typen, werte);
        ASSERT_TRUE(warteAufZeilen(vorher + 1)) << adresse.toStdString();
    }
    const ScLogEintrag& letzte() const { return s.scLogZeilen().first(); }
    const ConsoleStatus* status(const char* key) const { return s.scStatus.find(S(key)); }
};

ScTarget zielAuf(const char* protocol, quint16 port, bool abfragen = true) {
    ScTarget z;
    z.enabled = false;
    z.abfragen = abfragen;
    z.protocol = S(protocol);
    z.host = S("127.0.0.1");
    z.port = port;
    return z;
}

}  // namespace

TEST(ScEmpfang, EosGrossgeschriebenMitProzent) {
    Empfang e;
    e.melden(S("/EOS/OUT/ACTIVE/CUE/TEXT"), S("s"), {S("1/12 Tanz 3.0 50%")});
    EXPECT_EQ(e.letzte().adresse, S("/EOS/OUT/ACTIVE/CUE/TEXT"));
    EXPECT_FALSE(e.letzte().ausgehend);
    EXPECT_TRUE(e.letzte().verstanden);
    EXPECT_EQ(e.letzte().args, S("\"1/12 Tanz 3.0 50%\""));
    EXPECT_TRUE(e.letzte().gegenstelle.startsWith(S("127.0.0.1:")));
    const ConsoleStatus* eos = e.status("eos");
    ASSERT_NE(eos, nullptr);
    EXPECT_EQ(eos->label, S("Licht (ETC EOS)"));
    EXPECT_EQ(eos->gewerk, S("licht"));
    EXPECT_EQ(eos->aktiv, S("1/12 Tanz 3.0 50%"));
    EXPECT_EQ(eos->prozent, 50);
    EXPECT_EQ(eos->meldetVon, S("127.0.0.1"));
    // The stop rule reads the same fade on its clock.
    ASSERT_TRUE(e.s.scEosStatus.has_value());
    EXPECT_EQ(e.s.scEosStatus->prozent, 50.0);
    EXPECT_EQ(e.s.scEosStatus->prozentWechsel, 1);
    EXPECT_NEAR(double(*e.s.scEosStatus->prozentSeitUs), double(AppState::_scJetztUs()), 5e6);

    e.melden(S("/eos/out/pending/cue/text"), S("s"), {S("1/13 Ende 20%")});
    EXPECT_EQ(e.status("eos")->naechster, S("1/13 Ende 20%"));
    EXPECT_EQ(e.status("eos")->prozent, 50);
    EXPECT_EQ(e.status("eos")->prozentWechsel, 1);
}

TEST(ScEmpfang, EosProzentWechselZaehlen) {
    Empfang e;
    const struct {
        const char* text;
        std::optional<int> prozent;
        qint64 wechsel;
    } folge[] = {{"1/2 100%", 100, 1}, {"1/2 100 %", 100, 1}, {"1/3 Pause", std::nullopt, 2}, {"1/4 7 %  ", 7, 3}};
    for (const auto& f : folge) {
        e.melden(S("/eos/out/active/cue/text"), S("s"), {S(f.text)});
        EXPECT_EQ(e.status("eos")->prozent, f.prozent) << f.text;
        EXPECT_EQ(e.status("eos")->prozentWechsel, f.wechsel) << f.text;
    }
}

TEST(ScEmpfang, AdressenUndIhreQuellen) {
    Empfang e;
    // grandMA numeric form: the cue text from the number on.
    e.melden(S("/13.13.1.5.2"), S("ss"), {S("Go"), S("Cue 2.5 Finale")});
    ASSERT_NE(e.status("ma"), nullptr);
    EXPECT_EQ(e.status("ma")->aktiv, S("2.5 Finale"));
    EXPECT_EQ(e.status("ma")->label, S("Licht (grandMA3)"));
    e.melden(S("/13.13.1.5.3"), S("s"), {S("Cue 3")});
    EXPECT_FALSE(e.letzte().verstanden);
    // Any program's "…/next" lands in the shared entry; QLab's own row comes first.
    e.melden(S("/any/thing/next"), S("s"), {S("Szene 4")});
    ASSERT_NE(e.status("generic"), nullptr);
    EXPECT_EQ(e.status("generic")->label, S("Pult"));
    EXPECT_EQ(e.status("generic")->naechster, S("Szene 4"));
    e.melden(S("/qlab/next"), S("s"), {S("5 Donner")});
    EXPECT_EQ(e.status("qlab")->naechster, S("5 Donner"));
    EXPECT_EQ(e.status("generic")->naechster, S("Szene 4"));
    // A number goes in as its text; the reply prefix counts only in lower case.
    e.melden(S("/kulisso/active"), S("i"), {S("42")});
    EXPECT_EQ(e.status("generic")->aktiv, S("42"));
    e.melden(S("/REPLY/runningOrPausedCues"), S("s"), {S("{\"status\":\"ok\",\"data\":[]}")});
    EXPECT_FALSE(e.letzte().verstanden);
    e.melden(S("/gibt/es/nicht"));
    EXPECT_FALSE(e.letzte().verstanden);
    EXPECT_EQ(e.zeilen(), 7);
}

TEST(ScEmpfang, BuendelUndKaputteDatagrammeFallenStillWeg) {
    Empfang e;
    QUdpSocket s;
    const QByteArray nachricht = oscMessage(S("/eos/out/active/cue/text"), {OscWert(S("1/1"))});
    QByteArray buendel("#bundle\0", 8);
    buendel += QByteArray(8, '\0');
    buendel += char(0) + QByteArray(2, '\0') + char(nachricht.size());
    buendel += nachricht;
    s.writeDatagram(buendel, QHostAddress::LocalHost, e.port);
    // An integer announced by its tag whose bytes are missing.
    const QByteArray zahl = oscMessage(S("/eos/out/active/cue/text"), {OscWert(qint64(5))});
    s.writeDatagram(zahl.left(zahl.size() - 4), QHostAddress::LocalHost, e.port);
    s.writeDatagram(QByteArray("\xff\x00\x01", 3), QHostAddress::LocalHost, e.port);
    // Several datagrams pending at once are all read; of one source's burst the newest
    // counts, and each of the others is a line or counted in "… n weitere".
    for (int i = 0; i < 20; ++i)
        s.writeDatagram(oscMessage(S("/kulisso/active"), {OscWert(QString::number(i))}), QHostAddress::LocalHost, e.port);
    // One socket delivers in order: once the last one is there, the damaged
    // datagrams before it have been read and dropped.
    ASSERT_TRUE(warteBis([&] { return e.status("generic") && e.status("generic")->aktiv == u"19"; }));
    const auto gesehen = [&] {
        qint64 n = 0;
        for (const ScLogEintrag& z : e.s.scLogZeilen()) {
            if (z.adresse == u"/kulisso/active") ++n;
            else if (z.adresse.endsWith(u" weitere")) n += z.adresse.mid(2).section(u' ', 0, 0).toLongLong();
        }
        return n;
    };
    EXPECT_TRUE(warteBis([&] { return gesehen() == 20; })) << gesehen();
    EXPECT_EQ(e.status("eos"), nullptr);
    EXPECT_EQ(e.status("generic")->aktiv, S("19"));
}

TEST(ScEmpfang, QlabAbfrageUndAntworten) {
    OscDump qlab(false);
    ASSERT_TRUE(qlab.laeuft());
    Empfang e(false);
    e.s.scTargets.insert(S("audio"), zielAuf("qlab", qlab.port()));
    e.s.scReceive = true;
    e.s._applyScReceiver();
    // "/udpReplyPort" with our port, then the three polls at once and every second.
    ASSERT_TRUE(qlab.warteAufNutzZeilen(7));
    const QStringList z = qlab.nutzZeilen();
    EXPECT_EQ(z[0], S("/udpReplyPort i %1").arg(e.port));
    EXPECT_EQ(z.mid(1, 3), (QStringList{S("/runningOrPausedCues"), S("/cue/playhead/displayName"),
                                        S("/cue/playhead/number")}));
    EXPECT_EQ(z.mid(4, 3), z.mid(1, 3));

    // Replies as QLab sends them: consumed without a log line.
    oscsend(e.port, S("/reply/runningOrPausedCues"), S("s"),
            {S(R"({"status":"ok","data":[{"number":"1","name":"Intro"},{"listName":"Regen"},7,{}]})")});
    oscsend(e.port, S("/reply/cue/playhead/number"), S("s"), {S(R"({"status":"ok","data":" 2 "})")});
    oscsend(e.port, S("/reply/cue/playhead/displayName"), S("s"), {S(R"({"status":"ok","data":"Gewitter"})")});
    ASSERT_TRUE(warteBis([&] { return e.status("qlab") && e.status("qlab")->naechster == u"2 Gewitter"; }));
    EXPECT_EQ(e.status("qlab")->aktiv, S("1 Intro · Regen · "));
    EXPECT_EQ(e.status("qlab")->label, S("Audio (QLab)"));
    EXPECT_EQ(e.zeilen(), 0);
    oscsend(e.port, S("/reply/runningOrPausedCues"), S("s"), {S(R"({"status":"ok","data":[]})")});
    ASSERT_TRUE(warteBis([&] { return e.status("qlab")->aktiv == u"—"; }));
    // An answer to another request makes the entry and is logged as not matched; one
    // that is not "ok" is logged too.
    e.melden(S("/reply/cue/1/go"), S("s"), {S(R"({"status":"ok"})")});
    EXPECT_FALSE(e.letzte().verstanden);
    e.melden(S("/reply/runningOrPausedCues"), S("s"), {S(R"({"status":"error"})")});
    EXPECT_FALSE(e.letzte().verstanden);
    e.melden(S("/reply/runningOrPausedCues"), S("s"), {S("kein json")});
    EXPECT_FALSE(e.letzte().verstanden);

    // Stop: QLab gets its own reply port back.
    e.s.scReceive = false;
    e.s._applyScReceiver();
    ASSERT_TRUE(warteBis([&] { return qlab.nutzZeilen().contains(S("/udpReplyPort i 53001")); }));
    EXPECT_TRUE(e.s.scStatus.isEmpty());
    EXPECT_TRUE(e.s.qlabPlayheadName.isEmpty());
}

TEST(ScEmpfang, QlabOhneAbfrageBekommtNichts) {
    OscDump qlab(false);
    ASSERT_TRUE(qlab.laeuft());
    Empfang e(false);
    e.s.scTargets.insert(S("audio"), zielAuf("qlab", qlab.port(), false));
    e.s.scReceive = true;
    e.s._applyScReceiver();
    // No target asks to be polled: no poll runs, and nothing but a probe of our own
    // (which shows that oscdump listens) arrives.
    EXPECT_EQ(e.s.qlabAbfrage, nullptr);
    oscsend(qlab.port(), S("/probe"));
    ASSERT_TRUE(warteBis([&] { return qlab.nutzZeilen().contains(S("/probe")); }));
    EXPECT_EQ(qlab.nutzZeilen(), QStringList{S("/probe")});
}

TEST(ScEmpfang, AbletonAbosUndAntwortenAuf11001) {
    OscDump live(false);
    ASSERT_TRUE(live.laeuft());
    Empfang e(false);
    e.s.scTargets.insert(S("audio"), zielAuf("ableton", live.port()));
    e.s.scReceive = true;
    e.s._applyScReceiver();
    ASSERT_EQ(e.s.scAbletonEmpfangsFehler, std::nullopt);
    ASSERT_TRUE(live.warteAufNutzZeilen(2));
    EXPECT_EQ(live.nutzZeilen(), (QStringList{S("/live/song/start_listen/is_playing"),
                                          S("/live/view/start_listen/selected_scene")}));
    const struct {
        const char* adresse;
        const char* typen;
        QStringList werte;
        const char* text;
    } folge[] = {
        {"/live/song/get/is_playing", "T", {}, "läuft"},
        {"/live/view/get/selected_scene", "i", {S("2")}, "Szene 3 · läuft"},
        {"/live/song/get/is_playing", "F", {}, "Szene 3 · gestoppt"},
        {"/live/view/get/selected_scene", "s", {S("x")}, "Szene 3 · gestoppt"},
        {"/live/song/get/is_playing", "", {}, "Szene 3 · gestoppt"},
        {"/live/song/get/is_playing", "i", {S("1")}, "Szene 3 · gestoppt"},
    };
    for (const auto& f : folge) {
        const qsizetype vorher = e.zeilen();
        oscsend(11001, S(f.adresse), S(f.typen), f.werte);
        ASSERT_TRUE(e.warteAufZeilen(vorher + 1)) << f.adresse;
        EXPECT_TRUE(e.letzte().verstanden);
        EXPECT_EQ(e.status("ableton")->aktiv, S(f.text)) << f.adresse << " " << f.typen;
    }
    EXPECT_EQ(e.status("ableton")->label, S("Audio (Ableton)"));

    e.s.scReceive = false;
    e.s._applyScReceiver();
    ASSERT_TRUE(live.warteAufNutzZeilen(4));
    EXPECT_EQ(live.nutzZeilen().mid(2), (QStringList{S("/live/song/stop_listen/is_playing"),
                                                 S("/live/view/stop_listen/selected_scene")}));
}

TEST(ScEmpfang, BelegterPortWirdGemeldetBisErFreiIst) {
    // A socket without address reuse holds the port.
    QUdpSocket halter;
    ASSERT_TRUE(halter.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    Empfang e(false);
    e.s.scReceivePort = halter.localPort();
    e.s.scReceive = true;
    e.s._applyScReceiver();
    ASSERT_TRUE(e.s.scEmpfangsFehler.has_value());
    ASSERT_EQ(e.zeilen(), 1);
    EXPECT_EQ(e.letzte().adresse, S("Empfang nicht möglich"));
    EXPECT_EQ(e.letzte().gegenstelle, S("UDP-Port %1").arg(halter.localPort()));
    EXPECT_EQ(e.letzte().fehler, e.s.scEmpfangsFehler);
    EXPECT_FALSE(e.s.scEmpfangsFehler->isEmpty());

    // Freed and applied again: it listens, and the failure is gone.
    halter.close();
    e.s._applyScReceiver();
    EXPECT_EQ(e.s.scEmpfangsFehler, std::nullopt);
    const qsizetype vorher = e.zeilen();
    oscsend(e.s.scReceivePort, S("/kulisso/active"), S("s"), {S("A")});
    ASSERT_TRUE(e.warteAufZeilen(vorher + 1));
}

TEST(ScEmpfang, AusschaltenLeertDieKarten) {
    Empfang e;
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/1 40%")});
    ASSERT_FALSE(e.s.scStatus.isEmpty());
    e.s.scReceive = false;
    e.s._applyScReceiver();
    EXPECT_TRUE(e.s.scStatus.isEmpty());
    EXPECT_EQ(e.s.scEosStatus, std::nullopt);
    e.s.scReceive = true;
    e.s._applyScReceiver();
    EXPECT_TRUE(e.s.scStatus.isEmpty());
    e.melden(S("/eos/out/pending/cue/text"), S("s"), {S("1/2")});
    EXPECT_EQ(e.status("eos")->aktiv, S(""));
}

TEST(ScEmpfang, AdressHinweis) {
    Empfang e;
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/1")});
    ASSERT_TRUE(warteBis([&] { return !e.s.lokaleAdressen.isEmpty(); }));
    ScTarget eos = zielAuf("eos", 8000, false);
    eos.enabled = true;
    // The target names another computer while Eos reports from this one.
    eos.host = S("10.99.0.7");
    e.s.scTargets.insert(S("licht"), eos);
    const std::optional<ScAdressHinweis> h = e.s.scAdressHinweis(S("licht"));
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->absender, S("127.0.0.1"));
    EXPECT_EQ(h->vorschlag, S("127.0.0.1"));
    // Both name this computer; a host name; a target switched off.
    eos.host = S("localhost");
    e.s.scTargets.insert(S("licht"), eos);
    EXPECT_FALSE(e.s.scAdressHinweis(S("licht")).has_value());
    eos.host = S("pult.local");
    e.s.scTargets.insert(S("licht"), eos);
    EXPECT_FALSE(e.s.scAdressHinweis(S("licht")).has_value());
    eos.host = S("10.99.0.7");
    eos.enabled = false;
    e.s.scTargets.insert(S("licht"), eos);
    EXPECT_FALSE(e.s.scAdressHinweis(S("licht")).has_value());
    // QLab answers where it is asked from: never a hint.
    EXPECT_FALSE(e.s.scAdressHinweis(S("audio")).has_value());
}

TEST(ScEmpfang, GewerkNachZielUndErsatz) {
    Empfang e;
    // No Eos target: the report still shows, under light.
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/1")});
    EXPECT_EQ(e.status("eos")->gewerk, S("licht"));
    // An Eos target on "video" that is set to report: the label follows with the next message.
    e.s.scTargets.insert(S("video"), zielAuf("eos", 8000));
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/2")});
    EXPECT_EQ(e.status("eos")->gewerk, S("video"));
    EXPECT_EQ(e.status("eos")->label, S("Video (ETC EOS)"));
}

TEST(ScEmpfang, EosStoppNurWaehrendGemeldeterUeberblendung) {
    OscDump pult(false);
    ASSERT_TRUE(pult.laeuft());
    Empfang e;
    e.s.scEnabled = true;
    ScTarget eos = zielAuf("eos", pult.port(), false);
    eos.enabled = true;
    e.s.scTargets.insert(S("licht"), eos);
    const Cue c = cue("licht", "5");
    auto stoppen = [&] {
        Ergebnis r;
        e.s.stopCueExternal(c, r.fangen());
        EXPECT_TRUE(r.abwarten());
        return r.wert;
    };
    // Without a report no stop: the console's Stop/Back would go back one cue.
    EXPECT_EQ(stoppen(), std::nullopt);
    EXPECT_EQ(e.letzte().adresse, S("nicht gesendet"));
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/5 Nacht 3.0 40%")});
    EXPECT_EQ(stoppen(), std::nullopt);
    ASSERT_TRUE(pult.warteAufNutzZeilen(1));
    EXPECT_EQ(pult.nutzZeilen(), QStringList{S("/eos/key/stop")});
    // The same report allows one stop only; a new percentage allows the next.
    stoppen();
    EXPECT_EQ(e.letzte().adresse, S("nicht gesendet"));
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/5 Nacht 3.0 60%")});
    stoppen();
    ASSERT_TRUE(pult.warteAufNutzZeilen(2));
    // A finished fade refuses.
    e.melden(S("/eos/out/active/cue/text"), S("s"), {S("1/5 Nacht 3.0 100%")});
    stoppen();
    EXPECT_EQ(e.letzte().adresse, S("nicht gesendet"));
}
