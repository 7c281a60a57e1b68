/* Preloaded into the program: the monotonic time of the first picture it hands the X
 * server (a shared-memory put or a copy into its window, which is how Qt's backing store
 * shows a frame) and of its first map of a window before it, written once as nanoseconds
 * ("<picture> <map>", the map 0 when none came first) into the file named by
 * ERSTES_BILD_DATEI. The time between the two is the time the window stood on the screen
 * without a picture of its own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

static atomic_int gemerkt;
static atomic_llong gezeigt; /* the first map's time */

static long long jetzt(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void merken(void) {
    if (atomic_exchange(&gemerkt, 1)) return;
    const long long t = jetzt();
    const char* datei = getenv("ERSTES_BILD_DATEI");
    if (!datei) return;
    char text[64];
    const int n = snprintf(text, sizeof text, "%lld %lld\n", t, (long long)atomic_load(&gezeigt));
    /* Written beside and renamed, so the reader never sees half a number. */
    char neu[4096];
    snprintf(neu, sizeof neu, "%s.neu", datei);
    const int fd = open(neu, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (write(fd, text, (size_t)n) == n) {
        close(fd);
        rename(neu, datei);
    } else {
        close(fd);
    }
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
    static __typeof__(xcb_map_window)* echt;
    if (!echt) echt = (__typeof__(xcb_map_window)*)dlsym(RTLD_NEXT, "xcb_map_window");
    long long keins = 0;
    if (!atomic_load(&gemerkt)) atomic_compare_exchange_strong(&gezeigt, &keins, jetzt());
    return echt(c, window);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y,
                                    uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                    uint8_t depth, uint8_t format, uint8_t send_event, xcb_shm_seg_t shmseg,
                                    uint32_t offset) {
    static __typeof__(xcb_shm_put_image)* echt;
    if (!echt) echt = (__typeof__(xcb_shm_put_image)*)dlsym(RTLD_NEXT, "xcb_shm_put_image");
    const xcb_void_cookie_t k = echt(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                                     dst_x, dst_y, depth, format, send_event, shmseg, offset);
    merken();
    return k;
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
                                int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                uint16_t height) {
    static __typeof__(xcb_copy_area)* echt;
    if (!echt) echt = (__typeof__(xcb_copy_area)*)dlsym(RTLD_NEXT, "xcb_copy_area");
    const xcb_void_cookie_t k = echt(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
    merken();
    return k;
}
