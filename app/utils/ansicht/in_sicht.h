#pragma once
// Scrolling a lazily built list until a wanted entry is built, then bringing it into
// view. Lists that build their rows only for the visible part cannot measure an entry
// that is not built; so the list is moved a viewport at a time in the entry's
// direction, one event-loop turn per move so the list can build the new rows, until
// the entry is there (at most 80 moves).

#include <QFuture>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QWidget;

namespace kulisso {

// 1 when every built entry lies before `entry` in `liste` (scroll down), -1 when every
// one lies after it (scroll up), 0 otherwise: also when `entry` is not in the list or
// nothing is built.
int richtungZu(const QStringList& liste, const QString& entry, const std::function<bool(const QString&)>& isBuilt);

inline constexpr int kInSichtHoechstensSchritte = 80;

// Scrolls `liste` (its vertical scroll bar) until `find` gives the wanted entry's
// widget, then brings it into view: with `ausrichtung` at that place of the viewport
// (0 top, 1 bottom), without it with the least movement. `direction` says where the
// entry lies (see `richtungZu`). Jumps without animation. The future finishes when
// the scrolling is done; it never fails.
QFuture<void> inSichtRollen(std::function<int()> direction, QAbstractScrollArea* liste,
                            std::function<QWidget*()> find, std::optional<double> ausrichtung = std::nullopt);

}  // namespace kulisso
