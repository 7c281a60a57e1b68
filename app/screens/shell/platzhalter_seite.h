#pragma once
// The page of a tab whose screen is not there yet: the tab's icon and title, in the
// view's language.

#include <QWidget>

class QLabel;

namespace kulisso {

class IconKachel;

class PlatzhalterSeite : public QWidget {
    Q_OBJECT
public:
    explicit PlatzhalterSeite(int tabIndex, QWidget* parent = nullptr);
    QString titel() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void texteSetzen();
    int tab_;
    IconKachel* kachel_;
    QLabel* titel_;
};

}  // namespace kulisso
