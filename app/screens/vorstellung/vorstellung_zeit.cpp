// The time view of the performance screen: the timeline clock, its entry, the seek
// track, the transport, the background runs and the list of time markers.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_basis.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "utils/vorstellung/nebenher_laeufe.h"
#include "utils/vorstellung/uhr_texte.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

// Decodes both literals as UTF-8 so that umlauts survive; the widget gives the localisation to
// choose from.
QString vzW(const QWidget* w, const char* de, const char* en) {
    return AppLocalizations::of(w).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// Cuts the stored 64-bit value down to 0xAARRGGBB. fromRgba keeps the alpha byte, which the plain
// QColor(QRgb) constructor would drop.
QColor vzArgb(int64_t argb) { return QColor::fromRgba(QRgb(quint32(argb))); }

}  // namespace

// The seek track: a bar filled to the position in the entry, flags for its cue markers.
class VsZeitSpur : public QWidget {
public:
    explicit VsZeitSpur(QWidget* parent) : QWidget(parent) {
        setFixedSize(560, 28);
        setCursor(Qt::PointingHandCursor);
    }
    // Receives a share of the track's width from 0 to 1, not a time; the owner turns it into
    // milliseconds. While it is unset, presses do nothing.
    std::function<void(double anteil)> suchen;
    // Milliseconds on the whole timeline: `pos` counts from the start of the show, not from the
    // start of the entry, so painting subtracts `start` first.
    qint64 start = 0, dauer = 0, pos = 0;
    QList<std::pair<qint64, QColor>> flaggen;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Share of the entry already played. With start 60000, dauer 30000 and pos 75000 it is
        // 0.5, so 280 of the 560 pixels are filled. A zero duration gives 0 instead of a division
        // by zero.
        const double q = dauer > 0 ? std::clamp(double(pos - start) / double(dauer), 0.0, 1.0) : 0.0;
        const QRectF bahn(0, 12, width(), 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(bahn, 2, 2);
        p.setBrush(QColor(0x18, 0x5F, 0xA5));
        p.drawRoundedRect(QRectF(0, 12, width() * q, 4), 2, 2);
        for (const auto& [ms, farbe] : flaggen) {
            // Not clamped here: uhr() passes on just the flags that lie inside the entry, so x
            // stays within the track.
            const double x = dauer > 0 ? double(ms - start) / double(dauer) * width() : 0;
            QColor f = farbe;
            // A flag exactly at the position already counts as passed and turns pale.
            if (ms <= pos) f.setAlphaF(0.4);
            p.setBrush(f);
            p.drawRect(QRectF(x - 1, 2, 2, 10));
            p.drawRect(QRectF(x, 2, 6, 5));
        }
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(width() * q, 14), 6, 6);
    }
    void mousePressEvent(QMouseEvent* e) override { melde(e); }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Move events report the held buttons in buttons(), not in button(). Dragging with the
        // left button keeps seeking; other buttons do not.
        if (e->buttons() & Qt::LeftButton) melde(e);
    }

private:
    void melde(QMouseEvent* e) {
        // During a drag the mouse may leave the track while events keep coming, so the share is
        // clamped: x = -20 gives 0 and x = 700 gives 1. The width check keeps the division valid.
        if (suchen && width() > 0) suchen(std::clamp(e->position().x() / width(), 0.0, 1.0));
    }
};

// The painted list of all time markers; rows before the position are dimmed.
class VsZeitMarken : public QWidget {
public:
    // Height of one row in pixels. The size hint, the painting and the hit test all build on it,
    // so they must keep sharing it or taps land on another row than the painted one.
    static constexpr int kHoehe = 36;
    explicit VsZeitMarken(VsZeitAnsicht& z) : QWidget(&z), z_(z) {
        setObjectName(QStringLiteral("vs-zeit-marken"));
        // Without tracking, move events would come only with a button held and the hover line in
        // the clock area would stay empty.
        setMouseTracking(true);
    }
    // Without markers one row's height holds the empty-list text.
    QSize sizeHint() const override { return {300, int(std::max<qsizetype>(1, z_.sortiert_.size())) * kHoehe}; }
    QString leerText() const { return vzW(this, "Keine Zeit-Cues", "No time cues"); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& th = AppTheme::aktuell();
        if (z_.sortiert_.isEmpty()) {
            p.setPen(mitDeckkraft(th.text, 0.5));
            p.setFont(schrift(12));
            p.drawText(QRectF(4, 0, width() - 8, kHoehe), Qt::AlignCenter, leerText());
            return;
        }
        for (int i = 0; i < z_.sortiert_.size(); ++i) {
            const auto& m = z_.sortiert_[i];
            const QRectF r(4, i * kHoehe + 2, width() - 8, kHoehe - 4);
            if (!r.intersects(QRectF(rect()))) continue;
            const bool aktuell = i == z_.aktuelleMarke_;
            // The painter keeps its opacity from row to row, so it is set for each one. Before the
            // first marker the current index is -1 and no row is dimmed.
            p.setOpacity(i < z_.aktuelleMarke_ ? 0.45 : 1.0);
            if (aktuell) {
                p.setPen(QPen(m.farbe, 1.5));
                p.setBrush(mitDeckkraft(m.farbe, 0.18));
                p.drawRoundedRect(r, 6, 6);
                zeichneIcon(p, QRectF(r.left() + 2, r.top(), 14, r.height()), ic::play_arrow, m.farbe, 14);
            }
            zeichneIcon(p, QRectF(r.left() + 18, r.top(), 18, r.height()), m.icon, m.farbe, 16);
            p.setPen(th.text);
            p.setFont(schrift(aktuell ? 14 : 12, QFont::Bold));
            p.drawText(QRectF(r.left() + 40, r.top(), 60, r.height()), Qt::AlignVCenter, m.label);
            p.setFont(schrift(aktuell ? 13 : 12));
            const QString text = m.text.isEmpty() ? QStringLiteral("—") : m.text;
            // The text column is what the sign, the label and the time leave over. In a row 312
            // wide it is 128: it runs from 104 to 232, and the time box starts at 236. The font
            // must be set before the text is shortened, because the metrics are taken from the
            // painter's font.
            const qreal tb = r.width() - 40 - 64 - 80;
            p.drawText(QRectF(r.left() + 104, r.top(), tb, r.height()), Qt::AlignVCenter,
                       QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, int(tb)));
            p.setFont(schrift(11, QFont::DemiBold));
            p.drawText(QRectF(r.right() - 76, r.top(), 72, r.height()), Qt::AlignCenter, _fmtClock(m.ms));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Whole-number division gives the row, for example y = 80 gives row 2. The range check
        // below also covers an empty list, where the one row on show is just text.
        const int i = int(e->position().y()) / kHoehe;
        // The tap just moves the clock; which row is highlighted is worked out in uhr() from the
        // position. Of several markers at the same time, the last one then becomes the current
        // one.
        if (i >= 0 && i < z_.sortiert_.size()) z_.vs_.setElapsed1(z_.sortiert_[i].ms);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const int i = int(e->position().y()) / kHoehe;
        // The hovered marker is remembered by its id rather than its row, so it still fits after
        // aufbauen() has sorted the list anew. Beside the rows the id is empty.
        const QString id = i >= 0 && i < z_.sortiert_.size() ? z_.sortiert_[i].id : QString();
        // Mouse moves come in quick succession; the clock area is refreshed only when another row
        // is reached.
        if (id != z_.hoverMarke_) {
            z_.hoverMarke_ = id;
            z_.uhr();
        }
    }
    void leaveEvent(QEvent*) override {
        z_.hoverMarke_.clear();
        z_.uhr();
    }

private:
    // The list holds no data of its own: it reads the view's sorted markers and current index and
    // writes its hover id. It sits in the view's widget tree and so goes away with it.
    VsZeitAnsicht& z_;
};

// Builds the clock area and the marker panel without a common layout; legen() places the two by
// hand. Most texts stay empty until aufbauen() has run.
VsZeitAnsicht::VsZeitAnsicht(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    setObjectName(QStringLiteral("vs-zeit"));
    uhrBereich_ = new QWidget(this);
    uhrBereich_->setObjectName(QStringLiteral("vs-zeit-uhr-bereich"));
    // A child widget does not paint its Window colour by itself; without this the dark background
    // would be missing behind the white labels.
    uhrBereich_->setAutoFillBackground(true);
    QPalette pal = uhrBereich_->palette();
    pal.setColor(QPalette::Window, QColor(0x14, 0x14, 0x13));
    pal.setColor(QPalette::WindowText, Qt::white);
    uhrBereich_->setPalette(pal);
    auto* ul = new QVBoxLayout(uhrBereich_);
    ul->setContentsMargins(16, 16, 16, 16);
    ul->setSpacing(8);
    ul->addStretch(1);
    chip_ = new QLabel(uhrBereich_);
    chip_->setAlignment(Qt::AlignCenter);
    chip_->setFont(schrift(13, QFont::DemiBold));
    ul->addWidget(chip_);
    uhr_ = new QLabel(uhrBereich_);
    uhr_->setObjectName(QStringLiteral("vs-zeit-uhr"));
    uhr_->setAlignment(Qt::AlignCenter);
    ul->addWidget(uhr_);
    gesamt_ = new QLabel(uhrBereich_);
    gesamt_->setAlignment(Qt::AlignCenter);
    gesamt_->setFont(schrift(13));
    ul->addWidget(gesamt_);
    hover_ = new QLabel(uhrBereich_);
    hover_->setAlignment(Qt::AlignCenter);
    hover_->setFont(schrift(13, QFont::DemiBold));
    ul->addWidget(hover_);
    auto* spur = new VsZeitSpur(uhrBereich_);
    spur_ = spur;
    // Turns the share into a time on the whole timeline: start 60000, dauer 30000 and a share of
    // 0.25 seek to 67500. It reads the track's values at the moment of the tap, so it follows the
    // entry that uhr() set last.
    spur->suchen = [this, spur](double anteil) {
        vs_.setElapsed1(spur->start + qint64(std::llround(anteil * double(spur->dauer))));
    };
    ul->addWidget(spur_, 0, Qt::AlignHCenter);
    auto* spurText = new QHBoxLayout;
    spurLinks_ = new QLabel(uhrBereich_);
    spurRechts_ = new QLabel(uhrBereich_);
    spurText->addStretch(1);
    spurText->addWidget(spurLinks_);
    spurText->addSpacing(440);
    spurText->addWidget(spurRechts_);
    spurText->addStretch(1);
    ul->addLayout(spurText);
    auto* transport = new QHBoxLayout;
    transport->addStretch(1);
    // Makes a square button with a sign half its size, 36 pixels for a button of 72, and appends
    // it to the row. The order of the calls below is therefore the order on screen.
    auto knopf = [&](Icon icon, std::function<void()> tap, int groesse) {
        auto* k = new VsKnopf(icon, QString(), std::move(tap), uhrBereich_);
        k->setFest(groesse, groesse);
        k->setSchriftPx(groesse / 2);
        k->setFarben(QColor(255, 255, 255, 20), QColor(0x18, 0x5F, 0xA5), Qt::white);
        transport->addWidget(k);
        return k;
    };
    knopf(ic::replay_5, [this] { zurueck5(); }, 46)->setObjectName(QStringLiteral("vs-zeit-zurueck5"));
    knopf(ic::skip_previous, [this] { vorigeMarke(); }, 46)->setObjectName(QStringLiteral("vs-zeit-vorige"));
    // Sign and colours set here are just the start; uhr() replaces them according to whether the
    // clock runs.
    spiel_ = knopf(ic::play_arrow, [this] { vs_.swToggle(); }, 72);
    spiel_->setObjectName(QStringLiteral("vs-zeit-spiel"));
    knopf(ic::skip_next, [this] { naechsteMarke(); }, 46)->setObjectName(QStringLiteral("vs-zeit-naechste"));
    knopf(ic::forward_5, [this] { vor5(); }, 46)->setObjectName(QStringLiteral("vs-zeit-vor5"));
    knopf(ic::restore, [this] { vs_.swReset(); }, 46)->setObjectName(QStringLiteral("vs-zeit-reset"));
    auto* stopp = knopf(ic::stop, [this] { vs_.stopRunningSegment(); }, 52);
    stopp->setObjectName(QStringLiteral("vs-zeit-stopp"));
    // Replaces the colours that the helper has just given the button, so it has to come after the
    // call.
    stopp->setFarben(AppTheme::dunkel ? QColor(0xA3, 0x2D, 0x2D) : QColor(0xC6, 0x28, 0x28), QColor(0xD3, 0x2F, 0x2F), Qt::white);
    transport->addStretch(1);
    ul->addLayout(transport);
    hinweis_ = new QLabel(uhrBereich_);
    hinweis_->setAlignment(Qt::AlignCenter);
    hinweis_->setFont(schrift(11));
    // A narrow clock area breaks the hint into lines instead of cutting it.
    hinweis_->setWordWrap(true);
    ul->addWidget(hinweis_);
    ul->addStretch(1);

    panel_ = new QWidget(this);
    auto* pl = new QVBoxLayout(panel_);
    pl->setContentsMargins(10, 10, 10, 10);
    dock_ = new VsUhrDock(vs, panel_);
    pl->addWidget(dock_);
    markenKopf_ = new QLabel(panel_);
    markenKopf_->setFont(schrift(11, QFont::Black));
    pl->addWidget(markenKopf_);
    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Scrolling or tapping the list must not take the keyboard focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // setWidget moves the list under the scroll area, so its parent changes. It reaches the view
    // through its own reference, not through parentWidget().
    marken_ = new VsZeitMarken(*this);
    scroll->setWidget(marken_);
    pl->addWidget(scroll, 1);
}

// Reads plan and markers anew from the current production and ends with a full refresh. Without a
// production both lists stay empty and the total is 0. Call it after changes to the data; uhr()
// alone works on the copies made here.
void VsZeitAnsicht::aufbauen() {
    AppState& s = vs_.state();
    const Production* p = s.currentProduction();
    sortiert_.clear();
    plan_.clear();
    total_ = 0;
    if (p) {
        for (const TimelineEntry& e : p->timePlan) {
            // An entry starts where the ones before it end, so it is stored before its own
            // duration is added. Entries of 60000 and 30000 get the starts 0 and 60000, and the
            // total is 90000.
            plan_.append({e.id, e.label, e.type, total_, e.durationMs});
            total_ += e.durationMs;
        }
        for (const TimeMarker& m : p->timeMarkers) {
            Marke mk;
            mk.id = m.id;
            mk.ms = m.timestampMs;
            // Only a marker of a firing type that names a cue gets a flag on the seek track; the
            // others appear just in the list.
            mk.feuert = markerFeuert(m.type) && m.cueId && !m.cueId->isEmpty();
            // The type is tested before the cue, so a warning that also names a cue still looks
            // like a warning.
            if (m.type == u"warning") {
                mk.farbe = QColor(0xFF, 0xB3, 0x00);
                mk.icon = ic::notifications_active;
                mk.label = vzW(this, "Achtung", "Heads-up");
                mk.text = m.note;
            } else if (m.type == u"standby" || m.type == u"auftritt") {
                // The role may be missing, so colour and name each have a fallback; a role with an
                // empty name takes the fallback text as well.
                const Role* r = AppStateTextbookOps::roleById(s, m.roleId);
                mk.farbe = r ? vzArgb(r->color) : QColor(0x5C, 0x6B, 0xC0);
                mk.icon = m.type == u"standby" ? ic::pan_tool : ic::directions_walk;
                mk.label = m.type == u"standby" ? QStringLiteral("Bereit") : QStringLiteral("Auftritt");
                mk.text = r && !r->name.isEmpty() ? r->name : QStringLiteral("Rolle");
            } else if (const std::optional<CueOrt> ort = s.findCue(m.cueId.value_or(QString()))) {
                mk.farbe = vzArgb(gewerkFarbe(ort->cue->gewerk));
                mk.icon = vpGewerkIcon(ort->cue->gewerk);
                mk.label = ort->cue->displayNum();
                mk.text = ort->cue->title;
            } else {
                // Markers without a cue end here, and so do those whose cue id finds nothing.
                mk.farbe = QColor(0xFF, 0x98, 0x00);
                mk.icon = ic::bookmark_border;
                mk.label = QStringLiteral("•");
                mk.text = m.note.isEmpty() ? QStringLiteral("Marker") : m.note;
            }
            sortiert_.append(mk);
        }
        // uhr() and both marker jumps rely on ascending times. The stable sort keeps markers with
        // equal times in the production's order.
        std::stable_sort(sortiert_.begin(), sortiert_.end(), [](const Marke& a, const Marke& b) { return a.ms < b.ms; });
    }
    markenKopf_->setText(vzW(this, "ZEIT-CUES", "TIME CUES") + QStringLiteral("   ") + QString::number(sortiert_.size()));
    // The painted list says so when it is empty; readers of the screen hear it too.
    marken_->setAccessibleName(sortiert_.isEmpty() ? vzW(this, "Keine Zeit-Cues", "No time cues") : QString());
    hinweis_->setText(vzW(this, "Stille Uhr, es wird KEIN Ton abgespielt · Leertaste = Start/Pause · Stopp beendet das Segment",
                          "Silent clock: NO audio is played · Space = start/pause · Stop ends the segment"));
    gesamt_->setText(vzW(this, "gesamt ", "total ") + _fmtClock(total_));
    // A running second stopwatch or recording clock shows the dock even when the stopwatches are
    // switched off. This comes before uhr(), which refreshes the dock only while it is visible.
    dock_->setVisible(vs_.stoppuhrenZeigen() || vs_.sw2Laeuft() || vs_.hdr1Laeuft());
    // The height depends on the number of markers, 180 for five of them, so the list must be
    // measured anew.
    marken_->updateGeometry();
    marken_->adjustSize();
    // Comes before uhr(), which takes the size of the digits from the width of the clock area.
    legen();
    uhr();
}

// Refreshes all that depends on the position: entry, digits, current marker, hover line, seek
// track and play button. It uses the copies from aufbauen() and does not read the production.
void VsZeitAnsicht::uhr() {
    const qint64 pos = vs_.sw1Ms();
    const bool laeuft = vs_.sw1Laeuft();
    // Current entry: the first whose end lies after the position, else the last.
    const Eintrag* e = nullptr;
    // A position exactly on a border belongs to the next entry: with ends at 60000 and 90000,
    // 60000 gives the second one. At 95000 none matches and the last entry stays on show.
    for (const Eintrag& x : plan_)
        if (x.start + x.dauer > pos) {
            e = &x;
            break;
        }
    if (!e && !plan_.isEmpty()) e = &plan_.last();
    chip_->setVisible(e);
    if (e) {
        const Icon icon = e->type == u"video" ? ic::videocam : e->type == u"pause" ? ic::pause_circle_outline : ic::music_note;
        // The entry's own label wins; the type decides only when there is none.
        const QString label = !e->label.isEmpty() ? e->label : e->type == u"pause" ? QStringLiteral("Fade/Pause")
                                                                                    : vzW(this, "Medium", "Media");
        chip_->setText(iconText(icon) + QStringLiteral("  ") + label);
    }
    QFont gross(QStringLiteral("monospace"));
    gross.setBold(true);
    // The digits follow the width of the area, held between 200 and 760. An area 684 wide leaves
    // 644, which gives a font of 123 pixels.
    const int breite = std::min(760, std::max(200, uhrBereich_->width() - 40));
    gross.setPixelSize(std::min(220, int(breite / 5.2)));
    uhr_->setFont(gross);
    uhr_->setText(_fmtClock(pos));
    QPalette pal = uhr_->palette();
    pal.setColor(QPalette::WindowText, laeuft ? QColor(0x4C, 0xAF, 0x50) : Qt::white);
    uhr_->setPalette(pal);
    int aktuell = -1;
    // Finds the last marker at or before the position, or -1 ahead of the first. With markers at
    // 1000, 5000 and 5000, position 5000 gives index 2.
    for (int i = 0; i < sortiert_.size(); ++i)
        if (sortiert_[i].ms <= pos) aktuell = i;
    // The list is repainted when the current marker changes, not on each refresh. vorigeMarke()
    // reads the same index.
    if (aktuell != aktuelleMarke_) {
        aktuelleMarke_ = aktuell;
        marken_->update();
    }
    hover_->setVisible(!hoverMarke_.isEmpty());
    for (const Marke& m : sortiert_)
        if (m.id == hoverMarke_)
            hover_->setText(m.label + QStringLiteral("  ") + (m.text.isEmpty() ? m.label : m.text) + QStringLiteral("  ") +
                            _fmtClock(m.ms));
    auto* spur = static_cast<VsZeitSpur*>(spur_);
    // Without an entry, or with one of no length, there is no share to show, so the track and both
    // texts disappear together.
    const bool mitSpur = e && e->dauer > 0;
    spur->setVisible(mitSpur);
    spurLinks_->setVisible(mitSpur);
    spurRechts_->setVisible(mitSpur);
    if (mitSpur) {
        spur->start = e->start;
        spur->dauer = e->dauer;
        spur->pos = pos;
        // Both borders count, so a marker exactly between two entries gets a flag on the track of
        // either one.
        spur->flaggen.clear();
        for (const Marke& m : sortiert_)
            if (m.feuert && m.ms >= e->start && m.ms <= e->start + e->dauer) spur->flaggen.append({m.ms, m.farbe});
        // Past the end of the last entry the played time stops at its full length and the rest at
        // zero. In an entry from 60000 lasting 30000, position 75000 shows 15000 played and 15000
        // left.
        const qint64 q = std::clamp(pos - e->start, qint64(0), e->dauer);
        spurLinks_->setText(_fmtClock(q));
        spurRechts_->setText(QStringLiteral("-") + _fmtClock(e->dauer - q));
        spur->update();
    }
    spiel_->setzen(laeuft ? ic::pause : ic::play_arrow, QString());
    spiel_->setFarben(laeuft ? QColor(0xFF, 0x70, 0x43) : QColor(0x4C, 0xAF, 0x50), laeuft ? QColor(0xFF, 0x80, 0x53) : QColor(0x5C, 0xBF, 0x60), Qt::white);
    if (dock_->isVisible()) dock_->zeigen();
}

void VsZeitAnsicht::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    legen();
}

void VsZeitAnsicht::legen() {
    // Portrait: the marker panel under the clock with 42 % of the height; else at the right.
    if (height() > width()) {
        // The panel's height is rounded down and the clock gets the remainder, so no gap opens: a
        // height of 1000 is split into 580 and 420.
        const int ph = int(height() * 0.42);
        uhrBereich_->setGeometry(0, 0, width(), height() - ph);
        panel_->setGeometry(0, height() - ph, width(), ph);
    } else {
        // A square view also counts as landscape. The panel keeps its 340 pixels: at a width of
        // 1024 the clock gets 684, and below 340 it gets none.
        uhrBereich_->setGeometry(0, 0, std::max(0, width() - 340), height());
        panel_->setGeometry(std::max(0, width() - 340), 0, 340, height());
    }
}

// Stops at the start: from 3000 the jump goes to 0, not to -2000.
void VsZeitAnsicht::zurueck5() { vs_.setElapsed1(std::clamp<qint64>(vs_.sw1Ms() - 5000, 0, 2'147'483'648LL)); }

void VsZeitAnsicht::vor5() { vs_.setElapsed1(vs_.sw1Ms() + 5000); }

// Jumps to the marker before the current one, not to the start of the current one. With markers at
// 10000, 20000 and 30000, position 25000 goes to 10000. From the first marker it goes to 0; ahead
// of it nothing happens.
void VsZeitAnsicht::vorigeMarke() {
    if (aktuelleMarke_ > 0) vs_.setElapsed1(sortiert_[aktuelleMarke_ - 1].ms);
    else if (aktuelleMarke_ == 0) vs_.setElapsed1(0);
}

void VsZeitAnsicht::naechsteMarke() {
    // The list is sorted, so the first later marker is the nearest. The strict comparison moves on
    // from a marker the clock stands on; after the last one nothing happens.
    for (const Marke& m : sortiert_)
        if (m.ms > vs_.sw1Ms()) {
            vs_.setElapsed1(m.ms);
            return;
        }
}

}  // namespace kulisso

namespace kulisso {

// A thin progress bar with the ticks of the time cues it passes.
class VsFortschritt : public QWidget {
public:
    explicit VsFortschritt(QWidget* parent) : QWidget(parent) { setFixedHeight(6); }
    // Filled share from 0 to 1; the painting clamps it.
    double anteil = 0;
    QList<std::pair<double, QColor>> ticks;  // share of the width, colour (alpha set)

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4C, 0xAF, 0x50, 60));
        p.drawRoundedRect(QRectF(rect()), 3, 3);
        p.setBrush(QColor(0x4C, 0xAF, 0x50));
        p.drawRoundedRect(QRectF(0, 0, width() * std::clamp(anteil, 0.0, 1.0), height()), 3, 3);
        for (const auto& [x, farbe] : ticks) {
            p.setBrush(farbe);
            // A tick is 2 wide and is held inside the bar: on a bar of 300, a share of 1.0 is
            // drawn at 298. The inner max keeps the upper bound from falling below the lower one,
            // which std::clamp does not allow.
            p.drawRect(QRectF(std::clamp(x * width(), 0.0, std::max(0.0, width() - 2.0)), 0, 2, height()));
        }
    }
};

namespace {

// A row of the running media: play sign, label, small text, remaining time; a bar and
// a stop button under it. A tap outside the stop button runs `tap`.
class VsZuspielZeile : public QWidget {
public:
    // Both functions may be empty: the rows of the background runs are made without them and get
    // their stop action later through setTap().
    VsZuspielZeile(QWidget* parent, std::function<void()> stopp, std::function<void()> tap)
        : QWidget(parent), tap_(std::move(tap)) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(10, 6, 6, 6);
        l->setSpacing(4);
        auto* oben = new QHBoxLayout;
        text = new QLabel(this);
        text->setFont(schrift(13, QFont::Bold));
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, QColor(0x4C, 0xAF, 0x50));
        text->setPalette(pal);
        klein = new QLabel(this);
        klein->setFont(schrift(11));
        klein->setPalette(pal);
        rest = new QLabel(this);
        rest->setFont(schrift(12, QFont::DemiBold));
        rest->setPalette(pal);
        oben->addWidget(text);
        oben->addWidget(klein);
        oben->addStretch(1);
        oben->addWidget(rest);
        l->addLayout(oben);
        auto* unten = new QHBoxLayout;
        balken = new VsFortschritt(this);
        unten->addWidget(balken, 1);
        knopf = new VsKnopf(ic::stop, QString(), std::move(stopp), this);
        knopf->setFest(28, 28);
        knopf->setFarben(QColor(0, 0, 0, 0), QColor(0x4C, 0xAF, 0x50, 40), QColor(0x4C, 0xAF, 0x50));
        unten->addWidget(knopf);
        l->addLayout(unten);
    }
    // Open to VsZuspiele, which writes texts and bar directly. The row owns them as child widgets.
    QLabel* text;
    QLabel* klein;
    QLabel* rest;
    VsFortschritt* balken;
    VsKnopf* knopf;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x4C, 0xAF, 0x50, 150), 1));
        p.setBrush(QColor(0x4C, 0xAF, 0x50, 25));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    void mousePressEvent(QMouseEvent*) override {
        if (tap_) tap_();
    }

private:
    std::function<void()> tap_;
};

}  // namespace

VsZuspiele::VsZuspiele(VorstellungSteuerung& vs) : QWidget(&vs), vs_(vs) {
    setObjectName(QStringLiteral("vs-zuspiele"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto* zeile = new VsZuspielZeile(this, [this] { vs_.stopRunningSegment(); },
                                     [this] { vs_.setAnsicht(QStringLiteral("zeit")); });
    zeile->setObjectName(QStringLiteral("zuspiel-haupt"));
    zeile->knopf->setObjectName(QStringLiteral("zuspiel-haupt-stopp"));
    banner_ = zeile;
    bannerText_ = zeile->text;
    bannerRest_ = zeile->rest;
    bannerBalken_ = zeile->balken;
    l->addWidget(banner_);
    // Holds nothing but the rows of the background runs, so the count of its layout is the number
    // of rows; laeufe() and zeigen() rely on that.
    zeilen_ = new QWidget(this);
    new QVBoxLayout(zeilen_);
    zeilen_->layout()->setContentsMargins(0, 0, 0, 0);
    l->addWidget(zeilen_);
    // Stays hidden until zeigen() finds something running.
    hide();
}

// isVisible() is also false while a parent is hidden, so the text is empty then even though a
// segment runs.
QString VsZuspiele::bannerText() const { return banner_->isVisible() ? bannerText_->text() : QString(); }

int VsZuspiele::laeufe() const { return zeilen_->layout()->count(); }

// Brings the banner and the background rows in line with what runs now. The banner follows the
// stopwatch of the timeline, while each background run carries its own position and end.
void VsZuspiele::zeigen() {
    AppState& s = vs_.state();
    const Production* p = s.currentProduction();
    const qint64 pos = vs_.sw1Ms();
    const std::optional<qint64> ende = vs_.laufendesSegmentEnde();
    banner_->setVisible(ende.has_value());
    if (ende) {
        // Remains when there is no production or the running segment is not in its plan.
        QString label = QStringLiteral("Cue");
        if (p)
            for (const TimelineEntry& e : p->timePlan)
                if (e.id == vs_.laufendesSegment()) {
                    const std::optional<CueOrt> ort = s.findCue(e.cueId.value_or(QString()));
                    // The cue's display number comes first; without a cue the entry's label is
                    // shown.
                    label = ort ? ort->cue->displayNum() : e.label;
                }
        auto* zeile = static_cast<VsZuspielZeile*>(banner_);
        bannerText_->setText((vs_.sw1Laeuft() ? QStringLiteral("▶ ") : QStringLiteral("❚❚ ")) + label +
                             vzW(this, " läuft", " running"));
        bannerText_->setFont(schrift(13, QFont::Bold));
        const qint64 rest = std::clamp<qint64>(*ende - pos, 0, 2'147'483'648LL);
        // At least 1, because the bar and the ticks divide by it. With end 90000, duration 30000
        // and position 75000 the rest is 15000 and the bar stands at 0.5.
        const qint64 d = std::clamp<qint64>(vs_.laufendesSegmentDauer(), 1, 2'147'483'648LL);
        bannerRest_->setText(AppLocalizations::of(this).istEnglisch() ? _restKurz(rest) + QStringLiteral(" left")
                                                                       : QStringLiteral("noch ") + _restKurz(rest));
        bannerBalken_->anteil = std::clamp(1.0 - double(rest) / double(d), 0.0, 1.0);
        bannerBalken_->ticks.clear();
        for (const TimeMarker& m : vs_.zeitCuesImSegment()) {
            QColor f = vsZeitCueFarbe(s, m);
            if (m.timestampMs <= pos) f.setAlphaF(0.35);
            // End minus duration is the start of the segment. With end 90000 and duration 30000 it
            // is 60000, so a cue at 67500 sits at 0.25 of the bar.
            bannerBalken_->ticks.append({double(m.timestampMs - (*ende - d)) / double(d), f});
        }
        bannerBalken_->update();
        zeile->knopf->setToolTip(vzW(this, "Stoppen", "Stop"));
    }
    // One row per background run, made anew (a handful at most).
    QLayout* zl = zeilen_->layout();
    const QList<Lauf>& laeufe = vs_.nebenher().laeufe();
    // Surplus rows go from the end. takeAt only hands the item over, and the item does not own its
    // widget, so both are deleted here.
    while (zl->count() > laeufe.size()) {
        QLayoutItem* it = zl->takeAt(zl->count() - 1);
        delete it->widget();
        delete it;
    }
    for (int i = 0; i < laeufe.size(); ++i) {
        const Lauf& lauf = laeufe[i];
        VsZuspielZeile* zeile = nullptr;
        // Rows are reused by position, so a row may now show another run than before. Names, stop
        // action and texts are therefore all set again below.
        if (i < zl->count()) {
            zeile = static_cast<VsZuspielZeile*>(zl->itemAt(i)->widget());
        } else {
            zeile = new VsZuspielZeile(zeilen_, {}, {});
            zl->addWidget(zeile);
        }
        // The stop action outlives this call, so it keeps its own copy of the id instead of a
        // reference into the list of runs.
        const QString segment = lauf.segmentId;
        zeile->knopf->setTap([this, segment] { vs_.nebenherStoppen(segment); });
        zeile->setObjectName(QStringLiteral("nebenher-") + segment);
        zeile->knopf->setObjectName(QStringLiteral("nebenher-stopp-") + segment);
        zeile->knopf->setToolTip(vzW(this, "Stoppen", "Stop"));
        const std::optional<CueOrt> ort = s.findCue(lauf.cueId);
        zeile->text->setText(QStringLiteral("▶ ") +
                             (ort ? ort->cue->displayNum() : QStringLiteral("Cue")) + vzW(this, " läuft", " running"));
        zeile->klein->setText(vzW(this, "nebenher", "in the background"));
        // A run whose position is past its end shows zero, not a negative time.
        zeile->rest->setText(_restKurz(std::max<qint64>(0, lauf.endMs - lauf.posMs)));
        zeile->balken->anteil = lauf.anteil();
        zeile->balken->update();
    }
    // The whole block gives up its space when neither a segment nor a background run is left.
    setVisible(ende.has_value() || !laeufe.isEmpty());
}

}  // namespace kulisso
