#include "services/showcontrol/jack_wache.h"

#include "services/showcontrol/midi_faden.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <jack/jack.h>

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kulisso {

namespace {

// ---- On the main loop -------------------------------------------------------------------

struct JackBeobachter {
    QPointer<QObject> kontext;
    std::function<void(const QString&)> weg;
    std::function<void()> ports;
};

std::vector<JackBeobachter>& jackBeobachter() {
    static std::vector<JackBeobachter> b;
    return b;
}

// A copy: a listener may open or close devices, which may add listeners.
std::vector<JackBeobachter> jackBeobachterJetzt() {
    auto& alle = jackBeobachter();
    std::erase_if(alle, [](const JackBeobachter& b) { return b.kontext.isNull(); });
    return alle;
}

void jackServerWegMelden(const QString& server) {
    for (const JackBeobachter& b : jackBeobachterJetzt())
        if (b.kontext && b.weg) b.weg(server);
}

// Registering a port of our own (a reader connecting) is a change too; several within
// a short time are one reading of the lists.
constexpr int kPortsBuendelnMs = 250;
bool s_portsGemeldet = false;

void jackPortsMelden() {
    if (s_portsGemeldet || !QCoreApplication::instance()) return;
    s_portsGemeldet = true;
    QTimer::singleShot(kPortsBuendelnMs, QCoreApplication::instance(), [] {
        s_portsGemeldet = false;
        for (const JackBeobachter& b : jackBeobachterJetzt())
            if (b.kontext && b.ports) b.ports();
    });
}

// ---- On the MIDI thread -----------------------------------------------------------------

struct Wache {
    QString server;
    jack_client_t* client = nullptr;
    // Set on JACK's thread the moment the server ends, before the main loop hears of it.
    std::atomic<bool> tot{false};
};

void wacheSchliessen(Wache& w) {
    if (!w.client) return;
    std::lock_guard sperre(rtMidiKlientSperre());
    jack_client_close(std::exchange(w.client, nullptr));
}

std::map<QString, std::unique_ptr<Wache>>& wachen() {
    static auto* m = [] {
        auto* neu = new std::map<QString, std::unique_ptr<Wache>>;
        midiBeimEnde([neu] {
            for (auto& [server, w] : *neu) wacheSchliessen(*w);
            delete neu;
        });
        return neu;
    }();
    return *m;
}

// JACK's thread of the watcher: the server is gone. By way of the main loop (the MIDI
// thread takes its requests from there): the client is closed on the MIDI thread, as JACK
// asks after a shutdown, before the readings the listeners may ask for.
void beiServerEnde(void* daten) {
    auto* w = static_cast<Wache*>(daten);
    w->tot = true;
    const QString server = w->server;
    midiAufHauptschleife([server] {
        midiAuftrag([server] {
            auto& m = wachen();
            auto it = m.find(server);
            if (it == m.end()) return;
            wacheSchliessen(*it->second);
            m.erase(it);
        });
        jackServerWegMelden(server);
    });
}

// JACK's thread of the watcher: a port came or went.
void beiPortWechsel(jack_port_id_t, int, void*) {
    midiAufHauptschleife([] { jackPortsMelden(); });
}

}  // namespace

QString jackServerName() {
    const QString name = qEnvironmentVariable("JACK_DEFAULT_SERVER");
    return name.isEmpty() ? QStringLiteral("default") : name;
}

bool jackWacheSichern(const QString& server) {
    auto& m = wachen();
    if (auto it = m.find(server); it != m.end()) return !it->second->tot;
    midiServerTodUeberleben();
    auto w = std::make_unique<Wache>();
    w->server = server;
    {
        std::lock_guard sperre(rtMidiKlientSperre());
        const QByteArray name = server.toLocal8Bit();
        w->client = jack_client_open("Kulisso", JackOptions(JackNoStartServer | JackServerName), nullptr, name.constData());
        if (!w->client) return false;  // no server there: the next listing asks again
        // A shutdown and the ports' changes reach only an active client.
        jack_on_shutdown(w->client, &beiServerEnde, w.get());
        jack_set_port_registration_callback(w->client, &beiPortWechsel, nullptr);
        if (jack_activate(w->client) != 0) {
            jack_client_close(std::exchange(w->client, nullptr));
            return false;
        }
    }
    m.emplace(server, std::move(w));
    return true;
}

void jackBeobachten(QObject* kontext, std::function<void(const QString&)> weg, std::function<void()> ports) {
    jackBeobachter().push_back({kontext, std::move(weg), std::move(ports)});
}

}  // namespace kulisso
