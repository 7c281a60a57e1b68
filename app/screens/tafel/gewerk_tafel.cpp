// The whiteboard of a department: the pure pieces of its geometry, the board built from
// the production's elements, its camera, the selection and the tools, writing on a card
// and the keys. The canvas (tafel_flaeche.h), the floating bars, the clipboard and files,
// inserting, the working bodies of cards and the export have files of their own beside it.

#include "screens/tafel/gewerk_tafel.h"

#include "screens/tafel/tafel_intern.h"
#include "screens/tafel/tafel_flaeche.h"
#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/module/app_state_module_ops.h"
#include "views/stil/icons.h"
#include "utils/tafel/tafel_verbinder.h"
#include "utils/tafel/tafel_zeichnen.h"
#include "views/felder/eingabe_wache.h"
#include "views/module/kosten_ansichten.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// The view onto one board: a world point w appears on the canvas at w * zoom + versatz, so versatz
// is in screen units and not in world units.
struct Kamera {
    QPointF versatz;
    double zoom = 1;
};

// Outlives the widgets: the destructor stores a department's camera here and the constructor reads
// it, so a board built again opens where the last one was left.
QHash<QString, Kamera>& ansichten() {
    static QHash<QString, Kamera> a;
    return a;
}

// The camera that allesZeigen falls back to when there is nothing to fit, together with zoom 1.
const QPointF kStartVersatz{96, 90};

}  // namespace

// The low 32 bits of the stored number are read as alpha, red, green, blue; 0xFF4CAF50 is an
// opaque green. Higher bits are cut off.
QColor tafelArgb(int64_t farbe) { return QColor::fromRgba(QRgb(uint32_t(farbe))); }

// A department outside the table gets the blue fallback, so there is a colour for any key, while
// gewerkBadgeIcon answers the same key with nothing.
QColor gewerkBadgeFarbe(const QString& gewerk) {
    static const QHash<QString, QRgb> farben = {
        {QStringLiteral("licht"), 0xFFFFC107},   {QStringLiteral("audio"), 0xFF4CAF50},
        {QStringLiteral("video"), 0xFF2196F3},   {QStringLiteral("technik"), 0xFF7C4DFF},
        {QStringLiteral("requisiten"), 0xFFFF7043}, {QStringLiteral("sonstige"), 0xFF90A4AE},
    };
    return QColor::fromRgba(farben.value(gewerk, 0xFF185FA5));
}

// Callers must be ready for no icon: a key that is not listed gives nullopt.
std::optional<Icon> gewerkBadgeIcon(const QString& gewerk) {
    if (gewerk == u"licht") return ic::lightbulb_outline;
    if (gewerk == u"audio") return ic::music_note;
    if (gewerk == u"video") return ic::videocam;
    if (gewerk == u"technik") return ic::build;
    if (gewerk == u"requisiten") return ic::chair;
    if (gewerk == u"sonstige") return ic::more_horiz;
    return std::nullopt;
}

// Marks the kinds whose font size belongs to the element itself: schriftAendern changes just
// these, and the writing field takes its font size from them.
bool hatText(const QString& art) { return art == u"notiz" || art == u"text"; }

// ---- Pure pieces --------------------------------------------------------------------------

QString tafelWerkzeugName(TafelWerkzeug w) {
    // The enum value is the index, so the names must stand in the order of TafelWerkzeug. A tool
    // added there needs its name here too, or the read goes past the end of the array.
    static const char* namen[] = {"auswahl", "notiz", "text", "stift", "rechteck", "ellipse", "linie", "pfeil", "messen"};
    return QString::fromLatin1(namen[int(w)]);
}

// Gives the element kind for the tools that draw a shape between two points. An empty string means
// that the tool makes no such shape. The measuring tool's kind is "mass", which differs from its
// tool name.
QString tafelWerkzeugArt(TafelWerkzeug w) {
    switch (w) {
    case TafelWerkzeug::rechteck: return QStringLiteral("rechteck");
    case TafelWerkzeug::ellipse: return QStringLiteral("ellipse");
    case TafelWerkzeug::linie: return QStringLiteral("linie");
    case TafelWerkzeug::pfeil: return QStringLiteral("pfeil");
    case TafelWerkzeug::messen: return QStringLiteral("mass");
    default: return {};
    }
}

// Raises a wished size to what the card's kind needs. With a ratio (width by height) the box is
// first widened or heightened to fit it and does not shrink: 100 x 80 at ratio 2 becomes 160 x 80.
QSizeF tafelBegrenzt(const TafelElement& e, QSizeF g, std::optional<double> verhaeltnis) {
    if (verhaeltnis && *verhaeltnis > 0) {
        const double b = std::max(g.width(), g.height() * *verhaeltnis);
        g = QSizeF(b, b / *verhaeltnis);
    }
    double minB = 16, minH = 16;
    const QString& a = e.art;
    if (a == u"kosten") {
        // The height of a cost card follows from its rows and the wished height is ignored: three
        // rows with tax give 96 + 183 + 30 = 309.
        const double h = 32.0 * double(e.posten.size()) + 183 + (e.mitSteuer ? 30 : 0);
        return {std::max(g.width(), 600.0), h};
    }
    if (a == u"pdf") minB = 260, minH = 120;
    else if (a == u"notiz") minB = 60, minH = 44;
    else if (a == u"text") minB = 40, minH = 30;
    else if (a == u"datei") minB = 220, minH = 68;
    else if (a == u"verweis") minB = 190, minH = 72;
    else if (a == u"bereich") minB = 140, minH = 100;
    return {std::max(g.width(), minB), std::max(g.height(), minH)};
}

// Builds a shape from the two ends of a drag, in whichever direction it went. Line kinds also keep
// their ends as fractions of the box, because the box alone does not tell which diagonal was
// drawn.
TafelElement tafelFormAus(const QString& gewerk, const QString& art, QPointF start, QPointF ende, int64_t farbe,
                          double staerke) {
    TafelElement e(gewerk, art);
    e.farbe = farbe;
    e.staerke = staerke;
    QRectF r = QRectF(start, ende).normalized();
    if (art == u"linie" || art == u"pfeil" || art == u"mass") {
        // The margin gives even a level or upright line a box with width and height, which the
        // divisions below need. Strength 2 gives a margin of 16, so a line from (0,0) to (100,0)
        // gets a 132 x 32 box and runs from x 16/132 to 116/132 at half height.
        const double rand = staerke * 3 + 10;
        r.adjust(-rand, -rand, rand, rand);
        e.striche = {{(start.x() - r.left()) / r.width(), (start.y() - r.top()) / r.height(),
                      (ende.x() - r.left()) / r.width(), (ende.y() - r.top()) / r.height()}};
    } else {
        // A click without a drag still leaves a shape large enough to see and grab; it grows to
        // the right and down from the start.
        r.setWidth(std::max(r.width(), 12.0));
        r.setHeight(std::max(r.height(), 12.0));
    }
    e.x = r.x(), e.y = r.y(), e.b = r.width(), e.h = r.height();
    return e;
}

// Needs at least one point, since the bounds start from the first. The points are stored as x and
// y in turn, as fractions of the box, so they scale with it.
TafelElement tafelZeichnungAus(const QString& gewerk, const QList<QPointF>& punkte, int64_t farbe, double staerke) {
    TafelElement e(gewerk, QStringLiteral("zeichnung"));
    e.farbe = farbe;
    e.staerke = staerke;
    double l = punkte.first().x(), t = punkte.first().y(), r = l, b = t;
    for (const QPointF& p : punkte) {
        l = std::min(l, p.x()), t = std::min(t, p.y());
        r = std::max(r, p.x()), b = std::max(b, p.y());
    }
    // Without the margin a single dot would have a box of size zero and the fractions below would
    // divide by zero. One point at strength 3 gives a 14 x 14 box with the point at 0.5, 0.5.
    const double rand = staerke + 4;
    l -= rand, t -= rand, r += rand, b += rand;
    e.x = l, e.y = t, e.b = r - l, e.h = b - t;
    QList<double> strich;
    for (const QPointF& p : punkte) strich << (p.x() - l) / e.b << (p.y() - t) / e.h;
    e.striche = {strich};
    return e;
}

// Projects p onto the line and clamps the position to the stretch from a to b, so beyond an end
// the distance to that end counts. For a (0,0), b (4,0) and p (5,3) the position 1.25 becomes 1
// and the result is about 3.16. If a equals b, it is the distance to that point.
double tafelAbstandZurStrecke(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = QPointF::dotProduct(d, d);
    QPointF naechster = a;
    if (l2 > 0) naechster = a + d * std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0);
    return QLineF(p, naechster).length();
}

// Picks dark or light writing by the relative luminance of the background, with each channel made
// linear first. White has luminance 1 and gets dark text; a middle grey of 128 has about 0.22 and
// gets light text. Alpha plays no part.
QColor tafelSchriftAuf(int64_t farbe) {
    const QColor c = tafelArgb(farbe);
    const auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double lum = 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    return lum > 0.45 ? QColor::fromRgba(0xFF1B1B1F) : QColor::fromRgba(0xFFF2F3F6);
}

// ---- The board -----------------------------------------------------------------------------

GewerkTafel::GewerkTafel(AppState& state, QString gewerk, QColor farbe, TafelSteuerung& steuerung, QWidget* parent)
    : StandAnsicht(parent), s_(state), gewerk_(std::move(gewerk)), farbe_(farbe), steuerung_(steuerung) {
    setObjectName(QStringLiteral("gewerk-tafel"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Whiteboard"));
    // The members are set directly because setKamera would refresh the canvas, which does not
    // exist yet.
    if (const auto k = ansichten().constFind(gewerk_); k != ansichten().constEnd()) {
        versatz_ = k->versatz;
        zoom_ = k->zoom;
    }
    flaeche_ = new TafelFlaeche(this, *this);
    setAcceptDrops(true);
    leistenBauen();
    steuerung_.anhaengen(this, [this] { alsPdf(); });
    folgen(&s_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen);
}

GewerkTafel::~GewerkTafel() {
    // The camera is stored as it stands now, so a board closed in the middle of a camera run comes
    // back at that halfway view.
    ansichten().insert(gewerk_, Kamera{versatz_, zoom_});
    delete popupWache_;
    popupWache_ = nullptr;
    for (const LebendeKarte& k : std::as_const(lebend_)) delete k.fenster;
    // The constructor handed over a callback that captures this board, so the control must let go
    // of it here.
    steuerung_.loesen(this);
}

// Clears the stored cameras of all departments. A board that is still open keeps its own and
// stores it again when it is destroyed.
void GewerkTafel::ansichtenVergessen() { ansichten().clear(); }

QWidget* GewerkTafel::flaeche() const { return flaeche_; }

QList<const TafelElement*> GewerkTafel::elemente() const { return AppStateTafelOps::tafelFuer(s_, gewerk_); }

const TafelElement* GewerkTafel::elementMit(const QString& id) const {
    for (const TafelElement* e : elemente())
        if (e->id == id) return e;
    return nullptr;
}

// The result is in board order, not in the order of clicking, and ids without an element on the
// board drop out.
QList<const TafelElement*> GewerkTafel::gewaehlte() const {
    QList<const TafelElement*> r;
    for (const TafelElement* e : elemente())
        if (auswahlIds_.contains(e->id)) r << e;
    return r;
}

// Brings everything that hangs on the elements in line with the state. Ids, live cards and
// pictures of vanished elements go first, since the bars and the writing field below are built
// from the selection and the edited id.
void GewerkTafel::aufbauen() {
    const QList<const TafelElement*> alle = elemente();
    QSet<QString> da;
    for (const TafelElement* e : alle) da.insert(e->id);
    auswahlIds_.intersect(da);
    if (bearbeitetId_ && !da.contains(*bearbeitetId_)) editorSchliessen();
    lebendAufraeumen(da);
    lebendSprache();
    for (auto it = kartenBilder_.begin(); it != kartenBilder_.end();) {
        if (da.contains(it.key())) {
            ++it;
            continue;
        }
        // The byte total is lowered before the erase, as the picture's size can no longer be read
        // afterwards. Each removal has to do this, or the total drifts away from what the map
        // holds.
        kartenBytes_ -= it->bild.sizeInBytes();
        it = kartenBilder_.erase(it);
    }
    // A page picture can be large: it goes with its card.
    pdfKarten_.removeIf([&da](const auto& k) { return !da.contains(k.key()); });

    // The budget bar shows with a budget, an old cost card or a budget module.
    const auto budget = AppStateTafelOps::tafelBudget(s_, gewerk_);
    bool zeigen = budget.has_value();
    for (const TafelElement* e : alle) zeigen = zeigen || e->art == u"kosten";
    for (const CustomModule* m : AppStateModuleOps::modulesForGewerk(s_, gewerk_)) zeigen = zeigen || m->type == u"budget";
    budgetLeiste_->setVisible(zeigen);
    if (zeigen) {
        const KostenStand k = AppStateTafelOps::gewerkKosten(s_, gewerk_);
        budget_->zeigen(k.gesamt, k.gebunden, budget);
    }

    // The area bar: one chip per area in board order, built again only when the areas
    // changed (a keystroke in a note leaves it as it is).
    QStringList bereichSchluessel;
    for (const TafelElement* e : alle)
        if (e->art == u"bereich")
            bereichSchluessel << e->id << e->text << QString::number(e->x) << QString::number(e->y)
                              << QString::number(e->b) << QString::number(e->h);
    if (bereichSchluessel != bereichStand_) {
        bereichStand_ = bereichSchluessel;
        // takeAt hands the item to the caller, and deleting a layout item does not delete its
        // widget, so both are deleted here.
        while (QLayoutItem* i = bereichLayout_->takeAt(0)) {
            delete i->widget();
            delete i;
        }
        bool bereiche = false;
        for (const TafelElement* e : alle) {
            if (e->art != u"bereich") continue;
            bereiche = true;
            auto* chip = new QToolButton(bereichLeiste_);
            chip->setObjectName(QStringLiteral("tafel-zu-") + e->id);
            chip->setAutoRaise(true);
            const QString text = e->text.isEmpty() ? QStringLiteral("…") : e->text;
            chip->setText(chip->fontMetrics().elidedText(text, Qt::ElideRight, 160));
            // The click handler keeps a copy of the box rather than the element pointer. That copy
            // stays right because position and size are part of the key compared above: a moved
            // area gets a new chip.
            const QRectF kasten = tafelKasten(*e);
            connect(chip, &QToolButton::clicked, this, [this, kasten] { zeigeKasten(kasten); });
            bereichLayout_->addWidget(chip);
        }
        bereichLeiste_->setVisible(bereiche);
    }
    // The selection bar follows what it shows: the selected elements' kinds, groups,
    // locks, font sizes, the scale and the search.
    QStringList auswahlSchluessel{suche_.value_or(QStringLiteral("\x01")), QString::number(trefferNr_)};
    for (const TafelElement* e : alle)
        if (auswahlIds_.contains(e->id))
            auswahlSchluessel << e->id << e->art << e->gruppe << QString::number(e->gesperrt) << e->zustaendig
                              << QString::number(tafelSchriftGroesse(*e));
    if (const auto m = AppStateTafelOps::tafelMassstab(s_, gewerk_)) auswahlSchluessel << QString::number(*m);
    auswahlSchluessel << QString::number(budgetRechnerAufDerTafel().size());
    if (suche_) auswahlSchluessel << QString::number(gefunden().size());
    // In the key a control character stands for a closed search, which keeps it apart from an open
    // search with an empty text. Whatever the bar is to show has to enter the key, or a change to
    // it would not rebuild the bar.
    if (auswahlSchluessel != auswahlStand_) {
        auswahlLeisteBauen();
        auswahlStand_ = auswahlSchluessel;
    }
    editorAuffrischen();
    legeLeisten();
    flaeche_->update();
}

void GewerkTafel::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    flaeche_->setGeometry(rect());
    // The writing field is a sibling of the canvas, so the canvas has to stay at the bottom or it
    // would cover the field.
    flaeche_->lower();
    legeLeisten();
    editorAuffrischen();
}

void GewerkTafel::zoomAnzeigen() {
    zoomProzent_->setText(QString::number(std::lround(zoom_ * 100)) + QStringLiteral(" %"));
}

// The writing field is a widget of its own and not part of the canvas painting, so it must be
// placed again with each camera change. fahreZu comes through here for each step of its run.
void GewerkTafel::setKamera(QPointF versatz, double zoom) {
    versatz_ = versatz;
    zoom_ = zoom;
    zoomAnzeigen();
    editorAuffrischen();
    flaeche_->update();
    emit kameraGeaendert();
}

// Zooms so that the world point under p stays under p. From offset 0 and zoom 1, zooming to 2 at
// (200,100) sets the offset to (-200,-100), and 200 * 2 - 200 is 200 again. The zoom is clamped
// first because the offset must fit the value really used.
void GewerkTafel::zoomAuf(QPointF p, double z) {
    const double neu = std::clamp(z, 0.2, 4.0);
    const QPointF w = welt(p);
    setKamera(p - w * neu, neu);
}

void GewerkTafel::fahreZu(QPointF v, double z) {
    if (!fahrt_) {
        fahrt_ = new QVariantAnimation(this);
        fahrt_->setDuration(280);
        QEasingCurve kurve(QEasingCurve::BezierSpline);
        kurve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
        fahrt_->setEasingCurve(kurve);
        fahrt_->setStartValue(0.0);
        fahrt_->setEndValue(1.0);
        // The handler reads start and target from members, so one animation object, connected
        // once, serves every later run with new values.
        connect(fahrt_, &QVariantAnimation::valueChanged, this, [this](const QVariant& wert) {
            const double t = wert.toDouble();
            setKamera(fahrtStart_ + (fahrtZiel_ - fahrtStart_) * t, fahrtZoomStart_ + (fahrtZoomZiel_ - fahrtZoomStart_) * t);
        });
    }
    // start() does nothing on a running animation, hence the stop. The start values are then taken
    // from the current camera, so a run that interrupts another goes on from where the view is,
    // without a jump.
    fahrt_->stop();
    fahrtStart_ = versatz_;
    fahrtZoomStart_ = zoom_;
    fahrtZiel_ = v;
    fahrtZoomZiel_ = z;
    fahrt_->start();
}

bool GewerkTafel::faehrt() const { return fahrt_ && fahrt_->state() == QAbstractAnimation::Running; }

// Fits the box around all elements with 90 pixels free on each side. On a 1180 x 780 canvas a 2000
// x 600 box allows 0.5 across and 1 down, and the smaller wins. An empty board or a canvas without
// size gets the start camera at once, without a run.
void GewerkTafel::allesZeigen() {
    const QList<const TafelElement*> alle = elemente();
    const double b = flaeche_->width(), h = flaeche_->height();
    if (alle.isEmpty() || b <= 0 || h <= 0) {
        setKamera(kStartVersatz, 1.0);
        return;
    }
    QRectF u = tafelKasten(*alle.first());
    for (const TafelElement* e : alle) u = u.united(tafelKasten(*e));
    const double s = std::clamp(std::min((b - 180) / u.width(), (h - 180) / u.height()), 0.2, 1.5);
    fahreZu(QPointF(b / 2 - u.center().x() * s, h / 2 - u.center().y() * s), s);
}

// Like allesZeigen for one box, with 60 pixels free on each side. The upper limit keeps small
// areas from being blown up: 200 x 100 on a 1120 x 720 canvas would allow 5 but gets 1.5. A box
// without size is ignored, as it would divide by zero.
void GewerkTafel::zeigeKasten(const QRectF& r) {
    const double b = flaeche_->width(), h = flaeche_->height();
    if (b <= 0 || h <= 0 || r.width() <= 0 || r.height() <= 0) return;
    const double s = std::clamp(std::min((b - 120) / r.width(), (h - 120) / r.height()), 0.2, 1.5);
    fahreZu(QPointF(b / 2, h / 2) - r.center() * s, s);
}

// Replaces the selection and ends any writing, even when the edited card is among the new ids.
// elementGetippt is gentler there and keeps the field open.
void GewerkTafel::waehle(const QSet<QString>& ids) {
    auswahlIds_ = ids;
    editorSchliessen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::setWerkzeug(TafelWerkzeug w) {
    werkzeug_ = w;
    werkzeugleisteAuffrischen();
}

// Sets the colour for elements still to be drawn and also recolours the selected ones of the
// listed kinds. Other selected kinds keep their colour, and with none left the state is not
// touched.
void GewerkTafel::setFarbeNeu(int64_t farbe) {
    farbeNeu_ = farbe;
    static const QStringList arten = {"notiz", "text", "zeichnung", "rechteck", "ellipse",
                                      "linie", "pfeil", "theaterform", "verbinder"};
    QSet<QString> ids;
    for (const TafelElement* e : gewaehlte())
        if (arten.contains(e->art)) ids.insert(e->id);
    if (!ids.isEmpty()) AppStateTafelOps::tafelAendernAlle(s_, ids, [farbe](TafelElement& e) { e.farbe = farbe; });
}

void GewerkTafel::setStaerkeNeu(double staerke) {
    staerke_ = staerke;
    // Notes and texts are missing here, unlike in the colour list.
    static const QStringList arten = {"zeichnung", "rechteck", "ellipse", "linie", "pfeil", "theaterform", "verbinder"};
    QSet<QString> ids;
    for (const TafelElement* e : gewaehlte())
        if (arten.contains(e->art)) ids.insert(e->id);
    if (!ids.isEmpty()) AppStateTafelOps::tafelAendernAlle(s_, ids, [staerke](TafelElement& e) { e.staerke = staerke; });
}

QSet<QString> GewerkTafel::mitGruppe(const TafelElement& e) const {
    // The empty group has to be handled first: it means no group, and the comparison below would
    // otherwise join all ungrouped elements.
    if (e.gruppe.isEmpty()) return {e.id};
    QSet<QString> r;
    for (const TafelElement* x : elemente())
        if (x->gruppe == e.gruppe) r.insert(x->id);
    return r;
}

// A click acts on the whole group. With the modifier a group is taken out only if all its members
// are selected; if just one of two is, the click adds the other.
void GewerkTafel::elementGetippt(const TafelElement& e, bool umschalt) {
    const QSet<QString> g = mitGruppe(e);
    if (umschalt) {
        if (auswahlIds_.contains(g)) auswahlIds_.subtract(g);
        else auswahlIds_.unite(g);
    } else {
        auswahlIds_ = g;
    }
    if (bearbeitetId_ != e.id) editorSchliessen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::neu(TafelElement e, bool bearbeiten) {
    // Copied before the element is moved into the state, since e must not be read after that.
    const QString id = e.id;
    AppStateTafelOps::tafelHinzufuegen(s_, std::move(e));
    // The pen stays in hand so that stroke can follow stroke. With any other tool the new element
    // becomes the selection and the selection tool returns.
    if (werkzeug_ == TafelWerkzeug::stift) return;
    auswahlIds_ = {id};
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    if (bearbeiten) this->bearbeiten(id);
    else editorSchliessen();
    auswahlLeisteBauen();
    flaeche_->update();
}

// Works out how far the dragged selection should jump to line up with other cards. Locked cards do
// not move even when selected, so they count among the cards to line up with.
void GewerkTafel::fangBerechnen() {
    QSet<QString> bewegt;
    std::optional<QRectF> m;
    for (const TafelElement* e : gewaehlte()) {
        if (e->gesperrt) continue;
        bewegt.insert(e->id);
        const QRectF k = tafelKasten(*e).translated(zugVersatz_);
        m = m ? m->united(k) : k;
    }
    if (!m) {
        fang_ = {};
        hilfslinien_.clear();
        return;
    }
    QList<QRectF> andere;
    for (const TafelElement* e : elemente())
        if (!bewegt.contains(e->id)) andere << tafelKasten(*e);
    // Dividing by the zoom keeps the catching distance at 6 screen pixels: at zoom 2 that is 3
    // world units.
    const SnapGuides g = computeAlignGuides(*m, andere, 6 / zoom_);
    fang_ = QPointF(g.dx, g.dy);
    hilfslinien_ = g.guides;
}

// Ends the drag of a connector and needs verbindenVon_ to be set; its value is copied before the
// reset. A drop on empty ground or on the starting card makes nothing.
void GewerkTafel::verbindenFertig() {
    const QString von = *verbindenVon_;
    const QPointF p = verbindenPunkt_;
    verbindenVon_.reset();
    const QList<const TafelElement*> alle = elemente();
    const TafelElement* ziel = nullptr;
    // The loop goes on after a hit, so where cards overlap the last in board order is the target.
    // Connectors themselves cannot be targets.
    for (const TafelElement* e : alle)
        if (e->id != von && e->art != u"verbinder" && e->x <= p.x() && p.x() < e->x + e->b && e->y <= p.y() &&
            p.y() < e->y + e->h)
            ziel = e;
    if (!ziel) return;
    // Two cards get at most one connector by this way, and the direction does not matter: with A
    // to B present, a drag from B to A ends here.
    for (const TafelElement* e : alle)
        if (e->art == u"verbinder" &&
            ((e->von == von && e->nach == ziel->id) || (e->von == ziel->id && e->nach == von)))
            return;
    TafelElement v(gewerk_, QStringLiteral("verbinder"));
    v.von = von;
    v.nach = ziel->id;
    v.farbe = farbeNeu_;
    v.staerke = staerke_;
    neu(v);
}

std::optional<double> GewerkTafel::festesVerhaeltnis(const TafelElement& e) const {
    if (e.art != u"grundbuehne") return std::nullopt;
    const Production* p = s_.currentProduction();
    if (!p) return std::nullopt;
    for (const Grundbuehne& g : p->grundbuehnen)
        if (g.id == e.bezug) {
            // The result is width by height, as tafelBegrenzt expects it. If the short side is
            // half the long one, a landscape stage gives 2 and a portrait one 0.5. The negated
            // comparison also turns away a value that is not a number.
            const double kurz = g._baseShort();
            if (!(kurz > 0)) return std::nullopt;
            return g.isPortrait() ? kurz / Grundbuehne::langeSeite : Grundbuehne::langeSeite / kurz;
        }
    return std::nullopt;
}

std::optional<QString> GewerkTafel::verbinderBei(QPointF w) const {
    const QList<const TafelElement*> alle = elemente();
    QHash<QString, const TafelElement*> nachId;
    for (const TafelElement* e : alle) nachId.insert(e->id, e);
    // Goes through the board from the end, so of two connectors in reach the later one is hit. The
    // reach of 7 screen pixels becomes 14 world units at zoom 0.5, and a route with fewer than two
    // points cannot be hit.
    for (auto it = alle.rbegin(); it != alle.rend(); ++it) {
        const TafelElement* v = *it;
        if (v->art != u"verbinder") continue;
        const QList<QPointF> weg = verbinderRoute(*v, nachId);
        for (qsizetype i = 1; i < weg.size(); ++i)
            if (tafelAbstandZurStrecke(w, weg[i - 1], weg[i]) <= 7 / zoom_) return v->id;
    }
    return std::nullopt;
}

void GewerkTafel::entfernen() {
    // The selection is emptied and the field closed before the state changes, so a refresh during
    // the removal finds nothing here that points to the vanishing elements.
    const QSet<QString> ids = std::exchange(auswahlIds_, {});
    editorSchliessen();
    AppStateTafelOps::tafelEntfernenAlle(s_, ids);
    auswahlLeisteBauen();
    flaeche_->update();
}

// Locked cards neither move nor serve as a measure for the others. The new positions are worked
// out from all boxes together first and then written in one call.
void GewerkTafel::ausrichten(Ausrichtung a) {
    TafelKaesten kaesten;
    for (const TafelElement* e : gewaehlte())
        if (!e->gesperrt) kaesten.append({e->id, tafelKasten(*e)});
    const auto lagen = neueLagen(kaesten, a);
    if (lagen.isEmpty()) return;
    QHash<QString, QPointF> nachId;
    QSet<QString> ids;
    for (const auto& [id, p] : lagen) nachId.insert(id, p), ids.insert(id);
    AppStateTafelOps::tafelAendernAlle(s_, ids, [nachId](TafelElement& e) {
        const QPointF p = nachId.value(e.id);
        e.x = p.x();
        e.y = p.y();
    });
}

void GewerkTafel::schriftAendern(int richtung) {
    QSet<QString> ids;
    for (const TafelElement* e : gewaehlte())
        if (hatText(e->art)) ids.insert(e->id);
    if (ids.isEmpty()) return;
    AppStateTafelOps::tafelAendernAlle(s_, ids, [richtung](TafelElement& e) {
        const double g = tafelSchriftGroesse(e);
        const double s = naechsteSchriftStufe(richtung, g);
        // At the end of the scale the size stays the same and the element is left alone. Otherwise
        // the box grows with the writing: a step from 10 to 12 turns 200 x 50 into 240 x 60.
        if (s == g) return;
        e.schrift = s;
        e.b = std::clamp(e.b * s / g, 8.0, 20000.0);
        e.h = std::clamp(e.h * s / g, 8.0, 20000.0);
    });
}

// ---- Writing on a card ---------------------------------------------------------------------

void GewerkTafel::bearbeiten(const QString& id) {
    auswahlIds_ = {id};
    // Must be set before editorAuffrischen, which returns at once when no element is being edited.
    bearbeitetId_ = id;
    editorAuffrischen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::editorSchliessen() {
    if (!bearbeitetId_ && !editor_) return;
    bearbeitetId_.reset();
    if (editor_) {
        // editor_ is emptied before hide(), because hiding a focused field sends a focus-out
        // event, and eventFilter must not take it for the current field. deleteLater is needed as
        // this can run from within the field's own key event.
        QPlainTextEdit* e = std::exchange(editor_, nullptr);
        editorId_.clear();
        e->hide();
        e->deleteLater();
        // Gives the keys back to the board, so that tool letters and Delete work right after
        // writing.
        setFocus(Qt::OtherFocusReason);
    }
    flaeche_->update();
}

// Builds the field when another element is edited and otherwise just fits it to the element and
// the camera. If the edited element has vanished, writing ends.
void GewerkTafel::editorAuffrischen() {
    if (!bearbeitetId_) return;
    const TafelElement* e = elementMit(*bearbeitetId_);
    if (!e) {
        editorSchliessen();
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!editor_ || editorId_ != e->id) {
        if (editor_) {
            editor_->hide();
            editor_->deleteLater();
        }
        editor_ = new QPlainTextEdit(this);
        editorId_ = e->id;
        editor_->setObjectName(QStringLiteral("tafel-schreiben-") + e->id);
        editor_->setFrameShape(QFrame::NoFrame);
        editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        // The text is filled in before textChanged is connected, so opening a card does not write
        // to the state.
        editor_->setPlainText(e->text);
        editor_->moveCursor(QTextCursor::End);
        const QString hinweis = e->art == u"notiz"   ? l.waehle(QStringLiteral("Notiz schreiben"), QStringLiteral("Write a note"))
                                : e->art == u"text"  ? l.waehle(QStringLiteral("Text schreiben"), QStringLiteral("Write text"))
                                : e->art == u"bereich" ? l.waehle(QStringLiteral("Neuer Bereich"), QStringLiteral("New area"))
                                                       : l.waehle(QStringLiteral("Beschriftung"), QStringLiteral("Label"));
        editor_->setPlaceholderText(hinweis);
        editor_->installEventFilter(this);
        eingabeVerfolgen(editor_);
        const QString id = e->id;
        connect(editor_, &QPlainTextEdit::textChanged, this, [this, id] {
            // A replaced field lives on until the event loop deletes it, so a late signal could
            // come from it; the id shows whether the field still belongs to this element.
            if (!editor_ || editorId_ != id) return;
            const QString text = editor_->toPlainText();
            // Stored key by key; what a merge changed under the typing meets each key.
            const EingabeUebernahme bearbeitung;
            AppStateTafelOps::tafelAendern(s_, id, [text](TafelElement& x) { x.text = text; });
        });
        editor_->show();
        editor_->setFocus(Qt::OtherFocusReason);
    }
    // What is typed stays: the stored text is taken only while the field is not in use.
    if (!editor_->hasFocus() && editor_->toPlainText() != e->text) editor_->setPlainText(e->text);
    QRectF k = tafelKasten(*e);
    if (e->art == u"verbinder") {
        QHash<QString, const TafelElement*> nachId;
        for (const TafelElement* x : elemente()) nachId.insert(x->id, x);
        const QList<QPointF> weg = verbinderRoute(*e, nachId);
        // A connector has no box to write in, so its label sits in a 120 x 24 box around the
        // middle of the route, or around its own centre if there is no route.
        const QPointF m = weg.size() >= 2 ? wegMitte(weg) : k.center();
        k = QRectF(m - QPointF(60, 12), QSizeF(120, 24));
    } else if (e->art == u"bereich") {
        // An area is written on in its title strip, 8 units in from the corner: one 140 wide
        // leaves 124 for the field, a wide one at most 220.
        k = QRectF(k.topLeft() + QPointF(8, 8), QSizeF(std::min(220.0, k.width() - 16), 30));
    }
    const QRectF s(schirm(k.topLeft()), k.size() * zoom_);
    editor_->setGeometry(s.toAlignedRect());
    QFont f = editor_->font();
    const double groesse = hatText(e->art) ? tafelSchriftGroesse(*e) : e->art == u"bereich" ? 14.0 : 13.0;
    // Qt wants a point size above zero, so the scaled size is held at 1 or more.
    f.setPointSizeF(std::max(groesse * zoom_, 1.0));
    editor_->setFont(f);
    QPalette pal = editor_->palette();
    // A note's colour is its paper, so the writing needs a contrast to it; for other kinds the
    // colour is used for the writing itself.
    pal.setColor(QPalette::Text, e->art == u"notiz" ? tafelSchriftAuf(e->farbe) : tafelArgb(e->farbe));
    editor_->setPalette(pal);
    editor_->raise();
}

// ---- Keys ----------------------------------------------------------------------------------

void GewerkTafel::keyPressEvent(QKeyEvent* e) {
    if (QWidget* ziel = lebendFokus()) {
        // Keys go to the working body of a module, list or cost card until Escape.
        if (e->key() == Qt::Key_Escape) return lebendBeenden();
        QKeyEvent weiter(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                         e->nativeModifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        const QString id = *lebendAktiv_;
        if (auto it = lebend_.find(id); it != lebend_.end())
            if (const TafelElement* el = elementMit(id)) lebendVerorten(*el, *it);
        // Handling the key may destroy this board, so no member may be touched afterwards until
        // the pointer has been checked.
        QPointer<GewerkTafel> selbst(this);
        lebendZustellung_ = id;
        QCoreApplication::sendEvent(ziel, &weiter);
        if (!selbst) return;
        lebendZustellung_.reset();
        // Looked up again because the key may have changed the map and the earlier iterator may no
        // longer hold.
        if (auto it = lebend_.find(id); it != lebend_.end()) it->veraltet = true;
        flaeche_->update();
        return;
    }
    // Repeats of a held space bar are swallowed here too, without setting the flag again.
    if (e->key() == Qt::Key_Space) {
        if (!e->isAutoRepeat()) leertaste_ = true;
        flaeche_->setCursor(Qt::OpenHandCursor);
        return;
    }
    // Past this point a held key acts once: repeats go to the base class, as do combinations with
    // Alt.
    if (e->isAutoRepeat() || (e->modifiers() & Qt::AltModifier)) return StandAnsicht::keyPressEvent(e);
    const bool befehl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool mitAuswahl = !auswahlIds_.isEmpty();
    if (befehl) {
        switch (e->key()) {
        case Qt::Key_A: {
            QSet<QString> alle;
            for (const TafelElement* x : elemente())
                if (!x->gesperrt) alle.insert(x->id);
            waehle(alle);
            return;
        }
        case Qt::Key_V: einfuegen(); return;
        case Qt::Key_F: sucheOeffnen(); return;
        case Qt::Key_C:
            if (mitAuswahl) return kopieren();
            break;
        case Qt::Key_X:
            if (mitAuswahl) {
                kopieren();
                entfernen();
                return;
            }
            break;
        case Qt::Key_D:
            if (mitAuswahl) {
                // The elements are copied whole before anything is inserted, so no pointer from
                // the state is read while the state changes.
                QList<TafelElement> kopien;
                for (const TafelElement* x : gewaehlte()) kopien << *x;
                elementeEinfuegen(kopien);
                return;
            }
            break;
        default: break;
        }
        // Commands leave here and do not reach the tool letters below, so Ctrl+R does not pick the
        // rectangle.
        return StandAnsicht::keyPressEvent(e);
    }
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (mitAuswahl) return entfernen();
        break;
    case Qt::Key_Escape:
        strich_.clear();
        formStart_.reset();
        formEnde_.reset();
        rahmenStart_.reset();
        rahmenEnde_.reset();
        // Only gestures that have not yet made an element are broken off; any other gesture keeps
        // running.
        if (geste_ == Geste::strich || geste_ == Geste::form || geste_ == Geste::rahmen) geste_ = Geste::keine;
        auswahlIds_.clear();
        setWerkzeug(TafelWerkzeug::auswahl);
        auswahlLeisteBauen();
        flaeche_->update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auswahlIds_.size() == 1) {
            const TafelElement* x = elementMit(*auswahlIds_.begin());
            static const QStringList arten = {"notiz", "text", "rechteck", "ellipse", "theaterform", "verbinder", "bereich"};
            // A single selected element of a kind that can be written on opens its field; in other
            // cases Enter goes on to the base class.
            if (x && arten.contains(x->art)) return bearbeiten(x->id);
        }
        break;
    default: {
        const QHash<int, TafelWerkzeug> tasten = {
            {Qt::Key_V, TafelWerkzeug::auswahl}, {Qt::Key_N, TafelWerkzeug::notiz},    {Qt::Key_T, TafelWerkzeug::text},
            {Qt::Key_P, TafelWerkzeug::stift},   {Qt::Key_R, TafelWerkzeug::rechteck}, {Qt::Key_E, TafelWerkzeug::ellipse},
            {Qt::Key_L, TafelWerkzeug::linie},   {Qt::Key_A, TafelWerkzeug::pfeil},    {Qt::Key_M, TafelWerkzeug::messen},
        };
        if (const auto it = tasten.constFind(e->key()); it != tasten.constEnd()) return setWerkzeug(*it);
        if (e->key() == Qt::Key_K) return kostenNeu();
    }
    }
    StandAnsicht::keyPressEvent(e);
}

bool GewerkTafel::eventFilter(QObject* o, QEvent* e) {
    // In a field of the board only Escape is the board's: it ends the typing.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (o == editor_ && bearbeitetId_) {
            editorSchliessen();
            // Consuming the key keeps it from the board's own Escape, which would clear the
            // selection. So the first Escape ends the typing and a second one drops the selection.
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && o == editor_) {
        // Writing ends when the field loses the focus (not when the window does).
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        // The closing is queued and checks the focus once more, so a field that has it back by
        // then stays open. A popup such as the field's context menu does not end the writing.
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { if (editor_ && !editor_->hasFocus()) editorSchliessen(); },
                                      Qt::QueuedConnection);
    }
    return StandAnsicht::eventFilter(o, e);
}

}  // namespace kulisso
