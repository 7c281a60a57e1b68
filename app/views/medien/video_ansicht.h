#pragma once
// The picture of a libmpv player inside a screen, on libmpv's render API with OpenGL:
// the frame is drawn into the widget's own framebuffer, fitted inside it and centred
// on black. While the player plays, the display is kept awake (the session bus's
// screen-saver inhibit; nothing when there is no session bus).
//
// Threads: libmpv's update callback comes on its own threads and only posts a repaint
// to this widget; rendering happens in paintGL on the user-interface loop.
// Lifetime: the render context must end before the player's libmpv core does, so the
// view frees it when the player starts its disposal (`MediaPlayer::entsorgung`) and
// in its destructor, whichever comes first.
//
// libmpv creates the picture output only when a medium is opened after the render
// context exists, and the context needs the widget's OpenGL context, which exists once
// the widget has been shown: `bereit` tells the caller it may open now; `keinBild`
// that no OpenGL context could be had (the medium then plays without picture). On a
// platform without OpenGL the view is a plain black area: the toolkit's OpenGL widget
// is made only where OpenGL exists (elsewhere merely showing one brings the window
// down).

#include "services/medien/media_player.h"

#include <QImage>
#include <QWidget>
#include <QString>

#include <memory>

struct mpv_render_context;

namespace kulisso {

struct VideoBruecke;

// Keeps the display awake while held: Inhibit on org.freedesktop.ScreenSaver at
// `halten(true)`, UnInhibit at `halten(false)` or destruction. The calls are
// asynchronous, so a slow or absent service never stalls the caller.
class BildschirmWach : public QObject {
    Q_OBJECT
public:
    explicit BildschirmWach(QObject* eltern = nullptr);
    ~BildschirmWach() override;
    void halten(bool an);
    bool haelt() const { return an_; }

private:
    bool an_ = false;
    std::shared_ptr<unsigned> cookie_;  // set when the service answered Inhibit
};

class VideoFlaeche;

class VideoAnsicht : public QWidget {
    Q_OBJECT
public:
    explicit VideoAnsicht(MediaPlayerPtr player, QWidget* parent = nullptr);
    ~VideoAnsicht() override;

    // The render context exists: a medium opened now shows its picture.
    bool istBereit() const { return ctx_ != nullptr; }
    // No picture can be shown (no OpenGL, or libmpv refused the render context).
    bool ohneBild() const { return ohneBild_; }
    bool haeltWach() const { return wach_.haelt(); }
    // What the view shows now (black without a picture).
    QImage bild();

signals:
    void bereit();
    void keinBild();

private:
    friend class VideoFlaeche;
    void glBereit();
    void glMalen();
    void renderEnde();
    void spieltGeaendert(bool spielt);

    MediaPlayerPtr player_;
    mpv_render_context* ctx_ = nullptr;
    std::shared_ptr<VideoBruecke> bruecke_;
    PlayerAbo spieltAbo_;
    BildschirmWach wach_;
    bool ohneBild_ = false;
    VideoFlaeche* flaeche_ = nullptr;
};

}  // namespace kulisso
