#pragma once
// `SectionLabel`: the heading of a section of a page or a card.

#include "views/stil/icons.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <optional>

namespace kulisso {

// A section heading: leading mark (icon, or a small square), the text in upper case
// on one line with an ellipsis, and an optional trailing view.
class SectionLabel : public QWidget {
    Q_OBJECT
public:
    SectionLabel(const QString& text, std::optional<Icon> icon = std::nullopt,
                 std::optional<QColor> farbe = std::nullopt, QWidget* nachlauf = nullptr,
                 QMargins innen = QMargins(0, 0, 0, 0), QWidget* parent = nullptr);
    QString text() const { return text_; }
    // The text as drawn now (upper case, cut with an ellipsis to the space).
    QString gezeigterText() const;
    QWidget* nachlauf() const { return nachlauf_; }
    QColor labelFarbe() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect textRahmen() const;
    QString text_;
    std::optional<Icon> icon_;
    std::optional<QColor> farbe_;
    QWidget* nachlauf_;
    QMargins innen_;
};

}  // namespace kulisso
