#pragma once
// A category tile of the settings column: icon and label; the selected tile is tinted
// with the accent and its label is semibold, a tile under the pointer gets a faint tint.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QString>

#include <functional>

namespace kulisso {

class KategorieKachel : public Hoverable {
    Q_OBJECT
public:
    KategorieKachel(QString key, Icon icon, QString labelDe, QString labelEn, std::function<void()> tap,
                    QWidget* parent = nullptr);

    QString key() const { return key_; }
    QString labelDe() const { return labelDe_; }
    QString labelEn() const { return labelEn_; }
    QString label() const { return label_; }
    void setLabel(const QString& label);
    bool gewaehlt() const { return gewaehlt_; }
    void setGewaehlt(bool gewaehlt);

    QSize sizeHint() const override { return {190, 38}; }

protected:
    void malen(QPainter& p) override;

private:
    QString key_;
    Icon icon_;
    QString labelDe_, labelEn_, label_;
    bool gewaehlt_ = false;
};

}  // namespace kulisso
