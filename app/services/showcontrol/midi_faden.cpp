#include "services/showcontrol/midi_faden.h"

#include "utils/host/abschluss.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <signal.h>
#include <utility>

namespace kulisso {

namespace {

// The thread and its queue. Made on first use; stopped by the quit.
class MidiFaden {
public:
    // Null once the quit has begun without a thread, or has stopped it: nothing starts
    // the thread again then, and a request (a reader's destructor closing its port) is
    // dropped; the thread's last job closed every port.
    static MidiFaden* get() {
        if (!s_faden) {
            if (s_beendet || abschlussBegonnen()) return nullptr;
            s_faden = new MidiFaden;
            beimAbschluss(AbschlussStufe::steuerung, nullptr, &MidiFaden::beenden);
        }
        return s_faden;
    }

    void auftrag(std::function<void()> f) { QMetaObject::invokeMethod(m_ort, std::move(f), Qt::QueuedConnection); }
    void beimEnde(std::function<void()> f) { m_ende.push_back(std::move(f)); }

private:
    MidiFaden() {
        m_thread.setObjectName(QStringLiteral("MIDI"));
        m_ort = new QObject;
        m_ort->moveToThread(&m_thread);
        m_thread.start();
    }

    static void beenden() {
        s_beendet = true;
        MidiFaden* f = std::exchange(s_faden, nullptr);
        if (!f) return;
        // The ports close on their thread as its last job; only the thread's end is waited
        // for, no answer of it.
        QMetaObject::invokeMethod(
            f->m_ort,
            [f] {
                // Latest first: what was opened last may use what was opened before.
                for (auto it = f->m_ende.rbegin(); it != f->m_ende.rend(); ++it) (*it)();
                f->m_ende.clear();
                delete f->m_ort;
                f->m_thread.quit();
            },
            Qt::QueuedConnection);
        f->m_thread.wait();
        delete f;
    }

    static inline MidiFaden* s_faden = nullptr;
    static inline bool s_beendet = false;
    QThread m_thread;
    QObject* m_ort = nullptr;  // lives on the MIDI thread; requests are queued to it
    std::vector<std::function<void()>> m_ende;  // touched on the MIDI thread only
};

}  // namespace

void midiAuftrag(std::function<void()> f) {
    if (MidiFaden* faden = MidiFaden::get()) faden->auftrag(std::move(f));
}

void midiBeimEnde(std::function<void()> f) {
    if (MidiFaden* faden = MidiFaden::get()) faden->beimEnde(std::move(f));
}

void midiAufHauptschleife(std::function<void()> f) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

std::vector<RtMidi::Api> midiSchnittstellen() {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::vector<RtMidi::Api> r;
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (std::find(apis.begin(), apis.end(), api) == apis.end()) continue;
        // Without the sequencer device (a machine without sound hardware) an ALSA
        // client cannot open and only complains on the console.
        if (api == RtMidi::LINUX_ALSA && !QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) continue;
        r.push_back(api);
    }
    return r;
}

QString midiIdPraefix(RtMidi::Api api) { return QString::fromStdString(RtMidi::getApiName(api)) + u':'; }

void midiServerTodUeberleben() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        struct sigaction sa {};
        sa.sa_handler = SIG_IGN;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGPIPE, &sa, nullptr);
    });
}

std::mutex& rtMidiKlientSperre() {
    static std::mutex sperre;
    return sperre;
}

}  // namespace kulisso
