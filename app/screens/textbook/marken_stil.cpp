#include "screens/textbook/marken_stil.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"

#include <QSet>

namespace kulisso {

namespace {

// Walks the scenes in order and returns the first match, so each call costs a full scan in the
// worst case. The pointer leads into the production's own cue list and must not outlive a change
// to it.
const Cue* tbCueVon(const AppState& s, const QString& cueId) {
    const Production* p = s.currentProduction();
    if (!p || cueId.isEmpty()) return nullptr;
    for (const Scene& sc : p->scenes)
        for (const Cue& c : sc.cues)
            if (c.id == cueId) return &c;
    return nullptr;
}

QString tbRollenName(const Role* r, const QObject* kontext) {
    const QString name = r ? r->name.trimmed() : QString();
    if (!name.isEmpty()) return name;
    return kontext ? AppLocalizations::of(kontext).waehle(QStringLiteral("Rolle"), QStringLiteral("Role")) : tr2(QStringLiteral("Rolle"), QStringLiteral("Role"));
}

// Keeps the low 32 bits and reads them as alpha, red, green, blue: 0xFF2196F3 is an opaque blue,
// while 0x002196F3 would be fully transparent.
QColor tbArgb(int64_t v) { return QColor::fromRgba(uint32_t(v)); }

}  // namespace

// Codes match exactly, including case; "sonstige" is a code with its own colour, not the fallback.
QColor tbGewerkFarbe(const QString& gewerk, QColor sonst) {
    if (gewerk == QLatin1String("licht")) return QColor(0xFF, 0xC1, 0x07);
    if (gewerk == QLatin1String("audio")) return QColor(0x4C, 0xAF, 0x50);
    if (gewerk == QLatin1String("video")) return QColor(0x21, 0x96, 0xF3);
    if (gewerk == QLatin1String("technik")) return QColor(0x7C, 0x4D, 0xFF);
    if (gewerk == QLatin1String("requisiten")) return QColor(0xFF, 0x70, 0x43);
    if (gewerk == QLatin1String("sonstige")) return QColor(0x90, 0xA4, 0xAE);
    return sonst;
}

std::optional<QString> tbLinkedNumsLabel(const QHash<QString, const Cue*>& cues, const QString& cueId,
                                         const QList<TextbookMarker>& hier, const QStringList& auchVon) {
    // A set, because two source cues may link to the same cue. Links are followed one step only.
    QSet<QString> S;
    for (const QString& von : QStringList{cueId} + auchVon)
        if (const Cue* c = cues.value(von, nullptr))
            for (const QString& id : c->linkedCueIds)
                if (!id.isEmpty() && cues.contains(id)) S.insert(id);
    // The source cues may link to each other; without this they would be listed as their own
    // partners.
    S.remove(cueId);
    for (const QString& von : auchVon) S.remove(von);
    // Only marks of type "cue" count: a warning for a linked cue leaves its number in the label.
    for (const TextbookMarker& m : hier)
        if (m.type == QLatin1String("cue")) S.remove(m.cueId);
    QStringList nummern;
    for (const QString& id : S)
        if (const Cue* c = cues.value(id, nullptr)) nummern << c->displayNum();
    if (nummern.isEmpty()) return std::nullopt;
    // The set has no fixed order, so sorting keeps the label stable. As texts, 9 and 10 give "10
    // 9".
    nummern.sort();
    return nummern.join(QLatin1Char(' '));
}

QString tbText(const QObject* kontext, const QString& de, const QString& en) {
    return kontext ? AppLocalizations::of(kontext).waehle(de, en) : tr2(de, en);
}

MarkenStil tbMarkerStyle(const AppState& s, const TextbookMarker& m, const QObject* kontext, const QHash<QString, const Cue*>* cues) {
    // A given table is the sole source: an id missing from it is not searched for in the
    // production.
    const auto cueVon = [&](const QString& id) -> const Cue* { return cues ? cues->value(id, nullptr) : tbCueVon(s, id); };
    MarkenStil st;
    const QColor grau(0x6B, 0x6B, 0x6B);
    if (m.type == QLatin1String("warning")) {
        const Cue* c = cueVon(m.cueId);
        // Without a cue the lighting colour applies; the amber fallback is for a cue whose
        // department is not in the table.
        st.farbe = tbGewerkFarbe(c ? c->gewerk : QStringLiteral("licht"), QColor(0xFF, 0xB3, 0x00));
        if (c) st.label = tbText(kontext, QStringLiteral("Achtung "), QStringLiteral("Heads-up ")) + c->schildText();
        else st.label = m.label.isEmpty() ? tbText(kontext, QStringLiteral("Achtung"), QStringLiteral("Heads-up")) : m.label;
    } else if (m.type == QLatin1String("abgang")) {
        st.farbe = grau;
        QStringList namen;
        if (m.alle) {
            st.label = tbText(kontext, QStringLiteral("Alle ab"), QStringLiteral("All exit"));
        } else {
            // Ids without a role are skipped: of three ids with the second unknown, two names
            // remain.
            for (const QString& id : m.rollen)
                if (const Role* r = AppStateTextbookOps::roleById(s, id)) namen << tbRollenName(r, kontext);
            // The dot follows the first listed id even if that role is not found, in which case it
            // is indigo. An exit of all sets no dot.
            if (!m.rollen.isEmpty()) {
                const Role* r = AppStateTextbookOps::roleById(s, m.rollen.first());
                st.punkt = r ? tbArgb(r->color) : QColor(0x5C, 0x6B, 0xC0);
            }
            const QString wer = namen.isEmpty() ? tbText(kontext, QStringLiteral("Rolle"), QStringLiteral("Role")) : namen.join(QStringLiteral(", "));
            st.label = wer + tbText(kontext, QStringLiteral(" ab"), QStringLiteral(" exit"));
        }
    } else if (m.type == QLatin1String("standby") || m.type == QLatin1String("auftritt")) {
        const Role* r = AppStateTextbookOps::roleById(s, m.roleId);
        st.farbe = grau;
        st.punkt = r ? tbArgb(r->color) : QColor(0x5C, 0x6B, 0xC0);
        st.label = tbRollenName(r, kontext);
        if (m.type == QLatin1String("standby")) st.label = QStringLiteral("Bereit: ") + st.label;
    } else if (m.type == QLatin1String("scene")) {
        st.farbe = QColor(0xEF, 0x9F, 0x27);
        // Also takes types not named above.
        st.label = m.label;
    } else {
        const Cue* c = cueVon(m.cueId);
        st.farbe = tbGewerkFarbe(c ? c->gewerk : QStringLiteral("licht"));
        st.label = c ? c->schildText() : m.label;
    }
    return st;
}

// The sets hold what to hide. A mark whose cue is not found can be hidden by its type only, and
// the empty check spares the cue scan.
bool markeVerborgen(const AppState& s, const TextbookMarker& m, const QSet<QString>& typen, const QSet<QString>& gewerke) {
    if (typen.contains(m.type)) return true;
    if (gewerke.isEmpty()) return false;
    const Cue* c = tbCueVon(s, m.cueId);
    return c && gewerke.contains(c->gewerk);
}

}  // namespace kulisso
