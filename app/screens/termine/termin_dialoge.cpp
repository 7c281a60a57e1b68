/*
 * Supplies the date and time helpers, the modal dialogs and the type chip with which an
 * appointment is edited. The pickers run a dialog with exec() and return an empty optional on
 * cancel, so asking for a value stays apart from storing it. The functions that change an entry
 * take its id, look it up afresh when needed and write through AppStateScheduleOps. The
 * called-roles dialog saves at each tick and rebuilds itself from the resulting notice, while the
 * new-type dialog writes only on its create button. TypeChip opens typMenue, which reports a key
 * to its callback; the reserved key for a new type leads on to _showNewTypeDialog.
 */
#include "screens/termine/termin_dialoge.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stand_ansicht.h"
#include "views/stil/theme.h"
#include "views/felder/uhrzeit_feld.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kulisso::termine_ui {

namespace T = AppStateScheduleOps;

// Returns the first entry with this id, or null without a current production or a match. The
// pointer goes straight into the production's schedule, so use it at once and don't keep it across
// a change to the schedule.
const ScheduleEntry* terminMitId(const AppState& s, const QString& id) {
    if (const Production* p = s.currentProduction())
        for (const ScheduleEntry& e : p->schedule)
            if (e.id == id) return &e;
    return nullptr;
}

// Reads year-month-day text; parts after the third are ignored. Empty text, fewer than three parts
// or a part that is no whole number gives nullopt, so "2024-05-01T10" is refused because "01T10"
// does not convert.
std::optional<QDate> _parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QStringList teile = text.split(u'-');
    if (teile.size() < 3) return std::nullopt;
    int zahl[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        zahl[i] = teile[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Month and day beyond their ranges carry over, as a calendar counting on would.
    const QDate basis(zahl[0], 1, 1);
    // QDate knows no year 0, so such a text ends here. Otherwise counting starts from 1 January:
    // "2024-13-01" adds 12 months and gives 2025-01-01, and "2024-02-30" adds 29 days to 1
    // February and gives 2024-03-01.
    if (!basis.isValid()) return std::nullopt;
    const QDate tag = basis.addMonths(zahl[1] - 1).addDays(zahl[2] - 1);
    if (!tag.isValid()) return std::nullopt;
    return tag;
}

// An invalid time gives an empty string, since QTime::toString returns none for it.
QString _hhmm(const QTime& zeit) { return zeit.toString(QStringLiteral("HH:mm")); }

// Pads with zeros, so 7 March 2025 becomes "2025-03-07". For four-digit years the texts therefore
// sort in date order, and _parse reads them back to the same day.
QString _iso(const QDate& tag) {
    return QStringLiteral("%1-%2-%3")
        .arg(tag.year(), 4, 10, QChar(u'0'))
        .arg(tag.month(), 2, 10, QChar(u'0'))
        .arg(tag.day(), 2, 10, QChar(u'0'));
}

// Falls back to the full hour `stunde` (0 to 23) when the text holds no readable time. Otherwise
// the minutes are split and the hour wraps at midnight: 1110 gives 18:30, and 1440 would give 24 %
// 24 = 0, so 00:00.
QTime _uhrzeit(const QString& text, int stunde) {
    const auto m = terminMinuten(text);
    if (!m) return QTime(stunde, 0);
    return QTime((*m / 60) % 24, *m % 60);
}

// Needs a valid date: dayOfWeek() runs from 1 for Monday to 7 for Sunday, and the table is indexed
// with that less one. An invalid date has weekday 0 and would index before the table.
QString wochentagKurz(const QDate& tag) {
    static const char* const namen[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return QString::fromLatin1(namen[tag.dayOfWeek() - 1]);
}

// `monat` must be 1 to 12, as it indexes the table directly. The umlaut in "Mär" is why the text
// is read as UTF-8 and not as Latin-1 like the weekdays.
QString monatKurz(int monat) {
    static const char* const namen[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return QString::fromUtf8(namen[monat - 1]);
}

QString monatLang(int monat) {
    static const char* const namen[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return QString::fromUtf8(namen[monat - 1]);
}

// Gives for example "Mo, 3. Mär 2025". The names are German whatever language is set, and the date
// must be valid for both table lookups.
QString _fmtFull(const QDate& tag) {
    return wochentagKurz(tag) + QStringLiteral(", ") + QString::number(tag.day()) + QStringLiteral(". ") +
           monatKurz(tag.month()) + u' ' + QString::number(tag.year());
}

// Builds one clash line: the name, then whether it is booked (a place) or called (a role), then
// the other appointment. `k.anderer` is followed without a check, so the conflict must be used
// while the entry it points to still exists.
QString _konfliktText(const AppLocalizations& l, const AppState& s, const TerminKonflikt& k) {
    const ScheduleEntry& o = *k.anderer;
    // An entry with a blank title is named by its type's label, so the line still says what it
    // clashes with.
    QString name = o.title.trimmed().isEmpty() ? T::schedTypeLabel(s, o.type) : o.title.trimmed();
    const QString zeit = terminZeit(o, l.waehle(QStringLiteral("bis"), QStringLiteral("to")));
    if (!zeit.isEmpty()) name += QStringLiteral(", ") + zeit;
    return k.name +
           (k.istOrt ? l.waehle(QStringLiteral(" ist zur selben Zeit belegt: "), QStringLiteral(" is booked at the same time: "))
                     : l.waehle(QStringLiteral(" ist zur selben Zeit gerufen: "), QStringLiteral(" is called at the same time: "))) +
           name;
}

// ---- Pickers -------------------------------------------------------------------------------

namespace {

// Makes the OK and Cancel row without a parent; the caller's layout takes ownership when it adds
// the box. QDialog::accept is virtual, so the connection also reaches an override such as
// ZeitDialog::accept.
QDialogButtonBox* knoepfe(QDialog* d) {
    const AppLocalizations& l = AppLocalizations::of(d);
    auto* box = new QDialogButtonBox;
    box->addButton(l.waehle(QStringLiteral("OK"), QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    box->addButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

}  // namespace

// `erster` must not lie after `letzter`, because std::clamp is only defined for an ordered range.
DatumDialog::DatumDialog(QWidget* parent, const QDate& start, const QDate& erster, const QDate& letzter,
                         const QString& titel)
    : QDialog(parent) {
    setObjectName(QStringLiteral("termin-datum-dialog"));
    setWindowTitle(titel);
    auto* s = new QVBoxLayout(this);
    if (!titel.isEmpty()) s->addWidget(new QLabel(titel));
    kalender_ = new QCalendarWidget;
    kalender_->setFirstDayOfWeek(Qt::Monday);
    kalender_->setDateRange(erster, letzter);
    // A date outside the range (from an imported calendar) opens on the nearest allowed day.
    kalender_->setSelectedDate(std::clamp(start, erster, letzter));
    s->addWidget(kalender_);
    s->addWidget(knoepfe(this));
}

QDate DatumDialog::datum() const { return kalender_->selectedDate(); }

// Blocks until the dialog closes. Cancelling gives nullopt, which a caller can tell apart from
// confirming the date it proposed.
std::optional<QDate> datumWaehlen(QWidget* parent, const QDate& start, const QDate& erster, const QDate& letzter,
                                  const QString& titel) {
    DatumDialog d(parent, start, erster, letzter, titel);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.datum();
}

ZeitDialog::ZeitDialog(QWidget* parent, const QTime& start, const QString& titel) : QDialog(parent) {
    setObjectName(QStringLiteral("termin-zeit-dialog"));
    setWindowTitle(titel);
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* s = new QVBoxLayout(this);
    if (!titel.isEmpty()) s->addWidget(new QLabel(titel));
    feld_ = new UhrzeitFeld;
    // Only hour and minute go into the field, so seconds in `start` are dropped.
    feld_->setZeit(QTime(start.hour(), start.minute()));
    s->addWidget(feld_);
    auto* hinweis = new QLabel(l.waehle(QStringLiteral("Uhrzeit als HH:MM, von 0:00 bis 23:59"),
                                        QStringLiteral("Time as HH:MM, from 0:00 to 23:59")));
    hinweis->setObjectName(QStringLiteral("zeit-unlesbar"));
    QPalette pal = hinweis->palette();
    pal.setColor(QPalette::WindowText, AppTheme::aktuell().gefahr);
    hinweis->setPalette(pal);
    // The hint starts hidden and appears only once the field reports unreadable text.
    hinweis->setVisible(false);
    s->addWidget(hinweis);
    QDialogButtonBox* box = knoepfe(this);
    s->addWidget(box);
    // The button is found by its role because knoepfe returns just the box. That box has exactly
    // one button with AcceptRole; without it ok_ would stay null and the next use would fail.
    ok_ = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) ok_ = qobject_cast<QPushButton*>(b);
    ok_->setObjectName(QStringLiteral("zeit-ok"));
    // A text that reads as no time cannot be confirmed: OK (and Enter) wait for one.
    connect(feld_, &UhrzeitFeld::lesbarGeaendert, this, [this, hinweis](bool lesbar) {
        ok_->setEnabled(lesbar);
        hinweis->setVisible(!lesbar);
    });
    feld_->setFocus();
}

// Second guard besides the disabled button: however accept() is reached, an unreadable text keeps
// the dialog open, so zeitWaehlen does not get an accepted result from it.
void ZeitDialog::accept() {
    if (!feld_->lesbar()) return;
    QDialog::accept();
}

// A field without a value gives an invalid QTime here, so read this after the dialog was accepted,
// as zeitWaehlen does.
QTime ZeitDialog::zeit() const { return feld_->zeit().value_or(QTime()); }

std::optional<QTime> zeitWaehlen(QWidget* parent, const QTime& start, const QString& titel) {
    ZeitDialog d(parent, start, titel);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.zeit();
}

// Asks for the end after a start is known and stores it. Cancel also writes: it sets an empty end,
// so an end the entry had before is not kept.
void _endeFragen(QWidget* kontext, AppState& s, const QString& entryId, const QTime& start) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // Proposes three hours after the start, wrapping past midnight: 19:30 gives 22:30, and 22:30
    // gives (22 + 3) % 24 = 1, so 01:30.
    const QTime vorschlag((start.hour() + 3) % 24, start.minute());
    const auto ende = zeitWaehlen(kontext, vorschlag,
                                  l.waehle(QStringLiteral("Bis wann? Abbrechen lässt das Ende offen"),
                                           QStringLiteral("Until when? Cancel leaves the end open")));
    T::updateScheduleEntry(s, entryId, {.endTime = ende ? _hhmm(*ende) : QString()});
}

// ---- Called roles ------------------------------------------------------------------------------

namespace {

// The dialog's content: built from the state on every notice, so each tick shows at once.
class WerKommtInhalt : public StandAnsicht {
public:
    // The column must exist before the first build, since aufbauen starts by emptying it. `s` and
    // `dialog` are only referred to and must outlive this widget; the entry is held by id because
    // its address may change with the schedule.
    WerKommtInhalt(AppState& s, QString id, QDialog* dialog) : state_(s), id_(std::move(id)), dialog_(dialog) {
        spalte_ = new QVBoxLayout(this);
        folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Szenen | Aenderung::Einstellungen);
        sofortAufbauen();
    }

protected:
    // Clears the column and builds it anew from the state. A tick does not alter the rows itself:
    // it updates the entry, the notice leads back here, and the new boxes show what was stored.
    void aufbauen() override {
        // The old rows go at once from the dialog (one of them may be sending the
        // change that led here, so it is deleted later).
        while (QLayoutItem* it = spalte_->takeAt(0)) {
            if (QWidget* w = it->widget()) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            // takeAt hands the layout item to the caller. Deleting it frees only the item, not the
            // widget, which is dealt with above.
            delete it;
        }
        const AppLocalizations& l = AppLocalizations::of(this);
        const Production* p = state_.currentProduction();
        // Looked up on each build, as the entry may have been changed, moved or removed since the
        // last one.
        const ScheduleEntry* e = nullptr;
        if (p)
            for (const ScheduleEntry& x : p->schedule)
                if (x.id == id_) e = &x;
        // Gone: nothing at all; the dialog stays open, empty, until dismissed.
        if (!e) return;
        auto* titel = new QLabel(l.waehle(QStringLiteral("Wer kommt zu diesem Termin?"),
                                          QStringLiteral("Who is called for this appointment?")));
        QFont f = titel->font();
        f.setBold(true);
        f = schriftMal(f, 1.2);
        titel->setFont(f);
        spalte_->addWidget(titel);
        // Adds the label to the column and returns it, so a caller can still style it, as the two
        // section headings do.
        const auto text = [&](const QString& t, bool grau = false) {
            auto* lab = new QLabel(t);
            lab->setWordWrap(true);
            if (grau) {
                QPalette pal = lab->palette();
                pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
                lab->setPalette(pal);
            }
            spalte_->addWidget(lab);
            return lab;
        };
        // The hint replaces both sections only when there are neither scenes nor roles. If just
        // one kind is missing, its section is left out below.
        if (p->scenes.isEmpty() && p->roles.isEmpty()) {
            text(l.waehle(QStringLiteral("Noch keine Rollen und Szenen. Rollen legst du im Regiebuch unter „Besetzung / Rollen“ an, Szenen im Cue Planer."),
                          QStringLiteral("No roles or scenes yet. Add roles in the Prompt Book under “Cast / roles”, scenes in the Cue Planner.")),
                 true);
        } else {
            text(l.waehle(QStringLiteral("Wähle die Szenen, die geprobt werden. Wer darin auftritt, ist gerufen. Weitere Rollen rufst du eigens."),
                          QStringLiteral("Pick the scenes being rehearsed. Everyone who appears in them is called. You can call further roles yourself.")),
                 true);
            const RollenJeSzene rollen = rollenJeSzene(*p);
            // Role id -> number of the first chosen scene it stands in.
            QHash<QString, int> ueberSzene;
            for (qsizetype i = 0; i < p->scenes.size(); ++i) {
                // Walks the production's scenes and not the entry's list, so an id in the entry
                // that matches no scene has no effect. The first hit stays: a role in chosen
                // scenes 2 and 5 is noted under 2. Numbers start at 1, which leaves 0 free for "in
                // none".
                if (!e->szenen.contains(p->scenes[i].id)) continue;
                for (const QString& r : rollen.value(p->scenes[i].id))
                    if (!ueberSzene.contains(r)) ueberSzene.insert(r, int(i + 1));
            }
            AppState* s = &state_;
            const QString id = id_;
            if (!p->scenes.isEmpty()) {
                text(l.waehle(QStringLiteral("Szenen"), QStringLiteral("Scenes")))->setStyleSheet(QStringLiteral("font-weight: bold"));
                for (qsizetype i = 0; i < p->scenes.size(); ++i) {
                    const Scene& sz = p->scenes[i];
                    const QString t = sz.title.trimmed();
                    QStringList namen;
                    // The names follow the order of the production's roles, not the order in which
                    // they enter the scene.
                    const QStringList auf = rollen.value(sz.id);
                    for (const Role& r : p->roles)
                        if (auf.contains(r.id)) namen << r.name;
                    // The label reads for example "2  Garten", with the names of those who appear
                    // on a second line. A scene without a title shows its number alone.
                    auto* box = new QCheckBox(QString::number(i + 1) + (t.isEmpty() ? QString() : QStringLiteral("  ") + t) +
                                              (namen.isEmpty() ? QString() : u'\n' + namen.join(QStringLiteral(", "))));
                    box->setObjectName(QStringLiteral("wer-szene-") + sz.id);
                    // Set before the signal is connected, otherwise building the box would itself
                    // fire toggled and write to the state.
                    box->setChecked(e->szenen.contains(sz.id));
                    const QString szId = sz.id;
                    // The lambda holds ids and the state by value, not `e` or `sz`, which point
                    // into data that may have changed by the time of the click. The box is the
                    // context, so the connection ends with it.
                    connect(box, &QCheckBox::toggled, box, [s, id, szId](bool an) {
                        const Production* p = s->currentProduction();
                        if (!p) return;
                        for (const ScheduleEntry& x : p->schedule) {
                            if (x.id != id) continue;
                            // The list is copied from the entry as it is now, changed and written
                            // back whole, so scenes ticked earlier are kept. removeAll also clears
                            // an id that was stored twice.
                            QStringList l = x.szenen;
                            if (an) l.append(szId);
                            else l.removeAll(szId);
                            T::updateScheduleEntry(*s, id, {.szenen = l});
                            // Leaves the loop at once, because the update may change the very
                            // schedule being walked through.
                            return;
                        }
                    });
                    spalte_->addWidget(box);
                }
            }
            if (!p->roles.isEmpty()) {
                text(l.waehle(QStringLiteral("Rollen"), QStringLiteral("Roles")))->setStyleSheet(QStringLiteral("font-weight: bold"));
                for (const Role& r : p->roles) {
                    QString titel = r.name.isEmpty() ? QStringLiteral("?") : r.name;
                    // A group shows its size behind the name, for example "Chor 12"; a size of 0
                    // is not shown.
                    if (r.gruppe && r.staerke > 0) titel += u' ' + QString::number(r.staerke);
                    QStringList unter;
                    if (!r.darsteller().trimmed().isEmpty()) unter << r.darsteller().trimmed();
                    // 0 means that no chosen scene calls this role.
                    const int via = ueberSzene.value(r.id, 0);
                    if (via > 0) unter << l.waehle(QStringLiteral("über Szene "), QStringLiteral("via scene ")) + QString::number(via);
                    auto* zeile = new QWidget;
                    auto* z = new QHBoxLayout(zeile);
                    z->setContentsMargins(0, 0, 0, 0);
                    auto* box = new QCheckBox(titel + (unter.isEmpty() ? QString() : u'\n' + unter.join(QStringLiteral(" \u00B7 "))));
                    box->setObjectName(QStringLiteral("wer-rolle-") + r.id);
                    // A role called through a scene is ticked and locked, since unticking it could
                    // not undo the scene's call. The entry's own role list stays untouched: a role
                    // also called directly remains ticked once the scene is removed, any other
                    // becomes unticked.
                    box->setChecked(via > 0 || e->rollen.contains(r.id));
                    box->setEnabled(via == 0);
                    // The role's colour as a dot, a group sign for a group.
                    QPixmap punkt(r.gruppe ? 26 : 10, 10);
                    punkt.fill(Qt::transparent);
                    {
                        // The inner block ends the painter before the pixmap is handed to the
                        // icon.
                        QPainter pm(&punkt);
                        pm.setRenderHint(QPainter::Antialiasing);
                        pm.setPen(Qt::NoPen);
                        pm.setBrush(QColor::fromRgba(QRgb(r.color)));
                        pm.drawEllipse(QRectF(0.5, 0.5, 9, 9));
                        if (r.gruppe) zeichneIcon(pm, QRectF(12, -1, 12, 12), ic::groups, QColor::fromRgba(QRgb(r.color)), 12);
                    }
                    box->setIcon(QIcon(punkt));
                    const QString rId = r.id;
                    connect(box, &QCheckBox::toggled, box, [s, id, rId](bool an) {
                        // Same pattern as for the scenes: read the entry as it stands at the
                        // click, change a copy of its role list, write it back and leave the loop.
                        const Production* p = s->currentProduction();
                        if (!p) return;
                        for (const ScheduleEntry& x : p->schedule) {
                            if (x.id != id) continue;
                            QStringList l = x.rollen;
                            if (an) l.append(rId);
                            else l.removeAll(rId);
                            T::updateScheduleEntry(*s, id, {.rollen = l});
                            return;
                        }
                    });
                    z->addWidget(box);
                    spalte_->addWidget(zeile);
                }
            }
        }
        auto* fertig = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
        fertig->setObjectName(QStringLiteral("wer-fertig"));
        // Only closes the dialog; the ticks were stored as they were made.
        connect(fertig, &QPushButton::clicked, dialog_, &QDialog::accept);
        spalte_->addWidget(fertig, 0, Qt::AlignRight);
    }

private:
    AppState& state_;
    QString id_;
    QDialog* dialog_;
    QVBoxLayout* spalte_;
};

}  // namespace

// Returns nothing and ignores how the dialog was closed, because each tick has already been saved
// and Escape takes none back.
void _werKommtFragen(QWidget* kontext, AppState& s, const QString& entryId) {
    QDialog d(kontext);
    d.setObjectName(QStringLiteral("wer-kommt-dialog"));
    auto* s1 = new QVBoxLayout(&d);
    auto* rollen = new QScrollArea;
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    auto* inhalt = new WerKommtInhalt(s, entryId, &d);
    // The content is fixed at 460 inside an area at least 480 wide, so long names wrap or grow
    // downwards within the scroll area, and a vertical bar of up to 20 pixels still fits beside
    // it.
    inhalt->setFixedWidth(460);
    rollen->setWidget(inhalt);
    rollen->setMinimumWidth(480);
    s1->addWidget(rollen);
    d.resize(500, 560);
    d.exec();
}

// ---- Appointment types ------------------------------------------------------------------------

namespace {

// Draws a 10 pixel dot with a 1 pixel margin. The colour's lower 32 bits are read as ARGB, so a
// value without its alpha byte would draw nothing visible.
QIcon punktIcon(int64_t farbe) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(QRgb(farbe)));
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pm);
}

// The eleven palette colours as circles; the chosen one ringed in white with a check.
class FarbWahl : public QWidget {
public:
    // The current choice, read by the new-type dialog when it creates the type. Ring and check are
    // drawn only if it equals a palette entry exactly, alpha included.
    int64_t farbe = 0xFF7E57C2;
    FarbWahl() {
        // Room for two rows: two circles of 26, 8 between them and 4 above and below, 68 in all.
        // Eleven colours fit only with at least six to a row, which takes a width of 196.
        setFixedHeight(2 * 26 + 8 + 8);
        setCursor(Qt::PointingHandCursor);
    }
    // Place of circle i, used for both drawing and hit testing so that the two agree. Circles
    // repeat every 34 pixels (26 plus a gap of 8). At a width of 350 a row holds 358 / 34 = 10, so
    // i = 10 starts the second row at x 4, y 38. The lower bound of 1 avoids dividing by zero in a
    // very narrow widget.
    QRectF kreis(int i) const {
        const int proZeile = std::max(1, (width() + 8) / 34);
        return QRectF(4 + (i % proZeile) * 34, 4 + (i / proZeile) * 34, 26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& farben = T::terminFarben();
        for (int i = 0; i < farben.size(); ++i) {
            const QColor c = QColor::fromRgba(QRgb(farben[i]));
            const QRectF r = kreis(i);
            // The halo is drawn first and reaches 3 pixels beyond the circle, so the circle
            // painted afterwards leaves only its rim visible.
            if (farben[i] == farbe) {
                p.setPen(Qt::NoPen);
                p.setBrush(mitDeckkraft(c, 0.7 * 0.4));
                p.drawEllipse(r.adjusted(-3, -3, 3, 3));
            }
            p.setBrush(c);
            p.setPen(farben[i] == farbe ? QPen(Qt::white, 2.5) : Qt::NoPen);
            p.drawEllipse(r.adjusted(1.25, 1.25, -1.25, -1.25));
            if (farben[i] == farbe) zeichneIcon(p, r, ic::check, Qt::white, 16);
        }
    }
    // Tests the square around each circle, not the round shape. The squares do not overlap, so at
    // most one matches; a click in a gap keeps the present choice.
    void mouseReleaseEvent(QMouseEvent* e) override {
        const auto& farben = T::terminFarben();
        for (int i = 0; i < farben.size(); ++i)
            if (kreis(i).contains(e->position())) {
                farbe = farben[i];
                update();
            }
    }
};

}  // namespace

// Creates a type and then either gives it to the entry or, if no entry id was passed, hands its
// key to `onCreated`; never both. Returns true only when a type was created.
bool _showNewTypeDialog(QWidget* kontext, AppState& s, const QString& assignToEntryId,
                        std::function<void(const QString&)> onCreated) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext);
    d.setObjectName(QStringLiteral("neuer-typ-dialog"));
    d.setWindowTitle(l.waehle(QStringLiteral("Neuer Termin-Typ"), QStringLiteral("New entry type")));
    auto* sp = new QVBoxLayout(&d);
    auto* titel = new QLabel(d.windowTitle());
    titel->setStyleSheet(QStringLiteral("font-weight: bold"));
    sp->addWidget(titel);
    sp->addWidget(new QLabel(QStringLiteral("Name")));
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("neuer-typ-name"));
    sp->addWidget(name);
    sp->addWidget(new QLabel(l.waehle(QStringLiteral("Farbe"), QStringLiteral("Colour"))));
    auto* farbe = new FarbWahl;
    farbe->setObjectName(QStringLiteral("neuer-typ-farbe"));
    sp->addWidget(farbe);
    auto* box = new QDialogButtonBox;
    auto* abbrechen = box->addButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    // With ActionRole the button box neither accepts the dialog nor makes this button the default.
    // Together with autoDefault switched off, Enter in the name field does not create a half-typed
    // type.
    auto* anlegen = box->addButton(l.waehle(QStringLiteral("Anlegen"), QStringLiteral("Create")), QDialogButtonBox::ActionRole);
    anlegen->setObjectName(QStringLiteral("neuer-typ-anlegen"));
    anlegen->setAutoDefault(false);
    abbrechen->setAutoDefault(false);
    sp->addWidget(box);
    d.setFixedWidth(360);
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    QString neu;
    // Capturing by reference works because exec() below keeps this function, and with it `neu`,
    // alive while the button can be clicked.
    QObject::connect(anlegen, &QPushButton::clicked, &d, [&] {
        // A blank name creates nothing; the dialog stays open.
        if (name->text().trimmed().isEmpty()) return;
        neu = T::addScheduleType(s, name->text().trimmed(), farbe->farbe);
        d.accept();
    });
    name->setFocus();
    if (d.exec() != QDialog::Accepted || neu.isEmpty()) return false;
    if (!assignToEntryId.isEmpty()) T::updateScheduleEntry(s, assignToEntryId, {.type = neu});
    else if (onCreated) onCreated(neu);
    return true;
}

// Shows the types below `unter` and calls `gewaehlt` with the chosen key, or not at all when the
// menu is dismissed or a type deleted. The entry for a new type passes "__new_type__", which the
// callback must handle itself and not store as a type. `mitSonstiges` set to false leaves out the
// key "sonstiges".
void typMenue(QWidget* unter, AppState& s, bool mitSonstiges, std::function<void(const QString&)> gewaehlt) {
    const AppLocalizations& l = AppLocalizations::of(unter);
    QMenu menue(unter);
    menue.setObjectName(QStringLiteral("termin-typ-menue"));
    QString wahl;
    QString loeschen;
    for (const QString& key : T::schedTypeOrder(s)) {
        if (!mitSonstiges && key == u"sonstiges") continue;
        const QString label = T::schedTypeLabel(s, key);
        if (!T::isCustomScheduleType(s, key)) {
            QAction* a = menue.addAction(punktIcon(T::schedTypeColor(s, key)), label);
            a->setData(key);
            continue;
        }
        // A custom type carries a trash at its end, which deletes it without a question.
        auto* wa = new QWidgetAction(&menue);
        auto* zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("typ-") + key);
        auto* z = new QHBoxLayout(zeile);
        z->setContentsMargins(8, 2, 6, 2);
        auto* knopf = new QPushButton(punktIcon(T::schedTypeColor(s, key)), label);
        knopf->setFlat(true);
        knopf->setStyleSheet(QStringLiteral("text-align: left"));
        // `key` is copied because it refers into a list that is gone after the loop, while the
        // click comes later. The other captures are locals that last until menue.exec returns.
        QObject::connect(knopf, &QPushButton::clicked, &menue, [&, key] {
            wahl = key;
            menue.close();
        });
        z->addWidget(knopf, 1);
        auto* trash = new DeleteButton(
            [&, key] {
                loeschen = key;
                menue.close();
            },
            l.waehle(QStringLiteral("Typ löschen"), QStringLiteral("Delete type")), 16);
        trash->setObjectName(QStringLiteral("typ-loeschen-") + key);
        z->addWidget(trash);
        wa->setDefaultWidget(zeile);
        menue.addAction(wa);
    }
    menue.addSeparator();
    QAction* neu = menue.addAction(alsQIcon(ic::add, farben::akzent, 16), l.waehle(QStringLiteral("Neuer Typ…"), QStringLiteral("New type…")));
    neu->setData(QStringLiteral("__new_type__"));
    // Overwrites `wahl` only if exec returns an action. A click on a custom type's button sets
    // `wahl` and closes the menu itself, so exec returns null and that choice must survive.
    if (QAction* a = menue.exec(unter->mapToGlobal(QPoint(0, unter->height())))) wahl = a->data().toString();
    // Deleting is done after the menu has closed, not in the click handler, and ends the call
    // without reporting a choice.
    if (!loeschen.isEmpty()) {
        T::deleteScheduleType(s, loeschen);
        return;
    }
    if (!wahl.isEmpty()) gewaehlt(wahl);
}

TypeChip::TypeChip(AppState& s, QWidget* parent) : QWidget(parent), state_(s) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Typ ändern"), QStringLiteral("Change type")));
}

// Points the chip at an entry, so one chip can be reused for another. It repaints even when the
// type key is the same, as label and colour are read from the state at painting time. The layout
// is told only when the key changes, since the width depends on the label.
void TypeChip::zeigen(const QString& entryId, const QString& typ) {
    id_ = entryId;
    if (typ_ == typ) {
        update();
        return;
    }
    typ_ = typ;
    updateGeometry();
    update();
}

QString TypeChip::label() const { return T::schedTypeLabel(state_, typ_); }

// The 40 pixels are 20 on the left for the dot and 20 on the right for the arrow, the same margins
// paintEvent leaves. The weight must match the one used there, or the text would be cut although
// there seemed to be room.
QSize TypeChip::sizeHint() const {
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    return {QFontMetrics(f).horizontalAdvance(label()) + 40, 24};
}

// Lets a long label shrink, but not a short one: a hint of 300 may go down to 240, leaving 200 for
// the elided text, while a hint of 120 is also the minimum.
QSize TypeChip::minimumSizeHint() const {
    constexpr int kChipHoechstens = 240;
    const QSize ganz = sizeHint();
    return {qMin(ganz.width(), kChipHoechstens), ganz.height()};
}

void TypeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = QColor::fromRgba(QRgb(T::schedTypeColor(state_, typ_)));
    // Half-pixel insets keep the edges crisp. At a height of 24 the shape is 19 high with a radius
    // of 9.5, which makes the ends fully round.
    const QRectF r = QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(mitDeckkraft(c, 0.16));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setBrush(c);
    p.drawEllipse(QRectF(8, height() / 2.0 - 4, 8, 8));
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(c);
    const QRectF text(20, 0, width() - 40, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(T::schedTypeLabel(state_, typ_), Qt::ElideRight, int(text.width())));
    zeichneIcon(p, QRectF(width() - 20, 0, 16, height()), ic::expand_more, mitDeckkraft(c, 0.8), 16);
}

// Reacts to the left button only, and only if it is released over the chip, so dragging off
// cancels the click.
void TypeChip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    QPointer<TypeChip> self(this);
    AppState* s = &state_;
    // Copied because the menu runs its own event loop, during which zeigen may give this chip
    // another entry. The change then still goes to the one that was clicked.
    const QString id = id_;
    typMenue(this, *s, true, [self, s, id](const QString& key) {
        if (key == u"__new_type__") {
            // The dialog gets the entry's id and assigns the new type itself, so no further update
            // follows here.
            _showNewTypeDialog(self, *s, id);
            return;
        }
        T::updateScheduleEntry(*s, id, {.type = key});
    });
}

}  // namespace kulisso::termine_ui
