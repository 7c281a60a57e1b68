#pragma once
// The small painted chips and icon buttons of the rehearsal screen: an optional icon
// and a text in a rounded box, coloured by what the chip stands for. Active, a chip is
// drawn in its colour; at rest neutral, taking the colour while the pointer is over it.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class ProbenChip : public Hoverable {
    Q_OBJECT
public:
    struct Aussehen {
        std::optional<Icon> icon;
        QString text;
        QColor farbe;               // the chip's colour
        bool aktiv = false;         // drawn in its colour
        bool farbigInRuhe = false;  // at rest already in its colour (templates, role chips)
        qreal fuellung = 0.15;      // fill alpha while active
        qreal fuellungRuhe = 0.1;   // fill alpha at rest when coloured
        qreal fuellungHover = 0.08;
        qreal rand = 0.4;           // border alpha while coloured
        bool fett = false;
        bool nurIcon = false;       // a square icon button
        int hoehe = 26;
        qreal schrift = 11.5;
        qreal radius = 8;
        qreal randBreite = 1;
        bool iconFarbig = true;     // icon in the colour (else grey until active or hovered)
        QColor vorne;               // text and icon colour when set (white on a filled button)
        int polster = 10;           // inner space left and right
    };

    ProbenChip(Aussehen aussehen, std::function<void()> tap, QWidget* parent = nullptr);
    void setAussehen(const Aussehen& aussehen);
    const Aussehen& aussehen() const { return a_; }
    QString text() const { return a_.text; }
    QString zugangsName() const override { return a_.text; }
    bool aktiv() const { return a_.aktiv; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Aussehen a_;
    // The text as last shortened to fit, with what it was shortened for.
    struct Gekuerzt {
        QString text;
        int breite = -1;
        QFont schrift;
        QString gezeigt;
    };
    Gekuerzt gekuerzt_;
};

}  // namespace kulisso
