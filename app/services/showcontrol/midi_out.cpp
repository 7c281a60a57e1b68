#include "services/showcontrol/midi_out.h"

#include "l10n/app_localizations.h"
#include "services/showcontrol/midi_faden.h"
#include "services/showcontrol/jack_wache.h"
#include "services/showcontrol/midi_geraete_liste.h"
#include "services/showcontrol/tcp_kurz.h"
#include "utils/showcontrol/sc_text.h"

#include <RtMidi.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

const char* const kClientName = "Kulisso";
const char* const kPortName = "Kulisso GO";

// ---- The MIDI thread ---------------------------------------------------------------

// Every RtMidi object is made, used and destroyed on the MIDI thread.
class MidiArbeiter {
public:
    ~MidiArbeiter() {
        for (auto& [id, o] : m_offen) {
            try {
                o.out->closePort();
            } catch (...) {
            }
        }
    }

    // That JACK server has gone: its lister and the outputs connected through it are
    // dead (they would take bytes and deliver none). The next reading and the next send
    // connect anew.
    void jackServerWeg(const QString& server) {
        const QString jack = midiIdPraefix(RtMidi::UNIX_JACK);
        std::erase_if(m_schnitt, [&](const Schnittstelle& s) { return s.api == RtMidi::UNIX_JACK && s.server == server; });
        std::erase_if(m_offen, [&](const auto& e) { return e.first.startsWith(jack) && e.second.server == server; });
    }

    // The outputs of every interface that answers.
    QList<MidiGeraet> lesen(QStringList& befragt) {
        einrichten();
        QList<MidiGeraet> r;
        for (Schnittstelle& s : m_schnitt) {
            m_fehler.clear();
            try {
                QStringList namen;
                const bool antwortet = rtMidiGesperrt([&] {
                    const unsigned n = s.liste->getPortCount();
                    if (!m_fehler.empty()) return false;  // no server of this interface
                    for (unsigned i = 0; i < n; ++i) namen << QString::fromStdString(s.liste->getPortName(i));
                    return true;
                });
                if (!antwortet) continue;
                befragt << s.praefix;
                if (s.api == RtMidi::UNIX_JACK) jackWacheSichern();
                for (const QString& name : namen)
                    if (!name.isEmpty()) r.append({name, s.praefix + name});
            } catch (const RtMidiError&) {
                // An interface that fails to list offers no devices this time.
            }
        }
        return r;
    }

    SendeErgebnis senden(const MidiGeraet& g, const QByteArray& bytes) {
        auto it = m_offen.find(g.id);
        // A JACK output whose server ended takes bytes that never leave, and once JACK's
        // buffer is full its send waits for good: it connects anew instead (and fails
        // while the server is away). The watcher sees the end before the main loop does.
        if (it != m_offen.end() && g.id.startsWith(midiIdPraefix(RtMidi::UNIX_JACK)) && !jackWacheSichern(it->second.server)) {
            m_offen.erase(it);
            it = m_offen.end();
        }
        if (it == m_offen.end()) {
            RtMidiZeiger<RtMidiOut> out;
            const QString server = jackServerName();
            auto fehler = verbinden(g, out);
            if (fehler) return fehler;
            it = m_offen.emplace(g.id, Offen{std::move(out), server}).first;
        }
        m_fehler.clear();
        try {
            it->second.out->sendMessage(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
        } catch (const RtMidiError& e) {
            return QString::fromStdString(e.getMessage());
        }
        if (!m_fehler.empty()) return QString::fromStdString(m_fehler);
        return std::nullopt;
    }

private:
    struct Schnittstelle {
        RtMidi::Api api;
        QString praefix;
        RtMidiZeiger<RtMidiOut> liste;
        QString server;  // JACK's: the server the lister reaches
    };
    struct Offen {
        RtMidiZeiger<RtMidiOut> out;
        QString server;  // JACK's: the server the output was connected through
    };

    static void fehlerRuf(RtMidiError::Type, const std::string& text, void* selbst) {
        static_cast<MidiArbeiter*>(selbst)->m_fehler = text;
    }

    RtMidiZeiger<RtMidiOut> neuerAusgang(RtMidi::Api api) {
        auto out = rtMidiNeu<RtMidiOut>(api, kClientName);
        // With a callback RtMidi reports instead of throwing or printing.
        out->setErrorCallback(&MidiArbeiter::fehlerRuf, this);
        return out;
    }

    // A lister for every interface that has none (yet, or again after its JACK server
    // went away). JACK's lists the server a client opens on now, as the outputs it
    // connects do.
    void einrichten() {
        const QString server = jackServerName();
        std::erase_if(m_schnitt, [&](const Schnittstelle& s) { return s.api == RtMidi::UNIX_JACK && s.server != server; });
        for (RtMidi::Api api : midiSchnittstellen()) {
            if (std::any_of(m_schnitt.begin(), m_schnitt.end(), [api](const Schnittstelle& s) { return s.api == api; }))
                continue;
            try {
                m_schnitt.push_back({api, midiIdPraefix(api), neuerAusgang(api), api == RtMidi::UNIX_JACK ? server : QString()});
            } catch (const RtMidiError&) {
                // No ALSA sequencer (or no JACK library) on this machine: skip it.
            }
        }
    }

    SendeErgebnis verbinden(const MidiGeraet& g, RtMidiZeiger<RtMidiOut>& out) {
        einrichten();
        const QString nichtGefunden = tr2(u"MIDI-Gerät „"_s + g.name + u"“ nicht gefunden"_s,
                                          u"MIDI device “"_s + g.name + u"” not found"_s);
        for (Schnittstelle& s : m_schnitt) {
            if (!g.id.startsWith(s.praefix)) continue;
            m_fehler.clear();
            try {
                out = neuerAusgang(s.api);
                const bool offen = rtMidiGesperrt([&] {
                    const unsigned n = out->getPortCount();
                    for (unsigned i = 0; i < n; ++i) {
                        if (QString::fromStdString(out->getPortName(i)) != g.name) continue;
                        out->openPort(i, kPortName);
                        // openPort returns once the subscription or connection is made;
                        // a port that is not open gets no bytes.
                        return out->isPortOpen();
                    }
                    return false;
                });
                if (offen) {
                    if (s.api == RtMidi::UNIX_JACK) jackWacheSichern();
                    return std::nullopt;
                }
            } catch (const RtMidiError& e) {
                m_fehler = e.getMessage();
            }
            out.reset();
            if (m_fehler.empty()) return nichtGefunden;
            return tr2(u"MIDI-Gerät „"_s + g.name + u"“ ließ sich nicht verbinden: "_s,
                       u"MIDI device “"_s + g.name + u"” could not be connected: "_s) +
                   QString::fromStdString(m_fehler);
        }
        return nichtGefunden;
    }

    std::vector<Schnittstelle> m_schnitt;
    std::map<QString, Offen> m_offen;  // device id -> connected output
    std::string m_fehler;                                    // last report of RtMidi
};

// The worker of the MIDI thread, made there on first use and destroyed there when
// the thread ends.
MidiArbeiter& arbeiter() {
    static MidiArbeiter* a = nullptr;
    if (!a) {
        a = new MidiArbeiter;
        midiBeimEnde([] { delete std::exchange(a, nullptr); });
    }
    return *a;
}

// Runs `f` with the worker on the MIDI thread, after every earlier request.
void auftragAnArbeiter(std::function<void(MidiArbeiter&)> f) {
    midiAuftrag([f = std::move(f)] { f(arbeiter()); });
}

void aufHauptschleife(std::function<void()> f) { midiAufHauptschleife(std::move(f)); }

// ---- Device list cache (main loop only) -------------------------------------------------

MidiGeraeteListe& ausgaenge() {
    static MidiGeraeteListe l([](QStringList& befragt) { return arbeiter().lesen(befragt); });
    static const bool beobachtet = [] {
        jackBeobachten(QCoreApplication::instance(),
                       [](const QString& server) { auftragAnArbeiter([server](MidiArbeiter& a) { a.jackServerWeg(server); }); },
                       {});
        return true;
    }();
    (void)beobachtet;
    return l;
}

void melden(const std::shared_ptr<std::optional<SendeFertig>>& offen, SendeErgebnis e) {
    if (!offen->has_value()) return;
    SendeFertig f = std::move(**offen);
    offen->reset();
    f(std::move(e));
}

std::optional<MidiGeraet> suchen(const QList<MidiGeraet>& l, const QString& name) {
    for (const MidiGeraet& g : l)
        if (g.name == name) return g;
    return std::nullopt;
}

}  // namespace

void MidiGeraete::liste(std::function<void(QList<MidiGeraet>)> antwort) { ausgaenge().liste(std::move(antwort)); }

void MidiGeraete::namen(std::function<void(QStringList)> antwort) { ausgaenge().namen(std::move(antwort)); }

void MidiGeraete::neuLaden(std::function<void(QList<MidiGeraet>)> antwort) {
    ausgaenge().neuLaden(std::move(antwort));
}

MidiOut& MidiOut::instance() {
    static MidiOut out;
    return out;
}

void MidiOut::send(const QString& name, const QByteArray& bytes, SendeFertig fertig) {
    if (scTrimmen(name).isEmpty()) {
        scSpaeterMelden(std::move(fertig), tr2(u"Kein MIDI-Gerät gewählt"_s, u"No MIDI device selected"_s));
        return;
    }
    auto offen = std::make_shared<std::optional<SendeFertig>>(std::move(fertig));
    QTimer::singleShot(kScVerbindungsFristMs, QCoreApplication::instance(), [offen] {
        melden(offen, tr2(u"Die MIDI-Schnittstelle hat nicht innerhalb von 2 s geantwortet"_s,
                          u"The MIDI interface did not answer within 2 s"_s));
    });
    MidiGeraete::liste([this, name, bytes, offen](const QList<MidiGeraet>& l) {
        if (std::optional<MidiGeraet> g = suchen(l, name)) {
            senden(*g, bytes, offen);
            return;
        }
        MidiGeraete::neuLaden([this, name, bytes, offen](const QList<MidiGeraet>& neu) {
            if (std::optional<MidiGeraet> g = suchen(neu, name)) senden(*g, bytes, offen);
            else
                melden(offen, tr2(u"MIDI-Gerät „"_s + name + u"“ nicht gefunden"_s,
                                  u"MIDI device “"_s + name + u"” not found"_s));
        });
    });
}

void MidiOut::senden(const MidiGeraet& g, const QByteArray& bytes,
                     const std::shared_ptr<std::optional<SendeFertig>>& offen) {
    if (!offen->has_value()) return;  // already reported (deadline passed)
    auftragAnArbeiter([g, bytes, offen](MidiArbeiter& a) {
        SendeErgebnis r = a.senden(g, bytes);
        aufHauptschleife([offen, r] { melden(offen, r); });
    });
}

}  // namespace kulisso
