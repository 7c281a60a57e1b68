// The live session: state, hosting, the host's message handling, the claim rules and
// the sending operations. The guest side is in sync_service_gast.cpp, media in
// sync_service_medien.cpp.

#include "services/sitzung/sync_service.h"

#include "l10n/app_localizations.h"
#include "services/sitzung/sitzungs_leser.h"
#include "services/sitzung/sitzungs_server.h"
#include "services/sitzung/sync_felder.h"
#include "utils/host/abschluss.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kulisso {

// ---- Reading message fields --------------------------------------------------------
//
// A field of the wrong type where a rule reads one makes the message unreadable: the
// readers throw and the handler drops the rest of the message.

namespace sitzung_feld {

// Absent and null both give nullopt, so callers choose their own default with value_or; a value of
// another type throws instead of falling back to that default.
std::optional<QString> text(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::runtime_error(std::string(key) + " ist kein Text");
    return qText(*it);
}

std::optional<int64_t> zahl(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_unsigned()) {
        const uint64_t u = it->get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
    }
    if (it->is_number_float()) {
        // Cuts towards zero: 3.9 becomes 3 and -3.9 becomes -3.
        const double d = std::trunc(it->get<double>());
        if (std::isnan(d)) return 0;
        // Converting a double outside the int64 range is undefined in C++, so values near the
        // limits (about 9.22e18) are clamped before the cast. NaN fits neither comparison and is
        // caught above.
        if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return int64_t(d);
    }
    throw std::runtime_error(std::string(key) + " ist keine Zahl");
}

std::optional<bool> wahr(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || it->is_null()) return std::nullopt;
    if (!it->is_boolean()) throw std::runtime_error(std::string(key) + " ist kein Wahrheitswert");
    return it->get<bool>();
}

// An absent type throws as well, so the returned optional is always filled and callers may
// dereference it without a check.
std::optional<QString> typVon(const Json& m) {
    const std::optional<QString> t = text(m, "type");
    if (!t) throw std::runtime_error("type fehlt");
    return t;
}

// With the default error handler dump() would throw on invalid UTF-8, and one bad byte in a name
// or note would stop the message from being sent.
QString alsText(const Json& m) { return QString::fromStdString(m.dump(-1, ' ', false, Json::error_handler_t::replace)); }

}  // namespace sitzung_feld

using namespace sitzung_feld;

// ---- SyncUser ----------------------------------------------------------------------

Json SyncUser::toJson() const {
    Json j = Json::object();
    j["name"] = jText(name);
    j["role"] = jText(role);
    j["id"] = jText(id);
    j["isHost"] = isHost;
    // The address is left out rather than sent as null when unknown. isTyping is not part of the
    // JSON; it travels in its own "typing" message.
    if (adresse) j["adresse"] = jText(*adresse);
    return j;
}

SyncUser SyncUser::fromJson(const Json& j) {
    // Missing fields get defaults instead of failing: a participant without an id comes back with
    // an empty one, and it is up to the caller to refuse it, as _hallo does.
    SyncUser u;
    if (!j.is_object()) throw std::runtime_error("Teilnehmer ist kein Objekt");
    u.name = text(j, "name").value_or(QString());
    u.role = text(j, "role").value_or(QStringLiteral("licht"));
    u.id = text(j, "id").value_or(QString());
    u.isHost = wahr(j, "isHost").value_or(false);
    u.adresse = text(j, "adresse");
    return u;
}

// ---- Life ---------------------------------------------------------------------------

SyncService::SyncService(std::shared_ptr<SyncZeit> zeit, QObject* parent)
    : QObject(parent), m_zeit(std::move(zeit)) {
    // The wakers are made once and reused by every session; stop() only halts them. The ping waker
    // gets its action when a session starts, in _serverStarten for a host.
    _pingTimer = m_zeit->wecker();
    _reconnectTimer = m_zeit->wecker();
    _reconnectTimer->wenn = [this] { _reconnectJetzt(); };
    _heilTimer = m_zeit->wecker();
    _heilTimer->wenn = [this] { _heilen(); };
    _uebernahmeTimer = m_zeit->wecker();
    _lastHostMessage = _jetzt();
    _leser = std::make_unique<SitzungsLeser>(this, &SyncService::nachrichtPasst);
    // Quitting: the wiring's quit step (registered later, so it runs first) sent what was
    // unsent and handed a hosted session over; what is left ends here, before the state
    // it reads is saved for the last time.
    beimAbschluss(AbschlussStufe::sitzung, this, [this] { dispose(); });
}

SyncService::~SyncService() {
    // Set before stop() so that the _melde() inside it emits nothing from a half-destroyed object.
    // The reader is ended last; results still on their way carry an older generation and are
    // ignored.
    _disposed = true;
    stop();
    _leser->anhalten();
}

void SyncService::dispose() {
    // The destructor runs the same steps again later, so stop() has to work on a state that is
    // already empty.
    _disposed = true;
    stop();
    _leser->anhalten();
}

void SyncService::_melde() {
    if (!_disposed) emit geaendert();
}

QString SyncService::_t(const char* de, const char* en) const {
    return aktuelleSprache().waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

std::optional<QString> SyncService::gastgeberName() const {
    for (const SyncUser& u : _users)
        if (u.isHost) return u.name;
    return std::nullopt;
}

// A host answers from the code it set, a guest from the code it joined with; the two are kept
// apart.
bool SyncService::mitCode() const { return isHost ? _gastgeberPin.has_value() : _gastPin.has_value(); }

// Microseconds since the epoch in base 36, a dash, then a random number below 2^30 (at most six
// base-36 digits). The random part keeps two identifiers apart that are drawn in the same
// microsecond or on two devices.
QString SyncService::_neueKennung() {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return QString::number(qint64(us), 36) + u'-' +
           QString::number(QRandomGenerator::global()->bounded(1 << 30), 36);
}

bool SyncService::_codeGleich(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Every byte of the longer one is looked at, whatever differs first.
    const qsizetype n = std::max(x.size(), y.size());
    // Starts from the difference in length, because missing bytes are read as 0 below: "ab"
    // against "ab" plus a zero byte would otherwise count as equal. Lengths 2 and 3 give 2 ^ 3 =
    // 1, which no later |= can clear.
    unsigned unterschied = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char p = i < x.size() ? uchar(x[i]) : 0;
        const unsigned char q = i < y.size() ? uchar(y[i]) : 0;
        unterschied |= unsigned(p ^ q);
    }
    return unterschied == 0;
}

namespace {

// A code of nothing but spaces means no code at all, so a stored code is never empty. _hallo
// compares with this trimmed form.
std::optional<QString> codeAus(const QString& pin) {
    const QString t = pin.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Finds the "type" of a message's top level without building the message: the parse
// stops at the type's value, so a large message costs a scan at most.
class TypSucher : public nlohmann::json_sax<nlohmann::json> {
public:
    // Stays empty when parsing ends before a text "type" was met at the top level; nachrichtPasst
    // then applies the ordinary bound.
    std::optional<std::string> typ;
    bool null() override { return skalar(); }
    bool boolean(bool) override { return skalar(); }
    bool number_integer(number_integer_t) override { return skalar(); }
    bool number_unsigned(number_unsigned_t) override { return skalar(); }
    bool number_float(number_float_t, const string_t&) override { return skalar(); }
    bool binary(binary_t&) override { return skalar(); }
    bool string(string_t& s) override {
        if (m_typFolgt) {
            typ = s;
            // Returning false makes sax_parse stop here, which is what spares the rest of a large
            // message.
            return false;
        }
        return true;
    }
    bool start_object(std::size_t) override { return tiefer(); }
    bool start_array(std::size_t) override { return tiefer(); }
    bool end_object() override { return flacher(); }
    bool end_array() override { return flacher(); }
    bool key(string_t& k) override {
        // Depth 1 is the inside of the outermost object. In
        // {"prod":{"type":"x"},"type":"prod_sync"} the inner key is met at depth 2 and skipped, so
        // the result is "prod_sync".
        m_typFolgt = m_tiefe == 1 && k == "type";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool skalar() {
        m_typFolgt = false;
        return true;
    }
    bool tiefer() {
        // Clears the mark when the value of "type" is itself a container: in
        // {"type":["prod_sync"]} the text inside the array must not be taken for the type.
        m_typFolgt = false;
        // Nesting deeper than 512 levels ends the scan by returning false.
        return ++m_tiefe <= 512;
    }
    bool flacher() {
        --m_tiefe;
        return true;
    }
    int m_tiefe = 0;
    bool m_typFolgt = false;
};

// An IPv4 peer is written in its plain IPv4 form even when the socket reports it mapped into IPv6,
// so one device has one spelling as the key for wrong codes and lockouts.
QString adresseVon(const QWebSocket* v) {
    const QHostAddress a = v->peerAddress();
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

}  // namespace

// Runs on the reader's thread for larger texts, so it must stay free of member state.
bool SyncService::nachrichtPasst(const QString& text) {
    // One UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair takes four for its two
    // units), so this product is an upper limit for the encoded size. Small messages are passed
    // without being encoded.
    if (text.size() * 3 <= kMaxSonstige) return true;  // small in any encoding
    const QByteArray roh = text.toUtf8();
    const qint64 groesse = roh.size();
    if (groesse <= kMaxSonstige) return true;
    TypSucher sucher;
    nlohmann::json::sax_parse(roh.constBegin(), roh.constEnd(), &sucher);
    // The type is searched for only once a message is past the ordinary bound; "prod_sync" alone
    // is allowed the larger one.
    return groesse <= (sucher.typ == "prod_sync" ? kMaxProduktion : kMaxSonstige);
}

// ---- Hosting -------------------------------------------------------------------------

void SyncService::startHost(const QString& pin, const QString& name, const QString& role,
                            std::optional<QList<RehearsalNote>> existingNotes, bool fahrenStart,
                            std::optional<QString> kette_, int port_) {
    // Ends whatever ran before, as host or as guest, and resets the shared state. It has to come
    // first, since it would wipe everything set below.
    stop();
    port = port_;
    isHost = true;
    sitzungsKennung = _neueKennung();
    // An empty text counts as none given, and a fresh identifier is drawn. Guests that send
    // "sucht" in their hello are accepted only if it equals this value.
    kette = kette_ && !kette_->isEmpty() ? kette_ : std::optional<QString>(_neueKennung());
    hasError = false;
    fahren = fahrenStart;
    goVerloren = false;
    if (fahrenStart) {
        // Number 1 beats the 0 that stop() leaves behind, so a host that starts as caller wins
        // over a guest with no caller yet.
        fahrerNummer = 1;
        fahrerZeit = _jetzt();
        fahrerId = QStringLiteral("host");
    } else {
        // Number 0 with an empty id means that nobody calls the show; the first claim, numbered 1,
        // is newer and wins.
        fahrerNummer = 0;
        fahrerZeit = 0;
        fahrerId.clear();
    }
    _gastgeberPin = codeAus(pin);
    SyncUser ich;
    ich.name = name;
    ich.role = role;
    // When the host starts as caller this must be the same "host" as fahrerId, since
    // _nimmFahrerStand decides whether this device calls by comparing the two.
    ich.id = fahrenStart ? QStringLiteral("host") : QStringLiteral("host-") + _neueKennung();
    ich.isHost = true;
    me = ich;
    _users = {ich};
    // Keeps "no notes given" apart from "an empty list given": in the first case _hallo sends a
    // new guest no notes, even if getNotes is set.
    _notizenAn = existingNotes.has_value();
    _notizen = existingNotes.value_or(QList<RehearsalNote>());
    // isHost, me and the participants are already in place here, because a successful start
    // reports the change and uses me at once. On failure isHost is taken back and the reason is
    // left in statusText.
    if (!_serverStarten(port_)) {
        statusText = _t("Konnte nicht hosten: Port %1 belegt oder von der Firewall blockiert.",
                        "Could not host: port %1 is in use or blocked by the firewall.")
                         .arg(port_);
        hasError = true;
        isConnected = false;
        isHost = false;
        _melde();
    }
}

bool SyncService::_serverStarten(int port_) {
    localIp = getLocalIpStatic();
    // Becomes _server only after listening has worked, so a failed attempt leaves _server as it
    // was and the object can be deleted directly.
    auto* server = new SitzungsServer(m_zeit, this);
    QString fehler;
    if (!server->lauschen(quint16(port_), &fehler)) {
        qDebug().noquote() << "Sitzung: Port" << port_ << "nicht frei:" << fehler;
        delete server;
        return false;
    }
    _server = server;
    // Read back from the socket: with port_ 0 the system picks a free port, and that one has to be
    // shown and passed to guests.
    port = server->port();
    server->antwort = [this](const QString& pfad) -> std::optional<QByteArray> {
        // Any other path, or a session without kette, gives nullopt, which the server turns into a
        // 400.
        if (pfad != u"/sitzung" || !kette) return std::nullopt;
        return _auskunft();
    };
    connect(server, &SitzungsServer::neueVerbindung, this, &SyncService::_neueVerbindung);
    connect(server, &SitzungsServer::fehler, this, [this](const QString& text) {
        statusText = _t("Server-Fehler: ", "Server error: ") + text;
        _melde();
    });
    statusText = _t("Host auf ", "Hosting at ") + localIp + u':' + QString::number(port);
    isConnected = true;
    _melde();
    _gastgeberId = me ? std::optional<QString>(me->id) : std::nullopt;
    _heilTimer->starte(kHeilenMs, true);
    _merken();
    _pingTimer->wenn = [this] { _hostPing(); };
    _pingTimer->starte(kPingMs, true);
    return true;
}

QByteArray SyncService::_auskunft() const {
    Json j = Json::object();
    j["kulisso"] = 1;
    j["kette"] = jText(kette.value_or(QString()));
    // Counts accepted connections, not people and not those still before their hello. A guest
    // whose old line has not closed yet after it rejoined counts as two.
    j["gaeste"] = int64_t(_clientIds.size());
    j["id"] = jText(me ? me->id : QString());
    j["name"] = jText(me ? me->name : QString());
    return QByteArray::fromStdString(j.dump());
}

void SyncService::_neueVerbindung(QWebSocket* v) {
    // The connection arrives without a parent, so it has to be freed here or it would leak.
    if (!isHost) {
        v->abort();
        v->deleteLater();
        return;
    }
    v->setParent(this);
    // Until its hello is accepted a connection may send only small messages.
    v->setMaxAllowedIncomingMessageSize(kMaxVorHallo);
    v->setMaxAllowedIncomingFrameSize(kMaxVorHallo);
    _clients.append(v);
    _clientAdressen.insert(v, adresseVon(v));
    _lastSeen.insert(v, _jetzt());
    std::shared_ptr<SyncWecker> frist = m_zeit->wecker();
    frist->wenn = [this, v] {
        // The entry in _halloFrist is removed when the hello is accepted and when the connection
        // is refused or removed, so finding it means the connection is still waiting. Dropping the
        // entry with the connection also keeps this raw pointer from being used after the socket
        // is gone.
        if (_clientIds.contains(v) || !_halloFrist.contains(v)) return;
        qDebug().noquote() << "Sitzung: Verbindung ohne Anmeldung geschlossen:" << _clientAdressen.value(v);
        // Cut before abort(), or the disconnected signal would queue a second removal through the
        // reader.
        v->disconnect(this);
        v->abort();
        _removeClient(v);
    };
    frist->starte(kHalloFristMs, false);
    _halloFrist.insert(v, std::move(frist));
    connect(v, &QWebSocket::textMessageReceived, this, [this, v](const QString& text) {
        // Read on the reader's thread; handled here in the order the messages came,
        // while the connection is still one of this session's.
        const int gen = _generation;
        // The result may come much later. A changed generation means the session has ended since,
        // a null QPointer that the socket was deleted, and absence from _clients that it was
        // refused or removed; in each case the message is dropped.
        _leser->lies(text, [this, v = QPointer<QWebSocket>(v), gen, text](GeleseneNachricht g) {
            if (gen != _generation || !v || !_clients.contains(v)) return;
            if (g.zuGross) {
                qDebug().noquote() << "Sitzung: Nachricht zu groß für ihre Art, nicht gelesen:" << text.size()
                                   << "Zeichen von" << _clientAdressen.value(v);
                return;
            }
            // Only a participant's messages keep its connection alive.
            if (_clientIds.contains(v)) _lastSeen.insert(v, _jetzt());
            if (!g.json) {
                qDebug().noquote() << "Sync server parse error:" << g.fehler;
                return;
            }
            // The raw text goes along with the parsed message so that handlers can relay it as it
            // came instead of serialising it again.
            _handleServerMessage(v, text, *g.json);
        });
    });
    connect(v, &QWebSocket::disconnected, this, [this, v] {
        // After what it said before it closed (a note added just before quitting).
        const int gen = _generation;
        // If the connection was already dropped another way, QPointer or generation usually ends
        // it here; otherwise _removeClient itself tolerates a second call.
        _leser->danach([this, v = QPointer<QWebSocket>(v), gen] {
            if (gen == _generation && v) _removeClient(v);
        });
    });
}

void SyncService::_hostPing() {
    // Each ping repeats who calls the show, so a guest whose picture of it is out of date gets the
    // current state with the next ping.
    Json m = _fahrerStand();
    m["type"] = "ping";
    _broadcast(m);
    const int64_t jetzt = _jetzt();
    // Works on a copy because removing one guest broadcasts the new list, and that can in turn
    // drop another whose backlog is too large. The check on the next line skips those already
    // gone.
    for (QWebSocket* v : QList<QWebSocket*>(_clients)) {
        if (!_clients.contains(v)) continue;
        const auto it = _lastSeen.constFind(v);
        // A connection that has not sent its hello is measured from the moment it connected, as
        // its messages do not renew _lastSeen.
        if (it != _lastSeen.cend() && jetzt - *it > kStilleMs) {
            v->disconnect(this);
            v->abort();
            _removeClient(v);
        }
    }
}

// False means nothing was sent, or that the guest was removed for its backlog during this very
// call; v is then out of the session, though deleted only later by the event loop.
bool SyncService::_sendeAn(QWebSocket* v, const Json& m) {
    if (!v || v->state() != QAbstractSocket::ConnectedState) return false;
    // A guest of this host goes through the backlog check; any other socket is written to
    // directly.
    if (isHost && _clients.contains(v)) return _anGast(v, alsText(m));
    v->sendTextMessage(alsText(m));
    return true;
}

bool SyncService::_anGast(QWebSocket* v, const QString& text) {
    v->sendTextMessage(text);
    // What the socket could not pass on yet stays in this process: a guest that stopped
    // reading (a stalled network, a sleeping laptop) would hold every later message here.
    const qint64 wartet = v->bytesToWrite();
    // A backlog exactly at the bound is still accepted. The text has already been handed over, so
    // the last message counts in the measurement.
    if (wartet <= kMaxRueckstau) return true;
    const QString id = _clientIds.value(v);
    QString name = id;
    for (const SyncUser& u : _users)
        if (u.id == id) name = u.name;
    qDebug().noquote() << "Sitzung:" << name << "(" + _clientAdressen.value(v) + ")"
                       << "liest nicht mit," << wartet / (1024 * 1024)
                       << "MiB warten auf ihn - aus der Sitzung genommen; tritt er wieder bei, bekommt er den neuesten Stand";
    v->disconnect(this);
    v->abort();
    // Sends the shortened list to the others, so this function can be entered again for another
    // guest before it returns.
    _removeClient(v);
    return false;
}

void SyncService::_broadcastText(QWebSocket* ausser, const QString& text) {
    // A copy, since _anGast may remove guests from _clients while the loop runs.
    for (QWebSocket* v : QList<QWebSocket*>(_clients)) {
        // Only participants hear the session.
        if (v == ausser || !_clients.contains(v) || !_clientIds.contains(v)) continue;
        // A closing connection is not dropped here: it leaves through its close, queued
        // behind what it sent before; removed now, its last messages would be lost.
        if (v->state() != QAbstractSocket::ConnectedState) continue;
        _anGast(v, text);
    }
}

// The message is turned into text once and the same text goes to every participant.
void SyncService::_broadcast(const Json& m) { _broadcastText(nullptr, alsText(m)); }
void SyncService::_broadcastExcept(QWebSocket* ausser, const Json& m) { _broadcastText(ausser, alsText(m)); }

void SyncService::_broadcastUsers() {
    Json liste = Json::array();
    // The whole list is sent, not the change, so one message is enough to correct whatever a guest
    // had before.
    for (const SyncUser& u : _users) liste.push_back(u.toJson());
    Json m = Json::object();
    m["type"] = "users";
    m["users"] = std::move(liste);
    if (kette) m["kette"] = jText(*kette);
    m["port"] = port;
    _broadcast(m);
}

// With no open line the message is dropped without a sign and nothing is kept for later; state
// that must survive has to be stored by the caller beforehand.
void SyncService::_sende(const Json& m) {
    if (isHost) {
        _broadcast(m);
    } else if (_hostSocket && _hostSocket->state() == QAbstractSocket::ConnectedState) {
        _hostSocket->sendTextMessage(alsText(m));
    }
}

void SyncService::_removeClient(QWebSocket* v) {
    _halloGebremst.remove(v);
    _claimTore.remove(v);
    _lastSeen.remove(v);
    _clientAdressen.remove(v);
    _medienSendet.remove(v);
    _halloFrist.remove(v);
    // Iterates over a copy of the keys, because giving up a medium may change the map. Transfers
    // this guest was asked for must not go on waiting for it.
    for (const QString& name : QStringList(_medienGefragt.keys()))
        if (_medienGefragt.value(name) == v) _medienAufgeben(name);
    for (auto it = _medienOhne.begin(); it != _medienOhne.end(); ++it) it->remove(v);
    if (_produktionsGast == v) _produktionsGast = nullptr;
    v->deleteLater();
    // On a second call for the same connection the clean-up above finds nothing more to do, and
    // this return prevents another broadcast.
    if (!_clients.removeOne(v)) return;
    const QString id = _clientIds.take(v);
    if (!id.isEmpty()) {
        bool nochDa = false;
        // One id can have two connections for a while: a guest rejoins on a new line before the
        // old one is noticed as dead. When the old line goes, the participant stays listed because
        // the new one still carries the id.
        for (auto it = _clientIds.cbegin(); it != _clientIds.cend(); ++it)
            if (*it == id) nochDa = true;
        if (!nochDa) _users.removeIf([&](const SyncUser& u) { return u.id == id; });
    }
    _broadcastUsers();
    _melde();
}

void SyncService::_abweisen(QWebSocket* v, const char* grund) {
    Json m = Json::object();
    m["type"] = "rejected";
    m["reason"] = grund;
    // Sent while v is still among _clients, so it takes the same route as other messages to a
    // guest.
    _sendeAn(v, m);
    // Out of the session at once; its end only tidies up.
    _clients.removeOne(v);
    _clientIds.remove(v);
    _halloFrist.remove(v);
    _halloGebremst.remove(v);
    _claimTore.remove(v);
    // Replaces the handlers of _neueVerbindung: from now on the close just deletes the socket and
    // no longer passes through the reader.
    v->disconnect(this);
    connect(v, &QWebSocket::disconnected, v, &QObject::deleteLater);
    _lastSeen.remove(v);
    _clientAdressen.remove(v);
    // close() rather than abort(), which would throw away the refusal that was just written.
    v->close();
}

// An expired lockout is removed when it is next asked for, so no timer is needed for it.
bool SyncService::_codeGesperrt(const QString& adresse) {
    const auto it = _codeSperreBis.constFind(adresse);
    if (it == _codeSperreBis.cend()) return false;
    if (_jetzt() < *it) return true;
    _codeSperreBis.remove(adresse);
    return false;
}

void SyncService::_codeFalsch(const QString& adresse) {
    const int64_t jetzt = _jetzt();
    QList<int64_t>& zeiten = _codeFehler[adresse];
    // Keeps just the failures of the last kCodeSperreMs, so slow typing errors spread over a
    // longer time never add up to a lockout.
    zeiten.removeIf([&](int64_t t) { return jetzt - t >= kCodeSperreMs; });
    zeiten.append(jetzt);
    if (zeiten.size() >= kCodeVersuche) {
        _codeSperreBis.insert(adresse, jetzt + kCodeSperreMs);
        // The count starts afresh after the lockout. During it nothing is added, since _hallo
        // refuses the address before it compares the code.
        zeiten.clear();
        qDebug().noquote() << "Sitzung: zu viele falsche Codes von" << adresse << "- 60 s gesperrt";
    }
    // Guessing from many addresses: the brake for every hello, and the host is told.
    _codeFehlerAlle.append(jetzt);
    if (_bremseMs() > 0) {
        const QString hinweis = tr2(QStringLiteral("Viele falsche Codes in kurzer Zeit – jemand rät womöglich den "
                                                   "Sitzungscode. Anmeldungen werden verzögert."),
                                    QStringLiteral("Many wrong codes in a short time – someone may be guessing the "
                                                   "session code. Sign-ins are being delayed."));
        if (!_hinweisTimer) {
            _hinweisTimer = m_zeit->wecker();
            _hinweisTimer->wenn = [this] {
                // Wrong codes may have kept coming: as long as the brake still holds, the notice
                // stays for another period.
                if (_bremseMs() > 0) return _hinweisTimer->starte(kCodeSperreMs, false);
                codeHinweis.clear();
                _melde();
            };
        }
        _hinweisTimer->starte(kCodeSperreMs, false);
        // Further wrong codes only prolong the notice; listeners are told once, when it appears.
        if (codeHinweis != hinweis) {
            codeHinweis = hinweis;
            _melde();
        }
    }
}

// Forgets old failures as it counts, so the brake loosens by itself with time even if nobody calls
// _codeFalsch.
int SyncService::_bremseMs() {
    const int64_t jetzt = _jetzt();
    _codeFehlerAlle.removeIf([&](int64_t t) { return jetzt - t >= kCodeSperreMs; });
    const qsizetype n = _codeFehlerAlle.size();
    if (n < kBremseAb) return 0;
    // The delay grows by one step per failure: the kBremseAb-th brings one step, two more make it
    // three steps, until kBremseHoechstensMs is reached.
    return int(std::min<qint64>(kBremseHoechstensMs, (n - kBremseAb + 1) * qint64(kBremseSchrittMs)));
}

// ---- The host's message handling ------------------------------------------------------

void SyncService::_handleServerMessage(QWebSocket* v, const QString& text, const Json& m) {
    // An exception ends the handling of this one message and leaves the connection open. What was
    // done before the throw stays done, such as a claim taken from the same message.
    try {
        if (!m.is_object()) throw std::runtime_error("keine Nachricht (kein Objekt)");
        const std::optional<QString> typ = typVon(m);
        if (*typ == u"hello") {
            // A connection that is already accepted is not slowed down when it says hello again.
            const int warten = _clientIds.contains(v) ? 0 : _bremseMs();
            if (warten == 0) {
                _hallo(v, m);
            } else if (!_halloGebremst.contains(v)) {
                // Each connection's hello waits out the brake once; more hellos meanwhile are dropped.
                std::shared_ptr<SyncWecker> w = m_zeit->wecker();
                // Copies the message, because the parsed original lives no longer than the result
                // it came with.
                w->wenn = [this, v, m] {
                    // Taken out of the map but held until the end of the call, so that the waker
                    // is not destroyed while its own action is running.
                    const std::shared_ptr<SyncWecker> selbst = _halloGebremst.take(v);
                    if (_clients.contains(v)) _hallo(v, m);
                };
                w->starte(warten, false);
                _halloGebremst.insert(v, std::move(w));
            }
            return;
        }
        // Before an accepted hello no other message has any effect.
        if (!_clientIds.contains(v)) return;
        const QString absender = _clientIds.value(v);
        // Any message may carry the caller fields, and they are weighed before its content. An
        // "active_cue" whose sender has just become caller therefore passes the check against
        // fahrerId further down.
        if (*typ != u"caller_claim" && _fahrerVonAbsender(m, absender, false)) _claimVonGast(v, m, false);
        if (*typ == u"note_add" || *typ == u"note_edit") {
            const auto it = m.find("note");
            if (it == m.end() || !it->is_object()) throw std::runtime_error("note fehlt");
            const RehearsalNote n = RehearsalNote::fromJson(*it);
            if (*typ == u"note_add") {
                if (onNoteAdded) onNoteAdded(n);
            } else if (onNoteEdited) {
                onNoteEdited(n);
            }
            // Applied on the host first, then relayed word for word to the other participants; the
            // sender gets no echo.
            _broadcastText(v, text);
        } else if (*typ == u"note_delete") {
            const QString id = sitzung_feld::text(m, "noteId").value_or(QString());
            if (onNoteDeleted) onNoteDeleted(id);
            _broadcastText(v, text);
        } else if (*typ == u"typing") {
            const QString wer = sitzung_feld::text(m, "userId").value_or(QString());
            const bool tippt = wahr(m, "isTyping").value_or(false);
            // A guest sets only its own flag.
            if (wer != absender) return;
            for (SyncUser& u : _users)
                if (u.id == wer) {
                    u.isTyping = tippt;
                    break;
                }
            _broadcastText(v, text);
            _melde();
        } else if (*typ == u"media_req") {
            _sendeMedien(v, sitzung_feld::text(m, "name").value_or(QString()));
        } else if (*typ == u"media_begin" || *typ == u"media_chunk" || *typ == u"media_end" || *typ == u"media_none") {
            const QString name = sitzung_feld::text(m, "name").value_or(QString());
            // Only the guest that was asked for this medium may answer; pieces from another would
            // mix into the same buffer.
            if (_medienGefragt.value(name) != v) return;
            if (*typ == u"media_none") {
                // Remembers that this guest lacks the medium, throws away what had been collected
                // and passes the question on to another guest.
                _medienOhne[name].insert(v);
                _medienGefragt.remove(name);
                _medienPuffer.remove(name);
                _medienGroesse.remove(name);
                _frageEinenGast(name);
            } else {
                _medienEmpfang(v, *typ, m);
                if (*typ == u"media_end") {
                    _medienGefragt.remove(name);
                    // The medium is complete, so the notes on who lacked it are no longer needed.
                    _medienOhne.remove(name);
                }
            }
        } else if (*typ == u"prod_sync") {
            const auto it = m.find("prod");
            if (it != m.end() && it->is_object()) {
                // Not relayed here: the production goes to onProduction together with the sender's
                // name, empty if the sender is not in the list.
                _produktionsGast = v;
                QString von;
                for (const SyncUser& u : _users)
                    if (u.id == absender) von = u.name;
                if (onProduction) onProduction(*it, von);
            }
        } else if (*typ == u"active_cue") {
            // Its sender's claim that is still waiting for its turn came first.
            _claimWartendNehmen(v);
            // The cue may be moved just by the current caller. A message from someone who has lost
            // the call in the meantime is dropped and not relayed.
            if (absender != fahrerId) return;
            _nimmCueStand(m);
            _broadcastText(v, text);
        } else if (*typ == u"clock") {
            _claimWartendNehmen(v);
            if (absender != fahrerId) return;
            _uhrAnnehmen(m);
            _broadcastText(v, text);
        } else if (*typ == u"caller_claim") {
            if (!_fahrerVonAbsender(m, absender, true)) return;
            _claimVonGast(v, m, true);
        } else if (*typ == u"checklist_toggle") {
            const QString liste = sitzung_feld::text(m, "checklistId").value_or(QString());
            const QString punkt = sitzung_feld::text(m, "itemId").value_or(QString());
            const bool erledigt = wahr(m, "done").value_or(false);
            if (onChecklistToggle) onChecklistToggle(liste, punkt, erledigt);
            _broadcastText(v, text);
        } else if (*typ == u"uebernehme") {
            if (_uebergabe && absender == _uebergabe->id) {
                // A copy, since the callback may reset _uebergabe and would then destroy the
                // function it is running in.
                const auto erfuellt = _uebergabe->erfuellt;
                if (erfuellt) erfuellt();
            }
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "Sync server parse error:" << e.what();
    }
}

void SyncService::_hallo(QWebSocket* v, const Json& m) {
    const std::optional<QString> sucht = sitzung_feld::text(m, "sucht");
    // Checked before the code, so a guest that reached the wrong session is not charged with a
    // wrong code. A hello without "sucht" accepts any session.
    if (sucht && (!kette || *sucht != *kette)) {
        _abweisen(v, "kette");
        return;
    }
    const QString adresse = _clientAdressen.value(v);
    // During a lockout even the right code is refused, with the same reason as a wrong one, so the
    // answer does not reveal whether the guess was correct.
    if (_codeGesperrt(adresse)) {
        _abweisen(v, "pin");
        return;
    }
    if (_gastgeberPin) {
        // A missing code is compared as an empty one. As a stored code is never empty, that fails
        // and counts as a wrong attempt.
        const auto pin = sitzung_feld::text(m, "pin");
        if (!_codeGleich(pin.value_or(QString()), *_gastgeberPin)) {
            _codeFalsch(adresse);
            _abweisen(v, "pin");
            return;
        }
    }
    SyncUser u = SyncUser::fromJson(m);
    // The id decides whose claims, cues and typing flags count. An empty one could not be told
    // apart from "nobody", and the host's own would let the guest act as the host.
    if (u.id.isEmpty() || (me && u.id == me->id)) {
        _abweisen(v, "id");
        return;
    }
    // These come from this host's view and overwrite what the hello said: a guest cannot list
    // itself as host, and its address is the one the connection came from.
    u.isHost = false;
    u.isTyping = false;
    u.adresse = adresse.isEmpty() ? std::nullopt : std::optional<QString>(adresse);
    bool ersetzt = false;
    // A rejoining guest replaces its old entry in place, so it appears once and keeps its position
    // in the list.
    for (SyncUser& alt : _users)
        if (alt.id == u.id) {
            alt = u;
            ersetzt = true;
            break;
        }
    if (!ersetzt) _users.append(u);
    // From here on the connection counts as a participant: broadcasts reach it and its other
    // messages are handled.
    _clientIds.insert(v, u.id);
    _halloFrist.remove(v);
    _lastSeen.insert(v, _jetzt());
    // A participant may send the production and media.
    v->setMaxAllowedIncomingMessageSize(kMaxNachHallo);
    v->setMaxAllowedIncomingFrameSize(kMaxNachHallo);
    if (!adresse.isEmpty()) _setzeBekannt(u.id, {adresse, u.name, port});
    _merken();
    // A guest that claimed the call while cut off brings its newer state along. The others are
    // told here; the guest itself gets the outcome with the message below.
    if (_fahrerVonAbsender(m, u.id, false) && _nimmFahrerStand(m)) {
        Json s = _fahrerStand();
        s["type"] = "caller_state";
        _broadcastExcept(v, s);
    }
    // The new guest learns who calls the show before it sees itself in the list: a guest
    // that counts as joined knows its caller.
    Json stand = _fahrerStand();
    stand["type"] = "caller_state";
    _sendeAn(v, stand);
    _broadcastUsers();
    const auto cue = m.find("cue");
    const std::optional<int64_t> fn = zahl(m, "fn");
    const QString fi = sitzung_feld::text(m, "fi").value_or(QString());
    // The cue is adopted only if it belongs to the turn now in force. With fahrerNummer at 7, a
    // hello still carrying fn 6 keeps its cue to itself, so an old position does not overwrite the
    // running show.
    if (cue != m.end() && cue->is_object() && fi == u.id && fi == fahrerId && fn && *fn == fahrerNummer) {
        _nimmCueStand(*cue);
        Json a = _cueStand();
        a["type"] = "active_cue";
        _broadcastExcept(v, a);
    }
    if (onGuestJoined) onGuestJoined();
    const QList<RehearsalNote> notizen =
        _notizenAn ? (getNotes ? getNotes().value_or(_notizen) : _notizen) : QList<RehearsalNote>();
    if (!notizen.isEmpty()) {
        Json liste = Json::array();
        for (const RehearsalNote& n : notizen) liste.push_back(n.toJson());
        Json f = Json::object();
        f["type"] = "sync_full";
        f["notes"] = std::move(liste);
        _sendeAn(v, f);
    }
    // Sent last, after the caller and the notes, so a newcomer lands on the running cue without
    // waiting for the next GO.
    if (activeCueId) {
        Json a = _cueStand();
        a["type"] = "active_cue";
        _sendeAn(v, a);
    }
    _melde();
}

void SyncService::_setzeBekannt(const QString& id, const SyncBekannter& b) {
    // A list searched by id instead of a map: it keeps the order in which guests first joined, and
    // a rejoin updates the entry without moving it.
    for (auto& [schluessel, wert] : _bekannte)
        if (schluessel == id) {
            wert = b;
            return;
        }
    _bekannte.append({id, b});
}

// ---- Claim rules ------------------------------------------------------------------------

Json SyncService::_fahrerStand() const {
    // These three fields form one unit, compared by _istNeuer: the running number, the time of the
    // claim and the id of the caller. They are merged into several kinds of message under the same
    // short keys.
    Json j = Json::object();
    j["fn"] = fahrerNummer;
    j["fz"] = fahrerZeit;
    j["fi"] = jText(fahrerId);
    return j;
}

Json SyncService::_cueStand() const {
    Json j = Json::object();
    j["sceneId"] = jText(activeSceneId.value_or(QString()));
    j["cueId"] = jText(activeCueId.value_or(QString()));
    j["label"] = jText(activeLabel);
    // Left out when there is no marker; _nimmCueStand on the receiving side then clears the old
    // one.
    if (activeMarkerId) j["markerId"] = jText(*activeMarkerId);
    return j;
}

bool SyncService::_istNeuer(int64_t fn, int64_t fz, const QString& fi, int64_t eigenFn, int64_t eigenFz,
                            const QString& eigenFi) {
    // Number first, then time, then id: (5, 100, "b") beats (5, 100, "a"), and (6, 1, "a") beats
    // both. Devices that have seen the same claims thus settle on the same caller whatever the
    // order of arrival. An equal state is not newer, so a repeat changes nothing.
    if (fn != eigenFn) return fn > eigenFn;
    if (fz != eigenFz) return fz > eigenFz;
    // QString compares by UTF-16 code units.
    return QString::compare(fi, eigenFi, Qt::CaseSensitive) > 0;
}

bool SyncService::_fahrerVonAbsender(const Json& m, const QString& absender, bool kurzform) const {
    const auto fnIt = m.find("fn");
    if (fnIt == m.end() || !fnIt->is_number()) {
        // A claim without fields stands for its sender ("userId").
        return kurzform && sitzung_feld::text(m, "userId").value_or(QStringLiteral("?")) == absender;
    }
    const int64_t fn = *zahl(m, "fn");
    const QString fi = sitzung_feld::text(m, "fi").value_or(QString());
    // A guest can claim only for itself, and its number may run ahead by no more than kMaxSprung.
    // A claim numbered close to the int64 limit would otherwise leave no higher number for anyone
    // after it.
    return fi == absender && fn <= fahrerNummer + kMaxSprung;
}

bool SyncService::_nimmFahrerStand(const Json& m) {
    const auto fnIt = m.find("fn");
    if (fnIt == m.end() || !fnIt->is_number()) return false;
    const int64_t fn = *zahl(m, "fn");
    const int64_t fz = zahl(m, "fz").value_or(0);
    const QString fi = sitzung_feld::text(m, "fi").value_or(QString());
    // False tells the caller that nothing changed and nothing needs to be relayed.
    if (!_istNeuer(fn, fz, fi, fahrerNummer, fahrerZeit, fahrerId)) return false;
    const bool vorher = fahren;
    fahrerNummer = fn;
    fahrerZeit = fz;
    fahrerId = fi;
    // Derived from the id alone, so a state naming this device makes it the caller and any other
    // newer state takes the call away.
    fahren = !fi.isEmpty() && me && fi == me->id;
    // Set only at the change from calling to not calling, so a device that never had the call is
    // not told that it lost it. claimLiveCaller clears it.
    if (vorher && !fahren) goVerloren = true;
    _melde();
    return true;
}

bool SyncService::_nimmUebernahme(const Json& m) {
    const auto fnIt = m.find("fn");
    if (fnIt != m.end() && fnIt->is_number()) return _nimmFahrerStand(m);
    // A claim without a number is given the next one and the present time: with fahrerNummer at 4
    // it becomes 5 and therefore always wins.
    Json k = Json::object();
    k["fn"] = fahrerNummer + 1;
    k["fz"] = _jetzt();
    k["fi"] = jText(sitzung_feld::text(m, "userId").value_or(QStringLiteral("?")));
    return _nimmFahrerStand(k);
}

void SyncService::_claimVonGast(QWebSocket* v, const Json& m, bool alsClaim) {
    // Only the fields of a claim are kept (the message may be a large note).
    Json felder = Json::object();
    for (const char* k : {"fn", "fz", "fi", "userId"})
        if (const auto it = m.find(k); it != m.end()) felder[k] = *it;
    // A claim that is not newer changes nothing and costs nothing: it takes no turn, so
    // the guest's next real claim is not held back by it.
    if (felder.contains("fn") && felder["fn"].is_number()) {
        // Compared with the state in force, not with a claim that may be waiting at the gate.
        const int64_t fn = *zahl(felder, "fn");
        const int64_t fz = zahl(felder, "fz").value_or(0);
        const QString fi = sitzung_feld::text(felder, "fi").value_or(QString());
        if (!_istNeuer(fn, fz, fi, fahrerNummer, fahrerZeit, fahrerId)) return;
    } else if (!alsClaim) {
        return;
    }
    ClaimTor& tor = _claimTore[v];
    const int64_t jetzt = _jetzt();
    // A clock set back counts as time passed: a claim is never held longer than one turn.
    const int64_t seit = jetzt - tor.zuletzt;
    if (!tor.wartet && (!tor.hat || seit >= kClaimAbstandMs || seit < 0)) {
        // Written before the claim is taken, because the broadcast that follows can remove guests
        // and change _claimTore, after which the reference must not be used.
        tor.hat = true;
        tor.zuletzt = jetzt;
        _claimNehmen(v, felder, alsClaim);
        return;
    }
    // Faster than a hand: the newest claim waits for the guest's next turn, once.
    tor.alsClaim = tor.wartet ? (tor.alsClaim || alsClaim) : alsClaim;
    const bool neu = !tor.wartet;
    tor.wartet = std::move(felder);
    // The waker is already running from the first waiting claim. Not restarting it means a steady
    // stream of claims cannot push the turn further and further away.
    if (!neu) return;
    if (!tor.wecker) {
        tor.wecker = m_zeit->wecker();
        tor.wecker->wenn = [this, v] { _claimWartendNehmen(v); };
    }
    // Waits for the rest of the turn: if the interval were 250 ms and the last claim 100 ms old,
    // that would be 150 ms. At least 1 ms is left to wait.
    tor.wecker->starte(int(std::clamp<int64_t>(kClaimAbstandMs - seit, 1, kClaimAbstandMs)), false);
}

void SyncService::_claimWartendNehmen(QWebSocket* v) {
    const auto it = _claimTore.find(v);
    if (it == _claimTore.end() || !it->wartet) return;
    // Moved out and the slot emptied before the claim is taken, since taking it can change
    // _claimTore and make the iterator invalid.
    const Json felder = std::move(*it->wartet);
    const bool alsClaim = it->alsClaim;
    it->wartet.reset();
    if (it->wecker) it->wecker->halte();
    // Taking the claim early, ahead of a cue or clock message, uses up a turn just as the waker
    // would.
    it->hat = true;
    it->zuletzt = _jetzt();
    if (_clientIds.contains(v)) _claimNehmen(v, felder, alsClaim);
}

void SyncService::_claimNehmen(QWebSocket* v, const Json& felder, bool alsClaim) {
    // An explicit claim may come without a number and have one assigned; a plain state must bring
    // its own.
    if (!(alsClaim ? _nimmUebernahme(felder) : _nimmFahrerStand(felder))) return;
    // The state as adopted is sent, not the guest's text, so the others also receive the number
    // and time that a short claim was given here.
    Json s = _fahrerStand();
    s["type"] = alsClaim ? "caller_claim" : "caller_state";
    _broadcastExcept(v, s);
}

void SyncService::_nimmCueStand(const Json& m) {
    // After these lines scene and cue always hold a value, if only an empty text, which is why
    // they can be dereferenced for the callback below.
    activeSceneId = sitzung_feld::text(m, "sceneId").value_or(QString());
    activeCueId = sitzung_feld::text(m, "cueId").value_or(QString());
    activeLabel = sitzung_feld::text(m, "label").value_or(QString());
    const auto it = m.find("markerId");
    // More lenient than the other fields: a marker of the wrong type or an empty one reads as no
    // marker and does not throw.
    activeMarkerId = it != m.end() && it->is_string() && !it->get_ref<const std::string&>().empty()
                         ? std::optional<QString>(qText(*it))
                         : std::nullopt;
    if (onActiveCue) onActiveCue(*activeSceneId, *activeCueId, activeLabel);
    // Follows the cue callback, so the receiver already stands on the right cue when the marker is
    // applied.
    if (activeMarkerId && onStelle) onStelle(*activeMarkerId);
}

void SyncService::_uhrAnnehmen(const Json& m) {
    // Fields left out read as 0 and false; sendClock leaves out "ziel" when there is none, so 0
    // stands for no target.
    uhrMs = zahl(m, "ms").value_or(0);
    uhrLaeuft = wahr(m, "running").value_or(false);
    uhrZiel = zahl(m, "ziel").value_or(0);
    if (onClock) onClock(uhrMs, uhrLaeuft, uhrZiel);
}

// ---- Sending ---------------------------------------------------------------------------

void SyncService::sendProduction(const Json& prod) {
    Json m = Json::object();
    m["type"] = "prod_sync";
    m["prod"] = prod;
    _sende(m);
}

void SyncService::sendActiveCue(const std::optional<QString>& sceneId, const std::optional<QString>& cueId,
                                const QString& label, const std::optional<QString>& markerId) {
    // Stored before sending and whether or not anyone is connected: a host passes this state to
    // guests that join later.
    activeSceneId = sceneId;
    activeCueId = cueId;
    activeLabel = label;
    activeMarkerId = markerId;
    Json m = _cueStand();
    m["type"] = "active_cue";
    _sende(m);
}

void SyncService::sendClock(int64_t ms, bool running, int64_t ziel) {
    // Returns before storing anything, so a device that does not call keeps the clock it received
    // from the caller.
    if (!fahren) return;
    uhrMs = ms;
    uhrLaeuft = running;
    uhrZiel = ziel;
    Json m = Json::object();
    m["type"] = "clock";
    m["ms"] = ms;
    m["running"] = running;
    if (ziel > 0) m["ziel"] = ziel;
    _sende(m);
}

void SyncService::claimLiveCaller() {
    // Takes effect here at once without waiting for an answer. If two devices at number 4 claim
    // together, both send 5; the later time wins, and the loser gives way when the other claim
    // reaches it.
    fahrerNummer += 1;
    fahrerZeit = _jetzt();
    fahrerId = me ? me->id : QString();
    fahren = true;
    goVerloren = false;
    Json m = Json::object();
    m["type"] = "caller_claim";
    // Names the claimant a second time beside "fi", for receivers that read the short form of a
    // claim.
    m["userId"] = jText(fahrerId);
    m.update(_fahrerStand());
    _sende(m);
    _melde();
}

// Only sends: the note is not added to _notizen here, so keeping it is up to the caller.
void SyncService::sendNote(const RehearsalNote& note) {
    Json m = Json::object();
    m["type"] = "note_add";
    m["note"] = note.toJson();
    _sende(m);
}

void SyncService::sendEditNote(const RehearsalNote& note) {
    Json m = Json::object();
    m["type"] = "note_edit";
    m["note"] = note.toJson();
    _sende(m);
}

void SyncService::sendDeleteNote(const QString& noteId) {
    Json m = Json::object();
    m["type"] = "note_delete";
    m["noteId"] = jText(noteId);
    _sende(m);
}

void SyncService::sendTyping(bool isTyping) {
    // Needs the own id, because a host ignores a typing flag whose "userId" is not the sender's.
    if (!me) return;
    Json m = Json::object();
    m["type"] = "typing";
    m["userId"] = jText(me->id);
    m["isTyping"] = isTyping;
    _sende(m);
}

void SyncService::sendChecklistToggle(const QString& checklistId, const QString& itemId, bool done) {
    Json m = Json::object();
    m["type"] = "checklist_toggle";
    m["checklistId"] = jText(checklistId);
    m["itemId"] = jText(itemId);
    m["done"] = done;
    _sende(m);
}

// ---- Ending ------------------------------------------------------------------------------

void SyncService::stop() {
    // Makes everything still under way from the old session void: results and closes waiting in
    // the reader compare this number before they act.
    ++_generation;
    _pingTimer->halte();
    _reconnectTimer->halte();
    _uebernahmeTimer->halte();
    _reconnectAttempts = 0;
    for (QWebSocket* v : QList<QWebSocket*>(_clients)) {
        // Without this, each close would come back as a disconnect of a session that no longer
        // exists.
        v->disconnect(this);
        v->close();
        v->deleteLater();
    }
    _clients.clear();
    _clientIds.clear();
    _lastSeen.clear();
    _medienSendet.clear();
    _halloFrist.clear();
    _halloGebremst.clear();
    _claimTore.clear();
    // The overall brake starts anew with the next session, while _codeSperreBis is left alone, so
    // the lockout of a single address outlasts a restart.
    _codeFehlerAlle.clear();
    if (_hinweisTimer) _hinweisTimer->halte();
    codeHinweis.clear();
    _alleMedienVergessen();
    _schliesseHostSocket();
    if (_server) {
        // Closes the port right away so that startHost can bind it again at once; the object
        // itself is deleted later by the event loop, as stop() may have been called from one of
        // its signals.
        _server->schliessen();
        _server->disconnect(this);
        _server->deleteLater();
        _server = nullptr;
    }
    isHost = false;
    isConnected = false;
    fahren = false;
    goVerloren = false;
    fahrerNummer = 0;
    fahrerZeit = 0;
    fahrerId.clear();
    _users.clear();
    statusText.clear();
    zielAdresse.reset();
    zielPort.reset();
    kette.reset();
    _sitzungsPort.reset();
    _letzteNutzer.clear();
    _clientAdressen.clear();
    _uebergabe.reset();
    _neuerGastgeber.reset();
    _nachfolger.reset();
    _direkt = true;
    _heilTimer->halte();
    _bekannte.clear();
    _gastgeberId.reset();
    _wegSeit.reset();
    _alterGastgeber.reset();
    _abgewiesen = false;
    _wiederAufnahmeOffen = false;
    _notizenAn = false;
    _notizen.clear();
    // Passes on that there is no session left to remember. Both this and the report come last,
    // when the state is already fully reset.
    if (onMerken) onMerken(std::nullopt);
    _melde();
}

void SyncService::verlassen(std::function<void()> fertig) {
    // Noted because the unsent data may take a while to go out, and the session can end or be
    // replaced during that time.
    const int gen = _generation;
    const auto gehen = [this, fertig, gen] {
        // A stop or a new session came while the unsent went out: nothing left to leave.
        if (gen != _generation) {
            if (fertig) fertig();
            return;
        }
        const auto danach = [this, fertig] {
            stop();
            if (fertig) fertig();
        };
        // Only a host whose server runs has something to hand over; stop() then waits until the
        // handover calls back. A guest stops directly.
        if (isHost && _server) {
            _uebergeben(danach);
        } else {
            danach();
        }
    };
    // What this computer has not sent yet goes first: a host's last edit before its
    // successor takes over (one connection keeps the order), a guest's before its line ends.
    if (vorDemVerlassen && (isHost || zielAdresse))
        vorDemVerlassen(gehen);
    else
        gehen();
}

// ---- Own addresses ---------------------------------------------------------------------

QString SyncService::getLocalIpStatic() {
    // Takes the first IPv4 address in the system's order that is not loopback. With several
    // networks that need not be the one the guests are on; eigeneAdressen lists them all.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
        }
    // Without any network the loopback address is returned, so the status text always has an
    // address to show.
    return QStringLiteral("127.0.0.1");
}

QList<SyncService::Adresse> SyncService::eigeneAdressen() {
    QList<Adresse> liste;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                liste.append({a.toString(), i.humanReadableName()});
        }
    // Unlike getLocalIpStatic there is no fallback: without a network the list is empty.
    return liste;
}

}  // namespace kulisso
