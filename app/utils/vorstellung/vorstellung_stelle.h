#pragma once
// The resume position: the cue called last, kept outside the show file in the
// platform preferences so that a start after a crash or a quit can offer to go on
// there.
//
// One position for the whole program (key "vorstellung_stelle", one JSON text):
// {"prod": production id, "cue": cue id, "zeit": local time without zone,
// "2026-03-14T20:40:00.123"}. Every store replaces it and is synced to disk before
// `merke` returns, so the position of a cue survives a crash right after its GO; the
// performance screen calls it from the event loop after the cue's messages left, in
// GO order. Nothing here ever fails to its caller: an unusable store reads as none.

#include "models/json_lesen.h"
#include "utils/vorstellung/vorstellung_uhr.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QSettings;

namespace kulisso {

struct VorstellungStelle {
    QString produktionId;
    QString cueId;
    QDateTime zeit;

    Json toJson() const;
    // None unless "prod", "cue" and "zeit" are texts, the ids are not empty and
    // "zeit" is a date and time.
    static std::optional<VorstellungStelle> fromJson(const Json& j);
};

class VorstellungStelleSpeicher {
public:
    static constexpr const char* kSchluessel = "vorstellung_stelle";
    // A position further than this from now (either way) is not offered.
    static constexpr int64_t kHoechstAlterMs = 12LL * 3600 * 1000;

    // `iniDatei`: an INI file instead of the platform preferences (tests, the crash
    // child of the tests).
    explicit VorstellungStelleSpeicher(QString iniDatei = {}, WandUhr uhr = {});
    ~VorstellungStelleSpeicher();

    // Stores the position of a fired cue with the current time; with an empty id the
    // stored position is removed instead.
    void merke(const QString& produktionId, const QString& cueId);
    // The stored position of this production when it is at most 12 h from now.
    std::optional<VorstellungStelle> lies(const QString& produktionId) const;
    void vergiss();

private:
    std::unique_ptr<QSettings> m_einstellungen;
    WandUhr m_uhr;
};

}  // namespace kulisso
