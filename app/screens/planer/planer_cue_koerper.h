#pragma once
// The body of an open cue card: where the cue stands in the piece and what its mark
// shows, the department's detail fields, what GO sends and through which target, the
// linked cues and marks, the tag rows, the roles and the note; on the right the ground
// plan in force. Every entry is stored at once; fields show the stored value again
// when the user leaves them.

#include "views/stand_ansicht.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QBoxLayout;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kulisso {

class AppState;
class CueDetailFields;
class CueRollenZeile;
class KartenChip;
class StandFeld;
class StandTextFeld;
class TagRow;
struct Cue;
struct TextbookMarker;
struct TimeMarker;

// The small ground-plan view with the cue's focus points comes with the ground plans;
// until it is installed the right column shows the plan selector only.
using MiniStageBauer = std::function<QWidget*(AppState& state, const QString& sceneId, const QString& cueId,
                                              QWidget* parent)>;
void setMiniStageBauer(MiniStageBauer bauer);

class PlanerCueKoerper : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kZweiSpaltenAb = 560;
    static constexpr int kRechtsBreite = 240;

    PlanerCueKoerper(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent = nullptr);
    ~PlanerCueKoerper() override;

    void _buildBody();
    QWidget* _buildLeft();
    QWidget* _buildRight();
    QWidget* _buildNotesSection();
    QWidget* _buildLinkedCuesSection();
    void _showLinkCueDialog();

    bool zweiSpalten() const;
    int heightForWidth(int breite) const override;
    bool hasHeightForWidth() const override { return true; }

    StandFeld* positionFeld() const { return pos_; }
    StandFeld* schildFeld() const { return schild_; }
    // Null until show control is first switched on.
    StandFeld* triggerFeld() const { return ext_; }
    StandTextFeld* notizFeld() const { return notes_; }
    QWidget* notizAbschnitt() const { return notesSection_; }
    QWidget* scZeile() const { return scZeile_; }
    QComboBox* zielWahl() const { return ziel_; }
    QComboBox* gbWahl() const { return gb_; }
    QLabel* geerbt() const { return geerbt_; }
    QWidget* links() const { return links_; }
    QWidget* rechts() const { return rechts_; }
    QWidget* verknuepft() const { return verknuepft_; }
    CueDetailFields* details() const { return details_; }
    CueRollenZeile* rollen() const { return rollen_; }
    QList<TagRow*> tagZeilen() const { return tagZeilen_; }

protected:
    void aufbauen() override;
    // Cue data of any cue (the body names its linked cues), links, marks, the
    // production's lists and the settings; not a selection or a tab.
    bool betrifftMich(const Aenderung& a) const override {
        return a.betrifftCueAnsicht(sceneId_, cueId_) || a.betrifft(Aenderung::Cues);
    }
    void resizeEvent(QResizeEvent* e) override;

private:
    void richtungSetzen(int breite) const;
    void scZeileMachen();
    void scZeigen();
    void gbZeigen();
    void verknuepftZeigen();
    void tagZeilenZeigen();
    void notizZeigen(const Cue& c);
    KartenChip* _tbMarkerChip(const TextbookMarker& mark, QWidget* parent);
    KartenChip* _attachedMarkerChip(const TimeMarker& marker, QWidget* parent);

    AppState& state_;
    QString sceneId_;
    QString cueId_;
    QBoxLayout* haupt_ = nullptr;
    QWidget* links_ = nullptr;
    QWidget* rechts_ = nullptr;
    QVBoxLayout* linksSpalte_ = nullptr;
    QLabel* posLabel_ = nullptr;
    QLabel* schildLabel_ = nullptr;
    StandFeld* pos_ = nullptr;
    StandFeld* schild_ = nullptr;
    CueDetailFields* details_ = nullptr;
    QWidget* scZeile_ = nullptr;
    QLabel* extLabel_ = nullptr;
    StandFeld* ext_ = nullptr;
    QComboBox* ziel_ = nullptr;
    QWidget* verknuepft_ = nullptr;
    QLabel* verknuepftKopf_ = nullptr;
    QLabel* verknuepftHinweis_ = nullptr;
    QWidget* verknuepftChips_ = nullptr;
    QString verknuepftStand_;
    QWidget* tagBereich_ = nullptr;
    QList<TagRow*> tagZeilen_;
    CueRollenZeile* rollen_ = nullptr;
    QWidget* notesSection_ = nullptr;
    QLabel* notesKopf_ = nullptr;
    StandTextFeld* notes_ = nullptr;
    bool setzt_ = false;
    QLabel* buehneKopf_ = nullptr;
    QLabel* geerbt_ = nullptr;
    QComboBox* gb_ = nullptr;
    struct Gezeigt;
    std::unique_ptr<Gezeigt> gezeigt_;  // what the last build showed
};

}  // namespace kulisso
