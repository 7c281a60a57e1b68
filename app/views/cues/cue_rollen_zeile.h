#pragma once
// The roles of a cue as chips on the open card: chosen by hand, or suggested from the
// cue's texts as long as nobody has chosen; "Detected: …" returns to the suggestion,
// the last chip adds a role by name.

#include "views/stand_ansicht.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QToolButton;
class QLabel;

namespace kulisso {

class AppState;
class KartenChip;
struct Role;

class CueRollenZeile : public StandAnsicht {
    Q_OBJECT
public:
    CueRollenZeile(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent = nullptr);
    ~CueRollenZeile() override;

    void _anlegen(const QString& name);
    QList<KartenChip*> chips() const { return chips_; }
    QPushButton* erkanntKnopf() const { return erkannt_; }
    KartenChip* neuChip() const { return neu_; }
    QLineEdit* neuFeld() const { return feld_; }
    bool adding() const { return adding_; }

protected:
    void aufbauen() override;
    // Only what the view of its cue shows (not a selection, a tab or another cue).
    bool betrifftMich(const Aenderung& a) const override { return a.betrifftCueAnsicht(sceneId_, cueId_); }

private:
    void addingSetzen(bool an);

    AppState& state_;
    QString sceneId_;
    QString cueId_;
    bool adding_ = false;
    QLabel* kopf_ = nullptr;
    QPushButton* erkannt_ = nullptr;
    QWidget* flaeche_ = nullptr;
    QList<KartenChip*> chips_;
    KartenChip* neu_ = nullptr;
    QWidget* feldBox_ = nullptr;
    QLineEdit* feld_ = nullptr;
    QToolButton* feldWeg_ = nullptr;
    // What the last build showed.
    bool gebaut_ = false;
    bool gebautEigene_ = false;
    QStringList gebautGewaehlt_;
    QStringList gebautVorschlag_;
    QList<Role> gebauteRollen_;
};

}  // namespace kulisso
