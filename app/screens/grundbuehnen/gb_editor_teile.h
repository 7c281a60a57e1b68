#pragma once
// The editor's panels: the tool sidebar, the properties of the selected element, the
// layer list, a tile of the theatre library, the colour grid of the colour dialog. Each
// reads the editor's state and the plan at `auffrischen` and changes them only through
// the editor; the properties and the layer rows are rebuilt only when what they show
// changes, so a slider being dragged or a field being typed in survives the save its
// own change causes.

#include "screens/grundbuehnen/gb_editor_basis.h"
#include "utils/grundbuehne/theater_shapes.h"
#include "views/felder/stand_feld.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QSlider;
class QComboBox;
class QToolButton;
class QVBoxLayout;
class QScrollArea;

namespace kulisso {

// The symbol of a tool (status bar, sidebar, menus).
Icon werkzeugIcon(GBTool t);

class GbWerkzeuge : public QWidget {
    Q_OBJECT
public:
    GbWerkzeuge(GbSteuerung& editor, QWidget* parent);
    void auffrischen();

private:
    QToolButton* toolKnopf(GBTool t, const QString& name);
    GbSteuerung& ed_;
    QList<std::pair<GBTool, QToolButton*>> knoepfe_;
    QToolButton* schrift_ = nullptr;
    QToolButton* formen_ = nullptr;
    QToolButton* bibliothek_ = nullptr;
    QToolButton* fuellung_ = nullptr;
    QToolButton* rand_ = nullptr;
    QToolButton* nurRand_ = nullptr;
};

class GbEigenschaften : public QWidget {
    Q_OBJECT
public:
    GbEigenschaften(GbSteuerung& editor, QWidget* parent);
    void auffrischen();

private:
    void bauen(const StageElem& e);
    void werteZeigen(const StageElem& e);
    // Runs `f` on the selected element and saves.
    void aendern(const std::function<void(StageElem&)>& f);
    GbSteuerung& ed_;
    QVBoxLayout* l_;
    QString gebautId_;
    std::optional<StageElemType> gebautTyp_;
    QWidget* inhalt_ = nullptr;
    QLabel* typ_ = nullptr;
    QSlider* deckkraft_ = nullptr;
    StandFeld* prozent_ = nullptr;
    double prozentWert_ = -1;
    QSlider* strich_ = nullptr;
    QLabel* strichWert_ = nullptr;
    QToolButton* fuell_ = nullptr;
    QToolButton* fuellFarbe_ = nullptr;
    QToolButton* randFarbe_ = nullptr;
    QSlider* schrift_ = nullptr;
    QLabel* schriftWert_ = nullptr;
    QComboBox* familie_ = nullptr;
};

class GbEbenen : public QWidget {
    Q_OBJECT
public:
    GbEbenen(GbSteuerung& editor, QWidget* parent);
    void auffrischen();

private:
    GbSteuerung& ed_;
    QLabel* titel_ = nullptr;
    QWidget* liste_ = nullptr;
    QVBoxLayout* zeilen_ = nullptr;
    QString stand_;
};

// One tile of the theatre library: the shape in the current colours and its label.
class GbFormKachel : public Hoverable {
    Q_OBJECT
public:
    GbFormKachel(TheaterShape form, QColor fill, QColor stroke, QString label, QWidget* parent);
    QSize sizeHint() const override { return {94, 90}; }

signals:
    void gewaehlt();

protected:
    void malen(QPainter& p) override;

private:
    TheaterShape form_;
    QColor fill_, stroke_;
    QString label_;
};

// The font list of texts: label and family (none: the standard font). The families
// are resolved through fontconfig's aliases where the named font is not installed.
struct GbSchrift {
    QString labelDe, labelEn;
    std::optional<QString> familie;
};
const QList<GbSchrift>& kFonts();

// The colour grid of the colour dialog: 20 round swatches, the current one ringed.
class SimpleColorGrid : public QWidget {
    Q_OBJECT
public:
    SimpleColorGrid(QColor aktuell, std::function<void(const QColor&)> onPick, QWidget* parent = nullptr);
    static const QList<QRgb>& farben();
    // The index of the ringed swatch, or −1.
    int markiert() const;
    // The centre of swatch i, for tests.
    QPoint mitte(int i) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int spalten() const;
    QColor aktuell_;
    std::function<void(const QColor&)> onPick_;
};

}  // namespace kulisso
