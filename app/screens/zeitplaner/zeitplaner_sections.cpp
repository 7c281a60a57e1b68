// The Audio Mark screen's sections: the body and its split, the media chain with its
// cards, file drops and dialogs, the length queue, the anchoring of entries to cues
// and the marker area's drop target.

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "providers/app_state.h"
#include "providers/zeitplan/app_state_media_lists.h"
#include "screens/proben/proben_player.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/zeitplaner/zeitplaner_screen.h"
#include "screens/zeitplaner/zeitplaner_teile.h"
#include "services/medien/player_guard.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/speichern.h"
#include "utils/zeitplan/audio_mark_zeit.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/cues/link_picker.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/programm/tab_tabelle.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace kulisso {

namespace {

// One colour for each kind of entry, shared by the chain's add buttons and the cards. The blue
// pair is separate: kAnkerBlau marks what has to do with anchoring, kDropBlau tints the two areas
// while something droppable hovers over them.
const QColor kVideoLila = QColor::fromRgba(0xFF7C4DFF);
const QColor kAudioGruen = QColor::fromRgba(0xFF4CAF50);
const QColor kPauseOrange = QColor::fromRgba(0xFFFF9800);
const QColor kAnkerBlau = QColor::fromRgba(0xFF185FA5);
const QColor kDropBlau = QColor::fromRgba(0xFF2196F3);
inline constexpr Icon kPlaylist{0xe05f};
inline constexpr Icon kPauseZeichen{0xe034};
// The mime type of a card dragged inside the chain. dragEnterEvent and dropEvent look for it
// first, which is how they tell a card being moved from files that come from the system.
inline constexpr char kKartenTyp[] = "application/x-kulisso-zeitplaner-karte";

// A type other than "video" or "audio" counts as a pause, here and in typIcon, so an unknown type
// still gets a colour and a sign.
QColor typFarbe(const QString& type) {
    if (type == u"video") return kVideoLila;
    if (type == u"audio") return kAudioGruen;
    return kPauseOrange;
}

Icon typIcon(const QString& type) {
    if (type == u"video") return ic::videocam;
    if (type == u"audio") return ic::music_note;
    return kPauseZeichen;
}

// The red of a missing file, chosen by the lightness (0 to 255) of the window colour at the time
// of the call. The colour is baked into a card when it is built, so kartenSchluessel includes it
// and a change between light and dark renews the cards.
QColor fehltRot() {
    const bool dunkel = QApplication::palette().color(QPalette::Window).lightness() < 128;
    return QColor::fromRgba(dunkel ? 0xFFA32D2D : 0xFFC62828);
}

// Cuts after the last separator of either kind, so "C:\ton\a.mp3" and "/ton/a.mp3" both give
// "a.mp3". Without a separator both searches return -1 and mid(0) gives the whole text.
QString dateiName(const QString& pfad) {
    const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    return pfad.mid(schnitt + 1);
}

// The video endings a drop accepts, in lower case and without the dot; _addDroppedFiles lowers a
// file's ending before it compares. The file dialog of _addMedia uses its own list.
const QStringList& dropVideoEndungen() {
    static const QStringList l = {"mp4", "mov", "m4v", "avi", "mkv", "webm"};
    return l;
}

// Sets type, label and path and leaves the length alone: that comes later from the length queue,
// through _detectDuration.
TimelineEntry neuerEintrag(const QString& kind, const QString& pfad) {
    TimelineEntry e;
    e.type = kind;
    e.label = dateiName(pfad);
    e.filePath = pfad;
    return e;
}

QLabel* iconLabel(Icon icon, const QColor& farbe, int px, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setPixmap(alsQIcon(icon, farbe, px).pixmap(px, px));
    return l;
}

// A dialog's plain button that closes it.
QPushButton* dialogKnopf(const QString& text, QWidget* eltern = nullptr) {
    auto* k = new QPushButton(text, eltern);
    k->setCursor(Qt::PointingHandCursor);
    return k;
}

}  // namespace

void zeitplanerKonsole(const QString& zeile) {
    // The line goes through "%s"-free fputs, so percent signs in a path or an error text are
    // printed as they are. The flush brings it out at once even when stdout is a pipe and
    // therefore buffered.
    std::fputs(qUtf8Printable(zeile + u'\n'), stdout);
    std::fflush(stdout);
}

// A drag counts when it names its type and carries the matching id: a cue needs "cueId", a scene
// "sceneId". A cue drag that holds just a scene id is refused. The marker area asks this on
// entering and again on dropping.
bool ziehDatenAnnehmbar(const QMap<QString, QString>& daten) {
    const QString typ = daten.value(QStringLiteral("type"));
    if (typ == u"cue") return !daten.value(QStringLiteral("cueId")).isEmpty();
    if (typ == u"scene") return !daten.value(QStringLiteral("sceneId")).isEmpty();
    return false;
}

// ---- the split --------------------------------------------------------------------------

ZeitplanerTrenner::ZeitplanerTrenner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("zeitplanerTrenner"));
    setWaagrecht(false);
}

// "waagrecht" describes how the bar lies, not how it is dragged: a level bar sits between chain
// and markers stacked on top of each other and moves up and down, hence the vertical split cursor.
// The flag also picks the axis in mouseMoveEvent and the shape in paintEvent.
void ZeitplanerTrenner::setWaagrecht(bool waagrecht) {
    waagrecht_ = waagrecht;
    setCursor(waagrecht ? Qt::SplitVCursor : Qt::SplitHCursor);
    update();
}

void ZeitplanerTrenner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128, 110));
    const QPointF m = rect().center();
    if (waagrecht_) p.drawRoundedRect(QRectF(m.x() - 20, m.y() - 2, 40, 4), 2, 2);
    else p.drawRect(QRectF(m.x() - 0.5, 0, 1, height()));
}

void ZeitplanerTrenner::mousePressEvent(QMouseEvent* e) {
    // Global coordinates, because the bar itself moves under the pointer while it is dragged; a
    // position relative to the bar would jump with each layout.
    if (e->button() == Qt::LeftButton) druck_ = e->globalPosition();
}

void ZeitplanerTrenner::mouseMoveEvent(QMouseEvent* e) {
    if (!druck_) return;
    const QPointF jetzt = e->globalPosition();
    const double weg = waagrecht_ ? jetzt.y() - druck_->y() : jetzt.x() - druck_->x();
    // The start point moves along, so `gezogen` gets the step since the last move and not the
    // whole way. Dragging from x = 300 to 310 and then to 315 reports 10 and 5, which the body
    // adds up.
    druck_ = jetzt;
    if (gezogen && weg != 0) gezogen(weg);
}

void ZeitplanerTrenner::mouseReleaseEvent(QMouseEvent*) { druck_.reset(); }

// Takes the chain and the marker area as children and puts the bar between them. Their sizes live
// in the screen (chainHeight_ for stacked, chainWidth_ for side by side), so each arrangement
// keeps its own size when the window changes from one to the other.
ZeitplanerKoerper::ZeitplanerKoerper(ZeitplanerScreen& screen, QWidget* kette, QWidget* marker)
    : QWidget(&screen), screen_(screen), kette_(kette), marker_(marker) {
    setObjectName(QStringLiteral("zeitplanerKoerper"));
    kette_->setParent(this);
    marker_->setParent(this);
    trenner_ = new ZeitplanerTrenner(this);
    trenner_->gezogen = [this](double weg) {
        // For the stacked case the stored height is first turned into the shown one, then the step
        // is added, then the sum goes through the same function again. The drag thus starts from
        // the height the user sees, even where the stored value differs from it.
        if (trenner_->waagrecht())
            screen_.chainHeight_ =
                ZeitplanerScreen::gezeigteKettenHoehe(ZeitplanerScreen::gezeigteKettenHoehe(screen_.chainHeight_, screen_.height()) + weg,
                                                      screen_.height());
        else screen_.chainWidth_ = ZeitplanerScreen::kettenBreiteNachZug(screen_.chainWidth_, weg);
        // Changing the stored size moves nothing by itself; the layout is applied by hand here, as
        // it is in resizeEvent.
        anordnen();
    };
}

void ZeitplanerKoerper::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    anordnen();
}

// Lays out chain, bar and marker area without a Qt layout. Whether they are stacked follows from
// the screen's size, not from the body's own, so a player bar that takes height from the body does
// not flip the arrangement.
void ZeitplanerKoerper::anordnen() {
    const int bw = width(), bh = height();
    if (ZeitplanerScreen::gestapelt(screen_.width(), screen_.height())) {
        trenner_->setWaagrecht(true);
        // The chain gets at most the body's height. With bh = 600 and a shown height of 260 the
        // bar lies at 260 to 274 and the markers get 326; with bh = 200 the chain takes the 200
        // and the markers' height is held at 0 instead of going negative.
        const int h = std::min(bh, int(ZeitplanerScreen::gezeigteKettenHoehe(screen_.chainHeight_, screen_.height())));
        kette_->setGeometry(0, 0, bw, h);
        trenner_->setGeometry(0, h, bw, 14);
        marker_->setGeometry(0, h + 14, bw, std::max(0, bh - h - 14));
    } else {
        trenner_->setWaagrecht(false);
        // The same sideways with a bar of 7 pixels: at bw = 1000 and a chain width of 280 the
        // markers start at 287 and are 713 wide.
        const int b = std::min(bw, int(screen_.chainWidth_));
        kette_->setGeometry(0, 0, b, bh);
        trenner_->setGeometry(b, 0, 7, bh);
        marker_->setGeometry(b + 7, 0, std::max(0, bw - b - 7), bh);
    }
}

// ---- the media chain ------------------------------------------------------------------

ZeitplanerKette::ZeitplanerKette(ZeitplanerScreen& screen) : screen_(screen) {
    // The widgets made here stay for the life of the chain; cards alone come and go, in
    // listenSpalte_.
    setObjectName(QStringLiteral("zeitplanerKette"));
    setAcceptDrops(true);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(8, 8, 8, 8);
    spalte->setSpacing(6);

    auto* kopf = new QWidget;
    auto* kz = new QHBoxLayout(kopf);
    kz->setContentsMargins(0, 0, 0, 0);
    kopfIcon_ = iconLabel(kPlaylist, QColor(0x88, 0x88, 0x88), 18, kopf);
    kopfText_ = new QLabel(kopf);
    QFont fett = kopfText_->font();
    fett.setBold(true);
    kopfText_->setFont(fett);
    anzahl_ = new QLabel(kopf);
    auto* alle = new QPushButton(kopf);
    alle->setObjectName(QStringLiteral("zeitplanerAlleEntfernen"));
    // The chain's buttons take no keyboard focus, so a click on one leaves the focus where it was
    // and the next key does not press the button again.
    alle->setFocusPolicy(Qt::NoFocus);
    alle->setIcon(alsQIcon(ic::delete_sweep, QColor(0xE2, 0x4B, 0x4A), 16));
    alle->setStyleSheet(QStringLiteral("QPushButton { color: #E24B4A; border: none; padding: 2px 6px; }"));
    connect(alle, &QPushButton::clicked, this, [this] { screen_._confirmClearTimeline(int(screen_.entries().size())); });
    alleBtn_ = alle;
    kz->addWidget(kopfIcon_);
    kz->addWidget(kopfText_);
    kz->addStretch(1);
    kz->addWidget(anzahl_);
    kz->addWidget(alle);
    spalte->addWidget(new ScrollendeLeiste(kopf, this));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("zeitplanerKettenListe"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste_ = new QWidget;
    listenSpalte_ = new QVBoxLayout(liste_);
    listenSpalte_->setContentsMargins(0, 0, 0, 0);
    listenSpalte_->setSpacing(4);
    // The stretch stays the last item of the column and pushes the cards to the top. aufbauen
    // inserts cards at positions 0 to n-1, in front of it.
    listenSpalte_->addStretch(1);
    scroll_->setWidget(liste_);
    scroll_->viewport()->setAcceptDrops(true);
    spalte->addWidget(scroll_, 1);

    // Shares its place and stretch with the list: aufbauen shows one of the two, depending on
    // whether there are entries.
    leer_ = new QWidget(this);
    auto* lz = new QVBoxLayout(leer_);
    lz->setAlignment(Qt::AlignCenter);
    auto* leerIcon = iconLabel(kPlaylist, QColor(0x88, 0x88, 0x88, 120), 48, leer_);
    leerIcon->setAlignment(Qt::AlignCenter);
    leerText_ = new QLabel(leer_);
    leerText_->setAlignment(Qt::AlignCenter);
    leerText_->setStyleSheet(QStringLiteral("color: #888;"));
    lz->addWidget(leerIcon);
    lz->addWidget(leerText_);
    spalte->addWidget(leer_, 1);

    auto* fuss = new QHBoxLayout;
    fuss->setSpacing(6);
    const auto knopf = [this, fuss](const QString& text, const QColor& farbe, std::function<void()> tap, int flex) {
        auto* k = new QPushButton(text, this);
        // The slash is taken out of the object name, so the third button is found as
        // "zeitplanerAddFadePause". The removal works on a copy; the button's text keeps its
        // slash.
        k->setObjectName(QStringLiteral("zeitplanerAdd") + QString(text).remove(u'/'));
        k->setFocusPolicy(Qt::NoFocus);
        k->setCursor(Qt::PointingHandCursor);
        k->setIcon(alsQIcon(ic::add, farbe, 16));
        k->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: 6px 4px; }")
                             .arg(farbe.name()));
        connect(k, &QPushButton::clicked, this, std::move(tap));
        fuss->addWidget(k, flex);
        fuss_.append(k);
    };
    knopf(QStringLiteral("Video"), kVideoLila, [this] { screen_._addMedia(QStringLiteral("video")); }, 10);
    knopf(QStringLiteral("Audio"), kAudioGruen, [this] { screen_._addMedia(QStringLiteral("audio")); }, 10);
    // The three factors 10, 10 and 18 share out the row's width; the longer text gets 18 of 38
    // parts, a little under half.
    knopf(QStringLiteral("Fade/Pause"), kPauseOrange, [this] { screen_._addPause(); }, 18);
    spalte->addLayout(fuss);
}

// Brings header and cards to the state of `entries`. It first works out a key per entry, keeps the
// cards whose key is unchanged, removes the rest, then builds what is missing and puts everything
// in order. Keeping cards avoids rebuilding a long chain for each notice and leaves their widgets
// in place.
void ZeitplanerKette::aufbauen(AppState& state, const QList<TimelineEntry>& entries) {
    kopfText_->setText(screen_.w(QStringLiteral("MEDIEN-KETTE"), QStringLiteral("MEDIA CHAIN")));
    anzahl_->setText(QString::number(entries.size()));
    alleBtn_->setVisible(!entries.isEmpty());
    static_cast<QPushButton*>(alleBtn_)->setText(screen_.w(QStringLiteral("Alle"), QStringLiteral("All")));
    alleBtn_->setToolTip(screen_.w(QStringLiteral("Alle Medien entfernen"), QStringLiteral("Remove all media")));
    leerText_->setText(screen_.w(QStringLiteral("Keine Medien"), QStringLiteral("No media")) + u'\n' +
                       screen_.w(QStringLiteral("Videos, Audios und Pausen\nhinzufügen"),
                                 QStringLiteral("Add videos, audio and pauses")));
    scroll_->setVisible(!entries.isEmpty());
    leer_->setVisible(entries.isEmpty());
    // A card is kept while what it shows stays (an entry added or measured makes its
    // own card, and those after it whose start moved); the others go.
    QHash<QString, QWidget*> alt = std::exchange(karten_, {});
    QHash<QString, QString> altSchluessel = std::exchange(kartenSchluessel_, {});
    QList<QString> schluessel;
    schluessel.reserve(entries.size());
    // The running start time goes into the keys. If the first of three entries is measured and its
    // length goes from 0 to 3000 ms, the starts of the second and third move from 0 to 3000 and
    // their cards are rebuilt too, since they show that time.
    int64_t start = 0;
    for (int i = 0; i < entries.size(); ++i) {
        schluessel.append(kartenSchluessel(state, entries, i, start));
        start += audioMarkDauer(entries[i]);
    }
    for (int i = 0; i < entries.size(); ++i) {
        const QString& id = entries[i].id;
        // Found by id but kept by key: the same entry at another index or with another label gets
        // a new card.
        if (QWidget* k = alt.value(id); k && altSchluessel.value(id) == schluessel[i]) {
            karten_.insert(id, alt.take(id));
            kartenSchluessel_.insert(id, schluessel[i]);
        }
    }
    for (QWidget* k : std::as_const(alt)) {
        // Out of the layout before the loop below places cards by position; a leftover would shift
        // the indexes it compares with.
        listenSpalte_->removeWidget(k);
        k->hide();
        // Deleted later, because a rebuild can start while a handler of this very card is still
        // running, for instance the drag of its handle that ended in a reorder.
        k->deleteLater();
    }
    reihenfolge_.clear();
    for (int i = 0; i < entries.size(); ++i) {
        const QString& id = entries[i].id;
        QWidget* k = karten_.value(id);
        if (!k) {
            k = bauKarte(state, entries, i);
            karten_.insert(id, k);
            kartenSchluessel_.insert(id, schluessel[i]);
        }
        // A new card has the index -1, so it passes this test as well: removeWidget does nothing
        // for it and insertWidget puts it at i. A kept card that is already in its place is not
        // touched.
        if (listenSpalte_->indexOf(k) != i) {
            listenSpalte_->removeWidget(k);
            listenSpalte_->insertWidget(i, k);
        }
        // The ids in the order shown. kartenZustand and zielIndex go by this list, so it must
        // match the layout after each build.
        reihenfolge_.append(id);
    }
    // Run last, since new cards carry no "spielt" or "gewaehlt" property yet.
    kartenZustand();
}

// Joins everything a card depends on into one text; two equal texts mean the card can stay.
// Whoever adds something to bauKarte that can change must add it here, or kept cards go on showing
// the old value.
QString ZeitplanerKette::kartenSchluessel(AppState& state, const QList<TimelineEntry>& entries, int index,
                                          int64_t start) {
    const TimelineEntry& e = entries[index];
    // The cue's number as shown, not just its id: when cues are renumbered the id stays the same,
    // yet the card must show the new number.
    QString anker;
    if (e.cueId && !e.cueId->isEmpty())
        if (const auto ort = state.findCue(*e.cueId)) anker = ort->cue->displayNum();
    // Stands for a missing id, so an entry without a cue and one with an empty cue id give
    // different keys.
    const QChar nein = u'~';
    // Index and start are included because the handle keeps its index and the card shows its
    // start. Note and scene are not displayed, but the card's buttons hold a copy of the entry,
    // which is renewed with the card. The playing mark counts because the title's colour is set at
    // build time, and the last letter renews the texts when the language changes.
    return QString::number(index) + u'|' + QString::number(start) + u'|' + e.type + u'|' + e.label + u'|' +
           e.filePath + u'|' + QString::number(e.durationMs) + u'|' + e.note + u'|' + e.sceneId.value_or(nein) + u'|' +
           e.cueId.value_or(nein) + u'|' + anker + u'|' + (screen_._fileOk(e) ? u'+' : u'-') +
           (screen_.runActive_ && index == screen_.runIndex_ ? u'S' : u'-') + fehltRot().name() +
           screen_.w(QStringLiteral("d"), QStringLiteral("e"));
}

// Updates just the painted state of the cards, without building any. The two properties are read
// by the card's paintEvent.
void ZeitplanerKette::kartenZustand() {
    const QList<TimelineEntry>& entries = screen_.entries();
    for (int i = 0; i < reihenfolge_.size(); ++i) {
        QWidget* k = karten_.value(reihenfolge_[i]);
        if (!k) continue;
        const bool spielt = screen_.runActive_ && i == screen_.runIndex_;
        const bool gewaehlt = screen_.currentEntryId_ && *screen_.currentEntryId_ == reihenfolge_[i];
        // Unchanged cards are skipped, so a call that changes nothing causes no repaint. When the
        // run steps from the second card to the third, two cards are repainted.
        if (k->property("spielt").toBool() == spielt && k->property("gewaehlt").toBool() == gewaehlt) continue;
        k->setProperty("spielt", spielt);
        k->setProperty("gewaehlt", gewaehlt);
        k->update();
    }
    Q_UNUSED(entries);
}

namespace {

// A segment card: painted background and border by its state.
class KettenKarte : public QFrame {
public:
    // `farbe` is the colour of the entry's type, or already the red when `fehlt` is set; bauKarte
    // decides that. The card uses the flag for its border alone.
    KettenKarte(QColor farbe, bool fehlt, std::function<void()> tap, QWidget* parent)
        : QFrame(parent), farbe_(farbe), fehlt_(fehlt), tap_(std::move(tap)) {
        setMinimumHeight(56);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Set from outside by kartenZustand; a property not set yet reads as false.
        const bool spielt = property("spielt").toBool(), gewaehlt = property("gewaehlt").toBool();
        QColor grund = palette().color(QPalette::Base);
        if (spielt || gewaehlt) {
            grund = farbe_;
            // Playing goes before selected: a card that is both gets the stronger tint of 15
            // percent.
            grund.setAlphaF(spielt ? 0.15 : 0.08);
        }
        QColor rand = palette().color(QPalette::Mid);
        double breite = 1;
        // For the border a missing file goes before playing and selected, so the thicker red line
        // stays visible in each state.
        if (fehlt_) {
            rand = farbe_;
            rand.setAlphaF(0.7);
            breite = 1.5;
        } else if (spielt) {
            rand = farbe_;
        } else if (gewaehlt) {
            rand = farbe_;
            rand.setAlphaF(0.5);
        }
        p.setBrush(grund);
        p.setPen(QPen(rand, breite));
        // Drawn one pixel inside the edge, as a line is centred on its path and would otherwise be
        // cut off at the widget's border.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The tap counts on release and only inside the card, so pressing and then sliding off
        // cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    QColor farbe_;
    bool fehlt_;
    std::function<void()> tap_;
};

// The card's handle: dragging it moves the card in the chain.
class KartenGriff : public QLabel {
public:
    // The index is the card's place at build time. It stays right because the index is part of the
    // card's key: a card that moves is built again, with a new handle.
    KartenGriff(int index, QWidget* parent) : QLabel(parent), index_(index) {
        setPixmap(alsQIcon(ic::drag_indicator, QColor(0x88, 0x88, 0x88), 18).pixmap(18, 18));
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { druck_ = e->position(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A move counts as a drag once the left button is down and the pointer has gone the
        // system's drag distance, so a slightly shaky click moves nothing.
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position() - druck_).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* daten = new QMimeData;
        // The index travels as decimal text; dropEvent reads it back with toInt.
        daten->setData(kKartenTyp, QByteArray::number(index_));
        auto* zug = new QDrag(this);
        zug->setMimeData(daten);
        // The card is drawn lifted while it moves.
        if (QWidget* karte = parentWidget()) zug->setPixmap(karte->grab());
        // exec returns once the drag is over. The drop, with its reorder, runs inside this call,
        // so nothing of the card is used after it.
        zug->exec(Qt::MoveAction);
    }
    // Left empty on purpose of effect: the event counts as handled here and does not go up to the
    // card, where a release would open the entry.
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    int index_;
    QPointF druck_;
};

}  // namespace

// Builds one card from the entry as it is now: handle, sign, title, start, length, anchor and the
// buttons. Nothing in it is updated later apart from the two state properties; a change of content
// gives a new card through kartenSchluessel.
QWidget* ZeitplanerKette::bauKarte(AppState& state, const QList<TimelineEntry>& entries, int index) {
    const TimelineEntry& e = entries[index];
    const bool fehlt = !screen_._fileOk(e);
    const QColor farbe = fehlt ? fehltRot() : typFarbe(e.type);
    const QString id = e.id;
    // The tap carries the id and looks the entry up when it happens. The object name is made from
    // the same id.
    auto* karte = new KettenKarte(farbe, fehlt, [this, id] { screen_.karteAntippen(id); }, liste_);
    karte->setObjectName(QStringLiteral("karte_") + id);
    auto* z = new QHBoxLayout(karte);
    z->setContentsMargins(4, 6, 6, 6);
    z->setSpacing(6);
    z->addWidget(new KartenGriff(index, karte));
    auto* badge = iconLabel(fehlt ? ic::error_outline : typIcon(e.type), farbe, 18, karte);
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    QColor badgeGrund = farbe;
    badgeGrund.setAlphaF(0.15);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(badgeGrund.name(QColor::HexArgb)));
    z->addWidget(badge);

    auto* text = new QWidget(karte);
    // Clicks on the texts pass through to the card, so the whole middle of the card acts as one
    // surface for the tap.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* tv = new QVBoxLayout(text);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(2);
    const bool spielt = screen_.runActive_ && index == screen_.runIndex_;
    // A pause shows a fixed title whatever its label says; a file without a label shows its type.
    const QString titel = e.type == u"pause" ? QStringLiteral("Fade/Pause") : e.label.isEmpty() ? e.type : e.label;
    auto* erste = new QLabel(text);
    erste->setObjectName(QStringLiteral("kartenTitel"));
    QFont fett = erste->font();
    fett.setBold(true);
    erste->setFont(fett);
    // Cut to 160 pixels with the bold font set just before; measured with the plain font, the text
    // would come out too wide.
    erste->setText(erste->fontMetrics().elidedText(titel, Qt::ElideRight, 160));
    if (spielt) erste->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
    tv->addWidget(erste);
    auto* zweite = new QHBoxLayout;
    zweite->setSpacing(6);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The start is the sum of the entries before this one, so the first card starts at zero.
    auto* start = new QLabel(audioMarkUhr(screen_._cumulativeMs(entries, index)), text);
    start->setObjectName(QStringLiteral("kartenStart"));
    start->setFont(mono);
    zweite->addWidget(start);
    auto* laenge = new QLabel(text);
    laenge->setObjectName(QStringLiteral("kartenLaenge"));
    laenge->setStyleSheet(QStringLiteral("color: %1;%2").arg(farbe.name(), fehlt ? QStringLiteral(" font-weight: bold;") : QString()));
    // Three cases in this order: a missing file shows the request to relink, a length below 1 ms
    // counts as not measured and shows dashes, otherwise the length as a clock time. The
    // fixed-width font is left out for the first, which is a sentence.
    laenge->setText(fehlt ? screen_.w(QStringLiteral("Datei fehlt, neu verknüpfen"), QStringLiteral("File missing, relink"))
                    : e.durationMs < 1 ? QStringLiteral("--:--:--")
                                       : audioMarkUhr(e.durationMs));
    if (!fehlt) laenge->setFont(mono);
    zweite->addWidget(laenge);
    if (e.cueId && !e.cueId->isEmpty())
        if (const auto ort = state.findCue(*e.cueId)) {
            auto* anker = new QLabel(text);
            anker->setObjectName(QStringLiteral("kartenAnker"));
            anker->setText(ort->cue->displayNum());
            anker->setStyleSheet(QStringLiteral("color: #185FA5; font-weight: bold;"));
            zweite->addWidget(iconLabel(ic::anchor, kAnkerBlau, 12, text));
            zweite->addWidget(anker);
        }
    zweite->addStretch(1);
    tv->addLayout(zweite);
    z->addWidget(text, 1);

    // The buttons keep this copy, not the reference: `e` points into the production's list, which
    // can change long before a button is clicked.
    const TimelineEntry kopie = e;
    if (e.type == u"pause") {
        auto* stift = new QToolButton(karte);
        stift->setObjectName(QStringLiteral("kartenDauer"));
        stift->setAutoRaise(true);
        stift->setFocusPolicy(Qt::NoFocus);
        stift->setIcon(alsQIcon(ic::edit, QColor(0x88, 0x88, 0x88), 16));
        stift->setToolTip(screen_.w(QStringLiteral("Dauer ändern"), QStringLiteral("Change duration")));
        connect(stift, &QToolButton::clicked, this, [this, kopie] { screen_._showPauseDurationDialog(kopie); });
        z->addWidget(stift);
    }
    const bool verankert = e.cueId && !e.cueId->isEmpty();
    auto* ankerBtn = new QToolButton(karte);
    ankerBtn->setObjectName(QStringLiteral("kartenAnkerKnopf"));
    ankerBtn->setAutoRaise(true);
    ankerBtn->setFocusPolicy(Qt::NoFocus);
    ankerBtn->setIcon(alsQIcon(ic::anchor, verankert ? kAnkerBlau : QColor(0x88, 0x88, 0x88), 16));
    ankerBtn->setStyleSheet(QStringLiteral("QToolButton:hover { background: rgba(24,95,165,40); border-radius: 4px; }"));
    ankerBtn->setToolTip(verankert ? screen_.w(QStringLiteral("An Cue verankert (klicken zum Ändern)"),
                                               QStringLiteral("Anchored to cue (click to change)"))
                                   : screen_.w(QStringLiteral("An einen Cue verankern"), QStringLiteral("Anchor to a cue")));
    connect(ankerBtn, &QToolButton::clicked, this, [this, kopie] { screen_._anchorEntryToCue(kopie); });
    z->addWidget(ankerBtn);
    auto* weg = new DeleteButton([this, kopie] { screen_._confirmDeleteEntry(kopie); },
                                 screen_.w(QStringLiteral("Entfernen"), QStringLiteral("Remove")), 16, karte);
    weg->setObjectName(QStringLiteral("kartenEntfernen"));
    z->addWidget(weg);
    return karte;
}

// Counts the other cards whose middle lies above `y`, which is the target index in the list
// without the dragged card. With four cards, dragging the first to just below the middle of the
// third counts two cards and gives 2: the order becomes second, third, first, fourth.
int ZeitplanerKette::zielIndex(int von, int y) const {
    // Where the card goes among the others once it was taken out.
    int n = 0;
    for (int i = 0; i < reihenfolge_.size(); ++i) {
        // The dragged card must not count itself. Otherwise moving down would end one place too
        // far.
        if (i == von) continue;
        const QWidget* k = karten_.value(reihenfolge_[i]);
        if (k && y > k->geometry().center().y()) ++n;
    }
    return n;
}

void ZeitplanerKette::hervorheben(bool an) {
    // Repaints just on a change; calls that repeat the state cost nothing.
    if (hervor_ == an) return;
    hervor_ = an;
    update();
}

void ZeitplanerKette::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (!hervor_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor grund = kDropBlau;
    grund.setAlphaF(0.08);
    p.setBrush(grund);
    p.setPen(QPen(kDropBlau, 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void ZeitplanerKette::dragEnterEvent(QDragEnterEvent* e) {
    // A card from the chain is accepted without the blue highlight, which is meant for files.
    if (e->mimeData()->hasFormat(kKartenTyp)) return e->acceptProposedAction();
    // Files from the system only while the Audio Mark is the tab shown.
    if (!e->mimeData()->hasUrls() || !isVisible()) return e->ignore();
    hervorheben(true);
    e->acceptProposedAction();
}

// Whatever reaches this point was already let in by dragEnterEvent: Qt sends moves only to a
// widget that accepted the entry.
void ZeitplanerKette::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

void ZeitplanerKette::dragLeaveEvent(QDragLeaveEvent*) { hervorheben(false); }

void ZeitplanerKette::dropEvent(QDropEvent* e) {
    // First, for both kinds of drop: after a drop no leave event comes that would take the
    // highlight away.
    hervorheben(false);
    if (e->mimeData()->hasFormat(kKartenTyp)) {
        const int von = e->mimeData()->data(kKartenTyp).toInt();
        // Into the list's own coordinates, in which the cards' geometry is given. With the list
        // scrolled down by 200, a drop 100 below the top of the visible part is at 300.
        const int y = liste_->mapFrom(this, e->position().toPoint()).y();
        const int nach = zielIndex(von, y);
        e->acceptProposedAction();
        // The target counts without the dragged card, as zielIndex gives it, so an equal index
        // means the card stays where it is and the production is not touched.
        if (nach != von) AppStateMediaListOps::reorderTimeline(screen_.state_, von, nach);
        return;
    }
    QStringList pfade;
    // Web addresses and other links that are not local files are left out. If nothing remains,
    // _addDroppedFiles gets an empty list and says that nothing in the drop is supported.
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) pfade.append(url.toLocalFile());
    e->acceptProposedAction();
    // The drop's own loop must end before dialogs open.
    QPointer<ZeitplanerScreen> selbst = &screen_;
    QTimer::singleShot(0, &screen_, [selbst, pfade] {
        if (selbst) selbst->_addDroppedFiles(pfade);
    });
}

// ---- chain actions ----------------------------------------------------------------------

bool ZeitplanerScreen::_fileOk(const TimelineEntry& e) {
    if (e.type == u"pause") return true;
    if (e.filePath.isEmpty()) return false;
    auto it = fileCheck_.find(e.filePath);
    if (it == fileCheck_.end()) it = fileCheck_.insert(e.filePath, fuehrtZuRegulaererDatei(e.filePath));
    return *it;
}

// A click on a card: a pause does nothing, an entry without its file leads to the choice of a new
// one, anything else ends the run and opens the file in the player.
void ZeitplanerScreen::karteAntippen(const QString& entryId) {
    const TimelineEntry* e = entryById(entryId);
    if (!e || e->type == u"pause") return;
    // Before the run is stopped, so a click on a card with a missing file leaves a run going and
    // the current entry as it was.
    if (!_fileOk(*e)) return _relinkEntry(*e);
    const TimelineEntry kopie = *e;
    if (runActive_) _stopTimeline();
    // Set before the strip gets its data and before the player opens, so both already belong to
    // this entry.
    currentEntryId_ = kopie.id;
    streifenDaten();
    _initPlayer(kopie.filePath, kopie.type == u"audio");
}

namespace {

// What media were added: the last `n` entries, the last one opened, each measured,
// then the anchor question for each.
void hinzugefuegt(ZeitplanerScreen& s, const QList<TimelineEntry>& neu) {
    if (neu.isEmpty()) return;
    // Measuring works in the background with its own player, one entry after another, so it does
    // not hold up the opening below.
    for (const TimelineEntry& e : neu) s._detectDuration(e);
    s.karteAntippen(neu.last().id);
}

}  // namespace

void ZeitplanerScreen::_addMedia(const QString& kind) {
    QPointer<ZeitplanerScreen> selbst = this;
    const bool video = kind == u"video";
    const auto pfade = dateienZumOeffnenWaehlen(
        this, video ? w(QStringLiteral("Video hinzufügen"), QStringLiteral("Add video"))
                    : w(QStringLiteral("Audio hinzufügen"), QStringLiteral("Add audio")),
        video ? probenVideoEndungen() : probenAudioEndungen());
    // The dialog ran its own loop: the screen or the production may have changed.
    if (!selbst || !pfade || pfade->isEmpty()) return;
    if (!state_.currentProduction()) return;
    for (const QString& pfad : *pfade) AppStateMediaListOps::addTimelineEntry(state_, neuerEintrag(kind, pfad));
    // Read back from the production, as the last entries of the list: with 4 entries before and 2
    // files chosen, mid(4) gives the two new ones. This relies on each call above having put its
    // entry at the end.
    const QList<TimelineEntry> neu = entries().mid(entries().size() - pfade->size());
    hinzugefuegt(*this, neu);
    // The question comes after the player has been started, and only if the screen still exists.
    if (selbst) _promptAnchorForAll(neu);
}

void ZeitplanerScreen::_addDroppedFiles(const QStringList& pfade) {
    if (!state_.currentProduction()) return;
    QList<TimelineEntry> neu;
    for (const QString& pfad : pfade) {
        const qsizetype punkt = pfad.lastIndexOf(u'.');
        // A folder can have a dot in its name too, such as "takes.mp3", and would pass the test of
        // the ending alone. Names without a dot are skipped as well.
        if (punkt < 0 || QFileInfo(pfad).isDir()) continue;
        const QString endung = pfad.mid(punkt + 1).toLower();
        QString kind;
        // Audio is looked up first, so an ending found in both lists counts as audio. Other files
        // in a mixed drop are passed over silently; the message below appears only when none is
        // left.
        if (probenAudioEndungen().contains(endung)) kind = QStringLiteral("audio");
        else if (dropVideoEndungen().contains(endung)) kind = QStringLiteral("video");
        else continue;
        const TimelineEntry e = neuerEintrag(kind, pfad);
        AppStateMediaListOps::addTimelineEntry(state_, e);
        neu.append(e);
    }
    if (neu.isEmpty()) {
        meldung(w(QStringLiteral("Keine unterstützten Audio-/Video-Dateien im Drop"),
                  QStringLiteral("No supported audio/video files in the drop")),
                4000, kPauseOrange);
        return;
    }
    QPointer<ZeitplanerScreen> selbst = this;
    hinzugefuegt(*this, neu);
    if (selbst) _promptAnchorForAll(neu);
}

// Adds a pause of 5 seconds directly behind the current entry: if that has index 2, the pause goes
// to 3. Without a current entry, or if its id is no longer in the list, no place is given.
void ZeitplanerScreen::_addPause() {
    TimelineEntry e;
    e.type = QStringLiteral("pause");
    e.label = QStringLiteral("Fade/Pause");
    e.durationMs = 5000;
    std::optional<int> platz;
    if (currentEntryId_) {
        const QList<TimelineEntry>& liste = entries();
        for (int i = 0; i < liste.size(); ++i)
            if (liste[i].id == *currentEntryId_) platz = i + 1;
    }
    AppStateMediaListOps::addTimelineEntry(state_, e, platz);
}

namespace {

// A small dialog in the standard frame; `zeigen` opens it and returns at once.
AppDialog* rahmen(QWidget* kontext, const QString& titel, Icon icon, QColor akzent, QWidget* inhalt,
                  const QList<QWidget*>& knoepfe, int breite = AppDialog::kStandardBreite) {
    // The parent is the window of `kontext`, not `kontext` itself, so the dialog belongs to the
    // whole window.
    auto* d = new AppDialog(kontext->window(), titel, QString(), icon, akzent, inhalt, knoepfe, breite);
    // The dialog deletes itself after closing. Code that runs later must not use it, its content
    // or its buttons, which is why answers are kept outside.
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

}  // namespace

// The pause dialog's number: whole seconds from 0 to 2,147,483 (the largest count whose
// milliseconds a marker time can hold); a negative number counts as 0, anything that is
// not a whole number as 5.
int64_t pausenSekunden(const QString& text, const AppLocalizations& l) {
    const std::optional<qint64> n = ganzeZahlLesen(text, l);
    if (!n) return 5;
    // The upper end times 1000 is 2,147,483,000 and still fits below 2,147,483,647, the largest
    // 32-bit number; one second more would give 2,147,484,000. "-3" becomes 0.
    return std::clamp<qint64>(*n, 0, 2147483);
}

// Asks for the length of a pause in whole seconds. It returns as soon as the dialog is open; the
// new length is written by `uebernehmen`, on the button or on Enter.
void ZeitplanerScreen::_showPauseDurationDialog(const TimelineEntry& e) {
    auto* inhalt = new QWidget;
    auto* z = new QHBoxLayout(inhalt);
    auto* feld = new QLineEdit(inhalt);
    feld->setObjectName(QStringLiteral("pausenFeld"));
    feld->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    feld->setInputMethodHints(Qt::ImhDigitsOnly);
    // Rounded to the nearest second, halves upward: 5400 ms shows as 5 and 2500 ms as 3.
    // Confirming without typing stores that whole number of seconds.
    feld->setText(QString::number(std::llround(double(e.durationMs) / 1000.0)));
    feld->setPlaceholderText(w(QStringLiteral("z. B. 10"), QStringLiteral("e.g. 10")));
    z->addWidget(feld, 1);
    z->addWidget(new QLabel(QStringLiteral("Sek."), inhalt));
    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    auto* ok = dialogKnopf(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("pausenOk"));
    auto* d = rahmen(this, w(QStringLiteral("Pausendauer (Sekunden)"), QStringLiteral("Pause length (seconds)")),
                     ic::timer, kPauseOrange, inhalt, {abbrechen, ok});
    d->setObjectName(QStringLiteral("pausenDialog"));
    QPointer<ZeitplanerScreen> selbst = this;
    const QString id = e.id;
    // Holds the id and looks for nothing in the entry itself, which may have changed while the
    // dialog was open. The text is read before the dialog closes.
    auto uebernehmen = [selbst, d, feld, id] {
        const int64_t s = pausenSekunden(feld->text(), AppLocalizations::of(feld));
        d->close();
        if (selbst) AppStateMediaListOps::updateTimelineEntry(selbst->state_, id, {.durationMs = s * 1000});
    };
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    connect(ok, &QPushButton::clicked, d, uebernehmen);
    connect(feld, &QLineEdit::returnPressed, d, uebernehmen);
    d->open();
    feld->setFocus();
    feld->selectAll();
}

// Lets the user choose a file for an existing entry. Id, place and anchor are not part of the
// update; label and path are replaced, and the length is measured again.
void ZeitplanerScreen::_relinkEntry(const TimelineEntry& e) {
    QPointer<ZeitplanerScreen> selbst = this;
    const QString titel = w(QStringLiteral("Neue Datei für „%1“ wählen"), QStringLiteral("Choose a new file for “%1”")).arg(e.label);
    const auto pfad =
        dateiZumOeffnenWaehlen(this, titel, e.type == u"video" ? probenVideoEndungen() : probenAudioEndungen());
    if (!selbst || !pfad) return;
    // Both paths are forgotten, so the next _fileOk looks at the disk. Without this, a new path
    // once remembered as missing would keep the card red.
    fileCheck_.remove(e.filePath);
    fileCheck_.remove(*pfad);
    AppStateMediaListOps::updateTimelineEntry(state_, e.id, {.label = dateiName(*pfad), .filePath = *pfad});
    // Fetched afresh, so that the measurement gets the new path. `true` lets the new length
    // replace the old one; otherwise _detectOne would keep a length that is already known.
    if (const TimelineEntry* jetzt = entryById(e.id)) _detectDuration(*jetzt, true);
}

void ZeitplanerScreen::_confirmDeleteEntry(const TimelineEntry& e) {
    const QString art = e.type == u"video" ? QStringLiteral("Video") : e.type == u"audio" ? QStringLiteral("Audio")
                                                                                           : QStringLiteral("Fade/Pause");
    // What the question calls the entry: a pause by its length ("5.0s Pause" for 5000 ms), a file
    // by its label or, if that is empty, by its file name.
    const QString name = e.type == u"pause" ? QString::number(double(e.durationMs) / 1000.0, 'f', 1) + QStringLiteral("s Pause")
                         : e.label.isEmpty() ? dateiName(e.filePath)
                                             : e.label;
    const QString text = w(QStringLiteral("„%1“ wird aus der Timeline entfernt.\nZugehörige Marker bleiben erhalten."),
                           QStringLiteral("“%1” will be removed from the timeline.\nAssociated markers remain."))
                             .arg(name);
    QPointer<ZeitplanerScreen> selbst = this;
    const QString id = e.id;
    showConfirmDeleteDialog(
        this, ic::delete_outline, text,
        [selbst, id] {
            if (!selbst) return;
            // Only the removal of the current entry touches player and run; removing another card
            // leaves the playing file alone. The player is dealt with before the entry goes, while
            // the id still means something.
            if (selbst->currentEntryId_ && *selbst->currentEntryId_ == id) {
                // The player stays but lets go of the file; the run ends.
                if (selbst->player_) {
                    selbst->player_->pause();
                    selbst->player_->entladen();
                }
                selbst->currentEntryId_.reset();
                if (selbst->runActive_) {
                    selbst->runActive_ = false;
                    selbst->runIndex_ = -1;
                    selbst->runClock_ = 0;
                    selbst->runTimer_->stop();
                }
            }
            AppStateMediaListOps::removeTimelineEntry(selbst->state_, id);
        },
        w(art + QStringLiteral(" entfernen?"), QStringLiteral("Remove ") + art + u'?'),
        w(QStringLiteral("Entfernen"), QStringLiteral("Remove")));
}

void ZeitplanerScreen::_confirmClearTimeline(int count) {
    QPointer<ZeitplanerScreen> selbst = this;
    showConfirmDeleteDialog(
        this, ic::delete_sweep,
        AppLocalizations::of(this).anzahl(
            count,
            QStringLiteral("Der eine Eintrag (Video, Audio oder Pause) wird aus der Timeline entfernt.\nZeitmarker bleiben erhalten."),
            QStringLiteral("Alle %1 Einträge (Videos, Audios, Pausen) werden aus der Timeline entfernt.\nZeitmarker bleiben erhalten."),
            QStringLiteral("The one item (video, audio or pause) will be removed from the timeline.\nTime markers remain."),
            QStringLiteral("All %1 items (videos, audio, pauses) will be removed from the timeline.\nTime markers remain.")),
        [selbst] {
            if (!selbst) return;
            // Playback is wound down before the entries go: the notice from clearTimeline builds
            // the screen, which then finds no run, no player and no current entry pointing at
            // something removed.
            selbst->_stopTimeline();
            selbst->_disposePlayer();
            selbst->currentEntryId_.reset();
            selbst->playerBarShown_ = false;
            AppStateMediaListOps::clearTimeline(selbst->state_);
        },
        w(QStringLiteral("Alle Medien entfernen?"), QStringLiteral("Remove all media?")),
        w(QStringLiteral("Alle entfernen"), QStringLiteral("Remove all")));
}

// ---- the length queue -------------------------------------------------------------------

void ZeitplanerScreen::_detectDuration(const TimelineEntry& e, bool neueDatei) {
    // A path that leads to no regular file is not measured; the entry keeps the length it has.
    if (!fuehrtZuRegulaererDatei(e.filePath)) return;
    for (Wartend& w : lengthQueue_)
        if (w.entry.id == e.id) {
            // Relinked while it waited: the new file is measured, its length counts.
            if (neueDatei) {
                w.entry = e;
                w.neueDatei = true;
            }
            return;
        }
    lengthQueue_.append({e, neueDatei});
    _processDurationQueue();
}

// Takes entries from the front until one can be measured, starts that one and returns. Its
// completion clears the flag and calls this method again, so one measurement follows another
// without a blocking loop.
void ZeitplanerScreen::_processDurationQueue() {
    // The flag stays set from the start of a measurement to its end. Calls in between, from newly
    // added entries, return here and their entries simply wait.
    if (queueBusy_) return;
    queueBusy_ = true;
    while (!lengthQueue_.isEmpty()) {
        // The performance tab shown: the queue waits with its entries.
        if (state_.currentTab == tabs::vorstellung) break;
        const Wartend naechstes = lengthQueue_.takeFirst();
        // Checked again: the file may have gone between queuing and now. Such an entry drops out
        // and the loop goes on with the next.
        if (!fuehrtZuRegulaererDatei(naechstes.entry.filePath)) continue;
        QPointer<ZeitplanerScreen> selbst = this;
        _detectOne(naechstes.entry, naechstes.neueDatei, [selbst] {
            if (!selbst) return;
            selbst->queueBusy_ = false;
            selbst->_processDurationQueue();
        });
        return;
    }
    // Reached when the list is empty or the performance tab is shown. Clearing the flag lets a
    // later call continue with what is left.
    queueBusy_ = false;
}

namespace {

// One measurement: a hidden player opens the file paused and waits for its length.
struct Messung {
    MediaPlayerPtr player;
    PlayerAbo abo;
    // Set from the start until the open has reported back, with or without an error. While it is
    // set the player must not be disposed of.
    bool opening = true;
    // The result is settled: length known, open failed or time over. Later length events are
    // ignored from then on.
    bool finished = false;
    bool cleanedUp = false;
    // The end has been reported to the queue. Kept apart from cleanedUp, because after the time
    // limit the queue goes on while the player may still wait for its open.
    bool done = false;
    std::function<void()> fertig;

    // Reports the end once, whichever of the length event, the open and the time limit comes
    // first. The callback is moved out before it runs, since it starts the next measurement and
    // need not be held any longer.
    void fertigMelden() {
        if (done) return;
        done = true;
        if (auto f = std::exchange(fertig, nullptr)) f();
    }
    // The hidden player goes once, and never while its open is in flight.
    void entsorgen() {
        // Both conditions are needed, and they can come in either order. If the length arrives
        // during the open, this returns and the completion of the open cleans up; if the open
        // comes first, the length event does.
        if (cleanedUp || opening || !finished) return;
        cleanedUp = true;
        // Cancelling releases the callback that keeps this object alive, so callers hold their own
        // pointer while they run.
        abo.kuendigen();
        raeumePlayerAb(std::exchange(player, nullptr), nullptr);
    }
    // Reports only after the player has gone. The time limit is the exception and reports by
    // itself beforehand.
    void abraeumen() {
        entsorgen();
        if (cleanedUp) fertigMelden();
    }
};

}  // namespace

// Measures one file. Three things can end it: a length, a failed open or the time limit; together
// they call `fertig` once, and without that call the queue would stand still.
void ZeitplanerScreen::_detectOne(const TimelineEntry& e, bool neueDatei, std::function<void()> fertig) {
    auto m = std::make_shared<Messung>();
    ++messungen_;
    QPointer<ZeitplanerScreen> selbst = this;
    m->fertig = [selbst, fertig = std::move(fertig)] {
        // The counter belongs to the screen and is skipped if that is gone; `fertig` runs in both
        // cases and checks the screen itself.
        if (selbst) --selbst->messungen_;
        fertig();
    };
    m->player = erzeugePlayer(false, PlayerZweck::messen);
    // The timer below holds this weak pointer, so a measurement done after half a second is not
    // kept in memory until the limit.
    std::weak_ptr<Messung> schwach = m;
    const QString id = e.id;
    // The subscription holds the measurement until its clean-up cancels it.
    m->abo = m->player->aufDauer([m, selbst, id, neueDatei](int64_t ms) {
        // A length below 1 ms is no result yet, so waiting goes on. After the first real length,
        // or after giving up, further events change nothing.
        if (ms < 1 || m->finished) return;
        m->finished = true;
        // The player is done with once its length is known: its shutdown starts before
        // the screen takes the length, so libmpv winds down on the pool while the card
        // and the strip repaint. (A subscriber may cancel itself and dispose of the
        // player from inside the event.)
        m->entsorgen();
        // A relinked entry's length is the new file's; any other keeps a known length.
        if (selbst)
            if (const TimelineEntry* jetzt = selbst->entryById(id); jetzt && (jetzt->durationMs == 0 || neueDatei))
                AppStateMediaListOps::updateTimelineEntry(selbst->state_, id, {.durationMs = ms});
        // Still opening: the open's completion reports the measurement done.
        if (m->cleanedUp) m->fertigMelden();
    });
    // The limit counts from the start. An open that has not returned by then is given
    // up: the queue goes on, and its player goes once the open returns.
    QTimer::singleShot(kMessGrenzeMs, qApp, [schwach] {
        if (auto m = schwach.lock()) {
            m->finished = true;
            // Reported first, so the queue continues even if the open hangs. In that case
            // abraeumen does nothing yet; when the open returns, it disposes of the player and the
            // second report is ignored.
            m->fertigMelden();
            m->abraeumen();
        }
    });
    const QString pfad = e.filePath;
    // A successful open without a length leaves `finished` false, so abraeumen does nothing and
    // the measurement waits for the length event or the limit. After an error no length is coming,
    // so it is settled here and the entry's length stays as it was.
    m->player->oeffnen(pfad, false)->wennFertig([m, pfad](const std::optional<QString>& fehler) {
        if (fehler) {
            zeitplanerKonsole(QStringLiteral("Dauer-Erkennung fehlgeschlagen (") + pfad + QStringLiteral("): ") + *fehler);
            m->finished = true;
        }
        m->opening = false;
        m->abraeumen();
    });
}

// ---- anchors ----------------------------------------------------------------------------

void ZeitplanerScreen::_promptAnchorForAll(const QList<TimelineEntry>& neu) {
    // One question after another: the next only once the last and its picker closed.
    if (neu.isEmpty()) return;
    // With three new entries the calls get 3, 2, 1 and then 0 of them; the empty list ends the
    // chain.
    const QList<TimelineEntry> rest = neu.mid(1);
    QPointer<ZeitplanerScreen> selbst = this;
    _promptAnchorFor(neu.first(), [selbst, rest] {
        if (selbst) selbst->_promptAnchorForAll(rest);
    });
}

// Asks whether a new entry should hang on a cue and calls `fertig` once the answer has been dealt
// with. It returns at once; the work is done when the dialog reports that it has finished.
void ZeitplanerScreen::_promptAnchorFor(const TimelineEntry& e, std::function<void()> fertig) {
    const Production* p = state_.currentProduction();
    if (!p) return fertig();
    // The button for an existing cue is offered only if some scene has an audio or video cue;
    // otherwise the picker would have nothing to show.
    bool medienCues = false;
    for (const Scene& sz : p->scenes)
        for (const Cue& c : sz.cues) medienCues = medienCues || c.gewerk == u"audio" || c.gewerk == u"video";
    const QString medium = e.type == u"video" ? QStringLiteral("Video") : QStringLiteral("Audio");
    // The English sentence names the medium in its own words ("a video", "an audio").
    auto* text = new QLabel(w(QStringLiteral("„%1“ mit einem %2-Cue verankern? Dann hängt das Segment am Cue (Regiebuch, "
                                             "Vorstellung, GO).")
                                  .arg(e.label, medium),
                              (e.type == u"video" ? QStringLiteral("Anchor “%1” to a video cue? Then the segment hangs on the cue "
                                                                   "(prompt book, performance, GO).")
                                                  : QStringLiteral("Anchor “%1” to an audio cue? Then the segment hangs on the cue "
                                                                   "(prompt book, performance, GO)."))
                                  .arg(e.label)));
    text->setWordWrap(true);
    // `keine` is the state before a button was pressed and remains when the dialog is closed in
    // another way; it is then treated like `nicht`.
    enum class Antwort { keine, nicht, bestehend, neu };
    // Shared between the buttons and the handler of `finished`, as the dialog deletes itself and
    // cannot carry the answer.
    auto antwort = std::make_shared<Antwort>(Antwort::keine);
    auto* nicht = dialogKnopf(w(QStringLiteral("Nicht verankern"), QStringLiteral("Do not anchor")));
    nicht->setObjectName(QStringLiteral("ankerNicht"));
    QList<QWidget*> knoepfe{nicht};
    QPushButton* bestehend = nullptr;
    if (medienCues) {
        bestehend = dialogKnopf(w(QStringLiteral("Bestehenden wählen"), QStringLiteral("Choose existing")));
        bestehend->setObjectName(QStringLiteral("ankerBestehend"));
        knoepfe.append(bestehend);
    }
    // Made with an empty action, because its real one needs the dialog, and the dialog needs its
    // buttons first. setTap supplies it below.
    auto* neu = new AppDialogPrimaryButton(w(QStringLiteral("Neuen Cue anlegen"), QStringLiteral("Create new cue")), ic::add,
                                           [] {});
    neu->setObjectName(QStringLiteral("ankerNeu"));
    knoepfe.append(neu);
    AppDialog* d = rahmen(this, w(QStringLiteral("An einen Cue verankern?"), QStringLiteral("Anchor to a cue?")), ic::anchor, kAnkerBlau,
               text, knoepfe);
    d->setObjectName(QStringLiteral("ankerFrage"));
    AppDialog* dialog = d;
    // Makes the action for a button: note the answer, then close. The order matters, since closing
    // sets off `finished`, where the answer is read.
    const auto waehlen = [dialog, antwort](Antwort a) {
        return [dialog, antwort, a] {
            *antwort = a;
            dialog->close();
        };
    };
    connect(nicht, &QPushButton::clicked, dialog, waehlen(Antwort::nicht));
    if (bestehend) connect(bestehend, &QPushButton::clicked, dialog, waehlen(Antwort::bestehend));
    neu->setTap(waehlen(Antwort::neu));
    QPointer<ZeitplanerScreen> selbst = this;
    const TimelineEntry kopie = e;
    // Runs for each way of closing the dialog, so the questions for further entries go on even
    // after a dismissal. It works with a copy of the entry, as this method returned long ago.
    connect(dialog, &QDialog::finished, this, [selbst, antwort, kopie, fertig] {
        if (!selbst) return;
        switch (*antwort) {
        case Antwort::neu:
            selbst->_createCueAndAnchor(kopie);
            return fertig();
        case Antwort::bestehend:
            // Here `fertig` is passed on instead of called, so the next question waits until the
            // picker has closed too.
            return selbst->_anchorEntryToCue(kopie, fertig);
        default:
            return fertig();
        }
    });
    dialog->open();
}

// Lets the user pick a cue for the entry from the audio and video cues of every scene. `fertig`
// may be empty, as it is when the card's button calls; if given, it is called on each path, even
// when there is nothing to pick.
void ZeitplanerScreen::_anchorEntryToCue(const TimelineEntry& e, std::function<void()> fertig) {
    QList<LinkTarget> ziele;
    if (const Production* p = state_.currentProduction())
        for (const Scene& sz : p->scenes)
            for (const Cue& c : sz.cues)
                if (c.gewerk == u"audio" || c.gewerk == u"video") ziele.append(LinkTarget::fromCue(c, sz.title));
    if (ziele.isEmpty()) {
        meldung(w(QStringLiteral("Keine Audio-/Video-Cues vorhanden."), QStringLiteral("No audio/video cues available.")));
        if (fertig) fertig();
        return;
    }
    const QString name = e.type == u"pause" ? QStringLiteral("Fade/Pause") : e.label.isEmpty() ? e.type : e.label;
    QPointer<ZeitplanerScreen> selbst = this;
    const TimelineEntry kopie = e;
    auto* picker = LinkPickerDialog::zeigen(
        this, w(QStringLiteral("„%1“ an Cue verankern …"), QStringLiteral("Anchor “%1” to a cue …")).arg(name), ziele,
        [selbst, kopie](const QString& cueId) {
            if (selbst) selbst->_ankerSetzen(kopie, cueId);
        });
    // The picker is deleted once closed, after a pick has been handled.
    if (fertig) connect(picker, &QObject::destroyed, this, [fertig] { fertig(); });
}

// Anchors the entry to the cue, at once if the cue is free. If another entry already holds the
// cue, it asks first, and cancelling changes nothing.
void ZeitplanerScreen::_ankerSetzen(const TimelineEntry& e, const QString& cueId) {
    const auto ort = state_.findCue(cueId);
    const QString cueLabel = ort ? ort->cue->displayNum() : QStringLiteral("Cue");
    // The scene follows from the cue, so that both ids on the entry belong together.
    const std::optional<QString> szene = ort ? std::optional<QString>(ort->scene->id) : std::nullopt;
    const TimelineEntry* anderes = nullptr;
    // The entry itself is left out of the search: picking the cue it already hangs on is no
    // conflict and brings up no question.
    for (const TimelineEntry& x : entries())
        if (x.id != e.id && x.cueId && *x.cueId == cueId) {
            anderes = &x;
            break;
        }
    QPointer<ZeitplanerScreen> selbst = this;
    const QString id = e.id;
    const bool verschoben = anderes != nullptr;
    // Holds its own copies, since it may run only after the question was answered. `anderes`
    // points into the production's list and is used just for the text, before the dialog opens; of
    // it, `verschoben` is all that remains.
    auto setzen = [selbst, id, cueId, szene, cueLabel, verschoben] {
        if (!selbst) return;
        AppStateMediaListOps::updateTimelineEntry(selbst->state_, id, {.sceneId = szene, .cueId = cueId});
        selbst->meldung(verschoben ? selbst->w(QStringLiteral("Anker von %1 verschoben"), QStringLiteral("Anchor of %1 moved")).arg(cueLabel)
                                   : selbst->w(QStringLiteral("Segment an %1 verankert"), QStringLiteral("Segment anchored to %1")).arg(cueLabel),
                        2000);
    };
    if (!anderes) return setzen();
    const QString andererName =
        anderes->type == u"pause" ? QStringLiteral("Fade/Pause") : anderes->label.isEmpty() ? anderes->type : anderes->label;
    auto* text = new QLabel(w(QStringLiteral("%1 hängt bereits an „%2“.\n\nEin Cue kann nur an einem Segment hängen. Der bisherige "
                                             "Anker wird gelöst. Das Segment selbst bleibt erhalten."),
                              QStringLiteral("%1 is already anchored to “%2”.\n\nA cue can only hang on one segment. The previous "
                                             "anchor is released. The segment itself stays."))
                                .arg(cueLabel, andererName));
    text->setWordWrap(true);
    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(QStringLiteral("ankerAbbrechen"));
    auto* verschieben = new AppDialogPrimaryButton(w(QStringLiteral("Verschieben"), QStringLiteral("Move")), ic::anchor, [] {});
    verschieben->setObjectName(QStringLiteral("ankerVerschieben"));
    AppDialog* d = rahmen(this, w(QStringLiteral("Anker verschieben?"), QStringLiteral("Move the anchor?")), ic::anchor, kAnkerBlau, text,
               {abbrechen, verschieben}, 420);
    d->setObjectName(QStringLiteral("ankerVerschiebenDialog"));
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    // The dialog closes first, so the message that follows is not shown behind it.
    verschieben->setTap([d, setzen] {
        d->close();
        setzen();
    });
    d->open();
}

void ZeitplanerScreen::_createCueAndAnchor(const TimelineEntry& e) {
    Production* p = state_.currentProduction();
    if (!p || p->scenes.isEmpty()) {
        meldung(w(QStringLiteral("Keine Szene vorhanden."), QStringLiteral("No scene available.")));
        return;
    }
    const Scene* szene = state_.currentScene();
    // Without a current scene the new cue goes into the first one; the check above made sure there
    // is one.
    if (!szene) szene = &p->scenes.first();
    // Copied before addCue: `szene` points into the production, which that call changes.
    const QString szeneId = szene->id;
    QString titel = e.label;
    // Takes off the last ending only: "act.1.mp3" becomes "act.1", and a label without a dot stays
    // as it is.
    titel.remove(QRegularExpression(QStringLiteral("\\.[^.]+$")));
    // A pause is no cue department, so its cue is made as an audio cue.
    const QString gewerk = e.type == u"pause" ? QStringLiteral("audio") : e.type;
    const QString cueId = state_.addCue(szeneId, gewerk, titel);
    // An empty id means that no cue was made; the entry then keeps the anchor it had.
    if (cueId.isEmpty()) return;
    AppStateMediaListOps::updateTimelineEntry(state_, e.id, {.sceneId = szeneId, .cueId = cueId});
    // Looked up after the cue was added, because its number is known only from the production.
    const auto ort = state_.findCue(cueId);
    meldung((ort ? ort->cue->displayNum() : QStringLiteral("Cue")) +
                w(QStringLiteral(" angelegt & verankert"), QStringLiteral(" added & anchored")),
            2000);
}

// ---- the marker area --------------------------------------------------------------------

ZeitplanerMarkerFlaeche::ZeitplanerMarkerFlaeche(ZeitplanerScreen& screen) : screen_(screen) {
    setObjectName(QStringLiteral("zeitplanerMarkerFlaeche"));
    setAcceptDrops(true);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    ablage_ = new QLabel(this);
    ablage_->setObjectName(QStringLiteral("zeitplanerAblageLabel"));
    ablage_->setAlignment(Qt::AlignCenter);
    ablage_->setStyleSheet(QStringLiteral("color: #2196F3; font-weight: bold; padding: 6px;"));
    ablage_->hide();
    spalte->addWidget(ablage_);
    inhalt_ = new QWidget(this);
    inhalt_->setObjectName(QStringLiteral("zeitplanerMarkerInhalt"));
    // The layout installs itself on the widget it is given, so no pointer is kept. It stays empty
    // here and is there for the marker list to go into.
    new QVBoxLayout(inhalt_);
    spalte->addWidget(inhalt_, 1);
}

// Switches tint and label together. The time in the label is worked out once, on entering;
// dropEvent reads the clock again, so during a run the marker gets the time of the drop and not
// the one shown.
void ZeitplanerMarkerFlaeche::toenen(bool an) {
    getoent_ = an;
    if (an) {
        const QString zeit = audioMarkUhr(screen_._currentGlobalMs(screen_.entries()));
        ablage_->setText(QStringLiteral("📌 ") + screen_.w(QStringLiteral("Marker bei %1 ablegen"), QStringLiteral("Place marker at %1")).arg(zeit));
    }
    ablage_->setVisible(an);
    update();
}

void ZeitplanerMarkerFlaeche::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (!getoent_) return;
    QPainter p(this);
    QColor grund = kDropBlau;
    grund.setAlphaF(0.1);
    p.fillRect(rect(), grund);
}

void ZeitplanerMarkerFlaeche::dragEnterEvent(QDragEnterEvent* e) {
    // Drags that are not a cue or scene with an id, such as files or chain cards, are refused
    // here, so no tint appears for them.
    if (!ziehDatenAnnehmbar(ziehDatenLesen(e->mimeData()))) return e->ignore();
    toenen(true);
    e->acceptProposedAction();
}

void ZeitplanerMarkerFlaeche::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

void ZeitplanerMarkerFlaeche::dragLeaveEvent(QDragLeaveEvent*) { toenen(false); }

void ZeitplanerMarkerFlaeche::dropEvent(QDropEvent* e) {
    // As in the chain, a drop is followed by no leave event, so the tint is taken back by hand
    // before anything else.
    toenen(false);
    const auto daten = ziehDatenLesen(e->mimeData());
    if (!ziehDatenAnnehmbar(daten)) return e->ignore();
    e->acceptProposedAction();
    // Places nothing itself: the data and the current time go out as the screen's signal, and the
    // marker list makes the marker from them.
    emit screen_.markerAbgelegt(daten, screen_._currentGlobalMs(screen_.entries()));
}

}  // namespace kulisso
