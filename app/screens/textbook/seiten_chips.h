#pragma once
// The page chips of the prompt book's page bar: one chip per page that holds a mark, in
// ascending order, the current page's chip emphasised. A script can hold marks on
// hundreds of pages, so the chips are painted by this one widget (only those in view)
// and scroll sideways with the wheel; a click on a chip goes to its page.

#include <QList>
#include <QWidget>

namespace kulisso {

class SeitenChips : public QWidget {
    Q_OBJECT
public:
    explicit SeitenChips(QWidget* parent = nullptr);

    // Pages (0-based, ascending, each once) and the current page; the current chip is
    // scrolled into view when the current page changes.
    void setSeiten(const QList<int>& seiten, int aktuell);
    const QList<int>& seiten() const { return seiten_; }
    int aktuell() const { return aktuell_; }
    // The chip of a page in the widget's coordinates (moved by the scrolling); empty
    // when the page has no chip.
    QRect chipRechteck(int seite) const;
    int versatz() const { return versatz_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 24}; }

signals:
    void gewaehlt(int seite);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void vermessen();
    void setVersatz(int v);
    void aktuellZeigen();
    int indexBei(const QPoint& p) const;

    QList<int> seiten_;
    QList<int> links_, breiten_;  // per chip, before scrolling
    int gesamt_ = 0;
    int aktuell_ = -1;
    int ueber_ = -1;       // index of the chip under the pointer
    int gedrueckt_ = -1;   // index of the chip pressed
    int versatz_ = 0;
};

}  // namespace kulisso
