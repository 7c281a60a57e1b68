#pragma once
// The trash of deleted productions: restore an entry, delete one for good, or empty it.

#include "views/dialoge/app_dialog.h"
#include "views/stand_ansicht.h"

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kulisso {

class AppState;
class PapierkorbZeile;
template <class W>
class IdListe;

// The content of the trash dialog; follows the state.
class PapierkorbDialog : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kBreite = 440;
    PapierkorbDialog(AppState& state, QWidget* parent = nullptr);
    ~PapierkorbDialog() override;
    PapierkorbZeile* zeile(const QString& id) const;
    QLabel* leerText() const { return leer_; }
    // The red "Papierkorb leeren" of the dialog's footer; shown only while there are entries.
    void setLeerenKnopf(QWidget* knopf) { leeren_ = knopf; }

    void zurueckholen(const QString& id);
    void endgueltigFragen(const QString& id);
    void leerenFragen();

protected:
    void aufbauen() override;

private:
    AppState& state_;
    QLabel* leer_ = nullptr;
    QWidget* listeBereich_ = nullptr;
    QVBoxLayout* liste_ = nullptr;
    QWidget* leeren_ = nullptr;
    std::unique_ptr<IdListe<PapierkorbZeile>> zeilen_;
};

// Opens the trash dialog over `kontext`; it deletes itself when closed.
AppDialog* zeigePapierkorb(QWidget* kontext, AppState& state);

}  // namespace kulisso
