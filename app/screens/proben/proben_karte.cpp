/*
 * Paints one rehearsal note as a card and turns clicks on it into changes of that note. zeigen
 * stores the data, legen computes from it a list of areas for one width, and painting, hit testing
 * and tooltips all read this list through lage. Changes leave through AppState or the two
 * callbacks given at construction, and the card shows them once zeigen is called with new data.
 * Editing lays a QTextEdit over the text area, and while it runs an application-wide event filter
 * watches for presses elsewhere.
 */
#include "screens/proben/proben_karte.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/proben/proben_foto.h"
#include "screens/proben/proben_icons.h"
#include "screens/proben/proben_kategorien.h"
#include "screens/proben/proben_notizen.h"
#include "screens/proben/proben_zuweisen.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QHash>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kulisso {

namespace {

constexpr int kKarteRand = 8;
constexpr int kKarteStreifen = 3;
constexpr int kChipHoehe = 22;
constexpr int kKnopf = 26;
const QColor kKarteGruen = QColor::fromRgba(0xFF4CAF50);
const QColor kKarteLila = QColor::fromRgba(0xFF9575CD);
const QColor kKarteLilaText = QColor::fromRgba(0xFFB39DDB);
const QColor kKarteBernstein = QColor::fromRgba(0xFFFFB300);
const QColor kKarteTuerkis = QColor::fromRgba(0xFF4DB6AC);

// The card's fonts and their metrics, made once: a list of thousands of cards measures
// with them at every layout.
struct KartenSchriften {
    QFont zeit = [] {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        return f;
    }();
    QFont text = schrift(15);
    QFont chip = schrift(11.5);
    QFont chipFett = schrift(11.5, QFont::Bold);
    // The metrics are built from the fonts above. Members are initialised in the order of their
    // declaration, so the fonts have to stay first.
    QFontMetrics zeitFm{zeit};
    QFontMetrics textFm{text};
    QFontMetrics chipFm{chip};
    QFontMetrics chipFettFm{chipFett};
};

// Built at the first call rather than at program start, because fonts can be made only once the
// application object exists.
const KartenSchriften& karteSchriften() {
    static const KartenSchriften s;
    return s;
}

QFont karteZeitSchrift() { return karteSchriften().zeit; }
QFont karteTextSchrift() { return karteSchriften().text; }
QFont karteChipSchrift(bool fett = false) { return fett ? karteSchriften().chipFett : karteSchriften().chip; }

// The language comes from the card's data, not from the widget, so a switch of language reaches
// the card through zeigen like any other change.
QString karteW(bool en, const char* de, const char* enText) {
    return en ? QString::fromUtf8(enText) : QString::fromUtf8(de);
}

}  // namespace

// Replaceable, so the file dialog can be answered by other code. An empty result means that
// nothing was chosen, and pickPhoto stops there.
std::function<QString(QWidget*)> ProbenNotizKarte::fotoWaehlen = [](QWidget* eltern) {
    const AppLocalizations& l = AppLocalizations::of(eltern);
    return QFileDialog::getOpenFileName(eltern, l.waehle(QStringLiteral("Foto wählen"), QStringLiteral("Choose photo")),
                                        {}, l.waehle(QStringLiteral("Bilder"), QStringLiteral("Images")) +
                                                QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)"));
};

ProbenNotizKarte::ProbenNotizKarte(AppState& state, const QString& id, Loeschen loeschen, Speichern speichern,
                                   QWidget* parent)
    : QWidget(parent), state_(state), id_(id), loeschen_(std::move(loeschen)), speichern_(std::move(speichern)) {
    setObjectName(QStringLiteral("probe-karte-") + id);
    // Without tracking, move events arrive only while a button is held, and the hover highlight
    // would not follow the mouse.
    setMouseTracking(true);
    // Not fixed: a fixed height would be bounded by the size hint, and the layouts take
    // the height from `heightForWidth`.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy sp = sizePolicy();
    // This flag makes layouts ask heightForWidth; without it they would go by the size hint, and
    // wrapped text would not get its height.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    // The signal reaches each card, so each compares the path with its own, trimmed in the same
    // way as when the thumbnail is requested. A repaint is enough, since the layout reserves the
    // same space whether or not the picture has been read.
    connect(&ProbenFotos::instanz(), &ProbenFotos::gelesen, this, [this](const QString& pfad) {
        if (d_.photoPath && d_.photoPath->trimmed() == pfad) update();
    });
}

ProbenNotizKarte::~ProbenNotizKarte() {
    if (bearbeitet_) qApp->removeEventFilter(this);
}

void ProbenNotizKarte::zeigen(const Daten& daten) {
    // Equal data costs nothing, so a list may hand its cards the same content again without a new
    // layout or repaint.
    if (hatDaten_ && daten == d_) return;
    // Each field tested here feeds legen. A change in one of them discards the kept layout and
    // heights, as does the first call, when there is nothing to compare with.
    const bool lageAnders = !hatDaten_ || daten.text != d_.text || daten.timestamp != d_.timestamp ||
                            daten.kontext != d_.kontext || daten.done != d_.done || daten.fromShow != d_.fromShow ||
                            daten.doneAt != d_.doneAt || daten.doneBy != d_.doneBy || daten.assignee != d_.assignee ||
                            daten.photoPath != d_.photoPath || daten.rollen != d_.rollen ||
                            daten.englisch != d_.englisch;
    d_ = daten;
    hatDaten_ = true;
    if (lageAnders) neuLegen();
    update();
}

void ProbenNotizKarte::neuLegen() {
    // No widget has the width -1, so the next call of lage computes anew. The kept heights belong
    // to the old content and go as well, and updateGeometry makes the parent layout ask again.
    lage_.breite = -1;
    hoehen_.clear();
    ++neuGelegt_;
    updateGeometry();
}

int ProbenNotizKarte::heightForWidth(int breite) const {
    // Measuring the wrapped text is the costly part, and a layout pass asks every card,
    // at more than one width (with and without the scroll bar): the heights are kept.
    if (lage_.breite == breite) return lage_.hoehe;
    for (const auto& [b, h] : hoehen_)
        if (b == breite) return h;
    // legen returns a fresh result and leaves lage_ alone, which belongs to the card's real width
    // and not to one a layout is merely trying. Four heights are kept; a fifth width pushes out
    // the oldest.
    const int h = legen(breite).hoehe;
    if (hoehen_.size() >= 4) hoehen_.removeFirst();
    hoehen_.append({breite, h});
    return h;
}

QSize ProbenNotizKarte::sizeHint() const {
    // The layouts take the height from `heightForWidth`; the hint names one the card
    // already knows, so a new card is not measured at a width it never gets.
    if (width() > 0) return {360, heightForWidth(width())};
    if (!hoehen_.isEmpty()) return {360, hoehen_.last().second};
    return {360, 64};
}

const ProbenNotizKarte::Lage& ProbenNotizKarte::lage() const {
    // Computed on demand: a resize needs no invalidation of its own, because the stored width then
    // no longer matches.
    if (lage_.breite != width()) lage_ = legen(width());
    return lage_;
}

// Places the parts from left to right, then the chips below the text. Anything to be painted or
// clicked has to be entered here as an area, in the coordinates of the card.
ProbenNotizKarte::Lage ProbenNotizKarte::legen(int breite) const {
    Lage l;
    l.breite = breite;
    const bool en = d_.englisch;
    const int oben = kKarteRand;
    int x = kKarteStreifen + 10;
    l.flaechen.append({Teil::erledigt, 0, QRect(x, oben, 22, 22), {}, {}, {}});
    x += 22 + 6;
    const KartenSchriften& sch = karteSchriften();
    const int zeitB = sch.zeitFm.horizontalAdvance(d_.timestamp) + 14;
    l.flaechen.append({Teil::zeit, 0, QRect(x, oben, zeitB, 22), d_.timestamp, {}, {}});
    // Leaves 6 + 18 + 8 for the category icon, which gets no area of its own and is painted
    // together with the time. With a time field 60 wide, x goes from 41 to 133.
    x += zeitB + 6 + 18 + 8;  // the category icon between
    // The right end of the text, 6 before the edit button. On a card 400 wide this is 330, with
    // the buttons at 336 and 364; a text starting at 133 then has 197 to wrap in.
    const int rechts = breite - 10 - kKnopf - 2 - kKnopf - 6;
    l.flaechen.append({Teil::bearbeiten, 0, QRect(breite - 10 - kKnopf * 2 - 2, oben - 2, kKnopf, kKnopf), {}, {}, {}});
    l.flaechen.append({Teil::loeschen, 0, QRect(breite - 10 - kKnopf, oben - 2, kKnopf, kKnopf), {}, {}, {}});
    // The lower limit keeps the width positive on a very narrow card, where the difference could
    // fall below zero.
    const int spalte = qMax(60, rechts - x);
    int textH;
    if (bearbeitet_ && editor_) {
        // While editing, the height comes from the editor's document instead of the stored text,
        // so the card grows and shrinks with what is typed.
        editor_->document()->setTextWidth(spalte);
        textH = qMax(22, int(editor_->document()->size().height()) + 2);
    } else {
        const QFontMetrics& fm = sch.textFm;
        const QString t = d_.text.isEmpty() ? QStringLiteral(" ") : d_.text;
        // The rectangle offered is about a million pixels high, so only the width limits the
        // wrapped text and its full height is measured.
        textH = qMax(fm.height(), fm.boundingRect(QRect(0, 0, spalte, 1 << 20), Qt::TextWordWrap, t).height());
    }
    l.textRahmen = QRect(x, oben, spalte, textH);
    l.flaechen.append({Teil::text, 0, l.textRahmen, {}, {}, {}});

    // The chips wrap over as many lines as they need.
    int cx = x, cy = oben + textH + 6;
    const QFontMetrics& chipFm = sch.chipFm;
    const QFontMetrics& fettFm = sch.chipFettFm;
    // Chip texts repeat from card to card ("Zuweisen", a scene and cue): their widths
    // are kept, and only a text too wide is cut.
    static QHash<QString, int> breiten[2];
    auto chip = [&](Teil teil, int index, const QString& text, const QColor& farbe, std::optional<Icon> icon,
                    bool pfeil, bool fett, int hoechstens) {
        const QFontMetrics& fm = fett ? fettFm : chipFm;
        // One table per font, because the same text is wider in bold. The tables are shared by all
        // cards and emptied once they hold more than 4096 texts, so changing texts cannot make
        // them grow without end.
        QHash<QString, int>& bekannt = breiten[fett ? 1 : 0];
        if (bekannt.size() > 4096) bekannt.clear();
        auto it = bekannt.constFind(text);
        if (it == bekannt.constEnd()) it = bekannt.insert(text, fm.horizontalAdvance(text));
        QString t = text;
        int tb = *it;
        if (tb > hoechstens) {
            t = fm.elidedText(text, Qt::ElideRight, hoechstens);
            tb = fm.horizontalAdvance(t);
        }
        // Padding, icon, text, arrow, padding. A text 50 wide with icon and arrow gives 8 + 18 +
        // 50 + 16 + 8 = 100. paintEvent uses the same numbers to place the text, so both have to
        // change together.
        const int b = 8 + (icon ? 18 : 0) + tb + (pfeil ? 16 : 0) + 8;
        // A chip that does not fit moves to the next line, 22 + 5 lower. The first in a line stays
        // even when it is too wide, as a new line would offer no more room; its area is then cut
        // to the column.
        if (cx > x && cx + b > x + spalte) {
            cx = x;
            cy += kChipHoehe + 5;
        }
        l.flaechen.append({teil, index, QRect(cx, cy, qMin(b, spalte), kChipHoehe), t, farbe, icon});
        cx += b + 6;
    };
    if (d_.fromShow) chip(Teil::show, 0, karteW(en, "Vorstellung", "Show"), kKarteBernstein, ic::theater_comedy, false, false, 200);
    // An invalid colour marks a chip that is still a placeholder, here "Assign cue", and
    // paintEvent draws it neutral. With a cue set, the chip takes the colour of the category.
    chip(Teil::cue, 0, d_.kontext.isEmpty() ? karteW(en, "Cue zuordnen", "Assign cue") : d_.kontext,
         d_.kontext.isEmpty() ? QColor() : probenKategorieFarbe(d_.category), pic::place, true, false, 220);
    if (d_.assignee)
        chip(Teil::zuweisung, 0, *d_.assignee, kKarteLila, ic::person, false, false, 180);
    else
        chip(Teil::zuweisung, 0, karteW(en, "Zuweisen", "Assign"), QColor(), ic::person_add, false, false, 180);
    // The index tells the role chips apart, so hovering over one does not highlight the others.
    for (int i = 0; i < d_.rollen.size(); ++i)
        chip(Teil::rolle, i, d_.rollen[i].name, d_.rollen[i].farbe, ic::theater_comedy, false, true, 180);
    if (d_.photoPath) {
        if (cx > x && cx + 44 > x + spalte) {
            cx = x;
            cy += kChipHoehe + 5;
        }
        // The picture is 30 high against 22 for a chip. Starting 4 higher centres it on the chip
        // line, and it ends at cy + 26, which the total height allows for below.
        l.flaechen.append({Teil::foto, 0, QRect(cx, cy - 4, 44, 30), {}, {}, {}});
        cx += 50;
    } else {
        chip(Teil::foto, 0, karteW(en, "Foto", "Photo"), QColor(), pic::add_a_photo, false, false, 120);
    }
    int unten = cy + kChipHoehe;
    if (d_.done && d_.doneAt) {
        const QString t = d_.doneBy ? karteW(en, "erledigt von ", "done by ") + *d_.doneBy + QStringLiteral(" · ") + *d_.doneAt
                                    : karteW(en, "erledigt · ", "done · ") + *d_.doneAt;
        const int b = 18 + chipFm.horizontalAdvance(t) + 4;
        if (cx > x && cx + b > x + spalte) {
            cx = x;
            cy += kChipHoehe + 5;
        }
        // Entered as keiner, so the done line is painted but cannot be hit. It is there only when
        // the note is done and a time for it is known.
        l.flaechen.append({Teil::keiner, 1, QRect(cx, cy, qMin(b, spalte), kChipHoehe), t, kKarteGruen, ic::check_circle});
        unten = cy + kChipHoehe;
    }
    if (d_.photoPath) unten = qMax(unten, cy + 26);
    // With a text 18 high and one line of chips, cy is 8 + 18 + 6 = 32 and unten 54, which makes
    // the card 62 high. The first term keeps room for the buttons at the top.
    l.hoehe = qMax(oben + 26, unten) + kKarteRand;
    return l;
}

// Gives an empty rectangle for a part that is not laid out, such as a role index past the last
// role.
QRect ProbenNotizKarte::bereich(Teil teil, int index) const {
    for (const Flaeche& f : lage().flaechen)
        if (f.teil == teil && f.index == index) return f.rahmen;
    return {};
}

// The text and the done line are passed over and count as empty card, as does any point outside
// the areas. That is how a click on the text reaches the default case of handeln, which starts the
// edit.
std::pair<ProbenNotizKarte::Teil, int> ProbenNotizKarte::treffer(const QPoint& p) const {
    for (const Flaeche& f : lage().flaechen)
        if (f.teil != Teil::keiner && f.teil != Teil::text && f.rahmen.contains(p)) return {f.teil, f.index};
    return {Teil::keiner, 0};
}

QString ProbenNotizKarte::tooltipVon(Teil teil) const {
    const bool en = d_.englisch;
    switch (teil) {
    case Teil::erledigt:
        return d_.done ? karteW(en, "Als offen markieren", "Mark as open") : karteW(en, "Als erledigt abhaken", "Mark as done");
    case Teil::bearbeiten: return karteW(en, "Bearbeiten", "Edit");
    case Teil::loeschen: return karteW(en, "Notiz löschen", "Delete note");
    default: return {};
    }
}

void ProbenNotizKarte::paintEvent(QPaintEvent*) {
    const Theme& th = AppTheme::aktuell();
    const Lage& l = lage();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor katFarbe = probenKategorieFarbe(d_.category);
    QPainterPath form;
    form.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(form, th.karte);
    // The clip makes the coloured stripe follow the rounded corners. restore lifts it again before
    // the parts are painted.
    p.save();
    p.setClipPath(form);
    p.fillRect(QRect(0, 0, kKarteStreifen, height()), katFarbe);
    p.restore();

    for (const Flaeche& f : l.flaechen) {
        const bool hover = hover_.first == f.teil && hover_.second == f.index && f.teil != Teil::keiner;
        switch (f.teil) {
        case Teil::erledigt: {
            if (hover) {
                p.setPen(Qt::NoPen);
                p.setBrush(mitDeckkraft(kKarteGruen, 0.15));
                p.drawEllipse(f.rahmen);
            }
            const QColor c = d_.done || hover ? kKarteGruen : th.textLeise;
            zeichneIcon(p, f.rahmen, d_.done ? ic::check_circle : pic::kreis_leer, c, 20);
            break;
        }
        case Teil::zeit:
            p.setPen(Qt::NoPen);
            p.setBrush(th.neutralFuellung);
            p.drawRoundedRect(f.rahmen, 5, 5);
            p.setPen(farben::akzent);
            p.setFont(karteZeitSchrift());
            p.drawText(f.rahmen, Qt::AlignCenter, f.text);
            // The icon goes into the gap that legen left behind the time field.
            zeichneIcon(p, QRect(f.rahmen.right() + 6, f.rahmen.top() + 2, 18, 18), probenKategorieIcon(d_.category),
                        katFarbe, 17);
            break;
        case Teil::text:
            // The editor has a transparent background, so painting the text as well would show it
            // twice.
            if (bearbeitet_) break;
            p.setFont([&] {
                QFont fo = karteTextSchrift();
                fo.setStrikeOut(d_.done);
                return fo;
            }());
            p.setPen(d_.done ? th.textLeise : th.text);
            p.drawText(f.rahmen, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, d_.text);
            break;
        case Teil::bearbeiten:
            zeichneIcon(p, f.rahmen, ic::edit, hover ? farben::akzent : th.textLeise, 16);
            break;
        case Teil::loeschen: {
            const QColor rot = th.dunkel ? farben::gefahrDunkel : farben::gefahrHell;
            if (hover) {
                p.setPen(Qt::NoPen);
                p.setBrush(mitDeckkraft(rot, 0.14));
                p.drawRoundedRect(QRectF(f.rahmen).adjusted(3, 3, -3, -3), 6, 6);
            }
            zeichneIcon(p, f.rahmen, ic::delete_outline, hover ? rot : mitDeckkraft(th.textLeise, 0.7), 15);
            break;
        }
        case Teil::foto:
            if (d_.photoPath) {
                // Three outcomes: nothing yet leaves the neutral fill, a null image shows the
                // broken-picture icon, and a real one is drawn. Asking also starts the reading if
                // needed, and gelesen later triggers the repaint.
                const std::optional<QImage> bild = ProbenFotos::instanz().vorschau(d_.photoPath->trimmed());
                QPainterPath r;
                r.addRoundedRect(QRectF(f.rahmen), 5, 5);
                p.save();
                p.setClipPath(r);
                p.fillRect(f.rahmen, th.neutralFuellung);
                if (bild && !bild->isNull()) {
                    // Scales until the area is covered, then takes the middle. A thumbnail of 80 x
                    // 60 becomes 44 x 33 for the area of 44 x 30, and the cut starts at row 1.
                    const QImage b = bild->scaled(f.rahmen.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                    p.drawImage(f.rahmen, b, QRect((b.width() - f.rahmen.width()) / 2, (b.height() - f.rahmen.height()) / 2,
                                                   f.rahmen.width(), f.rahmen.height()));
                } else if (bild) {
                    zeichneIcon(p, f.rahmen, pic::broken_image, th.textLeise, 16);
                }
                p.restore();
                break;
            }
            // Without a photo the area is an ordinary chip, "Photo", and is drawn by the code for
            // chips.
            [[fallthrough]];
        default: {
            if (f.teil == Teil::keiner) {  // the done line
                zeichneIcon(p, QRect(f.rahmen.left(), f.rahmen.top(), 16, f.rahmen.height()), ic::check_circle, kKarteGruen, 14);
                p.setFont(karteChipSchrift());
                p.setPen(kKarteGruen);
                p.drawText(f.rahmen.adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, f.text);
                break;
            }
            // A valid colour means that the chip carries a value. The others stay neutral and take
            // a colour only under the mouse.
            const bool farbig = f.farbe.isValid();
            QColor c = farbig ? f.farbe : th.textLeise;
            QColor textFarbe = c;
            qreal fuell = 0.16, rand = 0.45;
            if (f.teil == Teil::zuweisung && farbig) {
                textFarbe = kKarteLilaText;
                c = QColor::fromRgba(0xFF7E57C2);
                fuell = hover ? 0.3 : 0.18;
                rand = 0.4;
            } else if (f.teil == Teil::rolle) {
                rand = 0.55;
            } else if (!farbig && hover) {
                c = textFarbe = f.teil == Teil::foto ? kKarteTuerkis : f.teil == Teil::zuweisung ? kKarteLila : th.text;
            }
            p.setPen(QPen(farbig || hover ? mitDeckkraft(c, rand) : th.linie, 1));
            p.setBrush(farbig || hover ? mitDeckkraft(f.teil == Teil::foto ? QColor::fromRgba(0xFF26A69A) : c, fuell)
                                       : th.neutralFuellung);
            p.drawRoundedRect(QRectF(f.rahmen).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            int tx = f.rahmen.left() + 8;
            const QColor iconFarbe = f.teil == Teil::zuweisung && farbig ? kKarteLila : textFarbe;
            if (f.icon) {
                zeichneIcon(p, QRect(tx, f.rahmen.top(), 14, f.rahmen.height()), *f.icon, iconFarbe, 14);
                tx += 18;
            }
            p.setFont(karteChipSchrift(f.teil == Teil::rolle));
            p.setPen(textFarbe);
            // The counterpart of the width sum in legen. For a chip 100 wide at left 0, right() is
            // 99, tx is 26 and textEnde 75, which leaves exactly the 50 that the text was measured
            // at.
            const int textEnde = f.rahmen.right() - 8 - (f.teil == Teil::cue ? 16 : 0);
            p.drawText(QRect(tx, f.rahmen.top(), textEnde - tx + 1, f.rahmen.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       f.text);
            if (f.teil == Teil::cue)
                zeichneIcon(p, QRect(textEnde, f.rahmen.top(), 16, f.rahmen.height()), pic::arrow_drop_down, textFarbe, 16);
            break;
        }
        }
    }
}

void ProbenNotizKarte::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new width wraps the text differently, so the open editor is placed again. It reaches 4
    // beyond the text area on each side.
    if (editor_ && bearbeitet_) editor_->setGeometry(lage().textRahmen.adjusted(-4, -4, 4, 4));
}

void ProbenNotizKarte::mouseMoveEvent(QMouseEvent* e) {
    const auto jetzt = treffer(e->position().toPoint());
    if (jetzt != hover_) {
        hover_ = jetzt;
        setCursor(jetzt.first == Teil::keiner ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
}

void ProbenNotizKarte::leaveEvent(QEvent* e) {
    hover_ = {Teil::keiner, 0};
    update();
    QWidget::leaveEvent(e);
}

void ProbenNotizKarte::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    // A press only notes the part. The action follows on release, so sliding off before letting go
    // cancels it.
    gedrueckt_ = treffer(e->position().toPoint());
}

void ProbenNotizKarte::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const auto los = treffer(e->position().toPoint());
    const auto war = gedrueckt_;
    gedrueckt_ = {Teil::keiner, 0};
    // The check against the card is needed besides the comparison: a press on the text and a
    // release outside the card both give keiner and would otherwise count as a click.
    if (los != war || !rect().contains(e->position().toPoint())) return;
    handeln(los.first, los.second);
}

void ProbenNotizKarte::mouseDoubleClickEvent(QMouseEvent* e) {
    if (treffer(e->position().toPoint()).first == Teil::zeit && !bearbeitet_) startEdit();
}

bool ProbenNotizKarte::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const QString t = tooltipVon(treffer(h->pos()).first);
        if (t.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(h->globalPos(), t, this);
        // Reports the event as handled even without a text, so no other tooltip appears in its
        // place.
        return true;
    }
    return QWidget::event(e);
}

void ProbenNotizKarte::handeln(Teil teil, int index) {
    switch (teil) {
    case Teil::erledigt: state_.toggleRehearsalNoteDone(id_); return;
    case Teil::cue: pickCue(); return;
    case Teil::zuweisung:
    case Teil::rolle: pickAssignee(); return;
    case Teil::foto:
        if (d_.photoPath) viewPhoto();
        else pickPhoto();
        return;
    case Teil::bearbeiten: startEdit(); return;
    case Teil::loeschen:
        if (loeschen_) loeschen_(id_);
        return;
    // The time field, the text and the empty card all end here and start the edit, unless one is
    // already running.
    default:
        if (!bearbeitet_) startEdit();
        return;
    }
    Q_UNUSED(index);
}

// ---------------------------------------------------------------- editing

void ProbenNotizKarte::startEdit() {
    const Production* p = state_.currentProduction();
    const RehearsalNote* n = nullptr;
    if (p)
        for (const RehearsalNote& x : p->rehearsalNotes)
            if (x.id == id_) n = &x;
    // The edit starts from the note as the state holds it now, and falls back on the card's copy
    // if it is not found. Time text and milliseconds are remembered with it, for save.
    const QString text = n ? n->text : d_.text;
    zeitBeimStart_ = n ? n->timestamp : d_.timestamp;
    msBeimStart_ = n ? n->elapsedMs : 0;
    // Made at the first edit and then reused; between edits it is hidden. As a child of the card
    // it is destroyed with it.
    if (!editor_) {
        editor_ = new QTextEdit(this);
        editor_->setObjectName(QStringLiteral("probe-karte-editor"));
        editor_->setAcceptRichText(false);
        editor_->setFrameShape(QFrame::NoFrame);
        editor_->setFont(karteTextSchrift());
        editor_->setCursorWidth(2);
        editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
        editor_->document()->setDocumentMargin(2);
        editor_->installEventFilter(this);
        connect(editor_, &QTextEdit::textChanged, this, [this] { editorHoehe(); });
    }
    editor_->setPlainText(text);
    // Installed once per edit, and removed by save, cancelEdit or the destructor. The flag is set
    // before neuLegen, so that legen already measures the editor.
    if (!bearbeitet_) qApp->installEventFilter(this);
    bearbeitet_ = true;
    lauf_.beginnen();
    neuLegen();
    editor_->setGeometry(lage().textRahmen.adjusted(-4, -4, 4, 4));
    editor_->show();
    update();
    // The focus is set on the next turn of the event loop, after the click that began the edit has
    // been dealt with. By then the edit may have ended, hence the test; with the card as context,
    // nothing runs once it is gone.
    QTimer::singleShot(0, this, [this] {
        if (!bearbeitet_ || !editor_) return;
        editor_->moveCursor(QTextCursor::End);
        editor_->setFocus(Qt::OtherFocusReason);
    });
}

void ProbenNotizKarte::editorHoehe() {
    // setPlainText also triggers this, even when no edit is running; the height then belongs to
    // the stored text.
    if (!bearbeitet_) return;
    neuLegen();
    editor_->setGeometry(lage().textRahmen.adjusted(-4, -4, 4, 4));
}

void ProbenNotizKarte::save() {
    if (!bearbeitet_ || !editor_) return;
    const QString text = editor_->toPlainText().trimmed();
    // The time text is the one the edit began with, shown nowhere: the note keeps its
    // own elapsed time unless that text differs from the stored one.
    int64_t ms = msBeimStart_;
    if (const Production* p = state_.currentProduction())
        for (const RehearsalNote& n : p->rehearsalNotes)
            if (n.id == id_) ms = elapsedNachBearbeitung(n, zeitBeimStart_);
    // Cleared before the callback, so that a second call in the meantime returns at the first
    // line. From here on legen measures the stored text again.
    bearbeitet_ = false;
    qApp->removeEventFilter(this);
    editor_->hide();
    neuLegen();
    update();
    // The save may build the list anew without this card.
    QPointer<ProbenNotizKarte> selbst(this);
    if (speichern_) {
        const EingabeUebernahme bearbeitung;
        speichern_(id_, text, zeitBeimStart_.trimmed(), ms);
    }
    // If the callback destroyed the card, no member may be touched any more, lauf_ included.
    if (selbst) lauf_.beenden();
}

void ProbenNotizKarte::cancelEdit() {
    if (!bearbeitet_) return;
    bearbeitet_ = false;
    lauf_.beenden();
    qApp->removeEventFilter(this);
    if (editor_) {
        // Puts the stored text back. The flag is already cleared, so this change starts no layout
        // by way of editorHoehe.
        editor_->setPlainText(d_.text);
        editor_->hide();
    }
    neuLegen();
    update();
}

bool ProbenNotizKarte::eventFilter(QObject* o, QEvent* e) {
    if (o == editor_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            cancelEdit();
            return true;
        }
        // Return saves and is kept from the editor, which would insert a line break; with Shift it
        // passes through and does just that.
        if (k->key() == Qt::Key_Return && !(k->modifiers() & Qt::ShiftModifier)) {
            save();
            return true;
        }
        return false;
    }
    // A press anywhere outside the edit field saves first; the press then acts as usual.
    if (bearbeitet_ && e->type() == QEvent::MouseButtonPress && editor_ && editor_->hasFocus()) {
        // The application filter also sees objects that are not widgets, which the cast sorts out.
        // Children of the editor, such as its viewport, count as inside it.
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != editor_ && !editor_->isAncestorOf(w)) save();
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- dialogs

namespace {

QPixmap karteFarbPunkt(const QColor& farbe) {
    // Made in device pixels and then marked with the ratio, so the dot is sharp on dense screens.
    // At ratio 2 the pixmap has 36 x 36 pixels while painting still uses 18 x 18, with 4.5 free on
    // each side of the dot.
    QPixmap pm(QSize(18, 18) * qApp->devicePixelRatio());
    pm.setDevicePixelRatio(qApp->devicePixelRatio());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(QRectF(4.5, 4.5, 9, 9));
    return pm;
}

// The picture of a note photo, fitted at first; the wheel zooms, dragging pans.
class ProbenFotoAnsicht : public QGraphicsView {
public:
    explicit ProbenFotoAnsicht(const QImage& bild, QWidget* parent) : QGraphicsView(parent) {
        setObjectName(QStringLiteral("probe-foto-bild"));
        auto* szene = new QGraphicsScene(this);
        szene->addPixmap(QPixmap::fromImage(bild))->setTransformationMode(Qt::SmoothTransformation);
        setScene(szene);
        setDragMode(QGraphicsView::ScrollHandDrag);
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::black);
        setMinimumSize(300, 220);
    }

protected:
    void showEvent(QShowEvent* e) override {
        QGraphicsView::showEvent(e);
        // Fitted on showing, when the view has the size its layout gave it; in the constructor
        // that size is not known yet.
        fitInView(sceneRect(), Qt::KeepAspectRatio);
    }
    void wheelEvent(QWheelEvent* e) override {
        // The factors are reciprocal, so a step in and a step out lead back to the same scale.
        const qreal f = e->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        scale(f, f);
    }
};

}  // namespace

void ProbenNotizKarte::pickCue() {
    Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const RehearsalNote* note = nullptr;
    for (const RehearsalNote& n : p->rehearsalNotes)
        if (n.id == id_) note = &n;
    const std::optional<QString> cueJetzt = note ? note->cueId : std::nullopt;
    // "No cue" is preselected only when the note has neither cue nor scene. A note with just a
    // scene starts without a selection.
    const bool ohne = !note || (!note->cueId && !note->sceneId);

    auto* liste = new QListWidget;
    liste->setObjectName(QStringLiteral("probe-cue-liste"));
    liste->setFrameShape(QFrame::NoFrame);
    liste->setMinimumHeight(360);
    const Theme& th = AppTheme::aktuell();
    auto* kein = new QListWidgetItem(alsQIcon(pic::block, th.textLeise, 16), l.waehle(QStringLiteral("Kein Cue"), QStringLiteral("No cue")));
    // Each entry that can be picked carries its ids: an empty list here, and scene id plus cue id
    // for a cue. The click handler tells the two cases apart by the length.
    kein->setData(Qt::UserRole, QStringList{});
    liste->addItem(kein);
    if (ohne) kein->setSelected(true);
    for (const Scene& s : p->scenes) {
        auto* kopf = new QListWidgetItem(s.title.toUpper());
        // Scene titles are headings: without flags they can be neither selected nor used, and the
        // click handler skips them by the missing enabled flag.
        kopf->setFlags(Qt::NoItemFlags);
        kopf->setFont(schrift(10.5, QFont::Bold));
        liste->addItem(kopf);
        for (const Cue& c : s.cues) {
            const int64_t argb = gewerkFarbe(c.gewerk);
            const bool bekannt = probenGewerkKurz(c.gewerk).size() > 0;
            const QColor farbe = bekannt ? QColor::fromRgba(QRgb(argb)) : QColor::fromRgba(0xFFB0BEC5);
            QString text = c.displayNum();
            if (!c.title.isEmpty()) text += QStringLiteral("  ") + c.title;
            auto* item = new QListWidgetItem(QIcon(karteFarbPunkt(farbe)), text);
            item->setData(Qt::UserRole, QStringList{s.id, c.id});
            liste->addItem(item);
            if (cueJetzt && *cueJetzt == c.id) {
                item->setSelected(true);
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
        }
    }
    auto* dialog = new AppDialog(this, l.waehle(QStringLiteral("Cue zuordnen"), QStringLiteral("Assign cue")), {},
                                 pic::place, farben::akzent, liste, {}, 460);
    dialog->setObjectName(QStringLiteral("probe-cue-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The handler takes the state and a copy of the id, so it uses nothing of the card itself.
    AppState* s = &state_;
    const QString id = id_;
    connect(liste, &QListWidget::itemClicked, dialog, [s, id, dialog](QListWidgetItem* item) {
        if (!(item->flags() & Qt::ItemIsEnabled)) return;
        // Read before accept, because the entries belong to a dialog that deletes itself on
        // closing.
        const QStringList ids = item->data(Qt::UserRole).toStringList();
        dialog->accept();
        if (ids.size() == 2) s->setRehearsalNoteCue(id, ids[0], ids[1]);
        else s->setRehearsalNoteCue(id, std::nullopt, std::nullopt);
    });
    // open returns at once, so the choice is dealt with in the handler above and nothing may be
    // expected here.
    dialog->open();
}

void probenFotoAnhaengen(AppState& state, const QString& noteId, const QString& pfad, QObject* kontext,
                         std::function<void(const QString& fehler)> fehler) {
    // Guards only the error report. The photo is attached even when the requesting widget has
    // gone, because the continuation runs with the state as its context. Errors thrown at once and
    // errors from the future both go through the same callback.
    QPointer<QObject> bleibt(kontext);
    try {
        AppStateTextbookOps::importNotePhoto(state, pfad)
            .then(&state,
                  [s = &state, noteId](const QString& kopie) { s->setRehearsalNotePhoto(noteId, kopie); })
            .onFailed(&state, [bleibt, fehler](const std::exception& e) {
                if (bleibt && fehler) fehler(QString::fromUtf8(e.what()));
            });
    } catch (const std::exception& e) {
        if (bleibt && fehler) fehler(QString::fromUtf8(e.what()));
    }
}

void ProbenNotizKarte::pickPhoto() {
    // An unset function is treated like a cancelled dialog: the path is empty and nothing happens.
    const QString pfad = fotoWaehlen ? fotoWaehlen(this) : QString();
    if (pfad.isEmpty()) return;
    QPointer<ProbenNotizKarte> selbst(this);
    probenFotoAnhaengen(state_, id_, pfad, this, [selbst](const QString& fehler) {
        if (!selbst) return;
        if (HinweisHost* host = HinweisHost::von(selbst))
            host->zeigen(Hinweis{tr2(QStringLiteral("Foto konnte nicht angehängt werden: "),
                                     QStringLiteral("Could not attach the photo: ")) + fehler,
                                 4000, QStringLiteral("probe-foto-fehler")});
    });
}

void ProbenNotizKarte::viewPhoto() {
    if (!d_.photoPath) return;
    const QString pfad = d_.photoPath->trimmed();
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    // Holds the place until the picture has been read. It is then either replaced by the view or
    // turned into the message that the image was not found.
    auto* warte = new QLabel(QStringLiteral("…"), inhalt);
    warte->setAlignment(Qt::AlignCenter);
    warte->setMinimumSize(300, 200);
    spalte->addWidget(warte, 1);
    const Theme& th = AppTheme::aktuell();
    auto* entfernen = new QPushButton(alsQIcon(ic::delete_outline, th.dunkel ? farben::gefahrDunkel : farben::gefahrHell, 16),
                                      l.waehle(QStringLiteral("Foto entfernen"), QStringLiteral("Remove photo")));
    entfernen->setObjectName(QStringLiteral("probe-foto-entfernen"));
    entfernen->setStyleSheet(QStringLiteral("color: %1;").arg((th.dunkel ? farben::gefahrDunkel : farben::gefahrHell).name()));
    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    auto* dialog = new AppDialog(this, l.waehle(QStringLiteral("Foto"), QStringLiteral("Photo")), {}, pic::image,
                                 std::nullopt, inhalt, {entfernen, schliessen}, 760);
    dialog->setObjectName(QStringLiteral("probe-foto-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    AppState* s = &state_;
    const QString id = id_;
    connect(entfernen, &QPushButton::clicked, dialog, [s, id, dialog] {
        dialog->accept();
        s->setRehearsalNotePhoto(id, std::nullopt);
    });
    connect(schliessen, &QPushButton::clicked, dialog, &QDialog::accept);
    // Null once the dialog and its content are gone, in which case the answer is dropped.
    QPointer<QLabel> platz(warte);
    ProbenFotos::ganzLesen(pfad, dialog, [platz, spalte, pfad, dialog](QImage bild) {
        if (!platz) return;
        if (bild.isNull()) {
            platz->setText(tr2(QStringLiteral("Bild nicht gefunden:"), QStringLiteral("Image not found:")) +
                           u'\n' + pfad);
            platz->setObjectName(QStringLiteral("probe-foto-fehlt"));
            platz->setWordWrap(true);
            platz->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
            return;
        }
        auto* ansicht = new ProbenFotoAnsicht(bild, platz->parentWidget());
        // A small picture keeps its own size as the minimum, so 200 x 150 stays that; a large one
        // is limited to 700 x 480 and fitted into the view.
        ansicht->setMinimumSize(qMin(700, bild.width()), qMin(480, bild.height()));
        spalte->replaceWidget(platz, ansicht);
        // replaceWidget takes the label out of the layout but does not delete it.
        platz->deleteLater();
        dialog->inhaltGeaendert();
    });
    dialog->open();
}

void ProbenNotizKarte::pickAssignee() {
    if (!state_.currentProduction()) return;
    zeigeProbenZuweisung(this, state_, id_);
}

}  // namespace kulisso
