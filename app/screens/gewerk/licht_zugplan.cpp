#include "screens/gewerk/licht_zugplan.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/app_state_fixture_ops.h"
#include "utils/licht/zugplan.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/icons.h"
#include "views/knoepfe.h"
#include "views/theme.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kulisso {

namespace ops = AppStateFixtureOps;

namespace {

constexpr quint32 kAkzent = 0xFFE9B949;

// The handle of a row: a drag-indicator icon; dragging it carries the fixture's id as
// text, for a bar or wing to take.
class ZiehGriff : public QWidget {
public:
    ZiehGriff(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
        setFixedSize(26, 30);
        setCursor(Qt::OpenHandCursor);
    }
    void setId(const QString& id) { id_ = id; }

    // The data a drag of this handle carries.
    QMimeData* ziehDaten() const {
        auto* d = new QMimeData;
        d->setText(id_);
        return d;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        zeichneIcon(p, QRectF(rect()), ic::drag_indicator, gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A), 18);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) start_ = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton) || !start_) return;
        if ((e->position().toPoint() - *start_).manhattanLength() < QApplication::startDragDistance()) return;
        start_.reset();
        const Fixture* f = fixtureMitId(state_, id_);
        const QString titel = f ? teilTitel(*f) : QString();
        auto* drag = new QDrag(this);
        drag->setMimeData(ziehDaten());
        const QPixmap bild = _teilZiehBild(titel, devicePixelRatioF());
        drag->setPixmap(bild);
        // The picture stands 10 right of and 12 above the pointer.
        drag->setHotSpot(QPoint(-10, int(bild.height() / bild.devicePixelRatio()) + 12));
        drag->exec(Qt::MoveAction | Qt::CopyAction);
    }

private:
    AppState& state_;
    QString id_;
    std::optional<QPoint> start_;
};

}  // namespace

QPixmap _teilZiehBild(const QString& titel, qreal pixelRatio) {
    const QString text = titel.trimmed().isEmpty() ? QStringLiteral("?") : titel;
    const QFont f = schrift(11.5, QFont::Bold);
    const QFontMetricsF fm(f);
    const QSizeF groesse(fm.horizontalAdvance(text) + 16 + 3, fm.height() + 8 + 3);
    QPixmap bild((groesse * pixelRatio).toSize());
    bild.setDevicePixelRatio(pixelRatio);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kAkzent), 1.5));
    p.setBrush(gewerkFarbe(0xFFF7F6F3, 0xFF1A1A1A));
    p.drawRoundedRect(QRectF(QPointF(0.75, 0.75), groesse - QSizeF(1.5, 1.5)), 5, 5);
    p.setFont(f);
    p.setPen(AppTheme::dunkel ? QColor(Qt::white) : QColor::fromRgba(0xFF1F1F1D));
    p.drawText(QRectF(QPointF(0, 0), groesse), Qt::AlignCenter, text);
    return bild;
}

// ---- Row ---------------------------------------------------------------------------------

_WeiterOrtZeile::_WeiterOrtZeile(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(8, 6, 8, 6);
    z->setSpacing(0);
    griff_ = new ZiehGriff(state_, this);
    griff_->setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Auf einen Zug oder eine Gasse ziehen"),
                                                        QStringLiteral("Drag onto a bar or wing")));
    z->addWidget(griff_);
    nummer_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.channel = t}); },
                        {.mittig = true, .textStil = schrift(14, QFont::ExtraBold)});
    nummer_->setFixedWidth(64);
    QPalette pal = nummer_->zeile()->palette();
    pal.setColor(QPalette::Text, QColor::fromRgba(kAkzent));
    nummer_->zeile()->setPalette(pal);
    z->addWidget(nummer_);
    name_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.name = t, .type = QString()}); });
    ort_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.position = t}); });
    zusatz_ = new _Cell({}, [this](const QString& t) { ops::fixturePlatzSetzen(state_, id_, {.zusatz = t}); });
    ausrichtung_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.orientation = t}); });
    const QList<std::pair<_Cell*, int>> flex{{name_, 3}, {ort_, 2}, {zusatz_, 2}, {ausrichtung_, 3}};
    for (const auto& [zelle, anteil] : flex) {
        zelle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        z->addSpacing(8);
        z->addWidget(zelle, anteil);
    }
    auto* loeschen = new QWidget(this);
    loeschen->setFixedWidth(36);
    auto* ll = new QHBoxLayout(loeschen);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(_deleteBtn(AppLocalizations::of(this).waehle(QStringLiteral("Scheinwerfer löschen"), QStringLiteral("Delete fixture")),
                             [this] { state_.deleteFixture(id_); }),
                  0, Qt::AlignCenter);
    z->addWidget(loeschen);
}

void _WeiterOrtZeile::zeigen(const QString& id) {
    id_ = id;
    static_cast<ZiehGriff*>(griff_)->setId(id);
    setObjectName(QStringLiteral("zugplan-weiter-") + id);
    griff_->setObjectName(QStringLiteral("zugplan-weiter-griff-") + id);
    nummer_->setObjectName(QStringLiteral("zugplan-weiter-nr-") + id);
    name_->setObjectName(QStringLiteral("zugplan-weiter-name-") + id);
    ort_->setObjectName(QStringLiteral("zugplan-weiter-ort-") + id);
    zusatz_->setObjectName(QStringLiteral("zugplan-weiter-zusatz-") + id);
    ausrichtung_->setObjectName(QStringLiteral("zugplan-weiter-ausrichtung-") + id);
    const Fixture* f = fixtureMitId(state_, id);
    if (!f) return;
    nummer_->setZellText(f->channel);
    name_->setZellText(f->bezeichnung());
    ort_->setZellText(f->position);
    zusatz_->setZellText(f->zusatz);
    ausrichtung_->setZellText(f->orientation);
}

void _WeiterOrtZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
    p.setBrush(gewerkFarbe(0xFFFFFFFF, 0xFF242424));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// ---- View --------------------------------------------------------------------------------

_ZugplanView::_ZugplanView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("zugplan"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* rollen = new QScrollArea(this);
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidgetResizable(true);
    aussen->addWidget(rollen);
    auto* inhalt = new QWidget;
    auto* l = new QVBoxLayout(inhalt);
    l->setContentsMargins(18, 12, 18, 18);
    l->setSpacing(10);
    rollen->setWidget(inhalt);

    hinweis_ = new QLabel;
    hinweis_->setObjectName(QStringLiteral("zugplan-hinweis"));
    hinweis_->setAlignment(Qt::AlignCenter);
    hinweis_->setWordWrap(true);
    hinweis_->setMinimumHeight(160);
    hinweis_->setFont(schrift(13));
    l->addWidget(hinweis_);

    weiterBereich_ = new QWidget;
    weiterBereich_->setObjectName(QStringLiteral("zugplan-weitere"));
    auto* w = new QVBoxLayout(weiterBereich_);
    w->setContentsMargins(0, 0, 0, 0);
    w->setSpacing(6);
    weiterTitel_ = new ThemaLabel({}, 0xFF5C5B56, 0xFF888780);
    QFont tf = schrift(10.5, QFont::Bold);
    tf.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    weiterTitel_->setFont(tf);
    w->addWidget(weiterTitel_);
    streifen_ = new QScrollArea;
    streifen_->setFrameShape(QFrame::NoFrame);
    streifen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    streifen_->setWidgetResizable(false);
    tabelle_ = new QWidget;
    tabelle_->setObjectName(QStringLiteral("zugplan-tabelle"));
    auto* t = new QVBoxLayout(tabelle_);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(6);
    auto* kopf = new QWidget(tabelle_);
    kopfZeile_ = new QHBoxLayout(kopf);
    kopfZeile_->setContentsMargins(8, 0, 8, 0);
    kopfZeile_->setSpacing(0);
    t->addWidget(kopf);
    zeilenLayout_ = new QVBoxLayout;
    zeilenLayout_->setSpacing(6);
    t->addLayout(zeilenLayout_);
    streifen_->setWidget(tabelle_);
    w->addWidget(streifen_);
    l->addWidget(weiterBereich_);
    l->addStretch(1);

    zeilen_ = std::make_unique<IdListe<_WeiterOrtZeile>>(
        zeilenLayout_, [this](const QString&) { return new _WeiterOrtZeile(state_); },
        [](_WeiterOrtZeile* z, const QString& id) { z->zeigen(id); });
    folgen(&state_, &AppState::changed, Aenderung::Produktion);
}

_WeiterOrtZeile* _ZugplanView::weiterZeile(const QString& id) const { return zeilen_->zeile(id); }

void _ZugplanView::rahmenBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    englisch_ = l.istEnglisch();
    gerahmt_ = true;
    weiterTitel_->setText(l.waehle(QStringLiteral("Weitere Orte"), QStringLiteral("Other positions")).toUpper());
    while (QLayoutItem* i = kopfZeile_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    kopfZeile_->addSpacing(26);
    QLabel* nr = _colLabel(QStringLiteral("FIXTURE"), 0, kopfZeile_);
    nr->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    nr->setFixedWidth(64);
    nr->setAlignment(Qt::AlignCenter);
    const QList<std::pair<QString, int>> spalten{
        {l.waehle(QStringLiteral("BEZEICHNUNG"), QStringLiteral("NAME")), 3},
        {l.waehle(QStringLiteral("ORT / ZUG"), QStringLiteral("POSITION / BAR")), 2},
        {l.waehle(QStringLiteral("ZUSATZ"), QStringLiteral("NOTE")), 2},
        {l.waehle(QStringLiteral("AUSRICHTUNG / FOKUS"), QStringLiteral("ORIENTATION / FOCUS")), 3}};
    for (const auto& [text, anteil] : spalten) {
        kopfZeile_->addSpacing(8);
        _colLabel(text, anteil, kopfZeile_);
    }
    kopfZeile_->addSpacing(36);
}

void _ZugplanView::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!gerahmt_ || englisch_ != l.istEnglisch()) rahmenBauen();
    const Production* p = state_.currentProduction();
    if (!p) {
        hinweis_->clear();
        weiterBereich_->hide();
        zeilen_->abgleichen({});
        return;
    }
    hinweis_->setText(p->zuege.isEmpty()
                          ? l.waehle(QStringLiteral("Noch keine Züge. Leg einen Zug an oder übernimm einen Ort aus der "
                                                    "Scheinwerfer-Liste."),
                                     QStringLiteral("No bars yet. Add a bar or take a position from the fixture list."))
                          : l.waehle(QStringLiteral("Die Zeichnung der Züge ist hier noch nicht zu sehen; der PDF-Knopf "
                                                    "druckt den Aufbauplan."),
                                     QStringLiteral("The bars drawing is not shown here yet; the PDF button prints the "
                                                    "setup plan.")));
    QStringList ids;
    for (const Fixture* f : kulisso::weitereOrte(*p)) ids << f->id;
    weiterBereich_->setVisible(!ids.isEmpty());
    zeilen_->abgleichen(ids);
    breiteSetzen();
}

void _ZugplanView::breiteSetzen() {
    // As wide as the section from 640 on; narrower, 640 wide in a strip that scrolls.
    const int breite = std::max(kTabelleMin, streifen_->viewport()->width());
    tabelle_->setFixedWidth(breite);
    tabelle_->adjustSize();
    tabelle_->setFixedHeight(tabelle_->sizeHint().height());
    streifen_->setFixedHeight(tabelle_->height() +
                              (breite > streifen_->viewport()->width() ? streifen_->horizontalScrollBar()->sizeHint().height() : 0));
}

void _ZugplanView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    if (gerahmt_) breiteSetzen();
}

}  // namespace kulisso
