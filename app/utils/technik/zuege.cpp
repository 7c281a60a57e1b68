#include "utils/technik/zuege.h"

namespace kulisso {

namespace {

bool asciiWortzeichen(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool alsWort(const QString& text, const QString& name) {
    for (qsizetype s = text.indexOf(name); s >= 0; s = text.indexOf(name, s + 1)) {
        const qsizetype e = s + name.size();
        if (s > 0 && asciiWortzeichen(text[s - 1])) continue;
        if (e < text.size() && asciiWortzeichen(text[e])) continue;
        return true;
    }
    return false;
}

}  // namespace

const Zug* zugZumOrt(const Production& p, const QString& name) {
    const QString gesucht = name.trimmed().toLower();
    if (gesucht.isEmpty()) return nullptr;
    for (const Zug& z : p.zuege)
        if (z.name.trimmed().toLower() == gesucht) return &z;
    return nullptr;
}

Zug* zugZumOrt(Production& p, const QString& name) {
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

Zug* zugImTitel(Production& production, const QString& title) {
    const QString t = title.toLower();
    Zug* best = nullptr;
    qsizetype laenge = 0;
    for (Zug* z : technikZuege(production)) {
        const QString name = z->name.trimmed().toLower();
        if (name.isEmpty() || !alsWort(t, name)) continue;
        if (name.size() > laenge) {
            best = z;
            laenge = name.size();
        }
    }
    return best;
}

}  // namespace kulisso
