#pragma once
// The department tab: the active department's header (icon, title of what is shown,
// department name, the switch between its own page, its custom modules and its
// whiteboard, the PDF button), its contacts strip, and the page. Each department's page
// is built once and kept, so a department switch returns it with its view, scroll and
// selection; mode and views live for the run and are not stored.
//
// Pages, savers and boards come in through gewerk_anmeldung.h.

#include "providers/tafel/app_state_tafel_ops.h"
#include "screens/gewerk/gewerk_arten.h"
#include "views/stil/icons.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QStackedWidget;
class QLabel;

namespace kulisso {

class AppState;
class AppLocalizations;
class AnsichtWert;
class GewerkSegment;
class IconKachel;
class IoButton;
class _ContactsStrip;

// The page of a built-in department without the screen's view value (it keeps its own
// choice and registers no tour anchors), or the placeholder while none registered;
// null for any other key.
QWidget* fachplanFuer(AppState& state, const QString& key, QWidget* parent = nullptr);
// The header's title for mode, department and view.
QString _titelDerAnsicht(const AppLocalizations& l, const QString& modus, const QString& key, const QString& ansicht);

class GewerkScreen : public StandAnsicht {
    Q_OBJECT
public:
    explicit GewerkScreen(AppState& state, QWidget* parent = nullptr);
    ~GewerkScreen() override;

    QString modus() const { return modus_; }
    // The header's title now.
    QString titel() const;
    // Sets the mode ("standard", "module", "tafel") and builds again.
    void setModus(const QString& modus);
    // The view value of a built-in department; null for any other key.
    AnsichtWert* ansicht(const QString& key) const;
    TafelSteuerung& tafelSteuerung() { return tafelSteuerung_; }
    // The page or board shown now.
    QWidget* seite() const;
    // The routing key of the PDF button now.
    QString pdfZiel() const;
    // Clicks the PDF button.
    void pdfExportieren();

protected:
    void aufbauen() override;

private:
    void kopfAuffrischen();
    void _segToggle(const QColor& farbe, bool eingebaut, int modulZahl, int tafelZahl);
    void seiteZeigen();
    QWidget* seiteFuer(const QString& modus, const QString& key);

    AppState& s_;
    QString modus_ = QStringLiteral("standard");
    QString key_;
    QHash<QString, AnsichtWert*> ansichten_;
    TafelSteuerung tafelSteuerung_;

    IconKachel* kachel_ = nullptr;
    class GewerkKopfTitel* titel_ = nullptr;
    class GewerkPille* pille_ = nullptr;
    QWidget* schalter_ = nullptr;
    QWidget* haarlinie_ = nullptr;
    GewerkSegment* segStandard_ = nullptr;
    GewerkSegment* segModule_ = nullptr;
    GewerkSegment* segTafel_ = nullptr;
    IoButton* pdf_ = nullptr;
    _ContactsStrip* kontakte_ = nullptr;
    QStackedWidget* stapel_ = nullptr;
    // Kept pages by mode and key ("standard:licht"); the whiteboard is made anew for
    // each department.
    QHash<QString, QPointer<QWidget>> seiten_;
    QHash<QString, bool> platzhalter_;
    QPointer<QWidget> tafel_;
    QString tafelKey_;
    bool tafelPlatzhalter_ = false;
};

}  // namespace kulisso
