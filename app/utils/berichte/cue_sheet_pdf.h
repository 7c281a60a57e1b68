#pragma once
// The cue sheet of a production as a PDF: a landscape table of every cue scene by scene,
// with the columns of one department, then a page for each ground plan with the cues
// that use it.
//
// `generate` copies what it needs on the calling thread and builds the document on the
// thread pool, so the production may change (edits, session merges) while it runs.

#include "models/production.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QMap>
#include <QString>

#include <optional>

namespace kulisso {

struct CueSheetOptionen {
    std::optional<QString> gewerk;  // only this department, with its columns
    std::optional<QString> tag;     // only cues that carry this tag
};

class CueSheetPdf {
public:
    // `bilder`: PNG bytes by ground-plan id; a plan without one is drawn from its elements.
    static QFuture<QByteArray> generate(const Production& production, const QMap<QString, QByteArray>& bilder,
                                        const CueSheetOptionen& optionen = {});
    // The same on the calling thread, from the given copy; throws what the layout throws.
    static QByteArray bauen(const Production& production, const QMap<QString, QByteArray>& bilder,
                            const CueSheetOptionen& optionen, const QDate& heute);

    // The document title in the file's metadata.
    static QString titel(const Production& production, const CueSheetOptionen& optionen);
    // The proposed file name, safe on every file system.
    static QString dateiname(const Production& production);
    // "-" for none, "3s" for whole seconds, else one decimal in the document's language
    // ("2,5s", "2.5s" in English).
    static QString _fmtFade(std::optional<double> sekunden, bool englisch);
    // "" below 1 ms, else minutes and seconds with two digits each ("01:35", "60:00").
    static QString _fmtLen(int64_t ms);
    // The header texts of the columns chosen for these rows (in the document's order).
    static QStringList spaltenKoepfe(const Production& production, const CueSheetOptionen& optionen);
};

}  // namespace kulisso
