#pragma once
// One entry's row in the schedule list: date and time blocks (each a picker), the type
// chip, the title, location and note cells stored per keystroke, the location picker,
// the called roles, the done toggle and the delete button. A row holds only the id of
// its entry and reads it from the state at every refresh.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace kulisso {

class AppState;
class StandFeld;
class DeleteButton;
struct ScheduleEntry;

namespace termine_ui {

class TypeChip;
class TerminBlock;

class SchedRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoehe = 86;

    SchedRow(AppState& s, QWidget* parent = nullptr);
    // Binds the row to the entry (by id) with its clash lines and called-roles text.
    void zeigen(const ScheduleEntry& e, const QStringList& konflikte, const QString& werKommt);
    QString entryId() const { return id_; }

    StandFeld* titelZelle() const { return titel_; }
    StandFeld* ortZelle() const { return ort_; }
    StandFeld* notizZelle() const { return notiz_; }
    QWidget* datumBlock() const;
    QWidget* zeitBlock() const;
    QWidget* konfliktZeichen() const;
    QLabel* gerufenZeile() const { return gerufen_; }

    void _pickDate();
    void _pickTime();
    // The location menu, opened below the place sign.
    void _ortMenue();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString id_;
    qint64 farbe_ = 0;
    bool erledigt_ = false;
    TerminBlock* datum_;
    TerminBlock* zeit_;
    TypeChip* chip_;
    QLabel* warnung_;
    StandFeld* titel_;
    StandFeld* ort_;
    StandFeld* notiz_;
    QLabel* gerufen_;
    QLabel* gerufenIcon_;
    QWidget* wer_;
    QWidget* fertig_;
};

// The standard-locations dialog of the location menu.
void _manageLocationsDialog(QWidget* kontext, AppState& s);

}  // namespace termine_ui
}  // namespace kulisso
