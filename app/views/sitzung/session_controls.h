#pragma once
// The user-facing side of the live session: the panel `SessionControls` (the settings
// section "Session / Zusammenarbeit"), the join, host and overview dialogs, and
// `SessionAnschrift`, the address others use to join. Everything reads the service
// and the state and builds again when either notifies; the dialogs hold their fields
// only while open.

#include "views/stil/icons.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;
class QCheckBox;

namespace kulisso {

class AppLocalizations;

class AppState;
class SyncService;
struct SyncUser;

// The six session roles that a participant picks, in the picker's order.
const QStringList& sessionRollen();
Icon sessionRolleIcon(const QString& rolle);
QColor sessionRolleFarbe(const QString& rolle);
// "licht" -> "Licht" / "Lighting", "buehne" -> "Bühne" / "Stage", in the language of `t`.
QString sessionRolleLabel(const QString& rolle, const AppLocalizations& t);

// The host address text of the join dialog: the address (trimmed part before the first
// ":") and the port (the trimmed second part when it is a whole number, else 8765).
std::pair<QString, int> sessionAdresseLesen(const QString& text);

// One participant: role icon and name in the role colour on its tint, a gold star for
// the host.
class TeilnehmerChip : public QWidget {
    Q_OBJECT
public:
    explicit TeilnehmerChip(const SyncUser& u, QWidget* parent = nullptr);
    bool stern() const { return stern_; }
    QString name() const { return name_; }
    Icon icon() const { return icon_; }
    QColor farbe() const { return farbe_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString name_;
    Icon icon_;
    QColor farbe_;
    bool stern_ = false;
};

class SessionAnschrift : public StandAnsicht {
    Q_OBJECT
public:
    explicit SessionAnschrift(SyncService& dienst, QWidget* parent = nullptr);
    QString titel() const;
    QString anschrift() const;
    QStringList weitere() const;
    void setEigeneAdressen(const QList<std::pair<QString, QString>>& adressen);

protected:
    void aufbauen() override;

private:
    SyncService& dienst_;
    QList<std::pair<QString, QString>> eigene_;
    QLabel* titel_;
    QLabel* anschrift_;
    QLabel* hinweis_;
    QLabel* weitereTitel_;
    QLabel* weitere_;
    QWidget* inhalt_;
};

class SessionControls : public StandAnsicht {
    Q_OBJECT
public:
    SessionControls(SyncService& dienst, AppState& state, QWidget* parent = nullptr);

    QWidget* verbundenTeil() const { return verbunden_; }
    QWidget* getrenntTeil() const { return getrennt_; }
    QWidget* fehlerBox() const { return fehler_; }
    QCheckBox* folgenSchalter() const { return folgen_; }
    QList<TeilnehmerChip*> chips() const;

    // An action button: icon and label in `farbe` on its tint.
    static QWidget* _btn(Icon icon, const QString& label, const QColor& farbe, std::function<void()> aktion,
                         QWidget* parent = nullptr);

protected:
    void aufbauen() override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    SyncService& dienst_;
    AppState& state_;
    QWidget* verbunden_;
    QWidget* getrennt_;
    QWidget* fehler_;
    QLabel* fehlerText_;
    QLabel* statusTitel_;
    QLabel* statusText_;
    QWidget* chipsFlaeche_;
    QHBoxLayout* chipsReihe_;
    QWidget* folgenZeile_;
    QLabel* folgenIcon_;
    QCheckBox* folgen_;
};

// The dialogs. Each returns once it is closed.
void showSessionJoinDialog(QWidget* kontext, SyncService& dienst);
void showSessionHostDialog(QWidget* kontext, SyncService& dienst, AppState& state);
void showSessionUebersicht(QWidget* kontext, SyncService& dienst, std::function<void()> zuEinstellungen);

}  // namespace kulisso
