#pragma once
// What the whiteboard's canvas (tafel_flaeche.h), which paints the board's layers and
// takes the pointer on them, shares with the board: the tools and a few rules for
// elements, the view and gesture state that the canvas paints and its gestures change,
// and what the canvas asks of the board. The board implements it; the canvas knows only
// this, so the board's header stays above it.

#include "models/tafel.h"
#include "utils/grundbuehne/align_guides.h"
#include "views/gewerk/grundbuehne_bild.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace kulisso {

class AppState;

enum class TafelWerkzeug { auswahl, notiz, text, stift, rechteck, ellipse, linie, pfeil, messen };

// The name of a tool ("auswahl" ... "messen") and the element kind its drag draws
// ("rechteck", "ellipse", "linie", "pfeil", "mass"; empty for the others).
QString tafelWerkzeugName(TafelWerkzeug w);
QString tafelWerkzeugArt(TafelWerkzeug w);

// The smallest size a card of its kind takes (a cost card's height follows its lines);
// with `verhaeltnis` the size first keeps that width-to-height ratio.
QSizeF tafelBegrenzt(const TafelElement& e, QSizeF groesse, std::optional<double> verhaeltnis = std::nullopt);
// A shape of kind `art` dragged from `start` to `ende` (board units).
TafelElement tafelFormAus(const QString& gewerk, const QString& art, QPointF start, QPointF ende, int64_t farbe,
                          double staerke);
// A freehand drawing through the points.
TafelElement tafelZeichnungAus(const QString& gewerk, const QList<QPointF>& punkte, int64_t farbe, double staerke);
double tafelAbstandZurStrecke(QPointF p, QPointF a, QPointF b);
// The text colour on a note of the colour: dark on light colours, light on dark ones.
QColor tafelSchriftAuf(int64_t farbe);

// One choosable target of a reference card.
struct TafelZiel {
    QString id;
    QString titel;
    QString gewerk;
    QString gruppe;
};

// What a PDF card holds: the page key (path "|" page) it shows or waits for, the
// loaded page and the document's page count, the render steps loaded and asked for,
// and whether a request brought nothing while no page was loaded.
struct TafelPdfKarte {
    QString schluessel;
    QImage bild;
    int seiten = 0;
    int geladen = 0;
    int verlangt = 0;
    bool fehlt = false;
};

// The kept picture of a card painted from one.
struct TafelKartenBild {
    QImage bild;
    size_t schluessel = 0;
};

class TafelFlaechenSteuerung {
public:
    // ---- State the canvas paints and its gestures change --------------------------------
    // Camera.
    QPointF versatz_{96, 90};
    double zoom_ = 1.0;
    QPointF welt(QPointF schirm) const { return (schirm - versatz_) / zoom_; }
    QPointF schirm(QPointF welt) const { return welt * zoom_ + versatz_; }

    // Tools and selection.
    TafelWerkzeug werkzeug_ = TafelWerkzeug::auswahl;
    int64_t farbeNeu_ = 0xFFF2D46B;
    double staerke_ = 3;
    QSet<QString> auswahlIds_;
    std::optional<QString> bearbeitetId_;

    // The gesture in progress.
    enum class Geste { keine, rahmen, strich, form, schieben, verschieben, groesse, verbinden, mausSchieben, lebend };
    Geste geste_ = Geste::keine;
    QPointF gesteStartSchirm_;
    QPointF letzterSchirm_;
    bool gesteBewegt_ = false;
    std::optional<QString> gesteElement_;  // the card a press landed on
    QList<QPointF> strich_;
    std::optional<QPointF> formStart_, formEnde_;
    std::optional<QPointF> rahmenStart_, rahmenEnde_;
    bool rahmenDazu_ = false;
    QPointF zugVersatz_;
    QPointF fang_;
    QList<GuideLine> hilfslinien_;
    std::optional<QString> groesseId_;
    std::optional<QSizeF> groesseNeu_;
    std::optional<QString> verbindenVon_;
    QPointF verbindenPunkt_;
    bool leertaste_ = false;
    double trackpadZoom_ = 1;
    double trackpadSkala_ = 1;
    // Touch points by id (screen points) and the two-finger gesture.
    QHash<int, QPointF> finger_;
    bool zweiFinger_ = false;
    double fingerAbstand_ = 1;
    double fingerZoom_ = 1;
    // The pointer over the canvas (screen points), and files dragged over it.
    std::optional<QPointF> mausPunkt_;
    bool dateienUeber_ = false;

    // Pictures kept for painting: ground plans, the PDF cards' pages by element id,
    // decoded pictures by path, and the kept picture of each card painted from one.
    GrundbuehneBilder gbBilder_;
    QHash<QString, TafelPdfKarte> pdfKarten_;
    QHash<QString, QImage> bilder_;
    QHash<QString, TafelKartenBild> kartenBilder_;
    qint64 kartenBytes_ = 0;

    const TafelPdfKarte* pdfKarte(const QString& id) const {
        const auto it = pdfKarten_.constFind(id);
        return it == pdfKarten_.constEnd() ? nullptr : &*it;
    }
    // The working body's area in a card (below the head of module and list cards).
    static QRectF lebendFlaeche(const TafelElement& e, QSizeF groesse);

    // ---- What the canvas asks of the board ------------------------------------------------
    virtual AppState& state() const = 0;
    // The board's department and its colour.
    virtual QString gewerk() const = 0;
    virtual QColor akzent() const = 0;
    // The board as a widget (it takes the keyboard focus on a press).
    virtual QWidget* ansicht() = 0;

    virtual QList<const TafelElement*> elemente() const = 0;
    virtual const TafelElement* elementMit(const QString& id) const = 0;
    virtual QList<const TafelElement*> gewaehlte() const = 0;
    virtual std::optional<double> festesVerhaeltnis(const TafelElement& e) const = 0;
    virtual std::optional<QString> verbinderBei(QPointF welt) const = 0;
    virtual void elementGetippt(const TafelElement& e, bool umschalt) = 0;
    virtual void neu(TafelElement e, bool bearbeiten = false) = 0;
    virtual void bearbeiten(const QString& id) = 0;
    virtual void editorSchliessen() = 0;
    virtual void auswahlLeisteBauen() = 0;
    virtual void fangBerechnen() = 0;
    virtual void verbindenFertig() = 0;
    virtual void setKamera(QPointF versatz, double zoom) = 0;
    virtual void zoomAuf(QPointF punkt, double zoom) = 0;
    virtual void oeffnen(const QString& pfad) = 0;
    virtual void verweisOeffnen(const QString& id) = 0;

    // Pictures and files, loaded off the UI thread (a repaint follows).
    virtual void bildLaden(const QString& pfad) = 0;
    virtual void pdfLaden(const TafelElement& e, int stufe) = 0;
    virtual std::optional<bool> dateiVorhanden(const QString& pfad) = 0;

    // The working bodies of module, list and cost cards.
    virtual std::optional<QString> lebendAktiv() const = 0;
    virtual const QImage* lebendesBild(const TafelElement& e, QSizeF groesse) = 0;
    virtual bool lebendMaus(QMouseEvent* ev, const TafelElement& e, QPointF welt) = 0;
    virtual bool lebendRad(QWheelEvent* ev, const TafelElement& e, QPointF welt) = 0;
    virtual void lebendHover(const TafelElement* e, QPointF welt, QPointF global) = 0;
    virtual QWidget* lebendKindBei(const TafelElement& e, QPointF welt, QPointF* innen = nullptr) = 0;
    virtual void lebendBeenden() = 0;

protected:
    ~TafelFlaechenSteuerung() = default;
};

}  // namespace kulisso
