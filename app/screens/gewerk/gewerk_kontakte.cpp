/*
 * Shows a department's contacts in a strip that opens and closes, and lets them be edited in
 * place. aufbauen reads the contacts from the app state and gives the list one entry per contact;
 * the list has KontaktZeile rows made and filled through zeigen. Edits, deletions, additions and
 * imports go to AppStateScheduleOps, and the strip follows AppState::changed for the result. A row
 * paints its token and delete button itself, so it also keeps the button's hover, press and scale,
 * and an accessible object of its own represents the button.
 */
#include "screens/gewerk/gewerk_kontakte.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "views/stil/glyph_token.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/listen/sicht_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWindow>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kulisso {

namespace {

// Chooses by the theme at the moment of the call. A colour kept in a palette goes stale when the
// theme changes, which is why aufbauen sets its palette colours anew each time it gets that far.
QColor ksFarbe(quint32 hell, quint32 dunkel) { return QColor::fromRgba(AppTheme::dunkel ? dunkel : hell); }

// Does nothing when the colour is already set, so repeated builds leave the palette alone. The
// colour shows only on a widget that fills its own background, as the divider line is told to.
void ksFuellen(QWidget* w, const QColor& farbe) {
    if (w->palette().color(QPalette::Window) == farbe) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, farbe);
    w->setPalette(pal);
}

// The rows' height at most before they scroll.
constexpr int kKsHoechstens = 300;
constexpr int kKsZeile = 36;  // a row with its gap below

// kontaktFarbe picks from this by position: a changed order gives existing contacts other colours,
// and a changed length needs the modulus there changed too.
constexpr quint32 kKsPalette[12] = {0xFFE24B4A, 0xFF378ADD, 0xFFEF9F27, 0xFF639922, 0xFF7F77DD, 0xFFD4537E,
                                    0xFF26A69A, 0xFFBA7517, 0xFF8E44AD, 0xFF16A085, 0xFFD85A30, 0xFF5DADE2};

// A row's key: the contact's id and which of the contacts with that id it is, so that
// two contacts sharing an id still get a row each.
QString ksSchluessel(const QString& id, int n) { return id + QChar(0x1f) + QString::number(n); }

// The header of the strip: icon, title, count, chevron; a tap opens or closes it.
class KsKopf : public Hoverable {
public:
    explicit KsKopf(QWidget* parent) : Hoverable(parent) {
        setDruckSkala(1.0);
        setTreffer(Treffer::Flaeche);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(8 + 20 + 8);
        setObjectName(QStringLiteral("kontakte-kopf"));
    }
    void zeigen(const QString& titel, const QColor& farbe, int zahl, bool offen) {
        titel_ = titel;
        farbe_ = farbe;
        zahl_ = zahl;
        offen_ = offen;
        update();
    }
    QString titel() const { return titel_; }
    int zahl() const { return zahl_; }

protected:
    // Lays the parts out from the left with a running x: icon at 18, title at 18 + 15 + 6 = 39,
    // then the badge 6 px after the title. The chevron is placed from the right edge instead, so a
    // longer title does not move it.
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        qreal x = 18;
        const qreal mitte = height() / 2.0;
        zeichneIcon(p, QRectF(x, mitte - 7.5, 15, 15), ic::contacts, farbe_, 15);
        x += 15 + 6;
        QFont f = schrift(12, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        p.setFont(f);
        p.setPen(ksFarbe(0xFF5C5B56, 0xFF888780));
        const int tb = QFontMetrics(f).horizontalAdvance(titel_);
        p.drawText(QRectF(x, 0, tb + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, titel_);
        x += tb + 2;
        // A count of zero gets no badge. The badge is the number's width plus 12, and its corner
        // radius of 8 is half its height of 16, which makes the ends round.
        if (zahl_ > 0) {
            x += 6;
            const QFont bf = schrift(10, QFont::Bold);
            const QString z = QString::number(zahl_);
            const QRectF badge(x, mitte - 8, QFontMetrics(bf).horizontalAdvance(z) + 12, 16);
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(farbe_, 0.14));
            p.drawRoundedRect(badge, 8, 8);
            p.setFont(bf);
            p.setPen(farbe_);
            p.drawText(badge, Qt::AlignCenter, z);
        }
        zeichneIcon(p, QRectF(width() - 18 - 18, mitte - 9, 18, 18), offen_ ? ic::expand_less : ic::expand_more,
                    ksFarbe(0xFF8E8D88, 0xFF5F5E5A), 18);
    }

private:
    QString titel_;
    QColor farbe_;
    int zahl_ = 0;
    bool offen_ = false;
};

}  // namespace

QColor kontaktFarbe(const QString& id) {
    // FNV-1a: the same value for the same id in every run (QHash's seed changes per run).
    quint32 h = 2166136261u;
    for (const QChar c : id) {
        // Works on UTF-16 units, and the unsigned product wraps at 32 bits as the hash expects.
        // The id "a" ends at 3826002220; modulo 12 that is 4, so the contact gets 0xFF7F77DD. With
        // twelve colours, different ids can share one.
        h ^= c.unicode();
        h *= 16777619u;
    }
    return QColor::fromRgba(kKsPalette[h % 12]);
}

// The name counts first, then the role, then "?". A name of blanks with the role "caller" gives
// "C". A first character outside the basic plane takes two UTF-16 units, and cutting it after one
// would leave half a character.
QString kontaktGlyphe(const Contact& c) {
    const QString n = c.name.trimmed();
    const QString q = n.isEmpty() ? c.role.trimmed() : n;
    return q.isEmpty() ? QStringLiteral("?") : q.left(q.at(0).isHighSurrogate() ? 2 : 1).toUpper();
}

// The house contacts that the strip can still offer, in the house's order. One without a
// department fits any department, and one with neither name nor role is left out.
QList<Contact> hausKandidaten(const QList<Contact>& haus, const QString& gewerk, const QList<Contact>& kontakte) {
    QList<Contact> r;
    for (const Contact& h : haus) {
        if (!h.gewerk.isEmpty() && h.gewerk != gewerk) continue;
        const QString name = h.name.trimmed(), rolle = h.role.trimmed();
        if (name.isEmpty() && rolle.isEmpty()) continue;
        bool schonDa = false;
        // Name and role, trimmed but case-sensitive, decide whether a contact is already there;
        // phone and note do not count. A house entry " Caller " without a name is dropped if the
        // department has a nameless "Caller". Two equal house entries are both offered, since they
        // are not compared with each other.
        for (const Contact& k : kontakte)
            if (k.name.trimmed() == name && k.role.trimmed() == rolle) {
                schonDa = true;
                break;
            }
        if (!schonDa) r.append(h);
    }
    return r;
}

namespace {
constexpr int kKzToken = 30;
constexpr int kKzNachToken = 10;
constexpr int kKzLuecke = 8;
constexpr int kKzUnten = 6;
// The delete button as a `DeleteButton` of icon size 16 is: 24 px square, shrinking to
// 0.9 while pressed.
constexpr int kKzLoeschIcon = 16;
constexpr int kKzLoeschen = kKzLoeschIcon + 8;
constexpr qreal kKzLoeschDruck = 0.9;

// The painted delete button for assistive tools: a button with the tooltip as its
// name, its place on screen, and its press action.
class LoeschZugang : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit LoeschZugang(KontaktZeile* zeile) : zeile_(zeile) {}
    // An assistive tool may still hold this interface when the row is gone. The QPointer is null
    // by then, and the methods that read the row test it first.
    bool isValid() const override { return !zeile_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return zeile_ ? zeile_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return zeile_ ? QAccessible::queryAccessibleInterface(zeile_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return zeile_ && (t == QAccessible::Name || t == QAccessible::Help) ? zeile_->loeschTipp() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Assistive tools expect screen coordinates, while the row keeps the rectangle in its own. The
    // size is the unscaled one, also while the button is drawn smaller under a press.
    QRect rect() const override {
        if (!zeile_) return {};
        const QRect r = zeile_->loeschRechteck();
        return {zeile_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!zeile_ || !zeile_->isVisible()) s.invisible = true;
        if (zeile_ && !zeile_->isEnabled()) s.disabled = true;
        s.hotTracked = zeile_ && zeile_->loeschHover();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Deletes straight away, without the press animation. The deletion may end the row and this
    // object with it, so nothing may follow the call.
    void doAction(const QString& name) override {
        if (name == pressAction() && zeile_ && zeile_->isEnabled()) zeile_->loeschen();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<KontaktZeile> zeile_;
};

// The row for assistive tools: its cells, and its painted delete button last.
class KontaktZeilenZugang : public QAccessibleWidget {
public:
    explicit KontaktZeilenZugang(KontaktZeile* zeile) : QAccessibleWidget(zeile) {}
    // No QObject stands behind the button's interface whose end would clear it from Qt's registry,
    // so it is removed here by its id. The id stays 0 if no one ever asked for the button.
    ~KontaktZeilenZugang() override {
        if (knopfId_) QAccessible::deleteAccessibleInterface(knopfId_);
    }
    // The painted button is no child widget, so it is counted on top and takes the index after the
    // last one: with four cells counted, they are 0 to 3 and the button is 4. child and
    // indexOfChild have to keep to the same numbering.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int i) const override {
        return i == QAccessibleWidget::childCount() ? knopf() : QAccessibleWidget::child(i);
    }
    // Compares with the stored pointer and does not create the button just to answer. The test of
    // c keeps a null argument from matching a button that does not exist yet.
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && c == knopf_ ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(c);
    }
    // The button is asked first, because the base class knows only real child widgets and would
    // not find it.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (knopf()->rect().contains(x, y)) return knopf();
        return QAccessibleWidget::childAt(x, y);
    }

private:
    // Made on first use and then kept, so that every query gets the same object and indexOfChild
    // can recognise it by its pointer. The members are mutable because the const queries may be
    // the first to need it.
    QAccessibleInterface* knopf() const {
        if (!knopf_) {
            knopf_ = new LoeschZugang(static_cast<KontaktZeile*>(widget()));
            knopfId_ = QAccessible::registerAccessibleInterface(knopf_);
        }
        return knopf_;
    }
    mutable QAccessibleInterface* knopf_ = nullptr;
    mutable QAccessible::Id knopfId_ = 0;
};

// Qt asks the installed factories about objects of many kinds; a null answer leaves an object that
// is not a contact row to the others.
QAccessibleInterface* kontaktZeilenZugang(const QString&, QObject* o) {
    if (auto* zeile = qobject_cast<KontaktZeile*>(o)) return new KontaktZeilenZugang(zeile);
    return nullptr;
}
}  // namespace

KontaktZeile::KontaktZeile(AppState& s, QWidget* parent)
    : QWidget(parent), s_(s), glyphe_(QStringLiteral("?")), tokenFarbe_(QColor::fromRgba(kKsPalette[0])) {
    // Builds a cell whose commit sends a change with only that cell's field set. The id is read
    // when the edit arrives, not when the cell is made, so a row that has been given another
    // contact writes to the one it shows now.
    const auto zelle = [&](auto setzen) {
        _Cell::Optionen o;
        return new _Cell(QString(), [this, setzen](const QString& t) {
            AppStateScheduleOps::ContactAenderung a;
            setzen(a, t);
            AppStateScheduleOps::updateContact(s_, id_, a);
        }, o, this);
    };
    rolle_ = zelle([](auto& a, const QString& t) { a.role = t; });
    name_ = zelle([](auto& a, const QString& t) { a.name = t; });
    telefon_ = zelle([](auto& a, const QString& t) { a.phone = t; });
    notiz_ = zelle([](auto& a, const QString& t) { a.note = t; });
    // The pointer over the button shows without a press; a cell the pointer enters
    // takes the hover from it.
    setMouseTracking(true);
    for (_Cell* c : {rolle_, name_, telefon_, notiz_}) c->installEventFilter(this);
    // The static initialiser installs the factory once, with the first row; the comma expression
    // only gives it a value to hold.
    static const bool zugang = (QAccessible::installFactory(kontaktZeilenZugang), true);
    Q_UNUSED(zugang);
    texte();
}

KontaktZeile::~KontaktZeile() = default;

void KontaktZeile::loeschen() { AppStateScheduleOps::deleteContact(s_, id_); }

// Can be called again on the same row with another contact. The id, the object names and the cell
// texts are all replaced, so nothing of the earlier contact remains; the token is repainted only
// if its glyph or colour differs.
void KontaktZeile::zeigen(const Contact& c) {
    id_ = c.id;
    setObjectName(QStringLiteral("kontakt-") + c.id);
    rolle_->setObjectName(QStringLiteral("kontakt-role-") + c.id);
    name_->setObjectName(QStringLiteral("kontakt-name-") + c.id);
    telefon_->setObjectName(QStringLiteral("kontakt-phone-") + c.id);
    notiz_->setObjectName(QStringLiteral("kontakt-note-") + c.id);
    rolle_->setZellText(c.role);
    name_->setZellText(c.name);
    telefon_->setZellText(c.phone);
    notiz_->setZellText(c.note);
    const QString glyphe = kontaktGlyphe(c);
    const QColor farbe = kontaktFarbe(c.id);
    if (glyphe != glyphe_ || farbe != tokenFarbe_) {
        glyphe_ = glyphe;
        tokenFarbe_ = farbe;
        update(tokenRechteck());
    }
}

// Needs the four cells to exist, so the constructor calls it last. The delete text is stored
// because the painted button has no widget to hold it: the tooltip and the accessible name both
// read it from here.
void KontaktZeile::texte() {
    const AppLocalizations& l = AppLocalizations::of(this);
    rolle_->setPlatzhalter(l.waehle(QStringLiteral("Funktion (Leitung, Caller …)"), QStringLiteral("Function (head, caller …)")));
    name_->setPlatzhalter(QStringLiteral("Name"));
    telefon_->setPlatzhalter(l.waehle(QStringLiteral("Telefon"), QStringLiteral("Phone")));
    notiz_->setPlatzhalter(l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note")));
    loeschTipp_ = l.waehle(QStringLiteral("Kontakt löschen"), QStringLiteral("Delete contact"));
}

void KontaktZeile::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) texte();
}

// In a row 36 px high, 30 remain above the lower gap and the token fills them from y = 0. Right to
// left, in a row 600 px wide, it sits at x = 570.
QRect KontaktZeile::tokenRechteck() const {
    const int hoehe = std::max(0, height() - kKzUnten);
    return QStyle::visualRect(layoutDirection(), rect(),
                              QRect(0, std::max(0, (hoehe - kKzToken) / 2), kKzToken, kKzToken));
}

// Token, gap of 10, the cells sharing the width 2 : 3 : 2 : 3 with gaps of 8, gap of 8,
// delete button; each centred in the height above the gap of 6 below the row (a cell
// taller than that keeps its height from the top), mirrored right to left.
void KontaktZeile::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int hoehe = std::max(0, height() - kKzUnten);
    // The fixed parts take 30 + 10 + 4 * 8 + 24 = 96 px; the fourth gap is the one before the
    // button. At a width of 600 the cells share 504 as 100, 152, 100 and 152, start at 40, 148,
    // 308 and 416, and the button ends flush at 576 + 24 = 600. Below 96 the cells get no width.
    const int frei = std::max(0, width() - kKzToken - kKzNachToken - 4 * kKzLuecke - kKzLoeschen);
    const auto ort = [this, hoehe](int x, int breite, int h) {
        const int y = std::max(0, (hoehe - h) / 2);
        return QStyle::visualRect(layoutDirection(), rect(), QRect(x, y, breite, h));
    };
    const auto setzen = [&ort](QWidget* w, int x, int breite, int h) { w->setGeometry(ort(x, breite, h)); };
    int x = kKzToken + kKzNachToken;
    int vergeben = 0, anteileBisher = 0;
    const std::pair<_Cell*, int> zellen[] = {{rolle_, 2}, {name_, 3}, {telefon_, 2}, {notiz_, 3}};
    for (const auto& [zelle, anteil] : zellen) {
        // With 503 px free the running sums 2, 5, 7 and 10 give the widths 100, 151, 101 and 151.
        // Rounded one by one they would be 100, 150, 100 and 150, three pixels short. The shares
        // have to add up to the divisor 10.
        anteileBisher += anteil;
        // Rounded on the running sum, so the widths add up to the free width exactly.
        const int breite = frei * anteileBisher / 10 - vergeben;
        vergeben += breite;
        setzen(zelle, x, breite, zelle->height());
        x += breite + kKzLuecke;
    }
    const QRect knopf = ort(x, kKzLoeschen, kKzLoeschen);
    // Both places are repainted: the old one to clear the button, the new one to draw it.
    if (knopf != loeschRechteck_) {
        update(loeschRechteck_);
        loeschRechteck_ = knopf;
        update(loeschRechteck_);
    }
}

void KontaktZeile::paintEvent(QPaintEvent* e) {
    const QRect token = tokenRechteck();
    // Hover and animation steps repaint only the button's rectangle, so the token is then skipped,
    // and the other way round.
    const bool mitToken = e->rect().intersects(token), mitKnopf = e->rect().intersects(loeschRechteck_);
    if (!mitToken && !mitKnopf) return;
    QPainter p(this);
    if (mitToken) {
        // Without the restore, the button's translation below would start from the token's corner
        // instead of the row's.
        p.save();
        p.translate(token.topLeft());
        glyphTokenMalen(p, kKzToken, glyphe_, std::nullopt, tokenFarbe_, false);
        p.restore();
    }
    if (mitKnopf) {
        // As a `Hoverable` paints: smoothed, scaled about the centre while pressed.
        p.translate(loeschRechteck_.topLeft());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (!qFuzzyCompare(loeschSkala_, 1.0)) {
            const QPointF mitte = QRectF(0, 0, kKzLoeschen, kKzLoeschen).center();
            // Moving the centre to the origin before scaling keeps it in place: at 0.9 the 24 px
            // square is drawn from 1.2 to 22.8 on both axes.
            p.translate(mitte);
            p.scale(loeschSkala_, loeschSkala_);
            p.translate(-mitte);
        }
        loeschKnopfMalen(p, QRect(0, 0, kKzLoeschen, kKzLoeschen), loeschHover_, kKzLoeschIcon);
    }
}

// Hover and press are changed only here, so the cursor and the repaint keep in step with them. The
// cursor is touched only when the hover itself changes.
void KontaktZeile::loeschZustand(bool hover, bool druck) {
    if (hover == loeschHover_ && druck == loeschDruck_) return;
    if (hover != loeschHover_) {
        if (hover) setCursor(Qt::PointingHandCursor);
        else unsetCursor();
    }
    loeschHover_ = hover;
    loeschDruck_ = druck;
    update(loeschRechteck_);
}

void KontaktZeile::loeschSkalaNach(qreal ziel, int ms) {
    if (!loeschAnimation_) {
        loeschAnimation_ = new QVariantAnimation(this);
        loeschAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(loeschAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            loeschSkala_ = v.toReal();
            update(loeschRechteck_);
        });
    }
    // Stopped before the comparison: if the scale happened to equal the target in mid-run, an
    // animation still running would carry it on to the earlier target.
    loeschAnimation_->stop();
    if (qFuzzyCompare(loeschSkala_, ziel)) return;
    loeschAnimation_->setStartValue(loeschSkala_);
    loeschAnimation_->setEndValue(ziel);
    loeschAnimation_->setDuration(ms);
    loeschAnimation_->start();
}

void KontaktZeile::mouseMoveEvent(QMouseEvent* e) {
    // While pressed the button stays pressed; it shows whether a release would delete.
    const bool drueber = loeschRechteck_.contains(e->position().toPoint());
    if (!loeschDruck_) loeschZustand(drueber, false);
    QWidget::mouseMoveEvent(e);
}

void KontaktZeile::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !loeschRechteck_.contains(e->position().toPoint())) return QWidget::mousePressEvent(e);
    // Qt sends the release to the widget that took the press, so it arrives here even when the
    // pointer has moved off the button by then.
    e->accept();
    loeschZustand(true, true);
    loeschSkalaNach(kKzLoeschDruck, Hoverable::kZuDruckMs);
}

void KontaktZeile::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !loeschDruck_) return QWidget::mouseReleaseEvent(e);
    e->accept();
    // Deletes only if the pointer is over the button at release; dragging off it and letting go
    // cancels.
    const bool drinnen = loeschRechteck_.contains(e->position().toPoint());
    loeschZustand(drinnen, false);
    loeschSkalaNach(1.0, Hoverable::kZurueckMs);
    // The deletion rebuilds the strip, which may end this row: it comes last.
    if (drinnen) loeschen();
}

void KontaktZeile::leaveEvent(QEvent* e) {
    // The scale comes first, because loeschZustand clears the press flag tested here. With the
    // flag cleared, a later release goes to the base class and deletes nothing.
    if (loeschDruck_) loeschSkalaNach(1.0, Hoverable::kZurueckMs);
    loeschZustand(false, false);
    QWidget::leaveEvent(e);
}

// Resets the scale at once instead of animating it, so a row shown again starts with the button at
// full size and without hover.
void KontaktZeile::hideEvent(QHideEvent* e) {
    if (loeschAnimation_) loeschAnimation_->stop();
    loeschSkala_ = 1.0;
    loeschZustand(false, false);
    QWidget::hideEvent(e);
}

bool KontaktZeile::eventFilter(QObject* o, QEvent* e) {
    // Moving into a child cell sends the row no Leave event, so the cell's Enter is what ends the
    // hover. The event itself goes on to the cell.
    if (e->type() == QEvent::Enter && !loeschDruck_) loeschZustand(false, false);
    return QWidget::eventFilter(o, e);
}

bool KontaktZeile::event(QEvent* e) {
    // Enter brings the position along, so the hover is right even before the first mouse move.
    if (e->type() == QEvent::Enter) loeschZustand(loeschRechteck_.contains(static_cast<QEnterEvent*>(e)->position().toPoint()), false);
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        // The last argument limits the tip to the button's rectangle: Qt hides it once the pointer
        // leaves that area, although it is still over the same widget.
        if (loeschRechteck_.contains(h->pos())) QToolTip::showText(h->globalPos(), loeschTipp_, this, loeschRechteck_);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// The strip's parts and the data of its last build. The widgets belong to their Qt parents; the
// strip's destructor deletes only this holder.
class _ContactsStrip::Umsetzung {
public:
    KsKopf* kopf = nullptr;
    QWidget* linie = nullptr;
    QWidget* koerper = nullptr;
    SichtListe* zeilen = nullptr;
    QLabel* leer = nullptr;
    PillButton* hinzu = nullptr;
    PillButton* haus = nullptr;
    // What the house menu offers; refreshed by a build only while the strip is open.
    QList<Contact> kandidaten;
    QList<Contact> kontakte;  // as of the last build, which the rows show
};

_ContactsStrip::_ContactsStrip(AppState& state, QString gewerk, QColor farbe, QWidget* parent)
    : StandAnsicht(parent), s_(state), gewerk_(std::move(gewerk)), farbe_(std::move(farbe)), u_(new Umsetzung) {
    setObjectName(QStringLiteral("kontakte-streifen"));
    auto* spalte = new QVBoxLayout(this);
    // The bottom pixel stays free of child widgets, since paintEvent draws the lower border there.
    spalte->setContentsMargins(0, 0, 0, 1);
    spalte->setSpacing(0);
    u_->kopf = new KsKopf(this);
    u_->kopf->setTap([this] { umschalten(); });
    spalte->addWidget(u_->kopf);
    u_->linie = new QWidget(this);
    u_->linie->setFixedHeight(1);
    u_->linie->setAutoFillBackground(true);
    spalte->addWidget(u_->linie);
    u_->koerper = new QWidget(this);
    auto* k = new QVBoxLayout(u_->koerper);
    k->setContentsMargins(18, 8, 18, 12);
    k->setSpacing(0);
    // Many contacts scroll inside the strip instead of pushing the page out of the
    // window; only the rows in view are made.
    u_->zeilen = new SichtListe(
        [this](const SichtListe::Eintrag&) -> QWidget* { return new KontaktZeile(s_, nullptr); },
        [this](QWidget* w, const SichtListe::Eintrag& e) {
            // Finds the contact by id and by its place among those sharing the id; n falls only on
            // a matching id. With zahl 1 the first match is passed over and the second shown.
            // Without a match the row stays as it is.
            int n = e.zahl;
            for (const Contact& c : std::as_const(u_->kontakte))
                if (c.id == e.a && n-- == 0) {
                    static_cast<KontaktZeile*>(w)->zeigen(c);
                    return;
                }
        },
        u_->koerper);
    u_->zeilen->setObjectName(QStringLiteral("kontakte-zeilen"));
    u_->zeilen->setFrameShape(QFrame::NoFrame);
    k->addWidget(u_->zeilen);
    u_->leer = new QLabel(u_->koerper);
    u_->leer->setObjectName(QStringLiteral("kontakte-leer"));
    u_->leer->setWordWrap(true);
    u_->leer->setFont(schrift(12));
    u_->leer->setContentsMargins(0, 6, 0, 6);
    k->addWidget(u_->leer);
    k->addSpacing(6);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(8);
    // Reads gewerk_ when tapped, so the button needs no new handler after setGewerk.
    u_->hinzu = _addButton(QString(), [this] { AppStateScheduleOps::addContact(s_, gewerk_); }, u_->koerper);
    u_->hinzu->setObjectName(QStringLiteral("kontakt-hinzufuegen"));
    knoepfe->addWidget(u_->hinzu);
    u_->haus = new PillButton(ic::house, QString(), [this] { hausMenue(); }, true, u_->koerper);
    u_->haus->setObjectName(QStringLiteral("kontakt-aus-haus"));
    knoepfe->addWidget(u_->haus);
    knoepfe->addStretch(1);
    k->addLayout(knoepfe);
    spalte->addWidget(u_->koerper);
    // The production's contacts, the house's and the language.
    folgen(&s_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen | Aenderung::Auswahl);
}

_ContactsStrip::~_ContactsStrip() { delete u_; }

void _ContactsStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ksFarbe(0xFFFFFFFF, 0xFF242424));
    p.fillRect(QRect(0, height() - 1, width(), 1), ksFarbe(0xFFD8D5CF, 0xFF3A3A38));
}

// Equal values cause no build. The open or closed state is kept when the department changes.
void _ContactsStrip::setGewerk(const QString& gewerk, const QColor& farbe) {
    if (gewerk == gewerk_ && farbe == farbe_) return;
    gewerk_ = gewerk;
    farbe_ = farbe;
    neuAufbauen();
}

void _ContactsStrip::umschalten() {
    offen_ = !offen_;
    neuAufbauen();
}

void _ContactsStrip::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // Stored before the list gets its entries, because the function that fills the rows looks the
    // contacts up in this copy.
    u_->kontakte = AppStateScheduleOps::contactsForGewerk(s_, gewerk_);
    const QList<Contact>& kontakte = u_->kontakte;
    update();
    ksFuellen(u_->linie, ksFarbe(0xFFD8D5CF, 0xFF3A3A38));
    u_->kopf->zeigen(l.waehle(QStringLiteral("Kontakte / Zuständigkeiten"), QStringLiteral("Contacts / responsibilities")),
                     farbe_, int(kontakte.size()), offen_);
    u_->linie->setVisible(offen_);
    u_->koerper->setVisible(offen_);
    // A closed strip brings only its header up to date, so the count stays right. The rest may go
    // stale, since umschalten builds again on opening.
    if (!offen_) return;
    QVector<SichtListe::Eintrag> eintraege;
    QHash<QString, int> gesehen;
    for (const Contact& c : kontakte) {
        // Numbers the contacts that share an id: the ids a, b, a get 0, 0 and 1. The number makes
        // the entry's key unique and, as zahl, leads the row back to its contact.
        const int n = gesehen[c.id]++;
        eintraege.append({.schluessel = ksSchluessel(c.id, n), .art = 1, .hoehe = kKsZeile, .a = c.id, .zahl = n});
    }
    // Three contacts give 108 px and eight give 288; nine would need 324, so the height stays at
    // 300 and the list scrolls. It has to be set before the entries are moved away below.
    u_->zeilen->setFixedHeight(std::min(int(eintraege.size()) * kKsZeile, kKsHoechstens));
    u_->zeilen->setVisible(!kontakte.isEmpty());
    u_->zeilen->setEintraege(std::move(eintraege));
    u_->leer->setVisible(kontakte.isEmpty());
    u_->leer->setText(l.waehle(QStringLiteral("Noch keine Kontakte, z. B. Gewerksleitung, wer callt, Inspizienz."),
                               QStringLiteral("No contacts yet, e.g. department heads, who calls, stage management.")));
    QPalette pal = u_->leer->palette();
    pal.setColor(QPalette::WindowText, ksFarbe(0xFF8E8D88, 0xFF5F5E5A));
    u_->leer->setPalette(pal);
    u_->hinzu->setLabel(l.waehle(QStringLiteral("Kontakt hinzufügen"), QStringLiteral("Add contact")));
    _houseImportButton(kontakte);
}

// Compares with the contacts just read, so a house contact is no longer offered once the
// department has one with the same name and role. With no candidates the button disappears.
void _ContactsStrip::_houseImportButton(const QList<Contact>& kontakte) {
    const QList<Contact>& haus = s_.houseProfile.contacts;
    u_->kandidaten = haus.isEmpty() ? QList<Contact>() : hausKandidaten(haus, gewerk_, kontakte);
    u_->haus->setVisible(!u_->kandidaten.isEmpty());
    u_->haus->setLabel(AppLocalizations::of(this).waehle(QStringLiteral("Aus Haus übernehmen"), QStringLiteral("Take from the house")));
}

void _ContactsStrip::hausMenue() {
    if (u_->kandidaten.isEmpty() || !u_->haus->isVisible()) return;
    auto* menue = new QMenu(this);
    menue->setObjectName(QStringLiteral("kontakt-haus-menue"));
    // popup returns at once, so the menu cannot be deleted at the end of this function; it deletes
    // itself when it closes.
    menue->setAttribute(Qt::WA_DeleteOnClose);
    menue->setStyleSheet(QStringLiteral("QMenu { background: %1; } QMenu::item { min-height: 36px; padding: 6px 16px; font-size: 12.5px; }")
                             .arg(ksFarbe(0xFFFFFFFF, 0xFF242424).name()));
    const QColor grau = ksFarbe(0xFF5C5B56, 0xFF888780);
    const QFontMetrics fm(schrift(12.5));
    for (const Contact& c : u_->kandidaten) {
        // Only filled parts are joined, so no separator stands alone: a role "Caller" without a
        // name reads just "Caller". hausKandidaten lets through only contacts with at least one of
        // the two.
        QStringList teile;
        if (!c.role.trimmed().isEmpty()) teile << c.role.trimmed();
        if (!c.name.trimmed().isEmpty()) teile << c.name.trimmed();
        QAction* a = menue->addAction(alsQIcon(ic::person_outline, grau, 15), fm.elidedText(teile.join(QStringLiteral(" · ")), Qt::ElideRight, 320));
        // The contact is captured by value, so the entry still imports the one it shows if a build
        // replaces the candidates while the menu is open.
        connect(a, &QAction::triggered, this, [this, c] { AppStateScheduleOps::importHouseContact(s_, c, gewerk_); });
    }
    menue->popup(u_->haus->mapToGlobal(QPoint(0, u_->haus->height())));
}

}  // namespace kulisso
