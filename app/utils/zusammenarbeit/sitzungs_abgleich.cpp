/*
 * Keeps guest and host copies of a production in step by giving each merge the last state both
 * sides held. A guest numbers its messages and stores the host production it last received as its
 * base; the host stores the texts of its versions and looks up the one a guest names. Each side
 * strips the bookkeeping block before merging and writes a fresh one when sending. Without a
 * matching base, both fall back to a merge without reference.
 */
#include "utils/zusammenarbeit/sitzungs_abgleich.h"

#include "utils/zusammenarbeit/production_merge.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kulisso {
namespace {

// Rebuilds maps at every depth with their keys inserted in sorted order, so two copies differing
// only in key order give the same text. Arrays keep their order, because there it is content.
Json abgleichSortiert(const Json& j) {
    if (j.is_object()) {
        std::vector<std::string> schluessel;
        schluessel.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) schluessel.push_back(it.key());
        // UTF-8 byte order sorts like code points; code units differ only above U+FFFF
        // against U+E000..U+FFFF, so compare as UTF-16.
        std::sort(schluessel.begin(), schluessel.end(), [](const std::string& a, const std::string& b) {
            return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseSensitive) < 0;
        });
        Json r = Json::object();
        for (const std::string& k : schluessel) r[k] = abgleichSortiert(j.at(k));
        return r;
    }
    if (j.is_array()) {
        Json r = Json::array();
        for (const Json& e : j) r.push_back(abgleichSortiert(e));
        return r;
    }
    return j;
}

// Invalid UTF-8 is replaced instead of making the dump throw, so a damaged text field cannot stop
// a comparison or a send.
std::string abgleichText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A missing key gives nothing in either mode; `streng` only decides whether a value of the wrong
// kind throws or counts as missing. Fractions are cut towards zero, so 3.9 reads as 3.
std::optional<int64_t> abgleichZahl(const Json& block, const char* key, bool streng) {
    const auto it = block.find(key);
    if (it == block.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_unsigned()) return int64_t(it->get<uint64_t>());
    if (it->is_number_float()) return int64_t(std::trunc(it->get<double>()));
    if (streng) throw std::runtime_error(std::string("_sitzung.") + key + " ist keine Zahl");
    return std::nullopt;
}

std::optional<QString> abgleichText(const Json& block, const char* key, bool streng) {
    const auto it = block.find(key);
    if (it == block.end()) return std::nullopt;
    if (it->is_string()) return qText(*it);
    if (streng) throw std::runtime_error(std::string("_sitzung.") + key + " ist kein Text");
    return std::nullopt;
}

}  // namespace

std::pair<std::optional<Json>, Json> _trenne(const Json& production) {
    Json rest = production;
    std::optional<Json> block;
    if (rest.is_object()) {
        const auto it = rest.find("_sitzung");
        if (it != rest.end()) {
            // A block that is not a map is dropped from the rest as well, but reported as absent.
            if (it->is_object()) block = *it;
            rest.erase(it);
        }
    }
    return {block, rest};
}

Json _kopie(const Json& map) { return liesJsonBegrenzt(abgleichText(map)); }

std::string geteilterText(const Json& production) {
    Json p = production;
    if (p.is_object()) {
        p.erase("_sitzung");
        p.erase("_geteilt");
        p.erase("textbookPdfFile");
    }
    return abgleichText(abgleichSortiert(p));
}

// ---- Guest ---------------------------------------------------------------------------

Json AbgleichGast::ausgeben(const Json& production) {
    // Takes off any block still attached from an earlier receipt, so the host's bookkeeping is
    // never sent back as the guest's own.
    Json rest = _trenne(production).second;
    ++_laufNr;
    // Remembered for `nochOffen`, which needs to know whether the content acknowledged is still
    // the current one.
    _zuletztGesendet = geteilterText(rest);
    Json block = Json::object();
    block["von"] = jText(_absender);
    block["nr"] = _laufNr;
    // Both are left out before the first receipt; the host then finds no base and merges without
    // reference.
    if (_basisSitzung) block["sitzung"] = jText(*_basisSitzung);
    if (_basis) block["basis"] = _basisVersion;
    rest["_sitzung"] = std::move(block);
    return rest;
}

// A sender counts as known only when the block has both a session id and a version. Otherwise all
// such peers share the placeholder "(alt)", so a base taken from one still matches the next
// message from another.
QString AbgleichGast::_senderVon(const std::optional<Json>& block) {
    if (!block) return QStringLiteral("(alt)");
    const auto sitzung = abgleichText(*block, "sitzung", true);
    const auto v = abgleichZahl(*block, "v", true);
    return v && sitzung ? *sitzung : QStringLiteral("(alt)");
}

Json AbgleichGast::empfangen(const Json& empfangen, const Json& eigen, MergeKonflikte* konflikte) {
    const auto [block, rest] = _trenne(empfangen);
    const Json eigenRest = _trenne(eigen).second;
    const QString sender = _senderVon(block);
    bool passt = false;
    if (_basis && _basisSitzung) {
        const auto vorher = block ? abgleichText(*block, "vorher", false) : std::nullopt;
        // The base also holds when the sender names the base's session as its predecessor: a new
        // host that was a guest there continues from the same shared state.
        passt = sender == *_basisSitzung || (vorher && *vorher == *_basisSitzung);
    }
    Json ergebnis = passt ? mergeMaster(rest, eigenRest, *_basis, konflikte)
                          : mergeForRole(rest, eigenRest, QStringLiteral("master"), nullptr, konflikte);
    // Must follow the merge, since it replaces the base the merge has just used. The new base is
    // what the host sent, not the merged result, so the guest's own edits still stand out as
    // changes next time.
    _merke(rest, block);
    return ergebnis;
}

void AbgleichGast::uebernommen(const Json& production) {
    const auto [block, rest] = _trenne(production);
    _merke(rest, block);
}

void AbgleichGast::_merke(const Json& rest, const std::optional<Json>& block) {
    const QString sender = _senderVon(block);
    int64_t version = 0;
    std::optional<int64_t> quittung;
    if (block) {
        // The strict reads all come before the first assignment below, so a malformed block throws
        // with the old base and counters intact.
        version = abgleichZahl(*block, "v", true).value_or(0);
        const auto an = block->find("an");
        if (an != block->end() && an->is_object()) quittung = abgleichZahl(*an, _absender.toStdString().c_str(), true);
    }
    _basis = _kopie(rest);
    _basisSitzung = sender;
    _basisVersion = version;
    // The acknowledged number only grows; a late message carrying an older receipt cannot reopen
    // finished work.
    if (quittung && *quittung > _bestaetigt) _bestaetigt = *quittung;
}

bool AbgleichGast::nochOffen(const Json& eigen) const {
    if (!_basis) return false;
    const std::string text = geteilterText(eigen);
    // Being equal to the host's last state settles it, whatever the counters say.
    if (text == geteilterText(*_basis)) return false;
    // With message 5 sent and only 4 acknowledged, the edits may not have arrived yet. Once 5 is
    // acknowledged, only content changed since that message is still open.
    if (_bestaetigt < _laufNr) return true;
    return !_zuletztGesendet || text != *_zuletztGesendet;
}

std::optional<QString> AbgleichGast::sitzungFuerNachfolger() const {
    if (_basis && _basisSitzung && *_basisSitzung != u"(alt)") return _basisSitzung;
    return std::nullopt;
}

// The message counters stay on purpose: a host drops numbers it has already passed, so restarting
// at 1 would get new messages ignored.
void AbgleichGast::vergessen() {
    _basis.reset();
    _basisSitzung.reset();
    _zuletztGesendet.reset();
    _basisVersion = 0;
}

// ---- Host ------------------------------------------------------------------------------

Json AbgleichGastgeber::ausgeben(const Json& production) {
    const std::string text = abgleichText(_trenne(production).second);
    const auto it = _staende.find(_version);
    // Unchanged content goes out again under its old number; a new version starts only when the
    // text differs or nothing was sent yet. Version 0 therefore never names a stored state.
    if (_version == 0 || it == _staende.end() || it->second != text) {
        ++_version;
        _staende[_version] = text;
        _aufraeumen();
    }
    Json r = liesJsonBegrenzt(text);
    Json block = Json::object();
    block["sitzung"] = jText(_kennung);
    block["v"] = _version;
    Json an = Json::object();
    // Every guest gets the whole table and picks its own entry by sender id.
    for (const auto& [wer, nr] : _bestaetigungen) an[wer.toStdString()] = nr;
    block["an"] = std::move(an);
    if (_vorherKennung) block["vorher"] = jText(*_vorherKennung);
    r["_sitzung"] = std::move(block);
    return r;
}

std::optional<Json> AbgleichGastgeber::zusammenfuehren(const Json& empfangen, const Json& eigen, MergeKonflikte* konflikte,
                                                       bool* gastIstMine) {
    const auto [block, rest] = _trenne(empfangen);
    const Json eigenRest = _trenne(eigen).second;
    // Set before any return, so the caller can tell which side was mine even when the message is
    // dropped.
    if (gastIstMine) *gastIstMine = bool(block);
    if (!block) {
        // With no base named, the host's current version is taken as the shared state.
        const auto it = _staende.find(_version);
        if (it != _staende.end()) return mergeMaster(rest, eigenRest, liesJsonBegrenzt(it->second), konflikte);
        return mergeForRole(rest, eigenRest, QStringLiteral("master"), nullptr, konflikte);
    }
    const std::optional<QString> von = abgleichText(*block, "von", true);
    const std::optional<int64_t> nr = abgleichZahl(*block, "nr", true);
    if (von && nr) {
        const auto it = _bestaetigungen.find(*von);
        const int64_t bisher = it == _bestaetigungen.end() ? 0 : it->second;
        // After number 5, a repeated 5 or a late 4 is dropped, so old content is not merged over
        // newer edits.
        if (*nr <= bisher) return std::nullopt;
        _bestaetigungen[*von] = *nr;
    }
    const std::optional<int64_t> basis = abgleichZahl(*block, "basis", true);
    const auto sitzung = block->find("sitzung");
    std::optional<std::string> basisText;
    if (sitzung != block->end() && sitzung->is_string() && qText(*sitzung) == _kennung && basis) {
        const auto it = _staende.find(*basis);
        if (it != _staende.end()) basisText = it->second;
        // Noted per guest so that pruning spares the version this guest still builds on.
        if (von) _basisVon[*von] = *basis;
    } else if (sitzung != block->end() && sitzung->is_string() && _vorherKennung && qText(*sitzung) == *_vorherKennung &&
               basis && _vorherBasis && _vorherBasis->first == *basis) {
        basisText = _vorherBasis->second;
    }
    // The host's copy is passed as theirs, the reverse of the branch without a block, so that the
    // guest's edits win.
    Json ergebnis = basisText ? mergeMaster(eigenRest, rest, liesJsonBegrenzt(*basisText), konflikte)
                              : mergeForRole(eigenRest, rest, QStringLiteral("master"), nullptr, konflikte);
    // The PDF name belongs to each computer, so the host's own value, or its absence, is restored
    // after the merge.
    if (eigenRest.is_object() && eigenRest.contains("textbookPdfFile"))
        ergebnis["textbookPdfFile"] = eigenRest["textbookPdfFile"];
    else
        ergebnis.erase("textbookPdfFile");
    _aufraeumen();
    return ergebnis;
}

void AbgleichGastgeber::vorherBasisSetzen(int64_t version, const Json& basis) {
    _vorherBasis = std::make_pair(version, abgleichText(_trenne(basis).second));
}

// Drops the oldest versions first and stops as soon as either limit is met. Twelve versions of 4
// MiB shrink to ten, although 40 MiB remain; twelve of 1 MiB all stay. The current version and
// every guest's noted base are skipped, so both limits can stay exceeded.
void AbgleichGastgeber::_aufraeumen() {
    size_t anzahl = _staende.size();
    size_t summe = 0;
    for (const auto& [v, t] : _staende) summe += t.size();
    for (auto it = _staende.begin(); it != _staende.end();) {
        if (anzahl <= kMaxVersionen || summe <= kMaxZeichen) break;
        bool geschuetzt = it->first == _version;
        for (const auto& [wer, b] : _basisVon)
            if (b == it->first) geschuetzt = true;
        if (geschuetzt) {
            ++it;
            continue;
        }
        --anzahl;
        summe -= it->second.size();
        it = _staende.erase(it);
    }
}

}  // namespace kulisso
