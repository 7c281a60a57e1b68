#include "utils/rollen/darsteller_notizen.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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
        if (ids.value(k).size() == 1) tabelle.append({k, ids.value(k).first(), teilFlag.value(k)});
    return tabelle;
}

}  // namespace

QList<RollenFund> rollenFundstellen(const QString& text, const QList<Role>& roles) {
    if (text.isEmpty() || roles.isEmpty()) return {};
    const QString gefaltet = text.toCaseFolded();
    // Case folding can change the length of a few characters; then positions would no
    // longer match the text, so the search falls back to a per-character fold.
    const bool gleichLang = gefaltet.size() == text.size();
    QList<RollenFund> treffer;
    for (const NamensEintrag& e : namenDerRollen(roles)) {
        const QString key = e.schluessel.toCaseFolded();
        if (key.isEmpty()) continue;
        qsizetype von = 0;
        while (true) {
            const qsizetype s = gleichLang ? gefaltet.indexOf(key, von)
                                           : text.indexOf(key, von, Qt::CaseInsensitive);
            if (s < 0) break;
            qsizetype ende = s + key.size();
            von = ende;
            if (s > 0 && istWortzeichen(text[s - 1])) continue;
            if (e.teil && text[s] == text[s].toLower()) continue;
            if (ende < text.size() && (text[ende] == u's' || text[ende] == u'S') &&
                (ende + 1 == text.size() || !istWortzeichen(text[ende + 1])))
                ++ende;
            if (ende < text.size() && istWortzeichen(text[ende])) continue;
            treffer.append({s, ende, e.id});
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

}  // namespace kulisso

namespace kulisso {

QString notizBereichVonGewerk(const QString& gewerk) {
    static const QHash<QString, QString> bereiche = {
        {QStringLiteral("licht"), QStringLiteral("licht")},       {QStringLiteral("audio"), QStringLiteral("ton")},
        {QStringLiteral("video"), QStringLiteral("video")},       {QStringLiteral("technik"), QStringLiteral("buehne")},
        {QStringLiteral("requisiten"), QStringLiteral("buehne")}, {QStringLiteral("sonstige"), QStringLiteral("inspizient")},
    };
    return bereiche.value(gewerk, QStringLiteral("allgemein"));
}

}  // namespace kulisso
