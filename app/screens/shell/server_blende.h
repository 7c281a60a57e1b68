#pragma once
// Frames of the tab fade composed by the X server: the page's picture is handed to the
// server once per half of the fade, and each frame between is a few requests (fill the
// background, lay the picture over it at the frame's opacity and shift, show it in the
// window) instead of every pixel mixed here and sent again. Where the server composes on
// the graphics card, so is the fade; here it costs a frame's requests.
//
// Only on an X server with the RENDER and MIT-SHM extensions, for a window of depth 24
// whose pixels are laid out as the pictures are (32 bits, red-green-blue from the high
// byte); null elsewhere, and the caller mixes the frames itself.

#include <QImage>
#include <QRect>

#include <memory>

class QWindow;

namespace kulisso {

class ServerBlende {
public:
    // For the native window `fenster`; null when the server cannot compose the frames.
    static std::unique_ptr<ServerBlende> fuer(QWindow* fenster);
    ~ServerBlende();
    ServerBlende(const ServerBlende&) = delete;
    ServerBlende& operator=(const ServerBlende&) = delete;

    // Whether this still draws into `fenster` (a window made anew has another id).
    bool fuerFenster(const QWindow* fenster) const;

    // A picture of `groesse` (RGB32 or premultiplied ARGB32) in the memory the server
    // takes pictures from: filled by the caller, `bildSetzen` hands it over without a
    // copy. Each call gives the same memory: a picture made before shows what is written
    // into the next one. Null when it cannot be made.
    QImage bildFlaeche(QSize groesse, QImage::Format format);

    // The picture of the page (device pixels, RGB32 or opaque premultiplied ARGB32),
    // handed to the server; false when it cannot take it.
    bool bildSetzen(const QImage& bild);

    // One frame into the window's rectangle `ziel` (device pixels): the picture, shifted
    // by `versatz` device pixels, at opacity `anteil` / 256 over the background `grund`;
    // background where the picture does not reach. False when nothing was drawn.
    bool malen(const QRect& ziel, int anteil, int versatz, QRgb grund);

private:
    struct Daten;
    explicit ServerBlende(std::unique_ptr<Daten> d);
    void freigeben();
    bool speicherFuer(size_t bytes);
    void speicherAbwarten();
    std::unique_ptr<Daten> d_;
};

}  // namespace kulisso
