/*
 * Shows the surtitle run on stage: a stage card with status, picture, next title and buttons,
 * beside a searchable running order. User actions go to AusgabeDienst (go, zurueck, springe and
 * the toggles), and the view registers for that service's geaendert signal through folgen.
 * aufbauen then reads titles, index and output state afresh and hands them down to child widgets
 * that mostly just store and paint them. Positions count from 0 and a negative index means before
 * the first title, while shown numbers are one higher. The search query lives in the view alone
 * and filters the running order without moving the position. The enlarged window _Vollbild listens
 * to the same service itself and maps its own key presses to the same actions.
 */
#include "screens/uebertitel/uebertitel_fahren.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/uebertitel/uebertitel_ausgabe.h"
#include "screens/uebertitel/uebertitel_grenzen.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "models/uebertitel_farbe.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "utils/keymap/keymap.h"
#include "utils/uebertitel/uebertitel_tasten.h"
#include "views/text/abschnitt_titel.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace kulisso {

namespace {

// Chooses at the time of the call, so a text follows a language change only when it is fetched
// again. The literals are decoded as UTF-8 because many of them hold umlauts.
QString fahrWaehle(const QObject* kontext, const char* de, const char* en) {
    return AppLocalizations::of(kontext).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// Both values are written as ARGB, so they need the leading FF: without it the alpha would be 0
// and the colour invisible. The theme flag is read on every call, which is why painting code asks
// again instead of keeping the result.
QColor fahrFarbe(uint32_t dunkel, uint32_t hell) { return QColor::fromRgba(AppTheme::dunkel ? dunkel : hell); }

// These two stay the same in the dark and the light theme.
const QColor kFahrAmber = QColor::fromRgba(0xFFE0A03A);
const QColor kFahrGoGruen = QColor::fromRgba(0xFF2E7D32);

// The size is rounded to whole pixels, so 10.5 becomes 11, and held at 1 or more because Qt
// refuses a pixel size of 0.
QFont fahrMono(qreal px) {
    QFont f(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(qMax(1, qRound(px)));
    return f;
}

// The card of the surtitle screens: rounded by 8, thin grey border.
class FahrKarte : public QWidget {
public:
    explicit FahrKarte(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::aktuell().linie, 1));
        p.setBrush(fahrFarbe(0xFF242424, 0xFFFFFFFF));
        // Moving the edge in by half a pixel puts the centre of the 1 wide pen inside the widget;
        // on the bare rectangle half the line would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// The up-next box: a rounded grey box.
class FahrGrauKasten : public QWidget {
public:
    explicit FahrGrauKasten(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(UebertitelTon::mittel(this), 0.10));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// A label of at most `zeilen` wrapped lines, the last one cut off with an ellipsis.
class FahrZeilenLabel : public QLabel {
public:
    // `zeilenHoehe` is a factor on the font's own height, not a pixel value; 1.0 keeps the natural
    // line distance.
    FahrZeilenLabel(int zeilen, qreal px, qreal zeilenHoehe, QWidget* parent)
        : QLabel(parent), zeilen_(zeilen), zeilenHoehe_(zeilenHoehe) {
        setFont(schrift(px));
        setWordWrap(true);
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    bool hasHeightForWidth() const override { return true; }
    // Rounded up so the last line is not clipped: two lines of a 16 high font at factor 1.35 need
    // 43.2 and get 44.
    int heightForWidth(int w) const override { return qCeil(zeilenAnzahl(w) * zeile()); }
    // The height in the hint depends on the present width; 200 stands in while the width is still
    // 0.
    QSize sizeHint() const override { return {200, heightForWidth(width() > 0 ? width() : 200)}; }
    QSize minimumSizeHint() const override { return {50, qCeil(zeile())}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF fm(font());
        qreal y = 0;
        QString rest = text();
        // Each round lays out what is left as a single wrapped line, paints the characters that
        // fitted and carries the remainder on to the next round.
        for (int i = 0; i < zeilen_ && !rest.isEmpty(); ++i) {
            QTextLayout layout(rest, font());
            layout.beginLayout();
            QTextLine linie = layout.createLine();
            linie.setLineWidth(width());
            layout.endLayout();
            QString stueck = rest.left(linie.textLength());
            rest = rest.mid(linie.textLength());
            // On the last permitted line the remainder is joined on again before eliding. The
            // fitted piece alone is short enough, so elidedText would return it without an
            // ellipsis and the cut would go unnoticed.
            if (i == zeilen_ - 1 && !rest.isEmpty()) {
                stueck = fm.elidedText(stueck + rest, Qt::ElideRight, width());
                rest.clear();
            }
            // Trimming drops the space at which the line was wrapped.
            p.drawText(QRectF(0, y, width(), zeile()), Qt::AlignLeft | Qt::AlignVCenter, stueck.trimmed());
            y += zeile();
        }
    }

private:
    qreal zeile() const { return QFontMetricsF(font()).height() * zeilenHoehe_; }
    int zeilenAnzahl(int w) const {
        // Empty text still counts as one line, so the label keeps its height and the rows below it
        // do not move when text arrives.
        if (text().isEmpty() || w <= 0) return 1;
        QTextLayout layout(text(), font());
        layout.beginLayout();
        int n = 0;
        // Stops at the limit, because text beyond it is elided and takes no height. The width has
        // to be set on a line before the next one is created, since it decides where that next
        // line starts.
        while (n < zeilen_) {
            QTextLine linie = layout.createLine();
            if (!linie.isValid()) break;
            linie.setLineWidth(w);
            ++n;
        }
        layout.endLayout();
        return std::max(1, n);
    }
    int zeilen_;
    qreal zeilenHoehe_;
};

// Stores a finished colour in the label's own palette. It does not follow a theme change by
// itself, so aufbauen sets such colours again. FahrZeilenLabel paints with this same palette role.
void fahrFarbeSetzen(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Positions outside the list give nullopt instead of failing, so callers may pass the index before
// the first title or the one after the last. With an index of -1, asking for index + 1 gives the
// first title.
std::optional<UebertitelTitel> fahrTitelAn(const QList<UebertitelTitel>& titel, int p) {
    if (p < 0 || p >= titel.size()) return std::nullopt;
    return titel[p];
}

}  // namespace

// ---- Texts of a title -----------------------------------------------------------------

QString _suchtext(const UebertitelTitel& t) {
    // Everything searchable goes into one lower-case string, and ablaufSetzen lowers the query to
    // match. Roles, hints and the second set of lines are included although _kurztext leaves them
    // out for a title with text, so a row can be a hit without showing the word that was searched.
    QStringList teile{t.nummer(), t.hinweis()};
    for (const UebertitelStimme& v : t.stimmen()) {
        teile << v.rolle();
        for (const QString& z : v.zeilen()) teile << ohneFarbe(z);
        for (const QString& z : v.zeilen2()) teile << ohneFarbe(z);
    }
    return teile.join(QLatin1Char(' ')).toLower();
}

// A voice's lines are joined by spaces and the voices by a slash: lines "A" and "B" in one voice
// and "C" in the next become "A B / C". A blank title shows its hint, or a fixed word when the
// hint is only whitespace.
QString _kurztext(const UebertitelTitel& t, const QObject* kontext) {
    if (t.leer()) {
        const QString h = t.hinweis().trimmed();
        return h.isEmpty() ? fahrWaehle(kontext, "Leertitel", "Blank title") : h;
    }
    QStringList stuecke;
    for (const UebertitelStimme& v : t.stimmen()) {
        // An empty voice would otherwise add an empty piece and leave a separator with nothing
        // beside it.
        if (v.leer()) continue;
        QStringList zeilen;
        for (const QString& z : v.zeilen()) {
            const QString s = ohneFarbe(z).trimmed();
            if (!s.isEmpty()) zeilen << s;
        }
        stuecke << zeilen.join(QLatin1Char(' '));
    }
    return stuecke.join(QStringLiteral(" / "));
}

// ---- Search field ---------------------------------------------------------------------

_SuchFeld::_SuchFeld(QWidget* parent) : QLineEdit(parent) {
    setFixedHeight(34);
    setFont(schrift(13.5));
    // The built-in frame is off because paintEvent draws a rounded box of its own.
    setFrame(false);
    setTextMargins(8, 0, 8, 0);
}

void _SuchFeld::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // clear() emits textChanged only if there was text. The callback after it runs in both
        // cases, so Escape in an empty field also reaches the owner.
        clear();
        if (geleert) geleert();
        // The keys go back to the nearest view that takes them (the surtitle screen).
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        // Reached with focus still here when no ancestor accepts focus; the field then gives it
        // up, so later keys are not typed into the search.
        if (hasFocus()) clearFocus();
        // Accepting keeps this Escape from travelling on to the parents, where it could set off
        // something else.
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void _SuchFeld::paintEvent(QPaintEvent* e) {
    {
        // The painter lives in its own block so that it has ended before the base class opens
        // another one on the same widget. Two active painters on one widget are not allowed.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? mitDeckkraft(QColor::fromRgba(0xFF185FA5), 0.6) : AppTheme::aktuell().linie, 1));
        p.setBrush(AppTheme::aktuell().eingabe);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    QLineEdit::paintEvent(e);
}

// ---- Running order --------------------------------------------------------------------

_Ablauf::_Ablauf(AusgabeDienst& dienst, QWidget* parent) : QAbstractScrollArea(parent), dienst_(&dienst) {
    setFrameShape(QFrame::NoFrame);
    // The list takes no focus on a click, so the keyboard stays with the view that handles the
    // surtitle keys.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is held and the hover highlight
    // would not follow the mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    verticalScrollBar()->setSingleStep(kZeile);
}

// `treffer` maps rows to title positions, and `aktuell` is a title position, not a row. The scroll
// range depends only on the number of rows, so it is left alone while the list is the same; the
// repaint happens regardless, because titles can change their text at the same positions.
void _Ablauf::setzen(QList<int> treffer, int aktuell) {
    const bool andere = treffer != treffer_;
    treffer_ = std::move(treffer);
    aktuell_ = aktuell;
    if (andere) bereichSetzen();
    viewport()->update();
}

void _Ablauf::bereichSetzen() {
    const int hoehe = int(treffer_.size()) * kZeile;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range is what does not fit: ten rows in a viewport with room for twelve give a maximum
    // of 0 instead of a negative one.
    verticalScrollBar()->setRange(0, std::max(0, hoehe - viewport()->height()));
}

void _Ablauf::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The viewport height goes into both page step and range, so a new size needs both again.
    bereichSetzen();
}

// Uses the position directly as the row number. That holds only for the unfiltered list, which is
// why _ablaufNachziehen does not call it during a search.
void _Ablauf::zeigen(int p) {
    const int oben = p * kZeile;
    const int sicht = viewport()->height();
    QScrollBar* leiste = verticalScrollBar();
    const int jetzt = leiste->value();
    // A row that is fully in sight leaves the scroll position alone, so the list does not jump at
    // each GO.
    if (oben >= jetzt && oben + kZeile <= jetzt + sicht) return;
    // Puts the row a third of the way down, which leaves more of the coming titles in sight than
    // past ones. For a viewport 300 high and a row starting at 1000 the target is 900, held within
    // the scroll range.
    leiste->setValue(std::clamp(oben - sicht / 3, 0, leiste->maximum()));
}

int _Ablauf::zeileBei(QPoint punkt) const {
    const int i = (punkt.y() + verticalScrollBar()->value()) / kZeile;
    // The check on y is needed because integer division rounds towards zero: at y = -1 in an
    // unscrolled list the row would come out as 0, and a point above the list would hit the first
    // title.
    return punkt.y() >= 0 && i >= 0 && i < treffer_.size() ? i : -1;
}

// Takes the position in the whole list, not the row, so a title keeps its number while a search
// filters the list. Position 0 reads "Ü 1" or "S 1".
QString _Ablauf::zeilenNummer(int p) const { return fahrWaehle(this, "Ü ", "S ") + QString::number(p + 1); }

void _Ablauf::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    if (!dienst_) return;
    const QList<UebertitelTitel> titel = dienst_->titel();
    const int versatz = verticalScrollBar()->value();
    // Just the rows that touch the viewport are painted. Division gives the row that may be cut at
    // the top edge.
    const int erste = versatz / kZeile;
    // For an empty list this is -1, so the loop does not run.
    const int letzte = std::min<int>(int(treffer_.size()) - 1, (versatz + viewport()->height()) / kZeile);
    const QFont mono = fahrMono(12);
    const QFont normal = schrift(12.5);
    const QFont fett = schrift(12.5, QFont::DemiBold);
    const QColor stark = fahrFarbe(0xFFE8E6E1, 0xFF1C1B18);
    const QColor leise = UebertitelTon::leise(this);
    const QColor mittel = UebertitelTon::mittel(this);
    const int breite = viewport()->width();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = erste; i <= letzte; ++i) {
        const int pos = treffer_[i];
        // The titles are read fresh while the positions date from the last setzen, so a list that
        // has become shorter in between must not be indexed past its end.
        if (pos < 0 || pos >= titel.size()) continue;
        QRectF r(0, i * kZeile - versatz, breite, kZeile);
        const bool aktuell = pos == aktuell_;
        // Saved per row because the shrinking below changes the transformation, which would
        // otherwise carry over to the rows after it.
        p.save();
        if (i == gedrueckt_) {
            // Shrinks a little while pressed.
            p.translate(r.center());
            // Scaling works from the origin, so the origin is moved to the row's centre first and
            // back afterwards; otherwise the row would slide towards the top left corner.
            p.scale(0.97, 0.97);
            p.translate(-r.center());
        }
        // Compared by title position, so the current title is marked in a filtered list too. It
        // takes precedence over hover.
        if (aktuell) {
            p.setPen(Qt::NoPen);
            p.setBrush(UebertitelTon::auswahl(this));
            p.drawRoundedRect(r.adjusted(2, 1, -2, -1), 6, 6);
        } else if (i == hover_) {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(mittel, 0.12));
            p.drawRoundedRect(r.adjusted(2, 1, -2, -1), 6, 6);
        }
        // Current title strong, earlier ones quiet, later ones in between.
        const QColor farbe = aktuell ? stark : pos < aktuell_ ? leise : mittel;
        p.setFont(mono);
        p.setPen(leise);
        p.drawText(QRectF(r.left() + 8, r.top(), 40, kZeile), Qt::AlignVCenter | Qt::AlignLeft, zeilenNummer(pos));
        const QFont& f = aktuell ? fett : normal;
        p.setFont(f);
        p.setPen(farbe);
        const qreal x = r.left() + 8 + 40;
        // The text starts at 56, after a margin of 8 and the 40 wide number column, and ends 8
        // before the edge: a 300 wide list leaves 236.
        const int platz = int(breite - x - 8);
        p.drawText(QRectF(x, r.top(), platz, kZeile), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(_kurztext(titel[pos], this), Qt::ElideRight, platz));
        p.restore();
    }
}

void _Ablauf::mouseMoveEvent(QMouseEvent* e) {
    const int i = zeileBei(e->position().toPoint());
    // Mouse moves come in large numbers; repainting only on a change of row keeps them cheap.
    if (i != hover_) {
        hover_ = i;
        viewport()->update();
    }
}

void _Ablauf::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A press just marks the row. The jump waits for the release, so the user can still slide off
    // the row to cancel.
    gedrueckt_ = zeileBei(e->position().toPoint());
    viewport()->update();
}

void _Ablauf::mouseReleaseEvent(QMouseEvent* e) {
    // The row is copied and the mark cleared first, so the pressed look ends whether or not the
    // release counts as a click.
    const int i = gedrueckt_;
    gedrueckt_ = -1;
    viewport()->update();
    // Counts as a click only when the release falls on the row that was pressed. zeileBei checks
    // against the present list, so a row that passes this test is also a valid index for the
    // lookup that follows.
    if (e->button() != Qt::LeftButton || i < 0 || i != zeileBei(e->position().toPoint())) return;
    // Turns the row into the title position the service expects; in a filtered list the two
    // differ.
    if (dienst_) dienst_->springe(treffer_[i]);
}

void _Ablauf::leaveEvent(QEvent*) {
    hover_ = -1;
    viewport()->update();
}

// ---- Status row -----------------------------------------------------------------------

_StandZeile::_StandZeile(QWidget* parent) : QWidget(parent) {}

void _StandZeile::setzen(bool an, const QString& fett, const QString& rest, const QString& rechts) {
    // aufbauen calls this on each rebuild, so unchanged values end here without a repaint.
    if (an == an_ && fett == fett_ && rest == rest_ && rechts == rechts_) return;
    an_ = an;
    fett_ = fett;
    rest_ = rest;
    rechts_ = rechts;
    update();
}

QString _StandZeile::pille() const {
    return an_ ? QStringLiteral("LIVE") : fahrWaehle(this, "OHNE AUSGABE", "OUTPUT OFF");
}

void _StandZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont pf = schrift(10.5, QFont::Bold);
    const QString pt = pille();
    const int pb = QFontMetrics(pf).horizontalAdvance(pt) + 16;
    // 20 high and centred; the corner radius of 10 is half of that and makes the ends round.
    const QRectF pr(0, (height() - 20) / 2.0, pb, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(an_ ? kFahrGoGruen : UebertitelTon::warnGrund(this));
    p.drawRoundedRect(pr, 10, 10);
    p.setFont(pf);
    p.setPen(an_ ? QColor(Qt::white) : kFahrAmber);
    p.drawText(pr, Qt::AlignCenter, pt);

    const QFont nf = schrift(13);
    const QFont ff = schrift(13, QFont::Bold);
    const QColor stark = fahrFarbe(0xFFE8E6E1, 0xFF1C1B18);
    // The text on the right is measured first because it is shown in full, and the place text on
    // the left gets what remains.
    int rechtsB = 0;
    if (!rechts_.isEmpty()) {
        rechtsB = QFontMetrics(nf).horizontalAdvance(rechts_);
        p.setFont(nf);
        p.setPen(UebertitelTon::mittel(this));
        p.drawText(QRectF(width() - rechtsB, 0, rechtsB, height()), Qt::AlignVCenter | Qt::AlignRight, rechts_);
    }
    // One line, cut with an ellipsis: the bold start, then the place.
    qreal x = pb + 10;
    // A gap of 12 is kept only if there is text on the right. Width 600, pill 60 and right text 80
    // give x = 70 and 600 - 70 - 92 = 438 for the left part.
    const int platz = int(width() - x - (rechtsB ? rechtsB + 12 : 0));
    if (platz <= 0) return;
    const QFontMetrics fmF(ff), fmN(nf);
    const QString fett = fmF.elidedText(fett_, Qt::ElideRight, platz);
    p.setFont(ff);
    p.setPen(stark);
    p.drawText(QRectF(x, 0, platz, height()), Qt::AlignVCenter | Qt::AlignLeft, fett);
    const int fb = fmF.horizontalAdvance(fett);
    // If the bold part differs from its original it was cut, and the place must not follow an
    // ellipsis as if the text went on.
    if (fett == fett_ && platz - fb > 0 && !rest_.isEmpty()) {
        p.setFont(nf);
        p.drawText(QRectF(x + fb, 0, platz - fb, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fmN.elidedText(rest_, Qt::ElideRight, platz - fb));
    }
}

// ---- Picture --------------------------------------------------------------------------

namespace {

// Drawn over the picture while the outputs are off; takes no pointer events.
class FahrAusUeber : public QWidget {
public:
    // The overlay covers the whole picture, so without this attribute it would swallow the mouse
    // events meant for what lies below.
    explicit FahrAusUeber(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The frame lies 3 outside the picture: this overlay is 4 larger on every side.
        gestricheltMalen(p, QRectF(rect()).adjusted(4, 4, -4, -4), kFahrAmber);
        p.setPen(kFahrAmber);
        QFont f = fahrMono(11);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        p.setFont(f);
        // Takes off the 4 that _Beamer::resizeEvent added on each side, which gives the picture's
        // own rectangle again. The two numbers must stay equal.
        const QRectF bild = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.drawText(QRectF(bild.left(), bild.top() + bild.height() * 0.03, bild.width(), QFontMetrics(f).height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   fahrWaehle(this, "NICHT AUF DEM BEAMER", "NOT ON THE PROJECTOR"));
    }
};

}  // namespace

_Beamer::_Beamer(QWidget* parent) : QWidget(parent) {
    bild_ = new UebertitelBild(this);
    ueber_ = new FahrAusUeber(this);
    ueber_->hide();
}

QRect _Beamer::bildRahmen() const {
    // Full width, the height the ratio gives; when too high, full height instead. A
    // margin of 4 leaves room for the dashed frame around it.
    const QRectF platz = QRectF(rect()).adjusted(4, 4, -4, -4);
    double w = platz.width(), h = w / format_;
    if (h > platz.height()) {
        h = platz.height();
        w = h * format_;
    }
    // Centred across but set at the top. A widget of 648 by 188 at 16:9 has 640 by 180 to use;
    // full width would need a height of 360, so the picture becomes 320 by 180 and starts at x =
    // 164, y = 4.
    return QRect(qRound(platz.left() + (platz.width() - w) / 2), qRound(platz.top()), qRound(w), qRound(h));
}

void _Beamer::setzen(bool leer, bool aus, double format) {
    // Compared before format_ is overwritten below, or a change could not be noticed.
    const bool formatNeu = !qFuzzyCompare(format, format_);
    leer_ = leer;
    aus_ = aus;
    // bildRahmen divides by this value, so it must stay above 0; anything else falls back to 16:9.
    format_ = format > 0 ? format : 16.0 / 9.0;
    bild_->setVisible(!leer_);
    // A blank picture is hidden, so its effect can stay as it is; the next call that is not blank
    // puts it right.
    if (!leer_) {
        if (aus_) {
            // An effect already in place is kept, so repeated calls while the output is off do not
            // build a new one each time. The picture owns the effect, and setting nullptr further
            // down deletes it.
            auto* effekt = qobject_cast<QGraphicsOpacityEffect*>(bild_->graphicsEffect());
            if (!effekt) {
                effekt = new QGraphicsOpacityEffect(bild_);
                effekt->setOpacity(0.4);
                bild_->setGraphicsEffect(effekt);
            }
        } else if (bild_->graphicsEffect()) {
            bild_->setGraphicsEffect(nullptr);
        }
    }
    ueber_->setVisible(aus_);
    if (aus_) ueber_->raise();
    // The widget keeps its size when only the ratio changes, so Qt sends no resize event and the
    // children are placed by hand. The handler does not look at its argument, so nullptr is fine,
    // but format_ must already be set.
    if (formatNeu) resizeEvent(nullptr);
    update();
}

void _Beamer::resizeEvent(QResizeEvent*) {
    const QRect r = bildRahmen();
    bild_->setGeometry(r);
    ueber_->setGeometry(r.adjusted(-4, -4, 4, 4));
}

void _Beamer::paintEvent(QPaintEvent*) {
    // Only the blank card is painted here; otherwise the picture widget shows the content in the
    // same rectangle.
    if (!leer_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = bildRahmen();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(r), 3, 3);
    QFont f = fahrMono(11);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    p.setFont(f);
    p.setPen(QColor::fromRgba(0xFF77746C));
    p.drawText(r, Qt::AlignCenter, fahrWaehle(this, "LEER", "BLANK"));
}

// ---- Buttons --------------------------------------------------------------------------

_FahrTaste::_FahrTaste(bool go, std::function<void()> aktion, QWidget* parent) : Hoverable(parent), go_(go) {
    setDruckSkala(0.98);
    setTreffer(Treffer::Flaeche);
    setTap(std::move(aktion));
    setFixedHeight(52);
    setMinimumWidth(40);
    // Ignoring the width hint lets the row's stretch factors share out the space, so a longer
    // label or another language does not shift the buttons.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void _FahrTaste::setzen(const QString& label, const QString& taste, bool kompakt, bool aktiv) {
    if (label == label_ && taste == taste_ && kompakt == kompakt_ && aktiv == aktiv_) return;
    label_ = label;
    taste_ = taste;
    kompakt_ = kompakt;
    aktiv_ = aktiv;
    update();
}

void _FahrTaste::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QFont lf;
    QColor lc, tc;
    if (go_) {
        p.setPen(Qt::NoPen);
        // GO keeps its colours whatever `aktiv_` says; the amber look exists only for the other
        // buttons.
        p.setBrush(istHovered() ? zwischen(kFahrGoGruen, Qt::white, 0.08) : kFahrGoGruen);
        lf = schrift(18, QFont::ExtraBold);
        lf.setLetterSpacing(QFont::AbsoluteSpacing, 0.72);
        lc = Qt::white;
        tc = QColor::fromRgba(0xFFD7F0D7);
    } else {
        if (aktiv_) {
            p.setPen(QPen(kFahrAmber, 1));
            p.setBrush(UebertitelTon::warnGrund(this));
            lc = kFahrAmber;
        } else {
            p.setPen(QPen(AppTheme::aktuell().linie, 1));
            p.setBrush(istHovered() ? mitDeckkraft(UebertitelTon::mittel(this), 0.14) : fahrFarbe(0xFF242424, 0xFFFFFFFF));
            lc = fahrFarbe(0xFFE8E6E1, 0xFF1C1B18);
        }
        lf = schrift(14.5, QFont::DemiBold);
        tc = UebertitelTon::leise(this);
    }
    p.drawRoundedRect(r, 10, 10);
    const QFont tf = fahrMono(10.5);
    const QFontMetrics lm(lf), tm(tf);
    const bool mitTaste = !kompakt_ && !taste_.isEmpty();
    // Includes the gap of 8 between label and key, and is 0 without a key, so the label is then
    // centred alone.
    const int tb = mitTaste ? tm.horizontalAdvance(taste_) + 8 : 0;
    const int platz = width() - 16;
    // When space is short the label is cut and the key stays whole. The limit of 0 covers a button
    // narrower than its margins and key.
    const QString label = lm.elidedText(label_, Qt::ElideRight, std::max(0, platz - tb));
    const int lb = lm.horizontalAdvance(label);
    // Label and key are centred as one group. In a button 200 wide with a label of 60 and a key of
    // 20, tb is 28, x is 56 and the key starts at 124.
    qreal x = (width() - lb - tb) / 2.0;
    p.setFont(lf);
    p.setPen(lc);
    p.drawText(QRectF(x, 0, lb, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    if (mitTaste) {
        p.setFont(tf);
        p.setPen(tc);
        p.drawText(QRectF(x + lb + 8, 0, tb, height()), Qt::AlignVCenter | Qt::AlignLeft, taste_);
    }
}

// ---- The run view ---------------------------------------------------------------------

UebertitelFahren::UebertitelFahren(AppState& state, AusgabeDienst& dienst, QWidget* parent)
    : StandAnsicht(parent), state_(state), dienst_(dienst) {
    setObjectName(QStringLiteral("uebertitel-fahren"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(20, 4, 20, 20);
    zeile->setSpacing(14);

    // Stage view.
    buehne_ = new FahrKarte(this);
    auto* spalte = new QVBoxLayout(buehne_);
    spalte->setContentsMargins(16, 16, 16, 16);
    spalte->setSpacing(14);
    beispiel_ = new FahrZeilenLabel(2, 12, 1.0, buehne_);
    fahrFarbeSetzen(beispiel_, kFahrAmber);
    spalte->addWidget(beispiel_);
    stand_ = new _StandZeile(buehne_);
    spalte->addWidget(stand_);
    beamer_ = new _Beamer(buehne_);
    spalte->addWidget(beamer_);
    auto* naechsterKasten = new FahrGrauKasten(buehne_);
    auto* nk = new QVBoxLayout(naechsterKasten);
    nk->setContentsMargins(12, 10, 12, 10);
    nk->setSpacing(6);
    naechsterLabel_ = new SectionLabel(fahrWaehle(this, "Als Nächstes", "Up next"));
    nk->addWidget(naechsterLabel_);
    naechster_ = new FahrZeilenLabel(2, 14, 1.0, naechsterKasten);
    nk->addWidget(naechster_);
    spalte->addWidget(naechsterKasten);
    auto* knopfZeile = new QHBoxLayout();
    knopfZeile->setSpacing(10);
    // The order here fixes the button indices: goKnopf and the tour anchor rely on GO being number
    // 2, and knoepfeSetzen labels all five by position. Moving an entry means changing those
    // places too.
    const std::function<void()> aktionen[] = {
        [this] { dienst_.zurueck(); }, [this] { dienst_.leerUmschalten(); }, [this] { dienst_.go(); },
        [this] { dienst_.ausgabeUmschalten(); }, [this] { grossZeigen(); }};
    for (int i = 0; i < 5; ++i) {
        auto* k = new _FahrTaste(i == 2, aktionen[i], buehne_);
        knoepfe_ << k;
        // GO gets twice the share of the row that the others get.
        knopfZeile->addWidget(k, i == 2 ? 2 : 1);
    }
    tourAnchor(QStringLiteral("uebertitelGo"))->anheften(knoepfe_[2]);
    spalte->addLayout(knopfZeile);
    spalte->addSpacing(-4);  // the help text sits 10 below the buttons
    hilfe_ = new FahrZeilenLabel(2, 12, 1.35, buehne_);
    spalte->addWidget(hilfe_);
    spalte->addStretch(1);
    // Aligned to the top, the card is as high as its content, while the running order card fills
    // the full height.
    zeile->addWidget(buehne_, 1, Qt::AlignTop);

    // Running order.
    ablaufKarte_ = new FahrKarte(this);
    auto* as = new QVBoxLayout(ablaufKarte_);
    as->setContentsMargins(12, 12, 12, 12);
    as->setSpacing(8);
    ablaufLabel_ = new SectionLabel(fahrWaehle(this, "Ablauf", "Running order"));
    as->addWidget(ablaufLabel_);
    suche_ = new _SuchFeld(ablaufKarte_);
    // Runs after clear() on Escape. The query is emptied here as well, so the list is rebuilt even
    // if the field had no text to clear.
    suche_->geleert = [this] {
        _suchbegriff.clear();
        sofortAufbauen();
    };
    connect(suche_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Skips the rebuild when the query already has this value.
        if (t == _suchbegriff) return;
        _suchbegriff = t;
        sofortAufbauen();
    });
    connect(suche_, &QLineEdit::returnPressed, this, &UebertitelFahren::springeZumErsten);
    as->addWidget(suche_);
    treffer_ = new QLabel(ablaufKarte_);
    treffer_->setFont(schrift(12));
    as->addWidget(treffer_);
    ablauf_ = new _Ablauf(dienst_, ablaufKarte_);
    // The list takes the height that the label, the field and the hit count leave over.
    as->addWidget(ablauf_, 1);
    zeile->addWidget(ablaufKarte_);

    folgen(&dienst_, &AusgabeDienst::geaendert);
    // Titles, their roles and limits (in the production) and the keys.
    folgen(&state_, &AppState::changed, Aenderung::Titel | Aenderung::Produktion | Aenderung::Einstellungen);
}

UebertitelFahren::~UebertitelFahren() {
    // The enlarged window is a child of the main window, not of this view, so it would stay open
    // after the view is gone. Closing also deletes it, through WA_DeleteOnClose.
    if (vollbild_) vollbild_->close();
}

// value() gives nullptr instead of failing if the button does not exist.
QWidget* UebertitelFahren::goKnopf() const { return knoepfe_.value(2); }

QString UebertitelFahren::_taste(const QString& aktion) const {
    return keyTokenLabel(state_.uebertitelTasteFuer(aktion), &AppLocalizations::of(this));
}

void UebertitelFahren::breitenSetzen() {
    // 40 is the sum of the left and right margins of the outer layout.
    const int verfuegbar = width() - 40;
    // Three tenths of the width within fixed limits: a view 1040 wide gives 300, one 840 wide
    // would give 240 and gets 250. This must come before the picture's width is worked out, which
    // reads the card's new width.
    ablaufKarte_->setFixedWidth(std::clamp(int(verfuegbar * 0.3), 250, 360));
    // The picture: as high as the stage view leaves, never below 100.
    const int bildHoehe = std::max(100, height() - 24 - (dienst_.beispielTitel() ? 312 : 272));
    // Takes off the gap of 14 between the cards and the stage card's two margins of 16. For a view
    // 1040 wide that is 1000 - 300 - 14 - 32 = 654.
    const int bildBreite = std::max(0, verfuegbar - ablaufKarte_->width() - 14 - 32);
    double format = 16.0 / 9.0;
    if (const AusgabeKonfig* k = dienst_.gewaehlt()) {
        const QSizeF g = dienst_.bildGroesse(*k);
        // The size may come back without a height; 16:9 then stays in force and nothing is divided
        // by 0.
        if (g.height() > 0) format = g.width() / g.height();
    }
    // The 8 is the margin of 4 on both sides that bildRahmen takes off again. With a width of 654
    // at 16:9 the picture can be 646 / 1.778 = 363 high, so the widget gets 371 unless the height
    // left over is smaller.
    beamer_->setFixedHeight(std::min(bildHoehe, int((bildBreite - 8) / format)) + 8);
}

void UebertitelFahren::resizeEvent(QResizeEvent* e) {
    // The base class handles the event first, then the parts that depend on the size are worked
    // out again.
    StandAnsicht::resizeEvent(e);
    breitenSetzen();
    knoepfeSetzen();
}

void UebertitelFahren::knoepfeSetzen() {
    // 32 is the card's inner margin on both sides. A card 671 wide is compact, one 672 wide is
    // not; compact buttons leave out their key.
    const bool kompakt = buehne_->width() - 32 < 640;
    const bool an = dienst_.an();
    knoepfe_[0]->setzen(fahrWaehle(this, "Zurück", "Back"), _taste(QStringLiteral("zurueck")), kompakt, false);
    knoepfe_[1]->setzen(fahrWaehle(this, "Leer", "Blank"), _taste(QStringLiteral("leer")), kompakt, dienst_.leer());
    knoepfe_[2]->setzen(QStringLiteral("GO"), _taste(QStringLiteral("go")), kompakt, false);
    // The label names what a press will do, so it reads "Ausgabe aus" while the output is on. The
    // amber look marks the opposite state, output off.
    knoepfe_[3]->setzen(an ? fahrWaehle(this, "Ausgabe aus", "Output off") : fahrWaehle(this, "Rausgeben", "Send out"),
                        _taste(QStringLiteral("aus")), kompakt, !an);
    knoepfe_[4]->setzen(fahrWaehle(this, "Beamer groß", "Projector view"), _taste(QStringLiteral("gross")), kompakt, false);
}

void UebertitelFahren::bildSetzen() {
    const AusgabeKonfig* g = dienst_.gewaehlt();
    // A copy, because without a chosen output a new configuration is filled in here and given its
    // own id, and the service's data must not be touched.
    AusgabeKonfig k = g ? *g : AusgabeKonfig::neu();
    if (!g) {
        k.id = QStringLiteral("fahren");
        k.name.clear();
    }
    const QSizeF groesse = dienst_.bildGroesse(k);
    const std::optional<UebertitelTitel> aktuell = dienst_.aktuellerTitel();
    // Blank by the button and blank by the title itself look the same to the audience, so both
    // lead to the black card.
    const bool leer = dienst_.leer() || (aktuell && aktuell->leer());
    beamer_->setzen(leer, !dienst_.an(), groesse.height() > 0 ? groesse.width() / groesse.height() : 16.0 / 9.0);
    // Skipped while blank: the picture is hidden and keeps its old content. The fourth value is a
    // fixed true here, where _Vollbild passes the output state. The title thus stays readable with
    // the output off, and _Beamer dims it instead.
    if (!leer) beamer_->bild()->setzen({k, groesse, aktuell, true, false, false, {}});
}

void UebertitelFahren::ablaufSetzen() {
    const QList<UebertitelTitel> titel = dienst_.titel();
    const QString anfrage = _suchbegriff.trimmed().toLower();
    QList<int> hits;
    // Without a query the rows are simply 0, 1, 2 and so on. zeigen depends on this, because it
    // takes a position for a row.
    if (anfrage.isEmpty()) {
        hits.resize(titel.size());
        std::iota(hits.begin(), hits.end(), 0);
        trefferFuer_.clear();
    } else {
        // The search runs again only when the query or the titles changed.
        if (anfrage != trefferFuer_ || trefferAnzahl_ != titel.size() || trefferTitel_.constData() != titel.constData()) {
            trefferListe_.clear();
            for (int i = 0; i < titel.size(); ++i)
                if (_suchtext(titel[i]).contains(anfrage)) trefferListe_ << i;
            trefferFuer_ = anfrage;
            trefferAnzahl_ = int(titel.size());
            trefferTitel_ = titel;
        }
        hits = trefferListe_;
    }
    if (anfrage.isEmpty()) {
        // Lets go of the shared list, so the next change of the titles need not copy it.
        // trefferFuer_ is already empty at this point, so the next query searches afresh.
        trefferTitel_ = {};
        treffer_->hide();
    } else {
        treffer_->show();
        fahrFarbeSetzen(treffer_, UebertitelTon::leise(this));
        treffer_->setText(hits.isEmpty() ? fahrWaehle(this, "Nichts gefunden", "Nothing found")
                          : AppLocalizations::of(this).istEnglisch()
                              ? QStringLiteral("Matches: %1, Enter jumps to the first").arg(hits.size())
                              : QStringLiteral("%1 Treffer, Enter springt zum ersten").arg(hits.size()));
    }
    // Last, because the hits are moved away here and the count above still needs them.
    ablauf_->setzen(std::move(hits), dienst_.index());
}

void UebertitelFahren::springeZumErsten() {
    // A query of spaces counts as none, as in ablaufSetzen. Otherwise Enter in an empty field
    // would jump to the first title, since the unfiltered list is never short of a first row
    // unless there are no titles.
    if (!ablauf_->treffer().isEmpty() && !_suchbegriff.trimmed().isEmpty()) dienst_.springe(ablauf_->treffer().first());
}

void UebertitelFahren::_ablaufNachziehen() {
    const int index = dienst_.index();
    // Rebuilds also come for other reasons, such as a blank toggle. Only a new position scrolls
    // the list, so a place the user has scrolled to by hand is kept.
    if (index == _letzterIndex) return;
    // Remembered even while a search is active, so clearing the search does not scroll the list by
    // itself.
    _letzterIndex = index;
    if (!_suchbegriff.isEmpty()) return;
    // After the frame, once the list has its rows for the new state; a search typed
    // meanwhile keeps the list where it is.
    QTimer::singleShot(0, this, [this] {
        // Checked again, because query and position may have changed before the timer fires.
        // Before the first title there is no row to show.
        if (!_suchbegriff.isEmpty() || dienst_.index() < 0) return;
        ablauf_->zeigen(dienst_.index());
    });
}

void UebertitelFahren::labelsSetzen() {
    // The section labels hold their text: new ones when the language changed.
    auto ersetzen = [](SectionLabel*& label, const QString& text) {
        // Called on each rebuild, so labels whose text still fits stay as they are.
        if (label->text() == text) return;
        auto* neu = new SectionLabel(text);
        // replaceWidget hands back the old layout item and the caller owns it, hence the delete.
        // It removes just the item; the old label still exists.
        delete label->parentWidget()->layout()->replaceWidget(label, neu);
        // Later: the language change that got here may still be on its way to it.
        label->hide();
        // Hidden at once, so the old and the new label are not seen together until the event loop
        // deletes the old one.
        label->deleteLater();
        // `label` is a reference to the member, so the member now points to the new label and the
        // next call does not use the deleted one.
        label = neu;
    };
    ersetzen(naechsterLabel_, fahrWaehle(this, "Als Nächstes", "Up next"));
    ersetzen(ablaufLabel_, fahrWaehle(this, "Ablauf", "Running order"));
}

void UebertitelFahren::aufbauen() {
    // Runs before ablaufSetzen has given the list its new rows, and therefore puts off the
    // scrolling itself.
    _ablaufNachziehen();
    labelsSetzen();
    const QList<UebertitelTitel> titel = dienst_.titel();
    const int index = dienst_.index();
    const bool beispiel = dienst_.beispielTitel();
    beispiel_->setVisible(beispiel);
    beispiel_->setText(fahrWaehle(this,
                                  "Beispieltitel aus der Zauberflöte. Die Produktion hat noch keine eigenen Übertitel.",
                                  "Sample titles from The Magic Flute. The production has no surtitles of its own yet."));
    // Status row: it follows the position, not what the picture shows.
    const std::optional<UebertitelTitel> hier = fahrTitelAn(titel, index);
    if (!hier) {
        stand_->setzen(dienst_.an(), fahrWaehle(this, "Vor dem ersten Titel", "Before the first title"), {}, {});
    } else {
        // Number and place are left out when blank, so no lone dots remain. At index 4 of 80, with
        // number "12" and place "Akt 1", the row reads "Ü 5 · 12 · Akt 1" and on the right "Titel
        // 5 von 80".
        QStringList ort;
        for (const QString& s : {hier->nummer().trimmed(), hier->stelle().trimmed()})
            if (!s.isEmpty()) ort << s;
        stand_->setzen(dienst_.an(), fahrWaehle(this, "Ü ", "S ") + QString::number(index + 1),
                       ort.isEmpty() ? QString() : QStringLiteral(" · ") + ort.join(QStringLiteral(" · ")),
                       fahrWaehle(this, "Titel ", "Title ") + QString::number(index + 1) + fahrWaehle(this, " von ", " of ") +
                           QString::number(titel.size()));
    }
    bildSetzen();
    // At index -1 this is the first title, and at the last title there is none, which gives the
    // end text.
    const std::optional<UebertitelTitel> naechster = fahrTitelAn(titel, index + 1);
    naechster_->setText(naechster ? _kurztext(*naechster, this) : fahrWaehle(this, "Ende der Übertitel", "End of surtitles"));
    fahrFarbeSetzen(naechster_, UebertitelTon::mittel(this));
    hilfe_->setText(fahrWaehle(
        this,
        "Leer (B) nimmt nur den Titel weg, der nächste GO zeigt den nächsten Titel. Ausgabe aus (A) macht das ganze Bild "
        "schwarz, auch den Hintergrund. Du kannst dann weiter fahren, suchen und springen, und A gibt den aktuellen Titel "
        "wieder raus.",
        "Blank (B) removes just the title, the next GO shows the next title. Output off (A) turns the whole picture black, "
        "background included. You can keep driving, searching and jumping, and A brings the current title back."));
    fahrFarbeSetzen(hilfe_, UebertitelTon::leise(this));
    suche_->setPlaceholderText(fahrWaehle(this, "Suchen, Taste /", "Search, key /"));
    knoepfeSetzen();
    breitenSetzen();
    ablaufSetzen();
}

// Given the shortcut reason, QLineEdit selects its text, so typing replaces the previous query.
void UebertitelFahren::sucheFokussieren() { suche_->setFocus(Qt::ShortcutFocusReason); }

void UebertitelFahren::grossZeigen() {
    // Keys and hint are handed over as they are now; a window that is already open does not follow
    // later changes of the keys.
    const OrdMap<QString> tasten = state_.ubKeys;
    const QString go = _taste(QStringLiteral("go")), leer = _taste(QStringLiteral("leer")),
                  aus = _taste(QStringLiteral("aus")), zurueck = _taste(QStringLiteral("zurueck"));
    const QString hinweis = AppLocalizations::of(this).istEnglisch()
                                ? go + QStringLiteral(" next · ") + leer + QStringLiteral(" blank · ") + aus +
                                      QStringLiteral(" output · ") + zurueck + QStringLiteral(" back · Esc close")
                                : go + QStringLiteral(" weiter · ") + leer + QStringLiteral(" leer · ") + aus +
                                      QStringLiteral(" Ausgabe · ") + zurueck + QStringLiteral(" zurück · Esc schließen");
    // Closes an earlier enlarged window first, so that the member does not lose track of one that
    // is still open.
    if (vollbild_) vollbild_->close();
    auto* v = new _Vollbild(dienst_, hinweis, tasten, window());
    vollbild_ = v;
    // On the main window's screen, over everything, with the keys.
    if (QScreen* s = window()->screen()) {
        v->setScreen(s);
        v->setGeometry(s->geometry());
    }
    v->showFullScreen();
    v->raise();
    v->activateWindow();
    // The window handles the surtitle keys in its own keyPressEvent, which needs the focus.
    v->setFocus(Qt::OtherFocusReason);
}

// ---- Enlarged view --------------------------------------------------------------------

_Vollbild::_Vollbild(AusgabeDienst& dienst, const QString& tastenHinweis, const OrdMap<QString>& tasten, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), dienst_(&dienst), hinweis_(tastenHinweis), tasten_(tasten) {
    setObjectName(QStringLiteral("uebertitel-vollbild"));
    // The window deletes itself on closing, so nobody may use a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // While it is open the main window gets no input, so a key is not acted on in both places.
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    bild_ = new UebertitelBild(this);
    bild_->setFocusPolicy(Qt::NoFocus);
    hinweisLabel_ = new QLabel(hinweis_, this);
    hinweisLabel_->setAlignment(Qt::AlignCenter);
    hinweisLabel_->setFont(fahrMono(12));
    fahrFarbeSetzen(hinweisLabel_, QColor::fromRgba(0xFF77746C));
    connect(&dienst, &AusgabeDienst::geaendert, this, &_Vollbild::aktualisieren);
    // Must come last: it ends in resizeEvent, which uses both the picture and the hint label.
    aktualisieren();
}

void _Vollbild::aktualisieren() {
    if (!dienst_) return;
    const AusgabeKonfig* g = dienst_->gewaehlt();
    AusgabeKonfig k = g ? *g : AusgabeKonfig::neu();
    if (!g) {
        k.id = QStringLiteral("vollbild");
        k.name.clear();
    }
    // Passes the real output state, so this view follows the output being switched off, unlike the
    // small picture in bildSetzen.
    bild_->setzen({k, dienst_->bildGroesse(k), dienst_->aktuellerTitel(), dienst_->an(), false, false, {}});
    // A newly chosen output can have another ratio while the window keeps its size, so the picture
    // is placed again by hand.
    resizeEvent(nullptr);
}

void _Vollbild::resizeEvent(QResizeEvent*) {
    // The ratio comes from the data last given to the picture, so aktualisieren has to set that
    // data before it calls this.
    const QSizeF g = bild_->daten().bildGroesse;
    const double format = g.height() > 0 ? g.width() / g.height() : 16.0 / 9.0;
    double w = width(), h = w / format;
    if (h > height()) {
        h = height();
        w = h * format;
    }
    // Centred both ways. A 16:9 picture on a 1920 by 1200 screen becomes 1920 by 1080 and starts
    // at y = 60.
    bild_->setGeometry(QRect(qRound((width() - w) / 2), qRound((height() - h) / 2), qRound(w), qRound(h)));
    const int lh = QFontMetrics(hinweisLabel_->font()).height();
    hinweisLabel_->setGeometry(0, height() - 40 - lh, width(), lh);
    // The hint can overlap the lower part of the picture and has to stay on top of it.
    hinweisLabel_->raise();
}

void _Vollbild::keyReleaseEvent(QKeyEvent* e) {
    // The release ends the hold, so the next press of the same key counts again.
    einDruck_.loslassen(*e);
    QWidget::keyReleaseEvent(e);
}

void _Vollbild::focusOutEvent(QFocusEvent* e) {
    // A key released after the focus has gone is not reported here. Without forgetting it, it
    // would still count as held and its next press would be ignored.
    einDruck_.vergessen();
    QWidget::focusOutEvent(e);
}

void _Vollbild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the strips beside or above and below the picture when the ratios differ.
    p.fillRect(rect(), Qt::black);
}

void _Vollbild::keyPressEvent(QKeyEvent* e) {
    // Presses only; a held key does not repeat its action.
    if (!einDruck_.druecken(*e)) return QWidget::keyPressEvent(e);
    // Tested before the key map, so Escape closes the window whatever keys are set for the
    // actions.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    const std::optional<QString> aktion = uebertitelAktion(*e, tasten_);
    // Keys without an action go on to the base class and are not marked as handled here.
    if (!aktion || !dienst_) return QWidget::keyPressEvent(e);
    if (*aktion == QLatin1String("go")) dienst_->go();
    else if (*aktion == QLatin1String("zurueck")) dienst_->zurueck();
    else if (*aktion == QLatin1String("leer")) dienst_->leerUmschalten();
    else if (*aktion == QLatin1String("aus")) dienst_->ausgabeUmschalten();
    else if (*aktion == QLatin1String("gross")) close();
    else return QWidget::keyPressEvent(e);
    // Reached only after one of the actions above has run.
    e->accept();
}

}  // namespace kulisso
