/*
 * Shows the technical bars of the current production as a clickable drawing beside or below an
 * inspector that edits the picked bar or piece. Drawing and inspector report picks through the
 * same two callbacks to the view, which holds the selection, cleans it in aufbauen and hands it
 * back to both. Edits go through the AppState operations, and the view follows production changes,
 * so a write comes back as a new pass through aufbauen. The inspector then compares a text key of
 * what it shows and either refreshes its fields or builds them again. Handlers keep ids and look
 * the bar or piece up again when they run.
 */
#include "screens/technik/zuege_ansicht.h"

#include "screens/technik/feld_verlassen.h"
#include "screens/technik/inspektor_schliessen.h"
#include "screens/technik/technik_teile.h"
#include "screens/technik/zug_name_feld.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/buehnenbild.h"
#include "utils/technik/technik_zuege.h"
#include "utils/technik/zuege.h"
#include "utils/technik/zugbuch.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kulisso {

namespace {

constexpr int kTzInspektorBreite = 300;
// Width of the view in pixels from which the inspector gets its own column: at 899 it still sits
// below the drawing, at 900 it moves to the right.
constexpr int kTzBreitAb = 900;

// Both lookups hand out a pointer that belongs to the production passed in, with null for an id it
// no longer has. Don't keep one across a write: the handlers below capture the id and ask again,
// because an edit may remove or move the entry.
const Zug* tzZug(const Production& p, const QString& id) { return technikMitId(p.zuege, id); }
const RigItem* tzTeil(const Production& p, const QString& id) { return technikMitId(p.rigPlan, id); }

QLabel* tzLabel(const QString& text, qreal px, QFont::Weight gewicht, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setFont(schrift(px, gewicht));
    l->setWordWrap(true);
    return l;
}

// A piece in the bar editor's list: a bordered row with a light fill under the pointer,
// shrinking while pressed; its text on at most two lines, cut with an ellipsis.
class TzTeilZeile : public Hoverable {
public:
    // The height set here rests on the width the widget has before any layout; resizeEvent
    // corrects it once the real width is known.
    TzTeilZeile(const QString& text, std::function<void()> tap) {
        setDruckSkala(0.97);
        setTap(std::move(tap));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setText(text);
    }
    void setText(const QString& text) {
        // Every refresh of the bar editor calls this for each row, so an unchanged text leaves
        // early and costs no new height or repaint.
        if (text == text_) return;
        text_ = text;
        // The row may cut its text after two lines; the tooltip keeps the whole of it readable.
        setToolTip(text);
        setFixedHeight(hoeheBei(width()));
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override { return {120, hoeheBei(width())}; }

protected:
    // One line when the text fits the width, else two.
    int hoeheBei(int breite) const {
        // Must be the same font as in malen, or the number of lines reserved here no longer
        // matches what is drawn.
        const QFontMetrics fm(schrift(12.5, QFont::DemiBold));
        // The text has the width less the padding on both sides: at 120 wide that is 120 - 2 * 6 =
        // 108, so a text 150 wide takes two lines and one 100 wide takes one. The lower bound of 1
        // covers a width smaller than the padding.
        const int zeilen = fm.horizontalAdvance(text_) > std::max(1, breite - 2 * kInnen) ? 2 : 1;
        return zeilen * fm.lineSpacing() + 2 * kInnen;
    }
    void resizeEvent(QResizeEvent* e) override {
        Hoverable::resizeEvent(e);
        // The height depends on the width alone, so the resize that setFixedHeight causes finds
        // the same height again and stops here.
        if (const int h = hoeheBei(width()); h != height()) setFixedHeight(h);
    }
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const bool dunkel = AppTheme::dunkel;
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(dunkel ? QColor(0x3A, 0x3A, 0x38) : QColor(0xD8, 0xD5, 0xCF), 1));
        p.setBrush(istHovered() ? (dunkel ? QColor(0x2C, 0x2C, 0x2A) : QColor(0xEF, 0xED, 0xE8)) : QColor(Qt::transparent));
        p.drawRoundedRect(r, 6, 6);
        const QFont f = schrift(12.5, QFont::DemiBold);
        p.setFont(f);
        p.setPen(AppTheme::aktuell().text);
        const QFontMetrics fm(f);
        const int breite = width() - 2 * kInnen;
        // The first line takes what fits by words; the second the rest, cut at its end.
        QTextLayout satz(text_, f);
        QTextOption o;
        // Breaks between words where it can, but inside a word that is wider than the row, so the
        // first line is filled even then.
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        satz.setTextOption(o);
        satz.beginLayout();
        QTextLine erste = satz.createLine();
        if (erste.isValid()) erste.setLineWidth(breite);
        satz.endLayout();
        // Only one line is laid out, and its end splits the text: everything before goes on the
        // first line, everything after is drawn below with an ellipsis if needed. An empty text
        // gives no valid line, so the split is at 0 and both halves are empty.
        const int ende = erste.isValid() ? erste.textStart() + erste.textLength() : 0;
        const QString eins = text_.left(ende).trimmed();
        const QString rest = text_.mid(ende).trimmed();
        const int y = kInnen;
        p.drawText(QRect(kInnen, y, breite, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, eins);
        if (!rest.isEmpty())
            p.drawText(QRect(kInnen, y + fm.lineSpacing(), breite, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(rest, Qt::ElideRight, breite));
    }

private:
    static constexpr int kInnen = 6;
    QString text_;
};

}  // namespace

// ---------------------------------------------------------------- _TechnikZeichnung

_TechnikZeichnung::_TechnikZeichnung(AppState& state, ZugWahl waehleZug, TeilWahl waehleTeil, QWidget* parent)
    : QWidget(parent), s_(state), waehleZug_(std::move(waehleZug)), waehleTeil_(std::move(waehleTeil)) {
    setObjectName(QStringLiteral("technik-zeichnung"));
    // Without tracking, move events would come only while a button is down, and the hover label
    // and the cursor shapes in mouseMoveEvent would never change.
    setMouseTracking(true);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The drawing is as tall as its content needs at the given width, so the layout has to ask
    // heightForWidth.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void _TechnikZeichnung::setAuswahl(const std::optional<QString>& zug, const std::optional<QString>& teil) {
    zug_ = zug;
    teil_ = teil;
    // The view calls this on each rebuild, also when only the production changed. Bars may have
    // come or gone by then, so the layout is told to ask for the height again, even if the
    // selection is the same.
    updateGeometry();
    update();
}

// Lays the drawing out for the given width just to read its height, with the stored centres and
// not those of a running drag. Rounding up keeps the last fraction of a pixel: 240.2 becomes 241.
// Without a production the height is 0.
int _TechnikZeichnung::heightForWidth(int breite) const {
    const Production* p = s_.currentProduction();
    if (!p) return 0;
    return int(std::ceil(technikZeichnung(*p, breite, {}, AppLocalizations::of(this)).hoehe));
}

QSize _TechnikZeichnung::sizeHint() const { return QSize(600, heightForWidth(std::max(width(), 600))); }

// Finds the place of one drawn part in widget coordinates, by a key made of a prefix and an id:
// tz-strich- and tz-schild- take a bar's id, tz-teil- a piece's. A piece under drag is found where
// it is drawn at the moment; an unknown key gives an empty rectangle.
QRectF _TechnikZeichnung::bereich(const QString& schluessel) const {
    const Production* p = s_.currentProduction();
    if (!p) return {};
    const TechnikZeichnung z = technikZeichnung(*p, width(), mitten_, AppLocalizations::of(this));
    for (const TechnikZugZeile& zeile : z.zuege) {
        if (schluessel == QStringLiteral("tz-strich-") + zeile.zug->id) return zeile.strich;
        if (schluessel == QStringLiteral("tz-schild-") + zeile.zug->id) return zeile.schild;
        for (const TechnikTeilKasten& k : zeile.teile)
            if (schluessel == QStringLiteral("tz-teil-") + k.teil->id) return k.rechteck;
    }
    return {};
}

// Tells what lies under a point. It builds the layout from the same width and the same mitten_ as
// paintEvent, so a hit matches what is on screen, also in the middle of a drag. The three separate
// loops are the order of precedence; merging them would let one bar's line win over another bar's
// piece.
_TechnikZeichnung::Treffer _TechnikZeichnung::trefferBei(const QPointF& punkt) const {
    const Production* p = s_.currentProduction();
    if (!p) return {};
    const TechnikZeichnung z = technikZeichnung(*p, width(), mitten_, AppLocalizations::of(this));
    // Top to bottom as drawn: labels and pieces over the lines.
    for (const TechnikZugZeile& zeile : z.zuege)
        if (zeile.schild.contains(punkt)) return {Treffer::schild, zeile.zug->id, false};
    for (const TechnikZugZeile& zeile : z.zuege)
        for (const TechnikTeilKasten& k : zeile.teile)
            if (k.rechteck.contains(punkt)) return {Treffer::teil, k.teil->id, k.ziehbar};
    for (const TechnikZugZeile& zeile : z.zuege)
        if (zeile.strich.contains(punkt)) return {Treffer::strich, zeile.zug->id, false};
    return {};
}

bool _TechnikZeichnung::trifft(const QPointF& punkt) const { return trefferBei(punkt).art != Treffer::kein; }

void _TechnikZeichnung::paintEvent(QPaintEvent*) {
    const Production* p = s_.currentProduction();
    if (!p) return;
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    const AppLocalizations& l = AppLocalizations::of(this);
    // mitten_ holds the centres of a drag not yet written, keyed by piece id; passing it in makes
    // the piece follow the pointer while the production stays as it is.
    const TechnikZeichnung z = technikZeichnung(*p, width(), mitten_, l);
    const std::optional<QString> gedrueckt =
        gedrueckt_.art == Treffer::schild ? std::optional(gedrueckt_.id) : std::nullopt;
    technikZeichnungMalen(maler, *p, z, TechnikMalStand{zug_, teil_, zugUeber_, AppTheme::dunkel, gedrueckt}, l);
}

void _TechnikZeichnung::mousePressEvent(QMouseEvent* e) {
    // A press with another button is kept as no hit, so nothing later in the move or release
    // handling acts on it.
    gedrueckt_ = e->button() == Qt::LeftButton ? trefferBei(e->position()) : Treffer{};
    bewegt_ = false;
    zugDistanz_ = 0;
    letztesX_ = e->position().x();
    if (gedrueckt_.art == Treffer::teil && gedrueckt_.ziehbar) {
        const Production* p = s_.currentProduction();
        const RigItem* r = p ? tzTeil(*p, gedrueckt_.id) : nullptr;
        // The drag is reckoned from where the piece stood at the press; mouseMoveEvent adds the
        // whole distance to this start.
        if (r) zugStart_ = technikZiehStart(*r, p->zugplanBreite);
    }
    // A press on free space is passed up to the view, which lets the selection go on release.
    if (gedrueckt_.art == Treffer::kein) e->ignore();
    if (gedrueckt_.art == Treffer::schild) update();
}

void _TechnikZeichnung::mouseMoveEvent(QMouseEvent* e) {
    // With no left button down this is hovering: only the highlighted label and the cursor change.
    // A repaint is asked for only when the pointer enters or leaves a label, not on each move.
    if (!(e->buttons() & Qt::LeftButton)) {
        const Treffer t = trefferBei(e->position());
        const std::optional<QString> ueber = t.art == Treffer::schild ? std::optional(t.id) : std::nullopt;
        if (ueber != zugUeber_) {
            zugUeber_ = ueber;
            update();
        }
        setCursor(t.art == Treffer::kein ? Qt::ArrowCursor
                  : t.art == Treffer::teil && t.ziehbar ? Qt::SizeHorCursor
                                                        : Qt::PointingHandCursor);
        return;
    }
    // A piece that can't be dragged never sets bewegt_, so a press that slips a little on it still
    // counts as a click in mouseReleaseEvent.
    if (gedrueckt_.art != Treffer::teil || !gedrueckt_.ziehbar) return;
    const double dx = e->position().x() - letztesX_;
    letztesX_ = e->position().x();
    // Only sideways movement makes a drag; a purely vertical slip leaves the press a click.
    if (dx == 0) return;
    bewegt_ = true;
    // Adds up the steps since the press: from x 100 to 104 to 110 gives 4 + 6 = 10.
    zugDistanz_ += dx;
    const Production* p = s_.currentProduction();
    const RigItem* r = p ? tzTeil(*p, gedrueckt_.id) : nullptr;
    if (!r || !r->breite) return;
    // The layout is taken with an empty map, so at the stored centres. The start and the whole
    // distance are both measured from there; using the preview in mitten_ would mix the result of
    // the last move into the next one.
    const TechnikZeichnung z = technikZeichnung(*p, width(), {}, AppLocalizations::of(this));
    mitten_[r->id] = technikZiehMitte(z, zugStart_, zugDistanz_, p->zugplanBreite, *r->breite);
    update();
}

// Ends the press and decides between drag and click. A moved piece has its centre written;
// otherwise a label picks its bar, a piece picks itself, and a bar line hangs a new piece on that
// bar and picks it as new.
void _TechnikZeichnung::mouseReleaseEvent(QMouseEvent* e) {
    // The press is cleared before any callback runs, since those rebuild the view and a repaint
    // would still show the label as pressed.
    const Treffer t = std::exchange(gedrueckt_, {});
    if (t.art == Treffer::schild) update();
    if (e->button() != Qt::LeftButton || t.art == Treffer::kein) {
        e->ignore();
        return;
    }
    if (t.art == Treffer::teil && bewegt_) {
        // Only the end of a drag writes; a drag without movement writes nothing.
        const std::optional<double> mitte = mitten_.contains(t.id) ? std::optional(mitten_.take(t.id)) : std::nullopt;
        // take has already removed the preview, so after the write the drawing uses the stored
        // centre again. If no preview was made, for instance because the piece has no width,
        // nothing is written.
        if (mitte) AppStateMediaListOps::updateRigItem(s_, t.id, {.mitteM = *mitte});
        update();
        return;
    }
    mitten_.remove(t.id);
    if (t.art == Treffer::schild) {
        waehleZug_(t.id);
    } else if (t.art == Treffer::teil) {
        waehleTeil_(t.id, false);
    } else if (t.art == Treffer::strich) {
        // Passing true marks the piece as new, which puts the typing focus in its content field.
        // If no piece could be made, the selection stays as it was.
        if (const std::optional<RigItem> neu = AppStateMediaListOps::rigAmZugAnlegen(s_, t.id)) waehleTeil_(neu->id, true);
    }
}

// No move event comes once the pointer is outside, so a highlighted label has to be let go here.
void _TechnikZeichnung::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (zugUeber_) {
        zugUeber_.reset();
        update();
    }
}

// ---------------------------------------------------------------- _TechnikInspektor

_TechnikInspektor::_TechnikInspektor(AppState& state, _TechnikZeichnung::ZugWahl waehleZug,
                                     _TechnikZeichnung::TeilWahl waehleTeil, QWidget* parent)
    : QWidget(parent), s_(state), waehleZug_(std::move(waehleZug)), waehleTeil_(std::move(waehleTeil)) {
    setObjectName(QStringLiteral("technik-inspektor"));
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(14, 12, 14, 14);
    spalte_->setSpacing(6);
}

void _TechnikInspektor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rahmen_, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void _TechnikInspektor::leeren() { technikLeeren(spalte_); }

// Taps inside the panel that no control takes are the panel's: the selection stays.
void _TechnikInspektor::mousePressEvent(QMouseEvent* e) { e->accept(); }
void _TechnikInspektor::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

// Builds the head: a small line, the title and, if a callback is given, a close button. The
// overview passes none, as there is nothing to close. Closing goes up one level: from a piece to
// its bar, from a bar to the overview.
void _TechnikInspektor::kopf(const QString& unterzeile, const QString& titel, std::function<void()> schliessen) {
    auto* zeile = new QHBoxLayout;
    auto* texte = new QVBoxLayout;
    texte->setSpacing(2);
    auto* klein = new ThemaLabel(unterzeile, 0xFF5C5B56, 0xFF888780);
    klein->setFont(schrift(10.5, QFont::Bold));
    texte->addWidget(klein);
    auto* gross = tzLabel(titel, 15, QFont::ExtraBold);
    // The refresh functions of both editors find the title by this name.
    gross->setObjectName(QStringLiteral("ti-titel"));
    texte->addWidget(gross);
    zeile->addLayout(texte, 1);
    if (schliessen) zeile->addWidget(inspektorSchliessen(QStringLiteral("ti-schliessen"), std::move(schliessen), this), 0, Qt::AlignTop);
    spalte_->addLayout(zeile);
}

void _TechnikInspektor::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::LanguageChange) return;
    // No state of the panel has this key, so zeigen sees a difference and builds everything again
    // in the new language; a mere refresh would leave the field labels in the old one.
    gestalt_ = QStringLiteral("?");
    zeigen(zug_, teil_, false);
}

// Chooses what the panel shows: the piece editor if the piece exists and hangs on a technical bar,
// else the bar editor, else the overview. A piece wins over zugId, as its bar is read from the
// piece itself. Setting neu forces a rebuild even if the same thing is shown.
void _TechnikInspektor::zeigen(const std::optional<QString>& zugId, const std::optional<QString>& teilId, bool neu) {
    zug_ = zugId;
    teil_ = teilId;
    const Production* p = s_.currentProduction();
    const RigItem* teil = p && teilId ? tzTeil(*p, *teilId) : nullptr;
    const Zug* zug = nullptr;
    if (p && teil) zug = technikZug(*p, teil->bar);
    else if (p && zugId)
        for (const Zug* z : technikZuege(*p))
            if (z->id == *zugId) zug = z;
    // The frame takes the colour of the bar, at 60 percent opacity, for a bar as well as for a
    // piece on it; without a bar it is a neutral grey for the light or dark theme.
    rahmen_ = zug ? mitDeckkraft(QColor::fromRgba(QRgb(zug->farbe)), 0.6) : gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38);
    update();
    // What the fields stand for: the same bar or piece with the same rows keeps its
    // fields (a rebuild would take the typing focus away) and only refreshes them.
    QString gestalt = QStringLiteral("-");
    // The key holds what decides which widgets exist. For a piece that is its id, whether it has a
    // width, since the row to move it exists only then, and the bars with their names, which fill
    // the choice box. Text typed into the fields is left out, so typing doesn't cause a rebuild.
    if (p && teil && zug) {
        gestalt = QStringLiteral("teil:") + teil->id + (teil->breite ? QStringLiteral(":b") : QString());
        for (const Zug* z : technikZuege(*p)) gestalt += u'|' + z->id + u'=' + z->name;
        gestalt += u'|' + zug->name;
    } else if (p && zug) {
        // For a bar the key holds the ids of its pieces in order, one row each. The bar's name is
        // left out on purpose: renaming it must not rebuild the name field being typed in, so the
        // refresh function updates title and button instead.
        gestalt = QStringLiteral("zug:") + zug->id;
        for (const RigItem* r : rigAmZug(*p, *zug)) gestalt += u'|' + r->id;
    } else if (p) {
        // The overview has the empty key, which differs from the dash for no production and from
        // the question mark that forces a rebuild.
        gestalt.clear();
    }
    if (gestalt == gestalt_ && !neu) {
        for (const auto& f : auffrischen_) f();
        return;
    }
    // The content field takes the typing focus when the piece editor opens for a new
    // piece, not when a new piece comes while the piece editor is already open.
    const bool teilEditorOffen = gestalt_.startsWith(QStringLiteral("teil:"));
    // The old key had to be read before this point, as it is overwritten below. Widgets and
    // refresh functions go together: the functions hold pointers to those widgets and must not
    // outlive them.
    leeren();
    auffrischen_.clear();
    gestalt_ = gestalt;
    if (!p) return;
    if (teil && zug) teilEditor(teil->id, zug->id, neu && !teilEditorOffen);
    else if (zug) zugEditor(zug->id);
    else uebersicht();
}

// Shown when no bar and no piece is picked. It has no refresh function, because its texts don't
// depend on the production.
void _TechnikInspektor::uebersicht() {
    const AppLocalizations& l = AppLocalizations::of(this);
    kopf(l.waehle(QStringLiteral("ZÜGE, HINTEN ZUERST"), QStringLiteral("BARS, UPSTAGE FIRST")),
         l.waehle(QStringLiteral("Züge"), QStringLiteral("Bars")), {});
    spalte_->addWidget(tzLabel(l.waehle(QStringLiteral("Ein Klick auf eine Zuglinie hängt dort etwas auf."),
                                        QStringLiteral("Click a bar line to hang something there.")),
                               12.5, QFont::Normal));
    PillButton* dazu = _addButton(l.waehle(QStringLiteral("Zug"), QStringLiteral("Bar")), [this] {
        // The new bar is picked at once, so its editor replaces this overview.
        if (const std::optional<Zug> z = AppStateFixtureOps::zugAnlegen(s_)) waehleZug_(z->id);
    });
    dazu->setObjectName(QStringLiteral("ti-zug-dazu"));
    spalte_->addWidget(dazu, 0, Qt::AlignLeft);
    spalte_->addStretch(1);
}

// Builds the editor of one bar. The bar must exist, which zeigen has checked just before, so the
// pointers are used here without a test. They serve for building only; every handler looks the bar
// up again by its id.
void _TechnikInspektor::zugEditor(const QString& zugId) {
    const Production* p = s_.currentProduction();
    const Zug* zug = tzZug(*p, zugId);
    const AppLocalizations& l = AppLocalizations::of(this);
    kopf(l.waehle(QStringLiteral("ZÜGE, HINTEN ZUERST"), QStringLiteral("BARS, UPSTAGE FIRST")), zug->name,
         [this] { waehleZug_(std::nullopt); });

    auto feldLabel = [this](const QString& text) {
        auto* t = new ThemaLabel(text, 0xFF5C5B56, 0xFF888780);
        t->setFont(schrift(10.5, QFont::Bold));
        spalte_->addWidget(t);
    };

    // Name: a name the operation refuses is said under the field.
    feldLabel(QStringLiteral("NAME"));
    auto* hinweis = new ThemaLabel(QString(), 0xFFC62828, 0xFFA32D2D);
    hinweis->setObjectName(QStringLiteral("ti-name-hinweis"));
    hinweis->setFont(schrift(12));
    hinweis->hide();
    // The cell gets no change handler of its own; ZugNamensFeld is given the cell and the hint
    // label and deals with the name.
    auto* name = new _Cell(zug->name, {}, {.platzhalter = QStringLiteral("Zug 12")});
    name->setObjectName(QStringLiteral("ti-name"));
    new ZugNamensFeld(s_, zugId, name, hinweis);
    spalte_->addWidget(name);
    spalte_->addWidget(hinweis);

    feldLabel(l.waehle(QStringLiteral("TRAGLAST (kg)"), QStringLiteral("LOAD LIMIT (kg)")));
    // A limit is stored when its edit ends: "1.5" on the way to "1.500" is no limit.
    auto* traglast = new _Cell(zug->traglast ? _lastZahl(*zug->traglast, l) : QString(), [this, zugId](const QString& t) {
        AppStateFixtureOps::zugTraglast(s_, zugId, t.trimmed().isEmpty() ? std::nullopt : traglastKg(t, AppLocalizations::of(this)));
    }, {.platzhalter = QStringLiteral("250"), .beimVerlassen = true});
    traglast->setObjectName(QStringLiteral("ti-traglast"));
    spalte_->addWidget(traglast);

    // Setup height: stored when its edit ends (Enter, leaving), a readable figure only; a
    // blank field clears; a text without a figure never clears.
    feldLabel(l.waehle(QStringLiteral("Einrichtung"), QStringLiteral("Setup")));
    auto* einrichtung = new _Cell(zugplan::meterText(zugEinrichtung(*p, *zug), l), [this, zugId](const QString& t) {
        if (t.trimmed().isEmpty()) return;
        if (const std::optional<double> m = zugplan::meterAus(t, AppLocalizations::of(this)))
            AppStateFixtureOps::zugEinrichtungSetzen(s_, zugId, m);
    }, {.platzhalter = QStringLiteral("m"), .beimVerlassen = true});
    einrichtung->setObjectName(QStringLiteral("ti-einrichtung"));
    new FeldVerlassen(einrichtung, [this, zugId](const QString& t) {
        const Production* jetzt = s_.currentProduction();
        const Zug* z = jetzt ? tzZug(*jetzt, zugId) : nullptr;
        // Clears only if there is a setup height to clear, so passing through an empty field
        // writes nothing.
        if (t.trimmed().isEmpty() && z && zugEinrichtung(*jetzt, *z))
            AppStateFixtureOps::zugEinrichtungSetzen(s_, zugId, std::nullopt);
    });
    spalte_->addWidget(einrichtung);

    const double last = zugLast(*p, *zug);
    const LastZustand zustand = zugLastZustand(*p, *zug);
    // Load text and colour are put together again in the refresh function below; a change to one
    // has to be made in both.
    QString lastText = zugLastText(l, zug->traglast, last);
    if (const QString wort = lastZustandWort(l, zustand); !wort.isEmpty()) lastText += u' ' + wort;
    auto* lastLabel = tzLabel(lastText, 12.5, QFont::Bold);
    lastLabel->setObjectName(QStringLiteral("ti-last"));
    lastLabel->setStyleSheet(QStringLiteral("color: %1;").arg(_lastFarbe(zustand, AppTheme::dunkel).name()));
    spalte_->addSpacing(6);
    spalte_->addWidget(lastLabel);

    // Upstage and downstage among the technical bars; wings keep their places.
    auto* knoepfe = new QHBoxLayout;
    auto verschieben = [this, zugId](int richtung) {
        const Production* jetzt = s_.currentProduction();
        if (!jetzt) return;
        // Neighbours are counted among the technical bars, but the move is made in the full list,
        // which also holds others. With technical bars at places 0, 2 and 3, the neighbour
        // downstage of the one at 0 is the one at 2.
        const QList<const Zug*> b = technikZuege(*jetzt);
        int k = -1;
        for (int i = 0; i < b.size(); ++i)
            if (b[i]->id == zugId) k = i;
        const int ziel = k + richtung;
        // The last bar can't go further down and the first not further up; a bar that is no longer
        // there gives k = -1 and stops here too.
        if (k < 0 || ziel < 0 || ziel >= b.size()) return;
        // Subtracting pointers gives the place in the full list. This holds only while
        // technikZuege hands out pointers into that very list and not into a copy.
        auto index = [&](const Zug* z) { return int(z - jetzt->zuege.constData()); };
        // Going downstage, the target is the place after the neighbour: from 0 past the bar at 2
        // the call gets 0 and 3. Going upstage it is the neighbour's own place: from 3 past the
        // one at 2 it gets 3 and 2.
        AppStateFixtureOps::zugVerschieben(s_, index(b[k]), index(b[ziel]) + (richtung > 0 ? 1 : 0));
    };
    auto* hinten = new QPushButton(l.waehle(QStringLiteral("Nach hinten"), QStringLiteral("Move upstage")));
    hinten->setObjectName(QStringLiteral("ti-nach-hinten"));
    connect(hinten, &QPushButton::clicked, this, [verschieben] { verschieben(-1); });
    auto* vorn = new QPushButton(l.waehle(QStringLiteral("Nach vorn"), QStringLiteral("Move downstage")));
    vorn->setObjectName(QStringLiteral("ti-nach-vorn"));
    connect(vorn, &QPushButton::clicked, this, [verschieben] { verschieben(1); });
    knoepfe->addWidget(hinten, 1);
    knoepfe->addWidget(vorn, 1);
    spalte_->addSpacing(10);
    spalte_->addLayout(knoepfe);

    feldLabel(l.waehle(QStringLiteral("WAS DARAN HÄNGT"), QStringLiteral("WHAT HANGS ON IT")));
    for (const RigItem* r : rigAmZug(*p, *zug)) {
        QString text = rigBandText(*r, p->zugplanBreite, l);
        // A piece without any text still needs a row that can be seen and clicked.
        if (text.isEmpty()) text = QStringLiteral("?");
        auto* zeile = new TzTeilZeile(text, [this, id = r->id] { waehleTeil_(id, false); });
        zeile->setObjectName(QStringLiteral("ti-teil-") + r->id);
        spalte_->addWidget(zeile);
    }
    PillButton* dazu = _addButton(l.waehle(QStringLiteral("Teil an "), QStringLiteral("Item on ")) + zug->name, [this, zugId] {
        if (const std::optional<RigItem> neu = AppStateMediaListOps::rigAmZugAnlegen(s_, zugId)) waehleTeil_(neu->id, true);
    });
    dazu->setObjectName(QStringLiteral("ti-teil-dazu"));
    spalte_->addSpacing(6);
    spalte_->addWidget(dazu, 0, Qt::AlignLeft);
    spalte_->addStretch(1);

    // Brings the editor up to date without touching its structure. The captured widgets live as
    // long as this function, since zeigen drops both together. If the bar is gone, it does
    // nothing.
    auffrischen_ << [this, zugId, name, traglast, einrichtung, lastLabel, dazu] {
        const Production* jetzt = s_.currentProduction();
        const Zug* z = jetzt ? tzZug(*jetzt, zugId) : nullptr;
        if (!z) return;
        const AppLocalizations& t = AppLocalizations::of(this);
        if (auto* titel = findChild<QLabel*>(QStringLiteral("ti-titel"))) titel->setText(z->name);
        name->setZellText(z->name);
        traglast->setZellText(z->traglast ? _lastZahl(*z->traglast, t) : QString());
        einrichtung->setZellText(zugplan::meterText(zugEinrichtung(*jetzt, *z), t));
        const double last = zugLast(*jetzt, *z);
        const LastZustand zustand = zugLastZustand(*jetzt, *z);
        QString text = zugLastText(t, z->traglast, last);
        if (const QString wort = lastZustandWort(t, zustand); !wort.isEmpty()) text += u' ' + wort;
        lastLabel->setText(text);
        lastLabel->setStyleSheet(QStringLiteral("color: %1;").arg(_lastFarbe(zustand, AppTheme::dunkel).name()));
        dazu->setLabel(t.waehle(QStringLiteral("Teil an "), QStringLiteral("Item on ")) + z->name);
        // The rows match the pieces here, because another set of pieces would have changed the key
        // and led to a rebuild. TzTeilZeile has no Q_OBJECT, so the row is looked up as a plain
        // widget and then cast.
        for (const RigItem* r : rigAmZug(*jetzt, *z))
            if (auto* k = dynamic_cast<TzTeilZeile*>(findChild<QWidget*>(QStringLiteral("ti-teil-") + r->id))) {
                const QString band = rigBandText(*r, jetzt->zugplanBreite, t);
                k->setText(band.isEmpty() ? QStringLiteral("?") : band);
            }
    };
}

// Builds the editor of one piece; piece and bar must exist, as zeigen has made sure. The last
// parameter only decides whether the content field takes the typing focus.
void _TechnikInspektor::teilEditor(const QString& teilId, const QString& zugId, bool neu) {
    const Production* p = s_.currentProduction();
    const RigItem* r = tzTeil(*p, teilId);
    const Zug* zug = tzZug(*p, zugId);
    const AppLocalizations& l = AppLocalizations::of(this);
    const double S = p->zugplanBreite;
    kopf(l.waehle(QStringLiteral("AUSGEWÄHLT"), QStringLiteral("SELECTED")) + QStringLiteral(" · ") + zug->name,
         rigBandText(*r, std::nullopt, l).isEmpty() ? QStringLiteral("?") : r->content,
         [this, zugId] { waehleZug_(zugId); });
    auto feldLabel = [this](const QString& text, QBoxLayout* in = nullptr) {
        auto* t = new ThemaLabel(text, 0xFF5C5B56, 0xFF888780);
        t->setFont(schrift(10.5, QFont::Bold));
        (in ? in : spalte_)->addWidget(t);
    };
    auto feld = [&](const QString& schluessel, const QString& wert, const QString& hinweis,
                    std::function<void(const QString&)> aendern) {
        auto* c = new _Cell(wert, std::move(aendern), {.platzhalter = hinweis});
        c->setObjectName(schluessel);
        return c;
    };

    feldLabel(l.waehle(QStringLiteral("BELADUNG / INHALT"), QStringLiteral("LOAD / CONTENT")));
    _Cell* inhalt = feld(QStringLiteral("ti-inhalt"), r->content, QStringLiteral("Prospekt Wald"),
                         [this, teilId](const QString& t) { AppStateMediaListOps::updateRigItem(s_, teilId, {.content = t}); });
    spalte_->addWidget(inhalt);
    if (neu) inhalt->editor()->setFocus();

    auto* paar = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    auto* rechts = new QVBoxLayout;
    feldLabel(l.waehle(QStringLiteral("HÖHE / TRIMM"), QStringLiteral("HEIGHT / TRIM")), links);
    links->addWidget(feld(QStringLiteral("ti-hoehe"), r->height, zahlFestSchreiben(7.2, l, 2) + QStringLiteral(" m"),
                          [this, teilId](const QString& t) { AppStateMediaListOps::updateRigItem(s_, teilId, {.height = t}); }));
    feldLabel(l.waehle(QStringLiteral("LAST"), QStringLiteral("WEIGHT")), rechts);
    rechts->addWidget(feld(QStringLiteral("ti-last-feld"), r->load, QStringLiteral("120 kg"),
                           [this, teilId](const QString& t) {
                               AppStateMediaListOps::updateRigItem(
                                   s_, teilId, {.load = t, .lastSprache = AppLocalizations::of(this).localeName()});
                           }));
    // What the load was read as, under its field.
    auto* gelesen = new ThemaLabel(lastGelesenText(l, *r), 0xFF5C5B56, 0xFF888780);
    gelesen->setObjectName(QStringLiteral("ti-last-gelesen"));
    gelesen->setFont(schrift(11));
    rechts->addWidget(gelesen);
    paar->addLayout(links, 1);
    paar->addLayout(rechts, 1);
    spalte_->addLayout(paar);

    feldLabel(l.waehle(QStringLiteral("ABHÄNGUNG"), QStringLiteral("RIGGING")));
    spalte_->addWidget(feld(QStringLiteral("ti-abhaengung"), r->abhaengung,
                            l.waehle(QStringLiteral("Seil 5 m, Schelle oder Schlaufe"), QStringLiteral("Wire 5 m, clamp or sling")),
                            [this, teilId](const QString& t) {
                                AppStateMediaListOps::updateRigItem(s_, teilId, {.abhaengung = t});
                            }));

    // Width: stored when its edit ends (Enter, leaving), a width above 0 only; a blank
    // field clears width and centre.
    feldLabel(l.waehle(QStringLiteral("BREITE (m)"), QStringLiteral("WIDTH (m)")));
    // A blank, unreadable or zero width is not stored here. Clearing is left to the FeldVerlassen
    // below, which acts only if the piece has a width to lose.
    auto* breite = new _Cell(r->breite ? zugplan::meterText(r->breite, l) : QString(), [this, teilId](const QString& t) {
        const std::optional<double> m = zugplan::meterAus(t, AppLocalizations::of(this));
        if (m && *m > 0) AppStateMediaListOps::updateRigItem(s_, teilId, {.breite = m});
    }, {.platzhalter = l.waehle(QStringLiteral("ganze Breite"), QStringLiteral("full width")), .beimVerlassen = true});
    breite->setObjectName(QStringLiteral("ti-breite"));
    new FeldVerlassen(breite, [this, teilId](const QString& t) {
        const Production* jetzt = s_.currentProduction();
        const RigItem* teil = jetzt ? tzTeil(*jetzt, teilId) : nullptr;
        if (t.trimmed().isEmpty() && teil && teil->breite)
            AppStateMediaListOps::updateRigItem(s_, teilId, {.breiteWeg = true});
    });
    spalte_->addWidget(breite);

    // Without a width the piece has no place to move to, so this row is missing. Giving or
    // clearing a width changes the key in zeigen, and the rebuild adds or removes the row.
    if (r->breite) {
        // The centre is the left edge of the piece's range plus half its width, counted from the
        // middle of the stage: an edge at 1 with a width of 4 gives 3, to the right; an edge at -2
        // gives 0, the middle.
        const double a = rigBereich(*r, S).first + *r->breite / 2;
        feldLabel(l.waehle(QStringLiteral("WO"), QStringLiteral("WHERE")));
        auto* wo = new QHBoxLayout;
        // Works out the centre anew at each click. A move doesn't rebuild the editor, so a centre
        // captured while building would be out of date from the second click on. With a centre of
        // 0, the right arrow asks for 0.5, and rigMitteZiehen turns the wish into the centre to
        // store for that stage and piece width.
        auto schieben = [this, teilId](double meter) {
            const Production* jetzt = s_.currentProduction();
            const RigItem* teil = jetzt ? tzTeil(*jetzt, teilId) : nullptr;
            if (!teil || !teil->breite) return;
            const double mitte = rigBereich(*teil, jetzt->zugplanBreite).first + *teil->breite / 2;
            AppStateMediaListOps::updateRigItem(
                s_, teilId, {.mitteM = rigMitteZiehen(mitte + meter, jetzt->zugplanBreite, *teil->breite)});
        };
        auto pfeil = [&](const QString& schluessel, Qt::ArrowType richtung, const QString& tipp, double meter) {
            auto* b = new QToolButton;
            b->setObjectName(schluessel);
            b->setArrowType(richtung);
            b->setAutoRaise(true);
            b->setToolTip(tipp);
            connect(b, &QToolButton::clicked, this, [schieben, meter] { schieben(meter); });
            return b;
        };
        wo->addWidget(pfeil(QStringLiteral("ti-links"), Qt::LeftArrow,
                            l.waehle(QStringLiteral("Einen halben Meter nach links"), QStringLiteral("Half a metre to the left")),
                            -0.5));
        // Anything within a centimetre of the middle counts as the middle, so rounding remains
        // don't show as a tiny distance. On the left the sign is turned, as the word already gives
        // the side.
        const QString text = std::abs(a) < 0.01 ? l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"))
                             : a > 0 ? zugplan::meterText(a, l) + l.waehle(QStringLiteral(" m rechts"), QStringLiteral(" m right"))
                                     : zugplan::meterText(-a, l) + l.waehle(QStringLiteral(" m links"), QStringLiteral(" m left"));
        auto* woText = tzLabel(text, 13, QFont::Normal);
        woText->setObjectName(QStringLiteral("ti-wo"));
        woText->setAlignment(Qt::AlignCenter);
        wo->addWidget(woText, 1);
        wo->addWidget(pfeil(QStringLiteral("ti-rechts"), Qt::RightArrow,
                            l.waehle(QStringLiteral("Einen halben Meter nach rechts"), QStringLiteral("Half a metre to the right")),
                            0.5));
        spalte_->addLayout(wo);
    }

    feldLabel(l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE")));
    spalte_->addWidget(feld(QStringLiteral("ti-notiz"), r->note, {},
                            [this, teilId](const QString& t) { AppStateMediaListOps::updateRigItem(s_, teilId, {.note = t}); }));

    feldLabel(l.waehle(QStringLiteral("HÄNGT AN"), QStringLiteral("HANGS ON")));
    auto* an = new QComboBox;
    an->setObjectName(QStringLiteral("ti-haengt-an"));
    // The name is shown and the id is kept as data, so the handler below finds the bar by id.
    for (const Zug* z : technikZuege(*p)) an->addItem(z->name, z->id);
    an->setCurrentIndex(an->findData(zugId));
    // activated comes from a pick by the user and not from setCurrentIndex, so filling the box
    // writes nothing. Picking the bar the piece already hangs on is ignored.
    connect(an, &QComboBox::activated, this, [this, an, teilId, zugId](int i) {
        const QString ziel = an->itemData(i).toString();
        const Production* jetzt = s_.currentProduction();
        const Zug* z = jetzt ? tzZug(*jetzt, ziel) : nullptr;
        if (!z || ziel == zugId) return;
        // A piece refers to its bar by name, not by id.
        AppStateMediaListOps::updateRigItem(s_, teilId, {.bar = z->name});
        // Picks the same piece again so that the view takes over the new bar as the selected one;
        // false keeps the focus out of the content field.
        waehleTeil_(teilId, false);
    });
    spalte_->addWidget(an);

    auto* ende = new QHBoxLayout;
    auto* fertig = new QPushButton(l.zpFertig());
    fertig->setObjectName(QStringLiteral("ti-fertig"));
    connect(fertig, &QPushButton::clicked, this, [this, zugId] { waehleZug_(zugId); });
    ende->addWidget(fertig, 1);
    ende->addWidget(_deleteBtn(l.waehle(QStringLiteral("Teil löschen"), QStringLiteral("Delete piece")), [this, teilId, zugId] {
        AppStateMediaListOps::deleteRigItem(s_, teilId);
        // With the piece gone, the panel goes back to the bar it hung on.
        waehleZug_(zugId);
    }));
    spalte_->addSpacing(14);
    spalte_->addLayout(ende);
    spalte_->addStretch(1);

    // Refreshes by object name and captures only the piece's id. The choice of bars isn't listed
    // here, since a renamed, added or removed bar changes the key and rebuilds the editor.
    auffrischen_ << [this, teilId] {
        const Production* jetzt = s_.currentProduction();
        const RigItem* teil = jetzt ? tzTeil(*jetzt, teilId) : nullptr;
        if (!teil) return;
        const AppLocalizations& t = AppLocalizations::of(this);
        if (auto* titel = findChild<QLabel*>(QStringLiteral("ti-titel")))
            titel->setText(rigBandText(*teil, std::nullopt, t).isEmpty() ? QStringLiteral("?") : teil->content);
        const std::pair<const char*, QString> werte[] = {
            {"ti-inhalt", teil->content}, {"ti-hoehe", teil->height},       {"ti-last-feld", teil->load},
            {"ti-abhaengung", teil->abhaengung}, {"ti-notiz", teil->note},
            {"ti-breite", teil->breite ? zugplan::meterText(teil->breite, t) : QString()}};
        for (const auto& [schluessel, wert] : werte)
            if (auto* c = findChild<_Cell*>(QString::fromLatin1(schluessel))) c->setZellText(wert);
        if (auto* gelesen = findChild<QLabel*>(QStringLiteral("ti-last-gelesen"))) gelesen->setText(lastGelesenText(t, *teil));
        // This label exists only for a piece with a width, so it is looked up and may be missing.
        // Its text follows the same rules as when the editor was built.
        if (auto* wo = findChild<QLabel*>(QStringLiteral("ti-wo")); wo && teil->breite) {
            const double a = rigBereich(*teil, jetzt->zugplanBreite).first + *teil->breite / 2;
            wo->setText(std::abs(a) < 0.01 ? t.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"))
                        : a > 0 ? zugplan::meterText(a, t) + t.waehle(QStringLiteral(" m rechts"), QStringLiteral(" m right"))
                                : zugplan::meterText(-a, t) + t.waehle(QStringLiteral(" m links"), QStringLiteral(" m left")));
        }
    };
}

// ---------------------------------------------------------------- _TechnikZuegeView

_TechnikZuegeView::_TechnikZuegeView(AppState& state, QWidget* parent) : StandAnsicht(parent), s_(state) {
    setObjectName(QStringLiteral("technik-zuege-ansicht"));
    auto waehleZug = [this](const std::optional<QString>& id) { _waehleZug(id); };
    auto waehleTeil = [this](const QString& id, bool neu) { _waehleTeil(id, neu); };
    links_ = new QScrollArea(this);
    links_->setFrameShape(QFrame::NoFrame);
    links_->setWidgetResizable(true);
    zeichnungsPlatz_ = new QWidget;
    auto* zl = new QVBoxLayout(zeichnungsPlatz_);
    zl->setContentsMargins(18, 12, 18, 12);
    zl->setSpacing(14);
    zeichnung_ = new _TechnikZeichnung(s_, waehleZug, waehleTeil);
    zl->addWidget(zeichnung_);
    leer_ = new QLabel;
    leer_->setObjectName(QStringLiteral("technik-zuege-leer"));
    leer_->setFixedHeight(160);
    static_cast<QLabel*>(leer_)->setAlignment(Qt::AlignCenter);
    static_cast<QLabel*>(leer_)->setWordWrap(true);
    zl->addWidget(leer_);
    inspektor_ = new _TechnikInspektor(s_, waehleZug, waehleTeil);
    zl->addWidget(inspektor_);
    zl->addStretch(1);
    links_->setWidget(zeichnungsPlatz_);
    rechts_ = new QScrollArea(this);
    rechts_->setFrameShape(QFrame::NoFrame);
    rechts_->setWidgetResizable(true);
    // The column is 18 wider than the inspector, which is the right margin that anordnen gives its
    // holder: 318 - 18 leaves 300.
    rechts_->setFixedWidth(kTzInspektorBreite + 18);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(links_, 1);
    h->addWidget(rechts_);
    folgen(&s_, &AppState::changed, Aenderung::Produktion);
    anordnen();
}

void _TechnikZuegeView::anordnen() {
    // At least 900 wide: the inspector in its own scrolling column on the right; else
    // below the drawing in the one column.
    const bool breit = width() >= kTzBreitAb;
    // Called on every resize, so it leaves early unless the width has crossed the limit.
    if (breit == breit_ && inspektor_->parentWidget()) return;
    breit_ = breit;
    if (breit) {
        auto* platz = new QWidget;
        auto* l = new QVBoxLayout(platz);
        l->setContentsMargins(0, 12, 18, 12);
        // Adding the inspector to the new holder takes it out of the left column. This has to come
        // before setWidget, as the scroll area deletes the holder it had before.
        l->addWidget(inspektor_);
        l->addStretch(1);
        rechts_->setWidget(platz);
        rechts_->show();
    } else {
        // Place 2 is after the drawing and the line for an empty list and before the stretch. The
        // move also takes the inspector out of the right column, whose empty holder stays until
        // the next wide layout replaces it.
        static_cast<QVBoxLayout*>(zeichnungsPlatz_->layout())->insertWidget(2, inspektor_);
        rechts_->hide();
    }
}

void _TechnikZuegeView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    anordnen();
}

// Takes the left press so that the matching release comes here; presses with other buttons go on
// to the parent.
void _TechnikZuegeView::mousePressEvent(QMouseEvent* e) { e->setAccepted(e->button() == Qt::LeftButton); }

void _TechnikZuegeView::mouseReleaseEvent(QMouseEvent* e) {
    // A tap on free space lets the selection go.
    if (e->button() == Qt::LeftButton && (zug_ || teil_)) _waehleZug(std::nullopt);
}

// Picks a bar, or nothing with an empty value. A picked piece is let go too, otherwise its editor
// would go on covering the bar's.
void _TechnikZuegeView::_waehleZug(const std::optional<QString>& id) {
    zug_ = id;
    teil_.reset();
    neu_ = false;
    neuAufbauen();
}

// Picks a piece and, along with it, the bar it hangs on, so that both are marked and closing the
// piece leads to its bar. For an id that isn't found the bar stays as it was, and aufbauen drops
// the piece.
void _TechnikZuegeView::_waehleTeil(const QString& id, bool neu) {
    const Production* p = s_.currentProduction();
    const RigItem* r = p ? tzTeil(*p, id) : nullptr;
    teil_ = id;
    if (r) {
        const Zug* z = technikZug(*p, r->bar);
        zug_ = z ? std::optional(z->id) : std::nullopt;
    }
    neu_ = neu;
    neuAufbauen();
}

// Brings all widgets in line with production and selection. The selection is cleaned first,
// because drawing and inspector are given the ids as they stand afterwards. Without a production
// both columns are hidden and the rest is left alone.
void _TechnikZuegeView::aufbauen() {
    const Production* p = s_.currentProduction();
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!p) {
        links_->hide();
        rechts_->hide();
        return;
    }
    links_->show();
    // A selection that no longer points to a bar or a hanging piece goes.
    if (teil_) {
        const RigItem* r = tzTeil(*p, *teil_);
        // If the piece goes but its bar is still there, the bar stays picked and its editor takes
        // over.
        if (!r || !technikZug(*p, r->bar)) teil_.reset();
    }
    if (zug_) {
        bool da = false;
        for (const Zug* z : technikZuege(*p)) da = da || z->id == *zug_;
        if (!da) zug_.reset();
    }
    const bool keine = technikZuege(*p).isEmpty();
    zeichnung_->setVisible(!keine);
    leer_->setVisible(keine);
    static_cast<QLabel*>(leer_)->setText(l.waehle(
        QStringLiteral("Noch keine Züge. Leg sie hier oder im Aufbauplan der Beleuchtung an, es sind dieselben."),
        QStringLiteral("No bars yet. Add them here or in the lighting rig plan, they are the same.")));
    zeichnung_->setAuswahl(zug_, teil_);
    // The mark for a new piece is used up here. If it stayed set, the next change of the
    // production would force a rebuild in the middle of typing.
    inspektor_->zeigen(zug_, teil_, std::exchange(neu_, false));
    // The right column may have been hidden while there was no production; in the narrow layout it
    // stays hidden.
    if (breit_) rechts_->show();
}

}  // namespace kulisso
