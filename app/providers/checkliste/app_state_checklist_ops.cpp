/*
 * Changes the checklists of the current production, the plan checks whose entries stand for rows
 * of a plan, and the notes taken during a show. A checklist change looks its list up by id, edits
 * it in place and ends in listeGesichert, which records the change, saves and notifies; when the
 * list is not found, nothing happens. Plan checks go through _planEintrag, which finds a row's
 * entry or makes it, so their callers need not ask whether one exists. Pointers and references
 * from these lookups lead into the lists and hold only until the list is next altered.
 */
#include "providers/checkliste/app_state_checklist_ops.h"

#include "providers/app_state.h"
#include "providers/berichte/app_state_reports.h"
#include "models/checkliste.h"
#include "models/probe.h"
#include "models/production.h"
#include "models/scene.h"
#include "utils/checkliste/geraete_check.h"
#include "utils/rollen/darsteller_notizen.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace kulisso::AppStateChecklistOps {

namespace {

// Prefix of the ids given to plan entries. applyRemoteChecklistDone cuts it off again to get the
// row's key, so both places must use the same text.
const QString kPlan = QStringLiteral("plan-");

// Call this last, when the edit is complete, because listeners are notified from here.
void listeGesichert(AppState& s, const QString& checklistId) {
    s.aendern(Aenderung::Produktion, checklistId);
    s.persistAndNotify();
}

// The pointer leads into the list's items, so inserting or removing an item makes it invalid.
ChecklistItem* punktIn(Checklist& liste, const QString& itemId) {
    for (ChecklistItem& i : liste.items)
        if (i.id == itemId) return &i;
    return nullptr;
}

// Runs `aenderung` on the checklist's item and saves when both are there.
template <class F>
void aenderePunkt(AppState& s, const QString& checklistId, const QString& itemId, F&& aenderung) {
    Checklist* liste = _checkliste(s, checklistId);
    ChecklistItem* punkt = liste ? punktIn(*liste, itemId) : nullptr;
    if (!punkt) return;
    aenderung(*punkt);
    listeGesichert(s, checklistId);
}

}  // namespace

Checklist* _checkliste(AppState& s, const QString& checklistId) {
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (Checklist& l : p->checklists)
        if (l.id == checklistId) return &l;
    return nullptr;
}

void addChecklist(AppState& s, const Checklist& liste) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->checklists.append(liste);
    listeGesichert(s, liste.id);
}

void addChecklistItem(AppState& s, const QString& checklistId, const QString& text) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    liste->items.append(ChecklistItem(text));
    listeGesichert(s, checklistId);
}

// An id that matches nothing still saves and notifies. Removing a group's head this way leaves the
// members' group id as it is.
void removeChecklistItem(AppState& s, const QString& checklistId, const QString& itemId) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    liste->items.removeIf([&](const ChecklistItem& i) { return i.id == itemId; });
    listeGesichert(s, checklistId);
}

// Nothing means that the list or the item does not exist, which a caller can tell apart from an
// item that is not done.
std::optional<bool> checklistItemDone(const AppState& s, const QString& checklistId, const QString& itemId) {
    const Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    for (const Checklist& l : p->checklists) {
        if (l.id != checklistId) continue;
        for (const ChecklistItem& i : l.items)
            if (i.id == itemId) return i.done;
        return std::nullopt;
    }
    return std::nullopt;
}

void toggleChecklistItem(AppState& s, const QString& checklistId, const QString& itemId) {
    aenderePunkt(s, checklistId, itemId, [](ChecklistItem& i) { i.done = !i.done; });
}

void resetChecklist(AppState& s, const QString& checklistId) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    for (ChecklistItem& i : liste->items) i.done = false;
    listeGesichert(s, checklistId);
}

void renameChecklist(AppState& s, const QString& checklistId, const QString& name) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    liste->name = name;
    listeGesichert(s, checklistId);
}

void deleteChecklist(AppState& s, const QString& checklistId) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->checklists.removeIf([&](const Checklist& l) { return l.id == checklistId; });
    listeGesichert(s, checklistId);
}

void checklisteGruppierung(AppState& s, const QString& checklistId, const QString& modus) {
    Checklist* liste = _checkliste(s, checklistId);
    // Choosing the mode already set neither saves nor notifies.
    if (!liste || liste->gruppierung == modus) return;
    liste->gruppierung = modus;
    listeGesichert(s, checklistId);
}

// The items stay where they are and only get a common group id. Grouping B and D in A, B, C, D
// gives A, head, B, C, D, with C still outside the group. An item of another group changes over to
// the new one.
void groupChecklistItems(AppState& s, const QString& checklistId, const QStringList& itemIds, const QString& name) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    const QSet<QString> ids(itemIds.cbegin(), itemIds.cend());
    qsizetype erster = -1;
    for (qsizetype i = 0; i < liste->items.size() && erster < 0; ++i)
        if (ids.contains(liste->items[i].id)) erster = i;
    // None of the ids is in the list, so no head without members is made.
    if (erster < 0) return;
    const QString g = neueId();
    ChecklistItem kopf(name);
    // The prefix keeps the head from counting as a member: its group id never equals the bare id
    // its members carry.
    kopf.groupId = QStringLiteral("__header__") + g;
    liste->items.insert(erster, kopf);
    for (ChecklistItem& i : liste->items)
        if (ids.contains(i.id)) i.groupId = g;
    listeGesichert(s, checklistId);
}

// The group's items stay in the list and lose their group id; only the head is removed.
void ungroupChecklistItems(AppState& s, const QString& checklistId, const QString& kopfId) {
    Checklist* liste = _checkliste(s, checklistId);
    ChecklistItem* kopf = liste ? punktIn(*liste, kopfId) : nullptr;
    if (!kopf) return;
    std::optional<QString> g;
    if (kopf->groupId) {
        QString rest = *kopf->groupId;
        const qsizetype an = rest.indexOf(QStringLiteral("__header__"));
        // 10 is the length of "__header__", so "__header__abc" leaves "abc", the id the members
        // carry.
        if (an >= 0) rest.remove(an, 10);
        g = rest;
    }
    // A head without a group id stands for the items that have no group or an empty one; an empty
    // id is then reset to none.
    for (ChecklistItem& i : liste->items)
        if (g ? i.groupId == g : (!i.groupId || i.groupId->isEmpty())) i.groupId.reset();
    // The head goes last, since kopf points into this list and the group id had to be read from it
    // first.
    liste->items.removeIf([&](const ChecklistItem& i) { return i.id == kopfId; });
    listeGesichert(s, checklistId);
}

void moveItemsToGroup(AppState& s, const QString& checklistId, const QString& groupId, const QStringList& itemIds) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    auto mitglied = [&](const ChecklistItem& i) { return i.groupId && *i.groupId == groupId; };
    // The group exists only through its members, so a group id that no item carries changes
    // nothing.
    if (std::none_of(liste->items.cbegin(), liste->items.cend(), mitglied)) return;
    // Copies are taken before the removal and in the order of itemIds, which becomes their order
    // in the group.
    QList<ChecklistItem> bewegt;
    for (const QString& id : itemIds)
        if (ChecklistItem* i = punktIn(*liste, id)) bewegt << *i;
    const QSet<QString> ids(itemIds.cbegin(), itemIds.cend());
    liste->items.removeIf([&](const ChecklistItem& i) { return ids.contains(i.id); });
    // Without a remaining member, as when the whole group is moved, the items go to the end of the
    // list.
    qsizetype b = liste->items.size() - 1;
    for (qsizetype i = liste->items.size() - 1; i >= 0; --i)
        if (mitglied(liste->items[i])) {
            b = i;
            break;
        }
    // They follow the last remaining member. With A and C in the group, moving B within A, B, C, D
    // leaves A, C, D; C is at 1, so B is inserted at 2 and the list reads A, C, B, D.
    for (qsizetype i = 0; i < bewegt.size(); ++i) {
        bewegt[i].groupId = groupId;
        liste->items.insert(b + 1 + i, bewegt[i]);
    }
    listeGesichert(s, checklistId);
}

// Rows are matched by fixtureId, not by the entry's id, and group heads are passed over. The
// reference may be left dangling by the next call, which can append to the same list.
ChecklistItem& _planEintrag(Checklist& liste, const QString& zeilenSchluessel) {
    for (ChecklistItem& i : liste.items)
        if (i.fixtureId && *i.fixtureId == zeilenSchluessel && !istGruppenKopf(i)) return i;
    ChecklistItem neu{QString()};
    // The id is built from the row's key, so the same row gets the same id wherever its entry is
    // made.
    neu.id = kPlan + zeilenSchluessel;
    neu.fixtureId = zeilenSchluessel;
    liste.items.append(neu);
    return liste.items.last();
}

// Every row gets its entry at once, and a key that occurs twice shares one. Without a current
// production the returned list is empty and is not stored.
Checklist _planCheck(AppState& s, const QString& kind, const QString& name) {
    Checklist liste(name);
    liste.type = kind;
    if (const Production* p = s.currentProduction())
        for (const CheckZeile& z : checkZeilen(*p, kind)) _planEintrag(liste, z.schluessel);
    addChecklist(s, liste);
    return liste;
}

std::optional<ChecklistItem> planCheckUmschalten(AppState& s, const QString& checklistId, const QString& zeilenSchluessel) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return std::nullopt;
    ChecklistItem& e = _planEintrag(*liste, zeilenSchluessel);
    e.done = !e.done;
    // The copy is taken before listeners are notified, because e refers into the list they may
    // change.
    const ChecklistItem kopie = e;
    listeGesichert(s, checklistId);
    return kopie;
}

QList<ChecklistItem> planCheckAlleSetzen(AppState& s, const QString& checklistId, const QStringList& schluessel, bool done) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return {};
    QList<ChecklistItem> r;
    for (const QString& k : schluessel) {
        ChecklistItem& e = _planEintrag(*liste, k);
        e.done = done;
        // This copies the entry, so a later append in the loop does not affect the results
        // collected so far.
        r << e;
    }
    listeGesichert(s, checklistId);
    return r;
}

// Only the fields that are set are written; the others keep what the entry holds. The note goes
// into focusTarget.
void planCheckSetzen(AppState& s, const QString& checklistId, const QStringList& schluessel, const PlanFelder& felder) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    for (const QString& k : schluessel) {
        ChecklistItem& e = _planEintrag(*liste, k);
        if (felder.notiz) e.focusTarget = felder.notiz;
        if (felder.filterBrand) e.filterBrand = felder.filterBrand;
        if (felder.filterCode) e.filterCode = felder.filterCode;
        if (felder.filterInfo) e.filterInfo = felder.filterInfo;
    }
    listeGesichert(s, checklistId);
}

// Gives one id for each key, in the order of the keys, making entries where needed. This call
// itself neither saves nor notifies.
QStringList planCheckEintraege(AppState& s, const QString& checklistId, const QStringList& schluessel) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return {};
    QStringList ids;
    for (const QString& k : schluessel) ids << _planEintrag(*liste, k).id;
    return ids;
}

// Writes the note to the plan row itself, not to a checklist entry, so it does not depend on any
// one checklist. An unknown kind ends without saving.
void planNotizSetzen(AppState& s, const QString& kind, const QString& zeilenSchluessel, const QString& text) {
    Production* p = s.currentProduction();
    if (!p) return;
    auto schreiben = [&](auto& liste, auto feld) {
        for (auto& x : liste)
            if (x.id == zeilenSchluessel) x.*feld = text;
    };
    if (kind == u"fixture") schreiben(p->fixtures, &Fixture::zusatz);
    else if (kind == u"mic") schreiben(p->micPlan, &MicChannel::note);
    else if (kind == u"input") {
        // An input row may come from either list, so both are searched for the key.
        schreiben(p->inputliste, &TonEingang::notiz);
        schreiben(p->ausgaenge, &TonAusgang::notiz);
    } else if (kind == u"video") schreiben(p->videoOutputs, &VideoOutput::note);
    else if (kind == u"rig") schreiben(p->rigPlan, &RigItem::note);
    else if (kind == u"umzug") schreiben(p->umzuege, &Umzug::notiz);
    else return;
    s.aendern(Aenderung::Produktion, zeilenSchluessel);
    s.persistAndNotify();
}

std::optional<RehearsalNote> addShowIncident(AppState& s, const QStringList& cueIds, int64_t elapsedMs,
                                             const std::optional<QString>& sceneId, const QString& text,
                                             const QString& zeitLabel) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    QHash<QString, QString> gewerkVonCue;
    for (const Scene& szene : p->scenes)
        for (const Cue& c : szene.cues) gewerkVonCue.insert(c.id, c.gewerk);
    // A set, so several cues of the same gewerk count once.
    QSet<QString> gewerke;
    for (const QString& id : cueIds) {
        const auto it = gewerkVonCue.constFind(id);
        if (it != gewerkVonCue.cend()) gewerke.insert(it.value());
    }
    RehearsalNote notiz;
    // Two cues of one gewerk give its category. Cues of different ones, no cues or only unknown
    // ids give "allgemein".
    notiz.category = gewerke.size() == 1 ? notizBereichVonGewerk(*gewerke.cbegin()) : QStringLiteral("allgemein");
    notiz.elapsedMs = elapsedMs;
    notiz.sceneId = sceneId;
    notiz.text = text;
    notiz.timestamp = zeitLabel;
    // Only the first cue is kept. The report takes further cue numbers from that cue's own links,
    // not from cueIds.
    if (!cueIds.isEmpty()) notiz.cueId = cueIds.first();
    // The report passes over notes without this mark, whatever their day.
    notiz.fromShow = true;
    // The same day text the evening report is filed under, so the report finds the note.
    notiz.vorstellung = AppStateReportOps::_isoDate(QDateTime::currentDateTime());
    notiz.roleIds = rollenImText(text, p->roles);
    notiz.done = false;
    p->rehearsalNotes.append(notiz);
    s._save();
    s.notifyListeners();
    return notiz;
}

// Sets the given state instead of toggling it, so the same message arriving twice has the effect
// of one.
void applyRemoteChecklistDone(AppState& s, const QString& checklistId, const QString& itemId, bool done) {
    Checklist* liste = _checkliste(s, checklistId);
    if (!liste) return;
    ChecklistItem* punkt = punktIn(*liste, itemId);
    // A row this computer has no entry for yet: its entry under whatever id it has here.
    if (!punkt && itemId.startsWith(kPlan)) punkt = &_planEintrag(*liste, itemId.mid(kPlan.size()));
    // An unknown item that is not a plan row is ignored, and a state that already holds does not
    // save or notify again.
    if (!punkt || punkt->done == done) return;
    punkt->done = done;
    listeGesichert(s, checklistId);
}

}  // namespace kulisso::AppStateChecklistOps
