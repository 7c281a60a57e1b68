// Merge conflicts as the state tells them: the notes the shared file's cycles and the
// live session bring, and a field committed over a value that arrived under its typing.

#include "providers/app_state.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QSysInfo>

namespace kulisso {

void AppState::_konflikteMelden(const QStringList& texte) {
    if (texte.isEmpty()) return;
    m_konfliktHinweise = texte;
    ++m_konfliktHinweisNummer;
}

bool AppState::_eingabeAbgleichen(const QString& liste, const QString& eltern, const QString& id, const QString& feld,
                                  const QString& beginn, const QString& jetzt, const QString& eingabe) {
    // The field's typing is this computer's copy (mine), the state's value the other's
    // (theirs), what the field showed when the typing began their common base.
    const Json dort = jText(jetzt), hier = jText(eingabe), basis = jText(beginn);
    switch (mergeZeile(&dort, &hier, &basis)) {
    case MergeZeile::nurDort:
        return false;
    case MergeZeile::beideVerschieden:
        break;
    default:
        return true;
    }
    Production* p = currentProduction();
    if (!p) return true;
    const MergeKonflikt k{liste.toStdString(), eltern.toStdString(), id.toStdString(), feld.toStdString(), hier, dort,
                          MergeKonflikt::Art::beide, basis};
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty()) host = QStringLiteral("Unbekannt");
    const RehearsalNote n = konfliktNotiz(k, p->toJson(), {host, {}, true});
    for (const RehearsalNote& da : p->rehearsalNotes)
        if (da.id == n.id) return true;
    p->rehearsalNotes.append(n);
    aendern(Aenderung::Notizen);
    _konflikteMelden({n.text});
    return true;
}

}  // namespace kulisso
