#pragma once
// Lists that follow the state reconcile their rows by id: on every rebuild the row
// widget of an id that is still there is kept (with its keyboard focus, the text being
// typed in it, its scroll and hover state) and only refreshed; rows of new ids are
// made, rows of ids that are gone are dropped, and the rows are put in the new order.
// Rows hold ids, never copies of model objects: the refresh looks the object up by
// its id in the state at the time of the call.

#include <QBoxLayout>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace kulisso {

class IdAbgleich {
public:
    using Erzeugen = std::function<QWidget*(const QString& id)>;
    using Auffrischen = std::function<void(QWidget* zeile, const QString& id)>;

    struct Ergebnis {
        int neu = 0;
        int behalten = 0;
        int entfernt = 0;
    };

    // The rows occupy the places from `start` on in `layout` (headers may stand before,
    // stretch or footers after). `erzeugen` makes the row of a new id (parent and
    // layout are set here); `auffrischen` brings any row up to date, new or kept.
    IdAbgleich(QBoxLayout* layout, Erzeugen erzeugen, Auffrischen auffrischen, int start = 0);

    // Reconciles the rows with `ids` (display order; a repeated id counts once).
    Ergebnis abgleichen(const QStringList& ids);

    QWidget* zeile(const QString& id) const;
    QStringList ids() const { return reihenfolge_; }
    int anzahl() const { return int(reihenfolge_.size()); }

private:
    QPointer<QBoxLayout> layout_;
    Erzeugen erzeugen_;
    Auffrischen auffrischen_;
    int start_;
    QHash<QString, QPointer<QWidget>> zeilen_;
    QStringList reihenfolge_;
};

// The typed form: rows of type `W`.
template <class W>
class IdListe {
public:
    IdListe(QBoxLayout* layout, std::function<W*(const QString&)> erzeugen,
            std::function<void(W*, const QString&)> auffrischen, int start = 0)
        : kern_(
              layout, [e = std::move(erzeugen)](const QString& id) -> QWidget* { return e(id); },
              [a = std::move(auffrischen)](QWidget* w, const QString& id) { a(static_cast<W*>(w), id); }, start) {}

    IdAbgleich::Ergebnis abgleichen(const QStringList& ids) { return kern_.abgleichen(ids); }
    W* zeile(const QString& id) const { return static_cast<W*>(kern_.zeile(id)); }
    QStringList ids() const { return kern_.ids(); }
    int anzahl() const { return kern_.anzahl(); }

private:
    IdAbgleich kern_;
};

}  // namespace kulisso
