/*
 * Draws one section's tags on a cue as a row of painted chips and turns clicks on them into
 * changes of the app state. `TagRow::aufbauen` builds the chip list from the state and hands it to
 * `EtikettFlaeche`, whose flow layout writes each chip's place into the chip itself. The area
 * hit-tests the mouse against those places and reports by label, through callbacks that toggle a
 * tag, ask to delete it or open its dialog. These handlers write to the state and leave the chip
 * list alone; the row and the dialog read the state afresh when they rebuild.
 */
#include "views/cues/tag_row.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/cues/wirkende_etiketten.h"
#include "utils/zeichnen/baender.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/icons.h"
#include "views/cues/karten_chip.h"
#include "views/stil/theme.h"

#include <QBasicTimer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QHash>
#include <QHoverEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimerEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

// Relative luminance of a colour (sRGB).
double tagLuminanz(const QColor& c) {
    // Undoes the sRGB curve of a channel before it is weighted. The three weights add up to 1, so
    // black gives 0 and white gives 1.
    auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

// Lays `oben` over `unten` by the alpha of `oben`. The alpha of `unten` is ignored and the result
// is opaque: white at 0.26 over (163, 45, 45) gives about (187, 100, 100).
QColor ueber(const QColor& oben, const QColor& unten) {
    const double a = oben.alphaF();
    return QColor::fromRgbF(float(oben.redF() * a + unten.redF() * (1 - a)),
                            float(oben.greenF() * a + unten.greenF() * (1 - a)),
                            float(oben.blueF() * a + unten.blueF() * (1 - a)), 1.0f);
}

// Derives all colours of a chip from its tag colour. Selected chips are told apart by a stronger
// fill, a nearly white 2 px border and full white text; the others stay translucent and gain
// strength under the mouse.
KartenChip::Aussehen tagAussehen(const QColor& farbe, bool gewaehlt) {
    KartenChip::Aussehen a;
    const QColor weiss(255, 255, 255);
    if (gewaehlt) {
        // The threshold splits the palette by brightness: 0xFFA32D2D has a luminance of about 0.10
        // and takes the veil below, while the grey 0xFF888780 lies at about 0.24 and is used
        // translucent.
        if (tagLuminanz(farbe) >= 0.18) {
            a.fuellung = mitDeckkraft(farbe, 0.7);
            a.fuellungHover = mitDeckkraft(farbe, 0.85);
        } else {
            // Dark colours get a white veil so that the label stays readable.
            a.fuellung = ueber(mitDeckkraft(weiss, 0.26), farbe);
            a.fuellungHover = ueber(mitDeckkraft(weiss, 0.34), farbe);
        }
        a.rand = a.randHover = ueber(mitDeckkraft(weiss, 0.55), farbe);
        a.randBreite = 2;
        a.text = a.textHover = weiss;
    } else {
        a.fuellung = mitDeckkraft(farbe, 0.2);
        a.fuellungHover = mitDeckkraft(farbe, 0.4);
        a.rand = mitDeckkraft(farbe, 0.3);
        a.randHover = mitDeckkraft(farbe, 0.7);
        a.randBreite = 1.5;
        a.text = mitDeckkraft(weiss, 0.6);
        a.textHover = weiss;
    }
    return a;
}

// One circle of the colour grid.
class TagFarbKreis : public QWidget {
public:
    // `klick` runs on a left release inside the widget's square, corners around the circle
    // included; dragging off the square before letting go cancels it.
    TagFarbKreis(uint32_t farbe, std::function<void()> klick, QWidget* parent)
        : QWidget(parent), farbe_(farbe), klick_(std::move(klick)) {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    // Whether the circle wears the white ring of the current colour. Setting it does not repaint;
    // the grid calls `update()` afterwards.
    bool aktuell = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = QColor::fromRgba(farbe_);
        const bool hover = underMouse();
        // The hover halo fills the whole 28 px square, and the circle itself is inset by 4 px on
        // each side to 20 px, so the halo shows as a rim around it.
        if (hover) {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(c, 0.35));
            p.drawEllipse(QRectF(rect()));
        }
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setBrush(c);
        // The ring of the current colour wins over the thinner hover ring.
        p.setPen(aktuell ? QPen(Qt::white, 2.5) : hover ? QPen(QColor(255, 255, 255, 140), 1.5) : Qt::NoPen);
        p.drawEllipse(r);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && klick_) klick_();
    }

private:
    uint32_t farbe_;
    std::function<void()> klick_;
};

// Eight upper-case digits with leading zeros, alpha first: 0xFFA32D2D becomes "FFA32D2D". The
// object names of the circles are built from it.
QString hexArgb(uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// ---- Colour grid --------------------------------------------------------------------

const QList<uint32_t>& _TagColorGrid::farben() {
    static const QList<uint32_t> f{0xFFA32D2D, 0xFFE24B4A, 0xFFD85A30, 0xFFBA7517, 0xFFEF9F27, 0xFF854F0B, 0xFF3B6D11,
                                   0xFF639922, 0xFF0F6E56, 0xFF5DCAA5, 0xFF185FA5, 0xFF378ADD, 0xFF533AB7, 0xFF7F77DD,
                                   0xFF993556, 0xFFD4537E, 0xFF5F5E5A, 0xFF888780, 0xFFB4B2A9, 0xFFD3D1C7};
    return f;
}

_TagColorGrid::_TagColorGrid(uint32_t aktuell, std::function<void(uint32_t)> onPick, QWidget* parent)
    : QWidget(parent), aktuell_(aktuell), onPick_(std::move(onPick)) {
    setObjectName(QStringLiteral("etikett-farben"));
    auto* l = new FliessLayout(this, 4, 4);
    l->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < farben().size(); ++i) {
        const uint32_t f = farben().at(i);
        // `f` is captured by value, so each circle reports its own colour after the loop has moved
        // on.
        auto* k = new TagFarbKreis(f, [this, f] {
            if (onPick_) onPick_(f);
        }, this);
        k->setObjectName(QStringLiteral("etikett-farbe-") + hexArgb(f));
        l->addWidget(k);
        kreise_.append(k);
    }
    setAktuell(aktuell);
}

// Moves the ring without calling `onPick_`, so a refresh from the state cannot write a colour
// back. The comparison is exact, alpha included; a colour outside the palette leaves all circles
// without a ring.
void _TagColorGrid::setAktuell(uint32_t farbe) {
    aktuell_ = farbe;
    for (int i = 0; i < kreise_.size(); ++i) {
        auto* k = static_cast<TagFarbKreis*>(kreise_.at(i));
        k->aktuell = farben().at(i) == farbe;
        k->update();
    }
}

// Gives nullptr for an index outside the grid.
QWidget* _TagColorGrid::kreis(int index) const {
    return index >= 0 && index < kreise_.size() ? kreise_.at(index) : nullptr;
}

// ---- Tag dialog -------------------------------------------------------------------

_EtikettFenster::_EtikettFenster(QWidget* parent, AppState& state, const QString& sectionId, const QString& label,
                                 const QString& gewerk, QWidget* inhalt, QPushButton* vorschlag, QPushButton* fertig)
    : AppDialog(parent, tagAnzeige(label), {}, ic::local_offer, std::nullopt, inhalt, {vorschlag, fertig}, 320 + 36),
      state_(state), sectionId_(sectionId), label_(label), gewerk_(gewerk), vorschlag_(vorschlag), fertig_(fertig) {
    setObjectName(QStringLiteral("etikett-fenster"));
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    // Creates a heading without text and notes its kind, from which `aufbauen` sets the text in
    // the current language: 0 for the colour, 1 for the effects on plans, 2 for the safety list.
    auto ueberschrift = [&](int art) {
        auto* l = new QLabel(inhalt);
        l->setFont(schrift(10.5, QFont::DemiBold));
        spalte->addWidget(l);
        ueberschriften_.append({l, art});
    };
    ueberschrift(0);
    gitter_ = new _TagColorGrid(TagRow::kNeutral, [this](uint32_t f) {
        // Widening the unsigned value to 64 bits keeps it positive despite the set top bit of an
        // opaque colour; `aufbauen` narrows it back to the same 32 bits.
        state_.updateTagColor(sectionId_, label_, int64_t(f));
    }, inhalt);
    spalte->addWidget(gitter_);
    QStringList plan;
    QStringList sicher;
    // Sorts the effects selectable for this department into two groups, keeping their order within
    // each. The set of boxes is fixed from here on; later refreshes change only their ticks and
    // texts.
    for (const QString& k : wirkungenWaehlbar(gewerk_)) (Wirkung::sicherheit(k) ? sicher : plan) << k;
    auto haken = [&](const QString& key) {
        auto* h = new QCheckBox(inhalt);
        h->setObjectName(QStringLiteral("etikett-wirkung-") + key);
        connect(h, &QCheckBox::toggled, this, [this, key](bool an) {
            // Starts from the effects in force now, not from the state of the boxes, so the first
            // tick by hand keeps the other effects. Removing the key before appending it avoids
            // duplicates: with {a, b} in force, unticking a stores {b}, and ticking c stores {a,
            // b, c}.
            QStringList e = wirkungenVon(state_.currentProduction(), sectionId_, label_, gewerk_);
            e.removeAll(key);
            if (an) e.append(key);
            state_.etikettWirkungSetzen(sectionId_, label_, e);
        });
        spalte->addWidget(h);
        haken_.append({key, h});
    };
    // The plan heading is left out when the department has no such effects; the safety heading is
    // shown in any case.
    if (!plan.isEmpty()) {
        ueberschrift(1);
        for (const QString& k : plan) haken(k);
    }
    ueberschrift(2);
    for (const QString& k : sicher) haken(k);
    // The dialog's own writes come back through this signal too. The direct call after it supplies
    // the first texts, ticks and colour, since nothing above sets them.
    connect(&state_, &AppState::changed, this, &_EtikettFenster::aufbauen);
    aufbauen();
}

// Gives nullptr for an effect that has no box in this dialog.
QCheckBox* _EtikettFenster::haken(const QString& key) const {
    for (const auto& [k, h] : haken_)
        if (k == key) return h;
    return nullptr;
}

void _EtikettFenster::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    const QStringList e = wirkungenVon(p, sectionId_, label_, gewerk_);
    // Holds a value only while effects have been set by hand for this tag; the suggestion button
    // below is shown just then, as its click takes that setting back.
    const auto h = wirkungenVonHand(p, sectionId_, label_);
    // The neutral colour stands when the section shows no tag of this label, for instance after it
    // has been removed while the dialog is open.
    uint32_t farbe = TagRow::kNeutral;
    for (const TagDef& t : state_.visibleTags(sectionId_))
        if (t.label == label_) {
            farbe = uint32_t(t.color);
            break;
        }
    gitter_->setAktuell(farbe);
    const QString wirkung = l.waehle(QStringLiteral("Wirkung"), QStringLiteral("Effect"));
    for (const auto& [lab, art] : std::as_const(ueberschriften_)) {
        QString t = art == 0 ? l.waehle(QStringLiteral("Farbe"), QStringLiteral("Colour"))
                    : art == 1
                        ? wirkung + QStringLiteral(" · ") + l.waehle(QStringLiteral("Pläne"), QStringLiteral("Plans"))
                        : wirkung + QStringLiteral(" · ") +
                              l.waehle(QStringLiteral("Sicherheitsliste"), QStringLiteral("Safety list"));
        lab->setText(t.toUpper());
    }
    for (const auto& [k, box] : std::as_const(haken_)) {
        // Without the blocker, `setChecked` would fire `toggled`, and the handler from the
        // constructor would store the effects by hand merely because the dialog was refreshed.
        const QSignalBlocker sperre(box);
        box->setChecked(e.contains(k));
        box->setText(wirkungName(l, k));
    }
    vorschlag_->setText(l.waehle(QStringLiteral("Vorschlag von Kulisso"), QStringLiteral("Suggested by Kulisso")));
    vorschlag_->setVisible(h.has_value());
    fertig_->setText(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
}

// ---- Painted chips ------------------------------------------------------------------

// One tag of a row as its chip area paints it. Measures and look are those of a
// `KartenChip` at 12 px with a text, an optional lightning before it and an optional
// "×" after it.
struct EtikettChip {
    // Identifies the tag towards the state and in the callbacks; `text` is only its display form.
    QString label;
    QString text;
    bool an = false;
    // Set on the cue although the section shows no tag of this label. Such a chip can be clicked
    // away but has neither a "×" nor a dialog.
    bool fremd = false;
    bool wirkt = false;
    bool weg = false;
    // Whether a long press or a secondary click opens the tag's dialog.
    bool menue = false;
    QString tip;
    KartenChip::Aussehen aussehen;
    // Place in the chip area's coordinates, written by the layout; invalid until the chip has been
    // laid out, and then neither painted nor hit.
    QRect rect;
};

namespace {

// Both the font size of the chips and the width reserved for the lightning.
constexpr int kEtikettPx = 12;

QFont etikettSchrift(bool an) { return schrift(kEtikettPx, an ? QFont::DemiBold : QFont::Normal); }

// Text widths of the chips' fonts: every opening of a card measures the same tags.
int etikettTextBreite(bool an, const QString& text) {
    // One table per font weight, because the same text runs wider in the semi-bold of a selected
    // chip.
    static QHash<QString, int> gemessen[2];
    QHash<QString, int>& h = gemessen[an ? 1 : 0];
    if (const auto it = h.constFind(text); it != h.constEnd()) return *it;
    // Keeps the table bounded: when it is full it is emptied whole, and the widths are measured
    // again as they are needed.
    if (h.size() >= 4096) h.clear();
    const int b = QFontMetrics(etikettSchrift(an)).horizontalAdvance(text);
    h.insert(text, b);
    return b;
}

// Adds up the parts present, with a gap only between two of them. A lightning and a text 40 px
// wide give 12 + gap + 40, plus the padding on both sides. The offsets in `etikettBild`,
// `etikettWegOrt` and `paintEvent` follow the same sum and must change together with it.
QSize etikettGroesse(const EtikettChip& c) {
    int b = 0;
    auto teil = [&b](int w) {
        if (w <= 0) return;
        if (b > 0) b += kKartenChipLuecke;
        b += w;
    };
    if (c.wirkt) teil(kEtikettPx);
    if (!c.text.isEmpty()) teil(etikettTextBreite(c.an, c.text));
    if (c.weg) teil(kKartenChipWeg);
    return {b + 2 * kKartenChipRandX, kKartenChipHoehe};
}

// The "×" in a chip of size `groesse`, relative to the chip.
QRect etikettWegOrt(QSize groesse) {
    // Placed from the right edge, so the text width does not matter here; the 3 px push it a
    // little into the right padding.
    return QRect(groesse.width() - kKartenChipRandX - kKartenChipWeg + 3, (groesse.height() - kKartenChipWeg) / 2, kKartenChipWeg,
                 kKartenChipWeg);
}

// The chip without its "×" and lightning, drawn once per look and kept in the shared
// pixmap cache.
QPixmap etikettBild(const EtikettChip& c, bool hover, qreal dpr) {
    // The key must name everything that affects the drawing; a property drawn but missing from it
    // would let one chip show the picture of another. The position is left out, so chips of equal
    // look share a picture.
    const QSize groesse = c.rect.size();
    QString key;
    key.reserve(96 + c.text.size());
    key += QLatin1String("etikett|");
    for (int v : {groesse.width(), groesse.height(), int(hover), int(c.an), int(c.wirkt), int(c.weg)}) {
        key += QString::number(v);
        key += QLatin1Char('|');
    }
    key += QString::number(dpr);
    key += QLatin1Char('|');
    const KartenChip::Aussehen& a = c.aussehen;
    for (const QColor& f : {a.fuellung, a.fuellungHover, a.rand, a.randHover, a.text, a.textHover}) {
        key += QString::number(f.isValid() ? f.rgba() : 0u, 16);
        key += QLatin1Char('|');
    }
    key += QString::number(a.randBreite);
    key += QLatin1Char('|');
    key += QString::number(a.radius);
    key += QLatin1Char('|');
    // The text goes last because it is free input: a "|" inside it cannot be mistaken for a
    // separator before another field.
    key += c.text;
    QPixmap bild;
    if (QPixmapCache::find(key, &bild)) return bild;
    // Allocated in device pixels but drawn in logical ones: at a ratio of 1.5, a chip of 60 × 24
    // gets a pixmap of 90 × 36, and the coordinates below stay unscaled.
    bild = QPixmap(groesse * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    kartenChipGrundMalen(p, QSizeF(groesse), a, hover);
    qreal x = kKartenChipRandX;
    // Leaves the room in which `paintEvent` draws the lightning.
    if (c.wirkt) x += kEtikettPx + kKartenChipLuecke;
    if (!c.text.isEmpty()) {
        p.setFont(etikettSchrift(c.an));
        p.setPen(hover ? a.textHover : a.text);
        p.drawText(QRectF(x, 0, etikettTextBreite(c.an, c.text) + 1, groesse.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   c.text);
    }
    p.end();
    QPixmapCache::insert(key, bild);
    return bild;
}

// A chip as an item of the flow layout: the layout places it, the area paints it.
class EtikettEintrag : public QLayoutItem {
public:
    // Keeps a reference to the area's list and an index into it, not a copy of the chip. The list
    // object must therefore outlive the entry, and the entries must be renewed whenever the list
    // is replaced.
    EtikettEintrag(QWidget* flaeche, QList<EtikettChip>& chips, int index)
        : flaeche_(flaeche), chips_(chips), index_(index) {}
    QSize sizeHint() const override { return etikettGroesse(chips_.at(index_)); }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return chips_.at(index_).rect; }
    void setGeometry(const QRect& r) override {
        QRect& alt = chips_[index_].rect;
        if (r == alt) return;
        // Both the old and the new place are repainted, or a moved chip would leave its picture
        // behind.
        flaeche_->update(alt);
        flaeche_->update(r);
        alt = r;
    }

private:
    QWidget* flaeche_;
    QList<EtikettChip>& chips_;
    int index_;
};

}  // namespace

// The chip area of a row: the tags painted as chips, flowed with the "+ Tag" button
// after them. Each chip takes its own click, hover, tip, long press and secondary
// click; its "×" takes its own click and hover.
class EtikettFlaeche : public QWidget {
public:
    explicit EtikettFlaeche(QWidget* parent) : QWidget(parent) {
        // Makes Qt send the hover events that `event` handles, without mouse tracking.
        setAttribute(Qt::WA_Hover);
        fliess_ = new FliessLayout(this, 5, 5);
        fliess_->setContentsMargins(0, 0, 0, 0);
    }

    QList<EtikettChip> chips;
    // The callbacks receive a label rather than an index, since positions may shift whenever the
    // chips are rebuilt.
    std::function<void(const QString&)> onKlick;
    std::function<void(const QString&)> onWeg;
    std::function<void(const QString&)> onMenue;

    // Takes the chips over (`chips` set before) and lays them out before `nach`.
    void chipsSetzen(QWidget* nach) {
        while (fliess_->count() > 0) delete fliess_->takeAt(0);
        // The old entries have been deleted by now. Deleting the layout item of a widget spares
        // the widget itself, so `nach` can simply be added again as the last item.
        for (int i = 0; i < chips.size(); ++i) fliess_->addItem(new EtikettEintrag(this, chips, i));
        if (nach) fliess_->addWidget(nach);
        // A hover index beyond the new end would point at no chip.
        if (hover_ >= chips.size()) hover_ = -1;
        fliess_->invalidate();
        update();
    }

    // Index of the chip at a point, or -1 in the gaps and over the add button's part of the area.
    int an(const QPoint& p) const {
        for (int i = 0; i < chips.size(); ++i)
            if (chips.at(i).rect.contains(p)) return i;
        return -1;
    }
    int index(const QString& label) const {
        for (int i = 0; i < chips.size(); ++i)
            if (chips.at(i).label == label) return i;
        return -1;
    }
    // Empty for an index out of range, -1 included, and for a chip without "×". An empty rectangle
    // contains no point, so callers may pass the result of `an` or `index` unchecked.
    QRect wegRect(int i) const {
        if (i < 0 || i >= chips.size() || !chips.at(i).weg) return {};
        return etikettWegOrt(chips.at(i).rect.size()).translated(chips.at(i).rect.topLeft());
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const qreal dpr = devicePixelRatioF();
        const QColor marke = palette().color(QPalette::WindowText);
        for (int i = 0; i < chips.size(); ++i) {
            const EtikettChip& c = chips.at(i);
            // Skips chips that have no place yet or lie outside the region to repaint.
            if (!c.rect.isValid() || !e->rect().intersects(c.rect)) continue;
            p.drawPixmap(c.rect.topLeft(), etikettBild(c, i == hover_, dpr));
            if (c.wirkt) {
                p.setFont(schrift(kEtikettPx));
                p.setPen(marke);
                p.drawText(QRect(c.rect.x() + kKartenChipRandX, c.rect.y(), kEtikettPx, c.rect.height()), Qt::AlignCenter,
                           QStringLiteral("⚡"));
            }
            if (c.weg) p.drawPixmap(wegRect(i).topLeft(), kartenChipWegBild(i == hover_ && wegHover_, dpr));
        }
    }

    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave: {
            const QPoint p = static_cast<QHoverEvent*>(e)->position().toPoint();
            // Leaving counts as being over no chip, whatever position the event carries.
            const int i = e->type() == QEvent::HoverLeave ? -1 : an(p);
            const bool aufWeg = i >= 0 && wegRect(i).contains(p);
            // Repaints only when the mouse changes chip or crosses the edge of a "×"; moves within
            // the same part cost nothing.
            if (i != hover_ || aufWeg != wegHover_) {
                if (hover_ >= 0 && hover_ < chips.size()) update(chips.at(hover_).rect);
                hover_ = i;
                wegHover_ = aufWeg;
                if (i >= 0) update(chips.at(i).rect);
                if (i >= 0) setCursor(Qt::PointingHandCursor);
                else unsetCursor();
            }
            break;
        }
        case QEvent::ToolTip: {
            auto* h = static_cast<QHelpEvent*>(e);
            const int i = an(h->pos());
            // Passing the chip's rectangle lets Qt hide the tip once the mouse leaves that chip,
            // although all chips share one widget.
            if (i >= 0 && !chips.at(i).tip.isEmpty()) QToolTip::showText(h->globalPos(), chips.at(i).tip, this, chips.at(i).rect);
            else QToolTip::hideText();
            return true;
        }
        default:
            break;
        }
        return QWidget::event(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        const int i = an(p);
        if (e->button() != Qt::LeftButton || i < 0) {
            // A press in a gap or with another button is passed on to the parent widget.
            e->ignore();
            return;
        }
        e->accept();
        // The "×" takes its own click, whatever the chip does with one.
        if (wegRect(i).contains(p)) {
            // Remembers the label, because a rebuild between press and release may move or remove
            // the chip. No long press is started from the "×".
            wegGedrueckt_ = chips.at(i).label;
            return;
        }
        gedrueckt_ = chips.at(i).label;
        langGewesen_ = false;
        // Held for 500 ms, the chip opens its dialog instead of being toggled; foreign chips have
        // none and know only the click.
        if (chips.at(i).menue) langDruck_.start(500, this);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) {
            e->ignore();
            return;
        }
        const QPoint p = e->position().toPoint();
        if (!wegGedrueckt_.isEmpty()) {
            e->accept();
            // The mark is cleared before the callback runs. If the tag has vanished meanwhile,
            // `index` gives -1, the rectangle is empty and nothing happens; the same holds for a
            // release beside the "×".
            const QString label = std::exchange(wegGedrueckt_, QString());
            if (wegRect(index(label)).contains(p) && onWeg) onWeg(label);
            return;
        }
        if (gedrueckt_.isEmpty()) {
            e->ignore();
            return;
        }
        e->accept();
        langDruck_.stop();
        const QString label = std::exchange(gedrueckt_, QString());
        const int i = index(label);
        // A click needs press and release on the same label, and no long press in between, or
        // opening the dialog would toggle the tag as well.
        if (!langGewesen_ && i >= 0 && chips.at(i).rect.contains(p) && onKlick) onKlick(label);
    }

    void timerEvent(QTimerEvent* e) override {
        if (e->timerId() != langDruck_.timerId()) {
            QWidget::timerEvent(e);
            return;
        }
        // A `QBasicTimer` repeats until stopped, so it is stopped here to fire once per press.
        langDruck_.stop();
        langGewesen_ = true;
        if (onMenue && !gedrueckt_.isEmpty()) onMenue(gedrueckt_);
    }

    void contextMenuEvent(QContextMenuEvent* e) override {
        const int i = an(e->pos());
        if (i < 0 || !chips.at(i).menue) {
            e->ignore();
            return;
        }
        e->accept();
        if (onMenue) onMenue(chips.at(i).label);
    }

private:
    FliessLayout* fliess_ = nullptr;
    int hover_ = -1;
    bool wegHover_ = false;
    QString gedrueckt_;
    QString wegGedrueckt_;
    bool langGewesen_ = false;
    QBasicTimer langDruck_;
};

// ---- Row --------------------------------------------------------------------------

TagRow::TagRow(const QString& sectionId, const QString& sectionLabel, AppState& state, const QString& sceneId,
               const QString& cueId, QWidget* parent)
    : StandAnsicht(parent), sectionId_(sectionId), sectionLabel_(sectionLabel), state_(state), sceneId_(sceneId),
      cueId_(cueId) {
    setObjectName(QStringLiteral("tag-zeile-") + sectionId);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    kopf_ = new QLabel(this);
    kopf_->setFont(schrift(10.5, QFont::DemiBold));
    spalte->addWidget(kopf_);
    flaeche_ = new EtikettFlaeche(this);
    flaeche_->setObjectName(QStringLiteral("etiketten-") + sectionId);
    spalte->addWidget(flaeche_);
    // The click handler works on copies and the state's pointer and reads nothing of the row. The
    // state has to outlive the row, which also keeps a reference to it.
    const QString sceneIdK = sceneId_;
    const QString cueIdK = cueId_;
    const QString sectionIdK = sectionId_;
    AppState* stateK = &state_;
    flaeche_->onKlick = [stateK, sceneIdK, cueIdK, sectionIdK](const QString& label) {
        stateK->toggleTag(sceneIdK, cueIdK, sectionIdK, label);
    };
    flaeche_->onWeg = [this](const QString& label) { _confirmDeleteTag(label); };
    flaeche_->onMenue = [this](const QString& label) { _etikettFenster(label); };

    // A child of the chip area, not of the row, because the layout places it as the last item
    // behind the chips.
    addBox_ = new QWidget(flaeche_);
    auto* al = new QHBoxLayout(addBox_);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(2);
    add_ = new QPushButton(alsQIcon(ic::add, AppTheme::aktuell().textLeise, 14), QStringLiteral("Tag"), addBox_);
    add_->setObjectName(QStringLiteral("etikett-neu"));
    add_->setFlat(true);
    add_->setCursor(Qt::PointingHandCursor);
    connect(add_, &QPushButton::clicked, this, [this] { addingSetzen(true); });
    al->addWidget(add_);
    // The name field and its "×" are made when first asked for: every open card has
    // a row per tab, and few rows are ever added to.
    flaeche_->chipsSetzen(addBox_);

    folgen(&state_, &AppState::changed);
    // Comes last because `aufbauen` writes to the heading, the chip area and the add box created
    // above.
    sofortAufbauen();
}

void TagRow::setSectionLabel(const QString& label) {
    if (label == sectionLabel_) return;
    sectionLabel_ = label;
    // Written directly, since `aufbauen` returns early when only the label differs and would leave
    // the old heading standing.
    kopf_->setText(label.toUpper());
}

void TagRow::addingSetzen(bool an) {
    adding_ = an;
    // Closing a field that was never opened has nothing to hide and must not create it.
    if (!an && !feld_) return;
    if (!feld_) {
        feld_ = new QLineEdit(addBox_);
        feld_->setObjectName(QStringLiteral("etikett-neu-feld"));
        feld_->setFixedWidth(130);
        feld_->setPlaceholderText(
            AppLocalizations::of(this).waehle(QStringLiteral("Tag-Name…"), QStringLiteral("Tag name…")));
        connect(feld_, &QLineEdit::returnPressed, this, [this] { neuerTag(); });
        addBox_->layout()->addWidget(feld_);
        feldWeg_ = new QToolButton(addBox_);
        feldWeg_->setObjectName(QStringLiteral("etikett-neu-weg"));
        feldWeg_->setAutoRaise(true);
        feldWeg_->setIcon(alsQIcon(ic::close, AppTheme::aktuell().textLeise, 14));
        connect(feldWeg_, &QToolButton::clicked, this, [this] { addingSetzen(false); });
        addBox_->layout()->addWidget(feldWeg_);
    }
    // Closing discards what was typed, so a caller that needs the text has to read it first.
    if (!an) feld_->clear();
    add_->setVisible(!an);
    feld_->setVisible(an);
    feldWeg_->setVisible(an);
    if (an) feld_->setFocus();
}

void TagRow::neuerTag() {
    // Read before the next line empties the field. "  Blau " becomes "Blau"; a name of spaces
    // alone only closes the field.
    const QString name = feld_->text().trimmed();
    addingSetzen(false);
    if (name.isEmpty()) return;
    // The tag is added to the section first, then set on the cue, so that the label already
    // belongs to the section when it is toggled.
    state_.addCustomTag(sectionId_, name);
    // Toggles: a label already set on the cue is cleared from it.
    state_.toggleTag(sceneId_, cueId_, sectionId_, name);
}

QWidget* TagRow::chipFlaeche() const { return flaeche_; }

QStringList TagRow::etiketten() const {
    QStringList l;
    for (const EtikettChip& c : std::as_const(flaeche_->chips)) l << c.label;
    return l;
}

// In coordinates of the chip area; empty for an unknown label and before the first layout.
QRect TagRow::chipRect(const QString& label) const {
    const int i = flaeche_->index(label);
    return i < 0 ? QRect() : flaeche_->chips.at(i).rect;
}

QRect TagRow::chipWegRect(const QString& label) const { return flaeche_->wegRect(flaeche_->index(label)); }

QString TagRow::chipTip(const QString& label) const {
    const int i = flaeche_->index(label);
    return i < 0 ? QString() : flaeche_->chips.at(i).tip;
}

bool TagRow::chipWirkt(const QString& label) const {
    const int i = flaeche_->index(label);
    return i >= 0 && flaeche_->chips.at(i).wirkt;
}

bool TagRow::chipMitWeg(const QString& label) const {
    const int i = flaeche_->index(label);
    return i >= 0 && flaeche_->chips.at(i).weg;
}

bool TagRow::chipFremd(const QString& label) const {
    const int i = flaeche_->index(label);
    return i >= 0 && flaeche_->chips.at(i).fremd;
}

// Rebuilds the chips from the state, but stops early at two points: when the change cannot concern
// this row, and when the finished chips equal those shown.
void TagRow::aufbauen() {
    const auto ort = state_.findCue(cueId_);
    // With the cue gone there is nothing to read; the row keeps what it last showed.
    if (!ort) return;
    const Cue& c = *ort->cue;
    const QStringList gewaehlt = c.tagValues.value(sectionId_);
    // The row shows the section's tags (production data), the cue's department and its
    // values in this section. A change of other fields of cues, of links or of marks
    // (a keystroke in the cue's note) leaves it as it is.
    const quint32 ohneFolgen = Aenderung::Cues | Aenderung::Verknuepfungen | Aenderung::Marken | Aenderung::Auswahl |
                               Aenderung::Zustand | Aenderung::Reiter;
    // Toggling a tag also counts as a change of cues, but then `gewaehlt` differs from the values
    // last shown and the row is rebuilt. The first run always passes, as nothing has been shown
    // yet.
    if (gezeigt_ && aenderung().nur(ohneFolgen) && c.gewerk == gezeigtGewerk_ && gewaehlt == gezeigtWerte_) return;
    gezeigt_ = true;
    gezeigtGewerk_ = c.gewerk;
    gezeigtWerte_ = gewaehlt;
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    kopf_->setText(sectionLabel_.toUpper());
    if (feld_) feld_->setPlaceholderText(l.waehle(QStringLiteral("Tag-Name…"), QStringLiteral("Tag name…")));
    const QList<TagDef> tags = state_.visibleTags(sectionId_);
    // Only this section shows values of the cue that match no visible tag, and its own tags carry
    // no "×". In other sections such values get no chip.
    const bool geraet = sectionId_ == QLatin1String("vi_geraet");
    QStringList fremd;
    if (geraet)
        for (const QString& w : gewaehlt) {
            bool da = false;
            for (const TagDef& t : tags) da = da || t.label == w;
            if (!da) fremd << w;
        }
    // The section's tags come first, then the foreign values: with 5 tags and 2 foreign ones, n is
    // 7 and index 5 reads `fremd` at 0.
    const int n = int(tags.size() + fremd.size());
    QList<EtikettChip> chips;
    chips.reserve(n);
    for (int i = 0; i < n; ++i) {
        EtikettChip k;
        k.fremd = i >= tags.size();
        k.label = k.fremd ? fremd.at(i - tags.size()) : tags.at(i).label;
        const QColor farbe = k.fremd ? AppTheme::aktuell().textLeise : QColor::fromRgba(uint32_t(tags.at(i).color));
        // Foreign labels come from the cue's own values, so they are set by definition.
        k.an = k.fremd || gewaehlt.contains(k.label);
        k.text = tagAnzeige(k.label);
        k.aussehen = tagAussehen(farbe, k.an);
        // Empty when the tag has no effect here. A foreign chip never shows the lightning, but its
        // effect text, if there is one, follows the explanation in the tip on a new line.
        const auto wirkung = etikettWirkung(l, p, c, sectionId_, k.label);
        k.wirkt = wirkung && !k.fremd;
        k.tip = wirkung.value_or(QString());
        if (k.fremd)
            k.tip = l.waehle(QStringLiteral("Heißt zu keiner Ausgabe im Ausgabenplan. Antippen nimmt es vom Cue."),
                             QStringLiteral("Matches no output in the output plan. Tap to remove it from the cue.")) +
                    (k.tip.isEmpty() ? QString() : QStringLiteral("\n") + k.tip);
        k.weg = !k.fremd && !geraet;
        k.menue = !k.fremd;
        chips.append(k);
    }
    // Laid out again only when what the chips show changed.
    const auto gleich = [](const EtikettChip& a, const EtikettChip& b) {
        const KartenChip::Aussehen& x = a.aussehen;
        const KartenChip::Aussehen& y = b.aussehen;
        // Compares everything but `rect`, which new chips do not have yet; including it would make
        // each comparison fail once the row is laid out.
        return a.label == b.label && a.text == b.text && a.an == b.an && a.fremd == b.fremd && a.wirkt == b.wirkt &&
               a.weg == b.weg && a.menue == b.menue && a.tip == b.tip && x.fuellung == y.fuellung &&
               x.fuellungHover == y.fuellungHover && x.rand == y.rand && x.randHover == y.randHover &&
               x.randBreite == y.randBreite && x.text == y.text && x.textHover == y.textHover && x.radius == y.radius;
    };
    bool unveraendert = chips.size() == flaeche_->chips.size();
    for (int i = 0; unveraendert && i < chips.size(); ++i) unveraendert = gleich(chips.at(i), flaeche_->chips.at(i));
    if (unveraendert) return;
    // A chip that stays keeps its place until the layout has run: it is painted and
    // takes clicks there meanwhile.
    for (EtikettChip& k : chips)
        if (const int alt = flaeche_->index(k.label); alt >= 0) k.rect = flaeche_->chips.at(alt).rect;
    // The places had to be copied from the old list first. The layout entries refer to this list
    // by index, so `chipsSetzen` must follow at once, before the layout runs again.
    flaeche_->chips = chips;
    flaeche_->chipsSetzen(addBox_);
}

// Asks first, as the removal concerns the tag in the whole section, not just this cue. The action
// holds copies of the section and label, so it does not depend on the row when it runs.
void TagRow::_confirmDeleteTag(const QString& label) {
    const AppLocalizations& l = AppLocalizations::of(this);
    AppState* state = &state_;
    const QString sectionId = sectionId_;
    QDialog* d = showConfirmDeleteDialog(
        this, ic::local_offer,
        l.waehle(QStringLiteral("„%1“ aus dem Reiter für alle Cues entfernen?"),
                 QStringLiteral("Remove “%1” from the tab for every cue?"))
            .arg(tagAnzeige(label)),
        [state, sectionId, label] { state->removeTag(sectionId, label); },
        l.waehle(QStringLiteral("Tag löschen?"), QStringLiteral("Delete the tag?")),
        l.waehle(QStringLiteral("Entfernen"), QStringLiteral("Remove")));
    if (d) d->setObjectName(QStringLiteral("etikett-loeschen-dialog"));
}

void TagRow::_etikettFenster(const QString& label) {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Section* s = etikettBereich(state_.currentProduction(), sectionId_);
    // The section's own department decides which effects are offered; the cue's department steps
    // in when no section is found.
    const QString gewerk = s ? s->gewerk : ort->cue->gewerk;
    // Both buttons are made here without a parent and handed to the dialog, which sets their texts
    // and the visibility of the suggestion; their clicks are connected below.
    auto* vorschlag = new QPushButton;
    vorschlag->setObjectName(QStringLiteral("etikett-vorschlag"));
    auto* fertig = new QPushButton;
    fertig->setObjectName(QStringLiteral("etikett-fertig"));
    fertig->setDefault(true);
    auto* inhalt = new QWidget;
    auto* d = new _EtikettFenster(window(), state_, sectionId_, label, gewerk, inhalt, vorschlag, fertig);
    d->setAttribute(Qt::WA_DeleteOnClose);
    AppState* state = &state_;
    const QString sectionId = sectionId_;
    connect(vorschlag, &QPushButton::clicked, d, [state, sectionId, label] {
        // An empty value takes back the setting made by hand, unlike an empty list, which the
        // boxes store when the last one is unticked.
        state->etikettWirkungSetzen(sectionId, label, std::nullopt);
    });
    connect(fertig, &QPushButton::clicked, d, &QDialog::accept);
    fenster_ = d;
    // `open` shows the dialog window-modal and returns at once, so the handlers above run after
    // this method has ended and hold copies instead of references to its locals.
    d->open();
    fertig->setFocus();
}

}  // namespace kulisso
