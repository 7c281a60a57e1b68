/*
 * Runs one text search over the current production and shows the hits as painted rows in a dialog.
 * Every edit of the field repeats the whole search and swaps the model's rows, from which the
 * delegate paints directly. Each row carries its action as a closure, so choosing one needs no
 * switch on the kind of hit. The closures hold a pointer to the state, which must therefore
 * outlive the dialog, and copies of ids, which do not depend on the production's containers
 * staying as they were.
 */
#include "views/programm/global_search.h"
#include "views/listen/gemalte_liste.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/termine/termine.h"
#include "views/programm/tab_tabelle.h"
#include "views/stil/theme.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// A code not listed here, an empty one included, gets the light bulb, so each cue row has an icon.
Icon suchGewerkIcon(const QString& g) {
    if (g == u"audio") return ic::music_note;
    if (g == u"video") return ic::videocam;
    if (g == u"technik") return ic::build;
    if (g == u"requisiten") return ic::chair;
    if (g == u"sonstige") return ic::more_horiz;
    return ic::lightbulb_outline;
}

// Whether `text` holds the (already lower-cased) query, ignoring case.
inline bool enthaelt(const QString& text, const QString& q) {
    return !text.isEmpty() && text.contains(q, Qt::CaseInsensitive);
}

// The first hit ends the test, so a cue gives at most one row however many of its fields match.
bool cuePasst(const Cue& c, const QString& q) {
    if (enthaelt(c.displayNum(), q) || enthaelt(c.title, q) || enthaelt(c.notes, q) || enthaelt(c.status, q) ||
        enthaelt(c.position, q))
        return true;
    // A tag value counts both as stored and in the form tagAnzeige() returns, so either spelling
    // finds the cue.
    for (auto it = c.tagValues.begin(); it != c.tagValues.end(); ++it)
        for (const QString& wert : it->second)
            if (enthaelt(wert, q) || enthaelt(tagAnzeige(wert), q)) return true;
    // Brand and code are joined by a space so that a query can span both: brand "Abc" with code
    // "201" is found by "abc 201", "c 2" or "201". If both are empty, the lone space left cannot
    // match, since the query comes in trimmed and not empty.
    for (const OrdMap<QString>& f : c.filters) {
        const QString eintrag = f.value(QStringLiteral("brand")) + QLatin1Char(' ') + f.value(QStringLiteral("code"));
        if (eintrag.contains(q, Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace

void _goTab(AppState& state, const QString& tabId) {
    state.requestedTab = tabIndex(tabId);
    state.persistAndNotify();
}

// An empty scene id keeps the current scene, and a missing cue id keeps the current cue.
void _goCue(AppState& state, const QString& sceneId, const std::optional<QString>& cueId) {
    if (!sceneId.isEmpty()) state.currentSceneId = sceneId;
    if (cueId) {
        state.currentCueId = *cueId;
        // The planner lists only the active department's cues: a cue of another of the
        // six would open the planner without it. Set as a field; the stored setting stays.
        if (const Production* p = state.currentProduction())
            for (const Scene& sz : p->scenes)
                if (sz.id == sceneId)
                    for (const Cue& c : sz.cues)
                        if (c.id == *cueId && gewerkCodes().contains(c.gewerk)) state.activeGewerk = c.gewerk;
    }
    // The tab request and the single notification come after scene, cue and department, so that
    // listeners never see a half-set target.
    state.requestedTab = tabIndex(QStringLiteral("planer"));
    state.persistAndNotify();
}

QList<_Res> _search(AppState& state, const QString& text, const AppLocalizations& l) {
    QList<_Res> r;
    // Trimming makes a query of blanks count as empty: "  Licht " searches for "licht", while "
    // " ends with no rows.
    const QString q = text.toLower().trimmed();
    const Production* p = state.currentProduction();
    if (q.isEmpty() || !p) return r;
    // The actions run after this function has returned, so they capture this pointer by value.
    AppState* s = &state;
    const QColor akzent = QColor::fromRgba(quint32(kAkzentFarbe));

    for (const Scene& sz : p->scenes) {
        if (enthaelt(sz.title, q) || enthaelt(sz.notes, q))
            r.append({l.waehle(QStringLiteral("Szene"), QStringLiteral("Scene")),
                      sz.title.isEmpty() ? l.waehle(QStringLiteral("(ohne Titel)"), QStringLiteral("(no title)")) : sz.title,
                      sz.notes, akzent, ic::movie, [s, id = sz.id] { _goCue(*s, id, std::nullopt); }});
        // Cues are searched whether or not their scene matched; a matching scene's own row stands
        // before those of its cues.
        for (const Cue& c : sz.cues) {
            if (!cuePasst(c, q)) continue;
            // The subtitle tells where the cue is: position "Zug 3" in scene "Akt 1" gives "Zug 3
            // · Akt 1", and without a position "Szene: Akt 1". The ids are copied into the action
            // because `sz` and `c` only refer into the production.
            r.append({QStringLiteral("Cue"), c.displayNum() + QStringLiteral(" · ") + c.title,
                      c.position.isEmpty() ? QStringLiteral("Szene: ") + sz.title
                                           : c.position + QStringLiteral(" · ") + sz.title,
                      QColor::fromRgba(quint32(gewerkFarbe(c.gewerk))), suchGewerkIcon(c.gewerk),
                      [s, sid = sz.id, cid = c.id] { _goCue(*s, sid, cid); }});
        }
    }
    // A focus target or channel that is not set becomes an empty text, which never matches. The
    // action opens the checklist tab as a whole, not the single item.
    for (const Checklist& cl : p->checklists)
        for (const ChecklistItem& it : cl.items)
            if (enthaelt(it.text, q) || enthaelt(it.focusTarget.value_or(QString()), q) ||
                enthaelt(it.channel.value_or(QString()), q))
                r.append({QStringLiteral("Check"), it.text, cl.name, QColor::fromRgba(0xFF4CAF50), ic::checklist,
                          [s] { _goTab(*s, QStringLiteral("checklisten")); }});
    for (const RehearsalNote& n : p->rehearsalNotes)
        if (enthaelt(n.text, q))
            r.append({l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note")), n.text,
                      n.timestamp + QStringLiteral(" · ") + n.category, QColor::fromRgba(0xFFFFAB91), ic::edit_note,
                      [s] { _goTab(*s, QStringLiteral("probe")); }});
    // Dates in time order, as every list of them.
    QList<const ScheduleEntry*> termine;
    // Pointers are sorted instead of the entries, which leaves the production's own order alone.
    // They stay valid because the schedule is not changed during the search. Entries that
    // terminVor() ranks equal keep their stored order.
    termine.reserve(p->schedule.size());
    for (const ScheduleEntry& e : p->schedule) termine << &e;
    std::stable_sort(termine.begin(), termine.end(), [](const ScheduleEntry* a, const ScheduleEntry* b) { return terminVor(*a, *b); });
    for (const ScheduleEntry* t : termine) {
        const ScheduleEntry& e = *t;
        // The type's label is searched too, so typing it lists every date of that type. It also
        // stands in as the title of an untitled date.
        const QString label = AppStateScheduleOps::schedTypeLabel(*s, e.type);
        if (!(enthaelt(e.title, q) || enthaelt(e.location, q) || enthaelt(e.note, q) || enthaelt(label, q))) continue;
        // Only filled parts are joined, so no separator is left hanging: a date without a location
        // shows the date alone, and with neither the subtitle stays empty.
        QStringList unter;
        if (!e.date.isEmpty()) unter << e.date;
        if (!e.location.isEmpty()) unter << e.location;
        r.append({QStringLiteral("Termin"), e.title.isEmpty() ? label : e.title, unter.join(QStringLiteral(" · ")),
                  QColor::fromRgba(QRgb(AppStateScheduleOps::schedTypeColor(*s, e.type))), ic::event_note, [s] { _goTab(*s, QStringLiteral("termine")); }});
    }
    for (const Role& ro : p->roles) {
        const bool nameTrifft = enthaelt(ro.name, q);
        // Collects just the cast names that match, so a role is found through its own name or
        // through anyone cast in it.
        QStringList besetzt;
        for (const QString& b : ro.besetzungen())
            if (!b.trimmed().isEmpty() && enthaelt(b, q)) besetzt << b;
        if (!nameTrifft && besetzt.isEmpty()) continue;
        // When a cast name matched, the subtitle shows the matching names and so the reason for
        // the hit; when only the role's name did, it shows darsteller().
        r.append({QStringLiteral("Rolle"), ro.name.isEmpty() ? QStringLiteral("(Rolle)") : ro.name,
                  besetzt.isEmpty() ? ro.darsteller() : besetzt.join(QStringLiteral(" · ")),
                  QColor::fromRgba(quint32(ro.color)), ic::person,
                  [s, id = ro.id] { AppStateTextbookOps::jumpToTextbookRoleMarker(*s, id); }});
    }
    return r;
}

// ---------------------------------------------------------------- the dialog

class SuchModell : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // The swap has to lie between the two reset calls, which make the view drop its indexes;
    // otherwise it could use old row numbers on the new list.
    void setzen(QList<_Res> zeilen) {
        beginResetModel();
        zeilen_ = std::move(zeilen);
        endResetModel();
    }
    const QList<_Res>& zeilen() const { return zeilen_; }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(zeilen_.size()); }
    // Only the title is offered through the model; the delegate takes the complete row from
    // zeilen() instead.
    QVariant data(const QModelIndex& i, int rolle) const override {
        if (!i.isValid() || i.row() >= zeilen_.size()) return {};
        if (rolle == Qt::DisplayRole) return zeilen_[i.row()].titel;
        return {};
    }

private:
    QList<_Res> zeilen_;
};

namespace {

// A dense row: tinted square with the icon, title and grey subtitle, kind pill at the right.
class SuchZeilenMaler : public QStyledItemDelegate {
public:
    SuchZeilenMaler(SuchModell* m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {100, GlobalSearchDialog::kZeilenHoehe};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const _Res& t = m_->zeilen()[i.row()];
        const Theme& th = AppTheme::aktuell();
        // Font, pen, brush and render hint all change below; without the matching restore() they
        // would carry over into the next row.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The inset leaves 46 of the 50 pixels of height, so the hover shapes of neighbouring rows
        // stand 4 pixels apart.
        const QRectF r = QRectF(o.rect).adjusted(4, 2, -4, -2);
        if (o.state & QStyle::State_MouseOver) {
            p->setPen(Qt::NoPen);
            p->setBrush(mitDeckkraft(th.akzent, 0.08));
            p->drawRoundedRect(r, 8, 8);
        }
        const QRectF kachel(r.left() + 8, r.center().y() - 15, 30, 30);
        p->setPen(Qt::NoPen);
        p->setBrush(mitDeckkraft(t.farbe, 0.14));
        p->drawRoundedRect(kachel, 7, 7);
        // The inset of 7 on each side turns the tile of 30 into a square of 16, the size passed
        // for the icon.
        zeichneIcon(*p, kachel.adjusted(7, 7, -7, -7), t.icon, t.farbe, 16);

        QFont klein = o.font;
        klein.setPixelSize(11);
        const QFontMetricsF fk(klein);
        // Measured in the same small font the label is drawn with, plus 8 pixels of padding on
        // each side.
        const qreal pb = fk.horizontalAdvance(t.art) + 16;
        const QRectF pill(r.right() - 8 - pb, r.center().y() - 10, pb, 20);
        // The pen is still off from the tile, so the pill gets no outline; the colour is set as
        // pen only for its label.
        p->setBrush(mitDeckkraft(t.farbe, 0.12));
        p->drawRoundedRect(pill, 10, 10);
        p->setFont(klein);
        p->setPen(t.farbe);
        p->drawText(pill, Qt::AlignCenter, t.art);

        // The text starts 10 pixels after the tile and ends 8 before the pill, hence the 18. With
        // the tile ending at 42 and the pill starting at 422 it runs from 52 to 414. The minimum
        // of 10 keeps the width positive beside a very wide pill.
        const QRectF text(kachel.right() + 10, r.top(), std::max<qreal>(pill.left() - kachel.right() - 18, 10), r.height());
        QFont titel = o.font;
        titel.setPixelSize(13);
        titel.setWeight(QFont::DemiBold);
        p->setFont(titel);
        p->setPen(th.text);
        const QString titelText = QFontMetricsF(titel).elidedText(t.titel, Qt::ElideRight, text.width());
        if (t.untertitel.isEmpty()) {
            p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, titelText);
        } else {
            // Title and subtitle meet near the middle: in a row from 0 to 50 the title is aligned
            // to the bottom at 26 and the subtitle starts at 27.
            p->drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2 + 1), Qt::AlignLeft | Qt::AlignBottom,
                        titelText);
            p->setFont(klein);
            p->setPen(th.textLeise);
            p->drawText(QRectF(text.left(), text.center().y() + 2, text.width(), text.height() / 2 - 2),
                        Qt::AlignLeft | Qt::AlignTop, fk.elidedText(t.untertitel, Qt::ElideRight, text.width()));
        }
        p->restore();
    }

private:
    // Not owned. It must be the model of the view being painted, because paint() looks up its row
    // by number alone.
    SuchModell* m_;
};

}  // namespace

GlobalSearchDialog::GlobalSearchDialog(QWidget* parent, AppState& state, const QString& start)
    : RahmenDialog(parent, 12), state_(state) {
    setObjectName(QStringLiteral("globale-suche"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const Theme& th = AppTheme::aktuell();
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(16, 16, 16, 12);
    spalte->setSpacing(10);

    feld_ = new QLineEdit(this);
    feld_->setObjectName(QStringLiteral("globale-suche-feld"));
    feld_->setPlaceholderText(l.waehle(QStringLiteral("Suche in Cues, Szenen, Tags, Checklisten, Notizen, Terminen, Rollen…"),
                                       QStringLiteral("Search cues, scenes, tags, checklists, notes, dates, roles…")));
    feld_->addAction(alsQIcon(ic::search, th.textLeise, 18), QLineEdit::LeadingPosition);
    spalte->addWidget(feld_);

    modell_ = new SuchModell(this);
    liste_ = gemalteListe(QStringLiteral("globale-suche-liste"), modell_, this);
    // setItemDelegate() does not take ownership, so the list is given as the delegate's parent.
    liste_->setItemDelegate(new SuchZeilenMaler(modell_, liste_));
    liste_->setUniformItemSizes(true);
    connect(liste_, &QListView::clicked, this, [this](const QModelIndex& i) { zeileWaehlen(i.row()); });
    spalte->addWidget(liste_, 1);

    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("globale-suche-hinweis"));
    hinweis_->setAlignment(Qt::AlignCenter);
    hinweis_->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
    // Same stretch as the list: only one of the two is visible at a time, and that one fills the
    // space.
    spalte->addWidget(hinweis_, 1);

    // Connected only now because neuAufbauen() uses the model, the list and the hint, and the
    // start text set below already triggers it.
    connect(feld_, &QLineEdit::textChanged, this, [this] { neuAufbauen(); });
    if (!start.isEmpty()) {
        feld_->setText(start);
        feld_->selectAll();
    }
    // Needed for an empty start, where the text does not change and no signal comes.
    neuAufbauen();
    int breite = kBreite;
    int hoehe = kHoehe;
    // Leaves 32 pixels of the window free but does not go below 320 by 240: a window of 500 by 400
    // gives 468 by 368, one of 300 by 200 gives 320 by 240.
    if (QWidget* w = parent ? parent->window() : nullptr) {
        breite = std::min(breite, std::max(w->width() - 32, 320));
        hoehe = std::min(hoehe, std::max(w->height() - 32, 240));
    }
    setFixedSize(breite, hoehe);
    feld_->setFocus();
}

const QList<_Res>& GlobalSearchDialog::treffer() const { return modell_->zeilen(); }

void GlobalSearchDialog::neuAufbauen() {
    const AppLocalizations& l = AppLocalizations::of(parentWidget() ? static_cast<QObject*>(parentWidget()) : this);
    modell_->setzen(_search(state_, feld_->text(), l));
    // A blank field also yields no rows, so `leer` does not decide what is visible, only which
    // hint is shown.
    const bool leer = feld_->text().trimmed().isEmpty();
    const bool keine = modell_->rowCount() == 0;
    liste_->setVisible(!keine);
    hinweis_->setVisible(keine);
    hinweis_->setText(leer ? l.waehle(QStringLiteral("Suchbegriff eingeben…"), QStringLiteral("Type a search term…"))
                           : l.waehle(QStringLiteral("Keine Treffer"), QStringLiteral("No matches")));
}

void GlobalSearchDialog::zeileWaehlen(int index) {
    if (index < 0 || index >= modell_->rowCount()) return;
    // Copied out, so that the call no longer depends on the model or the dialog once accept() has
    // closed it.
    const std::function<void()> aktion = modell_->zeilen()[index].aktion;
    accept();
    if (aktion) aktion();
}

GlobalSearchDialog* showGlobalSearch(QWidget* kontext, AppState& state, const QString& start) {
    auto* d = new GlobalSearchDialog(kontext, state, start);
    // A caller that keeps the returned pointer must expect it to become invalid after closing.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->show();
    d->suchFeld()->setFocus();
    return d;
}

}  // namespace kulisso
