/*
 * Shows a list with an inspector that stands beside it in a wide view and becomes the list's last
 * row in a narrow one, and adds the card, the button and the hover wrapper used around it. The
 * inspector is one widget that moves between the side column and a holder row; anordnen decides
 * where it belongs. The page's pieces live in holder rows too. Row heights are computed in advance
 * from the viewport width, so resize and layout events lead back to the methods that measure again
 * and update the list only when a height differs.
 */
#include "views/gewerk/angaben.h"

#include "l10n/app_localizations.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtMath>

namespace kulisso {

namespace {

constexpr int kAngabenLuecke = 14;
// Marks the rows made here for the page's pieces. It must differ from kAngabenArt and from the
// kinds the callers use, because both list callbacks branch on it.
constexpr int kStueckArt = -4712;

// Holds a widget of the view as a row of the list: the inspector as the last row of the
// narrow arrangement, or one of the page's pieces. The list may drop a row it no longer
// shows, or hand it to another piece: what it held then goes back to the view first.
class AngabenHalter : public QWidget {
public:
    AngabenHalter(AnsichtMitAngaben* ansicht, int luecke) : ansicht_(ansicht) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, luecke, 0, 0);
        l->setSpacing(0);
    }
    // Runs before the QWidget part deletes its children, so the held widget gets out in time and
    // lives on in the view.
    ~AngabenHalter() override { zurueckgeben(nullptr); }
    // Hands back whatever else the row held, then takes the widget in; adding it to the layout
    // also makes this row its parent. Null just empties the row, and a widget already here stays
    // untouched.
    void aufnehmen(QWidget* angaben) {
        zurueckgeben(angaben);
        if (!angaben || angaben->parentWidget() == this) return;
        static_cast<QVBoxLayout*>(layout())->addWidget(angaben, 0, Qt::AlignTop);
        angaben->show();
    }

private:
    void zurueckgeben(QWidget* ausser) {
        // Once the view is gone there is nobody to hand back to, and the contents are deleted
        // together with this row.
        if (!ansicht_) return;
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != ausser) {
                w->hide();
                w->setParent(ansicht_);
            }
    }

private:
    // Held as a plain widget: a halter may go while the view itself is already down to its
    // QWidget part (deleting its children), and nothing here needs more than a parent.
    QPointer<QWidget> ansicht_;
};

// The height a widget needs at a given width, at least its minimum: a heightForWidth of 40 with a
// minimum of 56 gives 56. A missing or deleted widget counts as 0.
int hoeheBei(QWidget* w, int breite) {
    if (!w) return 0;
    const int h = w->hasHeightForWidth() ? w->heightForWidth(breite) : w->sizeHint().height();
    return qMax(h, w->minimumSizeHint().height());
}

}  // namespace

// ---------------------------------------------------------------- AnsichtMitAngaben

AnsichtMitAngaben::AnsichtMitAngaben(const QString& key, SichtListe::Erzeugen erzeugen,
                                     SichtListe::Auffrischen auffrischen, QWidget* angaben, int breitAb,
                                     int angabenBreite, QWidget* parent)
    : QWidget(parent), breitAb_(breitAb), angabenBreite_(angabenBreite), erzeugen_(std::move(erzeugen)),
      auffrischen_(std::move(auffrischen)) {
    setObjectName(key);
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    liste_ = new SichtListe(
        [this](const SichtListe::Eintrag& e) -> QWidget* {
            // A row for a piece starts empty; the refresh callback below puts the right piece into
            // it.
            if (e.art == kStueckArt) return new AngabenHalter(this, 0);
            if (e.art != kAngabenArt) return erzeugen_(e);
            // There is one holder for the inspector. It is created again only if the list has
            // deleted the previous one.
            if (!halter_) halter_ = new AngabenHalter(this, kAngabenLuecke);
            return halter_.data();
        },
        [this](QWidget* zeile, const SichtListe::Eintrag& e) {
            if (e.art == kStueckArt) {
                // The row's number is the index into stuecke_. An index past the end gives null,
                // which empties the row.
                static_cast<AngabenHalter*>(zeile)->aufnehmen(stuecke_.value(e.zahl));
                return;
            }
            if (e.art != kAngabenArt) {
                auffrischen_(zeile, e);
                return;
            }
            static_cast<AngabenHalter*>(zeile)->aufnehmen(angaben_);
        },
        this);
    liste_->setObjectName(QStringLiteral("angaben-liste"));
    liste_->setFrameShape(QFrame::NoFrame);
    // The rows' width follows the viewport, which can also change without a resize of the view,
    // for instance when a scroll bar appears.
    liste_->viewport()->installEventFilter(this);
    reihe->addWidget(liste_, 1);

    spalte_ = new QScrollArea(this);
    spalte_->setObjectName(QStringLiteral("angaben-spalte"));
    spalte_->setFrameShape(QFrame::NoFrame);
    spalte_->setWidgetResizable(true);
    spalte_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spalte_->setFixedWidth(angabenBreite_);
    spalte_->viewport()->setAutoFillBackground(false);
    auto* inhalt = new QWidget;
    spaltenInhalt_ = new QVBoxLayout(inhalt);
    spaltenInhalt_->setContentsMargins(0, 10, 18, 16);
    spaltenInhalt_->setSpacing(0);
    // The inspector is inserted before this stretch and so stays at the top of the column.
    spaltenInhalt_->addStretch(1);
    spalte_->setWidget(inhalt);
    inhalt->setAutoFillBackground(false);
    reihe->addWidget(spalte_, 0);

    setAngaben(angaben);
    // Forced, so that margins, column and rows are set up once even if the mode equals the initial
    // value.
    anordnen(width() >= breitAb_, true);
}

AnsichtMitAngaben::~AnsichtMitAngaben() {
    // The row holding the inspector must not hand it back while everything goes.
    if (halter_) delete halter_.data();
    // From here on no event of a piece reaches eventFilter, which works with the list and the
    // pieces.
    for (const QPointer<QWidget>& w : std::as_const(stuecke_))
        if (w) w->removeEventFilter(this);
}

// Replaces the pieces and with them all rows of the list. A piece that is dropped is not deleted:
// it stays hidden as a child of the view, and the caller may pass it in again.
void AnsichtMitAngaben::setStuecke(const QList<QWidget*>& stuecke) {
    for (const QPointer<QWidget>& w : std::as_const(stuecke_))
        if (w && !stuecke.contains(w.data())) {
            w->removeEventFilter(this);
            w->hide();
            w->setParent(this);
        }
    stuecke_.clear();
    for (QWidget* w : stuecke) {
        // Until the list shows it in a row, a piece waits hidden in the view.
        if (!dynamic_cast<AngabenHalter*>(w->parentWidget())) {
            w->hide();
            w->setParent(this);
        }
        // Removed first, so a piece that was already there is watched once and not twice.
        w->removeEventFilter(this);
        w->installEventFilter(this);
        stuecke_ << w;
    }
    setZeilen(stueckEintraege());
}

QVector<SichtListe::Eintrag> AnsichtMitAngaben::stueckEintraege() const {
    QVector<SichtListe::Eintrag> e;
    // The subtracted amount is the left and right margin that anordnen gives the list: 18 + 12
    // side by side, 18 + 18 in the narrow mode. A viewport of 600 leaves 570 or 564. The two
    // places have to change together.
    const int breite = qMax(0, liste_->viewport()->width() - (nebeneinander_ ? 30 : 36));
    for (int i = 0; i < stuecke_.size(); ++i)
        e.append({.schluessel = QStringLiteral("stueck-%1").arg(i), .art = kStueckArt, .hoehe = hoeheBei(stuecke_[i], breite),
                  .zahl = i});
    return e;
}

// Measures the pieces again and sets the rows only when a height differs. New rows can change the
// viewport width and bring another resize event; equal heights end that chain.
void AnsichtMitAngaben::stueckHoehenNachfuehren() {
    if (stuecke_.isEmpty()) return;
    QVector<SichtListe::Eintrag> neu = stueckEintraege();
    bool gleich = neu.size() <= zeilen_.size();
    for (qsizetype i = 0; gleich && i < neu.size(); ++i) gleich = zeilen_[i].art == kStueckArt && zeilen_[i].hoehe == neu[i].hoehe;
    if (!gleich) setZeilen(std::move(neu));
}

// The rows are kept here without the inspector's row, so a change of arrangement can build the
// list again without asking the caller.
void AnsichtMitAngaben::setZeilen(QVector<SichtListe::Eintrag> zeilen) {
    zeilen_ = std::move(zeilen);
    eintraegeSetzen();
}

// Takes over the new inspector and deletes the old one; null leaves the view without any.
void AnsichtMitAngaben::setAngaben(QWidget* angaben) {
    if (angaben == angaben_) return;
    if (angaben_) {
        // The old inspector leaves the window at once (a search for a field by name
        // must find the new one) and is deleted once the event in hand is done, since
        // the change may come from its own field.
        angaben_->removeEventFilter(this);
        angaben_->hide();
        angaben_->setParent(nullptr);
        angaben_->deleteLater();
    }
    angaben_ = angaben;
    if (angaben_) angaben_->installEventFilter(this);
    // The mode stays the same, but the new widget still has to be placed, so the early return in
    // anordnen is bypassed.
    anordnen(nebeneinander_, true);
}

SichtListe::Eintrag AnsichtMitAngaben::angabenEintrag() const {
    SichtListe::Eintrag e;
    e.schluessel = QStringLiteral("angaben");
    e.art = kAngabenArt;
    // The inspector's row exists only in the narrow mode, hence its margins of 18 + 18. A viewport
    // of 360 measures the inspector at 324; a height of 200 there makes a row of 214, as the
    // holder adds the gap of 14 above it.
    const int breite = qMax(0, liste_->viewport()->width() - 36);
    e.hoehe = kAngabenLuecke + hoeheBei(angaben_, breite);
    return e;
}

// The inspector's row is always appended last; angabenHoeheNachfuehren relies on finding it there.
void AnsichtMitAngaben::eintraegeSetzen() {
    if (nebeneinander_ || !angaben_) {
        liste_->setEintraege(zeilen_);
        return;
    }
    QVector<SichtListe::Eintrag> alle;
    alle.reserve(zeilen_.size() + 1);
    alle = zeilen_;
    alle.append(angabenEintrag());
    liste_->setEintraege(std::move(alle));
}

// Called on every resize, so it returns at once while the mode stays the same, unless forced. The
// mode and the margins are set before the rows, because the row heights are computed from them.
void AnsichtMitAngaben::anordnen(bool nebeneinander, bool erzwingen) {
    if (!erzwingen && angeordnet_ && nebeneinander == nebeneinander_) return;
    angeordnet_ = true;
    nebeneinander_ = nebeneinander;
    if (nebeneinander_) {
        liste_->setRaender(18, 10, 12, 16);
        // Inserting it into the column takes it out of its holder row. When the list then drops
        // that row, the holder has nothing left to hand back.
        if (angaben_ && angaben_->parentWidget() != spalte_->widget()) {
            spaltenInhalt_->insertWidget(0, angaben_);
            angaben_->show();
        }
        spalte_->show();
    } else {
        liste_->setRaender(18, 10, 18, 16);
        // The inspector stays in the hidden column until the list refreshes its row and the holder
        // fetches it.
        spalte_->hide();
    }
    eintraegeSetzen();
}

void AnsichtMitAngaben::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The limit itself counts as wide: with breitAb_ at 900, a width of 900 puts the inspector
    // beside the list and 899 puts it below. This comes first because the two steps after it
    // measure for the mode chosen here.
    anordnen(e->size().width() >= breitAb_);
    // A new width may wrap the inspector's texts and the pieces differently.
    stueckHoehenNachfuehren();
    angabenHoeheNachfuehren();
}

void AnsichtMitAngaben::angabenHoeheNachfuehren() {
    if (nebeneinander_) return;
    const qsizetype n = liste_->eintraege().size();
    if (n == 0 || liste_->eintraege().last().art != kAngabenArt) return;
    const SichtListe::Eintrag neu = angabenEintrag();
    // Only the last row is exchanged, and only for a new height, so the other rows are left alone
    // and the layout events this causes come to rest.
    if (neu.hoehe != liste_->eintraege().last().hoehe) liste_->ersetzen(int(n - 1), 1, {neu});
}

bool AnsichtMitAngaben::eventFilter(QObject* o, QEvent* e) {
    // The inspector's height changed: its row in the narrow arrangement follows.
    if (o == angaben_ && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)) angabenHoeheNachfuehren();
    // The rows' width changed, or a piece whose content changed may need another height.
    else if (e->type() == QEvent::Resize && o == liste_->viewport()) stueckHoehenNachfuehren();
    else if (e->type() == QEvent::LayoutRequest && stuecke_.contains(qobject_cast<QWidget*>(o))) stueckHoehenNachfuehren();
    // The view only watches; the events still reach the widgets they were sent to.
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- AngabenKarte

AngabenKarte::AngabenKarte(const QString& key, const QString& titel, const QList<QWidget*>& inhalt,
                           std::optional<QColor> farbe, std::function<void()> onSchliessen, QWidget* parent)
    : QWidget(parent), farbe_(farbe) {
    setObjectName(key);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(12, 10, 12, 12);
    spalte->setSpacing(0);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(4);
    titel_ = new GekuerzterText(titel, schrift(14, QFont::Bold), 2, 1.0, this);
    titel_->setObjectName(QStringLiteral("angaben-titel"));
    // The title's own width is ignored, so a long title is shortened and doesn't widen the card.
    titel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    kopf->addWidget(titel_, 1, Qt::AlignTop);
    // Without a handler there is no close button, and texteSetzen has to check for that.
    if (onSchliessen) {
        schliessen_ = new QToolButton(this);
        schliessen_->setObjectName(QStringLiteral("angaben-zu"));
        schliessen_->setAutoRaise(true);
        schliessen_->setCursor(Qt::PointingHandCursor);
        schliessen_->setFont(iconSchrift(16));
        schliessen_->setText(iconText(ic::close));
        schliessen_->setFixedSize(24, 24);
        connect(schliessen_, &QToolButton::clicked, this, std::move(onSchliessen));
        kopf->addWidget(schliessen_, 0, Qt::AlignTop);
    }
    spalte->addLayout(kopf);
    spalte->addSpacing(6);
    inhalt_ = new QVBoxLayout;
    inhalt_->setSpacing(0);
    // The layout makes the card the parent of the widgets passed in, so they are deleted with it.
    for (QWidget* w : inhalt) inhalt_->addWidget(w);
    spalte->addLayout(inhalt_);
    texteSetzen();
}

void AngabenKarte::setTitel(const QString& titel) { titel_->setText(titel); }

QString AngabenKarte::titel() const { return titel_->text(); }

// Sets what depends on theme or language. The constructor calls it once, changeEvent again after
// either has changed.
void AngabenKarte::texteSetzen() {
    titel_->setFarbe(AppTheme::aktuell().text);
    if (!schliessen_) return;
    schliessen_->setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen_->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                                   .arg(gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A).name()));
}

void AngabenKarte::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) texteSetzen();
    QWidget::changeEvent(e);
}

void AngabenKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe_ ? mitDeckkraft(*farbe_, 0.6) : gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
    p.setBrush(gewerkFarbe(0xFFFFFFFF, 0xFF242424));
    // Moved in by half a pixel, so the one pixel wide border falls on whole pixels and isn't cut
    // off at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// ---------------------------------------------------------------- ErsterSchrittKnopf

namespace {
constexpr int kSchrittIcon = 15;
constexpr qreal kSchrittText = 12.5;
constexpr int kSchrittLuecke = 6;
}  // namespace

ErsterSchrittKnopf::ErsterSchrittKnopf(const QString& key, const QString& label, Icon icon, const QColor& farbe,
                                       std::function<void()> onTap, QWidget* parent)
    : Hoverable(parent), label_(label), icon_(icon), farbe_(farbe) {
    setObjectName(key);
    setDruckSkala(0.97);
    setZeiger(Qt::PointingHandCursor);
    setTap(std::move(onTap));
    // The width may shrink below the hint but doesn't grow beyond it; the label is then shortened.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize ErsterSchrittKnopf::sizeHint() const {
    const qreal text = QFontMetricsF(schrift(kSchrittText, QFont::Bold)).horizontalAdvance(label_);
    const qreal hoehe = qMax<qreal>(kSchrittIcon, QFontMetricsF(schrift(kSchrittText, QFont::Bold)).height());
    // Padding, icon, gap, text, padding: a text 80 wide and 16 high gives 11 + 15 + 6 + 80 + 11 =
    // 123, plus 1, so 124 by 28. The extra pixel keeps rounding from shortening a label that fits.
    return {qCeil(11 + kSchrittIcon + kSchrittLuecke + text + 11) + 1, qCeil(hoehe + 12)};
}

// Leaves 12 pixels for the text, 55 in all.
QSize ErsterSchrittKnopf::minimumSizeHint() const { return {11 + kSchrittIcon + kSchrittLuecke + 11 + 12, sizeHint().height()}; }

QString ErsterSchrittKnopf::gezeigtesLabel() const {
    // The reverse of sizeHint: at 124 wide, 81 remain for the text of 80. The 22 are the paddings
    // on both sides.
    const int frei = width() - 22 - kSchrittIcon - kSchrittLuecke;
    return QFontMetrics(schrift(kSchrittText, QFont::Bold)).elidedText(label_, Qt::ElideRight, qMax(0, frei));
}

void ErsterSchrittKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mitDeckkraft(farbe_, 0.7), 1));
    p.setBrush(mitDeckkraft(farbe_, istHovered() ? 0.26 : 0.16));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    // The same paddings as in sizeHint, 11 at the sides and 6 above and below; they have to stay
    // equal.
    const QRectF innen = QRectF(rect()).adjusted(11, 6, -11, -6);
    zeichneIcon(p, QRectF(innen.left(), innen.center().y() - kSchrittIcon / 2.0, kSchrittIcon, kSchrittIcon), icon_,
                farbe_, kSchrittIcon);
    p.setFont(schrift(kSchrittText, QFont::Bold));
    p.setPen(farbe_);
    p.drawText(innen.adjusted(kSchrittIcon + kSchrittLuecke, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               gezeigtesLabel());
}

// ---------------------------------------------------------------- _MitMaus

_MitMaus::_MitMaus(QWidget* inhalt, std::function<void(bool)> gestalten, QWidget* parent)
    : QWidget(parent), inhalt_(inhalt), gestalten_(std::move(gestalten)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(inhalt_);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Called once with false, so the content has its resting look before the mouse first arrives.
    if (gestalten_) gestalten_(false);
}

void _MitMaus::setzen(bool hovered) {
    // The callback runs only on a real change, so repeated enter or leave events don't restyle the
    // content.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    if (gestalten_) gestalten_(hovered_);
}

void _MitMaus::enterEvent(QEnterEvent* e) {
    setzen(true);
    QWidget::enterEvent(e);
}

void _MitMaus::leaveEvent(QEvent* e) {
    setzen(false);
    QWidget::leaveEvent(e);
}

}  // namespace kulisso
