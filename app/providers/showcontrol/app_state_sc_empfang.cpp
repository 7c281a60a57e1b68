// Console status receiving on the application state: the receivers, what each source
// last reported, the QLab poll, the Ableton Live subscriptions, this computer's own
// addresses and the address hint.
//
// All of it runs on the main loop and none of it waits: the receivers' workers hand
// over at most one batch per frame, sends complete later, the interface listing runs
// on a pool thread and reports back.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "services/showcontrol/midi_in.h"
#include "services/showcontrol/osc_senden.h"
#include "services/showcontrol/sc_empfaenger.h"
#include "services/showcontrol/sc_log.h"
#include "utils/showcontrol/sc_plan.h"
#include "utils/showcontrol/sc_text.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QThreadPool>

#include "models/json_lesen.h"

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kAbletonPort = 11001;
constexpr qint64 kQlabEigenerAntwortPort = 53001;
constexpr int kQlabAbfrageMs = 1000;
constexpr qint64 kEigeneAdressenAbstandS = 15;

// Completion for sends whose outcome is dropped: a failed poll or subscription leaves no log line
// through this path.
void ohneAntwort(SendeErgebnis) {}

// The text of a JSON value as the replies are read: a text as it is, anything else in
// its JSON form; "" for null.
QString jsonWertText(const Json& j) {
    if (j.is_null()) return {};
    if (j.is_string()) return QString::fromStdString(j.get<std::string>());
    return QString::fromStdString(j.dump());
}

// A missing field and a null one both give "", so callers test for emptiness only. A number such
// as 5 comes back as the text "5".
QString jsonFeld(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? QString() : jsonWertText(*it);
}

}  // namespace

// ---- Applying the receiver ----------------------------------------------------------

void AppState::_applyScReceiver() {
    // Both receivers are created on the first call and kept; switching reception off stops them
    // without deleting them.
    if (!scReceiver) scReceiver = new ShowControlReceiver(this);
    if (!scReceiverAbleton) scReceiverAbleton = new ShowControlReceiver(this);
    auto handler = [this](const QString& a, const QList<OscWert>& args, const QString& von) {
        _onConsoleOsc(a, args, von);
    };
    auto verworfen = [this](qint64 n) { _scLog().empfangenOhneZeile(n); };
    if (scReceive) {
        _eigeneAdressenHolen();
        // A port that cannot be bound is said in the log and on the monitor's banner
        // until a later bind succeeds, so it is seen before the show.
        const std::optional<QString> fehler = scReceiver->start(scReceivePort, handler, verworfen);
        // Entered on every failure, even one equal to the last, so each failed attempt gets its
        // own log line. A success after a failure also enters, but only clears the stored error.
        if (fehler != scEmpfangsFehler || fehler) {
            scEmpfangsFehler = fehler;
            if (fehler)
                scLogEintragen(ScLogEintrag::neu(waehle(u"Empfang nicht möglich"_s, u"Cannot receive"_s),
                                                 waehle(u"UDP-Port "_s, u"UDP port "_s) + QString::number(scReceivePort),
                                                 false, {}, *fehler));
        }
        if (_abletonZiel()) {
            const std::optional<QString> f2 = scReceiverAbleton->start(kAbletonPort, handler, verworfen);
            scAbletonEmpfangsFehler = f2;
            if (f2)
                scLogEintragen(ScLogEintrag::neu(waehle(u"Empfang nicht möglich"_s, u"Cannot receive"_s),
                                                 waehle(u"UDP-Port "_s, u"UDP port "_s) + QString::number(kAbletonPort),
                                                 false, {}, *f2));
            // Subscribes after the receiver was started, so that the first answers find a port
            // already listening.
            _abletonAbosSetzen(true);
        }
        _qlabAbfrageStarten();
        return;
    }
    scReceiver->stop();
    // Ends the subscriptions at Ableton as well; stopping the receiver alone would not tell the
    // other side to stop sending.
    _abletonAbosSetzen(false);
    scReceiverAbleton->stop();
    _qlabAbfrageStoppen();
    scEmpfangsFehler.reset();
    scAbletonEmpfangsFehler.reset();
    // What the sources last reported is forgotten along with the reception, since nothing would
    // update it any more and an old scene, playhead or Eos fade would pass for the current one.
    abletonLaeuft.reset();
    abletonSzene.reset();
    qlabPlayheadNummer.clear();
    qlabPlayheadName.clear();
    scStatus.clear();
    scEosStatus.reset();
}

// Stops only what runs locally: unlike switching reception off, it sends no unsubscribe or
// reply-port message and keeps the last reported status. The pointers are tested because the
// receivers, the poll timer and the MIDI input are created on demand.
void AppState::_empfangAnhalten() {
    if (scReceiver) scReceiver->stop();
    if (scReceiverAbleton) scReceiverAbleton->stop();
    if (qlabAbfrage) {
        qlabAbfrage->stop();
        qlabAbfrage->deleteLater();
        qlabAbfrage = nullptr;
    }
    if (midiIn) midiIn->stop();
}

void AppState::_scMelden() { _scLog().meldenVormerken(); }

// ---- Handling a message -----------------------------------------------------------------

void AppState::_onConsoleOsc(const QString& adresse, const QList<OscWert>& args, const QString& absender) {
    // A QLab reply that was understood ends here and gets no log line, so the steady polling does
    // not fill the log. One that was not, for instance with a status other than "ok", goes on as
    // an ordinary message.
    if (adresse.startsWith(u"/reply/") && _qlabAntwort(adresse, args)) return;

    std::optional<ScMeldung> m = scMeldungEinordnen(adresse, args);
    // Logged before the check below, so unrecognised messages appear too; the last argument tells
    // the two apart.
    _scLog().empfangenEintragen(ScLogEintrag::neu(adresse, absender, false, oscArgumenteText(args), std::nullopt, m.has_value()));
    if (!m) return;

    ConsoleStatus* st = nullptr;
    if (m->art == ScQuellArt::Generisch) {
        if (!scStatus.contains(u"generic"_s)) scStatus.insert(u"generic"_s, ConsoleStatus(u"Pult"_s));
        st = scStatus.find(u"generic"_s);
    } else {
        // st points into scStatus, here and in the branch above. Nothing is inserted into that map
        // for the rest of the method; keep it so while st is in use.
        st = &_statusFuer(scQuelle(m->art));
    }
    QString wert = m->wert;
    if (m->ableton == ScMeldung::Ableton::Laeuft) {
        // A missing or non-boolean argument counts as stopped, whereas a scene message without an
        // integer keeps the scene known before. Either message rebuilds the whole text from both
        // stored values, so a new scene does not wipe out the running state.
        abletonLaeuft = !args.isEmpty() && std::holds_alternative<bool>(args.first()) && std::get<bool>(args.first());
        wert = _abletonText();
    } else if (m->ableton == ScMeldung::Ableton::Szene) {
        if (!args.isEmpty() && std::holds_alternative<qint64>(args.first())) abletonSzene = std::get<qint64>(args.first());
        wert = _abletonText();
    }
    if (m->aktiv) st->aktiv = wert;
    else st->naechster = wert;
    st->zuletzt = QDateTime::currentDateTime();
    // Only the active cue's text carries the fade into scEosStatus; a message about the next cue
    // leaves the fade as it was.
    if (m->art == ScQuellArt::Eos && m->aktiv) {
        st->prozentAus(wert, st->zuletzt, _scJetztUs());
        // The stop rule reads the fade on its own clock.
        scEosStatus = EosFadeStand{st->prozent ? std::optional<double>(*st->prozent) : std::nullopt,
                                   st->prozentSeitUs, st->prozentWechsel};
    }
    st->meldetVon = scAbsenderHost(absender);
    // The addresses are read again at most about every 15 seconds, and only while messages arrive.
    // secsTo counts whole seconds, so 15.9 s still counts as 15 and the next reading starts from
    // 16 s.
    if (!lokaleAdressenAm || lokaleAdressenAm->secsTo(st->zuletzt) > kEigeneAdressenAbstandS) _eigeneAdressenHolen();
    _scMelden();
}

ConsoleStatus& AppState::_statusFuer(const ScQuelle& q) {
    // The department comes from the first active target that uses one of the source's protocols;
    // with no such target the source's own default applies.
    const QString gewerk = _scGewerkMit(q.protokolle).value_or(q.gewerk);
    const QString label = scGewerkLabel(gewerk) + u" ("_s + q.produkt + u')';
    if (!scStatus.contains(q.key)) scStatus.insert(q.key, ConsoleStatus(label, gewerk));
    ConsoleStatus& st = *scStatus.find(q.key);
    // A changed target assignment shows with the next message.
    st.label = label;
    st.gewerk = gewerk;
    return st;
}

std::optional<QString> AppState::_scGewerkMit(const QStringList& protokolle) const {
    // The first match in the map's order wins. A target that is only polled counts as well as one
    // enabled for sending.
    for (const auto& [key, ziel] : scTargets)
        if ((ziel.enabled || ziel.abfragen) && protokolle.contains(ziel.protocol)) return key;
    return std::nullopt;
}

QString AppState::_abletonText() const {
    QStringList teile;
    // The stored scene index starts at zero: index 4 while playing gives "Szene 5 · läuft" in
    // German. A part not yet reported is left out.
    if (abletonSzene) teile << u"Szene "_s + QString::number(*abletonSzene + 1);
    if (abletonLaeuft) teile << (*abletonLaeuft ? waehle(u"läuft"_s, u"running"_s) : waehle(u"gestoppt"_s, u"stopped"_s));
    return teile.join(u" · "_s);
}

QString AppState::_qlabPlayhead() const {
    QStringList teile;
    if (!qlabPlayheadNummer.isEmpty()) teile << qlabPlayheadNummer;
    if (!qlabPlayheadName.isEmpty()) teile << qlabPlayheadName;
    return teile.join(u' ');
}

// ---- QLab -------------------------------------------------------------------------------

bool AppState::_qlabAntwort(const QString& adresse, const QList<OscWert>& args) {
    // Returning false means "not handled", and the caller then logs and classifies the message
    // itself. The first argument has to be text holding a JSON object.
    if (args.isEmpty() || !std::holds_alternative<QString>(args.first())) return false;
    Json j;
    try {
        j = Json::parse(std::get<QString>(args.first()).toStdString());
    } catch (const std::exception&) {
        return false;
    }
    if (!j.is_object() || jsonFeld(j, "status") != u"ok") return false;
    ConsoleStatus& st = _statusFuer(scQuelle(ScQuellArt::Qlab));
    const auto daten = j.find("data");
    if (adresse.endsWith(u"/runningOrPausedCues")) {
        if (daten == j.end() || !daten->is_array()) return false;
        QStringList teile;
        for (const Json& e : *daten) {
            if (!e.is_object()) continue;
            QString name = jsonFeld(e, "name");
            // The list name stands in for an empty name: number "3", no name and list name "Regen"
            // give "3 Regen".
            if (name.isEmpty()) name = jsonFeld(e, "listName");
            QStringList t;
            if (const QString nr = jsonFeld(e, "number"); !nr.isEmpty()) t << nr;
            if (!name.isEmpty()) t << name;
            teile << t.join(u' ');
        }
        // The dash says that QLab answered and nothing is running or paused, as distinct from no
        // answer at all.
        st.aktiv = teile.isEmpty() ? u"—"_s : teile.join(u" · "_s);
    } else if (adresse.endsWith(u"/playhead/displayName") || adresse.endsWith(u"/playhead/number")) {
        // Number and name arrive in separate replies, so each is stored and the display text
        // joined anew. Data that is absent or not text empties its half, which removes a playhead
        // that no longer exists.
        const QString wert = daten != j.end() && daten->is_string() ? scTrimmen(jsonWertText(*daten)) : QString();
        if (adresse.endsWith(u"/playhead/displayName")) qlabPlayheadName = wert;
        else qlabPlayheadNummer = wert;
        st.naechster = _qlabPlayhead();
    } else {
        return false;
    }
    st.zuletzt = QDateTime::currentDateTime();
    notifyListeners();
    return true;
}

std::optional<ScTarget> AppState::_qlabZiel() const {
    for (const auto& [key, ziel] : scTargets)
        if (ziel.abfragen && ziel.protocol == u"qlab") return ziel;
    return std::nullopt;
}

std::optional<ScTarget> AppState::_abletonZiel() const {
    for (const auto& [key, ziel] : scTargets)
        if (ziel.abfragen && ziel.protocol == u"ableton") return ziel;
    return std::nullopt;
}

void AppState::_qlabAbfrageStarten() {
    // The old timer goes before the target is looked up, so a restart without a QLab target also
    // ends the polling. It is stopped first because deleteLater removes it only later, from the
    // event loop.
    if (qlabAbfrage) {
        qlabAbfrage->stop();
        qlabAbfrage->deleteLater();
        qlabAbfrage = nullptr;
    }
    const std::optional<ScTarget> ziel = _qlabZiel();
    if (!ziel) return;
    // QLab sends its replies to the port named here: this program's receiver.
    sendOsc(ziel->host, ziel->port, u"/udpReplyPort"_s, {OscWert(qint64(scReceivePort))}, ohneAntwort);
    auto fragen = [this] {
        // The target is looked up on every tick, so a changed host or port applies to the next
        // questions; once no target is polled, a tick sends nothing.
        const std::optional<ScTarget> z = _qlabZiel();
        if (!z) return;
        for (const QString& a : {u"/runningOrPausedCues"_s, u"/cue/playhead/displayName"_s, u"/cue/playhead/number"_s})
            sendOsc(z->host, z->port, a, {}, ohneAntwort);
    };
    // Asks at once, since the timer's first tick comes only after a full interval.
    fragen();
    qlabAbfrage = new QTimer(this);
    qlabAbfrage->setInterval(kQlabAbfrageMs);
    connect(qlabAbfrage, &QTimer::timeout, this, fragen);
    qlabAbfrage->start();
}

void AppState::_qlabAbfrageStoppen() {
    if (qlabAbfrage) {
        qlabAbfrage->stop();
        qlabAbfrage->deleteLater();
        qlabAbfrage = nullptr;
    }
    // Directs QLab's replies away from this program's receiver port again. The target is looked up
    // now, so nothing is sent if none is set to be polled.
    if (const std::optional<ScTarget> ziel = _qlabZiel())
        sendOsc(ziel->host, ziel->port, u"/udpReplyPort"_s, {OscWert(kQlabEigenerAntwortPort)}, ohneAntwort);
}

// ---- Ableton Live ---------------------------------------------------------------------------

void AppState::_abletonAbosSetzen(bool an) {
    const std::optional<ScTarget> ziel = _abletonZiel();
    if (!ziel) return;
    const QString art = an ? u"start_listen"_s : u"stop_listen"_s;
    const QString host = ziel->host;
    const qint64 port = ziel->port;
    // Built here because the callback may run after the target has changed: it holds its own
    // copies of host, port and address. Switching on gives
    // "/live/view/start_listen/selected_scene". The second send follows whatever the result of the
    // first.
    const QString zweite = u"/live/view/"_s + art + u"/selected_scene"_s;
    // One after the other: the second leaves once the first has.
    sendOsc(host, port, u"/live/song/"_s + art + u"/is_playing"_s, {},
            [host, port, zweite](SendeErgebnis) { sendOsc(host, port, zweite, {}, ohneAntwort); });
}

// ---- Own addresses and the hint ----------------------------------------------------------

void AppState::_eigeneAdressenHolen() {
    // Stamped at the start, not at the answer, so messages arriving during the listing do not
    // start another one.
    lokaleAdressenAm = QDateTime::currentDateTime();
    QPointer<AppState> selbst(this);
    QThreadPool::globalInstance()->start([selbst] {
        QSet<QString> adressen;
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            QHostAddress ohneZone = a;
            // The zone is removed so that addresses compare as plain text: fe80::1%eth0 becomes
            // fe80::1.
            ohneZone.setScopeId({});
            adressen.insert(ohneZone.toString().toLower());
        }
        // The state lives beside a plain QCoreApplication as well (services, tests):
        // qApp would cast that to the widget application.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [selbst, adressen] {
                // Runs on the main thread, where the state may be gone by now. An empty listing
                // keeps the addresses found earlier.
                if (!selbst || adressen.isEmpty()) return;
                selbst->lokaleAdressen = adressen;
                selbst->_scMelden();
            },
            Qt::QueuedConnection);
    });
}

std::optional<ScAdressHinweis> AppState::scAdressHinweis(const QString& key) {
    // For an unknown key scTargetFor stores a default target in scTargets, which is why this
    // method is not const.
    const ScTarget ziel = scTargetFor(key);
    if (!ziel.enabled && !ziel.abfragen) return std::nullopt;
    QString quelle;
    if (ziel.protocol == u"eos") quelle = u"eos"_s;
    else if (ziel.protocol == u"ma3" || ziel.protocol == u"ma2") quelle = u"ma"_s;
    else return std::nullopt;
    const ConsoleStatus* st = scStatus.find(quelle);
    // Without a message from the console there is no sender to compare the target's host with,
    // hence no hint.
    if (!st || st->meldetVon.isEmpty()) return std::nullopt;
    const std::optional<QString> vorschlag = adressVorschlag(st->meldetVon, lokaleAdressen, ziel.host);
    if (!vorschlag) return std::nullopt;
    return ScAdressHinweis{st->meldetVon, *vorschlag};
}

}  // namespace kulisso
