#pragma once
// The performance page as one painted widget: the page fitted into the field, with the
// outside label column (layout "aussen") and the notes column beside it; layers from
// the bottom: the page picture, strike lines, pen strokes, the marks (badges and group
// stacks at their places, or leader lines to the labels in the outside column), the
// notes' arrows. The whole is scaled and panned by the view's zoom. The layout is
// computed once per build or size change and kept for painting and hit tests.

#include "models/textbook.h"
#include "screens/vorstellung/vorstellung_pdf_blende.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"
#include "utils/regiebuch/schilder.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QTimer;

namespace kulisso {

class AppState;
class VorstellungPdfSteuerung;

class VorstellungSeite : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStandardVerhaeltnis = 0.707;
    static constexpr double kLabelSpalte = 150;

    // One badge of a stack (or the single badge of a mark in layout "frei").
    struct Badge {
        QRectF rect;
        VsMarkenStil stil;
        QString text;
        bool live = false;
        QList<TextbookMarker> marken;  // the marks the label stands for
    };
    // One link group of the page's called marks.
    struct Gruppe {
        QList<TextbookMarker> marken;  // head first
        QList<Badge> badges;
        QRectF stapel;                 // the stack (or single badge)
        bool gerahmt = false;
        bool einzeln = false;          // a single mark in layout "frei": no taps
        QList<QColor> farben;
        // Layout "aussen": the leader line to the mark's point, its end dot and the tap strip.
        QPolygonF linie;
        double linienBreite = 1.2;
        bool geknickt = false;
        QPointF punkt;
        QRectF tapStreifen;
    };
    struct Notiz {
        QString id;
        QString text;
        QColor farbe;
        QRectF box;
        double textHoehe = 0;
        std::optional<QLineF> pfeil;  // from the page's right edge to the arrow point
    };
    // Everything laid out, in widget coordinates before the zoom.
    struct Layout {
        bool bild = false;         // false: the progress ring shows instead of the page
        bool aussen = true;
        QRectF seite;              // the page box
        QRectF labelSpalte;        // empty when absent
        QRectF notizSpalte;        // empty when absent
        double notizBreite = 0;
        QList<Gruppe> gruppen;
        QList<Notiz> notizen;
        QList<TextbookStrike> striche;
        QList<TextbookZeichnung> zeichnungen;
    };

    VorstellungSeite(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent = nullptr);

    // Reads the page's marks, notes, strikes and drawings and lays them out.
    void aufbauen();
    const Layout& geometrie() const { return layout_; }
    // The widget point of a page fraction, with the zoom.
    QPointF punktAuf(QPointF bruch) const;
    // The page box size of `seite` at the widget's present size (before the zoom).
    QSizeF boxFuer(int seite) const;
    // Paints counted since start.
    int gemalt() const { return gemalt_; }
    // Whether the progress ring turns (the page is on its way and the view is shown).
    bool ringDreht() const;

    // Layout of the page box for an available size (pure, for the view and the tests):
    // reserve = notes column (when notes) + 150 (layout "aussen" with marks).
    static QSizeF seiteEinpassen(QSizeF verfuegbar, double verhaeltnis, double reserve);
    // The notes column's width for a note text size.
    static double notizSpalteBreite(double schriftGroesse);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

private:
    void auslegen();
    void malen(QPainter& p);
    void badgeMalen(QPainter& p, const Badge& b, bool seitenMarke) const;
    void stapelMalen(QPainter& p, const Gruppe& g) const;
    // A badge painted once into a picture at device scale `k` (with its shadow, in a
    // margin of `kBadgeRand`); kept while its look stays the same.
    static constexpr int kBadgeRand = 10;
    const QImage& badgeBild(const Badge& b, bool seitenMarke, double k) const;
    // The frame of a group's stack painted once into a picture at device scale `k`,
    // for its size, colour and place within the device pixel (so it lands where a
    // direct paint would put it); `ecke` gets the picture's device pixel corner.
    const QImage& rahmenBild(const QRectF& stapel, const QColor& farbe, QPointF geraet, double k, QPoint& ecke) const;
    QString tbTextNotiz() const;
    std::optional<TextbookMarker> tippZiel(QPointF pos) const;
    void schwenken(QPointF delta);

    AppState& state_;
    VorstellungPdfSteuerung& pdf_;
    Layout layout_;
    int gemalt_ = 0;
    bool zieht_ = false;
    bool gezogen_ = false;
    QPointF zugStart_, zugLetzt_;
    mutable QHash<QString, QImage> badgeCache_;
    mutable QHash<QString, QImage> rahmenCache_;
    // The live marks fade to their new look.
    VpBlende blende_;
    int blendeSeite_ = -1;
    QStringList blendeLive_;
    QTimer* ring_ = nullptr;  // turns the progress ring while the page is on its way
    int ringWinkel_ = 0;
};

}  // namespace kulisso
