#pragma once
// The twelve tabs of the main window. A tab's index is its number everywhere: in the
// state's current tab, in the shortcuts and in tab requests. Code that needs a tab by
// its id searches this table.

#include "views/stil/icons.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QObject;

namespace kulisso {

struct TabDef {
    QString id;
    QString labelDe;  // also the text of the trail step "Ansicht: " + label
    QString labelEn;
    Icon icon;
};

namespace tabs {
inline constexpr int uebersicht = 0;
inline constexpr int grundbuehnen = 1;
inline constexpr int gewerk = 2;
inline constexpr int termine = 3;
inline constexpr int planer = 4;
inline constexpr int zeitplaner = 5;
inline constexpr int textbuch = 6;
inline constexpr int probe = 7;
inline constexpr int checklisten = 8;
inline constexpr int vorstellung = 9;
inline constexpr int uebertitel = 10;
inline constexpr int einstellungen = 11;
inline constexpr int anzahl = 12;
}  // namespace tabs

const QList<TabDef>& tabTabelle();
// The index of a tab id; -1 for an id that is not in the table.
int tabIndex(const QString& id);
// The id of a tab index; "" outside the table.
QString tabId(int index);

// The label of a tab id in the language of `kontext`'s view; an id outside the table
// reads as itself.
QString _navLabel(const QString& id, const QObject* kontext);
// "Strg+1" … "Strg+9" ("Ctrl+1" … in English) for the tabs 0 to 8, "Strg+0" for 9,
// "" for the others, in the language of `kontext`'s view.
QString _shortcutFor(int index, const QObject* kontext = nullptr);
// The phase colour of a tab (the tour overlay tints its steps with it); none for the
// settings.
std::optional<QColor> _phaseColorForTab(int index);
// Whether a separator stands before the tab in the tab bar.
bool trennerVor(int index);

}  // namespace kulisso
