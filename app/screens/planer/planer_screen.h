#pragma once
// The cue planner: the cue cards of the current scene and department in number order,
// with the scene bar, the tabs bar, selection with mouse and keyboard, batch status and
// delete, and the add row. Only the cards in and near the visible part of the list
// exist, so a long scene opens at once; a rebuild refreshes the existing cards by id,
// so focus and typed text survive every notification.

#include "views/stand_ansicht.h"

#include <QAbstractScrollArea>
#include <QSet>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace kulisso {

class AppState;
class EmptyState;
class PlanerCueCard;
class ReiterManager;
class SceneTopBar;

// The lazily built list of cue cards, with the add row and the hint at its end.
class PlanerListe : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kRand = 10;
    static constexpr int kAbstand = 6;

    explicit PlanerListe(QWidget* parent = nullptr);

    std::function<PlanerCueCard*(const QString& id, QWidget* parent)> erzeugen;
    std::function<void(PlanerCueCard*)> auffrischen;
    std::function<bool(QKeyEvent*)> taste;

    // The shown ids in order; refreshes the built cards and builds the visible ones.
    void setzen(const QStringList& ids);
    // The same on the sheet `blatt` (one per department): the cards of the other
    // sheets stay, hidden, with their scroll position, and come back as they were.
    // `stand` names what the cards show (data, language, select mode); a sheet that
    // comes back under the same stand refreshes only its open and selected cards and
    // those of `dazu`.
    void setzen(const QStringList& ids, const QString& blatt, const QString& stand, const QSet<QString>& dazu);
    // Refreshes the built cards of these ids only, then lays the list out again.
    void auffrischenFuer(const QSet<QString>& ids);
    PlanerCueCard* karte(const QString& id) const { return blatt_->karten.value(id); }
    int gebaut() const { return int(blatt_->karten.size()); }
    QString blatt() const { return blattName_; }
    QStringList ids() const { return ids_; }
    QPushButton* addKnopf() const { return add_; }
    QLabel* hinweis() const { return hinweis_; }
    void anordnen();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int, int) override { anordnen(); }
    bool viewportEvent(QEvent* e) override;

private:
    // The cards of one department, on a surface of their own: a switch hides one
    // surface and shows another instead of every card.
    struct Blatt {
        QWidget* flaeche = nullptr;
        QHash<QString, PlanerCueCard*> karten;
        int wert = 0;  // the scroll position while the sheet is hidden
        QString stand;
    };
    Blatt& blattWaehlen(const QString& name);

    QStringList ids_;
    std::map<QString, Blatt> blaetter_;  // stable places: `blatt_` points into it
    Blatt* blatt_ = nullptr;
    QString blattName_;
    std::optional<int> wertNeu_;  // the scroll position of a sheet that came back
    QPushButton* add_ = nullptr;
    QLabel* hinweis_ = nullptr;
    bool ordnet_ = false;
};

class PlanerScreen : public StandAnsicht {
    Q_OBJECT
public:
    explicit PlanerScreen(AppState& state, QWidget* parent = nullptr);

    // Read by tests and the tours.
    QStringList selectedIds() const { return _selectedIds; }
    bool selectMode() const { return _selectMode; }
    int cursorIndex() const { return _cursorIndex; }
    PlanerListe* liste() const { return liste_; }
    SceneTopBar* topBar() const { return topBar_; }
    ReiterManager* reiter() const { return reiter_; }
    QWidget* batchLeiste() const { return batch_; }

    bool _onListKey(QKeyEvent* e);
    void _toggleSelect(const QString& cueId, int index);
    void _clearSelection();
    void _showBatchStatusPicker();
    void _batchSetStatus(const QString& status);
    void _showBatchDeleteDialog();

    // Once the screen has been shown and left alone for a moment, a body of a card in
    // view is built and painted in the background once (see
    // `PlanerCueCard::koerperVorwaermen`), so the first card the user opens does not
    // pay for what every later one finds made. Off unless the program turns it on.
    void setVorwaermen(bool an) { vorwaermen_ = an; }
    bool vorgewaermt() const { return vorgewaermt_; }
    static constexpr int kVorwaermenMs = 1500;

protected:
    void aufbauen() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void _maybeCenterPendingCue(const QStringList& shown);
    void _titelFokussieren(const QString& cueId);
    QString szeneId() const;

    AppState& state_;
    QStringList _selectedIds;
    bool _selectMode = false;
    int _cursorIndex = 0;
    QStringList shown_;
    QStringList ordnungStand_;
    // What the last full build showed: scene, department, language and the open cue.
    // While they stay, a change of some cues' fields or of the open card refreshes
    // only the cards it names.
    QString gebautFuer_;
    QString gebautOffen_;
    bool _teilweiseAufbauen();
    QStringList ordnung_;

    EmptyState* leer_ = nullptr;
    void leerMachen();
    QLabel* nichtGefunden_ = nullptr;
    QWidget* inhalt_ = nullptr;
    SceneTopBar* topBar_ = nullptr;
    ReiterManager* reiter_ = nullptr;
    QWidget* batch_ = nullptr;
    QLabel* batchZahl_ = nullptr;
    QPushButton* batchStatus_ = nullptr;
    QPushButton* batchLoeschen_ = nullptr;
    QToolButton* batchWeg_ = nullptr;
    PlanerListe* liste_ = nullptr;
    bool vorwaermen_ = false;
    bool vorgewaermt_ = false;
    QTimer* vorwaermUhr_ = nullptr;
    void vorwaermenPlanen();
    void vorwaermenJetzt();
};

}  // namespace kulisso
