/*
 * Turns a textbook marker into its look on the performance page and paints the small parts that go
 * with it. Marker lookups run through vsCueForMarker, whose cue, where there is one, gives
 * vsMarkerStyle its colour, icon and text. The paint functions bracket their work with save and
 * restore, so the caller's pen, brush and transform survive. Plaque size and plaque painting share
 * one font and one side padding, so change them together.
 */
#include "screens/vorstellung/vorstellung_pdf_stil.h"

#include "screens/vorstellung/vorstellung_pdf_blende.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "views/stil/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kulisso {

namespace {

// Keeps the low 32 bits as AARRGGBB, alpha included: 0xFF5C6BC0 is opaque, while 0x5C6BC0 without
// the top byte would be fully transparent.
QColor vpArgb(int64_t v) { return QColor::fromRgba(uint32_t(v)); }

QString vpRollenName(const Role* r) {
    const QString name = r ? r->name.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Rolle") : name;
}

}  // namespace

// Null when the marker's id finds no cue, so callers test the result before reading it.
const Cue* vsCueForMarker(AppState& s, const TextbookMarker& m) {
    // The state's index holds the first cue of each id (scenes in order, cues in order).
    const std::optional<CueOrt> ort = s.findCue(m.cueId);
    return ort ? ort->cue : nullptr;
}

// Empty both for a marker without a cue and for a cue whose position is blank; callers can't tell
// the two apart.
QString vsStelle(AppState& s, const TextbookMarker& m) {
    const Cue* c = vsCueForMarker(s, m);
    return c ? c->position.trimmed() : QString();
}

// The type test comes first because a warning can point to the same cue and must not count as its
// cue marker.
bool vsIsAnchoredCueMarker(AppState& s, const TextbookMarker& m) {
    if (m.type != QLatin1String("cue")) return false;
    const Cue* c = vsCueForMarker(s, m);
    if (!c || (c->gewerk != QLatin1String("audio") && c->gewerk != QLatin1String("video"))) return false;
    return s.isCueAnchored(c->id);
}

// The match is exact and case-sensitive; an empty or unknown name gives `sonst`.
QColor vpGewerkFarbe(const QString& g, const QColor& sonst) {
    if (g == u"licht") return QColor(0xFF, 0xC1, 0x07);
    if (g == u"audio") return QColor(0x4C, 0xAF, 0x50);
    if (g == u"video") return QColor(0x21, 0x96, 0xF3);
    if (g == u"technik") return QColor(0x7C, 0x4D, 0xFF);
    if (g == u"requisiten") return QColor(0xFF, 0x70, 0x43);
    if (g == u"sonstige") return QColor(0x90, 0xA4, 0xAE);
    return sonst;
}

// "licht" has no branch of its own and shares the light bulb with unknown names.
Icon vpGewerkIcon(const QString& g) {
    if (g == u"audio") return vsic::audiotrack;
    if (g == u"video") return vsic::videocam_outline;
    if (g == u"technik") return vsic::build;
    if (g == u"requisiten") return vsic::chair_alt;
    if (g == u"sonstige") return vsic::more_horiz;
    return vsic::lightbulb_outline;
}

VsMarkenStil vsMarkerStyle(AppState& s, const TextbookMarker& m) {
    VsMarkenStil st;
    const QColor grau(0x6B, 0x6B, 0x6B);
    if (m.type == u"warning") {
        const Cue* c = vsCueForMarker(s, m);
        // Without a cue the colour is that of "licht" (FFC107); the amber FFB300 appears only for
        // a cue whose gewerk is not in the table.
        st.farbe = vpGewerkFarbe(c ? c->gewerk : QStringLiteral("licht"), QColor(0xFF, 0xB3, 0x00));
        st.icon = vsic::bell;
        if (c) st.text = tr2(QStringLiteral("Achtung "), QStringLiteral("Heads-up ")) + c->schildText();
        else st.text = m.label.isEmpty() ? tr2(QStringLiteral("Achtung"), QStringLiteral("Heads-up")) : m.label;
    } else if (m.type == u"standby" || m.type == u"auftritt") {
        const Role* r = AppStateTextbookOps::roleById(s, m.roleId);
        st.farbe = grau;
        // Set only in this branch; for the other types `punkt` keeps the default of VsMarkenStil.
        st.punkt = r ? vpArgb(r->color) : QColor(0x5C, 0x6B, 0xC0);
        if (m.type == u"standby") {
            st.icon = vsic::hand;
            st.text = tr2(QStringLiteral("Bereit: "), QStringLiteral("Standby: ")) + vpRollenName(r);
        } else {
            st.icon = vsic::walk;
            st.text = vpRollenName(r);
        }
    } else {
        // Takes cue markers and also every type not tested above. Without a cue the text is the
        // bare label, which may be empty.
        const Cue* c = vsCueForMarker(s, m);
        const QString g = c ? c->gewerk : QStringLiteral("licht");
        st.farbe = vpGewerkFarbe(g, QColor(0x18, 0x5F, 0xA5));
        st.icon = vpGewerkIcon(g);
        st.text = c ? c->schildText() : m.label;
    }
    return st;
}

QSizeF vsStellePlaketteGroesse(const QString& text, double groesse, double maxBreite) {
    const QFontMetricsF fm(schrift(groesse, QFont::Bold));
    // The 10 is the 5 px padding per side that vsStellePlakette takes off again. The limit never
    // drops below 16: a 60 px text with maxBreite 4 gives min(70, 16) = 16, and the text is then
    // elided.
    const double w = std::min(fm.horizontalAdvance(text) + 10, std::max(maxBreite, 16.0));
    return {w, fm.height() + 4};
}

void vsStellePlakette(QPainter& p, const QRectF& r, const QString& text, bool aufFarbe, double groesse,
                      const QColor& textFarbe) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = aufFarbe ? QColor(Qt::white) : textFarbe;
    p.setPen(QPen(mitDeckkraft(farbe, 0.7), 1));
    p.setBrush(aufFarbe ? QColor(255, 255, 255, 46) : mitDeckkraft(farbe, 0.08));
    // Inset by half the pen width, so the 1 px border stays within r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QFont f = schrift(groesse, QFont::Bold);
    p.setFont(f);
    p.setPen(farbe);
    const QRectF innen = r.adjusted(5, 0, -5, 0);
    p.drawText(innen, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(f).elidedText(text, Qt::ElideRight, innen.width()));
    p.restore();
}

// Builds a soft shadow from stacked translucent rings instead of a real blur. With blur 8 and at
// least 4 steps allowed, the rings reach 4, 3, 2 and 1 px beyond the spread; they overlap near the
// edge, so the shadow is darkest there and fades outwards.
void vsSchatten(QPainter& p, const QRectF& r, double radius, const QColor& farbe, double blur, double spread,
                QPointF versatz, int hoechstensSchritte) {
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
    // bounds cross.
    const int schritte = std::clamp(int(blur / 2), 1, std::max(hoechstensSchritte, 1));
    QColor c = farbe;
    // Shares 60 % of the colour's alpha among the steps: 4 steps of an opaque colour get 0.15
    // each, which stack up to about 0.48 where all overlap.
    c.setAlphaF(float(farbe.alphaF() * 0.6 / schritte));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = schritte; i >= 1; --i) {
        const double aus = spread + blur / 2 * double(i) / schritte;
        QPainterPath ring;
        // With the odd-even rule the second rectangle cuts r out of the first, so the shadow does
        // not show through a translucent fill painted there.
        ring.setFillRule(Qt::OddEvenFill);
        // A negative spread can make `aus` negative; the corner radius then stays at `radius`
        // instead of shrinking.
        const double ra = radius + std::max(aus, 0.0);
        ring.addRoundedRect(r.translated(versatz).adjusted(-aus, -aus, aus, aus), ra, ra);
        ring.addRoundedRect(r, radius, radius);
        p.drawPath(ring);
    }
    p.restore();
}

// Lays the old picture over what is already painted, so it has to run after the new look. Its
// opacity falls in a straight line from 1 to 0: halfway through kDauerMs both looks count equally.
void VpBlende::malen(QPainter& p) const {
    if (!laeuft()) return;
    p.save();
    // The old picture goes to the device origin at its own size; with the caller's zoom or clip
    // still set it would be shifted, scaled or cut.
    p.resetTransform();
    p.setClipping(false);
    p.setOpacity(1.0 - double(uhr_.elapsed()) / kDauerMs);
    p.drawPixmap(0, 0, alt_);
    p.restore();
}

// `e` is the top left corner of a field of about 13 by 13 px; all points are fixed offsets from
// it, so another size needs a scaled painter.
void vsLiveFlagge(QPainter& p, QPointF e) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A white flag on its pole with a red flag inside it.
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(e.x() + 2, e.y() + 1), QPointF(e.x() + 2, e.y() + 12.5));
    QPainterPath aussen;
    aussen.moveTo(e.x() + 2.5, e.y() + 1);
    aussen.lineTo(e.x() + 12.5, e.y() + 1);
    // This point lies 2.5 px further in than its neighbours and cuts the notch into the flag's
    // free end.
    aussen.lineTo(e.x() + 10, e.y() + 4.25);
    aussen.lineTo(e.x() + 12.5, e.y() + 7.5);
    aussen.lineTo(e.x() + 2.5, e.y() + 7.5);
    aussen.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(aussen);
    QPainterPath innen;
    // Inset by about 1.2 px from the white shape, which leaves a white rim around the red on dark
    // and coloured badges.
    innen.moveTo(e.x() + 3.8, e.y() + 2.2);
    innen.lineTo(e.x() + 10.3, e.y() + 2.2);
    innen.lineTo(e.x() + 8.6, e.y() + 4.25);
    innen.lineTo(e.x() + 10.3, e.y() + 6.3);
    innen.lineTo(e.x() + 3.8, e.y() + 6.3);
    innen.closeSubpath();
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawPath(innen);
    p.restore();
}

}  // namespace kulisso
