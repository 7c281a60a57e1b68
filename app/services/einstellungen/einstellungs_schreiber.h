#pragma once
// Values of the platform preferences written on a thread of their own. Every write of
// the preferences file syncs it to the disk, which on a busy disk takes a second or
// more; on the event loop that second would hold up the next key. Values handed over
// for the same key replace each other until the thread writes them; instances of
// QSettings elsewhere see them once written.

#include <QString>
#include <QVariant>

#include <memory>

namespace kulisso {

class EinstellungsSchreiber {
public:
    // `wofuer`: named in the crash log when the preferences cannot be written.
    explicit EinstellungsSchreiber(QString wofuer);
    // Writes what is open and stops the thread (`abschliessen`).
    ~EinstellungsSchreiber();

    // Returns at once; the newest value of a key wins.
    void setze(const QString& schluessel, const QVariant& wert);
    // Writes what is open, waits for it and stops the thread; a later `setze` starts it
    // again. Called at quit.
    void abschliessen();

private:
    struct Faden;
    QString m_wofuer;
    std::unique_ptr<Faden> m_faden;
};

}  // namespace kulisso
