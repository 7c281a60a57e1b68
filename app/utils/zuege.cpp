/*
 * Finds bars by name, ignoring case and surrounding spaces, and lists those that are not wings, as
 * pointers into the production's own list.
 */
#include "utils/zuege.h"

namespace kulisso {

const Zug* zugZumOrt(const Production& p, const QString& name) {
    const QString gesucht = name.trimmed().toLower();
    if (gesucht.isEmpty()) return nullptr;
    for (const Zug& z : p.zuege)
        if (z.name.trimmed().toLower() == gesucht) return &z;
    return nullptr;
}

Zug* zugZumOrt(Production& p, const QString& name) {
    // p itself is not const here, so casting const away from a pointer into it is well defined.
    return const_cast<Zug*>(zugZumOrt(std::as_const(p), name));
}

QList<const Zug*> technikZuege(const Production& p) {
    QList<const Zug*> r;
    for (const Zug& z : p.zuege)
        if (!z.gasse) r.append(&z);
    return r;
}

QList<Zug*> technikZuege(Production& p) {
    QList<Zug*> r;
    for (Zug& z : p.zuege)
        if (!z.gasse) r.append(&z);
    return r;
}

}  // namespace kulisso
