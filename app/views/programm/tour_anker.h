#pragma once
// Tour anchors: named marks on elements of any screen that a step of a guided tour
// can point at. The registry maps each name to one anchor object, made on the first
// request and kept for the whole run, so a tour and a screen that ask for the same
// name (in either order) meet at the same object. An anchor sits on at most one
// element at a time.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace kulisso {

class TourAnker : public QObject {
    Q_OBJECT
public:
    QString name() const { return objectName(); }
    // The element carrying the anchor now; null when none does (or it went away).
    QWidget* element() const { return element_; }
    // Puts the anchor on `element`, taking it off the element that carried it before.
    void anheften(QWidget* element);
    // Takes the anchor off `element` when it carries it.
    void loesen(QWidget* element);
    // The element's place on screen; empty when there is no element or it is not
    // shown at the moment (the tour step then shows without a target).
    QRect globalerRahmen() const;

signals:
    void elementGeaendert(QWidget* element);

private:
    friend TourAnker* tourAnchor(const QString& name);
    explicit TourAnker(const QString& name);
    QPointer<QWidget> element_;
};

// The anchor registered under `name`; made and registered on the first call. Never
// null; the same object for the whole run.
TourAnker* tourAnchor(const QString& name);

}  // namespace kulisso
