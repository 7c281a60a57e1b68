/*
 * An event filter on the field turns its focus changes into the beginning and end of an
 * `EingabeLauf`, putting off the end until the event has been handled.
 */
#include "views/felder/eingabe_wache.h"

#include "providers/geteilt/eingabe_lauf.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace kulisso {

namespace {

class EingabeWache : public QObject {
public:
    // The field owns its watcher, so nobody else has to delete it.
    explicit EingabeWache(QWidget* feld) : QObject(feld), feld_(feld) { feld->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == feld_) {
            if (e->type() == QEvent::FocusIn) {
                lauf_.beginnen();
            } else if (e->type() == QEvent::FocusOut) {
                const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
                // After the field has handled the leaving: a commit it makes then is the
                // typing's own.
                if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
                    QMetaObject::invokeMethod(this, [this] {
                        // Asked again when the queued call runs: if the focus has come back to the
                        // field by then, the typing goes on.
                        const QWidget* fenster = feld_ ? feld_->window() : nullptr;
                        if (!fenster || fenster->focusWidget() != feld_) lauf_.beenden();
                    }, Qt::QueuedConnection);
            }
        }
        // The filter only watches; the event still reaches the field.
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<QWidget> feld_;
    EingabeLauf lauf_;
};

}  // namespace

void eingabeVerfolgen(QWidget* feld) {
    // Null is ignored. Each call adds another watcher with a state of its own, so one call per
    // field is enough.
    if (feld) new EingabeWache(feld);
}

}  // namespace kulisso
