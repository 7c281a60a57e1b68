#pragma once
// The shared colour chooser: a saturation–value field, a hue bar, a preview swatch and
// a hex entry. Every change is reported at once; the colour is always opaque.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace kulisso {

// The saturation–value field of one hue: white to the pure hue from left to right,
// darkened to black towards the bottom. Its picture is made again only when the hue
// changes.
class _SvPainter : public QWidget {
    Q_OBJECT
public:
    explicit _SvPainter(QWidget* parent = nullptr);
    void setHue(qreal h);
    // Marker position and colour.
    void setThumb(QPointF mitte, const QColor& farbe);
    std::function<void(QPointF)> beiZeiger;
    int bildNeuGemacht() const { return neuGemacht_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    qreal h_ = -1;
    QImage bild_;
    int neuGemacht_ = 0;
    QPointF thumb_;
    QColor farbe_;
};

// The hue bar: red, yellow, green, cyan, blue, magenta and red again.
class _HuePainter : public QWidget {
    Q_OBJECT
public:
    explicit _HuePainter(QWidget* parent = nullptr);
    void setThumb(qreal x, const QColor& farbe);
    std::function<void(QPointF)> beiZeiger;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    qreal x_ = 0;
    QColor farbe_;
};

class ColorMixer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFeldHoehe = 130;
    static constexpr int kBalkenHoehe = 16;

    ColorMixer(const QColor& color, std::function<void(const QColor&)> onChanged, int width = 240,
               QWidget* parent = nullptr);

    qreal h() const { return h_; }
    qreal s() const { return s_; }
    qreal v() const { return v_; }
    QColor _color() const;
    static QString _hexOf(const QColor& c);

    void _onSv(QPointF pos);
    void _onHue(QPointF pos);
    void _applyHex(const QString& text);

    _SvPainter* feld() const { return feld_; }
    _HuePainter* balken() const { return balken_; }
    QLineEdit* hexFeld() const { return hex_; }
    QWidget* muster() const { return muster_; }

    // The round marker: 14 across, filled with `farbe`, white ring, soft shadow.
    static void _thumb(QPainter& p, QPointF mitte, const QColor& farbe);

private:
    void _emit();
    void zeigen();
    void hsvVon(const QColor& c);

    std::function<void(const QColor&)> onChanged_;
    int breite_;
    qreal h_ = 0, s_ = 0, v_ = 0;
    _SvPainter* feld_ = nullptr;
    _HuePainter* balken_ = nullptr;
    QWidget* muster_ = nullptr;
    QLineEdit* hex_ = nullptr;
};

}  // namespace kulisso
