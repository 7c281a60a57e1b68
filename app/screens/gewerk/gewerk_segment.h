#pragma once
// The selectable button of the department screen's mode switch and of the pages' view
// switches: a label in the department colour when selected, grey otherwise, with an
// optional count badge. Painted; shrinks to 97 % while pressed.

#include "views/knoepfe/hoverable.h"

#include <QColor>
#include <QString>

namespace kulisso {

class GewerkSegment : public Hoverable {
    Q_OBJECT
public:
    // `umrandet`: view buttons have a border and a rounded box of their own; mode
    // segments sit in the switch's box.
    GewerkSegment(bool umrandet, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    QString zugangsName() const override { return label_; }
    void setFarbe(const QColor& farbe);
    void setGewaehlt(bool gewaehlt);
    bool gewaehlt() const { return gewaehlt_; }
    // The badge behind the label; none at 0.
    void setZahl(int zahl);
    int zahl() const { return zahl_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    bool umrandet_;
    QString label_;
    QColor farbe_;
    bool gewaehlt_ = false;
    int zahl_ = 0;
    qreal auswahlAnteil_ = 0;
    class QVariantAnimation* uebergang_ = nullptr;
};

// The department name behind the title: 11 px bold in the colour on the colour at 12 %.
class GewerkPille : public QWidget {
    Q_OBJECT
public:
    explicit GewerkPille(QWidget* parent = nullptr);
    void zeigen(const QString& text, const QColor& farbe);
    QString text() const { return text_; }
    QColor farbe() const { return farbe_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    QColor farbe_;
};

// A rounded outline around the mode switch's segments.
class GewerkRahmenLinie : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace kulisso
