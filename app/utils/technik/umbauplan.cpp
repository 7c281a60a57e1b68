/*
 * Derives what there is to show about set changes from the production: order, titles, planned
 * times, clashes, run sheets and list. For order and title a change belongs to its cue or, when
 * that is not found, to the gap after a scene. Ordered copies, run sheets and the list share one
 * sort over the slots of the show. Names are split and compared through one pair of functions, so
 * a person is the same everywhere. Many results point into the production and hold only while its
 * lists stay unchanged.
 */
#include "utils/technik/umbauplan.h"

#include "utils/technik/zuege.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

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
        // The " ·" after the name keeps "Zug 1" from being taken as present because of "Zug 10 ·
        // Baum".
        const bool da = std::any_of(r.begin(), r.end(), [&](const QString& x) {
            return x == z.name || x.startsWith(z.name + QStringLiteral(" ·"));
        });
        if (!da) r << z.name;
    }
    return r;
}

// ---- Order and titles ----------------------------------------------------------------

namespace {

// The slots of the show: each cue its own, one more for the gap after each scene.
struct Stellen {
    QHash<QString, int64_t> cue;
    QList<int64_t> szeneStart;
    int64_t ende = 0;

    // A scene with cues a and b, then one with c, give a = 0, b = 1, gap 2, c = 3, gap 4; the
    // scene starts are 0 and 3 and `ende` is 5. A repeated cue id keeps its first slot but still
    // uses one up.
    explicit Stellen(const Production& p) {
        for (const Scene& s : p.scenes) {
            szeneStart << ende;
            for (const Cue& c : s.cues)
                if (!cue.contains(c.id)) cue.insert(c.id, ende++);
                else ++ende;
            ++ende;
        }
    }
    int64_t von(const Production& p, const Umbau& u) const {
        if (const auto it = cue.constFind(u.cueId); !u.cueId.isEmpty() && it != cue.constEnd()) return *it;
        // The gap lies just before the next scene's start: after the first scene of that example
        // it is 3 - 1 = 2. The last scene has no next start and gives `ende`.
        for (qsizetype i = 0; i < p.scenes.size(); ++i)
            if (p.scenes[i].id == u.nachSzene) return i + 1 < p.scenes.size() ? szeneStart[i + 1] - 1 : ende;
        return kUmbauOhneStelle;
    }
};

QList<const Umbau*> inReihe(const Production& p) {
    const Stellen stellen(p);
    QList<std::pair<int64_t, const Umbau*>> r;
    for (const Umbau& u : p.umbauten) r << std::pair(stellen.von(p, u), &u);
    // Compares slots only; the sort is stable, so changes in the same place keep their stored
    // order.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<const Umbau*> liste;
    for (const auto& e : r) liste << e.second;
    return liste;
}

QString szenenName(const Production& p, qsizetype i) {
    const QString t = p.scenes[i].title.trimmed();
    return t.isEmpty() ? QString::number(i + 1) : t;
}

std::optional<int64_t> ganzeZahl(const QString& ziffern) {
    bool ok = false;
    const qlonglong n = ziffern.toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

}  // namespace

// Numbers the whole show anew on each call; `inReihe` does it once for all changes.
int64_t umbauStelle(const Production& p, const Umbau& umbau) { return Stellen(p).von(p, umbau); }

QList<Umbau> umbautenInReihe(const Production& p) {
    QList<Umbau> r;
    for (const Umbau* u : inReihe(p)) r << *u;
    return r;
}

QString umbauTitel(const Production& p, const Umbau& umbau, const QString& nach) {
    if (const std::optional<UmbauCueOrt> o = umbauCue(p, umbau)) {
        QStringList teile;
        for (const QString& t : {o->cue->displayNum(), o->cue->title.trimmed()})
            if (!t.isEmpty()) teile << t;
        return teile.join(u' ');
    }
    // A blank title shows as its number: "Wald" before an untitled second scene gives "Wald → 2".
    for (qsizetype i = 0; i < p.scenes.size(); ++i) {
        if (p.scenes[i].id != umbau.nachSzene) continue;
        if (i + 1 == p.scenes.size()) return nach + u' ' + szenenName(p, i);
        return szenenName(p, i) + QStringLiteral(" \u2192 ") + szenenName(p, i + 1);
    }
    return QStringLiteral("?");
}

// "45 s" gives 45, "1:30" gives 90 and "1:75" gives 135, as the seconds are not held below 60;
// other text gives nothing.
std::optional<int64_t> cueDauerSekunden(const Cue& cue) {
    static const QRegularExpression einheit(QStringLiteral("\\s*s$"));
    static const QRegularExpression sekunden(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression minuten(QStringLiteral("^([0-9]+):([0-9]{1,2})$"));
    const QString t = cue.props.value(QStringLiteral("dauer")).trimmed().remove(einheit);
    if (sekunden.match(t).hasMatch()) return ganzeZahl(t);
    const QRegularExpressionMatch m = minuten.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<int64_t> min = ganzeZahl(m.captured(1));
    const int64_t sek = m.captured(2).toLongLong();
    // Checked by dividing, before the multiplication could overflow.
    if (!min || *min > (std::numeric_limits<int64_t>::max() - sek) / 60) return std::nullopt;
    return *min * 60 + sek;
}

std::optional<int64_t> umbauGeplant(const Production& p, const Umbau& umbau) {
    // A found cue decides alone: without a readable length the result is empty, and `soll` is not
    // asked.
    if (const std::optional<UmbauCueOrt> o = umbauCue(p, umbau)) return cueDauerSekunden(*o->cue);
    return umbau.soll;
}

bool umbauZuLang(std::optional<int64_t> geplant, int64_t noetig) { return geplant && noetig > *geplant; }

// ---- Persons ---------------------------------------------------------------------------

QStringList umbauPersonen(const QString& wer) {
    // "und" only as a word of its own, word characters being ASCII: "Hund" is one name.
    static const QRegularExpression trenner(
        QStringLiteral("\\s*(?:,|;|/|&|(?<![A-Za-z0-9_])und(?![A-Za-z0-9_]))\\s*"));
    QStringList namen;
    // "Ton, und Licht" leaves an empty part between two separators, which is dropped.
    for (const QString& n : wer.split(trenner))
        if (!n.trimmed().isEmpty()) namen << n.trimmed();
    return namen;
}

QString umbauPersonSchluessel(const QString& name) { return name.trimmed().toCaseFolded(); }

QSet<QString> umbauGleichzeitig(const Umbau& umbau) {
    struct Mit {
        const UmbauAufgabe* a;
        QSet<QString> wer;
    };
    QList<Mit> mit;
    for (const UmbauAufgabe& a : umbau.aufgaben) {
        // Leaving these out is also what makes `*dauer` valid in the comparison below.
        if (!(a.dauer.value_or(0) > 0)) continue;
        QSet<QString> wer;
        for (const QString& n : umbauPersonen(a.wer)) wer.insert(umbauPersonSchluessel(n));
        mit << Mit{&a, wer};
    }
    QSet<QString> ids;
    for (qsizetype i = 0; i < mit.size(); ++i)
        for (qsizetype k = i + 1; k < mit.size(); ++k) {
            const UmbauAufgabe& a = *mit[i].a;
            const UmbauAufgabe& b = *mit[k].a;
            if (!mit[i].wer.intersects(mit[k].wer)) continue;
            // Ends are exclusive: 0 to 20 and 20 to 30 do not clash, 0 to 20 and 15 to 30 do, and
            // then both ids are noted.
            if (a.start < b.start + *b.dauer && b.start < a.start + *a.dauer) ids << a.id << b.id;
        }
    return ids;
}

QList<Laufzettel> umbauLaufzettel(const Production& p) {
    QList<Laufzettel> zettel;
    // Holds indexes, not pointers, since `zettel` may move its elements as it grows.
    QHash<QString, qsizetype> stelle;
    for (const Umbau* u : inReihe(p)) {
        QList<const UmbauAufgabe*> aufgaben;
        for (const UmbauAufgabe& a : u->aufgaben) aufgaben << &a;
        std::stable_sort(aufgaben.begin(), aufgaben.end(),
                         [](const UmbauAufgabe* a, const UmbauAufgabe* b) { return a->start < b->start; });
        for (const UmbauAufgabe* a : aufgaben)
            for (const QString& name : umbauPersonen(a->wer)) {
                const QString schluessel = umbauPersonSchluessel(name);
                auto it = stelle.constFind(schluessel);
                if (it == stelle.constEnd()) {
                    it = stelle.insert(schluessel, zettel.size());
                    zettel << Laufzettel{name, {}};
                }
                zettel[*it].eintraege << LaufzettelEintrag{u, a};
            }
    }
    return zettel;
}

// ---- Ground plans and the plan's lines --------------------------------------------------

UmbauGrundbuehnen umbauGrundbuehnen(const Production& p, const QString& cueId) {
    struct Eintrag {
        const Cue* cue;
        bool erster;
        const Scene* szene;
    };
    QList<Eintrag> alle;
    for (const Scene& s : p.scenes)
        for (qsizetype i = 0; i < s.cues.size(); ++i) alle << Eintrag{&s.cues[i], i == 0, &s};
    qsizetype hier = -1;
    for (qsizetype i = 0; i < alle.size() && hier < 0; ++i)
        if (alle[i].cue->id == cueId) hier = i;
    if (hier < 0) return {};
    std::optional<QString> vor;
    // Walks back to the nearest plan; a scene's plan counts at its first cue, unless that cue has
    // its own. Take a scene with plan A and three cues, only the second with a plan, B: the second
    // cue gets A before and B now, the third gets B for both.
    for (qsizetype i = hier - 1; i >= 0 && !vor; --i) {
        if (!alle[i].cue->gbId.isEmpty()) vor = alle[i].cue->gbId;
        else if (alle[i].erster && !alle[i].szene->gbId.isEmpty()) vor = alle[i].szene->gbId;
    }
    // With nothing earlier the own scene's plan stands from the start; this matters for a first
    // cue, whose scene the walk back does not reach.
    if (!vor && !alle[hier].szene->gbId.isEmpty()) vor = alle[hier].szene->gbId;
    const QString eigen = alle[hier].cue->gbId;
    return UmbauGrundbuehnen{eigen.isEmpty() ? vor : std::optional<QString>(eigen), vor};
}

QList<UmbauListenEintrag> umbauListe(const Production& p) {
    QHash<QString, const Umbau*> amCue;
    // Of several changes on one cue the last stored wins here. The others are added at the end,
    // with those on cues of another `gewerk` or without a cue, so no change is lost.
    for (const Umbau& u : p.umbauten)
        if (!u.cueId.isEmpty()) amCue.insert(u.cueId, &u);
    QList<UmbauListenEintrag> liste;
    QSet<const Umbau*> getragen;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) {
            if (c.gewerk != u"technik") continue;
            const Umbau* u = amCue.value(c.id);
            if (u) getragen.insert(u);
            liste << UmbauListenEintrag{&c, &s, u};
        }
    for (const Umbau* u : inReihe(p)) {
        if (getragen.contains(u)) continue;
        const Scene* szene = nullptr;
        for (const Scene& s : p.scenes)
            if (!szene && s.id == u->nachSzene) szene = &s;
        liste << UmbauListenEintrag{nullptr, szene, u};
    }
    return liste;
}

}  // namespace kulisso
