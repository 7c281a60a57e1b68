/*
 * Shows gel filters as a grid of clickable tiles, narrowed by brand, family and search text. The
 * criteria live in `brand_`, `familie_` and `suche_`; a change to one of them ends in
 * `neuAufbauen`, which asks `auswahl` for the matches and replaces the tiles. A change of brand
 * also refills the family menu through `familienFuellen`. Tiles and `gezeigt_` refer to the
 * catalogue's entries without copying them, so those entries must stay in place while they are
 * shown. A click on a tile reaches `onChoice_` with the filter's brand and code.
 */
#include "views/licht/filter_picker_dialog.h"

#include "l10n/app_localizations.h"
#include "utils/cues/filters.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// One filter of the picker: swatch, code in bold and the name below it, tinted with
// the filter's colour (more strongly under the pointer).
class FilterKachel : public QWidget {
public:
    FilterKachel(const GelFilter& f, std::function<void()> klick, QWidget* parent)
        : QWidget(parent), filter_(f), klick_(std::move(klick)) {
        setObjectName(QStringLiteral("filter-kachel-") + f.brand + QLatin1Char('-') + f.code);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the tile when the pointer enters or leaves, which keeps the
        // `underMouse()` test in `paintEvent` current.
        setAttribute(Qt::WA_Hover);
        setToolTip(f.brand + QLatin1Char(' ') + f.code + QStringLiteral(" · ") + f.name);
        setMinimumSize(60, 25);
        QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    bool hasHeightForWidth() const override { return true; }
    // Each tile is 2.4 times as wide as high.
    int heightForWidth(int w) const override { return int(w / 2.4); }
    // Agrees with the ratio above: 120 / 2.4 = 50.
    QSize sizeHint() const override { return {120, 50}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor farbe = QColor::fromRgba(filter_.colour);
        const bool hover = underMouse();
        // Inset by 1 pixel: the hover outline is 1.5 wide and reaches 0.75 beyond the rectangle,
        // so without the inset the widget's edge would cut it.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(mitDeckkraft(farbe, hover ? 0.9 : 0.45), hover ? 1.5 : 1));
        p.setBrush(mitDeckkraft(farbe, hover ? 0.3 : 0.14));
        p.drawRoundedRect(r, 8, 8);
        // In a tile 50 high, `r` is 48 high and the disc gets its full 22; at the minimum height
        // of 25 it shrinks to 23 - 12 = 11.
        const qreal d = std::min<qreal>(22, r.height() - 12);
        const QRectF punkt(r.left() + 8, r.center().y() - d / 2, d, d);
        p.setPen(QPen(mitDeckkraft(AppTheme::aktuell().text, 0.25), 1));
        p.setBrush(farbe);
        p.drawEllipse(punkt);
        const qreal x = punkt.right() + 8;
        // In a tile of 120 by 50 the disc spans 9 to 31, so x is 39 and the text gets 119 - 39 - 6
        // = 74 pixels.
        const qreal w = r.right() - x - 6;
        p.setPen(AppTheme::aktuell().text);
        const QFont fett = schrift(12.5, QFont::Bold);
        p.setFont(fett);
        p.drawText(QRectF(x, r.top() + 4, w, r.height() / 2 - 2), Qt::AlignLeft | Qt::AlignBottom, filter_.code);
        const QFont klein = schrift(10);
        p.setFont(klein);
        p.setPen(AppTheme::aktuell().textLeise);
        p.drawText(QRectF(x, r.center().y() + 1, w, r.height() / 2 - 4), Qt::AlignLeft | Qt::AlignTop,
                   QFontMetrics(klein).elidedText(filter_.name, Qt::ElideRight, int(w)));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Dragging off the tile before letting go cancels the click. The call comes last because
        // the callback may close the dialog that owns this tile.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && klick_) klick_();
    }

private:
    const GelFilter& filter_;
    std::function<void()> klick_;
};

}  // namespace

// The search text matches anywhere in the code or the name, ignoring case; an empty one lets every
// entry through. "alle" is a fixed key that skips the family test, whatever language the menu is
// shown in.
QList<const GelFilter*> FilterPickerDialog::auswahl(const QString& brand, const QString& familie,
                                                    const QString& suche) {
    QList<const GelFilter*> r;
    const QString s = suche.toLower();
    for (const GelFilter* f : FilterCatalog::byBrand(brand)) {
        if (familie != QLatin1String("alle") && f->family != familie) continue;
        if (!s.isEmpty() && !f->code.toLower().contains(s) && !f->name.toLower().contains(s)) continue;
        r.append(f);
    }
    return r;
}

FilterPickerDialog::FilterPickerDialog(QWidget* parent, std::function<void(const QString&, const QString&)> onChoice)
    : RahmenDialog(parent, 14), onChoice_(std::move(onChoice)) {
    setObjectName(QStringLiteral("filter-picker"));
    setModal(true);
    resize(kBreite, kHoehe);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(16, 12, 12, 14);
    aussen->setSpacing(10);

    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(alsQIcon(ic::palette, farben::akzent, 20).pixmap(20, 20));
    kopf->addWidget(icon);
    titel_ = new QLabel(this);
    titel_->setObjectName(QStringLiteral("filter-picker-titel"));
    titel_->setFont(schrift(15, QFont::Bold));
    kopf->addWidget(titel_, 1);
    auto* zu = new QToolButton(this);
    zu->setObjectName(QStringLiteral("filter-picker-schliessen"));
    zu->setAutoRaise(true);
    zu->setIcon(alsQIcon(ic::close, AppTheme::aktuell().textLeise, 18));
    connect(zu, &QToolButton::clicked, this, &QDialog::reject);
    kopf->addWidget(zu);
    aussen->addLayout(kopf);

    auto* leiste = new QHBoxLayout;
    leiste->setSpacing(6);
    for (const QString& b : {QStringLiteral("Lee"), QStringLiteral("Rosco")}) {
        auto* k = new QPushButton(b, this);
        k->setObjectName(QStringLiteral("filter-marke-") + b);
        k->setCheckable(true);
        k->setCursor(Qt::PointingHandCursor);
        // Clicking the brand that is already checked makes Qt uncheck it; `familienFuellen`,
        // called from `brandWaehlen`, checks it again. `clicked` does not fire on `setChecked`, so
        // that correction does not come back here.
        connect(k, &QPushButton::clicked, this, [this, b] { brandWaehlen(b); });
        leiste->addWidget(k);
        (b == QLatin1String("Lee") ? lee_ : rosco_) = k;
    }
    familien_ = new QComboBox(this);
    familien_->setObjectName(QStringLiteral("filter-familie"));
    // `activated` fires on a user's choice, not on `setCurrentIndex`, so refilling the menu or
    // `familieWaehlen` setting the entry does not call this again.
    connect(familien_, &QComboBox::activated, this, [this](int i) {
        const QString f = familien_->itemData(i).toString();
        familieWaehlen(f.isEmpty() ? QStringLiteral("alle") : f);
    });
    leiste->addWidget(familien_);
    suchFeld_ = new QLineEdit(this);
    suchFeld_->setObjectName(QStringLiteral("filter-suche"));
    suchFeld_->addAction(alsQIcon(ic::search, AppTheme::aktuell().textLeise, 16), QLineEdit::LeadingPosition);
    suchFeld_->setClearButtonEnabled(true);
    connect(suchFeld_, &QLineEdit::textChanged, this, [this](const QString& t) {
        suche_ = t;
        neuAufbauen();
    });
    leiste->addWidget(suchFeld_, 1);
    aussen->addLayout(leiste);

    auto* flaeche = new QScrollArea(this);
    flaeche->setFrameShape(QFrame::NoFrame);
    // Lets `kacheln_` follow the width of the view, from which the columns and, through
    // `heightForWidth`, the tile heights follow.
    flaeche->setWidgetResizable(true);
    flaeche->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; `setWidget` below hands it to the scroll area, which then owns it.
    kacheln_ = new QWidget;
    kacheln_->setObjectName(QStringLiteral("filter-kacheln"));
    gitter_ = new QGridLayout(kacheln_);
    gitter_->setContentsMargins(0, 0, 4, 0);
    gitter_->setSpacing(8);
    // Keeps a few matches together at the top instead of spreading their rows over the whole
    // height.
    gitter_->setAlignment(Qt::AlignTop);
    flaeche->setWidget(kacheln_);
    aussen->addWidget(flaeche, 1);

    // These run last because they use the widgets made above: the title, both brand buttons, the
    // menu, the search field and the grid.
    texteSetzen();
    familienFuellen();
    neuAufbauen();
}

QPushButton* FilterPickerDialog::brandKnopf(const QString& brand) const {
    return brand == QLatin1String("Lee") ? lee_ : brand == QLatin1String("Rosco") ? rosco_ : nullptr;
}

QWidget* FilterPickerDialog::kachel(int index) const {
    return index >= 0 && index < kachelListe_.size() ? kachelListe_.at(index) : nullptr;
}

// A family of one brand need not exist in another, so the family falls back to "alle"; the search
// text stays and narrows the new brand too.
void FilterPickerDialog::brandWaehlen(const QString& brand) {
    brand_ = brand;
    familie_ = QStringLiteral("alle");
    familienFuellen();
    neuAufbauen();
}

void FilterPickerDialog::familieWaehlen(const QString& familie) {
    familie_ = familie;
    // The menu's first entry carries an empty string as its data, so "alle" is translated before
    // the lookup.
    const int i = familien_->findData(familie == QLatin1String("alle") ? QString() : familie);
    familien_->setCurrentIndex(std::max(0, i));
    neuAufbauen();
}

void FilterPickerDialog::texteSetzen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    titel_->setText(l.waehle(QStringLiteral("Farbfilter auswählen"), QStringLiteral("Choose a colour filter")));
    suchFeld_->setPlaceholderText(l.waehle(QStringLiteral("Suchen…"), QStringLiteral("Search…")));
    // Relabels the first entry in place, so a language change keeps the chosen family. The
    // constructor calls this before the menu is filled, hence the count check.
    if (familien_->count() > 0) familien_->setItemText(0, l.waehle(QStringLiteral("Alle"), QStringLiteral("All")));
}

void FilterPickerDialog::familienFuellen() {
    familien_->clear();
    const AppLocalizations& l = AppLocalizations::of(this);
    familien_->addItem(l.waehle(QStringLiteral("Alle"), QStringLiteral("All")), QString());
    for (const QString& f : FilterCatalog::families(brand_)) familien_->addItem(f, f);
    familien_->setCurrentIndex(0);
    for (QPushButton* k : {lee_, rosco_}) {
        const bool an = k->text() == brand_;
        k->setChecked(an);
        QFont f = k->font();
        f.setBold(an);
        k->setFont(f);
    }
}

void FilterPickerDialog::neuAufbauen() {
    gezeigt_ = auswahl(brand_, familie_, suche_);
    // Deleted later, not at once, since a tile's own click may lead here while its handler is
    // still running. Hidden now, because until then the old tiles remain children of `kacheln_`
    // and would show among the new ones.
    for (QWidget* k : std::as_const(kachelListe_)) {
        gitter_->removeWidget(k);
        k->hide();
        k->deleteLater();
    }
    kachelListe_.clear();
    for (int i = 0; i < gezeigt_.size(); ++i) {
        const GelFilter* f = gezeigt_.at(i);
        auto* k = new FilterKachel(*f, [this, f] {
                                       if (onChoice_) onChoice_(f->brand, f->code);
                                   },
                                   kacheln_);
        // Fills row by row: with four columns, i = 5 lands in row 1, column 1.
        gitter_->addWidget(k, i / kSpalten, i % kSpalten);
        kachelListe_.append(k);
    }
    // Equal stretch also holds the empty columns open, so with only two matches each tile still
    // takes about a quarter of the width.
    for (int s = 0; s < kSpalten; ++s) gitter_->setColumnStretch(s, 1);
}

void FilterPickerDialog::changeEvent(QEvent* e) {
    RahmenDialog::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) texteSetzen();
}

}  // namespace kulisso
