/*
 * Builds an editable table of the production's `micPlan`, with one row widget per channel. Edits
 * go out through `AppStateMediaListOps`; a change reported by the state leads to `aufbauen`, which
 * hands the channel ids in plan order to `zeilen_`, and that list calls back to make rows and to
 * bind them with `zeigen`. A drag starts at a row's handle and carries the bound position; the
 * view's event filter on the row area turns the drop into a reorder call. Binding has to come
 * before an edit or a drag, because both read what `zeigen` stored.
 */
#include "screens/ton_video/mikrofon_liste.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/ton_video/ton_video_import.h"
#include "screens/ton_video/ton_video_offen.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/spalten_layout.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/stil/gewerk_farbe.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Gives a pointer into the production's own `micPlan`, valid just until that list changes, so
// callers look the channel up again after an update. Null means no current production or no
// channel with this id.
const MicChannel* kanalMitId(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const MicChannel& k : p->micPlan)
        if (k.id == id) return &k;
    return nullptr;
}

// The handle: the one place a row starts a drag. The drag carries the row's position.
class Griff : public QLabel {
public:
    Griff(_MicRow* zeile) : QLabel(zeile), zeile_(zeile) {
        setObjectName(QStringLiteral("mikro-griff"));
        setText(iconText(ic::drag_indicator));
        setFont(iconSchrift(18));
        setFixedWidth(22);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) start_ = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Waits until the pointer has gone the platform's drag distance, horizontal plus vertical:
        // with a distance of 10, a move of 6 and 3 starts nothing, 6 and 4 starts the drag.
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* daten = new QMimeData;
        daten->setData(kMikroZeileMime, QByteArray::number(zeile_->index()));
        auto* drag = new QDrag(this);
        drag->setMimeData(daten);
        drag->setPixmap(zeile_->grab());
        // The picture is the whole row but `start_` counts from the handle, so it is mapped to the
        // row; otherwise the picture would jump under the pointer when the drag begins.
        drag->setHotSpot(mapTo(zeile_, start_));
        // Blocks until the drag ends. The drop's reorder already runs inside this call, so nothing
        // after it touches a member.
        drag->exec(Qt::MoveAction);
    }

private:
    _MicRow* zeile_;
    QPoint start_;
};

// A framed box behind each row.
class Rahmen : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { listenZeileMalen(this); }
};

constexpr int kNummerBreite = 56;
constexpr int kGriffBreite = 22;
constexpr int kLoeschenBreite = 28;
// The channel column holds the channel's field and, above it, its heading whole in
// either language ("CHANNEL" is wider than the field needs), so that header and rows
// keep the same width whichever language they were made in.
int mikroNummerBreite() {
    // Worked out once, at the first call, and kept for the run. Font metrics need a running
    // `QApplication`, so this can't become a namespace-level constant.
    static const int breite = [] {
        QFont f = schrift(11, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        const QFontMetrics fm(f);
        // If "CHANNEL" measured 61 and "KANAL" 45, the column would be the largest of 56, 47 and
        // 63, so 63.
        return std::max({kNummerBreite, fm.horizontalAdvance(QStringLiteral("KANAL")) + 2,
                         fm.horizontalAdvance(QStringLiteral("CHANNEL")) + 2});
    }();
    return breite;
}
// The columns of a channel and of the heading above them: handle, channel, role, person,
// pack, frequency, battery, note, delete.
QList<ListenSpalte> mikroSpalten() {
    // Nine columns, and both users must add exactly nine items in this order: a row its handle,
    // seven fields and the delete button, the heading two spacers around seven labels. An item too
    // few or too many shifts everything after it.
    return {ListenSpalte::fest(kGriffBreite), ListenSpalte::fest(mikroNummerBreite()), ListenSpalte::teil(3), ListenSpalte::teil(3), ListenSpalte::teil(2),
            ListenSpalte::teil(2),            ListenSpalte::teil(2),             ListenSpalte::teil(3), ListenSpalte::fest(kLoeschenBreite)};
}

}  // namespace

// ---- A row ------------------------------------------------------------------------------------

_MicRow::_MicRow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(18, 2, 18, 2);
    auto* rahmen = new Rahmen(this);
    aussen->addWidget(rahmen);
    auto* z = new SpaltenLayout(mikroSpalten(), rahmen);
    z->setContentsMargins(4, 4, 4, 4);
    griff_ = new Griff(this);
    z->addWidget(griff_);
    // Makes a text cell whose edit becomes a change with one field set: `setzen` picks the field,
    // the shared part sends it. `id_` is read when the edit happens, so a row can be bound to
    // another channel without being rebuilt. A new text column also needs a line in `zeigen`, a
    // key in `zelle`, an entry in `mikroSpalten` and a heading.
    const auto zelle = [this](std::function<void(AppStateMediaListOps::MikroAenderung&, const QString&)> setzen, _Cell::Optionen o = {}) {
        return new _Cell({}, [this, setzen](const QString& t) {
            AppStateMediaListOps::MikroAenderung a;
            setzen(a, t);
            AppStateMediaListOps::updateMicChannel(state_, id_, a);
        }, o, this);
    };
    nummer_ = zelle([](AppStateMediaListOps::MikroAenderung& a, const QString& t) { a.number = t; },
                    {.mittig = true, .textStil = schrift(14, QFont::Bold)});
    nummer_->setFixedWidth(mikroNummerBreite());
    z->addWidget(nummer_);
    const AppLocalizations& l = AppLocalizations::of(parent ? parent : this);
    rolle_ = new _UlWahl(
        QStringLiteral("mikro-rolle"), l.waehle(QStringLiteral("keine Rolle"), QStringLiteral("no role")), true,
        [this]() {
            // Fetched again because the entries are asked for later, when the language may have
            // changed since construction. The first entry has an empty id and stands for no role;
            // without a production it is the sole entry.
            const AppLocalizations& l = AppLocalizations::of(this);
            QList<_UlWahl::Eintrag> r{{l.waehle(QStringLiteral("keine Rolle"), QStringLiteral("no role")), QString()}};
            if (const Production* p = state_.currentProduction())
                for (const Role& rolle : p->roles)
                    r.append({rolle.name.isEmpty() ? l.waehle(QStringLiteral("(ohne Name)"), QStringLiteral("(no name)"))
                                                   : rolle.name,
                              rolle.id, QColor::fromRgba(quint32(rolle.color))});
            return r;
        },
        [this](const QVariant& wert) {
            const QString rolleId = wert.toString();
            AppStateMediaListOps::updateMicChannel(state_, id_, {.roleId = rolleId});
            // The wearer follows the role's performer only into an empty person field.
            const Production* p = state_.currentProduction();
            // Looked up after the role was stored, since the update works on the plan this pointer
            // leads into. A channel whose person is already filled keeps it, and taking the role
            // off leaves the person as it is.
            const MicChannel* k = kanalMitId(state_, id_);
            if (!p || !k || !k->actor.isEmpty() || rolleId.isEmpty()) return;
            for (const Role& r : p->roles)
                if (r.id == rolleId) {
                    const QString wer = r.darsteller();
                    if (!wer.isEmpty()) AppStateMediaListOps::updateMicChannel(state_, id_, {.actor = wer});
                    return;
                }
        },
        {}, this);
    z->addWidget(rolle_);
    person_ = zelle([](AppStateMediaListOps::MikroAenderung& a, const QString& t) { a.actor = t; });
    pack_ = zelle([](AppStateMediaListOps::MikroAenderung& a, const QString& t) { a.pack = t; });
    freq_ = zelle([](AppStateMediaListOps::MikroAenderung& a, const QString& t) { a.freq = t; });
    akku_ = zelle([](AppStateMediaListOps::MikroAenderung& a, const QString& t) { a.battery = t; });
    notiz_ = zelle([](AppStateMediaListOps::MikroAenderung& a, const QString& t) { a.note = t; });
    z->addWidget(person_);
    z->addWidget(pack_);
    z->addWidget(freq_);
    z->addWidget(akku_);
    z->addWidget(notiz_);
    auto* loeschen = _deleteBtn(l.waehle(QStringLiteral("Kanal löschen"), QStringLiteral("Delete channel")),
                                [this] { AppStateMediaListOps::deleteMicChannel(state_, id_); }, this);
    loeschen->setObjectName(QStringLiteral("mikro-loeschen"));
    z->addWidget(loeschen);
}

// Id and position are stored before the lookup, so with an unknown id the row is already bound
// while its cells keep their former texts.
void _MicRow::zeigen(const QString& id, int index) {
    id_ = id;
    index_ = index;
    setObjectName(QStringLiteral("mikro-") + id);
    const MicChannel* k = kanalMitId(state_, id);
    if (!k) return;
    nummer_->setZellText(k->number);
    person_->setZellText(k->actor);
    pack_->setZellText(k->pack);
    freq_->setZellText(k->freq);
    akku_->setZellText(k->battery);
    notiz_->setZellText(k->note);
    const AppLocalizations& l = AppLocalizations::of(this);
    // Stays null until a role matches, which tells "none found" apart from a found role without a
    // name. A channel that still holds the id of a role no longer in the list therefore reads "no
    // role".
    QString rolle;
    if (const Production* p = state_.currentProduction())
        for (const Role& r : p->roles)
            if (r.id == k->roleId && !k->roleId.isEmpty()) {
                rolle = r.name.isEmpty() ? l.waehle(QStringLiteral("(ohne Name)"), QStringLiteral("(no name)")) : r.name;
                break;
            }
    if (rolle.isNull()) rolle_->setText(l.waehle(QStringLiteral("keine Rolle"), QStringLiteral("no role")), true);
    else rolle_->setText(rolle, false);
}

// Finds a cell by the name of the `MicChannel` field it edits. The role has no text cell and is
// reached through `rolle()`, so "roleId" gives null like any unknown name.
_Cell* _MicRow::zelle(const QString& feld) const {
    if (feld == u"number") return nummer_;
    if (feld == u"actor") return person_;
    if (feld == u"pack") return pack_;
    if (feld == u"freq") return freq_;
    if (feld == u"battery") return akku_;
    if (feld == u"note") return notiz_;
    return nullptr;
}

// ---- The list ---------------------------------------------------------------------------------

_MikrofonView::_MikrofonView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("mikrofone"));
    const AppLocalizations& l = AppLocalizations::of(parent ? parent : this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 10, 0, 0);
    v->setSpacing(0);

    kopf_ = new QWidget(this);
    kopf_->setObjectName(QStringLiteral("mikro-spaltenkopf"));
    // The same columns as the rows, at the rows' frame (18) and inner margin (4).
    auto* k = new SpaltenLayout(mikroSpalten(), kopf_);
    k->setContentsMargins(18 + 4, 4, 18 + 4, 6);
    // Fills the handle's column, which has no heading; without it "CHANNEL" would stand over the
    // handles.
    k->addItem(new QSpacerItem(0, 0));
    for (const QString& titel : {l.waehle(QStringLiteral("KANAL"), QStringLiteral("CHANNEL")),
                                 l.waehle(QStringLiteral("ROLLE"), QStringLiteral("ROLE")), QStringLiteral("PERSON"),
                                 l.waehle(QStringLiteral("SENDER / PACK"), QStringLiteral("TX / PACK")),
                                 l.waehle(QStringLiteral("FREQUENZ"), QStringLiteral("FREQUENCY")),
                                 l.waehle(QStringLiteral("AKKU"), QStringLiteral("BATTERY")),
                                 l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))})
        k->addWidget(_colLabel(titel, 0, nullptr));
    k->addItem(new QSpacerItem(0, 0));
    v->addWidget(kopf_);
    auto* trenner = new QFrame(this);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setObjectName(QStringLiteral("mikro-trenner"));
    v->addWidget(trenner);

    leer_ = _emptyState(ic::mic_none, l.waehle(QStringLiteral("Noch keine Mikrofone"), QStringLiteral("No microphones yet")),
                        l.waehle(QStringLiteral("Füge unten Mikrofon-Kanäle hinzu und ordne sie Rollen oder Personen zu."),
                                 QStringLiteral("Add microphone channels below and assign them to roles or people.")),
                        this);
    leer_->setObjectName(QStringLiteral("mikrofone-leer"));
    v->addWidget(leer_, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    flaeche_ = new QWidget;
    flaeche_->setObjectName(QStringLiteral("mikro-zeilen"));
    flaeche_->setAcceptDrops(true);
    // Drops land on the row area, not on the view, so the view listens in through `eventFilter`.
    // Positions then come in the area's coordinates, the same ones the rows' geometry uses, and
    // stay right when the list is scrolled.
    flaeche_->installEventFilter(this);
    auto* zl = new QVBoxLayout(flaeche_);
    zl->setContentsMargins(0, 6, 0, 6);
    zl->setSpacing(0);
    zl->addStretch(1);
    scroll->setWidget(flaeche_);
    scroll_ = scroll;
    v->addWidget(scroll, 1);
    marke_ = new QFrame(flaeche_);
    marke_->setObjectName(QStringLiteral("mikro-drop-marke"));
    marke_->setAutoFillBackground(true);
    QPalette mp = marke_->palette();
    mp.setColor(QPalette::Window, gewerkQFarbe(QStringLiteral("audio")));
    marke_->setPalette(mp);
    marke_->hide();

    // The first callback makes a row for an id, the second binds it. Binding counts the position
    // out of the plan, so the third channel gets 2, and that number is what a drag of the row
    // carries.
    zeilen_ = new IdListe<_MicRow>(
        zl, [this](const QString&) { return new _MicRow(state_, flaeche_); },
        [this](_MicRow* z, const QString& id) {
            const Production* p = state_.currentProduction();
            int i = 0;
            if (p)
                for (; i < p->micPlan.size(); ++i)
                    if (p->micPlan[i].id == id) break;
            z->zeigen(id, i);
        });

    auto* leiste = new QWidget;
    auto* ll = new QHBoxLayout(leiste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(10);
    auto* neu = _addButton(l.waehle(QStringLiteral("Mikrofon-Kanal hinzufügen"), QStringLiteral("Add microphone channel")),
                           [this] { AppStateMediaListOps::addMicChannel(state_); });
    neu->setObjectName(QStringLiteral("mikro-neu"));
    ll->addWidget(neu);
    auto* import = new IoButton(ic::file_upload, l.waehle(QStringLiteral("CSV importieren"), QStringLiteral("Import CSV")),
                                {}, false, [this] { _importMicCsv(this, state_); });
    import->setObjectName(QStringLiteral("mikro-import"));
    ll->addWidget(import);
    ll->addStretch(1);
    ll->addWidget(new _HouseBar(state_, QStringLiteral("audio"), l.waehle(QStringLiteral("Mikrofone"),
                                                                          QStringLiteral("Microphones"))));
    auto* unten = new QWidget(this);
    auto* ul = new QHBoxLayout(unten);
    ul->setContentsMargins(18, 8, 18, 12);
    ul->addWidget(new ScrollendeLeiste(leiste, unten));
    v->addWidget(unten);

    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Auswahl);
}

// The list has no Qt parent and is deleted by hand. This body runs before the widget base class
// deletes the children, so rows and layout still exist while the list goes.
_MikrofonView::~_MikrofonView() { delete zeilen_; }

_MicRow* _MikrofonView::zeile(const QString& id) const { return zeilen_->zeile(id); }

void _MikrofonView::aufbauen() {
    const Production* p = state_.currentProduction();
    QStringList ids;
    if (p)
        for (const MicChannel& k : p->micPlan) ids << k.id;
    leer_->setVisible(ids.isEmpty());
    scroll_->setVisible(!ids.isEmpty());
    zeilen_->abgleichen(ids);
}

// Turns a drop height into a position for `reorderMicChannel`. With rows 40 high from 6 on, the
// middles lie at 25, 65, 105 and 145. Row 0 dropped at 100 points at gap 2, and since taking row 0
// out moves the rest up by one, it lands at 1. Row 1 dropped at 50 or at 70 gives gap 1 or 2, both
// its own place, so -1.
int _MikrofonView::zielIndex(int von, int y) const {
    const QStringList ids = zeilen_->ids();
    // The position comes out of drag data and is checked against the rows shown now; this also
    // covers an empty list.
    if (von < 0 || von >= ids.size()) return -1;
    // The gap the drop points at: before the first row whose middle lies below.
    int luecke = int(ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const QWidget* z = zeilen_->zeile(ids[i]);
        if (z && y < z->geometry().center().y()) {
            luecke = i;
            break;
        }
    }
    const int nach = luecke > von ? luecke - 1 : luecke;
    return nach == von ? -1 : nach;
}

bool _MikrofonView::eventFilter(QObject* o, QEvent* e) {
    if (o != flaeche_) return StandAnsicht::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both cases, as Qt's `QDragEnterEvent` is derived from `QDragMoveEvent`.
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (!d->mimeData()->hasFormat(kMikroZeileMime)) return false;
        d->acceptProposedAction();
        const int y = d->position().toPoint().y();
        // The marker sits in the gap the row would go to.
        int markeY = 6;
        // Uses the same middle rule as `zielIndex`, so the line and the landing place agree. With
        // rows from 6 and 46, each 40 high, a pointer at 30 is past the middle at 25 and before
        // 65: the line goes to 46, its 2 pixels covering 45 and 46. Below the last middle it stays
        // at the last row's bottom edge.
        for (const QString& id : zeilen_->ids()) {
            const QWidget* z = zeilen_->zeile(id);
            if (!z) continue;
            if (y < z->geometry().center().y()) {
                markeY = z->geometry().top();
                break;
            }
            markeY = z->geometry().bottom();
        }
        marke_->setGeometry(18, markeY - 1, flaeche_->width() - 36, 2);
        marke_->raise();
        marke_->show();
        return true;
    }
    case QEvent::DragLeave:
        marke_->hide();
        return false;
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // Hidden first, for each way out below, because Qt sends no leave event once the drop has
        // come.
        marke_->hide();
        if (!d->mimeData()->hasFormat(kMikroZeileMime)) return false;
        bool ok = false;
        const int von = d->mimeData()->data(kMikroZeileMime).toInt(&ok);
        if (!ok) return false;
        d->acceptProposedAction();
        const int nach = zielIndex(von, d->position().toPoint().y());
        // -1 means the row stays where it is; the drop counts as accepted but nothing is stored.
        if (nach >= 0) AppStateMediaListOps::reorderMicChannel(state_, von, nach);
        return true;
    }
    default:
        return false;
    }
}

// ---- Import -----------------------------------------------------------------------------------

void _importMicCsv(QWidget* seite, AppState& state) {
    // `hatZeilen` decides whether there is anything to append to or replace, and the cast fixes
    // the signature of the import function: rows as lists of cells plus a flag. The plural texts
    // begin with a space because the number is put in front of them, as in "12 channels imported".
    listeImportieren(seite, state,
                     {.frageDe = QStringLiteral("Es sind bereits Kanäle vorhanden."),
                      .frageEn = QStringLiteral("Channels already exist."),
                      .ersetzenDe = QStringLiteral("Sollen die importierten Zeilen angehängt oder der Plan ersetzt werden?"),
                      .ersetzenEn = QStringLiteral("Append the imported rows or replace the plan?"),
                      .hatZeilen = [](const Production& p) { return !p.micPlan.isEmpty(); },
                      .importieren = static_cast<int (*)(AppState&, const QList<QStringList>&, bool)>(AppStateMediaListOps::importMicPlanFromCsv),
                      .keineDe = QStringLiteral("Keine Kanäle erkannt: Spaltenüberschriften prüfen"),
                      .keineEn = QStringLiteral("No channels detected, check column headers"),
                      .einsDe = QStringLiteral("1 Kanal importiert"),
                      .einsEn = QStringLiteral("1 channel imported"),
                      .mehrDe = QStringLiteral(" Kanäle importiert"),
                      .mehrEn = QStringLiteral(" channels imported")});
}

}  // namespace kulisso
