#pragma once
// A label of one line that cuts its text with an ellipsis to the space it gets.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace kulisso {

class EinzeiligLabel : public QWidget {
    Q_OBJECT
public:
    EinzeiligLabel(const QString& text, const QFont& font, const QColor& farbe, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QColor farbe() const { return farbe_; }
    // The text as drawn at the present width.
    QString gezeigterText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    QColor farbe_;
};

}  // namespace kulisso
