#pragma once
// The video running order: one row per video cue, one column per output, each cell
// saying what that output shows from that cue on (a new picture, one carried on,
// black), like the tracking sheet of a lighting desk. A click on a cell offers to start
// a picture or black right after the row's cue, to open the cue that started the
// picture, or to set the output by hand for the whole scene and take that back.

#include "utils/ton_video/video_flaechen.h"
#include "views/knoepfe/hoverable.h"
#include "views/stand_ansicht.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace kulisso {

class AppState;

// The detail line of a cell that changes at its row: the cue's "vi_aktion" values and
// its fade-in time ("2 s", "1.5 s"), joined by " · ".
QString _unterzeile(const Cue& cue);

// The one-line text dialog ("Was läuft"); `fertig` gets the text on "Fertig" or Enter
// and nothing on "Abbrechen" or any other close. Returns the open dialog at once.
QWidget* _titelFragen(QWidget* kontext, const QString& titel, const QString& start,
                      std::function<void(std::optional<QString>)> fertig);

// The minimum width of the table: 176 per output column (the no-surface column counts)
// plus 274.
int videoAblaufMindestBreite(int spalten);

class _VideoAblaufView : public StandAnsicht {
    Q_OBJECT
public:
    _VideoAblaufView(AppState& state, std::function<void()> zuAusgaben, QWidget* parent = nullptr);
    // The table (null when none is shown) and its minimum width.
    QWidget* tabelle() const { return tabelle_; }
    int mindestBreite() const { return mindestBreite_; }
    // The menu of a cell as a click opens it, built now (object names of the entries:
    // "ablauf-neu", "ablauf-schwarz", "ablauf-oeffnen", "ablauf-hand", "ablauf-hand-weg").
    QMenu* menueFuer(const QString& zeileId, const QString& ausgabeId);

protected:
    void aufbauen() override;

private:
    AppState& state_;
    std::function<void()> zuAusgaben_;
    QVBoxLayout* layout_;
    QPointer<QWidget> inhalt_;
    QPointer<QWidget> tabelle_;
    int mindestBreite_ = 0;
};

}  // namespace kulisso
