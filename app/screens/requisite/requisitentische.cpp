/*
 * Builds the page that shows props grouped into boxes by where they are set, with a running list
 * of the same props and a details panel for the chosen one. Each build reads the current
 * production and replaces the boxes, rows and panel, so the widgets work from copied ids and
 * texts. A tap on a tile or row goes through a queued call to the view, which toggles the chosen
 * id and builds again. A drop on a place box, the "+" menu and the panel fields write through
 * AppStateMediaListOps, and the view follows the state's changed signal. New props come from a
 * small dialog that adds one prop and closes.
 */
#include "screens/requisite/requisitentische.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/requisite/requisiten.h"
#include "screens/requisite/schnellumzuege.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/dialoge/app_dialog.h"
#include "views/anordnung/fliess_layout.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

// Width of a box, set as a fixed width. The title line is cut to this minus 90, so 190 px remain
// for it beside the icon, the count and the margins.
constexpr int kTischBreite = 280;
// Least width of the running list. In a narrower view the list keeps this width and its scroll
// area scrolls sideways instead of crushing the columns.
constexpr int kLaufMin = 760;
// Stands in for the scene index of props without a scene. It has to stay larger than any real
// index, because the boxes sort their groups by this number and the group without a scene belongs
// at the end.
constexpr int kOhneSzene = 1048576;

// These colours are functions because the theme can differ from call to call: painting asks for
// them anew, while a style sheet built from one keeps its colour until its widget is built again.
QColor tischAkzent() { return QColor::fromRgba(QRgb(gewerkFarbe(QStringLiteral("requisiten")))); }
QColor tischWarnung() { return AppTheme::dunkel ? QColor(0xBA, 0x75, 0x17) : QColor(0xEF, 0x6C, 0x00); }
QColor tischNeutral() { return AppTheme::dunkel ? QColor(0x3A, 0x3A, 0x38) : QColor(0xD8, 0xD5, 0xCF); }
QColor tischLeise() { return AppTheme::dunkel ? QColor(0x88, 0x87, 0x80) : QColor(0x5C, 0x5B, 0x56); }

// Position of a scene in the production, or -1 when no scene has the id. Callers must handle -1
// before using the result as an index; the boxes turn it into kOhneSzene.
int szenenIndex(const Production& p, const QString& id) {
    for (int i = 0; i < p.scenes.size(); ++i)
        if (p.scenes[i].id == id) return i;
    return -1;
}

}  // namespace

// ---- Outline -------------------------------------------------------------------------------

QList<std::pair<qreal, qreal>> _Umriss::striche(qreal laenge) {
    // Splits a length into dashes of 4.5 that start every 8, as pairs of start and end distance.
    // The last one is cut at the end: a length of 20 gives 0 to 4.5, 8 to 12.5 and 16 to 20. A
    // length of 0 gives no dashes.
    QList<std::pair<qreal, qreal>> s;
    for (qreal d = 0; d < laenge; d += 8) s.append({d, std::min(d + 4.5, laenge)});
    return s;
}

// Strokes the outline inside the given area. The rectangle is drawn in by half the pen width on
// each side, since a pen paints half its width to either side of its path and would otherwise
// reach over the edge.
void _Umriss::malen(QPainter& p, const QRectF& flaeche) const {
    const QRectF r = flaeche.adjusted(breite / 2, breite / 2, -breite / 2, -breite / 2);
    QPainterPath pfad;
    pfad.addRoundedRect(r, 6, 6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Flat caps keep a dash at its computed length. Square or round caps would add half the pen
    // width at both ends and eat into the 3.5 gap.
    p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::FlatCap));
    if (!gestrichelt) {
        p.drawPath(pfad);
        p.restore();
        return;
    }
    // Walked along the rounded outline itself, so the corners carry dashes as evenly as
    // the sides do.
    for (const QPolygonF& kontur : pfad.toSubpathPolygons()) {
        // Running distance along the outline: bis[i] is the way from the start to point i, so bis
        // has as many entries as the contour has points and its last entry is the full length.
        QList<qreal> bis{0};
        for (int i = 1; i < kontur.size(); ++i) bis << bis.last() + QLineF(kontur[i - 1], kontur[i]).length();
        const qreal laenge = bis.last();
        // Turns a distance into a point by finding the segment it falls in and interpolating. With
        // bis 0, 10, 30 and d = 15 the first larger entry is index 2, and t = 5 / 20 = 0.25 of the
        // way from point 1 to point 2. For d = 30 the search runs off the end, and the clamp
        // brings it back to the last segment.
        const auto punkt = [&](qreal d) {
            const auto it = std::upper_bound(bis.begin(), bis.end(), d);
            const int i = std::clamp(int(it - bis.begin()), 1, int(kontur.size()) - 1);
            const qreal seg = bis[i] - bis[i - 1];
            // Two equal neighbouring points give a segment of length 0; the check avoids dividing
            // by it.
            const qreal t = seg > 0 ? (d - bis[i - 1]) / seg : 0;
            return kontur[i - 1] + (kontur[i] - kontur[i - 1]) * t;
        };
        for (const auto& [von, nach] : striche(laenge)) {
            // A dash is a polyline: its start, the contour points strictly between its ends, then
            // its end. Without the points in between, a dash across a corner would cut straight
            // through the curve.
            QPolygonF strich{punkt(von)};
            for (int i = 1; i < kontur.size(); ++i)
                if (bis[i] > von && bis[i] < nach) strich << kontur[i];
            strich << punkt(nach);
            p.drawPolyline(strich);
        }
    }
    p.restore();
}

// ---- Tile ----------------------------------------------------------------------------------

_Platz::_Platz(AppState& state, const PropItem& prop, bool amDarsteller, bool gewaehlt, std::function<void(QString)> waehlen,
               QWidget* parent)
    : QWidget(parent), id_(prop.id), gewaehlt_(gewaehlt), waehlen_(std::move(waehlen)) {
    // Takes from the prop what the tile will draw, so painting does not go back to the production.
    // The tile is built once and replaced on the next build, not updated.
    setObjectName(QStringLiteral("req-teil-") + prop.id);
    setCursor(Qt::PointingHandCursor);
    // The cast gives both branches of the conditional one pointer type. Without a parent the
    // language is taken from the state.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : &state);
    const Production* p = state.currentProduction();
    name_ = prop.name.trimmed().isEmpty() ? l.waehle(QStringLiteral("Requisite"), QStringLiteral("Prop")) : prop.name.trimmed();
    fehlt_ = prop.status == u"fehlt";
    kaputt_ = prop.status == u"kaputt";
    // The status word stays empty for other states, and both the size and the painting use that
    // emptiness to leave the word out.
    if (fehlt_ || kaputt_) statusWort_ = prop.status;
    // Collects the parts of the small second text and joins the ones that are not blank. In the
    // performer box, place "Anna", responsible "Ben" and exit "Wing 2" end in "with Anna · Ben ·
    // then Wing 2". The place is named there only, as a place box already has it as its title.
    QStringList teile;
    if (p)
        if (const QString u = requisitUnterzeile(*p, prop); !u.isEmpty()) teile << u;
    if (amDarsteller && !prop.bereitstellung.trimmed().isEmpty())
        teile << l.waehle(QStringLiteral("bei "), QStringLiteral("with ")) + prop.bereitstellung.trimmed();
    if (!prop.verantwortlich.trimmed().isEmpty()) teile << prop.verantwortlich.trimmed();
    if (!prop.abgang.trimmed().isEmpty()) teile << l.waehle(QStringLiteral("danach "), QStringLiteral("then ")) + prop.abgang.trimmed();
    unter_ = teile.join(QStringLiteral(" · "));
    setToolTip(unter_);
}

// Picks the outline by rank: chosen first, then missing, then broken, then the quiet default.
// Chosen and broken tiles get a solid line, the others a dashed one, so a missing prop that is
// chosen shows the solid accent outline, not the warning one.
_Umriss _Platz::umriss() const {
    QColor farbe = gewaehlt_ ? tischAkzent()
                   : fehlt_  ? tischWarnung()
                   : kaputt_ ? requisitStatusFarbe(QStringLiteral("kaputt"))
                             : mitDeckkraft(tischLeise(), 0.75);
    return {farbe, !(gewaehlt_ || kaputt_), gewaehlt_ ? 1.8 : 1.5};
}

// Width follows the wider of the two texts plus 20, with the second text counted up to 240 and the
// whole capped at 260. A name of 100 and a second text of 400 give 240 + 20 = 260; 100 and 60 give
// 120. Any second text reserves height for two lines, even when it fills just one.
QSize _Platz::sizeHint() const {
    const QFontMetrics fm(font());
    const int w = std::min(260, std::max(fm.horizontalAdvance(name_ + QStringLiteral("  ") + statusWort_),
                                         std::min(240, fm.horizontalAdvance(unter_))) + 20);
    return {w, unter_.isEmpty() ? 30 : 30 + 2 * fm.lineSpacing()};
}

// Paints the tile into r, wherever r lies, so the widget and the drag picture share one drawing.
// It must not rely on the widget's own origin.
void _Platz::zeichnen(QPainter& p, const QRectF& r) const {
    const Theme& t = AppTheme::aktuell();
    p.setRenderHint(QPainter::Antialiasing);
    // A missing prop gets no fill, so the box shows through and just the dashed outline and the
    // text remain.
    if (!fehlt_) {
        p.setPen(Qt::NoPen);
        p.setBrush(gewaehlt_ ? mitDeckkraft(tischAkzent(), 0.12) : t.hintergrund);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    umriss().malen(p, r);
    QFont f = font();
    p.setFont(f);
    const QFontMetrics fm(f);
    const QRectF innen = r.adjusted(8, 6, -8, -6);
    // The name gives way to the status word, not the reverse. In a tile 260 wide the inner width
    // is 244; a status word 40 wide leaves 244 - 48 = 196 for the name before it is cut.
    QString erste = fm.elidedText(name_, Qt::ElideRight, int(innen.width()) - (statusWort_.isEmpty() ? 0 : fm.horizontalAdvance(statusWort_) + 8));
    p.setPen(fehlt_ ? tischWarnung() : t.text);
    p.drawText(QRectF(innen.left(), innen.top(), innen.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, erste);
    if (!statusWort_.isEmpty()) {
        QFont fb = f;
        fb.setBold(true);
        p.setFont(fb);
        p.setPen(fehlt_ ? tischWarnung() : requisitStatusFarbe(QStringLiteral("kaputt")));
        p.drawText(QRectF(innen.left() + fm.horizontalAdvance(erste) + 6, innen.top(), innen.width(), fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, statusWort_);
        p.setFont(f);
    }
    if (!unter_.isEmpty()) {
        QFont fk = f;
        fk = schriftMal(fk, 0.85);
        p.setFont(fk);
        p.setPen(tischLeise());
        const QFontMetrics fmk(fk);
        // At most two lines, the second cut with an ellipsis.
        QString rest = unter_;
        qreal y = innen.top() + fm.height() + 2;
        // Wraps by hand. If the text is too wide for the first line, it is shortened until it fits
        // and then taken back to its last space: when "Act 1 · wi" is what fits, the line becomes
        // "Act 1 ·" and "with Anna" moves down. A single long word without a space is cut in the
        // middle, and n stays at least 1, so something is taken off.
        for (int z = 0; z < 2 && !rest.isEmpty(); ++z) {
            QString zeile;
            if (z == 1 || fmk.horizontalAdvance(rest) <= innen.width()) {
                zeile = fmk.elidedText(rest, Qt::ElideRight, int(innen.width()));
                rest.clear();
            } else {
                int n = int(rest.size());
                while (n > 1 && fmk.horizontalAdvance(rest.left(n)) > innen.width()) --n;
                const int leer = int(rest.left(n).lastIndexOf(QLatin1Char(' ')));
                if (leer > 0) n = leer;
                zeile = rest.left(n);
                rest = rest.mid(n).trimmed();
            }
            p.drawText(QRectF(innen.left(), y, innen.width(), fmk.height()), Qt::AlignLeft | Qt::AlignVCenter, zeile);
            y += fmk.lineSpacing();
        }
    }
}

void _Platz::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scales around the middle of the tile by moving the centre to the origin, scaling and moving
    // back. Scaling alone would pull the tile toward its top left corner.
    if (const qreal k = skala(); k != 1.0) {
        const QPointF mitte = QRectF(rect()).center();
        p.translate(mitte);
        p.scale(k, k);
        p.translate(-mitte);
    }
    // While its drag runs, the tile stays in place as a faint ghost; this takes precedence over
    // the hover effect, which a chosen tile does not show.
    if (zieht_) p.setOpacity(0.35);
    else if (hover_ && !gewaehlt_) p.setOpacity(0.85);
    zeichnen(p, QRectF(rect()));
}

// Renders the tile into a picture, with a margin of 10 on each side for the shadow when it is
// meant for dragging. A tile of 260 × 60 at a pixel ratio of 2 becomes 560 × 160 pixels.
QPixmap _Platz::platz(bool gezogen) const {
    const int rand = gezogen ? 10 : 0;
    const qreal dpr = devicePixelRatioF();
    QPixmap bild((size() + QSize(2 * rand, 2 * rand)) * dpr);
    // Has to be set before the painter starts, so that drawing goes on in the same logical units
    // as on the widget.
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Four rectangles of alpha 16 lie on top of each other, reaching 4, 3, 2 and 1 beyond the
    // tile, so the shadow darkens toward it and comes to about 23 % where they all overlap. The
    // lowest edge is 3 + 4 = 7 below the tile, which fits the margin of 10.
    if (gezogen) {
        // The shadow: black at 25 %, 3 down, softened over 8.
        for (int i = 4; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 16));
            p.drawRoundedRect(QRectF(rand - i, rand + 3 - i, width() + 2 * i, height() + 2 * i), 6 + i, 6 + i);
        }
    }
    zeichnen(p, QRectF(rand, rand, width(), height()));
    return bild;
}

// Arms both gestures: a release on the tile becomes a tap, a long enough move becomes a drag. The
// press point is kept as the start of the drag distance and as the hot spot.
void _Platz::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    druck_ = e->position().toPoint();
    gedrueckt_ = true;
    update();
}

// Starts the drag once the pointer has gone the platform's drag distance from the press point.
// Shorter moves leave the press armed, so a slightly shaky tap still counts.
void _Platz::mouseMoveEvent(QMouseEvent* e) {
    if (!gedrueckt_ || (e->position().toPoint() - druck_).manhattanLength() < QApplication::startDragDistance()) return;
    // Disarmed before the drag starts, so that a release afterwards is not taken for a tap and no
    // second drag begins from the same press.
    gedrueckt_ = false;
    update();
    auto* daten = new QMimeData;
    daten->setData(QString::fromLatin1(kRequisitMime), id_.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(daten);
    drag->setPixmap(platz(true));
    // The 10 is the margin that platz(true) adds around the tile. With it the picture hangs under
    // the pointer at the very point that was pressed; both numbers have to change together.
    drag->setHotSpot(druck_ + QPoint(10, 10));
    zieht_ = true;
    update();
    // exec returns only after the drop, and the drop can change the production and lead to new
    // boxes, which destroys this tile. The guarded pointer tells whether there is still a tile to
    // reset.
    QPointer<_Platz> selbst(this);
    drag->exec(Qt::MoveAction);
    if (selbst) {
        selbst->zieht_ = false;
        selbst->update();
    }
}

// A tap needs a press armed on this tile, the left button and a release inside its bounds. Moving
// off the tile and letting go selects nothing, and the callback is run last, after the tile has
// settled its own state.
void _Platz::mouseReleaseEvent(QMouseEvent* e) {
    const bool tipp = gedrueckt_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    gedrueckt_ = false;
    update();
    if (tipp && waehlen_) waehlen_(id_);
}

void _Platz::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void _Platz::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

// ---- Box -----------------------------------------------------------------------------------

_TischKasten::_TischKasten(AppState& state, const RequisitenTisch& tisch, const QString& gewaehlt,
                           std::function<void(QString)> waehlen, QWidget* parent)
    : QWidget(parent), state_(state), art_(tisch.art), ort_(tisch.ort) {
    // Fills the box once from the given table. It needs a current production, which is
    // dereferenced right away; aufbauen creates boxes only when there is one.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : &state);
    const Production& p = *state.currentProduction();
    const QString key = art_ == TischArt::ort ? tischSchluessel(ort_) : art_ == TischArt::darsteller ? QStringLiteral("darsteller") : QStringLiteral("ohne");
    setObjectName(QStringLiteral("req-tisch-") + key);
    setFixedWidth(kTischBreite);
    // Only a box for a place takes drops. The other two kinds have no place name that a drop could
    // store.
    setAcceptDrops(art_ == TischArt::ort);
    // Keeps the ids instead of the prop pointers, which belong to the production and need not
    // outlast a change to it. nimmt uses them to refuse a prop that already lies here.
    for (const PropItem* r : tisch.requisiten) ids_ << r->id;

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 12);
    v->setSpacing(6);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel(iconText(art_ == TischArt::ort ? ic::chair : art_ == TischArt::darsteller ? ic::person : ic::help_outline));
    icon->setFont(iconSchrift(18));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg((art_ == TischArt::ohne ? tischWarnung() : tischAkzent()).name()));
    kopf->addWidget(icon);
    const QString titel = art_ == TischArt::ort        ? ort_
                          : art_ == TischArt::darsteller ? l.waehle(QStringLiteral("am Darsteller"), QStringLiteral("on the performer"))
                                                         : l.waehle(QStringLiteral("ohne Platz"), QStringLiteral("no place"));
    auto* t = new QLabel(this);
    t->setObjectName(QStringLiteral("req-tisch-titel"));
    QFont tf = t->font();
    tf.setBold(true);
    t->setFont(tf);
    t->setText(QFontMetrics(tf).elidedText(titel, Qt::ElideRight, kTischBreite - 90));
    t->setToolTip(titel);
    kopf->addWidget(t, 1);
    auto* zahl = new QLabel(QString::number(tisch.requisiten.size()));
    zahl->setStyleSheet(QStringLiteral("color: %1;").arg(tischLeise().name()));
    kopf->addWidget(zahl);
    v->addLayout(kopf);
    if (art_ == TischArt::ohne) {
        auto* hinweis = new QLabel(l.waehle(QStringLiteral("Noch ohne Ort. Zieh sie an einen Ort."),
                                            QStringLiteral("No place yet. Drag them to a place.")));
        hinweis->setWordWrap(true);
        hinweis->setStyleSheet(QStringLiteral("color: %1;").arg(tischWarnung().name()));
        v->addWidget(hinweis);
    }

    // Scene groups in scene order, the props of no scene last.
    QMap<int, QList<const PropItem*>> gruppen;
    for (const PropItem* r : tisch.requisiten) {
        const int i = szenenIndex(p, requisitSzene(p, *r));
        gruppen[i < 0 ? kOhneSzene : i].append(r);
    }
    for (auto it = gruppen.cbegin(); it != gruppen.cend(); ++it) {
        // The check for kOhneSzene has to come before the scene lookup, since that key is no valid
        // index into the scenes.
        auto* g = new QLabel(it.key() == kOhneSzene ? l.waehle(QStringLiteral("ohne Szene"), QStringLiteral("no scene"))
                                                     : requisitSzeneKurz(p, p.scenes[it.key()].id));
        QFont gf = g->font();
        gf = schriftMal(gf, 0.85);
        gf.setBold(true);
        g->setFont(gf);
        g->setStyleSheet(QStringLiteral("color: %1;").arg(tischLeise().name()));
        v->addWidget(g);
        auto* kacheln = new QWidget;
        auto* fl = new FliessLayout(kacheln, 6, 6);
        fl->setContentsMargins(0, 0, 0, 0);
        for (const PropItem* r : it.value())
            fl->addWidget(new _Platz(state, *r, art_ == TischArt::darsteller, r->id == gewaehlt, waehlen, kacheln));
        v->addWidget(kacheln);
    }

    // The performer box has no button: dazuWaehlen knows a place only for place boxes and would
    // store an empty one from there.
    if (art_ != TischArt::darsteller) {
        auto* dazu = new QToolButton(this);
        dazu->setObjectName(art_ == TischArt::ort ? QStringLiteral("req-dazu-") + key : QStringLiteral("req-dazu-ohne"));
        dazu->setText(QStringLiteral("+ ") + l.waehle(QStringLiteral("Requisit"), QStringLiteral("Prop")));
        dazu->setToolTip(l.waehle(QStringLiteral("Ein neues Requisit oder eines aus der Liste an diesen Ort"),
                                  QStringLiteral("A new prop or one from the list at this place")));
        dazu->setCursor(Qt::PointingHandCursor);
        dazu->setStyleSheet(QStringLiteral("QToolButton { border: 1.2px dashed %1; border-radius: 6px; padding: 4px 10px; color: %1; }"
                                           "QToolButton:hover { border-color: %2; color: %2; }")
                                .arg(tischLeise().name(), tischAkzent().name()));
        // The menu is made at the click and deletes itself on closing, so its entries reflect the
        // production at that moment and not at the time the box was built.
        connect(dazu, &QToolButton::clicked, this, [this, dazu] {
            auto* m = new QMenu(dazu);
            m->setObjectName(QStringLiteral("req-dazu-menue"));
            m->setAttribute(Qt::WA_DeleteOnClose);
            m->setMinimumWidth(220);
            m->setMaximumWidth(360);
            m->setMaximumHeight(460);
            for (const auto& [text, wert] : dazuEintraege()) {
                QAction* a = m->addAction(text);
                // An empty value marks the entry for a new prop; the other entries carry the id of
                // an existing prop. dazuWaehlen tells them apart in the same way.
                a->setObjectName(wert.isEmpty() ? QStringLiteral("req-dazu-neu") : QStringLiteral("req-dazu-aus-") + wert);
                if (wert.isEmpty()) a->setIcon(alsQIcon(ic::add, tischAkzent(), 16));
                QObject::connect(a, &QAction::triggered, this, [this, w = wert] { dazuWaehlen(w); });
            }
            m->popup(dazu->mapToGlobal(QPoint(0, dazu->height())));
        });
        v->addWidget(dazu, 0, Qt::AlignLeft);
    }
}

// Refusing a prop that is already in this box keeps a drop onto its own place from writing a
// change that changes nothing. Both the drag and the drop ask here.
bool _TischKasten::nimmt(const QString& propId) const { return art_ == TischArt::ort && !ids_.contains(propId); }

// Entries of the "+" menu as pairs of text and prop id. The first is the new prop with an empty
// id, and it is there even without a production. A prop follows if it has a name and lies
// elsewhere, with its present place behind the name, such as "Lantern  ·  Wing 2".
QList<std::pair<QString, QString>> _TischKasten::dazuEintraege() const {
    const AppLocalizations& l = AppLocalizations::of(this);
    QList<std::pair<QString, QString>> e{{l.waehle(QStringLiteral("Neues Requisit"), QStringLiteral("New prop")), QString()}};
    const Production* p = state_.currentProduction();
    if (!p) return e;
    // Places are compared by tischSchluessel, not by their raw text. The box without a place
    // compares with the key of the empty string, so props that have no place are left out there.
    const QString hier = tischSchluessel(art_ == TischArt::ort ? ort_ : QString());
    for (const PropItem& r : p->propPlan) {
        if (r.name.trimmed().isEmpty() || tischSchluessel(r.bereitstellung) == hier) continue;
        const QString ort = r.bereitstellung.trimmed();
        e.append({ort.isEmpty() ? r.name : r.name + QStringLiteral("  ·  ") + ort, r.id});
    }
    return e;
}

// Either opens the window for a new prop with this place filled in, or moves an existing prop
// here. From the box without a place, moving means storing an empty place, which takes the prop
// off its old one.
void _TischKasten::dazuWaehlen(const QString& wert) {
    const QString ort = art_ == TischArt::ort ? ort_ : QString();
    if (wert.isEmpty()) _requisitOeffnen(this, state_, ort, false);
    else AppStateMediaListOps::updatePropItem(state_, wert, {.bereitstellung = ort});
}

void _TischKasten::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    // Drawn in by 0.75, half of the 1.5 highlight pen, so that the thicker outline also lies fully
    // within the widget.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (hervor_) {
        p.setBrush(mitDeckkraft(tischAkzent(), 0.14));
        p.setPen(QPen(tischAkzent(), 1.5));
    } else {
        p.setBrush(zwischen(t.hintergrund, tischAkzent(), 0.05));
        p.setPen(QPen(art_ == TischArt::ohne ? mitDeckkraft(tischWarnung(), 0.6) : tischNeutral(), 1));
    }
    p.drawRoundedRect(r, 10, 10);
}

// Decides once for the whole visit of the drag. The data must have the prop format, which keeps
// out other drags such as text or files, and the prop must not lie here yet.
void _TischKasten::dragEnterEvent(QDragEnterEvent* e) {
    const QString id = QString::fromUtf8(e->mimeData()->data(QString::fromLatin1(kRequisitMime)));
    if (!e->mimeData()->hasFormat(QString::fromLatin1(kRequisitMime)) || !nimmt(id)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    hervor_ = true;
    update();
}

// The highlight flag doubles as the answer from dragEnterEvent, so the data need not be read again
// for each move.
void _TischKasten::dragMoveEvent(QDragMoveEvent* e) {
    if (hervor_) e->acceptProposedAction();
    else e->ignore();
}

void _TischKasten::dragLeaveEvent(QDragLeaveEvent*) {
    hervor_ = false;
    update();
}

// Clears the highlight first, because a drop is not followed by a leave event. The prop is checked
// again, and the state is written last: the change can lead to new boxes, so nothing here should
// touch this box after it.
void _TischKasten::dropEvent(QDropEvent* e) {
    hervor_ = false;
    update();
    const QString id = QString::fromUtf8(e->mimeData()->data(QString::fromLatin1(kRequisitMime)));
    if (!nimmt(id)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // Stores the place as this box spells it, so the dropped prop ends up with the same text as
    // the box title.
    AppStateMediaListOps::updatePropItem(state_, id, {.bereitstellung = ort_});
}

// ---- Running list --------------------------------------------------------------------------

namespace {

// The fixed columns take 294 in total. At the least list width of 760, with margins of 16 and five
// gaps of 8, 410 remain, so the three flexible columns get about 136 each.
constexpr int kLaufSzene = 120, kLaufWer = 110, kLaufStatus = 64;

// The six columns of the running list; the prop, preset and exit columns share the rest.
void laufSpalten(QHBoxLayout* z, const QList<QWidget*>& zellen) {
    // A width of 0 marks a column that shares the remaining space. The entries match the order of
    // the cells, and there may be at most six cells. Header and rows both come through here, which
    // keeps their columns in line.
    const int breiten[] = {kLaufSzene, 0, 0, kLaufWer, 0, kLaufStatus};
    for (int i = 0; i < zellen.size(); ++i) {
        if (breiten[i] > 0) {
            zellen[i]->setFixedWidth(breiten[i]);
            z->addWidget(zellen[i]);
        } else {
            z->addWidget(zellen[i], 1);
        }
    }
}

// One line cut with an ellipsis at whatever width the column gets.
GekuerzterText* laufZelle(const QString& text, const QColor& farbe, bool fett) {
    // Starts from the application font, so header and row cells measure alike before they have a
    // parent. The tooltip holds the full text for when the cell is cut, and the small minimum
    // width lets a long text shrink with its column.
    QFont f = QApplication::font();
    f.setBold(fett);
    auto* l = new GekuerzterText(text, f, 1);
    l->setFarbe(farbe);
    l->setToolTip(text);
    l->setMinimumWidth(20);
    return l;
}

QWidget* laufKopf(const AppLocalizations& l) {
    auto* w = new QWidget;
    auto* z = new QHBoxLayout(w);
    // Side margins and spacing must equal those in _LaufZeile; otherwise the headings drift away
    // from their columns.
    z->setContentsMargins(8, 0, 8, 0);
    z->setSpacing(8);
    QList<QWidget*> zellen;
    for (const QString& t : {l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")), l.waehle(QStringLiteral("REQUISITE"), QStringLiteral("PROP")),
                             l.waehle(QStringLiteral("BEREIT"), QStringLiteral("PRESET")), l.waehle(QStringLiteral("VERANTW."), QStringLiteral("RESP.")),
                             l.waehle(QStringLiteral("ABGANG"), QStringLiteral("EXIT")), QStringLiteral("STATUS")}) {
        zellen << laufZelle(t, tischLeise(), true);
    }
    laufSpalten(z, zellen);
    // The fixed height counts in aufbauen, which adds up the heights of header and rows before the
    // layout has run.
    w->setFixedHeight(24);
    return w;
}

}  // namespace

_LaufZeile::_LaufZeile(const Production& p, const PropItem& r, bool gewaehlt, std::function<void(QString)> waehlen,
                       QWidget* parent)
    : _TippFlaeche([waehlen, id = r.id] { waehlen(id); }, parent), status_(r.status), gewaehlt_(gewaehlt) {
    // The row copies the status it needs for painting and hands its tap callback the id, so it
    // does not hold on to the prop. The texts go into the cells once; a change brings a new row.
    setObjectName(QStringLiteral("req-lauf-") + r.id);
    setFixedHeight(30);
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(8, 5, 8, 5);
    z->setSpacing(8);
    const Theme& t = AppTheme::aktuell();
    laufSpalten(z, {laufZelle(requisitSzeneKurz(p, requisitSzene(p, r)), tischLeise(), false), laufZelle(r.name, t.text, true),
                    laufZelle(r.bereitstellung.trimmed(), t.text, false), laufZelle(r.verantwortlich.trimmed(), t.text, false),
                    laufZelle(r.abgang.trimmed(), t.text, false), laufZelle(r.status, requisitStatusFarbe(r.status), true)});
}

// Takes a picture of the whole row and hides the cells, so that paintEvent can show the row shrunk
// as one piece, which a painter transform would not do to child widgets. The picture must be taken
// before hiding, and the null check keeps a second press from replacing it with one of the emptied
// row.
void _LaufZeile::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && druckBild_.isNull()) {
        druckBild_ = grab();
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->hide();
        update();
    }
    _TippFlaeche::mousePressEvent(e);
}

void _LaufZeile::mouseReleaseEvent(QMouseEvent* e) {
    // Whole again before the tap: selecting builds the list anew.
    druckEnde();
    _TippFlaeche::mouseReleaseEvent(e);
}

// Undoes the press: drops the picture and shows the cells again. The picture itself is the mark
// for a pressed row, so without a press the call does nothing.
void _LaufZeile::druckEnde() {
    if (druckBild_.isNull()) return;
    druckBild_ = {};
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    update();
}

void _LaufZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A pressed row is nothing but its shrunk picture. Background and separator are part of that
    // picture already, hence the early return.
    if (!druckBild_.isNull()) {
        const QPointF mitte = QRectF(rect()).center();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(mitte);
        p.scale(_Platz::kDruckSkala, _Platz::kDruckSkala);
        p.translate(-mitte);
        p.drawPixmap(rect(), druckBild_);
        return;
    }
    // An invalid colour means no fill. Chosen comes before missing or broken, and these come
    // before hover, so a row with a problem keeps its tint under the pointer.
    QColor grund;
    if (gewaehlt_) grund = mitDeckkraft(tischAkzent(), 0.12);
    else if (status_ == u"fehlt" || status_ == u"kaputt") grund = mitDeckkraft(requisitStatusFarbe(status_), 0.10);
    else if (hover()) grund = AppTheme::dunkel ? QColor(0x2C, 0x2C, 0x2A) : QColor(0xEF, 0xED, 0xE8);
    if (grund.isValid()) p.fillRect(rect(), grund);
    p.setPen(QPen(tischNeutral(), 1));
    p.drawLine(0, height() - 1, width(), height() - 1);
}


// ---- Details panel -------------------------------------------------------------------------

_RequisitAngaben::_RequisitAngaben(AppState& state, const PropItem& r, std::function<void()> schliessen, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("req-angaben-") + r.id);
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : &state);
    const Production& p = *state.currentProduction();
    AppState* s = &state;
    const QString id = r.id;
    // Each field writes through this helper. It holds the id and not the prop, because the
    // reference passed in belongs to the production and a change may invalidate it. A call names
    // just the fields it wants to change.
    const auto setzen = [s, id](AppStateMediaListOps::PropAenderung a) { AppStateMediaListOps::updatePropItem(*s, id, a); };
    const auto zelle = [](const QString& key, const QString& wert, const QString& hinweis, std::function<void(const QString&)> f) {
        auto* c = new _Cell(wert, std::move(f), {.platzhalter = hinweis});
        c->setObjectName(key);
        return c;
    };
    QList<QWidget*> inhalt;
    inhalt << beschriftet(l.waehle(QStringLiteral("Requisit"), QStringLiteral("Prop")),
                          zelle(QStringLiteral("req-angabe-name"), r.name, l.waehle(QStringLiteral("Requisit…"), QStringLiteral("Prop…")),
                                [setzen](const QString& t) { setzen({.name = t}); }));

    // Place: typed, or picked from the place tables as they spell it.
    auto* ortZeile = new QWidget;
    auto* oz = new QHBoxLayout(ortZeile);
    oz->setContentsMargins(0, 0, 0, 0);
    oz->addWidget(zelle(QStringLiteral("req-angabe-bereit"), r.bereitstellung,
                        l.waehle(QStringLiteral("etwa Requisitentisch links"), QStringLiteral("for example prop table left")),
                        [setzen](const QString& t) { setzen({.bereitstellung = t.trimmed()}); }),
                  1);
    auto* ortWahl = new QToolButton;
    ortWahl->setObjectName(QStringLiteral("req-angabe-ort-wahl"));
    ortWahl->setAutoRaise(true);
    ortWahl->setIcon(alsQIcon(ic::arrow_drop_down, tischLeise(), 20));
    ortWahl->setToolTip(l.waehle(QStringLiteral("Einen vorhandenen Ort wählen"), QStringLiteral("Choose an existing place")));
    ortWahl->setPopupMode(QToolButton::InstantPopup);
    auto* ortMenue = new QMenu(ortWahl);
    // Filled whenever it opens, so places that came up after the panel was built are offered too.
    // Picking one stores the place in the table's own spelling, which puts the prop on that table
    // and not on a near-duplicate.
    QObject::connect(ortMenue, &QMenu::aboutToShow, ortMenue, [ortMenue, s, setzen] {
        ortMenue->clear();
        const Production* pr = s->currentProduction();
        QStringList orte;
        if (pr)
            for (const RequisitenTisch& t : requisitenTische(*pr))
                if (t.art == TischArt::ort) orte << t.ort;
        // With no place to offer, a disabled entry explains why, instead of an empty menu that
        // would not show.
        if (orte.isEmpty()) ortMenue->addAction(AppLocalizations::of(ortMenue).waehle(QStringLiteral("Noch keine Orte."), QStringLiteral("No places yet.")))->setEnabled(false);
        for (const QString& o : orte) QObject::connect(ortMenue->addAction(o), &QAction::triggered, ortMenue, [setzen, o] { setzen({.bereitstellung = o}); });
    });
    ortWahl->setMenu(ortMenue);
    oz->addWidget(ortWahl);
    inhalt << beschriftet(l.waehle(QStringLiteral("Liegt bereit auf"), QStringLiteral("Preset on")), ortZeile);

    // Cue.
    const auto ort = requisitCue(p, r);
    auto* cue = new _UlWahl(
        QStringLiteral("req-angabe-cue"),
        ort ? ort->cue->displayNum() + QLatin1Char(' ') + ort->cue->title.trimmed() : l.waehle(QStringLiteral("kein Cue"), QStringLiteral("no cue")),
        !ort,
        [s]() {
            const AppLocalizations& sp = AppLocalizations::of(s);
            QList<_UlWahl::Eintrag> e{{sp.waehle(QStringLiteral("kein Cue"), QStringLiteral("no cue")), QString()}};
            const Production* pr = s->currentProduction();
            if (!pr) return e;
            // Goes through the cues of all scenes and keeps those of the props department. The
            // scene is added to the text so that cues with similar titles can be told apart.
            for (const Scene& sz : pr->scenes)
                for (const Cue& c : sz.cues)
                    if (c.gewerk == u"requisiten")
                        e.append({QStringLiteral("R") + c.num + QLatin1Char(' ') + c.title.trimmed() + QStringLiteral(" · ") + requisitSzeneKurz(*pr, sz.id), c.id});
            // A size of 1 means that just "no cue" was added. The hint then gets an invalid
            // QVariant as its value, which the setter below ignores.
            if (e.size() == 1)
                e.append({sp.waehle(QStringLiteral("Noch keine Requisiten-Cues im Cue Planer."), QStringLiteral("No props cues in the Cue Planner yet.")),
                          QVariant()});
            return e;
        },
        [setzen](const QVariant& v) {
            // "No cue" carries an empty string, which is a valid QVariant and clears the cue; the
            // hint's value is not valid and changes nothing.
            if (v.isValid()) setzen({.cueId = v.toString()});
        },
        l.waehle(QStringLiteral("Der Requisiten-Cue aus dem Cue Planer, er setzt die Szene"),
                 QStringLiteral("The props cue from the Cue Planner, it sets the scene")));
    inhalt << beschriftet(l.waehle(QStringLiteral("Gebraucht bei Cue"), QStringLiteral("Needed at cue")), cue);

    // Roles.
    auto* rollen = new QWidget;
    auto* rf = new FliessLayout(rollen, 6, 6);
    rf->setContentsMargins(0, 0, 0, 0);
    // One chip for each role id that the production still knows. Unknown ids get no chip but stay
    // in the stored list, since removing a chip filters just its own id.
    for (const QString& rid : r.rollen) {
        const Role* rolle = nullptr;
        for (const Role& x : p.roles)
            if (x.id == rid) {
                rolle = &x;
                break;
            }
        if (!rolle) continue;
        auto* chip = new QToolButton(rollen);
        chip->setObjectName(QStringLiteral("req-rolle-weg-") + rid);
        chip->setText(rolle->name + QStringLiteral("  ×"));
        chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; padding: 2px 8px; font-size: 12pt; }")
                                .arg(tischNeutral().name()));
        const QStringList liste = r.rollen;
        // Writes the whole list again without this role, starting from the copy made when the
        // panel was built: from a, b, c a click on b stores a, c.
        QObject::connect(chip, &QToolButton::clicked, chip, [setzen, liste, rid] {
            QStringList neu = liste;
            neu.removeAll(rid);
            setzen({.rollen = neu});
        });
        rf->addWidget(chip);
    }
    auto* rolleNeu = new QToolButton(rollen);
    rolleNeu->setObjectName(QStringLiteral("req-angabe-rolle-neu"));
    rolleNeu->setIcon(alsQIcon(ic::add, tischAkzent(), 18));
    rolleNeu->setToolTip(l.waehle(QStringLiteral("Eine Rolle dazu"), QStringLiteral("Add a role")));
    rolleNeu->setPopupMode(QToolButton::InstantPopup);
    auto* rollenMenue = new QMenu(rolleNeu);
    const QStringList liste = r.rollen;
    // Offers the roles that the prop does not have yet and appends the picked one to the end of
    // the list. The count stays 0 when they are all taken, or without a production, and then a
    // disabled entry says where roles are made.
    QObject::connect(rollenMenue, &QMenu::aboutToShow, rollenMenue, [rollenMenue, s, setzen, liste] {
        rollenMenue->clear();
        const Production* pr = s->currentProduction();
        int n = 0;
        if (pr)
            for (const Role& x : pr->roles) {
                if (liste.contains(x.id)) continue;
                ++n;
                QObject::connect(rollenMenue->addAction(x.name), &QAction::triggered, rollenMenue, [setzen, liste, id = x.id] { setzen({.rollen = liste + QStringList{id}}); });
            }
        if (n == 0)
            rollenMenue->addAction(AppLocalizations::of(rollenMenue).waehle(QStringLiteral("Keine weiteren Rollen. Leg sie unter Besetzung im Regiebuch an."),
                                                                             QStringLiteral("No more roles. Add them under Cast in the prompt book.")))
                ->setEnabled(false);
    });
    rolleNeu->setMenu(rollenMenue);
    rf->addWidget(rolleNeu);
    inhalt << beschriftet(l.waehle(QStringLiteral("Benutzt von"), QStringLiteral("Used by")), rollen);

    // Scene: set by the cue when it has one.
    if (ort) {
        // With a cue the scene is shown as plain text, because it follows from the cue and a
        // choice here would have no effect on it.
        auto* sz = new QLabel(requisitSzeneKurz(p, requisitSzene(p, r)));
        sz->setObjectName(QStringLiteral("req-angabe-szene"));
        sz->setStyleSheet(QStringLiteral("color: %1;").arg(tischLeise().name()));
        inhalt << beschriftet(l.waehle(QStringLiteral("Gebraucht in"), QStringLiteral("Needed in")), sz);
    } else {
        auto* sz = new QComboBox;
        sz->setObjectName(QStringLiteral("req-angabe-szene"));
        sz->addItem(l.waehle(QStringLiteral("keine"), QStringLiteral("none")), QString());
        for (const Scene& x : p.scenes) sz->addItem(requisitSzeneKurz(p, x.id), x.id);
        // findData gives -1 for a scene that no longer exists, and the chooser then shows "none".
        // The stored scene is left alone until the user picks something.
        sz->setCurrentIndex(std::max(0, sz->findData(r.szene)));
        // activated fires for a choice by the user and not for setCurrentIndex, so filling the
        // chooser does not write to the state.
        QObject::connect(sz, &QComboBox::activated, sz, [sz, setzen](int i) { setzen({.szene = sz->itemData(i).toString()}); });
        inhalt << beschriftet(l.waehle(QStringLiteral("Gebraucht in"), QStringLiteral("Needed in")), sz);
    }
    inhalt << beschriftet(l.waehle(QStringLiteral("Holt"), QStringLiteral("Picked up by")),
                          zelle(QStringLiteral("req-angabe-wer"), r.verantwortlich,
                                l.waehle(QStringLiteral("etwa Erste Dame"), QStringLiteral("for example First Lady")),
                                [setzen](const QString& t) { setzen({.verantwortlich = t.trimmed()}); }));
    inhalt << beschriftet(l.waehle(QStringLiteral("Danach an"), QStringLiteral("Then to")),
                          zelle(QStringLiteral("req-angabe-abgang"), r.abgang,
                                l.waehle(QStringLiteral("wer oder wohin danach"), QStringLiteral("who or where after")),
                                [setzen](const QString& t) { setzen({.abgang = t.trimmed()}); }));
    auto* status = new QComboBox;
    status->setObjectName(QStringLiteral("req-angabe-status"));
    requisitStatusFuellen(status);
    // Uses the position in requisitStatusKeys as the index in the chooser, so both must have the
    // same order. A status outside the list shows as the first one.
    status->setCurrentIndex(std::max(0, int(requisitStatusKeys().indexOf(r.status))));
    // Reads the colour from the current entry, so it has to come after the index is set.
    status->setStyleSheet(QStringLiteral("QComboBox { color: %1; font-weight: 700; }").arg(requisitStatusFarbe(status->currentData().toString()).name()));
    QObject::connect(status, &QComboBox::activated, status, [status, setzen](int i) { setzen({.status = status->itemData(i).toString()}); });
    inhalt << beschriftet(QStringLiteral("Status"), status);
    auto* foto = new _PropPhoto(state, r.id);
    inhalt << beschriftet(l.waehle(QStringLiteral("Foto"), QStringLiteral("Photo")), foto);
    // Works on copies of the state pointer, the id and the callback, because deleting the prop
    // notifies the view and this panel may be replaced. The deletion comes first; schliessen then
    // clears the choice.
    auto* weg = new DeleteButton([s, id, schliessen] {
        AppStateMediaListOps::deletePropItem(*s, id);
        if (schliessen) schliessen();
    }, l.waehle(QStringLiteral("Requisite löschen"), QStringLiteral("Delete prop")));
    weg->setObjectName(QStringLiteral("req-angabe-loeschen"));
    auto* wegHalter = new QWidget;
    auto* wh = new QHBoxLayout(wegHalter);
    wh->setContentsMargins(0, 10, 0, 0);
    wh->addWidget(weg);
    wh->addStretch(1);
    inhalt << wegHalter;

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    const QString titel = r.name.trimmed().isEmpty() ? l.waehle(QStringLiteral("Requisite"), QStringLiteral("Prop")) : r.name.trimmed();
    karte_ = new AngabenKarte(QStringLiteral("req-angaben"), titel, inhalt, tischAkzent(), schliessen, this);
    v->addWidget(karte_);
}

// ---- The screen ----------------------------------------------------------------------------

_RequisitenTischeView::_RequisitenTischeView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    // Sets up the fixed frame: an empty page and the view with its three pieces. Boxes, rows and
    // the details panel are left to aufbauen, which fills these containers on each build.
    setObjectName(QStringLiteral("requisitentische-ansicht"));
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    // Shown in place of the tables as long as the production has no props. Its button opens the
    // window in the form for a new place, since the first prop needs one.
    leer_ = new QWidget(this);
    auto* le = new QVBoxLayout(leer_);
    le->addWidget(_emptyState(ic::table_chart,
                              l.waehle(QStringLiteral("Noch keine Requisiten. Leg mit „Neuer Ort“ den ersten Ort samt Requisit an oder trag sie in der Requisitenliste ein."),
                                       QStringLiteral("No props yet. Add the first place with a prop via “New place” or enter them in the props list.")),
                              {}, leer_),
                  1);
    auto* erstes = _addButton(l.waehle(QStringLiteral("Neues Requisit"), QStringLiteral("New prop")),
                              [this] { _requisitOeffnen(this, state_, {}, true); });
    erstes->setObjectName(QStringLiteral("req-erstes"));
    le->addWidget(erstes, 0, Qt::AlignHCenter);
    haupt->addWidget(leer_, 1);

    // The main column's three pieces; their heights follow the width, since the hints
    // and the boxes wrap.
    auto* neuerOrt = new ErsterSchrittKnopf(QStringLiteral("req-tisch-neu"), l.waehle(QStringLiteral("Neuer Ort"), QStringLiteral("New place")),
                                            ic::add, tischAkzent(), [this] { _requisitOeffnen(this, state_, {}, true); });
    neuerOrt->setObjectName(QStringLiteral("req-tisch-neu"));
    kopf_ = new AnsichtKopf(
        l.waehle(QStringLiteral("Was an welchem Ort bereitliegt, Requisitentisch, Gasse oder Unterbühne, nach Szene geordnet wie auf dem Tischpapier."),
                 QStringLiteral("What is set at which place, prop table, wing or understage, ordered by scene like on the table paper.")),
        {l.waehle(QStringLiteral("„Neuer Ort“ legt einen Ort an, etwa „Requisitentisch links“ oder „Gasse 2“, mit dem ersten Requisit."),
                  QStringLiteral("“New place” adds a place, for example “Prop table left” or “Wing 2”, with its first prop.")),
         l.waehle(QStringLiteral("„+ Requisit“ an einem Ort legt ein neues an oder holt eines aus der Requisitenliste dorthin. Gib ihm die Szene, in der es gebraucht wird."),
                  QStringLiteral("“+ Prop” at a place adds a new one or brings one from the props list there. Give it the scene it is needed in.")),
         l.waehle(QStringLiteral("Ziehen legt ein Requisit an einen anderen Ort, Antippen zeigt rechts seine Angaben. Ein gelber Umriss heißt: fehlt."),
                  QStringLiteral("Dragging moves a prop to another place, tapping shows its details on the right. A yellow outline means missing."))},
        tischAkzent(), {neuerOrt}, this);
    kopf_->setContentsMargins(0, 0, 0, 10);
    kaesten_ = new QWidget(this);
    kaesten_->setObjectName(QStringLiteral("req-kaesten"));
    kaesten_->setContentsMargins(0, 0, 0, 10);
    // aufbauen fetches this layout back with a static cast, so the kind of layout set here must
    // match the cast there; the same goes for the layout of lauf_.
    new FliessLayout(kaesten_, 12, 12);
    laufStueck_ = new QWidget(this);
    auto* v = new QVBoxLayout(laufStueck_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    auto* laufTitel = new QLabel(l.waehle(QStringLiteral("LAUFLISTE"), QStringLiteral("RUNNING LIST")), laufStueck_);
    QFont lf = laufTitel->font();
    lf.setBold(true);
    lf = schriftMal(lf, 0.85);
    laufTitel->setFont(lf);
    laufTitel->setStyleSheet(QStringLiteral("color: %1;").arg(tischLeise().name()));
    v->addWidget(laufTitel);
    auto* laufText = new QLabel(l.waehle(QStringLiteral("In der Reihenfolge der Vorstellung, nach der Szene jedes Requisits."),
                                         QStringLiteral("In show order, by the scene of each prop.")),
                                laufStueck_);
    laufText->setWordWrap(true);
    laufText->setStyleSheet(QStringLiteral("color: %1;").arg(tischLeise().name()));
    v->addWidget(laufText);
    // Scrolls sideways only. With the vertical bar off, rows beyond its height could not be
    // reached, so aufbauen sets the height to fit the rows.
    auto* laufQuer = new QScrollArea(laufStueck_);
    laufQuer->setFrameShape(QFrame::NoFrame);
    laufQuer->setWidgetResizable(true);
    laufQuer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lauf_ = new QWidget;
    lauf_->setObjectName(QStringLiteral("req-laufliste"));
    lauf_->setMinimumWidth(kLaufMin);
    new QVBoxLayout(lauf_);
    lauf_->layout()->setContentsMargins(0, 0, 0, 0);
    lauf_->layout()->setSpacing(0);
    // Makes lauf_ a child of the area's viewport. aufbauen relies on this when it reaches the
    // scroll area as the parent of the parent.
    laufQuer->setWidget(lauf_);
    v->addWidget(laufQuer);

    // The pieces are children of this view but not in a layout yet, and would lie on top of each
    // other in its corner. They stay hidden until aufbauen hands them to ansicht_.
    for (QWidget* w : {kopf_, kaesten_, laufStueck_}) w->hide();
    ansicht_ = new AnsichtMitAngaben(QStringLiteral("requisitentische"), nullptr, nullptr, nullptr, 900, 290, this);
    haupt->addWidget(ansicht_, 1);

    // Scenes and cues are in the list as well as the production, because the order of groups and
    // rows depends on the scenes and a prop can get its scene from a cue.
    folgen(&state_, &AppState::changed,
           Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues | Aenderung::Titel);
}

QWidget* _RequisitenTischeView::angaben() const { return ansicht_->angaben(); }

// Tapping the chosen prop again clears the choice, tapping another one moves it. The build follows
// at once, as a choice is not part of the state and so sends no change.
void _RequisitenTischeView::_waehle(const QString& id) {
    if (wahl_ == id) wahl_.reset();
    else wahl_ = id;
    sofortAufbauen();
}

// Builds the page anew from the production: first which page is visible, then the boxes, the
// running list and the details panel. The pointers into the production taken here are for this run
// only; what has to last is kept as an id.
void _RequisitenTischeView::aufbauen() {
    const Production* p = state_.currentProduction();
    const bool leer = !p || p->propPlan.isEmpty();
    // Without a production both the empty page and the tables are hidden; with one, exactly one of
    // them shows.
    leer_->setVisible(p && leer);
    ansicht_->setVisible(!leer);
    if (leer) return;
    const AppLocalizations& l = AppLocalizations::of(this);

    // Looks the chosen id up in the present props. If the prop is gone, nothing is marked and the
    // panel shows its hint, so a stale id in wahl_ does no harm.
    const PropItem* gewaehlt = nullptr;
    if (wahl_)
        for (const PropItem& r : p->propPlan)
            if (r.id == *wahl_) {
                gewaehlt = &r;
                break;
            }
    const QString gid = gewaehlt ? gewaehlt->id : QString();
    const auto waehlen = [this](QString id) {
        // A build from a tap: the tile goes once the tap is done.
        QMetaObject::invokeMethod(this, [this, id] { _waehle(id); }, Qt::QueuedConnection);
    };

    auto* fl = static_cast<FliessLayout*>(kaesten_->layout());
    // takeAt hands the layout item to the caller, so the item is deleted here, while its widget
    // goes to _wegraeumen. An empty layout returns null and ends the loop.
    while (QLayoutItem* it = fl->takeAt(0)) {
        _wegraeumen(it->widget());
        delete it;
    }
    for (const RequisitenTisch& t : requisitenTische(*p)) {
        auto* k = new _TischKasten(state_, t, gid, waehlen, kaesten_);
        fl->addWidget(k);
        // A child created under a parent that is already visible stays hidden until it is shown.
        k->show();
    }

    auto* lv = static_cast<QVBoxLayout*>(lauf_->layout());
    while (QLayoutItem* it = lv->takeAt(0)) {
        _wegraeumen(it->widget());
        delete it;
    }
    lv->addWidget(laufKopf(l));
    for (const PropItem* r : requisitenLaufliste(*p)) lv->addWidget(new _LaufZeile(*p, *r, r->id == gid, waehlen, lauf_));
    // The list scrolls sideways only; it is as high as its rows.
    int hoehe = 0;
    // Height of header and rows before any layout pass, which works because each of them has a
    // fixed height. Five props give 24 + 5 × 30 = 174.
    for (int i = 0; i < lv->count(); ++i) hoehe += lv->itemAt(i)->widget()->height();
    auto* quer = static_cast<QScrollArea*>(lauf_->parentWidget()->parentWidget());
    // Leaves room for the horizontal bar even when it is not needed, so the last row is not
    // covered once it appears.
    quer->setFixedHeight(hoehe + quer->horizontalScrollBar()->sizeHint().height() + 2);
    ansicht_->setStuecke({kopf_, kaesten_, laufStueck_});

    const QString schluessel = gewaehlt ? QStringLiteral("req-angaben-") + gid : QStringLiteral("req-angaben-leer");
    // Keeps the focus only when the panel for the same prop is built again, as after an edit in
    // one of its fields. It is read from the old panel, so this must come before setAngaben;
    // choosing another prop changes the key and starts without a focus.
    const _PanelFokus fokus = schluessel == angabenSchluessel_ ? _PanelFokus::von(ansicht_->angaben()) : _PanelFokus{};
    angabenSchluessel_ = schluessel;
    QWidget* neu;
    if (gewaehlt) {
        // Called from inside the panel, by its close or delete button, and the build replaces that
        // panel. Queuing it lets the button finish its click first.
        neu = new _RequisitAngaben(state_, *gewaehlt, [this] {
            wahl_.reset();
            QMetaObject::invokeMethod(this, [this] { neuAufbauen(); }, Qt::QueuedConnection);
        }, this);
    } else {
        auto* text = new QLabel(l.waehle(QStringLiteral("Ein gewähltes Requisit zeigt hier seine Angaben."),
                                         QStringLiteral("A selected prop shows its details here.")));
        text->setWordWrap(true);
        neu = new AngabenKarte(QStringLiteral("req-angaben-leer"), l.waehle(QStringLiteral("Requisitentische"), QStringLiteral("Prop tables")),
                               {text}, tischAkzent(), {}, this);
        neu->setObjectName(QStringLiteral("req-angaben-leer"));
    }
    ansicht_->setAngaben(neu);
    // Has to follow setAngaben, as a field can take the focus only once its panel is in place.
    fokus.auf(neu);
}

// ---- Prop window ---------------------------------------------------------------------------

_RequisitFenster::_RequisitFenster(QWidget* kontext, AppState& state, const QString& bereit, bool neuerTisch)
    : QObject(nullptr), state_(state) {
    // Builds the form and opens it right away. The object carries the form's logic and has no
    // parent until the dialog exists.
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const Production* p = state.currentProduction();
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    // Gives back both the input and its labelled wrapper: the input is kept for reading, the
    // wrapper goes into the layout.
    const auto feld = [&](const QString& key, const QString& label, const QString& hinweis, const QString& wert) {
        auto* e = new QLineEdit(wert);
        e->setObjectName(key);
        e->setPlaceholderText(hinweis);
        QFont f = e->font();
        f.setPointSizeF(13);
        e->setFont(f);
        return std::pair{e, beschriftet(label, e)};
    };
    auto [name, nameFeld] = feld(QStringLiteral("req-feld-name"), l.waehle(QStringLiteral("Requisit"), QStringLiteral("Prop")), {}, {});
    auto [ort, ortFeld] = feld(QStringLiteral("req-feld-bereit"),
                               l.waehle(QStringLiteral("Tisch oder Ort, wo es bereitliegt"), QStringLiteral("Table or place where it is preset")),
                               l.waehle(QStringLiteral("etwa Requisitentisch links"), QStringLiteral("for example prop table left")), bereit);
    name_ = name;
    bereit_ = ort;
    fehlt_ = new QLabel;
    fehlt_->setObjectName(QStringLiteral("req-feld-name-fehlt"));
    fehlt_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().gefahr.name()));
    fehlt_->hide();
    // For a new place the place comes first and also gets the focus; for a new prop it is the
    // name. The name is required in both cases.
    if (neuerTisch) {
        v->addWidget(ortFeld);
        v->addWidget(nameFeld);
    } else {
        v->addWidget(nameFeld);
        v->addWidget(ortFeld);
    }
    v->addWidget(fehlt_);
    szene_ = new QComboBox;
    szene_->setObjectName(QStringLiteral("req-feld-szene"));
    szene_->addItem(l.waehle(QStringLiteral("keine"), QStringLiteral("none")), QString());
    if (p)
        for (const Scene& s : p->scenes) szene_->addItem(requisitSzeneKurz(*p, s.id), s.id);
    v->addWidget(beschriftet(l.waehle(QStringLiteral("Gebraucht in Szene"), QStringLiteral("Needed in scene")), szene_));
    auto [wer, werFeld] = feld(QStringLiteral("req-feld-wer"), l.waehle(QStringLiteral("Verantwortlich"), QStringLiteral("Responsible")), {}, {});
    auto [abgang, abgangFeld] = feld(QStringLiteral("req-feld-abgang"),
                                     l.waehle(QStringLiteral("Abgang, wohin danach"), QStringLiteral("Exit, where it goes after")), {}, {});
    wer_ = wer;
    abgang_ = abgang;
    v->addWidget(werFeld);
    v->addWidget(abgangFeld);
    status_ = new QComboBox;
    status_->setObjectName(QStringLiteral("req-feld-status"));
    requisitStatusFuellen(status_);
    v->addWidget(beschriftet(QStringLiteral("Status"), status_));

    auto* fertig = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")), ic::check_circle, [this] { _fertig(); });
    fertig->setObjectName(QStringLiteral("req-feld-fertig"));
    dialog_ = new AppDialog(kontext->window(), neuerTisch ? l.waehle(QStringLiteral("Neuer Ort"), QStringLiteral("New place"))
                                                          : l.waehle(QStringLiteral("Neues Requisit"), QStringLiteral("New prop")),
                            {}, neuerTisch ? ic::chair : ic::inventory_2, tischAkzent(), inhalt, {fertig}, 420);
    dialog_->setObjectName(QStringLiteral("req-fenster"));
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    // Ties this object to the dialog, which deletes itself on closing, so no one else has to
    // delete it.
    setParent(dialog_);
    QObject::connect(name_, &QLineEdit::returnPressed, this, [this] { _fertig(); });
    (neuerTisch ? bereit_ : name_)->setFocus(Qt::OtherFocusReason);
    // Blocks just the window it was opened from. open() returns at once, so the caller goes on
    // while the form is still up, and the result arrives through _fertig.
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->open();
    (neuerTisch ? bereit_ : name_)->setFocus(Qt::OtherFocusReason);
}

// Checks the form, adds the prop and closes. A name of blanks alone counts as missing, since it is
// trimmed first.
void _RequisitFenster::_fertig() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        // Nothing typed is lost: the window stays and asks for the name.
        fehlt_->setText(AppLocalizations::of(dialog_).waehle(QStringLiteral("Name fehlt"), QStringLiteral("Name missing")));
        fehlt_->show();
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Fills what the form asks for. Cue, roles and photo keep their defaults and are added later
    // in the details panel.
    PropItem r;
    r.name = name;
    r.bereitstellung = bereit_->text().trimmed();
    r.verantwortlich = wer_->text().trimmed();
    r.abgang = abgang_->text().trimmed();
    r.szene = szene_->currentData().toString();
    // A chooser without a usable value falls back to "offen", so the prop does not get an empty
    // status.
    r.status = status_->currentData().toString().isEmpty() ? QStringLiteral("offen") : status_->currentData().toString();
    AppStateMediaListOps::addPropItem(state_, r);
    // Comes last, since closing the dialog also ends this object.
    dialog_->accept();
}

// Returns null without a widget to open over. Otherwise the result belongs to its dialog and may
// be used only while that is open.
_RequisitFenster* _requisitOeffnen(QWidget* kontext, AppState& state, const QString& bereit, bool neuerTisch) {
    if (!kontext) return nullptr;
    return new _RequisitFenster(kontext, state, bereit, neuerTisch);
}

}  // namespace kulisso
