// What belongs to the user's theatre rather than to one show: the house profile, named
// templates of the department lists, the shared props stock and the standard
// locations. Each lives under a box key of its own and is written at once by its
// operation, outside the save step, so none of it is undoable or sent to a live
// session. Beside them, a few small edits of the current production that the
// department pages, the cast manager and the checklists call: adopting the house
// ensemble, a checklist from a template, ground-plan layers, fixtures.

#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/box_werte.h"
#include "utils/technik/zuege.h"

#include <QSet>

namespace kulisso {

namespace {

const QString kGlobalProps = QStringLiteral("global_props");
const QString kStandardLocations = QStringLiteral("standard_locations");

// Each kind has its own box key, for example "tpl_licht", so saving one kind does not rewrite the
// others.
QString vorlagenSchluessel(const QString& kind) { return QStringLiteral("tpl_") + kind; }

template <class T>
QList<Json> alsJson(const QList<T>& l) {
    QList<Json> r;
    r.reserve(l.size());
    for (const T& e : l) r.append(e.toJson());
    return r;
}

// Reads one template item into the production list of its kind. An item whose
// values have the wrong types is skipped rather than breaking the whole insert.
template <class T>
void anhaengen(QList<T>& ziel, const Json& item) {
    // fromJson runs before append, so an exception leaves the target list unchanged.
    try {
        ziel.append(T::fromJson(item));
    } catch (const JsonTypFehler&) {
    }
}

// Returns false only for an unknown kind. An item skipped for wrong types still gives true.
bool itemEinfuegen(Production& p, const QString& kind, const Json& item) {
    if (kind == u"licht") anhaengen(p.fixtures, item);
    else if (kind == u"audio") anhaengen(p.micPlan, item);
    else if (kind == u"video") anhaengen(p.videoOutputs, item);
    else if (kind == u"technik") anhaengen(p.rigPlan, item);
    else if (kind == u"requisiten") anhaengen(p.propPlan, item);
    else return false;
    return true;
}

void textListeSchreiben(AppState& s, const QString& key, const QStringList& werte) {
    s._put(key, QString::fromStdString(jTexte(werte).dump()));
}

// The stock is written as a whole after each change, as one JSON array.
void lagerSchreiben(AppState& s) {
    Json a = Json::array();
    for (const OrdMap<QString>& e : s.globalProps) a.push_back(jTextMap(e));
    s._put(kGlobalProps, QString::fromStdString(a.dump()));
}

// Appends a stock entry; a named one replaces every entry of that name in any case.
void lagerEintragen(AppState& s, OrdMap<QString> eintrag) {
    // The new entry goes to the end, so replacing one shifts the positions that deleteGlobalProp
    // takes. An entry without a name replaces nothing.
    const QString name = eintrag.value(QStringLiteral("name")).trimmed();
    if (!name.isEmpty())
        s.globalProps.removeIf([&](const OrdMap<QString>& e) {
            return e.value(QStringLiteral("name")).compare(name, Qt::CaseInsensitive) == 0;
        });
    s.globalProps.append(std::move(eintrag));
    lagerSchreiben(s);
    s.notifyListeners();
}

// The keys must match those insertGlobalProp reads, or a field would be lost on the way back into
// a production.
OrdMap<QString> lagerEintrag(const QString& name, const QString& bereitstellung, const QString& abgang,
                             const QString& verantwortlich, const QString& photo) {
    OrdMap<QString> e;
    e.insert(QStringLiteral("name"), name);
    e.insert(QStringLiteral("bereitstellung"), bereitstellung);
    e.insert(QStringLiteral("abgang"), abgang);
    e.insert(QStringLiteral("verantwortlich"), verantwortlich);
    e.insert(QStringLiteral("photo"), photo);
    return e;
}

// Compares names exactly, whereas saveTemplate replaces regardless of case. The pointer leads into
// the templates and is valid only until the list of that kind changes.
const Json* vorlageMitNamen(const OrdMap<QList<Json>>& templates, const QString& kind, const QString& name) {
    const QList<Json>* liste = templates.find(kind);
    if (!liste) return nullptr;
    for (const Json& t : *liste) {
        const auto n = t.find("name");
        if (n != t.end() && n->is_string() && qText(*n) == name) return &t;
    }
    return nullptr;
}

// A null template, or one without an items array, gives an empty list, so callers need no check of
// their own. Elements that are not objects are dropped.
QList<Json> vorlagenItems(const Json* vorlage) {
    QList<Json> r;
    if (!vorlage) return r;
    const auto items = vorlage->find("items");
    if (items == vorlage->end() || !items->is_array()) return r;
    for (const Json& i : *items)
        if (i.is_object()) r.append(i);
    return r;
}

// The value of a template item under `key` as trimmed text; missing and null are empty.
QString wertAlsText(const Json& item, const char* key) {
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) return QString();
    return jsonAlsText(*it).trimmed();
}

// Empty parts are left out together with their separator: an empty bar and the content "Vorhang"
// joined by ": " give just "Vorhang".
QString teileVerbinden(const QStringList& teile, const QString& trenner) {
    QStringList nichtLeer;
    for (const QString& t : teile)
        if (!t.isEmpty()) nichtLeer << t;
    return nichtLeer.join(trenner).trimmed();
}

// Builds the line of one template item for a checklist, with a wording per kind. The result is
// empty if none of the fields used has text.
QString checkEintragText(const Production* p, const QString& kind, const Json& item) {
    const auto s = [&](const char* k) { return wertAlsText(item, k); };
    if (kind == u"technik") return teileVerbinden({s("bar"), s("content")}, QStringLiteral(": "));
    if (kind == u"audio") {
        QString wer = s("actor");
        // The role's name stands in only if the item names no actor, and needs a current
        // production. Number 3, a role called Hamlet and pack A2 give "Kanal 3 Hamlet (A2)".
        if (wer.isEmpty() && p) {
            const QString rolle = s("roleId");
            for (const Role& r : p->roles)
                if (r.id == rolle) {
                    wer = r.name;
                    break;
                }
        }
        const QString nummer = s("number");
        const QString pack = s("pack");
        return teileVerbinden({nummer.isEmpty() ? QString() : QStringLiteral("Kanal ") + nummer, wer,
                               pack.isEmpty() ? QString() : QStringLiteral("(") + pack + QStringLiteral(")")},
                              QStringLiteral(" "));
    }
    if (kind == u"licht") {
        // Channel 12, name Front and type PAR give "12 Front · PAR"; without a type the dot is
        // dropped as well.
        const QString typ = s("type");
        return teileVerbinden({s("channel"), s("name"), typ.isEmpty() ? QString() : QStringLiteral("· ") + typ},
                              QStringLiteral(" "));
    }
    if (kind == u"video") return teileVerbinden({s("device"), s("surface")}, QStringLiteral(" → "));
    if (kind == u"requisiten") {
        const QString bereit = s("bereitstellung");
        return teileVerbinden({s("name"), bereit.isEmpty() ? QString() : QStringLiteral("· ") + bereit},
                              QStringLiteral(" "));
    }
    // For other kinds all values of the item are joined in the order in which the object is
    // iterated.
    QStringList teile;
    for (auto it = item.begin(); it != item.end(); ++it)
        teile << (it->is_null() ? QString() : jsonAlsText(*it).trimmed());
    return teileVerbinden(teile, QStringLiteral(" "));
}

Grundbuehne* planMitId(Production* p, const QString& gbId) {
    if (!p) return nullptr;
    for (Grundbuehne& g : p->grundbuehnen)
        if (g.id == gbId) return &g;
    return nullptr;
}

}  // namespace

// ---- House profile ------------------------------------------------------------------

void AppState::saveHouse(bool notify) {
    _put(QStringLiteral("houseProfile"), QString::fromStdString(houseProfile.toJson().dump()));
    if (notify) notifyListeners();
}

// ---- Shared props stock -----------------------------------------------------------

void AppState::saveGlobalProp(const Cue& cue) {
    // A cue holds these fields in its props map under the same keys, while a PropItem has them as
    // members; both end in the same kind of stock entry.
    const auto feld = [&](const char* k) { return cue.props.value(QLatin1String(k)); };
    lagerEintragen(*this, lagerEintrag(cue.title.trimmed(), feld("bereitstellung"), feld("abgang"),
                                       feld("verantwortlich"), feld("photo")));
}

void AppState::saveGlobalPropItem(const PropItem& item) {
    lagerEintragen(*this, lagerEintrag(item.name.trimmed(), item.bereitstellung, item.abgang, item.verantwortlich,
                                       item.photo));
}

void AppState::insertGlobalProp(const OrdMap<QString>& entry) {
    Production* p = currentProduction();
    if (!p) return;
    // The values are copied into a new item of the show, so later edits there do not touch the
    // stock. This is a change to the production and therefore goes through _save.
    PropItem neu;
    neu.name = entry.value(QStringLiteral("name"));
    neu.photo = entry.value(QStringLiteral("photo"));
    neu.bereitstellung = entry.value(QStringLiteral("bereitstellung"));
    neu.abgang = entry.value(QStringLiteral("abgang"));
    neu.verantwortlich = entry.value(QStringLiteral("verantwortlich"));
    p->propPlan.append(std::move(neu));
    _save();
    notifyListeners();
}

void AppState::deleteGlobalProp(int index) {
    // The index refers to the present order of globalProps; one outside the list is ignored and
    // nothing is written.
    if (index < 0 || index >= globalProps.size()) return;
    globalProps.removeAt(index);
    lagerSchreiben(*this);
    notifyListeners();
}

// ---- Templates ----------------------------------------------------------------------

QStringList AppState::templateNames(const QString& kind) const {
    QStringList r;
    if (const QList<Json>* liste = templates.find(kind))
        for (const Json& t : *liste) {
            const auto n = t.find("name");
            // A template without a text name gives an empty string, so the result keeps the
            // positions of the stored list.
            r << (n != t.end() && n->is_string() ? qText(*n) : QString());
        }
    return r;
}

// Counts only the items that are objects, and gives 0 for an unknown template.
int AppState::templateItemCount(const QString& kind, const QString& name) const {
    return int(vorlagenItems(vorlageMitNamen(templates, kind, name)).size());
}

// An unknown kind or no current production gives an empty list; saveTemplate then stores a
// template without items.
QList<Json> AppState::_currentItems(const QString& kind) const {
    const Production* p = currentProduction();
    if (!p) return {};
    if (kind == u"licht") return alsJson(p->fixtures);
    if (kind == u"audio") return alsJson(p->micPlan);
    if (kind == u"video") return alsJson(p->videoOutputs);
    if (kind == u"technik") return alsJson(p->rigPlan);
    if (kind == u"requisiten") return alsJson(p->propPlan);
    return {};
}

// Only id, name, colour and load are taken over into the template; whatever else a bar holds stays
// with the production.
Json AppState::_vorlagenZuege(const Production& p) {
    Json a = Json::array();
    for (const Zug* z : technikZuege(p)) {
        Zug kopie;
        kopie.id = z->id;
        kopie.name = z->name;
        kopie.farbe = z->farbe;
        kopie.traglast = z->traglast;
        a.push_back(kopie.toJson());
    }
    return a;
}

void AppState::_persistTemplates(const QString& kind) {
    // A kind without templates is written as an empty array, so deleting the last one also
    // replaces what was stored.
    Json a = Json::array();
    if (const QList<Json>* liste = templates.find(kind))
        for (const Json& t : *liste) a.push_back(t);
    _put(vorlagenSchluessel(kind), QString::fromStdString(a.dump()));
}

void AppState::saveTemplate(const QString& kind, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return;
    // The kind's list must exist before the find below is dereferenced.
    if (!templates.contains(kind)) templates.insert(kind, {});
    QList<Json>& liste = *templates.find(kind);
    // Saving under "premiere" replaces "Premiere", and the new template goes to the end of the
    // list.
    liste.removeIf([&](const Json& t) {
        const auto tn = t.find("name");
        return tn != t.end() && tn->is_string() && qText(*tn).compare(n, Qt::CaseInsensitive) == 0;
    });

    Json vorlage = Json::object();
    vorlage["name"] = jText(n);
    Json items = Json::array();
    for (Json& i : _currentItems(kind)) items.push_back(std::move(i));
    vorlage["items"] = std::move(items);
    if (kind == u"technik")
        if (const Production* p = currentProduction()) {
            Json zuege = _vorlagenZuege(*p);
            // The key is left out when there are no bars; insertTemplate accepts a template
            // without it.
            if (!zuege.empty()) vorlage["zuege"] = std::move(zuege);
        }
    liste.append(std::move(vorlage));
    _persistTemplates(kind);
    notifyListeners();
}

// Merges the template's bars into the production by name while keeping the template's order.
// Elements that are not objects or have wrong types are skipped, as are bars without a name.
void AppState::_vorlagenZuegeEinfuegen(Production& p, const Json& liste) {
    QList<Zug> vorlageZuege;
    if (liste.is_array())
        for (const Json& e : liste) {
            if (!e.is_object()) continue;
            try {
                vorlageZuege.append(Zug::fromJson(e));
            } catch (const JsonTypFehler&) {
            }
        }

    // The index at which the next new bar goes in, unset until the first bar has been matched or
    // placed. With A, C in the production and A, B, C in the template, A sets it to 1, B is
    // inserted there, and the result is A, B, C.
    std::optional<qsizetype> pos;
    // Positions are kept as indexes because an insert can move the list's storage. constData()
    // does not detach, so the subtraction stays within the same array.
    const auto stelleVon = [&](const Zug* z) { return qsizetype(z - p.zuege.constData()); };
    for (qsizetype i = 0; i < vorlageZuege.size(); ++i) {
        const Zug& vz = vorlageZuege[i];
        const QString name = vz.name.trimmed();
        if (name.isEmpty()) continue;
        if (Zug* da = zugZumOrt(p, name)) {
            // A bar the production already has keeps its values; only a load it lacks is filled in
            // from the template.
            if (!da->traglast && vz.traglast) da->traglast = vz.traglast;
            pos = stelleVon(da) + 1;
            continue;
        }
        if (!pos) {
            // New bars slot in before the next template bar the production already has.
            pos = p.zuege.size();
            for (qsizetype k = i + 1; k < vorlageZuege.size(); ++k)
                if (const Zug* spaeter = zugZumOrt(std::as_const(p), vorlageZuege[k].name.trimmed())) {
                    pos = stelleVon(spaeter);
                    break;
                }
        }
        Zug neu;
        neu.name = vz.name;
        neu.farbe = vz.farbe;
        neu.traglast = vz.traglast;
        // The template's id is kept if it is free; otherwise a new one is made, so that two bars
        // never share an id.
        const bool idBelegt =
            std::any_of(p.zuege.begin(), p.zuege.end(), [&](const Zug& z) { return z.id == vz.id; });
        neu.id = idBelegt ? neueId() : vz.id;
        p.zuege.insert(*pos, std::move(neu));
        *pos += 1;
    }
}

void AppState::insertTemplate(const QString& kind, const QString& name) {
    Production* p = currentProduction();
    if (!p) return;
    // An unknown name gives null, which vorlagenItems turns into an empty list.
    const Json* vorlage = vorlageMitNamen(templates, kind, name);
    const QList<Json> items = vorlagenItems(vorlage);
    if (kind == u"technik" && vorlage) {
        const auto zuege = vorlage->find("zuege");
        if (zuege != vorlage->end() && zuege->is_array()) _vorlagenZuegeEinfuegen(*p, *zuege);
    }
    for (const Json& item : items) {
        Json kopie = item;
        // Each inserted copy gets an id of its own, so the same template can be inserted more than
        // once; the stored item is not changed.
        kopie["id"] = jText(neueId());
        itemEinfuegen(*p, kind, kopie);
    }
    _save();
    notifyListeners();
}

void AppState::deleteTemplate(const QString& kind, const QString& name) {
    if (QList<Json>* liste = templates.find(kind))
        liste->removeIf([&](const Json& t) {
            const auto n = t.find("name");
            return n != t.end() && n->is_string() && qText(*n) == name;
        });
    _persistTemplates(kind);
    notifyListeners();
}

Checklist AppState::createChecklistFromTemplate(const QString& kind, const QString& name) {
    const Production* p = currentProduction();
    // An unknown or empty template still gives a checklist, with this title and no items.
    Checklist liste(name + QStringLiteral(" (aufgebaut/geprüft)"));
    for (const Json& item : vorlagenItems(vorlageMitNamen(templates, kind, name))) {
        const QString text = checkEintragText(p, kind, item);
        // Items that yield no text would be blank lines and are left out.
        if (!text.isEmpty()) liste.items.append(ChecklistItem(text));
    }
    AppStateChecklistOps::addChecklist(*this, liste);
    return liste;
}

// ---- Standard locations -----------------------------------------------------------

void AppState::addStandardLocation(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    // The spelling entered first stays: with "Lager" in the list, "lager" is not added.
    for (const QString& o : standardLocations)
        if (o.compare(t, Qt::CaseInsensitive) == 0) return;
    standardLocations.append(t);
    textListeSchreiben(*this, kStandardLocations, standardLocations);
    notifyListeners();
}

void AppState::removeStandardLocation(const QString& text) {
    // Unlike adding, removing compares the text exactly, with neither trimming nor case folding.
    standardLocations.removeAll(text);
    textListeSchreiben(*this, kStandardLocations, standardLocations);
    notifyListeners();
}

// ---- Edits of the current production ----------------------------------------------

int AppState::adoptHouseEnsemble() {
    // Creates a role for each ensemble member who is not yet cast and returns how many were added.
    // With none added, nothing is saved.
    Production* p = currentProduction();
    if (!p) return 0;
    // Names in use, trimmed and in lower case. Second casts count too, so an understudy gets no
    // extra role.
    QSet<QString> besetzt;
    const auto merken = [&](const QString& n) {
        const QString t = n.trimmed();
        if (!t.isEmpty()) besetzt.insert(t.toLower());
    };
    for (const Role& r : p->roles) {
        merken(r.actor);
        for (const QString& z : r.zweitbesetzung) merken(z);
    }
    int neu = 0;
    for (const HousePerson& person : houseProfile.ensemble) {
        const QString name = person.name.trimmed();
        if (name.isEmpty() || besetzt.contains(name.toLower())) continue;
        Role r;
        // Only the actor and a colour are set. The colour follows from the number of roles before
        // the append, so each added role asks for the next one.
        r.actor = name;
        r.color = rollenFarbe(p->roles.size());
        p->roles.append(std::move(r));
        // Marks the name as used, so a person listed twice in the ensemble is adopted once.
        besetzt.insert(name.toLower());
        ++neu;
    }
    if (neu > 0) {
        _save();
        notifyListeners();
    }
    return neu;
}

void AppState::addLayer(const QString& gbId, const QString& name) {
    // The new layer is visible and goes to the end of the plan's list; its id is "l" and up to
    // eight characters of a new id. An unknown plan adds nothing.
    if (Grundbuehne* g = planMitId(currentProduction(), gbId))
        g->layers.append(StageLayer{.id = QStringLiteral("l") + neueId().left(8), .name = name, .visible = true});
    _save();
    notifyListeners();
}

void AppState::toggleLayer(const QString& gbId, const QString& layerId) {
    if (Grundbuehne* g = planMitId(currentProduction(), gbId))
        for (StageLayer& l : g->layers)
            if (l.id == layerId) {
                // Changes only the visibility; the elements on the layer are kept, unlike in
                // deleteLayer.
                l.visible = !l.visible;
                break;
            }
    _save();
    notifyListeners();
}

void AppState::deleteLayer(const QString& gbId, const QString& layerId) {
    if (Grundbuehne* g = planMitId(currentProduction(), gbId)) {
        g->layers.removeIf([&](const StageLayer& l) { return l.id == layerId; });
        // The elements on the layer go with it, since their layerId would otherwise name a layer
        // that no longer exists.
        g->elems.removeIf([&](const StageElem& e) { return e.layerId == layerId; });
    }
    _save();
    notifyListeners();
}

void AppState::addFixture() {
    Production* p = _listeZumAendern();
    // Null means the list may not be changed now, and the method ends without a save.
    if (!p) return;
    p->fixtures.append(Fixture());
    _save();
    notifyListeners();
}

void AppState::deleteFixture(const QString& id) {
    Production* p = currentProduction();
    // The right is tested before the removal; if it is lacking, the fixture stays and nothing is
    // saved.
    if (p && !_darfSchreiben()) {
        _listeZumAendern();
        return;
    }
    if (p) p->fixtures.removeIf([&](const Fixture& f) { return f.id == id; });
    _save();
    notifyListeners();
}

}  // namespace kulisso
