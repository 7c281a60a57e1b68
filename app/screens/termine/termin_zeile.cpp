/*
 * Builds the widgets of one schedule row once and then refills them whenever zeigen binds the row
 * to an entry. The row keeps the id but no pointer to the entry, so the pickers, the location menu
 * and the done sign look the entry up again when used and stop if it is gone. Changes go into the
 * state through AppStateScheduleOps under that id, and the handlers leave the blocks and signs as
 * they are until zeigen is called with the new values. Until the first zeigen call the id is
 * empty, so a row has to be bound before it is used.
 */
#include "screens/termine/termin_zeile.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "screens/termine/termin_dialoge.h"
#include "utils/termine/termine.h"
#include "views/knoepfe/hoverable.h"
#include "views/knoepfe/knoepfe.h"
#include "views/felder/stand_feld.h"
#include "views/termine/standardorte_liste.h"
#include "views/stil/theme.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kulisso::termine_ui {

namespace T = AppStateScheduleOps;

// A block of one or two painted lines that opens a picker on a tap.
class TerminBlock : public QWidget {
public:
    TerminBlock(int breite, std::function<void()> tap) : tap_(std::move(tap)) {
        setFixedWidth(breite);
        setCursor(Qt::PointingHandCursor);
    }
    // Replaces the whole content in one go. Leaving out the icon clears the one from an earlier
    // call, so a row that moves from an undated to a dated entry loses its calendar sign.
    void setzen(const QString& oben, const QString& unten, const QColor& farbe, const QColor& grund, bool fett,
                bool mono, std::optional<Icon> icon = std::nullopt) {
        oben_ = oben;
        unten_ = unten;
        farbe_ = farbe;
        grund_ = grund;
        fett_ = fett;
        mono_ = mono;
        icon_ = icon;
        update();
    }
    QString oben() const { return oben_; }
    QString unten() const { return unten_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A fully transparent ground is skipped, so the card painted by the row shows through. The
        // time block uses this, while the date block passes a tint of the type's colour.
        if (grund_.alpha() > 0) p.fillRect(rect(), grund_);
        QFont f = font();
        if (mono_) f.setFamily(QStringLiteral("monospace"));
        f.setBold(fett_);
        p.setFont(f);
        // Both lines are placed around the middle. In a row 86 high with margins of 4 and 8 the
        // block is 74 high, so mitte is 37: the upper line sits on the bottom of 17 to 37 and the
        // lower one hangs from 39. With an icon, the icon takes 15 to 35 and the upper text moves
        // down to 35 to 53, into the space of the lower line, so an icon goes with an empty unten.
        const int mitte = height() / 2;
        QRectF oben(0, mitte - 20, width(), 20);
        if (icon_) {
            zeichneIcon(p, QRectF(0, mitte - 22, width(), 20), *icon_, AppTheme::aktuell().textLeise, 16);
            oben = QRectF(0, mitte - 2, width(), 18);
        }
        p.setPen(farbe_);
        p.drawText(oben, Qt::AlignHCenter | Qt::AlignBottom, oben_);
        if (!unten_.isEmpty()) {
            QFont k = font();
            k = schriftMal(k, 0.8);
            p.setFont(k);
            p.setPen(AppTheme::aktuell().textLeise);
            p.drawText(QRectF(0, mitte + 2, width(), 18), Qt::AlignHCenter | Qt::AlignTop, unten_);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release outside the block does nothing, so a press can be called off by dragging away
        // before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    std::function<void()> tap_;
    QString oben_, unten_;
    QColor farbe_, grund_;
    bool fett_ = false, mono_ = false;
    std::optional<Icon> icon_;
};

namespace {

// A sign that runs `tap` (the called-roles button, the done toggle, the place sign).
class Zeichen : public QWidget {
public:
    Zeichen(Icon icon, std::function<void()> tap) : icon_(icon), tap_(std::move(tap)) {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        // With WA_Hover Qt repaints the widget when the pointer enters or leaves. Without it the
        // darker shade chosen in paintEvent through underMouse could appear late or stay behind.
        setAttribute(Qt::WA_Hover);
    }
    void setzen(Icon icon, const QColor& farbe) {
        icon_ = icon;
        farbe_ = farbe;
        update();
    }
    Icon icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = underMouse() ? farbe_.darker(125) : farbe_;
        // While pressed, the sign shrinks to nine tenths around its centre: of 28 pixels 25.2
        // remain, with a 1.4 pixel margin on both sides, and the icon size goes from 20 to 18.
        const qreal s = gedrueckt_ ? 0.9 : 1.0;
        const QRectF r(width() * (1 - s) / 2, height() * (1 - s) / 2, width() * s, height() * s);
        zeichneIcon(p, r, icon_, c, 20 * s);
    }
    void mousePressEvent(QMouseEvent*) override {
        gedrueckt_ = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        gedrueckt_ = false;
        update();
        // The tap runs last, after the pressed state is cleared. It may open a menu that blocks
        // until it is closed, and the sign would otherwise stay shrunken for that long.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    Icon icon_;
    QColor farbe_ = Qt::gray;
    std::function<void()> tap_;
    bool gedrueckt_ = false;
};

// Makes a frameless cell that reads as plain text in the card. The title uses the heavy weight;
// place and note use the smaller font and the quiet text colour. The caller adds it to a layout,
// which gives it its parent.
StandFeld* zelle(bool fett, bool klein, const QString& name) {
    auto* f = new StandFeld;
    f->setObjectName(name);
    f->setFrame(false);
    QFont font = f->font();
    if (fett) font.setWeight(QFont::Black);
    if (klein) font = schriftMal(font, 0.9);
    f->setFont(font);
    if (klein) {
        QPalette pal = f->palette();
        pal.setColor(QPalette::Text, AppTheme::aktuell().textLeise);
        f->setPalette(pal);
    }
    return f;
}


}  // namespace

SchedRow::SchedRow(AppState& s, QWidget* parent) : QWidget(parent), state_(s) {
    const AppLocalizations& l = AppLocalizations::of(this);
    setFixedHeight(kHoehe);
    auto* z = new QHBoxLayout(this);
    // The bottom margin is larger than the top one because paintEvent ends the card about 4 pixels
    // above the row's lower edge. On the left, 8 pixels keep the date block clear of the 4 pixel
    // colour stripe.
    z->setContentsMargins(8, 4, 8, 8);
    z->setSpacing(6);
    datum_ = new TerminBlock(96, [this] { _pickDate(); });
    zeit_ = new TerminBlock(60, [this] { _pickTime(); });
    chip_ = new TypeChip(state_);
    z->addWidget(datum_);
    z->addWidget(zeit_);
    z->addWidget(chip_, 0, Qt::AlignTop);

    auto* mitte = new QVBoxLayout;
    mitte->setSpacing(0);
    auto* z1 = new QHBoxLayout;
    warnung_ = new QLabel;
    warnung_->setObjectName(QStringLiteral("termin-doppelt"));
    warnung_->setPixmap(alsQIcon(ic::warning, kTerminAmber, 18).pixmap(18, 18));
    z1->addWidget(warnung_);
    AppState* st = &state_;
    titel_ = zelle(true, false, QStringLiteral("termin-titel"));
    // textEdited fires for typing but not for text set by code, so refilling the cell in zeigen
    // does not write back to the state. The handler reads id_ when it runs, not when it is
    // connected, so it follows the row to another entry. The same holds for the place and note
    // cells.
    connect(titel_, &QLineEdit::textEdited, this, [this, st](const QString& t) { T::updateScheduleEntry(*st, id_, {.title = t}); });
    z1->addWidget(titel_, 1);
    mitte->addLayout(z1);

    auto* z2 = new QHBoxLayout;
    auto* ortKnopf = new Zeichen(ic::place, [this] { _ortMenue(); });
    ortKnopf->setObjectName(QStringLiteral("termin-ort-wahl"));
    ortKnopf->setzen(ic::place, AppTheme::aktuell().textLeise);
    ortKnopf->setToolTip(l.waehle(QStringLiteral("Standardort wählen"), QStringLiteral("Choose default location")));
    z2->addWidget(ortKnopf);
    ort_ = zelle(false, true, QStringLiteral("termin-ort"));
    ort_->setPlaceholderText(l.waehle(QStringLiteral("Ort"), QStringLiteral("Location")));
    connect(ort_, &QLineEdit::textEdited, this, [this, st](const QString& t) { T::updateScheduleEntry(*st, id_, {.location = t}); });
    z2->addWidget(ort_, 1);
    auto* notizIcon = new QLabel;
    notizIcon->setPixmap(alsQIcon(ic::note, AppTheme::aktuell().textLeise, 16).pixmap(16, 16));
    z2->addWidget(notizIcon);
    notiz_ = zelle(false, true, QStringLiteral("termin-notiz"));
    notiz_->setPlaceholderText(l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note")));
    connect(notiz_, &QLineEdit::textEdited, this, [this, st](const QString& t) { T::updateScheduleEntry(*st, id_, {.note = t}); });
    // Place and note share the row alike: a narrow window left the place too short for
    // a stage's name.
    z2->addWidget(notiz_, 1);
    mitte->addLayout(z2);

    auto* z3 = new QHBoxLayout;
    gerufenIcon_ = new QLabel;
    gerufenIcon_->setPixmap(alsQIcon(ic::groups, AppTheme::aktuell().textLeise, 14).pixmap(14, 14));
    z3->addWidget(gerufenIcon_);
    gerufen_ = new QLabel;
    QFont kf = gerufen_->font();
    kf = schriftMal(kf, 0.85);
    gerufen_->setFont(kf);
    QPalette gp = gerufen_->palette();
    gp.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
    gerufen_->setPalette(gp);
    gerufen_->setMinimumWidth(10);
    // The Ignored policy keeps a long list of called roles from widening the row. The label takes
    // the width that is left, and zeigen shortens the text to it.
    gerufen_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    z3->addWidget(gerufen_, 1);
    mitte->addLayout(z3);
    z->addLayout(mitte, 1);

    QPointer<SchedRow> self(this);
    auto* wer = new Zeichen(ic::groups, [self, st] {
        if (self) _werKommtFragen(self, *st, self->id_);
    });
    wer->setToolTip(l.waehle(QStringLiteral("Wer kommt?"), QStringLiteral("Who is called?")));
    wer_ = wer;
    z->addWidget(wer_);
    fertig_ = new Zeichen(ic::check_circle, [this, st] {
        // Inverts the value stored at the moment of the tap rather than the row's own erledigt_,
        // which merely records what was last drawn.
        if (const ScheduleEntry* e = terminMitId(*st, id_)) T::updateScheduleEntry(*st, id_, {.done = !e->done});
    });
    fertig_->setObjectName(QStringLiteral("termin-erledigt"));
    z->addWidget(fertig_);
    auto* loeschen = new DeleteButton([this, st] { T::deleteScheduleEntry(*st, id_); },
                                      l.waehle(QStringLiteral("Termin löschen"), QStringLiteral("Delete entry")), 16);
    loeschen->setObjectName(QStringLiteral("termin-loeschen"));
    z->addWidget(loeschen);
}

// These getters are defined here because the header just forward-declares TerminBlock, and turning
// its pointer into a QWidget pointer needs the full class.
QWidget* SchedRow::datumBlock() const { return datum_; }
QWidget* SchedRow::zeitBlock() const { return zeit_; }
QWidget* SchedRow::konfliktZeichen() const { return warnung_; }

void SchedRow::zeigen(const ScheduleEntry& e, const QStringList& konflikte, const QString& werKommt) {
    const AppLocalizations& l = AppLocalizations::of(this);
    // Has to be worked out before id_ is overwritten, since it decides below whether the cells
    // give up the focus.
    const bool neu = id_ != e.id;
    id_ = e.id;
    zeit_->setObjectName(QStringLiteral("termin-zeit-") + e.id);
    wer_->setObjectName(QStringLiteral("termin-wer-") + e.id);
    gerufen_->setObjectName(QStringLiteral("termin-gerufen-") + e.id);
    farbe_ = T::schedTypeColor(state_, e.type);
    const QColor farbe = QColor::fromRgba(QRgb(farbe_));
    const QColor leise = AppTheme::aktuell().textLeise;

    if (const auto tag = _parse(e.date)) {
        QString jahr = QString::number(tag->year());
        // The comparison is strict, so an entry dated today does not count as past, even if its
        // time has gone by.
        if (*tag < termineJetzt().date()) jahr += QStringLiteral("  · vorbei");
        datum_->setzen(wochentagKurz(*tag) + QStringLiteral(", ") + QString::number(tag->day()) + QStringLiteral(". ") +
                           monatKurz(tag->month()),
                       jahr, farbe, mitDeckkraft(farbe, 0.10), true, false);
    } else {
        datum_->setzen(l.waehle(QStringLiteral("Datum…"), QStringLiteral("Date…")), {}, leise, mitDeckkraft(farbe, 0.10),
                       false, false, ic::event_note);
    }
    // An end time is shown only next to a start time. With 19:30 and 22:00 the block reads "19:30"
    // above "to 22:00"; with an empty start it reads "--:--" and the 22:00 is left out.
    const bool mitStart = !e.time.isEmpty();
    zeit_->setzen(mitStart ? e.time : QStringLiteral("--:--"),
                  mitStart && !e.endTime.isEmpty() ? l.waehle(QStringLiteral("bis "), QStringLiteral("to ")) + e.endTime : QString(),
                  mitStart ? AppTheme::aktuell().text : leise, Qt::transparent, false, true);
    chip_->zeigen(e.id, e.type);

    warnung_->setVisible(!konflikte.isEmpty());
    warnung_->setToolTip(konflikte.join(u'\n'));
    // A new id: the cells belong to another entry now and take its texts even with the focus.
    if (neu) {
        titel_->clearFocus();
        ort_->clearFocus();
        notiz_->clearFocus();
    }
    titel_->setStand(e.title);
    titel_->setPlaceholderText(T::schedTypeLabel(state_, e.type));
    ort_->setStand(e.location);
    // The place is read at a glance: its field takes the width of the place's name (up
    // to a third of a narrow row), the note what is left.
    ort_->setMinimumWidth(std::min(200, ort_->fontMetrics().horizontalAdvance(e.location) + 28));
    notiz_->setStand(e.note);
    // The floor of 40 pixels leaves room for a few letters when the label is still very narrow, as
    // it can be before the layout has run. The full text stays available in the tooltip.
    gerufen_->setText(QFontMetrics(gerufen_->font()).elidedText(werKommt, Qt::ElideRight, std::max(40, gerufen_->width())));
    gerufen_->setToolTip(werKommt);
    gerufen_->setVisible(!werKommt.isEmpty());
    gerufenIcon_->setVisible(!werKommt.isEmpty());

    // The header holds both signs as QWidget because Zeichen is local to this source. The casts
    // are valid as long as the constructor creates wer_ and fertig_ as Zeichen. The groups sign is
    // accented as soon as the entry names a scene or a role.
    static_cast<Zeichen*>(wer_)->setzen(ic::groups, e.szenen.isEmpty() && e.rollen.isEmpty() ? leise : farben::akzent);
    static_cast<Zeichen*>(fertig_)->setzen(e.done ? ic::check_circle : ic::check_box_outline_blank,
                                           e.done ? QColor::fromRgba(0xFF4CAF50) : leise);
    fertig_->setToolTip(e.done ? QStringLiteral("Als offen markieren") : QStringLiteral("Als erledigt markieren"));
    // The effect is touched only when the done state changes, so ordinary refreshes do not rebuild
    // it. The widget owns its effect, and setting nullptr deletes it and restores full opacity.
    // erledigt_ starts as false, matching a new row without an effect.
    if (erledigt_ != e.done) {
        erledigt_ = e.done;
        if (e.done) {
            auto* effekt = new QGraphicsOpacityEffect(this);
            effekt->setOpacity(0.55);
            setGraphicsEffect(effekt);
        } else {
            setGraphicsEffect(nullptr);
        }
    }
    update();
}

void SchedRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF karte = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -4.5);
    QPainterPath pfad;
    pfad.addRoundedRect(karte, 8, 8);
    p.fillPath(pfad, AppTheme::aktuell().karte);
    // The clip makes the square-cornered stripe follow the rounded corners of the card.
    p.setClipPath(pfad);
    p.fillRect(QRectF(karte.left(), karte.top(), 4, karte.height()), QColor::fromRgba(QRgb(farbe_)));
}

void SchedRow::_pickDate() {
    const ScheduleEntry* e = terminMitId(state_, id_);
    if (!e) return;
    // An entry without a readable date opens the picker on today. The id is copied below so that
    // the chosen date goes to the entry the picker was opened for, even if the row is bound to
    // another one meanwhile.
    const QDate start = _parse(e->date).value_or(termineJetzt().date());
    const QString id = id_;
    QPointer<SchedRow> self(this);
    const auto tag = datumWaehlen(this, start, QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (tag) T::updateScheduleEntry(state_, id, {.date = _iso(*tag)});
}

void SchedRow::_pickTime() {
    const ScheduleEntry* e = terminMitId(state_, id_);
    if (!e) return;
    // The id and the state pointer are copied before the picker opens, and e is not used after it
    // returns: by then the row may be gone or show another entry, and the entry itself may have
    // moved or been deleted.
    const QString id = id_;
    AppState* s = &state_;
    QPointer<SchedRow> self(this);
    const auto zeit = zeitWaehlen(this, _uhrzeit(e->time, 10), {});
    if (!zeit) return;
    T::updateScheduleEntry(*s, id, {.time = _hhmm(*zeit)});
    // The end question follows only while the row still stands.
    if (self) _endeFragen(self, *s, id, *zeit);
}

void SchedRow::_ortMenue() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const ScheduleEntry* e = terminMitId(state_, id_);
    if (!e) return;
    QMenu menue(this);
    menue.setObjectName(QStringLiteral("termin-ort-menue"));
    const QStringList& orte = state_.standardLocations;
    // Ignores case, so a stage called "Studio" is not listed a second time beside a default
    // location "studio", and a place differing from a default only in case is not offered for
    // saving.
    const auto istStandard = [&](const QString& t) {
        return std::any_of(orte.begin(), orte.end(), [&](const QString& o) { return o.compare(t, Qt::CaseInsensitive) == 0; });
    };
    // Counts the stages really added, not those in the profile, since unnamed ones and those
    // already among the defaults are skipped. The separator and the "none yet" line depend on this
    // count.
    int buehnen = 0;
    for (const HouseStage& b : state_.houseProfile.stages) {
        const QString name = b.name.trimmed();
        if (name.isEmpty() || istStandard(name)) continue;
        menue.addAction(alsQIcon(ic::curtains, AppTheme::aktuell().textLeise, 16), name)->setData(name);
        ++buehnen;
    }
    if (buehnen > 0) menue.addSeparator();
    if (orte.isEmpty() && buehnen == 0)
        menue.addAction(l.waehle(QStringLiteral("Noch keine Standardorte"), QStringLiteral("No default locations yet")))->setEnabled(false);
    for (const QString& o : orte) menue.addAction(alsQIcon(ic::place, AppTheme::aktuell().textLeise, 16), o)->setData(o);
    menue.addSeparator();
    const QString ort = e->location.trimmed();
    if (!ort.isEmpty() && !istStandard(ort))
        menue.addAction(l.waehle(QStringLiteral("„") + ort + QStringLiteral("“ als Standard speichern"),
                                 QStringLiteral("Save “") + ort + QStringLiteral("” as default")))
            ->setData(QStringLiteral("__save__"));
    menue.addAction(l.waehle(QStringLiteral("Standardorte verwalten…"), QStringLiteral("Manage default locations…")))
        ->setData(QStringLiteral("__manage__"));
    const QString id = id_;
    AppState* s = &state_;
    QPointer<SchedRow> self(this);
    // The field's geometry is relative to the row, its parent, so the row's own mapToGlobal puts
    // the menu at the lower left corner of the location field. A menu closed without a choice
    // returns null.
    QAction* a = menue.exec(mapToGlobal(ort_->geometry().bottomLeft()));
    if (!a) return;
    // The choice is read from the action's data, not its label: place entries carry the name
    // itself, the two commands carry a marker.
    const QString wert = a->data().toString();
    if (wert == u"__save__") s->addStandardLocation(ort);
    else if (wert == u"__manage__") _manageLocationsDialog(self ? self.data() : nullptr, *s);
    else if (!wert.isEmpty()) T::updateScheduleEntry(*s, id, {.location = wert});
}

void _manageLocationsDialog(QWidget* kontext, AppState& s) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext);
    d.setObjectName(QStringLiteral("standardorte-dialog"));
    d.setWindowTitle(l.waehle(QStringLiteral("Standardorte"), QStringLiteral("Default locations")));
    // The layout belongs to the dialog and hands it the widgets added below, so they are destroyed
    // with it when the function ends. exec blocks until the dialog is closed.
    auto* sp = new QVBoxLayout(&d);
    auto* titel = new QLabel(d.windowTitle());
    titel->setStyleSheet(QStringLiteral("font-weight: bold"));
    sp->addWidget(titel);
    sp->addWidget(new StandardorteListe(s, true, 280));
    auto* fertig = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    QObject::connect(fertig, &QPushButton::clicked, &d, &QDialog::accept);
    sp->addWidget(fertig, 0, Qt::AlignRight);
    d.setFixedWidth(360);
    d.exec();
}

}  // namespace kulisso::termine_ui
