#pragma once
// The rows of the sidebar's lists and its small controls. Every row holds ids only
// and reads its scene or cue from the state when it is refreshed.

#include "screens/sidebar/sidebar_basis.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class QToolButton;

namespace kulisso {

class AppState;
class DeleteButton;
struct Scene;
struct Cue;

// Background and text colour of a cue status ("idee" for any other word).
struct StatusFarben {
    QColor hintergrund;
    QColor text;
};
StatusFarben statusFarben(const QString& status);

// The status word as stored, on its colours.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    explicit StatusChip(QWidget* parent = nullptr);
    void setStatus(const QString& status);
    QString status() const { return status_; }
    QSize sizeHint() const override;
    // Paints the chip at the painter's origin (its own paint event, or a row's kept picture).
    void malen(QPainter& p) const;
    // Counts the changes of what the chip paints.
    quint32 stand() const { return stand_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString status_;
    mutable int breite_ = -1;
    quint32 stand_ = 0;
};

// One line of text that paints itself cut with an ellipsis to its width. Its size
// hint is measured once per text, so laying out many rows does not shape their texts
// again and again (a label measures on every layout pass).
class MalText : public QWidget {
    Q_OBJECT
public:
    MalText(qreal px, QFont::Weight gewicht, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setFarbe(const QColor& farbe);
    // A rounded background behind the text (a badge); transparent: none.
    void setHintergrund(const QColor& farbe);
    void setSchrift(const QFont& schrift);
    void setAlignment(Qt::Alignment a);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The line as it is painted at the present width: the text, or the text cut with
    // an ellipsis when it does not fit.
    QString angezeigt() const;
    // Paints the text at the painter's origin (its own paint event, or a row's kept picture).
    void malen(QPainter& p) const;
    // Counts the changes of what the text paints (its size aside).
    quint32 stand() const { return stand_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QRect textRahmen() const;
    void geaendert();

    QString text_;
    QColor farbe_;
    QColor hintergrund_ = Qt::transparent;
    Qt::Alignment ausrichtung_ = Qt::AlignLeft | Qt::AlignVCenter;
    mutable int breite_ = -1;
    mutable QString gekuerzt_;
    mutable int gekuerztFuer_ = -1;
    quint32 stand_ = 0;
    // What it paints while shown as a part of its own, and the change it was drawn at.
    QPixmap bild_;
    quint32 bildFuer_ = ~0u;
};

// A small icon button of a row (flags, the chevron, the status badge).
QToolButton* zeilenSymbol(Icon icon, QWidget* parent);
void symbolFaerben(QToolButton* knopf, Icon icon, const QColor& farbe, int px = 14);

// A row: paints its background by its flags, reports a click (with the Control key
// held or not) and, when it has drag data, starts a drag after a move.
class SidebarZeile : public QWidget {
    Q_OBJECT
public:
    explicit SidebarZeile(QWidget* parent = nullptr);
    void setZustand(bool aktuell, bool ausgewaehlt);
    bool aktuell() const { return aktuell_; }
    bool ausgewaehlt() const { return ausgewaehlt_; }
    void setKlick(std::function<void(bool strg)> klick) { klick_ = std::move(klick); }
    // The drag data and the chip shown under the pointer; none: no drag.
    void setZiehen(std::function<QMap<QString, QString>()> daten, Icon chipIcon, QColor chipFarbe,
                   std::function<void()> beginnt = {});

protected:
    // The row now shows another object: no hover or press of the one before carried
    // over (a row passed on in view is not hidden in between).
    void neuGebunden();
    void paintEvent(QPaintEvent* e) override;
    // The background by the row's flags.
    void hintergrundMalen(QPainter& p) const;
    bool hovered() const { return hovered_; }
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ziehen();
    bool aktuell_ = false;
    bool ausgewaehlt_ = false;
    bool hovered_ = false;
    bool gedrueckt_ = false;
    QPoint druckPunkt_;
    std::function<void(bool)> klick_;
    std::function<QMap<QString, QString>()> ziehDaten_;
    std::function<void()> ziehBeginnt_;
    Icon chipIcon_;
    QColor chipFarbe_;
    // The background as last painted, and the flags and accent it was drawn with.
    QPixmap hintergrund_;
    int hintergrundFlags_ = -1;
    QRgb hintergrundAkzent_ = 0;
};

// One cue row of the scene list.
class CueZeile : public SidebarZeile {
    Q_OBJECT
public:
    CueZeile(SidebarSteuerung* sidebar, const QString& cueId, QWidget* parent = nullptr);
    void auffrischen(const Scene& scene, const Cue& cue);
    QString cueId() const { return cueId_; }
    QString nummer() const;
    // The number as the row paints it at its present width.
    QString nummerGezeigt() const;
    QString titel() const;
    StatusChip* chip() const { return chip_; }
    QToolButton* textbuchFlagge() const { return tb_; }
    QToolButton* zeitFlagge() const { return zeit_; }
    QToolButton* ankerFlagge() const { return anker_; }
    DeleteButton* loeschen() const { return loeschen_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    // What the kept picture shows: while all of it is as it was, the row paints the
    // picture again.
    struct BildStand {
        QSize groesse;
        qreal dpr = 0;
        int flags = -1;
        QRgb akzent = 0;
        QRgb leise = 0;
        quint32 nummer = 0, titel = 0, chip = 0;
        QRect nummerOrt, titelOrt, chipOrt;
        // Where the delete button rests (empty while it paints itself).
        QRect loeschenOrt;
        bool operator==(const BildStand&) const = default;
    };
    BildStand bildStand() const;
    SidebarSteuerung* sidebar_;
    QString cueId_;
    QString sceneId_;
    MalText* nummer_;
    MalText* titel_;
    StatusChip* chip_;
    QToolButton* tb_;
    QToolButton* zeit_;
    QToolButton* anker_;
    DeleteButton* loeschen_;
    int aktuell_ = -1;
    QPixmap bild_;
    BildStand bildStand_;
    std::array<quint32, 3> genannt_{~0u, ~0u, ~0u};
};

// The header of a scene.
class SzenenKopf : public SidebarZeile {
    Q_OBJECT
public:
    SzenenKopf(SidebarSteuerung* sidebar, const QString& sceneId, QWidget* parent = nullptr);
    // `index` is the scene's place in the production, `anzahl` the number of its cues
    // of the active department.
    void auffrischen(const Scene& scene, int index, bool offen, int anzahl);
    QString sceneId() const { return sceneId_; }
    QToolButton* chevron() const { return chevron_; }
    QToolButton* statusMarke() const { return status_; }
    // Null until the scene has a mark in the prompt book.
    QToolButton* textbuchFlagge() const { return tb_; }
    DeleteButton* loeschen() const { return loeschen_; }
    QString titel() const;
    int anzahl() const { return anzahl_; }

private:
    SidebarSteuerung* sidebar_;
    QString sceneId_;
    QToolButton* chevron_;
    MalText* nummer_;
    MalText* titel_;
    QToolButton* status_;
    QToolButton* tb_ = nullptr;
    DeleteButton* loeschen_;
    int anzahl_ = 0;
    int offen_ = -1;
    int aktuell_ = -1;
    QString statusStil_;
};

// The small "Cue" button below the cue rows of an open scene: a fresh cue of the
// active department in that scene.
class NeuerCueZeile : public QWidget {
    Q_OBJECT
public:
    NeuerCueZeile(SidebarSteuerung* sidebar, const QString& sceneId, QWidget* parent = nullptr);
    void binden(const QString& sceneId);
    QString sceneId() const { return sceneId_; }
    QToolButton* knopf() const { return knopf_; }

private:
    QString sceneId_;
    QToolButton* knopf_;
};

// A row of the all-cues list.
class AlleCueZeile : public SidebarZeile {
    Q_OBJECT
public:
    AlleCueZeile(SidebarSteuerung* sidebar, const QString& cueId, QWidget* parent = nullptr);
    void auffrischen(const Scene& scene, const Cue& cue);
    QString nummer() const;
    // The number as the row paints it at its present width.
    QString nummerGezeigt() const;
    QString titel() const;

private:
    SidebarSteuerung* sidebar_;
    QString cueId_;
    QString sceneId_;
    MalText* nummer_;
    MalText* titel_;
    StatusChip* chip_;
    QToolButton* zeit_;
    QToolButton* anker_;
    QToolButton* tb_;
};

// A button of the department switcher: icon above letter.
class GewerkKnopf : public Hoverable {
    Q_OBJECT
public:
    GewerkKnopf(const QString& gewerk, std::function<void()> tap, QWidget* parent = nullptr);
    QString gewerk() const { return gewerk_; }
    void setAktiv(bool aktiv);
    bool aktiv() const { return aktiv_; }
    QSize sizeHint() const override { return {32, 40}; }
    QSize minimumSizeHint() const override { return {24, 40}; }

protected:
    void malen(QPainter& p) override;

private:
    QString gewerk_;
    bool aktiv_ = false;
};

// A full-width footer button (`_HoverFooterButton`): icon and label in the rest colour
// over a faint tint of it; hovered in the hover colour.
class FussKnopf : public Hoverable {
    Q_OBJECT
public:
    FussKnopf(Icon icon, const QColor& farbe, const QColor& hoverFarbe, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    QString label() const { return label_; }
    QSize sizeHint() const override { return {120, 30}; }
    QSize minimumSizeHint() const override { return {40, 30}; }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QColor farbe_;
    QColor hoverFarbe_;
    QString label_;
};

// Read-only questions of the lists about a production's marks.
bool hatTextbuchMarke(const AppState& state, const QString& cueId);
bool hatTextbuchSzenenMarke(const AppState& state, const QString& sceneId);
bool hatZeitMarke(const AppState& state, const QString& cueId);

}  // namespace kulisso
