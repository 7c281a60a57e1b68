#include "utils/host/abschluss.h"

#include "utils/absturz/crash_log.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace kulisso {

namespace {

struct Eintrag {
    quint64 nummer = 0;
    AbschlussStufe stufe = AbschlussStufe::sitzung;
    std::function<void()> anhalten;
};

struct Register {
    std::mutex sperre;
    std::vector<Eintrag> eintraege;
    quint64 naechste = 1;
    bool nachroutine = false;
};

// Never destroyed: a worker made by a static object may unregister at the very end.
Register& dasRegister() {
    static auto* r = new Register;
    return *r;
}

std::atomic_bool g_begonnen{false};

void entfernen(quint64 nummer) {
    Register& r = dasRegister();
    std::lock_guard lock(r.sperre);
    std::erase_if(r.eintraege, [nummer](const Eintrag& e) { return e.nummer == nummer; });
}

// The latest registered stop of the stage, taken out of the register.
std::optional<Eintrag> naechsterHalt(AbschlussStufe stufe) {
    Register& r = dasRegister();
    std::lock_guard lock(r.sperre);
    for (auto it = r.eintraege.rbegin(); it != r.eintraege.rend(); ++it)
        if (it->stufe == stufe) {
            Eintrag e = std::move(*it);
            r.eintraege.erase(std::next(it).base());
            return e;
        }
    return std::nullopt;
}

void alsNachroutine() { abschliessen(); }

}  // namespace

void beimAbschluss(AbschlussStufe stufe, QObject* besitzer, std::function<void()> anhalten) {
    Register& r = dasRegister();
    quint64 nummer = 0;
    bool nachroutine = false;
    {
        std::lock_guard lock(r.sperre);
        nummer = r.naechste++;
        r.eintraege.push_back({nummer, stufe, std::move(anhalten)});
        if (!r.nachroutine && QCoreApplication::instance()) nachroutine = r.nachroutine = true;
    }
    // The last chance: the first thing the application object does when it goes.
    if (nachroutine) qAddPostRoutine(&alsNachroutine);
    if (besitzer) QObject::connect(besitzer, &QObject::destroyed, [nummer] { entfernen(nummer); });
}

void abschliessen() {
    if (g_begonnen.exchange(true)) return;
    for (int s = int(AbschlussStufe::sitzung); s <= int(AbschlussStufe::schreiber); ++s) {
        while (std::optional<Eintrag> e = naechsterHalt(AbschlussStufe(s))) {
            try {
                e->anhalten();
            } catch (...) {
                // One worker that fails to stop must not keep the others running.
                CrashLog::record(std::current_exception(), std::nullopt, QStringLiteral("abschluss"));
            }
        }
    }
    // What ran on Qt's pool (decodes, copies, libmpv's shutdown) ends while the
    // libraries it uses still stand.
    QThreadPool::globalInstance()->waitForDone();
}

bool abschlussBegonnen() { return g_begonnen.load(); }

}  // namespace kulisso
