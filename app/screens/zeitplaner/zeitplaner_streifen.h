#pragma once
// The timeline strip of the Audio Mark's player bar: one painted widget with the
// track, a block per entry, a flag per time marker and the play head. Each flag has a
// hit box; flags are keyed by marker id, so a drag goes on when the markers re-sort.
// A press seeks, a horizontal drag scrubs; a press on a flag taps it or drags it, and
// a flag drag reports its time once, at its end.

#include <QColor>
#include <QList>
#include <QString>
#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;
class QRectF;

namespace kulisso {

struct StreifenBlock {
    QString id;
    QString type;
    QString label;
    int64_t startMs = 0;
    int64_t dauerMs = 0;
    bool aktuell = false;
};

struct StreifenFlagge {
    QString id;
    int64_t ms = 0;
    QString type;
    QColor akzent;
    QString label;
};

// Head and play-head sizes ease between rest and emphasis over this time.
inline constexpr int kStreifenUebergangMs = 120;

class ZeitplanerStreifen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoehe = 80;

    explicit ZeitplanerStreifen(QWidget* parent = nullptr);

    void setDaten(QList<StreifenBlock> bloecke, QList<StreifenFlagge> flaggen, int64_t gesamtMs);
    // The play head and the selected flag change often; each repaints only the strip.
    void setPosition(int64_t ms);
    void setAusgewaehlt(const std::optional<QString>& markerId);

    std::function<void(int64_t ms)> spulen;
    std::function<void(const QString& markerId)> flaggeAntippen;
    std::function<void(const QString& markerId)> flaggeGegriffen;
    std::function<void(const QString& markerId, int64_t ms)> flaggeAbgelegt;

    // Strip geometry: a time's x and the time at x (nearest ms, halves away from zero,
    // clamped to 0..total).
    double xVon(int64_t ms) const;
    int64_t zeitBei(double x) const;
    // The flag whose hit box holds `p`, the last drawn (topmost) first.
    std::optional<QString> flaggeBei(const QPointF& p) const;

    const std::optional<QString>& gezogeneFlagge() const { return gezogen_; }
    int64_t gezogeneZeit() const { return gezogenMs_; }
    const std::optional<QString>& schwebendeFlagge() const { return schwebend_; }
    bool ueberKopf() const { return ueberKopf_; }
    // A change of production forgets hover and drag.
    void zuruecksetzen();
    int malZaehler() const { return gemalt_; }
    int64_t gesamtMs() const { return gesamt_; }
    const QList<StreifenFlagge>& flaggen() const { return flaggen_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    const StreifenFlagge* flagge(const QString& id) const;
    // Flags in drawing order: by time, the hovered and the selected on top.
    QList<const StreifenFlagge*> malReihenfolge() const;
    void ordnen(QList<const StreifenFlagge*>& flaggen) const;
    int64_t flaggenZeit(const StreifenFlagge& f) const;
    const QPixmap& flaggenBild(const QString& type, int px) const;
    void schweben(const QPointF& p);
    bool betont(const QString& id) const;
    // Eases the emphasis of flags and play head toward their targets, one frame a step.
    void uebergangSchritt();
    void uebergangStarten();

    QList<StreifenBlock> bloecke_;
    QList<StreifenFlagge> flaggen_;
    int64_t gesamt_ = 0;
    int64_t position_ = 0;
    std::optional<QString> ausgewaehlt_;
    std::optional<QString> schwebend_;
    std::optional<QString> gezogen_;
    int64_t gezogenMs_ = 0;
    bool ueberKopf_ = false;
    // A press: on a flag (tap or drag) or on the strip (seek, then scrub).
    std::optional<QString> gedruecktAuf_;
    bool gedrueckt_ = false;
    double druckX_ = 0;
    double letztesX_ = 0;
    int gemalt_ = 0;
    // Emphasis 0..1 of flags that are or were emphasised lately; the play head's.
    QHash<QString, qreal> betonung_;
    mutable QHash<quint64, QPixmap> flaggenBilder_;  // white flag icons by icon and size
    qreal kopfAnteil_ = 0;
    class QTimer* uebergang_ = nullptr;
};

}  // namespace kulisso
