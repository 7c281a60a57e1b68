#include "utils/ton_video/mikro_szenen.h"

namespace kulisso {

RollenJeSzene mikroRollenJeSzene(const Production& p) {
    RollenJeSzene r = rollenJeSzene(p);
    QHash<QString, QString> rolleNachName;
    for (const Role& x : p.roles) rolleNachName.insert(x.name.trimmed().toLower(), x.id);
    for (const UebertitelTitel& t : p.uebertitel) {
        const QString nr = t.nummer().trimmed();
        if (nr.isEmpty()) continue;
        const Scene* szene = nullptr;
        for (const Scene& s : p.scenes) {
            const QString titel = s.title.trimmed();
            if (titel == nr || titel.startsWith(nr + u' ') || titel.startsWith(nr + u':')) {
                szene = &s;
                break;
            }
        }
        if (!szene) continue;
        for (const UebertitelStimme& st : t.stimmen()) {
            const QString id = rolleNachName.value(st.rolle().trimmed().toLower());
            if (!id.isEmpty() && !r[szene->id].contains(id)) r[szene->id].append(id);
        }
    }
    buehneVonHand(p, r);
    return r;
}

bool mikroLautRegiebuch(const RollenJeSzene& rollen, const MicChannel& kanal, const QString& szeneId) {
    return !kanal.roleId.isEmpty() && rollen.value(szeneId).contains(kanal.roleId);
}

}  // namespace kulisso
