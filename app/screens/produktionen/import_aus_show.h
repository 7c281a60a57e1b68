#pragma once
// Taking chosen parts of another show into the running production, or a whole other
// show in as a production of its own. The other show is a stored production or a show
// file or package chosen on disk (read on a worker thread).

#include "models/production.h"
#include "views/dialoge/app_dialog.h"

#include <QCheckBox>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace kulisso {

class AppState;

// The checkbox row of an area: label, "  ·  " and the count; with a count of 0
// unticked, muted and fixed.
QCheckBox* check(const QString& label, int count, bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

class _ImportFromShowDialog : public AppDialog {
    Q_OBJECT
public:
    _ImportFromShowDialog(QWidget* parent, AppState& state);
    static _ImportFromShowDialog* zeigen(QWidget* kontext, AppState& state);

    // The file button: picks a show file or package and reads it off the GUI thread.
    // `fertig` (tests) runs when the reading has been taken in.
    void _dateiWaehlen(std::function<void()> fertig = {});
    // Reads `pfad` as the file source (what `_dateiWaehlen` does after the dialog).
    void dateiLesen(const QString& pfad, std::function<void()> fertig = {});
    void importieren();

    // ---- The state, in the order of the dialog
    std::optional<QString> quelleId;
    bool grundbuehnen = true;
    bool szenen = false;
    bool rollen = false;
    bool termine = false;
    bool kontakte = false;
    bool ersetzen = false;
    bool eigeneShow = false;
    std::optional<Production> dateiProduktion;
    QString dateiName;
    std::optional<QString> fehler;
    QSet<QString> gewerke;
    bool gewerkeSeite = false;

    // The source: the file production, else the chosen stored production.
    const Production* quelle() const;
    bool importMoeglich() const;
    QWidget* importKnopf() const { return importKnopf_; }

    // Builds the content again from the state (every change calls it).
    void aufbauen();

private:
    AppState& state_;
    QWidget* koerper_ = nullptr;
    QWidget* importKnopf_ = nullptr;
};

}  // namespace kulisso
