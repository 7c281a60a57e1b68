#pragma once
// The resume position: the cue called last, kept outside the show file beside the
// platform preferences so that a start after a crash or a quit can offer to go on
// there.
//
// One position for the whole program, one small file holding one JSON text:
// {"prod": production id, "cue": cue id, "zeit": local time without zone,
// "2026-03-14T20:40:00.123"}. Every store replaces it. A GO only hands the position
// over: a writer thread of this store writes the newest one (older ones it has not
// reached are dropped), at most every 200 ms and once more when the store ends. The
// file is swapped in by a rename before it is synced, on a thread of its own, so a
// disk that takes a second to sync never holds the position back: a killed process
// loses at most the last 200 ms of positions. The preferences file itself is not used,
// because every write of it syncs before it is swapped in. Nothing here ever fails to
// its caller: an unusable store reads as none.

#include "models/json_lesen.h"
#include "utils/vorstellung/vorstellung_uhr.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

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

    static constexpr int kAbstandMs = 200;  // between two writes at the most

    // The file "vorstellung_stelle.json" in the folder of the platform preferences.
    static QString standardDatei();

    // `datei`: another file (tests, the crash child of the tests).
    explicit VorstellungStelleSpeicher(QString datei = {}, WandUhr uhr = {});
    // Writes what is still open and stops the threads (`abschliessen`).
    ~VorstellungStelleSpeicher();

    // Hands the position of a fired cue with the current time to the writer; with an
    // empty id the stored position is removed instead. Returns at once.
    void merke(const QString& produktionId, const QString& cueId);
    // The stored position of this production when it is at most 12 h from now; a
    // position handed over in this run counts even before it is written.
    std::optional<VorstellungStelle> lies(const QString& produktionId) const;
    void vergiss();
    // The crash-loop guard is told that the show runs again, by the writer thread (it
    // syncs the preferences).
    void laeuftWiederRund();

    // Writes the newest position at once, syncs it and stops the threads; a later
    // `merke` starts them again. Called at quit and by the destructor.
    void abschliessen();
    // Positions written (renamed into place) so far: tests wait for the writer with it.
    uint64_t geschrieben() const;
    const QString& datei() const { return m_datei; }

private:
    struct Schreiber;
    Schreiber& schreiber();
    void uebergeben(std::optional<QByteArray> text);

    QString m_datei;
    WandUhr m_uhr;
    // What was handed over last in this run: nothing yet, a removal (inner none) or a text.
    std::optional<std::optional<QByteArray>> m_zuletzt;
    std::unique_ptr<Schreiber> m_schreiber;
};

}  // namespace kulisso
