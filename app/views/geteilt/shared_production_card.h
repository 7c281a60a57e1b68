#pragma once
// The panel that links the current production to a shared production file in a server
// folder, shows the state of the link and runs saves and loads by hand.

#include "views/stand_ansicht.h"

#include <QColor>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;

namespace kulisso {

class AppState;
class AppLocalizations;
class PillButton;

// The suggested file name of a new shared file: the name without outer blanks (the
// fallback when that leaves nothing), cleaned for a file name, with ".kulisso".
QString serverDateiName(const QString& name, const QString& fallback);

class SharedProductionCard : public StandAnsicht {
    Q_OBJECT
public:
    explicit SharedProductionCard(AppState& state, QWidget* parent = nullptr);

    static const QStringList& rollen();
    static QString _roleLabel(const AppLocalizations& l, const QString& rolle);
    static QColor _roleColor(const QString& rolle);
    // "hh:mm:ss".
    static QString _time(const QDateTime& zeit);

    // How long a success stays in the result line: it tells of a moment, and after it
    // the lines above say how the link stands. A failure stays until the next action.
    static constexpr int kErfolgMs = 5000;

    // For the tests.
    bool arbeitet() const { return arbeitet_; }
    const std::optional<QString>& meldung() const { return meldung_; }
    bool meldungOk() const { return meldungOk_; }

protected:
    void aufbauen() override;

private:
    // Runs a cycle of the state; shows its message, or `erfolg` when it had none.
    void _run(void (AppState::*aktion)(std::function<void(std::optional<QString>)>), const QString& erfolg);
    void ablegen();

    // The role a new link takes: the one chosen last, else the active department.
    QString neueRolle() const;
    // Shows the result line; a success goes again after `kErfolgMs`.
    void melden(const QString& text, bool ok);

    AppState& state_;
    std::optional<QString> meldung_;
    bool meldungOk_ = false;
    bool arbeitet_ = false;

    QLabel* intro_ = nullptr;
    QLabel* keineProd_ = nullptr;
    QWidget* ohneLink_ = nullptr;
    QLabel* rolleTitel_ = nullptr;
    QComboBox* neueRolleWahl_ = nullptr;
    PillButton* ablegen_ = nullptr;
    QWidget* mitLink_ = nullptr;
    QLabel* dateiName_ = nullptr;
    QLabel* dateiPfad_ = nullptr;
    QComboBox* rolleChip_ = nullptr;
    QLabel* fehlt_ = nullptr;
    QLabel* syncIcon_ = nullptr;
    QLabel* syncTitel_ = nullptr;
    QLabel* syncZeile_ = nullptr;
    QCheckBox* autoSync_ = nullptr;
    QLabel* nurLesen_ = nullptr;
    QLabel* konflikt_ = nullptr;
    QLabel* abgleichKonflikt_ = nullptr;
    PillButton* speichern_ = nullptr;
    PillButton* laden_ = nullptr;
    PillButton* loesen_ = nullptr;
    PillButton* neuAufsetzen_ = nullptr;
    QLabel* fuss_ = nullptr;
    QLabel* fussIcon_ = nullptr;
    QLabel* nurLesenIcon_ = nullptr;
    QWidget* nurLesenReihe_ = nullptr;
    QWidget* fussReihe_ = nullptr;
    QWidget* laeuft_ = nullptr;
    bool fuelltGerade_ = false;
    QTimer* erfolgUhr_ = nullptr;
};

}  // namespace kulisso
