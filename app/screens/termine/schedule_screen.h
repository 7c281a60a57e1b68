#pragma once
// The schedule tab: the current production's dates as editable rows or as a month
// calendar, the premiere countdown, the double-booking strip, adding with a type
// chosen beforehand and date and time prompts, the default rehearsal plan, and the
// exchange as iCalendar and PDF. Every change goes through `AppStateScheduleOps`; the
// screen keeps the chosen quick-add type and the list/calendar switch, nothing else.

#include "utils/termine/termine.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QLabel;
class QStackedWidget;
class QPushButton;

namespace kulisso {

class AppState;
class PillButton;
class SichtListe;

namespace termine_ui {
class CalendarView;
class SchedRow;
}  // namespace termine_ui

class ScheduleScreen : public StandAnsicht {
    Q_OBJECT
public:
    explicit ScheduleScreen(AppState& state, QWidget* parent = nullptr);
    ~ScheduleScreen() override;

    // The chosen quick-add type (none at first).
    const std::optional<QString>& schnellTyp() const { return schnellTyp_; }
    void setSchnellTyp(const std::optional<QString>& typ);
    bool kalenderAn() const { return kalender_; }
    void setKalender(bool an);

    void _quickAddMenu();
    void _addWithPrompt();
    void _importIcs();
    void _exportIcs();
    void _exportPdf();
    void standardPlan();

    // "Premiere in 3 Tagen" … for a premiere `tage` calendar days away.
    static QString premiereText(int tage, bool englisch);
    // The proposed file name: the production's name with every run of other than
    // A-Z, a-z, 0-9, "_" and "-" as one "_", then the suffix.
    static QString dateiName(const QString& name, const QString& endung);

    QLabel* banner() const { return banner_; }
    QLabel* konfliktStreifen() const { return konfliktStreifen_; }
    PillButton* hinzufuegen() const { return hinzu_; }
    PillButton* standardKnopf() const { return standard_; }
    QWidget* leer() const { return leer_; }
    SichtListe* liste() const { return liste_; }
    termine_ui::CalendarView* kalender() const { return kalenderAnsicht_; }
    termine_ui::SchedRow* zeile(const QString& entryId) const;
    QPushButton* typKnopf() const { return typKnopf_; }

protected:
    void aufbauen() override;

private:
    void typKnopfZeigen();

    AppState& state_;
    std::optional<QString> schnellTyp_;
    bool kalender_ = false;

    QLabel* banner_;
    QPushButton* listeKnopf_;
    QPushButton* kalenderKnopf_;
    QLabel* konfliktStreifen_;
    QStackedWidget* stapel_;
    SichtListe* liste_;
    QWidget* leer_;
    termine_ui::CalendarView* kalenderAnsicht_ = nullptr;
    QWidget* kalenderPlatz_;
    PillButton* hinzu_;
    QPushButton* typKnopf_;
    PillButton* standard_;

    // The clash lines of an entry, from the double bookings of the last build while
    // the data is still as it was then (they point into the schedule).
    QStringList konfliktTexte(const QString& entryId) const;

    // Of the last build, for rows built later while scrolling.
    TerminKonflikte konflikte_;
    quint64 konfliktStand_ = 0;
    QHash<QString, QString> werKommt_;
    // Who is on stage in which scene, from the prompt book's marks: worked out again only
    // when a notice may have changed it (not for a keystroke in an entry).
    std::optional<QHash<QString, QStringList>> rollen_;
    bool rollenGelten(const Production& p) const;

    // What the double bookings, the called roles, the order and the banner of the last
    // full build were worked out from, per entry in the schedule's order: a notice about
    // entries whose fields here are as they were (a key in a title, location or note
    // cell) then only shows their rows again, and those whose clash lines name them.
    struct TerminGestalt {
        QString id, type, date, time, endTime, location;
        bool done = false;
        QStringList szenen, rollen;
        bool operator==(const TerminGestalt&) const = default;
    };
    static TerminGestalt gestaltVon(const ScheduleEntry& e);
    QVector<TerminGestalt> gestalt_;
    QHash<QString, int> gestaltStelle_;
    quintptr konfliktBasis_ = 0;  // the schedule's storage the double bookings point into
    bool nurZeilenZeigen(const Production& p);
};

}  // namespace kulisso
