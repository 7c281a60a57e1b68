#pragma once
// One cue card of the planner: the header (number, summary, links, title, status,
// copy and delete) and, while the card is open, its body below. The card keeps ids
// only; every refresh reads the cue from the state.

#include "views/stil/icons.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace kulisso {

class AppLocalizations;
class AppState;
class StandFeld;
struct Cue;

// The summary of a cue for its header: an icon and a text, nothing when the text
// would be empty. Depends on the cue's department.
std::optional<std::pair<Icon, QString>> cueZusammenfassung(AppState& state, const Cue& cue,
                                                            const AppLocalizations& l10n);
// A fade value: whole numbers without decimals, others with one, in the language of `l`.
QString fadeZahl(double wert, const AppLocalizations& l);

// The body of an open card comes from the open-card views; until they are installed
// an open card shows its header only. The builder gets the state, scene and cue ids.
using KartenKoerperBauer = std::function<QWidget*(AppState& state, const QString& sceneId,
                                                  const QString& cueId, QWidget* parent)>;
void setKartenKoerperBauer(KartenKoerperBauer bauer);

class CueTitelFeld;

class PlanerCueCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kKopfHoehe = 48;
    static constexpr int kPillenAb = 560;

    PlanerCueCard(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent = nullptr);
    ~PlanerCueCard() override;

    // Reads the cue anew. `selected` and `selectMode` come from the planner.
    void zeigen(bool selected, bool selectMode);
    QString cueId() const { return cueId_; }
    QString sceneId() const { return sceneId_; }
    // Header height plus the body's while open.
    int hoehe() const;
    bool offen() const;
    // Selected as last shown.
    bool gewaehlt() const { return selected_; }

    std::function<void()> onToggle;     // header click in select mode
    std::function<void()> onLongPress;  // long press anywhere on the card

    // Dialogs of the header buttons.
    void _showCopyToSceneDialog();
    void _showCueNumberDialog(const QString& targetSceneId);
    void _confirmDelete();
    void _commitCueNum();
    void _titelSpeichern();

    StandFeld* nummerFeld() const { return nummer_; }
    QLineEdit* titelFeld() const;
    QLabel* zusammenfassungLabel() const { return zusammenfassung_; }
    // The position chip (shown while the cue has a position).
    QWidget* positionsChip() const { return position_; }
    QWidget* filterChips() const { return filterChips_; }
    QWidget* pillen() const { return pillen_; }
    QAbstractButton* statusWahl() const { return statusWahl_; }
    QWidget* koerper() const { return koerper_; }
    QWidget* kopf() const { return kopf_; }
    // Builds a body of this card's cue once, hidden, paints it into a picture and lets
    // it go: what a first opening in a run makes besides the body (pictures of chips,
    // glyphs at the body's sizes, the text shapers of its fonts) is then there already.
    // Changes nothing the card or the state shows.
    void koerperVorwaermen();

signals:
    void hoeheGeaendert();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void kopfKlick();
    void statusSetzen(const QString& status);
    void statusZeigen(const QString& status);
    void breiteAnwenden();
    void filterChipsZeigen(const Cue& c);
    void kopfZeigen(const Cue& c, const std::optional<std::pair<Icon, QString>>& zusammenfassung);
    // Puts the body in or out by the card's opening and follows its height.
    void koerperFolgen();
    // Takes a new height of the body over and tells the planner.
    void hoeheNachziehen();
    // Shows the body, painted in the next frame once.
    void koerperZeigen();

    AppState& state_;
    QString sceneId_;
    QString cueId_;
    bool selected_ = false;
    bool selectMode_ = false;
    bool langGedrueckt_ = false;
    int rahmen_ = -1;  // selected and open as last painted
    std::optional<QString> gezeigteFilter_;  // brands and codes the chips show
    struct Kopf;
    std::unique_ptr<Kopf> kopfStand_;  // what the header showed last
    QWidget* kopf_ = nullptr;
    QVBoxLayout* spalte_ = nullptr;
    QCheckBox* auswahl_ = nullptr;
    StandFeld* nummer_ = nullptr;
    QWidget* position_ = nullptr;
    QLabel* zusammenfassung_ = nullptr;
    QWidget* filterChips_ = nullptr;
    QLabel* link_ = nullptr;
    CueTitelFeld* titel_ = nullptr;
    QWidget* pillen_ = nullptr;
    QList<QAbstractButton*> pillKnoepfe_;
    QAbstractButton* statusWahl_ = nullptr;
    QToolButton* kopieren_ = nullptr;
    QToolButton* loeschen_ = nullptr;
    QPointer<QWidget> koerper_;
    QPointer<QWidget> ruhend_;  // the body of a closed card, hidden
    QTimer* langDruck_ = nullptr;
};

}  // namespace kulisso
