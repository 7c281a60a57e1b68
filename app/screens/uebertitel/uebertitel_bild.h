#pragma once
// The picture of one surtitle output, and every preview of it: black everywhere but the
// text region, which shows its background and the current title (or the test card, or
// nothing while the outputs are off). The view keeps no state of its own beyond the
// running cross-fades; everything comes from `setzen`.
//
// It paints in picture pixels through one scale transform, letterboxed into whatever
// size it is given, so a preview and a 4K output run the same code and no full-size
// image is made per frame. The text block is laid out once per change, not per paint.

#include "models/uebertitel_titel.h"
#include "utils/uebertitel/ausgabe_modell.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace kulisso {

struct UebertitelBildDaten {
    AusgabeKonfig konfig;
    QSizeF bildGroesse{1920, 1080};
    std::optional<UebertitelTitel> titel;
    bool an = true;
    bool testbild = false;
    // Mirroring takes effect only on the real output window, never in a preview.
    bool spiegeln = false;
    // Written on the test card; empty in previews.
    QString name;
};

class TitelSatz;

class UebertitelBild : public QWidget {
    Q_OBJECT
public:
    explicit UebertitelBild(QWidget* parent = nullptr);
    ~UebertitelBild() override;

    void setzen(UebertitelBildDaten daten);
    const UebertitelBildDaten& daten() const { return aktuell_.daten; }
    // True while a cross-fade runs.
    bool blendetUeber() const { return weg_.has_value() || titelWeg_ != nullptr; }

    // "test", "an" or "aus": a change of it cross-fades the whole picture.
    static QString zustandsSchluessel(const UebertitelBildDaten& d);
    // "leer" or "titel:" and the title's id: a change of it cross-fades the text.
    static QString titelSchluessel(const UebertitelBildDaten& d);
    // The picture at rest (no fades) in picture pixels, for thumbnails and checks.
    static void malen(QPainter& maler, const UebertitelBildDaten& d);
    // Where the text block (with its bar) lands, in picture pixels; none without text.
    static std::optional<QRectF> textRahmen(const UebertitelBildDaten& d);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    struct Ebene {
        UebertitelBildDaten daten;
        QString schluessel;
        QString titelSchluessel;
        std::shared_ptr<const TitelSatz> satz;
    };
    static Ebene ebeneAus(UebertitelBildDaten d);
    static void ebeneMalen(QPainter& maler, const Ebene& e, const TitelSatz* titelWeg, double titelAnteil);
    double anteil(qint64 startMs) const;

    Ebene aktuell_;
    std::optional<Ebene> weg_;  // the outgoing picture of a state change
    qint64 wegStartMs_ = 0;
    std::shared_ptr<const TitelSatz> titelWeg_;  // the outgoing text of a title change
    qint64 titelStartMs_ = 0;
    QElapsedTimer uhr_;
    QTimer takt_;
};

}  // namespace kulisso
