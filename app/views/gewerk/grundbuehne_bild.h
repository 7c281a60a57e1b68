#pragma once
// GrundbuehneBild: one ground plan painted read-only as a picture filling its box (the
// whiteboard's ground-plan card, the plan picker, plans under department drawings).
// Pictures inside the plan are decoded off the UI thread and kept by element id while
// the view lives.

#include "models/grundbuehne.h"
#include "utils/grundbuehne/gb_painter.h"

#include <QObject>
#include <QSet>
#include <QWidget>

#include <functional>

namespace kulisso {

// The decoded pictures of a plan's image elements, by element id: each element with a
// data URL that is neither decoded nor being decoded is decoded off the UI thread;
// `fertig` runs on `kontext`'s thread after each picture while `kontext` lives. A data
// URL that cannot be read is tried again at the next call.
class GrundbuehneBilder {
public:
    void laden(const Grundbuehne& gb, QObject* kontext, std::function<void()> fertig);
    const GbBilder& bilder() const { return bilder_; }

private:
    GbBilder bilder_;
    QSet<QString> laden_;
};

class GrundbuehneBild : public QWidget {
    Q_OBJECT
public:
    explicit GrundbuehneBild(const Grundbuehne& gb, QWidget* parent = nullptr);
    // A new state of the plan (the view keeps a copy for painting).
    void setPlan(const Grundbuehne& gb);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Grundbuehne gb_;
    GrundbuehneBilder bilder_;
};

}  // namespace kulisso
