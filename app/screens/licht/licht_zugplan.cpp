// The light department's setup plan as a view (_ZugplanView): the top row with its
// sub-view buttons and the empty-bar switch, the drawing, the inspector and the table of
// fixtures at further places with its rows (_WeiterOrtZeile) and their drag handles. The
// drawing itself is laid out in licht_zugplan_zeichnung.cpp and painted in
// licht_zugplan_malen.cpp.

#include "screens/licht/licht_zugplan.h"

#include "screens/licht/licht_zuginspektor.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/licht/licht_buehnenplan.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"
#include "utils/zeichnen/baender.h"
#include "views/anordnung/eigene_reihe.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QStackedWidget>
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
    // While its drag runs, the row stays even when it leaves the list's view.
    bool zieht() const { return zieht_; }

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
        drag->setMimeData(_teilZiehDaten(id_));
        const QPixmap bild = _teilZiehBild(titel, devicePixelRatioF());
        drag->setPixmap(bild);
        // The picture stands 10 right of and 12 above the pointer.
        drag->setHotSpot(QPoint(-10, int(bild.height() / bild.devicePixelRatio()) + 12));
        zieht_ = true;
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        zieht_ = false;
    }

private:
    AppState& state_;
    QString id_;
    std::optional<QPoint> start_;
    bool zieht_ = false;
};

}  // namespace

QMimeData* _teilZiehDaten(const QString& fixtureId) {
    auto* d = new QMimeData;
    d->setText(fixtureId);
    return d;
}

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

// The empty-bar switch: an eye and one line, "Alle Züge zeigen" while empty bars are
// hidden, else "Leere Züge ausblenden (k)"; a tap flips the application's setting.
class _ZugplanView::LeereSchalter : public Hoverable {
public:
    explicit LeereSchalter(AppState& state) : state_(state) {
        setObjectName(QStringLiteral("aufbau-leere-aus"));
        setDruckSkala(0.97);
        setZeiger(Qt::PointingHandCursor);
        setTap([this] { state_.setLeereZuegeAus(!state_.leereZuegeAus); });
        setFixedHeight(30);
    }
    void setzen(const QString& text) {
        text_ = text;
        setMinimumWidth(std::min(320, int(QFontMetricsF(schrift(12, QFont::DemiBold)).horizontalAdvance(text_)) + 44));
        update();
    }
    QString text() const { return text_; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor grau = gewerkFarbe(0xFF5C5B56, 0xFF888780);
        const QRectF kasten = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (istHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A));
            rundInBaendern(p, kasten, 8);
        }
        p.setPen(QPen(gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
        p.setBrush(Qt::NoBrush);
        inBaendern(p, kasten.adjusted(-2, -2, 2, 2), [&] { p.drawRoundedRect(kasten, 8, 8); });
        zeichneIcon(p, QRectF(8, 0, 18, height()), ic::visibility, grau, 16);
        if (!state_.leereZuegeAus) {
            p.setPen(QPen(grau, 1.5));
            p.drawLine(QPointF(10, height() / 2.0 + 7), QPointF(24, height() / 2.0 - 7));
        }
        p.setFont(schrift(12, QFont::DemiBold));
        p.setPen(grau);
        const QRectF r(32, 0, width() - 40, height());
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(p.font()).elidedText(text_, Qt::ElideRight, r.width()));
    }

private:
    AppState& state_;
    QString text_;
};

QString _ZugplanView::leereText() const { return leere_->text(); }

QWidget* _ZugplanView::leereSchalter() const { return leere_->isVisibleTo(const_cast<_ZugplanView*>(this)) ? leere_ : nullptr; }

// A sub-view button of the top row: icon and label, in the light department's colour
// while its sub-view is shown, grey otherwise.
class _ZugplanView::SichtKnopf : public Hoverable {
public:
    SichtKnopf(const QString& key, Icon icon, std::function<void()> tap) : key_(key), icon_(icon) {
        setObjectName(QStringLiteral("aufbau-") + key);
        setDruckSkala(0.97);
        setZeiger(Qt::PointingHandCursor);
        setTap(std::move(tap));
        setFixedHeight(30);
        connect(this, &Hoverable::zustandGeaendert, this, [this] { update(); });
    }
    void setzen(const QString& text, bool aktiv) {
        text_ = text;
        aktiv_ = aktiv;
        setFixedWidth(int(std::ceil(QFontMetricsF(schrift(12.5, QFont::DemiBold)).horizontalAdvance(text_))) + 44);
        update();
    }
    bool aktiv() const { return aktiv_; }
    QString key() const { return key_; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor licht = QColor::fromRgba(0xFFFFC107);
        const QColor grau = gewerkFarbe(0xFF5C5B56, 0xFF888780);
        QColor fuellung = licht, rand = licht;
        fuellung.setAlphaF(0.18);
        rand.setAlphaF(0.7);
        // Fill and outline in bands (see `inBaendern`).
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(aktiv_ ? fuellung : istHovered() ? gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A) : QColor(Qt::transparent));
        rundInBaendern(p, r, 8);
        p.setPen(QPen(aktiv_ ? rand : gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
        p.setBrush(Qt::NoBrush);
        inBaendern(p, r.adjusted(-2, -2, 2, 2), [&] { p.drawRoundedRect(r, 8, 8); });
        const QColor farbe = aktiv_ ? licht : grau;
        zeichneIcon(p, QRectF(8, 0, 18, height()), icon_, farbe, 16);
        p.setFont(schrift(12.5, QFont::DemiBold));
        p.setPen(farbe);
        p.drawText(QRectF(32, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }

private:
    QString key_;
    Icon icon_;
    QString text_;
    bool aktiv_ = false;
};

_ZugplanView::_ZugplanView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("zugplan-ansicht"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);

    // Top row: the two sub-views, and in the bars the empty-bar switch at the right end.
    auto* oben = new QHBoxLayout;
    oben->setContentsMargins(18, 12, 18, 6);
    oben->setSpacing(8);
    for (const auto& [key, icon] : {std::pair{QStringLiteral("zuege"), ic::remove}, std::pair{QStringLiteral("buehnenplan"), ic::crop_free}}) {
        auto* k = new SichtKnopf(key, icon, [this, key = key] { unteransichtWaehlen(key); });
        sichtKnoepfe_ << k;
        oben->addWidget(k);
    }
    oben->addStretch(1);
    leere_ = new LeereSchalter(state_);
    oben->addWidget(leere_);
    aussen->addLayout(oben);

    stapel_ = new QStackedWidget(this);
    aussen->addWidget(stapel_, 1);

    // The bars area; taps that no control inside takes clear the selection.
    zuegeBereich_ = new QWidget;
    zuegeBereich_->setObjectName(QStringLiteral("zugplan-leer"));
    zuegeBereich_->installEventFilter(this);
    auto* spalten = new QHBoxLayout(zuegeBereich_);
    spalten->setContentsMargins(0, 0, 0, 0);
    spalten->setSpacing(0);
    liste_ = new QScrollArea;
    liste_->setObjectName(QStringLiteral("zugplan"));
    liste_->setFrameShape(QFrame::NoFrame);
    liste_->setWidgetResizable(true);
    spalten->addWidget(liste_, 1);
    auto* inhalt = new QWidget;
    listeLayout_ = new QVBoxLayout(inhalt);
    listeLayout_->setContentsMargins(18, 6, 18, 18);
    listeLayout_->setSpacing(10);
    liste_->setWidget(inhalt);
    rechts_ = new QScrollArea;
    rechts_->setObjectName(QStringLiteral("zugplan-rechts"));
    rechts_->setFrameShape(QFrame::NoFrame);
    rechts_->setWidgetResizable(true);
    rechts_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rechts_->setFixedWidth(kInspektorBreite + 18);
    spalten->addWidget(rechts_);
    stapel_->addWidget(zuegeBereich_);

    hinweis_ = new QLabel;
    hinweis_->setObjectName(QStringLiteral("zugplan-hinweis"));
    hinweis_->setAlignment(Qt::AlignCenter);
    hinweis_->setWordWrap(true);
    hinweis_->setFixedHeight(160);
    hinweis_->setFont(schrift(13));
    listeLayout_->addWidget(hinweis_);
    auto waehleZug = [this](const std::optional<QString>& zug) { _waehleZug(zug); };
    auto waehleTeil = [this](const QString& id, bool neu) { _waehleTeil(id, neu); };
    zeichnung_ = new _ZugplanZeichnung(state_, waehleZug, waehleTeil);
    listeLayout_->addWidget(zeichnung_);
    inspektor_ = new _ZugInspektor(state_, waehleZug, waehleTeil);
    inspektor_->setFixedWidth(kInspektorBreite);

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
    zeilenFlaeche_ = new QWidget(tabelle_);
    zeilenFlaeche_->setObjectName(QStringLiteral("zugplan-weiter-zeilen"));
    zeilenLayout_ = new QVBoxLayout(zeilenFlaeche_);
    zeilenLayout_->setContentsMargins(0, 0, 0, 0);
    zeilenLayout_->setSpacing(6);
    oberhalb_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    unterhalb_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    zeilenLayout_->addItem(oberhalb_);
    zeilenLayout_->addItem(unterhalb_);
    t->addWidget(zeilenFlaeche_);
    streifen_->setWidget(tabelle_);
    w->addWidget(streifen_);
    listeLayout_->addWidget(weiterBereich_);
    listeLayout_->addStretch(1);

    // The rows stand after the room above them.
    zeilen_ = std::make_unique<IdListe<_WeiterOrtZeile>>(
        zeilenLayout_, [this](const QString&) { return new _WeiterOrtZeile(state_); },
        [](_WeiterOrtZeile* z, const QString& id) { z->zeigen(id); }, 1);
    // Which rows are in view changes as the list scrolls, as its view changes height and
    // as the table moves in the list (the drawing above it growing, the inspector).
    connect(liste_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { zeilenInSicht(); });
    leistenStilen();
    for (QWidget* w : std::initializer_list<QWidget*>{liste_->viewport(), weiterBereich_, zeilenFlaeche_, hinweis_, zeichnung_})
        w->installEventFilter(this);
    anordnen();
    // The empty-bar setting is a setting of the program.
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen);
}

void _ZugplanView::unteransichtWaehlen(const QString& key) {
    if (key == unteransicht_) return;
    unteransicht_ = key;
    neuAufbauen();
}

QWidget* _ZugplanView::unteransichtKnopf(const QString& key) const {
    for (SichtKnopf* k : sichtKnoepfe_)
        if (k->key() == key) return k;
    return nullptr;
}

void _ZugplanView::anordnen() {
    // From 900 wide: the inspector in a column of its own at the right that scrolls by
    // itself; narrower, in the one list between the drawing and the further places.
    const bool zwei = width() >= kZweiSpaltenAb;
    if (zwei == zweiSpaltig_ && inspektor_->parentWidget()) return;
    zweiSpaltig_ = zwei;
    if (zwei) {
        listeLayout_->removeWidget(inspektor_);
        for (int i = 0; i < listeLayout_->count(); ++i)
            if (QLayout* reihe = listeLayout_->itemAt(i)->layout(); reihe && reihe->objectName() == u"zugplan-inspektor-reihe") {
                delete listeLayout_->takeAt(i);
                break;
            }
        auto* spalte = new QWidget;
        auto* l = new QVBoxLayout(spalte);
        l->setContentsMargins(0, 6, 18, 18);
        l->addWidget(inspektor_);
        l->addStretch(1);
        rechts_->setWidget(spalte);
        rechts_->show();
    } else {
        if (QWidget* alt = rechts_->takeWidget()) {
            inspektor_->setParent(nullptr);
            alt->deleteLater();
        }
        rechts_->hide();
        // In a row of its own: the card is as high as its texts need at its own width.
        inEigeneReihe(listeLayout_, inspektor_, Qt::AlignLeft, listeLayout_->indexOf(zeichnung_) + 1)
            ->setObjectName(QStringLiteral("zugplan-inspektor-reihe"));
        inspektor_->show();
    }
}

bool _ZugplanView::eventFilter(QObject* o, QEvent* e) {
    // A tap in the bars area that nothing inside took: nothing selected any more.
    if (o == zuegeBereich_ && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        e->accept();
        if (zug_ || teil_) _waehleZug(std::nullopt);
        return true;
    }
    if (o == zuegeBereich_ && e->type() == QEvent::MouseButtonPress) {
        e->accept();
        return true;
    }
    // Where the table stands is known once it and what stands above it have their
    // places; a layout may move the drawing after the table, so a move or new height of
    // either tells as much as the table's own move.
    if ((e->type() == QEvent::Move && (o == weiterBereich_ || o == zeilenFlaeche_)) ||
        (e->type() == QEvent::Resize && o == liste_->viewport()) ||
        ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && (o == zeichnung_ || o == hinweis_)))
        zeilenInSicht();
    return StandAnsicht::eventFilter(o, e);
}

void _ZugplanView::_waehleZug(const std::optional<QString>& zugId) {
    zug_ = zugId;
    teil_.reset();
    neu_ = false;
    neuAufbauen();
}

void _ZugplanView::_waehleTeil(const QString& fixtureId, bool neu) {
    teil_ = fixtureId;
    if (const Production* p = state_.currentProduction())
        if (const Fixture* f = fixtureMitId(state_, fixtureId)) {
            const Zug* z = zugZumOrt(*p, f->position);
            zug_ = z ? std::optional(z->id) : std::nullopt;
        }
    neu_ = neu;
    neuAufbauen();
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
    // Shown now, not when the layout gets to them: the table's height is measured before
    // that, and hidden headings would measure nothing.
    for (int i = 0; i < kopfZeile_->count(); ++i)
        if (QWidget* w = kopfZeile_->itemAt(i)->widget()) w->setVisible(true);
}

void _ZugplanView::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!gerahmt_ || englisch_ != l.istEnglisch()) rahmenBauen();
    const Production* p = state_.currentProduction();
    for (SichtKnopf* k : sichtKnoepfe_)
        k->setzen(k->key() == u"zuege" ? l.waehle(QStringLiteral("Züge"), QStringLiteral("Bars"))
                                       : l.waehle(QStringLiteral("Bühnenplan"), QStringLiteral("Stage plan")),
                  k->key() == unteransicht_);
    if (unteransicht_ == u"buehnenplan") {
        leere_->hide();
        if (!buehnenplan_) {
            buehnenplan_ = new _LichtBuehnenplan(state_);
            stapel_->addWidget(buehnenplan_);
        }
        stapel_->setCurrentWidget(buehnenplan_);
        return;
    }
    stapel_->setCurrentWidget(zuegeBereich_);
    if (!p) {
        leere_->hide();
        hinweis_->clear();
        weiterBereich_->hide();
        weiterIds_.clear();
        zeilenInSicht();
        return;
    }
    // A selection whose bar or fixture went (or whose fixture left its bar) is dropped.
    if (teil_) {
        const Fixture* f = fixtureMitId(state_, *teil_);
        if (!f || !zugZumOrt(*p, f->position)) teil_.reset();
    }
    if (zug_ && std::none_of(p->zuege.begin(), p->zuege.end(), [&](const Zug& z) { return z.id == *zug_; })) zug_.reset();
    // A notice that names only fixtures of the production (an edit in a card or a row)
    // changes what shows them: their marks, their rows, the inspector if it shows one
    // of them. The rest stays unless a fixture went to or from a bar.
    const Aenderung& a = aenderung();
    if (!p->zuege.isEmpty() && !zeichnung_->isHidden() && a.nur(Aenderung::Produktion) && !a.ganz(Aenderung::Produktion) &&
        std::all_of(a.ids(Aenderung::Produktion).cbegin(), a.ids(Aenderung::Produktion).cend(),
                    [&](const QString& id) { return fixtureMitId(state_, id) != nullptr; }) &&
        nurTeileZeigen(*p, a.ids(Aenderung::Produktion)))
        return;
    hinweis_->setVisible(p->zuege.isEmpty());
    hinweis_->setText(l.waehle(QStringLiteral("Noch keine Züge. Leg einen Zug an oder übernimm einen Ort aus der "
                                              "Scheinwerfer-Liste."),
                               QStringLiteral("No bars yet. Add a bar or take a position from the fixture list.")));
    zeichnung_->setVisible(!p->zuege.isEmpty());
    // The switch shows while empty bars are hidden or some bar has no fixture.
    const qsizetype mitTeilen = zuegeImAufbauplan(*p, true).size();
    leere_->setVisible(state_.leereZuegeAus || mitTeilen < p->zuege.size());
    leere_->setzen(state_.leereZuegeAus
                       ? l.waehle(QStringLiteral("Alle Züge zeigen"), QStringLiteral("Show all bars"))
                       : l.waehle(QStringLiteral("Leere Züge ausblenden (%1)"), QStringLiteral("Hide empty bars (%1)"))
                             .arg(p->zuege.size() - mitTeilen));
    zeichnung_->zeigen(zug_, teil_);
    inspektor_->zeigen(zug_, teil_, neu_);
    // The new-part flag puts the cursor into the name field once.
    neu_ = false;
    QStringList ids;
    for (const Fixture* f : kulisso::weitereOrte(*p)) ids << f->id;
    weiterBereich_->setVisible(!ids.isEmpty());
    weiterIds_ = ids;
    zeilenInSicht();
    breiteSetzen();
}

bool _ZugplanView::nurTeileZeigen(const Production& p, const QSet<QString>& ids) {
    // Only while every fixture stays on the bar it was on (or on none, and in or out of
    // the further places as before): then the bars shown, the empty-bar switch and the
    // further places' list are as they were.
    for (const QString& id : ids) {
        const Fixture* f = fixtureMitId(state_, id);
        const Zug* z = zugZumOrt(p, f->position);
        if ((z ? std::optional(z->id) : std::nullopt) != zeichnung_->zugVon(id)) return false;
        if (!z && anWeiteremOrt(p, *f) != weiterIds_.contains(id)) return false;
    }
    zeichnung_->zeigen(zug_, teil_, &ids);
    // The inspector shows one fixture, one bar with its fixtures, or the overview.
    if (!teil_ || ids.contains(*teil_)) inspektor_->zeigen(zug_, teil_, neu_);
    neu_ = false;
    for (const QString& id : ids)
        if (_WeiterOrtZeile* z = zeilen_->zeile(id)) z->zeigen(id);
    return true;
}

bool _ZugplanView::tabelleAngeordnet() const {
    if (!weiterBereich_->testAttribute(Qt::WA_Moved) || !zeilenFlaeche_->testAttribute(Qt::WA_Moved)) return false;
    // What stands above the table and grew since the list was laid out (the drawing
    // taking its height) reaches into it until the list is laid out again.
    for (int i = 0; i < listeLayout_->count(); ++i) {
        const QWidget* w = listeLayout_->itemAt(i)->widget();
        if (w == weiterBereich_) break;
        if (w && !w->isHidden() && w->geometry().bottom() >= weiterBereich_->y()) return false;
    }
    return true;
}

void _ZugplanView::zeilenInSicht() {
    const int n = int(weiterIds_.size());
    if (n == 0) {
        zeilen_->abgleichen({});
        return;
    }
    // All rows are as tall as one made here once (in the table, with its fonts).
    if (!zeilenHoehe_) zeilenHoehe_ = std::make_unique<_WeiterOrtZeile>(state_, zeilenFlaeche_)->sizeHint().height();
    const int schritt = zeilenHoehe_ + zeilenLayout_->spacing();
    const int gesamt = n * schritt - zeilenLayout_->spacing();
    int von = n, bis = -1;
    const auto dazu = [&](int i) {
        von = std::min(von, i);
        bis = std::max(bis, i);
    };
    if (tabelleAngeordnet()) {
        // The part of the rows' box the list shows.
        const int oben = -zeilenFlaeche_->mapTo(liste_->viewport(), QPoint()).y();
        const int unten = oben + liste_->viewport()->height() - 1;
        if (unten >= 0 && oben < gesamt) {
            dazu(std::clamp(oben / schritt, 0, n - 1));
            dazu(std::clamp(unten / schritt, 0, n - 1));
        }
    }
    // Until the list has laid the table out where it now belongs, no rows are made:
    // those there stay (their next move tells where the table is). A row that holds the
    // keyboard focus or whose drag runs stays while it is out of view.
    const QWidget* fokus = QApplication::focusWidget();
    for (const QString& id : zeilen_->ids())
        if (_WeiterOrtZeile* z = zeilen_->zeile(id); z && (!tabelleAngeordnet() || (fokus && z->isAncestorOf(fokus)) ||
                                                         static_cast<const ZiehGriff*>(z->griff())->zieht()))
            if (const int i = int(weiterIds_.indexOf(id)); i >= 0) dazu(i);
    const bool keine = bis < von;
    oberhalb_->changeSize(0, keine ? gesamt : von * schritt, QSizePolicy::Minimum, QSizePolicy::Fixed);
    unterhalb_->changeSize(0, keine ? 0 : (n - 1 - bis) * schritt, QSizePolicy::Minimum, QSizePolicy::Fixed);
    zeilenLayout_->invalidate();
    zeilenFlaeche_->setFixedHeight(gesamt);
    zeilen_->abgleichen(keine ? QStringList() : weiterIds_.mid(von, bis - von + 1));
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

void _ZugplanView::leistenStilen() {
    for (QScrollArea* a : {liste_, rechts_}) bandLeisteStilen(a->verticalScrollBar());
}

void _ZugplanView::changeEvent(QEvent* e) {
    StandAnsicht::changeEvent(e);
    if (e->type() == QEvent::StyleChange) leistenStilen();
}

void _ZugplanView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    anordnen();
    if (gerahmt_) breiteSetzen();
}

}  // namespace kulisso
