/*
 * Lists MIDI input devices, opens one port per reader and carries its messages to the main loop,
 * where the remote control turns them into events. Work is split by thread: RtMidi objects sit in
 * a map used on the MIDI thread, while the readers, the cached list and the observers belong to
 * the main loop. The two sides share a numeric port id and pass results back as queued calls. An
 * open looks the name up in the list, queues the port opening and then records the device on its
 * reader. Readings of the list and the end of a JACK server lead back to the readers, which close
 * and report the loss.
 */
#include "services/showcontrol/midi_in.h"

#include "l10n/app_localizations.h"
#include "services/showcontrol/jack_wache.h"
#include "services/showcontrol/midi_faden.h"
#include "services/showcontrol/midi_geraete_liste.h"
#include "services/showcontrol/tcp_kurz.h"
#include "utils/showcontrol/sc_text.h"

#include <RtMidi.h>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <map>
#include <vector>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

const char* const kEingangsClient = "Kulisso";

// Where a port's messages go: the reader's sink, held weakly so that a message in
// flight to a reader that is gone is dropped.
struct Zustellung {
    // Typed as void because the reader's sink is a private nested type of MidiEingang that cannot
    // be named here; `abgeben` casts it back.
    std::weak_ptr<void> senke;
    std::function<void(const std::shared_ptr<void>&, QByteArray)> abgeben;
};

// ---- On the MIDI thread --------------------------------------------------------------

struct OffenerEingang {
    // Members are destroyed in reverse order, so the delivery goes before the RtMidi object. Both
    // closing paths therefore cancel the callback and close the port before the entry is erased.
    RtMidiZeiger<RtMidiIn> in;
    std::unique_ptr<Zustellung> zustellung;
};

std::map<quint64, OffenerEingang>& offeneEingaenge() {
    static auto* m = [] {
        auto* neu = new std::map<quint64, OffenerEingang>;
        // Registered when the map is first used, which has to be on the MIDI thread, as
        // midiBeimEnde demands.
        midiBeimEnde([neu] {
            for (auto& [id, e] : *neu) {
                // Caught per port, so one that fails to close does not keep the rest open.
                try {
                    e.in->cancelCallback();
                    e.in->closePort();
                } catch (...) {
                }
            }
            delete neu;
        });
        return neu;
    }();
    return *m;
}

// Once an error callback is set, RtMidi calls it instead of throwing, so this text is how a failed
// call shows. It is cleared before each attempt; otherwise an old report would be taken for a new
// failure.
std::string s_eingangsFehler;  // last report of RtMidi on the MIDI thread

void eingangsFehlerRuf(RtMidiError::Type, const std::string& text, void*) { s_eingangsFehler = text; }

// Runs on the interface's own thread (JACK's process thread, ALSA's input thread):
// a copy goes to the main loop at once.
void eingangsRuf(double, std::vector<unsigned char>* m, void* daten) {
    auto* z = static_cast<Zustellung*>(daten);
    if (!m || m->empty()) return;
    // The vector belongs to RtMidi and is valid only during the callback, hence the deep copy.
    QByteArray b(reinterpret_cast<const char*>(m->data()), qsizetype(m->size()));
    // Sink and function are copied out of the delivery here, because the port may be closed and
    // the delivery freed before the main loop runs the queued call.
    std::weak_ptr<void> senke = z->senke;
    auto abgeben = z->abgeben;
    midiAufHauptschleife([senke, abgeben, b] {
        if (std::shared_ptr<void> s = senke.lock()) abgeben(s, b);
    });
}

QList<MidiGeraet> eingaengeLesen(QStringList& befragt) {
    QList<MidiGeraet> r;
    for (RtMidi::Api api : midiSchnittstellen()) {
        try {
            // A client made just for this reading and destroyed at the end of the loop pass. Its
            // destruction takes the client lock, so it has to happen outside rtMidiGesperrt.
            const auto liste = rtMidiNeu<RtMidiIn>(api, kEingangsClient);
            s_eingangsFehler.clear();
            liste->setErrorCallback(&eingangsFehlerRuf, nullptr);
            QStringList namen;
            const bool antwortet = rtMidiGesperrt([&] {
                const unsigned n = liste->getPortCount();
                if (!s_eingangsFehler.empty()) return false;  // no server of this interface
                for (unsigned i = 0; i < n; ++i) namen << QString::fromStdString(liste->getPortName(i));
                return true;
            });
            if (!antwortet) continue;
            // Added even when the interface lists no ports: "answered, nothing there" makes
            // readers on it lose their devices, while "no answer" leaves them alone.
            befragt << midiIdPraefix(api);
            // Takes the client lock itself, so it may not move into the locked block above.
            if (api == RtMidi::UNIX_JACK) jackWacheSichern();
            for (const QString& name : namen)
                if (!name.isEmpty()) r.append({name, midiIdPraefix(api) + name});
        } catch (const RtMidiError&) {
            // An interface that cannot be opened offers no devices.
        }
    }
    return r;
}

// Opens the device for the reader; the error text or nothing.
SendeErgebnis eingangOeffnen(quint64 id, const MidiGeraet& g, MidiEingang::Arten arten,
                             std::unique_ptr<Zustellung> zustellung) {
    const QString nichtVerbunden = tr2(u"MIDI-Gerät „"_s + g.name + u"“ ließ sich nicht verbinden: "_s,
                                       u"MIDI device “"_s + g.name + u"” could not be connected: "_s);
    for (RtMidi::Api api : midiSchnittstellen()) {
        if (!g.id.startsWith(midiIdPraefix(api))) continue;
        s_eingangsFehler.clear();
        try {
            auto in = rtMidiNeu<RtMidiIn>(api, kEingangsClient);
            in->setErrorCallback(&eingangsFehlerRuf, nullptr);
            const bool offen = rtMidiGesperrt([&] {
                const unsigned n = in->getPortCount();
                for (unsigned i = 0; i < n; ++i) {
                    if (QString::fromStdString(in->getPortName(i)) != g.name) continue;
                    // RtMidi's flags say what to ignore, hence the negations: a reader with sysex
                    // = true passes false here. The third flag drops active sensing for every
                    // reader.
                    in->ignoreTypes(!arten.sysex, !arten.zeitcode, true);
                    in->setCallback(&eingangsRuf, zustellung.get());
                    in->openPort(i, "Kulisso in");
                    // With the error callback set, a failed openPort does not throw, so the port's
                    // state decides.
                    return in->isPortOpen();
                }
                return false;
            });
            if (offen) {
                // Moving the unique_ptr leaves the delivery at the same address, so the raw
                // pointer given to setCallback stays valid for as long as the entry exists.
                offeneEingaenge()[id] = {std::move(in), std::move(zustellung)};
                if (api == RtMidi::UNIX_JACK) jackWacheSichern();
                return std::nullopt;
            }
        } catch (const RtMidiError& e) {
            s_eingangsFehler = e.getMessage();
        }
        // Any report means the connection failed. Without one, no port bore the name, for instance
        // because the device was unplugged after the list was read, and the loop ends in "not
        // found".
        if (!s_eingangsFehler.empty()) return nichtVerbunden + QString::fromStdString(s_eingangsFehler);
        break;
    }
    return tr2(u"MIDI-Gerät „"_s + g.name + u"“ nicht gefunden"_s, u"MIDI device “"_s + g.name + u"” not found"_s);
}

void eingangSchliessen(quint64 id) {
    auto& m = offeneEingaenge();
    auto it = m.find(id);
    // An unknown id is normal: a reader closed while its port was opening asks for the close
    // itself, and the open's completion asks again. The second request ends here.
    if (it == m.end()) return;
    try {
        it->second.in->cancelCallback();
        it->second.in->closePort();
    } catch (...) {
    }
    m.erase(it);
}

// ---- Device list cache (main loop only) ----------------------------------------------

QString nichtGefundenText(const QString& name) {
    return tr2(u"MIDI-Gerät „"_s + name + u"“ nicht gefunden"_s, u"MIDI device “"_s + name + u"” not found"_s);
}

MidiGeraeteListe& eingaenge() {
    static MidiGeraeteListe l([](QStringList& befragt) { return eingaengeLesen(befragt); },
                              [](const QList<MidiGeraet>& l, const QStringList& befragt) { MidiEingang::_geraeteGelesen(l, befragt); });
    static const bool beobachtet = [] {
        jackBeobachten(
            QCoreApplication::instance(),
            [](const QString& server) {
                // Readers are marked lost before the new reading is requested, so its observers
                // find them closed and can open them again.
                MidiEingang::_jackServerWeg(server);
                // A server that is back already (restarted at once) connects them again.
                MidiEingaenge::neuLaden({});
            },
            [] { MidiEingaenge::neuLaden({}); });
        return true;
    }();
    (void)beobachtet;
    return l;
}

// The first match wins. ALSA is read before JACK, so a name present on both interfaces yields the
// ALSA device.
std::optional<MidiGeraet> eingangSuchen(const QList<MidiGeraet>& l, const QString& name) {
    for (const MidiGeraet& g : l)
        if (g.name == name) return g;
    return std::nullopt;
}

// Counts from 1, leaving 0 to mean "no port".
quint64 neueEingangsId() {
    static quint64 n = 0;
    return ++n;
}

}  // namespace

void MidiEingaenge::liste(std::function<void(QList<MidiGeraet>)> antwort) { eingaenge().liste(std::move(antwort)); }

void MidiEingaenge::namen(std::function<void(QStringList)> antwort) { eingaenge().namen(std::move(antwort)); }

namespace {

struct EingangsBeobachter {
    QPointer<QObject> kontext;
    std::function<void(const QList<MidiGeraet>&)> neu;
};

std::vector<EingangsBeobachter>& eingangsBeobachter() {
    static std::vector<EingangsBeobachter> b;
    return b;
}

}  // namespace

void MidiEingaenge::beobachten(QObject* kontext, std::function<void(const QList<MidiGeraet>&)> neu) {
    eingangsBeobachter().push_back({kontext, std::move(neu)});
}

// Observers are told from within the answer, once per call. Two overlapping calls are both
// answered by the newer reading, so an observer can hear the same list twice and has to tolerate
// it.
void MidiEingaenge::neuLaden(std::function<void(QList<MidiGeraet>)> antwort) {
    eingaenge().neuLaden([antwort = std::move(antwort)](QList<MidiGeraet> l) {
        if (antwort) antwort(l);
        auto& alle = eingangsBeobachter();
        std::erase_if(alle, [](const EingangsBeobachter& b) { return b.kontext.isNull(); });
        // A copy: an observer may open an input, which may read the list again.
        const std::vector<EingangsBeobachter> jetzt = alle;
        // Checked again for each one, since an observer called earlier in this loop may have
        // destroyed the context of a later one.
        for (const EingangsBeobachter& b : jetzt)
            if (b.kontext) b.neu(l);
    });
}

// ---- MidiEingang -----------------------------------------------------------------------

// The reader's end of its port: the id of the port on the MIDI thread (0 while none).
struct MidiEingang::Senke {
    QPointer<MidiEingang> eingang;
    quint64 portId = 0;
};

namespace {

// Every reader there is, for the checks after a reading and a server's end.
std::vector<MidiEingang*>& lebendeEingaenge() {
    static std::vector<MidiEingang*> l;
    return l;
}

}  // namespace

MidiEingang::MidiEingang(Arten arten, QObject* parent) : QObject(parent), m_arten(arten) {
    lebendeEingaenge().push_back(this);
}

MidiEingang::~MidiEingang() {
    std::erase(lebendeEingaenge(), this);
    schliessen();
}

void MidiEingang::_geraeteGelesen(const QList<MidiGeraet>& l, const QStringList& befragt) {
    for (MidiEingang* e : std::vector<MidiEingang*>(lebendeEingaenge())) {
        // Readers still opening have no `m_offen` and are passed over. If only "alsa:" answered, a
        // reader on "jack:..." keeps its port even though the list lacks its device.
        if (!e->m_offen || !std::any_of(befragt.begin(), befragt.end(), [e](const QString& p) { return e->m_offen->id.startsWith(p); }))
            continue;
        if (!l.contains(*e->m_offen)) e->verlieren();
    }
}

void MidiEingang::_jackServerWeg(const QString& server) {
    const QString jack = midiIdPraefix(RtMidi::UNIX_JACK);
    // `m_server` is filled in for ALSA inputs too, so the id prefix has to be tested as well as
    // the server name.
    for (MidiEingang* e : std::vector<MidiEingang*>(lebendeEingaenge()))
        if (e->m_offen && e->m_offen->id.startsWith(jack) && e->m_server == server) e->verlieren();
}

void MidiEingang::verlieren() {
    // Copied first because schliessen() clears `m_offen`, which has to be set on entry. The signal
    // comes last, so a handler sees a closed reader and may call oeffnen at once.
    const QString name = m_offen->name;
    schliessen();
    emit verloren(nichtGefundenText(name));
}

void MidiEingang::schliessen() {
    // Two things are cancelled here: raising `m_stand` stops an open still waiting for the device
    // list, and dropping `m_senke` below disowns one already queued on the MIDI thread.
    ++m_stand;
    m_geraet.clear();
    m_offen.reset();
    if (!m_senke) return;
    const quint64 id = m_senke->portId;
    m_senke.reset();  // messages still in flight are dropped
    if (id) midiAuftrag([id] { eingangSchliessen(id); });
}

void MidiEingang::oeffnen(const QString& name, SendeFertig fertig) {
    schliessen();
    if (scTrimmen(name).isEmpty()) {
        scSpaeterMelden(std::move(fertig), tr2(u"Kein MIDI-Gerät gewählt"_s, u"No MIDI device selected"_s));
        return;
    }
    // Taken after schliessen() raised it, so a later open or close makes this value stale.
    const quint64 stand = m_stand;
    m_geraet = name;
    QPointer<MidiEingang> selbst(this);
    auto mitGeraet = [selbst, stand, name, fertig](const MidiGeraet& g) {
        if (!selbst || selbst->m_stand != stand) return fertig(std::nullopt);
        auto senke = std::make_shared<Senke>();
        senke->eingang = selbst;
        senke->portId = neueEingangsId();
        selbst->m_senke = senke;
        auto zustellung = std::make_unique<Zustellung>();
        zustellung->senke = std::static_pointer_cast<void>(senke);
        zustellung->abgeben = [](const std::shared_ptr<void>& s, QByteArray b) {
            auto* k = static_cast<Senke*>(s.get());
            if (k->eingang) emit k->eingang->nachricht(b);
        };
        const quint64 id = senke->portId;
        const MidiEingang::Arten arten = selbst->m_arten;
        std::weak_ptr<Senke> schwach = senke;
        // A std::function needs a copyable callable, which a captured unique_ptr would prevent.
        // The delivery therefore travels as a raw pointer and is owned again as soon as the job
        // runs.
        midiAuftrag([id, g, arten, z = zustellung.release(), fertig, schwach]() mutable {
            // The server a JACK input reaches is the one its client opens on now.
            const QString server = jackServerName();
            SendeErgebnis r = eingangOeffnen(id, g, arten, std::unique_ptr<Zustellung>(z));
            midiAufHauptschleife([r, fertig, schwach, id, g, server] {
                auto s = schwach.lock();
                // True while the reader exists and this sink is still its current one; otherwise
                // the result must not touch the reader's fields.
                const bool seins = s && s->eingang && s->eingang->m_senke == s;
                if (r) {
                    // The port did not open: forget it, so the reader shows none.
                    if (seins) {
                        s->eingang->m_senke.reset();
                        s->eingang->m_geraet.clear();
                    }
                } else if (!s) {
                    // Closed while it was opening.
                    midiAuftrag([id] { eingangSchliessen(id); });
                } else if (seins) {
                    // Set only now that the port is open; from here on the checks for lost devices
                    // include this reader.
                    s->eingang->m_offen = g;
                    s->eingang->m_server = server;
                }
                fertig(r);
            });
        });
    };
    MidiEingaenge::liste([mitGeraet, name, fertig, selbst, stand](const QList<MidiGeraet>& l) {
        if (std::optional<MidiGeraet> g = eingangSuchen(l, name)) return mitGeraet(*g);
        // The kept list may predate the device being plugged in, so a missing name causes one
        // fresh reading before the open fails.
        MidiEingaenge::neuLaden([mitGeraet, name, fertig, selbst, stand](const QList<MidiGeraet>& neu) {
            if (std::optional<MidiGeraet> g = eingangSuchen(neu, name)) return mitGeraet(*g);
            // A newer open has already put its own name in `m_geraet`; the stale one must not
            // clear it.
            if (selbst && selbst->m_stand == stand) selbst->m_geraet.clear();
            fertig(nichtGefundenText(name));
        });
    });
}

// ---- Remote events ------------------------------------------------------------------------

QString MidiInEvent::key() const { return (isNote ? u"n"_s : u"c"_s) + QString::number(number); }

std::optional<MidiInEvent> midiInEventAus(const QByteArray& b) {
    if (b.size() < 3) return std::nullopt;
    const quint8 status = quint8(b[0]);
    const int zwei = quint8(b[1]) & 0x7F;
    const int drei = quint8(b[2]) & 0x7F;
    // The low four bits are the channel and are masked off: 0x93 0x24 0x64 is a note-on with
    // number 36 and velocity 100, giving the key "n36".
    if ((status & 0xF0) == 0x90) {
        if (drei == 0) return std::nullopt;  // a note-on with velocity 0 is a note-off
        return MidiInEvent{true, zwei, drei};
    }
    if ((status & 0xF0) == 0xB0) return MidiInEvent{false, zwei, drei};
    return std::nullopt;
}

std::optional<QString> midiAktionFuer(const MidiInEvent& e, const OrdMap<QString>& mapping) {
    // With "c64" mapped, value 127 fires the action and value 0 on release does nothing, so one
    // pedal press counts once. If two actions share a key, the first in the mapping wins.
    if (!e.isNote && e.value == 0) return std::nullopt;
    const QString key = e.key();
    for (const auto& [aktion, k] : mapping)
        if (k == key) return aktion;
    return std::nullopt;
}

// The input is a member and also has this object as parent. Members are destroyed before the
// QObject base deletes its children, so it is not deleted twice.
MidiIn::MidiIn(QObject* parent) : QObject(parent), m_eingang(MidiEingang::Arten{}, this) {
    connect(&m_eingang, &MidiEingang::nachricht, this, [this](const QByteArray& b) {
        if (std::optional<MidiInEvent> e = midiInEventAus(b)) emit events(*e);
    });
    connect(&m_eingang, &MidiEingang::verloren, this, [this](const QString& fehler) {
        // `m_name` stays, but with this flag down a listen() for the same name reconnects instead
        // of taking the shortcut.
        m_hoert = false;
        emit verloren(fehler);
    });
}

void MidiIn::listen(const QString& name, SendeFertig fertig) {
    if (scTrimmen(name).isEmpty()) {
        stop();
        scSpaeterMelden(std::move(fertig), tr2(u"Kein MIDI-Gerät gewählt"_s, u"No MIDI device selected"_s));
        return;
    }
    if (m_hoert && name == m_name) {
        scSpaeterMelden(std::move(fertig), std::nullopt);
        return;
    }
    stop();
    m_name = name;
    QPointer<MidiIn> selbst(this);
    m_eingang.oeffnen(name, [selbst, name, fertig](SendeErgebnis r) {
        // An empty result also comes from a superseded open, so success alone proves nothing.
        // After listen("A") and a quick stop(), `m_name` is empty and the flag stays false.
        if (selbst && !r && selbst->m_name == name && selbst->m_eingang.geraet() == name) selbst->m_hoert = true;
        fertig(r);
    });
}

void MidiIn::stop() {
    m_eingang.schliessen();
    m_hoert = false;
    m_name.clear();
}

}  // namespace kulisso
