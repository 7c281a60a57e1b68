/*
 * Lays out and paints the tab bar: tabs of equal width between phase separators, and a session
 * pill at the right end that shows only while a session runs. A click only reports the tab's index
 * to the callback given at construction; the highlight moves when the owner calls
 * `setAusgewaehlt`. Changes of width, language or session all lead to `kompaktPruefen`, which
 * tells each tab whether to paint its label or just its icon. The widths reckoned there must match
 * those the layout and the `malen` methods use.
 */
#include "screens/shell/tab_leiste.h"

#include "l10n/app_localizations.h"
#include "views/programm/tab_tabelle.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace kulisso {

namespace {

const QColor kSitzungGruen{0x4C, 0xAF, 0x50};

// The separator between phases: a line 1 wide and 22 high, 6 on each side.
class PhasenTrenner : public QWidget {
public:
    explicit PhasenTrenner(QWidget* parent) : QWidget(parent) {
        // The same constant is subtracted when the tab width is reckoned, so the two cannot drift
        // apart.
        setFixedWidth(TabLeiste::kTrennerBreite);
        setObjectName(QStringLiteral("phasen-trenner"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor farbe = AppTheme::dunkel ? QColor(0x3A, 0x3A, 0x38) : QColor(0xD8, 0xD5, 0xCF);
        // Centred in height: at 45 high the line starts at (45 - 22) / 2 = 11 and ends at 33.
        p.fillRect(QRect(6, (height() - 22) / 2, 1, 22), farbe);
    }
};

}  // namespace

// ---------------------------------------------------------------- NavTab

NavTab::NavTab(int index, std::function<void()> tap, QWidget* parent) : Hoverable(parent), index_(index) {
    setObjectName(QStringLiteral("tab-") + tabId(index));
    setTap(std::move(tap));
    setDruckSkala(0.97);
    setTreffer(Treffer::Flaeche);
    // With the width hint ignored, the equal stretch factors in the bar give equal widths, however
    // long the labels are.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setHoverUebergang(kUebergangMs);
    tooltipSetzen();
}

QString NavTab::label() const { return _navLabel(tabId(index_), this); }

void NavTab::setAusgewaehlt(bool ausgewaehlt) {
    // The bar calls this on all its tabs for every change; the early return leaves at most the old
    // and the new one to repaint.
    if (ausgewaehlt_ == ausgewaehlt) return;
    ausgewaehlt_ = ausgewaehlt;
    update();
}

void NavTab::setKompakt(bool kompakt) {
    if (kompakt_ == kompakt) return;
    kompakt_ = kompakt;
    update();
}

QSize NavTab::sizeHint() const { return {60, 44}; }
QSize NavTab::minimumSizeHint() const { return {24, 44}; }

// The tooltip is a finished string, so it has to be put together again when the language changes.
// The label needs no such step, as it is looked up at each painting.
void NavTab::tooltipSetzen() {
    const QString kurz = _shortcutFor(index_, this);
    setToolTip(kurz.isEmpty() ? label() : label() + QStringLiteral("  ") + kurz);
}

void NavTab::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        tooltipSetzen();
        update();
    }
    Hoverable::changeEvent(e);
}

void NavTab::malen(QPainter& p) {
    const Theme& t = AppTheme::aktuell();
    const QRectF r = rect();
    // A selected tab shows no hover: with 0 the tint and the faint line below are skipped and the
    // full accent line is drawn instead.
    const qreal h = ausgewaehlt_ ? 0 : hoverAnteil();
    QColor farbe = ausgewaehlt_ ? t.akzent : zwischen(t.textLeise, t.text, h);
    if (h > 0) {
        p.fillRect(r, mitDeckkraft(t.akzent, 0.06 * h));
        p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), mitDeckkraft(t.akzent, 0.30 * h));
    }
    if (ausgewaehlt_) p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), t.akzent);

    if (kompakt_) {
        zeichneIcon(p, QRectF(r.center().x() - 10, r.center().y() - 10, 20, 20), tabTabelle()[index_].icon, farbe, 19);
        return;
    }
    // Icon 16 and label 14 on one line, the label scaled down until it fits.
    QFont f = schrift(14, ausgewaehlt_ ? QFont::DemiBold : QFont::Normal);
    const QString text = label();
    // Takes off the icon (16), the gap (6) and 12 of margin. A tab 120 wide leaves 86; a label 100
    // wide at 14 pixels is then set at int(14 * 86 / 100) = 12. `labelPasst` takes off the same
    // sum and must change with it.
    const qreal platz = r.width() - 16 - 6 - 12;
    qreal breite = QFontMetricsF(f).horizontalAdvance(text);
    // In a tab narrower than 34 the room is negative and even an empty label exceeds it; the
    // second condition keeps its width of 0 out of the division.
    if (breite > platz && breite > 0) {
        f.setPixelSize(std::max(TabLeiste::kLabelMinPx, int(14 * platz / breite)));
        // Measured again, since the centring below needs the width at the new size.
        breite = QFontMetricsF(f).horizontalAdvance(text);
    }
    const qreal gesamt = 16 + 6 + breite;
    // Icon, gap and label are centred as one block: in a tab 120 wide, a label of 60 makes 82, so
    // the icon starts at 19 and the text at 41.
    const qreal x = r.center().x() - gesamt / 2;
    zeichneIcon(p, QRectF(x, r.center().y() - 8, 16, 16), tabTabelle()[index_].icon, farbe, 16);
    p.setFont(f);
    p.setPen(farbe);
    p.drawText(QRectF(x + 22, r.top(), breite + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---------------------------------------------------------------- SitzungsPille

SitzungsPille::SitzungsPille(QWidget* parent) : Hoverable(parent) {
    setObjectName(QStringLiteral("sitzungs-pille"));
    setDruckSkala(0.96);
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SitzungsPille::setAnzeige(const SitzungsAnzeige& anzeige) {
    anzeige_ = anzeige;
    setToolTip(anzeige.status);
    // The width hangs on the text, which differs between host and guest, so the layout must ask
    // for the size hint again.
    updateGeometry();
    update();
}

// "Host" and "Verbunden" read the same in both languages.
QString SitzungsPille::text() const { return anzeige_.host ? QStringLiteral("Host") : QStringLiteral("Verbunden"); }

QSize SitzungsPille::sizeHint() const {
    const QFontMetrics fm(schrift(12, QFont::DemiBold));
    // Edge, dot, gap, text, gap, badge, edge; `malen` places its parts by the same numbers. A text
    // 60 wide gives 120: dot from 10 to 18, text from 24, badge from 90 to 110.
    return {10 + 8 + 6 + fm.horizontalAdvance(text()) + 6 + 20 + 10, 26};
}

void SitzungsPille::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the outline 1 wide covers whole pixels and is not smeared over
    // two by the antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mitDeckkraft(kSitzungGruen, 0.45), 1));
    p.setBrush(mitDeckkraft(kSitzungGruen, istHovered() ? 0.22 : 0.14));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kSitzungGruen);
    p.drawEllipse(QPointF(14, r.center().y()), 4, 4);
    const QFont f = schrift(12, QFont::DemiBold);
    p.setFont(f);
    p.setPen(kSitzungGruen);
    const int textBreite = QFontMetrics(f).horizontalAdvance(text());
    p.drawText(QRectF(24, r.top(), textBreite + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    const QRectF marke(24 + textBreite + 6, r.center().y() - 8, 20, 16);
    p.setBrush(mitDeckkraft(kSitzungGruen, 0.30));
    p.drawRoundedRect(marke, 8, 8);
    p.setPen(AppTheme::aktuell().text);
    p.setFont(schrift(11, QFont::Bold));
    p.drawText(marke, Qt::AlignCenter, QString::number(anzeige_.nutzer));
}

// ---------------------------------------------------------------- TabLeiste

TabLeiste::TabLeiste(std::function<void(int)> wechseln, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab-leiste"));
    setFixedHeight(46);
    auto* l = new QHBoxLayout(this);
    // The bottom margin keeps the tabs off the last pixel row, where `paintEvent` draws the line;
    // children would paint over it.
    l->setContentsMargins(0, 0, 0, 1);
    l->setSpacing(0);
    for (int i = 0; i < tabs::anzahl; ++i) {
        if (trennerVor(i)) {
            auto* t = new PhasenTrenner(this);
            trenner_.append(t);
            l->addWidget(t);
        }
        auto* tab = new NavTab(i, [wechseln, i] { wechseln(i); }, this);
        tabs_.append(tab);
        l->addWidget(tab, 1);
    }
    // The pill has a place of its own behind the last tab, set off by a separator and
    // a margin, so it is not read as one of the tabs.
    pillenTrenner_ = new PhasenTrenner(this);
    // The separator, the pill and the margin start hidden and are shown together; hidden widgets
    // take no room in the layout, so the tabs get the full width.
    pillenTrenner_->hide();
    l->addWidget(pillenTrenner_);
    pille_ = new SitzungsPille(this);
    pille_->hide();
    l->addWidget(pille_, 0, Qt::AlignVCenter);
    pillenRand_ = new QWidget(this);
    pillenRand_->setFixedWidth(kPillenRand);
    pillenRand_->hide();
    l->addWidget(pillenRand_);
}

void TabLeiste::setAusgewaehlt(int index) {
    // An index that no tab has leaves none selected.
    for (NavTab* t : tabs_) t->setAusgewaehlt(t->index() == index);
}

void TabLeiste::setSitzung(const std::optional<SitzungsAnzeige>& sitzung) {
    if (sitzung) pille_->setAnzeige(*sitzung);
    pille_->setVisible(sitzung.has_value());
    pillenTrenner_->setVisible(sitzung.has_value());
    pillenRand_->setVisible(sitzung.has_value());
    // Comes after the visibility is set, because the check reads from the pill whether to count
    // its width.
    kompaktPruefen();
}

void TabLeiste::setSitzungsKlick(std::function<void()> klick) { pille_->setTap(std::move(klick)); }

bool TabLeiste::kompaktBei(int tabBereichBreite) {
    // (area − 13 × separators) / 12 below 108: icons only.
    const int trenner = 4;
    // With twelve tabs the limit lies at 12 * 108 + 4 * 13 = 1348: a bar that wide still shows
    // labels, one of 1347 only icons.
    return (tabBereichBreite - kTrennerBreite * trenner) / double(tabs::anzahl) < kKompaktUnter;
}

bool TabLeiste::labelPasst(const QString& label, int tabBreite) {
    // Measured in the heavier weight of a selected tab, so that selecting a tab does not decide
    // whether its label fits.
    return QFontMetricsF(schrift(kLabelMinPx, QFont::DemiBold)).horizontalAdvance(label) <= tabBreite - 16 - 6 - 12;
}

void TabLeiste::kompaktPruefen() {
    // Whether the bar shows icons only is the bar's width's matter, not the pill's: the
    // pill appearing must not take every label away. With the pill the tabs are
    // narrower; a tab whose label no longer fits at its smallest size shows its icon.
    kompakt_ = kompaktBei(width());
    const int pille = pille_->isVisible() ? kTrennerBreite + pille_->sizeHint().width() + kPillenRand : 0;
    // A bar 1400 wide with a pill of 120 loses 141 for the pill and 52 for four separators; twelve
    // tabs get 100 each, and a label wider than 66 at the smallest size gives way to its icon. The
    // lower bound of 1 prevents a division by zero without tabs.
    const int breite = (width() - pille - kTrennerBreite * int(trenner_.size())) / std::max<int>(1, int(tabs_.size()));
    for (NavTab* t : tabs_) t->setKompakt(kompakt_ || !labelPasst(t->label(), breite));
}

void TabLeiste::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Labels have other widths in another language, so whether they fit is checked again.
    if (e->type() == QEvent::LanguageChange) kompaktPruefen();
}

void TabLeiste::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    kompaktPruefen();
}

void TabLeiste::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Theme& t = AppTheme::aktuell();
    p.fillRect(rect(), t.karte);
    p.fillRect(QRect(0, height() - 1, width(), 1), t.linie);
}

}  // namespace kulisso
