#pragma once
// The bodies of the module view, one per module type. A body is made once for its
// module and brought up to date with `zeigen` after every notice; it lays itself out
// anew only when the module's structure changed under it (rows or items added,
// removed or moved), so a field being typed in keeps its text and its focus.

#include <QColor>
#include <QWidget>

namespace kulisso {

class AppState;
struct CustomModule;

class ModulKoerper : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void zeigen(const CustomModule& m) = 0;
    // How often the body was laid out anew (tests check that typing does not).
    int neuAufbauten() const { return neuAufbauten_; }

protected:
    int neuAufbauten_ = 0;
};

// The body of the module's type; null for a type outside the eight.
ModulKoerper* koerperFuer(AppState& s, const CustomModule& m, const QColor& akzent, bool showRowDone);

}  // namespace kulisso
