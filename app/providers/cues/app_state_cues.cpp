// Cue editing on the current production: the write check and its refusal, making,
// changing, copying and deleting cues, and cleaning every reference to deleted cues.

#include "providers/app_state.h"
#include "providers/produktion_suche.h"

#include "l10n/app_localizations.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/box_werte.h"
#include "utils/cues/cue_nummern.h"
#include "utils/text/kurztext.h"
#include "utils/cues/reihenfolge.h"

#include <stdexcept>

namespace kulisso {

namespace {



bool istGewerkRolle(const QString& rolle) {
    QString basis = rolle;
    if (basis.endsWith(u'+')) basis.chop(1);
    return gewerkCodes().contains(basis);
}

QString basisGewerk(const QString& rolle) { return rolle.endsWith(u'+') ? rolle.left(rolle.size() - 1) : rolle; }

}  // namespace

// ---- Write check ---------------------------------------------------------------------

Production& AppState::_produktionNoetig() {
    Production* p = currentProduction();
    if (!p) throw std::logic_error("Keine Produktion geöffnet");
    return *p;
}

std::optional<SharedLink> AppState::sharedLinkFor(const QString& productionId) const {
    if (!_box) return std::nullopt;
    const QuelmValue wert = _boxWert(QStringLiteral("sharedLinks"));
    const QuelmText* t = wert.getIf<QuelmText>();
    const QString text = t ? t->toQString() : QString();
    if (text.isEmpty()) return std::nullopt;
    try {
        const Json alle = Json::parse(text.toStdString());
        if (!alle.is_object()) return std::nullopt;
        const auto it = alle.find(productionId.toStdString());
        if (it == alle.end() || !it->is_object()) return std::nullopt;
        const auto pfad = it->find("path");
        if (pfad == it->end() || !pfad->is_string() || pfad->get<std::string>().empty()) return std::nullopt;
        SharedLink link;
        link.path = QString::fromStdString(pfad->get<std::string>());
        const auto rolle = it->find("gewerk");
        link.role = rolle != it->end() && rolle->is_string() ? QString::fromStdString(rolle->get<std::string>())
                                                             : QStringLiteral("sonstige");
        return link;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool AppState::_darfSchreiben() const {
    const Production* p = currentProduction();
    if (!p) return true;
    if (sharedEditLocked()) return false;
    const std::optional<SharedLink> link = sharedLinkFor(p->id);
    if (!link) return true;
    return link->role != u"readonly";
}

bool AppState::canEditGewerk() const { return _darfSchreiben(); }

QString AppState::gewerkHinweisLabel(const QString& gewerk) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("licht"), QStringLiteral("Licht")},         {QStringLiteral("audio"), QStringLiteral("Audio")},
        {QStringLiteral("video"), QStringLiteral("Video")},         {QStringLiteral("technik"), QStringLiteral("Technik")},
        {QStringLiteral("requisiten"), QStringLiteral("Requisiten")}, {QStringLiteral("sonstige"), QStringLiteral("Sonstige")}};
    return labels.value(gewerk, gewerk);
}

QString AppState::verweigertText(const QString& label) const {
    return waehle(QStringLiteral("Diese Produktion ist als „Nur lesen“ verknüpft, ") + label +
                      QStringLiteral("-Cues lassen sich damit nicht ändern. Rolle in den Einstellungen wechseln, "
                                     "dann geht es."),
                  QStringLiteral("This production is linked as “read only”, ") + label +
                      QStringLiteral(" cues cannot be changed. Switch the role in the settings and it will work."));
}

QString AppState::verweigertListeText(const QString& label) const {
    return waehle(QStringLiteral("Diese Produktion ist als „Nur lesen“ verknüpft, die Listen von ") + label +
                      QStringLiteral(" lassen sich damit nicht ändern. Rolle in den Einstellungen wechseln, "
                                     "dann geht es."),
                  QStringLiteral("This production is linked as “read only”, the ") + label +
                      QStringLiteral(" lists cannot be changed. Switch the role in the settings and it will work."));
}

Production* AppState::_listeZumAendern() {
    Production* p = currentProduction();
    if (!p || _darfSchreiben()) return p;
    if (sharedEditLocked()) {
        _denyGewerk(activeGewerk);
        return nullptr;
    }
    deniedGewerk = gewerkHinweisLabel(activeGewerk);
    deniedListe = true;
    notifyListeners();
    return nullptr;
}

bool AppState::_denyGewerk(const QString& gewerk) {
    if (sharedEditLocked()) {
        _nurAnsehenMelden();
        return false;
    }
    deniedGewerk = gewerkHinweisLabel(gewerk);
    deniedListe = false;
    notifyListeners();
    return false;
}

void AppState::_pruefeFremdesGewerk(const QString& gewerk, const QString& sceneId, const QString& cueId) {
    if (cueId.isEmpty()) return;
    const Production* p = currentProduction();
    if (!p) return;
    const std::optional<SharedLink> link = sharedLinkFor(p->id);
    if (!link) return;
    if (!istGewerkRolle(link->role) || basisGewerk(link->role) == gewerk) return;
    if (fremdeGewerkeGewarnt.contains(gewerk)) return;
    fremdeGewerkeGewarnt.insert(gewerk);
    const QString label = gewerkHinweisLabel(gewerk);
    const QString rolle = gewerkHinweisLabel(basisGewerk(link->role));
    const QString text = tr().istEnglisch()
                             ? label + QStringLiteral(" cue created. You are listed as ") + rolle + u'.'
                             : label + QStringLiteral("-Cue angelegt. Du bist als ") + rolle +
                                   QStringLiteral(" eingetragen.");
    fremdesGewerkHinweis = FremdesGewerkHinweis{cueId, sceneId, text};
    notifyListeners();
}

// ---- Cue index -------------------------------------------------------------------------

const QHash<QString, CuePlatz>& AppState::_cueIndex() {
    const Production* p = std::as_const(*this).currentProduction();
    // Lists grown or shrunk without a notification (an edit made straight on the
    // production, its notice still to come).
    if (cueIndexCache && !_cueIndexPasst(p)) _cueIndexVerwerfen();
    if (!cueIndexCache && m_cueIndexBeiseite) {
        // The counts and ids it was made from are those kept below: no build came since.
        if (_cueIndexPasst(p) && _cueIndexIdsGleich(p)) cueIndexCache = std::move(m_cueIndexBeiseite);
        m_cueIndexBeiseite.reset();
    }
    if (!cueIndexCache) {
        ++m_cueIndexAufbauten;
        // Places, not pointers: a copy that shares the lists (a store hand-over, an undo
        // step) and the edit that copies them again for writing leave every cue where it
        // was, so only a change of the lists themselves makes the index new.
        QHash<QString, CuePlatz> index;
        m_cueIdsDoppelt = false;
        m_cueIndexProduktion = p ? p->id : QString();
        m_cueIndexZahlen.clear();
        m_cueIndexIds.clear();
        if (p) {
            qsizetype n = 0;
            m_cueIndexZahlen.reserve(p->scenes.size());
            for (const Scene& s : p->scenes) {
                n += s.cues.size();
                m_cueIndexZahlen.append(s.cues.size());
            }
            m_cueIndexIds.reserve(n);
            for (const Scene& s : p->scenes)
                for (const Cue& c : s.cues) m_cueIndexIds.append(c.id);
            index.reserve(n);
            // Backwards, so that the first cue of an id (scenes in order, cues in order)
            // is the one left standing: one hash operation per cue and no rehash.
            for (qsizetype si = p->scenes.size() - 1; si >= 0; --si) {
                const QList<Cue>& cues = p->scenes[si].cues;
                for (qsizetype ci = cues.size() - 1; ci >= 0; --ci) index.insert(cues[ci].id, CuePlatz{si, ci});
            }
            m_cueIdsDoppelt = index.size() != n;
        }
        cueIndexCache = std::move(index);
    }
    return *cueIndexCache;
}

bool AppState::_cueIndexPasst(const Production* p) const {
    if (!p) return m_cueIndexZahlen.isEmpty() && m_cueIndexProduktion.isEmpty();
    if (p->id != m_cueIndexProduktion || p->scenes.size() != m_cueIndexZahlen.size()) return false;
    for (qsizetype i = 0; i < m_cueIndexZahlen.size(); ++i)
        if (p->scenes[i].cues.size() != m_cueIndexZahlen[i]) return false;
    return true;
}

bool AppState::_cueIndexIdsGleich(const Production* p) const {
    if (!p) return m_cueIndexIds.isEmpty();
    // The counts of every scene are those of the index (`_cueIndexPasst`).
    const QString* ids = m_cueIndexIds.constData();
    qsizetype k = 0;
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues) {
            if (k >= m_cueIndexIds.size() || c.id != ids[k]) return false;
            ++k;
        }
    return k == m_cueIndexIds.size();
}

void AppState::_cueIndexVerwerfen() {
    if (m_cueIndexHalter > 0 && m_cueIndexBeiseite && !m_altCueIndex) m_altCueIndex = std::move(m_cueIndexBeiseite);
    m_cueIndexBeiseite.reset();
    // Held ready, the old index (thousands of nodes) is also let go on the event loop,
    // not inside the change that drops it.
    if (m_cueIndexHalter > 0 && cueIndexCache && !m_altCueIndex) m_altCueIndex = std::move(cueIndexCache);
    cueIndexCache.reset();
    if (m_cueIndexHalter == 0 || m_cueIndexGeplant) return;
    m_cueIndexGeplant = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_cueIndexGeplant = false;
            m_altCueIndex.reset();
            if (m_cueIndexHalter > 0) (void)_cueIndex();
        },
        Qt::QueuedConnection);
}

void AppState::cueIndexBereithalten(bool an) {
    m_cueIndexHalter = std::max(0, m_cueIndexHalter + (an ? 1 : -1));
    if (an && !cueIndexCache) _cueIndexVerwerfen();
}

namespace {

// Whether `platz` still holds the cue `id` in the lists of `p`: the index outlives
// notifications that do not touch the cue lists, and lists changed since without a
// notification must not be read at an old place.
bool platzGilt(const Production* p, const CuePlatz& platz, const QString& id) {
    if (!p || platz.szene < 0 || platz.szene >= p->scenes.size()) return false;
    const QList<Cue>& cues = p->scenes[platz.szene].cues;
    return platz.cue >= 0 && platz.cue < cues.size() && cues[platz.cue].id == id;
}

}  // namespace

std::optional<CuePlatz> AppState::cuePlatz(const QString& cueId) {
    if (cueId.isEmpty()) return std::nullopt;
    for (int versuch = 0; versuch < 2; ++versuch) {
        const auto& index = _cueIndex();
        const auto it = index.constFind(cueId);
        if (it == index.constEnd()) return std::nullopt;
        if (platzGilt(std::as_const(*this).currentProduction(), *it, cueId)) return *it;
        _cueIndexVerwerfen();
    }
    return std::nullopt;
}

const Cue* AppState::cueZumLesen(const QString& cueId, const Scene** szene) {
    const std::optional<CuePlatz> platz = cuePlatz(cueId);
    if (!platz) return nullptr;
    const Scene& s = std::as_const(*this).currentProduction()->scenes[platz->szene];
    if (szene) *szene = &s;
    return &s.cues[platz->cue];
}

bool AppState::cueIdsEindeutig() {
    (void)_cueIndex();
    return !m_cueIdsDoppelt;
}

std::optional<CueOrt> AppState::findCue(const QString& cueId) {
    const std::optional<CuePlatz> platz = cuePlatz(cueId);
    if (!platz) return std::nullopt;
    // The cue is handed out writable: its scene's list (and the list of scenes) become
    // this production's own, copied only while a saved copy shares them.
    Scene& szene = currentProduction()->scenes[platz->szene];
    return CueOrt{&szene.cues[platz->cue], &szene};
}

QList<Cue*> AppState::gewerkCues(Scene& scene) const {
    QList<Cue*> eigene;
    for (Cue& c : scene.cues)
        if (c.gewerk == activeGewerk) eigene.append(&c);
    return nachNummer(eigene, [](const Cue* c) { return c->num; });
}

// ---- Making and changing cues ----------------------------------------------------------

Cue AppState::_freshCue(const Production& production, const Scene& scene,
                        const std::optional<QString>& gewerk) const {
    Cue c;
    c.gewerk = gewerk.value_or(activeGewerk);
    c.num = naechsteCueNummer(production, c.gewerk, scene.id);
    c.status = defaultCueStatus;
    if (c.gewerk == u"licht" || c.gewerk == u"audio" || c.gewerk == u"video") {
        c.fadeIn = defaultFadeIn;
        c.fadeOut = defaultFadeOut;
        c.fadeDelay = defaultFadeDelay;
    }
    for (const Section& s : production.sections)
        if (s.gewerk == c.gewerk && !s.hidden) c.tagValues.insert(s.id, {});
    for (const Section& s : production.customSections)
        if (s.gewerk == c.gewerk) c.tagValues.insert(s.id, {});
    return c;
}

void AppState::updateCue(const QString& sceneId, const QString& cueId, const CueAenderung& a) {
    Cue* c = cueMitId(szeneMitId(currentProduction(), sceneId), cueId);
    if (c) {
        if (!_darfSchreiben()) {
            _denyGewerk(c->gewerk);
            return;
        }
        // A typed text meets what the state holds now as two copies meet in a merge.
        const auto getippt = [&](const std::optional<QString>& wert, const std::optional<QString>& beginn,
                                 const QString& jetzt, const char* feld) {
            return wert && (!beginn || _eingabeAbgleichen(QStringLiteral("cues"), sceneId, cueId, QLatin1String(feld),
                                                          *beginn, jetzt, *wert));
        };
        if (getippt(a.cueNum, a.beginn.cueNum, c->num, "num")) c->num = *a.cueNum;
        if (getippt(a.title, a.beginn.title, c->title, "title")) c->title = *a.title;
        if (a.status) c->status = *a.status;
        if (getippt(a.notes, a.beginn.notes, c->notes, "notes")) c->notes = *a.notes;
        if (a.gbId) c->gbId = *a.gbId;
        if (a.fadeIn) c->fadeIn = *a.fadeIn;
        if (a.fadeOut) c->fadeOut = *a.fadeOut;
        if (a.fadeDelay) c->fadeDelay = *a.fadeDelay;
        if (a.fadeLinked) c->fadeLinked = *a.fadeLinked;
        if (a.lengthMs) c->lengthMs = *a.lengthMs;
        if (getippt(a.extTrigger, a.beginn.extTrigger, c->extTrigger, "extTrigger")) c->extTrigger = *a.extTrigger;
        if (a.extTarget) c->extTarget = *a.extTarget;
        if (getippt(a.position, a.beginn.position, c->position, "position")) c->position = einzeilig(*a.position, 60);
        if (getippt(a.schild, a.beginn.schild, c->schild, "schild")) c->schild = einzeilig(*a.schild, 16);
        if (a.props)
            for (const auto& [k, v] : *a.props) {
                if (v.isEmpty()) c->props.remove(k);
                else c->props.insert(k, v);
            }
    }
    if (a.cueNum || a.title || a.notes) AppStateFixtureOps::etikettFolgenAbgleichen(*this, {cueId});
    // Fades, status, plan, triggers, position and sign: nothing tag-made follows them.
    else if (c) etikettFolgenGemacht(false, {cueId}, false);
    if (c) {
        // Fields of one cue: the scene's count moves (its row shows them), but the
        // scene keeps its cues; only a new number may put them in another order.
        m_szenenCueStand.insert(sceneId, ++m_cueStandZaehler);
        m_cueSchrittGenau = true;
        aendern(Aenderung::Cues, cueId);
        if (a.cueNum) aendern(Aenderung::CueListe, sceneId);
        _save();
        notifyListeners();
        return;
    }
    _save();
    notifyListeners();
}

QString AppState::addCue(const QString& sceneId, const std::optional<QString>& gewerk,
                         const std::optional<QString>& title, const std::optional<QString>& cueNum) {
    Production& p = _produktionNoetig();
    const QString g = gewerk.value_or(activeGewerk);
    if (!_darfSchreiben()) {
        _denyGewerk(g);
        return {};
    }
    Scene* s = szeneMitId(&p, sceneId);
    if (!s) return {};
    QList<FocusPoint> punkte;
    for (qsizetype i = s->cues.size() - 1; i >= 0; --i)
        if (s->cues[i].gewerk == g) {
            punkte = s->cues[i].focusPoints;
            break;
        }
    Cue c = _freshCue(p, *s, g);
    if (title) c.title = *title;
    if (cueNum) c.num = *cueNum;
    c.focusPoints += punkte;
    const QString id = c.id;
    s->cues.append(std::move(c));
    currentCueId = id;
    _cuesGeaendertSichern({sceneId});
    _pruefeFremdesGewerk(g, sceneId, id);
    return id;
}

QString AppState::copyCueToScene(const QString& sourceSceneId, const QString& cueId, const QString& targetSceneId,
                                 const QString& num) {
    Production& p = _produktionNoetig();
    Scene* quelle = szeneMitId(&p, sourceSceneId);
    Scene* ziel = szeneMitId(&p, targetSceneId);
    const Cue* c = cueMitId(quelle, cueId);
    if (!quelle || !ziel || !c) return {};
    // A copy is a new cue of the department: a reader without the write right must not
    // create it, like any other new cue.
    if (!_darfSchreiben()) {
        _denyGewerk(c->gewerk);
        return {};
    }
    Json j = c->toJson();
    j["id"] = neueId().toStdString();
    Cue kopie = Cue::fromJson(j);
    // The source's partners do not name the copy; carrying their ids would let a later
    // link of the copy merge the source's group unasked.
    kopie.linkedCueIds.clear();
    // Two cues of a department with one number would both answer the same GO.
    kopie.num = isCueNumTaken(kopie.gewerk, num)
                    ? naechsteFreieCueNummer(p, kopie.gewerk, num, double(cueNummerungVon(p, kopie.gewerk).schritt))
                    : num;
    const QString id = kopie.id;
    ziel->cues.append(std::move(kopie));
    _cuesGeaendertSichern({targetSceneId});
    return id;
}

void AppState::deleteCue(const QString& sceneId, const QString& cueId) {
    Production* p = currentProduction();
    Scene* s = szeneMitId(p, sceneId);
    Cue* c = cueMitId(s, cueId);
    if (c) {
        if (!_darfSchreiben()) {
            _denyGewerk(c->gewerk);
            return;
        }
        QStringList marken;
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.cueId == cueId) marken.append(m.id);
        for (const QString& id : marken) AppStateTextbookOps::removeTextbookMarker(*this, id);
        // The removals above may have replaced the production's lists; look the scene up again.
        p = currentProduction();
        s = szeneMitId(p, sceneId);
        _verweiseAufCuesLoesen({cueId});
        if (s) s->cues.removeIf([&](const Cue& x) { return x.id == cueId; });
    }
    _totVerknuepfungenLoesen();
    AppStateFixtureOps::etikettFolgenAbgleichen(*this);
    // Only the scene lost a cue; the links the others held changed no list.
    _cuesGeaendertSichern({sceneId});
}

void AppState::openCue(const QString& cueId) {
    currentCueId = cueId;
    notifyAuswahl();
}

void AppState::toggleCue(const QString& cueId) {
    if (currentCueId == cueId) currentCueId.reset();
    else currentCueId = cueId;
    notifyAuswahl();
}

// ---- Clean-up after deletions ----------------------------------------------------------

void AppState::_verweiseAufCuesLoesen(const QSet<QString>& ids) {
    Production* p = currentProduction();
    if (!p || ids.isEmpty()) return;
    for (Scene& s : p->scenes)
        for (Cue& c : s.cues) {
            if (ids.contains(c.id)) c.linkedCueIds.clear();
            else c.linkedCueIds.removeIf([&](const QString& id) { return ids.contains(id); });
        }
    for (TextbookMarker& m : p->textbookMarkers)
        if (ids.contains(m.linkCueId)) m.linkCueId.clear();
    for (TimelineEntry& e : p->timePlan)
        if (e.cueId && ids.contains(*e.cueId)) e.cueId.reset();
    p->timeMarkers.removeIf([&](const TimeMarker& m) {
        return (m.type == u"cue" || m.type == u"warning") && m.cueId && ids.contains(*m.cueId);
    });
    for (TimeMarker& m : p->timeMarkers) {
        if (m.cueId && ids.contains(*m.cueId)) m.cueId.reset();
        if (ids.contains(m.linkCueId)) m.linkCueId.clear();
    }
    for (RehearsalNote& n : p->rehearsalNotes)
        if (n.cueId && ids.contains(*n.cueId)) n.cueId.reset();
    if (currentCueId && ids.contains(*currentCueId)) currentCueId.reset();
}

void AppState::_totVerknuepfungenLoesen() {
    Production* p = currentProduction();
    if (!p) return;
    QSet<QString> bekannt;
    for (const TextbookMarker& m : p->textbookMarkers) bekannt.insert(m.id);
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues) bekannt.insert(c.id);
    for (TextbookMarker& m : p->textbookMarkers)
        if (!m.linkCueId.isEmpty() && !bekannt.contains(m.linkCueId)) m.linkCueId.clear();
}

}  // namespace kulisso
