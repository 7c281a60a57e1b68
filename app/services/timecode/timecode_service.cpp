#include "services/timecode/timecode_service.h"

#include "services/showcontrol/jack_wache.h"
#include "services/showcontrol/midi_faden.h"
#include "services/showcontrol/midi_in.h"
#include "services/showcontrol/midi_out.h"
#include "utils/host/abschluss.h"
#include "utils/showcontrol/mtc_takt.h"

#include <RtMidi.h>

#include <QPointer>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

const char* const kTcEigenschaft = "kulisso.timecode";

qint64 monotonNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<QSettings> tcEinstellungen(const QString& datei) {
    if (datei.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(datei, QSettings::IniFormat);
}

}  // namespace

// ---- The master's thread ----------------------------------------------------------------

// Owns the output port and the pacing thread. The thread opens the port, reports
// whether that worked, then sends what the pacing says is due while the master runs.
// A stopped master keeps its port and its thread, idle: the next start on the same
// device goes on through the same port, so nothing of the stopped run can arrive
// between the messages of the new one. Every send happens under the lock, so once
// `pausieren` or `anhalten` returns nothing more leaves. The port is closed on the
// thread when it ends.
class TimecodeService::Sender {
public:
    Sender(TimecodeService::Uhr uhr, RtMidi::Api api, QString name)
        : m_uhr(std::move(uhr)), m_api(api), m_name(std::move(name)),
          m_jackServer(api == RtMidi::UNIX_JACK ? jackServerName() : QString()) {}
    ~Sender() {
        anhalten();
        if (m_thread.joinable()) m_thread.join();
    }

    const QString& geraet() const { return m_name; }
    bool offen() const { return m_offen; }
    // The JACK server the port is on; empty for another interface.
    const QString& jackServer() const { return m_jackServer; }

    // `bereit(ok)` and `neueZeit()` are called on the thread; they post to the main loop.
    void starten(qint64 startFrame, SmpteRate rate, std::function<void(bool)> bereit, std::function<void()> neueZeit) {
        fortsetzen(startFrame, rate);
        m_thread = std::thread([this, bereit = std::move(bereit), neueZeit = std::move(neueZeit)] {
            laufen(bereit, neueZeit);
        });
    }
    // Runs from a frame at a rate: a full frame goes out at once (or as soon as the
    // port is open).
    void fortsetzen(qint64 startFrame, SmpteRate rate) {
        {
            std::lock_guard l(m_mutex);
            m_startFrame = startFrame;
            m_startRate = rate;
            m_zeit = SmpteTime::fromTotalFrames(startFrame, rate);
            m_aktiv = true;
            m_taktLaeuft = false;
        }
        m_wecker.notify_all();
    }
    void pausieren() {
        std::lock_guard l(m_mutex);
        m_aktiv = false;
        m_taktLaeuft = false;
    }
    void anhalten() {
        {
            std::lock_guard l(m_mutex);
            m_halt = true;
            m_aktiv = false;
        }
        m_wecker.notify_all();
    }
    // Restarts the pacing now, keeping the frame when none is given.
    void neuAnsetzen(std::optional<qint64> frame, SmpteRate rate) {
        {
            std::lock_guard l(m_mutex);
            if (m_taktLaeuft) {
                const qint64 jetzt = m_uhr();
                m_takt.starten(jetzt, frame.value_or(m_takt.frameBei(jetzt)), rate);
            } else {
                // Not running yet: the clock starts from these.
                if (frame) m_startFrame = *frame;
                m_startRate = rate;
            }
        }
        m_wecker.notify_all();
    }
    SmpteTime zeit() const {
        std::lock_guard l(m_mutex);
        return m_zeit;
    }
    std::atomic<bool> meldungOffen{false};

private:
    void laufen(const std::function<void(bool)>& bereit, const std::function<void()>& neueZeit) {
        RtMidiZeiger<RtMidiOut> out;
        try {
            out = rtMidiNeu<RtMidiOut>(m_api, "Kulisso MTC");
            out->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
            rtMidiGesperrt([&] {
                const unsigned n = out->getPortCount();
                for (unsigned i = 0; i < n; ++i) {
                    if (QString::fromStdString(out->getPortName(i)) != m_name) continue;
                    out->openPort(i, "Kulisso MTC");
                    break;
                }
            });
        } catch (const RtMidiError&) {
        }
        if (!out || !out->isPortOpen()) {
            bereit(false);
            return;
        }
        m_offen = true;
        // Its server's end must be noticed like that of the others (asked for from the
        // main loop, where the MIDI thread takes its requests).
        if (m_api == RtMidi::UNIX_JACK) midiAufHauptschleife([] { midiAuftrag([] { jackWacheSichern(); }); });
        bereit(true);
        std::unique_lock l(m_mutex);
        while (!m_halt) {
            if (!m_aktiv) {
                m_wecker.wait(l);
                continue;
            }
            if (!m_taktLaeuft) {
                // The clock starts once the port is open, so the first full frame
                // carries the start time however long the connection took.
                m_takt.starten(m_uhr(), m_startFrame, m_startRate);
                m_taktLaeuft = true;
            }
            const MtcTakt::Faellig f = m_takt.bis(m_uhr());
            if (f.zeit) m_zeit = *f.zeit;
            for (const QByteArray& b : f.nachrichten) {
                try {
                    out->sendMessage(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()));
                } catch (const RtMidiError&) {
                    // A failed send does not stop the clock; the next one may pass.
                }
            }
            if (f.zeit && !meldungOffen.exchange(true)) neueZeit();
            const qint64 warten = std::clamp<qint64>(m_takt.naechsteNs() - m_uhr(), 0, 20'000'000);
            if (warten > 0) m_wecker.wait_for(l, std::chrono::nanoseconds(warten));
        }
        l.unlock();
        try {
            out->closePort();
        } catch (...) {
        }
    }

    TimecodeService::Uhr m_uhr;
    RtMidi::Api m_api;
    QString m_name;
    QString m_jackServer;
    std::atomic<bool> m_offen{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_wecker;
    MtcTakt m_takt;
    bool m_aktiv = false;
    bool m_taktLaeuft = false;
    qint64 m_startFrame = 0;
    SmpteRate m_startRate = SmpteRate::fps25;
    SmpteTime m_zeit;
    bool m_halt = false;
    std::thread m_thread;
};

// ---- The service ---------------------------------------------------------------------------

TimecodeService::TimecodeService(QObject* parent, QString einstellungen, Uhr uhr)
    : QObject(parent), m_einstellungen(std::move(einstellungen)), m_uhr(uhr ? std::move(uhr) : Uhr(&monotonNs)) {
    beimAbschluss(AbschlussStufe::steuerung, this, [this] { dispose(); });
    m_frist.setSingleShot(true);
    m_frist.setInterval(kEmpfangsFristMs);
    connect(&m_frist, &QTimer::timeout, this, [this] {
        receiving = false;
        emit changed();
    });
    // A master whose JACK server went away sends into nothing: it stops, and the next
    // start connects anew.
    jackBeobachten(
        this,
        [this](const QString& server) {
            if (!m_sender || m_sender->jackServer() != server) return;
            stopMaster();
            _senderAbgeben();
        },
        {});
    // A chase input that was missing is connected once a reload lists it.
    MidiEingaenge::beobachten(this, [this](const QList<MidiGeraet>& l) {
        if (mode != TcMode::chase || inDevice.isEmpty() || (m_eingang && m_eingang->geraet() == inDevice)) return;
        if (std::any_of(l.begin(), l.end(), [this](const MidiGeraet& g) { return g.name == inDevice; })) startChase();
    });
}

TimecodeService::~TimecodeService() { dispose(); }

TimecodeService* TimecodeService::von(const QObject* o) {
    for (; o; o = o->parent())
        if (auto* t = qobject_cast<TimecodeService*>(o->property(kTcEigenschaft).value<QObject*>())) return t;
    return nullptr;
}

void TimecodeService::anmeldenBei(QObject* wurzel) { wurzel->setProperty(kTcEigenschaft, QVariant::fromValue<QObject*>(this)); }

void TimecodeService::load() {
    auto s = tcEinstellungen(m_einstellungen);
    mode = TcMode(std::clamp<qint64>(s->value(u"tcMode"_s, 0).toLongLong(), 0, 2));
    rate = smpteRateFromCode(s->value(u"tcRate"_s, 1).toLongLong());
    outDevice = s->value(u"tcOut"_s).toString();
    inDevice = s->value(u"tcIn"_s).toString();
    emit changed();
    if (mode == TcMode::chase && !inDevice.isEmpty()) startChase();
}

void TimecodeService::_save() {
    auto s = tcEinstellungen(m_einstellungen);
    s->setValue(u"tcMode"_s, int(mode));
    s->setValue(u"tcRate"_s, smpteRateCode(rate));
    s->setValue(u"tcOut"_s, outDevice);
    s->setValue(u"tcIn"_s, inDevice);
}

void TimecodeService::setMode(TcMode m) {
    if (m == mode) return;
    stopMaster();
    stopChase();
    mode = m;
    _save();
    if (mode == TcMode::chase && !inDevice.isEmpty()) startChase();
    emit changed();
}

void TimecodeService::setRate(SmpteRate r) {
    rate = r;
    _save();
    // A running master takes the new rate at once, with a full frame.
    if (m_sender && running) m_sender->neuAnsetzen(std::nullopt, r);
    emit changed();
}

void TimecodeService::setOutDevice(const QString& name) {
    outDevice = name;
    _save();
    emit changed();
}

void TimecodeService::setInDevice(const QString& name) {
    inDevice = name;
    _save();
    if (mode == TcMode::chase) {
        stopChase();
        startChase();
    }
    emit changed();
}

// The thread of a master that ends is joined on the MIDI thread, so the main loop
// never waits for it.
void TimecodeService::_senderAbgeben() {
    if (!m_sender) return;
    m_sender->anhalten();
    midiAuftrag([s = std::move(m_sender)]() mutable { s.reset(); });
    m_sender.reset();
}

void TimecodeService::startMaster() {
    if (outDevice.isEmpty()) return;
    const quint64 stand = ++m_startStand;
    const qint64 frame = time.totalFrames();
    // The port of the last run, when it is still this device's: on at once.
    if (m_sender && m_sender->offen() && m_sender->geraet() == outDevice) {
        m_sender->fortsetzen(frame, rate);
        running = true;
        emit changed();
        return;
    }
    // A start replaces a master on another device or one still starting.
    _senderAbgeben();
    const QString name = outDevice;
    QPointer<TimecodeService> selbst(this);
    auto mitListe = [selbst, stand, frame, name](const QList<MidiGeraet>& l) {
        if (!selbst || selbst->m_startStand != stand) return;
        const MidiGeraet* g = nullptr;
        for (const MidiGeraet& x : l)
            if (x.name == name) {
                g = &x;
                break;
            }
        if (!g) return;
        std::optional<RtMidi::Api> api;
        for (RtMidi::Api a : midiSchnittstellen())
            if (g->id.startsWith(midiIdPraefix(a))) api = a;
        if (!api) return;
        auto sender = std::make_shared<Sender>(selbst->m_uhr, *api, name);
        selbst->m_sender = sender;
        std::weak_ptr<Sender> schwach = sender;
        sender->starten(
            frame, selbst->rate,
            [selbst, stand](bool ok) {
                midiAufHauptschleife([selbst, stand, ok] {
                    if (!selbst || selbst->m_startStand != stand) return;
                    if (!ok) {
                        selbst->_senderAbgeben();
                        return;
                    }
                    selbst->running = true;
                    emit selbst->changed();
                });
            },
            [selbst, schwach] {
                // Posted to the application object, which outlives the service: the
                // thread of a stopped master may still finish a run after the service
                // has gone.
                midiAufHauptschleife([selbst, schwach] {
                    if (auto s = schwach.lock()) {
                        s->meldungOffen = false;
                        if (selbst && selbst->m_sender == s) selbst->_masterZeit();
                    }
                });
            });
    };
    // The kept list first; a device plugged in since is found in a fresh one.
    MidiGeraete::liste([mitListe, name](const QList<MidiGeraet>& l) {
        if (std::any_of(l.begin(), l.end(), [&](const MidiGeraet& g) { return g.name == name; })) return mitListe(l);
        MidiGeraete::neuLaden(mitListe);
    });
}

void TimecodeService::_masterZeit() {
    if (!m_sender || !running) return;
    time = m_sender->zeit();
    emit changed();
}

void TimecodeService::stopMaster() {
    ++m_startStand;
    if (m_sender) {
        // Nothing more leaves once this returns; the port stays for the next start.
        m_sender->pausieren();
        time = m_sender->zeit();
        if (!m_sender->offen()) _senderAbgeben();  // stopped while it was still starting
    }
    if (running) {
        running = false;
        emit changed();
    }
}

void TimecodeService::zuruecksetzen() {
    time = SmpteTime{0, 0, 0, 0, rate};
    if (m_sender && running) m_sender->neuAnsetzen(qint64(0), rate);
    else if (m_sender) m_sender->pausieren();
    emit changed();
}

void TimecodeService::startChase() {
    if (inDevice.isEmpty()) return;
    stopChase();
    m_assembler.reset();
    m_eingang = new MidiEingang(MidiEingang::Arten{.sysex = true, .zeitcode = true}, this);
    connect(m_eingang, &MidiEingang::nachricht, this, &TimecodeService::_onRaw);
    // The device went away: the chase says why it hears nothing, and connects again once
    // a reading lists the device (the observer in the constructor).
    connect(m_eingang, &MidiEingang::verloren, this, [this](const QString& fehler) {
        chaseFehler = fehler;
        emit changed();
    });
    QPointer<TimecodeService> selbst(this);
    QPointer<MidiEingang> eingang(m_eingang);
    m_eingang->oeffnen(inDevice, [selbst, eingang](std::optional<QString> fehler) {
        if (!selbst || !eingang || selbst->m_eingang != eingang) return;
        if (fehler == selbst->chaseFehler) return;
        selbst->chaseFehler = fehler;
        emit selbst->changed();
    });
}

void TimecodeService::stopChase() {
    m_frist.stop();
    if (m_eingang) {
        m_eingang->schliessen();
        m_eingang->deleteLater();
        m_eingang = nullptr;
    }
    chaseFehler.reset();
    if (receiving) {
        receiving = false;
        emit changed();
    }
}

void TimecodeService::_onRaw(const QByteArray& b) {
    if (b.isEmpty()) return;
    const quint8 erstes = quint8(b[0]);
    std::optional<SmpteTime> t;
    if (erstes == 0xF1 && b.size() >= 2) {
        t = m_assembler.feed(quint8(b[1]));
    } else if (erstes == 0xF0) {
        t = Mtc::parseFullFrame(b);
        if (t) m_assembler.reset();
    }
    if (t) _onChaseTime(*t);
}

void TimecodeService::_onChaseTime(const SmpteTime& t) {
    time = t;
    receiving = true;
    m_frist.start();
    emit changed();
}

void TimecodeService::dispose() {
    stopMaster();
    _senderAbgeben();
    stopChase();
}

}  // namespace kulisso
