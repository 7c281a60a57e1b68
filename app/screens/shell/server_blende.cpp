#include "screens/shell/server_blende.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace kulisso {

namespace {

// Shared memory mapped here; pictures made in it hold it until they go.
struct Segment {
    uchar* adresse = nullptr;
    size_t groesse = 0;
    ~Segment() {
        if (adresse) shmdt(adresse);
    }
};

}  // namespace

struct ServerBlende::Daten {
    xcb_connection_t* c = nullptr;
    xcb_window_t fenster = 0;
    xcb_render_pictformat_t format = 0;
    xcb_gcontext_t gc = 0;
    // A pixmap of the window's depth and a picture on it, made anew for another size.
    struct Flaeche {
        xcb_pixmap_t pixmap = 0;
        xcb_render_picture_t bild = 0;
        QSize groesse;
        void freigeben(xcb_connection_t* c) {
            if (bild) xcb_render_free_picture(c, std::exchange(bild, 0));
            if (pixmap) xcb_free_pixmap(c, std::exchange(pixmap, 0));
            groesse = QSize();
        }
        bool fuer(const Daten& d, QSize g);
    };
    // The picture of the page, and the frame composed before it goes to the window in
    // one copy (composed in the window itself, the background would show between the
    // fill and the picture laid over it).
    Flaeche bild, rueck;
    // Shared memory the picture goes to the server through.
    xcb_shm_seg_t seg = 0;
    std::shared_ptr<Segment> shm;
    // Answered once the server has taken the last put, and with it read the memory.
    std::optional<xcb_get_input_focus_cookie_t> zaun;
};

namespace {

template <typename Antwort>
struct Frei {
    void operator()(Antwort* a) const { std::free(a); }
};
template <typename Antwort>
using Reply = std::unique_ptr<Antwort, Frei<Antwort>>;

// Whether the request went through; its error is taken here, not left to the event loop.
bool geklappt(xcb_connection_t* c, xcb_void_cookie_t k) {
    xcb_generic_error_t* fehler = xcb_request_check(c, k);
    std::free(fehler);
    return fehler == nullptr;
}

// Whether the server takes a surface of this size (its sizes are 16 bits).
bool groessePasst(QSize groesse) { return !groesse.isEmpty() && groesse.width() <= 32767 && groesse.height() <= 32767; }

// Whether the server takes a picture of this size and kind.
bool bildPasst(QSize groesse, QImage::Format format) {
    return groessePasst(groesse) && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied);
}

// The picture format of `visual` when its pixels are 32 bits of red, green and blue from
// the high byte (the layout of the pictures handed over); 0 otherwise.
xcb_render_pictformat_t passendesFormat(xcb_connection_t* c, xcb_visualid_t visual, uint8_t tiefe) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return 0;
    bool zweiunddreissig = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == tiefe) zweiunddreissig = it.data->bits_per_pixel == 32;
    if (!zweiunddreissig) return 0;
    bool masken = false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem && !masken; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !masken; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual) {
                    masken = v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
                    break;
                }
    if (!masken) return 0;
    Reply<xcb_render_query_pict_formats_reply_t> formate(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formate) return 0;
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formate.get()); s.rem; xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) return v.data->format;
    return 0;
}

}  // namespace

std::unique_ptr<ServerBlende> ServerBlende::fuer(QWindow* fenster) {
    if (!fenster || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return nullptr;
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!render || !render->present || !shm || !shm->present) return nullptr;
    // Solid pictures (the frame's opacity) came with version 0.10.
    Reply<xcb_render_query_version_reply_t> version(
        xcb_render_query_version_reply(c, xcb_render_query_version(c, 0, 11), nullptr));
    if (!version || (version->major_version == 0 && version->minor_version < 10)) return nullptr;
    Reply<xcb_shm_query_version_reply_t> shmVersion(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
    if (!shmVersion) return nullptr;

    const auto id = xcb_window_t(fenster->winId());
    Reply<xcb_get_window_attributes_reply_t> attribute(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    Reply<xcb_get_geometry_reply_t> geometrie(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!attribute || !geometrie || geometrie->depth != 24) return nullptr;
    auto d = std::make_unique<Daten>();
    d->c = c;
    d->fenster = id;
    d->format = passendesFormat(c, attribute->visual, geometrie->depth);
    if (!d->format) return nullptr;
    d->gc = xcb_generate_id(c);
    // No exposure events for the copies: the whole source is always there.
    const uint32_t werte[] = {0};
    if (!geklappt(c, xcb_create_gc_checked(c, d->gc, id, XCB_GC_GRAPHICS_EXPOSURES, werte))) return nullptr;
    return std::unique_ptr<ServerBlende>(new ServerBlende(std::move(d)));
}

ServerBlende::ServerBlende(std::unique_ptr<Daten> d) : d_(std::move(d)) {}

ServerBlende::~ServerBlende() {
    // Without the application the connection is gone, and the server freed it all.
    if (!qGuiApp || xcb_connection_has_error(d_->c)) return;
    freigeben();
    xcb_free_gc(d_->c, d_->gc);
    xcb_flush(d_->c);
}

void ServerBlende::freigeben() {
    xcb_connection_t* c = d_->c;
    d_->bild.freigeben(c);
    d_->rueck.freigeben(c);
    speicherAbwarten();
    if (d_->shm) {
        xcb_shm_detach(c, d_->seg);
        d_->shm.reset();
    }
}

// Until the server has read the last picture from the shared memory.
void ServerBlende::speicherAbwarten() {
    if (!d_->zaun) return;
    std::free(xcb_get_input_focus_reply(d_->c, *d_->zaun, nullptr));
    d_->zaun.reset();
}

// Shared memory of at least `bytes`, which the server no longer reads.
bool ServerBlende::speicherFuer(size_t bytes) {
    xcb_connection_t* c = d_->c;
    speicherAbwarten();
    if (d_->shm && d_->shm->groesse >= bytes) return true;
    if (d_->shm) {
        // Pictures made in the old memory keep it mapped; the server lets go of it now.
        xcb_shm_detach(c, d_->seg);
        d_->shm.reset();
    }
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* adresse = shmat(id, nullptr, 0);
    if (adresse == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    auto segment = std::make_shared<Segment>();
    segment->adresse = static_cast<uchar*>(adresse);
    segment->groesse = bytes;
    d_->seg = xcb_generate_id(c);
    const bool angehaengt = geklappt(c, xcb_shm_attach_checked(c, d_->seg, uint32_t(id), 0));
    // Marked for removal at once: it goes when both sides let go, also when either ends.
    shmctl(id, IPC_RMID, nullptr);
    if (!angehaengt) return false;  // a server on another machine: no shared memory with it
    d_->shm = std::move(segment);
    return true;
}

QImage ServerBlende::bildFlaeche(QSize groesse, QImage::Format format) {
    if (!bildPasst(groesse, format) || xcb_connection_has_error(d_->c)) return {};
    const size_t bytes = size_t(groesse.width()) * size_t(groesse.height()) * 4;
    if (!speicherFuer(bytes)) return {};
    auto* halter = new std::shared_ptr<Segment>(d_->shm);
    return QImage(
        d_->shm->adresse, groesse.width(), groesse.height(), qsizetype(groesse.width()) * 4, format,
        [](void* info) { delete static_cast<std::shared_ptr<Segment>*>(info); }, halter);
}

bool ServerBlende::fuerFenster(const QWindow* fenster) const {
    return fenster && xcb_window_t(fenster->winId()) == d_->fenster && !xcb_connection_has_error(d_->c);
}

// Of size `g`, made anew when it has another.
bool ServerBlende::Daten::Flaeche::fuer(const Daten& d, QSize g) {
    if (groesse == g) return true;
    freigeben(d.c);
    pixmap = xcb_generate_id(d.c);
    if (!geklappt(d.c, xcb_create_pixmap_checked(d.c, 24, pixmap, d.fenster, uint16_t(g.width()), uint16_t(g.height())))) {
        pixmap = 0;
        return false;
    }
    bild = xcb_generate_id(d.c);
    if (!geklappt(d.c, xcb_render_create_picture_checked(d.c, bild, pixmap, d.format, 0, nullptr))) {
        bild = 0;
        freigeben(d.c);
        return false;
    }
    groesse = g;
    return true;
}

bool ServerBlende::bildSetzen(const QImage& bild) {
    xcb_connection_t* c = d_->c;
    if (!bildPasst(bild.size(), bild.format()) || xcb_connection_has_error(c)) return false;
    const QSize groesse = bild.size();
    const size_t bytes = size_t(groesse.width()) * size_t(groesse.height()) * 4;
    if (!d_->bild.fuer(*d_, groesse)) return false;
    const int zeile = groesse.width() * 4;
    // A picture made in the shared memory (bildFlaeche) is there already.
    const bool schonDa = d_->shm && bild.constBits() == d_->shm->adresse && bild.bytesPerLine() == zeile;
    if (!schonDa) {
        if (!speicherFuer(bytes)) return false;
        if (bild.bytesPerLine() == zeile) {
            std::memcpy(d_->shm->adresse, bild.constBits(), bytes);
        } else {
            for (int y = 0; y < groesse.height(); ++y)
                std::memcpy(d_->shm->adresse + size_t(y) * size_t(zeile), bild.constScanLine(y), size_t(zeile));
        }
    }
    xcb_shm_put_image(c, d_->bild.pixmap, d_->gc, uint16_t(groesse.width()), uint16_t(groesse.height()), 0, 0,
                      uint16_t(groesse.width()), uint16_t(groesse.height()), 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      d_->seg, 0);
    // Asked now, answered long before the memory is written again: no wait then.
    d_->zaun = xcb_get_input_focus(c);
    xcb_flush(c);
    return true;
}

bool ServerBlende::malen(const QRect& ziel, int anteil, int versatz, QRgb grund) {
    xcb_connection_t* c = d_->c;
    if (!d_->bild.bild || !groessePasst(ziel.size()) || xcb_connection_has_error(c) ||
        !d_->rueck.fuer(*d_, ziel.size()))
        return false;
    const auto kanal = [](int v) { return uint16_t(v * 257); };
    const xcb_render_color_t farbe{kanal(qRed(grund)), kanal(qGreen(grund)), kanal(qBlue(grund)), 0xffff};
    const xcb_rectangle_t alles{0, 0, uint16_t(ziel.width()), uint16_t(ziel.height())};
    xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, d_->rueck.bild, farbe, 1, &alles);
    const int a = std::clamp(anteil, 0, 256);
    if (a > 0) {
        const xcb_render_picture_t maske = xcb_generate_id(c);
        const xcb_render_color_t deckung{0, 0, 0, uint16_t(std::min(65535, a * 256))};
        xcb_render_create_solid_fill(c, maske, deckung);
        // Where the shifted picture reaches (the rest stays background).
        const int von = std::max(0, versatz), bis = std::min(ziel.width(), versatz + d_->bild.groesse.width());
        const int hoehe = std::min(ziel.height(), d_->bild.groesse.height());
        if (bis > von && hoehe > 0)
            xcb_render_composite(c, XCB_RENDER_PICT_OP_OVER, d_->bild.bild, maske, d_->rueck.bild, int16_t(von - versatz),
                                 0, 0, 0, int16_t(von), 0, uint16_t(bis - von), uint16_t(hoehe));
        xcb_render_free_picture(c, maske);
    }
    xcb_copy_area(c, d_->rueck.pixmap, d_->fenster, d_->gc, 0, 0, int16_t(ziel.x()), int16_t(ziel.y()),
                  uint16_t(ziel.width()), uint16_t(ziel.height()));
    xcb_flush(c);
    return true;
}

}  // namespace kulisso
