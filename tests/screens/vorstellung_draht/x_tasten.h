#pragma once
// Keys through the X server's test extension, as a keyboard would press them: the
// events go through the server, its auto-repeat included, to whichever window has the
// focus. The X headers stay in the source file: their macros clash with Qt's names.

#include <QByteArray>

#include <memory>

namespace kulisso::test {

class XTasten {
public:
    enum class Taste { runter, null, steuerung, leer };

    XTasten();
    ~XTasten();
    XTasten(const XTasten&) = delete;
    XTasten& operator=(const XTasten&) = delete;

    // Connects to the display (":N"); false when no server answers there.
    bool verbinden(const QByteArray& anzeige);
    void trennen();
    // Gives the input focus to the largest mapped top-level window; false when none.
    bool fokusAufsFenster();
    // A click of the first button in the middle of that window; false when none.
    bool klickInsFenster();
    // That window's place and size on the screen (x, y, width, height); false when none.
    bool fensterOrt(int& x, int& y, int& breite, int& hoehe);
    // A click of the first button at a point of the screen.
    void klick(int x, int y);
    // `schritte` turns of the wheel at a point of the screen, up or down.
    void rad(int x, int y, bool hoch, int schritte);
    // The pixels of a rectangle of the screen as the server holds them (32 bits each);
    // empty when the server gives none.
    QByteArray bild(int x, int y, int breite, int hoehe);
    // The press or the release of a key; returns once the server has taken it.
    void taste(Taste t, bool unten);
    // The same for any key by its X key symbol (XK_5, XK_Return ...).
    void tasteSym(unsigned long keysym, bool unten);
    // The server's auto-repeat of held keys: on with its delay and interval, or off.
    bool wiederholen(bool an, int verzoegerungMs = 250, int abstandMs = 33);

private:
    struct Verbindung;
    std::unique_ptr<Verbindung> m_v;
};

}  // namespace kulisso::test
