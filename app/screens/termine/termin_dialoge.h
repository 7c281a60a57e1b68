#pragma once
// The small pieces the schedule list, its rows and the month calendar share: reading a
// stored date, writing a picked time, the date and time pickers, the end-time
// question, the text of a double booking, the called-roles dialog, the type chip and
// the new-type dialog. Every change goes through `AppStateScheduleOps`; dialogs address
// their entry by id, so an entry deleted meanwhile is simply not found.

#include "utils/termine/termine.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QPushButton;
class QVBoxLayout;

namespace kulisso {

class AppState;
class UhrzeitFeld;
class AppLocalizations;

namespace termine_ui {

// The amber of double bookings.
inline const QColor kTerminAmber = QColor::fromRgba(0xFFE8914A);

// The entry with the id in the current production; null when there is none.
const ScheduleEntry* terminMitId(const AppState& s, const QString& id);

// The calendar date of "YYYY-MM-DD": every part a whole number, at least three parts
// (more are ignored); a month or day beyond its range carries over (2023-02-30 is
// 2 March 2023). None for an empty or unreadable text.
std::optional<QDate> _parse(const QString& text);
// "07:05".
QString _hhmm(const QTime& zeit);
// "2026-03-07".
QString _iso(const QDate& tag);
// The time a picker opens on: the stored time (24:00 as 00:00), else `stunde`:00.
QTime _uhrzeit(const QString& text, int stunde);
// German in both languages: "Mo" … "So", "Jan" … "Dez", "Januar" … "Dezember".
QString wochentagKurz(const QDate& tag);
QString monatKurz(int monat);
QString monatLang(int monat);
// "Fr, 3. Apr 2026".
QString _fmtFull(const QDate& tag);
// "Probebühne ist zur selben Zeit belegt: Bauprobe, 10:00 bis 12:00".
QString _konfliktText(const AppLocalizations& l, const AppState& s, const TerminKonflikt& k);

// Date picker on a calendar, limited to [erster, letzter]; none when cancelled.
class DatumDialog : public QDialog {
    Q_OBJECT
public:
    DatumDialog(QWidget* parent, const QDate& start, const QDate& erster, const QDate& letzter, const QString& titel);
    QCalendarWidget* kalender() const { return kalender_; }
    QDate datum() const;

private:
    QCalendarWidget* kalender_;
};
std::optional<QDate> datumWaehlen(QWidget* parent, const QDate& start, const QDate& erster, const QDate& letzter,
                                  const QString& titel = {});

// Time picker: the time typed as HH:MM in 24 hours, whatever the system's locale; a
// text that reads as no time keeps OK disabled and says so.
class ZeitDialog : public QDialog {
    Q_OBJECT
public:
    ZeitDialog(QWidget* parent, const QTime& start, const QString& titel);
    UhrzeitFeld* feld() const { return feld_; }
    QPushButton* ok() const { return ok_; }
    QTime zeit() const;
    void accept() override;

private:
    UhrzeitFeld* feld_;
    QPushButton* ok_;
};
std::optional<QTime> zeitWaehlen(QWidget* parent, const QTime& start, const QString& titel);

// Asks for the end after a start was picked: proposes start + 3 h; a pick is stored,
// a cancel clears the end.
void _endeFragen(QWidget* kontext, AppState& s, const QString& entryId, const QTime& start);

// The called-roles dialog of an entry (modal; returns when it closes).
void _werKommtFragen(QWidget* kontext, AppState& s, const QString& entryId);

// The new-type dialog; true when it created a type. With an entry id the entry gets
// the type; `onCreated` receives the new key.
bool _showNewTypeDialog(QWidget* kontext, AppState& s, const QString& assignToEntryId = {},
                        std::function<void(const QString&)> onCreated = {});

// Menu of types (built anew when it opens): every key of the order, a trash at custom
// ones, then "Neuer Typ…". `gewaehlt` receives the key or "__new_type__".
void typMenue(QWidget* unter, AppState& s, bool mitSonstiges, std::function<void(const QString&)> gewaehlt);

// The chip of an entry's type; a tap opens the type menu for the entry.
class TypeChip : public QWidget {
    Q_OBJECT
public:
    TypeChip(AppState& s, QWidget* parent = nullptr);
    void zeigen(const QString& entryId, const QString& typ);
    QSize sizeHint() const override;
    // The whole label up to a bound: the row gives its room to the chip before the
    // title, and only a very long type name is cut.
    QSize minimumSizeHint() const override;
    // The label as it reads in full.
    QString label() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    AppState& state_;
    QString id_;
    QString typ_;
};

}  // namespace termine_ui
}  // namespace kulisso
