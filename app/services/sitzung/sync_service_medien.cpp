// Media files over the session's own connections: a guest asks its host, the host asks
// its guests one after another (the last production sender first). Files go in Base64
// pieces of 196,608 bytes with a 5 ms pause after each, and a longer one while the
// receiver has not read what went before; they are held in memory until "media_end".
// Nobody forwards a request.
//
// Input from the other side is bounded: a "media_begin" must announce a size of at most
// 2 GiB, pieces past that size end the transfer, and a file above 2 GiB is answered
// "media_none".

#include "services/sitzung/sync_felder.h"
#include "services/sitzung/sync_service.h"

#include <QPointer>
#include <QTimer>
#include <QWebSocket>

namespace kulisso {

using namespace sitzung_feld;

void SyncService::_medienAufgeben(const QString& name) {
    _medienAnfragen.remove(name);
    _medienGefragt.remove(name);
    _medienOhne.remove(name);
    _medienPuffer.remove(name);
    _medienGroesse.remove(name);
}

void SyncService::_alleMedienVergessen() {
    _medienAnfragen.clear();
    _medienPuffer.clear();
    _medienGroesse.clear();
    _medienGefragt.clear();
    _medienOhne.clear();
    _produktionsGast = nullptr;
}

void SyncService::requestMedia(const QString& name) {
    if (name.isEmpty()) return;
    const auto it = _medienAnfragen.constFind(name);
    if (it != _medienAnfragen.cend() && _jetzt() - *it < 20000) return;
    if (isHost) {
        _medienOhne.remove(name);
        _frageEinenGast(name);
        return;
    }
    if (!_hostSocket || _hostSocket->state() != QAbstractSocket::ConnectedState) return;
    _medienAnfragen.insert(name, _jetzt());
    Json m = Json::object();
    m["type"] = "media_req";
    m["name"] = jText(name);
    if (!_sendeAn(_hostSocket, m)) _medienAnfragen.remove(name);
}

void SyncService::_frageEinenGast(const QString& name) {
    QList<QWebSocket*> kandidaten;
    if (_produktionsGast) kandidaten.append(_produktionsGast);
    kandidaten += _clients;
    const QSet<QWebSocket*> ohne = _medienOhne.value(name);
    for (QWebSocket* v : kandidaten) {
        if (!_clientIds.contains(v) || ohne.contains(v)) continue;
        _medienAnfragen.insert(name, _jetzt());
        _medienGefragt.insert(name, v);
        Json m = Json::object();
        m["type"] = "media_req";
        m["name"] = jText(name);
        if (!_sendeAn(v, m)) _medienAufgeben(name);
        return;
    }
    _medienAufgeben(name);
}

void SyncService::_sendeMedien(QWebSocket* an, const QString& name) {
    QSet<QString>& laufend = _medienSendet[an];
    if (laufend.contains(name)) return;
    laufend.insert(name);
    QPointer<QWebSocket> ziel(an);
    const int gen = _generation;
    const auto ohne = [this, ziel, name] {
        if (ziel) {
            Json m = Json::object();
            m["type"] = "media_none";
            m["name"] = jText(name);
            _sendeAn(ziel, m);
        }
        auto it = _medienSendet.find(ziel.data());
        if (it != _medienSendet.end()) {
            it->remove(name);
            if (it->isEmpty()) _medienSendet.erase(it);
        }
    };
    if (!onMediaDeliver) {
        ohne();
        return;
    }
    QPointer<SyncService> selbst(this);
    onMediaDeliver(name, [selbst, ziel, name, gen, ohne](std::optional<QByteArray> bytes) {
        if (!selbst || gen != selbst->_generation) return;
        if (!bytes || bytes->isEmpty() || bytes->size() > kMaxMedien || !ziel) {
            ohne();
            return;
        }
        Json b = Json::object();
        b["type"] = "media_begin";
        b["name"] = jText(name);
        b["size"] = int64_t(bytes->size());
        selbst->_sendeAn(ziel, b);
        selbst->_medienStueck(ziel, name, *bytes, 0);
    });
}

void SyncService::_medienStueck(QWebSocket* an, const QString& name, QByteArray daten, qsizetype ab) {
    const auto austragen = [this, an, name] {
        auto it = _medienSendet.find(an);
        if (it != _medienSendet.end()) {
            it->remove(name);
            if (it->isEmpty()) _medienSendet.erase(it);
        }
    };
    // Stops without "media_end" when the connection is no longer the session's.
    const bool aktuell = isHost ? _clients.contains(an) : an == _hostSocket;
    if (!aktuell || an->state() != QAbstractSocket::ConnectedState) {
        austragen();
        return;
    }
    if (ab >= daten.size()) {
        Json e = Json::object();
        e["type"] = "media_end";
        e["name"] = jText(name);
        _sendeAn(an, e);
        austragen();
        return;
    }
    // The next piece only once the other side has read most of what went before: a slow
    // reader gets the file at its pace, and what waits for it stays small.
    const bool weiter = an->bytesToWrite() <= kMedienVorlauf;
    if (weiter) {
        Json c = Json::object();
        c["type"] = "media_chunk";
        c["name"] = jText(name);
        c["data"] = daten.mid(ab, kStueck).toBase64().toStdString();
        if (!_sendeAn(an, c)) {
            austragen();
            return;
        }
    }
    QPointer<SyncService> selbst(this);
    QPointer<QWebSocket> ziel(an);
    const int gen = _generation;
    const qsizetype naechstes = weiter ? ab + kStueck : ab;
    QTimer::singleShot(5, this, [selbst, ziel, name, daten, naechstes, gen, an] {
        if (!selbst || gen != selbst->_generation) return;
        if (!ziel) {
            selbst->_medienSendet.remove(an);
            return;
        }
        selbst->_medienStueck(ziel, name, daten, naechstes);
    });
}

void SyncService::_medienEmpfang(QWebSocket*, const QString& typ, const Json& m) {
    const QString name = sitzung_feld::text(m, "name").value_or(QString());
    if (typ == u"media_begin") {
        if (!_medienAnfragen.contains(name)) return;
        const std::optional<int64_t> groesse = zahl(m, "size");
        // Without a size, or too large a one, nothing is collected.
        if (!groesse || *groesse < 0 || *groesse > kMaxMedien) return;
        _medienPuffer.insert(name, QByteArray());
        _medienGroesse.insert(name, *groesse);
        _medienAnfragen.insert(name, _jetzt());
    } else if (typ == u"media_chunk") {
        auto puffer = _medienPuffer.find(name);
        const std::optional<QString> daten = sitzung_feld::text(m, "data");
        if (puffer == _medienPuffer.end() || !daten || daten->isEmpty()) return;
        puffer->append(QByteArray::fromBase64(daten->toLatin1()));
        if (puffer->size() > _medienGroesse.value(name, kMaxMedien)) {
            // More than announced: the transfer is over and nothing is kept.
            _medienAufgeben(name);
            return;
        }
        if (_medienAnfragen.contains(name)) _medienAnfragen.insert(name, _jetzt());
    } else if (typ == u"media_end") {
        _medienAnfragen.remove(name);
        const auto puffer = _medienPuffer.find(name);
        if (puffer == _medienPuffer.end()) {
            _medienGroesse.remove(name);
            return;
        }
        const QByteArray bytes = *puffer;
        _medienPuffer.erase(puffer);
        const std::optional<qint64> groesse =
            _medienGroesse.contains(name) ? std::optional<qint64>(_medienGroesse.take(name)) : std::nullopt;
        if (bytes.isEmpty() || (groesse && bytes.size() != *groesse)) return;
        if (onMediaReceived) onMediaReceived(name, bytes);
    } else if (typ == u"media_none") {
        _medienAnfragen.remove(name);
        _medienPuffer.remove(name);
        _medienGroesse.remove(name);
    }
}

}  // namespace kulisso
