#pragma once
// The error view: what a screen shows in place of itself when its build failed. A
// small dark-red box with a warning sign and two lines; the rest of the window keeps
// working. The failure is recorded in the crash log with the tag "Widget-Aufbau".

#include <QWidget>

namespace kulisso {

class Fehlerbild : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBreite = 280;
    static constexpr int kHoehe = 72;

    explicit Fehlerbild(QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Makes every screen (`StandAnsicht`) whose build throws record the error and show a
// `Fehlerbild` (object name "kulisso-fehlerbild") over itself; the next build that
// succeeds takes it away again.
void installiereFehlerbild();

}  // namespace kulisso
