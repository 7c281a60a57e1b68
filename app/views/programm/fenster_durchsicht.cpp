/*
 * Finds out whether windows are composited by asking the X server who owns the compositing
 * selection of the current screen. Platforms other than xcb answer true without asking; a missing
 * connection, atom or owner gives false.
 */
#include "views/programm/fenster_durchsicht.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace kulisso {

namespace {

// The X screen the application runs on, as DISPLAY names it (":0.1" is screen 1).
int xBildschirm() {
    const QByteArray anzeige = qgetenv("DISPLAY");
    const int doppelpunkt = anzeige.lastIndexOf(':');
    // Searching from the last colon keeps dots in a host name out of it: "pc.local:0.1" gives 1,
    // while ":0" has no dot there and gives 0.
    const int punkt = anzeige.indexOf('.', doppelpunkt < 0 ? 0 : doppelpunkt);
    bool ok = false;
    const int n = punkt < 0 ? 0 : anzeige.mid(punkt + 1).toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

bool fensterDurchsichtig() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return false;
    // A compositing manager owns the selection "_NET_WM_CM_S<screen>" while it runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(xBildschirm());
    // The 1 asks for an existing atom only; if the name was never registered, no manager can own
    // it.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t a = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (a == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* besitzer = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    const bool da = besitzer && besitzer->owner != XCB_WINDOW_NONE;
    std::free(besitzer);
    return da;
}

}  // namespace kulisso
