#pragma once
// What the Audio Mark's marker list asks of the screen: the media chain and the markers
// of the current production, the clock, the selected marker and the choice of one. The
// screen implements it; the list knows only this, so the screen's header stays above it.

#include "models/production.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

class ZeitplanerSteuerung {
public:
    // The current production's lists (empty without one).
    virtual const QList<TimelineEntry>& entries() const = 0;
    virtual const QList<TimeMarker>& markers() const = 0;
    virtual int64_t _currentGlobalMs(const QList<TimelineEntry>& entries) const = 0;
    virtual const std::optional<QString>& selectedMarkerId() const = 0;
    // A marker chosen in the list: the screen seeks to it and selects it.
    virtual void markerWaehlen(const QString& markerId) = 0;

protected:
    ~ZeitplanerSteuerung() = default;
};

}  // namespace kulisso
