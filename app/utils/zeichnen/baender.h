#pragma once
// Large antialiased fills made a band of whole pixel lines at a time, with the pixels of
// one fill (why: see the source). `rechteckInBaendern` and `rundInBaendern` fill only:
// the painter's pen must be none (an outline is drawn apart, in one piece).
// `inBaendern` calls `malen` once per band of `r` (which must hold all that `malen`
// paints, in the painter's coordinates), the painter clipped to the band; under a
// rotation or shear it calls `malen` once, unclipped.

#include <functional>

class QPainter;
class QRectF;

namespace kulisso {

void rechteckInBaendern(QPainter& p, const QRectF& r);
void rundInBaendern(QPainter& p, const QRectF& r, double radius);
void inBaendern(QPainter& p, const QRectF& r, const std::function<void()>& malen);

// While one lives, this thread paints all of the above in one piece: the picture to
// compare a banded paint with.
class OhneBaender {
public:
    OhneBaender();
    ~OhneBaender();
    OhneBaender(const OhneBaender&) = delete;
    OhneBaender& operator=(const OhneBaender&) = delete;

private:
    bool vorher_;
};

}  // namespace kulisso
