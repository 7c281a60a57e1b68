// The guest side of the live session: joining, the liveness watch, reconnection with
// the choice of address, the successor's take-over, the orderly hand-over of a leaving
// host, the host's repair pass and the discovery request.

#include "services/sitzung/sitzungs_leser.h"
#include "services/sitzung/sitzungs_server.h"
#include "services/sitzung/sync_felder.h"
#include "services/sitzung/sync_service.h"

#include "l10n/app_localizations.h"
#include "utils/host/zustellen.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <QtConcurrent>

namespace kulisso {

using namespace sitzung_feld;

// ---- Joining -----------------------------------------------------------------------

void SyncService::_gastStarten(const QString& ip, const QString& pin, int port_, const QString& name,
                               const QString& role, const QList<std::pair<QString, SyncBekannter>>& bekannte_,
                               std::optional<QString> kette_, bool sucht) {
    // The previous session is ended before any field is set, so everything below fills a fresh
    // state. The method itself only prepares fields and starts one attempt; a failed attempt goes
    // on through `_scheduleReconnect`.
    stop();
    // An empty chain is stored as no chain, because `_naechsterVersuch`, `_uebernehmenFaellig` and
    // `_heilen` only test whether a value is present.
    kette = kette_ && !kette_->isEmpty() ? kette_ : std::nullopt;
    for (const auto& [id, b] : bekannte_) _setzeBekannt(id, b);
    isHost = false;
    hasError = false;
    fahren = false;
    goVerloren = false;
    fahrerNummer = 0;
    fahrerZeit = 0;
    fahrerId.clear();
    _reconnectAttempts = 0;
    const QString code = pin.trimmed();
    _gastPin = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    zielAdresse = ip;
    zielPort = port_;
    SyncUser ich;
    ich.name = name;
    ich.role = role;
    ich.id = name + u'_' + QString::number(_jetzt());
    ich.isHost = false;
    me = ich;
    statusText = _t("Verbinde mit ", "Connecting to ") + ip + u':' + QString::number(port_) + QStringLiteral(" …");
    _melde();
    // Callbacks keep the generation they were started in. If `_generation` has moved on by the
    // time the result arrives, the result belongs to an earlier session and is dropped.
    const int gen = _generation;
    // With `sucht` the chain goes along in the hello and the line counts as not direct, so a
    // refusal leads to another attempt. Without it the address counts as the user's own choice and
    // a refusal ends the join.
    _connectClient(ip, port_, sucht ? kette : std::nullopt, [this, gen](bool ok, bool) {
        if (ok || gen != _generation || !zielAdresse) return;
        statusText = _t("Beitritt fehlgeschlagen. IP und Port prüfen, gleiches WLAN, Firewall am Host erlauben.",
                        "Could not join. Check IP and port, the same Wi-Fi, and allow Kulisso in the host’s firewall.");
        hasError = true;
        isConnected = false;
        _melde();
        _scheduleReconnect();
    });
}

// Makes one attempt that ends in one of three ways: connected, socket error or deadline. Whichever
// comes first sets `entschieden`, and the other two then return at once, so `fertig` runs once per
// attempt. `abgewiesen` tells a refused connection from other failures.
void SyncService::_connectClient(const QString& ip, int port_, std::optional<QString> sucht,
                                 std::function<void(bool ok, bool abgewiesen)> fertig) {
    auto* v = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // The host sends the production and media files.
    v->setMaxAllowedIncomingMessageSize(kMaxNachHallo);
    v->setMaxAllowedIncomingFrameSize(kMaxNachHallo);
    struct Versuchsstand {
        bool entschieden = false;
        std::shared_ptr<SyncWecker> frist;
    };
    auto stand = std::make_shared<Versuchsstand>();
    stand->frist = m_zeit->wecker();
    stand->frist->wenn = [v, stand, fertig] {
        if (stand->entschieden) return;
        stand->entschieden = true;
        // Handlers are detached before the abort, so signals caused by aborting do not come back
        // into this attempt.
        v->disconnect();
        v->abort();
        v->deleteLater();
        fertig(false, false);
    };
    stand->frist->starte(kVerbindenFristMs, false);
    connect(v, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [v, stand, fertig](QAbstractSocket::SocketError fehler) {
        if (stand->entschieden) return;
        stand->entschieden = true;
        stand->frist->halte();
        v->disconnect();
        v->abort();
        v->deleteLater();
        // A refused connection means the machine answered but nothing listens on that port.
        // `_uebernehmenFaellig` uses this to wait 5 instead of 30 seconds per rank.
        fertig(false, fehler == QAbstractSocket::ConnectionRefusedError);
    });
    connect(v, &QWebSocket::connected, this, [this, v, stand, fertig, ip, port_, sucht] {
        if (stand->entschieden) return;
        stand->entschieden = true;
        stand->frist->halte();
        // Removes the handlers of the connecting phase. This has to come before the session's own
        // handlers are connected further down, since it would remove those too.
        v->disconnect(this);
        // The target was dropped or this device became host while the socket was still connecting.
        // The line is closed unused, and `ok` is reported as true so that no caller starts a
        // reconnect.
        if (!zielAdresse || isHost) {
            v->close();
            v->deleteLater();
            fertig(true, false);
            return;
        }
        _schliesseHostSocket();
        // Small messages (a GO claim) must not wait for the next acknowledgement.
        if (auto* tcp = v->findChild<QTcpSocket*>()) tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        _hostSocket = v;
        // A line found by searching stays unconfirmed until the other side sends something other
        // than a refusal. Until then its address is only kept in `_leitungAdresse` and
        // `_leitungPort`, and the old target stays valid for further attempts.
        _direkt = !sucht.has_value();
        _leitungAdresse = ip;
        _leitungPort = port_;
        _lastHostMessage = _jetzt();
        isConnected = true;
        hasError = false;
        _reconnectAttempts = 0;
        statusText = _t("Verbunden mit ", "Connected to ") + ip + u':' + QString::number(port_);
        // The list shrinks to this user until the host's next user list arrives. `_letzteNutzer`
        // keeps the full list, which the search for a host and the rank depend on.
        _users = {*me};
        _reconnectTimer->halte();
        _melde();
        Json h = me->toJson();
        h["type"] = "hello";
        h["isHost"] = false;
        h["pin"] = jText(_gastPin.value_or(QString()));
        // The hello carries the driver state, and the cue if this guest is driving, so that the
        // host learns after a reconnect where the guest stands.
        h.update(_fahrerStand());
        if (fahren && activeCueId) h["cue"] = _cueStand();
        if (sucht) h["sucht"] = jText(*sucht);
        v->sendTextMessage(alsText(h));
        connect(v, &QWebSocket::textMessageReceived, this, [this, v](const QString& text) {
            if (v != _hostSocket) return;
            // Read on the reader's thread, handled here in order while v is still the host's.
            _leser->lies(text, [this, v = QPointer<QWebSocket>(v)](GeleseneNachricht g) {
                // Reading is asynchronous, so the line may have been replaced since the first
                // check. An oversized message is dropped before the time stamp and does not count
                // as a sign of life, whereas one that fails to parse does.
                if (!v || v != _hostSocket || g.zuGross) return;
                _lastHostMessage = _jetzt();
                if (!g.json) {
                    qDebug().noquote() << "Sync client parse error:" << g.fehler;
                    return;
                }
                _handleClientMessage(v, *g.json);
            });
        });
        // A lost line is taken after what the host said before it (its leaving message).
        connect(v, &QWebSocket::disconnected, this, [this, v] {
            if (v != _hostSocket) return;
            _leser->danach([this, v = QPointer<QWebSocket>(v)] {
                if (v && v == _hostSocket)
                    _leitungWeg(_t("Verbindung getrennt, versuche neu zu verbinden …", "Connection lost, reconnecting …"));
            });
        });
        connect(v, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, v](QAbstractSocket::SocketError) {
            if (v != _hostSocket) return;
            // The error text is taken now, because the socket may already be deleted when the
            // reader gets to this step.
            _leser->danach([this, v = QPointer<QWebSocket>(v), text = v->errorString()] {
                if (v && v == _hostSocket) _leitungWeg(_t("Verbindungsfehler: ", "Connection error: ") + text);
            });
        });
        _pingTimer->wenn = [this] { _gastPing(); };
        _pingTimer->starte(kPingMs, true);
        fertig(true, false);
    });
    // Opened last, when the deadline and all handlers of the attempt are in place.
    v->open(QUrl(QStringLiteral("ws://%1:%2").arg(ip).arg(port_)));
}

void SyncService::_schliesseHostSocket() {
    if (!_hostSocket) return;
    QWebSocket* alt = _hostSocket;
    // The member is cleared before closing. The socket's handlers compare themselves with
    // `_hostSocket`, so a deliberate close is not taken for a lost line and starts no reconnect.
    _hostSocket = nullptr;
    alt->disconnect(this);
    alt->close();
    alt->deleteLater();
}

// ---- The guest's message handling ----------------------------------------------------

void SyncService::_handleClientMessage(QWebSocket* v, const Json& m) {
    // An exception from a malformed message is logged and ends only that message; the line stays
    // open and the next message is handled as usual.
    try {
        if (!m.is_object()) throw std::runtime_error("keine Nachricht (kein Objekt)");
        const QString typ = *typVon(m);
        // The first message that is no refusal confirms a searched line. From here on its address
        // is the target that later reconnects go to.
        if (!_direkt && typ != u"rejected") {
            _direkt = true;
            zielAdresse = _leitungAdresse;
            zielPort = _leitungPort;
        }
        // The driver state is taken before the branches below, because `clock` and `active_cue`
        // depend on `fahren`. A `caller_claim` is left out since `_nimmUebernahme` handles it as a
        // whole.
        if (typ != u"caller_claim") _nimmFahrerStand(m);
        if (typ == u"caller_claim") {
            _nimmUebernahme(m);
        } else if (typ == u"rejected") {
            const QString grund = sitzung_feld::text(m, "reason").value_or(QString());
            // A refusal on a direct line is final, unless the reason is `kette`. Clearing the
            // target stops further attempts, and when the close is reported, `_leitungWeg` returns
            // early without a target, so the reason stays on screen. A refusal on a searched line,
            // or for the chain, only ends this line and the search goes on.
            if (_direkt && grund != u"kette") {
                statusText = grund == u"pin" ? _t("Falscher Code, Beitritt abgelehnt.", "Wrong code, join refused.")
                                             : _t("Beitritt abgelehnt.", "Join refused.");
                hasError = true;
                isConnected = false;
                zielAdresse.reset();
                _melde();
                v->close();
            } else {
                _schliesseHostSocket();
                isConnected = false;
                _melde();
                _scheduleReconnect();
            }
        } else if (typ == u"note_add" || typ == u"note_edit") {
            const auto it = m.find("note");
            if (it == m.end() || !it->is_object()) throw std::runtime_error("note fehlt");
            const RehearsalNote n = RehearsalNote::fromJson(*it);
            if (typ == u"note_add") {
                if (onNoteAdded) onNoteAdded(n);
            } else if (onNoteEdited) {
                onNoteEdited(n);
            }
        } else if (typ == u"note_delete") {
            const QString id = sitzung_feld::text(m, "noteId").value_or(QString());
            if (onNoteDeleted) onNoteDeleted(id);
        } else if (typ == u"media_begin" || typ == u"media_chunk" || typ == u"media_end" || typ == u"media_none") {
            _medienEmpfang(v, typ, m);
        } else if (typ == u"media_req") {
            if (_hostSocket && _hostSocket->state() == QAbstractSocket::ConnectedState)
                _sendeMedien(_hostSocket, sitzung_feld::text(m, "name").value_or(QString()));
        } else if (typ == u"prod_sync") {
            const auto it = m.find("prod");
            if (it != m.end() && it->is_object() && onProduction) onProduction(*it, gastgeberName().value_or(QString()));
        } else if (typ == u"clock") {
            // While this guest is driving, its own clock and cue apply, and the host's values are
            // ignored so that they do not set it back.
            if (!fahren) _uhrAnnehmen(m);
        } else if (typ == u"active_cue") {
            if (!fahren) _nimmCueStand(m);
        } else if (typ == u"sync_full") {
            const auto it = m.find("notes");
            if (it != m.end() && it->is_array())
                for (const Json& n : *it) {
                    const RehearsalNote note = RehearsalNote::fromJson(n);
                    if (onNoteAdded) onNoteAdded(note);
                }
        } else if (typ == u"users") {
            _nutzerListe(m);
        } else if (typ == u"gastgeber_geht") {
            _gastgeberGeht(m);
        } else if (typ == u"typing") {
            const QString wer = sitzung_feld::text(m, "userId").value_or(QString());
            const bool tippt = wahr(m, "isTyping").value_or(false);
            for (SyncUser& u : _users)
                if (u.id == wer) {
                    u.isTyping = tippt;
                    break;
                }
            _melde();
        } else if (typ == u"checklist_toggle") {
            const QString liste = sitzung_feld::text(m, "checklistId").value_or(QString());
            const QString punkt = sitzung_feld::text(m, "itemId").value_or(QString());
            const bool erledigt = wahr(m, "done").value_or(false);
            if (onChecklistToggle) onChecklistToggle(liste, punkt, erledigt);
        } else if (typ == u"ping") {
            Json p = Json::object();
            p["type"] = "pong";
            _sendeAn(v, p);
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "Sync client parse error:" << e.what();
    }
}

// The port a session was announced with comes first, then the port of the current target, then the
// default. Other guests are searched for on this port, and a take-over opens it.
int SyncService::_sitzungsPortOder() const {
    if (_sitzungsPort) return *_sitzungsPort;
    if (zielPort) return *zielPort;
    return kStandardPort;
}

void SyncService::_nutzerListe(const Json& m) {
    const auto it = m.find("users");
    if (it == m.end() || !it->is_array()) throw std::runtime_error("users ist keine Liste");
    QList<SyncUser> liste;
    for (const Json& u : *it) liste.append(SyncUser::fromJson(u));
    const std::optional<QString> k = sitzung_feld::text(m, "kette");
    const std::optional<int64_t> p = zahl(m, "port");
    // Assigned only after the whole message has been read, so an exception in one entry leaves the
    // previous lists as they were.
    _users = liste;
    _letzteNutzer = liste;
    if (k) kette = *k;
    // A port outside 1 to 65535 is ignored and the earlier one stays: 0 or 70000 changes nothing.
    if (p && *p > 0 && *p <= 65535) _sitzungsPort = int(*p);
    const SyncUser* host = nullptr;
    for (const SyncUser& u : _users)
        if (u.isHost) {
            host = &u;
            break;
        }
    if (host) {
        const bool angekuendigt = _nachfolger && *_nachfolger == host->id;
        // A change is reported only if another host was known before and no resumed session is
        // being completed. The last field is true when the host changed without announcing it, the
        // same meaning as `weg` in `_gastgeberWerden`.
        if (_gastgeberId && *_gastgeberId != host->id && !_wiederAufnahmeOffen)
            gastgeberWechsel = GastgeberWechsel{false, host->name, !angekuendigt};
        // The announcement is kept while the leaving host still sends lists. Example: A has
        // announced B and sends another list; the host is still A, so `_neuerGastgeber` stays set.
        // It is cleared once B appears as host.
        if (angekuendigt || !_gastgeberId || *_gastgeberId != host->id) {
            _neuerGastgeber.reset();
            _nachfolger.reset();
        }
        _gastgeberId = host->id;
        if (_wiederAufnahmeOffen) {
            wiederAufgenommen = WiederAufgenommen{false, host->name};
            _wiederAufnahmeOffen = false;
        }
    }
    const int sitzungsPort = _sitzungsPortOder();
    for (const SyncUser& u : _users) {
        if (me && u.id == me->id) continue;
        // For the host the address this guest actually uses is remembered, not the one in the
        // list. Other guests are stored with the session port, where they would listen after a
        // take-over.
        const std::optional<QString> adr = u.isHost ? zielAdresse : u.adresse;
        if (!adr || adr->isEmpty()) continue;
        const int p2 = u.isHost ? zielPort.value_or(sitzungsPort) : sitzungsPort;
        _setzeBekannt(u.id, {*adr, u.name, p2});
    }
    // A user list shows that the session is alive. Clearing the time of loss makes the waiting
    // time for a take-over start from zero at the next loss.
    _wegSeit.reset();
    _alterGastgeber.reset();
    _abgewiesen = false;
    _merken();
    _melde();
}

void SyncService::_gastgeberGeht(const Json& m) {
    if (const auto k = sitzung_feld::text(m, "kette")) kette = *k;
    const std::optional<QString> nachfolger = sitzung_feld::text(m, "nachfolger");
    const std::optional<QString> adresse = sitzung_feld::text(m, "adresse");
    const std::optional<int64_t> p = zahl(m, "port");
    // The hand-over counts only with successor, address and a valid port. The chain above is taken
    // over even if one of these is absent.
    if (!nachfolger || !adresse || !p || *p <= 0 || *p > 65535) return;
    if (me && *nachfolger == me->id) {
        // The acceptance has to be sent before `_gastgeberWerden`, which lets go of the socket and
        // closes it.
        Json u = Json::object();
        u["type"] = "uebernehme";
        u["userId"] = jText(*nachfolger);
        _sendeAn(_hostSocket, u);
        _gastgeberWerden(int(*p), sitzung_feld::text(m, "von").value_or(QString()), false);
        return;
    }
    // The other guests stay on the current line and only change their target. When the leaving
    // host closes the line, `_leitungWeg` sees `_neuerGastgeber` and moves to the new address
    // after one second, without showing an error.
    zielAdresse = *adresse;
    zielPort = int(*p);
    _sitzungsPort = int(*p);
    _neuerGastgeber = sitzung_feld::text(m, "name").value_or(QString());
    _nachfolger = *nachfolger;
}

// ---- Losing the host and reconnecting ------------------------------------------------

void SyncService::_leitungWeg(const QString& meldung) {
    // Only the first loss sets the time. Repeated failures must not move it, because
    // `_uebernehmenFaellig` measures the whole absence of the host from here.
    if (!_wegSeit) _wegSeit = _jetzt();
    if (!_alterGastgeber) _alterGastgeber = gastgeberName();
    _schliesseHostSocket();
    isConnected = false;
    _alleMedienVergessen();
    if (!zielAdresse) {
        _melde();
        return;
    }
    if (!_neuerGastgeber) {
        hasError = true;
        statusText = meldung;
    } else {
        hasError = false;
        statusText = _t("Verbinde mit dem neuen Gastgeber ", "Connecting to the new host ") + *_neuerGastgeber +
                     QStringLiteral(" …");
    }
    _melde();
    _scheduleReconnect();
}

void SyncService::_gastPing() {
    if (!isConnected || isHost) return;
    // Any message of acceptable size from the host restarts the silence period. While it has not
    // been exceeded, each tick sends an unasked `pong` with the driver state; after that the line
    // is given up even if the socket still looks connected.
    if (_jetzt() - _lastHostMessage <= kStilleMs) {
        Json p = _fahrerStand();
        p["type"] = "pong";
        _sendeAn(_hostSocket, p);
    } else {
        _leitungWeg(_t("Keine Antwort vom Gastgeber, verbinde neu …", "No answer from the host, reconnecting …"));
    }
}

void SyncService::_scheduleReconnect() {
    if (isHost || !zielAdresse) return;
    _reconnectTimer->halte();
    // An announced host is tried after 1 second. Otherwise the wait is 2 seconds up to and
    // including the one after the second attempt, and 4 seconds from the third failed attempt on.
    const int ms = _neuerGastgeber ? 1000 : _reconnectAttempts > 2 ? 4000 : 2000;
    _reconnectTimer->starte(ms, false);
}

void SyncService::_reconnectJetzt() {
    if (isConnected || !zielAdresse || isHost) return;
    // Counted before the address is chosen, since `_naechsterVersuch` derives its choice from this
    // number. The first attempt after a loss is therefore number 1 and goes to the known address.
    ++_reconnectAttempts;
    const Versuch a = _naechsterVersuch();
    if (_neuerGastgeber)
        statusText = _t("Verbinde mit dem neuen Gastgeber ", "Connecting to the new host ") + *_neuerGastgeber +
                     QStringLiteral(" …");
    else
        statusText = _t("Verbindung verloren, verbinde neu … (Versuch ", "Connection lost, reconnecting … (attempt ") +
                     QString::number(_reconnectAttempts) + u')';
    _melde();
    const int gen = _generation;
    _connectClient(a.ip, a.port, a.sucht, [this, gen, a](bool ok, bool abgewiesen) {
        if (gen != _generation || isHost || !zielAdresse) return;
        if (ok) {
            _reconnectAttempts = 0;
            return;
        }
        // Only the known address says something about the old host. A failed search at another
        // guest leaves the earlier result unchanged.
        if (!a.sucht) _abgewiesen = abgewiesen;
        // A take-over is considered only after this attempt has failed, so a host that is back in
        // time is found first.
        if (_uebernehmenFaellig()) {
            _gastgeberWerden(_sitzungsPortOder(), _alterGastgeber.value_or(QString()), true);
            return;
        }
        _scheduleReconnect();
    });
}

SyncService::Versuch SyncService::_naechsterVersuch() const {
    const Versuch bekannt{zielAdresse.value_or(QString()), zielPort.value_or(kStandardPort), std::nullopt};
    // Odd attempts go to the known address, even ones to the other guests, one of whom may have
    // taken over. Without a chain there is nothing to recognise the session by, so the known
    // address is tried each time.
    if (!kette || _reconnectAttempts % 2 == 1) return bekannt;
    const int sitzungsPort = _sitzungsPortOder();
    const int bekannterPort = zielPort.value_or(kStandardPort);
    QList<Versuch> andere;
    for (const SyncUser& u : _letzteNutzer) {
        if (u.isHost || (me && u.id == me->id) || !u.adresse) continue;
        if (*u.adresse == zielAdresse.value_or(QString()) && sitzungsPort == bekannterPort) continue;
        bool schon = false;
        for (const Versuch& w : andere)
            if (w.ip == *u.adresse && w.port == sitzungsPort) schon = true;
        // Several guests behind the same address make one attempt, since the port is the same for
        // all of them.
        if (!schon) andere.append({*u.adresse, sitzungsPort, kette});
    }
    if (andere.isEmpty()) return bekannt;
    const int n = int(andere.size());
    // Takes the other guests in turn. With two of them, attempt 2 gives index 0, attempt 4 index 1
    // and attempt 6 index 0 again. Adding `n` keeps the index from going negative if the count
    // were still 0.
    const int i = (((_reconnectAttempts / 2 - 1) % n) + n) % n;
    return andere[i];
}

// The rank is the position among the guests in the last list, starting at 1; the host is not
// counted. Guests holding the same list thus get different ranks without talking to each other. 0
// means this user is not in the list.
int SyncService::_meinRang() const {
    int zaehler = 0;
    for (const SyncUser& u : _letzteNutzer) {
        if (u.isHost) continue;
        ++zaehler;
        if (me && u.id == me->id) return zaehler;
    }
    return 0;
}

bool SyncService::_uebernehmenFaellig() const {
    const int rang = _meinRang();
    if (!kette || !_wegSeit || rang < 1) return false;
    // The wait grows with the rank, so guests step in one after another and later ones can find an
    // earlier one by searching. Rank 2 waits 10 seconds if the known address refused the
    // connection, otherwise 60 seconds.
    return _jetzt() - *_wegSeit >= int64_t(rang) * (_abgewiesen ? 5000 : 30000);
}

// ---- Taking over -------------------------------------------------------------------------

void SyncService::_gastgeberWerden(int port_, const QString& alterName, bool weg) {
    if (!me) return;
    // The old line is set aside and closed only after the role has changed, so nothing that still
    // arrives on it is taken as the host's.
    QWebSocket* alt = _hostSocket;
    _hostSocket = nullptr;
    _pingTimer->halte();
    _reconnectTimer->halte();
    _alleMedienVergessen();
    isHost = true;
    zielAdresse.reset();
    zielPort.reset();
    isConnected = false;
    hasError = false;
    _neuerGastgeber.reset();
    _nachfolger.reset();
    // The code this guest joined with becomes the code of the new host, so the other guests can
    // rejoin with the one they have. `_zuGastgeberWechseln` does the reverse.
    _gastgeberPin = _gastPin;
    me->isHost = true;
    _users = {*me};
    sitzungsKennung = _neueKennung();
    gastgeberWechsel = GastgeberWechsel{true, alterName, weg};
    _wegSeit.reset();
    _alterGastgeber.reset();
    statusText = _t("Übernehme die Sitzung …", "Taking over the session …");
    _melde();
    if (alt) {
        alt->disconnect(this);
        alt->close();
        alt->deleteLater();
    }
    // The port may still be occupied for a moment, so opening it is retried for up to 5 seconds.
    _uebernahmeVersuch(port_, _jetzt() + 5000);
}

void SyncService::_uebernahmeVersuch(int port_, int64_t bis) {
    if (!isHost || _server) return;
    // Notes are fetched again for every try, so the server starts with their current state.
    // `_notizenAn` records whether notes were supplied at all, which an empty list alone could not
    // tell.
    const std::optional<QList<RehearsalNote>> notizen = getNotes ? getNotes() : std::nullopt;
    _notizenAn = notizen.has_value();
    _notizen = notizen.value_or(QList<RehearsalNote>());
    if (_serverStarten(port_)) return;
    if (_jetzt() < bis) {
        const int gen = _generation;
        _uebernahmeTimer->wenn = [this, port_, bis, gen] {
            // The role and the server are checked again inside the call, so a retry that has
            // become pointless ends there.
            if (gen == _generation) _uebernahmeVersuch(port_, bis);
        };
        _uebernahmeTimer->starte(150, false);
        return;
    }
    // The time is up and the port could not be opened: the host role is given back and the port is
    // named in the message.
    isHost = false;
    hasError = true;
    statusText = _t("Konnte die Sitzung nicht übernehmen: Anschluss %1 ist belegt.",
                    "Could not take over the session: port %1 is in use.")
                     .arg(port_);
    _melde();
}

// ---- Handing over -------------------------------------------------------------------------

void SyncService::_uebergeben(std::function<void()> fertig) {
    // The server goes first, but the guests' lines are left alone, because the offers below are
    // still sent over them.
    if (_server) {
        _server->schliessen();
        _server->disconnect(this);
        _server->deleteLater();
        _server = nullptr;
    }
    QList<SyncUser> kandidaten;
    const QList<QString> angemeldet = _clientIds.values();
    // Only guests who are signed in right now and whose address is known can succeed; the others
    // could not be named in the offer.
    for (const SyncUser& u : QList<SyncUser>(_users))
        if (!u.isHost && u.adresse && angemeldet.contains(u.id)) kandidaten.append(u);
    _uebergabeKandidat(kandidaten, std::move(fertig));
}

// Offers the session to one guest at a time. If nobody accepts, each candidate costs one
// `kUebergabeMs`, and then `fertig` runs all the same, so leaving is not held up for good. With no
// candidates it runs at once.
void SyncService::_uebergabeKandidat(QList<SyncUser> rest, std::function<void()> fertig) {
    if (rest.isEmpty()) {
        fertig();
        return;
    }
    const SyncUser c = rest.takeFirst();
    // Shared by the acceptance and the deadline, so that only one of them continues: either
    // `fertig` runs or the next candidate is asked.
    auto erledigt = std::make_shared<bool>(false);
    std::shared_ptr<SyncWecker> frist = m_zeit->wecker();
    const int gen = _generation;
    _uebergabe = Uebergabe{c.id, [this, erledigt, frist, fertig] {
                               if (*erledigt) return;
                               *erledigt = true;
                               frist->halte();
                               _uebergabe.reset();
                               fertig();
                           }};
    frist->wenn = [this, erledigt, rest, fertig, gen] {
        if (*erledigt || gen != _generation) return;
        *erledigt = true;
        _uebergabe.reset();
        _uebergabeKandidat(rest, fertig);
    };
    frist->starte(kUebergabeMs, false);
    Json m = Json::object();
    m["type"] = "gastgeber_geht";
    m["nachfolger"] = jText(c.id);
    m["name"] = jText(c.name);
    m["von"] = jText(me ? me->name : QString());
    m["adresse"] = jText(*c.adresse);
    m["port"] = port;
    if (kette) m["kette"] = jText(*kette);
    // Sent to everyone: the named guest takes over and the rest change their target. If a further
    // candidate has to be asked, the new message replaces the earlier target.
    _broadcast(m);
}

// ---- Repair pass ------------------------------------------------------------------------

void SyncService::_heilen() {
    // Only a host without guests looks for another host of its chain, since moving would cost
    // guests their line. `_heilt` keeps a second pass from starting while one is still asking.
    if (!isHost || _heilt || !_clientIds.isEmpty() || !kette || _bekannte.isEmpty()) return;
    _heilt = true;
    const int gen = _generation;
    QList<std::pair<QString, int>> paare;
    // Several known users may share an address and port; each pair is asked once.
    for (const auto& [id, b] : _bekannte)
        if (!paare.contains(std::pair<QString, int>{b.adresse, b.port})) paare.append({b.adresse, b.port});
    auto schritt = std::make_shared<std::function<void(qsizetype)>>();
    *schritt = [this, gen, paare, schritt](qsizetype i) {
        // Checked before every query, because a guest may have joined or the role may have changed
        // while the previous answer was awaited.
        if (i >= paare.size() || gen != _generation || !isHost || !_clientIds.isEmpty()) {
            _heilt = false;
            // Ends the cycle of the shared function; this closure lives on in `halter`.
            const std::function<void(qsizetype)> halter = std::move(*schritt);
            *schritt = nullptr;
            return;
        }
        const auto [adresse, p] = paare[i];
        _sitzungAbfragen(adresse, p, [this, gen, i, adresse, p, schritt](std::optional<SitzungsAuskunft> a) {
            // An empty function means the pass has already ended, and a late answer is ignored.
            if (!*schritt) return;
            if (gen != _generation || !isHost || !_clientIds.isEmpty()) {
                _heilt = false;
                *schritt = nullptr;
                return;
            }
            const QString eigen = me ? me->id : QString();
            // Moves only to another host of the same chain. If that host has guests, this empty
            // one gives way. If neither has any, the smaller id stays: between "a_5" and "b_3",
            // "b_3" moves and "a_5" remains, so the two do not swap places.
            if (a && kette && a->kette == *kette && a->id != eigen &&
                (a->gaeste > 0 || QString::compare(a->id, eigen, Qt::CaseSensitive) < 0)) {
                _heilt = false;
                *schritt = nullptr;
                _zuGastgeberWechseln(adresse, p);
                return;
            }
            (*schritt)(i + 1);
        });
    };
    (*schritt)(0);
}

void SyncService::_zuGastgeberWechseln(const QString& adresse, int port_) {
    if (!me) return;
    _heilTimer->halte();
    _pingTimer->halte();
    SitzungsServer* alterServer = _server;
    // The server is taken out of the member and the role changed before the guests' lines close,
    // so whatever reacts to the closing already finds a guest.
    _server = nullptr;
    zielAdresse = adresse;
    zielPort = port_;
    _sitzungsPort = port_;
    isHost = false;
    isConnected = false;
    _gastPin = _gastgeberPin;
    me->isHost = false;
    _users = {*me};
    _reconnectAttempts = 0;
    // Runs over a copy, so the loop does not depend on `_clients` staying unchanged while lines
    // are closed.
    for (QWebSocket* v : QList<QWebSocket*>(_clients)) {
        v->disconnect(this);
        v->close();
        v->deleteLater();
    }
    _clients.clear();
    _clientIds.clear();
    _lastSeen.clear();
    _clientAdressen.clear();
    _halloFrist.clear();
    _claimTore.clear();
    _melde();
    if (alterServer) {
        alterServer->schliessen();
        alterServer->disconnect(this);
        alterServer->deleteLater();
    }
    const int gen = _generation;
    // Connects with the chain, so the line counts as searched: a refusal there leads to another
    // attempt and does not end the session for this user.
    _connectClient(adresse, port_, kette, [this, gen](bool ok, bool) {
        if (!ok && gen == _generation) _scheduleReconnect();
    });
}

// ---- Discovery ------------------------------------------------------------------------------

namespace {

// The answer of "/sitzung": a session's chain, guests, id and name; nothing when it is
// no such answer. Runs on any thread.
std::optional<SitzungsAuskunft> sitzungsAuskunftAus(const QByteArray& body) {
    try {
        const Json j = liesJsonBegrenzt(body.constData(), body.constData() + body.size());
        if (!j.is_object()) return std::nullopt;
        const auto k = sitzung_feld::text(j, "kette");
        // The chain is the one required field, as the repair pass compares by it. The others fall
        // back to 0 guests or empty text.
        if (!k) return std::nullopt;
        SitzungsAuskunft a;
        a.kette = *k;
        a.gaeste = int(zahl(j, "gaeste").value_or(0));
        a.id = sitzung_feld::text(j, "id").value_or(QString());
        a.name = sitzung_feld::text(j, "name").value_or(QString());
        return a;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void SyncService::_sitzungAbfragen(const QString& adresse, int port_,
                                   std::function<void(std::optional<SitzungsAuskunft>)> fertig) {
    if (!_netz) _netz = new QNetworkAccessManager(this);
    QNetworkRequest anfrage(QUrl(QStringLiteral("http://%1:%2/sitzung").arg(adresse).arg(port_)));
    // An address that does not answer fails after 6 seconds, so the repair pass can go on to the
    // next one.
    anfrage.setTransferTimeout(6000);
    QNetworkReply* antwort = _netz->get(anfrage);
    QPointer<SyncService> selbst(this);
    connect(antwort, &QNetworkReply::finished, this, [this, antwort, fertig] {
        antwort->deleteLater();
        const int status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Every failure arrives as an empty answer, which the caller treats like an address
        // without a session.
        if (antwort->error() != QNetworkReply::NoError || status != 200) return fertig(std::nullopt);
        // The answer comes from whoever answers at that address: parsed on a worker.
        // Taken by `zustellen`: a service gone meanwhile (the program closing) never hears of it.
        zustellen(QtConcurrent::run([body = antwort->read(256 * 1024)] { return sitzungsAuskunftAus(body); }), this,
                  [fertig](const std::optional<SitzungsAuskunft>& ergebnis) { fertig(ergebnis); });
    });
}

}  // namespace kulisso
