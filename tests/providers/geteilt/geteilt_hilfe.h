/*
 * Lets the tests treat operations that report through a callback as plain calls, and look at
 * scenes, cues and conflict notes both in a production in memory and in the shared file. The
 * wrappers for saving, pulling and opening hand their operation to bisFertig, which waits for the
 * callback and returns the reported text; the tests take an empty optional as success. The readers
 * given a Production pointer or a path answer a null production or an unreadable file with false
 * or an empty value, so they can be polled inside warteBis while a file is absent.
 */
#pragma once
// What the shared-file state tests share: running the state's reporting operations to
// their end, and reading titles, scenes and conflict notes from a production or the file.

#include "../hilfen.h"

#include "gemeinsam/warten.h"
#include "services/geteilt/shared_file.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"

#include <functional>

namespace kulisso::test {

// Runs one of the state's reporting operations to its end.
inline std::optional<QString> bisFertig(const std::function<void(std::function<void(std::optional<QString>)>)>& op) {
    bool fertig = false;
    std::optional<QString> ergebnis;
    op([&](std::optional<QString> f) {
        ergebnis = f;
        fertig = true;
    });
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If no
    // callback comes within 90 s the failure is recorded and the result is still nullopt.
    EXPECT_TRUE(warteBis([&] { return fertig; }, 90000));
    return ergebnis;
}

inline std::optional<QString> speichern(AppState& s) {
    return bisFertig([&](auto cb) { s.saveCurrentToShared(cb); });
}
inline std::optional<QString> laden(AppState& s) {
    return bisFertig([&](auto cb) { s.pullCurrentFromShared(cb); });
}
inline std::optional<QString> oeffnen(AppState& s, const QString& pfad, const QString& rolle) {
    return bisFertig([&](auto cb) { s.openSharedFile(pfad, rolle, cb); });
}

inline bool hatSzene(const Production* p, const QString& titel) {
    if (!p) return false;
    for (const Scene& s : p->scenes)
        if (s.title == titel) return true;
    return false;
}

inline bool hatCue(const Production* p, const QString& id) {
    if (!p) return false;
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues)
            if (c.id == id) return true;
    return false;
}

inline bool dateiHatSzene(const QString& pfad, const QString& titel) {
    const std::optional<Json> d = SharedFile::read(pfad);
    if (!d) return false;
    for (const Json& s : d->value("scenes", Json::array()))
        if (s.value("title", std::string()) == titel.toStdString()) return true;
    return false;
}

// The map comes by value and passes through _fuerServer before it is written. A test that needs
// the raw map in the file has to call writeAtomic itself.
inline void schreibeProduktion(const QString& pfad, Json karte) {
    AppState::_fuerServer(karte);
    SharedFile::writeAtomic(pfad, karte);
}

inline QString cueTitel(const Production* p, const QString& id) {
    if (p)
        for (const Scene& s : p->scenes)
            for (const Cue& c : s.cues)
                if (c.id == id) return c.title;
    return {};
}

// An unreadable file, an unknown id and an empty title all give the same empty string, so a caller
// comparing titles must rule out empty first.
inline QString dateiCueTitel(const QString& pfad, const QString& id) {
    if (const std::optional<Json> d = SharedFile::read(pfad))
        for (const Json& s : d->value("scenes", Json::array()))
            for (const Json& c : s.value("cues", Json::array()))
                if (c.value("id", std::string()) == id.toStdString()) return QString::fromStdString(c.value("title", std::string()));
    return {};
}

// The texts of the conflict notes of a production map.
inline QStringList konfliktNotizen(const Json& karte) {
    QStringList r;
    for (const Json& n : karte.value("rehearsalNotes", Json::array()))
        if (istKonfliktNotiz(QString::fromStdString(n.value("id", std::string()))))
            r << QString::fromStdString(n.value("text", std::string()));
    return r;
}

// Goes through toJson so that memory and file are read by the same code, which lets a test compare
// the two lists directly.
inline QStringList konfliktNotizen(const Production* p) {
    Json j = p ? p->toJson() : Json::object();
    return konfliktNotizen(j);
}

}  // namespace kulisso::test
