// The session's resume record and taking a remembered session up again after a crash.

#include "services/sitzung/sync_felder.h"
#include "services/sitzung/sync_service.h"

#include <QPointer>

namespace kulisso {

using namespace sitzung_feld;

// Gathers the live state into one JSON object and hands it to `onMerken`. `merkSatzLesen` reads
// the same keys back, so a key renamed here has to be renamed there as well.
void SyncService::_merken() {
    // A session stands: what was kept of one not taken up is done with.
    beitrittVorlage.reset();
    // A guest without a target address writes no record. A host needs none, because it can open
    // its session again by itself.
    if (!onMerken || !me || !kette || (!isHost && !zielAdresse)) return;
    Json r = Json::object();
    r["kette"] = jText(*kette);
    r["pin"] = jText(_codeFuerMerken().value_or(QString()));
    // A host records its own port. A guest takes the session's port if it is above 0, then the
    // port it joined at, then the default: with `_sitzungsPort` 0 and `zielPort` 9000 the record
    // gets 9000.
    int p = kStandardPort;
    if (isHost) p = port;
    else if (_sitzungsPort && *_sitzungsPort > 0) p = *_sitzungsPort;
    else if (zielPort) p = *zielPort;
    r["port"] = p;
    r["name"] = jText(me->name);
    r["rolle"] = jText(me->role);
    r["gastgeber"] = isHost;
    if (!isHost && zielAdresse) {
        Json z = Json::object();
        z["adresse"] = jText(*zielAdresse);
        // This is the port the guest dialled, which may differ from the top-level `port`:
        // `_sitzungsPort` 9100 and `zielPort` 9000 are both kept, each in its own field.
        z["port"] = zielPort.value_or(kStandardPort);
        r["ziel"] = std::move(z);
    }
    Json liste = Json::array();
    for (const auto& [id, b] : _bekannte) {
        Json e = Json::object();
        e["id"] = jText(id);
        e["name"] = jText(b.name);
        e["adresse"] = jText(b.adresse);
        e["port"] = b.port;
        liste.push_back(std::move(e));
    }
    r["bekannte"] = std::move(liste);
    onMerken(r);
}

namespace {

// The record after reading, with the defaults that stand in for absent fields. The order of
// `bekannte` matters, since `wiederAufnehmen` asks the addresses in that order.
struct MerkSatz {
    QString kette, name, rolle, pin;
    int port = SyncService::kStandardPort;
    bool gastgeber = false;
    bool mitCode = false;  // the code was in the session but no store kept it
    std::optional<QString> zielAdresse;
    int zielPort = SyncService::kStandardPort;
    QList<std::pair<QString, SyncBekannter>> bekannte;
};

// Reads a record leniently: a field of the wrong type counts as absent.
template <class F>
auto oderNichts(F f) -> decltype(f()) {
    // `f` has to return an optional, as both the value and `std::nullopt` leave through its return
    // type.
    try {
        return f();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Only `kette` is indispensable: without it no running session could be recognised as the
// remembered one. Every other field falls back to a default.
std::optional<MerkSatz> merkSatzLesen(const Json& r) {
    if (!r.is_object()) return std::nullopt;
    const auto k = oderNichts([&] { return text(r, "kette"); });
    if (!k) return std::nullopt;
    MerkSatz s;
    s.kette = *k;
    s.name = oderNichts([&] { return text(r, "name"); }).value_or(QStringLiteral("Kulisso"));
    s.rolle = oderNichts([&] { return text(r, "rolle"); }).value_or(QStringLiteral("allgemein"));
    s.pin = oderNichts([&] { return text(r, "pin"); }).value_or(QString());
    const auto p = oderNichts([&] { return zahl(r, "port"); });
    // The range is checked on the wide value before narrowing to int, so 70000 or 0 leaves the
    // default port in place.
    if (p && *p > 0 && *p <= 65535) s.port = int(*p);
    s.gastgeber = oderNichts([&] { return wahr(r, "gastgeber"); }).value_or(false);
    s.mitCode = oderNichts([&] { return wahr(r, "mitCode"); }).value_or(false);
    // Has to follow the reading of `port`, which is the fallback for a target without a usable
    // port of its own.
    s.zielPort = s.port;
    const auto z = r.find("ziel");
    if (z != r.end() && z->is_object()) {
        s.zielAdresse = oderNichts([&] { return text(*z, "adresse"); });
        const auto zp = oderNichts([&] { return zahl(*z, "port"); });
        if (zp && *zp > 0 && *zp <= 65535) s.zielPort = int(*zp);
    }
    const auto b = r.find("bekannte");
    if (b != r.end() && b->is_array())
        for (const Json& e : *b) {
            if (!e.is_object()) continue;
            const auto id = oderNichts([&] { return text(e, "id"); });
            const auto adr = oderNichts([&] { return text(e, "adresse"); });
            if (!id || !adr) continue;
            SyncBekannter w;
            w.adresse = *adr;
            w.name = oderNichts([&] { return text(e, "name"); }).value_or(QString());
            const auto ep = oderNichts([&] { return zahl(e, "port"); });
            w.port = ep && *ep > 0 && *ep <= 65535 ? int(*ep) : s.port;
            bool ersetzt = false;
            // A repeated id keeps its first position but takes the later values: entries A, B, A
            // give A, B with the data of the second A.
            for (auto& [schluessel, wert] : s.bekannte)
                if (schluessel == *id) {
                    wert = w;
                    ersetzt = true;
                }
            if (!ersetzt) s.bekannte.append({*id, w});
        }
    return s;
}

}  // namespace

// Asks the remembered addresses one at a time and joins the first that reports the same `kette`.
// If none does, a former host opens the session again and a former guest tries its old target once
// more.
void SyncService::wiederAufnehmen(const Json& record) {
    const std::optional<MerkSatz> satz = merkSatzLesen(record);
    if (!satz) return;
    // A session with a code that no store could keep is never taken up without it:
    // hosting would open it to anyone, joining would only be refused. The user is told
    // why, and what can be kept without the code waits for the next join by hand.
    if (satz->mitCode && satz->pin.isEmpty()) {
        // The template carries no code. For a host the address stays empty and the port is its
        // own; for a guest both come from the target.
        BeitrittVorlage v;
        v.adresse = satz->gastgeber ? QString() : satz->zielAdresse.value_or(QString());
        v.port = satz->gastgeber ? satz->port : satz->zielPort;
        v.name = satz->name;
        v.rolle = satz->rolle;
        v.gastgeber = satz->gastgeber;
        beitrittVorlage = v;
        nichtWiederAufgenommen = NichtWiederAufgenommen{satz->gastgeber};
        statusText = satz->gastgeber
                         ? _t("Live-Session nicht wieder aufgenommen: der Code der Session ließ sich hier nicht sicher aufbewahren "
                              "(kein Schlüsselbund). Zum Weitermachen neu hosten und den Code eingeben.",
                              "Live session not resumed: its code could not be kept safely here (no keyring). To go "
                              "on, host again and enter the code.")
                         : _t("Live-Session nicht wieder aufgenommen: der Code der Session ließ sich hier nicht sicher aufbewahren "
                              "(kein Schlüsselbund). Zum Weitermachen neu beitreten und den Code eingeben.",
                              "Live session not resumed: its code could not be kept safely here (no keyring). To go "
                              "on, join again and enter the code.");
        hasError = true;
        _melde();
        return;
    }
    QList<std::pair<QString, int>> kandidaten;
    if (satz->zielAdresse) kandidaten.append({*satz->zielAdresse, satz->zielPort});
    // Duplicates are judged by address and port together, so one machine listed with ports 9000
    // and 9001 is asked twice.
    for (const auto& [id, b] : satz->bekannte)
        if (!kandidaten.contains(std::pair<QString, int>{b.adresse, b.port})) kandidaten.append({b.adresse, b.port});
    // The answers arrive through callbacks, so the closures hold their own copy instead of
    // referring to the local `satz`.
    const MerkSatz s = *satz;
    // The function is shared so that the callback of one query can call it again with the next
    // index; `i` is the only progress kept.
    auto schritt = std::make_shared<std::function<void(qsizetype)>>();
    QPointer<SyncService> selbst(this);
    *schritt = [selbst, s, kandidaten, schritt](qsizetype i) {
        if (!selbst) return;
        SyncService* d = selbst.data();
        if (i < kandidaten.size()) {
            const auto [adresse, p] = kandidaten[i];
            d->_sitzungAbfragen(adresse, p, [selbst, s, adresse, p, i, schritt](std::optional<SitzungsAuskunft> a) {
                if (!selbst) return;
                // An answer alone is not enough: a different session may now run at that address,
                // and it is passed over like no answer.
                if (a && a->kette == s.kette) {
                    selbst->_gastStarten(adresse, s.pin, p, s.name, s.rolle, s.bekannte, s.kette, true);
                    selbst->_wiederAufnahmeOffen = true;
                    *schritt = nullptr;
                    return;
                }
                (*schritt)(i + 1);
            });
            return;
        }
        // Ends the cycle of the shared function; this closure lives on in `halter`.
        const std::function<void(qsizetype)> halter = std::move(*schritt);
        *schritt = nullptr;
        // Reached once the candidates are used up, or at once when there were none. Hosting comes
        // last so that a session already continued by someone else is joined rather than opened a
        // second time.
        if (s.gastgeber) {
            d->startHost(s.pin, s.name, s.rolle, std::nullopt, false, s.kette, s.port);
            // `isHost` tells whether the start worked. The known participants are put back before
            // `_merken`, which writes its list from the service's state.
            if (d->isHost) {
                for (const auto& [id, b] : s.bekannte) d->_setzeBekannt(id, b);
                d->_merken();
                d->wiederAufgenommen = WiederAufgenommen{true, d->me ? d->me->name : s.name};
                d->_melde();
            }
        } else if (s.zielAdresse) {
            d->_gastStarten(*s.zielAdresse, s.pin, s.zielPort, s.name, s.rolle, s.bekannte, s.kette, false);
            d->_wiederAufnahmeOffen = true;
        }
    };
    (*schritt)(0);
}

}  // namespace kulisso
