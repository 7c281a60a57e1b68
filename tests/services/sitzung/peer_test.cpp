// Real processes: each peer is the library started as the application starts it, with
// its own data and settings folder, on a free loopback port.

#include "gemeinsam/warten.h"
#include "models/json_lesen.h"
#include "services/geteilt/shared_file.h"
#include "services/sitzung/sync_service.h"
#include "sitzung_hilfen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>


namespace kulisso {
namespace {

using test::StillerGast;
using test::warteBis;

class Peer {
public:
    explicit Peer(const QString& ordner) : m_ordner(ordner) { starten(); }
    ~Peer() {
        if (m_p->state() != QProcess::NotRunning) {
            m_p->kill();
            m_p->waitForFinished(10000);
        }
    }
    void starten() {
        m_p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KULISSO_DATEN"), m_ordner + QStringLiteral("/daten"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner + QStringLiteral("/einstellungen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_ordner);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_p->setProcessEnvironment(env);
        m_p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(m_p.get(), &QProcess::readyReadStandardOutput, [this] {
            while (m_p->canReadLine()) {
                const QByteArray z = m_p->readLine().trimmed();
                if (z.startsWith('{')) stand = Json::parse(z.toStdString(), nullptr, false);
            }
        });
        stand = Json();
        m_p->start(QStringLiteral(SITZUNG_PEER), {});
    }
    void sag(const QString& befehl) { m_p->write((befehl + u'\n').toUtf8()); }
    bool warte(const std::function<bool(const Json&)>& f, int ms = 60000) {
        return warteBis([&] { return stand.is_object() && f(stand); }, ms);
    }
    void toeten() {
        ::kill(pid_t(m_p->processId()), SIGKILL);
        m_p->waitForFinished(10000);
    }
    bool beendet(int ms = 30000) { return warteBis([&] { return m_p->state() == QProcess::NotRunning; }, ms); }
    int exitCode() const { return m_p->exitCode(); }
    qint64 pid() const { return m_p->processId(); }
    const QString& ordner() const { return m_ordner; }

    Json stand;

private:
    QString m_ordner;
    std::unique_ptr<QProcess> m_p;
};

int freierPort() {
    QTcpServer s;
    s.listen(QHostAddress::AnyIPv4, 0);
    return s.serverPort();
}

class SitzungPeers : public ::testing::Test {
protected:
    std::unique_ptr<Peer> peer(const QString& name) {
        return std::make_unique<Peer>(m_dir.filePath(name));
    }
    bool bereit(Peer& p) { return p.warte([](const Json& s) { return s.contains("isHost"); }); }
    QTemporaryDir m_dir;
    const int port = freierPort();
};

TEST_F(SitzungPeers, BeitrittBearbeitungenGoUndUebergabe) {
    auto h = peer(QStringLiteral("h"));
    auto a = peer(QStringLiteral("a"));
    auto b = peer(QStringLiteral("b"));
    ASSERT_TRUE(bereit(*h) && bereit(*a) && bereit(*b));
    h->sag(QStringLiteral("show Faust"));
    h->sag(QStringLiteral("host %1 Regie").arg(port));
    ASSERT_TRUE(h->warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
    a->sag(QStringLiteral("join %1 Licht").arg(port));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["users"] == 2 && s["show"] == "Faust"; }));
    // The guest sends the taken-over show back once; the host answers it: then all is said.
    ASSERT_TRUE(h->warte([](const Json& s) { return s["prodSyncs"] == 1; }));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["prodSyncs"] == 2; }));

    // Ten edits 100 ms apart: one production reaches the guest 800 ms after the last,
    // none of the names in between.
    h->sag(QStringLiteral("edits 10 100"));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["show"] == "Faust#1"; }));
    for (const Json& n : a->stand["namen"]) {
        const std::string name = n;
        EXPECT_TRUE(name.rfind("Faust#", 0) != 0 || name == "Faust#1") << a->stand["namen"].dump();
    }
    EXPECT_GE(h->stand["namen"].size(), 11u);
    EXPECT_EQ(a->stand["prodSyncs"], 3);

    b->sag(QStringLiteral("join %1 Ton").arg(port));
    ASSERT_TRUE(b->warte([](const Json& s) { return s["users"] == 3 && s["show"] == "Faust#1"; }));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["users"] == 3; }));

    // A claim race: everybody agrees on one holder.
    a->sag(QStringLiteral("claim"));
    b->sag(QStringLiteral("claim"));
    ASSERT_TRUE(warteBis([&] {
        const Json& x = h->stand;
        return x["fahrerId"] != "host" && a->stand["fahrerId"] == x["fahrerId"] && b->stand["fahrerId"] == x["fahrerId"];
    }));

    // The host leaves: the longest-connected guest takes over, the other follows.
    h->sag(QStringLiteral("quit"));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
    EXPECT_EQ(a->stand["gastgeberWechsel"], Json::parse(R"({"ich":true,"weg":false})"));
    ASSERT_TRUE(b->warte([](const Json& s) { return s["isConnected"] == true && s["users"] == 2; }));
    EXPECT_TRUE(h->beendet());
    EXPECT_EQ(h->exitCode(), 0);
}

TEST_F(SitzungPeers, GetoeteterHostWirdErsetzt) {
    auto h = peer(QStringLiteral("h"));
    auto a = peer(QStringLiteral("a"));
    auto b = peer(QStringLiteral("b"));
    ASSERT_TRUE(bereit(*h) && bereit(*a) && bereit(*b));
    h->sag(QStringLiteral("host %1 Regie").arg(port));
    ASSERT_TRUE(h->warte([](const Json& s) { return s["isConnected"] == true; }));
    a->sag(QStringLiteral("join %1 Licht").arg(port));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["users"] == 2; }));
    b->sag(QStringLiteral("join %1 Ton").arg(port));
    ASSERT_TRUE(b->warte([](const Json& s) { return s["users"] == 3; }));
    QElapsedTimer uhr;
    uhr.start();
    h->toeten();
    ASSERT_TRUE(a->warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
    EXPECT_GE(uhr.elapsed(), 4900);
    EXPECT_EQ(a->stand["gastgeberWechsel"], Json::parse(R"({"ich":true,"weg":true})"));
    ASSERT_TRUE(b->warte([](const Json& s) { return s["isConnected"] == true && s["users"] == 2; }));
    EXPECT_EQ(b->stand["isHost"], false);
}

TEST_F(SitzungPeers, WiederaufnahmeNachEinemAbsturzNichtNachZweien) {
    auto h = peer(QStringLiteral("h"));
    auto a = peer(QStringLiteral("a"));
    ASSERT_TRUE(bereit(*h) && bereit(*a));
    h->sag(QStringLiteral("host %1 Regie").arg(port));
    ASSERT_TRUE(h->warte([](const Json& s) { return s["isConnected"] == true; }));
    a->sag(QStringLiteral("join %1 Licht").arg(port));
    ASSERT_TRUE(a->warte([](const Json& s) { return s["users"] == 2; }));
    // One crash: the guest finds its session again.
    a->toeten();
    ASSERT_TRUE(h->warte([](const Json& s) { return s["users"] == 1; }));
    a->starten();
    ASSERT_TRUE(a->warte([](const Json& s) { return s["isConnected"] == true && s["users"] == 2; }));
    EXPECT_EQ(a->stand["absturzZaehler"], 1);
    EXPECT_EQ(a->stand["wiederAufgenommen"], Json::parse(R"({"ich":false})"));
    // A second crash in a row: the record is forgotten, nothing is resumed.
    a->toeten();
    a->starten();
    ASSERT_TRUE(a->warte([](const Json& s) { return s["absturzZaehler"] == 2; }));
    EXPECT_FALSE(a->warte([](const Json& s) { return s["isConnected"] == true; }, 3000));
    EXPECT_EQ(a->stand["wiederaufnahmeVersucht"], false);
}

// A guest whose session has a code, killed and started again (one crash in a row), on a
// computer without a credential store: the code was kept nowhere, so the session is not
// taken up. It says why, and keeps the host's address, its name and role for the next
// join; the code is not in its files.
TEST_F(SitzungPeers, OhneSchluesselbundSagtDerGastWarumErNichtWeitermacht) {
    auto h = peer(QStringLiteral("code-h"));
    auto g = peer(QStringLiteral("code-g"));
    ASSERT_TRUE(bereit(*h) && bereit(*g));
    h->sag(QStringLiteral("host %1 Regie geheim-4711").arg(port));
    ASSERT_TRUE(h->warte([](const Json& s) { return s["isConnected"] == true; }));
    g->sag(QStringLiteral("join %1 Licht geheim-4711").arg(port));
    ASSERT_TRUE(g->warte([](const Json& s) { return s["users"] == 2; }));
    g->toeten();
    ASSERT_TRUE(h->warte([](const Json& s) { return s["users"] == 1; }));
    g->starten();
    ASSERT_TRUE(g->warte([](const Json& s) { return s["nichtWiederAufgenommen"].is_object(); }, 10000));
    EXPECT_EQ(g->stand["absturzZaehler"], 1);
    EXPECT_EQ(g->stand["nichtWiederAufgenommen"], Json::parse(R"({"gastgeber":false})"));
    EXPECT_EQ(g->stand["vorlage"], (Json{{"adresse", "127.0.0.1"}, {"port", port}, {"name", "Licht"}, {"rolle", "licht"}}));
    EXPECT_EQ(g->stand["hasError"], true);
    EXPECT_NE(g->stand["statusText"].get<std::string>().find("nicht wieder aufgenommen"), std::string::npos);
    EXPECT_EQ(g->stand["isConnected"], false);
    QDirIterator alle(g->ordner(), QDir::Files, QDirIterator::Subdirectories);
    while (alle.hasNext()) {
        QFile f(alle.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("geheim-4711")) << f.fileName().toStdString();
    }
}

// A title committed and the program quit right after, before the push would have gone
// out: from the guest and from the host, at three delays, twice. The other computer has
// the title before the process has ended, and both boxes, read back, keep it.
TEST_F(SitzungPeers, DieLetzteBearbeitungVorDemBeendenKommtAn) {
    for (int runde = 0; runde < 2; ++runde)
        for (const int ms : {100, 300, 500})
            for (const bool vomGast : {true, false}) {
                const QString fall = QStringLiteral("%1-%2-%3").arg(runde).arg(ms).arg(vomGast ? u"gast" : u"host");
                SCOPED_TRACE(fall.toStdString());
                auto h = peer(fall + QStringLiteral("-h"));
                auto g = peer(fall + QStringLiteral("-g"));
                ASSERT_TRUE(bereit(*h) && bereit(*g));
                const int p = freierPort();
                h->sag(QStringLiteral("show Faust"));
                h->sag(QStringLiteral("host %1 Regie").arg(p));
                ASSERT_TRUE(h->warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
                g->sag(QStringLiteral("join %1 Licht").arg(p));
                ASSERT_TRUE(g->warte([](const Json& s) { return s["users"] == 2 && s["show"] == "Faust"; }));
                // The guest's push of the taken-over show and the host's answer: all is said.
                ASSERT_TRUE(h->warte([](const Json& s) { return s["prodSyncs"] == 1; }));
                ASSERT_TRUE(g->warte([](const Json& s) { return s["prodSyncs"] == 2; }));

                const std::string titel = "Gewitter " + fall.toStdString();
                Peer& wer = vomGast ? *g : *h;
                Peer& anderer = vomGast ? *h : *g;
                wer.sag(QStringLiteral("titelquit %1 ").arg(ms) + QString::fromStdString(titel));
                ASSERT_TRUE(wer.beendet());
                EXPECT_EQ(wer.exitCode(), 0);
                // What the quitting computer sent came before its leaving: the host sees its
                // guest go, the guest has taken the session over.
                if (vomGast)
                    ASSERT_TRUE(anderer.warte([](const Json& s) { return s["users"] == 1; }));
                else
                    ASSERT_TRUE(anderer.warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
                EXPECT_EQ(anderer.stand["titel"], titel);
                anderer.sag(QStringLiteral("quit"));
                ASSERT_TRUE(anderer.beendet());

                for (Peer* wieder : {h.get(), g.get()}) {
                    wieder->starten();
                    ASSERT_TRUE(bereit(*wieder));
                    EXPECT_EQ(wieder->stand["titel"], titel);
                    wieder->sag(QStringLiteral("quit"));
                    ASSERT_TRUE(wieder->beendet());
                }
            }
}

// A title committed and the session left right after, as the disconnect button leaves
// it, before the push would have gone out: from the guest (the host has the title once
// its guest is gone) and from the host (the successor has it once it has taken over).
TEST_F(SitzungPeers, DieLetzteBearbeitungVorDemTrennenKommtAn) {
    for (const int ms : {100, 700})
        for (const bool vomGast : {true, false}) {
            const QString fall = QStringLiteral("trennen-%1-%2").arg(ms).arg(vomGast ? u"gast" : u"host");
            SCOPED_TRACE(fall.toStdString());
            auto h = peer(fall + QStringLiteral("-h"));
            auto g = peer(fall + QStringLiteral("-g"));
            ASSERT_TRUE(bereit(*h) && bereit(*g));
            const int p = freierPort();
            h->sag(QStringLiteral("show Faust"));
            h->sag(QStringLiteral("host %1 Regie").arg(p));
            ASSERT_TRUE(h->warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
            g->sag(QStringLiteral("join %1 Licht").arg(p));
            ASSERT_TRUE(g->warte([](const Json& s) { return s["users"] == 2 && s["show"] == "Faust"; }));
            ASSERT_TRUE(h->warte([](const Json& s) { return s["prodSyncs"] == 1; }));
            ASSERT_TRUE(g->warte([](const Json& s) { return s["prodSyncs"] == 2; }));

            const std::string titel = "Sturm " + fall.toStdString();
            Peer& wer = vomGast ? *g : *h;
            Peer& anderer = vomGast ? *h : *g;
            wer.sag(QStringLiteral("titelleave %1 ").arg(ms) + QString::fromStdString(titel));
            ASSERT_TRUE(wer.warte([](const Json& s) { return s["isHost"] == false && s["users"] == 0; }));
            if (vomGast)
                ASSERT_TRUE(anderer.warte([](const Json& s) { return s["users"] == 1; }));
            else
                ASSERT_TRUE(anderer.warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
            EXPECT_EQ(anderer.stand["titel"], titel);
            EXPECT_EQ(wer.stand["titel"], titel);
        }
}

// The same for a production linked to a shared file: the quit writes the title into
// the file instead of leaving it to the save's delay.
TEST_F(SitzungPeers, DasBeendenSchreibtDieLetzteBearbeitungInDieGeteilteDatei) {
    for (const int ms : {100, 300, 500}) {
        SCOPED_TRACE(ms);
        const QString wo = QStringLiteral("geteilt-%1").arg(ms);
        const QString datei = m_dir.filePath(wo + QStringLiteral(".kulisso.json"));
        auto p = peer(wo);
        ASSERT_TRUE(bereit(*p));
        p->sag(QStringLiteral("show Faust"));
        p->sag(QStringLiteral("teilen ") + datei);
        const std::string titel = "Nebel " + std::to_string(ms);
        p->sag(QStringLiteral("titelquit %1 ").arg(ms) + QString::fromStdString(titel));
        ASSERT_TRUE(p->beendet());
        EXPECT_EQ(p->exitCode(), 0);
        const std::optional<Json> gelesen = SharedFile::read(datei);
        ASSERT_TRUE(gelesen);
        EXPECT_EQ((*gelesen)["scenes"][0]["cues"][0]["title"], titel);
    }
}

// Once with the real program: after one crash it hosts its remembered session again.
TEST_F(SitzungPeers, KulissoNimmtAlsHostWiederAuf) {
    const QString wo = m_dir.filePath(QStringLiteral("echt"));
    QDir().mkpath(wo + QStringLiteral("/einstellungen/Kulisso"));
    QDir().mkpath(wo + QStringLiteral("/daten/kulisso"));
    QFile einstellungen(wo + QStringLiteral("/einstellungen/Kulisso/Kulisso.conf"));
    ASSERT_TRUE(einstellungen.open(QIODevice::WriteOnly));
    einstellungen.write("[General]\nlauf_offen=true\nabstuerze_in_folge=0\n");  // the last run crashed
    einstellungen.close();
    QFile merk(wo + QStringLiteral("/daten/kulisso/live_sitzung.json"));
    ASSERT_TRUE(merk.open(QIODevice::WriteOnly));
    merk.write(QByteArray::fromStdString(
        Json{{"kette", "KX"}, {"port", port}, {"name", "Regie"}, {"rolle", "regie"}, {"gastgeber", true}}.dump()));
    merk.close();
    QProcess kulisso;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KULISSO_DATEN"), wo + QStringLiteral("/daten"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), wo + QStringLiteral("/einstellungen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), wo);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    kulisso.setProcessEnvironment(env);
    kulisso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kulisso.start(QStringLiteral(KULISSO_PROGRAMM), {});
    SyncService frage;
    std::optional<SitzungsAuskunft> auskunft;
    bool gefragt = false;
    ASSERT_TRUE(warteBis([&] {
        if (!gefragt) {
            gefragt = true;
            frage._sitzungAbfragen(QStringLiteral("127.0.0.1"), port, [&](std::optional<SitzungsAuskunft> a) {
                auskunft = a;
                gefragt = a.has_value();
            });
        }
        return auskunft.has_value();
    }, 60000));
    EXPECT_EQ(auskunft->kette, QStringLiteral("KX"));
    EXPECT_EQ(auskunft->name, QStringLiteral("Regie"));
    EXPECT_TRUE(auskunft->id.startsWith(QStringLiteral("host-")));
    kulisso.kill();
    kulisso.waitForFinished(10000);
}

// The peak of a process's resident memory, in KiB.
qint64 hoechsterSpeicherKiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("VmHWM:")) return z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A guest on a WebSocket of the test: says hello, counts the notes it is passed.
struct LeserGast {
    explicit LeserGast(int port, const char* id) : m_id(id) {
        ws.setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
        ws.setMaxAllowedIncomingFrameSize(64 * 1024 * 1024);
        QObject::connect(&ws, &QWebSocket::connected, [this] {
            ws.sendTextMessage(QString::fromStdString(Json{{"type", "hello"}, {"name", m_id}, {"role", "ton"}, {"id", m_id},
                                                           {"pin", ""}, {"fn", 0}, {"fz", 0}, {"fi", ""}}
                                                          .dump()));
        });
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& t) {
            if (t.size() > 1024 && t.contains(QLatin1String(R"("type":"note_add")"))) ++notizen;
            // A guest that reads answers the host's ping.
            if (t.size() < 1024 && t.contains(QStringLiteral(R"("type":"ping")"))) ws.sendTextMessage(QStringLiteral(R"({"type":"pong"})"));
        });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] { zu = true; });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    QWebSocket ws;
    std::string m_id;
    int notizen = 0;
    bool zu = false;
};

// A guest that stops reading (a stalled network, a sleeping laptop): its socket takes
// almost nothing, it reads nothing and still answers the host's pings. Another guest
// sends large notes, which the host passes on to every other guest. What waits for the
// stalled guest is bounded: it is taken out of the session, the guest that reads gets
// every note, and the host's memory, read from /proc, grows by far less than what was
// sent.
TEST_F(SitzungPeers, EinGastDerNichtLiestBringtDenHostNichtUm) {
    auto h = peer(QStringLiteral("stau"));
    ASSERT_TRUE(bereit(*h));
    h->sag(QStringLiteral("host %1 Regie").arg(port));
    ASSERT_TRUE(h->warte([](const Json& s) { return s["isHost"] == true && s["isConnected"] == true; }));
    StillerGast still(port);
    ASSERT_TRUE(still.warteOffen());
    still.sende({{"type", "hello"}, {"name", "Still"}, {"role", "licht"}, {"id", "still"}, {"pin", ""},
                 {"fn", 0}, {"fz", 0}, {"fi", ""}});
    ASSERT_TRUE(h->warte([](const Json& s) { return s["users"] == 2; }));
    LeserGast leser(port, "leser");
    ASSERT_TRUE(h->warte([](const Json& s) { return s["users"] == 3; }));
    LeserGast sender(port, "sender");
    ASSERT_TRUE(h->warte([](const Json& s) { return s["users"] == 4; }));
    // The stalled guest answers every ping: only what waits for it can take it out.
    QTimer pong;
    QObject::connect(&pong, &QTimer::timeout, [&] { still.sende({{"type", "pong"}}); });
    pong.start(1000);

    const qint64 vorher = hoechsterSpeicherKiB(h->pid());
    ASSERT_GT(vorher, 0);
    // Three times what may wait for one guest.
    constexpr int kNotizen = 3 * int(SyncService::kMaxRueckstau / (900 * 1024));
    // Each note once the guest that reads has the one before: the host keeps pace with
    // what comes in, and only what it passes on to the stalled guest can pile up.
    const std::string text(900 * 1024, 'x');
    int gesendet = 0;
    const auto naechste = [&] {
        if (gesendet >= kNotizen || leser.notizen < gesendet) return;
        sender.ws.sendTextMessage(QString::fromStdString(
            Json{{"type", "note_add"}, {"note", {{"id", "n" + std::to_string(gesendet)}, {"text", text}}}}.dump()));
        ++gesendet;
    };
    QObject::connect(&leser.ws, &QWebSocket::textMessageReceived, naechste);
    naechste();
    ASSERT_TRUE(warteBis([&] { return leser.notizen == kNotizen; }, 180000)) << leser.notizen;
    EXPECT_TRUE(h->warte([](const Json& s) { return s["users"] == 3; }, 10000)) << h->stand.dump();
    // What may wait for the stalled guest, and some room for the host's own work.
    const qint64 zuwachsMiB = (hoechsterSpeicherKiB(h->pid()) - vorher) / 1024;
    const qint64 gesendetMiB = qint64(kNotizen) * 900 / 1024;
    if (!test::kUnterAsan)
        EXPECT_LT(zuwachsMiB, SyncService::kMaxRueckstau / (1024 * 1024) + 40) << "sent " << gesendetMiB << " MiB";
    EXPECT_FALSE(leser.zu);
    EXPECT_FALSE(sender.zu);
}

}  // namespace
}  // namespace kulisso
