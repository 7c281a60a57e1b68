#pragma once
// `PrimaryButton`: the filled main action of a surtitle view (accent blue, white icon
// and label). Always active; shrinks a little while pressed.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QString>

#include <functional>

namespace kulisso {

class PrimaryButton : public Hoverable {
    Q_OBJECT
public:
    PrimaryButton(Icon icon, const QString& label, std::function<void()> tap, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QString zugangsName() const override { return label_; }
    void setLabel(const QString& label);
    // Runs the action, as a tap does.
    void click();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString label_;
    std::function<void()> aktion_;
};

}  // namespace kulisso
