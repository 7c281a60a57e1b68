#pragma once
// The small card at the bottom right of the window while media are copied into the
// production folders, and its content, which the settings pages show too.

#include "views/stand_ansicht.h"

#include <QTimer>

class QLabel;
class QProgressBar;

namespace kulisso {

class AppState;
struct OrdnerFortschritt;

// Name · position of batch, a bar (running without a value while the total is
// unknown) and "done of total" in readable sizes.
class OrdnerFortschrittInhalt : public QWidget {
    Q_OBJECT
public:
    explicit OrdnerFortschrittInhalt(QWidget* parent = nullptr);
    void zeigen(const AppState& state, const OrdnerFortschritt& f);
    QLabel* zeile() const { return zeile_; }
    QProgressBar* balken() const { return balken_; }
    QLabel* bytes() const { return bytes_; }

private:
    QLabel* zeile_;
    QProgressBar* balken_;
    QLabel* bytes_;
};

// Shows nothing until a copy has lasted 800 ms, nothing on the performance tab.
class OrdnerFortschrittAnzeige : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kVerzugMs = 800;
    static constexpr int kBreite = 340;
    explicit OrdnerFortschrittAnzeige(AppState& state, QWidget* parent = nullptr);
    bool gezeigt() const { return gezeigt_; }
    bool uhrLaeuft() const { return uhr_.isActive(); }
    OrdnerFortschrittInhalt* inhalt() const { return inhalt_; }
    QSize sizeHint() const override;

protected:
    void aufbauen() override;
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QTimer uhr_;
    bool gezeigt_ = false;
    QLabel* titel_ = nullptr;
    QLabel* hinweis_ = nullptr;
    OrdnerFortschrittInhalt* inhalt_ = nullptr;
};

}  // namespace kulisso
