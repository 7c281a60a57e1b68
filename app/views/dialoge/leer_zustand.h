#pragma once
// `EmptyState`: what an empty list or screen shows in place of its rows.

#include "views/stil/icons.h"

#include <QScrollArea>
#include <QString>

class QLabel;
class QWidget;

namespace kulisso {

class IconKachel;

// The placeholder of an empty list or screen: icon tile, title, optional text and
// optional action view, centred in the free space; scrolls when the space is small.
class EmptyState : public QScrollArea {
    Q_OBJECT
public:
    EmptyState(Icon icon, const QString& titel, const QString& text = {}, QWidget* aktion = nullptr,
               QWidget* parent = nullptr);
    // The title and text as German/English pairs that follow the view's language: an
    // empty state made once keeps the language it was made in otherwise.
    static EmptyState* zweisprachig(Icon icon, const QString& titelDe, const QString& titelEn, const QString& textDe,
                                    const QString& textEn, QWidget* aktion = nullptr, QWidget* parent = nullptr);
    QLabel* titelLabel() const { return titel_; }
    QLabel* textLabel() const { return text_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void farbenSetzen();
    IconKachel* kachel_;
    QLabel* titel_;
    QLabel* text_ = nullptr;
};

}  // namespace kulisso
