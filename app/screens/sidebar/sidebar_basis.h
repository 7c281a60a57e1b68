#pragma once
// What the sidebar's rows (scene heads, cue rows, the all-cues rows) ask of the sidebar:
// the state, the language and the marks gathered for this build, the selection, and the
// actions a tap starts. The sidebar implements it; the rows know only this, so the
// sidebar's header stays above them.

#include <QPoint>
#include <QString>

namespace kulisso {

class AppState;
class AppLocalizations;

class SidebarSteuerung {
public:
    virtual AppState& state() const = 0;
    // The language table of the sidebar, looked up once per build for all its rows.
    virtual const AppLocalizations& sprache() const = 0;

    // Marks of the current production, gathered once per build for the rows.
    virtual bool hatTbMarke(const QString& cueId) const = 0;
    virtual bool hatTbSzenenMarke(const QString& sceneId) const = 0;
    virtual bool hatZeitMarke(const QString& cueId) const = 0;
    // Whether the cue is in the multi-selection.
    virtual bool cueAusgewaehlt(const QString& cueId) const = 0;

    // Actions of the rows.
    virtual void szeneKlick(const QString& sceneId) = 0;
    virtual void chevronKlick(const QString& sceneId) = 0;
    virtual void cueKlick(const QString& sceneId, const QString& cueId, bool strg) = 0;
    virtual void alleCueKlick(const QString& sceneId, const QString& cueId) = 0;
    virtual void _confirmDeleteScene(const QString& sceneId, const QString& title) = 0;
    virtual void _confirmDeleteCue(const QString& sceneId, const QString& cueId, const QString& displayNum) = 0;
    // The status menu of a scene at a global position.
    virtual void _sammelStatusMenue(const QString& sceneId, int anzahl, const QPoint& position) = 0;
    // A cue drag starts (the sidebar decides what comes up for the drop).
    virtual void cueZiehenBeginnt() = 0;

protected:
    ~SidebarSteuerung() = default;
};

}  // namespace kulisso
