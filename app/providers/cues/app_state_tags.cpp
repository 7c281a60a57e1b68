// Tags of the cue planner's sections, a cue's tags and colour filters, and the effects
// set by hand on a tag.

#include "providers/app_state.h"
#include "providers/produktion_suche.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/cues/eingebaute_tags.h"
#include "utils/ton_video/video_ausgabe.h"

namespace kulisso {

namespace {

// The section with the id among the standard sections, then the custom ones.
Section* bereich(Production* p, const QString& id) {
    if (!p) return nullptr;
    for (Section& s : p->sections)
        if (s.id == id) return &s;
    for (Section& s : p->customSections)
        if (s.id == id) return &s;
    return nullptr;
}

// Matches the label exactly, including case. The pointer leads into s.tags and is valid only until
// that list changes.
TagDef* gespeichert(Section& s, const QString& label) {
    for (TagDef& t : s.tags)
        if (t.label == label) return &t;
    return nullptr;
}


// The tags of this section are derived from the production's video outputs, so visibleTags and
// addCustomTag treat it apart.
const QString kVideoGeraet = QStringLiteral("vi_geraet");

}  // namespace

// Merges the tags on offer with the section's stored entries. A stored entry for an offered label
// supplies its colour and effects; without one the default colour applies and no effects are set.
QList<TagDef> AppState::visibleTags(const QString& sectionId) const {
    // The cast is needed because bereich takes a non-const production; nothing is changed through
    // it here.
    Production* p = const_cast<AppState*>(this)->currentProduction();
    Section* s = bereich(p, sectionId);
    if (!s) return {};
    QList<TagDef> l;
    if (sectionId == kVideoGeraet) {
        for (qsizetype i = 0; i < p->videoOutputs.size(); ++i) {
            const QString label = videoAusgabeEtikett(p->videoOutputs[i], p->videoOutputs);
            // An output without a stored entry gets its colour from its position, so reordering
            // the outputs can change it.
            if (const TagDef* t = gespeichert(*s, label)) l.append(TagDef{label, t->color, t->wirkungen});
            else l.append(TagDef{label, videoAusgabeFarbe(i), std::nullopt});
        }
        return l;
    }
    for (const EingebauterTag& e : eingebauteTags(sectionId)) {
        if (s->removed.contains(e.label)) continue;
        if (const TagDef* t = gespeichert(*s, e.label)) l.append(TagDef{e.label, t->color, t->wirkungen});
        else l.append(TagDef{e.label, e.color, std::nullopt});
    }
    // Stored entries for built-in labels were merged above and would otherwise appear twice, or
    // come back after being removed.
    for (const TagDef& t : s->tags)
        if (!istEingebauterTag(sectionId, t.label)) l.append(t);
    return l;
}

void AppState::updateTagColor(const QString& sectionId, const QString& label, int64_t color) {
    Production& p = _produktionNoetig();
    if (Section* s = bereich(&p, sectionId)) {
        // A label without a stored entry gets one here, and visibleTags then prefers its colour to
        // the default.
        if (TagDef* t = gespeichert(*s, label)) t->color = color;
        else s->tags.append(TagDef{label, color, std::nullopt});
    }
    _save();
    notifyListeners();
}

void AppState::toggleTag(const QString& sceneId, const QString& cueId, const QString& sectionId,
                         const QString& label) {
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId)) {
        // The empty list is inserted first so that the find below has something to dereference.
        if (!c->tagValues.contains(sectionId)) c->tagValues.insert(sectionId, {});
        QStringList& werte = *c->tagValues.find(sectionId);
        // Switching a tag on again puts it last: from A, B, toggling A twice gives B, A.
        if (werte.contains(label)) werte.removeOne(label);
        else werte.append(label);
    }
    // Only this cue's tags changed, so the follow-up is limited to it; edits to a whole section
    // call it without ids.
    AppStateFixtureOps::etikettFolgenAbgleichen(*this, {cueId});
    aendern(Aenderung::Cues, cueId);
    _save();
    notifyListeners();
}

void AppState::addCustomTag(const QString& sectionId, const QString& label) {
    Production& p = _produktionNoetig();
    // Here a new tag means a new video output. The trimmed name is compared with the existing
    // output labels regardless of case, and a blank or known one adds nothing.
    if (sectionId == kVideoGeraet) {
        const QString name = label.trimmed();
        const bool schonDa = std::any_of(p.videoOutputs.begin(), p.videoOutputs.end(), [&](const VideoOutput& o) {
            return videoAusgabeEtikett(o, p.videoOutputs).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!name.isEmpty() && !schonDa) {
            VideoOutput o;
            o.surface = name;
            p.videoOutputs.append(std::move(o));
        }
    } else if (Section* s = bereich(&p, sectionId)) {
        // Lifting the removal must come before the visibleTags call: a built-in tag added again is
        // then found on offer and needs no entry of its own.
        s->removed.removeOne(label);
        const QList<TagDef> angeboten = visibleTags(sectionId);
        const bool da = std::any_of(angeboten.begin(), angeboten.end(), [&](const TagDef& t) { return t.label == label; });
        // The colour is chosen by the number of entries stored before this one.
        if (!da) s->tags.append(TagDef{label, eigenerTagFarbe(s->tags.size()), std::nullopt});
    }
    _save();
    notifyListeners();
}

void AppState::removeTag(const QString& sectionId, const QString& label) {
    Production& p = _produktionNoetig();
    if (Section* s = bereich(&p, sectionId)) {
        // A built-in tag is not in a list it could be deleted from, so its label is noted as
        // removed. Its stored entry goes as well, so adding it again starts from the built-in
        // colour.
        if (istEingebauterTag(sectionId, label) && !s->removed.contains(label)) s->removed.append(label);
        s->tags.removeIf([&](const TagDef& t) { return t.label == label; });
    }
    for (Scene& sc : p.scenes)
        for (Cue& c : sc.cues)
            if (QStringList* werte = c.tagValues.find(sectionId)) werte->removeOne(label);
    AppStateFixtureOps::etikettFolgenAbgleichen(*this);
    _save();
    notifyListeners();
}

void AppState::etikettWirkungSetzen(const QString& sectionId, const QString& label,
                                    const std::optional<QStringList>& wirkungen) {
    // An absent value withdraws the effects set by hand, while an empty list is itself a setting.
    // For a tag without a stored entry there is nothing to withdraw, so the method returns without
    // saving.
    Section* s = bereich(currentProduction(), sectionId);
    if (!s) return;
    if (TagDef* t = gespeichert(*s, label)) {
        t->wirkungen = wirkungen;
    } else {
        if (!wirkungen) return;
        // A new entry has to carry a colour. It takes the one shown now, so that setting effects
        // does not recolour the tag; the constant serves labels that are not on offer.
        int64_t farbe = kTagOhneAngebotFarbe;
        for (const TagDef& t2 : visibleTags(sectionId))
            if (t2.label == label) {
                farbe = t2.color;
                break;
            }
        s->tags.append(TagDef{label, farbe, wirkungen});
    }
    AppStateFixtureOps::etikettFolgenAbgleichen(*this);
    _save();
    notifyListeners();
}

void AppState::addCueFilter(const QString& sceneId, const QString& cueId, const QString& brand,
                            const QString& code) {
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId)) {
        // The same brand and code together are kept once per cue; the same code of another brand
        // is added.
        const bool da = std::any_of(c->filters.begin(), c->filters.end(), [&](const OrdMap<QString>& f) {
            return f.value(QStringLiteral("brand")) == brand && f.value(QStringLiteral("code")) == code;
        });
        if (!da) {
            OrdMap<QString> f;
            f.insert(QStringLiteral("brand"), brand);
            f.insert(QStringLiteral("code"), code);
            c->filters.append(std::move(f));
        }
    }
    _save();
    notifyListeners();
}

void AppState::removeCueFilter(const QString& sceneId, const QString& cueId, int index) {
    // An index outside the list removes nothing.
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId))
        if (index >= 0 && index < c->filters.size()) c->filters.removeAt(index);
    _save();
    notifyListeners();
}

}  // namespace kulisso
