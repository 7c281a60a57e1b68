/*
 * Shows a production's entries as a month grid with up to three coloured chips per day, and edits
 * them by tap, drag and dialog. CalendarView keeps the month and the last list it was given and
 * passes both to MonatsRaster, which sorts the entries into days and derives painting and hit
 * testing from the same rectangles. Mouse and drop handlers carry only entry ids and write through
 * AppStateScheduleOps. The grid does not change its own chips after a write; they follow with the
 * next call of setzen. _editEntry is a modal dialog that stores each change at once and looks its
 * entry up again by id before showing it.
 */
#include "screens/termine/termin_kalender.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "screens/termine/termin_dialoge.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"
#include "views/text/zweisprachig.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso::termine_ui {

namespace T = AppStateScheduleOps;

namespace {

// Pixels between neighbouring cells, across and down. Painting and hit testing both reckon with
// it, so a point in a gap belongs to no day.
constexpr int kLuecke = 6;
// Height of the weekday line above the first row of cells.
constexpr int kKopf = 22;
const QColor kBlau = QColor::fromRgba(0xFF185FA5);


}  // namespace

// Picks the month to open on: that of the earliest entry dated from the first of this month on,
// else that of the latest past entry, else this month. With today 2026-03-20 and entries on
// 2026-01-10 and 2026-03-02 it is March, since the comparison is with the first of the month and
// not with today.
QDate eroeffnungsMonat(const QList<ScheduleEntry>& eintraege, const QDate& heute) {
    const QDate dieser(heute.year(), heute.month(), 1);
    QList<QDate> tage;
    for (const ScheduleEntry& e : eintraege)
        if (const auto t = _parse(e.date)) tage.append(*t);
    // The loop below takes the first match as the earliest date, and last() as the latest, so both
    // rest on this order.
    std::sort(tage.begin(), tage.end());
    if (tage.isEmpty()) return dieser;
    for (const QDate& t : tage)
        if (t >= dieser) return QDate(t.year(), t.month(), 1);
    return QDate(tage.last().year(), tage.last().month(), 1);
}

// Number of week rows the month needs, with weeks starting on Monday. `monat` must be the first of
// its month, because its weekday gives the count of empty leading cells. March 2026 starts on a
// Sunday: 6 + 31 + 6 = 43, divided by 7 gives 6 rows. February 2021 starts on a Monday: 0 + 28 + 6
// = 34 gives 4.
int rasterZeilen(const QDate& monat) {
    const int o = monat.dayOfWeek() - 1;
    return (o + monat.daysInMonth() + 6) / 7;
}

CalendarView::CalendarView(AppState& s, QWidget* parent) : QWidget(parent), state_(s) {
    setObjectName(QStringLiteral("termin-kalender"));
    auto* sp = new QVBoxLayout(this);
    sp->setContentsMargins(0, 0, 0, 0);
    auto* kopf = new QHBoxLayout;
    auto* zurueck = new QToolButton;
    zurueck->setObjectName(QStringLiteral("kalender-zurueck"));
    zurueck->setArrowType(Qt::LeftArrow);
    connect(zurueck, &QToolButton::clicked, this, [this] { _shift(-1); });
    titel_ = new QLabel;
    titel_->setObjectName(QStringLiteral("kalender-titel"));
    // A fixed width keeps the forward arrow in place while month names of different length pass
    // by.
    titel_->setFixedWidth(150);
    titel_->setAlignment(Qt::AlignCenter);
    QFont f = titel_->font();
    f.setBold(true);
    titel_->setFont(f);
    auto* vor = new QToolButton;
    vor->setObjectName(QStringLiteral("kalender-vor"));
    vor->setArrowType(Qt::RightArrow);
    connect(vor, &QToolButton::clicked, this, [this] { _shift(1); });
    auto* heuteKnopf = new QPushButton;
    zweisprachigText(heuteKnopf, QStringLiteral("Heute"), QStringLiteral("Today"));
    heuteKnopf->setObjectName(QStringLiteral("kalender-heute"));
    connect(heuteKnopf, &QPushButton::clicked, this, &CalendarView::heute);
    kopf->addWidget(zurueck);
    kopf->addWidget(titel_);
    kopf->addWidget(vor);
    kopf->addStretch(1);
    kopf->addWidget(heuteKnopf);
    sp->addLayout(kopf);
    raster_ = new MonatsRaster(state_);
    // The stretch gives all spare height to the grid; adding it to the layout also makes this view
    // its parent.
    sp->addWidget(raster_, 1);
}

// Takes a new list and redraws the month. Only the first call chooses the month; later ones keep
// the month the user has moved to, so an edit does not make the calendar jump.
void CalendarView::setzen(const QList<ScheduleEntry>& eintraege, const QSet<QString>& konflikte) {
    if (!monatGesetzt_) {
        monat_ = eroeffnungsMonat(eintraege, termineJetzt().date());
        monatGesetzt_ = true;
    }
    // Kept so that _shift can fill another month without asking for the list again.
    eintraege_ = eintraege;
    konflikte_ = konflikte;
    titel_->setText(monatLang(monat_.month()) + u' ' + QString::number(monat_.year()));
    raster_->setzen(monat_, eintraege_, konflikte_);
}

// Moves by whole months, backwards when negative, and refills the grid from the kept list. monat_
// is the first of a month, so addMonths never has to shorten the day.
void CalendarView::_shift(int monate) {
    monat_ = monat_.addMonths(monate);
    titel_->setText(monatLang(monat_.month()) + u' ' + QString::number(monat_.year()));
    raster_->setzen(monat_, eintraege_, konflikte_);
}

// Goes to the current month by way of _shift, as a distance in months: from January 2027 to
// November 2026 it is -12 + 11 - 1 = -2.
void CalendarView::heute() {
    const QDate h = termineJetzt().date();
    _shift((h.year() - monat_.year()) * 12 + h.month() - monat_.month());
}

// ---- Grid --------------------------------------------------------------------------------------

MonatsRaster::MonatsRaster(AppState& s, QWidget* parent) : QWidget(parent), state_(s) {
    setAcceptDrops(true);
    setMinimumSize(7 * 60, 4 * 60);
}

// Rebuilds the chips of the month from copies of the entry fields, so no pointer into the state is
// held between calls. Entries without a readable date, or from another month, are left out. Within
// a day the chips keep the order of the list, which decides which three are visible.
void MonatsRaster::setzen(const QDate& monat, const QList<ScheduleEntry>& eintraege, const QSet<QString>& konflikte) {
    monat_ = monat;
    proTag_.clear();
    for (const ScheduleEntry& e : eintraege) {
        const auto tag = _parse(e.date);
        // The comparison uses the date as _parse returns it, so "2026-02-30" appears in March, on
        // the 2nd.
        if (!tag || tag->year() != monat.year() || tag->month() != monat.month()) continue;
        const QString titel = e.title.trimmed();
        // An entry whose title is blank shows the label of its type instead.
        proTag_[*tag].append({e.id, titel.isEmpty() ? T::schedTypeLabel(state_, e.type) : titel,
                              QColor::fromRgba(QRgb(T::schedTypeColor(state_, e.type))), konflikte.contains(e.id),
                              !e.note.trimmed().isEmpty()});
    }
    update();
}

// Rectangle of a day in widget coordinates, empty for a day outside the shown month. Painting,
// tagBei and chip all rely on it, so a change to the layout here moves the picture and the hit
// areas together.
QRect MonatsRaster::zelle(const QDate& tag) const {
    if (!monat_.isValid() || tag.year() != monat_.year() || tag.month() != monat_.month()) return {};
    const int o = monat_.dayOfWeek() - 1;
    // Running cell index including the empty leading cells: i % 7 is the column, i / 7 the row.
    // For 10 March 2026 it is 6 + 10 - 1 = 15, so column 1 (Tuesday) in row 2.
    const int i = o + tag.day() - 1;
    const int zeilen = rasterZeilen(monat_);
    const qreal b = (width() - 6.0 * kLuecke) / 7;
    // Cells share the height but grow no taller than width / 0.95. At a width of 456 a cell is 60
    // wide and at most about 63 high; height left over stays empty below the last row.
    const qreal h = std::min(b / 0.95, (height() - kKopf - (zeilen - 1.0) * kLuecke) / zeilen);
    return QRectF((i % 7) * (b + kLuecke), kKopf + (i / 7) * (h + kLuecke), b, h).toRect();
}

QStringList MonatsRaster::chipsAm(const QDate& tag) const {
    QStringList ids;
    const auto l = proTag_.value(tag);
    for (int i = 0; i < std::min<qsizetype>(3, l.size()); ++i) ids << l[i].id;
    return ids;
}

// How many entries of the day have no chip: 5 entries give 2, and 3 or fewer give 0.
int MonatsRaster::mehrAm(const QDate& tag) const { return std::max<int>(0, int(proTag_.value(tag).size()) - 3); }

// Rectangle of an entry's chip, empty when the entry is not in this month or is past the third of
// its day.
QRect MonatsRaster::chip(const QString& entryId) const {
    for (auto it = proTag_.begin(); it != proTag_.end(); ++it)
        for (int i = 0; i < std::min<qsizetype>(3, it->size()); ++i)
            if ((*it)[i].id == entryId) {
                const QRect z = zelle(it.key());
                // The first 20 pixels belong to the day number; chips are 17 high and follow every
                // 19, so they start at 20, 39 and 58. Cutting to the cell keeps a chip in a low
                // cell from taking clicks meant for the day below.
                return QRect(z.left() + 3, z.top() + 20 + i * 19, z.width() - 6, 17).intersected(z);
            }
    return {};
}

// Day under a point, or an invalid date in the heading, in the gaps and in cells without a day. It
// asks zelle for each day instead of reversing its arithmetic, so rounding cannot make the two
// disagree.
QDate MonatsRaster::tagBei(const QPoint& p) const {
    for (int d = 1; d <= monat_.daysInMonth(); ++d) {
        const QDate t(monat_.year(), monat_.month(), d);
        if (zelle(t).contains(p)) return t;
    }
    return {};
}

QString MonatsRaster::chipBei(const QPoint& p) const {
    const QDate t = tagBei(p);
    if (!t.isValid()) return {};
    for (const QString& id : chipsAm(t))
        if (chip(id).contains(p)) return id;
    return {};
}

// Draws one chip into `r`, both for the grid and for the picture under the pointer. The chip being
// dragged is faded in its old place.
void MonatsRaster::chipMalen(QPainter& p, const QRectF& r, const Chip& c) const {
    p.save();
    p.setOpacity(c.id == ziehend_ ? 0.25 : 0.95);
    QPainterPath pfad;
    pfad.addRoundedRect(r, 4, 4);
    p.fillPath(pfad, mitDeckkraft(c.farbe, 0.9));
    // This clip replaces the cell's clip set in paintEvent until restore(); chip() has already cut
    // `r` to the cell.
    p.setClipPath(pfad);
    qreal x = r.left() + 3;
    if (c.konflikt) {
        zeichneIcon(p, QRectF(x, r.top(), 12, r.height()), ic::warning, Qt::white, 11);
        x += 13;
    }
    qreal rechts = r.right() - 2;
    if (c.notiz) {
        zeichneIcon(p, QRectF(rechts - 12, r.top(), 12, r.height()), ic::note, Qt::white, 11);
        rechts -= 13;
    }
    QFont f = font();
    f = schriftMal(f, 0.8);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(Qt::white);
    // The label gets what the icons leave. In a chip from 0 to 140 with both icons it runs from 16
    // to 125, and a longer text ends in an ellipsis.
    const QRectF text(x, r.top(), rechts - x, r.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(c.label, Qt::ElideRight, int(text.width())));
    p.restore();
}

void MonatsRaster::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& th = AppTheme::aktuell();
    static const char* const kopf[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const qreal b = (width() - 6.0 * kLuecke) / 7;
    p.setPen(th.textLeise);
    for (int i = 0; i < 7; ++i)
        p.drawText(QRectF(i * (b + kLuecke), 0, b, kKopf), Qt::AlignCenter, QString::fromLatin1(kopf[i]));
    const QDate heute = termineJetzt().date();
    for (int d = 1; d <= monat_.daysInMonth(); ++d) {
        const QDate t(monat_.year(), monat_.month(), d);
        const QRectF z = zelle(t);
        const auto chips = proTag_.value(t);
        const bool istHeute = t == heute;
        QColor grund = th.karte;
        // A day with entries gets the stronger tint even when it is today; today without entries
        // gets the weaker one. The outline is only for today with entries.
        if (!chips.isEmpty()) grund = mitDeckkraft(kBlau, 0.18);
        else if (istHeute) grund = mitDeckkraft(kBlau, 0.10);
        p.setPen(!chips.isEmpty() && istHeute ? QPen(mitDeckkraft(kBlau, 0.6), 1.5) : Qt::NoPen);
        p.setBrush(grund);
        p.drawRoundedRect(z.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        QFont f = font();
        f.setBold(istHeute);
        p.setFont(f);
        p.setPen(istHeute ? kBlau : th.textLeise);
        p.drawText(QRectF(z.left() + 5, z.top() + 2, z.width() - 10, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::number(d));
        // Holds the cell's clip and the fonts and pens of its contents to this day, so the next
        // cell is painted in full.
        p.save();
        p.setClipRect(z);
        for (int i = 0; i < std::min<qsizetype>(3, chips.size()); ++i) chipMalen(p, chip(chips[i].id), chips[i]);
        if (chips.size() > 3) {
            QFont k = font();
            k = schriftMal(k, 0.75);
            p.setFont(k);
            p.setPen(th.textLeise);
            // The count of hidden entries sits where a fourth chip would start, 77 pixels down,
            // and is clipped away in a lower cell.
            p.drawText(QRectF(z.left() + 5, z.top() + 20 + 3 * 19, z.width() - 10, 14), Qt::AlignLeft,
                       QStringLiteral("+") + QString::number(chips.size() - 3));
        }
        p.restore();
    }
}

// Remembers where the press was and on which chip, if any. mouseMoveEvent and mouseReleaseEvent
// tell a drag from a tap by these two values.
void MonatsRaster::mousePressEvent(QMouseEvent* e) {
    druck_ = e->position().toPoint();
    druckChip_ = chipBei(druck_);
}

void MonatsRaster::mouseMoveEvent(QMouseEvent* e) {
    if (druckChip_.isEmpty() || !(e->buttons() & Qt::LeftButton)) return;
    // Small movements below the platform's drag distance still count as a tap.
    if ((e->position().toPoint() - druck_).manhattanLength() < QApplication::startDragDistance()) return;
    const QString id = druckChip_;
    // Cleared before the drag starts, so a further move event finds no pressed chip and cannot
    // start a second one.
    druckChip_.clear();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kTerminMime), id.toUtf8());
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, and Qt disposes of the drag itself once it is
    // over.
    drag->setMimeData(mime);
    // The chip drawn 140 points wide under the pointer.
    QPixmap bild(140, 17);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        for (const auto& l : proTag_)
            for (const Chip& c : l)
                if (c.id == id) chipMalen(p, QRectF(0, 0, 140, 17), c);
    }
    drag->setPixmap(bild);
    // Set only after the picture is drawn, since chipMalen would otherwise fade the chip under the
    // pointer as well.
    ziehend_ = id;
    update();
    // exec() runs its own event loop until the drop, and this widget may be destroyed meanwhile.
    // Members are therefore touched afterwards only through the guarded pointer.
    QPointer<MonatsRaster> self(this);
    drag->exec(Qt::MoveAction);
    if (self) {
        ziehend_.clear();
        self->update();
    }
}

// Ends a tap. On the chip that was pressed it opens the edit dialog; on the free part of a day,
// the "+n" line included, it adds an entry with that date. Outside the days, or on a chip other
// than the pressed one, nothing happens.
void MonatsRaster::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    const QString id = chipBei(p);
    if (!id.isEmpty() && id == druckChip_) {
        druckChip_.clear();
        QStringList konflikte;
        if (const ScheduleEntry* x = terminMitId(state_, id)) {
            // Double bookings are worked out at the moment of the tap, because the grid keeps only
            // a yes or no for each chip.
            const TerminKonflikte k = T::terminKonflikteAktuell(state_);
            for (const TerminKonflikt& t : k.value(x->id)) konflikte << _konfliktText(AppLocalizations::of(this), state_, t);
        }
        _editEntry(this, state_, id, konflikte);
        return;
    }
    druckChip_.clear();
    const QDate tag = tagBei(p);
    if (!tag.isValid() || !id.isEmpty()) return;
    ScheduleEntry neu;
    neu.date = _iso(tag);
    T::addScheduleEntry(state_, neu);
}

void MonatsRaster::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(QString::fromLatin1(kTerminMime))) e->acceptProposedAction();
}

// Qt delivers a drop only where the last move was accepted, so gaps and empty cells refuse the
// entry here.
void MonatsRaster::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasFormat(QString::fromLatin1(kTerminMime)) && tagBei(e->position().toPoint()).isValid())
        e->acceptProposedAction();
    else
        e->ignore();
}

// Moves the dragged entry to the day under the pointer; the update names the date alone. For a
// chip from this grid it runs while mouseMoveEvent still waits in exec().
void MonatsRaster::dropEvent(QDropEvent* e) {
    const QDate tag = tagBei(e->position().toPoint());
    if (!tag.isValid() || !e->mimeData()->hasFormat(QString::fromLatin1(kTerminMime))) return;
    const QString id = QString::fromUtf8(e->mimeData()->data(QString::fromLatin1(kTerminMime)));
    e->acceptProposedAction();
    T::updateScheduleEntry(state_, id, {.date = _iso(tag)});
}

// ---- Edit dialog ------------------------------------------------------------------------------

void _editEntry(QWidget* kontext, AppState& s, const QString& entryId, const QStringList& konflikte) {
    // Used only to fill the fields while the dialog is built. The handlers look the entry up
    // again, since the state may have changed by then.
    const ScheduleEntry* e = terminMitId(s, entryId);
    if (!e) return;
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext);
    d.setObjectName(QStringLiteral("termin-bearbeiten"));
    d.setWindowTitle(l.waehle(QStringLiteral("Termin bearbeiten"), QStringLiteral("Edit entry")));
    auto* sp = new QVBoxLayout(&d);
    auto* kopf = new QLabel;
    kopf->setStyleSheet(QStringLiteral("font-weight: bold"));
    sp->addWidget(kopf);

    sp->addWidget(new QLabel(l.waehle(QStringLiteral("Titel"), QStringLiteral("Title"))));
    auto* titel = new QLineEdit(e->title);
    titel->setObjectName(QStringLiteral("bearbeiten-titel"));
    // textEdited fires for typing and not for setText, and each keystroke is stored.
    QObject::connect(titel, &QLineEdit::textEdited, &d, [&s, entryId](const QString& t) { T::updateScheduleEntry(s, entryId, {.title = t}); });
    sp->addWidget(titel);

    sp->addWidget(new QLabel(l.waehle(QStringLiteral("Typ"), QStringLiteral("Type"))));
    auto* typ = new QComboBox;
    typ->setObjectName(QStringLiteral("bearbeiten-typ"));
    sp->addWidget(typ);

    auto* datum = new QPushButton;
    datum->setObjectName(QStringLiteral("bearbeiten-datum"));
    sp->addWidget(datum);
    auto* zeiten = new QHBoxLayout;
    auto* start = new QPushButton;
    start->setObjectName(QStringLiteral("bearbeiten-beginn"));
    auto* ende = new QPushButton;
    ende->setObjectName(QStringLiteral("bearbeiten-ende"));
    auto* endeWeg = new QToolButton;
    endeWeg->setObjectName(QStringLiteral("bearbeiten-ende-weg"));
    endeWeg->setText(QStringLiteral("×"));
    endeWeg->setToolTip(l.waehle(QStringLiteral("Ende entfernen"), QStringLiteral("Remove end")));
    zeiten->addWidget(start);
    zeiten->addWidget(ende);
    zeiten->addWidget(endeWeg);
    sp->addLayout(zeiten);
    auto* wer = new QPushButton;
    wer->setObjectName(QStringLiteral("bearbeiten-wer"));
    sp->addWidget(wer);
    for (const QString& k : konflikte) {
        auto* lab = new QLabel(k);
        lab->setWordWrap(true);
        lab->setStyleSheet(QStringLiteral("color: #E8914A"));
        sp->addWidget(lab);
    }
    sp->addWidget(new QLabel(l.waehle(QStringLiteral("Ort"), QStringLiteral("Location"))));
    auto* ort = new QLineEdit(e->location);
    ort->setObjectName(QStringLiteral("bearbeiten-ort"));
    QObject::connect(ort, &QLineEdit::textEdited, &d, [&s, entryId](const QString& t) { T::updateScheduleEntry(s, entryId, {.location = t}); });
    sp->addWidget(ort);
    sp->addWidget(new QLabel(l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note"))));
    auto* notiz = new QPlainTextEdit(e->note);
    notiz->setObjectName(QStringLiteral("bearbeiten-notiz"));
    notiz->setFixedHeight(QFontMetrics(notiz->font()).lineSpacing() * 3 + 12);
    // The text was set in the constructor, before this connection, so opening the dialog writes
    // nothing.
    QObject::connect(notiz, &QPlainTextEdit::textChanged, &d,
                     [&s, entryId, notiz] { T::updateScheduleEntry(s, entryId, {.note = notiz->toPlainText()}); });
    sp->addWidget(notiz);
    auto* fuss = new QHBoxLayout;
    auto* loeschen = new QPushButton(alsQIcon(ic::delete_outline, farben::gefahrHell, 16), l.waehle(QStringLiteral("Löschen"), QStringLiteral("Delete")));
    loeschen->setObjectName(QStringLiteral("bearbeiten-loeschen"));
    loeschen->setStyleSheet(QStringLiteral("color: #C62828"));
    auto* fertig = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    fertig->setObjectName(QStringLiteral("bearbeiten-fertig"));
    fuss->addWidget(loeschen);
    fuss->addStretch(1);
    fuss->addWidget(fertig);
    sp->addLayout(fuss);
    d.setFixedWidth(380);

    // Shows the entry's present fields; the three text fields keep what was typed.
    bool fuellen = false;
    // Reads the entry afresh and updates everything but the text fields, whose cursor would suffer
    // from a refill. The handlers below call it after a change or a cancelled picker. When the
    // entry is gone it leaves the dialog as it is.
    const auto neuZeigen = [&] {
        const ScheduleEntry* x = terminMitId(s, entryId);
        if (!x) return;
        QPixmap punkt(12, 12);
        punkt.fill(QColor::fromRgba(QRgb(T::schedTypeColor(s, x->type))));
        kopf->setText(d.windowTitle());
        d.setWindowIcon(QIcon(punkt));
        fuellen = true;
        // The types are listed anew each time because the new-type dialog may have added one.
        typ->clear();
        for (const QString& key : T::schedTypeOrder(s)) {
            QPixmap pm(10, 10);
            pm.fill(QColor::fromRgba(QRgb(T::schedTypeColor(s, key))));
            typ->addItem(QIcon(pm), T::schedTypeLabel(s, key), key);
        }
        typ->addItem(alsQIcon(ic::add, kBlau, 16), l.waehle(QStringLiteral("Neuer Typ…"), QStringLiteral("New type…")),
                     QStringLiteral("__new_type__"));
        // A type missing from the order is not found; the index is then -1 and the box shows no
        // selection.
        typ->setCurrentIndex(typ->findData(x->type));
        fuellen = false;
        const auto tag = _parse(x->date);
        datum->setText(tag ? _fmtFull(*tag) : l.waehle(QStringLiteral("Datum wählen"), QStringLiteral("Choose date")));
        start->setText(l.waehle(QStringLiteral("Beginn "), QStringLiteral("Start ")) + (x->time.isEmpty() ? QStringLiteral("--:--") : x->time));
        ende->setText(l.waehle(QStringLiteral("Ende "), QStringLiteral("End ")) + (x->endTime.isEmpty() ? QStringLiteral("--:--") : x->endTime));
        endeWeg->setVisible(!x->endTime.isEmpty());
        const QString w = T::terminWerKommt(s, *x);
        wer->setText(w.isEmpty() ? l.waehle(QStringLiteral("Wer kommt?"), QStringLiteral("Who is called?")) : w);
    };
    neuZeigen();
    // The handlers from here on capture locals by reference. That holds because exec() below keeps
    // this function's frame alive while the dialog can send signals.
    QObject::connect(typ, &QComboBox::activated, &d, [&](int i) {
        if (fuellen) return;
        const QString key = typ->itemData(i).toString();
        if (key == u"__new_type__") _showNewTypeDialog(&d, s, entryId);
        else T::updateScheduleEntry(s, entryId, {.type = key});
        // Also needed when the new-type dialog is cancelled: the box would otherwise stay on
        // "Neuer Typ…" instead of the stored type.
        neuZeigen();
    });
    QObject::connect(datum, &QPushButton::clicked, &d, [&] {
        const ScheduleEntry* x = terminMitId(s, entryId);
        // The opening date is copied out before the picker runs, so `x` is not used after other
        // code could change the entries.
        const QDate auf = x ? _parse(x->date).value_or(termineJetzt().date()) : termineJetzt().date();
        if (const auto t = datumWaehlen(&d, auf, QDate(2000, 1, 1), QDate(2100, 1, 1))) T::updateScheduleEntry(s, entryId, {.date = _iso(*t)});
        neuZeigen();
    });
    QObject::connect(start, &QPushButton::clicked, &d, [&] {
        const ScheduleEntry* x = terminMitId(s, entryId);
        if (const auto t = zeitWaehlen(&d, _uhrzeit(x ? x->time : QString(), 19), {}))
            T::updateScheduleEntry(s, entryId, {.time = _hhmm(*t)});
        neuZeigen();
    });
    QObject::connect(ende, &QPushButton::clicked, &d, [&] {
        const ScheduleEntry* x = terminMitId(s, entryId);
        // The end picker opens on the stored end, else on the start, else on 22:00. With a start
        // of 19:30 and no end it opens on 19:30.
        const QString basis = x && !x->endTime.isEmpty() ? x->endTime : (x ? x->time : QString());
        if (const auto t = zeitWaehlen(&d, _uhrzeit(basis, 22), {}))
            T::updateScheduleEntry(s, entryId, {.endTime = _hhmm(*t)});
        neuZeigen();
    });
    QObject::connect(endeWeg, &QToolButton::clicked, &d, [&] {
        // An empty text stands for no end; neuZeigen then shows "--:--" and hides this button.
        T::updateScheduleEntry(s, entryId, {.endTime = QString()});
        neuZeigen();
    });
    QObject::connect(wer, &QPushButton::clicked, &d, [&] {
        _werKommtFragen(&d, s, entryId);
        neuZeigen();
    });
    QObject::connect(loeschen, &QPushButton::clicked, &d, [&] {
        // Deletes without asking and closes right away; there is no entry left for neuZeigen to
        // show.
        T::deleteScheduleEntry(s, entryId);
        d.accept();
    });
    QObject::connect(fertig, &QPushButton::clicked, &d, &QDialog::accept);
    d.exec();
}

}  // namespace kulisso::termine_ui
