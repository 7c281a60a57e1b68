#pragma once
// What the desktop hands the running program: files to open, and the wish to see its
// window. On Linux both arrive from a second start of the program, through the
// instance guard (instanz_wache.h).

#include <QList>
#include <QObject>
#include <QUrl>

namespace kulisso {

class DateiOeffner;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(DateiOeffner& dateien, QObject* parent = nullptr);

    // Passes the local files among `urls` (in their order, any kind of file) to the
    // application, drops other addresses, and brings the main window to the front,
    // also when no file was among them.
    void oeffneUrls(const QList<QUrl>& urls);

    // Restores the main window when minimised, raises and activates it.
    static void nachVorn();

private:
    DateiOeffner& dateien_;
};

}  // namespace kulisso
