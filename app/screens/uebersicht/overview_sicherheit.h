#pragma once
// The safety details of one kind of hazard: who is responsible and the measures. Every
// change is stored at once; the dialog keeps only its two fields.

#include "utils/cues/etikett_wirkung.h"
#include "views/dialoge/app_dialog.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kulisso {

class AppState;
struct SicherheitBau;

class _SicherheitsAngabenFenster : public AppDialog {
    Q_OBJECT
public:
    // `untertitel`: the cue numbers of the kind's entries as they are now.
    _SicherheitsAngabenFenster(QWidget* parent, AppState& state, SicherheitsArt art, const QString& titel,
                               const QString& untertitel, const QString& hinweis);
    // Stores both fields (trimmed) as the kind's details.
    void _speichern();
    QLineEdit* wer() const { return wer_; }
    QPlainTextEdit* massnahmen() const { return massnahmen_; }
    QToolButton* werWahl() const { return wahl_; }

private:
    _SicherheitsAngabenFenster(QWidget* parent, AppState& state, SicherheitsArt art, const QString& titel,
                               const QString& untertitel, const SicherheitBau& bau);
    AppState& state_;
    SicherheitsArt art_;
    QLineEdit* wer_ = nullptr;
    QPlainTextEdit* massnahmen_ = nullptr;
    QToolButton* wahl_ = nullptr;
};

}  // namespace kulisso
