#pragma once
// The sound department's microphone list: one row per radio-microphone channel with
// its number, role, person, transmitter, frequency, battery and note, each edited in
// place and stored at every keystroke; rows are reordered by dragging their handle,
// added, deleted and imported from a CSV, TSV or text file.

#include "views/stand_ansicht.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace kulisso {

class AppState;
class _Cell;
class _UlWahl;
template <class W>
class IdListe;

// The drag of a microphone row carries its position in this type.
inline constexpr char kMikroZeileMime[] = "application/x-kulisso-mikrofon";

class _MicRow : public QWidget {
    Q_OBJECT
public:
    _MicRow(AppState& state, QWidget* parent = nullptr);
    // Binds the row to a channel at a position and shows the state's values.
    void zeigen(const QString& id, int index);
    QString id() const { return id_; }
    int index() const { return index_; }
    _Cell* zelle(const QString& feld) const;
    _UlWahl* rolle() const { return rolle_; }
    QWidget* griff() const { return griff_; }

private:
    AppState& state_;
    QString id_;
    int index_ = 0;
    QWidget* griff_;
    _Cell* nummer_;
    _UlWahl* rolle_;
    _Cell *person_, *pack_, *freq_, *akku_, *notiz_;
};

class _MikrofonView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _MikrofonView(AppState& state, QWidget* parent = nullptr);
    ~_MikrofonView() override;
    _MicRow* zeile(const QString& id) const;
    // The widget that takes row drops.
    QWidget* zeilenFlaeche() const { return flaeche_; }
    // Where a row dropped at `y` (in the drop area) lands: its position after the
    // dragged row is taken out. -1 when nothing moves.
    int zielIndex(int von, int y) const;

protected:
    void aufbauen() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AppState& state_;
    QWidget* kopf_;
    QWidget* leer_;
    QWidget* scroll_;
    QWidget* flaeche_;
    QWidget* marke_;
    IdListe<_MicRow>* zeilen_;
};

// Picks a file, reads it as UTF-8 off the GUI thread, asks append or replace when
// channels exist and the page is still shown, imports and reports.
void _importMicCsv(QWidget* seite, AppState& state);

}  // namespace kulisso
