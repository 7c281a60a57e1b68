#pragma once
// A row of parts side by side, left to right, where the room is shared out by what each
// part needs, not by shrinking every part alike. One part stretches and takes what the
// others leave (a title, cut with its ellipsis); every other part keeps the width its
// content needs. When the row is narrower than that, parts give way whole, in the order
// their rank says (the highest first): a part that gives way gets no room (it is put
// outside the row, where it neither shows nor takes a click) and takes no spacing.
// Parts of rank 0 never give way (a cue's number: whole, never cut).
//
// A box layout of the toolkit shares a shortage out over the parts instead, the widest
// first: the number of a cue row was cut ("Q1…").
//
// Parts that the row paints itself while hidden (hidden and keeping their place) are
// laid out too; the row is repainted whenever a place changes, for the parts it paints.

#include <QLayout>
#include <QList>

namespace kulisso {

class VorrangZeile : public QLayout {
public:
    explicit VorrangZeile(QWidget* parent);
    ~VorrangZeile() override;

    // `rang` 0: never gives way; higher ranks give way first. The stretching part gives
    // way only to nothing (it keeps its minimum) unless it has a rank.
    void addWidget(QWidget* w, int rang = 0, bool dehnt = false);
    // Whether `w` has room in the row as it is laid out now.
    bool hatPlatz(const QWidget* w) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(teile_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rahmen) override;

private:
    struct Teil {
        QLayoutItem* item = nullptr;
        int rang = 0;
        bool dehnt = false;
        bool platz = true;
    };
    // The width a part needs: its minimum for the stretching part, else its size hint.
    static int breite(const Teil& t);

    QList<Teil> teile_;
};

}  // namespace kulisso
