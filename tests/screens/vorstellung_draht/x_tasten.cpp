/*
 * Sends pointer and key input to an X server through its test extension and reads window geometry
 * and pixels back. verbinden opens the one display connection that the other methods share;
 * without it they do nothing or give false or an empty result. The window methods search for the
 * largest window anew on each call, so no window handle is kept between calls. Xlib only queues
 * requests, so the methods that send input end with XSync, which waits until the server has
 * processed them.
 */
#include "x_tasten.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kulisso::test {

struct XTasten::Verbindung {
    Display* anzeige = nullptr;
    ~Verbindung() {
        if (anzeige) XCloseDisplay(anzeige);
    }
};

XTasten::XTasten() : m_v(std::make_unique<Verbindung>()) {}
XTasten::~XTasten() = default;

bool XTasten::verbinden(const QByteArray& anzeige) {
    trennen();
    m_v->anzeige = XOpenDisplay(anzeige.constData());
    if (!m_v->anzeige) return false;
    int ereignis = 0, fehler = 0, haupt = 0, neben = 0;
    // A server without the test extension gives false as well, but the connection then stays open
    // until trennen, the next verbinden or the destructor closes it.
    return XTestQueryExtension(m_v->anzeige, &ereignis, &fehler, &haupt, &neben);
}

void XTasten::trennen() {
    if (m_v->anzeige) XCloseDisplay(m_v->anzeige);
    // The null keeps the destructor from closing the same display a second time and makes later
    // calls return early.
    m_v->anzeige = nullptr;
}

namespace {

// The largest mapped top-level window and its place on the screen; 0 when none.
Window groesstesFenster(Display* d, XWindowAttributes& raus) {
    Window wurzel = DefaultRootWindow(d), eltern = 0, *kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(d, wurzel, &wurzel, &eltern, &kinder, &anzahl)) return 0;
    Window bestes = 0;
    long flaeche = 0;
    for (unsigned int i = 0; i < anzahl; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, kinder[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput) continue;
        // Only a strictly larger area replaces the best one, so of two equal windows the one
        // listed first wins. The cast to long comes before the multiplication.
        if (long(a.width) * a.height > flaeche) {
            flaeche = long(a.width) * a.height;
            bestes = kinder[i];
            raus = a;
        }
    }
    if (kinder) XFree(kinder);
    // An area below 40000 counts as no window: 100 by 300 is 30000 and gives 0, while 200 by 200
    // is accepted.
    return flaeche < 200 * 200 ? 0 : bestes;
}

}  // namespace

bool XTasten::fokusAufsFenster() {
    Display* d = m_v->anzeige;
    if (!d) return false;
    XWindowAttributes a{};
    const Window bestes = groesstesFenster(d, a);
    if (!bestes) return false;
    XRaiseWindow(d, bestes);
    // X answers a focus request for a window that is not viewable with an error; the search has
    // already left such windows out.
    XSetInputFocus(d, bestes, RevertToParent, CurrentTime);
    XSync(d, False);
    return true;
}

bool XTasten::klickInsFenster() {
    Display* d = m_v->anzeige;
    if (!d) return false;
    XWindowAttributes a{};
    if (!groesstesFenster(d, a)) return false;
    // The -1 stands for the screen the pointer is on. A window at (100, 50) of 800 by 600 is
    // clicked at (500, 350).
    XTestFakeMotionEvent(d, -1, a.x + a.width / 2, a.y + a.height / 2, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return true;
}

bool XTasten::fensterOrt(int& x, int& y, int& breite, int& hoehe) {
    Display* d = m_v->anzeige;
    if (!d) return false;
    XWindowAttributes a{};
    if (!groesstesFenster(d, a)) return false;
    x = a.x;
    y = a.y;
    breite = a.width;
    hoehe = a.height;
    return true;
}

void XTasten::klick(int x, int y) {
    Display* d = m_v->anzeige;
    if (!d) return;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

void XTasten::rad(int x, int y, bool hoch, int schritte) {
    Display* d = m_v->anzeige;
    if (!d) return;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    for (int i = 0; i < schritte; ++i) {
        // X reports the wheel as buttons 4 (up) and 5 (down), so one press and release pair is one
        // notch.
        XTestFakeButtonEvent(d, hoch ? 4 : 5, True, CurrentTime);
        XTestFakeButtonEvent(d, hoch ? 4 : 5, False, CurrentTime);
    }
    XSync(d, False);
}

QByteArray XTasten::bild(int x, int y, int breite, int hoehe) {
    Display* d = m_v->anzeige;
    if (!d || breite <= 0 || hoehe <= 0) return {};
    XImage* b = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(breite), unsigned(hoehe), AllPlanes, ZPixmap);
    if (!b) return {};
    QByteArray raus;
    // Four bytes per pixel, row by row: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92. The bytes of a pixel stand in the machine's own order.
    raus.reserve(breite * hoehe * 4);
    for (int j = 0; j < hoehe; ++j)
        for (int i = 0; i < breite; ++i) {
            const quint32 px = quint32(XGetPixel(b, i, j));
            raus.append(reinterpret_cast<const char*>(&px), 4);
        }
    XDestroyImage(b);
    return raus;
}

void XTasten::taste(Taste t, bool unten) {
    Display* d = m_v->anzeige;
    if (!d) return;
    KeySym sym = XK_Down;
    switch (t) {
    case Taste::runter: sym = XK_Down; break;
    case Taste::null: sym = XK_0; break;
    case Taste::steuerung: sym = XK_Control_L; break;
    case Taste::leer: sym = XK_space; break;
    }
    tasteSym(sym, unten);
}

void XTasten::tasteSym(unsigned long keysym, bool unten) {
    Display* d = m_v->anzeige;
    if (!d) return;
    // The keycode names the key alone, without modifiers: for a symbol that needs Shift, the
    // caller has to press Shift as well.
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, KeySym(keysym)), unten ? True : False, CurrentTime);
    // Back only once the server has taken the event and stamped it: a server that
    // stalls on a loaded machine would otherwise stamp a release and the next press
    // together, and the program would rightly see one held key.
    XSync(d, False);
}

bool XTasten::wiederholen(bool an, int verzoegerungMs, int abstandMs) {
    Display* d = m_v->anzeige;
    if (!d) return false;
    if (an) {
        XAutoRepeatOn(d);
        XkbSetAutoRepeatRate(d, XkbUseCoreKbd, unsigned(verzoegerungMs), unsigned(abstandMs));
    } else {
        XAutoRepeatOff(d);
    }
    XSync(d, False);
    return true;
}

}  // namespace kulisso::test
