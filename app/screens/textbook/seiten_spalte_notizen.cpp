// The margin column of the prompt-book pages: the notes with their colours, cards, fields
// and buttons, painted and pressed and written in place; and a note's handles (its grip,
// its arrow's tip).

#include "screens/textbook/seiten_spalte.h"

#include "screens/textbook/seiten_spalte_intern.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/textbook_basis.h"
#include "utils/host/abschluss.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace kulisso {

// ---- Margin notes ------------------------------------------------------------------

namespace {

constexpr double kKopfHoehe = 36;  // the column's head; a note never goes above it (44)
// 8 pixels below the line that closes the head.
constexpr double kNotizOben = 44;
constexpr double kNotizUnten = 70;  // lowest top of a note: the column's height less this
// Side of the square arrow button. It also sets the width of the grip and where the note's body
// begins, so changing it shifts the whole card.
constexpr double kPfeilKnopf = 28;

}  // namespace

QColor SeitenSpalte::notizFarbe(qsizetype stelle) {
    static const QRgb palette[] = {0xFFFFD54F, 0xFF81D4FA, 0xFFA5D6A7, 0xFFFFAB91, 0xFFCE93D8, 0xFF80CBC4, 0xFFF48FB1, 0xFFE6EE9C};
    // The eight colours repeat, so the ninth note (stelle 8) gets the first one again. A negative
    // place counts as 0.
    return QColor::fromRgba(palette[std::max<qsizetype>(0, stelle) % 8]);
}

// A note's colour is not stored: it follows from the note's place among the notes of its page,
// counted as in randMalen(). With notes on pages 2, 3 and 2, the third one has place 1. Removing a
// note therefore shifts the colours of those after it.
QColor SeitenSpalte::notizFarbeVon(const QString& notizId) const {
    const Production* p = state_.currentProduction();
    if (!p) return notizFarbe(0);
    // Stays at -1 for an unknown id; no real page matches that, and the first colour results.
    int64_t seite = -1;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId) seite = n.page;
    qsizetype stelle = 0;
    for (const TextbookNote& n : p->textbookNotes) {
        if (n.page != seite) continue;
        if (n.id == notizId) break;
        ++stelle;
    }
    return notizFarbe(stelle);
}

// The margin begins 6 pixels right of the page and is as tall as it. An empty rectangle means the
// page has none; callers test for that before they compute with it.
QRectF SeitenSpalte::randSpalte(int seite) const {
    const QRectF r = seitenRechteck(seite);
    if (r.isEmpty()) return {};
    return {r.right() + 6, r.top(), screen_.notizBreite(), r.height()};
}

QRectF SeitenSpalte::notizKarte(const TextbookNote& n) const {
    const QRectF spalte = randSpalte(int(n.page));
    if (spalte.isEmpty()) return {};
    // n.y is a fraction of this height. On a column of 800, 0.3 gives 240, while 1.0 is held at
    // 730 by the foot. On a very low page the lower limit would lie above the upper one, which
    // std::clamp does not allow, so the upper limit is at least kNotizOben.
    const double H = spalte.height();
    // Below the head; a note pushed past the foot (many notes added) stays at the foot.
    const double oben = std::clamp(n.y * H, kNotizOben, std::max(H - kNotizUnten, kNotizOben));
    QFont f = font();
    f.setPixelSize(int(state_.tbNoteFontSize));
    // Room for three lines of text, so the card grows with the font size. The minimum of 48 is
    // what the arrow button (28), the gap (2) and the grip (18) need on top of each other.
    const double h = std::max(48.0, QFontMetricsF(f).lineSpacing() * 3 + 12);
    return {spalte.left() + 4, spalte.top() + oben, spalte.width() - 8, h};
}

// Used for the painted text and for the editor alike, so the text keeps its place when a note is
// opened for writing. A card 200 wide leaves a field of 128 that begins 50 from its left.
QRectF SeitenSpalte::notizFeld(const TextbookNote& n) const {
    const QRectF k = notizKarte(n);
    if (k.isEmpty()) return {};
    // The body right of the buttons; the dot on its left, the delete cross at its right.
    return QRectF(k.left() + kPfeilKnopf + 4 + 18, k.top() + 4, k.width() - kPfeilKnopf - 4 - 18 - 22, k.height() - 8);
}

// Computes the head's buttons from the right edge to the left, for painting, pressing and tooltips
// alike. There is no rectangle for a row that is not near or for an unknown art.
std::optional<QRectF> SeitenSpalte::kopfKnopf(int seite, const QString& art) const {
    const QRectF spalte = randSpalte(seite);
    if (spalte.isEmpty() || !istNah(seite)) return std::nullopt;
    QFont f = font();
    f.setBold(true);
    // Measured from the text, because the German and the English label differ in width; the two
    // "A" buttons move along with it.
    const double neuBreite = QFontMetricsF(f).horizontalAdvance(tbText(this, QStringLiteral("+ Notiz"), QStringLiteral("+ Note"))) + 16;
    // With the column ending at 300 and a button 60 wide, "+ Notiz" covers 236 to 296, the large
    // "A" 210 to 232 and the small one 186 to 208.
    const QRectF neu(spalte.right() - 4 - neuBreite, spalte.top() + 6, neuBreite, 24);
    const QRectF gross(neu.left() - 4 - 22, neu.top(), 22, 24);
    const QRectF klein(gross.left() - 2 - 22, neu.top(), 22, 24);
    if (art == QLatin1String("neu")) return neu;
    if (art == QLatin1String("groesser")) return gross;
    if (art == QLatin1String("kleiner")) return klein;
    return std::nullopt;
}

// The one source for where a note's parts lie, shared by painting, pressing and tooltips. A note
// on a page outside the current rows has no parts.
std::optional<QRectF> SeitenSpalte::notizKnopf(const QString& notizId, const QString& art) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    for (const TextbookNote& n : p->textbookNotes) {
        if (n.id != notizId || n.page < 0 || n.page >= oben_.size()) continue;
        // While a note is dragged its moving copy counts and not the stored one, so its parts
        // follow the pointer.
        const TextbookNote& m = zugNotiz_ && zugNotiz_->id == n.id ? *zugNotiz_ : n;
        const QRectF k = notizKarte(m);
        if (art == QLatin1String("pfeil")) return QRectF(k.left(), k.top(), kPfeilKnopf, kPfeilKnopf);
        if (art == QLatin1String("griff")) return QRectF(k.left(), k.top() + kPfeilKnopf + 2, kPfeilKnopf, 18);
        // The body reaches to the card's right edge and so contains the delete cross. Whoever
        // tests for a hit must ask for "loeschen" before "koerper".
        if (art == QLatin1String("koerper")) return QRectF(k.left() + kPfeilKnopf + 4, k.top(), k.width() - kPfeilKnopf - 4, k.height());
        if (art == QLatin1String("loeschen")) return QRectF(k.right() - 21, k.top() + 3, 18, 18);
        return std::nullopt;
    }
    return std::nullopt;
}

// Paints the margin of row i; r is the page's rectangle, needed for the arrows. kopfKnopf() gives
// nothing for a row that is not near and its results are used unchecked here, so call this for
// near rows only.
void SeitenSpalte::randMalen(QPainter& p, int i, const QRectF& r) {
    const Production* prod = state_.currentProduction();
    const QRectF spalte = randSpalte(i);
    if (!prod || spalte.isEmpty()) return;
    p.save();
    const QColor text = palette().color(QPalette::Text);
    const QColor grau = palette().color(QPalette::PlaceholderText);
    // Head: note symbol, title, the two "A"s and "+ Notiz".
    const QRectF neu = *kopfKnopf(i, QStringLiteral("neu"));
    const QRectF gross = *kopfKnopf(i, QStringLiteral("groesser"));
    const QRectF klein = *kopfKnopf(i, QStringLiteral("kleiner"));
    zeichneIcon(p, QRectF(spalte.left() + 4, spalte.top() + 6, 20, 24), ic::note, grau, 16);
    QFont kf = font();
    kf.setBold(true);
    kf.setPixelSize(12);
    p.setFont(kf);
    p.setPen(text);
    // In a narrow column the buttons leave no room for the title; its width is then 0 and not
    // negative.
    const QRectF titel(spalte.left() + 26, spalte.top() + 6, std::max(0.0, klein.left() - 4 - spalte.left() - 26), 24);
    p.drawText(titel, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(kf).elidedText(tbText(this, QStringLiteral("Notizen"), QStringLiteral("Notes")), Qt::ElideRight, titel.width()));
    for (const auto& [rect, px] : {std::pair{klein, 9}, std::pair{gross, 13}}) {
        QFont af = font();
        af.setPixelSize(px);
        af.setBold(true);
        p.setFont(af);
        p.setPen(QPen(grau, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setPen(text);
        p.drawText(rect, Qt::AlignCenter, QStringLiteral("A"));
    }
    p.setFont(kf);
    p.setPen(QPen(QColor(0x18, 0x5F, 0xA5), 1));
    p.setBrush(QColor(0x18, 0x5F, 0xA5, 30));
    p.drawRoundedRect(neu.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(QColor(0x18, 0x5F, 0xA5));
    p.drawText(neu, Qt::AlignCenter, tbText(this, QStringLiteral("+ Notiz"), QStringLiteral("+ Note")));
    p.setPen(QPen(grau, 0.5));
    p.drawLine(QPointF(spalte.left() + 4, spalte.top() + kKopfHoehe), QPointF(spalte.right() - 4, spalte.top() + kKopfHoehe));

    // The notes in order, each in its colour; later ones lie over earlier ones.
    QFont nf = font();
    nf.setPixelSize(int(state_.tbNoteFontSize));
    // Counts the notes of this page alone, in stored order. notizFarbeVon() counts the same way;
    // change both together or the colours will differ.
    qsizetype stelle = 0;
    for (const TextbookNote& gespeichert : prod->textbookNotes) {
        if (gespeichert.page != i) continue;
        const QColor C = notizFarbe(stelle++);
        const TextbookNote& n = zugNotiz_ && zugNotiz_->id == gespeichert.id ? *zugNotiz_ : gespeichert;
        if (n.hasArrow) {
            // The arrow runs level from the page's right edge to its tip, at its own height and
            // not the note's. Tip and height are fractions of the page: arrowX 0.85 on a page 600
            // wide lies at 510.
            const double ay = r.top() + n.arrowY * r.height();
            const QPointF spitze(r.left() + n.arrowX * r.width(), ay);
            p.setPen(QPen(C.darker(130), 1.6));
            p.drawLine(spitze, QPointF(r.right(), ay));
            p.setBrush(C.darker(130));
            p.drawPolygon(QPolygonF{spitze, spitze + QPointF(8, -4), spitze + QPointF(8, 4)});
        }
        // n.id comes from the stored list and its page was compared above, so notizKnopf() finds
        // the note and the results are taken without a test.
        const QRectF pfeil = *notizKnopf(n.id, QStringLiteral("pfeil"));
        const QRectF griff = *notizKnopf(n.id, QStringLiteral("griff"));
        const QRectF koerper = *notizKnopf(n.id, QStringLiteral("koerper"));
        const QRectF loeschen = *notizKnopf(n.id, QStringLiteral("loeschen"));
        // Arrow button: an arrow to the page, in the note's colour while it has one.
        p.setPen(QPen(n.hasArrow ? C.darker(130) : grau, 1));
        p.setBrush(n.hasArrow ? QColor(C.red(), C.green(), C.blue(), 70) : QColor(Qt::transparent));
        p.drawRoundedRect(pfeil.adjusted(2, 2, -2, -2), 5, 5);
        const QPointF m = pfeil.center();
        p.setPen(QPen(n.hasArrow ? C.darker(150) : grau, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m + QPointF(-7, 0), m + QPointF(7, 0));
        p.drawLine(m + QPointF(-7, 0), m + QPointF(-2, -5));
        p.drawLine(m + QPointF(-7, 0), m + QPointF(-2, 5));
        zeichneIcon(p, griff, ic::drag_indicator, grau, 16);
        // Body tinted with the colour, the dot on the first line, the text, the cross.
        p.setPen(QPen(C.darker(115), 1));
        p.setBrush(QColor(C.red(), C.green(), C.blue(), 90));
        p.drawRoundedRect(koerper, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(C.darker(120));
        // The share of the font size keeps the dot level with the first line: at size 12 it starts
        // 8.8 below the top of the body.
        p.drawEllipse(QRectF(koerper.left() + 6, koerper.top() + 4 + 0.4 * state_.tbNoteFontSize, 8, 8));
        p.setPen(QPen(text, 1.4));
        const QPointF x = loeschen.center();
        p.drawLine(x + QPointF(-4, -4), x + QPointF(4, 4));
        p.drawLine(x + QPointF(4, -4), x + QPointF(-4, 4));
        // The editor lies on this spot and shows the text itself; the stored text may lag behind
        // what is being typed.
        if (notizEditor_ && editorNotiz_ == n.id) continue;
        p.setFont(nf);
        p.setPen(n.text.isEmpty() ? grau : text);
        p.drawText(notizFeld(n), Qt::TextWordWrap,
                   n.text.isEmpty() ? tbText(this, QStringLiteral("Notiz schreiben…"), QStringLiteral("Write note…")) : n.text);
    }
    p.restore();
}

// Handles a press in the margin of row i and returns true if something there took it. The head's
// buttons come first, then the notes.
bool SeitenSpalte::randGedrueckt(int i, QPointF pos) {
    const Production* p = state_.currentProduction();
    const QRectF spalte = randSpalte(i);
    // The area reaches kUnterKarte below the page, because a card held at the foot starts 70 above
    // it and with a large font is taller than that.
    if (!p || !istNah(i) || spalte.isEmpty() || !spalte.adjusted(0, 0, 0, kUnterKarte).contains(pos)) return false;
    const auto in = [&pos](const std::optional<QRectF>& r) { return r && r->contains(pos); };
    if (in(kopfKnopf(i, QStringLiteral("kleiner")))) {
        state_.setTbNoteFontSize(state_.tbNoteFontSize - 1);
        return true;
    }
    if (in(kopfKnopf(i, QStringLiteral("groesser")))) {
        state_.setTbNoteFontSize(state_.tbNoteFontSize + 1);
        return true;
    }
    if (in(kopfKnopf(i, QStringLiteral("neu")))) {
        // New notes are staggered so that they do not hide each other: the third one on a page
        // starts at 0.3 + 0.2 = 0.5. From the eighth on the value reaches 1.0 or more, and
        // notizKarte() holds the card at the foot.
        int anzahl = 0;
        for (const TextbookNote& n : p->textbookNotes)
            if (n.page == i) ++anzahl;
        TextbookNote n;
        n.page = i;
        n.y = 0.3 + 0.1 * anzahl;
        AppStateTextbookOps::addTextbookNote(state_, n);
        // Empty, so it opens for typing at once.
        notizBearbeiten(n.id);
        return true;
    }
    // The notes from the top of the pile (the last drawn) down.
    for (qsizetype k = p->textbookNotes.size() - 1; k >= 0; --k) {
        // A copy, because the branches below change the list of notes and still use n afterwards.
        const TextbookNote n = p->textbookNotes[k];
        if (n.page != i) continue;
        if (in(notizKnopf(n.id, QStringLiteral("pfeil")))) {
            TextbookNote neu = n;
            neu.hasArrow = !n.hasArrow;
            if (neu.hasArrow) {
                // A new arrow starts near the page's right edge, level with the note. An earlier
                // position is not taken up again when the arrow is switched back on.
                neu.arrowX = 0.85;
                neu.arrowY = n.y;
            }
            AppStateTextbookOps::addTextbookNote(state_, neu);
            return true;
        }
        if (in(notizKnopf(n.id, QStringLiteral("loeschen")))) {
            // Ends the editing first, which stores what was typed and takes the field away.
            // Otherwise the field would stay open over a note that no longer exists, and the last
            // words would be missing from the note as it is removed.
            if (editorNotiz_ == n.id) notizFertig();
            const QString id = n.id;
            AppState& s = state_;
            const auto ziel = loeschenMitRueckweg(s, [&s, id] { AppStateTextbookOps::removeTextbookNote(s, id); });
            // No target to return to means no offer to undo.
            if (ziel) showUndoSnack(this, tbText(this, QStringLiteral("Notiz"), QStringLiteral("Note")), *ziel);
            return true;
        }
        if (in(notizKnopf(n.id, QStringLiteral("griff")))) {
            zug_ = Zug::Notiz;
            // Two copies: one that moves with the pointer and is painted, and one that keeps the
            // note as it was when the drag began. The stored note is not touched here.
            zugNotiz_ = zugNotizStart_ = n;
            return true;
        }
        // Asked last, since the delete cross lies within the body and would otherwise open the
        // editor.
        if (in(notizKnopf(n.id, QStringLiteral("koerper")))) {
            notizBearbeiten(n.id);
            return true;
        }
    }
    return false;
}

std::optional<QString> SeitenSpalte::notizBei(QPointF pos) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    // The note on top of the pile (the last drawn) first.
    for (qsizetype k = p->textbookNotes.size() - 1; k >= 0; --k) {
        const TextbookNote& n = p->textbookNotes[k];
        if (n.page < 0 || n.page >= oben_.size() || !istNah(int(n.page))) continue;
        // The body alone counts; the arrow button and the grip to its left do not.
        if (const auto r = notizKnopf(n.id, QStringLiteral("koerper")); r && r->contains(pos)) return n.id;
    }
    return std::nullopt;
}

void SeitenSpalte::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    const auto zeile = zeileBei(pos.y());
    const QRectF r = zeile ? seitenRechteck(*zeile) : QRectF();
    // Left of the margin the double click is none of this method's business and goes to the base
    // class. The 6 is the gap randSpalte() leaves beside the page.
    if (!zeile || pos.x() < r.right() + 6) return QWidget::mouseDoubleClickEvent(e);
    if (const auto id = notizBei(pos)) return notizBearbeiten(*id);
    // A double click in the empty margin starts a note at that height.
    TextbookNote n;
    n.page = *zeile;
    // A row may take in the gap below its page, where the fraction would pass 1: 820 on a page 800
    // tall gives 1.025 and becomes 1.0.
    n.y = std::clamp((pos.y() - r.top()) / r.height(), 0.0, 1.0);
    n.arrowY = n.y;
    AppStateTextbookOps::addTextbookNote(state_, n);
    notizBearbeiten(n.id);
}

// Opens the editor over the note's field. There is one editor at a time; an unknown id changes
// nothing.
void SeitenSpalte::notizBearbeiten(const QString& notizId) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const TextbookNote* note = nullptr;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId) note = &n;
    if (!note) return;
    // A second click on the note being edited just gives the field its focus back, so unsaved text
    // and cursor stay as they are.
    if (notizEditor_ && editorNotiz_ == notizId) return notizEditor_->setFocus();
    // Stores and closes the editor of another note before the fields below are given their new
    // values; the save depends on the old ones.
    notizFertig();
    editorNotiz_ = notizId;
    // Remembered so that a late save can tell whether the same production is still open.
    editorProduktion_ = p->id;
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(QStringLiteral("tb-notiz-feld"));
    e->setFrameShape(QFrame::NoFrame);
    e->setPlaceholderText(tbText(this, QStringLiteral("Notiz schreiben…"), QStringLiteral("Write note…")));
    QFont f = font();
    f.setPixelSize(int(state_.tbNoteFontSize));
    e->setFont(f);
    // Filled before textChanged is connected, otherwise opening a note would already start the
    // clock for saving.
    e->setPlainText(note->text);
    e->setGeometry(notizFeld(*note).toAlignedRect());
    e->installEventFilter(this);
    // Stored 600 ms after the last key, and at once when editing ends.
    connect(e, &QPlainTextEdit::textChanged, this, [this] { notizUhr_->start(); });
    // Set before the field gets the focus, because eventFilter() recognises the editor by this
    // pointer.
    notizEditor_ = e;
    // Paired with beenden() in notizFertig().
    notizLauf_.beginnen();
    e->show();
    e->setFocus();
    e->moveCursor(QTextCursor::End);
    update();
}

void SeitenSpalte::notizMerken() {
    // This save covers what the clock was waiting for, so it must not fire again afterwards.
    notizUhr_->stop();
    if (!notizEditor_) return;
    // What was typed, stored a moment after the last key or as the edit ends: the edit
    // of the field being applied.
    const EingabeUebernahme bearbeitung;
    // The object above lives until the method returns and so spans this write; the write has to
    // stay within its scope.
    notizSchreiben(editorProduktion_, editorNotiz_, notizEditor_->toPlainText());
}

// Closes the editor after saving. Calling it without an open editor does nothing, so callers need
// not check.
void SeitenSpalte::notizFertig() {
    if (!notizEditor_) return;
    // Must come first: it reads the editor and editorNotiz_, both of which are cleared below.
    notizMerken();
    notizLauf_.beenden();
    QPlainTextEdit* e = notizEditor_;
    notizEditor_ = nullptr;
    editorNotiz_.clear();
    // Hiding a field that has the focus makes it lose it. With the filter gone, that does not ask
    // for a second ending.
    e->removeEventFilter(this);
    e->hide();
    // Deleted later and not at once, as the field may still have events under way.
    e->deleteLater();
    update();
}

bool SeitenSpalte::eventFilter(QObject* o, QEvent* e) {
    // Escape and the loss of focus both end the editing. Escape does not discard anything:
    // notizFertig() stores the text as usual.
    if (o == notizEditor_ && (e->type() == QEvent::FocusOut || (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape))) {
        // Leaving the field ends editing (after the event is handled).
        // Only the editor that lost the focus ends: a new one may stand in its place.
        QTimer::singleShot(0, this, [this, weg = QPointer<QObject>(o)] {
            if (weg && weg == notizEditor_) notizFertig();
        });
    }
    // The event is not swallowed; the editor still receives it.
    return QWidget::eventFilter(o, e);
}

SeitenSpalte::~SeitenSpalte() {
    // A pending save is not lost when the page column goes before the quit; after the
    // quit's stops the box takes no more writes (the stop registered with the timer has
    // stored it).
    if (!abschlussBegonnen() && notizEditor_ && notizUhr_->isActive()) notizMerken();
}

// Writes the text into the note if it is still there. A note deleted in the meantime is not found,
// and the text is dropped.
void SeitenSpalte::notizSchreiben(const QString& produktionId, const QString& notizId, const QString& text) {
    const Production* p = state_.currentProduction();
    // If another production has been opened since, its notes are left alone.
    if (!p || p->id != produktionId) return;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId) {
            // Compared after trimming, since that is how it is stored: blanks at the ends alone
            // cause no write.
            if (n.text == text.trimmed()) return;
            TextbookNote neu = n;
            neu.text = text.trimmed();
            AppStateTextbookOps::addTextbookNote(state_, neu);
            // Leaves the loop right after the write, so the list is not walked on once it may have
            // changed.
            return;
        }
}

// ---- Margin note handles ----------------------------------------------------------------

std::optional<QRectF> SeitenSpalte::notizGriff(const QString& notizId) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    Q_UNUSED(p);
    // Goes through notizKnopf(), so the handle follows a note that is being dragged.
    return notizKnopf(notizId, QStringLiteral("griff"));
}

std::optional<QPointF> SeitenSpalte::pfeilSpitze(const QString& notizId) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    // A note without an arrow has no tip, whatever its arrowX and arrowY still hold; a page
    // outside the current rows gives none either.
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId && n.hasArrow && n.page >= 0 && n.page < oben_.size()) return punktAuf(int(n.page), QPointF(n.arrowX, n.arrowY));
    return std::nullopt;
}

}  // namespace kulisso
