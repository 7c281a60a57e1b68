#include "utils/ansicht/in_sicht.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPromise>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace kulisso {

int richtungZu(const QStringList& liste, const QString& entry, const std::function<bool(const QString&)>& isBuilt) {
    const qsizetype t = liste.indexOf(entry);
    if (t < 0) return 0;
    qsizetype erster = -1;
    qsizetype letzter = -1;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        if (!isBuilt(liste.at(i))) continue;
        if (erster < 0) erster = i;
        letzter = i;
    }
    if (erster < 0) return 0;
    if (letzter < t) return 1;
    if (t < erster) return -1;
    return 0;
}

namespace {

struct Rollen {
    std::function<int()> richtung;
    QPointer<QAbstractScrollArea> liste;
    std::function<QWidget*()> finden;
    std::optional<double> ausrichtung;
    QPromise<void> versprechen;
    QMetaObject::Connection wache;  // finishes the promise when the list goes away
    int schritte = 0;

    void fertig() {
        QObject::disconnect(wache);
        if (!versprechen.future().isFinished()) versprechen.finish();
    }
};

// The entry's top and height in viewport coordinates, when it is built and lies in
// the list.
std::optional<std::pair<int, int>> lage(QAbstractScrollArea* liste, QWidget* eintrag) {
    if (!eintrag || !liste->viewport()->isAncestorOf(eintrag)) return std::nullopt;
    return std::make_pair(eintrag->mapTo(liste->viewport(), QPoint(0, 0)).y(), eintrag->height());
}

void springen(QScrollBar* leiste, int wert) { leiste->setValue(std::clamp(wert, leiste->minimum(), leiste->maximum())); }

// Brings a built entry into view; true when it was built.
bool zeigen(Rollen& r) {
    QWidget* eintrag = r.finden ? r.finden() : nullptr;
    auto l = lage(r.liste, eintrag);
    if (!l) return false;
    QScrollBar* leiste = r.liste->verticalScrollBar();
    const int sicht = r.liste->viewport()->height();
    if (r.ausrichtung) {
        const double a = std::clamp(*r.ausrichtung, 0.0, 1.0);
        springen(leiste, leiste->value() + l->first - int(a * (sicht - l->second)));
        return true;
    }
    // Least movement: first visible at the end of the viewport, then at its start.
    if (l->first + l->second > sicht) springen(leiste, leiste->value() + l->first + l->second - sicht);
    l = lage(r.liste, r.finden ? r.finden() : nullptr);
    if (l && l->first < 0) springen(leiste, leiste->value() + l->first);
    return true;
}

void durchgang(std::shared_ptr<Rollen> r) {
    // Rows built in the last turn must have their places before they are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!r->liste || zeigen(*r)) {
        r->fertig();
        return;
    }
    const int richtung = r->richtung ? r->richtung() : 0;
    if (richtung == 0 || r->schritte >= kInSichtHoechstensSchritte) {
        r->fertig();
        return;
    }
    QScrollBar* leiste = r->liste->verticalScrollBar();
    const int neu = std::clamp(leiste->value() + richtung * r->liste->viewport()->height(), leiste->minimum(),
                               leiste->maximum());
    if (neu == leiste->value()) {
        r->fertig();
        return;
    }
    leiste->setValue(neu);
    ++r->schritte;
    // One turn of the event loop, so the list can build the rows now in view. The
    // timer dies with the list; the guard then finishes the promise.
    if (!r->wache) {
        r->wache = QObject::connect(r->liste, &QObject::destroyed, [w = std::weak_ptr<Rollen>(r)] {
            if (auto rr = w.lock()) rr->fertig();
        });
    }
    QTimer::singleShot(0, r->liste, [r] { durchgang(r); });
}

}  // namespace

QFuture<void> inSichtRollen(std::function<int()> direction, QAbstractScrollArea* liste,
                            std::function<QWidget*()> find, std::optional<double> ausrichtung) {
    auto r = std::make_shared<Rollen>();
    r->richtung = std::move(direction);
    r->liste = liste;
    r->finden = std::move(find);
    r->ausrichtung = ausrichtung;
    r->versprechen.start();
    QFuture<void> zukunft = r->versprechen.future();
    durchgang(r);
    return zukunft;
}

}  // namespace kulisso
