#include "views/listen/id_liste.h"

#include <QSet>

namespace kulisso {

IdAbgleich::IdAbgleich(QBoxLayout* layout, Erzeugen erzeugen, Auffrischen auffrischen, int start)
    : layout_(layout), erzeugen_(std::move(erzeugen)), auffrischen_(std::move(auffrischen)), start_(qMax(0, start)) {}

IdAbgleich::Ergebnis IdAbgleich::abgleichen(const QStringList& ids) {
    Ergebnis ergebnis;
    if (!layout_) return ergebnis;
    QStringList neu;
    QSet<QString> gesehen;
    for (const QString& id : ids) {
        if (!gesehen.contains(id)) {
            gesehen.insert(id);
            neu.append(id);
        }
    }

    // Drop the rows of ids that are gone (and forget rows someone else deleted).
    for (auto it = zeilen_.begin(); it != zeilen_.end();) {
        QWidget* w = it.value();
        if (w && gesehen.contains(it.key())) {
            ++it;
            continue;
        }
        if (w) {
            layout_->removeWidget(w);
            w->hide();
            // Later, not now: the rebuild may run inside a signal of this very row
            // (its delete button).
            w->deleteLater();
            ++ergebnis.entfernt;
        }
        it = zeilen_.erase(it);
    }

    // Keep or make the row of every id, in order, and put each in its place.
    QStringList reihenfolge;
    const int start = qMin(start_, layout_->count());
    for (const QString& id : neu) {
        QWidget* w = zeilen_.value(id);
        if (w) {
            ++ergebnis.behalten;
        } else {
            w = erzeugen_ ? erzeugen_(id) : nullptr;
            if (!w) continue;
            zeilen_.insert(id, w);
            ++ergebnis.neu;
        }
        const int platz = start + int(reihenfolge.size());
        QLayoutItem* dort = layout_->itemAt(platz);
        if (!dort || dort->widget() != w) {
            layout_->removeWidget(w);
            layout_->insertWidget(platz, w);
        }
        if (w->isHidden()) w->show();
        reihenfolge.append(id);
        if (auffrischen_) auffrischen_(w, id);
    }
    reihenfolge_ = reihenfolge;
    return ergebnis;
}

QWidget* IdAbgleich::zeile(const QString& id) const { return zeilen_.value(id); }

}  // namespace kulisso
