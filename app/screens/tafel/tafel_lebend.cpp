// The working bodies of module, list and cost cards: real widgets kept off screen and
// painted from their pictures, handed the mouse, keys, wheel and hover meant for them;
// and the module menu that lays such cards on the board.

#include "screens/tafel/gewerk_tafel.h"

#include "screens/tafel/tafel_intern.h"
#include "screens/tafel/tafel_flaeche.h"
#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/tafel/tafel_karten.h"
#include "views/dialoge/hinweise.h"
#include "views/module/custom_modules.h"
#include "utils/tafel/tafel_zeichnen.h"
#include "views/module/kosten_ansichten.h"
#include "views/module/modul_vokabular.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Hands every event of the objects it watches to a function.
class EreignisWache : public QObject {
public:
    // The function runs for every event of a watched object, so it has to turn away the events it
    // does not want quickly and by itself.
    EreignisWache(QObject* eltern, std::function<void(QObject*, QEvent*)> f) : QObject(eltern), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // False lets the event go on to its receiver; the watch looks on and swallows nothing.
        f_(o, e);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> f_;
};

// Without a host for `kontext` the text is dropped silently.
void tafelHinweis(QWidget* kontext, const QString& text) {
    if (HinweisHost* host = HinweisHost::von(kontext)) host->zeigen(Hinweis{.text = text, .schluessel = QStringLiteral("tafel-hinweis")});
}

}  // namespace

// ---- Working bodies of module, list and cost cards ------------------------------------------

QRectF TafelFlaechenSteuerung::lebendFlaeche(const TafelElement& e, QSizeF g) {
    // A cost card has no head, only a margin: a card of 300 by 200 gets a body of 280 by 178 at
    // (10, 12). The lower limit of 0 keeps a very small card from giving a negative size.
    if (e.art == u"kosten") return QRectF(10, 12, std::max(0.0, g.width() - 20), std::max(0.0, g.height() - 22));
    // Below the head, with 1.5 units left for the frame at the sides and the bottom: a card of 300
    // by 200 gets a body of 297 by 164.5 at (1.5, 34).
    return QRectF(1.5, kKartenKopf, std::max(0.0, g.width() - 3), std::max(0.0, g.height() - kKartenKopf - 1.5));
}

// Finds the body of a card or builds it on first use, then brings it up to the element's present
// size and, for cost cards, its values. The result points into `lebend_`, so look the card up
// again by id after anything that may add or remove entries.
GewerkTafel::LebendeKarte* GewerkTafel::lebendeKarte(const TafelElement& e, QSizeF groesse) {
    auto it = lebend_.find(e.id);
    if (it == lebend_.end()) {
        // One watch serves all bodies. It comes with the first one and goes in lebendAufraeumen
        // with the last. It sits on the application because a popup is a window of its own, whose
        // events do not pass through the body.
        if (!popupWache_) {
            popupWache_ = new EreignisWache(this, [this](QObject* o, QEvent* ev) {
                if (ev->type() != QEvent::Show && ev->type() != QEvent::Hide) return;
                if (!o->isWidgetType()) return;
                auto* w = static_cast<QWidget*>(o);
                if (w->windowType() == Qt::Popup) lebendPopup(w, ev->type() == QEvent::Show);
            });
            qApp->installEventFilter(popupWache_);
        }
        LebendeKarte k;
        // The window has no parent, so nothing deletes it along with the board's widgets;
        // lebendAufraeumen does so when its card is gone.
        k.fenster = new QWidget;
        k.fenster->setObjectName(QStringLiteral("tafel-koerper-") + e.id);
        // Lets the window be shown as far as Qt is concerned, with layout and visible children,
        // while nothing appears on the screen.
        k.fenster->setAttribute(Qt::WA_DontShowOnScreen);
        // lebendSprache later compares this language with the board's to see whether the body must
        // change.
        setzeAnsichtsSprache(k.fenster, AppLocalizations::of(this).localeName());
        auto* v = new QVBoxLayout(k.fenster);
        v->setContentsMargins(0, 0, 0, 0);
        // The callbacks below outlive this call and the reference `e`, so they keep the id and let
        // tafelAendern find the element at each change.
        const QString id = e.id;
        if (e.art == u"kosten") {
            auto* kasten = new QWidget;
            auto* kv = new QVBoxLayout(kasten);
            kv->setContentsMargins(0, 0, 0, 0);
            auto* rechnung = new KostenRechnung(id, farbe_, e.gewerk);
            // Items, the list and the VAT flag live in the element; a change of the list
            // or the flag also sets the height the card needs.
            const auto hoeheSetzen = [](TafelElement& x) {
                // Three items with VAT give 32 * 3 + 183 + 30 = 309, without VAT 279; an empty
                // list without VAT gives 183.
                x.h = 32.0 * double(x.posten.size()) + 183 + (x.mitSteuer ? 30 : 0);
            };
            // Changes one item in place. The number of rows stays the same, so the height is left
            // alone; an id that matches no item changes nothing.
            rechnung->beiPosten = [this, id](const QString& postenId, std::function<void(KostenPosten&)> aenderung) {
                AppStateTafelOps::tafelAendern(s_, id, [&](TafelElement& x) {
                    for (KostenPosten& p : x.posten)
                        if (p.id == postenId) aenderung(p);
                });
            };
            rechnung->beiListe = [this, id, hoeheSetzen](std::function<void(QList<KostenPosten>&)> aenderung) {
                AppStateTafelOps::tafelAendern(s_, id, [&](TafelElement& x) {
                    // The list must change first, since the height is worked out from its new
                    // length.
                    aenderung(x.posten);
                    hoeheSetzen(x);
                });
            };
            rechnung->beiSteuer = [this, id, hoeheSetzen](bool mitSteuer) {
                AppStateTafelOps::tafelAendern(s_, id, [&](TafelElement& x) {
                    x.mitSteuer = mitSteuer;
                    hoeheSetzen(x);
                });
            };
            kv->addWidget(rechnung);
            // Takes up spare height, so the calculation stays at the top of a card that is taller
            // than it needs.
            kv->addStretch(1);
            k.koerper = kasten;
            v->addWidget(kasten);
        } else {
            auto* rollen = new QScrollArea;
            rollen->setFrameShape(QFrame::NoFrame);
            // The content follows the size of the view but does not go below its minimum; a list
            // page on a smaller card therefore scrolls, while a module gets the card's width.
            rollen->setWidgetResizable(true);
            QWidget* inhalt = nullptr;
            if (e.art == u"modul") {
                inhalt = new CustomModuleView(s_, e.bezug, tafelArgb(e.farbe), false);
                rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            } else {
                // The department's working list page, laid out at least 860 by 340.
                inhalt = fachplanFuer(s_, e.gewerk);
                if (inhalt) inhalt->setMinimumSize(860, 340);
            }
            // The scroll area takes ownership of the content. Without a list page for the
            // department the area stays empty, but the card still has a body.
            if (inhalt) rollen->setWidget(inhalt);
            k.koerper = rollen;
            v->addWidget(rollen);
        }
        it = lebend_.insert(e.id, k);
    }
    LebendeKarte& k = *it;
    // Runs on every call, not just on creation, so a title, item or VAT flag changed elsewhere
    // reaches a body that already exists.
    if (e.art == u"kosten") {
        if (auto* rechnung = k.koerper->findChild<KostenRechnung*>()) {
            const QString id = e.id;
            rechnung->setTitel(e.text, [this, id](const QString& text) {
                AppStateTafelOps::tafelAendern(s_, id, [&text](TafelElement& x) { x.text = text; });
            });
            rechnung->zeigen(e.posten, e.mitSteuer);
        }
    }
    // Whole pixels at zoom 1: 297 by 164.5 becomes 297 by 165. Moving or zooming the card leaves
    // this size alone, so neither makes the picture stale here.
    const QSize soll = lebendFlaeche(e, groesse).size().toSize();
    if (k.fenster->size() != soll) {
        k.fenster->resize(soll);
        k.veraltet = true;
    }
    if (!k.fenster->isVisible()) k.fenster->show();
    return &k;
}

// Returns the cached picture of the body and paints it anew only when needed. The picture belongs
// to the card's entry; the caller must not keep the pointer past the next change of that entry.
// Null means that the body has no area.
const QImage* GewerkTafel::lebendesBild(const TafelElement& e, QSizeF groesse) {
    LebendeKarte* k = lebendeKarte(e, groesse);
    // Sharper pictures only once the card is shown enlarged.
    const double verhaeltnis = flaeche_->devicePixelRatioF() * (zoom_ > 1.25 ? 2.0 : 1.0);
    // The ratio counts as well as the stale flag. On a screen of ratio 1.5, zoom 1.25 still uses
    // 1.5 and zoom 1.3 uses 3.0, so only crossing that limit repaints, not each zoom step.
    if (!k->veraltet && k->bildZoom == verhaeltnis && !k->bild.isNull()) return &k->bild;
    // Pending layout requests would otherwise run after the painting, and the picture would show
    // children at their old places.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize s = k->fenster->size();
    if (s.isEmpty()) return nullptr;
    // A body of 297 by 165 at ratio 2 gets 594 by 330 pixels; with the ratio set on the image, the
    // widgets still paint in their own 297 by 165 units.
    QImage bild(s * verhaeltnis, QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(verhaeltnis);
    // A new QImage holds undefined pixels. Since only the children are rendered, not the window's
    // background, gaps between them stay transparent and show the card beneath.
    bild.fill(Qt::transparent);
    k->fenster->render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    k->bild = std::move(bild);
    k->bildZoom = verhaeltnis;
    k->veraltet = false;
    return &k->bild;
}

void GewerkTafel::lebendSprache() {
    const QString sprache = AppLocalizations::of(this).localeName();
    for (LebendeKarte& k : lebend_) {
        // Bodies already in the right language keep their picture, so calling this without a
        // change costs little.
        if (!k.fenster || AppLocalizations::of(k.fenster).localeName() == sprache) continue;
        // Set before the event goes out, so a handler that looks up the language finds the new
        // one.
        setzeAnsichtsSprache(k.fenster, sprache);
        QEvent wechsel(QEvent::LanguageChange);
        QCoreApplication::sendEvent(k.fenster, &wechsel);
        k.veraltet = true;
    }
}

// `da` holds the ids of the cards that still exist. Their pictures go stale because their elements
// may have changed; the bodies of all others are deleted.
void GewerkTafel::lebendAufraeumen(const QSet<QString>& da) {
    for (auto it = lebend_.begin(); it != lebend_.end();) {
        if (da.contains(it.key())) {
            it->veraltet = true;
            ++it;
            continue;
        }
        // The active id must not outlast its entry.
        if (lebendAktiv_ == it.key()) lebendAktiv_.reset();
        delete it->fenster;
        it = lebend_.erase(it);
    }
    // With no body left, the application's events need no watching; lebendeKarte makes a new watch
    // when the next body is built.
    if (lebend_.isEmpty()) {
        delete popupWache_;
        popupWache_ = nullptr;
    }
}

// Gives the widget that has the focus inside the active body's window, or null without an active
// body or a focused widget in it.
QWidget* GewerkTafel::lebendFokus() const {
    if (!lebendAktiv_) return nullptr;
    const auto it = lebend_.constFind(*lebendAktiv_);
    return it == lebend_.constEnd() ? nullptr : it->fenster->focusWidget();
}

namespace {
// A body's window is never the active window, so Qt moves its focus without telling the
// widget that lost it; the widget hears it here, as in a window of its own, and a field
// ends its edit and shows the stored value again.
void fokusAbgeben(QWidget* vorher) {
    // In an active window Qt sends the focus loss itself; a second one would end the edit twice.
    if (!vorher || vorher->window()->isActiveWindow()) return;
    QFocusEvent aus(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(vorher, &aus);
}
}  // namespace

void GewerkTafel::lebendBeenden() {
    if (!lebendAktiv_) return;
    const QString id = *lebendAktiv_;
    // Leaving the field commits what the body stores on focus loss.
    if (QWidget* f = lebendFokus()) {
        // `f` was fetched beforehand because the window no longer names it once its focus is
        // cleared. The active id is still set here, since lebendFokus depends on it.
        f->clearFocus();
        fokusAbgeben(f);
    }
    lebendAktiv_.reset();
    // Looked up only now, by id, because what the field stores on losing focus may have changed
    // the entries.
    if (auto it = lebend_.find(id); it != lebend_.end()) it->veraltet = true;
    flaeche_->update();
}

// Passes a mouse event at board position `w` to the body and returns whether the body took it. A
// press picks the target widget; moves and the release then go to that same widget, even when the
// pointer has left the card.
bool GewerkTafel::lebendMaus(QMouseEvent* ev, const TafelElement& e, QPointF w) {
    const QRectF k = tafelKasten(e);
    LebendeKarte* karte = lebendeKarte(e, k.size());
    // For a module card at (100, 50), the point (151.5, 104) becomes (50, 20) inside the body.
    const QPointF innen = w - k.topLeft() - lebendFlaeche(e, k.size()).topLeft();
    QWidget* ziel = nullptr;
    if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick) {
        if (!QRectF(QPointF(), QSizeF(karte->fenster->size())).contains(innen)) return false;
        ziel = karte->fenster->childAt(innen.toPoint());
        // A press where no child lies is refused and left to the caller.
        if (!ziel) return false;
        // One body is active at a time; the previous one stores its open edit before this one
        // takes over.
        if (lebendAktiv_ && *lebendAktiv_ != e.id) lebendBeenden();
        lebendAktiv_ = e.id;
        lebendZiel_ = ziel;
        QWidget* vorher = karte->fenster->focusWidget();
        // As with a click in an ordinary window, the nearest widget upwards that accepts focus by
        // click gets it; if there is none, the focus stays where it was.
        for (QWidget* f = ziel; f; f = f->parentWidget())
            if (f->focusPolicy() & Qt::ClickFocus) {
                f->setFocus(Qt::MouseFocusReason);
                break;
            }
        if (vorher != karte->fenster->focusWidget()) fokusAbgeben(vorher);
    } else {
        ziel = lebendZiel_;
        // A move or release without a press taken by a body before it is not for a body.
        if (!ziel) return false;
    }
    // The mapping works on whole pixels, so the fraction is added back: 50.4 is mapped as 50 and
    // then gets its 0.4 again.
    const QPointF lokal = ziel->mapFrom(karte->fenster, innen.toPoint()) + (innen - innen.toPoint());
    QMouseEvent weiter(ev->type(), lokal, lokal, ev->globalPosition(), ev->button(), ev->buttons(), ev->modifiers());
    QPointer<GewerkTafel> selbst(this);
    // Popups place themselves by the global position of their widget, so the hidden window must
    // stand at the card before the event arrives.
    lebendVerorten(e, *karte);
    const QString id = e.id;
    // Tells lebendPopup which card a popup belongs to when its parents do not lead to a body.
    lebendZustellung_ = id;
    // A drop-down list or menu may run its own event loop in here.
    QCoreApplication::sendEvent(ziel, &weiter);
    // The board may have been destroyed in that nested loop; from here on no member may be touched
    // unless it still exists.
    if (!selbst) return true;
    lebendZustellung_.reset();
    if (ev->type() == QEvent::MouseButtonRelease) lebendZiel_.clear();
    if (auto it = lebend_.find(id); it != lebend_.end()) it->veraltet = true;
    flaeche_->update();
    return true;
}

QPointF GewerkTafel::lebendAmSchirm(const TafelElement& e) const {
    const QRectF k = tafelKasten(e);
    return flaeche_->mapToGlobal(schirm(k.topLeft() + lebendFlaeche(e, k.size()).topLeft()));
}

void GewerkTafel::lebendVerorten(const TafelElement& e, LebendeKarte& karte) {
    const QPoint ort = lebendAmSchirm(e).toPoint();
    // Moves only on a real change, which spares the window needless move events.
    if (karte.fenster->pos() != ort) karte.fenster->move(ort);
}

void GewerkTafel::lebendPopup(QWidget* popup, bool zeigt) {
    QString id;
    // Climbs from the popup to the body window it hangs from, so a submenu is matched through its
    // parent menu too.
    for (QWidget* w = popup->parentWidget(); w && id.isEmpty(); w = w->parentWidget())
        for (auto it = lebend_.cbegin(); it != lebend_.cend(); ++it)
            if (it->fenster == w) id = it.key();
    if (id.isEmpty() && lebendZustellung_) id = *lebendZustellung_;
    const TafelElement* e = id.isEmpty() ? nullptr : elementMit(id);
    const auto it = lebend_.find(id);
    // The watch sees the popups of the whole application; those that belong to no card are left as
    // they are.
    if (!e || it == lebend_.end()) return;
    if (!zeigt) {
        // What was chosen in it shows on the card.
        it->veraltet = true;
        flaeche_->update();
        return;
    }
    // The body's window stands at the body's place at zoom 1; the popup's distance from
    // there is scaled to the card as shown.
    const QPointF koerper = lebendAmSchirm(*e);
    const QPointF fenster = it->fenster->mapToGlobal(QPointF(0, 0));
    // At zoom 2, a popup 20 right of and 30 below the window's corner lands 40 right of and 60
    // below the body's corner on the screen.
    QPointF ort = koerper + (QPointF(popup->pos()) - fenster) * zoom_;
    if (const QScreen* sc = flaeche_->screen()) {
        const QRect frei = sc->availableGeometry();
        // Keeps the popup within the free screen area. The inner maximum keeps the upper bound
        // from dropping below the lower one, which std::clamp does not allow; a popup wider than
        // the screen then starts at its left edge.
        ort.setX(std::clamp(ort.x(), double(frei.left()), double(std::max(frei.left(), frei.right() - popup->width()))));
        ort.setY(std::clamp(ort.y(), double(frei.top()), double(std::max(frei.top(), frei.bottom() - popup->height()))));
    }
    popup->move(ort.toPoint());
}

QWidget* GewerkTafel::lebendKindBei(const TafelElement& e, QPointF w, QPointF* innen) {
    const QRectF k = tafelKasten(e);
    const QRectF flaeche = lebendFlaeche(e, k.size());
    const QPointF p = w - k.topLeft() - flaeche.topLeft();
    // Tested before lebendeKarte, so a point outside the body does not build one.
    if (!QRectF(QPointF(), flaeche.size()).contains(p)) return nullptr;
    LebendeKarte* karte = lebendeKarte(e, k.size());
    if (innen) *innen = p;
    QWidget* kind = karte->fenster->childAt(p.toPoint());
    // Over a gap between children the window itself is the answer, so null means only that the
    // point lies outside the body.
    return kind ? kind : karte->fenster;
}

// Imitates for the hidden bodies the enter, leave and hover events that Qt sends only to widgets
// on the screen. A null `e` means that the pointer is over no body, and the last widget is left.
void GewerkTafel::lebendHover(const TafelElement* e, QPointF w, QPointF global) {
    QWidget* neu = nullptr;
    QPointF innen;
    if (e) neu = lebendKindBei(*e, w, &innen);
    QWidget* alt = lebendUnter_;
    if (alt == neu && !neu) return;
    const QString karteNeu = neu ? e->id : QString();
    if (alt != neu) {
        // Leave from the old widget up to the first one the new one lies in, enter from
        // there down to the new one, as the toolkit does for widgets on the screen.
        QList<QWidget*> altKette, neuKette;
        for (QWidget* x = alt; x; x = x->isWindow() ? nullptr : x->parentWidget()) altKette << x;
        for (QWidget* x = neu; x; x = x->isWindow() ? nullptr : x->parentWidget()) neuKette << x;
        // Shared ancestors drop out. From a button to a label in the same panel, panel and window
        // are removed from both chains: only the button gets a leave and only the label an enter.
        while (!altKette.isEmpty() && !neuKette.isEmpty() && altKette.last() == neuKette.last()) {
            altKette.removeLast();
            neuKette.removeLast();
        }
        for (QWidget* x : std::as_const(altKette)) {
            // Set before the event, so a handler that asks whether the mouse is over the widget
            // gets the new answer.
            x->setAttribute(Qt::WA_UnderMouse, false);
            QEvent weg(QEvent::Leave);
            QCoreApplication::sendEvent(x, &weg);
            if (x->testAttribute(Qt::WA_Hover)) {
                QHoverEvent h(QEvent::HoverLeave, QPointF(-1, -1), global, x->mapFromGlobal(global));
                QCoreApplication::sendEvent(x, &h);
            }
        }
        // Enter events run from the outside in, so a parent hears of the pointer before its child.
        std::reverse(neuKette.begin(), neuKette.end());
        for (QWidget* x : std::as_const(neuKette)) {
            x->setAttribute(Qt::WA_UnderMouse, true);
            const QPointF lokal = x->mapFrom(x->window(), innen);
            QEnterEvent rein(lokal, lokal, global);
            QCoreApplication::sendEvent(x, &rein);
            if (x->testAttribute(Qt::WA_Hover)) {
                QHoverEvent h(QEvent::HoverEnter, lokal, global, QPointF(-1, -1));
                QCoreApplication::sendEvent(x, &h);
            }
        }
        // Both the card left and the card entered may look different now, so both need a new
        // picture.
        if (auto it = lebend_.find(lebendUnterKarte_); alt && it != lebend_.end()) it->veraltet = true;
        if (auto it = lebend_.find(karteNeu); neu && it != lebend_.end()) it->veraltet = true;
        lebendUnter_ = neu;
        lebendUnterKarte_ = karteNeu;
        flaeche_->update();
    }
    if (!neu) return;
    // Moves: hover moves to the widgets that follow hover, a move without buttons to the
    // one under the pointer (the toolkit drops it unless it tracks the mouse).
    bool folgt = false;
    for (QWidget* x = neu; x; x = x->isWindow() ? nullptr : x->parentWidget())
        if (x->testAttribute(Qt::WA_Hover)) {
            const QPointF lokal = x->mapFrom(x->window(), innen);
            QHoverEvent h(QEvent::HoverMove, lokal, global, lokal);
            QCoreApplication::sendEvent(x, &h);
            folgt = true;
        }
    const QPointF lokal = neu->mapFrom(neu->window(), innen);
    QMouseEvent zug(QEvent::MouseMove, lokal, lokal, global, Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(neu, &zug);
    // Only a widget that reacts to moves can look different after one; otherwise every move of the
    // pointer would repaint the body.
    if (folgt || neu->hasMouseTracking())
        if (auto it = lebend_.find(karteNeu); it != lebend_.end()) {
            it->veraltet = true;
            flaeche_->update();
        }
}

// Gives the wheel to a view inside the body. False means that nothing there can scroll that way,
// and the caller may use the wheel itself.
bool GewerkTafel::lebendRad(QWheelEvent* ev, const TafelElement& e, QPointF w) {
    QPointF innen;
    QWidget* kind = lebendKindBei(e, w, &innen);
    if (!kind) return false;
    const QPoint d = ev->angleDelta().isNull() ? ev->pixelDelta() : ev->angleDelta();
    // The larger axis decides, and a tie counts as vertical.
    const bool senkrecht = std::abs(d.y()) >= std::abs(d.x());
    const int richtung = senkrecht ? d.y() : d.x();
    if (richtung == 0) return false;
    // The innermost view that can still scroll that way takes the wheel; a positive
    // delta scrolls towards the start.
    for (QWidget* x = kind; x; x = x->isWindow() ? nullptr : x->parentWidget()) {
        auto* rollen = qobject_cast<QAbstractScrollArea*>(x);
        if (!rollen) continue;
        const QScrollBar* leiste = senkrecht ? rollen->verticalScrollBar() : rollen->horizontalScrollBar();
        if (leiste->minimum() == leiste->maximum()) continue;
        // A view at its end passes the wheel outwards: with a range of 0 to 200 and a value of
        // 200, a negative delta goes to the next outer view, while a positive one is taken here.
        if (richtung > 0 ? leiste->value() <= leiste->minimum() : leiste->value() >= leiste->maximum()) continue;
        QWidget* ziel = rollen->viewport();
        const QPointF lokal = ziel->mapFrom(ziel->window(), innen);
        // Shift is removed because Qt's scroll bars move by whole pages while it is held.
        QWheelEvent weiter(lokal, ev->globalPosition(), ev->pixelDelta(), ev->angleDelta(), ev->buttons(),
                           ev->modifiers() & ~Qt::ShiftModifier, ev->phase(), ev->inverted());
        if (auto it = lebend_.find(e.id); it != lebend_.end()) lebendVerorten(e, *it);
        QCoreApplication::sendEvent(ziel, &weiter);
        // Looked up again, since handling the wheel may have changed the entries.
        if (auto it = lebend_.find(e.id); it != lebend_.end()) it->veraltet = true;
        flaeche_->update();
        return true;
    }
    return false;
}

void GewerkTafel::modulMenue(const QString& wert) {
    if (wert == u"vorhanden") return modulVorhandenWaehlen();
    if (wert == u"fachplan") return fachplanAnlegen();
    // Any other value is passed on as the kind of a new module.
    modulNeu(wert);
}

void GewerkTafel::fachplanAnlegen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // A board holds one list at most; a second request ends with a hint.
    for (const TafelElement* e : elemente())
        if (e->art == u"fachplan") {
            tafelHinweis(this, l.waehle(QStringLiteral("Die Liste dieses Gewerks liegt schon auf der Fläche."),
                                        QStringLiteral("This department's list is already on the board.")));
            return;
        }
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("fachplan"));
    // The body comes to 877 by 344.5, just above the list page's minimum of 860 by 340, so a new
    // card shows it without scrolling.
    e.b = 880, e.h = 380;
    // Half the size is taken off to centre the card in the view: a middle of (1000, 600) gives the
    // corner (560, 410).
    e.x = mitte.x() - 440, e.y = mitte.y() - 190;
    e.farbe = int64_t(farbe_.rgba());
    neu(e);
}

// Offers the department's modules that have no card yet and lays the chosen one on the board;
// cancelling the choice changes nothing.
void GewerkTafel::modulVorhandenWaehlen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    QSet<QString> schonDa;
    for (const TafelElement* e : elemente())
        if (e->art == u"modul") schonDa.insert(e->bezug);
    QList<Ziel> liste;
    for (const CustomModule* m : AppStateModuleOps::modulesForGewerk(s_, gewerk_)) {
        if (schonDa.contains(m->id)) continue;
        const QString art = customModuleArt(l, m->type);
        // A module without a title is listed under the name of its kind.
        liste << Ziel{m->id, m->title.isEmpty() ? art : m->title, {}, art};
    }
    if (liste.isEmpty()) {
        tafelHinweis(this, l.waehle(QStringLiteral("Es gibt in diesem Gewerk noch kein Modul, das nicht schon auf dem "
                                                   "Whiteboard liegt."),
                                    QStringLiteral("This department has no module that is not on the whiteboard yet.")));
        return;
    }
    QPointer<GewerkTafel> selbst(this);
    // A `zielWaehlen` that is set replaces the dialog. The board may be gone by the time the
    // choice is made, hence the guard before modulKarte.
    const std::optional<QString> id = zielWaehlen ? zielWaehlen(this, liste, false) : zielWahlDialog(this, liste, false, farbe_);
    if (selbst && id) modulKarte(*id);
}

}  // namespace kulisso
