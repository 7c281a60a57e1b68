/*
 * Shows the scenery of the current production as one flat list of group heads and pieces. The
 * view's aufbauen turns the groups into entries with a key, a kind and a height; the list makes a
 * widget per kind and fills it from the key, so the widgets look their data up again in the
 * production each time. The rows never change the list themselves: edits, additions, deletions and
 * drops go to AppState operations, and the view rebuilds its entries from the result. The heading
 * and the rows share one column definition, whose place column switches between two widths with
 * the width of the view.
 */
#include "screens/technik/buehnenbild_ansicht.h"

#include "screens/technik/technik_teile.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "utils/technik/zuege.h"
#include "utils/technik/buehnenbild.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/spalten_layout.h"
#include "views/gewerk/zelle.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// A head's key is a prefix and what names the group: a bar with the id "z3" gets
// "bb-gruppe-zug-z3", a place gets its name after the other prefix. BuehnenbildKopf::zeigen takes
// the key apart again, so both sides must use the same prefixes. Pieces without a place give the
// bare prefix.
const QString kGruppeZug = QStringLiteral("bb-gruppe-zug-");
const QString kGruppeOrt = QStringLiteral("bb-gruppe-ort-");
// Heights in pixels that aufbauen hands to the list with each entry. The list knows where a row
// lies without building it, and teilAbgelegt relies on those positions.
constexpr int kKopfHoeheBb = 40;
constexpr int kTeilHoeheBb = 44;

QColor bbTechnikFarbe() { return gewerkQFarbe(QStringLiteral("technik")); }


// The columns of a piece and of the heading above them: handle, place, piece, where,
// rigging, height, load, note, delete. The place is as wide as the view allows; the load
// holds its field and the kilograms it was read as, the note gives it the room. The
// rigging's share is never narrower than its heading's one word ("ABHÄNGUNG"), header
// and rows alike whichever language they were made in.
constexpr int kBbGriffBreite = 18;
constexpr int kBbLoeschenBreite = 24;  // the delete button at icon size 16
// Heading and rows must add exactly nine items in this order, since the layout tells columns apart
// by position only. Column 1 is the place, which kopfzeileBauen and RigZeile::zeigen later set by
// that index.
QList<ListenSpalte> bbSpalten(int ortBreite) {
    // Measured once on the first call, for both languages together, so a change of language cannot
    // shift the columns of rows made earlier against the heading.
    static const int abhaengung = _colLabelWortBreite({QStringLiteral("ABHÄNGUNG"), QStringLiteral("RIGGING")});
    return {ListenSpalte::fest(kBbGriffBreite), ListenSpalte::fest(ortBreite), ListenSpalte::teil(4), ListenSpalte::teil(3),
            ListenSpalte::teil(2, abhaengung),  ListenSpalte::teil(2),         ListenSpalte::teil(3), ListenSpalte::teil(2),
            ListenSpalte::fest(kBbLoeschenBreite)};
}

QLabel* bbLabel(QWidget* parent, int px = 13, QFont::Weight gewicht = QFont::Normal) {
    auto* l = new QLabel(parent);
    l->setFont(schrift(px, gewicht));
    return l;
}

// The head of a group: a bar with its load limit and load, or a place.
class BuehnenbildKopf : public QWidget {
public:
    // Builds the widgets for both kinds of group once; zeigen then shows those that fit. The
    // handlers capture the head, not a bar or place, and read zugId_ and ortName_ when they run,
    // so they act on the group shown at that moment.
    BuehnenbildKopf(AppState& s, QWidget* parent) : QWidget(parent), s_(s) {
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(18, 6, 18, 6);
        z->setSpacing(8);
        ortIcon_ = bbLabel(this);
        ortIcon_->setFont(iconSchrift(16));
        ortIcon_->setText(iconText(ic::place));
        z->addWidget(ortIcon_);
        name_ = bbLabel(this, 13, QFont::DemiBold);
        name_->setMaximumWidth(160);
        z->addWidget(name_);
        alsZug_ = new QPushButton(this);
        alsZug_->setObjectName(QStringLiteral("bb-als-zug"));
        alsZug_->setCursor(Qt::PointingHandCursor);
        connect(alsZug_, &QPushButton::clicked, this,
                [this] { AppStateFixtureOps::ortAlsZugAnlegen(s_, ortName_); });
        z->addWidget(alsZug_);
        traglastLabel_ = bbLabel(this, 12);
        z->addWidget(traglastLabel_);
        // A limit is stored when its edit ends: "1.5" on the way to "1.500" is no limit.
        traglast_ = new _Cell({}, [this](const QString& t) {
            // An empty or blank field clears the limit. Other text is read by the rules of the
            // language in use, as the same figure can mean different weights in German and
            // English.
            AppStateFixtureOps::zugTraglast(s_, zugId_, t.trimmed().isEmpty() ? std::nullopt : traglastKg(t, AppLocalizations::of(this)));
        }, {.mittig = true, .beimVerlassen = true}, this);
        traglast_->setFixedWidth(70);
        z->addWidget(traglast_);
        kg_ = bbLabel(this, 12);
        kg_->setText(QStringLiteral("kg"));
        z->addWidget(kg_);
        last_ = bbLabel(this, 12, QFont::DemiBold);
        last_->setObjectName(QStringLiteral("bb-last"));
        z->addWidget(last_);
        z->addStretch(1);
        dazu_ = new QToolButton(this);
        dazu_->setObjectName(QStringLiteral("bb-teil-dazu"));
        dazu_->setFont(iconSchrift(18));
        dazu_->setText(iconText(ic::add));
        dazu_->setAutoRaise(true);
        dazu_->setCursor(Qt::PointingHandCursor);
        connect(dazu_, &QToolButton::clicked, this, [this] { AppStateMediaListOps::rigAnOrtAnlegen(s_, ortName_); });
        z->addWidget(dazu_);
    }

    // Fills the head for one group. The widget may have shown a group of the other kind before, so
    // both branches have to set or hide whatever the other one leaves behind; a new label needs a
    // line in each. Without a production only the object name changes.
    void zeigen(const QString& schluessel) {
        setObjectName(schluessel);
        const Production* p = s_.currentProduction();
        if (!p) return;
        const AppLocalizations& l = AppLocalizations::of(this);
        const bool dunkel = AppTheme::dunkel;
        // Cutting the prefix off "bb-gruppe-zug-z3" leaves the id "z3". The bar is looked up
        // afresh on each call and the pointer is not kept, since the production may change between
        // calls.
        const Zug* zug = schluessel.startsWith(kGruppeZug) ? technikMitId(p->zuege, schluessel.mid(kGruppeZug.size())) : nullptr;
        zugId_ = zug ? zug->id : QString();
        dazu_->setToolTip(l.waehle(QStringLiteral("Hier ein Teil anlegen"), QStringLiteral("Add a piece here")));
        ortIcon_->setVisible(!zug);
        // The casts give the braced list a single element type; with label and cell pointers
        // mixed, the loop would not compile.
        for (QWidget* w : {static_cast<QWidget*>(traglastLabel_), static_cast<QWidget*>(traglast_),
                           static_cast<QWidget*>(kg_)})
            w->setVisible(zug != nullptr);
        if (zug) {
            ortName_ = zug->name;
            name_->setText(zug->name);
            name_->setStyleSheet(QStringLiteral("color: %1;").arg(bbTechnikFarbe().name()));
            alsZug_->hide();
            traglastLabel_->setText(l.waehle(QStringLiteral("Traglast"), QStringLiteral("Load limit")));
            traglast_->setObjectName(QStringLiteral("bb-traglast-") + zug->id);
            traglast_->setZellText(zug->traglast ? _lastZahl(*zug->traglast, l) : QString());
            const double last = zugLast(*p, *zug);
            const bool unbekannt = zugLastUnbekannt(*p, *zug);
            const LastZustand zustand = lastZustand(last, zug->traglast, unbekannt);
            // A bar with a load of 0, no limit and nothing unknown shows no load text at all. Any
            // one of the three is enough to show it: an empty bar with a limit still displays its
            // line.
            const bool zeigen = last > 0 || zug->traglast || unbekannt;
            QString text = zeigen ? zugLastText(l, zug->traglast, last) : QString();
            // The state is added as a word where it has one, so it can be read without the colour
            // set below.
            if (const QString wort = lastZustandWort(l, zustand); !wort.isEmpty()) text += QStringLiteral(" · ") + wort;
            last_->setText(text);
            last_->setStyleSheet(QStringLiteral("color: %1;").arg(_lastFarbe(zustand, dunkel).name()));
            last_->setVisible(zeigen);
        } else {
            // The raw name from the key, empty for pieces without a place. Both buttons pass this
            // on, not the label's text; otherwise adding a piece here would put it at a place
            // called "Ohne Ort".
            ortName_ = schluessel.mid(kGruppeOrt.size());
            name_->setText(ortName_.isEmpty() ? l.waehle(QStringLiteral("Ohne Ort"), QStringLiteral("No place")) : ortName_);
            name_->setStyleSheet({});
            alsZug_->setText(l.waehle(QStringLiteral("Als Zug anlegen"), QStringLiteral("Make it a bar")));
            alsZug_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                       .arg(bbTechnikFarbe().name()));
            // Only a named place can become a bar, and only while no bar is found for that name;
            // the group without a place never offers it.
            alsZug_->setVisible(!ortName_.isEmpty() && !zugZumOrt(*p, ortName_));
            last_->hide();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::aktuell().linie);
    }

private:
    AppState& s_;
    // What the handlers act on. zugId_ is empty while a place is shown; ortName_ holds the bar's
    // name or the place's raw name.
    QString zugId_, ortName_;
    QLabel* ortIcon_;
    QLabel* name_;
    QPushButton* alsZug_;
    QLabel* traglastLabel_;
    _Cell* traglast_;
    QLabel* kg_;
    QLabel* last_;
    QToolButton* dazu_;
};

// One piece: place, what, where, rigging, height, load, note and delete.
class RigZeile : public QWidget {
public:
    // Builds an empty row whose items follow the column order of bbSpalten. As in the head, the
    // handlers read id_ when they run, so one row can serve different pieces in turn without being
    // connected anew.
    RigZeile(AppState& s, _TechnikView& ansicht, QWidget* parent) : QWidget(parent), s_(s), ansicht_(ansicht) {
        z_ = new SpaltenLayout(bbSpalten(ansicht_.ortBreite()), this);
        SpaltenLayout* z = z_;
        z->setContentsMargins(18, 2, 18, 2);
        griff_ = bbLabel(this);
        griff_->setFont(iconSchrift(18));
        griff_->setText(iconText(ic::drag_indicator));
        griff_->setCursor(Qt::OpenHandCursor);
        // The handle is a plain label, so its presses and releases are caught in eventFilter
        // below.
        griff_->installEventFilter(this);
        z->addWidget(griff_);
        // Stored on leaving the cell, unlike the piece and the note: the place decides the group,
        // and "Zug 1" on the way to "Zug 12" would otherwise move the row to another group in the
        // middle of typing.
        ort_ = new _Cell({}, [this](const QString& t) { AppStateMediaListOps::updateRigItem(s_, id_, {.bar = t}); },
                         {.textStil = schrift(13, QFont::DemiBold), .beimVerlassen = true}, this);
        z->addWidget(ort_);
        teil_ = new _Cell({}, [this](const QString& t) { AppStateMediaListOps::updateRigItem(s_, id_, {.content = t}); },
                          {}, this);
        z->addWidget(teil_);
        wo_ = bbLabel(this, 12);
        wo_->setWordWrap(true);
        z->addWidget(wo_);
        // The column holds this container, not the cell itself. Hiding the cell for a standing
        // piece therefore leaves the container in its column, and height, load and note stay under
        // their headings.
        auto* abhPlatz = new QWidget(this);
        auto* al = new QHBoxLayout(abhPlatz);
        al->setContentsMargins(0, 0, 0, 0);
        abh_ = new _Cell({}, [this](const QString& t) {
            AppStateMediaListOps::updateRigItem(s_, id_, {.abhaengung = t});
        }, {}, abhPlatz);
        al->addWidget(abh_);
        z->addWidget(abhPlatz);
        hoehe_ = new _Cell({}, [this](const QString& t) { AppStateMediaListOps::updateRigItem(s_, id_, {.height = t}); },
                           {}, this);
        z->addWidget(hoehe_);
        // The load and, beside it, the kilograms it was read as.
        auto* lastPlatz = lastPlatz_ = new QWidget(this);
        auto* ll = new QHBoxLayout(lastPlatz);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->setSpacing(4);
        last_ = new _Cell({}, [this](const QString& t) {
            // The language in use while typing is stored with the text, because "1.500" is fifteen
            // hundred by German rules and one and a half by English ones. Without it a later
            // change of language could alter the weight.
            AppStateMediaListOps::updateRigItem(s_, id_, {.load = t, .lastSprache = AppLocalizations::of(this).localeName()});
        }, {}, lastPlatz);
        // The field gives way to the reading: a narrow column cuts the typed text, which
        // the field scrolls, not the figure it was read as.
        last_->setSizePolicy(QSizePolicy::Ignored, last_->sizePolicy().verticalPolicy());
        ll->addWidget(last_, 1);
        gelesen_ = bbLabel(lastPlatz, 11);
        gelesen_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        ll->addWidget(gelesen_);
        z->addWidget(lastPlatz);
        notiz_ = new _Cell({}, [this](const QString& t) { AppStateMediaListOps::updateRigItem(s_, id_, {.note = t}); },
                           {}, this);
        z->addWidget(notiz_);
        loeschen_ = _deleteBtn({}, [this] { AppStateMediaListOps::deleteRigItem(s_, id_); }, this);
        z->addWidget(loeschen_);
    }

    // Binds the row to a piece and refills every field, since the row may still hold another
    // piece's values. id_ is set first, as the handlers depend on it. If the piece is no longer in
    // the plan, the old contents stay and only the id, the names and the place width are updated.
    void zeigen(const QString& id) {
        id_ = id;
        setObjectName(QStringLiteral("bb-teil-") + id);
        ort_->setObjectName(QStringLiteral("bb-ort-") + id);
        griff_->setObjectName(QStringLiteral("bb-griff-") + id);
        teil_->setObjectName(QStringLiteral("bb-inhalt-") + id);
        abh_->setObjectName(QStringLiteral("bb-abhaengung-") + id);
        hoehe_->setObjectName(QStringLiteral("bb-hoehe-") + id);
        last_->setObjectName(QStringLiteral("bb-lastfeld-") + id);
        lastPlatz_->setObjectName(QStringLiteral("bb-lastspalte-") + id);
        gelesen_->setObjectName(QStringLiteral("bb-last-gelesen-") + id);
        notiz_->setObjectName(QStringLiteral("bb-notiz-") + id);
        // The view may have crossed its width limit since this row was made, so the place column
        // is set on each fill, not only in the constructor.
        z_->setBreite(1, ansicht_.ortBreite());
        const Production* p = s_.currentProduction();
        const RigItem* r = p ? technikMitId(p->rigPlan, id) : nullptr;
        if (!r) return;
        const AppLocalizations& l = AppLocalizations::of(this);
        loeschen_->setToolTip(l.waehle(QStringLiteral("Teil löschen"), QStringLiteral("Delete piece")));
        // Decides three things below: the colour of the place, the text saying where on the bar
        // the piece hangs, and whether the rigging can be edited.
        const bool haengt = rigHaengt(*p, *r);
        ort_->setZellText(r->bar);
        // The place of a hanging piece in the department colour; by palette, as the cell
        // itself colours its field (a style sheet per cell costs every list a polish).
        if (QLineEdit* e = ort_->zeile()) {
            QPalette pal = e->palette();
            pal.setColor(QPalette::Text, haengt ? bbTechnikFarbe() : AppTheme::aktuell().text);
            e->setPalette(pal);
        }
        teil_->setZellText(r->content);
        if (haengt) {
            // For a hanging piece an empty result means that it takes the full width, and the row
            // says so. A standing piece leaves the column blank instead.
            const QString wo = rigWoText(*r, p->zugplanBreite, l);
            wo_->setText(wo.isEmpty() ? l.waehle(QStringLiteral("ganze Breite"), QStringLiteral("full width")) : wo);
        } else {
            wo_->clear();
        }
        abh_->setVisible(haengt);
        // Set even while the cell is hidden, so it never keeps the rigging of the piece shown
        // before.
        abh_->setZellText(r->abhaengung);
        hoehe_->setZellText(r->height);
        last_->setZellText(r->load);
        gelesen_->setText(lastGelesenText(l, *r));
        // A text of exactly kLastTextGrenze characters gets no tooltip; one character more does.
        gelesen_->setToolTip(r->load.size() > kLastTextGrenze
                                 ? l.waehle(QStringLiteral("Länger als %1 Zeichen: nicht gelesen"),
                                            QStringLiteral("Longer than %1 characters: not read"))
                                       .arg(kLastTextGrenze)
                                 : QString());
        // A hidden label takes no room in the layout, so the typed load gets the whole column when
        // there is no reading to show.
        gelesen_->setVisible(!gelesen_->text().isEmpty());
        notiz_->setZellText(r->note);
    }

protected:
    // The handle drags the row: pressed, the pointer is followed; let go, the view
    // moves the piece to where it was dropped.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == griff_) {
            if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // Qt sends the release to the widget that took the press, even when the pointer
                // has long left it. That is how a drop far down the list still arrives at this
                // handle.
                zieht_ = true;
                griff_->setCursor(Qt::ClosedHandCursor);
                return true;
            }
            if (e->type() == QEvent::MouseButtonRelease && zieht_) {
                zieht_ = false;
                griff_->setCursor(Qt::OpenHandCursor);
                const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
                // Copied, because id_ may name another piece by the time the queued call runs. The
                // view is the context object, so Qt drops the call if the view is destroyed first.
                const QString id = id_;
                // The move rebuilds the list, which may hand this row to another piece.
                QMetaObject::invokeMethod(&ansicht_, [a = &ansicht_, id, global] { a->teilAbgelegt(id, global); },
                                          Qt::QueuedConnection);
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(AppTheme::aktuell().linie);
        p.setBrush(Qt::NoBrush);
        // The half pixels put the one pixel line on pixel centres, which keeps it sharp with
        // antialiasing. The frame starts 12 pixels in and the cells 18, leaving 6 between them.
        p.drawRoundedRect(QRectF(rect()).adjusted(12.5, 0.5, -12.5, -0.5), 6, 6);
    }

private:
    AppState& s_;
    _TechnikView& ansicht_;
    SpaltenLayout* z_;
    QString id_;
    // True from a left press on the handle until the release, so a release without such a press
    // moves nothing.
    bool zieht_ = false;
    QLabel* griff_;
    _Cell* ort_;
    _Cell* teil_;
    QLabel* wo_;
    _Cell* abh_;
    _Cell* hoehe_;
    _Cell* last_;
    QWidget* lastPlatz_;
    QLabel* gelesen_;
    _Cell* notiz_;
    DeleteButton* loeschen_;
};

}  // namespace

// Creates the heading, the empty notice, the list and the footer, but leaves heading, notice and
// footer without content; kopfzeileBauen fills them from aufbauen. As ortBreite_ starts at 0 and
// ortBreite() gives 90 or 150, the first aufbauen is sure to do so.
_TechnikView::_TechnikView(AppState& state, QWidget* parent) : StandAnsicht(parent), s_(state) {
    setObjectName(QStringLiteral("buehnenbild-ansicht"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(4);
    kopfzeile_ = new QWidget(this);
    kopfzeile_->setObjectName(QStringLiteral("bb-spaltenkopf"));
    auto* kopfSpalten = new SpaltenLayout(bbSpalten(ortBreite()), kopfzeile_);
    kopfSpalten->setContentsMargins(18, 0, 18, 0);
    l->addWidget(kopfzeile_);
    leer_ = new QWidget(this);
    new QVBoxLayout(leer_);
    leer_->layout()->setContentsMargins(0, 0, 0, 0);
    l->addWidget(leer_, 1);
    // The first function makes an empty widget for the entry's kind, the second fills it from the
    // entry's key. The casts in the second hold only if a widget is refilled for entries of the
    // kind it was made for.
    liste_ = new SichtListe(
        [this](const SichtListe::Eintrag& e) -> QWidget* {
            if (e.art == kKopf) return new BuehnenbildKopf(s_, nullptr);
            return new RigZeile(s_, *this, nullptr);
        },
        [](QWidget* w, const SichtListe::Eintrag& e) {
            if (e.art == kKopf) static_cast<BuehnenbildKopf*>(w)->zeigen(e.schluessel);
            else static_cast<RigZeile*>(w)->zeigen(e.schluessel);
        },
        this);
    liste_->setObjectName(QStringLiteral("buehnenbild-liste"));
    l->addWidget(liste_, 1);
    fuss_ = new QWidget(this);
    new QHBoxLayout(fuss_);
    fuss_->layout()->setContentsMargins(18, 6, 18, 10);
    l->addWidget(fuss_);
    folgen(&s_, &AppState::changed, Aenderung::Produktion);
}

// Two steps instead of a sliding width: 999 pixels give 90, 1000 give 150. Resizing therefore
// changes the columns only when this limit is crossed.
int _TechnikView::ortBreite() const { return width() >= 1000 ? 150 : 90; }

void _TechnikView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    // Going from 1100 to 1050 pixels does nothing, going on to 980 rebuilds. ortBreite_ must not
    // be updated here: aufbauen compares it once more to decide whether the heading needs its new
    // width.
    if (ortBreite() != ortBreite_) neuAufbauen();
}

// Rebuilds what depends on the language or the place width: heading, footer and empty notice. Each
// is emptied first, so repeated calls do not pile up widgets. It reads ortBreite_, which the
// caller must have set.
void _TechnikView::kopfzeileBauen() {
    auto* z = static_cast<SpaltenLayout*>(kopfzeile_->layout());
    technikLeeren(z);
    z->setBreite(1, ortBreite_);
    const AppLocalizations& l = AppLocalizations::of(this);
    // Over the handle and the delete button: nothing.
    z->addItem(new QSpacerItem(0, 0));
    // These seven titles and the two empty spacers make up the nine columns; leaving out a spacer
    // would shift each title onto its neighbour's column.
    for (const QString& titel :
         {l.waehle(QStringLiteral("ORT / ZUG"), QStringLiteral("PLACE / BAR")), l.waehle(QStringLiteral("TEIL"), QStringLiteral("PIECE")),
          l.waehle(QStringLiteral("WO"), QStringLiteral("WHERE")), l.waehle(QStringLiteral("ABHÄNGUNG"), QStringLiteral("RIGGING")),
          l.waehle(QStringLiteral("HÖHE / TRIMM"), QStringLiteral("HEIGHT / TRIM")), l.waehle(QStringLiteral("LAST"), QStringLiteral("WEIGHT")),
          l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))})
        z->addWidget(_colLabel(titel, 0, nullptr));
    z->addItem(new QSpacerItem(0, 0));

    auto* f = static_cast<QHBoxLayout*>(fuss_->layout());
    technikLeeren(f);
    // Passes an empty place, so the new piece belongs to no bar or place until one is typed in.
    // The button in a group's head passes that group's name instead.
    PillButton* dazu = _addButton(l.waehle(QStringLiteral("Teil hinzufügen"), QStringLiteral("Add piece")),
                                  [this] { AppStateMediaListOps::rigAnOrtAnlegen(s_, QString()); });
    dazu->setObjectName(QStringLiteral("bb-teil-hinzufuegen"));
    f->addWidget(dazu);
    f->addStretch(1);
    f->addWidget(new _HouseBar(s_, QStringLiteral("technik"), l.waehle(QStringLiteral("Teile"), QStringLiteral("pieces"))));

    auto* e = leer_->layout();
    technikLeeren(e);
    e->addWidget(_emptyState(
        ic::theater_comedy, l.waehle(QStringLiteral("Noch nichts im Bühnenbild"), QStringLiteral("Nothing in the scenery list yet")),
        l.waehle(QStringLiteral("Trag ein, was hängt und was steht. Ist der Ort ein Zug, hängt das Teil daran, mit Höhe, "
                                "Abhängung und Last. Sonst steht es dort, etwa auf der Seitenbühne oder in der Unterbühne."),
                 QStringLiteral("Add what hangs and what stands. If the place is a bar, the piece hangs on it, with "
                                "height, rigging and load. Otherwise it stands there, for example in the wings or under "
                                "the stage."))));
}

// Turns the drop point into an entry index, finds the head of the piece's own group and leaves it
// to buehnenbildZielStelle to work out the position from the two.
void _TechnikView::teilAbgelegt(const QString& id, const QPoint& global) {
    const QVector<SichtListe::Eintrag>& e = liste_->eintraege();
    // The call comes queued, so the piece may have left the list since the release; then nothing
    // is moved.
    const int von = liste_->indexVon(kTeil, id);
    if (von < 0) return;
    // The entry under the drop point (before the first or after the last when outside).
    const int y = liste_->viewport()->mapFromGlobal(global).y() + liste_->verticalScrollBar()->value();
    // Stays at the last entry when the loop finds nothing, which is the case for a drop below the
    // end. A drop above the start matches at once and gives 0.
    int n = int(e.size()) - 1;
    for (int i = 0; i < e.size(); ++i)
        if (y < liste_->oben(i + 1)) {
            // The first entry whose successor starts below the point, so any space before the next
            // row still counts to this one. For the last entry the loop asks for the position one
            // past the end, which the list must be able to give.
            n = i;
            break;
        }
    // Walks back to the nearest head. With the entries head, A, B, head, C, piece C at 4 leads to
    // head 3. This relies on aufbauen placing each head directly before its pieces.
    int kopf = von;
    while (kopf > 0 && e[kopf].art != kKopf) --kopf;
    AppStateMediaListOps::rigInGruppeVerschieben(s_, id, buehnenbildZielStelle(std::max(0, n), kopf));
}

void _TechnikView::aufbauen() {
    const int breite = ortBreite();
    // An ordinary edit skips this and only renews the entries; the heading and footer are rebuilt
    // on a complete change or a new place width.
    if (aenderung().alles() || breite != ortBreite_) {
        // Must come before the call below, which takes the width of the place column from it.
        ortBreite_ = breite;
        kopfzeileBauen();
    }
    const Production* p = s_.currentProduction();
    QVector<SichtListe::Eintrag> eintraege;
    if (p) {
        for (const BuehnenbildGruppe& g : buehnenbildGruppen(*p)) {
            // A bar is keyed by its id and so keeps its key when renamed. A place has nothing but
            // its name, so a new name is a new key.
            eintraege.append({.schluessel = g.zug ? kGruppeZug + g.zug->id : kGruppeOrt + g.name,
                              .art = kKopf,
                              .hoehe = kKopfHoeheBb});
            for (const RigItem* r : g.teile)
                eintraege.append({.schluessel = r->id, .art = kTeil, .hoehe = kTeilHoeheBb, .luecke = 4});
        }
    }
    // True without a production as well as for one without groups. It is taken before the entries
    // are moved into the list. The footer stays visible either way, so a first piece can be added
    // from the empty view.
    const bool leer = eintraege.isEmpty();
    leer_->setVisible(leer);
    liste_->setVisible(!leer);
    kopfzeile_->setVisible(!leer);
    liste_->setEintraege(std::move(eintraege));
}

}  // namespace kulisso
