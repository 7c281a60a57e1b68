/*
 * Gathers the fields of all windows first and only then ends their edits, since a commit may
 * delete other widgets on the list.
 */
#include "views/felder/eingabe_beenden.h"

#include "views/programm/seiten_fokus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace kulisso {

void laufendeEingabenBeenden() {
    QList<QPointer<QWidget>> felder;
    for (QWidget* fenster : QApplication::topLevelWidgets()) {
        // A window remembers its focus widget even while it is in the background.
        QWidget* f = fenster->focusWidget();
        if (f && SeitenFokus::istTexteingabe(f) && !felder.contains(f)) felder << f;
    }
    bool beendet = false;
    for (const QPointer<QWidget>& f : felder) {
        if (!f) continue;  // a commit before took it away
        beendet = true;
        if (f->hasFocus()) {
            f->clearFocus();
        } else {
            // This field does not hold the application's focus, so `clearFocus()` would bring it
            // no focus-out; the event is sent directly.
            QFocusEvent weg(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(f, &weg);
        }
    }
    if (beendet) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

}  // namespace kulisso
