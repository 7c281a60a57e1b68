// The Audio Mark's marker list and rows, with the editing of a row's time and lead.

#include "screens/zeitplaner/zeitplaner_marker.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "providers/app_state.h"
#include "screens/zeitplaner/zeitplaner_schilder.h"
#include "screens/zeitplaner/zeitplaner_streifen.h"
#include "utils/zeichnen/baender.h"
#include "utils/zeitplan/audio_mark_bloecke.h"
#include "utils/zeitplan/audio_mark_zeit.h"
#include "views/dialoge/app_dialog.h"
#include "views/text/einzeilig_label.h"
#include "views/dialoge/hinweise.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kulisso {

namespace {

// Takes a widget out of the view at once and deletes it later (it may be the widget
// whose click led here). It keeps its parent meanwhile: taking it out of the window
// would walk the window's whole focus chain.
void weg(QWidget* w) {
    // Hiding comes first because the deletion waits for the event loop: until then the widget is
    // still a child and would stay visible beside its replacement. Being found and handed in a
    // second time does no harm, since a repeated deleteLater has no further effect.
    w->hide();
    w->deleteLater();
}


// The eight-digit values carry their alpha in front, hence fromRgba. The theme is read at the
// call, so a delete button takes the colour that holds when it is made and keeps it until the row
// makes its buttons again.
QColor loeschRot() { return QColor::fromRgba(AppTheme::dunkel ? 0xFFA32D2D : 0xFFC62828); }

// A label that calls back on a click.
class AmKlick : public QLabel {
public:
    AmKlick(const QString& text, std::function<void()> klick, QWidget* parent)
        : QLabel(text, parent), klick_(std::move(klick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release counts as a click when it is the left button, still lies on the label and
        // there is something to call. Dragging off the label before letting go therefore cancels,
        // and such a release takes QLabel's usual way.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && klick_) {
            // An accepted release ends here. If it went on to the row, the row would also select
            // its marker, although the user meant to open an editor.
            e->accept();
            // The callback may rebuild the row and give this label up for deletion. The local copy
            // keeps the function and its captures alive for the whole call, and nothing of the
            // label is touched afterwards.
            auto k = klick_;
            k();
            return;
        }
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void()> klick_;
};

// One marker's sign: icon and text in its accent colour on a tint of it.
class AmSchild : public Hoverable {
public:
    // The sign keeps the marker's id and the finished text, not a pointer to the marker, because
    // the production's list may change while the sign is still on screen. The reference to the
    // list requires that the sign goes before the list does.
    AmSchild(ZeitplanerMarkerListe& liste, QString id, Icon icon, QString text, QColor akzent, QWidget* parent)
        : Hoverable(parent), liste_(liste), id_(std::move(id)), icon_(icon), text_(std::move(text)), akzent_(akzent) {
        // The name is built from the member, since the parameter `id` was moved away in the
        // initialiser list and no longer holds the text.
        setObjectName(QStringLiteral("amSchild_") + id_);
        setTreffer(Treffer::Flaeche);
        setDruckSkala(0.95);
        setTap([this] { liste_.waehle(id_); });
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The width follows what malen draws: a text of 30 pixels gives 30 + 6 + 14 + 14 = 64, a sign
    // without text 28. The text starts at 24 and gets width - 28, here 36 pixels, so a change to
    // one of the numbers needs the other place changed too.
    QSize sizeHint() const override {
        const QFontMetrics fm(schrift(12, QFont::Bold));
        return {fm.horizontalAdvance(text_) + (text_.isEmpty() ? 0 : 6) + 14 + 14, 24};
    }

protected:
    void malen(QPainter& p) override {
        // The selection is asked from the list while painting and not stored in the sign. The
        // optional is tested before it is read, as there may be no selection.
        const bool gewaehlt = liste_.ausgewaehlt() && *liste_.ausgewaehlt() == id_;
        p.setRenderHint(QPainter::Antialiasing);
        // The tint in bands, its outline in one piece (see `inBaendern`).
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(akzent_, gewaehlt ? 0.28 : 0.14));
        rundInBaendern(p, r, 6);
        p.setPen(QPen(mitDeckkraft(akzent_, gewaehlt ? 1.0 : 0.45), gewaehlt ? 1.5 : 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 6, 6);
        zeichneIcon(p, QRectF(6, 0, 14, height()), icon_, akzent_, 14);
        p.setPen(akzent_);
        p.setFont(schrift(12, QFont::Bold));
        p.drawText(QRectF(24, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }

private:
    ZeitplanerMarkerListe& liste_;
    QString id_;
    Icon icon_;
    QString text_;
    QColor akzent_;
};

}  // namespace

// Builds a small widget of icon and text that belongs to `parent`. The text is one pixel smaller
// than the icon: with px = 12 the label gets 11px. The result is a plain QWidget and not a QLabel,
// which zeitenSetzen relies on to tell it from a lead label.
QWidget* amZeichenMitText(Icon icon, const QString& text, const QColor& farbe, int px, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    auto* i = new QLabel(w);
    i->setPixmap(alsQIcon(icon, farbe, px).pixmap(px, px));
    auto* t = new QLabel(text, w);
    t->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 600;").arg(farbe.name()).arg(px - 1));
    h->addWidget(i);
    h->addWidget(t);
    return w;
}

namespace {

// The header above the rows of one segment of the media chain. The list's view creates it empty
// and fills it through setzen, so one widget can stand for different segments in turn.
class AmKopfZeile : public QWidget {
public:
    explicit AmKopfZeile(QWidget* parent) : QWidget(parent) {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(6, 6, 6, 2);
        h->setSpacing(6);
        icon_ = new QLabel(this);
        text_ = new QLabel(this);
        text_->setStyleSheet(QStringLiteral("color: #888; font-size: 11px; font-weight: 600;"));
        h->addWidget(icon_);
        h->addWidget(text_);
        h->addStretch(1);
    }
    void setzen(const TimelineEntry& e, int64_t start, bool englisch) {
        const Icon icon = e.type == u"video" ? ic::videocam : e.type == u"audio" ? ic::music_note : ic::pause;
        icon_->setPixmap(alsQIcon(icon, QColor(0x88, 0x88, 0x88), 14).pixmap(14, 14));
        const QString zusatz = englisch ? QStringLiteral("  from %1, %2 long") : QStringLiteral("  ab %1, %2 lang");
        // The label is shortened to 240 pixels before the times are added, so a long name can't
        // push them away. The numbers are put into `zusatz` alone and the label is joined in front
        // of the result, so a percent sign in a label is not taken for a placeholder.
        text_->setText(text_->fontMetrics().elidedText(e.label, Qt::ElideRight, 240) +
                       zusatz.arg(audioMarkUhr(start), audioMarkUhr(audioMarkDauer(e))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The thin line filling the rest of the width.
        QPainter p(this);
        // The line starts 8 pixels after the text label, whose place the layout has set by the
        // time of painting, and ends 6 pixels before the right edge, matching the layout's margin.
        const int x = text_->geometry().right() + 8;
        p.setPen(QPen(QColor(128, 128, 128, 70), 1));
        p.drawLine(x, height() / 2 + 2, width() - 6, height() / 2 + 2);
    }

private:
    QLabel* icon_;
    QLabel* text_;
};

}  // namespace

// ---- the button ---------------------------------------------------------------------------

AmKnopf::AmKnopf(Icon icon, const QString& text, QColor farbe, std::function<void()> tap, Stil stil, QWidget* parent)
    : Hoverable(parent), icon_(icon), text_(text), farbe_(farbe), stil_(stil) {
    setDruckSkala(0.9);
    setTreffer(Treffer::Flaeche);
    // A transition time of zero or less leaves the hover transition as Hoverable sets it up.
    if (stil.uebergangMs > 0) setHoverUebergang(stil.uebergangMs);
    setTap(std::move(tap));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AmKnopf::setIcon(Icon icon) {
    icon_ = icon;
    update();
}

// Overrides the colour of icon and text alone. The fill and the outline stay with `farbe_`, and
// without an override malen uses `farbe_` for the icon and text as well.
void AmKnopf::setVorn(QColor vorn) {
    stil_.vorn = vorn;
    update();
}

QSize AmKnopf::sizeHint() const {
    // A button without text is a square with the style's height as its side; malen then centres
    // the icon in the whole area.
    if (text_.isEmpty()) return {stil_.hoehe, stil_.hoehe};
    const QFontMetrics fm(schrift(12, QFont::Bold));
    // The 16 are 8 pixels of margin on either side and the 6 the gap between icon and text. A
    // filter chip has an icon size of 0: with a text of 50 pixels it is 0 + 6 + 50 + 16 = 72 wide,
    // and its text starts at 8 + 0 + 6 = 14.
    return {stil_.iconPx + 6 + fm.horizontalAdvance(text_) + 16, stil_.hoehe};
}

void AmKnopf::malen(QPainter& p) {
    const qreal a = hoverAnteil();
    // Blends the resting and the hover value by the current hover share. With a fill of 0.10 at
    // rest and 0.22 under the pointer, a share of 0.5 gives 0.10 + 0.12 * 0.5 = 0.16, so fill,
    // outline and icon move together.
    const auto mix = [a](qreal ruhe, qreal hover) { return ruhe + (hover - ruhe) * a; };
    p.setRenderHint(QPainter::Antialiasing);
    const qreal rand = mix(stil_.rand, stil_.randHover);
    // The fill in bands, the outline in one piece (see `inBaendern`).
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(mitDeckkraft(farbe_, mix(stil_.fuellung, stil_.fuellungHover)));
    rundInBaendern(p, r, stil_.radius);
    // An outline strength of zero skips the outline. It is the blended value, so a style with an
    // outline for the hover alone fades it in from nothing.
    if (rand > 0) {
        p.setPen(QPen(mitDeckkraft(farbe_, rand), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, stil_.radius, stil_.radius);
    }
    const QColor vorn = mitDeckkraft(stil_.vorn.value_or(farbe_), mix(stil_.icon, stil_.iconHover));
    if (text_.isEmpty()) {
        zeichneIcon(p, rect(), icon_, vorn, stil_.iconPx);
        return;
    }
    zeichneIcon(p, QRectF(8, 0, stil_.iconPx, height()), icon_, vorn, stil_.iconPx);
    p.setPen(vorn);
    p.setFont(schrift(12, QFont::Bold));
    p.drawText(QRectF(8 + stil_.iconPx + 6, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

// ---- the list -------------------------------------------------------------------------------

ZeitplanerMarkerListe::ZeitplanerMarkerListe(ZeitplanerSteuerung& screen, AppState& state, QWidget* parent)
    : QWidget(parent), screen_(screen), state_(state) {
    setObjectName(QStringLiteral("amMarkerListe"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // kopfBauen must run before the next line, because it creates `kopf_`, and it also sets the
    // title, count and quick buttons that aufbauen fills later.
    kopfBauen();
    spalte->addWidget(kopf_);
    filter_ = new QWidget(this);
    filter_->setObjectName(QStringLiteral("amFilterLeiste"));
    auto* fz = new QHBoxLayout(filter_);
    fz->setContentsMargins(8, 2, 8, 4);
    fz->setSpacing(6);
    chips_ = new QWidget;
    new QHBoxLayout(chips_);
    chips_->layout()->setContentsMargins(0, 0, 0, 0);
    chips_->layout()->setSpacing(6);
    chips_->setFixedHeight(28);
    chipLeiste_ = new ScrollendeLeiste(chips_, filter_);
    fz->addWidget(chipLeiste_, 1);
    szenenWahl_ = new QComboBox(filter_);
    szenenWahl_->setObjectName(QStringLiteral("amSzenenWahl"));
    szenenWahl_->setIconSize(QSize(14, 14));
    // The `activated` signal comes from a choice by the user and not from a change in code.
    // Filling the box again in filterAufbauen therefore doesn't set the filter and start another
    // build.
    connect(szenenWahl_, &QComboBox::activated, this, [this](int i) {
        const QString v = szenenWahl_->itemData(i).toString();
        setSzenenFilter(v.isEmpty() ? QStringLiteral("alle") : v);
    });
    fz->addWidget(szenenWahl_);
    filter_->hide();
    spalte->addWidget(filter_);

    // The view knows two kinds of entry: `art` 0 is a segment header, the other is a marker row.
    // The casts in the refresh function below depend on this function making exactly these types
    // for these numbers.
    const auto erzeugen = [this](const SichtListe::Eintrag& e) -> QWidget* {
        if (e.art == 0) return new AmKopfZeile(nullptr);
        return new AmZeile(*this);
    };
    const auto auffrischen = [this](QWidget* w, const SichtListe::Eintrag& e) {
        if (e.art == 0) {
            // The header's key is a fixed prefix followed by the entry's id, as kopfWennNeu builds
            // it. Cutting off the prefix gives the id back, so the prefix must be the same text in
            // both places.
            const QString id = e.schluessel.mid(int(qstrlen("am-abschnitt-")));
            // Label, type and length are read from the current entry, the start from `koepfe_`,
            // which the last build filled. If no entry has the id, the header keeps what it
            // showed.
            for (const TimelineEntry& x : screen_.entries())
                if (x.id == id) static_cast<AmKopfZeile*>(w)->setzen(x, koepfe_.value(e.schluessel).second, !deutsch());
            return;
        }
        auto* z = static_cast<AmZeile*>(w);
        // Binding must come before refreshing: a widget reused for another marker drops its
        // content key in binden, and the refresh then sees a difference and builds the content
        // anew.
        z->binden(e.schluessel);
        z->auffrischen();
    };
    sicht_ = new SichtListe(erzeugen, auffrischen, this);
    sicht_->setObjectName(QStringLiteral("amSicht"));
    sicht_->setFrameShape(QFrame::NoFrame);
    sicht_->setRaender(6, 2, 6, 6);
    spalte->addWidget(sicht_, 1);

    // Takes the place of the rows when there is nothing to show. Both have the same stretch in the
    // column; listeAufbauen shows one and hides the other.
    leer_ = new QWidget(this);
    auto* lv = new QVBoxLayout(leer_);
    lv->addStretch(1);
    auto* leerIcon = new QLabel(leer_);
    leerIcon->setAlignment(Qt::AlignCenter);
    leerIcon->setPixmap(alsQIcon(ic::flag, QColor(128, 128, 128, 90), 48).pixmap(48, 48));
    lv->addWidget(leerIcon);
    leerText_ = new QLabel(leer_);
    leerText_->setObjectName(QStringLiteral("amLeerText"));
    leerText_->setAlignment(Qt::AlignCenter);
    leerText_->setStyleSheet(QStringLiteral("color: #888; font-weight: 600;"));
    lv->addWidget(leerText_);
    leerHinweis_ = new QLabel(leer_);
    leerHinweis_->setAlignment(Qt::AlignCenter);
    leerHinweis_->setStyleSheet(QStringLiteral("color: #888; font-size: 11px;"));
    lv->addWidget(leerHinweis_);
    lv->addStretch(1);
    spalte->addWidget(leer_, 1);

    // The editors of a row's time and lead live with the list; a row holds one while
    // it is edited, so what was typed outlives the row's rebuilds.
    const QFont mono = [] {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setBold(true);
        return f;
    }();
    zeitFeld_ = new QLineEdit(this);
    zeitFeld_->setObjectName(QStringLiteral("amZeitFeld"));
    zeitFeld_->setFont(mono);
    zeitFeld_->setAlignment(Qt::AlignCenter);
    zeitFeld_->setFixedWidth(84);
    zeitFeld_->hide();
    // Enter or the focus leaving commits, on the next turn of the loop: the focus also
    // leaves when the window closes, and then nothing may change any more.
    connect(zeitFeld_, &QLineEdit::editingFinished, this, [this] {
        // The edit's number is captured with the call. If edit 3 is left and edit 4 opens before
        // the call runs, 3 no longer equals the counter and the late call doesn't close the new
        // editor; edit 3 was then already committed by zeitBearbeiten. With `this` as context, the
        // call is dropped when the list is destroyed.
        QTimer::singleShot(0, this, [this, n = zeitEditNummer_] {
            if (n == zeitEditNummer_) _commitTimeEdit();
        });
    });
    vorlaufFeld_ = new QLineEdit(this);
    vorlaufFeld_->setObjectName(QStringLiteral("amVorlaufFeld"));
    vorlaufFeld_->setFont(mono);
    vorlaufFeld_->setFixedWidth(64);
    vorlaufFeld_->hide();
    connect(vorlaufFeld_, &QLineEdit::editingFinished, this, [this] {
        // The same guard as for the time field, with a counter of its own, so that opening one
        // editor doesn't cancel the pending commit of the other.
        QTimer::singleShot(0, this, [this, n = vorlaufEditNummer_] {
            if (n == vorlaufEditNummer_) _commitVorlauf();
        });
    });
    // The unit is a label lying on the field and not part of its text, so it is never read as
    // input. It covers the pixels 50 to 62 of the 64 wide field, and the right text margin of 12
    // below keeps typed digits from running under it.
    auto* suffix = new QLabel(QStringLiteral("s"), vorlaufFeld_);
    suffix->setStyleSheet(QStringLiteral("color: #888;"));
    suffix->setGeometry(50, 0, 12, 24);
    vorlaufFeld_->setTextMargins(0, 0, 12, 0);
}

ZeitplanerMarkerListe::~ZeitplanerMarkerListe() = default;

QString ZeitplanerMarkerListe::w(const QString& de, const QString& en) const {
    return AppLocalizations::of(this).waehle(de, en);
}

bool ZeitplanerMarkerListe::deutsch() const { return !AppLocalizations::of(this).istEnglisch(); }

// Without a host for notices around this widget the message is dropped silently, so nothing that
// matters may depend on it being seen.
void ZeitplanerMarkerListe::meldung(const QString& text, int dauerMs) {
    if (auto* host = HinweisHost::von(this)) {
        Hinweis h{text};
        h.dauerMs = dauerMs;
        host->zeigen(h);
    }
}

void ZeitplanerMarkerListe::meldungMitSchluessel(const QString& text, const QString& schluessel) {
    if (auto* host = HinweisHost::von(this)) {
        Hinweis h{text};
        h.schluessel = schluessel;
        host->zeigen(h);
    }
}

// Builds the header once. The title, the count and the tooltips stay empty here and are set in
// aufbauen, which lets them follow a change of language without new widgets.
void ZeitplanerMarkerListe::kopfBauen() {
    auto* zeile = new QWidget;
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(10, 6, 10, 6);
    h->setSpacing(8);
    auto* icon = new QLabel(zeile);
    icon->setPixmap(alsQIcon(ic::flag, QColor(0x88, 0x88, 0x88), 16).pixmap(16, 16));
    titel_ = new QLabel(zeile);
    titel_->setStyleSheet(QStringLiteral("font-weight: 700; letter-spacing: 1px;"));
    anzahl_ = new QLabel(zeile);
    anzahl_->setObjectName(QStringLiteral("amAnzahl"));
    anzahl_->setStyleSheet(QStringLiteral("color: #888;"));
    h->addWidget(icon);
    h->addWidget(titel_);
    h->addStretch(1);
    h->addWidget(anzahl_);
    schnell_ = new QWidget(zeile);
    schnell_->setObjectName(QStringLiteral("amSchnellKnoepfe"));
    auto* sk = new QHBoxLayout(schnell_);
    sk->setContentsMargins(0, 0, 0, 0);
    sk->setSpacing(6);
    const AmKnopf::Stil stil{.fuellung = 0.10, .fuellungHover = 0.22, .rand = 0.35, .randHover = 0.7, .icon = 1.0,
                             .iconHover = 1.0, .iconPx = 16, .hoehe = 28, .radius = 8};
    struct Def {
        const char* name;
        Icon icon;
        QColor farbe;
        std::function<void()> aktion;
    };
    // The position is asked when a button is clicked, not when the header is built. The dialogs
    // thus get the moment of the click as the marker's time.
    const auto jetzt = [this] { return screen_._currentGlobalMs(screen_.entries()); };
    // The order matters beyond the look: aufbauen assigns the tooltips by position, the first text
    // to the first button here. A button added or moved needs its tooltip moved in the same way.
    const Def defs[] = {
        {"amNeuerCue", am::kPlusKreis, am::kGruen, [this, jetzt] { _showNewCueMarkerDialog(jetzt()); }},
        {"amCueVerorten", ic::link, am::kBlau, [this, jetzt] { _showLinkExistingCueDialog(jetzt()); }},
        {"amAuftritt", ic::directions_walk, am::kAuftrittGruen, [this, jetzt] { _showAuftrittDialog(jetzt()); }},
        {"amNotiz", ic::bookmark_border, am::kOrange, [this, jetzt] { _showNoteOnlyMarkerDialog(jetzt()); }},
    };
    for (const Def& d : defs) {
        auto* k = new AmKnopf(d.icon, QString(), d.farbe, d.aktion, stil, schnell_);
        k->setObjectName(QString::fromLatin1(d.name));
        sk->addWidget(k);
    }
    tourAnchor(QStringLiteral("addMarker"))->anheften(schnell_);
    h->addWidget(schnell_);
    kopf_ = new ScrollendeLeiste(zeile, this);
    kopf_->setObjectName(QStringLiteral("amKopf"));
}

// ---- building -------------------------------------------------------------------------------

const TimeMarker* ZeitplanerMarkerListe::marker(const QString& id, int stelle) const {
    // `stelle` is a hint at where the marker stands. It is used when it lies in range and the id
    // there matches; otherwise the list is searched from the front. A stale place costs a search
    // but can't give the wrong marker. The pointer leads into the production's list and must not
    // be kept across a change of it.
    const QList<TimeMarker>& alle = screen_.markers();
    if (stelle >= 0 && stelle < alle.size() && alle[stelle].id == id) return &alle[stelle];
    for (const TimeMarker& m : alle)
        if (m.id == id) return &m;
    return nullptr;
}

// Finds the marker number `i` of a row, where `i` must be a valid index of `d.ids`. A row whose
// first marker stands at 12 looks for its third at 14; a row built under a filter has no place and
// goes by the id alone.
const TimeMarker* ZeitplanerMarkerListe::marker(const AmZeilenDaten& d, int i) const {
    // Markers of one time stand together in the time-ordered list.
    return marker(d.ids[i], d.stelle < 0 ? -1 : d.stelle + i);
}

// The department comes from the cue, as the marker itself has none. A marker without a cue, or
// with a cue that isn't found, gives an empty text and is left out of the department counts.
QString ZeitplanerMarkerListe::_markerGewerk(const TimeMarker& m) const {
    const QString c = m.cueId.value_or(QString());
    if (c.isEmpty()) return {};
    const Cue* cue = state_.cueZumLesen(c);
    return cue ? cue->gewerk : QString();
}

// The current marker is the latest one at or before the clock. Of several at the same time the
// first in the list wins, because the comparison is strict: with markers at 1000, 5000 and 5000
// and the clock at 6000 it is the second. At position 0 there is none, even if a marker stands at
// 0.
std::optional<QString> ZeitplanerMarkerListe::aktuellBerechnen(int64_t jetztMs) const {
    if (jetztMs <= 0) return std::nullopt;
    const TimeMarker* best = nullptr;
    for (const TimeMarker& m : screen_.markers())
        if (m.timestampMs <= jetztMs && (!best || m.timestampMs > best->timestampMs)) best = &m;
    return best ? std::optional<QString>(best->id) : std::nullopt;
}

// A row can hold several markers of one time, so it is current when the current marker is any of
// them and not just its first.
bool ZeitplanerMarkerListe::istAktuell(const AmZeilenDaten& d) const { return aktuell_ && d.ids.contains(*aktuell_); }

// Brings the whole list to the given state. The clock, the current marker and the selection are
// stored first because the rows read them from the list while listeAufbauen refreshes them.
void ZeitplanerMarkerListe::aufbauen(const QList<TimelineEntry>& entries, const QList<TimeMarker>& markers,
                                     int64_t jetztMs) {
    jetztMs_ = jetztMs;
    aktuell_ = aktuellBerechnen(jetztMs);
    ausgewaehlt_ = screen_.selectedMarkerId();
    titel_->setText(w(QStringLiteral("CUE-MARKER"), QStringLiteral("CUE MARKERS")));
    anzahl_->setText(QString::number(markers.size()));
    const QString tips[] = {w(QStringLiteral("Neuen Cue erstellen"), QStringLiteral("Create new cue")),
                            QStringLiteral("Cue verorten"), QStringLiteral("Auftritt"), QStringLiteral("Notiz")};
    const auto knoepfe = schnell_->findChildren<AmKnopf*>(Qt::FindDirectChildrenOnly);
    // The buttons come back in the order in which kopfBauen created them, which pairs them with
    // the texts above. Both limits apply, so neither a missing nor an extra button reads past the
    // array.
    for (int i = 0; i < knoepfe.size() && i < 4; ++i) knoepfe[i]->setToolTip(tips[i]);
    // A marker whose row went away can be neither hovered nor edited.
    if (hover_ && !marker(*hover_)) hover_.reset();
    // The list first: following a change marker by marker it keeps the filters' counts.
    listeAufbauen(entries, markers);
    filterAufbauen(markers);
}

// Counts the markers per department and per scene from scratch. When the snapshot of the last
// build fits, it also notes each marker's department there, because a later partial update must
// take a marker out of the department it was counted in, which its cue may have left by then.
void ZeitplanerMarkerListe::zaehlen(const QList<TimeMarker>& markers) {
    jeGewerk_.clear();
    jeSzene_.clear();
    // What the list compares with next learns the departments counted here.
    const bool stand = standGilt_ && stand_.size() == markers.size();
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const TimeMarker& m = markers[i];
        const QString g = _markerGewerk(m);
        if (!g.isEmpty()) ++jeGewerk_[g];
        if (m.sceneId) ++jeSzene_[*m.sceneId];
        if (stand) stand_[i].gewerk = g;
    }
    // The counts can be carried on marker by marker just when the snapshot knows the departments.
    // Under a filter there is no valid snapshot, so the next build counts again.
    zaehlungGilt_ = stand;
}

// Shows the department chips and the scene choice. The counts cover the production's whole marker
// list and not the filtered one, so choosing a filter doesn't make the other choices vanish or
// change their numbers.
void ZeitplanerMarkerListe::filterAufbauen(const QList<TimeMarker>& markers) {
    if (!zaehlungGilt_) zaehlen(markers);
    const QHash<QString, int>& jeGewerk = jeGewerk_;
    const QHash<QString, int>& jeSzene = jeSzene_;
    const Production* p = state_.currentProduction();
    QList<const Scene*> szenen;
    if (p)
        for (const Scene& s : p->scenes)
            if (jeSzene.contains(s.id)) szenen.append(&s);
    // A choice between fewer than two departments or scenes would change nothing, so chips and
    // scene box each appear from two on, and the whole strip goes when neither is needed.
    const bool chips = jeGewerk.size() >= 2;
    const bool wahl = szenen.size() >= 2;
    filter_->setVisible(chips || wahl);
    chipLeiste_->setVisible(chips);
    szenenWahl_->setVisible(wahl);

    // Chips are made again only when what they show changed.
    QString signatur = gewerkFilter_ + u'|' + QString::number(markers.size()) + u'|' + (deutsch() ? u'd' : u'e');
    // A department without markers enters the signature as -1, so its first marker, or the loss of
    // its last, changes the signature and makes the chips anew.
    for (const QString& g : gewerkCodes()) signatur += u'|' + QString::number(jeGewerk.value(g, -1));
    if (chips && chips_->property("signatur").toString() != signatur) {
        chips_->setProperty("signatur", signatur);
        // The old chips are hidden and deleted later, because a click on one of them leads here
        // through setGewerkFilter while that chip is still handling the click.
        for (QWidget* alt : chips_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) weg(alt);
        const auto chip = [this](const QString& key, const QString& label, QColor farbe, int n) {
            const bool an = gewerkFilter_ == key;
            AmKnopf::Stil stil{.fuellung = an ? 0.22 : 0.0, .fuellungHover = an ? 0.22 : 0.10,
                               .rand = an ? 0.9 : 0.3, .randHover = an ? 0.9 : 0.5, .icon = 1.0,
                               .iconHover = 1.0, .iconPx = 0, .hoehe = 26, .radius = 13};
            auto* k = new AmKnopf(Icon{0}, label + QStringLiteral(" (") + QString::number(n) + u')', farbe,
                                  [this, key] { setGewerkFilter(key); }, stil, chips_);
            k->setObjectName(QStringLiteral("amChip_") + key);
            chips_->layout()->addWidget(k);
        };
        // This chip shows the number of markers in total. Markers without a department count here
        // but in no other chip, so the other numbers may add up to less.
        chip(QStringLiteral("alle"), w(QStringLiteral("Alle"), QStringLiteral("All")), QColor(0x88, 0x88, 0x88),
             int(markers.size()));
        for (const QString& g : gewerkCodes())
            if (jeGewerk.contains(g))
                chip(g, gewerkLabel(AppLocalizations::of(this), g), QColor::fromRgba(QRgb(gewerkFarbe(g))),
                     jeGewerk.value(g));
        // The strip of chips has to take its new size from its layout before the scrolling bar
        // around it is told to ask for it again.
        chips_->adjustSize();
        chipLeiste_->updateGeometry();
    }
    // The scene choice is filled again only when its scenes, counts, filter or language
    // changed (a refill and a style sheet set again polish the box each time).
    QString wahlSignatur = szenenFilter_ + u'|' + (deutsch() ? u'd' : u'e');
    for (const Scene* s : szenen) wahlSignatur += u'|' + s->id + u'/' + s->title + u'/' + QString::number(jeSzene.value(s->id));
    if (wahl && szenenWahl_->property("signatur").toString() != wahlSignatur) {
        szenenWahl_->setProperty("signatur", wahlSignatur);
        // Clearing and filling moves the box's current index several times. The blocker keeps
        // these steps from being signalled and ends with the block.
        const QSignalBlocker still(szenenWahl_);
        szenenWahl_->clear();
        szenenWahl_->addItem(alsQIcon(ic::theater_comedy, QColor(0x88, 0x88, 0x88), 14),
                             w(QStringLiteral("Alle Szenen"), QStringLiteral("All scenes")), QStringLiteral("alle"));
        for (const Scene* s : szenen)
            szenenWahl_->addItem(s->title + QStringLiteral(" (") + QString::number(jeSzene.value(s->id)) + u')', s->id);
        const int i = szenenWahl_->findData(szenenFilter_);
        szenenWahl_->setCurrentIndex(std::max(0, i));
        szenenWahl_->setStyleSheet(szenenFilter_ == u"alle" ? QString()
                                                            : QStringLiteral("QComboBox { background: rgba(33,150,243,50); }"));
    }
}

// Builds again with the last known clock. Any key but "alle" sends listeAufbauen through the whole
// build over a filtered copy of the markers.
void ZeitplanerMarkerListe::setGewerkFilter(const QString& key) {
    gewerkFilter_ = key;
    aufbauen(screen_.entries(), screen_.markers(), jetztMs_);
}

void ZeitplanerMarkerListe::setSzenenFilter(const QString& id) {
    szenenFilter_ = id;
    aufbauen(screen_.entries(), screen_.markers(), jetztMs_);
}

namespace {

// Texts that share their data are equal without a look at the characters (what a build
// sees of unchanged markers shares the markers' texts).
bool gleicherText(const QString& a, const QString& b) {
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

bool amVorzeile(const TimeMarker& m) { return m.type == u"warning" || m.type == u"standby"; }

}  // namespace

// Finds the segment that a time falls into, by binary search over the ascending starts. With
// starts 0, 60000 and 90000 the time 59999 gives 0 and 60000 gives 1. Times after the last start
// stay in the last segment; without segments, or before the first start, the result is -1.
int ZeitplanerMarkerListe::abschnittBei(int64_t ms) const {
    return int(std::upper_bound(starts_.begin(), starts_.end(), ms) - starts_.begin()) - 1;
}

void ZeitplanerMarkerListe::kopfWennNeu(int abschnitt, int vorher, const QList<TimelineEntry>& entries,
                                        QVector<SichtListe::Eintrag>& eintraege, QList<int64_t>& zeiten) {
    // A header is due where the segment changes against the row before. The segment -1 means there
    // is none to name, so a production without entries shows its markers without headers.
    if (abschnitt == vorher || abschnitt == -1) return;
    SichtListe::Eintrag k;
    k.schluessel = QStringLiteral("am-abschnitt-") + entries[abschnitt].id;
    k.art = 0;
    k.hoehe = kKopfHoehe;
    koepfe_.insert(k.schluessel, {entries[abschnitt].label, starts_[abschnitt]});
    eintraege.append(k);
    // The header takes its segment's start as its time. The list of times must stay as long as the
    // list of entries and ascend with it, since listeNachfuehren searches it by halves to find the
    // entries of a time.
    zeiten.append(starts_[abschnitt]);
}

// Turns blocks into the view's entries and the rows' data; the whole build and the partial one
// both use it. `vorher` is the segment of the row before and is carried on for the caller.
// `anfang` is the start of the production's marker list, or null when the blocks point into a
// filtered copy.
void ZeitplanerMarkerListe::eintraegeFuer(const QList<AmBlock>& bloecke, const QList<TimelineEntry>& entries,
                                          const TimeMarker* anfang, int& vorher,
                                          QVector<SichtListe::Eintrag>& eintraege, QList<int64_t>& zeiten) {
    const auto hinzu = [&](const QList<const TimeMarker*>& ms, AmZeilenDaten d, bool vorzeile, int64_t blockMs) {
        d.ids.reserve(ms.size());
        for (const TimeMarker* m : ms) d.ids.append(m->id);
        // The place is the distance from the start of the marker list, which is valid because the
        // pointers lead into that same contiguous list. Without `anfang` the place is left unset
        // and the row finds its markers by id.
        if (anfang) d.stelle = int(ms.first() - anfang);
        d.blockMs = blockMs;
        SichtListe::Eintrag e;
        // The row is keyed by its first marker's id. The editors, the hover and the lookup of rows
        // use the same key, so it must be unique in the list.
        e.schluessel = ms.first()->id;
        e.art = 1;
        e.hoehe = vorzeile ? kVorzeilenHoehe : kZeilenHoehe;
        // Rows of a block touch each other so that their shares of the frame join into one. The
        // last row of a block and a row outside any block leave 4 pixels below.
        e.luecke = d.imBlock && !d.blockEnde ? 0 : 4;
        // The data is moved into the hash last: the gap above still reads `d`, which holds nothing
        // reliable after the move.
        zeilen_.insert(e.schluessel, std::move(d));
        eintraege.append(e);
        zeiten.append(blockMs);
    };
    for (const AmBlock& b : bloecke) {
        const int abschnitt = abschnittBei(b.zeit());
        kopfWennNeu(abschnitt, vorher, entries, eintraege, zeiten);
        vorher = abschnitt;
        if (b.lose) {
            hinzu(*b.lose, AmZeilenDaten{}, amVorzeile(*b.lose->first()), b.zeit());
            continue;
        }
        // Collects the cues of the whole block, lead-ins and GO alike. Each row gets the set, and
        // its link chips leave these cues out because they already stand in the block.
        QSet<QString> cueIds;
        for (const AmLinie& z : b.vorzeilen)
            for (const TimeMarker* m : z)
                if (!m->cueId.value_or(QString()).isEmpty()) cueIds.insert(*m->cueId);
        for (const TimeMarker* m : *b.gos)
            if (!m->cueId.value_or(QString()).isEmpty()) cueIds.insert(*m->cueId);
        const QString block = QStringLiteral("am-block-") + b.gos->first()->id;
        // The lead-ins come above the GO and the first of them opens the frame. With two lead-ins
        // the three rows are start, middle and end; without any, the GO row is both start and end.
        for (int i = 0; i < b.vorzeilen.size(); ++i) {
            AmZeilenDaten d{.imBlock = true, .goMs = b.zeit(), .cueIdsImBlock = cueIds, .block = block,
                            .blockAnfang = i == 0};
            hinzu(b.vorzeilen[i], std::move(d), true, b.zeit());
        }
        AmZeilenDaten d{.imBlock = true, .goMs = b.zeit(), .cueIdsImBlock = cueIds, .block = block,
                        .blockAnfang = b.vorzeilen.isEmpty(), .blockEnde = true};
        hinzu(*b.gos, std::move(d), false, b.zeit());
    }
}

void ZeitplanerMarkerListe::listeAufbauen(const QList<TimelineEntry>& entries, const QList<TimeMarker>& markers) {
    // Without a filter the blocks point straight into the production's list.
    const bool gefiltert = gewerkFilter_ != u"alle" || szenenFilter_ != u"alle";
    QStringList abschnitte;
    abschnitte.reserve(entries.size() * 2);
    QList<int64_t> starts;
    starts.reserve(entries.size());
    // Adds up the durations to get each segment's start: lengths of 60000 and 30000 give the
    // starts 0 and 60000. Ids and labels are collected in pairs, so a renamed or exchanged segment
    // of equal length is also noticed.
    int64_t s = 0;
    for (const TimelineEntry& e : entries) {
        starts.append(s);
        s += audioMarkDauer(e);
        abschnitte << e.id << e.label;
    }
    // The partial update is tried when no filter is set, the last build left a valid snapshot and
    // the segments are the same. If it declines it has changed nothing, and the whole build below
    // starts from an untouched state.
    if (!gefiltert && standGilt_ && starts == starts_ && abschnitte == abschnittsSchluessel_ &&
        listeNachfuehren(entries, markers))
        return;
    starts_ = std::move(starts);
    abschnittsSchluessel_ = std::move(abschnitte);
    // Both flags fall before the rebuild. The early returns below, for an empty list and for a
    // filtered one, thus leave the snapshot marked as invalid, and the next build is a whole one.
    standGilt_ = false;
    zaehlungGilt_ = false;
    // Holds copies of the markers that pass the filters. It lives until the end of this function,
    // which the blocks need, as they point into it.
    QList<TimeMarker> auswahl;
    if (gefiltert)
        for (const TimeMarker& m : markers) {
            if (gewerkFilter_ != u"alle" && _markerGewerk(m) != gewerkFilter_) continue;
            // Both filters apply together. A marker without a scene compares as an empty id and so
            // drops out once a scene is chosen.
            if (szenenFilter_ != u"alle" && m.sceneId.value_or(QString()) != szenenFilter_) continue;
            auswahl.append(m);
        }
    const QList<TimeMarker>& gezeigt = gefiltert ? auswahl : markers;
    zeilen_.clear();
    zeilen_.reserve(gezeigt.size());
    schildSchluessel_.clear();
    koepfe_.clear();
    eintragMs_.clear();
    QVector<SichtListe::Eintrag> eintraege;
    if (gezeigt.isEmpty()) {
        // Tells an empty production from a filter that matches nothing: the first text appears
        // when the production has no markers at all.
        leerText_->setText(markers.isEmpty() ? w(QStringLiteral("Keine Cue-Marker"), QStringLiteral("No cue markers"))
                                             : w(QStringLiteral("Keine Marker in diesem Gewerk"),
                                                 QStringLiteral("No markers in this department")));
        leerHinweis_->setText(w(QStringLiteral("Cue aus der Seitenleiste hierher ziehen\noder „+ Marker“ an der aktuellen Position"),
                                QStringLiteral("Drag a cue from the sidebar here\nor “+ Marker” at the current position")));
        sicht_->setEintraege({});
        sicht_->hide();
        leer_->show();
        return;
    }
    leer_->hide();
    sicht_->show();
    // The blocks point into `gezeigt`; rows keep ids only.
    const QList<AmBlock> bloecke = amBloecke(gezeigt);
    eintraege.reserve(bloecke.size() * 2 + entries.size());
    eintragMs_.reserve(bloecke.size() * 2 + entries.size());
    // No segment comes before the first row, so -1 makes the first block that lies in a segment
    // get its header.
    int vorher = -1;
    // Where each marker stands in the production's list, so a row finds its markers
    // without a search (only without a filter: the blocks then point into that list).
    const TimeMarker* anfang = gefiltert ? nullptr : markers.constData();
    eintraegeFuer(bloecke, entries, anfang, vorher, eintraege, eintragMs_);
    sicht_->setEintraege(std::move(eintraege));
    // A filtered list leaves no snapshot behind, because the snapshot must match the production's
    // list place by place.
    if (gefiltert) return;
    // What the next build compares with.
    stand_.resize(markers.size());
    for (int i = 0; i < markers.size(); ++i) {
        const TimeMarker& m = markers[i];
        stand_[i] = {m.id, m.timestampMs, m.type, m.cueId.value_or(QString()), m.linkCueId, m.parentMarkerId,
                     m.sceneId.value_or(QString()), 0, {}};
    }
    // Notes at which time each marker is shown. For a lead-in that is the time of its block's GO
    // and not its own, so a lead-in at 55000 for a GO at 60000 is noted with 60000. The partial
    // update needs this to find the rows that a change touches.
    for (const AmBlock& b : bloecke) {
        const auto merken = [&](const QList<const TimeMarker*>& l) {
            for (const TimeMarker* m : l) stand_[int(m - anfang)].blockMs = b.zeit();
        };
        if (b.lose) merken(*b.lose);
        else merken(*b.gos);
        for (const AmLinie& z : b.vorzeilen) merken(z);
    }
    // The snapshot becomes valid last, when both the compared fields and the block times are
    // filled in.
    standGilt_ = true;
}

// Brings the list up to date after a small change without building it whole. It compares the
// markers with the snapshot, widens the change to the block times it touches, makes the blocks
// there anew and exchanges just their entries. It returns false before altering anything, and the
// caller must then build whole.
bool ZeitplanerMarkerListe::listeNachfuehren(const QList<TimelineEntry>& entries, const QList<TimeMarker>& markers) {
    const qsizetype alt = stand_.size(), neu = markers.size();
    const QVector<SichtListe::Eintrag>& bisher = sicht_->eintraege();
    // An empty side needs the switch to or from the empty view, which the whole build does. The
    // sizes must agree because an index found in the times is used in the entries.
    if (alt == 0 || neu == 0 || bisher.size() != eintragMs_.size()) return false;
    // Compares what the blocks, their order and the scene counts depend on. A changed note, for
    // instance, is not a difference here: it doesn't move a row, and the rows in view pick it up
    // when they refresh.
    const auto gleicherStand = [](const AmStand& a, const TimeMarker& m) {
        return gleicherText(a.id, m.id) && a.ms == m.timestampMs && gleicherText(a.type, m.type) &&
               gleicherText(a.cueId, m.cueId ? *m.cueId : QString()) && gleicherText(a.linkCueId, m.linkCueId) &&
               gleicherText(a.parentId, m.parentMarkerId) && gleicherText(a.sceneId, m.sceneId ? *m.sceneId : QString());
    };
    // The changed stretch: what lies between the unchanged beginning and end. A marker
    // that only moved within it counts as changed, which is never wrong, only more work.
    qsizetype vorn = 0;
    while (vorn < std::min(alt, neu) && gleicherStand(stand_[vorn], markers[vorn])) ++vorn;
    qsizetype hinten = 0;
    // The search from the end stops at what the front has already matched, so no marker is counted
    // twice. With A B C before and A B X C after, the front matches 2 and the end 1; the stretch
    // is 0 old and 1 new marker, and the list has grown by 1.
    while (hinten < std::min(alt, neu) - vorn && gleicherStand(stand_[alt - 1 - hinten], markers[neu - 1 - hinten]))
        ++hinten;
    const qsizetype altMitte = alt - vorn - hinten, neuMitte = neu - vorn - hinten;
    constexpr qsizetype kHoechstens = 64;
    // Above 64 markers, old and new together, the whole build takes over. A marker passing one
    // neighbour makes a stretch of 2 old and 2 new, thus 4.
    if (altMitte + neuMitte > kHoechstens) return false;
    const qsizetype verschub = neu - alt;
    // Behind the stretch the places differ by the growth of the list. In the example above, C
    // stands at 3 now and at 3 - 1 = 2 in the snapshot. Inside the stretch there is no
    // counterpart, so callers must leave it out.
    const auto altStelle = [&](qsizetype i) { return i < vorn ? i : i - verschub; };  // new -> old, outside the stretch
    if (altMitte + neuMitte == 0) {
        // Nothing the blocks hang on changed: the rows in view refresh their content.
        sicht_->ersetzen(0, 0, {});
        return true;
    }

    // The cues and markers the changed ones are: a lead-in bound to any of them may
    // have found another GO.
    QStringList cues, ids;
    // The old state is gathered as well as the new one: a lead-in whose GO was deleted or given
    // another cue is bound to something that the new list no longer shows.
    for (qsizetype i = vorn; i < vorn + altMitte; ++i) {
        if (stand_[i].type == u"cue" && !stand_[i].cueId.isEmpty()) cues.append(stand_[i].cueId);
        ids.append(stand_[i].id);
    }
    for (qsizetype i = vorn; i < vorn + neuMitte; ++i) {
        const TimeMarker& m = markers[i];
        if (m.type == u"cue" && m.cueId && !m.cueId->isEmpty()) cues.append(*m.cueId);
        ids.append(m.id);
    }
    // The affected markers of the new list: the changed stretch and those lead-ins.
    QList<qsizetype> betroffen;
    QStringList suchCues, eltern;
    for (qsizetype i = 0; i < neu; ++i) {
        const TimeMarker& m = markers[i];
        const bool mitte = i >= vorn && i < vorn + neuMitte;
        if (!mitte) {
            // Outside the stretch a marker that is no lead-in stands at its own, unchanged time.
            // Lead-ins alone can be moved by a change elsewhere, because they follow their GO.
            if (!amVorzeile(m)) continue;
            const QString c = m.cueId.value_or(QString());
            // A lead-in can be bound in three ways: by its own cue, by its linked cue or by its
            // parent marker. One match is enough to look at it again; empty ids are left out so
            // that two unbound markers don't count as related.
            if (!(!c.isEmpty() && cues.contains(c)) && !(!m.linkCueId.isEmpty() && cues.contains(m.linkCueId)) &&
                !(!m.parentMarkerId.isEmpty() && ids.contains(m.parentMarkerId)))
                continue;
        }
        betroffen.append(i);
        if (amVorzeile(m)) {
            if (m.cueId && !m.cueId->isEmpty()) suchCues.append(*m.cueId);
            if (!m.linkCueId.isEmpty()) suchCues.append(m.linkCueId);
            if (!m.parentMarkerId.isEmpty()) eltern.append(m.parentMarkerId);
        }
    }
    // Every GO those lead-ins could go to, in list order: the cue markers of their cues
    // and their parents.
    QList<const TimeMarker*> kandidaten;
    if (!suchCues.isEmpty() || !eltern.isEmpty())
        for (const TimeMarker& m : markers)
            if ((m.type == u"cue" && m.cueId && suchCues.contains(*m.cueId)) || eltern.contains(m.id))
                kandidaten.append(&m);
    // The block times touched: where the affected markers were shown and where they go.
    int64_t von = std::numeric_limits<int64_t>::max(), bis = std::numeric_limits<int64_t>::min();
    // Widens the span of touched times. If a GO moves from 60000 to 80000 and takes a lead-in
    // along, old and new places together give 60000 to 80000, and what is shown between them is
    // built again.
    const auto zeit = [&](int64_t t) {
        von = std::min(von, t);
        bis = std::max(bis, t);
    };
    for (qsizetype i = vorn; i < vorn + altMitte; ++i) zeit(stand_[i].blockMs);
    // "First" of a cue's markers is first by time, then by place, as in a whole build.
    std::stable_sort(kandidaten.begin(), kandidaten.end(),
                     [](const TimeMarker* x, const TimeMarker* y) { return x->timestampMs < y->timestampMs; });
    for (qsizetype i : betroffen) {
        const TimeMarker& m = markers[i];
        // An affected lead-in outside the stretch also adds the time where it was shown, or its
        // old row would be left standing after it moved to another block.
        if (i < vorn || i >= vorn + neuMitte) zeit(stand_[altStelle(i)].blockMs);
        const TimeMarker* go = amVorzeile(m) ? amGoVon(m, kandidaten) : nullptr;
        // The new place is the time of the GO that was found, or the marker's own time when it is
        // no lead-in or has no GO.
        zeit(go ? go->timestampMs : m.timestampMs);
    }
    // The part to build again: every marker shown at a touched time, and the affected.
    QList<qsizetype> teil = betroffen;
    for (qsizetype i = 0; i < neu; ++i) {
        if (i >= vorn && i < vorn + neuMitte) continue;
        // Chosen by the time of display and not by the marker's own time. A lead-in standing
        // before the span is thus still taken along when its block lies inside it, and no block is
        // built from half its markers.
        const int64_t t = stand_[altStelle(i)].blockMs;
        if (t >= von && t <= bis) teil.append(i);
    }
    // The blocks expect the markers in list order, and an affected lead-in outside the stretch may
    // also have been added by its time. Sorting restores the order and brings the doubles together
    // for removal.
    std::sort(teil.begin(), teil.end());
    teil.erase(std::unique(teil.begin(), teil.end()), teil.end());
    // Pointers into `markers` itself and not copies, because the rows' places and the snapshot are
    // worked out from the distance to its start.
    QList<const TimeMarker*> teilZeiger;
    teilZeiger.reserve(teil.size());
    for (qsizetype i : teil) teilZeiger.append(&markers[i]);
    const QList<AmBlock> bloecke = amBloecke(teilZeiger);

    // The entries of the touched times, with the headers around them: from just after
    // the last row before them to the first row after them.
    qsizetype a = std::lower_bound(eintragMs_.begin(), eintragMs_.end(), von) - eintragMs_.begin();
    while (a > 0 && bisher[a - 1].art == 0) --a;
    // With entries at 0 (header), 5000, 60000 (header), 61000 and 62000 and a touched time of
    // 61000, `a` first finds 3 and steps back over the header to 2, and `b` is 4. The entries 2
    // and 3 are then replaced, header included, as it may be needed no longer.
    qsizetype b = std::upper_bound(eintragMs_.begin(), eintragMs_.end(), bis) - eintragMs_.begin();
    while (b < bisher.size() && bisher[b].art == 0) ++b;
    // The old rows' data must go before the new ones are made: a row that remains gets the same
    // key again, and removing it afterwards would delete the fresh data.
    for (qsizetype i = a; i < b; ++i)
        if (bisher[i].art == 1) zeilen_.remove(bisher[i].schluessel);
    // Rows outside the touched times whose markers moved down or up the list by an
    // added or removed marker find them at their new place.
    if (verschub != 0)
        for (auto it = zeilen_.begin(); it != zeilen_.end(); ++it)
            if (it->stelle >= vorn + altMitte) it->stelle += int(verschub);
    // The entry before the gap is a row, as headers were stepped over, so its time tells the
    // segment already named above. The new rows then don't repeat that header.
    int vorher = a > 0 ? abschnittBei(eintragMs_[a - 1]) : -1;
    QVector<SichtListe::Eintrag> eintraege;
    QList<int64_t> zeiten;
    eintraegeFuer(bloecke, entries, markers.constData(), vorher, eintraege, zeiten);
    if (b < bisher.size()) {
        // The row after them gets its segment's header when the segment changes there.
        kopfWennNeu(abschnittBei(eintragMs_[b]), vorher, entries, eintraege, zeiten);
    }

    // The filters' counts: the changed stretch's markers out as they were, in as they are.
    if (zaehlungGilt_) {
        const auto zaehle = [](QHash<QString, int>& h, const QString& k, int n) {
            if (k.isEmpty()) return;
            // A count that falls to zero is removed and not kept. filterAufbauen takes the number
            // of keys as the number of departments present, and a leftover zero would keep a chip
            // without markers.
            if ((h[k] += n) <= 0) h.remove(k);
        };
        for (qsizetype i = vorn; i < vorn + altMitte; ++i) {
            zaehle(jeGewerk_, stand_[i].gewerk, -1);
            zaehle(jeSzene_, stand_[i].sceneId, -1);
        }
    }
    // The snapshot is exchanged after the last use of altStelle, which reads its old places. From
    // here on it matches the new list index by index, with empty places for the stretch that the
    // loop below fills.
    stand_.remove(vorn, altMitte);
    stand_.insert(vorn, neuMitte, AmStand{});
    for (qsizetype i = vorn; i < vorn + neuMitte; ++i) {
        const TimeMarker& m = markers[i];
        stand_[i] = {m.id, m.timestampMs, m.type, m.cueId.value_or(QString()), m.linkCueId, m.parentMarkerId,
                     m.sceneId.value_or(QString()), 0, {}};
        // The departments are noted here as long as the counts are being carried on. Otherwise
        // they stay empty, and filterAufbauen counts whole right after this build.
        if (zaehlungGilt_) {
            stand_[i].gewerk = _markerGewerk(m);
            if (!stand_[i].gewerk.isEmpty()) ++jeGewerk_[stand_[i].gewerk];
            if (!stand_[i].sceneId.isEmpty()) ++jeSzene_[stand_[i].sceneId];
        }
    }
    const TimeMarker* anfang = markers.constData();
    // Writes the block times of the markers just built. Those outside the span keep theirs, since
    // nothing that was changed moved their block.
    for (const AmBlock& blk : bloecke) {
        const auto merken = [&](const QList<const TimeMarker*>& l) {
            for (const TimeMarker* m : l) stand_[int(m - anfang)].blockMs = blk.zeit();
        };
        if (blk.lose) merken(*blk.lose);
        else merken(*blk.gos);
        for (const AmLinie& z : blk.vorzeilen) merken(z);
    }
    // The lookup from marker to row may name rows that are gone. Emptying it is enough, because
    // the next question fills it again.
    schildSchluessel_.clear();
    eintragMs_.remove(a, b - a);
    // The times get the same exchange as the entries in the view: b - a go out at `a` and the new
    // ones come in. If the two differed, the searches of the next update would hit the wrong rows.
    eintragMs_.insert(a, zeiten.size(), 0);
    std::copy(zeiten.begin(), zeiten.end(), eintragMs_.begin() + a);
    sicht_->ersetzen(int(a), int(b - a), std::move(eintraege));
    return true;
}

QStringList ZeitplanerMarkerListe::schluessel() const {
    QStringList l;
    for (const SichtListe::Eintrag& e : sicht_->eintraege()) l.append(e.schluessel);
    return l;
}

// Gives the data of the row keyed by this first marker, or null when there is no such row. The
// pointer leads into the hash and ends with the next change to it, so the rows ask anew each time
// and don't store it.
const AmZeilenDaten* ZeitplanerMarkerListe::daten(const QString& ersteId) const {
    const auto it = zeilen_.constFind(ersteId);
    return it == zeilen_.constEnd() ? nullptr : &*it;
}

AmZeile* ZeitplanerMarkerListe::zeile(const QString& ersteId) const {
    return static_cast<AmZeile*>(sicht_->zeile(1, ersteId));
}

QString ZeitplanerMarkerListe::zeilenSchluesselVon(const QString& markerId) const {
    // Made on the first question after a build: a build asks none, the clock and the
    // selection ask a few.
    if (schildSchluessel_.isEmpty())
        for (auto it = zeilen_.constBegin(); it != zeilen_.constEnd(); ++it)
            for (const QString& id : it->ids) schildSchluessel_.insert(id, it.key());
    // A marker without a row, such as one hidden by a filter, gives an empty key, which callers
    // take as "no row".
    return schildSchluessel_.value(markerId);
}

AmZeile* ZeitplanerMarkerListe::zeileVonMarker(const QString& markerId) const {
    const QString key = zeilenSchluesselVon(markerId);
    return key.isEmpty() ? nullptr : zeile(key);
}

void ZeitplanerMarkerListe::zeilenLookAuffrischen(const QStringList& ersteIds) {
    for (const QString& id : ersteIds)
        if (AmZeile* z = zeile(id)) z->auffrischen();
}

// ---- the clock, the selection, the hover ----------------------------------------------------

void ZeitplanerMarkerListe::zeitSetzen(int64_t jetztMs) {
    // Called as the clock moves on. The time is kept even when nothing changes on screen, because
    // setting a filter builds with it.
    jetztMs_ = jetztMs;
    const auto neu = aktuellBerechnen(jetztMs);
    // While the same marker stays current, a tick ends here and no row is looked up or painted.
    if (neu == aktuell_) return;
    // The old row has to be painted as well as the new one, to lose its triangle and wide bar. A
    // repaint is enough because paintEvent asks the list whether its row is current.
    const auto alt = std::exchange(aktuell_, neu);
    for (const auto& id : {alt, neu})
        if (id)
            if (AmZeile* z = zeileVonMarker(*id)) z->update();
}

// Unlike the clock, the selection is part of a row's content: the action buttons and their
// tooltips aim at the selected marker. The old and the new row are therefore refreshed and not
// just painted.
void ZeitplanerMarkerListe::auswahlGeaendert(const std::optional<QString>& markerId, bool zeigen) {
    const auto alt = std::exchange(ausgewaehlt_, markerId);
    for (const auto& id : {alt, markerId})
        if (id)
            if (AmZeile* z = zeileVonMarker(*id)) z->auffrischen();
    if (!zeigen || !markerId) return;
    QPointer<ZeitplanerMarkerListe> selbst = this;
    const QString id = *markerId;
    // Scrolling waits for the next turn of the event loop and looks up the row's key and index
    // there, so a build that happens in between is taken into account. The id is copied for that
    // reason, and a filtered-out marker ends the call without scrolling.
    QTimer::singleShot(0, this, [selbst, id] {
        if (!selbst || !selbst->sicht_->isVisible()) return;
        const QString key = selbst->zeilenSchluesselVon(id);
        const int i = key.isEmpty() ? -1 : selbst->sicht_->indexVon(1, key);
        if (i < 0) return;
        QScrollBar* leiste = selbst->sicht_->verticalScrollBar();
        const int sicht = selbst->sicht_->viewport()->height();
        const int hoehe = selbst->sicht_->eintraege()[i].hoehe;
        // Puts the row a quarter of the free height below the top. With a view of 400, a row of 40
        // and its top at 1000, the target is 1000 - 0.25 * 360 = 910. The clamp keeps the target
        // within the bar's range near both ends of the list.
        const int ziel = std::clamp(int(selbst->sicht_->oben(i) - 0.25 * (sicht - hoehe)), 0, leiste->maximum());
        // The scroll bar is the parent, so the animation can't outlive what it moves, and it
        // deletes itself when done. Without a start value it begins at the bar's present position.
        auto* anim = new QPropertyAnimation(leiste, "value", leiste);
        anim->setDuration(320);
        anim->setEasingCurve(QEasingCurve::InOutCubic);
        anim->setEndValue(ziel);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Keeps the action buttons on one row at a time. Entering a row takes them from the one before,
// and a leave counts just for the row that is still the hovered one, so a late leave of an older
// row can't clear the newer hover.
void ZeitplanerMarkerListe::hoverSetzen(const QString& ersteId, bool drin) {
    if (drin) {
        if (hover_ == ersteId) return;
        const auto alt = std::exchange(hover_, ersteId);
        if (alt)
            if (AmZeile* z = zeile(*alt)) z->aktionenZeigen(false);
        if (AmZeile* z = zeile(ersteId)) z->aktionenZeigen(true);
    } else if (hover_ == ersteId) {
        hover_.reset();
        if (AmZeile* z = zeile(ersteId)) z->aktionenZeigen(false);
    }
}

void ZeitplanerMarkerListe::waehle(const QString& markerId) { screen_.markerWaehlen(markerId); }

void ZeitplanerMarkerListe::zuruecksetzen() {
    // Drops open edits without committing them. The edits must be cleared before the fields are
    // hidden: hiding takes the focus and queues a commit, which then finds no edit and does
    // nothing.
    zeitEdit_.reset();
    vorlaufEdit_.reset();
    zeitLauf_.beenden();
    vorlaufLauf_.beenden();
    zeitFeld_->hide();
    vorlaufFeld_->hide();
    hover_.reset();
    // The scene filter goes back to showing everything, while the department filter stays as the
    // user set it.
    szenenFilter_ = QStringLiteral("alle");
    aufbauen(screen_.entries(), screen_.markers(), screen_._currentGlobalMs(screen_.entries()));
}

// ---- time and lead editing ------------------------------------------------------------------

void ZeitplanerMarkerListe::zeitBearbeiten(const QString& ersteId) {
    const AmZeilenDaten* d = daten(ersteId);
    const TimeMarker* m = marker(ersteId);
    if (!d || !m) return;
    // An open editor elsewhere is committed first, as a click outside it would.
    if (zeitEdit_) _commitTimeEdit();
    // Raising the number makes commits still queued for an earlier edit void.
    ++zeitEditNummer_;
    zeitEdit_ = ersteId;
    zeitEditIds_ = d->ids;
    // The opening text is kept so that the commit can tell an untouched field from a typed time.
    zeitStartText_ = audioMarkUhr(m->timestampMs);
    zeitFeld_->setText(zeitStartText_);
    // The refresh sees that the row is now being edited and builds its content with the field in
    // it. This has to come before the focus is set, since until then the field is hidden and can't
    // take it.
    if (AmZeile* z = zeile(ersteId)) z->auffrischen();
    zeitFeld_->setFocus(Qt::MouseFocusReason);
    zeitFeld_->selectAll();
    // After the focus came: what the field it came from commits on leaving is its own.
    zeitLauf_.beginnen();
}

void ZeitplanerMarkerListe::_commitTimeEdit() {
    // Enter and the loss of focus can both lead here for one edit. The first call takes the edit
    // out, and the second finds nothing.
    if (!zeitEdit_) return;
    // The edit is taken out before the field is hidden, because hiding can end the field's focus
    // and lead to another commit.
    const QString zeile = *std::exchange(zeitEdit_, std::nullopt);
    const QStringList ids = std::exchange(zeitEditIds_, {});
    zeitFeld_->hide();
    // The field goes back to the list, so a row that is deleted later doesn't take its former
    // editor with it.
    zeitFeld_->setParent(this);
    // The clock shows whole seconds: the text left as it opened would move the marker.
    if (const QString text = zeitFeld_->text(); text != zeitStartText_)
        if (const auto ms = _parseTimeInput(text)) {
            // Reached when the text was changed and could be read as a time; unreadable input
            // leaves the markers alone. The row's markers share one time and are moved together in
            // one call, so the row stays whole.
            QList<std::pair<QString, int64_t>> neu;
            for (const QString& id : ids) neu.append({id, amZeitKlemmen(*ms)});
            EingabeUebernahme uebernahme(zeitLauf_);
            state_.zeitMarkenSetzen(neu, true);
        }
    zeitLauf_.beenden();
    // The edit is over in the list's state by now, so this refresh puts the time label back even
    // when nothing was changed.
    zeilenLookAuffrischen({zeile});
}

void ZeitplanerMarkerListe::vorlaufBearbeiten(const QString& ersteId, int64_t goMs) {
    const AmZeilenDaten* d = daten(ersteId);
    const TimeMarker* m = marker(ersteId);
    if (!d || !m) return;
    if (vorlaufEdit_) _commitVorlauf();
    ++vorlaufEditNummer_;
    vorlaufEdit_ = ersteId;
    vorlaufEditIds_ = d->ids;
    // The lead is counted back from the GO time given at opening, whatever happens to the block
    // while the user types.
    vorlaufGoMs_ = goMs;
    // The field shows the distance without a sign: a marker 2000 ms after its GO opens with the
    // same text as one 2000 ms before it. The rounded text is kept for comparison, as with the
    // time field.
    vorlaufStartText_ = _sekText(std::abs(goMs - m->timestampMs), deutsch());
    vorlaufFeld_->setText(vorlaufStartText_);
    if (AmZeile* z = zeile(ersteId)) z->auffrischen();
    vorlaufFeld_->setFocus(Qt::MouseFocusReason);
    vorlaufFeld_->selectAll();
    vorlaufLauf_.beginnen();
}

void ZeitplanerMarkerListe::_commitVorlauf() {
    if (!vorlaufEdit_) return;
    const QString zeile = *std::exchange(vorlaufEdit_, std::nullopt);
    const QStringList ids = std::exchange(vorlaufEditIds_, {});
    vorlaufFeld_->hide();
    vorlaufFeld_->setParent(this);
    // The lead shows a tenth of a second: left as it opened it changes nothing.
    const std::optional<double> gelesen = vorlaufFeld_->text() == vorlaufStartText_
                                              ? std::nullopt
                                              : zahlLesen(vorlaufFeld_->text(), AppLocalizations::of(this));
    const double s = gelesen.value_or(-1);
    // Unread or unchanged input stands as -1 and changes nothing, and neither does a negative
    // number. Zero is accepted and puts the markers on the GO itself.
    if (gelesen && s >= 0) {
        // The cap is applied before rounding, because a huge number would not fit the 64-bit
        // result. Typing 2.5 gives 2500 ms; for a GO at 60000 the markers go to 57500, subject to
        // amZeitKlemmen.
        const int64_t lead = int64_t(std::llround(std::min(s * 1000.0, 9.0e15)));
        QList<std::pair<QString, int64_t>> neu;
        for (const QString& id : ids) neu.append({id, amZeitKlemmen(vorlaufGoMs_ - lead)});
        EingabeUebernahme uebernahme(vorlaufLauf_);
        state_.zeitMarkenSetzen(neu, false);
    }
    vorlaufLauf_.beenden();
    zeilenLookAuffrischen({zeile});
}

// ---- deleting ---------------------------------------------------------------------------------

void ZeitplanerMarkerListe::_confirmDeleteMarker(const QString& markerId) {
    const TimeMarker* m = marker(markerId);
    if (!m) return;
    const QString label = _markerLabel(state_, *m);
    const QString text = w(QStringLiteral("Marker bei "), QStringLiteral("Marker at ")) + audioMarkUhr(m->timestampMs) +
                         (label.isEmpty() ? QString() : QStringLiteral(" (") + label + u')') +
                         w(QStringLiteral(" wird entfernt.\nVerknüpfte Cues bleiben erhalten."),
                           QStringLiteral(" will be removed.\nLinked cues stay."));
    // The dialog may be answered when this list is already gone, so the list is held weakly. The
    // marker is remembered by its id, as a pointer into the production's list might no longer be
    // valid then.
    QPointer<ZeitplanerMarkerListe> selbst = this;
    showConfirmDeleteDialog(
        this, ic::delete_outline, text,
        [selbst, markerId] {
            if (selbst) selbst->state_.removeTimeMarker(markerId);
        },
        w(QStringLiteral("Marker löschen?"), QStringLiteral("Delete marker?")));
}

// ---- the row ----------------------------------------------------------------------------------

AmZeile::AmZeile(ZeitplanerMarkerListe& liste, QWidget* parent) : QWidget(parent), liste_(liste) {
    setAttribute(Qt::WA_Hover);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 2, 8, 2);
    h->setSpacing(8);
}

void AmZeile::binden(const QString& ersteId) {
    // The view may bind the same marker again, and then the content stays. For another marker the
    // content key and the look are cleared, so the next refresh builds and paints without
    // mistaking the old row's state for its own.
    if (ersteId_ == ersteId) return;
    ersteId_ = ersteId;
    gebaut_.clear();
    look_ = {};
    setObjectName(QStringLiteral("amZeile_") + ersteId);
}

// The marker that a click on the row and its action buttons refer to: the selected one if it
// belongs to this row, otherwise the first by rank. Before the content was built for the first
// time, the row's key stands in.
QString AmZeile::aktionsZiel() const {
    const auto& gewaehlt = liste_.ausgewaehlt();
    if (const AmZeilenDaten* d = liste_.daten(ersteId_); d && gewaehlt && d->ids.contains(*gewaehlt)) return *gewaehlt;
    return sortiert_.isEmpty() ? ersteId_ : sortiert_.first();
}

// Describes what the row shows as two texts. A difference in the first leads to new widgets, one
// in the second to new time texts alone. Something added to inhaltBauen has to enter the first
// text too, or a row that is already built won't show its change.
std::pair<QString, QString> AmZeile::inhaltsSchluessel() const {
    const AmZeilenDaten* d = liste_.daten(ersteId_);
    if (!d) return {};
    AppState& s = liste_.state();
    QString k = liste_.deutsch() ? QStringLiteral("d") : QStringLiteral("e");
    // The times apart: a row whose markers only moved keeps its widgets.
    QString zeiten = d->goMs ? QString::number(*d->goMs) : QStringLiteral("~");
    k += d->imBlock ? u'B' : u'-';
    k += d->goMs ? u'G' : u'~';
    k += d->blockAnfang ? u'A' : u'-';
    k += d->blockEnde ? u'E' : u'-';
    QStringList cues(d->cueIdsImBlock.begin(), d->cueIdsImBlock.end());
    // A set has no fixed order. Unsorted, the same cues could give different texts and rebuild the
    // row for nothing.
    cues.sort();
    k += cues.join(u',');
    // Marks whether one of the two editors sits in this row. Opening or closing an editor thereby
    // changes the key, which is what moves the field into the row and out again.
    k += liste_.zeitEdit_ == ersteId_ ? u'T' : u'-';
    k += liste_.vorlaufEdit_ == ersteId_ ? u'V' : u'-';
    // The selection only where it is one of the row's markers (its sign and its actions).
    if (const auto& gewaehlt = liste_.ausgewaehlt(); gewaehlt && d->ids.contains(*gewaehlt)) k += *gewaehlt;
    for (int i = 0; i < d->ids.size(); ++i) {
        const TimeMarker* m = liste_.marker(*d, i);
        if (!m) continue;
        zeiten += u'|' + QString::number(m->timestampMs);
        k += u'|' + m->id + u'/' + m->type + u'/' + m->cueId.value_or(QStringLiteral("~")) +
             u'/' + m->sceneId.value_or(QStringLiteral("~")) + u'/' + m->note + u'/' + m->roleId + u'/' + m->linkCueId + u'/' +
             _schildText(s, *m);
        if (const Cue* c = _cueVon(s, *m)) k += u'/' + c->title + u'/' + c->linkedCueIds.join(u',');
        if (!m->linkCueId.isEmpty())
            if (const auto o = s.findCue(m->linkCueId)) k += u'/' + o->cue->displayNum() + o->cue->title;
    }
    return {k, zeiten};
}

// Takes the cheapest step that is enough: new content, new time texts, or nothing. The look is
// compared afterwards, because inhaltBauen sets the accent and the lead-in flag that go into it.
void AmZeile::auffrischen() {
    auto [k, zeiten] = inhaltsSchluessel();
    if (k != gebaut_) {
        gebaut_ = std::move(k);
        zeiten_ = std::move(zeiten);
        inhaltBauen();
    } else if (zeiten != zeiten_) {
        zeiten_ = std::move(zeiten);
        zeitenSetzen();
    }
    // The row paints again only when its own look changed: a label set anew, or a
    // widget made anew, paints itself, and a moved row is painted where it lands.
    if (const Look neu = lookJetzt(); neu != look_) {
        look_ = neu;
        update();
    }
}

// Collects the values paintEvent draws from, so that two looks can be compared. A new influence on
// the painting belongs in here as well, or the refresh won't ask for a repaint when it changes.
AmZeile::Look AmZeile::lookJetzt() const {
    const AmZeilenDaten* d = liste_.daten(ersteId_);
    if (!d) return {};
    const auto& gewaehlt = liste_.ausgewaehlt();
    return {.gebunden = true, .imBlock = d->imBlock, .anfang = d->blockAnfang, .ende = d->blockEnde,
            .gewaehlt = gewaehlt && d->ids.contains(*gewaehlt), .hover = liste_.hoverZeile() == ersteId_,
            .aktuell = liste_.istAktuell(*d), .vorzeile = vorzeile_, .dunkel = AppTheme::dunkel, .akzent = akzent_.rgba()};
}

QString AmZeile::vorlaufText(int64_t goMs, int64_t ms) const {
    // Positive when the marker stands before its GO. With the GO at 60000, a marker at 55000 gives
    // 5000 and reads "before"; one at 62000 gives -2000 and is shown as 2 seconds after the GO.
    const int64_t lead = goMs - ms;
    return lead >= 0 ? _sekText(lead, liste_.deutsch()) + liste_.w(QStringLiteral(" s vorher"), QStringLiteral(" s before"))
                     : _sekText(-lead, liste_.deutsch()) + liste_.w(QStringLiteral(" s nach dem GO"), QStringLiteral(" s after the GO"));
}

void AmZeile::zeitenSetzen() {
    const AmZeilenDaten* d = liste_.daten(ersteId_);
    const TimeMarker* erste = d && !d->ids.isEmpty() ? liste_.marker(*d, 0) : nullptr;
    // Without data or a first marker there is no text to set, so the row goes through inhaltBauen,
    // which clears it.
    if (!erste) return inhaltBauen();
    // An open editor keeps what is typed in it.
    if (zeitZelle_ != liste_.zeitFeld_)
        if (auto* zeit = qobject_cast<QLabel*>(zeitZelle_)) zeit->setText(audioMarkUhr(erste->timestampMs));
    if (vorzeile_ && d->goMs && vorlaufZelle_ != liste_.vorlaufFeld_)
        if (auto* feld = qobject_cast<QLabel*>(vorlaufZelle_)) feld->setText(vorlaufText(*d->goMs, erste->timestampMs));
}

void AmZeile::inhaltBauen() {
    auto* h = static_cast<QHBoxLayout*>(layout());
    // Take the content down; the list's editors are only set aside.
    while (QLayoutItem* it = h->takeAt(0)) {
        // Taking an item out of a layout hands over the item but not its widget, so both are dealt
        // with. The list's two fields are spared: they hold typed text and are used again by other
        // rows.
        if (QWidget* w = it->widget(); w && w != liste_.zeitFeld_ && w != liste_.vorlaufFeld_) weg(w);
        delete it;
    }
    zeitZelle_ = vorlaufZelle_ = nullptr;
    texte_ = nullptr;
    aktionen_ = nullptr;
    const AmZeilenDaten* d = liste_.daten(ersteId_);
    AppState& s = liste_.state();
    QList<const TimeMarker*> ms;
    if (d)
        for (int i = 0; i < d->ids.size(); ++i)
            if (const TimeMarker* m = liste_.marker(*d, i)) ms.append(m);
    if (!d || ms.isEmpty()) return;
    // The first marker in list order decides for the whole row, so this has to be read before the
    // sort below changes which one is first.
    vorzeile_ = ms.first()->type == u"warning" || ms.first()->type == u"standby";
    // Orders the signs by rank; the stable sort leaves markers of equal rank in list order. The
    // result also gives the row its accent colour and the default target of its actions.
    std::stable_sort(ms.begin(), ms.end(),
                     [&s](const TimeMarker* a, const TimeMarker* b) { return _schildRang(s, *a) < _schildRang(s, *b); });
    sortiert_.clear();
    for (const TimeMarker* m : ms) sortiert_.append(m->id);
    akzent_ = _markerAccent(s, *ms.first());
    // The time and the kind of lead-in come from the first marker in list order, as in
    // zeitenSetzen, and not from the one that leads by rank.
    const TimeMarker& erste = *liste_.marker(*d, 0);

    // The time cell, or its editor.
    if (liste_.zeitEdit_ == ersteId_) {
        liste_.zeitFeld_->setParent(this);
        liste_.zeitFeld_->show();
        zeitZelle_ = liste_.zeitFeld_;
    } else {
        auto* zeit = new AmKlick(audioMarkUhr(erste.timestampMs), [this] { liste_.zeitBearbeiten(ersteId_); }, this);
        zeit->setObjectName(QStringLiteral("amZeit"));
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setBold(true);
        f.setPointSizeF(vorzeile_ ? 9 : 10.5);
        zeit->setFont(f);
        if (vorzeile_) zeit->setStyleSheet(QStringLiteral("color: rgba(128,128,128,255);"));
        zeit->setToolTip(liste_.w(QStringLiteral("Zeit ändern (klicken)"), QStringLiteral("Change time (click)")));
        zeitZelle_ = zeit;
    }
    h->addWidget(zeitZelle_);
    // A lead-in row names its kind, a GO row within a block carries the GO badge, and a marker
    // outside any block gets neither.
    if (vorzeile_) {
        const bool achtung = erste.type == u"warning";
        h->addWidget(amZeichenMitText(achtung ? ic::notifications_active : ic::pan_tool,
                                    achtung ? liste_.w(QStringLiteral("Achtung"), QStringLiteral("Heads-up"))
                                            : liste_.w(QStringLiteral("Bereit"), QStringLiteral("Standby")),
                                    achtung ? am::kAmber : am::kBereitGelb, 12, this));
    } else if (d->imBlock) {
        auto* go = new QLabel(QStringLiteral("GO"), this);
        go->setObjectName(QStringLiteral("amGo"));
        go->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 1px 4px; "
                                         "font-size: 10px; font-weight: 800;")
                              .arg(akzent_.name()));
        h->addWidget(go);
    }

    // Signs and link chips.
    auto* zeichen = new QWidget(this);
    zeichen->setObjectName(QStringLiteral("amZeichen"));
    auto* zh = new QHBoxLayout(zeichen);
    zh->setContentsMargins(0, 0, 0, 0);
    zh->setSpacing(4);
    for (const TimeMarker* m : ms) zh->addWidget(new AmSchild(liste_, m->id, _schildIcon(s, *m), _schildText(s, *m), _markerAccent(s, *m), zeichen));
    // Cues that the row or its block already shows get no link chip. `gezeigt` below does the same
    // for links that several markers of the row share, so a cue has one chip per row at most.
    QSet<QString> arbeit = d->cueIdsImBlock;
    for (const TimeMarker* m : ms)
        if (!m->cueId.value_or(QString()).isEmpty()) arbeit.insert(*m->cueId);
    QSet<QString> gezeigt;
    const auto chip = [&](const QString& cueId, std::function<void()> tap) {
        if (arbeit.contains(cueId) || gezeigt.contains(cueId)) return;
        const Scene* szene = nullptr;
        // The call also reports the cue's scene, whose title serves in the tooltip when the cue
        // has none. A link to a cue that can't be found shows no chip.
        const Cue* gefunden = s.cueZumLesen(cueId, &szene);
        if (!gefunden) return;
        gezeigt.insert(cueId);
        const Cue& c = *gefunden;
        const QColor farbe = QColor::fromRgba(QRgb(gewerkFarbe(c.gewerk)));
        AmKnopf::Stil stil{.fuellung = 0.08, .fuellungHover = 0.16, .rand = 0.35, .randHover = 0.6, .icon = 1.0,
                           .iconHover = 1.0, .iconPx = 12, .hoehe = 22, .radius = 6};
        auto* k = new AmKnopf(ic::link, c.displayNum(), farbe, std::move(tap), stil, zeichen);
        k->setObjectName(QStringLiteral("amVerweis_") + cueId);
        k->setToolTip((c.title.isEmpty() ? szene->title : c.title) +
                      liste_.w(QStringLiteral(" (Verknüpfung lösen: Klick)"), QStringLiteral(" (click to unlink)")));
        zh->addWidget(k);
    };
    AppState* st = &s;
    for (const TimeMarker* m : ms) {
        // A cue marker shows the links of its cue, and a click detaches the linked cue's links.
        // Another marker shows its own single link, and the click removes that from the marker.
        // The callbacks hold ids and the state, because the marker pointers end with the next
        // change to the list.
        if (m->type == u"cue" && !m->cueId.value_or(QString()).isEmpty()) {
            const Cue* c = s.cueZumLesen(*m->cueId);
            if (!c) continue;
            const QStringList verknuepft = c->linkedCueIds;
            for (const QString& l : verknuepft) chip(l, [st, l] { st->detachCueLinks(l); });
        } else if (!m->linkCueId.isEmpty()) {
            const QString id = m->id;
            chip(m->linkCueId, [st, id] { st->unlinkTimeMarker(id); });
        }
    }
    QStringList texteListe;
    for (const TimeMarker* m : ms) {
        if (m->type == u"cue")
            if (const Cue* c = _cueVon(s, *m); c && !c->title.isEmpty()) texteListe.append(c->title);
        const QString n = m->note.trimmed();
        // A note that merely repeats the row's kind or its sign would stand there twice, so it is
        // left out.
        if (!n.isEmpty() && n != u"Achtung" && n != u"Bereit" && n != _schildText(s, *m)) texteListe.append(n);
    }
    // The stretch goes to the signs when there is no text and otherwise to the text. One of the
    // two has to take it, so that the lead and the actions stay at the right edge.
    h->addWidget(zeichen, texteListe.isEmpty() ? 1 : 0);
    if (!texteListe.isEmpty()) {
        // The texts take what the signs leave and end in an ellipsis where that is short.
        auto* texte = new KurzLabel(this);
        texte->setObjectName(QStringLiteral("amTexte"));
        texte->setVoll(texteListe.join(QStringLiteral(" · ")));
        texte_ = texte;
        // The signs and chips come first: the texts give up their room before them.
        texte_->setMinimumWidth(0);
        texte_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        h->addWidget(texte_, 1);
    }

    // The lead of a lead-in row, or the mark that its GO is missing.
    if (vorzeile_) {
        // A lead-in without a GO time has no lead to show. The warning takes its place in the same
        // cell, and since it is no QLabel, zeitenSetzen doesn't write a time into it.
        if (!d->goMs) {
            auto* fehlt = amZeichenMitText(ic::error_outline, liste_.w(QStringLiteral("GO fehlt im Audio Mark"), QStringLiteral("GO missing in Audio Mark")), am::kOrange, 12, this);
            fehlt->setObjectName(QStringLiteral("amGoFehlt"));
            fehlt->setToolTip(liste_.w(
                QStringLiteral("Zu dieser Marke liegt kein GO im Audio Mark. Lege den Cue oder Auftritt an seine Stelle, "
                               "dann steht sie in seinem Block."),
                QStringLiteral("There is no GO for this marker in the Audio Mark. Place the cue or entrance at its spot, "
                               "then it appears in its block.")));
            vorlaufZelle_ = fehlt;
        } else if (liste_.vorlaufEdit_ == ersteId_) {
            liste_.vorlaufFeld_->setParent(this);
            liste_.vorlaufFeld_->show();
            vorlaufZelle_ = liste_.vorlaufFeld_;
        } else {
            // The GO's time is read at the click: a move of the block sets the texts only.
            auto* feld = new AmKlick(vorlaufText(*d->goMs, erste.timestampMs), [this] {
                if (const AmZeilenDaten* jetzt = liste_.daten(ersteId_); jetzt && jetzt->goMs)
                    liste_.vorlaufBearbeiten(ersteId_, *jetzt->goMs);
            }, this);
            feld->setObjectName(QStringLiteral("amVorlauf"));
            feld->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgba(128,128,128,110); border-radius: 5px; "
                                               "padding: 1px 6px; font-size: 11px; }"));
            feld->setToolTip(liste_.w(QStringLiteral("Vorlauf ändern: Sekunden eintippen, Enter"),
                                      QStringLiteral("Change lead: type seconds, Enter")));
            vorlaufZelle_ = feld;
        }
        h->addWidget(vorlaufZelle_);
    }

    aktionen_ = new QWidget(this);
    aktionen_->setObjectName(QStringLiteral("amAktionen"));
    // The width is reserved whether or not the buttons are there, 5 * 24 = 120 or 5 * 30 = 150
    // pixels. Otherwise the texts would jump when the pointer enters the row.
    aktionen_->setFixedWidth(vorzeile_ ? 5 * 24 : 5 * 30);
    new QHBoxLayout(aktionen_);
    aktionen_->layout()->setContentsMargins(0, 0, 0, 0);
    aktionen_->layout()->setSpacing(4);
    static_cast<QHBoxLayout*>(aktionen_->layout())->addStretch(1);
    h->addWidget(aktionen_);
    // New content starts without buttons. If the pointer is already on the row no enter event
    // follows, so they are made here.
    if (liste_.hover_ == ersteId_) aktionenBauen();
}

void AmZeile::aktionenZeigen(bool an) {
    if (!aktionen_) return;
    if (an) return aktionenBauen();
    auto* l = aktionen_->layout();
    // Index 0 is the stretch that pushes the buttons to the right. It stays, and everything behind
    // it is removed.
    while (l->count() > 1) {
        QLayoutItem* it = l->takeAt(1);
        if (QWidget* w = it->widget()) weg(w);
        delete it;
    }
}

void AmZeile::aktionenBauen() {
    // Clears the old buttons first, so a repeated call replaces them and doesn't add a second set.
    aktionenZeigen(false);
    const TimeMarker* m = liste_.marker(aktionsZiel());
    if (!m) return;
    AppState& s = liste_.state();
    const bool mehrere = liste_.daten(ersteId_) && liste_.daten(ersteId_)->ids.size() >= 2;
    // In a row of several markers the tooltip adds which one the button acts on, as the buttons
    // look the same for each of them.
    const QString suffix = mehrere ? QStringLiteral(": ") + _schildText(s, *m) : QString();
    const QString id = m->id;
    const QString cueId = m->cueId.value_or(QString());
    const bool cueMarke = m->type == u"cue" && !cueId.isEmpty();
    AmKnopf::Stil stil;
    stil.iconPx = vorzeile_ ? 13 : 16;
    stil.hoehe = vorzeile_ ? 22 : 26;
    // The buttons' callbacks hold the list weakly and the marker by id, so a click that arrives
    // after a change asks for the marker anew and doesn't use a stale pointer.
    QPointer<ZeitplanerMarkerListe> liste = &liste_;
    const auto knopf = [&](const char* name, Icon icon, QColor farbe, const QString& tip, std::function<void()> tap) {
        auto* k = new AmKnopf(icon, QString(), farbe, std::move(tap), stil, aktionen_);
        k->setObjectName(QString::fromLatin1(name));
        k->setToolTip(tip + suffix);
        aktionen_->layout()->addWidget(k);
    };
    if (cueMarke)
        knopf("amAktionAchtung", ic::notifications_active, am::kAmber,
              liste_.w(QStringLiteral("Achtung-Hinweis davor setzen"), QStringLiteral("Add a heads-up before it")),
              [liste, id] { if (liste) liste->_addHeadsUpBeforeMarker(id); });
    if (m->type == u"auftritt")
        knopf("amAktionStandby", ic::pan_tool, am::kBereitGelb, liste_.w(QStringLiteral("Stand-by davor"), QStringLiteral("Stand-by before")),
              [liste, id] { if (liste) liste->_addStandbyBeforeAuftritt(id); });
    if (!cueId.isEmpty())
        knopf("amAktionCue", ic::tune, am::kBlau, liste_.w(QStringLiteral("Cue bearbeiten"), QStringLiteral("Edit cue")),
              [liste, cueId] { if (liste) liste->_showCueDetailsDialog(cueId); });
    // A cue marker is linked through its cue, which joins two cues into a group; an entrance or
    // lead-in is linked through the marker itself. The two use different dialogs and different
    // ids.
    if (cueMarke)
        knopf("amAktionGruppe", ic::hub, am::kBlau,
              liste_.w(QStringLiteral("Diesen Cue mit einem anderen verknüpfen (Gruppe)"), QStringLiteral("Link this cue with another (group)")),
              [liste, cueId] { if (liste) liste->_showCueLinkDialog(cueId); });
    else if (m->type == u"auftritt" || m->type == u"standby" || m->type == u"warning")
        knopf("amAktionVerknuepfen", ic::hub, am::kBlau, liste_.w(QStringLiteral("Mit Cue verknüpfen"), QStringLiteral("Link to a cue")),
              [liste, id] { if (liste) liste->_showMarkerLinkDialog(id); });
    knopf("amAktionLoeschen", ic::delete_outline, loeschRot(), liste_.w(QStringLiteral("Marker löschen"), QStringLiteral("Delete marker")),
          [liste, id] { if (liste) liste->_confirmDeleteMarker(id); });
}

void AmZeile::enterEvent(QEnterEvent* e) {
    liste_.hoverSetzen(ersteId_, true);
    QWidget::enterEvent(e);
}

void AmZeile::leaveEvent(QEvent* e) {
    liste_.hoverSetzen(ersteId_, false);
    QWidget::leaveEvent(e);
}

void AmZeile::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        // Reached by clicks that no sign, label or button in the row kept for itself. They select
        // the same marker that the action buttons are aimed at.
        liste_.waehle(aktionsZiel());
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void AmZeile::paintEvent(QPaintEvent*) {
    const AmZeilenDaten* d = liste_.daten(ersteId_);
    if (!d) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const bool gewaehlt = liste_.ausgewaehlt() && d->ids.contains(*liste_.ausgewaehlt());
    const bool hover = liste_.hoverZeile() == ersteId_;
    const bool aktuell = liste_.istAktuell(*d);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0, -0.5, 0);
    // The block's frame: its rows draw their share of it.
    if (d->imBlock) {
        QPainterPath rahmen;
        const qreal rad = 8;
        // Where the block goes on in the next row, the frame is drawn 8 pixels beyond this one, so
        // its rounded corners fall outside. A middle row 30 high has a frame from -8 to 38 and
        // shows just the two straight sides.
        const QRectF b = r.adjusted(0, d->blockAnfang ? 0.5 : -rad, 0, d->blockEnde ? -0.5 : rad);
        rahmen.addRoundedRect(b, rad, rad);
        p.save();
        // Cuts off the part of the frame that reaches past the row. The clip is undone by the
        // restore below, so the background and the bar aren't bound to it.
        p.setClipRect(rect());
        // The fill in bands, the outline in one piece (see `inBaendern`).
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(t.karte, 0.6));
        inBaendern(p, QRectF(rect()), [&] { p.drawPath(rahmen); });
        p.setPen(QPen(mitDeckkraft(t.linie, 1.0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rahmen);
        p.restore();
    }
    QColor grund = Qt::transparent;
    // The selection wins over the hover. At rest a row outside a block gets the card colour, and a
    // row inside one stays transparent, so that the block's own fill shows through.
    if (gewaehlt) grund = mitDeckkraft(akzent_, 0.10);
    else if (hover) grund = mitDeckkraft(t.text, 0.05);
    else if (!(vorzeile_ && d->imBlock)) grund = d->imBlock ? Qt::transparent : t.karte;
    // Within a block the background keeps one pixel from the frame at the sides and at the block's
    // two ends. Between rows it goes right to the edge, as a gap there would show as a line.
    const QRectF innen = d->imBlock ? r.adjusted(1, d->blockAnfang ? 1 : 0, -1, d->blockEnde ? -1 : 0) : r;
    p.setPen(Qt::NoPen);
    p.setBrush(grund);
    rundInBaendern(p, innen, d->imBlock ? 6 : 8);
    // The bar along the left edge, wider on the current row.
    const qreal bw = aktuell ? 5 : 3;
    // Lead-in rows have their bar at half strength, which sets them apart from the GO they lead
    // to.
    p.setBrush(mitDeckkraft(akzent_, vorzeile_ ? 0.5 : 1.0));
    rundInBaendern(p, QRectF(innen.left() + 1, innen.top() + 4, bw, innen.height() - 8), bw / 2);
    if (aktuell) {
        // The play triangle of the current row.
        QPainterPath dreieck;
        // The triangle is 10 high around the row's middle and 7 wide. With the current row's bar
        // of 5 it reaches from 8 to 15, just right of the bar.
        const qreal y = height() / 2.0;
        dreieck.moveTo(bw + 3, y - 5);
        dreieck.lineTo(bw + 10, y);
        dreieck.lineTo(bw + 3, y + 5);
        dreieck.closeSubpath();
        p.setBrush(akzent_);
        p.drawPath(dreieck);
    }
}

}  // namespace kulisso
