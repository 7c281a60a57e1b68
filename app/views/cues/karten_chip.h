// A small painted chip of the open cue card: optional icon or colour dot, an optional
// bold part, the text (cut with an ellipsis at a given width), an optional small second
// text and an optional "×" at its end. The card shows dozens of them and rebuilds them
// on every keystroke, so they paint themselves instead of carrying style sheets.
#pragma once

#include "views/stil/icons.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPainter;

namespace kulisso {

// Measures of a chip, shared with views that paint chips of the same look themselves.
inline constexpr int kKartenChipHoehe = 26;
inline constexpr int kKartenChipRandX = 9;
inline constexpr int kKartenChipWeg = 16;
inline constexpr int kKartenChipLuecke = 5;

// The "×" of a chip: a small dark circle with a white cross, darker under the pointer;
// drawn once per look and kept in the shared pixmap cache.
QPixmap kartenChipWegBild(bool hover, qreal dpr);

class KartenChip : public QWidget {
    Q_OBJECT
public:
    // The look at rest and under the pointer.
    struct Aussehen {
        QColor fuellung;
        QColor fuellungHover;
        QColor rand;
        QColor randHover;
        qreal randBreite = 1;
        QColor text;
        QColor textHover;
        qreal radius = -1;  // < 0: a pill
    };

    explicit KartenChip(QWidget* parent = nullptr);

    void setIcon(std::optional<Icon> icon, QColor farbe = {});
    void setPunkt(std::optional<QColor> punkt);
    // The bold part, before the text or, with `nachText`, after it.
    void setFett(const QString& fett, bool nachText = false);
    void setText(const QString& text, int hoechstensBreite = 0);
    void setKlein(const QString& klein);
    // The "×" at the end, painted with the chip (an open card shows dozens: a child
    // widget each cost more than the chip); it takes its own click and hover and shows
    // `wegTip` as its tip (none: the chip's).
    void setWeg(bool weg, const QString& wegTip = {});
    // A small sign before everything else (the lightning of a tag with effects), as a
    // child with its own object name; an empty sign removes it.
    void setMarke(const QString& zeichen, const QString& name = {});
    QLabel* marke() const { return marke_; }
    void setAussehen(const Aussehen& a);
    void setSchrift(qreal px, bool halbfett = false);

    QString text() const { return text_; }
    QString fett() const { return fett_; }
    bool hatWeg() const { return weg_; }
    // The area of the "×", in the chip's coordinates (empty without one).
    QRect wegRect() const;

    std::function<void()> onKlick;
    std::function<void()> onWeg;
    std::function<void()> onMenue;  // long press or secondary click

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void malen(QPainter& p) const;
    QString lookSchluessel(qreal dpr) const;
    QString gezeigterText() const;
    int innenBreite() const;

    std::optional<Icon> icon_;
    QColor iconFarbe_;
    std::optional<QColor> punkt_;
    QString fett_;
    bool fettNach_ = false;
    QString text_;
    int hoechstens_ = 0;
    QString klein_;
    bool weg_ = false;
    QString wegTip_;
    bool wegHover_ = false;
    bool wegGedrueckt_ = false;
    QLabel* marke_ = nullptr;
    Aussehen aussehen_;
    qreal px_ = 12;
    bool halbfett_ = false;
    mutable QSize hint_;
    bool hover_ = false;
    // The key of the drawn look in the pixmap cache; emptied by whatever changes the look.
    QString schluessel_;
    QSize schluesselGroesse_;
    qreal schluesselDpr_ = 0;
    void neuMalen();
    bool gedrueckt_ = false;
    int langDruck_ = 0;
    bool langGewesen_ = false;
};

// A chip's ground in an area of `groesse` from the origin: the rounded fill and outline of
// its look, at rest or under the pointer, drawn in bands (see `inBaendern`). A card's
// first opening draws dozens of them.
void kartenChipGrundMalen(QPainter& p, QSizeF groesse, const KartenChip::Aussehen& a, bool hover);

}  // namespace kulisso
