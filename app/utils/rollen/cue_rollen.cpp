/*
 * Finds the roles of a cue, from its own list or by searching its texts. The search combines whole
 * names from rollenImText with the word beginnings from rollenAmWortanfang, and nothing is cached
 * here.
 */
#include "utils/rollen/cue_rollen.h"

#include "utils/rollen/darsteller_notizen.h"

#include <QRegularExpression>

namespace kulisso {

QStringList cueRollen(const Production& production, const Cue& cue) {
    // Only a missing list leads to the suggestion; one that is set but empty means no roles.
    if (!cue.rollen) return cueRollenVorschlag(production, cue);
    QStringList ids;
    for (const QString& id : *cue.rollen)
        if (std::any_of(production.roles.begin(), production.roles.end(), [&](const Role& r) { return r.id == id; }))
            ids.append(id);
    return ids;
}

QStringList cueRollenVorschlag(const Production& production, const Cue& cue) {
    if (cue.gewerk == u"licht") return rollenImText(cue.title + u' ' + cue.notes, production.roles);
    QStringList ids = rollenImText(cue.title, production.roles);
    // A title "Faustthema" names Faust only through this step. Whole-name hits stay in front and
    // no id appears twice.
    if (cue.gewerk == u"audio")
        for (const QString& id : rollenAmWortanfang(cue.title, production.roles))
            if (!ids.contains(id)) ids.append(id);
    return ids;
}

QStringList rollenAmWortanfang(const QString& text, const QList<Role>& roles) {
    // Matches lower-case letters only, hence toLower first: "Faust-Motiv 2" splits into "faust"
    // and "motiv".
    static const QRegularExpression nichtWort(QStringLiteral("[^a-zäöüß]+"));
    const QStringList woerter = text.toLower().split(nichtWort, Qt::SkipEmptyParts);
    QStringList ids;
    for (const Role& r : roles) {
        const QString name = r.name.trimmed();
        // A name with a blank could never begin a single word.
        if (name.contains(u' ') || name.size() < 3) continue;
        const QString klein = name.toLower();
        if (std::any_of(woerter.begin(), woerter.end(), [&](const QString& w) { return w.startsWith(klein); }))
            ids.append(r.id);
    }
    return ids;
}

}  // namespace kulisso
