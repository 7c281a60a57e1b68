// The MIDI remote and the performance keys on the application state.
//
// The remote listens on exactly the device chosen for it; its events go out on
// `midiLearnStream` (every key) and `midiActionStream` (mapped actions) to whoever
// listens at that moment. A remote that is on but cannot listen says why in the
// show-control log and in `midiCtrlFehler`, so it is seen before the show; so does one
// whose device went away while it listened.

#include "providers/app_state.h"
#include "providers/box_werte.h"
#include "services/showcontrol/midi_in.h"

#include <QPointer>

#include <algorithm>

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

// ---- MIDI remote --------------------------------------------------------------------------

void AppState::_syncMidiCtrl() {
    if (!midiIn) {
        midiIn = new MidiIn(this);
        connect(midiIn, &MidiIn::events, this, &AppState::_onMidiCtrlEvent);
        // The device went away: the remote no longer listens, and says so as a device
        // that was not found; it connects again once a reading lists the device.
        connect(midiIn, &MidiIn::verloren, this, [this](const QString& fehler) {
            if (!midiCtrlEnabled || midiCtrlPort.isEmpty()) return;
            midiCtrlFehler = fehler;
            scLogEintragen(ScLogEintrag::neu(waehle(u"MIDI-Fernbedienung hört nicht"_s, u"MIDI remote not listening"_s),
                                             midiCtrlPort, false, {}, fehler));
            notifyListeners();
        });
        // A device that was missing (its JACK server not yet running, unplugged) is
        // connected once a reload lists it; one listening or connecting is left alone.
        MidiEingaenge::beobachten(this, [this](const QList<MidiGeraet>& l) {
            if (!midiCtrlEnabled || midiCtrlPort.isEmpty() || !midiIn || midiIn->angefragt() == midiCtrlPort) return;
            if (std::any_of(l.begin(), l.end(), [this](const MidiGeraet& g) { return g.name == midiCtrlPort; }))
                _syncMidiCtrl();
        });
    }
    if (midiCtrlEnabled && !midiCtrlPort.isEmpty()) {
        const QString name = midiCtrlPort;
        QPointer<AppState> selbst(this);
        midiIn->listen(name, [selbst, name](SendeErgebnis fehler) {
            if (!selbst) return;
            // An answer for a device no longer chosen says nothing about the remote.
            if (!selbst->midiCtrlEnabled || selbst->midiCtrlPort != name) return;
            if (fehler != selbst->midiCtrlFehler) {
                selbst->midiCtrlFehler = fehler;
                if (fehler)
                    selbst->scLogEintragen(ScLogEintrag::neu(
                        selbst->waehle(u"MIDI-Fernbedienung hört nicht"_s, u"MIDI remote not listening"_s), name, false,
                        {}, *fehler));
            }
            // Also a first success: what shows the remote's connection follows it.
            selbst->notifyListeners();
        });
        return;
    }
    midiIn->stop();
    midiCtrlFehler.reset();
}

void AppState::_onMidiCtrlEvent(const MidiInEvent& e) {
    emit midiLearnStream(e.key());
    if (std::optional<QString> aktion = midiAktionFuer(e, midiCtrlMap)) emit midiActionStream(*aktion);
}

void AppState::setMidiCtrlEnabled(bool an) {
    midiCtrlEnabled = an;
    _put(u"midiCtrlEnabled"_s, an);
    _syncMidiCtrl();
    notifyListeners();
}

void AppState::setMidiCtrlPort(const QString& name) {
    midiCtrlPort = name;
    _put(u"midiCtrlPort"_s, name);
    _syncMidiCtrl();
    notifyListeners();
}

void AppState::setMidiCtrlMapping(const QString& action, const QString& key) {
    if (!key.isEmpty()) {
        for (const QString& a : midiCtrlMap.keys())
            if (midiCtrlMap.value(a) == key) midiCtrlMap.remove(a);
        midiCtrlMap.insert(action, key);
    } else {
        midiCtrlMap.remove(action);
    }
    _put(u"midiCtrlMap"_s, textMapAlsJson(midiCtrlMap));
    notifyListeners();
}

void AppState::midiInputs(std::function<void(QStringList)> antwort) { MidiEingaenge::namen(std::move(antwort)); }

// ---- Performance keys -----------------------------------------------------------------------

QString AppState::showKeyFor(const QString& action) const {
    // Only a token that really triggers the action: after a rebind its default may
    // trigger another one.
    QString token;
    if (const QString* t = showKeys.find(action)) token = *t;
    else token = defaultShowKeys().value(action);
    if (token.isEmpty() || showActionForToken(token) != action) return {};
    return token;
}

void AppState::setShowKey(const QString& action, const QString& token) {
    for (const QString& andere : showKeys.keys())
        if (andere != action && showKeys.value(andere) == token) showKeys.remove(andere);
    showKeys.insert(action, token);
    _put(u"showKeys"_s, textMapAlsJson(showKeys));
    notifyListeners();
}

void AppState::resetShowKeys() {
    showKeys = defaultShowKeys();
    _put(u"showKeys"_s, textMapAlsJson(showKeys));
    notifyListeners();
}

std::optional<QString> AppState::showActionForToken(const QString& token) const {
    for (const auto& [action, t] : showKeys)
        if (t == token) return action;
    return std::nullopt;
}

}  // namespace kulisso
