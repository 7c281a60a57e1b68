/* A disk that takes a second for every sync: preloaded into the program under test,
 * every call that waits for the disk sleeps first and then does its work. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

static void warten(void) { usleep(1000 * 1000); }

#define WEITER(name, ...) \
    static __typeof__(name)* echt; \
    if (!echt) echt = (__typeof__(name)*)dlsym(RTLD_NEXT, #name); \
    warten(); \
    return echt(__VA_ARGS__)

int fsync(int fd) { WEITER(fsync, fd); }
int fdatasync(int fd) { WEITER(fdatasync, fd); }
int msync(void* adresse, size_t laenge, int art) { WEITER(msync, adresse, laenge, art); }
int sync_file_range(int fd, off64_t von, off64_t laenge, unsigned int art) { WEITER(sync_file_range, fd, von, laenge, art); }
