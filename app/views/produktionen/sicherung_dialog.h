#pragma once
// Taking the current show back from one of the backups: the distinct states of the
// show in the backups (read on a worker thread while a spinner turns), one row each.

#include "providers/sicherung/app_state_sicherung.h"
#include "views/dialoge/app_dialog.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kulisso {

class AppState;

class SicherungDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBreite = 420;
    SicherungDialog(AppState& state, const QString& produktionId, QWidget* parent = nullptr);

    // Starts the reading once (the dialog calls it when first shown); `fertig` (tests)
    // runs when the list is shown.
    void lesen(std::function<void()> fertig = {});
    bool liestNoch() const { return liest_; }
    const QList<SicherungsStand>& staende() const { return staende_; }
    // Restores the state in row `index` as a tap does.
    void zeileWaehlen(int index);
    QWidget* zeile(int index) const;

private:
    void zeigen();

    AppState& state_;
    QString id_;
    bool gelesen_ = false;
    bool liest_ = false;
    QList<SicherungsStand> staende_;
    QVBoxLayout* spalte_ = nullptr;
    QList<QWidget*> zeilen_;
};

// Opens the backups dialog of the current production; nothing without one.
AppDialog* zeigeSicherungDerShow(QWidget* kontext, AppState& state);

}  // namespace kulisso
