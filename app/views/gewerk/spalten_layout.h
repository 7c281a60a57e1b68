#pragma once
// The columns of a department table, laid out from one description that the heading row
// and every data row share: each column has a fixed width or a share of what the fixed
// columns leave. The layout places its items by column alone and never by what the items
// would like to be, so a heading stands over its column whatever the cells below hold (a
// line edit's or a chooser's own minimum width once pushed the data columns away from
// the headings above them).

#include <QLayout>
#include <QList>

namespace kulisso {

struct ListenSpalte {
    int breite = 0;      // fixed width in pixels, or 0 for a share
    int anteil = 0;      // the share of the width the fixed columns leave
    int mindestens = 0;  // a share column is never narrower (the longest word of its heading)
    static constexpr ListenSpalte fest(int px) { return {px, 0, 0}; }
    static constexpr ListenSpalte teil(int n, int mindestensPx = 0) { return {0, n, mindestensPx}; }
};

class SpaltenLayout : public QLayout {
public:
    // The items are added in column order, one per column; a hidden item keeps its
    // column empty.
    explicit SpaltenLayout(QList<ListenSpalte> spalten, QWidget* parent = nullptr);
    ~SpaltenLayout() override;

    // Changes one column's fixed width (a column whose width follows the window's).
    void setBreite(int spalte, int px);
    const QList<ListenSpalte>& spalten() const { return spalten_; }
    // Where column `spalte` lies within `rahmen` (the layout's rectangle, margins included).
    QRect spaltenRechteck(int spalte, const QRect& rahmen) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    // A heading that breaks onto a second line in a narrow column makes the row taller.
    bool hasHeightForWidth() const override;
    int heightForWidth(int breite) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    QSize groesse(bool minimal) const;
    // The width of every column in a row `innen` wide (margins taken off).
    QList<int> breiten(int innen) const;
    QList<ListenSpalte> spalten_;
    QList<QLayoutItem*> items_;
};

}  // namespace kulisso
