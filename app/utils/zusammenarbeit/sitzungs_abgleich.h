#pragma once
// Reconciling the productions that travel in a live session.
//
// Every computer sends its whole production; the receiver merges three-way against
// the last state both shared. The host numbers what it sends (versions) and keeps the
// recent ones; a guest names the version its edits build on and numbers its own
// messages, and the host acknowledges the highest number it took in. This bookkeeping
// travels inside each production as the map "_sitzung", which is taken off before any
// merge or comparison:
//   guest -> host: {"von": sender id, "nr": message number, "sitzung"?: host's id,
//                   "basis"?: host's version of the guest's base}
//   host -> guests: {"sitzung": host's id, "v": version, "an": {sender id: nr},
//                    "vorher"?: the id of the host this one followed as a guest}
// A production without the block comes from a peer that keeps no bookkeeping and is
// merged without it.
//
// Pure and synchronous; the objects are used on the GUI thread only. A block value of
// the wrong kind throws std::runtime_error: the caller applies nothing.

#include "models/json_lesen.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kulisso {

// The production without "_sitzung" (a shallow copy) and the block when it is a map.
std::pair<std::optional<Json>, Json> _trenne(const Json& production);
// A deep copy through JSON text.
Json _kopie(const Json& map);
// The canonical text: without "_sitzung", "_geteilt" and "textbookPdfFile", every map's
// keys sorted by code unit, as JSON text.
std::string geteilterText(const Json& production);

class AbgleichGast {
public:
    explicit AbgleichGast(QString absender) : _absender(std::move(absender)) {}

    Json ausgeben(const Json& production);
    // `konflikte`, when given, receives what gave way in the merge (the host's copy
    // plays theirs, the own copy mine).
    Json empfangen(const Json& empfangen, const Json& eigen, MergeKonflikte* konflikte = nullptr);
    void uebernommen(const Json& production);
    bool nochOffen(const Json& eigen) const;
    std::optional<QString> sitzungFuerNachfolger() const;
    void vergessen();

    const QString& absender() const { return _absender; }
    const std::optional<Json>& basis() const { return _basis; }
    int64_t laufNr() const { return _laufNr; }
    int64_t bestaetigt() const { return _bestaetigt; }
    // The host's version number of the base (0 without one).
    int64_t basisVersion() const { return _basisVersion; }

private:
    void _merke(const Json& rest, const std::optional<Json>& block);
    static QString _senderVon(const std::optional<Json>& block);

    QString _absender;
    std::optional<Json> _basis;
    std::optional<QString> _basisSitzung;
    int64_t _basisVersion = 0;
    int64_t _laufNr = 0;
    int64_t _bestaetigt = 0;
    std::optional<std::string> _zuletztGesendet;
};

class AbgleichGastgeber {
public:
    static constexpr size_t kMaxZeichen = 30u * 1048576u;
    static constexpr size_t kMaxVersionen = 10;

    AbgleichGastgeber(QString kennung, std::optional<QString> vorherKennung)
        : _kennung(std::move(kennung)), _vorherKennung(std::move(vorherKennung)) {}

    Json ausgeben(const Json& production);
    // Nothing for a repeated or outdated guest message. `konflikte`, when given, receives
    // what gave way; with a block the guest's copy plays mine (its edits win), without
    // one the host's own does.
    std::optional<Json> zusammenfuehren(const Json& empfangen, const Json& eigen, MergeKonflikte* konflikte = nullptr,
                                        bool* gastIstMine = nullptr);
    // A successor's base from the host it followed (that host's version and production):
    // a message of that host's guests that names this version as its base merges
    // against it, as it would have there, and not without reference, where this host's
    // copy would win every field the guest changed.
    void vorherBasisSetzen(int64_t version, const Json& basis);

    const QString& kennung() const { return _kennung; }
    int64_t version() const { return _version; }
    const std::map<int64_t, std::string>& staende() const { return _staende; }
    // Stores a version directly (for tests of the pruning).
    void _staendeSetzen(std::map<int64_t, std::string> s, int64_t version) {
        _staende = std::move(s);
        _version = version;
    }
    void _aufraeumen();

private:
    QString _kennung;
    std::optional<QString> _vorherKennung;
    int64_t _version = 0;
    std::map<int64_t, std::string> _staende;
    std::map<QString, int64_t> _bestaetigungen;
    std::map<QString, int64_t> _basisVon;
    std::optional<std::pair<int64_t, std::string>> _vorherBasis;
};

}  // namespace kulisso
