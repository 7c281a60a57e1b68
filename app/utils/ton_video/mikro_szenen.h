#pragma once
// Which radio microphones are open in which scene and at which cue, where a shared
// transmitter has to move from one wearer to another, and where two microphones of
// one transmitter would be open at once. Worked out afresh from the production on
// every call; the results point into the production and are thrown away after use.

#include "models/production.h"
#include "utils/zeitplan/zeitmarken.h"

namespace kulisso {

// The label of a channel in every mic plan: number, " · " and the role's name (the
// wearer without a named role); either alone when the other is blank.
QString mikroName(const MicChannel& kanal, const Production& p);

// The roles on stage per scene: the prompt book's, the roles of the surtitle voices
// in the scene their number names, and the marks set by hand on the roles on top.
RollenJeSzene mikroRollenJeSzene(const Production& p);
// What the prompt book gives for a channel in a scene: whether its role is on stage
// there; false without a role.
bool mikroLautRegiebuch(const RollenJeSzene& rollen, const MicChannel& kanal, const QString& szeneId);

// The channels that share a transmitter (same number, or same pack, trimmed and
// without case; joined transitively), as positions in ascending order; the groups by
// their lowest position. A channel sharing nothing is a group of its own.
QList<QList<int>> mikroSenderGruppen(const QList<MicChannel>& kanaele);

struct MikroFeld {
    bool an = false;       // open in this scene
    bool vonHand = false;  // set by hand, and differing from the prompt book
    bool wechsel = false;  // the free scene in which the shared transmitter is moved
    bool direkt = false;   // takes the transmitter over from the scene right before
    bool beide = false;    // another channel of the same transmitter is open too
};

struct MikroWechsel {
    QString sender;
    const MicChannel* von = nullptr;
    const MicChannel* nach = nullptr;
    int vonSzene = -1;  // last scene the group was in use before the move
    int nachSzene = 0;  // the scene in which `nach` is open
};

struct MikroSzenenPlan {
    QList<const Scene*> szenen;
    QList<const MicChannel*> kanaele;
    QList<QList<MikroFeld>> felder;  // per channel, per scene
    QList<MikroWechsel> wechsel;     // by `nachSzene`, found order within one scene
    bool ohneAuftritte = true;       // nobody is on stage in any scene

    // How many channels are open in the scene at this position.
    int offen(int szene) const;
};
MikroSzenenPlan mikroSzenenPlan(const Production& p);

struct MikroCueFeld {
    bool offen = false;    // open after this cue
    bool schaltet = false; // this cue opens or closes it
    bool beide = false;    // another channel of its transmitter is open too
};

struct MikroCueZeile {
    const Scene* szene = nullptr;
    const Cue* cue = nullptr;
    bool ersteDerSzene = false;
    QList<MikroCueFeld> felder;  // per channel
    QStringList ohneMikrofon;    // names of the cue's roles that no channel is worn by
    bool ohneRollen = false;
};

struct MikroCueAblauf {
    QList<const MicChannel*> kanaele;
    QList<MikroCueZeile> zeilen;
};
// Every sound cue that carries exactly one of the effects "mikro_auf" and "mikro_zu",
// scene by scene in running order; open flags run on through the whole production.
MikroCueAblauf mikroCueAblauf(const Production& p);

}  // namespace kulisso
