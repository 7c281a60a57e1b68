#pragma once
// The small painted pieces of the overview: the card frame, segment bars, the view
// buttons of the head bar, the count pill, the timeline's department button and one
// line of the timeline. Each is given texts and colours and paints them; none holds
// data of a production.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kulisso {

// The frame of every dashboard card: a rounded, bordered box; a head line with the
// icon and the title in capitals in the accent colour, cut with an ellipsis; below it
// the content, which the card replaces whole when what it shows changed.
class UeKarte : public QWidget {
    Q_OBJECT
public:
    UeKarte(Icon icon, const QString& titel, QWidget* parent = nullptr);
    void setTitel(const QString& titel);
    QString titel() const { return titel_; }
    // Puts `inhalt` in place of the content shown so far (which is deleted).
    void setInhalt(QWidget* inhalt);
    QWidget* inhalt() const { return inhalt_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Icon icon_;
    QString titel_;
    QVBoxLayout* spalte_;
    QWidget* inhalt_ = nullptr;
};

// A bar of segments whose widths share the bar by their values; optional counts
// written on them and a tooltip per segment. Without segments it shows `leer`.
class UeBalken : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        int wert = 0;
        QColor fuellung;
        QColor text;  // invalid: no count written
        QString tip;
    };
    UeBalken(int hoehe, QWidget* parent = nullptr);
    void setSegmente(QList<Segment> segmente, std::optional<QColor> leer);
    // A single bar filled to `anteil` (0..1) on a faint track.
    void setAnteil(qreal anteil, const QColor& farbe);
    const QList<Segment>& segmente() const { return segmente_; }
    QSize sizeHint() const override { return {60, hoehe_}; }
    QSize minimumSizeHint() const override { return {10, hoehe_}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QList<QRectF> rahmen() const;
    int hoehe_;
    QList<Segment> segmente_;
    std::optional<QColor> leer_;
    std::optional<std::pair<qreal, QColor>> anteil_;
};

// One view button of the head bar: icon and label, tinted and bold when selected.
class UeSichtKnopf : public Hoverable {
    Q_OBJECT
public:
    UeSichtKnopf(Icon icon, QWidget* parent = nullptr);
    void setzen(const QString& label, bool gewaehlt);
    bool gewaehlt() const { return gewaehlt_; }
    QString label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString label_;
    bool gewaehlt_ = false;
};

// A rounded pill with a text (the count of the head bar, small badges).
class UePille : public QWidget {
    Q_OBJECT
public:
    UePille(QWidget* parent = nullptr);
    void setzen(const QString& text, const QColor& fuellung, const QColor& schrift, bool fett = false, qreal px = 12);
    // Corner radius; below 0 (the default) a pill.
    void setRadius(qreal radius) { radius_ = radius; }
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    QColor fuellung_, schrift_;
    bool fett_ = false;
    qreal px_ = 12;
    qreal radius_ = -1;
};

// The department button of the timeline: "Alle" in grey, or a dot and the
// department's name in its colour on a tint of it; a drop-down arrow after it.
class UeGewerkKnopf : public Hoverable {
    Q_OBJECT
public:
    UeGewerkKnopf(QWidget* parent = nullptr);
    void setzen(const QString& text, std::optional<QColor> farbe);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    QString text_;
    std::optional<QColor> farbe_;
};

// What one line of the timeline shows, as texts and colours.
struct TlZeilenBild {
    enum class Art { Hinweis, Szene, Cue, KopfA, KopfU };
    Art art = Art::Cue;
    bool linie = true;           // the rail's line to the next block
    QColor knoten;               // node colour
    QString titel;               // scene title; cue title; hint text; heading
    QString nummer;              // cue: display number; heading: count text
    QString rechts;              // scene: page badge ("S. 3"); cue: the right badge text
    int badge = 0;               // cue: 0 page text, 1 clock (blue), 2 music (green), 3 question (amber)
    QString badgeTip;
    QString status;              // cue: stored status
    QColor statusFuellung, statusText;
    QString fades;
    struct Chip {
        QString text;
        QColor farbe;  // filter chips: their colour; tags: invalid (grey)
    };
    QList<Chip> filter;
    QString filterMehr;  // "+2" or empty
    QList<Chip> tags;
    QString tagsMehr;
    bool hinweisFrage = false;  // hint: question icon instead of the notice icon
};

// One line of the timeline: the rail with its node and line, and the card beside it.
class TlZeile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSchiene = 30;
    explicit TlZeile(QWidget* parent = nullptr);
    void setzen(const TlZeilenBild& bild);
    const TlZeilenBild& bild() const { return bild_; }
    // Height of a hint box of `text` at `breite`.
    static int hinweisHoehe(const QString& text, int breite);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QRectF badgeRahmen_;
    TlZeilenBild bild_;
};

// Small label helpers: a label in the interface font, colour and weight; a line cut
// with an ellipsis (in the text colour by default).
QLabel* ueLabel(const QString& text, qreal px, const QColor& farbe, bool fett = false, QWidget* parent = nullptr);
void farbeSetzen(QWidget* w, const QColor& farbe);
QWidget* einzeilig(const QString& text, qreal px = 13, std::optional<QColor> farbe = std::nullopt);
// A small round dot in a colour, for menu entries.
QIcon punktIcon(const QColor& farbe);

}  // namespace kulisso
