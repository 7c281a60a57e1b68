#pragma once
// How the performance shows a prompt-book mark: its colour, role dot, icon and text,
// the cue's position plate and the live flag. Shared by the page badges, the running
// cards, the upcoming preview and any other view of the performance that shows marks.
// Everything here reads the state at the call and keeps nothing.

#include "models/textbook.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace kulisso {

class AppState;
struct Cue;

// Icons of the performance's prompt-book side (glyphs of the icon font).
namespace vsic {
inline constexpr Icon lightbulb_outline{0xe90f};
inline constexpr Icon videocam_outline{0xf01b};
inline constexpr Icon chair_alt{0xefee};
inline constexpr Icon audiotrack{0xe3a1};
inline constexpr Icon build{0xe869};
inline constexpr Icon inventory_2{0xe1a1};
inline constexpr Icon more_horiz{0xe5d3};
inline constexpr Icon bell{0xe7f7};          // alert bell of a warning
inline constexpr Icon hand{0xe925};          // stand-by
inline constexpr Icon walk{0xe536};          // entrance
inline constexpr Icon anchor{0xf1cd};
inline constexpr Icon link{0xe157};
inline constexpr Icon play{0xe037};
inline constexpr Icon bolt{0xea0b};
inline constexpr Icon arrow_up{0xe5d8};
inline constexpr Icon double_up{0xeacf};
inline constexpr Icon double_down{0xead0};
inline constexpr Icon chevron_left{0xe5cb};
inline constexpr Icon chevron_right{0xe5cc};
inline constexpr Icon zoom_in{0xe8ff};
inline constexpr Icon zoom_out{0xe900};
inline constexpr Icon fit_screen{0xea10};
inline constexpr Icon timer{0xe425};
inline constexpr Icon hourglass{0xe88b};
inline constexpr Icon waves{0xe1b8};         // graphic_eq: a waveform
inline constexpr Icon warning_amber{0xf083};
inline constexpr Icon ear{0xe023};
inline constexpr Icon flag{0xe153};
}  // namespace vsic

// The look of a called mark (cue, warning, standby, entrance).
struct VsMarkenStil {
    QColor farbe;
    std::optional<QColor> punkt;  // role colour of a standby or entrance
    Icon icon;
    QString text;
};

// The first cue with the mark's cue id (scenes in order, cues in order); null for an
// empty id or a missing cue. Valid until the state next changes.
const Cue* vsCueForMarker(AppState& s, const TextbookMarker& m);
// The cue's position text; "" without cue or position.
QString vsStelle(AppState& s, const TextbookMarker& m);
// A cue mark of an audio or video cue that a timeline segment is anchored to.
bool vsIsAnchoredCueMarker(AppState& s, const TextbookMarker& m);
// The department colour (`sonst` outside the six codes) and the cue icon of a department.
QColor vpGewerkFarbe(const QString& gewerk, const QColor& sonst);
Icon vpGewerkIcon(const QString& gewerk);

// The style of a called mark. The standby word ("Bereit: " / "Standby: ") follows the
// process-wide language; the fallback role name is "Rolle" in both languages.
VsMarkenStil vsMarkerStyle(AppState& s, const TextbookMarker& m);

// The position plate: the text bold at `groesse`, one line, cut with an ellipsis to
// `maxBreite`; white on a coloured card (`aufFarbe`), else framed in the text colour.
QSizeF vsStellePlaketteGroesse(const QString& text, double groesse, double maxBreite);
void vsStellePlakette(QPainter& p, const QRectF& rahmen, const QString& text, bool aufFarbe, double groesse,
                      const QColor& textFarbe);
// A soft shadow of a rounded box: widening rounded rings outside `r` (the box covers
// the inside) whose opacities add up to the colour's near the edge and fade out over
// `blur`; `spread` widens it, `versatz` moves it.
void vsSchatten(QPainter& p, const QRectF& r, double radius, const QColor& farbe, double blur, double spread,
                QPointF versatz = {}, int hoechstensSchritte = 6);
// The 13 × 13 live flag with its top-left corner at `ecke`.
void vsLiveFlagge(QPainter& p, QPointF ecke);

}  // namespace kulisso
