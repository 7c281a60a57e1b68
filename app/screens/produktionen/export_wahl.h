#pragma once
// What a show package is to hold: the whole show, or some parts of it for a colleague.

#include "views/dialoge/app_dialog.h"
#include "views/knoepfe/knoepfe.h"

#include <QCheckBox>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;

struct _ExportWahl {
    bool ganz = true;
    QSet<QString> gewerke;
    bool grundbuehnen = false;
    bool besetzung = false;
    bool termine = false;
    bool kontakte = false;
    bool gewerkeSeite = false;
};

// The checkbox row of every choice: label at 13 points; muted and fixed when not enabled.
QCheckBox* haken(const QString& label, bool wert, std::function<void(bool)> onChanged, bool enabled = true,
                 QWidget* parent = nullptr);

class _ExportWahlDialog : public AppDialog {
    Q_OBJECT
public:
    _ExportWahlDialog(QWidget* parent, AppState& state, const QString& produktionId);

    // Shows the dialog modal and waits; nothing when cancelled or closed otherwise.
    static std::optional<_ExportWahl> fragen(QWidget* kontext, AppState& state, const QString& produktionId);

    // The number of cues of the production in a department, over all scenes.
    int cuesVon(const QString& gewerk) const;
    _ExportWahl wahl() const { return w_; }
    std::optional<_ExportWahl> ergebnis() const { return ergebnis_; }

    QCheckBox* ganzHaken() const { return ganz_; }
    QCheckBox* gewerkHaken(const QString& g) const;
    QCheckBox* seitenHaken() const { return seite_; }
    QCheckBox* grundbuehnenHaken() const { return gb_; }
    QCheckBox* besetzungHaken() const { return besetzung_; }
    QCheckBox* termineHaken() const { return termine_; }
    QCheckBox* kontakteHaken() const { return kontakte_; }
    QWidget* weiterKnopf() const { return weiter_; }
    bool weiterMoeglich() const;

private:
    void aktualisieren();

    AppState& state_;
    QString id_;
    _ExportWahl w_;
    std::optional<_ExportWahl> ergebnis_;
    QCheckBox* ganz_ = nullptr;
    QWidget* teile_ = nullptr;
    QList<std::pair<QString, QCheckBox*>> gewerkHaken_;
    QCheckBox* seite_ = nullptr;
    QCheckBox* gb_ = nullptr;
    QCheckBox* besetzung_ = nullptr;
    QCheckBox* termine_ = nullptr;
    QCheckBox* kontakte_ = nullptr;
    PillButton* weiter_ = nullptr;
};

}  // namespace kulisso
