/*
 * Shows the light department's bars and wings from above with the fixtures along them, and lets
 * fixtures be hung, slid, created and edited there. _ZugplanView holds the selection and hands it
 * down in aufbauen() to the drawing, the inspector and the table of further places; these report
 * taps back through _waehleZug() and _waehleTeil(), while edits go to AppState, whose notice
 * brings the next build. The drawing's auslegen() turns the production into a Lage, from which
 * painting and hit tests work, and repaints just what differs from the one before. Layout results
 * are remembered by bar and shared between drawings. Offsets are metres from the centre line,
 * negative to the left. The table makes rows mainly for the part in view.
 */
#include "screens/gewerk/licht_zugplan.h"

#include "screens/gewerk/licht_zuginspektor.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/licht_buehnenplan.h"
#include "providers/app_state_fixture_ops.h"
#include "utils/licht/zugplan.h"
#include "utils/licht/zugplan_maler.h"
#include "utils/technik/zuege.h"
#include "utils/technik/zugbuch.h"
#include "utils/zeichnen/baender.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/hoverable.h"
#include "views/icons.h"
#include "views/kleine_ansichten.h"
#include "views/knoepfe.h"
#include "views/sicht_liste.h"
#include "views/theme.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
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
#include <QTextLayout>
#include <QToolTip>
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
        // Clearing the start point allows one drag for a press: further moves return above until
        // the button is pressed anew.
        start_.reset();
        // Looked up when the drag begins, so the picture shows the present title; an id without a
        // fixture gives an empty title, which the picture shows as "?".
        const Fixture* f = fixtureMitId(state_, id_);
        const QString titel = f ? teilTitel(*f) : QString();
        auto* drag = new QDrag(this);
        drag->setMimeData(_teilZiehDaten(id_));
        const QPixmap bild = _teilZiehBild(titel, devicePixelRatioF());
        drag->setPixmap(bild);
        // The picture stands 10 right of and 12 above the pointer.
        drag->setHotSpot(QPoint(-10, int(bild.height() / bild.devicePixelRatio()) + 12));
        // exec() goes on processing events until the drop, so the list may scroll or be rebuilt
        // between these lines. _ZugplanView::zeilenInSicht() reads the flag then and keeps the row
        // that holds this handle.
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

// The payload is plain text; the drawing takes it if the text is the id of a fixture in the
// current production. The caller passes the object on to a QDrag, which owns it from there.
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
    // The pixmap is made in device pixels and then told its ratio, so the painter below works in
    // logical units. A logical size of 80 by 25 at ratio 2 gives 160 by 50 pixels.
    QPixmap bild((groesse * pixelRatio).toSize());
    bild.setDevicePixelRatio(pixelRatio);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kAkzent), 1.5));
    p.setBrush(gewerkFarbe(0xFFF7F6F3, 0xFF1A1A1A));
    // Inset by half the 1.5 wide pen, so that the outline isn't cut at the picture's edge.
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
    // This and the other cells' callbacks read id_ when the text is committed, not when the row is
    // made. That is what lets zeigen() turn one row over to another fixture.
    nummer_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.channel = t}); },
                        {.mittig = true, .textStil = schrift(14, QFont::ExtraBold)});
    nummer_->setFixedWidth(64);
    QPalette pal = nummer_->zeile()->palette();
    pal.setColor(QPalette::Text, QColor::fromRgba(kAkzent));
    nummer_->zeile()->setPalette(pal);
    z->addWidget(nummer_);
    // The cell shows bezeichnung(), not the bare name. The typed text goes into the name, and the
    // type is set to an empty string along with it.
    name_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.name = t, .type = QString()}); });
    ort_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.position = t}); });
    zusatz_ = new _Cell({}, [this](const QString& t) { ops::fixturePlatzSetzen(state_, id_, {.zusatz = t}); });
    ausrichtung_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.orientation = t}); });
    // The shares 3, 2, 2, 3, the gaps of 8 and the fixed widths 26, 64 and 36 are repeated in
    // rahmenBauen() for the headings; both must change together or the columns drift apart. The
    // ignored width policy keeps long texts from shifting a column.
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

// Points the row at a fixture, either at first or when it is shown again after an edit. The handle
// and the object names take the id along.
void _WeiterOrtZeile::zeigen(const QString& id) {
    id_ = id;
    // The cast holds because the constructor puts a ZiehGriff there; the member has a wider type,
    // as that class is local to this file.
    static_cast<ZiehGriff*>(griff_)->setId(id);
    setObjectName(QStringLiteral("zugplan-weiter-") + id);
    griff_->setObjectName(QStringLiteral("zugplan-weiter-griff-") + id);
    nummer_->setObjectName(QStringLiteral("zugplan-weiter-nr-") + id);
    name_->setObjectName(QStringLiteral("zugplan-weiter-name-") + id);
    ort_->setObjectName(QStringLiteral("zugplan-weiter-ort-") + id);
    zusatz_->setObjectName(QStringLiteral("zugplan-weiter-zusatz-") + id);
    ausrichtung_->setObjectName(QStringLiteral("zugplan-weiter-ausrichtung-") + id);
    const Fixture* f = fixtureMitId(state_, id);
    // Without a fixture of this id the cells keep the texts they had.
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


// ---- Drawing -----------------------------------------------------------------------------

int _teilSchildBreite(const QWidget* ort, const Fixture& f, const QString& unterzeile) {
    // The wider of the two lines rounded up plus 20, held between 30 and 150. Lines of 62.3 and
    // 80.4 give 81 + 20 = 101; a line of 170 would give 190 and ends at 150, where zugAuslegen()
    // shortens the texts.
    const QString titel = teilTitel(f).isEmpty() ? QStringLiteral("?") : teilTitel(f);
    QFont t = schrift(11, QFont::Bold);
    QFont u = schrift(9.5);
    if (ort) {
        // Binds the fonts to the widget's resolution, so that the measured width is the one
        // painted there.
        t = QFont(t, ort);
        u = QFont(u, ort);
    }
    const double breite = std::max(QFontMetricsF(t).horizontalAdvance(titel), QFontMetricsF(u).horizontalAdvance(unterzeile));
    return std::clamp(int(std::ceil(breite)) + 20, 30, 150);
}

// One finished layout. auslegen() fills a new one and swaps it in whole, so painting and hit tests
// work from the same positions.
struct _ZugplanZeichnung::Lage {
    // A fixture on a bar: a dot on the line with a label below it. `reihe` is the label's row
    // under the line, counted from 0, and `versatz` how far the label's centre stands from the
    // dot.
    struct Marke {
        QString id, zugId, titel, unter;
        QString titelKurz, unterKurz;  // as they fit into the label
        double y = 0;
        // Metres from the centre line, negative to the left.
        std::optional<double> meter;
        int reihe = 0;
        double versatz = 0;
        double breite = 0;
        QColor farbe;
    };
    // A bar or wing. The defaulted comparison covers all fields, so a field added here takes part
    // in deciding what is repainted.
    struct Zeile {
        QString id, name;
        double y = 0;
        bool gasse = false;
        QColor farbe;  // the bar's display colour
        QColor linie;  // its own colour (dots, lines)
        // Fixtures that name this bar but have no distance along it yet; they are counted in the
        // name label rather than drawn.
        int ohnePlatz = 0;
        QRectF schild;
        QString hoehe;      // the trim height, empty without one
        QRectF hoeheRect;
        bool operator==(const Zeile&) const = default;
    };
    ZugplanMasse masse{.breite = 600, .buehneM = 16, .zeilen = 0, .rand = 40, .zeilenHoehe = 70, .zeilenHoehen = {},
                       .oben = 22, .untenRaum = 44, .zusatzHoehe = 26};
    // Runs in step with `zeilen`: the same index names the same bar, and that index goes into
    // masse.zeileY().
    QStringList zugIds;
    QList<Zeile> zeilen;
    QList<Marke> marken;
};

// The layout of one bar together with what it was computed from. auslegen() compares these inputs
// with the present ones and takes the results over where they agree.
struct _ZugplanZeichnung::ZugMemo {
    // False in a fresh entry, such as the one that looking up a new bar's id creates; the other
    // fields mean nothing until zugAuslegen() has run.
    bool gueltig = false;
    double breite = 0;
    double buehneM = 0;
    bool englisch = false;
    QString schriften;  // the labels' fonts
    // Copies, not pointers: an edit changes the production's objects in place or replaces them,
    // and just a copy of the earlier state can show the difference.
    Zug zug;
    QList<Fixture> teile;
    QList<Lage::Marke> marken;  // without their rows' y
    int reihen = 1;
    int ohne = 0;
    // What a wing's row needs beyond the usual 70 for its stands; 0 for a bar.
    double extra = 0;
    // The labels' rows and offsets at the last widths (newest first).
    struct Platz {
        double breite = 0, buehneM = 0;
        QList<int> reihe;
        QList<double> versatz;
        int reihen = 1;
    };
    QList<Platz> plaetze;
};

namespace {
constexpr double kStreifen = 14;  // half the height of a bar's clickable strip
constexpr double kAblage = 35;    // half the height of a bar's drop target

// The top of the label: y - 9 + 3 + 12 is y + 6, the lower edge of the dot, followed by a gap of 4
// and 38 for each row. With y = 100, row 0 spans 110 to 144, row 1 148 to 182 and row 2 186 to
// 220. The leader in paintEvent() ends at this same top.
QRectF schildRect(double x, double y, double versatz, int reihe, double breite) {
    const double oben = y - 9 + 3 + 12 + (reihe == 0 ? 4 : reihe * 38 + 4);
    return QRectF(x + versatz - breite / 2, oben, breite, 34);
}

// What one mark paints: its dot, the leader down to its label and the label, with room
// for pens and antialiasing.
QRectF markenRect(const QPointF& dot, double versatz, int reihe, double breite) {
    return schildRect(dot.x(), dot.y(), versatz, reihe, breite).united(QRectF(dot - QPointF(8, 8), QSizeF(16, 16))).adjusted(-2, -2, 2, 2);
}

// Whether two sets of measures give the same picture. A field of ZugplanMasse that comes to vary
// must be compared here, or its change would repaint too little.
bool gleichGemalt(const ZugplanMasse& a, const ZugplanMasse& b) {
    return a.breite == b.breite && a.buehneM == b.buehneM && a.zeilen == b.zeilen && a.zeilenHoehe == b.zeilenHoehe &&
           a.zeilenHoehen == b.zeilenHoehen && a.oben == b.oben && a.untenRaum == b.untenRaum && a.zusatzHoehe == b.zusatzHoehe;
}
}  // namespace

_ZugplanZeichnung::_ZugplanZeichnung(AppState& state, ZugWahl zugWahl, TeilWahl teilWahl, QWidget* parent)
    : QWidget(parent), state_(state), zugWahl_(std::move(zugWahl)), teilWahl_(std::move(teilWahl)), lage_(std::make_unique<Lage>()) {
    setObjectName(QStringLiteral("zugplan-zeichnung"));
    setAcceptDrops(true);
    // Moves must arrive without a pressed button, for the hover marks on names and lines.
    setMouseTracking(true);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

// Defined here, where Lage is complete; the std::unique_ptr to it could not be destroyed from the
// header.
_ZugplanZeichnung::~_ZugplanZeichnung() = default;

const ZugplanMasse& _ZugplanZeichnung::masse() const { return lage_->masse; }

void _ZugplanZeichnung::zeigen(const std::optional<QString>& zug, const std::optional<QString>& teil,
                               const QSet<QString>* nurTeile) {
    zug_ = zug;
    teil_ = teil;
    // From now on resizeEvent() may lay out by itself. A null `nurTeile` means that anything may
    // have changed.
    gezeigt_ = true;
    auslegen(nurTeile);
}

// Answers from the last layout, not from the production. _ZugplanView::nurTeileZeigen() relies on
// this to learn which bar a fixture was on before the edit.
std::optional<QString> _ZugplanZeichnung::zugVon(const QString& fixtureId) const {
    const QHash<QString, ZugMemo>& zugMemo_ = zugMemos();
    for (auto it = zugMemo_.cbegin(); it != zugMemo_.cend(); ++it)
        for (const Fixture& f : it->teile)
            if (f.id == fixtureId) return it.key();
    return std::nullopt;
}

void _ZugplanZeichnung::auslegen(const QSet<QString>* nurTeile) {
    auto neu = std::make_unique<Lage>();
    const Production* p = state_.currentProduction();
    // At least 200, so that a widget without its real width still yields usable measures;
    // resizeEvent() compares against the same bound.
    const double W = std::max(width(), 200);
    neu->masse.breite = W;
    if (!p) {
        lage_ = std::move(neu);
        update();
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    // Stands for the label fonts and the resolution. Widths and shortened texts are valid for this
    // key and are looked up under it.
    schildSchriften_ = QFont(schrift(11, QFont::Bold), this).key() + QChar(0x1e) + QFont(schrift(9.5), this).key() +
                       QChar(0x1e) + QString::number(logicalDpiY()) + QChar(0x1e);
    const QList<const Zug*> zuege = zuegeImAufbauplan(*p, state_.leereZuegeAus);
    neu->masse.buehneM = p->zugplanBreite;
    neu->masse.zeilen = int(zuege.size());
    const ZugplanMasse vorlaeufig = neu->masse;  // x depends on the width only
    // The fixtures by the place they name, gathered once: asking every bar would go
    // through the whole list once a bar.
    QHash<QString, QList<const Fixture*>> nachOrt;
    // Places are matched trimmed and case-folded, so " bar 3" and "Bar 3" are one. The same form
    // is used for the lookups below and must stay the same in all of them.
    for (const Fixture& f : p->fixtures) nachOrt[f.position.trimmed().toCaseFolded()] << &f;
    QList<int> reihenJeZug;
    QList<double> gassenExtra;
    QSet<QString> gestellSchluessel;
    const bool englisch = l.istEnglisch();
    // With only some fixtures changed, the places they name now: the bars there and the
    // bars that held them are the only ones to compare.
    QSet<QString> zielOrte;
    if (nurTeile)
        for (const QString& id : *nurTeile)
            if (const Fixture* f = fixtureMitId(state_, id)) zielOrte.insert(f->position.trimmed().toCaseFolded());
    const auto haeltEines = [&](const ZugMemo& memo) {
        return std::any_of(memo.teile.cbegin(), memo.teile.cend(), [&](const Fixture& f) { return nurTeile->contains(f.id); });
    };
    QSet<QString> gesehen, neuGelegt;
    QHash<QString, ZugMemo>& zugMemo_ = zugMemos();
    for (const Zug* z : zuege) {
        neu->zugIds << z->id;
        gesehen.insert(z->id);
        const QString ort = z->name.trimmed().toCaseFolded();
        const QList<const Fixture*> teile = nachOrt.value(ort);
        // A bar whose own fields and fixtures are as at the last layout, in the same
        // language, keeps its marks (a keystroke changes one bar); at another width or
        // stage width only its labels are placed again.
        ZugMemo& memo = zugMemo_[z->id];
        // Such a bar is neither named now nor was it holding one of the changed fixtures, so
        // comparing its fixtures can be skipped. If a fixture goes from bar 3 to bar 5, bar 5 is
        // among the named places and bar 3 still has it in its memo; both are compared, bar 4 is
        // not.
        const bool unberuehrt = nurTeile && memo.gueltig && !zielOrte.contains(ort) && !haeltEines(memo);
        const bool gleich = memo.gueltig && memo.englisch == englisch && memo.schriften == schildSchriften_ &&
                            (unberuehrt || (memo.zug == *z && memo.teile.size() == teile.size() &&
                                            std::equal(teile.begin(), teile.end(), memo.teile.begin(),
                                                       [](const Fixture* a, const Fixture& b) { return *a == b; })));
        // Three ways: measured and placed anew, just placed anew for another width, or taken over
        // as it is. The cost falls in that order.
        if (!gleich) {
            zugAuslegen(memo, *p, *z, teile, vorlaeufig, W, l);
            neuGelegt.insert(z->id);
        } else if (memo.breite != W || memo.buehneM != vorlaeufig.buehneM) {
            zugPlatzieren(memo, vorlaeufig, W);
        }
        reihenJeZug << memo.reihen;
        gassenExtra << memo.extra;
        // The marks are copied without their y, which depends on the rows above and is filled in
        // once the heights are known.
        neu->marken << memo.marken;
        const int ohne = memo.ohne;
        Lage::Zeile zeile;
        zeile.id = z->id;
        zeile.name = z->name;
        zeile.gasse = z->gasse;
        zeile.farbe = QColor::fromRgba(quint32(zugFarbe(*p, *z)));
        zeile.linie = QColor::fromRgba(quint32(z->farbe));
        zeile.ohnePlatz = ohne;
        if (!z->gasse) zeile.hoehe = einrichtungKurz(*p, *z).value_or(QString());
        neu->zeilen << zeile;
    }
    // Forgets bars that are no longer shown, so zugVon() doesn't name them.
    for (auto it = zugMemo_.begin(); it != zugMemo_.end();) it = gesehen.contains(it.key()) ? std::next(it) : zugMemo_.erase(it);
    QList<double> hoehen;
    // The distance from one bar's line to the next: 70 with one row of labels, 38 more for each
    // further row, plus the stands' extra. Three rows give 146. The last bar has no next one; its
    // need goes into untenRaum, on a base of 44.
    for (int i = 0; i + 1 < reihenJeZug.size(); ++i) hoehen << 70 + 38 * (reihenJeZug[i] - 1) + gassenExtra[i];
    neu->masse.zeilenHoehen = hoehen;
    neu->masse.untenRaum = reihenJeZug.isEmpty() ? 44 : 44 + 38 * (reihenJeZug.last() - 1) + gassenExtra.last();
    for (int i = 0; i < neu->zeilen.size(); ++i) {
        Lage::Zeile& z = neu->zeilen[i];
        z.y = neu->masse.zeileY(i);
        QString text = z.name;
        if (z.ohnePlatz > 0)
            text += QStringLiteral("  %1").arg(z.ohnePlatz) + l.waehle(QStringLiteral(" ohne Platz"), QStringLiteral(" not placed"));
        // Measured once per text (a keystroke lays out every row again).
        const auto breite = [this](QChar art, const QFont& f, const QString& t) {
            // Emptied before the lookup, so that the iterator taken next stays valid. The leading
            // letter keeps name and height texts apart, as they have different fonts.
            if (namenBreiten_.size() > 4000) namenBreiten_.clear();
            auto b = namenBreiten_.constFind(art + t);
            if (b == namenBreiten_.cend()) b = namenBreiten_.insert(art + t, QFontMetricsF(f).horizontalAdvance(t));
            return *b;
        };
        // The 20 are the margins of 10 at either side that paintEvent() takes off again. The label
        // ends 9 above the line.
        z.schild = QRectF(46, z.y - 31, breite(u'n', schrift(11.5, QFont::ExtraBold), text) + 20, 22);
        if (!z.hoehe.isEmpty())
            z.hoeheRect = QRectF(z.schild.right() + 6, z.schild.top(), breite(u'h', schrift(10.5, QFont::DemiBold), z.hoehe) + 2,
                                 z.schild.height());
    }
    for (Lage::Marke& m : neu->marken) m.y = neu->masse.zeileY(int(neu->zugIds.indexOf(m.zugId)));
    // The stands of the wings: the left box at x 46, the right one 46 from the right
    // edge, both 10 above the row's line. Boxes stay while their side has stands.
    for (int i = 0; i < zuege.size(); ++i) {
        const Zug* z = zuege[i];
        if (!z->gasse) continue;
        const QColor farbe = QColor::fromRgba(quint32(zugFarbe(*p, *z)));
        for (const QString& seite : {QStringLiteral("L"), QStringLiteral("R")}) {
            // The same key is built in gestell(), for example the wing's id followed by "-L".
            const QString schluessel = z->id + u'-' + seite;
            const std::pair<QColor, std::optional<QString>> gezeigt{farbe, teil_};
            const double y = neu->masse.zeileY(i) - 10;
            const int x = seite == u"L" ? 46 : int(W - 46 - _GestellKasten::kBreite);
            // A wing laid out as before has the same stands: its box (or none) stays, shown
            // again only for another colour or selection.
            if (!neuGelegt.contains(z->id) && gestelleDa_) {
                if (_GestellKasten* k = gestelle_.value(schluessel)) {
                    gestellSchluessel << schluessel;
                    if (gestellGezeigt_.value(schluessel) != gezeigt) {
                        k->zeigen(gestellTeile(*p, *z, seite), farbe, teil_);
                        gestellGezeigt_.insert(schluessel, gezeigt);
                    }
                    // The stands are the same, but a row above may have grown or the width
                    // changed, so the box is moved in any case.
                    k->move(x, int(y));
                }
                continue;
            }
            const QList<const Fixture*> staende = gestellTeile(*p, *z, seite);
            if (staende.isEmpty()) continue;
            gestellSchluessel << schluessel;
            // A reference into the hash: a key seen for the first time gives a null pointer, and
            // the box made below is stored through it.
            _GestellKasten*& k = gestelle_[schluessel];
            if (!k) {
                k = new _GestellKasten(z->id, seite, [this](const QString& id) {
                    if (teilWahl_) teilWahl_(id, false);
                }, this);
                // A child created after its parent became visible stays hidden until it is shown.
                k->show();
            }
            k->zeigen(staende, farbe, teil_);
            gestellGezeigt_.insert(schluessel, gezeigt);
            k->move(x, int(y));
        }
    }
    for (auto it = gestelle_.begin(); it != gestelle_.end();)
        if (!gestellSchluessel.contains(it.key())) {
            // Hidden at once but deleted later, since this layout can have been started by a tap
            // in that very box, whose handler is still running.
            it.value()->hide();
            it.value()->deleteLater();
            gestellGezeigt_.remove(it.key());
            it = gestelle_.erase(it);
        } else {
            ++it;
        }
    gestelleDa_ = true;
    // Compared while lage_ still holds the old layout. The set of newly laid out bars is passed
    // just for a partial update, where the other bars' marks can be skipped.
    const QRegion geaendert = geaendertGegen(*lage_, *neu, nurTeile ? &neuGelegt : nullptr);
    lage_ = std::move(neu);
    // The same sum as in heightForWidth(); the two must agree.
    const int h = int(std::ceil(lage_->masse.unten() + 34));
    if (height() != h) {
        setFixedHeight(h);
        updateGeometry();
    }
    // Only what changed is painted again: a keystroke in the inspector changes one label.
    if (!geaendert.isEmpty()) update(geaendert);
}

void _ZugplanZeichnung::zugAuslegen(ZugMemo& memo, const Production& p, const Zug& zug, const QList<const Fixture*>& teile,
                                     const ZugplanMasse& vorlaeufig, double W, const AppLocalizations& l) {
    const Zug* z = &zug;
    int ohne = 0;
    QList<Lage::Marke> marken;
    for (const Fixture* f : teile) {
        // No distance yet: the fixture is counted and gets no dot. The count comes before the wing
        // test, so that wings show their number too.
        const std::optional<double> m = meterAbM(*f);
        if (!m) {
            ++ohne;
            continue;
        }
        if (z->gasse) continue;  // wings carry stands, not dots
        Lage::Marke mk;
        mk.id = f->id;
        mk.zugId = z->id;
        mk.titel = teilTitel(*f).isEmpty() ? QStringLiteral("?") : teilTitel(*f);
        mk.unter = _teilUnterzeile(*f, l, false);
        mk.meter = m;
        // Label widths and the texts as they fit, measured once per text and fonts for
        // every drawing (the view is made anew each time it is chosen).
        QHash<QString, Schild>& breiten_ = schildMasse();
        // The separator keeps the pairs "AB", "C" and "A", "BC" from sharing an entry.
        const QString schluessel = schildSchriften_ + mk.titel + QChar(0x1f) + mk.unter;
        if (breiten_.size() > 8000) breiten_.clear();
        auto b = breiten_.constFind(schluessel);
        if (b == breiten_.cend()) {
            Schild neuesSchild;
            neuesSchild.breite = _teilSchildBreite(this, *f, mk.unter);
            neuesSchild.titel = mk.titel;
            neuesSchild.unter = mk.unter;
            // The label's inside is 7 narrower at either side; below the widest
            // label both lines fit it by its width, so only that one elides.
            if (neuesSchild.breite >= 150) {
                // The inside of the widest label: 150 less 7 at either side is 136. paintEvent()
                // insets the text by the same 7.
                const double innen = neuesSchild.breite - 14;
                neuesSchild.titel = QFontMetricsF(QFont(schrift(11, QFont::Bold), this)).elidedText(mk.titel, Qt::ElideRight, innen);
                neuesSchild.unter = QFontMetricsF(QFont(schrift(9.5), this)).elidedText(mk.unter, Qt::ElideRight, innen);
            }
            b = breiten_.insert(schluessel, neuesSchild);
        }
        mk.breite = b->breite;
        mk.titelKurz = b->titel;
        mk.unterKurz = b->unter;
        mk.farbe = QColor::fromRgba(quint32(z->farbe));
        marken.append(mk);
    }
    // A wing's row makes room for the taller of its two stands.
    double extra = 0;
    if (z->gasse) {
        // The higher of the two sides counts, and a row has 70 to begin with. A stand 90 high
        // needs 90 + 25 - 70 = 45 more; one 40 high gives -5, held at 0.
        const int h = std::max(_GestellKasten::hoehe(gestellTeile(p, *z, QStringLiteral("L"))),
                               _GestellKasten::hoehe(gestellTeile(p, *z, QStringLiteral("R"))));
        extra = std::max(0, h + 25 - 70);
    }
    memo.gueltig = true;
    memo.englisch = l.istEnglisch();
    memo.schriften = schildSchriften_;
    memo.zug = zug;
    memo.teile.clear();
    for (const Fixture* f : teile) memo.teile << *f;
    memo.marken = marken;
    // The remembered placings go by position in the list of marks, which has just been replaced.
    memo.plaetze.clear();
    memo.ohne = ohne;
    memo.extra = extra;
    // Comes last, as placing reads the marks and widths stored above.
    zugPlatzieren(memo, vorlaeufig, W);
}

void _ZugplanZeichnung::zugPlatzieren(ZugMemo& memo, const ZugplanMasse& vorlaeufig, double breite) {
    // The labels as placed at the last two widths: a view coming up is laid out without
    // its scroll bar, then again 14 narrower once its content shows one.
    for (const ZugMemo::Platz& platz : std::as_const(memo.plaetze))
        if (platz.breite == breite && platz.buehneM == vorlaeufig.buehneM && platz.reihe.size() == memo.marken.size()) {
            // A placing for this width is known: rows and offsets are written back into the marks
            // without working them out again.
            for (int i = 0; i < memo.marken.size(); ++i) {
                memo.marken[i].reihe = platz.reihe[i];
                memo.marken[i].versatz = platz.versatz[i];
            }
            memo.reihen = platz.reihen;
            memo.breite = breite;
            memo.buehneM = vorlaeufig.buehneM;
            return;
        }
    QList<ZugSchild> schilder;
    // `vorlaeufig` is enough here: the horizontal position does not depend on the row heights,
    // which are still open at this point.
    for (const Lage::Marke& mk : memo.marken) schilder.append({vorlaeufig.x(mk.meter.value_or(0)), double(mk.breite)});
    const QList<SchildLage> lagen = schildLage(schilder, breite);
    QList<int> rs;
    ZugMemo::Platz platz{.breite = breite, .buehneM = vorlaeufig.buehneM};
    for (int i = 0; i < memo.marken.size() && i < lagen.size(); ++i) {
        memo.marken[i].reihe = lagen[i].reihe;
        // The offset is the label's centre less the dot's x: a dot at 100 whose label is pushed to
        // 130 gives 30. It is kept instead of the centre, so that during a slide the label travels
        // with its dot.
        memo.marken[i].versatz = lagen[i].mitte - schilder[i].x;
        rs << lagen[i].reihe;
        platz.reihe << memo.marken[i].reihe;
        platz.versatz << memo.marken[i].versatz;
    }
    // An empty bar counts as one row, which gives it the usual height.
    memo.reihen = rs.isEmpty() ? 1 : reihenZahl(rs);
    memo.breite = breite;
    memo.buehneM = vorlaeufig.buehneM;
    platz.reihen = memo.reihen;
    // Newest first, and two at most; the older one makes room.
    memo.plaetze.prepend(platz);
    if (memo.plaetze.size() > 2) memo.plaetze.removeLast();
}

// One store for all drawings, keyed by the bar's id. It outlives them, so a view made anew finds
// its bars already measured.
QHash<QString, _ZugplanZeichnung::ZugMemo>& _ZugplanZeichnung::zugMemos() {
    static QHash<QString, ZugMemo> memos;
    return memos;
}

QHash<QString, _ZugplanZeichnung::Schild>& _ZugplanZeichnung::schildMasse() {
    static QHash<QString, Schild> masse;
    return masse;
}

// Finds the area to paint when `neu` takes the place of `alt`. It also notes the selection, theme
// and language as painted, so it must run once for a layout; a second call would find them
// unchanged.
QRegion _ZugplanZeichnung::geaendertGegen(const Lage& alt, const Lage& neu, const QSet<QString>* nurZuege) {
    const QRegion alles(rect());
    const bool englisch = AppLocalizations::of(this).istEnglisch();
    const bool wahlGleich = gemaltZug_ == zug_ && gemaltTeil_ == teil_ && gemaltDunkel_ == AppTheme::dunkel && gemaltEnglisch_ == englisch;
    gemaltZug_ = zug_;
    gemaltTeil_ = teil_;
    gemaltDunkel_ = AppTheme::dunkel;
    gemaltEnglisch_ = englisch;
    // Other rows, another width, selection, theme or language: the whole picture changes.
    if (!wahlGleich || !gleichGemalt(alt.masse, neu.masse) || alt.zeilen.size() != neu.zeilen.size()) return alles;
    QRegion r;
    for (qsizetype i = 0; i < neu.zeilen.size(); ++i)
        if (!(alt.zeilen[i] == neu.zeilen[i])) {
            // The names and heights of a bar lie in its label row; its colours paint its
            // line, dots and leaders too.
            if (alt.zeilen[i].id != neu.zeilen[i].id || alt.zeilen[i].farbe != neu.zeilen[i].farbe ||
                alt.zeilen[i].linie != neu.zeilen[i].linie || alt.zeilen[i].gasse != neu.zeilen[i].gasse)
                return alles;
            for (const Lage::Zeile* z : {&alt.zeilen[i], &neu.zeilen[i]})
                r += z->schild.united(z->hoeheRect.isNull() ? z->schild : z->hoeheRect).adjusted(-3, -3, 3, 3).toAlignedRect();
        }
    // Marks of bars laid out as before stand and look as before (the rows are the same).
    const auto vergleichen = [&](const Lage::Marke& m) { return !nurZuege || nurZuege->contains(m.zugId); };
    QHash<QString, const Lage::Marke*> vorher;
    for (const Lage::Marke& m : alt.marken)
        if (vergleichen(m)) vorher.insert(m.id, &m);
    const auto flaeche = [&](const Lage::Marke& m, const Lage& l) {
        const double meter = live_.contains(m.id) ? live_.value(m.id) : m.meter.value_or(0);
        // Uses the offset of a running slide where there is one, because that is where
        // paintEvent() puts the mark.
        QRectF f = markenRect(QPointF(l.masse.x(meter), m.y), m.versatz, m.reihe, m.breite);
        // The selected part's dimension line runs from the centre line over its bar.
        if (teil_ == m.id) f = f.united(QRectF(0, m.y - 16, width(), 14));
        return f.toAlignedRect();
    };
    for (const Lage::Marke& m : neu.marken) {
        if (!vergleichen(m)) continue;
        // take() removes the pair found, so whatever is left in `vorher` after the loop are marks
        // that are gone and whose old area must be cleared.
        const Lage::Marke* a = vorher.take(m.id);
        if (a && a->zugId == m.zugId && a->titelKurz == m.titelKurz && a->unterKurz == m.unterKurz && a->y == m.y &&
            a->meter == m.meter && a->reihe == m.reihe && a->versatz == m.versatz && a->breite == m.breite && a->farbe == m.farbe)
            continue;
        r += flaeche(m, neu);
        if (a) r += flaeche(*a, alt);
    }
    for (const Lage::Marke* a : std::as_const(vorher)) r += flaeche(*a, alt);
    return r;
}

// Writes one line as `drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text)` does, from a
// layout kept by text and `schrift` (the painter's font's key and resolution): shaping
// the texts of a hundred labels anew was much of every repaint. The line is placed and
// clipped as `drawText` places and clips it.
void _ZugplanZeichnung::schreiben(QPainter& pt, const QString& schrift, const QRectF& r, const QString& text) {
    if (text.isEmpty()) return;
    // Kept for every drawing: the view is made anew each time it is chosen.
    static QHash<QString, std::shared_ptr<QTextLayout>> saetze_;
    if (saetze_.size() > 8000) saetze_.clear();
    std::shared_ptr<QTextLayout>& satz = saetze_[schrift + text];
    if (!satz) {
        satz = std::make_shared<QTextLayout>(text, pt.font());
        QTextOption o(Qt::AlignLeft);
        o.setTextDirection(pt.layoutDirection());
        satz->setTextOption(o);
        satz->setCacheEnabled(true);
        satz->beginLayout();
        QTextLine z = satz->createLine();
        // Far wider than a label's text, so the text stays on this one line; cutting it to the
        // rectangle is left to the clip below.
        z.setLineWidth(0x01000000);
        z.setPosition(QPointF(0, 0));
        satz->endLayout();
    }
    const QTextLine z = satz->lineAt(0);
    double oben = (r.height() - z.height()) / 2;
    const QTransform t = pt.transform();
    // Snaps the offset to whole device pixels as long as the painter does no more than move and
    // scale. At scale 2 an offset of 1.3 is 2.6 pixels, rounded to 3, and so becomes 1.5.
    if (t.type() <= QTransform::TxScale && t.m22() != 0) oben = -qRound(-oben * t.m22()) / t.m22();
    // The painter's state is saved and clipped just for a text that sticks out of its rectangle;
    // labels that fit are spared the cost.
    const bool schneiden = !r.contains(QRectF(r.x(), r.y() + oben, z.naturalTextWidth(), z.height()));
    if (schneiden) {
        pt.save();
        pt.setClipRect(r, Qt::IntersectClip);
    }
    z.draw(&pt, QPointF(r.x(), r.y() + oben));
    if (schneiden) pt.restore();
}

// The asked width is ignored: the height belongs to the layout at the present width, and another
// width gets its own layout in resizeEvent().
int _ZugplanZeichnung::heightForWidth(int) const { return int(std::ceil(lage_->masse.unten() + 34)); }
QSize _ZugplanZeichnung::sizeHint() const { return {600, heightForWidth(600)}; }

void _ZugplanZeichnung::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Before the view shows something there is nothing to lay out; the first showing
    // lays out at the width the drawing has then.
    if (gezeigt_ && std::abs(lage_->masse.breite - std::max(width(), 200)) > 0.5) auslegen();
}

// Gives -1 for a bar that is not shown; paintEvent() tests for this before it draws the dimension
// line.
double _ZugplanZeichnung::zeileY(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.y;
    return -1;
}

// The offset in metres during a slide; none for a fixture that is not being slid.
std::optional<double> _ZugplanZeichnung::liveVersatz(const QString& fixtureId) const {
    if (!live_.contains(fixtureId)) return std::nullopt;
    return live_.value(fixtureId);
}

std::optional<QPointF> _ZugplanZeichnung::punkt(const QString& fixtureId) const {
    for (const Lage::Marke& m : lage_->marken)
        if (m.id == fixtureId) {
            const double meter = live_.contains(m.id) ? live_.value(m.id) : m.meter.value_or(0);
            return QPointF(lage_->masse.x(meter), m.y);
        }
    return std::nullopt;
}

QString _ZugplanZeichnung::hoeheText(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.hoehe;
    return {};
}

QRectF _ZugplanZeichnung::hoeheRect(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.hoeheRect;
    return {};
}

_GestellKasten* _ZugplanZeichnung::gestell(const QString& zugId, const QString& seite) const {
    return gestelle_.value(zugId + u'-' + seite);
}

void _ZugplanZeichnung::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The keys of these widths do not name the font, so they are wrong after a change. The
        // store of label sizes may stay, as its keys carry the fonts.
        namenBreiten_.clear();
        zugMemos().clear();
    }
}

bool _ZugplanZeichnung::event(QEvent* e) {
    // The trim height beside a bar's name explains itself.
    if (e->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
        for (const Lage::Zeile& z : lage_->zeilen)
            if (!z.hoehe.isEmpty() && z.hoeheRect.contains(pos)) {
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), AppLocalizations::of(this).waehle(
                    QStringLiteral("Einrichtungshöhe des Zugs. Technik trägt sie im Bühnenbild oder im Zugbuch ein."),
                    QStringLiteral("Trim height of the bar. Stage tech enters it in the scenery list or the fly book.")), this,
                    z.hoeheRect.toRect());
                return true;
            }
        // Away from the heights an earlier tip is taken down. The event is marked as ignored but
        // reported as dealt with, so QWidget does not handle it too.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

int _ZugplanZeichnung::reihe(const QString& fixtureId) const {
    for (const Lage::Marke& m : lage_->marken)
        if (m.id == fixtureId) return m.reihe;
    return -1;
}

QRectF _ZugplanZeichnung::namensSchild(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.schild;
    return {};
}

void _ZugplanZeichnung::paintEvent(QPaintEvent* e) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const bool dunkel = AppTheme::dunkel;
    const ZugplanMasse& m = lage_->masse;
    // The layout keeps ids, as pointers into the production would not survive a change of it. They
    // are resolved here for each painting.
    QList<const Zug*> zuege;
    for (const QString& id : lage_->zugIds)
        for (const Zug& z : p->zuege)
            if (z.id == id) zuege << &z;
    if (zuege.size() != lage_->zugIds.size()) return;  // laid out for another production; a rebuild follows

    std::optional<_ZugplanMaler::Massband> band;
    // The dimension line belongs to a selected fixture on a shown bar; wings have none. During a
    // slide it follows the live offset instead of the stored one.
    if (teil_)
        if (const Fixture* f = fixtureMitId(state_, *teil_))
            if (const Zug* z = zugZumOrt(*p, f->position); z && !z->gasse && zeileY(z->id) >= 0)
                band = _ZugplanMaler::Massband{live_.contains(f->id) ? std::optional(live_.value(f->id)) : meterAbM(*f), zeileY(z->id)};
    std::optional<_ZugplanMaler::Ablage> marker;
    // The marker where a click would hang a fixture. It rests during a slide, and wings get the
    // hint text further down without it.
    if (hover_ && live_.isEmpty())
        for (const Lage::Zeile& z : lage_->zeilen)
            if (z.id == hover_->first && !z.gasse) marker = _ZugplanMaler::Ablage{hover_->second, z.y, z.linie};
    const QColor tinte = _ZugplanMaler::linieFuer(dunkel);
    const _ZugplanMaler maler{.produktion = *p,
                              .masse = m,
                              .zuege = zuege,
                              .schritt = m.skalaSchritt(),
                              .gewaehlt = zug_,
                              .massband = band,
                              .ablage = marker,
                              .hintergrund = _ZugplanMaler::hintergrundFuer(dunkel),
                              .linie = tinte,
                              .schraffur = _ZugplanMaler::schraffurFuer(dunkel),
                              .sicht = QRectF(e->rect())};
    QPainter pt(this);
    pt.setRenderHint(QPainter::Antialiasing);
    maler.paint(pt, QSizeF(size()));

    const AppLocalizations& l = AppLocalizations::of(this);
    QFont kopf = schrift(10.5);
    kopf.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    pt.setFont(kopf);
    pt.setPen(tinte);
    pt.drawText(QRectF(0, 4, width(), 16), Qt::AlignHCenter | Qt::AlignTop, l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE")));
    pt.drawText(QRectF(0, m.unten() + 8, width(), 16), Qt::AlignHCenter | Qt::AlignTop,
                l.waehle(QStringLiteral("PORTAL · RAMPE"), QStringLiteral("PROSCENIUM · DOWNSTAGE")));
    // Ruler labels.
    const double schritt = m.skalaSchritt();
    const double halb = (p->zugplanBreite > 0 ? p->zugplanBreite : 0) / 2;
    // Marks go outwards in pairs from the centre "M". With a stage 16 wide and a step of 2 they
    // reach 8 at either side; the 0.001 allows for the rounding of repeated addition. The second
    // condition draws "M" even for a stage without width.
    for (double st = 0; st <= halb + 0.001 || st == 0; st += schritt) {
        const QList<double> stellen = st == 0 ? QList<double>{0} : QList<double>{-st, st};
        for (double x : stellen)
            pt.drawText(QRectF(m.x(x) - 22, m.unten() - 19, 44, 14), Qt::AlignCenter,
                        st == 0 ? QStringLiteral("M") : zugplan::meterText(st) + QStringLiteral(" m"));
        // Without a positive step `st` would stay at 0 and the loop would not end, so it stops
        // after the centre mark.
        if (schritt <= 0) break;
    }
    // Bar name labels.
    const QColor grau = gewerkFarbe(0xFF5C5B56, 0xFF888780);
    const QColor orange = dunkel ? QColor::fromRgba(0xFFBA7517) : QColor::fromRgba(0xFFEF6C00);
    // Only what lies in the part to paint (a scrolled view shows a slice; a keystroke
    // repaints one label); shaping the texts of hundreds of labels is the cost here.
    const QRectF sicht = QRectF(e->rect()).adjusted(-4, -4, 4, 4);
    const QFont namenSchrift = schrift(11.5, QFont::ExtraBold);
    for (const Lage::Zeile& z : lage_->zeilen) {
        if (!z.schild.united(z.hoeheRect.isNull() ? z.schild : z.hoeheRect).intersects(sicht)) continue;
        const bool gewaehlt = zug_ == z.id;
        const bool hover = schildUeber_ == z.id;
        // A pressed label shrinks to 96 % about its centre.
        pt.save();
        if (druck_ == Druck::name && druckZiel_ == z.id) {
            // Moves the centre to the origin, scales and moves back; scaling alone would pull the
            // label towards the drawing's top left corner.
            pt.translate(z.schild.center());
            pt.scale(0.96, 0.96);
            pt.translate(-z.schild.center());
        }
        QColor fuellung = z.farbe;
        fuellung.setAlphaF(gewaehlt ? 0.24 : 0.14);
        if (!gewaehlt && !hover) fuellung = dunkel ? QColor::fromRgba(0xFF1A1A1A) : QColor::fromRgba(0xFFF7F6F3);
        QColor rand = z.farbe;
        if (!gewaehlt && !hover) rand.setAlphaF(0.7);
        pt.setPen(QPen(rand, gewaehlt ? 2 : 1.2));
        pt.setBrush(fuellung);
        pt.drawRoundedRect(z.schild, 6, 6);
        pt.setFont(namenSchrift);
        pt.setPen(gewaehlt ? (dunkel ? QColor::fromRgba(0xFFE8E6E1) : QColor::fromRgba(0xFF1C1B18)) : z.farbe);
        const QRectF innen = z.schild.adjusted(10, 0, -10, 0);
        pt.drawText(innen, Qt::AlignVCenter | Qt::AlignLeft, z.name);
        if (z.ohnePlatz > 0) {
            // The count stands behind the name in a smaller font. auslegen() measured both in the
            // name's font, so the label has room for it.
            const double x = QFontMetricsF(namenSchrift).horizontalAdvance(z.name);
            pt.setFont(schrift(10, QFont::Medium));
            pt.setPen(orange);
            pt.drawText(innen.adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        QStringLiteral("  %1").arg(z.ohnePlatz) + l.waehle(QStringLiteral(" ohne Platz"), QStringLiteral(" not placed")));
        }
        pt.restore();
        if (!z.hoehe.isEmpty()) {
            pt.setFont(schrift(10.5, QFont::DemiBold));
            pt.setPen(grau);
            pt.drawText(z.hoeheRect, Qt::AlignVCenter | Qt::AlignLeft, z.hoehe);
        }
    }
    // Fixture marks, deeper rows first so the first row's labels lie above the leaders.
    QList<std::pair<const Lage::Marke*, QPointF>> marken;
    for (const Lage::Marke& mk : lage_->marken) {
        const double meter = live_.contains(mk.id) ? live_.value(mk.id) : mk.meter.value_or(0);
        const QPointF dot(m.x(meter), mk.y);
        if (markenRect(dot, mk.versatz, mk.reihe, mk.breite).intersects(sicht)) marken.append({&mk, dot});
    }
    // The stable sort leaves marks of the same row in the layout's order, so which of two
    // overlapping ones lies on top doesn't change between paintings.
    std::stable_sort(marken.begin(), marken.end(), [](const auto& a, const auto& b) { return a.first->reihe > b.first->reihe; });
    const QFont titelSchrift = schrift(11, QFont::Bold);
    const QFont unterSchrift = schrift(9.5);
    // The fonts as the painter writes with them, as keys of the kept line layouts.
    const QString dpi = QChar(0x1e) + QString::number(pt.device()->logicalDpiY()) + QChar(0x1e);
    pt.setFont(titelSchrift);
    const QString titelSchluessel = pt.font().key() + dpi;
    pt.setFont(unterSchrift);
    const QString unterSchluessel = pt.font().key() + dpi;
    for (const auto& [mk, dot] : marken) {
        QColor leitung = mk->farbe;
        leitung.setAlphaF(0.8);
        // Leaders, label fills and outlines in bands (see `inBaendern`).
        if (mk->reihe > 0) {
            pt.setPen(QPen(leitung, 1.2));
            // From the dot's lower edge to the label's top as schildRect() computes it: for row 1
            // from y + 6 to y + 48. A label in row 0 sits right under its dot and needs no leader.
            const QPointF von(dot.x(), dot.y() + 6), bis(dot.x(), dot.y() + 6 + mk->reihe * 38 + 4);
            inBaendern(pt, QRectF(von, bis).adjusted(-3, -3, 3, 3), [&] { pt.drawLine(von, bis); });
        }
        pt.setPen(QPen(dunkel ? QColor::fromRgba(0xFF242424) : QColor(Qt::white), 2));
        pt.setBrush(mk->farbe);
        pt.drawEllipse(dot, 6, 6);
        const QRectF r = schildRect(dot.x(), dot.y(), mk->versatz, mk->reihe, mk->breite);
        const bool gewaehlt = teil_ == mk->id;
        pt.setPen(Qt::NoPen);
        pt.setBrush(dunkel ? QColor::fromRgba(0xFF1A1A1A) : QColor::fromRgba(0xFFF7F6F3));
        rundInBaendern(pt, r, 5);
        pt.setPen(gewaehlt ? QPen(QColor::fromRgba(0xFFE9B949), 2) : QPen(leitung, 1));
        pt.setBrush(Qt::NoBrush);
        inBaendern(pt, r.adjusted(-2, -2, 2, 2), [&] { pt.drawRoundedRect(r, 5, 5); });
        const QRectF innen = r.adjusted(7, 3, -7, -3);
        pt.setFont(titelSchrift);
        pt.setPen(dunkel ? QColor::fromRgba(0xFFE8E6E1) : QColor::fromRgba(0xFF1C1B18));
        schreiben(pt, titelSchluessel, QRectF(innen.left(), innen.top(), innen.width(), 16), mk->titelKurz);
        pt.setFont(unterSchrift);
        pt.setPen(grau);
        schreiben(pt, unterSchluessel, QRectF(innen.left(), innen.top() + 16, innen.width(), 13), mk->unterKurz);
    }
    // Hang hint.
    if (hover_ && live_.isEmpty())
        for (const Lage::Zeile& z : lage_->zeilen)
            if (z.id == hover_->first) {
                const QString text = z.gasse ? l.waehle(QStringLiteral("Gestell hierhin"), QStringLiteral("Boom here"))
                                             : l.waehle(QStringLiteral("Hier aufhängen"), QStringLiteral("Hang here"));
                pt.setFont(schrift(10.5));
                const QRectF r(hover_->second + 8, z.y - 30, QFontMetricsF(pt.font()).horizontalAdvance(text) + 12, 18);
                pt.setPen(Qt::NoPen);
                pt.setBrush(dunkel ? QColor::fromRgba(0xFF2C2C2A) : QColor::fromRgba(0xFFEFEDE8));
                pt.drawRoundedRect(r, 5, 5);
                pt.setPen(grau);
                pt.drawText(r, Qt::AlignCenter, text);
            }
    // Drop target under a dragged fixture.
    if (ablage_)
        for (const Lage::Zeile& z : lage_->zeilen)
            if (z.id == *ablage_) {
                QColor f = z.farbe, r = z.farbe;
                f.setAlphaF(0.10);
                r.setAlphaF(0.8);
                pt.setPen(QPen(r, 1.5));
                pt.setBrush(f);
                pt.drawRoundedRect(QRectF(2, z.y - kAblage, width() - 4, 2 * kAblage), 6, 6);
            }
}

void _ZugplanZeichnung::mousePressEvent(QMouseEvent* e) {
    druck_ = Druck::nichts;
    if (e->button() != Qt::LeftButton) return;
    const QPointF pos = e->position();
    // Marks first (they lie over the strips), then the name labels, then the strips.
    for (const Lage::Marke& mk : lage_->marken) {
        // Hit tests use the same offset as the painting, that of a running slide included.
        const QPointF dot(lage_->masse.x(live_.contains(mk.id) ? live_.value(mk.id) : mk.meter.value_or(0)), mk.y);
        const QRectF r = schildRect(dot.x(), dot.y(), mk.versatz, mk.reihe, mk.breite);
        // The dot has a radius of 6 and may be missed by 2. Where marks overlap, the first in the
        // layout's list is taken.
        if (r.contains(pos) || QLineF(dot, pos).length() <= 8) {
            druck_ = Druck::teil;
            druckZiel_ = mk.id;
            // The slide is measured from here: the offset at the press plus the way gone since.
            ziehStart_ = mk.meter.value_or(0);
            ziehWeg_ = 0;
            letztesX_ = pos.x();
            return;
        }
    }
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.schild.contains(pos)) {
            druck_ = Druck::name;
            druckZiel_ = z.id;
            update();
            return;
        }
    const ZugplanMasse& m = lage_->masse;
    // Between the side margins and within 14 of the line; what happens with the press is decided
    // on release.
    for (const Lage::Zeile& z : lage_->zeilen)
        if (pos.x() >= m.rand && pos.x() <= m.breite - m.rand && std::abs(pos.y() - z.y) <= kStreifen) {
            druck_ = Druck::linie;
            druckZiel_ = z.id;
            return;
        }
    // Empty space: a tap there clears the selection.
    druck_ = Druck::leer;
}

void _ZugplanZeichnung::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    if (druck_ == Druck::teil && (e->buttons() & Qt::LeftButton)) {
        // The whole way is added to the starting offset each time, so nothing that ziehMeter()
        // does to a value builds up from move to move. Starting at 1.0 m with 40 pixels to the
        // metre, a way of 60 pixels passes 2.5 on.
        ziehWeg_ += pos.x() - letztesX_;
        letztesX_ = pos.x();
        const double proM = lage_->masse.proMeter();
        if (proM <= 0) return;
        const Production* p = state_.currentProduction();
        // Half the stage, with 16 m where no width is given. A fixture can't be slid beyond this.
        const double halb = p ? (p->zugplanBreite > 0 ? p->zugplanBreite : 16) / 2 : 8;
        // The entry in live_ is what tells mouseReleaseEvent() that this was a slide and not a
        // tap. The production is left alone until then.
        live_.insert(druckZiel_, std::clamp(zugplan::ziehMeter(ziehStart_ + ziehWeg_ / proM), -halb, halb));
        update();
        return;
    }
    std::optional<QString> schild;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.schild.contains(pos)) schild = z.id;
    if (schild != schildUeber_) {
        schildUeber_ = schild;
        update();
    }
    std::optional<std::pair<QString, double>> neu;
    const ZugplanMasse& m = lage_->masse;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (pos.x() >= m.rand && pos.x() <= m.breite - m.rand && std::abs(pos.y() - z.y) <= kStreifen)
            neu = std::pair{z.id, pos.x()};
    // The pair holds the pointer's x as well, so moving along a line counts as a change and the
    // marker follows.
    if (neu != hover_) {
        hover_ = neu;
        update();
    }
    setCursor(neu || schild ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void _ZugplanZeichnung::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (hover_ || schildUeber_) {
        hover_.reset();
        schildUeber_.reset();
        update();
    }
}

void _ZugplanZeichnung::mouseReleaseEvent(QMouseEvent* e) {
    // Takes the press out first, so that the callbacks below, which can rebuild the view, find no
    // press pending.
    const Druck druck = std::exchange(druck_, Druck::nichts);
    const QString ziel = druckZiel_;
    if (druck == Druck::name) update();
    if (druck == Druck::teil) {
        if (live_.contains(ziel)) {
            // The slide is stored as a side and a distance; the live offset goes.
            const double m = live_.take(ziel);
            // The sign becomes the side: -2.5 is stored as "L" with 2.5, and 0 as "M" with 0.
            // live_ has been emptied before this, so the layout that follows shows the stored
            // value.
            AppStateFixtureOps::fixturePlatzSetzen(
                state_, ziel,
                {.seite = m > 0 ? QStringLiteral("R") : m < 0 ? QStringLiteral("L") : QStringLiteral("M"), .abstand = std::abs(m)});
            update();
        } else if (teilWahl_) {
            teilWahl_(ziel, false);
        }
        return;
    }
    // Counts as a tap if the pointer is still over the same label; leaving it before the release
    // calls the tap off.
    if (druck == Druck::name && lage_->zeilen.size() > 0 && namensSchild(ziel).contains(e->position())) {
        if (zugWahl_) zugWahl_(ziel);
        return;
    }
    if (druck == Druck::leer) {
        // Nothing is reported when nothing is selected, which saves a rebuild.
        if (zugWahl_ && (zug_ || teil_)) zugWahl_(std::nullopt);
        return;
    }
    if (druck == Druck::linie) {
        const double meter = lage_->masse.meterAusX(e->position().x());
        // A click on a free part of a line creates a fixture there. The `true` marks it as new,
        // and the view passes that on to the inspector.
        if (const std::optional<Fixture> f = AppStateFixtureOps::zugTeilAnlegen(state_, ziel, meter); f && teilWahl_)
            teilWahl_(f->id, true);
    }
}

// The bar whose band of 35 above and below the line holds the point. Lines are at least 70 apart,
// so bands touch at most; on a shared edge the upper bar is taken.
std::optional<QString> _ZugplanZeichnung::ablageZug(const QPointF& pos, const QMimeData* daten) const {
    if (!daten || !daten->hasText() || !fixtureMitId(state_, daten->text())) return std::nullopt;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (std::abs(pos.y() - z.y) <= kAblage) return z.id;
    return std::nullopt;
}

void _ZugplanZeichnung::dragEnterEvent(QDragEnterEvent* e) {
    // Only ids of this production's fixtures; anything else is refused at once.
    if (!e->mimeData()->hasText() || !fixtureMitId(state_, e->mimeData()->text())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The move handler then decides for the exact position and lights up the bar at once, without
    // waiting for the first move.
    dragMoveEvent(e);
}

void _ZugplanZeichnung::dragMoveEvent(QDragMoveEvent* e) {
    const std::optional<QString> zug = ablageZug(e->position(), e->mimeData());
    if (zug)
        e->acceptProposedAction();
    else
        e->ignore();
    if (zug != ablage_) {
        ablage_ = zug;
        update();
    }
}

void _ZugplanZeichnung::dragLeaveEvent(QDragLeaveEvent*) {
    ablage_.reset();
    update();
}

void _ZugplanZeichnung::dropEvent(QDropEvent* e) {
    // The highlight goes first, as a refused drop returns early and no leave event follows a drop.
    ablage_.reset();
    update();
    const std::optional<QString> zug = ablageZug(e->position(), e->mimeData());
    if (!zug) {
        e->ignore();
        return;
    }
    const QString id = e->mimeData()->text();
    bool gasse = false;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == *zug) gasse = z.gasse;
    const double x = e->position().x();
    // On a wing the half of the drawing picks the side and the distance has no say: on an 800 wide
    // drawing a drop at 500 gives 1.0, one at 399 gives -1.0.
    const double meter = gasse ? (x >= lage_->masse.breite / 2 ? 1.0 : -1.0) : lage_->masse.meterAusX(x);
    e->acceptProposedAction();
    AppStateFixtureOps::anZugHaengen(state_, {id}, *zug, meter);
    // Selected after it has been hung, because _ZugplanView::_waehleTeil() reads the bar from the
    // fixture's place.
    if (teilWahl_) teilWahl_(id, false);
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
        // Just flips the setting. The view follows changes of the settings and sets text and bars
        // in its next build.
        setTap([this] { state_.setLeereZuegeAus(!state_.leereZuegeAus); });
        setFixedHeight(30);
    }
    void setzen(const QString& text) {
        text_ = text;
        // 44 covers the 32 before the text and a margin behind it. A text of 150 asks for 194; one
        // of 300 would ask for 344 and is held at 320, and malen() shortens what does not fit.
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
        // The eye is struck through while empty bars are shown, as a tap would hide them: the icon
        // stands for the action, like the text.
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

// Asks whether the switch would show inside the view, so the answer does not depend on the view
// itself being on screen. Null while aufbauen() has it hidden.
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
        // The fill depends on whether the pointer is over the button, so a change of state needs a
        // repaint.
        connect(this, &Hoverable::zustandGeaendert, this, [this] { update(); });
    }
    void setzen(const QString& text, bool aktiv) {
        text_ = text;
        aktiv_ = aktiv;
        // Here the width is fixed and the text is not shortened, so it has to fit. A text of 60.2
        // gives 61 + 44 = 105, and malen() leaves 105 - 38 = 67 for it.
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
        // The init capture gives the lambda a copy of its own; the binding ends with the loop.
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
    // The area is a plain QWidget without handlers, so eventFilter() below picks up the taps on
    // it.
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
    // The inspector's width plus the right margin that anordnen() gives the column.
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
    // The drawing and the inspector get the same two callbacks: neither keeps the selection
    // itself, the view does and shows it in both.
    auto waehleZug = [this](const std::optional<QString>& zug) { _waehleZug(zug); };
    auto waehleTeil = [this](const QString& id, bool neu) { _waehleTeil(id, neu); };
    zeichnung_ = new _ZugplanZeichnung(state_, waehleZug, waehleTeil);
    listeLayout_->addWidget(zeichnung_);
    // Has no parent yet; anordnen(), called at the end of this constructor, gives it its place.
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
    // The strip must not size the table itself: breiteSetzen() does, and lets it be wider than the
    // strip.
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
    // These two stand for the rows that are not made, above and below the ones that are.
    // zeilenInSicht() sets their heights, which keeps the scroll range as if the table were
    // complete.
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
    // eventFilter() watches these for moves and resizes. weiterBereich_ and zeilenFlaeche_ both
    // matter, as either one moving shifts the rows against the list.
    for (QWidget* w : {liste_->viewport(), weiterBereich_, zeilenFlaeche_}) w->installEventFilter(this);
    // Needs the drawing in listeLayout_ and both scroll areas, hence this late.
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
    // The second condition lets the first call through: the inspector has no parent then, even if
    // the width already agrees with the flag's starting value.
    if (zwei == zweiSpaltig_ && inspektor_->parentWidget()) return;
    zweiSpaltig_ = zwei;
    if (zwei) {
        listeLayout_->removeWidget(inspektor_);
        for (int i = 0; i < listeLayout_->count(); ++i)
            if (QLayout* reihe = listeLayout_->itemAt(i)->layout(); reihe && reihe->objectName() == u"zugplan-inspektor-reihe") {
                // The row that the narrow form wraps around the inspector, recognised by its
                // object name. takeAt() just detaches it, so it is deleted here; the inspector is
                // a widget and is not deleted with a layout.
                delete listeLayout_->takeAt(i);
                break;
            }
        auto* spalte = new QWidget;
        auto* l = new QVBoxLayout(spalte);
        l->setContentsMargins(0, 6, 18, 18);
        l->addWidget(inspektor_);
        l->addStretch(1);
        // The scroll area owns the column from here on; each change to two columns makes a new
        // one.
        rechts_->setWidget(spalte);
        rechts_->show();
    } else {
        if (QWidget* alt = rechts_->takeWidget()) {
            // Taken out before the column is deleted, or the inspector would be deleted with it as
            // its child.
            inspektor_->setParent(nullptr);
            alt->deleteLater();
        }
        rechts_->hide();
        // In a row of its own: the card is as high as its texts need at its own width.
        inEigeneReihe(listeLayout_, inspektor_, Qt::AlignLeft, listeLayout_->indexOf(zeichnung_) + 1)
            ->setObjectName(QStringLiteral("zugplan-inspektor-reihe"));
        // setParent() hides a widget, so the inspector has to be shown again after the move.
        inspektor_->show();
    }
}

bool _ZugplanView::eventFilter(QObject* o, QEvent* e) {
    // A tap in the bars area that nothing inside took: nothing selected any more.
    if (o == zuegeBereich_ && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        e->accept();
        // The rebuild is skipped when nothing was selected.
        if (zug_ || teil_) _waehleZug(std::nullopt);
        return true;
    }
    if (o == zuegeBereich_ && e->type() == QEvent::MouseButtonPress) {
        // Taking the press is what brings the matching release here; an ignored one would go on to
        // the parent and the release with it.
        e->accept();
        return true;
    }
    if ((e->type() == QEvent::Move && (o == weiterBereich_ || o == zeilenFlaeche_)) ||
        (e->type() == QEvent::Resize && o == liste_->viewport()))
        zeilenInSicht();
    return StandAnsicht::eventFilter(o, e);
}

void _ZugplanView::_waehleZug(const std::optional<QString>& zugId) {
    zug_ = zugId;
    // Choosing a bar, or nothing, ends the choice of a fixture, so the inspector turns to the bar
    // or the overview.
    teil_.reset();
    neu_ = false;
    neuAufbauen();
}

void _ZugplanView::_waehleTeil(const QString& fixtureId, bool neu) {
    teil_ = fixtureId;
    if (const Production* p = state_.currentProduction())
        if (const Fixture* f = fixtureMitId(state_, fixtureId)) {
            const Zug* z = zugZumOrt(*p, f->position);
            // The bar follows the fixture: the one it hangs on becomes the selected one, and a
            // fixture that hangs on none leaves no bar selected.
            zug_ = z ? std::optional(z->id) : std::nullopt;
        }
    neu_ = neu;
    neuAufbauen();
}

_WeiterOrtZeile* _ZugplanView::weiterZeile(const QString& id) const { return zeilen_->zeile(id); }

// Builds what depends on the language alone, the title and the headings. aufbauen() calls it the
// first time and after a change of language, not for each build.
void _ZugplanView::rahmenBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    englisch_ = l.istEnglisch();
    gerahmt_ = true;
    weiterTitel_->setText(l.waehle(QStringLiteral("Weitere Orte"), QStringLiteral("Other positions")).toUpper());
    // takeAt() hands out the item without deleting anything, so the heading and its item both go
    // here; for a spacing the widget is null, which delete allows.
    while (QLayoutItem* i = kopfZeile_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    // The width of the rows' handle. This and the widths below mirror the _WeiterOrtZeile
    // constructor.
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
    // Comes first, as the table's height is measured further down and includes the headings.
    if (!gerahmt_ || englisch_ != l.istEnglisch()) rahmenBauen();
    const Production* p = state_.currentProduction();
    for (SichtKnopf* k : sichtKnoepfe_)
        k->setzen(k->key() == u"zuege" ? l.waehle(QStringLiteral("Züge"), QStringLiteral("Bars"))
                                       : l.waehle(QStringLiteral("Bühnenplan"), QStringLiteral("Stage plan")),
                  k->key() == unteransicht_);
    if (unteransicht_ == u"buehnenplan") {
        leere_->hide();
        // The stage plan is made when it is first chosen and then kept in the stack.
        if (!buehnenplan_) {
            buehnenplan_ = new _LichtBuehnenplan(state_);
            stapel_->addWidget(buehnenplan_);
        }
        stapel_->setCurrentWidget(buehnenplan_);
        // The bars are not brought up to date while the stage plan is shown; unteransichtWaehlen()
        // starts a new build when they are chosen again.
        return;
    }
    stapel_->setCurrentWidget(zuegeBereich_);
    if (!p) {
        leere_->hide();
        hinweis_->clear();
        weiterBereich_->hide();
        weiterIds_.clear();
        // With the ids emptied this removes the rows as well.
        zeilenInSicht();
        return;
    }
    // A selection whose bar or fixture went (or whose fixture left its bar) is dropped.
    if (teil_) {
        const Fixture* f = fixtureMitId(state_, *teil_);
        // Checked before the bar, so that the drawing and the inspector below don't get an id that
        // leads nowhere.
        if (!f || !zugZumOrt(*p, f->position)) teil_.reset();
    }
    if (zug_ && std::none_of(p->zuege.begin(), p->zuege.end(), [&](const Zug& z) { return z.id == *zug_; })) zug_.reset();
    // A notice that names only fixtures of the production (an edit in a card or a row)
    // changes what shows them: their marks, their rows, the inspector if it shows one
    // of them. The rest stays unless a fixture went to or from a bar.
    const Aenderung& a = aenderung();
    // The short way needs bars on display and a notice that names just fixtures which still exist.
    // Deleting a fixture fails the last test, as its id is not found, and takes the full way.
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
    // The drawing gets no list of fixtures here, so it compares each bar with its memo.
    zeichnung_->zeigen(zug_, teil_);
    inspektor_->zeigen(zug_, teil_, neu_);
    // The new-part flag puts the cursor into the name field once.
    neu_ = false;
    QStringList ids;
    for (const Fixture* f : kulisso::weitereOrte(*p)) ids << f->id;
    weiterBereich_->setVisible(!ids.isEmpty());
    // Set before zeilenInSicht(), which chooses from this list, and that before breiteSetzen(),
    // which measures the table with the height the rows' box gets there.
    weiterIds_ = ids;
    zeilenInSicht();
    breiteSetzen();
}

// The short update after edits that leave each fixture where it was. The tests run before anything
// is changed, so false leaves the caller free to do the full build.
bool _ZugplanView::nurTeileZeigen(const Production& p, const QSet<QString>& ids) {
    // Only while every fixture stays on the bar it was on (or on none, and in or out of
    // the further places as before): then the bars shown, the empty-bar switch and the
    // further places' list are as they were.
    for (const QString& id : ids) {
        const Fixture* f = fixtureMitId(state_, id);
        const Zug* z = zugZumOrt(p, f->position);
        // zugVon() still tells the bar of the last layout, which is why this must come before
        // zeigen() below renews the memos. A fixture moved from a bar to a place that is no bar
        // differs here and leads to the full build.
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
    // Qt sets this attribute once a widget has been given a position. Before that its coordinates
    // are just defaults and say nothing about what is in view.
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

// Makes rows for the part of the table in view and lets the two spacers stand for the rest, so a
// long list costs no more than a short one. Runs after a build and whenever the list scrolls, its
// view is resized or the table moves.
void _ZugplanView::zeilenInSicht() {
    const int n = int(weiterIds_.size());
    if (n == 0) {
        zeilen_->abgleichen({});
        return;
    }
    // All rows are as tall as one made here once (in the table, with its fonts).
    if (!zeilenHoehe_) zeilenHoehe_ = std::make_unique<_WeiterOrtZeile>(state_, zeilenFlaeche_)->sizeHint().height();
    // A row with its gap. Rows of 42 with gaps of 6 give a step of 48, and 100 of them are 4794
    // high, as no gap follows the last.
    const int schritt = zeilenHoehe_ + zeilenLayout_->spacing();
    const int gesamt = n * schritt - zeilenLayout_->spacing();
    // An empty range, bis below von, that `dazu` widens to take in the given index.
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
    // The range has no holes: with the focus in row 3 and rows 20 to 29 in view, rows 3 to 29 are
    // kept. Ids that left the list have no index and do not hold their rows.
    for (const QString& id : zeilen_->ids())
        if (_WeiterOrtZeile* z = zeilen_->zeile(id); z && (!tabelleAngeordnet() || (fokus && z->isAncestorOf(fokus)) ||
                                                         static_cast<const ZiehGriff*>(z->griff())->zieht()))
            if (const int i = int(weiterIds_.indexOf(id)); i >= 0) dazu(i);
    const bool keine = bis < von;
    // With 100 rows and a step of 48, rows 20 to 29 get 960 above and 70 * 48 = 3360 below;
    // together with their own 474 that is the full 4794, so the scroll bar stays put.
    oberhalb_->changeSize(0, keine ? gesamt : von * schritt, QSizePolicy::Minimum, QSizePolicy::Fixed);
    unterhalb_->changeSize(0, keine ? 0 : (n - 1 - bis) * schritt, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A layout doesn't notice changeSize() on an item it already holds; without this it would go
    // on with the old heights.
    zeilenLayout_->invalidate();
    zeilenFlaeche_->setFixedHeight(gesamt);
    zeilen_->abgleichen(keine ? QStringList() : weiterIds_.mid(von, bis - von + 1));
}

void _ZugplanView::breiteSetzen() {
    // As wide as the section from 640 on; narrower, 640 wide in a strip that scrolls.
    const int breite = std::max(kTabelleMin, streifen_->viewport()->width());
    // The width is set first, since the height measured next belongs to it.
    tabelle_->setFixedWidth(breite);
    tabelle_->adjustSize();
    tabelle_->setFixedHeight(tabelle_->sizeHint().height());
    // The strip has no vertical scroll bar, so it must be as high as the table, plus the
    // horizontal bar where the table is wider than the strip.
    streifen_->setFixedHeight(tabelle_->height() +
                              (breite > streifen_->viewport()->width() ? streifen_->horizontalScrollBar()->sizeHint().height() : 0));
}

void _ZugplanView::leistenStilen() {
    for (QScrollArea* a : {liste_, rechts_}) bandLeisteStilen(a->verticalScrollBar());
}

void _ZugplanView::changeEvent(QEvent* e) {
    StandAnsicht::changeEvent(e);
    // A new style brings its own look for the scroll bars, so theirs is set again.
    if (e->type() == QEvent::StyleChange) leistenStilen();
}

void _ZugplanView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    // The arrangement comes first, because a column for the inspector takes width from the strip
    // that breiteSetzen() measures.
    anordnen();
    // Before the first build there are no headings, and aufbauen() sets the width itself.
    if (gerahmt_) breiteSetzen();
}

}  // namespace kulisso
