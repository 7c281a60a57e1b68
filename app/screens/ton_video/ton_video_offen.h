#pragma once
// What the sound and video pages share: the page of view buttons over the chosen view,
// replacing a view safely, and the framed row box of their lists.

#include "screens/gewerk/gewerk_anmeldung.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace kulisso {

// Takes a view out of its page and deletes it once control is back in the event loop:
// the widget whose tap replaced the view may be inside it.
void ansichtWegraeumen(QWidget* ansicht);

// The framed box behind a list row (radius 8); with `warnung`, tinted in that colour.
void listenZeileMalen(QWidget* zeile, const QColor& warnung = {});

// A department page: its view buttons over the view of the chosen one. The chosen view
// is the frame's view value when given (it survives leaving the department), else one
// of the page's own. Leaving a view discards it, with whatever it held.
class ReiterSeite : public QWidget {
    Q_OBJECT
public:
    // Makes the view of a key; `seite` is the page (its `tab` is set already).
    using Bauer = std::function<QWidget*(const QString& ansicht, ReiterSeite& seite)>;
    // `ansichtFuer` maps a tab value to the key of the view it shows.
    ReiterSeite(const QString& gewerk, AnsichtWert* tab, const QString& start, QList<AnsichtKnopf> knoepfe,
                std::function<QString(const QString&)> ansichtFuer, Bauer bauer, QWidget* parent);
    AnsichtWert& tab() const { return *tab_; }
    // The view of the chosen tab.
    QWidget* aktuelleAnsicht() const { return ansicht_; }

protected:
    // A language switch builds the buttons and the chosen view again with the new texts.
    void changeEvent(QEvent* e) override;

private:
    void zeigen();

    AnsichtWert* tab_;
    std::function<QString(const QString&)> ansichtFuer_;
    Bauer bauer_;
    QString gewerk_;
    QList<AnsichtKnopf> knoepfe_;
    QString gezeigt_;
    QVBoxLayout* layout_;
    QPointer<QWidget> knopfLeiste_;
    QPointer<QWidget> ansicht_;
    bool englisch_ = false;
};

}  // namespace kulisso
