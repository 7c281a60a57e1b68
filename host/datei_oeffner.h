#pragma once
// Show files opened from the desktop, on their way to the application over the channel
// "kulisso/dateien".
//
// Until the application has asked once with "abholen", every path waits here (a start by
// opening a file delivers its path before the application's shell stands); from then on
// each batch goes out at once as one "oeffnen" with the list of paths. The change happens
// once per run. All on the main thread.

#include "utils/host/kanal.h"

#include <QObject>
#include <QStringList>

namespace kulisso {

class DateiOeffner : public QObject {
    Q_OBJECT
public:
    // The one instance of the run, made on first use and kept until the process ends.
    static DateiOeffner& shared();

    explicit DateiOeffner(QObject* parent = nullptr);

    // Binds the channel "kulisso/dateien" on the host's end; called once at start-up.
    // The handler holds this object without owning it and answers every call with an
    // empty reply once it is gone.
    void einrichten(Bote& bote);

    // Hands paths to the application, or queues them while it has not asked yet.
    void oeffne(const QStringList& pfade);

    const QStringList& wartend() const { return wartend_; }
    bool appBereit() const { return appBereit_; }

private:
    void behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis);

    Kanal kanal_;
    QStringList wartend_;  // oldest first
    bool appBereit_ = false;
};

}  // namespace kulisso
