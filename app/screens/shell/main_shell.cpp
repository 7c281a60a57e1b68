#include "screens/shell/main_shell.h"

#include "providers/sicherung/app_state_sicherung.h"
#include "screens/einstellungen/settings_screen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/checklisten/checklisten_screen.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/grundbuehnen/grundbuehnen_screen.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/planer/planer_reiter.h"
#include "screens/planer/planer_screen.h"
#include "screens/planer/planer_top_bar.h"
#include "screens/shell/platzhalter_seite.h"
#include "screens/shell/server_blende.h"
#include "screens/produktionen/prod_dialog.h"
#include "screens/proben/proben_screen.h"
#include "screens/sidebar/sidebar.h"
#include "screens/termine/schedule_screen.h"
#include "screens/uebersicht/overview_screen.h"
#include "views/felder/eingabe_beenden.h"
#include "views/felder/nur_ansehen.h"
#include "views/programm/tab_tabelle.h"
#include "screens/textbook/textbook_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "screens/zeitplaner/zeitplaner_screen.h"
#include "views/programm/seiten_fokus.h"
#include "views/rollen/cast_manager.h"
#include "screens/shell/tour_overlay.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "services/pakete/update_pruefung.h"
#include "utils/berichte/cue_sheet_pdf.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/absturz/absturz_wache.h"
#include "utils/host/dateien_oeffnen.h"
#include "utils/host/zustellen.h"
#include "views/felder/color_mixer.h"
#include "views/cues/cue_import_dialog.h"
#include "views/programm/fokus_im_programm.h"
#include "views/programm/global_search.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/mini_stage/mini_stage.h"
#include "views/medien/ordner_fortschritt.h"
#include "views/programm/splash_screen.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"
#include "views/programm/welcome_dialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBackingStore>
#include <QWindow>
#include <QPaintEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

namespace kulisso {

namespace {

const QColor kBernstein{0xE0, 0xA0, 0x3A};

// Calls `danach` on the event loop's next turn after the window is first exposed: its
// expose paints the widgets and hands the frame to the screen before returning, so
// `danach` runs after the window's first frame. Goes with it or with `eltern`.
class NachDerAufdeckung : public QObject {
public:
    NachDerAufdeckung(QWindow* fenster, QObject* eltern, std::function<void()> danach)
        : QObject(eltern), fenster_(fenster), danach_(std::move(danach)) {
        fenster->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == fenster_ && e->type() == QEvent::Expose && fenster_->isExposed()) {
            fenster_->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(danach_));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWindow> fenster_;
    std::function<void()> danach_;
};

// The action of a notice that takes what it names from a backup: `holen` puts it in
// place and gives how many productions it took (none or fewer when it failed). The
// result is told on a card `schluessel` with `ergebnis(n)`: a failure at once, a success
// only once the productions are in the store (a failed write is told by the
// save-failure notice).
HinweisAktion ausSicherungHolenAktion(QWidget* seite, AppState& state, const QString& text, const QString& schluessel,
                                      std::function<int()> holen, std::function<QString(int)> ergebnis) {
    return HinweisAktion{text, std::nullopt, [selbst = QPointer<QWidget>(seite), &state, schluessel, holen, ergebnis] {
                             const int n = holen();
                             const auto zeigen = [selbst, schluessel](bool gut, const QString& t) {
                                 HinweisHost* host = selbst ? HinweisHost::von(selbst) : nullptr;
                                 if (!host) return;
                                 Hinweis fertig;
                                 fertig.schluessel = schluessel;
                                 fertig.text = t;
                                 fertig.farbe = gut ? hinweisGruen() : hinweisRot();
                                 host->zeigen(fertig);
                             };
                             if (n <= 0) return zeigen(false, ergebnis(n));
                             state.nachDemSpeichern([zeigen, ergebnis, n](bool gespeichert) {
                                 if (gespeichert) zeigen(true, ergebnis(n));
                             });
                         }};
}

// The view-only banner: amber lock, title and explanation, on amber at 16 %.
class SperrBanner : public QWidget {
public:
    explicit SperrBanner(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("offline-banner"));
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(14, 8, 14, 8);
        l->setSpacing(10);
        auto* schloss = new QLabel(iconText(ic::lock_outline), this);
        schloss->setFont(iconSchrift(20));
        schloss->setStyleSheet(QStringLiteral("color: %1;").arg(kBernstein.name()));
        l->addWidget(schloss, 0, Qt::AlignTop);
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(2);
        titel = new QLabel(this);
        titel->setObjectName(QStringLiteral("offline-banner-titel"));
        titel->setFont(schrift(13, QFont::Bold));
        titel->setStyleSheet(QStringLiteral("color: %1;").arg(kBernstein.name()));
        text = new QLabel(this);
        text->setObjectName(QStringLiteral("offline-banner-text"));
        text->setWordWrap(true);
        text->setFont(schrift(11.5));
        spalte->addWidget(titel);
        spalte->addWidget(text);
        l->addLayout(spalte, 1);
        texteSetzen();
    }
    QLabel* titel;
    QLabel* text;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), mitDeckkraft(kBernstein, 0.16));
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) texteSetzen();
        QWidget::changeEvent(e);
    }

private:
    void texteSetzen() {
        const AppLocalizations& l = AppLocalizations::of(this);
        titel->setText(l.waehle(QStringLiteral("Keine Verbindung zum Server-Ordner: nur ansehen"),
                                QStringLiteral("No connection to the server folder: view only")));
        text->setText(l.waehle(
            QStringLiteral("Du kannst alles ansehen, blättern und suchen. Ändern geht erst wieder, wenn der Ordner "
                           "erreichbar ist, damit dein Stand nicht mit dem der Kollegen kollidiert. Danach geht es "
                           "von selbst weiter, Vorstellung und Übertitel bleiben bedienbar. Musst du jetzt "
                           "weiterarbeiten: eigene Show anlegen, dort planen und sie später über „Aus anderer Show "
                           "importieren“ einspielen."),
            QStringLiteral("You can view, browse and search everything. Editing resumes once the folder is reachable "
                           "again, so your version cannot collide with your colleagues’. It then carries on by "
                           "itself, the show and surtitle pages stay usable. If you need to keep working now: create "
                           "your own show, plan there and bring it in later via “Import from another show”.")));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    }
};

bool istTextEingabe(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return !e->isReadOnly();
    return false;
}

// A rectangle of logical pixels in device pixels at `dpr`.
QRect inPixeln(const QRect& r, qreal dpr) {
    return QRect(QPointF(QPointF(r.topLeft()) * dpr).toPoint(), QSizeF(QSizeF(r.size()) * dpr).toSize());
}

// Columns [0, n) of one line of a fade's frame: each pixel of `q` (the page) mixed with
// the background `grund`, (page × a + background × (256 − a)) / 256 per channel in lanes
// of 16 bits, written to `z`. Also built for AVX2 and picked when the program loads on a
// processor that has it: a fade writes the page area some twenty times, and the wider
// lanes take half the steps. The same pixels either way.
__attribute__((target_clones("avx2", "default"))) void seiteMischen(QRgb* z, const QRgb* q, int n, int a, QRgb grund) {
    using Bytes = uint8_t __attribute__((vector_size(32)));
    using Worte = uint16_t __attribute__((vector_size(64)));
    using Pixel8 = uint32_t __attribute__((vector_size(32)));
    const Pixel8 grund8 = {grund, grund, grund, grund, grund, grund, grund, grund};
    Bytes grundBytes;
    std::memcpy(&grundBytes, &grund8, sizeof grundBytes);
    const Worte grundAnteil = __builtin_convertvector(grundBytes, Worte) * uint16_t(256 - a);
    const uint16_t anteil = uint16_t(a);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        Bytes b;
        std::memcpy(&b, q + x, sizeof b);
        const Worte w = (__builtin_convertvector(b, Worte) * anteil + grundAnteil) >> 8;
        const Bytes r = __builtin_convertvector(w, Bytes);
        std::memcpy(z + x, &r, sizeof r);
    }
    if (x < n) {
        // The last few through a line of eight.
        Bytes b{};
        std::memcpy(&b, q + x, size_t(n - x) * 4);
        const Worte w = (__builtin_convertvector(b, Worte) * anteil + grundAnteil) >> 8;
        const Bytes r = __builtin_convertvector(w, Bytes);
        std::memcpy(z + x, &r, size_t(n - x) * 4);
    }
}

}  // namespace

// ---------------------------------------------------------------- SeitenBereich

class SeitenBereich::Abbild : public QWidget {
public:
    explicit Abbild(SeitenBereich* bereich) : QWidget(bereich), bereich_(bereich) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    const QImage& bild() const { return bild_; }
    void setBild(const QImage& bild) {
        bild_ = bild;
        ++bildNummer_;
        laeufe_.clear();
        zeileAb_.clear();
        vergessen();
    }
    // Counts the pictures set: which one another holder of it has.
    quint64 bildNummer() const { return bildNummer_; }
    qreal deckkraft = 1;
    int versatz = 0;

    // The window no longer holds the frame `mischen` wrote last (something else was
    // painted there): the next one is written whole.
    void vergessen() {
        letztes_.reset();
        imFenster_.reset();
    }

    // The window at `ort` shows the frame as it stands, composed past its own image,
    // which still holds what was written there before.
    void anderswoGezeigt(const QRect& ort) {
        imFenster_ = Frame{ort, anteil(), versatz, palette().window().color().rgba()};
    }
    // Whether the window shows a frame its image does not hold.
    bool fensterAnders() const { return imFenster_.has_value(); }
    // The background the frames are mixed with, when it is one opaque colour (the
    // frames are mixed only then; other backgrounds are painted).
    std::optional<QRgb> grundFarbe() const {
        const QBrush pinsel = palette().window();
        if (pinsel.style() != Qt::SolidPattern || pinsel.color().alpha() != 255) return std::nullopt;
        return pinsel.color().rgba();
    }
    int anteil() const { return qBound(0, qRound(deckkraft * 256), 256); }

    // Whether the window at `ort` holds this very frame already: a frame at the same
    // opacity and place, or one more of background alone.
    bool schonDa(const QRect& ort) const {
        const std::optional<Frame>& f = imFenster_ ? imFenster_ : letztes_;
        if (!f || f->ort != ort) return false;
        const int a = anteil();
        return a == f->anteil && (versatz == f->versatz || a == 0);
    }

    // One frame into `r` (the widget's coordinates).
    // In bands of lines: Qt's raster engine hands a fill or blend of about a hundred
    // lines or more to its thread pool and waits for it, which at a fade's frame rate
    // costs more in waking threads than the blend itself. Every pixel is the same.
    void malen(QPainter& p, const QRect& r) const {
        constexpr int kBand = 64;
        const qreal dpr = bild_.devicePixelRatio();
        for (int y = r.top(); y <= r.bottom(); y += kBand) {
            const QRect band(r.left(), y, r.width(), std::min(kBand, r.bottom() + 1 - y));
            p.setOpacity(1);
            p.fillRect(band, palette().window());
            if (anteil() == 0) continue;  // background alone (where the new page is taken)
            p.setOpacity(deckkraft);
            const QRect ziel = band.intersected(QRect(QPoint(versatz, 0), bild_.deviceIndependentSize().toSize()));
            if (ziel.isEmpty()) continue;
            const QRectF quelle(QPointF(ziel.topLeft() - QPoint(versatz, 0)) * dpr, QSizeF(ziel.size()) * dpr);
            p.drawImage(QRectF(ziel), bild_, quelle);
        }
    }

    // The same frame written into the window's image at `ort` (its coordinates), each
    // pixel the page's mixed with the background by the opacity; false when the image
    // or the picture is of a kind this does not handle. `geschrieben` gets the part of
    // `ort` whose pixels changed (empty when none did).
    // Writing the pixels is what a frame costs, so when the window holds the frame
    // before, a pixel that is background in both frames (page background shifted
    // from the same place, or beyond the page) is left as it is.
    bool mischen(QPaintDevice* geraet, const QRect& ort, QRect* geschrieben) {
        if (geraet->devType() != QInternal::Image) return false;
        auto* fenster = static_cast<QImage*>(geraet);
        const QImage& quelle = bild_;
        const std::optional<QRgb> grundFarbe = this->grundFarbe();
        const auto passt = [](QImage::Format f) {
            return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
        };
        // Both kinds hold an opaque pixel alike; the pictures are of opaque pixels.
        if (!passt(fenster->format()) || !passt(quelle.format()) || !grundFarbe ||
            !qFuzzyCompare(fenster->devicePixelRatio(), quelle.devicePixelRatio()))
            return false;
        const qreal dpr = fenster->devicePixelRatio();
        const QRect pixel = inPixeln(ort, dpr);
        if (!fenster->rect().contains(pixel)) return false;
        const int a = anteil();
        const QRgb grund = *grundFarbe;
        const bool vorher = letztes_ && letztes_->ort == ort && letztes_->grund == grund;
        if (vorher && zeileAb_.empty()) grundLaeufeSuchen(grund);
        const int v = qRound(versatz * dpr);
        const int v0 = vorher ? qRound(letztes_->versatz * dpr) : v;
        Zeile zeile(quelle, pixel.width(), v, a, grund);
        int oben = pixel.height(), unten = -1;
        for (int y = 0; y < pixel.height(); ++y) {
            auto* z = reinterpret_cast<QRgb*>(fenster->scanLine(pixel.top() + y)) + pixel.left();
            const QRgb* q = y < quelle.height() ? reinterpret_cast<const QRgb*>(quelle.constScanLine(y)) : nullptr;
            if (!vorher) {
                zeile.schreiben(z, q, 0, pixel.width());
            } else if (q) {
                // The columns between the background runs, each run narrowed by the shift
                // of either frame.
                int x = 0;
                bool etwas = false;
                for (int i = zeileAb_[y]; i < zeileAb_[y + 1]; i += 2) {
                    const int von = int(std::clamp<qint64>(qint64(laeufe_[i]) + std::max(v, v0), 0, pixel.width()));
                    const int bis = int(std::clamp<qint64>(qint64(laeufe_[i + 1]) + std::min(v, v0), 0, pixel.width()));
                    if (bis <= von) continue;
                    if (von > x) {
                        zeile.schreiben(z, q, x, von);
                        etwas = true;
                    }
                    x = std::max(x, bis);
                }
                if (x < pixel.width()) {
                    zeile.schreiben(z, q, x, pixel.width());
                    etwas = true;
                }
                if (!etwas) continue;
            } else {
                continue;  // below the picture: background in both frames
            }
            oben = std::min(oben, y);
            unten = y;
        }
        letztes_ = Frame{ort, a, versatz, grund};
        if (!geschrieben) return true;
        if (unten < oben) {
            *geschrieben = QRect();
        } else {
            const int von = int(std::floor(oben / dpr)), bis = int(std::ceil((unten + 1) / dpr));
            *geschrieben = QRect(ort.left(), ort.top() + von, ort.width(), bis - von).intersected(ort);
        }
        return true;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        vergessen();
        bereich_->bildUhr_.start();
        const bool insFenster = bereich_->fangen_;  // the paint that takes the new page, into the window
        bereich_->abbildGemalt(e->region());
        const QRect ort(mapTo(window(), QPoint(0, 0)), size());
        QPainter p(this);
        // A frame of the page painted whole into the window's own image (the first of a
        // fade): written there as the frames painted straight are, at their cost rather
        // than the painter's (which blends the picture onto the background it filled),
        // and the frames after it go on from it.
        if (anteil() > 0 && e->region().contains(rect()) && bereich_->fensterNurRaster()) {
            QPaintDevice* ziel = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
            QBackingStore* speicher = window()->backingStore();
            if (ziel && speicher && ziel == speicher->paintDevice()) {
                p.end();
                if (mischen(ziel, ort, nullptr)) return;
                p.begin(this);
            }
        }
        malen(p, e->rect());
        // A frame of background alone is the same however it was painted (as it is where
        // the new page is taken at a tab's switch): the frames after it go on from it.
        if (insFenster && anteil() == 0 && e->region().contains(rect()))
            letztes_ = Frame{ort, 0, versatz, palette().window().color().rgba()};
    }
    void hideEvent(QHideEvent* e) override {
        vergessen();
        QWidget::hideEvent(e);
    }

private:
    // One line of a frame: the page mixed with the background (see seiteMischen);
    // background beside the picture.
    struct Zeile {
        Zeile(const QImage& quelle, int breite, int v, int a, QRgb grund)
            : von(std::max(0, v)), bis(std::min(breite, v + int(quelle.width()))), v(v), anteil(a), grund(grund) {}
        // Columns [x0, x1) of the line `z`, the picture's line `q` (null below it). At no
        // opacity the page mixes to the background.
        void schreiben(QRgb* z, const QRgb* q, int x0, int x1) const {
            if (!q || von >= bis || anteil == 0) {
                std::fill(z + x0, z + x1, grund);
                return;
            }
            const int m0 = std::clamp(x0, von, bis), m1 = std::clamp(x1, von, bis);
            std::fill(z + x0, z + std::max(x0, m0), grund);
            std::fill(z + std::min(x1, std::max(x0, m1)), z + x1, grund);
            if (m1 > m0) seiteMischen(z + m0, q + (m0 - v), m1 - m0, anteil, grund);
        }
        int von, bis, v;
        int anteil;
        QRgb grund;
    };

    // The runs of background in each line of the picture, as [start, end) pairs; a
    // run at either edge reaches on beyond it (the frame's background goes on there).
    // Runs shorter than a few pixels are not worth leaving out.
    void grundLaeufeSuchen(QRgb grund) {
        constexpr int kKuerzester = 16;
        constexpr int kFern = 1 << 28;
        laeufe_.clear();
        zeileAb_.assign(1, 0);
        zeileAb_.reserve(bild_.height() + 1);
        const int w = bild_.width();
        using Pixel4 = uint32_t __attribute__((vector_size(16)));
        const Pixel4 grund4 = {grund, grund, grund, grund};
        for (int y = 0; y < bild_.height(); ++y) {
            const auto* q = reinterpret_cast<const QRgb*>(bild_.constScanLine(y));
            int x = 0;
            while (x < w) {
                // Past the page's own pixels four at a time.
                while (x + 4 <= w) {
                    Pixel4 p;
                    std::memcpy(&p, q + x, 16);
                    const Pixel4 gleich = p == grund4;
                    if (gleich[0] | gleich[1] | gleich[2] | gleich[3]) break;
                    x += 4;
                }
                while (x < w && q[x] != grund) ++x;
                if (x >= w) break;
                const int anfang = x;
                while (x < w && q[x] == grund) ++x;
                if (x - anfang >= kKuerzester || anfang == 0 || x == w) {
                    laeufe_.push_back(anfang == 0 ? -kFern : anfang);
                    laeufe_.push_back(x == w ? kFern : x);
                }
            }
            zeileAb_.push_back(int(laeufe_.size()));
        }
    }

    struct Frame {
        QRect ort;
        int anteil;
        int versatz;
        QRgb grund;
    };
    QImage bild_;
    std::optional<Frame> letztes_;   // the frame the window holds, as `mischen` wrote it
    std::optional<Frame> imFenster_; // the frame the window shows instead, see anderswoGezeigt
    quint64 bildNummer_ = 0;
    std::vector<int> laeufe_;        // background runs of the picture, see grundLaeufeSuchen
    std::vector<int> zeileAb_;       // each line's first entry in laeufe_ (one more at the end)
    SeitenBereich* bereich_;
};

SeitenBereich::SeitenBereich(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("seiten-bereich"));
    stapel_ = new QStackedWidget(this);
    stapel_->setObjectName(QStringLiteral("seiten-stapel"));
    stapel_->installEventFilter(this);
    abbild_ = new Abbild(this);
}

SeitenBereich::~SeitenBereich() = default;

bool SeitenBereich::bildVomServer() const { return abbild_->isVisible() && abbild_->fensterAnders(); }

bool SeitenBereich::eventFilter(QObject* o, QEvent* e) {
    // The window's own pixels show the page once the whole page has been painted with
    // no picture over it.
    if (o == stapel_ && e->type() == QEvent::Paint && !abbild_->isVisible() &&
        static_cast<QPaintEvent*>(e)->region().contains(stapel_->rect()))
        fensterZeigtSeite_ = true;
    return QWidget::eventFilter(o, e);
}

// Whether a widget outside the page lies over it (a notice, the splash, a tour): the
// window's pixels of the page area then show more than the page.
bool SeitenBereich::seiteVerdeckt() const {
    const QWidget* w = stapel_;
    QRect r = stapel_->rect();
    while (w && !w->isWindow()) {
        const QWidget* eltern = w->parentWidget();
        if (!eltern) break;
        r.translate(w->pos());
        bool darueber = false;
        for (const QObject* o : eltern->children()) {
            if (o == w) {
                darueber = true;
                continue;
            }
            const auto* k = qobject_cast<const QWidget*>(o);
            if (darueber && k && k != abbild_ && !k->isWindow() && k->isVisible() && k->geometry().intersects(r))
                return true;
        }
        w = eltern;
    }
    return false;
}

// Whether the window shows its backing store's image alone: a window that also holds
// views drawn by the graphics card (video) composes them with it on the way to the
// screen, so its image is not what the screen shows.
bool SeitenBereich::fensterNurRaster() const {
    const QWindow* nativ = window()->windowHandle();
    return nativ && nativ->surfaceType() == QSurface::RasterSurface;
}

// The window's pixels of the page area, when its backing store is an image that holds
// them; null otherwise. Copied where the X server takes its pictures from, when it
// composes the frames.
QImage SeitenBereich::fensterPixel() {
    if (!fensterNurRaster()) return {};
    QBackingStore* speicher = window()->backingStore();
    QPaintDevice* geraet = speicher ? speicher->paintDevice() : nullptr;
    if (!geraet || geraet->devType() != QInternal::Image) return {};
    const auto* fenster = static_cast<const QImage*>(geraet);
    const qreal dpr = window()->devicePixelRatio();
    const QRect ort(stapel_->mapTo(window(), QPoint(0, 0)), stapel_->size());
    const QRect pixel = inPixeln(ort, dpr);
    if (!fenster->rect().contains(pixel)) return {};
    QImage bild;
    if (ServerBlende* s = server()) bild = s->bildFlaeche(pixel.size(), fenster->format());
    if (bild.isNull()) {
        bild = fenster->copy(pixel);
    } else {
        const size_t breite = size_t(pixel.width()) * 4;
        for (int y = 0; y < pixel.height(); ++y)
            std::memcpy(bild.scanLine(y), fenster->constScanLine(pixel.top() + y) + size_t(pixel.left()) * 4, breite);
    }
    bild.setDevicePixelRatio(dpr);
    return bild;
}

// The page as it stands: the window's own pixels of it when they show it and nothing
// else, which costs a copy; else the page painted once more into a picture.
QImage SeitenBereich::seitenBild() {
    if (fensterZeigtSeite_ && !seiteVerdeckt())
        if (QImage bild = fensterPixel(); !bild.isNull()) return bild;
    return stapel_->grab().toImage();
}

void SeitenBereich::seiteGewechselt() {
    // The page shown anew paints itself into the window under the picture, which
    // lets it through for that one paint and takes the page's pixels as its picture:
    // the page is painted once, where it is painted anyway.
    abbildAlt_ = true;
    if (!abbild_->isVisible() || !window()->backingStore()) return;
    fangen_ = true;
    bildSauber_ = false;
    abbild_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    abbild_->update();
}

void SeitenBereich::abbildGemalt(const QRegion& region) {
    if (!fangen_) {
        // Painted for anything but a frame painted straight into the window: what lies
        // beneath may have changed since the picture was taken.
        bildSauber_ = false;
        return;
    }
    fangen_ = false;
    QImage bild;
    if (region.contains(abbild_->rect()) && !seiteVerdeckt()) bild = fensterPixel();
    if (bild.isNull()) {
        bild = stapel_->grab().toImage();
    } else {
        bildSauber_ = true;
    }
    abbild_->setBild(bild);
    abbildAlt_ = false;
}

// Paints the frame straight into the window's backing store and shows it there, past
// the widgets' repaint: a frame costs its pixels, not a walk through the window's
// widgets. Only while the picture lies alone over the page (nothing of the shell over
// it) and the backing store is one the window shows directly; false otherwise.
bool SeitenBereich::direktMalen() {
    if (!abbild_->isVisible() || fangen_ || !abbild_->testAttribute(Qt::WA_OpaquePaintEvent)) return false;
    QWidget* fenster = window();
    QBackingStore* speicher = fenster->backingStore();
    QWindow* nativ = fenster->windowHandle();
    if (!speicher || !nativ || !nativ->isExposed() || !fensterNurRaster() || seiteVerdeckt()) return false;
    const QRect ort(abbild_->mapTo(fenster, QPoint(0, 0)), abbild_->size());
    // The same frame once more (the end of a fade, background alone) is not painted.
    if (abbild_->schonDa(ort)) return true;
    bildUhr_.start();
    if (serverMalen(ort)) return true;
    // After frames composed past the window's image, the image is written whole.
    if (abbild_->fensterAnders()) abbild_->vergessen();
    const QRegion region(ort);
    speicher->beginPaint(region);
    QPaintDevice* geraet = speicher->paintDevice();
    if (!geraet) {
        speicher->endPaint();
        return false;
    }
    QRect geschrieben = ort;
    if (!abbild_->mischen(geraet, ort, &geschrieben)) {
        abbild_->vergessen();
        QPainter p(geraet);
        p.setClipRect(ort);
        p.translate(ort.topLeft());
        abbild_->malen(p, abbild_->rect());
    }
    speicher->endPaint();
    if (!geschrieben.isEmpty()) speicher->flush(geschrieben, nativ);
    return true;
}

// A frame between the ends composed by the X server (see ServerBlende); false where it
// cannot, and the frame is mixed here. The last frame, the page itself, is always
// written into the window's own image, which then holds the page as it stands.
bool SeitenBereich::serverMalen(const QRect& ort) {
    const int a = abbild_->anteil();
    if (a == 256 && abbild_->versatz == 0) return false;
    ServerBlende* server = this->server();
    if (!server) return false;
    const QImage& bild = abbild_->bild();
    const qreal dpr = window()->devicePixelRatio();
    const std::optional<QRgb> grund = abbild_->grundFarbe();
    if (bild.isNull() || !qFuzzyCompare(bild.devicePixelRatio(), dpr) || !grund) return false;
    const QRect pixel = inPixeln(ort, dpr);
    if (!inPixeln(window()->rect(), dpr).contains(pixel)) return false;
    if (serverBild_ != abbild_->bildNummer()) {
        if (!server->bildSetzen(bild)) return false;
        serverBild_ = abbild_->bildNummer();
    }
    if (!server->malen(pixel, a, qRound(abbild_->versatz * dpr), *grund)) return false;
    abbild_->anderswoGezeigt(ort);
    return true;
}

// The X server's composing for the window as it stands; null where it cannot.
ServerBlende* SeitenBereich::server() {
    QWindow* nativ = window()->windowHandle();
    if (server_ && !server_->fuerFenster(nativ)) {
        server_.reset();
        serverVersucht_ = false;
    }
    if (!server_ && !serverVersucht_ && nativ && fensterNurRaster()) {
        serverVersucht_ = true;
        server_ = ServerBlende::fuer(nativ);
        serverBild_ = 0;
    }
    return server_.get();
}

void SeitenBereich::setBlende(qreal t, int richtung) {
    t_ = t;
    richtung_ = richtung;
    if (t <= 0) {
        // The end: the page itself again. When the picture is the page as it stands
        // (taken from the window's pixels after its last paint, with nothing painted
        // over the page since but frames), the last frame shows exactly what the page
        // would paint, and it stays without a repaint; else the page paints anew.
        const bool sauber = bildSauber_ && !fangen_ && abbild_->isVisible() && !abbildAlt_;
        if (sauber) {
            abbild_->deckkraft = 1;
            abbild_->versatz = 0;
        }
        if (sauber && direktMalen()) {
            stillVerbergen();
            fensterZeigtSeite_ = true;
        } else {
            abbild_->hide();
        }
        abbild_->setBild(QImage());
        abbild_->setAttribute(Qt::WA_OpaquePaintEvent, true);
        abbildAlt_ = true;
        fangen_ = false;
        bildSauber_ = false;
        return;
    }
    if (fangen_) {
        // Still waiting for the paint that takes the new page's picture.
        abbild_->update();
        return;
    }
    if (abbildAlt_) {
        abbild_->setBild(seitenBild());
        abbildAlt_ = false;
    }
    if (!abbild_->testAttribute(Qt::WA_OpaquePaintEvent)) abbild_->setAttribute(Qt::WA_OpaquePaintEvent, true);
    abbild_->deckkraft = 1.0 - t;
    abbild_->versatz = qRound(t * 0.02 * width()) * richtung;
    if (!abbild_->isVisible()) {
        fensterZeigtSeite_ = false;
        abbild_->setGeometry(rect());
        abbild_->raise();
        abbild_->show();
        return;  // its first frame comes with the paint its showing asks for
    }
    if (!direktMalen()) abbild_->update();
}

// Hides the picture without asking the page beneath to paint: the window already
// shows what the page would paint there.
void SeitenBereich::stillVerbergen() {
    abbild_->setUpdatesEnabled(false);
    abbild_->hide();
    abbild_->setUpdatesEnabled(true);
}

void SeitenBereich::zeigen(int index) {
    // A hidden page keeps its updates turned off. The stack turns the updates of its
    // pages off and on again around a switch, which walks every widget of every page;
    // it then passes over all but the page it hides and the one it shows.
    if (QWidget* neu = stapel_->widget(index)) neu->setUpdatesEnabled(true);
    stapel_->setCurrentIndex(index);
    for (int i = 0; i < stapel_->count(); ++i)
        if (i != stapel_->currentIndex()) stapel_->widget(i)->setUpdatesEnabled(false);
}

bool SeitenBereich::umfasst(const QWidget* w) const { return w && stapel_->isAncestorOf(w); }

void SeitenBereich::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    stapel_->setGeometry(rect());
    abbild_->setGeometry(rect());
    abbildAlt_ = true;
    bildSauber_ = false;
}

// ---------------------------------------------------------------- MainShell

MainShell::MainShell(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("main-shell"));

    auto* inhalt = new QWidget;
    inhalt->setObjectName(QStringLiteral("shell-inhalt"));
    auto* zeile = new QHBoxLayout(inhalt);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    sidebar_ = new Sidebar(state_, inhalt);
    sidebar_->setCueImport([this] {
        showCueImportDialog(this, state_,
                            [this](const QList<ImportedCue>& cues, const QString& gewerk, const QString& szenenTitel,
                                   const std::optional<QString>& szeneId) {
                                return state_.importCues(cues, gewerk, szenenTitel, szeneId);
                            });
    });
    sidebar_->setProduktionsDialog([this] { _ProdDialog::zeigen(this, state_); });
    sidebar_->setNeueProduktion([this] { _ProdDialog::_promptNewProduction(this, state_); });
    zeile->addWidget(sidebar_);

    auto* rechts = new QWidget(inhalt);
    auto* spalte = new QVBoxLayout(rechts);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    tabLeiste_ = new TabLeiste([this](int i) { _switchTab(i); }, rechts);
    spalte->addWidget(tabLeiste_);
    auto* banner = new SperrBanner(rechts);
    banner_ = banner;
    bannerTitel_ = banner->titel;
    bannerText_ = banner->text;
    banner_->hide();
    spalte->addWidget(banner_);
    seiten_ = new SeitenBereich(rechts);
    bauer_.resize(tabs::anzahl);
    beiSeite_.resize(tabs::anzahl);
    for (int i = 0; i < tabs::anzahl; ++i) {
        seiten_->stapel()->addWidget(new PlatzhalterSeite(i));
    }
    // The screens are built when their tab is first shown (or asked for): a large
    // production made every one of them walk its cues before the first frame.
    setSeitenBauer(tabs::uebersicht, [this] { return new OverviewScreen(state_); });
    setSeitenBauer(tabs::planer, [this] {
        auto* planer = new PlanerScreen(state_);
        planer->setVorwaermen(true);
        return planer;
    });
    // The settings, with the shared-production section in "Produktionen & Daten".
    setSeitenBauer(tabs::einstellungen, [this] {
        auto* einstellungen = new SettingsScreen(state_);
        einstellungen->setGeteilt(geteiltAbschnitt(state_));
        return einstellungen;
    });
    // The planner's search button and colour picker use the shell's search and mixer.
    planerNahtstellen().globaleSuche = [](QWidget* kontext, AppState& s, const QString& text) {
        showGlobalSearch(kontext, s, text);
    };
    // The cue sheet shows every ground plan of the production in its light variant.
    planerNahtstellen().grundbuehnenBilder = [](const Production& p) { return grundbuehnenBilder(p); };
    planerNahtstellen().cueSheetPdf = [](const Production& p, const QMap<QString, QByteArray>& bilder, const QString& gewerk) {
        return CueSheetPdf::generate(p, bilder, {gewerk, {}});
    };
    setFarbMischerBauer([](const QColor& start, std::function<void(const QColor&)> geaendert, QWidget* parent) -> QWidget* {
        return new ColorMixer(start, std::move(geaendert), 240, parent);
    });
    setMiniStageBauer([](AppState& s, const QString& sceneId, const QString& cueId, QWidget* parent) -> QWidget* {
        return new MiniStageWidget(s, sceneId, cueId, parent);
    });
    setSeitenBauer(tabs::grundbuehnen, [this] { return new GrundbuehnenScreen(state_); });
    setSeitenBauer(tabs::gewerk, [this] { return new GewerkScreen(state_); });
    // The prompt book opens the cast manager with a jump to a role's first entrance.
    TextbookScreen::setBesetzungsDialog([](QWidget* eltern, AppState& s, std::function<void(const QString&)> zurRolle) {
        showCastManagerDialog(eltern, s, std::move(zurRolle));
    });
    setSeitenBauer(tabs::termine, [this] { return new ScheduleScreen(state_); });
    setSeitenBauer(tabs::textbuch, [this] { return new TextbookScreen(state_); });
    setSeitenBauer(tabs::probe, [this] { return new ProbenScreen(state_); });
    setSeitenBauer(tabs::checklisten, [this] { return new ChecklistenScreen(state_); });
    // The Audio Mark's keys work as soon as its tab comes up.
    setSeitenBauer(tabs::zeitplaner, [this] {
        auto* zeitplaner = new ZeitplanerScreen(state_);
        return new SeitenFokus(zeitplaner->tastenFokus(), [] { return true; }, zeitplaner);
    });
    // The performance screen takes the keyboard focus whenever its tab comes up.
    setSeitenBauer(tabs::vorstellung, [this] {
        auto* vorstellung = new VorstellungScreen(state_);
        return new SeitenFokus(vorstellung, [vorstellung] { return vorstellung->darfFokusHolen(); }, vorstellung);
    });
    spalte->addWidget(seiten_, 1);
    zeile->addWidget(rechts, 1);

    fokus_ = new FokusImProgramm(inhalt, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(fokus_);

    blende_ = new QVariantAnimation(this);
    blende_->setDuration(kBlendeMs);
    blende_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(blende_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { blendeSchritt(v.toReal()); });
    connect(blende_, &QVariantAnimation::finished, this, &MainShell::blendeFertig);

    tabLeiste_->setSitzungsKlick([this] {
        if (sitzungsUebersicht_) sitzungsUebersicht_([this] { _switchTab(tabs::einstellungen); });
    });
    suche_ = [this] { showGlobalSearch(this, state_); };
    tastenkuerzel();
    auto* karte = new OrdnerFortschrittAnzeige(state_);
    ueberlagern(karte, Ort::UntenRechts);
    karte->sofortAufbauen();  // hidden until a copy has lasted its 800 ms
    splash_ = new SplashScreen([this] { splashWeg(); });
    ueberlagern(splash_, Ort::Ganz);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) { fokusGeaendert(jetzt); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainShell::lebenszyklus);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Being ended: what is being typed is taken as leaving the field would take it,
        // every pending save now, then the run counts as ended cleanly.
        laufendeEingabenBeenden();
        state_.vorDemBeenden();
        AbsturzWache::laufEndetSauber();
    });

    // The state's current tab is where the shell starts.
    if (state_.currentTab >= 0 && state_.currentTab < tabs::anzahl) sichtbar_ = vorher_ = angefragt_ = state_.currentTab;
    seite(sichtbar_);
    seiten_->zeigen(sichtbar_);
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

MainShell::~MainShell() {
    // The children still to go (the welcome dialog among them) move the focus as they close;
    // by then this is no longer a MainShell, so the application must stop telling it.
    if (qApp) disconnect(qApp, nullptr, this, nullptr);
    state_.flushPendingSave();
}

QWidget* MainShell::seite(int index) const {
    if (index >= 0 && index < bauer_.size() && bauer_[index]) const_cast<MainShell*>(this)->seiteBauen(index);
    return seiten_->stapel()->widget(index);
}

void MainShell::setSeite(int index, QWidget* seite) {
    if (index >= 0 && index < bauer_.size()) bauer_[index] = {};
    seiteEinsetzen(index, seite);
}

void MainShell::setSeitenBauer(int index, std::function<QWidget*()> bauer) {
    if (index < 0 || index >= bauer_.size()) return;
    bauer_[index] = std::move(bauer);
    // The tab shown gets its page at once; any other when it is first shown.
    if (index == sichtbar_ && isVisible()) seiteBauen(index);
}

bool MainShell::seiteGebaut(int index) const { return index >= 0 && index < bauer_.size() && !bauer_[index]; }

void MainShell::beiSeite(int index, std::function<void(QWidget*)> was) {
    if (index < 0 || index >= beiSeite_.size()) return;
    if (seiteGebaut(index)) {
        was(seiten_->stapel()->widget(index));
        return;
    }
    beiSeite_[index].append(std::move(was));
}

void MainShell::seiteBauen(int index) {
    std::function<QWidget*()> bauer = std::exchange(bauer_[index], {});
    if (bauer) seiteEinsetzen(index, bauer());
}

void MainShell::seiteEinsetzen(int index, QWidget* seite) {
    QStackedWidget* st = seiten_->stapel();
    QWidget* alt = st->widget(index);
    if (!alt || alt == seite) return;
    st->insertWidget(index, seite);
    st->removeWidget(alt);
    alt->deleteLater();
    seiten_->zeigen(sichtbar_);
    if (index < beiSeite_.size())
        for (const std::function<void(QWidget*)>& was : std::exchange(beiSeite_[index], {})) was(seite);
}

bool MainShell::_schlank() const { return state_.vsSchlank && angefragt_ == tabs::vorstellung && !tourLaeuft_; }

bool MainShell::_gesperrt() const {
    return state_.sharedEditLocked() && sichtbar_ != tabs::vorstellung && sichtbar_ != tabs::uebertitel;
}

void MainShell::tastenkuerzel() {
    // Ctrl stands for the command key; key repeat triggers them again.
    auto kuerzel = [this](QKeySequence folge, std::function<void()> aktion) {
        auto* k = new QShortcut(folge, this);
        k->setContext(Qt::WindowShortcut);
        k->setAutoRepeat(true);
        connect(k, &QShortcut::activated, this, std::move(aktion));
    };
    // Undo, redo and quit: the platform's own keys and the ones named for the command
    // key, each once (two shortcuts on one sequence would block each other).
    auto mitPlattform = [&kuerzel](QKeySequence::StandardKey standard, QList<QKeySequence> folgen,
                                   std::function<void()> aktion) {
        for (const QKeySequence& f : QKeySequence::keyBindings(standard))
            if (!f.isEmpty() && !folgen.contains(f)) folgen.append(f);
        for (const QKeySequence& f : folgen) kuerzel(f, aktion);
    };
    mitPlattform(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { state_.undo(); });
    mitPlattform(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, [this] { state_.redo(); });
    // Closing the main window ends the program the ordinary way (the last window).
    mitPlattform(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] {
        if (QWidget* w = window()) w->close();
    });
    for (int i = 0; i <= 8; ++i)
        kuerzel(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), [this, i] { _switchTab(i); });
    kuerzel(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { _switchTab(tabs::vorstellung); });
    kuerzel(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        if (suche_) suche_();
    });
}

// ---- Building

void MainShell::aufbauen() {
    anfragenAufnehmen();
    tabLeiste_->setAusgewaehlt(angefragt_);
    tabLeiste_->setSitzung(sitzungsQuelle_ ? sitzungsQuelle_() : std::nullopt);
    // The slim performance view hides sidebar and tab bar; both stay alive.
    const bool schlank = _schlank();
    sidebar_->setVisible(!schlank);
    tabLeiste_->setVisible(!schlank);
    banner_->setVisible(_gesperrt());
    if (tourOverlay_) tourOverlay_->setIndex(tourIndex_);
}

void MainShell::anfragenAufnehmen() {
    // A refused edit in view-only mode: one notice in 4 s at most.
    if (state_.nurAnsehenAbgelehnt) {
        state_.nurAnsehenAbgelehnt = false;
        const QDateTime jetzt = QDateTime::currentDateTimeUtc();
        if (!letzterNurAnsehenHinweis_ || letzterNurAnsehenHinweis_->msecsTo(jetzt) > kNurAnsehenAbstandMs) {
            letzterNurAnsehenHinweis_ = jetzt;
            QTimer::singleShot(0, this, [this] {
                HinweisHost* host = HinweisHost::von(this);
                if (!host) return;
                Hinweis h;
                h.schluessel = QStringLiteral("nur-ansehen-hinweis");
                h.text = AppLocalizations::of(this).waehle(
                    QStringLiteral("Ohne Verbindung zum Server-Ordner kannst du nur ansehen. Die Änderung ist zurückgenommen."),
                    QStringLiteral("Without the server folder you can only view. The change was undone."));
                host->zeigen(h);
            });
        }
    }
    // A merge (the shared file, the live session, a field committed over a value that
    // arrived while it was typed in) overwrote text: named with both values, the
    // overwritten one kept in a rehearsal note.
    if (state_.konfliktHinweisNummer() != gezeigterKonflikt_) {
        gezeigterKonflikt_ = state_.konfliktHinweisNummer();
        const QStringList texte = state_.konfliktHinweise();
        if (!texte.isEmpty())
            QTimer::singleShot(0, this, [this, texte] {
                HinweisHost* host = HinweisHost::von(this);
                if (!host) return;
                const AppLocalizations& l = AppLocalizations::of(this);
                Hinweis h;
                h.schluessel = QStringLiteral("abgleich-konflikt");
                h.dauerMs = 15000;
                h.schliessenKnopf = true;
                h.icon = ic::warning;
                QString text = texte.first().left(400);
                if (texte.size() > 1)
                    text += l.waehle(QStringLiteral("\n… und %1 weitere."), QStringLiteral("\n… and %1 more.")).arg(texte.size() - 1);
                h.text = text + l.waehle(QStringLiteral("\nDie überschriebene Fassung steht als Notiz bei den Probennotizen."),
                                         QStringLiteral("\nThe overwritten version is kept as a note among the rehearsal notes."));
                host->zeigen(h);
            });
    }
    // A cue edit refused for the working role's department.
    if (state_.deniedGewerk) {
        const QString gewerk = *state_.deniedGewerk;
        const bool liste = state_.deniedListe;
        state_.deniedGewerk.reset();
        state_.deniedListe = false;
        QTimer::singleShot(0, this, [this, gewerk, liste] {
            HinweisHost* host = HinweisHost::von(this);
            if (!host) return;
            Hinweis h;
            h.schluessel = QStringLiteral("gewerk-verweigert");
            h.dauerMs = 5000;
            h.text = liste ? state_.verweigertListeText(gewerk) : state_.verweigertText(gewerk);
            host->zeigen(h);
        });
    }
    // A cue made in a department other than the shared file's role: offer to take it back.
    if (state_.fremdesGewerkHinweis) {
        const FremdesGewerkHinweis f = *state_.fremdesGewerkHinweis;
        state_.fremdesGewerkHinweis.reset();
        QTimer::singleShot(0, this, [this, f] {
            HinweisHost* host = HinweisHost::von(this);
            if (!host) return;
            Hinweis h;
            h.schluessel = QStringLiteral("fremdes-gewerk");
            h.dauerMs = 6000;
            h.text = f.text;
            h.aktion = HinweisAktion{AppLocalizations::of(this).waehle(QStringLiteral("Rückgängig"), QStringLiteral("Undo")),
                                     ic::undo, [this, f] { state_.deleteCue(f.sceneId, f.cueId); }};
            host->zeigen(h);
        });
    }
    // A failed store write: told once; the state sets it again only after a good write.
    if (state_.speicherFehler) {
        const QString text = *state_.speicherFehler;
        state_.speicherFehler.reset();
        QTimer::singleShot(0, this, [this, text] {
            HinweisHost* host = HinweisHost::von(this);
            if (!host) return;
            Hinweis h;
            h.schluessel = QStringLiteral("speicher-fehler");
            h.dauerMs = 8000;
            h.text = text;
            h.farbe = hinweisRot();
            host->zeigen(h);
        });
    }
    // An automatic backup (at start, on the timer, before a move) that failed: told once.
    if (state_.backupHinweis) {
        const QString text = *state_.backupHinweis;
        state_.backupHinweis.reset();
        QTimer::singleShot(0, this, [this, text] {
            HinweisHost* host = HinweisHost::von(this);
            if (!host) return;
            Hinweis h;
            h.schluessel = QStringLiteral("sicherung-fehler");
            h.dauerMs = 10000;
            h.schliessenKnopf = true;
            h.text = text;
            h.farbe = hinweisRot();
            host->zeigen(h);
        });
    }
    // Stored productions that could not be read, once the backups are searched for them
    // (at the start or when the others were read after the first frame): told once.
    if (state_.unlesbarHinweis) {
        const QList<UnlesbareShow> shows = *state_.unlesbarHinweis;
        state_.unlesbarHinweis.reset();
        QTimer::singleShot(0, this, [this, shows] { unlesbareShowsMelden(shows); });
    }
    // An operation of several renames that an earlier run left half done: what the start
    // made of it, told once.
    if (state_.unterbrochenHinweis) {
        const AppState::UnterbrochenHinweis hinweis = *state_.unterbrochenHinweis;
        state_.unterbrochenHinweis.reset();
        QTimer::singleShot(0, this, [this, hinweis] {
            HinweisHost* host = HinweisHost::von(this);
            if (!host) return;
            Hinweis h;
            h.schluessel = QStringLiteral("unterbrochen");
            h.dauerMs = 10 * 60 * 1000;
            h.schliessenKnopf = true;
            h.text = hinweis.text;
            h.farbe = hinweis.ganz ? hinweisGruen() : hinweisRot();
            host->zeigen(h);
        });
    }
    // What the start found wrong with the box: told once, with the backup to restore
    // when it offers one. It stays until it is closed or acted on.
    if (state_.boxBefund) {
        const BoxBefund befund = *state_.boxBefund;
        state_.boxBefund.reset();
        QTimer::singleShot(0, this, [this, befund] {
            HinweisHost* host = HinweisHost::von(this);
            if (!host) return;
            Hinweis h;
            h.schluessel = QStringLiteral("box-befund");
            h.dauerMs = 10 * 60 * 1000;
            h.schliessenKnopf = true;
            h.text = AppStateSicherung::befundText(befund);
            h.farbe = hinweisRot();
            if (befund.sicherung)
                h.aktion = ausSicherungHolenAktion(
                    this, state_, AppStateSicherung::befundAktionText(), QStringLiteral("box-befund-geholt"),
                    [this, befund] { return AppStateSicherung::boxAusSicherungHolen(state_, befund); },
                    &AppStateSicherung::befundGeholtText);
            host->zeigen(h);
        });
    }
    // A tab request: taken and cleared; a switch only when it is not the requested tab.
    if (state_.requestedTab) {
        const int tab = *state_.requestedTab;
        state_.requestedTab.reset();
        if (tab != angefragt_ && tab >= 0 && tab < tabs::anzahl) QTimer::singleShot(0, this, [this, tab] { _switchTab(tab); });
    }
    // Tour requests wait while a tour shows and are taken up by the first build after it.
    if (state_.tourStarten && !tourLaeuft_) {
        state_.tourStarten = false;
        QTimer::singleShot(0, this, [this] { _startTour(false, state_.arbeitsRolle); });
    }
    if (state_.tourAusfuehrlichStarten && !tourLaeuft_) {
        state_.tourAusfuehrlichStarten = false;
        QTimer::singleShot(0, this, [this] { _startDetailedTour(); });
    }
}

void MainShell::sitzungGeaendert() { tabLeiste_->setSitzung(sitzungsQuelle_ ? sitzungsQuelle_() : std::nullopt); }

void MainShell::setSitzungsQuelle(std::function<std::optional<SitzungsAnzeige>()> quelle) {
    sitzungsQuelle_ = std::move(quelle);
    sitzungGeaendert();
}

void MainShell::setSitzungsUebersicht(std::function<void(std::function<void()>)> zeigen) {
    sitzungsUebersicht_ = std::move(zeigen);
}

// ---- Switching tabs

void MainShell::_switchTab(int index) {
    if (index < 0 || index >= tabs::anzahl || index == angefragt_) return;
    angefragt_ = index;
    vorher_ = sichtbar_;
    // A tab not shown before gets its page now, before the fade: what asks for the
    // switch (a tour step, a jump) finds the page's parts at once, as it always did.
    seite(index);
    state_.setCurrentTab(index);
    // A switch during a fade starts the fade again from the page as it stands; only the
    // last one's end runs. (Setting the values of a stopped animation reports values of
    // its own, which are no step of the fade.)
    {
        const QSignalBlocker still(blende_);
        blende_->stop();
        blende_->setStartValue(0.0);
        blende_->setEndValue(1.0);
    }
    if (seiten_->blende() > 0) seiten_->setBlende(0, 0);
    blendeAus_ = true;
    blende_->start();
}

void MainShell::blendeSchritt(qreal t) {
    // The screen shows one frame per refresh. A step less than half a refresh after
    // the frame before (a late tick followed by one on time, or a tick right after the
    // new page's paint) would be replaced before it is seen: it is left out. Never
    // the ends, which the fade stops on.
    if (t > 0 && t < 1) {
        const QScreen* schirm = screen();
        const qreal hz = schirm && schirm->refreshRate() > 1 ? schirm->refreshRate() : 60.0;
        const qint64 seit = seiten_->nsSeitLetztemBild();
        if (seit >= 0 && seit < qint64(0.5e9 / hz)) return;
    }
    // Out to the left; in from the right when the new tab lies further right.
    const int richtung = blendeAus_ ? -1 : (sichtbar_ > vorher_ ? 1 : -1);
    seiten_->setBlende(t, richtung);
}

void MainShell::blendeFertig() {
    if (!blendeAus_) {
        seiten_->setBlende(0, 0);
        return;
    }
    sichtbar_ = angefragt_;
    seite(sichtbar_);
    seiten_->zeigen(sichtbar_);
    seiten_->seiteGewechselt();
    banner_->setVisible(_gesperrt());
    blendeAus_ = false;
    {
        const QSignalBlocker still(blende_);
        blende_->setStartValue(1.0);
        blende_->setEndValue(0.0);
    }
    blende_->start();
    emit tabGewechselt(sichtbar_);
}

// ---- Overlay layer

void MainShell::ueberlagern(QWidget* w, Ort ort) {
    w->setParent(this);
    ueberlagerungen_.append({w, ort});
    w->show();
    ueberlagerungenLegen();
}

QList<QWidget*> MainShell::ueberlagerungen() const {
    QList<QWidget*> l;
    for (const auto& [w, ort] : ueberlagerungen_)
        if (w) l.append(w);
    return l;
}

void MainShell::ueberlagerungenLegen() {
    for (const auto& [w, ort] : ueberlagerungen_) {
        if (!w) continue;
        if (ort == Ort::Ganz) {
            w->setGeometry(rect());
        } else {
            const QSize g = w->sizeHint().expandedTo(w->minimumSizeHint());
            w->setGeometry(width() - 16 - g.width(), height() - 16 - g.height(), g.width(), g.height());
        }
        w->raise();
    }
    if (splash_) splash_->raise();  // only the splash lies above a tour
}

void MainShell::splashWeg() {
    if (!splash_) return;
    splash_->hide();
    splash_->deleteLater();
    splash_ = nullptr;
}

void MainShell::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    ueberlagerungenLegen();
}

// ---- Focus, lifecycle

void MainShell::fokusGeaendert(QWidget* jetzt) {
    // View-only: a text field of a tab page may not take the focus, unless marked.
    if (!jetzt || !isVisible() || !_gesperrt()) return;
    if (!istTextEingabe(jetzt) || !seiten_->umfasst(jetzt) || NurAnsehenErlaubt::umfasst(jetzt)) return;
    jetzt->clearFocus();
    state_._nurAnsehenMelden();
}

void MainShell::lebenszyklus(Qt::ApplicationState zustand) {
    if (zustand != Qt::ApplicationActive) state_.flushPendingSave();
}

// ---- After the first frame

void MainShell::showEvent(QShowEvent* e) {
    StandAnsicht::showEvent(e);
    if (erstesBildGeplant_) return;
    erstesBildGeplant_ = true;
    // The window shows its first frame when it is first exposed (its expose paints and
    // hands the frame over at once): what waits for that frame runs after it, not before
    // it in the same turn of the event loop. A window already exposed (the shell put
    // into one on the screen) has shown a frame.
    QWindow* fenster = window()->windowHandle();
    if (!fenster || fenster->isExposed()) {
        QTimer::singleShot(0, this, &MainShell::nachDemErstenBild);
        return;
    }
    new NachDerAufdeckung(fenster, this, [this] { nachDemErstenBild(); });
}

void MainShell::nachDemErstenBild() {
    if (erstesBildGelaufen_) return;
    erstesBildGelaufen_ = true;
    state_.nachDemErstenBild();
    _maybeShowWelcome();
    updateHinweisZeigen();
    if (dateiKanal_.gebunden()) {
        QPointer<MainShell> selbst(this);
        DateienOeffnen::einrichten(dateiKanal_, [selbst](const QString& pfad) {
            if (selbst) showDateiOeffnen(selbst, selbst->state_, pfad);
        });
    }
}

void MainShell::updateHinweisZeigen() {
    if (!state_.updateHinweis || ausDemStore() || state_.currentTab == tabs::vorstellung) return;
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) return;
    QPointer<MainShell> selbst(this);
    // Taken by `zustellen`: a shell closed while the check runs never hears of it.
    zustellen(checkForUpdate(version), this, [selbst](const UpdateResult& ergebnis) {
        const auto* neu = std::get_if<UpdateAvailable>(&ergebnis);
        if (!selbst || !neu) return;
        AppState& s = selbst->state_;
        const QString angeboten = neu->angeboten.version;
        if (!hinweisFaellig(s.updateHinweis, s.currentTab == tabs::vorstellung, angeboten, s.updateHinweisFassung))
            return;
        s.merkeUpdateHinweis(angeboten);
        HinweisHost* host = HinweisHost::von(selbst);
        if (!host) return;
        const AppLocalizations& l = AppLocalizations::of(selbst);
        Hinweis h;
        h.schluessel = QStringLiteral("update-hinweis");
        h.dauerMs = 12000;
        h.text = QStringLiteral("Kulisso ") + angeboten +
                 l.waehle(QStringLiteral(" ist da. Bitte bald installieren, ältere Fassungen bekommen keine Fehlerbehebungen."),
                          QStringLiteral(" is available. Please install it soon, older versions do not receive fixes."));
        h.aktion = HinweisAktion{l.waehle(QStringLiteral("Ansehen"), QStringLiteral("Show me")), std::nullopt, [selbst] {
                                     if (!selbst) return;
                                     // The settings open on "Hilfe & Info", where the versions are.
                                     if (auto* es = selbst->findChild<SettingsScreen*>())
                                         es->kategorieWaehlen(QStringLiteral("hilfe"));
                                     selbst->state_.requestedTab = tabs::einstellungen;
                                     selbst->state_.persistAndNotify();
                                 }};
        host->zeigen(h);
    });
}

void MainShell::unlesbareShowsMelden(const QList<UnlesbareShow>& shows) {
    HinweisHost* host = HinweisHost::von(this);
    if (shows.isEmpty() || !host) return;
    Hinweis h;
    h.schluessel = QStringLiteral("unlesbare-shows");
    h.dauerMs = 12000;
    h.text = AppStateSicherung::unlesbarText(shows);
    const bool angeboten = std::any_of(shows.begin(), shows.end(), [](const UnlesbareShow& u) { return u.sicherung.has_value(); });
    if (angeboten) {
        // An offer stays until it is taken or closed.
        h.dauerMs = 10 * 60 * 1000;
        h.schliessenKnopf = true;
        h.aktion = ausSicherungHolenAktion(
            this, state_, AppStateSicherung::unlesbarAktionText(), QStringLiteral("unlesbare-shows-geholt"),
            [this, shows] { return AppStateSicherung::unlesbareAusSicherungHolen(state_, shows); },
            &AppStateSicherung::unlesbarGeholtText);
    }
    host->zeigen(h);
}

// ---- Guided tours

TourOverlay* MainShell::tourOverlay() const { return tourOverlay_; }
WelcomeDialog* MainShell::willkommen() const { return willkommen_; }
SplashScreen* MainShell::splash() const { return splash_; }

QList<TourStep> MainShell::_activeTour() const {
    const AppLocalizations& l = AppLocalizations::of(this);
    const TourTasten tasten{state_.showKeys.value(QStringLiteral("next")), state_.showKeys.value(QStringLiteral("pageNext"))};
    return tourDetailed_ ? _detailTour(l, tasten) : _rollenTour(l, tourRolle_, tasten);
}

void MainShell::_startDetailedTour() {
    QPointer<MainShell> selbst(this);
    state_.loadExampleProduction();
    if (selbst) _startTour(true);
}

void MainShell::_startTour(bool detailed, const QString& rolle) {
    tourLaeuft_ = true;
    tourIndex_ = 0;
    tourDetailed_ = detailed;
    tourRolle_ = rolle;
    if (tourOverlay_) {  // a new start, perhaps of the other kind: a fresh overlay
        tourOverlay_->hide();
        tourOverlay_->deleteLater();
        tourOverlay_ = nullptr;
    }
    {
        TourOverlay::Eingaben e;
        e.steps = [this] { return _activeTour(); };
        e.resolveKey = [this](const TourStep& s) { return _resolveTourKey(s); };
        e.onNext = [this] { _tourNext(); };
        e.onPrev = [this] { _tourPrev(); };
        e.onClose = [this] { _finishTour(); };
        if (!detailed)
            e.onLoadExample = [this] {
                _finishTour();
                state_.loadExampleProduction();
            };
        e.tabKeys = [this] {
            QMap<int, QWidget*> m;
            for (int i = 0; i < tabs::anzahl; ++i)
                if (QWidget* t = tabLeiste_->tab(i)) m.insert(i, t);
            return m;
        };
        e.phaseColorFor = [](int i) { return _phaseColorForTab(i); };
        tourOverlay_ = new TourOverlay(std::move(e));
        ueberlagern(tourOverlay_, Ort::Ganz);
    }
    const QList<TourStep> steps = _activeTour();
    if (!steps.isEmpty()) _switchTab(steps.first().tab);
    _applyTourDeepLink();
    tourOverlay_->setIndex(tourIndex_);
    aufbauen();  // the slim performance view is off while a tour shows
}

void MainShell::_tourNext() {
    if (!tourLaeuft_) return;
    const QList<TourStep> steps = _activeTour();
    if (tourIndex_ >= steps.size() - 1) {
        _finishTour();
        return;
    }
    ++tourIndex_;
    _switchTab(steps[tourIndex_].tab);
    _applyTourDeepLink();
    if (tourOverlay_) tourOverlay_->setIndex(tourIndex_);
}

void MainShell::_tourPrev() {
    if (!tourLaeuft_ || tourIndex_ <= 0) return;
    --tourIndex_;
    const QList<TourStep> steps = _activeTour();
    _switchTab(steps[tourIndex_].tab);
    _applyTourDeepLink();
    if (tourOverlay_) tourOverlay_->setIndex(tourIndex_);
}

void MainShell::_finishTour() {
    state_.tourSetGbEditor(false);
    tourLaeuft_ = false;
    if (tourOverlay_) {
        tourOverlay_->hide();
        tourOverlay_->deleteLater();
        tourOverlay_ = nullptr;
    }
    // A request that came while the tour showed is taken up now.
    sofortAufbauen();
}

void MainShell::_applyTourDeepLink() {
    const QList<TourStep> steps = _activeTour();
    if (tourIndex_ < 0 || tourIndex_ >= steps.size()) return;
    const std::optional<QString>& link = steps[tourIndex_].deepLink;
    state_.tourSetGbEditor(link && *link == u"gbEditor");
    if (link && (*link == u"uebertitelBearbeiten" || *link == u"uebertitelFahren"))
        state_.tourSetUebertitelAnsicht(*link == u"uebertitelFahren" ? QStringLiteral("fahren") : QStringLiteral("bearbeiten"));
}

QWidget* MainShell::_resolveTourKey(const TourStep& step) const {
    if (step.anchorKey) return tourAnchor(*step.anchorKey)->element();
    switch (step.anchor) {
    case TourAnchor::tab: return tabLeiste_->tab(step.tab);
    case TourAnchor::sidebar: return sidebar_;
    case TourAnchor::center: return nullptr;
    }
    return nullptr;
}

// ---- Greeting

void MainShell::_maybeShowWelcome() {
    if (QSettings().value(QStringLiteral("onboarding_seen_v1")).toBool()) return;
    auto* d = new WelcomeDialog(this);
    willkommen_ = d;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    QPointer<MainShell> selbst(this);
    connect(d, &QDialog::finished, this, [selbst, d](int) {
        const std::optional<WelcomeErgebnis> e = d->ergebnis();
        if (!e || !selbst) return;  // closed otherwise: offered again at the next start
        if (e->nichtMehrZeigen || e->wahl != WelcomeChoice::dismiss) QSettings().setValue(QStringLiteral("onboarding_seen_v1"), true);
        switch (e->wahl) {
        case WelcomeChoice::rolle: {
            const QString rolle = e->rolle.value_or(QStringLiteral("alles"));
            selbst->state_.setArbeitsRolle(rolle);
            selbst->_startTour(false, rolle);
            break;
        }
        case WelcomeChoice::loadExample: selbst->state_.loadExampleProduction(); break;
        case WelcomeChoice::dismiss: break;
        }
    });
    d->show();
}

}  // namespace kulisso
