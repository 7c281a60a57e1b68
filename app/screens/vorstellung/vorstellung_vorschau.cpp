/*
 * Draws the list of cues coming up after the current selection, with a countdown to the timed cues
 * of the running segment above it. aufbauen() fetches the markers from the PDF control, puts the
 * group of the next GO on top and stores style, position and anchor in lists that share the row
 * index. musikNeu() renews just the countdown and is enough for a clock tick. auslegen() then
 * gives the rows their rectangles, which painting and clicks both use, shifted by the same scroll
 * offset. The picture is painted under a key made of its contents, so that key and the painting
 * must change together.
 */
#include "screens/vorstellung/vorstellung_vorschau.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/vorstellung/vorstellung_pdf_basis.h"
#include "utils/vorstellung/uhr_texte.h"
#include "views/stil/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kulisso {

namespace {

// Layout and painting share these heights. If one of them used its own value, clicks would land on
// a different row than the one seen.
constexpr double kVvKopf = 30;
constexpr double kVvMusikKopf = 24;
constexpr double kVvMusikZeile = 22;
constexpr double kVvGruppenZeile = 46;
constexpr double kVvZeile = 32;
const QColor kVvBlau(0x18, 0x5F, 0xA5);
const QColor kVvGruen(0x4C, 0xAF, 0x50);
const QColor kVvAmber(0xE0, 0xA0, 0x3A);

QString vvText(const QObject* k, const char* de, const char* en) {
    return AppLocalizations::of(k).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

}  // namespace

// Collects markers after the selected one, first on this page and then on the following ones. With
// five markers and index 2 selected, it takes 3 and 4 and goes on with page + 1. Pages count from
// zero.
QList<KommendeMarke> vsUpcoming(int page, int pageCount, int selected,
                                const std::function<QList<TextbookMarker>(int)>& markersOfPage, int hoechstens) {
    QList<KommendeMarke> aus;
    if (hoechstens <= 0) return aus;
    const QList<TextbookMarker> hier = markersOfPage(page);
    // A selection of -1 means none, and the list then begins with the page's first marker. The
    // lower bound also catches smaller values.
    for (int i = std::max(selected + 1, 0); i < hier.size(); ++i) {
        aus.append({hier[i], page});
        if (aus.size() >= hoechstens) return aus;
    }
    for (int p = page + 1; p < pageCount; ++p)
        for (const TextbookMarker& m : markersOfPage(p)) {
            aus.append({m, p});
            // Stopping at the limit also saves asking for the markers of the remaining pages.
            if (aus.size() >= hoechstens) return aus;
        }
    return aus;
}

// Builds up to four countdown rows for position p. The order is taken as given, so zeitCues must
// be sorted by time for the nearest ones to appear.
QList<MusikZeile> vsMusikZeilen(AppState& s, const QList<TimeMarker>& zeitCues, int64_t p,
                                const std::function<bool(const QString&)>& schonVonHand) {
    QList<MusikZeile> aus;
    for (const TimeMarker& t : zeitCues) {
        // A marker exactly at p is already due and left out: at 60000, a marker at 60000 is
        // skipped and one at 75000 has 15000 ms left.
        if (t.timestampMs <= p) continue;
        const QString cueId = t.cueId.value_or(QString());
        // Cues already fired by hand are not announced again. Without the callback, none is held
        // back.
        if (!cueId.isEmpty() && schonVonHand && schonVonHand(cueId)) continue;
        MusikZeile z;
        z.cueId = cueId;
        const Cue* c = s.cueZumLesen(cueId);
        z.label = c ? c->displayNum() : QStringLiteral("Cue");
        z.in = QStringLiteral("in ") + _restKurz(t.timestampMs - p);
        // This points into the caller's list, which must therefore outlive the rows and stay
        // unchanged.
        z.marker = &t;
        aus.append(z);
        if (aus.size() >= 4) break;
    }
    return aus;
}

// ---- NEXT ------------------------------------------------------------------------------------

VorstellungVorschau::VorstellungVorschau(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent)
    : QWidget(parent), state_(s), pdf_(pdf) {
    setObjectName(QStringLiteral("vs-vorschau"));
    // A click here must not take the keyboard away from the show's shortcuts.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// Rebuilds everything after a change of page, selection or markers.
void VorstellungVorschau::aufbauen() {
    aktSeite_ = pdf_.seite();
    const QList<KommendeMarke> kommend =
        vsUpcoming(aktSeite_, pdf_.seitenAnzahl(), pdf_.ausgewaehlt(), [this](int p) { return pdf_.markersOfPage(p); });
    // The group the next GO fires: its rows first.
    QSet<QString> gruppe;
    if (!kommend.isEmpty()) {
        const KommendeMarke& erste = kommend.first();
        // The group is looked up on the page of the first upcoming marker, which need not be the
        // current one.
        for (const TextbookMarker& m : pdf_.linkGroupOf(pdf_.markersOfPage(erste.page), erste.m)) gruppe.insert(m.id);
    }
    // Counts the whole group, including members that are not in the upcoming list.
    gruppe_ = int(gruppe.size());
    zeilen_.clear();
    // Two passes put the group on top and keep the order within both parts.
    for (bool drin : {true, false})
        for (const KommendeMarke& k : kommend)
            if (gruppe.contains(k.m.id) == drin)
                zeilen_.append({k, drin, {}});
    stile_.clear();
    stellen_.clear();
    anker_.clear();
    // These three lists are read by the index of zeilen_, so they must be refilled whenever the
    // rows change or are reordered.
    for (const Zeile& z : zeilen_) {
        stile_.append(vsMarkerStyle(state_, z.k.m));
        stellen_.append(vsStelle(state_, z.k.m));
        anker_.append(vsIsAnchoredCueMarker(state_, z.k.m));
    }
    // The countdown comes before the layout, because its height decides how much room the rows
    // have.
    musikNeu();
    auslegen();
    update();
}

void VorstellungVorschau::musikNeu() {
    const auto& a = pdf_.anbindung();
    // Kept as a member because the rows in musik_ point into it; both are replaced together here.
    zeitCues_ = a.zeitCuesImSegment ? a.zeitCuesImSegment() : QList<TimeMarker>();
    const int64_t p = a.uhrMs ? a.uhrMs() : 0;
    const int vorher = int(musik_.size());
    musik_ = vsMusikZeilen(state_, zeitCues_, p, a.schonVonHand);
    // Rows have a fixed height, so new times alone need only a repaint. The layout changes when a
    // row appears or disappears.
    if (int(musik_.size()) != vorher) auslegen();
    update();
}

QString VorstellungVorschau::kopfText() const { return vvText(this, "NÄCHSTE", "NEXT"); }

QString VorstellungVorschau::gruppenText() const {
    // A single cue is not a group and gets no count.
    if (gruppe_ < 2) return {};
    return QString::number(gruppe_) + vvText(this, " zusammen", " together");
}

// The page is named only for markers on another page. Outside the group it is also left out when
// the row has a position plate. The number shown counts from one: page 11 becomes 12.
QString VorstellungVorschau::seitenText(const Zeile& z) const {
    if (z.k.page == aktSeite_) return {};
    if (!z.inGruppe) {
        const qsizetype i = zeilen_.indexOf(z);
        if (i >= 0 && !stellen_.value(i).isEmpty()) return {};
    }
    return vvText(this, "S.", "p.") + QString::number(z.k.page + 1);
}

// Places the rows in content coordinates that start at 0 below the heading and countdown. Two
// group rows and one plain row lie at 0, 52 and 104 and make a height of 140.
void VorstellungVorschau::auslegen() {
    const bool leer = zeilen_.isEmpty() && zeitCues_.isEmpty();
    setVisible(!leer);
    if (leer) return;
    // Heading, rows and a gap of 8: three countdown rows take 24 + 66 + 8 = 98. malen() must
    // advance by the same amounts.
    musikHoehe_ = musik_.isEmpty() ? 0 : kVvMusikKopf + musik_.size() * kVvMusikZeile + 8;
    double y = 0;
    const double w = width() - 20;
    for (Zeile& z : zeilen_) {
        const double h = z.inGruppe ? kVvGruppenZeile : kVvZeile;
        z.rect = QRectF(10, y, w, h);
        y += h + (z.inGruppe ? 6 : 4);
    }
    inhaltHoehe_ = y;
    // Keeps the offset valid when the content shrinks or the widget grows. With a height of 240, a
    // countdown of 98 and content of 140, 112 are visible and the offset ends at 28; if all fits,
    // it is 0.
    scroll_ = std::clamp(scroll_, 0.0, std::max(inhaltHoehe_ - (height() - kVvKopf - musikHoehe_), 0.0));
}

QSize VorstellungVorschau::sizeHint() const { return QSize(240, 240); }

void VorstellungVorschau::resizeEvent(QResizeEvent*) { auslegen(); }

// Identity is marker id plus page. Rectangle and group membership do not count, so seitenText()
// finds a row whatever its layout.
bool VorstellungVorschau::Zeile::operator==(const Zeile& o) const { return k.m.id == o.k.m.id && k.page == o.k.page; }

QString VorstellungVorschau::malSchluessel() const {
    // Everything the painting reads besides the size and the theme.
    const auto& a = pdf_.anbindung();
    QString k = kopfText() + QLatin1Char('|') + gruppenText() + QLatin1Char('|') + QString::number(scroll_) + QLatin1Char('|');
    if (!musik_.isEmpty()) {
        k += vvText(this, "AUF DER MUSIK", "ON THE MUSIC");
        k += a.autoPilot && !a.autoPilot() ? vvText(this, "Auto-Pilot aus", "Autopilot off") : QString();
        for (const MusikZeile& z : musik_) {
            // The colour is part of the key because it can change while label and time stay the
            // same.
            const QColor c = a.zeitCueFarbe && z.marker ? a.zeitCueFarbe(*z.marker) : kVvGruen;
            k += QLatin1Char('|') + z.label + QLatin1Char('|') + z.in + QLatin1Char('|') + QString::number(c.rgba());
        }
    }
    for (int i = 0; i < zeilen_.size(); ++i) {
        const Zeile& z = zeilen_[i];
        const VsMarkenStil& st = stile_[i];
        k += QStringLiteral("\n%1,%2,%3,%4|%5|%6|%7|%8|%9")
                 .arg(z.rect.x())
                 .arg(z.rect.y())
                 .arg(z.rect.width())
                 .arg(z.rect.height())
                 .arg(int(z.inGruppe))
                 .arg(st.farbe.rgba())
                 .arg(st.punkt ? st.punkt->rgba() : 0u)
                 .arg(uint(st.icon.code))
                 .arg(int(anker_[i]));
        k += QLatin1Char('|') + st.text + QLatin1Char('|') + stellen_[i] + QLatin1Char('|') + seitenText(z);
    }
    return k;
}

void VorstellungVorschau::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Whatever malen() reads must also be in the key; a newly drawn value missing there would not
    // cause a new picture.
    bild_.zeichnen(p, *this, malSchluessel(), [this](QPainter& q) { malen(q); }, true);
}

void VorstellungVorschau::malen(QPainter& p) const {
    const Theme& t = AppTheme::aktuell();
    // Heading with the group count.
    QFont kf = schrift(11, QFont::ExtraBold);
    kf.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(kf);
    p.setPen(t.textLeise);
    p.drawText(QRectF(12, 0, width() / 2.0, kVvKopf), Qt::AlignVCenter | Qt::AlignLeft, kopfText());
    if (gruppe_ >= 2) {
        const QString g = gruppenText();
        const QFont gf = schrift(11, QFont::Bold);
        const double gw = QFontMetricsF(gf).horizontalAdvance(g);
        p.setFont(gf);
        p.setPen(kVvBlau);
        p.drawText(QRectF(width() - 12 - gw, 0, gw, kVvKopf), Qt::AlignVCenter | Qt::AlignRight, g);
        zeichneIcon(p, QRectF(width() - 12 - gw - 20, 7, 16, 16), vsic::link, kVvBlau, 16);
    }
    double y = kVvKopf;
    // ON THE MUSIC.
    if (!musik_.isEmpty()) {
        zeichneIcon(p, QRectF(12, y + 4, 16, 16), vsic::waves, kVvGruen, 16);
        p.setFont(kf);
        p.setPen(kVvGruen);
        p.drawText(QRectF(32, y, width() / 2.0, kVvMusikKopf), Qt::AlignVCenter | Qt::AlignLeft,
                   vvText(this, "AUF DER MUSIK", "ON THE MUSIC"));
        const auto& a = pdf_.anbindung();
        if (a.autoPilot && !a.autoPilot()) {
            const QString aus = vvText(this, "Auto-Pilot aus", "Autopilot off");
            const QFont af = schrift(10, QFont::Bold);
            const double aw = QFontMetricsF(af).horizontalAdvance(aus);
            p.setFont(af);
            p.setPen(kVvAmber);
            p.drawText(QRectF(width() - 12 - aw, y, aw, kVvMusikKopf), Qt::AlignVCenter | Qt::AlignRight, aus);
            zeichneIcon(p, QRectF(width() - 12 - aw - 18, y + 5, 14, 14), vsic::warning_amber, kVvAmber, 14);
        }
        y += kVvMusikKopf;
        for (const MusikZeile& z : musik_) {
            const QColor c = a.zeitCueFarbe && z.marker ? a.zeitCueFarbe(*z.marker) : kVvGruen;
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(14, y + 6, 4, kVvMusikZeile - 12), 2, 2);
            p.setFont(schrift(12, QFont::Bold));
            p.setPen(c);
            p.drawText(QRectF(26, y, width() / 2.0, kVvMusikZeile), Qt::AlignVCenter | Qt::AlignLeft, z.label);
            p.setFont(schrift(12));
            p.setPen(t.text);
            p.drawText(QRectF(0, y, width() - 12, kVvMusikZeile), Qt::AlignVCenter | Qt::AlignRight, z.in);
            y += kVvMusikZeile;
        }
        y += 8;
    }
    // The rows, scrolled.
    p.setClipRect(QRectF(0, y, width(), height() - y));
    p.translate(0, y - scroll_);
    for (int i = 0; i < zeilen_.size(); ++i) {
        const Zeile& z = zeilen_[i];
        const VsMarkenStil& st = stile_[i];
        const QRectF r = z.rect;
        double x = r.left() + 10;
        const double my = r.center().y();
        const QString seite = seitenText(z);
        if (z.inGruppe) {
            p.setPen(Qt::NoPen);
            // The glow is drawn from the outside in, 2 and then 1 pixel larger than the row, so
            // the tint gets denser towards the edge.
            for (int k = 2; k >= 1; --k) {
                p.setBrush(mitDeckkraft(st.farbe, 0.12));
                p.drawRoundedRect(r.adjusted(-k, -k, k, k), 9 + k, 9 + k);
            }
            p.setPen(QPen(st.farbe, 1.5));
            p.setBrush(mitDeckkraft(st.farbe, 0.16));
            p.drawRoundedRect(r, 9, 9);
            p.setPen(Qt::NoPen);
            p.setBrush(st.farbe);
            p.drawRoundedRect(QRectF(r.left(), r.top(), 5, r.height()), 2.5, 2.5);
            x += 2;
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(st.farbe, 0.08));
            p.drawRoundedRect(r, 7, 7);
        }
        const double px = z.inGruppe ? 20 : 14;
        if (st.punkt) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(*st.punkt);
            p.drawEllipse(QRectF(x, my - 5, 10, 10));
            x += 14;
        }
        zeichneIcon(p, QRectF(x, my - px / 2, px, px), st.icon, z.inGruppe ? t.text : st.farbe, px);
        x += px + 6;
        // From here x marks the left end and rechts the right end of the free space. Each part on
        // the right moves rechts inwards, and the text gets what is left.
        double rechts = r.right() - 8;
        // From the right: page, position plate, anchor.
        const QFont sf = schrift(11, QFont::Bold);
        if (!seite.isEmpty()) {
            const double sw = QFontMetricsF(sf).horizontalAdvance(seite);
            p.setFont(sf);
            p.setPen(t.textLeise);
            p.drawText(QRectF(rechts - sw, r.top(), sw, r.height()), Qt::AlignVCenter | Qt::AlignRight, seite);
            rechts -= sw + 6;
        }
        const QString& stelle = stellen_[i];
        if (!stelle.isEmpty()) {
            // The plate is offered half of the free width but at least 30, so the cue text keeps
            // room: with x at 60 and rechts at 200, that is 70.
            const QSizeF ps = vsStellePlaketteGroesse(stelle, 11, std::max((rechts - x) / 2, 30.0));
            vsStellePlakette(p, QRectF(rechts - ps.width(), my - ps.height() / 2, ps.width(), ps.height()), stelle, false,
                             11, t.text);
            rechts -= ps.width() + 6;
        }
        if (anker_[i]) {
            zeichneIcon(p, QRectF(rechts - 16, my - 8, 16, 16), vsic::anchor, z.inGruppe ? t.text : st.farbe, 16);
            rechts -= 20;
        }
        const QFont f = z.inGruppe ? schrift(17, QFont::Black) : schrift(13, QFont::Bold);
        p.setFont(f);
        p.setPen(z.inGruppe ? t.text : st.farbe);
        // In a very narrow widget the parts on the right can pass x; the width then becomes 0
        // instead of negative.
        const double tw = std::max(rechts - x, 0.0);
        p.drawText(QRectF(x, r.top(), tw, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(st.text, Qt::ElideRight, tw));
    }
}

// A left click on a row goes to its page; the marker itself is not selected.
void VorstellungVorschau::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const double oben = kVvKopf + musikHoehe_;
    // Without this check, the scroll offset could turn a click on the heading into a hit on a
    // hidden row.
    if (e->position().y() < oben) return;
    // Reverses the shift used in painting. With 128 above the rows and an offset of 28, a click at
    // 150 becomes 50, which lies in the gap after the first group row and hits nothing.
    const QPointF q(e->position().x(), e->position().y() - oben + scroll_);
    for (const Zeile& z : zeilen_)
        if (z.rect.contains(q)) {
            pdf_.goToPage(z.k.page);
            return;
        }
}

void VorstellungVorschau::wheelEvent(QWheelEvent* e) {
    const double sicht = height() - kVvKopf - musikHoehe_;
    // A usual wheel notch of 120 moves the list by 60 pixels, and turning up lowers the offset.
    // The limits are those of auslegen().
    scroll_ = std::clamp(scroll_ - e->angleDelta().y() / 2.0, 0.0, std::max(inhaltHoehe_ - sicht, 0.0));
    update();
    e->accept();
}

}  // namespace kulisso
