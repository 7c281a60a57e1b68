#pragma once
// The pattern every department-list operation shares: the current production, the
// write check, the first item with the id, the save and the notification. For the
// operation files of the department lists only.

#include "providers/app_state.h"

#include <optional>

namespace kulisso::listen {

// Saves and notifies a change of a department list: "the rest of the production", so
// screens that show only scenes, cues or marks stay as they are.
inline void gespeichert(AppState& s) {
    s.aendern(Aenderung::Produktion);
    s.persistAndNotify();
}

// The first item of the list with the id; null when none has it.
template <class T>
T* mitId(QList<T>& liste, const QString& id) {
    for (T& x : liste)
        if (x.id == id) return &x;
    return nullptr;
}

// Changes the first item with the id through `aendern`, then saves and notifies;
// nothing (and no save) without a production, without such an item, or when the
// production may not be written.
template <class T, class F>
void aendern(AppState& s, QList<T> Production::*liste, const QString& id, F&& aendern) {
    Production* p = s.currentProduction();
    T* x = p ? mitId(p->*liste, id) : nullptr;
    if (!x || !s._listeZumAendern()) return;
    aendern(*x);
    gespeichert(s);
}

// Removes every item with the id and saves in any case (unless refused).
template <class T>
void loeschen(AppState& s, QList<T> Production::*liste, const QString& id) {
    Production* p = s.currentProduction();
    if (p && !s._listeZumAendern()) return;
    if (p) (p->*liste).removeIf([&](const T& x) { return x.id == id; });
    gespeichert(s);
}

// Appends the item and saves; the item is returned stored or not.
template <class T>
T anhaengen(AppState& s, QList<T> Production::*liste, T item) {
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return item;
    (p->*liste).append(item);
    gespeichert(s);
    return item;
}

inline void setze(QString& feld, const std::optional<QString>& wert) {
    if (wert) feld = *wert;
}

}  // namespace kulisso::listen
