#pragma once
// A text file read as strict UTF-8, for the imports that take nothing else: a file
// holding a byte that is not UTF-8 is refused instead of imported with replacement
// characters. Runs anywhere (an import calls it off the GUI thread).

#include "utils/austausch/tabelle_lesen.h"

#include <QString>

#include <optional>
#include <QFuture>

#include <functional>

namespace kulisso {

// The whole text without a leading byte-order mark. Raises UnlesbarFehler (both
// languages, the bound named) for a path that is no regular file, a file above
// `hoechstens` bytes, and one that is not valid UTF-8.
QString utf8TextLesen(const QString& pfad, qint64 hoechstens = kMaxTabelleBytes);
// The same, with nothing for every failure.
std::optional<QString> utf8DateiLesen(const QString& pfad);

// What a worker hands back to the import that asked: the rows, or why there are none.
struct TabellenLesung {
    std::optional<Tabelle> zeilen;
    bool eos = false;  // the file is a lighting console's cue export
    QString fehlerDe, fehlerEn;
};
// A department list's table file (strict UTF-8) split by `tabelleZerlegen`, within the
// bounds; every failure is in the result. With `eosErkennen`, a console's cue export
// is split by `tabelleAusText` instead and marked. Runs on any thread.
TabellenLesung utf8TabelleLesen(const QString& pfad, bool eosErkennen = false, const TabellenGrenzen& grenzen = {},
                                const TabellenFortschritt& fortschritt = {});
// Runs `lesen` on the thread pool, handing it a progress (0 to 100) that also gives up
// once the program quits; a failure it throws becomes the answer's reason. The table
// imports of the department lists and the checklists read through it.
QFuture<TabellenLesung> tabelleImHintergrund(std::function<TabellenLesung(const TabellenFortschritt& fortschritt)> lesen);

}  // namespace kulisso
