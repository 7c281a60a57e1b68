#pragma once
// The video department's outputs: one row per projector, LED wall or monitor with its
// device, surface, resolution, signal and note, edited in place and stored at every
// keystroke; rows are added, deleted and imported from a CSV, TSV or text file.
// Editing a device or surface renames the cue tags that pointed at the old label.

#include "views/stand_ansicht.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace kulisso {

class AppState;
class _Cell;
template <class W>
class IdListe;

// A hint line of an empty list (12 pt, muted, 10 above and below).
QLabel* _inlineHint(const QString& text, QWidget* parent = nullptr);
// A column heading (11 pt bold, letter spacing 0.4, column-label grey).
QLabel* _hdr(const QString& text, QWidget* parent = nullptr);
// A section title: the cast icon in `farbe`, then the text in 13 pt extra bold.
QWidget* _sectionTitle(const QString& text, const QColor& farbe, QWidget* parent = nullptr);

class _OutputRow : public QWidget {
    Q_OBJECT
public:
    _OutputRow(AppState& state, const QColor& farbe, QWidget* parent = nullptr);
    void zeigen(const QString& id);
    QString id() const { return id_; }
    // "device", "surface", "resolution", "signal", "note".
    _Cell* zelle(const QString& feld) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString id_;
    _Cell *geraet_, *flaeche_, *aufloesung_, *signal_, *notiz_;
};

class _VideoView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _VideoView(AppState& state, QWidget* parent = nullptr);
    ~_VideoView() override;
    _OutputRow* zeile(const QString& id) const;

protected:
    void aufbauen() override;

private:
    AppState& state_;
    QWidget* leer_;
    IdListe<_OutputRow>* zeilen_;
};

void _importVideoCsv(QWidget* kontext, AppState& state);

}  // namespace kulisso
