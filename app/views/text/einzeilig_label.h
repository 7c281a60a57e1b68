#pragma once
// Labels of one line that cut their text with an ellipsis to the space they get.

#include <QColor>
#include <QFont>
#include <QLabel>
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

// The same as a QLabel (a status line, a name under a card, the texts of a row): it asks
// for the whole text's width, takes less and shows as much as its width takes, cut
// again at every change of its width. `text()` is what it shows, `voll()` the whole.
class KurzLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setVoll(const QString& voll);
    QString voll() const { return voll_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void kuerzen();
    QString voll_;
};

}  // namespace kulisso
