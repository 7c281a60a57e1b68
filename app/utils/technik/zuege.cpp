/*
 * Matches places, scenery and titles to bars by name, since scenery and fixtures carry the name of
 * their place as text. zugZumOrt does the basic lookup; technikZug narrows it to bars that are not
 * wings, and buehnenbildSchluessel builds its group key on that. Titles go through the whole-word
 * search instead. The pointers returned lead into the production passed in.
 */
#include "utils/technik/zuege.h"

#include <algorithm>

namespace kulisso {

namespace {

// Letters outside ASCII, such as "ä", count as a word border here.
bool asciiWortzeichen(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Case matters here, and callers rule out an empty name. A rejected hit does not end the search:
// for "zug 1" in "zug 12, zug 1" the hit at 0 fails on the "2", the one at 8 counts.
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

bool kommtAlsWortVor(const QString& text, const QString& wort) { return !wort.isEmpty() && alsWort(text, wort); }

bool zugNameBelegt(const Production& p, const QString& id, const QString& name) {
    const QString gesucht = name.trimmed().toLower();
    return std::any_of(p.zuege.begin(), p.zuege.end(),
                       [&](const Zug& z) { return z.id != id && z.name.trimmed().toLower() == gesucht; });
}

bool zugNameOrtBelegt(const Production& p, const Zug& zug, const QString& name) {
    const QString gesucht = name.trimmed().toLower();
    // A blank name would match whatever has no place, and what stands at the bar's present name is
    // already its own.
    if (gesucht.isEmpty() || gesucht == zug.name.trimmed().toLower()) return false;
    const auto dort = [&](const QString& ort) { return ort.trimmed().toLower() == gesucht; };
    return std::any_of(p.fixtures.begin(), p.fixtures.end(), [&](const Fixture& f) { return dort(f.position); }) ||
           std::any_of(p.rigPlan.begin(), p.rigPlan.end(), [&](const RigItem& r) { return dort(r.bar); });
}

// Just the first bar of that name is looked at: if it is a wing, a later bar with the same name is
// not tried.
const Zug* technikZug(const Production& p, const QString& ort) {
    const Zug* z = zugZumOrt(p, ort);
    return z && !z->gasse ? z : nullptr;
}

QList<const RigItem*> rigAmZug(const Production& p, const Zug& zug) {
    const QString name = zug.name.trimmed().toLower();
    QList<const RigItem*> r;
    for (const RigItem& t : p.rigPlan)
        if (t.bar.trimmed().toLower() == name) r.append(&t);
    return r;
}

QList<RigItem*> rigAmZug(Production& p, const Zug& zug) {
    QList<RigItem*> r;
    for (const RigItem* t : rigAmZug(std::as_const(p), zug)) r.append(const_cast<RigItem*>(t));
    return r;
}

QString buehnenbildSchluessel(const Production& p, const RigItem& teil) {
    if (const Zug* z = technikZug(p, teil.bar)) return z->id;
    // The prefix keeps place names apart from bar ids. Items on a wing land here too, and those
    // without a place share the key "ort:".
    return QStringLiteral("ort:") + teil.bar.trimmed().toLower();
}

const Zug* zugZumOrt(const Production& p, const QString& name) {
    const QStringView gesucht = QStringView(name).trimmed();
    if (gesucht.isEmpty()) return nullptr;
    for (const Zug& z : p.zuege)
        if (QStringView(z.name).trimmed().compare(gesucht, Qt::CaseInsensitive) == 0) return &z;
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
        // With bars "Zug 1" and "Zug 1 links", the title "Zug 1 links auf" contains both, and the
        // longer name wins. At equal length the earlier bar stays.
        if (name.size() > laenge) {
            best = z;
            laenge = name.size();
        }
    }
    return best;
}

}  // namespace kulisso
