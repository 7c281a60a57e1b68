/*
 * Shows the follow-spot plan as one card per pick-up, with a filter by spot and pickers for cues,
 * scenes and gels. aufbauen groups the pick-ups, gives each group a colour and hands the list
 * entries with a height, either estimated from the texts or measured earlier. The list then makes
 * cards and binds them by id; edits go from a card's cells to the state's operations, and the
 * resulting change builds the view again. A built card whose real height differs from its entry is
 * noted by nachmessen, which queues one more build. Pickers outlive the call that opens them, so
 * they keep an id of their own and not the card.
 */
#include "screens/licht/licht_verfolger.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/cues/filters.h"
#include "utils/licht/verfolger_gruppen.h"
#include "views/dialoge/app_dialog.h"
#include "views/licht/filter_picker_dialog.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>

namespace kulisso {

namespace ops = AppStateFixtureOps;

namespace {

// The kind of each card entry; lookups through zeile and indexVon must use the same one.
constexpr int kArtKarte = 1;
constexpr int kKartenLuecke = 10;

// The pointer leads into the production's own list and is good only until that list changes, so
// callers look the entry up each time and do not keep it. Null without a production or a match.
const VerfolgerEinsatz* einsatzMitId(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const VerfolgerEinsatz& e : p->verfolgerplan)
        if (e.id == id) return &e;
    return nullptr;
}

// Picked by the present theme on each call; a caller that stores the result keeps the old grey
// after a switch.
QColor lichtGrau() { return gewerkFarbe(0xFF5C5B56, 0xFF888780); }

QLabel* feldTitel(const QString& text, QWidget* parent) {
    auto* l = new ThemaLabel(text, 0xFF5C5B56, 0xFF888780, parent);
    QFont f = schrift(10, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    l->setFont(f);
    return l;
}

// The label of a scene in the picker: its trimmed title, else its place counted from 1.
QString szeneText(int index, const Scene& s) {
    // An untitled scene at index 2 is labelled "3"; a title of blanks counts as untitled.
    const QString t = s.title.trimmed();
    return t.isEmpty() ? QString::number(index + 1) : t;
}
QString cueText(const Cue& c) {
    // Number 12 and title " Arie " give "12 Arie"; a missing part leaves no stray blank, and with
    // both missing the text is empty.
    QStringList teile;
    if (!c.displayNum().isEmpty()) teile << c.displayNum();
    if (!c.title.trimmed().isEmpty()) teile << c.title.trimmed();
    return teile.join(QLatin1Char(' '));
}

// The picker's rows: scenes and their light cues. A scene stays when its label holds the
// search or one of its cues does; a cue when its label or its scene's label does.
class StellenFilter : public QSortFilterProxyModel {
public:
    // Roles filled by _stelleWaehlen. Qt::UserRole itself is taken too: it carries the text handed
    // back when the row is chosen.
    static constexpr int kSuchText = Qt::UserRole + 1;  // lower-cased label
    // A row of the source model, not of the filtered view; the scene itself carries its own row
    // here. It stays right only while the source rows are neither moved nor inserted between.
    static constexpr int kSzene = Qt::UserRole + 2;     // row of the scene
    static constexpr int kIstSzene = Qt::UserRole + 3;
    static constexpr int kSchluessel = Qt::UserRole + 4;

    // Collects in one pass the scenes that have a matching cue, so that testing a scene row later
    // takes a set lookup and no walk over its cues.
    void setSuche(const QString& q) {
        suche_ = q.trimmed().toLower();
        szeneMitCue_.clear();
        if (!suche_.isEmpty() && sourceModel()) {
            const int n = sourceModel()->rowCount();
            for (int i = 0; i < n; ++i) {
                const QModelIndex x = sourceModel()->index(i, 0);
                if (!x.data(kIstSzene).toBool() && x.data(kSuchText).toString().contains(suche_))
                    szeneMitCue_.insert(x.data(kSzene).toInt());
            }
        }
        // Comes last, since it makes the rows be tested again and filterAcceptsRow reads both the
        // search and the set.
        invalidateFilter();
    }

protected:
    // Take scene "Akt 1" with the cues "12 Licht" and "13 Arie". The search "arie" keeps the
    // second cue by its own label and the scene through the set, and drops the first cue; "akt"
    // keeps all three through the scene's label.
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        if (suche_.isEmpty()) return true;
        const QModelIndex x = sourceModel()->index(row, 0);
        const int szene = x.data(kSzene).toInt();
        const bool szeneTrifft = sourceModel()->index(szene, 0).data(kSuchText).toString().contains(suche_);
        if (x.data(kIstSzene).toBool()) return szeneTrifft || szeneMitCue_.contains(szene);
        return szeneTrifft || x.data(kSuchText).toString().contains(suche_);
    }

private:
    // Trimmed and lower-cased like the stored labels, so a plain contains ignores case.
    QString suche_;
    QSet<int> szeneMitCue_;
};

}  // namespace

// ---- Filter button -----------------------------------------------------------------------

_FilterKnopf::_FilterKnopf(const QString& label, bool aktiv, const QString& schluessel, std::function<void()> tap,
                           std::optional<QColor> farbe, QWidget* parent)
    : Hoverable(parent), label_(label), aktiv_(aktiv), farbe_(farbe) {
    // The key serves as the object name only; what a tap does lies wholly in the function handed
    // in.
    setObjectName(schluessel);
    setDruckSkala(0.97);
    setZeiger(Qt::PointingHandCursor);
    setTap(std::move(tap));
}

// The button for all spots has no colour of its own and uses this fixed one when active.
QColor _FilterKnopf::eigeneFarbe() const { return farbe_.value_or(QColor::fromRgba(0xFF185FA5)); }

// Must fit the offsets in malen. A label 80 px wide gives 104 px, of which 12 on the left and 10
// on the right leave 82 for the text; a colour dot adds 14 to both the width and the text's start.
QSize _FilterKnopf::sizeHint() const {
    const QFontMetrics fm(schrift(12, QFont::DemiBold));
    return {fm.horizontalAdvance(label_) + 24 + (farbe_ ? 14 : 0), 30};
}

void _FilterKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the one-pixel outline falls on whole pixels and is not cut at the
    // edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor f = eigeneFarbe();
    QColor rand = aktiv_ ? f : lichtGrau();
    if (aktiv_) rand.setAlphaF(0.8);
    QColor fuellung = Qt::transparent;
    // An active button shows its colour as a faint fill and ignores the pointer; only an inactive
    // one gets the hover fill.
    if (aktiv_) {
        fuellung = f;
        fuellung.setAlphaF(0.18);
    } else if (istHovered()) {
        fuellung = gewerkFarbe(0x0F000000, 0x14FFFFFF);
    }
    p.setPen(QPen(rand, 1));
    p.setBrush(fuellung);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    qreal x = 12;
    // The dot appears for a spot's button whether active or not, so the colour can be matched to
    // the cards at any time.
    if (farbe_) {
        p.setPen(Qt::NoPen);
        p.setBrush(*farbe_);
        p.drawEllipse(QRectF(x, height() / 2.0 - 4, 8, 8));
        x += 14;
    }
    p.setFont(schrift(12, QFont::DemiBold));
    p.setPen(aktiv_ ? f : lichtGrau());
    p.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

_FilterKnopf* _filterKnopf(const QString& label, bool aktiv, const QString& schluessel, std::function<void()> tap,
                           std::optional<QColor> farbe) {
    // Made without a parent; the layout it is added to gives it one.
    return new _FilterKnopf(label, aktiv, schluessel, std::move(tap), farbe);
}

// ---- Card --------------------------------------------------------------------------------

namespace {
// The gel button inside the gel cell: the catalogue colour of the typed gel as a disc,
// else the palette icon; a tap opens the catalogue.
class FolienKnopf : public Hoverable {
public:
    explicit FolienKnopf(QWidget* parent = nullptr) : Hoverable(parent) {
        setFixedSize(18, 18);
        setZeiger(Qt::PointingHandCursor);
    }
    // An empty value brings the palette icon back.
    void setFarbe(std::optional<QColor> f) {
        farbe_ = f;
        update();
    }
    std::optional<QColor> farbe() const { return farbe_; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        if (farbe_) {
            // The grey outline keeps a gel colour close to the cell's background visible.
            p.setPen(QPen(lichtGrau(), 1));
            p.setBrush(*farbe_);
            p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        } else {
            zeichneIcon(p, QRectF(rect()), ic::palette, lichtGrau(), 16);
        }
    }

private:
    std::optional<QColor> farbe_;
};

QPushButton* chipKnopf(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setCheckable(true);
    // The chips do not exclude each other by themselves. Which one is checked is set in
    // _VerfolgerKarte::zeigen, by comparing with the stored value.
    b->setAutoExclusive(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(schrift(12));
    return b;
}
}  // namespace

_VerfolgerKarte::_VerfolgerKarte(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Builds the card once, without content; zeigen fills it and may later bind it to another
    // pick-up.
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(16, 12, 12, 12);
    haupt->setSpacing(10);
    // The one way from the fields to the state. It is copied into each callback, but holds only
    // the card and reads id_ when called, so an edit reaches the pick-up shown at that moment.
    auto aendern = [this](ops::VerfolgerAenderung a) { ops::updateVerfolgerEinsatz(state_, id_, a); };

    // First row: spot, who, from, until, delete.
    auto* z1 = new QHBoxLayout;
    z1->setSpacing(12);
    spot_ = new _Cell({}, [aendern](const QString& t) { aendern({.verfolger = t}); },
                      {.platzhalter = QStringLiteral("V1"), .mittig = true, .textStil = schrift(16, QFont::Black)});
    auto* spotBlock = titelMit(QStringLiteral("VERFOLGER"), QStringLiteral("SPOT"), spot_);
    spotBlock->setFixedWidth(66);
    z1->addWidget(spotBlock, 0, Qt::AlignTop);

    // The choices come from a function, so they reflect the roles at the time it is called. The
    // first one has an empty id, which stands for no role; a role without a name is listed by its
    // actor.
    rolle_ = new _UlWahl(
        {}, {}, true,
        [this]() {
            const AppLocalizations& l = AppLocalizations::of(this);
            QList<_UlWahl::Eintrag> liste{{l.waehle(QStringLiteral("frei, ohne Rolle"), QStringLiteral("free, no role")),
                                           QString()}};
            if (const Production* p = state_.currentProduction())
                for (const Role& r : p->roles) liste.append({r.name.isEmpty() ? r.actor : r.name, r.id});
            return liste;
        },
        [aendern](const QVariant& wert) { aendern({.rolleId = wert.toString()}); });
    // The free person text and the performer's line share the place below the role. zeigen shows
    // at most one of them: the text without a role, the performer with one.
    person_ = new _Cell({}, [aendern](const QString& t) { aendern({.person = t}); });
    darsteller_ = new ThemaLabel({}, 0xFF5C5B56, 0xFF888780);
    darsteller_->setFont(schrift(12));
    auto* wenUnten = new QWidget;
    auto* wu = new QVBoxLayout(wenUnten);
    wu->setContentsMargins(0, 4, 0, 0);
    wu->setSpacing(0);
    wu->addWidget(person_);
    wu->addWidget(darsteller_);
    z1->addWidget(titelMit(QStringLiteral("WEN"), QStringLiteral("WHO"), rolle_, wenUnten), 3, Qt::AlignTop);

    // Makes a multi-line cell with a picker button beside it. The cell is written to the member
    // passed by reference, while the titled block around it is returned for the layout.
    auto mitWahl = [this](_Cell*& feld, const QString& schluessel, const QString& de, const QString& en,
                          const QString& hintDe, const QString& hintEn, std::function<void(const QString&)> melden) {
        const AppLocalizations& l = AppLocalizations::of(this);
        feld = new _Cell({}, melden, {.platzhalter = l.waehle(hintDe, hintEn), .mehrzeilig = true});
        auto* knopf = new QPushButton;
        // Both picker buttons bear this same name, by which zeigen finds them to give them the id;
        // the property tells them apart.
        knopf->setObjectName(QStringLiteral("wahl"));
        knopf->setProperty("schluessel", schluessel);
        knopf->setFixedSize(34, 34);
        knopf->setCursor(Qt::PointingHandCursor);
        knopf->setIcon(alsQIcon(ic::format_list_numbered, lichtGrau(), 18));
        knopf->setToolTip(l.waehle(QStringLiteral("Cue oder Szene wählen"), QStringLiteral("Choose cue or scene")));
        connect(knopf, &QPushButton::clicked, this, [this, schluessel] { waehlen(schluessel); });
        auto* reihe = new QWidget;
        auto* r = new QHBoxLayout(reihe);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(6);
        r->addWidget(feld, 1);
        r->addWidget(knopf, 0, Qt::AlignTop);
        return titelMit(de, en, reihe);
    };
    z1->addWidget(mitWahl(von_, QStringLiteral("von"), QStringLiteral("VON"), QStringLiteral("FROM"),
                          QStringLiteral("z. B. Beginn Arie"), QStringLiteral("e.g. start of aria"),
                          [aendern](const QString& t) { aendern({.von = t}); }),
                  2, Qt::AlignTop);
    z1->addWidget(mitWahl(bis_, QStringLiteral("bis"), QStringLiteral("BIS"), QStringLiteral("UNTIL"),
                          QStringLiteral("z. B. Q 52"), QStringLiteral("e.g. Q 52"),
                          [aendern](const QString& t) { aendern({.bis = t}); }),
                  2, Qt::AlignTop);
    auto* loeschen = _deleteBtn(AppLocalizations::of(this).waehle(QStringLiteral("Einsatz löschen"), QStringLiteral("Delete pick-up")),
                                [this] { ops::deleteVerfolgerEinsatz(state_, id_); });
    loeschen->setObjectName(QStringLiteral("verfolger-loeschen"));
    z1->addWidget(loeschen, 0, Qt::AlignTop);
    haupt->addLayout(z1);

    // Second row: where, gel, edge, size.
    const AppLocalizations& l = AppLocalizations::of(this);
    // Can grow by lines like from, until and note; these four texts therefore enter the estimated
    // height.
    wo_ = new _Cell({}, [aendern](const QString& t) { aendern({.wo = t}); },
                    {.platzhalter = l.waehle(QStringLiteral("z. B. Auftritt Gasse 2 links"), QStringLiteral("e.g. entrance wing 2 left")),
                     .mehrzeilig = true});
    woBlock_ = titelMit(QStringLiteral("WO"), QStringLiteral("WHERE"), wo_);
    // zeigen and folienFarbe cast folienKnopf_ back to this class, so nothing else may be stored
    // there.
    auto* folienKnopf = new FolienKnopf;
    folienKnopf->setTap([this] { folieWaehlen(); });
    folienKnopf->setToolTip(l.waehle(QStringLiteral("Aus der Folienliste wählen"), QStringLiteral("Pick from the gel list")));
    folienKnopf_ = folienKnopf;
    folie_ = new _Cell({}, [aendern](const QString& t) { aendern({.folie = t}); },
                       {.platzhalter = l.waehle(QStringLiteral("ohne"), QStringLiteral("none")), .praefix = folienKnopf});
    folieBlock_ = titelMit(QStringLiteral("FOLIE"), QStringLiteral("GEL"), folie_);
    folieBlock_->setFixedWidth(96);

    // Makes one chip per value and adds it to the given list. Each carries its stored value and
    // both labels as properties, from which zeigen sets text, name and state.
    auto chips = [this, aendern](QList<QPushButton*>& liste, const QList<std::pair<QString, QPair<QString, QString>>>& werte,
                                 bool kante) {
        auto* w = new QWidget;
        auto* r = new QHBoxLayout(w);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(4);
        for (const auto& paar : werte) {
            const QString wert = paar.first;
            const QPair<QString, QString> text = paar.second;
            QPushButton* b = chipKnopf(w);
            b->setProperty("wert", wert);
            b->setProperty("de", text.first);
            b->setProperty("en", text.second);
            connect(b, &QPushButton::clicked, this, [aendern, wert, kante] {
                // A designated initialiser names its field when compiled, so the flag has to
                // choose between the two fields here.
                if (kante)
                    aendern({.kante = wert});
                else
                    aendern({.groesse = wert});
            });
            liste << b;
            r->addWidget(b);
        }
        return w;
    };
    kanteBlock_ = titelMit(QStringLiteral("KANTE"), QStringLiteral("EDGE"),
                           chips(kanten_, {{QStringLiteral("scharf"), {QStringLiteral("scharf"), QStringLiteral("hard")}},
                                           {QStringLiteral("weich"), {QStringLiteral("weich"), QStringLiteral("soft")}}},
                                 true));
    // The stored value can differ from the label: "gross" is written without the special letter,
    // "ganz" is shown as a full figure.
    groesseBlock_ = titelMit(QStringLiteral("GRÖSSE"), QStringLiteral("SIZE"),
                             chips(groessen_, {{QStringLiteral("klein"), {QStringLiteral("klein"), QStringLiteral("small")}},
                                               {QStringLiteral("mittel"), {QStringLiteral("mittel"), QStringLiteral("medium")}},
                                               {QStringLiteral("gross"), {QStringLiteral("groß"), QStringLiteral("large")}},
                                               {QStringLiteral("ganz"), {QStringLiteral("ganze Figur"), QStringLiteral("full figure")}}},
                                   false));
    auto* z2 = new QVBoxLayout;
    // Measured from the card's edges: 78 px on the left and 40 px on the right, less the 16 and 12
    // the outer layout already takes. resizeEvent subtracts the same terms.
    z2->setContentsMargins(78 - 16, 0, 40 - 12, 0);
    z2->setSpacing(8);
    // Two lines for the second row. The lower one holds the chips of a narrow card and stays empty
    // on a wide one.
    zeile2oben_ = new QHBoxLayout;
    zeile2oben_->setSpacing(12);
    zeile2unten_ = new QHBoxLayout;
    zeile2unten_->setSpacing(12);
    z2->addLayout(zeile2oben_);
    z2->addLayout(zeile2unten_);
    haupt->addLayout(z2);
    // Set to the opposite of the call that follows, so that the first layout counts as a change.
    zweiteBreit_ = false;
    zweiteZeileLegen(true);

    // Third row: note.
    notiz_ = new _Cell({}, [aendern](const QString& t) { aendern({.notiz = t}); }, {.mehrzeilig = true});
    auto* z3 = new QHBoxLayout;
    z3->setContentsMargins(78 - 16, 0, 40 - 12, 0);
    z3->addWidget(titelMit(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"), notiz_));
    haupt->addLayout(z3);
    // Takes up spare height, so the rows keep to the top when the list gives the card more room
    // than it needs.
    haupt->addStretch(1);
}

// Stacks a small heading, the field and, where given, a second widget beneath. The returned block
// is what the rows place, hide or move as a whole.
QWidget* _VerfolgerKarte::titelMit(const QString& de, const QString& en, QWidget* feld, QWidget* darunter) {
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    QLabel* t = feldTitel(AppLocalizations::of(this).waehle(de, en), w);
    titelLabels_ << t;
    v->addWidget(t);
    v->addWidget(feld);
    if (darunter) v->addWidget(darunter);
    return w;
}

// Moves the chip blocks between the upper and the lower line without making them again, so their
// connections and checked states stay.
void _VerfolgerKarte::zweiteZeileLegen(bool breit) {
    // Resizing calls this very often; it goes on only when the form changes or nothing has been
    // laid out yet.
    if (breit == zweiteBreit_ && zeile2oben_->count() > 0) return;
    zweiteBreit_ = breit;
    // Taking a widget out of a layout that does not hold it does nothing, so both lines can be
    // cleared without asking where each block stands. What remains below is the old stretch, which
    // is removed next; otherwise each narrow pass would add another.
    for (QWidget* w : {woBlock_, folieBlock_, kanteBlock_, groesseBlock_}) {
        zeile2oben_->removeWidget(w);
        zeile2unten_->removeWidget(w);
    }
    while (QLayoutItem* i = zeile2unten_->takeAt(0)) delete i;
    // The place takes the free width, while gel and chips keep their own.
    zeile2oben_->addWidget(woBlock_, 1, Qt::AlignTop);
    zeile2oben_->addWidget(folieBlock_, 0, Qt::AlignTop);
    QHBoxLayout* rest = breit ? zeile2oben_ : zeile2unten_;
    rest->addWidget(kanteBlock_, 0, Qt::AlignTop);
    rest->addWidget(groesseBlock_, 0, Qt::AlignTop);
    // Keeps the chips to the left on their own line.
    if (!breit) zeile2unten_->addStretch(1);
}

void _VerfolgerKarte::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The second row's width: the card less its margins and indents.
    zweiteZeileLegen(width() - 16 - 12 - (78 - 16) - (40 - 12) >= kZweiteZeileBreit);
}

// The height the card needs at its present width. Where the layout's height depends on the width,
// the plain size hint would not fit, hence the two cases. The result is only meaningful once the
// card has its final width.
int _VerfolgerKarte::benoetigt() const {
    QLayout* l = layout();
    return l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
}

// Estimates a height before any card exists, so the list can place cards it has not built. A wide
// card with single lines comes to 272 px; two lines in from and three in the note add 3 times 17,
// giving 323. Lines made by wrapping are not counted, which nachmessen corrects once the card is
// built.
int _VerfolgerKarte::hoeheFuer(const QString& von, const QString& bis, const QString& wo, const QString& notiz, bool breit) {
    // Empty text counts as one line, and beyond six lines no further height is added.
    auto zeilen = [](const QString& t) { return std::min<int>(6, int(t.count(QLatin1Char('\n'))) + 1); };
    const int z = 17;
    // From and until stand side by side, so the taller of the two decides; the first line is
    // already in the fixed part.
    const int erste = std::max(zeilen(von), zeilen(bis)) - 1;
    const int zweite = zeilen(wo) - 1;
    const int dritte = zeilen(notiz) - 1;
    // Heading, field and person cell; where and gel; the chips beneath when narrow; note.
    return 24 + 110 + 10 + 56 + (breit ? 0 : 8 + 16 + 34) + 10 + 56 + z * (erste + zweite + dritte) + 6;
}

void _VerfolgerKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
    p.setBrush(gewerkFarbe(0xFFFFFFFF, 0xFF252523));
    p.drawRoundedRect(r, 10, 10);
    // The spot's strip along the left edge.
    QPainterPath rand;
    rand.addRoundedRect(r, 10, 10);
    // The strip is a plain rectangle, and the clip makes it follow the rounded corners.
    p.setClipPath(rand);
    p.fillRect(QRectF(0, 0, 4, height()), farbe_);
}

// Binds the card to a pick-up and its group's colour. Id and colour are set first because the
// chips below are styled with farbe_ and named by id.
void _VerfolgerKarte::zeigen(const QString& id, const QColor& farbe) {
    id_ = id;
    // The palette and a repaint are needed only for a new colour, while the texts are set on each
    // call.
    if (farbe_ != farbe) {
        farbe_ = farbe;
        QPalette pal = spot_->zeile()->palette();
        pal.setColor(QPalette::Text, farbe);
        spot_->zeile()->setPalette(pal);
        update();
    }
    // feld() finds the cells by exactly these names, so a changed prefix has to be changed there
    // too.
    setObjectName(QStringLiteral("verfolger-") + id);
    spot_->setObjectName(QStringLiteral("verfolger-spot-") + id);
    rolle_->setObjectName(QStringLiteral("verfolger-rolle-") + id);
    person_->setObjectName(QStringLiteral("verfolger-person-") + id);
    von_->setObjectName(QStringLiteral("verfolger-von-") + id);
    bis_->setObjectName(QStringLiteral("verfolger-bis-") + id);
    wo_->setObjectName(QStringLiteral("verfolger-wo-") + id);
    folie_->setObjectName(QStringLiteral("verfolger-folie-") + id);
    folienKnopf_->setObjectName(QStringLiteral("verfolger-folie-wahl-") + id);
    notiz_->setObjectName(QStringLiteral("verfolger-notiz-") + id);
    for (QPushButton* b : findChildren<QPushButton*>(QStringLiteral("wahl")))
        b->setProperty("id", id);

    // For a pick-up that is gone the old texts stay; id and names are already the new ones.
    const VerfolgerEinsatz* e = einsatzMitId(state_, id);
    if (!e) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    spot_->setZellText(e->verfolger);
    // Stays null for an empty role id and also for an id that no role has any more; both are shown
    // as free.
    const Role* rolle = nullptr;
    if (const Production* p = state_.currentProduction())
        for (const Role& r : p->roles)
            if (!e->rolleId.isEmpty() && r.id == e->rolleId) rolle = &r;
    rolle_->setText(rolle ? (rolle->name.isEmpty() ? rolle->actor : rolle->name)
                          : l.waehle(QStringLiteral("frei, ohne Rolle"), QStringLiteral("free, no role")),
                    !rolle);
    person_->setPlatzhalter(l.waehle(QStringLiteral("z. B. Dirigent"), QStringLiteral("e.g. conductor")));
    person_->setZellText(e->person);
    // Hidden and not emptied: the stored person text comes back when the role is taken away.
    person_->setVisible(!rolle);
    const QString wer = rolle ? rolle->darsteller().trimmed() : QString();
    darsteller_->setText(wer);
    darsteller_->setVisible(rolle && !wer.isEmpty());
    von_->setZellText(e->von);
    bis_->setZellText(e->bis);
    wo_->setZellText(e->wo);
    folie_->setZellText(e->folie);
    // The gel is free text. When the catalogue does not know it, gel is null, the text stays as
    // typed and the button shows the palette icon.
    const GelFilter* gel = folieImKatalog(e->folie);
    static_cast<FolienKnopf*>(folienKnopf_)->setFarbe(gel ? std::optional(QColor::fromRgba(gel->colour)) : std::nullopt);
    notiz_->setZellText(e->notiz);

    // Brings one chip group up to date: name, label in the present language, checked state and
    // style. A stored value that matches no chip leaves all of them unchecked.
    auto chipsZeigen = [&](const QList<QPushButton*>& liste, const QString& gruppe, const QString& gewaehlt) {
        for (QPushButton* b : liste) {
            const QString wert = b->property("wert").toString();
            b->setObjectName(QStringLiteral("verfolger-") + gruppe + QLatin1Char('-') + id + QLatin1Char('-') + wert);
            b->setText(l.waehle(b->property("de").toString(), b->property("en").toString()));
            b->setChecked(wert == gewaehlt);
            // The checked chip takes the spot's colour, at 18 % for its fill; a change of the
            // colour thus changes the sheet text and gets past the comparison below.
            QColor fuellung = farbe_;
            fuellung.setAlphaF(0.18);
            const QString stil = b->isChecked()
                                 ? QStringLiteral("QPushButton{border:1px solid %1;border-radius:12px;padding:3px 10px;"
                                                  "background:%2;color:%1;}")
                                       .arg(farbe_.name(), fuellung.name(QColor::HexArgb))
                                 : QStringLiteral("QPushButton{border:1px solid %1;border-radius:12px;padding:3px 10px;"
                                                  "background:transparent;color:%1;}")
                                       .arg(lichtGrau().name());
            // A sheet costs a polish: set only one that changed.
            if (b->styleSheet() != stil) b->setStyleSheet(stil);
        }
    };
    chipsZeigen(kanten_, QStringLiteral("kante"), e->kante);
    chipsZeigen(groessen_, QStringLiteral("groesse"), e->groesse);
}

// Finds a cell by the part of its name before the id, such as "von" or "folie". Null for an
// unknown key, for the role, which is no cell, and before the first zeigen has named the cells.
_Cell* _VerfolgerKarte::feld(const QString& schluessel) const {
    for (_Cell* c : {spot_, person_, von_, bis_, wo_, folie_, notiz_})
        if (c->objectName() == QStringLiteral("verfolger-") + schluessel + QLatin1Char('-') + id_) return c;
    return nullptr;
}

QWidget* _VerfolgerKarte::personZelle() const { return person_; }

// Every group name other than "kante" means the sizes.
QPushButton* _VerfolgerKarte::chip(const QString& gruppe, const QString& wert) const {
    for (QPushButton* b : gruppe == u"kante" ? kanten_ : groessen_)
        if (b->property("wert").toString() == wert) return b;
    return nullptr;
}

std::optional<QColor> _VerfolgerKarte::folienFarbe() const { return static_cast<FolienKnopf*>(folienKnopf_)->farbe(); }

// Keeps the state and a copy of the id, not the card: while the picker is open the list may bind
// this card to another pick-up or delete it, and the choice must still reach the one it was opened
// for.
void _VerfolgerKarte::waehlen(const QString& schluessel) {
    AppState* s = &state_;
    const QString id = id_;
    _stelleWaehlen(window(), state_, [s, id, schluessel](std::optional<QString> text) {
        // Closed without a choice, so the field keeps its text.
        if (!text) return;
        if (schluessel == u"von")
            ops::updateVerfolgerEinsatz(*s, id, {.von = *text});
        else
            ops::updateVerfolgerEinsatz(*s, id, {.bis = *text});
    });
}

void _VerfolgerKarte::folieWaehlen() {
    AppState* s = &state_;
    const QString id = id_;
    // The callback has to close the dialog but is needed to construct it, so it gets a shared
    // holder that is filled afterwards. The QPointer inside turns null when the dialog deletes
    // itself.
    auto zeiger = std::make_shared<QPointer<FilterPickerDialog>>();
    auto* d = new FilterPickerDialog(window(), [s, id, zeiger](const QString& brand, const QString& code) {
        // The dialog closes first, then the choice is stored.
        if (*zeiger) (*zeiger)->accept();
        // Stores the short text of the gel as if it had been typed; a pair the catalogue does not
        // find changes nothing.
        if (const GelFilter* g = FilterCatalog::find(brand, code))
            ops::updateVerfolgerEinsatz(*s, id, {.folie = folienKurz(*g)});
    });
    *zeiger = d;
    d->setObjectName(QStringLiteral("verfolger-folien-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

// ---- Cue or scene picker -----------------------------------------------------------------

QDialog* _stelleWaehlen(QWidget* kontext, AppState& state, std::function<void(std::optional<QString>)> fertig) {
    // Builds the list, opens the dialog and returns at once; the answer arrives later through
    // fertig. A chosen row gives its label, a closed dialog no value.
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* modell = new QStandardItemModel;
    if (const Production* p = state.currentProduction()) {
        for (int i = 0; i < p->scenes.size(); ++i) {
            const Scene& sz = p->scenes[i];
            // The row the scene is about to get. Its cues store the same number: a first scene
            // with two light cues fills rows 0 to 2, and the next scene has row 3.
            const int szeneZeile = modell->rowCount();
            auto* s = new QStandardItem(szeneText(i, sz));
            QFont f = schrift(13, QFont::Bold);
            s->setFont(f);
            s->setData(s->text().toLower(), StellenFilter::kSuchText);
            s->setData(szeneZeile, StellenFilter::kSzene);
            s->setData(true, StellenFilter::kIstSzene);
            s->setData(QStringLiteral("vf-wahl-szene-") + sz.id, StellenFilter::kSchluessel);
            s->setEditable(false);
            modell->appendRow(s);
            for (const Cue& c : sz.cues) {
                // Cues of other departments are left out; a scene without light cues is still
                // listed and can be chosen.
                if (c.gewerk != u"licht") continue;
                auto* q = new QStandardItem(QStringLiteral("    ") + cueText(c));
                // The text handed back has no indent, which serves the display only.
                q->setData(cueText(c), Qt::UserRole);
                q->setData(cueText(c).toLower(), StellenFilter::kSuchText);
                q->setData(szeneZeile, StellenFilter::kSzene);
                q->setData(false, StellenFilter::kIstSzene);
                q->setData(QStringLiteral("vf-wahl-cue-") + c.id, StellenFilter::kSchluessel);
                q->setEditable(false);
                modell->appendRow(q);
            }
            s->setData(s->text(), Qt::UserRole);
        }
    }
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(0, 0, 0, 0);
    auto* suche = new QLineEdit;
    suche->setObjectName(QStringLiteral("vf-wahl-suche"));
    suche->setPlaceholderText(l.waehle(QStringLiteral("Suchen…"), QStringLiteral("Search…")));
    suche->addAction(alsQIcon(ic::search, AppTheme::aktuell().textLeise, 16), QLineEdit::LeadingPosition);
    v->addWidget(suche);
    auto* filter = new StellenFilter;
    filter->setSourceModel(modell);
    auto* liste = new QListView;
    liste->setObjectName(QStringLiteral("vf-wahl-liste"));
    // The view then measures a single row for all, which keeps long lists quick; no row may be
    // taller than the others.
    liste->setUniformItemSizes(true);
    liste->setModel(filter);
    liste->setMinimumHeight(360);
    v->addWidget(liste, 1);
    auto* d = new AppDialog(kontext, l.waehle(QStringLiteral("Cue oder Szene wählen"), QStringLiteral("Choose cue or scene")),
                            {}, ic::format_list_numbered, std::nullopt, inhalt, {});
    d->setObjectName(QStringLiteral("vf-wahl"));
    // Setting a model hands over no ownership, so model and filter are tied to the dialog here and
    // go when it is deleted.
    modell->setParent(d);
    filter->setParent(d);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Starts without a value and is set only by a choice, so a dialog closed otherwise reports
    // none. It is shared because the handlers run after this function has returned.
    auto gewaehlt = std::make_shared<std::optional<QString>>();
    QObject::connect(suche, &QLineEdit::textChanged, d, [filter](const QString& t) { filter->setSuche(t); });
    QObject::connect(liste, &QListView::activated, d, [d, gewaehlt](const QModelIndex& x) {
        *gewaehlt = x.data(Qt::UserRole).toString();
        d->accept();
    });
    // A single click is enough to choose; the handler above covers activation, for example by
    // keyboard.
    QObject::connect(liste, &QListView::clicked, d, [d, gewaehlt](const QModelIndex& x) {
        *gewaehlt = x.data(Qt::UserRole).toString();
        d->accept();
    });
    // finished follows accept as well as reject, so the caller also hears of a cancelled choice.
    QObject::connect(d, &QDialog::finished, d, [gewaehlt, fertig] { fertig(*gewaehlt); });
    d->open();
    suche->setFocus();
    // Valid only while the dialog is open, as it deletes itself on closing.
    return d;
}

// ---- View --------------------------------------------------------------------------------

_VerfolgerView::_VerfolgerView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    // Sets up the lasting holders and the list. The filter row, empty note and buttons inside them
    // are made in aufbauen, because they depend on language and content.
    setObjectName(QStringLiteral("verfolger-plan"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    filterPlatz_ = new QWidget(this);
    filterPlatz_->setObjectName(QStringLiteral("verfolger-filter"));
    auto* fl = new QVBoxLayout(filterPlatz_);
    fl->setContentsMargins(0, 10, 0, 4);
    l->addWidget(filterPlatz_);
    leerPlatz_ = new QWidget(this);
    auto* lp = new QVBoxLayout(leerPlatz_);
    lp->setContentsMargins(0, 0, 0, 0);
    l->addWidget(leerPlatz_, 1);
    liste_ = new SichtListe(
        [this](const SichtListe::Eintrag&) -> QWidget* {
            auto* karte = new _VerfolgerKarte(state_);
            // A card whose content changes its height (a cell growing a line) is
            // measured again.
            karte->installEventFilter(this);
            return karte;
        },
        [this](QWidget* w, const SichtListe::Eintrag& e) {
            auto* karte = static_cast<_VerfolgerKarte*>(w);
            // The colour comes from the map aufbauen fills before it hands over the entries; the
            // card itself knows nothing of groups.
            karte->zeigen(e.schluessel, farben_.value(e.schluessel));
            // Needed after each binding, since another pick-up can have texts of another height.
            nachmessen(karte);
        },
        this);
    liste_->setObjectName(QStringLiteral("verfolger-karten"));
    // The 18 px on either side appear as 36 in the width that aufbauen works out for a card.
    liste_->setRaender(18, 8, 18, 8);
    l->addWidget(liste_, 1);
    leistePlatz_ = new QWidget(this);
    auto* lb = new QVBoxLayout(leistePlatz_);
    lb->setContentsMargins(0, 6, 0, 10);
    l->addWidget(leistePlatz_);
    folgen(&state_, &AppState::changed, Aenderung::Produktion);
}

// Only remembers the key and builds again; aufbauen decides whether it applies. A key whose group
// has vanished shows all cards and takes effect again when the group returns.
void _VerfolgerView::setFilter(std::optional<QString> schluessel) {
    filter_ = std::move(schluessel);
    neuAufbauen();
}

// The cast holds because the list's factory makes nothing but _VerfolgerKarte.
_VerfolgerKarte* _VerfolgerView::karte(const QString& id) const {
    return static_cast<_VerfolgerKarte*>(liste_->zeile(kArtKarte, id));
}

// Compares the card's real height with that of its entry. Equal heights end the matter, which is
// also what stops the cycle of building and measuring.
void _VerfolgerView::nachmessen(_VerfolgerKarte* karte) {
    // A built card measures itself; where its row's height is wrong, the list is laid
    // out again with the measured height.
    const QString id = karte->einsatzId();
    // Stays -1 when the pick-up is not in the list, for instance filtered out; such a card is not
    // measured.
    const int soll = liste_->indexVon(kArtKarte, id) >= 0 ? liste_->eintraege()[liste_->indexVon(kArtKarte, id)].hoehe : -1;
    const int h = karte->benoetigt();
    if (soll < 0 || h == soll) return;
    // Kept together with the content it was measured for, so aufbauen can tell when it no longer
    // fits.
    gemessen_.insert(id, {kartenStand(id), h});
    // Many cards can report in one pass; the first one queues the build and the others only leave
    // their heights.
    if (std::exchange(nachmessen_, true)) return;
    // Queued because this runs while the list is binding a card or a layout event is being
    // handled, and new entries at that point would change the list under its own feet. The flag is
    // cleared before the build, so heights found during it can queue the next one.
    QMetaObject::invokeMethod(this, [this] {
        nachmessen_ = false;
        neuAufbauen();
    }, Qt::QueuedConnection);
}

// A layout request reaches a card when something inside it changed its size, such as a cell
// growing by a line. The event is only watched and always passed on.
bool _VerfolgerView::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::LayoutRequest)
        if (auto* karte = qobject_cast<_VerfolgerKarte*>(o); karte && karte->isVisible()) nachmessen(karte);
    return StandAnsicht::eventFilter(o, e);
}

// A text made of what a card's height depends on: the four multi-line texts, what stands below the
// role, and the list's width, since lines wrap by it. If any of these changes, the stored height
// is no longer used.
QString _VerfolgerView::kartenStand(const QString& id) const {
    const Production* p = state_.currentProduction();
    if (!p) return {};
    for (const VerfolgerEinsatz& e : p->verfolgerplan)
        if (e.id == id) {
            // Below the who: the person cell, the performer's line, or nothing.
            QString wer = QStringLiteral("person");
            // Follows the same rule as zeigen: a role id without a role counts as a free person.
            // If the two differed, a stored height could belong to another form of the card.
            for (const Role& r : p->roles)
                if (!e.rolleId.isEmpty() && r.id == e.rolleId)
                    wer = r.darsteller().trimmed().isEmpty() ? QStringLiteral("-") : QStringLiteral("darsteller");
            // The separator keeps neighbouring fields apart; simply joined, "ab" and "c" would
            // equal "a" and "bc".
            return QStringList{e.von, e.bis, e.wo, e.notiz, wer, QString::number(liste_->viewport()->width())}.join(QChar(0x1f));
        }
    return {};
}

// Each new width can move the chips and wrap lines differently, so the heights are worked out
// again. Before the first build there is nothing to adapt.
void _VerfolgerView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    if (gerahmt_) neuAufbauen();
}

void _VerfolgerView::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // A lasting empty list, so that alle can refer to one of two lists without copying and without
    // dangling.
    static const QList<VerfolgerEinsatz> keine;
    const Production* p = state_.currentProduction();
    const QList<VerfolgerEinsatz>& alle = p ? p->verfolgerplan : keine;
    // Groups are formed from all pick-ups, not the filtered ones, so the buttons, counts and
    // colours stay the same whichever filter is active.
    const QList<VerfolgerGruppe> gruppen = verfolgerGruppen(alle);
    const QList<uint32_t>& palette = kVerfolgerFarben();

    // The remembered filter applies while a group has its key.
    std::optional<QString> aktiv;
    // Filled again only when the filter applies; the add button reads it to name the spot of a new
    // pick-up.
    filterName_.clear();
    QHash<QString, QColor> gruppenFarbe;
    for (int i = 0; i < gruppen.size(); ++i) {
        // Colours go by the group's position and start over when the palette is used up, so groups
        // i and i plus the palette's size look alike. The palette must not be empty, as its size
        // is the divisor.
        gruppenFarbe.insert(gruppen[i].schluessel, QColor::fromRgba(palette[i % palette.size()]));
        if (filter_ && gruppen[i].schluessel == *filter_) {
            aktiv = filter_;
            filterName_ = gruppen[i].name;
        }
    }

    // Filter row, only for two groups or more; built again when what it shows changed.
    QStringList stand{aktiv.value_or(QString()), l.waehle(QStringLiteral("de"), QStringLiteral("en")),
                      QString::number(alle.size())};
    // The stamp lists all that the filter row displays: active key, language, total, and each
    // group's key, name and count. An edit elsewhere, such as in a note, leaves it unchanged and
    // the buttons in place.
    for (const VerfolgerGruppe& g : gruppen) stand << g.schluessel << g.name << QString::number(g.einsaetze.size());
    const QString filterStand = gruppen.size() >= 2 ? stand.join(QChar(0x1f)) : QString();
    if (filterStand != filterStand_ || !gerahmt_) {
        filterStand_ = filterStand;
        // Goes in either case; with fewer than two groups none is made in its stead.
        delete filterLeiste_;
        if (gruppen.size() >= 2) {
            auto* zeile = new QWidget;
            auto* z = new QHBoxLayout(zeile);
            z->setContentsMargins(18, 0, 18, 0);
            z->setSpacing(8);
            // Active when no filter applies, also when the remembered one has lost its group.
            z->addWidget(_filterKnopf(l.waehle(QStringLiteral("Alle"), QStringLiteral("All")) +
                                          QStringLiteral(" (%1)").arg(alle.size()),
                                      !aktiv, QStringLiteral("verfolger-filter-alle"), [this] { setFilter(std::nullopt); }));
            for (const VerfolgerGruppe& g : gruppen) {
                // The tap needs its own copy of the key, because the groups are gone once this
                // build ends.
                const QString key = g.schluessel;
                z->addWidget(_filterKnopf(QStringLiteral("%1 (%2)").arg(g.name).arg(g.einsaetze.size()), aktiv == key,
                                          QStringLiteral("verfolger-filter-") + key, [this, key] { setFilter(key); },
                                          gruppenFarbe.value(key)));
            }
            z->addStretch(1);
            filterLeiste_ = new ScrollendeLeiste(zeile);
            filterPlatz_->layout()->addWidget(filterLeiste_);
        }
    }
    filterPlatz_->setVisible(gruppen.size() >= 2);

    // Empty note and button bar depend on the language alone, so they survive ordinary builds.
    if (!gerahmt_ || englisch_ != l.istEnglisch()) {
        gerahmt_ = true;
        englisch_ = l.istEnglisch();
        delete leer_;
        leer_ = _emptyState(ic::wb_incandescent,
                            l.waehle(QStringLiteral("Noch keine Verfolger-Einsätze"), QStringLiteral("No follow spot pick-ups yet")),
                            l.waehle(QStringLiteral("Je Einsatz: welcher Verfolger, wen, von wann bis wann, wo, Folie, Kante und Größe."),
                                     QStringLiteral("For each pick-up: which spot, who, from when until when, where, gel, edge and size.")));
        leerPlatz_->layout()->addWidget(leer_);
        delete leiste_;
        auto* zeile = new QWidget;
        auto* z = new QHBoxLayout(zeile);
        z->setContentsMargins(18, 0, 18, 0);
        PillButton* neu = _addButton(l.waehle(QStringLiteral("Einsatz"), QStringLiteral("Pick-up")), [this] {
            // The filter's name is read on the click, so this button need not be made again when
            // the filter changes. With a filter active the new pick-up gets that spot; without one
            // the choice is left to the operation.
            ops::addVerfolgerEinsatz(state_, filterName_.isEmpty() ? std::nullopt : std::optional(filterName_));
        });
        neu->setObjectName(QStringLiteral("verfolger-neu"));
        z->addWidget(neu);
        z->addStretch(1);
        leiste_ = new ScrollendeLeiste(zeile);
        leistePlatz_->layout()->addWidget(leiste_);
    }

    // Cards: the colours once per build, by the entry's group.
    farben_.clear();
    // Foretells what the card's resizeEvent will decide: 36 for the list's margins, 28 for the
    // card's, 62 and 28 for the indents. A viewport of 936 px makes a card of 900 px and leaves
    // 782 px for the second row in both sums.
    const bool breit = liste_->viewport()->width() - 36 - 28 - 62 - 28 >= _VerfolgerKarte::kZweiteZeileBreit;
    QVector<SichtListe::Eintrag> karten;
    for (const VerfolgerEinsatz& e : alle) {
        const QString key = verfolgerSchluessel(e.verfolger);
        // Compared by key and not by the typed name, the same way the groups were matched to the
        // filter above.
        if (aktiv && key != *aktiv) continue;
        farben_.insert(e.id, gruppenFarbe.value(key, QColor::fromRgba(0xFF9E9E9E)));
        // A measured height is used only while its stamp equals the card's present one; otherwise
        // the estimate stands in until the card has been built and measured.
        karten.append({.schluessel = e.id,
                       .art = kArtKarte,
                       .hoehe = gemessen_.contains(e.id) && gemessen_.value(e.id).first == kartenStand(e.id)
                                    ? gemessen_.value(e.id).second
                                    : _VerfolgerKarte::hoeheFuer(e.von, e.bis, e.wo, e.notiz, breit),
                       .luecke = kKartenLuecke});
    }
    // Depends on all pick-ups and not on the shown ones. That is enough, because an applied filter
    // belongs to an existing group.
    leerPlatz_->setVisible(alle.isEmpty());
    liste_->setVisible(!alle.isEmpty());
    // Last, since binding the cards reads the colours and may already start a measurement.
    liste_->setEintraege(std::move(karten));
}

}  // namespace kulisso
