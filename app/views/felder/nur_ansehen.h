#pragma once
// `NurAnsehenErlaubt`: the marker of what stays usable while a production is view-only.

#include <QWidget>

namespace kulisso {

// Shows its child unchanged and marks it: text fields inside may keep the keyboard
// focus while the production is view-only.
class NurAnsehenErlaubt : public QWidget {
    Q_OBJECT
public:
    explicit NurAnsehenErlaubt(QWidget* kind, QWidget* parent = nullptr);
    QWidget* kind() const { return kind_; }
    // Whether `w` or one of its ancestors is such a marker.
    static bool umfasst(const QWidget* w);

private:
    QWidget* kind_;
};

}  // namespace kulisso
