/*
 * Renders a player's video through libmpv into an OpenGL widget and holds a screen-saver inhibit
 * while the player plays. The OpenGL widget reports its two moments to the view: initialisation
 * creates the render context and announces success or failure, painting draws the current frame.
 * New frames are announced on libmpv's threads through a bridge object, which queues a repaint for
 * the user-interface thread. renderEnde takes all of this down and can be reached twice, from the
 * player's disposal signal and from the destructor.
 */
#include "views/medien/video_ansicht.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <mpv/render_gl.h>

#include <mutex>

namespace kulisso {

// ---- keeping the display awake ----------------------------------------------------------

namespace {

const QString kVideoSchonerDienst = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kVideoSchonerPfad = QStringLiteral("/org/freedesktop/ScreenSaver");

void videoUnInhibit(unsigned cookie) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    auto m = QDBusMessage::createMethodCall(kVideoSchonerDienst, kVideoSchonerPfad, kVideoSchonerDienst, QStringLiteral("UnInhibit"));
    m << cookie;
    bus.asyncCall(m);
}

}  // namespace

BildschirmWach::BildschirmWach(QObject* eltern) : QObject(eltern) {}

BildschirmWach::~BildschirmWach() { halten(false); }

void BildschirmWach::halten(bool an) {
    // Repeated calls with the same value end here, so a second halten(true) cannot overwrite the
    // cookie of an inhibit still held.
    if (an == an_) return;
    an_ = an;
    if (!an) {
        // An answer to Inhibit still on its way finds the cookie cut off and releases
        // the inhibit itself.
        if (cookie_ && *cookie_ != 0) videoUnInhibit(*cookie_);
        cookie_.reset();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    auto m = QDBusMessage::createMethodCall(kVideoSchonerDienst, kVideoSchonerPfad, kVideoSchonerDienst, QStringLiteral("Inhibit"));
    m << QStringLiteral("Kulisso") << QStringLiteral("Video läuft");
    // Zero stands for "not answered yet". Each Inhibit gets its own cookie object, which its reply
    // knows only weakly. After on, off, on in quick succession the first reply finds its pointer
    // expired and releases its own inhibit, instead of landing in the cookie of the second.
    auto cookie = std::make_shared<unsigned>(0);
    cookie_ = cookie;
    std::weak_ptr<unsigned> schwach = cookie;
    auto* warten = new QDBusPendingCallWatcher(bus.asyncCall(m), this);
    connect(warten, &QDBusPendingCallWatcher::finished, this, [schwach](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<unsigned> antwort = *w;
        if (antwort.isError()) return;  // no screen saver on this bus: nothing to keep
        if (auto c = schwach.lock())
            *c = antwort.value();
        else
            videoUnInhibit(antwort.value());  // released before the answer came
    });
}

// ---- the picture ------------------------------------------------------------------------

// libmpv calls the update callback on its threads; the bridge is cut under its lock
// before the render context goes away.
struct VideoBruecke {
    std::mutex sperre;
    QPointer<QWidget> ziel;
};

namespace {

void videoNeuesBild(void* daten) {
    auto* b = static_cast<VideoBruecke*>(daten);
    std::lock_guard lock(b->sperre);
    // Called on a libmpv thread, so the widget is not repainted directly but through a queued
    // call. Holding the lock keeps renderEnde from cutting the target between the test and the
    // post.
    if (b->ziel) QMetaObject::invokeMethod(b->ziel.data(), qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void* videoGlAdresse(void*, const char* name) {
    // Addresses are looked up in the context that is current, as the surface's is while
    // initializeGL creates the render context. Without a current context the answer is null.
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    return ctx ? reinterpret_cast<void*>(ctx->getProcAddress(name)) : nullptr;
}

// Whether this platform gives OpenGL contexts at all (not so on a display-less
// platform): without, the view never initialises and must say so at once.
bool videoGlMoeglich() {
    // The probe runs once, at the first call, and its answer serves every later view.
    static const bool da = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    return da;
}

}  // namespace

// The toolkit's OpenGL widget inside the view; it hands its two moments to the view.
class VideoFlaeche : public QOpenGLWidget {
public:
    explicit VideoFlaeche(VideoAnsicht* ansicht) : QOpenGLWidget(ansicht), ansicht_(ansicht) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void initializeGL() override { ansicht_->glBereit(); }
    void paintGL() override { ansicht_->glMalen(); }

private:
    VideoAnsicht* ansicht_;
};

VideoAnsicht::VideoAnsicht(MediaPlayerPtr player, QWidget* parent)
    : QWidget(parent), player_(std::move(player)), bruecke_(std::make_shared<VideoBruecke>()) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    auto* lage = new QVBoxLayout(this);
    lage->setContentsMargins(0, 0, 0, 0);
    // Decided before the surface is made. In this case flaeche_ stays null, neither GL method is
    // called and keinBild is not emitted, so a caller has to ask ohneBild() after construction.
    ohneBild_ = !videoGlMoeglich() || !player_ || !player_->handle();
    if (!ohneBild_) {
        flaeche_ = new VideoFlaeche(this);
        lage->addWidget(flaeche_);
        bruecke_->ziel = flaeche_;
    }
    if (player_) {
        connect(player_.get(), &MediaPlayer::entsorgung, this, [this] { renderEnde(); });
        spieltAbo_ = player_->aufSpielt([this](bool s) { spieltGeaendert(s); });
    }
}

VideoAnsicht::~VideoAnsicht() { renderEnde(); }

QImage VideoAnsicht::bild() {
    // grabFramebuffer renders the surface for the grab, so the image does not depend on an earlier
    // repaint.
    if (flaeche_) return flaeche_->grabFramebuffer();
    QImage schwarz(size(), QImage::Format_RGB32);
    schwarz.fill(Qt::black);
    return schwarz;
}

void VideoAnsicht::glBereit() {
    if (ctx_ || ohneBild_) return;
    QOpenGLContext* gl = flaeche_->context();
    if (!player_ || !player_->handle() || !gl || !gl->isValid()) {
        ohneBild_ = true;
        emit keinBild();
        return;
    }
    mpv_opengl_init_params init{&videoGlAdresse, nullptr};
    int ohneAvanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &ohneAvanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&ctx_, player_->handle(), params) < 0) {
        // istBereit and glMalen both test ctx_; with null the view reports not ready and paints
        // plain black.
        ctx_ = nullptr;
        ohneBild_ = true;
        emit keinBild();
        return;
    }
    // libmpv keeps the bare bridge pointer. The bridge therefore has to outlive this registration,
    // which renderEnde withdraws before the member goes.
    mpv_render_context_set_update_callback(ctx_, &videoNeuesBild, bruecke_.get());
    emit bereit();
}

void VideoAnsicht::glMalen() {
    auto* f = flaeche_->context()->functions();
    if (!ctx_) {
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal dpr = flaeche_->devicePixelRatioF();
    // libmpv wants device pixels: a surface of 640 by 360 at a ratio of 1.5 is passed as 960 by
    // 540. The framebuffer is asked for at each paint because the widget makes a new one when it
    // is resized.
    mpv_opengl_fbo fbo{static_cast<int>(flaeche_->defaultFramebufferObject()), int(flaeche_->width() * dpr),
                       int(flaeche_->height() * dpr), 0};
    // OpenGL counts framebuffer rows from the bottom, so the frame has to be flipped to stand
    // upright.
    int kopfueber = 1;
    // libmpv fits the frame keeping its proportions and fills the rest black.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &kopfueber},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(ctx_, params);
}

void VideoAnsicht::renderEnde() {
    spieltAbo_.kuendigen();
    wach_.halten(false);
    {
        // Taking the lock waits for a callback that is just posting a repaint; later ones find no
        // target.
        std::lock_guard lock(bruecke_->sperre);
        bruecke_->ziel = nullptr;
    }
    // A second call ends here, as does that of a view which never got a render context.
    if (!ctx_) return;
    // The render context's OpenGL objects belong to the surface's context.
    const bool gl = flaeche_ && flaeche_->context() && flaeche_->context()->isValid();
    if (gl) flaeche_->makeCurrent();
    // Withdrawn before the context is freed, so libmpv no longer holds the bridge pointer.
    mpv_render_context_set_update_callback(ctx_, nullptr, nullptr);
    mpv_render_context_free(ctx_);
    ctx_ = nullptr;
    if (gl) flaeche_->doneCurrent();
}

void VideoAnsicht::spieltGeaendert(bool spielt) { wach_.halten(spielt); }

}  // namespace kulisso
