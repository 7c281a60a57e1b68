// The region editor: the output's picture scaled into the space, the text region with
// its dashed frame, the anchor cross, eight handles and the blue tag. Drags and arrow
// keys become edits of the output's settings that the caller hands to the service.
//
// Every drag is computed from where the region or anchor stood when the drag began plus
// the whole distance dragged so far, so rounding never creeps. The handles, the tag and
// the text area move under the pointer while they are dragged (the service notifies and
// the editor is laid out again), so each follows the pointer by its global position.

#include "screens/uebertitel/uebertitel_ausgabe_teile.h"

#include "utils/uebertitel/ausgabe_modell.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kulisso {

// ---------------------------------------------------------------- geometry

double _begrenzt(double wert, double min, double max) {
    // The test comes first because std::clamp needs min <= max. bereichGezogen can get here with
    // an empty range: a right edge at 10 with a 16 pixel minimum gives max = -6, and the result is
    // 0.
    if (max < min) return min;
    return std::clamp(wert, min, max);
}

// Works in picture pixels from the region's top left corner and returns fractions again. With a
// width of 800, x = 0.5, a drag of 4 and einrasten = 6, px is 404, which is held at 400, so x
// stays 0.5; a drag of 8 gives 408 / 800 = 0.51.
AnkerZug ankerGezogen(const QRectF& bereich, QPointF zug, double x, double y, double einrasten) {
    // At least 1, so an empty region does not lead to a division by zero below.
    const double w = std::max(1.0, bereich.width());
    const double h = std::max(1.0, bereich.height());
    const double px = x * w + zug.x();
    const double py = y * h + zug.y();
    AnkerZug z;
    // With einrasten = 0 not even an exact hit on the centre counts as held.
    z.haltX = einrasten > 0 && std::abs(px - w / 2) <= einrasten;
    z.haltY = einrasten > 0 && std::abs(py - h / 2) <= einrasten;
    // Clamped after snapping: an anchor dragged past the region's edge stops there, so 900 of 800
    // becomes 1.0.
    z.x = std::clamp((z.haltX ? w / 2 : px) / w, 0.0, 1.0);
    z.y = std::clamp((z.haltY ? h / 2 : py) / h, 0.0, 1.0);
    return z;
}

// The caller passes the region as it stood at the start of the drag and the whole distance since.
// Example: edges 100 and 500, left edge dragged by 450: 550 is limited to 500 - 16 = 484.
QRectF bereichGezogen(const QRectF& bereich, BereichGriff teil, QPointF zug, QSizeF bild) {
    const double W = bild.width(), H = bild.height();
    const double mw = std::min(16.0, W), mh = std::min(16.0, H);
    double l = bereich.left(), t = bereich.top(), r = bereich.right(), b = bereich.bottom();
    if (teil == BereichGriff::verschieben) {
        // Moving keeps the size. It is cut to the picture first so that W - w cannot go negative:
        // with W = 1920 and w = 800, left stops at 1120.
        const double w = std::min(bereich.width(), W), h = std::min(bereich.height(), H);
        l = std::round(_begrenzt(l + zug.x(), 0, W - w));
        t = std::round(_begrenzt(t + zug.y(), 0, H - h));
        return QRectF(l, t, w, h);
    }
    using G = BereichGriff;
    // The four tests are independent, so a corner passes one horizontal and one vertical test. The
    // opposite edge stays put and serves as the limit.
    if (teil == G::links || teil == G::obenLinks || teil == G::untenLinks) l = _begrenzt(l + zug.x(), 0, r - mw);
    if (teil == G::rechts || teil == G::obenRechts || teil == G::untenRechts) r = _begrenzt(r + zug.x(), l + mw, W);
    if (teil == G::oben || teil == G::obenLinks || teil == G::obenRechts) t = _begrenzt(t + zug.y(), 0, b - mh);
    if (teil == G::unten || teil == G::untenLinks || teil == G::untenRechts) b = _begrenzt(b + zug.y(), t + mh, H);
    // Edges that were not dragged are rounded as well, so a region with fractional edges lands on
    // whole pixels with its first resize.
    l = std::round(l);
    t = std::round(t);
    r = std::round(r);
    b = std::round(b);
    return QRectF(QPointF(l, t), QPointF(r, b));
}

namespace {

const QColor kUaBlau = QColor::fromRgba(0xFF185FA5);
const QColor kUaGold = QColor::fromRgba(0xFFE5A93C);
constexpr Icon kUaVierPfeile{0xe89f};  // open_with

// Dashes of 6 every 10 pixels from `a` to `b`, the last one ending at `b`.
void uaLinie(QPainter& p, QPointF a, QPointF b) {
    const double laenge = QLineF(a, b).length();
    // Also guards the division by the length below.
    if (laenge <= 0) return;
    const QPointF richtung = (b - a) / laenge;
    // A length of 23 gives dashes 0 to 6, 10 to 16 and 20 to 23.
    for (double s = 0; s < laenge; s += 10) p.drawLine(a + richtung * s, a + richtung * std::min(s + 6, laenge));
}

// The dashes come from uaLinie, so the pen itself is solid. Flat caps matter: QPen's default
// square caps would lengthen each dash by the pen width and eat into the 4 pixel gaps. Each side
// starts its pattern anew at its first corner.
void uaGestrichelt(QPainter& p, const QRectF& r, const QColor& farbe, double breite) {
    p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::FlatCap));
    uaLinie(p, r.topLeft(), r.topRight());
    uaLinie(p, r.topRight(), r.bottomRight());
    uaLinie(p, r.bottomRight(), r.bottomLeft());
    uaLinie(p, r.bottomLeft(), r.topLeft());
}

// Reports pointer movement in global pixels between press and release.
class UaZieher {
public:
    // False for any button but the left one; callers begin their drag only on true.
    bool druecken(QMouseEvent* e) {
        if (e->button() != Qt::LeftButton) return false;
        letzte_ = e->globalPosition();
        zieht_ = true;
        return true;
    }
    // Returns the step since the previous call, not the total; the editor adds the steps up. Empty
    // while no drag is running.
    std::optional<QPointF> bewegen(QMouseEvent* e) {
        if (!zieht_) return std::nullopt;
        const QPointF schritt = e->globalPosition() - letzte_;
        letzte_ = e->globalPosition();
        return schritt;
    }
    bool loslassen(QMouseEvent* e) {
        // Letting go of another button during a drag does not end it.
        if (e->button() != Qt::LeftButton || !zieht_) return false;
        zieht_ = false;
        return true;
    }

private:
    QPointF letzte_;
    bool zieht_ = false;
};

// The box around the picture: its border shows whether the editor has the focus.
class UaKasten : public QWidget {
public:
    explicit UaKasten(QWidget* parent) : QWidget(parent) {
        // The picture and the overlay let the pointer through, so a click beside the region lands
        // here and brings the focus for the arrow keys.
        setFocusPolicy(Qt::ClickFocus);
        setObjectName(QStringLiteral("Übertitel Vorschau"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor rand = hasFocus() ? kUaBlau : QColor::fromRgba(AppTheme::dunkel ? 0xFF3A3A38 : 0xFFD8D5CF);
        p.setPen(QPen(rand, 1));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the line fills exactly the one pixel margin that
        // anordnen leaves around the picture.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void focusInEvent(QFocusEvent* e) override {
        // The border colour depends on the focus, so gaining or losing it needs a repaint.
        update();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        update();
        QWidget::focusOutEvent(e);
    }
};

}  // namespace

void gestricheltMalen(QPainter& p, const QRectF& rahmen, const QColor& farbe) {
    // With a pen 2 wide the line covers 2 to 4 pixels outside `rahmen`; the painter needs that
    // much room.
    uaGestrichelt(p, rahmen.adjusted(-3, -3, 3, 3), farbe, 2);
}

// ---------------------------------------------------------------- the layers

class _UaTextFlaeche : public QWidget {
public:
    // Lies over the region, but dragging it moves the anchor inside the region. The region itself
    // is moved by the tag.
    explicit _UaTextFlaeche(_VorschauEditor* editor) : QWidget(editor), editor_(editor) {
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        uaGestrichelt(p, QRectF(rect()), kUaBlau, 1.2);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!zieher_.druecken(e)) return;
        editor_->textZugBeginn();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (const auto s = zieher_.bewegen(e)) editor_->textZug(*s);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The end must be reported here, because the editor still has to take away the centre
        // guides.
        if (zieher_.loslassen(e)) editor_->textZugEnde();
    }

private:
    _VorschauEditor* editor_;
    UaZieher zieher_;
};

// Guides and the anchor cross; lets the pointer through.
class _UaEditorUeberlage : public QWidget {
public:
    explicit _UaEditorUeberlage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QRectF bereich;  // scaled region in this widget's coordinates
    QPointF anker;
    bool haltX = false, haltY = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Holding x means sitting on the vertical centre line, so haltX draws the vertical guide
        // and haltY the horizontal one.
        if (haltX) p.fillRect(QRectF(bereich.center().x() - 0.5, bereich.top(), 1, bereich.height()), kUaGold);
        if (haltY) p.fillRect(QRectF(bereich.left(), bereich.center().y() - 0.5, bereich.width(), 1), kUaGold);
        p.setRenderHint(QPainter::Antialiasing);
        // The cross, drawn dark and wide first so it shows on any picture.
        for (const auto& [farbe, breite] : {std::pair{QColor(0, 0, 0, 153), 3.0}, std::pair{kUaGold, 1.5}}) {
            p.setPen(QPen(farbe, breite));
            p.drawLine(anker + QPointF(-7, 0), anker + QPointF(7, 0));
            p.drawLine(anker + QPointF(0, -7), anker + QPointF(0, 7));
        }
    }
};

// One handle for one edge or corner. It passes its `teil` with every step, and bereichGezogen
// decides from that which edges follow.
class _UaGriff : public QWidget {
public:
    _UaGriff(BereichGriff teil, _VorschauEditor* editor) : QWidget(editor), teil_(teil), editor_(editor) {
        setFixedSize(12, 12);
        using G = BereichGriff;
        switch (teil) {
        case G::links:
        case G::rechts: setCursor(Qt::SizeHorCursor); break;
        case G::oben:
        case G::unten: setCursor(Qt::SizeVerCursor); break;
        case G::obenLinks:
        case G::untenRechts: setCursor(Qt::SizeFDiagCursor); break;
        // Remaining corners: obenRechts and untenLinks, which share the rising diagonal.
        default: setCursor(Qt::SizeBDiagCursor); break;
        }
    }
    BereichGriff teil() const { return teil_; }
    // Where the handle sits on a region rectangle.
    QPointF punkt(const QRectF& r) const {
        using G = BereichGriff;
        switch (teil_) {
        case G::links: return {r.left(), r.center().y()};
        case G::rechts: return {r.right(), r.center().y()};
        case G::oben: return {r.center().x(), r.top()};
        case G::unten: return {r.center().x(), r.bottom()};
        case G::obenLinks: return r.topLeft();
        case G::obenRechts: return r.topRight();
        case G::untenLinks: return r.bottomLeft();
        // Stands for untenRechts; the editor makes no handle for verschieben.
        default: return r.bottomRight();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kUaBlau, 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 2.5, 2.5);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (zieher_.druecken(e)) editor_->bereichZugBeginn();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (const auto s = zieher_.bewegen(e)) editor_->bereichZug(teil_, *s);
    }
    // Nothing to tell the editor: a region drag shows no guides, and the next bereichZugBeginn
    // resets its start and distance.
    void mouseReleaseEvent(QMouseEvent* e) override { zieher_.loslassen(e); }

private:
    BereichGriff teil_;
    _VorschauEditor* editor_;
    UaZieher zieher_;
};

// The tag with the region's position and size; dragging it moves the whole region. anordnen fills
// `text` and must then resize the tag, since its width follows the text.
class _UaSchild : public QWidget {
public:
    explicit _UaSchild(_VorschauEditor* editor) : QWidget(editor), editor_(editor) { setCursor(Qt::SizeAllCursor); }
    QString text;
    static QFont stil() {
        QFont f = schrift(10.5, QFont::DemiBold);
        return f;
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(stil());
        // Left margin 6, icon 11, gap 4, text, right margin 6. paintEvent relies on the same
        // numbers: its text starts at 21 = 6 + 11 + 4.
        return {6 + 11 + 4 + fm.horizontalAdvance(text) + 6, std::max(11, fm.height()) + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kUaBlau);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        zeichneIcon(p, QRectF(6, (height() - 11) / 2.0, 11, 11), kUaVierPfeile, Qt::white, 11);
        p.setFont(stil());
        p.setPen(Qt::white);
        p.drawText(QRectF(21, 0, width() - 21, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (zieher_.druecken(e)) editor_->bereichZugBeginn();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (const auto s = zieher_.bewegen(e)) editor_->bereichZug(BereichGriff::verschieben, *s);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { zieher_.loslassen(e); }

private:
    _VorschauEditor* editor_;
    UaZieher zieher_;
};

// ---------------------------------------------------------------- the editor

_VorschauEditor::_VorschauEditor(QWidget* parent) : QWidget(parent) {
    // The order of creation is the stacking order: box, picture, text area, overlay, handles, tag.
    // Each later one lies above the earlier ones.
    kasten_ = new UaKasten(this);
    // The box holds the focus, but its arrow keys are handled in the editor's eventFilter.
    kasten_->installEventFilter(this);
    bild_ = new UebertitelBild(this);
    bild_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_ = new _UaTextFlaeche(this);
    ueberlage_ = new _UaEditorUeberlage(this);
    using G = BereichGriff;
    for (G g : {G::links, G::rechts, G::oben, G::unten, G::obenLinks, G::obenRechts, G::untenLinks, G::untenRechts})
        griffe_ << new _UaGriff(g, this);
    schild_ = new _UaSchild(this);
}

_VorschauEditor::~_VorschauEditor() = default;

void _VorschauEditor::setzen(const AusgabeKonfig& konfig, QSizeF bildGroesse, QRectF bereich,
                             const std::optional<UebertitelTitel>& titel, bool testbild,
                             std::function<void(Aenderung)> aendern) {
    // Also runs in the middle of a drag. It leaves the drag's start values and `zug_` alone, so
    // the next step still counts from the beginning of the drag.
    aendern_ = std::move(aendern);
    bildGroesse_ = bildGroesse;
    bereich_ = bereich;
    textX_ = konfig.textX;
    textY_ = konfig.textY;
    UebertitelBildDaten d;
    d.konfig = konfig;
    d.bildGroesse = bildGroesse;
    d.titel = titel;
    d.an = true;
    d.testbild = testbild;
    d.spiegeln = false;
    bild_->setzen(std::move(d));
    anordnen();
}

void _VorschauEditor::resizeEvent(QResizeEvent*) { anordnen(); }

QRect _VorschauEditor::kasten() const { return kasten_->geometry(); }

// From picture pixels to editor pixels; the extra pixel skips the box's border. Needs `k_` and the
// box geometry to be current. With the box at x = 50, k = 0.5 and a region starting at 100, the
// left edge is 50 + 1 + 50 = 101.
QRectF _VorschauEditor::bereichAufSchirm() const {
    const QPointF ursprung = QPointF(kasten_->geometry().topLeft()) + QPointF(1, 1);
    return QRectF(ursprung + bereich_.topLeft() * k_, bereich_.size() * k_);
}

QPointF _VorschauEditor::ankerAufSchirm() const {
    const QRectF r = bereichAufSchirm();
    return {r.left() + textX_ * r.width(), r.top() + textY_ * r.height()};
}

QWidget* _VorschauEditor::fokus() const { return kasten_; }
QWidget* _VorschauEditor::griff(BereichGriff g) const {
    for (_UaGriff* x : griffe_)
        if (x->teil() == g) return x;
    // Reached for verschieben, which has no handle.
    return nullptr;
}
QWidget* _VorschauEditor::schild() const { return schild_; }
QWidget* _VorschauEditor::textFlaeche() const { return text_; }
QString _VorschauEditor::schildText() const { return schild_->text; }

void _VorschauEditor::anordnen() {
    const double W = bildGroesse_.width(), H = bildGroesse_.height();
    // The smaller ratio lets both sides fit: 960 × 700 for a picture of 1920 × 1080 gives min(0.5,
    // 0.648) = 0.5. An empty picture gives 0.
    const double k = (W > 0 && H > 0) ? std::min(width() / W, height() / H) : 0;
    const bool sichtbar = std::isfinite(k) && k > 0 && width() > 0 && height() > 0;
    // 0 means nothing is laid out; textZug and bereichZug check for it before they divide by it.
    k_ = sichtbar ? k : 0;
    // Direct children only, so that widgets deeper down keep their own visibility.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setVisible(sichtbar);
    if (!sichtbar) return;
    const QSize kasten(int(std::round(W * k + 2)), int(std::round(H * k + 2)));
    kasten_->setGeometry(QRect(QPoint((width() - kasten.width()) / 2, (height() - kasten.height()) / 2), kasten));
    bild_->setGeometry(kasten_->geometry().adjusted(1, 1, -1, -1));
    // Must follow the assignments of `k_` and the box geometry, from which it is computed.
    const QRectF r = bereichAufSchirm();
    text_->setGeometry(QRect(QPoint(int(std::round(r.left())), int(std::round(r.top()))),
                             QSize(std::max(1, int(std::round(r.width()))), std::max(1, int(std::round(r.height()))))));
    ueberlage_->setGeometry(rect());
    ueberlage_->bereich = r;
    ueberlage_->anker = ankerAufSchirm();
    ueberlage_->haltX = einrastenX_;
    ueberlage_->haltY = einrastenY_;
    ueberlage_->update();
    for (_UaGriff* g : griffe_) {
        const QPointF p = g->punkt(r);
        // Half of the handle's 12 pixels, which centres it on the edge or corner.
        g->move(int(std::round(p.x() - 6)), int(std::round(p.y() - 6)));
    }
    const QString text = QStringLiteral("%1, %2  ·  %3 × %4")
                             .arg(std::llround(bereich_.left()))
                             .arg(std::llround(bereich_.top()))
                             .arg(std::llround(bereich_.width()))
                             .arg(std::llround(bereich_.height()));
    if (text != schild_->text) {
        schild_->text = text;
        schild_->update();
    }
    schild_->resize(schild_->sizeHint());
    const double ueberKasten = r.top() - kasten_->geometry().top();
    // The tag sits above the region when at least 24 pixels of the box are free there, else just
    // inside its top edge. 30 free pixels put it 22 above, 10 free pixels put it 3 below the edge.
    const double y = ueberKasten >= 24 ? r.top() - 22 : r.top() + 3;
    schild_->move(int(std::round(r.left())), int(std::round(y)));
    for (_UaGriff* g : griffe_) g->raise();
    // Raised last, so the tag gets the press where it overlaps a handle.
    schild_->raise();
}

void _VorschauEditor::textZugBeginn() {
    // The press went to another widget, so the box is given the focus by hand; arrow keys then
    // work right after a drag.
    kasten_->setFocus(Qt::MouseFocusReason);
    startX_ = textX_;
    startY_ = textY_;
    zug_ = {};
}

void _VorschauEditor::textZug(QPointF schritt) {
    if (k_ <= 0) return;
    // Screen to picture pixels: at k = 0.5 a step of 10 on the screen counts as 20.
    zug_ += schritt / k_;
    // Dividing by `k_` keeps the snapping distance at 6 screen pixels at every scale; at k = 0.5
    // that is 12 picture pixels.
    const AnkerZug z = ankerGezogen(bereich_, zug_, startX_, startY_, 6 / k_);
    if (z.haltX != einrastenX_ || z.haltY != einrastenY_) {
        einrastenX_ = z.haltX;
        einrastenY_ = z.haltY;
        // The guides hang on these flags and not on the settings, so they are laid out at once
        // instead of with the next build.
        anordnen();
    }
    if (aendern_) {
        // Called through a copy: the change can lead to a new build, and setzen then replaces
        // `aendern_` while the call is still running.
        const auto a = aendern_;
        a([x = z.x, y = z.y](AusgabeKonfig& k) {
            k.textX = x;
            k.textY = y;
        });
    }
}

void _VorschauEditor::textZugEnde() {
    // Clears just the guides; the anchor stays where the last step put it.
    einrastenX_ = einrastenY_ = false;
    anordnen();
}

void _VorschauEditor::bereichZugBeginn() {
    kasten_->setFocus(Qt::MouseFocusReason);
    startBereich_ = bereich_;
    zug_ = {};
}

void _VorschauEditor::bereichZug(BereichGriff teil, QPointF schritt) {
    if (k_ <= 0) return;
    zug_ += schritt / k_;
    // `zug_` keeps growing past a limit, so the pointer has to come back that far before the
    // region follows again.
    const QRectF neu = bereichGezogen(startBereich_, teil, zug_, bildGroesse_);
    if (!aendern_) return;
    const auto a = aendern_;
    a([neu, bild = bildGroesse_](AusgabeKonfig& k) { k.bereichSetzen(neu, bild); });
}

// True means the key is used up, which holds for arrow keys even when there is no `aendern_` to
// call. Steps are picture pixels and are not divided by `k_`: 1, or 10 with Shift.
bool _VorschauEditor::_pfeil(QKeyEvent* e) {
    const double schritt = e->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPointF zug;
    switch (e->key()) {
    case Qt::Key_Left: zug = {-schritt, 0}; break;
    case Qt::Key_Right: zug = {schritt, 0}; break;
    case Qt::Key_Up: zug = {0, -schritt}; break;
    case Qt::Key_Down: zug = {0, schritt}; break;
    default: return false;
    }
    if (!aendern_) return true;
    const auto a = aendern_;
    // Alt moves the region, otherwise the anchor moves within it. Both start from the current
    // values, as each key press is a complete edit.
    if (e->modifiers() & Qt::AltModifier) {
        const QRectF neu = bereichGezogen(bereich_, BereichGriff::verschieben, zug, bildGroesse_);
        a([neu, bild = bildGroesse_](AusgabeKonfig& k) { k.bereichSetzen(neu, bild); });
    } else {
        // Without a snapping distance, or single steps could not leave the centre line.
        const AnkerZug z = ankerGezogen(bereich_, zug, textX_, textY_);
        a([x = z.x, y = z.y](AusgabeKonfig& k) {
            k.textX = x;
            k.textY = y;
        });
    }
    return true;
}

bool _VorschauEditor::eventFilter(QObject* o, QEvent* e) {
    // Key-down and key-repeat both arrive as key presses; releases go on.
    if (o == kasten_ && e->type() == QEvent::KeyPress && _pfeil(static_cast<QKeyEvent*>(e))) return true;
    // Qt asks with this event before it triggers a shortcut. Accepting it makes the arrow key
    // arrive as an ordinary key press, even if a shortcut uses the same key.
    if (o == kasten_ && e->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            e->accept();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace kulisso
