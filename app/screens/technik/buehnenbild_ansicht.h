#pragma once
// The scenery list: every piece of the set under the bar it hangs on or the place it
// stands at, with a head per bar (load limit and load) and per place. Only the rows in
// view are built.

#include "views/stand_ansicht.h"

namespace kulisso {

class AppState;
class SichtListe;

class _TechnikView : public StandAnsicht {
    Q_OBJECT
public:
    enum Art { kKopf = 0, kTeil = 1 };
    explicit _TechnikView(AppState& state, QWidget* parent = nullptr);
    SichtListe* liste() const { return liste_; }
    // The width of the place column at the view's present width.
    int ortBreite() const;
    // A piece dragged by its handle was let go at `global`: it moves within its own
    // group to the place the drop gives (never into another group).
    void teilAbgelegt(const QString& id, const QPoint& global);

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void kopfzeileBauen();

    AppState& s_;
    QWidget* kopfzeile_;
    QWidget* leer_;
    SichtListe* liste_;
    QWidget* fuss_;
    int ortBreite_ = 0;
};

}  // namespace kulisso
