#pragma once
// The schedule as a month calendar, Monday first: chips in the colours of their types,
// a tap on a day adds an entry there, a chip dragged onto another day moves its entry
// (only its date), a tap on a chip opens the edit dialog. The shown month is the only
// state; the entries come from the screen at every build.

#include "models/termine.h"
#include "utils/termine/termine.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

class QLabel;

namespace kulisso {

class AppState;

namespace termine_ui {

// The MIME type a dragged chip carries: the entry's id as UTF-8.
inline constexpr const char* kTerminMime = "application/x-kulisso-termin";

// The month the calendar opens on: the first dated entry not before this month, else
// the latest dated entry's month, else this month (first days of months).
QDate eroeffnungsMonat(const QList<ScheduleEntry>& eintraege, const QDate& heute);
// Rows of the month grid (four to six).
int rasterZeilen(const QDate& monat);

class MonatsRaster;

class CalendarView : public QWidget {
    Q_OBJECT
public:
    CalendarView(AppState& s, QWidget* parent = nullptr);
    // The entries (display order) and the ids of those double-booked; keeps the month.
    void setzen(const QList<ScheduleEntry>& eintraege, const QSet<QString>& konflikte);
    QDate monat() const { return monat_; }
    void _shift(int monate);
    void heute();
    MonatsRaster* raster() const { return raster_; }
    QLabel* titel() const { return titel_; }

private:
    AppState& state_;
    QDate monat_;
    bool monatGesetzt_ = false;
    QLabel* titel_;
    MonatsRaster* raster_;
    QList<ScheduleEntry> eintraege_;
    QSet<QString> konflikte_;
};

// The grid of one month, painted in one piece.
class MonatsRaster : public QWidget {
    Q_OBJECT
public:
    MonatsRaster(AppState& s, QWidget* parent = nullptr);
    void setzen(const QDate& monat, const QList<ScheduleEntry>& eintraege, const QSet<QString>& konflikte);
    // The cell of a day (empty for a day outside the month) and of a chip.
    QRect zelle(const QDate& tag) const;
    QRect chip(const QString& entryId) const;
    // The ids shown on a day, and the count left out ("+n").
    QStringList chipsAm(const QDate& tag) const;
    int mehrAm(const QDate& tag) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct Chip {
        QString id, label;
        QColor farbe;
        bool konflikt = false, notiz = false;
    };
    QDate tagBei(const QPoint& p) const;
    QString chipBei(const QPoint& p) const;
    void chipMalen(QPainter& p, const QRectF& r, const Chip& c) const;

    AppState& state_;
    QDate monat_;
    QHash<QDate, QList<Chip>> proTag_;
    QPoint druck_;
    QString druckChip_;
    QString ziehend_;
};

// Edits every field of the entry in a dialog; each change is stored at once.
void _editEntry(QWidget* kontext, AppState& s, const QString& entryId, const QStringList& konflikte);

}  // namespace termine_ui
}  // namespace kulisso
