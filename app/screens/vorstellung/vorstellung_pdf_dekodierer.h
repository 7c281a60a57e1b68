#pragma once
// The page pictures of the performance's prompt-book view: decoded and framed off the
// user-interface thread, kept by page and device size.

#include "services/seitenbilder/seiten_dekodierer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace kulisso {

// Decoded page pictures by page and device size (see SeitenDekodierer). A picture is
// decoded at the display width rounded up to a multiple of 64, scaled on the worker to
// the exact device size of the page box and framed there with the box's shadows and
// rounded corners (a margin of `kRand` logical pixels, times the zoom), so that a paint
// only copies pixels: no scaling and no shadow on the user-interface thread. Each
// picture carries the device pixel ratio and, as its text "rand", its margin in pixels.
// Its workers give way to GO; at most 8 pictures and 96 MB are kept.
class VsDekodierer : public SeitenDekodierer {
    Q_OBJECT
public:
    static constexpr int kRand = 28;

    explicit VsDekodierer(QObject* parent = nullptr);
    using SeitenDekodierer::bild;
    // The picture of `seite` whose page is `geraet` device pixels (at zoom `zoom`)
    // when ready; else null, and a decode of `png` starts at normal priority.
    const QImage* bild(int seite, const QByteArray& png, QSize geraet, double zoom = 1.0);
    // Starts a decode (ahead of time on the idle pool with `voraus`; nothing when
    // decoded or under way).
    void vorladen(int seite, const QByteArray& png, QSize geraet, double zoom = 1.0, bool voraus = true);
    // The device pixel ratio the pictures are made for (they carry it).
    void setzePixelRatio(double r) { dpr_ = r; }

private:
    double dpr_ = 1.0;
};

}  // namespace kulisso
