/*
 * Shows the prompt book page with its zoom, the console column, the running and coming cues and
 * the GO row. Page, selection, marks and pictures come from the binding's source when that is
 * active; otherwise the view opens the document itself and keeps them in members. Loading runs
 * from ensureDoc through callbacks of Seitenbilder, which drop their result when the view or its
 * load is no longer current. teileAufbauen refreshes the parts and records a stamp of the page
 * state, by which later calls see whether a build is due. anordnen sets the geometry and moves the
 * shared parts between the wide and the tall form.
 */
#include "screens/vorstellung/vorstellung_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_pdf_karten.h"
#include "screens/vorstellung/vorstellung_pdf_knopf.h"
#include "screens/vorstellung/vorstellung_pdf_seite.h"
#include "screens/vorstellung/vorstellung_vorschau.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/regiebuch/ansage_reihenfolge.h"
#include "utils/regiebuch/seitenbild.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

// ---- A painted button ---------------------------------------------------------------

VpKnopf::VpKnopf(Maler maler, QWidget* parent, QString schluessel)
    : QAbstractButton(parent), maler_(std::move(maler)), schluessel_(std::move(schluessel)) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// The key must name everything the look depends on: with the same non-empty key the new function
// is stored but no repaint is asked for, so a difference missing from the key would not show.
void VpKnopf::setMaler(Maler maler, const QString& schluessel) {
    maler_ = std::move(maler);
    // Without a key every function is a new look.
    if (schluessel.isEmpty()) ++fassung_;
    if (schluessel_ == schluessel && !schluessel.isEmpty()) return;
    schluessel_ = schluessel;
    update();
}

void VpKnopf::paintEvent(QPaintEvent*) {
    if (!maler_) return;
    QPainter p(this);
    // A disabled button is drawn without hover even while the pointer is on it.
    const bool an = isEnabled(), hover = hover_ && an;
    // The key joins look, version, hover and enabled state. A zoom button under the pointer with
    // version 0 gives "zoom|0|ha", and "zoom|0|-a" once the pointer has left.
    const QString schluessel = schluessel_ + QLatin1Char('|') + QString::number(fassung_) + QLatin1Char('|') +
                               QLatin1Char(hover ? 'h' : '-') + QLatin1Char(an ? 'a' : '-');
    bild_.zeichnen(p, *this, schluessel, [&](QPainter& q) { maler_(q, QRectF(rect()), hover, an); });
}

void VpKnopf::enterEvent(QEnterEvent* e) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void VpKnopf::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

namespace {

QString vpText(const QObject* k, const char* de, const char* en) {
    return AppLocalizations::of(k).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// A head row: an icon and a text in small capitals of the theme's quiet colour.
class VpKopfZeile : public QWidget {
public:
    // The two texts are kept as bare pointers, so callers must pass string literals or other text
    // that outlives the row. The language is chosen at each painting, so a repaint is enough after
    // a change.
    VpKopfZeile(Icon icon, QColor iconFarbe, const char* de, const char* en, double abstand, QWidget* parent)
        : QWidget(parent), icon_(icon), farbe_(iconFarbe), de_(de), en_(en), abstand_(abstand) {
        setFixedHeight(30);
    }
    QString text() const { return vpText(this, de_, en_); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        zeichneIcon(p, QRectF(10, 7, 16, 16), icon_, farbe_, 16);
        QFont f = schrift(11, QFont::ExtraBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, abstand_);
        p.setFont(f);
        p.setPen(AppTheme::aktuell().textLeise);
        p.drawText(QRectF(32, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    Icon icon_;
    QColor farbe_;
    const char* de_;
    const char* en_;
    double abstand_;
};

// The drag handle between page and side column (or above the portrait panel).
class VpGriff : public QWidget {
public:
    VpGriff(Qt::Orientation o, std::function<void(double)> ziehen, QWidget* parent)
        : QWidget(parent), o_(o), ziehen_(std::move(ziehen)) {
        setCursor(o == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(AppTheme::aktuell().textLeise, 0.6));
        const QPointF m = QRectF(rect()).center();
        if (o_ == Qt::Horizontal) p.drawRoundedRect(QRectF(m.x() - 1.5, m.y() - 16, 3, 32), 1.5, 1.5);
        else p.drawRoundedRect(QRectF(m.x() - 16, m.y() - 1.5, 32, 3), 1.5, 1.5);
    }
    void mousePressEvent(QMouseEvent* e) override { letzt_ = e->globalPosition(); }
    // Global positions are needed because the handle itself moves during the drag, which would
    // shift local ones. Each move reports only the step since the last event: from x 900 to 890
    // and then 885 gives -10 and -5.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        const QPointF d = e->globalPosition() - letzt_;
        letzt_ = e->globalPosition();
        ziehen_(o_ == Qt::Horizontal ? d.x() : d.y());
    }

private:
    Qt::Orientation o_;
    std::function<void(double)> ziehen_;
    QPointF letzt_;
};

// A container with a thin line on one edge (the side column's left, the panel's top,
// the console column's right).
class VpRand : public QWidget {
public:
    VpRand(Qt::Edge kante, QWidget* parent) : QWidget(parent), kante_(kante) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(AppTheme::aktuell().linie, 1));
        const QRect r = rect();
        switch (kante_) {
        case Qt::LeftEdge: p.drawLine(r.topLeft(), r.bottomLeft()); break;
        case Qt::TopEdge: p.drawLine(r.topLeft(), r.topRight()); break;
        case Qt::RightEdge: p.drawLine(r.topRight(), r.bottomRight()); break;
        case Qt::BottomEdge: p.drawLine(r.bottomLeft(), r.bottomRight()); break;
        }
    }

private:
    Qt::Edge kante_;
};

// The small spinning circle while no console has reported; turns only while shown.
class VpKreisel : public QWidget {
public:
    // A step of 30 degrees every 50 ms makes a full turn in twelve steps, 600 ms.
    explicit VpKreisel(QWidget* parent) : QWidget(parent), uhr_(new QTimer(this)) {
        setFixedSize(16, 16);
        uhr_->setInterval(50);
        connect(uhr_, &QTimer::timeout, this, [this] {
            winkel_ = (winkel_ + 30) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { uhr_->start(); }
    void hideEvent(QHideEvent*) override { uhr_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(mitDeckkraft(QColor(0x37, 0x8A, 0xDD), 0.6), 2, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree and anticlockwise, so the negative start turns
        // the arc clockwise; 270 degrees leave a quarter open, which makes the turning visible.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -winkel_ * 16, 270 * 16);
    }

private:
    QTimer* uhr_;
    int winkel_ = 0;
};

// A slot of the side column or the portrait panel that one of the moving parts sits in.
QWidget* vpPlatz(QWidget* eltern, QMargins raender = {}) {
    // Each slot gets a layout here, and vpEinsetzen relies on that when it adds a part.
    auto* w = new QWidget(eltern);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(raender);
    l->setSpacing(0);
    return w;
}

void vpEinsetzen(QWidget* platz, QWidget* teil) {
    if (!teil || teil->parentWidget() == platz) return;
    // The old slot's layout lets go of the part first; adding it to the new layout then makes the
    // new slot its parent.
    if (QWidget* alt = teil->parentWidget(); alt && alt->layout()) alt->layout()->removeWidget(teil);
    platz->layout()->addWidget(teil);
}

// The round zoom buttons on the page field.
VpKnopf* vpZoomKnopf(Icon icon, QWidget* eltern) {
    auto* k = new VpKnopf(
        [icon](QPainter& p, const QRectF& r, bool hover, bool) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, hover ? 180 : 140));
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            zeichneIcon(p, r, icon, Qt::white, 18);
        },
        eltern, QStringLiteral("zoom"));
    k->setGroesse(QSize(34, 34));
    // The buttons lie in no layout, so they need a size of their own; anordnen reads it to stack
    // them.
    k->resize(34, 34);
    return k;
}

}  // namespace

// ---- The view ---------------------------------------------------------------------------

VorstellungPdf::VorstellungPdf(AppState& s, VorstellungPdfAnbindung anbindung, QWidget* parent)
    : QWidget(parent), state_(s), a_(std::move(anbindung)), dekodierer_(std::make_unique<VsDekodierer>()) {
    setObjectName(QStringLiteral("vs-textbuch"));
    setFocusPolicy(Qt::NoFocus);

    // The page field: the page view filling it, the zoom buttons in its corner.
    feld_ = new QWidget(this);
    feld_->setObjectName(QStringLiteral("vs-seitenfeld"));
    // Made before the zoom buttons, so they lie above the page as later siblings.
    seite_ = new VorstellungSeite(state_, *this, feld_);
    auto* plus = vpZoomKnopf(vsic::zoom_in, feld_);
    plus->setObjectName(QStringLiteral("vs-zoom-plus"));
    auto* minus = vpZoomKnopf(vsic::zoom_out, feld_);
    minus->setObjectName(QStringLiteral("vs-zoom-minus"));
    auto* passen = vpZoomKnopf(vsic::fit_screen, feld_);
    passen->setObjectName(QStringLiteral("vs-zoom-passen"));
    // The two factors are reciprocal: 1.2 * 5/6 = 1, so one click on each returns to the same zoom
    // as long as no limit was hit.
    connect(plus, &QAbstractButton::clicked, this, [this] { zoomBy(1.2); });
    connect(minus, &QAbstractButton::clicked, this, [this] { zoomBy(5.0 / 6.0); });
    connect(passen, &QAbstractButton::clicked, this, &VorstellungPdf::zoomZuruecksetzen);
    // The order counts: teileAufbauen sets the tooltips by index, and anordnen puts the last one
    // at the bottom.
    zoomKnoepfe_ = {plus, minus, passen};

    konsolen_ = new VpRand(Qt::RightEdge, this);
    konsolen_->setObjectName(QStringLiteral("vs-konsolen"));
    {
        auto* l = new QVBoxLayout(konsolen_);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(new VpKopfZeile(vsic::ear, QColor(0x37, 0x8A, 0xDD), "PULT-STATUS", "CONSOLE STATUS", 0.6, konsolen_));
        auto* linie = new QFrame(konsolen_);
        linie->setFrameShape(QFrame::HLine);
        l->addWidget(linie);
        konsolenListe_ = new QScrollArea(konsolen_);
        konsolenListe_->setFrameShape(QFrame::NoFrame);
        konsolenListe_->setWidgetResizable(true);
        konsolenListe_->setFocusPolicy(Qt::NoFocus);
        l->addWidget(konsolenListe_, 1);
        warten_ = new QWidget(konsolen_);
        auto* wl = new QVBoxLayout(warten_);
        wl->setContentsMargins(12, 12, 12, 12);
        wl->setSpacing(4);
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(8);
        zeile->addWidget(new VpKreisel(warten_));
        konsolenWarten_ = new QLabel(warten_);
        konsolenWarten_->setObjectName(QStringLiteral("vs-konsolen-warten"));
        zeile->addWidget(konsolenWarten_, 1);
        wl->addLayout(zeile);
        konsolenPort_ = new QLabel(warten_);
        konsolenPort_->setObjectName(QStringLiteral("vs-konsolen-port"));
        konsolenPort_->setStyleSheet(QStringLiteral("color:grey"));
        wl->addWidget(konsolenPort_);
        wl->addStretch();
        l->addWidget(warten_, 1);
    }

    // The column lies to the right of the handle, so a drag to the right makes it narrower; hence
    // the minus.
    griffQuer_ = new VpGriff(Qt::Horizontal, [this](double dx) { setzeSeitenSpalteBreite(sideColumnWidth_ - dx); }, this);
    // Starts from the height in effect, as portraitSplit_ may not hold one yet and the shown
    // height may have been limited. Dragging down makes the panel lower.
    griffHoch_ = new VpGriff(Qt::Vertical, [this](double dy) { setzeHochkantTeilung(hochkantPanelHoehe(height()) - dy); }, this);

    // This part, the preview and the GO row are made without a parent. formSetzen below puts them
    // into slots, which gives them an owner.
    laufend_ = new VorstellungLaufend(state_, *this);
    vorschau_ = new VorstellungVorschau(state_, *this);
    goZeile_ = new VorstellungGoZeile(state_, *this);
    streifen_ = new VorstellungStreifen(state_, *this, this);

    // The side column (wide screen).
    spalte_ = new VpRand(Qt::LeftEdge, this);
    spalte_->setObjectName(QStringLiteral("vs-cueliste"));
    {
        auto* l = new QVBoxLayout(spalte_);
        // The pixel on the left stays free for the line VpRand paints; children would cover it.
        l->setContentsMargins(1, 0, 0, 0);
        l->setSpacing(0);
        quer_.dock = vpPlatz(spalte_);
        quer_.zuspiele = vpPlatz(spalte_);
        quer_.laufend = vpPlatz(spalte_, QMargins(10, 0, 10, 6));
        quer_.vorschau = vpPlatz(spalte_);
        quer_.go = vpPlatz(spalte_);
        l->addWidget(quer_.dock);
        l->addWidget(new VpKopfZeile(vsic::play, farben::akzent, "LÄUFT", "RUNNING", 0.5, spalte_));
        l->addWidget(quer_.zuspiele);
        l->addWidget(quer_.laufend);
        l->addWidget(quer_.vorschau, 1);
        l->addWidget(quer_.go);
    }
    // The panel under the page (tall screen).
    panel_ = new VpRand(Qt::TopEdge, this);
    panel_->setObjectName(QStringLiteral("vs-cueliste"));
    {
        auto* reihe = new QHBoxLayout(panel_);
        // One pixel at the top is kept free for the line of VpRand.
        reihe->setContentsMargins(0, 1, 0, 0);
        reihe->setSpacing(0);
        links_ = new QWidget(panel_);
        auto* l = new QVBoxLayout(links_);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        hoch_.dock = vpPlatz(links_);
        l->addWidget(hoch_.dock);
        kopfZeile_ = new QWidget(links_);
        {
            auto* k = new QHBoxLayout(kopfZeile_);
            k->setContentsMargins(0, 0, 6, 0);
            k->addWidget(new VpKopfZeile(vsic::play, farben::akzent, "LÄUFT", "RUNNING", 0.5, kopfZeile_), 1);
            zuKnopf_ = new QToolButton(kopfZeile_);
            zuKnopf_->setObjectName(QStringLiteral("vs-cueliste-zu"));
            zuKnopf_->setFocusPolicy(Qt::NoFocus);
            zuKnopf_->setAutoRaise(true);
            zuKnopf_->setIcon(alsQIcon(vsic::double_down, AppTheme::aktuell().textLeise, 20));
            connect(zuKnopf_, &QToolButton::clicked, this, [this] { setzeCueListeEingeklappt(true); });
            k->addWidget(zuKnopf_);
        }
        l->addWidget(kopfZeile_);
        // In the tall form the media and the running cues scroll between the fixed head and the GO
        // row, so GO stays in view however many are running.
        auto* scroll = new QScrollArea(links_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setFocusPolicy(Qt::NoFocus);
        auto* innen = new QWidget;
        auto* il = new QVBoxLayout(innen);
        il->setContentsMargins(0, 0, 0, 0);
        il->setSpacing(0);
        hoch_.zuspiele = vpPlatz(innen);
        hoch_.laufend = vpPlatz(innen, QMargins(10, 0, 10, 6));
        il->addWidget(hoch_.zuspiele);
        il->addWidget(hoch_.laufend);
        il->addStretch();
        scroll->setWidget(innen);
        l->addWidget(scroll, 1);
        hoch_.go = vpPlatz(links_);
        l->addWidget(hoch_.go);
        reihe->addWidget(links_);
        auto* trenner = new QFrame(panel_);
        trenner->setFrameShape(QFrame::VLine);
        trenner->setFixedWidth(1);
        reihe->addWidget(trenner);
        hoch_.vorschau = vpPlatz(panel_);
        reihe->addWidget(hoch_.vorschau, 1);
    }
    // Begins in the wide form whatever the size, so that each shared part has a slot; anordnen
    // changes the form once the view turns out taller than wide.
    formSetzen(false);

    connect(&state_, &AppState::changed, this, [this](const Aenderung& a) {
        // The marks drawn on the page follow marks, cues and settings, not a selection.
        if (a.betrifftAusser(Aenderung::Auswahl | Aenderung::Reiter | Aenderung::Zustand | Aenderung::Titel |
                             Aenderung::Notizen)) {
            // The counter is part of stempel(), so raising it marks the built parts as out of
            // date.
            ++stateStand_;
            markenCache_.clear();
        }
        // A prompt book that failed to open is tried again at the next change (none named:
        // nothing to try).
        if (!docPath_ && !docFile_.isEmpty()) {
            // The request is counted even while the view is hidden; ensureDoc compares it with
            // docRetryDone_ at the next build. A visible view tries at once, but posted, so that
            // the document is not opened in the middle of the state's signal.
            ++docRetryRequests_;
            if (isVisible()) QTimer::singleShot(0, this, [this] { ensureDoc(); });
        }
    });
    connect(&Seitenbilder::instanz(), &Seitenbilder::fertig, this,
            [this](const SeiteFertig& f) { seiteFertig(f.pfad, f.seite, f.bytes); });
    // The same picture in fewer bytes (see Seitenbilder::verkleinert).
    connect(&Seitenbilder::instanz(), &Seitenbilder::verkleinert, this, [this](const SeiteFertig& f) {
        const std::optional<QString> dok = dokPfad();
        // Replaces only a picture already held. A page not yet loaded is left to ensurePage and
        // seiteFertig.
        if (!a_.quelle.aktiv() && dok && f.pfad == *dok && pageImages_.contains(f.seite)) pageImages_.insert(f.seite, f.bytes);
    });
    // A long script opens with the pages around the first measured; the others follow.
    connect(&Seitenbilder::instanz(), &Seitenbilder::masseGemessen, this, [this](const QString& pfad, const QList<double>& masse) {
        // Measures of another document or with a different page count are ignored. Those that
        // arrive before docPath_ is set are not lost, as ensureDoc asks for the current ones
        // itself.
        if (a_.quelle.aktiv() || !docPath_ || *docPath_ != pfad || masse.size() != pageCount_) return;
        for (int i = 0; i < masse.size(); ++i) pageAspects_.insert(i, masse[i]);
        anordnen();
        seite_->aufbauen();
    });
    connect(dekodierer_.get(), &VsDekodierer::fertig, this, [this](int s) {
        if (s == seite()) seite_->update();
    });
}

// Qt deletes child widgets together with their parent, and the slots hold these two as children.
// Without the release the screen would be left with deleted widgets.
VorstellungPdf::~VorstellungPdf() {
    // The screen's own widgets stay the screen's: hand them back unparented.
    for (QWidget* w : {a_.timerDock.data(), a_.zuspiele.data()})
        if (w) w->setParent(nullptr);
}

// Moves the five shared parts into the slots of one form; there is one instance of each, so the
// other form's slots stand empty. hochkant_ remembers the form, so anordnen calls this only when
// it changes.
void VorstellungPdf::formSetzen(bool hoch) {
    const Plaetze& p = hoch ? hoch_ : quer_;
    vpEinsetzen(p.dock, a_.timerDock);
    vpEinsetzen(p.zuspiele, a_.zuspiele);
    vpEinsetzen(p.laufend, laufend_);
    vpEinsetzen(p.vorschau, vorschau_);
    vpEinsetzen(p.go, goZeile_);
    hochkant_ = hoch;
}

// ---- Builds -------------------------------------------------------------------------------

void VorstellungPdf::aufbauen() {
    // The page's called marks are kept until the state changes (or another document
    // opens): the screen's build has mostly just read them.
    if (!a_.quelle.aktiv()) {
        // Must come first, as opening another document resets page and selection, which the lines
        // below read.
        ensureDoc();
        // A selection beyond the page's marks is pulled back to its last mark.
        const int n = int(pageMarkers().size());
        // With three marks a selection of 4 becomes 2; without marks it becomes 0. A selection of
        // -1, no mark chosen yet, passes unchanged.
        if (selected_ >= n) selected_ = n > 0 ? n - 1 : 0;
    }
    // The parts come before the arrangement, because konsolenAufbauen decides whether the console
    // column shows and anordnen needs that for the page's left edge.
    teileAufbauen();
    anordnen();
}

// ---- The page state, own or the screen's --------------------------------------------------

int VorstellungPdf::seite() const { return a_.quelle.aktiv() ? a_.quelle.seite() : page_; }

// A source may leave out single functions; where one is missing the view's own member answers.
int VorstellungPdf::ausgewaehlt() const {
    return a_.quelle.aktiv() && a_.quelle.ausgewaehlt ? a_.quelle.ausgewaehlt() : selected_;
}

int VorstellungPdf::seitenAnzahl() const {
    return a_.quelle.aktiv() && a_.quelle.seitenAnzahl ? a_.quelle.seitenAnzahl() : pageCount_;
}

std::optional<QString> VorstellungPdf::dokPfad() const {
    if (a_.quelle.aktiv()) {
        // An empty path from the source becomes nullopt, so callers have a single case for "no
        // document".
        const QString p = a_.quelle.dokPfad ? a_.quelle.dokPfad() : QString();
        return p.isEmpty() ? std::nullopt : std::optional<QString>(p);
    }
    return docPath_;
}

QByteArray VorstellungPdf::seitenPng(int s) const {
    if (a_.quelle.aktiv()) return a_.quelle.seitenBild ? a_.quelle.seitenBild(s) : QByteArray();
    return pageImages_.value(s);
}

double VorstellungPdf::seitenVerhaeltnis(int s) const {
    double r = 0;
    if (a_.quelle.aktiv()) r = a_.quelle.seitenVerhaeltnis ? a_.quelle.seitenVerhaeltnis(s) : 0;
    else r = pageAspects_.value(s, 0);
    // An unmeasured page or a ratio that is not positive gets 0.707, so the page box can be
    // computed before the real measures are there.
    return r > 0 ? r : 0.707;
}

// A fingerprint of what the parts were built from. The byte count stands for the picture: it goes
// from 0 to the size when the picture arrives, so a late picture changes the stamp although page
// and selection stay the same.
QList<quint64> VorstellungPdf::stempel() const {
    const int s = seite();
    return {stateStand_, quint64(uint32_t(s)), quint64(uint32_t(ausgewaehlt())), quint64(uint32_t(seitenAnzahl())),
            quint64(seitenPng(s).size())};
}

// Paints nothing; it uses the repaint to notice that an active source has moved on by itself. The
// build is posted, because widgets should not be rebuilt while painting, and nachbauGeplant_ keeps
// it to one at a time. The stamp is compared again then, as another build may have run in between.
void VorstellungPdf::paintEvent(QPaintEvent*) {
    if (!a_.quelle.aktiv() || nachbauGeplant_ || stempel() == gebaut_) return;
    nachbauGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        nachbauGeplant_ = false;
        if (stempel() != gebaut_) aufbauen();
    });
}

void VorstellungPdf::teileAufbauen() {
    teileVeraltet_ = false;
    // auswahlNachGo and paintEvent compare with this stamp and skip the build when nothing has
    // changed since.
    gebaut_ = stempel();
    // Another document: its decoded pictures go.
    if (const QString dok = dokPfad().value_or(QString()); dok != gebauterDok_) {
        gebauterDok_ = dok;
        dekodierer_->leeren();
        // Page numbers repeat between documents, so the note about the page whose neighbours were
        // decoded must go too; otherwise the same number in the new document would count as done.
        preloadedPage_ = -1;
    }
    seite_->aufbauen();
    laufend_->aufbauen();
    vorschau_->aufbauen();
    goZeile_->aufbauen();
    streifen_->aufbauen();
    // The page-jump control exists only after someone has asked for it.
    if (sprung_) sprung_->aufbauen();
    if (a_.timerDock) a_.timerDock->setVisible(a_.dockZeigen && a_.dockZeigen());
    konsolenAufbauen();
    zoomKnoepfe_[0]->setToolTip(vpText(this, "Größer", "Bigger"));
    zoomKnoepfe_[1]->setToolTip(vpText(this, "Kleiner", "Smaller"));
    zoomKnoepfe_[2]->setToolTip(QStringLiteral("Anpassen"));
    zuKnopf_->setToolTip(vpText(this, "Cue-Liste einklappen", "Collapse cue list"));
}

void VorstellungPdf::musikNeu() { vorschau_->musikNeu(); }

void VorstellungPdf::zuspieleNeu() {
    // Asks the slot's layout to take the widget's size anew.
    if (a_.zuspiele) a_.zuspiele->updateGeometry();
}

void VorstellungPdf::konsolenAufbauen() {
    // The column needs both the receiving switched on and the screen's own switch. anordnen reads
    // the member, so a changed value takes effect in the geometry with the next arrangement.
    konsolenSichtbar_ = state_.scReceive && a_.konsolenZeigen && a_.konsolenZeigen();
    konsolen_->setVisible(konsolenSichtbar_);
    if (!konsolenSichtbar_) return;
    // The pointers lead into the state's status table and are used only during this call.
    QList<const ConsoleStatus*> status;
    for (const QString& k : state_.scStatus.keys())
        if (const ConsoleStatus* s = state_.scStatus.find(k)) status.append(s);
    konsolenListe_->setVisible(!status.isEmpty());
    warten_->setVisible(status.isEmpty());
    if (status.isEmpty()) {
        konsolenWarten_->setText(vpText(this, "Warte auf Pult …", "Waiting for console …"));
        konsolenPort_->setText(vpText(this, "Empfangs-Port ", "Receive port ") + QString::number(state_.scReceivePort));
        return;
    }
    // The cards are the screen's; they are made anew for each report.
    auto* liste = new QWidget;
    auto* l = new QVBoxLayout(liste);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(10);
    for (const ConsoleStatus* s : status)
        if (a_.konsolenKarte)
            if (QWidget* karte = a_.konsolenKarte(*s, liste)) l->addWidget(karte);
    l->addStretch();
    // The scroll area deletes the content it held before, so no pointer to an earlier card may be
    // kept.
    konsolenListe_->setWidget(liste);
}

// ---- Arrangement ---------------------------------------------------------------------------

double VorstellungPdf::seitenSpalteBreiteBei(double verfuegbar) const {
    // Leaves room for the console column (224), the handle (9) and 200 for the page. At 1000 wide
    // with consoles the limit is 567, so a stored width of 620 shows as 567. At 400 without them
    // 191 would remain, and the floor of 220 holds. The stored width is untouched and returns in a
    // wider window.
    const double grenze = std::max(verfuegbar - (konsolenSichtbar_ ? 224 : 0) - 9 - 200, 220.0);
    return std::min(sideColumnWidth_, grenze);
}

double VorstellungPdf::hochkantPanelHoehe(double H) const {
    // Without a dragged height the panel takes 32 percent: 320 of 1000, within 240 to 600. At a
    // height of 300 the upper limit would be 180; it is raised to 240, as std::clamp needs a lower
    // bound not above the upper one.
    const double basis = portraitSplit_ > 0 ? portraitSplit_ : 0.32 * H;
    return std::clamp(basis, 240.0, std::max(0.6 * H, 240.0));
}

void VorstellungPdf::setzeSeitenSpalteBreite(double b) {
    // These limits are fixed; the one that depends on the window is applied when the width is
    // used, in seitenSpalteBreiteBei.
    sideColumnWidth_ = std::clamp(b, 220.0, 620.0);
    anordnen();
}

void VorstellungPdf::setzeHochkantTeilung(double hoehe) {
    const double H = height();
    portraitSplit_ = std::clamp(hoehe, 240.0, std::max(0.6 * H, 240.0));
    anordnen();
}

void VorstellungPdf::setzeCueListeEingeklappt(bool zu) {
    // Takes effect only in the tall form; the wide form ignores the flag but keeps it for the next
    // change.
    cueListCollapsed_ = zu;
    anordnen();
}

void VorstellungPdf::resizeEvent(QResizeEvent*) { anordnen(); }

void VorstellungPdf::showEvent(QShowEvent*) {
    // Set when a document finished loading while the view was hidden; the parts are brought up to
    // date before they are seen.
    if (teileVeraltet_) teileAufbauen();
    anordnen();
    // Posted so that it runs after the arrangement, and needed here because nachbarnVorladen does
    // nothing while the view is hidden.
    if (preloadedPage_ != seite()) QTimer::singleShot(0, this, [this] { nachbarnVorladen(); });
}

// Names the widget that currently serves as cue list: the side column when wide, the panel or its
// collapsed strip when tall.
QWidget* VorstellungPdf::cueSpalte() const {
    if (!hochkant_) return spalte_;
    return cueListCollapsed_ ? static_cast<QWidget*>(streifen_) : panel_;
}

void VorstellungPdf::anordnen() {
    const int W = width(), H = height();
    // A square view counts as wide.
    const bool hoch = W < H;
    if (hoch != hochkant_) formSetzen(hoch);
    konsolen_->setVisible(konsolenSichtbar_);
    const int kx = konsolenSichtbar_ ? 224 : 0;
    QRect feld;
    if (!hoch) {
        panel_->hide();
        griffHoch_->hide();
        streifen_->hide();
        const int sb = int(std::lround(seitenSpalteBreiteBei(W)));
        // At 1000 wide with a column of 300 and no consoles the page gets 691, the handle lies at
        // 691 and the column begins at 700. A window too narrow for all gives the page 0 instead
        // of a negative width.
        const int fw = std::max(W - kx - 9 - sb, 0);
        if (konsolenSichtbar_) konsolen_->setGeometry(0, 0, 224, H);
        feld = QRect(kx, 0, fw, H);
        griffQuer_->setGeometry(kx + fw, 0, 9, H);
        griffQuer_->show();
        spalte_->setGeometry(kx + fw + 9, 0, sb, H);
        spalte_->show();
    } else {
        spalte_->hide();
        griffQuer_->hide();
        int oben;
        if (cueListCollapsed_) {
            // 84 is also the fixed height VorstellungStreifen gives itself; the two must agree.
            oben = H - 84;
            panel_->hide();
            griffHoch_->hide();
            streifen_->setGeometry(0, oben, W, 84);
            streifen_->show();
        } else {
            const int ph = int(std::lround(hochkantPanelHoehe(H)));
            // At a height of 1000 with a panel of 320 the handle lies at 671 and the panel begins
            // at 680, so it ends at the lower edge.
            oben = std::max(H - ph - 9, 0);
            streifen_->hide();
            griffHoch_->setGeometry(0, oben, W, 9);
            griffHoch_->show();
            // The left part takes 46 percent within its limits, for example 368 of 800; the
            // preview beside it gets the rest.
            links_->setFixedWidth(int(std::clamp(0.46 * W, 260.0, 440.0)));
            panel_->setGeometry(0, oben + 9, W, ph);
            panel_->show();
        }
        // Ends where the handle or the strip begins, since those run across the whole width.
        if (konsolenSichtbar_) konsolen_->setGeometry(0, 0, 224, oben);
        feld = QRect(kx, 0, std::max(W - kx, 0), oben);
    }
    feld_->setGeometry(feld);
    seite_->setGeometry(0, 0, feld.width(), feld.height());
    // The zoom buttons in the field's bottom-right corner, 8 from both edges.
    int y = feld.height() - 8;
    // Stacks from the bottom up, last button first. In a field 600 high the 34 high buttons land
    // at 558, 518 and 478, with 6 between them. Raising keeps them above the page.
    for (qsizetype i = zoomKnoepfe_.size() - 1; i >= 0; --i) {
        QWidget* k = zoomKnoepfe_[i];
        y -= k->height();
        k->move(feld.width() - 8 - k->width(), y);
        k->raise();
        y -= 6;
    }
}

// ---- The document ------------------------------------------------------------------------

bool VorstellungPdf::hatSeiten() const {
    const Production* p = state_.currentProduction();
    return p && !p->textbookPdfFile.isEmpty() && seitenAnzahl() > 0;
}

// Opens the current production's document in steps: measures first, then the pictures already
// there, then the switch to "open" by setting docPath_. Until that last step the view has no
// pages. An active source makes all this needless, and a load under way is not started twice.
void VorstellungPdf::ensureDoc() {
    if (a_.quelle.aktiv()) return;
    const Production* prod = state_.currentProduction();
    const QString datei = prod ? prod->textbookPdfFile : QString();
    if (docLoading_) return;
    // Two reasons to open: another file name, or an earlier failure with a state change since
    // then. Without the counters a document that cannot be read would be tried at every build.
    if (!(datei != docFile_ || (!docPath_ && docRetryDone_ != docRetryRequests_))) return;
    // Remembered so that a request made during this load stays open: if it starts at 3 and a
    // change raises the counter to 4, done is set to 3 and a failed load is tried again.
    const int g = docRetryRequests_;
    const int gen = ++generation_;
    docLoading_ = true;
    docFile_ = datei;
    docPath_.reset();
    // All that belongs to the former document goes before the new one is asked for, so no old
    // picture, mark or selection shows under the new file.
    pageImages_.clear();
    pageAspects_.clear();
    pageCount_ = 0;
    page_ = 0;
    selected_ = -1;
    preloadedPage_ = -1;
    markenCache_.clear();
    dekodierer_->leeren();

    // The answers may come after the view is gone; each callback checks this pointer before it
    // touches a member.
    QPointer<VorstellungPdf> self(this);
    // The common end of success and failure. `gab` is false when there was no file to read, and
    // then no page is asked for.
    auto fertig = [self, g, gen](bool gab) {
        if (!self || gen != self->generation_) return;
        self->docLoading_ = false;
        self->docRetryDone_ = g;
        // Behind the call list or the time view the parts wait until the view shows.
        if (self->isVisible()) self->teileAufbauen();
        else self->teileVeraltet_ = true;
        self->anordnen();
        if (gab) self->ensurePage(self->page_);
        emit self->seitenGeladen();
    };
    const std::optional<QString> pfad = datei.isEmpty() ? std::nullopt : AppStateTextbookOps::getTextbookPdfPath(state_);
    // No file set, no path or a missing file ends the load at once. docPath_ stays empty, so a
    // later state change can start another attempt while a file is named.
    if (!pfad || !QFileInfo::exists(*pfad)) {
        kennwortGeschuetzt_ = false;
        fertig(false);
        return;
    }
    const QString p = *pfad;
    Seitenbilder::instanz().masse(p, [self, gen, p, fertig](const QList<double>& masse, const QString& fehler) {
        if (!self || gen != self->generation_) return;
        // Kept apart from other failures, though either way the document stays closed.
        self->kennwortGeschuetzt_ = fehler == QLatin1String(kPdfKennwortFehler);
        if (!fehler.isEmpty() || masse.isEmpty()) {
            fertig(true);
            return;
        }
        const int n = int(masse.size());
        for (int i = 0; i < n; ++i) self->pageAspects_.insert(i, masse[i]);
        Seitenbilder::instanz().vorhandene(p, n, [self, gen, p, n, fertig](const QList<QByteArray>& bilder) {
            if (!self || gen != self->generation_) return;
            for (int i = 0; i < bilder.size(); ++i)
                if (!bilder[i].isEmpty()) self->pageImages_.insert(i, bilder[i]);
            // Sizes measured meanwhile (see masseGemessen) replace the first ones.
            const QList<double> jetzt = Seitenbilder::instanz().masseJetzt(p);
            if (jetzt.size() == n)
                for (int i = 0; i < n; ++i) self->pageAspects_.insert(i, jetzt[i]);
            // Count and path are set only now, before the end step, because the build it starts
            // reads them and ensurePage refuses to work without a path.
            self->pageCount_ = n;
            self->docPath_ = p;
            self->markenCache_.clear();
            Seitenbilder::instanz().nachzeichnen(p, self->page_, n);
            fertig(true);
        }, self->page_);
    }, page_);
}

// Takes in a picture that was finished for some document; the signal is shared, so the path
// decides whether it is ours. With an active source nothing is stored, since seitenPng asks the
// source, and the changed byte count in stempel() leads to the rebuild at the next paint.
void VorstellungPdf::seiteFertig(const QString& pfad, int seite, const QByteArray& png) {
    const std::optional<QString> dok = dokPfad();
    if (!dok || pfad != *dok || png.isEmpty()) return;
    if (!a_.quelle.aktiv()) {
        // The first picture of a page stays; a smaller version comes by the other signal.
        if (pageImages_.contains(seite)) return;
        pageImages_.insert(seite, png);
    }
    const int jetzt = this->seite();
    if (seite == jetzt) {
        if (!a_.quelle.aktiv()) seite_->aufbauen();
    } else if (preloadedPage_ == jetzt && shownPageWidth_ > 0 &&
               (seite == jetzt + 1 || seite == jetzt + 2 || seite == jetzt - 1)) {
        // A neighbour that came after the decoding ahead: decoded now as well.
        dekodierer_->vorladen(seite, png, geraetFuer(seite), std::max(std::abs(zoom_.m11()), 1.0));
    }
}

// Pages out of range are ignored, so callers may ask for the page after the last without a check.
// A page already held is not asked for again.
void VorstellungPdf::ensurePage(int seite) {
    if (a_.quelle.aktiv() || !docPath_ || seite < 0 || seite >= pageCount_ || pageImages_.contains(seite)) return;
    const QString pfad = *docPath_;
    Seitenbilder::instanz().aufgeschlagen(pfad, seite);
    QPointer<VorstellungPdf> self(this);
    Seitenbilder::instanz().seite(pfad, seite, [self, pfad, seite](const QByteArray& png) {
        // The document may have changed while the picture was being made; its path must still be
        // the open one, or a page of the old file would land in the new.
        if (!self || png.isEmpty() || !self->docPath_ || *self->docPath_ != pfad) return;
        if (self->pageImages_.contains(seite)) return;
        self->pageImages_.insert(seite, png);
        if (seite == self->page_) self->seite_->aufbauen();
    });
}

// Tells the view how wide the page is shown and at what pixel ratio, which decoding ahead needs
// for its target size. Posted once, so several layouts in a row lead to one preload.
void VorstellungPdf::seiteAusgelegt(double breite, double pixelRatio) {
    shownPageWidth_ = breite;
    pixelRatio_ = pixelRatio;
    if (preloadedPage_ != seite() && !vorladenGeplant_) {
        vorladenGeplant_ = true;
        QTimer::singleShot(0, this, [this] {
            vorladenGeplant_ = false;
            nachbarnVorladen();
        });
    }
}

void VorstellungPdf::nachbarnVorladen() {
    const int jetzt = seite();
    if (!isVisible() || preloadedPage_ == jetzt || shownPageWidth_ <= 0) return;
    // Noted before the loop, so each page triggers this once. seiteFertig also reads it to know
    // that a neighbour arriving later must be decoded on its own.
    preloadedPage_ = jetzt;
    // Pages more than two away are let go; their decodes not begun are called off.
    dekodierer_->aufgeschlagen(jetzt, 2);
    // The next two pages come before the previous one: on page 5 the order is 6, 7, 4. A page
    // without a picture is passed over.
    for (int s : {jetzt + 1, jetzt + 2, jetzt - 1}) {
        const QByteArray png = seitenPng(s);
        if (png.isEmpty()) continue;
        dekodierer_->vorladen(s, png, geraetFuer(s), std::max(std::abs(zoom_.m11()), 1.0));
    }
}

QSize VorstellungPdf::geraetFuer(int s) const {
    const QSizeF box = seite_->boxFuer(s);
    // Decoded for the real pixels on screen: a box of 600 by 850 at zoom 1.5 and pixel ratio 2
    // gives 1800 by 2550. A zoom below 1 counts as 1.
    const double z = std::max(std::abs(zoom_.m11()), 1.0) * pixelRatio_;
    return QSize(int(std::lround(box.width() * z)), int(std::lround(box.height() * z)));
}

// ---- Page and selection -----------------------------------------------------------------

QList<TextbookMarker> VorstellungPdf::markersOfPage(int seite) {
    if (a_.quelle.aktiv() && a_.quelle.markenDerSeite) return a_.quelle.markenDerSeite(seite);
    if (auto it = markenCache_.constFind(seite); it != markenCache_.constEnd()) return *it;
    QList<TextbookMarker> marken;
    if (const Production* p = state_.currentProduction())
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.page == seite && wirdAngesagt(m)) marken.append(m);
    // The selection is an index into this order, so the page, GO and the step back must all take
    // their marks from here.
    QList<TextbookMarker> ordnung;
    if (!marken.isEmpty())
        ordnung = ansageReihenfolge(marken, AppStateTextbookOps::groupLinkedMarkers(state_, marken));
    // An empty result is stored as well, so a page without marks is not searched again until the
    // cache is cleared.
    markenCache_.insert(seite, ordnung);
    return ordnung;
}

QList<TextbookMarker> VorstellungPdf::pageMarkers() { return markersOfPage(seite()); }

QList<TextbookMarker> VorstellungPdf::linkGroupOf(const QList<TextbookMarker>& marks, const TextbookMarker& mark) {
    if (a_.quelle.aktiv() && a_.quelle.linkGruppe) return a_.quelle.linkGruppe(marks, mark);
    for (const QList<TextbookMarker>& g : AppStateTextbookOps::groupLinkedMarkers(state_, marks))
        for (const TextbookMarker& m : g)
            if (m.id == mark.id) return g;
    // A mark in no group forms one of its own, so this fallback still gives a GO one mark.
    return {mark};
}

void VorstellungPdf::setzeAusgewaehlt(int index) {
    if (a_.quelle.aktiv()) {
        if (a_.quelle.markeWaehlen) a_.quelle.markeWaehlen(index);
    } else {
        selected_ = index;
    }
    // Only these three parts are refreshed here; the GO row and the strip do not read the
    // selection.
    laufend_->aufbauen();
    vorschau_->aufbauen();
    seite_->aufbauen();
    emit auswahlGeaendert();
}

// The selection step after a GO. Unlike setzeAusgewaehlt it announces the change first and builds
// later, so the listeners are not kept waiting for the parts.
void VorstellungPdf::auswahlNachGo(int index) {
    if (a_.quelle.aktiv()) {
        if (a_.quelle.markeWaehlen) a_.quelle.markeWaehlen(index);
    } else {
        selected_ = index;
    }
    // The screen plans its build here; the parts' own build comes after it and finds
    // them up to date.
    emit auswahlGeaendert();
    // Several GOs before the event loop runs again share one build.
    if (teileGeplant_) return;
    teileGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        teileGeplant_ = false;
        if (stempel() != gebaut_) teileAufbauen();
    });
}

std::optional<QString> VorstellungPdf::ausgewaehlteMarkeId() {
    const QList<TextbookMarker> marken = pageMarkers();
    const int sel = ausgewaehlt();
    // Covers both -1, before the first GO of a page, and an index beyond the marks.
    if (sel < 0 || sel >= marken.size()) return std::nullopt;
    return marken[sel].id;
}

void VorstellungPdf::zeigeSeite(int seite, int auswahl) {
    if (a_.quelle.aktiv()) {
        // The page goes first, as the mark's index counts within that page.
        if (a_.quelle.goToPage) a_.quelle.goToPage(seite);
        if (a_.quelle.markeWaehlen) a_.quelle.markeWaehlen(auswahl);
        teileAufbauen();
        emit auswahlGeaendert();
        return;
    }
    page_ = std::clamp(seite, 0, std::max(pageCount_ - 1, 0));
    // Set together with the page, so the parts are built once with both. Unlike goToPage this does
    // not emit seiteGewechselt.
    selected_ = auswahl;
    teileAufbauen();
    ensurePage(page_);
    ensurePage(page_ + 1);
    emit auswahlGeaendert();
}

void VorstellungPdf::turnPage(int delta) {
    if (a_.quelle.aktiv()) {
        const int vorher = seite();
        if (a_.quelle.turnPage) a_.quelle.turnPage(delta);
        // The source decides whether it turns, so the page is compared before the change is
        // announced.
        if (seite() != vorher) emit seiteGewechselt(seite());
        teileAufbauen();
        emit auswahlGeaendert();
        return;
    }
    const int ziel = std::clamp(page_ + delta, 0, std::max(pageCount_ - 1, 0));
    // At the first or last page nothing happens, and the selection stays.
    if (ziel == page_) return;
    goToPage(ziel);
}

void VorstellungPdf::goToPage(int seite) {
    if (a_.quelle.aktiv()) {
        if (a_.quelle.goToPage) a_.quelle.goToPage(seite);
        emit seiteGewechselt(this->seite());
        teileAufbauen();
        emit auswahlGeaendert();
        return;
    }
    page_ = std::clamp(seite, 0, std::max(pageCount_ - 1, 0));
    // No mark is chosen on the new page, so the next GO takes the first, index 0. This also holds
    // when the target is the page already open.
    selected_ = -1;
    emit seiteGewechselt(page_);
    teileAufbauen();
    ensurePage(page_);
    // The following page is fetched early, so that turning on does not have to wait for it.
    ensurePage(page_ + 1);
    emit auswahlGeaendert();
}

int VorstellungPdf::naechsteSeiteMitMarken() {
    for (int s = seite() + 1; s < seitenAnzahl(); ++s)
        if (!markersOfPage(s).isEmpty()) return s;
    return -1;
}

// Carries out one GO step and returns the marks it calls, empty when none is left. The selection
// ends on the last mark of the linked group, so the next GO begins after it.
QList<TextbookMarker> VorstellungPdf::goSchritt() {
    QList<TextbookMarker> marken = pageMarkers();
    int sel = ausgewaehlt();
    int ziel = seite();
    if (marken.isEmpty() || sel >= marken.size() - 1) {
        // On to the first mark of the next page that has one, as the screen's GO.
        ziel = naechsteSeiteMitMarken();
        if (ziel < 0) {
            // No mark follows in the whole document: the page turns by one at most, and the empty
            // result tells the caller that nothing is called.
            if (seite() < seitenAnzahl() - 1) turnPage(+1);
            return {};
        }
        marken = markersOfPage(ziel);
        sel = -1;
    }
    // With marks A, B, C, D and A selected, n is 1. If B is linked with C, both are returned and
    // the selection goes to 2, so the next GO calls D.
    const int n = sel + 1;
    const QList<TextbookMarker> gruppe = linkGroupOf(marken, marken[n]);
    int neu = n;
    for (const TextbookMarker& g : gruppe)
        for (int i = 0; i < marken.size(); ++i)
            if (marken[i].id == g.id) neu = std::max(neu, i);
    // On another page, page and selection must change together; on the same page the selection
    // alone is enough.
    if (ziel != seite()) zeigeSeite(ziel, neu);
    else setzeAusgewaehlt(neu);
    return gruppe;
}

// Goes back mark by mark, not by linked groups. From the first mark or from none it turns to the
// previous page and chooses the last mark there; false means the start of the document is reached.
bool VorstellungPdf::zurueckSchritt() {
    const QList<TextbookMarker> marken = pageMarkers();
    const int sel = ausgewaehlt();
    if (!marken.isEmpty() && sel > 0) {
        // The clamp covers an index beyond the list: with three marks a selection of 7 goes to 2.
        setzeAusgewaehlt(std::clamp(sel - 1, 0, int(marken.size()) - 1));
        return true;
    }
    if (seite() > 0) {
        turnPage(-1);
        // Read after the turn, so these are the marks of the previous page. Without marks there
        // the page is still shown, but none is chosen.
        const int n = int(pageMarkers().size());
        if (n > 0) setzeAusgewaehlt(n - 1);
        return true;
    }
    return false;
}

// ---- Zoom ----------------------------------------------------------------------------------

void VorstellungPdf::zoomBy(double faktor) {
    const double jetzt = std::max(std::abs(zoom_.m11()), std::abs(zoom_.m22()));
    // Stays between 1 and 4: from 3.6 a step of 1.2 would give 4.32 and stops at 4. The new
    // transform holds the scale alone, so a shift in the former one is dropped.
    const double s = std::clamp(jetzt * faktor, 1.0, 4.0);
    setzeZoom(QTransform::fromScale(s, s));
}

void VorstellungPdf::zoomZuruecksetzen() { setzeZoom(QTransform()); }

void VorstellungPdf::setzeZoom(const QTransform& t) {
    zoom_ = t;
    // Zoom changes only how the page is drawn, so a repaint is enough and no part is rebuilt.
    seite_->update();
}

// ---- The page-jump control ------------------------------------------------------------------

VorstellungSeitenSprung* VorstellungPdf::seitenSprung() {
    if (!sprung_) {
        // Made without a parent; whoever asks for it places it in a layout of their own. Later
        // calls return the same control.
        sprung_ = new VorstellungSeitenSprung(*this);
        sprung_->aufbauen();
    }
    return sprung_;
}

bool VorstellungPdf::seitenFeldHatFokus() const { return sprung_ && sprung_->feld()->hasFocus(); }

namespace {

QToolButton* vpNavKnopf(Icon icon, QWidget* eltern) {
    auto* b = new QToolButton(eltern);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    QIcon i;
    i.addPixmap(alsQIcon(icon, AppTheme::aktuell().text, 18).pixmap(18, 18), QIcon::Normal);
    // The arrow gets its own fainter picture for the disabled state, which aufbauen sets at the
    // first and last page.
    QColor aus = AppTheme::aktuell().text;
    aus.setAlphaF(0.4f);
    i.addPixmap(alsQIcon(icon, aus, 18).pixmap(18, 18), QIcon::Disabled);
    i.addPixmap(alsQIcon(icon, farben::akzent, 18).pixmap(18, 18), QIcon::Active);
    b->setIcon(i);
    b->setIconSize(QSize(18, 18));
    b->setStyleSheet(QStringLiteral("QToolButton{border:none;border-radius:6px;padding:3px}"
                                    "QToolButton:hover:enabled{background:rgba(24,95,165,0.12)}"));
    return b;
}

}  // namespace

VorstellungSeitenSprung::VorstellungSeitenSprung(VorstellungPdf& pdf, QWidget* parent) : QWidget(parent), pdf_(pdf) {
    setObjectName(QStringLiteral("vs-seitensprung"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    zurueck_ = vpNavKnopf(vsic::chevron_left, this);
    zurueck_->setObjectName(QStringLiteral("vs-seite-zurueck"));
    vor_ = vpNavKnopf(vsic::chevron_right, this);
    vor_->setObjectName(QStringLiteral("vs-seite-vor"));
    seiteLabel_ = new QLabel(this);
    feld_ = new QLineEdit(this);
    feld_->setObjectName(QStringLiteral("vs-seite-feld"));
    feld_->setFixedWidth(46);
    feld_->setAlignment(Qt::AlignCenter);
    feld_->setInputMethodHints(Qt::ImhDigitsOnly);
    feld_->setStyleSheet(QStringLiteral("QLineEdit{color:#185FA5;font-weight:bold;font-size:13px}"));
    anzahl_ = new QLabel(this);
    l->addWidget(zurueck_);
    l->addWidget(seiteLabel_);
    l->addWidget(feld_);
    l->addWidget(anzahl_);
    l->addWidget(vor_);
    connect(zurueck_, &QToolButton::clicked, this, [this] { pdf_.turnPage(-1); });
    connect(vor_, &QToolButton::clicked, this, [this] { pdf_.turnPage(1); });
    connect(feld_, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        // The field counts from 1, the view from 0: "12" opens index 11. With the view's own
        // document goToPage limits the number, so 999 in an 80-page book opens the last page.
        const int n = feld_->text().trimmed().toInt(&ok);
        if (ok) pdf_.goToPage(n - 1);
        else aufbauen();
        // The focus must go before the next line, because aufbauen leaves the text alone while the
        // field has it. After it a typed 999 is replaced by the number of the page really shown.
        feld_->clearFocus();
        aufbauen();
        if (pdf_.anbindung().fokusZurueck) pdf_.anbindung().fokusZurueck();
    });
}

void VorstellungSeitenSprung::aufbauen() {
    const int seite = pdf_.seite(), n = pdf_.seitenAnzahl();
    zurueck_->setEnabled(seite > 0);
    // Without a document n is 0, so 0 < -1 is false and both arrows are off.
    vor_->setEnabled(seite < n - 1);
    seiteLabel_->setText(AppLocalizations::of(this).waehle(QStringLiteral("Seite"), QStringLiteral("Page")));
    anzahl_->setText(QStringLiteral("/ ") + QString::number(n));
    // The number being typed stays until it is submitted.
    if (!feld_->hasFocus()) {
        feld_->setText(QString::number(seite + 1));
        feld_->setCursorPosition(int(feld_->text().size()));
    }
}

void VorstellungSeitenSprung::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) aufbauen();
    QWidget::changeEvent(e);
}

// ---- The GO row ------------------------------------------------------------------------------

namespace {

// GO: green with a glow and a lightning sign when a GO reaches the consoles, else slate;
// locked (a backup that follows the live caller): dark, dimmed, with a lock.
void vpGoMalen(QPainter& p, const QRectF& r, bool hover, bool gruen, const QString& zweite, double radius,
               bool gesperrt = false) {
    if (gesperrt) {
        const QRectF k = r.adjusted(3, 3, -3, -3);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.setBrush(QColor(0x2C, 0x2F, 0x36));
        p.drawRoundedRect(k, radius, radius);
        const QColor blass(255, 255, 255, 130);
        QFont f = schrift(zweite.isEmpty() ? 22 : 24, QFont::Black);
        // The 28 are the lock's 22 and a gap of 6, so lock and word are centred together.
        const double goW = QFontMetricsF(f).horizontalAdvance(QStringLiteral("GO")) + 28;
        const double oben = zweite.isEmpty() ? k.top() : k.top() + 4;
        // With a second line GO takes the upper 62 percent of the height and the small text a band
        // starting at 58 percent; alone it has the whole height.
        const double hoehe = zweite.isEmpty() ? k.height() : k.height() * 0.62;
        const double x = k.center().x() - goW / 2;
        zeichneIcon(p, QRectF(x, oben + hoehe / 2 - 11, 22, 22), ic::lock, blass, 22);
        p.setFont(f);
        p.setPen(blass);
        p.drawText(QRectF(x + 28, oben, goW, hoehe), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("GO"));
        if (!zweite.isEmpty()) {
            p.setFont(schrift(11, QFont::DemiBold));
            p.drawText(QRectF(k.left(), k.top() + k.height() * 0.58, k.width(), k.height() * 0.36), Qt::AlignCenter, zweite);
        }
        return;
    }
    const QColor grund = gruen ? (hover ? QColor(0x43, 0xA0, 0x47) : QColor(0x4C, 0xAF, 0x50))
                               : (hover ? QColor(0x45, 0x4E, 0x60) : QColor(0x39, 0x41, 0x50));
    p.setPen(Qt::NoPen);
    if (gruen) {
        // Three faint boxes, the largest first, overlap and so grow stronger towards the button.
        // The largest is inset by 1 and the button by 3, so the glow fits inside the widget.
        for (int i = 3; i >= 1; --i) {
            p.setBrush(mitDeckkraft(grund, 0.12));
            p.drawRoundedRect(r.adjusted(4 - i, 4 - i, i - 4, i - 4), radius + i, radius + i);
        }
    }
    const QRectF k = r.adjusted(3, 3, -3, -3);
    p.setBrush(grund);
    p.drawRoundedRect(k, radius, radius);
    QFont f = schrift(zweite.isEmpty() ? 22 : 24, QFont::Black);
    const QFontMetricsF fm(f);
    // Only the green form adds room for the bolt; in the slate form the word stands alone in the
    // middle.
    const double goW = fm.horizontalAdvance(QStringLiteral("GO")) + (gruen ? 28 : 0);
    const double oben = zweite.isEmpty() ? k.top() : k.top() + 4;
    const double hoehe = zweite.isEmpty() ? k.height() : k.height() * 0.62;
    double x = k.center().x() - goW / 2;
    if (gruen) {
        zeichneIcon(p, QRectF(x, oben + hoehe / 2 - 12, 24, 24), vsic::bolt, Qt::white, 24);
        x += 28;
    }
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(x, oben, goW, hoehe), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("GO"));
    if (!zweite.isEmpty()) {
        p.setFont(schrift(11, QFont::DemiBold));
        p.setPen(QColor(255, 255, 255, 215));
        p.drawText(QRectF(k.left(), k.top() + k.height() * 0.58, k.width(), k.height() * 0.36), Qt::AlignCenter, zweite);
    }
}

void vpZurueckMalen(QPainter& p, const QRectF& r, bool hover, bool) {
    p.setPen(QPen(AppTheme::aktuell().linie, 1));
    p.setBrush(hover ? mitDeckkraft(farben::akzent, 0.12) : AppTheme::aktuell().karte);
    // The half pixel puts the line of width 1 onto whole pixels.
    p.drawRoundedRect(r.adjusted(3.5, 3.5, -3.5, -3.5), 10, 10);
    zeichneIcon(p, r, vsic::arrow_up, hover ? farben::akzent : AppTheme::aktuell().text, 26);
}

}  // namespace

VorstellungGoZeile::VorstellungGoZeile(AppState& s, VorstellungPdf& pdf, QWidget* parent)
    : QWidget(parent), state_(s), pdf_(pdf) {
    setObjectName(QStringLiteral("vs-go-zeile"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 4, 6, 6);
    l->setSpacing(4);
    auto* zurueck = new VpKnopf(vpZurueckMalen, this, QStringLiteral("zurueck"));
    zurueck->setObjectName(QStringLiteral("vs-zurueck"));
    zurueck->setGroesse(QSize(56, 70));
    zurueck->setFixedSize(56, 70);
    // Has no painter yet and so draws nothing until aufbauen sets one.
    auto* go = new VpKnopf({}, this);
    go->setObjectName(QStringLiteral("vs-go"));
    go->setGroesse(QSize(120, 70));
    go->setFixedHeight(70);
    l->addWidget(zurueck);
    l->addWidget(go, 1);
    zurueck_ = zurueck;
    go_ = go;
    connect(zurueck, &QAbstractButton::clicked, this, [this] {
        if (pdf_.anbindung().zurueck) pdf_.anbindung().zurueck();
    });
    // The callback is looked up at each click; a missing one makes the click do nothing.
    connect(go, &QAbstractButton::clicked, this, [this] {
        if (pdf_.anbindung().go) pdf_.anbindung().go();
    });
}

// Both are needed: sending switched on and live. One alone leaves GO slate.
bool VorstellungGoZeile::gruen() const { return state_.scEnabled && state_.scLive; }

void VorstellungGoZeile::aufbauen() {
    const bool g = gruen();
    const bool zu = pdf_.anbindung().goGesperrt && pdf_.anbindung().goGesperrt();
    const AppLocalizations& l = AppLocalizations::of(this);
    // The lock is asked first, so a locked GO says so even when the consoles would be reached.
    const QString zweite = zu  ? l.waehle(QStringLiteral("gesperrt · Backup folgt dem Live-Caller"),
                                          QStringLiteral("locked · backup follows the live caller"))
                           : g ? l.waehle(QStringLiteral("feuert Cues an die Pulte"), QStringLiteral("fires cues to the consoles"))
                               : l.waehle(QStringLiteral("nur weiterblättern · kein Pult"), QStringLiteral("page only · no console"));
    go_->setAccessibleDescription(zweite);
    // The painter holds copies of the values rather than reading the state when it paints. Its key
    // holds both flags and the text, so a change of language repaints the button too.
    static_cast<VpKnopf*>(go_)->setMaler([g, zu, zweite](QPainter& p, const QRectF& r, bool hover, bool) {
        vpGoMalen(p, r, hover, g, zweite, 12, zu);
    }, QStringLiteral("go|%1|%2|").arg(int(g)).arg(int(zu)) + zweite);
    zurueck_->setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Einen Cue zurück"), QStringLiteral("One cue back")));
}

// ---- The collapsed strip --------------------------------------------------------------------

VorstellungStreifen::VorstellungStreifen(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent)
    : QWidget(parent), state_(s), pdf_(pdf) {
    setObjectName(QStringLiteral("vs-cueliste-streifen"));
    setFixedHeight(84);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(8);
    // Opens the panel again; the strip itself is shown and hidden by anordnen.
    auto* auf = new VpKnopf(
        [](QPainter& p, const QRectF& r, bool hover, bool) {
            zeichneIcon(p, r, vsic::double_up, hover ? farben::akzent : AppTheme::aktuell().text, 26);
        },
        this, QStringLiteral("auf"));
    auf->setObjectName(QStringLiteral("vs-cueliste-auf"));
    auf->setGroesse(QSize(44, 44));
    auto* uhr = new QLabel(this);
    uhr->setObjectName(QStringLiteral("vs-streifen-uhr"));
    uhr->setPixmap(alsQIcon(vsic::timer, farben::akzent, 22).pixmap(22, 22));
    auto* zurueck = new VpKnopf(vpZurueckMalen, this, QStringLiteral("zurueck"));
    zurueck->setObjectName(QStringLiteral("vs-streifen-zurueck"));
    zurueck->setGroesse(QSize(56, 64));
    auto* go = new VpKnopf({}, this);
    go->setObjectName(QStringLiteral("vs-go-schmal"));
    go->setGroesse(QSize(220, 64));
    go->setFixedSize(220, 64);
    l->addWidget(auf);
    l->addWidget(uhr);
    l->addStretch(1);
    l->addWidget(zurueck);
    l->addWidget(go);
    auf_ = auf;
    uhr_ = uhr;
    zurueck_ = zurueck;
    go_ = go;
    connect(auf, &QAbstractButton::clicked, this, [this] { pdf_.setzeCueListeEingeklappt(false); });
    connect(zurueck, &QAbstractButton::clicked, this, [this] {
        if (pdf_.anbindung().zurueck) pdf_.anbindung().zurueck();
    });
    connect(go, &QAbstractButton::clicked, this, [this] {
        if (pdf_.anbindung().go) pdf_.anbindung().go();
    });
}

bool VorstellungStreifen::goGruen() const { return state_.scEnabled && state_.scLive; }

void VorstellungStreifen::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    auf_->setToolTip(l.waehle(QStringLiteral("Cue-Liste ausklappen"), QStringLiteral("Expand cue list")));
    zurueck_->setToolTip(l.waehle(QStringLiteral("Einen Cue zurück"), QStringLiteral("One cue back")));
    // The clock dock is not part of the strip, so this sign is what tells here that a clock is
    // running.
    uhr_->setVisible(pdf_.anbindung().uhrLaeuft && pdf_.anbindung().uhrLaeuft());
    const bool g = goGruen();
    const bool zu = pdf_.anbindung().goGesperrt && pdf_.anbindung().goGesperrt();
    go_->setAccessibleDescription(zu ? l.waehle(QStringLiteral("gesperrt · Backup"), QStringLiteral("locked · backup")) : QString());
    // Painted without a second line, so the lock and the colour carry the state; the lock also
    // goes into the accessible description.
    static_cast<VpKnopf*>(go_)->setMaler([g, zu](QPainter& p, const QRectF& r, bool hover, bool) {
        vpGoMalen(p, r, hover, g, QString(), 12, zu);
    }, QStringLiteral("go|%1|%2").arg(int(g)).arg(int(zu)));
}

}  // namespace kulisso
