#pragma once
// Something painted again and again unchanged (a mark, a beam) kept as a picture of
// device pixels and put in place, instead of filling, stroking and laying out its text
// anew at every repaint.
//
// `gehaltenMalen` paints `malen` into the picture kept under `schluessel` (made first
// when there is none), which must name everything `malen` paints, in the painter's
// coordinates, with the font where it writes; `umfang` must hold all of it. The
// painter's device scale, render hints and place within a pixel are added to the key. The picture is made at the element's place
// within its device pixel, so its edges land where direct painting puts them. It paints
// directly instead on a device other than the raster engine (a PDF stays vectors), under
// a rotation or shear, with opacity or another composition mode, or while a
// `DirektMalen` lives on this thread. The pictures are shared by all threads, about
// 48 MB at most; the least used go first.

#include <QByteArray>
#include <QString>

#include <memory>
#include <type_traits>

class QPainter;
class QRectF;

namespace kulisso {

// What paints one element, handed down by reference: a plan puts hundreds of elements in
// place per repaint, and a std::function made of a lambda that captures more than two
// references allocates each time. Lives no longer than the call it is handed to.
class MalSchritt {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, MalSchritt>>>
    MalSchritt(F&& f)  // NOLINT: made from any callable, as a std::function would be
        : was_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          ruf_([](void* was, QPainter& p) { (*static_cast<std::remove_reference_t<F>*>(was))(p); }) {}
    void operator()(QPainter& p) const { ruf_(was_, p); }

private:
    void* was_;
    void (*ruf_)(void*, QPainter&);
};

void gehaltenMalen(QPainter& p, const QByteArray& schluessel, const QRectF& umfang, MalSchritt malen);

// Builds a key from the raw bytes of plain values and texts.
class Schluessel {
public:
    Schluessel& operator<<(double d);
    Schluessel& operator<<(quint64 n);
    Schluessel& operator<<(const QString& s);
    Schluessel& operator<<(const QByteArray& b);
    QByteArray bytes;
};

// While one lives, this thread paints everything directly: the picture to compare kept
// pictures with.
class DirektMalen {
public:
    DirektMalen();
    ~DirektMalen();
    DirektMalen(const DirektMalen&) = delete;
    DirektMalen& operator=(const DirektMalen&) = delete;

private:
    bool vorher_;
};

// Whether this thread paints everything directly now (a `DirektMalen` lives): for
// views that keep pictures of their own.
bool direktMalenAn();

// How many pictures have been made so far (for tests and benchmarks).
int gehalteneBilderGemacht();

}  // namespace kulisso
