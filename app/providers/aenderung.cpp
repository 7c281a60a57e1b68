/*
 * Renders a notice as text, walking the kinds in bit order: a kind touched as a whole shows its
 * bare name, otherwise its ids follow in brackets.
 */
#include "providers/aenderung.h"

#include <QStringList>

#include <algorithm>

namespace kulisso {

QString Aenderung::beschreibung() const {
    if (m_alles) return QStringLiteral("alles");
    // Entry i names the bit 1u << i, so the order must match Art.
    static const char* const namen[kArten] = {"Auswahl", "Zustand",        "Szenen",      "CueListe",
                                              "Cues",    "Verknuepfungen", "Marken",      "Titel",
                                              "Notizen", "Einstellungen",  "Produktion", "Reiter"};
    QStringList teile;
    for (int i = 0; i < kArten; ++i) {
        if (!(m_arten & (1u << i))) continue;
        QString t = QString::fromLatin1(namen[i]);
        if (!(m_ganz & (1u << i))) {
            QStringList ids(m_ids[i].begin(), m_ids[i].end());
            // QSet has no fixed order; sorting makes the text repeatable.
            std::sort(ids.begin(), ids.end());
            t += u'[' + ids.join(u',') + u']';
        }
        teile << t;
    }
    return teile.join(u' ');
}

}  // namespace kulisso
