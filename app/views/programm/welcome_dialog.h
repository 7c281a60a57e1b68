#pragma once
// The greeting of the first start: what Kulisso is, what the user does at the theatre
// (nine working-role tiles), "Nicht mehr anzeigen", "Später" and "Beispiel laden".

#include "views/dialoge/app_dialog.h"
#include "views/stil/icons.h"

#include <QString>

#include <optional>
#include <utility>

class QLabel;

namespace kulisso {

class AppLocalizations;

// Label (in the table's language) and icon of a working role; any id outside the
// first eight reads "Von allem etwas".
std::pair<QString, Icon> rollenAnzeige(const AppLocalizations& l, const QString& rolle);

enum class WelcomeChoice { rolle, loadExample, dismiss };

struct WelcomeErgebnis {
    WelcomeChoice wahl = WelcomeChoice::dismiss;
    bool nichtMehrZeigen = false;
    std::optional<QString> rolle;  // only for `rolle`
};

// A tile of one working role: icon in the department's colour and the label on at
// most two lines. A click picks the role.
class _RollenKachel : public QWidget {
    Q_OBJECT
public:
    _RollenKachel(const QString& rolle, std::function<void()> tap, QWidget* parent = nullptr);
    QString rolle() const { return rolle_; }
    QSize sizeHint() const override { return {120, 54}; }
    QSize minimumSizeHint() const override { return {40, 54}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QString rolle_;
    std::function<void()> tap_;
    bool hover_ = false;
};

class WelcomeDialog : public RahmenDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 540;
    explicit WelcomeDialog(QWidget* parent);

    // The result once one of the three controls closed it; none when it was closed
    // otherwise (Escape).
    const std::optional<WelcomeErgebnis>& ergebnis() const { return ergebnis_; }
    bool nichtMehrZeigen() const { return _nichtMehrZeigen; }
    void _close(WelcomeChoice wahl, const std::optional<QString>& rolle = std::nullopt);
    void hakenUmschalten();

private:
    bool _nichtMehrZeigen = false;
    std::optional<WelcomeErgebnis> ergebnis_;
    QLabel* haken_ = nullptr;
};

}  // namespace kulisso
