/*
 * Hands preference values from the caller to a worker thread through a map guarded by a mutex.
 * `setze` fills the map and wakes the worker, which takes the whole map and writes it in one pass.
 */
#include "services/einstellungen/einstellungs_schreiber.h"

#include "utils/absturz/crash_log.h"

#include <QHash>
#include <QSettings>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kulisso {

struct EinstellungsSchreiber::Faden {
    explicit Faden(QString wofuer) : wofuer(std::move(wofuer)), faden([this] { schleife(); }) {}
    ~Faden() {
        {
            std::lock_guard l(m);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep.
            ende = true;
        }
        cv.notify_all();
        faden.join();
    }

    void schleife() {
        std::unique_lock l(m);
        for (;;) {
            cv.wait(l, [&] { return ende || !offen.isEmpty(); });
            // Empty here means `ende` is set; values still open at the end are written in one more
            // round first.
            if (offen.isEmpty()) return;
            const QHash<QString, QVariant> werte = std::exchange(offen, {});
            // Unlocked while writing, so `setze` never waits for the disk; values arriving
            // meanwhile form the next batch.
            l.unlock();
            try {
                QSettings s;
                for (auto it = werte.begin(); it != werte.end(); ++it) s.setValue(it.key(), it.value());
                s.sync();
                if (s.status() != QSettings::NoError)
                    CrashLog::record(QStringLiteral("Einstellungen nicht geschrieben"), std::nullopt, wofuer);
            } catch (...) {
            }
            l.lock();
        }
    }

    const QString wofuer;
    std::mutex m;
    std::condition_variable cv;
    QHash<QString, QVariant> offen;
    bool ende = false;
    std::thread faden;  // last: starts once the rest is there
};

EinstellungsSchreiber::EinstellungsSchreiber(QString wofuer) : m_wofuer(std::move(wofuer)) {}

EinstellungsSchreiber::~EinstellungsSchreiber() { abschliessen(); }

void EinstellungsSchreiber::setze(const QString& schluessel, const QVariant& wert) {
    // `m_faden` itself has no lock, so `setze` and `abschliessen` must not run concurrently.
    if (!m_faden) m_faden = std::make_unique<Faden>(m_wofuer);
    {
        std::lock_guard l(m_faden->m);
        m_faden->offen.insert(schluessel, wert);
    }
    m_faden->cv.notify_all();
}

void EinstellungsSchreiber::abschliessen() { m_faden.reset(); }

}  // namespace kulisso
