/*
 * Shows a table of fly bars against stage cues and lets a click on a cell open a height dialog.
 * _ZugbuchView::aufbauen reads the current production and turns it into plain rows and columns for
 * ZugbuchGitter::setzen. The grid paints them, scrolls them and reports clicks as row and column
 * indexes. The view looks those indexes up in the grid's lists, asks for a height and writes the
 * answer through AppStateFixtureOps, while it follows AppState::changed to stay current. Rows and
 * columns must come from the same production state, because the grid reads a row's field by column
 * index without a check.
 */
#include "screens/technik/zugbuch_ansicht.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/technik/hoehe_fenster.h"
#include "screens/technik/technik_teile.h"
#include "screens/technik/umbau_neu.h"
#include "utils/licht/zugplan.h"
#include "utils/requisite/requisitentische.h"
#include "utils/technik/zugbuch.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Keys are "zugbuch-feld-<bar>-<cue>" for a cue cell and "zugbuch-einrichtung-<bar>" for a setup
// cell. schluesselBei builds them, zelleZeigen takes them apart and paintEvent compares them with
// the hovered key, so a change of shape has to reach all three.
const QString kFeld = QStringLiteral("zugbuch-feld-");
const QString kEinrichtung = QStringLiteral("zugbuch-einrichtung-");

QColor technikFarbe() { return gewerkQFarbe(QStringLiteral("technik")); }

// Two heights are the same to the user when they read the same in the dialog.
bool gleicheHoehe(std::optional<double> a, std::optional<double> b) {
    // A missing height equals only another missing one, so going from a height to none counts as a
    // change.
    if (!a || !b) return !a && !b;
    return zugplan::meterText(a) == zugplan::meterText(b);
}

// The grid keeps its own field type; turning it back lets feldText and paintEvent share _zbHoehe,
// so both give the same text for a cell.
ZugbuchFeld alsFeld(const ZugbuchGitter::Feld& f) {
    return ZugbuchFeld{.hoehe = f.hoehe, .gesetzt = f.gesetzt, .richtung = f.richtung, .tag = f.tag};
}

}  // namespace

// ---------------------------------------------------------------- ZugbuchGitter

ZugbuchGitter::ZugbuchGitter(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("zugbuch"));
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setObjectName(QStringLiteral("zugbuch-seitwaerts"));
    horizontalScrollBar()->setSingleStep(kSpaltenBreite / 4);
    verticalScrollBar()->setSingleStep(kZeilenHoehe / 2);
    // Without tracking, move events arrive only while a button is held, and the hover highlight
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

// Rows and columns are replaced together, since each row's fields are matched to the columns by
// index. The hovered key may stay, because it names ids and not positions.
void ZugbuchGitter::setzen(QList<Zeile> zeilen, QList<Spalte> spalten) {
    zeilen_ = std::move(zeilen);
    spalten_ = std::move(spalten);
    bereicheSetzen();
    viewport()->update();
}

// The header scrolls away with the rows, so it counts in the height; the fixed block on the left
// never scrolls sideways, so only the cue columns count in the width. Content 500 high in a
// viewport of 300 gives a range of 0 to 200, and content that fits gives 0. Shrinking the range
// also pulls a scroll value that is now too large back to the end.
void ZugbuchGitter::bereicheSetzen() {
    const QSize v = viewport()->size();
    const int hoehe = kKopfHoehe + int(zeilen_.size()) * kZeilenHoehe;
    verticalScrollBar()->setRange(0, std::max(0, hoehe - v.height()));
    verticalScrollBar()->setPageStep(v.height());
    const int breite = int(spalten_.size()) * kSpaltenBreite;
    const int sicht = std::max(0, v.width() - kLinks);
    horizontalScrollBar()->setRange(0, std::max(0, breite - sicht));
    horizontalScrollBar()->setPageStep(sicht);
}

void ZugbuchGitter::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    bereicheSetzen();
}

// Moving the old pixels would not do: on a sideways scroll the cue columns move while the fixed
// block stays, so the whole viewport is painted again.
void ZugbuchGitter::scrollContentsBy(int, int) { viewport()->update(); }

// Turns a viewport point into a cell. Nothing is returned left of or above the table or below the
// last row. A point on the header gives a hit without a row, and one right of the last column a
// hit without a column, so callers test zeile and spalte before using them as indexes.
std::optional<ZugbuchGitter::Treffer> ZugbuchGitter::trefferBei(const QPoint& punkt) const {
    const int y = punkt.y() + verticalScrollBar()->value();
    if (punkt.x() < 0 || y < 0) return std::nullopt;
    Treffer t;
    // The header has to be ruled out before dividing: integer division rounds towards zero, so a
    // point 5 pixels above the first row would otherwise count as row 0.
    if (y >= kKopfHoehe) {
        t.zeile = (y - kKopfHoehe) / kZeilenHoehe;
        if (t.zeile >= zeilen_.size()) return std::nullopt;
    }
    // The fixed block is tested on the bare x, before the sideways scroll is added, because it
    // stays in place while the columns move under it.
    if (punkt.x() < kZugBreite) return t;
    if (punkt.x() < kLinks) {
        t.einrichtung = true;
        return t;
    }
    // With the columns scrolled by one and a half widths, a point at the left edge of the cue area
    // lands in column 1.
    const int x = punkt.x() - kLinks + horizontalScrollBar()->value();
    const int spalte = x / kSpaltenBreite;
    if (spalte < spalten_.size()) t.spalte = spalte;
    return t;
}

// Empty on the header, on a bar's name and right of the last column; those places neither
// highlight nor change the cursor.
QString ZugbuchGitter::schluesselBei(const QPoint& punkt) const {
    const auto t = trefferBei(punkt);
    if (!t || t->zeile < 0) return {};
    const Zeile& z = zeilen_[t->zeile];
    if (t->einrichtung) return kEinrichtung + z.zugId;
    if (t->spalte >= 0) return kFeld + z.zugId + u'-' + spalten_[t->spalte].cueId;
    return {};
}

// Scrolls the cell of a key into view as little as needed and returns its rectangle in viewport
// coordinates, or a null rectangle when no row or column matches.
QRect ZugbuchGitter::zelleZeigen(const QString& schluessel) {
    for (int r = 0; r < zeilen_.size(); ++r) {
        const Zeile& z = zeilen_[r];
        int spalte = -1;
        if (schluessel == kEinrichtung + z.zugId) {
            spalte = -1;
        } else if (schluessel.startsWith(kFeld + z.zugId + u'-')) {
            // What follows the bar's id is taken as the cue id. With bars "a" and "a-b", the key
            // for bar "a-b" and cue "c" also begins like one of bar "a", leaving "b-c".
            const QString cue = schluessel.mid(kFeld.size() + z.zugId.size() + 1);
            for (int c = 0; c < spalten_.size() && spalte < 0; ++c)
                if (spalten_[c].cueId == cue) spalte = c;
            // No such cue in this row's reading of the key, so a later row may still be the right
            // one.
            if (spalte < 0) continue;
        } else {
            continue;
        }
        const int hoehe = viewport()->height();
        const int oben = kKopfHoehe + r * kZeilenHoehe;
        QScrollBar* v = verticalScrollBar();
        // A row too far up is brought down to leave a header's height above it; one too far down
        // is set flush with the lower edge. In a viewport of 300, a row 40 high starting at 400
        // needs a scroll value of 140.
        if (oben < v->value() + kKopfHoehe) v->setValue(oben - kKopfHoehe);
        else if (oben + kZeilenHoehe > v->value() + hoehe) v->setValue(oben + kZeilenHoehe - hoehe);
        // Read only now, as setValue may have moved the bar and keeps the value within its range.
        const int y = oben - v->value();
        // The setup column belongs to the fixed block, so no sideways scroll is needed.
        if (spalte < 0) return QRect(kZugBreite, y, kEinrichtungBreite, kZeilenHoehe);
        QScrollBar* h = horizontalScrollBar();
        const int links = spalte * kSpaltenBreite;
        const int sicht = viewport()->width() - kLinks;
        // A column partly behind the fixed block is set flush with the block; one cut off on the
        // right is set flush with the right edge.
        if (links < h->value()) h->setValue(links);
        else if (links + kSpaltenBreite > h->value() + sicht) h->setValue(links + kSpaltenBreite - sicht);
        return QRect(kLinks + links - h->value(), y, kSpaltenBreite, kZeilenHoehe);
    }
    return {};
}

// The indexes are not checked here, so the caller must pass a row and column that exist.
QString ZugbuchGitter::feldText(int zeile, int spalte) const {
    return _zbHoehe(AppLocalizations::of(this), alsFeld(zeilen_[zeile].felder[spalte]));
}

// Acts only when the key changes, so moving the mouse within one cell causes no repaint. An empty
// key means nothing is hovered.
void ZugbuchGitter::schweben(const QString& schluessel) {
    if (schluessel == schwebt_) return;
    schwebt_ = schluessel;
    viewport()->update();
    viewport()->setCursor(schluessel.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// Once the pointer has left the viewport no move event follows, so the last cell would stay
// highlighted without this.
bool ZugbuchGitter::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Leave) schweben({});
    return QAbstractScrollArea::viewportEvent(e);
}

void ZugbuchGitter::mouseMoveEvent(QMouseEvent* e) {
    schweben(schluesselBei(e->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(e);
}

// The cell under the release point counts, whatever the press had hit. The indexes sent refer to
// the lists given to setzen last.
void ZugbuchGitter::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const auto t = trefferBei(e->position().toPoint());
        if (t && t->zeile >= 0) {
            if (t->einrichtung) emit einrichtungGeklickt(t->zeile);
            else if (t->spalte >= 0) emit feldGeklickt(t->zeile, t->spalte);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(e);
}

// Theme colours and translated words are looked up while painting, so a repaint is enough for
// them.
void ZugbuchGitter::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::LanguageChange) viewport()->update();
}

// Paints only the rows and columns that the exposed rectangle touches: first the cue columns, then
// the fixed block. Each part is clipped to its own side, so a column scrolled halfway under the
// block cannot run into the bar names.
void ZugbuchGitter::paintEvent(QPaintEvent* e) {
    ++gemalt_;
    QPainter p(viewport());
    const Theme& t = AppTheme::aktuell();
    const QColor technik = technikFarbe();
    const QColor kopfGrund = gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A);
    const QColor fahrt = gewerkFarbe(0xFFEF6C00, 0xFFBA7517);
    const QRect r = e->rect();
    const int w = viewport()->width();
    const int vy = verticalScrollBar()->value();
    const int hx = horizontalScrollBar()->value();
    const int n = int(zeilen_.size());
    // Above the first row the difference is negative and ends up as row 0, which the clip then
    // drops if it isn't exposed. With no rows the last index is -1 and the row loops do nothing.
    const int r0 = std::max(0, (r.top() + vy - kKopfHoehe) / kZeilenHoehe);
    const int r1 = std::min(n - 1, (r.bottom() + vy - kKopfHoehe) / kZeilenHoehe);
    const bool kopfSichtbar = r.top() < kKopfHoehe - vy;

    const QFont normal = schrift(13);
    const QFont fett = schrift(13, QFont::DemiBold);
    const QFont kopfSchrift = schrift(11, QFont::DemiBold);
    const QFont klein = schrift(11);
    const QFontMetrics fmNormal(normal), fmFett(fett), fmKlein(klein);

    // Only the right and bottom edges are drawn, so neighbouring cells share one line. It lies
    // inside the cell and has to come after the fills, which would cover it.
    auto linien = [&](const QRect& z) {
        p.fillRect(QRect(z.right(), z.top(), 1, z.height()), t.linie);
        p.fillRect(QRect(z.left(), z.bottom(), z.width(), 1), t.linie);
    };
    auto zeilenY = [&](int zeile) { return kKopfHoehe + zeile * kZeilenHoehe - vy; };

    // The cue columns, clipped to the right of the fixed block.
    p.save();
    p.setClipRect(QRect(kLinks, 0, std::max(0, w - kLinks), viewport()->height()) & r);
    // Without cues the hint takes the place of the columns, while the bars and their setup heights
    // are still painted in the fixed block below.
    if (spalten_.isEmpty()) {
        const AppLocalizations& l = AppLocalizations::of(this);
        p.setFont(schrift(13));
        p.setPen(t.textLeise);
        p.drawText(QRect(kLinks + 16, 12 - vy, std::max(0, w - kLinks - 32), 200), Qt::TextWordWrap,
                   l.waehle(QStringLiteral("Noch keine Technik-Cues. Lege mit „Neuer Technik-Cue“ einen an, dann "
                                           "bekommt er hier eine Spalte."),
                            QStringLiteral("No stage cues yet. Add one with “New stage cue” and it gets a column here.")));
    } else {
        const int links = std::max(r.left(), kLinks);
        // Scrolled by one and a half widths, the first column is 1. It starts half a width left of
        // the cue area, and the clip cuts off that half.
        const int c0 = std::max(0, (links - kLinks + hx) / kSpaltenBreite);
        const int c1 = std::min(int(spalten_.size()) - 1, (r.right() - kLinks + hx) / kSpaltenBreite);
        for (int c = c0; c <= c1; ++c) {
            const int x = kLinks + c * kSpaltenBreite - hx;
            if (kopfSichtbar) {
                const QRect z(x, -vy, kSpaltenBreite, kKopfHoehe);
                p.fillRect(z, kopfGrund);
                const QRect innen = z.adjusted(8, 6, -8, -6);
                const int zeile = QFontMetrics(kopfSchrift).lineSpacing();
                p.setFont(kopfSchrift);
                p.setPen(t.text);
                p.save();
                // The heading gets two lines and anything longer is cut, which leaves the bottom
                // of the header to the scene. Intersecting keeps the clip of the cue area in
                // force; replacing it would lift that limit.
                p.setClipRect(QRect(innen.left(), innen.top(), innen.width(), 2 * zeile) & r, Qt::IntersectClip);
                p.drawText(QRect(innen.left(), innen.top(), innen.width(), 2 * zeile), Qt::TextWordWrap,
                           spalten_[c].kopf);
                p.restore();
                p.setFont(klein);
                p.setPen(t.textLeise);
                p.drawText(QRect(innen.left(), innen.bottom() - fmKlein.height() + 1, innen.width(), fmKlein.height()),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           fmKlein.elidedText(spalten_[c].szene, Qt::ElideRight, innen.width()));
                linien(z);
            }
            for (int zi = r0; zi <= r1; ++zi) {
                const QRect z(x, zeilenY(zi), kSpaltenBreite, kZeilenHoehe);
                const Feld& f = zeilen_[zi].felder[c];
                // The cheap test on the end of the key comes first, so the full key is put
                // together only for cells of the hovered cue's column.
                const bool schwebt = !schwebt_.isEmpty() && schwebt_.endsWith(spalten_[c].cueId) &&
                                     schwebt_ == kFeld + zeilen_[zi].zugId + u'-' + spalten_[c].cueId;
                // Only a height set at this cue that also moves the bar is tinted. A carried
                // height, or one set without a direction, stays plain and gets just the faint
                // hover colour.
                if (f.gesetzt && f.richtung != 0) p.fillRect(z, mitDeckkraft(fahrt, schwebt ? 0.32 : 0.22));
                else if (schwebt) p.fillRect(z, mitDeckkraft(technik, 0.08));
                const QString text = _zbHoehe(AppLocalizations::of(this), alsFeld(f));
                if (!text.isEmpty()) {
                    // Bold marks a height set at this cue; a lighter normal face marks one carried
                    // along.
                    p.setFont(f.gesetzt ? fett : normal);
                    p.setPen(f.gesetzt ? t.text : t.textLeise);
                    const QFontMetrics& fm = f.gesetzt ? fmFett : fmNormal;
                    const QRect innen = z.adjusted(8, 0, -8, 0);
                    p.drawText(innen, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, innen.width()));
                }
                linien(z);
            }
        }
    }
    // Drops the clip of the cue area, which would otherwise still be set when the fixed block is
    // due.
    p.restore();

    // The fixed block: bar and setup height.
    if (r.left() < kLinks) {
        p.save();
        p.setClipRect(QRect(0, 0, kLinks, viewport()->height()) & r);
        const AppLocalizations& l = AppLocalizations::of(this);
        if (kopfSichtbar) {
            const QRect zug(0, -vy, kZugBreite, kKopfHoehe);
            const QRect ein(kZugBreite, -vy, kEinrichtungBreite, kKopfHoehe);
            p.fillRect(zug, kopfGrund);
            p.fillRect(ein, kopfGrund);
            p.setFont(kopfSchrift);
            p.setPen(t.textLeise);
            p.drawText(zug.adjusted(12, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       l.waehle(QStringLiteral("Zug"), QStringLiteral("Bar")).toUpper());
            p.setPen(technik);
            p.drawText(ein.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       l.waehle(QStringLiteral("Einrichtung"), QStringLiteral("Setup")).toUpper());
            linien(zug);
            linien(ein);
        }
        p.setRenderHint(QPainter::Antialiasing);
        for (int zi = r0; zi <= r1; ++zi) {
            const Zeile& z = zeilen_[zi];
            const QRect zug(0, zeilenY(zi), kZugBreite, kZeilenHoehe);
            const QRect ein(kZugBreite, zeilenY(zi), kEinrichtungBreite, kZeilenHoehe);
            p.setPen(Qt::NoPen);
            p.setBrush(z.farbe);
            p.drawEllipse(QRectF(12, zug.center().y() - 4.5, 10, 10));
            p.setFont(normal);
            p.setPen(t.text);
            const QRect name = zug.adjusted(30, 0, -8, 0);
            p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, fmNormal.elidedText(z.name, Qt::ElideRight, name.width()));
            const bool schwebt = schwebt_ == kEinrichtung + z.zugId;
            p.fillRect(ein, mitDeckkraft(technik, schwebt ? 0.10 : 0.04));
            if (z.einrichtung) {
                p.setFont(fett);
                p.drawText(ein.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           zugplan::meterText(z.einrichtung, l) + QStringLiteral(" m"));
            }
            linien(zug);
            linien(ein);
        }
        p.restore();
    }
}

// ---------------------------------------------------------------- _ZugbuchView

_ZugbuchView::_ZugbuchView(AppState& state, QWidget* parent) : StandAnsicht(parent), s_(state) {
    setObjectName(QStringLiteral("zugbuch-ansicht"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    kopfPlatz_ = new QWidget(this);
    auto* kl = new QVBoxLayout(kopfPlatz_);
    kl->setContentsMargins(18, 8, 18, 8);
    l->addWidget(kopfPlatz_);
    leer_ = new QWidget(this);
    auto* ll = new QVBoxLayout(leer_);
    ll->setContentsMargins(0, 0, 0, 0);
    // The note and the grid have the same stretch and share the space under the head; aufbauen
    // shows one of them at most.
    l->addWidget(leer_, 1);
    gitter_ = new ZugbuchGitter(this);
    l->addWidget(gitter_, 1);
    connect(gitter_, &ZugbuchGitter::feldGeklickt, this, &_ZugbuchView::feldAntippen);
    connect(gitter_, &ZugbuchGitter::einrichtungGeklickt, this, &_ZugbuchView::einrichtungAntippen);
    // These are the kinds of change the view listens for. If aufbauen starts to read something
    // that changes under another kind, that kind has to be added here.
    folgen(&s_, &AppState::changed,
           Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues | Aenderung::Titel);
}

// The table data is built anew on each call, while the head and the empty note are kept until a
// full change or, for the head, until its button has to come or go.
void _ZugbuchView::aufbauen() {
    const Production* p = s_.currentProduction();
    const bool neu = aenderung().alles();
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!p) {
        kopfPlatz_->hide();
        leer_->hide();
        gitter_->hide();
        // Emptying the grid as well as hiding it leaves no rows or columns of the previous
        // production behind.
        gitter_->setzen({}, {});
        return;
    }

    // The head: its texts follow the language, its button whether there is a scene.
    const bool mitKnopf = !p->scenes.isEmpty();
    if (!kopf_ || neu || mitKnopf != kopfMitKnopf_) {
        delete kopf_;
        QList<QWidget*> aktionen;
        if (mitKnopf)
            aktionen << new ErsterSchrittKnopf(
                QStringLiteral("zugbuch-neuer-cue"), l.waehle(QStringLiteral("Neuer Technik-Cue"), QStringLiteral("New stage cue")),
                ic::add, technikFarbe(), [this] {
                    // The production is fetched again at the click, since the one seen while
                    // building may have been replaced by then.
                    const Production* jetzt = s_.currentProduction();
                    if (!jetzt) return;
                    const QList<ZugbuchSpalte> spalten = zugbuchCues(*jetzt);
                    std::optional<QString> szene;
                    // The new cue is asked for with the scene of the last cue in the table; if
                    // there is no cue yet, or the last one has no scene, none is passed.
                    if (!spalten.isEmpty() && spalten.last().szene) szene = spalten.last().szene->id;
                    _neuenUmbauFragen(this, s_, szene, {});
                });
        kopf_ = new AnsichtKopf(
            l.waehle(QStringLiteral("Wo jeder Zug im Lauf der Vorstellung hängt, Cue für Cue."),
                     QStringLiteral("Where each batten hangs through the show, cue by cue.")),
            {l.waehle(QStringLiteral("Die Einrichtung steht im Bühnenbild in der Spalte Höhe. Du kannst sie auch hier "
                                     "vorn eintragen."),
                      QStringLiteral("The setup height is the Height column of the scenery list. You can also enter "
                                     "it here.")),
             l.waehle(QStringLiteral("Tippe in ein Feld unter einem Technik-Cue und trage ein, auf welche Höhe der Zug "
                                     "dort fährt."),
                      QStringLiteral("Tap a field under a stage cue and enter the height the batten moves to there.")),
             l.waehle(QStringLiteral("Farbig ist, wo ein Zug fährt. Dieselbe Fahrt steht im Umbauplan bei diesem Cue."),
                      QStringLiteral("Coloured fields are moves. The same move shows in the changeover plan at that "
                                     "cue."))},
            technikFarbe(), aktionen, kopfPlatz_);
        kopfPlatz_->layout()->addWidget(kopf_);
        kopfMitKnopf_ = mitKnopf;
    }
    kopfPlatz_->show();

    const QList<ZugbuchSpalte> spalten = zugbuchCues(*p);
    const QList<ZugbuchZeile> zeilen = zugbuch(*p);

    // Built on the first pass and again on a full change, so its words follow the language. The
    // layout is emptied first, or a second note would be added to the old one.
    if (neu || leer_->layout()->count() == 0) {
        technikLeeren(leer_->layout());
        leer_->layout()->addWidget(_emptyState(ic::menu_book, l.waehle(QStringLiteral("Noch keine Züge"), QStringLiteral("No battens yet")),
                                               l.waehle(QStringLiteral("Lege sie unter „Züge“ an."),
                                                        QStringLiteral("Add them under “Bars”."))));
    }
    // Only the bars decide. With bars but no cues the grid stays visible and paints its own hint.
    leer_->setVisible(zeilen.isEmpty());
    gitter_->setVisible(!zeilen.isEmpty());

    QList<ZugbuchGitter::Spalte> sp;
    sp.reserve(spalten.size());
    for (const ZugbuchSpalte& s : spalten) {
        QStringList kopf;
        // Empty parts are left out, so number 12 and title "Sturm" give "12 Sturm", and a cue
        // without a number gives just "Sturm" with no leading space.
        if (const QString n = s.cue->displayNum(); !n.isEmpty()) kopf << n;
        if (const QString t = s.cue->title.trimmed(); !t.isEmpty()) kopf << t;
        sp.append({s.cue->id, kopf.join(u' '), s.szene ? requisitSzeneKurz(*p, s.szene->id) : QString()});
    }
    QList<ZugbuchGitter::Zeile> zl;
    zl.reserve(zeilen.size());
    for (const ZugbuchZeile& z : zeilen) {
        // Ids, names and values are handed over rather than pointers into the production, so the
        // grid can repaint without looking at it.
        ZugbuchGitter::Zeile g{z.zug->id, z.zug->name, QColor::fromRgba(QRgb(zugFarbe(*p, *z.zug))), z.einrichtung, {}};
        g.felder.reserve(z.felder.size());
        // The order is kept as it comes, and the grid reads field c under column c, so zugbuch and
        // zugbuchCues have to agree on the cues and their order.
        for (const ZugbuchFeld& f : z.felder) g.felder.append({f.hoehe, f.gesetzt, f.richtung, f.tag});
        zl.append(std::move(g));
    }
    gitter_->setzen(std::move(zl), std::move(sp));
}

void _ZugbuchView::feldAntippen(int zeile, int spalte) {
    // The indexes are checked against the grid's current lists before either list is read.
    if (zeile < 0 || zeile >= gitter_->zeilen().size() || spalte < 0 || spalte >= gitter_->spalten().size()) return;
    const ZugbuchGitter::Zeile& z = gitter_->zeilen()[zeile];
    // Copied, because the answer arrives through a callback and the grid's lists may have been
    // replaced by then.
    const ZugbuchGitter::Spalte sp = gitter_->spalten()[spalte];
    const ZugbuchGitter::Feld f = z.felder[spalte];
    const QString zugId = z.zugId;
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool tagOhneHoehe = f.tag && !f.hoehe;
    // Removing is offered only for a position set at this cue. A carried height has nothing here
    // to remove, and a position that exists through the tag alone gets the explaining note
    // instead.
    HoeheFrage frage{.wegMoeglich = f.gesetzt && !tagOhneHoehe, .hinweis = {}};
    if (tagOhneHoehe)
        frage.hinweis = l.waehle(
            QStringLiteral("Diesen Stand hat das Etikett „Bühnenzug“ am Cue angelegt. Ohne das Etikett ist er wieder weg."),
            QStringLiteral("The “Bühnenzug” tag at this cue added this position. Remove the tag and it goes again."));
    // The callback holds the state and copies of the ids, not the view, so it does not depend on
    // the view still being there. The state has to outlive the dialog.
    AppState* s = &s_;
    _hoeheFragen(this, z.name + l.waehle(QStringLiteral(" bei "), QStringLiteral(" at ")) + sp.kopf, f.hoehe, frage,
                 [s, zugId, cue = sp.cueId, f, tagOhneHoehe](std::optional<HoeheAntwort> antwort) {
                     // No answer at all differs from an answer without a height. If a bar carries
                     // 4.50 to this cue and the user confirms 4.50, nothing is stored; on a field
                     // already set here, the same confirmation is written.
                     if (!antwort) return;
                     // Confirming a carried height makes no position; a tag's position goes
                     // only with its tag.
                     if (!f.gesetzt && gleicheHoehe(antwort->meter, f.hoehe)) return;
                     if (tagOhneHoehe && !antwort->meter) return;
                     AppStateFixtureOps::zugStandSetzen(*s, zugId, cue, antwort->meter);
                 });
}

// Works like feldAntippen but for the height before the first cue column, with no removal option
// or note passed to the dialog.
void _ZugbuchView::einrichtungAntippen(int zeile) {
    if (zeile < 0 || zeile >= gitter_->zeilen().size()) return;
    const ZugbuchGitter::Zeile& z = gitter_->zeilen()[zeile];
    const AppLocalizations& l = AppLocalizations::of(this);
    AppState* s = &s_;
    _hoeheFragen(this, z.name + l.waehle(QStringLiteral(": Einrichtung"), QStringLiteral(": setup")), z.einrichtung, {},
                 [s, zugId = z.zugId](std::optional<HoeheAntwort> antwort) {
                     // There is no comparison with the old height here: each answer is written,
                     // including one without a height.
                     if (antwort) AppStateFixtureOps::zugEinrichtungSetzen(*s, zugId, antwort->meter);
                 });
}

}  // namespace kulisso
