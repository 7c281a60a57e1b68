#include "utils/technik/umbauplan.h"

#include "utils/technik/zuege.h"

namespace kulisso {

std::optional<UmbauCueOrt> umbauCue(const Production& p, const Umbau& umbau) {
    if (umbau.cueId.isEmpty()) return std::nullopt;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.id == umbau.cueId) return UmbauCueOrt{&c, &s};
    return std::nullopt;
}

QStringList umbauVorschlaege(const Production& p) {
    QStringList r;
    for (const RigItem& t : p.rigPlan) {
        if (!technikZug(p, t.bar)) continue;
        QStringList teile;
        for (const QString& x : {t.bar.trimmed(), t.content.trimmed()})
            if (!x.isEmpty()) teile << x;
        const QString text = teile.join(QStringLiteral(" · "));
        if (!text.isEmpty() && !r.contains(text)) r << text;
    }
    for (const Zug& z : p.zuege) {
        if (z.gasse) continue;
        const bool da = std::any_of(r.begin(), r.end(), [&](const QString& x) {
            return x == z.name || x.startsWith(z.name + QStringLiteral(" ·"));
        });
        if (!da) r << z.name;
    }
    return r;
}

}  // namespace kulisso
