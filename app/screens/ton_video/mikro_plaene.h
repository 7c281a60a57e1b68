#pragma once
// The two microphone plans of the sound department's scene-plan tab.
//
// Per scene: a grid of channels by scenes; a tap on a field flips the microphone in
// that scene by hand, a second tap gives it back to the prompt book. Shared
// transmitters show where they are moved ("Wechsel", the "UMHÄNGEN" lines) and where
// two wearers would need them at once ("beide").
// Per cue: one row per sound cue that opens or closes microphones, one column per
// channel, showing what the cue switches and what stays open.
//
// Both are drawn afresh from the production on every `zeigen`; the header with the
// switch between the two plans stays, so its explanation panel keeps its state.

#include "views/knoepfe/hoverable.h"
#include "utils/ton_video/mikro_szenen.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace kulisso {

class AppState;
class AnsichtKopf;
class ErsterSchrittKnopf;

// One field of the scene grid (64 × 32, a 60 × 28 box inside).
class _MikroZelle : public Hoverable {
    Q_OBJECT
public:
    _MikroZelle(const MikroFeld& feld, std::function<void()> tippen, QWidget* parent = nullptr);
    const MikroFeld& feld() const { return feld_; }
    // Shows another state of the same field (a grid kept across a change).
    void setFeld(const MikroFeld& feld);
    // The word shown ("beide", "Wechsel", "an" or empty), in the widget's language.
    QString text() const;
    QSize sizeHint() const override { return {64, 32}; }

protected:
    void malen(QPainter& p) override;

private:
    MikroFeld feld_;
};

class _MikroSzenenView : public QWidget {
    Q_OBJECT
public:
    _MikroSzenenView(AppState& state, QWidget* schalter, QWidget* parent = nullptr);
    void zeigen(const Production& p);

    // The wearer of a channel in the swap lines: its role's name, else its person, else
    // its number.
    static QString _rolle(const MicChannel& kanal, const Production& p);
    static QWidget* _legende(QWidget* parent);

    AnsichtKopf* kopf() const { return kopf_; }
    // The field of a channel in a scene; null when not shown.
    _MikroZelle* zelle(const QString& kanalId, const QString& szeneId) const;
    // The "UMHÄNGEN" lines as shown.
    QStringList wechselZeilen() const;

private:
    AppState& state_;
    AnsichtKopf* kopf_;
    ErsterSchrittKnopf* auftritte_;
    QVBoxLayout* koerper_;
    QPointer<QWidget> inhalt_;
    // While channels, scenes, names and swap lines stay, a change updates the fields
    // and counts in place instead of building the grid again.
    QString form_;
};

class _MikroCueView : public QWidget {
    Q_OBJECT
public:
    _MikroCueView(AppState& state, QWidget* schalter, QWidget* parent = nullptr);
    void zeigen(const Production& p, const MikroCueAblauf& ablauf);

    AnsichtKopf* kopf() const { return kopf_; }
    // The text of the field of a channel after a cue ("auf", "zu", "offen", "beide" or
    // empty); null string when not shown.
    QString feldText(const QString& cueId, const QString& kanalId) const;
    // The table's full width (0 when no table is shown).
    int tabellenBreite() const { return breite_; }

private:
    AppState& state_;
    AnsichtKopf* kopf_;
    QVBoxLayout* koerper_;
    QPointer<QWidget> inhalt_;
    int breite_ = 0;
    // Rows by cue id: while the columns stay, a change builds only the rows whose
    // content changed and keeps the others.
    QString spaltenForm_;
    QPointer<QWidget> tabelle_;
    struct Zeile {
        QPointer<QWidget> linie, zeile;
        QString form;
    };
    QHash<QString, Zeile> zeilen_;
};

}  // namespace kulisso
