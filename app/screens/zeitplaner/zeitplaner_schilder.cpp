/*
 * Presents a single time marker by resolving it through the state to a cue, role or scene and
 * picking a value from what it finds. _cueVon is the shared first step, and a cue id that finds
 * nothing leads to the branches for markers without a cue. In each function the order of the tests
 * is the rule: the first match decides, so moving a branch changes what mixed markers look like.
 * Nothing is stored between calls.
 */
#include "screens/zeitplaner/zeitplaner_schilder.h"

#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"

#include <QStringList>

namespace kulisso {

namespace {

// The order of this list is the order of the signs, since _schildRang returns the index: "licht"
// gives 0, "audio" 1, "sonstige" 5.
const QStringList& sechsGewerke() {
    static const QStringList g = {QStringLiteral("licht"),      QStringLiteral("audio"),     QStringLiteral("video"),
                                  QStringLiteral("technik"),    QStringLiteral("requisiten"), QStringLiteral("sonstige")};
    return g;
}

// A department's colour; none for a key outside the six.
std::optional<QColor> gewerksFarbe(const QString& gewerk) {
    if (!sechsGewerke().contains(gewerk)) return std::nullopt;
    return QColor::fromRgba(QRgb(gewerkFarbe(gewerk)));
}

QColor argb(quint32 wert) { return QColor::fromRgba(wert); }

// The role's name, "Rolle"/"Role" (in `rolle`) when the role is missing or unnamed.
QString rollenName(AppState& s, const QString& roleId, const QString& rolle) {
    const Role* r = AppStateTextbookOps::roleById(s, roleId);
    return r && !r->name.isEmpty() ? r->name : rolle;
}

}  // namespace

const Cue* _cueVon(AppState& s, const TimeMarker& m) {
    if (!m.cueId || m.cueId->isEmpty()) return nullptr;
    const auto ort = s.findCue(*m.cueId);
    return ort ? ort->cue : nullptr;
}

bool _istSzenenMarke(const TimeMarker& m) {
    if (m.type == u"scene") return true;
    return m.type == u"cue" && !m.cueId && m.sceneId && !m.sceneId->isEmpty();
}

int _schildRang(AppState& s, const TimeMarker& m) {
    // The cue is asked before the type, so a stand-by whose cue belongs to "audio" ranks 1 and not
    // 60.
    if (const Cue* c = _cueVon(s, m)) {
        const qsizetype i = sechsGewerke().indexOf(c->gewerk);
        return i >= 0 ? int(i) : 50;
    }
    return m.type == u"auftritt" || m.type == u"standby" ? 60 : 70;
}

Icon _schildIcon(AppState& s, const TimeMarker& m) {
    // Here the type goes before the cue: the same stand-by keeps its own icon although its rank
    // comes from the cue.
    if (m.type == u"auftritt") return ic::directions_walk;
    if (m.type == u"standby") return ic::pan_tool;
    if (const Cue* c = _cueVon(s, m)) {
        const QString& g = c->gewerk;
        if (g == u"audio") return ic::music_note;
        if (g == u"video") return ic::videocam;
        if (g == u"technik") return ic::build;
        if (g == u"requisiten") return ic::chair;
        if (g == u"sonstige") return ic::more_horiz;
        // Reached for "licht" and also for a department outside the six.
        return ic::lightbulb_outline;
    }
    if (m.type == u"warning") return ic::notifications_active;
    if (_istSzenenMarke(m)) return ic::flag;
    return ic::bookmark_border;
}

QString _schildText(AppState& s, const TimeMarker& m) {
    if (m.type == u"auftritt" || m.type == u"standby")
        return rollenName(s, m.roleId, s.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")));
    if (const Cue* c = _cueVon(s, m)) return c->displayNum();
    if (m.type == u"warning") return s.waehle(QStringLiteral("Achtung"), QStringLiteral("Heads-up"));
    if (_istSzenenMarke(m))
        if (const Production* p = s.currentProduction())
            for (const Scene& sz : p->scenes)
                if (m.sceneId && sz.id == *m.sceneId) return sz.title;
    // A scene marker whose scene is not found also ends up here, then at the plain label.
    if (!m.note.isEmpty()) return m.note;
    return _markerLabel(s, m);
}

QColor _markerAccent(AppState& s, const TimeMarker& m) {
    const Cue* c = _cueVon(s, m);
    if (m.type == u"warning") return c ? gewerksFarbe(c->gewerk).value_or(argb(0xFFFFB300)) : argb(0xFFFFB300);
    if (m.type == u"auftritt" || m.type == u"standby") {
        const Role* r = AppStateTextbookOps::roleById(s, m.roleId);
        return r ? argb(quint32(r->color)) : argb(0xFF5C6BC0);
    }
    if (c) return gewerksFarbe(c->gewerk).value_or(argb(0xFF185FA5));
    if (m.type == u"scene") return argb(0xFFEF9F27);
    // Tested before the scene id, so a marker whose cue id finds no cue gets this colour even when
    // it names a scene.
    if (m.cueId) return argb(0xFFFF9800);
    if (m.sceneId && !m.sceneId->isEmpty()) return argb(0xFFEF9F27);
    return argb(0xFFFF9800);
}

QString _markerLabel(AppState& s, const TimeMarker& m) {
    const Production* p = s.currentProduction();
    if (!p) return {};
    if (m.type == u"warning") {
        const Cue* c = _cueVon(s, m);
        return c ? QStringLiteral("Achtung ") + c->displayNum() : QStringLiteral("Achtung");
    }
    if (m.type == u"auftritt") return QStringLiteral("Auftritt: ") + rollenName(s, m.roleId, QStringLiteral("Rolle"));
    if (m.type == u"standby") return QStringLiteral("Bereit: ") + rollenName(s, m.roleId, QStringLiteral("Rolle"));
    for (const Scene& sz : p->scenes) {
        // The cue is looked for only inside the marker's own scene. If it is not there, the
        // scene's title stands alone; without a matching scene the label is empty.
        if (!m.sceneId || sz.id != *m.sceneId) continue;
        for (const Cue& c : sz.cues)
            if (m.cueId && c.id == *m.cueId) return sz.title + QStringLiteral(" / ") + c.displayNum();
        return sz.title;
    }
    return {};
}

}  // namespace kulisso
