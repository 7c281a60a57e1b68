#pragma once
// A layout that places its items in a row and wraps to a new line when the row is
// full; the items of a line are centred vertically on it.

#include <QLayout>
#include <QList>

namespace kulisso {

class FliessLayout : public QLayout {
public:
    FliessLayout(QWidget* parent, int abstandWaagrecht, int abstandSenkrecht);
    ~FliessLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rahmen) override;

private:
    // Lays out (or, with `nurMessen`, only measures) inside `rahmen`; returns the height.
    int anordnen(const QRect& rahmen, bool nurMessen) const;

    QList<QLayoutItem*> items_;
    int waagrecht_;
    int senkrecht_;
};

}  // namespace kulisso
