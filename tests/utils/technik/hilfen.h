/*
 * Builds model objects for the tests from a few arguments and hands out the German and English
 * texts; fields a maker does not set keep their model defaults, so a test sets limits or widths
 * itself afterwards.
 */
#pragma once
// Small makers shared by the stage-technology tests (one bundle compiles them together).

#include "l10n/app_localizations.h"
#include "models/production.h"

#include <optional>

namespace kulisso::technik_test {

inline const AppLocalizations& de() { return texteFuer(QStringLiteral("de"), QStringLiteral("de")); }
inline const AppLocalizations& en() { return texteFuer(QStringLiteral("en"), QStringLiteral("en")); }

inline Zug zug(const QString& name, bool gasse = false) {
    Zug z;
    z.name = name;
    z.gasse = gasse;
    return z;
}

// lastSprache stays unset: a load such as "1.200 kg" reads as unknown until the test names its
// language.
inline RigItem teil(const QString& ort, const QString& inhalt = QStringLiteral("Prospekt"), const QString& last = {}) {
    RigItem r;
    r.bar = ort;
    r.content = inhalt;
    r.load = last;
    return r;
}

// Each cue gets number "1", so tell cues apart by id.
inline Cue cue(const QString& id, const QString& gewerk = QStringLiteral("technik"), const QString& titel = {}) {
    Cue c;
    c.id = id;
    c.gewerk = gewerk;
    c.num = QStringLiteral("1");
    c.title = titel;
    return c;
}

// dauer has no default, so a task without a duration must pass std::nullopt.
inline UmbauAufgabe aufgabe(const QString& id, const QString& wer, int64_t start, std::optional<int64_t> dauer,
                            const QString& was = {}) {
    UmbauAufgabe a;
    a.id = id;
    a.wer = wer;
    a.start = start;
    a.dauer = dauer;
    a.was = was;
    return a;
}

}  // namespace kulisso::technik_test
