#pragma once
// The small ground plan on a cue card: the cue's effective plan, the cue's focus points
// on it, a colour chip per focus colour of the production and a button that removes
// every point. A click on free plan adds a point, a marker can be selected, dragged
// and deleted with Delete or Backspace. Every change goes through the state.
//
// The view keeps the scene and cue ids and looks both up at every use. Decoded plan
// pictures are shared by all mini stages for the run, keyed by element id and the
// hash of the picture's data (so a plan's picture is never shown for another, nor an
// old picture for new data); what no plan of the current production shows is dropped.

#include "utils/grundbuehne/gb_painter.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace kulisso {

class AppState;
class FliessLayout;
struct Cue;
struct FocusPoint;
struct Scene;
class MiniStageBox;

// The pictures shared by every mini stage, by element id and data hash, and the signal
// that one has arrived.
class MiniStageBilder : public QObject {
    Q_OBJECT
public:
    QHash<QString, QImage> bilder;
    QSet<QString> laden;
    QSet<QString> kaputt;  // data that decodes to no picture; not tried again in this run
    static MiniStageBilder& von();

signals:
    void angekommen();

private:
    using QObject::QObject;
};

class MiniStageWidget : public StandAnsicht {
    Q_OBJECT
public:
    MiniStageWidget(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent = nullptr);
    ~MiniStageWidget() override;

    const Scene* scene() const;
    const Cue* cue() const;
    // The plan shown (a stand-in plan for an id no plan has), or none without an id.
    std::optional<Grundbuehne> planJetzt() const;
    QColor fpColor() const { return fpColor_; }
    const std::optional<QString>& selectedFp() const { return selectedFp_; }
    MiniStageBox* box() const { return box_; }
    // The decoded pictures for a plan from the shared cache.
    static GbBilder bilderFuer(const Grundbuehne& plan);
    // How many pictures the shared cache holds (for tests).
    static int cacheGroesse();

    // Algorithm of a press on the box at the fractions (a, b).
    void druckAuf(double a, double b);
    std::optional<QString> _hitTestFp(double a, double b) const;

protected:
    void aufbauen() override;
    bool betrifftMich(const Aenderung& a) const override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class MiniStageBox;
    void _ensureImagesDecoded();
    AppState& state_;
    QString sceneId_, cueId_;
    QColor fpColor_ = QColor::fromRgba(0xFFE24B4A);
    std::optional<QString> selectedFp_;
    QWidget* chips_ = nullptr;
    FliessLayout* chipLayout_ = nullptr;
    QList<qint64> chipFarben_;
    QToolButton* alleWeg_ = nullptr;
    MiniStageBox* box_ = nullptr;
    // What the last build showed.
    bool gebaut_ = false;
    std::optional<Grundbuehne> gebauterPlan_;
    QList<FocusPoint> gebautePunkte_;
};

// The painted plan box with the markers; its height follows its width by the plan's ratio.
class MiniStageBox : public QWidget {
    Q_OBJECT
public:
    explicit MiniStageBox(MiniStageWidget& m, QWidget* parent);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    void setVerhaeltnis(double r);
    int malZaehler() const { return gemalt_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    MiniStageWidget& m_;
    double verhaeltnis_ = 1.6666666666666667;
    std::optional<QString> ziehen_;
    int gemalt_ = 0;
};

}  // namespace kulisso
