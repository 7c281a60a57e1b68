#include "utils/absturz/absturz_signal.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace kulisso::absturz_intern {

namespace {

constexpr int kZustandMax = 1024;
constexpr int kSchrittMax = 240;

struct Schritt {
    long long ms = 0;
    int laenge = 0;
    char text[kSchrittMax];
};

struct Vorrat {
    int zustandLaenge = 0;
    char zustand[kZustandMax];
    int spurAnzahl = 0;
    Schritt spur[kSpurPlaetze];
    long utcVersatz = 0;  // seconds east of UTC at the time of preparing
};

// Per signal: the entry's head (area, signature, tag; an explanation line when there
// is one) and the error's text, both fixed for the run.
struct SignalText {
    int signal;
    const char* name;
    const char* beschreibung;
    char kopf[512];
    int kopfLaenge;
    char fehler[160];
    int fehlerLaenge;
};

SignalText g_signale[] = {
    {SIGSEGV, "SIGSEGV", "Speicherzugriffsfehler", {}, 0, {}, 0},
    {SIGBUS, "SIGBUS", "Busfehler", {}, 0, {}, 0},
    {SIGFPE, "SIGFPE", "Rechenfehler", {}, 0, {}, 0},
    {SIGILL, "SIGILL", "Ungültiger Maschinenbefehl", {}, 0, {}, 0},
    {SIGABRT, "SIGABRT", "Programm abgebrochen", {}, 0, {}, 0},
    // A library that finds its own state broken traps on purpose (PDFium, glib).
    {SIGTRAP, "SIGTRAP", "Absichtlicher Halt nach einer gescheiterten Prüfung", {}, 0, {}, 0},
};

Vorrat g_vorrat[2];
std::atomic<int> g_aktiv{0};
std::atomic<int> g_fd{-1};
std::atomic<bool> g_endeVermerkt{false};
std::atomic<bool> g_installiert{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

int kopieren(char* ziel, int max, const QByteArray& quelle) {
    int n = static_cast<int>(std::min<qsizetype>(quelle.size(), max));
    // Do not cut a UTF-8 sequence in half.
    if (n < quelle.size()) {
        while (n > 0 && (static_cast<unsigned char>(quelle[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(ziel, quelle.constData(), static_cast<size_t>(n));
    return n;
}

// ---- async-signal-safe writing -------------------------------------------------

void allesSchreiben(int fd, const char* d, int n);

// Collects text in a fixed buffer and, when one is given, writes it to `fd` whenever
// the buffer is full.
template <int N>
struct Puffer {
    explicit Puffer(int ziel = -1) : fd(ziel) {}
    int fd;
    char daten[N];
    int laenge = 0;
    void leeren() {
        if (fd >= 0) allesSchreiben(fd, daten, laenge);
        laenge = 0;
    }
    void text(const char* s, int n) {
        while (n > 0) {
            if (laenge == N) {
                if (fd < 0) return;
                leeren();
            }
            const int teil = std::min(n, N - laenge);
            std::memcpy(daten + laenge, s, static_cast<size_t>(teil));
            laenge += teil;
            s += teil;
            n -= teil;
        }
    }
    void text(const char* s) { text(s, static_cast<int>(std::strlen(s))); }
    void zahl(long long v, int breite = 0) {
        char z[24];
        int n = 0;
        const bool minus = v < 0;
        unsigned long long u = minus ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            z[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        while (n < breite) z[n++] = '0';
        if (minus) text("-", 1);
        char umgedreht[24];
        for (int i = 0; i < n; ++i) umgedreht[i] = z[n - 1 - i];
        text(umgedreht, n);
    }
};

void allesSchreiben(int fd, const char* d, int n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, d, static_cast<size_t>(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        d += w;
        n -= static_cast<int>(w);
    }
}

// Local date and time from milliseconds since the epoch, with the UTC offset taken
// when the data was prepared (days-from-civil arithmetic, no library call).
template <int N>
void isoZeit(Puffer<N>& p, long long ms, long versatz) {
    long long sek = ms / 1000 + versatz;
    const int milli = static_cast<int>(ms % 1000);
    long long tage = sek / 86400;
    long long rest = sek % 86400;
    if (rest < 0) {
        rest += 86400;
        --tage;
    }
    tage += 719468;
    const long long era = (tage >= 0 ? tage : tage - 146096) / 146097;
    const long long doe = tage - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long jahr = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long tag = doy - (153 * mp + 2) / 5 + 1;
    const long long monat = mp < 10 ? mp + 3 : mp - 9;
    if (monat <= 2) ++jahr;
    p.zahl(jahr, 4);
    p.text("-");
    p.zahl(monat, 2);
    p.text("-");
    p.zahl(tag, 2);
    p.text("T");
    p.zahl(rest / 3600, 2);
    p.text(":");
    p.zahl(rest % 3600 / 60, 2);
    p.text(":");
    p.zahl(rest % 60, 2);
    p.text(".");
    p.zahl(milli, 3);
}

// The same texts as the crash log's age column (CrashLog::spurAlter), in integers.
template <int N>
void alter(Puffer<N>& p, long long ms) {
    if (ms < 1000) {
        p.text("jetzt");
    } else if (ms < 60000) {
        const long long zehntel = (ms + 50) / 100;
        p.zahl(zehntel / 10);
        p.text(".");
        p.zahl(zehntel % 10);
        p.text(" s");
    } else if (ms < 3600000) {
        p.zahl((ms + 30000) / 60000);
        p.text(" min");
    } else {
        p.zahl((ms + 1800000) / 3600000);
        p.text(" h");
    }
}

void signalBehandeln(int sig, siginfo_t*, void*) {
    const int fd = g_fd.load();
    if (fd >= 0 && !g_endeVermerkt.exchange(true)) {
        const SignalText* st = nullptr;
        for (const SignalText& s : g_signale) {
            if (s.signal == sig) st = &s;
        }
        const Vorrat& v = g_vorrat[g_aktiv.load()];
        timespec jetzt{};
        clock_gettime(CLOCK_REALTIME, &jetzt);
        const long long jetztMs = static_cast<long long>(jetzt.tv_sec) * 1000 + jetzt.tv_nsec / 1000000;

        Puffer<4096> p(fd);
        p.text("[");
        isoZeit(p, jetztMs, v.utcVersatz);
        p.text("]");
        if (st) p.text(st->kopf, st->kopfLaenge);
        if (v.zustandLaenge > 0) {
            p.text("   Zustand:  ");
            p.text(v.zustand, std::min(v.zustandLaenge, kZustandMax));
            p.text("\n");
        }
        const int schritte = std::min(v.spurAnzahl, kSpurPlaetze);
        if (schritte > 0) p.text("   Spur:\n");
        for (int i = 0; i < schritte; ++i) {
            const Schritt& s = v.spur[i];
            Puffer<32> spalte;
            spalte.text("vor ");
            alter(spalte, jetztMs - s.ms);
            p.text("     ");
            p.text(spalte.daten, spalte.laenge);
            for (int b = spalte.laenge; b < 12; ++b) p.text(" ");
            p.text(s.text, std::min(s.laenge, kSchrittMax));
            p.text("\n");
        }
        p.text("\n");
        if (st) p.text(st->fehler, st->fehlerLaenge);
        p.text("\n");
        p.leeren();

        void* rahmen[64];
        const int n = backtrace(rahmen, 64);
        if (n > 1) backtrace_symbols_fd(rahmen + 1, n - 1, fd);  // without this handler
        allesSchreiben(fd, "\n", 1);
    }
    // The handler was reset on entry (SA_RESETHAND): raised again, the signal ends the
    // process the usual way (exit status, core dump) once this handler returns.
    raise(sig);
}

}  // namespace

void setzeDatei(const QByteArray& pfad) {
    const int neu = pfad.isEmpty() ? -1 : ::open(pfad.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int alt = g_fd.exchange(neu);
    if (alt >= 0) ::close(alt);
}

void setzeZustandUndSpur(const QByteArray& zustand, const QList<std::pair<qint64, QByteArray>>& spur) {
    const int ziel = 1 - g_aktiv.load();
    Vorrat& v = g_vorrat[ziel];
    v.zustandLaenge = kopieren(v.zustand, kZustandMax, zustand);
    const int anzahl = static_cast<int>(std::min<qsizetype>(spur.size(), kSpurPlaetze));
    const qsizetype erster = spur.size() - anzahl;
    for (int i = 0; i < anzahl; ++i) {
        v.spur[i].ms = spur[erster + i].first;
        v.spur[i].laenge = kopieren(v.spur[i].text, kSchrittMax, spur[erster + i].second);
    }
    v.spurAnzahl = anzahl;
    const time_t t = time(nullptr);
    tm lokal{};
    localtime_r(&t, &lokal);
    v.utcVersatz = lokal.tm_gmtoff;
    g_aktiv.store(ziel);
}

void installiereSignale(const std::function<QString(const QString& fehler)>& kopfFuer) {
    if (g_installiert.exchange(true)) return;
    for (SignalText& s : g_signale) {
        const QString fehler = QStringLiteral("Absturz durch Signal %1 (%2)")
                                   .arg(QString::fromLatin1(s.name), QString::fromUtf8(s.beschreibung));
        s.kopfLaenge = kopieren(s.kopf, sizeof s.kopf, kopfFuer(fehler).toUtf8());
        s.fehlerLaenge = kopieren(s.fehler, sizeof s.fehler, fehler.toUtf8());
    }
    // backtrace() loads its unwinder on first use, which allocates; do that now.
    void* probe[4];
    backtrace(probe, 4);

    // Its own stack, so that a stack overflow can still be reported. The alternate stack
    // is the installing thread's only; on the others the handler runs on the thread's
    // own stack, which serves every fault but an overflow of that stack.
    static char altStapel[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStapel;
    ss.ss_size = sizeof altStapel;
    sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sa.sa_sigaction = &signalBehandeln;
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (const SignalText& s : g_signale) sigaction(s.signal, &sa, nullptr);
}

void endeVermerkt() { g_endeVermerkt.store(true); }

}  // namespace kulisso::absturz_intern
