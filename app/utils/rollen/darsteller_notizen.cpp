#include "utils/rollen/darsteller_notizen.h"

#include "models/production.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace kulisso {

namespace {

// Articles and counting words name no role, however a role is called.
const QSet<QString>& stoppwoerter() {
    static const QSet<QString> s{
        QStringLiteral("die"),    QStringLiteral("der"),     QStringLiteral("das"),    QStringLiteral("den"),
        QStringLiteral("dem"),    QStringLiteral("des"),     QStringLiteral("ein"),    QStringLiteral("eine"),
        QStringLiteral("einer"),  QStringLiteral("eines"),   QStringLiteral("zwei"),   QStringLiteral("drei"),
        QStringLiteral("vier"),   QStringLiteral("fünf"),    QStringLiteral("erste"),  QStringLiteral("erster"),
        QStringLiteral("zweite"), QStringLiteral("zweiter"), QStringLiteral("dritte"), QStringLiteral("dritter"),
        QStringLiteral("the"),    QStringLiteral("a"),       QStringLiteral("an"),     QStringLiteral("two"),
        QStringLiteral("three"),  QStringLiteral("four"),    QStringLiteral("first"),  QStringLiteral("second"),
        QStringLiteral("third")};
    return s;
}

bool istWortzeichen(QChar c) { return c.isLetter() || c.isNumber() || c == u'_'; }

struct NamensEintrag {
    QString schluessel;
    QString id;
    bool teil = false;
    QString gefaltet;  // the key as the search compares it
};

// Name key -> the one role it names; keys that name two roles are left out. A part
// (first word of a role name, family name of a person) counts only capitalised.
QList<NamensEintrag> namenDerRollen(const QList<Role>& roles) {
    QStringList reihenfolge;
    QHash<QString, QStringList> ids;
    QHash<QString, bool> teilFlag;
    auto dazu = [&](const QString& name, const QString& rolleId, bool teil) {
        const QString key = name.trimmed().toLower();
        if (key.size() < 3) return;
        if (teil && key.size() < 4) return;
        if (stoppwoerter().contains(key)) return;
        if (!ids.contains(key)) reihenfolge.append(key);
        QStringList& l = ids[key];
        if (!l.contains(rolleId)) l.append(rolleId);
        auto it = teilFlag.find(key);
        if (it == teilFlag.end()) teilFlag.insert(key, teil);
        else if (*it) *it = teil;
    };
    static const QRegularExpression leer(QStringLiteral("\\s+"));
    static const QRegularExpression trenner(QStringLiteral("\\s*(?:,|/|&|\\bund\\b)\\s*"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const Role& r : roles) {
        dazu(r.name, r.id, false);
        const QStringList woerter = r.name.trimmed().split(leer, Qt::SkipEmptyParts);
        if (woerter.size() >= 2) dazu(woerter.first(), r.id, true);
        for (const QString& besetzung : r.besetzungen()) {
            for (const QString& person : besetzung.split(trenner)) {
                dazu(person, r.id, false);
                const QStringList teile = person.trimmed().split(leer, Qt::SkipEmptyParts);
                if (teile.size() >= 2) dazu(teile.last(), r.id, true);
            }
        }
    }
    QList<NamensEintrag> tabelle;
    for (const QString& k : reihenfolge)
        if (ids.value(k).size() == 1) tabelle.append({k, ids.value(k).first(), teilFlag.value(k), k.toCaseFolded()});
    return tabelle;
}

// The name table with its keys sorted for the search: a key of word characters only
// can match only where a word of the text starts, so it is looked up by that word;
// the others (with a blank, a hyphen, a sign) are searched for through the text.
struct NamensTafel {
    QList<NamensEintrag> tabelle;
    QHash<QString, qsizetype> woerter;  // folded key of word characters -> entry
    QList<qsizetype> andere;
    QString andereAnfaenge;  // the first character of each of the other keys, in order
};

// The table of the roles last asked about. A note field asks at every keystroke with
// the same roles; the table is made again only when a name or cast changed. One per
// thread, so callers on workers keep their own.
const NamensTafel& namenDerRollenGemerkt(const QList<Role>& roles) {
    struct Gemerkt {
        QList<Role> liste;                     // the list last asked about, shared
        QList<std::array<QString, 3>> rollen;  // id, name, casts joined
        NamensTafel tafel;
        bool gesetzt = false;
    };
    thread_local Gemerkt g;
    // The production's own list, unchanged since (it shares its data with the copy kept
    // here until either changes): nothing to compare name by name.
    if (g.gesetzt && g.liste.constData() == roles.constData() && g.liste.size() == roles.size()) return g.tafel;
    g.liste = roles;
    bool gleich = g.gesetzt && g.rollen.size() == roles.size();
    for (qsizetype i = 0; gleich && i < roles.size(); ++i) {
        const Role& r = roles[i];
        const auto& m = g.rollen[i];
        gleich = m[0] == r.id && m[1] == r.name && m[2] == r.besetzungen().join(QChar(0x1f));
    }
    if (!gleich) {
        g.rollen.clear();
        for (const Role& r : roles) g.rollen.append({r.id, r.name, r.besetzungen().join(QChar(0x1f))});
        g.tafel = {};
        g.tafel.tabelle = namenDerRollen(roles);
        for (qsizetype i = 0; i < g.tafel.tabelle.size(); ++i) {
            const QString& k = g.tafel.tabelle[i].gefaltet;
            if (k.isEmpty()) continue;
            if (std::all_of(k.begin(), k.end(), istWortzeichen)) {
                g.tafel.woerter.insert(k, i);
            } else {
                g.tafel.andere.append(i);
                g.tafel.andereAnfaenge.append(k.front());
            }
        }
        g.gesetzt = true;
    }
    return g.tafel;
}

}  // namespace

QList<RollenFund> rollenFundstellen(const QString& text, const QList<Role>& roles) {
    if (text.isEmpty() || roles.isEmpty()) return {};
    const QString gefaltet = text.toCaseFolded();
    // Case folding can change the length of a few characters; then positions would no
    // longer match the text, so the search falls back to a per-character fold.
    const bool gleichLang = gefaltet.size() == text.size();
    QList<RollenFund> treffer;
    // An occurrence from s to the key's end: judged and, when it names the role, kept.
    const auto pruefen = [&](const NamensEintrag& e, qsizetype s) {
        qsizetype ende = s + e.gefaltet.size();
        if (s > 0 && istWortzeichen(text[s - 1])) return;
        if (e.teil && text[s] == text[s].toLower()) return;
        if (ende < text.size() && (text[ende] == u's' || text[ende] == u'S') &&
            (ende + 1 == text.size() || !istWortzeichen(text[ende + 1])))
            ++ende;
        if (ende < text.size() && istWortzeichen(text[ende])) return;
        treffer.append({s, ende, e.id});
    };
    const auto durchsuchen = [&](const NamensEintrag& e) {
        const QString& key = e.gefaltet;
        qsizetype von = 0;
        while (true) {
            const qsizetype s = gleichLang ? gefaltet.indexOf(key, von) : text.indexOf(key, von, Qt::CaseInsensitive);
            if (s < 0) break;
            von = s + key.size();
            pruefen(e, s);
        }
    };
    const NamensTafel& tafel = namenDerRollenGemerkt(roles);
    if (!gleichLang) {
        for (const NamensEintrag& e : tafel.tabelle)
            if (!e.gefaltet.isEmpty()) durchsuchen(e);
    } else {
        const qsizetype n = text.size();
        // The other keys (names of several words) are searched for through the text,
        // but a hit counts only where no word character stands before it: a key found
        // at none of those places finds nothing, and its search is left out. A note
        // names few of a production's roles, so at every keystroke in it most keys are
        // left out, most of them by their first character alone.
        QVarLengthArray<qsizetype, 64> anfaenge;
        for (qsizetype s = 0; s < n; ++s)
            if (s == 0 || !istWortzeichen(text[s - 1])) anfaenge.append(s);
        const QStringView g(gefaltet);
        for (qsizetype j = 0; j < tafel.andere.size(); ++j) {
            const QChar erstes = tafel.andereAnfaenge[j];
            const NamensEintrag& e = tafel.tabelle[tafel.andere[j]];
            const bool irgendwo = std::any_of(anfaenge.begin(), anfaenge.end(), [&](qsizetype s) {
                return g[s] == erstes && g.sliced(s).startsWith(e.gefaltet);
            });
            if (irgendwo) durchsuchen(e);
        }
        // Keys of word characters only: at each start of a word, the word itself, or
        // the word without a trailing "s" (Fausts names Faust).
        for (qsizetype s = 0; s < n;) {
            if (!istWortzeichen(text[s]) || (s > 0 && istWortzeichen(text[s - 1]))) {
                ++s;
                continue;
            }
            qsizetype e = s;
            while (e < n && istWortzeichen(text[e])) ++e;
            const QString wort = gefaltet.mid(s, e - s);
            const auto ganz = tafel.woerter.constFind(wort);
            if (ganz != tafel.woerter.constEnd()) pruefen(tafel.tabelle[*ganz], s);
            if (e - s > 1 && (text[e - 1] == u's' || text[e - 1] == u'S')) {
                const auto ohneS = tafel.woerter.constFind(wort.chopped(1));
                if (ohneS != tafel.woerter.constEnd()) pruefen(tafel.tabelle[*ohneS], s);
            }
            s = e;
        }
    }
    std::stable_sort(treffer.begin(), treffer.end(), [](const RollenFund& a, const RollenFund& b) {
        if (a.start != b.start) return a.start < b.start;
        return (a.ende - a.start) > (b.ende - b.start);
    });
    QList<RollenFund> bleiben;
    qsizetype laufEnde = 0;
    for (const RollenFund& f : treffer) {
        if (f.start < laufEnde) continue;
        bleiben.append(f);
        laufEnde = f.ende;
    }
    return bleiben;
}

QStringList rollenImText(const QString& text, const QList<Role>& roles) {
    QStringList ids;
    for (const RollenFund& f : rollenFundstellen(text, roles))
        if (!ids.contains(f.rolleId)) ids.append(f.rolleId);
    return ids;
}

QString rollenNamen(const RehearsalNote& note, const QList<Role>& roles) {
    QStringList namen;
    for (const auto& id : note.roleIds) {
        const auto it = std::find_if(roles.begin(), roles.end(), [&](const Role& r) { return r.id == id; });
        if (it != roles.end()) namen << it->name;
    }
    return namen.join(QStringLiteral(", "));
}

bool notizGiltFuerRolle(const RehearsalNote& note, const Role& role) {
    if (note.roleIds.contains(role.id)) return true;
    const QString wer = note.assignee.value_or(QString()).trimmed();
    if (wer.isEmpty()) return false;
    if (wer == role.name.trimmed()) return true;
    const auto besetzungen = role.besetzungen();
    return std::any_of(besetzungen.begin(), besetzungen.end(),
                       [&](const QString& b) { return b.trimmed() == wer; });
}

QList<RehearsalNote> notizenFuerRolle(const Production& production, const QString& roleId) {
    const auto it = std::find_if(production.roles.begin(), production.roles.end(),
                                 [&](const Role& r) { return r.id == roleId; });
    if (it == production.roles.end()) return {};
    QList<RehearsalNote> notizen;
    for (const auto& n : production.rehearsalNotes)
        if (notizGiltFuerRolle(n, *it)) notizen << n;
    std::stable_sort(notizen.begin(), notizen.end(),
                     [](const RehearsalNote& a, const RehearsalNote& b) { return a.elapsedMs < b.elapsedMs; });
    return notizen;
}

QString notizBereichVonGewerk(const QString& gewerk) {
    if (gewerk == u"licht") return QStringLiteral("licht");
    if (gewerk == u"audio") return QStringLiteral("ton");
    if (gewerk == u"video") return QStringLiteral("video");
    if (gewerk == u"technik" || gewerk == u"requisiten") return QStringLiteral("buehne");
    if (gewerk == u"sonstige") return QStringLiteral("inspizient");
    return QStringLiteral("allgemein");
}

}  // namespace kulisso
