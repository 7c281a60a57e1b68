#pragma once
// What the productions dialog's operations share: long work off the GUI thread with a
// progress dialog, the list of media missing from a package, and messages that go to
// the notice area that was current when an operation started.

#include "views/dialoge/hinweise.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace kulisso {

using Fortschritt = std::function<void(int, int)>;

class AppLocalizations;

// An import whose production could not be written to the store: told instead of its
// success.
QString nichtGespeichertText(const AppLocalizations& l);

// The notice area of `kontext`, taken now; later messages go there even when the view
// that started the operation has closed meanwhile.
class Meldung {
public:
    explicit Meldung(QWidget* kontext);
    void zeigen(const QString& text, int dauerMs = HinweisHost::kStandardDauerMs,
                std::optional<QColor> farbe = std::nullopt) const;
    bool da() const { return !host_.isNull(); }

private:
    QPointer<HinweisHost> host_;
};

// Runs `arbeit` on a worker thread. It may touch only the disk (no state, no widget)
// and returns what is to happen afterwards, which then runs on the GUI thread.
void imHintergrund(QObject* kontext, std::function<std::function<void()>()> arbeit);

// The progress dialog while `arbeit` runs on a worker thread: 320 wide, `text`, a bar
// and "done / total". `arbeit` gets the progress callback (callable from the worker;
// the values reach the dialog by queued calls) and returns what is to happen after
// it, which runs on the GUI thread once this dialog (and only this one) has closed.
// Returns the dialog (for tests); it deletes itself when closed.
QDialog* _mitFortschritt(QWidget* kontext, const QString& text,
                         std::function<std::function<void()>(const Fortschritt&)> arbeit);

// The dialog listing the media that could not be put into a package. `fertig` runs
// when it is closed. Returns the dialog (for tests).
QDialog* _zeigeFehlliste(QWidget* kontext, const QStringList& pfade, std::function<void()> fertig = {});

}  // namespace kulisso
