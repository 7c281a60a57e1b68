#pragma once
// One fixture as its light-plan mark: on the stage plan, in the tray, in the list of
// fixtures on a plan and in the symbol picker. Reads the fixture and changes nothing;
// repaints only when what it shows changes.

#include "models/licht_technik.h"
#include "utils/licht/buehnenplan_maler.h"

#include <QWidget>

namespace kulisso {

class _LichtMarke : public QWidget {
    Q_OBJECT
public:
    _LichtMarke(const Fixture& fixture, const LichtMarkeAngaben& angaben, QWidget* parent = nullptr);

    void setzen(const Fixture& fixture, const LichtMarkeAngaben& angaben);
    const LichtMarkeAngaben& angaben() const { return angaben_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Fixture fixture_;
    LichtMarkeAngaben angaben_;
};

}  // namespace kulisso
