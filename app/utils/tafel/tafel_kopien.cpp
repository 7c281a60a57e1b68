/*
 * Prepares whiteboard elements for pasting and duplicating: copies with remapped ids, the offset
 * that places them, the text for the clipboard and the height of a card for pasted text. Copying
 * leaves the coordinates as they were, and the offset is measured from them, so it is computed
 * from the copies and added to them afterwards. The functions share no state.
 */
#include "utils/tafel/tafel_kopien.h"
#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace kulisso {

QList<TafelElement> tafelKopien(const QList<TafelElement>& elemente, const QString& gewerk) {
    // The new ids are all drawn before the first element is copied, because a connector may stand
    // in the list ahead of the cards it joins.
    QHash<QString, QString> kopieVon;
    for (const TafelElement& e : elemente)
        if (!kopieVon.contains(e.id)) kopieVon.insert(e.id, neueId());
    QHash<QString, QString> neueGruppe;
    QList<TafelElement> r;
    for (const TafelElement& e : elemente) {
        TafelElement k = e;
        k.id = kopieVon.value(e.id);
        k.gewerk = gewerk;
        if (e.art == u"verbinder") {
            if (!kopieVon.contains(e.von) || !kopieVon.contains(e.nach)) continue;
            k.von = kopieVon.value(e.von);
            k.nach = kopieVon.value(e.nach);
        }
        if (!e.gruppe.isEmpty()) {
            // The first member met creates the group's new id and later members reuse it, so two
            // cards of one group stay together.
            if (!neueGruppe.contains(e.gruppe)) neueGruppe.insert(e.gruppe, neueId());
            k.gruppe = neueGruppe.value(e.gruppe);
        }
        r << k;
    }
    return r;
}

QPointF tafelEinfuegeVersatz(const QList<TafelElement>& kopien, std::optional<QPointF> ort, const QRectF& sichtbar,
                             QPointF mitte) {
    if (kopien.isEmpty()) return {};
    double l = kopien.first().x, t = kopien.first().y;
    double r = l + kopien.first().b, b = t + kopien.first().h;
    for (const TafelElement& e : kopien) {
        l = std::min(l, e.x), t = std::min(t, e.y);
        r = std::max(r, e.x + e.b), b = std::max(b, e.y + e.h);
    }
    const QPointF obenLinks(l, t);
    QPointF ziel;
    // The overlap test below is strict: copies that merely touch the edge of the visible rectangle
    // are centred. A box of 100 by 60 centred on (400, 300) gets its corner at (350, 270).
    if (ort) ziel = *ort;
    else if (l < sichtbar.right() && r > sichtbar.left() && t < sichtbar.bottom() && b > sichtbar.top())
        ziel = obenLinks + QPointF(24, 24);
    else ziel = mitte - QPointF((r - l) / 2, (b - t) / 2);
    return ziel - obenLinks;
}

QString tafelKopieText(const QList<TafelElement>& elemente, bool englisch) {
    QStringList texte;
    for (const TafelElement& e : elemente)
        if ((e.art == u"notiz" || e.art == u"text") && !e.text.trimmed().isEmpty()) texte << e.text.trimmed();
    if (!texte.isEmpty()) return texte.join(QStringLiteral("\n\n"));
    const qsizetype n = elemente.size();
    return englisch ? AppLocalizations::anzahlIn(n, QStringLiteral("One item from the Kulisso whiteboard"),
                                                 QStringLiteral("%1 items from the Kulisso whiteboard"))
                    : AppLocalizations::anzahlIn(n, QStringLiteral("Ein Element vom Kulisso-Whiteboard"),
                                                 QStringLiteral("%1 Elemente vom Kulisso-Whiteboard"));
}

double tafelTextHoehe(const QString& text) {
    double zeilen = 0;
    // An empty line still takes one row. A line of 61 characters takes ceil(61 / 30) = 3 rows,
    // which gives 12 + 23.4 * 3 = 82.2.
    for (const QString& z : text.split(u'\n')) zeilen += std::max(1.0, std::ceil(double(z.size()) / 30));
    return std::min(600.0, 12 + 23.4 * zeilen);
}

}  // namespace kulisso
