// Every test and benchmark program runs in a home of its own: before anything else of the
// program runs, a fresh folder under the temporary folder becomes its home, and its
// configuration, data, cache, state and runtime folders lie inside it. The program's
// productions folder (~/Kulisso), its application-support folder and every settings file
// (QSettings, the window frames) follow from these, so nothing a test makes lands among
// the productions and settings of whoever runs it. Its temporary folder (TMPDIR) lies
// inside as well. The folder goes when the program ends.
//
// Children a test starts (the program itself, helpers, peers) inherit the folder: a
// program that finds KULISSO_TEST_HEIM set keeps the home its parent gave it, so a test
// that starts the program twice finds what the first start left. A test that chooses a
// home for its child sets HOME and the XDG folders in the child's environment itself.
//
// Plain C and the standard library only: this runs before main() and any Qt object, and
// removes the folder after the last of them.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain storage: the removal runs after the program's C++ objects are gone (it was
// registered before any of them), a std::string among them.
char g_heim[4096];
pid_t g_anleger = 0;

void heimEntfernen() {
    // A child that forked and exits (a death test) is not the one that made the folder.
    if (!g_heim[0] || ::getpid() != g_anleger) return;
    std::error_code fehler;
    std::filesystem::remove_all(g_heim, fehler);
}

bool ordner(const std::string& pfad, mode_t rechte) { return ::mkdir(pfad.c_str(), rechte) == 0 || errno == EEXIST; }

// Before the C++ objects of the program are made (priority 101 comes first); the
// libraries it links have made theirs already, and none of them reads a home then.
__attribute__((constructor(101))) void eigenesHeimAnlegen() {
    if (const char* geerbt = std::getenv("KULISSO_TEST_HEIM"); geerbt && *geerbt) {
        // A program that starts itself anew (exec, the same process) still owns the
        // folder it made before.
        const char* von = std::getenv("KULISSO_TEST_HEIM_PROZESS");
        if (von && std::strtol(von, nullptr, 10) == long(::getpid()) && std::strlen(geerbt) < sizeof g_heim) {
            std::memcpy(g_heim, geerbt, std::strlen(geerbt) + 1);
            g_anleger = ::getpid();
            std::atexit(heimEntfernen);
        }
        return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string muster = std::string(tmp && *tmp ? tmp : "/tmp") + "/kulisso-heim-XXXXXX";
    if (muster.size() >= sizeof g_heim || !::mkdtemp(muster.data())) {
        // No home of its own: rather no test than one that writes into the real home.
        std::fprintf(stderr, "kulisso test: no home folder of its own under %s: %s\n", muster.c_str(), std::strerror(errno));
        std::_Exit(1);
    }
    std::memcpy(g_heim, muster.c_str(), muster.size() + 1);
    g_anleger = ::getpid();
    const std::string config = muster + "/.config", lokal = muster + "/.local", daten = lokal + "/share",
                      zustand = lokal + "/state", cache = muster + "/.cache", laufzeit = muster + "/laufzeit",
                      temp = muster + "/tmp";
    // The runtime folder must be private (the instance guard and Qt check it). The
    // temporary folder is open to all as /tmp is, and the home may be passed through
    // to it: a test lets a helper save as another user there.
    ordner(config, 0700), ordner(lokal, 0700), ordner(daten, 0700), ordner(zustand, 0700), ordner(cache, 0700);
    ordner(laufzeit, 0700), ordner(temp, 0700);
    ::chmod(g_heim, 0711), ::chmod(temp.c_str(), 01777);
    ::setenv("HOME", g_heim, 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", daten.c_str(), 1);
    ::setenv("XDG_STATE_HOME", zustand.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // A program started by a test must not hand its files to a Kulisso the user runs.
    ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
    // Temporary files too: what a test or a library leaves there goes with the folder.
    ::setenv("TMPDIR", temp.c_str(), 1);
    // The application-support folder named from outside would be the user's real one.
    ::unsetenv("KULISSO_DATEN");
    ::setenv("KULISSO_TEST_HEIM", g_heim, 1);
    ::setenv("KULISSO_TEST_HEIM_PROZESS", std::to_string(::getpid()).c_str(), 1);
    std::atexit(heimEntfernen);
}

}  // namespace
