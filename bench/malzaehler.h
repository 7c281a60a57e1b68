#pragma once
// Counts the paints a widget receives (installed as its event filter, or the
// application's), for benchmarks whose steps end at a painted frame.

#include <QEvent>
#include <QObject>

namespace kulisso::bench {

class Maler : public QObject {
public:
    int gemalt = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++gemalt;
        return false;
    }
};

}  // namespace kulisso::bench
