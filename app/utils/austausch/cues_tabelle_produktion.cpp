// The rows of a production's cue list. Apart from the workbook writer, which knows
// nothing of the production model.

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "utils/austausch/cues_tabelle.h"

namespace kulisso {

// The header and the cue rows are separate lists of eight values matched only by position, so a
// column added or moved in one must change in the other. Without cues the result is the header
// alone.
QList<TabellenZeile> cuesTabelle(const Production& production) {
    const AppLocalizations& t = texte();
    QList<TabellenZeile> zeilen;
    zeilen.append({t.waehle(QStringLiteral("Szene"), QStringLiteral("Scene")), QStringLiteral("Cue"),
                   t.waehle(QStringLiteral("Gewerk"), QStringLiteral("Department")),
                   t.waehle(QStringLiteral("Titel"), QStringLiteral("Title")), QStringLiteral("Fade In"),
                   QStringLiteral("Fade Out"), QStringLiteral("Delay"),
                   t.waehle(QStringLiteral("Notiz"), QStringLiteral("Notes"))});
    // An unset time becomes no cell at all, whereas a time of 0 is written as 0. The declared
    // return type lets both branches yield a cell value.
    const auto zahl = [](const std::optional<double>& v) -> TabellenWert {
        if (v) return *v;
        return std::monostate{};
    };
    for (const Scene& szene : production.scenes) {
        for (const Cue& cue : szene.cues) {
            // The scene title is repeated on each of its cues; a scene without cues leaves no row.
            zeilen.append({szene.title, gewerkBuchstabe(cue.gewerk) + cue.num, gewerkLabel(t, cue.gewerk), cue.title,
                           zahl(cue.fadeIn), zahl(cue.fadeOut), zahl(cue.fadeDelay), cue.notes});
        }
    }
    return zeilen;
}

QByteArray cuesAlsXlsx(const Production& production) { return xlsxAusZeilen(cuesTabelle(production)); }

}  // namespace kulisso
