/*
 * Shows money and lets the user edit it: a budget summary with a bar, a cost sheet with one row
 * per item, and the one-line input dialog both use for amounts and links. The two widgets do not
 * apply an edit to the data themselves. BudgetUebersicht reports it with a signal, KostenRechnung
 * hands a function that makes the change to its callbacks, and new values come back in through
 * zeigen. Both keep what zeigen last received, so they can draw themselves again when the language
 * changes. The cost sheet finds its items by id and rebuilds its rows only when the sequence of
 * ids changes.
 */
#include "views/module/kosten_ansichten.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "utils/tafel/tafel_links.h"
#include "views/programm/desktop_oeffnen.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/knoepfe/hoverable.h"
#include "views/module/modul_felder.h"
#include "views/module/modul_stil.h"
#include "views/stil/punkte.h"
#include "views/text/zweisprachig.h"

#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

// Changes the text role of the label's own palette copy and leaves the other roles as they were. A
// repeated call simply replaces the colour, as zeigen does when a budget tips over.
void faerben(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// A flat button's text is centred in the contents of its frame, which its size hint does
// not always leave room for ("Budget festlegen" was cut at both ends): the button is
// kept at least as wide as its text and frame need.
void budgetKnopfPassend(QPushButton* b) {
    // The minimum width belongs to the text the button has now, so this must run again after each
    // setText.
    QStyleOptionButton o;
    o.initFrom(b);
    o.features = QStyleOptionButton::Flat;
    o.text = b->text();
    o.rect = QRect(0, 0, 400, 40);
    const QRect innen = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    // The trial rectangle is 400 wide, so what the style takes away from it is the frame. If the
    // contents come back 388 wide, the frame needs 12, and a text of 90 pixels gives a minimum of
    // 90 + 12 + 2 = 104.
    const int rand = o.rect.width() - innen.width();
    b->setMinimumWidth(b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + rand + 2);
}

// The left label takes the spare width, which pushes the amount to the right edge. Both labels
// become children of the returned widget, so a caller can hide the whole line by hiding that one
// widget.
QWidget* betragsZeile(QLabel* links, QLabel* rechts) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(links, 1);
    h->addWidget(rechts);
    return w;
}
}  // namespace

// Builds the lines once and leaves the amounts empty until the first zeigen. freiLabel_ gets no
// text here because its wording depends on whether the budget is exceeded.
BudgetUebersicht::BudgetUebersicht(QString prefix, QColor akzent, QWidget* parent)
    : QWidget(parent), prefix_(std::move(prefix)), akzent_(akzent) {
    auto* v = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(alsQIcon(Icon{0xe2eb}, akzent_, 18).pixmap(18, 18));
    kopf->addWidget(icon);
    kopf->addWidget(new QLabel(QStringLiteral("Budget")), 1);
    betrag_ = new QPushButton;
    betrag_->setObjectName(prefix_ + QStringLiteral("-betrag"));
    betrag_->setFlat(true);
    connect(betrag_, &QPushButton::clicked, this, &BudgetUebersicht::budgetFragen);
    kopf->addWidget(betrag_);
    v->addLayout(kopf);
    balken_ = new QProgressBar;
    // The bar counts in thousandths of the budget, so zeigen scales the share by 1000.
    balken_->setRange(0, 1000);
    balken_->setTextVisible(false);
    balken_->setFixedHeight(6);
    v->addWidget(balken_);
    verplantLabel_ = new QLabel;
    zweisprachigText(verplantLabel_, QStringLiteral("Verplant"), QStringLiteral("Planned"));
    verplant_ = new QLabel;
    verplant_->setObjectName(prefix_ + QStringLiteral("-verplant"));
    v->addWidget(betragsZeile(verplantLabel_, verplant_));
    gebunden_ = new QLabel;
    gebunden_->setObjectName(prefix_ + QStringLiteral("-bestellt"));
    auto* gebundenLabel = new QLabel;
    zweisprachigText(gebundenLabel, QStringLiteral("Bestellt oder geliefert"), QStringLiteral("Ordered or delivered"));
    gebundenZeile_ = betragsZeile(gebundenLabel, gebunden_);
    v->addWidget(gebundenZeile_);
    freiLabel_ = new QLabel;
    frei_ = new QLabel;
    frei_->setObjectName(prefix_ + QStringLiteral("-frei"));
    QFont f = frei_->font();
    f.setBold(true);
    frei_->setFont(f);
    freiLabel_->setFont(f);
    freiZeile_ = betragsZeile(freiLabel_, frei_);
    v->addWidget(freiZeile_);
}

void BudgetUebersicht::setHilfe(const QString& hilfe) {
    verplantLabel_->setToolTip(hilfe);
    verplant_->setToolTip(hilfe);
}

// The button text, the amounts and the wording of the last line were written as plain strings by
// zeigen, so the stored values are run through it again in the new language.
void BudgetUebersicht::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) zeigen(verplantWert_, gebundenWert_, budget_);
    QWidget::changeEvent(e);
}

// No budget and a budget of 0 are different cases. Without one, the bar and the last line are
// hidden and the button invites to set one. With 0, the bar is hidden too, but the last line
// stays: 50 planned then shows as 50 over budget.
void BudgetUebersicht::zeigen(double verplant, double gebunden, std::optional<double> budget) {
    budget_ = budget;
    verplantWert_ = verplant;
    gebundenWert_ = gebunden;
    betrag_->setText(budget ? euro(*budget) : tr2s("Budget festlegen", "Set budget"));
    budgetKnopfPassend(betrag_);
    balken_->setVisible(budget && *budget > 0);
    // The test for more than 0 also guards the division below.
    if (budget && *budget > 0) {
        // The share is clamped before it is scaled, so an overspent budget shows a full bar and a
        // negative sum an empty one. With 1250 planned of 1000, 1.25 becomes 1.0 and the bar
        // stands at 1000 in red; with 333 planned it stands at 333 in the accent colour.
        balken_->setValue(int(std::clamp(verplant / *budget, 0.0, 1.0) * 1000));
        balken_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                                   .arg((verplant > *budget ? modulRot() : akzent_).name()));
    }
    verplant_->setText(euro(verplant));
    gebunden_->setText(euro(gebunden));
    gebundenZeile_->setVisible(gebunden > 0);
    freiZeile_->setVisible(budget.has_value());
    if (budget) {
        // A rest of exactly 0 still counts as left and stays green. Below 0 the label says that
        // the budget is exceeded, so the amount is written without its sign: 1000 - 1250 shows as
        // 250 over budget.
        const double rest = *budget - verplant;
        freiLabel_->setText(rest >= 0 ? tr2s("Frei", "Left") : tr2s("Überzogen", "Over budget"));
        frei_->setText(euro(std::abs(rest)));
        faerben(frei_, rest >= 0 ? modulGruen() : modulRot());
        faerben(freiLabel_, rest >= 0 ? modulGruen() : modulRot());
    }
}

// The dialog can end in three ways that matter here: cancelled changes nothing, an empty answer
// removes the budget, and any other text must read as an amount or it is dropped without a signal.
// The widget's own display stays as it is until zeigen is called.
void BudgetUebersicht::budgetFragen() {
    // The shared input dialog: the amount as it is shown without " €", or empty.
    const auto antwort = eingabeDialog(this, tr2s("Budget für dieses Gewerk", "Budget for this department"),
                                       budget_ ? euro(*budget_).remove(QStringLiteral(" €")) : QString(), zahlFestSchreiben(0, texte(), 2),
                                       QStringLiteral("€"), budget_ ? tr2s("Budget entfernen", "Remove budget") : QString());
    if (!antwort) return;
    // The remove button and saving a cleared field both arrive as an empty string, so they share
    // this branch.
    if (antwort->trimmed().isEmpty()) {
        emit budgetGeaendert(std::nullopt);
        return;
    }
    if (const auto b = geldLesen(*antwort, texte())) emit budgetGeaendert(*b);
}

namespace {

// One holder for the whole process, returned by reference so that the setter and the dialog work
// on the same function. It starts empty, which means the dialog runs with exec.
std::function<void(QDialog&)>& eingabeDialogZeigen() {
    static std::function<void(QDialog&)> zeigen;
    return zeigen;
}

}  // namespace

// The given function replaces exec for later input dialogs and has to bring the dialog to its end
// itself: when it returns without the dialog being accepted, the caller sees a cancel. An empty
// function brings exec back.
void setEingabeDialogZeigen(std::function<void(QDialog&)> zeigen) { eingabeDialogZeigen() = std::move(zeigen); }

// Returns nothing on cancel and an empty string when the remove button was used or an empty field
// was saved, so callers must tell these two apart. The remove button exists only when it is given
// a text. A null kontext gives a dialog without a parent.
std::optional<QString> eingabeDialog(QWidget* kontext, const QString& ueberschrift, const QString& wert,
                                     const QString& platzhalter, const QString& zusatz, const QString& entfernenText,
                                     const QString& titel, const QString& feldSchluessel) {
    QDialog d(kontext ? kontext->window() : nullptr);
    d.setObjectName(QStringLiteral("eingabe-dialog"));
    d.setWindowTitle(titel.isEmpty() ? ueberschrift : titel);
    auto* v = new QVBoxLayout(&d);
    auto* kopf = new QLabel(ueberschrift);
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    v->addWidget(kopf);
    auto* h = new QHBoxLayout;
    auto* feld = new QLineEdit(wert);
    feld->setObjectName(feldSchluessel.isEmpty() ? QStringLiteral("eingabe-feld") : feldSchluessel);
    feld->setPlaceholderText(platzhalter);
    feld->setMinimumWidth(360);
    h->addWidget(feld, 1);
    if (!zusatz.isEmpty()) h->addWidget(new QLabel(zusatz));
    v->addLayout(h);
    auto* knoepfe = new QHBoxLayout;
    // Filled by the remove and save buttons before they accept the dialog. If the dialog is
    // accepted in some other way, it is still unset and the caller gets the same result as for a
    // cancel.
    std::optional<QString> antwort;
    if (!entfernenText.isEmpty()) {
        auto* weg = new QPushButton(entfernenText);
        weg->setObjectName(QStringLiteral("eingabe-entfernen"));
        weg->setStyleSheet(QStringLiteral("color: #d32f2f;"));
        QObject::connect(weg, &QPushButton::clicked, &d, [&] {
            antwort = QString();
            d.accept();
        });
        knoepfe->addWidget(weg);
    }
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(tr2s("Abbrechen", "Cancel"));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    auto* speichern = new QPushButton(tr2s("Speichern", "Save"));
    speichern->setObjectName(QStringLiteral("eingabe-speichern"));
    speichern->setDefault(true);
    QObject::connect(speichern, &QPushButton::clicked, &d, [&] {
        antwort = feld->text();
        d.accept();
    });
    // Return in the field goes through the save button's click, so both ways of saving run the
    // same handler.
    QObject::connect(feld, &QLineEdit::returnPressed, speichern, &QPushButton::click);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(speichern);
    v->addLayout(knoepfe);
    feld->setFocus();
    // The replacement function returns nothing, so the outcome is read from the dialog's result,
    // which is not Accepted until accept has run.
    if (eingabeDialogZeigen()) {
        eingabeDialogZeigen()(d);
        if (d.result() != QDialog::Accepted) return std::nullopt;
    } else if (d.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return antwort;
}

// ---- Cost sheet --------------------------------------------------------------------------

void KostenRechnung::linkGeklickt(const QString& postenId) {
    // Looks the item up in the list from the last zeigen; an id that is no longer there does
    // nothing.
    const auto it = std::find_if(posten_.cbegin(), posten_.cend(), [&](const KostenPosten& k) { return k.id == postenId; });
    if (it == posten_.cend()) return;
    // Copied because the menu and the dialog below run their own event loops. A zeigen during that
    // time replaces posten_, and the iterator would then point into the old list.
    const QString link = it->link;
    // Addresses the item by id, not by position, so the change still reaches the right item if
    // rows were added or removed while the dialog was open.
    const auto setze = [this, postenId](const QString& neu) {
        if (beiPosten) beiPosten(postenId, [neu](KostenPosten& k) { k.link = neu; });
    };
    // A cancelled dialog leaves the link alone. An empty answer is not a cancel: it goes through
    // kostenAdresse like typed text.
    const auto eintragen = [this, link, setze] {
        const auto antwort = eingabeDialog(this, tr2s("Link zum Händler", "Link to the dealer"), link,
                                           QStringLiteral("https://"), {},
                                           link.isEmpty() ? QString() : tr2s("Link entfernen", "Remove link"));
        if (antwort) setze(kostenAdresse(*antwort));
    };
    // Without a link there is nothing to open or remove, so the click goes straight to the input
    // dialog.
    if (link.isEmpty()) return eintragen();
    QMenu menue(this);
    QAction* oeffnen = menue.addAction(tr2s("Im Browser öffnen", "Open in browser"));
    oeffnen->setObjectName(QStringLiteral("oeffnen"));
    QAction* aendern = menue.addAction(tr2s("Link ändern", "Change link"));
    aendern->setObjectName(QStringLiteral("aendern"));
    QAction* entfernen = menue.addAction(tr2s("Link entfernen", "Remove link"));
    entfernen->setObjectName(QStringLiteral("entfernen"));
    // menueWahl, when set, chooses in place of the user. A menu closed without a choice gives
    // null, which matches none of the branches below.
    const QAction* wahl = menueWahl ? menueWahl(menue) : menue.exec(QCursor::pos());
    if (wahl == oeffnen) {
        // Only web and mail addresses go to the system; any other scheme counts as a
        // link that cannot be opened and is ignored.
        if (!haendlerLinkOeffenbar(link)) {
        } else if (tafelOeffnen()) {
            tafelOeffnen()(link, {});
        } else {
            desktopOeffnen(this, link);
        }
    } else if (wahl == aendern) {
        eintragen();
    } else if (wahl == entfernen) {
        setze(QString());
    }
}

// The order matters: the status menu lists the entries in this order, and kostenStatusArt falls
// back to the first one. The list is static, so the references handed out stay valid.
const QList<KostenStatusArt>& kostenStatusArten() {
    static const QList<KostenStatusArt> arten = {
        {QString(), "Offen", "Open", 0xFF8A93A3},
        {QStringLiteral("angefragt"), "Angefragt", "Requested", 0xFFE0A93B},
        {QStringLiteral("bestellt"), "Bestellt", "Ordered", 0xFF5B9BF0},
        {QStringLiteral("geliefert"), "Geliefert", "Delivered", 0xFF5DBB76},
    };
    return arten;
}

// An empty value matches the first entry. A value that is not in the list is shown as that entry
// too, while the item's stored status stays as it is.
const KostenStatusArt& kostenStatusArt(const QString& wert) {
    for (const KostenStatusArt& a : kostenStatusArten())
        if (a.wert == wert) return a;
    return kostenStatusArten().first();
}

// An unlisted department gets "Material", which serves both languages.
QString kostenPlatzhalter(const QString& gewerk, bool deutsch) {
    static const QHash<QString, std::pair<const char*, const char*>> texte = {
        {QStringLiteral("licht"), {"LED-Stripe", "LED strip"}},
        {QStringLiteral("audio"), {"Funkmikrofon", "Wireless mic"}},
        {QStringLiteral("video"), {"HDMI-Kabel", "HDMI cable"}},
        {QStringLiteral("technik"), {"Traverse", "Truss"}},
        {QStringLiteral("requisiten"), {"Kunstblut", "Stage blood"}},
    };
    const auto t = texte.value(gewerk, {"Material", "Material"});
    return QString::fromUtf8(deutsch ? t.first : t.second);
}

namespace {

// The column heads and the item rows take their widths from the same constants, so a change moves
// both. The fixed columns from quantity to status need 62 + 54 + 80 + 96 + 84 = 376 pixels before
// spacing; the item text takes what is left.
constexpr int kMengeBreite = 62, kEinheitBreite = 54, kPreisBreite = 80, kSummeBreite = 96, kStatusBreite = 84,
              kKnopfBreite = 26;
// Each row of the sheet stands at a fixed height, so a host can size its card from the
// number of items alone (the cost card does), whatever the fonts: the title row with its
// gap, the column heads, an item, the add row, the divider with its gap, the net, the VAT
// and the gross row.
constexpr int kTitelHoehe = 38, kKopfHoehe = 24, kPostenHoehe = 32, kPlusHoehe = 34, kLinieHoehe = 9, kNettoHoehe = 24,
              kSteuerHoehe = 30, kBruttoHoehe = 30;

// A row of the sheet: a widget of the row's fixed height holding `h`.
QWidget* zeileMitHoehe(QLayout* h, int hoehe) {
    // The new widget takes over the layout and becomes the parent of the widgets in it, so the
    // layout must not be installed on another widget already.
    auto* w = new QWidget;
    w->setLayout(h);
    w->setFixedHeight(hoehe);
    return w;
}

// The status chip: a pill in the status colour with a dot and the status name; a click
// opens the menu of the four statuses.
class StatusChip : public QToolButton {
public:
    StatusChip() {
        setFixedSize(kStatusBreite, 22);
        setAutoRaise(true);
        setPopupMode(QToolButton::InstantPopup);
        setToolTip(QStringLiteral("Status"));
        setCursor(Qt::PointingHandCursor);
    }
    // The menu must be attached before this runs, or no entry gets its tick. The ticks compare
    // with the value found in the list, so an unknown status ticks the open entry. setChecked does
    // not emit triggered, so showing a status does not send it back as a change.
    void setWert(const QString& wert) {
        wert_ = wert;
        const KostenStatusArt& a = kostenStatusArt(wert);
        setText(tr2s(a.de, a.en));
        if (QMenu* m = menu())
            for (QAction* eintrag : m->actions()) eintrag->setChecked(eintrag->data().toString() == a.wert);
        update();
    }

protected:
    // Paints the whole chip without calling the base class, so the style's button frame and menu
    // arrow do not appear.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor farbe = QColor::fromRgba(kostenStatusArt(wert_).farbe);
        QColor fuellung = farbe, rand = farbe;
        fuellung.setAlphaF(0.16);
        rand.setAlphaF(0.45);
        const QRectF pille = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(rand, 1));
        p.setBrush(fuellung);
        p.drawRoundedRect(pille, pille.height() / 2, pille.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        // The dot is centred in the height: at 22 pixels it starts at (22 - 7) / 2 = 7.5.
        p.drawEllipse(QRectF(8, (height() - 7) / 2.0, 7, 7));
        QFont f = font();
        // Two points smaller than the widget's font but at least 7: 13 becomes 11, and 8 becomes
        // 7. The floor also covers a font set in pixels, whose point size reads as -1.
        f.setPointSizeF(std::max(7.0, f.pointSizeF() - 2));
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(farbe);
        // The text starts behind the dot and ends 6 pixels before the edge: at a width of 84 it
        // has 59 pixels, and a longer status name is cut with an ellipsis.
        const QRectF text(19, 0, width() - 25, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(this->text(), Qt::ElideRight, int(text.width())));
    }

private:
    QString wert_;
};

QLabel* betragsLabel(const QString& name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFixedWidth(kSummeBreite);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A row whose amount stands under the line totals, the status and button columns empty.
QHBoxLayout* summenZeile(QWidget* links, QLabel* betrag) {
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(links, 1);
    h->addWidget(betrag);
    h->addSpacing(kStatusBreite + 2 * kKnopfBreite + 3 * h->spacing());
    return h;
}

}  // namespace

// Builds everything except the item rows, which neu puts into zeilenLayout_, and the title field,
// which setTitel creates.
KostenRechnung::KostenRechnung(QString id, QColor akzent, QString gewerk, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), akzent_(akzent), gewerk_(std::move(gewerk)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // Margins and spacing are 0 here and in zeilenLayout_, so the height is the plain sum of the
    // row heights. Without title and gross row that is 24 + 34 + 9 + 24 + 30 = 121, plus 32 for
    // each item: three items give 217, the gross row makes it 247 and the title 285. Any extra gap
    // would break this sum for a host that calculates it.
    v->setSpacing(0);
    const QString schluessel = QStringLiteral("kosten-") + id_;
    // The title row, shown once a host gives a title.
    titelZeile_ = new QWidget;
    auto* th = new QHBoxLayout(titelZeile_);
    th->setContentsMargins(0, 0, 0, 8);
    titelZeile_->setFixedHeight(kTitelHoehe);
    auto* rechner = new QLabel;
    rechner->setPixmap(alsQIcon(Icon{0xea5f}, akzent_, 18).pixmap(18, 18));
    th->addWidget(rechner);
    titelZeile_->hide();
    v->addWidget(titelZeile_);

    auto* kopf = new QHBoxLayout;
    for (auto [de, en, breite, rechts] :
         {std::tuple("Bezeichnung", "Item", 0, false), std::tuple("Menge", "Qty", kMengeBreite, true),
          std::tuple("Einheit", "Unit", kEinheitBreite, false), std::tuple("Preis", "Price", kPreisBreite, true),
          std::tuple("Summe", "Total", kSummeBreite, true), std::tuple("Status", "Status", kStatusBreite, false)}) {
        auto* l = new QLabel;
        zweisprachigText(l, QString::fromUtf8(de), QString::fromUtf8(en));
        faerben(l, modulGrau());
        // A width of 0 marks the item text column, which stretches instead of being fixed.
        if (breite) l->setFixedWidth(breite);
        if (rechts) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        kopf->addWidget(l, breite ? 0 : 1);
    }
    kopf->addSpacing(2 * kKnopfBreite + kopf->spacing());
    kopf->setContentsMargins(0, 0, 0, 0);
    v->addWidget(zeileMitHoehe(kopf, kKopfHoehe));
    zeilenLayout_ = new QVBoxLayout;
    zeilenLayout_->setSpacing(0);
    v->addLayout(zeilenLayout_);
    // Adds no row by itself. The row appears when zeigen receives a list whose ids include the new
    // item.
    auto* plus = new ModulPlusKnopf(ic::add, {}, akzent_, [this] {
        if (beiListe) beiListe([](QList<KostenPosten>& l) { l.append(KostenPosten{}); });
    });
    zweisprachigLabel(plus, QStringLiteral("Position"), QStringLiteral("Item"));
    plus->setObjectName(schluessel + QStringLiteral("-plus"));
    auto* plusZeile = new QHBoxLayout;
    plusZeile->setContentsMargins(0, 0, 0, 0);
    plusZeile->addWidget(plus, 0, Qt::AlignLeft | Qt::AlignVCenter);
    plusZeile->addStretch(1);
    v->addWidget(zeileMitHoehe(plusZeile, kPlusHoehe));
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFixedHeight(kLinieHoehe);
    linie->setStyleSheet(QStringLiteral("color: rgba(128,128,128,90);"));
    v->addWidget(linie);

    netto_ = betragsLabel(schluessel + QStringLiteral("-netto"));
    QFont fett = netto_->font();
    fett.setBold(true);
    netto_->setFont(fett);
    auto* nettoText = new QLabel;
    zweisprachigText(nettoText, QStringLiteral("Netto"), QStringLiteral("Net"));
    nettoText->setFont(fett);
    v->addWidget(zeileMitHoehe(summenZeile(nettoText, netto_), kNettoHoehe));

    steuer_ = new QCheckBox;
    zweisprachigText(steuer_, QStringLiteral("zzgl. 19 % MwSt."), QStringLiteral("plus 19 % VAT"));
    steuer_->setObjectName(schluessel + QStringLiteral("-steuer"));
    // Listens to clicked and not to toggled: setChecked in zeigen emits toggled as well, and
    // showing a value would then be reported as the user's change.
    connect(steuer_, &QCheckBox::clicked, this, [this](bool an) {
        if (beiSteuer) beiSteuer(an);
    });
    steuerBetrag_ = betragsLabel(schluessel + QStringLiteral("-steuerbetrag"));
    v->addWidget(zeileMitHoehe(summenZeile(steuer_, steuerBetrag_), kSteuerHoehe));

    bruttoZeile_ = new QWidget;
    brutto_ = betragsLabel(schluessel + QStringLiteral("-brutto"));
    QFont gross = brutto_->font();
    gross.setWeight(QFont::ExtraBold);
    gross.setPointSizeF(gross.pointSizeF() + 3);
    brutto_->setFont(gross);
    faerben(brutto_, akzent_);
    // Replaces the width set by betragsLabel with 96 + 40 = 136, since the gross amount is drawn
    // three points larger and in a heavier weight.
    brutto_->setFixedWidth(kSummeBreite + 40);
    auto* bruttoText = new QLabel;
    zweisprachigText(bruttoText, QStringLiteral("Brutto"), QStringLiteral("Gross"));
    bruttoText->setFont(fett);
    QHBoxLayout* bh = summenZeile(bruttoText, brutto_);
    bruttoZeile_->setLayout(bh);
    bruttoZeile_->setFixedHeight(kBruttoHoehe);
    bruttoZeile_->hide();
    v->addWidget(bruttoZeile_);
}

// The first call creates the field and shows the title row; later calls only exchange the callback
// and the text.
void KostenRechnung::setTitel(const QString& titel, std::function<void(const QString&)> titelAendern) {
    if (!titel_) {
        titel_ = new ModulFeld(titel, {.hint = tr2s("Kostenrechnung", "Cost calculation"), .boxed = false, .pt = 15, .fett = true},
                               [this](const QString& t) {
                                   // Reads the member and not the parameter, so a callback given
                                   // in a later call also serves the field made in the first one.
                                   if (titelAendern_) titelAendern_(t);
                               });
        titel_->setObjectName(QStringLiteral("kosten-") + id_ + QStringLiteral("-titel"));
        titelZeile_->layout()->addWidget(titel_);
        titelZeile_->show();
    }
    titelAendern_ = std::move(titelAendern);
    titel_->setWert(titel);
}

// Replaces all rows. Quantity, price, total, status and link icon are left unset here, so the
// caller has to fill them afterwards, as zeigen does in its loop.
void KostenRechnung::neu(const QList<KostenPosten>& posten) {
    while (QLayoutItem* i = zeilenLayout_->takeAt(0)) {
        // deleteLater, because the rebuild can be started from a click on a button in one of these
        // rows, which must outlive its own signal. Until then the old row is hidden so that it
        // does not show beside the new ones. The layout item belongs to the caller after takeAt
        // and is deleted at once.
        if (QWidget* w = i->widget()) w->hide(), w->deleteLater();
        delete i;
    }
    zeilen_.clear();
    // Asks for the current language by checking which of the two words comes back.
    const bool deutsch = tr2s("de", "en") == u"de";
    for (const KostenPosten& k : posten) {
        const QString pid = k.id;
        const QString schluessel = QStringLiteral("kosten-") + id_ + u'-' + pid;
        // Captures the id by value: the row outlives this loop, so its handlers must not hold on
        // to k or to a position in the list.
        auto aendere = [this, pid](std::function<void(KostenPosten&)> f) {
            if (beiPosten) beiPosten(pid, std::move(f));
        };
        auto* h = new QHBoxLayout;
        Zeile z;
        z.text = new ModulFeld(k.text, {.hint = kostenPlatzhalter(gewerk_, deutsch)},
                               [aendere](const QString& t) { aendere([t](KostenPosten& p) { p.text = t; }); });
        z.text->setObjectName(schluessel + QStringLiteral("-text"));
        // Quantity and price change only when what is typed reads as a number, and only
        // when the edit ends.
        z.menge = new ModulFeld(QString(), {.beimVerlassen = true}, [aendere](const QString& t) {
            if (const auto zahl = zahlLesen(t, texte())) aendere([m = *zahl](KostenPosten& p) { p.menge = m; });
        });
        z.menge->setObjectName(schluessel + QStringLiteral("-menge"));
        z.menge->setFixedWidth(kMengeBreite);
        z.einheit = new ModulFeld(k.einheit, {}, [aendere](const QString& t) { aendere([t](KostenPosten& p) { p.einheit = t; }); });
        z.einheit->setObjectName(schluessel + QStringLiteral("-einheit"));
        z.einheit->setFixedWidth(kEinheitBreite);
        z.preis = new ModulFeld(QString(), {.hint = zahlFestSchreiben(0, texte(), 2), .beimVerlassen = true},
                                [aendere](const QString& t) {
                                    if (const auto zahl = geldLesen(t, texte()))
                                        aendere([pr = *zahl](KostenPosten& p) { p.preis = pr; });
                                });
        z.preis->setObjectName(schluessel + QStringLiteral("-preis"));
        z.preis->setFixedWidth(kPreisBreite);
        // A field whose editor is not a single-line edit keeps its alignment.
        for (ModulFeld* f : {z.menge, z.preis})
            if (auto* zeile = qobject_cast<QLineEdit*>(f->editor())) zeile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        z.summe = new QLabel;
        z.summe->setFixedWidth(kSummeBreite);
        z.summe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont halbfett = z.summe->font();
        halbfett.setWeight(QFont::DemiBold);
        z.summe->setFont(halbfett);
        auto* chip = new StatusChip;
        chip->setObjectName(schluessel + QStringLiteral("-status"));
        // setMenu does not take ownership, so the chip is made the parent and the menu goes away
        // with the row.
        auto* menue = new QMenu(chip);
        for (const KostenStatusArt& a : kostenStatusArten()) {
            QAction* eintrag = menue->addAction(punktIcon(QColor::fromRgba(a.farbe), 9, 9), tr2s(a.de, a.en));
            eintrag->setObjectName(QStringLiteral("kosten-status-") + (a.wert.isEmpty() ? QStringLiteral("offen") : a.wert));
            eintrag->setData(a.wert);
            eintrag->setCheckable(true);
            connect(eintrag, &QAction::triggered, this, [aendere, wert = a.wert] {
                aendere([wert](KostenPosten& p) { p.status = wert; });
            });
        }
        chip->setMenu(menue);
        z.status = chip;
        z.link = new QToolButton;
        z.link->setObjectName(schluessel + QStringLiteral("-link"));
        z.link->setAutoRaise(true);
        z.link->setFixedSize(kKnopfBreite, kKnopfBreite);
        z.link->setIconSize(QSize(18, 18));
        connect(z.link, &QToolButton::clicked, this, [this, pid] { linkGeklickt(pid); });
        // Without a link the add-link icon turns to the accent under the pointer.
        Hoverable* linkHuelle = Hoverable::umhuellen(z.link, 1.0);
        // A copy of the pointer for the lambda, since z is local to this pass of the loop.
        QToolButton* link = z.link;
        const QColor akzent = akzent_;
        linkHuelle->setGestalter([link, akzent](bool ueber, bool) {
            // Read from the button on each run, so zeigen can add or remove a link without
            // building the row again.
            const bool hat = link->property("hatLink").toBool();
            link->setIcon(alsQIcon(hat ? ic::link : ic::add_link, hat || ueber ? akzent : modulGrau(), 18));
        });
        // Removes by id, so the right item goes even if the list has changed since this row was
        // made.
        auto* weg = new DeleteButton([this, pid] {
            if (beiListe) beiListe([pid](QList<KostenPosten>& l) { l.removeIf([&](const KostenPosten& p) { return p.id == pid; }); });
        }, QString(), 16);
        h->addWidget(z.text, 1);
        h->addWidget(z.menge);
        h->addWidget(z.einheit);
        h->addWidget(z.preis);
        h->addWidget(z.summe);
        h->addWidget(z.status);
        h->addWidget(linkHuelle);
        h->addWidget(weg);
        h->setContentsMargins(0, 0, 0, 0);
        zeilenLayout_->addWidget(zeileMitHoehe(h, kPostenHoehe));
        // Rows are appended in item order; zeigen relies on row i belonging to item i.
        zeilen_ << z;
    }
}

void KostenRechnung::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // The rows carry words of the language they were made in (hints, statuses).
        ids_ = {QStringLiteral("\x01")};
        // With ids_ replaced, the comparison in zeigen fails and the rows are rebuilt although the
        // items are the same. The checkbox supplies the tax setting, which is not stored anywhere
        // else here.
        zeigen(posten_, steuer_->isChecked());
    }
    QWidget::changeEvent(e);
}

// Rows are rebuilt only when ids were added, removed or reordered: going from a, b to b, a builds
// new rows, while a new price for a is written into the existing fields. This keeps the widgets in
// place during ordinary edits.
void KostenRechnung::zeigen(const QList<KostenPosten>& posten, bool mitSteuer) {
    posten_ = posten;
    QStringList ids;
    for (const KostenPosten& k : posten) ids << k.id;
    if (ids != ids_) {
        ids_ = ids;
        neu(posten);
    }
    for (int i = 0; i < posten.size(); ++i) {
        const KostenPosten& k = posten[i];
        // Valid for each i because neu made one row per item, or the unchanged ids show that the
        // rows still match.
        Zeile& z = zeilen_[i];
        z.text->setWert(k.text);
        z.menge->setWert(zahlSchreiben(k.menge, texte()));
        z.einheit->setWert(k.einheit);
        // A price of 0 is shown as an empty field, which lets the hint with the zero amount
        // appear.
        z.preis->setWert(k.preis == 0 ? QString() : euro(k.preis).remove(QStringLiteral(" €")));
        // The unrounded product goes to euro: a quantity of 2.5 at 12 gives 30.
        z.summe->setText(euro(k.menge * k.preis));
        // The cast holds because neu puts nothing but a StatusChip into this member.
        static_cast<StatusChip*>(z.status)->setWert(k.status);
        const bool hatLink = !k.link.isEmpty();
        // The property tells the hover styling set in neu whether there is a link. The icon is set
        // here as well, so it matches at once and does not wait for the pointer.
        z.link->setProperty("hatLink", hatLink);
        z.link->setIcon(alsQIcon(hatLink ? ic::link : ic::add_link, hatLink ? akzent_ : modulGrau(), 18));
        z.link->setToolTip(hatLink ? k.link : tr2s("Link zum Händler eintragen", "Add a link to the dealer"));
    }
    const KostenSumme s = kostenSumme(posten, mitSteuer);
    steuer_->setChecked(mitSteuer);
    netto_->setText(euro(s.netto));
    steuerBetrag_->setText(mitSteuer ? euro(s.steuer) : QString());
    brutto_->setText(euro(s.brutto));
    // Hiding the gross row takes its 30 pixels out of the sheet's height, so a host that sizes its
    // card has to take the tax setting into account.
    bruttoZeile_->setVisible(mitSteuer);
}

}  // namespace kulisso
