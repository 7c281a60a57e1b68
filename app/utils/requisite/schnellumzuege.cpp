#include "utils/requisite/schnellumzuege.h"

#include <QHash>

namespace kulisso {

QString umzugZeit(int64_t sekunden) {
    if (sekunden < 60) return QString::number(sekunden) + QStringLiteral(" s");
    return QString::number(sekunden / 60) + u':' + QString::number(sekunden % 60).rightJustified(2, u'0');
}

namespace {

// A run of ASCII digits as a number; none when empty, anything else, or too large.
std::optional<int64_t> ziffern(QStringView t) {
    if (t.isEmpty()) return std::nullopt;
    int64_t n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int z = c.unicode() - u'0';
        if (n > (INT64_MAX - z) / 10) return std::nullopt;
        n = n * 10 + z;
    }
    return n;
}

}  // namespace

std::optional<int64_t> zeitAusText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype doppelpunkt = t.indexOf(u':');
    if (doppelpunkt < 0) return ziffern(t);
    const QStringView rest = QStringView(t).mid(doppelpunkt + 1);
    if (rest.size() > 2) return std::nullopt;
    const std::optional<int64_t> minuten = ziffern(QStringView(t).left(doppelpunkt));
    const std::optional<int64_t> sek = ziffern(rest);
    if (!minuten || !sek || *sek >= 60 || *minuten > (INT64_MAX - *sek) / 60) return std::nullopt;
    return *minuten * 60 + *sek;
}

std::optional<UmzugCueOrt> umzugCue(const Production& p, const Umzug& u) {
    if (u.cueId.isEmpty()) return std::nullopt;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.id == u.cueId) return UmzugCueOrt{&c, &s};
    return std::nullopt;
}

QString umzugSzene(const Production& p, const Umzug& u) {
    const std::optional<UmzugCueOrt> ort = umzugCue(p, u);
    return ort ? ort->szene->id : u.vorSzene;
}

QList<UmzugInFolge> umzuegeInShowFolge(const Production& p) {
    QHash<QString, int> cuePos;
    int cues = 0;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) cuePos.insert(c.id, cues++);
    QHash<QString, int> szenePos;
    for (int i = p.scenes.size() - 1; i >= 0; --i) szenePos.insert(p.scenes[i].id, i);

    struct Schluessel {
        int szene, cue, pos;
    };
    QList<std::pair<Schluessel, UmzugInFolge>> liste;
    for (int i = 0; i < p.umzuege.size(); ++i) {
        const Umzug& u = p.umzuege[i];
        UmzugInFolge e{&u, umzugCue(p, u), szenePos.value(umzugSzene(p, u), -1)};
        const int sk = e.szeneIndex < 0 ? int(p.scenes.size()) : e.szeneIndex;
        const int ck = u.cueId.isEmpty() ? -1 : cuePos.value(u.cueId, cues);
        liste.append({Schluessel{sk, ck, i}, e});
    }
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.szene, a.first.cue, a.first.pos) < std::tie(b.first.szene, b.first.cue, b.first.pos);
    });
    QList<UmzugInFolge> r;
    for (const auto& [k, e] : liste) r.append(e);
    return r;
}

}  // namespace kulisso
