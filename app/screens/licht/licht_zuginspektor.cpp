/*
 * Builds and refreshes the card that edits whatever is selected in the bar plan: an overview when
 * nothing is chosen, a card for a bar or wing, or a card for a single fixture. The selection comes
 * in through zeigen(), which condenses it into a signature string; the same signature only runs
 * the closures gathered in auffrischen_, while a different one discards the column and builds a
 * new one. Controls hold ids, not records, look the record up again in the current production when
 * they run, and write through the state and its operations. Choices made on the card leave it
 * through the waehleZug_ and waehleTeil_ callbacks. The pill button, the box of stands on a wing
 * and the list that fetches fixtures from other places are defined here too, and the bar card
 * embeds that list.
 */
#include "screens/licht/licht_zuginspektor.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/technik/feld_verlassen.h"
#include "screens/technik/inspektor_schliessen.h"
#include "screens/technik/zug_name_feld.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"
#include "utils/technik/zugbuch.h"
#include "utils/zeichnen/baender.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace ops = AppStateFixtureOps;

namespace {

// Opaque ARGB value, used for the outline and wash of a selected stand and for the full and
// half-set tick icons.
constexpr quint32 kZiAkzent = 0xFFE9B949;
// Comes to 272. The two 14s repeat the left and right margins set in the inspector's constructor,
// so they have to change together; uebersicht() wraps its buttons at this width.
constexpr int kZiSpalte = 300 - 14 - 14;  // the card's column inside its margins

// These are functions, not constants, because gewerkFarbe() picks from the pair at each call. Code
// that calls them while painting gets the current choice, whereas ZiZeile and ziText() keep the
// colour they were handed when built.
QColor ziGrau() { return gewerkFarbe(0xFF5C5B56, 0xFF888780); }
QColor ziRand() { return gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38); }
QColor ziHover() { return gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A); }
QColor ziTinte() { return gewerkFarbe(0xFF1C1B18, 0xFFE8E6E1); }

// Empties a layout; widgets go later, since one of them may be running the tap that
// made the card change.
void ziLeeren(QLayout* layout) {
    while (QLayoutItem* alt = layout->takeAt(0)) {
        if (QWidget* w = alt->widget()) {
            // Hiding and detaching take effect at once, so the old widget neither shows nor turns
            // up in a findChild() search while it waits for the event loop to delete it.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // A nested layout is its own layout item. Its widgets have to be taken out first, because
        // the delete below frees the layout but not the widgets it arranged; the button rows of
        // uebersicht() are emptied this way.
        if (QLayout* innen = alt->layout()) ziLeeren(innen);
        delete alt;
    }
}

QLabel* ziText(const QString& text, qreal px, QFont::Weight gewicht, const QColor& farbe) {
    auto* l = new QLabel(text);
    l->setFont(schrift(px, gewicht));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, farbe);
    l->setPalette(pal);
    return l;
}

// The result points into the production's own list, so it is good only until that list changes.
// That is why the closures below capture the bar's id and call this again each time; they get null
// once the bar is gone.
const Zug* ziZug(const Production& p, const QString& id) {
    for (const Zug& z : p.zuege)
        if (z.id == id) return &z;
    return nullptr;
}

// The "?" keeps a fixture without a title visible in lists and headings, so its row still has
// something to read and click.
QString ziTitel(const Fixture& f) {
    const QString t = teilTitel(f);
    return t.isEmpty() ? QStringLiteral("?") : t;
}

// A hover box that paints a rounded frame and holds child content; a tap anywhere on it
// runs `tap`.
class ZiKasten : public Hoverable {
public:
    // malen() reads the hover state, so a change of state has to ask for a repaint here. With
    // `fuellen` switched off the box keeps its frame but no longer fills on hover.
    ZiKasten(std::function<void()> tap, double radius, QWidget* parent = nullptr) : Hoverable(parent), radius_(radius) {
        setTreffer(Treffer::Flaeche);
        setTap(std::move(tap));
        connect(this, &Hoverable::zustandGeaendert, this, [this] { update(); });
    }
    bool fuellen = true;

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ziRand(), 1));
        p.setBrush(fuellen && istHovered() ? ziHover() : QColor(Qt::transparent));
        // A pen 1 wide is centred on its path, so the inset of half a pixel keeps the whole stroke
        // inside the widget: the left edge covers 0 to 1 instead of being cut in half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    double radius_;
};

// A line of text cut with an ellipsis at whatever width it gets.
class ZiZeile : public QWidget {
public:
    ZiZeile(const QString& text, const QFont& f, QColor farbe, Qt::Alignment ausrichtung = Qt::AlignLeft)
        : text_(text), f_(f), farbe_(farbe), ausrichtung_(ausrichtung) {
        // Mouse events pass through to the widget underneath, which lets a ZiKasten receive taps
        // that land on its text lines.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The text's length must not push the card wider, so the horizontal hint is ignored and
        // paintEvent() shortens the text to the width it is given. The height is fixed from the
        // font once, here.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(f_).height())));
    }
    void setText(const QString& t) {
        text_ = t;
        update();
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(f_);
        p.setPen(farbe_);
        p.drawText(rect(), ausrichtung_ | Qt::AlignVCenter, QFontMetricsF(f_).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
    QFont f_;
    QColor farbe_;
    Qt::Alignment ausrichtung_;
};

}  // namespace

// ---- Label and button ---------------------------------------------------------------

QWidget* _zpLabel(const QString& text, QWidget* parent) {
    auto* l = new ThemaLabel(text, 0xFF5C5B56, 0xFF888780, parent);
    QFont f = schrift(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    l->setFont(f);
    // The card column stacks its rows with zero spacing, so these margins alone make the gap
    // between one field and the next caption (10) and between a caption and its field (4).
    l->setContentsMargins(0, 10, 0, 4);
    return l;
}

_ZpKnopf::_ZpKnopf(Icon icon, const QString& text, QWidget* parent) : Hoverable(parent), icon_(icon), text_(text) {
    setDruckSkala(0.97);
    setZeiger(Qt::PointingHandCursor);
    // Maximum keeps a button from growing past its hint. Callers that want buttons to share a row
    // evenly override this with Ignored and a stretch factor.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &Hoverable::zustandGeaendert, this, [this] { update(); });
}

void _ZpKnopf::setText(const QString& text) {
    text_ = text;
    // The width hint depends on the text, so the layout has to ask for it again; a repaint alone
    // would leave the old width.
    updateGeometry();
    update();
}

QSize _ZpKnopf::sizeHint() const {
    const QFontMetricsF fm(schrift(12, QFont::DemiBold));
    // Padding 9, icon 13, gap 4, text, padding 9: a text 40 wide gives 75. The height is the
    // taller of icon and line plus 12, so a line of 16 gives 28. malen() uses the same measures,
    // so the two change together.
    return {int(std::ceil(9 + 13 + 4 + fm.horizontalAdvance(text_) + 9)), int(std::ceil(std::max(13.0, fm.height()) + 12))};
}

// Adds up to 55 and leaves 20 for the text, so a layout may squeeze the button below its hint;
// malen() then cuts the text with an ellipsis.
QSize _ZpKnopf::minimumSizeHint() const { return {9 + 13 + 4 + 20 + 9, sizeHint().height()}; }

void _ZpKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ziRand(), 1));
    p.setBrush(istHovered() ? ziHover() : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    // Icon and text as narrow as they are, centred in the box.
    const QFont f = schrift(12, QFont::DemiBold);
    const QFontMetricsF fm(f);
    // What is left for the text after both paddings, icon and gap: a button 120 wide leaves 85. If
    // the text then takes 40, icon and text together are 57 wide and start at 31.5. When the text
    // fills the space, the start stays at the left padding of 9.
    const double platz = width() - 18 - 13 - 4;
    const QString t = fm.elidedText(text_, Qt::ElideRight, platz);
    const double inhalt = 13 + 4 + fm.horizontalAdvance(t);
    const double x = std::max(9.0, (width() - inhalt) / 2);
    zeichneIcon(p, QRectF(x, 0, 13, height()), icon_, ziGrau(), 13);
    p.setFont(f);
    p.setPen(ziGrau());
    p.drawText(QRectF(x + 17, 0, width() - x - 17 - 9 + 9, height()), Qt::AlignVCenter | Qt::AlignLeft, t);
}

// The button is created without a parent, so the layout it is added to places it in the widget
// tree. The key becomes the object name.
_ZpKnopf* _zpKnopf(Icon icon, const QString& text, const QString& key, std::function<void()> onTap) {
    auto* k = new _ZpKnopf(icon, text);
    k->setObjectName(key);
    k->setTap(std::move(onTap));
    return k;
}

// ---- Stands on a wing ----------------------------------------------------------------

class _GestellKasten::Eintrag : public QWidget {
public:
    Eintrag(_GestellKasten* kasten, const QString& id) : QWidget(kasten), kasten_(kasten), id_(id) {
        setObjectName(QStringLiteral("zugplan-gestell-") + id);
        setCursor(Qt::PointingHandCursor);
    }
    void setzen(std::optional<double> hoehe, const QString& titel, const QString& zusatz, bool zeigen, bool gewaehlt) {
        hoehe_ = hoehe;
        titel_ = titel;
        // An unwanted note is dropped here, so paintEvent() only has to test for an empty string.
        // `zeigen` must agree with the height the box gives the entry, since the note line needs
        // the extra 15.
        zusatz_ = zeigen ? zusatz : QString();
        gewaehlt_ = gewaehlt;
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (gewaehlt_) {
            QColor f = QColor::fromRgba(kZiAkzent);
            f.setAlphaF(0.18);
            p.setPen(QPen(QColor::fromRgba(kZiAkzent), 1.5));
            p.setBrush(f);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }
        QRectF r = QRectF(rect()).adjusted(5, 3, -5, -3);
        // Only a stand with a height gives up the 40 wide column on the left. Its title area
        // starts at 45 instead of 5, and the note below uses the same narrowed rectangle.
        if (hoehe_) {
            p.setFont(schrift(10.5));
            p.setPen(ziGrau());
            const QString h = zugplan::meterText(hoehe_, AppLocalizations::of(this)) + QStringLiteral(" m");
            p.drawText(QRectF(r.left(), r.top(), 40, 18), Qt::AlignLeft | Qt::AlignVCenter, h);
            r.setLeft(r.left() + 40);
        }
        // On the wing with side "R" title and note are set against the right edge; any other side
        // value reads from the left. The height stays on the left in both cases.
        const Qt::Alignment seite = kasten_->seite_ == u"R" ? Qt::AlignRight : Qt::AlignLeft;
        const QFont tf = schrift(12, QFont::Bold);
        p.setFont(tf);
        p.setPen(ziTinte());
        p.drawText(QRectF(r.left(), r.top(), r.width(), 18), seite | Qt::AlignVCenter,
                   QFontMetricsF(tf).elidedText(titel_, Qt::ElideRight, r.width()));
        if (!zusatz_.isEmpty()) {
            const QFont zf = schrift(10.5);
            p.setFont(zf);
            p.setPen(ziGrau());
            p.drawText(QRectF(r.left(), r.top() + 18, r.width(), 15), seite | Qt::AlignVCenter,
                       QFontMetricsF(zf).elidedText(zusatz_, Qt::ElideRight, r.width()));
        }
    }
    // A tap anywhere on the entry, its empty parts too, selects the stand's fixture.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // The press is accepted above so that the release arrives here too. Letting go outside the
    // entry, or with another button, selects nothing. The id is what goes out, not a fixture
    // pointer.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && kasten_->wahl_) kasten_->wahl_(id_);
    }

private:
    _GestellKasten* kasten_;
    QString id_;
    std::optional<double> hoehe_;
    QString titel_, zusatz_;
    bool gewaehlt_ = false;
};

_GestellKasten::_GestellKasten(const QString& zugId, const QString& seite, Wahl wahl, QWidget* parent)
    : QWidget(parent), seite_(seite), wahl_(std::move(wahl)) {
    setObjectName(QStringLiteral("zugplan-gestell-turm-") + zugId + u'-' + seite);
    setFixedWidth(kBreite);
}

// Gives null for a fixture that has no entry in the box.
QWidget* _GestellKasten::eintrag(const QString& fixtureId) const { return eintraege_.value(fixtureId); }

// 4 above and 4 below, then 24 for each stand and 15 more where its note shows. Two stands, one
// with a note, need 8 + 39 + 24 = 71. These numbers are repeated in zeigen(), which places the
// entries, and must stay equal to them. Without stands the height is 0, not 8.
int _GestellKasten::hoehe(const QList<const Fixture*>& staende) {
    if (staende.isEmpty()) return 0;
    int h = 8;
    for (const Fixture* f : staende) h += 24 + (gestellZusatzZeigen(*f) ? 15 : 0);
    return h;
}

// Brings the box in line with the given stands. Entries are kept by fixture id, so a stand that
// stays keeps its widget and only gets new values and a new position; the order of `staende` is
// the order from top to bottom.
void _GestellKasten::zeigen(const QList<const Fixture*>& staende, const QColor& farbe, const std::optional<QString>& gewaehlt) {
    farbe_ = farbe;
    QStringList ids;
    for (const Fixture* f : staende) ids << f->id;
    // Entries of fixtures that left go later: one of them may be running its tap.
    for (auto it = eintraege_.begin(); it != eintraege_.end();)
        if (!ids.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            // erase() already returns the following entry, so this branch must not advance the
            // iterator itself.
            it = eintraege_.erase(it);
        } else {
            ++it;
        }
    // Keeps the order of the stands for paintEvent(), which needs to know which entry is the first
    // and so has no divider above it.
    ids_ = ids;
    int y = 4;
    for (const Fixture* f : staende) {
        // Taken by reference: a missing id inserts a null slot, and the new entry is written
        // straight into it. show() is needed because a child added to a parent that is already
        // visible stays hidden otherwise.
        Eintrag*& e = eintraege_[f->id];
        if (!e) {
            e = new Eintrag(this, f->id);
            e->show();
        }
        const bool zusatz = gestellZusatzZeigen(*f);
        // The comparison is with an optional, so no selection matches no stand.
        e->setzen(gestellHoehe(*f), ziTitel(*f), f->zusatz, zusatz, gewaehlt == f->id);
        const int h = 24 + (zusatz ? 15 : 0);
        // With a note on the first of two stands the entries lie at y = 4 and y = 43, and the
        // second ends at 67, which leaves the lower 4 of the 71 from hoehe().
        e->setGeometry(4, y, kBreite - 8, h);
        y += h;
    }
    setFixedHeight(hoehe(staende));
    update();
}

void _GestellKasten::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe_, 1.5));
    p.setBrush(gewerkFarbe(0xFFF7F6F3, 0xFF1A1A1A));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    // A divider above every stand but the first.
    p.setPen(QPen(ziRand(), 1));
    for (int i = 1; i < ids_.size(); ++i)
        if (const Eintrag* e = eintraege_.value(ids_[i])) p.drawLine(QPointF(4, e->y() + 0.5), QPointF(width() - 4, e->y() + 0.5));
}

// ---- Fetching from further places ------------------------------------------------------

namespace {

// A row of the fetch list: tick, text, and at the right end an optional count.
class ZiHolZeile : public Hoverable {
public:
    ZiHolZeile(std::function<void()> tap, int einzug) : einzug_(einzug) {
        setTreffer(Treffer::Flaeche);
        setDruckSkala(0.97);
        setTap(std::move(tap));
        setFixedHeight(26);
        connect(this, &Hoverable::zustandGeaendert, this, [this] { update(); });
    }
    // `haken` has three states: true, false, and no value for a place of which only some fixtures
    // are ticked. The row keeps no tick of its own; a tap goes to the list, which sets the rows
    // afresh.
    void setzen(std::optional<bool> haken, const QString& text, bool fett, const QString& zahl) {
        haken_ = haken;
        text_ = text;
        fett_ = fett;
        zahl_ = zahl;
        update();
    }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        if (istHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ziHover());
            p.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        // A partly ticked place counts as on for the colour, so it takes the accent and differs
        // from a full one by its icon alone.
        const bool an = !haken_ || *haken_;
        const Icon icon = !haken_ ? ic::indeterminate_check_box : *haken_ ? ic::check_box : ic::check_box_outline_blank;
        zeichneIcon(p, QRectF(einzug_ + 4, 0, 18, height()), icon,
                    an ? QColor::fromRgba(kZiAkzent) : gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A), 18);
        const QFont f = schrift(12.5, fett_ ? QFont::Bold : QFont::Normal);
        p.setFont(f);
        p.setPen(ziTinte());
        const double links = einzug_ + 28;
        // The count's room is set aside before the text is cut, so a long place name cannot run
        // beneath the number. In a row 272 wide without indent and with a count 12 wide, the text
        // gets 272 - 28 - 20 - 4 = 220.
        const double zahlBreite = zahl_.isEmpty() ? 0 : QFontMetricsF(schrift(11)).horizontalAdvance(zahl_) + 8;
        const QRectF r(links, 0, width() - links - zahlBreite - 4, height());
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(f).elidedText(text_, Qt::ElideRight, r.width()));
        if (!zahl_.isEmpty()) {
            p.setFont(schrift(11));
            p.setPen(ziGrau());
            p.drawText(QRectF(0, 0, width() - 6, height()), Qt::AlignVCenter | Qt::AlignRight, zahl_);
        }
    }

private:
    int einzug_;
    std::optional<bool> haken_;
    QString text_, zahl_;
    bool fett_ = false;
};

// The fixture pointers are those weitereOrte() returned and serve only during the call that
// grouped them. What has to last longer, such as a row's tap, copies the ids.
struct ZiOrtGruppe {
    QString ort;
    QList<const Fixture*> teile;
};

// Groups the fixtures by place in the order in which each place first turns up, and keeps the
// fixtures' order within a group. Places "A", "B", "A " give A with two fixtures and B with one,
// because blanks at the ends are cut; differences in case still separate. An empty place is a
// group as well.
QList<ZiOrtGruppe> ziGruppieren(const Production& p) {
    QList<ZiOrtGruppe> gruppen;
    for (const Fixture* f : weitereOrte(p)) {
        const QString ort = f->position.trimmed();
        auto it = std::find_if(gruppen.begin(), gruppen.end(), [&](const ZiOrtGruppe& g) { return g.ort == ort; });
        if (it == gruppen.end()) gruppen.append({ort, {f}});
        else it->teile.append(f);
    }
    return gruppen;
}

}  // namespace

// Sets up only the frame: caption, scrolling list and button strip. Rows and buttons come from the
// first aktualisieren(), which the creator has to call.
_AusWeiterenOrten::_AusWeiterenOrten(AppState& state, const QString& zugId, QWidget* parent)
    : QWidget(parent), state_(state), zugId_(zugId) {
    setObjectName(QStringLiteral("zugplan-holen-") + zugId);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(_zpLabel(AppLocalizations::of(this).waehle(QStringLiteral("AUS WEITEREN ORTEN"), QStringLiteral("FROM OTHER PLACES"))));
    auto* rollen = new QScrollArea;
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidgetResizable(true);
    rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste_ = new QWidget;
    zeilen_ = new QVBoxLayout(liste_);
    zeilen_->setContentsMargins(0, 0, 0, 0);
    zeilen_->setSpacing(2);
    rollen->setWidget(liste_);
    // Longer lists scroll, so the buttons below stay in reach. With rows of 26 and gaps of 2, nine
    // rows need 250 and still fit; a tenth would need 278.
    rollen->setMaximumHeight(260);
    l->addWidget(rollen);
    knoepfe_ = new QWidget;
    auto* k = new QHBoxLayout(knoepfe_);
    k->setContentsMargins(0, 6, 0, 0);
    k->setSpacing(6);
    l->addWidget(knoepfe_);
}

// Derives a place's tick from those of its fixtures: none gives false, all give true, and two out
// of three give no value, which the row draws as the half-set box. A place that no longer exists,
// or no production, gives false.
std::optional<bool> _AusWeiterenOrten::gruppenHaken(const QString& ort) const {
    const Production* p = state_.currentProduction();
    if (!p) return false;
    for (const ZiOrtGruppe& g : ziGruppieren(*p))
        if (g.ort == ort) {
            int n = 0;
            for (const Fixture* f : g.teile) n += angehakt_.contains(f->id);
            if (n == 0) return false;
            if (n == g.teile.size()) return true;
            return std::nullopt;
        }
    return false;
}

// A group that is ticked in part is filled first and emptied only by the next tap: with a ticked
// out of {a, b}, one tap ticks both and another clears both. For a single id this is a plain
// toggle. The test runs before the loop because the loop changes the list it looks at.
void _AusWeiterenOrten::kippen(const QStringList& ids) {
    const bool alle = std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return angehakt_.contains(id); });
    for (const QString& id : ids) {
        if (alle) angehakt_.removeAll(id);
        else if (!angehakt_.contains(id)) angehakt_.append(id);
    }
    // An empty signature matches none that aktualisieren() can form, so the rows are certain to be
    // built anew with their new ticks. The row whose tap is running survives until later, and with
    // it the id list this method received by reference.
    gestalt_.clear();
    aktualisieren();
}

void _AusWeiterenOrten::aktualisieren() {
    const Production* p = state_.currentProduction();
    const QList<ZiOrtGruppe> gruppen = p ? ziGruppieren(*p) : QList<ZiOrtGruppe>{};
    QStringList da;
    for (const ZiOrtGruppe& g : gruppen)
        for (const Fixture* f : g.teile) da << f->id;
    // Ticks outlive rebuilds of the rows, so those of fixtures that were hung or deleted in the
    // meantime have to go; _holen() would otherwise pass on ids that are no longer offered.
    angehakt_.erase(std::remove_if(angehakt_.begin(), angehakt_.end(), [&](const QString& id) { return !da.contains(id); }),
                    angehakt_.end());
    setVisible(!gruppen.isEmpty());
    const Zug* zug = p ? ziZug(*p, zugId_) : nullptr;
    const bool gasse = zug && zug->gasse;
    const AppLocalizations& l = AppLocalizations::of(this);
    // The same places, fixtures, titles and ticks keep their rows.
    QString gestalt = gasse ? QStringLiteral("g") : QStringLiteral("z");
    // The control characters keep place, fixture and title apart, so shifting text from one to the
    // other still changes the signature. Language and wing flag belong in it because they decide
    // the wording and which buttons appear.
    for (const ZiOrtGruppe& g : gruppen) {
        gestalt += u'\x1f' + g.ort;
        for (const Fixture* f : g.teile) gestalt += u'\x1e' + f->id + u'=' + ziTitel(*f) + (angehakt_.contains(f->id) ? u'1' : u'0');
    }
    gestalt += l.istEnglisch() ? u'e' : u'd';
    if (gestalt == gestalt_) return;
    gestalt_ = gestalt;
    ziLeeren(zeilen_);
    for (const ZiOrtGruppe& g : gruppen) {
        QStringList ids;
        for (const Fixture* f : g.teile) ids << f->id;
        auto* gz = new ZiHolZeile([this, ids] { kippen(ids); }, 0);
        gz->setObjectName(QStringLiteral("zugplan-holen-ort-") + g.ort);
        gz->setzen(gruppenHaken(g.ort), g.ort.isEmpty() ? l.waehle(QStringLiteral("ohne Ort"), QStringLiteral("no place")) : g.ort,
                   true, QString::number(g.teile.size()));
        zeilen_->addWidget(gz);
        for (const Fixture* f : g.teile) {
            // The id is copied into the closure, since the fixture pointer may no longer be valid
            // by the time the row is tapped.
            auto* fz = new ZiHolZeile([this, id = f->id] { kippen({id}); }, 18);
            fz->setObjectName(QStringLiteral("zugplan-holen-") + f->id);
            fz->setzen(angehakt_.contains(f->id), ziTitel(*f), false, {});
            zeilen_->addWidget(fz);
        }
    }
    // The cast relies on the constructor having given this strip a QHBoxLayout. Emptying the
    // layout also removes the stretch at its end, which is why that is added again at each
    // rebuild.
    auto* k = static_cast<QHBoxLayout*>(knoepfe_->layout());
    ziLeeren(k);
    QList<_ZpKnopf*> neu;
    // A wing has two sides, so the user chooses one with the button. On a bar there is a single
    // button and _holen() runs without a side.
    if (gasse) {
        neu << _zpKnopf(ic::arrow_back, l.waehle(QStringLiteral("Links dazu"), QStringLiteral("Add left")),
                        QStringLiteral("zugplan-holen-links"), [this] { _holen(QStringLiteral("L")); });
        neu << _zpKnopf(ic::arrow_forward, l.waehle(QStringLiteral("Rechts dazu"), QStringLiteral("Add right")),
                        QStringLiteral("zugplan-holen-rechts"), [this] { _holen(QStringLiteral("R")); });
    } else {
        neu << _zpKnopf(ic::add, l.waehle(QStringLiteral("Dazu"), QStringLiteral("Add")), QStringLiteral("zugplan-holen-dazu"),
                        [this] { _holen(); });
    }
    for (_ZpKnopf* b : neu) {
        // Ignored width together with an equal stretch splits the row in two halves, whatever the
        // lengths of the two labels.
        if (gasse) b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Nothing ticked, nothing to hang: disabled, and it looks it.
        b->setEnabled(!angehakt_.isEmpty());
        k->addWidget(b, gasse ? 1 : 0);
    }
    if (!gasse) k->addStretch(1);
}

void _AusWeiterenOrten::_holen(const std::optional<QString>& seite) {
    if (angehakt_.isEmpty()) return;
    // The ticks are taken out before the operation runs, so any refresh it sets off already finds
    // nothing ticked, and the same fixtures cannot be sent a second time.
    const QStringList ids = std::exchange(angehakt_, {});
    gestalt_.clear();
    ops::anZugHaengen(state_, ids, zugId_, std::nullopt, seite);
}

// ---- Inspector -------------------------------------------------------------------------

_ZugInspektor::_ZugInspektor(AppState& state, ZugWahl waehleZug, TeilWahl waehleTeil, QWidget* parent)
    : QWidget(parent), state_(state), waehleZug_(std::move(waehleZug)), waehleTeil_(std::move(waehleTeil)) {
    setObjectName(QStringLiteral("zugplan-inspektor"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(14, 6, 14, 14);
    aussen->setSpacing(0);
    rahmen_ = ziRand();
}

// The object name tells which card is open, such as "zugplan-inspektor-leer" for the overview. It
// is empty before the first zeigen().
QString _ZugInspektor::karte() const { return spalte_ ? spalte_->objectName() : QString(); }

void _ZugInspektor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card's fill and outline in bands (see `inBaendern`).
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(gewerkFarbe(0xFFFFFFFF, 0xFF242424));
    rundInBaendern(p, r, 10);
    p.setPen(QPen(rahmen_, 1));
    p.setBrush(Qt::NoBrush);
    // The banded area is 2 larger than the card on each side, because the outline's pen reaches
    // half a pixel beyond the path and must not be cut off at the edge.
    inBaendern(p, r.adjusted(-2, -2, 2, 2), [&] { p.drawRoundedRect(r, 10, 10); });
}

// A tap inside the card that no control takes is the card's: the selection stays.
void _ZugInspektor::mousePressEvent(QMouseEvent* e) { e->accept(); }
void _ZugInspektor::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

// Adds the heading at the top of the column, so l_ must already belong to the new column. The
// title's object name is how the refresh closures find it again. An empty `schliessen` leaves out
// the close button, as in the overview.
void _ZugInspektor::kopf(const QString& caption, const QString& titel, std::function<void()> schliessen) {
    auto* zeile = new QHBoxLayout;
    zeile->setContentsMargins(0, 6, 0, 0);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(3);
    auto* klein = new ThemaLabel(caption, 0xFF5C5B56, 0xFF888780);
    QFont kf = schrift(10.5, QFont::Bold);
    kf.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    klein->setFont(kf);
    texte->addWidget(klein);
    auto* gross = new GekuerzterText(titel, schrift(15, QFont::ExtraBold), 2);
    gross->setObjectName(QStringLiteral("zugplan-inspektor-titel"));
    gross->setFarbe(ziTinte());
    texte->addWidget(gross);
    zeile->addLayout(texte, 1);
    if (schliessen) zeile->addWidget(inspektorSchliessen(QStringLiteral("zugplan-fertig"), std::move(schliessen), this), 0, Qt::AlignTop);
    l_->addLayout(zeile);
}

// The single entry point for a selection or a change of data. A fixture takes precedence over a
// bar: if `teilId` is found, `zugId` is not looked at and the bar follows from the fixture's
// place. `neu` forces a rebuild even if the signature is unchanged.
void _ZugInspektor::zeigen(const std::optional<QString>& zugId, const std::optional<QString>& teilId, bool neu) {
    const Production* p = state_.currentProduction();
    const Fixture* teil = p && teilId ? fixtureMitId(state_, *teilId) : nullptr;
    const Zug* zug = nullptr;
    if (p && teil) zug = zugZumOrt(*p, teil->position);
    else if (p && zugId) zug = ziZug(*p, *zugId);
    // Set ahead of the early return below, so a new bar colour reaches the card's outline even
    // when the fields are kept.
    rahmen_ = zug ? mitDeckkraft(QColor::fromRgba(quint32(zugFarbe(*p, *zug))), 0.6) : ziRand();
    update();
    const AppLocalizations& l = AppLocalizations::of(this);
    // What the fields stand for: the same card keeps its fields (a new card would take
    // the typing focus away) and only refreshes them.
    QString gestalt = l.istEnglisch() ? QStringLiteral("e:") : QStringLiteral("d:");
    // The fixture card lists all bars by name in its "hangs on" box and shows its own bar's name
    // in the heading, so adding, renaming or reordering bars has to rebuild it.
    if (p && teil && zug) {
        gestalt += QStringLiteral("teil:") + teil->id + u':' + zug->id;
        for (const Zug& z : p->zuege) gestalt += u'|' + z.id + u'=' + z.name;
    } else if (p && zug) {
        // The bar's name is left out on purpose of keeping the card while the name is edited: a
        // rename refreshes the heading and the add button instead. The wing flag counts, since
        // wings have no trim height row and use another palette.
        gestalt += QStringLiteral("zug:") + zug->id + (zug->gasse ? u'g' : u'z');
    } else {
        gestalt += QStringLiteral("leer");
    }
    if (gestalt == gestalt_ && !neu) {
        for (const auto& f : auffrischen_) f();
        return;
    }
    // Has to be read before the signature is overwritten. It stops the name field from taking the
    // focus when a new fixture's card replaces another fixture's card.
    const bool teilKarteOffen = gestalt_.contains(QStringLiteral("teil:"));
    gestalt_ = gestalt;
    // The closures hold bare pointers to fields of the old column, so they must be dropped before
    // that column goes.
    auffrischen_.clear();
    teil_ = teil ? std::optional(teil->id) : std::nullopt;
    if (spalte_) {
        spalte_->hide();
        // Detached as well as hidden: the title is found by name among the inspector's children,
        // and a column still waiting for deletion would offer a second one. Deletion has to wait,
        // because a button in this column may be what led here.
        spalte_->setParent(nullptr);
        spalte_->deleteLater();
    }
    spalte_ = new QWidget(this);
    l_ = new QVBoxLayout(spalte_);
    l_->setContentsMargins(0, 0, 0, 0);
    l_->setSpacing(0);
    layout()->addWidget(spalte_);
    if (!p) return;
    if (teil && zug) teilKarte(teil->id, zug->id, neu && !teilKarteOffen);
    else if (zug) zugKarte(zug->id);
    else uebersicht();
}

// Expects a current production, which zeigen() has checked before calling. It leaves behind a
// refresh closure for the width field and the buttons.
void _ZugInspektor::uebersicht() {
    spalte_->setObjectName(QStringLiteral("zugplan-inspektor-leer"));
    const AppLocalizations& l = AppLocalizations::of(this);
    kopf(l.waehle(QStringLiteral("ZÜGE, HINTEN ZUERST"), QStringLiteral("BARS, UPSTAGE FIRST")),
         l.waehle(QStringLiteral("Aufbauplan"), QStringLiteral("Setup plan")), {});
    auto* hinweis = new ThemaLabel(l.waehle(QStringLiteral("Ein Klick auf eine Zuglinie hängt dort etwas auf."),
                                            QStringLiteral("Click a bar line to hang something there.")),
                                   0xFF5C5B56, 0xFF888780);
    hinweis->setFont(schrift(12.5));
    hinweis->setWordWrap(true);
    hinweis->setContentsMargins(0, 6, 0, 6);
    l_->addWidget(hinweis);
    // The buttons wrap: a flow of rows at most as wide as the card.
    auto* knoepfe = new QWidget;
    auto* fluss = new QVBoxLayout(knoepfe);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setSpacing(6);
    l_->addWidget(knoepfe);
    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("BÜHNENBREITE IN M"), QStringLiteral("STAGE WIDTH IN M"))));
    const Production* p = state_.currentProduction();
    // Stored when its edit ends: "2" on the way to "24" is no stage width.
    auto* breite = new _Cell(zugplan::meterText(p->zugplanBreite, l),
                             [this](const QString& t) {
                                 // Text that does not read as a number, and anything not above
                                 // zero, leaves the stored stage width untouched.
                                 const std::optional<double> m = zugplan::meterAus(t, AppLocalizations::of(this));
                                 if (m && *m > 0) ops::zugplanBreiteSetzen(state_, *m);
                             },
                             {.platzhalter = QStringLiteral("24"), .mittig = true, .beimVerlassen = true});
    breite->setObjectName(QStringLiteral("zugplan-breite"));
    breite->setFixedWidth(90);
    // Left, the field shows what the production holds (a width below 0.5 m reads back
    // as 0.5).
    new FeldVerlassen(breite);
    l_->addWidget(breite, 0, Qt::AlignHCenter);
    l_->addStretch(1);

    // Fills the flow with the two fixed buttons and one for each suggested place. It runs once now
    // and again from the refresh closure when the suggestions change, so it looks up the
    // production itself. Each button creates its bar or wing and selects it if one was created.
    auto vorschlaegeBauen = [this, fluss] {
        const Production* jetzt = state_.currentProduction();
        if (!jetzt) return;
        const AppLocalizations& t = AppLocalizations::of(this);
        QList<_ZpKnopf*> alle;
        alle << _zpKnopf(ic::add, t.waehle(QStringLiteral("Zug"), QStringLiteral("Bar")), QStringLiteral("zugplan-neuer-zug"), [this] {
            if (const std::optional<Zug> z = ops::zugAnlegen(state_)) waehleZug_(z->id);
        });
        alle << _zpKnopf(ic::add, t.waehle(QStringLiteral("Gasse"), QStringLiteral("Wing")), QStringLiteral("zugplan-neue-gasse"), [this] {
            if (const std::optional<Zug> z = ops::zugAnlegen(state_, true)) waehleZug_(z->id);
        });
        for (const QString& ort : ortVorschlaege(*jetzt)) {
            const bool gasse = istGassenOrt(ort);
            alle << _zpKnopf(ic::subdirectory_arrow_right,
                             ort + (gasse ? t.waehle(QStringLiteral(" als Gasse"), QStringLiteral(" as wing"))
                                          : t.waehle(QStringLiteral(" als Zug"), QStringLiteral(" as bar"))),
                             QStringLiteral("zugplan-vorschlag-") + ort, [this, ort, gasse] {
                                 if (const std::optional<Zug> z = ops::zugAnlegen(state_, gasse, ort)) waehleZug_(z->id);
                             });
        }
        ziLeeren(fluss);
        // Rows of buttons, 6 apart, as many in a row as the card's width takes.
        const int platz = kZiSpalte;
        // The gap counts only within a row. At 272, buttons of 80, 100 and 90 give 80, then 186;
        // the third would reach 282 and so opens a new row. A single button wider than the card
        // counts as 272, so it gets a row to itself.
        QHBoxLayout* reihe = nullptr;
        int belegt = 0;
        for (_ZpKnopf* b : alle) {
            const int w = std::min(platz, b->sizeHint().width());
            if (!reihe || belegt + 6 + w > platz) {
                reihe = new QHBoxLayout;
                reihe->setSpacing(6);
                fluss->addLayout(reihe);
                belegt = 0;
            } else {
                belegt += 6;
            }
            belegt += w;
            reihe->addWidget(b);
        }
        // The stretch is added once the rows are complete, so it sits behind the last button and
        // keeps the buttons at the left at their own width.
        for (int i = 0; i < fluss->count(); ++i)
            if (auto* r = qobject_cast<QHBoxLayout*>(fluss->itemAt(i)->layout())) r->addStretch(1);
    };
    vorschlaegeBauen();
    // `letzte` lives on inside the stored closure and remembers the suggestions the buttons were
    // built for. As long as they are the same, the buttons stay and only the width field is
    // refreshed.
    auffrischen_ << [this, breite, vorschlaegeBauen, letzte = ortVorschlaege(*p)]() mutable {
        const Production* jetzt = state_.currentProduction();
        if (!jetzt) return;
        breite->setZellText(zugplan::meterText(jetzt->zugplanBreite, AppLocalizations::of(this)));
        const QStringList orte = ortVorschlaege(*jetzt);
        if (orte != letzte) {
            letzte = orte;
            vorschlaegeBauen();
        }
    };
}

// Expects `zugId` to exist in the current production and does not test it again; zeigen() passes
// the id of a bar it has just found. Closing the card reports that no bar is selected.
void _ZugInspektor::zugKarte(const QString& zugId) {
    spalte_->setObjectName(QStringLiteral("zugplan-inspektor-zug"));
    const Production* p = state_.currentProduction();
    const Zug* zug = ziZug(*p, zugId);
    const bool gasse = zug->gasse;
    const AppLocalizations& l = AppLocalizations::of(this);
    kopf(gasse ? l.waehle(QStringLiteral("GASSE"), QStringLiteral("WING"))
               : l.waehle(QStringLiteral("ZÜGE, HINTEN ZUERST"), QStringLiteral("BARS, UPSTAGE FIRST")),
         zug->name, [this] { waehleZug_(std::nullopt); });

    l_->addWidget(_zpLabel(QStringLiteral("NAME")));
    // The cell gets an empty change handler here; ZugNamensFeld receives it further down together
    // with the bar's id and the hint label.
    auto* name = new _Cell(zug->name, {}, {.platzhalter = gasse ? QStringLiteral("Gasse 1") : QStringLiteral("E15")});
    name->setObjectName(QStringLiteral("zugplan-name-") + zugId);
    l_->addWidget(name);
    // A name the operation refuses is said under the field.
    auto* belegt = new ThemaLabel(QString(), 0xFFC62828, 0xFFA32D2D);
    belegt->setObjectName(QStringLiteral("zugplan-name-hinweis"));
    belegt->setFont(schrift(12));
    belegt->setWordWrap(true);
    l_->addWidget(belegt);
    new ZugNamensFeld(state_, zugId, name, belegt);

    // Stays null on a wing, which has no trim height row; the refresh closure tests it for that
    // reason.
    ZiZeile* hoehe = nullptr;
    if (!gasse) {
        l_->addWidget(_zpLabel(l.waehle(QStringLiteral("EINRICHTUNG"), QStringLiteral("SETUP"))));
        auto* zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("zugplan-einrichtung-") + zugId);
        zeile->setToolTip(l.waehle(QStringLiteral("Einrichtungshöhe des Zugs. Technik trägt sie im Bühnenbild oder im Zugbuch ein."),
                                   QStringLiteral("Trim height of the bar. Stage tech enters it in the scenery list or the fly book.")));
        auto* zl = new QHBoxLayout(zeile);
        zl->setContentsMargins(0, 0, 0, 0);
        zl->setSpacing(6);
        hoehe = new ZiZeile(einrichtungKurz(*p, *zug, AppLocalizations::of(this)).value_or(QStringLiteral("–")), schrift(13, QFont::Bold), ziTinte());
        hoehe->setObjectName(QStringLiteral("zugplan-einrichtung-text"));
        hoehe->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // ZiZeile reports no preferred width, so this minimum is what holds room for the height.
        // The text beside it has the stretch and takes the rest.
        hoehe->setMinimumWidth(60);
        zl->addWidget(hoehe);
        zl->addWidget(new ZiZeile(l.waehle(QStringLiteral("von Technik"), QStringLiteral("from stage tech")), schrift(11), ziGrau()), 1);
        l_->addWidget(zeile);
    }

    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("FARBE"), QStringLiteral("COLOUR"))));
    auto* farben = new QWidget;
    auto* fl = new QVBoxLayout(farben);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(6);
    QList<Hoverable*> tupfen;
    const QList<int64_t>& palette = gasse ? kGassenFarben() : kZugFarben();
    QHBoxLayout* reihe = nullptr;
    // Eight swatches make a row: 8 × 24 plus 7 gaps of 6 is 234, within the column's 272. Index 8
    // starts the second row.
    for (int i = 0; i < palette.size(); ++i) {
        if (i % 8 == 0) {
            reihe = new QHBoxLayout;
            reihe->setSpacing(6);
            fl->addLayout(reihe);
        }
        const int64_t farbe = palette[i];
        auto* t = new Hoverable;
        t->setObjectName(QStringLiteral("zugplan-farbwahl-") + QString::number(farbe));
        t->setFixedSize(24, 24);
        t->setProperty("farbe", QVariant::fromValue<qlonglong>(farbe));
        t->setTap([this, zugId, farbe] { ops::zugAendern(state_, zugId, std::nullopt, farbe); });
        connect(t, &Hoverable::zustandGeaendert, t, [t] { t->update(); });
        tupfen << t;
        reihe->addWidget(t);
    }
    if (reihe) reihe->addStretch(1);
    l_->addWidget(farben);
    // The swatches paint themselves through the card (a ring on the bar's colour).
    for (Hoverable* t : tupfen) {
        // Takes over painting by catching the swatch's paint event: returning true keeps the
        // swatch's own painting from running, and other events pass through. The swatch is its
        // parent, so both go together. The bar is looked up at each paint, so the ring follows the
        // stored colour without a rebuild.
        struct Maler : QObject {
            Maler(Hoverable* t, AppState& s, QString zugId) : QObject(t), t_(t), s_(s), zugId_(std::move(zugId)) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() != QEvent::Paint) return false;
                QPainter p(t_);
                p.setRenderHint(QPainter::Antialiasing);
                const int64_t farbe = t_->property("farbe").toLongLong();
                const Production* jetzt = s_.currentProduction();
                const Zug* z = jetzt ? ziZug(*jetzt, zugId_) : nullptr;
                const bool gewaehlt = z && zugFarbe(*jetzt, *z) == farbe;
                p.setBrush(QColor::fromRgba(quint32(farbe)));
                // The ring of the current colour goes before the hover ring, so the chosen swatch
                // looks the same under the mouse.
                if (gewaehlt) p.setPen(QPen(gewerkFarbe(0xFF1C1B18, 0xFFE8E6E1), 2));
                else if (t_->istHovered()) p.setPen(QPen(ziGrau(), 2));
                else p.setPen(Qt::NoPen);
                // With the circle inset by 1, a ring 2 wide just reaches the widget's edge and is
                // not cut.
                p.drawEllipse(QRectF(t_->rect()).adjusted(1, 1, -1, -1));
                return true;
            }
            Hoverable* t_;
            AppState& s_;
            QString zugId_;
        };
        t->installEventFilter(new Maler(t, state_, zugId));
    }

    auto* schieben = new QHBoxLayout;
    schieben->setContentsMargins(0, 10, 0, 0);
    schieben->setSpacing(6);
    // A lower index lies further upstage. The position is looked up at the tap, since the bars may
    // have been reordered since the card was built. The first bar cannot move further up nor the
    // last further down. In [a, b, c], moving b down passes 1 and 3, and the result is [a, c, b].
    auto verschieben = [this, zugId](int richtung) {
        const Production* jetzt = state_.currentProduction();
        if (!jetzt) return;
        int n = -1;
        for (int i = 0; i < jetzt->zuege.size(); ++i)
            if (jetzt->zuege[i].id == zugId) n = i;
        if (n < 0) return;
        if (richtung < 0 && n > 0) ops::zugVerschieben(state_, n, n - 1);
        // The target counts before the removal, so +2 moves one place down.
        if (richtung > 0 && n < jetzt->zuege.size() - 1) ops::zugVerschieben(state_, n, n + 2);
    };
    auto* hinten = _zpKnopf(ic::keyboard_arrow_up, l.waehle(QStringLiteral("Nach hinten"), QStringLiteral("Move upstage")),
                            QStringLiteral("zugplan-nach-hinten"), [verschieben] { verschieben(-1); });
    auto* vorn = _zpKnopf(ic::arrow_downward, l.waehle(QStringLiteral("Nach vorn"), QStringLiteral("Move downstage")),
                          QStringLiteral("zugplan-nach-vorn"), [verschieben] { verschieben(1); });
    hinten->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    vorn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    schieben->addWidget(hinten, 1);
    schieben->addWidget(vorn, 1);
    l_->addLayout(schieben);

    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("WAS DARAN HÄNGT"), QStringLiteral("WHAT HANGS ON IT"))));
    auto* teile = new QWidget;
    auto* tl = new QVBoxLayout(teile);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(4);
    l_->addWidget(teile);

    auto* dazu = _zpKnopf(ic::add, l.waehle(QStringLiteral("Teil an "), QStringLiteral("Item on ")) + zug->name,
                          QStringLiteral("zugplan-teil-dazu-") + zugId, [this, zugId] {
                              const Production* jetzt = state_.currentProduction();
                              const Zug* z = jetzt ? ziZug(*jetzt, zugId) : nullptr;
                              if (!z) return;
                              if (const std::optional<Fixture> f = ops::zugTeilAnlegen(state_, zugId, z->gasse ? -1 : 0))
                                  waehleTeil_(f->id, true);
                          });
    auto* dazuZeile = new QHBoxLayout;
    dazuZeile->setContentsMargins(0, 6, 0, 0);
    dazuZeile->addWidget(dazu);
    dazuZeile->addStretch(1);
    l_->addLayout(dazuZeile);

    auto* holen = new _AusWeiterenOrten(state_, zugId);
    l_->addWidget(holen);
    // The constructor makes no rows, so this first call fills the list, or hides the whole block
    // if there is nothing to fetch.
    holen->aktualisieren();

    auto* ende = new QHBoxLayout;
    ende->setContentsMargins(0, 12, 0, 0);
    ende->addStretch(1);
    DeleteButton* weg = _deleteBtn(l.waehle(QStringLiteral("Zug löschen"), QStringLiteral("Delete bar")), [this, zugId] {
        // The bar goes first and the selection is cleared afterwards. A refresh in between does no
        // harm to the card, since the closures return when the id is not found.
        ops::zugLoeschen(state_, zugId);
        waehleZug_(std::nullopt);
    });
    weg->setObjectName(QStringLiteral("zugplan-zug-loeschen"));
    ende->addWidget(weg);
    l_->addLayout(ende);
    l_->addStretch(1);

    // Lists what hangs on the bar, one box per fixture, and rebuilds only if an id, a title or a
    // second line differs from last time. Without that, each refresh would replace boxes that may
    // be under the mouse.
    auto teileBauen = [this, zugId, tl, letzte = QString()]() mutable {
        const Production* jetzt = state_.currentProduction();
        const Zug* z = jetzt ? ziZug(*jetzt, zugId) : nullptr;
        if (!z) return;
        const AppLocalizations& t = AppLocalizations::of(this);
        QString gestalt;
        const QList<const Fixture*> liste = teileAmZug(*jetzt, *z);
        QList<std::pair<QString, QString>> zeilen;
        for (const Fixture* f : liste) {
            zeilen.append({ziTitel(*f), _teilUnterzeile(*f, t, z->gasse)});
            gestalt += f->id + u'\x1f' + zeilen.last().first + u'\x1f' + zeilen.last().second + u'\x1e';
        }
        // The count matters on the first run: a bar with nothing on it has an empty signature,
        // equal to the initial `letzte`, and without this test its "nothing yet" hint would not be
        // built.
        if (gestalt == letzte && tl->count() > 0) return;
        letzte = gestalt;
        ziLeeren(tl);
        if (liste.isEmpty()) {
            auto* nichts = new ThemaLabel(t.waehle(QStringLiteral("Noch nichts. Klick auf die Linie oder nimm „+ Teil“."),
                                                   QStringLiteral("Nothing yet. Click the line or use “+ Item”.")),
                                          0xFF5C5B56, 0xFF888780);
            nichts->setFont(schrift(12));
            nichts->setWordWrap(true);
            tl->addWidget(nichts);
            return;
        }
        for (int i = 0; i < liste.size(); ++i) {
            auto* k = new ZiKasten([this, id = liste[i]->id] { waehleTeil_(id, false); }, 6);
            k->setObjectName(QStringLiteral("zugplan-inspektor-liste-") + liste[i]->id);
            auto* kl = new QVBoxLayout(k);
            kl->setContentsMargins(8, 6, 8, 6);
            kl->setSpacing(1);
            kl->addWidget(new ZiZeile(zeilen[i].first, schrift(12.5, QFont::Bold), ziTinte()));
            kl->addWidget(new ZiZeile(zeilen[i].second, schrift(11), ziGrau()));
            tl->addWidget(k);
        }
    };
    teileBauen();
    // teileBauen is copied after its first run, so the copy already knows the list on show and the
    // first refresh does not build it again. The widget pointers stay valid because zeigen() drops
    // this closure before it discards the column.
    auffrischen_ << [this, zugId, name, hoehe, dazu, holen, farben, teileBauen]() mutable {
        const Production* jetzt = state_.currentProduction();
        const Zug* z = jetzt ? ziZug(*jetzt, zugId) : nullptr;
        if (!z) return;
        const AppLocalizations& t = AppLocalizations::of(this);
        if (auto* titel = findChild<GekuerzterText*>(QStringLiteral("zugplan-inspektor-titel"))) titel->setText(z->name);
        name->setZellText(z->name);
        if (hoehe) hoehe->setText(einrichtungKurz(*jetzt, *z, AppLocalizations::of(this)).value_or(QStringLiteral("–")));
        dazu->setText(t.waehle(QStringLiteral("Teil an "), QStringLiteral("Item on ")) + z->name);
        // The ring depends on the bar's stored colour, which the swatches are not told about, so
        // they are repainted here.
        for (QWidget* w : farben->findChildren<Hoverable*>()) w->update();
        teileBauen();
        holen->aktualisieren();
    };
}

// Expects both the fixture and its bar to exist, as zeigen() has established. Closing the card or
// pressing the button at its foot goes back to the bar, not to the overview.
void _ZugInspektor::teilKarte(const QString& teilId, const QString& zugId, bool neu) {
    spalte_->setObjectName(QStringLiteral("zugplan-inspektor-teil"));
    const Production* p = state_.currentProduction();
    const Fixture* f = fixtureMitId(state_, teilId);
    const Zug* zug = ziZug(*p, zugId);
    const bool gasse = zug->gasse;
    const AppLocalizations& l = AppLocalizations::of(this);
    kopf(l.waehle(QStringLiteral("AUSGEWÄHLT"), QStringLiteral("SELECTED")) + QStringLiteral(" · ") + zug->name, ziTitel(*f),
         [this, zugId] { waehleZug_(zugId); });

    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("BEZEICHNUNG"), QStringLiteral("NAME"))));
    // The text is stored as the name and the type is emptied with it, so an earlier type does not
    // remain beside what was typed.
    auto* name = new _Cell(f->bezeichnung(),
                           [this, teilId](const QString& t) { ops::updateFixture(state_, teilId, {.name = t, .type = QString()}); },
                           {.platzhalter = QStringLiteral("Kette, Lampe…")});
    name->setObjectName(QStringLiteral("zugplan-feld-bezeichnung"));
    l_->addWidget(name);
    // Only a fixture that was just added gets the cursor at once; choosing an existing one leaves
    // the focus where it was.
    if (neu) name->editor()->setFocus();

    auto* paar = new QHBoxLayout;
    paar->setSpacing(8);
    auto* links = new QVBoxLayout;
    auto* rechts = new QVBoxLayout;
    links->addWidget(_zpLabel(l.waehle(QStringLiteral("ADRESSE"), QStringLiteral("ADDRESS"))));
    auto* adresse = new _Cell(f->adresse, [this, teilId](const QString& t) { ops::updateFixture(state_, teilId, {.adresse = t}); },
                              {.platzhalter = QStringLiteral("DMX")});
    adresse->setObjectName(QStringLiteral("zugplan-feld-adresse"));
    links->addWidget(adresse);
    rechts->addWidget(_zpLabel(QStringLiteral("FIXTURE")));
    auto* kanal = new _Cell(f->channel, [this, teilId](const QString& t) { ops::updateFixture(state_, teilId, {.channel = t}); },
                            {.platzhalter = QStringLiteral("#")});
    kanal->setObjectName(QStringLiteral("zugplan-feld-fixture"));
    rechts->addWidget(kanal);
    paar->addLayout(links, 1);
    paar->addLayout(rechts, 1);
    l_->addLayout(paar);

    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("WO"), QStringLiteral("WHERE"))));
    auto* seite = new _SeitenWahl(state_, teilId, !gasse, true);
    l_->addWidget(seite);

    // All four stay null on a wing, where neither the distance row nor the cable field is built.
    // The refresh closure and seiteZeigen() test for that.
    _MeterFeld* abstand = nullptr;
    QWidget* mitte = nullptr;
    QWidget* abstandZeile = nullptr;
    _MeterFeld* seil = nullptr;
    if (!gasse) {
        auto* zeile = new QHBoxLayout;
        zeile->setContentsMargins(0, 6, 0, 0);
        zeile->setSpacing(6);
        // The click closure copies only the step `d`; schieben() finds the fixture through teil_,
        // which zeigen() set before building the card.
        auto pfeil = [&](const QString& key, Icon icon, const QString& tipp, double d) {
            auto* b = new QToolButton;
            b->setObjectName(key);
            b->setFont(iconSchrift(20));
            b->setText(iconText(icon));
            b->setAutoRaise(true);
            b->setToolTip(tipp);
            connect(b, &QToolButton::clicked, this, [this, d] { schieben(d); });
            return b;
        };
        zeile->addWidget(pfeil(QStringLiteral("zugplan-nach-links"), ic::chevron_left,
                               l.waehle(QStringLiteral("Einen halben Meter nach links"), QStringLiteral("Half a metre to the left")), -0.5));
        // Shares its place between the arrows with the "Centre" label. Both have the same stretch
        // and seiteZeigen() shows just one of them, so the arrows do not jump.
        abstandZeile = new QWidget;
        auto* al = new QHBoxLayout(abstandZeile);
        al->setContentsMargins(0, 0, 0, 0);
        al->setSpacing(4);
        abstand = new _MeterFeld(state_, teilId, false);
        al->addWidget(abstand, 1);
        al->addWidget(ziText(QStringLiteral("m"), 12, QFont::Normal, ziGrau()));
        zeile->addWidget(abstandZeile, 1);
        auto* m = new ThemaLabel(l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre")), 0xFF5C5B56, 0xFF888780);
        m->setObjectName(QStringLiteral("zugplan-mitte"));
        m->setFont(schrift(13));
        m->setAlignment(Qt::AlignCenter);
        mitte = m;
        zeile->addWidget(mitte, 1);
        zeile->addWidget(pfeil(QStringLiteral("zugplan-nach-rechts"), ic::chevron_right,
                               l.waehle(QStringLiteral("Einen halben Meter nach rechts"), QStringLiteral("Half a metre to the right")), 0.5));
        l_->addLayout(zeile);
        l_->addWidget(_zpLabel(l.waehle(QStringLiteral("SEIL (m)"), QStringLiteral("CABLE (m)"))));
        seil = new _MeterFeld(state_, teilId, true);
        seil->setObjectName(QStringLiteral("zugplan-feld-seil"));
        l_->addWidget(seil);
    }

    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("ZUSATZ"), QStringLiteral("NOTE"))));
    auto* zusatz = new _Cell(f->zusatz, [this, teilId](const QString& t) { ops::fixturePlatzSetzen(state_, teilId, {.zusatz = t}); },
                             {.platzhalter = QStringLiteral("Schlaufe, 5 m Kabel…")});
    zusatz->setObjectName(QStringLiteral("zugplan-feld-zusatz"));
    l_->addWidget(zusatz);

    l_->addWidget(_zpLabel(l.waehle(QStringLiteral("HÄNGT AN"), QStringLiteral("HANGS ON"))));
    auto* an = new QComboBox;
    an->setObjectName(QStringLiteral("zugplan-an-zug"));
    an->setFont(schrift(13));
    // The id travels as item data, so the choice does not depend on the name shown.
    for (const Zug& z : p->zuege) an->addItem(z.name, z.id);
    an->setCurrentIndex(an->findData(zugId));
    // `activated` reports choices by the user only, so the setCurrentIndex() above does not
    // trigger a move.
    connect(an, &QComboBox::activated, this, [this, an, teilId, zugId](int i) {
        const QString ziel = an->itemData(i).toString();
        const Production* jetzt = state_.currentProduction();
        const Zug* b = jetzt ? ziZug(*jetzt, ziel) : nullptr;
        if (!b || ziel == zugId) return;
        // Copied before the update, because the bar pointer may not outlast a change to the
        // production. The fixture is fetched again below for the same reason.
        const bool aufGasse = b->gasse;
        // A fixture belongs to a bar through the text of its place, not through an id, so moving
        // it means writing the new bar's name there; zeigen() finds the bar again from that text.
        ops::updateFixture(state_, teilId, {.position = b->name});
        // A wing knows only "L" and "R". A fixture that hung in the centre with "M" is put on the
        // left when it moves there, while one with a side keeps it.
        if (const Fixture* f = fixtureMitId(state_, teilId); aufGasse && f && f->seite != u"L" && f->seite != u"R")
            ops::fixturePlatzSetzen(state_, teilId, {.seite = QStringLiteral("L")});
        waehleTeil_(teilId, false);
    });
    l_->addWidget(an);

    auto* ende = new QHBoxLayout;
    ende->setContentsMargins(0, 14, 0, 0);
    ende->setSpacing(8);
    auto* fertig = _zpKnopf(ic::check, l.zpFertig(), QStringLiteral("zugplan-fertig-unten"), [this, zugId] { waehleZug_(zugId); });
    fertig->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ende->addWidget(fertig, 1);
    DeleteButton* weg = _deleteBtn(l.waehle(QStringLiteral("Teil entfernen"), QStringLiteral("Remove item")), [this, teilId, zugId] {
        // Once the fixture is gone, its bar is selected, so the user stays with the rest of what
        // hangs there.
        state_.deleteFixture(teilId);
        waehleZug_(zugId);
    });
    weg->setObjectName(QStringLiteral("zugplan-teil-entfernen"));
    ende->addWidget(weg);
    l_->addLayout(ende);
    l_->addStretch(1);

    // Any side other than "L" or "R" counts as the centre, where a distance has no meaning and the
    // label takes the field's place. On a wing there is nothing to switch and the closure returns
    // at once.
    auto seiteZeigen = [this, teilId, abstandZeile, mitte] {
        const Fixture* jetzt = fixtureMitId(state_, teilId);
        if (!abstandZeile || !jetzt) return;
        const bool aussen = jetzt->seite == u"L" || jetzt->seite == u"R";
        abstandZeile->setVisible(aussen);
        mitte->setVisible(!aussen);
    };
    seiteZeigen();
    // Writes the stored values back into the fields that exist. The bar's name needs no refresh
    // here, as a changed name alters the signature and rebuilds the card.
    auffrischen_ << [this, teilId, name, adresse, kanal, zusatz, seite, abstand, seil, seiteZeigen] {
        const Fixture* jetzt = fixtureMitId(state_, teilId);
        if (!jetzt) return;
        if (auto* titel = findChild<GekuerzterText*>(QStringLiteral("zugplan-inspektor-titel"))) titel->setText(ziTitel(*jetzt));
        name->setZellText(jetzt->bezeichnung());
        adresse->setZellText(jetzt->adresse);
        kanal->setZellText(jetzt->channel);
        zusatz->setZellText(jetzt->zusatz);
        seite->aktualisieren();
        if (abstand) abstand->aktualisieren();
        if (seil) seil->aktualisieren();
        seiteZeigen();
    };
}

void _ZugInspektor::schieben(double d) {
    const Production* p = state_.currentProduction();
    const Fixture* f = p && teil_ ? fixtureMitId(state_, *teil_) : nullptr;
    if (!f) return;
    // From where the plan shows it: a part set to a side without a distance stands on
    // its half, and a half metre moves it from there.
    const double o = meterImPlan(*p, *f).value_or(0);
    // Positions run from minus half the stage width on the left to plus half on the right, with 0
    // in the centre. At a width of 10 the limits are -5 and 5, and a fixture at the edge stays
    // there.
    const double halb = p->zugplanBreite / 2;
    const double m = std::clamp(zugplan::ziehMeter(o + d), -halb, halb);
    // The signed position is split into side and distance: -0.5 becomes "L" with 0.5. Where
    // ziehMeter() leaves the sum as it is, a step of 0.5 to the right from there gives 0, stored
    // as "M" with distance 0, and one more gives "R" with 0.5.
    ops::fixturePlatzSetzen(state_, f->id,
                            {.seite = m > 0 ? QStringLiteral("R") : m < 0 ? QStringLiteral("L") : QStringLiteral("M"), .abstand = std::abs(m)});
}

}  // namespace kulisso
