/*
 * Shows and edits a production's audio inputs, outputs and stage boxes as two tables and a set of
 * box cards in one scrolling list. An edit in a cell goes straight to AppStateMediaListOps,
 * addressed by record id or box name, and the rows and cards get their content back from the state
 * through their zeigen methods. On the page, aufbauen first works out occupancy, conflicts and
 * cards, then eintraegeSetzen turns them into a flat list of measured entries. SichtListe builds
 * row widgets from those entries with one callback and fills them with another. Fixed parts and
 * cards belong to the page and are lent to the rows that show them, so their owner is the hidden
 * store whenever no row holds them.
 */
#include "screens/ton_video/eingangsliste.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/ton_video/ton_video_offen.h"
#include "utils/ton_video/inputliste.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/dialoge/app_dialog.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"
#include "views/stil/gewerk_farbe.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/lese_fortschritt.h"
#include "views/stil/icons.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/listen/sicht_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "utils/dateien/speichern.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <utility>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <optional>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The conflict colour: a socket or box output with two or more entries, and the frame and warning
// sign of an input row that carries a warning. It is a function so that the colour is asked for
// again at each use.
QColor ilRot() { return gewerkFarbe(0xFFC62828, 0xFFA32D2D); }
// Used by the 48 V switch while it is on, for its fill, its border and its text.
QColor ilOrange() { return gewerkFarbe(0xFFEF6C00, 0xFFBA7517); }
// A socket that holds exactly one input.
QColor ilGruen() { return QColor(0x1D, 0x9E, 0x75); }
// A box output that holds exactly one output, and the title above the output cells of a card.
QColor ilAmber() { return QColor(0xD0, 0x8A, 0x2E); }

// Shared by the column heads and the section titles of the page. AbsoluteSpacing means the 0.4 is
// added in pixels between letters, not as a percentage.
QFont spaltenStil() {
    QFont f = schrift(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return f;
}

// A column: fixed width (> 0) or a share of what is left (< 0, the share negated).
struct Spalte {
    // Both wordings of the heading. kopfBauen picks one when the head is made, so the table itself
    // does not depend on the language.
    const char16_t *de, *en;
    // For example 56 is a column of exactly 56 pixels, while -3 and -2 become layout stretches 3
    // and 2, so the first of the two gets about one and a half times the room of the second.
    int breite;
};
// Used by the heads and by the rows for their side margins; different values would move the
// headings off their columns.
constexpr int kZeilenRand = 6;

// _EingangZeile picks its columns from this list by index, 0 to 8, so the order here and the
// indices there must change together. In a row 1000 wide the margins take 12, the ten gaps 60, the
// fixed columns 254 and the warning sign and delete button 54. The remaining 620 are split into 12
// shares, which gives QUELLE about 155 and PLATZ about 103, unless a cell's own minimum is larger.
const QList<Spalte>& eingangSpalten() {
    static const QList<Spalte> s{{u"KANAL", u"CHANNEL", 56},  {u"QUELLE", u"SOURCE", -3},   {u"PLATZ", u"PLACE", -2},
                                 {u"MIKROFON", u"MICROPHONE", -2}, {u"STATIV", u"STAND", -2}, {u"STAGEBOX", u"STAGEBOX", 84},
                                 {u"BUCHSE", u"SOCKET", 64}, {u"48 V", u"48 V", 50},     {u"NOTIZ", u"NOTE", -3}};
    return s;
}
// The same rule for the outputs: _AusgangZeile addresses these eight entries by index 0 to 7.
// Column 1 holds a small container with the free text cell and its menu button, not a bare cell.
const QList<Spalte>& ausgangSpalten() {
    static const QList<Spalte> s{{u"WEG", u"SEND", 66},      {u"WAS", u"WHAT", -2},          {u"FÜR", u"FOR", -2},
                                 {u"GERÄT", u"DEVICE", -2},  {u"STAGEBOX", u"STAGEBOX", 84}, {u"AUSGANG", u"OUTPUT", 64},
                                 {u"PLATZ", u"PLACE", -2},   {u"NOTIZ", u"NOTE", -3}};
    return s;
}

// Heads and rows both place their columns through this function, so a column follows one width
// rule in both. The negated share becomes the stretch factor: -2 is added with stretch 2.
void spalteSetzen(QHBoxLayout* z, QWidget* w, const Spalte& s) {
    if (s.breite > 0) {
        w->setFixedWidth(s.breite);
        z->addWidget(w);
    } else {
        w->setMinimumWidth(0);
        z->addWidget(w, -s.breite);
    }
}

// `rechts` is extra margin on the right, as wide as the controls that the rows carry after their
// last column. Without it the stretched columns of the head would be wider than those of the rows
// and the headings would drift to the right.
QWidget* kopfBauen(const QList<Spalte>& spalten, int rechts, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* z = new QHBoxLayout(w);
    z->setContentsMargins(kZeilenRand, 0, kZeilenRand + rechts, 2);
    z->setSpacing(6);
    // The new widget itself serves for the lookup of the language when there is no parent.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : w);
    for (const Spalte& s : spalten) {
        auto* t = new ThemaLabel(l.waehle(QString::fromUtf16(s.de), QString::fromUtf16(s.en)), 0xFF5C5B56, 0xFF888780, w);
        t->setFont(spaltenStil());
        spalteSetzen(z, t, s);
    }
    return w;
}

// Searches the current production's list from the front and returns a pointer into it, or null
// when there is no production or no such id. Callers use the pointer at once and keep only the id,
// because an edit of the list can move or remove the entry.
const TonEingang* eingangMitId(const AppState& s, const QString& id) {
    if (const Production* p = s.currentProduction())
        for (const TonEingang& e : p->inputliste)
            if (e.id == id) return &e;
    return nullptr;
}
// The counterpart for outputs, with the same limits on how long the pointer may be kept.
const TonAusgang* ausgangMitId(const AppState& s, const QString& id) {
    if (const Production* p = s.currentProduction())
        for (const TonAusgang& a : p->ausgaenge)
            if (a.id == id) return &a;
    return nullptr;
}

// Gives the short label of an input: channel " 5 " and source "Kick" become "5 Kick", a blank
// channel gives "Kick", and two blank fields give an empty string without a stray space.
QString kanalUndQuelle(const TonEingang& e) {
    QStringList t{e.kanal.trimmed(), e.quelle.trimmed()};
    // A null QString compares equal to an empty one, so this also drops fields that held nothing
    // but blanks before the trim.
    t.removeAll(QString());
    return t.join(QLatin1Char(' '));
}

// The 48 V switch.
class PhantomSchalter : public Hoverable {
public:
    // Only displays a state. A tap does not flip `an_`; the owning row sets the tap, writes the
    // new value to the state and brings it back through setAn, so the switch cannot show something
    // the record does not hold.
    explicit PhantomSchalter(QWidget* parent) : Hoverable(parent) {
        setFixedHeight(30);
        setDruckSkala(0.97);
        const AppLocalizations& l = AppLocalizations::of(parent);
        setToolTip(l.waehle(QStringLiteral("Phantomspeisung 48 V"), QStringLiteral("Phantom power 48 V")));
    }
    // Repaints and reports nothing, so filling a row from the state does not start another edit.
    void setAn(bool an) {
        an_ = an;
        update();
    }
    bool an() const { return an_; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of half a pixel puts the one pixel pen on the middle of a pixel, which keeps
        // the straight edges sharp under antialiasing.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const Theme& t = AppTheme::aktuell();
        if (an_) {
            p.setBrush(mitDeckkraft(ilOrange(), 0.2));
            p.setPen(QPen(mitDeckkraft(ilOrange(), 0.8), 1));
        } else {
            p.setBrush(istHovered() ? gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A) : QColor(Qt::transparent));
            p.setPen(QPen(t.linie, 1));
        }
        p.drawRoundedRect(r, 6, 6);
        p.setFont(schrift(11, QFont::ExtraBold));
        p.setPen(an_ ? ilOrange() : gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("48 V"));
    }

private:
    bool an_ = false;
};

}  // namespace

// ---- _BoxWahl ---------------------------------------------------------------------------------

_BoxWahl::_BoxWahl(AppState& state, std::function<void(const QString&)> gewaehlt, QWidget* parent)
    : Hoverable(parent), state_(state), gewaehlt_(std::move(gewaehlt)) {
    setFixedHeight(34);
    setToolTip(AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this)
                   .waehle(QStringLiteral("Stagebox wählen"), QStringLiteral("Choose stagebox")));
    // The menu is made afresh at each tap, so it lists the boxes as they are at that moment. popup
    // returns at once instead of waiting for a choice, and the point (0, height()) opens the menu
    // directly below the button.
    setTap([this] {
        QMenu* m = menueBauen();
        m->popup(mapToGlobal(QPoint(0, height())));
    });
}

// Changes the display only and does not call `gewaehlt_`. The stored name also decides which entry
// menueBauen sets in bold.
void _BoxWahl::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
}

QMenu* _BoxWahl::menueBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* m = new QMenu(this);
    // Each tap makes a new menu as a child of the button. With this attribute it goes when it
    // closes; otherwise the old menus would pile up until the button itself is destroyed.
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->setMinimumWidth(200);
    m->setMaximumWidth(340);
    // `key` becomes the object name, `text` is what the user reads and `wert` is what the callback
    // receives. They differ because the text can carry the location or a plus sign that must not
    // end up in the record.
    const auto eintrag = [this, m](const QString& key, const QString& text, const QString& wert, bool fett) {
        QAction* a = m->addAction(text);
        a->setObjectName(key);
        if (fett) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        connect(a, &QAction::triggered, this, [this, wert] {
            // "#neu" is a marker and not a box name. Here the box is created first and its own
            // name is then passed on, so the row that opened the menu is assigned to the box just
            // made.
            if (wert == u"#neu") {
                const Stagebox neu = AppStateMediaListOps::stageboxAnlegen(state_);
                if (gewaehlt_) gewaehlt_(neu.name);
            } else if (gewaehlt_) {
                gewaehlt_(wert);
            }
        });
    };
    // Passes an empty string, which takes the row out of its box.
    eintrag(QStringLiteral("box-wahl-"), l.waehle(QStringLiteral("Keine Stagebox"), QStringLiteral("No stagebox")), {}, false);
    // The entries come from the computed occupancy and not from the stored boxes alone. Where
    // `b.box` is null there is no stored record, and the entry shows the bare name.
    if (const Production* p = state_.currentProduction())
        for (const BoxBelegung& b : stageboxBelegung(*p)) {
            // A box "SB1" at "Left" reads "SB1 · Left", but the value handed on is just "SB1". A
            // blank location leaves the separator out.
            const QString ort = b.ort().trimmed();
            eintrag(QStringLiteral("box-wahl-") + b.name,
                    b.box && !ort.isEmpty() ? b.name + QStringLiteral(" · ") + ort : b.name, b.name,
                    gleicheBox(b.name, name_));
        }
    eintrag(QStringLiteral("box-wahl-neu"), QStringLiteral("+ ") + l.waehle(QStringLiteral("Neue Stagebox"), QStringLiteral("New stagebox")),
            QStringLiteral("#neu"), false);
    return m;
}

void _BoxWahl::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    p.setPen(QPen(t.linie, 1));
    p.setBrush(istHovered() ? t.eingabe : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // Keeps the name clear of the arrow. In a column 84 wide the name gets the 64 pixels from 4 to
    // 68, and the arrow is drawn in the 16 pixels from 66 on. A longer name is cut with an
    // ellipsis.
    const QRect textRaum = rect().adjusted(4, 0, -16, 0);
    p.setFont(schrift(12.5, QFont::DemiBold));
    p.setPen(t.text);
    p.drawText(textRaum, Qt::AlignCenter, QFontMetrics(p.font()).elidedText(name_, Qt::ElideRight, textRaum.width()));
    p.setFont(iconSchrift(14));
    p.setPen(t.textLeise);
    p.drawText(QRect(width() - 18, 0, 16, height()), Qt::AlignCenter, iconText(ic::arrow_drop_down));
}

// ---- Rows -------------------------------------------------------------------------------------

_EingangZeile::_EingangZeile(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // The constructor builds the widgets once and without content. A record arrives with zeigen,
    // which can be called again with another id, so nothing here may capture a particular record.
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(kZeilenRand, 3, kZeilenRand, 3);
    z->setSpacing(6);
    using F = std::optional<QString> AppStateMediaListOps::EingangAenderung::*;
    const QList<Spalte>& sp = eingangSpalten();
    // Makes a text cell bound to one member of EingangAenderung through a member pointer. On an
    // edit just that optional gets a value and the others stay empty, so typing in one column does
    // not write the other fields. `id_` is read when the edit happens, so the cell follows the row
    // to its next record.
    const auto feld = [&](F f, int spalte, _Cell::Optionen o = {}) {
        auto* c = new _Cell({}, [this, f](const QString& t) {
            AppStateMediaListOps::EingangAenderung a;
            a.*f = t;
            AppStateMediaListOps::eingangAendern(state_, id_, a);
        }, o, this);
        spalteSetzen(z, c, sp[spalte]);
        // The order of these appends is a contract with zeigen, which fills the cells by position:
        // kanal, quelle, platz, mikrofon, stativ, buchse, notiz. The box button and the 48 V
        // switch are not in the list and are filled on their own.
        zellen_ << c;
        return c;
    };
    _Cell* kanal = feld(&AppStateMediaListOps::EingangAenderung::kanal, 0,
                        {.mittig = true, .textStil = schrift(14, QFont::ExtraBold)});
    // Copies the palette and replaces one role, so the field keeps its other colours.
    QPalette kp = kanal->zeile()->palette();
    kp.setColor(QPalette::Text, gewerkQFarbe(QStringLiteral("audio")));
    kanal->zeile()->setPalette(kp);
    feld(&AppStateMediaListOps::EingangAenderung::quelle, 1);
    feld(&AppStateMediaListOps::EingangAenderung::platz, 2);
    feld(&AppStateMediaListOps::EingangAenderung::mikrofon, 3);
    feld(&AppStateMediaListOps::EingangAenderung::stativ, 4);
    box_ = new _BoxWahl(state_, [this](const QString& name) {
        AppStateMediaListOps::eingangAendern(state_, id_, {.stagebox = name});
    }, this);
    spalteSetzen(z, box_, sp[5]);
    feld(&AppStateMediaListOps::EingangAenderung::buchse, 6, {.mittig = true});
    auto* phantom = new PhantomSchalter(this);
    // Negates the value in the record and not the one on the switch. If the record has gone in the
    // meantime the tap does nothing.
    phantom->setTap([this] {
        if (const TonEingang* e = eingangMitId(state_, id_))
            AppStateMediaListOps::eingangAendern(state_, id_, {.phantom = !e->phantom});
    });
    phantom_ = phantom;
    spalteSetzen(z, phantom_, sp[7]);
    feld(&AppStateMediaListOps::EingangAenderung::notiz, 8);
    warnMarke_ = new QLabel(this);
    // This width and the 30 of the delete button below are counted into the right margin in
    // _EingangKopf; changing one of them means changing that sum too.
    warnMarke_->setFixedWidth(24);
    warnMarke_->setFont(iconSchrift(18));
    warnMarke_->setAlignment(Qt::AlignCenter);
    z->addWidget(warnMarke_);
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    auto* weg = _deleteBtn(l.waehle(QStringLiteral("Eingang löschen"), QStringLiteral("Delete input")),
                           [this] { AppStateMediaListOps::eingangLoeschen(state_, id_); }, this);
    weg->setFixedWidth(30);
    weg->setObjectName(QStringLiteral("eingang-loeschen"));
    z->addWidget(weg);
}

void _EingangZeile::zeigen(const QString& id, const QString& warnung) {
    // Set before anything is filled, because the callbacks of the cells, the box button, the
    // switch and the delete button all address the record through it.
    id_ = id;
    setObjectName(QStringLiteral("eingang-") + id);
    const TonEingang* e = eingangMitId(state_, id);
    // When the id is not found, only the id and the object name have changed; the cells are left
    // as they were.
    if (!e) return;
    // `schluessel` and `werte` run parallel to `zellen_`. A new cell in the constructor needs an
    // entry at the same position in both, or the loop below puts texts into the wrong column or
    // reads past the end of the arrays.
    static const char16_t* const schluessel[] = {u"kanal", u"quelle", u"platz", u"mikrofon", u"stativ", u"buchse", u"notiz"};
    const QString werte[] = {e->kanal, e->quelle, e->platz, e->mikrofon, e->stativ, e->buchse, e->notiz};
    for (int i = 0; i < zellen_.size(); ++i) {
        zellen_[i]->setObjectName(QStringLiteral("eingang-") + QString::fromUtf16(schluessel[i]) + QLatin1Char('-') + id);
        zellen_[i]->setZellText(werte[i]);
    }
    box_->setObjectName(QStringLiteral("eingang-stagebox-") + id);
    box_->setName(e->stagebox);
    phantom_->setObjectName(QStringLiteral("eingang-48v-") + id);
    // The cast relies on the constructor, which puts nothing but a PhantomSchalter into
    // `phantom_`. The member has a more general type because the class exists only inside this
    // file.
    static_cast<PhantomSchalter*>(phantom_)->setAn(e->phantom);
    warnMarke_->setObjectName(QStringLiteral("eingang-doppelt-") + id);
    // The colour used in paintEvent depends on whether there is a warning, so the row is repainted
    // when the text changes and not at each refresh.
    if (warnung != warnung_) {
        warnung_ = warnung;
        update();
    }
    // The sign is emptied and not hidden: a hidden widget gives up its place in the layout, and
    // the columns of this row would then no longer match those of the others.
    warnMarke_->setText(warnung.isEmpty() ? QString() : iconText(ic::warning));
    warnMarke_->setToolTip(warnung);
    QPalette wp = warnMarke_->palette();
    wp.setColor(QPalette::WindowText, ilRot());
    warnMarke_->setPalette(wp);
}

// Without a warning an invalid colour is passed, with one the conflict red.
void _EingangZeile::paintEvent(QPaintEvent*) { listenZeileMalen(this, warnung_.isEmpty() ? QColor() : ilRot()); }

_AusgangZeile::_AusgangZeile(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(kZeilenRand, 3, kZeilenRand, 3);
    z->setSpacing(6);
    using F = std::optional<QString> AppStateMediaListOps::AusgangAenderung::*;
    const QList<Spalte>& sp = ausgangSpalten();
    // Unlike the helper of the input row, this one does not place the cell. The cell for the kind
    // has to go into a container of its own, so each caller decides where the cell belongs. The
    // order of the calls still sets the order of `zellen_`: weg, art, fuer, geraet, buchse, platz,
    // notiz.
    const auto zelle = [&](F f, _Cell::Optionen o = {}) {
        auto* c = new _Cell({}, [this, f](const QString& t) {
            AppStateMediaListOps::AusgangAenderung a;
            a.*f = t;
            AppStateMediaListOps::ausgangAendern(state_, id_, a);
        }, o, this);
        zellen_ << c;
        return c;
    };
    _Cell* weg = zelle(&AppStateMediaListOps::AusgangAenderung::weg,
                       {.platzhalter = QStringLiteral("Aux 1"), .mittig = true, .textStil = schrift(13, QFont::ExtraBold)});
    QPalette wp = weg->zeile()->palette();
    wp.setColor(QPalette::Text, gewerkQFarbe(QStringLiteral("audio")));
    weg->zeile()->setPalette(wp);
    spalteSetzen(z, weg, sp[0]);
    // The kind: typed freely, or one of the usual words from the menu beside it.
    auto* art = new QWidget(this);
    auto* al = new QHBoxLayout(art);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(2);
    // The stretch gives the text cell whatever the button next to it leaves of the column.
    al->addWidget(zelle(&AppStateMediaListOps::AusgangAenderung::art), 1);
    auto* wahl = new QPushButton(iconText(ic::arrow_drop_down), art);
    wahl->setFont(iconSchrift(16));
    wahl->setFlat(true);
    wahl->setFixedWidth(22);
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    wahl->setToolTip(l.waehle(QStringLiteral("Wedge, In-Ear, Sidefill …"), QStringLiteral("Wedge, in-ear, sidefill …")));
    // Built once with the button, since the words do not depend on the production. They are stored
    // as they stand, whichever language is in use.
    auto* menue = new QMenu(wahl);
    for (const char* wort : {"Wedge", "In-Ear", "Sidefill", "Fill", "Drumfill", "Kopfhörer"}) {
        const QString w = QString::fromUtf8(wort);
        // The choice goes to the state and not into the cell; the cell shows it when the row is
        // filled again.
        connect(menue->addAction(w), &QAction::triggered, this,
                [this, w] { AppStateMediaListOps::ausgangAendern(state_, id_, {.art = w}); });
    }
    wahl->setMenu(menue);
    // Kept as a member so that zeigen can give the button an object name with the record's id.
    artWahl_ = wahl;
    al->addWidget(wahl);
    spalteSetzen(z, art, sp[1]);
    spalteSetzen(z, zelle(&AppStateMediaListOps::AusgangAenderung::fuer), sp[2]);
    spalteSetzen(z, zelle(&AppStateMediaListOps::AusgangAenderung::geraet), sp[3]);
    box_ = new _BoxWahl(state_, [this](const QString& name) {
        AppStateMediaListOps::ausgangAendern(state_, id_, {.stagebox = name});
    }, this);
    spalteSetzen(z, box_, sp[4]);
    spalteSetzen(z, zelle(&AppStateMediaListOps::AusgangAenderung::buchse, {.mittig = true}), sp[5]);
    spalteSetzen(z, zelle(&AppStateMediaListOps::AusgangAenderung::platz), sp[6]);
    spalteSetzen(z, zelle(&AppStateMediaListOps::AusgangAenderung::notiz), sp[7]);
    auto* loeschen = _deleteBtn(l.waehle(QStringLiteral("Ausgang löschen"), QStringLiteral("Delete output")),
                                [this] { AppStateMediaListOps::ausgangLoeschen(state_, id_); }, this);
    loeschen->setFixedWidth(30);
    loeschen->setObjectName(QStringLiteral("ausgang-loeschen"));
    z->addWidget(loeschen);
}

// Works like the zeigen of the input row, but takes no warning: two outputs on one number are
// marked on the box's card and not in this table.
void _AusgangZeile::zeigen(const QString& id) {
    id_ = id;
    setObjectName(QStringLiteral("ausgang-") + id);
    const TonAusgang* a = ausgangMitId(state_, id);
    if (!a) return;
    // Follows the order in which the constructor called `zelle`, and `werte` must match it
    // position by position.
    static const char16_t* const schluessel[] = {u"weg", u"art", u"fuer", u"geraet", u"buchse", u"platz", u"notiz"};
    const QString werte[] = {a->weg, a->art, a->fuer, a->geraet, a->buchse, a->platz, a->notiz};
    for (int i = 0; i < zellen_.size(); ++i) {
        zellen_[i]->setObjectName(QStringLiteral("ausgang-") + QString::fromUtf16(schluessel[i]) + QLatin1Char('-') + id);
        zellen_[i]->setZellText(werte[i]);
    }
    box_->setObjectName(QStringLiteral("ausgang-stagebox-") + id);
    box_->setName(a->stagebox);
    artWahl_->setObjectName(QStringLiteral("ausgang-art-wahl-") + id);
}

void _AusgangZeile::paintEvent(QPaintEvent*) { listenZeileMalen(this, {}); }

// The sum stands for what an input row has to the right of its last column: the 24 of the warning
// sign, the 30 of the delete button and the two gaps of 6 in front of them, 66 in all.
QWidget* _EingangKopf(QWidget* parent) { return kopfBauen(eingangSpalten(), 24 + 30 + 12, parent); }
// An output row has no warning sign, so the button and one gap remain: 36.
QWidget* _AusgangKopf(QWidget* parent) { return kopfBauen(ausgangSpalten(), 30 + 6, parent); }

// ---- _BoxName ---------------------------------------------------------------------------------

_BoxName::_BoxName(const QString& name, std::function<void(const QString&)> neu, QWidget* parent)
    : QWidget(parent), uebernommen_(name), neu_(std::move(neu)) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    feld_ = new QLineEdit(name, this);
    feld_->setAlignment(Qt::AlignCenter);
    feld_->setFont(schrift(13, QFont::ExtraBold));
    // Leaving the field takes the name over as well as Return does; the filter catches that moment
    // without a subclass of QLineEdit.
    feld_->installEventFilter(this);
    l->addWidget(feld_);
    connect(feld_, &QLineEdit::returnPressed, this, [this] { _uebernehmen(); });
}

// `uebernommen_` always moves on, but the visible text is left alone while the field has the
// focus, so a refresh of the card does not overwrite what is being typed.
void _BoxName::setName(const QString& name) {
    uebernommen_ = name;
    if (!feld_->hasFocus()) feld_->setText(name);
}

void _BoxName::_uebernehmen() {
    const QString t = feld_->text().trimmed();
    // An empty name or one equal to the last accepted name is not passed on. This also keeps
    // Return followed by leaving the field from reporting the same name twice.
    if (t.isEmpty() || t == uebernommen_) return;
    // Stored before the callback runs. If the change makes the field lose its focus, the second
    // call finds the name already accepted and stops.
    uebernommen_ = t;
    if (neu_) neu_(t);
}

bool _BoxName::eventFilter(QObject* o, QEvent* e) {
    if (o == feld_ && e->type() == QEvent::FocusOut) _uebernehmen();
    // The event goes on to the field, which still needs it for its own handling of the focus.
    return QWidget::eventFilter(o, e);
}

// ---- Stage-box cards --------------------------------------------------------------------------

// A socket or output cell of a card.
class BuchsenZelle : public Hoverable {
public:
    // One cell stands for one number of the box. `marke` is that number and stays fixed for the
    // life of the cell, while `deckung` sets how strong the fill is once the cell has a colour.
    BuchsenZelle(const QString& marke, qreal deckung, QWidget* parent)
        : Hoverable(parent), marke_(marke), deckung_(deckung) {
        // Room for the mark from 2 to 16 and two text lines of 14 each below it, ending at 44.
        setFixedHeight(48);
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setDruckSkala(0.97);
    }
    std::optional<bool> frei() const { return frei_; }
    void setFrei(bool frei) { frei_ = frei; }
    // Returns early on equal content, so that refreshing a whole card repaints just the cells that
    // changed.
    void setze(const QStringList& zeilen, const QColor& farbe) {
        if (zeilen == zeilen_ && farbe == farbe_) return;
        zeilen_ = zeilen;
        farbe_ = farbe;
        update();
    }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& t = AppTheme::aktuell();
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (farbe_.isValid()) {
            p.setBrush(mitDeckkraft(farbe_, deckung_));
            p.setPen(QPen(mitDeckkraft(farbe_, 0.6), 1));
        } else {
            // Hover is shown only where a tap would do something, which means on free cells.
            p.setBrush(istHovered() && hatTap() ? t.eingabe : QColor(Qt::transparent));
            p.setPen(QPen(t.linie, 1));
        }
        p.drawRoundedRect(r, 5, 5);
        const QColor tf = farbe_.isValid() ? farbe_ : t.textLeise;
        p.setPen(tf);
        p.setFont(schrift(9.5, QFont::ExtraBold));
        p.drawText(QRect(4, 2, width() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter, marke_);
        p.setFont(schrift(10));
        const QFontMetrics fm(p.font());
        // At most two lines fit. Further entries on the same number can be read in the tooltip,
        // which lists them all.
        for (int i = 0; i < qMin<qsizetype>(2, zeilen_.size()); ++i)
            p.drawText(QRect(4, 16 + i * 14, width() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(zeilen_[i], Qt::ElideRight, width() - 8));
    }

private:
    QString marke_;
    QStringList zeilen_;
    // Invalid means that nothing is plugged in; malen then draws a plain outline.
    QColor farbe_;
    qreal deckung_;
    // Empty until the first fill, and so equal to neither true nor false. That makes the first
    // pass in zeigen set the tap and the pointer whatever the state of the socket.
    std::optional<bool> frei_;
};

namespace {

// `wert` is written only on success. With bounds from 1 a text that reads as 0 is refused, with
// bounds from 0 it is accepted. A leading plus sign is refused even when the number behind it
// would be in range.
bool zahlImBereich(const QString& text, int64_t von, int64_t bis, int64_t& wert) {
    const std::optional<int64_t> n = buchseNr(text);
    if (!n || *n < von || *n > bis || text.trimmed().startsWith(QLatin1Char('+'))) return false;
    wert = *n;
    return true;
}

}  // namespace

_StageboxKarte::_StageboxKarte(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 12);
    v->setSpacing(8);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    // `name_` is the key by which the box is found, so the old name goes along with the new one.
    // It is read at the time of the edit and replaced by the next zeigen.
    nameFeld_ = new _BoxName({}, [this](const QString& neu) {
        AppStateMediaListOps::stageboxSetzen(state_, name_, {.neuerName = neu});
    }, this);
    nameFeld_->setFixedWidth(96);
    kopf->addWidget(nameFeld_);
    ort_ = new _Cell({}, [this](const QString& t) { AppStateMediaListOps::stageboxSetzen(state_, name_, {.ort = t}); },
                     {.platzhalter = l.waehle(QStringLiteral("Ort"), QStringLiteral("Location"))}, this);
    kopf->addWidget(ort_, 1);
    kopf->addWidget(new QLabel(l.waehle(QStringLiteral("Ein"), QStringLiteral("In")), this));
    // A text that is no number from 1 to the maximum changes nothing, so a box cannot be given
    // zero sockets here.
    buchsen_ = new _Cell({}, [this](const QString& t) {
        int64_t n = 0;
        if (zahlImBereich(t, 1, kBoxBuchsenMax, n)) AppStateMediaListOps::stageboxSetzen(state_, name_, {.buchsen = n});
    }, {.mittig = true}, this);
    buchsen_->setFixedWidth(52);
    buchsen_->setToolTip(l.waehle(QStringLiteral("Buchsen"), QStringLiteral("Sockets")));
    kopf->addWidget(buchsen_);
    kopf->addWidget(new QLabel(l.waehle(QStringLiteral("Aus"), QStringLiteral("Out")), this));
    ausgaenge_ = new _Cell({}, [this](const QString& t) {
        int64_t n = 0;
        // For outputs an emptied cell has a meaning of its own: it stores 0. zeigen does the
        // reverse and shows a stored 0 as an empty cell.
        if (t.trimmed().isEmpty()) AppStateMediaListOps::stageboxSetzen(state_, name_, {.ausgaenge = 0});
        else if (zahlImBereich(t, 0, kBoxAusgaengeMax, n)) AppStateMediaListOps::stageboxSetzen(state_, name_, {.ausgaenge = n});
    }, {.mittig = true}, this);
    ausgaenge_->setFixedWidth(52);
    ausgaenge_->setToolTip(l.waehle(QStringLiteral("Ausgänge der Box"), QStringLiteral("Outputs of the box")));
    kopf->addWidget(ausgaenge_);
    // A count cell shows what is stored once it is left: a text it ignored must not
    // stay on screen as if it were the box's count.
    for (_Cell* c : {buchsen_, ausgaenge_}) c->editor()->installEventFilter(this);
    // Deletes by record id and not by name. zeigen keeps the button hidden unless there is a
    // record and nothing refers to the box.
    loeschen_ = _deleteBtn(l.waehle(QStringLiteral("Stagebox entfernen"), QStringLiteral("Remove stagebox")),
                           [this] { AppStateMediaListOps::stageboxLoeschen(state_, boxId_); }, this);
    loeschen_->setObjectName(QStringLiteral("stagebox-loeschen"));
    kopf->addWidget(loeschen_);
    v->addLayout(kopf);
    // Holds one content widget with both grids, which zeigen makes and, when needed, replaces as a
    // whole.
    raster_ = new QVBoxLayout;
    raster_->setContentsMargins(0, 0, 0, 0);
    v->addLayout(raster_);
}

bool _StageboxKarte::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        for (_Cell* c : {buchsen_, ausgaenge_})
            if (o == c->editor() && c->zeile() && c->text() != c->stand()) c->zeile()->setText(c->stand());
    return QWidget::eventFilter(o, e);
}

// Fills the head first, then works out what each number shows, then makes or keeps the grids,
// brings their length in line with the counts and finally fills the cells. The pointers inside `b`
// are used during this call only; the closures made below carry copies of the name and the number.
void _StageboxKarte::zeigen(const BoxBelegung& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    name_ = b.name;
    // The same form of the name as the key in _InputView::aufbauen, so "SB1" and "sb1 " belong to
    // one card. The object names of the parts are built from it.
    schluessel_ = b.name.trimmed().toLower();
    // Empty when rows name a box for which there is no stored record.
    boxId_ = b.box ? b.box->id : QString();
    setObjectName(QStringLiteral("stagebox-") + schluessel_);
    nameFeld_->setObjectName(QStringLiteral("stagebox-name-") + schluessel_);
    nameFeld_->setName(b.name);
    ort_->setZellText(b.box ? b.box->ort : QString());
    buchsen_->setObjectName(QStringLiteral("stagebox-buchsen-") + schluessel_);
    buchsen_->setZellText(b.box ? QString::number(b.box->buchsen) : QString());
    // The cell holds the stored count, the placeholder the count that the grid below uses. A box
    // without a record therefore shows an empty cell with the effective number in it as a hint.
    buchsen_->setPlatzhalter(QString::number(b.buchsen));
    ausgaenge_->setObjectName(QStringLiteral("stagebox-ausgaenge-") + schluessel_);
    ausgaenge_->setZellText(b.box && b.box->ausgaenge >= 1 ? QString::number(b.box->ausgaenge) : QString());
    ausgaenge_->setPlatzhalter(QString::number(b.ausgaenge));
    // Entries that name the box but have no usable number count as well, so a box that a row still
    // refers to cannot be removed here.
    const bool leer = b.eingaengeAnBuchse.isEmpty() && b.ohneBuchse.isEmpty() && b.ausgaengeAnNummer.isEmpty() &&
                      b.ausgaengeOhneNummer.isEmpty();
    loeschen_->setVisible(leer && b.box);

    // What each socket and output cell shows.
    struct Zelle {
        QStringList zeilen, tipp;
        QColor farbe;
        bool frei = true;
    };
    // Works out one socket. With two inputs in it the cell lists both, turns red and has "Plugged
    // twice" as the first line of its tooltip. One input makes it green. With none it has no
    // colour and is free.
    const auto buchse = [&](int64_t n) {
        Zelle z;
        // value returns an empty list for a number nobody uses, so unused sockets need no case of
        // their own.
        const QList<const TonEingang*> drin = b.eingaengeAnBuchse.value(n);
        for (const TonEingang* e : drin) {
            z.zeilen << kanalUndQuelle(*e);
            // One tooltip line per input, without its blank fields: channel 5, source "Kick", no
            // microphone and phantom on give "5 · Kick · 48 V".
            QStringList t{e->kanal.trimmed(), e->quelle.trimmed(), e->mikrofon.trimmed(),
                          e->phantom ? QStringLiteral("48 V") : QString()};
            t.removeAll(QString());
            z.tipp << t.join(QStringLiteral(" · "));
        }
        if (drin.size() >= 2) z.tipp.prepend(l.waehle(QStringLiteral("Doppelt gesteckt"), QStringLiteral("Plugged twice")));
        z.farbe = drin.size() >= 2 ? ilRot() : drin.size() == 1 ? ilGruen() : QColor();
        z.frei = drin.isEmpty();
        return z;
    };
    // The same for an output number, with the send and the kind as the visible line, such as "Aux
    // 1 Wedge". A single output is amber, so outputs look different from plugged inputs.
    const auto ausgang = [&](int64_t n) {
        Zelle z;
        const QList<const TonAusgang*> drin = b.ausgaengeAnNummer.value(n);
        for (const TonAusgang* a : drin) {
            QStringList zeile{a->weg.trimmed(), a->art.trimmed()};
            zeile.removeAll(QString());
            z.zeilen << zeile.join(QLatin1Char(' '));
            QStringList t{a->weg.trimmed(), a->art.trimmed(), a->fuer.trimmed(), a->geraet.trimmed(), a->platz.trimmed()};
            t.removeAll(QString());
            z.tipp << t.join(QStringLiteral(" · "));
        }
        if (drin.size() >= 2) z.tipp.prepend(l.waehle(QStringLiteral("Doppelt gesteckt"), QStringLiteral("Plugged twice")));
        z.farbe = drin.size() >= 2 ? ilRot() : drin.size() == 1 ? ilAmber() : QColor();
        z.frei = drin.isEmpty();
        return z;
    };
    // A copy of the name, because the taps made from it run long after `b` is gone.
    const QString box = b.name;
    const auto setzen = [](BuchsenZelle* c, const Zelle& z, std::function<void()> belegen) {
        c->setze(z.zeilen, z.farbe);
        const QString tipp = z.tipp.join(QLatin1Char('\n'));
        if (c->toolTip() != tipp) c->setToolTip(tipp);
        // The tap and pointer change only with the socket's being free: a keystroke in
        // a row then touches nothing else of the card's cells.
        if (c->frei() == z.frei) return;
        c->setFrei(z.frei);
        // An occupied cell gets an empty function, which takes its former tap away; the hover
        // effect then stops too, since malen asks for a tap.
        c->setTap(z.frei ? std::move(belegen) : std::function<void()>());
        c->setZeiger(z.frei ? Qt::PointingHandCursor : Qt::ArrowCursor);
    };
    // Returns a closure for one number. A tap on a free socket opens the choice of inputs with the
    // card as its context.
    const auto buchseBelegen = [this, box](int64_t n) { return [this, box, n] { _buchseBelegen(this, state_, box, n); }; };
    // A free output cell creates a new output at once, without asking: cell 3 passes "A3" together
    // with the name of this box.
    const auto ausgangAnlegen = [this, box](int64_t n) {
        return [this, box, n] { AppStateMediaListOps::ausgangAnlegen(state_, QStringLiteral("A%1").arg(n), box); };
    };
    QStringList ohneBuchse, ohneNummer;
    for (const TonEingang* e : b.ohneBuchse) ohneBuchse << kanalUndQuelle(*e);
    // Outputs without a send name are left out of the list of names; they still count when the
    // line below decides whether it is shown.
    for (const TonAusgang* a : b.ausgaengeOhneNummer)
        if (!a->weg.trimmed().isEmpty()) ohneNummer << a->weg.trimmed();

    // The grids are made once per box, language and theme; a change of the counts adds
    // or removes cells at their ends and a keystroke in a row updates the cells in place,
    // so typing a socket number digit by digit never lays out the whole card again.
    const QString form = QStringList{schluessel_, l.waehle(QStringLiteral("de"), QStringLiteral("en")),
                                     QString::number(AppTheme::dunkel)}
                             .join(QChar(0x1e));
    if (!inhalt_ || form != rasterForm_) {
        rasterForm_ = form;
        ansichtWegraeumen(inhalt_);
        // The old cells are children of the old content and go with it. With both lists empty,
        // `anpassen` makes the cells again from number 1.
        buchsenZellen_.clear();
        ausgangZellen_.clear();
        auto* inhalt = new QWidget(this);
        inhalt_ = inhalt;
        raster_->addWidget(inhalt);
        inhalt->show();
        auto* v = new QVBoxLayout(inhalt);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        const auto gitter = [&] {
            auto* g = new QGridLayout;
            g->setSpacing(4);
            // All eight columns stretch equally, even those without a cell. With 12 sockets the
            // four cells of the second row therefore stay as wide as the eight above them.
            for (int i = 0; i < 8; ++i) g->setColumnStretch(i, 1);
            v->addLayout(g);
            return g;
        };
        const auto grauerText = [&] {
            auto* t = new ThemaLabel(QString(), 0xFF5C5B56, 0xFF888780, inhalt);
            t->setFont(schrift(11.5));
            t->setWordWrap(true);
            // Starts hidden; `zeile` further down shows it only when there is something to list.
            t->hide();
            v->addWidget(t);
            return t;
        };
        // The order of these calls is the order on the card: sockets, inputs without a socket,
        // title, output cells, outputs without a number.
        buchsenGitter_ = gitter();
        ohneBuchseText_ = grauerText();
        ohneBuchseText_->setObjectName(QStringLiteral("stagebox-ohne-buchse-") + schluessel_);
        auto* titel = new QLabel(l.waehle(QStringLiteral("AUSGÄNGE"), QStringLiteral("OUTPUTS")), inhalt);
        QFont f = schrift(10.5, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        titel->setFont(f);
        QPalette tp = titel->palette();
        tp.setColor(QPalette::WindowText, ilAmber());
        titel->setPalette(tp);
        titel->hide();
        v->addWidget(titel);
        ausgaengeTitel_ = titel;
        ausgangGitter_ = gitter();
        ohneNummerText_ = grauerText();
        ohneNummerText_->setObjectName(QStringLiteral("stagebox-ohne-nummer-") + schluessel_);
    }
    QWidget* inhalt = inhalt_;
    // Cells up to `anzahl`: the ones beyond go, the missing ones are made.
    const auto anpassen = [&](QGridLayout* g, QList<BuchsenZelle*>& zellen, int64_t anzahl, auto&& neu) {
        while (zellen.size() > anzahl) {
            // Not deleted at once: the cell may be the one under a press.
            BuchsenZelle* c = zellen.takeLast();
            // Taken out of the grid now because the widget itself lives on for a moment. Its place
            // is then free if the count grows again straight away.
            g->removeWidget(c);
            ansichtWegraeumen(c);
        }
        // Numbers start at 1 and the list has no holes, so the next missing number is its size
        // plus one. Going from 8 to 10 makes the cells 9 and 10 and leaves the first eight alone.
        for (int64_t n = zellen.size() + 1; n <= anzahl; ++n) {
            BuchsenZelle* c = neu(n);
            zellen << c;
            // Eight cells per line: number 8 goes to row 0, column 7, and number 9 to row 1,
            // column 0.
            g->addWidget(c, int((n - 1) / 8), int((n - 1) % 8));
        }
    };
    anpassen(buchsenGitter_, buchsenZellen_, b.buchsen, [&](int64_t n) {
        auto* c = new BuchsenZelle(QString::number(n), 0.18, inhalt);
        c->setObjectName(QStringLiteral("buchse-%1-%2").arg(schluessel_).arg(n));
        return c;
    });
    anpassen(ausgangGitter_, ausgangZellen_, b.ausgaenge, [&](int64_t n) {
        auto* c = new BuchsenZelle(QStringLiteral("A%1").arg(n), 0.16, inhalt);
        c->setObjectName(QStringLiteral("box-ausgang-%1-%2").arg(schluessel_).arg(n));
        return c;
    });
    // Passes over each cell at each refresh, which is cheap because unchanged content, tooltips
    // and taps are not set again. Cell n is at index n - 1.
    for (int64_t n = 1; n <= buchsenZellen_.size(); ++n) setzen(buchsenZellen_[n - 1], buchse(n), buchseBelegen(n));
    for (int64_t n = 1; n <= ausgangZellen_.size(); ++n) setzen(ausgangZellen_[n - 1], ausgang(n), ausgangAnlegen(n));
    // Writes a line such as "No socket: 5 Kick, 6 Snare" and hides the label when the list is
    // empty. The text is set only when it differs, because setting it can trigger a new layout of
    // the card.
    const auto zeile = [](QLabel* t, const QString& vorne, const QStringList& teile) {
        const QString text = teile.isEmpty() ? QString() : vorne + teile.join(QStringLiteral(", "));
        if (t->text() != text) t->setText(text);
        t->setVisible(!teile.isEmpty());
    };
    zeile(ohneBuchseText_, l.waehle(QStringLiteral("Ohne Buchse: "), QStringLiteral("No socket: ")), ohneBuchse);
    ausgaengeTitel_->setVisible(b.ausgaenge > 0);
    // The line stands whenever outputs have no number, even when none of them has a name.
    zeile(ohneNummerText_, l.waehle(QStringLiteral("Ausgänge ohne Nummer: "), QStringLiteral("Outputs without number: ")),
          ohneNummer.isEmpty() && !b.ausgaengeOhneNummer.isEmpty() ? QStringList{QString()} : ohneNummer);
}

void _StageboxKarte::paintEvent(QPaintEvent*) { listenZeileMalen(this, {}); }

// ---- Socket dialog ----------------------------------------------------------------------------

void _buchseBelegen(QWidget* kontext, AppState& state, const QString& box, int64_t buchse) {
    const Production* p = state.currentProduction();
    if (!p) return;
    const QString nr = QString::number(buchse);
    // With no inputs at all there is nothing to choose from, so the first one is created in this
    // socket without a dialog.
    if (p->inputliste.isEmpty()) {
        AppStateMediaListOps::eingangAnlegen(state, box, nr);
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // An input counts as plugged only if it names a box and its socket text yields a number. One
    // with a box but no number is still free, and its box then appears as the second line of its
    // entry.
    QList<const TonEingang*> frei, gesteckt;
    for (const TonEingang& e : p->inputliste)
        (e.stagebox.trimmed().isEmpty() || !buchseNr(e.buchse) ? frei : gesteckt) << &e;
    auto* liste = new QWidget;
    auto* v = new QVBoxLayout(liste);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // Makes one choice of the list: a title, an optional second line and the action behind it.
    const auto zeile = [&](const QString& key, const QString& titel, const QString& unter, std::function<void()> tun) {
        auto* k = new QPushButton(unter.isEmpty() ? titel : titel + QLatin1Char('\n') + unter, liste);
        k->setObjectName(key);
        k->setFlat(true);
        k->setFont(schrift(13, QFont::DemiBold));
        k->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
        // The window is looked up at the click and not here, because the list becomes part of the
        // dialog only later. The dialog is closed first and the action runs after that, so the
        // page updates without the dialog on top.
        QObject::connect(k, &QPushButton::clicked, k, [k, tun] {
            if (auto* d = qobject_cast<QDialog*>(k->window())) d->accept();
            tun();
        });
        v->addWidget(k);
    };
    const auto ueberschrift = [&](const QString& text) {
        auto* t = new QLabel(text.toUpper(), liste);
        QFont f = schrift(10.5, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        t->setFont(f);
        v->addWidget(t);
    };
    // An input with neither a channel nor a source gets a question mark, so that its entry can
    // still be read and pressed.
    const auto name = [](const TonEingang& e) {
        const QString n = kanalUndQuelle(e);
        return n.isEmpty() ? QStringLiteral("?") : n;
    };
    // `state` is captured by reference here and in the entries below, so it has to outlive the
    // dialog. The box name and the number are copies.
    zeile(QStringLiteral("buchse-neuer-eingang"),
          QStringLiteral("+ ") + l.waehle(QStringLiteral("Neuer Eingang hier"), QStringLiteral("New input here")), {},
          [&state, box, nr] { AppStateMediaListOps::eingangAnlegen(state, box, nr); });
    // The pointer is used only to build the entry. The button keeps a copy of the id, because the
    // input list can change while the dialog is open.
    const auto eintrag = [&](const TonEingang* e, const QString& unter) {
        zeile(QStringLiteral("buchse-stecken-") + e->id, name(*e), unter, [&state, id = e->id, box, nr] {
            // Box and socket change in one step. An input has just one place, so this also frees
            // the socket it came from.
            AppStateMediaListOps::eingangAendern(state, id, {.stagebox = box, .buchse = nr});
        });
    };
    if (!frei.isEmpty()) {
        ueberschrift(l.waehle(QStringLiteral("Noch ohne Buchse"), QStringLiteral("Not plugged in yet")));
        for (const TonEingang* e : frei) eintrag(e, e->stagebox);
    }
    if (!gesteckt.isEmpty()) {
        ueberschrift(l.waehle(QStringLiteral("Hierher umstecken"), QStringLiteral("Move here")));
        for (const TonEingang* e : gesteckt) eintrag(e, e->stagebox + QLatin1Char(' ') + e->buchse);
    }
    // Keeps a short list at the top instead of spreading the buttons over the minimum height.
    v->addStretch(1);
    liste->setMinimumHeight(380);
    auto* d = new AppDialog(kontext ? kontext->window() : nullptr,
                            box + l.waehle(QStringLiteral(", Buchse "), QStringLiteral(", socket ")) + nr, {}, ic::mic_none,
                            gewerkQFarbe(QStringLiteral("audio")), liste, {}, 440);
    d->setObjectName(QStringLiteral("buchse-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the function ends while the dialog is still up. This is why the
    // actions hold copies and the dialog deletes itself on closing.
    d->open();
}

// ---- Loading a table --------------------------------------------------------------------------

void _inputlisteLaden(QWidget* kontext, AppState& state) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // The selection also offers xls, numbers and ods, which are refused further down. That way
    // someone with such a file learns how to save it in a readable format instead of not finding
    // it at all.
    const std::optional<QString> pfad = dateiZumOeffnenWaehlen(
        kontext, l.waehle(QStringLiteral("Liste laden"), QStringLiteral("Load list")),
        {QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("txt"), QStringLiteral("xls"),
         QStringLiteral("numbers"), QStringLiteral("ods")});
    if (!pfad) return;
    // The file is read in the background, and the page can be closed meanwhile. The window is
    // tracked separately because it can outlive the page and still show the result.
    QPointer<QWidget> seite(kontext);
    QPointer<QWidget> fenster(kontext->window());
    // The language is kept as a plain bool, so the messages after reading do not need the page's
    // localisation object any more.
    const bool de = !l.istEnglisch();
    const auto waehle = [de](const QString& a, const QString& b) { return de ? a : b; };
    const auto melden = [fenster](const QString& text) {
        // Without a window there is nowhere to show a message, and it is dropped.
        if (!fenster) return;
        if (HinweisHost* host = HinweisHost::von(fenster)) host->zeigen({.text = text, .dauerMs = 3000});
    };
    const int punkt = pfad->lastIndexOf(QLatin1Char('.'));
    // "List.CSV" gives "csv", so the case of the ending does not matter. A path without a dot is
    // compared as a whole.
    const QString endung = (punkt < 0 ? *pfad : pfad->mid(punkt + 1)).toLower();
    if (endung != u"xlsx" && endung != u"csv" && endung != u"tsv" && endung != u"txt") {
        melden(waehle(QStringLiteral("Dieses Format kann Kulisso nicht lesen. Bitte in Excel oder Numbers als .xlsx oder "
                                     ".csv speichern."),
                      QStringLiteral("Kulisso cannot read this format. Please save it from Excel or Numbers as .xlsx or .csv.")));
        return;
    }
    QFuture<TabellenLesung> lesen = inputTabelleLesen(*pfad);
    // Serves the progress display. It belongs to the state and not to the page, so closing the
    // page does not end it, and it deletes itself when reading is finished.
    auto* waechter = new QFutureWatcher<TabellenLesung>(&state);
    QObject::connect(waechter, &QFutureWatcher<TabellenLesung>::finished, waechter, &QObject::deleteLater);
    // Set after the connection above, so that a reading which ends very quickly is not missed.
    waechter->setFuture(lesen);
    leseFortschrittZeigen(fenster, *pfad, waechter);
    // With `state` as context the continuation runs in the state's thread, where the production
    // and the widgets may be touched. `seite` has to be checked in it before use.
    lesen.then(&state, [seite, &state, melden, waehle](const TabellenLesung& lesung) {
        // No rows at all means that reading failed; the result then carries the reason in both
        // languages.
        if (!lesung.zeilen) {
            melden(waehle(QStringLiteral("Datei konnte nicht gelesen werden: ") + lesung.fehlerDe,
                          QStringLiteral("The file could not be read: ") + lesung.fehlerEn));
            return;
        }
        const std::optional<QList<QStringList>>& zeilen = lesung.zeilen;
        const auto laden = [&state, melden, waehle](const QList<QStringList>& z, bool ersetzen) {
            // Loads the rows and reports the outcome. A count below 1 leads to the hint about the
            // header row, since columns are recognised by their headings.
            const int n = AppStateMediaListOps::inputlisteLaden(state, z, ersetzen);
            if (n < 1)
                melden(waehle(QStringLiteral("Keine Spalten erkannt. Eine der ersten Zeilen braucht Überschriften wie Kanal, "
                                             "Quelle, Mikrofon, Stagebox, Buchse."),
                              QStringLiteral("No columns recognised. One of the first rows needs headers such as Channel, "
                                             "Source, Microphone, Stagebox, Socket.")));
            else
                melden(texte().anzahl(n, QStringLiteral("%1 Eingang geladen"), QStringLiteral("%1 Eingänge geladen"),
                                      QStringLiteral("%1 input loaded"), QStringLiteral("%1 inputs loaded")));
        };
        // Asked for only now, because the production can have changed while the file was being
        // read.
        const Production* p = state.currentProduction();
        // Nobody needs asking when the list is empty, and nobody can be asked when the page is
        // gone or hidden. In these cases the rows are appended, which leaves existing inputs in
        // place.
        if (!p || p->inputliste.isEmpty() || !seite || !seite->isVisible()) {
            laden(*zeilen, false);
            return;
        }
        // The loader's own title and question, not the CSV import's.
        _askAppendReplace(
            seite, waehle(QStringLiteral("In der Inputliste stehen schon Eingänge."), QStringLiteral("The input list already has inputs.")),
            [laden, z = *zeilen](std::optional<QString> antwort) {
                // Any other answer, and no answer as well, loads nothing. The rows are held as a
                // copy because the reply comes after the reading result has gone.
                if (antwort == u"replace") laden(z, true);
                else if (antwort == u"append") laden(z, false);
            },
            waehle(QStringLiteral("Die geladenen anhängen oder die Liste ersetzen?"),
                   QStringLiteral("Append the loaded ones or replace the list?")),
            waehle(QStringLiteral("Inputliste laden (Excel oder CSV)"), QStringLiteral("Load input list (Excel or CSV)")));
    });
}

// ---- The page ---------------------------------------------------------------------------------

namespace {

// Kinds of the page's rows.
enum Art { kFest = 0, kEingangKopf, kEingang, kAusgangKopf, kAusgang, kKarten };

// The least width at which a table is laid out. On a narrower page it keeps this width and is
// scrolled sideways.
constexpr int kTabellenBreite = 1000;
// Used when the number of cards per row is worked out and again when Halter places them. Both must
// use the same gap, or the last card would stick out.
constexpr int kKartenLuecke = 14;
// The list's side margin. It is taken off the viewport width twice wherever the usable width is
// computed.
constexpr int kRandSeite = 18;

// A row of a table: the table's row at its own width (at least 1000), shifted by the
// table's sideways scroll.
class QuerStreifen : public QWidget {
public:
    // Takes `innen` as its child and so also its deletion. The head and each row of a table sit in
    // a strip of their own with the same width and offset, which makes them move like one table.
    QuerStreifen(QWidget* innen, std::function<void(int dx)> quer) : innen_(innen), quer_(std::move(quer)) {
        innen_->setParent(this);
    }
    QWidget* innen() const { return innen_; }
    void setze(int breite, int versatz) {
        if (breite == breite_ && versatz == versatz_) return;
        breite_ = breite;
        versatz_ = versatz;
        legen();
    }

protected:
    void resizeEvent(QResizeEvent*) override { legen(); }
    void wheelEvent(QWheelEvent* e) override {
        // A sideways wheel (or a tilted one) scrolls the table, not the page.
        const int dx = e->angleDelta().x();
        // Leaves the event alone while the whole table fits, so that it can still be used by the
        // list around it.
        if (dx != 0 && breite_ > width() && quer_) {
            // An ordinary wheel step reports 120, which moves the table by 30 pixels. The sign is
            // turned because a positive delta means scrolling back, towards smaller values of the
            // bar.
            quer_(-dx / 4);
            e->accept();
            return;
        }
        // Passes a vertical wheel on to the list, which scrolls the page with it.
        e->ignore();
    }

private:
    // With a strip 700 wide, a table of 1000 and an offset of 120, the inner row reaches from -120
    // to 880 and the strip shows its pixels 120 to 820. On a wider strip the row fills the strip.
    void legen() { innen_->setGeometry(-versatz_, 0, qMax(breite_, width()), height()); }

    QWidget* innen_;
    std::function<void(int)> quer_;
    int breite_ = 0, versatz_ = 0;
};

// A row that shows widgets the page keeps (its head, headings, bar, cards): they are
// lent to the row while it is in view and handed back when it shows others or ends.
class Halter : public QWidget {
public:
    // Starts empty. `ablage` is the page's hidden store, to which the widgets return.
    explicit Halter(QWidget* ablage) : ablage_(ablage) {}
    // Must run before QWidget's own destructor, which deletes the children it finds; the widgets
    // still in here belong to the page and are needed again.
    ~Halter() override { abgeben({}); }
    // `breiteJe` 0: one widget as wide as the row; else each that wide, side by side.
    void halten(const QList<QWidget*>& ws, int breiteJe) {
        // Widgets that stay are neither hidden nor given a new parent, so a field in a card keeps
        // its focus and cursor when the same row is filled again.
        abgeben(ws);
        gehalten_.clear();
        for (QWidget* w : ws) {
            // Can take a widget straight out of another row. The former holder notices this by the
            // changed parent.
            if (w->parentWidget() != this) w->setParent(this);
            gehalten_ << w;
        }
        breiteJe_ = breiteJe;
        legen();
        // setParent hides a widget, so it has to be shown again. This comes after legen, so it
        // appears at its final place.
        for (QWidget* w : ws) w->show();
    }

protected:
    void resizeEvent(QResizeEvent*) override { legen(); }

private:
    void abgeben(const QList<QWidget*>& bleiben) {
        // Hands back only what is still here. A widget that another row has taken in the meantime
        // has a different parent and is left there.
        for (const QPointer<QWidget>& w : gehalten_)
            if (w && w->parentWidget() == this && !bleiben.contains(w.data()) && ablage_) {
                w->hide();
                w->setParent(ablage_);
            }
    }
    // Two cards of 560 are placed at 0 and at 574. Cards keep their own height, so a short one is
    // not stretched next to a tall one, while a single fixed part fills the whole row.
    void legen() {
        int x = 0;
        for (const QPointer<QWidget>& w : gehalten_) {
            // A removed or lent widget is skipped before `x` moves on and so leaves no gap.
            if (!w || w->parentWidget() != this) continue;
            const int b = breiteJe_ > 0 ? breiteJe_ : width();
            w->setGeometry(x, 0, b, breiteJe_ > 0 ? w->height() : height());
            x += b + kKartenLuecke;
        }
    }

    QPointer<QWidget> ablage_;
    // Guarded pointers, because aufbauen removes the cards of vanished boxes while a row may still
    // list them.
    QList<QPointer<QWidget>> gehalten_;
    int breiteJe_ = 0;
};

// Wrapped texts need more height the narrower they are, so their size hint alone would not do;
// widgets without that dependence are asked for their hint.
int hoeheBei(QWidget* w, int breite) {
    if (w->hasHeightForWidth()) return w->heightForWidth(breite);
    return w->sizeHint().height();
}

}  // namespace

_InputView::_InputView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("inputliste"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const QColor farbe = gewerkQFarbe(QStringLiteral("audio"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    // Keeps the fixed parts and cards that are not in view. It is a child of the page, so what
    // lies in it is deleted along with the page.
    ablage_ = new QWidget(this);
    ablage_->hide();

    // Registers a fixed part under a key. eintraegeSetzen asks for the same key when it measures
    // the part and uses the result unchecked, so a new part has to be entered here before it is
    // listed there.
    const auto fest = [this](const QString& key, QWidget* w) {
        w->setParent(ablage_);
        // Reports layout requests of the part, which lead to a new measurement of the page.
        w->installEventFilter(this);
        fest_.insert(key, w);
        return w;
    };
    // Handed to the head below and not registered by itself. aufbauen shows it only while the list
    // has no inputs.
    erster_ = new ErsterSchrittKnopf(QStringLiteral("eingang-erster"),
                                     l.waehle(QStringLiteral("Ersten Eingang anlegen"), QStringLiteral("Add the first input")),
                                     ic::add, farbe, [this] { AppStateMediaListOps::eingangAnlegen(state_); });
    erster_->setObjectName(QStringLiteral("eingang-erster"));
    fest(QStringLiteral("kopf"),
         new AnsichtKopf(
             l.waehle(QStringLiteral("Was auf welchem Kanal am Pult liegt und in welcher Buchse welcher Stagebox es steckt."),
                      QStringLiteral("What is on which desk channel and which socket of which stage box it is plugged into.")),
             {l.waehle(QStringLiteral("Leg mit „Eingang“ eine Zeile an, oder lade mit „Liste laden“ eine Tabelle aus Excel "
                                      "oder CSV."),
                       QStringLiteral("Add a row with “Input”, or load a table from Excel or CSV with “Load list”.")),
              l.waehle(QStringLiteral("Trag Stagebox und Buchse ein, dann steht der Eingang unten in seiner Box. "
                                      "„Funkstrecken übernehmen“ holt die Sender aus dem Mikrofonplan."),
                       QStringLiteral("Fill in stage box and socket, then the input appears in its box below. “Take over "
                                      "wireless” fetches the transmitters from the mic plan.")),
              l.waehle(QStringLiteral("Rot heißt: zwei Eingänge in einer Buchse oder ein Kanal doppelt. Die Spalte PLATZ "
                                      "sagt, wo der Eingang im Stageplot steht."),
                       QStringLiteral("Red means two inputs in one socket or a channel used twice. The PLACE column says "
                                      "where the input stands in the stage plot."))},
             farbe, {erster_}));

    auto* keineEingaenge = new ThemaLabel(l.waehle(QStringLiteral("Noch keine Eingänge. Leg mit „+ Eingang“ den ersten an."),
                                                   QStringLiteral("No inputs yet. Add the first one with “+ Input”.")),
                                          0xFF8E8D88, 0xFF5F5E5A);
    keineEingaenge->setFont(schrift(13));
    keineEingaenge->setWordWrap(true);
    // The key is "keine-" followed by the table's name, which is how the empty line of a table is
    // looked up.
    fest(QStringLiteral("keine-eingaenge"), keineEingaenge);

    auto* leiste = new QWidget;
    auto* ll = new QHBoxLayout(leiste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(10);
    auto* neu = _addButton(l.waehle(QStringLiteral("Eingang"), QStringLiteral("Input")),
                           [this] { AppStateMediaListOps::eingangAnlegen(state_); });
    neu->setObjectName(QStringLiteral("eingang-neu"));
    ll->addWidget(neu);
    auto* laden = new IoButton(ic::file_upload, l.waehle(QStringLiteral("Liste laden"), QStringLiteral("Load list")),
                               l.waehle(QStringLiteral("Excel (.xlsx) oder CSV mit Überschriften wie Kanal, Quelle, Mikrofon, "
                                                       "Stagebox, Buchse"),
                                        QStringLiteral("Excel (.xlsx) or CSV with headers such as Channel, Source, Microphone, "
                                                       "Stagebox, Socket")),
                               false, [this] { _inputlisteLaden(this, state_); });
    laden->setObjectName(QStringLiteral("inputliste-laden"));
    ll->addWidget(laden);
    auto* funk = new IoButton(
        ic::settings_input_antenna, l.waehle(QStringLiteral("Funkstrecken übernehmen"), QStringLiteral("Take over wireless")),
        l.waehle(QStringLiteral("Jede Funkstrecke aus dem Mikrofonplan einmal als Eingang, mit den nächsten freien Kanälen"),
                 QStringLiteral("Every wireless channel from the microphone plan once as an input, on the next free "
                                "channels")),
        false, [this] {
            // Fetched at the press, so the messages follow the language that is set then.
            const AppLocalizations& l = AppLocalizations::of(this);
            const Production* p = state_.currentProduction();
            QString text;
            if (!p || p->micPlan.isEmpty()) {
                text = l.waehle(QStringLiteral("Im Mikrofonplan stehen noch keine Funkstrecken."),
                                QStringLiteral("The microphone plan has no wireless channels yet."));
            } else {
                // Returns how many inputs were added. When all of them are in the list already the
                // result is 0, and the message says so instead of giving a count.
                const int n = AppStateMediaListOps::funkstreckenUebernehmen(
                    state_, [this](const QString& k) { return AppLocalizations::of(this).ilFunkMikro(k); });
                text = n > 0 ? l.anzahl(n, QStringLiteral("%1 Funkstrecke übernommen"), QStringLiteral("%1 Funkstrecken übernommen"),
                                        QStringLiteral("%1 wireless channel taken over"),
                                        QStringLiteral("%1 wireless channels taken over"))
                             : l.waehle(QStringLiteral("Alle Funkstrecken stehen schon in der Liste."),
                                        QStringLiteral("All wireless channels are already in the list."));
            }
            if (HinweisHost* host = HinweisHost::von(this)) host->zeigen({.text = text, .dauerMs = 3000});
        });
    funk->setObjectName(QStringLiteral("funk-uebernehmen"));
    ll->addWidget(funk);
    ll->addStretch(1);
    fest(QStringLiteral("leiste"), new ScrollendeLeiste(leiste));

    // Builds a section heading with its add button and registers it. The closing stretch keeps the
    // two together at the left edge.
    const auto abschnitt = [&](const QString& key, const QString& titel, const QString& knopf, const QString& knopfKey,
                               std::function<void()> tun) {
        auto* w = new QWidget;
        auto* z = new QHBoxLayout(w);
        z->setContentsMargins(0, 10, 0, 0);
        auto* t = new ThemaLabel(titel, 0xFF5C5B56, 0xFF888780, w);
        t->setFont(spaltenStil());
        z->addWidget(t);
        auto* k = _addButton(knopf, std::move(tun));
        k->setObjectName(knopfKey);
        z->addWidget(k);
        z->addStretch(1);
        fest(key, w);
    };
    abschnitt(QStringLiteral("ausgaenge-titel"), l.waehle(QStringLiteral("AUSGÄNGE"), QStringLiteral("OUTPUTS")),
              l.waehle(QStringLiteral("Ausgang"), QStringLiteral("Output")), QStringLiteral("ausgang-neu"),
              [this] { AppStateMediaListOps::ausgangAnlegen(state_); });
    auto* keineAusgaenge = new ThemaLabel(
        l.waehle(QStringLiteral("Noch keine Ausgänge. Monitorwege, In-Ear und Sidefills stehen hier und im Stageplot an ihrem "
                                "Platz."),
                 QStringLiteral("No outputs yet. Monitor sends, in-ears and sidefills appear here and at their place in the "
                                "stage plot.")),
        0xFF8E8D88, 0xFF5F5E5A);
    keineAusgaenge->setFont(schrift(12.5));
    keineAusgaenge->setWordWrap(true);
    fest(QStringLiteral("keine-ausgaenge"), keineAusgaenge);
    abschnitt(QStringLiteral("stageboxen-titel"), l.waehle(QStringLiteral("STAGEBOXEN"), QStringLiteral("STAGEBOXES")),
              QStringLiteral("Stagebox"), QStringLiteral("stagebox-neu"), [this] { AppStateMediaListOps::stageboxAnlegen(state_); });

    // Each table's sideways scroll bar, shown below its rows while the page is narrower
    // than the table.
    querE_ = new QScrollBar(Qt::Horizontal);
    querE_->setObjectName(QStringLiteral("eingaenge-quer"));
    querA_ = new QScrollBar(Qt::Horizontal);
    querA_->setObjectName(QStringLiteral("ausgaenge-quer"));
    // The key is the table's name followed by "-quer"; the entry for the bar is looked up under
    // it.
    fest(QStringLiteral("eingaenge-quer"), querE_);
    fest(QStringLiteral("ausgaenge-quer"), querA_);
    // Dragging, the sideways wheel and a changed range all end up here, so the bar's value is the
    // only source of a table's offset.
    connect(querE_, &QScrollBar::valueChanged, this, [this](int v) { versatzSetzen(true, v); });
    connect(querA_, &QScrollBar::valueChanged, this, [this](int v) { versatzSetzen(false, v); });

    // The first callback looks at the kind alone and returns an unfilled widget; the second puts
    // the entry's content into it. What depends on a record, a width or an offset therefore
    // belongs in the second one.
    liste_ = new SichtListe(
        [this](const SichtListe::Eintrag& e) -> QWidget* {
            switch (e.art) {
            case kEingangKopf:
                // Moves the bar and not the strip. The bar limits the value to its range and then
                // shifts the head and the rows together.
                return new QuerStreifen(_EingangKopf(this), [this](int dx) { querE_->setValue(querE_->value() + dx); });
            case kEingang:
                return new QuerStreifen(new _EingangZeile(state_, this),
                                        [this](int dx) { querE_->setValue(querE_->value() + dx); });
            case kAusgangKopf:
                return new QuerStreifen(_AusgangKopf(this), [this](int dx) { querA_->setValue(querA_->value() + dx); });
            case kAusgang:
                return new QuerStreifen(new _AusgangZeile(state_, this),
                                        [this](int dx) { querA_->setValue(querA_->value() + dx); });
            default:
                // Both the fixed parts and the rows of cards use a Halter, since they show widgets
                // that the page keeps.
                return new Halter(ablage_);
            }
        },
        [this](QWidget* w, const SichtListe::Eintrag& e) {
            // A viewport of 1236 leaves 1200 for the table. One of 836 leaves 800, so the table
            // keeps its 1000 and 200 of them are reached by scrolling.
            const int breite = qMax(kTabellenBreite, liste_->viewport()->width() - 2 * kRandSeite);
            switch (e.art) {
            case kEingangKopf:
                static_cast<QuerStreifen*>(w)->setze(breite, versatzE_);
                return;
            case kEingang: {
                auto* s = static_cast<QuerStreifen*>(w);
                s->setze(breite, versatzE_);
                // The warning is looked up at filling time, so aufbauen must have renewed the
                // conflict sets before the entries are set.
                static_cast<_EingangZeile*>(s->innen())->zeigen(e.schluessel, warnungFuer(e.schluessel));
                return;
            }
            case kAusgangKopf:
                static_cast<QuerStreifen*>(w)->setze(breite, versatzA_);
                return;
            case kAusgang: {
                auto* s = static_cast<QuerStreifen*>(w);
                s->setze(breite, versatzA_);
                static_cast<_AusgangZeile*>(s->innen())->zeigen(e.schluessel);
                return;
            }
            case kKarten: {
                QList<QWidget*> ws;
                // `zahl` is the index into kartenReihen_ and `a` the card width as text, both
                // written by eintraegeSetzen. A key without a card is passed over.
                for (const QString& k : kartenReihen_.value(e.zahl))
                    if (QWidget* c = karten_.value(k)) ws << c;
                static_cast<Halter*>(w)->halten(ws, e.a.toInt());
                return;
            }
            default:
                // Width 0 tells the Halter to stretch the single widget over the whole row.
                if (QWidget* f = fest_.value(e.schluessel)) static_cast<Halter*>(w)->halten({f}, 0);
            }
        },
        this);
    liste_->setObjectName(QStringLiteral("inputliste-zeilen"));
    liste_->setRaender(kRandSeite, 10, kRandSeite, 18);
    // Lets eventFilter see when the usable width changes.
    liste_->viewport()->installEventFilter(this);
    aussen->addWidget(liste_);
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Auswahl);
}

_InputView::~_InputView() {
    // The rows hand their widgets back to the store while the page still stands. Hiding
    // them reaches this page's event filter while the list is half torn down: the filter
    // must no longer look at it.
    SichtListe* liste = std::exchange(liste_, nullptr);
    delete liste;
}

QString _InputView::warnungFuer(const QString& id) const {
    // A row shows one warning at a time, and a socket used twice comes before a channel used
    // twice. An empty result means that there is no conflict.
    if (doppelt_.contains(id)) return doppeltText_;
    if (kanal_.contains(id)) return kanalText_;
    return {};
}

void _InputView::versatzSetzen(bool eingaenge, int wert) {
    (eingaenge ? versatzE_ : versatzA_) = wert;
    // Only rows that exist at the moment are moved here. Rows built later take the stored offset
    // from the fill callback, so the member has to be set first.
    const int breite = qMax(kTabellenBreite, liste_->viewport()->width() - 2 * kRandSeite);
    for (int art : eingaenge ? QList<int>{kEingangKopf, kEingang} : QList<int>{kAusgangKopf, kAusgang})
        for (const QString& k : liste_->gebauteSchluessel(art))
            if (auto* s = static_cast<QuerStreifen*>(liste_->zeile(art, k))) s->setze(breite, wert);
}

void _InputView::aufbauen() {
    const Production* p = state_.currentProduction();
    // Without a production the list is hidden and its entries are cleared, so that no row of the
    // former production stays behind.
    liste_->setVisible(p);
    if (!p) {
        liste_->setEintraege({});
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    erster_->setVisible(p->inputliste.isEmpty());
    // The occupancy points into the production and is used only within this call. What the rows
    // need later is kept as id sets and texts.
    const QList<BoxBelegung> belegung = stageboxBelegung(*p);
    doppelt_ = doppeltGesteckt(belegung);
    kanal_ = doppelterKanal(*p);
    doppeltText_ = l.waehle(QStringLiteral("Doppelt gesteckt"), QStringLiteral("Plugged twice"));
    kanalText_ = l.waehle(QStringLiteral("Diesen Kanal hat noch ein Eingang"), QStringLiteral("Another input has this channel"));

    // The cards are few and kept by box; each updates its cells in place while its
    // grid keeps its shape.
    QStringList folge;
    for (const BoxBelegung& b : belegung) {
        const QString k = b.name.trimmed().toLower();
        folge << k;
        // For a new key the map inserts a null pointer, and the reference lets the new card be
        // stored in that place without a second lookup.
        _StageboxKarte*& c = karten_[k];
        if (!c) {
            c = new _StageboxKarte(state_, ablage_);
            c->installEventFilter(this);
        }
        c->zeigen(b);
    }
    // Removes cards whose box no longer appears. A renamed box has a new key, so it gets a new
    // card above and its old one goes here.
    for (auto it = karten_.begin(); it != karten_.end();) {
        if (folge.contains(it.key())) {
            ++it;
            continue;
        }
        ansichtWegraeumen(it.value());
        it = karten_.erase(it);
    }
    kartenFolge_ = folge;
    // Comes last because it measures the cards filled above and leads to rows that read the new
    // warnings.
    eintraegeSetzen();
}

void _InputView::eintraegeSetzen() {
    // This run covers a measurement that is still waiting: its timer finds the flag cleared and
    // does nothing.
    messenAngesetzt_ = false;
    const Production* p = state_.currentProduction();
    if (!p) return;
    const int w = qMax(0, liste_->viewport()->width() - 2 * kRandSeite);
    // Remembered so that eventFilter can tell a change of width from one of height alone, which
    // needs no new measurement.
    gemesseneBreite_ = liste_->viewport()->width();
    const auto hoehe = [&](const QString& key) { return qMax(1, hoeheBei(fest_.value(key), w)); };
    // Zero means not measured yet. Rows of one table have the same height, so one sample each
    // gives the list all heights without building every row.
    if (!zeilenHoeheE_) {
        // The rows' height as the fonts here make it, taken once from a sample row.
        _EingangZeile e(state_, this);
        zeilenHoeheE_ = e.sizeHint().height();
        _AusgangZeile a(state_, this);
        zeilenHoeheA_ = a.sizeHint().height();
        // The heads are made only to be measured. The smart pointers delete them at the end of
        // this block, and that also removes them from the page.
        const std::unique_ptr<QWidget> ek(_EingangKopf(this)), ak(_AusgangKopf(this));
        kopfHoeheE_ = ek->sizeHint().height();
        kopfHoeheA_ = ak->sizeHint().height();
    }
    const bool quer = w < kTabellenBreite;
    for (QScrollBar* b : {querE_, querA_}) {
        // At a usable width of 800 the range is 0 to 200. From 1000 on it is 0 to 0, which sets
        // the value back to 0, and through versatzSetzen the table moves back to its left edge.
        b->setRange(0, quer ? kTabellenBreite - w : 0);
        b->setPageStep(qMax(1, w));
        b->setSingleStep(20);
    }

    QVector<SichtListe::Eintrag> z;
    z.reserve(p->inputliste.size() + p->ausgaenge.size() + 16);
    // Adds a fixed part with its height at the present width, so a text that wraps into more lines
    // gets a taller row.
    const auto festEintrag = [&](const QString& key, int luecke) {
        z.append({.schluessel = key, .art = kFest, .hoehe = hoehe(key), .luecke = luecke});
    };
    // A table: its empty line, or its head, one row per id and, below 1000, its
    // sideways bar.
    const auto tabelle = [&](const QString& name, int kopfArt, int kopfHoehe, int zeilenArt, int zeilenHoehe,
                             const QStringList& ids) {
        if (ids.isEmpty()) {
            festEintrag(QStringLiteral("keine-") + name, 8);
            return;
        }
        z.append({.schluessel = name + QStringLiteral("-kopf"), .art = kopfArt, .hoehe = kopfHoehe, .luecke = 4});
        for (const QString& id : ids) z.append({.schluessel = id, .art = zeilenArt, .hoehe = zeilenHoehe, .luecke = 4});
        if (quer) festEintrag(name + QStringLiteral("-quer"), 8);
    };
    QStringList eingangIds, ausgangIds;
    for (const TonEingang& e : p->inputliste) eingangIds << e.id;
    for (const TonAusgang& a : p->ausgaenge) ausgangIds << a.id;
    // The order of these calls is the order on the page.
    festEintrag(QStringLiteral("kopf"), 8);
    tabelle(QStringLiteral("eingaenge"), kEingangKopf, kopfHoeheE_, kEingang, zeilenHoeheE_, eingangIds);
    festEintrag(QStringLiteral("leiste"), 8);
    festEintrag(QStringLiteral("ausgaenge-titel"), 8);
    tabelle(QStringLiteral("ausgaenge"), kAusgangKopf, kopfHoeheA_, kAusgang, zeilenHoeheA_, ausgangIds);
    festEintrag(QStringLiteral("stageboxen-titel"), 8);

    // Cards W wide, at most 560, in rows that wrap, 14 apart both ways.
    const int kartenBreite = qMax(1, qMin(w, 560));
    // One gap is added to the width because the last card of a row has none after it. At 1134 this
    // gives 1148 / 574 = 2 cards, at 1133 only 1. On a page narrower than 560 the card takes the
    // full width, and the result is at least 1.
    const int jeReihe = qMax(1, (w + kKartenLuecke) / (kartenBreite + kKartenLuecke));
    kartenReihen_.clear();
    for (int i = 0; i < kartenFolge_.size(); i += jeReihe) {
        const QStringList reihe = kartenFolge_.mid(i, jeReihe);
        int h = 1;
        for (const QString& k : reihe) {
            // Each key in kartenFolge_ has a card, because aufbauen fills both together.
            _StageboxKarte* c = karten_.value(k);
            const int ch = hoeheBei(c, kartenBreite);
            // The size has to be set here, since Halter places cards with the height they already
            // have.
            c->resize(kartenBreite, ch);
            h = qMax(h, ch);
        }
        // The row is as high as its tallest card. The key is made of the box keys, so a different
        // arrangement gives different rows. `zahl` is read before the row is appended below, so it
        // is the index that the row is about to get.
        z.append({.schluessel = reihe.join(QLatin1Char('|')), .art = kKarten, .hoehe = h, .luecke = kKartenLuecke,
                  .a = QString::number(kartenBreite), .zahl = int(kartenReihen_.size())});
        kartenReihen_ << reihe;
    }
    liste_->setEintraege(std::move(z));
}

// A change in a card can send several layout requests in a row. The flag turns them into a single
// measurement, which runs once the current events are done; with the page as context the timer
// lapses if the page is destroyed first.
void _InputView::spaeterMessen() {
    if (messenAngesetzt_) return;
    messenAngesetzt_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared when eintraegeSetzen has already run for another reason, such as an edit or a
        // change of width.
        if (messenAngesetzt_) eintraegeSetzen();
    });
}

bool _InputView::eventFilter(QObject* o, QEvent* e) {
    if (!liste_) return StandAnsicht::eventFilter(o, e);
    // A width change re-measures the page at once; a kept part whose height changes
    // (the head unfolding, a card's grid) at the next turn of the loop.
    if (o == liste_->viewport() && e->type() == QEvent::Resize && liste_->viewport()->width() != gemesseneBreite_ &&
        state_.currentProduction())
        eintraegeSetzen();
    else if (e->type() == QEvent::LayoutRequest && o != liste_->viewport())
        spaeterMessen();
    // The filter only watches; each event still reaches the widget it was meant for unless the
    // base class decides otherwise.
    return StandAnsicht::eventFilter(o, e);
}

}  // namespace kulisso
