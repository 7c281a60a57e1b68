/*
 * Shows the set changes of a production beside an editable card for the picked one, or one run
 * sheet per person. A pick travels as a string key: _waehle turns it into a cue or change id,
 * aufbauen finds the entry for it, and list, chooser and card are filled from there. Edits go to
 * the app state, and the view follows its change signal. Widgets keep ids and keys, not entries,
 * and look the entry up anew when they paint or store. The card is built anew when its structure
 * changes; otherwise its refreshers update the fields in place.
 */
#include "screens/technik/umbauplan_ansicht.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/technik/feld_verlassen.h"
#include "screens/technik/technik_teile.h"
#include "screens/technik/umbau_neu.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/technik/buehnenbild.h"
#include "utils/technik/umbau_balken.h"
#include "utils/technik/umbau_zeit.h"
#include "utils/technik/umbauplan.h"
#include "utils/technik/zugbuch.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"
#include "views/stil/gewerk_farbe.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

namespace kulisso {

namespace {

// An entry's key is one of these prefixes plus an id, so cue "c7" has the key "umbau-cue-c7".
// _waehle cuts the prefix off again, and list rows carry the key as object name. Neither prefix
// begins with the other, so a key fits one of them at most.
const QString kUpCue = QStringLiteral("umbau-cue-");
const QString kUpOhne = QStringLiteral("umbau-ohne-");
// From this view width on, the list stands beside the card; below it, the chooser button takes its
// place. 900 counts as wide, 899 as narrow.
constexpr int kUpBreitAb = 900;
constexpr int kUpTabelle = 980;  // the card width at which the task table fits

QColor upAkzent() { return gewerkQFarbe(QStringLiteral("technik")); }
QColor upRot() { return gewerkFarbe(0xFFC62828, 0xFFA32D2D); }
QColor upLeise() { return gewerkFarbe(0xFF5C5B56, 0xFF888780); }

// The cue comes before the change. A cue without a change therefore keeps its key when its first
// change is made, and the selection and the card stay on the same entry. An entry with neither
// gives an empty key.
QString upSchluessel(const UmbauListenEintrag& e) {
    if (e.cue) return kUpCue + e.cue->id;
    return e.umbau ? kUpOhne + e.umbau->id : QString();
}

// A scene's short name: its title before the first ":", trimmed; the whole title when
// nothing stands before it.
QString upSzeneKurz(const Scene& s) {
    const QString vor = s.title.section(u':', 0, 0).trimmed();
    return vor.isEmpty() ? s.title : vor;
}

// For a cue, number and title are joined by one space, and an empty part leaves no stray space:
// "T3" and "Hain" give "T3 Hain", a missing number gives "Hain". An entry without a cue takes the
// title that umbauTitel makes for its change.
QString upTitel(const Production& p, const UmbauListenEintrag& e, const AppLocalizations& l) {
    if (e.cue) {
        QStringList teile;
        if (const QString n = e.cue->displayNum(); !n.isEmpty()) teile << n;
        if (const QString t = e.cue->title.trimmed(); !t.isEmpty()) teile << t;
        return teile.join(u' ');
    }
    return e.umbau ? umbauTitel(p, *e.umbau, l.waehle(QStringLiteral("nach"), QStringLiteral("after"))) : QString();
}

// With a cue, the cue's length is the planned time and the change's own soll is not consulted. The
// planned-time field in bauen stores by the same split; the two must agree, or a typed time would
// not show up again.
std::optional<int64_t> upGeplant(const UmbauListenEintrag& e) {
    if (e.cue) return cueDauerSekunden(*e.cue);
    return e.umbau ? e.umbau->soll : std::nullopt;
}

// The rule behind the red dot: two tasks of one person at once, or less time planned than needed.
// Equal is enough: 60 planned for 60 needed is no conflict, 59 is. Without a planned time the
// second half does not apply. The card's refresher works out its red frame by the same rule, so
// change both together.
bool upKonflikt(const UmbauListenEintrag& e) {
    if (!e.umbau) return false;
    const std::optional<int64_t> geplant = upGeplant(e);
    return !umbauGleichzeitig(*e.umbau).isEmpty() || (geplant && *geplant < umbauNoetig(*e.umbau));
}

QString upAufgabenText(const AppLocalizations& l, qsizetype n) {
    return l.anzahl(n, QStringLiteral("%1 Aufgabe"), QStringLiteral("%1 Aufgaben"), QStringLiteral("%1 task"), QStringLiteral("%1 tasks"));
}

// Callers hold just the key between events and come here for the entry as it is now, since an edit
// may have replaced or removed it. The list is worked out anew for the search. No value means that
// the entry is gone, and callers then draw or store nothing.
std::optional<UmbauListenEintrag> upEintrag(const Production& p, const QString& schluessel) {
    for (const UmbauListenEintrag& e : umbauListe(p))
        if (upSchluessel(e) == schluessel) return e;
    return std::nullopt;
}

// The chooser that stands for the list in the narrow layout: the selected entry's title
// in bold, "anderer Cue" and a drop-down arrow on the accent colour, with a swap icon. A
// tap opens the entries below it, one line each, in a list that makes only the rows in
// view (a show can hold hundreds of technical cues).
class UpWahlKnopf : public Hoverable {
public:
    using Wahl = std::function<void(const QString& schluessel)>;
    UpWahlKnopf(AppState& s, Wahl wahl) : s_(s), wahl_(std::move(wahl)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(36);
        setDruckSkala(0.98);
        setTap([this] { oeffnen(); });
    }
    void setTitel(const QString& titel) {
        titel_ = titel;
        update();
    }
    QString titel() const { return titel_; }
    // The list below the button (none while closed).
    QListView* liste() const { return liste_; }

    // Builds the popup afresh at each opening, so it shows the production of that moment and needs
    // no refresh while closed. Without a production nothing opens.
    void oeffnen() {
        const Production* p = s_.currentProduction();
        if (!p) return;
        const AppLocalizations& l = AppLocalizations::of(this);
        auto* popup = new QFrame(this, Qt::Popup);
        popup->setObjectName(QStringLiteral("umbau-wahl-menue"));
        // Closing deletes the popup and with it the list and the model, which are its child and
        // grandchild. liste_ is a QPointer and turns null by itself.
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(popup);
        v->setContentsMargins(2, 2, 2, 2);
        auto* liste = new QListView(popup);
        liste->setObjectName(QStringLiteral("umbau-wahl-liste"));
        // Lets the view take the first row's height for the others instead of measuring hundreds
        // of rows. The popup's height below is reckoned from that one row as well.
        liste->setUniformItemSizes(true);
        liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
        liste->setTextElideMode(Qt::ElideRight);
        liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* modell = new QStandardItemModel(liste);
        const QFont fett = schrift(13, QFont::Bold), normal = schrift(13);
        int breitester = 0;
        for (const UmbauListenEintrag& e : umbauListe(*p)) {
            const qsizetype n = e.umbau ? e.umbau->aufgaben.size() : 0;
            // An entry with tasks reads like "T3 Hain  ·  2 Aufgaben" in bold; one without shows
            // its bare title in grey.
            const QString text = n > 0 ? upTitel(*p, e, l) + QStringLiteral("  ·  ") + upAufgabenText(l, n) : upTitel(*p, e, l);
            auto* item = new QStandardItem(text);
            item->setData(upSchluessel(e), Qt::UserRole);
            item->setFont(n > 0 ? fett : normal);
            item->setForeground(n > 0 ? AppTheme::aktuell().text : upLeise());
            modell->appendRow(item);
            // Measured in the font the row is drawn in, as bold text runs wider than plain text.
            breitester = std::max(breitester, QFontMetrics(n > 0 ? fett : normal).horizontalAdvance(text));
        }
        liste->setModel(modell);
        v->addWidget(liste);
        // The key is copied out before the popup closes, because the index points into the popup's
        // own model. wahl_ comes last: it sets off a rebuild of the whole view, and by then the
        // popup is off the screen.
        connect(liste, &QListView::clicked, popup, [this, popup](const QModelIndex& i) {
            const QString k = i.data(Qt::UserRole).toString();
            popup->close();
            wahl_(k);
        });
        // Covers a choice made with the keyboard, which sends no click. The list takes the focus
        // at the end of this method for that purpose.
        connect(liste, &QListView::activated, popup, [this, popup](const QModelIndex& i) {
            const QString k = i.data(Qt::UserRole).toString();
            popup->close();
            wahl_(k);
        });
        // 280 to 420 wide, as the titles ask; at most 520 high, the rest scrolls.
        const int zeile = std::max(liste->sizeHintForRow(0), 1);
        // The 32 leave room around the text. A widest title of 250 gives 282; one of 200 would
        // give 232 and is raised to 280; one of 400 would give 432 and is cut to 420, where long
        // titles are elided.
        const int breite = std::clamp(breitester + 32, kMenueMin, kMenueMax);
        // An empty list still gets the height of one row. sizeHintForRow gives -1 for it, which
        // the max above has turned into 1, so the height cannot become negative.
        const int hoehe = std::min(kMenueHoch, zeile * std::max(1, modell->rowCount()) + 2 * liste->frameWidth() + 4);
        popup->resize(breite, hoehe);
        // The popup is a window of its own, so the button's lower left corner has to be given in
        // screen coordinates.
        popup->move(mapToGlobal(QPoint(0, height())));
        liste_ = liste;
        popup->show();
        liste->setFocus();
    }
    static constexpr int kMenueMin = 280, kMenueMax = 420, kMenueHoch = 520;

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor a = upAkzent();
        // Moved in by half a pixel, so that the one-pixel outline falls on whole pixels and is not
        // cut at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(mitDeckkraft(a, istHovered() ? 0.18 : 0.12));
        p.setPen(QPen(mitDeckkraft(a, 0.6), 1));
        p.drawRoundedRect(r, 8, 8);
        const AppLocalizations& l = AppLocalizations::of(this);
        zeichneIcon(p, QRectF(10, 0, 20, height()), ic::swap_horiz, a, 18);
        const QString anderer = l.waehle(QStringLiteral("anderer Cue"), QStringLiteral("other cue"));
        const QFont klein = schrift(12);
        // The right-hand part: the words, 28 for the arrow and 12 as a gap. In a button 400 wide
        // with words 60 wide it takes 100, so the title gets 400 - 38 - 100 - 8 = 254, and the
        // words end at 372, where the arrow begins.
        const int rechts = QFontMetrics(klein).horizontalAdvance(anderer) + 40;
        const QFont fett = schrift(13, QFont::Bold);
        p.setFont(fett);
        p.setPen(AppTheme::aktuell().text);
        // The max keeps the width from going negative in a very narrow button; the title is then
        // elided away.
        const QRect titel(38, 0, std::max(0, width() - 38 - rechts - 8), height());
        p.drawText(titel, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(fett).elidedText(titel_, Qt::ElideRight, titel.width()));
        p.setFont(klein);
        p.setPen(a);
        p.drawText(QRect(width() - rechts, 0, rechts - 28, height()), Qt::AlignRight | Qt::AlignVCenter, anderer);
        zeichneIcon(p, QRectF(width() - 28, 0, 20, height()), ic::arrow_drop_down, a, 20);
    }

private:
    AppState& s_;
    Wahl wahl_;
    QString titel_;
    // The popup owns the list and may close without a choice, so a plain pointer would be left
    // dangling.
    QPointer<QListView> liste_;
};

// Makes a label without a parent; the layout it is added to gives it one.
QLabel* upLabel(const QString& text, qreal px, QFont::Weight gewicht = QFont::Normal) {
    auto* l = new QLabel(text);
    l->setFont(schrift(px, gewicht));
    return l;
}

// One entry of the list: the full look (title, second line, conflict dot) when its
// change has tasks or it is picked, else one grey line with the planned time.
class UmbauEintragZeile : public QWidget {
public:
    UmbauEintragZeile(AppState& s, _UmbauplanView& ansicht) : s_(s), ansicht_(ansicht) {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves. The hover background in
        // paintEvent depends on it, since that asks underMouse while painting.
        setAttribute(Qt::WA_Hover);
    }
    // Called by the list's fill callback, set up in the _UmbauplanView constructor. Just the key
    // and the picked flag are kept; paintEvent looks up what to draw, so a repaint shows the
    // current data.
    void zeigen(const QString& schluessel, bool gewaehlt) {
        schluessel_ = schluessel;
        gewaehlt_ = gewaehlt;
        setObjectName(schluessel);
        update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Letting go outside the row does not pick it, so a press can still be taken back by
        // dragging off.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            const QString s = schluessel_;
            // Queued, because _waehle hands the list new entries while this row would still be
            // inside its own mouse handler. The key is copied, as the row may show another entry
            // by then. With the view as context, the call is dropped if the view goes first.
            QMetaObject::invokeMethod(&ansicht_, [a = &ansicht_, s] { a->_waehle(s); }, Qt::QueuedConnection);
        }
    }
    void paintEvent(QPaintEvent*) override {
        const Production* p = s_.currentProduction();
        const std::optional<UmbauListenEintrag> e = p ? upEintrag(*p, schluessel_) : std::nullopt;
        // The entry can vanish between a change and the next update of the list; the row then
        // stays blank.
        if (!e) return;
        const AppLocalizations& l = AppLocalizations::of(this);
        const Theme& t = AppTheme::aktuell();
        QPainter m(this);
        m.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -4);
        const qsizetype aufgaben = e->umbau ? e->umbau->aufgaben.size() : 0;
        // Must match `voll` in aufbauen, which gives such rows the greater height. If the two
        // differed, the second line would fall outside a low row.
        const bool voll = aufgaben > 0 || gewaehlt_;
        if (gewaehlt_) {
            m.setBrush(mitDeckkraft(upAkzent(), 0.16));
            m.setPen(QPen(upAkzent(), 1.5));
        } else {
            m.setBrush(underMouse() ? mitDeckkraft(t.text, 0.05) : QColor(Qt::transparent));
            m.setPen(aufgaben > 0 ? QPen(t.linie, 1) : Qt::NoPen);
        }
        m.drawRoundedRect(r, 8, 8);
        const QRectF innen = r.adjusted(10, 6, -10, -6);
        const QString titel = upTitel(*p, *e, l);
        if (!voll) {
            m.setFont(schrift(12.5));
            m.setPen(upLeise());
            const std::optional<int64_t> geplant = upGeplant(*e);
            const QString zeit = geplant ? umzugZeit(*geplant) : QString();
            // The time is measured first and its width plus a gap of 8 taken from the title, so a
            // long title is elided before it runs into the time.
            const qreal zeitBreite = zeit.isEmpty() ? 0 : QFontMetricsF(m.font()).horizontalAdvance(zeit) + 8;
            m.drawText(innen.adjusted(0, 0, -zeitBreite, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(m.font()).elidedText(titel, Qt::ElideRight, int(innen.width() - zeitBreite)));
            if (!zeit.isEmpty()) m.drawText(innen, Qt::AlignRight | Qt::AlignVCenter, zeit);
            return;
        }
        m.setFont(schrift(13, QFont::Bold));
        m.setPen(t.text);
        // Room for the dot at the right end: 8 for the dot, 6 as a gap. Without a conflict the
        // title may use the full width.
        const qreal punkt = upKonflikt(*e) ? 14 : 0;
        m.drawText(QRectF(innen.left(), innen.top(), innen.width() - punkt, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(m.font()).elidedText(titel, Qt::ElideRight, int(innen.width() - punkt)));
        QStringList zweite;
        // Parts that are missing are left out before joining, so no separator stands alone.
        if (e->szene) zweite << upSzeneKurz(*e->szene);
        if (const std::optional<int64_t> g = upGeplant(*e)) zweite << umzugZeit(*g);
        if (aufgaben > 0) zweite << upAufgabenText(l, aufgaben);
        m.setFont(schrift(11.5));
        m.setPen(upLeise());
        m.drawText(QRectF(innen.left(), innen.top() + 22, innen.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(m.font()).elidedText(zweite.join(QStringLiteral(" · ")), Qt::ElideRight, int(innen.width())));
        if (punkt > 0) {
            m.setPen(Qt::NoPen);
            m.setBrush(upRot());
            m.drawEllipse(QRectF(innen.right() - 8, innen.top() + 6, 8, 8));
        }
    }

private:
    AppState& s_;
    _UmbauplanView& ansicht_;
    QString schluessel_;
    bool gewaehlt_ = false;
};

// The task chart of one change, painted from its layout.
class UmbauBalkenBild : public QWidget {
public:
    UmbauBalkenBild(AppState& s, QString umbauId, QString eintrag) : s_(s), umbauId_(std::move(umbauId)), eintrag_(std::move(eintrag)) {
        setObjectName(QStringLiteral("umbau-balken-") + umbauId_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Works out the chart from the current data and the present width at each call and stores
    // nothing. Painting, tooltips and the height all come through here, so they cannot disagree.
    // No value when the entry or its change is gone.
    std::optional<UmbauBalkenLage> lage() const {
        const Production* p = s_.currentProduction();
        const std::optional<UmbauListenEintrag> e = p ? upEintrag(*p, eintrag_) : std::nullopt;
        if (!e || !e->umbau) return std::nullopt;
        return umbauBalkenLage(*e->umbau, upGeplant(*e), umbauGleichzeitig(*e->umbau), width(), AppLocalizations::of(this));
    }
    void auffrischen() {
        // Rounded up, since a widget has whole pixels and rounding down would cut the last line:
        // 71.2 becomes 72. Without a layout the old height stays.
        if (const auto l = lage()) setFixedHeight(int(std::ceil(l->hoehe)));
        update();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
            // Tests the pointer against the same rectangles that are painted. Over no bar, the tip
            // of the previous one is taken down, and the event counts as handled.
            if (const auto l = lage())
                for (const UmbauBalken& b : l->balken)
                    if (b.rechteck.contains(pos)) {
                        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), b.tipp, this);
                        return true;
                    }
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // A new width can mean a new height. Setting it may cause one more resize, but the layout
        // depends on the width alone, so the second pass finds the same height and it ends there.
        auffrischen();
    }
    void paintEvent(QPaintEvent*) override {
        const std::optional<UmbauBalkenLage> l = lage();
        if (!l) return;
        QPainter m(this);
        m.setRenderHint(QPainter::Antialiasing);
        const QColor rot = gewerkFarbe(0xFFC62828, 0xFFA32D2D);
        const QColor gruen(0x1D, 0x9E, 0x75);
        const QColor leise = upLeise();
        m.setFont(schrift(11.5));
        // Name i stands in row i of the layout. The column is 102 wide, and longer names are
        // elided to stay out of the bars.
        for (int i = 0; i < l->namen.size(); ++i) {
            m.setPen(leise);
            m.drawText(QRectF(0, i * UmbauBalkenLage::kZeile + 3, 102, 20), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(m.font()).elidedText(l->namen[i], Qt::ElideRight, 102));
        }
        m.setFont(schrift(10.5));
        for (const UmbauBalken& b : l->balken) {
            const QColor c = b.konflikt ? rot : gruen;
            m.setBrush(mitDeckkraft(c, 0.22));
            m.setPen(QPen(mitDeckkraft(c, 0.6), 1));
            m.drawRoundedRect(b.rechteck, 4, 4);
            m.setPen(AppTheme::aktuell().text);
            // A short task can have a bar narrower than the two insets: 6 wide leaves -4, which
            // the max below turns into 0 for the elision.
            const QRectF innen = b.rechteck.adjusted(5, 0, -5, 0);
            m.drawText(innen, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(m.font()).elidedText(b.was, Qt::ElideRight, int(std::max(0.0, innen.width()))));
        }
        const double flaeche = l->namen.size() * UmbauBalkenLage::kZeile + 4;
        // The planned end as an upright line through the rows. It is red when the layout reports
        // the change as too long, and so is its caption below.
        if (l->planX) {
            m.setPen(QPen(l->zuLang ? rot : mitDeckkraft(leise, 0.7), 1.5));
            m.drawLine(QPointF(*l->planX, 0), QPointF(*l->planX, flaeche));
        }
        m.setFont(schrift(10));
        m.setPen(gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A));
        for (const UmbauBalkenText& t : l->skalaTexte) m.drawText(t.rechteck, Qt::AlignCenter, t.text);
        if (l->planText) {
            m.setFont(schrift(10, QFont::Bold));
            m.setPen(l->zuLang ? rot : leise);
            // The layout decides by planRechts whether the caption is set flush right in its
            // rectangle or centred in it.
            m.drawText(l->planText->rechteck, (l->planRechts ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
                       l->planText->text);
        }
    }

private:
    AppState& s_;
    QString umbauId_, eintrag_;
};

// A lit or plain direction button of a move made from a cue's bar-move tag.
QPushButton* upRichtungKnopf(const QString& label, const QColor& farbe, const QString& tipp) {
    auto* b = new QPushButton(label);
    // A click flips the button by itself. What it finally shows is set by
    // AufgabeZeile::auffrischen from the stored task.
    b->setCheckable(true);
    b->setMinimumSize(28, 24);
    b->setFont(schrift(11, QFont::Bold));
    b->setToolTip(tipp);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 5px; color: %1; padding: 0 6px; }"
                                    " QPushButton:checked { background: %2; border-color: %2; color: white; }")
                         .arg(upLeise().name(), farbe.name()));
    return b;
}

// The heading of the task table. Its titles stand where the cells of the first row
// stand, left edge on left edge (the two times centred over their centred cells), so a
// row's extra buttons or a layout's rounding never set a title over the wrong column.
class AufgabenKopf : public QWidget {
public:
    AufgabenKopf(const QList<QLabel*>& titel, QWidget* parent = nullptr) : QWidget(parent), titel_(titel) {
        setObjectName(QStringLiteral("aufgaben-kopf"));
        int h = 0;
        for (QLabel* t : titel_) {
            // The heading adopts the titles and places them by hand in legen, so it has no layout;
            // its height must therefore be fixed here, from the tallest title.
            t->setParent(this);
            h = std::max(h, t->sizeHint().height());
        }
        setFixedHeight(h);
    }
    // Follows the cells of `zeile` wherever the layout puts them.
    void ausrichten(const QList<QWidget*>& zellen) {
        zellen_.clear();
        for (QWidget* z : zellen) {
            zellen_ << z;
            // The layout can move a cell at moments this widget hears nothing of, for example when
            // the columns share out a new width. Watching the cells themselves catches that.
            z->installEventFilter(this);
        }
        legen();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) legen();
        // The filter just listens: the event still goes on to the cell.
        return QWidget::eventFilter(o, e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        legen();
    }

private:
    // Places the titles over the cells. A cell's position is mapped to the common parent and made
    // relative to this heading. With the heading at 0, a first cell at 4 and the next at 200, the
    // first title runs from 4 to 194, which leaves a gap of 6.
    void legen() {
        QWidget* eltern = parentWidget();
        for (int i = 0; i < titel_.size(); ++i) {
            QWidget* z = i < zellen_.size() ? zellen_[i].data() : nullptr;
            // mapTo needs the parent to be an ancestor of the cell. A cell that has been deleted
            // or taken out of the table is passed over, and its title stays where it was.
            if (!z || !eltern || !eltern->isAncestorOf(z)) continue;
            const int x = z->mapTo(eltern, QPoint(0, 0)).x() - this->x();
            // Up to the next column (or this cell's own end for the last).
            int ende = x + z->width();
            if (i + 1 < zellen_.size() && zellen_[i + 1])
                ende = std::max(x, zellen_[i + 1]->mapTo(eltern, QPoint(0, 0)).x() - this->x() - 6);
            titel_[i]->setGeometry(x, 0, std::max(ende - x, 0), height());
            // Columns 5 and 6 are the two times in the order of AufgabeZeile::spalten. A new
            // column ahead of them would shift this number.
            titel_[i]->setAlignment(i >= 5 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

    QList<QLabel*> titel_;
    QList<QPointer<QWidget>> zellen_;
};

// One task of a change, edited in place.
class AufgabeZeile : public QWidget {
public:
    // Builds the fields for one task and keeps its ids; the handlers below store by id. Both flags
    // decide which buttons exist and are read once, here. The card counts them into its gestalt,
    // so a change in either makes new rows.
    AufgabeZeile(AppState& s, const QString& umbauId, const UmbauAufgabe& a, bool richtungWaehlbar, bool vorschlaege)
        : s_(s), umbauId_(umbauId), id_(a.id) {
        setObjectName(QStringLiteral("aufgabe-") + a.id);
        const AppLocalizations& l = AppLocalizations::of(this);
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(4, 2, 4, 2);
        z->setSpacing(6);
        // Makes a text cell that stores one field, named by a pointer to member; the other fields
        // of the change record stay unset. The cell is also appended to zellen_, so the order of
        // the calls below (was, aktion, von, nach, wer) has to match `werte` in auffrischen and
        // the column order in spalten.
        auto text = [this](const QString& name, const QString& wert, auto feld) {
            auto* c = new _Cell(wert, [this, feld](const QString& t) {
                AppStateFixtureOps::UmbauAufgabeAenderung aen;
                aen.*feld = t;
                AppStateFixtureOps::umbauAufgabeAendern(s_, umbauId_, id_, aen);
            });
            c->setObjectName(QStringLiteral("aufgabe-") + name + u'-' + id_);
            zellen_ << c;
            return c;
        };
        using A = AppStateFixtureOps::UmbauAufgabeAenderung;
        auto* was = new QHBoxLayout;
        was->setSpacing(2);
        was->addWidget(text(QStringLiteral("was"), a.was, &A::was), 1);
        if (vorschlaege) {
            auto* v = new QToolButton;
            v->setObjectName(QStringLiteral("aufgabe-vorschlag-") + a.id);
            v->setArrowType(Qt::DownArrow);
            v->setAutoRaise(true);
            v->setToolTip(l.waehle(QStringLiteral("Aus dem Bühnenbild"), QStringLiteral("From the scenery list")));
            v->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(v);
            // Filled when it opens, so it offers the scenery list of that moment and not the one
            // the row was built with.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                menu->clear();
                const Production* p = s_.currentProduction();
                if (!p) return;
                for (const BuehnenbildVorschlag& b : buehnenbildVorschlaege(*p)) {
                    // The place is shown as a help in choosing; the task stores the value without
                    // it.
                    QAction* act = menu->addAction(b.ort.isEmpty() ? b.wert : b.wert + QStringLiteral("   ") + b.ort);
                    act->setObjectName(QStringLiteral("aufgabe-vorschlag-eintrag-") + b.wert);
                    connect(act, &QAction::triggered, this, [this, w = b.wert] {
                        AppStateFixtureOps::umbauAufgabeAendern(s_, umbauId_, id_, {.was = w});
                    });
                }
            });
            v->setMenu(menu);
            was->addWidget(v);
        }
        z->addLayout(was, 3);
        auto* aktion = new QHBoxLayout;
        aktion->setSpacing(2);
        aktion->addWidget(text(QStringLiteral("aktion"), a.aktion, &A::aktion), 1);
        if (richtungWaehlbar) {
            const QString tipp = l.waehle(
                QStringLiteral("Richtung dieser Fahrt. Ohne Wahl gilt die am Cue, ein zweiter Klick nimmt die Wahl zurück."),
                QStringLiteral("Direction of this move. Without a choice, the cue's direction applies; click again to undo "
                               "the choice."));
            for (const auto& [wert, label, farbe] :
                 {std::tuple{QStringLiteral("auf"), QStringLiteral("Auf"), QColor(0x3B, 0x6D, 0x11)},
                  std::tuple{QStringLiteral("ab"), QStringLiteral("Ab"), QColor(0xA3, 0x2D, 0x2D)}}) {
                QPushButton* b = upRichtungKnopf(label, farbe, tipp);
                b->setObjectName(QStringLiteral("umbau-richtung-") + a.id + u'-' + wert);
                // A click sends the button's value whether it is lit or not. Taking back the
                // choice with a second click, as the tooltip promises, is therefore up to
                // umbauRichtungSetzen.
                connect(b, &QPushButton::clicked, this, [this, w = wert] {
                    AppStateFixtureOps::umbauRichtungSetzen(s_, umbauId_, id_, w);
                });
                // Kept with its value, so that auffrischen can light the button whose value is the
                // direction shown.
                richtung_ << std::pair(wert, b);
                aktion->addWidget(b);
            }
        }
        z->addLayout(aktion, 2);
        z->addWidget(text(QStringLiteral("von"), a.von, &A::von), 2);
        z->addWidget(text(QStringLiteral("nach"), a.nach, &A::nach), 2);
        auto* wer = new QHBoxLayout;
        wer->setSpacing(2);
        wer->addWidget(text(QStringLiteral("wer"), a.wer, &A::wer), 1);
        auto* person = new QToolButton;
        person->setObjectName(QStringLiteral("aufgabe-person-") + a.id);
        person->setFont(iconSchrift(16));
        person->setText(iconText(ic::person));
        person->setAutoRaise(true);
        person->setFixedSize(26, 30);
        person->setToolTip(l.waehle(QStringLiteral("Aus den Kontakten von Technik"), QStringLiteral("From the Technical contacts")));
        person->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(person);
        // Filled on opening, so contacts added since the row was built are offered too.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { personenMenu(menu); });
        person->setMenu(menu);
        wer->addWidget(person);
        z->addLayout(wer, 2);

        // Times, stored when their edit ends ("4" on the way to "40" is no length): a text
        // that is no time changes nothing and gives way when left.
        start_ = new _Cell(_zeitFeld(a.start), [this](const QString& t) {
            // An emptied field stores 0, the value its placeholder shows. The blank text has to be
            // told apart from a wrong one here, because zeitAusText may give no value for both.
            const std::optional<int64_t> s = zeitAusText(t);
            if (!t.trimmed().isEmpty() && !s) return;
            AppStateFixtureOps::umbauAufgabeAendern(s_, umbauId_, id_, {.start = s.value_or(0)});
        }, {.platzhalter = QStringLiteral("0"), .mittig = true, .beimVerlassen = true});
        start_->setObjectName(QStringLiteral("aufgabe-start-") + a.id);
        start_->setFixedWidth(64);
        new FeldVerlassen(start_);
        z->addWidget(start_);
        dauer_ = new _Cell(_zeitFeld(a.dauer), [this](const QString& t) {
            const std::optional<int64_t> d = zeitAusText(t);
            if (!t.trimmed().isEmpty() && !d) return;
            AppStateFixtureOps::UmbauAufgabeAenderung aen;
            // Other edits in this row leave dauer unset as well, so an unset value cannot mean
            // "remove". Emptying the field therefore needs the flag of its own; a length that is a
            // time goes in as the value.
            if (d) aen.dauer = d;
            else aen.dauerWeg = true;
            AppStateFixtureOps::umbauAufgabeAendern(s_, umbauId_, id_, aen);
        }, {.platzhalter = QStringLiteral("s"), .mittig = true, .beimVerlassen = true});
        dauer_->setObjectName(QStringLiteral("aufgabe-dauer-") + a.id);
        dauer_->setFixedWidth(64);
        new FeldVerlassen(dauer_);
        z->addWidget(dauer_);
        marke_ = new QLabel;
        marke_->setObjectName(QStringLiteral("aufgabe-gleichzeitig-") + a.id);
        // The mark keeps its fixed width even when it has nothing to show, so the cells of rows
        // with and without a mark stay in line.
        marke_->setFixedWidth(22);
        marke_->setFont(iconSchrift(16));
        marke_->setToolTip(l.waehle(QStringLiteral("Diese Person hat hier zwei Aufgaben zugleich"),
                                    QStringLiteral("This person has two tasks at once here")));
        z->addWidget(marke_);
        auto* loeschen = _deleteBtn(l.waehle(QStringLiteral("Aufgabe löschen"), QStringLiteral("Delete task")), [this] {
            AppStateFixtureOps::umbauAufgabeLoeschen(s_, umbauId_, id_);
        });
        loeschen->setFixedWidth(30);
        z->addWidget(loeschen);
    }

    // Brings the row up to date without building it anew; the card's refresher calls it once the
    // row exists. The mark, the tint and the lit direction are set here and not in the
    // constructor.
    void auffrischen(const Umbau& u, const UmbauAufgabe& a, bool konflikt) {
        // In the order in which the constructor filled zellen_.
        const QString werte[] = {a.was, a.aktion, a.von, a.nach, a.wer};
        for (int i = 0; i < 5 && i < zellen_.size(); ++i) zellen_[i]->setZellText(werte[i]);
        start_->setZellText(_zeitFeld(a.start));
        dauer_->setZellText(_zeitFeld(a.dauer));
        konflikt_ = konflikt;
        // The shown direction: the task's own, else its cue's.
        QString gezeigt = a.richtung;
        if (gezeigt.isEmpty())
            if (const auto von = AppStateFixtureOps::_fahrtVon(s_, u, a)) gezeigt = AppStateFixtureOps::_cueRichtung(*von->cue);
        // The two values differ, so at most one button is lit; with no direction from task or cue,
        // neither is.
        for (const auto& [wert, knopf] : richtung_) knopf->setChecked(wert == gezeigt);
        const AppLocalizations& l = AppLocalizations::of(this);
        const QString gleichzeitig = l.waehle(QStringLiteral("Diese Person hat hier zwei Aufgaben zugleich"),
                                              QStringLiteral("This person has two tasks at once here"));
        const QString zugbuch = zugbuchText(u, a, gezeigt, l);
        // Remembered apart from the mark, because a conflict takes over the icon while the
        // deviation still holds.
        zugbuchAbweichung_ = !zugbuch.isEmpty();
        // There is room for one icon, and the double booking comes first. The note about the fly
        // plot is not lost: it is appended to the tooltip.
        if (konflikt) {
            marke_->setText(iconText(ic::error_outline));
            marke_->setStyleSheet(QStringLiteral("color: %1;").arg(upRot().name()));
            marke_->setToolTip(zugbuchAbweichung_ ? gleichzeitig + QStringLiteral(". ") + zugbuch : gleichzeitig);
        } else if (zugbuchAbweichung_) {
            marke_->setText(iconText(ic::swap_vert));
            marke_->setStyleSheet(QStringLiteral("color: %1;").arg(gewerkFarbe(0xFFEF6C00, 0xFFBA7517).name()));
            marke_->setToolTip(zugbuch);
        } else {
            marke_->setText(QString());
            marke_->setToolTip(gleichzeitig);
        }
        marke_->setVisible(true);
        update();
    }

    // The cells in column order (what, action, from, to, who, at, length): the table's
    // heading stands over them.
    QList<QWidget*> spalten() const {
        QList<QWidget*> r;
        for (_Cell* c : zellen_) r << c;
        r << start_ << dauer_;
        return r;
    }
    // The fly plot says something else about this task's bar at the change's cue.
    bool weichtVomZugbuchAb() const { return zugbuchAbweichung_; }

protected:
    // Tints the row behind its cells while its person is double-booked; otherwise nothing is
    // painted.
    void paintEvent(QPaintEvent*) override {
        if (!konflikt_) return;
        QPainter m(this);
        m.fillRect(rect(), mitDeckkraft(upRot(), 0.08));
    }

private:
    // A bar move in the plan and the fly plot are two entries: where they part, the row
    // says what the fly plot has, so that neither is trusted unseen.
    QString zugbuchText(const Umbau& u, const UmbauAufgabe& a, const QString& gezeigt, const AppLocalizations& l) const {
        // Compares the task with the fly plot and gives the text for the mark. It is empty when
        // there is nothing to compare (no cue on the change, or "was" names no bar) and when
        // zugbuchAbweichung reports no difference.
        const Production* p = s_.currentProduction();
        if (!p || u.cueId.isEmpty()) return {};
        const Zug* zug = zugDerAufgabe(*p, a.was);
        if (!zug) return {};
        // 1 stands for up, -1 for down and 0 for not known.
        int richtung = gezeigt == u"auf" ? 1 : gezeigt == u"ab" ? -1 : 0;
        if (richtung == 0) {
            // With no direction chosen, the action's wording decides. It is stored in the language
            // it was entered in, so both languages are tried whatever the current one is. Trimming
            // and lower case make " Flies In " count as "flies in".
            const QString aktion = a.aktion.trimmed().toLower();
            if (aktion == u"fährt ein" || aktion == u"flies in") richtung = -1;
            else if (aktion == u"fährt aus" || aktion == u"flies out") richtung = 1;
        }
        // The direction goes along even when it is still 0, so a bar that the fly plot does not
        // move at this cue can be reported without one.
        const std::optional<ZugbuchAbweichung> ab = kulisso::zugbuchAbweichung(*p, u.cueId, *zug, richtung);
        if (!ab) return {};
        if (!ab->fahrt)
            return l.waehle(QStringLiteral("Das Zugbuch fährt %1 an diesem Cue nicht. Trag die Fahrt dort ein, damit "
                                           "beide dasselbe sagen."),
                            QStringLiteral("The fly plot does not move %1 at this cue. Enter the move there, so that both "
                                           "say the same."))
                .arg(zug->name);
        return l.waehle(QStringLiteral("Im Zugbuch: %1 %2. Diese Aufgabe sagt die andere Richtung."),
                        QStringLiteral("In the fly plot: %1 %2. This task says the other way."))
            .arg(zug->name, _zbHoehe(l, *ab->fahrt));
    }

    // Offers contacts of the department and those without a department; blank names are left out.
    // With nobody to offer, one disabled entry says where contacts are added, so the menu does not
    // open empty.
    void personenMenu(QMenu* menu) {
        menu->clear();
        const Production* p = s_.currentProduction();
        const AppLocalizations& l = AppLocalizations::of(this);
        QStringList namen;
        if (p)
            for (const Contact& c : p->contacts)
                if ((c.gewerk == u"technik" || c.gewerk.isEmpty()) && !c.name.trimmed().isEmpty()) namen << c.name.trimmed();
        if (namen.isEmpty()) {
            menu->addAction(l.waehle(QStringLiteral("Noch keine Kontakte bei Technik. Leg sie oben unter „Kontakte / "
                                                    "Zuständigkeiten“ an."),
                                     QStringLiteral("No Technical contacts yet. Add them above under “Contacts / "
                                                    "responsibilities”.")))
                ->setEnabled(false);
            return;
        }
        // The name is copied into the handler, as the list ends with this method and the choice
        // comes later.
        for (const QString& n : namen)
            connect(menu->addAction(n), &QAction::triggered, this, [this, n] { personWaehlen(n); });
    }

public:
    // Appends a person to "wer" unless one of its persons is that name in any case.
    void personWaehlen(const QString& name) {
        // Works on the stored "wer", found by the two ids. Choosing "Anna" for "Ben" gives "Ben,
        // Anna", for an empty field "Anna", and for "anna" nothing changes.
        const Production* p = s_.currentProduction();
        if (!p) return;
        for (const Umbau& u : p->umbauten)
            for (const UmbauAufgabe& a : u.aufgaben) {
                if (u.id != umbauId_ || a.id != id_) continue;
                for (const QString& wer : umbauPersonen(a.wer))
                    if (wer.compare(name, Qt::CaseInsensitive) == 0) return;
                const QString neu = a.wer.trimmed().isEmpty() ? name : a.wer.trimmed() + QStringLiteral(", ") + name;
                // The edit alters the production these loops run over, so the method returns
                // straight after it and does not go on with the iteration.
                AppStateFixtureOps::umbauAufgabeAendern(s_, umbauId_, id_, {.wer = neu});
                return;
            }
    }

private:
    AppState& s_;
    QString umbauId_, id_;
    QList<_Cell*> zellen_;
    _Cell* start_;
    _Cell* dauer_;
    QLabel* marke_;
    QList<std::pair<QString, QPushButton*>> richtung_;
    bool konflikt_ = false;
    bool zugbuchAbweichung_ = false;
};

// The stage set before and after a stage cue; the after picture picks the ground plan
// the cue brings.
class GrundbuehnenWechsel : public QWidget {
public:
    // Shows the state at the time of building and has no refresh of its own. The card's gestalt
    // holds the two stage-set ids and the names of the sets, so a change in them makes a new one
    // of these.
    GrundbuehnenWechsel(AppState& s, const Production& p, const Scene& szene, const Cue& cue) {
        const AppLocalizations& l = AppLocalizations::of(this);
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(0, 0, 0, 0);
        z->setSpacing(10);
        // Without stage sets there is nothing to show or choose, so a hint takes the place of both
        // pictures and the menu.
        if (p.grundbuehnen.isEmpty()) {
            auto* text = upLabel(l.waehle(QStringLiteral("Noch keine Grundbühnen. Leg sie unter Grundbühnen an, dann zeigt "
                                                         "jeder Umbau die Bühne vorher und nachher."),
                                          QStringLiteral("No stage sets yet. Add them under Stage sets, then every change "
                                                         "shows the stage before and after.")),
                                 12);
            text->setObjectName(QStringLiteral("umbau-gb-keine"));
            text->setWordWrap(true);
            text->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
            z->addWidget(text, 1);
            return;
        }
        const UmbauGrundbuehnen gb = umbauGrundbuehnen(p, cue.id);
        // Null both for no id and for an id whose stage set is gone; bild draws the empty square
        // for either.
        auto finde = [&](const std::optional<QString>& id) -> const Grundbuehne* {
            if (id)
                for (const Grundbuehne& g : p.grundbuehnen)
                    if (g.id == *id) return &g;
            return nullptr;
        };
        z->addWidget(bild(QStringLiteral("umbau-gb-vorher"), finde(gb.vor), l.waehle(QStringLiteral("Vorher"), QStringLiteral("Before")),
                          false, l));
        auto* pfeil = upLabel(QStringLiteral("→"), 18);
        pfeil->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
        z->addWidget(pfeil);
        auto* nachher = bild(QStringLiteral("umbau-gb-nachher"), finde(gb.nach),
                             l.waehle(QStringLiteral("Nachher"), QStringLiteral("After")), true, l);
        // The cast holds because bild makes a QToolButton when `waehlbar` is true, as it is in the
        // call above.
        auto* knopf = static_cast<QToolButton*>(nachher);
        auto* menu = new QMenu(knopf);
        // The ids are copied: the menu is used long after this constructor, when `szene` and `cue`
        // may no longer exist. An empty stage-set id means that the cue brings no new one.
        auto waehlen = [&s, sid = szene.id, cid = cue.id](const QString& gbId) {
            CueAenderung a;
            a.gbId = gbId;
            s.updateCue(sid, cid, a);
        };
        QAction* wie = menu->addAction(l.waehle(QStringLiteral("Wie vorher, keine neue Grundbühne"),
                                                QStringLiteral("Same as before, no new stage set")));
        connect(wie, &QAction::triggered, this, [waehlen] { waehlen(QString()); });
        for (const Grundbuehne& g : p.grundbuehnen) {
            QAction* a = menu->addAction(g.name);
            a->setObjectName(QStringLiteral("umbau-gb-wahl-") + g.id);
            connect(a, &QAction::triggered, this, [waehlen, id = g.id] { waehlen(id); });
        }
        knopf->setMenu(menu);
        knopf->setPopupMode(QToolButton::InstantPopup);
        knopf->setToolTip(l.waehle(QStringLiteral("Grundbühne nach dem Umbau wählen"),
                                   QStringLiteral("Choose the stage set after the change")));
        z->addWidget(nachher);
        z->addStretch(1);
    }

private:
    // One picture: label, the plan in a 168 × 100 frame (an empty square without one),
    // its name; the choosable one is a menu button with an accent frame.
    static QWidget* bild(const QString& schluessel, const Grundbuehne* gb, const QString& label, bool waehlbar,
                         const AppLocalizations& l) {
        QWidget* w = waehlbar ? static_cast<QWidget*>(new QToolButton) : new QWidget;
        w->setObjectName(schluessel);
        auto* sp = new QVBoxLayout(w);
        sp->setContentsMargins(0, 0, 0, 0);
        sp->setSpacing(4);
        auto* oben = upLabel(label, 11);
        oben->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
        sp->addWidget(oben);
        auto* rahmen = new QFrame;
        rahmen->setObjectName(schluessel + QStringLiteral("-rahmen"));
        rahmen->setFixedSize(168, 100);
        // The selector names this one frame, so the labels inside do not get a border too. HexArgb
        // keeps the opacity of the accent colour, which a plain colour name would drop.
        rahmen->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 6px; }")
                                  .arg(rahmen->objectName(),
                                       (waehlbar ? mitDeckkraft(upAkzent(), 0.7) : AppTheme::aktuell().linie).name(QColor::HexArgb)));
        auto* rl = new QVBoxLayout(rahmen);
        rl->setContentsMargins(1, 1, 1, 1);
        QWidget* inhalt = gb ? grundbuehneBild(*gb, rahmen) : nullptr;
        // Also reached when grundbuehneBild returns no widget for an existing stage set, so the
        // frame is not left without content.
        if (!inhalt) {
            auto* leer = new QLabel(iconText(ic::check_box_outline_blank));
            leer->setFont(iconSchrift(28));
            leer->setAlignment(Qt::AlignCenter);
            leer->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(upLeise().name()));
            inhalt = leer;
        }
        // Clicks on the picture pass through to what lies beneath it, which for the choosable one
        // is the menu button.
        inhalt->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(inhalt);
        sp->addWidget(rahmen);
        auto* name = upLabel(gb ? gb->name + (waehlbar ? QStringLiteral(" ▾") : QString())
                                : l.waehle(QStringLiteral("keine Grundbühne"), QStringLiteral("no stage set")) +
                                      (waehlbar ? QStringLiteral(" ▾") : QString()),
                             12);
        name->setObjectName(schluessel + QStringLiteral("-name"));
        if (!gb) name->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
        sp->addWidget(name);
        if (waehlbar) {
            // A tool button reckons its size from its own text and icon and ignores a layout put
            // inside it, so the size is taken from that layout.
            w->setFixedSize(sp->sizeHint());
            w->setCursor(Qt::PointingHandCursor);
            w->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
            // The search also goes through inner widgets. One that kept its mouse events would be
            // a spot in the picture where the menu does not open.
            for (QWidget* kind : w->findChildren<QWidget*>()) kind->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        return w;
    }
};

}  // namespace

// ---------------------------------------------------------------- _UmbauKarte

_UmbauKarte::_UmbauKarte(AppState& state, QWidget* parent) : QWidget(parent), s_(state) {
    spalte_ = new QVBoxLayout(this);
    // The 16 on the left and the right are the 32 that bauen takes off the table's least width.
    spalte_->setContentsMargins(16, 14, 16, 16);
    spalte_->setSpacing(8);
}

void _UmbauKarte::paintEvent(QPaintEvent*) {
    QPainter m(this);
    m.setRenderHint(QPainter::Antialiasing);
    // rot_ is set by the refresher that bauen registers; it makes the frame red for a conflict or
    // too little time.
    m.setPen(QPen(rot_ ? mitDeckkraft(upRot(), 0.6) : AppTheme::aktuell().linie, 1));
    m.setBrush(Qt::NoBrush);
    m.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// Gives the id of the change to edit. An entry that so far is just a cue gets its change from
// umbauAmCue, so the first edit on a bare cue works like later ones. The id is empty when the
// entry is gone or no change came back, and callers then do nothing.
QString _UmbauKarte::umbauHolen() {
    const Production* p = s_.currentProduction();
    const std::optional<UmbauListenEintrag> e = p ? upEintrag(*p, schluessel_) : std::nullopt;
    if (!e) return {};
    if (e->umbau) return e->umbau->id;
    if (!e->cue) return {};
    const std::optional<Umbau> u = AppStateFixtureOps::umbauAmCue(s_, e->cue->id);
    return u ? u->id : QString();
}

void _UmbauKarte::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::LanguageChange || schluessel_.isEmpty()) return;
    // The labels were written at building time, so a new language needs a new card. "?" cannot
    // equal a real gestalt, since those contain a "|", and this forces zeigen to rebuild.
    gestalt_ = QStringLiteral("?");
    // A copy, because zeigen takes a reference and may clear or assign schluessel_ while still
    // reading its argument.
    zeigen(QString(schluessel_));
}

// Shows the entry with this key. It works out a gestalt, a text that describes the card's
// structure, builds the card anew when that text differs from the last one, and runs the
// refreshers in either case.
void _UmbauKarte::zeigen(const QString& schluessel) {
    const Production* p = s_.currentProduction();
    const std::optional<UmbauListenEintrag> e = p ? upEintrag(*p, schluessel) : std::nullopt;
    if (!e) {
        technikLeeren(spalte_);
        // The refreshers hold plain pointers to the widgets just taken out, so they must go
        // together with them.
        auffrischen_.clear();
        // Forgetting both values makes the next entry build its card from scratch, even if it is
        // the same one again.
        gestalt_ = QStringLiteral("?");
        schluessel_.clear();
        hide();
        return;
    }
    show();
    // Another entry gets a new card; the same entry with the same rows keeps its
    // fields, so what is being typed stays.
    QString gestalt = schluessel + u'|' + (e->umbau ? e->umbau->id : QString());
    // Change u1 on cue c7 with tasks a1 (direction can be chosen) and a2 (it cannot) begins
    // "umbau-cue-c7|u1|a1r|a2-". A task added, removed or moved alters the text and so rebuilds
    // the rows. Cell texts and times are not part of it; counting them in would replace a field
    // while it is being edited.
    if (e->umbau) {
        for (const UmbauAufgabe& a : e->umbau->aufgaben)
            gestalt += u'|' + a.id + (AppStateFixtureOps::umbauRichtungWaehlbar(s_, *e->umbau, a) ? u'r' : u'-');
    }
    // The fly plot's chips are made in bauen and not refreshed, so their bar and height have to
    // count here.
    if (e->cue)
        for (const ZugbuchFahrt& f : zugbuchFahrtenAm(*p, e->cue->id)) gestalt += u'|' + f.zug->id + _zbHoehe(texte(), f.feld);
    // What matters is whether there are suggestions at all, since that decides if the rows get the
    // arrow button. The suggestions themselves are read when its menu opens.
    gestalt += buehnenbildVorschlaege(*p).isEmpty() ? QStringLiteral("|0") : QStringLiteral("|v");
    if (e->cue) {
        // The pictures and their menu are made in bauen too, hence the ids before and after and
        // the name of each stage set.
        const UmbauGrundbuehnen gb = umbauGrundbuehnen(*p, e->cue->id);
        gestalt += u'|' + gb.vor.value_or(QStringLiteral("-")) + u'>' + gb.nach.value_or(QStringLiteral("-"));
        for (const Grundbuehne& g : p->grundbuehnen) gestalt += u'|' + g.id + u'=' + g.name;
    }
    // bauen reads schluessel_, so it is set before the call; the column has to be emptied first
    // because bauen just appends to it.
    if (gestalt != gestalt_ || schluessel != schluessel_) {
        technikLeeren(spalte_);
        auffrischen_.clear();
        schluessel_ = schluessel;
        gestalt_ = gestalt;
        bauen(*p, *e);
    }
    // Run for a new card as well: bauen leaves the lit buttons, the needed time and the marks of
    // the rows to them.
    for (const auto& f : auffrischen_) f();
}

// Fills the empty column from top to bottom and registers the refresher for what may change later.
// `p` and `e` serve the building alone; handlers look the entry up again by schluessel_, or use a
// copied id.
void _UmbauKarte::bauen(const Production& p, const UmbauListenEintrag& e) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString schluessel = schluessel_;
    setObjectName(e.umbau ? QStringLiteral("umbau-") + e.umbau->id : QStringLiteral("umbau-karte-") + schluessel);

    // Head.
    auto* kopf = new QHBoxLayout;
    auto* titel = upLabel(upTitel(p, e, l), 15, QFont::Bold);
    titel->setObjectName(QStringLiteral("umbau-titel"));
    kopf->addWidget(titel);
    if (e.szene) {
        auto* szene = upLabel(upSzeneKurz(*e.szene), 12.5);
        szene->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
        kopf->addWidget(szene);
    }
    kopf->addStretch(1);
    spalte_->addLayout(kopf);

    // Kind, planned and needed time, delete.
    auto* steuer = new QHBoxLayout;
    steuer->setSpacing(6);
    // Names the buttons after the change, or after the cue while there is no change yet.
    const QString artId = e.umbau ? e.umbau->id : e.cue ? e.cue->id : QString();
    QList<std::pair<QString, QPushButton*>> arten;
    // The first text of each triple is stored and stays the same in both languages; the other two
    // are the German and English labels.
    for (const auto& [wert, de, en] : {std::tuple{QStringLiteral("offen"), QStringLiteral("offen"), QStringLiteral("open")},
                                       std::tuple{QStringLiteral("zu"), QStringLiteral("hinter dem Vorhang"),
                                                  QStringLiteral("behind the curtain")},
                                       std::tuple{QStringLiteral("pause"), QStringLiteral("Pause"), QStringLiteral("Interval")}}) {
        auto* b = new QPushButton(l.waehle(de, en));
        b->setObjectName(QStringLiteral("umbau-art-") + artId + u'-' + wert);
        b->setCheckable(true);
        b->setFont(schrift(12));
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 11px; color: %1; padding: 2px 10px; }"
                                        " QPushButton:checked { background: %2; border-color: %3; color: %4; }")
                             .arg(upLeise().name(), mitDeckkraft(upAkzent(), 0.18).name(QColor::HexArgb),
                                  mitDeckkraft(upAkzent(), 0.7).name(QColor::HexArgb), upAkzent().name()));
        connect(b, &QPushButton::clicked, this, [this, w = wert] {
            // Choosing a kind on a cue without a change first gets one for it. If that fails, the
            // id is empty and nothing is stored.
            const QString id = umbauHolen();
            if (!id.isEmpty()) AppStateFixtureOps::umbauAendern(s_, id, w);
        });
        arten << std::pair(wert, b);
        steuer->addWidget(b);
    }
    auto* zeitLabel = upLabel(l.waehle(QStringLiteral("Zeit für den Umbau"), QStringLiteral("Time for the change")), 12);
    zeitLabel->setToolTip(l.waehle(
        QStringLiteral("So lange darf der Umbau dauern. Steht als Dauer am Technik-Cue, auch in seiner Cue-Karte."),
        QStringLiteral("How long the change may take. It is the length of the technical cue, also shown in its cue card.")));
    steuer->addSpacing(8);
    steuer->addWidget(zeitLabel);
    // The planned time, stored when its edit ends: a text that is no time changes nothing
    // and gives way when left.
    auto* soll = new _Cell(_zeitFeld(upGeplant(e)), [this](const QString& t) {
        // "1:30" and "90" are both stored as 90 seconds. A blank text goes on without a value and
        // clears the time; other text that is no time stops at the next line.
        const std::optional<int64_t> sek = zeitAusText(t);
        if (!t.trimmed().isEmpty() && !sek) return;
        const Production* jetzt = s_.currentProduction();
        // Looked up at the moment of storing, because the entry may have gained a change or
        // vanished since the field was made.
        const std::optional<UmbauListenEintrag> ein = jetzt ? upEintrag(*jetzt, schluessel_) : std::nullopt;
        if (!ein) return;
        // The same split as in upGeplant: with a cue, the time is the cue's "dauer" property,
        // written as seconds in text form and empty when cleared. Without a cue it belongs to the
        // change itself.
        if (ein->cue) {
            CueAenderung a;
            OrdMap<QString> props;
            props.insert(QStringLiteral("dauer"), sek ? QString::number(*sek) : QString());
            a.props = props;
            s_.updateCue(ein->szene->id, ein->cue->id, a);
        } else if (ein->umbau) {
            AppStateFixtureOps::umbauGeplantSetzen(s_, ein->umbau->id, sek);
        }
    }, {.platzhalter = l.waehle(QStringLiteral("90 oder 1:30"), QStringLiteral("90 or 1:30")), .mittig = true,
        .beimVerlassen = true});
    soll->setObjectName(QStringLiteral("umbau-soll"));
    soll->setFixedWidth(104);
    new FeldVerlassen(soll);
    steuer->addWidget(soll);
    // Stays null for an entry without a change, which has no tasks to add up; the refresher checks
    // for that.
    QLabel* noetig = nullptr;
    if (e.umbau) {
        noetig = upLabel({}, 12.5, QFont::Bold);
        noetig->setObjectName(QStringLiteral("umbau-noetig-") + e.umbau->id);
        steuer->addWidget(noetig);
    }
    steuer->addStretch(1);
    if (e.umbau) {
        // The id is copied, as `e` does not outlive the building.
        const QString id = e.umbau->id;
        steuer->addWidget(_deleteBtn(l.waehle(QStringLiteral("Umbau löschen"), QStringLiteral("Delete change")),
                                     [this, id] { AppStateFixtureOps::umbauLoeschen(s_, id); }));
    }
    spalte_->addLayout(steuer);

    if (e.cue && e.szene) spalte_->addWidget(new GrundbuehnenWechsel(s_, p, *e.szene, *e.cue));

    // The fly moves the fly plot has at this cue.
    if (e.cue) {
        const QList<ZugbuchFahrt> fahrten = zugbuchFahrtenAm(p, e.cue->id);
        // A cue without fly moves gets no line at all, not a heading with nothing after it.
        if (!fahrten.isEmpty()) {
            auto* zeile = new QWidget;
            zeile->setObjectName(QStringLiteral("umbau-zugbuch"));
            auto* zl = new QHBoxLayout(zeile);
            zl->setContentsMargins(0, 0, 0, 0);
            zl->addWidget(upLabel(l.waehle(QStringLiteral("Im Zugbuch:"), QStringLiteral("In the fly plot:")), 12));
            for (const ZugbuchFahrt& f : fahrten) {
                auto* chip = upLabel(f.zug->name + u' ' + _zbHoehe(l, f.feld), 12);
                chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px; padding: 2px 8px;")
                                        .arg(mitDeckkraft(gewerkFarbe(0xFFEF6C00, 0xFFBA7517), 0.18).name(QColor::HexArgb)));
                zl->addWidget(chip);
            }
            zl->addStretch(1);
            spalte_->addWidget(zeile);
        }
    }

    // The chart and the table.
    UmbauBalkenBild* balken = nullptr;
    // Each row with its task's id, so that the refresher can pair rows and tasks by id and not by
    // position.
    QList<std::pair<QString, AufgabeZeile*>> zeilen;
    if (e.umbau) {
        // Shown while a task has a length; made with the card so that typing a first
        // length does not build the card anew under the cursor.
        // It stands below the table and its buttons: a person named or a first length
        // typed gives it a row more, and nothing the pointer is on moves down.
        balken = new UmbauBalkenBild(s_, e.umbau->id, schluessel);
        if (!e.umbau->aufgaben.isEmpty()) {
            // The table keeps its columns readable: below its width the card scrolls it
            // sideways instead of squeezing the cells.
            auto* tabelle = new QWidget;
            // 980 less the card's side margins of 16 each gives 948. A narrower card scrolls the
            // table; a wider one stretches it.
            tabelle->setMinimumWidth(kUpTabelle - 32);
            auto* tl = new QVBoxLayout(tabelle);
            tl->setContentsMargins(0, 0, 0, 0);
            tl->setSpacing(4);
            QList<QLabel*> titel;
            // Seven titles in the order of AufgabeZeile::spalten. legen pairs titles and cells by
            // position, so a column added in one place has to be added in the other.
            for (const auto& [de, en] : {std::pair{"WAS", "WHAT"}, std::pair{"AKTION", "ACTION"}, std::pair{"VON", "FROM"},
                                         std::pair{"NACH", "TO"}, std::pair{"WER", "WHO"}, std::pair{"AB", "AT"},
                                         std::pair{"DAUER", "LENGTH"}})
                titel << _colLabel(l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)), 0, nullptr);
            auto* kopfZeile = new AufgabenKopf(titel);
            tl->addWidget(kopfZeile);
            const bool vorschlaege = !buehnenbildVorschlaege(p).isEmpty();
            for (const UmbauAufgabe& a : e.umbau->aufgaben) {
                auto* z = new AufgabeZeile(s_, e.umbau->id, a, AppStateFixtureOps::umbauRichtungWaehlbar(s_, *e.umbau, a),
                                           vorschlaege);
                zeilen << std::pair(a.id, z);
                tl->addWidget(z);
            }
            // The first row stands for the others, which share its column widths. There is one,
            // since this branch runs when the change has tasks.
            kopfZeile->ausrichten(zeilen.first().second->spalten());
            auto* quer = new QScrollArea;
            quer->setObjectName(QStringLiteral("umbau-tabelle"));
            quer->setFrameShape(QFrame::NoFrame);
            // Lets the table grow with the card; the least width set above is what brings up the
            // sideways scroll bar.
            quer->setWidgetResizable(true);
            quer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            quer->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            quer->setWidget(tabelle);
            quer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The table in full plus room for the scroll bar. Up and down scrolls the whole card,
            // so this area must not need it, and the bar must not cover the last row.
            quer->setFixedHeight(tabelle->sizeHint().height() + quer->horizontalScrollBar()->sizeHint().height());
            spalte_->addWidget(quer);
        }
    }

    // Add a task or a fly bar move.
    auto* knoepfe = new QHBoxLayout;
    PillButton* neu = _addButton(l.waehle(QStringLiteral("Aufgabe"), QStringLiteral("Task")), [this] {
        // On a cue without a change this makes the change first, so one click leads to the first
        // task.
        const QString id = umbauHolen();
        if (!id.isEmpty()) AppStateFixtureOps::umbauAufgabeAnlegen(s_, id);
    });
    neu->setObjectName(QStringLiteral("aufgabe-neu"));
    knoepfe->addWidget(neu);
    // A pill like "Aufgabe"; its menu opens below it.
    // The menu is the pill's child and goes with it when the card is built anew.
    auto zugMenue = std::make_shared<QPointer<QMenu>>();
    // The pill's click needs the menu, but the menu is made with the pill as its parent and so
    // comes later. The shared holder is empty at this point and filled right after. Being a
    // QPointer inside, it also turns null when the menu is deleted.
    auto* zug = new PillButton(ic::swap_vert, l.waehle(QStringLiteral("Zugfahrt"), QStringLiteral("Fly bar move")), [zugMenue] {
        if (QMenu* m = *zugMenue; m && m->parentWidget())
            m->popup(m->parentWidget()->mapToGlobal(QPoint(0, m->parentWidget()->height())));
    });
    auto* menu = new QMenu(zug);
    *zugMenue = menu;
    menu->setObjectName(QStringLiteral("aufgabe-zug-menue"));
    zug->setObjectName(QStringLiteral("aufgabe-zug"));
    zug->setToolTip(l.waehle(QStringLiteral("Einen Zug aus Aufbauplan oder Bühnenbild als Aufgabe eintragen"),
                             QStringLiteral("Add a bar from the setup plan or scenery list as a task")));
    // The bars are read on opening, so ones added elsewhere appear without a new card. With none,
    // a disabled entry says where to add them.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        const Production* jetzt = s_.currentProduction();
        const AppLocalizations& t = AppLocalizations::of(this);
        const QStringList vorschlaege = jetzt ? umbauVorschlaege(*jetzt) : QStringList();
        if (vorschlaege.isEmpty()) {
            menu->addAction(t.waehle(QStringLiteral("Noch keine Züge. Leg sie im Aufbauplan bei Licht oder im Bühnenbild an."),
                                     QStringLiteral("No bars yet. Add them in the setup plan under Lighting or in the "
                                                    "scenery list.")))
                ->setEnabled(false);
            return;
        }
        for (const QString& v : vorschlaege)
            connect(menu->addAction(v), &QAction::triggered, this, [this, v] {
                const QString id = umbauHolen();
                if (id.isEmpty()) return;
                // The task is made empty and then filled by its new id, as the returned copy is
                // not linked to the stored one. "fährt ein" and "flies in" are wordings that
                // zugbuchText knows as downward, so the new task can be compared with the fly plot
                // at once; keep the two places in step.
                const UmbauAufgabe a = AppStateFixtureOps::umbauAufgabeAnlegen(s_, id);
                const AppLocalizations& jetzt = texte();
                AppStateFixtureOps::umbauAufgabeAendern(
                    s_, id, a.id, {.was = v, .aktion = jetzt.waehle(QStringLiteral("fährt ein"), QStringLiteral("flies in"))});
            });
    });
    knoepfe->addWidget(zug);
    knoepfe->addStretch(1);
    spalte_->addLayout(knoepfe);
    if (balken) spalte_->addWidget(balken);

    // What follows every change without a new card.
    auffrischen_ << [this, titel, arten, soll, noetig, balken, zeilen] {
        // The captured pointers stay good because auffrischen_ is cleared whenever the card's
        // widgets are taken out. The entry is fetched anew at each run.
        const Production* jetzt = s_.currentProduction();
        const std::optional<UmbauListenEintrag> ein = jetzt ? upEintrag(*jetzt, schluessel_) : std::nullopt;
        if (!ein) return;
        const AppLocalizations& t = AppLocalizations::of(this);
        titel->setText(upTitel(*jetzt, *ein, t));
        // A cue without a change shows as "offen", although nothing is stored for it yet.
        const QString art = ein->umbau ? ein->umbau->art : QStringLiteral("offen");
        for (const auto& [wert, knopf] : arten) knopf->setChecked(wert == art);
        const std::optional<int64_t> geplant = upGeplant(*ein);
        soll->setZellText(_zeitFeld(geplant));
        // Without a change 0 seconds are needed, so a planned time does not count as too short.
        // With tasks that end at 100, a plan of 90 is too long a change, a plan of 100 is not.
        const int64_t braucht = ein->umbau ? umbauNoetig(*ein->umbau) : 0;
        const bool zuLang = geplant && *geplant < braucht;
        // The ids of the tasks that overlap with another one of the same person; the rows are
        // marked from this set.
        const QSet<QString> konflikte = ein->umbau ? umbauGleichzeitig(*ein->umbau) : QSet<QString>();
        if (noetig) {
            // A change without tasks needs no time, and "0 s" would say nothing, so the label is
            // hidden.
            const bool mitAufgaben = ein->umbau && !ein->umbau->aufgaben.isEmpty();
            noetig->setVisible(mitAufgaben);
            noetig->setText(t.waehle(QStringLiteral("Aufgaben brauchen "), QStringLiteral("Tasks need ")) +
                            QString::number(braucht) + QStringLiteral(" s"));
            noetig->setStyleSheet(QStringLiteral("color: %1;").arg((zuLang ? upRot() : upLeise()).name()));
            const QString rechnet = t.waehle(QStringLiteral("Rechnet sich aus den Aufgaben: das späteste Ende, AB plus DAUER."),
                                             QStringLiteral("Worked out from the tasks: the latest end, AT plus LENGTH."));
            noetig->setToolTip(zuLang ? t.waehle(QStringLiteral("Der Umbau dauert länger als geplant"),
                                                 QStringLiteral("The change takes longer than planned")) +
                                            QStringLiteral(". ") + rechnet
                                      : rechnet);
        }
        // The same rule as upKonflikt, so the card's red frame and the dot in the list appear
        // together.
        rot_ = zuLang || !konflikte.isEmpty();
        update();
        if (balken) {
            bool mitDauer = false;
            // One task with a length above 0 is enough to show the chart. ein->umbau can be read
            // here: the chart exists on cards built for a change, and losing that change alters
            // the gestalt, so such a card is rebuilt before this runs.
            for (const UmbauAufgabe& a : ein->umbau->aufgaben) mitDauer = mitDauer || a.dauer.value_or(0) > 0;
            balken->setVisible(mitDauer);
            if (mitDauer) balken->auffrischen();
        }
        // Rows find their task by id. konflikte holds task ids as well, so each row learns whether
        // it is one of the double-booked.
        if (ein->umbau)
            for (const auto& [id, zeile] : zeilen)
                for (const UmbauAufgabe& a : ein->umbau->aufgaben)
                    if (a.id == id) zeile->auffrischen(*ein->umbau, a, konflikte.contains(id));
    };
}

// ---------------------------------------------------------------- _Laufzettel

_Laufzettel::_Laufzettel(AppState& state, QWidget* parent) : QWidget(parent), s_(state) {
    setObjectName(QStringLiteral("umbau-laufzettel"));
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(0, 0, 0, 0);
    spalte_->setSpacing(10);
}

// Rebuilds the whole page from the current production at each call. Nothing is typed here, so no
// input can be lost by that.
void _Laufzettel::auffrischen() {
    technikLeeren(spalte_);
    const Production* p = s_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QList<Laufzettel> zettel = umbauLaufzettel(*p);
    // With no person named in a task there are no sheets, and the page says where to enter one.
    if (zettel.isEmpty()) {
        auto* hinweis = upLabel(l.waehle(QStringLiteral("Noch keine Aufgabe mit einer Person. Trag unter WER ein, wer etwas macht."),
                                         QStringLiteral("No task with a person yet. Fill in WHO does something.")),
                                12.5);
        hinweis->setObjectName(QStringLiteral("laufzettel-leer"));
        hinweis->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
        hinweis->setWordWrap(true);
        spalte_->addWidget(hinweis);
        spalte_->addStretch(1);
        return;
    }
    const QString nach = l.waehle(QStringLiteral("nach"), QStringLiteral("after"));
    for (const Laufzettel& z : zettel) {
        auto* karte = new QFrame;
        karte->setObjectName(QStringLiteral("laufzettel-") + z.name);
        karte->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 10px; background: %3; }")
                                 .arg(karte->objectName(), gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38).name(),
                                      gewerkFarbe(0xFFFFFFFF, 0xFF242424).name()));
        auto* raster = new QGridLayout(karte);
        raster->setContentsMargins(14, 12, 14, 12);
        raster->setHorizontalSpacing(4);
        // The name spans the four columns; the entries follow from row 1.
        raster->addWidget(upLabel(z.name, 14, QFont::ExtraBold), 0, 0, 1, 4);
        int zeile = 1;
        for (const LaufzettelEintrag& e : z.eintraege) {
            auto* titel = upLabel(umbauTitel(*p, *e.umbau, nach), 12);
            // Each person's card has a grid of its own, so nothing lines the cards up with one
            // another. The fixed widths of 190, 50 and 90 do, and the description in column 2
            // takes what is left and wraps.
            titel->setFixedWidth(190);
            titel->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(upLeise().name()));
            auto* cue = upLabel(e.aufgabe->cue, 12, QFont::Bold);
            cue->setFixedWidth(50);
            auto* was = upLabel(laufzettelBeschreibung(*e.aufgabe), 12);
            was->setWordWrap(true);
            auto* zeit = upLabel(laufzettelZeit(*e.aufgabe), 12);
            zeit->setFixedWidth(90);
            zeit->setAlignment(Qt::AlignRight | Qt::AlignTop);
            zeit->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(upLeise().name()));
            raster->addWidget(titel, zeile, 0, Qt::AlignTop);
            raster->addWidget(cue, zeile, 1, Qt::AlignTop);
            raster->addWidget(was, zeile, 2, Qt::AlignTop);
            raster->addWidget(zeit, zeile, 3, Qt::AlignTop);
            ++zeile;
        }
        raster->setColumnStretch(2, 1);
        spalte_->addWidget(karte);
    }
    // Keeps the cards at their natural height at the top when the page is taller than they are.
    spalte_->addStretch(1);
}

// ---------------------------------------------------------------- _UmbauplanView

_UmbauplanView::_UmbauplanView(AppState& state, QWidget* parent) : StandAnsicht(parent), s_(state) {
    setObjectName(QStringLiteral("umbauplan-ansicht"));
    auto* wurzel = new QVBoxLayout(this);
    wurzel->setContentsMargins(0, 0, 0, 0);
    // leer_ and inhalt_ share the root layout; aufbauen shows one of them at most, the hint for a
    // production without scenes or the plan itself.
    leer_ = new QWidget(this);
    new QVBoxLayout(leer_);
    leer_->layout()->setContentsMargins(0, 0, 0, 0);
    wurzel->addWidget(leer_, 1);
    inhalt_ = new QWidget(this);
    wurzel->addWidget(inhalt_, 1);
    auto* spalte = new QVBoxLayout(inhalt_);
    spalte->setContentsMargins(18, 8, 18, 8);
    spalte->setSpacing(8);
    // aussen_, rechts_ and schmal_ are kept because schmalOderBreit moves three widgets between
    // these layouts.
    aussen_ = spalte;
    kopfPlatz_ = new QWidget;
    new QVBoxLayout(kopfPlatz_);
    kopfPlatz_->layout()->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(kopfPlatz_);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(14);
    spalte->addLayout(zeile, 1);

    listenSpalte_ = new QWidget;
    listenSpalte_->setFixedWidth(260);
    auto* ls = new QVBoxLayout(listenSpalte_);
    ls->setContentsMargins(0, 0, 0, 0);
    // The list calls the first function to make a row and the second to fill it with an entry. A
    // row is blank until then, so it needs no key here.
    liste_ = new SichtListe([this](const SichtListe::Eintrag&) -> QWidget* { return new UmbauEintragZeile(s_, *this); },
                            [](QWidget* w, const SichtListe::Eintrag& e) {
                                // The entry's zahl carries the picked flag; aufbauen sets it to 1
                                // for the picked row and 0 for the others.
                                static_cast<UmbauEintragZeile*>(w)->zeigen(e.schluessel, e.zahl == 1);
                            });
    liste_->setObjectName(QStringLiteral("umbau-liste"));
    ls->addWidget(liste_, 1);
    zeile->addWidget(listenSpalte_);

    auto* rechts = new QVBoxLayout;
    rechts_ = rechts;
    keineCues_ = upLabel({}, 12.5);
    keineCues_->setObjectName(QStringLiteral("umbau-keine-cues"));
    static_cast<QLabel*>(keineCues_)->setWordWrap(true);
    rechts->addWidget(keineCues_);
    // UpWahlKnopf is known to this file alone, so aufbauen casts wahl_ back to reach setTitel.
    auto* wahl = new UpWahlKnopf(s_, [this](const QString& k) { _waehle(k); });
    wahl->setObjectName(QStringLiteral("umbau-wahl"));
    wahl_ = wahl;
    rechts->addWidget(wahl_);
    detail_ = new QScrollArea;
    detail_->setObjectName(QStringLiteral("umbauplan"));
    detail_->setFrameShape(QFrame::NoFrame);
    detail_->setWidgetResizable(true);
    detailStapel_ = new QStackedWidget;
    karte_ = new _UmbauKarte(s_);
    // The stretch below the card takes up the spare height, so a short card is not pulled to the
    // bottom of the view.
    auto* kartenPlatz = new QWidget;
    auto* kp = new QVBoxLayout(kartenPlatz);
    kp->setContentsMargins(0, 0, 0, 0);
    kp->addWidget(karte_);
    kp->addStretch(1);
    // First page of the stack; the run sheets added below are the second. aufbauen switches by
    // these positions, 0 and 1.
    detailStapel_->addWidget(kartenPlatz);
    laufzettel_ = new _Laufzettel(s_);
    detailStapel_->addWidget(laufzettel_);
    // In the narrow layout the head, the chooser and the empty-list line stand in the
    // scrolling column above the detail; in the wide one above the two columns.
    auto* detailSpalte = new QWidget;
    auto* ds = new QVBoxLayout(detailSpalte);
    ds->setContentsMargins(0, 0, 0, 0);
    ds->setSpacing(8);
    // Empty at first: the three widgets start in their wide places, which is what schmalOderBreit
    // reads from kopfPlatz_.
    schmal_ = new QVBoxLayout;
    schmal_->setContentsMargins(0, 0, 0, 0);
    schmal_->setSpacing(8);
    ds->addLayout(schmal_);
    ds->addWidget(detailStapel_, 1);
    detail_->setWidget(detailSpalte);
    rechts->addWidget(detail_, 1);
    zeile->addLayout(rechts, 1);
    // The kinds of change that bring the view up to date. A new part of the plan that reads other
    // data needs its kind added, or it would show old content.
    folgen(&s_, &AppState::changed, Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues |
                                        Aenderung::Titel | Aenderung::Einstellungen);
}

QString _UmbauplanView::gewaehlt() const { return gewaehlt_; }

// Turns a key back into an id: "umbau-cue-c7" sets cueId_ to "c7" and leaves umbauId_ empty. Both
// are cleared first, so at most one of them holds. A key with neither prefix clears the pick, and
// aufbauen then falls back to its default. Picking an entry also leaves the run sheets, as its
// card is what should show.
void _UmbauplanView::_waehle(const QString& schluessel) {
    cueId_.reset();
    umbauId_.reset();
    if (schluessel.startsWith(kUpCue)) cueId_ = schluessel.mid(kUpCue.size());
    else if (schluessel.startsWith(kUpOhne)) umbauId_ = schluessel.mid(kUpOhne.size());
    jePerson_ = false;
    neuAufbauen();
}

void _UmbauplanView::setJePerson(bool an) {
    // cueId_ and umbauId_ stay as they are, so switching back shows the entry picked before.
    jePerson_ = an;
    neuAufbauen();
}

// Moves the head, the empty-list line and the chooser to the places of the present layout. They
// move together, so the head's place tells where all three are. breit_ must be up to date before
// the call.
void _UmbauplanView::schmalOderBreit() {
    const bool drinnen = schmal_->indexOf(kopfPlatz_) >= 0;
    // Nothing to do when narrow and already inside, or wide and already outside. Most rebuilds end
    // here, so widgets are not moved about for a mere change of data.
    if (!breit_ == drinnen) return;
    for (QWidget* w : {kopfPlatz_, keineCues_, wahl_}) {
        // Taken out of its old layout before it goes into the new one, so that no widget is held
        // by two layouts.
        if (drinnen) schmal_->removeWidget(w);
        else if (w == kopfPlatz_) aussen_->removeWidget(w);
        else rechts_->removeWidget(w);
    }
    if (breit_) {
        // Put at the front by position, because these layouts already hold the columns and the
        // detail area, which have to stay below.
        aussen_->insertWidget(0, kopfPlatz_);
        rechts_->insertWidget(0, keineCues_);
        rechts_->insertWidget(1, wahl_);
    } else {
        schmal_->addWidget(kopfPlatz_);
        schmal_->addWidget(wahl_);
        schmal_->addWidget(keineCues_);
    }
}

void _UmbauplanView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    // Rebuilds when the width crosses the limit and not at each step of dragging: from 880 to 910
    // it does, from 910 to 1200 it does not.
    if ((width() >= kUpBreitAb) != breit_) neuAufbauen();
}

// Makes the head with its two buttons and the help text in the current language. It replaces the
// old head, so aufbauen calls it sparingly.
void _UmbauplanView::kopfBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    delete kopf_;
    auto* neu = new ErsterSchrittKnopf(QStringLiteral("umbau-neu"), l.waehle(QStringLiteral("Neuer Umbau"), QStringLiteral("New change")),
                                       ic::add, upAkzent(), [this] {
                                           const Production* p = s_.currentProduction();
                                           // The dialog starts in the scene of the picked entry;
                                           // without one it gets no scene and takes the first.
                                           std::optional<QString> szene;
                                           if (p)
                                               if (const auto e = upEintrag(*p, gewaehlt_); e && e->szene) szene = e->szene->id;
                                           // The dialog answers later, and the view may be gone by
                                           // then; the guarded pointer lets the answer fall
                                           // through.
                                           QPointer<_UmbauplanView> ich(this);
                                           _neuenUmbauFragen(this, s_, szene, [ich](std::optional<Umbau> u) {
                                               if (!u || !ich) return;
                                               // Picks the new change by its cue, as changes on a
                                               // cue are keyed that way, and leaves the run sheets
                                               // so that the new card is seen.
                                               ich->cueId_ = u->cueId;
                                               ich->umbauId_.reset();
                                               ich->jePerson_ = false;
                                               ich->neuAufbauen();
                                           });
                                       });
    auto* person = new QPushButton(l.waehle(QStringLiteral("Je Person"), QStringLiteral("Per person")));
    person->setObjectName(QStringLiteral("umbau-je-person"));
    person->setCheckable(true);
    person->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 3px 10px; }"
                                         " QPushButton:hover:!checked { background: %4; }"
                                         " QPushButton:checked { background: %2; border-color: %3; }")
                              .arg(upLeise().name(), mitDeckkraft(upAkzent(), 0.16).name(QColor::HexArgb),
                                   mitDeckkraft(upAkzent(), 0.7).name(QColor::HexArgb),
                                   mitDeckkraft(upLeise(), 0.12).name(QColor::HexArgb)));
    person->setAttribute(Qt::WA_Hover);
    // Switches by jePerson_ and not by the button's own state; aufbauen then sets the button to
    // match.
    connect(person, &QPushButton::clicked, this, [this] { setJePerson(!jePerson_); });
    kopf_ = new AnsichtKopf(
        l.waehle(QStringLiteral("Was bei jedem Umbau passiert, wer es macht und ob die Zeit reicht. Jeder Umbau hängt an "
                                "seinem Technik-Cue."),
                 QStringLiteral("What happens in each scene change, who does it and whether the time is enough. Each "
                                "change belongs to its technical cue.")),
        {l.waehle(QStringLiteral("Wähle links einen Technik-Cue, oder leg mit „Neuer Umbau“ einen an. Dabei entsteht ein "
                                 "T-Cue in der Szene."),
                  QStringLiteral("Pick a technical cue on the left, or add one with “New change”. This creates a T cue in "
                                 "the scene.")),
         l.waehle(QStringLiteral("„Aufgabe“ legt eine Zeile an: was, von wo nach wo, wer. „Zugfahrt“ holt einen Zug aus dem "
                                 "Aufbauplan. Zeiten gehen als 90 oder 1:30."),
                  QStringLiteral("“Task” adds a row: what, from where to where, who. “Fly bar move” picks a bar from the "
                                 "setup plan. Times work as 90 or 1:30.")),
         l.waehle(QStringLiteral("Rot heißt: Jemand hat zwei Aufgaben zugleich, oder der Umbau braucht länger als die Zeit "
                                 "am Cue. „Je Person“ zeigt jedem seinen Laufzettel."),
                  QStringLiteral("Red means someone has two tasks at once, or the change takes longer than the time at the "
                                 "cue. “Per person” shows everyone their run sheet."))},
        upAkzent(), {neu, person}, kopfPlatz_);
    kopfPlatz_->layout()->addWidget(kopf_);
}

// Brings the view in line with the current production: nothing without one, a hint without scenes,
// else the plan. For the plan it settles the picked entry first, since the chooser's title, the
// highlighted row and the card depend on it, and then the layout, the list and the detail page.
void _UmbauplanView::aufbauen() {
    const Production* p = s_.currentProduction();
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!p) {
        leer_->hide();
        inhalt_->hide();
        return;
    }
    if (p->scenes.isEmpty()) {
        inhalt_->hide();
        leer_->show();
        // The hint does not depend on the data, so it is kept until everything is to be redone.
        if (aenderung().alles() || leer_->layout()->count() == 0) {
            technikLeeren(leer_->layout());
            leer_->layout()->addWidget(_emptyState(
                ic::swap_horiz,
                l.waehle(QStringLiteral("Noch keine Szenen. Leg sie im Cue Planer an, dann planst du hier die Umbauten an "
                                        "ihren Technik-Cues."),
                         QStringLiteral("No scenes yet. Add them in the Cue Planner, then plan the scene changes at their "
                                        "technical cues here.")),
                QString()));
        }
        return;
    }
    leer_->hide();
    inhalt_->show();
    // A normal edit keeps the head, which holds no plan data.
    if (!kopf_ || aenderung().alles()) kopfBauen();
    // Set at each run, because a pick in the list ends the run sheets without touching this
    // button.
    if (auto* person = kopf_->findChild<QPushButton*>(QStringLiteral("umbau-je-person"))) person->setChecked(jePerson_);

    // `wahl` below points into this list, so the list has to live to the end of the method.
    const QList<UmbauListenEintrag> eintraege = umbauListe(*p);
    // The picked entry: by its cue or change, else the first with a change, else the first.
    const UmbauListenEintrag* wahl = nullptr;
    // The first match is kept. umbauId_ is tried on entries without a cue alone, since those with
    // one are found through cueId_.
    for (const UmbauListenEintrag& e : eintraege)
        if (!wahl && ((cueId_ && e.cue && e.cue->id == *cueId_) || (umbauId_ && !e.cue && e.umbau && e.umbau->id == *umbauId_)))
            wahl = &e;
    for (const UmbauListenEintrag& e : eintraege)
        if (!wahl && e.umbau) wahl = &e;
    if (!wahl && !eintraege.isEmpty()) wahl = &eintraege.first();
    // Records what is really shown, while cueId_ and umbauId_ keep what was asked for. If the
    // picked cue disappears, a fallback shows; if it comes back, it is picked again.
    gewaehlt_ = wahl ? upSchluessel(*wahl) : QString();

    // Read before the visibility and the call of schmalOderBreit below, which both go by it.
    breit_ = width() >= kUpBreitAb;
    const QString keine = l.waehle(QStringLiteral("Noch keine Technik-Cues. Leg mit „Neuer Umbau“ den ersten an."),
                                   QStringLiteral("No technical cues yet. Add the first with “New change”."));
    static_cast<QLabel*>(keineCues_)->setText(keine);
    keineCues_->setStyleSheet(QStringLiteral("color: %1;").arg(upLeise().name()));
    keineCues_->setVisible(eintraege.isEmpty());
    listenSpalte_->setVisible(breit_ && !eintraege.isEmpty());
    // The chooser stands in for the list in the narrow layout and is hidden over the run sheets,
    // which belong to no single entry. The wide list stays, as a click in it leads back to a card.
    wahl_->setVisible(!breit_ && !jePerson_ && !eintraege.isEmpty());
    if (wahl) static_cast<UpWahlKnopf*>(wahl_)->setTitel(upTitel(*p, *wahl, l));
    schmalOderBreit();

    QVector<SichtListe::Eintrag> zeilen;
    zeilen.reserve(eintraege.size());
    for (const UmbauListenEintrag& e : eintraege) {
        const QString k = upSchluessel(e);
        // While the run sheets show, no row counts as picked, so none is highlighted or given the
        // greater height for it.
        const bool gewaehlt = !jePerson_ && k == gewaehlt_;
        // The same test as in UmbauEintragZeile::paintEvent: 58 holds two lines, 36 holds one.
        const bool voll = gewaehlt || (e.umbau && !e.umbau->aufgaben.isEmpty());
        zeilen.append({.schluessel = k, .art = 0, .hoehe = voll ? 58 : 36, .luecke = 4, .zahl = gewaehlt ? 1 : 0});
    }
    liste_->setEintraege(std::move(zeilen));

    detailStapel_->setCurrentIndex(jePerson_ ? 1 : 0);
    // Just the page in view is filled. The other one catches up when it is switched to, because
    // setJePerson and _waehle both end in a rebuild.
    if (jePerson_) {
        laufzettel_->auffrischen();
    } else {
        karte_->zeigen(gewaehlt_);
    }
}

}  // namespace kulisso
